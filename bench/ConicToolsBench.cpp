// One cursor cycle of each conic tool at its last step on the cursor-cycle stage (1,000 paths of
// 10 cubics, the cursor over one of them): the plug-in's cursor tracking with its hit test, then
// the draw message, which snaps, builds the conic and renders the figure list into the
// recording drawer. The earlier picks lie away from the paths.
//
// BM_ConicCursorCycle times the whole cycle in the stand-in host (every cycle in an undo context
// of its own, as every host message is); BM_ConicCursorCyclePlugin replays the host's hit-test
// answers, so that what it times is the plug-in's work; BM_ConicStandInHitTest is the host's
// hit test of the cycle alone. BM_HyperbolaPreview times the hyperbola's preview alone, without
// candidates and without rendering, at Parameter 2.25 and 10, the largest it draws (the counter
// `anchors` per branch).

#include <benchmark/benchmark.h>

#include <vector>

#include "CursorCycleStage.h"

namespace {

using namespace cyclestage;

// A conic tool at its last step: its ToolId, options and the picks of its earlier steps.
struct ConicSetup {
    int32_t toolId;
    int32_t option0;
    int32_t check0;
    double numeric0;
    std::vector<ArtworkPoint> picks;
};

const ConicSetup kSetups[] = {
    {kToolIdCircle, 0, 0, 0.0, {{kCell * 3 - 30, kCell * 3 - 25}}},
    {kToolIdParabola, 1, 1, 4.0, {{kCell * 3 - 30, kCell * 3 - 25}}},
    {kToolIdEllipse, 0, 0, 0.0, {{kCell * 2 - 5, kCell * 3 - 25}, {kCell * 4 - 5, kCell * 3 - 25}}},
    {kToolIdHyperbola,
     0,
     0,
     2.0,
     {{kCell * 2 - 5, kCell * 3 - 30}, {kCell * 3 - 5, kCell * 3 - 30}}},
};

// The stage with the tool of setup `which` at its last step: each earlier step drawn at its pick
// leaves its snap marker.
struct ConicStage : CycleStage {
    explicit ConicStage(int which)
    {
        const ConicSetup& setup = kSetups[which];
        UseTool(setup.toolId);
        Annotator& a = *annotator;
        a.showHints = 1;
        a.toolParams.option[0] = setup.option0;
        a.toolParams.check[0] = setup.check0;
        a.toolParams.numeric[0] = setup.numeric0;
        for (std::size_t k = 0; k < setup.picks.size(); ++k) {
            a.step = static_cast<int32_t>(k);
            ToolMessage move;
            move.cursor = setup.picks[k];
            plugin.TrackToolCursor(&move);
            plugin.DrawAnnotation(&drawMessage);
        }
        a.step = static_cast<int32_t>(setup.picks.size());
        cycle.cursor = Cursor(kOverOnePath);
    }

    // One cycle; whether the figure was ready.
    bool Cycle()
    {
        plugin.TrackToolCursor(&cycle);
        host.drawing.clear();
        plugin.DrawAnnotation(&drawMessage);
        return annotator->previewFlags.resultReady != 0;
    }

    ToolMessage cycle;
};

void BM_ConicCursorCycle(benchmark::State& state)
{
    ConicStage stage(static_cast<int>(state.range(0)));
    int64_t ready = 0;
    for (auto _ : state) {
        stage.host.OpenUndoContext();
        ready += stage.Cycle() ? 1 : 0;
    }
    state.counters["ready"] =
        benchmark::Counter(static_cast<double>(ready), benchmark::Counter::kAvgIterations);
    state.counters["candidates"] = static_cast<double>(stage.annotator->pointHits.size());
}

void BM_ConicCursorCyclePlugin(benchmark::State& state)
{
    ConicStage stage(static_cast<int>(state.range(0)));
    const HitTestSuite replay = ReplayHitTests(stage.cycle.cursor);
    sHitTest = &replay;
    int64_t ready = 0;
    for (auto _ : state) ready += stage.Cycle() ? 1 : 0;
    state.counters["ready"] =
        benchmark::Counter(static_cast<double>(ready), benchmark::Counter::kAvgIterations);
}

void BM_ConicStandInHitTest(benchmark::State& state)
{
    ConicStage stage(0);
    for (auto _ : state) {
        stage.host.OpenUndoContext();
        benchmark::DoNotOptimize(HostHitTests(stage.cycle.cursor).size());
    }
}

// The hyperbola by foci (-50, 0), (50, 0) through (40, 30) at step 2, the parameter in
// hundredths.
void BM_HyperbolaPreview(benchmark::State& state)
{
    figuresdemo::FigureStage stage;
    Annotator& a = *stage.annotator;
    stage.plugin.toolId = kToolIdHyperbola;
    a.mode = kModeToolPreview;
    a.toolParams.numeric[0] = static_cast<double>(state.range(0)) / 100;
    const ArtworkPoint picks[3] = {{-50, 0}, {50, 0}, {40, 30}};
    AnnotatorMessage message;
    for (int32_t k = 0; k < 3; ++k) {
        a.step = k;
        a.cursor = picks[k];
        a.PreviewHyperbola(&message);
    }
    for (auto _ : state) benchmark::DoNotOptimize(a.PreviewHyperbola(&message));
    state.counters["anchors"] = a.figureList.PathCount() == 5 ? a.figureList.pointCounts[3] : 0;
}

BENCHMARK(BM_ConicCursorCycle)->ArgName("tool")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConicCursorCyclePlugin)
    ->ArgName("tool")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConicStandInHitTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HyperbolaPreview)->ArgName("T100")->Arg(225)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
