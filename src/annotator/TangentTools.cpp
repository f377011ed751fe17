#include "annotator/TangentTools.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "annotator/Annotator.h"
#include "annotator/ToolFieldRanges.h"
#include "annotator/TransformMatrices.h"
#include "geometry/Polynomial.h"
#include "geometry/Tolerance.h"
#include "hostaccess/HostSuites.h"

namespace {

constexpr const char* kHintTangentNoPoint = "접선을 긋고 싶은 곡선 근처에 커서를 가까이 하십시오.";
constexpr const char* kHintTangentNoCandidate = "곡선 근처에 커서를 가까이 하십시오.";
constexpr const char* kHintTangentReady = "클릭하면 접선을 긋습니다.";
constexpr const char* kHintParallelSegment = "클릭하면 해당 선분을 접선의 기울기로 지정합니다.";
constexpr const char* kHintParallelNoSegment = "평행하고 싶은 직선을 선택하십시오.";
constexpr const char* kHintParallelNoCurve = "평행접선을 그리고 싶은 곡선을 선택하십시오.";
constexpr const char* kHintParallelCurveFirstNoSegment = "곡선을 선택하십시오.";
constexpr const char* kHintParallelNone =
    "이 곡선에는 선택한 직선과 같은 기울기를 갖는 접선이 존재하지 않습니다.";
constexpr const char* kHintParallelReady = "클릭하면 선택한 직선과 평행한 접선을 긋습니다.";
constexpr const char* kHintOuterPoint = "접선을 긋고 싶은 위치를 선택하십시오.";
constexpr const char* kHintOuterCurve = "접선을 긋고 싶은 곡선을 선택하십시오.";
constexpr const char* kHintOuterReady = "클릭하면 해당 점에서 곡선으로 접선을 그립니다.";
constexpr const char* kHintOuterNone = "선택한 점에서 이 곡선으로 그을 수 있는 접선이 없습니다.";
constexpr const char* kHintTangentLength = "접선의 길이가 0보다 커야 접선을 그립니다.";
constexpr const char* kHintOuterPointLength = "외부점 돌출 길이가 0 이상이어야 접선을 그립니다.";
constexpr const char* kHintTangentPointLength = "접점 돌출 길이가 0 이상이어야 접선을 그립니다.";

// The lengths the tangent tools draw: the tangent's half length above 0, the protrusions of the
// tangents from a point from 0 on; finite.
bool IsUsableTangentLength(double length) { return IsInToolFieldRange(length, kAboveZeroField); }

// Names the first protrusion of the tangents from a point outside its range: at the first step
// the pick still goes on, at the second the click is refused. False when both are usable.
bool NameOuterLengthRefusal(Annotator& a)
{
    const char* const hints[2] = {kHintOuterPointLength, kHintTangentPointLength};
    for (int32_t field = 0; field < 2; ++field) {
        if (IsInToolFieldRange(a.toolParams.numeric[field], kNotBelowZeroField)) continue;
        RefuseToolField(a, field, kNotBelowZeroField, hints[field], a.step != 0);
        return true;
    }
    return false;
}

// The kind weights of the tangent tool's snap: straight, curved, end, intersection, dot, mid.
constexpr int32_t kTangentSnapWeights[6] = {0, 2, 0, 1, 1, 0};
// The dots of the tangents from a point: radius in artwork points.
constexpr double kOuterDotRadius = 14.0;
// Tangent points closer than these in both coordinates are one point.
constexpr double kParallelPointTolerance = 1e-7;
constexpr double kOuterPointTolerance = 1e-5;
// Margins of the dirty rectangles, artwork points (pixels for the square of the tangent tool).
constexpr double kGuideMargin = 6.0;
constexpr double kTangentSquareMargin = 5.0;
constexpr double kOuterMargin = 25.0;

// The tangent tools' curve outline: the thin guide, preview only.
constexpr StyleWord kOutlineStyle = kThinGuideStyle;

// DrawOrder 1: the curve is picked first.
constexpr int32_t kCurveFirst = 1;

// Check boxes of the tangent tools.
constexpr int kDrawTangentPoint = 0;
constexpr int kCutAtPoint = 1;

bool SamePointWithin(const ArtworkPoint& a, const ArtworkPoint& b, double tolerance)
{
    return IsApproxEqualWithin(a.x, b.x, tolerance) && IsApproxEqualWithin(a.y, b.y, tolerance);
}

// The real roots in [0, 1] within the tolerance, clamped into it.
std::vector<double> UnitRoots(const RootList& roots)
{
    std::vector<double> ts;
    for (const std::complex<double>& root : roots) {
        const double t = root.real();
        if (IsApproxEqual(root.imag(), 0.0) && IsGreaterOrApproxEqual(t, 0.0) &&
            IsLessOrApproxEqual(t, 1.0)) {
            ts.push_back(std::clamp(t, 0.0, 1.0));
        }
    }
    return ts;
}

// A point found on a segment, before sorting.
struct Found {
    ArtworkPoint point;
    ArtworkPoint direction;
};

// Sorts the points by x, then y, and drops each one within the tolerance of the one before;
// sorts the parameters.
TangentPoints Collect(std::vector<Found> found, std::vector<double> params, double tolerance)
{
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.point.x < b.point.x || (a.point.x == b.point.x && a.point.y < b.point.y);
    });
    TangentPoints result;
    for (const Found& f : found) {
        if (!result.points.empty() && SamePointWithin(result.points.back(), f.point, tolerance)) {
            continue;
        }
        result.points.push_back(f.point);
        result.directions.push_back(f.direction);
    }
    std::sort(params.begin(), params.end());
    result.params = std::move(params);
    return result;
}

// Runs `solve` on each curved segment; it appends the segment's roots. Every root gives a point
// through `accept`, which may refuse it.
template <class Solve, class Accept>
TangentPoints FindTangentPoints(const CurveOutline& curve, double tolerance, Solve solve,
                                Accept accept)
{
    std::vector<Found> found;
    std::vector<double> params;
    if (!curve.closed) params.push_back(0.0);
    for (int32_t i = 0; i < curve.SegmentCount(); ++i) {
        const CubicSegment s = curve.Segment(i);
        if (IsStraightSegment(s)) continue;
        RootList roots;
        solve(s, roots);
        for (double t : UnitRoots(roots)) {
            Found f{{s.PointX(t), s.PointY(t)}, {}};
            if (!IsFinitePoint(f.point)) continue;
            if (!accept(s, t, f)) continue;
            found.push_back(f);
            params.push_back(i + t);
        }
    }
    if (!curve.closed) params.push_back(curve.pointCount - 1);
    return Collect(std::move(found), std::move(params), tolerance);
}

// The tangent point dot of the tangent tool and the parallel tangents: a snap marker of dotSize
// in the committed dot style at the point.
HitCandidate* SnapDot(Annotator& a, const ArtworkPoint& at, int32_t wStraight, int32_t wCurved,
                      int32_t wEnd, int32_t wInt, int32_t wDot, int32_t wMid)
{
    const double dotSize = a.dotSizeRef != nullptr ? *a.dotSizeRef : 0.0;
    return a.ChooseSnapPoint(at, dotSize, kCommittedDotStyle, wStraight, wCurved, wEnd, wInt, wDot,
                             wMid);
}

// The outline of the curve hit best, as the parallel tangents and the tangents from a point show
// their curve.
bool AddCurveOutline(Annotator& a)
{
    return a.figureList.AddNearestCurveOutline(kOutlineStyle, PreviewColorGuide, PreviewColorFill);
}

// The host's closed flag and anchor count of a path art; false when they cannot be read.
bool PathShape(ArtHandle art, bool* closed, int32_t* count)
{
    if (sPath == nullptr || sPath->GetPathClosed == nullptr ||
        sPath->GetPathSegmentCount == nullptr) {
        return false;
    }
    int16_t n = 0;
    if (sPath->GetPathClosed(art, closed) != kNoErr ||
        sPath->GetPathSegmentCount(art, &n) != kNoErr) {
        return false;
    }
    *count = n;
    return true;
}

}  // namespace

int32_t CurveOutline::SegmentCount() const
{
    if (pointCount <= 0) return 0;
    return closed ? pointCount : pointCount - 1;
}

CubicSegment CurveOutline::Segment(int32_t i) const
{
    const auto k = static_cast<std::size_t>(i);
    const auto j = static_cast<std::size_t>(i + 1 < pointCount ? i + 1 : 0);
    return CubicSegment(anchors[2 * k], anchors[2 * k + 1], outHandles[2 * k],
                        outHandles[2 * k + 1], inHandles[2 * j], inHandles[2 * j + 1],
                        anchors[2 * j], anchors[2 * j + 1]);
}

bool ReadCurveOutline(const FigureList& list, int32_t entry, CurveOutline* out)
{
    if (out == nullptr || entry < 0 || entry >= list.PathCount()) return false;
    const auto i = static_cast<std::size_t>(entry);
    if (list.anchors[i] == nullptr || list.inHandles[i] == nullptr ||
        list.outHandles[i] == nullptr || list.pointCounts[i] <= 0) {
        return false;
    }
    *out = CurveOutline{list.anchors[i],
                        list.inHandles[i],
                        list.outHandles[i],
                        list.pointCounts[i],
                        StyleClosed(list.styleWords[i]),
                        list.referenceArts[i]};
    return true;
}

bool IsStraightSegment(const CubicSegment& s)
{
    return IsApproxEqual(s.x1, s.x0) && IsApproxEqual(s.y1, s.y0) && IsApproxEqual(s.x2, s.x3) &&
           IsApproxEqual(s.y2, s.y3);
}

ArtworkPoint TangentReferencePoint(const CubicSegment& s, double t)
{
    if (t == 0.0) {
        if (IsApproxEqual(s.x1, s.x0) && IsApproxEqual(s.y1, s.y0)) return {s.x2, s.y2};
        return {s.x1, s.y1};
    }
    if (t == 1.0) {
        if (IsApproxEqual(s.x2, s.x3) && IsApproxEqual(s.y2, s.y3)) return {s.x1, s.y1};
        return {s.x2, s.y2};
    }
    const double u = 1.0 - t;
    return {u * (u * s.x0 + t * s.x1) + t * (u * s.x1 + t * s.x2),
            u * (u * s.y0 + t * s.y1) + t * (u * s.y1 + t * s.y2)};
}

TangentPoints ParallelTangentPoints(const CurveOutline& curve, double hx, double hy)
{
    auto solve = [&](const CubicSegment& s, RootList& roots) {
        // B'(t) = a t^2 + b t + c; parallel to h where h x B'(t) = 0.
        const double ax = 3 * (-s.x0 + 3 * s.x1 - 3 * s.x2 + s.x3);
        const double ay = 3 * (-s.y0 + 3 * s.y1 - 3 * s.y2 + s.y3);
        const double bx = 6 * (s.x0 - 2 * s.x1 + s.x2);
        const double by = 6 * (s.y0 - 2 * s.y1 + s.y2);
        const double cx = 3 * (s.x1 - s.x0);
        const double cy = 3 * (s.y1 - s.y0);
        SolvePolynomial(0.0, 0.0, hy * ax - hx * ay, hy * bx - hx * by, hy * cx - hx * cy, roots);
    };
    auto accept = [](const CubicSegment&, double, Found&) { return true; };
    return FindTangentPoints(curve, kParallelPointTolerance, solve, accept);
}

TangentPoints OuterPointTangentPoints(const CurveOutline& curve, const ArtworkPoint& e)
{
    auto solve = [&](const CubicSegment& s, RootList& roots) {
        // Power form x(t) = ax t^3 + bx t^2 + cx t + dx (y alike); the tangent at t passes
        // through e where (y(t) - ey) x'(t) - (x(t) - ex) y'(t) = 0.
        const double ax = -s.x0 + 3 * s.x1 - 3 * s.x2 + s.x3;
        const double ay = -s.y0 + 3 * s.y1 - 3 * s.y2 + s.y3;
        const double bx = 3 * (s.x0 - 2 * s.x1 + s.x2);
        const double by = 3 * (s.y0 - 2 * s.y1 + s.y2);
        const double cx = 3 * (s.x1 - s.x0);
        const double cy = 3 * (s.y1 - s.y0);
        const double dx = s.x0;
        const double dy = s.y0;
        const double a4 = ax * by - bx * ay;
        const double a3 = 2 * (ax * cy - cx * ay);
        const double a2 = 3 * (ay * e.x - ax * e.y - dx * ay + ax * dy) + bx * cy - cx * by;
        const double a1 = 2 * (by * e.x - bx * e.y + bx * dy - dx * by);
        const double a0 = cy * (e.x - dx) - cx * (e.y - dy);
        SolvePolynomial(a4, a3, a2, a1, a0, roots);
    };
    auto accept = [&](const CubicSegment& s, double t, Found& f) {
        double ux = f.point.x - e.x;
        double uy = f.point.y - e.y;
        if (IsApproxEqual(ux, 0.0) && IsApproxEqual(uy, 0.0)) {
            // The point itself: the tangent runs along the curve's own direction there.
            ux = s.DerivX(t);
            uy = s.DerivY(t);
            if (IsApproxEqual(ux, 0.0) && IsApproxEqual(uy, 0.0)) return false;
        }
        const double d = std::hypot(ux, uy);
        f.direction = ArtworkPoint{ux / d, uy / d};
        return std::isfinite(f.direction.x) && std::isfinite(f.direction.y);
    };
    return FindTangentPoints(curve, kOuterPointTolerance, solve, accept);
}

bool Annotator::PreviewTangentLine(AnnotatorMessage*)
{
    Annotator& a = *this;
    cutPoints.clear();
    const double length = toolParams.numeric[0];
    if (!IsUsableTangentLength(length)) {
        figureList.Clear();
        RefuseToolField(a, 0, kAboveZeroField, kHintTangentLength);
        return false;
    }
    if (pointHits.empty()) {
        SetHint(a, kHintTangentNoPoint);
        return true;
    }
    figureList.Clear();
    HitCandidate* candidate = nullptr;
    for (HitCandidate& c : pointHits) {
        c.UpdateStraightFlag();
        if (!c.straight && c.t != -1.0) {
            candidate = &c;
            break;
        }
    }
    const bool drawDot = toolParams.check[kDrawTangentPoint] != 0;
    const int32_t* w = kTangentSnapWeights;
    if (drawDot) {
        SnapDot(a, cursor, w[0], w[1], w[2], w[3], w[4], w[5]);
    } else {
        ChooseSnapPoint(cursor, kSnapMarkerPixels / zoom, kSnapMarkerStyle, w[0], w[1], w[2], w[3],
                        w[4], w[5]);
    }
    if (candidate == nullptr) {
        SetHint(a, kHintTangentNoCandidate);
        return false;
    }
    // The direction first: a point without one gets no tangent, and nothing else is marked.
    const double t = candidate->t;
    const ArtworkPoint p{candidate->hitX, candidate->hitY};
    ArtworkPoint u;
    const bool directed =
        DirectionOfLength(StraightSegment{TangentReferencePoint(*candidate, t), p}, length, &u);
    const StraightSegment tangent{{p.x + u.x, p.y + u.y}, {p.x - u.x, p.y - u.y}};
    if (!directed || !IsFiniteSegment(tangent)) {
        SetHint(a, kHintTangentNoCandidate);
        return false;
    }

    SetHint(a, kHintTangentReady);
    ArtHandle art = candidate->art;
    figureList.AddArtOutline(art, kOutlineStyle, PreviewColorGuide, PreviewColorCommit);
    bool closed = false;
    int32_t count = 0;
    if (toolParams.check[kCutAtPoint] != 0 && PathShape(art, &closed, &count)) {
        std::vector<double>& cuts = cutPoints[art];
        if (!closed) cuts.push_back(0.0);
        cuts.push_back(candidate->segmentIndex + t);
        if (!closed) cuts.push_back(count - 1);
    }
    AddStraightEntries(figureList, {tangent}, WorkingStyleWord(a, 0) | kCommittedBits | kLayer1Bits,
                       PreviewColorCommit);
    QueueArtInvalidation(art);
    QueueDirtySquare(a, p, length * 2.0 * zoom, kTangentSquareMargin);
    previewFlags.stepPreview = 1;
    previewFlags.resultReady = 1;
    previewFlags.collectResult = 1;
    return true;
}

bool Annotator::PreviewParallelTangent(AnnotatorMessage*)
{
    Annotator& a = *this;
    cutPoints.clear();
    CurveOutline curve;
    StraightSegment direction;
    bool haveCurve = false;
    bool haveDirection = false;
    StraightSegment s;
    // A length that draws nothing is named from the first step on; the first pick still goes on
    // and the second click is refused.
    const bool lengthUsable = IsUsableTangentLength(toolParams.numeric[0]);
    if (!lengthUsable) RefuseToolField(a, 0, kAboveZeroField, kHintTangentLength, step != 0);
    if (toolParams.option[0] != kCurveFirst) {
        if (step == 0) {
            if (!FirstSegmentHit(a, &s)) {
                SetHint(a, kHintParallelNoSegment);
                return true;
            }
            SetHint(a, kHintParallelSegment);
            figureList.Clear();
            AddStraightEntries(figureList, {s}, WorkingGuideWord(a), PreviewColorGuide);
            QueueDirtyRect(a, GrownBounds({s.from, s.to}, kGuideMargin));
            previewFlags.stepPreview = 1;
            return true;
        }
        figureList.Truncate(1);
        previewFlags.stepPreview = 1;
        if (curveHits.empty() || !AddCurveOutline(a)) {
            SetHint(a, kHintParallelNoCurve);
            return true;
        }
        haveDirection = ReadSegmentEntry(figureList, 0, &direction);
        haveCurve = ReadCurveOutline(figureList, 1, &curve);
    } else {
        if (step == 0) {
            figureList.Clear();
            if (AddCurveOutline(a)) previewFlags.stepPreview = 1;
            return true;
        }
        figureList.Truncate(1);
        previewFlags.stepPreview = 1;
        if (!FirstSegmentHit(a, &s)) {
            SetHint(a, kHintParallelCurveFirstNoSegment);
            return true;
        }
        AddStraightEntries(figureList, {s}, MasterGuideWord(a), PreviewColorGuide);
        QueueDirtyRect(a, GrownBounds({s.from, s.to}, kGuideMargin));
        haveCurve = ReadCurveOutline(figureList, 0, &curve);
        haveDirection = ReadSegmentEntry(figureList, 1, &direction);
    }
    if (!haveCurve || !haveDirection || IsDegenerateSegment(direction) || !lengthUsable) {
        return true;
    }

    ArtworkPoint h;
    if (!DirectionOfLength(direction, toolParams.numeric[0], &h)) {
        SetHint(a, kHintParallelNone);
        return true;
    }
    const double hx = h.x;
    const double hy = h.y;
    const TangentPoints found = ParallelTangentPoints(curve, hx, hy);
    std::vector<StraightSegment> tangents;
    std::vector<ArtworkPoint> touching;
    for (const ArtworkPoint& p : found.points) {
        const StraightSegment tangent{{p.x - hx, p.y - hy}, {p.x + hx, p.y + hy}};
        if (!IsFiniteSegment(tangent)) continue;
        tangents.push_back(tangent);
        touching.push_back(p);
    }
    if (tangents.empty()) {
        SetHint(a, kHintParallelNone);
        return true;
    }
    SetHint(a, kHintParallelReady);
    AddStraightEntries(figureList, tangents, WorkingStyleWord(a, 0) | kCommittedBits,
                       PreviewColorCommit);
    for (const StraightSegment& tangent : tangents) {
        QueueDirtyRect(a, GrownBounds({tangent.from, tangent.to}, kGuideMargin));
    }
    if (toolParams.check[kDrawTangentPoint] != 0) {
        for (const ArtworkPoint& p : touching) SnapDot(a, p, 0, 0, 0, 0, 0, 0);
    }
    previewFlags.resultReady = 1;
    if (toolParams.check[kCutAtPoint] != 0 && curve.art != nullptr) {
        cutPoints[curve.art] = found.params;
    }
    return true;
}

bool Annotator::PreviewOuterPointTangent(AnnotatorMessage*)
{
    Annotator& a = *this;
    cutPoints.clear();
    const bool curveFirst = toolParams.option[0] == kCurveFirst;
    const bool pointStep = (step == 0) != curveFirst;
    // A protrusion that draws nothing is named from the first step on; the first pick still goes
    // on and the second click is refused.
    const bool refused = NameOuterLengthRefusal(a);
    SetHint(a, pointStep ? kHintOuterPoint : kHintOuterCurve);
    BeginToolStep(a);
    if (pointStep) {
        StandardSnap(a);
        previewFlags.stepPreview = 1;
    } else if (AddCurveOutline(a)) {
        previewFlags.stepPreview = 1;
    } else if (step != 0) {
        previewFlags.stepPreview = 1;
    }
    if (step == 0) return true;

    CurveOutline curve;
    ArtworkPoint e;
    const int32_t curveEntry = curveFirst ? 0 : 1;
    if (!ReadCurveOutline(figureList, curveEntry, &curve) || !ReadPick(1 - curveEntry, &e)) {
        return true;
    }
    if (refused) return true;
    const TangentPoints found = OuterPointTangentPoints(curve, e);
    const double before = toolParams.numeric[0];
    const double beyond = toolParams.numeric[1];
    std::vector<StraightSegment> tangents;
    std::vector<ArtworkPoint> ends{e};
    std::vector<ArtworkPoint> touching;
    for (std::size_t k = 0; k < found.points.size(); ++k) {
        const ArtworkPoint& p = found.points[k];
        const ArtworkPoint& u = found.directions[k];
        const StraightSegment tangent{{e.x - before * u.x, e.y - before * u.y},
                                      {p.x + beyond * u.x, p.y + beyond * u.y}};
        // From a point on the curve with no protrusion the tangent would be a single point.
        if (!IsFiniteSegment(tangent) || IsSamePoint(tangent.from, tangent.to)) continue;
        tangents.push_back(tangent);
        touching.push_back(p);
        ends.push_back(tangent.from);
        ends.push_back(tangent.to);
    }
    if (tangents.empty()) {
        SetHint(a, kHintOuterNone);
        return true;
    }
    AddStraightEntries(figureList, tangents, WorkingStyleWord(a, 0) | kCommittedBits,
                       PreviewColorCommit);
    if (toolParams.check[kDrawTangentPoint] != 0) {
        for (const ArtworkPoint& p : touching) {
            figureList.AddCircle(p, kOuterDotRadius, kCommittedDotStyle, 0, PreviewColorCommit,
                                 PreviewColorCommit);
        }
    }
    if (toolParams.check[kCutAtPoint] != 0 && curve.art != nullptr) {
        cutPoints[curve.art] = found.params;
    }
    SetHint(a, kHintOuterReady);
    QueueDirtyRect(a, GrownBounds(ends, kOuterMargin));
    previewFlags.resultReady = 1;
    return true;
}
