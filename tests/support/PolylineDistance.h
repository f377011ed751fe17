#pragma once
// Distances between drawn figures and the true curves they stand for, both read as dense
// polylines in document points.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "figures/FigureList.h"
#include "geometry/CubicSegment.h"
#include "graphs/MidpointCubic.h"

namespace figuretest {

using Polyline = std::vector<PlaneVector>;

// The distance of a point from a segment.
inline double DistanceToSegment(const PlaneVector& p, const PlaneVector& a, const PlaneVector& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    const double s =
        length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - a.x - s * dx, p.y - a.y - s * dy);
}

// Polylines indexed by abscissa (buckets of 1 pt): the distance of a point from them, exact up
// to 1 pt and 1 for anything farther.
class NearestLine {
public:
    explicit NearestLine(const std::vector<Polyline>& lines)
    {
        for (const Polyline& line : lines)
            for (std::size_t k = 0; k + 1 < line.size(); ++k) {
                const double lo = std::min(line[k].x, line[k + 1].x);
                const double hi = std::max(line[k].x, line[k + 1].x);
                for (auto b = static_cast<long>(std::floor(lo)); b <= static_cast<long>(hi); ++b)
                    buckets_[b].push_back({line[k], line[k + 1]});
            }
    }

    double Distance(const PlaneVector& p) const
    {
        double best = 1.0;
        const auto b = static_cast<long>(std::floor(p.x));
        for (long k = b - 1; k <= b + 1; ++k) {
            const auto found = buckets_.find(k);
            if (found == buckets_.end()) continue;
            for (const auto& [a, c] : found->second)
                best = std::min(best, DistanceToSegment(p, a, c));
        }
        return best;
    }

    // The largest distance of the lines' points from these (at most 1).
    double Farthest(const std::vector<Polyline>& lines) const
    {
        double worst = 0.0;
        for (const Polyline& line : lines)
            for (const PlaneVector& p : line) worst = std::max(worst, Distance(p));
        return worst;
    }

private:
    std::map<long, std::vector<std::pair<PlaneVector, PlaneVector>>> buckets_;
};

// Path entry i of the list as one polyline through 33 points of each of its pieces.
inline Polyline EntryPolyline(const FigureList& list, int32_t i)
{
    const auto k = static_cast<std::size_t>(i);
    const double* a = list.anchors[k];
    const double* in = list.inHandles[k];
    const double* out = list.outHandles[k];
    Polyline line;
    for (int32_t j = 0; j + 1 < list.pointCounts[k]; ++j) {
        const CubicSegment piece(a[2 * j], a[2 * j + 1], out[2 * j], out[2 * j + 1], in[2 * j + 2],
                                 in[2 * j + 3], a[2 * j + 2], a[2 * j + 3]);
        for (int u = j == 0 ? 0 : 1; u <= 32; ++u)
            line.push_back({piece.PointX(u / 32.0), piece.PointY(u / 32.0)});
    }
    return line;
}

// The length of a polyline.
inline double PolylineLength(const Polyline& line)
{
    double length = 0.0;
    for (std::size_t k = 0; k + 1 < line.size(); ++k)
        length += std::hypot(line[k + 1].x - line[k].x, line[k + 1].y - line[k].y);
    return length;
}

}  // namespace figuretest
