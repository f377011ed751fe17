#include "graphs/FunctionGraphs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "expression/Expression.h"
#include "figuresdemo/FigureStage.h"
#include "graphs/GraphFitting.h"
#include "graphs/MidpointCubic.h"
#include "support/FigureEntries.h"

namespace {

constexpr double kTight = 1e-12;
constexpr int32_t kCategory = 2;
constexpr int32_t kGraph = 2;
constexpr int32_t kCurve = 3;
constexpr StyleWord kGuide = 0x103ffc0;

using figuretest::Entry;

void ExpectPoint(const PlaneVector& actual, const PlaneVector& expected, double tolerance,
                 const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what << " x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what << " y";
}

// The figure stage with the catalogue built, the graph commands' fields filled as the command
// runner leaves them (formula fields compiled by their field kind) and a reference segment
// when the test asks for one.
class GraphCommandTest : public ::testing::Test {
protected:
    GraphCommandTest()
    {
        BuildCatalog();
        InitExprTables();
        gExprValueSlots = ExprValueSlots{};
        ClearExprErrors();
    }

    Sorvane& Plugin() { return stage.plugin; }
    FigureList& List() { return stage.list(); }

    // A selected straight segment from the origin with its bounds as wide as the unit.
    void ReferenceSegment(double originX, double originY, double unit)
    {
        stage.host.AddStraightPath({{originX, originY}, {originX + unit, originY + unit}}, false,
                                   hostsim::BlackStroke(1.0), true);
    }

    // The texts of the command's fields, compiled where the field kind asks for it, and the
    // axes and label check boxes.
    void SetFields(int32_t index, const std::vector<std::string>& texts, int32_t axes = 0,
                   int32_t label = 0)
    {
        EXPECT_TRUE(figuresdemo::SetCommandFields(Plugin(), kCategory, index, texts));
        Plugin().checkValue[kCategory][index][0] = axes;
        Plugin().checkValue[kCategory][index][1] = label;
    }
    void Graph(const std::string& f, const std::string& m, const std::string& n,
               const std::string& precision, int32_t axes = 0, const std::string& ratio = "15")
    {
        SetFields(kGraph, {f, m, n, precision, ratio}, axes);
    }
    void Curve(const std::string& x, const std::string& y, const std::string& m,
               const std::string& n, const std::string& precision, int32_t axes = 0)
    {
        SetFields(kCurve, {x, y, m, n, precision, "15"}, axes);
    }

    Entry At(int32_t i) { return figuretest::ReadEntry(List(), i); }
    // The entries with the style word of a graph of this commit kind.
    std::vector<Entry> GraphEntries(int32_t commit = 0)
    {
        std::vector<Entry> entries;
        for (int32_t i = 0; i < List().PathCount(); ++i) {
            const StyleWord w = List().styleWords[static_cast<std::size_t>(i)];
            if ((w & ~0x3fu) == ((static_cast<StyleWord>(commit) << 20) | 0x103ffc0u) && i > 0)
                entries.push_back(At(i));
        }
        return entries;
    }

    figuresdemo::FigureStage stage;
};

// ---- Function graphs

TEST_F(GraphCommandTest, CubicsAreExactAndCornersSharp)
{
    ReferenceSegment(0, 0, 1);
    // x^3 with one interval: the cubic itself.
    Graph("x^3", "-1", "1", "1");
    Plugin().RunGraph2D(kCategory, kGraph, 0);
    ASSERT_EQ(List().PathCount(), 2);
    const Entry guide = At(0);
    EXPECT_EQ(guide.style, kGuide);
    ExpectPoint(guide.anchors[1], {1, 1}, 0, "the unit guide");
    const Entry cubic = At(1);
    ASSERT_EQ(cubic.anchors.size(), 2u);
    ExpectPoint(cubic.out[0], {-1.0 / 3, 1}, kTight, "x^3 P1");
    ExpectPoint(cubic.in[1], {1.0 / 3, -1}, kTight, "x^3 P2");
    EXPECT_TRUE(SameColor(cubic.stroke, PreviewColorCommit));

    // |x| at precision 10: 0 is a sample; the samples grow to 13, the graph has 10 segments
    // with a sharp corner at the origin.
    List().Clear();
    Graph("\\abs{x}", "-1", "1", "10");
    Plugin().RunGraph2D(kCategory, kGraph, 0);
    const std::vector<Entry> graphs = GraphEntries();
    ASSERT_EQ(graphs.size(), 1u);
    const Entry& vee = graphs[0];
    ASSERT_EQ(vee.anchors.size(), 11u);
    ExpectPoint(vee.anchors[5], {0, 0}, kTight, "corner");
    ExpectPoint(vee.in[5], {0, 0}, kTight, "corner in-handle");
    ExpectPoint(vee.out[5], {0, 0}, kTight, "corner out-handle");
}

TEST_F(GraphCommandTest, AxesAndStyleOfTheFinalRun)
{
    // No reference segment: the unit is the standard length 75 at the view centre (300, 400).
    Graph("x", "0", "1", "2", 1);
    Plugin().styleSlot[kCategory][kGraph][0] = 3;
    Plugin().RunGraph2D(kCategory, kGraph, 1);
    // The guide, then the axes, then the graph.
    ASSERT_GE(List().PathCount(), 4);
    EXPECT_EQ(At(0).style, kGuide);
    const Entry xAxis = At(1);
    const Entry yAxis = At(2);
    ExpectPoint(xAxis.anchors[0], {300 - 62.5, 400}, kTight, "x axis start");
    ExpectPoint(xAxis.anchors[1], {300 + 75, 400}, kTight, "x axis end");
    ExpectPoint(yAxis.anchors[0], {300, 400 - 62.5}, kTight, "y axis start");
    ExpectPoint(yAxis.anchors[1], {300, 400 + 55}, kTight, "y axis end");
    const Entry graph = At(List().PathCount() - 1);
    EXPECT_EQ(graph.style, (1u << 20) | 0x103ffc0u | 3u);
    ExpectPoint(graph.anchors.back(), {375, 475}, kTight, "the graph's end");
}

TEST_F(GraphCommandTest, OnlyTheFinalRunAddsAReferenceSegment)
{
    // Ratio 30 and nothing selected: the unit is twice the standard length.
    Graph("x", "0", "1", "1", 0, "30");
    const std::size_t before = stage.ArtCount();
    Plugin().RunGraph2D(kCategory, kGraph, 0);
    ExpectPoint(At(0).anchors[1], {450, 550}, kTight, "guide of unit 150");
    EXPECT_EQ(stage.ArtCount(), before) << "a preview leaves the document alone";
    List().Clear();
    Plugin().RunGraph2D(kCategory, kGraph, 1);
    ASSERT_EQ(stage.ArtCount(), before + 1);
    const hostsim::Art* segment = stage.TopArts().back();
    ASSERT_EQ(segment->segments.size(), 2u);
    EXPECT_EQ(segment->segments[1].p.x - segment->segments[0].p.x, 150.0);
    EXPECT_EQ(segment->style.stroke.color.magenta, 1.0);
}

// Inputs a body cannot draw from: one message naming the field, nothing in the figure list and
// nothing in the document, also on the final run.
TEST_F(GraphCommandTest, RefusesInputsItCannotDrawWithOneMessage)
{
    std::string tower = "x";
    for (int k = 0; k < 150; ++k) tower = "(" + tower + ")^2";
    struct RefusalCase {
        std::string name;
        std::vector<std::string> fields;  // f, m, n, precision, ratio
        std::string field;                // the label the message begins with
    };
    const RefusalCase cases[] = {
        {"precision 0", {"x", "0", "1", "0", "15"}, "곡선의 정밀도: "},
        {"precision without leading digits",
         {"x", "0", "1", "\\frac{20}{2}", "15"},
         "곡선의 정밀도: "},
        {"negative precision", {"x", "0", "1", "-4", "15"}, "곡선의 정밀도: "},
        {"more samples than drawn", {"x", "0", "1", "100000", "15"}, "곡선의 정밀도: "},
        {"ratio 0", {"x", "0", "1", "10", "0"}, "확대 비율: "},
        {"an end that is not finite",
         {"x", "\\frac{1}{0}", "1", "10", "15"},
         "m<x<n일 때, m의 값: "},
        {"f' past the node budget", {tower, "0", "1", "10", "15"}, "f(x)를 입력: "},
        {"the corner step's u'' past the node budget",
         {"\\abs{" + tower + "-1}", "0", "1", "10", "15"},
         "f(x)를 입력: "},
    };
    const std::size_t arts = stage.ArtCount();
    for (const RefusalCase& c : cases) {
        Plugin().commandInputErrors.clear();
        List().Clear();
        SetFields(kGraph, c.fields, 1, 1);
        Plugin().RunGraph2D(kCategory, kGraph, 1);
        ASSERT_EQ(Plugin().commandInputErrors.size(), 1u) << c.name;
        EXPECT_EQ(Plugin().commandInputErrors[0].rfind(c.field, 0), 0u)
            << c.name << ": " << Plugin().commandInputErrors[0];
        EXPECT_EQ(List().PathCount(), 0) << c.name;
        EXPECT_EQ(stage.ArtCount(), arts) << c.name;
    }
}

TEST_F(GraphCommandTest, UndefinedSamplesSplitTheGraph)
{
    ReferenceSegment(0, 0, 1);
    // 1/x through its pole: two entries of finite points, which the commit keeps.
    Graph("\\frac{1}{x}", "-1", "1", "4");
    Plugin().RunGraph2D(kCategory, kGraph, 1);
    const std::vector<Entry> pieces = GraphEntries(1);
    ASSERT_EQ(pieces.size(), 2u);
    for (const Entry& e : pieces) {
        EXPECT_EQ(e.anchors.size(), 2u);
        for (const auto* points : {&e.anchors, &e.in, &e.out})
            for (const PlaneVector& p : *points)
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
    const std::size_t before = stage.ArtCount();
    Plugin().CommitFigureList(1, 1, false);
    EXPECT_EQ(stage.ArtCount(), before + 2);
}

TEST_F(GraphCommandTest, ARangeFromItsLargerEndGivesTheSameGraph)
{
    ReferenceSegment(0, 0, 1);
    Graph("\\abs{x-0.1}+\\sin(3x)", "1", "-1", "6");
    Plugin().RunGraph2D(kCategory, kGraph, 0);
    const std::vector<Entry> down = GraphEntries();
    List().Clear();
    Graph("\\abs{x-0.1}+\\sin(3x)", "-1", "1", "6");
    Plugin().RunGraph2D(kCategory, kGraph, 0);
    const std::vector<Entry> up = GraphEntries();
    ASSERT_EQ(down.size(), 1u);
    ASSERT_EQ(up.size(), 1u);
    ASSERT_EQ(down[0].anchors.size(), 8u);  // six intervals and one corner
    for (std::size_t i = 0; i < up[0].anchors.size(); ++i) {
        ExpectPoint(down[0].anchors[i], up[0].anchors[i], 0, "anchor");
        ExpectPoint(down[0].out[i], up[0].out[i], 0, "out-handle");
    }
}

TEST_F(GraphCommandTest, AGraphLongerThanAHostPathIsDrawnInPieces)
{
    ReferenceSegment(0, 0, 1);
    Graph("x", "0", "1", "40000");
    Plugin().RunGraph2D(kCategory, kGraph, 0);
    const std::vector<Entry> pieces = GraphEntries();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].anchors.size(), 32767u);
    EXPECT_EQ(pieces[0].anchors.size() + pieces[1].anchors.size(), 40001u + 1u);
    ExpectPoint(pieces[1].anchors.front(), pieces[0].anchors.back(), 0, "shared anchor");
    ExpectPoint(pieces[0].out.back(), pieces[0].anchors.back(), 0, "cut without a handle");
    ExpectPoint(pieces[1].in.front(), pieces[1].anchors.front(), 0, "cut without a handle");
    ExpectPoint(pieces[1].anchors.back(), {1, 1}, kTight, "the end");
}

// ---- Parametric curves

TEST_F(GraphCommandTest, CurvesBuildExactCubicsCuspsAndCorners)
{
    ReferenceSegment(0, 0, 1);
    // (t, t^3), one interval: parallel end directions, the steep case, the cubic itself.
    Curve("t", "t^3", "-1", "1", "1");
    Plugin().RunParameterCurve2D(kCategory, kCurve, 0);
    ASSERT_EQ(List().PathCount(), 2);
    const Entry cubic = At(1);
    ExpectPoint(cubic.out[0], {-1.0 / 3, 1}, kTight, "(t, t^3) P1");
    ExpectPoint(cubic.in[1], {1.0 / 3, -1}, kTight, "(t, t^3) P2");

    // (t^2, t^3): at the cusp t = 0 both first derivatives vanish; with the direction of the
    // second derivatives (2, 0) there, each half is the exact cubic, from (1, -1) by (1/3, 0)
    // to the cusp and back out by (1/3, 0) to (1, 1).
    List().Clear();
    Curve("t^2", "t^3", "-1", "1", "2");
    Plugin().RunParameterCurve2D(kCategory, kCurve, 0);
    const Entry cusp = At(1);
    ASSERT_EQ(cusp.anchors.size(), 3u);
    ExpectPoint(cusp.anchors[1], {0, 0}, kTight, "cusp");
    ExpectPoint(cusp.out[0], {1.0 / 3, 0}, kTight, "left half P1");
    ExpectPoint(cusp.in[1], {0, 0}, kTight, "left half P2");
    ExpectPoint(cusp.out[1], {0, 0}, kTight, "right half P1");
    ExpectPoint(cusp.in[2], {1.0 / 3, 0}, kTight, "right half P2");

    // (t, |t|): a corner at the origin. Each side is straight (handles on its anchors) only
    // when both copies of the corner take their own side's direction.
    List().Clear();
    Curve("t", "\\abs{t}", "-1", "1", "4");
    Plugin().RunParameterCurve2D(kCategory, kCurve, 0);
    const Entry vee = At(1);
    ASSERT_EQ(vee.anchors.size(), 5u);
    ExpectPoint(vee.anchors[2], {0, 0}, kTight, "corner");
    for (std::size_t i = 0; i < vee.anchors.size(); ++i) {
        ExpectPoint(vee.in[i], vee.anchors[i], kTight, "straight side, in-handle");
        ExpectPoint(vee.out[i], vee.anchors[i], kTight, "straight side, out-handle");
    }
    EXPECT_EQ(Plugin().paramExpr[1]->signProbeX, nullptr);
}

TEST_F(GraphCommandTest, CurveAxesFollowTheCurveAndUndefinedSamplesSplitIt)
{
    ReferenceSegment(0, 0, 100);
    // The curve first, then its axes, which start from the bounds of its anchors.
    Curve("3\\cos t", "\\sin t", "0", "2\\pi", "8", 1);
    Plugin().RunParameterCurve2D(kCategory, kCurve, 0);
    ASSERT_GE(List().PathCount(), 4);
    EXPECT_EQ(At(1).style & ~0x3fu, 0x103ffc0u);
    ExpectPoint(At(2).anchors[0], {-300, 0}, 1e-9, "x axis from the curve's left");
    ExpectPoint(At(2).anchors[1], {300, 0}, 1e-9, "x axis to the curve's right");
    ExpectPoint(At(3).anchors[0], {0, -100}, 1e-9, "y axis from the curve's bottom");
    ExpectPoint(At(3).anchors[1], {0, 100}, 1e-9, "y axis to the curve's top");

    List().Clear();
    Curve("t", "\\frac{1}{t}", "-1", "1", "4");
    Plugin().RunParameterCurve2D(kCategory, kCurve, 0);
    EXPECT_EQ(GraphEntries().size(), 2u);
}

// ---- Labels

TEST(GraphLabels, TextsScriptsAndWhenTheyAreHandedOver)
{
    const GraphLabel graph = FunctionGraphLabel("\\sin x", 100, -50.25, 36.665);
    EXPECT_EQ(graph.text, "y=\\sin x");
    EXPECT_EQ(graph.script, "var eqPos=[114.666000,-50.250000];");
    const GraphLabel curve = ParameterCurveLabel("\\cos t", "\\sin 2t");
    EXPECT_EQ(curve.text, "\\begin{cases}x=\\cos t\\\\y=\\sin 2t\\end{cases}");
    EXPECT_EQ(curve.script, "var eqPos=false;");
    // Placing a label changes the document: previews never do.
    EXPECT_FALSE(GraphLabelIsDue(0, 1));
    EXPECT_FALSE(GraphLabelIsDue(1, 0));
    EXPECT_TRUE(GraphLabelIsDue(1, 1));
}

TEST(GraphFields, PrecisionAndRatioReadFromTheTextsStart)
{
    EXPECT_EQ(ReadGraphPrecision("10"), 10);
    EXPECT_EQ(ReadGraphPrecision(" 12abc"), 12);
    EXPECT_EQ(ReadGraphPrecision("99999"), 99999);
    for (const char* refused : {"0", "-3", "", "ten", "100000", "99999999999"})
        EXPECT_FALSE(ReadGraphPrecision(refused).has_value()) << refused;
    EXPECT_EQ(ReadGraphRatio("15"), 15.0);
    EXPECT_EQ(ReadGraphRatio("7.5cm"), 7.5);
    for (const char* refused : {"0", "-1", "", "\\pi", "1e999"})
        EXPECT_FALSE(ReadGraphRatio(refused).has_value()) << refused;
}

}  // namespace
