// The preview of the angle-mark tool: an arc or a square in the corner of the first two
// crossing segments near the cursor, of a given radius or one the second step drags.

#include <algorithm>
#include <cmath>
#include <vector>

#include "annotator/Annotator.h"
#include "annotator/ConstructionConventions.h"
#include "annotator/MarkRows.h"
#include "annotator/MarkShapes.h"
#include "annotator/MarkToolSupport.h"
#include "annotator/ToolFieldRanges.h"
#include "geometry/SegmentGeometry.h"
#include "geometry/Tolerance.h"

namespace {

constexpr int32_t kAngleFillSlot = 13;

constexpr double kAngleRectMargin = 10.0;
constexpr double kAngleGuideFactor = 1.5;

constexpr const char* kAngleNoSegmentHint =
    "두 개 이상의 선분이 커서 근처에 있어야 합니다. (현재 0개)";
constexpr const char* kAngleOneSegmentHint =
    "두 개 이상의 선분이 커서 근처에 있어야 합니다. (현재 1개)";
constexpr const char* kAngleClickHint = "클릭하면 두 선분이 이루는 각을 그립니다.";
constexpr const char* kAngleBeyondArmsHint =
    "커서가 선분의 끝보다 바깥에 있습니다. 두 선분이 이루는 각의 안쪽으로 커서를 옮기십시오.";
constexpr const char* kAngleSizeHint = "각의 크기가 0보다 커야 각을 그립니다.";
constexpr const char* kAngleSizeTooLargeHint = "각의 크기가 너무 커서 각을 그릴 수 없습니다.";

// In value mode the cursor keeps this far short of the far end of each arm.
constexpr double kArmEndMargin = 1.0;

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
void BuildAngleMarkPoints(PlaneVector o, PlaneVector kA, PlaneVector kB, double r, bool rightAngle,
                          double* anchors, double* inHandles, double* outHandles)
{
    PlaneVector an[4];
    PlaneVector in[4];
    PlaneVector out[4];
    if (rightAngle) {
        const PlaneVector p1 = o + (r / Length(kA - o)) * (kA - o);
        const PlaneVector p2 = o + (r / Length(kB - o)) * (kB - o);
        an[0] = p1;
        an[1] = p1 + (p2 - o);
        an[2] = p2;
        std::copy(an, an + 3, in);
        std::copy(an, an + 3, out);
    } else {
        BuildAngleArc(o, kA, kB, r, an, in, out);
    }
    an[3] = in[3] = out[3] = o;
    for (int32_t k = 0; k < 4; ++k) {
        Put(anchors, k, an[k]);
        Put(inHandles, k, in[k]);
        Put(outHandles, k, out[k]);
    }
}

// Whether the cursor lies beyond the arm of the corner that runs from O along f·d (f the signed
// arm factor, d the segment's direction, t the parameter of O on the segment): its distance
// along the arm, measured square to the segment, exceeds the arm's length less kArmEndMargin.
// Measured square to each segment rather than along the other one, so that a corner of nearly
// 180 degrees, whose oblique frame is nearly singular, keeps the cursor's place as it is.
bool IsBeyondArm(PlaneVector cursor, PlaneVector o, PlaneVector d, double f, double t)
{
    const double length = Length(d);
    const double along = (f < 0 ? -1.0 : 1.0) * Dot(cursor - o, d) / length;
    const double arm = (f < 0 ? t : 1.0 - t) * length;
    return IsClearlyGreater(along, arm - kArmEndMargin);
}

}  // namespace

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
        // The size sets the arms and their corner in both modes, and the radius in value mode.
        if (!IsInToolFieldRange(r, kMarkLengthField)) {
            RefuseToolField(
                *this, 0, kMarkLengthField,
                IsAboveFieldRange(r, kMarkLengthField) ? kAngleSizeTooLargeHint : kAngleSizeHint);
            return giveUp();
        }
        if (segmentHits.size() < 2) {
            SetHint(*this, segmentHits.empty() ? kAngleNoSegmentHint : kAngleOneSegmentHint);
            return false;
        }
        if (!FindCrossingPair(segmentHits, picks)) {
            SetHint(*this, kHintSegmentsDoNotMeet);
            return false;
        }
        SetHint(*this, kAngleClickHint);
        previewFlags.stepPreview = 1;
    } else {
        figureList.Truncate(2);
        r = Length(PlaneVectorOf(cursor) - PickAt(*this, 8));
        previewFlags.stepPreview = 1;
    }

    const PlaneVector a0 = PickAt(*this, 0);
    const PlaneVector b0 = PickAt(*this, 4);
    const PlaneVector o = PickAt(*this, 8);
    const PlaneVector dA = PickAt(*this, 2) - a0;
    const PlaneVector dB = PickAt(*this, 6) - b0;
    double fA = r / Length(dA);
    double fB = r / Length(dB);
    const PlaneVector c = PlaneVectorOf(cursor);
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
    if (valueMode &&
        (IsBeyondArm(c, o, dA, fA, picks[10]) || IsBeyondArm(c, o, dB, fB, picks[11]))) {
        SetHint(*this, kAngleBeyondArmsHint);
        return giveUp();
    }
    const PlaneVector kA = o + (kAngleGuideFactor * fA) * dA;
    const PlaneVector kB = o + (kAngleGuideFactor * fB) * dB;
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
    const PlaneVector p1{an[0], an[1]};
    const PlaneVector p2{an[4], an[5]};
    const StyleWord style = MasterLineSlot(*this, 0) |
                            MakeStyleWord({.color = kNoSlot,
                                           .fill = drawingType == 2 ? kAngleFillSlot : kNoSlot,
                                           .closed = drawingType == 1 || drawingType == 2,
                                           .commitKind = 1});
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
