#pragma once
// Every meeting of many paths with one another and with themselves: the pieces of all paths
// (geometry/CurveIntersection.h) swept in bands of y and x order, each pair of pieces whose boxes
// come near each other solved by the pair solvers, the coinciding anchors found through an order
// by x; and the distinct points of the records.

#include <span>
#include <vector>

#include "geometry/CurveIntersection.h"
#include "geometry/PathGeometry.h"
#include "sdk/HostTypes.h"

// Every meeting of every pair of paths (each path also with itself): the records of
// IntersectPiecePair in the order of the pair loop (pairs by path positions, then pieces in
// split order), followed by those of IntersectAnchors. Only piece pairs whose boxes come near
// each other are visited: pieces are sorted by x and swept.
IntersectionMap FindPathIntersections(std::span<const PathGeometry* const> paths);

// The points of the records in map order, each skipped when it lies within 1e-6 pt of an
// earlier record's point.
std::vector<ArtworkPoint> DistinctIntersectionPoints(const IntersectionMap& records);
