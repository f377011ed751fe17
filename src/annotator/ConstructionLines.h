#pragma once
// The straight constructions of the perpendicular-foot, parallel-line and two-point-line tools:
// the segment each draws from its picks. Each returns false, *out untouched, when its picks give
// no direction (a line of zero length within 1e-7, or two coincident points) or a point that is
// not finite.

#include "annotator/ConstructionConventions.h"

// From p to the foot of the perpendicular from p on the infinite line through the segment.
bool PerpendicularFootSegment(const StraightSegment& line, const ArtworkPoint& p,
                              StraightSegment* out);

// The segment of length 2 * length centred on p, parallel to `direction`: p + h to p - h with
// h = (to - from) * length / |to - from|.
bool ParallelLineSegment(const StraightSegment& direction, const ArtworkPoint& p, double length,
                         StraightSegment* out);

// From a - firstLength * u to b + secondLength * u, u the unit direction from a to b.
bool TwoPointLineSegment(const ArtworkPoint& a, const ArtworkPoint& b, double firstLength,
                         double secondLength, StraightSegment* out);
