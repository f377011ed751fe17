#pragma once
// What the previews of the mark tools share (LengthMarkTool.cpp, RowMarkTools.cpp,
// AngleMarkTool.cpp, DotTool.cpp): the style words of guides and marks, the snapped pick and
// the invalidation of the view around a mark.
//
// Every preview builds nothing on a segment without a direction (coincident ends or picks) and
// then offers nothing to click; a step that relies on entries of an earlier step starts over at
// step 0 when the list no longer holds them (a command between two clicks clears it).

#include <cstdint>

#include "figures/FigureList.h"
#include "geometry/PlaneVector.h"
#include "sdk/Sdk.h"

class Annotator;

// The artwork point as a plane vector.
inline PlaneVector PlaneVectorOf(const ArtworkPoint& p) { return {p.x, p.y}; }
// Writes p as point k of an interleaved x, y array.
void Put(double* array, int32_t k, PlaneVector p);

// The setting's value; 0 without one.
double SettingOr(const double* setting);

// The guide style word: the line slot at position thinnestLineIndex of the master row (the
// solid guide without a row) with no colour, no fill and commit kind 0.
StyleWord GuideStyle(const Annotator& a);
// The line slot at a position of the master row; 0 without a row.
StyleWord MasterLineSlot(const Annotator& a, int32_t position);
// The working style at a position of the tool's row with commit kind 1.
StyleWord MarkStyle(const Annotator& a, int32_t position);
// A guide segment from p to q in the guide style.
void AddGuide(Annotator& a, PlaneVector p, PlaneVector q);

// Snaps the cursor for a pick (marker of 4 pixels, every weight 0) and reads the snapped point
// back from the marker.
PlaneVector SnapCursor(Annotator& a);
// The view point of p; false when the view cannot say.
bool ToViewPoint(PlaneVector p, ViewPoint* v);
// The view rectangle from (minX - grow, minY - grow) to (maxX + grow, maxY + grow), each
// coordinate truncated to an int without overflow (NaN gives 0).
ViewRect GrownViewRect(double minX, double minY, double maxX, double maxY, double grow);
// Stores the rectangle as the snap-marker rectangle and appends it to the dirty rectangles.
void QueueMarkerRect(Annotator& a, const ViewRect& rect);
// Appends the view rectangle of an artwork rectangle to the dirty rectangles.
void QueueArtworkRect(Annotator& a, const ArtworkRect& rect);

// Whether the segment from p to q has a direction to mark.
bool Markable(PlaneVector p, PlaneVector q);
// Picks first and first + 1 as a point.
void StorePicks(Annotator& a, int32_t first, PlaneVector p);
PlaneVector PickAt(const Annotator& a, int32_t first);
