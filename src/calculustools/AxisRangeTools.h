#pragma once
// The Riemann-sum rectangles and integral-area tools (Annotator::PreviewFunctionApproximation
// Rectangle, Annotator::PreviewIntegralArea) and the picking they share
// (Annotator::PreviewAxisRangeStep, Annotator::ReadAxisAndRange; bodies in AxisRangeTools.cpp).
// In three or four clicks the user picks an x axis (the line through A and B) and a stretch of
// a curve from P1 to P2; F1 and F2 are the feet of P1 and P2 on the axis. The picks live in the
// FigureList as the entries each step appends; a later step reads them back from there.

#include <cstdint>
#include <vector>

#include "sdk/Sdk.h"

class PathGeometry;

// The kinds of picking step, and the entries each appends.
enum class AxisRangeStep : int32_t {
    AxisSegment = 0,       // the straight segment under the cursor (nothing when none): 1
    AxisFirstPoint = 1,    // snap marker: 1
    AxisSecondPoint = 2,   // snap marker, segment from the first axis point: 2
    RangeStart = 3,        // snap marker, outline of the picked curve or a placeholder: 2
    RangeEnd = 4,          // snap marker, the piece of the curve from the start or a segment: 2
    AxisPointAndLine = 5,  // snap marker, horizontal or vertical guide through it: 2
};

// One step under the options: its kind, how many entries the earlier steps leave, and whether
// it is the last step.
struct AxisRangeStepPlan {
    AxisRangeStep kind = AxisRangeStep::AxisSegment;
    int32_t base = 0;
    bool ready = false;
};

// The plan of `step` under selectionOrder (0 curve first, 1 axis first) and axisMethod (0 point
// and horizontal, 1 point and vertical, 2 a segment, 3 two points); false for a combination of
// options and step that has no step.
bool AxisRangeStepFor(int32_t selectionOrder, int32_t axisMethod, int32_t step,
                      AxisRangeStepPlan* plan);

// The entry of the curve piece that the RangeEnd step appends under the options; -1 for options
// without one.
int32_t CurvePieceEntry(int32_t selectionOrder, int32_t axisMethod);

// The rectangle counts that are drawn: others draw none.
inline constexpr int32_t kMinRectangles = 1;
inline constexpr int32_t kMaxRectangles = 10000;

// The Riemann-sum rectangles of `count` equal steps from F1 to F2 (count in kMinRectangles ...
// kMaxRectangles, else none), each four corners: position 0 ("left") takes each height at the
// sub-interval's end nearer P1 and starts with P1 itself, position 1 ("right") at the end
// nearer P2; any other position gives none. The height at a division point is where the
// perpendicular to the axis there meets the curve, nearest to the axis (the first found on
// ties), and no rectangle where it misses; without a curve (null) the chord P1 P2 stands for
// it. Feet that are not finite (A on B) give none.
std::vector<std::vector<ArtworkPoint>> RiemannRectangles(
    const ArtworkPoint& a, const ArtworkPoint& b, const ArtworkPoint& p1, const ArtworkPoint& p2,
    int32_t count, int32_t position, const PathGeometry* curve);
