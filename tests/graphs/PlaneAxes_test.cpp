// The plane axes with their grid and the dots by coordinates, run on the figure stage: grid
// positions, what a grid that is off shows, grids that cannot be drawn, the guides of the dots
// and the extents of the axes.

#include "graphs/PlaneAxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "expression/Expression.h"
#include "figuresdemo/FigureStage.h"
#include "support/TestValues.h"

namespace {

constexpr int32_t kAxis = 0;
constexpr int32_t kDots = 1;

// A straight path entry read back: its two ends.
struct Segment {
    double x0, y0, x1, y1;
};

class PlaneAxesTest : public ::testing::Test {
protected:
    PlaneAxesTest()
    {
        BuildCatalog();
        InitExprTables();
        gExprValueSlots = ExprValueSlots{};
        ClearExprErrors();
        for (int i = 0; i < 8; ++i) p.paramTitle[i] = "parameterValue" + std::to_string(i + 1);
        p.styleSlot[kGraphs][kAxis][0] = 5;
        p.styleSlot[kGraphs][kDots][0] = 5;
        p.styleSlot[kGraphs][kDots][1] = 2;
    }

    // A lone selected straight segment: the frame at (x, y) with the unit as its width.
    void Reference(double x, double y, double unit)
    {
        f.host.AddStraightPath({{x, y}, {x + unit, y + unit}}, false, hostsim::BlackStroke(1.0),
                               true);
    }
    void Axis(const std::vector<std::string>& texts, int32_t kind, int32_t commit,
              int32_t selectedRange = 0)
    {
        ASSERT_TRUE(figuresdemo::SetCommandFields(p, kGraphs, kAxis, texts));
        p.radioValue[kGraphs][kAxis][0] = kind;
        p.checkValue[kGraphs][kAxis][0] = selectedRange;
        list.Clear();
        p.commandInputErrors.clear();
        p.Run2DAxis(kGraphs, kAxis, commit);
    }
    void Dots(const std::string& text, int32_t dots, int32_t axes, int32_t kind, int32_t commit)
    {
        ASSERT_TRUE(figuresdemo::SetCommandFields(p, kGraphs, kDots, {text}));
        p.checkValue[kGraphs][kDots][0] = dots;
        p.checkValue[kGraphs][kDots][1] = axes;
        p.radioValue[kGraphs][kDots][0] = kind;
        list.Clear();
        p.commandInputErrors.clear();
        p.RunDotByCoordinate2D(kGraphs, kDots, commit);
    }
    Segment At(int i) const
    {
        const double* a = list.anchors[static_cast<std::size_t>(i)];
        return {a[0], a[1], a[2], a[3]};
    }
    // The entries of this style word, in order.
    std::vector<int> WithStyle(StyleWord word) const
    {
        std::vector<int> found;
        for (int i = 0; i < list.PathCount(); ++i)
            if (list.styleWords[static_cast<std::size_t>(i)] == word) found.push_back(i);
        return found;
    }
    std::string Errors() const
    {
        std::string all;
        for (const std::string& e : p.commandInputErrors) all += e;
        return all;
    }

    figuresdemo::FigureStage f;
    Sorvane& p = f.plugin;
    FigureList& list = f.list();
};

TEST(PlaneGridLinesTest, PositionsByWhereTheOriginLies)
{
    struct Case {
        const char* name;
        double lo, hi, origin, step;
        std::vector<double> at;
    };
    const Case cases[] = {
        {"across the origin, none on it", -2.5, 2, 0, 1, {1, 2, -1, -2}},
        {"right of the origin from its low end", 0.5, 3, 0, 1, {0.5, 1.5, 2.5}},
        {"left of the origin from its high end", -3, -0.5, 0, 1, {-0.5, -1.5, -2.5}},
        {"low end on the origin left out", 10, 13, 10, 1.5, {11.5, 13}},
        {"high end on the origin left out", -3, 0, 0, 1, {-1, -2, -3}},
        {"an end 1e-7 past the last step still counts", 0, 2 - 5e-8, -1, 1, {0, 1, 2}},
        {"an empty range", 3, 3, 0, 1, {}},
        {"a reversed range", 3, -3, 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GridLines lines = PlaneGridLines(c.lo, c.hi, c.origin, c.step);
        EXPECT_FALSE(lines.refused);
        ASSERT_EQ(lines.at.size(), c.at.size());
        for (std::size_t k = 0; k < c.at.size(); ++k) EXPECT_NEAR(lines.at[k], c.at[k], kTightPt);
    }
}

TEST(PlaneGridLinesTest, GridsThatWouldNotEndAreRefused)
{
    const double inf = INFINITY, nan = NAN;
    struct Case {
        const char* name;
        double lo, hi, origin, step;
        bool refused;
        std::size_t lines;
    };
    const Case cases[] = {
        {"step 0", -5, 5, 0, 0, true, 0},
        {"step below 1e-7", -5, 5, 0, 5e-8, true, 0},
        {"step not a number", -5, 5, 0, nan, true, 0},
        {"infinite step", -5, 5, 0, inf, true, 0},
        {"an infinite end", -inf, 5, 0, 1, true, 0},
        {"an end not a number", -5, nan, 0, 1, true, 0},
        {"an origin not finite", -5, 5, nan, 1, true, 0},
        {"a step too small to move the position", 1e17, 1e17 + 64, 0, 1e-6, true, 0},
        {"10,001 lines across the origin", -5000, 5001, 0, 1, true, 0},
        {"10,000 lines", 0, 10000, 0, 1, false, 10000},
        {"10,001 lines on one side", 0, 10001, -1, 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GridLines lines = PlaneGridLines(c.lo, c.hi, c.origin, c.step);
        EXPECT_EQ(lines.refused, c.refused);
        EXPECT_EQ(lines.at.size(), c.lines);
    }
}

TEST_F(PlaneAxesTest, GridThatIsOffShowsInPreviewsOnly)
{
    Reference(100, 100, 20);
    const StyleWord guide = 0x0103ffc5;
    for (int32_t commit = 0; commit < 2; ++commit) {
        SCOPED_TRACE(commit);
        Axis({"-5", "5", "-5", "5", "1"}, 0, commit);
        const std::vector<int> lines = WithStyle(guide);
        ASSERT_EQ(lines.size(), 20u);
        // The grid lines come last: ten vertical, then ten horizontal.
        EXPECT_EQ(lines.front(), list.PathCount() - 20);
        for (int k = 0; k < 20; ++k) {
            const Segment s = At(lines[k]);
            EXPECT_TRUE(SameColor(list.strokeColors[lines[k]], PreviewColorGuide));
            if (k < 10) {
                EXPECT_EQ(s.x0, s.x1);
                EXPECT_EQ(s.y0, 0.0);
                EXPECT_EQ(s.y1, 200.0);
            } else {
                EXPECT_EQ(s.y0, s.y1);
                EXPECT_EQ(s.x0, 0.0);
                EXPECT_EQ(s.x1, 200.0);
            }
        }
        EXPECT_EQ(At(lines[0]).x0, 120.0);
        EXPECT_EQ(At(lines[9]).x0, 0.0);
        EXPECT_TRUE(p.commandInputErrors.empty());
    }
}

TEST_F(PlaneAxesTest, GridKindsAndTheirCommittedLines)
{
    Reference(100, 100, 20);
    struct Case {
        int32_t kind;
        bool vertical, horizontal;
    };
    const Case cases[] = {{1, true, false}, {2, false, true}, {3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Axis({"0.5", "3", "-1", "1", "1"}, c.kind, 1);
        // Vertical lines at 0.5, 1.5 and 2.5 units (the origin is not inside), horizontal at
        // -1 and 1.
        const StyleWord on = (1u << 20) | 0x103ffc5u;
        const StyleWord off = 0x103ffc5u;
        const int first = list.PathCount() - 5;
        const double xs[3] = {110, 130, 150};
        for (int k = 0; k < 3; ++k) {
            const Segment s = At(first + k);
            EXPECT_EQ(s.x0, xs[k]);
            EXPECT_EQ(s.y0, 80.0);
            EXPECT_EQ(s.y1, 120.0);
            EXPECT_EQ(list.styleWords[first + k], c.vertical ? on : off);
            EXPECT_TRUE(SameColor(list.strokeColors[first + k],
                                  c.vertical ? PreviewColorCommit : PreviewColorGuide));
        }
        const double ys[2] = {120, 80};
        for (int k = 0; k < 2; ++k) {
            const Segment s = At(first + 3 + k);
            EXPECT_EQ(s.y0, ys[k]);
            EXPECT_EQ(s.x0, 110.0);
            EXPECT_EQ(s.x1, 160.0);
            EXPECT_EQ(list.styleWords[first + 3 + k], c.horizontal ? on : off);
        }
    }
}

TEST_F(PlaneAxesTest, AxesSpanTheGridAndTheSelectedPaths)
{
    // Without a reference: +-10 S / 3 = 250 about the view centre (300, 400), unit 75; the grid
    // reaches 6 units (450) to the right and widens the x axis.
    Axis({"-1", "6", "-1", "1", "1"}, 3, 0);
    ASSERT_GE(list.PathCount(), 3);
    Segment x = At(1), y = At(2);
    EXPECT_EQ(x.x0, 300.0 - 250);
    EXPECT_EQ(x.x1, 300.0 + 450);
    EXPECT_EQ(y.y0, 400.0 - 250);
    EXPECT_EQ(y.y1, 400.0 + 250);

    // With a reference and the box checked, the axes start at -5S/6 and 11S/15 and reach the
    // selected paths: one goes 8 units to the right of the origin.
    f.host.SelectNone();
    f.host.AddStraightPath({{100, 100}, {120, 120}}, false,
                           hostsim::StrokeStyleOf(hostsim::ProcessColor(0, 1, 0, 0), 1.0), true);
    f.host.AddStraightPath({{100, 100}, {260, 130}, {180, 90}}, false, hostsim::BlackStroke(1.0),
                           true);
    Axis({"0", "1", "0", "1", "1"}, 0, 0, 1);
    x = At(1);
    y = At(2);
    EXPECT_EQ(x.x0, 100.0 - 62.5);
    EXPECT_EQ(x.x1, 260.0);
    EXPECT_EQ(y.y0, 100.0 - 62.5);
    EXPECT_EQ(y.y1, 100.0 + 55);
}

TEST_F(PlaneAxesTest, AGridThatCannotBeDrawnIsReported)
{
    Reference(100, 100, 20);
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        int32_t kind;
        bool reported;
    };
    const Case cases[] = {
        {"step 0", {"-5", "5", "-5", "5", "0"}, 3, true},
        {"a step too small", {"-5", "5", "-5", "5", "10^{-12}"}, 1, true},
        {"an infinite end", {"-5", "\\frac{1}{0}", "-5", "5", "1"}, 2, true},
        {"12,000 lines in one direction", {"-6000", "6000", "-5", "5", "1"}, 3, true},
        {"step 0 without a grid asked for", {"-5", "5", "-5", "5", "0"}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Axis(c.texts, c.kind, 1);
        EXPECT_TRUE(WithStyle(0x103ffc5).empty());
        EXPECT_TRUE(WithStyle((1u << 20) | 0x103ffc5u).empty());
        EXPECT_EQ(p.commandInputErrors.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(Errors().rfind("격자 간격: ", 0), 0u) << Errors();
        }
        // The axes stay finite.
        for (int i = 1; i <= 2; ++i) {
            const Segment s = At(i);
            EXPECT_TRUE(std::isfinite(s.x0) && std::isfinite(s.x1) && std::isfinite(s.y0) &&
                        std::isfinite(s.y1));
        }
    }
}

TEST_F(PlaneAxesTest, DotsWithGuidesToTheAxes)
{
    Reference(100, 100, 20);
    Dots("1,1,2,2,3,3", 1, 1, 0, 1);
    const StyleWord guide = (1u << 20) | 0x103ffc5u;
    const std::vector<int> guides = WithStyle(guide);
    ASSERT_EQ(guides.size(), 6u);
    EXPECT_EQ(guides.front(), 1);
    for (int k = 0; k < 3; ++k) {
        const double at = 100 + 20 * (k + 1);
        const Segment v = At(guides[k]), h = At(guides[3 + k]);
        EXPECT_EQ(v.x0, at);
        EXPECT_EQ(v.x1, at);
        EXPECT_EQ(v.y0, 100.0);
        EXPECT_EQ(v.y1, at);
        EXPECT_EQ(h.y0, at);
        EXPECT_EQ(h.x0, 100.0);
        EXPECT_EQ(h.x1, at);
        EXPECT_TRUE(SameColor(list.strokeColors[guides[k]], PreviewColorCommit));
    }
    const std::vector<int> dots = WithStyle(DotStyleWord(1));
    ASSERT_EQ(dots.size(), 3u);
    EXPECT_EQ(dots.front(), 7);
    // The axes from -1 to 3.5 units on both.
    const Segment x = At(10), y = At(11);
    EXPECT_EQ(x.x0, 80.0);
    EXPECT_EQ(x.x1, 170.0);
    EXPECT_EQ(y.y0, 80.0);
    EXPECT_EQ(y.y1, 170.0);
}

TEST_F(PlaneAxesTest, GuidesAreLeftOutOnTheAxesAndJoinedOnOneAbscissa)
{
    Reference(100, 100, 20);
    const StyleWord guide = 0x103ffc5u;
    // Points on the axes have no guide.
    Dots("0,2,3,0", 0, 0, 0, 0);
    EXPECT_TRUE(WithStyle(guide).empty());
    EXPECT_EQ(list.PathCount(), 1);
    // (1, 2) and (1, -1): one vertical guide through both, one horizontal guide each.
    Dots("1,2,1,-1", 0, 0, 0, 0);
    const std::vector<int> guides = WithStyle(guide);
    ASSERT_EQ(guides.size(), 3u);
    const Segment v = At(guides[0]);
    EXPECT_EQ(v.x0, 120.0);
    EXPECT_EQ(v.y0, 80.0);
    EXPECT_EQ(v.y1, 140.0);
    EXPECT_EQ(At(guides[1]).y0, 140.0);
    EXPECT_EQ(At(guides[2]).y0, 80.0);
    EXPECT_EQ(At(guides[2]).x1, 120.0);
}

TEST_F(PlaneAxesTest, ABadCoordinateSkipsItsPointAndReports)
{
    Reference(100, 100, 20);
    // The second pair fails; white dots in the outline slot.
    Dots("1,1,\\foo,2,3,3", 1, 0, 1, 0);
    EXPECT_EQ(p.commandInputErrors.size(), 1u);
    EXPECT_NE(Errors().find("parameterValue1"), std::string::npos) << Errors();
    const std::vector<int> dots = WithStyle(0x10cbfc2u);
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_TRUE(SameColor(list.fillColors[dots[0]], PreviewColorFill));
    // A dot is centred on its point: its first anchor lies one dot size to the right.
    EXPECT_NEAR(list.anchors[dots[1]][0], 160.0 + p.styleSettings.dotSize, kTightPt);
    EXPECT_NEAR(list.anchors[dots[1]][1], 160.0, kTightPt);
    // Option values other than black and white draw no dots.
    Dots("1,1", 1, 0, 2, 0);
    EXPECT_TRUE(WithStyle(DotStyleWord(0)).empty());
    EXPECT_TRUE(WithStyle(0x10cbfc2u).empty());
}

// A point whose place in the document is not finite (a unit of 20 pt takes coordinates up to
// about 9e306) is said by its number and left out, of the dots, the guides and the axes' reach;
// the others are drawn as before.
TEST_F(PlaneAxesTest, APointTooFarToPlaceIsSaidAndLeftOut)
{
    Reference(100, 100, 20);
    Dots("1,1,10^{307},1,2,-10^{308}", 1, 1, 0, 0);
    EXPECT_EQ(p.commandInputErrors,
              (std::vector<std::string>{
                  "점의 좌표 입력: 2번째 점은 좌표가 너무 커서 찍을 수 없습니다.\n",
                  "점의 좌표 입력: 3번째 점은 좌표가 너무 커서 찍을 수 없습니다.\n"}));
    const std::vector<int> dots = WithStyle(DotStyleWord(0));
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_NEAR(list.anchors[dots[0]][0], 120.0 + p.styleSettings.dotSize, kTightPt);
    EXPECT_NEAR(list.anchors[dots[0]][1], 120.0, kTightPt);
    // Every drawn coordinate is finite and near the one point.
    ASSERT_GT(list.PathCount(), 1);
    for (int e = 0; e < list.PathCount(); ++e) {
        for (int k = 0; k < 2 * list.pointCounts[e]; ++k) {
            const double v = list.anchors[static_cast<std::size_t>(e)][k];
            EXPECT_TRUE(std::isfinite(v) && std::fabs(v - 110) < 100) << e << ": " << v;
        }
    }
}

TEST_F(PlaneAxesTest, ListsWithoutWholePairsAreRefusedBeforeTheReference)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"", "점의 좌표 입력: 입력란이 비어 있습니다. 값을 입력하십시오.\n"},
        {" ", "점의 좌표 입력: 입력란이 비어 있습니다. 값을 입력하십시오.\n"},
        {"1", "점의 좌표 입력: 값을 쉼표로 구분하여 2개씩 입력하세요. (현재 1개)\n"},
        {"1,", "점의 좌표 입력: 값을 쉼표로 구분하여 2개씩 입력하세요. (현재 1개)\n"},
        {"1,2,3", "점의 좌표 입력: 값을 쉼표로 구분하여 2개씩 입력하세요. (현재 3개)\n"},
        {"1 2", "점의 좌표 입력: 값을 쉼표로 구분하여 2개씩 입력하세요. (현재 1개)\n"},
    };
    // Nothing selected: the final run would add a reference segment.
    const std::size_t arts = f.ArtCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Dots(c.text, 1, 1, 0, 1);
        EXPECT_EQ(p.commandInputErrors, std::vector<std::string>{c.message});
        EXPECT_EQ(list.PathCount(), 0);
        EXPECT_EQ(f.ArtCount(), arts);
    }
}

}  // namespace
