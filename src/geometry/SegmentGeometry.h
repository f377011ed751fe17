#pragma once

// Straight segments, chords, perpendiculars, distances and turns.

#include "geometry/CubicSegment.h"

// Segment A from (x1, y1) to (x2, y2), segment B from (x3, y3) to (x4, y4). Returns false,
// writing nothing, when both are vertical (x extents within 1e-7 of 0) or their slopes are
// equal within 1e-7. Otherwise writes the parameters tA, tB along A and B (0 at the first
// point, 1 at the second) and the crossing point (x, y) of the two lines, and returns true
// when that point lies within each segment's extent, widened by 1 artwork unit at both
// ends, on that segment's own dominant axis (x when it is at least as wide as tall, else y).
bool IntersectSegments(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4, double& tA, double& tB, double& x, double& y);

// Chords are four doubles (x1, y1, x2, y2), spanning the axis-aligned box with those corners.
// True when the boxes overlap or touch within 1e-6.
bool SegmentBoxesTouch(const double chordA[4], const double chordB[4]);
// True when the boxes overlap by more than 1e-6; boxes that only touch do not overlap.
bool SegmentBoxesOverlap(const double chordA[4], const double chordB[4]);

// The foot (fx, fy) of the perpendicular from (px, py) to the line through (x1, y1) and
// (x2, y2); always true. Two equal line points give a non-finite foot.
bool FootOfPerpendicular(double x1, double y1, double x2, double y2, double px, double py,
                         double& fx, double& fy);

// Squared distance, and distance, from (px, py) to the segment from (x1, y1) to (x2, y2);
// a zero-length segment gives NaN.
double SquaredDistanceToSegment(double x1, double y1, double x2, double y2, double px, double py);
double DistanceToSegment(double x1, double y1, double x2, double y2, double px, double py);

// The turn at (x1, y1) between the directions (x0, y0)->(x1, y1) and (x1, y1)->(x2, y2).
// A direction counts +1 when both components are positive or both negative, else -1
// (a zero component is neither). turn = 1 for (-1, +1), 2 for (+1, -1), 0 otherwise.
void ClassifyTurn(double x0, double y0, double x1, double y1, double x2, double y2, int& turn);

// ClassifyTurn at the joint where a ends and b begins, with each segment's handle at the
// joint standing in for its direction, or the other handle when that one lies on the joint.
void CornerTurnOfSegments(const CubicSegment& a, const CubicSegment& b, int& turn);
