#pragma once
// Internal: what the pieces and the pair solvers (CurveIntersection.cpp) share with the search
// over many paths (PathIntersections.cpp) and the meetings that become dots (PathMeetings.cpp):
// their tolerances, points on a segment, the hull test of two pieces, the split lists and pieces
// appended to one array, and the solve of one piece pair.

#include <span>
#include <vector>

#include "geometry/CurveIntersection.h"
#include "geometry/PathGeometry.h"
#include "geometry/PlaneVector.h"
#include "geometry/Polynomial.h"

namespace intersection_impl {

// Parameters this near are one: duplicate split parameters, the test at an end and convergence.
inline constexpr double kParameterGap = 1e-6;
// A meeting's point lies this near to both curves, or it is no meeting.
inline constexpr double kMeetingDistance = 1e-6;
// How far apart two pieces' triangles or control polygons must lie for the pair to be left
// unsolved.
inline constexpr double kHullMargin = 1e-3;

// The point and the derivative of segment i of g at its local parameter t.
inline PlaneVector PointOn(const PathGeometry& g, int i, double t)
{
    return {g.PointX(i, t), g.PointY(i, t)};
}
inline PlaneVector SlopeOn(const PathGeometry& g, int i, double t)
{
    return {g.DerivX(i, t), g.DerivY(i, t)};
}

// What the hull tests read of a piece: its ends, its inner control points, which end is its
// t1 end, and its shape. The sweep keeps one with each piece it pairs, next to its box.
struct PieceOutline {
    double xL = 0.0, yL = 0.0, xR = 0.0, yR = 0.0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    bool t1Left = false;
    bool rising = false;
    bool bendsUp = false;
};

inline PieceOutline OutlineOf(const CurvePiece& c)
{
    return {c.xL, c.yL, c.xR, c.yR, c.x1, c.y1, c.x2, c.y2, c.tL == c.t1, c.rising, c.bendsUp};
}

// Whether two pieces whose boxes meet may come within `margin` of each other: false when their
// triangles lie apart (the cheaper test, first) or their control polygons do (or, for chords
// that do not cross, all their halves). The pieces lie in these hulls: pieces farther apart
// than the margin hold no meeting of their own, and are left unsolved.
bool HullsMayMeet(const PieceOutline& a, const PieceOutline& b, double margin);

// IntersectionSplitList appended to splits.
void AppendSplits(const PathGeometry& path, std::vector<double>& splits);

// CurvePieces appended to pieces.
void AppendPieces(const PathGeometry& path, std::span<const double> splits,
                  std::vector<CurvePiece>& pieces);

// A path and its pieces as the pair solvers read them: the pieces of a PiecedPath, or the
// stretch of one array that holds the pieces of every path of a search.
struct PiecesOf {
    const PathGeometry* path = nullptr;
    std::span<const CurvePiece> pieces;
};

// The buffers one piece pair's solvers fill, kept from pair to pair.
struct PairScratch {
    RootList roots;
    std::vector<IntersectionRecord> found;
};

// IntersectPiecePair with the pair's straightness known (either piece on a straight segment),
// its box and hull tests perhaps passed already (tested), and the buffers given.
void SolvePiecePair(const PiecesOf& first, int a, const PiecesOf& second, int b, bool samePath,
                    bool straightPair, bool tested, SolvedSegmentPairs& solved,
                    PairScratch& scratch, std::vector<IntersectionRecord>& records);

}  // namespace intersection_impl
