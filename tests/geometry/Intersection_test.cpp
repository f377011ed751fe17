#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "PathFixtures.h"
#include "RandomFamilies.h"
#include "geometry/PathGeometry.h"
#include "geometry/SegmentGeometry.h"

namespace {

using fixtures::Corner;
using fixtures::OpenPath;
using fixtures::ThirdsLine;

TEST(LineCrossingTest, CubicAgainstALine)
{
    const PathGeometry g = ThirdsLine();
    std::vector<double> crossings;
    g.IntersectSegmentWithLine(100, -1, 100, 1, 0, crossings, false);
    ASSERT_EQ(crossings.size(), 1u);
    EXPECT_NEAR(crossings[0], 1.0 / 3, 1e-15);

    // As a global value with i = 2 (appended, the earlier entry kept).
    PathGeometry three = OpenPath(
        {Corner(-600, 5), Corner(-300, 5), {0, 0, 0, 0, 100, 0}, {300, 0, 200, 0, 300, 0}});
    three.IntersectSegmentWithLine(100, -1, 100, 1, 2, crossings, true);
    ASSERT_EQ(crossings.size(), 2u);
    EXPECT_NEAR(crossings[1], 2.3333333333333333, 1e-15);
}

TEST(LineCrossingTest, HorizontalSegmentAndHorizontalLineNeverCross)
{
    const PathGeometry g = ThirdsLine();
    std::vector<double> crossings;
    g.IntersectSegmentWithLine(-50, 0, 50, 0, 0, crossings,
                               false);  // the line contains the segment
    g.IntersectSegmentWithLine(-50, 3, 50, 3, 0, crossings, false);
    const PathGeometry corners = OpenPath({Corner(0, 0), Corner(300, 0)});
    corners.IntersectSegmentWithLine(-50, 0, 50, 0, 0, crossings, false);
    EXPECT_TRUE(crossings.empty());
}

TEST(LineCrossingTest, CurveCrossedSeveralTimesKeepsRootOrder)
{
    // An S-shaped segment crossed three times by the x axis.
    const PathGeometry s = OpenPath({{0, -100, 0, 0, 100, 300}, {300, 100, 200, -300, 0, 0}});
    std::vector<double> crossings;
    s.IntersectSegmentWithLine(0, 0, 1, 0, 0, crossings, false);
    ASSERT_EQ(crossings.size(), 3u);
    for (const double t : crossings) EXPECT_NEAR(s.PointY(0, t), 0.0, 1e-9);
    // Not sorted: the order is the solver's (Cardano's root first).
    std::vector<std::pair<int, double>> pairs;
    s.IntersectWithLine(0, 0, 1, 0, pairs);
    ASSERT_EQ(pairs.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(pairs[k].first, 0);
        EXPECT_EQ(pairs[k].second, crossings[k]);
    }
}

// One segment from its four control points.
PathGeometry Segment(const CubicSegment& s)
{
    return OpenPath({{s.x0, s.y0, s.x0, s.y0, s.x1, s.y1}, {s.x3, s.y3, s.x2, s.y2, s.x3, s.y3}});
}

struct ShallowArcCase {
    const char* name;
    CubicSegment segment;
    double lx1, ly1, lx2, ly2;
    std::vector<double> crossings;  // in the solver's order
};

// Lines through shallow arcs (cubic segments that are nearly parabolas): the crossing cubic has
// a third root 10^6 to 10^8 away, which once cost both crossings their digits.
TEST(LineCrossingTest, ShallowArcsCrossedTwice)
{
    const ShallowArcCase cases[] = {
        {"arc falling to the lower left",
         CubicSegment(84.037957461460479, 130.50141524728764, 61.795158814196441,
                      1.6168571592286725, -0.49706459185633634, -103.548679914427,
                      -102.83870690365632, -184.99518609221712),
         69.491742674211707,
         67.739096048930989,
         -23.062132638005629,
         -107.13424265094352,
         {0.70643826590735961, 0.16748409434662169}},
        {"arc rising to the right",
         CubicSegment(180.78998330503117, 17.791452569670586, 217.75084833446391,
                      104.59053026462554, 280.92958338989251, 162.98253171073998, 370.4685518743434,
                      193.09903415513813),
         226.83229318320519,
         95.54550614283535,
         289.37092537932875,
         153.32069799912364,
         {0.66509067474568307, 0.33539342017417476}},
    };
    for (const ShallowArcCase& c : cases) {
        std::vector<double> crossings;
        Segment(c.segment).IntersectSegmentWithLine(c.lx1, c.ly1, c.lx2, c.ly2, 0, crossings,
                                                    false);
        ASSERT_EQ(crossings.size(), c.crossings.size()) << c.name;
        for (std::size_t k = 0; k < crossings.size(); ++k)
            EXPECT_NEAR(crossings[k], c.crossings[k], 1e-9) << c.name << " crossing " << k;
    }
}

// Random shallow arcs and the line through their points at t1 < t2 (at least 0.1 apart in
// [0.05, 0.95]): both crossings within 1e-7, t2 first (the crossing cubic's three real roots
// come largest first, and the third lies far outside [0, 1] on either side).
TEST(LineCrossingTest, RandomShallowArcsCrossedTwice)
{
    std::mt19937_64 random = fixtures::SeededRandom("shallow arcs crossed by a line", 20261204);
    std::uniform_real_distribution<double> inner(0.05, 0.95);
    for (int n = 0; n < 300; ++n) {
        const CubicSegment arc = fixtures::ShallowArc(random);
        double t1 = inner(random), t2 = inner(random);
        while (std::fabs(t2 - t1) < 0.1) t2 = inner(random);
        if (t1 > t2) std::swap(t1, t2);
        SCOPED_TRACE("case " + std::to_string(n) + ": t " + std::to_string(t1) + ", " +
                     std::to_string(t2));
        std::vector<double> crossings;
        Segment(arc).IntersectSegmentWithLine(arc.PointX(t1), arc.PointY(t1), arc.PointX(t2),
                                              arc.PointY(t2), 0, crossings, false);
        ASSERT_EQ(crossings.size(), 2u);
        EXPECT_NEAR(crossings[0], t2, 1e-7);
        EXPECT_NEAR(crossings[1], t1, 1e-7);
    }
}

TEST(LineCrossingTest, IntersectWithLineVisitsSegmentsInOrder)
{
    const PathGeometry zigzag =
        OpenPath({Corner(0, 0), Corner(10, 10), Corner(20, 0), Corner(30, 10)});
    std::vector<std::pair<int, double>> pairs = {{-7, 0.5}};
    zigzag.IntersectWithLine(0, 5, 1, 5, pairs);
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs[0].first, -7);  // appended, never cleared
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(pairs[static_cast<std::size_t>(k)].first, k - 1);
        EXPECT_NEAR(pairs[static_cast<std::size_t>(k)].second, 0.5, 1e-9);
    }
    // The closing segment of the open path is not searched.
    pairs.clear();
    zigzag.IntersectWithLine(0, 1, 30, 11, pairs);
    for (const auto& p : pairs) EXPECT_LT(p.first, zigzag.segmentCount);
}

TEST(LineCrossingTest, EvaluateGraphAtX)
{
    // y = x^2 on [0, 1] then on [1, 2] (exact cubic pieces), graph units.
    const PathGeometry g = OpenPath({{0, 0, 0, 0, 1.0 / 3, 0},
                                     {1, 1, 2.0 / 3, 1.0 / 3, 4.0 / 3, 5.0 / 3},
                                     {2, 4, 5.0 / 3, 8.0 / 3, 2, 4}});
    int hint = 0;
    double value = 0, slope = 0, second = 0;
    ASSERT_TRUE(g.EvaluateGraphAtX(hint, 0.5, 0, 0, 1, &value, &slope, &second));
    EXPECT_EQ(hint, 0);
    EXPECT_NEAR(value, 0.25, 1e-12);
    EXPECT_NEAR(slope, 1.0, 1e-12);
    EXPECT_NEAR(second, 2.0, 1e-9);

    ASSERT_TRUE(g.EvaluateGraphAtX(hint, 1.5, 0, 0, 1, &value, &slope, nullptr));
    EXPECT_EQ(hint, 1);
    EXPECT_NEAR(value, 2.25, 1e-12);
    EXPECT_NEAR(slope, 3.0, 1e-12);

    // Searching starts at the hint: x = 0.5 is not found from segment 1 on.
    value = -99;
    EXPECT_FALSE(g.EvaluateGraphAtX(hint, 0.5, 0, 0, 1, &value, nullptr, nullptr));
    EXPECT_EQ(hint, 1);
    EXPECT_EQ(value, -99);
    EXPECT_FALSE(g.EvaluateGraphAtX(hint, 2.5, 0, 0, 1, &value, nullptr, nullptr));

    int negative = -3;
    EXPECT_TRUE(g.EvaluateGraphAtX(negative, 0.25, 0, 0, 1, &value, nullptr, nullptr));
    EXPECT_EQ(negative, 0);
    EXPECT_NEAR(value, 0.0625, 1e-12);

    // Origin and unit: (y - originY) / unit.
    hint = 0;
    ASSERT_TRUE(g.EvaluateGraphAtX(hint, 2.0, 0, 1, 2, &value, nullptr, nullptr));
    EXPECT_NEAR(value, 1.5, 1e-12);
}

struct SegmentsCase {
    std::string name;
    double b[4];  // segment B; segment A is (0, 0)-(10, 0)
    bool crosses;
    double tA, tB, x, y;
};

TEST(IntersectSegmentsTest, CrossingsWithinTheWidenedExtents)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<SegmentsCase> cases = {
        {"through the middle", {5, -5, 5, 5}, true, 0.5, 0.5, 5, 0},
        {"within one unit past A's end", {11, -5, 11, 5}, true, 1.1, 0.5, 11, 0},
        {"two units past A's end", {12, -5, 12, 5}, false, 1.2, 0.5, 12, 0},
        // The lines meet 2 units below B's start: outside B although inside A.
        {"below B's start", {5, 2, 5, 12}, false, 0.5, -0.2, 5, 0},
        {"within one unit below B's start", {5, 0.5, 5, 10.5}, true, 0.5, -0.05, 5, 0},
        {"B crossing at a shallow angle", {-3, -1, 13, 1}, true, 0.5, 0.5, 5, 0},
        {"B steep, crossing beyond its end", {4, 3, 6, 13}, false, 0.34, -0.3, 3.4, 0},
        {"parallel", {0, 1, 10, 1}, false, nan, nan, nan, nan},
        {"parallel within the tolerance", {0, 1, 10, 1 + 5e-7}, false, nan, nan, nan, nan},
    };
    for (const SegmentsCase& c : cases) {
        double tA = nan, tB = nan, x = nan, y = nan;
        EXPECT_EQ(IntersectSegments(0, 0, 10, 0, c.b[0], c.b[1], c.b[2], c.b[3], tA, tB, x, y),
                  c.crosses)
            << c.name;
        if (std::isnan(c.tA)) {
            EXPECT_TRUE(std::isnan(tA) && std::isnan(tB) && std::isnan(x) && std::isnan(y))
                << c.name;
            continue;
        }
        EXPECT_NEAR(tA, c.tA, 1e-12) << c.name;
        EXPECT_NEAR(tB, c.tB, 1e-12) << c.name;
        EXPECT_NEAR(x, c.x, 1e-12) << c.name;
        EXPECT_NEAR(y, c.y, 1e-12) << c.name;
    }
}

TEST(IntersectSegmentsTest, VerticalSegments)
{
    double tA = -9, tB = -9, x = -9, y = -9;
    EXPECT_FALSE(
        IntersectSegments(0, 0, 0, 10, 5, 0, 5 + 5e-8, 10, tA, tB, x, y));  // both vertical
    EXPECT_EQ(tA, -9);
    EXPECT_EQ(x, -9);
    // A vertical, B horizontal: A is tested on y, B on x.
    EXPECT_TRUE(IntersectSegments(0, 0, 0, 10, -5, 4, 5, 4, tA, tB, x, y));
    EXPECT_NEAR(tA, 0.4, 1e-12);
    EXPECT_NEAR(tB, 0.5, 1e-12);
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(y, 4, 1e-12);
    EXPECT_FALSE(
        IntersectSegments(0, 0, 0, 10, 2, 4, 7, 4, tA, tB, x, y));  // A's line meets B 2 left of it
    EXPECT_NEAR(tB, -0.4, 1e-12);
    EXPECT_TRUE(
        IntersectSegments(0, 0, 0, 10, -5, 11, 5, 11, tA, tB, x, y));  // one unit past A's end
    EXPECT_FALSE(IntersectSegments(0, 0, 0, 10, -5, 11.5, 5, 11.5, tA, tB, x, y));
}

TEST(IntersectSegmentsTest, SymmetricInItsTwoSegments)
{
    // Exchanging A and B must not change whether they cross.
    const double segments[][4] = {{0, 0, 10, 0},   {5, 2, 5, 12},   {5, -5, 5, 5}, {11, -5, 11, 5},
                                  {-3, -1, 13, 1}, {4, 3, 6, 13},   {0, 0, 3, 30}, {2, 28, 9, -1},
                                  {-1, 7, 8, 6},   {0, 12, 10, -12}};
    for (const auto& a : segments) {
        for (const auto& b : segments) {
            if (&a == &b) continue;
            double t1, t2, x, y;
            const bool ab =
                IntersectSegments(a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3], t1, t2, x, y);
            const bool ba =
                IntersectSegments(b[0], b[1], b[2], b[3], a[0], a[1], a[2], a[3], t1, t2, x, y);
            EXPECT_EQ(ab, ba) << a[0] << "," << a[1] << " " << b[0] << "," << b[1];
        }
    }
}

TEST(SegmentBoxesTest, TouchAndOverlap)
{
    const double a[4] = {0, 0, 1, 1};
    const double b[4] = {1, 1, 2, 2};
    EXPECT_TRUE(SegmentBoxesTouch(a, b));
    EXPECT_FALSE(SegmentBoxesOverlap(a, b));

    const double crossing[4] = {0.5, 0, 1.5, 0.8};
    EXPECT_TRUE(SegmentBoxesTouch(a, crossing));
    EXPECT_TRUE(SegmentBoxesOverlap(a, crossing));

    const double apart[4] = {1 + 3e-6, 0, 2, 1};
    EXPECT_FALSE(SegmentBoxesTouch(a, apart));
    const double justApart[4] = {1 + 5e-7, 0, 2, 1};
    EXPECT_TRUE(SegmentBoxesTouch(a, justApart));  // within the 1e-6 slack

    const double reversed[4] = {1, 1, 0, 0};  // corners in either order
    EXPECT_TRUE(SegmentBoxesOverlap(reversed, crossing));
    const double below[4] = {0, -3, 1, -1};
    EXPECT_FALSE(SegmentBoxesTouch(a, below));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double broken[4] = {nan, 0, 1, nan};
    EXPECT_FALSE(SegmentBoxesTouch(a, broken));
    EXPECT_FALSE(SegmentBoxesOverlap(broken, a));
}

TEST(PerpendicularTest, FootAndDistances)
{
    double fx = 0, fy = 0;
    EXPECT_TRUE(FootOfPerpendicular(0, 0, 10, 0, 3, 4, fx, fy));
    EXPECT_EQ(fx, 3.0);
    EXPECT_EQ(fy, 0.0);
    EXPECT_TRUE(FootOfPerpendicular(0, 0, 10, 10, 10, 0, fx, fy));
    EXPECT_DOUBLE_EQ(fx, 5.0);
    EXPECT_DOUBLE_EQ(fy, 5.0);
    EXPECT_TRUE(FootOfPerpendicular(2, 2, 2, 2, 1, 1, fx, fy));
    EXPECT_FALSE(std::isfinite(fx));

    EXPECT_EQ(SquaredDistanceToSegment(0, 0, 10, 0, -3, 4), 25.0);
    EXPECT_EQ(DistanceToSegment(0, 0, 10, 0, 13, 4), 5.0);
    EXPECT_EQ(SquaredDistanceToSegment(0, 0, 10, 0, 6, -2), 4.0);
    EXPECT_TRUE(std::isnan(SquaredDistanceToSegment(1, 1, 1, 1, 0, 0)));
}

TEST(TurnTest, ClassifyTurnAndCornerTurn)
{
    int turn = -1;
    ClassifyTurn(0, 0, 1, 1, 2, 0, turn);
    EXPECT_EQ(turn, 2);
    ClassifyTurn(0, 1, 1, 0, 2, 1, turn);
    EXPECT_EQ(turn, 1);
    ClassifyTurn(0, 0, 1, 0, 2, 0, turn);
    EXPECT_EQ(turn, 0);
    ClassifyTurn(0, 0, 1, 1, 2, 2, turn);
    EXPECT_EQ(turn, 0);

    // A ends at (10, 10) coming up-right; B leaves down-right: turn 2.
    const CubicSegment a(0, 0, 3, 3, 7, 7, 10, 10);
    const CubicSegment b(10, 10, 13, 7, 17, 3, 20, 0);
    CornerTurnOfSegments(a, b, turn);
    EXPECT_EQ(turn, 2);
    // Handles on the joint: the other handles stand in for the directions.
    const CubicSegment aOnJoint(0, 0, 3, 3, 10, 10, 10, 10);
    const CubicSegment bOnJoint(10, 10, 10, 10, 17, 3, 20, 0);
    CornerTurnOfSegments(aOnJoint, bOnJoint, turn);
    EXPECT_EQ(turn, 2);
    // A's in handle on the joint: its out handle (3, 13) stands in, so A arrives down-right.
    const CubicSegment aHook(0, 0, 3, 13, 10, 10, 10, 10);
    CornerTurnOfSegments(aHook, b, turn);
    EXPECT_EQ(turn, 0);
}

}  // namespace
