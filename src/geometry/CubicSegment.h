#pragma once

// One cubic Bezier segment as eight coordinates, and the hit record built on it.

#include <cstdint>
#include <utility>

#include "sdk/HostTypes.h"

// The handle factor of circles and dots drawn as four cubic arcs: 4 (sqrt(2) - 1) / 3, the
// handle length of a quarter circle per unit radius.
extern const double BezierCircleKappa;

struct CubicSegment {
    // Start anchor, its out handle, the in handle of the end anchor, the end anchor.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;

    CubicSegment() = default;
    CubicSegment(double ax0, double ay0, double ax1, double ay1, double ax2, double ay2, double ax3,
                 double ay3)
        : x0(ax0), y0(ay0), x1(ax1), y1(ay1), x2(ax2), y2(ay2), x3(ax3), y3(ay3)
    {}

    // The point at t by de Casteljau's scheme; t outside [0, 1] extrapolates.
    double PointX(double t) const;
    double PointY(double t) const;
    // The first derivative at t in Bernstein form.
    double DerivX(double t) const;
    double DerivY(double t) const;

    // The parameter of the point of the segment nearest to (px, py), for a segment that
    // crosses a side of the square of half-width radius around the point. The search starts
    // as FindNearestParamFromSquare and keeps its result wherever that is the nearest point
    // (within 5e-10); where it is not (it ended on a farther minimum, such as the other
    // branch of a hairpin, or left [0, 1]), the result is NearestParam. Returns true with t
    // in [0, 1] within 1e-7 (not clamped); false with t = -1 when the segment crosses no
    // side of the square (also when it lies wholly inside it).
    bool FindNearestParam(double px, double py, double radius, double& t) const;

    // The quick local search: from where the segment crosses the sides of the square of
    // half-width radius around the point, five Newton steps on the stationarity condition of
    // the squared distance. Returns true with t in [0, 1] within 1e-7 (not clamped); false
    // with t = -1 when the segment crosses no side of the square or the steps leave [0, 1].
    // The steps may end on a stationary point that is not the nearest.
    bool FindNearestParamFromSquare(double px, double py, double radius, double& t) const;

    // The parameter in [0, 1] of the point of the whole segment nearest to (px, py): the
    // nearer end, or a minimum of the squared distance inside, whose roots of the derivative
    // are isolated by the signs of its Bernstein coefficients and refined by bracketed Newton
    // steps. Ties go to t = 0, then to t = 1, then to the smaller parameter inside.
    double NearestParam(double px, double py) const;

    // The parameter in [0, 1] (within 1e-7) at which the segment passes through (px, py):
    // the first x root, in root order, that matches a y root within 1e-7. A coordinate that
    // is constant along the segment matches every parameter when it equals the point's
    // (within 1e-7). Returns false with t = -1 when the segment does not pass through it.
    bool FindParamOfPoint(double px, double py, double& t) const;

    // At most `steps` Newton steps from t toward a parameter where the squared distance from
    // (px, py) is stationary (d/dt |B(t) - P|^2 = 0). The result is not clamped to [0, 1]. The
    // steps stop early, keeping the last t, at a zero derivative or a step that is not finite.
    double NewtonNearestParam(double px, double py, double t, int steps) const;
};

// The hit lists' order of two (sort key, score) pairs, as HitCandidate::SortsBefore says.
inline bool SortKeysBefore(int32_t keyA, double scoreA, int32_t keyB, double scoreB)
{
    constexpr uint32_t kSelectedBit = 1u << 16;
    const auto a = static_cast<uint32_t>(keyA);
    const auto b = static_cast<uint32_t>(keyB);
    if ((a & kSelectedBit) != (b & kSelectedBit)) return (a & kSelectedBit) != 0;
    if ((a & 0xffffu) != (b & 0xffffu)) return (a & 0xffffu) < (b & 0xffffu);
    return scoreA < scoreB;
}

// A point found on a segment near the cursor, with the segment it lies on.
struct HitCandidate : CubicSegment {
    double hitX = 0;  // the point found
    double hitY = 0;
    double hitX2 = 0;  // a copy of the point as found
    double hitY2 = 0;
    int32_t segmentIndex = 0;  // index of the segment in its path
    double t = 0;              // parameter of the point on the segment
    double t2 = 0;             // a copy of t as found
    double score = 0;          // squared distance from the cursor minus the selection bias
    double score2 = 0;         // a copy of score as found
    ArtHandle art = nullptr;   // the path art
    bool straight = false;     // both handles lie on their anchors (within 1e-7)
    int32_t sortKey = -1;      // ordering key of the hit list

    HitCandidate() = default;
    // Sets the eight coordinates and sortKey -1; the hit test fills the rest.
    HitCandidate(double ax0, double ay0, double ax1, double ay1, double ax2, double ay2, double ax3,
                 double ay3)
        : CubicSegment(ax0, ay0, ax1, ay1, ax2, ay2, ax3, ay3)
    {}

    // straight = both handles lie on their anchors (each coordinate within 1e-7).
    void UpdateStraightFlag();
    // other.score > score.
    bool IsNearer(const HitCandidate& other) const { return other.score > score; }
    // The order of the hit list: a sort key with bit 16 set (selected art) first; then the
    // smaller low 16 bits of the key (unsigned); then the smaller score. A strict weak order
    // for scores that are not NaN.
    bool SortsBefore(const HitCandidate& other) const
    {
        return SortKeysBefore(sortKey, score, other.sortKey, other.score);
    }
};

// The parameters strictly between 0 and 1 where one coordinate of a cubic, with values y0, p1,
// p2, y1 at its anchors and handles, turns: the roots of its derivative,
// 3 (d0 (1 - t)^2 + 2 d1 (1 - t) t + d2 t^2). Returns how many (at most two) and writes them to t.
int TurningParameters(double y0, double p1, double p2, double y1, double t[2]);
// The smallest and largest value that one coordinate of the cubic with values p0, p1, p2, p3 at
// its anchors and handles takes: its ends and where it turns inside (0, 1).
std::pair<double, double> CubicRange(double p0, double p1, double p2, double p3);
