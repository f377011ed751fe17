#include "graphs/MidpointCubic.h"

#include <cmath>

#include "geometry/Tolerance.h"

namespace {

// The flat case in coordinates (u along the slope's run, v along its rise): both handles on
// lines of slope m through their anchors, the middle at u = qu and the middle tangent along
// (du, dv).
CubicHandles FlatHandles(double m, double p0u, double p0v, double p3u, double p3v, double qu,
                         double du, double dv)
{
    const double n = dv - m * du;
    const double o = qu - (p0u + p3u) / 8;
    const double r = (m * du + dv) * (p3u - p0u) + 2 * du * (p0v - p3v);
    const double a1 = 4.0 / 3.0 * o + r / (2 * n);
    const double a2 = 4.0 / 3.0 * o - r / (2 * n);
    return {{a1, p0v + m * (a1 - p0u)}, {a2, p3v + m * (a2 - p3u)}};
}

}  // namespace

CubicHandles FitMidpointCubic(const PlaneVector& p0, const PlaneVector& d0, const PlaneVector& p3,
                              const PlaneVector& d1, const PlaneVector& q, const PlaneVector& dm)
{
    const CubicHandles straight{p0, p3};
    CubicHandles h = straight;
    const double cross = Cross(d0, d1);
    if (!IsApproxEqual(cross, 0.0)) {
        // alpha d0 + beta d1 = (8 q - 4 p0 - 4 p3) / 3
        const PlaneVector r{(8 * q.x - 4 * p0.x - 4 * p3.x) / 3,
                            (8 * q.y - 4 * p0.y - 4 * p3.y) / 3};
        const double alpha = Cross(r, d1) / cross;
        const double beta = Cross(d0, r) / cross;
        h = {{p0.x + alpha * d0.x, p0.y + alpha * d0.y}, {p3.x + beta * d1.x, p3.y + beta * d1.y}};
    } else if (IsApproxEqual(dm.x * d0.y - dm.y * d0.x, 0.0)) {
        return straight;
    } else if (std::fabs(d0.y) <= std::fabs(d0.x) + kTolerance) {
        h = FlatHandles(d0.y / d0.x, p0.x, p0.y, p3.x, p3.y, q.x, dm.x, dm.y);
    } else {
        const CubicHandles swapped =
            FlatHandles(d0.x / d0.y, p0.y, p0.x, p3.y, p3.x, q.y, dm.y, dm.x);
        h = {{swapped.p1.y, swapped.p1.x}, {swapped.p2.y, swapped.p2.x}};
    }
    return IsFinite(h.p1) && IsFinite(h.p2) ? h : straight;
}
