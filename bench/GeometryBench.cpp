// Speed of the geometry kernel's hot paths: the closed-form root finder by degree and the
// nearest-point search that every tool runs on each cursor move.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "geometry/NearestPoint.h"
#include "geometry/PathGeometry.h"
#include "geometry/Polynomial.h"
#include "shell/HostSuites.h"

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

// The anchors of an open wave of 1,000 cubic segments, 10 points wide each, with smooth handles.
std::vector<PathSegment> WaveAnchors(int segments)
{
    std::vector<PathSegment> anchors;
    for (int k = 0; k <= segments; ++k) {
        const double x = 10.0 * k;
        const double y = 40.0 * std::sin(k * 0.37);
        const double slope = 40.0 * 0.37 * std::cos(k * 0.37) / 10.0;
        anchors.push_back({{x, y},
                           {x - 10.0 / 3, y - slope * 10.0 / 3},
                           {x + 10.0 / 3, y + slope * 10.0 / 3},
                           false});
    }
    return anchors;
}

PathGeometry Wave(const std::vector<PathSegment>& anchors)
{
    std::vector<double> points, in, out;
    for (const PathSegment& a : anchors) {
        points.insert(points.end(), {a.p.x, a.p.y});
        in.insert(in.end(), {a.in.x, a.in.y});
        out.insert(out.end(), {a.out.x, a.out.y});
    }
    return PathGeometry(points.data(), in.data(), out.data(), static_cast<int>(anchors.size()) - 1);
}

// Cursor positions along the wave, near it and away from it.
std::vector<std::pair<double, double>> Cursors(const PathGeometry& wave)
{
    std::vector<std::pair<double, double>> cursors;
    for (int k = 0; k < 64; ++k) {
        const double u = k * wave.segmentCount / 64.0 + 0.3;
        cursors.emplace_back(wave.PointXAt(u) + (k % 3) - 1.0, wave.PointYAt(u) + (k % 5) - 2.0);
    }
    return cursors;
}

template <typename Search>
void RunNearest(benchmark::State& state, const std::vector<std::pair<double, double>>& cursors,
                Search search)
{
    std::size_t next = 0;
    int found = 0;
    for (auto _ : state) {
        const auto& [x, y] = cursors[next];
        next = (next + 1) % cursors.size();
        double u = -1;
        bool atEnd = false;
        found += search(x, y, &u, &atEnd) ? 1 : 0;
        benchmark::DoNotOptimize(u);
    }
    state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}

void BM_NearestPointOnPath1000(benchmark::State& state)
{
    const PathGeometry wave = Wave(WaveAnchors(1000));
    RunNearest(state, Cursors(wave), [&](double x, double y, double* u, bool* atEnd) {
        return FindNearestPointOnPath(wave, x, y, 4.0, u, atEnd);
    });
}
BENCHMARK(BM_NearestPointOnPath1000);

// The same wave served as a path art by a minimal path suite: the search as the tools call it,
// reading the art into a PathGeometry on every call.
const std::vector<PathSegment>* gServedWave = nullptr;

HostErr ServedCount(ArtHandle, int16_t* count)
{
    *count = static_cast<int16_t>(gServedWave->size());
    return kNoErr;
}

HostErr ServedClosed(ArtHandle, bool* closed)
{
    *closed = false;
    return kNoErr;
}

HostErr ServedSegments(ArtHandle, int16_t first, int16_t count, PathSegment* segments)
{
    for (int k = 0; k < count; ++k)
        segments[k] = (*gServedWave)[static_cast<std::size_t>(first + k)];
    return kNoErr;
}

void BM_NearestPointOnPathArt1000(benchmark::State& state)
{
    const std::vector<PathSegment> anchors = WaveAnchors(1000);
    PathSuite suite{};
    suite.GetPathSegmentCount = ServedCount;
    suite.GetPathClosed = ServedClosed;
    suite.GetPathSegments = ServedSegments;
    const PathSuite* const saved = sPath;
    gServedWave = &anchors;
    sPath = &suite;
    int artObject = 0;
    const ArtHandle art = reinterpret_cast<ArtHandle>(&artObject);
    RunNearest(state, Cursors(Wave(anchors)), [&](double x, double y, double* u, bool* atEnd) {
        return FindNearestPointOnPathArt(art, x, y, 4.0, u, atEnd);
    });
    sPath = saved;
    gServedWave = nullptr;
}
BENCHMARK(BM_NearestPointOnPathArt1000);

}  // namespace
