// The mark commands on the figure stage: which segments of the selection they mark, the length
// braces and dimension lines, the angle marks at the joints and crossings, the equal-length
// ticks and the parallel chevrons, with their counts, groups and style words.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "expression/Expression.h"
#include "figuresdemo/FigureStage.h"
#include "support/FigureEntries.h"
#include "support/TestValues.h"

namespace {

constexpr int32_t kAngle = 1;
constexpr int32_t kParallel = 3;

using Point = PlaneVector;

using figuretest::Entry;

class MarkCommandTest : public ::testing::Test {
protected:
    MarkCommandTest()
    {
        BuildCatalog();
        InitExprTables();
        gExprValueSlots = ExprValueSlots{};
        ClearExprErrors();
        // Distinct line slots per style slot, with bits above the six that must not leak.
        for (int32_t k = 0; k < kCommandStyleSlots; ++k) {
            for (int32_t c = 0; c < 4; ++c) Plugin().styleSlot[kPlane][c][k] = 0x40 | (k + 1);
        }
    }
    ~MarkCommandTest() override { DeleteExprs(Plugin().paramExpr); }

    Sorvane& Plugin() { return stage.plugin; }
    FigureList& List() { return stage.list(); }

    void Fields(int32_t index, const std::vector<std::string>& texts)
    {
        ASSERT_TRUE(figuresdemo::SetCommandFields(Plugin(), kPlane, index, texts));
    }
    void Selected(const std::vector<ArtworkPoint>& points, bool closed = false)
    {
        stage.host.AddStraightPath(points, closed, hostsim::BlackStroke(1.0), true);
    }

    Entry At(int32_t i) { return figuretest::ReadEntry(List(), i); }
    std::vector<ContainerWord> Containers() { return List().containerWords; }
    // The number of groups: entries whose container word opens one.
    int32_t Groups()
    {
        int32_t groups = 0;
        for (ContainerWord w : List().containerWords) groups += ContainerCount(w) > 0 ? 1 : 0;
        return groups;
    }

    figuresdemo::FigureStage stage;
};

void ExpectPoint(const Point& actual, double x, double y, const std::string& what,
                 double tolerance = kTightPt)
{
    EXPECT_NEAR(actual.x, x, tolerance) << what;
    EXPECT_NEAR(actual.y, y, tolerance) << what;
}

// A mark command's style word: commit kind, origin 1, no colour or fill slot, the slot's low six
// bits.
StyleWord CommandStyle(int32_t commit, int32_t slot, bool closed = false)
{
    return (static_cast<StyleWord>(commit) << 20) | (closed ? 0x107ffc0u : 0x103ffc0u) |
           static_cast<StyleWord>(slot);
}

// ---- The segments of the selection

// Length (braces with a gap: one group per side), LengthSame and Parallel (one group per
// segment) mark the same segments: every pair of consecutive anchors, the closing segment of a
// closed path of three anchors or more, and none without a direction.
TEST_F(MarkCommandTest, SegmentsOfTheSelection)
{
    struct Case {
        const char* name;
        std::vector<std::vector<ArtworkPoint>> paths;
        bool closed;
        int32_t segments;
    };
    const std::vector<Case> cases = {
        {"closed triangle", {{{100, 100}, {300, 100}, {200, 250}}}, true, 3},
        {"open triangle", {{{100, 100}, {300, 100}, {200, 250}}}, false, 2},
        {"closed two anchors", {{{100, 100}, {300, 100}}}, true, 1},
        {"one anchor", {{{100, 100}}}, false, 0},
        {"a repeated anchor", {{{100, 100}, {100, 100}, {300, 100}}}, false, 1},
        {"two paths", {{{100, 100}, {300, 100}}, {{100, 200}, {300, 300}}}, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage.host.NewDocument(600, 800);
        stage.host.SetView(300, 400, 1.0);
        for (const auto& path : c.paths) Selected(path, c.closed);
        List().Clear();
        Fields(kLength, {"25", "10"});
        Plugin().RunLength(kPlane, kLength, 0);
        EXPECT_EQ(Groups(), 2 * c.segments) << "Length";
        EXPECT_EQ(List().PathCount(), 4 * c.segments) << "Length";
        List().Clear();
        Fields(kLengthSame, {"2", "5", "10", "0"});
        Plugin().RunLengthSame(kPlane, kLengthSame, 0);
        EXPECT_EQ(Groups(), c.segments) << "LengthSame";
        List().Clear();
        Fields(kParallel, {"3", "5", "10", "45"});
        Plugin().RunParallel(kPlane, kParallel, 0);
        EXPECT_EQ(Groups(), c.segments) << "Parallel";
        EXPECT_EQ(List().PathCount(), 3 * c.segments) << "Parallel";
    }
}

// Nothing selected, or no annotator input row: nothing appended.
TEST_F(MarkCommandTest, NothingSelectedOrNoInputRowAppendsNothing)
{
    Fields(kLengthSame, {"2", "5", "10", "0"});
    Plugin().RunLengthSame(kPlane, kLengthSame, 1);
    EXPECT_EQ(List().PathCount(), 0);
    Selected({{0, 0}, {100, 0}});
    Plugin().RunLengthSame(kCommandCategories, kLengthSame, 1);
    Plugin().RunLengthSame(kPlane, -1, 1);
    EXPECT_EQ(List().PathCount(), 0);
}

// ---- Length

TEST_F(MarkCommandTest, LengthBracesByGap)
{
    Selected({{0, 0}, {100, 0}});
    // Gap exactly 0: one three-point curve per side, left side (+y) first.
    Fields(kLength, {"10", "0"});
    Plugin().RunLength(kPlane, kLength, 1);
    ASSERT_EQ(List().PathCount(), 2);
    const Entry left = At(0);
    const Entry right = At(1);
    ASSERT_EQ(left.anchors.size(), 3u);
    ExpectPoint(left.anchors[1], 50, 10, "left top");
    ExpectPoint(right.anchors[1], 50, -10, "right top");
    EXPECT_EQ(left.style, CommandStyle(1, 1));
    EXPECT_EQ(left.container, 0);
    // The first entry owns the three arrays, the second shares them.
    EXPECT_EQ(List().ownedArrayEnds[0], 3);
    EXPECT_EQ(List().ownedArrayEnds[1], 3);

    // Any other gap: two two-point curves per side, each side one group (the runner refuses a
    // gap below 0 before the body runs).
    for (const char* gap : {"20", "0.00000001"}) {
        SCOPED_TRACE(gap);
        List().Clear();
        Fields(kLength, {"10", gap});
        Plugin().RunLength(kPlane, kLength, 0);
        ASSERT_EQ(List().PathCount(), 4);
        EXPECT_EQ(Containers(), (std::vector<ContainerWord>{2, 0, 2, 0}));
        EXPECT_EQ(At(0).anchors.size(), 2u);
        EXPECT_EQ(At(0).style, CommandStyle(0, 1));
    }
    // Gap 20: the left halves end at the edges of the opening, (40, 10) and (60, 10).
    List().Clear();
    Fields(kLength, {"10", "20"});
    Plugin().RunLength(kPlane, kLength, 0);
    ExpectPoint(At(0).anchors[1], 40, 10, "left half 1");
    ExpectPoint(At(1).anchors[1], 60, 10, "left half 2");
    ExpectPoint(At(2).anchors[1], 40, -10, "right half 1");
}

// The catalogue's own inputs (distance 25, gap 25) on the sides of a triangle of sides 40, 25 and
// 20 and on a 200-pt segment, as braces and as dimension lines: a side shorter than twice the gap
// gets the gap it takes, half of it, and every mark stays within the stretch of its side, its
// halves ending either side of the middle.
TEST_F(MarkCommandTest, LengthMarksStayWithinShortSides)
{
    const std::vector<ArtworkPoint> triangle = {
        {0, 0}, {40, 0}, {17.1875, std::sqrt(400 - 17.1875 * 17.1875)}};
    Selected(triangle, true);
    Selected({{100, 50}, {300, 50}});
    const std::vector<std::pair<ArtworkPoint, ArtworkPoint>> sides = {{triangle[0], triangle[1]},
                                                                      {triangle[1], triangle[2]},
                                                                      {triangle[2], triangle[0]},
                                                                      {{100, 50}, {300, 50}}};
    for (const int32_t option : {0, 1}) {
        SCOPED_TRACE(option == 0 ? "braces" : "dimension lines");
        List().Clear();
        Fields(kLength, {"25", "25"});
        Plugin().radioValue[kPlane][kLength][0] = option;
        Plugin().RunLength(kPlane, kLength, 1);
        const int32_t perSide = option == 0 ? 4 : 16;
        ASSERT_EQ(List().PathCount(), perSide * static_cast<int32_t>(sides.size()));
        for (std::size_t k = 0; k < sides.size(); ++k) {
            const auto [p0, p1] = sides[k];
            const double length = std::hypot(p1.x - p0.x, p1.y - p0.y);
            SCOPED_TRACE(::testing::Message() << "side of length " << length);
            const Point u{(p1.x - p0.x) / length, (p1.y - p0.y) / length};
            const auto along = [&](const Point& p) {
                return (p.x - (p0.x + p1.x) / 2) * u.x + (p.y - (p0.y + p1.y) / 2) * u.y;
            };
            const int32_t first = perSide * static_cast<int32_t>(k);
            for (int32_t i = first; i < first + perSide; ++i) {
                const Entry e = At(i);
                // The extension lines and arrowheads stand at the ends; everything else within.
                for (const auto* points : {&e.anchors, &e.in, &e.out})
                    for (const Point& p : *points)
                        EXPECT_LE(std::fabs(along(p)), length / 2 + 1e-9);
            }
            const double edge = std::min(25.0, length / 2) / 2;
            // The left side's two halves: brace entries 0 and 1, dimension line entries 2 and 3.
            const int32_t half = first + (option == 0 ? 0 : 2);
            EXPECT_NEAR(along(At(half).anchors[1]), -edge, 1e-9);
            EXPECT_NEAR(along(At(half + 1).anchors[1]), edge, 1e-9);
        }
    }
}

TEST_F(MarkCommandTest, LengthDimensionLinesAreTwoGroupsOfEight)
{
    Selected({{0, 0}, {100, 0}});
    Fields(kLength, {"10", "20"});
    Plugin().radioValue[kPlane][kLength][0] = 1;
    Plugin().RunLength(kPlane, kLength, 1);
    ASSERT_EQ(List().PathCount(), 16);
    for (int32_t k = 0; k < 16; ++k) {
        const Entry e = At(k);
        const int32_t place = k % 8;
        EXPECT_EQ(e.style, CommandStyle(1, place < 2 ? 2 : 3)) << k;
        EXPECT_EQ(e.container, place == 0 ? 8 : 0) << k;
        EXPECT_EQ(e.anchors.size(), 2u) << k;
    }
    // Arrow ratio 1: the extension line at p0 runs 10 + 25 up; the right side's first
    // extension line is at p1, down.
    ExpectPoint(At(0).anchors[1], 0, 35, "extension at p0");
    ExpectPoint(At(2).anchors[1], 40, 10, "first half");
    ExpectPoint(At(8).anchors[1], 100, -35, "right extension at p1");
}

// "화면 안쪽만 표시": the view of the stage spans x -212 ... 812 and y 16 ... 784.
TEST_F(MarkCommandTest, LengthOnlyInTheView)
{
    struct Case {
        const char* name;
        ArtworkPoint p0;
        ArtworkPoint p1;
        bool marked;
    };
    const Case cases[] = {
        {"inside", {100, 100}, {200, 100}, true},
        {"one end inside", {100, 100}, {2000, 100}, true},
        {"through the view, both ends outside", {-1000, 400}, {2000, 420}, true},
        {"crossing a corner", {-300, 300}, {100, -100}, true},
        {"beside the view, its line crossing an edge line", {900, 0}, {2000, 1000}, false},
        {"below the view", {-1000, 0}, {2000, 10}, false},
        {"beside a corner", {700, -100}, {1000, 200}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage.host.NewDocument(600, 800);
        stage.host.SetView(300, 400, 1.0);
        Selected({c.p0, c.p1});
        List().Clear();
        Fields(kLength, {"10", "0"});
        Plugin().checkValue[kPlane][kLength][0] = 1;
        Plugin().RunLength(kPlane, kLength, 0);
        EXPECT_EQ(List().PathCount(), c.marked ? 2 : 0);
        // Without the check every segment is marked.
        List().Clear();
        Plugin().checkValue[kPlane][kLength][0] = 0;
        Plugin().RunLength(kPlane, kLength, 0);
        EXPECT_EQ(List().PathCount(), 2);
    }
}

// ---- Angle

TEST_F(MarkCommandTest, AngleMarksEveryCornerOfAClosedPath)
{
    // A right triangle: every corner gets one mark of radius 20, the corner at the first
    // anchor too.
    Selected({{100, 100}, {300, 100}, {100, 300}}, true);
    Fields(kAngle, {"20"});
    Plugin().RunAngle(kPlane, kAngle, 1);
    ASSERT_EQ(List().PathCount(), 3);
    std::vector<Entry> entries;
    for (int32_t i = 0; i < 3; ++i) entries.push_back(At(i));
    for (const Entry& e : entries) {
        EXPECT_EQ(e.style, CommandStyle(1, 1));
        ASSERT_EQ(e.anchors.size(), 3u);
    }
    // The corner at anchor 1 (300, 100) comes first (segments 0 and 1), then anchor 0 (the first
    // and the closing segment), then anchor 2. Each arc's ends lie 20 from its vertex along its
    // two sides, inside the triangle, and its middle 20 from the vertex halfway between them.
    ExpectPoint(entries[0].anchors[0], 300 - 20 / std::sqrt(2.0), 100 + 20 / std::sqrt(2.0),
                "corner at anchor 1, on the hypotenuse");
    ExpectPoint(entries[0].anchors[1], 300 - 20 * std::cos(std::numbers::pi / 8),
                100 + 20 * std::sin(std::numbers::pi / 8), "corner at anchor 1, its middle");
    ExpectPoint(entries[0].anchors[2], 280, 100, "corner at anchor 1, on the base");
    bool atFirst = false;
    for (const Entry& e : entries) {
        atFirst = atFirst || (std::hypot(e.anchors[0].x - 120, e.anchors[0].y - 100) < 1e-9 &&
                              std::hypot(e.anchors[2].x - 100, e.anchors[2].y - 120) < 1e-9);
    }
    EXPECT_TRUE(atFirst) << "the corner at the first anchor";

    // Right angles: three points per mark.
    List().Clear();
    Plugin().checkValue[kPlane][kAngle][0] = 1;
    Plugin().RunAngle(kPlane, kAngle, 0);
    ASSERT_EQ(List().PathCount(), 3);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(At(i).anchors.size(), 3u);
}

TEST_F(MarkCommandTest, AnglePairsOfTheSelection)
{
    struct Case {
        const char* name;
        std::vector<std::vector<ArtworkPoint>> paths;
        bool closed;
        int32_t marks;
    };
    const std::vector<Case> cases = {
        // One open path of three anchors: only its neighbouring pair, its inner corner.
        {"open three anchors", {{{100, 100}, {300, 100}, {300, 300}}}, false, 1},
        {"one two-anchor path", {{{100, 100}, {300, 100}}}, false, 0},
        {"one closed two-anchor path", {{{100, 100}, {300, 100}}}, true, 0},
        // Two separate segments crossing in their middles: all four corners.
        {"two crossing segments", {{{100, 100}, {300, 300}}, {{100, 300}, {300, 100}}}, false, 4},
        // Parallel segments never meet.
        {"parallel segments", {{{100, 100}, {300, 100}}, {{100, 200}, {300, 200}}}, false, 0},
        // A segment without a direction is passed over.
        {"a zero-length segment", {{{100, 100}, {300, 300}}, {{200, 200}, {200, 200}}}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage.host.NewDocument(600, 800);
        stage.host.SetView(300, 400, 1.0);
        for (const auto& path : c.paths) Selected(path, c.closed);
        List().Clear();
        Fields(kAngle, {"20"});
        Plugin().RunAngle(kPlane, kAngle, 0);
        EXPECT_EQ(List().PathCount(), c.marks);
    }
    // The crossing's marks in the corner order (+, +), (-, -), (-, +), (+, -): each starts on
    // segment A, towards a1 for +, towards a0 for -.
    stage.host.NewDocument(600, 800);
    stage.host.SetView(300, 400, 1.0);
    Selected({{100, 100}, {300, 300}});
    Selected({{100, 300}, {300, 100}});
    List().Clear();
    Plugin().RunAngle(kPlane, kAngle, 0);
    ASSERT_EQ(List().PathCount(), 4);
    const double q = 20 / std::sqrt(2.0);
    ExpectPoint(At(0).anchors[0], 200 + q, 200 + q, "mark (+, +)");
    ExpectPoint(At(1).anchors[0], 200 - q, 200 - q, "mark (-, -)");
    ExpectPoint(At(3).anchors[0], 200 + q, 200 + q, "mark (+, -)");
    ExpectPoint(At(3).anchors[2], 200 - q, 200 + q, "mark (+, -) on B towards b0");
}

TEST_F(MarkCommandTest, AngleOnlyAtVerticesInTheView)
{
    // The vertex (900, 300) lies right of the view.
    Selected({{700, 300}, {900, 300}, {700, 500}});
    Fields(kAngle, {"20"});
    Plugin().checkValue[kPlane][kAngle][1] = 1;
    Plugin().RunAngle(kPlane, kAngle, 0);
    EXPECT_EQ(List().PathCount(), 0);
    Plugin().checkValue[kPlane][kAngle][1] = 0;
    Plugin().RunAngle(kPlane, kAngle, 0);
    EXPECT_EQ(List().PathCount(), 1);
}

// ---- LengthSame

TEST_F(MarkCommandTest, LengthSameTicks)
{
    struct Case {
        const char* name;
        std::vector<std::string> fields;
        std::vector<std::vector<Point>> ticks;  // both ends of each tick
        bool circle = false;
    };
    const double h = std::sqrt(0.5) * 10;
    const std::vector<Case> cases = {
        {"count 2", {"2", "5", "10", "0"}, {{{47.5, 10}, {47.5, -10}}, {{52.5, 10}, {52.5, -10}}}},
        {"count 2 as a formula",
         {"6/3", "5", "10", "0"},
         {{{47.5, 10}, {47.5, -10}}, {{52.5, 10}, {52.5, -10}}}},
        {"count 2.9 is no whole number: nothing", {"2.9", "5", "10", "0"}, {}},
        {"count 3",
         {"3", "5", "10", "0"},
         {{{45, 10}, {45, -10}}, {{50, 10}, {50, -10}}, {{55, 10}, {55, -10}}}},
        {"rotated 90: along the segment", {"1", "5", "10", "90"}, {{{40, 0}, {60, 0}}}},
        {"rotated 45", {"1", "5", "10", "45"}, {{{50 - h, h}, {50 + h, -h}}}},
        {"count 0: a circle", {"0", "5", "10", "0"}, {}, true},
        {"count -1: nothing", {"-1", "5", "10", "0"}, {}},
        {"count -0.5 is no whole number: nothing", {"-0.5", "5", "10", "0"}, {}},
        {"count 2.5 is no whole number: nothing", {"2.5", "5", "10", "0"}, {}},
        {"count above a thousand: nothing", {"1001", "5", "10", "0"}, {}},
        {"count beyond the int range: nothing", {"10^300", "5", "10", "0"}, {}},
        {"count 0/0: nothing", {"0/0", "5", "10", "0"}, {}},
        {"length not finite: nothing", {"2", "5", "10^400", "0"}, {}},
    };
    Selected({{0, 0}, {100, 0}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        List().Clear();
        Fields(kLengthSame, c.fields);
        Plugin().RunLengthSame(kPlane, kLengthSame, 1);
        if (c.circle) {
            ASSERT_EQ(List().PathCount(), 1);
            const Entry e = At(0);
            EXPECT_EQ(e.style, CommandStyle(1, 1, true));
            ExpectPoint(e.anchors[0], 55, 0, "circle right");
            ExpectPoint(e.anchors[1], 50, 5, "circle top");
            continue;
        }
        ASSERT_EQ(List().PathCount(), static_cast<int32_t>(c.ticks.size()));
        for (std::size_t j = 0; j < c.ticks.size(); ++j) {
            const Entry e = At(static_cast<int32_t>(j));
            ExpectPoint(e.anchors[0], c.ticks[j][0].x, c.ticks[j][0].y, "tick start");
            ExpectPoint(e.anchors[1], c.ticks[j][1].x, c.ticks[j][1].y, "tick end");
            EXPECT_EQ(e.container, j == 0 ? static_cast<ContainerWord>(c.ticks.size()) : 0);
            EXPECT_EQ(e.style, CommandStyle(1, 1));
        }
    }
}

// A row wider than half its segment (three ticks or chevrons 10 apart on a 12-pt segment) is
// narrowed to half the segment, so that its marks stay on the segment: 3 pt apart.
TEST_F(MarkCommandTest, RowsOnShortSegmentsStayOnThem)
{
    Selected({{0, 0}, {12, 0}});
    Fields(kLengthSame, {"3", "10", "10", "0"});
    Plugin().RunLengthSame(kPlane, kLengthSame, 1);
    ASSERT_EQ(List().PathCount(), 3);
    for (int32_t j = 0; j < 3; ++j) ExpectPoint(At(j).anchors[0], 3 + 3 * j, 10, "tick");
    List().Clear();
    Fields(kParallel, {"3", "10", "10", "90"});
    Plugin().RunParallel(kPlane, kParallel, 1);
    ASSERT_EQ(List().PathCount(), 3);
    for (int32_t j = 0; j < 3; ++j) ExpectPoint(At(j).anchors[1], 3 + 3 * j, 0, "chevron tip");
    // A row that fits keeps its spacing.
    List().Clear();
    Fields(kLengthSame, {"3", "2", "10", "0"});
    Plugin().RunLengthSame(kPlane, kLengthSame, 1);
    ASSERT_EQ(List().PathCount(), 3);
    for (int32_t j = 0; j < 3; ++j) ExpectPoint(At(j).anchors[0], 4 + 2 * j, 10, "tick");
}

// ---- Parallel

TEST_F(MarkCommandTest, ParallelChevrons)
{
    struct Case {
        const char* name;
        std::vector<std::string> fields;
        std::vector<std::vector<Point>> chevrons;
    };
    const double l = 10 / std::sqrt(2.0);
    const std::vector<Case> cases = {
        // Angle 45: the legs meet at a right angle, the tip pointing from p0 to p1.
        {"one at 45", {"1", "5", "10", "45"}, {{{50 - l, l}, {50, 0}, {50 - l, -l}}}},
        // Angle 90: both legs on one line across the segment.
        {"one at 90", {"1", "5", "10", "90"}, {{{50, 10}, {50, 0}, {50, -10}}}},
        {"two at 90",
         {"2", "5", "10", "90"},
         {{{47.5, 10}, {47.5, 0}, {47.5, -10}}, {{52.5, 10}, {52.5, 0}, {52.5, -10}}}},
        {"count 0: nothing", {"0", "5", "10", "45"}, {}},
        {"count -3: nothing", {"-3", "5", "10", "45"}, {}},
        {"count above a thousand: nothing", {"5000", "5", "10", "45"}, {}},
    };
    Selected({{0, 0}, {100, 0}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        List().Clear();
        Fields(kParallel, c.fields);
        Plugin().RunParallel(kPlane, kParallel, 0);
        ASSERT_EQ(List().PathCount(), static_cast<int32_t>(c.chevrons.size()));
        for (std::size_t j = 0; j < c.chevrons.size(); ++j) {
            const Entry e = At(static_cast<int32_t>(j));
            ASSERT_EQ(e.anchors.size(), 3u);
            for (std::size_t k = 0; k < 3; ++k) {
                ExpectPoint(e.anchors[k], c.chevrons[j][k].x, c.chevrons[j][k].y, "chevron");
            }
            EXPECT_EQ(e.container, j == 0 ? static_cast<ContainerWord>(c.chevrons.size()) : 0);
            EXPECT_EQ(e.style, CommandStyle(0, 1));
        }
    }
}

// On a closed path every chevron points along the path, in the order of its anchors.
TEST_F(MarkCommandTest, ParallelChevronsFollowThePath)
{
    const std::vector<ArtworkPoint> anchors = {{100, 100}, {300, 100}, {300, 300}, {100, 300}};
    Selected(anchors, true);
    Fields(kParallel, {"1", "5", "10", "30"});
    Plugin().RunParallel(kPlane, kParallel, 0);
    ASSERT_EQ(List().PathCount(), 4);
    for (int32_t k = 0; k < 4; ++k) {
        const Entry e = At(k);
        const ArtworkPoint& from = anchors[static_cast<std::size_t>(k)];
        const ArtworkPoint& to = anchors[static_cast<std::size_t>((k + 1) % 4)];
        // The tip lies ahead of the middle of the two leg ends.
        const double ahead =
            (e.anchors[1].x - (e.anchors[0].x + e.anchors[2].x) / 2) * (to.x - from.x) +
            (e.anchors[1].y - (e.anchors[0].y + e.anchors[2].y) / 2) * (to.y - from.y);
        EXPECT_GT(ahead, 0) << k;
        ExpectPoint(e.anchors[1], (from.x + to.x) / 2, (from.y + to.y) / 2, "tip at the middle");
    }
}

}  // namespace
