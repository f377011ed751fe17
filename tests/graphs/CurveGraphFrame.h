#pragma once
// The frame of the tests of the graphs over drawn curves: the reference segment starts at
// (100, 100) and is 50 points a unit. Curves are given and graphs read back in graph units.

#include <cstddef>
#include <vector>

#include "figures/FigureList.h"
#include "sdk/HostTypes.h"

namespace curvegraphs {

constexpr double kOrigin = 100.0;
constexpr double kUnit = 50.0;
constexpr double kNear = 1e-9;

struct GraphPoint {
    double x;
    double y;
};

inline ArtworkPoint Doc(const GraphPoint& p)
{
    return {kOrigin + kUnit * p.x, kOrigin + kUnit * p.y};
}

// One path entry of the figure list in graph units.
struct Entry {
    std::vector<GraphPoint> anchors;
    std::vector<GraphPoint> in;
    std::vector<GraphPoint> out;
    StyleWord style = 0;

    // The point of segment k at t.
    GraphPoint At(std::size_t k, double t) const
    {
        const double u = 1 - t;
        const GraphPoint p[4] = {anchors[k], out[k], in[k + 1], anchors[k + 1]};
        const double w[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
        GraphPoint q{0, 0};
        for (int i = 0; i < 4; ++i) {
            q.x += w[i] * p[i].x;
            q.y += w[i] * p[i].y;
        }
        return q;
    }
};

inline std::vector<Entry> ReadEntries(const FigureList& list)
{
    std::vector<Entry> entries;
    for (int32_t i = 0; i < list.PathCount(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        Entry e;
        for (int32_t j = 0; j < list.pointCounts[k]; ++j) {
            const auto read = [&](const double* a) {
                return GraphPoint{(a[2 * j] - kOrigin) / kUnit, (a[2 * j + 1] - kOrigin) / kUnit};
            };
            e.anchors.push_back(read(list.anchors[k]));
            e.in.push_back(read(list.inHandles[k]));
            e.out.push_back(read(list.outHandles[k]));
        }
        e.style = list.styleWords[k];
        entries.push_back(e);
    }
    return entries;
}

}  // namespace curvegraphs
