// One cursor cycle of the line-style tool "점선 3" on the cursor-cycle stage (1,000 paths of 10
// cubics): the hit test for curves, the preview that outlines the nearest curve and the draw.
// BM_LineStyleCycle times it as the stand-in host runs it (its hit test walks the document,
// every message opens an undo context); BM_LineStyleCyclePlugin replays the host's hit-test
// answers, so that what is left is the plug-in's work. `outlined` is the share of cycles that
// outlined a curve.

#include <benchmark/benchmark.h>

#include "CursorCycleStage.h"

namespace {

using namespace cyclestage;

void BM_LineStyleCycle(benchmark::State& state)
{
    CycleStage stage;
    stage.UseTool(kToolIdToDashedLine3);
    Annotator& a = *stage.annotator;
    ToolMessage move;
    move.cursor = stage.Cursor(static_cast<Place>(state.range(0)));
    int64_t outlined = 0;
    for (auto _ : state) {
        stage.host.OpenUndoContext();
        a.TrackCursor(&move);
        stage.host.drawing.clear();
        a.Draw(&stage.drawMessage);
        outlined += a.previewFlags.styleChangeReady;
    }
    state.counters["outlined"] =
        benchmark::Counter(static_cast<double>(outlined), benchmark::Counter::kAvgIterations);
}

void BM_LineStyleCyclePlugin(benchmark::State& state)
{
    CycleStage stage;
    stage.UseTool(kToolIdToDashedLine3);
    Annotator& a = *stage.annotator;
    ToolMessage move;
    move.cursor = stage.Cursor(static_cast<Place>(state.range(0)));
    const HitTestSuite replay = ReplayHitTests(move.cursor);
    sHitTest = &replay;
    for (auto _ : state) {
        a.TrackCursor(&move);
        stage.host.drawing.clear();
        a.Draw(&stage.drawMessage);
    }
    state.counters["outlined"] = a.previewFlags.styleChangeReady;
}

}  // namespace

BENCHMARK(BM_LineStyleCycle)
    ->ArgName("place")
    ->Arg(kOverNothing)
    ->Arg(kOverOnePath)
    ->Arg(kOverFivePaths)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineStyleCyclePlugin)
    ->ArgName("place")
    ->Arg(kOverNothing)
    ->Arg(kOverOnePath)
    ->Arg(kOverFivePaths)
    ->Unit(benchmark::kMicrosecond);
