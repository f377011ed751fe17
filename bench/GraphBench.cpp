// The function graph command and the transformed selection end to end, on the figure stage (the
// stand-in host with one document and the plug-in object in one process).
//
// BM_Graph2DPreview: one preview as the command panel causes it: the fields compiled as the
// command runner compiles them, Sorvane::RunGraph2D with commit 0 and
// Annotator::DrawCommandPreview into the recording drawer; y = f(x) on 0 < x < 2 pi at unit 75.
// Counters: segments of the graph, and deviation_pt, the largest distance in points between the
// drawn path and the true curve both ways: 10,000 curve points projected onto the path and 200
// points of every cubic projected onto the curve (by Newton's method).
//
// BM_Graph2DPreviewSplit: the same preview for graphs whose pieces the checks split: tan x and
// sec x (poles, each side run on towards them), ln x (undefined at 0, the branch comes up from
// below). Counters: segments and entries of the graph.
//
// BM_Graph2DRefused: the same for formulas at the parser's nesting bound, whose derivatives pass
// the node budget: the run is refused with a message (counter refused = 1).
//
// BM_TransformedSelection: Annotator::DrawTransformedSelection over 1,000 selected paths of 10
// cubics each, filled and stroked, under a rotation.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "expression/Expression.h"
#include "figuresdemo/FigureStage.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int32_t kCategory = 2;
constexpr int32_t kGraph2D = 2;

// The figure stage with the catalogue and the command's texts; the body runs on it.
struct GraphStage {
    figuresdemo::FigureStage stage;
    AnnotatorMessage message;
    std::vector<std::string> texts;

    explicit GraphStage(std::vector<std::string> fieldTexts) : texts(std::move(fieldTexts))
    {
        BuildCatalog();
        InitExprTables();
        sAnnotator = hostsim::HostApp::Suite<AnnotatorSuite>();
        message.drawer = stage.host.ToHandle<AnnotatorDrawerHandle>(stage.doc().id);
        stage.annotator->mode = kModeCommandPreview;
    }
    ~GraphStage() { sAnnotator = nullptr; }

    // One preview: the fields compiled as the command runner compiles them, the body run with
    // commit 0, the command preview drawn.
    bool Preview()
    {
        stage.list().Clear();
        stage.host.drawing.clear();
        stage.plugin.commandInputErrors.clear();
        if (!figuresdemo::SetCommandFields(stage.plugin, kCategory, kGraph2D, texts)) return false;
        stage.plugin.RunGraph2D(kCategory, kGraph2D, 0);
        stage.annotator->DrawCommandPreview(&message);
        return true;
    }
};

// One cubic segment of a drawn path: its four control points.
struct Cubic {
    double x[4];
    double y[4];

    void At(double t, double* px, double* py) const
    {
        const double r = 1 - t;
        const double b[4] = {r * r * r, 3 * r * r * t, 3 * r * t * t, t * t * t};
        *px = b[0] * x[0] + b[1] * x[1] + b[2] * x[2] + b[3] * x[3];
        *py = b[0] * y[0] + b[1] * y[1] + b[2] * y[2] + b[3] * y[3];
    }
    // The distance from (px, py) to the segment: the best of 16 even parameters, refined by
    // Newton steps on (B(t) - p) . B'(t) = 0 within [0, 1].
    double Distance(double px, double py) const
    {
        const auto squared = [&](double t) {
            double bx = 0, by = 0;
            At(t, &bx, &by);
            return (bx - px) * (bx - px) + (by - py) * (by - py);
        };
        double best = 0;
        for (int k = 1; k <= 16; ++k)
            if (squared(k / 16.0) < squared(best)) best = k / 16.0;
        double t = best;
        for (int step = 0; step < 8; ++step) {
            const double h = 1e-6;
            const double d1 = (squared(t + h) - squared(t - h)) / (2 * h);
            const double d2 = (squared(t + h) - 2 * squared(t) + squared(t - h)) / (h * h);
            if (!(d2 > 0)) break;
            t = std::clamp(t - d1 / d2, 0.0, 1.0);
            if (squared(t) < squared(best)) best = t;
        }
        return std::sqrt(squared(best));
    }
    // A lower bound of the distance: the distance to the control points' box.
    double BoxDistance(double px, double py) const
    {
        const double dx =
            std::max({*std::min_element(x, x + 4) - px, 0.0, px - *std::max_element(x, x + 4)});
        const double dy =
            std::max({*std::min_element(y, y + 4) - py, 0.0, py - *std::max_element(y, y + 4)});
        return std::hypot(dx, dy);
    }
};

// The cubic segments of the graph entries (the entries after the unit guide whose style word
// is a command's graph of commit kind 0).
std::vector<Cubic> GraphCubics(const FigureList& list)
{
    std::vector<Cubic> cubics;
    for (std::size_t e = 1; e < list.styleWords.size(); ++e) {
        if ((list.styleWords[e] & ~0x3fu) != 0x103ffc0u) continue;
        const double* a = list.anchors[e];
        const double* in = list.inHandles[e];
        const double* out = list.outHandles[e];
        for (int32_t i = 0; i + 1 < list.pointCounts[e]; ++i) {
            cubics.push_back({{a[2 * i], out[2 * i], in[2 * i + 2], a[2 * i + 2]},
                              {a[2 * i + 1], out[2 * i + 1], in[2 * i + 3], a[2 * i + 3]}});
        }
    }
    return cubics;
}

// The largest distance between the drawn graph and the curve y = f(x), lo <= x <= hi, in the
// frame (originX, originY, unit), both ways.
double LargestDistance(const std::vector<Cubic>& cubics, ExprNode* f, double lo, double hi,
                       double originX, double originY, double unit)
{
    const ExprTree fd(DifferentiateByMainVariable(f));
    const ExprTree fdd(DifferentiateByMainVariable(fd.get()));
    double largest = 0.0;
    // Curve points onto the path.
    constexpr int kCurvePoints = 10000;
    for (int j = 0; j < kCurvePoints; ++j) {
        const double x = lo + (hi - lo) * j / (kCurvePoints - 1);
        const double px = originX + unit * x;
        const double py = originY + unit * EvaluateExprAt(f, x);
        double nearest = 1e300;
        for (const Cubic& c : cubics)
            if (c.BoxDistance(px, py) < nearest) nearest = std::min(nearest, c.Distance(px, py));
        largest = std::max(largest, nearest);
    }
    // Points of every cubic onto the curve: Newton on d/dx of the squared distance, from the
    // abscissa of the point, kept within the range; the nearest point any step reached.
    for (const Cubic& c : cubics) {
        for (int j = 0; j <= 200; ++j) {
            double px = 0, py = 0;
            c.At(j / 200.0, &px, &py);
            double x = std::clamp((px - originX) / unit, lo, hi);
            double nearest = 1e300;
            for (int step = 0; step < 8; ++step) {
                const double dx = originX + unit * x - px;
                const double dy = originY + unit * EvaluateExprAt(f, x) - py;
                nearest = std::min(nearest, std::hypot(dx, dy));
                const double y1 = unit * EvaluateExprAt(fd.get(), x);
                const double y2 = unit * EvaluateExprAt(fdd.get(), x);
                const double g = dx * unit + dy * y1;
                const double g1 = unit * unit + y1 * y1 + dy * y2;
                if (!(g1 > 0)) break;
                x = std::clamp(x - g / g1 / unit, lo, hi);
            }
            largest = std::max(largest, nearest);
        }
    }
    return largest;
}

// Previews the graph of the formula over 0 < x < 2 pi at the state's precision, once per
// iteration; false (the run marked failed) when a field does not parse.
bool PreviewGraph(benchmark::State& state, GraphStage& g)
{
    for (auto _ : state) {
        if (!g.Preview()) {
            state.SkipWithError("a field does not parse");
            return false;
        }
        benchmark::DoNotOptimize(g.stage.host.drawing.data());
    }
    return true;
}

void BM_Graph2DPreview(benchmark::State& state, const char* formula)
{
    const int precision = static_cast<int>(state.range(0));
    GraphStage g({formula, "0", "2\\pi", std::to_string(precision), "15"});
    if (!PreviewGraph(state, g)) return;
    // No reference segment: the unit is the standard length at the view centre.
    const std::vector<Cubic> cubics = GraphCubics(g.stage.list());
    state.counters["segments"] = static_cast<double>(cubics.size());
    state.counters["deviation_pt"] =
        LargestDistance(cubics, g.stage.plugin.paramExpr[0], 0, 2 * kPi, 300, 400,
                        g.stage.plugin.styleSettings.stdLength);
}

BENCHMARK_CAPTURE(BM_Graph2DPreview, sin, "\\sin x")
    ->Arg(6)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Graph2DPreview, abs_sin, "\\abs{\\sin x}")
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);

void BM_Graph2DPreviewSplit(benchmark::State& state, const char* formula)
{
    const int precision = static_cast<int>(state.range(0));
    GraphStage g({formula, "0", "2\\pi", std::to_string(precision), "15"});
    if (!PreviewGraph(state, g)) return;
    state.counters["segments"] = static_cast<double>(GraphCubics(g.stage.list()).size());
    state.counters["entries"] = static_cast<double>(g.stage.list().PathCount() - 1);
}

BENCHMARK_CAPTURE(BM_Graph2DPreviewSplit, tan, "\\tan x")
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Graph2DPreviewSplit, sec, "\\sec x")->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Graph2DPreviewSplit, ln, "\\ln x")->Arg(10)->Unit(benchmark::kMicrosecond);

// The preview with "좌표축 그리기" checked: the axes reach the drawn graph, read from its
// fitted paths.
void BM_Graph2DPreviewAxes(benchmark::State& state, const char* formula)
{
    const int precision = static_cast<int>(state.range(0));
    GraphStage g({formula, "0", "2\\pi", std::to_string(precision), "15"});
    g.stage.plugin.checkValue[kCategory][kGraph2D][0] = 1;
    if (!PreviewGraph(state, g)) return;
    state.counters["entries"] = static_cast<double>(g.stage.list().PathCount() - 1);
}

BENCHMARK_CAPTURE(BM_Graph2DPreviewAxes, sin, "\\sin x")
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Graph2DPreviewAxes, tan, "\\tan x")->Arg(10)->Unit(benchmark::kMicrosecond);

std::string Nested(const std::string& open, const std::string& inner, const std::string& close,
                   int depth)
{
    std::string text;
    for (int k = 0; k < depth; ++k) text += open;
    text += inner;
    for (int k = 0; k < depth; ++k) text += close;
    return text;
}

void BM_Graph2DRefused(benchmark::State& state, std::string formula)
{
    GraphStage g({formula, "0", "2\\pi", "10", "15"});
    for (auto _ : state) {
        if (!g.Preview()) {
            state.SkipWithError("the formula does not parse");
            return;
        }
    }
    state.counters["refused"] = g.stage.plugin.commandInputErrors.size() == 1 ? 1 : 0;
    state.counters["entries"] = g.stage.list().PathCount();
}

BENCHMARK_CAPTURE(BM_Graph2DRefused, power_tower_99, Nested("x^{", "x", "}", 99))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Graph2DRefused, nested_sin_150, Nested("\\sin(", "x", ")", 150))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Graph2DRefused, nested_square_199, Nested("(", "x", ")^2", 199))
    ->Unit(benchmark::kMillisecond);

void BM_TransformedSelection(benchmark::State& state)
{
    figuresdemo::FigureStage stage;
    PathStyle style;
    style.fillPaint = true;
    style.fill.color.kind = kGrayColor;
    style.fill.color.gray = 0.4;
    style.strokePaint = true;
    style.stroke.color.kind = kGrayColor;
    style.stroke.color.gray = 1.0;
    style.stroke.width = 1.0;
    constexpr int kPaths = 1000;
    constexpr int kCubics = 10;
    for (int k = 0; k < kPaths; ++k) {
        std::vector<PathSegment> segments;
        const double x0 = (k % 40) * 15.0;
        const double y0 = (k / 40) * 30.0;
        for (int i = 0; i <= kCubics; ++i) {
            const ArtworkPoint p{x0 + i, y0 + ((i % 2) != 0 ? 10.0 : 0.0)};
            segments.push_back({p, {p.x - 0.3, p.y + 2}, {p.x + 0.3, p.y - 2}, false});
        }
        stage.host.AddPath(segments, false, style, true);
    }
    AnnotatorMessage message;
    message.drawer = stage.host.ToHandle<AnnotatorDrawerHandle>(stage.doc().id);
    const double c = std::cos(0.3), s = std::sin(0.3);
    const TransformMatrix turn{c, s, -s, c, 40, -20};
    for (auto _ : state) {
        stage.host.drawing.clear();
        stage.annotator->DrawTransformedSelection(&message, turn);
        benchmark::DoNotOptimize(stage.host.drawing.data());
    }
    state.counters["calls"] = static_cast<double>(stage.host.drawing.size());
}

BENCHMARK(BM_TransformedSelection)->Unit(benchmark::kMicrosecond);

}  // namespace
