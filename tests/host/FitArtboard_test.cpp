// The host action that fits the artboard to the artwork: the artboard takes the visible bounds
// of the art, so that an exported page holds whole strokes (width, caps, joins and miters,
// arrowheads), while an unpainted path still counts with its curve.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hostsim/HostApp.h"

namespace {

using hostsim::HostApp;

// A stroke of the width with cap (0 butt, 1 round, 2 square), join (0 miter, 1 round, 2 bevel)
// and miter limit.
PathStyle Stroke(double width, int cap, int join, double miterLimit = 4)
{
    PathStyle style = hostsim::BlackStroke(width);
    style.stroke.cap = cap;
    style.stroke.join = join;
    style.stroke.miterLimit = miterLimit;
    return style;
}

class FitArtboardTest : public ::testing::Test {
protected:
    void SetUp() override { host_.NewDocument(600, 400); }

    // Plays the fit as the export of the selection does; the first artboard afterwards.
    ArtworkRect Fit()
    {
        ActionParamValueRef block = nullptr;
        EXPECT_EQ(actions_->NewActionParamValue(&block), kNoErr);
        actions_->SetActionParamString(block, ActionKey("itnm"), "Fit Artboard to artwork bounds");
        EXPECT_EQ(
            actions_->PlayActionEventWithBlock("adobe_commandManager", kActionDialogOff, block),
            kNoErr);
        actions_->DisposeActionParamValue(block);
        return host_.CurrentDocument()->artboards.at(0);
    }

    HostApp host_;
    const ActionManagerSuite* actions_ = HostApp::Suite<ActionManagerSuite>();
};

void ExpectRect(const ArtworkRect& got, const ArtworkRect& want, double tolerance,
                const std::string& what)
{
    EXPECT_NEAR(got.left, want.left, tolerance) << what;
    EXPECT_NEAR(got.top, want.top, tolerance) << what;
    EXPECT_NEAR(got.right, want.right, tolerance) << what;
    EXPECT_NEAR(got.bottom, want.bottom, tolerance) << what;
}

// One path alone in the document and the artboard it is fitted to.
TEST_F(FitArtboardTest, TheArtboardHoldsTheWholeStroke)
{
    // The spike: from (0, 0) to (100, 10) and back to (0, 20), its segments at atan 0.1 to the
    // x axis. A 4 pt stroke's corner reaches 2 / sin(atan 0.1) = 2 sqrt(1.01) / 0.1 = 20.0998
    // beyond the corner when mitred (more than 4 half widths), 2 sin(atan 0.1) = 0.1990 when
    // bevelled; its butt ends reach as far to the left and 2 cos(atan 0.1) = 1.9901 up and down.
    const std::vector<ArtworkPoint> spike = {{0, 0}, {100, 10}, {0, 20}};
    const double miter = 2 * std::sqrt(1.01) / 0.1;
    const double across = 2 * 0.1 / std::sqrt(1.01);
    const double along = 2 / std::sqrt(1.01);
    const struct {
        const char* name;
        std::vector<ArtworkPoint> points;
        bool closed;
        PathStyle style;
        ArtworkRect artboard;
    } cases[] = {
        {"an unpainted rectangle counts with its outline",
         {{100, 100}, {172, 100}, {172, 136}, {100, 136}},
         true,
         PathStyle{},
         {100, 136, 172, 100}},
        {"a square's 4 pt stroke: half outside, mitred corners",
         {{100, 100}, {200, 100}, {200, 200}, {100, 200}},
         true,
         Stroke(4, 0, 0),
         {98, 202, 202, 98}},
        {"a line with butt caps", {{0, 50}, {100, 50}}, false, Stroke(4, 0, 0), {0, 52, 100, 48}},
        {"a line with round caps", {{0, 50}, {100, 50}}, false, Stroke(4, 1, 0), {-2, 52, 102, 48}},
        {"a line with square caps",
         {{0, 50}, {100, 50}},
         false,
         Stroke(4, 2, 0),
         {-2, 52, 102, 48}},
        {"a sharp corner mitred within a miter limit of 11",
         spike,
         false,
         Stroke(4, 0, 0, 11),
         {-across, 20 + along, 100 + miter, -along}},
        {"the same corner bevelled by a miter limit of 4",
         spike,
         false,
         Stroke(4, 0, 0, 4),
         {-across, 20 + along, 100 + across, -along}},
        {"the same corner with a bevel join",
         spike,
         false,
         Stroke(4, 0, 2, 11),
         {-across, 20 + along, 100 + across, -along}},
    };
    for (const auto& c : cases) {
        host_.NewDocument(600, 400);
        host_.AddStraightPath(c.points, c.closed, c.style, false);
        ExpectRect(Fit(), c.artboard, 0.01, c.name);
    }
}

// A stroke too wide to measure, near the origin or far from it, never gives the artboard a side
// that is not a finite number: a stroke whose reach is finite counts with its reach (half its
// width at least), one whose reach overflows leaves the square's outline alone.
TEST_F(FitArtboardTest, AnUnmeasurablyWideStrokeLeavesTheArtboardFinite)
{
    const struct {
        const char* name;
        double at, width, reach;
    } cases[] = {
        {"near the origin, 1e308 wide", 100, 1e308, 0},
        {"near the origin, 1e200 wide", 100, 1e200, 5e199},
        {"far out, 1e308 wide", 5e5, 1e308, 0},
        {"far out, 1e200 wide", 5e5, 1e200, 5e199},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host_.NewDocument(600, 400);
        const double a = c.at, b = c.at + 100;
        host_.AddStraightPath({{a, a}, {b, a}, {b, b}, {a, b}}, true, Stroke(c.width, 2, 0), false);
        const ArtworkRect r = Fit();
        for (const double side : {r.left, r.top, r.right, r.bottom})
            EXPECT_TRUE(std::isfinite(side)) << side;
        EXPECT_LE(r.left, a - c.reach);
        EXPECT_GE(r.top, b + c.reach);
        EXPECT_GE(r.right, b + c.reach);
        EXPECT_LE(r.bottom, a - c.reach);
    }
}

// A point text counts with its glyphs, near the origin and far from it: the artboard starts at
// its anchor and holds its three letters above the baseline, never reaching back to the origin.
TEST_F(FitArtboardTest, AFarTextCountsWhereItIs)
{
    for (const double at : {100.0, 3e5, 6e5, 1e7}) {
        SCOPED_TRACE(at);
        host_.NewDocument(600, 400);
        host_.AddPointText({at, at}, u"ABC");
        const ArtworkRect r = Fit();
        EXPECT_NEAR(r.left, at, 1) << "the anchor";
        EXPECT_GT(r.right, at + 10) << "the letters";
        EXPECT_GT(r.top, at + 5) << "above the baseline";
        EXPECT_NEAR(r.bottom, at, 5) << "the baseline";
    }
}

// An arrowhead at the end of a line reaches past the line's end by its symbol's length times
// the stroke width; hidden art and a hidden layer's art do not count.
TEST_F(FitArtboardTest, ArrowheadsCountHiddenArtDoesNot)
{
    // A triangle 3 units long and 2 wide behind its tip at the origin, pointing along +x.
    hostsim::SymbolShape head;
    head.segments = {{{0, 0}, {0, 0}, {0, 0}, true},
                     {{-3, 1}, {-3, 1}, {-3, 1}, true},
                     {{-3, -1}, {-3, -1}, {-3, -1}, true}};
    head.closed = true;
    head.style.fillPaint = true;
    head.style.fill.color = hostsim::GrayColor(1);
    const hostsim::ObjectId symbol = host_.AddSymbol(u"화살표 1", {head});
    const ArtHandle line =
        host_.AddStraightPath({{100, 100}, {200, 100}}, false, Stroke(2, 0, 0), false);
    hostsim::Art& art = *host_.FindArt(line);
    hostsim::EffectValue arrows;
    arrows.kind = hostsim::EffectValue::Kind::Arrowheads;
    arrows.arrowheads.endSymbol = symbol;
    arrows.arrowheads.endScale = 150;
    hostsim::EffectValue params;
    params.kind = hostsim::EffectValue::Kind::Dictionary;
    params.entries = {{hostsim::kArrowheadsKey, arrows}};
    art.hasEffects = true;
    art.effects = {{hostsim::kStrokeParamsKey, params}};
    // The head, 2 x 150 / 100 = 3 points a unit, from x 191 to its tip at 200, 3 above and below.
    ExpectRect(Fit(), {100, 103, 200, 97}, 0.01, "the arrowhead");

    const ArtHandle hidden =
        host_.AddStraightPath({{-500, -500}, {900, 900}}, false, Stroke(2, 0, 0), false);
    host_.FindArt(hidden)->userAttrs |= kArtHidden;
    host_.AddLayer("hidden", true, false);
    host_.AddStraightPath({{-400, -400}, {800, 800}}, false, Stroke(2, 0, 0), false);
    ExpectRect(Fit(), {100, 103, 200, 97}, 0.01, "with hidden art");
}

}  // namespace
