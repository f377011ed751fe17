// The mark shapes: length braces, dimension lines and angle marks.

#include "annotator/MarkShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "hostaccess/HostSuites.h"
#include "support/TestValues.h"

namespace {

constexpr double kUnwritten = 123456.789;

struct Point {
    double x;
    double y;
};

// Three caller arrays of the largest room any builder needs, marked as unwritten.
struct MarkArrays {
    std::vector<double> anchors = std::vector<double>(2 * kDimensionLinePoints, kUnwritten);
    std::vector<double> in = std::vector<double>(2 * kDimensionLinePoints, kUnwritten);
    std::vector<double> out = std::vector<double>(2 * kDimensionLinePoints, kUnwritten);

    Point Anchor(int k) const { return {anchors[2 * k], anchors[2 * k + 1]}; }
    Point In(int k) const { return {in[2 * k], in[2 * k + 1]}; }
    Point Out(int k) const { return {out[2 * k], out[2 * k + 1]}; }
    // Points written into the anchors, counted up to the first unwritten one.
    int WrittenPoints() const
    {
        int k = 0;
        while (k < kDimensionLinePoints && !(anchors[2 * k] == kUnwritten)) ++k;
        return k;
    }
};

void ExpectPoint(Point p, double x, double y, double tolerance = 1e-9)
{
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
}

// A segment and the same segment moved rigidly: the shapes must move with it. The reference
// segment runs from (-50, 0) to (50, 0), so its local frame is the artwork frame.
struct Placement {
    double angle;  // radians
    double dx;
    double dy;

    Point Map(Point p) const
    {
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        return {c * p.x - s * p.y + dx, s * p.x + c * p.y + dy};
    }
};

constexpr Placement kPlacements[] = {
    {0.0, 0.0, 0.0},
    {std::numbers::pi / 2, 10.0, 20.0},
    {std::numbers::pi, -300.0, 7.5},
    {2.1, 1000.0, -250.0},
    {-0.7, 0.0, 0.0},
};

using Builder = bool (*)(Point p0, Point p1, MarkArrays& a);

// Builds on the reference segment and on every placement of it, and compares point by point.
void ExpectMovesWithTheSegment(Builder build, int points)
{
    MarkArrays reference;
    ASSERT_TRUE(build({-50, 0}, {50, 0}, reference));
    for (const Placement& place : kPlacements) {
        SCOPED_TRACE(place.angle);
        MarkArrays moved;
        ASSERT_TRUE(build(place.Map({-50, 0}), place.Map({50, 0}), moved));
        for (int k = 0; k < points; ++k) {
            SCOPED_TRACE(k);
            const Point a = place.Map(reference.Anchor(k));
            const Point i = place.Map(reference.In(k));
            const Point o = place.Map(reference.Out(k));
            ExpectPoint(moved.Anchor(k), a.x, a.y, 1e-9);
            ExpectPoint(moved.In(k), i.x, i.y, 1e-9);
            ExpectPoint(moved.Out(k), o.x, o.y, 1e-9);
        }
    }
}

bool Brace(Point p0, Point p1, MarkArrays& a, double height, double gap)
{
    return BuildLengthBrace(p0.x, p0.y, p1.x, p1.y, a.anchors.data(), a.in.data(), a.out.data(),
                            height, gap);
}

bool Dimension(Point p0, Point p1, MarkArrays& a, double offset, double gap, double scale)
{
    return BuildDimensionLine(p0.x, p0.y, p1.x, p1.y, a.anchors.data(), a.in.data(), a.out.data(),
                              offset, gap, scale);
}

// ---- Length braces

// On a segment along the x axis, points half .. 2 half-1 mirror points 0 .. half-1 across it.
void ExpectRightSideMirrorsLeft(const MarkArrays& a, int half)
{
    for (int k = 0; k < half; ++k) {
        SCOPED_TRACE(k);
        ExpectPoint(a.Anchor(k + half), a.Anchor(k).x, -a.Anchor(k).y);
        ExpectPoint(a.In(k + half), a.In(k).x, -a.In(k).y);
        ExpectPoint(a.Out(k + half), a.Out(k).x, -a.Out(k).y);
    }
}

TEST(LengthBrace, OnlyAnExactZeroGapMakesTheWholeBrace)
{
    struct Case {
        const char* name;
        double gap;
        int points;
        bool finite;
    };
    const Case cases[] = {
        {"zero", 0.0, 6, true},
        {"negative zero", -0.0, 6, true},
        {"gap", 20.0, 8, true},
        {"negative gap", -5.0, 8, true},
        {"tiny gap", 1e-9, 8, true},
        {"NaN", kNaN, 8, false},
        {"infinite: the widest gap", kInf, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarkArrays a;
        EXPECT_EQ(Brace({0, 0}, {100, 0}, a, 10, c.gap), c.finite);
        EXPECT_EQ(a.WrittenPoints(), c.points);
        EXPECT_EQ(LengthBraceHasGap(c.gap), c.points == 8);
    }
}

TEST(LengthBrace, BraceWithAGap)
{
    // L = 100, h = 10, g = 20 on (0, 0) -> (100, 0): local (a, b) is (a + 50, b).
    MarkArrays a;
    ASSERT_TRUE(Brace({0, 0}, {100, 0}, a, 10, 20));
    // The left halves rise from the ends to the edges of the opening at (-10, 10), (10, 10).
    ExpectPoint(a.Anchor(0), 0, 0);
    ExpectPoint(a.Anchor(1), 40, 10);
    ExpectPoint(a.Anchor(2), 100, 0);
    ExpectPoint(a.Anchor(3), 60, 10);
    // (A, B) = (-45.024, 5.2539096); (C, D) = (-29.3344, 9.2550627...).
    ExpectPoint(a.Out(0), 50 - 45.024, 5.253909599999997);
    ExpectPoint(a.In(1), 50 - 29.3344, 9.255062725395309);
    ExpectPoint(a.Out(2), 50 + 45.024, 5.253909599999997);
    ExpectPoint(a.In(3), 50 + 29.3344, 9.255062725395309);
    // The ends' other handles and the opening's outer handles lie on their anchors.
    ExpectPoint(a.In(0), 0, 0);
    ExpectPoint(a.Out(1), 40, 10);
    ExpectPoint(a.In(2), 100, 0);
    ExpectPoint(a.Out(3), 60, 10);
    ExpectRightSideMirrorsLeft(a, 4);
}

TEST(LengthBrace, WholeBraceIsOneArcPerSide)
{
    MarkArrays a;
    ASSERT_TRUE(Brace({0, 0}, {100, 0}, a, 10, 0));
    // (W, H) = (-43.5538194, 5.785013921), J = -23.570659...; the top is at (0, h) with both
    // handles at height h, so the tangent there is parallel to the segment.
    ExpectPoint(a.Anchor(0), 0, 0);
    ExpectPoint(a.Out(0), 50 - 43.5538194, 5.785013921);
    ExpectPoint(a.Anchor(1), 50, 10);
    ExpectPoint(a.In(1), 50 - 23.570659499999998, 10);
    ExpectPoint(a.Out(1), 50 + 23.570659499999998, 10);
    ExpectPoint(a.In(2), 50 + 43.5538194, 5.785013921);
    ExpectPoint(a.Anchor(2), 100, 0);
    ExpectPoint(a.Out(2), 100, 0);
    ExpectRightSideMirrorsLeft(a, 3);
}

TEST(LengthBrace, LeftSideIsLeftOfTheDirection)
{
    // Upwards the left normal points to -x; reversed, the sides swap.
    MarkArrays up;
    ASSERT_TRUE(Brace({10, 20}, {10, 120}, up, 10, 20));
    ExpectPoint(up.Anchor(1), 0, 60);
    ExpectPoint(up.Anchor(5), 20, 60);
    MarkArrays down;
    ASSERT_TRUE(Brace({10, 120}, {10, 20}, down, 10, 20));
    ExpectPoint(down.Anchor(1), 20, 80);
    ExpectPoint(down.Anchor(5), 0, 80);

    ExpectMovesWithTheSegment(
        [](Point p0, Point p1, MarkArrays& a) { return Brace(p0, p1, a, 12, 30); },
        kLengthBracePointsWithGap);
    ExpectMovesWithTheSegment(
        [](Point p0, Point p1, MarkArrays& a) { return Brace(p0, p1, a, 12, 0); },
        kLengthBracePointsWithoutGap);
}

// A gap as wide as the segment or wider would turn a brace inside out (its halves ending beyond
// the segment's ends, hooking outwards) and take a dimension line past its ends: every mark is
// drawn with the gap its segment takes, at most half the segment, and each of its points lies
// within the segment's stretch, its halves on their own sides of the middle. Segments shorter
// than the gap, as long, between it and twice it and longer, placed anywhere.
TEST(LengthMarkGaps, MarksStayWithinTheirSegment)
{
    const double gap = 25;
    for (const double length : {4.0, 20.0, 25.0, 40.0, 50.0, 200.0}) {
        const double fitted = std::min(gap, length / 2);
        for (const Placement& place : kPlacements) {
            SCOPED_TRACE(::testing::Message() << "length " << length << ", turn " << place.angle);
            const Point p0 = place.Map({-length / 2, 0});
            const Point p1 = place.Map({length / 2, 0});
            const Point u{(p1.x - p0.x) / length, (p1.y - p0.y) / length};
            // The place of a point along the segment, from its middle.
            const auto along = [&](Point p) {
                return (p.x - (p0.x + p1.x) / 2) * u.x + (p.y - (p0.y + p1.y) / 2) * u.y;
            };
            const auto within = [&](Point p) { EXPECT_LE(std::fabs(along(p)), length / 2 + 1e-9); };
            EXPECT_DOUBLE_EQ(FittedLengthMarkGap(length, gap), fitted);

            MarkArrays brace;
            ASSERT_TRUE(Brace(p0, p1, brace, 25, gap));
            for (int k = 0; k < kLengthBracePointsWithGap; ++k) {
                within(brace.Anchor(k));
                within(brace.In(k));
                within(brace.Out(k));
            }
            // Each half runs from its end of the segment to its edge of the opening, its
            // handles in between.
            for (const int side : {0, 4}) {
                for (const double sign : {-1.0, 1.0}) {
                    const int k = side + (sign < 0 ? 0 : 2);
                    const double end = sign * along(brace.Anchor(k));
                    const double handle = sign * along(brace.Out(k));
                    const double inner = sign * along(brace.In(k + 1));
                    const double edge = sign * along(brace.Anchor(k + 1));
                    EXPECT_NEAR(end, length / 2, 1e-9);
                    EXPECT_NEAR(edge, fitted / 2, 1e-9);
                    EXPECT_LE(handle, end + 1e-9);
                    EXPECT_LE(inner, handle + 1e-9);
                    EXPECT_LE(edge, inner + 1e-9);
                }
            }

            MarkArrays dimension;
            ASSERT_TRUE(Dimension(p0, p1, dimension, 25, gap, 1));
            for (const int side : {0, 16}) {
                // The two halves of the dimension line, from the ends to the gap's edges.
                EXPECT_NEAR(along(dimension.Anchor(side + 4)), -length / 2, 1e-9);
                EXPECT_NEAR(along(dimension.Anchor(side + 5)), -fitted / 2, 1e-9);
                EXPECT_NEAR(along(dimension.Anchor(side + 6)), length / 2, 1e-9);
                EXPECT_NEAR(along(dimension.Anchor(side + 7)), fitted / 2, 1e-9);
            }
        }
    }
}

// ---- Dimension lines

TEST(DimensionLine, SixteenSegments)
{
    // (0, 0) -> (100, 0), offset 10, gap 20, scale 1: extension lines 35 long, legs 20 sqrt 2.
    const Point expected[16][2] = {
        {{0, 0}, {0, 35}},       {{100, 0}, {100, 35}},  {{0, 10}, {40, 10}},
        {{100, 10}, {60, 10}},   {{0, 10}, {20, 30}},    {{0, 10}, {20, -10}},
        {{100, 10}, {80, 30}},   {{100, 10}, {80, -10}}, {{100, 0}, {100, -35}},
        {{0, 0}, {0, -35}},      {{0, -10}, {40, -10}},  {{100, -10}, {60, -10}},
        {{0, -10}, {20, 10}},    {{0, -10}, {20, -30}},  {{100, -10}, {80, 10}},
        {{100, -10}, {80, -30}},
    };
    MarkArrays a;
    ASSERT_TRUE(Dimension({0, 0}, {100, 0}, a, 10, 20, 1));
    EXPECT_EQ(a.WrittenPoints(), kDimensionLinePoints);
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        ExpectPoint(a.Anchor(2 * k), expected[k][0].x, expected[k][0].y);
        ExpectPoint(a.Anchor(2 * k + 1), expected[k][1].x, expected[k][1].y);
    }
    EXPECT_EQ(a.in, a.anchors);
    EXPECT_EQ(a.out, a.anchors);
}

TEST(DimensionLine, OffsetGapAndScale)
{
    // Offset 0 and gap 0: the dimension line lies on the segment and its halves meet at the
    // middle; the extension lines run 25 scale beyond it, the legs are 20 sqrt 2 scale.
    MarkArrays a;
    ASSERT_TRUE(Dimension({0, 0}, {100, 0}, a, 0, 0, 2));
    ExpectPoint(a.Anchor(0), 0, 0);
    ExpectPoint(a.Anchor(1), 0, 50);
    ExpectPoint(a.Anchor(17), 100, -50);
    ExpectPoint(a.Anchor(4), 0, 0);
    ExpectPoint(a.Anchor(5), 50, 0);
    ExpectPoint(a.Anchor(7), 50, 0);
    ExpectPoint(a.Anchor(9), 40, 40);
    ExpectPoint(a.Anchor(15), 60, -40);

    ExpectMovesWithTheSegment(
        [](Point p0, Point p1, MarkArrays& m) { return Dimension(p0, p1, m, 15, 25, 1.5); },
        kDimensionLinePoints);
}

TEST(MarkShapes, SegmentsWithoutDirectionWriteNothing)
{
    struct Case {
        const char* name;
        Point p0;
        Point p1;
        bool markable;
    };
    const Case cases[] = {
        {"coincident ends", {5, 5}, {5, 5}, false},
        {"ends 1e-8 apart", {5, 5}, {5, 5 + 1e-8}, false},
        {"NaN end", {kNaN, 0}, {10, 0}, false},
        {"infinite end", {0, 0}, {kInf, 0}, false},
        {"overflowing length", {-1e308, 0}, {1e308, 0}, false},
        {"short", {5, 5}, {5, 5.001}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsMarkableSegment(c.p0.x, c.p0.y, c.p1.x, c.p1.y), c.markable);
        MarkArrays brace;
        EXPECT_EQ(Brace(c.p0, c.p1, brace, 10, 20), c.markable);
        EXPECT_EQ(brace.WrittenPoints(), c.markable ? 8 : 0);
        MarkArrays dimension;
        EXPECT_EQ(Dimension(c.p0, c.p1, dimension, 10, 20, 1), c.markable);
        EXPECT_EQ(dimension.WrittenPoints(), c.markable ? kDimensionLinePoints : 0);
    }
    MarkArrays a;
    EXPECT_FALSE(Dimension({0, 0}, {100, 0}, a, kNaN, 20, 1));
    EXPECT_FALSE(Dimension({0, 0}, {100, 0}, a, 10, 20, kInf));
    EXPECT_FALSE(Brace({0, 0}, {100, 0}, a, kNaN, 0));
}

// ---- Angle marks

struct Segment {
    Point p0;
    Point p1;
};

constexpr int kUntouched = 7;  // the count a test sets before the call, to see early exits

struct AngleCall {
    Segment a;
    Segment b;
    double radius = 5;
    uint8_t rightAngle = 1;
    uint8_t allCorners = 1;
    uint8_t followsFirst = 0;
    const ArtworkRect* view = nullptr;
};

int32_t Marks(const AngleCall& c, MarkArrays& arrays)
{
    int32_t count = kUntouched;
    BuildAngleMarksInView(c.view, c.a.p0.x, c.a.p0.y, c.a.p1.x, c.a.p1.y, c.b.p0.x, c.b.p0.y,
                          c.b.p1.x, c.b.p1.y, arrays.anchors.data(), arrays.in.data(),
                          arrays.out.data(), c.radius, c.rightAngle, c.allCorners, c.followsFirst,
                          count);
    return count;
}

int32_t Marks(const AngleCall& c)
{
    MarkArrays arrays;
    return Marks(c, arrays);
}

// A along x and B at 53.13 degrees (direction (0.6, 0.8)), crossing at their middles (0, 0).
constexpr Segment kAcross{{-10, 0}, {10, 0}};
constexpr Segment kSlanted{{-6, -8}, {6, 8}};

TEST(AngleMarks, CornersInOrder)
{
    // The arms of the marks: (+, +), (-, -), (-, +), (+, -).
    const Point arms[4][2] = {
        {{5, 0}, {3, 4}}, {{-5, 0}, {-3, -4}}, {{-5, 0}, {3, 4}}, {{5, 0}, {-3, -4}}};

    MarkArrays corners;
    ASSERT_EQ(Marks({kAcross, kSlanted}, corners), 4);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const Point onA = arms[k][0];
        const Point onB = arms[k][1];
        ExpectPoint(corners.Anchor(3 * k), onA.x, onA.y);
        ExpectPoint(corners.Anchor(3 * k + 1), onA.x + onB.x, onA.y + onB.y);
        ExpectPoint(corners.Anchor(3 * k + 2), onB.x, onB.y);
    }
    EXPECT_EQ(corners.in, corners.anchors);
    EXPECT_EQ(corners.out, corners.anchors);

    // Arcs: from the arm of A to the arm of B, except (-, +), which starts on B's arm.
    AngleCall arcs{kAcross, kSlanted};
    arcs.rightAngle = 0;
    MarkArrays a;
    ASSERT_EQ(Marks(arcs, a), 4);
    EXPECT_EQ(a.WrittenPoints(), 12);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const Point start = k == 2 ? arms[k][1] : arms[k][0];
        const Point end = k == 2 ? arms[k][0] : arms[k][1];
        ExpectPoint(a.Anchor(3 * k), start.x, start.y);
        ExpectPoint(a.Anchor(3 * k + 2), end.x, end.y);
    }
}

TEST(AngleMarks, WhichCornersAreMarked)
{
    // A and B meet end to end at (10, 0): a1 = b0.
    constexpr Segment kFirst{{0, 0}, {10, 0}};
    constexpr Segment kThen{{10, 0}, {10, 10}};
    // B's lower end is 5 from the crossing, A's ends 10.
    constexpr Segment kShortBelow{{0, -5}, {0, 20}};
    // Parallel, collinear, and a point of zero length.
    constexpr Segment kAbove{{0, 5}, {10, 5}};
    constexpr Segment kBeyond{{20, 0}, {30, 0}};
    constexpr Segment kDot{{0, 0}, {0, 0}};

    struct Case {
        const char* name;
        AngleCall call;
        int32_t count;
    };
    const Case cases[] = {
        {"all corners", {kAcross, kSlanted, 5, 1, 1, 0}, 4},
        {"the two after a joint", {kAcross, kSlanted, 5, 1, 0, 1}, 2},
        {"neither", {kAcross, kSlanted, 5, 1, 0, 0}, 0},
        {"allCorners 2 is not 1", {kAcross, kSlanted, 5, 1, 2, 0}, 0},
        {"followsFirst 2 is not 1", {kAcross, kSlanted, 5, 1, 0, 2}, 0},
        {"end to end, after a joint", {kFirst, kThen, 3, 1, 0, 1}, 1},
        {"end to end, all corners", {kFirst, kThen, 3, 1, 1, 0}, 1},
        {"radius equal to an arm", {kAcross, kShortBelow, 5, 1, 1, 0}, 2},
        {"radius just under it", {kAcross, kShortBelow, 4.999999, 1, 1, 0}, 4},
        {"radius as long as A's arms", {kAcross, kShortBelow, 10, 1, 1, 0}, 0},
        {"NaN radius", {kAcross, kSlanted, kNaN, 1, 1, 0}, 0},
        {"infinite radius", {kAcross, kSlanted, kInf, 1, 1, 0}, 0},
        {"arcs of radius 0", {kAcross, kSlanted, 0, 0, 1, 0}, 0},
        {"parallel", {kFirst, kAbove, 1, 1, 1, 0}, kUntouched},
        {"collinear", {kFirst, kBeyond, 1, 1, 1, 0}, kUntouched},
        {"zero length", {kDot, kAcross, 1, 1, 1, 0}, kUntouched},
        {"NaN end", {{{kNaN, 0}, {10, 0}}, kSlanted, 1, 1, 1, 0}, kUntouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Marks(c.call), c.count);
    }

    // End to end only the corner (-, +) between the arms towards a0 and b1 is marked.
    MarkArrays a;
    ASSERT_EQ(Marks({kFirst, kThen, 3, 1, 0, 1}, a), 1);
    ExpectPoint(a.Anchor(0), 7, 0);
    ExpectPoint(a.Anchor(1), 7, 3);
    ExpectPoint(a.Anchor(2), 10, 3);
}

TEST(AngleMarks, CrossingMustLieOnBothSegments)
{
    // Each segment is tested on its dominant axis, widened by 1 at both ends.
    struct Case {
        const char* name;
        Segment a;
        Segment b;
        int32_t count;
    };
    const Case cases[] = {
        {"x beyond A by more than 1", {{0, 0}, {10, 0}}, {{12.5, -5}, {12.5, 5}}, kUntouched},
        {"x beyond A by exactly 1", {{0, 0}, {10, 0}}, {{11, -5}, {11, 5}}, 4},
        {"beyond the end of a steep B", {{0, 0}, {100, 0}}, {{40, 10}, {45, 30}}, kUntouched},
        // The lines cross at (50, 70), within both x ranges but 30 above the vertical A.
        {"above a vertical segment", {{50, 0}, {50, 40}}, {{0, 60}, {100, 80}}, kUntouched},
        {"past a steep segment", {{0, 0}, {1, 100}}, {{-10, 150}, {10, 160}}, kUntouched},
        {"just past a vertical one", {{50, 0}, {50, 40}}, {{0, 40.5}, {100, 40.5}}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Marks({c.a, c.b, 0.25}), c.count);
    }
}

// The point at t of the cubic from anchor k to anchor k + 1.
Point CubicPoint(const MarkArrays& a, int k, double t)
{
    const Point p0 = a.Anchor(k);
    const Point p1 = a.Out(k);
    const Point p2 = a.In(k + 1);
    const Point p3 = a.Anchor(k + 1);
    const double s = 1 - t;
    const double w[4] = {s * s * s, 3 * s * s * t, 3 * s * t * t, t * t * t};
    return {w[0] * p0.x + w[1] * p1.x + w[2] * p2.x + w[3] * p3.x,
            w[0] * p0.y + w[1] * p1.y + w[2] * p2.y + w[3] * p3.y};
}

// The largest |distance from c - r| along the two cubics of the arc at points 3k .. 3k + 2.
double ArcDeparture(const MarkArrays& a, int k, Point c, double r)
{
    double largest = 0;
    for (int piece = 0; piece < 2; ++piece) {
        for (int i = 0; i <= 400; ++i) {
            const Point p = CubicPoint(a, 3 * k + piece, i / 400.0);
            largest = std::max(largest, std::fabs(std::hypot(p.x - c.x, p.y - c.y) - r));
        }
    }
    return largest;
}

TEST(AngleMarks, ArcsKeepToTheCircle)
{
    // Lines crossing at X at the given angle, r = 20: every corner's arc (the angle and its
    // supplement) runs on the circle of radius 20 about X from one arm to the other, in two
    // cubics of at most a quarter turn each. The handles of 0.4 of the way to the meeting point
    // of the end tangents departed 1 pt at 120 degrees, 6.8 at 150 and 50 at 170.
    const Point X{30, -20};
    const double r = 20;
    const int corners[4][2] = {{1, 1}, {-1, -1}, {-1, 1}, {1, -1}};
    struct Case {
        double degrees;
        double departure;  // the largest over the four corners, measured: 1.8e-3 at 30 and 150
    };
    const Case cases[] = {{30, 1.9e-3},  {60, 5e-4},    {90, 1e-4},   {120, 5e-4},
                          {150, 1.9e-3}, {170, 3.9e-3}, {179, 5.3e-3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const double theta = c.degrees * std::numbers::pi / 180;
        const Point uA{std::cos(0.3), std::sin(0.3)};
        const Point uB{std::cos(0.3 + theta), std::sin(0.3 + theta)};
        AngleCall call{{{X.x - 100 * uA.x, X.y - 100 * uA.y}, {X.x + 100 * uA.x, X.y + 100 * uA.y}},
                       {{X.x - 100 * uB.x, X.y - 100 * uB.y}, {X.x + 100 * uB.x, X.y + 100 * uB.y}},
                       r,
                       0};
        MarkArrays a;
        ASSERT_EQ(Marks(call, a), 4);
        double largest = 0;
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            const Point armA{X.x + r * corners[k][0] * uA.x, X.y + r * corners[k][0] * uA.y};
            const Point armB{X.x + r * corners[k][1] * uB.x, X.y + r * corners[k][1] * uB.y};
            const Point start = k == 2 ? armB : armA;
            const Point end = k == 2 ? armA : armB;
            ExpectPoint(a.Anchor(3 * k), start.x, start.y);
            ExpectPoint(a.Anchor(3 * k + 2), end.x, end.y);
            ExpectPoint(a.In(3 * k), start.x, start.y);
            ExpectPoint(a.Out(3 * k + 2), end.x, end.y);
            // The middle anchor halves the corner: as far from both arm ends.
            const Point middle = a.Anchor(3 * k + 1);
            EXPECT_NEAR(std::hypot(middle.x - start.x, middle.y - start.y),
                        std::hypot(middle.x - end.x, middle.y - end.y), 1e-9);
            largest = std::max(largest, ArcDeparture(a, k, X, r));
        }
        EXPECT_LE(largest, c.departure);
    }
}

TEST(AngleMarks, OnlyInsideTheView)
{
    // X is at (0, 0).
    const ArtworkRect around{-100, 100, 100, -100};
    const ArtworkRect onEdge{0, 0, 100, -100};
    const ArtworkRect leftOf{-100, 100, -0.001, -100};
    const ArtworkRect below{-100, -0.001, 100, -100};
    struct Case {
        const char* name;
        const ArtworkRect* view;
        int32_t count;
    };
    const Case cases[] = {
        {"no view test", nullptr, 4},           {"inside", &around, 4},
        {"on the corner", &onEdge, 4},          {"left of the view", &leftOf, kUntouched},
        {"above the view", &below, kUntouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AngleCall call{kAcross, kSlanted};
        call.view = c.view;
        EXPECT_EQ(Marks(call), c.count);
    }
}

// The host's current view, as the fake document view suite reports it.
ArtworkRect gFakeView;

class AngleMarksHostView : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = sDocumentView;
        suite_.GetDocumentViewBounds = [](DocumentViewHandle, ArtworkRect* bounds) -> HostErr {
            *bounds = gFakeView;
            return kNoErr;
        };
        sDocumentView = &suite_;
    }
    void TearDown() override { sDocumentView = saved_; }

    static int32_t Build(uint8_t insideViewOnly)
    {
        MarkArrays a;
        int32_t count = kUntouched;
        BuildAngleMarks(-10, 0, 10, 0, -6, -8, 6, 8, a.anchors.data(), a.in.data(), a.out.data(), 5,
                        1, insideViewOnly, 1, 0, count);
        return count;
    }

    DocumentViewSuite suite_{};
    const DocumentViewSuite* saved_ = nullptr;
};

TEST_F(AngleMarksHostView, ReadsTheViewOnlyWhenAsked)
{
    gFakeView = {-100, 100, 100, -100};
    EXPECT_EQ(Build(1), 4);
    gFakeView = {50, 100, 100, -100};
    EXPECT_EQ(Build(1), kUntouched);
    EXPECT_EQ(Build(0), 4);

    // Without a view to read, "only inside the view" marks nothing; without the test, all.
    sDocumentView = nullptr;
    EXPECT_EQ(Build(1), kUntouched);
    EXPECT_EQ(Build(0), 4);
    ArtworkRect bounds{1, 2, 3, 4};
    EXPECT_FALSE(ReadDocumentViewBounds(bounds));
    EXPECT_EQ(bounds.left, 1);
}

}  // namespace
