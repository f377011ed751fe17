#pragma once
// Bounds of path segments.

#include <vector>

#include "sdk/ArtSuites.h"

namespace hostsim {

// Bounds of every control point (anchors and both handles of every segment): the geometric
// bounds the host reports for a path. false (rect untouched) when there are no segments.
bool ControlBounds(const std::vector<PathSegment>& segments, ArtworkRect* bounds);

// Tight bounds of the drawn curve: the anchors and the extrema of each cubic piece, the closing
// piece included when closed. false (rect untouched) when there are no segments.
bool CurveBounds(const std::vector<PathSegment>& segments, bool closed, ArtworkRect* bounds);

// Grows a rectangle (y up) to hold the point; an empty flag starts it at the point.
void IncludePoint(ArtworkRect* rect, bool* empty, double x, double y);

// The point of the transform applied to p.
ArtworkPoint Transform(const TransformMatrix& m, const ArtworkPoint& p);

}  // namespace hostsim
