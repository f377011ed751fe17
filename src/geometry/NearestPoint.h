#pragma once

// The point of a path nearest to the cursor, and the parameter of a point on a path.

#include "geometry/PathGeometry.h"
#include "sdk/HostTypes.h"

// The point of the path nearest to (px, py) within the search square of half-width radius.
// Every segment that crosses a side of the square is searched with
// CubicSegment::FindNearestParam; one that crosses none (wholly inside the square, or meeting it
// at a corner) with CubicSegment::NearestParam, whose point must lie in the square. The point
// must come closer than the squared half-diagonal 2 radius^2 (a segment whose control box lies
// beyond that reach is skipped, which cannot change the result); an open path also tests its first,
// then its last anchor. Ties: an earlier segment beats a later one, a segment point beats an end
// anchor, the first anchor beats the last. Returns true with *u = the global parameter of the point
// (0 for the first anchor, segmentCount for the last) and *atEnd = (*u >= segmentCount); false with
// *u = -1 and *atEnd = false when nothing lies near. Either output may be null.
bool FindNearestPointOnPath(const PathGeometry& path, double px, double py, double radius,
                            double* u, bool* atEnd);

// FindNearestPointOnPath on a path art read through the path suite (defined with the figure
// output, as FindParamOfPointOnPathArt is: the kernel library itself reads no document).
bool FindNearestPointOnPathArt(ArtHandle art, double px, double py, double radius, double* u,
                               bool* atEnd);

// The global parameter at which the path passes through (px, py), from the first segment in
// index order that does (CubicSegment::FindParamOfPoint); false and u = -1 otherwise.
bool FindParamOfPointOnPath(const PathGeometry& path, double px, double py, double& u);

// FindParamOfPointOnPath on a path art read through the path suite.
bool FindParamOfPointOnPathArt(ArtHandle art, double px, double py, double& u);
