// The plane axes with their grid and the dots by coordinates: bodies of the commands "2DAxis"
// and "DotByCoordinate2D".

#include "graphs/PlaneAxes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/CommandLists.h"
#include "expression/Expression.h"
#include "figures/ArtQueries.h"
#include "figures/FigureList.h"
#include "geometry/OptionalBounds.h"
#include "geometry/PlaneVector.h"
#include "geometry/Tolerance.h"
#include "graphs/SpaceFigures.h"
#include "hostaccess/HostSuites.h"
#include "hostaccess/SettingsFormat.h"
#include "plugin/Sorvane.h"

namespace {

// A line of a command: no colour or fill slot, command origin, open.
constexpr StyleWord kLineBits = MakeStyleWord({.color = kNoSlot, .fill = kNoSlot, .origin = 1});
// A white dot: fill slot 11, closed, centre point shown.
constexpr StyleWord kWhiteDotBits =
    MakeStyleWord({.color = kNoSlot, .fill = 11, .closed = true, .centerPoint = true, .origin = 1});
// The field of the grid step.
constexpr int32_t kGridStepField = 4;

StyleWord LineWord(int32_t commit, int32_t lineSlot)
{
    return (static_cast<StyleWord>(commit & 15) << 20) | kLineBits |
           (static_cast<StyleWord>(lineSlot) & 0x3Fu);
}

// The label character styles, unless every label is an outline and both styles are ready.
void PrepareAxisLabels(Sorvane& plugin)
{
    const StyleSettings& s = plugin.styleSettings;
    if (s.xFontIsStandard == 0 || s.yFontIsStandard == 0 || s.oFontIsStandard == 0 ||
        s.formulaRegularStyleReady == 0 || s.formulaItalicStyleReady == 0)
        plugin.SetUpAxisLabelStyles();
}

// The graph frame of both commands, with the unit guide that only previews show.
struct PlaneFrame {
    double originX = 0.0;
    double originY = 0.0;
    double unit = 0.0;
    bool found = false;
};

PlaneFrame FindPlaneFrame(Sorvane& plugin, int32_t commit)
{
    PlaneFrame frame;
    ArtHandle art = nullptr;
    plugin.FindReferenceSegment(&art, &frame.originX, &frame.originY, &frame.unit, &frame.found,
                                commit != 0, commit != 0, 15.0, nullptr);
    plugin.annotator->figureList.AddSegment(frame.originX, frame.originY,
                                            frame.originX + frame.unit, frame.originY + frame.unit,
                                            kLineBits, 0, BlackColor, NoArrowheads);
    return frame;
}

bool IsParsedTree(const ExprNode* tree) { return tree != nullptr && tree->valid == 1; }

// Lines from `start` by `step` in direction `sign` while they stay within `end` (1e-7 beyond
// it), the first one left out when skipFirst; false when there would be more than `room`.
bool StepLines(double start, double step, int sign, double end, bool skipFirst, int room,
               std::vector<double>& at)
{
    for (int k = skipFirst ? 1 : 0;; ++k) {
        const double x = start + sign * k * step;
        if (sign > 0 ? x > end + kTolerance : x < end - kTolerance) return true;
        if (room-- == 0) return false;
        at.push_back(x);
    }
}

}  // namespace

std::string NoGridLineText(double step)
{
    return "계산된 간격(" + FormatGeneral(step) +
           ")으로는 격자의 범위 안에 그릴 격자선이 없습니다. 격자의 범위보다 작은 간격을 "
           "입력하세요.";
}

GridLines PlaneGridLines(double lo, double hi, double origin, double step)
{
    GridLines lines;
    if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(origin) ||
        !(step >= kTolerance) || !std::isfinite(step)) {
        lines.refused = true;
        return lines;
    }
    if (!IsClearlyLess(lo, hi)) return lines;
    bool fits = true;
    if (IsClearlyLess(lo, origin) && IsClearlyGreater(hi, origin)) {
        fits = StepLines(origin, step, 1, hi, true, kMaxGridLines, lines.at);
        const int left = kMaxGridLines - static_cast<int>(lines.at.size());
        fits = fits && StepLines(origin, step, -1, lo, true, left, lines.at);
    } else if (IsClearlyLess(lo, origin)) {
        fits = StepLines(hi, step, -1, lo, IsApproxEqual(hi, origin), kMaxGridLines, lines.at);
    } else if (IsClearlyGreater(hi, origin)) {
        fits = StepLines(lo, step, 1, hi, IsApproxEqual(lo, origin), kMaxGridLines, lines.at);
    }
    if (!fits) {
        lines.at.clear();
        lines.refused = true;
    }
    return lines;
}

void Sorvane::Run2DAxis(int32_t category, int32_t index, int32_t commit)
{
    // Fields: 0-3 the grid's x and y range, 4 the step; check 0 axes over the selected paths;
    // option 0 the grid kind; style 0 the grid's line slot.
    if (annotator == nullptr || !IsCommandCell(category, index)) return;
    for (int32_t f = 0; f <= kGridStepField; ++f)
        if (!IsParsedTree(paramExpr[f])) return;
    FigureList& list = annotator->figureList;
    PrepareAxisLabels(*this);
    const PlaneFrame frame = FindPlaneFrame(*this, commit);
    const double ox = frame.originX, oy = frame.originY, unit = frame.unit;
    const int32_t kind = radioValue[category][index][0];
    const bool xGrid = kind == 1 || kind == 3;
    const bool yGrid = kind == 2 || kind == 3;

    // The axes' extents relative to the origin.
    const double S = styleSettings.stdLength;
    double left = -10 * S / 3, right = 10 * S / 3, bottom = -10 * S / 3, top = 10 * S / 3;
    if (checkValue[category][index][0] == 1 && frame.found) {
        OptionalBounds extent(ArtworkRect{-5 * S / 6, 11 * S / 15, 11 * S / 15, -5 * S / 6});
        std::vector<ArtHandle> paths;
        GetSelectedPathArts(&paths, nullptr);
        for (ArtHandle art : paths) {
            const OptionalBounds b = ArtBounds(art);
            if (b)
                extent.Join(ArtworkRect{b->left - ox, b->top - oy, b->right - ox, b->bottom - oy});
        }
        left = extent->left;
        right = extent->right;
        bottom = extent->bottom;
        top = extent->top;
    }
    double xLo = ox + left, xHi = ox + right, yLo = oy + bottom, yHi = oy + top;

    const double step = unit * std::fabs(EvaluateExpr(paramExpr[kGridStepField]));
    const double gx0 = ox + unit * EvaluateExpr(paramExpr[0]);
    const double gx1 = ox + unit * EvaluateExpr(paramExpr[1]);
    const double gy0 = oy + unit * EvaluateExpr(paramExpr[2]);
    const double gy1 = oy + unit * EvaluateExpr(paramExpr[3]);
    GridLines vertical = PlaneGridLines(gx0, gx1, ox, step);
    GridLines horizontal = PlaneGridLines(gy0, gy1, oy, step);
    // Every grid line spans the other direction's range: a range that is empty (its minimum not
    // below its maximum) has no grid, and a grid asked for over it is refused under its maximum.
    bool emptyRange = false;
    for (const auto& [lo, hi, minField] : {std::tuple{gx0, gx1, 0}, std::tuple{gy0, gy1, 2}}) {
        if (!std::isfinite(lo) || !std::isfinite(hi) || IsClearlyLess(lo, hi)) continue;
        emptyRange = true;
        if (xGrid || yGrid)
            commandInputErrors.push_back(FieldMessage(
                CommandFieldLabel(category, index, minField + 1),
                CommandFieldLabel(category, index, minField) + std::string(kAboveMinimumMessage)));
    }
    if (emptyRange) {
        vertical.at.clear();
        horizontal.at.clear();
    }
    // A grid is drawn whole or not at all. Only a grid that was asked for reports its refusal:
    // the lines of a grid that is off are guides of the preview.
    if (!emptyRange && (vertical.refused || horizontal.refused)) {
        vertical.at.clear();
        horizontal.at.clear();
        if (xGrid || yGrid)
            commandInputErrors.push_back(FieldMessage(
                CommandFieldLabel(category, index, kGridStepField), kGridNotDrawnMessage));
    } else if (!emptyRange && (xGrid || yGrid) && (!xGrid || vertical.at.empty()) &&
               (!yGrid || horizontal.at.empty())) {
        // A step past the whole range leaves the grid asked for without a line.
        commandInputErrors.push_back(
            FieldMessage(CommandFieldLabel(category, index, kGridStepField),
                         NoGridLineText(EvaluateExpr(paramExpr[kGridStepField]))));
    }
    // The grid range widens the axes where it is finite.
    if (std::isfinite(gx0) && std::isfinite(gx1)) {
        xLo = std::min(xLo, gx0);
        xHi = std::max(xHi, gx1);
    }
    if (std::isfinite(gy0) && std::isfinite(gy1)) {
        yLo = std::min(yLo, gy0);
        yHi = std::max(yHi, gy1);
    }
    AddAxes2D(ox, oy, xLo, yLo, xHi, yHi, commit);

    const int32_t slot = styleSlot[category][index][0];
    const auto word = [&](bool on) { return LineWord(on && commit != 0 ? 1 : 0, slot); };
    for (double x : vertical.at)
        list.AddSegment(x, gy0, x, gy1, word(xGrid), 0,
                        xGrid ? PreviewColorCommit : PreviewColorGuide, NoArrowheads);
    for (double y : horizontal.at)
        list.AddSegment(gx0, y, gx1, y, word(yGrid), 0,
                        yGrid ? PreviewColorCommit : PreviewColorGuide, NoArrowheads);
}

void Sorvane::RunDotByCoordinate2D(int32_t category, int32_t index, int32_t commit)
{
    // Fields: 0 the coordinates, two items a point; check 0 dots, check 1 axes; option 0 the
    // dot kind; style 0 the guides' line slot, style 1 the white dots' outline.
    if (annotator == nullptr || !IsCommandCell(category, index)) return;
    // An empty list, a blank item or an odd count is refused before the reference is looked
    // for, which the final run may add to the document.
    const std::string& text = paramText[category][index][0];
    const std::string label = CommandFieldLabel(category, index, 0);
    std::vector<std::string> items;
    SplitCommaList(&items, text);
    if (!CheckListItems(text, items, 2, true, label, &commandInputErrors)) return;
    FigureList& list = annotator->figureList;
    const PlaneFrame frame = FindPlaneFrame(*this, commit);
    const double ox = frame.originX, oy = frame.originY, unit = frame.unit;

    const char* title = paramTitle[0].c_str();
    std::vector<PlaneVector> points;
    double xLo = -0.5, xHi = 1.0, yLo = -0.5, yHi = 1.0;
    // Per abscissa the ordinates met there, and per ordinate the abscissae; each starts at the
    // axis (0).
    SpaceGuideTable byX, byY;
    for (std::size_t first = 0; first + 2 <= items.size(); first += 2) {
        double xy[2] = {};
        // Both items are read, so that each reports its own messages.
        const bool x = ReadConstantItem(items[first], title, &xy[0], &commandInputErrors);
        const bool y = ReadConstantItem(items[first + 1], title, &xy[1], &commandInputErrors);
        if (!x || !y) continue;
        const PlaneVector p{xy[0], xy[1]};
        // A point whose place in the document is not finite is said and left out.
        if (!std::isfinite(ox + unit * p.x) || !std::isfinite(oy + unit * p.y)) {
            commandInputErrors.push_back(PointNotPlacedMessage(label, first / 2 + 1));
            continue;
        }
        xLo = std::min(xLo, p.x);
        xHi = std::max(xHi, p.x);
        yLo = std::min(yLo, p.y);
        yHi = std::max(yHi, p.y);
        points.push_back(p);
        byX.Add(p.x, 0.0, p.y);
        byY.Add(p.y, 0.0, p.x);
    }

    // A guide runs along its key from the axis through every point there; none on an axis and
    // none of no length.
    const StyleWord guide = LineWord(commit, styleSlot[category][index][0]);
    for (int direction = 0; direction < 2; ++direction) {
        for (SpaceGuideTable::Row row : (direction == 0 ? byX : byY).Rows()) {
            std::sort(row.values.begin(), row.values.end());
            const double low = row.values.front(), high = row.values.back();
            if (IsApproxEqual(low, high) || IsApproxEqual(row.a, 0.0)) continue;
            const double at = (direction == 0 ? ox : oy) + unit * row.a;
            const double from = (direction == 0 ? oy : ox) + unit * low;
            const double to = (direction == 0 ? oy : ox) + unit * high;
            if (direction == 0)
                list.AddSegment(at, from, at, to, guide, 0, PreviewColorCommit, NoArrowheads);
            else
                list.AddSegment(from, at, to, at, guide, 0, PreviewColorCommit, NoArrowheads);
        }
    }

    const int32_t dotKind = radioValue[category][index][0];
    if (checkValue[category][index][0] == 1 && (dotKind == 0 || dotKind == 1)) {
        const bool white = dotKind == 1;
        const StyleWord word =
            white ? (static_cast<StyleWord>(commit & 15) << 20) | kWhiteDotBits |
                        (static_cast<StyleWord>(styleSlot[category][index][1]) & 0x3Fu)
                  : DotStyleWord(commit);
        for (const PlaneVector& p : points)
            list.AddCircle({ox + unit * p.x, oy + unit * p.y}, styleSettings.dotSize, word, 0,
                           PreviewColorCommit, white ? PreviewColorFill : PreviewColorCommit);
    }

    if (checkValue[category][index][1] != 0) {
        PrepareAxisLabels(*this);
        AddAxes2D(ox, oy, ox + unit * (xLo - 0.5), oy + unit * (yLo - 0.5), ox + unit * (xHi + 0.5),
                  oy + unit * (yHi + 0.5), commit);
    }
}
