// Speed of the geometry kernel's hot paths: the root finder over a few hundred inputs per
// degree, and the searches the tools run on a path at each cursor move (nearest point,
// parameter of a point, crossings with a line), on a wave of 1,000 cubic segments. The kernel
// alone: the paths are built from arrays, no host suite is involved.

#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <cstddef>
#include <random>
#include <utility>
#include <vector>

#include "BenchInputs.h"
#include "geometry/CubicSegment.h"
#include "geometry/NearestPoint.h"
#include "geometry/PathGeometry.h"
#include "geometry/Polynomial.h"

namespace {

struct Coefficients {
    double c4, c3, c2, c1, c0;
};

using Complex = std::complex<double>;
constexpr int kInputsPerDegree = 256;

// Coefficients of the monic polynomial with the given roots (conjugate pairs included), times
// a leading coefficient, highest power first.
Coefficients FromRoots(double lead, const std::vector<Complex>& roots)
{
    const benchinputs::QuarticCoefficients p = benchinputs::PolynomialFromRoots(lead, roots);
    return {p.c[0], p.c[1], p.c[2], p.c[3], p.c[4]};
}

// A few hundred inputs per degree, seeded, mixing the shapes the kernel meets: well-separated
// real roots, complex pairs, double roots and, for cubics, a root far from two in [0, 1] (the
// crossings of a line with a shallow arc).
std::vector<Coefficients> SolverInputs(int degree)
{
    std::mt19937_64 random(0x5eed0000u + static_cast<unsigned>(degree));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_real_distribution<double> spread(-10.0, 10.0);
    std::uniform_real_distribution<double> lead(0.5, 4.0);
    std::vector<Coefficients> inputs;
    for (int k = 0; k < kInputsPerDegree; ++k) {
        const int shape = k % 4;
        const double a = lead(random) * (k % 2 == 0 ? 1 : -1);
        std::vector<Complex> roots;
        const auto real = [&](double x) { roots.emplace_back(x, 0); };
        const auto pair = [&](double re, double im) {
            roots.emplace_back(re, im);
            roots.emplace_back(re, -im);
        };
        switch (degree) {
            case 1:
                real(spread(random));
                break;
            case 2:
                if (shape < 2) {
                    real(spread(random));
                    real(spread(random));
                } else {
                    pair(spread(random), 0.1 + unit(random) * 5);
                }
                break;
            case 3:
                if (shape == 0) {
                    for (int r = 0; r < 3; ++r) real(spread(random));
                } else if (shape == 1) {
                    real(spread(random));
                    pair(spread(random), 0.1 + unit(random) * 5);
                } else {
                    // Two roots in [0, 1], a third 10^3 to 10^8 away, either sign.
                    real(unit(random));
                    real(unit(random));
                    real(std::pow(10.0, 3 + 5 * unit(random)) * (shape == 2 ? 1 : -1));
                }
                break;
            default:
                if (shape == 0) {
                    for (int r = 0; r < 4; ++r) real(spread(random));
                } else if (shape == 1) {
                    const double twice = spread(random);
                    real(twice);
                    real(twice);
                    real(spread(random));
                    real(spread(random));
                } else if (shape == 2) {
                    real(spread(random));
                    real(spread(random));
                    pair(spread(random), 0.1 + unit(random) * 5);
                } else {
                    pair(spread(random), 0.1 + unit(random) * 5);
                    pair(spread(random), 0.1 + unit(random) * 5);
                }
                break;
        }
        inputs.push_back(FromRoots(a, roots));
    }
    return inputs;
}

// One solve per iteration, cycling through the degree's inputs.
void BM_Solve(benchmark::State& state)
{
    const std::vector<Coefficients> inputs = SolverInputs(static_cast<int>(state.range(0)));
    RootList roots;
    roots.reserve(4);
    std::size_t next = 0;
    for (auto _ : state) {
        const Coefficients& c = inputs[next];
        next = next + 1 == inputs.size() ? 0 : next + 1;
        roots.clear();
        SolvePolynomial(c.c4, c.c3, c.c2, c.c1, c.c0, roots);
        benchmark::DoNotOptimize(roots.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Solve)->ArgName("degree")->DenseRange(1, 4);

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

// The search on one segment, where the path search spends its time once the box test lets a
// segment through: a hairpin (branches 2 apart), a loop, a cusp and one arc of the wave, each
// with 16 cursors 0.01 to 3 points from a point of it, radius 4. Argument 0: the whole search
// (CubicSegment::FindNearestParam); 1: its quick local part alone (FindNearestParamFromSquare),
// for the cost of the global part side by side.
void BM_NearestParamOnSegment(benchmark::State& state)
{
    const bool quickOnly = state.range(0) == 1;
    const WaveArrays w = MakeWave(1);
    const CubicSegment shapes[] = {
        {0, 0, 300, 0, 300, 2, 0, 2},
        {0, 0, 150, 100, -50, 100, 100, 0},
        {0, 0, 100, 100, 0, 100, 100, 0},
        {w.anchors[0], w.anchors[1], w.outHandles[0], w.outHandles[1], w.inHandles[2],
         w.inHandles[3], w.anchors[2], w.anchors[3]},
    };
    struct Cursor {
        const CubicSegment* segment;
        double x, y;
    };
    std::vector<Cursor> cursors;
    for (const CubicSegment& s : shapes) {
        for (int k = 0; k < 16; ++k) {
            const double t = (k + 0.5) / 16;
            const double away = 0.01 * std::pow(300.0, (k % 5) / 4.0);
            const double angle = 2.4 * k;
            cursors.push_back(
                {&s, s.PointX(t) + away * std::cos(angle), s.PointY(t) + away * std::sin(angle)});
        }
    }
    std::size_t next = 0;
    int64_t found = 0;
    for (auto _ : state) {
        const Cursor& c = cursors[next];
        next = (next + 1) % cursors.size();
        double t = -1;
        const bool hit = quickOnly ? c.segment->FindNearestParamFromSquare(c.x, c.y, 4.0, t)
                                   : c.segment->FindNearestParam(c.x, c.y, 4.0, t);
        found += hit ? 1 : 0;
        benchmark::DoNotOptimize(t);
    }
    state.counters["found"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NearestParamOnSegment)->ArgName("quickOnly")->Arg(0)->Arg(1);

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
