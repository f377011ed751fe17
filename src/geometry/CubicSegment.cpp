#include "geometry/CubicSegment.h"

#include <algorithm>
#include <cmath>
#include <iterator>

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
    // Value and Slope in one pass of Horner's scheme (the slope may differ from Slope's in the
    // last bits).
    void ValueAndSlope(double u, double& value, double& slope) const
    {
        value = q5;
        slope = 0;
        for (const double q : {q4, q3, q2, q1, q0}) {
            slope = slope * u + value;
            value = value * u + q;
        }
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

namespace {

// The search from the crossings of the square's sides: the number of sides that gave a
// crossing (0 when the segment crosses none) and the parameter after five Newton steps from
// their mean, not yet tested against [0, 1].
struct SquareSearch {
    int crossings = 0;
    double t = -1;
    DistanceQuintic g;
};

SquareSearch SearchFromSquareSides(const CubicSegment& segment, double px, double py, double radius)
{
    const Cubic x = PowerBasis(segment.x0, segment.x1, segment.x2, segment.x3);
    const Cubic y = PowerBasis(segment.y0, segment.y1, segment.y2, segment.y3);

    // One candidate per side of the square (right, left, top, bottom): the crossing whose
    // other coordinate lies nearest the point's, and inside the side by more than 1e-7.
    struct Side {
        bool vertical;
        double level;
    };
    const Side sides[4] = {
        {true, px + radius}, {true, px - radius}, {false, py + radius}, {false, py - radius}};
    double sum = 0;
    SquareSearch search{0, -1, DistanceQuintic(x, y, px, py)};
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
            const double distance = side.vertical ? std::fabs(segment.PointY(r) - py)
                                                  : std::fabs(segment.PointX(r) - px);
            if (IsClearlyLess(distance, best)) {
                best = distance;
                bestT = r;
                found = true;
            }
        }
        if (found) {
            sum += bestT;
            ++search.crossings;
        }
    }
    if (search.crossings == 0) return search;

    // Five plain Newton steps from the mean of the candidates.
    const DistanceQuintic& g = search.g;
    double u = sum / search.crossings;
    for (int step = 0; step < 5; ++step) u -= g.Value(u) / g.Slope(u);
    search.t = u;
    return search;
}

// A polynomial of degree 5 on [lo, hi] by its Bernstein coefficients there.
struct BernsteinQuintic {
    double lo, hi;
    double c[6];
};

// Sign changes along the coefficients, zeros skipped. By Descartes' rule in Bernstein form it
// bounds the number of roots inside the interval and has their parity: no change, no root;
// one change, exactly one (simple) root.
int SignChanges(const double (&c)[6])
{
    int changes = 0;
    double last = 0;
    for (const double v : c) {
        if (v == 0) continue;
        if (last != 0 && (v < 0) != (last < 0)) ++changes;
        last = v;
    }
    return changes;
}

// The two halves of p by de Casteljau's scheme at the middle of its interval.
void SplitInHalves(const BernsteinQuintic& p, BernsteinQuintic& left, BernsteinQuintic& right)
{
    const double* c = p.c;
    const double a0 = 0.5 * (c[0] + c[1]), a1 = 0.5 * (c[1] + c[2]), a2 = 0.5 * (c[2] + c[3]),
                 a3 = 0.5 * (c[3] + c[4]), a4 = 0.5 * (c[4] + c[5]);
    const double b0 = 0.5 * (a0 + a1), b1 = 0.5 * (a1 + a2), b2 = 0.5 * (a2 + a3),
                 b3 = 0.5 * (a3 + a4);
    const double d0 = 0.5 * (b0 + b1), d1 = 0.5 * (b1 + b2), d2 = 0.5 * (b2 + b3);
    const double e0 = 0.5 * (d0 + d1), e1 = 0.5 * (d1 + d2);
    const double middle = 0.5 * (e0 + e1);
    const double mid = 0.5 * (p.lo + p.hi);
    left = {p.lo, mid, {c[0], a0, b0, d0, e0, middle}};
    right = {mid, p.hi, {middle, e1, d2, b3, a4, c[5]}};
}

// The root of g (where it falls from positive to negative) inside the interval of p, the
// Bernstein form of -g / 3 there with a single sign change. Newton steps start at the hint
// when it lies inside, else where the control polygon of p crosses zero; they are kept inside
// the shrinking bracket, halving it where a step would leave it. An end where p is exactly 0
// (a segment whose handle lies on its anchor has no speed there, so its distance is stationary
// at that end) brackets the root inside whatever the rounding of g there; the hint is not used
// then, as near such an end g is lost in rounding and a start there could settle on the end.
// When the values at the ends do not bracket a root (it lies within rounding of an end), the
// end where |g| is smaller.
double FallingRootIn(const DistanceQuintic& g, const BernsteinQuintic& p, double hint)
{
    double lo = p.lo;
    double hi = p.hi;
    const double gLo = g.Value(lo);
    const double gHi = g.Value(hi);
    const bool stationaryEnd = p.c[0] == 0 || p.c[5] == 0;
    if (!((gLo > 0 || p.c[0] == 0) && (gHi < 0 || p.c[5] == 0))) {
        return std::fabs(gLo) <= std::fabs(gHi) ? lo : hi;
    }
    double t = stationaryEnd ? lo : hint;
    if (!(t > lo && t < hi)) {
        t = 0.5 * (lo + hi);
        for (int i = 0; i < 5; ++i) {
            if (p.c[i] < 0 && p.c[i + 1] >= 0) {
                const double at = lo + (hi - lo) * (i + p.c[i] / (p.c[i] - p.c[i + 1])) / 5;
                if (at > lo && at < hi) t = at;
                break;
            }
        }
    }
    for (int step = 0; step < 100; ++step) {
        double value = 0;
        double slope = 0;
        g.ValueAndSlope(t, value, slope);
        if (value == 0) break;
        if (value > 0) {
            lo = t;
        } else {
            hi = t;
        }
        double next = t - value / slope;
        // A Newton step this short leaves an error of about its square; a halving step settles
        // only when the bracket has closed.
        const bool newton = next > lo && next < hi;
        if (!newton) next = 0.5 * (lo + hi);
        const bool settled = newton ? std::fabs(next - t) <= 1e-10 : hi - lo <= 1e-15;
        t = next;
        if (settled) break;
    }
    return t;
}

// Calls consider(t) with every parameter inside [0, 1] where the squared distance has a
// minimum: h (Bernstein form) rises through zero there, g = -3 h in power form (its slope
// refines the root, starting at the hint where it lies in the root's interval). Intervals
// with several sign changes are halved down to a width of 2^-40, below which their middle
// stands for the roots they hold.
template <typename Consider>
void ForEachMinimum(const BernsteinQuintic& h, const DistanceQuintic& g, double hint,
                    Consider consider)
{
    constexpr int kMaxDepth = 40;
    BernsteinQuintic stack[kMaxDepth + 1];
    int depth[kMaxDepth + 1];
    int size = 0;
    stack[size] = h;
    depth[size++] = 0;
    while (size > 0) {
        --size;
        const BernsteinQuintic p = stack[size];
        const int level = depth[size];
        const int changes = SignChanges(p.c);
        if (changes == 0) continue;
        if (changes == 1) {
            // A single root: a minimum when h goes from negative to positive.
            const double first =
                *std::find_if(std::begin(p.c), std::end(p.c), [](double v) { return v != 0; });
            if (first < 0) consider(FallingRootIn(g, p, hint));
            continue;
        }
        if (level == kMaxDepth) {
            consider(0.5 * (p.lo + p.hi));
            continue;
        }
        // Right half below the left one, so that the left is looked at first. A root exactly
        // at the middle is an end of both halves, which count no sign change for it.
        SplitInHalves(p, stack[size + 1], stack[size]);
        if (stack[size].c[0] == 0) consider(stack[size].lo);
        depth[size] = depth[size + 1] = level + 1;
        size += 2;
    }
}

double SquaredDistanceAt(const CubicSegment& s, double px, double py, double t)
{
    const double dx = s.PointX(t) - px;
    const double dy = s.PointY(t) - py;
    return dx * dx + dy * dy;
}

// The point of the whole segment nearest to (px, py): its parameter and squared distance.
struct Nearest {
    double t;
    double d2;
};

// The nearest point of the whole segment to (px, py), given g (the DistanceQuintic of the
// segment and the point); the hint is a parameter near which a minimum may lie (any value
// outside [0, 1] for none).
Nearest NearestFrom(const CubicSegment& s, double px, double py, const DistanceQuintic& g,
                    double hint)
{
    // h(t) = (B(t) - P) . B'(t) / 3 in Bernstein form of degree 5: the product of B - P
    // (degree 3, coefficients E_i = P_i - P) and B' / 3 (degree 2, coefficients
    // D_j = P_{j+1} - P_j). The squared distance falls where h < 0 and rises where h > 0.
    const double ex[4] = {s.x0 - px, s.x1 - px, s.x2 - px, s.x3 - px};
    const double ey[4] = {s.y0 - py, s.y1 - py, s.y2 - py, s.y3 - py};
    const double dx[3] = {s.x1 - s.x0, s.x2 - s.x1, s.x3 - s.x2};
    const double dy[3] = {s.y1 - s.y0, s.y2 - s.y1, s.y3 - s.y2};
    const auto dot = [&](int i, int j) { return ex[i] * dx[j] + ey[i] * dy[j]; };
    const BernsteinQuintic h{0,
                             1,
                             {dot(0, 0), (3 * dot(1, 0) + 2 * dot(0, 1)) / 5,
                              (3 * dot(2, 0) + 6 * dot(1, 1) + dot(0, 2)) / 10,
                              (dot(3, 0) + 6 * dot(2, 1) + 3 * dot(1, 2)) / 10,
                              (2 * dot(3, 1) + 3 * dot(2, 2)) / 5, dot(3, 2)}};

    // The ends (the anchors themselves), then every minimum inside.
    double bestT = 0;
    double bestD2 = ex[0] * ex[0] + ey[0] * ey[0];
    const auto take = [&](double t, double d2) {
        if (d2 < bestD2) {
            bestD2 = d2;
            bestT = t;
        }
    };
    take(1.0, ex[3] * ex[3] + ey[3] * ey[3]);
    ForEachMinimum(h, g, hint, [&](double t) { take(t, SquaredDistanceAt(s, px, py, t)); });
    return {bestT, bestD2};
}

// Below this distance between two points of the segment the search from the square and the
// global search have found the same point; the first is then kept as it is.
constexpr double kSamePointDistance = 5e-10;

}  // namespace

bool CubicSegment::FindNearestParamFromSquare(double px, double py, double radius, double& t) const
{
    const SquareSearch search = SearchFromSquareSides(*this, px, py, radius);
    if (search.crossings > 0 && IsGreaterOrApproxEqual(search.t, 0.0) &&
        IsLessOrApproxEqual(search.t, 1.0)) {
        t = search.t;
        return true;
    }
    t = -1;
    return false;
}

bool CubicSegment::FindNearestParam(double px, double py, double radius, double& t) const
{
    const SquareSearch search = SearchFromSquareSides(*this, px, py, radius);
    if (search.crossings == 0) {
        t = -1;
        return false;
    }
    // The Newton steps from the crossings' mean may end at a farther minimum (the other
    // branch of a hairpin, the far side of a loop), a maximum, or outside [0, 1] while the
    // nearest point lies inside. Their result stands wherever it is the nearest point.
    const Nearest nearest = NearestFrom(*this, px, py, search.g, search.t);
    if (IsGreaterOrApproxEqual(search.t, 0.0) && IsLessOrApproxEqual(search.t, 1.0)) {
        const double x = PointX(search.t);
        const double y = PointY(search.t);
        const double gapX = x - PointX(nearest.t);
        const double gapY = y - PointY(nearest.t);
        if (!(nearest.d2 < (x - px) * (x - px) + (y - py) * (y - py)) ||
            gapX * gapX + gapY * gapY <= kSamePointDistance * kSamePointDistance) {
            t = search.t;
            return true;
        }
    }
    t = nearest.t;
    return true;
}

double CubicSegment::NearestParam(double px, double py) const
{
    const DistanceQuintic g(PowerBasis(x0, x1, x2, x3), PowerBasis(y0, y1, y2, y3), px, py);
    return NearestFrom(*this, px, py, g, -1).t;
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

int TurningParameters(double y0, double p1, double p2, double y1, double t[2])
{
    const double d0 = p1 - y0, d1 = p2 - p1, d2 = y1 - p2;
    const double a = d0 - 2 * d1 + d2, b = 2 * (d1 - d0), c = d0;
    double roots[2];
    int count = 0;
    if (a == 0.0) {
        if (b != 0.0) roots[count++] = -c / b;
    } else {
        const double discriminant = b * b - 4 * a * c;
        if (discriminant >= 0.0) {
            const double q = -(b + std::copysign(std::sqrt(discriminant), b)) / 2;
            roots[count++] = q / a;
            if (q != 0.0) roots[count++] = c / q;
        }
    }
    int inside = 0;
    for (int k = 0; k < count; ++k)
        if (roots[k] > 0.0 && roots[k] < 1.0) t[inside++] = roots[k];
    return inside;
}
