#include "geometry/NearestPoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "PathFixtures.h"
#include "RandomFamilies.h"
#include "geometry/CubicSegment.h"

namespace {

using fixtures::Corner;
using fixtures::OpenPath;
using fixtures::ThirdsLine;

struct NearestCase {
    std::string name;
    double px, py, radius;
    bool found;
    double u;
    bool atEnd;
};

TEST(NearestPointTest, StraightSegmentAndItsEnds)
{
    const PathGeometry g = ThirdsLine();
    const std::vector<NearestCase> cases = {
        // The refinement ends at t = -1/600 and is rejected; the first anchor is chosen.
        {"before the start", -0.5, 0, 1, true, 0, false},
        // The refinement ends above 1; the last anchor is chosen: u = segmentCount.
        {"past the end", 300.5, 0, 1, true, 1, true},
        {"above the middle", 150, 0.5, 1, true, 0.5, false},
        {"above a third", 100, -0.75, 1, true, 1.0 / 3, false},
        {"too far", 150, 3, 1, false, -1, false},
        {"too far beyond the start", -1.5, 0, 1, false, -1, false},
    };
    for (const NearestCase& c : cases) {
        double u = 99;
        bool atEnd = !c.atEnd;
        EXPECT_EQ(FindNearestPointOnPath(g, c.px, c.py, c.radius, &u, &atEnd), c.found) << c.name;
        EXPECT_NEAR(u, c.u, 1e-12) << c.name;
        if (c.found) {
            EXPECT_EQ(atEnd, c.atEnd) << c.name;
        }
    }
    double u = 99;
    ASSERT_TRUE(FindNearestPointOnPath(g, -0.5, 0, 1, &u, nullptr));
    EXPECT_EQ(u, 0.0);  // the anchor itself, exactly
    EXPECT_TRUE(FindNearestPointOnPath(g, 300.5, 0, 1, nullptr, nullptr));
}

TEST(NearestPointTest, SearchSquareCorner)
{
    // A long 45-degree segment at 1.2 radius crosses the square near a corner and 1.44 r^2 is
    // below the threshold 2 r^2; at 1.5 radius it misses the sides.
    const PathGeometry diagonal = OpenPath({{-1000, -1000, -1000, -1000, -1000.0 / 3, -1000.0 / 3},
                                            {1000, 1000, 1000.0 / 3, 1000.0 / 3, 1000, 1000}});
    for (const double radius : {1.0, 4.0}) {
        const double off = radius / std::sqrt(2.0);
        double u = 0;
        EXPECT_TRUE(
            FindNearestPointOnPath(diagonal, -1.2 * off + 7, 1.2 * off + 7, radius, &u, nullptr))
            << radius;
        EXPECT_NEAR(diagonal.PointXAt(u), 7, 1e-6);
        EXPECT_NEAR(diagonal.PointYAt(u), 7, 1e-6);
        EXPECT_FALSE(
            FindNearestPointOnPath(diagonal, -1.5 * off + 7, 1.5 * off + 7, radius, &u, nullptr))
            << radius;
        EXPECT_EQ(u, -1);
    }
}

// The segment search alone finds nothing in a segment that crosses no side of the square; the
// path search takes the nearest point of a segment wholly inside it, or of one that enters it
// only through its corners.
TEST(NearestPointTest, SegmentsCrossingNoSideAreSearchedWhole)
{
    const CubicSegment shortSegment(0, 0, 0.1, 0, 0.2, 0, 0.3, 0);
    double t = 5;
    EXPECT_FALSE(shortSegment.FindNearestParam(0.1, 0.1, 1, t));
    EXPECT_EQ(t, -1);
    // (0.1, 0.1) lies on the closing side from (0.3, 0.3) to (0, 0); below (0.25, 0.1) lies the
    // open segment's point (0.25, 0), nearer than its end anchor. The line y = 550 - x through
    // (300, 250), its handles on its anchors, meets the square of radius 20 exactly at its
    // corners (280, 270) and (320, 230), ending at (301, 249) inside it; the next piece ends
    // there too.
    const struct {
        const char* name;
        PathGeometry path;
        double px, py, radius;
        int segment;
        double x, y;
    } cases[] = {
        {"a tiny closed path",
         fixtures::ClosedPath({Corner(0, 0), Corner(0.3, 0), Corner(0.3, 0.3)}), 0.1, 0.1, 1, 2,
         0.1, 0.1},
        {"a tiny open path", OpenPath({Corner(0, 0), Corner(0.3, 0)}), 0.25, 0.1, 1, 0, 0.25, 0},
        {"a line through the corners",
         OpenPath({Corner(251, 299), Corner(301, 249), Corner(351, 199)}), 300, 250, 20, 0, 300,
         250},
    };
    for (const auto& c : cases) {
        double u = 5;
        bool atEnd = true;
        ASSERT_TRUE(FindNearestPointOnPath(c.path, c.px, c.py, c.radius, &u, &atEnd)) << c.name;
        EXPECT_FALSE(atEnd) << c.name;
        ASSERT_GT(u, c.segment) << c.name;
        ASSERT_LT(u, c.segment + 1) << c.name;
        EXPECT_NEAR(c.path.PointX(c.segment, u - c.segment), c.x, 1e-9) << c.name;
        EXPECT_NEAR(c.path.PointY(c.segment, u - c.segment), c.y, 1e-9) << c.name;
    }
}

// y = 100 sin(x / 100) over [0, 200 pi] in ten pieces with the curve's tangents at their ends (a
// function graph's shape): every point of it is found as itself, whatever the search square
// holds of it: a side crossed by the piece the point lies on, or that piece wholly inside the
// square with its neighbours crossing the sides nearer to their shared anchors.
TEST(NearestPointTest, PointsOnThePathAreFoundWhereverTheyLieInTheirPiece)
{
    std::vector<fixtures::Anchor> anchors;
    const double h = 20 * std::numbers::pi / 3;  // a third of a piece's width
    for (int k = 0; k <= 10; ++k) {
        const double x = 20 * std::numbers::pi * k;
        const double y = 100 * std::sin(x / 100);
        const double dy = std::cos(x / 100) * h;
        anchors.push_back({x, y, x - h, y - dy, x + h, y + dy});
    }
    const PathGeometry sine = OpenPath(anchors);
    // The point at a global parameter, the path's end (u = 10) included.
    const auto at = [&](double u) {
        const int i = std::min(static_cast<int>(u), 9);
        return std::pair{sine.PointX(i, u - i), sine.PointY(i, u - i)};
    };
    int inside = 0;
    for (const double radius : {5.0, 20.0, 40.0, 80.0}) {
        for (double v = 0; v <= 10; v += 1.0 / 32) {
            const auto [px, py] = at(v);
            double u = -5;
            ASSERT_TRUE(FindNearestPointOnPath(sine, px, py, radius, &u, nullptr))
                << "u " << v << " r " << radius;
            const auto [x, y] = at(u);
            EXPECT_NEAR(std::hypot(x - px, y - py), 0, 1e-6)
                << "u " << v << " r " << radius << " found " << u;
            const int piece = std::min(static_cast<int>(v), 9);
            const CubicSegment s(sine.x0[piece], sine.y0[piece], sine.x1[piece], sine.y1[piece],
                                 sine.x2[piece], sine.y2[piece], sine.x3[piece], sine.y3[piece]);
            double t = 0;
            inside += s.FindNearestParam(px, py, radius, t) ? 0 : 1;
        }
    }
    EXPECT_GT(inside, 20) << "points whose piece lies wholly inside the square";
}

TEST(NearestPointTest, CurvedPathMatchesDenseSampling)
{
    const PathGeometry hump = fixtures::ClosedPath(fixtures::Hump());
    const double cursors[][2] = {{195, 100.5}, {160, 40}, {101, 199},
                                 {30, 35},     {3, 100},  {150, 175}};
    for (const auto& p : cursors) {
        // Reference: the nearest of 40,000 samples.
        double bestD2 = 1e300, bestU = -1;
        for (int k = 0; k < 40000; ++k) {
            const double u = k * hump.segmentCount / 40000.0;
            const double dx = hump.PointXAt(u) - p[0], dy = hump.PointYAt(u) - p[1];
            if (dx * dx + dy * dy < bestD2) bestD2 = dx * dx + dy * dy, bestU = u;
        }
        const double radius = std::sqrt(bestD2) + 2;
        double u = -5;
        bool atEnd = true;
        ASSERT_TRUE(FindNearestPointOnPath(hump, p[0], p[1], radius, &u, &atEnd))
            << p[0] << "," << p[1];
        EXPECT_FALSE(atEnd);
        EXPECT_NEAR(u, bestU, 1e-3) << p[0] << "," << p[1];
        const double dx = hump.PointXAt(u) - p[0], dy = hump.PointYAt(u) - p[1];
        EXPECT_LE(dx * dx + dy * dy, bestD2 + 1e-9);
    }
}

// A nearly parabolic segment that stays right of x = 10.4 on [0, 1]:
// x(t) = 1e-6 t^3 + 100 (t - 1.001)(t - 5) + 10, y linear from -995 to 5. It meets the line
// x = 10 at t = 1.001 and 5 (and once more, far away), so it crosses no side of the square of
// radius 10 around the origin although its nearest point (t = 0.9992782, squared distance
// 132.554) lies within the half-diagonal. A cubic that is nearly a quadratic: its two small
// roots must not lose their digits to the far one, or a crossing at t = 0.9951 appears.
CubicSegment NearParabola()
{
    const double x0 = 510.5, x1 = x0 - 600.1 / 3, x2 = 100.0 / 3 - x0 + 2 * x1,
                 x3 = 1e-6 + x0 - 3 * x1 + 3 * x2;
    return CubicSegment(x0, -995, x1, -995 + 1000.0 / 3, x2, -995 + 2000.0 / 3, x3, 5);
}

TEST(NearestPointTest, NearParabolaCrossesNoSideOfTheSquare)
{
    const CubicSegment s = NearParabola();
    double t = -5;
    EXPECT_FALSE(s.FindNearestParam(0, 0, 10, t));
    EXPECT_EQ(t, -1);

    // The path search takes the end anchor (squared distance 133.160, within 200).
    const PathGeometry g =
        OpenPath({{s.x0, s.y0, s.x0, s.y0, s.x1, s.y1}, {s.x3, s.y3, s.x2, s.y2, s.x3, s.y3}});
    double u = -5;
    bool atEnd = false;
    ASSERT_TRUE(FindNearestPointOnPath(g, 0, 0, 10, &u, &atEnd));
    EXPECT_EQ(u, 1.0);
    EXPECT_TRUE(atEnd);
}

// The search as the plain loop over every segment, without skipping any.
bool ReferenceNearest(const PathGeometry& g, double px, double py, double radius, double& u)
{
    double best = -1, bestD2 = 2 * radius * radius;
    const auto consider = [&](double x, double y, double at) {
        const double d2 = (x - px) * (x - px) + (y - py) * (y - py);
        if (d2 < bestD2) bestD2 = d2, best = at;
    };
    for (int i = 0; i < g.segmentCount; ++i) {
        const CubicSegment s(g.x0[i], g.y0[i], g.x1[i], g.y1[i], g.x2[i], g.y2[i], g.x3[i],
                             g.y3[i]);
        double t = -1;
        if (s.FindNearestParam(px, py, radius, t) && t != -1) {
            consider(s.PointX(t), s.PointY(t), i + t);
        } else {
            // No side crossed: the nearest point of the whole segment, when it lies in the square.
            t = s.NearestParam(px, py);
            if (std::fabs(s.PointX(t) - px) <= radius && std::fabs(s.PointY(t) - py) <= radius)
                consider(s.PointX(t), s.PointY(t), i + t);
        }
    }
    if (!g.closed && g.segmentCount > 0) {
        consider(g.x0[0], g.y0[0], 0);
        consider(g.x3[g.segmentCount - 1], g.y3[g.segmentCount - 1], g.segmentCount);
    }
    u = best;
    return best != -1;
}

TEST(NearestPointTest, BoxTestNeverChangesTheResult)
{
    const CubicSegment n = NearParabola();
    const std::vector<PathGeometry> paths = [&] {
        std::vector<PathGeometry> p;
        p.push_back(OpenPath(fixtures::Wiggle()));
        p.push_back(fixtures::ClosedPath(fixtures::Hump()));
        p.push_back(
            OpenPath({{n.x0, n.y0, n.x0, n.y0, n.x1, n.y1}, {n.x3, n.y3, n.x2, n.y2, n.x3, n.y3}}));
        p.push_back(ThirdsLine());
        return p;
    }();
    int found = 0;
    for (const PathGeometry& g : paths) {
        for (const double radius : {0.5, 3.0, 10.0, 40.0}) {
            for (double px = -60; px <= 560; px += 7.75) {
                for (double py = -1000; py <= 220; py += 6.1) {
                    double u = -5, expected = -5;
                    const bool hit = FindNearestPointOnPath(g, px, py, radius, &u, nullptr);
                    ASSERT_EQ(hit, ReferenceNearest(g, px, py, radius, expected))
                        << px << "," << py << " r " << radius;
                    ASSERT_EQ(u, expected) << px << "," << py << " r " << radius;
                    found += hit ? 1 : 0;
                }
            }
        }
    }
    EXPECT_GT(found, 1000);  // the grid does reach the paths
}

TEST(NearestPointTest, TiesKeepTheEarlierCandidate)
{
    // A thin closed rectangle; the cursor at its centre is as near to the bottom (segment 0)
    // as to the top (segment 2).
    const PathGeometry slot = fixtures::ClosedPath(
        {Corner(-10, -0.5), Corner(10, -0.5), Corner(10, 0.5), Corner(-10, 0.5)});
    double u = -5;
    ASSERT_TRUE(FindNearestPointOnPath(slot, 0, 0, 1, &u, nullptr));
    EXPECT_NEAR(u, 0.5, 1e-12);

    // A U-shaped open path whose two end anchors are equally near and whose sides'
    // refinements end beyond them: the first anchor wins.
    const PathGeometry u3 = OpenPath(fixtures::Thirds({{-1, 0}, {-1, 50}, {1, 50}, {1, 0}}));
    bool atEnd = true;
    ASSERT_TRUE(FindNearestPointOnPath(u3, 0, -0.5, 1.2, &u, &atEnd));
    EXPECT_EQ(u, 0.0);
    EXPECT_FALSE(atEnd);
    ASSERT_TRUE(FindNearestPointOnPath(u3, 0.01, -0.5, 1.2, &u, &atEnd));
    EXPECT_EQ(u, 3.0);
    EXPECT_TRUE(atEnd);
}

TEST(NearestPointTest, EmptyPathFindsNothing)
{
    const PathGeometry empty;
    double u = 5;
    bool atEnd = true;
    EXPECT_FALSE(FindNearestPointOnPath(empty, 0, 0, 10, &u, &atEnd));
    EXPECT_EQ(u, -1);
    EXPECT_FALSE(atEnd);
    const double none[2] = {0, 0};
    const PathGeometry single(none, none, none, 0);  // one anchor, no segment
    atEnd = true;
    EXPECT_FALSE(FindNearestPointOnPath(single, 0, 0, 10, &u, &atEnd));
    EXPECT_FALSE(atEnd);
}

TEST(ParamOfPointTest, PointsOnAndOffSegments)
{
    const CubicSegment curve(0, 0, 30, 90, 170, -60, 200, 40);
    double t = -5;
    ASSERT_TRUE(curve.FindParamOfPoint(curve.PointX(0.3), curve.PointY(0.3), t));
    EXPECT_NEAR(t, 0.3, 1e-9);
    ASSERT_TRUE(curve.FindParamOfPoint(200, 40, t));
    EXPECT_NEAR(t, 1.0, 1e-9);
    EXPECT_FALSE(curve.FindParamOfPoint(curve.PointX(0.3), curve.PointY(0.3) + 1, t));
    EXPECT_EQ(t, -1);

    // Straight segments along an axis: the constant coordinate matches every parameter.
    const CubicSegment horizontal(0, 0, 100, 0, 200, 0, 300, 0);
    ASSERT_TRUE(horizontal.FindParamOfPoint(100, 0, t));
    EXPECT_NEAR(t, 1.0 / 3, 1e-12);
    EXPECT_FALSE(horizontal.FindParamOfPoint(100, 1, t));
    EXPECT_EQ(t, -1);
    EXPECT_FALSE(horizontal.FindParamOfPoint(301, 0, t));
    const CubicSegment vertical(5, 0, 5, 0, 5, 10, 5, 10);  // handles on the anchors
    ASSERT_TRUE(vertical.FindParamOfPoint(5, 5, t));
    EXPECT_NEAR(t, 0.5, 1e-12);
    EXPECT_FALSE(vertical.FindParamOfPoint(5.5, 5, t));
    const CubicSegment point(5, 5, 5, 5, 5, 5, 5, 5);
    EXPECT_TRUE(point.FindParamOfPoint(5, 5, t));
    EXPECT_EQ(t, 0);

    // A shallow arc: each coordinate's cubic has a far root besides the parameter sought.
    const CubicSegment arc(272.08695425195748, 204.22447532187752, 223.90974377341891,
                           265.43985191346337, 212.78537886605321, 332.77695574996773,
                           238.71286277866153, 406.24182028494374);
    ASSERT_TRUE(arc.FindParamOfPoint(arc.PointX(0.2020372188), arc.PointY(0.2020372188), t));
    EXPECT_NEAR(t, 0.2020372188, 1e-9);
}

// Newton steps toward the nearest point: at the stationary point of the squared distance;
// where a step cannot be taken (a segment without derivative), the parameter it started from.
TEST(NewtonNearestParamTest, StationaryPointOrTheLastParameter)
{
    const CubicSegment horizontal(0, 0, 100, 0, 200, 0, 300, 0);
    EXPECT_NEAR(horizontal.NewtonNearestParam(150, 40, 0.4, 5), 0.5, 1e-12);
    const CubicSegment point(5, 5, 5, 5, 5, 5, 5, 5);
    EXPECT_EQ(point.NewtonNearestParam(0, 0, 0.3, 5), 0.3);
}

// Points taken on random shallow arcs at random parameters are found at those parameters.
TEST(ParamOfPointTest, PointsOnRandomShallowArcs)
{
    std::mt19937_64 random = fixtures::SeededRandom("points on shallow arcs", 20261205);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int n = 0; n < 1000; ++n) {
        const CubicSegment arc = fixtures::ShallowArc(random);
        const double at = unit(random);
        double t = -5;
        ASSERT_TRUE(arc.FindParamOfPoint(arc.PointX(at), arc.PointY(at), t))
            << "case " << n << ", t " << at;
        EXPECT_NEAR(t, at, 1e-7) << "case " << n;
    }
}

TEST(ParamOfPointTest, FirstSegmentInIndexOrder)
{
    const PathGeometry g = OpenPath(fixtures::Wiggle());
    double u = -5;
    ASSERT_TRUE(
        FindParamOfPointOnPath(g, 100, 50, u));  // anchor 1 ends segment 0 and starts segment 1
    EXPECT_NEAR(u, 1.0, 1e-9);
    ASSERT_TRUE(FindParamOfPointOnPath(g, g.PointXAt(2.25), g.PointYAt(2.25), u));
    EXPECT_NEAR(u, 2.25, 1e-9);
    EXPECT_FALSE(FindParamOfPointOnPath(g, 150, 500, u));
    EXPECT_EQ(u, -1);
}

}  // namespace

namespace {

// The nearest point of the segment to (px, py) by dense sampling: both ends, and every sample
// nearer than both neighbours refined by Newton steps on d/dt |B(t) - P|^2 kept inside the
// sample's neighbourhood. Returns the parameter; *d receives the distance.
double DenseNearest(const CubicSegment& s, double px, double py, double* d)
{
    constexpr int kSamples = 8192;
    const auto d2 = [&](double t) {
        const double dx = s.PointX(t) - px, dy = s.PointY(t) - py;
        return dx * dx + dy * dy;
    };
    const auto second = [](double t, double a0, double a1, double a2, double a3) {
        return 6 * ((1 - t) * (a2 - 2 * a1 + a0) + t * (a3 - 2 * a2 + a1));
    };
    std::vector<double> samples(kSamples + 1);
    for (int k = 0; k <= kSamples; ++k) samples[k] = d2(static_cast<double>(k) / kSamples);
    double bestT = 0, bestD2 = samples[0];
    if (samples[kSamples] < bestD2) bestT = 1, bestD2 = samples[kSamples];
    for (int k = 1; k < kSamples; ++k) {
        if (samples[k] > samples[k - 1] || samples[k] > samples[k + 1]) continue;
        const double lo = (k - 1.0) / kSamples, hi = (k + 1.0) / kSamples;
        double t = static_cast<double>(k) / kSamples;
        for (int step = 0; step < 60; ++step) {
            const double ex = s.PointX(t) - px, ey = s.PointY(t) - py;
            const double dx = s.DerivX(t), dy = s.DerivY(t);
            const double slope = dx * dx + dy * dy + ex * second(t, s.x0, s.x1, s.x2, s.x3) +
                                 ey * second(t, s.y0, s.y1, s.y2, s.y3);
            if (slope <= 0) break;
            const double next = std::clamp(t - (ex * dx + ey * dy) / slope, lo, hi);
            if (next == t) break;
            t = next;
        }
        if (d2(t) > samples[k]) t = static_cast<double>(k) / kSamples;
        if (d2(t) < bestD2) bestD2 = d2(t), bestT = t;
    }
    *d = std::sqrt(bestD2);
    return bestT;
}

double DistanceAt(const CubicSegment& s, double t, double px, double py)
{
    return std::hypot(s.PointX(t) - px, s.PointY(t) - py);
}

}  // namespace

// Seeded hairpins, cusps, loops and free cubics, each with a cursor 1e-3 to 8 points from a
// random point of it and a search square a little larger than that. Wherever the segment
// crosses the square, the point found is no farther than the nearest point of the dense
// reference plus 1e-9; where the quick search from the square already lands on that point
// (within 1e-10), its result is returned bit for bit.
TEST(NearestPointTest, GlobalOnHairpinsCuspsAndLoops)
{
    std::mt19937_64 random = fixtures::SeededRandom("cursors near twisted cubics", 20260404);
    std::uniform_real_distribution<double> unit(0, 1);
    const fixtures::TwistKind kinds[] = {fixtures::TwistKind::Hairpin, fixtures::TwistKind::Cusp,
                                         fixtures::TwistKind::Loop, fixtures::TwistKind::Free};
    int found = 0, quickFound = 0, quickKept = 0;
    for (int n = 0; n < 4096; ++n) {
        const CubicSegment s = fixtures::TwistedCubic(random, kinds[n % 4]);
        const double at = unit(random);
        const double away = 1e-3 * std::pow(8000.0, unit(random));
        const double angle = 2 * std::numbers::pi * unit(random);
        const double radius = away * (1.05 + 2 * unit(random));
        const double px = s.PointX(at) + away * std::cos(angle);
        const double py = s.PointY(at) + away * std::sin(angle);
        double nearest = 0;
        const double ref = DenseNearest(s, px, py, &nearest);

        double t = -5;
        if (!s.FindNearestParam(px, py, radius, t)) {
            // Only a segment wholly inside the square crosses none of its sides.
            for (int k = 0; k <= 256; ++k) {
                ASSERT_LT(std::fabs(s.PointX(k / 256.0) - px), radius) << "case " << n;
                ASSERT_LT(std::fabs(s.PointY(k / 256.0) - py), radius) << "case " << n;
            }
            continue;
        }
        ++found;
        EXPECT_LE(DistanceAt(s, t, px, py), nearest + 1e-9)
            << "case " << n << ": t " << t << ", the nearest point at t " << ref;

        double quick = -5;
        if (s.FindNearestParamFromSquare(px, py, radius, quick) &&
            std::hypot(s.PointX(quick) - s.PointX(ref), s.PointY(quick) - s.PointY(ref)) <= 1e-10) {
            ++quickFound;
            EXPECT_EQ(t, quick) << "case " << n;
            quickKept += t == quick ? 1 : 0;
        }
    }
    std::cout << found << " found; the quick search found " << quickFound << " and was kept "
              << quickKept << " times\n";
    EXPECT_GT(found, 4000);
    EXPECT_GT(quickFound, 3000);  // the bit-for-bit check was not vacuous
}

// Segments whose handles lie on their anchors (straight sides of a polygon, curves with one
// handle on its anchor) stop there: the squared distance has a stationary point at such an end
// that is no nearest point. With the cursor anywhere near, the whole-segment search and the
// search from the square find a point no farther than the dense reference's nearest, also where
// the quick search from the square ends on that end.
TEST(NearestPointTest, SegmentsWithHandlesOnTheirAnchors)
{
    std::mt19937_64 random = fixtures::SeededRandom("handles on their anchors", 20261217);
    std::uniform_real_distribution<double> coordinate(0, 100), unit(0, 1);
    int found = 0;
    for (int n = 0; n < 4000; ++n) {
        double c[8];
        for (double& v : c) v = coordinate(random);
        if (n % 3 != 2) c[2] = c[0], c[3] = c[1];  // the first handle on its anchor
        if (n % 3 != 1) c[4] = c[6], c[5] = c[7];  // the second
        const CubicSegment s(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
        const double px = coordinate(random), py = coordinate(random);
        const double radius = 1 + 30 * unit(random);
        double nearest = 0;
        DenseNearest(s, px, py, &nearest);
        EXPECT_LE(DistanceAt(s, s.NearestParam(px, py), px, py), nearest + 1e-9) << "case " << n;
        double t = -5;
        if (!s.FindNearestParam(px, py, radius, t)) continue;
        ++found;
        EXPECT_LE(DistanceAt(s, t, px, py), nearest + 1e-9) << "case " << n << ": t " << t;
    }
    EXPECT_GT(found, 1000);
}

// A hairpin of the family above with the cursor 0.002 points from its near branch, radius
// 0.0155: the quick search from the square ends on the far branch, more than a point away,
// which the path search would then discard as beyond the square's reach.
TEST(NearestPointTest, HairpinWithTheCursorOnItsNearBranch)
{
    const CubicSegment hairpin(246.74586379351283, 42.521755074807935, -90.268584111229089,
                               -38.159071090394711, -63.482766593107883, -31.769475231468331,
                               254.38605466094052, 44.324308109264742);
    double foot = 0;
    const double t0 = DenseNearest(hairpin, 24.801716363498922, -10.6202322798088, &foot);
    // The cursor 0.002 from the foot point, along the normal on the cursor's side.
    const double nx = -hairpin.DerivY(t0), ny = hairpin.DerivX(t0);
    const double side = (24.801716363498922 - hairpin.PointX(t0)) * nx +
                                    (-10.6202322798088 - hairpin.PointY(t0)) * ny >
                                0
                            ? 0.002
                            : -0.002;
    const double px = hairpin.PointX(t0) + side * nx / std::hypot(nx, ny);
    const double py = hairpin.PointY(t0) + side * ny / std::hypot(nx, ny);
    double nearest = 0;
    DenseNearest(hairpin, px, py, &nearest);
    ASSERT_NEAR(nearest, 0.002, 1e-9);

    double t = -5;
    ASSERT_TRUE(hairpin.FindNearestParamFromSquare(px, py, 0.0155, t));
    EXPECT_GT(DistanceAt(hairpin, t, px, py), 1.0);

    ASSERT_TRUE(hairpin.FindNearestParam(px, py, 0.0155, t));
    EXPECT_LE(DistanceAt(hairpin, t, px, py), 0.002 + 1e-12);
    const PathGeometry path =
        OpenPath({{hairpin.x0, hairpin.y0, hairpin.x0, hairpin.y0, hairpin.x1, hairpin.y1},
                  {hairpin.x3, hairpin.y3, hairpin.x2, hairpin.y2, hairpin.x3, hairpin.y3}});
    double u = -5;
    bool atEnd = true;
    ASSERT_TRUE(FindNearestPointOnPath(path, px, py, 0.0155, &u, &atEnd));
    EXPECT_EQ(u, t);
    EXPECT_FALSE(atEnd);
}

// The nearest point of the whole segment: an end when the squared distance only rises or
// only falls along the segment (the end itself, exactly), otherwise the minimum inside.
// Straight pieces with their handles on their anchors (a function graph's straight pieces, a
// polyline): they have no speed at their ends, where the squared distance is stationary too.
// A point on the piece is found as itself wherever the search square's sides cross it, also
// where the search from a side's crossing ends on such an end.
TEST(NearestPointTest, PiecesWithoutHandlesFindThePointOnThem)
{
    const PathGeometry polyline =
        OpenPath({Corner(251.25663706143592, 170), Corner(314.0884901332318, 170),
                  Corner(376.92034320502762, 170), Corner(420, 213)});
    int checked = 0;
    for (const double radius : {5.0, 20.0, 40.0, 80.0}) {
        for (double u = 0; u <= 3; u += 1.0 / 64) {
            const int i = std::min(static_cast<int>(u), 2);
            const double px = polyline.PointX(i, u - i), py = polyline.PointY(i, u - i);
            double found = -5;
            ASSERT_TRUE(FindNearestPointOnPath(polyline, px, py, radius, &found, nullptr))
                << u << " r " << radius;
            const int j = std::min(static_cast<int>(found), 2);
            EXPECT_NEAR(polyline.PointX(j, found - j), px, 1e-9) << u << " r " << radius;
            EXPECT_NEAR(polyline.PointY(j, found - j), py, 1e-9) << u << " r " << radius;
            ++checked;
        }
    }
    // The case that ended on the far end: the square's right side crosses the first piece just
    // before its end at 314.09, where the steps settle.
    const CubicSegment first(251.25663706143592, 170, 251.25663706143592, 170, 314.0884901332318,
                             170, 314.0884901332318, 170);
    double t = -5;
    ASSERT_TRUE(first.FindNearestParam(270.92622314541495, 170, 40, t));
    EXPECT_NEAR(first.PointX(t), 270.92622314541495, 1e-9);
    EXPECT_GT(checked, 700);
}

TEST(NearestPointTest, NearestParamOfTheWholeSegment)
{
    struct Case {
        std::string name;
        CubicSegment segment;
        double px, py;
        double t;
    };
    const CubicSegment line(0, 0, 100, 0, 200, 0, 300, 0);
    // The cusp (0, 0), (100, 100), (0, 100), (100, 0): y = 300 t (1 - t) peaks at the cusp
    // (50, 75), t = 1/2, where the derivative vanishes.
    const CubicSegment cusp(0, 0, 100, 100, 0, 100, 100, 0);
    // A straight segment whose handles lie on its anchors, as a path of corner points or a
    // straight piece of a function graph is read: x = 300 t^2 (3 - 2 t), (150, 0) at t = 1/2,
    // its squared distance stationary at both ends besides the minimum inside;
    // 3 t^2 - 2 t^3 = 1/3 at t = 0.3869631431053959. A curve with its first handle on its
    // anchor: (62.5, 37.5) at t = 1/2, its normal there along (-1, 3).
    const CubicSegment corners(0, 0, 0, 0, 300, 0, 300, 0);
    const CubicSegment oneHandle(0, 0, 0, 0, 100, 100, 200, 0);
    const Case cases[] = {
        {"above the middle of a line of corner points", corners, 150, 40, 0.5},
        {"below the middle of a line of corner points", corners, 150, -7, 0.5},
        {"above a third of a line of corner points", corners, 100, 40, 0.3869631431053959},
        {"above two thirds of it", corners, 200, -40, 1 - 0.3869631431053959},
        {"before its start", corners, -5, 3, 0},
        {"beside a curve with a handle on its anchor", oneHandle, 61.5, 40.5, 0.5},
        {"above the middle of a line", line, 150, 40, 0.5},
        {"before the start", line, -5, 3, 0},
        {"beyond the end", line, 400, -1, 1},
        {"above a cusp", cusp, 50, 80, 0.5},
        {"equally near both ends", line, 150, 1e6, 0.5},
        {"below the cusp's anchors", cusp, 50, -1e3, 0},
    };
    for (const Case& c : cases) {
        const double t = c.segment.NearestParam(c.px, c.py);
        if (c.t == 0 || c.t == 1) {
            EXPECT_EQ(t, c.t) << c.name;
        } else {
            EXPECT_NEAR(t, c.t, 1e-9) << c.name;
        }
    }
}
