// The plane figure commands whose previews re-run on every input, view and selection change, on
// the figure stage (the stand-in host and the plug-in object), and the cut computation alone.
//
// BM_RectCut100x100: the cut lists, runs and pieces of 100 open paths of 100 cubics each
// against one rectangle, on paths already read (no host); counter pieces per iteration.
// BM_IntersectTwoWaves / BM_IntersectThousandPaths: the search for meetings (every pair of paths,
// each path also with itself) and the distinct dots, on paths already read: two waves of 100
// cubics crossing each other about 40 times; 1,000 random walks of 10 cubics over 2,000 x 2,000
// pt. Counter dots per search.
// BM_CornerDotPreview / BM_DotAtMinMaxPreview: one preview run of Sorvane::RunCornerDot /
// Sorvane::RunDotAtMinMax over 1,000 selected paths of 10 cubics, reading every path from the
// stand-in host; counter dots per run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "figuresdemo/FigureStage.h"
#include "geometry/CurveIntersection.h"
#include "geometry/RectCut.h"

namespace {

// A wave of `segments` cubics along x from (x, y), crests of height 60, every fourth anchor a
// corner.
std::vector<PathSegment> Wave(double x, double y, int segments, std::mt19937_64& random)
{
    std::uniform_real_distribution<double> jitter(-15, 15);
    std::vector<PathSegment> wave;
    for (int k = 0; k <= segments; ++k) {
        const double ax = x + 20.0 * k, ay = y + (k % 2 == 0 ? 30 : -30) + jitter(random);
        const double h = k % 4 == 0 ? 0 : 7;
        wave.push_back({{ax, ay}, {ax - h, ay}, {ax + h, ay}, k % 4 == 0});
    }
    return wave;
}

// The open path of the segments, read as the commands read a path art.
PathGeometry Geometry(const std::vector<PathSegment>& segments)
{
    std::vector<double> a, in, out;
    for (const PathSegment& s : segments) {
        a.insert(a.end(), {s.p.x, s.p.y});
        in.insert(in.end(), {s.in.x, s.in.y});
        out.insert(out.end(), {s.out.x, s.out.y});
    }
    return PathGeometry(a.data(), in.data(), out.data(), static_cast<int>(segments.size()) - 1);
}

void BM_RectCut100x100(benchmark::State& state)
{
    std::mt19937_64 random(7);
    std::vector<PathGeometry> paths;
    for (int p = 0; p < 100; ++p) paths.push_back(Geometry(Wave(0, 20.0 * p, 100, random)));
    const AxisRect rect{300, 300, 1700, 1700};
    int64_t pieces = 0;
    for (auto _ : state) {
        for (const PathGeometry& path : paths) {
            for (const CutRun& run : RectRuns(path, RectCutList(path, rect), rect)) {
                const PiecePoints piece = RectRunPiece(path, run);
                benchmark::DoNotOptimize(piece.anchors.data());
                ++pieces;
            }
        }
    }
    state.counters["pieces"] =
        benchmark::Counter(static_cast<double>(pieces), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RectCut100x100)->Unit(benchmark::kMicrosecond);

// The search over the paths, timed; counter dots per search.
void RunIntersectionSearch(benchmark::State& state, const std::vector<PathGeometry>& paths)
{
    std::vector<const PathGeometry*> pointers;
    for (const PathGeometry& g : paths) pointers.push_back(&g);
    std::size_t dots = 0;
    for (auto _ : state) {
        const IntersectionMap found = FindPathIntersections(pointers);
        dots = DistinctIntersectionPoints(found).size();
        benchmark::DoNotOptimize(dots);
    }
    state.counters["dots"] = static_cast<double>(dots);
}

void BM_IntersectTwoWaves(benchmark::State& state)
{
    std::mt19937_64 random(5);
    std::vector<PathGeometry> paths;
    paths.push_back(Geometry(Wave(0, 0, 100, random)));
    // A slow wave of amplitude 45 across the fast one, whose crests reach 30 to 45.
    std::vector<PathSegment> slow;
    for (int k = 0; k <= 100; ++k) {
        const double x = 20.0 * k, y = 45 * std::sin(k * 0.12),
                     slope = 45 * 0.12 / 20 * std::cos(k * 0.12);
        slow.push_back({{x, y}, {x - 7, y - 7 * slope}, {x + 7, y + 7 * slope}, false});
    }
    paths.push_back(Geometry(slow));
    RunIntersectionSearch(state, paths);
}
BENCHMARK(BM_IntersectTwoWaves)->Unit(benchmark::kMicrosecond);

// 1,000 random walks of 10 cubics, steps of 10 to 30 pt, over 2,000 x 2,000 pt.
void BM_IntersectThousandPaths(benchmark::State& state)
{
    std::mt19937_64 random(13);
    std::uniform_real_distribution<double> place(0, 2000), turn(-1.2, 1.2), step(10, 30),
        handle(0.2, 0.45);
    std::vector<PathGeometry> paths;
    for (int p = 0; p < 1000; ++p) {
        std::vector<PathSegment> walk;
        double x = place(random), y = place(random), heading = 6.3 * place(random) / 2000;
        for (int k = 0; k <= 10; ++k) {
            const double length = step(random), h = handle(random) * length;
            walk.push_back({{x, y},
                            {x - h * std::cos(heading), y - h * std::sin(heading)},
                            {x + h * std::cos(heading), y + h * std::sin(heading)},
                            false});
            heading += turn(random);
            x += length * std::cos(heading), y += length * std::sin(heading);
        }
        paths.push_back(Geometry(walk));
    }
    RunIntersectionSearch(state, paths);
}
BENCHMARK(BM_IntersectThousandPaths)->Unit(benchmark::kMillisecond);

// 1,000 selected waves of 10 cubics over the page.
void SelectThousandPaths(figuresdemo::FigureStage& stage)
{
    std::mt19937_64 random(11);
    for (int p = 0; p < 1000; ++p)
        stage.host.AddPath(Wave(p % 20 * 220.0, p / 20 * 16.0, 10, random), false,
                           hostsim::BlackStroke(1), true);
}

void BM_CornerDotPreview(benchmark::State& state)
{
    figuresdemo::FigureStage stage;
    SelectThousandPaths(stage);
    for (auto _ : state) {
        stage.list().Clear();
        stage.plugin.RunCornerDot(1, 5, 0);
    }
    state.counters["dots"] = stage.list().PathCount();
}
BENCHMARK(BM_CornerDotPreview)->Unit(benchmark::kMicrosecond);

void BM_DotAtMinMaxPreview(benchmark::State& state)
{
    figuresdemo::FigureStage stage;
    SelectThousandPaths(stage);
    for (auto _ : state) {
        stage.list().Clear();
        stage.plugin.RunDotAtMinMax(2, 5, 0);
    }
    state.counters["dots"] = stage.list().PathCount() - 1;
}
BENCHMARK(BM_DotAtMinMaxPreview)->Unit(benchmark::kMicrosecond);

}  // namespace
