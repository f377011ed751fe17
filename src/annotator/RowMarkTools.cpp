// The previews of the equal-length and parallel mark tools: a row of ticks or chevrons on a
// hit segment or on two picked points, drawn to the ends and the middle of the segment.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "annotator/ConstructionConventions.h"
#include "annotator/MarkRows.h"
#include "annotator/MarkToolSupport.h"
#include "annotator/ToolFieldRanges.h"
#include "geometry/Tolerance.h"

namespace {

constexpr double kMarkRectMargin = 5.0;
constexpr double kMarkRectMinSize = 20.0;
// The position windows of the equal-length and parallel marks along their segment.
constexpr double kEndWindow = 0.025;
constexpr double kMiddleLow = 0.475;
constexpr double kMiddleHigh = 0.525;

constexpr const char* kEqualClickHint = "클릭하면 길이 같음 표시를 그립니다.";
constexpr const char* kEqualSeekHint =
    "길이가 같음을 표시하고 싶은 선분 근처에 커서를 갖다 대십시오.";
constexpr const char* kParallelClickHint = "클릭하면 평행 표시를 추가합니다.";
constexpr const char* kParallelSeekHint =
    "평행 표시를 추가하고 싶은 선분 근처에 커서를 갖다 대십시오.";
constexpr const char* kMidpointLabel = "중점";
constexpr const char* kEqualCountHint =
    "같음 표시의 개수가 0 이상 1000 이하여야 길이 같음 표시를 그립니다.";
constexpr const char* kParallelCountHint =
    "평행 표시의 개수가 1 이상 1000 이하여야 평행 표시를 그립니다.";
constexpr const char* kEqualCountWholeHint =
    "같음 표시의 개수가 정수여야 길이 같음 표시를 그립니다.";
constexpr const char* kParallelCountWholeHint = "평행 표시의 개수가 정수여야 평행 표시를 그립니다.";
constexpr const char* kEqualDistanceHint =
    "같음 표시의 간격이 0보다 커야 길이 같음 표시를 그립니다.";
constexpr const char* kEqualSizeHint = "같음 표시의 크기가 0보다 커야 길이 같음 표시를 그립니다.";
constexpr const char* kEqualAngleHint =
    "같음 표시의 회전각이 유한한 수여야 길이 같음 표시를 그립니다.";
constexpr const char* kParallelDistanceHint = "평행 표시의 간격이 0보다 커야 평행 표시를 그립니다.";
constexpr const char* kParallelSizeHint = "평행 표시의 크기가 0보다 커야 평행 표시를 그립니다.";
constexpr const char* kParallelAngleHint =
    "평행 표시의 사잇각이 유한한 수여야 평행 표시를 그립니다.";
constexpr const char* kEqualDistanceTooLargeHint =
    "같음 표시의 간격이 너무 커서 길이 같음 표시를 그릴 수 없습니다.";
constexpr const char* kEqualSizeTooLargeHint =
    "같음 표시의 크기가 너무 커서 길이 같음 표시를 그릴 수 없습니다.";
constexpr const char* kParallelDistanceTooLargeHint =
    "평행 표시의 간격이 너무 커서 평행 표시를 그릴 수 없습니다.";
constexpr const char* kParallelSizeTooLargeHint =
    "평행 표시의 크기가 너무 커서 평행 표시를 그릴 수 없습니다.";
// The counts the two marks draw: no tick stands for a circle on the equal-length mark, while a
// parallel mark needs a chevron.
constexpr ToolFieldRange kEqualMarkCount = CountField(0, kMaxMarksPerSegment);
constexpr ToolFieldRange kParallelMarkCount = CountField(1, kMaxMarksPerSegment);
static_assert(kMaxMarksPerSegment == 1000, "the count hints name the largest count");

// The segment of the equal-length and parallel tools into *p0, *p1: with selectType 1 two
// snapped points over two steps (the first step sets both flags and builds no mark), else the
// first segment hit. Returns whether a mark is to be built on it.
bool ChooseMarkedSegment(Annotator& a, PlaneVector* p0, PlaneVector* p1)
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
double MarkPosition(PlaneVector cursor, PlaneVector p0, PlaneVector p1)
{
    const PlaneVector d = p1 - p0;
    const double e = ((cursor.x - p0.x) * d.x + (cursor.y - p0.y) * d.y) / (d.x * d.x + d.y * d.y);
    if (e < kEndWindow) return 0.0;
    if (e > kMiddleLow && e < kMiddleHigh) return 0.5;
    if (e > 1.0 - kEndWindow) return 1.0;
    return e;
}

// The row of an equal-length or parallel mark: its segment, the mark count and the row centred
// at the mark's place e along the segment.
struct RowMark {
    PlaneVector p0;
    PlaneVector p1;
    double e = 0.0;
    int32_t n = 0;
    MarkRow row;
};

// The fields of a row mark's tool: Number, Distance, Size and the angle (ToolParams numeric 0-3).
// Number is a count within `count`, Distance and Size lie above 0 and at most
// kLargestFigureLength, the angle is finite. `hints` holds the four fields' hints in order, then
// the count's hint for a value that is no whole number; `tooLarge` Distance's and Size's hints for
// a value above their upper end.
struct RowMarkFields {
    ToolFieldRange count;
    const char* hints[5];
    const char* tooLarge[2];
};

// Names the first field the mark cannot be drawn with: the click is refused when it would draw
// the mark, while the first of two points is still picked. Returns whether a field is refused.
bool RefuseRowMarkField(Annotator& a, const RowMarkFields& fields)
{
    const double* numeric = a.toolParams.numeric;
    const ToolFieldRange ranges[4] = {fields.count, kMarkLengthField, kMarkLengthField,
                                      kFiniteField};
    int32_t field = -1;
    const char* hint =
        CountFieldRefusal(numeric[0], fields.count, fields.hints[4], fields.hints[0]);
    if (hint != nullptr) {
        field = 0;
    } else {
        for (int32_t k = 1; k < 4 && field < 0; ++k) {
            if (!IsInToolFieldRange(numeric[k], ranges[k])) field = k;
        }
        if (field < 0) return false;
        const bool tooLarge = field != 3 && IsAboveFieldRange(numeric[field], ranges[field]);
        hint = tooLarge ? fields.tooLarge[field - 1] : fields.hints[field];
    }
    RefuseToolField(a, field, ranges[field], hint, a.toolParams.option[0] != 1 || a.step != 0);
    return true;
}

// Chooses the segment and lays the row on it (Number, Distance and Size are the tool's first
// three fields); false when no mark is to be built: no segment, the first of two points, a
// segment without a direction or a count beyond the limit.
bool PrepareRowMark(Annotator& a, RowMark* mark)
{
    const double* numeric = a.toolParams.numeric;
    if (!ChooseMarkedSegment(a, &mark->p0, &mark->p1) || !MarkCountOf(numeric[0], &mark->n) ||
        !MarkRowOnSegment(mark->p0.x, mark->p0.y, mark->p1.x, mark->p1.y, {}, numeric[1],
                          numeric[2], &mark->row)) {
        return false;
    }
    mark->e = MarkPosition(PlaneVectorOf(a.cursor), mark->p0, mark->p1);
    const PlaneVector q = mark->p0 + mark->e * (mark->p1 - mark->p0);
    mark->row.centre = {q.x, q.y};
    return true;
}

// The invalidation about the cursor and the midpoint label, after a mark of this size.
void FinishRowMark(Annotator& a, double size, const RowMark& mark)
{
    ViewPoint v;
    if (ToViewPoint(PlaneVectorOf(a.cursor), &v)) {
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

}  // namespace

bool Annotator::PreviewEqualLengthMark(AnnotatorMessage*)
{
    RowMark mark;
    bool built = false;
    std::vector<double> ticks;
    const double size = toolParams.numeric[2];
    // The angle is read modulo 360 degrees (exactly, and below 360 as it is), so that a large one
    // turns the ticks rather than overflowing to no angle.
    const double angle = std::fmod(toolParams.numeric[3], 360.0) * std::numbers::pi / 180;
    const bool prepared = PrepareRowMark(*this, &mark);
    const bool refused =
        RefuseRowMarkField(*this, {kEqualMarkCount,
                                   {kEqualCountHint, kEqualDistanceHint, kEqualSizeHint,
                                    kEqualAngleHint, kEqualCountWholeHint},
                                   {kEqualDistanceTooLargeHint, kEqualSizeTooLargeHint}});
    if (prepared && !refused &&
        EqualLengthTicks(mark.row, mark.n, std::cos(angle), std::sin(angle), &ticks)) {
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
    SetHint(*this, built ? kEqualClickHint : kEqualSeekHint);
    return true;
}

bool Annotator::PreviewParallelMark(AnnotatorMessage*)
{
    RowMark mark;
    bool built = false;
    std::vector<double> chevrons;
    // The angle modulo 360 degrees, as the equal-length mark reads its own.
    const double t = (90 - std::fmod(toolParams.numeric[3], 360.0)) * std::numbers::pi / 180;
    const bool prepared = PrepareRowMark(*this, &mark);
    const bool refused =
        RefuseRowMarkField(*this, {kParallelMarkCount,
                                   {kParallelCountHint, kParallelDistanceHint, kParallelSizeHint,
                                    kParallelAngleHint, kParallelCountWholeHint},
                                   {kParallelDistanceTooLargeHint, kParallelSizeTooLargeHint}});
    if (prepared && !refused &&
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
    SetHint(*this, built ? kParallelClickHint : kParallelSeekHint);
    return true;
}
