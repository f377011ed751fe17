// The snap point of a preview's pick: the end point, intersection, point on a curve, midpoint,
// dot centre or point nearest to a dot that the cursor snaps to among the hit candidates, with
// its marker, label, dirty rectangle and coordinate readouts.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "annotator/Annotator.h"
#include "annotator/SelectionInfo.h"
#include "figures/ArtQueries.h"
#include "geometry/Polynomial.h"
#include "geometry/Tolerance.h"
#include "hostaccess/HostSuites.h"

namespace {

// Weights are given in units of this many squared artwork points.
constexpr double kWeightUnit = 10000.0;
// The score to beat before any candidate: larger than every score within a hit tolerance.
constexpr double kNoScore = 99999999.0;
// Extra candidates of the caller score as if they were selected art.
constexpr double kExtraCandidateBias = 1000000.0;
// The midpoint window of a point on a curve.
constexpr double kMidpointLow = 0.475;
constexpr double kMidpointHigh = 0.525;
// Newton steps of the projection of a dot onto a curve, and of two curves onto each other.
constexpr int kDotProjectionSteps = 5;
constexpr int kCurveIntersectionSteps = 10;
// The snap marker's rectangle: this many pixels around the marker's circle.
constexpr double kMarkerRectMargin = 5.0;

enum class SnapKind {
    None,
    DotCentre,
    Intersection,
    FixedPoint,
    Midpoint,
    PointOnCurve,
    PointOnDot
};

// The label of a named kind of snap; null for a plain point on a curve or no snap.
const char* SnapLabel(SnapKind kind)
{
    switch (kind) {
        case SnapKind::DotCentre:
            return "중심";
        case SnapKind::Intersection:
            return "교점";
        case SnapKind::FixedPoint:
            return "고정점";
        case SnapKind::Midpoint:
            return "중점";
        case SnapKind::PointOnDot:
            return "점 위";
        case SnapKind::None:
        case SnapKind::PointOnCurve:
            break;
    }
    return nullptr;
}

double SquaredDistance(double x0, double y0, double x1, double y1)
{
    return (x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0);
}

bool IsRealInUnitRange(const std::complex<double>& root)
{
    return IsApproxEqual(root.imag(), 0.0) && IsGreaterOrApproxEqual(root.real(), 0.0) &&
           IsLessOrApproxEqual(root.real(), 1.0);
}

// The parameters at which the curve's cubic (extended past its ends) meets the infinite line
// through the line's anchors: the roots of dy (Gx(t) - L0x) - dx (Gy(t) - L0y), a cubic in t
// from the curve's power basis p(t) = c3 t^3 + c2 t^2 + c1 t + c0 per coordinate.
void SolveLineOnCurve(const CubicSegment& line, const CubicSegment& curve, RootList& roots)
{
    const double dx = line.x3 - line.x0;
    const double dy = line.y3 - line.y0;
    const double x3 = -curve.x0 + 3 * curve.x1 - 3 * curve.x2 + curve.x3;
    const double x2 = 3 * curve.x0 - 6 * curve.x1 + 3 * curve.x2;
    const double x1 = 3 * (curve.x1 - curve.x0);
    const double y3 = -curve.y0 + 3 * curve.y1 - 3 * curve.y2 + curve.y3;
    const double y2 = 3 * curve.y0 - 6 * curve.y1 + 3 * curve.y2;
    const double y1 = 3 * (curve.y1 - curve.y0);
    SolvePolynomial(0.0, dy * x3 - dx * y3, dy * x2 - dx * y2, dy * x1 - dx * y1,
                    dy * (curve.x0 - line.x0) - dx * (curve.y0 - line.y0), roots);
}

void MoveToMidpoint(HitCandidate& c)
{
    c.t = 0.5;
    c.hitX = 0.125 * (c.x0 + c.x3) + 0.375 * (c.x1 + c.x2);
    c.hitY = 0.125 * (c.y0 + c.y3) + 0.375 * (c.y1 + c.y2);
}

// A pixel coordinate truncated toward zero and clamped to the int range (NaN gives 0).
int32_t TruncatedPixel(double v)
{
    if (IsNanOrInfinite(v)) return v > 0 ? INT32_MAX : (v < 0 ? INT32_MIN : 0);
    return static_cast<int32_t>(
        std::clamp(v, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

std::string CoordinateLine(const char* title, double x, double y)
{
    return std::string(title) + "x=" + FormatReadout(x, 4) + ", y=" + FormatReadout(y, 4);
}

// A near segment's parameter before it is needed.
constexpr double kParameterUnset = -1.0;

// The control box of a segment; the segment lies inside it.
struct ControlBox {
    double left, bottom, right, top;
};

ControlBox BoxOf(const CubicSegment& s)
{
    return {std::min({s.x0, s.x1, s.x2, s.x3}), std::min({s.y0, s.y1, s.y2, s.y3}),
            std::max({s.x0, s.x1, s.x2, s.x3}), std::max({s.y0, s.y1, s.y2, s.y3})};
}

// Boxes closer than this meet: a crossing at a shared corner of two boxes is kept.
constexpr double kBoxSlack = 1e-6;

// Whether the box comes within reach of the point (each side widened by the slack).
bool BoxNear(const ControlBox& box, const ArtworkPoint& at, double reach)
{
    const double r = reach + kBoxSlack;
    return box.left <= at.x + r && at.x - r <= box.right && box.bottom <= at.y + r &&
           at.y - r <= box.top;
}

// Whether two boxes meet where they come within reach of the point: a crossing of their
// segments near the point lies there.
bool BoxesMeetNear(const ControlBox& a, const ControlBox& b, const ArtworkPoint& at, double reach)
{
    const ControlBox common{std::max(a.left, b.left), std::max(a.bottom, b.bottom),
                            std::min(a.right, b.right), std::min(a.top, b.top)};
    return common.left <= common.right + kBoxSlack && common.bottom <= common.top + kBoxSlack &&
           BoxNear(common, at, reach);
}

// Segments of a path art, each as a candidate of the art, with its control box; a curved one's
// parameter is the start of the Newton steps of two curves: where it is unset (-1), its point
// nearest the cursor, found when a pair first needs it.
struct NearSegments {
    ArtHandle art = nullptr;
    std::vector<HitCandidate> segments;
    std::vector<ControlBox> boxes;

    void Add(const HitCandidate& c)
    {
        segments.push_back(c);
        boxes.push_back(BoxOf(c));
    }
};

// The host path of the art and whether it is closed; false when it cannot be read.
bool ReadArtPath(ArtHandle art, std::vector<PathSegment>& path, bool& closed)
{
    closed = false;
    if (art == nullptr || !ReadPathSegments(art, path) || path.size() < 2) return false;
    if (sPath != nullptr && sPath->GetPathClosed != nullptr) sPath->GetPathClosed(art, &closed);
    return true;
}

// Segment i of the path (on a closed path the last one runs back to the first anchor) as a
// candidate of the art, its parameter unset.
HitCandidate SegmentOfPath(const std::vector<PathSegment>& path, std::size_t i, ArtHandle art)
{
    const PathSegment& a = path[i];
    const PathSegment& b = path[(i + 1) % path.size()];
    HitCandidate c(a.p.x, a.p.y, a.out.x, a.out.y, b.in.x, b.in.y, b.p.x, b.p.y);
    c.t = kParameterUnset;
    c.segmentIndex = static_cast<int32_t>(i);
    c.art = art;
    c.UpdateStraightFlag();
    return c;
}

// The segments of a path art whose control boxes come within `reach` of the cursor.
void ReadNearSegments(ArtHandle art, const ArtworkPoint& at, double reach,
                      std::vector<PathSegment>& scratch, NearSegments& out)
{
    out.art = art;
    bool closed = false;
    if (!ReadArtPath(art, scratch, closed)) return;
    const std::size_t count = closed ? scratch.size() : scratch.size() - 1;
    for (std::size_t i = 0; i < count; ++i) {
        const HitCandidate c = SegmentOfPath(scratch, i, art);
        if (BoxNear(BoxOf(c), at, reach)) out.Add(c);
    }
}

// Whether the candidate sits on an anchor of its path (the hit test took one of the two
// segments there).
bool AtAnAnchor(const HitCandidate& c) { return c.t == 0.0 || c.t == 1.0; }

// The candidate's own segment and, when it sits on an anchor, the other segment there; the
// Newton steps of two curves start at the candidate's point, the anchor.
void ReadAnchorSegments(const HitCandidate& c, std::vector<PathSegment>& scratch, NearSegments& out)
{
    out.art = c.art;
    out.Add(c);
    bool closed = false;
    if (!AtAnAnchor(c) || !ReadArtPath(c.art, scratch, closed)) return;
    const auto count = static_cast<int64_t>(closed ? scratch.size() : scratch.size() - 1);
    int64_t other = c.t == 0.0 ? int64_t{c.segmentIndex} - 1 : int64_t{c.segmentIndex} + 1;
    if (closed) other = (other % count + count) % count;
    if (other < 0 || other >= count || other == c.segmentIndex) return;
    HitCandidate s = SegmentOfPath(scratch, static_cast<std::size_t>(other), c.art);
    s.t = c.t == 0.0 ? 1.0 : 0.0;
    // The other segment meets the candidate's at the anchor, unless the candidate's segment is
    // not the one of this path its index names.
    if (IsApproxEqual(s.PointX(s.t), c.PointX(c.t)) && IsApproxEqual(s.PointY(s.t), c.PointY(c.t)))
        out.Add(s);
}

bool InUnitInterval(double t)
{
    return IsGreaterOrApproxEqual(t, 0.0) && IsLessOrApproxEqual(t, 1.0);
}

// A crossing of two arts found on segments other than their candidates': the point with the
// parameters on the two segments, and the segments themselves.
struct SegmentCrossing {
    CurveIntersection point;
    HitCandidate a;
    HitCandidate b;
};

// The crossing of the two arts' segments near the cursor that lies nearest to it (within the
// hit tolerance, as Annotator::SnapCurveIntersection finds it on each pair of segments whose
// boxes meet), with both parameters on their segments; false when there is none.
bool NearestSegmentCrossing(const Annotator& annotator, NearSegments& first, NearSegments& second,
                            const ArtworkPoint& at, double reach, SegmentCrossing* out)
{
    const auto start = [&](HitCandidate& c) {
        if (c.t == kParameterUnset) c.t = c.NearestParam(at.x, at.y);
    };
    double best = kNoScore;
    bool found = false;
    for (std::size_t i = 0; i < first.segments.size(); ++i) {
        for (std::size_t j = 0; j < second.segments.size(); ++j) {
            if (!BoxesMeetNear(first.boxes[i], second.boxes[j], at, reach)) continue;
            if (!first.segments[i].straight && !second.segments[j].straight) {
                start(first.segments[i]);
                start(second.segments[j]);
            }
            CurveIntersection x;
            if (annotator.SnapCurveIntersection(first.segments[i], second.segments[j], at.x, at.y,
                                                &x) != kIntersectionFound ||
                !InUnitInterval(x.tA) || !InUnitInterval(x.tB)) {
                continue;
            }
            const double d = SquaredDistance(x.x, x.y, at.x, at.y);
            if (d < best) {
                best = d;
                found = true;
                *out = SegmentCrossing{x, first.segments[i], second.segments[j]};
            }
        }
    }
    return found;
}

// Whether a line and a curve (the straight candidate is the line, A when both are) meet within
// the tolerance of the cursor only past an end of the curve's segment, on its cubic extended.
bool LineMeetsCurvePastItsEnds(const HitCandidate& a, const HitCandidate& b, const ArtworkPoint& at,
                               double tolerance2)
{
    const HitCandidate& line = a.straight ? a : b;
    const HitCandidate& curve = a.straight ? b : a;
    RootList roots;
    SolveLineOnCurve(line, curve, roots);
    for (const std::complex<double>& root : roots) {
        const double t = root.real();
        if (!IsApproxEqual(root.imag(), 0.0) || InUnitInterval(t)) continue;
        if (SquaredDistance(curve.PointX(t), curve.PointY(t), at.x, at.y) < tolerance2) return true;
    }
    return false;
}

// Puts a candidate on another segment of its art.
void MoveToSegment(HitCandidate& c, const HitCandidate& segment)
{
    static_cast<CubicSegment&>(c) = segment;
    c.segmentIndex = segment.segmentIndex;
    c.UpdateStraightFlag();
}

}  // namespace

bool Annotator::ReadPick(int32_t entry, ArtworkPoint* pick) const
{
    if (pick == nullptr || entry < 0 || entry >= figureList.PathCount()) return false;
    const auto i = static_cast<std::size_t>(entry);
    const double* anchors = figureList.anchors[i];
    if (anchors == nullptr || figureList.pointCounts[i] < 2) return false;
    *pick = ArtworkPoint{anchors[2], anchors[1]};
    return true;
}

HitCandidate* Annotator::ChooseSnapPoint(const ArtworkPoint& at, double markerRadius,
                                         uint32_t markerStyle, int32_t wStraight, int32_t wCurved,
                                         int32_t wEnd, int32_t wInt, int32_t wDot, int32_t wMid,
                                         std::vector<HitCandidate*>* extraCandidates)
{
    const double weightStraight = wStraight * kWeightUnit;
    const double weightCurved = wCurved * kWeightUnit;
    const double weightEnd = wEnd * kWeightUnit;
    const double weightInt = wInt * kWeightUnit;
    const double weightDot = wDot * kWeightUnit;
    const double weightMid = wMid * kWeightUnit;
    const double tolerance2 = HitTolerance() * HitTolerance();

    double best = kNoScore;
    SnapKind kind = SnapKind::None;
    HitCandidate* result = nullptr;
    ArtworkPoint snap = at;

    if (!pointHits.empty() || !dotHits.empty()) {
        // The extra candidates, then the hit test's points on curves.
        std::vector<HitCandidate*> sequence;
        if (extraCandidates != nullptr) {
            for (HitCandidate* c : *extraCandidates) {
                if (c != nullptr) sequence.push_back(c);
            }
        }
        const std::size_t extraCount = sequence.size();
        for (HitCandidate& c : pointHits) sequence.push_back(&c);
        for (HitCandidate* c : sequence) c->UpdateStraightFlag();
        auto weight = [&](const HitCandidate* c) {
            return c->straight ? weightStraight : weightCurved;
        };
        auto extra = [&](std::size_t i) { return i < extraCount ? kExtraCandidateBias : 0.0; };

        // End points, whatever their distance.
        for (std::size_t i = 0; i < sequence.size(); ++i) {
            HitCandidate* c = sequence[i];
            if (c->t != 0.0 && c->t != 1.0) continue;
            const double s = c->score - weightEnd - weight(c) - extra(i);
            if (best > s) {
                best = s;
                result = c;
                kind = SnapKind::FixedPoint;
                snap = ArtworkPoint{c->hitX, c->hitY};
            }
        }

        // Intersections of candidates of two different arts. A candidate holds the one segment
        // the hit test found nearest the cursor. Where the two candidates' curves meet near the
        // cursor only past an end of their segments, the arts may cross on neighbouring
        // segments: all their segments near the cursor are searched. Where they do not meet but
        // a candidate sits on an anchor, the other segment at that anchor is tried. A crossing
        // the search finds moves the pair onto its segments; a crossing the candidates' own
        // segments give only off those segments is kept when the search finds none.
        HitCandidate* pairA = nullptr;
        HitCandidate* pairB = nullptr;
        CurveIntersection pairPoint;
        const SegmentCrossing* pairMoved = nullptr;
        // Deques: the references handed out stay valid as entries are added.
        std::deque<NearSegments> near;
        std::vector<PathSegment> scratch;
        auto nearOf = [&](ArtHandle art) -> NearSegments& {
            for (NearSegments& n : near) {
                if (n.art == art) return n;
            }
            near.emplace_back();
            ReadNearSegments(art, at, HitTolerance(), scratch, near.back());
            return near.back();
        };
        struct PairCrossing {
            ArtHandle a, b;
            bool found;
            SegmentCrossing crossing;
        };
        std::deque<PairCrossing> crossings;
        auto crossingNear = [&](const HitCandidate& a,
                                const HitCandidate& b) -> const SegmentCrossing* {
            for (const PairCrossing& c : crossings) {
                if (c.a == a.art && c.b == b.art) return c.found ? &c.crossing : nullptr;
            }
            PairCrossing& c = crossings.emplace_back(PairCrossing{a.art, b.art, false, {}});
            if (a.art != nullptr && b.art != nullptr) {
                NearSegments& first = nearOf(a.art);
                NearSegments& second = nearOf(b.art);
                c.found =
                    NearestSegmentCrossing(*this, first, second, at, HitTolerance(), &c.crossing);
            }
            return c.found ? &c.crossing : nullptr;
        };
        std::deque<std::pair<const HitCandidate*, NearSegments>> atAnchors;
        auto anchorSegmentsOf = [&](const HitCandidate& c) -> NearSegments& {
            for (auto& [candidate, segments] : atAnchors) {
                if (candidate == &c) return segments;
            }
            auto& [candidate, segments] = atAnchors.emplace_back(&c, NearSegments{});
            ReadAnchorSegments(c, scratch, segments);
            return segments;
        };
        std::deque<SegmentCrossing> anchorCrossings;
        auto crossingAtAnchors = [&](const HitCandidate& a,
                                     const HitCandidate& b) -> const SegmentCrossing* {
            if (a.art == nullptr || b.art == nullptr) return nullptr;
            SegmentCrossing found;
            if (!NearestSegmentCrossing(*this, anchorSegmentsOf(a), anchorSegmentsOf(b), at,
                                        HitTolerance(), &found)) {
                return nullptr;
            }
            return &anchorCrossings.emplace_back(found);
        };
        for (std::size_t i = 0; i < sequence.size(); ++i) {
            for (std::size_t j = i + 1; j < sequence.size(); ++j) {
                HitCandidate* a = sequence[i];
                HitCandidate* b = sequence[j];
                if (a == b || a->art == b->art) continue;
                CurveIntersection x;
                const SegmentCrossing* moved = nullptr;
                const int32_t report = SnapCurveIntersection(*a, *b, at.x, at.y, &x);
                if (report != kIntersectionFound || !InUnitInterval(x.tA) ||
                    !InUnitInterval(x.tB)) {
                    // Not on both candidates' segments: on a line's extension past its segment,
                    // where two curves' cubics meet only when extended, or nowhere near.
                    if (report != kNoIntersection ||
                        ((a->straight || b->straight) &&
                         LineMeetsCurvePastItsEnds(*a, *b, at, tolerance2))) {
                        moved = crossingNear(*a, *b);
                    } else if (AtAnAnchor(*a) || AtAnAnchor(*b)) {
                        moved = crossingAtAnchors(*a, *b);
                    }
                    if (moved != nullptr) {
                        x = moved->point;
                    } else if (report == kNoIntersection) {
                        continue;
                    }
                }
                const double d = SquaredDistance(x.x, x.y, at.x, at.y);
                if (!(d < tolerance2)) continue;
                const double sA = d - extra(i) - weightInt - weight(a);
                const double sB = d - extra(j) - weightInt - weight(b);
                if (best > sA || best > sB) {
                    if (best > sA) {
                        best = sA;
                        result = a;
                    }
                    if (best > sB) {
                        best = sB;
                        result = b;
                    }
                    pairA = a;
                    pairB = b;
                    pairPoint = x;
                    pairMoved = moved;
                }
            }
        }
        if (pairA != nullptr) {
            kind = SnapKind::Intersection;
            if (pairMoved != nullptr) {
                MoveToSegment(*pairA, pairMoved->a);
                MoveToSegment(*pairB, pairMoved->b);
            }
            pairA->hitX = pairB->hitX = pairPoint.x;
            pairA->hitY = pairB->hitY = pairPoint.y;
            pairA->t = pairPoint.tA;
            pairB->t = pairPoint.tB;
            snap = ArtworkPoint{pairPoint.x, pairPoint.y};
        }

        // The nearest point on a curve, or its midpoint.
        if (kind != SnapKind::FixedPoint && kind != SnapKind::Intersection && dotHits.empty()) {
            HitCandidate* nearest = nullptr;
            double weightUsed = 0.0;
            for (std::size_t i = 0; i < sequence.size(); ++i) {
                HitCandidate* c = sequence[i];
                if (!(c->score < tolerance2)) continue;
                const double s = c->score - weight(c) - extra(i);
                if (best > s) {
                    best = s;
                    nearest = c;
                    weightUsed = weight(c);
                }
            }
            if (nearest != nullptr) {
                result = nearest;
                kind = SnapKind::PointOnCurve;
                if (nearest->t > kMidpointLow && nearest->t < kMidpointHigh) {
                    const double s = nearest->score - weightMid - weightUsed;
                    if (s <= best + kTolerance) {
                        best = s;
                        MoveToMidpoint(*nearest);
                        kind = SnapKind::Midpoint;
                    }
                }
                snap = ArtworkPoint{nearest->hitX, nearest->hitY};
            }
        }

        // Dots: the nearest dot's centre, or the point of a curve nearest to it.
        if (!dotHits.empty()) {
            const DotCandidate& dot = dotHits.front();
            const bool direct = pointHits.empty() || (wDot >= wCurved && wDot >= wStraight) ||
                                (kind == SnapKind::Intersection && wDot < wInt);
            if (direct) {
                if (tolerance2 > dot.score && best > dot.score - weightDot) {
                    best = dot.score - weightDot;
                    snap = ArtworkPoint{dot.x, dot.y};
                    kind = SnapKind::DotCentre;
                }
            } else {
                auto first = [&](bool straight) -> HitCandidate* {
                    for (HitCandidate& c : pointHits) {
                        if (c.straight == straight) return &c;
                    }
                    return nullptr;
                };
                HitCandidate* c = nullptr;
                double weightUsed = 0.0;
                if (wStraight < wCurved) {
                    c = first(false);
                    weightUsed = weightDot + weightCurved;
                    if (c == nullptr) weightUsed = weightDot + weightStraight;
                } else if (wStraight > wCurved) {
                    c = first(true);
                    weightUsed = weightDot + weightStraight;
                    if (c == nullptr) weightUsed = weightDot + weightCurved;
                } else {
                    weightUsed = weightDot + weightStraight;
                }
                if (c == nullptr) c = &pointHits.front();
                const double t = c->NewtonNearestParam(dot.x, dot.y, c->t, kDotProjectionSteps);
                const double qx = c->PointX(t);
                const double qy = c->PointY(t);
                const double d = SquaredDistance(qx, qy, at.x, at.y);
                if (!IsNanOrInfinite(qx) && !IsNanOrInfinite(qy) && d < tolerance2 &&
                    best > d - weightUsed) {
                    best = d - weightUsed;
                    result = c;
                    c->hitX = qx;
                    c->hitY = qy;
                    c->t = t;
                    snap = ArtworkPoint{qx, qy};
                    kind = SnapKind::PointOnDot;
                }
            }
        }
    }

    if (const char* label = SnapLabel(kind)) {
        figureList.AddLabel(label, snap.x, snap.y, 0.0, 0, 0, nullptr, nullptr, std::string());
    }

    // The marker: a circle of four arcs around the snap point, anchors right, top, left, bottom.
    const double r = markerRadius;
    const double k = BezierCircleKappa * r;
    PointArray anchors = FigureList::NewPointArray(4);
    PointArray in = FigureList::NewPointArray(4);
    PointArray out = FigureList::NewPointArray(4);
    const double X = snap.x;
    const double Y = snap.y;
    const double anchorXY[8] = {X + r, Y, X, Y + r, X - r, Y, X, Y - r};
    const double inXY[8] = {X + r, Y - k, X + k, Y + r, X - r, Y + k, X - k, Y - r};
    const double outXY[8] = {X + r, Y + k, X - k, Y + r, X - r, Y - k, X + k, Y - r};
    std::copy(anchorXY, anchorXY + 8, anchors.get());
    std::copy(inXY, inXY + 8, in.get());
    std::copy(outXY, outXY + 8, out.get());
    const RgbColor color =
        StyleCommitKind(markerStyle) != 0 ? PreviewColorCommit : PreviewColorSnap;
    figureList.AddOwnedPath(std::move(anchors), std::move(in), std::move(out), 4, markerStyle, 0,
                            &color, &color);

    if (sDocumentView != nullptr && sDocumentView->ArtworkPointToViewPoint != nullptr) {
        ViewPoint v;
        if (sDocumentView->ArtworkPointToViewPoint(nullptr, &snap, &v) == kNoErr) {
            const double m = markerRadius * zoom + kMarkerRectMargin;
            snapMarkerRect = ViewRect{TruncatedPixel(v.x - m), TruncatedPixel(v.y - m),
                                      TruncatedPixel(v.x + m), TruncatedPixel(v.y + m)};
            figureList.dirtyRects.push_back(snapMarkerRect);
        }
    }

    auto flag = [&](int i) { return showFlagRefs[i] != nullptr ? *showFlagRefs[i] : 0; };
    if (flag(0) == 1) {
        if (flag(1) != 0) {
            figureList.messageLines1.push_back(CoordinateLine("절대 좌표: ", X, Y));
        }
        if (flag(2) != 0 && lastAxisOriginXRef != nullptr && lastAxisOriginYRef != nullptr &&
            lastAxisUnitRef != nullptr) {
            const double unit = *lastAxisUnitRef;
            figureList.messageLines1.push_back(CoordinateLine(
                "상대 좌표: ", (X - *lastAxisOriginXRef) / unit, (Y - *lastAxisOriginYRef) / unit));
        }
    }
    return result;
}

int32_t Annotator::SnapCurveIntersection(const HitCandidate& a, const HitCandidate& b,
                                         double cursorX, double cursorY,
                                         CurveIntersection* out) const
{
    if (out == nullptr) return kNoIntersection;
    const double tolerance2 = HitTolerance() * HitTolerance();

    if (!a.straight && !b.straight) {
        // Two curves: Newton steps on A(tA) - B(tB) = 0 from the candidates' parameters.
        double tA = a.t;
        double tB = b.t;
        for (int step = 0; step < kCurveIntersectionSteps; ++step) {
            const double adx = a.DerivX(tA);
            const double ady = a.DerivY(tA);
            const double bdx = b.DerivX(tB);
            const double bdy = b.DerivY(tB);
            const double det = bdx * ady - adx * bdy;
            if (!(std::fabs(det) > kTolerance)) return kNoIntersection;
            const double dx = a.PointX(tA) - b.PointX(tB);
            const double dy = a.PointY(tA) - b.PointY(tB);
            tA -= (bdx * dy - bdy * dx) / det;
            tB -= (adx * dy - ady * dx) / det;
        }
        const double x = a.PointX(tA);
        const double y = a.PointY(tA);
        if (!IsApproxEqual(x, b.PointX(tB)) || !IsApproxEqual(y, b.PointY(tB)) ||
            !(SquaredDistance(x, y, cursorX, cursorY) < tolerance2)) {
            return kNoIntersection;
        }
        *out = CurveIntersection{x, y, tA, tB};
        return kIntersectionFound;
    }

    // A line (the straight candidate, A when both are) and a curve.
    const bool lineIsA = a.straight;
    const HitCandidate& line = lineIsA ? a : b;
    const HitCandidate& curve = lineIsA ? b : a;
    RootList roots;
    SolveLineOnCurve(line, curve, roots);
    double nearest = kNoScore;
    bool found = false;
    double tCurve = 0.0;
    double qx = 0.0;
    double qy = 0.0;
    for (const std::complex<double>& root : roots) {
        if (!IsRealInUnitRange(root)) continue;
        const double t = root.real();
        const double px = curve.PointX(t);
        const double py = curve.PointY(t);
        const double d = SquaredDistance(px, py, cursorX, cursorY);
        if (d < nearest && d < tolerance2) {
            nearest = d;
            found = true;
            tCurve = t;
            qx = px;
            qy = py;
        }
    }
    if (!found) return kNoIntersection;

    // The line's own parameter along its larger extent: 2 (L0 - L3) s^3 + 3 (L3 - L0) s^2 +
    // (L0 - Q) = 0.
    const bool alongX = std::fabs(line.x0 - line.x3) > std::fabs(line.y0 - line.y3);
    const double l0 = alongX ? line.x0 : line.y0;
    const double l3 = alongX ? line.x3 : line.y3;
    const double q = alongX ? qx : qy;
    roots.clear();
    SolvePolynomial(0.0, 2 * (l0 - l3), 3 * (l3 - l0), 0.0, l0 - q, roots);
    double tLine = -1.0;
    bool lineFound = false;
    for (const std::complex<double>& root : roots) {
        if (IsRealInUnitRange(root)) {
            tLine = root.real();
            lineFound = true;
            break;
        }
    }
    out->x = qx;
    out->y = qy;
    out->tA = lineIsA ? tLine : tCurve;
    out->tB = lineIsA ? tCurve : tLine;
    if (lineFound) return kIntersectionFound;
    return lineIsA ? kIntersectionLineAUnplaced : kIntersectionLineBUnplaced;
}
