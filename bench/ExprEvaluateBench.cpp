// Cost of evaluating parsed formulas with EvaluateExprAt, and of the same formulas written as
// native C++, each in a benchmark of its own: BM_Engine<F> and BM_Native<F> for formula F.
// Graph previews evaluate formulas at many sample points, so this is the engine's hot path.
//
// One iteration evaluates the formula at 256 sample points, one point at a time. Compare the
// CPU columns of a pair; items_per_second is evaluations per CPU second. Before timing, each
// benchmark checks that the engine and the native code agree at every sample point.

#include <benchmark/benchmark.h>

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

// Each formula: its text, whether it has a sign probe (at 0.5), and its native C++.
struct Square {
    static constexpr const char* kText = "x^2+1";
    static constexpr bool kProbe = false;
    static double Native(double x, double) { return x * x + 1.0; }
};

struct SineCosine {
    static constexpr const char* kText = "\\sin(2x)+\\cos(\\frac{\\pi}{x})";
    static constexpr bool kProbe = false;
    static double Native(double x, double) { return std::sin(2.0 * x) + std::cos(kPi / x); }
};

struct Sinc {
    static constexpr const char* kText = "\\frac{\\sin x}{x}";
    static constexpr bool kProbe = false;
    static double Native(double x, double) { return std::sin(x) / x; }
};

// \abs{\abs{x-1}-2}: each \abs keeps the branch its argument has at the probe point.
struct NestedAbsWithProbe {
    static constexpr const char* kText = "\\abs{\\abs{x-1}-2}";
    static constexpr bool kProbe = true;
    static double Native(double x, double probe)
    {
        const double innerAtProbe = probe - 1.0;
        const double inner = innerAtProbe > 0.0 ? x - 1.0 : 1.0 - x;
        const double innerValueAtProbe = innerAtProbe > 0.0 ? innerAtProbe : -innerAtProbe;
        const double outerAtProbe = innerValueAtProbe - 2.0;
        return outerAtProbe > 0.0 ? inner - 2.0 : 2.0 - inner;
    }
};

struct DeepProduct {
    static constexpr const char* kText = "x(x+1)(x+2)(x+3)(x+4)(x+5)(x+6)(x+7)";
    static constexpr bool kProbe = false;
    static double Native(double x, double)
    {
        return x * (x + 1.0) * (x + 2.0) * (x + 3.0) * (x + 4.0) * (x + 5.0) * (x + 6.0) *
               (x + 7.0);
    }
};

// The parsed formula with its probe; false (and the benchmark skipped) when the text does not
// parse or the engine and the native code disagree at a sample point.
template <class F>
bool Prepare(benchmark::State& state, ExprNode& root, double& probe)
{
    if (!ParseExprNoTitle(root, F::kText)) {
        state.SkipWithError("formula does not parse");
        return false;
    }
    if (F::kProbe) root.SetSignProbe(&probe);
    for (double x : SamplePoints()) {
        const double engine = EvaluateExprAt(&root, x);
        const double native = F::Native(x, probe);
        if (!(std::fabs(engine - native) <= 1e-12 * (1.0 + std::fabs(native)))) {
            state.SkipWithError("engine and native code disagree");
            return false;
        }
    }
    return true;
}

// Times evaluate(root, x, probe) over the sample points of formula F. The inputs of every
// call are opaque to the compiler: each point is evaluated on its own, nothing is hoisted out of
// the timing loop or folded across points.
template <class F, class Evaluate>
void TimeOverSamples(benchmark::State& state, Evaluate evaluate)
{
    ExprNode root;
    double probe = 0.5;
    if (!Prepare<F>(state, root, probe)) return;
    const std::vector<double> points = SamplePoints();
    for (auto _ : state) {
        double sum = 0.0;
        for (double x : points) {
            double input = x;
            double probeInput = probe;
            benchmark::DoNotOptimize(input);
            benchmark::DoNotOptimize(probeInput);
            sum += evaluate(root, input, probeInput);
        }
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}

template <class F>
void BM_Engine(benchmark::State& state)
{
    TimeOverSamples<F>(state,
                       [](ExprNode& root, double x, double) { return EvaluateExprAt(&root, x); });
}

template <class F>
void BM_Native(benchmark::State& state)
{
    TimeOverSamples<F>(state,
                       [](ExprNode&, double x, double probe) { return F::Native(x, probe); });
}

}  // namespace

BENCHMARK_TEMPLATE(BM_Engine, Square);
BENCHMARK_TEMPLATE(BM_Native, Square);
BENCHMARK_TEMPLATE(BM_Engine, SineCosine);
BENCHMARK_TEMPLATE(BM_Native, SineCosine);
BENCHMARK_TEMPLATE(BM_Engine, Sinc);
BENCHMARK_TEMPLATE(BM_Native, Sinc);
BENCHMARK_TEMPLATE(BM_Engine, NestedAbsWithProbe);
BENCHMARK_TEMPLATE(BM_Native, NestedAbsWithProbe);
BENCHMARK_TEMPLATE(BM_Engine, DeepProduct);
BENCHMARK_TEMPLATE(BM_Native, DeepProduct);
