#pragma once
// Where paths of cubic segments cross or touch one another or themselves. Every segment is cut
// into pieces on which x and y are monotone and the curve bends one way only; pieces whose boxes
// meet are solved pairwise by one of four solvers chosen by their shapes, and anchors that
// coincide are reported by a rule of their own. Pure functions on PathGeometry; the command that
// puts a dot on every meeting is Sorvane::RunDotAtIntersect.

#include <map>
#include <memory>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "geometry/PathGeometry.h"
#include "sdk/HostTypes.h"

// One meeting of two paths: the point (document coordinates) and the global parameters of the
// point on the first and on the second path (for coinciding anchors the anchor indices).
struct IntersectionRecord {
    double x = 0.0;
    double y = 0.0;
    double firstParameter = 0.0;
    double secondParameter = 0.0;
};

// The records of each pair (first path, second path) by positions in the path list, first <=
// second (a path is paired with itself for its self-meetings); pairs without records have no
// entry.
using IntersectionMap = std::map<std::pair<int, int>, std::vector<IntersectionRecord>>;

// Ascending global parameters from 0 to segmentCount that cut every segment where x' or y'
// changes sign or the curve's bending does. Values within 1e-6 of the value before them are
// dropped; values within 1e-7 of an integer are stored as that integer.
std::vector<double> IntersectionSplitList(const PathGeometry& path);

// The part of one segment between two consecutive split parameters.
struct CurvePiece {
    int segment = 0;
    double t0 = 0.0, t1 = 0.0, tm = 0.0;  // local range and its middle
    double tL = 0.0, tR = 0.0;            // local parameters of the left and the right end
    double xL = 0.0, yL = 0.0, xR = 0.0, yR = 0.0;
    bool rising = false;   // x' y' > 0 at tm
    bool bendsUp = false;  // (x' y'' - x'' y') x' >= 0 at tm
    // The inner control points of the piece as a cubic of its own (its t0 end, these two, its
    // t1 end): the piece lies in their convex hull.
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

// The pieces between consecutive split parameters, in split order. The right end is the end
// of larger x; with equal x, the t1 end is the left one.
std::vector<CurvePiece> CurvePieces(const PathGeometry& path, const std::vector<double>& splits);

// A path with its pieces.
struct PiecedPath {
    const PathGeometry* path = nullptr;
    std::vector<CurvePiece> pieces;
};
PiecedPath MakePiecedPath(const PathGeometry& path);

// The segment pairs (segment of the first path, of the second) that the straight-segment
// solver has treated as wholes during one path pair.
using SolvedSegmentPairs = std::set<std::pair<int, int>>;

// One step of the pair loop: piece a of the first path against piece b of the second (samePath
// when both are one path, then b > a). A pair with a straight segment is solved once per
// segment pair as two whole segments; other pairs are tested by their boxes (adjacent pieces of
// one path must overlap, others touch within 1e-6) and solved by the solver their shapes choose.
// Appends the meetings found, each brought within 1e-6 pt of both curves or dropped; meetings
// at anchors of both paths are left to IntersectAnchors. Two pieces that run along each other
// yield nothing.
void IntersectPiecePair(const PiecedPath& first, int a, const PiecedPath& second, int b,
                        bool samePath, SolvedSegmentPairs& solved,
                        std::vector<IntersectionRecord>& records);

// Appends a record for every anchor of first that lies on an anchor of second within 1e-7 in x
// and y (samePath: each pair of distinct anchors once), with the anchor indices as parameters,
// in anchor order.
void IntersectAnchors(const PathGeometry& first, const PathGeometry& second, bool samePath,
                      std::vector<IntersectionRecord>& records);

// Every meeting of every pair of paths (each path also with itself): the records of
// IntersectPiecePair in the order of the pair loop (pairs by path positions, then pieces in
// split order), followed by those of IntersectAnchors. Only piece pairs whose boxes come near
// each other are visited: pieces are sorted by x and swept.
IntersectionMap FindPathIntersections(std::span<const PathGeometry* const> paths);

// The points of the records in map order, each skipped when it lies within 1e-6 pt of an
// earlier record's point.
std::vector<ArtworkPoint> DistinctIntersectionPoints(const IntersectionMap& records);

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
// - Meetings of one pair of paths that follow each other along the first path (on one segment
//   or two neighbouring ones of each path) are one meeting where the curves the paths stand for
//   do not lie apart between them, on the side where the drawn paths do, by more than 1e-3 pt
//   (at the middle between them or at a corner of either path there): the two crossings of a
//   line with the arcs of a circle that bulge across it where the circle touches the line, the
//   crossings next to a corner of a polygon that lies on a curve. Crossings between which the
//   curves stood for lie apart are two meetings however near they keep. A meeting's dot lies on
//   a corner of either path within the stretch that lies on the other path (an end of an open
//   path counts as a corner), else on the one crossing among them, else on the nearest touch,
//   else where the circle stood for touches the other curve (none where it does not reach it:
//   the arcs bulge across a curve the circle passes by), else midway across the middle of the
//   stretch.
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
