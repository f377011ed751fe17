// The graph commands of selected curves, piecewise functions and solids, end to end on the
// figure stage (the stand-in host with one document and the plug-in object in one process).
//
// BM_PiecewisePreview: one piecewise preview as the panel or a notifier causes it: the figure
// list cleared, Sorvane::DrawPiecewiseGraph with commit 0 and Annotator::DrawPiecewisePreview
// into the recording drawer; eight pieces on [0, 1], [1, 2], ... [7, 8] at precision 2, one of
// them with \abs, the boundaries of all three kinds. Counter: entries, the path entries drawn
// (the frame guide, the eight graphs, the guides and the dots).

#include <benchmark/benchmark.h>

#include <string>

#include "annotator/Annotator.h"
#include "expression/Expression.h"
#include "figuresdemo/FigureStage.h"

namespace {

struct PiecewiseStage {
    figuresdemo::FigureStage stage;
    AnnotatorMessage message;

    PiecewiseStage()
    {
        InitExprTables();
        sAnnotator = hostsim::HostApp::Suite<AnnotatorSuite>();
        message.drawer = stage.host.ToHandle<AnnotatorDrawerHandle>(stage.doc().id);
        stage.annotator->mode = kModePiecewisePreview;
        const char* pieces[kPieceCount] = {"x^2",     "\\sin(x)+1", "\\abs{x-2.3}",  "\\frac{1}{x}",
                                           "x^3/100", "e^{x/10}",   "\\sqrt{x}+0.5", "2x-13"};
        PiecewiseInput& pw = stage.plugin.piecewiseInput;
        pw.lastPiece = kPieceCount - 1;
        for (int i = 0; i < kPieceCount; ++i) {
            pw.pieceExpr[i] = new ExprNode(pieces[i]);
            pw.piecePrecision[i] = 2;
        }
        for (int b = 0; b < kBoundaryCount; ++b)
            pw.boundaryExpr[b] = new ExprNode(std::to_string(b));
        for (int k = 0; k < kInteriorBoundaryCount; ++k) {
            pw.boundaryKind[k] = k % 3;
            pw.boundaryValueExpr[k] = new ExprNode("1");
        }
    }
    ~PiecewiseStage() { sAnnotator = nullptr; }

    void Preview()
    {
        stage.list().Clear();
        stage.host.drawing.clear();
        stage.plugin.DrawPiecewiseGraph(0, 2, 1);
        stage.annotator->DrawPiecewisePreview(&message);
    }
};

void BM_PiecewisePreview(benchmark::State& state)
{
    PiecewiseStage p;
    for (auto _ : state) {
        p.Preview();
        benchmark::DoNotOptimize(p.stage.host.drawing.data());
    }
    state.counters["entries"] = p.stage.list().PathCount();
}

BENCHMARK(BM_PiecewisePreview)->Unit(benchmark::kMicrosecond);

}  // namespace
