#include "geometry/CurveIntersection.h"

#include <emmintrin.h>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <tuple>

#include "geometry/CubicSegment.h"
#include "geometry/GoldenSection.h"
#include "geometry/PlaneVector.h"
#include "geometry/Polynomial.h"
#include "geometry/SegmentGeometry.h"
#include "geometry/Tolerance.h"

namespace {

// Duplicate split parameters, the test at an end and convergence.
constexpr double kParameterGap = 1e-6;
// The step past a meeting before the same-bending solver looks for the next one.
constexpr double kStepPast = 5e-7;
constexpr int kSweeps = 10;
constexpr int kSweepSteps = 15;
constexpr int kSteps = 10;
// A meeting's point lies this near to both curves, or it is no meeting.
constexpr double kMeetingDistance = 1e-6;
constexpr int kPolishSteps = 3;
// Pieces whose boxes are farther apart than this are never visited: no solver records a
// meeting there (a root may stray 1e-7 beyond [0, 1], a few thousandths of a point at most).
constexpr double kSweepSlack = 0.01;
// How far apart two pieces' triangles or control polygons must lie for the pair to be left
// unsolved.
constexpr double kHullMargin = 1e-3;

inline PlaneVector PointOn(const PathGeometry& g, int i, double t)
{
    return {g.PointX(i, t), g.PointY(i, t)};
}
inline PlaneVector SlopeOn(const PathGeometry& g, int i, double t)
{
    return {g.DerivX(i, t), g.DerivY(i, t)};
}

// A pick that found nothing returns its sentinel.
bool Picked(double t) { return t != 2.0 && t != -1.0; }

bool AtEnd(double t)
{
    return IsApproxEqualWithin(t, 0.0, kParameterGap) || IsApproxEqualWithin(t, 1.0, kParameterGap);
}

bool InUnitRange(double t) { return IsGreaterOrApproxEqual(t, 0.0) && IsLessOrApproxEqual(t, 1.0); }

// The real and complex roots of the cubic whose roots are the parameters at which segment i
// meets the line through (px, py) with direction (p, q); balanced first when asked. A segment
// lying on the line (every coefficient within 1e-7 of 0) meets it nowhere in particular: no
// root, instead of rounding noise scaled up to unit size.
void LineIntoSegment(const PathGeometry& g, int i, double px, double py, double p, double q,
                     bool balance, RootList& roots)
{
    roots.clear();
    double c3 = q * g.xCoef3[i] - p * g.yCoef3[i];
    double c2 = q * g.xCoef2[i] - p * g.yCoef2[i];
    double c1 = q * g.xCoef1[i] - p * g.yCoef1[i];
    double c0 = q * g.xCoef0[i] - p * g.yCoef0[i] + p * py - q * px;
    if (IsApproxEqual(c3, 0.0) && IsApproxEqual(c2, 0.0) && IsApproxEqual(c1, 0.0) &&
        IsApproxEqual(c0, 0.0))
        return;
    if (balance) BalanceCoefficients(c3, c2, c1, c0);
    SolvePolynomial(0.0, c3, c2, c1, c0, roots);
}

// One piece as a solver walks it: its path, segment and piece, the parameter now and the one
// it moves toward.
struct Walker {
    const PathGeometry* g = nullptr;
    const CurvePiece* piece = nullptr;
    double t = 0.0;
    double end = 0.0;

    PlaneVector At(double s) const { return PointOn(*g, piece->segment, s); }
    PlaneVector Slope(double s) const { return SlopeOn(*g, piece->segment, s); }
    // The line through `through` with direction `direction` into this segment, picked from t
    // toward end (tolerant bounds); false when nothing lies there.
    bool Pick(const PlaneVector& through, const PlaneVector& direction, RootList& roots,
              double& found) const
    {
        LineIntoSegment(*g, piece->segment, through.x, through.y, direction.x, direction.y, true,
                        roots);
        found = FirstRootBetweenInclusive(t, end, roots);
        return Picked(found);
    }
};

// The state of one piece pair: its two pieces and where the meetings found go.
struct PairSolve {
    const PathGeometry& ga;
    const CurvePiece& a;
    const PathGeometry& gb;
    const CurvePiece& b;
    std::vector<IntersectionRecord>& found;
    RootList& roots;

    // Brings the meeting near (tA, tB) within 1e-6 pt of both curves: at most three Newton
    // steps on A(tA) - B(tB) while the curves are not parallel there, else (or when those do
    // not get there) the point of A projected onto B by at most three Newton steps. Appends
    // the record, or nothing when the meeting cannot be made that near.
    void Record(double tA, double tB)
    {
        RecordMeeting(ga, a.segment, tA, gb, b.segment, tB, found);
    }

    static void RecordMeeting(const PathGeometry& ga, int sa, double tA, const PathGeometry& gb,
                              int sb, double tB, std::vector<IntersectionRecord>& out);
};

void PairSolve::RecordMeeting(const PathGeometry& ga, int sa, double tA, const PathGeometry& gb,
                              int sb, double tB, std::vector<IntersectionRecord>& out)
{
    if (!std::isfinite(tA) || !std::isfinite(tB)) return;
    const auto add = [&](const PlaneVector& p, double ta, double tb) {
        if (!InUnitRange(ta) || !InUnitRange(tb)) return false;
        out.push_back({p.x, p.y, sa + ta, sb + tb});
        return true;
    };
    double ta = tA, tb = tB;
    for (int step = 0;; ++step) {
        const PlaneVector p = PointOn(ga, sa, ta), q = PointOn(gb, sb, tb);
        const PlaneVector d{p.x - q.x, p.y - q.y};
        if (Length(d) <= kMeetingDistance) {
            if (add({(p.x + q.x) / 2, (p.y + q.y) / 2}, ta, tb)) return;
            break;
        }
        if (step == kPolishSteps) break;
        const PlaneVector sA = SlopeOn(ga, sa, ta), sB = SlopeOn(gb, sb, tb);
        const double det = sB.x * sA.y - sA.x * sB.y;
        if (std::fabs(det) <= kTolerance * Length(sA) * Length(sB)) break;
        ta -= (-sB.y * d.x + sB.x * d.y) / det;
        tb -= (-sA.y * d.x + sA.x * d.y) / det;
        if (!std::isfinite(ta) || !std::isfinite(tb)) break;
    }
    // Where the curves run nearly parallel, the point of A is pulled onto B instead.
    const PlaneVector p = PointOn(ga, sa, tA);
    double s = tB;
    for (int step = 0;; ++step) {
        const PlaneVector q = PointOn(gb, sb, s);
        const PlaneVector d{q.x - p.x, q.y - p.y};
        if (Length(d) <= kMeetingDistance) {
            add(p, tA, s);
            return;
        }
        if (step == kPolishSteps) return;
        const PlaneVector slope = SlopeOn(gb, sb, s);
        const double norm = slope.x * slope.x + slope.y * slope.y;
        if (!(norm > 0)) return;
        s -= (d.x * slope.x + d.y * slope.y) / norm;
        if (!std::isfinite(s)) return;
    }
}

// Whether the convex hulls of the points of a and of b lie more than `margin` apart, shown by
// a separating axis among the normals of each polygon's sides (its consecutive points, and
// its last point with its first). A side that is no hull side only adds an axis to try; false
// says nothing.
template <std::size_t N, std::size_t M>
bool PolygonsApart(const std::array<PlaneVector, N>& a, const std::array<PlaneVector, M>& b,
                   double margin)
{
    // The normals n of the sides, the closing sides first (for control polygons, the chords).
    constexpr std::size_t kAxes = (N > 1 ? N : 0) + (M > 1 ? M : 0);
    if constexpr (kAxes == 0) {
        return false;
    } else {
        std::array<PlaneVector, kAxes> normals;
        std::size_t count = 0;
        const auto side = [&](const PlaneVector& u, const PlaneVector& v) {
            normals[count++] = {v.y - u.y, u.x - v.x};
        };
        if constexpr (N > 1) side(a[N - 1], a[0]);
        if constexpr (M > 1) side(b[M - 1], b[0]);
        for (std::size_t k = 0; k + 1 < N; ++k) side(a[k], a[k + 1]);
        for (std::size_t k = 0; k + 1 < M; ++k) side(b[k], b[k + 1]);
        // Along n, projections scaled by |n|: apart when the gap between the ranges exceeds
        // margin |n|, compared squared. Two normals at a time, one in each lane of the
        // processor's pairs of doubles: each lane makes the operations, in the order, that one
        // normal alone would (min and max of a new projection and the range so far, as
        // std::min(range, projection) and std::max(range, projection) compare them).
        const __m128d limit = _mm_set1_pd(margin * margin);
        // Each point's coordinates in both lanes.
        struct Spread {
            __m128d x, y;
        };
        const auto spread = [](const auto& points) {
            std::array<Spread, std::tuple_size_v<std::decay_t<decltype(points)>>> out;
            for (std::size_t i = 0; i < out.size(); ++i)
                out[i] = {_mm_set1_pd(points[i].x), _mm_set1_pd(points[i].y)};
            return out;
        };
        // Two declarations: the arrays differ in type when the polygons differ in size.
        const auto pointsA = spread(a);
        const auto pointsB = spread(b);
        for (std::size_t k = 0; k < kAxes; k += 2) {
            const PlaneVector& first = normals[k];
            const PlaneVector& second = normals[k + 1 < kAxes ? k + 1 : k];
            const __m128d nx = _mm_set_pd(second.x, first.x), ny = _mm_set_pd(second.y, first.y);
            const auto range = [&](const auto& points, __m128d& lo, __m128d& hi) {
                lo = _mm_set1_pd(HUGE_VAL);
                hi = _mm_set1_pd(-HUGE_VAL);
                for (const Spread& q : points) {
                    const __m128d d = _mm_add_pd(_mm_mul_pd(q.x, nx), _mm_mul_pd(q.y, ny));
                    lo = _mm_min_pd(d, lo);
                    hi = _mm_max_pd(d, hi);
                }
            };
            __m128d loA, hiA, loB, hiB;
            range(pointsA, loA, hiA);
            range(pointsB, loB, hiB);
            // std::max(loB - hiA, loA - hiB)
            const __m128d gap = _mm_max_pd(_mm_sub_pd(loA, hiB), _mm_sub_pd(loB, hiA));
            const __m128d size = _mm_add_pd(_mm_mul_pd(nx, nx), _mm_mul_pd(ny, ny));
            const __m128d apart =
                _mm_and_pd(_mm_cmpgt_pd(gap, _mm_setzero_pd()),
                           _mm_cmpgt_pd(_mm_mul_pd(gap, gap), _mm_mul_pd(limit, size)));
            if (_mm_movemask_pd(apart) != 0) return true;
        }
        return false;
    }
}

// What the hull tests read of a piece: its ends, its inner control points, which end is its
// t1 end, and its shape. The sweep keeps one with each piece it pairs, next to its box.
struct PieceOutline {
    double xL = 0.0, yL = 0.0, xR = 0.0, yR = 0.0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    bool t1Left = false;
    bool rising = false;
    bool bendsUp = false;
};

PieceOutline OutlineOf(const CurvePiece& c)
{
    return {c.xL, c.yL, c.xR, c.yR, c.x1, c.y1, c.x2, c.y2, c.tL == c.t1, c.rising, c.bendsUp};
}

// The control points of a piece as a cubic of its own, from its t0 end: the piece lies in
// their convex hull.
using ControlPolygon = std::array<PlaneVector, 4>;

ControlPolygon ControlPolygonOf(const PieceOutline& c)
{
    const PlaneVector start = c.t1Left ? PlaneVector{c.xR, c.yR} : PlaneVector{c.xL, c.yL};
    const PlaneVector end = c.t1Left ? PlaneVector{c.xL, c.yL} : PlaneVector{c.xR, c.yR};
    return {start, PlaneVector{c.x1, c.y1}, PlaneVector{c.x2, c.y2}, end};
}

// The two halves of a cubic's control polygon (de Casteljau at 1/2).
std::array<ControlPolygon, 2> Halves(const ControlPolygon& q)
{
    const auto mid = [](const PlaneVector& u, const PlaneVector& v) {
        return PlaneVector{(u.x + v.x) / 2, (u.y + v.y) / 2};
    };
    const PlaneVector m01 = mid(q[0], q[1]), m12 = mid(q[1], q[2]), m23 = mid(q[2], q[3]);
    const PlaneVector m012 = mid(m01, m12), m123 = mid(m12, m23), m = mid(m012, m123);
    return {ControlPolygon{q[0], m01, m012, m}, ControlPolygon{m, m123, m23, q[3]}};
}

// Whether the point lies within 1e-6 pt of the piece, measured across its longer extent.
bool PointNearPiece(const PlaneVector& p, const PathGeometry& g, const CurvePiece& piece,
                    RootList& roots)
{
    // The search accepts points within 1e-6 pt of the piece's points at parameters up to 1e-7
    // beyond its ends, which lie within 3e-7 times the segment's longest control side of the
    // piece's control polygon (the speed is at most three times that side): a point farther
    // from the polygon has none. The margin is ten times as wide, and wider still for rounding
    // far from the origin. Three times the sides are the derivative's Bernstein coefficients,
    // read from the coefficients the solvers used just before (the control points themselves
    // are seldom in the cache), and taken a thousandth longer for their rounding. Far from the
    // origin a tiny segment's coefficients can still give sides shorter than its points do, by a
    // few rounding units of its coordinates: far less than the tenfold slack and the term for
    // rounding far from the origin, so no point the search accepts is left out.
    const int i = piece.segment;
    const auto squared = [](double dx, double dy) { return dx * dx + dy * dy; };
    const double ax = g.xCoef1[i], bx = g.xCoef2[i], cx = g.xCoef3[i];
    const double ay = g.yCoef1[i], by = g.yCoef2[i], cy = g.yCoef3[i];
    const double threeSides =
        std::sqrt(std::max({squared(ax, ay), squared(ax + bx, ay + by),
                            squared(ax + 2 * bx + 3 * cx, ay + 2 * by + 3 * cy)}));
    const double margin = 10 * (kMeetingDistance + 1.001e-7 * threeSides) +
                          1e-9 * std::max(std::fabs(p.x), std::fabs(p.y));
    if (PolygonsApart(std::array<PlaneVector, 1>{p}, ControlPolygonOf(OutlineOf(piece)), margin))
        return false;
    const bool alongX = std::fabs(piece.xR - piece.xL) >= std::fabs(piece.yR - piece.yL);
    LineIntoSegment(g, piece.segment, p.x, p.y, alongX ? 0.0 : 1.0, alongX ? 1.0 : 0.0, true,
                    roots);
    for (const std::complex<double>& r : roots) {
        const double t = r.real();
        if (!IsApproxEqual(r.imag(), 0.0) || !IsGreaterOrApproxEqual(t, piece.t0) ||
            !IsLessOrApproxEqual(t, piece.t1))
            continue;
        const PlaneVector q = PointOn(g, piece.segment, t);
        if (Length({q.x - p.x, q.y - p.y}) <= kMeetingDistance) return true;
    }
    return false;
}

// Whether one piece lies along the other: its ends and its middle within 1e-6 pt of it.
bool RunAlong(const PathGeometry& g, const CurvePiece& piece, const PathGeometry& other,
              const CurvePiece& otherPiece, RootList& roots)
{
    for (const double t : {piece.t0, piece.tm, piece.t1})
        if (!PointNearPiece(PointOn(g, piece.segment, t), other, otherPiece, roots)) return false;
    return true;
}

// Whether either piece lies along the other; a rising piece never lies along a falling one.
bool RunsAlong(const PathGeometry& ga, const CurvePiece& a, const PathGeometry& gb,
               const CurvePiece& b, RootList& roots)
{
    if (a.rising != b.rising) return false;
    return RunAlong(ga, a, gb, b, roots) || RunAlong(gb, b, ga, a, roots);
}

// Solvers of the iterative kind record a meeting unless it lies at an end of both pieces'
// segments (meetings at anchors of both paths are the anchor rule's).
void RecordUnlessAtBothEnds(PairSolve& pair, double tA, double tB)
{
    if (AtEnd(tA) && AtEnd(tB)) return;
    pair.Record(tA, tB);
}

// One piece rises, the other falls: at most one meeting, found from the chords' crossings,
// corrected along the tangents, then by ten Newton steps that must all stay in the pieces.
void SolveCrossing(PairSolve& pair)
{
    const CurvePiece& a = pair.a;
    const CurvePiece& b = pair.b;
    const auto pick = [&](const PathGeometry& g, const CurvePiece& into, const PlaneVector& through,
                          const PlaneVector& direction) {
        LineIntoSegment(g, into.segment, through.x, through.y, direction.x, direction.y, true,
                        pair.roots);
        return FirstRootBetween(into.tL, into.tR, pair.roots);
    };
    const auto tangentIntoA = [&](double tB) {
        return pick(pair.ga, a, PointOn(pair.gb, b.segment, tB), SlopeOn(pair.gb, b.segment, tB));
    };
    const auto tangentIntoB = [&](double tA) {
        return pick(pair.gb, b, PointOn(pair.ga, a.segment, tA), SlopeOn(pair.ga, a.segment, tA));
    };
    // Where A's chord crosses B, then the tangent of B there into A and the tangent of A into
    // B; when A's chord misses B, the same from where B's chord crosses A, roles swapped. (B's
    // chord is drawn only then: when A's chord meets B, the tangents replace its crossing.)
    double tA = 0.0;
    double tB = pick(pair.gb, b, {a.xL, a.yL}, {a.xR - a.xL, a.yR - a.yL});
    if (Picked(tB)) {
        tA = tangentIntoA(tB);
        tB = tangentIntoB(tA);
    } else {
        tA = pick(pair.ga, a, {b.xL, b.yL}, {b.xR - b.xL, b.yR - b.yL});
        if (!Picked(tA)) return;
        tB = tangentIntoB(tA);
        tA = tangentIntoA(tB);
    }
    const auto outside = [](double t, const CurvePiece& piece) {
        return IsClearlyLess(t, piece.t0) || IsClearlyGreater(t, piece.t1);
    };
    for (int step = 0; step < kSteps; ++step) {
        const PlaneVector p = PointOn(pair.ga, a.segment, tA), q = PointOn(pair.gb, b.segment, tB);
        const PlaneVector sa = SlopeOn(pair.ga, a.segment, tA),
                          sb = SlopeOn(pair.gb, b.segment, tB);
        const double det = sb.x * sa.y - sa.x * sb.y;
        if (IsApproxEqual(det, 0.0)) return;
        const double dx = p.x - q.x, dy = p.y - q.y;
        const double nextA = tA - (-sb.y * dx + sb.x * dy) / det;
        const double nextB = tB - (-sa.y * dx + sa.x * dy) / det;
        // A step is a function of the parameters alone: one that leaves both with the same bits
        // is repeated by every step after it, so the steps end there.
        const bool still =
            std::bit_cast<std::uint64_t>(nextA) == std::bit_cast<std::uint64_t>(tA) &&
            std::bit_cast<std::uint64_t>(nextB) == std::bit_cast<std::uint64_t>(tB);
        tA = nextA;
        tB = nextB;
        if (outside(tA, a) || outside(tB, b)) return;
        if (still) break;
    }
    RecordUnlessAtBothEnds(pair, tA, tB);
}

// Both rise (or both fall) and they bend opposite ways: at most two meetings, one found from
// the left ends and one from the right ends by tangents drawn alternately on either piece.
void SolveOppositeBending(PairSolve& pair)
{
    for (int pass = 0; pass < 2; ++pass) {
        const bool left = pass == 0;
        Walker wa{&pair.ga, &pair.a, left ? pair.a.tL : pair.a.tR, left ? pair.a.tR : pair.a.tL};
        Walker wb{&pair.gb, &pair.b, left ? pair.b.tL : pair.b.tR, left ? pair.b.tR : pair.b.tL};
        const bool firstIsA = left ? pair.b.xL <= pair.a.xL : !(pair.b.xR <= pair.a.xR);
        Walker& first = firstIsA ? wa : wb;
        Walker& second = firstIsA ? wb : wa;
        PlaneVector current = first.At(first.t);
        double changeF = 1.0, changeS = 1.0;
        bool converged = false;
        int steps = 0;
        for (; steps < kSteps; ++steps) {
            double t = 0.0;
            if (!second.Pick(current, first.Slope(first.t), pair.roots, t)) {
                converged = changeS < kParameterGap;
                break;
            }
            current = second.At(t);
            changeS = std::fabs(t - second.t);
            second.t = t;
            if (!first.Pick(current, second.Slope(second.t), pair.roots, t)) {
                converged = changeF < kParameterGap;
                break;
            }
            current = first.At(t);
            changeF = std::fabs(t - first.t);
            first.t = t;
            if (changeF < kParameterGap) {
                converged = true;
                break;
            }
        }
        if (steps == kSteps || converged) RecordUnlessAtBothEnds(pair, wa.t, wb.t);
    }
}

// Both rise (or both fall) and they bend the same way: the meetings from left to right, each
// by sweeps that draw a tangent on one piece and a line toward the other piece's right end.
void SolveSameBending(PairSolve& pair)
{
    const CurvePiece& a = pair.a;
    const CurvePiece& b = pair.b;
    Walker wa{&pair.ga, &a, a.tL, a.tR};
    Walker wb{&pair.gb, &b, b.tL, b.tR};
    const bool rising = a.rising;
    const bool vertical = rising == a.bendsUp;
    bool firstIsA = true;
    PlaneVector current;
    double t = 0.0;
    if (vertical) {
        // The start on a vertical line through the left end that lies farther right.
        const bool bFirst = pair.gb.PointX(b.segment, b.tL) <= pair.ga.PointX(a.segment, a.tL);
        Walker& moved = bFirst ? wb : wa;
        const CurvePiece& other = bFirst ? a : b;
        if (!moved.Pick({other.xL, other.yL}, {0.0, 1.0}, pair.roots, t)) return;
        moved.t = t;
        const double y = moved.At(t).y;
        if ((rising && other.yL < y) || (!rising && y < other.yL)) {
            firstIsA = !bFirst;
            current = {other.xL, y};
        } else {
            firstIsA = bFirst;
            current = {other.xL, other.yL};
        }
    } else {
        // The start on a horizontal line through the left end that lies farther up (rising)
        // or down (falling).
        const double yA = pair.ga.PointY(a.segment, a.tL), yB = pair.gb.PointY(b.segment, b.tL);
        const bool aMoves = (rising && yA < yB) || (!rising && yB < yA);
        Walker& moved = aMoves ? wa : wb;
        const CurvePiece& other = aMoves ? b : a;
        if (!moved.Pick({other.xL, other.yL}, {1.0, 0.0}, pair.roots, t)) return;
        moved.t = t;
        const double x = moved.At(t).x;
        if (other.xL <= x) {
            firstIsA = aMoves;
            current = {x, other.yL};
        } else {
            firstIsA = !aMoves;
            current = {other.xL, other.yL};
        }
    }
    Walker* first = firstIsA ? &wa : &wb;
    Walker* second = firstIsA ? &wb : &wa;
    PlaneVector target{second->piece->xR, second->piece->yR};
    for (int sweep = 0; sweep < kSweeps; ++sweep) {
        double changeF = 1.0, changeS = 1.0;
        bool converged = false;
        int steps = 0;
        for (; steps < kSweepSteps; ++steps) {
            if (!second->Pick(current, first->Slope(first->t), pair.roots, t)) {
                converged = changeS < kParameterGap;
                break;
            }
            current = second->At(t);
            changeS = std::fabs(t - second->t);
            second->t = t;
            if (!first->Pick(current, {target.x - current.x, target.y - current.y}, pair.roots,
                             t)) {
                converged = changeF < kParameterGap;
                break;
            }
            current = first->At(t);
            changeF = std::fabs(t - first->t);
            first->t = t;
            if (changeF < kParameterGap) {
                converged = true;
                break;
            }
        }
        if (steps < kSweepSteps && !converged) return;
        RecordUnlessAtBothEnds(pair, wa.t, wb.t);
        std::swap(first, second);
        for (Walker* w : {first, second}) w->t += w->end > w->t ? kStepPast : -kStepPast;
        target = {second->piece->xR, second->piece->yR};
    }
}

// A pair with a straight segment: the line of the straight segment L into the other segment K
// (unscaled), then each crossing found back on L along L's longer extent.
void SolveStraightSegments(const PathGeometry& gk, int sa, const PathGeometry& gl, int sb,
                           bool samePath, std::vector<IntersectionRecord>& out)
{
    const bool lIsA = gk.IsStraightSegment(sa);
    const PathGeometry& gL = lIsA ? gk : gl;
    const PathGeometry& gK = lIsA ? gl : gk;
    const int iL = lIsA ? sa : sb;
    const int iK = lIsA ? sb : sa;
    const double lx0 = gL.x0[iL], ly0 = gL.y0[iL], lx3 = gL.x3[iL], ly3 = gL.y3[iL];
    RootList crossings;
    LineIntoSegment(gK, iK, lx0, ly0, lx3 - lx0, ly3 - ly0, false, crossings);
    RootList roots;
    for (const std::complex<double>& c : crossings) {
        const double r = c.real();
        if (!IsApproxEqual(c.imag(), 0.0) || !InUnitRange(r)) continue;
        const PlaneVector p = PointOn(gK, iK, r);
        const bool alongX = std::fabs(ly3 - ly0) <= std::fabs(lx3 - lx0);
        roots.clear();
        if (alongX)
            SolvePolynomial(0.0, gL.xCoef3[iL], gL.xCoef2[iL], gL.xCoef1[iL], gL.xCoef0[iL] - p.x,
                            roots);
        else
            SolvePolynomial(0.0, gL.yCoef3[iL], gL.yCoef2[iL], gL.yCoef1[iL], gL.yCoef0[iL] - p.y,
                            roots);
        const auto s = std::find_if(roots.begin(), roots.end(), [](const std::complex<double>& z) {
            return IsApproxEqual(z.imag(), 0.0) && InUnitRange(z.real());
        });
        if (s == roots.end()) continue;
        const double ts = s->real();
        const auto near = [](double v, double w) {
            return IsApproxEqualWithin(v, w, kParameterGap);
        };
        if (samePath && ((iL - iK == 1 && near(ts, 0.0) && near(r, 1.0)) ||
                         (iK - iL == 1 && near(ts, 1.0) && near(r, 0.0))))
            continue;
        if (IsApproxInteger(iK + r) && IsApproxInteger(ts)) continue;
        if (lIsA)
            PairSolve::RecordMeeting(gk, sa, ts, gl, sb, r, out);
        else
            PairSolve::RecordMeeting(gk, sa, r, gl, sb, ts, out);
    }
}

// Where the solvers give up on two pieces that do meet (a meeting at a piece end, where their
// picks exclude the ends; Newton's steps leaving the pieces; a lost pick). Over the stretch of
// the axis both pieces cover (the longer of the x and the y stretch), the pieces are monotone: a
// gap between them that vanishes at an end of the stretch is a meeting there, and one that
// changes sign between the ends is a crossing, found by halving the stretch. Two meetings
// between ends with gaps of one sign stay missed. The shared point of two pieces of one path
// that follow each other is no meeting.
class MissedMeeting {
public:
    MissedMeeting(PairSolve& pair, bool samePath) : pair_(pair), samePath_(samePath) {}

    void Find()
    {
        const CurvePiece& a = pair_.a;
        const CurvePiece& b = pair_.b;
        const double xlo = std::max(a.xL, b.xL), xhi = std::min(a.xR, b.xR);
        const double ylo = std::max(std::min(a.yL, a.yR), std::min(b.yL, b.yR));
        const double yhi = std::min(std::max(a.yL, a.yR), std::max(b.yL, b.yR));
        alongX_ = xhi - xlo >= yhi - ylo;
        const double lo = alongX_ ? xlo : ylo, hi = alongX_ ? xhi : yhi;
        if (!(hi >= lo - kParameterGap)) return;
        Cut low, high;
        if (!CutAt(lo, low, true) || !CutAt(hi, high, true)) return;
        // A gap that vanishes at an end is a meeting there; at the shared point of two pieces of
        // one path, the gap just inside that end tells the side instead.
        const double nudge = (hi - lo) * kNudge;
        Cut middle;
        if (std::fabs(low.gap) <= kMeetingDistance && std::fabs(high.gap) <= kMeetingDistance &&
            CutAt((lo + hi) / 2, middle) && std::fabs(middle.gap) <= kMeetingDistance)
            return;  // the pieces run along each other over the stretch
        for (Cut* end : {&low, &high}) {
            if (std::fabs(end->gap) > kMeetingDistance) continue;
            if (!SharedPoint(*end)) {
                RecordUnlessAtBothEnds(pair_, end->tA, end->tB);
                continue;
            }
            if (!(nudge > 0) || !CutAt(end->level + (end == &low ? nudge : -nudge), *end) ||
                std::fabs(end->gap) <= kMeetingDistance)
                return;
        }
        if (std::fabs(low.gap) <= kMeetingDistance || std::fabs(high.gap) <= kMeetingDistance)
            return;
        if ((low.gap > 0) == (high.gap > 0)) {
            // Two crossings show as a gap of the other sign in the middle; a rising and a
            // falling piece cross once at most.
            if (pair_.a.rising != pair_.b.rising || !CutAt((low.level + high.level) / 2, middle) ||
                (middle.gap > 0) == (low.gap > 0))
                return;
            Halve(low, middle);
            Halve(middle, high);
            return;
        }
        Halve(low, high);
    }

private:
    // A level of the axis, the pieces' parameters there and the gap across the axis (A - B).
    struct Cut {
        double level = 0.0, tA = 0.0, tB = 0.0, gap = 0.0;
        bool solved = true;  // tA and tB are set
    };

    // The crossing between two cuts whose gaps differ in sign, by halving the stretch.
    void Halve(Cut low, Cut high)
    {
        // Halving: the gap changes sign between low and high.
        for (int step = 0; step < 60 && std::fabs(high.level - low.level) > kHalvingEnd; ++step) {
            Cut middle;
            if (!CutAt((low.level + high.level) / 2, middle)) return;
            ((middle.gap > 0) == (low.gap > 0) ? low : high) = middle;
        }
        Cut& met = std::fabs(low.gap) <= std::fabs(high.gap) ? low : high;
        if (!met.solved && !CutAt(met.level, met)) return;
        RecordUnlessAtBothEnds(pair_, met.tA, met.tB);
    }

    static constexpr double kHalvingEnd = 1e-4;
    // How far inside the stretch, as a share of it, the side is read next to a shared point.
    static constexpr double kNudge = 1e-3;

    bool ParameterAt(const PathGeometry& g, const CurvePiece& piece, double level, double& t)
    {
        const double endL = alongX_ ? piece.xL : piece.yL, endR = alongX_ ? piece.xR : piece.yR;
        if (level == endL) return t = piece.tL, true;
        if (level == endR) return t = piece.tR, true;
        LineIntoSegment(g, piece.segment, alongX_ ? level : 0.0, alongX_ ? 0.0 : level,
                        alongX_ ? 0.0 : 1.0, alongX_ ? 1.0 : 0.0, true, pair_.roots);
        t = FirstRootBetweenInclusive(piece.t0, piece.t1, pair_.roots);
        return Picked(t);
    }

    // The cut at a level. With sideOnly, a level at an end of one piece whose other coordinate
    // lies beyond the other piece's range by more than 1e-6 gives the gap's side from the
    // ranges alone (a gap no larger than the true one, parameters unset).
    bool CutAt(double level, Cut& cut, bool sideOnly = false)
    {
        cut.level = level;
        cut.solved = true;
        if (sideOnly) {
            const auto side = [&](const CurvePiece& own, const CurvePiece& other, double sign) {
                const double endL = alongX_ ? own.xL : own.yL, endR = alongX_ ? own.xR : own.yR;
                if (level != endL && level != endR) return false;
                const double v =
                    level == endL ? (alongX_ ? own.yL : own.xL) : (alongX_ ? own.yR : own.xR);
                const double lo = alongX_ ? std::min(other.yL, other.yR) : other.xL;
                const double hi = alongX_ ? std::max(other.yL, other.yR) : other.xR;
                const double beyond = v > hi ? v - hi : (v < lo ? v - lo : 0.0);
                if (std::fabs(beyond) <= kMeetingDistance) return false;
                cut.gap = sign * beyond;
                cut.solved = false;
                return true;
            };
            if (side(pair_.a, pair_.b, 1.0) || side(pair_.b, pair_.a, -1.0)) return true;
        }
        if (!ParameterAt(pair_.ga, pair_.a, level, cut.tA) ||
            !ParameterAt(pair_.gb, pair_.b, level, cut.tB))
            return false;
        const PlaneVector p = PointOn(pair_.ga, pair_.a.segment, cut.tA);
        const PlaneVector q = PointOn(pair_.gb, pair_.b.segment, cut.tB);
        cut.gap = alongX_ ? p.y - q.y : p.x - q.x;
        return std::isfinite(cut.gap);
    }

    bool SharedPoint(const Cut& cut) const
    {
        const double uA = pair_.a.segment + cut.tA, uB = pair_.b.segment + cut.tB;
        return samePath_ &&
               (IsApproxEqualWithin(uA, uB, kParameterGap) ||
                (pair_.ga.closed &&
                 IsApproxEqualWithin(std::fabs(uA - uB), pair_.ga.segmentCount, kParameterGap)));
    }

    PairSolve& pair_;
    bool samePath_;
    bool alongX_ = true;
};

// The triangle a piece lies in: its two ends and the corner of its box on the side it bulges
// to (a piece is monotone in x and y and bends one way).
std::array<PlaneVector, 3> TriangleOf(const PieceOutline& c)
{
    // Bending up, the piece runs below its chord: rising, toward the lower right corner,
    // falling, toward the lower left one; bending down, toward the upper left or right one.
    const bool right = c.rising == c.bendsUp;
    const double ylo = std::min(c.yL, c.yR), yhi = std::max(c.yL, c.yR);
    const PlaneVector corner{right ? c.xR : c.xL, c.bendsUp ? ylo : yhi};
    return {PlaneVector{c.xL, c.yL}, PlaneVector{c.xR, c.yR}, corner};
}

// Whether the two pieces' triangles come within `margin` of each other.
bool PieceHullsMeet(const PieceOutline& a, const PieceOutline& b, double margin)
{
    return !PolygonsApart(TriangleOf(a), TriangleOf(b), margin);
}

// Whether the two pieces may come within `margin` of each other: false when their control
// polygons lie apart, or their chords do not cross and every half of one lies apart from every
// half of the other.
bool ControlPolygonsMeet(const PieceOutline& a, const PieceOutline& b, double margin)
{
    const ControlPolygon pa = ControlPolygonOf(a), pb = ControlPolygonOf(b);
    if (PolygonsApart(pa, pb, margin)) return false;
    const auto side = [](const PlaneVector& u, const PlaneVector& v, const PlaneVector& w) {
        return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x);
    };
    const double a0 = side(pb[0], pb[3], pa[0]), a3 = side(pb[0], pb[3], pa[3]);
    const double b0 = side(pa[0], pa[3], pb[0]), b3 = side(pa[0], pa[3], pb[3]);
    // Chords that cross each other: the pair is solved, even where all the halves lie apart.
    // Its solver may then reach a meeting of a neighbouring piece of the same segment, whose
    // record the search has always kept (a second record of that meeting).
    if (b0 * b3 < 0 && a0 * a3 < 0) return true;
    // Most other pairs that get here meet, mostly near where their chords come closest: the
    // halves nearer the other chord are tried first, and the first pair of halves that does
    // not lie apart ends the test (the order changes nothing else).
    const std::size_t nearA = std::fabs(a3) < std::fabs(a0) ? 1 : 0;
    const std::size_t nearB = std::fabs(b3) < std::fabs(b0) ? 1 : 0;
    const std::array<ControlPolygon, 2> ha = Halves(pa), hb = Halves(pb);
    for (const std::size_t i : {nearA, 1 - nearA})
        for (const std::size_t j : {nearB, 1 - nearB})
            if (!PolygonsApart(ha[i], hb[j], margin)) return true;
    return false;
}

// The box test of two pieces: pieces of one path that follow each other must overlap by more
// than 1e-6, others overlap or touch within 1e-6.
bool PieceBoxesMeet(const CurvePiece& a, const CurvePiece& b, bool adjacent)
{
    const double boxA[4] = {a.xL, a.yL, a.xR, a.yR};
    const double boxB[4] = {b.xL, b.yL, b.xR, b.yR};
    return adjacent ? SegmentBoxesOverlap(boxA, boxB) : SegmentBoxesTouch(boxA, boxB);
}

// Whether two pieces whose boxes meet may come within `margin` of each other: false when their
// triangles lie apart (the cheaper test, first) or their control polygons do (or, for chords
// that do not cross, all their halves). The pieces lie in these hulls: pieces farther apart
// than the margin hold no meeting of their own, and are left unsolved.
bool HullsMayMeet(const PieceOutline& a, const PieceOutline& b, double margin)
{
    return PieceHullsMeet(a, b, margin) && ControlPolygonsMeet(a, b, margin);
}

// Asks the processor to bring the memory at `address` into its caches ahead of a read; a hint
// only, and nothing where the compiler has no such built-in.
inline void PrefetchForRead(const void* address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

// Asks for every cache line of a piece: one address each 64 bytes, and its last byte.
inline void PrefetchPiece(const CurvePiece* piece)
{
    const char* const bytes = reinterpret_cast<const char*>(piece);
    for (std::size_t offset = 0; offset < sizeof(CurvePiece); offset += 64)
        PrefetchForRead(bytes + offset);
    PrefetchForRead(bytes + sizeof(CurvePiece) - 1);
}

}  // namespace

namespace {

// Whether SolveQuadratic(a, b, c) can give no root that AppendSplits keeps (imaginary part
// within 1e-7 of 0, real part in (0, 1)): true only when the quadratic keeps one sign on [0, 1]
// by more than any such root's value can be. On [0, 1] the quadratic is a weighted mean of its
// Bernstein coefficients c, c + b / 2, a + b + c, so it is at least their least magnitude when
// they share a sign. What the solver lists as a real root has a value of at most: with
// |a| <= 1e-7, |a t^2| <= 1e-7 (the linear root); a discriminant within 1e-7 of zero,
// (1e-7 + its rounding) / 4|a| (the double root -b / 2a); an imaginary part within 1e-7,
// |a| 1e-14 (the pair's real part); two real roots, their rounding, a few units of 2^-52 of
// (b^2 + 4|ac|) / |a| and of |a| + |b| + |c|. The margin is each of these, many times over.
bool QuadraticKeepsSignOnUnitRange(double a, double b, double c)
{
    const double b0 = c, b1 = c + b / 2, b2 = a + b + c;
    // Coefficients of both signs (about half the quadratics): no need for the margin.
    if (!(b0 > 0 && b1 > 0 && b2 > 0) && !(b0 < 0 && b1 < 0 && b2 < 0)) return false;
    const double size = std::fabs(a) + std::fabs(b) + std::fabs(c);
    const double fa = std::fabs(a);
    const double margin =
        (fa > kTolerance ? 1e-6 / fa + 1e-12 * (b * b + 4 * fa * std::fabs(c)) / fa : 1e-6) + 1e-6 +
        1e-13 * fa + 1e-12 * size;
    return (b0 > margin && b1 > margin && b2 > margin) ||
           (b0 < -margin && b1 < -margin && b2 < -margin);
}

// IntersectionSplitList appended to splits. Most tests here go either way at random (the
// roots kept, the order of a segment's values): they are made without branches where that is
// cheap, values written in any case and counted only when kept.
void AppendSplits(const PathGeometry& path, std::vector<double>& splits)
{
    const std::size_t begin = splits.size();
    const std::size_t segments = static_cast<std::size_t>(std::max(path.segmentCount, 0));
    // At most seven values for each segment, and the end.
    splits.resize(begin + 7 * segments + 1);
    double* const out = splits.data() + begin;
    std::size_t count = 0;
    // Each value is compared with the one before it in the sorted list of all values, whether
    // or not that one was kept; the first is kept as it is.
    double previous = 0.0;
    bool first = true;
    const auto add = [&](double value) {
        const bool repeated = !first && IsApproxEqualWithin(value, previous, kParameterGap);
        out[count] = !first && IsApproxInteger(value) ? std::floor(value + 0.1) : value;
        count += repeated ? 0 : 1;
        previous = value;
        first = false;
    };
    for (int i = 0; i < path.segmentCount; ++i) {
        // The values of segment i lie in [i, i + 1), i itself the least: sorted segment by
        // segment, the list is sorted.
        double values[6];  // at most two roots of each quadratic
        int n = 0;
        const double A = 3 * path.xCoef3[i], B = 2 * path.xCoef2[i], C = path.xCoef1[i];
        const double D = 3 * path.yCoef3[i], E = 2 * path.yCoef2[i], F = path.yCoef1[i];
        // The real roots in (0, 1) of each quadratic, in the solver's order. A quadratic that
        // keeps its sign on [0, 1] gives none: left unsolved.
        const auto solve = [&](double a, double b, double c) {
            if (QuadraticKeepsSignOnUnitRange(a, b, c)) return;
            std::complex<double> found[2];
            const int roots = SolveQuadratic(a, b, c, found);
            for (int k = 0; k < roots; ++k) {
                // The three tests as 0 or 1, all made, so that no branch depends on them.
                const int kept = static_cast<int>(IsApproxEqual(found[k].imag(), 0.0)) &
                                 static_cast<int>(IsClearlyGreater(found[k].real(), 0.0)) &
                                 static_cast<int>(IsClearlyLess(found[k].real(), 1.0));
                values[n] = i + found[k].real();
                n += kept;
            }
        };
        solve(A, B, C);
        solve(D, E, F);
        solve(A * E - B * D, 2 * (A * F - C * D), B * F - C * E);
        // Each root placed at its rank (ties in their order, as a stable sort).
        double sorted[6];
        for (int k = 0; k < n; ++k) {
            int rank = 0;
            for (int j = 0; j < n; ++j)
                rank += (values[j] < values[k]) | ((values[j] == values[k]) & (j < k));
            sorted[rank] = values[k];
        }
        add(i);
        for (int k = 0; k < n; ++k) add(sorted[k]);
    }
    add(path.segmentCount);
    splits.resize(begin + count);
}

// CurvePieces appended to pieces. Each point of a segment is evaluated once: the t1 end of a
// piece is the t0 end of the next one on the same segment.
void AppendPieces(const PathGeometry& path, std::span<const double> splits,
                  std::vector<CurvePiece>& pieces)
{
    int segment = -1;
    double t = 0.0;
    PlaneVector at, slope;  // the point and the derivative at (segment, t)
    // The coefficients of the segment, read once for all its pieces (the pieces written in
    // between could otherwise be the arrays, for all the compiler knows).
    double x3 = 0, x2 = 0, x1 = 0, x0 = 0, y3 = 0, y2 = 0, y1 = 0, y0 = 0;
    double dx2 = 0, dx1 = 0, dx0 = 0, dy2 = 0, dy1 = 0, dy0 = 0;
    double ddx1 = 0, ddx0 = 0, ddy1 = 0, ddy0 = 0;
    const auto pointAt = [&](double s) {
        return PlaneVector{EvalCubic(x3, x2, x1, x0, s), EvalCubic(y3, y2, y1, y0, s)};
    };
    const auto slopeAt = [&](double s) {
        return PlaneVector{EvalQuadratic(dx2, dx1, dx0, s), EvalQuadratic(dy2, dy1, dy0, s)};
    };
    for (std::size_t k = 1; k < splits.size(); ++k) {
        // Split parameters are not negative: there the floor is the truncation, without a call.
        const double middle = (splits[k - 1] + splits[k]) / 2;
        const int i = middle >= 0 ? static_cast<int>(middle) : static_cast<int>(std::floor(middle));
        const double t0 = splits[k - 1] - i, t1 = splits[k] - i, tm = (t0 + t1) / 2;
        if (i != segment) {
            x3 = path.xCoef3[i], x2 = path.xCoef2[i], x1 = path.xCoef1[i], x0 = path.xCoef0[i];
            y3 = path.yCoef3[i], y2 = path.yCoef2[i], y1 = path.yCoef1[i], y0 = path.yCoef0[i];
            dx2 = path.dxCoef2[i], dx1 = path.dxCoef1[i], dx0 = path.dxCoef0[i];
            dy2 = path.dyCoef2[i], dy1 = path.dyCoef1[i], dy0 = path.dyCoef0[i];
            ddx1 = path.ddxCoef1[i], ddx0 = path.ddxCoef0[i];
            ddy1 = path.ddyCoef1[i], ddy0 = path.ddyCoef0[i];
        }
        if (i != segment || t0 != t) {
            at = pointAt(t0);
            slope = slopeAt(t0);
        }
        const PlaneVector start = at, startSlope = slope;
        segment = i;
        t = t1;
        at = pointAt(t1);
        slope = slopeAt(t1);
        // Which end is right goes either way at random: the ends are picked by index, without
        // a branch.
        const std::size_t t1Right = at.x > start.x ? 1 : 0;
        const PlaneVector ends[2] = {start, at};
        const double endParameters[2] = {t0, t1};
        const PlaneVector& left = ends[1 - t1Right];
        const PlaneVector& right = ends[t1Right];
        const PlaneVector d = slopeAt(tm);
        const double dx = d.x, dy = d.y;
        const double ddx = EvalLinear(ddx1, ddx0, tm);
        const double ddy = EvalLinear(ddy1, ddy0, tm);
        const double third = (t1 - t0) / 3;
        // Built whole: no field is written twice.
        pieces.push_back(CurvePiece{.segment = i,
                                    .t0 = t0,
                                    .t1 = t1,
                                    .tm = tm,
                                    .tL = endParameters[1 - t1Right],
                                    .tR = endParameters[t1Right],
                                    .xL = left.x,
                                    .yL = left.y,
                                    .xR = right.x,
                                    .yR = right.y,
                                    .rising = dx * dy > 0,
                                    .bendsUp = (dx * ddy - ddx * dy) * dx >= 0,
                                    .x1 = start.x + third * startSlope.x,
                                    .y1 = start.y + third * startSlope.y,
                                    .x2 = at.x - third * slope.x,
                                    .y2 = at.y - third * slope.y});
    }
}

}  // namespace

std::vector<double> IntersectionSplitList(const PathGeometry& path)
{
    std::vector<double> splits;
    AppendSplits(path, splits);
    return splits;
}

std::vector<CurvePiece> CurvePieces(const PathGeometry& path, const std::vector<double>& splits)
{
    std::vector<CurvePiece> pieces;
    if (splits.size() > 1) pieces.reserve(splits.size() - 1);
    AppendPieces(path, splits, pieces);
    return pieces;
}

PiecedPath MakePiecedPath(const PathGeometry& path)
{
    return {&path, CurvePieces(path, IntersectionSplitList(path))};
}

namespace {

// A path and its pieces as the pair solvers read them: the pieces of a PiecedPath, or the
// stretch of one array that holds the pieces of every path of a search.
struct PiecesOf {
    const PathGeometry* path = nullptr;
    std::span<const CurvePiece> pieces;
};

// The buffers one piece pair's solvers fill, kept from pair to pair.
struct PairScratch {
    RootList roots;
    std::vector<IntersectionRecord> found;
};

// IntersectPiecePair with the pair's straightness known (either piece on a straight segment),
// its box and hull tests perhaps passed already (tested), and the buffers given.
void SolvePiecePair(const PiecesOf& first, int a, const PiecesOf& second, int b, bool samePath,
                    bool straightPair, bool tested, SolvedSegmentPairs& solved,
                    PairScratch& scratch, std::vector<IntersectionRecord>& records)
{
    const CurvePiece& pa = first.pieces[static_cast<std::size_t>(a)];
    const CurvePiece& pb = second.pieces[static_cast<std::size_t>(b)];
    const PathGeometry& ga = *first.path;
    const PathGeometry& gb = *second.path;
    const std::pair<int, int> segments{pa.segment, pb.segment};
    if (!solved.empty() && solved.contains(segments)) return;
    if (straightPair) {
        SolveStraightSegments(ga, pa.segment, gb, pb.segment, samePath, records);
        solved.insert(segments);
        return;
    }
    if (!tested && (!PieceBoxesMeet(pa, pb, samePath && b == a + 1) ||
                    !HullsMayMeet(OutlineOf(pa), OutlineOf(pb), kHullMargin)))
        return;
    std::vector<IntersectionRecord>& found = scratch.found;
    found.clear();
    PairSolve pair{ga, pa, gb, pb, found, scratch.roots};
    if (pa.rising != pb.rising)
        SolveCrossing(pair);
    else if (pa.bendsUp != pb.bendsUp)
        SolveOppositeBending(pair);
    else
        SolveSameBending(pair);
    if (found.empty()) MissedMeeting(pair, samePath).Find();
    if (found.empty()) return;
    if (RunsAlong(ga, pa, gb, pb, pair.roots)) return;
    // A meeting at an end of both pieces where the piece across that end runs along the other
    // piece is where two curves lying on each other are cut into pieces: no meeting either.
    const auto across = [&](const PiecesOf& path, int index, double t) -> const CurvePiece* {
        const CurvePiece& piece = path.pieces[static_cast<std::size_t>(index)];
        const int count = static_cast<int>(path.pieces.size());
        int next = -1;
        if (IsApproxEqualWithin(t, piece.t0, kParameterGap))
            next = index > 0 ? index - 1 : (path.path->closed ? count - 1 : -1);
        else if (IsApproxEqualWithin(t, piece.t1, kParameterGap))
            next = index + 1 < count ? index + 1 : (path.path->closed ? 0 : -1);
        return next < 0 ? nullptr : &path.pieces[static_cast<std::size_t>(next)];
    };
    for (const IntersectionRecord& r : found) {
        const double tA = r.firstParameter - pa.segment, tB = r.secondParameter - pb.segment;
        const CurvePiece* nextA = across(first, a, tA);
        const CurvePiece* nextB = across(second, b, tB);
        if (nextA != nullptr && nextB != nullptr &&
            (RunsAlong(ga, *nextA, gb, pb, pair.roots) ||
             RunsAlong(gb, *nextB, ga, pa, pair.roots)))
            continue;
        records.push_back(r);
    }
}

}  // namespace

void IntersectPiecePair(const PiecedPath& first, int a, const PiecedPath& second, int b,
                        bool samePath, SolvedSegmentPairs& solved,
                        std::vector<IntersectionRecord>& records)
{
    const int sa = first.pieces[static_cast<std::size_t>(a)].segment;
    const int sb = second.pieces[static_cast<std::size_t>(b)].segment;
    PairScratch scratch;
    SolvePiecePair({first.path, first.pieces}, a, {second.path, second.pieces}, b, samePath,
                   first.path->IsStraightSegment(sa) || second.path->IsStraightSegment(sb), false,
                   solved, scratch, records);
}

void IntersectAnchors(const PathGeometry& first, const PathGeometry& second, bool samePath,
                      std::vector<IntersectionRecord>& records)
{
    for (int a = 0; a < first.anchorCount; ++a) {
        for (int b = samePath ? a + 1 : 0; b < second.anchorCount; ++b) {
            if (IsApproxEqual(first.x0[a], second.x0[b]) &&
                IsApproxEqual(first.y0[a], second.y0[b]))
                records.push_back(
                    {first.x0[a], first.y0[a], static_cast<double>(a), static_cast<double>(b)});
        }
    }
}

namespace {

// A piece in the sweep: the piece, its path, its index there, the first piece of its segment
// and whether that segment is straight. The sweep's members carry the boxes; the piece itself
// is read for the hull tests of the pairs whose boxes meet.
struct SweepItem {
    const CurvePiece* piece = nullptr;
    int path = 0;
    int index = 0;
    int segment = 0;
    int firstOfSegment = 0;
    bool straight = false;

    double xmin() const { return piece->xL; }
    double xmax() const { return piece->xR; }
    double ymin() const { return std::min(piece->yL, piece->yR); }
    double ymax() const { return std::max(piece->yL, piece->yR); }
};

// Entries (key, position) in ascending order of the keys (equal keys in any order, keys that
// are not numbers last). The keys are spread over about as many buckets as there are entries,
// each a range of keys, and each bucket is sorted on its own: linear time for keys spread
// evenly, such as the left edges of pieces or the anchors of paths over a page.
using KeyedPosition = std::pair<double, std::uint32_t>;

// Sorts each range data[start[r] .. start[r + 1]) on its own: by insertion when it is short,
// as the ranges of bucket sorts mostly are.
template <typename T, typename Index, typename Less>
void SortEachRange(T* data, const std::vector<Index>& start, Less less)
{
    for (std::size_t r = 0; r + 1 < start.size(); ++r) {
        T* const first = data + start[r];
        T* const last = data + start[r + 1];
        if (last - first > 32) {
            std::sort(first, last, less);
            continue;
        }
        if (last - first < 2) continue;
        // Each element that is less than the one before it is held and the larger ones before
        // it are moved up one place: the order of swapping it down, at one copy a place.
        for (T* i = first + 1; i != last; ++i) {
            if (!less(*i, *(i - 1))) continue;
            T held = *i;
            T* j = i;
            do {
                *j = *(j - 1);
                --j;
            } while (j != first && less(held, *(j - 1)));
            *j = held;
        }
    }
}

std::vector<KeyedPosition> SortedByKey(std::vector<KeyedPosition> entries)
{
    // Keys that are not numbers compare with nothing: they go after all others, where they cut
    // no run of keys near one another.
    const auto byKey = [](const KeyedPosition& l, const KeyedPosition& r) {
        return l.first < r.first || (!std::isnan(l.first) && std::isnan(r.first));
    };
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    bool finite = true;
    for (const KeyedPosition& e : entries) {
        lo = std::min(lo, e.first);
        hi = std::max(hi, e.first);
        finite = finite && std::isfinite(e.first);
    }
    const double span = hi - lo;
    const std::size_t buckets = entries.size();
    const double width = span / static_cast<double>(buckets);
    // A key that is not finite has no bucket, nor has any key when the keys lie so close that
    // the width of a bucket rounds to 0.
    if (!(span > 0) || !std::isfinite(span) || !finite || !(width > 0)) {
        std::sort(entries.begin(), entries.end(), byKey);
        return entries;
    }
    // (key - lo) / width grows with the key, so the buckets come in key order.
    const auto bucketOf = [&](double key) {
        return std::min(buckets - 1, static_cast<std::size_t>((key - lo) / width));
    };
    std::vector<std::uint32_t> start(buckets + 1, 0);
    for (const KeyedPosition& e : entries) ++start[bucketOf(e.first) + 1];
    for (std::size_t b = 0; b < buckets; ++b) start[b + 1] += start[b];
    std::vector<KeyedPosition> sorted(entries.size());
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    for (const KeyedPosition& e : entries) sorted[fill[bucketOf(e.first)]++] = e;
    SortEachRange(sorted.data(), start, byKey);
    return sorted;
}

// Calls near(i, j) once for each pair of keys i != j (keyOf(0) .. keyOf(count - 1)) that are
// numbers and differ by at most `distance` (the larger less the smaller, rounded), in no
// particular order. The keys are counted into buckets of x, one for about every two keys, and
// each key is compared with those after it in bucket order up to the bucket of key + 2 *
// distance: a key within the distance above it is no larger than that sum, and one below it lies
// in its bucket or an earlier one. Keys whose buckets cannot be told apart (too close together or
// too far apart for a width of a double), and keys that crowd into few buckets (a cluster with a
// key far from it, where comparing each bucket's keys pairwise would take quadratic time), are
// compared through an order by key.
template <typename KeyOf, typename Near>
void ForNearKeys(std::size_t count, KeyOf keyOf, double distance, Near near)
{
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    std::size_t finite = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const double key = keyOf(k);
        if (!std::isfinite(key)) continue;
        lo = std::min(lo, key);
        hi = std::max(hi, key);
        ++finite;
    }
    const double span = hi - lo;
    const std::size_t buckets = std::max<std::size_t>(1, finite / 2);
    const double perWidth = static_cast<double>(buckets) / span;
    const auto inKeyOrder = [&] {
        std::vector<KeyedPosition> byKey;
        byKey.reserve(count);
        for (std::size_t k = 0; k < count; ++k)
            byKey.emplace_back(keyOf(k), static_cast<std::uint32_t>(k));
        byKey = SortedByKey(std::move(byKey));
        for (std::size_t i = 0; i < byKey.size(); ++i)
            for (std::size_t j = i + 1;
                 j < byKey.size() && byKey[j].first - byKey[i].first <= distance; ++j)
                near(byKey[i].second, byKey[j].second);
    };
    if (!(span > 0) || !std::isfinite(span) || !std::isfinite(perWidth)) return inKeyOrder();
    // (key - lo) * perWidth grows with the key, so the buckets come in key order.
    const double lastBucket = static_cast<double>(buckets - 1);
    const auto bucketOf = [&](double key) {
        return static_cast<std::size_t>(std::min((key - lo) * perWidth, lastBucket));
    };
    // Counted, summed up to the end of each bucket and filled from the ends down: bucket b is
    // then order[start[b] .. start[b + 1]). The positions take 4 bytes each and the keys are
    // read where they are, so that the lists stay small.
    std::vector<std::uint32_t> start(buckets + 1, 0);
    for (std::size_t k = 0; k < count; ++k)
        if (const double key = keyOf(k); std::isfinite(key)) ++start[bucketOf(key)];
    // Keys spread evenly fill about two to a bucket.
    constexpr std::uint32_t kCrowded = 32;
    if (*std::max_element(start.begin(), start.end() - 1) > kCrowded) return inKeyOrder();
    for (std::size_t b = 1; b < buckets; ++b) start[b] += start[b - 1];
    const auto order = std::make_unique_for_overwrite<std::uint32_t[]>(finite);
    for (std::size_t k = count; k-- > 0;)
        if (const double key = keyOf(k); std::isfinite(key))
            order[--start[bucketOf(key)]] = static_cast<std::uint32_t>(k);
    start[buckets] = static_cast<std::uint32_t>(finite);
    for (std::size_t i = 0; i < finite; ++i) {
        const double key = keyOf(order[i]);
        const std::size_t end = start[bucketOf(key + 2 * distance) + 1];
        for (std::size_t j = i + 1; j < end; ++j)
            if (std::fabs(keyOf(order[j]) - key) <= distance) near(order[i], order[j]);
    }
}

// What the sweep reads of an item, copied into each band it reaches so that a band's sweep
// reads its members one after another: its box, its position in the item list, the band of its
// widened lower edge, whether its segment is straight and whether it is the last piece of its
// path. A pair's box test needs nothing else, so most pairs are told apart without reading
// their items, which lie anywhere in a long list.
struct SweepMember {
    double xmin, xmax, ymin, ymax;
    std::uint32_t item;
    std::uint16_t firstBand;
    bool straight, lastOfPath;
};

// The pairs of items whose boxes, widened by slack, meet: each pair once, as their members,
// the earlier item first. The items come in (path, index) order, so the earlier item is the one
// of the smaller (path, index), and two pieces of one path follow each other when their items
// do and the first is not its path's last. The items are swept band by band of y, each band in
// x order: an item takes part in every band its box reaches, and a pair is visited in the band
// of the higher of its two lower edges, which both boxes reach.
template <typename Visit>
void SweepPairs(const std::vector<SweepItem>& items, double slack, Visit visit)
{
    if (items.empty()) return;
    double bottom = items[0].ymin(), top = items[0].ymax(), heights = 0.0;
    double left = HUGE_VAL, right = -HUGE_VAL;
    for (const SweepItem& item : items) {
        bottom = std::min(bottom, item.ymin());
        top = std::max(top, item.ymax());
        heights += item.ymax() - item.ymin();
        left = std::min(left, item.xmin());
        right = std::max(right, item.xmin());
    }
    // Bands six times as high as the average box (fewer copies of items that reach two bands;
    // more pairs in a band to tell apart by y), at most 1,024 of them.
    const double height =
        std::max({6 * heights / static_cast<double>(items.size()), (top - bottom) / 1024, 1e-3});
    // By a product, not a quotient: any band number that does not fall as y grows serves, since
    // pairs are told apart by their boxes and visited in the higher band of the two.
    const double perHeight = 1 / height;
    // A band of a y that is not a number (or of a height that is not) is band 0.
    const auto bandOf = [&](double y) {
        const double band = (y - bottom) * perHeight;
        return band > 0 ? static_cast<std::uint32_t>(std::min(band, 1024.0)) : std::uint32_t{0};
    };
    using Member = SweepMember;
    // The members of each band in the order of their left edges: each band is cut into as
    // many columns of x as it holds items on average, the members are counted into these cells
    // (band by band, each band's columns from left to right) and each cell is sorted on its
    // own. The column grows with x, so the cells of a band come in x order.
    const std::size_t bandCount = bandOf(top + slack) + 1;
    const std::size_t columns = std::max<std::size_t>(1, items.size() / bandCount);
    const double span = right - left;
    const double scale = span > 0 && std::isfinite(span) ? static_cast<double>(columns) / span : 0;
    const auto cellOf = [&](std::size_t band, double x) {
        const double column = (x - left) * scale;
        return band * columns + (column >= static_cast<double>(columns - 1)
                                     ? columns - 1
                                     : (column > 0 ? static_cast<std::size_t>(column) : 0));
    };
    const std::size_t cellCount = bandCount * columns;
    std::vector<std::size_t> cellStart(cellCount + 1, 0);
    for (const SweepItem& item : items) {
        const std::size_t last = bandOf(item.ymax() + slack);
        for (std::size_t b = bandOf(item.ymin() - slack); b <= last; ++b)
            ++cellStart[cellOf(b, item.xmin()) + 1];
    }
    for (std::size_t c = 0; c < cellCount; ++c) cellStart[c + 1] += cellStart[c];
    const auto members = std::make_unique_for_overwrite<Member[]>(cellStart[cellCount]);
    {
        std::vector<std::size_t> fill(cellStart.begin(), cellStart.end() - 1);
        for (std::size_t k = 0; k < items.size(); ++k) {
            const SweepItem& item = items[k];
            const std::uint32_t first = bandOf(item.ymin() - slack),
                                last = bandOf(item.ymax() + slack);
            const bool lastOfPath = k + 1 == items.size() || items[k + 1].path != item.path;
            const Member member{item.xmin(),
                                item.xmax(),
                                item.ymin(),
                                item.ymax(),
                                static_cast<std::uint32_t>(k),
                                static_cast<std::uint16_t>(first),
                                item.straight,
                                lastOfPath};
            for (std::size_t b = first; b <= last; ++b)
                members[fill[cellOf(b, member.xmin)]++] = member;
        }
    }
    SortEachRange(members.get(), cellStart,
                  [](const Member& l, const Member& r) { return l.xmin < r.xmin; });
    for (std::size_t band = 0; band < bandCount; ++band) {
        const std::size_t end = cellStart[(band + 1) * columns];
        for (std::size_t i = cellStart[band * columns]; i < end; ++i) {
            const Member& p = members[i];
            const double reach = p.xmax + slack;
            for (std::size_t j = i + 1; j < end && members[j].xmin <= reach; ++j) {
                const Member& q = members[j];
                if (q.ymin > p.ymax + slack || p.ymin > q.ymax + slack) continue;
                // bandOf is monotone: this is the band of the higher widened lower edge.
                if (std::max(p.firstBand, q.firstBand) != band) continue;
                if (p.item < q.item)
                    visit(p, q);
                else
                    visit(q, p);
            }
        }
    }
}

// A visit of the pair loop: paths k <= l, pieces a and b, and whether a straight segment is
// among them (then a and b are the first pieces of their segments).
struct PieceVisit {
    int k, l, a, b;
    bool straight;
    auto operator<=>(const PieceVisit&) const = default;
};

// Sorts the visits (by first path, then the rest): counted into one group per first path,
// then each group sorted on its own.
void SortVisits(std::vector<PieceVisit>& visits, std::size_t pathCount)
{
    std::vector<std::size_t> start(pathCount + 1, 0);
    for (const PieceVisit& v : visits) ++start[static_cast<std::size_t>(v.k) + 1];
    for (std::size_t k = 0; k < pathCount; ++k) start[k + 1] += start[k];
    std::vector<PieceVisit> sorted(visits.size());
    std::vector<std::size_t> fill(start.begin(), start.end() - 1);
    for (const PieceVisit& v : visits) sorted[fill[static_cast<std::size_t>(v.k)]++] = v;
    for (std::size_t k = 0; k < pathCount; ++k)
        std::sort(sorted.begin() + static_cast<std::ptrdiff_t>(start[k]),
                  sorted.begin() + static_cast<std::ptrdiff_t>(start[k + 1]));
    visits.swap(sorted);
}

}  // namespace

namespace {

// The pairs of sweep items of two different paths, not both straight, whose boxes come within
// kContactDistance of each other: where FindPathMeetings looks for touches.
using NearPieces = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// FindPathIntersections into its pieces and sweep items, which the caller keeps; with nearPieces
// also the pairs where touches are sought, from the same sweep.
IntersectionMap SearchPaths(std::span<const PathGeometry* const> paths,
                            std::vector<CurvePiece>& allPieces, std::vector<SweepItem>& items,
                            NearPieces* nearPieces)
{
    // The pieces of every path in one array, path after path (one allocation for the search
    // rather than one for each path); each path reads its stretch of it.
    // The split lists of all paths come first, one after another, so that the array is made
    // at its size.
    std::vector<std::size_t> pieceStart;
    pieceStart.reserve(paths.size() + 1);
    {
        std::vector<double> allSplits;
        std::vector<std::size_t> splitStart;
        splitStart.reserve(paths.size() + 1);
        std::size_t pieceCount = 0;
        for (const PathGeometry* g : paths) {
            const std::size_t begin = allSplits.size();
            splitStart.push_back(begin);
            AppendSplits(*g, allSplits);
            pieceCount += allSplits.size() - begin > 1 ? allSplits.size() - begin - 1 : 0;
        }
        splitStart.push_back(allSplits.size());
        allPieces.reserve(pieceCount);
        for (std::size_t k = 0; k < paths.size(); ++k) {
            pieceStart.push_back(allPieces.size());
            AppendPieces(*paths[k],
                         std::span<const double>(allSplits).subspan(
                             splitStart[k], splitStart[k + 1] - splitStart[k]),
                         allPieces);
        }
        pieceStart.push_back(allPieces.size());
    }
    std::vector<PiecesOf> pieced;
    pieced.reserve(paths.size());
    for (std::size_t k = 0; k < paths.size(); ++k)
        pieced.push_back({paths[k], std::span<const CurvePiece>(allPieces).subspan(
                                        pieceStart[k], pieceStart[k + 1] - pieceStart[k])});

    // The first piece of each segment: a pair with a straight segment is solved at the first
    // visit of its two segments. Pieces come in split order, so a segment's pieces follow one
    // another.
    items.reserve(allPieces.size());
    for (std::size_t k = 0; k < pieced.size(); ++k) {
        const PiecesOf& path = pieced[k];
        int first = 0;
        bool straight = false;
        for (std::size_t a = 0; a < path.pieces.size(); ++a) {
            const CurvePiece& p = path.pieces[a];
            if (a == 0 || p.segment != path.pieces[a - 1].segment) {
                first = static_cast<int>(a);
                straight = path.path->IsStraightSegment(p.segment);
            }
            items.push_back(
                {&p, static_cast<int>(k), static_cast<int>(a), p.segment, first, straight});
        }
    }
    std::vector<PieceVisit> visits;
    // Curved pieces are visited only when their boxes meet and their hulls may.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> boxed;
    // Sought with touches, the sweep reaches farther: pairs beyond its own slack are left to
    // the touches.
    const double slack = nearPieces != nullptr ? kContactDistance : kSweepSlack;
    SweepPairs(items, slack, [&](const SweepMember& p, const SweepMember& q) {
        if (nearPieces != nullptr) {
            if (items[p.item].path != items[q.item].path && !(p.straight && q.straight))
                nearPieces->emplace_back(p.item, q.item);
            if (q.xmin > p.xmax + kSweepSlack || p.xmin > q.xmax + kSweepSlack ||
                q.ymin > p.ymax + kSweepSlack || p.ymin > q.ymax + kSweepSlack)
                return;
        }
        if (p.straight || q.straight) {
            const SweepItem& a = items[p.item];
            const SweepItem& b = items[q.item];
            // A straight segment is one piece, never paired with itself.
            if (a.path == b.path && a.segment == b.segment) return;
            visits.push_back({a.path, b.path, a.firstOfSegment, b.firstOfSegment, true});
            return;
        }
        // The box test of PieceBoxesMeet on the members' copies of the pieces' boxes (it reads
        // only the extremes and the middle two of each coordinate's four values).
        const double boxP[4] = {p.xmin, p.ymin, p.xmax, p.ymax};
        const double boxQ[4] = {q.xmin, q.ymin, q.xmax, q.ymax};
        const bool adjacent = q.item == p.item + 1 && !p.lastOfPath;
        // Adjacent pieces, which share an end, mostly have boxes that only touch. Ranges of x
        // (or y) that meet at most at one value fail the overlap test without the call: the
        // middle two of the four ends are then the two facing ends, and their sum, rounded,
        // is no less than twice the lower range's upper end and no more than twice the upper
        // range's lower end, so it lies outside the narrowed range of p.
        if (adjacent &&
            (p.xmax <= q.xmin || q.xmax <= p.xmin || p.ymax <= q.ymin || q.ymax <= p.ymin))
            return;
        if (!(adjacent ? SegmentBoxesOverlap(boxP, boxQ) : SegmentBoxesTouch(boxP, boxQ))) return;
        boxed.emplace_back(p.item, q.item);
    });
    // The hull tests of the pairs whose boxes meet. Their items and pieces lie anywhere in
    // memory: those of the pairs ahead are asked for early, the items sixteen pairs ahead and
    // their pieces eight.
    for (std::size_t n = 0; n < boxed.size(); ++n) {
        if (n + 16 < boxed.size()) {
            PrefetchForRead(&items[boxed[n + 16].first]);
            PrefetchForRead(&items[boxed[n + 16].second]);
        }
        if (n + 8 < boxed.size()) {
            PrefetchPiece(items[boxed[n + 8].first].piece);
            PrefetchPiece(items[boxed[n + 8].second].piece);
        }
        const SweepItem& a = items[boxed[n].first];
        const SweepItem& b = items[boxed[n].second];
        if (HullsMayMeet(OutlineOf(*a.piece), OutlineOf(*b.piece), kHullMargin))
            visits.push_back({a.path, b.path, a.index, b.index, false});
    }
    SortVisits(visits, paths.size());
    visits.erase(std::unique(visits.begin(), visits.end()), visits.end());

    IntersectionMap result;
    SolvedSegmentPairs solved;
    PairScratch scratch;
    std::vector<IntersectionRecord> records;
    // The pairs come in ascending order: each new entry goes at the end of the map.
    // The records of a pair are gathered in one buffer kept from pair to pair, and copied out
    // at their size: one allocation for each pair with records.
    const auto flush = [&](int k, int l) {
        if (!records.empty()) result.emplace_hint(result.end(), std::pair{k, l}, records);
        records.clear();
    };
    for (std::size_t n = 0; n < visits.size(); ++n) {
        const PieceVisit& v = visits[n];
        // The second piece of a later visit, and the coefficients of its segment, lie anywhere
        // in memory: asked for early, the piece four visits ahead, the coefficients two.
        if (n + 4 < visits.size()) {
            const PieceVisit& later = visits[n + 4];
            PrefetchPiece(&pieced[static_cast<std::size_t>(later.l)]
                               .pieces[static_cast<std::size_t>(later.b)]);
        }
        if (n + 2 < visits.size()) {
            const PieceVisit& later = visits[n + 2];
            const PiecesOf& path = pieced[static_cast<std::size_t>(later.l)];
            const PathGeometry& g = *path.path;
            const int i = path.pieces[static_cast<std::size_t>(later.b)].segment;
            for (const double* coefficients :
                 {g.xCoef3, g.xCoef2, g.xCoef1, g.xCoef0, g.yCoef3, g.yCoef2, g.yCoef1, g.yCoef0,
                  g.dxCoef2, g.dxCoef1, g.dxCoef0, g.dyCoef2, g.dyCoef1, g.dyCoef0})
                PrefetchForRead(coefficients + i);
        }
        if (n == 0 || v.k != visits[n - 1].k || v.l != visits[n - 1].l) solved.clear();
        SolvePiecePair(pieced[static_cast<std::size_t>(v.k)], v.a,
                       pieced[static_cast<std::size_t>(v.l)], v.b, v.k == v.l, v.straight,
                       !v.straight, solved, scratch, records);
        if (n + 1 == visits.size() || visits[n + 1].k != v.k || visits[n + 1].l != v.l)
            flush(v.k, v.l);
    }

    // Coinciding anchors, after the curve records of their pair. The anchors are numbered path
    // after path, so the smaller number is the anchor of the smaller (path, anchor).
    std::vector<std::size_t> anchorStart;
    anchorStart.reserve(paths.size() + 1);
    std::vector<double> anchorX;
    {
        std::size_t anchorCount = 0;
        for (const PathGeometry* g : paths) {
            anchorStart.push_back(anchorCount);
            anchorCount += static_cast<std::size_t>(g->anchorCount);
        }
        anchorStart.push_back(anchorCount);
        anchorX.reserve(anchorCount);
        for (const PathGeometry* g : paths)
            anchorX.insert(anchorX.end(), g->x0, g->x0 + g->anchorCount);
    }
    std::vector<PieceVisit> meetings;
    ForNearKeys(
        anchorX.size(), [&](std::size_t n) { return anchorX[n]; }, 2 * kTolerance,
        [&](std::size_t i, std::size_t j) {
            const auto at = [&](std::size_t n) {
                const std::size_t k = static_cast<std::size_t>(
                    std::upper_bound(anchorStart.begin(), anchorStart.end(), n) -
                    anchorStart.begin() - 1);
                return std::pair{static_cast<int>(k), static_cast<int>(n - anchorStart[k])};
            };
            const auto [k, a] = at(std::min(i, j));
            const auto [l, b] = at(std::max(i, j));
            meetings.push_back({k, l, a, b, false});
        });
    std::sort(meetings.begin(), meetings.end());
    for (const PieceVisit& m : meetings) {
        const PathGeometry& gi = *paths[static_cast<std::size_t>(m.k)];
        const PathGeometry& gj = *paths[static_cast<std::size_t>(m.l)];
        if (IsApproxEqual(gi.x0[m.a], gj.x0[m.b]) && IsApproxEqual(gi.y0[m.a], gj.y0[m.b]))
            result[{m.k, m.l}].push_back(
                {gi.x0[m.a], gi.y0[m.a], static_cast<double>(m.a), static_cast<double>(m.b)});
    }
    return result;
}

}  // namespace

IntersectionMap FindPathIntersections(std::span<const PathGeometry* const> paths)
{
    std::vector<CurvePiece> pieces;
    std::vector<SweepItem> items;
    return SearchPaths(paths, pieces, items, nullptr);
}

namespace {

// The points in order, each dropped when it lies within 1e-6 pt of an earlier one.
std::vector<ArtworkPoint> DistinctPoints(const std::vector<ArtworkPoint>& points)
{
    // Each point is compared with the points within 1e-6 of it in x, found through buckets of x;
    // the later of two points that meet is dropped.
    std::vector<bool> repeated(points.size(), false);
    ForNearKeys(
        points.size(), [&](std::size_t n) { return points[n].x; }, kMeetingDistance,
        [&](std::size_t i, std::size_t j) {
            if (std::hypot(points[i].x - points[j].x, points[i].y - points[j].y) <=
                kMeetingDistance)
                repeated[std::max(i, j)] = true;
        });
    std::vector<ArtworkPoint> distinct;
    for (std::size_t k = 0; k < points.size(); ++k)
        if (!repeated[k]) distinct.push_back(points[k]);
    return distinct;
}

}  // namespace

std::vector<ArtworkPoint> DistinctIntersectionPoints(const IntersectionMap& records)
{
    std::vector<ArtworkPoint> points;
    for (const auto& [pair, list] : records)
        for (const IntersectionRecord& r : list) points.push_back({r.x, r.y});
    return DistinctPoints(points);
}

namespace {

// Samples along a piece in the search for a touch, and the steps of the golden-section search
// about the least of them (the bracket narrows to 1e-5 of its width).
constexpr int kTouchSamples = 8;
constexpr int kTouchSteps = 24;
// A parameter this near a segment's end is that end (an anchor).
constexpr double kAtAnchor = 1e-7;

// The point of segment `segment` of g within [t0, t1] nearest to p: its parameter and distance.
struct NearPoint {
    double t = 0.0;
    double distance = HUGE_VAL;
};

NearPoint NearestOnRange(const PathGeometry& g, int segment, double t0, double t1,
                         const PlaneVector& p)
{
    NearPoint best;
    const auto consider = [&](double t) {
        const PlaneVector q = PointOn(g, segment, t);
        const double d = std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y));
        if (d < best.distance) best = {t, d};
    };
    consider(t0);
    consider(t1);
    const CubicSegment c(g.x0[segment], g.y0[segment], g.x1[segment], g.y1[segment], g.x2[segment],
                         g.y2[segment], g.x3[segment], g.y3[segment]);
    const double t = c.NearestParam(p.x, p.y);
    if (t > t0 && t < t1) consider(t);
    return best;
}

// A segment index of a global parameter (the end of an open path on its last segment).
int SegmentAt(const PathGeometry& g, double u)
{
    return std::clamp(static_cast<int>(std::floor(u)), 0, std::max(g.segmentCount - 1, 0));
}

// The anchor a global parameter lies on, or -1.
int AnchorAt(const PathGeometry& g, double u)
{
    const double r = std::round(u);
    if (std::fabs(u - r) > kAtAnchor || r < 0 || r > g.segmentCount) return -1;
    return static_cast<int>(r) % std::max<int>(g.anchorCount, 1);
}

// Whether anchor i ends the path (an open path's first or last) or is a corner: the directions
// in and out of it (from the nearest control point that is not on it) differ by more than a
// degree.
bool IsCorner(const PathGeometry& g, int i)
{
    if (!g.closed && (i == 0 || i == g.anchorCount - 1)) return true;
    const int before = (i - 1 + g.anchorCount) % g.anchorCount;
    const auto direction = [](std::initializer_list<PlaneVector> from, const PlaneVector& at) {
        for (const PlaneVector& p : from) {
            const PlaneVector d{at.x - p.x, at.y - p.y};
            if (Length(d) > kTolerance) return d;
        }
        return PlaneVector{0, 0};
    };
    const PlaneVector at{g.x0[i], g.y0[i]};
    const PlaneVector in = direction(
        {{g.x2[before], g.y2[before]}, {g.x1[before], g.y1[before]}, {g.x0[before], g.y0[before]}},
        at);
    const PlaneVector out =
        direction({{g.x1[i], g.y1[i]}, {g.x2[i], g.y2[i]}, {g.x3[i], g.y3[i]}}, at);
    const double li = Length(in), lo = Length(out);
    if (!(li > 0) || !(lo > 0)) return true;
    // The out direction is from the control point to the anchor: turned back, it leaves it.
    const double cross = (in.x * -out.y - in.y * -out.x) / (li * lo);
    const double dot = (in.x * -out.x + in.y * -out.y) / (li * lo);
    return dot < 0 || std::fabs(cross) > std::sin(std::numbers::pi / 180);
}

// One meeting of a pair of paths: its global parameters on the first and the second path, its
// point, and whether the search recorded it (a crossing) or it is a touch found here (with the
// least distance between the curves).
struct Meeting {
    double uA = 0.0, uB = 0.0;
    PlaneVector at;
    bool crossing = true;
    double gap = 0.0;
};

// The direction in which segment i of g leaves the point at t: forward at the piece's end
// (atEnd), backward at its start; where a handle on its anchor stops the segment, the
// direction toward the nearest control point that is not on it.
PlaneVector OutwardAt(const PathGeometry& g, int i, double t, bool atEnd)
{
    PlaneVector d = SlopeOn(g, i, t);
    if (Length(d) <= kTolerance && (t == 0.0 || t == 1.0)) {
        const PlaneVector c[4] = {
            {g.x0[i], g.y0[i]}, {g.x1[i], g.y1[i]}, {g.x2[i], g.y2[i]}, {g.x3[i], g.y3[i]}};
        const PlaneVector& at = t == 0.0 ? c[0] : c[3];
        for (int k = 1; k < 4; ++k) {
            const PlaneVector& from = t == 0.0 ? c[k] : c[3 - k];
            d = {(at.x - from.x) * (t == 0.0 ? -1 : 1), (at.y - from.y) * (t == 0.0 ? -1 : 1)};
            if (Length(d) > kTolerance) break;
        }
    }
    return atEnd ? d : PlaneVector{-d.x, -d.y};
}

// Whether the path stops or turns a corner at the point of segment i at t: only at an anchor.
bool EndsOrTurns(const PathGeometry& g, int i, double t)
{
    if (t != 0.0 && t != 1.0) return false;
    return IsCorner(g, (i + (t == 1.0 ? 1 : 0)) % std::max<int>(g.anchorCount, 1));
}

// The distances from points that move along a curve to one piece: Newton's steps on where the
// distance is least, each from the parameter found for the point before, kept within the piece
// and held against its ends (a piece is monotone and bends one way: near it, the least distance
// is its one stationary point or an end). A straight piece is its chord. Each distance also
// says whether the point lies beyond an end of the piece where its path runs on (nearer, then,
// to the piece beyond).
class PieceDistance {
public:
    PieceDistance(const PathGeometry& g, const CurvePiece& piece)
        : g_(g), piece_(piece), straight_(g.IsStraightSegment(piece.segment)), t_(piece.tm)
    {
        from_ = PointOn(g, piece.segment, piece.t0);
        to_ = PointOn(g, piece.segment, piece.t1);
        for (const bool atEnd : {false, true}) {
            const double t = atEnd ? piece.t1 : piece.t0;
            runsOn_[atEnd ? 1 : 0] = !EndsOrTurns(g, piece.segment, t);
            out_[atEnd ? 1 : 0] = OutwardAt(g, piece.segment, t, atEnd);
        }
    }

    struct Result {
        double distance;
        bool beyond;
    };

    Result operator()(const PlaneVector& p)
    {
        const auto distance = [&](const PlaneVector& q) {
            return std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y));
        };
        // Beyond the end `end` (0 the start, 1 the end): past it along the path's way out.
        const auto beyond = [&](int end, const PlaneVector& at) {
            const PlaneVector& out = out_[end];
            return runsOn_[end] &&
                   (p.x - at.x) * out.x + (p.y - at.y) * out.y > kMeetingDistance * Length(out);
        };
        if (straight_) {
            const PlaneVector d{to_.x - from_.x, to_.y - from_.y};
            const double squared = d.x * d.x + d.y * d.y;
            const double s =
                squared > 0 ? ((p.x - from_.x) * d.x + (p.y - from_.y) * d.y) / squared : 0.0;
            if (s <= 0) return {distance(from_), beyond(0, from_)};
            if (s >= 1) return {distance(to_), beyond(1, to_)};
            return {distance({from_.x + s * d.x, from_.y + s * d.y}), false};
        }
        const int i = piece_.segment;
        double t = t_;
        for (int step = 0; step < kNewtonSteps; ++step) {
            const PlaneVector q = PointOn(g_, i, t), d = SlopeOn(g_, i, t);
            const PlaneVector dd{g_.SecondDerivX(i, t), g_.SecondDerivY(i, t)};
            const double f = (q.x - p.x) * d.x + (q.y - p.y) * d.y;
            const double slope = d.x * d.x + d.y * d.y + (q.x - p.x) * dd.x + (q.y - p.y) * dd.y;
            if (!(slope > 0)) break;
            const double next = std::clamp(t - f / slope, piece_.t0, piece_.t1);
            const bool settled = std::fabs(next - t) <= kSettled;
            t = next;
            if (settled) break;
        }
        t_ = t;
        const double inside = distance(PointOn(g_, i, t));
        const double start = distance(from_), end = distance(to_);
        if (start < inside && start <= end) return {start, beyond(0, from_)};
        if (end < inside) return {end, beyond(1, to_)};
        return {inside, (t == piece_.t0 && beyond(0, from_)) || (t == piece_.t1 && beyond(1, to_))};
    }

private:
    static constexpr int kNewtonSteps = 4;
    // A step this short leaves the parameter within about its square.
    static constexpr double kSettled = 1e-6;
    const PathGeometry& g_;
    const CurvePiece& piece_;
    bool straight_;
    double t_;
    PlaneVector from_, to_;
    bool runsOn_[2] = {};
    PlaneVector out_[2];
};

// How near the curves that two paths stand for must come to meet: a touch typed or rounded to
// a ten-thousandth of a point meets.
constexpr double kContactSlack = 1e-3;

// The circle a segment is drawn as an arc of: the circle through its two ends that is tangent
// to it at both. A segment is such an arc when its handles are of one length and turned from
// its chord by one angle (symmetric about the chord's bisector, as every arc of a circle drawn
// in cubics is), that length is the one an arc of its turn takes (4/3 tan(turn / 4) of the
// radius, within kArcHandle of it) and it keeps within kArcDeviation of the circle's radius: a
// circle of four such arcs bulges up to 2.7e-4 of its radius outside it. A flat curve drawn
// with symmetric handles of another length stands for no circle.
struct ArcCircle {
    PlaneVector centre;
    double radius = 0.0;
};

constexpr double kArcDeviation = 1e-3;
constexpr double kArcHandle = 1e-3;
constexpr double kArcSymmetry = 1e-6;
constexpr int kArcSamples = 8;

std::optional<ArcCircle> CircleOfArc(const PathGeometry& g, int i)
{
    if (g.IsStraightSegment(i)) return std::nullopt;
    const PlaneVector p0{g.x0[i], g.y0[i]}, p1{g.x1[i], g.y1[i]};
    const PlaneVector p2{g.x2[i], g.y2[i]}, p3{g.x3[i], g.y3[i]};
    const PlaneVector out = p1 - p0, in = p3 - p2, chord = p3 - p0;
    const double lo = Length(out), li = Length(in), lc = Length(chord);
    if (!(lo > kTolerance && li > kTolerance && lc > kTolerance)) return std::nullopt;
    if (!(std::fabs(lo - li) <= kArcSymmetry * lo)) return std::nullopt;
    if (!(Dot(out, chord) > 0 && Dot(chord, in) > 0)) return std::nullopt;
    const double turnOut = Cross(out, chord) / (lo * lc), turnIn = Cross(chord, in) / (li * lc);
    if (!(std::fabs(turnOut - turnIn) <= kArcSymmetry)) return std::nullopt;
    // The centre lies on the normal at p0, as far from p3 as from p0.
    const PlaneVector normal{-out.y / lo, out.x / lo};
    const double across = Dot(chord, normal);
    if (!(std::fabs(across) > kTolerance)) return std::nullopt;
    const double signedRadius = SquaredLength(chord) / (2 * across);
    const ArcCircle circle{p0 + signedRadius * normal, std::fabs(signedRadius)};
    const double turn = 2 * std::atan2(std::fabs(Cross(out, chord)), Dot(out, chord));
    const double handle = 4.0 / 3 * std::tan(turn / 4) * circle.radius;
    if (!(std::fabs(lo - handle) <= kArcHandle * handle)) return std::nullopt;
    for (int k = 1; k < kArcSamples; ++k) {
        const PlaneVector q = PointOn(g, i, static_cast<double>(k) / kArcSamples);
        if (!(std::fabs(Length(q - circle.centre) - circle.radius) <=
              kArcDeviation * circle.radius))
            return std::nullopt;
    }
    return circle;
}

// A point of segment i of g (or near it) moved onto the curve the segment stands for: onto the
// circle the segment is an arc of, else where it is.
PlaneVector OnCurveStoodFor(const PathGeometry& g, int i, const PlaneVector& p)
{
    const std::optional<ArcCircle> circle = CircleOfArc(g, i);
    if (!circle) return p;
    const PlaneVector d = p - circle->centre;
    const double l = Length(d);
    return l > 0 ? circle->centre + (circle->radius / l) * d : p;
}

// Whether the curves that two paths stand for (OnCurveStoodFor) meet where the drawn paths
// pass through p (on segment i of ga) and q (on segment j of gb): whether they lie no farther
// apart there, on the side where p lies from q, than kContactSlack.
bool MeetAsStoodFor(const PathGeometry& ga, int i, const PlaneVector& p, const PathGeometry& gb,
                    int j, const PlaneVector& q)
{
    const PlaneVector apart = p - q;
    const double distance = Length(apart);
    if (!(distance > 0)) return true;
    const PlaneVector stood = OnCurveStoodFor(ga, i, p) - OnCurveStoodFor(gb, j, q);
    return Dot(stood, apart) / distance <= kContactSlack;
}

// What the search for a touch of two pieces found.
enum class TouchSearch {
    kNone,
    kTouch,
    // The distance is least at an end of the piece sampled, beyond which its path runs on: the
    // curves come nearer there (sought with the piece beyond), or touch at that end itself
    // (sought the other way round).
    kBeyondEnd,
};

// The touch of piece a (of ga) with piece b (of gb) into *touch: where the distance from a's
// points to b is least along a, when it is kContactDistance or less there and greater somewhere
// else on a. The distance is sampled along a; a piece whose samples keep farther from b than
// the distance (by more than the way between two samples can come nearer) has no touch, else
// the least is sought between the samples next to the least sample (the distance falls and
// rises once along a piece, which is monotone and bends one way).
TouchSearch TouchOfPieces(const PathGeometry& ga, const CurvePiece& a, const PathGeometry& gb,
                          const CurvePiece& b, Meeting* touch)
{
    PieceDistance toB(gb, b);
    const auto gap = [&](double t) { return toB(PointOn(ga, a.segment, t)).distance; };
    std::array<double, kTouchSamples + 1> t{}, h{};
    std::array<bool, kTouchSamples + 1> beyond{};
    std::size_t least = 0;
    double most = 0.0, nearest = HUGE_VAL;
    PlaneVector previous;
    for (std::size_t j = 0; j < t.size(); ++j) {
        t[j] = a.t0 + (a.t1 - a.t0) * static_cast<double>(j) / kTouchSamples;
        const PlaneVector p = PointOn(ga, a.segment, t[j]);
        const PieceDistance::Result r = toB(p);
        h[j] = r.distance;
        beyond[j] = r.beyond;
        // Between two samples the distance is at least their mean less half the way along a
        // between them (its chord, a hundredth longer for the bend).
        if (j > 0)
            nearest = std::min(
                nearest,
                (h[j - 1] + h[j] - 1.01 * Length({p.x - previous.x, p.y - previous.y})) / 2);
        previous = p;
        if (h[j] < h[least]) least = j;
        most = std::max(most, h[j]);
    }
    // Along each other within the distance (or not a number): no touch in particular.
    if (!(most > kContactDistance) || !(std::min(nearest, h[least]) <= kContactDistance))
        return TouchSearch::kNone;
    // Nearest to b beyond b's end: nearer to the piece beyond, where it is sought.
    if (beyond[least]) return TouchSearch::kNone;
    if ((least == 0 || least + 1 == t.size()) && !EndsOrTurns(ga, a.segment, t[least]))
        return TouchSearch::kBeyondEnd;
    // Golden-section search between the samples next to the least one.
    const GoldenMinimum found = GoldenSectionMinimum(
        gap, t[least > 0 ? least - 1 : 0], t[std::min(least + 1, t.size() - 1)], kTouchSteps);
    double best = found.at, bestGap = found.value;
    if (h[least] < bestGap) best = t[least], bestGap = h[least];
    if (!(bestGap <= kContactDistance) || toB(PointOn(ga, a.segment, best)).beyond)
        return TouchSearch::kNone;
    // The paths must part somewhere along a: b's path, b's segment and those next to it, all
    // within the distance of a is a path running along a.
    const auto pathGap = [&](double at) {
        const PlaneVector p = PointOn(ga, a.segment, at);
        double d = HUGE_VAL;
        for (const int step : {-1, 0, 1}) {
            int i = b.segment + step;
            if (gb.closed) i = (i + gb.segmentCount) % gb.segmentCount;
            if (i < 0 || i >= gb.segmentCount) continue;
            d = std::min(d, NearestOnRange(gb, i, 0.0, 1.0, p).distance);
        }
        return d;
    };
    if (!std::any_of(t.begin(), t.end(), [&](double at) { return pathGap(at) > kContactDistance; }))
        return TouchSearch::kNone;
    const PlaneVector p = PointOn(ga, a.segment, best);
    const NearPoint n = NearestOnRange(gb, b.segment, b.t0, b.t1, p);
    const PlaneVector q = PointOn(gb, b.segment, n.t);
    // Drawn curves that pass each other touch where the curves they stand for meet (a circle
    // inside a circle it touches, whose arcs bulge away from it), not where they only come near.
    if (!MeetAsStoodFor(ga, a.segment, p, gb, b.segment, q)) return TouchSearch::kNone;
    // Nearest to an end of b that b's path runs on beyond, the point lies nearer to the piece
    // beyond (where it is sought again): not b's touch.
    for (const bool atEnd : {false, true}) {
        if (n.t != (atEnd ? b.t1 : b.t0)) continue;
        const PlaneVector out = OutwardAt(gb, b.segment, n.t, atEnd);
        if ((p.x - q.x) * out.x + (p.y - q.y) * out.y > kMeetingDistance * Length(out) &&
            !EndsOrTurns(gb, b.segment, n.t))
            return TouchSearch::kNone;
    }
    *touch = {
        a.segment + best, b.segment + n.t, {(p.x + q.x) / 2, (p.y + q.y) / 2}, false, bestGap};
    return TouchSearch::kTouch;
}

// Whether the segments of global parameters u and v of g are one or neighbours.
bool Neighbouring(const PathGeometry& g, double u, double v)
{
    const int d = std::abs(SegmentAt(g, u) - SegmentAt(g, v));
    return d <= 1 || (g.closed && d >= g.segmentCount - 1);
}

// The middle between global parameters u and v of g, the short way round a closed path.
double MiddleOf(const PathGeometry& g, double u, double v)
{
    if (g.closed && std::fabs(u - v) > g.segmentCount / 2.0) {
        const double m = (u + v + g.segmentCount) / 2;
        return m >= g.segmentCount ? m - g.segmentCount : m;
    }
    return (u + v) / 2;
}

// The distance from p to g over the segments of the global parameters u and v.
NearPoint NearestOnSegmentsOf(const PathGeometry& g, double u, double v, const PlaneVector& p)
{
    NearPoint best;
    double offset = 0;
    for (const int i : {SegmentAt(g, u), SegmentAt(g, v)}) {
        const NearPoint n = NearestOnRange(g, i, 0.0, 1.0, p);
        if (n.distance < best.distance) best = n, offset = i;
    }
    best.t += offset;
    return best;
}

PlaneVector PointAt(const PathGeometry& g, double u)
{
    const int i = SegmentAt(g, u);
    return PointOn(g, i, u - i);
}

// The anchors of g between global parameters u and v (the short way round a closed path) that
// are corners (IsCorner); with `ends` also those at u and v.
std::vector<int> CornersBetween(const PathGeometry& g, double u, double v, bool ends)
{
    std::vector<int> corners;
    double lo = std::min(u, v), hi = std::max(u, v);
    if (g.closed && hi - lo > g.segmentCount / 2.0) std::swap(lo, hi), hi += g.segmentCount;
    const double slack = ends ? kAtAnchor : -kAtAnchor;
    for (double r = std::ceil(lo - slack); r <= hi + slack; r += 1) {
        const int i = static_cast<int>(r) % std::max<int>(g.anchorCount, 1);
        if (i >= 0 && i < g.anchorCount && IsCorner(g, i)) corners.push_back(i);
    }
    return corners;
}

// The same at the point of g of global parameter u, seen against other over the segments of ou
// and ov. Between two crossings of drawn curves that stand for curves crossing there too, those
// curves lie apart on the side where the drawn ones do; where a circle's arc bulges across a
// curve that touches the circle, or a corner between the crossings lies on the circle, they do
// not.
bool MeetAsStoodForAt(const PathGeometry& g, double u, const PathGeometry& other, double ou,
                      double ov)
{
    const PlaneVector p = PointAt(g, u);
    const NearPoint n = NearestOnSegmentsOf(other, ou, ov, p);
    return MeetAsStoodFor(g, SegmentAt(g, u), p, other, SegmentAt(other, n.t), PointAt(other, n.t));
}

// Whether two meetings of the pair (ga, gb) are one: on one segment or neighbouring ones of
// each path, with the curves the paths stand for meeting between them (MeetAsStoodForAt) at the
// middle along the first path or at a corner of either path between them. Two crossings between
// which the curves lie apart however narrowly are two meetings.
bool OneMeeting(const PathGeometry& ga, const PathGeometry& gb, const Meeting& m, const Meeting& n)
{
    // Anchors on anchors are meetings of their own, also where the paths run along each other.
    const auto onAnchors = [&](const Meeting& k) {
        return k.crossing && AnchorAt(ga, k.uA) >= 0 && AnchorAt(gb, k.uB) >= 0;
    };
    if (onAnchors(m) && onAnchors(n)) return false;
    if (!Neighbouring(ga, m.uA, n.uA) || !Neighbouring(gb, m.uB, n.uB)) return false;
    if (MeetAsStoodForAt(ga, MiddleOf(ga, m.uA, n.uA), gb, m.uB, n.uB)) return true;
    for (const int i : CornersBetween(ga, m.uA, n.uA, false))
        if (MeetAsStoodForAt(ga, i, gb, m.uB, n.uB)) return true;
    for (const int i : CornersBetween(gb, m.uB, n.uB, false))
        if (MeetAsStoodForAt(gb, i, ga, m.uA, n.uA)) return true;
    return false;
}

// The point of g over the segments of the global parameters u0 and u1 where its normal passes
// through c (where its distance from c is least or greatest), from the one nearest to d on:
// Newton's steps on (g - c) . g' = 0, kept within the segment.
PlaneVector FootFrom(const PathGeometry& g, double u0, double u1, const PlaneVector& c,
                     const PlaneVector& d)
{
    const double u = NearestOnSegmentsOf(g, u0, u1, d).t;
    const int i = SegmentAt(g, u);
    double t = u - i;
    for (int step = 0; step < 8; ++step) {
        const PlaneVector q = PointOn(g, i, t) - c, d1 = SlopeOn(g, i, t);
        const PlaneVector d2{g.SecondDerivX(i, t), g.SecondDerivY(i, t)};
        const double slope = Dot(d1, d1) + Dot(q, d2);
        if (!(std::fabs(slope) > 0)) break;
        const double next = std::clamp(t - Dot(q, d1) / slope, 0.0, 1.0);
        const bool settled = std::fabs(next - t) <= 1e-12;
        t = next;
        if (settled) break;
    }
    return PointOn(g, i, t);
}

// Where the curves that ga and gb stand for touch, near the point d of meetings between the
// global parameters uA0 and uA1 of ga and uB0 and uB1 of gb, when either is drawn there as an arc
// of a circle (CircleOfArc): on the line through the centres of two such circles, or where the
// other path's normal passes through the circle's centre. `arc` says whether either is an arc;
// `at` is empty where that point does not lie on the circle (curves that only come near) or two
// circles share their centre.
struct StoodForTouch {
    bool arc = false;
    std::optional<PlaneVector> at;
};

StoodForTouch TouchStoodFor(const PathGeometry& ga, double uA0, double uA1, const PathGeometry& gb,
                            double uB0, double uB1, const PlaneVector& d)
{
    const std::optional<ArcCircle> ca =
        CircleOfArc(ga, SegmentAt(ga, NearestOnSegmentsOf(ga, uA0, uA1, d).t));
    const std::optional<ArcCircle> cb =
        CircleOfArc(gb, SegmentAt(gb, NearestOnSegmentsOf(gb, uB0, uB1, d).t));
    if (!ca && !cb) return {};
    const auto onCircle = [](const ArcCircle& c, const PlaneVector& t) -> StoodForTouch {
        if (std::fabs(Length(t - c.centre) - c.radius) <= kContactSlack) return {true, t};
        return {true, std::nullopt};
    };
    if (ca && cb) {
        const PlaneVector axis = cb->centre - ca->centre;
        const double l = Length(axis);
        if (!(l > kContactSlack)) return {true, std::nullopt};
        const PlaneVector reach = (ca->radius / l) * axis;
        const PlaneVector near = ca->centre + reach, far = ca->centre - reach;
        return onCircle(*cb, Length(near - d) <= Length(far - d) ? near : far);
    }
    const ArcCircle& c = ca ? *ca : *cb;
    return onCircle(c,
                    ca ? FootFrom(gb, uB0, uB1, c.centre, d) : FootFrom(ga, uA0, uA1, c.centre, d));
}

// The dot of meetings that are one (in order along the first path); none for crossings of an
// arc bulging across a curve that the circle it stands for does not reach. One crossing recorded
// more than once (at an anchor that two segments of a path share, or where a path runs back over
// itself) is a crossing like any other: its dot lies there, where the circle an arc stands for
// touches the other curve (a tangent at an anchor) or on the crossing itself, and no corner or
// middle of the stretch between its records counts.
std::optional<PlaneVector> DotOf(const PathGeometry& ga, const PathGeometry& gb,
                                 const std::vector<Meeting>& one)
{
    if (one.size() == 1) {
        const Meeting& m = one[0];
        // A touch on a corner is the corner's.
        const auto onCorner = [](const PathGeometry& g, double u) {
            const int k = AnchorAt(g, u);
            return k >= 0 && IsCorner(g, k);
        };
        if (m.crossing || onCorner(ga, m.uA) || onCorner(gb, m.uB)) return m.at;
        return TouchStoodFor(ga, m.uA, m.uA, gb, m.uB, m.uB, m.at).at.value_or(m.at);
    }
    const bool onePoint = std::all_of(one.begin(), one.end(), [&](const Meeting& m) {
        return m.crossing && Length(m.at - one[0].at) <= kMeetingDistance;
    });
    const auto onThePoint = [&](const PlaneVector& p) {
        return !onePoint || Length(p - one[0].at) <= kMeetingDistance;
    };
    // A corner of either path within the stretch, on the other path.
    for (const bool first : {true, false}) {
        const PathGeometry& g = first ? ga : gb;
        const PathGeometry& other = first ? gb : ga;
        for (std::size_t k = 0; k + 1 <= one.size(); ++k) {
            const Meeting& m = one[k];
            const Meeting& n = one[k + 1 < one.size() ? k + 1 : k];
            const double u = first ? m.uA : m.uB, v = first ? n.uA : n.uB;
            for (const int i : CornersBetween(g, u, v, true)) {
                const PlaneVector c{g.x0[i], g.y0[i]};
                const double ou = first ? m.uB : m.uA, ov = first ? n.uB : n.uA;
                if (onThePoint(c) &&
                    NearestOnSegmentsOf(other, ou, ov, c).distance <= kContactDistance)
                    return c;
            }
        }
    }
    const Meeting* crossing = nullptr;
    int crossings = 0;
    const Meeting* touch = nullptr;
    for (const Meeting& m : one) {
        if (m.crossing) {
            crossing = &m;
            ++crossings;
        } else if (touch == nullptr || m.gap < touch->gap) {
            touch = &m;
        }
    }
    if (crossings == 1) return crossing->at;
    if (crossings == 0)
        return TouchStoodFor(ga, touch->uA, touch->uA, gb, touch->uB, touch->uB, touch->at)
            .at.value_or(touch->at);
    // Crossings on either side of a touch: where the circle an arc stands for touches the other
    // curve (none where they only come near, the arc bulging across the curve), else the middle
    // of the stretch between the outermost.
    const auto first =
        std::find_if(one.begin(), one.end(), [](const Meeting& m) { return m.crossing; });
    const auto last =
        std::find_if(one.rbegin(), one.rend(), [](const Meeting& m) { return m.crossing; });
    const PlaneVector p = PointAt(ga, MiddleOf(ga, first->uA, last->uA));
    const NearPoint n = NearestOnSegmentsOf(gb, first->uB, last->uB, p);
    const PlaneVector q = PointAt(gb, n.t);
    const PlaneVector middle{(p.x + q.x) / 2, (p.y + q.y) / 2};
    const StoodForTouch stood =
        TouchStoodFor(ga, first->uA, last->uA, gb, first->uB, last->uB, middle);
    const std::optional<PlaneVector> dot = stood.arc ? stood.at : middle;
    if (!onePoint || (dot && onThePoint(*dot))) return dot;
    return one[0].at;
}

}  // namespace

PathMeetings FindPathMeetings(std::span<const PathGeometry* const> paths)
{
    std::vector<CurvePiece> pieces;
    std::vector<SweepItem> items;
    NearPieces nearPieces;
    PathMeetings found;
    found.records = SearchPaths(paths, pieces, items, &nearPieces);

    std::map<std::pair<int, int>, std::vector<Meeting>> meetings;
    for (const auto& [pair, list] : found.records)
        for (const IntersectionRecord& r : list)
            meetings[pair].push_back({r.firstParameter, r.secondParameter, {r.x, r.y}, true, 0});

    // The touches: pieces of two different paths, not both straight, that come within the
    // distance of each other and hold no record of the search.
    for (const auto& [i, j] : nearPieces) {
        const SweepItem& a = items[i];
        const SweepItem& b = items[j];
        const auto pair = meetings.find({a.path, b.path});
        const auto within = [](double u, const CurvePiece& c) {
            return u >= c.segment + c.t0 - kParameterGap && u <= c.segment + c.t1 + kParameterGap;
        };
        if (pair != meetings.end() &&
            std::any_of(pair->second.begin(), pair->second.end(), [&](const Meeting& m) {
                return m.crossing && within(m.uA, *a.piece) && within(m.uB, *b.piece);
            }))
            continue;
        if (!HullsMayMeet(OutlineOf(*a.piece), OutlineOf(*b.piece), kContactDistance)) continue;
        const PathGeometry& ga = *paths[static_cast<std::size_t>(a.path)];
        const PathGeometry& gb = *paths[static_cast<std::size_t>(b.path)];
        Meeting touch;
        TouchSearch search = TouchOfPieces(ga, *a.piece, gb, *b.piece, &touch);
        if (search == TouchSearch::kBeyondEnd &&
            TouchOfPieces(gb, *b.piece, ga, *a.piece, &touch) == TouchSearch::kTouch) {
            std::swap(touch.uA, touch.uB);
            search = TouchSearch::kTouch;
        }
        if (search != TouchSearch::kTouch) continue;
        // On a corner of either path, the dot is the corner.
        if (const int k = AnchorAt(ga, touch.uA); k >= 0 && IsCorner(ga, k))
            touch.at = {ga.x0[k], ga.y0[k]};
        else if (const int l = AnchorAt(gb, touch.uB); l >= 0 && IsCorner(gb, l))
            touch.at = {gb.x0[l], gb.y0[l]};
        meetings[{a.path, b.path}].push_back(touch);
    }

    std::vector<ArtworkPoint> dots;
    for (auto& [pair, list] : meetings) {
        if (list.empty()) continue;
        const PathGeometry& ga = *paths[static_cast<std::size_t>(pair.first)];
        const PathGeometry& gb = *paths[static_cast<std::size_t>(pair.second)];
        std::sort(list.begin(), list.end(),
                  [](const Meeting& m, const Meeting& n) { return m.uA < n.uA; });
        // A path's meetings with itself are its crossings, each a dot: no touch of a path with
        // itself is sought (its pieces meet at its anchors), and no two of its crossings are one.
        if (pair.first == pair.second) {
            for (const Meeting& m : list)
                if (std::isfinite(m.at.x) && std::isfinite(m.at.y))
                    dots.push_back({m.at.x, m.at.y});
            continue;
        }
        // Runs of meetings that are one, the last run joined to the first round a closed path.
        std::vector<std::vector<Meeting>> runs{{list[0]}};
        for (std::size_t k = 1; k < list.size(); ++k) {
            if (OneMeeting(ga, gb, runs.back().back(), list[k]))
                runs.back().push_back(list[k]);
            else
                runs.push_back({list[k]});
        }
        if (runs.size() > 1 && ga.closed && OneMeeting(ga, gb, runs.back().back(), list[0])) {
            runs.back().insert(runs.back().end(), runs[0].begin(), runs[0].end());
            runs.erase(runs.begin());
        }
        // A dot is finite or not drawn (a path with a coordinate that is not a number).
        for (const std::vector<Meeting>& one : runs) {
            const std::optional<PlaneVector> d = DotOf(ga, gb, one);
            if (d && std::isfinite(d->x) && std::isfinite(d->y)) dots.push_back({d->x, d->y});
        }
    }
    found.dots = DistinctPoints(dots);
    return found;
}
