// Speed of the geometry kernel's hot paths: the closed-form root finder by degree and the
// nearest-point search that every tool runs on each cursor move.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "geometry/NearestPoint.h"
#include "geometry/PathGeometry.h"
#include "geometry/Polynomial.h"

namespace {

struct Coefficients {
    double c4, c3, c2, c1, c0;
};

void SolveCase(benchmark::State& state, const Coefficients& c)
{
    RootList roots;
    roots.reserve(4);
    for (auto _ : state) {
        roots.clear();
        SolvePolynomial(c.c4, c.c3, c.c2, c.c1, c.c0, roots);
        benchmark::DoNotOptimize(roots.data());
        benchmark::ClobberMemory();
    }
}

void BM_SolveLinear(benchmark::State& state) { SolveCase(state, {0, 0, 0, 2, -4}); }
void BM_SolveQuadratic(benchmark::State& state) { SolveCase(state, {0, 0, 1, -3, 2}); }
void BM_SolveCubicOneReal(benchmark::State& state) { SolveCase(state, {0, 1, 0, 0, -8}); }
void BM_SolveCubicThreeReal(benchmark::State& state) { SolveCase(state, {0, 1, -6, 11, -6}); }
void BM_SolveQuarticBiquadratic(benchmark::State& state) { SolveCase(state, {1, 0, -5, 0, 4}); }
void BM_SolveQuarticGeneral(benchmark::State& state) { SolveCase(state, {1, -11, 41, -61, 30}); }

BENCHMARK(BM_SolveLinear);
BENCHMARK(BM_SolveQuadratic);
BENCHMARK(BM_SolveCubicOneReal);
BENCHMARK(BM_SolveCubicThreeReal);
BENCHMARK(BM_SolveQuarticBiquadratic);
BENCHMARK(BM_SolveQuarticGeneral);

// An open wave of 1,000 cubic segments, 10 points wide each, with smooth handles.
PathGeometry Wave(int segments)
{
    std::vector<double> anchors, in, out;
    for (int k = 0; k <= segments; ++k) {
        const double x = 10.0 * k;
        const double y = 40.0 * std::sin(k * 0.37);
        const double slope = 40.0 * 0.37 * std::cos(k * 0.37) / 10.0;
        anchors.insert(anchors.end(), {x, y});
        in.insert(in.end(), {x - 10.0 / 3, y - slope * 10.0 / 3});
        out.insert(out.end(), {x + 10.0 / 3, y + slope * 10.0 / 3});
    }
    return PathGeometry(anchors.data(), in.data(), out.data(), segments);
}

void BM_NearestPointOnPath1000(benchmark::State& state)
{
    const PathGeometry wave = Wave(1000);
    // Cursor positions along the wave, near it and away from it.
    std::vector<std::pair<double, double>> cursors;
    for (int k = 0; k < 64; ++k) {
        const double u = k * 1000.0 / 64 + 0.3;
        cursors.emplace_back(wave.PointXAt(u) + (k % 3) - 1.0, wave.PointYAt(u) + (k % 5) - 2.0);
    }
    std::size_t next = 0;
    int found = 0;
    for (auto _ : state) {
        const auto& [x, y] = cursors[next];
        next = (next + 1) % cursors.size();
        double u = -1;
        bool atEnd = false;
        found += FindNearestPointOnPath(wave, x, y, 4.0, &u, &atEnd) ? 1 : 0;
        benchmark::DoNotOptimize(u);
    }
    state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NearestPointOnPath1000)->Unit(benchmark::kMicrosecond);

}  // namespace
