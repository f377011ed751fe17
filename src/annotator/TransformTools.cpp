// The previews of the transform tools: translation, uniform scaling, rotation, reflection in a
// line, reflection in a point and scaling in one direction. Each step's pick is the snap marker
// it appends to the FigureList; the last step sets transformPreview, which the draw shows
// applied to the selection and the click applies to it (or to a copy with Alt). Guides and
// measures are preview only.

#include <algorithm>
#include <cmath>
#include <vector>

#include "annotator/Annotator.h"
#include "annotator/MarkShapes.h"
#include "annotator/TransformMatrices.h"
#include "annotator/TransformPreviewSupport.h"
#include "geometry/SegmentGeometry.h"
#include "geometry/Tolerance.h"

namespace {

// Barbs of the translation arrow and their dirty margin.
constexpr double kBarbPixels = 40.0;
constexpr double kArrowDirtyMargin = 50.0;
constexpr double kLineDirtyMargin = 5.0;
// The scaled span's dirty rectangle is grown by this many view pixels.
constexpr int32_t kScaleDirtyPixels = 6;
// The rotation's angle arc radius and arm length, in view pixels.
constexpr double kArcPixels = 75.0;
constexpr double kArmPixels = 100.0;

// The hints of picks that leave the transform undefined; the click then transforms nothing.
constexpr const char* kHintUnitOnCentre =
    "단위길이에 해당하는 점이 중심과 같아 배율을 정할 수 없습니다. 처음부터 다시 선택하십시오.";
// Factor 0: the uniform scaling collapses the selection onto the centre, the directional one
// onto the line through the centre across the unit direction. Only the cursor's projection on
// the line from the centre to the unit point counts.
constexpr const char* kHintZeroScale =
    "이 위치에서는 배율이 0이 되어 도형이 한 점으로 줄어듭니다. 중심과 단위길이에 해당하는 점을 "
    "잇는 직선을 따라 커서를 옮기십시오.";
constexpr const char* kHintZeroDirectionalScale =
    "이 위치에서는 배율이 0이 되어 도형이 한 직선으로 줄어듭니다. 중심과 단위길이에 해당하는 "
    "점을 잇는 직선을 따라 커서를 옮기십시오.";
constexpr const char* kHintNoRotationAngle =
    "회전의 중심과 같은 점으로는 회전각을 정할 수 없습니다. 중심이 아닌 점을 선택하십시오.";

// Keeps the k markers of the earlier steps (FigureList::Truncate) and reads their picks; false
// when the list no longer holds them.
bool KeepEarlierPicks(Annotator& a, int32_t k, ArtworkPoint* picks)
{
    a.figureList.Truncate(k);
    if (a.figureList.PathCount() < k) return false;
    for (int32_t i = 0; i < k; ++i)
        if (!a.ReadPick(i, &picks[i])) return false;
    return true;
}

// Step 0 of a tool with several steps: a fresh list and the first pick.
void FirstPick(Annotator& a, const char* hint)
{
    SetHint(a, hint);
    a.figureList.Clear();
    SnapPickAtCursor(a);
    a.previewFlags.stepPreview = 1;
}

void AddGuide(Annotator& a, const ArtworkPoint& p, const ArtworkPoint& q, StyleWord word,
              const RgbColor& color)
{
    a.figureList.AddSegment(p.x, p.y, q.x, q.y, word, 0, color, NoArrowheads);
}

// p turned by the angle of (cosine, sine) about the origin.
ArtworkPoint Turned(const ArtworkPoint& p, double cosine, double sine)
{
    return {cosine * p.x - sine * p.y, sine * p.x + cosine * p.y};
}

// The rotation's arc of radius r about o from the ray o -> a to the ray o -> b, as the angle
// marks draw theirs.
void AddAngleArc(Annotator& a, const ArtworkPoint& o, const ArtworkPoint& from,
                 const ArtworkPoint& to, double r, StyleWord word)
{
    PlaneVector an[3];
    PlaneVector in[3];
    PlaneVector out[3];
    BuildAngleArc({o.x, o.y}, {from.x, from.y}, {to.x, to.y}, r, an, in, out);
    PointArray anchors = FigureList::NewPointArray(3);
    PointArray inHandles = FigureList::NewPointArray(3);
    PointArray outHandles = FigureList::NewPointArray(3);
    for (int i = 0; i < 3; ++i) {
        anchors[2 * i] = an[i].x;
        anchors[2 * i + 1] = an[i].y;
        inHandles[2 * i] = in[i].x;
        inHandles[2 * i + 1] = in[i].y;
        outHandles[2 * i] = out[i].x;
        outHandles[2 * i + 1] = out[i].y;
    }
    a.figureList.AddOwnedPath(std::move(anchors), std::move(inHandles), std::move(outHandles), 3,
                              word, 0, &PreviewColorCommit, &PreviewColorCommit);
}

// The scaling tools' three steps; directional: the scaling along the line of the unit point.
void PreviewScaling(Annotator& a, bool directional)
{
    if (a.step == 0) {
        FirstPick(a, directional ? "변환의 중심을 선택하십시오." : "닮음의 중심을 선택하십시오.");
        return;
    }
    if (a.step == 1) {
        SetHint(a, "단위길이에 해당하는 위치를 선택하십시오.");
        a.figureList.Truncate(1);
        SnapPickAtCursor(a);
        a.previewFlags.stepPreview = 1;
        return;
    }
    SetHint(a, directional ? "클릭하면 해당 방향으로 해당 배율만큼 도형을 확대/축소합니다. "
                             "Alt키를 누르면 도형이 복제됩니다."
                           : "클릭하면 해당 배율만큼 도형을 확대/축소합니다. Alt키를 누르면 "
                             "도형이 복제됩니다.");
    ArtworkPoint picks[2];
    const bool picked = KeepEarlierPicks(a, 2, picks);
    const ArtworkPoint q = SnapPickAtCursor(a);
    a.previewFlags.stepPreview = 1;
    const ArtworkPoint o = picks[0];
    const ArtworkPoint u = picks[1];
    if (!picked) return;
    // A unit point on the centre gives no direction and no scale.
    if (IsSamePoint(u, o)) {
        SetHint(a, kHintUnitOnCentre);
        return;
    }
    ArtworkPoint f;
    FootOfPerpendicular(o.x, o.y, u.x, u.y, q.x, q.y, f.x, f.y);
    const StyleWord guide = WorkingGuideWord(a);
    AddGuide(a, o, u, guide, PreviewColorGuide);
    AddGuide(a, o, f, guide | kMeasureCommitBits, PreviewColorCommit);

    const double k = ScaleFactorOnLine(o, u, f);
    // A factor of 0 would collapse the selection: refused as the rotation refuses a pick
    // without an angle.
    if (k == 0.0) {
        SetHint(a, directional ? kHintZeroDirectionalScale : kHintZeroScale);
        return;
    }
    const TransformMatrix m =
        directional ? DirectionalScaleMatrix(o, u, k) : UniformScaleMatrix(o, k);
    if (!IsFiniteTransform(m)) return;
    if (k < 0) {
        QueueDirtySpan(a, f, u, 0.0, kScaleDirtyPixels);
    } else if (k < 1) {
        QueueDirtySpan(a, o, u, 0.0, kScaleDirtyPixels);
    } else {
        QueueDirtySpan(a, o, f, 0.0, kScaleDirtyPixels);
    }
    a.figureList.transformPreview = m;
    a.previewFlags.transformReady = 1;
}

}  // namespace

bool Annotator::PreviewTranslation(AnnotatorMessage*)
{
    if (step == 0) {
        FirstPick(*this, "기준이 되는 점을 선택하십시오.");
        return true;
    }
    SetHint(*this, "클릭하면 해당 도형을 평행이동합니다. Alt키를 누르면 도형을 복제합니다.");
    ArtworkPoint from;
    const bool picked = KeepEarlierPicks(*this, 1, &from);
    const ArtworkPoint to = SnapPickAtCursor(*this);
    previewFlags.stepPreview = 1;
    if (!picked) return true;
    figureList.transformPreview = TranslationMatrix(to.x - from.x, to.y - from.y);
    if (!IsSamePoint(from, to)) {
        const StyleWord guide = WorkingGuideWord(*this);
        AddGuide(*this, from, to, guide, PreviewColorGuide);
        const double length = std::hypot(to.x - from.x, to.y - from.y);
        const double barb = kBarbPixels / zoom;
        const ArtworkPoint u{(to.x - from.x) / length, (to.y - from.y) / length};
        const double r = std::sqrt(0.5);
        for (const double sine : {r, -r}) {
            const ArtworkPoint turned = Turned(u, r, sine);
            AddGuide(*this, {to.x - barb * turned.x, to.y - barb * turned.y}, to, guide,
                     PreviewColorGuide);
        }
        QueueDirtySpan(*this, from, to, kArrowDirtyMargin);
    }
    previewFlags.transformReady = 1;
    return true;
}

bool Annotator::PreviewUniformResize(AnnotatorMessage*)
{
    PreviewScaling(*this, false);
    return true;
}

bool Annotator::PreviewDirectionalResize(AnnotatorMessage*)
{
    PreviewScaling(*this, true);
    return true;
}

bool Annotator::PreviewRotation(AnnotatorMessage*)
{
    if (step == 0) {
        FirstPick(*this, "회전의 중심을 선택하십시오.");
        return true;
    }
    if (step == 1) {
        SetHint(*this, "기준 선분을 선택하십시오.");
        figureList.Truncate(1);
        SnapPickAtCursor(*this);
        previewFlags.stepPreview = 1;
        return true;
    }
    SetHint(*this, "클릭하면 해당 각만큼 도형을 회전합니다. Alt키를 누르면 도형이 복제됩니다.");
    ArtworkPoint picks[2];
    const bool picked = KeepEarlierPicks(*this, 2, picks);
    const ArtworkPoint b = SnapPickAtCursor(*this);
    previewFlags.stepPreview = 1;
    if (!picked) return true;
    const ArtworkPoint o = picks[0];
    const ArtworkPoint a = picks[1];
    const StyleWord guide = WorkingGuideWord(*this);
    double cosTheta = 1.0;
    double sinTheta = 0.0;
    // Without an angle (a reference or third point on the centre) the arms collapse onto the
    // centre and nothing is handed to the click.
    const bool angled = RotationAngle(o, a, b, &cosTheta, &sinTheta);
    const ArtworkPoint toA{a.x - o.x, a.y - o.y};
    const ArtworkPoint toB{b.x - o.x, b.y - o.y};
    if (angled && !IsApproxEqual(cosTheta, 1.0))
        AddAngleArc(*this, o, a, b, kArcPixels / zoom, guide | kMeasureCommitBits);
    std::vector<ArtworkPoint> arms(3, o);
    if (angled) {
        const double armA = kArmPixels / (zoom * std::hypot(toA.x, toA.y));
        const double armB = kArmPixels / (zoom * std::hypot(toB.x, toB.y));
        arms[0] = {o.x + toA.x * armA, o.y + toA.y * armA};
        arms[2] = {o.x + toB.x * armB, o.y + toB.y * armB};
    }
    figureList.AddPolyline(arms, 0, 3, guide, 0, PreviewColorGuide, PreviewColorGuide);
    const double reach = kArmPixels / zoom;
    QueueDirtySpan(*this, {o.x - reach, o.y - reach}, {o.x + reach, o.y + reach}, 0.0);
    if (!angled) {
        SetHint(*this, kHintNoRotationAngle);
        return true;
    }
    const TransformMatrix m = RotationMatrix(o, cosTheta, sinTheta);
    if (!IsFiniteTransform(m)) return true;
    figureList.transformPreview = m;
    previewFlags.transformReady = 1;
    return true;
}

bool Annotator::PreviewLineReflection(AnnotatorMessage*)
{
    if (segmentHits.empty()) {
        SetHint(*this, "대칭이동할 선분에 커서를 가까이 하십시오.");
        return true;
    }
    SetHint(*this,
            "클릭하면 해당 직선에 대하여 대칭이동된 도형을 그립니다. Alt키를 누르면 "
            "도형이 복제됩니다.");
    figureList.Clear();
    const SegmentCandidate& s = segmentHits.front();
    const ArtworkPoint s0{s.x0, s.y0};
    const ArtworkPoint s1{s.x1, s.y1};
    AddGuide(*this, s0, s1, WorkingGuideWord(*this), PreviewColorGuide);
    QueueDirtySpan(*this, s0, s1, kLineDirtyMargin);
    previewFlags.stepPreview = 1;
    // A segment of length 0 gives no line to reflect in.
    const TransformMatrix m = LineReflectionMatrix(s0, s1);
    if (IsSamePoint(s0, s1) || !IsFiniteTransform(m)) return true;
    figureList.transformPreview = m;
    previewFlags.transformReady = 1;
    return true;
}

bool Annotator::PreviewPointSymmetry(AnnotatorMessage*)
{
    SetHint(*this,
            "클릭하면 해당 점에 대하여 대칭이동된 도형을 그립니다. Alt키를 누르면 "
            "도형이 복제됩니다.");
    figureList.Clear();
    const ArtworkPoint c = SnapPickAtCursor(*this);
    previewFlags.stepPreview = 1;
    figureList.transformPreview = PointSymmetryMatrix(c);
    previewFlags.transformReady = 1;
    return true;
}
