#pragma once
// Rows of small marks on a segment: the ticks of an equal-length mark, laid across the segment,
// and the chevrons of a parallel mark, pointing along it. The mark tools and the mark commands
// build the same rows; these helpers compute their points and allocate nothing.
//
// A row of n marks on the segment p0 -> p1 (D = p1 - p0, L = |D|) is centred on a point Q of
// the segment: mark i sits at Z = Q + ((1 - n) / 2 + i) step, with step = D spacing / L along
// the segment, so that the marks lie symmetrically about Q. A row wider than kMarkRowShare of
// the segment is narrowed to that width (the spacing the segment takes), so that on a short
// segment the marks stay on it rather than reach past its ends.

#include <cstdint>
#include <vector>

#include "sdk/HostTypes.h"

// The most marks one segment gets; a larger count builds nothing for that segment.
inline constexpr int32_t kMaxMarksPerSegment = 1000;
// The widest row, from its first mark to its last, as a share of its segment.
inline constexpr double kMarkRowShare = 0.5;

// The number of marks a count value asks for: the whole number it stands for (WholeNumberOf).
// false when nothing may be built: a value that is no whole number (2.5, NaN) or a count above
// kMaxMarksPerSegment. A count of 0 or below is given back as it is; what it means is the
// caller's.
bool MarkCountOf(double value, int32_t* count);

struct MarkRow {
    ArtworkPoint centre;  // Q
    ArtworkPoint step;    // D spacing / L
    ArtworkPoint across;  // (-D.y, D.x) size / L: the left normal, of length size
    double length = 0.0;  // L

    // The centre Z of mark i of n, the row narrowed to kMarkRowShare of the segment.
    ArtworkPoint MarkCentre(int32_t n, int32_t i) const;
};

// The row on the segment (x0, y0) -> (x1, y1) centred on `centre`, marks `spacing` apart and
// `size` across. false, *row untouched, when the segment is not markable (IsMarkableSegment).
bool MarkRowOnSegment(double x0, double y0, double x1, double y1, const ArtworkPoint& centre,
                      double spacing, double size, MarkRow* row);

// The n ticks of the row into *points, four doubles each: Z + R(across) and Z - R(across),
// where R turns by the angle whose cosine and sine are given (counter-clockwise, y up). false
// when a coordinate is not finite.
bool EqualLengthTicks(const MarkRow& row, int32_t n, double cosine, double sine,
                      std::vector<double>* points);

// The n chevrons of the row into *points, six doubles each: Z + R(across), Z and
// Z - R'(across), where R turns by the angle t whose cosine and sine are given and R' by -t.
// With t = 90 - b degrees each leg has length size and makes the angle b with the segment, the
// tip Z pointing from p0 towards p1. false when a coordinate is not finite.
bool ParallelChevrons(const MarkRow& row, int32_t n, double cosine, double sine,
                      std::vector<double>* points);

// Whether the first `count` values are all finite.
bool AllFinite(const double* values, int32_t count);
