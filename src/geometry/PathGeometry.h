#pragma once

// A path of cubic Bezier segments read once into per-segment polynomial coefficients.
//
// Segment i joins anchor i to anchor (i + 1) mod anchorCount. A closed path has anchorCount
// segments. An open path has anchorCount - 1 and, at index segmentCount (= anchorCount - 1),
// also holds the segment that would close it, from its last anchor back to its first, so
// that u = segmentCount evaluates to the last anchor. A position on the path is the global
// parameter u = segment index + t, t in [0, 1].
//
// Each of the 26 arrays has anchorCount + 4 entries; entries from anchorCount on are spare
// and never filled (they read as 0).

#include <cassert>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "geometry/Tolerance.h"
#include "sdk/HostTypes.h"

// The polynomials of a segment's coordinates and their derivatives, in one order of
// operations for PathGeometry's evaluators and the intersection search's pieces: a point
// evaluated from the arrays and one evaluated from copies of them are the same bits.
inline double EvalCubic(double c3, double c2, double c1, double c0, double t)
{
    return c3 * t * t * t + c2 * t * t + c1 * t + c0;
}
inline double EvalQuadratic(double c2, double c1, double c0, double t)
{
    return c2 * t * t + c1 * t + c0;
}
inline double EvalLinear(double c1, double c0, double t) { return c1 * t + c0; }

class PathGeometry {
public:
    int32_t segmentCount = 0;
    int16_t anchorCount = 0;
    bool closed = false;
    uint8_t reserved = 0;

    // x(t) = xCoef3 t^3 + xCoef2 t^2 + xCoef1 t + xCoef0, y likewise.
    double* xCoef3 = nullptr;
    double* xCoef2 = nullptr;
    double* xCoef1 = nullptr;
    double* xCoef0 = nullptr;
    double* yCoef3 = nullptr;
    double* yCoef2 = nullptr;
    double* yCoef1 = nullptr;
    double* yCoef0 = nullptr;
    // x'(t) = dxCoef2 t^2 + dxCoef1 t + dxCoef0, y likewise.
    double* dxCoef2 = nullptr;
    double* dxCoef1 = nullptr;
    double* dxCoef0 = nullptr;
    double* dyCoef2 = nullptr;
    double* dyCoef1 = nullptr;
    double* dyCoef0 = nullptr;
    // x''(t) = ddxCoef1 t + ddxCoef0, y likewise.
    double* ddxCoef1 = nullptr;
    double* ddxCoef0 = nullptr;
    double* ddyCoef1 = nullptr;
    double* ddyCoef0 = nullptr;
    // Control points: start anchor, its out handle, the in handle of the end anchor, the end
    // anchor.
    double* x0 = nullptr;
    double* x1 = nullptr;
    double* x2 = nullptr;
    double* x3 = nullptr;
    double* y0 = nullptr;
    double* y1 = nullptr;
    double* y2 = nullptr;
    double* y3 = nullptr;

    // Empty: no arrays, counts 0.
    PathGeometry() = default;
    // Reads a host path art (see LoadFromArt).
    explicit PathGeometry(ArtHandle art);
    // Builds an open path of n + 1 anchors (see LoadFromArrays).
    PathGeometry(const double* anchors, const double* inHandles, const double* outHandles, int n);

    PathGeometry(const PathGeometry&) = delete;
    PathGeometry& operator=(const PathGeometry&) = delete;
    // A moved-from PathGeometry is empty.
    PathGeometry(PathGeometry&& other) noexcept;
    PathGeometry& operator=(PathGeometry&& other) noexcept;
    ~PathGeometry() = default;

    static PathGeometry ConstructFromArt(ArtHandle art) { return PathGeometry(art); }
    static PathGeometry ConstructFromArrays(const double* anchors, const double* inHandles,
                                            const double* outHandles, int n)
    {
        return PathGeometry(anchors, inHandles, outHandles, n);
    }
    // Deletes a PathGeometry created with new.
    void Destroy() { delete this; }

    // Sets anchorCount and closed, segmentCount = anchorCount + (closed ? 1 : 0) - 1, and
    // allocates the 26 arrays of anchorCount + 4 zeroed entries, replacing any held before.
    // An anchorCount outside [0, 32767] leaves the object empty and returns false.
    bool Allocate(int anchorCount, bool closed);

    // Reads the segment count, the closed flag and the segment records of a path art through
    // the path suite. The host's results are not examined; without a path suite, or for a
    // path the host reports no segments of, the object holds no anchors. This and the art
    // constructor are defined with the figure output (figures/PathArtReading.cpp): the kernel
    // library itself reads no document.
    void LoadFromArt(ArtHandle art);

    // An open path of n + 1 anchors from three arrays of n + 1 points each, x and y
    // interleaved (point k at [2k], [2k + 1]): anchors, in handles, out handles.
    // n < 0 or n + 1 > 32767 leaves the object empty.
    void LoadFromArrays(const double* anchors, const double* inHandles, const double* outHandles,
                        int n);

    // Recomputes the 18 coefficient entries of index i from its control points.
    void ComputeCoefficients(int i);

    // Evaluation on segment i at t. Nothing is checked: i must lie in [0, anchorCount);
    // t outside [0, 1] extrapolates the polynomial.
    double PointX(int i, double t) const
    {
        assert(ValidIndex(i));
        return EvalCubic(xCoef3[i], xCoef2[i], xCoef1[i], xCoef0[i], t);
    }
    double PointY(int i, double t) const
    {
        assert(ValidIndex(i));
        return EvalCubic(yCoef3[i], yCoef2[i], yCoef1[i], yCoef0[i], t);
    }
    double DerivX(int i, double t) const
    {
        assert(ValidIndex(i));
        return EvalQuadratic(dxCoef2[i], dxCoef1[i], dxCoef0[i], t);
    }
    double DerivY(int i, double t) const
    {
        assert(ValidIndex(i));
        return EvalQuadratic(dyCoef2[i], dyCoef1[i], dyCoef0[i], t);
    }
    double SecondDerivX(int i, double t) const
    {
        assert(ValidIndex(i));
        return EvalLinear(ddxCoef1[i], ddxCoef0[i], t);
    }
    double SecondDerivY(int i, double t) const
    {
        assert(ValidIndex(i));
        return EvalLinear(ddyCoef1[i], ddyCoef0[i], t);
    }

    // The same at a global parameter u: segment floor(u), t = u - floor(u).
    double PointXAt(double u) const { return PointX(SegmentOf(u), u - std::floor(u)); }
    double PointYAt(double u) const { return PointY(SegmentOf(u), u - std::floor(u)); }
    double DerivXAt(double u) const { return DerivX(SegmentOf(u), u - std::floor(u)); }
    double DerivYAt(double u) const { return DerivY(SegmentOf(u), u - std::floor(u)); }
    double SecondDerivXAt(double u) const { return SecondDerivX(SegmentOf(u), u - std::floor(u)); }
    double SecondDerivYAt(double u) const { return SecondDerivY(SegmentOf(u), u - std::floor(u)); }

    // Derivatives at a join: with towardNext false and t within 1e-7 of 0, the value at t = 1
    // of the previous segment ((i - 1 + anchorCount) mod anchorCount); with towardNext true
    // and t within 1e-7 of 1, the value at t = 0 of the next segment ((i + 1) mod
    // anchorCount); otherwise segment i's own value at t.
    double DerivXAcrossJoin(int i, double t, bool towardNext) const;
    double DerivYAcrossJoin(int i, double t, bool towardNext) const;
    double SecondDerivXAcrossJoin(int i, double t, bool towardNext) const;
    double SecondDerivYAcrossJoin(int i, double t, bool towardNext) const;

    // Reads the path as the graph of y = f(x) in a frame with origin (originX, originY) and
    // unit length unit, at (i, t); each output given receives: value = (y - originY) / unit,
    // slope = y' / x', second = unit (x' y'' - x'' y') / x'^3. originX does not enter.
    // A vertical tangent gives a non-finite slope and second derivative.
    void EvalAsGraph(int i, double t, double originX, double originY, double unit, double* value,
                     double* slope, double* second) const;

    // True when 0 <= i < segmentCount and both handles of segment i lie on their anchors
    // (each coordinate within 1e-7).
    bool IsStraightSegment(int i) const
    {
        if (i < 0 || i >= segmentCount) return false;
        return IsApproxEqual(x0[i], x1[i]) && IsApproxEqual(x2[i], x3[i]) &&
               IsApproxEqual(y0[i], y1[i]) && IsApproxEqual(y2[i], y3[i]);
    }

    // An open path of two anchors whose one segment is straight.
    bool IsStraightTwoPointPath() const;

    // Every control point of every index in [0, anchorCount) becomes
    // ((x - originX) / unit, (y - originY) / unit); coefficients recomputed.
    void MapToGraphUnits(double originX, double originY, double unit);

    // Reverses the direction of the path (an open path's closing segment included);
    // coefficients recomputed.
    void Reverse();

    // Appends the parameters in [0, 1] (within 1e-7) at which segment i meets the infinite
    // line through (x1, y1) and (x2, y2): t, or i + t when asGlobal. In the root order of
    // SolvePolynomial: not sorted, not clamped, not deduplicated. A segment on the line or
    // straight and parallel to it adds nothing.
    void IntersectSegmentWithLine(double lx1, double ly1, double lx2, double ly2, int i,
                                  std::vector<double>& crossings, bool asGlobal) const;

    // Appends (i, t) for every crossing of every segment i in [0, segmentCount) with the
    // infinite line, segments in index order.
    void IntersectWithLine(double lx1, double ly1, double lx2, double ly2,
                           std::vector<std::pair<int, double>>& pairs) const;

    // For a path drawn left to right as a graph: from segment i upward (negative i counts as
    // 0), the first segment whose anchors' x enclose x (within 1e-7) is intersected with the
    // vertical line at x; at its first crossing the outputs are filled as EvalAsGraph does,
    // i becomes that segment and true is returned. On a segment whose x rises or falls
    // throughout, a crossing that misses x (two roots next to an anchor with a retracted handle,
    // given as one) is found again by halving. False (i and outputs untouched) when no
    // segment encloses x or the enclosing one has no crossing.
    bool EvaluateGraphAtX(int& i, double x, double originX, double originY, double unit,
                          double* value, double* slope, double* second) const;

    // Cuts the part between global parameters u1 and u2 (in [0, segmentCount]) into result,
    // replacing whatever it held (it may be this path itself): an open path from the point at
    // u1 to the point at u2, whose segments 0 .. result.segmentCount - 1 hold control points
    // and coefficients; unlike a loaded path it holds no closing segment. An end on an anchor
    // ends the segment before it. Without otherWay the piece is the direct arc, which never
    // passes the start point of a closed path; otherWay, on a closed path, takes the arc
    // through the start point instead (callers pass false for open paths). Equal parameters
    // (within 1e-7), non-finite ones or ones outside [0, anchorCount] leave result empty
    // (segmentCount 0).
    void ExtractSubPath(double u1, double u2, bool otherWay, PathGeometry& result) const;

private:
    bool ValidIndex(int i) const { return xCoef3 != nullptr && i >= 0 && i < anchorCount + 4; }
    static int SegmentOf(double u) { return static_cast<int>(std::floor(u)); }
    void BindArrays();
    void Release();

    std::vector<double> storage_;
};
