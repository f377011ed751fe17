// The mark tools and commands as a user meets them: a cursor cycle of a mark tool on a document
// of 1,000 straight paths (cursor tracking with its hit test, the tool's preview and the drawing
// of the figure list, in the stand-in host), and the mark commands run as previews on a
// selection of straight segments, as every field edit and view change re-runs them.
//
// BM_LengthMarkCycle: the length tool at its last step (mouse distance, dimension lines): the
// hit test for points, the snap, the two gap guides and the sixteen-segment mark.
// BM_AngleMarkCycle: the angle tool in value mode: the hit test for segments, the pair search
// and the arc. BM_Length/.../BM_Parallel: one command body on 1,000 selected segments;
// BM_Angle on 200 segments, whose 19,900 pairs are all tried.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "figuresdemo/FigureStage.h"

namespace {

constexpr int kPaths = 1000;
constexpr int kColumns = 40;
constexpr double kCell = 60.0;
constexpr double kWidth = 50.0;
constexpr int32_t kMarks = 1;  // the plane-figure category

// A deterministic stream of numbers in [0, 1) (a linear congruential generator, seed fixed).
struct Stream {
    uint64_t state = 20261214;
    double Next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    }
};

struct MarkStage : figuresdemo::FigureStage {
    MarkStage()
    {
        sHitTest = hostsim::HostApp::Suite<HitTestSuite>();
        sAnnotator = hostsim::HostApp::Suite<AnnotatorSuite>();
        BuildCatalog();
        InitExprTables();
        plugin.styleSettings.hitTolerance = 10.0;
        annotator->mode = kModeToolPreview;
        drawMessage.drawer = host.ToHandle<AnnotatorDrawerHandle>(doc().id);
    }
    ~MarkStage()
    {
        DeleteExprs(plugin.paramExpr);
        sHitTest = nullptr;
        sAnnotator = nullptr;
    }

    // 1,000 horizontal segments in a grid of cells, and two crossing ones in cell (3, 3).
    void Grid()
    {
        host.SetView(kColumns * kCell / 2, 400, 1.0);
        for (int k = 0; k < kPaths - 1; ++k) {
            const double x = (k % kColumns) * kCell;
            const double y = (k / kColumns) * kCell;
            host.AddStraightPath({{x, y}, {x + kWidth, y}}, false, hostsim::BlackStroke(1), false);
        }
        host.AddStraightPath({{3 * kCell + 25, 3 * kCell - 25}, {3 * kCell + 25, 3 * kCell + 25}},
                             false, hostsim::BlackStroke(1), false);
    }
    void UseTool(int32_t toolId)
    {
        plugin.toolId = toolId;
        plugin.toolGroup = ToolGroupFromId(toolId);
        plugin.toolIndex = ToolIndexFromId(toolId);
        annotator->currentWorkingRow = annotator->workingStyles[0][toolId];
    }
    // One cursor message and the annotation pass at the cursor.
    void Cycle(const ToolMessage& move)
    {
        host.OpenUndoContext();
        annotator->TrackCursor(const_cast<ToolMessage*>(&move));
        host.drawing.clear();
        annotator->Draw(&drawMessage);
    }

    AnnotatorMessage drawMessage;
};

void BM_LengthMarkCycle(benchmark::State& state)
{
    MarkStage stage;
    stage.Grid();
    stage.UseTool(kToolIdLengthDuzoveviv);
    Annotator& a = *stage.annotator;
    a.toolParams.option[0] = 1;  // dimension lines
    ToolMessage move;
    move.cursor = {3 * kCell + 10, 3 * kCell + 1};
    stage.Cycle(move);  // step 0 takes the segment
    a.step = 1;
    move.cursor = {3 * kCell + 12, 3 * kCell + 30};
    int64_t entries = 0;
    for (auto _ : state) {
        stage.Cycle(move);
        entries += a.figureList.PathCount();
    }
    state.counters["entries"] =
        benchmark::Counter(static_cast<double>(entries), benchmark::Counter::kAvgIterations);
    state.counters["ready"] = a.previewFlags.resultReady;
}

void BM_AngleMarkCycle(benchmark::State& state)
{
    MarkStage stage;
    stage.Grid();
    stage.UseTool(kToolIdAngleDuzoveviv);
    Annotator& a = *stage.annotator;
    a.toolParams.option[0] = 1;  // the radius from the field: one step
    a.toolParams.numeric[0] = 20;
    ToolMessage move;
    move.cursor = {3 * kCell + 30, 3 * kCell + 5};
    for (auto _ : state) stage.Cycle(move);
    state.counters["ready"] = a.previewFlags.resultReady;
}

// A selection of `count` straight segments of random ends in a 1,000 x 800 area.
void SelectSegments(MarkStage& stage, int count)
{
    stage.host.SetView(500, 400, 1.0);
    Stream random;
    for (int k = 0; k < count; ++k) {
        const ArtworkPoint p0{1000 * random.Next(), 800 * random.Next()};
        const ArtworkPoint p1{1000 * random.Next(), 800 * random.Next()};
        stage.host.AddStraightPath({p0, p1}, false, hostsim::BlackStroke(1), true);
    }
}

using Body = void (Sorvane::*)(int32_t, int32_t, int32_t);

void RunBody(benchmark::State& state, Body body, int32_t index, std::vector<std::string> fields,
             int segments, int32_t option = 0)
{
    MarkStage stage;
    SelectSegments(stage, segments);
    figuresdemo::SetCommandFields(stage.plugin, kMarks, index, fields);
    stage.plugin.radioValue[kMarks][index][0] = option;
    FigureList& list = stage.list();
    for (auto _ : state) {
        list.Clear();
        (stage.plugin.*body)(kMarks, index, 0);
    }
    state.counters["entries"] = list.PathCount();
}

void BM_LengthBraces(benchmark::State& state)
{
    RunBody(state, &Sorvane::RunLength, 0, {"25", "25"}, kPaths);
}
void BM_LengthDimensionLines(benchmark::State& state)
{
    RunBody(state, &Sorvane::RunLength, 0, {"25", "25"}, kPaths, 1);
}
void BM_LengthSame(benchmark::State& state)
{
    RunBody(state, &Sorvane::RunLengthSame, 2, {"2", "5", "10", "0"}, kPaths);
}
void BM_Parallel(benchmark::State& state)
{
    RunBody(state, &Sorvane::RunParallel, 3, {"2", "5", "10", "45"}, kPaths);
}
void BM_Angle(benchmark::State& state)
{
    RunBody(state, &Sorvane::RunAngle, 1, {"20"}, static_cast<int>(state.range(0)));
}

BENCHMARK(BM_LengthMarkCycle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AngleMarkCycle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LengthBraces)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LengthDimensionLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LengthSame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Parallel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Angle)->ArgName("segments")->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
