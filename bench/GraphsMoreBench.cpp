// The graph commands over curves drawn in the document, end to end on the figure stage (the
// stand-in host with one document and the plug-in object in one process). Each benchmark times
// one preview: the command's fields compiled as the command runner compiles them, the body run
// with commit 0 and the command preview drawn into the recording drawer. Counter: segments, the
// cubic segments of the graph.
//
// BM_CurveArithmeticPreview: "f+g*h" over three operands (black, cyan, yellow) of 100
// smooth cubics each, at precision 2, in the frame of a magenta reference segment.
//
// BM_DifferentialCurvePreview: the derivative graph of one selected curve of 100 smooth cubics
// at precision 10.
//
// BM_CalculusCurvePreviewAtDefault/derivative, /integral: the derivative and the integral graph
// of the same curve at the default precision 2, where most pieces are checked and split.
//
// BM_PiecewisePreview: one piecewise preview as the panel or a notifier causes it: the figure
// list cleared, Sorvane::DrawPiecewiseGraph with commit 0 and Annotator::DrawPiecewisePreview
// into the recording drawer; eight pieces on [0, 1], [1, 2], ... [7, 8] at precision 2, one of
// them with \abs, the boundaries of all three kinds. Counter: entries, the path entries drawn
// (the frame guide, the eight graphs, the guides and the dots).
//
// BM_VolumeIntegralPreview: the volume-integral figure of the cone f(x) = x on "0,2" over a
// selected unit circle (four smooth points) at precision 10, in the command's own frame.
// Counters: entries (8: three unit segments, the diagonal, one edge curve, one section, two
// contour lines) and anchors, the anchors of all entries.
//
// BM_VolumeIntegralSpherePreview: the same for the sphere f(x) = sqrt(4 - x^2) on "-2,0,2": an
// edge curve with vertical ends, the great circle and the outline, whose contour lines meet
// where the contour turns back. Counters as above.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "expression/Expression.h"
#include "figuresdemo/FigureStage.h"
#include "shell/SettingsFile.h"
#include "shell/StateInit.h"

namespace {

constexpr int32_t kCategory = 2;
constexpr int32_t kIntegral = 6;
constexpr int32_t kDifferential = 7;
constexpr int32_t kArithmetic = 8;
constexpr int kCubics = 100;

// The figure stage with the catalogue; a command runs on it and its preview is drawn.
struct CommandStage {
    figuresdemo::FigureStage stage;
    AnnotatorMessage message;

    CommandStage()
    {
        BuildCatalog();
        InitExprTables();
        sAnnotator = hostsim::HostApp::Suite<AnnotatorSuite>();
        message.drawer = stage.host.ToHandle<AnnotatorDrawerHandle>(stage.doc().id);
        stage.annotator->mode = kModeCommandPreview;
    }
    ~CommandStage() { sAnnotator = nullptr; }

    // A selected straight segment from (50, 300), 40 wide, in the colour.
    void Reference(const Color& color)
    {
        stage.host.AddStraightPath({{50, 300}, {90, 340}}, false, hostsim::StrokeStyleOf(color, 1),
                                   true);
    }
    // A selected wave y = 300 + amplitude sin(x / period) over x in [50, 550] as kCubics smooth
    // cubics (handles a third of the way along the tangents).
    void Wave(double amplitude, double period, const Color& color)
    {
        std::vector<PathSegment> segments;
        const double step = 500.0 / kCubics;
        for (int k = 0; k <= kCubics; ++k) {
            const double x = 50 + k * step;
            const double y = 300 + amplitude * std::sin(x / period);
            const double dy = amplitude * std::cos(x / period) / period * step / 3;
            segments.push_back({{x, y}, {x - step / 3, y - dy}, {x + step / 3, y + dy}, false});
        }
        stage.host.AddPath(segments, false, hostsim::StrokeStyleOf(color, 1), true);
    }

    // One preview of the command; false when its fields do not compile.
    template <typename Body>
    bool Preview(int32_t index, const std::vector<std::string>& texts, Body body)
    {
        stage.list().Clear();
        stage.host.drawing.clear();
        stage.plugin.commandInputErrors.clear();
        if (!figuresdemo::SetCommandFields(stage.plugin, kCategory, index, texts)) return false;
        (stage.plugin.*body)(kCategory, index, 0);
        stage.annotator->DrawCommandPreview(&message);
        return true;
    }
    int Segments() const
    {
        int segments = 0;
        const FigureList& list = stage.annotator->figureList;
        for (int32_t i = 0; i < list.PathCount(); ++i)
            segments += list.pointCounts[static_cast<std::size_t>(i)] - 1;
        return segments;
    }
};

void BM_CurveArithmeticPreview(benchmark::State& state)
{
    CommandStage s;
    s.Reference(hostsim::ProcessColor(0, 1, 0, 0));
    s.Wave(60, 40, hostsim::ProcessColor(0, 0, 0, 1));
    s.Wave(30, 25, hostsim::ProcessColor(1, 0, 0, 0));
    s.Wave(45, 70, hostsim::ProcessColor(0, 0, 1, 0));
    const std::vector<std::string> texts = {"f+g*h", "2"};
    for (auto _ : state)
        if (!s.Preview(kArithmetic, texts, &Sorvane::RunCurveArithmetic))
            state.SkipWithError("the formula did not compile");
    state.counters["segments"] = s.Segments();
}
BENCHMARK(BM_CurveArithmeticPreview)->Unit(benchmark::kMicrosecond);

void BM_DifferentialCurvePreview(benchmark::State& state)
{
    CommandStage s;
    s.Reference(hostsim::ProcessColor(0, 1, 0, 0));
    s.Wave(60, 40, hostsim::ProcessColor(0, 0, 0, 1));
    const std::vector<std::string> texts = {"10"};
    for (auto _ : state)
        if (!s.Preview(kDifferential, texts, &Sorvane::RunDifferentialCurve2D))
            state.SkipWithError("the precision did not compile");
    state.counters["segments"] = s.Segments();
}
BENCHMARK(BM_DifferentialCurvePreview)->Unit(benchmark::kMicrosecond);

void BM_CalculusCurvePreviewAtDefault(benchmark::State& state, int32_t index)
{
    CommandStage s;
    s.Reference(hostsim::ProcessColor(0, 1, 0, 0));
    s.Wave(60, 40, hostsim::ProcessColor(0, 0, 0, 1));
    const bool derivative = index == kDifferential;
    const std::vector<std::string> texts =
        derivative ? std::vector<std::string>{"2"} : std::vector<std::string>{"1", "2"};
    for (auto _ : state)
        if (!s.Preview(
                index, texts,
                derivative ? &Sorvane::RunDifferentialCurve2D : &Sorvane::RunIntegralCurve2D))
            state.SkipWithError("the fields did not compile");
    state.counters["segments"] = s.Segments();
}
BENCHMARK_CAPTURE(BM_CalculusCurvePreviewAtDefault, derivative, kDifferential)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CalculusCurvePreviewAtDefault, integral, kIntegral)
    ->Unit(benchmark::kMicrosecond);

// The volume-integral preview of f on the sections over the unit circle about the reference
// segment at (100, 100) with unit 50, precision 10, in the command's own frame.
void VolumeIntegralPreview(benchmark::State& state, const char* formula, const char* sections)
{
    CommandStage s;
    for (int i = 0; i < kSetting3DEntryCount; ++i)
        s.stage.plugin.setting3D.values[i] = ReadSettingReal(kSetting3DStartTexts[i]);
    s.stage.host.AddStraightPath({{100, 100}, {150, 150}}, false,
                                 hostsim::StrokeStyleOf(hostsim::ProcessColor(0, 1, 0, 0), 1),
                                 true);
    const double r = 50, k = 0.55228474983079339 * r, cx = 100, cy = 100;
    s.stage.host.AddPath({{{cx + r, cy}, {cx + r, cy - k}, {cx + r, cy + k}},
                          {{cx, cy + r}, {cx + k, cy + r}, {cx - k, cy + r}},
                          {{cx - r, cy}, {cx - r, cy + k}, {cx - r, cy - k}},
                          {{cx, cy - r}, {cx - k, cy - r}, {cx + k, cy - r}}},
                         true, hostsim::BlackStroke(1.0), true);
    const std::vector<std::string> texts = {formula, sections, "-20", "60",
                                            "1.1",   "1.1",    "10",  "15"};
    for (auto _ : state) {
        if (!s.Preview(9, texts, &Sorvane::RunVolumeIntegral) ||
            !s.stage.plugin.commandInputErrors.empty()) {
            state.SkipWithError("the volume-integral preview failed");
            return;
        }
    }
    state.counters["entries"] = s.stage.list().PathCount();
    int anchors = 0;
    for (int32_t count : s.stage.list().pointCounts) anchors += count;
    state.counters["anchors"] = anchors;
}

void BM_VolumeIntegralPreview(benchmark::State& state) { VolumeIntegralPreview(state, "x", "0,2"); }
BENCHMARK(BM_VolumeIntegralPreview)->Unit(benchmark::kMicrosecond);

void BM_VolumeIntegralSpherePreview(benchmark::State& state)
{
    VolumeIntegralPreview(state, "\\sqrt{4-x^2}", "-2,0,2");
}
BENCHMARK(BM_VolumeIntegralSpherePreview)->Unit(benchmark::kMicrosecond);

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
        pw.piecewiseRatioText = "15";  // the start-up ratio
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

    int32_t Preview()
    {
        stage.list().Clear();
        stage.host.drawing.clear();
        const int32_t drawn = stage.plugin.DrawPiecewiseGraph(0, 2, 1);
        stage.annotator->DrawPiecewisePreview(&message);
        return drawn;
    }
};

void BM_PiecewisePreview(benchmark::State& state)
{
    PiecewiseStage p;
    if (p.Preview() != 0) {
        state.SkipWithError("the piecewise preview was refused");
        return;
    }
    for (auto _ : state) {
        p.Preview();
        benchmark::DoNotOptimize(p.stage.host.drawing.data());
    }
    state.counters["entries"] = p.stage.list().PathCount();
}

BENCHMARK(BM_PiecewisePreview)->Unit(benchmark::kMicrosecond);

}  // namespace
