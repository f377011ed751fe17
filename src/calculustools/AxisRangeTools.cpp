/*
 * Steps through the picks of the Riemann-sum and integral-area tools and draws their previews.
 * AxisRangeStepFor looks up the two options and the step number in a table and returns a step kind
 * and a base entry count. PreviewAxisRangeStep truncates the FigureList to that base and appends
 * the step's entries. It keeps the range start, its curve parameter and the picked arts in picks
 * and toolScratch.pickedArts. ReadAxisAndRange reads the axis A B and the range P1 P2 back from
 * those entries and picks. On the last step only, the two tool previews use them to build
 * rectangles or a closed region.
 */
#include "calculustools/AxisRangeTools.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "annotator/Annotator.h"
#include "annotator/ToolFieldRanges.h"
#include "calculustools/CalculusToolCommon.h"
#include "geometry/PathGeometry.h"
#include "geometry/SegmentGeometry.h"
#include "geometry/Tolerance.h"

namespace {

// Hints of the AxisSegment step: the first shows while no segment is under the cursor, the second
// while one is.
constexpr const char* kNoSegmentHint = "x축으로 지정하고 싶은 선분을 선택하십시오.";
constexpr const char* kSegmentHint = "클릭하면 해당 선분을 x축으로 지정합니다.";
constexpr const char* kRectangleCountHint =
    "직사각형 개수가 1 이상 10000 이하여야 직사각형을 그립니다.";
constexpr const char* kRectangleCountWholeHint = "직사각형 개수가 정수여야 직사각형을 그립니다.";
static_assert(kMinRectangles == 1 && kMaxRectangles == 10000,
              "the count hint names the range of counts");
// The range that CountFieldRefusal checks numeric[0] against, so a count is usable only between
// kMinRectangles and kMaxRectangles.
constexpr ToolFieldRange kRectangleCount = CountField(kMinRectangles, kMaxRectangles);

// The curve piece or chord of the RangeEnd step: commit kind 0, layer 1.
constexpr StyleWord kPieceStyle = MakeStyleWord({.color = kNoSlot, .fill = kNoSlot, .layer = 1});
// The guide line of the AxisPointAndLine step.
constexpr StyleWord kAxisGuideStyle =
    MakeStyleWord({.line = kNoSlot, .color = kNoSlot, .fill = 10});
// Half the length of that guide, and its half-width in the dirty rectangle.
constexpr double kGuideHalf = 100.0;
constexpr double kGuideMargin = 10.0;
// Margins of the dirty rectangles.
constexpr double kPickMargin = 6.0;
constexpr double kFigureMargin = 10.0;
// Rectangles: closed, centre point, commit kind 1, stroke colour slot 63; fill slot 13 or none.
constexpr StyleWord kRectangleStyle =
    MakeStyleWord({.color = kNoSlot, .closed = true, .centerPoint = true, .commitKind = 1});
constexpr StyleWord kRectangleFill = 13;
// The integral region: no stroke, fill slot 13, closed, commit kind 1; below all other art.
constexpr StyleWord kRegionStyle =
    MakeStyleWord({.line = kNoSlot, .color = kNoSlot, .fill = 13, .closed = true, .commitKind = 1});
constexpr ContainerWord kBelowAllContainer = 0x60000;

using Plan = AxisRangeStepPlan;
using K = AxisRangeStep;

bool Finite(const ArtworkPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

ArtworkPoint Foot(const ArtworkPoint& a, const ArtworkPoint& b, const ArtworkPoint& p)
{
    ArtworkPoint f;
    FootOfPerpendicular(a.x, a.y, b.x, b.y, p.x, p.y, f.x, f.y);
    return f;
}

// The point i/n of the way from p to q, as ((n - i) p + i q) / n, so i = 0 gives p and i = n gives
// q; p (0,0), q (4,2), i 1, n 2 gives (2,1).
ArtworkPoint Mix(const ArtworkPoint& p, const ArtworkPoint& q, double i, double n)
{
    return {((n - i) * p.x + i * q.x) / n, ((n - i) * p.y + i * q.y) / n};
}

ArtworkPoint Plus(const ArtworkPoint& p, const ArtworkPoint& d) { return {p.x + d.x, p.y + d.y}; }
ArtworkPoint Minus(const ArtworkPoint& p, const ArtworkPoint& d) { return {p.x - d.x, p.y - d.y}; }

// Where the perpendicular to the axis (direction `along`) through g meets the curve, nearest
// to g; false when it misses.
bool CurveAbove(const PathGeometry& curve, const ArtworkPoint& g, const ArtworkPoint& along,
                ArtworkPoint* c)
{
    std::vector<std::pair<int, double>> crossings;
    // The second point is g plus `along` turned a quarter turn, (-along.y, along.x), so the line
    // through the two runs through g perpendicular to the axis.
    curve.IntersectWithLine(g.x, g.y, g.x - along.y, g.y + along.x, crossings);
    double best = std::numeric_limits<double>::infinity();
    bool found = false;
    for (const auto& [segment, t] : crossings) {
        const ArtworkPoint p{curve.PointX(segment, t), curve.PointY(segment, t)};
        const double dx = p.x - g.x;
        const double dy = p.y - g.y;
        const double d = dx * dx + dy * dy;
        // Compares squared distances; the strict < keeps the first of equally near crossings, and
        // crossings with a non-finite point are skipped.
        if (Finite(p) && d < best) {
            best = d;
            *c = p;
            found = true;
        }
    }
    return found;
}

// Rows: selectionOrder 0 then 1; columns: axisMethod 0 or 1, 2, 3; per step kind and base.
struct Row {
    // Only the first `count` plans are used; three-step rows leave steps[3] at its default.
    int32_t count;
    Plan steps[4];
};
// Each base is the number of entries the earlier steps leave. For selectionOrder 0, axisMethod 3:
// RangeStart appends 2 (0, 1), RangeEnd 2 (2, 3) and AxisFirstPoint 1 (4), so AxisSecondPoint
// starts at 5. Only the last plan of each row is ready.
constexpr Row kStepTable[2][3] = {
    {
        {3, {{K::RangeStart, 0, false}, {K::RangeEnd, 2, false}, {K::AxisPointAndLine, 4, true}}},
        {3, {{K::RangeStart, 0, false}, {K::RangeEnd, 2, false}, {K::AxisSegment, 4, true}}},
        {4,
         {{K::RangeStart, 0, false},
          {K::RangeEnd, 2, false},
          {K::AxisFirstPoint, 4, false},
          {K::AxisSecondPoint, 5, true}}},
    },
    {
        {3, {{K::AxisPointAndLine, 0, false}, {K::RangeStart, 2, false}, {K::RangeEnd, 4, true}}},
        {3, {{K::AxisSegment, 0, false}, {K::RangeStart, 1, false}, {K::RangeEnd, 3, true}}},
        {4,
         {{K::AxisFirstPoint, 0, false},
          {K::AxisSecondPoint, 1, false},
          {K::RangeStart, 3, false},
          {K::RangeEnd, 5, true}}},
    },
};

}  // namespace

bool AxisRangeStepFor(int32_t s, int32_t m, int32_t step, Plan* plan)
{
    if (s < 0 || s > 1 || m < 0 || m > 3) return false;
    // Methods 0 and 1 share column 0 and differ only in the guide direction, which
    // PreviewAxisRangeStep chooses from m; methods 2 and 3 go to columns 1 and 2.
    const Row& row = kStepTable[s][m <= 1 ? 0 : m - 1];
    if (step < 0 || step >= row.count) return false;
    *plan = row.steps[step];
    return true;
}

int32_t CurvePieceEntry(int32_t s, int32_t m)
{
    if (m < 0 || m > 3) return -1;
    // RangeEnd appends its snap marker at its base and the piece right after it. Its base is 2
    // under selectionOrder 0, giving 3; under 1 it is 4, 3 or 5 by method, giving 5, 4 or 6.
    if (s == 0) return 3;
    if (s != 1) return -1;
    return m <= 1 ? 5 : (m == 2 ? 4 : 6);
}

std::vector<std::vector<ArtworkPoint>> RiemannRectangles(
    const ArtworkPoint& a, const ArtworkPoint& b, const ArtworkPoint& p1, const ArtworkPoint& p2,
    int32_t n, int32_t position, const PathGeometry* curve)
{
    std::vector<std::vector<ArtworkPoint>> rectangles;
    const ArtworkPoint f1 = Foot(a, b, p1);
    const ArtworkPoint f2 = Foot(a, b, p2);
    if (n < kMinRectangles || n > kMaxRectangles || (position != 0 && position != 1) ||
        !Finite(f1) || !Finite(f2)) {
        return rectangles;
    }
    // d is one sub-interval along the axis: F1 (0,0), F2 (4,0), n 2 gives (2,0).
    const ArtworkPoint d{(f2.x - f1.x) / n, (f2.y - f1.y) / n};
    const ArtworkPoint along{b.x - a.x, b.y - a.y};
    // Left rectangles start with the one at P1, whose height is P1 itself. The loop then adds
    // division points 1 to n-1 and skips i = n, the end of the last sub-interval. Right rectangles
    // take i = 1 to n and reach back by d. With n 2, F1 (0,0), F2 (4,0): left gives P1 over 0 to 2
    // and the height at (2,0) over 2 to 4. Right gives the height at (2,0) over 0 to 2 and at
    // (4,0) over 2 to 4.
    if (position == 0) rectangles.push_back({p1, f1, Plus(f1, d), Plus(p1, d)});
    for (int32_t i = 1; i <= n; ++i) {
        const ArtworkPoint g = Mix(f1, f2, i, n);
        // c starts on the chord and stays there without a curve; with a curve CurveAbove
        // overwrites it, and a miss drops only this rectangle.
        ArtworkPoint c = Mix(p1, p2, i, n);
        if (curve != nullptr && !CurveAbove(*curve, g, along, &c)) continue;
        if (position == 0 && i < n) {
            rectangles.push_back({c, g, Plus(g, d), Plus(c, d)});
        } else if (position == 1) {
            rectangles.push_back({c, g, Minus(g, d), Minus(c, d)});
        }
    }
    return rectangles;
}

// Both outputs stay false unless the options and step have a plan. ready is the plan's last-step
// flag. drawn is set only when the step appended a figure the tools read back. Truncating to base
// drops what this step appended on the previous call, so each call rebuilds only the current step.
void Annotator::PreviewAxisRangeStep(int32_t s, int32_t m, bool* ready, bool* drawn)
{
    *ready = false;
    *drawn = false;
    Plan plan;
    if (!AxisRangeStepFor(s, m, step, &plan)) return;
    *ready = plan.ready;
    const int32_t base = plan.base;
    figureList.Truncate(base);
    const double radius = SnapMarkerRadius(*this);
    ArtHandle* arts = toolScratch.pickedArts;
    const StyleWord lineSlot = ToolLineSlot(*this);
    // ChooseSnapPoint appends the snap marker, which therefore lands at entry base; centre reads
    // that marker back and falls back to the cursor when the read fails.
    auto snap = [&](const ArtworkPoint& at, std::vector<HitCandidate*>* extra) {
        HitCandidate* decided =
            ChooseSnapPoint(at, radius, kSnapMarkerStyle, 0, 0, 0, 0, 0, 0, extra);
        return decided;
    };
    auto centre = [&]() {
        ArtworkPoint p = cursor;
        ReadPick(base, &p);
        return p;
    };

    switch (plan.kind) {
        case K::AxisSegment: {
            // A click over nothing must not advance: a later step would read a missing entry.
            if (segmentHits.empty()) {
                if (showHints != 0) hintText = kNoSegmentHint;
                return;
            }
            if (showHints != 0) hintText = kSegmentHint;
            // Only the first segment hit is used.
            const SegmentCandidate& hit = segmentHits.front();
            // The same two end points stand for the anchors and both handles, so the path is
            // straight; ReadSegmentPoint later reads its two anchors as the axis for method 2.
            double* points = new double[4]{hit.x0, hit.y0, hit.x1, hit.y1};
            figureList.AddPath(points, points, points, 2, ToolStyleS0(*this), 0, &PreviewColorGuide,
                               &PreviewColorGuide, true);
            AddDirtyBox(*this, {{hit.x0, hit.y0}, {hit.x1, hit.y1}}, kPickMargin);
            previewFlags.stepPreview = 1;
            *drawn = true;
            return;
        }
        case K::AxisFirstPoint:
            previewFlags.stepPreview = 1;
            // Only the marker is appended; ReadAxisAndRange reads its point as A.
            snap(cursor, nullptr);
            return;
        case K::AxisSecondPoint: {
            previewFlags.stepPreview = 1;
            snap(cursor, nullptr);
            ArtworkPoint first;
            // The first axis point is the previous step's marker at base - 1; when it cannot be
            // read, only this step's marker shows.
            if (!ReadPick(base - 1, &first)) return;
            const ArtworkPoint second = centre();
            figureList.AddSegment(first.x, first.y, second.x, second.y,
                                  ThinnestLineSlot(*this) | kStyleNoSlots, 0, BlackColor,
                                  NoArrowheads);
            *drawn = true;
            return;
        }
        case K::RangeStart: {
            previewFlags.stepPreview = 1;
            // With no point hit, the placeholder keeps this step at two entries so later bases
            // still hold, and a null arts[0] makes RangeEnd draw a chord.
            if (pointHits.empty()) {
                snap(cursor, nullptr);
                figureList.AddPlaceholder();
                arts[0] = nullptr;
            } else {
                const HitCandidate* candidate = &pointHits.front();
                // A curved hit is preferred over a straight one; the first hit is used only when
                // all are straight.
                for (const HitCandidate& hit : pointHits) {
                    if (!hit.straight) {
                        candidate = &hit;
                        break;
                    }
                }
                const ArtHandle art = candidate->art;
                snap(ArtworkPoint{candidate->hitX, candidate->hitY}, nullptr);
                if (!figureList.AddArtOutline(art, lineSlot | kStyleNoSlots, PreviewColorGuide,
                                              PreviewColorFill)) {
                    figureList.AddPlaceholder();
                }
                arts[0] = art;
                // picks[2] holds the start's parameter on the curve; without one arts[0] is
                // cleared so RangeEnd never looks for a sub-path from it.
                picks[2] = CandidateParameter(*this, *candidate, centre());
                if (picks[2] == kNoParameter) arts[0] = nullptr;
            }
            // The start point is stored in either case; RangeEnd reads picks[0] and picks[1] as
            // the start of its piece.
            const ArtworkPoint p = centre();
            picks[0] = p.x;
            picks[1] = p.y;
            return;
        }
        case K::RangeEnd: {
            previewFlags.stepPreview = 1;
            HitCandidate* candidate = nullptr;
            // Only a hit on the start's own art can continue along the curve; it is passed to
            // ChooseSnapPoint as an extra candidate.
            for (HitCandidate& hit : pointHits) {
                if (arts[0] != nullptr && hit.art == arts[0]) {
                    candidate = &hit;
                    break;
                }
            }
            const ArtworkPoint start{picks[0], picks[1]};
            double u = kNoParameter;
            if (candidate != nullptr) {
                std::vector<HitCandidate*> extra{candidate};
                snap(ArtworkPoint{candidate->hitX, candidate->hitY}, &extra);
                u = CandidateParameter(*this, *candidate, centre());
            } else {
                snap(cursor, nullptr);
            }
            const ArtworkPoint end = centre();
            // Without a parameter the piece is the chord and arts[1] is null, so the rectangles
            // tool then uses the chord for heights.
            if (u == kNoParameter) {
                figureList.AddSegment(start.x, start.y, end.x, end.y, lineSlot | kPieceStyle, 0,
                                      PreviewColorCommit, NoArrowheads);
                arts[1] = nullptr;
            } else {
                // The piece runs from the start's parameter picks[2] to u; a placeholder replaces
                // it when no sub-path is added, keeping the piece at the entry CurvePieceEntry
                // names.
                AddSubPathOrPlaceholder(*this, candidate->art, picks[2], u, lineSlot | kPieceStyle,
                                        PreviewColorCommit);
                arts[1] = candidate->art;
            }
            AddDirtyBox(*this, {start, end}, kPickMargin);
            *drawn = true;
            return;
        }
        case K::AxisPointAndLine: {
            previewFlags.stepPreview = 1;
            snap(cursor, nullptr);
            const ArtworkPoint p = centre();
            // m 0 draws a horizontal guide, any other m a vertical one, each 2 kGuideHalf long;
            // ReadAxisAndRange rebuilds the same ends from the marker point.
            if (m == 0) {
                figureList.AddSegment(p.x - kGuideHalf, p.y, p.x + kGuideHalf, p.y, kAxisGuideStyle,
                                      0, BlackColor, NoArrowheads);
                AddDirtyRect(*this, {p.x - kGuideHalf, p.y + kGuideMargin, p.x + kGuideHalf,
                                     p.y - kGuideMargin});
            } else {
                figureList.AddSegment(p.x, p.y - kGuideHalf, p.x, p.y + kGuideHalf, kAxisGuideStyle,
                                      0, BlackColor, NoArrowheads);
                AddDirtyRect(*this, {p.x - kGuideMargin, p.y + kGuideHalf, p.x + kGuideMargin,
                                     p.y - kGuideHalf});
            }
            *drawn = true;
            return;
        }
    }
}

bool Annotator::ReadAxisAndRange(int32_t s, int32_t m, ArtworkPoint* a, ArtworkPoint* b,
                                 ArtworkPoint* p1, ArtworkPoint* p2) const
{
    if ((s != 0 && s != 1) || m < 0 || m > 3) return false;
    // k is the first axis entry: 4 when the range is picked first, because its two steps leave
    // four entries, and 0 when the axis comes first.
    const int32_t k = s == 0 ? 4 : 0;
    ArtworkPoint c;
    switch (m) {
        case 0:
        case 1:
            if (!ReadPick(k, &c)) return false;
            *a = m == 0 ? ArtworkPoint{c.x - kGuideHalf, c.y} : ArtworkPoint{c.x, c.y - kGuideHalf};
            *b = m == 0 ? ArtworkPoint{c.x + kGuideHalf, c.y} : ArtworkPoint{c.x, c.y + kGuideHalf};
            break;
        case 2:
            if (!ReadSegmentPoint(figureList, k, 0, a) || !ReadSegmentPoint(figureList, k, 1, b))
                return false;
            break;
        default:
            if (!ReadPick(k, a) || !ReadPick(k + 1, b)) return false;
            break;
    }
    int32_t start = 0;
    int32_t end = 2;
    if (s == 1) {
        // When the axis comes first, the range start is the entry count the axis steps leave. That
        // is 2 for point and guide, 1 for a segment, and 3 for two points (marker, then marker and
        // segment). The end follows two entries later because RangeStart appends two.
        start = m <= 1 ? 2 : (m == 2 ? 1 : 3);
        end = start + 2;
    }
    // Both are the range steps' marker points, so P1 and P2 are the snapped points, not curve
    // parameters.
    return ReadPick(start, p1) && ReadPick(end, p2);
}

bool Annotator::PreviewFunctionApproximationRectangle(AnnotatorMessage*)
{
    // This tool takes s and m from options 1 and 2 and the rectangle position from option 0; the
    // integral tool reads s and m from options 0 and 1.
    const int32_t s = toolParams.option[1];
    const int32_t m = toolParams.option[2];
    bool ready = false;
    bool drawn = false;
    PreviewAxisRangeStep(s, m, &ready, &drawn);
    // A count that draws no rectangle is named from the first pick on; the picks still go on,
    // and the click of the last step, which would draw the rectangles, is refused.
    const char* const countRefusal = CountFieldRefusal(
        toolParams.numeric[0], kRectangleCount, kRectangleCountWholeHint, kRectangleCountHint);
    const bool countUsable = countRefusal == nullptr;
    RefuseToolField(*this, 0, kRectangleCount, countRefusal, ready);
    ArtworkPoint a, b, p1, p2;
    if (!countUsable || !ready || !drawn || !ReadAxisAndRange(s, m, &a, &b, &p1, &p2)) return true;

    const ArtHandle* arts = toolScratch.pickedArts;
    // A fresh geometry is built only when start and end lie on the same art; otherwise
    // cachedGeometry stays null and the heights come from the chord.
    FreeCachedGeometry();
    if (arts[0] != nullptr && arts[0] == arts[1])
        toolScratch.cachedGeometry = new PathGeometry(arts[0]);
    // The dereference is reached only after CountFieldRefusal found nothing to refuse.
    const int32_t n = TruncateToInt(*WholeNumberOf(toolParams.numeric[0]));
    const std::vector<std::vector<ArtworkPoint>> rectangles =
        RiemannRectangles(a, b, p1, p2, n, toolParams.option[0], toolScratch.cachedGeometry);
    AddDirtyBox(*this, {p1, p2, Foot(a, b, p1), Foot(a, b, p2)}, kFigureMargin);
    const StyleWord fill = toolParams.check[0] == 1 ? kRectangleFill : kNoSlot;
    // The fill slot goes in from bit 12 upward; it is kNoSlot when check 0 is off.
    const StyleWord style = (fill << 12) | kRectangleStyle | ToolLineSlot(*this);
    for (const std::vector<ArtworkPoint>& corners : rectangles) {
        bool finite = true;
        for (const ArtworkPoint& p : corners) finite = finite && Finite(p);
        // A rectangle with any non-finite corner is left out; the others are still drawn.
        if (!finite) continue;
        figureList.AddPolyline(corners, 0, 4, style, 0, PreviewColorCommit, PreviewColorFill);
    }
    // Freed again so the geometry does not outlast this preview.
    FreeCachedGeometry();
    return true;
}

bool Annotator::PreviewIntegralArea(AnnotatorMessage*)
{
    const int32_t s = toolParams.option[0];
    const int32_t m = toolParams.option[1];
    bool ready = false;
    bool drawn = false;
    PreviewAxisRangeStep(s, m, &ready, &drawn);
    ArtworkPoint a, b, p1, p2;
    if (!ready || !drawn || !ReadAxisAndRange(s, m, &a, &b, &p1, &p2)) return true;
    const ArtworkPoint f1 = Foot(a, b, p1);
    const ArtworkPoint f2 = Foot(a, b, p2);
    const int32_t k = CurvePieceEntry(s, m);
    // Nothing is drawn when a foot is not finite or the piece entry CurvePieceEntry names was
    // never appended.
    if (!Finite(f1) || !Finite(f2) || k < 0 || k >= figureList.PathCount()) return true;

    // The piece along the curve (none for a placeholder), then F2 and F1 as corners.
    const auto e = static_cast<std::size_t>(k);
    // An entry missing any of its three arrays counts as zero points, so the region falls back to
    // the two feet alone.
    const int32_t pieceCount = figureList.anchors[e] != nullptr &&
                                       figureList.inHandles[e] != nullptr &&
                                       figureList.outHandles[e] != nullptr
                                   ? std::max(figureList.pointCounts[e], 0)
                                   : 0;
    // Two more points than the piece for the feet: a piece of 3 points gives n 5, copying doubles
    // 0 to 5 and writing F2 at 6 and 7, F1 at 8 and 9.
    const auto n = static_cast<std::size_t>(pieceCount) + 2;
    PointArray arrays[3] = {FigureList::NewPointArray(n), FigureList::NewPointArray(n),
                            FigureList::NewPointArray(n)};
    const double* sources[3] = {figureList.anchors[e], figureList.inHandles[e],
                                figureList.outHandles[e]};
    for (int j = 0; j < 3; ++j) {
        double* to = arrays[j].get();
        for (std::size_t i = 0; i < 2 * static_cast<std::size_t>(pieceCount); ++i) {
            to[i] = sources[j][i];
        }
        // The feet come last, so the closed path runs along the piece from P1 to P2, then to F2,
        // along the axis to F1 and back. They are written to all three arrays, giving those
        // corners handles on themselves.
        to[2 * n - 4] = f2.x;
        to[2 * n - 3] = f2.y;
        to[2 * n - 2] = f1.x;
        to[2 * n - 1] = f1.y;
    }
    // A region with any non-finite coordinate is not appended.
    if (!AllFinite(arrays[0].get(), arrays[1].get(), arrays[2].get(), n)) return true;
    // Own hands each array to the FigureList, which keeps it for the appended entry.
    const double* anchors = figureList.Own(std::move(arrays[0]));
    const double* in = figureList.Own(std::move(arrays[1]));
    const double* out = figureList.Own(std::move(arrays[2]));
    figureList.AppendPathEntry(anchors, in, out, static_cast<int32_t>(n), kRegionStyle,
                               kBelowAllContainer, NoArrowheads, PreviewColorFill, PreviewColorFill,
                               toolScratch.pickedArts[0], 3);
    AddDirtyBox(*this, {p1, p2, f1, f2}, kFigureMargin);
    return true;
}
