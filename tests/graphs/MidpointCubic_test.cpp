#include "graphs/MidpointCubic.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// The point of the cubic Bezier segment at t.
PlaneVector At(const PlaneVector& p0, const CubicHandles& h, const PlaneVector& p3, double t)
{
    const double r = 1 - t;
    const double b0 = r * r * r, b1 = 3 * r * r * t, b2 = 3 * r * t * t, b3 = t * t * t;
    return {b0 * p0.x + b1 * h.p1.x + b2 * h.p2.x + b3 * p3.x,
            b0 * p0.y + b1 * h.p1.y + b2 * h.p2.y + b3 * p3.y};
}

struct MidpointCase {
    std::string name;
    // A curve sampled at both ends and in the middle: points, directions.
    PlaneVector p0, d0, p3, d1, q, dm;
    PlaneVector p1, p2;  // the expected handles
};

TEST(MidpointCubic, BuildsTheSegmentOfEachCase)
{
    const double third = 1.0 / 3;
    // clang-format off
    const MidpointCase cases[] = {
        // x = t + t^2, y = t^3 - t on [0, 1]: the end directions cross, and the cubic is
        // reproduced with its handles a third of the way along them.
        {"crossing directions: the 2 x 2 system",
         {0, 0}, {1, -1}, {2, 0}, {3, 2}, {0.75, -0.375}, {2, -0.25},
         {third, -third}, {1, -2 * third}},
        // x = t, y = t^3 on [-1, 1]: parallel directions (1, 3), the middle tangent (1, 0).
        {"parallel and steep",
         {-1, -1}, {1, 3}, {1, 1}, {1, 3}, {0, 0}, {1, 0},
         {-third, 1}, {third, -1}},
        // x = t^3, y = t on [-1, 1]: the same with x and y exchanged.
        {"parallel and flat",
         {-1, -1}, {3, 1}, {1, 1}, {3, 1}, {0, 0}, {0, 1},
         {1, -third}, {-1, third}},
        {"parallel, the middle tangent too: straight",
         {0, 0}, {1, 2}, {1, 2}, {2, 4}, {0.5, 1}, {3, 6},
         {0, 0}, {1, 2}},
        {"a zero start direction is parallel to every other: straight",
         {0, 0}, {0, 0}, {1, 1}, {1, 1}, {0.5, 0.7}, {1, 0},
         {0, 0}, {1, 1}},
        // Each row below has no finite answer without its safe rule.
        {"a tiny vertical direction counts as flat: infinite slope, straight",
         {0, 0}, {0, 5e-8}, {0, 1}, {0, 5e-8}, {0.1, 0.5}, {10, 0},
         {0, 0}, {0, 1}},
        {"undefined middle point: straight",
         {0, 0}, {1, 0}, {1, 1}, {0, 1}, {kNaN, 0.5}, {1, 1},
         {0, 0}, {1, 1}},
    };
    // clang-format on
    for (const MidpointCase& c : cases) {
        const CubicHandles h = FitMidpointCubic(c.p0, c.d0, c.p3, c.d1, c.q, c.dm);
        EXPECT_NEAR(h.p1.x, c.p1.x, kTight) << c.name;
        EXPECT_NEAR(h.p1.y, c.p1.y, kTight) << c.name;
        EXPECT_NEAR(h.p2.x, c.p2.x, kTight) << c.name;
        EXPECT_NEAR(h.p2.y, c.p2.y, kTight) << c.name;
    }
}

// A quarter of the unit circle: the segment passes through the circle's middle point at t = 1/2
// and leaves and arrives along the circle's tangents.
TEST(MidpointCubic, PassesThroughTheMiddlePointAlongTheEndDirections)
{
    const double s = std::sqrt(0.5);
    const PlaneVector p0{1, 0}, d0{0, 1}, p3{0, 1}, d1{-1, 0}, q{s, s}, dm{-s, s};
    const CubicHandles h = FitMidpointCubic(p0, d0, p3, d1, q, dm);
    const PlaneVector middle = At(p0, h, p3, 0.5);
    EXPECT_NEAR(middle.x, s, kTight);
    EXPECT_NEAR(middle.y, s, kTight);
    EXPECT_NEAR(h.p1.x, 1, kTight);
    EXPECT_NEAR(h.p2.y, 1, kTight);
    // The known handle length of a quarter circle through its middle point: 4 (sqrt 2 - 1) / 3.
    EXPECT_NEAR(h.p1.y, 4 * (std::sqrt(2.0) - 1) / 3, kTight);
}

}  // namespace
