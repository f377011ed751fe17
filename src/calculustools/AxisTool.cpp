/*
 * Builds the axis tool's preview, one click per step. AxisToolStepFor turns the axis order and
 * step into an axis, a sub-step and whether the other axis is done. PreviewDrawAxis rolls the
 * FigureList back to the count saved by the previous step and snaps the cursor. It stores the
 * point in that axis's pick slots, then draws a range guide with its label, or on the third
 * sub-step the arrowed axis line and letter built from the stored picks. Once the other axis is
 * finished it also places the origin letter and dot at their crossing. Last, it saves the entry
 * count the next step keeps.
 */
#include "calculustools/AxisTool.h"

#include <numbers>
#include <string>

#include "annotator/Annotator.h"
#include "calculustools/CalculusToolCommon.h"
#include "hostaccess/HostSuites.h"

namespace {

// The range guides: dashed guide line slot 60, commit kind 0; they stop this many view pixels
// short of the view's edges.
constexpr StyleWord kRangeGuideStyle =
    MakeStyleWord({.line = kLineSlotDashedGuide, .color = kNoSlot, .fill = kNoSlot});
constexpr double kGuideInset = 20.0;
// The axis line: no colour or fill slot, commit kind 1, with the axis line slot.
constexpr StyleWord kAxisLineStyle =
    MakeStyleWord({.color = kNoSlot, .fill = kNoSlot, .commitKind = 1});
// The origin dot: no line, fill slot 13, closed, commit kind 0; radius in view pixels.
constexpr StyleWord kOriginDotStyle =
    MakeStyleWord({.line = kNoSlot, .color = kNoSlot, .fill = 13, .closed = true});
constexpr double kOriginDotPixels = 8.0;
// The arrowhead's tip alignment on the committed axis.
constexpr int32_t kArrowTipAlignment = 2;

constexpr const char* kRangeLabels[2][2] = {{"x축 시작 범위", "x축 끝 범위"},
                                            {"y축 시작 범위", "y축 끝 범위"}};

// Pick slots of each axis: range start, range end, axis position.
constexpr int kAxisPicks[2][3] = {{0, 2, 4}, {6, 8, 10}};
constexpr int kOriginPick = 12;

// A setting without a reference reads as zero.
double Setting(const double* ref) { return ref != nullptr ? *ref : 0.0; }
int32_t Setting(const int32_t* ref) { return ref != nullptr ? *ref : 0; }

// The width of line slot 0-4 (solid) or 5-9 (dashed); 0 for another slot.
double LineSlotWidth(const Annotator& a, int32_t slot)
{
    if (slot >= 0 && slot < 5)
        return a.normalLineWidths != nullptr ? a.normalLineWidths[slot] : 0.0;
    // A dashed slot without a style reads as width 0.
    if (slot >= 5 && slot < 10 && a.dashedLineStyles[slot - 5] != nullptr)
        return a.dashedLineStyles[slot - 5]->width;
    return 0.0;
}

void AddAxisLetter(Annotator& a, int index, const char* letter, double x, double y, int32_t kind)
{
    // The font is empty when no reference is set; callers pass index 0 for x, 1 for y and 2 for
    // the origin.
    const std::string font =
        a.axisLabelFontRefs[index] != nullptr ? *a.axisLabelFontRefs[index] : std::string();
    a.figureList.AddLabel(letter, x, y, Setting(a.fontSizeRef), 1, kind, a.axisLabelFontKeys[index],
                          a.labelStyleNameRefs[index], font);
}

}  // namespace

bool AxisToolStepFor(int32_t axisOrder, int32_t step, AxisToolStep* out)
{
    if (axisOrder < 0 || axisOrder > 3 || step < 0) return false;
    const int32_t steps = axisOrder <= 1 ? 6 : 3;
    if (step >= steps) return false;
    const bool second = step >= 3;
    const bool yFirst = axisOrder == 1 || axisOrder == 3;
    // Order 1, step 4: second and yFirst are both true, so the x axis, sub-step 2, with the y axis
    // finished.
    out->yAxis = yFirst != second;
    out->subStep = step % 3 + 1;
    out->otherFinished = second;
    return true;
}

bool Annotator::PreviewDrawAxis(AnnotatorMessage*)
{
    AxisToolStep at;
    if (!AxisToolStepFor(toolParams.option[0], step, &at)) return true;
    // Step 0 starts empty; a later step returns to the count the previous step saved, dropping
    // this step's entries from the last mouse move.
    if (step == 0) {
        figureList.Clear();
    } else {
        figureList.Truncate(stepEntryCounts[step - 1]);
    }
    ArtworkRect view = previewBounds;
    // The view bounds come from the host when it answers; otherwise the last previewBounds stay.
    if (sDocumentView != nullptr && sDocumentView->GetDocumentViewBounds != nullptr &&
        sDocumentView->GetDocumentViewBounds(nullptr, &view) == kNoErr) {
        previewBounds = view;
    }
    // A zoom of zero or less counts as 1 so pixel sizes stay finite.
    const double zoomNow = zoom > 0.0 ? zoom : 1.0;
    const int axis = at.yAxis ? 1 : 0;
    const int* slots = kAxisPicks[axis];

    ChooseSnapPoint(cursor, SnapMarkerRadius(*this), kSnapMarkerStyle, 0, 0, 0, 0, 0, 0);
    ArtworkPoint p = cursor;
    // Reads the marker just appended; the cursor stays when it holds no point.
    ReadPick(figureList.PathCount() - 1, &p);
    picks[slots[at.subStep - 1]] = p.x;
    picks[slots[at.subStep - 1] + 1] = p.y;

    if (at.subStep < 3) {
        // The inset is converted from view pixels to artwork units. A y range pick fixes a height,
        // so its guide runs across the view; an x pick gets a vertical guide.
        const double inset = kGuideInset / zoomNow;
        if (at.yAxis) {
            figureList.AddSegment(view.left + inset, p.y, view.right - inset, p.y, kRangeGuideStyle,
                                  0, PreviewColorGuide, NoArrowheads);
        } else {
            figureList.AddSegment(p.x, view.bottom + inset, p.x, view.top - inset, kRangeGuideStyle,
                                  0, PreviewColorGuide, NoArrowheads);
        }
        figureList.AddLabel(kRangeLabels[axis][at.subStep - 1], p.x, p.y, 0.0, 0, 0, nullptr,
                            nullptr, std::string());
    } else {
        const int32_t width = Setting(axisWidthRef);
        const int32_t arrowType = Setting(arrowTypeRef);
        const double ratio = Setting(arrowRatioRef);
        const ArrowheadSpec arrows(-1, ratio, arrowType, ratio, kArrowTipAlignment);
        // The low six bits of the width setting are the line slot, the same value LineSlotWidth
        // gets for the arrowhead.
        const StyleWord style = static_cast<StyleWord>(width & 0x3f) | kAxisLineStyle;
        // x axis: along x from the range start to its end at the picked height; y axis alike.
        const ArtworkPoint from =
            at.yAxis ? ArtworkPoint{picks[10], picks[7]} : ArtworkPoint{picks[0], picks[5]};
        const ArtworkPoint to =
            at.yAxis ? ArtworkPoint{picks[10], picks[9]} : ArtworkPoint{picks[2], picks[5]};
        figureList.AddSegment(from.x, from.y, to.x, to.y, style, 0, PreviewColorCommit, arrows);
        // The arrowhead at the line's end points along +x for the x axis and turns a quarter turn
        // for the y axis.
        figureList.AddArrowheadShape(to.x, to.y, at.yAxis ? std::numbers::pi / 2 : 0.0,
                                     LineSlotWidth(*this, width), ratio, arrowType, 0);
        const double* const* offsets = at.yAxis ? yAxisLabelPositionRefs : xAxisLabelPositionRefs;
        AddAxisLetter(*this, axis, at.yAxis ? "y" : "x", to.x + Setting(offsets[0]),
                      to.y + Setting(offsets[1]), 1);
    }

    bool dot = false;
    if (at.otherFinished) {
        // The crossing: the finished axis's position and the current pick's other coordinate.
        const ArtworkPoint o =
            at.yAxis ? ArtworkPoint{p.x, picks[5]} : ArtworkPoint{picks[10], p.y};
        AddAxisLetter(*this, 2, "O", o.x + Setting(originLabelPositionRefs[0]),
                      o.y + Setting(originLabelPositionRefs[1]), at.subStep == 3 ? 1 : 0);
        figureList.AddCircle(o, kOriginDotPixels / zoomNow, kOriginDotStyle, 0, PreviewColorCommit,
                             PreviewColorGuide);
        picks[kOriginPick] = o.x;
        picks[kOriginPick + 1] = o.y;
        dot = true;
    }
    previewFlags.stepPreview = 1;
    // Counts are saved only for steps that fit in stepEntryCounts.
    if (step < kStepEntryCountSize) {
        const int32_t entries = figureList.PathCount();
        // After an axis-position sub-step the saved count is 0, so the next step starts from an
        // empty list. Otherwise the next step keeps this step's entries less the origin dot, the
        // last entry added.
        stepEntryCounts[step] = step % 3 == 2 ? 0 : entries - (dot ? 1 : 0);
    }
    return true;
}
