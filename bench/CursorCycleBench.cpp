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

#include "CursorCycleStage.h"

namespace {

using namespace cyclestage;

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

void BM_StandInHitTest(benchmark::State& state)
{
    CycleStage stage;
    const ArtworkPoint cursor = stage.Cursor(static_cast<Place>(state.range(0)));
    for (auto _ : state) {
        stage.host.OpenUndoContext();
        benchmark::DoNotOptimize(HostHitTests(cursor).size());
    }
}

void BM_CursorCyclePlugin(benchmark::State& state)
{
    CycleStage stage;
    Annotator& a = *stage.annotator;
    ToolMessage move;
    move.cursor = stage.Cursor(static_cast<Place>(state.range(0)));
    const HitTestSuite replay = ReplayHitTests(move.cursor);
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
