#include "graphs/CurveCalculus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "catalog/Catalog.h"
#include "expression/Expression.h"
#include "figuresdemo/FigureStage.h"
#include "geometry/CubicSegment.h"
#include "geometry/PathGeometry.h"
#include "graphs/CurveGraphFrame.h"
#include "graphs/FunctionGraphs.h"
#include "support/CommandRoad.h"
#include "support/FigureEntries.h"
#include "support/PolylineDistance.h"
#include "support/TestValues.h"

namespace {

using namespace curvegraphs;

constexpr int32_t kIntegral = 6;
constexpr int32_t kDerivative = 7;
// A cubic segment in graph units from its four control points.
PathGeometry CubicPath(GraphPoint p0, GraphPoint p1, GraphPoint p2, GraphPoint p3)
{
    const double anchors[4] = {p0.x, p0.y, p3.x, p3.y};
    const double in[4] = {p0.x, p0.y, p2.x, p2.y};
    const double out[4] = {p1.x, p1.y, p3.x, p3.y};
    return PathGeometry(anchors, in, out, 1);
}

class CurveCalculusTest : public ::testing::Test {
protected:
    CurveCalculusTest()
    {
        BuildCatalog();
        InitExprTables();
        ClearExprErrors();
    }

    Sorvane& Plugin() { return stage.plugin; }
    FigureList& List() { return stage.list(); }

    // The reference segment: a straight two-anchor path of any colour.
    void Reference()
    {
        stage.host.AddStraightPath({{kOrigin, kOrigin}, {kOrigin + kUnit, kOrigin + kUnit}}, false,
                                   hostsim::StrokeStyleOf(hostsim::ProcessColor(0, 0, 1, 0), 1),
                                   true);
    }
    // A selected curve through graph points: per anchor the anchor, in-handle, out-handle.
    void Curve(const std::vector<std::array<GraphPoint, 3>>& points)
    {
        std::vector<PathSegment> segments;
        for (const auto& p : points) segments.push_back({Doc(p[0]), Doc(p[1]), Doc(p[2]), false});
        stage.host.AddPath(segments, false, hostsim::BlackStroke(1), true);
    }
    // A new page with a magenta reference segment `unit` points long from `origin` and a
    // selected curve through graph points in that frame, closed or open.
    void PageWithCurve(const std::vector<std::array<GraphPoint, 3>>& points,
                       const PlaneVector& origin, double unit, bool closed = false)
    {
        stage.host.NewDocument(2600, 2400);
        List().Clear();
        stage.host.AddStraightPath({{origin.x, origin.y}, {origin.x + unit, origin.y}}, false,
                                   hostsim::StrokeStyleOf(hostsim::ProcessColor(0, 1, 0, 0), 1),
                                   true);
        const auto doc = [&](const GraphPoint& g) {
            return ArtworkPoint{origin.x + unit * g.x, origin.y + unit * g.y};
        };
        std::vector<PathSegment> segments;
        for (const auto& p : points) segments.push_back({doc(p[0]), doc(p[1]), doc(p[2]), false});
        stage.host.AddPath(segments, closed, hostsim::BlackStroke(1), true);
    }
    // A selected polyline: every handle on its anchor.
    void Polyline(const std::vector<GraphPoint>& points)
    {
        std::vector<std::array<GraphPoint, 3>> anchors;
        for (const GraphPoint& p : points) anchors.push_back({p, p, p});
        Curve(anchors);
    }
    // Runs the command with the precision text compiled as the runner compiles it (a text that
    // does not parse leaves a failed tree, which the body reads as no precision).
    void Run(int32_t index, const std::string& precision, int32_t commit = 0)
    {
        figuresdemo::SetCommandFields(Plugin(), kGraphs, index,
                                      index == kIntegral ? std::vector<std::string>{"1", precision}
                                                         : std::vector<std::string>{precision});
        Plugin().styleSlot[kGraphs][index][0] = 3;
        if (index == kIntegral)
            Plugin().RunIntegralCurve2D(kGraphs, index, commit);
        else
            Plugin().RunDifferentialCurve2D(kGraphs, index, commit);
    }
    std::vector<Entry> Entries() { return ReadEntries(List()); }

    figuresdemo::FigureStage stage;
};

void ExpectPoint(const GraphPoint& actual, const GraphPoint& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, kNear) << what;
    EXPECT_NEAR(actual.y, expected.y, kNear) << what;
}

// ---- Parameter lists

TEST(CurveParameterListTest, EvenValuesRootsAndThinning)
{
    // A rising line whose parameter is its abscissa (handles at the thirds) from (0, y0) to
    // (1, y0 + 1): x' never vanishes, y = 0 at t = -y0.
    const auto line = [](double y0) {
        return CubicPath({0, y0}, {1.0 / 3, y0 + 1.0 / 3}, {2.0 / 3, y0 + 2.0 / 3}, {1, y0 + 1});
    };
    // A hump with linear x whose slope vanishes at t = 0.5.
    const PathGeometry hump = CubicPath({0, 0}, {1.0 / 3, 0.75}, {2.0 / 3, 0.75}, {1, 0});
    struct Case {
        const char* name;
        const PathGeometry* segment;
        int32_t precision;
        CurveCalculusKind kind;
        double originY;
        std::vector<double> expected;
    };
    const PathGeometry crossEarly = line(-0.03);
    const PathGeometry crossLate = line(-0.97);
    const PathGeometry crossNearHalf = line(-0.48);
    const PathGeometry crossAt03 = line(-0.3);
    const std::vector<Case> cases = {
        {"even values only",
         &crossEarly,
         4,
         CurveCalculusKind::kDerivative,
         0,
         {0, 0.25, 0.5, 0.75, 1}},
        {"root just after 0 dropped", &crossEarly, 2, CurveCalculusKind::kIntegral, 0, {0, 0.5, 1}},
        {"root just before 1 gives way",
         &crossLate,
         2,
         CurveCalculusKind::kIntegral,
         0,
         {0, 0.5, 1}},
        {"later of two close values stays",
         &crossNearHalf,
         2,
         CurveCalculusKind::kIntegral,
         0,
         {0, 0.5, 1}},
        {"root kept between even values",
         &crossAt03,
         2,
         CurveCalculusKind::kIntegral,
         0,
         {0, 0.3, 0.5, 1}},
        {"the derivative takes no height root",
         &crossAt03,
         2,
         CurveCalculusKind::kDerivative,
         0,
         {0, 0.5, 1}},
        {"extremum", &hump, 3, CurveCalculusKind::kDerivative, 0, {0, 1.0 / 3, 0.5, 2.0 / 3, 1}},
        {"precision below 1 counts as 1",
         &crossAt03,
         0,
         CurveCalculusKind::kIntegral,
         0,
         {0, 0.3, 1}},
    };
    for (const Case& c : cases) {
        const std::vector<double> t =
            CurveParameterList(*c.segment, 0, c.precision, c.kind, c.originY);
        ASSERT_EQ(t.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < t.size(); ++i)
            EXPECT_NEAR(t[i], c.expected[i], kNear) << c.name;
    }
}

TEST(CurveParameterListTest, HigherPrecisionsKeepTheirEvenValues)
{
    // Up to 20 the even values lie at least 0.05 apart; from 21 on the list thins at half their
    // spacing, so that every even value stays and the list only grows with the precision.
    const PathGeometry line = CubicPath({0, 0.5}, {1.0 / 3, 0.5}, {2.0 / 3, 0.5}, {1, 0.5});
    std::size_t before = 0;
    for (const int32_t precision : {10, 19, 21, 30, 100, 1000}) {
        const std::vector<double> t =
            CurveParameterList(line, 0, precision, CurveCalculusKind::kDerivative, 0.0);
        EXPECT_GE(t.size(), precision == 19 ? 19u : static_cast<std::size_t>(precision) + 1)
            << precision;
        EXPECT_GT(t.size(), before) << precision;
        before = t.size();
    }
}

TEST(CurveParameterListTest, ThinningWalksOnceFromTheFront)
{
    // 0.02 gives way to 0.06 but 0.06 is not compared with 0 again.
    std::vector<double> t = {0, 0.02, 0.06, 0.5, 0.52, 0.9, 0.93, 0.96, 1};
    ThinCurveParameters(t);
    EXPECT_EQ(t, (std::vector<double>{0, 0.06, 0.52, 1}));
}

// ---- Integral graph

TEST_F(CurveCalculusTest, IntegralOfALineIsItsParabolaFromZero)
{
    Reference();
    // y = x on [0, 2], drawn from right to left: the integral is x^2 / 2 from 0 at x = 0.
    Curve({{GraphPoint{2, 2}, GraphPoint{2, 2}, GraphPoint{4.0 / 3, 4.0 / 3}},
           {GraphPoint{0, 0}, GraphPoint{2.0 / 3, 2.0 / 3}, GraphPoint{0, 0}}});
    Run(kIntegral, "2");
    const std::vector<Entry> entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    const Entry& e = entries[0];
    EXPECT_EQ(e.style, GraphStyle(0, 3));
    ASSERT_EQ(e.anchors.size(), 3u);
    ExpectPoint(e.anchors[0], {0, 0}, "starts on the x axis at the left end");
    ExpectPoint(e.anchors[2], {2, 2}, "area under y = x up to 2");
    for (std::size_t k = 0; k < 2; ++k)
        for (const double t : {0.25, 0.5, 0.75}) {
            const GraphPoint p = e.At(k, t);
            EXPECT_NEAR(p.y, p.x * p.x / 2, kNear) << "segment " << k << " at " << t;
        }
}

TEST_F(CurveCalculusTest, IntegralBelowTheAxisFallsAndCornersKeepTheSlope)
{
    Reference();
    // y = -1 on [0, 1], then down to y = -2 at x = 2, with a corner at x = 1.
    Polyline({{0, -1}, {1, -1}, {2, -2}});
    Run(kIntegral, "1");
    const std::vector<Entry> entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    const Entry& e = entries[0];
    ASSERT_EQ(e.anchors.size(), 3u);
    ExpectPoint(e.anchors[1], {1, -1}, "area of y = -1 over [0, 1]");
    ExpectPoint(e.anchors[2], {2, -2.5}, "and of the falling part");
    // The slope of the integral is the curve's height on both sides of the corner: the first
    // piece is straight, the second leaves along it.
    const double before = (e.anchors[1].y - e.anchors[0].y) / (e.anchors[1].x - e.anchors[0].x);
    const double out = (e.out[1].y - e.anchors[1].y) / (e.out[1].x - e.anchors[1].x);
    EXPECT_NEAR(before, -1, kNear);
    EXPECT_NEAR(out, -1, kNear);
}

// ---- Derivative graph

TEST_F(CurveCalculusTest, CornerGivesTwoHorizontalPiecesAndWhiteDots)
{
    // Precision 1 has intervals whose both ends have no tangent (handles on the anchors): they
    // become straight segments.
    for (const char* precision : {"1", "2"}) {
        SCOPED_TRACE(precision);
        List().Clear();
        stage.host.NewDocument(600, 800);
        Reference();
        Polyline({{0, 0}, {1, 1}, {2, 0}});
        Run(kDerivative, precision, 1);
        const std::vector<Entry> entries = Entries();
        ASSERT_EQ(entries.size(), 4u);
        const double value[2] = {1, -1};
        for (int piece = 0; piece < 2; ++piece) {
            const Entry& e = entries[static_cast<std::size_t>(piece)];
            EXPECT_EQ(e.style, GraphStyle(1, 3));
            ExpectPoint(e.anchors.front(), {static_cast<double>(piece), value[piece]}, "start");
            ExpectPoint(e.anchors.back(), {piece + 1.0, value[piece]}, "end");
            for (std::size_t k = 0; k + 1 < e.anchors.size(); ++k) {
                EXPECT_NEAR(e.out[k].y, value[piece], kNear);
                EXPECT_NEAR(e.in[k + 1].y, value[piece], kNear);
            }
        }
        // The dots: the end of the first piece, then the start of the second.
        const double dotY[2] = {1, -1};
        for (int d = 0; d < 2; ++d) {
            const Entry& dot = entries[2 + static_cast<std::size_t>(d)];
            EXPECT_EQ(dot.style, 0x011cbfc0u | 2u);
            double cx = 0, cy = 0;
            for (const GraphPoint& p : dot.anchors) {
                cx += p.x / 4;
                cy += p.y / 4;
            }
            EXPECT_NEAR(cx, 1, kNear);
            EXPECT_NEAR(cy, dotY[d], kNear);
        }
    }
}

TEST_F(CurveCalculusTest, SmoothCurveGivesOnePiece)
{
    Reference();
    // The parabola y = x^2 on [0, 1] as its exact Bezier segment: the derivative is 2x.
    Curve({{GraphPoint{0, 0}, GraphPoint{0, 0}, GraphPoint{1.0 / 3, 0}},
           {GraphPoint{1, 1}, GraphPoint{2.0 / 3, 1.0 / 3}, GraphPoint{1, 1}}});
    Run(kDerivative, "4");
    const std::vector<Entry> entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    const Entry& e = entries[0];
    ASSERT_EQ(e.anchors.size(), 5u);
    for (std::size_t k = 0; k < e.anchors.size(); ++k)
        EXPECT_NEAR(e.anchors[k].y, 2 * e.anchors[k].x, kNear);
    for (std::size_t k = 0; k + 1 < e.anchors.size(); ++k)
        EXPECT_NEAR(e.At(k, 0.5).y, 2 * e.At(k, 0.5).x, kNear);
}

// The bounds of an entry's points (anchors and handles) in y.
std::pair<double, double> YBounds(const std::vector<Entry>& entries)
{
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (const Entry& e : entries)
        for (const auto* points : {&e.anchors, &e.in, &e.out})
            for (const GraphPoint& p : *points) {
                lo = std::min(lo, p.y);
                hi = std::max(hi, p.y);
            }
    return {lo, hi};
}

// Where a curve's tangent is vertical the derivative graph has a pole: no piece crosses it,
// every anchor lies on the derivative, and each branch ends where it leaves the graph's window,
// which the precision does not move: the same heights (within 1 pt) at every precision, alike
// on both sides of a symmetric curve.
TEST_F(CurveCalculusTest, VerticalTangentsEndBranchesAtOneWindow)
{
    const double k = 0.5522847498307936;  // the handle factor of a quarter circle
    struct Case {
        const char* name;
        std::vector<std::array<GraphPoint, 3>> curve;
        double pole;                               // the abscissa of the vertical tangent
        std::function<double(double)> derivative;  // where the curve is a graph
        bool symmetric;
    };
    const std::vector<Case> cases = {
        // x = (3t - 1)^3, y = t: (1 + cbrt x) / 3, vertical at x = 0 (t = 1/3, which no double
        // hits).
        {"(1 + cbrt x) / 3",
         {{GraphPoint{-1, 0}, GraphPoint{-1, 0}, GraphPoint{2, 1.0 / 3}},
          {GraphPoint{8, 1}, GraphPoint{-4, 2.0 / 3}, GraphPoint{8, 1}}},
         0.0,
         [](double x) { return 1 / (9 * std::cbrt(x * x)); },
         false},
        // x = y^3 / 2 for y from -1.5 to 1.5.
        {"x = y^3 / 2",
         {{GraphPoint{-1.6875, -1.5}, GraphPoint{-1.6875, -1.5}, GraphPoint{1.6875, -0.5}},
          {GraphPoint{1.6875, 1.5}, GraphPoint{-1.6875, 0.5}, GraphPoint{1.6875, 1.5}}},
         0.0,
         [](double x) { return 1 / (1.5 * std::cbrt(4 * x * x)); },
         true},
        // The upper half of the unit circle: vertical at both ends.
        {"half circle",
         {{GraphPoint{-1, 0}, GraphPoint{-1, 0}, GraphPoint{-1, k}},
          {GraphPoint{0, 1}, GraphPoint{-k, 1}, GraphPoint{k, 1}},
          {GraphPoint{1, 0}, GraphPoint{1, k}, GraphPoint{1, 0}}},
         HUGE_VAL,
         nullptr,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> heights;  // the ends next to the pole, at the first precision
        for (const char* precision : {"1", "3", "4", "10", "19", "20", "21", "30", "100"}) {
            SCOPED_TRACE(precision);
            stage.host.NewDocument(600, 800);
            List().Clear();
            Reference();
            Curve(c.curve);
            Run(kDerivative, precision);
            EXPECT_TRUE(figuretest::ListIsFinite(List()));
            const std::vector<Entry> entries = Entries();
            ASSERT_GE(entries.size(), c.pole == 0.0 ? 2u : 1u);
            std::vector<double> ends;
            if (c.pole == 0.0) {
                // The branch before the pole ends left of it, the next starts right of it.
                std::size_t cut = 0;
                while (cut + 1 < entries.size() && entries[cut + 1].anchors.front().x < 0) ++cut;
                ASSERT_LT(cut + 1, entries.size());
                EXPECT_LT(entries[cut].anchors.back().x, 0);
                EXPECT_GT(entries[cut + 1].anchors.front().x, 0);
                ends = {entries[cut].anchors.back().y, entries[cut + 1].anchors.front().y};
            } else {
                ends = {entries.front().anchors.front().y, entries.back().anchors.back().y};
            }
            for (const Entry& e : entries)
                for (const GraphPoint& a : e.anchors) {
                    EXPECT_NE(a.x, c.pole);
                    if (c.derivative) {
                        EXPECT_NEAR(a.y, c.derivative(a.x), 1e-7 * (1 + a.y));
                    }
                }
            // No handle reaches past the anchors' heights by more than a point.
            double top = -HUGE_VAL, bottom = HUGE_VAL;
            for (const Entry& e : entries)
                for (const GraphPoint& a : e.anchors) {
                    top = std::max(top, a.y);
                    bottom = std::min(bottom, a.y);
                }
            const auto [lo, hi] = YBounds(entries);
            EXPECT_LE(hi, top + 1 / kUnit);
            EXPECT_GE(lo, bottom - 1 / kUnit);
            if (c.symmetric) {
                EXPECT_NEAR(std::fabs(ends[0]), std::fabs(ends[1]), 1 / kUnit);
            }
            if (heights.empty()) heights = ends;
            for (std::size_t i = 0; i < ends.size(); ++i)
                EXPECT_NEAR(ends[i], heights[i], 1 / kUnit) << "end " << i;
        }
    }
}

// The Bezier segment of the cubic polynomial p over [x0, x1] (x linear in t).
std::array<std::array<GraphPoint, 3>, 2> PolynomialCurve(const std::function<double(double)>& p,
                                                         const std::function<double(double)>& dp,
                                                         double x0, double x1)
{
    const double w = x1 - x0;
    const GraphPoint a{x0, p(x0)}, b{x1, p(x1)};
    const GraphPoint h1{x0 + w / 3, p(x0) + dp(x0) * w / 3};
    const GraphPoint h2{x1 - w / 3, p(x1) - dp(x1) * w / 3};
    return {{{a, a, h1}, {b, h2, b}}};
}

// The largest vertical distance (points) of the entries from g, read at 33 points of each piece.
double LargestDistancePt(const std::vector<Entry>& entries, const std::function<double(double)>& g)
{
    double largest = 0;
    for (const Entry& e : entries)
        for (std::size_t k = 0; k + 1 < e.anchors.size(); ++k)
            for (int j = 0; j <= 32; ++j) {
                const GraphPoint p = e.At(k, j / 32.0);
                largest = std::max(largest, std::fabs(p.y - g(p.x)) * kUnit);
            }
    return largest;
}

// Precisions from 21 on are at least as fine as 20: the integral and the derivative of
// y = x^3 / 4 - x stay within 0.25 pt of the quartic and of the parabola at every precision
// from 10 on; a precision past the sample limit draws nothing and says so.
TEST_F(CurveCalculusTest, HigherPrecisionsAreAtLeastAsFine)
{
    const auto cubic = [](double x) { return x * x * x / 4 - x; };
    const auto slope = [](double x) { return 3 * x * x / 4 - 1; };
    const auto quartic = [&](double x) {
        const auto q = [](double u) { return u * u * u * u / 16 - u * u / 2; };
        return q(x) - q(-2.5);
    };
    const auto curve = PolynomialCurve(cubic, slope, -2.5, 2.5);
    for (const char* precision : {"10", "20", "21", "30", "100", "1000"}) {
        SCOPED_TRACE(precision);
        for (const int32_t index : {kIntegral, kDerivative}) {
            stage.host.NewDocument(600, 800);
            List().Clear();
            Reference();
            Curve({curve[0], curve[1]});
            Run(index, precision);
            const std::vector<Entry> entries = Entries();
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_LE(LargestDistancePt(entries, index == kIntegral ? std::function(quartic)
                                                                    : std::function(slope)),
                      0.25);
        }
    }
    stage.host.NewDocument(600, 800);
    List().Clear();
    Reference();
    Curve({curve[0], curve[1]});
    Plugin().commandInputErrors.clear();
    Run(kIntegral, "2000000000");
    EXPECT_EQ(List().PathCount(), 0);
    ASSERT_EQ(Plugin().commandInputErrors.size(), 1u);
    EXPECT_EQ(Plugin().commandInputErrors[0], "정밀도: " + TooManySamplesText());
}

// A straight segment is an operand like any other: its derivative is its slope, its integral
// the parabola, at every precision. The magenta reference frames the graphs even when a black
// straight path comes before it in the selection (that path is then an operand).
TEST_F(CurveCalculusTest, StraightSegmentsAreOperandsAndTheMagentaReferenceFrames)
{
    for (const char* precision : {"1", "2", "21"}) {
        for (const int32_t index : {kIntegral, kDerivative}) {
            SCOPED_TRACE(std::string(precision) +
                         (index == kIntegral ? " integral" : " derivative"));
            stage.host.NewDocument(600, 800);
            List().Clear();
            // y = x / 2 + 1 from x = -2 to 2, drawn before the reference.
            Polyline({{-2, 0}, {2, 2}});
            stage.host.AddStraightPath({{kOrigin, kOrigin}, {kOrigin + kUnit, kOrigin}}, false,
                                       hostsim::StrokeStyleOf(hostsim::ProcessColor(0, 1, 0, 0), 1),
                                       true);
            Run(index, precision);
            EXPECT_TRUE(figuretest::ListIsFinite(List()));
            const std::vector<Entry> entries = Entries();
            ASSERT_EQ(entries.size(), 1u);
            const std::function<double(double)> g =
                index == kIntegral ? std::function([](double x) { return x * x / 4 + x - (1 - 2); })
                                   : std::function([](double) { return 0.5; });
            EXPECT_NEAR(entries[0].anchors.front().x, -2, kNear);
            EXPECT_NEAR(entries[0].anchors.back().x, 2, kNear);
            EXPECT_LE(LargestDistancePt(entries, g), 1e-6);
        }
    }
}

// The integral of a half circle (its curvature is infinite at both ends) is bounded at every
// precision: no handle leaves the band of its values, and from precision 2 on it follows the
// area within 0.25 pt.
TEST_F(CurveCalculusTest, IntegralOfAHalfCircleIsBounded)
{
    const double k = 0.5522847498307936;
    const auto area = [](double x) {
        x = std::clamp(x, -1.0, 1.0);
        return (x * std::sqrt(1 - x * x) + std::asin(x)) / 2 + M_PI / 4;
    };
    for (const char* precision : {"1", "2", "10", "20", "21", "30", "100"}) {
        SCOPED_TRACE(precision);
        stage.host.NewDocument(600, 800);
        List().Clear();
        Reference();
        Curve({{GraphPoint{-1, 0}, GraphPoint{-1, 0}, GraphPoint{-1, k}},
               {GraphPoint{0, 1}, GraphPoint{-k, 1}, GraphPoint{k, 1}},
               {GraphPoint{1, 0}, GraphPoint{1, k}, GraphPoint{1, 0}}});
        Run(kIntegral, precision);
        EXPECT_TRUE(figuretest::ListIsFinite(List()));
        const std::vector<Entry> entries = Entries();
        ASSERT_EQ(entries.size(), 1u);
        const auto [lo, hi] = YBounds(entries);
        EXPECT_GE(lo, -0.05);
        EXPECT_LE(hi, M_PI / 2 + 0.05);
        for (const auto* points : {&entries[0].in, &entries[0].out})
            for (const GraphPoint& p : *points) {
                EXPECT_GE(p.x, -1 - 1e-9);
                EXPECT_LE(p.x, 1 + 1e-9);
            }
        // The drawn half circle is four cubics, not the circle itself: 0.5 pt of its own.
        if (std::string(precision) != "1") {
            EXPECT_LE(LargestDistancePt(entries, area), 0.5);
        }
    }
}

// ---- Both graphs against the truth of the drawn path

// A drawn curve in graph units: per anchor the anchor, its in-handle and its out-handle.
using DrawnCurve = std::vector<std::array<GraphPoint, 3>>;

// The graph of the drawn path's derivative or integral as a dense polyline in document points,
// computed from its Bezier segments (read from its left end as the commands read it): per
// segment, the points at kTruthSteps + 1 parameters, the integral summed from the left end by
// the trapezoid rule at 64 times as many steps.
constexpr int kTruthSteps = 4000;
std::vector<figuretest::Polyline> TruthPolylines(DrawnCurve curve, bool integral,
                                                 PlaneVector origin, double unit)
{
    if (curve.front()[0].x > curve[1][0].x) {
        std::reverse(curve.begin(), curve.end());
        for (auto& a : curve) std::swap(a[1], a[2]);
    }
    std::vector<figuretest::Polyline> lines;
    double area = 0.0;  // graph units
    for (std::size_t k = 0; k + 1 < curve.size(); ++k) {
        const CubicSegment c(curve[k][0].x, curve[k][0].y, curve[k][2].x, curve[k][2].y,
                             curve[k + 1][1].x, curve[k + 1][1].y, curve[k + 1][0].x,
                             curve[k + 1][0].y);
        figuretest::Polyline line;
        constexpr int kFine = 64;
        for (int j = 0; j <= kTruthSteps; ++j) {
            const double t = static_cast<double>(j) / kTruthSteps;
            if (integral && j > 0) {
                for (int i = 0; i < kFine; ++i) {
                    const double a = (j - 1 + static_cast<double>(i) / kFine) / kTruthSteps;
                    const double b = (j - 1 + static_cast<double>(i + 1) / kFine) / kTruthSteps;
                    area += (c.PointY(a) * c.DerivX(a) + c.PointY(b) * c.DerivX(b)) / 2 * (b - a);
                }
            }
            const double value = integral ? area : c.DerivY(t) / c.DerivX(t);
            if (!std::isfinite(value)) continue;
            line.push_back({origin.x + unit * c.PointX(t), origin.y + unit * value});
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// The graph a run put into the list: its paths as polylines (document points), the centres of
// its dots (the entries in another style than the graph's, GraphStyle(0, 3)), and the lowest and
// highest heights its paths reach.
struct DrawnGraph {
    std::vector<figuretest::Polyline> paths;
    std::vector<PlaneVector> dots;
    double lo = HUGE_VAL;
    double hi = -HUGE_VAL;
};

DrawnGraph ReadDrawnGraph(const FigureList& list)
{
    DrawnGraph g;
    for (int32_t i = 0; i < list.PathCount(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (list.styleWords[k] != GraphStyle(0, 3)) {
            PlaneVector centre{0, 0};
            for (int j = 0; j < 4; ++j) {
                centre.x += list.anchors[k][2 * j] / 4;
                centre.y += list.anchors[k][2 * j + 1] / 4;
            }
            g.dots.push_back(centre);
            continue;
        }
        g.paths.push_back(figuretest::EntryPolyline(list, i));
        for (const PlaneVector& p : g.paths.back()) {
            g.lo = std::min(g.lo, p.y);
            g.hi = std::max(g.hi, p.y);
        }
    }
    return g;
}

// The points of the truth within the heights lo ... hi the drawing reaches (a derivative's
// branches end at the window), as one polyline.
std::vector<figuretest::Polyline> TruthWithin(const std::vector<figuretest::Polyline>& truth,
                                              double lo, double hi)
{
    std::vector<figuretest::Polyline> seen(1);
    for (const figuretest::Polyline& line : truth)
        for (const PlaneVector& p : line)
            if (p.y >= lo && p.y <= hi) seen[0].push_back(p);
    return seen;
}

// Every piece of the derivative and integral graphs of drawn curves lies within 0.25 pt of the
// graph computed from the drawn path (read at 33 points of each piece), at every precision (the
// default 2 and 1 among them) and at 50 and 400 pt a unit; and the graph is drawn: each of its
// points within the drawn entries' heights lies within 0.25 pt of them (so no piece is missing
// and none collapses). The cusp, the quarter circle and x = y^3 / 2 have a vertical tangent,
// where the derivative's branches end at the window.
TEST_F(CurveCalculusTest, GraphsOfDrawnCurvesFollowTheirTruthAtEveryPrecision)
{
    const double q = 0.5522847498307936;
    // A sine wave over [0, 4], drawn from right to left: anchors at its zeros and crests.
    DrawnCurve sine;
    for (int k = 4; k >= 0; --k) {
        const double y = k % 2 == 0 ? 0.0 : (k == 1 ? 1.0 : -1.0);
        const double slope = k % 2 == 0 ? (k == 2 ? -M_PI / 2 : M_PI / 2) : 0.0;
        const double h = 1.0 / 3;
        sine.push_back({GraphPoint{double(k), y}, GraphPoint{k + h, y + h * slope},
                        GraphPoint{k - h, y - h * slope}});
    }
    struct Case {
        const char* name;
        DrawnCurve curve;
    };
    const std::vector<Case> cases = {
        {"S-curve", {{GraphPoint{0, 0}, {0, 0}, {1.6, 0}}, {GraphPoint{2, 1}, {0.4, 1}, {2, 1}}}},
        {"cusp", {{GraphPoint{0, 0}, {0, 0}, {1, 1}}, {GraphPoint{1, 0}, {0, 1}, {1, 0}}}},
        {"quarter circle",
         {{GraphPoint{0, 1}, {0, 1}, {q, 1}}, {GraphPoint{1, 0}, {1, q}, {1, 0}}}},
        {"x = y^3 / 2, one cubic",
         {{GraphPoint{-1.6875, -1.5}, {-1.6875, -1.5}, {1.6875, -0.5}},
          {GraphPoint{1.6875, 1.5}, {-1.6875, 0.5}, {1.6875, 1.5}}}},
        {"x = y^3 / 2, two cubics",
         {{GraphPoint{-1.6875, -1.5}, {-1.6875, -1.5}, {0, -1}},
          {GraphPoint{0, 0}, {0, -0.5}, {0, 0.5}},
          {GraphPoint{1.6875, 1.5}, {0, 1}, {1.6875, 1.5}}}},
        {"sine drawn right to left", sine},
        {"polyline",
         {{GraphPoint{0, 0}, {0, 0}, {0, 0}},
          {GraphPoint{1, 1}, {1, 1}, {1, 1}},
          {GraphPoint{2, 0.5}, {2, 0.5}, {2, 0.5}},
          {GraphPoint{3, 1.5}, {3, 1.5}, {3, 1.5}}}},
    };
    const PlaneVector origin{200, 1200};
    for (const Case& c : cases) {
        for (const double unit : {50.0, 400.0}) {
            for (const int32_t index : {kDerivative, kIntegral}) {
                const std::vector<figuretest::Polyline> truth =
                    TruthPolylines(c.curve, index == kIntegral, origin, unit);
                const figuretest::NearestLine nearTruth(truth);
                for (const char* precision : {"1", "2", "5", "10", "20", "21", "50"}) {
                    SCOPED_TRACE(std::string(c.name) +
                                 (index == kIntegral ? " integral" : " derivative") + " at " +
                                 std::to_string(unit) + " pt a unit, precision " + precision);
                    PageWithCurve(c.curve, origin, unit);
                    Run(index, precision);
                    EXPECT_TRUE(figuretest::ListIsFinite(List()));
                    const DrawnGraph drawn = ReadDrawnGraph(List());
                    ASSERT_FALSE(drawn.paths.empty());
                    EXPECT_LE(nearTruth.Farthest(drawn.paths), 0.25);
                    EXPECT_LE(figuretest::NearestLine(drawn.paths)
                                  .Farthest(TruthWithin(truth, drawn.lo, drawn.hi)),
                              0.25);
                }
            }
        }
    }
}

// Derivative graphs of drawn curves with a vertical tangent inside, next to a straight segment
// of another slope (a jump at the anchor they share): x = 4y^3 for -1/2 < y < 1/2 as two exact
// cubics then a segment of slope 3 to (3/4, 5/4), the same with the segment first, x = y^3 / 2
// as one cubic with a line after it, a quarter circle's vertical tangent at its end before a
// falling line and one at its start after a rising line, and y = sqrt x from its vertical
// tangent at 0 before a segment of slope 3, and y = sqrt x next to a segment of slope 1000 (the
// window then reaches so high that the branch lies within it a step from its tangent, below the
// window's middle, though it runs off above). At 100 and 200 pt a unit and precisions 1, 2, 3 and
// 10 every branch is drawn: the drawn heights reach from the lowest to the highest value at the
// segments' ends that are no tangent, every point of the graph computed from the drawn path
// within those heights lies within 0.25 pt of the drawing, every drawn point within 0.25 pt of
// that graph, and the jump has its dots: two between finite sides, one at the finite side's
// open end where the other runs off at a vertical tangent.
TEST_F(CurveCalculusTest, BranchesAtAVerticalTangentAreDrawnAtEveryPrecision)
{
    const double third = 1.0 / 3, sixth = 1.0 / 6, q = 0.5522847498307936;
    struct Case {
        const char* name;
        DrawnCurve curve;
        double jumpX;      // the shared anchor's abscissa, and
        double values[2];  // the graph's values on its left and right (NaN: unbounded)
    };
    const std::vector<Case> cases = {
        {"x = 4y^3, then slope 3",
         {{GraphPoint{-0.5, -0.5}, {-0.5, -0.5}, {0, -third}},
          {GraphPoint{0, 0}, {0, -sixth}, {0, sixth}},
          {GraphPoint{0.5, 0.5}, {0, third}, {0.5, 0.5}},
          {GraphPoint{0.75, 1.25}, {0.75, 1.25}, {0.75, 1.25}}},
         0.5,
         {third, 3}},
        {"slope 3, then x = 4y^3",
         {{GraphPoint{-0.75, -1.25}, {-0.75, -1.25}, {-0.75, -1.25}},
          {GraphPoint{-0.5, -0.5}, {-0.5, -0.5}, {0, -third}},
          {GraphPoint{0, 0}, {0, -sixth}, {0, sixth}},
          {GraphPoint{0.5, 0.5}, {0, third}, {0.5, 0.5}}},
         -0.5,
         {3, third}},
        {"x = y^3 / 2, one cubic, then slope -1",
         {{GraphPoint{-1.6875, -1.5}, {-1.6875, -1.5}, {1.6875, -0.5}},
          {GraphPoint{1.6875, 1.5}, {-1.6875, 0.5}, {1.6875, 1.5}},
          {GraphPoint{2.6875, 0.5}, {2.6875, 0.5}, {2.6875, 0.5}}},
         1.6875,
         {8.0 / 27, -1}},
        {"y = sqrt x (x = y^2), then slope 3",
         {{GraphPoint{0, 0}, {0, 0}, {0, third}},
          {GraphPoint{1, 1}, {third, 2 * third}, {1, 1}},
          {GraphPoint{1.5, 2.5}, {1.5, 2.5}, {1.5, 2.5}}},
         1,
         {0.5, 3}},
        {"quarter circle, then slope -2",
         {{GraphPoint{0, 1}, {0, 1}, {q, 1}},
          {GraphPoint{1, 0}, {1, q}, {1, 0}},
          {GraphPoint{1.5, -1}, {1.5, -1}, {1.5, -1}}},
         1,
         {NAN, -2}},
        {"slope 1000, then y = sqrt x from its vertical tangent",
         {{GraphPoint{-0.001, -1}, {-0.001, -1}, {-0.001, -1}},
          {GraphPoint{0, 0}, {0, 0}, {0, third}},
          {GraphPoint{1, 1}, {third, 2 * third}, {1, 1}}},
         0,
         {1000, NAN}},
        {"y = sqrt x, then slope 1000",
         {{GraphPoint{0, 0}, {0, 0}, {0, third}},
          {GraphPoint{1, 1}, {third, 2 * third}, {1, 1}},
          {GraphPoint{1.001, 2}, {1.001, 2}, {1.001, 2}}},
         1,
         {0.5, 1000}},
        {"slope 2, then a quarter circle rising from its vertical tangent",
         {{GraphPoint{-0.5, -1}, {-0.5, -1}, {-0.5, -1}},
          {GraphPoint{0, 0}, {0, 0}, {0, q}},
          {GraphPoint{1, 1}, {1 - q, 1}, {1, 1}}},
         0,
         {2, NAN}},
    };
    const PlaneVector origin{300, 1200};
    for (const Case& c : cases) {
        for (const double unit : {100.0, 200.0}) {
            const std::vector<figuretest::Polyline> truth =
                TruthPolylines(c.curve, false, origin, unit);
            const figuretest::NearestLine nearTruth(truth);
            // The heights every branch reaches: the values at the segments' ends that are no
            // vertical tangent.
            double wantLo = HUGE_VAL, wantHi = -HUGE_VAL;
            for (std::size_t k = 0; k + 1 < c.curve.size(); ++k) {
                const CubicSegment seg(c.curve[k][0].x, c.curve[k][0].y, c.curve[k][2].x,
                                       c.curve[k][2].y, c.curve[k + 1][1].x, c.curve[k + 1][1].y,
                                       c.curve[k + 1][0].x, c.curve[k + 1][0].y);
                for (const double t : {0.0, 1.0}) {
                    if (std::fabs(seg.DerivX(t)) < 1e-9) continue;
                    const double v = origin.y + unit * seg.DerivY(t) / seg.DerivX(t);
                    wantLo = std::min(wantLo, v);
                    wantHi = std::max(wantHi, v);
                }
            }
            for (const char* precision : {"1", "2", "3", "10"}) {
                SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(unit) +
                             " pt a unit, precision " + precision);
                PageWithCurve(c.curve, origin, unit);
                Run(kDerivative, precision);
                EXPECT_TRUE(figuretest::ListIsFinite(List()));
                const DrawnGraph drawn = ReadDrawnGraph(List());
                const std::vector<PlaneVector>& dots = drawn.dots;
                ASSERT_FALSE(drawn.paths.empty());
                EXPECT_LE(drawn.lo, wantLo + 0.25);
                EXPECT_GE(drawn.hi, wantHi - 0.25);
                EXPECT_LE(nearTruth.Farthest(drawn.paths), 0.25);
                EXPECT_LE(figuretest::NearestLine(drawn.paths)
                              .Farthest(TruthWithin(truth, drawn.lo, drawn.hi)),
                          0.25);
                // The jump's dots, left value then right value; where the tangent is vertical
                // on one side the graph runs off there, and the other side's open end has its dot.
                std::vector<PlaneVector> want;
                for (const double v : c.values)
                    if (std::isfinite(v))
                        want.push_back({origin.x + unit * c.jumpX, origin.y + unit * v});
                ASSERT_EQ(dots.size(), want.size());
                for (std::size_t k = 0; k < want.size(); ++k) {
                    EXPECT_NEAR(dots[k].x, want[k].x, 1e-6);
                    EXPECT_NEAR(dots[k].y, want[k].y, 1e-6);
                }
            }
        }
    }
}

// A closed path is read without the segment that closes it (the one from its leftmost anchor to
// its rightmost, else the drawn closing one), from its left end: whichever anchor it was started
// from it gives the graphs of the same path drawn from its left end. The tent (2, 0) -> (1, 2) ->
// (0, 0) closed has the derivative 2 then -2 with the jump's two dots at x = 1 and the integral up
// to (2, 2), as drawn from (0, 0), and so has the tent started at its apex (either way round) or
// drawn along its base first; so do a cap y = 2 - x^2 / 2 drawn from (2, 0) (derivative -x,
// integral to (2, 16/3)) and a half disc drawn from (1, 0) or from its top (vertical tangents at
// both ends). A four-anchor circle drawn from (1, 0) has no segment from its left end to its
// right end: its drawn closing quarter, (0, -1) to (1, 0), is left out. At 50 and 200 pt a unit
// and precisions 1, 3 and 10, every drawn point lies within 0.25 pt of the graph computed from
// the open path meant and every point of that graph within the drawn heights lies within 0.25 pt
// of the drawing; the dots lie within 0.25 pt of the jump's sides.
TEST_F(CurveCalculusTest, ClosedPathsAreReadFromTheirLeftEndWithoutTheClosingSegment)
{
    const double q = 0.5522847498307936;
    const DrawnCurve tentFromRight = {{GraphPoint{2, 0}, {2, 0}, {2, 0}},
                                      {GraphPoint{1, 2}, {1, 2}, {1, 2}},
                                      {GraphPoint{0, 0}, {0, 0}, {0, 0}}};
    const DrawnCurve tentFromLeft = {{GraphPoint{0, 0}, {0, 0}, {0, 0}},
                                     {GraphPoint{1, 2}, {1, 2}, {1, 2}},
                                     {GraphPoint{2, 0}, {2, 0}, {2, 0}}};
    const DrawnCurve tentFromApexLeftwards = {{GraphPoint{1, 2}, {1, 2}, {1, 2}},
                                              {GraphPoint{0, 0}, {0, 0}, {0, 0}},
                                              {GraphPoint{2, 0}, {2, 0}, {2, 0}}};
    const DrawnCurve tentFromApexRightwards = {{GraphPoint{1, 2}, {1, 2}, {1, 2}},
                                               {GraphPoint{2, 0}, {2, 0}, {2, 0}},
                                               {GraphPoint{0, 0}, {0, 0}, {0, 0}}};
    const DrawnCurve tentAlongItsBase = {{GraphPoint{0, 0}, {0, 0}, {0, 0}},
                                         {GraphPoint{2, 0}, {2, 0}, {2, 0}},
                                         {GraphPoint{1, 2}, {1, 2}, {1, 2}}};
    const DrawnCurve cap = {{GraphPoint{2, 0}, {2, 0}, {2.0 / 3, 8.0 / 3}},
                            {GraphPoint{-2, 0}, {-2.0 / 3, 8.0 / 3}, {-2, 0}}};
    const DrawnCurve halfDisc = {{GraphPoint{1, 0}, {1, 0}, {1, q}},
                                 {GraphPoint{0, 1}, {q, 1}, {-q, 1}},
                                 {GraphPoint{-1, 0}, {-1, q}, {-1, 0}}};
    const DrawnCurve halfDiscFromTop = {{GraphPoint{0, 1}, {q, 1}, {-q, 1}},
                                        {GraphPoint{-1, 0}, {-1, q}, {-1, 0}},
                                        {GraphPoint{1, 0}, {1, 0}, {1, q}}};
    const DrawnCurve circle = {{GraphPoint{1, 0}, {1, -q}, {1, q}},
                               {GraphPoint{0, 1}, {q, 1}, {-q, 1}},
                               {GraphPoint{-1, 0}, {-1, q}, {-1, -q}},
                               {GraphPoint{0, -1}, {-q, -1}, {q, -1}}};
    struct Case {
        const char* name;
        DrawnCurve curve;              // drawn and closed
        DrawnCurve meant;              // the open path it reads as
        std::vector<GraphPoint> dots;  // of the derivative
        double integralEnd;            // the integral's value at its right end
    };
    const std::vector<Case> cases = {
        {"tent from its right end", tentFromRight, tentFromRight, {{1, 2}, {1, -2}}, 2},
        {"tent from its left end", tentFromLeft, tentFromLeft, {{1, 2}, {1, -2}}, 2},
        {"tent from its apex leftwards", tentFromApexLeftwards, tentFromLeft, {{1, 2}, {1, -2}}, 2},
        {"tent from its apex rightwards",
         tentFromApexRightwards,
         tentFromLeft,
         {{1, 2}, {1, -2}},
         2},
        {"tent along its base first", tentAlongItsBase, tentFromLeft, {{1, 2}, {1, -2}}, 2},
        {"cap from (2, 0)", cap, cap, {}, 16.0 / 3},
        {"half disc from (1, 0)", halfDisc, halfDisc, {}, M_PI / 2},
        {"half disc from its top", halfDiscFromTop, halfDisc, {}, M_PI / 2},
        {"circle from (1, 0)", circle, circle, {}, NAN},
    };
    const PlaneVector origin{800, 1200};
    for (const Case& c : cases) {
        for (const double unit : {50.0, 200.0}) {
            for (const int32_t index : {kDerivative, kIntegral}) {
                const std::vector<figuretest::Polyline> truth =
                    TruthPolylines(c.meant, index == kIntegral, origin, unit);
                const figuretest::NearestLine nearTruth(truth);
                for (const char* precision : {"1", "3", "10"}) {
                    SCOPED_TRACE(std::string(c.name) +
                                 (index == kIntegral ? " integral" : " derivative") + " at " +
                                 std::to_string(unit) + " pt a unit, precision " + precision);
                    PageWithCurve(c.curve, origin, unit, true);
                    Run(index, precision);
                    EXPECT_TRUE(Plugin().commandInputErrors.empty());
                    EXPECT_TRUE(figuretest::ListIsFinite(List()));
                    const DrawnGraph drawn = ReadDrawnGraph(List());
                    const std::vector<PlaneVector>& dots = drawn.dots;
                    ASSERT_FALSE(drawn.paths.empty());
                    EXPECT_LE(nearTruth.Farthest(drawn.paths), 0.25);
                    EXPECT_LE(figuretest::NearestLine(drawn.paths)
                                  .Farthest(TruthWithin(truth, drawn.lo, drawn.hi)),
                              0.25);
                    if (index == kIntegral) {
                        EXPECT_TRUE(dots.empty());
                        if (std::isfinite(c.integralEnd)) {
                            const PlaneVector end = drawn.paths.back().back();
                            EXPECT_NEAR(end.y, origin.y + unit * c.integralEnd, 0.25);
                        }
                        continue;
                    }
                    ASSERT_EQ(dots.size(), c.dots.size());
                    for (std::size_t j = 0; j < dots.size(); ++j) {
                        EXPECT_NEAR(dots[j].x, origin.x + unit * c.dots[j].x, 0.25);
                        EXPECT_NEAR(dots[j].y, origin.y + unit * c.dots[j].y, 0.25);
                    }
                }
            }
        }
    }
}

// Nothing is drawn without a usable precision, a reference segment or a curve, and each is said.
TEST_F(CurveCalculusTest, NothingWithoutPrecisionFrameOrCurve)
{
    const std::string precision = "정밀도: " + std::string(kPrecisionBelowOneMessage);
    const std::string noReference =
        "기준 선분이 선택되지 않았습니다. 곡선과 함께 단위길이로 쓸 직선 선분을 선택하십시오.\n";
    const std::string noCurve =
        "그래프를 그릴 곡선이 선택되지 않았습니다. 기준 선분과 함께 곡선을 선택하십시오.\n";
    struct Case {
        const char* name;
        bool reference;
        bool curve;
        const char* precision;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"precision 0", true, true, "0", {precision}},
        {"negative precision", true, true, "-3", {precision}},
        {"no digits", true, true, "x", {precision}},
        {"no reference segment", false, true, "2", {noReference}},
        {"only the reference", true, false, "2", {noCurve}},
        {"nothing", false, false, "2", {noReference, noCurve}},
    };
    for (const Case& c : cases) {
        for (const int32_t index : {kIntegral, kDerivative}) {
            SCOPED_TRACE(std::string(c.name) + (index == kIntegral ? " integral" : " derivative"));
            stage.host.NewDocument(600, 800);
            if (c.reference) Reference();
            if (c.curve) Polyline({{0, 0}, {1, 1}, {2, 0}});
            Plugin().commandInputErrors.clear();
            List().Clear();
            Run(index, c.precision);
            EXPECT_EQ(List().PathCount(), 0);
            EXPECT_EQ(Plugin().commandInputErrors, c.errors);
        }
    }
}

// The graphs of drawn curves run from the command panel of the real plug-in, in the frame of a
// magenta reference segment (origin (100, 100), 50 pt a unit): a formula over the curves that is
// defined nowhere on their shared range (√f or ln f of a curve below the baseline, f / g with g on
// it, 1 / (f - f)), or a curve with no width in x (a vertical segment, a path up and down one
// vertical line), whose derivative is defined nowhere and whose integral is one point, is refused
// with one alert that names the formula field or the curve; "checkInputError" marks the formula
// field (the calculus commands have none for the curve) and the document is left as it was.
class CurveGraphRoadTest : public commandroad::CommandRoadTest {
protected:
    // A selected path of straight segments through graph points, stroked in process colour
    // (c, m, y, k).
    void Path(const std::vector<GraphPoint>& points, double c, double m, double y, double k)
    {
        std::vector<ArtworkPoint> anchors;
        for (const GraphPoint& p : points) anchors.push_back(Doc(p));
        t_.host.AddStraightPath(anchors, false,
                                hostsim::StrokeStyleOf(hostsim::ProcessColor(c, m, y, k), 1), true);
    }
};

TEST_F(CurveGraphRoadTest, GraphsWithNothingToDrawAreRefusedNamingTheFormulaOrTheCurve)
{
    constexpr int32_t kCurveArithmetic = 8;
    const std::string formula =
        "사칙 연산 식: 그릴 수 있는 그래프가 없습니다. 식이 선택한 곡선들의 x 범위에서 정의되는 "
        "구간이 없거나 너무 짧습니다.";
    const std::string vertical =
        "그릴 수 있는 그래프가 없습니다. x = 2에서 시작하는 곡선은 x 방향으로 폭이 없어 x의 "
        "함수의 그래프로 읽을 수 없습니다.\n";
    const std::vector<GraphPoint> below{{0, -2}, {1, -1}, {3, -1.5}};
    const std::vector<GraphPoint> crossing{{0, -1}, {1, 1}, {3, 0.5}};
    const std::vector<GraphPoint> above{{0, 1}, {1, 2}, {3, 1.5}};
    const std::vector<GraphPoint> onBaseline{{-1, 0}, {4, 0}};
    const std::vector<GraphPoint> upright{{2, -1}, {2, 2}};
    const std::vector<GraphPoint> upAndDown{{2, -1}, {2, 2}, {2, 0.5}};
    const std::vector<GraphPoint> tent{{0, 0}, {1, 2}, {2, 0}};
    const struct {
        const char* name;
        int32_t index;
        std::vector<std::string> texts;
        std::vector<GraphPoint> black;  // f, or the curve of the calculus commands
        std::vector<GraphPoint> cyan;   // g
        std::string alert;              // empty: drawn
        std::vector<std::string> marked;
    } cases[] = {
        {"sqrt f below",
         kCurveArithmetic,
         {"\\sqrt{f}", "2"},
         below,
         {},
         formula,
         {"parameterValue1"}},
        {"ln f below", kCurveArithmetic, {"\\ln f", "2"}, below, {}, formula, {"parameterValue1"}},
        {"sqrt(f - 3) above",
         kCurveArithmetic,
         {"\\sqrt{f-3}", "4"},
         above,
         {},
         formula,
         {"parameterValue1"}},
        {"f / g, g on the baseline",
         kCurveArithmetic,
         {"\\frac{f}{g}", "2"},
         above,
         onBaseline,
         formula,
         {"parameterValue1"}},
        {"1 / (f - f)",
         kCurveArithmetic,
         {"\\frac{1}{f-f}", "2"},
         above,
         {},
         formula,
         {"parameterValue1"}},
        {"ln g, g on the baseline",
         kCurveArithmetic,
         {"f+\\ln g", "1"},
         crossing,
         onBaseline,
         formula,
         {"parameterValue1"}},
        {"derivative of a vertical segment", kDerivative, {"2"}, upright, {}, vertical, {}},
        {"integral of a vertical segment", kIntegral, {"1", "2"}, upright, {}, vertical, {}},
        {"derivative up and down a vertical line", kDerivative, {"1"}, upAndDown, {}, vertical, {}},
        {"integral up and down a vertical line",
         kIntegral,
         {"1", "10"},
         upAndDown,
         {},
         vertical,
         {}},
        // Defined on part of the range, or everywhere: drawn.
        {"sqrt f crossing", kCurveArithmetic, {"\\sqrt{f}", "2"}, crossing, {}, "", {}},
        {"f / g", kCurveArithmetic, {"\\frac{f}{g}", "2"}, crossing, above, "", {}},
        {"derivative of the tent", kDerivative, {"2"}, tent, {}, "", {}},
        {"integral of the tent", kIntegral, {"1", "2"}, tent, {}, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t_.host.NewDocument(600, 400);
        t_.host.AddStraightPath({{kOrigin, kOrigin}, {kOrigin + kUnit, kOrigin}}, false,
                                hostsim::StrokeStyleOf(hostsim::ProcessColor(0, 1, 0, 0), 1), true);
        Path(c.black, 0, 0, 0, 1);
        if (!c.cyan.empty()) Path(c.cyan, 1, 0, 0, 0);
        const auto run = [&] { RunFinal(kGraphs, c.index, c.texts); };
        if (!c.alert.empty()) {
            ExpectRunRefused(run, c.alert, c.marked);
            continue;
        }
        const std::size_t arts = t_.host.CurrentDocument()->arts.size();
        t_.host.alerts.clear();
        MarkMessages();
        run();
        EXPECT_TRUE(t_.host.alerts.empty());
        EXPECT_TRUE(CheckInputErrors().empty());
        EXPECT_GT(t_.host.CurrentDocument()->arts.size(), arts);
    }
}

}  // namespace
