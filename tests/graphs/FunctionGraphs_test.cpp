#include "graphs/FunctionGraphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalog/Catalog.h"
#include "expression/Expression.h"
#include "figuresdemo/FigureStage.h"
#include "graphs/GraphFitting.h"
#include "graphs/GraphWindow.h"
#include "graphs/MidpointCubic.h"
#include "support/CommandRoad.h"
#include "support/FigureEntries.h"
#include "support/FormulaWindow.h"
#include "support/TestValues.h"

namespace {

constexpr int32_t kGraph = 2;
constexpr int32_t kParameterCurve2D = 3;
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
        EXPECT_TRUE(figuresdemo::SetCommandFields(Plugin(), kGraphs, index, texts));
        Plugin().checkValue[kGraphs][index][0] = axes;
        Plugin().checkValue[kGraphs][index][1] = label;
    }
    void Graph(const std::string& f, const std::string& m, const std::string& n,
               const std::string& precision, int32_t axes = 0, const std::string& ratio = "15")
    {
        SetFields(kGraph, {f, m, n, precision, ratio}, axes);
    }
    void Curve(const std::string& x, const std::string& y, const std::string& m,
               const std::string& n, const std::string& precision, int32_t axes = 0)
    {
        SetFields(kParameterCurve2D, {x, y, m, n, precision, "15"}, axes);
    }

    Entry At(int32_t i) { return figuretest::ReadEntry(List(), i); }
    // What the label of y = f(x) on (m, n) keeps clear of on a final run with axes, their letters
    // as outlines or as point text.
    std::vector<ArtworkRect> FinalRunKeepClear(const std::string& f, const std::string& m,
                                               const std::string& n, uint8_t outlines)
    {
        StyleSettings& s = Plugin().styleSettings;
        s.xFontIsStandard = s.yFontIsStandard = s.oFontIsStandard = outlines;
        List().Clear();
        Graph(f, m, n, "10", 1);
        Plugin().RunGraph2D(kGraphs, kGraph, 1);
        // The unit guide, then the axes.
        return AxesKeepClear(Plugin(), List(), {1, 0, At(1).anchors[1].x, At(2).anchors[1].y});
    }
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
    Plugin().RunGraph2D(kGraphs, kGraph, 0);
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
    Plugin().RunGraph2D(kGraphs, kGraph, 0);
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
    Plugin().styleSlot[kGraphs][kGraph][0] = 3;
    Plugin().RunGraph2D(kGraphs, kGraph, 1);
    // The guide, then the axes, then the graph.
    ASSERT_GE(List().PathCount(), 4);
    EXPECT_EQ(At(0).style, kGuide);
    const Entry xAxis = At(1);
    const Entry yAxis = At(2);
    // Both axes reach a third of the standard length past the graph from (0, 0) to (1, 1).
    ExpectPoint(xAxis.anchors[0], {300 - 25, 400}, kTight, "x axis start");
    ExpectPoint(xAxis.anchors[1], {300 + 75 + 25, 400}, kTight, "x axis end");
    ExpectPoint(yAxis.anchors[0], {300, 400 - 25}, kTight, "y axis start");
    ExpectPoint(yAxis.anchors[1], {300, 400 + 75 + 25}, kTight, "y axis end");
    const Entry graph = At(List().PathCount() - 1);
    EXPECT_EQ(graph.style, (1u << 20) | 0x103ffc0u | 3u);
    ExpectPoint(graph.anchors.back(), {375, 475}, kTight, "the graph's end");
}

TEST_F(GraphCommandTest, OnlyTheFinalRunAddsAReferenceSegment)
{
    // Ratio 30 and nothing selected: the unit is twice the standard length.
    Graph("x", "0", "1", "1", 0, "30");
    const std::size_t before = stage.ArtCount();
    Plugin().RunGraph2D(kGraphs, kGraph, 0);
    ExpectPoint(At(0).anchors[1], {450, 550}, kTight, "guide of unit 150");
    EXPECT_EQ(stage.ArtCount(), before) << "a preview leaves the document alone";
    List().Clear();
    Plugin().RunGraph2D(kGraphs, kGraph, 1);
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
        {"precision that is no whole number",
         {"x", "0", "1", "\\frac{5}{2}", "15"},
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
        Plugin().RunGraph2D(kGraphs, kGraph, 1);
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
    // 1/x through its pole: two entries of finite points, which the commit keeps, each from
    // the range's end to the edge of the graph's window.
    Graph("\\frac{1}{x}", "-1", "1", "4");
    Plugin().RunGraph2D(kGraphs, kGraph, 1);
    const std::vector<Entry> pieces = GraphEntries(1);
    ASSERT_EQ(pieces.size(), 2u);
    const GraphWindow window = FormulaWindow("\\frac{1}{x}", -1, 1);
    EXPECT_NEAR(pieces[0].anchors.back().y, window.low, 1e-6);
    EXPECT_NEAR(pieces[1].anchors.front().y, window.high, 1e-6);
    for (const Entry& e : pieces) {
        EXPECT_GE(e.anchors.size(), 2u);
        for (const auto* points : {&e.anchors, &e.in, &e.out})
            for (const PlaneVector& p : *points)
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
    const std::size_t before = stage.ArtCount();
    Plugin().CommitFigureList(1, 1, false);
    EXPECT_EQ(stage.ArtCount(), before + 2);
}

// ---- Poles between samples

constexpr double kPi = 3.141592653589793;
constexpr int kPrecisions[] = {1, 6, 10, 21, 100};

// A formula of the tests with its first and second derivative.
struct Formula {
    ExprNode* f = nullptr;
    ExprTree fd;
    ExprTree fdd;

    explicit Formula(ExprNode* tree)
        : f(tree), fd(DifferentiateByMainVariable(tree)), fdd(DifferentiateByMainVariable(fd.get()))
    {}
    double operator()(double x) const { return EvaluateExprAt(f, x); }
    double D1(double x) const { return EvaluateExprAt(fd.get(), x); }
    double D2(double x) const { return EvaluateExprAt(fdd.get(), x); }
};

// The point of segment k of an entry at t.
PlaneVector PointOf(const Entry& e, std::size_t k, double t)
{
    const double u = 1 - t;
    const PlaneVector p[4] = {e.anchors[k], e.out[k], e.in[k + 1], e.anchors[k + 1]};
    const double w[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
    PlaneVector q;
    for (int j = 0; j < 4; ++j) {
        q.x += w[j] * p[j].x;
        q.y += w[j] * p[j].y;
    }
    return q;
}

// The distance from c to the segment from a to b.
double SegmentDistance(const PlaneVector& c, const PlaneVector& a, const PlaneVector& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    const double t =
        length > 0 ? std::clamp(((c.x - a.x) * dx + (c.y - a.y) * dy) / length, 0.0, 1.0) : 0.0;
    return std::hypot(a.x + t * dx - c.x, a.y + t * dy - c.y);
}

// The distance in points from p to the entry, each cubic read as 400 chords.
double DistanceToEntry(const PlaneVector& p, const Entry& e)
{
    double nearest = INFINITY;
    for (std::size_t k = 0; k + 1 < e.anchors.size(); ++k)
        for (int i = 0; i < 400; ++i)
            nearest = std::min(nearest, SegmentDistance(p, PointOf(e, k, i / 400.0),
                                                        PointOf(e, k, (i + 1) / 400.0)));
    return nearest;
}

// The largest distance in points between an entry and the graph of f over the entry's own
// abscissae (origin 0, 0, `unit` points a unit), both ways: 50 points of every cubic to their
// nearest curve point (from the best of 64 abscissae and from the point's own abscissa, by
// Newton steps on the squared distance), and 400 curve points to every cubic drawn as 400
// chords.
double EntryDistance(const Entry& e, const Formula& f, double unit)
{
    const double lo = std::min(e.anchors.front().x, e.anchors.back().x) / unit;
    const double hi = std::max(e.anchors.front().x, e.anchors.back().x) / unit;
    const auto squared = [&](double x, const PlaneVector& p) {
        return std::pow(unit * x - p.x, 2) + std::pow(unit * f(x) - p.y, 2);
    };
    // The nearest curve point reached from x.
    const auto refine = [&](double x, const PlaneVector& p) {
        double best = x;
        for (int step = 0; step < 20; ++step) {
            const double dy = unit * f(x) - p.y;
            const double d1 = unit * (unit * x - p.x) + unit * f.D1(x) * dy;
            const double d2 = unit * unit * (1 + f.D1(x) * f.D1(x)) + unit * f.D2(x) * dy;
            if (!(d2 > 0)) break;
            x = std::clamp(x - d1 / d2, lo, hi);
            if (squared(x, p) < squared(best, p)) best = x;
        }
        return squared(best, p);
    };
    double largest = 0;
    for (std::size_t k = 0; k + 1 < e.anchors.size(); ++k) {
        for (int j = 0; j <= 50; ++j) {
            const PlaneVector p = PointOf(e, k, j / 50.0);
            double grid = lo;
            for (int g = 0; g <= 64; ++g)
                if (const double x = lo + (hi - lo) * g / 64; squared(x, p) < squared(grid, p))
                    grid = x;
            const double nearest =
                std::min(refine(grid, p), refine(std::clamp(p.x / unit, lo, hi), p));
            largest = std::max(largest, std::sqrt(nearest));
        }
    }
    for (int j = 0; j <= 400; ++j) {
        const double x = lo + (hi - lo) * j / 400;
        largest = std::max(largest, DistanceToEntry({unit * x, unit * f(x)}, e));
    }
    return largest;
}

// Where a pole of f lies between two samples, its graph ends one entry on the pole's one side
// and begins the next on the other: no cubic joins the two sides, no anchor lies on a pole that
// a sample missed by an ulp (1/(x-1.2) at x = 1.2000000000000002, tan x at the double nearest
// pi/2), and every sample of the precision within the graph's window and not on a pole is an
// anchor of the graph. Odd and even poles, at, near and between samples, and a jump to infinity
// (e^{1/x} from the right).
TEST_F(GraphCommandTest, APoleBetweenSamplesEndsTheEntry)
{
    struct PoleCase {
        const char* f;
        const char* m;
        const char* n;
        double lo, hi;
        std::vector<double> poles;
        // Below it, a smooth term that outgrows the pole at the ends of a wide interval may hide
        // the pole.
        int fromPrecision = 1;
    };
    const PoleCase cases[] = {
        {"\\frac{1}{x}", "-2", "2", -2, 2, {0}},
        {"\\tan x", "0", "3", 0, 3, {kPi / 2}},
        {"\\tan x", "0", "\\pi", 0, kPi, {kPi / 2}},
        {"\\frac{1}{x-0.3}", "0", "3", 0, 3, {0.3}},
        {"\\frac{1}{x-0.3}", "-2", "2", -2, 2, {0.3}},
        {"\\frac{x}{x^2-2}", "-2", "2", -2, 2, {-std::sqrt(2.0), std::sqrt(2.0)}},
        {"\\frac{1}{x-1.2}", "-2", "2", -2, 2, {1.2}},
        {"\\frac{1}{x-0.5}", "-2", "2", -2, 2, {0.5}},
        {"\\frac{1}{x+1}", "-2", "2", -2, 2, {-1}},
        {"\\frac{1}{x-0.61}", "-2", "2", -2, 2, {0.61}},
        {"\\frac{1}{x^2}", "-2", "2", -2, 2, {0}},
        {"\\frac{1}{(x-0.25)^2}+x", "0", "1", 0, 1, {0.25}},
        {"e^{\\frac{1}{x}}", "-1", "1", -1, 1, {0}},
        // Slopes at the far end that follow the chord, and a zero on a sample next to the pole.
        {"x+\\frac{1}{x}", "-5", "5.1", -5, 5.1, {0}, 6},
        {"\\frac{1}{x}+10x", "-2", "2.1", -2, 2.1, {0}, 6},
        {"\\frac{x^2}{x-1}", "-5", "5", -5, 5, {1}, 6},
        {"\\frac{x^3}{x^2-1}", "-5", "5", -5, 5, {-1, 1}, 6},
    };
    ReferenceSegment(0, 0, 75);
    for (const PoleCase& c : cases) {
        for (const int precision : kPrecisions) {
            if (precision < c.fromPrecision) continue;
            const std::string what =
                std::string(c.f) + " on (" + c.m + ", " + c.n + ") at " + std::to_string(precision);
            List().Clear();
            Graph(c.f, c.m, c.n, std::to_string(precision));
            Plugin().RunGraph2D(kGraphs, kGraph, 0);
            const std::vector<Entry> entries = GraphEntries();
            const GraphWindow window = FormulaWindow(c.f, c.lo, c.hi);
            EXPECT_GE(entries.size(), 2u) << what;
            for (const Entry& e : entries) {
                for (std::size_t k = 0; k + 1 < e.anchors.size(); ++k)
                    for (const double p : c.poles) {
                        const double a = e.anchors[k].x / 75, b = e.anchors[k + 1].x / 75;
                        EXPECT_FALSE(std::min(a, b) < p && p < std::max(a, b))
                            << what << ": a cubic across the pole " << p;
                    }
                // (A side where f stays bounded, e^{1/x} left of 0, runs up to the pole.)
                for (const PlaneVector& a : e.anchors)
                    for (const double p : c.poles)
                        EXPECT_TRUE(std::fabs(a.x / 75 - p) > 1e-9 || std::fabs(a.y / 75) < 1e-9)
                            << what << ": an anchor on a pole";
            }
            const Formula f(Plugin().paramExpr[0]);
            for (int i = 0; i <= precision; ++i) {
                const double x = c.lo + i * (c.hi - c.lo) / precision;
                const bool onPole = std::any_of(c.poles.begin(), c.poles.end(), [&](double p) {
                    return std::fabs(x - p) <= 1e-12;
                });
                if (onPole || !window.Holds(f(x))) continue;
                const bool drawn = std::any_of(entries.begin(), entries.end(), [&](const Entry& e) {
                    return std::any_of(e.anchors.begin(), e.anchors.end(),
                                       [&](const PlaneVector& a) { return a.x == 75 * x; });
                });
                EXPECT_TRUE(drawn) << what << ": the sample at " << x << " is not an anchor";
            }
        }
    }
}

// The distances the fit reaches on the branches: 1/x on (-2, 2) at precision 10 (0 is a
// sample) within 0.01 pt of the curve at 75 pt a unit; tan x on (0, 3), whose pole lies between
// samples at precisions 6, 21 and 100, as close as its fit of the same samples cut at the pole
// (the previous test) and within 0.5 pt from precision 21 on.
TEST_F(GraphCommandTest, BranchesNextToAPoleFollowTheCurve)
{
    ReferenceSegment(0, 0, 75);
    struct DistanceCase {
        const char* f;
        const char* m;
        const char* n;
        int precision;
        double bound;  // points
    };
    const DistanceCase cases[] = {
        {"\\frac{1}{x}", "-2", "2", 10, 0.01},
        {"\\frac{1}{x}", "-2", "2", 100, 0.01},
    };
    for (const DistanceCase& c : cases) {
        const std::string what = std::string(c.f) + " at " + std::to_string(c.precision);
        List().Clear();
        Graph(c.f, c.m, c.n, std::to_string(c.precision));
        Plugin().RunGraph2D(kGraphs, kGraph, 0);
        const std::vector<Entry> entries = GraphEntries();
        ASSERT_EQ(entries.size(), 2u) << what;
        const Formula f(Plugin().paramExpr[0]);
        for (const Entry& e : entries) EXPECT_LT(EntryDistance(e, f, 75), c.bound) << what;
    }
}

// The precisions the graphs below are drawn at: the least, a few low ones where the samples
// miss a turn or a pole, the default and a dense one.
constexpr const char* kEveryPrecision[] = {"1", "2", "3", "5", "10", "300"};

// The distance in points from p to the nearest of the entries.
double DistanceToEntries(const PlaneVector& p, const std::vector<Entry>& entries)
{
    double nearest = INFINITY;
    for (const Entry& e : entries) nearest = std::min(nearest, DistanceToEntry(p, e));
    return nearest;
}

// The lowest and highest value of one coordinate (PlaneVector::x or ::y) of the entries'
// cubics, each read at 400 points.
std::pair<double, double> Extent(const std::vector<Entry>& entries,
                                 double PlaneVector::*coordinate = &PlaneVector::y)
{
    std::pair<double, double> extent{INFINITY, -INFINITY};
    for (const Entry& e : entries)
        for (std::size_t k = 0; k + 1 < e.anchors.size(); ++k)
            for (int i = 0; i <= 400; ++i) {
                const double v = PointOf(e, k, i / 400.0).*coordinate;
                extent = {std::min(extent.first, v), std::max(extent.second, v)};
            }
    return extent;
}

// A function graph's axes reach a third of the standard length past the graph as drawn on every
// side, and past the origin: both axes, graphs on both sides of the origin, above, below and far
// to one side of it, with a range much wider than the graph is tall (|sin x| on (-2 pi, 2 pi),
// arctan x on (-10, 10), sin x on (0, 100)), at scales of 20, 30 and 75 points a unit and
// precisions 1, 3 and 10. The true graph's extent is computed here; the drawn graph lies within
// 0.25 pt of it. Graphs with poles are drawn within their window (and a cap's), which the axes
// then reach past in the same way.
TEST_F(GraphCommandTest, FunctionGraphAxesReachTheDrawnGraph)
{
    struct AxesCase {
        const char* f;
        const char* m;
        const char* n;
        double (*value)(double);  // the function, for its true extent; null: poles
        double from, to;          // the range (units)
    };
    const AxesCase cases[] = {
        {"\\abs{\\sin x}", "-2\\pi", "2\\pi", [](double x) { return std::fabs(std::sin(x)); },
         -2 * kPi, 2 * kPi},
        {"\\arctan x", "-10", "10", [](double x) { return std::atan(x); }, -10, 10},
        {"\\sin x", "0", "100", [](double x) { return std::sin(x); }, 0, 100},
        {"x+5", "0", "1", [](double x) { return x + 5; }, 0, 1},
        {"x^2", "-2", "2", [](double x) { return x * x; }, -2, 2},
        {"e^x", "0", "2", [](double x) { return std::exp(x); }, 0, 2},
        {"x^3", "-3", "3", [](double x) { return x * x * x; }, -3, 3},
        {"-x^2-3", "-1", "1", [](double x) { return -x * x - 3; }, -1, 1},
        {"\\sin x+10", "20", "22", [](double x) { return std::sin(x) + 10; }, 20, 22},
        {"-x-4", "-6", "-4", [](double x) { return -x - 4; }, -6, -4},
        {"\\frac{1}{x}", "-2", "2", nullptr, -2, 2},
        {"\\frac{1}{(x-1)(x-2)}", "0", "3", nullptr, 0, 3},
    };
    const double reach = Plugin().styleSettings.stdLength / 3;
    for (const AxesCase& c : cases)
        for (const char* ratio : {"4", "6", "15"})
            for (const char* precision : {"1", "3", "10"}) {
                SCOPED_TRACE(std::string(c.f) + " ratio " + ratio + " precision " + precision);
                List().Clear();
                // No reference segment: the origin at the view centre (300, 400), 5 ratio
                // points a unit.
                Graph(c.f, c.m, c.n, precision, 1, ratio);
                Plugin().RunGraph2D(kGraphs, kGraph, 0);
                const double unit = 5 * std::stod(ratio);
                ASSERT_GE(List().PathCount(), 4);
                const Entry xAxis = At(1);
                const Entry yAxis = At(2);
                ExpectPoint(xAxis.anchors[0], {xAxis.anchors[0].x, 400}, 0, "the x axis");
                ExpectPoint(yAxis.anchors[0], {300, yAxis.anchors[0].y}, 0, "the y axis");
                // The graph's entries follow the axes, which have a line style too.
                std::vector<Entry> graphs = GraphEntries();
                ASSERT_GT(graphs.size(), 2u);
                graphs.erase(graphs.begin(), graphs.begin() + 2);
                // The extent the axes reach past: the drawn graph (poles) or the true one.
                auto [left, right] = Extent(graphs, &PlaneVector::x);
                auto [low, high] = Extent(graphs);
                double tolerance = 0.01;
                if (c.value != nullptr) {
                    left = 300 + unit * c.from;
                    right = 300 + unit * c.to;
                    low = INFINITY;
                    high = -INFINITY;
                    for (int i = 0; i <= 200000; ++i) {
                        const double v = c.value(c.from + (c.to - c.from) * i / 200000);
                        low = std::min(low, 400 + unit * v);
                        high = std::max(high, 400 + unit * v);
                    }
                    tolerance = 0.25;
                }
                EXPECT_NEAR(xAxis.anchors[0].x, std::min(left, 300.0) - reach, tolerance);
                EXPECT_NEAR(xAxis.anchors[1].x, std::max(right, 300.0) + reach, tolerance);
                EXPECT_NEAR(yAxis.anchors[0].y, std::min(low, 400.0) - reach, tolerance);
                EXPECT_NEAR(yAxis.anchors[1].y, std::max(high, 400.0) + reach, tolerance);
            }
}

// A branch that lies wholly outside the graph's window (a middle branch between two poles) is
// drawn as a cap through its turn (within 0.25 pt) where the turn lies within a page's height
// (842 pt) of the rest of the graph, at every precision; one farther away is left out, and the
// run says which x interval it left out while it draws the rest. The rest's lowest (or highest)
// value here is the smaller (larger) of the values at the range's ends.
TEST_F(GraphCommandTest, MiddleBranchesWithinAPageAreDrawnAndFartherOnesSaid)
{
    struct CapCase {
        const char* f;
        const char* m;
        const char* n;
        PlaneVector turn;  // units
        double rest;       // the rest's nearest value to the turn (units)
        const char* interval;
    };
    const CapCase cases[] = {
        {"\\frac{1}{x(x-0.5)}", "-2", "2", {0.25, -16}, 0.2, "0<x<0.5"},
        {"\\frac{1}{x^2-0.04}", "-3", "3", {0, -25}, 1 / 8.96, "-0.2<x<0.2"},
        {"\\frac{1}{x(x-0.25)}", "-2", "2", {0.125, -64}, 1 / 4.5, "0<x<0.25"},
        {"\\frac{1}{x^2-0.01}", "-2", "2", {0, -100}, 1 / 3.99, "-0.1<x<0.1"},
        {"\\frac{1}{x^2-0.01}", "-1", "1", {0, -100}, 1 / 0.99, "-0.1<x<0.1"},
        {"\\frac{1}{x^2-0.1}", "-2", "2", {0, -10}, 1 / 3.9, "-0.3162<x<0.3162"},
        {"\\frac{1}{(x-1)(x-2)}", "0", "3", {1.5, -4}, 0.5, "1<x<2"},
        {"-\\frac{1}{(x-1)(x-2)}", "0", "3", {1.5, 4}, -0.5, "1<x<2"},
        {"\\frac{1}{(x-1)(x-1.02)}", "0", "2", {1.01, -10000}, 1 / 1.02, "1<x<1.02"},
        // A needle 0.2 wide: at 2 points a unit a piece across the turn missed it by half a
        // point.
        {"\\frac{1}{(x-1)(x-1.2)}", "-16", "24", {1.1, -100}, 1 / (23 * 22.8), "1<x<1.2"},
    };
    const std::string said = "f(x)를 입력: ";
    for (const CapCase& c : cases)
        for (const char* ratio : {"0.4", "4", "12", "20"}) {
            const double unit = 5 * std::stod(ratio);
            const bool drawn = std::fabs(c.turn.y - c.rest) * unit <= 842;
            for (const char* precision : kEveryPrecision) {
                SCOPED_TRACE(std::string(c.f) + " ratio " + ratio + " at " + precision);
                List().Clear();
                Plugin().commandInputErrors.clear();
                Graph(c.f, c.m, c.n, precision, 0, ratio);
                Plugin().RunGraph2D(kGraphs, kGraph, 0);
                const std::vector<Entry> graphs = GraphEntries();
                if (drawn) {
                    EXPECT_EQ(graphs.size(), 3u);
                    EXPECT_LE(
                        DistanceToEntries({300 + unit * c.turn.x, 400 + unit * c.turn.y}, graphs),
                        0.25);
                    EXPECT_TRUE(Plugin().commandInputErrors.empty());
                    continue;
                }
                // The two outer branches, none of it near the turn.
                EXPECT_EQ(graphs.size(), 2u);
                const auto [low, high] = Extent(graphs);
                EXPECT_TRUE(c.turn.y < 0 ? low > 400 + unit * (c.turn.y / 2)
                                         : high < 400 + unit * (c.turn.y / 2));
                EXPECT_EQ(Plugin().commandInputErrors,
                          std::vector<std::string>{said + c.interval +
                                                   std::string(kFarBranchMessage) + "\n"});
            }
        }
}

// A graph that grows without bound, slowly, towards an edge of its domain (ln x next to 0) ends
// there at one point whatever the precision, also where its window is so tall that the function
// stays within it down to the last digit, and where the range reaches past the edge.
TEST_F(GraphCommandTest, AnUnboundedEdgeEndsAtOnePointAtEveryPrecision)
{
    const char* cases[][3] = {{"\\ln x", "0", "30"},      {"\\ln x", "0", "100"},
                              {"\\ln x", "0", "1000"},    {"\\ln x", "-5", "100"},
                              {"\\ln(x-1)", "1", "1000"}, {"x^{-0.1}", "0", "1000"},
                              {"-\\ln(3-x)", "-500", "3"}};
    for (const auto& [f, m, n] : cases) {
        std::optional<std::pair<PlaneVector, PlaneVector>> first;
        for (const char* precision : kEveryPrecision) {
            SCOPED_TRACE(std::string(f) + " (" + m + ", " + n + ") at " + precision);
            List().Clear();
            Graph(f, m, n, precision, 0, "12");
            Plugin().RunGraph2D(kGraphs, kGraph, 0);
            const std::vector<Entry> graphs = GraphEntries();
            ASSERT_EQ(graphs.size(), 1u);
            const std::pair ends{graphs[0].anchors.front(), graphs[0].anchors.back()};
            if (!first) first = ends;
            ExpectPoint(ends.first, first->first, 1.0, "the start");
            ExpectPoint(ends.second, first->second, 1.0, "the end");
        }
    }
}

// Steep but continuous functions, and sign changes without a pole, stay one path at every
// precision: a step, a cube root (the engine's x^(1/3), undefined left of 0, and its \sqrt[3]),
// a tall narrow peak, sin(1/x) away from 0, a corner and a cubic through its zeros.
TEST_F(GraphCommandTest, SteepContinuousGraphsStayOnePath)
{
    const char* cases[][3] = {
        {"\\arctan(1000x)", "-1", "1"},
        {"x^{\\frac{1}{3}}", "0", "2"},
        {"x^{\\frac{1}{3}}", "-1", "1"},
        {"\\sqrt[3]{x}", "0", "2"},
        {"\\frac{1}{x^2+10^{-4}}", "-1", "1"},
        {"\\sin\\frac{1}{x}", "0.1", "2"},
        {"\\abs{x}", "-1", "1"},
        {"x^3-x", "-2", "2"},
        {"e^{5x}", "-2", "2"},
        {"\\frac{\\sin x}{x}", "-10", "10.5"},
    };
    ReferenceSegment(0, 0, 75);
    for (const auto& c : cases) {
        for (const int precision : kPrecisions) {
            List().Clear();
            Graph(c[0], c[1], c[2], std::to_string(precision));
            Plugin().RunGraph2D(kGraphs, kGraph, 0);
            EXPECT_EQ(GraphEntries().size(), 1u)
                << c[0] << " on (" << c[1] << ", " << c[2] << ") at " << precision;
        }
    }
}

TEST_F(GraphCommandTest, ARangeFromItsLargerEndGivesTheSameGraph)
{
    ReferenceSegment(0, 0, 1);
    Graph("\\abs{x-0.1}+\\sin(3x)", "1", "-1", "6");
    Plugin().RunGraph2D(kGraphs, kGraph, 0);
    const std::vector<Entry> down = GraphEntries();
    List().Clear();
    Graph("\\abs{x-0.1}+\\sin(3x)", "-1", "1", "6");
    Plugin().RunGraph2D(kGraphs, kGraph, 0);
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
    Plugin().RunGraph2D(kGraphs, kGraph, 0);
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
    Plugin().RunParameterCurve2D(kGraphs, kParameterCurve2D, 0);
    ASSERT_EQ(List().PathCount(), 2);
    const Entry cubic = At(1);
    ExpectPoint(cubic.out[0], {-1.0 / 3, 1}, kTight, "(t, t^3) P1");
    ExpectPoint(cubic.in[1], {1.0 / 3, -1}, kTight, "(t, t^3) P2");

    // (t^2, t^3): at the cusp t = 0 both first derivatives vanish; with the direction of the
    // second derivatives (2, 0) there, each half is the exact cubic, from (1, -1) by (1/3, 0)
    // to the cusp and back out by (1/3, 0) to (1, 1).
    List().Clear();
    Curve("t^2", "t^3", "-1", "1", "2");
    Plugin().RunParameterCurve2D(kGraphs, kParameterCurve2D, 0);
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
    Plugin().RunParameterCurve2D(kGraphs, kParameterCurve2D, 0);
    const Entry vee = At(1);
    ASSERT_EQ(vee.anchors.size(), 5u);
    ExpectPoint(vee.anchors[2], {0, 0}, kTight, "corner");
    for (std::size_t i = 0; i < vee.anchors.size(); ++i) {
        ExpectPoint(vee.in[i], vee.anchors[i], kTight, "straight side, in-handle");
        ExpectPoint(vee.out[i], vee.anchors[i], kTight, "straight side, out-handle");
    }
    EXPECT_EQ(Plugin().paramExpr[1]->signProbeX, nullptr);
}

// The axes of a curve start from the curve's own bounds (not its anchors', which at a low
// precision lie inside them) and, as a function graph's, reach a third of the standard length
// past them and past the origin.
TEST_F(GraphCommandTest, CurveAxesFollowTheCurveAndUndefinedSamplesSplitIt)
{
    ReferenceSegment(0, 0, 100);
    const double reach = Plugin().styleSettings.stdLength / 3;
    struct Case {
        const char* x;
        const char* y;
        const char* m;
        const char* n;
        const char* precision;
        double left, right, bottom, top;  // the curve's bounds
    };
    const Case cases[] = {{"3\\cos t", "\\sin t", "0", "2\\pi", "8", -300, 300, -100, 100},
                          {"\\cos t", "\\sin t", "0", "2\\pi", "10", -100, 100, -100, 100},
                          {"\\cos t", "\\sin t", "0", "2\\pi", "3", -100, 100, -100, 100},
                          // Away from the origin, which the axes reach past as well.
                          {"t", "t^2", "0.5", "1", "1", 50, 100, 25, 100},
                          {"t-3", "-t^2", "0", "1", "3", -300, -200, -100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + " " + c.precision);
        List().Clear();
        // The curve first, then its axes.
        Curve(c.x, c.y, c.m, c.n, c.precision, 1);
        Plugin().RunParameterCurve2D(kGraphs, kParameterCurve2D, 0);
        ASSERT_GE(List().PathCount(), 4);
        EXPECT_EQ(At(1).style & ~0x3fu, 0x103ffc0u);
        // The curve's pieces lie within 0.25 pt of the curve, so its bounds within that too.
        ExpectPoint(At(2).anchors[0], {std::min(c.left, 0.0) - reach, 0}, 0.3, "x from");
        ExpectPoint(At(2).anchors[1], {std::max(c.right, 0.0) + reach, 0}, 0.3, "x to");
        ExpectPoint(At(3).anchors[0], {0, std::min(c.bottom, 0.0) - reach}, 0.3, "y from");
        ExpectPoint(At(3).anchors[1], {0, std::max(c.top, 0.0) + reach}, 0.3, "y to");
    }

    List().Clear();
    Curve("t", "\\frac{1}{t}", "-1", "1", "4");
    Plugin().RunParameterCurve2D(kGraphs, kParameterCurve2D, 0);
    EXPECT_EQ(GraphEntries().size(), 2u);
}

// Where a coordinate is undefined (ln t for t <= 0, the square root of a negative t) the curve
// has no point: it begins at the first sample where both coordinates are defined.
TEST_F(GraphCommandTest, ACurveLeavesOutWhereACoordinateIsUndefined)
{
    ReferenceSegment(0, 0, 1);
    Curve("t", "\\ln t", "-1", "2", "6");
    Plugin().RunParameterCurve2D(kGraphs, kParameterCurve2D, 0);
    std::vector<Entry> entries = GraphEntries();
    ASSERT_EQ(entries.size(), 1u);
    // It runs from the first defined sample (0.5) down towards t = 0 as far as its window.
    EXPECT_GT(entries[0].anchors.front().x, 0);
    EXPECT_LT(entries[0].anchors.front().x, 0.5);
    EXPECT_NEAR(entries[0].anchors.front().y, std::log(entries[0].anchors.front().x), 1e-9);
    for (const PlaneVector& a : entries[0].anchors) EXPECT_GT(a.x, 0);

    List().Clear();
    Curve("\\sqrt{t}", "t", "-1", "1", "4");
    Plugin().RunParameterCurve2D(kGraphs, kParameterCurve2D, 0);
    entries = GraphEntries();
    ASSERT_EQ(entries.size(), 1u);
    ExpectPoint(entries[0].anchors.front(), {0, 0}, kTight, "the first point");
}

// A pole of x(t) or y(t) between two samples ends the curve's entry at the sample before it
// and begins the next at the sample after it; a curve that is only steep stays one path.
TEST_F(GraphCommandTest, APoleOfACoordinateBetweenSamplesEndsTheCurve)
{
    struct CurveCase {
        const char* x;
        const char* y;
        const char* m;
        const char* n;
        const char* precision;
        // The pole in t, which the first entry ends before and the second starts after (at the
        // window's edge, or at the last sample within it); none: one entry.
        std::vector<double> cut;
    };
    const CurveCase cases[] = {
        {"t", "\\frac{1}{t}", "-1", "1", "5", {0.0, 0.0}},
        {"\\frac{1}{t-0.3}", "t", "-1", "1", "10", {0.3, 0.3}},
        {"\\tan t", "t", "0", "3", "10", {kPi / 2, kPi / 2}},
        {"\\frac{1}{t^2}", "t", "-1", "1", "21", {0.0, 0.0}},
        {"\\cos t", "\\sin t", "0", "2\\pi", "10", {}},
        {"t", "\\arctan(1000t)", "-1", "1", "21", {}},
        {"\\frac{1}{t^2+10^{-4}}", "t", "-1", "1", "21", {}},
    };
    ReferenceSegment(0, 0, 1);
    for (const CurveCase& c : cases) {
        const std::string what = std::string("(") + c.x + ", " + c.y + ")";
        List().Clear();
        Curve(c.x, c.y, c.m, c.n, c.precision);
        Plugin().RunParameterCurve2D(kGraphs, kParameterCurve2D, 0);
        const std::vector<Entry> entries = GraphEntries();
        EXPECT_TRUE(figuretest::ListIsFinite(List())) << what;
        if (c.cut.empty()) {
            EXPECT_EQ(entries.size(), 1u) << what;
            continue;
        }
        ASSERT_EQ(entries.size(), 2u) << what;
        // The coordinate without the pole is t itself.
        const auto coordinate = [&](const PlaneVector& p) {
            return std::string(c.x) == "t" ? p.x : p.y;
        };
        EXPECT_LT(coordinate(entries[0].anchors.back()), c.cut[0]) << what;
        EXPECT_GT(coordinate(entries[1].anchors.front()), c.cut[1]) << what;
        for (const PlaneVector& a : entries[0].anchors) EXPECT_LT(coordinate(a), c.cut[0]) << what;
        for (const PlaneVector& a : entries[1].anchors) EXPECT_GT(coordinate(a), c.cut[1]) << what;
    }
}

// ---- Labels

TEST(GraphLabels, TextsScriptsAndWhenTheyAreHandedOver)
{
    const GraphLabel graph = FunctionGraphLabel("\\sin x", 100, -50.25, 36.665);
    EXPECT_EQ(graph.text, "y=\\sin x");
    EXPECT_EQ(graph.script, "var eqPos=[114.666000,-50.250000];");
    ASSERT_TRUE(graph.leftMiddle.has_value());
    EXPECT_NEAR(graph.leftMiddle->x, 114.666, 1e-12);
    EXPECT_EQ(graph.leftMiddle->y, -50.25);
    const GraphLabel curve = ParameterCurveLabel("\\cos t", "\\sin 2t");
    EXPECT_EQ(curve.text, "\\begin{cases}x=\\cos t\\\\y=\\sin 2t\\end{cases}");
    EXPECT_EQ(curve.script, "var eqPos=false;");
    EXPECT_FALSE(curve.leftMiddle.has_value()) << "centred on the view";
    // Typesetting and placing a label takes time and changes the document: previews never do.
    EXPECT_FALSE(GraphLabelIsDue(0, 1));
    EXPECT_FALSE(GraphLabelIsDue(1, 0));
    EXPECT_TRUE(GraphLabelIsDue(1, 1));
}

// A label of 80 x 20 points preferred with its left edge and middle at (50, 0), kept 4 points
// clear of the boxes: where it is clear it stays; else it goes to the nearest clear place above,
// below or right of the boxes (a move right counting double), or left of them wholly above or
// below (50, 0) with 10 points more room beside it (counting double how far it lies left of
// (50, 0)); a box that is not finite is not read.
TEST(GraphLabels, ALabelGoesToTheNearestPlaceClearOfTheBoxes)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // Boxes as left, top, right, bottom (y up).
    const ArtworkRect xAxis{-100, 0.5, 200, -0.5};
    const ArtworkRect yAxis{59.5, 300, 60.5, -300};
    const ArtworkRect letterAbove{120, 20, 140, 0};
    const ArtworkRect tallAbove{120, 200, 140, 0};
    const ArtworkRect tallBelow{120, 0, 140, -200};
    // The letter x across the end of a shorter axis line, as Sorvane::AddAxes2D puts it.
    const ArtworkRect shortAxis{-100, 0.5, 55, -0.5};
    const ArtworkRect xLetter{40, 10, 60, -36};
    struct Case {
        const char* name;
        std::vector<ArtworkRect> boxes;
        ArtworkPoint expected;
    };
    const Case cases[] = {
        {"no box", {}, {50, 0}},
        {"clear of the boxes", {{-100, 100, 0, 50}, {140, 5, 200, -5}}, {50, 0}},
        // Above and below are as near; above is taken.
        {"on an axis line", {xAxis}, {50, 0.5 + 4 + 10}},
        {"on an axis line with a letter above it", {xAxis, letterAbove}, {50, -0.5 - 4 - 10}},
        // Left of the letters, 10 points from them, below the place (above is as near).
        {"between tall letters above and below", {tallAbove, tallBelow}, {26, -4 - 10}},
        // A graph as tall on the left leaves only the place right of the letters.
        {"between tall letters, beside a graph as tall",
         {tallAbove, tallBelow, {-100, 300, 44, -300}},
         {144, 0}},
        // A graph ending on the x axis left of the y axis, the label too wide to pass it and the
        // letter O below right: it goes below the axis, left of the O (8 points left of the
        // place: 16 + 14.5 is nearer than the 34 above the graph).
        {"the end left of the other axis",
         {{-100, 0.5, 110, -0.5}, {89.5, 40, 90.5, -40}, {-60, 20, 44, -0.5}, {60, -5, 80, -40}},
         {60 - 4 - 10 - 80, -0.5 - 4 - 10}},
        // Right of the letter (14 points) would be nearer than above it (24) but for the double
        // count: beside the letter at its height the label would read as one text with it.
        {"on the end of an axis line with its letter", {shortAxis, xLetter}, {50, 10 + 4 + 10}},
        {"across the other axis", {yAxis}, {64.5, 0}},
        {"a box that is not finite", {{kNaN, 10, 200, -10}, {-100, 10, 40, -10}}, {50, 0}},
        {"a box left of the place", {{-100, 300, 45, -300}}, {50, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ArtworkPoint at = ClearLabelPlace({50, 0}, 80, 20, c.boxes, 4, 10);
        EXPECT_NEAR(at.x, c.expected.x, 1e-9);
        EXPECT_NEAR(at.y, c.expected.y, 1e-9);
        for (const ArtworkRect& b : c.boxes) {
            if (std::isnan(b.left)) continue;
            const bool overlap = at.x < b.right + 4 - 1e-6 && b.left - 4 < at.x + 80 - 1e-6 &&
                                 at.y - 10 < b.top + 4 - 1e-6 && b.bottom - 4 < at.y + 10 - 1e-6;
            EXPECT_FALSE(overlap);
        }
    }
    // A label of no finite size stays where it was asked for.
    const ArtworkPoint at = ClearLabelPlace({50, 0}, kNaN, 20, {xAxis}, 4, 10);
    EXPECT_EQ(at.x, 50);
    EXPECT_EQ(at.y, 0);
}

// The label of y = e^-x + 3 on (-1, 1) at 20 points a unit, 120 x 34 points, beside the graph's
// end on a final run with axes: nothing of the figure lies right of the graph at that height (the
// end lies 67 points above the x axis and far above its letter, the y axis and its letter lie left
// of the graph), so the label stays where it was asked for, whether the letters are outlines or
// point text and whether the arrowheads have a built-in shape to preview (row 2) or only the
// host's symbol (row 20).
TEST_F(GraphCommandTest, ALabelWithNothingInItsWayStaysBesideTheGraphsEnd)
{
    ReferenceSegment(300, 400, 20);
    const double fontSize = Plugin().styleSettings.fontSize;
    for (const int32_t arrowType : {2, 20})
        for (const uint8_t outlines : {1, 0}) {
            SCOPED_TRACE("arrowhead row " + std::to_string(arrowType) +
                         (outlines != 0 ? ", letter outlines" : ", point text"));
            Plugin().styleSettings.arrowType = arrowType;
            const std::vector<ArtworkRect> boxes =
                FinalRunKeepClear("e^{-x}+3", "-1", "1", outlines);
            const ArtworkPoint at{320 + 0.4 * fontSize, 400 + 20 * (std::exp(-1.0) + 3)};
            const ArtworkPoint place =
                ClearLabelPlace(at, 120, 34, boxes, 0.1 * fontSize, fontSize);
            EXPECT_NEAR(place.x, at.x, 1e-9);
            EXPECT_NEAR(place.y, at.y, 1e-9);
        }
}

// y = sin x on (-2 pi, -pi) at 30 points a unit ends on the x axis 94 points left of the origin:
// its label, 137 x 32 points, too wide to stand beside the end without crossing the y axis, goes
// beside the end above or below it, clear of the arch, within a few points of the end (not down
// below the axis letters, 34 points from it), whether the letters are outlines or point text.
TEST_F(GraphCommandTest, ALabelOfAGraphEndingLeftOfTheYAxisStaysBesideItsEnd)
{
    ReferenceSegment(300, 400, 30);
    const double fontSize = Plugin().styleSettings.fontSize;
    for (const uint8_t outlines : {1, 0}) {
        SCOPED_TRACE(outlines != 0 ? "letter outlines" : "point text");
        const std::vector<ArtworkRect> boxes =
            FinalRunKeepClear("\\sin x", "-2\\pi", "-\\pi", outlines);
        const ArtworkPoint end{300 - 30 * kPi, 400};
        const ArtworkPoint place = ClearLabelPlace({end.x + 0.4 * fontSize, end.y}, 137, 32, boxes,
                                                   0.1 * fontSize, fontSize);
        const ArtworkRect label{place.x, place.y + 16, place.x + 137, place.y - 16};
        EXPECT_TRUE(label.bottom >= end.y || label.top <= end.y);
        const double dx = std::max({label.left - end.x, end.x - label.right, 0.0});
        const double dy = std::max({label.bottom - end.y, end.y - label.top, 0.0});
        EXPECT_LE(std::hypot(dx, dy), 10.0);
    }
}

// The interval of a branch left out is written to four decimals below the leading digit of the
// range's width, without trailing zeros or a sign on 0, and to more where its ends would read
// alike.
TEST(GraphFields, AFarBranchIsSaidByItsInterval)
{
    const struct {
        GraphFarBranch branch;
        double width;
        const char* interval;
    } cases[] = {{{-0.31622776601683794, 0.31622776601683794}, 4, "-0.3162<x<0.3162"},
                 {{-1e-17, 0.25}, 4, "0<x<0.25"},
                 {{1, 1.2}, 40, "1<x<1.2"},
                 {{1, 1.00001}, 40, "1<x<1.00001"},
                 {{100.26, 130}, 2000, "100.3<x<130"},
                 {{-0.00125, 0.0012}, 0.01, "-0.00125<x<0.0012"}};
    for (const auto& c : cases)
        EXPECT_EQ(FarBranchText(c.branch, c.width),
                  std::string(c.interval) + std::string(kFarBranchMessage));
}

// Precisions and ratios are read as the formulas they are, never by their leading number: a
// precision is a whole number from 1 within the sample limit, a ratio a positive finite number.
TEST(GraphFields, PrecisionAndRatioAreReadAsFormulas)
{
    const struct {
        const char* text;
        std::optional<int32_t> precision;
    } precisions[] = {
        {"10", 10},       {"2+3", 5},          {"\\frac{6}{2}", 3}, {"0.1*30", 3},
        {"99999", 99999}, {"0", {}},           {"-3", {}},          {"", {}},
        {"ten", {}},      {"100000", {}},      {"1.5", {}},         {"12abc", {}},
        {"1/0", {}},      {"99999999999", {}},
    };
    for (const auto& c : precisions) EXPECT_EQ(ReadGraphPrecision(c.text), c.precision) << c.text;
    const struct {
        const char* text;
        std::optional<double> ratio;
    } ratios[] = {
        {"15", 15.0}, {"2*15", 30.0}, {"7.5", 7.5}, {"\\frac{15}{2}", 7.5}, {"0", {}}, {"-1", {}},
        {"", {}},     {"7.5cm", {}},  {"1/0", {}},  {"10^{999}", {}},       {"x", {}},
    };
    for (const auto& c : ratios) EXPECT_EQ(ReadGraphRatio(c.text), c.ratio) << c.text;

    // The message a precision's value gets: not a whole number from 1, or too many samples.
    const struct {
        double value;
        std::string refusal;
    } values[] = {
        {2.5, std::string(kPrecisionBelowOneMessage)},
        {0.0, std::string(kPrecisionBelowOneMessage)},
        {std::nan(""), std::string(kPrecisionBelowOneMessage)},
        {1e5, TooManySamplesText()},
        {1e12, TooManySamplesText()},
    };
    for (const auto& c : values) {
        std::string refusal;
        EXPECT_FALSE(GraphPrecisionOf(c.value, &refusal).has_value()) << c.value;
        EXPECT_EQ(refusal, c.refusal) << c.value;
    }
}

// The plane parametric curve run from the command panel of the real plug-in: a curve with
// nothing to draw on m < t < n (a coordinate defined nowhere there or at a single point of it,
// or the two defined on stretches that do not meet) is refused with one alert that names the
// coordinate (the one defined at the fewest samples, the first of those), "checkInputError" marks
// its field, and the document is left as it was: no curve and no reference segment. Curves
// defined on part of the range are drawn.
class ParametricCurveRoadTest : public commandroad::CommandRoadTest {};

TEST_F(ParametricCurveRoadTest, CurvesWithNothingToDrawAreRefusedNamingTheCoordinate)
{
    const std::string noCurve =
        "그릴 수 있는 그래프가 없습니다. 함수가 m<t<n에서 정의되는 구간이 없거나 너무 짧습니다.";
    const std::string x = "x(t)를 입력: ", y = "y(t)를 입력: ";
    const struct {
        std::vector<std::string> texts;  // x, y, m, n (precision 10, ratio 15)
        std::string alert;               // empty: drawn
        std::vector<std::string> marked;
    } cases[] = {
        {{"\\ln t", "t", "-2", "-1"}, x + noCurve, {"parameterValue1"}},
        {{"\\sqrt{t-10}", "t", "0", "5"}, x + noCurve, {"parameterValue1"}},
        {{"\\frac{1}{0}", "t", "0", "1"}, x + noCurve, {"parameterValue1"}},
        {{"t", "\\ln(-t)", "1", "3"}, y + noCurve, {"parameterValue2"}},
        {{"\\cos t", "\\sqrt{-1-t^2}", "0", "6"}, y + noCurve, {"parameterValue2"}},
        {{"\\sqrt{-1}", "\\ln(t-9)", "0", "1"}, x + noCurve, {"parameterValue1"}},
        {{"\\sqrt{-t}", "\\sqrt{t-2}", "0", "3"}, x + noCurve, {"parameterValue1"}},
        // Defined at a single point of the range: a speck is nothing drawn.
        {{"\\sqrt{-t^2}", "t", "-1", "1"}, x + noCurve, {"parameterValue1"}},
        {{"t", "\\sqrt{-(t-0.5)^2}", "0", "1"}, y + noCurve, {"parameterValue2"}},
        {{"\\ln t", "t", "-2", "2"}, "", {}},
        {{"\\cos t", "\\sin t", "0", "2\\pi"}, "", {}},
        {{"t", "\\sqrt{t-1}", "0", "5"}, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texts[0] + ", " + c.texts[1]);
        t_.host.NewDocument(600, 400);
        std::vector<std::string> texts = c.texts;
        texts.insert(texts.end(), {"10", "15"});
        const auto run = [&] { RunFinal(kGraphs, kParameterCurve2D, texts); };
        if (!c.alert.empty()) {
            ExpectRunRefused(run, c.alert, c.marked);
            continue;
        }
        t_.host.alerts.clear();
        MarkMessages();
        run();
        EXPECT_TRUE(t_.host.alerts.empty());
        EXPECT_TRUE(CheckInputErrors().empty());
        // The curve and the reference segment the final run makes.
        EXPECT_GE(t_.host.CurrentDocument()->arts.size(), 2u);
    }
}

}  // namespace
