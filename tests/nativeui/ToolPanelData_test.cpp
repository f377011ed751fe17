// The data side of the native panel's layout at tool selection: the tool's place and the
// Annotator's parameters from the remembered tool inputs.

#include <gtest/gtest.h>

#include "catalog/Catalog.h"
#include "shell/StartupTestHost.h"

namespace {

class ToolPanelDataTest : public shelltest::StartedPluginTest {
protected:
    void Select(int32_t toolId)
    {
        ASSERT_EQ(t_.host.SelectTool(t_.host.FromHandle(
                      p_->toolHandles[ToolGroupFromId(toolId)][ToolIndexFromId(toolId)])),
                  kNoErr);
        ASSERT_EQ(p_->toolId, toolId);
    }
};

// Numeric texts are read as constant formulas: "2*3" is 6, not 2.
TEST_F(ToolPanelDataTest, NumbersChecksAndOptionsOfTheTool)
{
    const int g = ToolGroupFromId(kToolIdSameDuzoveviv);
    const int i = ToolIndexFromId(kToolIdSameDuzoveviv);
    ToolInput& input = p_->toolInput;
    input.paramText[g][i][0] = "2*3";
    input.paramText[g][i][1] = "7.5";
    input.paramText[g][i][2] = "??";
    input.checkValue[g][i][1] = 1;
    input.radioValue[g][i][0] = 1;
    Select(kToolIdSameDuzoveviv);
    EXPECT_EQ(p_->toolGroup, g);
    EXPECT_EQ(p_->toolIndex, i);
    const ToolParams& params = a_->toolParams;
    EXPECT_EQ(params.numeric[0], 6.0);
    EXPECT_EQ(params.numeric[1], 7.5);
    EXPECT_EQ(params.numeric[2], 0.0);
    EXPECT_EQ(params.check[1], 1);
    EXPECT_EQ(params.option[0], 1);
}

// The line-style tools read the one set of inputs kept under the group's first tool.
TEST_F(ToolPanelDataTest, LineStyleToolsShareTheFirstToolsInputs)
{
    const int g = kLineStyleToolGroup;
    p_->toolInput.checkValue[g][0][0] = 1;
    p_->toolInput.checkValue[g][6][0] = 0;
    Select(kToolIdToDashedLine2);
    EXPECT_EQ(a_->toolParams.check[0], 1);
    p_->toolInput.checkValue[g][0][0] = 0;
    Select(kToolIdToNormalLine1);
    EXPECT_EQ(a_->toolParams.check[0], 0);
}

// Without a tool the place is -1 and the parameters stay as they were.
TEST_F(ToolPanelDataTest, NoToolLeavesTheParameters)
{
    Select(kToolIdDrawDot);
    a_->toolParams.numeric[0] = 42.0;
    ASSERT_EQ(t_.host.DeselectTool(), kNoErr);
    EXPECT_EQ(p_->toolGroup, -1);
    EXPECT_EQ(p_->toolIndex, -1);
    EXPECT_EQ(a_->toolParams.numeric[0], 42.0);
}

}  // namespace
