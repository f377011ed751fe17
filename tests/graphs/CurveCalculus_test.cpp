#include "graphs/CurveCalculus.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "catalog/Catalog.h"
#include "expression/Expression.h"
#include "figuresdemo/FigureStage.h"
#include "geometry/PathGeometry.h"
#include "graphs/CurveGraphFrame.h"
#include "graphs/FunctionGraphs.h"
#include "support/FigureEntries.h"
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
    // A selected polyline: every handle on its anchor.
    void Polyline(const std::vector<GraphPoint>& points)
    {
        std::vector<std::array<GraphPoint, 3>> anchors;
        for (const GraphPoint& p : points) anchors.push_back({p, p, p});
        Curve(anchors);
    }
    void Run(int32_t index, const std::string& precision, int32_t commit = 0)
    {
        Plugin().paramText[kGraphs][index][index == kIntegral ? 1 : 0] = precision;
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
        {"precision 21 keeps the ends", &hump, 21, CurveCalculusKind::kDerivative, 0, {0, 1}},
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

// x = (3t - 1)^3, y = t: the graph of (1 + cbrt x) / 3, whose tangent is vertical at x = 0
// (t = 1/3, which no double hits: there x' is tiny, not 0). The derivative graph 1 / (9 x^(2/3))
// goes to infinity there from both sides: no piece crosses x = 0 and no anchor stands on it,
// whether the vertical tangent is a sample (precisions 4 and 10) or the thinning of the
// parameter list dropped it (19: it lies between 5/19 and 7/19; 21: only t = 0 and t = 1 stay,
// and the two lone anchors are not drawn).
TEST_F(CurveCalculusTest, AVerticalTangentEndsTheDerivativeGraph)
{
    Reference();
    Curve({{GraphPoint{-1, 0}, GraphPoint{-1, 0}, GraphPoint{2, 1.0 / 3}},
           {GraphPoint{8, 1}, GraphPoint{-4, 2.0 / 3}, GraphPoint{8, 1}}});
    const std::pair<const char*, std::size_t> cases[] = {{"4", 2}, {"10", 2}, {"19", 2}, {"21", 0}};
    for (const auto& [precision, pieces] : cases) {
        SCOPED_TRACE(precision);
        List().Clear();
        Run(kDerivative, precision);
        EXPECT_TRUE(figuretest::ListIsFinite(List()));
        const std::vector<Entry> entries = Entries();
        ASSERT_EQ(entries.size(), pieces);
        if (pieces == 0) continue;
        EXPECT_LT(entries[0].anchors.back().x, -1e-3);
        EXPECT_GT(entries[1].anchors.front().x, 1e-3);
        for (const Entry& e : entries)
            for (const GraphPoint& a : e.anchors)
                EXPECT_NEAR(a.y, 1 / (9 * std::cbrt(a.x * a.x)), 1e-9 * a.y) << "at x = " << a.x;
    }
}

TEST_F(CurveCalculusTest, PrecisionsFrom21OnDrawTheSameGraph)
{
    Reference();
    Curve({{GraphPoint{0, 0}, GraphPoint{0, 0}, GraphPoint{1.0 / 3, 0.75}},
           {GraphPoint{1, 0}, GraphPoint{2.0 / 3, 0.75}, GraphPoint{1, 0}}});
    for (const int32_t index : {kIntegral, kDerivative}) {
        List().Clear();
        Run(index, "21");
        const std::vector<Entry> at21 = Entries();
        List().Clear();
        Run(index, "2000000000");
        const std::vector<Entry> atHuge = Entries();
        ASSERT_EQ(at21.size(), 1u);
        ASSERT_EQ(atHuge.size(), 1u);
        ASSERT_EQ(at21[0].anchors.size(), 2u);
        ASSERT_EQ(atHuge[0].anchors.size(), 2u);
        for (std::size_t k = 0; k < 2; ++k) {
            ExpectPoint(atHuge[0].anchors[k], at21[0].anchors[k], "anchor");
            ExpectPoint(atHuge[0].in[k], at21[0].in[k], "in-handle");
            ExpectPoint(atHuge[0].out[k], at21[0].out[k], "out-handle");
        }
    }
}

TEST_F(CurveCalculusTest, NothingWithoutPrecisionFrameOrCurve)
{
    struct Case {
        const char* name;
        bool reference;
        bool curve;
        const char* precision;
        bool message;
    };
    const Case cases[] = {
        {"precision 0", true, true, "0", true},
        {"negative precision", true, true, "-3", true},
        {"no digits", true, true, "x", true},
        {"no reference segment", false, true, "2", false},
        {"only the reference", true, false, "2", false},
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
            if (c.message) {
                ASSERT_EQ(Plugin().commandInputErrors.size(), 1u);
                EXPECT_EQ(Plugin().commandInputErrors[0],
                          "정밀도: " + std::string(kPrecisionBelowOneMessage));
            } else {
                EXPECT_TRUE(Plugin().commandInputErrors.empty());
            }
        }
    }
}

}  // namespace
