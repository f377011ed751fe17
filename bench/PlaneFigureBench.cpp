// The plane figure commands whose previews re-run on every input, view and selection change, on
// the figure stage (the stand-in host and the plug-in object), and the cut computation alone.
//
// BM_RectCut100x100: the cut lists, runs and pieces of 100 open paths of 100 cubics each
// against one rectangle, on paths already read (no host); counter pieces per iteration.
// BM_CornerDotPreview / BM_DotAtMinMaxPreview: one preview run of Sorvane::RunCornerDot /
// Sorvane::RunDotAtMinMax over 1,000 selected paths of 10 cubics, reading every path from the
// stand-in host; counter dots per run.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "figuresdemo/FigureStage.h"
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

void BM_RectCut100x100(benchmark::State& state)
{
    std::mt19937_64 random(7);
    std::vector<PathGeometry> paths;
    for (int p = 0; p < 100; ++p) {
        const std::vector<PathSegment> wave = Wave(0, 20.0 * p, 100, random);
        std::vector<double> a, in, out;
        for (const PathSegment& s : wave) {
            a.insert(a.end(), {s.p.x, s.p.y});
            in.insert(in.end(), {s.in.x, s.in.y});
            out.insert(out.end(), {s.out.x, s.out.y});
        }
        paths.emplace_back(a.data(), in.data(), out.data(), 100);
    }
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
