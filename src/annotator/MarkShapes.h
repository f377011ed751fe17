#pragma once
// The shapes of the marks that school figures put on segments and angles: a curved length
// brace, a dimension line with arrowheads, and the arcs or right-angle corners of an angle.
// The builders only fill three caller arrays (anchors, in-handles, out-handles; point k at
// [2k] and [2k + 1], artwork coordinates, y up), index-aligned as FigureList path entries take
// them; a piece whose two handles lie on their anchors is straight. They allocate nothing and
// keep no state; the caller turns runs of the points into path entries.
//
// Segment frame of the brace and the dimension line, for the segment p0 -> p1: L = |p1 - p0|,
// u = (p1 - p0) / L, n = (-u.y, u.x) (the left normal), M = (p0 + p1) / 2; the local point
// (a, b) is M + a u + b n. The left side of a shape is the side of +n.

#include <cstdint>

#include "geometry/PlaneVector.h"
#include "sdk/HostTypes.h"

// Room, in points, that each of the three arrays must have.
inline constexpr int32_t kLengthBracePointsWithGap = 8;
inline constexpr int32_t kLengthBracePointsWithoutGap = 6;
inline constexpr int32_t kDimensionLinePoints = 32;
inline constexpr int32_t kAngleMarkMaxCount = 4;
inline constexpr int32_t kAngleMarkPointsPerCorner = 3;  // a right-angle corner or an arc
inline constexpr int32_t kAngleMarkRoomPoints = kAngleMarkMaxCount * kAngleMarkPointsPerCorner;

// Whether the segment has a direction to put a mark on: finite ends more than 1e-7 apart.
bool IsMarkableSegment(double x0, double y0, double x1, double y1);

// Whether a brace of this gap has the opening in its middle (eight points) rather than being
// whole (six points): every gap but exactly 0.0, NaN included.
inline bool LengthBraceHasGap(double gap) { return !(gap == 0.0); }

// The widest opening a length mark leaves in the middle of its segment, as a share of the
// segment: each half of the mark keeps a quarter of the segment, so that a brace never turns
// inside out and a dimension line never reaches past the segment's ends.
inline constexpr double kLengthMarkGapShare = 0.5;

// The gap a length mark on a segment of this length is drawn with: the gap asked for, at most
// kLengthMarkGapShare of the length. A gap of 0 or below and NaN are given back as they are.
double FittedLengthMarkGap(double length, double gap);

// The length braces on both sides of the segment, height from the segment to the brace's top,
// with an opening of width gap in the middle (FittedLengthMarkGap: at most half the segment).
// With a gap (LengthBraceHasGap): eight points; (0, 1) and (2, 3) are the two halves of the
// left brace, each a two-anchor curve from an end of the segment up to an edge of the opening
// at (-gap/2, height) and (gap/2, height); (4, 5) and (6, 7) their mirror images on the right.
// Without: six points; (0, 1, 2) is the left arc through (0, height), tangent to the segment's
// direction there, and (3, 4, 5) its mirror image.
// Returns false when the segment is not markable (nothing written) or when a written
// coordinate is not finite (a non-finite height or gap); a caller then adds no mark.
bool BuildLengthBrace(double x0, double y0, double x1, double y1, double* anchors,
                      double* inHandles, double* outHandles, double height, double gap);

// The dimension lines on both sides of the segment: 32 points forming sixteen straight
// segments (points 2k, 2k + 1), handles equal to the anchors. Segments 0-7 are the left side:
// the extension lines at p0 and p1 (offset + 25 scale long), the two halves of the dimension
// line at distance offset, each ending at an edge of the gap (FittedLengthMarkGap: at most half
// the segment wide), and the two arrowhead legs at
// p0 and at p1 (length 20 sqrt 2 scale, at 45 degrees, opening towards the middle). Segments
// 8-15 are the right side, its extension lines in the order p1, p0.
// Returns false as BuildLengthBrace does (a non-finite offset, gap or scale).
bool BuildDimensionLine(double x0, double y0, double x1, double y1, double* anchors,
                        double* inHandles, double* outHandles, double offset, double gap,
                        double scale);

// The angle marks of radius `radius` at the crossing X of the lines through segment A
// (a0 -> a1) and segment B (b0 -> b1), one per eligible corner. A corner (sA, sB), signs
// +1/-1, has the arms sA uA and sB uB; it is eligible when both of its arm ends (a1 or a0,
// b1 or b0 by the signs) are farther than radius from X. Corners are tried in the order
// (+, +), (-, -), (-, +), (+, -) when allCorners is 1; only (-, +), (+, -) when allCorners is
// not 1 and followsFirst is 1; none otherwise.
// A mark is three points at 3k. rightAngle: X + r sA uA, that plus r sB uB, X + r sB uB,
// straight. Otherwise the arc of radius r about X from one arm of the corner to the other
// (BuildAngleArc): from the arm of A to the arm of B, except in the corner (-, +), which starts
// on the arm of B.
// Room: kAngleMarkRoomPoints points. A mark with a non-finite coordinate (an arc of radius 0)
// is left out.
// count receives the number of marks written (0 to 4) unless the function returns early,
// leaving it as the caller set it: when a segment is not markable, the lines are parallel,
// X lies outside the current view (insideViewOnly; also when the view bounds cannot be read),
// or X lies outside one of the segments' extents widened by 1 on that segment's dominant axis
// (x when it is at least as wide as tall, else y).
void BuildAngleMarks(double ax0, double ay0, double ax1, double ay1, double bx0, double by0,
                     double bx1, double by1, double* anchors, double* inHandles, double* outHandles,
                     double radius, uint8_t rightAngle, uint8_t insideViewOnly, uint8_t allCorners,
                     uint8_t followsFirst, int32_t& count);

// The arc of radius r about o from the ray o -> kA to the ray o -> kB, through the signed angle
// theta from the first ray to the second (-180 < theta <= 180 degrees, the short way round):
// three anchors, on the first ray, at theta / 2 and on the second ray, joined by two cubics of
// theta / 2 whose handles lie 4/3 tan(theta / 8) r along the tangents, so the arc keeps to the
// circle within 3e-4 r. The first anchor's in-handle and the last anchor's out-handle lie on
// their anchors. Writes three points into each array; non-finite when kA or kB is o.
void BuildAngleArc(PlaneVector o, PlaneVector kA, PlaneVector kB, double r, PlaneVector* anchors,
                   PlaneVector* inHandles, PlaneVector* outHandles);

// BuildAngleMarks with the view given: view null tests no view, else X must lie within it
// (edges included). Reads nothing from the host.
void BuildAngleMarksInView(const ArtworkRect* view, double ax0, double ay0, double ax1, double ay1,
                           double bx0, double by0, double bx1, double by1, double* anchors,
                           double* inHandles, double* outHandles, double radius, uint8_t rightAngle,
                           uint8_t allCorners, uint8_t followsFirst, int32_t& count);

// The artwork bounds of the current document view (y up: top >= bottom), read through the
// document view suite; false, bounds unchanged, without the suite or a view.
bool ReadDocumentViewBounds(ArtworkRect& bounds);
