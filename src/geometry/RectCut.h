#pragma once
// Cutting a path at the border of an axis-parallel rectangle: where it meets the border, the
// runs of the path that lie inside, and the pieces of those runs. Pure functions on
// PathGeometry; the command that replaces the selected paths by their pieces is
// Sorvane::RunCutByRect.

#include <optional>
#include <vector>

#include "geometry/PathGeometry.h"
#include "sdk/HostTypes.h"

// A rectangle with xmin < xmax and ymin < ymax (y up).
struct AxisRect {
    double xmin = 0.0;
    double ymin = 0.0;
    double xmax = 0.0;
    double ymax = 0.0;
};

// The rectangle of four anchors 0-1-2-3 whose sides run alternately along x and y (either
// side first, coordinates shared within 1e-7): the bounds of anchors 0 and 2. Empty for four
// points that form no such rectangle, or one whose width or height is within 1e-7 of 0.
std::optional<AxisRect> AxisRectOfCorners(const ArtworkPoint (&corners)[4]);

// The global parameters (segment + t, 0 ... segmentCount) where the path meets the border, in
// order: 0 first when the start point lies in the rectangle (borders included), segmentCount
// last when the end point does; per segment the roots of x = xmin, x = xmax, y = ymax,
// y = ymin in [0, 1] (within 1e-7) whose other coordinate lies in the rectangle's range
// (within 1e-7), sorted. A cut within 1e-6 of the one before it is dropped (a corner or an
// anchor met twice). Empty for a path without segments.
std::vector<double> RectCutList(const PathGeometry& path, const AxisRect& rect);

// A stretch of the path inside the rectangle, from global parameter start to end. On a closed
// path end < start marks the stretch that runs through the path's start point.
struct CutRun {
    double start = 0.0;
    double end = 0.0;
};

// The runs between consecutive cuts whose middle lies strictly inside the rectangle (by more
// than 1e-7), consecutive such intervals joined. On a closed path whose start and end lie
// inside, the last run (b, N) and the first (0, a) become one run (b, a) when they are two.
std::vector<CutRun> RectRuns(const PathGeometry& path, const std::vector<double>& cuts,
                             const AxisRect& rect);

// The open path of a run as three arrays of points (x, y interleaved): its ends are the split
// points, the path's own anchors between them keep their handles, and the split parts of
// straight segments (handles on their anchors) keep their handles on their anchors. A run
// through the start point of a closed path goes around from start to end, also when both lie
// in one segment. An end exactly on an anchor gives no second anchor there. Empty arrays when
// the run is shorter than 1e-7.
struct PiecePoints {
    std::vector<double> anchors;
    std::vector<double> inHandles;
    std::vector<double> outHandles;

    int Count() const { return static_cast<int>(anchors.size() / 2); }
};
PiecePoints RectRunPiece(const PathGeometry& path, const CutRun& run);
