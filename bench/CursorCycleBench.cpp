// One cursor cycle of a pick tool on a document of 1,000 paths of 10 cubics each: the cursor
// tracking with its hit test, the snap choice and the drawing of the figure list, as every
// mouse move runs them. The cursor is over nothing, over one path, or over five paths lying on
// top of each other.
//
// BM_CursorCycle times the whole cycle as the stand-in host runs it: its hit test walks the
// document once per art found and once more, and every message opens an undo context, so the
// first lock copies the document. BM_StandInHitTest times that host work alone: the same hit
// tests, locks and unlocks, each cycle in an undo context of its own. BM_CursorCyclePlugin
// times the cycle with the host's hit test apart: its answers are replayed from a recording and
// no undo context is opened, so what is left is the plug-in's work and the small suite calls it
// makes (attributes, segments, bounds, view conversions, the recording drawer).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "figuresdemo/FigureStage.h"

namespace {

constexpr int kPaths = 1000;
constexpr int kCubics = 10;
constexpr int kColumns = 40;
constexpr double kCell = 60.0;   // paths lie in a grid of cells this wide and high
constexpr double kWidth = 50.0;  // each path spans this much of its cell
constexpr int kStacked = 5;      // the last paths lie on top of each other

enum Place { kOverNothing, kOverOnePath, kOverFivePaths };

// An open wave of kCubics cubic segments from (x, y) to (x + kWidth, y).
std::vector<PathSegment> Wave(double x, double y)
{
    std::vector<PathSegment> segments;
    const double step = kWidth / kCubics;
    for (int k = 0; k <= kCubics; ++k) {
        const double ax = x + k * step;
        const double sign = k % 2 == 0 ? 1.0 : -1.0;
        segments.push_back(
            {{ax, y}, {ax - step / 3, y - 4 * sign}, {ax + step / 3, y + 4 * sign}, false});
    }
    return segments;
}

// The stage: the figure stage's host and plug-in object with 1,000 waves, the hit-test and
// annotator suites, the default hit tolerance and readouts, and the dot tool (points and dots).
struct CycleStage : figuresdemo::FigureStage {
    CycleStage()
    {
        sHitTest = hostsim::HostApp::Suite<HitTestSuite>();
        sAnnotator = hostsim::HostApp::Suite<AnnotatorSuite>();
        host.SetView(kColumns * kCell / 2, 400, 1.0);
        for (int k = 0; k < kPaths - kStacked; ++k) {
            host.AddPath(Wave((k % kColumns) * kCell, (k / kColumns) * kCell), false,
                         hostsim::BlackStroke(1), false);
        }
        for (int k = 0; k < kStacked; ++k) {
            host.AddPath(Wave(stackX, stackY + 0.5 * k), false, hostsim::BlackStroke(1), false);
        }
        StyleSettings& s = plugin.styleSettings;
        s.hitTolerance = 20.0;
        s.showDotCoordinates = 1;
        s.showRelationalCoordinates = 1;
        plugin.lastAxisUnit = 75.0;
        plugin.toolId = 3;
        plugin.toolGroup = 0;
        plugin.toolIndex = 3;
        annotator->mode = kModeToolPreview;
        drawMessage.drawer = host.ToHandle<AnnotatorDrawerHandle>(doc().id);
    }
    ~CycleStage()
    {
        sHitTest = nullptr;
        sAnnotator = nullptr;
    }

    // The cursor for a place: between the cells, on the first wave, on the stacked waves.
    ArtworkPoint Cursor(Place place) const
    {
        switch (place) {
            case kOverNothing:
                return {kCell * 3 - 5, kCell * 3 - 30};
            case kOverOnePath:
                return {kCell * 3 + 12, kCell * 3 + 1};
            case kOverFivePaths:
                break;
        }
        return {stackX + 12, stackY + 1};
    }

    const double stackX = kCell * 39;
    const double stackY = kCell * 24;
    AnnotatorMessage drawMessage;
};

void BM_CursorCycle(benchmark::State& state)
{
    CycleStage stage;
    Annotator& a = *stage.annotator;
    ToolMessage move;
    move.cursor = stage.Cursor(static_cast<Place>(state.range(0)));
    int64_t candidates = 0;
    for (auto _ : state) {
        stage.host.OpenUndoContext();
        a.TrackCursor(&move);
        a.figureList.Clear();
        benchmark::DoNotOptimize(a.ChooseSnapPoint(a.cursor, kSnapMarkerPixels / a.zoom,
                                                   kSnapMarkerStyle, 0, 0, 0, 0, 0, 0));
        stage.host.drawing.clear();
        a.figureList.Render(&stage.drawMessage);
        candidates += static_cast<int64_t>(a.pointHits.size());
    }
    state.counters["candidates"] =
        benchmark::Counter(static_cast<double>(candidates), benchmark::Counter::kAvgIterations);
}

// The hit tests, locks and unlocks of one cycle at the cursor; the records of the hits.
std::vector<HitRecord> HostHitTests(const ArtworkPoint& cursor)
{
    std::vector<HitRecord> hits;
    while (true) {
        HitRecord hit;
        if (sHitTest->HitTest(nullptr, &cursor, 20.0, kHitRequestAny, &hit) != kNoErr ||
            hit.hit == 0) {
            break;
        }
        int32_t attributes = 0;
        sArt->GetArtUserAttr(hit.art, kArtSelected, &attributes);
        sArt->SetArtUserAttr(hit.art, kArtLocked, kArtLocked);
        hits.push_back(hit);
    }
    for (const HitRecord& hit : hits) sArt->SetArtUserAttr(hit.art, kArtLocked, 0);
    return hits;
}

void BM_StandInHitTest(benchmark::State& state)
{
    CycleStage stage;
    const ArtworkPoint cursor = stage.Cursor(static_cast<Place>(state.range(0)));
    for (auto _ : state) {
        stage.host.OpenUndoContext();
        benchmark::DoNotOptimize(HostHitTests(cursor).size());
    }
}

// The host's answers of one cycle, replayed in order and then a miss, again and again.
std::vector<HitRecord> gReplay;
std::size_t gReplayNext = 0;

HostErr ReplayHitTest(ArtHandle, const ArtworkPoint*, double, int32_t, HitRecord* hit)
{
    *hit = HitRecord{};
    if (gReplayNext < gReplay.size()) {
        *hit = gReplay[gReplayNext++];
    } else {
        gReplayNext = 0;
    }
    return kNoErr;
}

void BM_CursorCyclePlugin(benchmark::State& state)
{
    CycleStage stage;
    Annotator& a = *stage.annotator;
    ToolMessage move;
    move.cursor = stage.Cursor(static_cast<Place>(state.range(0)));
    gReplay = HostHitTests(move.cursor);
    gReplayNext = 0;
    const HitTestSuite replay = {.HitTest = &ReplayHitTest};
    sHitTest = &replay;
    for (auto _ : state) {
        a.TrackCursor(&move);
        a.figureList.Clear();
        benchmark::DoNotOptimize(a.ChooseSnapPoint(a.cursor, kSnapMarkerPixels / a.zoom,
                                                   kSnapMarkerStyle, 0, 0, 0, 0, 0, 0));
        stage.host.drawing.clear();
        a.figureList.Render(&stage.drawMessage);
    }
    state.counters["candidates"] = static_cast<double>(a.pointHits.size());
}

BENCHMARK(BM_CursorCycle)
    ->ArgName("place")
    ->Arg(kOverNothing)
    ->Arg(kOverOnePath)
    ->Arg(kOverFivePaths)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CursorCyclePlugin)
    ->ArgName("place")
    ->Arg(kOverNothing)
    ->Arg(kOverOnePath)
    ->Arg(kOverFivePaths)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StandInHitTest)
    ->ArgName("place")
    ->Arg(kOverNothing)
    ->Arg(kOverOnePath)
    ->Arg(kOverFivePaths)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
