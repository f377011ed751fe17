// Cost of evaluating parsed formulas with EvaluateExprAt, beside the same formula written as
// native C++ and timed in the same run. Graph previews evaluate formulas at many sample
// points, so this is the engine's hot path.
//
// Counters per formula: expr_ns and native_ns (nanoseconds per evaluation) and ratio
// (expr_ns / native_ns).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "expression/Expression.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kSamples = 256;

std::vector<double> SamplePoints()
{
    std::vector<double> points(kSamples);
    for (int i = 0; i < kSamples; ++i)
        points[static_cast<size_t>(i)] = -3.0 + 6.0 * (i + 0.5) / kSamples;  // never exactly 0
    return points;
}

template <typename Native>
void EvaluateBeside(benchmark::State& state, const char* text, bool withProbe, Native native)
{
    ExprNode root;
    if (!ParseExprNoTitle(root, text)) {
        state.SkipWithError("formula does not parse");
        return;
    }
    double probe = 0.5;
    if (withProbe) root.SetSignProbe(&probe);
    const std::vector<double> points = SamplePoints();
    using Clock = std::chrono::steady_clock;
    Clock::duration exprTime{};
    Clock::duration nativeTime{};
    int64_t evaluations = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        double exprSum = 0.0;
        for (double x : points) exprSum += EvaluateExprAt(&root, x);
        const auto middle = Clock::now();
        double nativeSum = 0.0;
        for (double x : points) nativeSum += native(x, probe);
        const auto end = Clock::now();
        benchmark::DoNotOptimize(exprSum);
        benchmark::DoNotOptimize(nativeSum);
        exprTime += middle - start;
        nativeTime += end - middle;
        evaluations += kSamples;
    }
    const double exprNs = std::chrono::duration<double, std::nano>(exprTime).count() / evaluations;
    const double nativeNs =
        std::chrono::duration<double, std::nano>(nativeTime).count() / evaluations;
    state.counters["expr_ns"] = exprNs;
    state.counters["native_ns"] = nativeNs;
    state.counters["ratio"] = nativeNs > 0.0 ? exprNs / nativeNs : 0.0;
    state.SetItemsProcessed(evaluations);
}

void BM_Square(benchmark::State& state)
{
    EvaluateBeside(state, "x^2+1", false, [](double x, double) { return x * x + 1.0; });
}

void BM_SineCosine(benchmark::State& state)
{
    EvaluateBeside(state, "\\sin(2x)+\\cos(\\frac{\\pi}{x})", false,
                   [](double x, double) { return std::sin(2.0 * x) + std::cos(kPi / x); });
}

// \abs{\abs{x-1}-2}: each \abs keeps the branch its argument has at the probe point.
double NativeNestedAbs(double x, double probe)
{
    const double innerAtProbe = probe - 1.0;
    const double inner = innerAtProbe > 0.0 ? x - 1.0 : 1.0 - x;
    const double innerValueAtProbe = innerAtProbe > 0.0 ? innerAtProbe : -innerAtProbe;
    const double outerAtProbe = innerValueAtProbe - 2.0;
    return outerAtProbe > 0.0 ? inner - 2.0 : 2.0 - inner;
}

void BM_NestedAbsWithProbe(benchmark::State& state)
{
    EvaluateBeside(state, "\\abs{\\abs{x-1}-2}", true, NativeNestedAbs);
}

void BM_DeepProduct(benchmark::State& state)
{
    EvaluateBeside(state, "x(x+1)(x+2)(x+3)(x+4)(x+5)(x+6)(x+7)", false, [](double x, double) {
        return x * (x + 1.0) * (x + 2.0) * (x + 3.0) * (x + 4.0) * (x + 5.0) * (x + 6.0) *
               (x + 7.0);
    });
}

}  // namespace

BENCHMARK(BM_Square);
BENCHMARK(BM_SineCosine);
BENCHMARK(BM_NestedAbsWithProbe);
BENCHMARK(BM_DeepProduct);
