#include "geometry/CurveIntersection.h"

#include <emmintrin.h>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "geometry/CurveIntersectionImpl.h"
#include "geometry/PlaneVector.h"
#include "geometry/Polynomial.h"
#include "geometry/SegmentGeometry.h"
#include "geometry/Tolerance.h"

using intersection_impl::AppendPieces;
using intersection_impl::AppendSplits;
using intersection_impl::kHullMargin;
using intersection_impl::kMeetingDistance;
using intersection_impl::kParameterGap;
using intersection_impl::OutlineOf;
using intersection_impl::PairScratch;
using intersection_impl::PieceOutline;
using intersection_impl::PiecesOf;
using intersection_impl::PointOn;
using intersection_impl::SlopeOn;
using intersection_impl::SolvePiecePair;

namespace {

// The step past a meeting before the same-bending solver looks for the next one.
constexpr double kStepPast = 5e-7;
constexpr int kSweeps = 10;
constexpr int kSweepSteps = 15;
constexpr int kSteps = 10;
constexpr int kPolishSteps = 3;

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

}  // namespace

namespace intersection_impl {

bool HullsMayMeet(const PieceOutline& a, const PieceOutline& b, double margin)
{
    return PieceHullsMeet(a, b, margin) && ControlPolygonsMeet(a, b, margin);
}

}  // namespace intersection_impl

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

}  // namespace

namespace intersection_impl {

// Most tests here go either way at random (the roots kept, the order of a segment's values):
// they are made without branches where that is cheap, values written in any case and counted
// only when kept.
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

// Each point of a segment is evaluated once: the t1 end of a piece is the t0 end of the next
// one on the same segment.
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

}  // namespace intersection_impl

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

namespace intersection_impl {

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

}  // namespace intersection_impl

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
