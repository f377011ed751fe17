// The previews of the mark tools: a length mark (brace or dimension line) beside a segment,
// equal-length ticks and parallel chevrons on a segment, an angle mark in the corner of two
// crossing segments, and a dot at a snapped point. Each rebuilds its part of the FigureList on
// every draw; the click handler commits the entries of commit kind 1 and advances the step.
//
// Every preview builds nothing on a segment without a direction (coincident ends or picks) and
// then offers nothing to click; a step that relies on entries of an earlier step starts over at
// step 0 when the list no longer holds them (a command between two clicks clears it).

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "annotator/Annotator.h"
#include "annotator/ConstructionConventions.h"
#include "annotator/MarkRows.h"
#include "annotator/MarkShapes.h"
#include "geometry/SegmentGeometry.h"
#include "geometry/Tolerance.h"
#include "hostaccess/HostSuites.h"

namespace {

constexpr StyleWord kCommitKindMask = 0xfu << 20;
constexpr StyleWord kToolCommitKind = 1u << 20;
// Guide entries: the line slot of the thinnest master style, no colour or fill slot, kind 0.
constexpr StyleWord kGuideFields = 0x3ffc0;
// The dot tool's guide lines to the axes: no colour or fill slot, commit kind 1.
constexpr StyleWord kDotGuideFields = 0x13ffc0;
// The dot: layer 1, commit kind 1, closed, no stroke-colour slot; fill and line slot added.
constexpr StyleWord kDotFields = 0x10140fc0;
constexpr int32_t kBlackDotFill = 10;
constexpr int32_t kWhiteDotFill = 11;
constexpr int32_t kAngleFillSlot = 13;

constexpr double kSegmentRectMargin = 5.0;
constexpr double kAngleRectMargin = 10.0;
constexpr double kMarkRectMargin = 5.0;
constexpr double kMarkRectMinSize = 20.0;
constexpr double kLengthRectArrowPixels = 30.0;
constexpr double kExtensionLength = 25.0;
constexpr double kAngleGuideFactor = 1.5;
// The position windows of the equal-length and parallel marks along their segment.
constexpr double kEndWindow = 0.025;
constexpr double kMiddleLow = 0.475;
constexpr double kMiddleHigh = 0.525;

constexpr const char* kLengthPickHint = "길이를 표시할 선분의 양 끝점을 선택하십시오.";
constexpr const char* kLengthClickHint = "클릭하면 길이 표시 곡선이 그려집니다.";
constexpr const char* kLengthSeekHint = "길이를 표시하고 싶은 선분 근처에 커서를 갖다 대십시오.";
constexpr const char* kEqualClickHint = "클릭하면 길이 같음 표시를 그립니다.";
constexpr const char* kEqualSeekHint =
    "길이가 같음을 표시하고 싶은 선분 근처에 커서를 갖다 대십시오.";
constexpr const char* kParallelClickHint = "클릭하면 평행 표시를 추가합니다.";
constexpr const char* kParallelSeekHint =
    "평행 표시를 추가하고 싶은 선분 근처에 커서를 갖다 대십시오.";
constexpr const char* kAngleNoSegmentHint =
    "두 개 이상의 선분이 커서 근처에 있어야 합니다. (현재 0개)";
constexpr const char* kAngleOneSegmentHint =
    "두 개 이상의 선분이 커서 근처에 있어야 합니다. (현재 1개)";
constexpr const char* kAngleClickHint = "클릭하면 두 선분이 이루는 각을 그립니다.";
constexpr const char* kDotHint =
    "점을 찍고 싶은 위치에 커서를 갖다 대십시오. 교점이나 고정점, 도형의 중심이 커서 근처에 "
    "있을 경우 해당 점에 달라붙습니다.";
constexpr const char* kMidpointLabel = "중점";

struct Vec {
    double x = 0.0;
    double y = 0.0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double k, Vec v) { return {k * v.x, k * v.y}; }
double Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double Length(Vec v) { return std::hypot(v.x, v.y); }
Vec Rotated(Vec v, double c, double s) { return {v.x * c - v.y * s, v.x * s + v.y * c}; }
Vec ToVec(const ArtworkPoint& p) { return {p.x, p.y}; }
void Put(double* array, int32_t k, Vec p)
{
    array[2 * k] = p.x;
    array[2 * k + 1] = p.y;
}

double SettingOr(const double* setting) { return setting != nullptr ? *setting : 0.0; }

// The guide style word: the line slot at position thinnestLineIndex of the master row (the
// solid guide without a row) with no colour, no fill and commit kind 0.
StyleWord GuideStyle(const Annotator& a)
{
    const int32_t k = a.thinnestLineIndex;
    const StyleWord slot = a.currentMasterRow != nullptr && k >= 0 && k < kStyleRowSlots
                               ? a.currentMasterRow[k] & 63u
                               : static_cast<StyleWord>(kLineSlotSolidGuide);
    return slot | kGuideFields;
}

// The line slot at a position of the master row; 0 without a row.
StyleWord MasterLineSlot(const Annotator& a, int32_t position)
{
    return a.currentMasterRow != nullptr ? a.currentMasterRow[position] & 63u : 0u;
}

// The working style at a position of the tool's row with commit kind 1.
StyleWord MarkStyle(const Annotator& a, int32_t position)
{
    const StyleWord working =
        a.currentWorkingRow != nullptr ? a.currentWorkingRow[position] : kWorkingStyleNoSlots;
    return (working & ~kCommitKindMask) | kToolCommitKind;
}

void AddGuide(Annotator& a, Vec p, Vec q)
{
    a.figureList.AddSegment(p.x, p.y, q.x, q.y, GuideStyle(a), 0, BlackColor, NoArrowheads);
}

// Snaps the cursor for a pick (marker of 4 pixels, every weight 0) and reads the snapped point
// back from the marker.
Vec SnapCursor(Annotator& a)
{
    StandardSnap(a);
    ArtworkPoint p = a.cursor;
    a.ReadPick(a.figureList.PathCount() - 1, &p);
    return ToVec(p);
}

bool ToViewPoint(Vec p, ViewPoint* v)
{
    const ArtworkPoint at{p.x, p.y};
    return sDocumentView != nullptr && sDocumentView->ArtworkPointToViewPoint != nullptr &&
           sDocumentView->ArtworkPointToViewPoint(nullptr, &at, v) == kNoErr;
}

// The view rectangle from (minX - grow, minY - grow) to (maxX + grow, maxY + grow), each
// coordinate truncated to an int without overflow (NaN gives 0).
ViewRect GrownViewRect(double minX, double minY, double maxX, double maxY, double grow)
{
    return ViewRect{TruncateToInt(minX - grow), TruncateToInt(minY - grow),
                    TruncateToInt(maxX + grow), TruncateToInt(maxY + grow)};
}

// Stores the rectangle as the snap-marker rectangle and appends it to the dirty rectangles.
void QueueMarkerRect(Annotator& a, const ViewRect& rect)
{
    a.snapMarkerRect = rect;
    a.figureList.dirtyRects.push_back(rect);
}

void QueueArtworkRect(Annotator& a, const ArtworkRect& rect)
{
    ViewRect view;
    if (a.ArtworkRectToViewRect(rect, &view) == kNoErr) a.figureList.dirtyRects.push_back(view);
}

bool Markable(Vec p, Vec q) { return IsMarkableSegment(p.x, p.y, q.x, q.y); }

void StorePicks(Annotator& a, int32_t first, Vec p)
{
    a.picks[first] = p.x;
    a.picks[first + 1] = p.y;
}
Vec PickAt(const Annotator& a, int32_t first) { return {a.picks[first], a.picks[first + 1]}; }

// ---- The length mark

enum class LengthAction { None, TakeSegment, PickPoints, MouseDistance };

struct LengthMode {
    LengthAction action = LengthAction::None;
    bool final = false;
    int32_t keep = 0;  // FigureList entries of the earlier steps that the step relies on
};

// What the length tool does at a step for DrawMethod dm and UseParameter up.
LengthMode LengthModeFor(int32_t dm, int32_t up, int32_t step)
{
    const bool valueMode = up == 1 || up == 2;
    if (dm == 0 && valueMode && step == 0) return {LengthAction::TakeSegment, true, 0};
    if (dm == 0 && up == 0 && step == 0) return {LengthAction::TakeSegment, false, 0};
    if (dm == 0 && up == 0 && step == 1) return {LengthAction::MouseDistance, true, 1};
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
    struct Run {
        int32_t first;
        int32_t points;
        int32_t position;
        ContainerWord container;
    };
    std::vector<Run> runs;
    if (shape == 0 && !gap) {
        runs.push_back({left ? 0 : 3, 3, 0, 0});
    } else if (shape == 0) {
        const int32_t base = left ? 0 : 4;
        runs.push_back({base, 2, 0, GroupContainer(2)});
        runs.push_back({base + 2, 2, 0, 0});
    } else {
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
        const int32_t at = 2 * run.first;
        list.AppendPathEntry(an + at, in + at, out + at, run.points, MarkStyle(a, run.position),
                             run.container, NoArrowheads, PreviewColorCommit, PreviewColorCommit,
                             nullptr, r == 0 ? 3 : 0);
    }
}

// ---- The equal-length and parallel marks

// The segment of the equal-length and parallel tools into *p0, *p1: with selectType 1 two
// snapped points over two steps (the first step sets both flags and builds no mark), else the
// first segment hit. Returns whether a mark is to be built on it.
bool ChooseMarkedSegment(Annotator& a, Vec* p0, Vec* p1)
{
    FigureList& list = a.figureList;
    if (a.toolParams.option[0] != 1) {
        list.Clear();
        if (a.segmentHits.empty()) return false;
        const SegmentCandidate& hit = a.segmentHits.front();
        *p0 = {hit.x0, hit.y0};
        *p1 = {hit.x1, hit.y1};
        return true;
    }
    if (a.step != 0 && list.PathCount() < 1) a.step = 0;
    if (a.step == 0) {
        list.Clear();
        StorePicks(a, 0, SnapCursor(a));
        a.previewFlags.stepPreview = 1;
        a.previewFlags.resultReady = 1;
        return false;
    }
    list.Truncate(1);
    *p0 = PickAt(a, 0);
    *p1 = SnapCursor(a);
    StorePicks(a, 2, *p1);
    list.AddSegment(p0->x, p0->y, p1->x, p1->y, kThinGuideStyle, 0, PreviewColorGuide,
                    NoArrowheads);
    a.previewFlags.stepPreview = 1;
    return true;
}

// Where along the segment the mark sits (0 at p0, 1 at p1): the cursor projected, drawn to
// the ends and to the middle within their windows.
double MarkPosition(Vec cursor, Vec p0, Vec p1)
{
    const Vec d = p1 - p0;
    const double e = ((cursor.x - p0.x) * d.x + (cursor.y - p0.y) * d.y) / (d.x * d.x + d.y * d.y);
    if (e < kEndWindow) return 0.0;
    if (e > kMiddleLow && e < kMiddleHigh) return 0.5;
    if (e > 1.0 - kEndWindow) return 1.0;
    return e;
}

// The row of an equal-length or parallel mark: its segment, the mark count and the row centred
// at the mark's place e along the segment.
struct RowMark {
    Vec p0;
    Vec p1;
    double e = 0.0;
    int32_t n = 0;
    MarkRow row;
};

// Chooses the segment and lays the row on it (Number, Distance and Size are the tool's first
// three fields); false when no mark is to be built: no segment, the first of two points, a
// segment without a direction or a count beyond the limit.
bool PrepareRowMark(Annotator& a, RowMark* mark)
{
    const double* numeric = a.toolParams.numeric;
    if (!ChooseMarkedSegment(a, &mark->p0, &mark->p1) || !MarkCountOf(numeric[0], true, &mark->n) ||
        !MarkRowOnSegment(mark->p0.x, mark->p0.y, mark->p1.x, mark->p1.y, {}, numeric[1],
                          numeric[2], &mark->row)) {
        return false;
    }
    mark->e = MarkPosition(ToVec(a.cursor), mark->p0, mark->p1);
    const Vec q = mark->p0 + mark->e * (mark->p1 - mark->p0);
    mark->row.centre = {q.x, q.y};
    return true;
}

// The invalidation about the cursor and the midpoint label, after a mark of this size.
void FinishRowMark(Annotator& a, double size, const RowMark& mark)
{
    ViewPoint v;
    if (ToViewPoint(ToVec(a.cursor), &v)) {
        const double w = std::max(size, kMarkRectMinSize) * a.zoom * 2;
        QueueMarkerRect(a, GrownViewRect(v.x, v.y, v.x, v.y, w + kMarkRectMargin));
    }
    if (mark.e == 0.5) {
        a.figureList.AddLabel(kMidpointLabel, (mark.p0.x + mark.p1.x) / 2,
                              (mark.p0.y + mark.p1.y) / 2, 0.0, 0, 0, nullptr, nullptr,
                              std::string());
    }
}

// A built row mark is ready to commit; the second of two points without a mark offers nothing
// to click.
void SetRowMarkFlags(Annotator& a, bool built)
{
    if (built) a.previewFlags.resultReady = 1;
    if (a.toolParams.option[0] == 1 && a.step != 0 && !built) a.previewFlags.stepPreview = 0;
}

// ---- The angle mark

// The first pair of hits (j < i, i = 1, 2, ...) whose segments cross, as segment A = hit j and
// B = hit i with the crossing O and its parameters; false when none do.
bool FindCrossingPair(const std::vector<SegmentCandidate>& hits, double picks[12])
{
    for (std::size_t i = 1; i < hits.size(); ++i) {
        const SegmentCandidate& b = hits[i];
        if (!IsMarkableSegment(b.x0, b.y0, b.x1, b.y1)) continue;
        for (std::size_t j = 0; j < i; ++j) {
            const SegmentCandidate& s = hits[j];
            if (!IsMarkableSegment(s.x0, s.y0, s.x1, s.y1)) continue;
            double tA = 0.0;
            double tB = 0.0;
            double x = 0.0;
            double y = 0.0;
            if (!IntersectSegments(s.x0, s.y0, s.x1, s.y1, b.x0, b.y0, b.x1, b.y1, tA, tB, x, y))
                continue;
            const double found[12] = {s.x0, s.y0, s.x1, s.y1, b.x0, b.y0, b.x1, b.y1, x, y, tA, tB};
            std::copy(found, found + 12, picks);
            return true;
        }
    }
    return false;
}

// The angle mark from arm point KA to arm point KB about O, radius r: P1, the arc's middle or
// the square's corner, P2 and O, into the three arrays (4 points each).
void BuildAngleMarkPoints(Vec o, Vec kA, Vec kB, double r, bool rightAngle, double* anchors,
                          double* inHandles, double* outHandles)
{
    const double f = Length(kA - o);
    const double g = Length(kB - o);
    const double cosTheta = (f * f + g * g - std::pow(Length(kB - kA), 2)) / (2 * f * g);
    const double sinTheta = Cross(kA - o, kB - o) / (f * g);
    const Vec p1 = o + (r / f) * (kA - o);
    const Vec p2 = o + (r / g) * (kB - o);
    if (rightAngle) {
        const Vec points[4] = {p1, p1 + (p2 - o), p2, o};
        for (int32_t k = 0; k < 4; ++k) {
            Put(anchors, k, points[k]);
            Put(inHandles, k, points[k]);
            Put(outHandles, k, points[k]);
        }
        return;
    }
    // cos and sin of theta / 2, theta / 4 and theta / 8, signed as theta (rounding may take
    // the cosine of a straight angle just below -1).
    double c[3];
    double s[3];
    double previous = cosTheta;
    for (int32_t k = 0; k < 3; ++k) {
        c[k] = std::sqrt(std::max(0.0, (1 + previous) / 2));
        s[k] = std::sqrt(std::max(0.0, 1 - c[k] * c[k]));
        if (sinTheta < 0) s[k] = -s[k];
        previous = c[k];
    }
    const Vec mid = o + (r / f) * Rotated(kA - o, c[0], s[0]);
    // Each piece spans theta / 2; its end tangents meet at T, and its handles lie the fraction
    // (4/3 tan(theta / 8)) / tan(theta / 4) of the way from the anchors to T.
    const double fraction = (4.0 / 3.0 * s[2] / c[2]) / (s[1] / c[1]);
    const auto tangentsMeet = [&](Vec z1, Vec z2) {
        return o + (1.0 / (c[1] * c[1])) * (0.5 * (z1 + z2) - o);
    };
    const Vec t1 = tangentsMeet(p1, mid);
    const Vec t2 = tangentsMeet(mid, p2);
    const Vec an[4] = {p1, mid, p2, o};
    const Vec in[4] = {p1, mid + fraction * (t1 - mid), p2 + fraction * (t2 - p2), o};
    const Vec out[4] = {p1 + fraction * (t1 - p1), mid + fraction * (t2 - mid), p2, o};
    for (int32_t k = 0; k < 4; ++k) {
        Put(anchors, k, an[k]);
        Put(inHandles, k, in[k]);
        Put(outHandles, k, out[k]);
    }
}

}  // namespace

bool Annotator::PreviewLengthMark(AnnotatorMessage*)
{
    const int32_t shape = toolParams.option[0];
    const int32_t up = toolParams.option[1];
    const int32_t dm = toolParams.option[2];
    LengthMode mode = LengthModeFor(dm, up, step);
    if (step != 0 && figureList.PathCount() < mode.keep) {
        step = 0;
        mode = LengthModeFor(dm, up, step);
    }
    const double dotSize = SettingOr(dotSizeRef);
    const double arrowRatio = SettingOr(arrowRatioRef);
    bool drawn = false;
    Vec p0 = PickAt(*this, 0);
    Vec p1 = PickAt(*this, 2);
    double d = toolParams.numeric[0];
    double g = toolParams.numeric[1];

    switch (mode.action) {
        case LengthAction::TakeSegment:
            figureList.Clear();
            if (!segmentHits.empty()) {
                const SegmentCandidate& hit = segmentHits.front();
                p0 = {hit.x0, hit.y0};
                p1 = {hit.x1, hit.y1};
                StorePicks(*this, 0, p0);
                StorePicks(*this, 2, p1);
                drawn = Markable(p0, p1);
            }
            if (drawn) {
                AddGuide(*this, p0, p1);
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
            figureList.Truncate(1);
            {
                ArtworkPoint first{p0.x, p0.y};
                ReadPick(0, &first);
                p0 = ToVec(first);
            }
            p1 = SnapCursor(*this);
            StorePicks(*this, 0, p0);
            StorePicks(*this, 2, p1);
            drawn = Markable(p0, p1);
            if (drawn) {
                ViewPoint v0;
                ViewPoint v1;
                if (ToViewPoint(p0, &v0) && ToViewPoint(p1, &v1)) {
                    QueueMarkerRect(*this, GrownViewRect(std::min(v0.x, v1.x), std::min(v0.y, v1.y),
                                                         std::max(v0.x, v1.x), std::max(v0.y, v1.y),
                                                         kSegmentRectMargin));
                }
                AddGuide(*this, p0, p1);
            }
            break;
        case LengthAction::MouseDistance: {
            figureList.Truncate(mode.keep);
            drawn = Markable(p0, p1);
            if (!drawn) break;
            const Vec v = SnapCursor(*this);
            Vec foot;
            FootOfPerpendicular(p0.x, p0.y, p1.x, p1.y, v.x, v.y, foot.x, foot.y);
            const Vec middle = 0.5 * (p0 + p1);
            d = Length(v - foot);
            g = 2 * Length(middle - foot);
            if (dotSize > g) g = 0;
            if (IsClearlyGreater(d, 0) && IsClearlyGreater(g, 0)) {
                const Vec m = (1.0 / d) * (v - foot);
                const double reach = d + kExtensionLength * arrowRatio;
                const Vec other = 2.0 * middle - foot;
                AddGuide(*this, foot, foot + reach * m);
                AddGuide(*this, other, other + reach * m);
            }
            break;
        }
        case LengthAction::None:
            break;
    }

    bool built = false;
    if (drawn && mode.final) {
        // One gap test decides both the layout and the builder's input.
        if (IsApproxEqual(g, 0)) g = 0.0;
        PointArray anchors = FigureList::NewPointArray(kDimensionLinePoints);
        PointArray inHandles = FigureList::NewPointArray(kDimensionLinePoints);
        PointArray outHandles = FigureList::NewPointArray(kDimensionLinePoints);
        built = shape == 0
                    ? BuildLengthBrace(p0.x, p0.y, p1.x, p1.y, anchors.get(), inHandles.get(),
                                       outHandles.get(), d, g)
                    : BuildDimensionLine(p0.x, p0.y, p1.x, p1.y, anchors.get(), inHandles.get(),
                                         outHandles.get(), d, g, arrowRatio);
        if (built) {
            const bool left = (dm == 1 && (up == 1 || up == 2)) ||
                              IsLeftOfLine(p0.x, p0.y, p1.x, p1.y, cursor.x, cursor.y);
            ViewPoint v0;
            ViewPoint v1;
            if (ToViewPoint(p0, &v0) && ToViewPoint(p1, &v1)) {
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
    previewFlags.stepPreview = offered ? 1 : 0;
    previewFlags.resultReady = built ? 1 : 0;
    if (!offered) {
        SetHint(*this, kLengthSeekHint);
    } else if (mode.action == LengthAction::PickPoints && !mode.final) {
        SetHint(*this, kLengthPickHint);
    } else {
        SetHint(*this, kLengthClickHint);
    }
    return true;
}

bool Annotator::PreviewEqualLengthMark(AnnotatorMessage*)
{
    RowMark mark;
    bool built = false;
    std::vector<double> ticks;
    const double size = toolParams.numeric[2];
    const double angle = toolParams.numeric[3] * std::numbers::pi / 180;
    if (PrepareRowMark(*this, &mark) &&
        EqualLengthTicks(mark.row, mark.n, std::cos(angle), std::sin(angle), &ticks) &&
        (mark.n != 0 || !IsNanOrInfinite(size))) {
        const StyleWord style = MarkStyle(*this, 0);
        for (int32_t i = 0; i < mark.n; ++i) {
            const double* t = ticks.data() + 4 * i;
            figureList.AddSegment(t[0], t[1], t[2], t[3], style,
                                  i == 0 ? GroupContainer(mark.n) : 0, PreviewColorCommit,
                                  NoArrowheads);
        }
        if (mark.n == 0) {
            figureList.AddCircle(mark.row.centre, size / 2, style | kStyleClosedBit, 0,
                                 PreviewColorCommit, PreviewColorCommit);
        }
        FinishRowMark(*this, size, mark);
        built = true;
    }
    SetRowMarkFlags(*this, built);
    SetHint(*this, built && mark.n >= 0 ? kEqualClickHint : kEqualSeekHint);
    return true;
}

bool Annotator::PreviewParallelMark(AnnotatorMessage*)
{
    RowMark mark;
    bool built = false;
    std::vector<double> chevrons;
    const double t = (90 - toolParams.numeric[3]) * std::numbers::pi / 180;
    if (PrepareRowMark(*this, &mark) &&
        ParallelChevrons(mark.row, mark.n, std::cos(t), std::sin(t), &chevrons)) {
        const StyleWord style = MarkStyle(*this, 0);
        for (int32_t i = 0; i < mark.n; ++i) {
            PointArray points = FigureList::NewPointArray(3);
            std::copy(chevrons.begin() + 6 * i, chevrons.begin() + 6 * (i + 1), points.get());
            figureList.AddOwnedPath(std::move(points), nullptr, nullptr, 3, style,
                                    i == 0 ? GroupContainer(mark.n) : 0, &PreviewColorCommit,
                                    &PreviewColorCommit);
        }
        FinishRowMark(*this, toolParams.numeric[2], mark);
        built = true;
    }
    SetRowMarkFlags(*this, built);
    SetHint(*this, built && mark.n > 0 ? kParallelClickHint : kParallelSeekHint);
    return true;
}

bool Annotator::PreviewAngleMark(AnnotatorMessage*)
{
    const bool valueMode = toolParams.option[0] == 1;
    const int32_t drawingType = toolParams.option[1];
    if (step != 0 && figureList.PathCount() < 2) step = 0;
    double r = toolParams.numeric[0];
    const auto giveUp = [this] {
        previewFlags.stepPreview = 0;
        previewFlags.resultReady = 0;
        return false;
    };

    if (step == 0) {
        figureList.Clear();
        if (segmentHits.size() < 2) {
            SetHint(*this, segmentHits.empty() ? kAngleNoSegmentHint : kAngleOneSegmentHint);
            return false;
        }
        SetHint(*this, kAngleClickHint);
        if (!FindCrossingPair(segmentHits, picks)) return false;
        previewFlags.stepPreview = 1;
    } else {
        figureList.Truncate(2);
        r = Length(ToVec(cursor) - PickAt(*this, 8));
        previewFlags.stepPreview = 1;
    }

    const Vec a0 = PickAt(*this, 0);
    const Vec b0 = PickAt(*this, 4);
    const Vec o = PickAt(*this, 8);
    const Vec dA = PickAt(*this, 2) - a0;
    const Vec dB = PickAt(*this, 6) - b0;
    double fA = r / Length(dA);
    double fB = r / Length(dB);
    const Vec c = ToVec(cursor);
    const double alpha = Cross(c - a0, dB) / Cross(dA, dB);
    const double beta = Cross(c - b0, dA) / Cross(dB, dA);
    const double dotSize = SettingOr(dotSizeRef);
    if (dotSize > r) r = dotSize;
    if (step == 0) {
        if (picks[10] > alpha) fA = -fA;
        if (picks[11] > beta) fB = -fB;
        picks[12] = fA;
        picks[13] = fB;
    } else {
        fA = picks[12];
        fB = picks[13];
    }
    if (valueMode) {
        const double kA = fA / r;
        const double kB = fB / r;
        if (IsClearlyLess(alpha, kA) || IsClearlyGreater(alpha, 1 - kA) ||
            IsClearlyLess(beta, kB) || IsClearlyGreater(beta, 1 - kB)) {
            return giveUp();
        }
    }
    const Vec kA = o + (kAngleGuideFactor * fA) * dA;
    const Vec kB = o + (kAngleGuideFactor * fB) * dB;
    if (step == 0) {
        AddGuide(*this, o, kA);
        AddGuide(*this, o, kB);
        if (!valueMode) return true;
    }

    PointArray anchors = FigureList::NewPointArray(4);
    PointArray inHandles = FigureList::NewPointArray(4);
    PointArray outHandles = FigureList::NewPointArray(4);
    const bool rightAngle = toolParams.check[0] == 1;
    BuildAngleMarkPoints(o, kA, kB, r, rightAngle, anchors.get(), inHandles.get(),
                         outHandles.get());
    if (!AllFinite(anchors.get(), 8) || !AllFinite(inHandles.get(), 8) ||
        !AllFinite(outHandles.get(), 8)) {
        return giveUp();
    }
    const double* an = anchors.get();
    const Vec p1{an[0], an[1]};
    const Vec p2{an[4], an[5]};
    const StyleWord style =
        MasterLineSlot(*this, 0) | (static_cast<StyleWord>(kNoSlot) << 6) |
        (static_cast<StyleWord>(drawingType == 2 ? kAngleFillSlot : kNoSlot) << 12) |
        (drawingType == 1 || drawingType == 2 ? kStyleClosedBit : 0u) | kToolCommitKind;
    const int32_t points = drawingType == 0 ? 3 : 4;
    if (rightAngle) {
        figureList.AddOwnedPath(std::move(anchors), nullptr, nullptr, points, style, 0,
                                &PreviewColorCommit, &PreviewColorFill);
    } else {
        figureList.AddOwnedPath(std::move(anchors), std::move(inHandles), std::move(outHandles),
                                points, style, 0, &PreviewColorCommit, &PreviewColorFill);
    }
    QueueArtworkRect(*this, ArtworkRect{std::min({p1.x, p2.x, o.x - r}) - kAngleRectMargin,
                                        std::max({p1.y, p2.y, o.y + r}) + kAngleRectMargin,
                                        std::max({p1.x, p2.x, o.x + r}) + kAngleRectMargin,
                                        std::min({p1.y, p2.y, o.y - r}) - kAngleRectMargin});
    previewFlags.resultReady = 1;
    return true;
}

bool Annotator::PreviewDrawDot(AnnotatorMessage*)
{
    SetHint(*this, kDotHint);
    figureList.Clear();
    const bool white = toolParams.option[0] == 1;
    const StyleWord line =
        white && dotBorderRef != nullptr ? static_cast<StyleWord>(*dotBorderRef) & 63u : 63u;
    const StyleWord fill = white ? kWhiteDotFill : kBlackDotFill;
    ChooseSnapPoint(cursor, toolParams.numeric[0], kDotFields | (fill << 12) | line, 1, 1, 1, 1, 0,
                    0);
    const int32_t dot = figureList.PathCount() - 1;
    if (toolParams.check[0] != 0) {
        ArtworkPoint z = cursor;
        ReadPick(dot, &z);
        const StyleWord guide = MasterLineSlot(*this, 0) | kDotGuideFields;
        const double axisX = SettingOr(lastAxisOriginXRef);
        const double axisY = SettingOr(lastAxisOriginYRef);
        figureList.AddSegment(z.x, axisY, z.x, z.y, guide, 0, PreviewColorCommit, NoArrowheads);
        figureList.AddSegment(axisX, z.y, z.x, z.y, guide, 0, PreviewColorCommit, NoArrowheads);
    }
    if (white && dot >= 0) figureList.fillColors[static_cast<std::size_t>(dot)] = PreviewColorFill;
    previewFlags.resultReady = 1;
    return true;
}
