// Cost and accuracy of the graph core alone: sampling a formula with its first and second
// derivative at P + 1 abscissae, the corner step where the formula holds |...|, and the Bezier
// fit at unit 75, as a function graph does on every preview.
//
// Time per graph in microseconds (CPU time). Counters: segments (of the fitted path) and
// deviation_pt, the largest vertical distance in points between the path (200 points per
// segment) and the true graph, an upper bound of the distance between the two curves.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "expression/Expression.h"
#include "graphs/GraphFitting.h"
#include "plugin/Sorvane.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kUnit = 75.0;
constexpr double kOriginX = 300.0;
constexpr double kOriginY = 200.0;

struct Fitted {
    int segments = 0;
    std::vector<double> anchors;
    std::vector<double> inHandles;
    std::vector<double> outHandles;
};

// Samples f on [m, n] at precision P, inserts the corners and fits the graph.
void SampleAndFit(ExprNode* f, ExprNode* fd, ExprNode* fdd, bool corners, double m, double n,
                  int precision, Fitted& out)
{
    std::vector<double> x(static_cast<std::size_t>(precision) + 1);
    std::vector<double> y(x.size());
    std::vector<double> yd(x.size());
    std::vector<double> ydd(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = m + static_cast<double>(i) * (n - m) / precision;
        y[i] = EvaluateExprAt(f, x[i]);
        yd[i] = EvaluateExprAt(fd, x[i]);
        ydd[i] = EvaluateExprAt(fdd, x[i]);
    }
    int count = precision;
    if (corners) Sorvane::InsertAbsBreakPoints(kExprOpAbs, 0, f, fd, fdd, x, &count, y, yd, ydd);
    out.segments = FitGraphBezier(y, yd, ydd, x, count, kOriginX, kOriginY, kUnit, out.anchors,
                                  out.inHandles, out.outHandles, f, fd);
}

double LargestDeviation(const Fitted& path, ExprNode* f)
{
    double largest = 0.0;
    for (int i = 0; i < path.segments; ++i) {
        const auto at = [&](const std::vector<double>& a, int k, int c) {
            return a[static_cast<std::size_t>(2 * k + c)];
        };
        for (int j = 0; j <= 200; ++j) {
            const double t = j / 200.0;
            const double r = 1 - t;
            const double b0 = r * r * r, b1 = 3 * r * r * t, b2 = 3 * r * t * t, b3 = t * t * t;
            double p[2];
            for (int c = 0; c < 2; ++c)
                p[c] = b0 * at(path.anchors, i, c) + b1 * at(path.outHandles, i, c) +
                       b2 * at(path.inHandles, i + 1, c) + b3 * at(path.anchors, i + 1, c);
            const double expected = kOriginY + kUnit * EvaluateExprAt(f, (p[0] - kOriginX) / kUnit);
            largest = std::max(largest, std::fabs(p[1] - expected));
        }
    }
    return largest;
}

void BM_SampleAndFit(benchmark::State& state, const char* text)
{
    InitExprTables();
    ExprTree f(new ExprNode());
    if (!ParseExprNoTitle(*f, text)) {
        state.SkipWithError("formula does not parse");
        return;
    }
    const ExprTree fd(DifferentiateByMainVariable(f.get()));
    const ExprTree fdd(DifferentiateByMainVariable(fd.get()));
    std::array<int32_t, kExprOpCounterCount> histogram{};
    f->CountOperators(histogram);
    const bool corners = histogram[kExprOpAbs] > 0;
    const int precision = static_cast<int>(state.range(0));
    Fitted path;
    for (auto _ : state) {
        SampleAndFit(f.get(), fd.get(), fdd.get(), corners, 0.0, 2 * kPi, precision, path);
        benchmark::DoNotOptimize(path.anchors.data());
    }
    state.counters["segments"] = path.segments;
    state.counters["deviation_pt"] = LargestDeviation(path, f.get());
}

BENCHMARK_CAPTURE(BM_SampleAndFit, sin, "\\sin x")
    ->Arg(6)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SampleAndFit, abs_sin, "\\abs{\\sin x}")
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
