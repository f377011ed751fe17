#include "geometry/PathGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "PathFixtures.h"

namespace {

using fixtures::ClosedPath;
using fixtures::OpenPath;

struct Pt {
    double x, y;
};

// The point at u, the end of the path included (a closed path holds no index anchorCount).
Pt PointAt(const PathGeometry& g, double u)
{
    if (u >= g.segmentCount)
        return {g.PointX(g.segmentCount - 1, 1.0), g.PointY(g.segmentCount - 1, 1.0)};
    return {g.PointXAt(u), g.PointYAt(u)};
}

void ExpectNear(const Pt& a, const Pt& b, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, 1e-9) << what;
    EXPECT_NEAR(a.y, b.y, 1e-9) << what;
}

// Result segment k must trace source segment s from ta to tb (ta > tb: backward).
void ExpectPiece(const PathGeometry& result, int k, const PathGeometry& source, int s, double ta,
                 double tb)
{
    for (double f = 0; f <= 1.0; f += 0.125) {
        const double t = ta + (tb - ta) * f;
        ExpectNear({result.PointX(k, f), result.PointY(k, f)},
                   {source.PointX(s, t), source.PointY(s, t)},
                   "piece " + std::to_string(k) + " of segment " + std::to_string(s) + " at " +
                       std::to_string(f));
    }
}

double ArcLength(const PathGeometry& g, double from, double to)
{
    const int steps = 4000;
    double length = 0;
    Pt previous = PointAt(g, from);
    for (int k = 1; k <= steps; ++k) {
        const Pt p = PointAt(g, from + (to - from) * k / steps);
        length += std::hypot(p.x - previous.x, p.y - previous.y);
        previous = p;
    }
    return length;
}

TEST(SubPathTest, PiecesOfOneSegment)
{
    const PathGeometry g = OpenPath(fixtures::Wiggle());
    PathGeometry forward;
    g.ExtractSubPath(0.25, 0.75, false, forward);
    ASSERT_EQ(forward.segmentCount, 1);
    EXPECT_EQ(forward.anchorCount, 2);
    EXPECT_FALSE(forward.closed);
    ExpectPiece(forward, 0, g, 0, 0.25, 0.75);

    PathGeometry backward;
    g.ExtractSubPath(0.75, 0.25, false, backward);
    ASSERT_EQ(backward.segmentCount, 1);
    ExpectPiece(backward, 0, g, 0, 0.75, 0.25);
}

TEST(SubPathTest, OpenPathAcrossAnchors)
{
    const PathGeometry g = OpenPath(fixtures::Wiggle());

    // The end on anchor 2 closes segment 1; no zero-length piece of segment 2 follows.
    PathGeometry a;
    g.ExtractSubPath(0.5, 2.0, false, a);
    ASSERT_EQ(a.segmentCount, 2);
    ExpectPiece(a, 0, g, 0, 0.5, 1.0);
    EXPECT_EQ(a.x1[1], g.x1[1]);  // whole segments are copied unchanged
    EXPECT_EQ(a.y2[1], g.y2[1]);
    ExpectPiece(a, 1, g, 1, 0.0, 1.0);

    PathGeometry b;
    g.ExtractSubPath(2.0, 0.5, false, b);
    ASSERT_EQ(b.segmentCount, 2);
    ExpectPiece(b, 0, g, 1, 1.0, 0.0);
    EXPECT_EQ(b.x1[0], g.x2[1]);  // copied flipped
    ExpectPiece(b, 1, g, 0, 1.0, 0.5);

    PathGeometry c;
    g.ExtractSubPath(0.5, 3.0, false, c);  // to the very end of the path
    ASSERT_EQ(c.segmentCount, 3);
    ExpectPiece(c, 0, g, 0, 0.5, 1.0);
    ExpectPiece(c, 1, g, 1, 0.0, 1.0);
    ExpectPiece(c, 2, g, 2, 0.0, 1.0);

    PathGeometry d;
    g.ExtractSubPath(3.0, 1.0, false, d);
    ASSERT_EQ(d.segmentCount, 2);
    ExpectPiece(d, 0, g, 2, 1.0, 0.0);
    ExpectPiece(d, 1, g, 1, 1.0, 0.0);

    // The result holds no closing segment: index segmentCount stays zero.
    EXPECT_EQ(d.x0[2], 0.0);
    EXPECT_EQ(d.xCoef3[2], 0.0);
}

TEST(SubPathTest, ClosedPathTheOtherWay)
{
    const PathGeometry g = ClosedPath(fixtures::Hump());

    PathGeometry a;
    g.ExtractSubPath(1.0, 2.5, true, a);
    ASSERT_EQ(a.segmentCount, 3);
    ExpectPiece(a, 0, g, 0, 1.0, 0.0);  // anchor 1 to anchor 0: segment 0 flipped
    ExpectPiece(a, 1, g, 3, 1.0, 0.0);  // anchor 0 to anchor 3: segment 3 flipped
    ExpectPiece(a, 2, g, 2, 1.0, 0.5);  // anchor 3 to the point at 2.5

    PathGeometry b;
    g.ExtractSubPath(2.5, 1.5, true, b);
    ASSERT_EQ(b.segmentCount, 4);
    ExpectPiece(b, 0, g, 2, 0.5, 1.0);
    ExpectPiece(b, 1, g, 3, 0.0, 1.0);
    ExpectPiece(b, 2, g, 0, 0.0, 1.0);
    ExpectPiece(b, 3, g, 1, 0.0, 0.5);

    PathGeometry c;
    g.ExtractSubPath(0.2, 0.6, true, c);  // the long arc through anchor 0
    ASSERT_EQ(c.segmentCount, 5);
    ExpectPiece(c, 0, g, 0, 0.2, 0.0);
    ExpectPiece(c, 1, g, 3, 1.0, 0.0);
    ExpectPiece(c, 2, g, 2, 1.0, 0.0);
    ExpectPiece(c, 3, g, 1, 1.0, 0.0);
    ExpectPiece(c, 4, g, 0, 1.0, 0.6);

    PathGeometry direct;
    g.ExtractSubPath(3.5, 0.5, false, direct);  // never through the start point
    ASSERT_EQ(direct.segmentCount, 4);
    ExpectPiece(direct, 0, g, 3, 0.5, 0.0);
    ExpectPiece(direct, 3, g, 0, 1.0, 0.5);
}

TEST(SubPathTest, NothingExtracted)
{
    const PathGeometry g = ClosedPath(fixtures::Hump());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double cases[][2] = {{1.5, 1.5}, {1.5, 1.5 + 5e-8}, {nan, 1},  {1, nan},
                               {-0.5, 1},  {1, 4.5},          {1e300, 1}};
    for (const auto& c : cases) {
        for (const bool otherWay : {false, true}) {
            PathGeometry result;
            g.ExtractSubPath(c[0], c[1], otherWay, result);
            EXPECT_EQ(result.segmentCount, 0) << c[0] << " " << c[1];
            EXPECT_EQ(result.anchorCount, 0);
            EXPECT_EQ(result.xCoef3, nullptr);
        }
    }
}

TEST(SubPathTest, ResultIsReplaced)
{
    const PathGeometry g = OpenPath(fixtures::Wiggle());
    PathGeometry held = ClosedPath(fixtures::Hump());
    g.ExtractSubPath(0.25, 0.75, false, held);
    ASSERT_EQ(held.segmentCount, 1);
    EXPECT_FALSE(held.closed);
    ExpectPiece(held, 0, g, 0, 0.25, 0.75);
    g.ExtractSubPath(0.5, 0.5, false, held);  // nothing extracted: empty, not the old piece
    EXPECT_EQ(held.segmentCount, 0);
    EXPECT_EQ(held.xCoef3, nullptr);

    PathGeometry self = OpenPath(fixtures::Wiggle());
    self.ExtractSubPath(0.5, 2.0, false, self);
    ASSERT_EQ(self.segmentCount, 2);
    ExpectPiece(self, 1, g, 1, 0.0, 1.0);
}

TEST(SubPathTest, EveryPairOfParametersGivesTheRightArc)
{
    // Open and closed paths, every pair of parameters on a grid of quarters (anchors, segment
    // interiors and both path ends), both ways round the closed one: the result must run from
    // the point at u1 to the point at u2, be continuous, and have the length of the arc asked for.
    const PathGeometry open = OpenPath(fixtures::Wiggle());
    const PathGeometry closed = ClosedPath(fixtures::Hump());
    for (const PathGeometry* g : {&open, &closed}) {
        const double total = ArcLength(*g, 0, g->segmentCount);
        for (double u1 = 0; u1 <= g->segmentCount; u1 += 0.25) {
            for (double u2 = 0; u2 <= g->segmentCount; u2 += 0.25) {
                for (const bool otherWay : {false, true}) {
                    if (otherWay && !g->closed) continue;
                    const std::string name = (g->closed ? "closed " : "open ") +
                                             std::to_string(u1) + " " + std::to_string(u2) +
                                             (otherWay ? " other way" : "");
                    PathGeometry r;
                    g->ExtractSubPath(u1, u2, otherWay, r);
                    if (u1 == u2) {
                        EXPECT_EQ(r.segmentCount, 0) << name;
                        continue;
                    }
                    ASSERT_GE(r.segmentCount, 1) << name;
                    ExpectNear(PointAt(r, 0), PointAt(*g, u1), name + " start");
                    ExpectNear(PointAt(r, r.segmentCount), PointAt(*g, u2), name + " end");
                    for (int k = 0; k + 1 < r.segmentCount; ++k)
                        ExpectNear({r.PointX(k, 1), r.PointY(k, 1)},
                                   {r.PointX(k + 1, 0), r.PointY(k + 1, 0)},
                                   name + " joint " + std::to_string(k));
                    const double direct = ArcLength(*g, std::min(u1, u2), std::max(u1, u2));
                    const double expected = otherWay ? total - direct : direct;
                    EXPECT_NEAR(ArcLength(r, 0, r.segmentCount), expected, 1e-3 * total) << name;
                }
            }
        }
    }
}

}  // namespace
