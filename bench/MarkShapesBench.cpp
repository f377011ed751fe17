// Speed of the mark shapes on the sizes the mark commands meet: the braces and dimension lines
// of 1,000 segments, and the angle marks of every pair of 200 segments (19,900 pairs), as the
// command previews rebuild them on every field and view change.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "annotator/MarkShapes.h"

namespace {

struct Segment {
    double x0, y0, x1, y1;
};

// A star of segments through a common region, so that most pairs cross within both segments.
std::vector<Segment> StarSegments(int count)
{
    std::vector<Segment> segments;
    for (int k = 0; k < count; ++k) {
        const double angle = 0.0157 * k;
        const double cx = 3.0 * std::cos(1.3 * k);
        const double cy = 3.0 * std::sin(1.7 * k);
        segments.push_back({cx - 100 * std::cos(angle), cy - 100 * std::sin(angle),
                            cx + 100 * std::cos(angle), cy + 100 * std::sin(angle)});
    }
    return segments;
}

// Builds one shape of `points` points on each of 1,000 segments per iteration.
template <typename Build>
void ShapesOf1000(benchmark::State& state, int points, Build build)
{
    const std::vector<Segment> segments = StarSegments(1000);
    std::vector<double> anchors(2 * points);
    std::vector<double> in(2 * points);
    std::vector<double> out(2 * points);
    for (auto _ : state) {
        for (const Segment& s : segments) {
            benchmark::DoNotOptimize(build(s, anchors.data(), in.data(), out.data()));
        }
        benchmark::ClobberMemory();
    }
}

void BM_LengthBraces1000(benchmark::State& state)
{
    ShapesOf1000(state, kLengthBracePointsWithGap,
                 [](const Segment& s, double* anchors, double* in, double* out) {
                     return BuildLengthBrace(s.x0, s.y0, s.x1, s.y1, anchors, in, out, 25, 25);
                 });
}

void BM_DimensionLines1000(benchmark::State& state)
{
    ShapesOf1000(state, kDimensionLinePoints,
                 [](const Segment& s, double* anchors, double* in, double* out) {
                     return BuildDimensionLine(s.x0, s.y0, s.x1, s.y1, anchors, in, out, 25, 25, 1);
                 });
}

// state.range(0): 1 for right-angle corners, 0 for arcs.
void BM_AngleMarksAllPairsOf200(benchmark::State& state)
{
    const std::vector<Segment> segments = StarSegments(200);
    const auto rightAngle = static_cast<uint8_t>(state.range(0));
    double anchors[2 * kAngleMarkRoomPoints];
    double in[2 * kAngleMarkRoomPoints];
    double out[2 * kAngleMarkRoomPoints];
    int64_t marks = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < segments.size(); ++i) {
            for (std::size_t j = i + 1; j < segments.size(); ++j) {
                const Segment& a = segments[i];
                const Segment& b = segments[j];
                int32_t count = 0;
                BuildAngleMarks(a.x0, a.y0, a.x1, a.y1, b.x0, b.y0, b.x1, b.y1, anchors, in, out,
                                20, rightAngle, 0, 1, 0, count);
                marks += count;
            }
        }
        benchmark::ClobberMemory();
    }
    state.counters["marks/iteration"] =
        static_cast<double>(marks) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_LengthBraces1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DimensionLines1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AngleMarksAllPairsOf200)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
