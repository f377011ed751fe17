// Speed of the geometry kernel's hot paths: the closed-form root finder by degree, and the
// searches the tools run on a path at each cursor move (nearest point, parameter of a point,
// crossings with a line), on a wave of 1,000 cubic segments. The kernel alone: the paths are
// built from arrays, no host suite is involved.

#include <benchmark/benchmark.h>

#include <cmath>
#include <utility>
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

// The anchors, in handles and out handles of an open wave of `segments` cubic segments, 10
// points wide each, with smooth handles; x and y interleaved.
struct WaveArrays {
    std::vector<double> anchors, inHandles, outHandles;
    int segments = 0;
};

WaveArrays MakeWave(int segments)
{
    WaveArrays w;
    w.segments = segments;
    for (int k = 0; k <= segments; ++k) {
        const double x = 10.0 * k;
        const double y = 40.0 * std::sin(k * 0.37);
        const double slope = 40.0 * 0.37 * std::cos(k * 0.37) / 10.0;
        w.anchors.insert(w.anchors.end(), {x, y});
        w.inHandles.insert(w.inHandles.end(), {x - 10.0 / 3, y - slope * 10.0 / 3});
        w.outHandles.insert(w.outHandles.end(), {x + 10.0 / 3, y + slope * 10.0 / 3});
    }
    return w;
}

PathGeometry Load(const WaveArrays& w)
{
    return PathGeometry(w.anchors.data(), w.inHandles.data(), w.outHandles.data(), w.segments);
}

// 64 cursor positions along the wave, near it and away from it by up to 2 points.
std::vector<std::pair<double, double>> Cursors(const PathGeometry& wave)
{
    std::vector<std::pair<double, double>> cursors;
    for (int k = 0; k < 64; ++k) {
        const double u = k * wave.segmentCount / 64.0 + 0.3;
        cursors.emplace_back(wave.PointXAt(u) + (k % 3) - 1.0, wave.PointYAt(u) + (k % 5) - 2.0);
    }
    return cursors;
}

// 64 points on the wave (the parameter search finds each of them).
std::vector<std::pair<double, double>> PointsOn(const PathGeometry& wave)
{
    std::vector<std::pair<double, double>> points;
    for (int k = 0; k < 64; ++k) {
        const double u = k * wave.segmentCount / 64.0 + 0.3;
        points.emplace_back(wave.PointXAt(u), wave.PointYAt(u));
    }
    return points;
}

// Runs search(x, y) over the points in turn; the counter "found" is the share of calls that
// found something.
template <typename Search>
void RunOverPoints(benchmark::State& state, const std::vector<std::pair<double, double>>& points,
                   Search search)
{
    std::size_t next = 0;
    int64_t found = 0;
    for (auto _ : state) {
        const auto& [x, y] = points[next];
        next = (next + 1) % points.size();
        found += search(x, y) ? 1 : 0;
    }
    state.counters["found"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

// The nearest-point search of the tools' hit test, radius 4.
void BM_NearestPointOnPath1000(benchmark::State& state)
{
    const PathGeometry wave = Load(MakeWave(1000));
    RunOverPoints(state, Cursors(wave), [&](double x, double y) {
        double u = -1;
        bool atEnd = false;
        const bool found = FindNearestPointOnPath(wave, x, y, 4.0, &u, &atEnd);
        benchmark::DoNotOptimize(u);
        return found;
    });
}
BENCHMARK(BM_NearestPointOnPath1000);

// The same search on a path built afresh for every call, as the tools read a path each time:
// allocation and coefficients of 1,000 segments included.
void BM_NearestPointOnFreshPath1000(benchmark::State& state)
{
    const WaveArrays arrays = MakeWave(1000);
    RunOverPoints(state, Cursors(Load(arrays)), [&](double x, double y) {
        const PathGeometry wave = Load(arrays);
        double u = -1;
        bool atEnd = false;
        const bool found = FindNearestPointOnPath(wave, x, y, 4.0, &u, &atEnd);
        benchmark::DoNotOptimize(u);
        return found;
    });
}
BENCHMARK(BM_NearestPointOnFreshPath1000);

// The parameter at which the path passes through a point on it.
void BM_ParamOfPointOnPath1000(benchmark::State& state)
{
    const PathGeometry wave = Load(MakeWave(1000));
    RunOverPoints(state, PointsOn(wave), [&](double x, double y) {
        double u = -1;
        const bool found = FindParamOfPointOnPath(wave, x, y, u);
        benchmark::DoNotOptimize(u);
        return found;
    });
}
BENCHMARK(BM_ParamOfPointOnPath1000);

// Every crossing of the path with a line through a point of it (slope 0.5).
void BM_IntersectPathWithLine1000(benchmark::State& state)
{
    const PathGeometry wave = Load(MakeWave(1000));
    std::vector<std::pair<int, double>> crossings;
    crossings.reserve(4096);
    RunOverPoints(state, PointsOn(wave), [&](double x, double y) {
        crossings.clear();
        wave.IntersectWithLine(x, y, x + 2.0, y + 1.0, crossings);
        benchmark::DoNotOptimize(crossings.data());
        benchmark::ClobberMemory();
        return !crossings.empty();
    });
}
BENCHMARK(BM_IntersectPathWithLine1000);

}  // namespace
