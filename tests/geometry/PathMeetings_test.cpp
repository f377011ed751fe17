// The meetings that become dots. Touches: one dot where two curves touch (lines and circles
// drawn as four arcs, corners on a circle, sides touching it); what is no touch; crossings close
// together, two dots; the dots of random walks against the reference's crossings; crossings at a
// circle's anchors, paths crossing themselves and paths running back over themselves.

#include "geometry/PathMeetings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "IntersectionHelpers.h"
#include "PathFixtures.h"
#include "RandomFamilies.h"
#include "ReferenceMeetings.h"
#include "geometry/PathGeometry.h"
#include "support/TrianglePoints.h"

namespace {

using fixtures::ClosedPath;
using fixtures::Corners;
using fixtures::OpenPath;
using intersectionhelpers::Distance;
using intersectionhelpers::ExpectSameRecords;
using intersectionhelpers::Quadratic;
using intersectionhelpers::Search;
using reference::ReferenceMeeting;
using reference::ReferenceMeetings;

// A circle of four arcs counter-clockwise from the right, as the plug-in draws circles: it bulges
// up to 2.7e-4 of its radius outside the true circle between its anchors.
PathGeometry FourArcCircle(double cx, double cy, double r)
{
    const double k = 0.5522847498307936 * r;
    return ClosedPath({{cx + r, cy, cx + r, cy - k, cx + r, cy + k},
                       {cx, cy + r, cx + k, cy + r, cx - k, cy + r},
                       {cx - r, cy, cx - r, cy + k, cx - r, cy - k},
                       {cx, cy - r, cx - k, cy - r, cx + k, cy - r}});
}

std::vector<ArtworkPoint> Dots(const std::vector<const PathGeometry*>& paths)
{
    const PathMeetings found = FindPathMeetings(paths);
    // The records are the search's own.
    ExpectSameRecords(Search(paths), found.records, "the records beside the dots");
    return found.dots;
}

// The dots, and whether each expected point has a dot within `within` and every dot an expected
// point.
void ExpectDotsAt(const std::vector<const PathGeometry*>& paths,
                  const std::vector<ArtworkPoint>& expected, double within)
{
    const std::vector<ArtworkPoint> dots = Dots(paths);
    EXPECT_EQ(dots.size(), expected.size());
    for (const ArtworkPoint& e : expected) {
        const bool found = std::any_of(dots.begin(), dots.end(), [&](const ArtworkPoint& d) {
            return Distance(d.x, d.y, e.x, e.y) <= within;
        });
        EXPECT_TRUE(found) << "no dot within " << within << " of " << e.x << ", " << e.y;
    }
    for (const ArtworkPoint& d : dots) {
        const bool wanted = std::any_of(
            expected.begin(), expected.end(),
            [&](const ArtworkPoint& e) { return Distance(d.x, d.y, e.x, e.y) <= within; });
        EXPECT_TRUE(wanted) << "a dot at " << d.x << ", " << d.y;
    }
}

// A line or a circle touching a four-arc circle, at every angle, radius and place, either path
// first: one dot, where the true circles touch (within 1e-6 pt), also on a circle so large that
// its arcs bulge 0.27 pt across the line.
TEST(CurveTouches, LinesAndCirclesTouchingACircleGiveOneDot)
{
    const double pi = std::numbers::pi;
    const std::pair<double, double> centres[] = {{0, 0}, {312.7, -45.3}};
    const auto within = [](double radius) { return 1e-9 * radius + 1e-6; };
    for (const double r : {5.0, 50.0, 144.3, 300.0, 1000.0}) {
        for (const double degrees : {0.0, 10.0, 30.0, 45.0, 60.0, 107.0, 200.0, 315.0}) {
            for (const auto& [cx, cy] : centres) {
                SCOPED_TRACE(::testing::Message() << "radius " << r << ", at " << degrees
                                                  << " degrees, centre " << cx << ", " << cy);
                const double a = degrees * pi / 180, c = std::cos(a), s = std::sin(a);
                const ArtworkPoint touch{cx + r * c, cy + r * s};
                const PathGeometry circle = FourArcCircle(cx, cy, r);
                for (const double r2 : {0.4 * r, 2.0 * r}) {
                    SCOPED_TRACE(::testing::Message() << "a circle of radius " << r2 << " outside");
                    const PathGeometry outside =
                        FourArcCircle(cx + (r + r2) * c, cy + (r + r2) * s, r2);
                    ExpectDotsAt({&circle, &outside}, {touch}, within(std::max(r, r2)));
                }
                {
                    SCOPED_TRACE("a circle inside");
                    const PathGeometry inside =
                        FourArcCircle(cx + 0.4 * r * c, cy + 0.4 * r * s, 0.6 * r);
                    ExpectDotsAt({&inside, &circle}, {touch}, within(r));
                }
                SCOPED_TRACE("a line");
                const double half = 1.5 * r + 20;
                const PathGeometry line =
                    OpenPath(Corners({{touch.x - half * s, touch.y + half * c},
                                      {touch.x + half * s, touch.y - half * c}}));
                ExpectDotsAt({&circle, &line}, {touch}, within(r));
                ExpectDotsAt({&line, &circle}, {touch}, within(r));
            }
        }
    }
}

// Polygons whose corners lie on a true circle, drawn as one closed path or as separate segments,
// with the four-arc circle: a dot on each corner, exactly. Then a triangle with its incircle drawn
// as four arcs: a dot where the true incircle touches each side.
TEST(CurveTouches, CornersOnACircleAndSidesTouchingIt)
{
    const double pi = std::numbers::pi;
    const std::vector<std::vector<double>> polygons = {
        {90, 210, 330}, {20, 140, 260}, {10, 60, 200}, {45, 135, 225, 315}, {0, 100, 170, 300}};
    for (const double r : {30.0, 144.3}) {
        for (const std::vector<double>& degrees : polygons) {
            SCOPED_TRACE(::testing::Message() << "radius " << r << ", corners " << degrees[1]);
            const PathGeometry circle = FourArcCircle(40, -20, r);
            std::vector<std::pair<double, double>> corners;
            std::vector<ArtworkPoint> expected;
            for (const double d : degrees) {
                corners.emplace_back(40 + r * std::cos(d * pi / 180),
                                     -20 + r * std::sin(d * pi / 180));
                expected.push_back({corners.back().first, corners.back().second});
            }
            const PathGeometry closed = ClosedPath(Corners(corners));
            ExpectDotsAt({&closed, &circle}, expected, 1e-6);
            std::vector<PathGeometry> sides;
            for (std::size_t k = 0; k < corners.size(); ++k)
                sides.push_back(OpenPath(Corners({corners[k], corners[(k + 1) % corners.size()]})));
            std::vector<const PathGeometry*> all{&circle};
            for (const PathGeometry& g : sides) all.push_back(&g);
            ExpectDotsAt(all, expected, 1e-6);
        }
    }
    // The triangle (0, 0), (250, 0), (60, 180) and its incircle.
    const trianglepoints::Triangle v{{{0, 0}, {250, 0}, {60, 180}}};
    const ArtworkPoint in = trianglepoints::Incentre(v);
    const std::vector<ArtworkPoint> feet = trianglepoints::IncircleTouches(v);
    const PathGeometry triangle = ClosedPath(Corners({{0, 0}, {250, 0}, {60, 180}}));
    const PathGeometry incircle = FourArcCircle(in.x, in.y, trianglepoints::Distance(in, feet[0]));
    ExpectDotsAt({&triangle, &incircle}, feet, 1e-6);
}

// What is no touch keeps its dots or has none: a line through a circle (two crossings), circles
// crossing at a shallow angle, a line or a circle passing a circle 0.3 pt away, circles 0.05 pt
// apart about one centre (along each other all round); a circle selected twice keeps the dots of
// its coinciding anchors. A curve and the line tangent to it at a point inside a segment is one
// dot.
TEST(CurveTouches, WhatIsNoTouch)
{
    const PathGeometry circle = FourArcCircle(0, 0, 100);
    const PathGeometry through = OpenPath(Corners({{-200, 90}, {200, 90}}));
    ExpectDotsAt({&circle, &through}, {{-std::sqrt(1900.0), 90}, {std::sqrt(1900.0), 90}}, 0.1);
    const PathGeometry shallow = FourArcCircle(199.5, 0, 100);
    const double y = std::sqrt(100 * 100 - 99.75 * 99.75);
    ExpectDotsAt({&circle, &shallow}, {{99.75, y}, {99.75, -y}}, 0.1);
    const double out = 100 * std::sqrt(0.5) + 0.3 * std::sqrt(0.5) + 0.03;
    const PathGeometry past = OpenPath(Corners({{out - 150, out + 150}, {out + 150, out - 150}}));
    ExpectDotsAt({&circle, &past}, {}, 0);
    const PathGeometry beside = FourArcCircle(200.3, 0, 100);
    ExpectDotsAt({&circle, &beside}, {}, 0);
    const PathGeometry concentric = FourArcCircle(0, 0, 100.05);
    ExpectDotsAt({&circle, &concentric}, {}, 0);
    const PathGeometry again = FourArcCircle(0, 0, 100);
    ExpectDotsAt({&circle, &again}, {{100, 0}, {0, 100}, {-100, 0}, {0, -100}}, 0);
    // The parabola y = x (100 - x) / 50 on 0 ... 100 as one cubic, and its tangent at x = 30
    // (slope 0.8, through (30, 42)).
    const PathGeometry parabola = OpenPath(Quadratic(0, 0, 50, 100, 100, 0));
    const PathGeometry tangent = OpenPath(Corners({{-20, 2}, {90, 90}}));
    ExpectDotsAt({&parabola, &tangent}, {{30, 42}}, 1e-3);
}

// Two crossings are two dots however near the curves keep between them: a parabola arch and a
// line (straight, or a cubic along it), or two arches, crossing at 1 to 10 degrees with 0.01 to
// 0.24 pt between them; dots at the crossings, worked out from the parabola. A line passing a
// four-arc circle of radius 300 where its arcs bulge 0.08 pt: 0.03 pt inside the true circle it
// crosses it (two dots), tangent to it it touches it (one dot, where it touches), 0.03 pt
// outside it passes it by (none). A flat curve that is no circle's arc is taken as drawn.
TEST(CurveTouches, ShallowCrossingsAreTwoDots)
{
    const double pi = std::numbers::pi;
    for (const double gap : {0.01, 0.1, 0.24}) {
        for (const double degrees : {1.0, 3.0, 10.0}) {
            // The arch y = k x^2 - gap crosses y = 0 at +-x0 with the slope tan(degrees) there.
            const double slope = std::tan(degrees * pi / 180);
            const double x0 = 2 * gap / slope, k = slope / (2 * x0), w = 3 * x0 + 20;
            const double ox = 71.3, oy = -18.9;
            const PathGeometry arch =
                OpenPath(Quadratic(ox - w, oy + k * w * w - gap, ox, oy - k * w * w - gap, ox + w,
                                   oy + k * w * w - gap));
            const PathGeometry mirrored =
                OpenPath(Quadratic(ox - w, oy - k * w * w + gap, ox, oy + k * w * w + gap, ox + w,
                                   oy - k * w * w + gap));
            const PathGeometry line = OpenPath(Corners({{ox - w, oy}, {ox + w, oy}}));
            const PathGeometry cubicLine = OpenPath({{ox - w, oy, ox - w, oy, ox - w / 3, oy},
                                                     {ox + w, oy, ox + w / 3, oy, ox + w, oy}});
            const std::vector<ArtworkPoint> crossings = {{ox - x0, oy}, {ox + x0, oy}};
            for (const PathGeometry* other : {&line, &cubicLine, &mirrored}) {
                SCOPED_TRACE(::testing::Message() << "gap " << gap << ", " << degrees
                                                  << " degrees, with path " << (other - &line));
                ExpectDotsAt({&arch, other}, crossings, 1e-6);
                ExpectDotsAt({other, &arch}, crossings, 1e-6);
            }
        }
    }
    const double r = 300, a = 20 * pi / 180, c = std::cos(a), s = std::sin(a);
    const PathGeometry circle = FourArcCircle(0, 0, r);
    for (const double off : {-0.03, 0.0, 0.03}) {
        SCOPED_TRACE(::testing::Message() << "a line " << off << " pt off the circle");
        const ArtworkPoint at{(r + off) * c, (r + off) * s};
        const PathGeometry line =
            OpenPath(Corners({{at.x - 100 * s, at.y + 100 * c}, {at.x + 100 * s, at.y - 100 * c}}));
        const std::vector<ArtworkPoint> dots = Dots({&circle, &line});
        EXPECT_EQ(dots.size(), off < 0 ? 2u : off == 0 ? 1u : 0u);
        if (off == 0) ExpectDotsAt({&circle, &line}, {at}, 1e-6);
    }
    // A flat curve with symmetric handles shorter than an arc of its turn takes (50 pt where 66.8
    // would draw the circle through its ends) is no circle's arc: y = 3 t (1 - t) y1 peaks at
    // 0.75 y1. A line 0.1 pt above its top passes it by; 0.05 pt below, it crosses it twice.
    const double y1 = 50 * std::sin(5 * pi / 180), x1 = -100 + 50 * std::cos(5 * pi / 180);
    const PathGeometry flat = OpenPath({{-100, 0, -100, 0, x1, y1}, {100, 0, -x1, y1, 100, 0}});
    for (const double off : {0.1, -0.05}) {
        SCOPED_TRACE(::testing::Message() << "a line " << off << " pt off the flat curve's top");
        const double y = 0.75 * y1 + off;
        const PathGeometry line = OpenPath(Corners({{-120, y}, {120, y}}));
        std::vector<ArtworkPoint> crossings;
        if (off < 0) {
            for (const double sign : {-1.0, 1.0}) {
                const double t = (1 + sign * std::sqrt(1 - 4 * y / (3 * y1))) / 2, m = 1 - t;
                crossings.push_back(
                    {-100 * m * m * m + 3 * m * m * t * x1 - 3 * m * t * t * x1 + 100 * t * t * t,
                     y});
            }
        }
        ExpectDotsAt({&flat, &line}, crossings, 1e-6);
    }
}

// Whether the dots are the crossings: a dot within `within` of every crossing at 1 degree or
// more, and every dot within `within` of a crossing, however shallow. Gives the number of the
// crossings at 1 degree or more.
int ExpectDotsAtTheCrossings(const std::vector<ArtworkPoint>& dots,
                             const std::vector<ReferenceMeeting>& crossings, double within)
{
    int steep = 0;
    for (const ReferenceMeeting& m : crossings) {
        if (m.angle < 1) continue;
        ++steep;
        EXPECT_TRUE(std::any_of(
            dots.begin(), dots.end(),
            [&](const ArtworkPoint& d) { return Distance(d.x, d.y, m.x, m.y) <= within; }))
            << "no dot at " << m.x << ", " << m.y << " (angle " << m.angle << ")";
    }
    for (const ArtworkPoint& d : dots) {
        EXPECT_TRUE(std::any_of(
            crossings.begin(), crossings.end(),
            [&](const ReferenceMeeting& m) { return Distance(d.x, d.y, m.x, m.y) <= within; }))
            << "a dot at " << d.x << ", " << d.y;
    }
    return steep;
}

// The dots of random walks are their crossings: a dot within 1e-4 pt of every crossing of the
// walks (worked out by the reference search) at 1 degree or more, and every dot within 1e-4 pt
// of a crossing, however shallow: walks that cross twice close together keep both dots, walks
// that pass near each other get none.
TEST(CurveTouches, DotsOfRandomWalksAreTheirCrossings)
{
    const std::vector<PathGeometry> walks = fixtures::RandomWalks(87, 500, 1100);
    std::vector<const PathGeometry*> paths;
    for (const PathGeometry& g : walks) paths.push_back(&g);
    std::vector<ReferenceMeeting> crossings;
    for (std::size_t k = 0; k < walks.size(); ++k)
        for (std::size_t l = k; l < walks.size(); ++l)
            for (const ReferenceMeeting& m : ReferenceMeetings(walks[k], walks[l], k == l))
                crossings.push_back(m);
    EXPECT_GT(ExpectDotsAtTheCrossings(FindPathMeetings(paths).dots, crossings, 1e-4), 1000);
}

// ---- Crossings at anchors, paths crossing themselves, paths running back over themselves

// The reference meetings of each path with the later ones, one point for meetings within 1e-6 pt
// of each other, after the given points.
std::vector<ArtworkPoint> CrossingPoints(const std::vector<const PathGeometry*>& paths,
                                         std::vector<ArtworkPoint> points)
{
    for (std::size_t k = 0; k < paths.size(); ++k)
        for (std::size_t l = k + 1; l < paths.size(); ++l)
            for (const ReferenceMeeting& m : ReferenceMeetings(*paths[k], *paths[l], false))
                if (std::none_of(points.begin(), points.end(), [&](const ArtworkPoint& p) {
                        return Distance(p.x, p.y, m.x, m.y) <= 1e-6;
                    }))
                    points.push_back({m.x, m.y});
    return points;
}

// Lines and circles through an anchor of a four-arc circle, at 12 degrees or more to it, either
// path first: a dot on the anchor, where two arcs meet and each records the crossing, and one at
// each other crossing (the circles' dots within 1e-5 pt: a record lies within 1e-6 pt of both
// curves, which cross at 12 degrees or more there).
TEST(CurveTouches, ACrossingAtACirclesAnchorIsADot)
{
    std::mt19937_64 random = fixtures::SeededRandom("crossings at anchors", 20261218);
    std::uniform_real_distribution<double> unit(0, 1);
    const double pi = std::numbers::pi;
    for (int n = 0; n < 600; ++n) {
        const double r = 5 + 300 * unit(random);
        const PathGeometry circle = FourArcCircle(40, -20, r);
        const int a = n % 4;
        const ArtworkPoint anchor{40 + r * std::cos(a * pi / 2), -20 + r * std::sin(a * pi / 2)};
        const double turn = (a * 90 + 90 + 12 + 156 * unit(random)) * pi / 180;
        const double reach = 0.5 * r + 2 * r * unit(random);
        const double c = reach * std::cos(turn), s = reach * std::sin(turn);
        PathGeometry path;
        std::vector<ArtworkPoint> points{anchor};
        double within = 1e-6;
        if (n % 2 == 1) {
            // A circle through the anchor, its centre across the line of the turn.
            path = FourArcCircle(anchor.x - s, anchor.y + c, reach);
            points.clear();
            within = 1e-5;
        } else {
            path = OpenPath(Corners({{anchor.x - c, anchor.y - s}, {anchor.x + c, anchor.y + s}}));
        }
        SCOPED_TRACE(::testing::Message() << "case " << n << ", radius " << r);
        const std::vector<ArtworkPoint> expected = CrossingPoints({&circle, &path}, points);
        ExpectDotsAt({&circle, &path}, expected, within);
        ExpectDotsAt({&path, &circle}, expected, within);
    }
}

// Random open paths of 2 to 4 anchors with long handles, most of them crossing themselves, many
// twice or more on one segment or two neighbouring ones: a dot at each crossing, none elsewhere.
TEST(CurveTouches, APathCrossingItselfHasADotAtEachCrossing)
{
    std::mt19937_64 random = fixtures::SeededRandom("paths crossing themselves", 4242);
    std::uniform_real_distribution<double> place(0, 300), handle(-150, 150);
    int steep = 0;
    for (int n = 0; n < 300; ++n) {
        std::vector<fixtures::Anchor> anchors;
        for (int k = 0; k < 2 + n % 3; ++k) {
            const double x = place(random), y = place(random);
            anchors.push_back({x, y, x + handle(random), y + handle(random), x + handle(random),
                               y + handle(random)});
        }
        const PathGeometry path = OpenPath(anchors);
        SCOPED_TRACE(::testing::Message() << "path " << n);
        steep += ExpectDotsAtTheCrossings(Dots({&path}), ReferenceMeetings(path, path, true), 1e-6);
    }
    EXPECT_GT(steep, 100);
}

// Lines closed on themselves, flags drawn out and back (also back to a point a little off the
// start) and zigzags out and back across a four-arc circle, either selected first: a dot at each
// crossing, however many segments pass there, and at the anchors where the path's ends or turns
// lie on each other.
TEST(CurveTouches, APathRunningBackOverItselfKeepsItsCrossings)
{
    std::mt19937_64 random = fixtures::SeededRandom("paths running back", 31337);
    std::uniform_real_distribution<double> place(0, 300), unit(0, 1);
    for (int n = 0; n < 300; ++n) {
        const PathGeometry circle =
            FourArcCircle(place(random), place(random), 10 + 100 * unit(random));
        const std::pair<double, double> a{place(random), place(random)};
        const std::pair<double, double> b{place(random), place(random)};
        const std::pair<double, double> m{place(random), place(random)};
        PathGeometry path;
        std::vector<ArtworkPoint> coinciding;
        if (n % 4 == 0) {
            path = ClosedPath(Corners({a, b}));
        } else if (n % 4 == 1) {
            path = OpenPath(Corners({a, b, a}));
            coinciding = {{a.first, a.second}};
        } else if (n % 4 == 2) {
            path = OpenPath(Corners({a, b, m, b, a}));
            coinciding = {{a.first, a.second}, {b.first, b.second}};
        } else {
            // Back to a point 1e-6 to 1e-2 pt off the start: each leg crosses on its own.
            const double off = std::pow(10.0, -6 + 4 * unit(random)), angle = 6.3 * unit(random);
            path = OpenPath(Corners(
                {a, b, {a.first + off * std::cos(angle), a.second + off * std::sin(angle)}}));
        }
        SCOPED_TRACE(::testing::Message() << "mix " << n);
        const std::vector<ArtworkPoint> expected = CrossingPoints({&circle, &path}, coinciding);
        ExpectDotsAt({&circle, &path}, expected, 1e-6);
        ExpectDotsAt({&path, &circle}, expected, 1e-6);
    }
}

}  // namespace
