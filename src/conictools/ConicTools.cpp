// The previews of the conic tools: the circle, parabola, ellipse and hyperbola under the cursor,
// built from the picks of the earlier steps and the snapped cursor. The click on the last step
// commits the entries of commit kind 1 (Sorvane::ToolMouseDown).

#include <algorithm>
#include <cmath>

#include "annotator/Annotator.h"
#include "annotator/ToolFieldRanges.h"
#include "conictools/ConicGeometry.h"
#include "conictools/ToolPreview.h"
#include "geometry/SegmentGeometry.h"
#include "geometry/Tolerance.h"

namespace {

// Committed by the click (commit kind 1); the circle and ellipse also closed with their centre
// point shown.
constexpr StyleWord kCommitKindOne = MakeStyleWord({.commitKind = 1});
constexpr StyleWord kClosedWithCentre =
    MakeStyleWord({.closed = true, .centerPoint = true, .commitKind = 1});

// The space around a figure that its dirty square leaves.
constexpr double kCircleMargin = 6.0;
constexpr double kParabolaMargin = 6.0;
constexpr double kEllipseMargin = 10.0;
constexpr double kHyperbolaMargin = 6.0;

// Circle: the hints of steps 0 and 1 by DrawMethod (centre and point, diameter ends, three
// points).
constexpr int32_t kCircleMethods = 3;
constexpr const char* kCircleFirstHints[kCircleMethods] = {"원의 중심을 선택하십시오.",
                                                           "지름의 한 끝점을 선택하십시오.",
                                                           "원이 지나는 점을 선택하십시오."};
constexpr const char* kCircleSecondHints[kCircleMethods] = {"원이 지나는 한 점을 선택하십시오.",
                                                            "지름의 다른 한 끝점을 선택하십시오.",
                                                            "원이 지나는 점을 선택하십시오."};
constexpr int32_t kCircleByThreePoints = 2;
// The picks give no circle: the point on the centre, the diameter's ends together, three points
// on one line.
constexpr const char* kCircleUndefinedHint =
    "선택한 점들로는 원을 그릴 수 없습니다. 다른 점을 선택하십시오.";

constexpr const char* kParabolaFocusHint = "포물선의 초점을 선택하십시오.";
constexpr const char* kParabolaDirectrixHint = "포물선의 준선을 선택하십시오.";
constexpr const char* kParabolaByDirectrixHint =
    "클릭하면 선택한 점을 초점으로 하고 선택한 직선을 준선으로 하는 포물선을 그립니다.";
constexpr const char* kParabolaByVertexHint =
    "클릭하면 첫 번째 점을 초점으로 하고 두 번째 점을 꼭짓점으로 하는 포물선을 그립니다.";
constexpr const char* kParabolaFocusOnDirectrixHint =
    "초점이 준선 위에 있으면 포물선을 그릴 수 없습니다. 초점을 지나지 않는 직선을 선택하십시오.";
constexpr const char* kParabolaVertexOnFocusHint =
    "꼭짓점이 초점과 같으면 포물선을 그릴 수 없습니다. 초점과 다른 점을 선택하십시오.";
constexpr const char* kParabolaParameterHint =
    "이 매개변수로는 포물선을 그릴 수 없습니다. 0보다 큰 알맞은 값을 입력하십시오.";
constexpr const char* kParabolaRangeHint = "매개변수가 0보다 크고 100 이하여야 포물선을 그립니다.";
constexpr const char* kHyperbolaRangeHint = "매개변수가 0보다 크고 10 이하여야 쌍곡선을 그립니다.";

// The parameters the two tools draw with. Every value above 0 defines a figure (below 1 a
// shorter arc about the vertex, which the panel's stepping does not reach but a typed value
// does). Above the upper ends the figure would reach more than about ten thousand times the
// picked distances (the parabola p^2 / 8 of its focal distance deep, the hyperbola cosh T of
// its half axis wide), far beyond any page.
constexpr double kLeastConicParameter = 0.0;
constexpr double kLargestParabolaParameter = 100.0;
constexpr double kLargestHyperbolaParameter = 10.0;
static_assert(kLargestHyperbolaParameter <= kMaxHyperbolaParameter);

constexpr ToolFieldRange kParabolaParameterRange{kLeastConicParameter, true,
                                                 kLargestParabolaParameter};
constexpr ToolFieldRange kHyperbolaParameterRange{kLeastConicParameter, true,
                                                  kLargestHyperbolaParameter};

// The range hint when the parameter (numeric 0) lies outside its range, else null. The hint is
// named at every step; the click of the last step, which would draw the conic, is refused.
const char* ConicParameterRefusal(Annotator& a, const ToolFieldRange& range, int32_t lastStep,
                                  const char* hint)
{
    if (IsInToolFieldRange(a.toolParams.numeric[0], range)) return nullptr;
    RefuseToolField(a, 0, range, hint, a.step >= lastStep);
    return hint;
}
constexpr int32_t kParabolaByDirectrix = 0;
constexpr int32_t kParabolaByVertex = 1;

// The texts of the ellipse or hyperbola tool.
struct CentralConicTexts {
    const char* firstFocus;
    const char* otherFocus;
    const char* centre;
    const char* offConic;
    const char* ready;
    const char* degenerate;  // the picks give no conic (reference points together, a zero axis)
    const char* unbuilt;     // the axes are found but the figure cannot be built from them
};

constexpr CentralConicTexts kEllipseTexts = {
    "타원의 한 초점을 선택하십시오.",
    "타원의 다른 한 초점을 선택하십시오.",
    "타원의 중심을 선택하십시오.",
    "타원이 지나는 점은 두 초점을 잇는 선분 위의 점일 수 없습니다.",
    "클릭하면 타원을 그립니다.",
    "선택한 점들로는 타원을 그릴 수 없습니다. 다른 점을 선택하십시오.",
    "선택한 점들로는 타원을 그릴 수 없습니다. 다른 점을 선택하십시오."};
constexpr CentralConicTexts kHyperbolaTexts = {
    "쌍곡선의 한 초점을 선택하십시오.",
    "쌍곡선의 다른 한 초점을 선택하십시오.",
    "쌍곡선의 중심을 선택하십시오.",
    "쌍곡선이 지나는 점은 두 초점을 잇는 선분 바깥의 반직선 위에 있을 수 없습니다.",
    "클릭하면 쌍곡선을 그립니다.",
    "선택한 점들로는 쌍곡선을 그릴 수 없습니다. 다른 점을 선택하십시오.",
    "선택한 점들로는 쌍곡선을 그릴 수 없습니다. 다른 점을 선택하십시오."};

// A path of straight segments through the points (both handles on each anchor).
ConicPath StraightPath(std::initializer_list<ArtworkPoint> points)
{
    ConicPath path;
    for (const ArtworkPoint& p : points) {
        path.anchors.push_back(p.x);
        path.anchors.push_back(p.y);
    }
    path.inHandles = path.outHandles = path.anchors;
    return path;
}

// The ellipse or hyperbola from its reference points (picks 0 and 1) and the point it passes
// (pick 2): the hints of steps 0 and 1, and at step 2 the message or the figure. With
// ReferCenter the first pick is the centre and the second a focus (or axis end, or vertex);
// the hints ask for them in that order. A `refusal` (null for none; named by
// ConicParameterRefusal, whose hint stays) leaves the last step without a figure: the picks go
// on, so that the field can be mended before the last click.
template <class Fit, class Build>
bool PreviewCentralConic(Annotator& a, const CentralConicTexts& texts, const char* refusal, Fit fit,
                         Build build)
{
    const bool referCenter = a.toolParams.check[0] != 0;
    const int32_t referMethod = a.toolParams.option[0];
    const char* firstHint = referCenter ? texts.centre : texts.firstFocus;
    switch (a.step) {
        case 0:
            SetPreviewHint(a, firstHint);
            BeginPreviewStep(a, 0);
            SnapPreviewPick(a);
            a.previewFlags.stepPreview = 1;
            return true;
        case 1:
            if (referCenter) {
                SetPreviewHint(a, texts.firstFocus);
            } else {
                SetPreviewHint(a, referMethod == kReferFoci ? texts.otherFocus : firstHint);
            }
            BeginPreviewStep(a, 1);
            SnapPreviewPick(a);
            a.previewFlags.stepPreview = 1;
            return true;
        case 2:
            break;
        default:
            return true;
    }
    BeginPreviewStep(a, 2);
    const ArtworkPoint p = SnapPreviewPick(a);
    a.previewFlags.stepPreview = 1;
    ArtworkPoint picks[2];
    if (!ReadPreviewPicks(a, 2, picks)) return true;
    if (refusal != nullptr) return true;
    const ConicReference ref = ConicReferencePoints(picks[0], picks[1], referCenter);
    double major = 0.0;
    double minor = 0.0;
    switch (fit(ref, p, referMethod, &major, &minor)) {
        case ConicFit::OffConic:
            SetPreviewHint(a, texts.offConic);
            return true;
        case ConicFit::Degenerate:
            SetPreviewHint(a, texts.degenerate);
            return true;
        case ConicFit::Defined:
            break;
    }
    ArtworkPoint u;
    if (!UnitDirection(ref.e1, ref.e2, &u)) {
        SetPreviewHint(a, texts.degenerate);
        return true;
    }
    if (!build(ref.centre, u, major, minor)) {
        SetPreviewHint(a, texts.unbuilt);
        return true;
    }
    SetPreviewHint(a, texts.ready);
    a.previewFlags.resultReady = 1;
    return true;
}

}  // namespace

bool Annotator::PreviewCircle(AnnotatorMessage*)
{
    const int32_t method = toolParams.option[0];
    if (method < 0 || method >= kCircleMethods) return true;
    const int32_t lastStep = method == kCircleByThreePoints ? 2 : 1;
    if (step < 0 || step > lastStep) return true;

    if (step == 0) SetPreviewHint(*this, kCircleFirstHints[method]);
    if (step == 1) SetPreviewHint(*this, kCircleSecondHints[method]);
    BeginPreviewStep(*this, step);
    SnapPreviewPick(*this);
    previewFlags.stepPreview = 1;
    if (step < lastStep) return true;

    ArtworkPoint picks[3];
    if (!ReadPreviewPicks(*this, step + 1, picks)) return true;
    ArtworkPoint centre = picks[0];
    if (method == 1) {
        centre = ArtworkPoint{(picks[0].x + picks[1].x) / 2, (picks[0].y + picks[1].y) / 2};
    } else if (method == kCircleByThreePoints &&
               !Circumcentre(picks[0], picks[1], picks[2], &centre)) {
        SetPreviewHint(*this, kCircleUndefinedHint);
        return true;
    }
    // The circle starts at pick 1 whatever the method.
    ArtworkPoint u;
    if (!UnitDirection(centre, picks[1], &u)) {
        SetPreviewHint(*this, kCircleUndefinedHint);
        return true;
    }
    const double r = PointDistance(centre, picks[1]);
    const StyleWord style = WorkingStyle(*this, 0) | kClosedWithCentre;
    if (!AddPreviewPath(*this, TwelveArcEllipse(centre, u, r, r), style, PreviewColorCommit)) {
        return true;
    }
    AddDirtySquare(*this, centre, r + kCircleMargin);
    previewFlags.resultReady = 1;
    return true;
}

bool Annotator::PreviewParabola(AnnotatorMessage*)
{
    const double p = toolParams.numeric[0];
    const int32_t method = toolParams.option[0];
    const char* refusal =
        ConicParameterRefusal(*this, kParabolaParameterRange, 1, kParabolaRangeHint);
    if (step == 0) {
        SetPreviewHint(*this, kParabolaFocusHint);
        BeginPreviewStep(*this, 0);
        SnapPreviewPick(*this);
        previewFlags.stepPreview = 1;
        return true;
    }
    if (step != 1 || (method != kParabolaByDirectrix && method != kParabolaByVertex)) return true;

    BeginPreviewStep(*this, 1);
    ArtworkPoint focus;
    ArtworkPoint foot;  // of the perpendicular from the focus to the directrix
    const SegmentCandidate* line = nullptr;
    if (method == kParabolaByVertex) {
        SetPreviewHint(*this, kParabolaByVertexHint);
        const ArtworkPoint vertex = SnapPreviewPick(*this);
        previewFlags.stepPreview = 1;
        if (!ReadPick(0, &focus)) return true;
        foot = ArtworkPoint{2 * vertex.x - focus.x, 2 * vertex.y - focus.y};
    } else {
        previewFlags.stepPreview = 1;
        if (segmentHits.empty()) {
            SetPreviewHint(*this, kParabolaDirectrixHint);
            return true;
        }
        if (!ReadPick(0, &focus)) return true;
        line = &segmentHits.front();
        FootOfPerpendicular(line->x0, line->y0, line->x1, line->y1, focus.x, focus.y, foot.x,
                            foot.y);
        SetPreviewHint(*this, kParabolaByDirectrixHint);
    }

    // The arc, built before anything is added: without it the hint says why and the picked
    // line is only shown, so that the click commits nothing.
    ConicPath arc;
    ArtworkPoint u;
    double d = 0.0;
    ArtworkPoint vertex;
    const char* unbuilt = nullptr;
    const bool together = IsApproxEqual(foot.x, focus.x) && IsApproxEqual(foot.y, focus.y);
    if (IsNanOrInfinite(foot.x) || IsNanOrInfinite(foot.y)) {
        // A picked line without direction has no foot.
        unbuilt = line != nullptr ? kParabolaDirectrixHint : nullptr;
    } else if (together || !UnitDirection(foot, focus, &u)) {
        unbuilt = line != nullptr ? kParabolaFocusOnDirectrixHint : kParabolaVertexOnFocusHint;
    } else if (refusal != nullptr) {
        unbuilt = refusal;
    } else {
        d = PointDistance(focus, foot);
        vertex = ArtworkPoint{(focus.x + foot.x) / 2, (focus.y + foot.y) / 2};
        arc = ParabolaArc(vertex, u, d, p);
        if (!arc.IsFinite()) unbuilt = kParabolaParameterHint;
    }
    const bool drawable = !arc.anchors.empty() && unbuilt == nullptr;
    if (line != nullptr) {
        // The picked line is committed with the arc, as a copy of the directrix.
        const StyleWord lineStyle =
            WorkingStyle(*this, thinnestLineIndex) | (drawable ? kCommitKindOne : 0);
        AddPreviewPath(*this, StraightPath({{line->x0, line->y0}, {line->x1, line->y1}}), lineStyle,
                       PreviewColorGuide);
    }
    if (unbuilt != nullptr) SetPreviewHint(*this, unbuilt);
    if (!drawable) return true;

    const StyleWord style = WorkingStyle(*this, 0) | kCommitKindOne;
    AddPreviewPath(*this, arc, style, PreviewColorCommit);
    if (method == kParabolaByVertex && toolParams.check[0] != 0) {
        const ArtworkPoint base{vertex.x - d / 2 * u.x, vertex.y - d / 2 * u.y};
        const double half = p * d / 2;  // along w(u) = (-u.y, u.x)
        AddPreviewPath(*this,
                       StraightPath({{base.x - half * u.y, base.y + half * u.x},
                                     {base.x + half * u.y, base.y - half * u.x}}),
                       style, PreviewColorCommit);
    }
    AddDirtySquare(*this, vertex, p * d / 2 * std::sqrt(p * p / 4 + 1) + kParabolaMargin);
    previewFlags.resultReady = 1;
    return true;
}

bool Annotator::PreviewEllipse(AnnotatorMessage*)
{
    return PreviewCentralConic(
        *this, kEllipseTexts, nullptr, EllipseAxes,
        [this](const ArtworkPoint& centre, const ArtworkPoint& u, double a, double b) {
            const StyleWord style = WorkingStyle(*this, 0) | kClosedWithCentre;
            if (!AddPreviewPath(*this, TwelveArcEllipse(centre, u, a, b), style,
                                PreviewColorCommit)) {
                return false;
            }
            AddDirtySquare(*this, centre, std::max(a, b) + kEllipseMargin);
            return true;
        });
}

bool Annotator::PreviewHyperbola(AnnotatorMessage*)
{
    const double T = toolParams.numeric[0];
    return PreviewCentralConic(
        *this, kHyperbolaTexts,
        ConicParameterRefusal(*this, kHyperbolaParameterRange, 2, kHyperbolaRangeHint),
        HyperbolaAxes,
        [this, T](const ArtworkPoint& centre, const ArtworkPoint& u, double a, double b) {
            ConicPath first;
            ConicPath second;
            if (!HyperbolaBranches(centre, u, a, b, T, &first, &second)) return false;
            const StyleWord style = WorkingStyle(*this, 0) | kCommitKindOne;
            AddPreviewPath(*this, first, style, PreviewColorCommit);
            AddPreviewPath(*this, second, style, PreviewColorCommit);
            const ArtworkPoint start{first.anchors[0], first.anchors[1]};
            AddDirtySquare(*this, centre, PointDistance(centre, start) + kHyperbolaMargin);
            return true;
        });
}
