// The search over many paths: the sweep against the plain pair loop, the order of its records,
// paths without pieces, coordinates that are not numbers, and coinciding anchors and distinct
// points against the comparison of every pair.

#include "geometry/PathIntersections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "IntersectionHelpers.h"
#include "PathFixtures.h"
#include "geometry/CurveIntersection.h"
#include "geometry/PathMeetings.h"

namespace {

using fixtures::Anchor;
using fixtures::ClosedPath;
using fixtures::Corner;
using fixtures::Corners;
using fixtures::OpenPath;
using intersectionhelpers::ExpectOnBothPaths;
using intersectionhelpers::ExpectSameRecords;
using intersectionhelpers::RandomPath;
using intersectionhelpers::Search;

TEST(PathIntersections, AnchorRecordsCarryAnchorIndicesAfterTheCurveRecords)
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

TEST(PathIntersections, DistinctPointsDropRepeatsOfAnyEarlierRecord)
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

TEST(PathIntersections, ACoordinateThatIsNotANumberHidesNoOtherMeeting)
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

TEST(PathIntersections, DistinctPointsOfKeysCloserThanAnyBucket)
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

TEST(PathIntersections, TheSweepVisitsPairsLikeThePlainLoop)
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
TEST(PathIntersections, PathsWithoutPiecesLeaveTheOthersRecordsAlone)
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

TEST(PathIntersections, CoincidingAnchorsLikeThePlainLoop)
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
TEST(PathIntersections, DistinctPointsLikeEveryPairCompared)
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
