// The axis tool driven by clicks in the stand-in host: both axes with their origin, one axis
// alone, the sub-step table and the width of the arrowhead preview.

#include <gtest/gtest.h>

#include <numbers>
#include <set>
#include <string>

#include "calculustools/AxisTool.h"
#include "calculustools/ToolSession.h"

namespace {

TEST(AxisToolSteps, OrderGivesAxisAndSubStep)
{
    const struct {
        int32_t order, step;
        bool exists, yAxis;
        int32_t subStep;
        bool otherFinished;
    } cases[] = {
        {0, 0, true, false, 1, false},  {0, 2, true, false, 3, false},
        {0, 3, true, true, 1, true},    {0, 5, true, true, 3, true},
        {1, 1, true, true, 2, false},   {1, 4, true, false, 2, true},
        {2, 2, true, false, 3, false},  {3, 0, true, true, 1, false},
        {2, 3, false, false, 0, false}, {0, 6, false, false, 0, false},
        {4, 0, false, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "order " << c.order << " step " << c.step);
        AxisToolStep at;
        ASSERT_EQ(AxisToolStepFor(c.order, c.step, &at), c.exists);
        if (!c.exists) continue;
        EXPECT_EQ(at.yAxis, c.yAxis);
        EXPECT_EQ(at.subStep, c.subStep);
        EXPECT_EQ(at.otherFinished, c.otherFinished);
    }
}

class AxisToolTest : public calctest::ToolSession {
protected:
    void SetUp() override
    {
        ToolSession::SetUp();
        if (HasFatalFailure()) return;
        // Small enough that the y axis's range start at (120, 0) does not snap onto the x axis.
        p_->styleSettings.hitTolerance = 5.0;
        Select(kToolIdDrawAxis);
    }

    std::set<std::u16string> Texts()
    {
        std::set<std::u16string> texts;
        for (const auto& [id, art] : t_.host.CurrentDocument()->arts) {
            if (art.kind == hostsim::ArtKind::Text) texts.insert(art.text);
        }
        return texts;
    }

    // The straight two-point path arts as (x0, y0, x1, y1).
    std::vector<std::vector<double>> Lines()
    {
        std::vector<std::vector<double>> lines;
        for (const hostsim::Art* art : PathArts()) {
            if (art->segments.size() != 2 || art->closed) continue;
            lines.push_back({art->segments[0].p.x, art->segments[0].p.y, art->segments[1].p.x,
                             art->segments[1].p.y});
        }
        return lines;
    }
};

TEST_F(AxisToolTest, BothAxesAndTheRememberedOrigin)
{
    for (ArtworkPoint p : {ArtworkPoint{0, 50}, {200, 50}, {100, 10}, {120, 0}, {120, 150}}) {
        EXPECT_FALSE(Click(p.x, p.y));
    }
    // Before the last click: the origin at the crossing, its label to be committed.
    Move(60, 80);
    EXPECT_NEAR(a_->picks[12], 60, 1e-9);
    EXPECT_NEAR(a_->picks[13], 10, 1e-9);
    ASSERT_FALSE(List().labelTexts.empty());
    EXPECT_EQ(List().labelTexts.back(), "O");
    EXPECT_EQ(List().labelCommitKinds.back(), 1);
    EXPECT_EQ(List().styleWords.back(), 0x4dfffu);
    EXPECT_TRUE(Click(60, 80));

    const std::vector<std::vector<double>> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (std::vector<double>{0, 10, 200, 10}));
    EXPECT_EQ(lines[1], (std::vector<double>{60, 0, 60, 150}));
    EXPECT_EQ(Texts(), (std::set<std::u16string>{u"x", u"y", u"O"}));
    EXPECT_EQ(p_->lastAxisOriginX, 60);
    EXPECT_EQ(p_->lastAxisOriginY, 10);
}

TEST_F(AxisToolTest, OriginLabelIsPreviewOnlyBeforeTheLastClick)
{
    for (ArtworkPoint p : {ArtworkPoint{0, 50}, {200, 50}, {100, 10}}) Click(p.x, p.y);
    Move(120, 0);
    ASSERT_FALSE(List().labelTexts.empty());
    EXPECT_EQ(List().labelTexts.back(), "O");
    EXPECT_EQ(List().labelCommitKinds.back(), 0);
    EXPECT_EQ(a_->stepEntryCounts[3], List().PathCount() - 1) << "the dot is made again";
}

TEST_F(AxisToolTest, OneAxisAloneLeavesTheRememberedOrigin)
{
    a_->toolParams.option[0] = 2;
    p_->lastAxisOriginX = 7;
    p_->lastAxisOriginY = 8;
    EXPECT_FALSE(Click(0, 50));
    EXPECT_FALSE(Click(200, 50));
    Move(100, 10);
    for (const std::string& label : List().labelTexts) EXPECT_NE(label, "O");
    EXPECT_TRUE(Click(100, 10));
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Texts(), std::set<std::u16string>{u"x"});
    EXPECT_EQ(p_->lastAxisOriginX, 7);
    EXPECT_EQ(p_->lastAxisOriginY, 8);
}

// The arrowhead preview is drawn with the axis slot's own width: a solid width for slots 0-4,
// the dashed style's width for 5-9; a range picked right to left still previews at angle 0.
TEST_F(AxisToolTest, ArrowheadPreviewTakesTheAxisSlotWidth)
{
    const struct {
        int32_t axisWidth;
        double width;
    } cases[] = {{0, p_->styleSettings.normalLineWidth[0]},
                 {7, p_->styleSettings.dashedLine[2].width}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axisWidth);
        Select(kToolIdDrawAxis);
        p_->styleSettings.axisWidth = c.axisWidth;
        Click(200, 50);
        Click(0, 50);
        Move(100, 10);
        FigureList expected;
        expected.AddArrowheadShape(0, 10, 0.0, c.width, p_->styleSettings.arrowRatio,
                                   p_->styleSettings.arrowType, 0);
        ASSERT_EQ(expected.PathCount(), 1);
        // The arrowhead follows the axis line, the last entry.
        const int32_t e = List().PathCount() - 1;
        ASSERT_EQ(List().pointCounts[static_cast<std::size_t>(e)], expected.pointCounts[0]);
        for (int32_t k = 0; k < expected.pointCounts[0]; ++k) {
            EXPECT_NEAR(Anchor(e, k).x, expected.anchors[0][2 * k], 1e-9);
            EXPECT_NEAR(Anchor(e, k).y, expected.anchors[0][2 * k + 1], 1e-9);
        }
        // The axis line before it: its slot, and the committed arrowhead at its end only.
        const auto line = static_cast<std::size_t>(e - 1);
        EXPECT_EQ(StyleLineSlot(List().styleWords[line]), c.axisWidth);
        EXPECT_EQ(StyleCommitKind(List().styleWords[line]), 1);
        const ArrowheadSpec& arrows = List().arrowheads[line];
        EXPECT_EQ(arrows.startArrow, -1);
        EXPECT_EQ(arrows.endArrow, p_->styleSettings.arrowType);
        EXPECT_EQ(arrows.startScale, p_->styleSettings.arrowRatio);
        EXPECT_EQ(arrows.endScale, p_->styleSettings.arrowRatio);
        EXPECT_EQ(arrows.tipAlignment, 2);
    }
}

}  // namespace
