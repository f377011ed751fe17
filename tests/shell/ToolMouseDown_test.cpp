// The tool mouse-down of the real plug-in in the stand-in host: the step rule of every tool
// with its options and Alt, what a click commits, restyles, keeps locked and disposes of, the
// fill, polynomial, align and coordinate rules, deferred path cuts and a locked layer.

#include <gtest/gtest.h>

#include <string>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "figures/FigureList.h"
#include "hostsim/HostApp.h"
#include "plugin/Sorvane.h"
#include "shell/StartupTestHost.h"

namespace {

constexpr ArtworkPoint kClick{100, 100};

// A solid line 1 entry without colour slots, of this commit kind, from a tool.
constexpr StyleWord CommittedStyle(int32_t kind)
{
    return (static_cast<StyleWord>(kind) << 20) | 0x3ffc0u;
}

class ToolMouseDownTest : public shelltest::StartedPluginTest {
protected:
    void SetUp() override
    {
        StartedPluginTest::SetUp();
        if (HasFatalFailure()) return;
        p_->switchToSelectionToolWhenToolFinished = 1;
    }

    // Selects the tool of this ToolId afresh.
    void Select(int32_t toolId)
    {
        ASSERT_EQ(t_.host.SelectTool(t_.host.FromHandle(
                      p_->toolHandles[ToolGroupFromId(toolId)][ToolIndexFromId(toolId)])),
                  kNoErr);
        ASSERT_EQ(p_->toolId, toolId);
    }

    // A click after a cursor message with or without Alt. Returns whether the tool's figure was
    // finished (the host was switched to its selection tool).
    bool Click(bool alt)
    {
        t_.host.TrackCursor(kClick, alt ? kModifierOption : 0);
        t_.host.selectedToolName.clear();
        EXPECT_EQ(t_.host.MouseDown(kClick, alt ? kModifierOption : 0), kNoErr);
        return t_.host.selectedToolName == "Adobe Select Tool";
    }

    // The number of path arts of the current document.
    std::size_t DocumentArtCount() const
    {
        std::size_t count = 0;
        for (const auto& [id, art] : t_.host.CurrentDocument()->arts) {
            count += art.kind == hostsim::ArtKind::Path ? 1 : 0;
        }
        return count;
    }
};

// (tool, options, check, Alt, step before) -> (step after, finished) with a preview that asked
// for a step. "Advance by n" wraps to 0 at n; Alt keeps most tools at their step.
TEST_F(ToolMouseDownTest, StepRulesByToolOptionsAndAlt)
{
    const struct {
        const char* name;
        int32_t tool;
        int32_t option[3];
        int32_t check0;
        int32_t pickStateA;
        bool alt;
        int32_t step;
        int32_t after;
        bool finished;
    } cases[] = {
        {"length, both 0: first point", 0, {0, 0, 0}, 0, -1, false, 0, 1, false},
        {"length, both 0: second point", 0, {0, 0, 0}, 0, -1, false, 1, 0, true},
        {"length, method 1 without parameter: by 3", 0, {0, 0, 1}, 0, -1, false, 1, 2, false},
        {"length, method 1 without parameter: last", 0, {0, 0, 1}, 0, -1, false, 2, 0, true},
        {"length, method 1 with parameter 2: by 2", 0, {0, 2, 1}, 0, -1, false, 1, 0, true},
        {"length, other pair: stays", 0, {0, 1, 0}, 0, -1, false, 1, 1, false},
        {"length, method 1 with parameter 1: by 2", 0, {0, 1, 1}, 0, -1, false, 0, 1, false},
        {"length with Alt: stays", 0, {0, 0, 0}, 0, -1, true, 1, 1, false},
        {"angle, no parameter", 1, {0, 0, 0}, 0, -1, false, 1, 0, true},
        {"angle with parameter: stays", 1, {1, 0, 0}, 0, -1, false, 1, 1, false},
        {"angle with Alt: stays", 1, {0, 0, 0}, 0, -1, true, 1, 1, false},
        {"equal length, select type 1", 2, {1, 0, 0}, 0, -1, false, 0, 1, false},
        {"equal length, select type 0: stays", 2, {0, 0, 0}, 0, -1, false, 0, 0, true},
        {"parallel mark with Alt: stays", 4, {1, 0, 0}, 0, -1, true, 0, 0, false},
        {"equal length with Alt: stays", 2, {1, 0, 0}, 0, -1, true, 1, 1, false},
        {"parallel mark, select type 1", 4, {1, 0, 0}, 0, -1, false, 1, 0, true},
        {"dot keeps its step", 3, {0, 0, 0}, 0, -1, false, 0, 0, true},
        {"dot with Alt: not finished", 3, {0, 0, 0}, 0, -1, true, 0, 0, false},
        {"solid line 1 keeps its step", 10, {0, 0, 0}, 0, -1, false, 0, 0, true},
        {"dashed line 5 keeps its step", 19, {0, 0, 0}, 0, -1, false, 0, 0, true},
        {"perpendicular", 20, {0, 0, 0}, 0, -1, false, 0, 1, false},
        {"perpendicular with Alt: stays", 20, {0, 0, 0}, 0, -1, true, 1, 1, false},
        {"line through two points", 26, {0, 0, 0}, 0, -1, false, 1, 0, true},
        {"parallel line", 21, {0, 0, 0}, 0, -1, false, 1, 0, true},
        {"angle division keeps its step", 22, {0, 0, 0}, 0, -1, false, 1, 1, false},
        {"parallel tangent", 24, {0, 0, 0}, 0, -1, false, 0, 1, false},
        {"tangent from a point with Alt: stays", 25, {0, 0, 0}, 0, -1, true, 1, 1, false},
        {"tangent keeps its step", 23, {0, 0, 0}, 0, -1, false, 0, 0, true},
        {"circle, method 0: first click", 50, {0, 0, 0}, 0, -1, false, 0, 1, false},
        {"circle, method 0: second click", 50, {0, 0, 0}, 0, -1, false, 1, 0, true},
        {"circle, method 0: Alt on the second", 50, {0, 0, 0}, 0, -1, true, 1, 1, false},
        {"circle, method 0: Alt on the first", 50, {0, 0, 0}, 0, -1, true, 0, 1, false},
        {"circle, method 2: by 3", 50, {2, 0, 0}, 0, -1, false, 1, 2, false},
        {"circle, method 2: Alt on the third", 50, {2, 0, 0}, 0, -1, true, 2, 2, false},
        {"circle, method 1: by 2", 50, {1, 0, 0}, 0, -1, false, 1, 0, true},
        {"circle, method 3: stays", 50, {3, 0, 0}, 0, -1, false, 1, 1, false},
        {"parabola", 51, {0, 0, 0}, 0, -1, false, 1, 0, true},
        {"parabola: Alt on the first", 51, {0, 0, 0}, 0, -1, true, 0, 1, false},
        {"parabola: Alt on the second", 51, {0, 0, 0}, 0, -1, true, 1, 1, false},
        {"ellipse: third click", 52, {0, 0, 0}, 0, -1, false, 2, 0, true},
        {"ellipse: Alt on the third", 52, {0, 0, 0}, 0, -1, true, 2, 2, false},
        {"hyperbola: Alt on the second", 53, {0, 0, 0}, 0, -1, true, 1, 2, false},
        {"hyperbola: third click", 53, {0, 0, 0}, 0, -1, false, 2, 0, true},
        {"translation", 100, {0, 0, 0}, 0, -1, false, 1, 0, true},
        {"translation with Alt: stays", 100, {0, 0, 0}, 0, -1, true, 1, 1, false},
        {"scale", 101, {0, 0, 0}, 0, -1, false, 2, 0, true},
        {"scale: Alt on the second", 101, {0, 0, 0}, 0, -1, true, 1, 2, false},
        {"rotation: Alt on the third", 102, {0, 0, 0}, 0, -1, true, 2, 2, false},
        {"reflection keeps its step", 103, {0, 0, 0}, 0, -1, false, 1, 1, false},
        {"point symmetry keeps its step", 104, {0, 0, 0}, 0, -1, false, 0, 0, true},
        {"one-direction scale", 105, {0, 0, 0}, 0, -1, false, 1, 2, false},
        {"one-direction scale: Alt on the third", 105, {0, 0, 0}, 0, -1, true, 2, 2, false},
        {"polynomial: first point", 120, {0, 0, 0}, 0, -1, false, 0, 1, false},
        {"polynomial: second point", 120, {0, 0, 0}, 0, -1, false, 1, 2, false},
        {"polynomial: finished", 120, {0, 0, 0}, 0, -1, false, 2, 0, true},
        {"polynomial: Alt adds a point", 120, {0, 0, 0}, 0, -1, true, 2, 3, false},
        {"polynomial: Alt past the eighth pick stays", 120, {0, 0, 0}, 0, -1, true, 7, 7, false},
        {"polynomial: a point with two conditions", 120, {0, 0, 0}, 0, 2, false, 0, 2, false},
        {"polynomial: two conditions past the eighth pick stay",
         120,
         {0, 0, 0},
         0,
         2,
         true,
         6,
         6,
         false},
        {"polynomial: a singular pick neither advances", 120, {0, 0, 0}, 0, 0, true, 3, 3, false},
        {"polynomial: nor finishes", 120, {0, 0, 0}, 0, 0, false, 3, 3, false},
        {"rectangles, axis method 1: by 3", 121, {0, 0, 1}, 0, -1, false, 2, 0, true},
        {"rectangles, axis method 3: by 4", 121, {0, 0, 3}, 0, -1, false, 2, 3, false},
        {"rectangles, axis method 3: last", 121, {0, 0, 3}, 0, -1, false, 3, 0, true},
        {"rectangles read option 2 only", 121, {0, 3, 0}, 0, -1, false, 2, 0, true},
        {"integral area, axis method 3", 122, {0, 3, 0}, 0, -1, false, 3, 0, true},
        {"integral area read option 1 only", 122, {0, 0, 3}, 0, -1, false, 2, 0, true},
        {"align, direction 0: one click", 141, {0, 0, 0}, 0, -1, false, 0, 0, true},
        {"align, direction 2: first", 141, {2, 0, 0}, 0, -1, false, 0, 1, false},
        {"align, direction 2: second", 141, {2, 0, 0}, 0, -1, false, 1, 0, true},
        {"align, direction 2 with Alt", 141, {2, 0, 0}, 0, -1, true, 1, 1, false},
        {"partial path", 142, {0, 0, 0}, 0, -1, false, 0, 1, false},
        {"partial path, second click", 142, {0, 0, 0}, 0, -1, false, 1, 0, true},
        {"origin and unit, by 2", 160, {0, 0, 0}, 0, -1, false, 1, 0, true},
        {"unit only, by 1", 160, {0, 1, 0}, 0, -1, false, 0, 0, true},
        {"set type 2: stays", 160, {0, 2, 0}, 0, -1, false, 1, 1, false},
        {"axis, order 0: by 6", 161, {0, 0, 0}, 1, -1, false, 4, 5, false},
        {"axis, order 2: by 3", 161, {2, 0, 0}, 0, -1, false, 2, 0, true},
        {"axis, order 1: last of 6", 161, {1, 0, 0}, 0, -1, false, 5, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.tool);
        a_->step = c.step;
        a_->toolParams.option[0] = c.option[0];
        a_->toolParams.option[1] = c.option[1];
        a_->toolParams.option[2] = c.option[2];
        a_->toolParams.check[0] = c.check0;
        a_->toolScratch.pickStateA = c.pickStateA;
        a_->previewFlags = ToolPreviewFlags{};
        a_->previewFlags.stepPreview = 1;
        const bool finished = Click(c.alt);
        EXPECT_EQ(a_->step, c.after);
        EXPECT_EQ(finished, c.finished);
        EXPECT_EQ(a_->previousStep, c.step >= 1 ? c.step : -1);
        EXPECT_EQ(a_->mode, kModeToolPreview);
    }
}

// The click commits the tool's kind-1 entries whenever the preview marked them ready; the
// result kept for the tool stays locked until the next tool selection.
TEST_F(ToolMouseDownTest, ReadyFigureIsCommittedAndCollectedResultsStayLocked)
{
    Select(20);
    a_->figureList.AddSegment(0, 0, 100, 0, CommittedStyle(1), 0, BlackColor, NoArrowheads);
    a_->figureList.AddSegment(0, 0, 0, 100, CommittedStyle(0), 0, BlackColor, NoArrowheads);
    a_->previewFlags.resultReady = 1;
    a_->previewFlags.collectResult = 1;
    const std::size_t before = DocumentArtCount();
    Click(true);
    EXPECT_EQ(DocumentArtCount(), before + 1);  // only the committed kind
    ASSERT_EQ(p_->collectedArts.size(), 1u);
    EXPECT_NE(t_.host.FindArt(p_->collectedArts[0])->userAttrs & kArtLocked, 0);
    EXPECT_EQ(a_->step, 0);  // a ready result without a step preview keeps the step

    const ArtHandle kept = p_->collectedArts[0];
    Select(21);
    EXPECT_EQ(t_.host.FindArt(kept)->userAttrs & kArtLocked, 0);
}

// Nothing happens on a layer that cannot be edited, except that the tool previews go on.
TEST_F(ToolMouseDownTest, ClickOnALockedLayerDoesNothing)
{
    Select(50);
    t_.host.AddLayer("locked", false, true);
    const std::size_t before = DocumentArtCount();
    a_->step = 1;
    a_->mode = kModeIdle;
    a_->figureList.AddSegment(0, 0, 100, 0, CommittedStyle(1), 0, BlackColor, NoArrowheads);
    a_->previewFlags.resultReady = 1;
    a_->previewFlags.stepPreview = 1;
    a_->cutPoints[reinterpret_cast<ArtHandle>(0x10)] = {0.5};
    EXPECT_FALSE(Click(false));
    EXPECT_EQ(a_->mode, kModeToolPreview);
    EXPECT_EQ(a_->step, 1);
    EXPECT_EQ(p_->currentLayerEditable, 0);
    EXPECT_EQ(DocumentArtCount(), before);
    EXPECT_TRUE(p_->pathCuts.empty());
}

// A click whose preview refused a number field commits nothing of what is marked ready, applies
// no transform or cut, keeps the step and the tool, with Alt or without, and says the field in
// one alert per click; a preview that only named the field (a pick before the figure) takes its
// click as usual.
TEST_F(ToolMouseDownTest, ClickRefusedForAFieldOnlySaysSo)
{
    for (const bool alt : {false, true}) {
        SCOPED_TRACE(alt ? "Alt" : "no Alt");
        Select(kToolIdParallelDuzoveviv);
        a_->toolParams.option[0] = 1;
        a_->toolParams.numeric[0] = 2.5;
        a_->step = 1;
        a_->figureList.AddSegment(0, 0, 100, 0, CommittedStyle(1), 0, BlackColor, NoArrowheads);
        a_->previewFlags.resultReady = 1;
        a_->previewFlags.stepPreview = 1;
        a_->previewFlags.transformReady = 1;
        a_->cutPoints[reinterpret_cast<ArtHandle>(0x10)] = {0.5};
        a_->fieldRefusal = ToolFieldRefusal{"hint", 0, CountField(1, 1000)};
        const std::size_t arts = DocumentArtCount();
        const std::size_t alerts = t_.host.alerts.size();
        EXPECT_FALSE(Click(alt));
        ASSERT_EQ(t_.host.alerts.size(), alerts + 1);
        EXPECT_EQ(t_.host.alerts.back(),
                  "평행 표시의 개수: 1 이상 1000 이하의 정수를 입력하세요.\n");
        EXPECT_EQ(DocumentArtCount(), arts);
        EXPECT_EQ(a_->step, 1);
        EXPECT_EQ(a_->figureList.PathCount(), 1);
        EXPECT_TRUE(p_->pathCuts.empty());
        EXPECT_EQ(p_->toolId, kToolIdParallelDuzoveviv);
    }

    // Only named: the first of two points is picked.
    a_->step = 0;
    a_->previewFlags = ToolPreviewFlags{};
    a_->previewFlags.stepPreview = 1;
    a_->fieldRefusal = ToolFieldRefusal{"hint", -1, ToolFieldRange{}};
    const std::size_t alerts = t_.host.alerts.size();
    EXPECT_FALSE(Click(false));
    EXPECT_EQ(a_->step, 1);
    EXPECT_EQ(t_.host.alerts.size(), alerts);
}

// The line-style tools give the curve under the cursor the stroke of their style and, with the
// group's "RemoveFill" set, take its fill away.
TEST_F(ToolMouseDownTest, LineStyleToolRestylesTheCurveUnderTheCursor)
{
    for (int32_t removeFill : {0, 1}) {
        SCOPED_TRACE(removeFill);
        PathStyle filled = hostsim::BlackStroke(1.0);
        filled.fillPaint = true;
        filled.fill.color = hostsim::ProcessColor(0, 0, 1, 0);
        const ArtHandle curve =
            t_.host.AddStraightPath({{0, 0}, {50, 50}, {100, 0}}, false, filled, false);
        Select(17);  // dashed line 3
        p_->toolInput.checkValue[1][0][0] = removeFill;
        ASSERT_TRUE(a_->figureList.AddArtOutline(curve, CommittedStyle(0), BlackColor, BlackColor));
        a_->previewFlags.styleChangeReady = 1;
        Click(false);
        const PathStyle& style = t_.host.FindArt(curve)->style;
        EXPECT_TRUE(style.strokePaint);
        EXPECT_EQ(style.stroke.width, p_->pathStyles[7].stroke.width);
        EXPECT_EQ(style.stroke.dash.length, p_->pathStyles[7].stroke.dash.length);
        EXPECT_EQ(style.stroke.dash.array[0], p_->pathStyles[7].stroke.dash.array[0]);
        EXPECT_EQ(style.fillPaint, removeFill == 0);
    }
}

// The polynomial tool's finishing click also commits its kind-3 entries.
TEST_F(ToolMouseDownTest, FinishedPolynomialCommitsItsSecondKind)
{
    Select(120);
    a_->step = 2;
    a_->figureList.AddSegment(0, 0, 100, 0, CommittedStyle(3), 0, BlackColor, NoArrowheads);
    a_->previewFlags.stepPreview = 1;
    const std::size_t before = DocumentArtCount();
    ASSERT_TRUE(Click(false));
    EXPECT_EQ(DocumentArtCount(), before + 1);
    EXPECT_TRUE(a_->figureList.anchors.empty());  // the finished tool starts afresh

    // While points are added the second kind waits, and the confirmed system grows with them.
    Select(120);
    a_->step = 2;
    a_->toolScratch.polyInverseNext[0][0] = 5.0;
    a_->toolScratch.polyInverseNext[1][1] = 6.0;
    a_->toolScratch.polyInverseNext[2][2] = 7.0;
    a_->figureList.AddSegment(0, 0, 100, 0, CommittedStyle(3), 0, BlackColor, NoArrowheads);
    a_->previewFlags.stepPreview = 1;
    a_->toolScratch.pickFlags[0] = 1;
    EXPECT_FALSE(Click(true));
    EXPECT_EQ(a_->step, 3);
    EXPECT_EQ(DocumentArtCount(), before + 1);
    EXPECT_EQ(a_->toolScratch.polyInverse[1][1], 6.0);
    EXPECT_EQ(a_->toolScratch.polyInverse[2][2], 0.0);
    EXPECT_EQ(a_->toolScratch.pickFlags[2], 1);
}

// The coordinate tools remember the origin and the unit they set.
TEST_F(ToolMouseDownTest, CoordinateToolsRememberTheAxis)
{
    Select(160);
    a_->picks[0] = 10;
    a_->picks[1] = 20;
    a_->picks[4] = 75;
    a_->previewFlags.stepPreview = 1;
    Click(false);
    EXPECT_EQ(p_->lastAxisValid, 1);
    EXPECT_EQ(p_->lastAxisOriginX, 10);
    EXPECT_EQ(p_->lastAxisOriginY, 20);
    a_->picks[4] = 80;
    a_->previewFlags.stepPreview = 1;
    Click(false);
    EXPECT_EQ(p_->lastAxisUnit, 80);

    Select(161);
    p_->lastAxisValid = 0;
    a_->step = 5;
    a_->toolParams.check[0] = 1;  // setOrigin
    a_->picks[12] = -3;
    a_->picks[13] = 4;
    a_->previewFlags.stepPreview = 1;
    Click(false);
    EXPECT_EQ(p_->lastAxisValid, 1);
    EXPECT_EQ(p_->lastAxisOriginX, -3);
    EXPECT_EQ(p_->lastAxisOriginY, 4);
}

// The partial path's source art goes when its figure is finished and its part was committed;
// with Alt the align tool keeps the selection's centre as its picked point.
TEST_F(ToolMouseDownTest, PartialPathDisposesItsSourceAndAlignKeepsTheCentre)
{
    const ArtHandle source =
        t_.host.AddStraightPath({{0, 0}, {100, 0}}, false, hostsim::BlackStroke(1), false);
    Select(142);
    for (bool partAdded : {false, true}) {
        SCOPED_TRACE(partAdded);
        a_->step = 1;
        a_->toolScratch.pickedArts[0] = source;
        a_->picks[0] = 0.5;
        a_->picks[1] = 0.75;
        a_->figureList.Clear();
        if (partAdded) {
            ASSERT_TRUE(
                a_->figureList.AddSubPath(source, 0.5, 0.75, 0x1013fffe, PreviewColorCommit));
        }
        a_->previewFlags.stepPreview = 1;
        // Finished although Alt is held when an art waits to be disposed of.
        EXPECT_EQ(Click(true), partAdded);
        EXPECT_EQ(t_.host.FindArt(source) == nullptr, partAdded);
    }

    t_.host.AddStraightPath({{0, 0}, {100, 50}}, false, hostsim::BlackStroke(1), true);
    Select(141);
    a_->previewFlags.stepPreview = 1;
    EXPECT_FALSE(Click(true));
    EXPECT_EQ(a_->picks[0], 50);
    EXPECT_EQ(a_->picks[1], 25);
}

// The fill tool: the guides along other curves than the boundary become placeholders; a closed
// boundary starts the fill afresh.
TEST_F(ToolMouseDownTest, FillToolKeepsOnlyTheBoundaryGuides)
{
    const ArtHandle boundary = t_.host.AddStraightPath({{0, 0}, {100, 0}, {100, 100}}, false,
                                                       hostsim::BlackStroke(1), false);
    const ArtHandle other =
        t_.host.AddStraightPath({{0, 0}, {0, 100}}, false, hostsim::BlackStroke(1), false);
    Select(140);
    FigureList& list = a_->figureList;
    for (int k = 0; k < 4; ++k) {
        ASSERT_TRUE(list.AddArtOutline(k == 1 ? boundary : other, CommittedStyle(0), BlackColor,
                                       BlackColor));
    }
    a_->step = 2;
    a_->toolScratch.pickedArts[0] = boundary;
    a_->toolScratch.pickStateB = 1;
    a_->previewFlags.stepPreview = 1;
    Click(true);
    EXPECT_EQ(a_->step, 3);                            // no wrap
    EXPECT_EQ(list.styleWords[1], CommittedStyle(0));  // along the boundary: kept
    EXPECT_EQ(list.referenceArts[1], boundary);
    EXPECT_EQ(list.styleWords[3], kPlaceholderStyle);
    EXPECT_EQ(list.referenceArts[3], nullptr);
    EXPECT_EQ(list.styleWords[0], CommittedStyle(0));  // entries 2k+1 only

    // A step past the list's entries is no error; a closed boundary starts afresh.
    a_->step = 40;
    a_->toolScratch.pickStateA = 1;
    a_->previewFlags.stepPreview = 1;
    Click(true);
    EXPECT_EQ(a_->step, 0);
    EXPECT_EQ(a_->toolScratch.pickStateB, -1);
    EXPECT_EQ(a_->toolScratch.pickedArts[6], nullptr);
    EXPECT_EQ(a_->picks[6], -1.0);
}

// The fill tool's click confirms the preview's picks. After a pick on the boundary (pick state
// B 2) it looks for the boundary's point nearest to the confirmed cursor point within a tenth of
// the boundary's larger side, or twice the hit tolerance in view pixels when that is smaller, and
// keeps its curve parameter. The search square of half-width 10 around a point 8 away from the
// boundary meets it; that of half-width 6 does not.
TEST_F(ToolMouseDownTest, FillToolConfirmsItsPicksAndFindsTheBoundaryParameter)
{
    const struct {
        const char* name;
        double width, height;  // of the boundary (0, 0) - (width, 0) - (width, height)
        double px, py;         // the preview's cursor point
        double hitTolerance, zoom;
        uint8_t firstFlag;
        int32_t pickStateB;
        double parameter;   // pick value 8 after the click
        double firstValue;  // pick value 6 after the click
    } cases[] = {
        {"wide boundary: its width counts", 100, 40, 50, 8, 20, 1, 1, 2, 0.5, 7},
        {"tall boundary: its height counts", 40, 100, 20, 8, 20, 1, 1, 2, 0.5, 7},
        {"small tolerance: radius 6", 100, 40, 50, 8, 3, 1, 1, 2, -1, 7},
        {"small tolerance zoomed out: radius 10", 100, 40, 50, 8, 3, 0.25, 1, 2, 0.5, 7},
        {"first flag clear", 100, 40, 50, 8, 20, 1, 0, 2, 0.5, -1},
        {"pick state 1: no search", 100, 40, 50, 8, 20, 1, 0, 1, 7, 7},
        {"pick state 0: no boundary", 100, 40, 50, 8, 20, 1, 0, 0, 7, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ArtHandle boundary = t_.host.AddStraightPath(
            {{0, 0}, {c.width, 0}, {c.width, c.height}}, false, hostsim::BlackStroke(1), false);
        const ArtHandle other =
            t_.host.AddStraightPath({{0, 50}, {0, 100}}, false, hostsim::BlackStroke(1), false);
        Select(140);
        p_->styleSettings.hitTolerance = c.hitTolerance;
        a_->zoom = c.zoom;
        ToolScratch& scratch = a_->toolScratch;
        scratch.pickedArts[0] = boundary;
        scratch.pickedArts[1] = other;
        scratch.pickFlags[0] = c.firstFlag;
        scratch.pickFlags[1] = 1;
        scratch.pickStateB = c.pickStateB;
        a_->picks[2] = c.px;
        a_->picks[3] = c.py;
        a_->picks[6] = 7;
        a_->picks[7] = 9;
        a_->previewFlags.stepPreview = 1;
        EXPECT_FALSE(Click(false));
        EXPECT_EQ(a_->step, 1);
        EXPECT_EQ(scratch.pickedArts[2], boundary);
        EXPECT_EQ(scratch.pickedArts[3], other);
        EXPECT_EQ(scratch.pickedArts[6], c.pickStateB >= 1 ? boundary : nullptr);
        EXPECT_EQ(scratch.pickFlags[2], c.firstFlag);
        EXPECT_EQ(scratch.pickFlags[3], 1);
        EXPECT_EQ(a_->picks[4], c.px);
        EXPECT_EQ(a_->picks[5], c.py);
        EXPECT_EQ(a_->picks[9], 9);
        EXPECT_DOUBLE_EQ(a_->picks[8], c.parameter);
        EXPECT_EQ(a_->picks[6], c.firstValue);
    }
}

// The rectangle and integral-area tools forget their picked points when their figure is done.
TEST_F(ToolMouseDownTest, CalculusToolsClearTheirPicksWhenTheirStepWraps)
{
    const struct {
        int32_t tool;
        int32_t step;
        bool cleared;
    } cases[] = {{121, 1, false}, {121, 2, true}, {122, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool * 10 + c.step);
        Select(c.tool);
        a_->step = c.step;
        a_->picks[10] = 5;
        a_->toolScratch.polyInverse[0][0] = 5;
        a_->previewFlags.stepPreview = 1;
        Click(true);
        EXPECT_EQ(a_->picks[10], c.cleared ? 0 : 5);
        EXPECT_EQ(a_->toolScratch.polyInverse[0][0], c.cleared ? 0 : 5);
    }
}

// Cuts wait while Alt is held and are applied, and forgotten, at the first click without it.
TEST_F(ToolMouseDownTest, PathCutsWaitWhileAltIsHeld)
{
    const ArtHandle art = reinterpret_cast<ArtHandle>(0x10);
    Select(23);
    a_->cutPoints[art] = {0.5};
    Click(true);
    ASSERT_EQ(p_->pathCuts.count(art), 1u);
    EXPECT_EQ(p_->pathCuts[art], std::vector<double>{0.5});
    a_->cutPoints[art] = {1.5};
    Click(false);
    EXPECT_TRUE(p_->pathCuts.empty());
}

// Two Alt-clicks and a click without Alt on one open path of three anchors cut it at the points
// of all three (the repeated ends make no pieces of their own); each click takes the preview's
// lists once, so a later click whose preview marked nothing cuts nothing more.
TEST_F(ToolMouseDownTest, CutsOfSeveralClicksAndAClickWithoutNewCuts)
{
    const ArtHandle path = t_.host.AddStraightPath({{100, 100}, {200, 100}, {300, 100}}, false,
                                                   hostsim::BlackStroke(1), true);
    p_->switchToSelectionToolWhenToolFinished = 0;
    Select(23);
    const std::size_t before = DocumentArtCount();
    a_->cutPoints[path] = {0, 0.5, 2};
    Click(true);
    EXPECT_TRUE(a_->cutPoints.empty());
    a_->cutPoints[path] = {0, 1.5, 2};
    Click(true);
    a_->cutPoints[path] = {0, 1.25, 2};
    Click(false);
    EXPECT_TRUE(p_->pathCuts.empty());
    EXPECT_EQ(t_.host.FindArt(path), nullptr);
    EXPECT_EQ(DocumentArtCount(), before - 1 + 4);
    for (const auto& [id, art] : t_.host.CurrentDocument()->arts) {
        if (art.kind == hostsim::ArtKind::Path) {
            EXPECT_NE(art.userAttrs & kArtSelected, 0);
        }
    }

    Click(false);
    EXPECT_EQ(DocumentArtCount(), before - 1 + 4);
}

}  // namespace
