/*
 * Builds the conic tools' figures as interleaved Bezier arrays, and fits ellipse and hyperbola
 * half-axes to a picked point. Every figure is first laid out as local (X, Y) values and then
 * placed by PutLocal, which turns it by the unit direction u and moves it to the centre. A
 * hyperbola passes through HyperbolaSamples, then LocalHyperbolaBranch, then PlaceBranch twice
 * with opposite signs. The fits use AxisCoordinates to get the point's distances along and across
 * the axis, apply closed formulas, and pass the result to Finish. No state is kept between calls.
 */
#include "conictools/ConicGeometry.h"

#include <algorithm>
#include <cmath>

#include "geometry/ConicTables.h"
#include "geometry/SegmentGeometry.h"
#include "geometry/Tolerance.h"

namespace {

// 7.5 degrees in radians, as the constant is written.
constexpr double kHalfOf15Degrees = 0.1308996938995747;

bool AllFinite(const std::vector<double>& values)
{
    // An empty vector counts as finite, since none_of over no elements yields true.
    return std::none_of(values.begin(), values.end(), [](double v) { return IsNanOrInfinite(v); });
}

// Writes the world point of the local point (X, Y) of the frame into values[2k], [2k + 1].
void PutLocal(std::vector<double>& values, std::size_t k, const ArtworkPoint& c,
              const ArtworkPoint& u, double X, double Y)
{
    // X runs along u and Y along w = (-u.y, u.x); e.g. u = (0, 1), X = 2, Y = 1 gives C + (-1, 2).
    values[2 * k] = c.x + X * u.x - Y * u.y;
    values[2 * k + 1] = c.y + X * u.y + Y * u.x;
}

// One branch in local coordinates: anchors and handles as (X, Y) pairs.
struct LocalBranch {
    // The three arrays have one length, with anchor k at [2k] and [2k + 1]; the per-piece loop
    // fills all handles except the outer handles of the two ends.
    std::vector<double> anchors;
    std::vector<double> in;
    std::vector<double> out;
};

// The branch x = a cosh t, y = b sinh t through the samples of -T ... T (the half-range
// samples mirrored for t < 0). Piece j runs over samples 2j, 2j + 1, 2j + 2 of the full list.
LocalBranch LocalHyperbolaBranch(const std::vector<HyperbolaSample>& half, double a, double b)
{
    // The mirrored half is pushed from its last sample down to index 1, then the half itself, so t
    // = 0 appears once: half 0, 0.5, 1 gives full -1, -0.5, 0, 0.5, 1.
    std::vector<HyperbolaSample> full;
    full.reserve(2 * half.size() - 1);
    for (std::size_t i = half.size() - 1; i >= 1; --i) {
        full.push_back(HyperbolaSample{-half[i].t, half[i].cosh, -half[i].sinh});
    }
    full.insert(full.end(), half.begin(), half.end());

    // Each piece takes two steps; with the five samples above, (5 - 1) / 2 = 2 pieces and 3
    // anchors.
    const std::size_t pieces = (full.size() - 1) / 2;
    LocalBranch branch;
    branch.anchors.resize(2 * (pieces + 1));
    branch.in.resize(branch.anchors.size());
    branch.out.resize(branch.anchors.size());
    auto point = [&](const HyperbolaSample& s) { return ArtworkPoint{a * s.cosh, b * s.sinh}; };
    // The derivative in t of (a cosh t, b sinh t), used as the handle direction at each end of a
    // piece.
    auto tangent = [&](const HyperbolaSample& s) { return ArtworkPoint{a * s.sinh, b * s.cosh}; };
    for (std::size_t k = 0; k <= pieces; ++k) {
        const ArtworkPoint p = point(full[2 * k]);
        branch.anchors[2 * k] = p.x;
        branch.anchors[2 * k + 1] = p.y;
    }
    for (std::size_t j = 0; j < pieces; ++j) {
        const ArtworkPoint p0 = point(full[2 * j]);
        const ArtworkPoint m = point(full[2 * j + 1]);
        const ArtworkPoint p3 = point(full[2 * j + 2]);
        const ArtworkPoint d0 = tangent(full[2 * j]);
        const ArtworkPoint d3 = tangent(full[2 * j + 2]);
        // Q1 = P0 + alpha D0, Q2 = P3 + beta D3 and Q1 + Q2 = (8M - P0 - P3) / 3: the cubic
        // passes M at parameter 1/2.
        const double rx = (8 * m.x - p0.x - p3.x) / 3 - p0.x - p3.x;
        // Subtracting P0 + P3 leaves alpha D0 + beta D3 = r, a 2 by 2 system in the unknown handle
        // lengths.
        const double ry = (8 * m.y - p0.y - p3.y) / 3 - p0.y - p3.y;
        const double det = d0.x * d3.y - d0.y * d3.x;
        // Cramer's rule with det the cross product of the two end tangents.
        const double alpha = (rx * d3.y - ry * d3.x) / det;
        const double beta = (d0.x * ry - d0.y * rx) / det;
        // Piece j runs from anchor j to anchor j + 1, so its first handle is the out handle at
        // [2j] and its second the in handle at [2j + 2].
        branch.out[2 * j] = p0.x + alpha * d0.x;
        branch.out[2 * j + 1] = p0.y + alpha * d0.y;
        branch.in[2 * j + 2] = p3.x + beta * d3.x;
        branch.in[2 * j + 3] = p3.y + beta * d3.y;
    }
    const std::size_t last = 2 * pieces;
    // The open path's ends have no neighbouring piece; their outer handles are set on the anchor
    // itself.
    branch.in[0] = branch.anchors[0];
    branch.in[1] = branch.anchors[1];
    branch.out[last] = branch.anchors[last];
    branch.out[last + 1] = branch.anchors[last + 1];
    return branch;
}

// The local branch placed in the frame, with X mirrored (sign -1) or not (+1).
ConicPath PlaceBranch(const LocalBranch& local, const ArtworkPoint& c, const ArtworkPoint& u,
                      double sign)
{
    ConicPath path;
    const std::size_t n = local.anchors.size() / 2;
    path.anchors.resize(2 * n);
    path.inHandles.resize(2 * n);
    path.outHandles.resize(2 * n);
    for (std::size_t k = 0; k < n; ++k) {
        // A sign of -1 gives x = -a cosh t for the same t order, so both branches keep the sample
        // order; Y is never mirrored.
        PutLocal(path.anchors, k, c, u, sign * local.anchors[2 * k], local.anchors[2 * k + 1]);
        PutLocal(path.inHandles, k, c, u, sign * local.in[2 * k], local.in[2 * k + 1]);
        PutLocal(path.outHandles, k, c, u, sign * local.out[2 * k], local.out[2 * k + 1]);
    }
    return path;
}

// x = |C - H| and y = |P - H| with H the foot of the perpendicular from P to the line E1 E2;
// false when E1 and E2 coincide within the tolerance.
bool AxisCoordinates(const ConicReference& ref, const ArtworkPoint& p, double* x, double* y)
{
    // Without a distinct E1 and E2 there is no axis line to project onto.
    if (IsApproxEqual(PointDistance(ref.e1, ref.e2), 0.0)) return false;
    ArtworkPoint h;
    FootOfPerpendicular(ref.e1.x, ref.e1.y, ref.e2.x, ref.e2.y, p.x, p.y, h.x, h.y);
    *x = PointDistance(ref.centre, h);
    *y = PointDistance(p, h);
    // Both distances are unsigned, so the fits work in the quadrant x, y >= 0, which the conics'
    // symmetry allows.
    return !IsNanOrInfinite(*x) && !IsNanOrInfinite(*y);
}

// The product of the distances from (x, y) to the foci (-c, 0) and (c, 0).
double FocalProduct(double x, double y, double c)
{
    // E.g. x = 5, y = 0, c = 3: sqrt(4 * 64) = 16 = (5 - 3)(5 + 3).
    return std::sqrt(((x - c) * (x - c) + y * y) * ((x + c) * (x + c) + y * y));
}

ConicFit Finish(double a, double b, double* outA, double* outB)
{
    // Shared by both fits; a and b are written only on Defined, so callers' outputs stay untouched
    // otherwise.
    if (IsNanOrInfinite(a) || IsNanOrInfinite(b) || IsApproxEqual(a, 0.0) ||
        IsApproxEqual(b, 0.0)) {
        return ConicFit::Degenerate;
    }
    *outA = a;
    *outB = b;
    return ConicFit::Defined;
}

}  // namespace

bool ConicPath::IsFinite() const
{
    return AllFinite(anchors) && AllFinite(inHandles) && AllFinite(outHandles);
}

double PointDistance(const ArtworkPoint& a, const ArtworkPoint& b)
{
    // hypot avoids the overflow of squaring large coordinates.
    return std::hypot(b.x - a.x, b.y - a.y);
}

bool UnitDirection(const ArtworkPoint& a, const ArtworkPoint& b, ArtworkPoint* u)
{
    const double length = PointDistance(a, b);
    if (IsNanOrInfinite(length) || IsApproxEqual(length, 0.0)) return false;
    *u = ArtworkPoint{(b.x - a.x) / length, (b.y - a.y) / length};
    return true;
}

// About 0.1755; TwelveArcEllipse scales it by a and b.
double ConicArcKappa() { return 4.0 / 3.0 * std::tan(kHalfOf15Degrees); }

bool Circumcentre(const ArtworkPoint& p0, const ArtworkPoint& p1, const ArtworkPoint& p2,
                  ArtworkPoint* centre)
{
    // Equal distance to P0 and P2 reduces to the linear equation (P2 - P0) . C = g, and likewise
    // for P1 with h; l is the determinant of this system.
    const double g = (p2.x * p2.x + p2.y * p2.y - p0.x * p0.x - p0.y * p0.y) / 2;
    const double h = (p1.x * p1.x + p1.y * p1.y - p0.x * p0.x - p0.y * p0.y) / 2;
    const double l = (p2.x - p0.x) * (p1.y - p0.y) - (p1.x - p0.x) * (p2.y - p0.y);
    // Written as a negated comparison so that a NaN determinant also returns false.
    if (!(std::fabs(l) > kTolerance)) return false;
    const ArtworkPoint c{((p1.y - p0.y) * g - (p2.y - p0.y) * h) / l,
                         ((p2.x - p0.x) * h - (p1.x - p0.x) * g) / l};
    if (IsNanOrInfinite(c.x) || IsNanOrInfinite(c.y)) return false;
    *centre = c;
    return true;
}

ConicPath TwelveArcEllipse(const ArtworkPoint& centre, const ArtworkPoint& u, double a, double b)
{
    const double kappa = ConicArcKappa();
    ConicPath path;
    path.anchors.resize(24);
    path.inHandles.resize(24);
    path.outHandles.resize(24);
    for (std::size_t k = 0; k < 12; ++k) {
        const double c = ConicCosTable[k];
        const double s = ConicSinTable[k];
        PutLocal(path.anchors, k, centre, u, a * c, b * s);
        // The unit-circle tangent at angle k 30 deg is (-s, c); the in handle steps back kappa
        // along it and the out handle forward, both then scaled by a and b.
        PutLocal(path.inHandles, k, centre, u, a * (c + kappa * s), b * (s - kappa * c));
        PutLocal(path.outHandles, k, centre, u, a * (c - kappa * s), b * (s + kappa * c));
    }
    return path;
}

ConicPath ParabolaArc(const ArtworkPoint& vertex, const ArtworkPoint& u, double d, double p)
{
    // The parabola is X = Y^2 / (2d) with the focus at d / 2 along u; for Y = p d / 2 this gives X
    // = p^2 d / 8, e.g. d = 4, p = 2 gives depth 2 and half 4.
    const double depth = p * p * d / 8;  // of the outer anchors from the vertex, along u
    const double half = p * d / 2;       // of the outer anchors from the axis
    ConicPath path;
    path.anchors.resize(6);
    path.inHandles.resize(6);
    path.outHandles.resize(6);
    PutLocal(path.anchors, 0, vertex, u, depth, half);
    PutLocal(path.anchors, 1, vertex, u, 0, 0);
    PutLocal(path.anchors, 2, vertex, u, depth, -half);
    PutLocal(path.inHandles, 0, vertex, u, depth, half);
    // The quadratic control point of each half is (0, half / 2); raising to a cubic puts the
    // handles two thirds of the way from each anchor toward it.
    PutLocal(path.outHandles, 0, vertex, u, p * p * d / 24, p * d / 3);
    PutLocal(path.inHandles, 1, vertex, u, 0, p * d / 6);
    PutLocal(path.outHandles, 1, vertex, u, 0, -p * d / 6);
    PutLocal(path.inHandles, 2, vertex, u, p * p * d / 24, -p * d / 3);
    PutLocal(path.outHandles, 2, vertex, u, depth, -half);
    return path;
}

bool HyperbolaSamples(double T, std::vector<HyperbolaSample>* samples)
{
    samples->clear();
    if (IsNanOrInfinite(T) || !IsClearlyGreater(T, 0.0) || T > kMaxHyperbolaParameter) {
        return false;
    }
    int whole = 0;
    double rest = 0.0;
    if (IsApproxInteger(T)) {
        // The least whole count n >= 1 with n - T > -1e-7.
        whole = std::max(1, static_cast<int>(std::floor(T - kTolerance)) + 1);
    } else {
        // E.g. T = 2.5 gives whole 2 and rest 0.5: samples 0, 0.5, 1, 1.5, 2, 2.25, 2.5, seven for
        // three pieces.
        whole = static_cast<int>(std::floor(T));
        rest = T - whole;
    }
    HyperbolaSample s;
    samples->push_back(s);
    for (int n = 0; n < whole; ++n) {
        // Addition theorem: cosh(t + h) = cosh t cosh h + sinh t sinh h, and sinh(t + h) = sinh t
        // cosh h + cosh t sinh h.
        samples->push_back(HyperbolaSample{n + 0.5, s.cosh * CoshHalf + s.sinh * SinhHalf,
                                           s.sinh * CoshHalf + s.cosh * SinhHalf});
        s = HyperbolaSample{n + 1.0, s.cosh * CoshOne + s.sinh * SinhOne,
                            s.sinh * CoshOne + s.cosh * SinhOne};
        samples->push_back(s);
    }
    if (rest > 0.0) {
        // The rest piece also needs a middle sample, so it is split at its midpoint.
        const double middle = whole + rest / 2;
        samples->push_back(HyperbolaSample{middle, std::cosh(middle), std::sinh(middle)});
        samples->push_back(HyperbolaSample{T, std::cosh(T), std::sinh(T)});
    }
    return true;
}

bool HyperbolaBranches(const ArtworkPoint& centre, const ArtworkPoint& u, double a, double b,
                       double T, ConicPath* first, ConicPath* second)
{
    std::vector<HyperbolaSample> half;
    if (!HyperbolaSamples(T, &half)) return false;
    const LocalBranch local = LocalHyperbolaBranch(half, a, b);
    ConicPath one = PlaceBranch(local, centre, u, 1.0);
    ConicPath two = PlaceBranch(local, centre, u, -1.0);
    // The outputs are moved in only after both branches are checked, so a failure leaves them as
    // they were.
    if (!one.IsFinite() || !two.IsFinite()) return false;
    *first = std::move(one);
    *second = std::move(two);
    return true;
}

ConicReference ConicReferencePoints(const ArtworkPoint& pick0, const ArtworkPoint& pick1,
                                    bool referCenter)
{
    if (referCenter) {
        // E2 is E1 reflected through the centre; e.g. pick 0 (0, 0) and pick 1 (3, 0) give E2 (-3,
        // 0).
        return ConicReference{pick1, {2 * pick0.x - pick1.x, 2 * pick0.y - pick1.y}, pick0};
    }
    return ConicReference{pick0, pick1, {(pick0.x + pick1.x) / 2, (pick0.y + pick1.y) / 2}};
}

ConicFit EllipseAxes(const ConicReference& ref, const ArtworkPoint& p, int32_t referMethod,
                     double* a, double* b)
{
    double x = 0.0;
    double y = 0.0;
    if ((referMethod != kReferFoci && referMethod != kReferAxisEnds) ||
        !AxisCoordinates(ref, p, &x, &y)) {
        return ConicFit::Degenerate;
    }
    const bool onAxis = IsApproxEqual(y, 0.0);
    if (referMethod == kReferFoci) {
        const double c = PointDistance(ref.e1, ref.e2) / 2;
        // On the focal segment the focal distances add up to exactly 2c, which fits only a flat
        // ellipse.
        if (onAxis && IsLessOrApproxEqual(x, PointDistance(ref.centre, ref.e1))) {
            return ConicFit::OffConic;
        }
        const double m = FocalProduct(x, y, c);
        // a^2 = ((d1 + d2) / 2)^2 = (x^2 + y^2 + c^2 + m) / 2 and b^2 = a^2 - c^2; e.g. x = 0, y =
        // 4, c = 3 gives m = 25, a = 5, b = 4.
        return Finish(std::sqrt((x * x + y * y + c * c + m) / 2),
                      std::sqrt((x * x + y * y - c * c + m) / 2), a, b);
    }
    const double major = PointDistance(ref.e1, ref.centre);
    if (IsGreaterOrApproxEqual(x, major) || (onAxis && IsLessOrApproxEqual(x, major))) {
        return ConicFit::OffConic;
    }
    // From x^2 / a^2 + y^2 / b^2 = 1; e.g. major 5, x = 3, y = 3.2 gives b = 16 / 4 = 4.
    return Finish(major, std::fabs(major * y / std::sqrt(major * major - x * x)), a, b);
}

ConicFit HyperbolaAxes(const ConicReference& ref, const ArtworkPoint& p, int32_t referMethod,
                       double* a, double* b)
{
    double x = 0.0;
    double y = 0.0;
    if ((referMethod != kReferFoci && referMethod != kReferAxisEnds) ||
        !AxisCoordinates(ref, p, &x, &y)) {
        return ConicFit::Degenerate;
    }
    const bool onAxis = IsApproxEqual(y, 0.0);
    if (referMethod == kReferFoci) {
        const double c = PointDistance(ref.e1, ref.e2) / 2;
        // On the axis beyond the foci, or on the bisector where x is 0, the focal distances differ
        // by exactly 2c or by 0.
        if ((onAxis && IsGreaterOrApproxEqual(x, PointDistance(ref.centre, ref.e1))) ||
            IsApproxEqual(x, 0.0)) {
            return ConicFit::OffConic;
        }
        const double m = FocalProduct(x, y, c);
        // Rounding may take the radicands a hair below 0 where they vanish.
        return Finish(std::sqrt(std::max(0.0, (x * x + y * y + c * c - m) / 2)),
                      std::sqrt(std::max(0.0, (c * c - x * x - y * y + m) / 2)), a, b);
    }
    const double transverse = PointDistance(ref.e1, ref.e2) / 2;
    if (IsLessOrApproxEqual(x, transverse) || onAxis) return ConicFit::OffConic;
    // From x^2 / a^2 - y^2 / b^2 = 1; e.g. transverse 3, x = 5, y = 16 / 3 gives b = 16 / 4 = 4.
    return Finish(transverse,
                  std::fabs(transverse * y / std::sqrt(x * x - transverse * transverse)), a, b);
}
