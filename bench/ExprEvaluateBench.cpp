// Cost of evaluating parsed formulas, each way in a benchmark of its own, for formula F:
//   BM_Walk<F>      the engine's recursive walk of the tree (EvaluateExprAtByWalk);
//   BM_Program<F>   the engine's flat program of the tree, as EvaluateExprAt runs it;
//   BM_Native<F>    the same formula written as C++, compiled into the timing loop;
//   BM_NativeCall<F> that C++ as a function called at each point through a pointer that the
//                   compiler cannot see through, as a compiled formula would be called;
//   BM_Muparser<F>  the same formula in muparser, a byte-code interpreter (only when the bench
//                   is built with the library, and for formulas that it can write).
// Graph previews evaluate formulas at many sample points, so this is the engine's hot path.
//
// One iteration evaluates the formula at 256 sample points, one point at a time. Compare the
// CPU columns; `per_eval` is CPU time per evaluation, items_per_second evaluations per CPU
// second. Before timing, each benchmark checks that the program gives the walk's values bit for
// bit and that the walk, the native code and muparser agree at every sample point.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "expression/Expression.h"

#if SORVANE_HAVE_MUPARSER
#include <muParser.h>
#endif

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

// Each formula: its text, its text in muparser's language (null: none), whether it has a sign
// probe (at 0.5), and its native C++.
struct Square {
    static constexpr const char* kText = "x^2+1";
    static constexpr const char* kMuparser = "x^2+1";
    static constexpr bool kProbe = false;
    static double Native(double x, double) { return x * x + 1.0; }
};

struct SineCosine {
    static constexpr const char* kText = "\\sin(2x)+\\cos(\\frac{\\pi}{x})";
    static constexpr const char* kMuparser = "sin(2*x)+cos(3.141592653589793/x)";
    static constexpr bool kProbe = false;
    static double Native(double x, double) { return std::sin(2.0 * x) + std::cos(kPi / x); }
};

struct NestedAbs {
    static constexpr const char* kText = "\\abs{\\abs{x}-1}";
    static constexpr const char* kMuparser = "abs(abs(x)-1)";
    static constexpr bool kProbe = false;
    static double Native(double x, double) { return std::fabs(std::fabs(x) - 1.0); }
};

struct FiveFactors {
    static constexpr const char* kText = "x(x+1)(x+2)(x+3)(x+4)";
    static constexpr const char* kMuparser = "x*(x+1)*(x+2)*(x+3)*(x+4)";
    static constexpr bool kProbe = false;
    static double Native(double x, double)
    {
        return x * (x + 1.0) * (x + 2.0) * (x + 3.0) * (x + 4.0);
    }
};

struct RootOverLogistic {
    static constexpr const char* kText = "\\frac{\\sqrt{1+x^4}}{1+e^{-x}}";
    static constexpr const char* kMuparser = "sqrt(1+x^4)/(1+_e^(-x))";
    static constexpr bool kProbe = false;
    static double Native(double x, double)
    {
        return std::sqrt(1.0 + x * x * x * x) / (1.0 + std::exp(-x));
    }
};

// The same formula with e^{-x} written as the engine's power rule computes it, pow(e, -x): the
// fair native counterpart of the program, whose values must be the walk's bit for bit.
struct RootOverLogisticByPow {
    static constexpr const char* kText = "\\frac{\\sqrt{1+x^4}}{1+e^{-x}}";
    static constexpr bool kProbe = false;
    static double Native(double x, double)
    {
        return std::sqrt(1.0 + x * x * x * x) / (1.0 + std::pow(std::numbers::e, -x));
    }
};

struct LogPlusArctan {
    static constexpr const char* kText = "\\log_2(x^2+1)+\\arctan x";
    static constexpr const char* kMuparser = "log2(x^2+1)+atan(x)";
    static constexpr bool kProbe = false;
    static double Native(double x, double) { return std::log2(x * x + 1.0) + std::atan(x); }
};

struct Sinc {
    static constexpr const char* kText = "\\frac{\\sin x}{x}";
    static constexpr const char* kMuparser = "sin(x)/x";
    static constexpr bool kProbe = false;
    static double Native(double x, double) { return std::sin(x) / x; }
};

// \abs{\abs{x-1}-2}: each \abs keeps the branch its argument has at the probe point.
struct NestedAbsWithProbe {
    static constexpr const char* kText = "\\abs{\\abs{x-1}-2}";
    static constexpr const char* kMuparser = nullptr;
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
    static constexpr const char* kMuparser = "x*(x+1)*(x+2)*(x+3)*(x+4)*(x+5)*(x+6)*(x+7)";
    static constexpr bool kProbe = false;
    static double Native(double x, double)
    {
        return x * (x + 1.0) * (x + 2.0) * (x + 3.0) * (x + 4.0) * (x + 5.0) * (x + 6.0) *
               (x + 7.0);
    }
};

bool Agree(double value, double native)
{
    return std::fabs(value - native) <= 1e-12 * (1.0 + std::fabs(native));
}

// The parsed formula with its probe; false (and the benchmark skipped) when the text does not
// parse, has no program, the program and the walk differ in a bit, or the walk and the native
// code disagree at a sample point.
template <class F>
bool Prepare(benchmark::State& state, ExprNode& root, double& probe)
{
    if (!ParseExprNoTitle(root, F::kText) || root.program == nullptr) {
        state.SkipWithError("formula does not parse into a program");
        return false;
    }
    if (F::kProbe) root.SetSignProbe(&probe);
    for (double x : SamplePoints()) {
        const double walk = EvaluateExprAtByWalk(&root, x);
        const double program = EvaluateExprAt(&root, x);
        if (std::memcmp(&walk, &program, sizeof walk) != 0) {
            state.SkipWithError("program and walk differ");
            return false;
        }
        if (!Agree(walk, F::Native(x, probe))) {
            state.SkipWithError("engine and native code disagree");
            return false;
        }
    }
    return true;
}

// The value, hidden from the optimizer: it must assume any value came back. (Google
// Benchmark's DoNotOptimize on a double variable lets GCC 12 drop the store into the variable,
// so that the call after it reads whatever was in memory.)
template <class T>
T Opaque(T value)
{
    asm volatile("" : "+m"(value));
    return value;
}

// Times evaluate(x, probe) over the sample points. The inputs of every call are opaque to the
// compiler: each point is evaluated on its own, nothing is hoisted out of the timing loop or
// folded across points.
template <class Evaluate>
void TimeOverSamples(benchmark::State& state, double probe, Evaluate evaluate)
{
    const std::vector<double> points = SamplePoints();
    for (auto _ : state) {
        double sum = 0.0;
        for (double x : points) sum += evaluate(Opaque(x), Opaque(probe));
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
    state.counters["per_eval"] = benchmark::Counter(
        kSamples, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <class F>
void BM_Walk(benchmark::State& state)
{
    ExprNode root;
    double probe = 0.5;
    if (!Prepare<F>(state, root, probe)) return;
    TimeOverSamples(state, probe,
                    [&root](double x, double) { return EvaluateExprAtByWalk(&root, x); });
}

template <class F>
void BM_Program(benchmark::State& state)
{
    ExprNode root;
    double probe = 0.5;
    if (!Prepare<F>(state, root, probe)) return;
    TimeOverSamples(state, probe, [&root](double x, double) { return EvaluateExprAt(&root, x); });
}

template <class F>
void BM_Native(benchmark::State& state)
{
    TimeOverSamples(state, 0.5, [](double x, double probe) { return F::Native(x, probe); });
}

template <class F>
void BM_NativeCall(benchmark::State& state)
{
    double (*const native)(double, double) = Opaque(&F::Native);
    TimeOverSamples(state, 0.5, [native](double x, double probe) { return native(x, probe); });
}

#if SORVANE_HAVE_MUPARSER
template <class F>
void BM_Muparser(benchmark::State& state)
{
    double variable = 0.0;
    mu::Parser parser;
    try {
        parser.DefineVar("x", &variable);
        parser.SetExpr(F::kMuparser);
        for (double x : SamplePoints()) {
            variable = x;
            if (!Agree(parser.Eval(), F::Native(x, 0.0))) {
                state.SkipWithError("muparser and native code disagree");
                return;
            }
        }
    } catch (const mu::Parser::exception_type& error) {
        state.SkipWithError(error.GetMsg().c_str());
        return;
    }
    TimeOverSamples(state, 0.5, [&parser, &variable](double x, double) {
        variable = x;
        return parser.Eval();
    });
}
#endif

}  // namespace

#if SORVANE_HAVE_MUPARSER
#define SORVANE_MUPARSER_BENCHMARK(F) BENCHMARK_TEMPLATE(BM_Muparser, F);
#else
#define SORVANE_MUPARSER_BENCHMARK(F)
#endif

#define SORVANE_FORMULA_BENCHMARKS(F)  \
    BENCHMARK_TEMPLATE(BM_Walk, F);    \
    BENCHMARK_TEMPLATE(BM_Program, F); \
    BENCHMARK_TEMPLATE(BM_Native, F);  \
    BENCHMARK_TEMPLATE(BM_NativeCall, F);

SORVANE_FORMULA_BENCHMARKS(Square)
SORVANE_MUPARSER_BENCHMARK(Square)
SORVANE_FORMULA_BENCHMARKS(SineCosine)
SORVANE_MUPARSER_BENCHMARK(SineCosine)
SORVANE_FORMULA_BENCHMARKS(NestedAbs)
SORVANE_MUPARSER_BENCHMARK(NestedAbs)
SORVANE_FORMULA_BENCHMARKS(FiveFactors)
SORVANE_MUPARSER_BENCHMARK(FiveFactors)
SORVANE_FORMULA_BENCHMARKS(RootOverLogistic)
SORVANE_MUPARSER_BENCHMARK(RootOverLogistic)
BENCHMARK_TEMPLATE(BM_NativeCall, RootOverLogisticByPow);
SORVANE_FORMULA_BENCHMARKS(LogPlusArctan)
SORVANE_MUPARSER_BENCHMARK(LogPlusArctan)
SORVANE_FORMULA_BENCHMARKS(Sinc)
SORVANE_MUPARSER_BENCHMARK(Sinc)
SORVANE_FORMULA_BENCHMARKS(NestedAbsWithProbe)
SORVANE_FORMULA_BENCHMARKS(DeepProduct)
SORVANE_MUPARSER_BENCHMARK(DeepProduct)
