// The pieces of paths and the solvers of piece pairs: split lists, hand-made cases for each solver
// and rule, and seeded corpora against a reference of our own (subdivision of the control
// polygons, then Newton's method), all solved through the search over the paths.

#include "geometry/CurveIntersection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "IntersectionHelpers.h"
#include "PathFixtures.h"
#include "ReferenceMeetings.h"
#include "geometry/PathIntersections.h"
#include "geometry/Polynomial.h"
#include "geometry/Tolerance.h"

namespace {

using fixtures::Anchor;
using fixtures::ClosedPath;
using fixtures::Corners;
using fixtures::OpenPath;
using intersectionhelpers::Distance;
using intersectionhelpers::ExpectOnBothPaths;
using intersectionhelpers::Quadratic;
using intersectionhelpers::RandomPath;
using intersectionhelpers::Search;
using reference::ReferenceMeeting;
using reference::ReferenceMeetings;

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

}  // namespace
