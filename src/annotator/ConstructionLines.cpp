// The perpendicular-foot, parallel-line and two-point-line tools: each draws one straight
// segment from a picked point and a picked segment, or from two picked points.

#include "annotator/ConstructionLines.h"

#include <cmath>

#include "annotator/Annotator.h"
#include "annotator/ToolFieldRanges.h"
#include "annotator/TransformMatrices.h"
#include "geometry/SegmentGeometry.h"
#include "geometry/Tolerance.h"

namespace {

// The dirty margins around the drawn segment, artwork points.
constexpr double kLineMargin = 5.0;
constexpr double kTwoPointLineMargin = 10.0;

constexpr const char* kHintFootPoint = "수선의 발을 떨어뜨리고 싶은 위치를 선택하세요.";
constexpr const char* kHintFootLine = "수선의 발을 떨어뜨리고 싶은 직선을 선택하세요.";
constexpr const char* kHintFootReady = "클릭하면 수선의 발을 그립니다.";
constexpr const char* kHintFootOnLine =
    "선택한 점이 직선 위에 있어 수선의 발을 그릴 수 없습니다. 직선 밖의 점을 선택하십시오.";
constexpr const char* kHintParallelPoint = "평행선이 항상 지나는 위치를 선택하세요.";
constexpr const char* kHintParallelLine = "평행 대상이 되는 직선을 선택하세요.";
constexpr const char* kHintParallelReady = "클릭하면 평행선을 그립니다.";
constexpr const char* kHintParallelNoLength =
    "평행선의 길이가 0이거나 너무 커서 평행선을 그릴 수 없습니다. 선분의 길이를 바꾸십시오.";
constexpr const char* kHintParallelLength = "선분의 길이가 0보다 커야 평행선을 그립니다.";
constexpr const char* kHintParallelSegmentFirst = "선분을 선택하십시오.";
constexpr const char* kHintParallelPointLater = "평행선이 지나는 위치를 선택하십시오.";
constexpr const char* kHintLineStart = "시작점을 선택하십시오.";
constexpr const char* kHintLineEnd = "끝점을 선택하십시오.";
constexpr const char* kHintFirstPointLength = "시작점 돌출 길이가 0 이상이어야 선분을 그립니다.";
constexpr const char* kHintSecondPointLength = "끝점 돌출 길이가 0 이상이어야 선분을 그립니다.";

// DrawOrder 1 of the foot and the parallel: the segment is picked first.
constexpr int32_t kSegmentFirst = 1;

// Stores the segment when both its points are finite.
bool StoreFinite(const StraightSegment& s, StraightSegment* out)
{
    if (!IsFiniteSegment(s)) return false;
    *out = s;
    return true;
}

// The committed segment in the style word with commit kind 1, and its dirty rectangle.
void AddCommittedSegment(Annotator& a, const StraightSegment& s, StyleWord word, double margin)
{
    if (AddStraightEntries(a.figureList, {s}, word | kCommittedBits, PreviewColorCommit) == 0) {
        return;
    }
    QueueDirtyRect(a, GrownBounds({s.from, s.to}, margin));
}

// Segment first, step 0: the segment under the cursor as a guide; stepPreview with one.
void PreviewPickedSegment(Annotator& a)
{
    a.figureList.Clear();
    StraightSegment s;
    if (!FirstSegmentHit(a, &s)) return;
    AddStraightEntries(a.figureList, {s}, MasterGuideWord(a), PreviewColorGuide);
    QueueDirtyRect(a, GrownBounds({s.from, s.to}, kLineMargin));
    a.previewFlags.stepPreview = 1;
}

}  // namespace

bool PerpendicularFootSegment(const StraightSegment& line, const ArtworkPoint& p,
                              StraightSegment* out)
{
    if (out == nullptr || IsDegenerateSegment(line) || !IsFinitePoint(p)) return false;
    double fx = 0.0;
    double fy = 0.0;
    FootOfPerpendicular(line.from.x, line.from.y, line.to.x, line.to.y, p.x, p.y, fx, fy);
    // A point on the line is its own foot: there is no perpendicular to draw.
    if (IsSamePoint(p, {fx, fy})) return false;
    return StoreFinite(StraightSegment{p, {fx, fy}}, out);
}

bool ParallelLineSegment(const StraightSegment& direction, const ArtworkPoint& p, double length,
                         StraightSegment* out)
{
    ArtworkPoint h;
    if (out == nullptr || !DirectionOfLength(direction, length, &h)) return false;
    // A length of 0 gives a point, not a line.
    const StraightSegment built{{p.x + h.x, p.y + h.y}, {p.x - h.x, p.y - h.y}};
    if (IsSamePoint(built.from, built.to)) return false;
    return StoreFinite(built, out);
}

bool TwoPointLineSegment(const ArtworkPoint& a, const ArtworkPoint& b, double firstLength,
                         double secondLength, StraightSegment* out)
{
    ArtworkPoint u;
    if (out == nullptr || !DirectionOfLength(StraightSegment{a, b}, 1.0, &u)) return false;
    return StoreFinite(StraightSegment{{a.x - firstLength * u.x, a.y - firstLength * u.y},
                                       {b.x + secondLength * u.x, b.y + secondLength * u.y}},
                       out);
}

namespace {

// The hints of a tool that draws a segment through a picked point, built on a picked segment.
struct PointOnSegmentHints {
    const char* segmentFirst;  // segment first, step 0
    const char* pointLater;    // segment first, step 1
    const char* pointFirst;    // point first, step 0
    const char* noSegment;     // point first, step 1, no segment to build on
    const char* ready;         // point first, step 1, the segment built
    // Either order, a point and a segment with a direction picked but nothing to build from
    // them (a foot from a point on its line); null: the step's own hint stays.
    const char* unbuildable = nullptr;
};

// The shared steps of the foot and parallel tools: with the segment first, the picked segment,
// then the built segment through the snapped point in the master style; with the point first,
// the snapped point, then the segment built on the segment under the cursor in the working
// style. build makes the segment from a line and the point; false: nothing to draw.
template <typename Build>
bool PreviewSegmentThroughPoint(Annotator& a, const PointOnSegmentHints& hints, Build build)
{
    ArtworkPoint p;
    StraightSegment line;
    StraightSegment built;
    if (a.toolParams.option[0] == kSegmentFirst) {
        if (a.step == 0) {
            SetHint(a, hints.segmentFirst);
            PreviewPickedSegment(a);
            return true;
        }
        SetHint(a, hints.pointLater);
        a.figureList.Truncate(1);
        StandardSnap(a);
        a.previewFlags.stepPreview = 1;
        if (!a.ReadPick(1, &p) || !ReadSegmentEntry(a.figureList, 0, &line)) return true;
        if (build(line, p, &built)) {
            AddCommittedSegment(a, built, MasterStyleWord(a, 0), kLineMargin);
        } else if (hints.unbuildable != nullptr && !IsDegenerateSegment(line)) {
            SetHint(a, hints.unbuildable);
        }
        return true;
    }
    if (a.step == 0) {
        SetHint(a, hints.pointFirst);
        a.figureList.Clear();
        StandardSnap(a);
        a.previewFlags.stepPreview = 1;
        return true;
    }
    a.figureList.Truncate(1);
    a.previewFlags.stepPreview = 1;
    if (!a.ReadPick(0, &p) || !FirstSegmentHit(a, &line)) {
        SetHint(a, hints.noSegment);
        return true;
    }
    if (!build(line, p, &built)) {
        const bool picksGiven = hints.unbuildable != nullptr && !IsDegenerateSegment(line);
        SetHint(a, picksGiven ? hints.unbuildable : hints.noSegment);
        return true;
    }
    SetHint(a, hints.ready);
    AddCommittedSegment(a, built, WorkingStyleWord(a, 0), kLineMargin);
    return true;
}

}  // namespace

bool Annotator::PreviewFootOfPerpendicular(AnnotatorMessage*)
{
    return PreviewSegmentThroughPoint(
        *this,
        {kHintFootLine, kHintFootPoint, kHintFootPoint, kHintFootLine, kHintFootReady,
         kHintFootOnLine},
        [](const StraightSegment& line, const ArtworkPoint& p, StraightSegment* out) {
            return PerpendicularFootSegment(line, p, out);
        });
}

bool Annotator::PreviewParallelLine(AnnotatorMessage*)
{
    // A length that draws no line is named from the first step on; the first pick still goes on
    // and the second click is refused.
    const double length = toolParams.numeric[0];
    const bool usable = IsInToolFieldRange(length, kAboveZeroField);
    if (!usable) RefuseToolField(*this, 0, kAboveZeroField, kHintParallelLength, step != 0);
    return PreviewSegmentThroughPoint(
        *this,
        {kHintParallelSegmentFirst, kHintParallelPointLater, kHintParallelPoint, kHintParallelLine,
         kHintParallelReady, kHintParallelNoLength},
        [length, usable](const StraightSegment& line, const ArtworkPoint& p, StraightSegment* out) {
            return usable && ParallelLineSegment(line, p, length, out);
        });
}

bool Annotator::PreviewTwoPointLine(AnnotatorMessage*)
{
    Annotator& a = *this;
    // A protrusion that draws nothing is named from the first step on; the first pick still goes
    // on and the second click is refused.
    int32_t field = -1;
    const char* refusal = nullptr;
    if (!IsInToolFieldRange(toolParams.numeric[0], kNotBelowZeroField)) {
        field = 0;
        refusal = kHintFirstPointLength;
    } else if (!IsInToolFieldRange(toolParams.numeric[1], kNotBelowZeroField)) {
        field = 1;
        refusal = kHintSecondPointLength;
    }
    RefuseToolField(a, field, kNotBelowZeroField, refusal, step != 0);
    SetHint(a, step == 0 ? kHintLineStart : kHintLineEnd);
    BeginToolStep(a);
    StandardSnap(a);
    previewFlags.stepPreview = 1;
    if (step == 0 || refusal != nullptr) return true;
    ArtworkPoint first;
    ArtworkPoint second;
    StraightSegment line;
    if (!ReadPick(0, &first) || !ReadPick(1, &second) ||
        !TwoPointLineSegment(first, second, toolParams.numeric[0], toolParams.numeric[1], &line)) {
        return true;
    }
    AddCommittedSegment(a, line, MasterStyleWord(a, 0), kTwoPointLineMargin);
    previewFlags.resultReady = 1;
    return true;
}
