#include "geometry/SegmentGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/Tolerance.h"

namespace {

// Whether v lies in [min(a, b) - 1, max(a, b) + 1] within the tolerance.
bool WithinWidenedExtent(double v, double a, double b)
{
    return IsGreaterOrApproxEqual(v, std::min(a, b) - 1) &&
           IsLessOrApproxEqual(v, std::max(a, b) + 1);
}

// Whether the point lies within the segment's widened extent on the segment's dominant axis.
bool WithinSegment(double x, double y, double ax, double ay, double bx, double by)
{
    if (IsGreaterOrApproxEqual(std::fabs(bx - ax), std::fabs(by - ay)))
        return WithinWidenedExtent(x, ax, bx);
    return WithinWidenedExtent(y, ay, by);
}

// The sum of the two middle values of four, by a fixed sorting network (defined for any
// input, NaN included).
double SumOfMiddleTwo(double a, double b, double c, double d)
{
    const auto order = [](double& p, double& q) {
        if (q < p) std::swap(p, q);
    };
    order(a, b);
    order(c, d);
    order(a, c);
    order(b, d);
    order(b, c);
    return b + c;
}

// The box test shared by Touch (slack > 0 widens A) and Overlap (slack < 0 narrows A).
bool BoxesMeet(const double a[4], const double b[4], double slack)
{
    const double mx = SumOfMiddleTwo(a[0], a[2], b[0], b[2]);
    const double my = SumOfMiddleTwo(a[1], a[3], b[1], b[3]);
    return mx > 2 * (std::min(a[0], a[2]) - slack) && 2 * (std::max(a[0], a[2]) + slack) > mx &&
           2 * (std::max(a[1], a[3]) + slack) > my && my > 2 * (std::min(a[1], a[3]) - slack);
}

int DirectionSign(double dx, double dy)
{
    return ((dx < 0 && dy < 0) || (dx > 0 && dy > 0)) ? 1 : -1;
}

}  // namespace

bool IntersectSegments(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4, double& tA, double& tB, double& x, double& y)
{
    const double dxA = x2 - x1;
    const double dyA = y2 - y1;
    const double dxB = x4 - x3;
    const double dyB = y4 - y3;
    if (IsApproxEqual(dxA, 0.0) && IsApproxEqual(dxB, 0.0)) return false;
    if (IsApproxEqual(dyA / dxA, dyB / dxB)) return false;

    const double det = -dxA * dyB + dxB * dyA;
    tA = (-dyB * (x3 - x1) + dxB * (y3 - y1)) / det;
    tB = (-dyA * (x3 - x1) + dxA * (y3 - y1)) / det;
    x = x1 + dxA * tA;
    y = y1 + dyA * tA;
    // Each segment is tested on its own dominant axis: a coordinate chosen from one segment
    // alone says nothing about the other (a vertical B would then be tested on its width).
    return WithinSegment(x, y, x1, y1, x2, y2) && WithinSegment(x, y, x3, y3, x4, y4);
}

bool SegmentBoxesTouch(const double chordA[4], const double chordB[4])
{
    return BoxesMeet(chordA, chordB, 1e-6);
}

bool SegmentBoxesOverlap(const double chordA[4], const double chordB[4])
{
    return BoxesMeet(chordA, chordB, -1e-6);
}

bool FootOfPerpendicular(double x1, double y1, double x2, double y2, double px, double py,
                         double& fx, double& fy)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double m = dy * x1 - dx * y1;
    const double f = dx * px + dy * py;
    const double g = dx * dx + dy * dy;
    fx = (dy * m + dx * f) / g;
    fy = (-dx * m + dy * f) / g;
    return true;
}

double SquaredDistanceToSegment(double x1, double y1, double x2, double y2, double px, double py)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double h = ((px - x1) * dx + (py - y1) * dy) / (dx * dx + dy * dy);
    double qx = x1 + h * dx;
    double qy = y1 + h * dy;
    if (h < 0) {
        qx = x1;
        qy = y1;
    } else if (h > 1) {
        qx = x2;
        qy = y2;
    }
    return (px - qx) * (px - qx) + (py - qy) * (py - qy);
}

double DistanceToSegment(double x1, double y1, double x2, double y2, double px, double py)
{
    return std::sqrt(SquaredDistanceToSegment(x1, y1, x2, y2, px, py));
}

void ClassifyTurn(double x0, double y0, double x1, double y1, double x2, double y2, int& turn)
{
    const int s1 = DirectionSign(x1 - x0, y1 - y0);
    const int s2 = DirectionSign(x2 - x1, y2 - y1);
    if (s1 == -1 && s2 == 1) {
        turn = 1;
    } else if (s1 == 1 && s2 == -1) {
        turn = 2;
    } else {
        turn = 0;
    }
}

void CornerTurnOfSegments(const CubicSegment& a, const CubicSegment& b, int& turn)
{
    const double jx = a.x3;
    const double jy = a.y3;
    const bool inOnJoint = IsApproxEqual(a.x2, jx) && IsApproxEqual(a.y2, jy);
    const double prevX = inOnJoint ? a.x1 : a.x2;
    const double prevY = inOnJoint ? a.y1 : a.y2;
    const bool outOnJoint = IsApproxEqual(b.x1, jx) && IsApproxEqual(b.y1, jy);
    const double nextX = outOnJoint ? b.x2 : b.x1;
    const double nextY = outOnJoint ? b.y2 : b.y1;
    ClassifyTurn(prevX, prevY, jx, jy, nextX, nextY, turn);
}
