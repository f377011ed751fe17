// The transform tools and the fractal command.
//
// BM_RotationCursorCycle: one cursor cycle of the rotation tool in its last step over 1,000
// selected paths of 10 cubics each: the cursor tracking with its hit test (over nothing), the
// preview (snap, angle arc, arms, matrix) and the draw, which maps the whole selection through
// the matrix into the recording drawer. The counter `paths` is the number of selected paths
// drawn.
// BM_FractalPreview: one preview run of the fractal command with three placing segments at
// levels 8 (9,840 matrices); `matrices` counts them.
// BM_FractalRefused: the same selection at levels "1000000", which the command refuses before it
// makes any matrix; `capacity` is the matrix list's capacity afterwards (0: nothing allocated).

#include <benchmark/benchmark.h>

#include <vector>

#include "catalog/Catalog.h"
#include "figuresdemo/FigureStage.h"

namespace {

constexpr int kPaths = 1000;
constexpr int kCubics = 10;
constexpr int kColumns = 40;
constexpr double kCell = 60.0;
constexpr double kWidth = 50.0;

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

void BM_RotationCursorCycle(benchmark::State& state)
{
    figuresdemo::FigureStage stage;
    sHitTest = hostsim::HostApp::Suite<HitTestSuite>();
    sAnnotator = hostsim::HostApp::Suite<AnnotatorSuite>();
    stage.host.SetView(kColumns * kCell / 2, 400, 1.0);
    for (int k = 0; k < kPaths; ++k)
        stage.host.AddPath(Wave((k % kColumns) * kCell, (k / kColumns) * kCell), false,
                           hostsim::BlackStroke(1), true);
    stage.plugin.styleSettings.hitTolerance = 20.0;
    stage.plugin.toolId = kToolIdRotation;
    stage.plugin.toolGroup = ToolGroupFromId(kToolIdRotation);
    stage.plugin.toolIndex = ToolIndexFromId(kToolIdRotation);
    Annotator& a = *stage.annotator;
    a.mode = kModeToolPreview;
    AnnotatorMessage draw;
    draw.drawer = stage.host.ToHandle<AnnotatorDrawerHandle>(stage.doc().id);
    // The centre and the reference point picked, between the cells.
    ToolMessage move;
    for (const ArtworkPoint p : {ArtworkPoint{kCell * 3 - 5, kCell * 3 - 30},
                                 ArtworkPoint{kCell * 5 - 5, kCell * 3 - 30}}) {
        move.cursor = p;
        a.TrackCursor(&move);
        a.Draw(&draw);
        ++a.step;
    }
    a.step = 2;
    move.cursor = {kCell * 4 - 5, kCell * 5 - 30};
    int64_t drawn = 0;
    for (auto _ : state) {
        stage.host.OpenUndoContext();
        stage.host.drawing.clear();
        a.TrackCursor(&move);
        a.Draw(&draw);
        drawn += a.previewFlags.transformReady != 0 ? kPaths : 0;
    }
    state.counters["paths"] =
        benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
    sHitTest = nullptr;
    sAnnotator = nullptr;
}

// A figure, the base (0, 0) -> (100, 0) and three placing segments, all selected.
void FractalSelection(figuresdemo::FigureStage& stage)
{
    const auto segment = [&](ArtworkPoint p, ArtworkPoint q, const Color& c) {
        stage.host.AddStraightPath({p, q}, false, hostsim::StrokeStyleOf(c, 1), true);
    };
    stage.host.AddStraightPath({{0, 0}, {50, 86.6}, {100, 0}}, true, hostsim::BlackStroke(1), true);
    segment({0, 0}, {100, 0}, hostsim::ProcessColor(0, 1, 0, 0));
    segment({0, 0}, {50, 0}, hostsim::ProcessColor(0, 0, 1, 0));
    segment({50, 0}, {100, 0}, hostsim::ProcessColor(0, 0, 1, 0));
    segment({25, 43.3}, {75, 43.3}, hostsim::ProcessColor(0, 0, 1, 0));
}

void BM_FractalPreview(benchmark::State& state)
{
    figuresdemo::FigureStage stage;
    FractalSelection(stage);
    stage.plugin.paramText[1][7][0] = "8";
    for (auto _ : state) stage.plugin.RunFractal(1, 7, 0);
    state.counters["matrices"] =
        static_cast<double>(stage.annotator->figureList.copyMatrices.size());
}

void BM_FractalRefused(benchmark::State& state)
{
    figuresdemo::FigureStage stage;
    FractalSelection(stage);
    stage.plugin.paramText[1][7][0] = "1000000";
    for (auto _ : state) {
        stage.annotator->figureList.messageLines1.clear();
        stage.plugin.RunFractal(1, 7, 0);
    }
    state.counters["capacity"] =
        static_cast<double>(stage.annotator->figureList.copyMatrices.capacity());
}

}  // namespace

BENCHMARK(BM_RotationCursorCycle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FractalPreview)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FractalRefused)->Unit(benchmark::kMicrosecond);
