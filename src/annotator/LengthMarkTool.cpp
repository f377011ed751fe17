// The preview of the length-mark tool: a brace or a dimension line beside a segment, taken
// from a hit segment or two picked points, at a given or a mouse-given distance.

#include <algorithm>
#include <vector>

#include "annotator/Annotator.h"
#include "annotator/ConstructionConventions.h"
#include "annotator/MarkShapes.h"
#include "annotator/MarkToolSupport.h"
#include "annotator/ToolFieldRanges.h"
#include "geometry/SegmentGeometry.h"
#include "geometry/Tolerance.h"
#include "hostaccess/HostSuites.h"

namespace {

// The margin is added on every side of the segment's bounding box: in artwork units for the rect
// queued in TakeSegment and in view units for PickPoints.
constexpr double kSegmentRectMargin = 5.0;
// These are extra view pixels, scaled by the arrow ratio, beyond the distance of the final mark.
// For example, d = 10 at zoom 2 with ratio 1 grows the rect by 20 + 30 = 50.
constexpr double kLengthRectArrowPixels = 30.0;
// The edge guides reach d + 25 · arrowRatio, the same length BuildDimensionLine gives its
// extension lines.
constexpr double kExtensionLength = 25.0;

constexpr const char* kLengthPickHint = "길이를 표시할 선분의 양 끝점을 선택하십시오.";
constexpr const char* kLengthClickHint = "클릭하면 길이 표시 곡선이 그려집니다.";
constexpr const char* kLengthSeekHint = "길이를 표시하고 싶은 선분 근처에 커서를 갖다 대십시오.";
constexpr const char* kLengthDistanceHint = "선분과의 거리가 0보다 커야 길이 표시를 그립니다.";
constexpr const char* kLengthHoleHint = "구멍의 크기가 0 이상이어야 길이 표시를 그립니다.";

enum class LengthAction { None, TakeSegment, PickPoints, MouseDistance };

struct LengthMode {
    // final marks the step whose click draws the mark; only at that step is the mark built and
    // drawn.
    LengthAction action = LengthAction::None;
    bool final = false;
    int32_t keep = 0;  // FigureList entries of the earlier steps that the step relies on
};

// What the length tool does at a step for DrawMethod dm and UseParameter up.
LengthMode LengthModeFor(int32_t dm, int32_t up, int32_t step)
{
    // Modes 1 and 2 take the distance and gap from the fields. Mode 0 takes them from the mouse at
    // one more step: after a hit segment (keeping 1 entry) or after two picks (keeping 3). Any
    // other combination gets None.
    const bool valueMode = up == 1 || up == 2;
    if (dm == 0 && valueMode && step == 0) return {LengthAction::TakeSegment, true, 0};
    if (dm == 0 && up == 0 && step == 0) return {LengthAction::TakeSegment, false, 0};
    if (dm == 0 && up == 0 && step == 1) return {LengthAction::MouseDistance, true, 1};
    // At step 1, the one entry left by step 0 must still be in the list.
    if (dm == 1 && up == 0 && (step == 0 || step == 1))
        return {LengthAction::PickPoints, false, step};
    if (dm == 1 && up == 0 && step == 2) return {LengthAction::MouseDistance, true, 3};
    if (dm == 1 && valueMode && step == 0) return {LengthAction::PickPoints, false, 0};
    if (dm == 1 && valueMode && step == 1) return {LengthAction::PickPoints, true, 1};
    return {};
}

// The entries of a length mark built into the three 32-point arrays, on one side. The first
// entry owns the arrays.
void AddLengthMarkEntries(Annotator& a, PointArray anchors, PointArray inHandles,
                          PointArray outHandles, int32_t shape, bool gap, bool left)
{
    // first is the index of the run's first point in the arrays, points is how many it takes,
    // position is handed to MarkStyle, and container is the group word of the run.
    struct Run {
        int32_t first;
        int32_t points;
        int32_t position;
        ContainerWord container;
    };
    std::vector<Run> runs;
    // The mirrored layout of BuildLengthBrace puts the left side first, so a gapless brace has
    // left points 0..2 and right points 3..5. With a gap there are 4 points per side, split into
    // two runs of 2, the first opening a group of 2.
    if (shape == 0 && !gap) {
        runs.push_back({left ? 0 : 3, 3, 0, 0});
    } else if (shape == 0) {
        const int32_t base = left ? 0 : 4;
        runs.push_back({base, 2, 0, GroupContainer(2)});
        runs.push_back({base + 2, 2, 0, 0});
    } else {
        // Each side of a dimension line is 8 two-point segments (16 points), so the right side
        // starts at 16. The two extension lines take position 1 and the rest take position 2.
        const int32_t base = left ? 0 : 16;
        for (int32_t k = 0; k < 8; ++k) {
            runs.push_back({base + 2 * k, 2, k < 2 ? 1 : 2, k == 0 ? GroupContainer(8) : 0});
        }
    }
    FigureList& list = a.figureList;
    const double* an = list.Own(std::move(anchors));
    const double* in = list.Own(std::move(inHandles));
    const double* out = list.Own(std::move(outHandles));
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const Run& run = runs[r];
        // Each point is two doubles, so point first begins at double 2 · first.
        const int32_t at = 2 * run.first;
        list.AppendPathEntry(an + at, in + at, out + at, run.points, MarkStyle(a, run.position),
                             run.container, NoArrowheads, PreviewColorCommit, PreviewColorCommit,
                             nullptr, r == 0 ? 3 : 0);
    }
}

}  // namespace

bool Annotator::PreviewLengthMark(AnnotatorMessage*)
{
    const int32_t shape = toolParams.option[0];
    const int32_t up = toolParams.option[1];
    const int32_t dm = toolParams.option[2];
    LengthMode mode = LengthModeFor(dm, up, step);
    // When the list holds fewer entries than the step relies on, the tool falls back to step 0
    // rather than build on entries that are missing.
    if (step != 0 && figureList.PathCount() < mode.keep) {
        step = 0;
        mode = LengthModeFor(dm, up, step);
    }
    const double dotSize = SettingOr(dotSizeRef);
    const double arrowRatio = SettingOr(arrowRatioRef);
    bool drawn = false;
    // The two picks live at slots 0 and 2, the same slots StorePicks writes, so each preview
    // starts from the picks of earlier steps.
    PlaneVector p0 = PickAt(*this, 0);
    PlaneVector p1 = PickAt(*this, 2);
    // The field values serve as defaults; MouseDistance replaces both with values taken from the
    // cursor.
    double d = toolParams.numeric[0];
    double g = toolParams.numeric[1];

    switch (mode.action) {
        case LengthAction::TakeSegment:
            figureList.Clear();
            if (!segmentHits.empty()) {
                // Only the first hit is used. With no hits the list stays empty and nothing is
                // offered.
                const SegmentCandidate& hit = segmentHits.front();
                p0 = {hit.x0, hit.y0};
                p1 = {hit.x1, hit.y1};
                StorePicks(*this, 0, p0);
                StorePicks(*this, 2, p1);
                drawn = Markable(p0, p1);
            }
            if (drawn) {
                AddGuide(*this, p0, p1);
                // The artwork rect is the segment's bounding box grown by the margin on every
                // side.
                QueueArtworkRect(*this, ArtworkRect{std::min(p0.x, p1.x) - kSegmentRectMargin,
                                                    std::max(p0.y, p1.y) + kSegmentRectMargin,
                                                    std::max(p0.x, p1.x) + kSegmentRectMargin,
                                                    std::min(p0.y, p1.y) - kSegmentRectMargin});
            }
            break;
        case LengthAction::PickPoints:
            if (step == 0) {
                figureList.Clear();
                p0 = SnapCursor(*this);
                StorePicks(*this, 0, p0);
                drawn = true;
                break;
            }
            // The entry of the first step is kept (keep 1) and only this preview's own entries are
            // dropped.
            figureList.Truncate(1);
            {
                ArtworkPoint first{p0.x, p0.y};
                // first is seeded with the value from PickAt before ReadPick reads pick 0 into it.
                ReadPick(0, &first);
                p0 = PlaneVectorOf(first);
            }
            p1 = SnapCursor(*this);
            StorePicks(*this, 0, p0);
            StorePicks(*this, 2, p1);
            drawn = Markable(p0, p1);
            if (drawn) {
                ViewPoint v0;
                ViewPoint v1;
                // The rect is queued only when both ends convert to view points; the guide is
                // added either way.
                if (ToViewPoint(p0, &v0) && ToViewPoint(p1, &v1)) {
                    QueueMarkerRect(*this, GrownViewRect(std::min(v0.x, v1.x), std::min(v0.y, v1.y),
                                                         std::max(v0.x, v1.x), std::max(v0.y, v1.y),
                                                         kSegmentRectMargin));
                }
                AddGuide(*this, p0, p1);
            }
            break;
        case LengthAction::MouseDistance: {
            // Keeps the entries of the earlier steps (1 after TakeSegment, 3 after two picks) and
            // drops the guides of the previous preview.
            figureList.Truncate(mode.keep);
            drawn = Markable(p0, p1);
            if (!drawn) break;
            const PlaneVector v = SnapCursor(*this);
            PlaneVector foot;
            // foot is the cursor projected onto the line p0 p1, so d is the cursor's distance from
            // that line.
            FootOfPerpendicular(p0.x, p0.y, p1.x, p1.y, v.x, v.y, foot.x, foot.y);
            const PlaneVector middle = 0.5 * (p0 + p1);
            d = Length(v - foot);
            // The gap's edge follows the foot of the mouse, up to the widest gap the segment
            // takes; the guides show the edges the mark is drawn with.
            const double half = Length(foot - middle);
            // For p0 = (0, 0), p1 = (100, 0) and the cursor at (70, 20): foot = (70, 0), middle =
            // (50, 0), half = 20, g = 40 and d = 20.
            g = 2 * half;
            // A gap narrower than a dot is treated as no gap.
            if (dotSize > g) g = 0;
            g = FittedLengthMarkGap(Length(p1 - p0), g);
            // Both values must be clearly positive, which also keeps the divisions by d and by
            // half away from zero.
            if (IsClearlyGreater(d, 0) && IsClearlyGreater(g, 0)) {
                const PlaneVector m = (1.0 / d) * (v - foot);
                const double reach = d + kExtensionLength * arrowRatio;
                // edge sits g / 2 from the middle, toward the foot. In the example above, if g
                // stays 40 then edge = (70, 0) and other = (30, 0).
                const PlaneVector edge = middle + (g / 2 / half) * (foot - middle);
                const PlaneVector other = 2.0 * middle - edge;
                AddGuide(*this, edge, edge + reach * m);
                AddGuide(*this, other, other + reach * m);
            }
            break;
        }
        case LengthAction::None:
            break;
    }

    // The distance and the gap of a mark by values come from the fields: one outside its range
    // is named from the first pick on, instead of the mark, and the click that would draw the
    // mark is refused.
    const char* refusal = nullptr;
    // Only value modes are checked, and only while a step has an action.
    if ((up == 1 || up == 2) && mode.action != LengthAction::None) {
        int32_t field = -1;
        // The distance is checked first, so at most one field is named even when both are out of
        // range.
        if (!IsInToolFieldRange(d, kAboveZeroField)) {
            field = 0;
            refusal = kLengthDistanceHint;
        } else if (!IsInToolFieldRange(g, kNotBelowZeroField)) {
            field = 1;
            refusal = kLengthHoleHint;
        }
        // This is called also when both fields pass, with field -1 and a null refusal.
        RefuseToolField(*this, field, field == 0 ? kAboveZeroField : kNotBelowZeroField, refusal,
                        mode.final);
    }
    bool built = false;
    // A mark is built only on the final step, with a markable segment and no refused field.
    if (drawn && mode.final && refusal == nullptr) {
        // One gap test decides both the layout and the builder's input.
        if (IsApproxEqual(g, 0)) g = 0.0;
        // Each builder writes at most 32 points, so these arrays fit both shapes.
        PointArray anchors = FigureList::NewPointArray(kDimensionLinePoints);
        PointArray inHandles = FigureList::NewPointArray(kDimensionLinePoints);
        PointArray outHandles = FigureList::NewPointArray(kDimensionLinePoints);
        // d serves as the brace's height and as the dimension line's offset; only the dimension
        // line scales with arrowRatio.
        built = shape == 0
                    ? BuildLengthBrace(p0.x, p0.y, p1.x, p1.y, anchors.get(), inHandles.get(),
                                       outHandles.get(), d, g)
                    : BuildDimensionLine(p0.x, p0.y, p1.x, p1.y, anchors.get(), inHandles.get(),
                                         outHandles.get(), d, g, arrowRatio);
        if (built) {
            // In value modes with two picked points the left side is always used; otherwise the
            // side is the one where the cursor lies relative to p0 -> p1.
            const bool left = (dm == 1 && (up == 1 || up == 2)) ||
                              IsLeftOfLine(p0.x, p0.y, p1.x, p1.y, cursor.x, cursor.y);
            ViewPoint v0;
            ViewPoint v1;
            if (ToViewPoint(p0, &v0) && ToViewPoint(p1, &v1)) {
                // d · zoom turns the artwork distance into view pixels, and the arrow term leaves
                // room for the arrowheads.
                const double delta = d * zoom + kLengthRectArrowPixels * arrowRatio;
                QueueMarkerRect(*this,
                                GrownViewRect(std::min(v0.x, v1.x), std::min(v0.y, v1.y),
                                              std::max(v0.x, v1.x), std::max(v0.y, v1.y), delta));
            }
            AddLengthMarkEntries(*this, std::move(anchors), std::move(inHandles),
                                 std::move(outHandles), shape, LengthBraceHasGap(g), left);
        }
    }

    // A final step whose mark cannot be built offers nothing to click.
    const bool offered = drawn && (!mode.final || built);
    // A step is offered when something is drawn and, at the final step, only when the mark was
    // built.
    previewFlags.stepPreview = offered ? 1 : 0;
    previewFlags.resultReady = built ? 1 : 0;
    // The hint goes from the least to the most progress: no offer, a point still to pick, then the
    // click that draws.
    if (!offered) {
        SetHint(*this, kLengthSeekHint);
    } else if (mode.action == LengthAction::PickPoints && !mode.final) {
        SetHint(*this, kLengthPickHint);
    } else {
        SetHint(*this, kLengthClickHint);
    }
    return true;
}
