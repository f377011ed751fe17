#include "geometry/CubicSegment.h"

#include <cmath>

#include "geometry/Polynomial.h"
#include "geometry/Tolerance.h"

const double BezierCircleKappa = 4.0 * (std::sqrt(2.0) - 1.0) / 3.0;

namespace {

// Power-basis coefficients of one coordinate: a t^3 + b t^2 + c t + d.
struct Cubic {
    double a, b, c, d;
};

Cubic PowerBasis(double p0, double p1, double p2, double p3)
{
    return {-p0 + 3 * p1 - 3 * p2 + p3, 3 * (p0 - 2 * p1 + p2), 3 * (p1 - p0), p0};
}

double DeCasteljau(double p0, double p1, double p2, double p3, double t)
{
    const double s = 1 - t;
    const double b = s * p1 + t * p2;
    return s * (s * (s * p0 + t * p1) + t * b) + t * (s * b + t * (s * p2 + t * p3));
}

double Derivative(double p0, double p1, double p2, double p3, double t)
{
    const double s = 1 - t;
    return 3 * (s * (s * (p1 - p0) + t * (p2 - p1)) + t * (s * (p2 - p1) + t * (p3 - p2)));
}

// G(t) = -((x(t) - px) x'(t) + (y(t) - py) y'(t)), zero where the squared distance from the
// point is stationary, as a quintic in t.
struct DistanceQuintic {
    DistanceQuintic(const Cubic& x, const Cubic& y, double px, double py)
    {
        const double ex = px - x.d;
        const double ey = py - y.d;
        q5 = -3 * (x.a * x.a + y.a * y.a);
        q4 = -5 * (x.a * x.b + y.a * y.b);
        q3 = -2 * (x.b * x.b + 2 * x.a * x.c + y.b * y.b + 2 * y.a * y.c);
        q2 = 3 * (x.a * ex - x.b * x.c + y.a * ey - y.b * y.c);
        q1 = 2 * x.b * ex - x.c * x.c + 2 * y.b * ey - y.c * y.c;
        q0 = x.c * ex + y.c * ey;
    }
    double Value(double u) const { return ((((q5 * u + q4) * u + q3) * u + q2) * u + q1) * u + q0; }
    double Slope(double u) const
    {
        return (((5 * q5 * u + 4 * q4) * u + 3 * q3) * u + 2 * q2) * u + q1;
    }

    double q5, q4, q3, q2, q1, q0;
};

// Neither clearly below 0 nor clearly above 1.
bool InUnitRange(double t) { return !IsClearlyLess(t, 0.0) && !IsClearlyGreater(t, 1.0); }

}  // namespace

double CubicSegment::PointX(double t) const { return DeCasteljau(x0, x1, x2, x3, t); }
double CubicSegment::PointY(double t) const { return DeCasteljau(y0, y1, y2, y3, t); }
double CubicSegment::DerivX(double t) const { return Derivative(x0, x1, x2, x3, t); }
double CubicSegment::DerivY(double t) const { return Derivative(y0, y1, y2, y3, t); }

bool CubicSegment::FindNearestParam(double px, double py, double radius, double& t) const
{
    const Cubic x = PowerBasis(x0, x1, x2, x3);
    const Cubic y = PowerBasis(y0, y1, y2, y3);

    // One candidate per side of the square (right, left, top, bottom): the crossing whose
    // other coordinate lies nearest the point's, and inside the side by more than 1e-7.
    struct Side {
        bool vertical;
        double level;
    };
    const Side sides[4] = {
        {true, px + radius}, {true, px - radius}, {false, py + radius}, {false, py - radius}};
    double sum = 0;
    int candidates = 0;
    RootList roots;
    for (const Side& side : sides) {
        roots.clear();
        if (side.vertical) {
            SolvePolynomial(0.0, x.a, x.b, x.c, x.d - side.level, roots);
        } else {
            SolvePolynomial(0.0, y.a, y.b, y.c, y.d - side.level, roots);
        }
        double best = radius;
        double bestT = 0;
        bool found = false;
        for (const auto& root : roots) {
            const double r = root.real();
            if (!IsApproxEqual(root.imag(), 0.0) || !InUnitRange(r)) continue;
            const double distance =
                side.vertical ? std::fabs(PointY(r) - py) : std::fabs(PointX(r) - px);
            if (IsClearlyLess(distance, best)) {
                best = distance;
                bestT = r;
                found = true;
            }
        }
        if (found) {
            sum += bestT;
            ++candidates;
        }
    }
    if (candidates == 0) {
        t = -1;
        return false;
    }

    // Five plain Newton steps from the mean of the candidates.
    const DistanceQuintic g(x, y, px, py);
    double u = sum / candidates;
    for (int step = 0; step < 5; ++step) u -= g.Value(u) / g.Slope(u);
    if (IsGreaterOrApproxEqual(u, 0.0) && IsLessOrApproxEqual(u, 1.0)) {
        t = u;
        return true;
    }
    t = -1;
    return false;
}

bool CubicSegment::FindParamOfPoint(double px, double py, double& t) const
{
    const Cubic x = PowerBasis(x0, x1, x2, x3);
    const Cubic y = PowerBasis(y0, y1, y2, y3);
    RootList xRoots;
    RootList yRoots;
    SolvePolynomial(0.0, x.a, x.b, x.c, x.d - px, xRoots);
    SolvePolynomial(0.0, y.a, y.b, y.c, y.d - py, yRoots);

    // A coordinate that does not vary along the segment (a horizontal or vertical straight
    // segment) has no roots; it matches any parameter when it equals the point's.
    const bool xConstant =
        IsApproxEqual(x.a, 0.0) && IsApproxEqual(x.b, 0.0) && IsApproxEqual(x.c, 0.0);
    const bool yConstant =
        IsApproxEqual(y.a, 0.0) && IsApproxEqual(y.b, 0.0) && IsApproxEqual(y.c, 0.0);
    const bool xMatchesAll = xConstant && IsApproxEqual(x.d, px);
    const bool yMatchesAll = yConstant && IsApproxEqual(y.d, py);

    if (xMatchesAll && yMatchesAll) {
        t = 0;
        return true;
    }
    const RootList& single = xMatchesAll ? yRoots : xRoots;
    if (xMatchesAll || yMatchesAll) {
        for (const auto& root : single) {
            if (IsApproxEqual(root.imag(), 0.0) && InUnitRange(root.real())) {
                t = root.real();
                return true;
            }
        }
        t = -1;
        return false;
    }

    for (const auto& xr : xRoots) {
        if (!InUnitRange(xr.real())) continue;
        for (const auto& yr : yRoots) {
            if (!InUnitRange(yr.real())) continue;
            if (IsApproxEqual(xr.imag(), 0.0) && IsApproxEqual(yr.imag(), 0.0) &&
                IsApproxEqual(xr.real(), yr.real())) {
                t = xr.real();
                return true;
            }
        }
    }
    t = -1;
    return false;
}

void HitCandidate::UpdateStraightFlag()
{
    straight = IsApproxEqual(x0, x1) && IsApproxEqual(y0, y1) && IsApproxEqual(x2, x3) &&
               IsApproxEqual(y2, y3);
}

double CubicSegment::NewtonNearestParam(double px, double py, double t, int steps) const
{
    const DistanceQuintic g(PowerBasis(x0, x1, x2, x3), PowerBasis(y0, y1, y2, y3), px, py);
    for (int step = 0; step < steps; ++step) {
        const double slope = g.Slope(t);
        if (slope == 0.0) break;
        const double next = t - g.Value(t) / slope;
        if (IsNanOrInfinite(next)) break;
        t = next;
    }
    return t;
}
