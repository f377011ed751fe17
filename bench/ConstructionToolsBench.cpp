// One cursor cycle of a construction tool on a document of 1,000 paths of 10 cubics each plus a
// wave of 100 cubics under the cursor: the plug-in's cursor tracking (the hit test the tool's
// step asks for), then the draw message (the tool's preview with its snap and the drawing of
// the figure list into the stand-in's recording drawer). Tools, by ToolId:
//   23 the tangent at the point of the wave under the cursor;
//   24 at step 1: the tangents of the wave parallel to a picked segment (100 quadratics solved);
//   25 at step 1: the tangents from a picked point to the wave (100 quartics solved);
//   22 the angle division with three segments crossing near the cursor.
//
// BM_ConstructionCycle times the cycle as the stand-in host runs it (its hit test walks the
// document once per art found and once more). BM_ConstructionCyclePlugin replays the host's
// hit-test answers recorded at the cursor, so what it times is the plug-in's own work and the
// small suite calls it makes.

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
constexpr int kLongCubics = 100;

// An open wave of `cubics` cubic segments from (x, y), each `step` wide, `height` up and down.
std::vector<PathSegment> Wave(double x, double y, int cubics, double step, double height)
{
    std::vector<PathSegment> segments;
    for (int k = 0; k <= cubics; ++k) {
        const double ax = x + k * step;
        const double sign = k % 2 == 0 ? 1.0 : -1.0;
        segments.push_back({{ax, y},
                            {ax - step / 3, y - height * sign},
                            {ax + step / 3, y + height * sign},
                            false});
    }
    return segments;
}

// The long wave lies above the grid of small ones; the segment that gives the parallel
// tangents' direction and the outer point lie above it; the three crossing segments lie right
// of the grid.
constexpr double kLongY = 1600.0;
constexpr ArtworkPoint kOnLongWave{1003.0, kLongY + 0.5};
constexpr ArtworkPoint kOnDirection{150.0, 1725.0};
constexpr ArtworkPoint kOuterPoint{1010.0, 1700.0};
constexpr ArtworkPoint kNearCrossing{2603.0, 102.0};

struct ToolStage : figuresdemo::FigureStage {
    explicit ToolStage(int32_t toolId)
    {
        sHitTest = hostsim::HostApp::Suite<HitTestSuite>();
        sAnnotator = hostsim::HostApp::Suite<AnnotatorSuite>();
        host.SetView(1300, 900, 0.5);
        for (int k = 0; k < kPaths; ++k) {
            host.AddPath(
                Wave((k % kColumns) * kCell, (k / kColumns) * kCell, kCubics, kWidth / kCubics, 4),
                false, hostsim::BlackStroke(1), false);
        }
        host.AddPath(Wave(0, kLongY, kLongCubics, 20, 8), false, hostsim::BlackStroke(1), false);
        host.AddStraightPath({{100, 1700}, {200, 1750}}, false, hostsim::BlackStroke(1), false);
        host.AddStraightPath({{2550, 100}, {2650, 100}}, false, hostsim::BlackStroke(1), false);
        host.AddStraightPath({{2600, 50}, {2600, 150}}, false, hostsim::BlackStroke(1), false);
        host.AddStraightPath({{2550, 50}, {2650, 150}}, false, hostsim::BlackStroke(1), false);
        plugin.styleSettings.hitTolerance = 10.0;
        plugin.toolId = toolId;
        plugin.toolGroup = ToolGroupFromId(toolId);
        plugin.toolIndex = ToolIndexFromId(toolId);
        Annotator& a = *annotator;
        a.ResetToolStyleRow(plugin.toolGroup, plugin.toolIndex);
        a.currentWorkingRow = a.workingStyles[plugin.toolGroup][plugin.toolIndex];
        a.mode = kModeToolPreview;
        a.showHints = 1;
        a.toolParams.numeric[0] = toolId == kToolIdAngleDivision ? 3 : 100;
        a.toolParams.numeric[1] = 100;
        a.toolParams.check[0] = 1;
        a.toolParams.check[1] = 1;
        drawMessage.drawer = host.ToHandle<AnnotatorDrawerHandle>(doc().id);
        // The first pick of the two-step tools.
        if (toolId == kToolIdParallelTangent || toolId == kToolIdOuterPointTangent) {
            Cycle(toolId == kToolIdParallelTangent ? kOnDirection : kOuterPoint);
            a.step = 1;
        }
        cursor = toolId == kToolIdAngleDivision ? kNearCrossing : kOnLongWave;
    }
    ~ToolStage()
    {
        sHitTest = nullptr;
        sAnnotator = nullptr;
    }

    void Cycle(const ArtworkPoint& at)
    {
        ToolMessage move;
        move.cursor = at;
        plugin.TrackToolCursor(&move);
        // The stand-in keeps every drawing call and invalidated rectangle; a cycle starts afresh.
        host.drawing.clear();
        host.invalidatedRects.clear();
        plugin.DrawAnnotation(&drawMessage);
    }

    AnnotatorMessage drawMessage;
    ArtworkPoint cursor;
};

void ReportFigure(benchmark::State& state, const ToolStage& stage)
{
    const Annotator& a = *stage.annotator;
    state.counters["entries"] = static_cast<double>(a.figureList.PathCount());
    state.counters["ready"] = a.previewFlags.resultReady;
}

void BM_ConstructionCycle(benchmark::State& state)
{
    ToolStage stage(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        stage.host.OpenUndoContext();
        stage.Cycle(stage.cursor);
    }
    ReportFigure(state, stage);
}

// The host's answers at the cursor, replayed in order and then a miss, again and again.
std::vector<HitRecord> gReplay;
std::size_t gReplayNext = 0;

HostErr RecordingHitTest(ArtHandle art, const ArtworkPoint* at, double tolerance, int32_t request,
                         HitRecord* hit)
{
    const HostErr error =
        hostsim::HostApp::Suite<HitTestSuite>()->HitTest(art, at, tolerance, request, hit);
    if (error == kNoErr && hit->hit != 0) gReplay.push_back(*hit);
    return error;
}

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

void BM_ConstructionCyclePlugin(benchmark::State& state)
{
    ToolStage stage(static_cast<int32_t>(state.range(0)));
    gReplay.clear();
    gReplayNext = 0;
    const HitTestSuite recording = {.HitTest = &RecordingHitTest};
    sHitTest = &recording;
    stage.Cycle(stage.cursor);
    const HitTestSuite replay = {.HitTest = &ReplayHitTest};
    sHitTest = &replay;
    for (auto _ : state) stage.Cycle(stage.cursor);
    ReportFigure(state, stage);
}

void Tools(benchmark::internal::Benchmark* b)
{
    b->ArgName("tool");
    for (int32_t id : {kToolIdTangentLine, kToolIdParallelTangent, kToolIdOuterPointTangent,
                       kToolIdAngleDivision}) {
        b->Arg(id);
    }
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_ConstructionCycle)->Apply(Tools);
BENCHMARK(BM_ConstructionCyclePlugin)->Apply(Tools);

}  // namespace
