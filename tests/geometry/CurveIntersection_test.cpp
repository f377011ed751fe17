// Meetings of paths with one another and with themselves: hand-made cases for each solver and
// rule, the sweep against the plain pair loop, and seeded corpora against a reference of our own
// (subdivision of the control polygons, then Newton's method).

#include "geometry/CurveIntersection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "PathFixtures.h"
#include "ReferenceMeetings.h"
#include "geometry/Polynomial.h"
#include "geometry/Tolerance.h"
#include "support/TrianglePoints.h"

namespace {

using fixtures::Anchor;
using fixtures::ClosedPath;
using fixtures::Corner;
using fixtures::Corners;
using fixtures::OpenPath;
using reference::ReferenceMeeting;
using reference::ReferenceMeetings;

// One cubic segment from a quadratic Bezier: the parabola arc it draws.
std::vector<Anchor> Quadratic(double x0, double y0, double qx, double qy, double x2, double y2)
{
    return {{x0, y0, x0, y0, x0 + 2 * (qx - x0) / 3, y0 + 2 * (qy - y0) / 3},
            {x2, y2, x2 + 2 * (qx - x2) / 3, y2 + 2 * (qy - y2) / 3, x2, y2}};
}

IntersectionMap Search(const std::vector<const PathGeometry*>& paths)
{
    return FindPathIntersections(paths);
}

double Distance(double x0, double y0, double x1, double y1) { return std::hypot(x1 - x0, y1 - y0); }

// Every record lies within 1e-6 pt of the points at its parameters on both paths.
void ExpectOnBothPaths(const std::vector<const PathGeometry*>& paths, const IntersectionMap& found,
                       const std::string& where)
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

TEST(CurveIntersection, SplitListsCutAtTurnsAndInflections)
{
    // An S-shaped segment: y' vanishes twice, the bending changes once between; x is monotone.
    const PathGeometry s =
        OpenPath({{0, -100, 0, -100, 100, 300}, {300, 100, 200, -300, 300, 100}});
    const std::vector<double> splits = IntersectionSplitList(s);
    ASSERT_EQ(splits.size(), 5u);
    EXPECT_EQ(splits.front(), 0.0);
    EXPECT_EQ(splits.back(), 1.0);
    EXPECT_NEAR(s.DerivY(0, splits[1]), 0.0, 1e-6);
    EXPECT_NEAR(splits[2], 0.5, 1e-12);  // the inflection, by symmetry
    EXPECT_NEAR(s.DerivY(0, splits[3]), 0.0, 1e-6);
    const std::vector<CurvePiece> pieces = CurvePieces(s, splits);
    ASSERT_EQ(pieces.size(), 4u);
    const bool rising[] = {true, false, false, true};
    const bool bendsUp[] = {false, false, true, true};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(pieces[k].rising, rising[k]) << k;
        EXPECT_EQ(pieces[k].bendsUp, bendsUp[k]) << k;
        EXPECT_LT(pieces[k].xL, pieces[k].xR) << k;
    }
    // Straight segments and anchors: one piece per segment, ends at whole parameters.
    const PathGeometry polyline = OpenPath(Corners({{0, 0}, {100, 0}, {100, 100}}));
    EXPECT_EQ(IntersectionSplitList(polyline), (std::vector<double>{0, 1, 2}));
    // A vertical piece has its t1 end on the left.
    const std::vector<CurvePiece> vertical = CurvePieces(polyline, {1, 2});
    EXPECT_EQ(vertical[0].tL, 1.0);
    EXPECT_EQ(vertical[0].tR, 0.0);
}

// The split list as the plain rule makes it: every real root clearly inside (0, 1) of the three
// quadratics of each segment, all of them solved.
std::vector<double> PlainSplitList(const PathGeometry& g)
{
    std::vector<double> raw;
    for (int i = 0; i < g.segmentCount; ++i) {
        std::vector<double> values{static_cast<double>(i)};
        const double A = 3 * g.xCoef3[i], B = 2 * g.xCoef2[i], C = g.xCoef1[i];
        const double D = 3 * g.yCoef3[i], E = 2 * g.yCoef2[i], F = g.yCoef1[i];
        RootList roots;
        SolvePolynomial(0.0, 0.0, A, B, C, roots);
        SolvePolynomial(0.0, 0.0, D, E, F, roots);
        SolvePolynomial(0.0, 0.0, A * E - B * D, 2 * (A * F - C * D), B * F - C * E, roots);
        for (const std::complex<double>& r : roots)
            if (IsApproxEqual(r.imag(), 0.0) && IsClearlyGreater(r.real(), 0.0) &&
                IsClearlyLess(r.real(), 1.0))
                values.push_back(i + r.real());
        std::sort(values.begin(), values.end());
        raw.insert(raw.end(), values.begin(), values.end());
    }
    raw.push_back(g.segmentCount);
    std::vector<double> splits;
    for (std::size_t k = 0; k < raw.size(); ++k) {
        if (k > 0 && IsApproxEqualWithin(raw[k], raw[k - 1], 1e-6)) continue;
        splits.push_back(k > 0 && IsApproxInteger(raw[k]) ? std::floor(raw[k] + 0.1) : raw[k]);
    }
    return splits;
}

TEST(CurveIntersection, SplitListsKeepEveryRootOfThePlainRule)
{
    // Quadratics that keep one sign on [0, 1] are left unsolved: the lists must not change,
    // also where a turn or an inflection lies a hair inside or outside an end, where a handle
    // lies on its anchor, on a grid, where double roots and zero coefficients are exact, and on
    // paths so small that a quadratic's leading coefficient is within 1e-7 of zero.
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> unit(0, 1);
    const double hairs[] = {0, 1e-12, 1e-9, 5e-8, 1e-7, 1.5e-7, 3e-7, 1e-6, 1e-4};
    for (int n = 0; n < 20000; ++n) {
        const double scale = std::pow(10.0, static_cast<int>(random() % 9) - 5);
        std::vector<Anchor> anchors;
        for (int k = 0; k < 4; ++k) {
            Anchor a{};
            for (double* v : {&a.x, &a.y, &a.inX, &a.inY, &a.outX, &a.outY})
                *v = n % 3 == 0 ? std::round(unit(random) * 8) / 2 : unit(random) * 100;
            if (n % 3 == 1) {
                // The handle leaves the anchor nearly along an axis: x' or y' vanishes near
                // the segment's end, on either side of it.
                const double hair =
                    hairs[random() % std::size(hairs)] * (unit(random) < 0.5 ? -1 : 1);
                (random() % 2 ? a.outX : a.outY) = (random() % 2 ? a.x : a.y) + hair;
                if (random() % 2) a.outX = a.x + hair, a.outY = a.y;
            }
            anchors.push_back(a);
        }
        for (Anchor& a : anchors)
            for (double* v : {&a.x, &a.y, &a.inX, &a.inY, &a.outX, &a.outY}) *v *= scale;
        const PathGeometry path = OpenPath(anchors);
        ASSERT_EQ(IntersectionSplitList(path), PlainSplitList(path)) << "path " << n;
    }
}

TEST(CurveIntersection, MeetingsOfHandMadePaths)
{
    const double root = std::sqrt(1000.0), half = std::sqrt(500.0), s15 = 30 * std::sqrt(15.0);
    struct Case {
        const char* name;
        std::vector<PathGeometry> paths;
        // (pair, x, y) of each record expected, in order.
        std::vector<std::tuple<std::pair<int, int>, double, double>> records;
    };
    std::vector<Case> cases;
    cases.push_back({"two straight segments that cross",
                     [] {
                         std::vector<PathGeometry> p;
                         p.push_back(OpenPath(Corners({{0, 0}, {100, 100}})));
                         p.push_back(OpenPath(Corners({{0, 100}, {100, 0}})));
                         return p;
                     }(),
                     {{{0, 1}, 50, 50}}});
    cases.push_back({"straight segments of one path that are not consecutive",
                     [] {
                         std::vector<PathGeometry> p;
                         p.push_back(OpenPath(Corners({{0, 0}, {100, 100}, {100, 0}, {0, 100}})));
                         return p;
                     }(),
                     {{{0, 0}, 50, 50}}});
    cases.push_back(
        {"an S-curve across a straight segment, solved once as a whole",
         [] {
             std::vector<PathGeometry> p;
             p.push_back(OpenPath({{0, -100, 0, -100, 100, 300}, {300, 100, 200, -300, 300, 100}}));
             p.push_back(OpenPath(Corners({{-10, 0}, {310, 0}})));
             return p;
         }(),
         // In the order of the line's roots on the curve: largest first.
         {{{0, 1}, 150 + s15, 0}, {{0, 1}, 150, 0}, {{0, 1}, 150 - s15, 0}}});
    cases.push_back({"two rising arcs bending opposite ways meet twice",
                     [] {
                         std::vector<PathGeometry> p;
                         p.push_back(OpenPath(Quadratic(0, 0, 50, 0, 100, 100)));
                         p.push_back(OpenPath(Quadratic(0, -30, 50, 70, 100, 70)));
                         return p;
                     }(),
                     {{{0, 1}, 50 - root, (50 - root) * (50 - root) / 100},
                      {{0, 1}, 50 + root, (50 + root) * (50 + root) / 100}}});
    cases.push_back({"two rising arcs bending the same way meet twice, from left to right",
                     [] {
                         std::vector<PathGeometry> p;
                         p.push_back(OpenPath(Quadratic(0, 0, 50, 0, 100, 100)));
                         p.push_back(OpenPath(Quadratic(26, 7.52, 63, 9, 100, 120)));
                         return p;
                     }(),
                     {{{0, 1}, 50 - half, (50 - half) * (50 - half) / 100},
                      {{0, 1}, 50 + half, (50 + half) * (50 + half) / 100}}});
    cases.push_back({"a rising and a falling arc whose boxes overlap but which do not meet",
                     [] {
                         std::vector<PathGeometry> p;
                         p.push_back(OpenPath(Quadratic(0, 0, 50, 0, 100, 100)));
                         p.push_back(OpenPath(Quadratic(60, 30, 80, 22, 100, 10)));
                         return p;
                     }(),
                     {}});
    cases.push_back({"end anchors on each other: one record by the anchor rule",
                     [] {
                         std::vector<PathGeometry> p;
                         p.push_back(OpenPath(Quadratic(0, 0, 50, 100, 100, 50)));
                         p.push_back(OpenPath(Quadratic(100, 50 + 5e-8, 150, 100, 200, 0)));
                         return p;
                     }(),
                     {{{0, 1}, 100, 50}}});
    cases.push_back({"an open path closed by hand",
                     [] {
                         std::vector<PathGeometry> p;
                         p.push_back(OpenPath(Corners({{0, 0}, {100, 0}, {50, 80}, {0, 0}})));
                         return p;
                     }(),
                     {{{0, 0}, 0, 0}}});
    cases.push_back({"one curve twice: only its anchors meet",
                     [] {
                         std::vector<PathGeometry> p;
                         p.push_back(OpenPath(fixtures::Wiggle()));
                         p.push_back(OpenPath(fixtures::Wiggle()));
                         return p;
                     }(),
                     {{{0, 1}, 0, 0}, {{0, 1}, 100, 50}, {{0, 1}, 200, 0}, {{0, 1}, 300, 60}}});
    cases.push_back(
        {"curves lying on one slanted line, overlapping in part",
         [] {
             std::vector<PathGeometry> p;
             p.push_back(OpenPath(fixtures::Thirds({{0, 0}, {300, 700}})));
             p.push_back(OpenPath(fixtures::Thirds({{100, 700.0 / 3}, {400, 2800.0 / 3}})));
             return p;
         }(),
         {}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<const PathGeometry*> paths;
        for (const PathGeometry& g : c.paths) paths.push_back(&g);
        const IntersectionMap found = Search(paths);
        std::vector<std::tuple<std::pair<int, int>, double, double>> got;
        for (const auto& [pair, records] : found)
            for (const IntersectionRecord& r : records) got.emplace_back(pair, r.x, r.y);
        ASSERT_EQ(got.size(), c.records.size());
        for (std::size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(std::get<0>(got[k]), std::get<0>(c.records[k])) << k;
            EXPECT_NEAR(std::get<1>(got[k]), std::get<1>(c.records[k]), 1e-6) << k;
            EXPECT_NEAR(std::get<2>(got[k]), std::get<2>(c.records[k]), 1e-6) << k;
        }
        ExpectOnBothPaths(paths, found, c.name);
    }
}

// A falling arc whose chord crosses the chord of a rising arc, in the rising arc's bulge: it
// meets the arc only when it reaches out of the bulge.
TEST(CurveIntersection, ArcsWhoseChordsCrossMeetOnlyWhenTheyReachTheCurve)
{
    const struct {
        const char* name;
        std::vector<Anchor> falling;
        std::size_t meetings;
    } cases[] = {
        {"inside the bulge", Quadratic(45, 55, 55, 48, 65, 40), 0},
        {"just short of the curve", Quadratic(45, 55, 65, 44, 83, 40), 0},
        {"across the curve", Quadratic(45, 55, 70, 40, 95, 20), 1},
        {"across the curve near its end", Quadratic(60, 95, 80, 88, 105, 86), 1},
    };
    const PathGeometry rising = OpenPath(Quadratic(0, 0, 100, 0, 100, 100));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PathGeometry falling = OpenPath(c.falling);
        const std::vector<const PathGeometry*> paths{&rising, &falling};
        const IntersectionMap found = Search(paths);
        const auto records = found.find({0, 1});
        EXPECT_EQ(records == found.end() ? 0 : records->second.size(), c.meetings);
        ExpectOnBothPaths(paths, found, c.name);
    }
}

// Two cubics that cross twice. The short last piece of the first has a chord that crosses the
// chord of the second's first piece, though the halves of their control polygons all lie apart:
// the pair is still solved, and its solver reaches the meeting of the piece before, which it
// records a second time (3e-7 pt from the first record). The search has always kept both; the
// dots keep one.
TEST(CurveIntersection, PiecesWhoseChordsCrossAreSolvedEvenWhereTheirHalvesLieApart)
{
    const PathGeometry first = OpenPath({{80, 60, 80, 60, 10, 90}, {100, 100, 30, 90, 100, 100}});
    const PathGeometry second = OpenPath({{90, 100, 90, 100, 80, 100}, {60, 20, 30, 80, 60, 20}});
    const std::vector<const PathGeometry*> paths{&first, &second};
    const IntersectionMap found = Search(paths);
    ASSERT_EQ(found.size(), 1u);
    const std::vector<IntersectionRecord>& records = found.at({0, 1});
    ASSERT_EQ(records.size(), 3u);
    EXPECT_NEAR(records[0].x, 53.7777309, 1e-6);
    for (const IntersectionRecord& r : {records[1], records[2]}) {
        EXPECT_NEAR(r.x, 79.3388408, 1e-6);
        EXPECT_NEAR(r.y, 97.0904742, 1e-6);
    }
    EXPECT_NE(records[1].firstParameter, records[2].firstParameter);
    ExpectOnBothPaths(paths, found, "twice");
    EXPECT_EQ(DistinctIntersectionPoints(found).size(), 2u);
}

TEST(CurveIntersection, AnchorRecordsCarryAnchorIndicesAfterTheCurveRecords)
{
    // A closed bow tie of curves: segments 0 and 2 cross once, on the mirror line x = 100; the
    // anchors shared by consecutive segments give nothing. A second path starts on anchor 2.
    const PathGeometry tie = ClosedPath({{0, 0, 0, 0, 60, 20},
                                         {200, 100, 140, 80, 200, 100},
                                         {200, 0, 200, 0, 140, 20},
                                         {0, 100, 60, 80, 0, 100}});
    const PathGeometry tail = OpenPath(Corners({{200, 0}, {300, -50}}));
    const std::vector<const PathGeometry*> paths = {&tie, &tail};
    const IntersectionMap found = Search(paths);
    ASSERT_EQ(found.size(), 2u);
    // The crossing is the inflection of both segments, where each is cut into two pieces: it is
    // found from several piece pairs, and gives one dot.
    for (const IntersectionRecord& r : found.at({0, 0})) {
        EXPECT_NEAR(r.x, 100, 1e-6);
        EXPECT_EQ(std::floor(r.firstParameter), 0);
        EXPECT_EQ(std::floor(r.secondParameter), 2);
    }
    EXPECT_EQ(DistinctIntersectionPoints(found).size(), 2u);
    const std::vector<IntersectionRecord>& across = found.at({0, 1});
    ASSERT_EQ(across.size(), 1u);
    EXPECT_EQ(across[0].firstParameter, 2);
    EXPECT_EQ(across[0].secondParameter, 0);
    ExpectOnBothPaths(paths, found, "bow tie");
}

TEST(CurveIntersection, DistinctPointsDropRepeatsOfAnyEarlierRecord)
{
    IntersectionMap records;
    records[{0, 0}] = {{10, 10, 0, 1}, {10 + 4e-7, 10, 0, 1}, {20, 20, 0, 1}};
    records[{0, 1}] = {{10, 10 + 9e-7, 0, 0}, {10, 10 + 2e-6, 0, 0}};
    records[{1, 1}] = {{20 - 1e-7, 20 + 1e-7, 0, 0}, {30, 30, 0, 0}};
    const std::vector<ArtworkPoint> points = DistinctIntersectionPoints(records);
    ASSERT_EQ(points.size(), 4u);
    const ArtworkPoint expected[] = {{10, 10}, {20, 20}, {10, 10 + 2e-6}, {30, 30}};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(points[k].x, expected[k].x) << k;
        EXPECT_EQ(points[k].y, expected[k].y) << k;
    }
}

TEST(CurveIntersection, ACoordinateThatIsNotANumberHidesNoOtherMeeting)
{
    // One anchor of the first path is not a number; its other anchors, the second path and
    // the crossing pair are whole. The broken anchor sorts before the second path's anchor at
    // x = 5 unless such keys are ordered after every other, and the sweep's band height is not
    // a number (its bands must come out as numbers all the same).
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const PathGeometry broken = OpenPath(Corners({{5, 0}, {nan, nan}, {10, 0}}));
    const PathGeometry other = OpenPath(Corners({{5, 0}, {7, 3}}));
    const PathGeometry rising = OpenPath(Corners({{20, 20}, {40, 40}}));
    const PathGeometry falling = OpenPath(Corners({{20, 40}, {40, 20}}));
    const IntersectionMap found = Search({&broken, &other, &rising, &falling});
    ASSERT_TRUE(found.contains({0, 1}));
    ASSERT_EQ(found.at({0, 1}).size(), 1u);
    EXPECT_EQ(found.at({0, 1})[0].x, 5);
    EXPECT_EQ(found.at({0, 1})[0].y, 0);
    EXPECT_EQ(found.at({0, 1})[0].firstParameter, 0);
    EXPECT_EQ(found.at({0, 1})[0].secondParameter, 0);
    ASSERT_TRUE(found.contains({2, 3}));
    EXPECT_NEAR(found.at({2, 3})[0].x, 30, 1e-9);
    EXPECT_NEAR(found.at({2, 3})[0].y, 30, 1e-9);
    // Their dots: the two meetings, every coordinate a number.
    const std::vector<ArtworkPoint> dots =
        FindPathMeetings(std::vector<const PathGeometry*>{&broken, &other, &rising, &falling}).dots;
    ASSERT_EQ(dots.size(), 2u);
    for (const ArtworkPoint& d : dots) EXPECT_TRUE(std::isfinite(d.x) && std::isfinite(d.y));
}

TEST(CurveIntersection, DistinctPointsOfKeysCloserThanAnyBucket)
{
    // The x of these points spans the least step of a double: a third of it rounds to 0, and a
    // bucket of that width would hold no key (a bucket number of 0 / 0).
    const double step = std::numeric_limits<double>::denorm_min();
    IntersectionMap records;
    records[{0, 0}] = {{step, 1, 0, 1}, {0, 0, 0, 1}, {step, 0, 0, 1}};
    const std::vector<ArtworkPoint> points = DistinctIntersectionPoints(records);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].x, step);
    EXPECT_EQ(points[0].y, 1);
    EXPECT_EQ(points[1].x, 0);
    EXPECT_EQ(points[1].y, 0);
}

// A random path of `segments` cubics with every control point in the box [0, size]^2, some of
// its segments straight when straightShare > 0.
PathGeometry RandomPath(std::mt19937_64& random, int segments, double size, double straightShare)
{
    std::uniform_real_distribution<double> coordinate(0, size), unit(0, 1);
    std::vector<Anchor> anchors;
    for (int k = 0; k <= segments; ++k)
        anchors.push_back({coordinate(random), coordinate(random), coordinate(random),
                           coordinate(random), coordinate(random), coordinate(random)});
    for (int k = 0; k < segments; ++k) {
        if (unit(random) >= straightShare) continue;
        Anchor& a = anchors[static_cast<std::size_t>(k)];
        Anchor& b = anchors[static_cast<std::size_t>(k + 1)];
        a.outX = a.x, a.outY = a.y, b.inX = b.x, b.inY = b.y;
    }
    return OpenPath(anchors);
}

// The same pairs with the same records, bit for bit, in the same order.
void ExpectSameRecords(const IntersectionMap& expected, const IntersectionMap& found,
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

// The records of every pair of paths from the plain pair of loops over all pieces, then the
// anchors.
IntersectionMap PlainSearch(const std::vector<const PathGeometry*>& paths)
{
    IntersectionMap plain;
    std::vector<PiecedPath> pieced;
    for (const PathGeometry* g : paths) pieced.push_back(MakePiecedPath(*g));
    for (std::size_t k = 0; k < paths.size(); ++k) {
        for (std::size_t l = k; l < paths.size(); ++l) {
            SolvedSegmentPairs solved;
            std::vector<IntersectionRecord> records;
            const int na = static_cast<int>(pieced[k].pieces.size());
            const int nb = static_cast<int>(pieced[l].pieces.size());
            for (int a = 0; a < na; ++a)
                for (int b = k == l ? a + 1 : 0; b < nb; ++b)
                    IntersectPiecePair(pieced[k], a, pieced[l], b, k == l, solved, records);
            IntersectAnchors(*paths[k], *paths[l], k == l, records);
            if (!records.empty()) plain[{static_cast<int>(k), static_cast<int>(l)}] = records;
        }
    }
    return plain;
}

TEST(CurveIntersection, TheSweepVisitsPairsLikeThePlainLoop)
{
    // Few paths, and (the last two selections) many crowded ones: bands of hundreds of pieces
    // in many cells.
    std::mt19937_64 random(20261215);
    for (int selection = 0; selection < 42; ++selection) {
        const bool crowded = selection >= 40;
        std::vector<PathGeometry> owned;
        for (int p = 0; p < (crowded ? 40 : 5); ++p)
            owned.push_back(RandomPath(random, crowded ? 8 : 6, 400, 0.3));
        std::vector<const PathGeometry*> paths;
        for (const PathGeometry& g : owned) paths.push_back(&g);

        ExpectSameRecords(PlainSearch(paths), Search(paths),
                          "selection " + std::to_string(selection));
    }
}

// Paths without pieces (no anchors, one anchor) among others: nothing of their own but the
// meetings of their anchors, and the other paths' records as in a search without them. The
// search keeps the pieces of all paths in one array; a path of no pieces must not shift the
// others' stretches of it.
TEST(CurveIntersection, PathsWithoutPiecesLeaveTheOthersRecordsAlone)
{
    EXPECT_TRUE(Search({}).empty());

    const PathGeometry s =
        OpenPath({{0, -100, 0, -100, 100, 300}, {300, 100, 200, -300, 300, 100}});
    const PathGeometry m =
        OpenPath({{0, 100, 0, 100, 100, -300}, {300, -100, 200, 300, 300, -100}});
    const PathGeometry line = OpenPath(Corners({{-10, 0}, {310, 0}}));
    const PathGeometry none;
    PathGeometry allocated;
    allocated.Allocate(0, false);
    const PathGeometry dot = OpenPath({Corner(0, -100)});  // on the first anchor of s
    const IntersectionMap alone = Search({&s, &m, &line});
    ASSERT_EQ(alone.size(), 3u);
    const IntersectionMap among = Search({&none, &s, &dot, &m, &allocated, &line});

    const int at[] = {1, 3, 5};  // where s, m and line stand among the others
    IntersectionMap expected;
    for (const auto& [pair, records] : alone) expected[{at[pair.first], at[pair.second]}] = records;
    expected[{1, 2}] = {{0, -100, 0, 0}};
    ExpectSameRecords(expected, among, "among paths without pieces");
}

struct CorpusResult {
    int meetings = 0;
    int missed = 0;
};

// Runs the search on the paths and holds it against the reference: every record on both of its
// paths, no two dots within 1e-6 pt, a dot within 1e-4 pt of every reference meeting whose
// tangents differ by 1 degree or more.
CorpusResult CheckAgainstReference(const std::vector<const PathGeometry*>& paths,
                                   const std::string& where)
{
    const IntersectionMap found = Search(paths);
    ExpectOnBothPaths(paths, found, where);
    const std::vector<ArtworkPoint> dots = DistinctIntersectionPoints(found);
    for (std::size_t i = 0; i < dots.size(); ++i)
        for (std::size_t j = i + 1; j < dots.size(); ++j)
            EXPECT_GT(Distance(dots[i].x, dots[i].y, dots[j].x, dots[j].y), 1e-6) << where;
    CorpusResult result;
    for (std::size_t k = 0; k < paths.size(); ++k) {
        for (std::size_t l = k; l < paths.size(); ++l) {
            for (const ReferenceMeeting& m : ReferenceMeetings(*paths[k], *paths[l], k == l)) {
                if (m.angle < 1) continue;
                ++result.meetings;
                const bool dot = std::any_of(dots.begin(), dots.end(), [&](const ArtworkPoint& d) {
                    return Distance(d.x, d.y, m.x, m.y) <= 1e-4;
                });
                if (!dot) {
                    ++result.missed;
                    ADD_FAILURE() << where << ": no dot at " << m.x << ", " << m.y << " (paths "
                                  << k << " at " << m.uA << ", " << l << " at " << m.uB
                                  << ", angle " << m.angle << ")";
                }
            }
        }
    }
    return result;
}

TEST(CurveIntersection, RandomPathsAgainstTheReference)
{
    // 1,000 paths of 10 cubics in a 1,000-pt box, searched two at a time (each with itself and
    // with the other).
    std::mt19937_64 random(20261216);
    CorpusResult total;
    for (int selection = 0; selection < 500; ++selection) {
        const PathGeometry a = RandomPath(random, 10, 1000, 0);
        const PathGeometry b = RandomPath(random, 10, 1000, 0);
        const CorpusResult r = CheckAgainstReference(
            {&a, &b}, "seed 20261216, selection " + std::to_string(selection));
        total.meetings += r.meetings;
        total.missed += r.missed;
        if (total.missed > 20) break;
    }
    EXPECT_GT(total.meetings, 10000);
}

TEST(CurveIntersection, GrazingCornerAndEndCasesAgainstTheReference)
{
    const double k = 0.5522847498307936;  // handles of a quarter circle
    const auto circle = [k](double cx, double cy, double r) {
        return ClosedPath({{cx + r, cy, cx + r, cy - k * r, cx + r, cy + k * r},
                           {cx, cy + r, cx + k * r, cy + r, cx - k * r, cy + r},
                           {cx - r, cy, cx - r, cy + k * r, cx - r, cy - k * r},
                           {cx, cy - r, cx - k * r, cy - r, cx + k * r, cy - r}});
    };
    struct Case {
        const char* name;
        std::vector<PathGeometry> paths;
        int dots;  // distinct dots expected, -1 when only the reference decides
    };
    std::vector<Case> cases;
    const auto make = [](auto... paths) {
        std::vector<PathGeometry> p;
        (p.push_back(std::move(paths)), ...);
        return p;
    };
    cases.push_back({"two circles touching from outside (grazing)",
                     make(circle(0, 0, 100), circle(200, 0, 100)), -1});
    cases.push_back({"a circle grazed by a line at its top",
                     make(circle(0, 0, 100), OpenPath(Corners({{-200, 100}, {200, 100}}))), -1});
    cases.push_back({"a corner of a polyline on a curve",
                     make(OpenPath(Quadratic(0, 0, 50, 100, 100, 0)),
                          OpenPath(Corners({{20, 100}, {50, 50}, {80, 100}}))),
                     1});
    cases.push_back({"an anchor on the other curve",
                     make(OpenPath(Quadratic(0, 0, 50, 100, 100, 0)),
                          OpenPath({{50, 50, 50, 50, 50, 80}, {150, 50, 120, 20, 150, 50}})),
                     1});
    cases.push_back({"a crossing at a piece end (the arc's top)",
                     make(OpenPath(Quadratic(0, 0, 50, 100, 100, 0)),
                          OpenPath(fixtures::Thirds({{50, 0}, {50, 100}}))),
                     1});
    cases.push_back({"two corner anchors of curves on each other",
                     make(OpenPath({{0, 0, 0, 0, 30, 40}, {100, 50, 70, 60, 100, 50}}),
                          OpenPath({{100, 50, 100, 50, 130, 90}, {200, 0, 170, 20, 200, 0}})),
                     1});
    cases.push_back(
        {"circles crossing at a shallow angle", make(circle(0, 0, 100), circle(199.5, 0, 100)), 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<const PathGeometry*> paths;
        for (const PathGeometry& g : c.paths) paths.push_back(&g);
        CheckAgainstReference(paths, c.name);
        if (c.dots >= 0) {
            EXPECT_EQ(DistinctIntersectionPoints(Search(paths)).size(),
                      static_cast<std::size_t>(c.dots));
        }
    }
}

// ---- Touches: one dot where two curves touch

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
    const std::vector<ArtworkPoint> dots = FindPathMeetings(paths).dots;
    int steep = 0;
    for (const ReferenceMeeting& m : crossings) {
        if (m.angle < 1) continue;
        ++steep;
        EXPECT_TRUE(std::any_of(
            dots.begin(), dots.end(),
            [&](const ArtworkPoint& d) { return Distance(d.x, d.y, m.x, m.y) <= 1e-4; }))
            << "no dot at " << m.x << ", " << m.y << " (angle " << m.angle << ")";
    }
    for (const ArtworkPoint& d : dots) {
        EXPECT_TRUE(std::any_of(
            crossings.begin(), crossings.end(),
            [&](const ReferenceMeeting& m) { return Distance(d.x, d.y, m.x, m.y) <= 1e-4; }))
            << "a dot at " << d.x << ", " << d.y;
    }
    EXPECT_GT(steep, 1000);
}

TEST(CurveIntersection, CoincidingAnchorsLikeThePlainLoop)
{
    // Curves whose anchors lie on a coarse grid, many moved by 1e-7, 2e-7 or 3e-7 pt: they
    // coincide within and across paths (or just miss), also where their x lie on either side of
    // a bucket edge of the search's order by x.
    std::mt19937_64 random(20261217);
    std::uniform_int_distribution<int> grid(0, 12), shift(-1, 3);
    std::uniform_real_distribution<double> handle(-0.3, 0.3);
    for (int selection = 0; selection < 10; ++selection) {
        std::vector<PathGeometry> owned;
        for (int p = 0; p < 30; ++p) {
            std::vector<Anchor> anchors;
            for (int k = 0; k < 5; ++k) {
                const double x = grid(random) * 0.5 + shift(random) * 1e-7;
                const double y = grid(random) * 0.5 + shift(random) * 1e-7;
                anchors.push_back({x, y, x + handle(random), y + handle(random), x + handle(random),
                                   y + handle(random)});
            }
            owned.push_back(OpenPath(anchors));
        }
        std::vector<const PathGeometry*> paths;
        for (const PathGeometry& g : owned) paths.push_back(&g);
        ExpectSameRecords(PlainSearch(paths), Search(paths),
                          "selection " + std::to_string(selection));
    }
}

// Distinct points against the comparison of every pair: each point within 1e-6 pt of an earlier
// one is dropped. Points on a coarse grid, moved by multiples of 4e-7 pt, lie within the
// distance or just out of it, on either side of the bucket edges of the order by x; keys that
// are not finite pair with nothing, keys 1e-300 apart make buckets far narrower than the
// distance searched, and a far point crowds the others into one bucket.
TEST(CurveIntersection, DistinctPointsLikeEveryPairCompared)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::mt19937_64 random(20261218);
    std::uniform_int_distribution<int> grid(0, 40), row(0, 3), shift(-1, 3);
    std::vector<std::vector<ArtworkPoint>> sets = {
        {{0, 0}, {1e-300, 0}, {2e-300, 1}, {3e-300, 1e-6}},
        {{inf, 0}, {nan, 0}, {5, 5}, {5 + 1e-7, 5}, {-inf, 1}, {inf, 0}, {nan, 0}},
    };
    for (int n = 0; n < 20; ++n) {
        std::vector<ArtworkPoint> points;
        for (int k = 0; k < 300; ++k)
            points.push_back(
                {grid(random) * 0.25 + shift(random) * 4e-7, row(random) + shift(random) * 4e-7});
        sets.push_back(points);
    }
    // The same points with one far away: they crowd into the first bucket.
    sets.push_back(sets.back());
    sets.back().push_back({1e9, 0});
    for (std::size_t s = 0; s < sets.size(); ++s) {
        IntersectionMap records;
        for (const ArtworkPoint& p : sets[s]) records[{0, 1}].push_back({p.x, p.y, 0, 0});
        std::vector<ArtworkPoint> expected;
        for (std::size_t k = 0; k < sets[s].size(); ++k) {
            const ArtworkPoint& p = sets[s][k];
            const auto close = [&](const ArtworkPoint& q) {
                return std::fabs(q.x - p.x) <= 1e-6 && std::hypot(q.x - p.x, q.y - p.y) <= 1e-6;
            };
            if (std::none_of(sets[s].begin(), sets[s].begin() + static_cast<std::ptrdiff_t>(k),
                             close))
                expected.push_back(p);
        }
        const std::vector<ArtworkPoint> distinct = DistinctIntersectionPoints(records);
        ASSERT_EQ(distinct.size(), expected.size()) << s;
        for (std::size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(distinct[k].x),
                      std::bit_cast<std::uint64_t>(expected[k].x))
                << s << " " << k;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(distinct[k].y),
                      std::bit_cast<std::uint64_t>(expected[k].y))
                << s << " " << k;
        }
    }
}

}  // namespace
