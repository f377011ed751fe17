// The line-style tools in the real plug-in: the preview outlines the curve under the cursor in
// the tool's style, the hints, and the click that restyles the curve with the group's
// "RemoveFill" set from the tool panel.

#include <gtest/gtest.h>

#include <string>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "hostsim/HostApp.h"
#include "panels/PanelHandlerTest.h"

namespace {

constexpr const char* kClickHint = "클릭하면 해당 곡선의 양식을 바꿉니다.";
constexpr const char* kApproachHint = "양식을 바꾸고 싶은 곡선 근처에 커서를 갖다 대십시오.";

class LineStyleToolTest : public paneltest::PanelHandlerTest {
protected:
    // A closed square filled yellow with a thin black stroke, corners (100, 100) - (300, 300).
    ArtHandle FilledSquare()
    {
        PathStyle style = hostsim::BlackStroke(1.0);
        style.fillPaint = true;
        style.fill.color = hostsim::ProcessColor(0, 0, 1, 0);
        return t_.host.AddStraightPath({{100, 100}, {300, 100}, {300, 300}, {100, 300}}, true,
                                       style, false);
    }

    // The cursor at (x, y) and the draw that runs the preview.
    void MoveTo(double x, double y)
    {
        ASSERT_EQ(t_.host.TrackCursor({x, y}, 0), kNoErr);
        ASSERT_EQ(t_.host.DrawAnnotations(), kNoErr);
    }
};

// Each tool outlines the curve in its own line slot with commit kind 1, the closed bit of the
// curve, and the curve as the entry's art; away from curves there is no outline.
TEST_F(LineStyleToolTest, PreviewOutlinesTheCurveInTheToolsStyle)
{
    const ArtHandle square = FilledSquare();
    for (int32_t toolId = kToolIdToNormalLine1; toolId <= kToolIdToDashedLine5; ++toolId) {
        SCOPED_TRACE(toolId);
        Select(toolId);
        MoveTo(102, 200);
        ASSERT_EQ(a_->figureList.PathCount(), 1);
        const StyleWord expected = static_cast<StyleWord>(toolId - 10) | 0x13ffc0 | 0x40000;
        EXPECT_EQ(a_->figureList.styleWords[0], expected);
        EXPECT_EQ(a_->figureList.referenceArts[0], square);
        EXPECT_EQ(a_->previewFlags.styleChangeReady, 1);
        EXPECT_EQ(a_->hintText, kClickHint);
    }
    EXPECT_EQ(a_->figureList.styleWords[0] & ~0x40000u, 0x13ffc9u);

    Select(kToolIdToDashedLine3);
    a_->showHints = 1;
    MoveTo(200, 200);  // inside the square, far from its edges
    EXPECT_EQ(a_->previewFlags.styleChangeReady, 0);
    EXPECT_EQ(a_->hintText, kApproachHint);
}

// Without a hit the hint is set only while hints are on; with a hit that is not a path nothing
// is outlined and the hint asks to come nearer.
TEST_F(LineStyleToolTest, HintsWithoutAPathUnderTheCursor)
{
    Select(kToolIdToDashedLine3);
    a_->hitFound = 0;
    a_->showHints = 0;
    a_->hintText = "earlier";
    EXPECT_TRUE(a_->PreviewLineStyleChange(nullptr));
    EXPECT_EQ(a_->hintText, "earlier");
    a_->showHints = 1;
    EXPECT_TRUE(a_->PreviewLineStyleChange(nullptr));
    EXPECT_EQ(a_->hintText, kApproachHint);

    const ArtHandle text = t_.host.AddPointText({50, 50}, u"x");
    a_->showHints = 0;
    a_->hitFound = 1;
    a_->curveHits = {{text, 1.0}};
    a_->previewFlags.styleChangeReady = 1;
    EXPECT_TRUE(a_->PreviewLineStyleChange(nullptr));
    EXPECT_EQ(a_->figureList.PathCount(), 0);
    EXPECT_EQ(a_->previewFlags.styleChangeReady, 0);
    EXPECT_EQ(a_->hintText, kApproachHint);
}

// The click gives the curve the stroke of the tool's style and keeps its fill; "RemoveFill" set
// from the panel for any tool of the group takes the fill away for all ten.
TEST_F(LineStyleToolTest, ClickRestylesAndRemoveFillAppliesToTheGroup)
{
    const ArtHandle square = FilledSquare();
    Select(kToolIdToDashedLine3);
    MoveTo(102, 200);
    ASSERT_EQ(t_.host.MouseDown({102, 200}, 0), kNoErr);
    PathStyle style = t_.host.FindArt(square)->style;
    EXPECT_EQ(style.stroke.width, p_->pathStyles[7].stroke.width);
    ASSERT_EQ(style.stroke.dash.length, 2);
    EXPECT_EQ(style.stroke.dash.array[0], p_->pathStyles[7].stroke.dash.array[0]);
    EXPECT_TRUE(style.fillPaint);

    Send(&Sorvane::toolPanel,
         paneltest::Pairs{{"toolSet", "1"}, {"toolidx", "3"}, {"check1", "1"}});
    Select(kToolIdToNormalLine1);
    MoveTo(102, 200);
    ASSERT_EQ(t_.host.MouseDown({102, 200}, 0), kNoErr);
    style = t_.host.FindArt(square)->style;
    EXPECT_EQ(style.stroke.width, p_->pathStyles[0].stroke.width);
    EXPECT_EQ(style.stroke.dash.length, 0);
    EXPECT_FALSE(style.fillPaint);
}

}  // namespace
