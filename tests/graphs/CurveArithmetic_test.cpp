#include "graphs/CurveArithmetic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "catalog/Catalog.h"
#include "expression/Expression.h"
#include "figuresdemo/FigureStage.h"
#include "graphs/CurveGraphFrame.h"
#include "graphs/FunctionGraphs.h"
#include "hostaccess/StyleSettings.h"
#include "hostsim/DocumentSet.h"
#include "support/FigureEntries.h"
#include "support/FormulaWindow.h"
#include "support/PolylineDistance.h"
#include "support/TestValues.h"

namespace {

using namespace curvegraphs;

constexpr int32_t kArithmetic = 8;
const Color kBlack = hostsim::ProcessColor(0, 0, 0, 1);
const Color kCyan = hostsim::ProcessColor(1, 0, 0, 0);
const Color kMagenta = hostsim::ProcessColor(0, 1, 0, 0);
const Color kYellow = hostsim::ProcessColor(0, 0, 1, 0);

Color Rgb(double r, double g, double b) { return hostsim::ThreeColor(r, g, b); }
Color Gray(double g) { return hostsim::GrayColor(g); }

class CurveArithmeticTest : public ::testing::Test {
protected:
    CurveArithmeticTest()
    {
        BuildCatalog();
        InitExprTables();
        ClearExprErrors();
    }

    Sorvane& Plugin() { return stage.plugin; }
    FigureList& List() { return stage.list(); }

    void Reference(const Color& color = kMagenta)
    {
        stage.host.AddStraightPath({{kOrigin, kOrigin}, {kOrigin + kUnit, kOrigin}}, false,
                                   hostsim::StrokeStyleOf(color, 1), true);
    }
    // A selected path through graph points with handles on the anchors.
    void Polyline(const std::vector<GraphPoint>& points, const Color& color)
    {
        std::vector<PathSegment> segments;
        for (const GraphPoint& p : points) segments.push_back({Doc(p), Doc(p), Doc(p), false});
        stage.host.AddPath(segments, false, hostsim::StrokeStyleOf(color, 1), true);
    }
    // A selected smooth line y = a x + b from x0 to x1 in `segments` pieces, handles at the thirds.
    void Line(double a, double b, double x0, double x1, int segments, const Color& color)
    {
        std::vector<PathSegment> s;
        const double step = (x1 - x0) / segments;
        for (int k = 0; k <= segments; ++k) {
            const double x = x0 + k * step;
            const auto at = [&](double u) { return Doc({u, a * u + b}); };
            s.push_back({at(x), at(k == 0 ? x : x - step / 3), at(k == segments ? x : x + step / 3),
                         false});
        }
        stage.host.AddPath(s, false, hostsim::StrokeStyleOf(color, 1), true);
    }
    // A selected path of the polynomial p of degree 3 or less (its slope dp) drawn exactly over
    // the knots: x linear in t, the handles a third of the way along the tangents.
    void Polynomial(const std::function<double(double)>& p, const std::function<double(double)>& dp,
                    const std::vector<double>& knots, const Color& color)
    {
        std::vector<PathSegment> path;
        for (std::size_t k = 0; k < knots.size(); ++k) {
            const double x = knots[k];
            const double in = k > 0 ? (x - knots[k - 1]) / 3 : 0.0;
            const double out = k + 1 < knots.size() ? (knots[k + 1] - x) / 3 : 0.0;
            path.push_back({Doc({x, p(x)}), Doc({x - in, p(x) - dp(x) * in}),
                            Doc({x + out, p(x) + dp(x) * out}), false});
        }
        stage.host.AddPath(path, false, hostsim::StrokeStyleOf(color, 1), true);
    }
    void Run(const std::string& formula, const std::string& precision, int32_t commit = 0)
    {
        ASSERT_TRUE(
            figuresdemo::SetCommandFields(Plugin(), kGraphs, kArithmetic, {formula, precision}));
        Plugin().styleSlot[kGraphs][kArithmetic][0] = 4;
        Plugin().commandInputErrors.clear();
        List().Clear();
        Plugin().RunCurveArithmetic(kGraphs, kArithmetic, commit);
    }
    std::vector<Entry> Entries() { return ReadEntries(List()); }
    // The one entry drawn, with every anchor on y(x).
    template <typename F>
    Entry ExpectGraphOf(F y, double x0, double x1)
    {
        const std::vector<Entry> entries = Entries();
        EXPECT_EQ(entries.size(), 1u);
        if (entries.size() != 1) return {};
        const Entry& e = entries[0];
        EXPECT_NEAR(e.anchors.front().x, x0, kNear);
        EXPECT_NEAR(e.anchors.back().x, x1, kNear);
        for (const GraphPoint& p : e.anchors) {
            EXPECT_GE(p.x, x0 - kNear);
            EXPECT_LE(p.x, x1 + kNear);
            EXPECT_NEAR(p.y, y(p.x), kNear) << "at x = " << p.x;
        }
        return e;
    }

    figuresdemo::FigureStage stage;
};

TEST_F(CurveArithmeticTest, DefaultFormulaIsAHorizontalLineOverTheOverlap)
{
    Reference();
    Line(0.5, 0, -1, 3, 2, kBlack);
    Run("2", "2");
    const Entry e = ExpectGraphOf([](double) { return 2.0; }, -1, 3);
    EXPECT_EQ(e.style, GraphStyle(0, 4));
    EXPECT_EQ(e.anchors.size(), 5u);
    EXPECT_TRUE(Plugin().commandInputErrors.empty());
}

TEST_F(CurveArithmeticTest, SumCoversTheCommonRangeOnly)
{
    Reference();
    Line(0.5, 0, -3, 3, 2, kBlack);
    Line(0, 1, -5, 5, 1, kCyan);
    Run("f+g", "2", 1);
    const Entry e = ExpectGraphOf([](double x) { return 0.5 * x + 1; }, -3, 3);
    EXPECT_EQ(e.style, GraphStyle(1, 4));
}

TEST_F(CurveArithmeticTest, HandlesPastTheEndAnchorsWidenNothing)
{
    Reference();
    // y = x / 2 on [0, 2] whose end handles reach a unit past its end anchors: the range of its
    // bounds starts left of its first anchor, and the graph still follows it from 0 to 2.
    const auto at = [](double x) { return Doc({x, x / 2}); };
    stage.host.AddPath({{at(0), at(-1), at(1.0 / 3)}, {at(2), at(5.0 / 3), at(3)}}, false,
                       hostsim::StrokeStyleOf(kBlack, 1), true);
    Run("2f", "4");
    const Entry e = ExpectGraphOf([](double x) { return x; }, 0, 2);
    EXPECT_EQ(e.anchors.size(), 5u);
}

TEST_F(CurveArithmeticTest, OperandCornerGivesAGraphCorner)
{
    Reference();
    Polyline({{0, 0}, {1, 1}, {2, 0}}, kBlack);
    const auto tent = [](double x) { return x < 1 ? x : 2 - x; };
    Run("f", "2");
    const Entry e = ExpectGraphOf(tent, 0, 2);
    ASSERT_EQ(e.anchors.size(), 5u);
    // The corner pair is one anchor, and the pieces of an operand drawn without handles stay
    // straight: every handle lies on its segment's chord.
    EXPECT_NEAR(e.anchors[2].x, 1, kNear);
    for (std::size_t k = 0; k + 1 < e.anchors.size(); ++k) {
        const GraphPoint a = e.anchors[k], b = e.anchors[k + 1];
        for (const GraphPoint& h : {e.out[k], e.in[k + 1]})
            EXPECT_NEAR((b.x - a.x) * (h.y - a.y) - (b.y - a.y) * (h.x - a.x), 0, kNear) << k;
    }

    // Through the corner step of |...|: new corners where f = 0.4, the operand's kept.
    Run("\\abs{f-0.4}", "2");
    const Entry v = ExpectGraphOf([&](double x) { return std::fabs(tent(x) - 0.4); }, 0, 2);
    std::vector<double> xs;
    for (const GraphPoint& p : v.anchors) xs.push_back(p.x);
    for (const double expected : {0.4, 1.0, 1.6})
        EXPECT_TRUE(std::any_of(xs.begin(), xs.end(), [&](double x) {
            return std::fabs(x - expected) < 1e-7;
        })) << expected;
}

// A closed operand is read without the segment that closes it, from its left end: the tent
// closed by its base is the tent f over [0, 2] whether drawn from (0, 0) or from (2, 0) (where
// reading the reversed closed path made the base a side and left the last side out), started at
// its apex either way round, or drawn along its base first.
TEST_F(CurveArithmeticTest, AClosedOperandIsReadWithoutItsClosingSegment)
{
    const auto tent = [](double x) { return x < 1 ? x : 2 - x; };
    for (const std::vector<GraphPoint>& drawn : {std::vector<GraphPoint>{{0, 0}, {1, 1}, {2, 0}},
                                                 std::vector<GraphPoint>{{2, 0}, {1, 1}, {0, 0}},
                                                 std::vector<GraphPoint>{{1, 1}, {0, 0}, {2, 0}},
                                                 std::vector<GraphPoint>{{1, 1}, {2, 0}, {0, 0}},
                                                 std::vector<GraphPoint>{{0, 0}, {2, 0}, {1, 1}}}) {
        SCOPED_TRACE(testing::Message() << drawn[0].x << ", " << drawn[1].x << ", " << drawn[2].x);
        stage.host.NewDocument(600, 800);
        Reference();
        std::vector<PathSegment> segments;
        for (const GraphPoint& p : drawn) segments.push_back({Doc(p), Doc(p), Doc(p), false});
        stage.host.AddPath(segments, true, hostsim::StrokeStyleOf(kBlack, 1), true);
        Run("f", "2");
        ExpectGraphOf(tent, 0, 2);
    }
}

// The precision is a whole number from 1, read as the formula it is: 0 and -2 are refused as the
// integral and derivative graphs refuse them (they were drawn at precision 1 without a word), and
// so is 1.5 (drawn at 1).
TEST_F(CurveArithmeticTest, PrecisionIsAWholeNumberFromOne)
{
    Reference();
    Line(0.5, 0, 0, 2, 2, kBlack);
    const struct {
        const char* precision;
        std::size_t anchors;  // 0: refused
    } cases[] = {{"1", 3}, {"2+1", 7}, {"\\frac{4}{2}", 5}, {"0", 0}, {"-2", 0}, {"1.5", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.precision);
        Run("f", c.precision);
        if (c.anchors == 0) {
            EXPECT_EQ(List().PathCount(), 0);
            EXPECT_EQ(Plugin().commandInputErrors,
                      std::vector<std::string>{"정밀도: 1 이상의 정수를 입력하세요."});
            continue;
        }
        const Entry e = ExpectGraphOf([](double x) { return 0.5 * x; }, 0, 2);
        EXPECT_EQ(e.anchors.size(), c.anchors);
        EXPECT_TRUE(Plugin().commandInputErrors.empty());
    }
}

TEST_F(CurveArithmeticTest, FormulaNamingAnOperandWithoutCurveDrawsNothing)
{
    struct Case {
        const char* formula;
        Color selected;
        std::vector<std::string> messages;
    };
    const std::string f = "사칙 연산 식: f에 쓸 검은색 곡선이 선택되지 않았습니다.";
    const std::string g = "사칙 연산 식: g에 쓸 청록색(cyan) 곡선이 선택되지 않았습니다.";
    const std::string h = "사칙 연산 식: h에 쓸 노란색 곡선이 선택되지 않았습니다.";
    const Case cases[] = {
        {"f+g", kBlack, {g}},
        {"h", kBlack, {h}},
        {"f*g*h", kCyan, {f, h}},
        {"\\abs{g-1}+f", kYellow, {f, g}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        stage.host.NewDocument(600, 800);
        Reference();
        Line(0.5, 0, 0, 2, 2, c.selected);
        Run(c.formula, "2");
        EXPECT_EQ(List().PathCount(), 0);
        EXPECT_EQ(Plugin().commandInputErrors, c.messages);
    }
}

TEST_F(CurveArithmeticTest, OperandsAndReferenceByStrokeColour)
{
    struct Case {
        const char* name;
        std::vector<Color> paths;  // after the reference segment, in this order
        Color reference;
        const char* formula;
        bool drawn;
        double slope;  // of the graph when drawn (path k is the line y = (k + 1) x)
    };
    const Case cases[] = {
        {"gray 1 is black", {Gray(1)}, kMagenta, "f", true, 1},
        {"RGB black, cyan and yellow",
         {Rgb(0, 1, 1), Rgb(1, 1, 0), Rgb(0, 0, 0)},
         kMagenta,
         "f+10g+100h",
         true,
         3 + 10 + 200},
        {"a second black curve is ignored", {kBlack, kBlack}, kMagenta, "f", true, 1},
        {"RGB magenta is a reference", {kBlack}, Rgb(1, 0, 1), "f", true, 1},
        {"a black reference is no reference", {kBlack}, kBlack, "f", false, 0},
        {"other colours are ignored", {kMagenta, Rgb(1, 0, 0), kBlack}, kMagenta, "f", true, 3},
        {"black, cyan and yellow written 100",
         {hostsim::ProcessColor(0, 0, 0, 100), hostsim::ProcessColor(100, 0, 0, 0),
          hostsim::ProcessColor(0, 0, 100, 0)},
         kMagenta,
         "f+10g+100h",
         true,
         1 + 20 + 300},
        {"black 50 is no operand", {hostsim::ProcessColor(0, 0, 0, 50)}, kMagenta, "f", false, 0},
        {"magenta written 100 is no reference",
         {kBlack},
         hostsim::ProcessColor(0, 100, 0, 0),
         "f",
         false,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage.host.NewDocument(600, 800);
        Reference(c.reference);
        for (std::size_t k = 0; k < c.paths.size(); ++k)
            Line(static_cast<double>(k + 1), 0, 0, 2, 1, c.paths[k]);
        Run(c.formula, "2");
        if (!c.drawn) {
            EXPECT_EQ(List().PathCount(), 0);
            continue;
        }
        ExpectGraphOf([&](double x) { return c.slope * x; }, 0, 2);
    }
}

// A graph the plug-in drew (its own style strokes with four-colour black 100) is the operand f:
// the derivative of y = x^2 / 2 drawn exactly over [0, 2] is committed as y = x, and f + g with
// the cyan line y = 1 is x + 1.
TEST_F(CurveArithmeticTest, ThePlugInsOwnGraphIsAnOperand)
{
    stage.host.NewDocument(600, 800);
    Reference();
    stage.host.AddPath({{Doc({0, 0}), Doc({0, 0}), Doc({2.0 / 3, 0}), false},
                        {Doc({2, 2}), Doc({4.0 / 3, 2.0 / 3}), Doc({2, 2}), false}},
                       false, hostsim::BlackStroke(1), true);
    ASSERT_TRUE(figuresdemo::SetCommandFields(Plugin(), kGraphs, 7, {"2"}));
    List().Clear();
    Plugin().RunDifferentialCurve2D(kGraphs, 7, 1);
    ASSERT_EQ(List().PathCount(), 1);
    const Entry derivative = Entries()[0];
    std::vector<PathSegment> own;
    for (std::size_t k = 0; k < derivative.anchors.size(); ++k)
        own.push_back(
            {Doc(derivative.anchors[k]), Doc(derivative.in[k]), Doc(derivative.out[k]), false});
    stage.host.SelectNone();
    Reference();
    stage.host.AddPath(own, false, SolidLinePathStyle(3), true);
    Line(0, 1, 0, 2, 1, kCyan);
    Run("f+g", "2");
    EXPECT_TRUE(Plugin().commandInputErrors.empty());
    ExpectGraphOf([](double x) { return x + 1; }, 0, 2);
}

TEST_F(CurveArithmeticTest, SampleAboveNoPointOfAnOperandIsLeftOut)
{
    Reference();
    Line(0, 1, 0, 4.5, 1, kBlack);
    // g runs right to 4, back to 1 and on to 5, turning without corners (the handles on one
    // line through the anchor). Walking one segment a sample, it stands on the segment from 1
    // to 2 at f's last abscissa 4.5, which holds no point there: that sample is left out, and
    // the graph covers 0 to 4. Between the samples g is read on its first segment, which the
    // samples at g's anchors 1 and 2 (read at that segment's start) leave: the graph jumps
    // there.
    const std::vector<std::array<GraphPoint, 3>> g = {{{{0, 0}, {0, 0}, {1, 0}}},
                                                      {{{4, 0}, {3, -1}, {3, -1}}},
                                                      {{{1, 0}, {2, 0.5}, {2, 0.5}}},
                                                      {{{2, 0}, {1.5, 0}, {3, 0}}},
                                                      {{{5, 0}, {4, 0}, {5, 0}}}};
    std::vector<PathSegment> segments;
    for (const auto& a : g) segments.push_back({Doc(a[0]), Doc(a[1]), Doc(a[2]), false});
    stage.host.AddPath(segments, false, hostsim::StrokeStyleOf(kCyan, 1), true);
    Run("f+g", "1");
    const std::vector<Entry> entries = Entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_NEAR(entries.front().anchors.front().x, 0, kNear);
    EXPECT_NEAR(entries.back().anchors.back().x, 4, kNear);
    for (const Entry& e : entries) {
        for (const GraphPoint& p : e.anchors) {
            EXPECT_GE(p.x, -kNear);
            EXPECT_LE(p.x, 4 + kNear);
            EXPECT_TRUE(std::isfinite(p.y));
        }
    }
}

// 1 / f for the line f = x + 0.3, sampled at -1, -0.5, 0, 0.5 and 1: the pole at -0.3 between two
// samples ends the graph's first entry and begins the second at the edges of the graph's window,
// which is that of 1 / (x + 0.3).
TEST_F(CurveArithmeticTest, APoleBetweenSamplesEndsTheEntry)
{
    Reference();
    Line(1, 0.3, -1, 1, 1, kBlack);
    Run("\\frac{1}{f}", "4");
    const std::vector<Entry> entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NEAR(entries[0].anchors.front().x, -1, kNear);
    const GraphWindow window = FormulaWindow("\\frac{1}{x+0.3}", -1, 1);
    EXPECT_LT(entries[0].anchors.back().x, -0.3);
    EXPECT_GT(entries[1].anchors.front().x, -0.3);
    EXPECT_NEAR(entries[0].anchors.back().y, window.low, 1e-3);
    EXPECT_NEAR(entries[1].anchors.front().y, window.high, 1e-3);
    EXPECT_NEAR(entries[1].anchors.back().x, 1, kNear);
    for (const Entry& e : entries)
        for (const GraphPoint& a : e.anchors) EXPECT_NEAR(a.y, 1 / (a.x + 0.3), 1e-9);
}

// 1/f with f a drawn parabola x (x - a) over [-2, 2]: the middle branch between the zeros 0 and a
// turns at -4 / a^2. Within a page's height of the rest (the outer branches, down to 1/f at the
// range's ends) it is drawn through its turn; farther away it is left out and the run says which
// x interval it left out, while the outer branches are drawn.
TEST_F(CurveArithmeticTest, AFarMiddleBranchIsLeftOutAndSaid)
{
    const struct {
        double a;
        const char* said;  // the interval said, none where the branch is drawn
    } cases[] = {{1, nullptr}, {0.5, nullptr}, {0.25, "0<x<0.25"}, {0.2, "0<x<0.2"}};
    for (const auto& c : cases)
        for (const char* precision : {"1", "3", "10"}) {
            SCOPED_TRACE(std::to_string(c.a) + " at " + precision);
            stage.host.NewDocument(600, 800);
            Reference();
            const double a = c.a;
            Polynomial([a](double x) { return x * (x - a); }, [a](double x) { return 2 * x - a; },
                       {-2, -1, 0, a / 2, a, 2}, kBlack);
            Run("\\frac{1}{f}", precision);
            const std::vector<Entry> entries = Entries();
            const GraphPoint turn{a / 2, -4 / (a * a)};
            const auto nearTurn = [&](const Entry& e) {
                for (std::size_t k = 0; k + 1 < e.anchors.size(); ++k)
                    for (int j = 0; j <= 64; ++j) {
                        const GraphPoint p = e.At(k, j / 64.0);
                        if (std::hypot(p.x - turn.x, p.y - turn.y) * kUnit <= 0.25) return true;
                    }
                return false;
            };
            if (c.said == nullptr) {
                ASSERT_EQ(entries.size(), 3u);
                EXPECT_TRUE(nearTurn(entries[1]));
                EXPECT_TRUE(Plugin().commandInputErrors.empty());
                continue;
            }
            ASSERT_EQ(entries.size(), 2u);
            EXPECT_LT(entries[0].anchors.back().x, 0);
            EXPECT_GT(entries[1].anchors.front().x, a);
            EXPECT_EQ(Plugin().commandInputErrors,
                      std::vector<std::string>{"사칙 연산 식: " + std::string(c.said) +
                                               std::string(kFarBranchMessage) + "\n"});
        }
}

// f / g with f = x^3 / 4 - x and g = x / 2, both drawn (f as its exact cubic): they share the
// zero at 0, where the quotient x^2 / 2 - 2 has a removable point. f is one cubic and g one
// smooth segment, or f two cubics and g a straight path both with an anchor at 0 (g's a corner
// pair there, three samples at the hole). It is passed through at every precision, one entry
// within 0.25 pt of the parabola, with no tick at the hole.
TEST_F(CurveArithmeticTest, ARemovablePointIsPassedThrough)
{
    const auto cubic = [](double x) { return x * x * x / 4 - x; };
    const auto slope = [](double x) { return 3 * x * x / 4 - 1; };
    const auto parabola = [](double x) { return x * x / 2 - 2; };
    struct Drawing {
        double x0, x1;
        bool anchoredAtZero;
    };
    for (const Drawing d : {Drawing{-2.5, 2.5, false}, Drawing{-2, 2, true}}) {
        const double x0 = d.x0, x1 = d.x1;
        std::vector<double> knots = {x0, x1};
        if (d.anchoredAtZero) knots.insert(knots.begin() + 1, 0.0);
        for (const char* precision : {"1", "2", "3", "10", "30"}) {
            SCOPED_TRACE(::testing::Message()
                         << (d.anchoredAtZero ? "anchored" : "single") << ", " << precision);
            stage.host.NewDocument(600, 800);
            Reference();
            Polynomial(cubic, slope, knots, kBlack);
            if (d.anchoredAtZero)
                Polyline({{x0, x0 / 2}, {0, 0}, {x1, x1 / 2}}, kCyan);
            else
                Line(0.5, 0, x0, x1, 1, kCyan);
            Run("\\frac{f}{g}", precision);
            EXPECT_TRUE(figuretest::ListIsFinite(List()));
            const std::vector<Entry> entries = Entries();
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_NEAR(entries[0].anchors.front().x, x0, kNear);
            EXPECT_NEAR(entries[0].anchors.back().x, x1, kNear);
            for (std::size_t k = 0; k + 1 < entries[0].anchors.size(); ++k)
                for (int j = 0; j <= 32; ++j) {
                    const GraphPoint p = entries[0].At(k, j / 32.0);
                    EXPECT_NEAR(p.y, parabola(p.x), 0.25 / kUnit) << "at x = " << p.x;
                }
        }
    }
}

// f / g with f = x^3 / 4 - x and g = x / 3 sharing the zero at 0, in frames of other scales and
// places: units of 1 and 1/4 pt high on a tall page, where the rounding of the points is above
// 1e-12 units (f and g read 1.4e-12 and -2.4e-12 at 0, whose quotient is any number), the
// standard unit, and a unit of 2000 pt with curves a few hundredths of a unit wide. The hole is
// passed through in each: one entry within 0.25 pt of 3 (x^2 / 4 - 1).
TEST_F(CurveArithmeticTest, ARemovablePointIsPassedThroughAtEveryScale)
{
    const auto cubic = [](double x) { return x * x * x / 4 - x; };
    const auto slope = [](double x) { return 3 * x * x / 4 - 1; };
    const auto parabola = [](double x) { return 3 * (x * x / 4 - 1); };
    struct Frame {
        double ox, oy, unit, x0, x1;
    };
    for (const Frame fr :
         {Frame{300, 12000, 1, -2.5, 2.5}, Frame{300, 15000, 0.25, -2.5, 2.5},
          Frame{300, 12000, 1, -1.5, 3.5}, Frame{8000, 15000, 0.25, -1, 4},
          Frame{300, 700, 50, -1.5, 3.5}, Frame{50, 5000, 2000, -0.0125, 0.0125}}) {
        for (const char* precision : {"1", "2", "10"}) {
            SCOPED_TRACE(::testing::Message() << "unit " << fr.unit << ", precision " << precision);
            stage.host.NewDocument(600, 16000);
            const auto doc = [&](double x, double y) {
                return ArtworkPoint{fr.ox + fr.unit * x, fr.oy + fr.unit * y};
            };
            stage.host.AddStraightPath({doc(0, 0), doc(1, 0)}, false,
                                       hostsim::StrokeStyleOf(kMagenta, 1), true);
            const double x0 = fr.x0, x1 = fr.x1, w = x1 - x0;
            stage.host.AddPath({{doc(x0, cubic(x0)), doc(x0, cubic(x0)),
                                 doc(x0 + w / 3, cubic(x0) + slope(x0) * w / 3), false},
                                {doc(x1, cubic(x1)), doc(x1 - w / 3, cubic(x1) - slope(x1) * w / 3),
                                 doc(x1, cubic(x1)), false}},
                               false, hostsim::StrokeStyleOf(kBlack, 1), true);
            stage.host.AddPath(
                {{doc(x0, x0 / 3), doc(x0, x0 / 3), doc(x0 + w / 3, (x0 + w / 3) / 3), false},
                 {doc(x1, x1 / 3), doc(x1 - w / 3, (x1 - w / 3) / 3), doc(x1, x1 / 3), false}},
                false, hostsim::StrokeStyleOf(kCyan, 1), true);
            Run("\\frac{f}{g}", precision);
            EXPECT_TRUE(figuretest::ListIsFinite(List()));
            ASSERT_EQ(List().PathCount(), 1);
            const FigureList& list = List();
            const auto at = [&](const double* a, int32_t j) {
                return GraphPoint{(a[2 * j] - fr.ox) / fr.unit, (a[2 * j + 1] - fr.oy) / fr.unit};
            };
            Entry e;
            for (int32_t j = 0; j < list.pointCounts[0]; ++j) {
                e.anchors.push_back(at(list.anchors[0], j));
                e.in.push_back(at(list.inHandles[0], j));
                e.out.push_back(at(list.outHandles[0], j));
            }
            EXPECT_NEAR(e.anchors.front().x, x0, 1e-9 * w);
            EXPECT_NEAR(e.anchors.back().x, x1, 1e-9 * w);
            for (std::size_t k = 0; k + 1 < e.anchors.size(); ++k)
                for (int j = 0; j <= 32; ++j) {
                    const GraphPoint p = e.At(k, j / 32.0);
                    EXPECT_NEAR(p.y, parabola(p.x), 0.25 / fr.unit) << "at x = " << p.x;
                }
        }
    }
}

// f / g where f and g share a zero z that the precision's evenly spaced samples need not meet
// (the rounding of the points at the hole differs from one drawing to the next, so several z):
// two lines of one segment or of several, a polyline over a falling line, a cubic over a line,
// the cubic with an anchor at z on f or on g, zeros of higher order (touching the axis, or a
// triple zero), and curves that start or end at z. Each is one entry through the limit at the
// hole, within 0.25 pt of the quotient, at every precision.
TEST_F(CurveArithmeticTest, AHoleAnywhereIsPassedThroughInOnePath)
{
    // The cubic (x - z)(x + 1.5)(x - 1.8) / 2 drawn exactly over the knots (x linear in t).
    const auto cubic = [&](double z, const std::vector<double>& knots) {
        Polynomial([&](double x) { return (x - z) * (x + 1.5) * (x - 1.8) / 2; },
                   [&](double x) {
                       return ((x + 1.5) * (x - 1.8) + (x - z) * (x - 1.8) + (x - z) * (x + 1.5)) /
                              2;
                   },
                   knots, kBlack);
    };
    const auto parabola = [](double x, double) { return (x + 1.5) * (x - 1.8); };
    // a (x - z)^k drawn exactly over the knots, in the colour.
    const auto power = [&](double a, int k, double z, const std::vector<double>& knots,
                           const Color& color) {
        Polynomial([=](double x) { return a * std::pow(x - z, k); },
                   [=](double x) { return a * k * std::pow(x - z, k - 1); }, knots, color);
    };
    struct Drawing {
        const char* name;
        std::function<void(double z)> draw;  // f in black, g in cyan
        std::function<double(double x, double z)> quotient;
        double x0, x1;  // the range, but for an end at the zero:
        bool startsAtZero = false;
        bool endsAtZero = false;
    };
    const std::vector<Drawing> drawings = {
        {"two lines",
         [&](double z) {
             Line(1, -z, -1, 2, 1, kBlack);
             Line(0.5, -z / 2, -1, 2, 1, kCyan);
         },
         [](double, double) { return 2.0; }, -1, 2},
        {"two lines of several segments",
         [&](double z) {
             Line(1, -z, -1, 2, 3, kBlack);
             Line(0.5, -z / 2, -0.5, 1.7, 2, kCyan);
         },
         [](double, double) { return 2.0; }, -0.5, 1.7},
        {"a polyline over a falling line",
         [&](double z) {
             Polyline({{-1, -1 - z}, {0.9, 0.9 - z}, {2, 2 - z}}, kBlack);
             Line(-0.5, z / 2, -1, 2, 1, kCyan);
         },
         [](double, double) { return -2.0; }, -1, 2},
        {"a cubic over a line",
         [&](double z) {
             cubic(z, {-1.5, 2});
             Line(0.5, -z / 2, -1.5, 2, 1, kCyan);
         },
         parabola, -1.5, 2},
        {"an anchor of f at the zero",
         [&](double z) {
             cubic(z, {-1.5, z, 2});
             Line(0.5, -z / 2, -1.5, 2, 1, kCyan);
         },
         parabola, -1.5, 2},
        {"an anchor of g at the zero",
         [&](double z) {
             cubic(z, {-1.5, 2});
             Polyline({{-1.5, (-1.5 - z) / 2}, {z, 0}, {2, (2 - z) / 2}}, kCyan);
         },
         parabola, -1.5, 2},
        // Zeros of higher order: the operands are as small as their rounding farther from it.
        {"two parabolas touching the axis at the zero",
         [&](double z) {
             power(1.3, 2, z, {-1.5, 2}, kBlack);
             power(0.4, 2, z, {-1.2, 2.3}, kCyan);
         },
         [](double, double) { return 3.25; }, -1.2, 2},
        {"a triple zero over a simple one",
         [&](double z) {
             power(1, 3, z, {-1.5, 2}, kBlack);
             Line(0.5, -z / 2, -1.5, 2, 1, kCyan);
         },
         [](double x, double z) { return 2 * (x - z) * (x - z); }, -1.5, 2},
        // Curves that start or end at their common zero: the end of the range is the hole.
        {"both start at the zero",
         [&](double z) {
             Line(1, -z, z, 2, 1, kBlack);
             Line(0.5, -z / 2, z, 2.3, 2, kCyan);
         },
         [](double, double) { return 2.0; }, 0, 2, true},
        {"both end at the zero",
         [&](double z) {
             Line(1, -z, -1, z, 2, kBlack);
             Line(-0.5, z / 2, -1.2, z, 1, kCyan);
         },
         [](double, double) { return -2.0; }, -1, 0, false, true},
    };
    for (const Drawing& d : drawings) {
        for (const double z : {0.1, 0.25, 0.37, 0.123456, 1.3, 0.3333333}) {
            for (const char* precision : {"1", "2", "3", "5", "7", "10"}) {
                SCOPED_TRACE(::testing::Message()
                             << d.name << ", zero at " << z << ", precision " << precision);
                stage.host.NewDocument(600, 800);
                Reference();
                d.draw(z);
                Run("\\frac{f}{g}", precision);
                EXPECT_TRUE(figuretest::ListIsFinite(List()));
                const std::vector<Entry> entries = Entries();
                ASSERT_EQ(entries.size(), 1u);
                const Entry& e = entries[0];
                EXPECT_NEAR(e.anchors.front().x, d.startsAtZero ? z : d.x0, kNear);
                EXPECT_NEAR(e.anchors.back().x, d.endsAtZero ? z : d.x1, kNear);
                for (std::size_t k = 0; k + 1 < e.anchors.size(); ++k)
                    for (int j = 0; j <= 32; ++j) {
                        const GraphPoint p = e.At(k, j / 32.0);
                        EXPECT_NEAR(p.y, d.quotient(p.x, z), 0.25 / kUnit) << "at x = " << p.x;
                    }
            }
        }
    }
}

// f / g of operands drawn through a common zero z whose points are written to ten or nine
// digits, as a document saved as text keeps them: f = x - z and g = (x - z) / 2 (the line y = 2)
// or g = (x - z)(x + 3) / 4 (the hyperbola 4 / (x + 3)), each in two cubics, z at an anchor of
// both, inside a segment of one, or inside segments of both. The zeros then lie up to some
// 1e-5 pt apart; the graph is still one path through the hole within 0.25 pt of the quotient, at
// 20, 100 and 300 pt a unit, near the page's origin and far from it, at precisions 1, 2, 3, 10.
TEST_F(CurveArithmeticTest, ACommonZeroOfRoundedDrawingsIsOneHole)
{
    struct Drawing {
        const char* name;
        double z;
        std::vector<double> fKnots, gKnots;
    };
    const std::vector<Drawing> drawings = {
        {"anchors of both at the zero", 0, {-2, 0, 2}, {-2, 0, 2}},
        {"the zero inside a segment of f", 0.3, {-2, 1, 2}, {-2, 0.3, 2}},
        {"the zero inside segments of both", 0.3, {-2, 1, 2}, {-2, -0.5, 2}},
        {"the zero inside segments of both, other knots", 0.123456, {-2, 1.1, 2}, {-2, 1.7, 2}},
    };
    struct Quotient {
        const char* name;
        std::function<double(double x, double z)> g;
        std::function<double(double x, double z)> dg;
        std::function<double(double x)> value;
    };
    const std::vector<Quotient> quotients = {
        {"y = 2", [](double x, double z) { return (x - z) / 2; },
         [](double, double) { return 0.5; }, [](double) { return 2.0; }},
        {"y = 4 / (x + 3)", [](double x, double z) { return (x - z) * (x + 3) / 4; },
         [](double x, double z) { return (2 * x + 3 - z) / 4; },
         [](double x) { return 4 / (x + 3); }},
    };
    struct Frame {
        double ox, oy, unit;
    };
    // So many significant digits, as a document written as text keeps its points.
    const auto written = [](double v, int digits) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*g", digits, v);
        return std::strtod(text, nullptr);
    };
    for (const Drawing& d : drawings)
        for (const Quotient& q : quotients)
            for (const Frame fr :
                 {Frame{400, 400, 100}, Frame{1234.567, 2345.678, 100}, Frame{2999.9, 2999.7, 100},
                  Frame{400, 400, 20}, Frame{400, 400, 300}})
                for (const int digits : {10, 9}) {
                    const auto doc = [&](double x, double y) {
                        return ArtworkPoint{written(fr.ox + fr.unit * x, digits),
                                            written(fr.oy + fr.unit * y, digits)};
                    };
                    // y(x) over the knots, handles a third of the way along the tangents.
                    const auto draw = [&](const std::function<double(double)>& y,
                                          const std::function<double(double)>& dy,
                                          const std::vector<double>& knots, const Color& color) {
                        std::vector<PathSegment> path;
                        for (std::size_t k = 0; k < knots.size(); ++k) {
                            const double x = knots[k];
                            const double in = k > 0 ? (x - knots[k - 1]) / 3 : 0.0;
                            const double out = k + 1 < knots.size() ? (knots[k + 1] - x) / 3 : 0.0;
                            path.push_back({doc(x, y(x)), doc(x - in, y(x) - dy(x) * in),
                                            doc(x + out, y(x) + dy(x) * out), false});
                        }
                        stage.host.AddPath(path, false, hostsim::StrokeStyleOf(color, 1), true);
                    };
                    for (const char* precision : {"1", "2", "3", "10"}) {
                        SCOPED_TRACE(::testing::Message()
                                     << d.name << ", " << q.name << ", unit " << fr.unit << " at ("
                                     << fr.ox << ", " << fr.oy << "), " << digits
                                     << " digits, precision " << precision);
                        stage.host.NewDocument(3000, 3000);
                        stage.host.AddStraightPath({doc(0, 0), doc(1, 0)}, false,
                                                   hostsim::StrokeStyleOf(kMagenta, 1), true);
                        draw([&](double x) { return x - d.z; }, [](double) { return 1.0; },
                             d.fKnots, kBlack);
                        draw([&](double x) { return q.g(x, d.z); },
                             [&](double x) { return q.dg(x, d.z); }, d.gKnots, kCyan);
                        Run("\\frac{f}{g}", precision);
                        EXPECT_TRUE(figuretest::ListIsFinite(List()));
                        ASSERT_EQ(List().PathCount(), 1);
                        const figuretest::Polyline drawn = figuretest::EntryPolyline(List(), 0);
                        double worst = 0.0;
                        for (const PlaneVector& p : drawn) {
                            const double x = (p.x - fr.ox) / fr.unit;
                            worst = std::max(worst, std::fabs(p.y - fr.oy - fr.unit * q.value(x)));
                        }
                        EXPECT_LE(worst, 0.25);
                        EXPECT_NEAR(drawn.front().x, fr.ox - 2 * fr.unit, 1e-6);
                        EXPECT_NEAR(drawn.back().x, fr.ox + 2 * fr.unit, 1e-6);
                    }
                }
}

// A selection with nothing to draw appends nothing and says what it lacks: every missing operand
// the formula names, the reference segment, any curve; or that the operands share no x range.
TEST_F(CurveArithmeticTest, SelectionsWithNothingToDrawAreSaid)
{
    const std::string f = "사칙 연산 식: f에 쓸 검은색 곡선이 선택되지 않았습니다.";
    const std::string noReference =
        "기준 선분이 선택되지 않았습니다. 곡선과 함께 자홍색(magenta) 직선 선분을 "
        "선택하십시오.\n";
    const std::string noCurve =
        "그래프를 그릴 곡선이 선택되지 않았습니다. 검은색(f), 청록색(g), 노란색(h) 곡선을 "
        "선택하십시오.\n";
    const std::string apart =
        "선택한 곡선들의 x 범위가 겹치지 않아 그릴 구간이 없습니다. x 범위가 겹치는 곡선들을 "
        "선택하십시오.\n";
    struct Curve {
        double x0, x1;
        Color color;
        double reach = 0.0;  // how far the first anchor's in-handle reaches left of it
    };
    const struct {
        const char* what;
        bool reference;
        std::vector<Curve> curves;
        const char* formula;
        std::vector<std::string> errors;
    } cases[] = {
        {"f and g without a reference",
         false,
         {{0, 2, kBlack}, {0, 2, kCyan}},
         "f+g",
         {noReference}},
        {"g alone without a reference", false, {{0, 2, kCyan}}, "f+g", {f, noReference}},
        {"a reference alone", true, {}, "2", {noCurve}},
        {"a reference alone, f named", true, {}, "f", {f}},
        {"nothing", false, {}, "2", {noCurve, noReference}},
        {"f over 0..2, g over 5..7", true, {{0, 2, kBlack}, {5, 7, kCyan}}, "f+g", {apart}},
        {"f over 0..1, h over 2..3", true, {{0, 1, kBlack}, {2, 3, kYellow}}, "f", {apart}},
        // g's bounds reach to 1.8 by a handle, yet its curve starts at 2.1, past f's end.
        {"f over 0..2, g from 2.1 with a handle at 1.8",
         true,
         {{0, 2, kBlack}, {2.1, 4, kCyan, 0.3}},
         "f+g",
         {apart}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stage.host.NewDocument(600, 800);
        if (c.reference) Reference();
        for (const Curve& curve : c.curves) {
            if (curve.reach == 0.0) {
                Line(1, 0, curve.x0, curve.x1, 1, curve.color);
                continue;
            }
            const ArtworkPoint start = Doc({curve.x0, 0}), end = Doc({curve.x1, 1});
            stage.host.AddPath(
                {{start, Doc({curve.x0 - curve.reach, 0}), start, false}, {end, end, end, false}},
                false, hostsim::StrokeStyleOf(curve.color, 1), true);
        }
        Run(c.formula, "2");
        EXPECT_EQ(List().PathCount(), 0);
        EXPECT_EQ(Plugin().commandInputErrors, c.errors);
    }
    // Sharing a range, the same curves draw.
    stage.host.NewDocument(600, 800);
    Reference();
    Line(1, 0, 0, 2, 1, kBlack);
    Line(1, 0, 1, 3, 1, kCyan);
    Run("f+g", "2");
    EXPECT_GT(List().PathCount(), 0);
    EXPECT_TRUE(Plugin().commandInputErrors.empty());
}

}  // namespace
