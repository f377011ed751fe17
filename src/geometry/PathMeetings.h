#pragma once
// The meetings of paths that become dots: the records of the search over the paths
// (geometry/PathIntersections.h) and the touches it leaves out, with the runs of meetings that are
// one (the crossings of arcs of a circle that bulge across a curve the circle touches, those next
// to a corner on a curve) each a single dot.

#include <memory>
#include <span>
#include <vector>

#include "geometry/CurveIntersection.h"
#include "geometry/PathGeometry.h"
#include "sdk/HostTypes.h"

// How near two drawn curves must come for a touch to be sought there. Curves drawn as cubic
// arcs only come near the curves they stand for: a circle of four arcs bulges up to 2.7e-4 of
// its radius outside the true circle (0.08 pt on a circle as wide as a page), so a line or a
// circle that touches the true circle crosses the drawn one twice, close together, or passes it
// by a hair; two such circles that touch overlap by up to both bulges.
inline constexpr double kContactDistance = 0.25;

// The meetings of the paths: the records of FindPathIntersections, and a dot for every place
// where two of the paths cross or touch, in no particular order, no two within 1e-6 pt of each
// other: the records and the touches the search leaves out, brought together. The curves a
// path stands for are its own, except that a segment drawn as an arc of a circle (its handles
// symmetric about its chord and of the length an arc of its turn takes, the segment within 1e-3
// of the radius of the circle through its ends tangent to it there) stands for that circle.
// - A touch: where two different paths come within kContactDistance of each other without
//   crossing (a local least distance, also at an end of a segment: a corner of a polygon on a
//   circle), lie farther apart elsewhere on the piece (curves running along each other touch
//   nowhere in particular), and the curves they stand for meet there (within 1e-3 pt): curves
//   that only pass each other get no dot. Its dot lies on the anchor where the least distance
//   lies at a corner, else where the curves stood for touch (by a circle), else midway between
//   the two nearest points.
// - Meetings of two different paths that follow each other along the first path (on one
//   segment or two neighbouring ones of each path) are one meeting where the curves the paths
//   stand for do not lie apart between them, on the side where the drawn paths do, by more than
//   1e-3 pt (at the middle between them, where neither path turns a corner between them, or at a
//   corner of either path there): the records of one crossing (at an anchor that two arcs share),
//   the two crossings of a line with the arcs of a circle that bulge across it where the circle
//   touches the line, the crossings next to a corner of a polygon that lies on a curve. Crossings
//   between which the curves stood for lie apart are two meetings however near they keep, and so
//   are the crossings of a path that turns back at a corner (a line closed on itself), one on
//   each way. A meeting's dot lies on a corner of either path within the stretch that lies on
//   the other path (an end of an open path counts as a corner), else on the one crossing among
//   them, else on the nearest touch, else where the circle stood for touches the other curve,
//   else (a circle stood for that does not touch the other curve) on the crossing nearest the
//   middle where the curves stood for cross about the stretch and nowhere where they do not (the
//   arcs bulge across a curve the circle passes by), else midway across the middle of the
//   stretch.
// - A path's meetings with itself are its crossings, each a dot.
struct PathMeetings {
    IntersectionMap records;
    std::vector<ArtworkPoint> dots;
};
PathMeetings FindPathMeetings(std::span<const PathGeometry* const> paths);

// The meetings of a selection's paths and their dots together with the geometries read for them;
// the records refer to the geometries by their positions.
struct CurveIntersections {
    std::vector<std::unique_ptr<PathGeometry>> geometries;
    IntersectionMap records;
    std::vector<ArtworkPoint> dots;  // FindPathMeetings's
};
