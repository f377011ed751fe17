#pragma once
// Small pieces the calculus, axis, fill-path and partial-path previews share: their style
// slots, their dirty rectangles, the search radius on a curve and the reading of earlier picks
// back from the FigureList.

#include <initializer_list>

#include "annotator/Annotator.h"

// Entry 0 of the working style row (the tool's first style), or a working word of line slot 0
// without a row.
StyleWord ToolStyleS0(const Annotator& a);
// L: the line slot of the tool's first master style word (0 without a row).
StyleWord ToolLineSlot(const Annotator& a);
// Lt: the line slot of the master word at thinnestLineIndex (0 without a row or for an index
// outside 0-4).
StyleWord ThinnestLineSlot(const Annotator& a);

// The snap marker's radius: 4 view pixels in artwork points (4 at a zoom that is not positive).
double SnapMarkerRadius(const Annotator& a);

// The box around the points grown by `grow` on every side, as a view rectangle appended to the
// FigureList's dirty rectangles. Points that are not finite are left out; nothing without any.
void AddDirtyBox(Annotator& a, std::initializer_list<ArtworkPoint> points, double grow);
// The same for an artwork rectangle (left, top, right, bottom; y up) as it is.
void AddDirtyRect(Annotator& a, const ArtworkRect& rect);

// The search radius on a curve: min(0.1 x the larger side of the art's bounds,
// 2 x hitTolerance / zoom); the second alone when the bounds cannot be read.
double CurveSearchRadius(const Annotator& a, ArtHandle art);

// Path entry `entry` holds at least `points` points with their arrays.
bool EntryHoldsPoints(const FigureList& list, int32_t entry, int32_t points);
// Point k (0 or 1) of the two-point segment at `entry`: false unless the entry holds exactly
// two points.
bool ReadSegmentPoint(const FigureList& list, int32_t entry, int32_t k, ArtworkPoint* p);

// A global curve parameter (segment index + t) that names no place on a curve.
inline constexpr double kNoParameter = -1.0;

// The global parameter of a hit candidate's point: segment index + t or, for a t of -1 (a snap
// to an intersection with a line sets that), the nearest point of its art to p within the
// curve's search radius; kNoParameter when neither is found.
double CandidateParameter(const Annotator& a, const HitCandidate& hit, const ArtworkPoint& p);

// FigureList::AddSubPath; a placeholder in its place when the art gave no entry at all, so that
// the entry keeps its number.
void AddSubPathOrPlaceholder(Annotator& a, ArtHandle art, double u0, double u1, StyleWord style,
                             const RgbColor& color);

// Every coordinate of the n points of the three arrays is finite.
bool AllFinite(const double* anchors, const double* inHandles, const double* outHandles,
               std::size_t n);
