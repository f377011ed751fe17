/*
 * Checks PathGeometry against hand-made paths from PathFixtures.h: OpenPath builds through the
 * arrays constructor, ClosedPath through Allocate plus ComputeCoefficients per index. An open path
 * keeps an extra closing segment at index segmentCount, from its last anchor back to its first, so
 * per-index loops run to anchorCount. A global parameter u picks the segment by its integer part
 * and t by its fraction. The tests compare the stored polynomial coefficients with CubicSegment
 * built from the same control points, then cover derivatives at joins, straightness, graph-unit
 * evaluation, mapping, reversal, allocation limits and moves.
 */
#include "geometry/PathGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PathFixtures.h"
#include "geometry/CubicSegment.h"

namespace {

using fixtures::Anchor;
using fixtures::ClosedPath;
using fixtures::Corner;
using fixtures::OpenPath;

// Control points of index i, in the order x0, y0, x1, y1, x2, y2, x3, y3.
std::vector<double> ControlPoints(const PathGeometry& g, int i)
{
    // Returned as a vector so one EXPECT_EQ compares all eight values and prints both sides on
    // failure; i may be segmentCount to reach the closing segment.
    return {g.x0[i], g.y0[i], g.x1[i], g.y1[i], g.x2[i], g.y2[i], g.x3[i], g.y3[i]};
}

// Builds a CubicSegment from the stored control points only, so it serves as a reference that does
// not read the path's coefficient arrays.
CubicSegment SegmentAt(const PathGeometry& g, int i)
{
    return CubicSegment(g.x0[i], g.y0[i], g.x1[i], g.y1[i], g.x2[i], g.y2[i], g.x3[i], g.y3[i]);
}

// A default path owns no arrays, so every coefficient and control-point pointer starts null.
TEST(PathGeometryTest, EmptyPath)
{
    PathGeometry g;
    EXPECT_EQ(g.segmentCount, 0);
    EXPECT_EQ(g.anchorCount, 0);
    EXPECT_FALSE(g.closed);
    EXPECT_EQ(g.reserved, 0);
    EXPECT_EQ(g.xCoef3, nullptr);
    EXPECT_EQ(g.y3, nullptr);
}

// Three anchors reach the constructor as a count of 2, giving two real segments while index 2
// still holds the closing segment.
TEST(PathGeometryTest, OpenPathHoldsItsClosingSegment)
{
    const PathGeometry g =
        OpenPath({{10, 20, 5, 15, 15, 25}, {50, 60, 45, 55, 55, 65}, {90, 30, 85, 35, 95, 25}});
    EXPECT_EQ(g.segmentCount, 2);
    EXPECT_EQ(g.anchorCount, 3);
    EXPECT_FALSE(g.closed);
    // Segment 1: anchor 1 with its out handle to anchor 2 with its in handle.
    EXPECT_EQ(ControlPoints(g, 1), (std::vector<double>{50, 60, 55, 65, 85, 35, 90, 30}));
    // Index 2: from the third anchor (out handle) back to the first (in handle).
    EXPECT_EQ(ControlPoints(g, 2), (std::vector<double>{90, 30, 95, 25, 5, 15, 10, 20}));
    // u = 2.0 picks index 2 at t = 0, the start of the closing segment, which is the third anchor
    // (90, 30).
    EXPECT_EQ(g.PointXAt(2.0), 90.0);
    EXPECT_EQ(g.PointYAt(2.0), 30.0);
    EXPECT_EQ(g.PointXAt(0.0), 10.0);
    EXPECT_EQ(g.PointXAt(1.0), 50.0);
}

TEST(PathGeometryTest, ClosedPathOfThreeAnchors)
{
    // Closed from three corners: three real segments, the third running from (0, 100) back to (0,
    // 0).
    const PathGeometry g = ClosedPath({Corner(0, 0), Corner(100, 0), Corner(0, 100)});
    EXPECT_EQ(g.segmentCount, 3);
    EXPECT_TRUE(g.closed);
    // u = 2.5 lies on the segment from the third anchor (0, 100) back to the first (0, 0).
    EXPECT_NEAR(g.PointXAt(2.5), 0.0, 1e-12);
    EXPECT_NEAR(g.PointYAt(2.5), 50.0, 1e-12);
}

TEST(PathGeometryTest, CoefficientsOfStraightSegments)
{
    // Handles on the anchors.
    PathGeometry onAnchors = OpenPath({Corner(10, 0), Corner(70, 30)});
    // With x0 = x1 = 10 and x2 = x3 = 70, the cubic coefficient is -10 + 30 - 210 + 70 = -120 = 2
    // * (10 - 70), the quadratic is 30 - 60 + 210 = 180, and the linear 3 * (x1 - x0) is zero.
    EXPECT_EQ(onAnchors.xCoef3[0], 2 * (10 - 70));
    EXPECT_EQ(onAnchors.xCoef2[0], -3 * (10 - 70));
    EXPECT_EQ(onAnchors.xCoef1[0], 0.0);
    EXPECT_EQ(onAnchors.xCoef0[0], 10.0);
    // Handles at the thirds of the chord: a linear polynomial.
    PathGeometry thirds = OpenPath({{0, 0, 0, 0, 100, 50}, {300, 150, 200, 100, 300, 150}});
    // With x at 0, 100, 200, 300 the cubic and quadratic terms cancel exactly and x(t) = 300t, so
    // the line is traversed at constant speed.
    EXPECT_EQ(thirds.xCoef3[0], 0.0);
    EXPECT_EQ(thirds.xCoef2[0], 0.0);
    EXPECT_EQ(thirds.xCoef1[0], 300.0);
    EXPECT_EQ(thirds.yCoef3[0], 0.0);
    EXPECT_EQ(thirds.yCoef2[0], 0.0);
    EXPECT_EQ(thirds.yCoef1[0], 150.0);
}

TEST(PathGeometryTest, PolynomialFormAgreesWithDeCasteljau)
{
    const PathGeometry g = OpenPath(fixtures::Wiggle());
    for (int i = 0; i <= g.segmentCount; ++i) {
        const CubicSegment s = SegmentAt(g, i);
        // The derivative arrays are the power rule applied to the point coefficients: 3a for dt^2
        // and 6a for the second derivative's t term.
        EXPECT_EQ(g.dxCoef2[i], 3 * g.xCoef3[i]);
        EXPECT_EQ(g.ddyCoef1[i], 6 * g.yCoef3[i]);
        for (double t = 0; t <= 1.0; t += 0.125) {
            EXPECT_NEAR(g.PointX(i, t), s.PointX(t), 1e-10);
            EXPECT_NEAR(g.PointY(i, t), s.PointY(t), 1e-10);
            EXPECT_NEAR(g.DerivX(i, t), s.DerivX(t), 1e-10);
            EXPECT_NEAR(g.DerivY(i, t), s.DerivY(t), 1e-10);
            if (t < 1) {  // i + 1 starts the next segment
                EXPECT_EQ(g.PointXAt(i + t), g.PointX(i, t));
                EXPECT_EQ(g.DerivYAt(i + t), g.DerivY(i, t));
                EXPECT_EQ(g.SecondDerivXAt(i + t), g.SecondDerivX(i, t));
                EXPECT_EQ(g.SecondDerivYAt(i + t), g.SecondDerivY(i, t));
            }
        }
        // The second derivative is the slope of the first.
        const double h = 1e-6;
        // Central difference with h = 1e-6; truncation and rounding stay well inside the 1e-4
        // tolerance.
        EXPECT_NEAR(g.SecondDerivX(i, 0.4), (g.DerivX(i, 0.4 + h) - g.DerivX(i, 0.4 - h)) / (2 * h),
                    1e-4);
    }
}

TEST(PathGeometryTest, DerivativesAcrossJoins)
{
    const PathGeometry g = OpenPath(fixtures::Wiggle());
    // Segment 0's derivative at t = 1 is the sum of its derivative coefficients.
    const double prevDx1 = g.dxCoef2[0] + g.dxCoef1[0] + g.dxCoef0[0];
    // A t within a small distance of 0 with the flag false reads the previous segment's end, while
    // the flag true evaluates the segment itself; values near 1 with the flag true take the next
    // segment's start, and t = 0.5 is unaffected.
    EXPECT_EQ(g.DerivXAcrossJoin(1, 1e-8, false), prevDx1);
    EXPECT_EQ(g.DerivXAcrossJoin(1, 1e-8, true), g.DerivX(1, 1e-8));
    EXPECT_EQ(g.DerivYAcrossJoin(1, 0.0, false), g.dyCoef2[0] + g.dyCoef1[0] + g.dyCoef0[0]);
    EXPECT_EQ(g.DerivYAcrossJoin(1, 1 - 5e-8, true), g.dyCoef0[2]);
    EXPECT_EQ(g.SecondDerivXAcrossJoin(1, 0.0, false), g.ddxCoef1[0] + g.ddxCoef0[0]);
    EXPECT_EQ(g.SecondDerivYAcrossJoin(1, 1.0, true), g.ddyCoef0[2]);
    EXPECT_EQ(g.SecondDerivYAcrossJoin(1, 0.5, true), g.SecondDerivY(1, 0.5));
    // At the start of an open path the previous segment is the closing one.
    EXPECT_EQ(g.DerivXAcrossJoin(0, 0.0, false), g.dxCoef2[3] + g.dxCoef1[3] + g.dxCoef0[3]);
    // At the end of the last real segment the next one is the closing one.
    EXPECT_EQ(g.DerivXAcrossJoin(2, 1.0, true), g.dxCoef0[3]);
}

TEST(PathGeometryTest, StraightnessTests)
{
    // Straight corner segments pass; indices outside the real segments, including the closing one,
    // are refused.
    PathGeometry twoPoint = OpenPath({Corner(0, 0), Corner(10, 5)});
    EXPECT_TRUE(twoPoint.IsStraightSegment(0));
    EXPECT_TRUE(twoPoint.IsStraightTwoPointPath());
    // The closing segment (index segmentCount) is straight but not a segment of the path.
    EXPECT_FALSE(twoPoint.IsStraightSegment(1));
    EXPECT_FALSE(twoPoint.IsStraightSegment(-1));

    // Handles 5e-8 off the chord still count as straight, while 2e-7 below does not, so the
    // tolerance lies between these.
    PathGeometry nearlyStraight = OpenPath({{0, 0, 0, 0, 5e-8, 0}, {10, 5, 10, 5 - 5e-8, 10, 5}});
    EXPECT_TRUE(nearlyStraight.IsStraightTwoPointPath());
    PathGeometry curved = OpenPath({{0, 0, 0, 0, 2e-7, 0}, Corner(10, 5)});
    EXPECT_FALSE(curved.IsStraightSegment(0));
    EXPECT_FALSE(curved.IsStraightTwoPointPath());

    // Index 1 is a real segment of a closed path, yet a closed path never counts as a two-point
    // path; three collinear anchors do not either.
    const PathGeometry closedTwo = ClosedPath({Corner(0, 0), Corner(10, 5)});
    EXPECT_TRUE(closedTwo.IsStraightSegment(1));
    EXPECT_FALSE(closedTwo.IsStraightTwoPointPath());
    EXPECT_FALSE(OpenPath({Corner(0, 0), Corner(1, 0), Corner(2, 0)}).IsStraightTwoPointPath());
}

TEST(PathGeometryTest, EvalAsGraph)
{
    // Origin (100, 200) and unit 100 map the midpoint (200, 300) to graph (1, 1), so value is 1,
    // slope 1 along the 45-degree line and second derivative 0.
    const PathGeometry g = OpenPath({{100, 200, 100, 200, 100 + 200.0 / 3, 200 + 200.0 / 3},
                                     {300, 400, 300 - 200.0 / 3, 400 - 200.0 / 3, 300, 400}});
    double value = 0, slope = 0, second = -1;
    g.EvalAsGraph(0, 0.5, 100, 200, 100, &value, &slope, &second);
    EXPECT_NEAR(value, 1.0, 1e-12);
    EXPECT_NEAR(slope, 1.0, 1e-12);
    EXPECT_NEAR(second, 0.0, 1e-12);

    // A parabola y = x^2 drawn in graph units: value, slope 2x and second derivative 2.
    // The cubic through (0,0) with handles (1/3, 0), (2/3, 1/3) and end (1, 1) is exactly x^2.
    const PathGeometry parabola =
        OpenPath({{0, 0, 0, 0, 1.0 / 3, 0}, {1, 1, 2.0 / 3, 1.0 / 3, 1, 1}});
    double only = 0;
    // Null output pointers are skipped. On the parabola x(t) = t and y(t) = t^2, so at t = 0.5
    // slope 2x is 1, value 0.25 and second derivative 2.
    parabola.EvalAsGraph(0, 0.5, 0, 0, 1, nullptr, &only, nullptr);
    EXPECT_NEAR(only, 1.0, 1e-12);
    parabola.EvalAsGraph(0, 0.5, 0, 0, 1, &value, &slope, &second);
    EXPECT_NEAR(value, 0.25, 1e-12);
    EXPECT_NEAR(second, 2.0, 1e-12);

    // A vertical tangent gives non-finite slope and second derivative.
    const PathGeometry vertical = OpenPath({Corner(0, 0), Corner(0, 10)});
    // dx/dt is zero on a vertical line, so dividing by it gives an infinity or NaN rather than a
    // number.
    vertical.EvalAsGraph(0, 0.5, 0, 0, 1, &value, &slope, &second);
    EXPECT_TRUE(std::isinf(slope) || std::isnan(slope));
    EXPECT_TRUE(std::isinf(second) || std::isnan(second));
}

TEST(PathGeometryTest, MapToGraphUnits)
{
    PathGeometry g = OpenPath(fixtures::Wiggle());
    const PathGeometry original = OpenPath(fixtures::Wiggle());
    // Origin (0, 0) and unit 1 must leave control points and coefficients bitwise equal.
    g.MapToGraphUnits(0, 0, 1);
    for (int i = 0; i < g.anchorCount; ++i) {
        EXPECT_EQ(ControlPoints(g, i), ControlPoints(original, i));
        EXPECT_EQ(g.xCoef3[i], original.xCoef3[i]);
    }
    // Each coordinate becomes (value - origin) / unit, e.g. x1 minus 100 over 20, and the
    // coefficients follow, as PointY shows.
    g.MapToGraphUnits(100, 50, 20);
    for (int i = 0; i < g.anchorCount; ++i) {
        EXPECT_DOUBLE_EQ(g.x1[i], (original.x1[i] - 100) / 20);
        EXPECT_DOUBLE_EQ(g.y2[i], (original.y2[i] - 50) / 20);
        EXPECT_NEAR(g.PointY(i, 0.3), (original.PointY(i, 0.3) - 50) / 20, 1e-12);
    }
}

TEST(PathGeometryTest, ReverseOpenPath)
{
    const PathGeometry original = OpenPath(fixtures::Wiggle());  // four anchors, three segments
    PathGeometry g = OpenPath(fixtures::Wiggle());
    g.Reverse();
    const auto flipped = [](const std::vector<double>& p) {
        return std::vector<double>{p[6], p[7], p[4], p[5], p[2], p[3], p[0], p[1]};
    };
    // Real segment k becomes original segment segmentCount - 1 - k with its four points in reverse
    // order; the closing segment stays at index 3, reversed in place.
    EXPECT_EQ(ControlPoints(g, 0), flipped(ControlPoints(original, 2)));
    EXPECT_EQ(ControlPoints(g, 1), flipped(ControlPoints(original, 1)));
    EXPECT_EQ(ControlPoints(g, 2), flipped(ControlPoints(original, 0)));
    EXPECT_EQ(ControlPoints(g, 3), flipped(ControlPoints(original, 3)));  // the closing segment
    // The path now runs from the former last anchor to the former first one.
    EXPECT_EQ(g.PointXAt(0), 300.0);
    EXPECT_EQ(g.PointXAt(3), 0.0);
    // u on the reversed path matches 3 - u on the original, and the derivative flips sign because
    // travel runs the other way.
    EXPECT_NEAR(g.PointXAt(0.3), original.PointXAt(2.7), 1e-9);
    EXPECT_NEAR(g.DerivYAt(0.3), -original.DerivYAt(2.7), 1e-9);

    // A second reversal must restore control points and the recomputed coefficients exactly.
    g.Reverse();
    for (int i = 0; i < g.anchorCount; ++i) {
        EXPECT_EQ(ControlPoints(g, i), ControlPoints(original, i));
        EXPECT_EQ(g.yCoef2[i], original.yCoef2[i]);
    }
}

TEST(PathGeometryTest, ReverseClosedAndShortPaths)
{
    // Counts from 1 cover a single-anchor path with no real segments, open or closed.
    for (int n = 1; n <= 5; ++n) {
        std::vector<fixtures::Anchor> anchors;
        for (int k = 0; k < n; ++k)
            anchors.push_back({k * 10.0, k * k * 1.0, k - 3.0, k + 2.0, k + 5.0, k - 1.0});
        for (const bool closed : {false, true}) {
            PathGeometry g = closed ? ClosedPath(anchors) : OpenPath(anchors);
            const PathGeometry original = closed ? ClosedPath(anchors) : OpenPath(anchors);
            g.Reverse();
            // Reversed, every real segment runs backward along the original path.
            const auto xAt = [](const PathGeometry& p, double u) {
                // The end of a path is the end of its last real segment.
                return u >= p.segmentCount && p.segmentCount > 0 ? p.PointX(p.segmentCount - 1, 1.0)
                                                                 : p.PointXAt(u);
            };
            // Steps of 0.25 reach u = segmentCount, where the lambda reads the end of the last
            // real segment instead of the closing segment's start.
            for (double u = 0; u <= g.segmentCount; u += 0.25)
                EXPECT_NEAR(xAt(g, u), xAt(original, g.segmentCount - u), 1e-9)
                    << "n " << n << " closed " << closed << " u " << u;
            g.Reverse();
            for (int i = 0; i < g.anchorCount; ++i)
                EXPECT_EQ(ControlPoints(g, i), ControlPoints(original, i));
        }
    }
}

TEST(PathGeometryTest, LoadFromArraysRejectsCountsOutsideTheRange)
{
    const double points[2] = {1, 2};
    // A negative count leaves the path empty with no arrays.
    PathGeometry negative(points, points, points, -1);
    EXPECT_EQ(negative.anchorCount, 0);
    EXPECT_EQ(negative.xCoef3, nullptr);

    // A count of 0 means one anchor and no real segments.
    PathGeometry single(points, points, points, 0);
    EXPECT_EQ(single.anchorCount, 1);
    EXPECT_EQ(single.segmentCount, 0);

    PathGeometry tooMany;
    // 32768 is refused and leaves no arrays; 32767 is accepted and, closed, gives that many
    // segments.
    EXPECT_FALSE(tooMany.Allocate(32768, false));
    EXPECT_EQ(tooMany.xCoef3, nullptr);
    EXPECT_TRUE(tooMany.Allocate(32767, true));
    EXPECT_EQ(tooMany.segmentCount, 32767);
}

TEST(PathGeometryTest, MoveLeavesTheSourceEmpty)
{
    PathGeometry source = OpenPath(fixtures::Wiggle());
    const double x = source.PointX(1, 0.5);
    // Moving out leaves the source empty with null arrays, while the target evaluates exactly as
    // the source did.
    PathGeometry target(std::move(source));
    EXPECT_EQ(source.anchorCount, 0);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(source.x0, nullptr);
    EXPECT_EQ(target.segmentCount, 3);
    EXPECT_EQ(target.PointX(1, 0.5), x);

    PathGeometry assigned;
    assigned = std::move(target);
    EXPECT_EQ(assigned.PointX(1, 0.5), x);
    EXPECT_EQ(target.segmentCount, 0);  // NOLINT(bugprone-use-after-move)

    // The heap copy is ended through Destroy instead of delete.
    PathGeometry* heap = new PathGeometry(OpenPath(fixtures::Wiggle()));
    EXPECT_EQ(heap->anchorCount, 4);
    heap->Destroy();
}

}  // namespace
