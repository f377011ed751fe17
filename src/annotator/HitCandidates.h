#pragma once
// Candidates of the Annotator's hit test besides the points on curves (HitCandidate, in
// geometry/CubicSegment.h): straight segments and dot centres near the cursor.

#include <cstdint>

#include "geometry/CubicSegment.h"
#include "sdk/Sdk.h"

// Zeroes the host's hit record before a hit test.
inline void ClearHitRecord(HitRecord* record) { *record = HitRecord{}; }

// A straight segment near the cursor; element of Annotator::segmentHits.
struct SegmentCandidate {
    SegmentCandidate() = default;
    SegmentCandidate(double x0_, double y0_, double x1_, double y1_)
        : x0(x0_), y0(y0_), x1(x1_), y1(y1_)
    {}

    double x0 = 0.0;  // anchor i
    double y0 = 0.0;
    double x1 = 0.0;  // anchor i + 1
    double y1 = 0.0;
    double footX = 0.0;  // foot of the perpendicular from the cursor
    double footY = 0.0;
    double footX0 = 0.0;  // the foot as found
    double footY0 = 0.0;
    double score = 0.0;  // squared distance to the cursor, minus 1,000,000 for selected art
    double score0 = 0.0;
    ArtHandle art = nullptr;
    int32_t sortKey = -1;

    // other.score > score.
    bool IsNearer(const SegmentCandidate& other) const { return other.score > score; }
    // The order of the hit list, as HitCandidate::SortsBefore.
    bool SortsBefore(const SegmentCandidate& other) const
    {
        return SortKeysBefore(sortKey, score, other.sortKey, other.score);
    }
};

// A dot centre near the cursor; element of Annotator::dotHits.
struct DotCandidate {
    DotCandidate() = default;
    DotCandidate(double x_, double y_, double score_) : x(x_), y(y_), score(score_) {}

    double x = 0.0;
    double y = 0.0;
    double score = 0.0;  // squared distance to the cursor, minus 1,000,000 for selected art

    // other.score > score: the order of the dot list, nearest first.
    bool IsNearer(const DotCandidate& other) const { return other.score > score; }
};
