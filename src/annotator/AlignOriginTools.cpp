// The previews of the align-selection tool (the selection's centre moved level with a point, or
// onto a line through two points) and of the origin-and-unit tool (the remembered coordinate
// frame's new origin and unit length, with the old ones).

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "annotator/ToolFieldRanges.h"
#include "annotator/TransformMatrices.h"
#include "annotator/TransformPreviewSupport.h"
#include "figures/SelectionReaders.h"
#include "geometry/SegmentGeometry.h"
#include "geometry/Tolerance.h"

namespace {

// Align: how far the level guide reaches beyond the target and the centre, the arrowhead's legs
// (artwork points, 20 sqrt 2 on each axis) and the line guide's reach and the arrowhead of a move
// onto a line (view pixels).
constexpr double kLevelGuideReach = 50.0;
constexpr double kLegAxis = 20.0 * 1.4142135623730951;
constexpr double kLinePixels = 40.0;
constexpr double kAlignDirtyMargin = 50.0;

// Origin and unit: marker radii and label offsets in view pixels.
constexpr StyleWord kOriginMarkerStyle =
    MakeStyleWord({.line = kNoSlot,
                   .color = kNoSlot,
                   .fill = 13,
                   .closed = true});  // closed, fill slot 13, no line
constexpr StyleWord kDashedGuideStyle = MakeStyleWord(
    {.line = kLineSlotDashedGuide, .color = kNoSlot, .fill = kNoSlot});  // line slot 60
constexpr StyleWord kSolidGuideStyle = MakeStyleWord(
    {.line = kLineSlotSolidGuide, .color = kNoSlot, .fill = kNoSlot});  // line slot 61
constexpr StyleWord kMeasureCircleStyle = MakeStyleWord(
    {.line = kLineSlotDashedGuide, .color = kNoSlot, .fill = kNoSlot, .closed = true});
constexpr double kOriginMarkerPixels = 8.0;
constexpr double kOldUnitMarkerPixels = 4.0;
constexpr double kLabelPixels = 20.0;
constexpr double kLengthLabelPixels = 10.0;
constexpr double kVerticalLabelPixels = 40.0;

// The unit length's field takes lengths above 0: any other leaves no unit to set.
constexpr const char* kUnitLengthHint = "지정 선분의 길이가 0보다 커야 단위길이를 지정합니다.";

constexpr int32_t kOptionLevelX = 0;  // "좌우": only x changes
constexpr int32_t kOptionLevelY = 1;  // "상하": only y changes

void AddLine(Annotator& a, const ArtworkPoint& p, const ArtworkPoint& q, StyleWord word,
             const RgbColor& color)
{
    a.figureList.AddSegment(p.x, p.y, q.x, q.y, word, 0, color, NoArrowheads);
}

// A two-legged arrowhead: leg end, tip, leg end, in one guide entry.
void AddArrowhead(Annotator& a, const ArtworkPoint& leg1, const ArtworkPoint& tip,
                  const ArtworkPoint& leg2, StyleWord word)
{
    a.figureList.AddPolyline({leg1, tip, leg2}, 0, 3, word, 0, PreviewColorGuide,
                             PreviewColorGuide);
}

void AddPreviewLabel(Annotator& a, const std::string& text, double x, double y)
{
    a.figureList.AddLabel(text, x, y, 0.0, 0, 0, nullptr, nullptr, std::string());
}

// "선분 길이 = " and the number with four decimals, however long it is.
std::string LengthLabel(double unitLength)
{
    const int size = std::snprintf(nullptr, 0, "선분 길이 = %.4f", unitLength);
    if (size <= 0) return std::string();
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), "선분 길이 = %.4f", unitLength);
    text.resize(static_cast<std::size_t>(size));
    return text;
}

}  // namespace

bool Annotator::PreviewAlignSelection(AnnotatorMessage*)
{
    // R, the selection's centre, is set at tool selection and after each finished alignment; a
    // reset left in picks takes the centre again.
    if (picks[0] == kNoPick) SelectedArtBoundsCenter(&picks[0], &picks[1]);
    const ArtworkPoint r{picks[0], picks[1]};
    const StyleWord guide = WorkingGuideWord(*this);
    const int32_t option = toolParams.option[0];
    const double legX = kLegAxis;

    if (step == 0) {
        SetHint(*this, "기준이 되는 점을 선택하십시오.");
        figureList.Clear();
        const ArtworkPoint s = SnapPickAtCursor(*this);
        previewFlags.stepPreview = 1;
        if (option == kOptionLevelX) {
            figureList.transformPreview = TranslationMatrix(s.x - r.x, 0.0);
            previewFlags.transformReady = 1;
            const double h = s.y > r.y ? kLevelGuideReach : -kLevelGuideReach;
            const ArtworkPoint tip{s.x, r.y};
            AddLine(*this, {s.x, s.y + h}, {s.x, r.y - h}, guide, PreviewColorGuide);
            AddLine(*this, r, tip, guide, PreviewColorGuide);
            const double back = r.x > s.x ? legX : -legX;
            AddArrowhead(*this, {s.x + back, r.y + legX}, tip, {s.x + back, r.y - legX}, guide);
            QueueDirtySpan(*this, r, {s.x, s.y}, kAlignDirtyMargin);
        } else if (option == kOptionLevelY) {
            figureList.transformPreview = TranslationMatrix(0.0, s.y - r.y);
            previewFlags.transformReady = 1;
            const double h = s.x > r.x ? kLevelGuideReach : -kLevelGuideReach;
            const ArtworkPoint tip{r.x, s.y};
            AddLine(*this, {s.x + h, s.y}, {r.x - h, s.y}, guide, PreviewColorGuide);
            AddLine(*this, r, tip, guide, PreviewColorGuide);
            const double back = r.y > s.y ? legX : -legX;
            AddArrowhead(*this, {r.x + back, s.y + back}, tip, {r.x - back, s.y + back}, guide);
            QueueDirtySpan(*this, r, {s.x, s.y}, kAlignDirtyMargin);
        }
        return true;
    }

    SetHint(*this, "클릭하면 해당 도형을 평행이동합니다. Alt키를 누르면 도형을 복제합니다.");
    figureList.Truncate(1);
    ArtworkPoint p1;
    const bool picked = figureList.PathCount() == 1 && ReadPick(0, &p1);
    const ArtworkPoint p2 = SnapPickAtCursor(*this);
    previewFlags.stepPreview = 1;
    ArtworkPoint f;
    FootOfPerpendicular(p1.x, p1.y, p2.x, p2.y, r.x, r.y, f.x, f.y);
    // Two equal points give no line and no foot.
    if (!picked || IsNanOrInfinite(f.x) || IsNanOrInfinite(f.y)) return true;

    const ArtworkPoint e{f.x - p1.x, f.y - p1.y};
    const double eLength = std::hypot(e.x, e.y);
    if (eLength > 0.0) {
        const double k = kLinePixels / (zoom * eLength);
        AddLine(*this, {p1.x - k * e.x, p1.y - k * e.y}, {f.x + k * e.x, f.y + k * e.y}, guide,
                PreviewColorGuide);
    }
    AddLine(*this, r, f, guide, PreviewColorGuide);
    const ArtworkPoint v{f.x - r.x, f.y - r.y};
    const TransformMatrix m = TranslationMatrix(v.x, v.y);
    if (!IsFiniteTransform(m)) return true;
    figureList.transformPreview = m;
    previewFlags.transformReady = 1;
    const double vLength = std::hypot(v.x, v.y);
    if (vLength > 0.0) {
        const double l = kLinePixels / zoom;
        const double half = std::sqrt(0.5);
        const ArtworkPoint w{v.x / vLength, v.y / vLength};
        const ArtworkPoint plus{half * (w.x - w.y), half * (w.x + w.y)};
        const ArtworkPoint minus{half * (w.x + w.y), half * (w.y - w.x)};
        AddArrowhead(*this, {f.x - l * plus.x, f.y - l * plus.y}, f,
                     {f.x - l * minus.x, f.y - l * minus.y}, guide);
    }
    QueueDirtySpan(*this, r, f, kAlignDirtyMargin);
    return true;
}

bool Annotator::PreviewSetOriginLength(AnnotatorMessage*)
{
    const ArtworkPoint o{lastAxisOriginXRef != nullptr ? *lastAxisOriginXRef : 0.0,
                         lastAxisOriginYRef != nullptr ? *lastAxisOriginYRef : 0.0};
    const double oldUnit = lastAxisUnitRef != nullptr ? *lastAxisUnitRef : 0.0;
    const double unitLength = toolParams.numeric[0];
    const int32_t lengthType = toolParams.option[0];
    const int32_t setType = toolParams.option[1];

    // A unit length that sets no unit is named from the first step on: the origin is still
    // picked, and the click that would set the unit is refused.
    if (!IsInToolFieldRange(unitLength, kAboveZeroField))
        RefuseToolField(*this, 0, kAboveZeroField, kUnitLengthHint, setType != 0 || step != 0);
    figureList.Clear();
    figureList.AddCircle(o, kOriginMarkerPixels / zoom, kOriginMarkerStyle, 0, PreviewColorCommit,
                         PreviewColorOriginMark);
    const ArtworkPoint s = SnapPickAtCursor(*this);

    if (setType == 0 && step == 0) {
        picks[0] = s.x;
        picks[1] = s.y;
        AddPreviewLabel(*this, "기존 원점", o.x, o.y);
        AddPreviewLabel(*this, "새로운 원점", s.x, s.y);
        previewFlags.stepPreview = 1;
        return true;
    }

    picks[0] = o.x;
    picks[1] = o.y;
    picks[2] = s.x;
    picks[3] = s.y;
    int32_t t = lengthType;
    if (IsApproxEqual(o.x, s.x)) {
        t = 1;
    } else if (IsApproxEqual(o.y, s.y)) {
        t = 0;
    }
    const double len = t == 0   ? std::fabs(o.x - s.x)
                       : t == 1 ? std::fabs(o.y - s.y)
                                : std::hypot(o.x - s.x, o.y - s.y);
    picks[4] = len / unitLength;

    const double px = 1.0 / zoom;
    if (setType == 1) {
        figureList.AddCircle({o.x + oldUnit, o.y}, kOldUnitMarkerPixels * px, kOriginMarkerStyle, 0,
                             PreviewColorCommit, PreviewColorOriginMark);
        AddPreviewLabel(*this, "기존 (1,0)", o.x + oldUnit - kLabelPixels * px,
                        o.y - kLabelPixels * px);
    }
    AddLine(*this, {s.x, o.y}, s, kDashedGuideStyle, PreviewColorGuide);
    AddLine(*this, {o.x, s.y}, s, kDashedGuideStyle, PreviewColorGuide);
    AddLine(*this, o, s, kSolidGuideStyle, t == 2 ? PreviewColorCommit : PreviewColorGuide);

    const std::string label = LengthLabel(unitLength);
    if (t != 0) {
        figureList.AddCircle(o, len, kMeasureCircleStyle, 0, PreviewColorCommit, PreviewColorFill);
    }
    if (t == 1) {
        AddLine(*this, o, {o.x, o.y + len}, kSolidGuideStyle, PreviewColorCommit);
        AddPreviewLabel(*this, label, o.x - kVerticalLabelPixels * px,
                        s.y + kLengthLabelPixels * px);
    } else {
        AddLine(*this, o, {o.x + len, o.y}, kSolidGuideStyle, PreviewColorCommit);
        AddPreviewLabel(*this, label, s.x + kLengthLabelPixels * px, t == 0 ? o.y : s.y);
    }

    // A unit of 0, below 0 or not finite (a unit point on the origin, unitLength 0) is no unit:
    // nothing marks it and a click stores nothing.
    if (!IsUsableAxisUnit(picks[4])) return true;
    const ArtworkPoint unitPoint{o.x + picks[4], o.y};
    figureList.AddCircle(unitPoint, kOriginMarkerPixels * px, kOriginMarkerStyle, 0,
                         PreviewColorCommit, PreviewColorGuide);
    AddPreviewLabel(*this, "새로운 (1,0)", unitPoint.x - kLabelPixels * px,
                    unitPoint.y - kLabelPixels * px);
    previewFlags.stepPreview = 1;
    return true;
}
