/*
 * Finds where a path crosses the border of an axis-parallel rectangle and turns the stretches
 * inside it into open pieces. RectCutList solves each segment's power-form coordinate polynomials
 * against the four border lines and returns sorted, merged global parameters. RectRuns tests the
 * midpoint between consecutive cuts and joins the inside intervals into runs, wrapping through the
 * start point of a closed path. RectRunPiece extracts one run and lays it out as interleaved
 * anchor and handle arrays, so the three are called in that order on each other's output.
 */
#include "geometry/RectCut.h"

#include <algorithm>
#include <cmath>

#include "geometry/Polynomial.h"
#include "geometry/Tolerance.h"

namespace {

// Serves twice: as a distance in points between a piece's end anchor and its neighbour, and as a
// gap in global parameter between consecutive cuts.
constexpr double kCutMerge = 1e-6;

// Exact bounds with no tolerance; here it only decides whether the path's two end points count as
// cuts.
bool InsideInclusive(double x, double y, const AxisRect& r)
{
    return r.xmin <= x && x <= r.xmax && r.ymin <= y && y <= r.ymax;
}

bool InRange(double v, double lo, double hi)
{
    return IsGreaterOrApproxEqual(v, lo) && IsLessOrApproxEqual(v, hi);
}

// Removes the end anchor `end` of the piece when it lies within 1e-6 pt of its neighbour `next`,
// whose handle on that side then lies on it. Pieces of two anchors are kept.
void DropSliver(PiecePoints& piece, int end, int next)
{
    // A piece of two anchors would shrink to a lone point, so it is kept even when its anchors
    // nearly coincide.
    if (piece.Count() <= 2) return;
    const auto e = static_cast<std::ptrdiff_t>(2 * end);
    const auto n = static_cast<std::size_t>(2 * next);
    if (std::hypot(piece.anchors[static_cast<std::size_t>(e)] - piece.anchors[n],
                   piece.anchors[static_cast<std::size_t>(e) + 1] - piece.anchors[n + 1]) >
        kCutMerge)
        return;
    // Dropping the first anchor makes the next one first, so its in-handle, which faced the
    // dropped anchor, is put on it; dropping the last anchor does the same with the out-handle.
    std::vector<double>& handle = end == 0 ? piece.inHandles : piece.outHandles;
    handle[n] = piece.anchors[n];
    handle[n + 1] = piece.anchors[n + 1];
    for (std::vector<double>* a : {&piece.anchors, &piece.inHandles, &piece.outHandles})
        a->erase(a->begin() + e, a->begin() + e + 2);
}

}  // namespace

std::optional<AxisRect> AxisRectOfCorners(const ArtworkPoint (&c)[4])
{
    const auto sameX = [&](int a, int b) { return IsApproxEqual(c[a].x, c[b].x); };
    const auto sameY = [&](int a, int b) { return IsApproxEqual(c[a].y, c[b].y); };
    // Corners (0,0), (0,5), (3,5), (3,0): 0-1 and 2-3 share x and 1-2 and 3-0 share y, so xFirst
    // holds and the result is xmin 0, ymin 0, xmax 3, ymax 5.
    const bool xFirst = sameX(0, 1) && sameY(1, 2) && sameX(2, 3) && sameY(3, 0);
    const bool yFirst = sameY(0, 1) && sameX(1, 2) && sameY(2, 3) && sameX(3, 0);
    if (!xFirst && !yFirst) return std::nullopt;
    AxisRect r{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
               std::max(c[0].y, c[2].y)};
    if (IsApproxEqual(r.xmin, r.xmax) || IsApproxEqual(r.ymin, r.ymax)) return std::nullopt;
    return r;
}

std::vector<double> RectCutList(const PathGeometry& path, const AxisRect& rect)
{
    std::vector<double> cuts;
    const int n = path.segmentCount;
    if (n < 1) return cuts;
    // A start point inside makes 0 a run boundary although the border is not crossed there.
    if (InsideInclusive(path.PointX(0, 0), path.PointY(0, 0), rect)) cuts.push_back(0);
    std::vector<double> found;
    RootList roots;
    for (int i = 0; i < n; ++i) {
        found.clear();
        // x = xmin, x = xmax, y = ymax, y = ymin, each with the other coordinate in range.
        const struct {
            bool alongX;
            double level;
        } lines[4] = {{true, rect.xmin}, {true, rect.xmax}, {false, rect.ymax}, {false, rect.ymin}};
        for (const auto& line : lines) {
            // A segment lies within the hull of its control points: one wholly on one side of
            // the line (by more than it moves over 1e-7 of its parameter) has no root there.
            const double c[4] = {
                line.alongX ? path.x0[i] : path.y0[i], line.alongX ? path.x1[i] : path.y1[i],
                line.alongX ? path.x2[i] : path.y2[i], line.alongX ? path.x3[i] : path.y3[i]};
            const double lo = std::min({c[0], c[1], c[2], c[3]});
            const double hi = std::max({c[0], c[1], c[2], c[3]});
            // A cubic's speed along one axis is at most 3 (hi - lo), so over the 1e-7 of parameter
            // accepted beyond [0, 1] it moves less than 3e-7 (hi - lo); 4e-7 covers that, and 1e-9
            // covers hi == lo.
            const double margin = 4e-7 * (hi - lo) + 1e-9;
            if (lo > line.level + margin || hi < line.level - margin) continue;
            roots.clear();
            // The coefficients are the segment's power form, so subtracting the level from the
            // constant term gives the parameters where the coordinate equals it; the leading 0
            // keeps the degree at most three.
            if (line.alongX)
                SolvePolynomial(0, path.xCoef3[i], path.xCoef2[i], path.xCoef1[i],
                                path.xCoef0[i] - line.level, roots);
            else
                SolvePolynomial(0, path.yCoef3[i], path.yCoef2[i], path.yCoef1[i],
                                path.yCoef0[i] - line.level, roots);
            for (const std::complex<double>& root : roots) {
                const double t = root.real();
                // Rounding can leave a real root with a tiny imaginary part or just outside [0,
                // 1], so both tests use the tolerance and t may lie slightly below 0 or above 1.
                if (!IsApproxEqual(root.imag(), 0.0) || !InRange(t, 0.0, 1.0)) continue;
                const bool other = line.alongX ? InRange(path.PointY(i, t), rect.ymin, rect.ymax)
                                               : InRange(path.PointX(i, t), rect.xmin, rect.xmax);
                if (other) found.push_back(i + t);
            }
        }
        // Roots arrive line by line, not in parameter order, so each segment's cuts are sorted
        // before appending; segments are visited in order, which keeps the whole list ordered.
        std::sort(found.begin(), found.end());
        cuts.insert(cuts.end(), found.begin(), found.end());
    }
    if (InsideInclusive(path.PointX(n - 1, 1), path.PointY(n - 1, 1), rect)) cuts.push_back(n);

    // Each cut is compared with the last kept one: 0.3, 0.3000008, 0.3000016 keep 0.3 and
    // 0.3000016, since only the middle one is within 1e-6 of 0.3.
    std::vector<double> kept;
    for (double c : cuts)
        if (kept.empty() || !IsApproxEqualWithin(c, kept.back(), kCutMerge)) kept.push_back(c);
    return kept;
}

std::vector<CutRun> RectRuns(const PathGeometry& path, const std::vector<double>& cuts,
                             const AxisRect& rect)
{
    std::vector<CutRun> runs;
    bool open = false;
    for (std::size_t k = 1; k < cuts.size(); ++k) {
        // Consecutive cuts bound a stretch that does not cross the border, so its midpoint decides
        // the whole interval.
        const double m = (cuts[k - 1] + cuts[k]) / 2;
        const bool inside = IsStrictlyInsideRect(path.PointXAt(m), path.PointYAt(m), rect.xmin,
                                                 rect.ymax, rect.xmax, rect.ymin);
        // Cuts {0, 0.4, 1.2, 2} with inside, outside, inside midpoints give runs (0, 0.4) and
        // (1.2, 2): a run closes at the start of the first outside interval.
        if (inside && !open) {
            runs.push_back({cuts[k - 1], 0.0});
            open = true;
        } else if (!inside && open) {
            runs.back().end = cuts[k - 1];
            open = false;
        }
    }
    if (open) runs.back().end = cuts.back();

    const int n = path.segmentCount;
    // On a closed path with N = 2, the runs of that example become the one run (1.2, 0.4), because
    // the start point is no real end; the exact comparisons hold because 0 and N are pushed as
    // exact values.
    if (path.closed && runs.size() >= 2 && runs.front().start == 0.0 && runs.back().end == n &&
        !cuts.empty() && cuts.front() == 0.0 && cuts.back() == n) {
        runs.front().start = runs.back().start;
        runs.pop_back();
    }
    return runs;
}

PiecePoints RectRunPiece(const PathGeometry& path, const CutRun& run)
{
    PiecePoints piece;
    // A run with end < start is the wrapped run that RectRuns builds.
    const bool around = run.end < run.start;
    PathGeometry part;
    path.ExtractSubPath(run.start, run.end, around, part);
    const int segments = part.segmentCount;
    if (segments < 1) return piece;
    const int count = segments + 1;
    // Anchors and handles are x, y pairs, one pair per anchor, so each array holds 2 (segments +
    // 1) values.
    for (std::vector<double>* a : {&piece.anchors, &piece.inHandles, &piece.outHandles})
        a->resize(2 * static_cast<std::size_t>(count));
    const auto set = [](std::vector<double>& a, int k, double x, double y) {
        a[2 * static_cast<std::size_t>(k)] = x;
        a[2 * static_cast<std::size_t>(k) + 1] = y;
    };
    const int first = static_cast<int>(std::floor(run.start));
    const int anchors = path.anchorCount;
    for (int k = 0; k < segments; ++k) {
        // The piece's segment k lies on the path's segment first + k (around a closed path).
        const bool straight = path.IsStraightSegment((first + k) % anchors);
        set(piece.anchors, k, part.x0[k], part.y0[k]);
        set(piece.anchors, k + 1, part.x3[k], part.y3[k]);
        set(piece.outHandles, k, straight ? part.x0[k] : part.x1[k],
            straight ? part.y0[k] : part.y1[k]);
        set(piece.inHandles, k + 1, straight ? part.x3[k] : part.x2[k],
            straight ? part.y3[k] : part.y2[k]);
    }
    set(piece.inHandles, 0, part.x0[0], part.y0[0]);
    set(piece.outHandles, segments, part.x3[segments - 1], part.y3[segments - 1]);
    // A run that starts or ends within 1e-7 of an anchor leaves a sliver of the segment beyond
    // it: the anchor is that end.
    DropSliver(piece, 0, 1);
    // Count is read after the first call, which may already have removed an anchor, so these
    // indices name the current last anchor and its neighbour.
    DropSliver(piece, piece.Count() - 1, piece.Count() - 2);
    return piece;
}
