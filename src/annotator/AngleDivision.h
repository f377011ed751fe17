#pragma once
// The angle-division tool: the angle that two crossing segments near the cursor form and that
// holds the cursor, divided into equal parts by rays from the crossing.

#include <cstdint>
#include <vector>

#include "annotator/ConstructionConventions.h"
#include "annotator/HitCandidates.h"

// The largest number of parts that gets rays; a count outside 1 ... this draws the arms alone.
inline constexpr int32_t kMaxAngleParts = 10000;

struct AngleDivision {
    ArtworkPoint crossing;              // X, where the two segments' lines cross
    std::vector<StraightSegment> rays;  // parts - 1 rays X -> X + R(k theta / parts) vA
    std::vector<StraightSegment> arms;  // X -> X + vA, X -> X + vB, each `length` long
};

// Chooses the first crossing pair in list order (for i = 1, 2, ... each j < i, segment j as A
// and segment i as B; pairs with a segment of zero length are passed over), turns its arms of
// `length` into the one of the four angles at the crossing that holds the cursor and divides
// the signed angle from arm A to arm B into `parts` equal parts. Returns false, *out untouched,
// when no pair crosses (within each segment's extent widened by 1) or the figure would hold a
// point that is not finite.
bool DivideAngle(const std::vector<SegmentCandidate>& segments, const ArtworkPoint& cursor,
                 double length, int32_t parts, AngleDivision* out);
