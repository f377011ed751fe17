#pragma once

// Helpers of the intersection tests (CurveIntersection_test.cpp, PathIntersections_test.cpp,
// PathMeetings_test.cpp): a parabola arc as a path, the search, records checked against their
// paths and against other records, random paths.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "PathFixtures.h"
#include "geometry/CurveIntersection.h"
#include "geometry/PathGeometry.h"
#include "geometry/PathIntersections.h"

namespace intersectionhelpers {

// One cubic segment from a quadratic Bezier: the parabola arc it draws.
inline std::vector<fixtures::Anchor> Quadratic(double x0, double y0, double qx, double qy,
                                               double x2, double y2)
{
    return {{x0, y0, x0, y0, x0 + 2 * (qx - x0) / 3, y0 + 2 * (qy - y0) / 3},
            {x2, y2, x2 + 2 * (qx - x2) / 3, y2 + 2 * (qy - y2) / 3, x2, y2}};
}

inline IntersectionMap Search(const std::vector<const PathGeometry*>& paths)
{
    return FindPathIntersections(paths);
}

inline double Distance(double x0, double y0, double x1, double y1)
{
    return std::hypot(x1 - x0, y1 - y0);
}

// Every record lies within 1e-6 pt of the points at its parameters on both paths.
inline void ExpectOnBothPaths(const std::vector<const PathGeometry*>& paths,
                              const IntersectionMap& found, const std::string& where)
{
    for (const auto& [pair, records] : found) {
        const PathGeometry& first = *paths[static_cast<std::size_t>(pair.first)];
        const PathGeometry& second = *paths[static_cast<std::size_t>(pair.second)];
        for (const IntersectionRecord& r : records) {
            EXPECT_LE(Distance(r.x, r.y, first.PointXAt(r.firstParameter),
                               first.PointYAt(r.firstParameter)),
                      1e-6)
                << where << ": pair " << pair.first << "-" << pair.second << " at " << r.x << ", "
                << r.y;
            EXPECT_LE(Distance(r.x, r.y, second.PointXAt(r.secondParameter),
                               second.PointYAt(r.secondParameter)),
                      1e-6)
                << where << ": pair " << pair.first << "-" << pair.second << " at " << r.x << ", "
                << r.y;
        }
    }
}

// A random path of `segments` cubics with every control point in the box [0, size]^2, some of
// its segments straight when straightShare > 0.
inline PathGeometry RandomPath(std::mt19937_64& random, int segments, double size,
                               double straightShare)
{
    std::uniform_real_distribution<double> coordinate(0, size), unit(0, 1);
    std::vector<fixtures::Anchor> anchors;
    for (int k = 0; k <= segments; ++k)
        anchors.push_back({coordinate(random), coordinate(random), coordinate(random),
                           coordinate(random), coordinate(random), coordinate(random)});
    for (int k = 0; k < segments; ++k) {
        if (unit(random) >= straightShare) continue;
        fixtures::Anchor& a = anchors[static_cast<std::size_t>(k)];
        fixtures::Anchor& b = anchors[static_cast<std::size_t>(k + 1)];
        a.outX = a.x, a.outY = a.y, b.inX = b.x, b.inY = b.y;
    }
    return fixtures::OpenPath(anchors);
}

// The same pairs with the same records, bit for bit, in the same order.
inline void ExpectSameRecords(const IntersectionMap& expected, const IntersectionMap& found,
                              const std::string& where)
{
    ASSERT_EQ(found.size(), expected.size()) << where;
    for (const auto& [pair, records] : expected) {
        ASSERT_TRUE(found.contains(pair)) << where << ": pair " << pair.first << "-" << pair.second;
        const std::vector<IntersectionRecord>& other = found.at(pair);
        ASSERT_EQ(other.size(), records.size()) << where;
        for (std::size_t k = 0; k < records.size(); ++k) {
            EXPECT_EQ(other[k].x, records[k].x) << where;
            EXPECT_EQ(other[k].y, records[k].y) << where;
            EXPECT_EQ(other[k].firstParameter, records[k].firstParameter) << where;
            EXPECT_EQ(other[k].secondParameter, records[k].secondParameter) << where;
        }
    }
}

}  // namespace intersectionhelpers
