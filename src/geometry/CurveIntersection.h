#pragma once
// Where paths of cubic segments cross or touch one another or themselves, one pair of pieces at a
// time. Every segment is cut into pieces on which x and y are monotone and the curve bends one way
// only; pieces whose boxes meet are solved pairwise by one of four solvers chosen by their shapes,
// and anchors that coincide are reported by a rule of their own. Pure functions on PathGeometry.
// The search over many paths is geometry/PathIntersections.h's, the dots of their meetings
// geometry/PathMeetings.h's; the command that puts a dot on every meeting is
// Sorvane::RunDotAtIntersect.

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "geometry/PathGeometry.h"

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
