/*
 * Finds the first pair of nearby segments that cross and builds two arms of a given length from
 * the crossing, each turned toward the cursor's side, then rays that split the angle between the
 * arms into equal parts. PreviewAngleDivision checks the length and count fields, naming at most
 * one refusal, then calls DivideAngle on segmentHits. It sets the hints and puts the rays in
 * committed style and the arms in guide style into the figure list.
 */
#include "annotator/AngleDivision.h"

#include <cmath>

#include "annotator/Annotator.h"
#include "annotator/ConstructionConventions.h"
#include "annotator/ToolFieldRanges.h"
#include "geometry/SegmentGeometry.h"
#include "geometry/Tolerance.h"

namespace {

constexpr const char* kHintNothingHit = "각을 이루는 두 선분에 커서를 가까이 하십시오.";
constexpr const char* kHintOneSegment = "두 개 이상의 선분이 커서 근처에 있어야 합니다. (현재 1개)";
constexpr const char* kHintReady = "클릭하면 각을 균등하게 분할하는 선분을 그립니다.";
constexpr const char* kHintPartsOutOfRange =
    "등분할 개수가 2 이상 10000 이하여야 각을 분할하는 선분을 그립니다.";
constexpr const char* kHintPartsNotWhole = "등분할 개수가 정수여야 각을 분할하는 선분을 그립니다.";
constexpr const char* kHintLengthUnusable =
    "등분선의 길이가 0이거나 너무 커서 각을 분할하는 선분을 그릴 수 없습니다. 등분선의 길이를 "
    "바꾸십시오.";

// The counts of parts that get rays, and the ray lengths whose angle can still be measured (the
// square of the length stays finite).
constexpr ToolFieldRange kPartsRange = CountField(2, kMaxAngleParts);
constexpr ToolFieldRange kRayLengthRange{0.0, true, kLargestFigureLength};
static_assert(kMaxAngleParts == 10000, "the parts hint names the largest count");

// The dirty square around the crossing: half size 2 * length * zoom plus this many pixels.
constexpr double kSquareMargin = 5.0;

// The z part of the 2D cross product; its sign tells which way b turns from a.
double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

bool HasDirection(const SegmentCandidate& s)
{
    // A segment with no direction would give a zero hypot and divide by zero when scaling its arm.
    return !(IsApproxEqual(s.x0, s.x1) && IsApproxEqual(s.y0, s.y1));
}

}  // namespace

bool DivideAngle(const std::vector<SegmentCandidate>& segments, const ArtworkPoint& cursor,
                 double length, int32_t parts, AngleDivision* out)
{
    if (out == nullptr) return false;
    const SegmentCandidate* A = nullptr;
    const SegmentCandidate* B = nullptr;
    double tA = 0.0;
    double tB = 0.0;
    ArtworkPoint X;
    // Pairs are tried as (0,1), (0,2), (1,2) and so on; the first crossing pair wins, and A is
    // always the earlier segment.
    for (std::size_t i = 1; i < segments.size() && A == nullptr; ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            const SegmentCandidate& a = segments[j];
            const SegmentCandidate& b = segments[i];
            if (!HasDirection(a) || !HasDirection(b)) continue;
            if (IntersectSegments(a.x0, a.y0, a.x1, a.y1, b.x0, b.y0, b.x1, b.y1, tA, tB, X.x,
                                  X.y)) {
                A = &a;
                B = &b;
                break;
            }
        }
    }
    if (A == nullptr) return false;

    // Arms of the given length, each turned toward the side of the crossing where the cursor is.
    const double dAx = A->x1 - A->x0;
    const double dAy = A->y1 - A->y0;
    const double dBx = B->x1 - B->x0;
    const double dBy = B->y1 - B->y0;
    // Scaling the direction by length over its own size makes each arm exactly length long.
    double sA = length / std::hypot(dAx, dAy);
    double sB = length / std::hypot(dBx, dBy);
    // gA is the cursor's position along A, reached by sliding parallel to B, in the same units as
    // tA: for A (0,0)-(10,0), B (5,-5)-(5,5) and cursor (2,3), gA is 20/100 = 0.2, so with the
    // crossing at 0.5 the arm flips toward x < 5.
    const double gA =
        Cross(cursor.x - A->x0, cursor.y - A->y0, dBx, dBy) / Cross(dAx, dAy, dBx, dBy);
    const double gB =
        Cross(cursor.x - B->x0, cursor.y - B->y0, dAx, dAy) / Cross(dBx, dBy, dAx, dAy);
    if (tA > gA) sA = -sA;
    if (tB > gB) sB = -sB;
    const double vAx = sA * dAx;
    const double vAy = sA * dAy;
    const double vBx = sB * dBx;
    const double vBy = sB * dBy;

    AngleDivision figure;
    figure.crossing = X;
    figure.arms = {{X, {X.x + vAx, X.y + vAy}}, {X, {X.x + vBx, X.y + vBy}}};
    // One arm that is not finite fails the whole division.
    for (const StraightSegment& arm : figure.arms) {
        if (!IsFiniteSegment(arm)) return false;
    }
    // A parts count outside this range still returns the arms, just with no rays; the preview
    // passes 0 for a refused count.
    if (parts >= 1 && parts <= kMaxAngleParts) {
        // Both arms are length long, so dividing by L2 turns the cross and dot products into the
        // sine and cosine, and theta is the signed angle from arm A to arm B.
        const double L2 = length * length;
        const double theta =
            std::atan2(Cross(vAx, vAy, vBx, vBy) / L2, (vAx * vBx + vAy * vBy) / L2);
        // This draws parts minus 1 interior rays: parts 3 and theta 90 degrees give rays at 30 and
        // 60 degrees.
        for (int32_t k = 1; k < parts; ++k) {
            const double phi = k * theta / parts;
            const double c = std::cos(phi);
            const double s = std::sin(phi);
            // Arm A's vector turned by phi about the crossing.
            const StraightSegment ray{X, {X.x + vAx * c - vAy * s, X.y + vAx * s + vAy * c}};
            // A ray that is not finite is skipped alone, and the others are kept.
            if (IsFiniteSegment(ray)) figure.rays.push_back(ray);
        }
    }
    *out = std::move(figure);
    return true;
}

bool Annotator::PreviewAngleDivision(AnnotatorMessage*)
{
    // A length or a count the rays cannot be drawn with is named wherever the cursor is, and the
    // click is refused; the count's refusal still shows the arms.
    const double length = toolParams.numeric[1];
    const double count = toolParams.numeric[0];
    const bool lengthUsable = IsInToolFieldRange(length, kRayLengthRange);
    const char* const countRefusal =
        CountFieldRefusal(count, kPartsRange, kHintPartsNotWhole, kHintPartsOutOfRange);
    // A bad length takes precedence over a bad count, so only one hint is shown.
    if (!lengthUsable) {
        RefuseToolField(*this, 1, kRayLengthRange, kHintLengthUnusable);
    } else if (countRefusal != nullptr) {
        RefuseToolField(*this, 0, kPartsRange, countRefusal);
    }
    if (hitFound == 0) {
        SetHint(*this, kHintNothingHit);
        return true;
    }
    figureList.Clear();
    // The list is already cleared here, so fewer than two hits leave no stale preview behind.
    if (segmentHits.size() < 2) {
        SetHint(*this, kHintOneSegment);
        return false;
    }
    if (!lengthUsable) return false;
    const int32_t parts = countRefusal == nullptr ? TruncateToInt(*WholeNumberOf(count)) : 0;
    AngleDivision figure;
    if (!DivideAngle(segmentHits, cursor, length, parts, &figure)) {
        SetHint(*this, kHintSegmentsDoNotMeet);
        return false;
    }
    // Without rays the count is refused, and its hint stays.
    SetHint(*this, kHintReady);
    AddStraightEntries(figureList, figure.rays, WorkingStyleWord(*this, 0) | kCommittedBits,
                       PreviewColorCommit);
    QueueDirtySquare(*this, figure.crossing, length * zoom * 2.0, kSquareMargin);
    AddStraightEntries(figureList, figure.arms, WorkingGuideWord(*this), PreviewColorGuide);
    previewFlags.resultReady = 1;
    return true;
}
