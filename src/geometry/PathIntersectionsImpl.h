#pragma once
// Internal: what the search over many paths (PathIntersections.cpp) shares with the meetings that
// become dots (PathMeetings.cpp): its items, the search that also hands over the pairs of pieces
// that come near each other, and the distinct points.

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "geometry/CurveIntersection.h"
#include "geometry/PathGeometry.h"
#include "sdk/HostTypes.h"

namespace intersection_impl {

// A piece in the sweep: the piece, its path, its index there, the first piece of its segment
// and whether that segment is straight. The sweep's members carry the boxes; the piece itself
// is read for the hull tests of the pairs whose boxes meet.
struct SweepItem {
    const CurvePiece* piece = nullptr;
    int path = 0;
    int index = 0;
    int segment = 0;
    int firstOfSegment = 0;
    bool straight = false;

    double xmin() const { return piece->xL; }
    double xmax() const { return piece->xR; }
    double ymin() const { return std::min(piece->yL, piece->yR); }
    double ymax() const { return std::max(piece->yL, piece->yR); }
};

// The pairs of sweep items of two different paths, not both straight, whose boxes come within
// the search's near distance of each other: where FindPathMeetings looks for touches (at
// kContactDistance).
using NearPieces = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// FindPathIntersections into its pieces and sweep items, which the caller keeps; with nearPieces
// also the pairs where touches are sought, from the same sweep, which then reaches nearDistance
// (nearDistance is not read without nearPieces).
IntersectionMap SearchPaths(std::span<const PathGeometry* const> paths,
                            std::vector<CurvePiece>& allPieces, std::vector<SweepItem>& items,
                            NearPieces* nearPieces, double nearDistance);

// The points in order, each dropped when it lies within 1e-6 pt of an earlier one.
std::vector<ArtworkPoint> DistinctPoints(const std::vector<ArtworkPoint>& points);

}  // namespace intersection_impl
