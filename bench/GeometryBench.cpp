// Speed of the geometry kernel's hot paths: the root finder over a few hundred inputs per
// degree and the nearest-point search that every tool runs on each cursor move.

#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <cstddef>
#include <random>
#include <vector>

#include "geometry/NearestPoint.h"
#include "geometry/PathGeometry.h"
#include "geometry/Polynomial.h"
#include "shell/HostSuites.h"

namespace {

struct Coefficients {
    double c4, c3, c2, c1, c0;
};

using Complex = std::complex<double>;
constexpr int kInputsPerDegree = 256;

// Coefficients of the monic polynomial with the given roots (conjugate pairs included), times
// a leading coefficient: the real parts of the product, highest power first.
Coefficients FromRoots(double lead, const std::vector<Complex>& roots)
{
    std::vector<Complex> poly{Complex(lead, 0)};
    for (const Complex& r : roots) {
        std::vector<Complex> next(poly.size() + 1, Complex(0, 0));
        for (std::size_t k = 0; k < poly.size(); ++k) {
            next[k] += poly[k];
            next[k + 1] -= poly[k] * r;
        }
        poly = next;
    }
    double c[5] = {0, 0, 0, 0, 0};
    const std::size_t offset = 5 - poly.size();
    for (std::size_t k = 0; k < poly.size(); ++k) c[offset + k] = poly[k].real();
    return {c[0], c[1], c[2], c[3], c[4]};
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
