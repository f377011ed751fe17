// Tool selection, deselection, cursor tracking and the annotation invalidation of the real
// plug-in in the stand-in host.

#include <gtest/gtest.h>

#include "annotator/Annotator.h"
#include "hostsim/HostApp.h"
#include "plugin/Sorvane.h"
#include "shell/StartupTestHost.h"

namespace {

class ToolMessagesTest : public shelltest::StartedPluginTest {
protected:
    // The host's id of the plug-in's tool (group, index).
    hostsim::ObjectId Tool(int group, int index) const
    {
        return t_.host.FromHandle(p_->toolHandles[group][index]);
    }
};

// Selecting a tool, also the same one again, starts it afresh: step 0, an empty figure, the
// working style row copied from the master row.
TEST_F(ToolMessagesTest, SelectingAToolStartsItAfreshEachTime)
{
    a_->masterStyles[3][0][0] = 0x12345;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        a_->step = 2;
        a_->mode = kModeIdle;
        a_->figureList.messageLines1.push_back("marker");
        a_->workingStyles[3][0][0] = 0;
        ASSERT_EQ(t_.host.SelectTool(Tool(3, 0)), kNoErr);
        EXPECT_EQ(p_->toolId, 50);
        EXPECT_EQ(p_->toolGroup, 3);
        EXPECT_EQ(p_->toolIndex, 0);
        EXPECT_EQ(p_->lastToolGroup, 3);
        EXPECT_EQ(p_->lastToolIndex, 0);
        EXPECT_EQ(a_->step, 0);
        EXPECT_EQ(a_->mode, kModeToolPreview);
        EXPECT_TRUE(a_->figureList.messageLines1.empty());
        EXPECT_EQ(a_->workingStyles[3][0][0], 0x05u | 0x3ffc0u);
        EXPECT_EQ(a_->currentWorkingRow, a_->workingStyles[3][0]);
    }
}

// A handle that is not one of the plug-in's tools selects no tool and no style row.
TEST_F(ToolMessagesTest, ForeignToolHandleSelectsNoTool)
{
    t_.host.SelectTool(Tool(0, 0));
    ToolMessage message;
    message.tool = reinterpret_cast<ToolHandle>(0x4242);
    EXPECT_EQ(p_->SelectTool(&message), kNoErr);
    EXPECT_EQ(p_->toolId, -1);
    EXPECT_EQ(p_->toolGroup, -1);
    EXPECT_EQ(p_->lastToolIndex, -1);
    EXPECT_EQ(a_->currentWorkingRow, nullptr);
}

// Selection and deselection unlock the arts kept between clicks and apply the deferred cuts.
TEST_F(ToolMessagesTest, SelectionAndDeselectionReleaseTheLastToolsArts)
{
    const ArtHandle art =
        t_.host.AddStraightPath({{0, 0}, {100, 0}}, false, hostsim::BlackStroke(1), false);
    for (bool deselect : {false, true}) {
        SCOPED_TRACE(deselect);
        t_.host.FindArt(art)->userAttrs |= kArtLocked;
        p_->collectedArts = {art};
        p_->pathCuts[art] = {0.5};
        a_->cutPoints[art] = {0.25};
        a_->outlineCache.excludedArts = {art};
        if (deselect) {
            t_.host.DeselectTool();
        } else {
            t_.host.SelectTool(Tool(6, 1));
        }
        EXPECT_EQ(t_.host.FindArt(art)->userAttrs & kArtLocked, 0);
        EXPECT_TRUE(p_->collectedArts.empty());
        EXPECT_TRUE(p_->pathCuts.empty());
        EXPECT_TRUE(a_->cutPoints.empty());
        EXPECT_EQ(a_->outlineCache.excludedArts.empty(), deselect);
    }
    EXPECT_EQ(p_->toolId, -1);
    EXPECT_EQ(p_->lastToolGroup, -1);
    EXPECT_EQ(p_->lastToolIndex, -1);
    EXPECT_EQ(a_->mode, kModeIdle);
}

// The cursor message sets cursor 199, copies the modifier bits and notes the step.
TEST_F(ToolMessagesTest, TrackingTheCursorCopiesTheModifiers)
{
    t_.host.SelectTool(Tool(0, 0));
    const struct {
        uint32_t modifiers;
        uint8_t alt, shift, command;
    } cases[] = {{0, 0, 0, 0},
                 {kModifierOption, 1, 0, 0},
                 {kModifierShift, 0, 1, 0},
                 {kModifierCommand, 0, 0, 1},
                 {kModifierOption | kModifierShift | kModifierCommand | 0x1, 1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modifiers);
        a_->step = 2;
        a_->previousStep = -1;
        p_->toolParamChanged = 1;
        EXPECT_EQ(t_.host.TrackCursor({10, 20}, c.modifiers), kNoErr);
        EXPECT_EQ(a_->altKey, c.alt);
        EXPECT_EQ(a_->shiftKey, c.shift);
        EXPECT_EQ(a_->commandKey, c.command);
        EXPECT_EQ(a_->previousStep, 2);
        EXPECT_EQ(p_->toolParamChanged, 0);
        EXPECT_EQ(t_.host.currentCursor, 199);
    }
}

// "AI Invalidate" hands over the union of the figure's dirty rectangles and the hint box.
TEST_F(ToolMessagesTest, InvalidationCoversTheDirtyRectanglesAndTheHintBox)
{
    a_->figureList.dirtyRects = {ViewRect{10, 10, 20, 20}, ViewRect{30, 5, 40, 15}, ViewRect{}};
    a_->hintBoxRect = ViewRect{0, 0, 0, 0};
    AnnotatorMessage message;
    EXPECT_EQ(t_.host.Send(kCallerAnnotation, kSelectorInvalidate, &message.d), kNoErr);
    ASSERT_FALSE(t_.host.invalidatedRects.empty());
    const ViewRect r = t_.host.invalidatedRects.back();
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 5);
    EXPECT_EQ(r.right, 40);
    EXPECT_EQ(r.bottom, 20);

    a_->figureList.dirtyRects.clear();
    a_->hintBoxRect = ViewRect{0, 0, 1024, 20};
    t_.host.Send(kCallerAnnotation, kSelectorInvalidate, &message.d);
    EXPECT_EQ(t_.host.invalidatedRects.back().right, 1024);
    EXPECT_EQ(p_->annotationRect.bottom, 20);
}

}  // namespace
