// The plane figure commands whose previews re-run on every input, view and selection change, on
// the figure stage (the stand-in host and the plug-in object), and the cut computation alone.
//
// BM_RectCut100x100: the cut lists, runs and pieces of 100 open paths of 100 cubics each
// against one rectangle, on paths already read (no host); counter pieces per iteration.
// BM_IntersectTwoWaves / BM_IntersectThousandPaths: the search for meetings (every pair of paths,
// each path also with itself) and the distinct dots, on paths already read: two waves of 100
// cubics crossing each other about 40 times; 1,000 random walks of 10 cubics over 2,000 x 2,000
// pt. Counter dots per search. On the thousand walks also the meetings of the tests' reference
// (subdivision, then Newton's method; those at an angle of 1 degree or more) and how many of
// them have a dot within 1e-4 pt (found).
// BM_IntersectThousandPathsLib2geom: the same walks through lib2geom's path crossings
// (crossings_among for the pairs of paths, self_crossings for each path; built when Debian's
// lib2geom-dev is installed, for the bench alone): its crossings and the reference meetings
// within 1e-4 pt of one of them.
// BM_DotsOfThousandPaths / BM_DotsOfTouchingCircles: the dots of the command DotAtIntersect, the
// search's records alone (argument 0) and with the touches brought together (1), on the thousand
// walks and on a row of touching four-arc circles between two lines along them.
// BM_CornerDotPreview / BM_DotAtMinMaxPreview: one preview run of Sorvane::RunCornerDot /
// Sorvane::RunDotAtMinMax over 1,000 selected paths of 10 cubics, reading every path from the
// stand-in host; counter dots per run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "BenchInputs.h"
#include "PathFixtures.h"
#include "ReferenceMeetings.h"
#include "figuresdemo/FigureStage.h"
#include "geometry/PathIntersections.h"
#include "geometry/PathMeetings.h"
#include "geometry/RectCut.h"

#if SORVANE_HAVE_LIB2GEOM
#include <2geom/path-intersection.h>
#include <2geom/pathvector.h>
#endif

namespace {

using benchinputs::Wave;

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
std::vector<PathGeometry> ThousandWalks() { return fixtures::RandomWalks(13, 1000, 2000); }

// The reference meetings of the walks at an angle of 1 degree or more, worked out once (each
// pair of paths whose control boxes meet, each path with itself).
const std::vector<ArtworkPoint>& ThousandWalksReference()
{
    static const std::vector<ArtworkPoint> points = [] {
        const std::vector<PathGeometry> paths = ThousandWalks();
        std::vector<AxisRect> boxes;
        for (const PathGeometry& g : paths) {
            AxisRect box{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
            for (int i = 0; i < g.segmentCount; ++i) {
                for (const double x : {g.x0[i], g.x1[i], g.x2[i], g.x3[i]})
                    box.xmin = std::min(box.xmin, x), box.xmax = std::max(box.xmax, x);
                for (const double y : {g.y0[i], g.y1[i], g.y2[i], g.y3[i]})
                    box.ymin = std::min(box.ymin, y), box.ymax = std::max(box.ymax, y);
            }
            boxes.push_back(box);
        }
        std::vector<ArtworkPoint> found;
        for (std::size_t k = 0; k < paths.size(); ++k) {
            for (std::size_t l = k; l < paths.size(); ++l) {
                const AxisRect& a = boxes[k];
                const AxisRect& b = boxes[l];
                if (a.xmin > b.xmax || b.xmin > a.xmax || a.ymin > b.ymax || b.ymin > a.ymax)
                    continue;
                for (const reference::ReferenceMeeting& m :
                     reference::ReferenceMeetings(paths[k], paths[l], k == l))
                    if (m.angle >= 1) found.push_back({m.x, m.y});
            }
        }
        return found;
    }();
    return points;
}

// How many reference meetings lie within 1e-4 pt of one of the points.
std::size_t ReferenceMeetingsNear(const std::vector<ArtworkPoint>& points)
{
    std::vector<ArtworkPoint> sorted = points;
    std::sort(sorted.begin(), sorted.end(),
              [](const ArtworkPoint& l, const ArtworkPoint& r) { return l.x < r.x; });
    std::size_t count = 0;
    for (const ArtworkPoint& m : ThousandWalksReference()) {
        auto it = std::lower_bound(sorted.begin(), sorted.end(), m.x - 1e-4,
                                   [](const ArtworkPoint& p, double x) { return p.x < x; });
        for (; it != sorted.end() && it->x <= m.x + 1e-4; ++it) {
            if (std::hypot(it->x - m.x, it->y - m.y) <= 1e-4) {
                ++count;
                break;
            }
        }
    }
    return count;
}

void BM_IntersectThousandPaths(benchmark::State& state)
{
    const std::vector<PathGeometry> paths = ThousandWalks();
    RunIntersectionSearch(state, paths);
    std::vector<const PathGeometry*> pointers;
    for (const PathGeometry& g : paths) pointers.push_back(&g);
    const std::size_t found =
        ReferenceMeetingsNear(DistinctIntersectionPoints(FindPathIntersections(pointers)));
    state.counters["meetings"] = static_cast<double>(ThousandWalksReference().size());
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_IntersectThousandPaths)->Unit(benchmark::kMillisecond);

// The dots the command DotAtIntersect puts: the search, its records brought together with the
// touches it leaves out (FindPathMeetings). Argument 0: the search and the records' distinct
// points alone (the dots before touches were sought), 1: FindPathMeetings. On the thousand walks,
// and on 100 four-arc circles in a row, each touching the next, with a line along either side of
// the row (99 + 2 x 100 touches; counter dots per search). On the walks also the reference
// meetings with a dot within 1e-4 pt (found), as BM_IntersectThousandPaths counts them: the
// walks are no arcs of circles, so every crossing keeps its dot and walks that only pass each
// other get none (dots equal to found).
void RunDotSearch(benchmark::State& state, const std::vector<PathGeometry>& paths)
{
    std::vector<const PathGeometry*> pointers;
    for (const PathGeometry& g : paths) pointers.push_back(&g);
    const bool touches = state.range(0) == 1;
    std::size_t dots = 0;
    for (auto _ : state) {
        dots = touches ? FindPathMeetings(pointers).dots.size()
                       : DistinctIntersectionPoints(FindPathIntersections(pointers)).size();
        benchmark::DoNotOptimize(dots);
    }
    state.counters["dots"] = static_cast<double>(dots);
}

void BM_DotsOfThousandPaths(benchmark::State& state)
{
    const std::vector<PathGeometry> paths = ThousandWalks();
    RunDotSearch(state, paths);
    std::vector<const PathGeometry*> pointers;
    for (const PathGeometry& g : paths) pointers.push_back(&g);
    const std::vector<ArtworkPoint> dots =
        state.range(0) == 1 ? FindPathMeetings(pointers).dots
                            : DistinctIntersectionPoints(FindPathIntersections(pointers));
    state.counters["meetings"] = static_cast<double>(ThousandWalksReference().size());
    state.counters["found"] = static_cast<double>(ReferenceMeetingsNear(dots));
}
BENCHMARK(BM_DotsOfThousandPaths)
    ->ArgName("touches")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_DotsOfTouchingCircles(benchmark::State& state)
{
    // The row runs at 30 degrees, so that no touch lies on an anchor of a circle.
    std::vector<PathGeometry> paths;
    const double r = 20, k = 0.5522847498307936 * r;
    const double ux = std::cos(0.5236), uy = std::sin(0.5236);
    for (int c = 0; c < 100; ++c) {
        const double x = 2 * r * c * ux, y = 2 * r * c * uy;
        PathGeometry g;
        g.Allocate(4, true);
        const double a[4][6] = {{x + r, y, x + r, y - k, x + r, y + k},
                                {x, y + r, x + k, y + r, x - k, y + r},
                                {x - r, y, x - r, y + k, x - r, y - k},
                                {x, y - r, x - k, y - r, x + k, y - r}};
        for (int i = 0; i < 4; ++i) {
            const double* s = a[i];
            const double* e = a[(i + 1) % 4];
            g.x0[i] = s[0], g.y0[i] = s[1], g.x1[i] = s[4], g.y1[i] = s[5];
            g.x2[i] = e[2], g.y2[i] = e[3], g.x3[i] = e[0], g.y3[i] = e[1];
            g.ComputeCoefficients(i);
        }
        paths.push_back(std::move(g));
    }
    for (const double side : {r, -r}) {
        const double line[] = {-2 * r * ux - side * uy, -2 * r * uy + side * ux,
                               200 * r * ux - side * uy, 200 * r * uy + side * ux};
        paths.push_back(PathGeometry(line, line, line, 1));
    }
    RunDotSearch(state, paths);
}
BENCHMARK(BM_DotsOfTouchingCircles)
    ->ArgName("touches")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

#if SORVANE_HAVE_LIB2GEOM
// The points, each dropped when it lies within 1e-6 pt of an earlier one.
std::vector<ArtworkPoint> DistinctPoints(const std::vector<ArtworkPoint>& points)
{
    IntersectionMap records;
    for (const ArtworkPoint& p : points) records[{0, 0}].push_back({p.x, p.y, 0, 0});
    return DistinctIntersectionPoints(records);
}

void BM_IntersectThousandPathsLib2geom(benchmark::State& state)
{
    Geom::PathVector walks;
    for (const PathGeometry& g : ThousandWalks()) {
        Geom::Path path(Geom::Point(g.x0[0], g.y0[0]));
        for (int i = 0; i < g.segmentCount; ++i)
            path.appendNew<Geom::CubicBezier>(Geom::Point(g.x1[i], g.y1[i]),
                                              Geom::Point(g.x2[i], g.y2[i]),
                                              Geom::Point(g.x3[i], g.y3[i]));
        walks.push_back(path);
    }
    std::vector<ArtworkPoint> points;
    for (auto _ : state) {
        points.clear();
        const Geom::CrossingSet among = Geom::crossings_among(walks);
        for (std::size_t k = 0; k < among.size(); ++k) {
            for (const Geom::Crossing& c : among[k]) {
                // crossings_among also pairs each path with itself, reporting its own points.
                if (c.a == c.b) continue;
                const Geom::Point p = walks[c.a].pointAt(c.ta);
                points.push_back({p.x(), p.y()});
            }
        }
        for (const Geom::Path& path : walks) {
            for (const Geom::Crossing& c : Geom::self_crossings(path)) {
                // self_crossings also reports points of a curve with themselves (ta = tb).
                if (c.ta == c.tb) continue;
                const Geom::Point p = path.pointAt(c.ta);
                points.push_back({p.x(), p.y()});
            }
        }
        benchmark::DoNotOptimize(points.data());
    }
    // crossings_among lists each crossing with each of its two paths: the distinct points are
    // counted.
    state.counters["crossings"] = static_cast<double>(DistinctPoints(points).size());
    state.counters["meetings"] = static_cast<double>(ThousandWalksReference().size());
    state.counters["found"] = static_cast<double>(ReferenceMeetingsNear(points));
}
BENCHMARK(BM_IntersectThousandPathsLib2geom)->Unit(benchmark::kMillisecond);
#endif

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
