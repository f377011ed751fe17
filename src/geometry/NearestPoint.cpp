#include "geometry/NearestPoint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/CubicSegment.h"

namespace {

CubicSegment SegmentOf(const PathGeometry& path, int i)
{
    return CubicSegment(path.x0[i], path.y0[i], path.x1[i], path.y1[i], path.x2[i], path.y2[i],
                        path.x3[i], path.y3[i]);
}

double SquaredDistance(double ax, double ay, double bx, double by)
{
    return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}

// Whether no point the segment search can return is nearer to (px, py) than the half-diagonal
// sqrt(2) radius of the search square, so that skipping the segment cannot change the result.
// FindNearestParam returns a t in [-1e-7, 1 + 1e-7]; the point evaluated there lies within the
// control box widened by 3e-7 of its width (the extrapolation) plus the rounding of the
// evaluation, well under 1e-6 of the largest magnitude involved, and the margin is ten times
// that. A box farther than sqrt(2) radius + margin along one axis thus gives |dx| (or |dy|)
// >= sqrt(2) radius at every such point, a squared distance not below 2 radius^2 (rounding is
// monotonic), which the search's strict test rejects. The bound does not rely on the root
// finder: for nearly degenerate cubics it can report a crossing of a side the curve never
// reaches, and the refinement then still ends on a point within the half-diagonal, so a box
// test against the square itself would lose it. A non-finite radius or cursor is never skipped;
// a segment with a NaN coordinate finds nothing either way.
bool CannotComeNear(const CubicSegment& s, double px, double py, double radius)
{
    const double minX = std::min(std::min(s.x0, s.x1), std::min(s.x2, s.x3));
    const double maxX = std::max(std::max(s.x0, s.x1), std::max(s.x2, s.x3));
    const double minY = std::min(std::min(s.y0, s.y1), std::min(s.y2, s.y3));
    const double maxY = std::max(std::max(s.y0, s.y1), std::max(s.y2, s.y3));
    const double magnitude =
        std::max({std::fabs(minX), std::fabs(maxX), std::fabs(minY), std::fabs(maxY), std::fabs(px),
                  std::fabs(py), std::fabs(radius)});
    const double margin = 1e-5 * magnitude + 1e-5;
    const double reach = std::numbers::sqrt2 * std::fabs(radius) + margin;
    return maxX < px - reach || minX > px + reach || maxY < py - reach || minY > py + reach;
}

// The parameter of the segment's point nearest to (px, py) for the path search. A segment that
// crosses a side of the search square is searched from its crossings (FindNearestParam). One that
// crosses none lies wholly inside the square (a short piece of a curve through the point itself),
// wholly outside it, or meets it only at a corner or by touching a side (a line at 45 degrees
// through the point passes exactly through two corners): the nearest point of the whole segment
// counts when it lies in the square.
bool NearestParamInSquare(const CubicSegment& s, double px, double py, double radius, double& t)
{
    if (s.FindNearestParam(px, py, radius, t)) return true;
    const double reach = std::fabs(radius);
    const double nearest = s.NearestParam(px, py);
    if (!(std::fabs(s.PointX(nearest) - px) <= reach &&
          std::fabs(s.PointY(nearest) - py) <= reach)) {
        t = -1;
        return false;
    }
    t = nearest;
    return true;
}

}  // namespace

bool FindNearestPointOnPath(const PathGeometry& path, double px, double py, double radius,
                            double* u, bool* atEnd)
{
    double best = -1;
    double bestD2 = 2 * radius * radius;
    for (int i = 0; i < path.segmentCount; ++i) {
        const CubicSegment segment = SegmentOf(path, i);
        if (CannotComeNear(segment, px, py, radius)) continue;
        double t = -1;
        if (!NearestParamInSquare(segment, px, py, radius, t) || t == -1) continue;
        const double d2 = SquaredDistance(segment.PointX(t), segment.PointY(t), px, py);
        if (d2 < bestD2) {
            bestD2 = d2;
            best = i + t;
        }
    }
    if (!path.closed && path.segmentCount > 0) {
        const double firstD2 = SquaredDistance(path.x0[0], path.y0[0], px, py);
        if (firstD2 < bestD2) {
            bestD2 = firstD2;
            best = 0;
        }
        const int last = path.segmentCount - 1;
        const double lastD2 = SquaredDistance(path.x3[last], path.y3[last], px, py);
        if (lastD2 < bestD2) {
            bestD2 = lastD2;
            best = path.segmentCount;
        }
    }
    if (atEnd != nullptr) *atEnd = best != -1 && best >= path.segmentCount;
    if (u != nullptr) *u = best;
    return best != -1;
}

bool FindParamOfPointOnPath(const PathGeometry& path, double px, double py, double& u)
{
    for (int i = 0; i < path.segmentCount; ++i) {
        double t = -1;
        if (SegmentOf(path, i).FindParamOfPoint(px, py, t)) {
            u = i + t;
            return true;
        }
    }
    u = -1;
    return false;
}
