// The piecewise graph on the figure stage: pieces, boundary guides and dots, the sample counts of
// a piece, samples that are not finite, and the final drawing.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "expression/Expression.h"
#include "figuresdemo/FigureStage.h"
#include "graphs/GraphFitting.h"
#include "support/FigureEntries.h"
#include "support/FormulaWindow.h"
#include "support/TestValues.h"

namespace {

// Reference segment: origin (100, 100), 50 points a unit.
constexpr double kOriginX = 100;
constexpr double kOriginY = 100;
constexpr double kUnit = 50;
constexpr double kDotSize = 6;  // the stage's dot size
constexpr StyleWord kFrameGuide = 0x203ffc0;
// The stage's style slots of the graph (GraphWidth 3) and the guides (CoordinateWidth 5).
constexpr int32_t kGraphSlot = 3;
constexpr int32_t kGuideSlot = 5;

StyleWord GraphStyle(int32_t commit) { return (commit << 20) | 0x203ffc0u | kGraphSlot; }
StyleWord GuideStyle(int32_t commit) { return (commit << 20) | 0x203ffc0u | kGuideSlot; }
StyleWord BlackDot(int32_t commit) { return (commit << 20) | 0x204afffu; }
// The stage's dotBorder is 2.
StyleWord WhiteDot(int32_t commit) { return (commit << 20) | 0x204bfc0u | 2u; }

struct Point {
    double x = 0;
    double y = 0;
};

// A dot read back: its colour and its centre in graph units.
struct Dot {
    bool black = false;
    Point at;
};

class PiecewiseGraphTest : public ::testing::Test {
protected:
    PiecewiseGraphTest()
    {
        InitExprTables();
        gExprValueSlots = ExprValueSlots{};
        sAnnotator = hostsim::HostApp::Suite<AnnotatorSuite>();
        Plugin().piecewiseInput.piecewiseStyleSlot[0] = kGraphSlot;
        Plugin().piecewiseInput.piecewiseStyleSlot[1] = kGuideSlot;
        Plugin().piecewiseInput.piecewiseStyleSlot[2] = 9;  // not read
        Plugin().piecewiseInput.piecewiseRatioText = "15";  // the start-up ratio
    }
    ~PiecewiseGraphTest() override { sAnnotator = nullptr; }

    Sorvane& Plugin() { return stage.plugin; }
    FigureList& List() { return stage.list(); }
    PiecewiseInput& Input() { return stage.plugin.piecewiseInput; }

    void ReferenceSegment()
    {
        stage.host.AddStraightPath({{kOriginX, kOriginY}, {kOriginX + kUnit, kOriginY + kUnit}},
                                   false, hostsim::BlackStroke(1.0), true);
    }

    static void Put(ExprNode*& tree, const std::string& text)
    {
        DeleteExpr(tree);
        tree = new ExprNode(text);
    }

    // The pieces with their boundaries (one more than pieces), all at one precision, and the
    // interior boundaries' kinds and values.
    void Set(const std::vector<std::string>& pieces, const std::vector<std::string>& boundaries,
             const std::vector<int32_t>& kinds = {}, const std::vector<std::string>& values = {},
             int32_t precision = 2)
    {
        PiecewiseInput& pw = Input();
        pw.lastPiece = static_cast<int32_t>(pieces.size()) - 1;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            Put(pw.pieceExpr[i], pieces[i]);
            pw.piecePrecision[i] = precision;
        }
        for (std::size_t b = 0; b < boundaries.size(); ++b) Put(pw.boundaryExpr[b], boundaries[b]);
        for (std::size_t k = 0; k < kinds.size(); ++k) pw.boundaryKind[k] = kinds[k];
        for (std::size_t k = 0; k < values.size(); ++k) Put(pw.boundaryValueExpr[k], values[k]);
    }

    std::vector<Point> Anchors(int32_t i)
    {
        const auto k = static_cast<std::size_t>(i);
        std::vector<Point> points;
        for (int32_t j = 0; j < List().pointCounts[k]; ++j)
            points.push_back({List().anchors[k][2 * j], List().anchors[k][2 * j + 1]});
        return points;
    }
    StyleWord Style(int32_t i) { return List().styleWords[static_cast<std::size_t>(i)]; }

    // The entries of a style, in order.
    std::vector<int32_t> EntriesOf(StyleWord style)
    {
        std::vector<int32_t> entries;
        for (int32_t i = 0; i < List().PathCount(); ++i)
            if (Style(i) == style) entries.push_back(i);
        return entries;
    }
    std::vector<Dot> Dots(int32_t commit)
    {
        std::vector<Dot> dots;
        for (int32_t i = 0; i < List().PathCount(); ++i) {
            if (Style(i) != BlackDot(commit) && Style(i) != WhiteDot(commit)) continue;
            const std::vector<Point> a = Anchors(i);
            // Four arcs from the right: the centre lies between the first and the third anchor.
            EXPECT_NEAR(a[0].x - a[2].x, 2 * kDotSize, kTightPt);
            dots.push_back({Style(i) == BlackDot(commit),
                            {((a[0].x + a[2].x) / 2 - kOriginX) / kUnit,
                             ((a[0].y + a[2].y) / 2 - kOriginY) / kUnit}});
        }
        return dots;
    }
    // The boundary guide's ends in graph units; none when there is no guide.
    std::optional<std::pair<Point, Point>> Guide(int32_t commit)
    {
        const std::vector<int32_t> guides = EntriesOf(GuideStyle(commit));
        if (guides.empty()) return std::nullopt;
        EXPECT_EQ(guides.size(), 1u);
        const std::vector<Point> a = Anchors(guides[0]);
        const auto graph = [](Point p) {
            return Point{(p.x - kOriginX) / kUnit, (p.y - kOriginY) / kUnit};
        };
        return std::make_pair(graph(a[0]), graph(a[1]));
    }
    // The dots of the preview are these, in order, their centres within `tolerance` (units).
    void ExpectDots(const std::vector<Dot>& expected, double tolerance)
    {
        const std::vector<Dot> dots = Dots(0);
        ASSERT_EQ(dots.size(), expected.size());
        for (std::size_t k = 0; k < dots.size(); ++k) {
            EXPECT_EQ(dots[k].black, expected[k].black) << k;
            EXPECT_NEAR(dots[k].at.x, expected[k].at.x, tolerance) << k;
            EXPECT_NEAR(dots[k].at.y, expected[k].at.y, tolerance) << k;
        }
    }
    // Every coordinate of every entry is finite.
    bool AllFinite() { return figuretest::ListIsFinite(List()); }

    figuresdemo::FigureStage stage;
};

// x on [0, 1] and x + 1 on [1, 2]: the frame guide, the two graphs, the guide at x = 1 from the x
// axis up to 2, then the dots; the kind decides which dot is black.
TEST_F(PiecewiseGraphTest, TwoPiecesWithAJump)
{
    ReferenceSegment();
    for (const int32_t kind : {0, 1}) {
        SCOPED_TRACE(kind);
        List().Clear();
        Set({"x", "x+1"}, {"0", "1", "2"}, {kind});
        EXPECT_EQ(Plugin().DrawPiecewiseGraph(0, 2, 1), 0);
        ASSERT_EQ(List().PathCount(), 6);
        EXPECT_EQ(Style(0), kFrameGuide);
        const std::vector<Point> frame = Anchors(0);
        EXPECT_NEAR(frame[1].x, kOriginX + kUnit, kTightPt);
        EXPECT_NEAR(frame[1].y, kOriginY + kUnit, kTightPt);
        EXPECT_EQ(Style(1), GraphStyle(0));
        EXPECT_EQ(Style(2), GraphStyle(0));
        EXPECT_TRUE(SameColor(List().strokeColors[1], PreviewColorCommit));
        EXPECT_NEAR(Anchors(1).back().y, kOriginY + kUnit, kTightPt);
        EXPECT_NEAR(Anchors(2).front().y, kOriginY + 2 * kUnit, kTightPt);
        EXPECT_EQ(Style(3), GuideStyle(0));
        const auto guide = Guide(0);
        ASSERT_TRUE(guide);
        EXPECT_NEAR(guide->first.x, 1, kTightPt);
        EXPECT_NEAR(guide->first.y, 0, kTightPt);
        EXPECT_NEAR(guide->second.y, 2, kTightPt);
        const std::vector<Dot> dots = Dots(0);
        ASSERT_EQ(dots.size(), 2u);
        EXPECT_EQ(dots[0].black, kind == 0);
        EXPECT_EQ(dots[1].black, kind == 1);
        EXPECT_NEAR(dots[0].at.x, 1, kTightPt);
        EXPECT_NEAR(dots[0].at.y, 1, kTightPt);
        EXPECT_NEAR(dots[1].at.y, 2, kTightPt);
        EXPECT_TRUE(
            SameColor(List().fillColors[5], kind == 1 ? PreviewColorCommit : PreviewColorFill));
    }
}

// The dot table over the kinds, on a jump (x, x + 1: 1 and 2 at x = 1) and on a continuous graph
// (x, x: 1 on both sides); the guide runs from the x axis over both sides and the given value.
TEST_F(PiecewiseGraphTest, DotsAndGuidesByKind)
{
    struct Case {
        const char* name;
        const char* right;  // the second piece; the first is x
        int32_t kind;
        const char* value;
        std::vector<Dot> dots;  // left to right, at x = 1
        double guideLow;        // the guide's ends
        double guideHigh;
    };
    const auto black = [](double y) { return Dot{true, {1, y}}; };
    const auto white = [](double y) { return Dot{false, {1, y}}; };
    const Case cases[] = {
        {"continuous, left", "x", 0, "0", {}, 0, 1},
        {"continuous, right", "x", 1, "0", {}, 0, 1},
        {"given value on the graph", "x", 2, "1", {}, 0, 1},
        {"given value off the graph", "x", 2, "3", {white(1), black(3)}, 0, 3},
        {"given value of the left side", "x+1", 2, "1", {black(1), white(2)}, 0, 2},
        {"given value of the right side", "x+1", 2, "2", {white(1), black(2)}, 0, 2},
        {"given value of neither side", "x+1", 2, "5", {white(1), white(2), black(5)}, 0, 5},
        {"given value below the axis", "x+1", 2, "-1", {white(1), white(2), black(-1)}, -1, 2},
        {"unknown kind", "x+1", 7, "0", {}, 0, 2},
    };
    ReferenceSegment();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        List().Clear();
        Set({"x", c.right}, {"0", "1", "2"}, {c.kind}, {c.value});
        ASSERT_EQ(Plugin().DrawPiecewiseGraph(0, 2, 1), 0);
        ExpectDots(c.dots, kTightPt);
        const auto guide = Guide(0);
        ASSERT_TRUE(guide);
        EXPECT_NEAR(guide->first.y, c.guideLow, kTightPt);
        EXPECT_NEAR(guide->second.y, c.guideHigh, kTightPt);
    }

    // All of 0 and both sides equal: no guide; one piece: neither guide nor dot.
    List().Clear();
    Set({"0", "0"}, {"-1", "1", "2"}, {0});
    ASSERT_EQ(Plugin().DrawPiecewiseGraph(0, 2, 1), 0);
    EXPECT_FALSE(Guide(0));
    EXPECT_TRUE(Dots(0).empty());
    List().Clear();
    Set({"x^2"}, {"-1", "1"});
    ASSERT_EQ(Plugin().DrawPiecewiseGraph(0, 2, 1), 0);
    EXPECT_EQ(List().PathCount(), 2);
    EXPECT_EQ(EntriesOf(GraphStyle(0)).size(), 1u);
}

// A piece of precision p has 8p intervals, p (8a + 8) with a nodes of \abs, each root of one
// adding a corner anchor; a precision below 1 counts as 1, and no piece has more than
// kGraphSampleLimit samples.
TEST_F(PiecewiseGraphTest, IntervalsOfAPiece)
{
    struct Case {
        const char* formula;
        int32_t precision;
        std::size_t anchors;
    };
    const Case cases[] = {
        {"x^2", 3, 25},
        {"x^2", 1, 9},
        {"x^2", 0, 9},
        {"x^2", -4, 9},
        // 16 intervals; the root 0.3 is no sample: its corner pair is one more anchor.
        {"\\abs{x-0.3}", 1, 18},
        // 24 intervals and two corners.
        {"\\abs{x-0.3}+\\abs{x-0.6}", 1, 27},
        {"x^2", 2000000000, kGraphSampleLimit},
    };
    ReferenceSegment();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.formula) + " at " + std::to_string(c.precision));
        List().Clear();
        Set({c.formula}, {"0", "1"}, {}, {}, c.precision);
        ASSERT_EQ(Plugin().DrawPiecewiseGraph(0, 2, 1), 0);
        // A graph longer than a host path is drawn as paths sharing their end anchors.
        std::size_t anchors = 1;
        for (const int32_t i : EntriesOf(GraphStyle(0))) anchors += Anchors(i).size() - 1;
        EXPECT_EQ(anchors, c.anchors);
    }
    // The corner lies on an anchor.
    List().Clear();
    Set({"\\abs{x-0.3}"}, {"0", "1"}, {}, {}, 1);
    ASSERT_EQ(Plugin().DrawPiecewiseGraph(0, 2, 1), 0);
    bool corner = false;
    for (const Point& p : Anchors(1))
        corner |= std::fabs(p.x - (kOriginX + 0.3 * kUnit)) < kTightPt &&
                  std::fabs(p.y - kOriginY) < kTightPt;
    EXPECT_TRUE(corner);
}

// Samples that are not finite end a path; a side that is not finite gets no dot, and nothing
// that is not finite reaches the list. A piece whose ends coincide has no graph but its value
// still meets the neighbour.
TEST_F(PiecewiseGraphTest, ValuesThatAreNotFinite)
{
    ReferenceSegment();
    Set({"\\frac{1}{x}"}, {"-1", "1"}, {}, {}, 1);
    ASSERT_EQ(Plugin().DrawPiecewiseGraph(0, 2, 1), 0);
    EXPECT_EQ(EntriesOf(GraphStyle(0)).size(), 2u);
    EXPECT_TRUE(AllFinite());

    List().Clear();
    Set({"\\frac{1}{x}", "x"}, {"-1", "0", "1"}, {0});
    ASSERT_EQ(Plugin().DrawPiecewiseGraph(0, 2, 1), 0);
    EXPECT_TRUE(AllFinite());
    const std::vector<Dot> dots = Dots(0);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_FALSE(dots[0].black);
    EXPECT_NEAR(dots[0].at.y, 0, kTightPt);

    List().Clear();
    Set({"x", "5", "x"}, {"0", "1", "1", "2"}, {0, 0});
    ASSERT_EQ(Plugin().DrawPiecewiseGraph(0, 2, 1), 0);
    EXPECT_EQ(EntriesOf(GraphStyle(0)).size(), 2u);
    EXPECT_EQ(Dots(0).size(), 4u);
    EXPECT_TRUE(AllFinite());
}

// A side whose value at the boundary is undefined gives the dot to the other side, as a pole
// does (ln x at 0 as 1/x there), and a side undefined only at the point (sin x / x) has its
// limit there. A side that stops just short of a pole (1/(0.002 - x) at 0, 500) runs off as at
// the pole: its graph ends at its window and the dot goes to the other side. A side short of a
// pole whose graph is drawn whole up to it (0.05/(0.02 - x) at 0, 2.5, within the window's reach)
// keeps its value and dot.
TEST_F(PiecewiseGraphTest, AnUndefinedSideFollowsTheBoundaryRule)
{
    struct Case {
        const char* name;
        const char* left;
        const char* right;
        int32_t kind;
        std::vector<Dot> dots;  // at x = 0
    };
    const auto black = [](double y) { return Dot{true, {0, y}}; };
    const auto white = [](double y) { return Dot{false, {0, y}}; };
    const Case cases[] = {
        {"ln x on the right, left kind", "-x", "\\ln x", 0, {black(0)}},
        {"1/x on the right, left kind", "-x", "\\frac{1}{x}", 0, {black(0)}},
        {"ln x on the right, right kind", "-x", "\\ln x", 1, {white(0)}},
        {"ln(-x) on the left, right kind", "\\ln(-x)", "x", 1, {black(0)}},
        {"sin x / x on the left", "\\frac{\\sin x}{x}", "2", 0, {black(1), white(2)}},
        {"just short of a pole", "\\frac{1}{0.002-x}", "1", 0, {white(1)}},
        {"drawn up to a nearby pole", "\\frac{0.05}{0.02-x}", "1", 0, {black(2.5), white(1)}},
    };
    ReferenceSegment();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        List().Clear();
        Set({c.left, c.right}, {"-1", "0", "1"}, {c.kind});
        ASSERT_EQ(Plugin().DrawPiecewiseGraph(0, 2, 1), 0);
        EXPECT_TRUE(AllFinite());
        ExpectDots(c.dots, kTightPt);
    }
}

// Piece ends at a pole, a rounded pole included (tan x at the double nearest pi/2 is 1.6e16),
// have no dot and the guide does not run to them: the other side's value takes its dot and the
// guide runs from the x axis to it, and no art reaches beyond the pieces' windows. Piece ends at
// a removable point (0/0) take the limit, read past the cancellation next to it, to 1e-6.
TEST_F(PiecewiseGraphTest, DotsAtPolesAndRemovablePoints)
{
    const double halfPi = 1.5707963267948966;
    struct Case {
        const char* left;
        const char* right;
        const char* lo;
        const char* at;
        const char* hi;
        int32_t kind;
        double x;               // the boundary
        std::vector<Dot> dots;  // left to right; the guide runs from the x axis over them
    };
    const auto black = [](double x, double y) { return Dot{true, {x, y}}; };
    const auto white = [](double x, double y) { return Dot{false, {x, y}}; };
    const Case cases[] = {
        {"\\tan x", "1", "0", "\\frac{\\pi}{2}", "3", 1, halfPi, {black(halfPi, 1)}},
        {"\\sec x", "1", "0", "\\frac{\\pi}{2}", "3", 1, halfPi, {black(halfPi, 1)}},
        {"\\tan x", "1", "0", "\\frac{\\pi}{2}", "3", 0, halfPi, {white(halfPi, 1)}},
        {"1", "\\tan x", "0", "\\frac{\\pi}{2}", "3", 0, halfPi, {black(halfPi, 1)}},
        {"1", "\\sec x", "0", "\\frac{\\pi}{2}", "3", 0, halfPi, {black(halfPi, 1)}},
        // A decimal just short of pi/2: tan and sec there are finite (3.7e7) but the graph ends
        // at its window, as at a pole; as the right piece, the pole lies 2.7e-8 inside it.
        {"\\tan x", "1", "0", "1.5707963", "3", 0, 1.5707963, {white(1.5707963, 1)}},
        {"\\sec x", "1", "0", "1.5707963", "3", 1, 1.5707963, {black(1.5707963, 1)}},
        {"1", "\\tan x", "0", "1.5707963", "3", 1, 1.5707963, {white(1.5707963, 1)}},
        {"1", "\\sec x", "0", "1.5707963", "3", 0, 1.5707963, {black(1.5707963, 1)}},
        // Ranges that stop just short of the pole (tan 1.57 = 1256): the graph ends at its
        // window, as at the pole, on either side of it.
        {"\\tan x", "1", "0", "1.57", "3", 0, 1.57, {white(1.57, 1)}},
        {"\\tan x", "1", "0", "1.57", "3", 1, 1.57, {black(1.57, 1)}},
        {"1", "\\tan x", "0", "1.58", "3", 0, 1.58, {black(1.58, 1)}},
        {"\\frac{1}{(x-2)^2}", "1", "0", "1.99", "3", 1, 1.99, {black(1.99, 1)}},
        {"1", "\\frac{1}{x}", "-1", "0.01", "5", 1, 0.01, {white(0.01, 1)}},
        {"\\frac{1-\\cos x}{x^2}", "3", "-4", "0", "2", 0, 0, {black(0, 0.5), white(0, 3)}},
        {"\\frac{e^x-1}{x}", "3", "-4", "0", "2", 0, 0, {black(0, 1), white(0, 3)}},
        {"3", "\\frac{1-\\cos x}{x^2}", "-2", "0", "4", 1, 0, {white(0, 3), black(0, 0.5)}},
        {"3", "\\frac{e^x-1}{x}", "-2", "0", "4", 1, 0, {white(0, 3), black(0, 1)}},
        {"\\frac{\\sin x-x}{x^3}", "1", "-3", "0", "3", 0, 0, {black(0, -1.0 / 6), white(0, 1)}},
        {"\\frac{\\ln(1+x)}{x}", "-1", "-0.5", "0", "2", 0, 0, {black(0, 1), white(0, -1)}},
        {"-1", "\\frac{x}{e^x-1}", "-2", "0", "2", 1, 0, {white(0, -1), black(0, 1)}},
        // e^{1/x} is infinite at 0 (1/0 is read as +inf) but tends to 0 from the left.
        {"e^{\\frac{1}{x}}", "1", "-2", "0", "2", 0, 0, {black(0, 0), white(0, 1)}},
        // Narrow pieces, whose limits are read no nearer than where the values keep their digits.
        {"\\frac{1-\\cos x}{x\\sin x}",
         "x",
         "-0.0003",
         "0",
         "1",
         0,
         0,
         {black(0, 0.5), white(0, 0)}},
        {"x", "\\frac{1-\\cos x}{x^2}", "-1", "0", "0.0001", 1, 0, {white(0, 0), black(0, 0.5)}},
    };
    ReferenceSegment();
    for (const Case& c : cases) {
        for (const int32_t precision : {1, 2, 3, 5, 10, 20, 300}) {
            SCOPED_TRACE(std::string(c.left) + " | " + c.right + " at " +
                         std::to_string(precision));
            List().Clear();
            Set({c.left, c.right}, {c.lo, c.at, c.hi}, {c.kind}, {}, precision);
            ASSERT_EQ(Plugin().DrawPiecewiseGraph(0, 2, 1), 0);
            EXPECT_TRUE(AllFinite());
            ExpectDots(c.dots, 1e-6);
            const auto guide = Guide(0);
            ASSERT_TRUE(guide.has_value());
            EXPECT_NEAR(guide->first.x, c.x, 1e-9);
            double low = 0, high = 0;
            for (const Dot& d : c.dots) {
                low = std::min(low, d.at.y);
                high = std::max(high, d.at.y);
            }
            EXPECT_NEAR(std::min(guide->first.y, guide->second.y), low, 1e-6);
            EXPECT_NEAR(std::max(guide->first.y, guide->second.y), high, 1e-6);
            // No art beyond the windows of the pieces (a dot's radius aside).
            const double lo = EvaluateExpr(ExprTree(new ExprNode(c.lo)).get());
            const double at = EvaluateExpr(ExprTree(new ExprNode(c.at)).get());
            const double hi = EvaluateExpr(ExprTree(new ExprNode(c.hi)).get());
            const GraphWindow windows[2] = {FormulaWindow(c.left, lo, at),
                                            FormulaWindow(c.right, at, hi)};
            low = std::min(windows[0].low, windows[1].low);
            high = std::max(windows[0].high, windows[1].high);
            for (int32_t i = 1; i < List().PathCount(); ++i) {
                for (const Point& a : Anchors(i)) {
                    const double y = (a.y - kOriginY) / kUnit;
                    EXPECT_GE(y, low - kDotSize / kUnit - 1e-9) << "entry " << i;
                    EXPECT_LE(y, high + kDotSize / kUnit + 1e-9) << "entry " << i;
                }
            }
        }
    }
}

// A piece whose approach to a pole oscillates (sin 10x / (x - 1) on [0, 2]) ends its branches at
// one point at every piece precision.
TEST_F(PiecewiseGraphTest, APieceEndsItsBranchesAtOnePointAtEveryPrecision)
{
    ReferenceSegment();
    std::optional<std::pair<Point, Point>> first;
    for (const int32_t precision : {1, 2, 5, 10, 50}) {
        List().Clear();
        Set({"\\frac{\\sin(10x)}{x-1}", "0"}, {"0", "2", "3"}, {0}, {}, precision);
        ASSERT_EQ(Plugin().DrawPiecewiseGraph(0, 2, 1), 0);
        const std::vector<int32_t> graphs = EntriesOf(GraphStyle(0));
        ASSERT_EQ(graphs.size(), 3u) << precision;
        const std::pair<Point, Point> ends{Anchors(graphs[0]).back(), Anchors(graphs[1]).front()};
        if (!first) first = ends;
        EXPECT_NEAR(ends.first.x, first->first.x, 1.0) << precision;
        EXPECT_NEAR(ends.first.y, first->first.y, 1.0) << precision;
        EXPECT_NEAR(ends.second.x, first->second.x, 1.0) << precision;
        EXPECT_NEAR(ends.second.y, first->second.y, 1.0) << precision;
    }
}

// A piece with a pole between its samples: 1/(x - 0.3) on [-1, 1] at precision 1 has eight
// intervals (-1, -0.75, ..., 1); its graph ends below the pole and begins again above it at the
// edges of the piece's window.
TEST_F(PiecewiseGraphTest, APoleBetweenSamplesEndsThePiecesPath)
{
    ReferenceSegment();
    Set({"\\frac{1}{x-0.3}"}, {"-1", "1"}, {}, {}, 1);
    ASSERT_EQ(Plugin().DrawPiecewiseGraph(0, 2, 1), 0);
    const std::vector<int32_t> graphs = EntriesOf(GraphStyle(0));
    ASSERT_EQ(graphs.size(), 2u);
    const std::vector<Point> left = Anchors(graphs[0]), right = Anchors(graphs[1]);
    const GraphWindow window = FormulaWindow("\\frac{1}{x-0.3}", -1, 1);
    EXPECT_LT(left.back().x, kOriginX + 0.3 * kUnit);
    EXPECT_GT(right.front().x, kOriginX + 0.3 * kUnit);
    EXPECT_NEAR(left.back().y, kOriginY + window.low * kUnit, 0.01);
    EXPECT_NEAR(right.front().y, kOriginY + window.high * kUnit, 0.01);

    // tan x on [-3, 3] at piece precision 10 (its sample next to pi / 2 at 1.575 lies at -238):
    // every branch within the piece's window, at every precision.
    const GraphWindow tan = FormulaWindow("\\tan x", -3, 3);
    for (const int32_t precision : {1, 3, 10, 100}) {
        List().Clear();
        Set({"\\tan x"}, {"-3", "3"}, {}, {}, precision);
        ASSERT_EQ(Plugin().DrawPiecewiseGraph(0, 2, 1), 0);
        const std::vector<int32_t> branches = EntriesOf(GraphStyle(0));
        EXPECT_EQ(branches.size(), 3u) << precision;
        for (const int32_t b : branches)
            for (const Point& a : Anchors(b))
                EXPECT_TRUE(tan.Holds((a.y - kOriginY) / kUnit) ||
                            std::fabs((a.y - kOriginY) / kUnit - tan.high) < 1e-6 ||
                            std::fabs((a.y - kOriginY) / kUnit - tan.low) < 1e-6)
                    << precision << ": " << (a.y - kOriginY) / kUnit;
    }
}

// Inputs the drawing cannot use are refused: nothing appended, -1. So is a final drawing without
// the apply flag, which still invalidates the view.
TEST_F(PiecewiseGraphTest, RefusedDrawings)
{
    ReferenceSegment();
    struct Case {
        const char* name;
        void (*spoil)(PiecewiseInput&);
    };
    const Case cases[] = {
        {"a piece that did not parse", [](PiecewiseInput& pw) { Put(pw.pieceExpr[1], "x+"); }},
        {"a boundary that did not parse",
         [](PiecewiseInput& pw) { Put(pw.boundaryExpr[2], "(1"); }},
        {"a missing boundary",
         [](PiecewiseInput& pw) {
             DeleteExpr(pw.boundaryExpr[0]);
             pw.boundaryExpr[0] = nullptr;
         }},
        {"a given value that did not parse",
         [](PiecewiseInput& pw) {
             pw.boundaryKind[0] = 2;
             Put(pw.boundaryValueExpr[0], "*");
         }},
        {"a piece count beyond the tables", [](PiecewiseInput& pw) { pw.lastPiece = 8; }},
        {"a negative piece count", [](PiecewiseInput& pw) { pw.lastPiece = -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        List().Clear();
        Set({"x", "x+1"}, {"0", "1", "2"}, {1});
        c.spoil(Input());
        EXPECT_EQ(Plugin().DrawPiecewiseGraph(0, 2, 1), -1);
        EXPECT_EQ(List().PathCount(), 0);
    }

    List().Clear();
    Set({"x", "x+1"}, {"0", "1", "2"}, {1});
    Input().piecewiseApplying = 0;
    const std::size_t arts = stage.ArtCount();
    const std::size_t invalidated = stage.host.invalidatedRects.size();
    EXPECT_EQ(Plugin().DrawPiecewiseGraph(1, 2, 1), -1);
    EXPECT_EQ(List().PathCount(), 0);
    EXPECT_EQ(stage.ArtCount(), arts);
    EXPECT_GT(stage.host.invalidatedRects.size(), invalidated);
}

// The final drawing commits the graph, the guide and the dots (not the frame guide) and leaves
// mode 14 with 2 saved. Without a selected reference segment it makes one at the view centre,
// ignoring a remembered axis, whose flag it leaves as it was.
TEST_F(PiecewiseGraphTest, FinalDrawing)
{
    Set({"x", "x+1"}, {"0", "1", "2"}, {1});
    Input().piecewiseApplying = 1;
    Plugin().memorizeLastCommandAxis = 1;
    Plugin().lastAxisValid = 1;
    Plugin().lastAxisOriginX = 10;
    Plugin().lastAxisOriginY = 10;
    Plugin().lastAxisUnit = 10;
    Plugin().annotator->mode = kModePiecewisePreview;
    const std::size_t arts = stage.ArtCount();
    ASSERT_EQ(Plugin().DrawPiecewiseGraph(1, 2, 1), 0);
    EXPECT_EQ(Plugin().memorizeLastCommandAxis, 1);
    EXPECT_EQ(Plugin().annotator->mode, kModeAfterCommit);
    EXPECT_EQ(Plugin().savedAnnotatorMode, kModePiecewisePreview);
    // The view centre (300, 400) at the standard unit 75.
    const std::vector<Point> frame = Anchors(0);
    EXPECT_EQ(Style(0), kFrameGuide);
    EXPECT_NEAR(frame[0].x, 300, kTightPt);
    EXPECT_NEAR(frame[1].y, 475, kTightPt);
    // The new reference segment, two graphs, the guide and two dots.
    EXPECT_EQ(stage.ArtCount(), arts + 6);
    EXPECT_EQ(EntriesOf(GraphStyle(1)).size(), 2u);
    EXPECT_EQ(EntriesOf(GuideStyle(1)).size(), 1u);
    EXPECT_EQ(EntriesOf(BlackDot(1)).size(), 1u);
    EXPECT_EQ(EntriesOf(WhiteDot(1)).size(), 1u);
}

// With the axis flag the axes follow the frame guide, drawn as a function graph's are: through
// the origin, reaching a third of the standard length (75) past what the graph shows (their
// graphs, ends and the values at the boundaries; a place past the document's numbers left out)
// and past the origin, on every side. Without the flag there are none, and the rest of the
// entries is the same either way.
TEST_F(PiecewiseGraphTest, AxesOverWhatTheGraphShows)
{
    ReferenceSegment();
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        std::vector<std::string> boundaries;
        std::vector<int32_t> kinds;
        std::vector<std::string> values;
        double left, right;  // units: what the graph shows
        double bottom, top;
    };
    const Case cases[] = {
        {"a jump", {"x+1", "x-1"}, {"-2", "1", "3"}, {0}, {}, -2, 3, -1, 2},
        {"above the x axis, far right", {"x^2+5"}, {"3", "5"}, {}, {}, 3, 5, 14, 30},
        {"below the x axis, far left", {"-x^2-3"}, {"-6", "-4"}, {}, {}, -6, -4, -39, -19},
        {"a turn inside a piece", {"4-x^2", "x"}, {"-1", "1", "2"}, {0}, {}, -1, 2, 1, 4},
        {"a value given above the graph", {"x", "x"}, {"0", "1", "2"}, {2}, {"4"}, 0, 2, 0, 4},
        {"near the origin", {"x/4"}, {"0", "1"}, {}, {}, 0, 1, 0, 0.25},
        // 10^307 units lie past the document's numbers: left out, as the dot there is.
        {"a value past the document's numbers",
         {"x", "x"},
         {"0", "1", "2"},
         {2},
         {"10^{307}"},
         0,
         2,
         0,
         2},
        {"an end past the document's numbers",
         {"x", "1"},
         {"0", "1", "10^{307}"},
         {1},
         {},
         0,
         1,
         0,
         1},
    };
    const double S = 75;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        List().Clear();
        Set(c.pieces, c.boundaries, c.kinds, c.values);
        Input().piecewiseDrawAxis = 0;
        ASSERT_EQ(Plugin().DrawPiecewiseGraph(0, 2, 1), 0);
        const std::vector<StyleWord> without(List().styleWords.begin() + 1,
                                             List().styleWords.end());
        List().Clear();
        Input().piecewiseDrawAxis = 1;
        ASSERT_EQ(Plugin().DrawPiecewiseGraph(0, 2, 1), 0);
        ASSERT_GT(List().styleWords.size(), without.size() + 3);
        const std::size_t axisEntries = List().styleWords.size() - 1 - without.size();
        EXPECT_EQ(std::vector<StyleWord>(List().styleWords.begin() + 1 + axisEntries,
                                         List().styleWords.end()),
                  without);
        for (std::size_t i = 1; i <= axisEntries; ++i) {
            EXPECT_EQ(StyleOrigin(List().styleWords[i]), 2) << i;
            EXPECT_EQ(StyleCommitKind(List().styleWords[i]), 0) << i;
        }
        const std::vector<Point> x = Anchors(1);
        const std::vector<Point> y = Anchors(2);
        ASSERT_EQ(x.size(), 2u);
        ASSERT_EQ(y.size(), 2u);
        EXPECT_NEAR(x[0].x, kOriginX + kUnit * std::min(c.left, 0.0) - S / 3, 1e-6);
        EXPECT_NEAR(x[1].x, kOriginX + kUnit * std::max(c.right, 0.0) + S / 3, 1e-6);
        EXPECT_NEAR(x[0].y, kOriginY, kTightPt);
        EXPECT_NEAR(y[0].y, kOriginY + kUnit * std::min(c.bottom, 0.0) - S / 3, 1e-6);
        EXPECT_NEAR(y[1].y, kOriginY + kUnit * std::max(c.top, 0.0) + S / 3, 1e-6);
        EXPECT_NEAR(y[0].x, kOriginX, kTightPt);
    }
}

// The final drawing commits the axes with the graph: the document gets the x axis through the
// origin a third of the standard length past the pieces' range, and no entry or letter of the
// drawing is left behind to be committed by another figure: the commit of a command that follows
// (with nothing of its own in the list) makes no second set of letters, outlines or point text.
TEST_F(PiecewiseGraphTest, FinalDrawingCommitsTheAxes)
{
    for (const uint8_t outlines : {1, 0}) {
        SCOPED_TRACE(outlines != 0 ? "letter outlines" : "letters as point text");
        StyleSettings& s = Plugin().styleSettings;
        s.xFontIsStandard = s.yFontIsStandard = s.oFontIsStandard = outlines;
        List().Clear();
        ReferenceSegment();
        Set({"x+1", "x-1"}, {"-2", "1", "3"}, {0});
        Input().piecewiseDrawAxis = 1;
        Input().piecewiseApplying = 1;
        const std::size_t before = stage.ArtCount();
        ASSERT_EQ(Plugin().DrawPiecewiseGraph(1, 2, 1), 0);
        bool xAxis = false;
        int texts = 0;
        for (const hostsim::Art* art : stage.TopArts()) {
            texts += art->kind == hostsim::ArtKind::Text ? 1 : 0;
            if (art->segments.size() != 2) continue;
            const ArtworkPoint a = art->segments[0].p;
            const ArtworkPoint b = art->segments[1].p;
            xAxis |= std::fabs(a.x - (kOriginX - 2 * kUnit - 25)) < 1e-6 &&
                     std::fabs(a.y - kOriginY) < 1e-6 &&
                     std::fabs(b.x - (kOriginX + 3 * kUnit + 25)) < 1e-6 &&
                     std::fabs(b.y - kOriginY) < 1e-6;
        }
        EXPECT_TRUE(xAxis);
        EXPECT_EQ(texts, outlines != 0 ? 0 : 3) << "x, y and O";
        for (std::size_t i = 0; i < List().styleWords.size(); ++i) {
            const StyleWord w = List().styleWords[i];
            if (StyleCommitKind(w) == 1) {
                EXPECT_EQ(StyleOrigin(w), 2) << i;
            }
        }
        for (std::size_t j = 0; j < List().labelOrigins.size(); ++j)
            EXPECT_EQ(List().labelOrigins[j], 2) << j;
        const std::size_t drawn = stage.ArtCount();
        EXPECT_GT(drawn, before + 5);
        Plugin().CommitFigureList(1, 1, false);
        EXPECT_EQ(stage.ArtCount(), drawn);
        stage.host.UndoChanges();
    }
}

// A shallow graph at 10 points a unit: 0.1x, 0.2x - 1 and 0.3x - 3 on [0, 10], [10, 20]
// and [20, 40] rise from 0 to 90 points; the y axis runs from 25 points below the origin to 25
// above the graph's top (not half the range each way), the x axis 25 points past both.
TEST_F(PiecewiseGraphTest, AxesOfAShallowGraphReachJustPastIt)
{
    stage.host.AddStraightPath({{kOriginX, kOriginY}, {kOriginX + 10, kOriginY + 10}}, false,
                               hostsim::BlackStroke(1.0), true);
    Set({"0.1x", "0.2x-1", "0.3x-3"}, {"0", "10", "20", "40"}, {0, 0});
    Input().piecewiseDrawAxis = 1;
    ASSERT_EQ(Plugin().DrawPiecewiseGraph(0, 2, 1), 0);
    const std::vector<Point> x = Anchors(1);
    const std::vector<Point> y = Anchors(2);
    EXPECT_NEAR(x[0].x, kOriginX - 25, 1e-6);
    EXPECT_NEAR(x[1].x, kOriginX + 400 + 25, 1e-6);
    EXPECT_NEAR(y[0].y, kOriginY - 25, 1e-6);
    EXPECT_NEAR(y[1].y, kOriginY + 90 + 25, 1e-6);
}

// Without a reference segment the unit is the standard length (75) times the ratio over 15, as a
// function graph's is; beside one the reference gives it. A ratio that is no positive finite
// number draws nothing.
TEST_F(PiecewiseGraphTest, RatioGivesTheUnitWithoutAReference)
{
    struct Case {
        const char* ratio;
        double unit;  // 0: nothing drawn
    };
    // The ratio is read as the formula it is: "2*15" is 30, not 2.
    const Case cases[] = {
        {"15", 75}, {"30", 150}, {"7.5", 37.5}, {"2*15", 150}, {"\\frac{15}{2}", 37.5},
        {"abc", 0}, {"0", 0},    {"-15", 0},    {"", 0},       {"10^{999}", 0},
        {"1/0", 0}, {"0.0", 0},  {"x", 0}};
    const auto unitDrawn = [this]() { return Anchors(0)[1].x - Anchors(0)[0].x; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        List().Clear();
        Set({"x", "x+1"}, {"0", "1", "2"}, {1});
        Input().piecewiseRatioText = c.ratio;
        if (c.unit == 0) {
            EXPECT_EQ(Plugin().DrawPiecewiseGraph(0, 2, 1), -1);
            EXPECT_EQ(List().PathCount(), 0);
            continue;
        }
        ASSERT_EQ(Plugin().DrawPiecewiseGraph(0, 2, 1), 0);
        EXPECT_NEAR(unitDrawn(), c.unit, kTightPt);
        // The dot at (1, 2) lies two units above the origin.
        EXPECT_NEAR(kOriginY + Dots(0)[1].at.y * kUnit - Anchors(0)[0].y, 2 * c.unit, 1e-9);
    }
    ReferenceSegment();
    List().Clear();
    Input().piecewiseRatioText = "30";
    ASSERT_EQ(Plugin().DrawPiecewiseGraph(0, 2, 1), 0);
    EXPECT_NEAR(unitDrawn(), kUnit, kTightPt);
}

}  // namespace
