// The fill-path and partial-path tools driven by clicks in the stand-in host: a region and a
// path traced along a curve, the figure after an Alt close, a part of an open and of a closed
// curve, and clicks that must leave the curve alone.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "annotator/ToolScratchNames.h"
#include "calculustools/PathEditTools.h"
#include "calculustools/ToolSession.h"
#include "hostaccess/HostSuites.h"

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
