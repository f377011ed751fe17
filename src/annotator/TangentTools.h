#pragma once
// The tangent tools: the tangent at a point of a curve, the tangents parallel to a segment and
// the tangents from a point, on cubic Bezier paths read from their FigureList outline entries.
// Global curve parameters are the segment index plus the local t in [0, 1].

#include <cstdint>
#include <vector>

#include "annotator/ConstructionConventions.h"
#include "geometry/CubicSegment.h"

class FigureList;

// A path as its outline entry holds it: point arrays (x, y interleaved), closed bit and art.
struct CurveOutline {
    const double* anchors = nullptr;
    const double* inHandles = nullptr;
    const double* outHandles = nullptr;
    int32_t pointCount = 0;
    bool closed = false;
    ArtHandle art = nullptr;

    // n segments for a closed path of n anchors, n - 1 for an open one (0 without anchors).
    int32_t SegmentCount() const;
    // Segment i: anchor i, its out-handle, the in-handle of anchor i + 1 (anchor 0 after the last
    // of a closed path), that anchor. i must be below SegmentCount().
    CubicSegment Segment(int32_t i) const;
};

// The outline entry `entry` of the list; false when there is no such entry with points.
bool ReadCurveOutline(const FigureList& list, int32_t entry, CurveOutline* out);

// Whether both handles of the segment lie on their anchors within 1e-7 in both coordinates.
bool IsStraightSegment(const CubicSegment& s);

// The reference point Q of the tangent at t, which lies behind the curve's point at t along the
// tangent: for t exactly 0 the out-handle (the in-handle when the out-handle is retracted onto
// the start), for t exactly 1 the in-handle (the out-handle when the in-handle is retracted onto
// the end), otherwise the first point of de Casteljau's second level.
ArtworkPoint TangentReferencePoint(const CubicSegment& s, double t);

// Tangent points and the parameters at which the curve is to be cut.
struct TangentPoints {
    // The points sorted by x, then y, each differing from the one before by more than the
    // tool's tolerance in some coordinate.
    std::vector<ArtworkPoint> points;
    // Per point the unit direction of its tangent line (tangents from a point only).
    std::vector<ArtworkPoint> directions;
    // The parameter of every tangent point found, on every segment it was found on, ascending;
    // for an open curve of n anchors also 0 and n - 1.
    std::vector<double> params;
};

// The points of the curved segments whose tangent is parallel to h (not zero).
TangentPoints ParallelTangentPoints(const CurveOutline& curve, double hx, double hy);

// The points T of the curved segments whose tangent passes through e, each with its direction
// (T - e) / |T - e|; a point within 1e-7 of e takes the curve's own direction there and is left
// out (with its parameter) when the curve has none.
TangentPoints OuterPointTangentPoints(const CurveOutline& curve, const ArtworkPoint& e);
