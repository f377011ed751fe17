#include "geometry/PathMeetings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <numbers>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "geometry/CubicSegment.h"
#include "geometry/CurveIntersectionImpl.h"
#include "geometry/GoldenSection.h"
#include "geometry/PathIntersectionsImpl.h"
#include "geometry/PlaneVector.h"
#include "geometry/Tolerance.h"

using intersection_impl::DistinctPoints;
using intersection_impl::HullsMayMeet;
using intersection_impl::kMeetingDistance;
using intersection_impl::kParameterGap;
using intersection_impl::NearPieces;
using intersection_impl::OutlineOf;
using intersection_impl::PointOn;
using intersection_impl::SearchPaths;
using intersection_impl::SlopeOn;
using intersection_impl::SweepItem;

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
// middle along the first path or at a corner of either path between them. The middle stands for
// the stretch only where neither path turns a corner between the two meetings: a path that turns
// back at a corner (a line closed on itself, a flag drawn out and back) passes the other path
// once each way, and its two crossings there are two meetings, however near. Two crossings
// between which the curves lie apart however narrowly are two meetings.
bool OneMeeting(const PathGeometry& ga, const PathGeometry& gb, const Meeting& m, const Meeting& n)
{
    // Anchors on anchors are meetings of their own, also where the paths run along each other.
    const auto onAnchors = [&](const Meeting& k) {
        return k.crossing && AnchorAt(ga, k.uA) >= 0 && AnchorAt(gb, k.uB) >= 0;
    };
    if (onAnchors(m) && onAnchors(n)) return false;
    if (!Neighbouring(ga, m.uA, n.uA) || !Neighbouring(gb, m.uB, n.uB)) return false;
    const std::vector<int> cornersA = CornersBetween(ga, m.uA, n.uA, false);
    const std::vector<int> cornersB = CornersBetween(gb, m.uB, n.uB, false);
    if (cornersA.empty() && cornersB.empty() &&
        MeetAsStoodForAt(ga, MiddleOf(ga, m.uA, n.uA), gb, m.uB, n.uB))
        return true;
    for (const int i : cornersA)
        if (MeetAsStoodForAt(ga, i, gb, m.uB, n.uB)) return true;
    for (const int i : cornersB)
        if (MeetAsStoodForAt(gb, i, ga, m.uA, n.uA)) return true;
    return false;
}

// Whether the curves that ga and gb stand for cross about the stretch of ga between the global
// parameters u0 and u1 (the short way round a closed path), where meetings with gb over the
// segments of v0 and v1 lie: whether they lie on opposite sides of each other a ten-thousandth
// of a segment before and after it (beyond the few millionths of a point by which the records of
// one crossing differ, near enough that no other crossing lies between). A circle drawn as arcs
// that bulge across a curve the circle only comes near lies on one side of it there; curves that
// lie on each other cross nowhere.
bool CrossAbout(const PathGeometry& ga, double u0, double u1, const PathGeometry& gb, double v0,
                double v1)
{
    const double n = ga.segmentCount;
    if (u0 > u1) std::swap(u0, u1);
    if (ga.closed && u1 - u0 > n / 2) std::swap(u0, u1), u1 += n;
    constexpr double beyond = 1e-4;
    const auto side = [&](double u) {
        if (ga.closed)
            u = u - n * std::floor(u / n);
        else
            u = std::clamp(u, 0.0, n);
        const PlaneVector p = OnCurveStoodFor(ga, SegmentAt(ga, u), PointAt(ga, u));
        const NearPoint near = NearestOnSegmentsOf(gb, v0, v1, p);
        const int j = SegmentAt(gb, near.t);
        const PlaneVector q = OnCurveStoodFor(gb, j, PointAt(gb, near.t));
        const PlaneVector slope = SlopeOn(gb, j, near.t - j);
        const double length = Length(slope);
        return length > 0 ? Cross(slope, p - q) / length : 0.0;
    };
    // Curves that lie on each other there (one circle drawn two ways) lie on no side.
    constexpr double kOnEachOther = 1e-9;
    const double before = side(u0 - beyond), after = side(u1 + beyond);
    return (before < -kOnEachOther && after > kOnEachOther) ||
           (before > kOnEachOther && after < -kOnEachOther);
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
// arc bulging across a curve that the circle it stands for does not reach. Crossings about which
// the curves stood for cross (one crossing recorded by both arcs at an anchor) are a crossing.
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
                if (NearestOnSegmentsOf(other, ou, ov, c).distance <= kContactDistance) return c;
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
    if (!stood.arc || stood.at) return stood.arc ? stood.at : middle;
    // No touch: where the curves stood for cross about the stretch, the crossings are the
    // records of one crossing (at an anchor two arcs share, a few millionths of a point apart)
    // or the arcs' bulge about it, and the dot is the crossing nearest the middle.
    if (!CrossAbout(ga, first->uA, last->uA, gb, first->uB, last->uB)) return std::nullopt;
    const Meeting* nearest = &*first;
    for (const Meeting& m : one)
        if (m.crossing && Length(m.at - middle) < Length(nearest->at - middle)) nearest = &m;
    return nearest->at;
}

}  // namespace

PathMeetings FindPathMeetings(std::span<const PathGeometry* const> paths)
{
    std::vector<CurvePiece> pieces;
    std::vector<SweepItem> items;
    NearPieces nearPieces;
    PathMeetings found;
    found.records = SearchPaths(paths, pieces, items, &nearPieces, kContactDistance);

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
