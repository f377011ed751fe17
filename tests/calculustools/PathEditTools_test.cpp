// The fill-path and partial-path tools driven by clicks in the stand-in host: a region and a
// path traced along a curve, the figure after an Alt close, a part of an open and of a closed
// curve, and clicks that must leave the curve alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "annotator/ToolScratchNames.h"
#include "calculustools/PathEditTools.h"
#include "calculustools/ToolSession.h"
#include "hostaccess/HostSuites.h"
#include "plugin/Sorvane.h"
#include "support/PolylineDistance.h"
#include "support/TestValues.h"

namespace {

using calctest::Parabola;

// The point at Bezier parameter 1/2 of the segment from a to b.
ArtworkPoint Middle(const PathSegment& a, const PathSegment& b)
{
    return {(a.p.x + 3 * a.out.x + 3 * b.in.x + b.p.x) / 8,
            (a.p.y + 3 * a.out.y + 3 * b.in.y + b.p.y) / 8};
}

class FillPathTest : public calctest::ToolSession {
protected:
    void SetUp() override
    {
        ToolSession::SetUp();
        if (HasFatalFailure()) return;
        curve_ = Curve(Parabola());
        Select(kToolIdFillPath);
    }

    // Picks the curve, fixes the start at (20, 4) and a point further along at (70, 49), then a
    // free point at (100, 0); the cursor ends back near the start.
    void TraceToTheStart(bool alt = false)
    {
        EXPECT_FALSE(Click(50, 25, alt));  // the curve becomes the traced one, no point yet
        EXPECT_EQ(FillPickKindOf(*a_), static_cast<int32_t>(FillPickKind::OtherCurve));
        EXPECT_EQ(a_->toolScratch.pickedArts[kFillTracedCurve], curve_);
        EXPECT_FALSE(Click(20, 4, alt));
        EXPECT_EQ(FillStarted(*a_), 1);
        EXPECT_FALSE(Click(70, 49, alt));
        EXPECT_FALSE(Click(100, 0, alt));
        EXPECT_EQ(a_->step, 4);
        Move(22, 6, alt);
        EXPECT_EQ(FillClosing(*a_), 1);
    }

    ArtHandle curve_ = nullptr;
};

TEST_F(FillPathTest, RegionFollowsTheCurveAndGoesBehindTheArt)
{
    TraceToTheStart();
    ASSERT_FALSE(List().labelTexts.empty());
    EXPECT_EQ(List().labelTexts.back(), "색칠 그리기");
    EXPECT_EQ(List().styleWords.back(), 0x14dfffu);
    EXPECT_EQ(List().containerWords.back(), 0x60000);

    EXPECT_TRUE(Click(22, 6));
    const std::vector<const hostsim::Art*> arts = PathArts();
    ASSERT_EQ(arts.size(), 2u);
    EXPECT_EQ(arts[1], t_.host.FindArt(curve_)) << "the region goes behind the curve";
    const hostsim::Art* region = arts[0];
    EXPECT_TRUE(region->closed);
    EXPECT_TRUE(region->style.fillPaint);
    EXPECT_FALSE(region->style.strokePaint);
    ASSERT_EQ(region->segments.size(), 3u);
    const ArtworkPoint corners[] = {{20, 4}, {70, 49}, {100, 0}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(region->segments[k].p.x, corners[k].x, 1e-6);
        EXPECT_NEAR(region->segments[k].p.y, corners[k].y, 1e-6);
    }
    // From the start to the second point along the curve, straight elsewhere.
    const ArtworkPoint m = Middle(region->segments[0], region->segments[1]);
    EXPECT_NEAR(m.y, m.x * m.x / 100, 1e-6);
    EXPECT_NEAR(region->segments[1].out.x, 70, 1e-9);
    EXPECT_NEAR(region->segments[2].out.x, 100, 1e-9);
    EXPECT_EQ(a_->step, 0);
}

TEST_F(FillPathTest, PathLeavesOutThePieceBackToTheStart)
{
    a_->toolParams.option[0] = 1;
    TraceToTheStart();
    EXPECT_EQ(List().labelTexts.back(), "패스 그리기");
    EXPECT_TRUE(Click(22, 6));
    const std::vector<const hostsim::Art*> arts = PathArts({curve_});
    ASSERT_EQ(arts.size(), 1u);
    const hostsim::Art* path = arts[0];
    EXPECT_FALSE(path->closed);
    EXPECT_TRUE(path->style.strokePaint);
    ASSERT_EQ(path->segments.size(), 3u);
    EXPECT_NEAR(path->segments[0].p.x, 20, 1e-6);
    EXPECT_NEAR(path->segments[2].p.x, 100, 1e-6);
}

// An Alt close keeps the tool; the next figure starts from no last point, so its first curve
// click finds no parameter of the previous figure's end on it.
TEST_F(FillPathTest, FigureAfterAnAltCloseStartsAfresh)
{
    TraceToTheStart(true);
    EXPECT_FALSE(Click(22, 6, true));
    EXPECT_EQ(a_->step, 0);
    EXPECT_EQ(PathArts().size(), 2u);
    EXPECT_EQ(a_->picks[kFillLastX], kNoPick);
    EXPECT_EQ(a_->picks[kFillLastParam], -1.0);
    EXPECT_EQ(FillStarted(*a_), 0);

    // The new figure: the curve is picked near the old end at (100, 0)'s neighbour (70, 49);
    // nothing ties it to the previous figure.
    EXPECT_FALSE(Click(70, 49, true));
    EXPECT_EQ(a_->picks[kFillLastParam], -1.0);
    Move(40, 16);
    EXPECT_EQ(List().styleWords[3], kPlaceholderStyle) << "no piece before the start is fixed";
}

// A click on another curve switches the outline onto it from the point the two curves share.
TEST_F(FillPathTest, SwitchingCurvesAtASharedPoint)
{
    const ArtHandle second = Line({{70, 49}, {70, 150}});
    Click(50, 25);
    Click(20, 4);
    Click(70, 49);
    Move(70, 120);
    EXPECT_EQ(FillPickKindOf(*a_), static_cast<int32_t>(FillPickKind::OtherCurve));
    EXPECT_EQ(List().referenceArts[static_cast<std::size_t>(2 * a_->step + 1)], second);
    Click(70, 120);
    EXPECT_EQ(a_->toolScratch.pickedArts[kFillTracedCurve], second);
    EXPECT_NEAR(a_->picks[kFillLastParam], 0.0, 1e-6) << "the shared point on the new curve";
    Move(70, 130);
    const int32_t piece = 2 * a_->step + 1;
    EXPECT_EQ(List().referenceArts[static_cast<std::size_t>(piece)], second);
    EXPECT_EQ(StyleCommitKind(List().styleWords[static_cast<std::size_t>(piece)]), 3);
}

// y = x^2 / 100 from x = 0 to 200 as two cubics (each exact), meeting at the anchor (100, 100).
std::vector<PathSegment> TwoPieceParabola()
{
    const auto at = [](double x, double dx) {
        const double y = x * x / 100, dy = 2 * x / 100 * dx;
        return PathSegment{{x, y}, {x - dx, y - dy}, {x + dx, y + dy}, false};
    };
    std::vector<PathSegment> s{at(0, 100.0 / 3), at(100, 100.0 / 3), at(200, 100.0 / 3)};
    s.front().in = s.front().p;
    s.back().out = s.back().p;
    return s;
}

// The outline starts at A, past the parabola's middle anchor, and follows the curve back to B
// on the piece before: the region's first piece starts at A itself, not at the anchor, and lies
// on the curve all the way to B. On two curves: B is the parabola's end, shared with a line the
// outline turns onto.
TEST_F(FillPathTest, OutlineStartsWhereTheStartWasClicked)
{
    ASSERT_EQ(sArt->DisposeArt(curve_), kNoErr);
    const ArtHandle parabola = Curve(TwoPieceParabola());
    const ArtHandle line = Line({{0, 0}, {0, -120}});
    for (const bool twoCurves : {false, true}) {
        // Zoomed out, the search for the start reaches farther (twice the hit tolerance in view
        // pixels): starts farther from the anchor are found on the wrong piece too.
        for (const auto& [zoom, past] : {std::pair{1.0, 5.0}, std::pair{1.0, 12.0},
                                         std::pair{0.25, 25.0}, std::pair{0.25, 46.0}}) {
            SCOPED_TRACE(testing::Message() << (twoCurves ? "two curves, " : "one curve, ") << past
                                            << " pt past the anchor at zoom " << zoom);
            Select(kToolIdFillPath);
            t_.host.CurrentDocument()->view.zoom = zoom;
            a_->zoom = zoom;
            const ArtworkPoint a{100 + past, (100 + past) * (100 + past) / 100};
            const ArtworkPoint b = twoCurves ? ArtworkPoint{0, 0} : ArtworkPoint{40, 16};
            Click(60, 36);  // the parabola becomes the traced curve
            ASSERT_EQ(a_->toolScratch.pickedArts[kFillTracedCurve], parabola);
            Click(a.x, a.y);
            Click(b.x, b.y);
            if (twoCurves) {
                Click(0, -60);  // the line becomes the traced curve
                Click(0, -100);
            }
            Click(-60, -100);
            Click(-60, 150);
            Move(a.x + 1, a.y - 1);
            ASSERT_EQ(FillClosing(*a_), 1);
            Click(a.x + 1, a.y - 1);
            const std::vector<const hostsim::Art*> arts = PathArts({parabola, line});
            ASSERT_EQ(arts.size(), 1u);
            const std::vector<PathSegment>& s = arts[0]->segments;
            ASSERT_GE(s.size(), 3u);
            EXPECT_NEAR(s[0].p.x, a.x, 1e-6);
            EXPECT_NEAR(s[0].p.y, a.y, 1e-6);
            // From A over the anchor to B, every point on the curve.
            std::size_t k = 0;
            for (; k + 1 < s.size() && s[k].p.x > b.x + 1e-6; ++k) {
                for (double t = 0; t <= 1; t += 1.0 / 16) {
                    const double u = 1 - t;
                    const double x = u * u * u * s[k].p.x + 3 * u * u * t * s[k].out.x +
                                     3 * u * t * t * s[k + 1].in.x + t * t * t * s[k + 1].p.x;
                    const double y = u * u * u * s[k].p.y + 3 * u * u * t * s[k].out.y +
                                     3 * u * t * t * s[k + 1].in.y + t * t * t * s[k + 1].p.y;
                    EXPECT_NEAR(y, x * x / 100, 1e-6) << "piece " << k << " at " << t;
                }
            }
            EXPECT_NEAR(s[k].p.x, b.x, 1e-6) << "the curved stretch ends at B";
            EXPECT_GE(k, 2u) << "over the anchor";
            ASSERT_EQ(sArt->DisposeArt(t_.host.HandleOfArt(arts[0]->id)), kNoErr);
        }
    }
}

// ---- The fill along graphs the function-graph command drew, at their crossings

using figuretest::NearestLine;
using figuretest::Polyline;
using Function = std::function<double(double)>;

// A graph of the command: its formula as typed, the same function for the truth, and its range
// and precision.
struct GraphInput {
    std::string formula;
    Function f;
    double m, n;
    int precision;
};

// How far a drawn outline may lie from the true one, and a crossing from the true crossing.
constexpr double kOnTheCurvePt = 0.25;
constexpr int32_t kGraphCommand = 2;

// A number as the command's field takes it, to 17 digits.
std::string Number(double v)
{
    std::ostringstream out;
    out.precision(17);
    out << v;
    return out.str();
}

// Every pair of a row and a value, rows first.
template <class Row, std::size_t N>
std::vector<std::pair<Row, double>> Product(const Row (&rows)[N],
                                            std::initializer_list<double> values)
{
    std::vector<std::pair<Row, double>> pairs;
    for (const Row& row : rows)
        for (const double v : values) pairs.emplace_back(row, v);
    return pairs;
}

class FillAlongGraphsTest : public calctest::ToolSession {
protected:
    // Graph coordinates: origin (kOriginX, kOriginY), unit_ points a unit.
    static constexpr double kOriginX = 250;
    static constexpr double kOriginY = 150;

    PlaneVector Doc(double x, double y) const
    {
        return {kOriginX + unit_ * x, kOriginY + unit_ * y};
    }

    // Runs the function-graph command on a selected reference segment of the frame (removed
    // afterwards) and returns the graph's art.
    ArtHandle DrawGraph(const GraphInput& g)
    {
        const std::vector<const hostsim::Art*> before = PathArts();
        t_.host.SelectNone();
        const ArtHandle reference =
            t_.host.AddStraightPath({{kOriginX, kOriginY}, {kOriginX + unit_, kOriginY}}, false,
                                    hostsim::BlackStroke(1), true);
        const std::string fields[] = {g.formula, Number(g.m), Number(g.n),
                                      std::to_string(g.precision), "15"};
        for (int i = 0; i < 5; ++i) p_->paramText[kGraphs][kGraphCommand][i] = fields[i];
        p_->checkValue[kGraphs][kGraphCommand][0] = 0;
        p_->checkValue[kGraphs][kGraphCommand][1] = 0;
        p_->currentCommandCategory = kGraphs;
        p_->currentCommandIndex = kGraphCommand;
        EXPECT_TRUE(p_->RunCommand(kGraphs, kGraphCommand)) << g.formula;
        EXPECT_EQ(sArt->DisposeArt(reference), kNoErr);
        t_.host.SelectNone();
        ArtHandle graph = nullptr;
        for (const hostsim::Art* art : PathArts()) {
            if (std::find(before.begin(), before.end(), art) == before.end())
                graph = t_.host.HandleOfArt(art->id);
        }
        EXPECT_NE(graph, nullptr) << g.formula;
        return graph;
    }

    // The true graph between the abscissae a and b (either order), in document points.
    Polyline TrueGraph(const Function& f, double a, double b) const
    {
        Polyline line;
        for (int k = 0; k <= 4000; ++k) {
            const double x = a + (b - a) * k / 4000;
            line.push_back(Doc(x, f(x)));
        }
        return line;
    }

    // The committed art as one polyline (closed: back to its first anchor).
    static Polyline ArtPolyline(const hostsim::Art& art)
    {
        Polyline line;
        const std::size_t n = art.segments.size();
        const std::size_t count = art.closed ? n : n - 1;
        for (std::size_t i = 0; i < count; ++i) {
            const PathSegment& a = art.segments[i];
            const PathSegment& b = art.segments[(i + 1) % n];
            const CubicSegment piece(a.p.x, a.p.y, a.out.x, a.out.y, b.in.x, b.in.y, b.p.x, b.p.y);
            for (int u = i == 0 ? 0 : 1; u <= 64; ++u)
                line.push_back({piece.PointX(u / 64.0), piece.PointY(u / 64.0)});
        }
        return line;
    }

    // Clicks at the point and returns where the pick snapped (the centre of the click's
    // marker).
    PlaneVector ClickPick(const PlaneVector& at)
    {
        Move(at.x, at.y);
        ArtworkPoint snapped{at.x, at.y};
        EXPECT_TRUE(a_->ReadPick(2 * a_->step, &snapped));
        Click(at.x, at.y);
        return {snapped.x, snapped.y};
    }

    // Moves within a pixel of a crossing of the traced curve and another: the pick snaps to
    // the crossing (within kOnTheCurvePt of the true one) and names it. Then clicks there.
    void ClickCrossing(const PlaneVector& crossing, const PlaneVector& offset)
    {
        Move(crossing.x + offset.x, crossing.y + offset.y);
        ArtworkPoint snapped{};
        ASSERT_TRUE(a_->ReadPick(2 * a_->step, &snapped));
        EXPECT_NEAR(snapped.x, crossing.x, kOnTheCurvePt) << "the snap's x";
        EXPECT_NEAR(snapped.y, crossing.y, kOnTheCurvePt) << "the snap's y";
        ASSERT_FALSE(List().labelTexts.empty());
        EXPECT_EQ(List().labelTexts.back(), "교점");
        Click(crossing.x + offset.x, crossing.y + offset.y);
    }

    // Closes at the start, commits, and compares the committed art with the true outline (the
    // open path leaves out the last piece): every point of each within kOnTheCurvePt of the
    // other, and the art starting at the start.
    void CloseAndCompare(const PlaneVector& start, const std::vector<Polyline>& outline, bool path)
    {
        Move(start.x, start.y);
        ASSERT_EQ(FillClosing(*a_), 1);
        const std::vector<const hostsim::Art*> before = PathArts();
        EXPECT_TRUE(Click(start.x, start.y));
        const hostsim::Art* result = nullptr;
        for (const hostsim::Art* art : PathArts()) {
            if (std::find(before.begin(), before.end(), art) == before.end()) result = art;
        }
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->closed, !path);
        ASSERT_GE(result->segments.size(), 2u);
        EXPECT_NEAR(result->segments[0].p.x, start.x, kOnTheCurvePt) << "starts at the start";
        EXPECT_NEAR(result->segments[0].p.y, start.y, kOnTheCurvePt) << "starts at the start";
        std::vector<Polyline> expected = outline;
        if (path) expected.pop_back();
        const Polyline drawn = ArtPolyline(*result);
        EXPECT_LE(NearestLine(expected).Farthest({drawn}), kOnTheCurvePt) << "a spur or a chord";
        EXPECT_LE(NearestLine({drawn}).Farthest(expected), kOnTheCurvePt) << "a piece left out";
        ASSERT_EQ(sArt->DisposeArt(t_.host.HandleOfArt(result->id)), kNoErr);
    }

    double unit_ = 100;
};

// A vertical segment up to where it crosses a graph, then along the graph to a point fixed on
// it, and back to the start: the crossing at an anchor of the graph, just past one, and at
// quarters of a piece, for pieces on either side of the graph's turn; the point on the graph
// right or left of the crossing (its anchor or not).
TEST_F(FillAlongGraphsTest, FromASegmentOntoAGraphAtTheCrossing)
{
    const double w = std::numbers::pi / 5;  // the piece of sin x at precision 10 over 2 pi
    const struct {
        const char* name;
        GraphInput graph;
        double unit;
        double piece;             // the graph's anchors lie at m + k piece
        std::vector<int> pieces;  // the pieces k the crossings are placed on
    } graphs[] = {
        {"sin x",
         {"\\sin x", [](double x) { return std::sin(x); }, 0, 2 * kPi, 10},
         100,
         w,
         {2, 5}},
        {"x^2/2", {"x^2/2", [](double x) { return x * x / 2; }, -2, 2, 10}, 80, 0.4, {2, 5}},
        {"sin x at precision 3",
         {"\\sin x", [](double x) { return std::sin(x); }, 0, 2 * kPi, 3},
         100,
         2 * kPi / 3,
         {1}},
    };
    for (const auto& [g, tolerance] : Product(graphs, {10.0, 20.0})) {
        unit_ = g.unit;
        p_->styleSettings.hitTolerance = tolerance;
        Select(kToolIdFillPath);
        const ArtHandle graph = DrawGraph(g.graph);
        for (const int k : g.pieces) {
            for (const double f : {0.0, 0.02, 0.25, 0.5, 0.75}) {
                const double c = g.graph.m + (k + f) * g.piece;
                const double yc = g.graph.f(c);
                const ArtHandle segment =
                    Line({{kOriginX + unit_ * c, kOriginY + unit_ * (yc - 1)},
                          {kOriginX + unit_ * c, kOriginY + unit_ * (yc + 1)}});
                for (const double dq : {0.6, -0.6}) {
                    for (const bool path : {false, true}) {
                        SCOPED_TRACE(testing::Message()
                                     << g.name << ", tolerance " << tolerance
                                     << ", crossing at x = " << c << ", the point at " << c + dq
                                     << (path ? ", path" : ", region"));
                        Select(kToolIdFillPath);
                        a_->toolParams.option[0] = path ? 1 : 0;
                        const PlaneVector p = Doc(c, yc);
                        const PlaneVector below = Doc(c, yc - 0.6);
                        Click(below.x, below.y + 10);  // the segment becomes the traced curve
                        const PlaneVector start = ClickPick(below);
                        ClickCrossing(p, {0, 0});
                        const PlaneVector away = Doc(c + dq / 2, g.graph.f(c + dq / 2));
                        Click(away.x, away.y);  // the graph becomes the traced curve
                        ASSERT_EQ(a_->toolScratch.pickedArts[kFillTracedCurve], graph);
                        // The point fixed on the graph, where the pick snapped (to an anchor
                        // near it, or the point itself).
                        const PlaneVector q = ClickPick(Doc(c + dq, g.graph.f(c + dq)));
                        const double xq = (q.x - kOriginX) / unit_;
                        EXPECT_NEAR(q.y, Doc(xq, g.graph.f(xq)).y, kOnTheCurvePt);
                        CloseAndCompare(
                            start, {{start, p}, TrueGraph(g.graph.f, c, xq), {q, start}}, path);
                    }
                }
                ASSERT_EQ(sArt->DisposeArt(segment), kNoErr);
            }
        }
        ASSERT_EQ(sArt->DisposeArt(graph), kNoErr);
    }
}

// Two graphs that cross twice: from one crossing along the first graph to the other, along the
// second to a point fixed on it, and back to the start: the start clicked within a pixel of the
// crossing snaps to it ("교점"), and the outline runs between the graphs from crossing to
// crossing. Lines, parabolas and sines, their ranges shifted so that the crossings fall at, near
// and between anchors of both graphs; each direction along each graph first.
TEST_F(FillAlongGraphsTest, BetweenTwoGraphsFromCrossingToCrossing)
{
    const struct {
        const char* name;
        GraphInput first, second;  // at their ranges before the shift
        double x1, x2;             // the crossings' abscissae
        double unit;
    } pairs[] = {
        {"3 - x and x^2 + 1",
         {"3-x", [](double x) { return 3 - x; }, -2.5, 1.5, 10},
         {"x^2+1", [](double x) { return x * x + 1; }, -2.5, 1.5, 10},
         1,
         -2,
         50},
        {"3 - x and x^2 + 1 at precisions 5 and 100",
         {"3-x", [](double x) { return 3 - x; }, -3, 2, 5},
         {"x^2+1", [](double x) { return x * x + 1; }, -3, 2, 100},
         1,
         -2,
         50},
        {"x and x^2",
         {"x", [](double x) { return x; }, -0.5, 1.5, 10},
         {"x^2", [](double x) { return x * x; }, -0.5, 1.5, 10},
         0,
         1,
         100},
        {"sin x and cos x",
         {"\\sin x", [](double x) { return std::sin(x); }, 0, 2 * kPi, 10},
         {"\\cos x", [](double x) { return std::cos(x); }, 0, 2 * kPi, 10},
         kPi / 4,
         5 * kPi / 4,
         60},
        {"sin x and cos x at precision 3",
         {"\\sin x", [](double x) { return std::sin(x); }, -2.2, 4.1, 3},
         {"\\cos x", [](double x) { return std::cos(x); }, -2.2, 4.1, 3},
         kPi / 4,
         5 * kPi / 4,
         40},
        {"sin x and 1/2",
         {"\\sin x", [](double x) { return std::sin(x); }, -1.6, 3.2, 2},
         {"1/2", [](double) { return 0.5; }, -1.6, 3.2, 2},
         kPi / 6,
         5 * kPi / 6,
         80},
    };
    // Clicks within a pixel of the crossings.
    const PlaneVector offsets[] = {{0, 0}, {0.7, -0.7}, {-1, 0}, {0, 1}, {-0.6, 0.6}};
    int click = 0;
    for (const auto& [pair, tolerance] : Product(pairs, {10.0, 20.0})) {
        unit_ = pair.unit;
        p_->styleSettings.hitTolerance = tolerance;
        const double piece = (pair.first.n - pair.first.m) / pair.first.precision;
        for (const double shift : {0.0, 0.02, 0.25, 0.5, 0.75}) {
            GraphInput f = pair.first, g = pair.second;
            for (GraphInput* graph : {&f, &g}) {
                graph->m += shift * piece;
                graph->n += shift * piece;
            }
            Select(kToolIdFillPath);
            const ArtHandle graphs[] = {DrawGraph(f), DrawGraph(g)};
            for (const bool secondFirst : {false, true}) {
                for (const bool fromSecondCrossing : {false, true}) {
                    const GraphInput& a = secondFirst ? g : f;
                    const GraphInput& b = secondFirst ? f : g;
                    const double xa = fromSecondCrossing ? pair.x2 : pair.x1;
                    const double xb = fromSecondCrossing ? pair.x1 : pair.x2;
                    for (const bool path : {false, true}) {
                        SCOPED_TRACE(testing::Message()
                                     << pair.name << ", tolerance " << tolerance << ", shift "
                                     << shift << ": from x = " << xa << " along " << a.formula
                                     << " to " << xb << ", then along " << b.formula
                                     << (path ? ", path" : ", region"));
                        Select(kToolIdFillPath);
                        a_->toolParams.option[0] = path ? 1 : 0;
                        // Each graph becomes the traced one by a click on it between the
                        // crossings, half the tolerance off it away from the other graph.
                        const double xm = (xa + xb) / 2;
                        const auto pick = [&](const GraphInput& on, const GraphInput& other) {
                            const double off = on.f(xm) > other.f(xm) ? 0.5 : -0.5;
                            const PlaneVector at = Doc(xm, on.f(xm));
                            Click(at.x, at.y + off * tolerance);
                        };
                        pick(a, b);
                        ASSERT_EQ(a_->toolScratch.pickedArts[kFillTracedCurve],
                                  graphs[secondFirst ? 1 : 0]);
                        const PlaneVector start = Doc(xa, a.f(xa));
                        ClickCrossing(start, offsets[click++ % std::size(offsets)]);
                        const PlaneVector snapped{a_->picks[kFillStartX],
                                                  a_->picks[kFillStartX + 1]};
                        ClickCrossing(Doc(xb, a.f(xb)), offsets[click++ % std::size(offsets)]);
                        pick(b, a);
                        ASSERT_EQ(a_->toolScratch.pickedArts[kFillTracedCurve],
                                  graphs[secondFirst ? 0 : 1]);
                        const double x = xb + (xa - xb) / 3;
                        const PlaneVector q = ClickPick(Doc(x, b.f(x)));
                        const double xq = (q.x - kOriginX) / unit_;
                        EXPECT_NEAR(q.y, Doc(xq, b.f(xq)).y, kOnTheCurvePt);
                        CloseAndCompare(snapped,
                                        {TrueGraph(a.f, xa, xb), TrueGraph(b.f, xb, xq),
                                         TrueGraph(b.f, xq, xa)},
                                        path);
                    }
                }
            }
            for (const ArtHandle graph : graphs) ASSERT_EQ(sArt->DisposeArt(graph), kNoErr);
        }
    }
}

class PartialPathTest : public calctest::ToolSession {
protected:
    void SetUp() override
    {
        ToolSession::SetUp();
        if (HasFatalFailure()) return;
        Select(kToolIdGetPartialPath);
    }
};

TEST_F(PartialPathTest, PartOfAnOpenCurveReplacesIt)
{
    const ArtHandle curve = Curve(Parabola());
    Move(300, 300);
    EXPECT_EQ(a_->previewFlags.stepPreview, 0) << "nothing to click over empty space";
    EXPECT_FALSE(Click(20, 4));
    EXPECT_NEAR(a_->picks[0], 0.2, 1e-6);
    EXPECT_TRUE(Click(70, 49));
    EXPECT_EQ(t_.host.FindArt(curve), nullptr) << "the source is gone";
    const std::vector<const hostsim::Art*> arts = PathArts();
    ASSERT_EQ(arts.size(), 1u);
    ASSERT_EQ(arts[0]->segments.size(), 2u);
    EXPECT_NEAR(arts[0]->segments[0].p.x, 20, 1e-6);
    EXPECT_NEAR(arts[0]->segments[1].p.x, 70, 1e-6);
    const ArtworkPoint m = Middle(arts[0]->segments[0], arts[0]->segments[1]);
    EXPECT_NEAR(m.y, m.x * m.x / 100, 1e-6);
    EXPECT_TRUE(arts[0]->style.strokePaint) << "in the source's style";
}

// On a closed curve Alt at the second click takes the other arc.
TEST_F(PartialPathTest, ClosedCurveArcs)
{
    const struct {
        const char* name;
        bool alt;
        std::vector<ArtworkPoint> anchors;
    } cases[] = {
        {"the direct arc", false, {{50, 0}, {100, 0}, {100, 100}, {50, 100}}},
        {"Alt: the complementary arc", true, {{50, 0}, {0, 0}, {0, 100}, {50, 100}}},
    };
    double offset = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select(kToolIdGetPartialPath);
        const ArtHandle square =
            Line({{offset, 0}, {offset + 100, 0}, {offset + 100, 100}, {offset, 100}}, true);
        Click(offset + 50, 0);
        EXPECT_TRUE(Click(offset + 50, 100, c.alt));
        EXPECT_EQ(t_.host.FindArt(square), nullptr);
        const std::vector<const hostsim::Art*> arts = PathArts();
        ASSERT_FALSE(arts.empty());
        const std::vector<PathSegment>& s = arts.back()->segments;
        ASSERT_EQ(s.size(), c.anchors.size());
        for (std::size_t k = 0; k < s.size(); ++k) {
            EXPECT_NEAR(s[k].p.x, offset + c.anchors[k].x, 1e-6) << k;
            EXPECT_NEAR(s[k].p.y, c.anchors[k].y, 1e-6) << k;
        }
        offset += 200;
    }
}

// A second click at the first one's place commits nothing, so the curve must stay; so must it
// when the second click finds no point on it.
TEST_F(PartialPathTest, ClicksThatMakeNoPartKeepTheCurve)
{
    const ArtHandle curve = Curve(Parabola());
    for (ArtworkPoint second : {ArtworkPoint{50, 25}, ArtworkPoint{300, 300}}) {
        SCOPED_TRACE(second.x);
        Select(kToolIdGetPartialPath);
        Click(50, 25);
        Click(second.x, second.y);
        EXPECT_NE(t_.host.FindArt(curve), nullptr);
        EXPECT_EQ(PathArts().size(), 1u);
    }
}

// At a crossing the snap may leave the line's parameter unset; the first pick then takes the
// crossing's parameter on its curve, not one segment back.
TEST_F(PartialPathTest, FirstPickAtACrossingHasItsParameter)
{
    Line({{0, 50}, {100, 50}});
    Line({{50, 0}, {50, 100}});
    Move(51, 51);
    ASSERT_EQ(a_->previewFlags.stepPreview, 1);
    EXPECT_NEAR(a_->picks[0], 0.5, 1e-6);
}

}  // namespace
