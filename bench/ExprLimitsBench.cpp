// Cost of the engine's refusals of pasted formulas: a text far beyond the panels' 1,023 bytes,
// and the derivatives of a product of a hundred factors, whose growth the work budget stops.

#include <benchmark/benchmark.h>

#include <string>

#include "expression/Expression.h"

namespace {

// A 10 MB formula text, refused before it is read.
void BM_ParseTenMegabytes(benchmark::State& state)
{
    const std::string text(10 << 20, 'x');
    for (auto _ : state) {
        ExprNode root;
        ClearExprErrors();
        benchmark::DoNotOptimize(ParseExprNoTitle(root, text));
    }
}
BENCHMARK(BM_ParseTenMegabytes)->Unit(benchmark::kMicrosecond);

// x*x*...*x with 100 factors: the first derivative is built, the second fails at the budget,
// and the third fails at once.
void BM_ThirdDerivativeOfHundredFactors(benchmark::State& state)
{
    std::string text = "x";
    for (int k = 1; k < 100; ++k) text += "*x";
    for (auto _ : state) {
        ExprTree root(new ExprNode());
        ClearExprErrors();
        ParseExprNoTitle(*root, text);
        ExprTree first(DifferentiateByMainVariable(root.get()));
        ExprTree second(DifferentiateByMainVariable(first.get()));
        ExprTree third(DifferentiateByMainVariable(second.get()));
        if (third->valid != 0) state.SkipWithError("the third derivative was built");
        benchmark::DoNotOptimize(third.get());
    }
}
BENCHMARK(BM_ThirdDerivativeOfHundredFactors)->Unit(benchmark::kMillisecond);

}  // namespace
