// What the pole test between samples costs a graph: the runs of finite samples cut where the
// function is unbounded between two samples (CutRunsAtPoles over FindFiniteSampleRuns), on
// samples taken beforehand as a function graph takes them, P + 1 even abscissae with the
// formula's first and second derivative.
//
// BM_FiniteRuns: the runs of finite samples alone, as the graphs found them before.
// BM_RunsCutAtPoles: the same runs cut at poles: on \sin x no interval shows a pole's mark; on
// \tan x over (0, 3) one does and holds the pole; on 1/(x^2 + 10^-4) over (-1, 1) at 21 the
// peak between the two middle samples shows the mark of an even pole and is told from one.
// BM_RefineGraphSamples: the same samples refined as a function graph refines them at 75 points
// a unit (every piece checked against the function, split where it departs, runs cut at poles
// and run on towards them): on \sin x no piece is split; on \tan x over (0, 3) the pole is cut
// and each side runs on to the window; on \ln x over (0, 3) the undefined sample at 0 gives an
// edge, and the branch is split towards it.
// Time per graph in microseconds (CPU time). Counters: runs; samples (the refined set's).

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "expression/Expression.h"
#include "graphs/GraphFitting.h"
#include "graphs/GraphPoles.h"
#include "graphs/GraphRefinement.h"

namespace {

// A formula with its derivatives sampled at P + 1 even abscissae of [m, n].
struct Samples {
    ExprTree f;
    ExprTree fd;
    ExprTree fdd;
    std::vector<double> x, y, yd, ydd;
    int n = 0;

    Samples(const char* text, double m, double to, int precision)
    {
        InitExprTables();
        f = ExprTree(new ExprNode(text));
        fd.reset(DifferentiateByMainVariable(f.get()));
        fdd.reset(DifferentiateByMainVariable(fd.get()));
        n = precision;
        for (int i = 0; i <= precision; ++i) {
            x.push_back(m + i * (to - m) / precision);
            y.push_back(EvaluateExprDefinedAt(f.get(), x.back()));
            yd.push_back(EvaluateExprAt(fd.get(), x.back()));
            ydd.push_back(EvaluateExprAt(fdd.get(), x.back()));
        }
    }
};

void BM_FiniteRuns(benchmark::State& state, const char* text, double m, double n)
{
    const Samples s(text, m, n, static_cast<int>(state.range(0)));
    std::size_t runs = 0;
    for (auto _ : state) {
        const std::vector<SampleRun> found = FindFiniteSampleRuns(s.y, s.n);
        runs = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["runs"] = static_cast<double>(runs);
}

void BM_RunsCutAtPoles(benchmark::State& state, const char* text, double m, double n)
{
    const Samples s(text, m, n, static_cast<int>(state.range(0)));
    std::size_t runs = 0;
    for (auto _ : state) {
        const std::vector<SampleRun> found =
            CutRunsAtPoles(FindFiniteSampleRuns(s.y, s.n), s.x,
                           {{s.y, s.yd, s.ydd, s.f.get(), s.fd.get(), s.fdd.get()}});
        runs = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["runs"] = static_cast<double>(runs);
}

void BM_RefineGraphSamples(benchmark::State& state, const char* text, double m, double n)
{
    const Samples s(text, m, n, static_cast<int>(state.range(0)));
    std::size_t runs = 0, samples = 0;
    for (auto _ : state) {
        const RefinedSamples r = RefineGraphSamples(
            s.x, s.y, s.yd, s.ydd, s.n, {s.y, s.yd, s.ydd, s.f.get(), s.fd.get(), s.fdd.get()}, 75,
            s.f.get(), s.fd.get());
        runs = r.runs.size();
        samples = r.x.size();
        benchmark::DoNotOptimize(r.x.data());
    }
    state.counters["runs"] = static_cast<double>(runs);
    state.counters["samples"] = static_cast<double>(samples);
}

constexpr double kTwoPi = 2 * 3.141592653589793;

BENCHMARK_CAPTURE(BM_FiniteRuns, sin, "\\sin x", 0.0, kTwoPi)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RunsCutAtPoles, sin, "\\sin x", 0.0, kTwoPi)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RunsCutAtPoles, tan, "\\tan x", 0.0, 3.0)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RunsCutAtPoles, peak, "\\frac{1}{x^2+10^{-4}}", -1.0, 1.0)
    ->Arg(21)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(BM_RefineGraphSamples, sin, "\\sin x", 0.0, kTwoPi)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RefineGraphSamples, tan, "\\tan x", 0.0, 3.0)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RefineGraphSamples, ln, "\\ln x", 0.0, 3.0)
    ->Arg(10)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
