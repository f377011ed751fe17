// The tool panel's events: numbers, check boxes and options into the Annotator's tool
// parameters and the remembered tool inputs, refused keys, the options event, the
// drawing-setting request and remembered formulas read back at a tool change and a restart.

#include <gtest/gtest.h>

#include <string>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "panels/PanelHandlerTest.h"
#include "panels/StrictJson.h"

namespace {

using paneltest::Pairs;

constexpr int32_t kLengthGroup = 0, kLengthTool = 0;  // two numbers
constexpr int32_t kAngleGroup = 0, kAngleTool = 1;    // option list 1 has three options

class ToolPanelHandlerTest : public paneltest::PanelHandlerTest {
protected:
    void SendTool(int32_t group, int32_t tool, Pairs pairs)
    {
        pairs.push_back({"toolSet", std::to_string(group)});
        pairs.push_back({"toolidx", std::to_string(tool)});
        Send(&Sorvane::toolPanel, pairs);
    }
};

// The line-style group keeps one set of inputs under tool 0, whatever tool the panel names.
TEST_F(ToolPanelHandlerTest, LineStyleGroupStoresUnderToolZero)
{
    p_->toolInput.checkValue[1][7][0] = 0;
    SendTool(1, 7, {{"check1", "1"}});
    EXPECT_EQ(p_->toolInput.checkValue[1][0][0], 1);
    EXPECT_EQ(p_->toolInput.checkValue[1][7][0], 0);
    EXPECT_EQ(a_->toolParams.check[0], 1);
}

// A number is a formula without variables: a valid one sets the value and the text, anything
// else leaves both as they were. Field numbers outside the four parameters change nothing.
TEST_F(ToolPanelHandlerTest, NumbersAreConstantFormulas)
{
    struct Case {
        const char* name;
        const char* key;
        const char* text;
        bool stored;
        double value;
    };
    const Case cases[] = {
        {"product", "parameterValue1", "2*3", true, 6.0},
        {"sum with pi", "parameterValue2", "1+\\pi", true, 1.0 + 3.141592653589793},
        {"variable x", "parameterValue1", "x+1", false, 0},
        {"parse error", "parameterValue1", "2*(3", false, 0},
        {"not finite", "parameterValue1", "1/0", false, 0},
        {"fifth parameter", "parameterValue5", "7", false, 0},
        {"no field number", "parameterValue", "7", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int k = 0; k < kToolParamCount; ++k) {
            p_->toolInput.paramText[kLengthGroup][kLengthTool][k] = "old";
            a_->toolParams.numeric[k] = -1.0;
        }
        SendTool(kLengthGroup, kLengthTool, {{c.key, c.text}});
        const int field = c.key[std::string(c.key).size() - 1] - '1';
        for (int k = 0; k < kToolParamCount; ++k) {
            const bool changed = c.stored && k == field;
            EXPECT_EQ(p_->toolInput.paramText[kLengthGroup][kLengthTool][k],
                      changed ? c.text : "old");
            EXPECT_DOUBLE_EQ(a_->toolParams.numeric[k], changed ? c.value : -1.0);
        }
    }
}

// A whole-number field takes what is typed: a formula by its value, a decimal as it is, which
// the tool then names in its hint and draws nothing with (the rectangle count was rounded to 3
// for "3.14" without a word).
TEST_F(ToolPanelHandlerTest, WholeNumberFieldsKeepWhatIsTypedAndTheToolNamesADecimal)
{
    const struct {
        int32_t toolId;
        const char* text;
        double value;
        const char* hint;  // null: no whole-number hint
    } cases[] = {
        {kToolIdFunctionApproximationRectangle, "3.14", 3.14,
         "직사각형 개수가 정수여야 직사각형을 그립니다."},
        {kToolIdFunctionApproximationRectangle, "2+3", 5.0, nullptr},
        {kToolIdSameDuzoveviv, "1.25", 1.25,
         "같음 표시의 개수가 정수여야 길이 같음 표시를 그립니다."},
        {kToolIdSameDuzoveviv, "\\frac{6}{2}", 3.0, nullptr},
        {kToolIdParallelDuzoveviv, "10.25", 10.25,
         "평행 표시의 개수가 정수여야 평행 표시를 그립니다."},
        {kToolIdParallelDuzoveviv, "0.1*30", 3.0, nullptr},
    };
    a_->showHints = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Select(c.toolId);
        const int32_t group = ToolGroupFromId(c.toolId);
        const int32_t tool = ToolIndexFromId(c.toolId);
        SendTool(group, tool, {{"parameterValue1", c.text}});
        EXPECT_EQ(p_->toolInput.paramText[group][tool][0], c.text);
        EXPECT_DOUBLE_EQ(a_->toolParams.numeric[0], c.value);
        t_.host.TrackCursor({300, 300}, 0);
        t_.host.DrawAnnotations();
        if (c.hint != nullptr) {
            EXPECT_EQ(a_->hintText, c.hint);
        } else {
            EXPECT_EQ(a_->hintText.find("정수여야"), std::string::npos) << a_->hintText;
        }
    }
}

// "radio" + list + option: the list is the sixth character and the option the last, whatever the
// value; lists and options the tool does not have, and keys too short to name a list, are
// refused while the rest of the event is served.
TEST_F(ToolPanelHandlerTest, OptionKeysNameListAndOption)
{
    struct Case {
        const char* key;
        int list;  // -1: nothing stored
        int option;
    };
    const Case cases[] = {
        {"radio23", 1, 2},  {"radio21", 1, 0},  {"radio12", 0, 1}, {"radio24", -1, 0},
        {"radio13", -1, 0}, {"radio31", -1, 0}, {"radio", -1, 0},  {"radio0", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        for (int k = 0; k < kToolParamCount; ++k) {
            p_->toolInput.radioValue[kAngleGroup][kAngleTool][k] = 9;
            a_->toolParams.option[k] = 9;
        }
        p_->toolInput.checkValue[kAngleGroup][kAngleTool][0] = 0;
        SendTool(kAngleGroup, kAngleTool, {{c.key, "0"}, {"check1", "1"}});
        for (int k = 0; k < kToolParamCount; ++k) {
            const int expected = k == c.list ? c.option : 9;
            EXPECT_EQ(p_->toolInput.radioValue[kAngleGroup][kAngleTool][k], expected) << k;
            EXPECT_EQ(a_->toolParams.option[k], expected) << k;
        }
        EXPECT_EQ(p_->toolInput.checkValue[kAngleGroup][kAngleTool][0], 1);
    }
}

// A tool the catalogue does not have takes nothing; the panel is not answered.
TEST_F(ToolPanelHandlerTest, ToolsOutsideTheCatalogueAreRefused)
{
    for (const auto& [group, tool] : {std::pair{8, 0}, {-1, 0}, {0, 9}, {0, -1}, {2, 12}}) {
        SCOPED_TRACE(std::to_string(group) + "/" + std::to_string(tool));
        a_->toolParams = ToolParams{};
        SendTool(group, tool, {{"check1", "1"}, {"parameterValue1", "5"}, {"radio12", "1"}});
        EXPECT_EQ(a_->toolParams.check[0], 0);
        EXPECT_EQ(a_->toolParams.numeric[0], 0.0);
        EXPECT_EQ(a_->toolParams.option[0], 0);
    }
    EXPECT_TRUE(Messages(&Sorvane::toolPanel).empty());
}

// Without "toolSet" or "toolidx" the event only sets the switch option.
TEST_F(ToolPanelHandlerTest, OptionsEventOnlySetsTheSwitchFlag)
{
    p_->switchToSelectionToolWhenToolFinished = 1;
    p_->toolInput.checkValue[0][0][0] = 0;
    Send(&Sorvane::toolPanel,
         Pairs{{"toolSet", "0"}, {"check1", "1"}, {"setSwitchToSelectionTool", "0"}});
    EXPECT_EQ(p_->switchToSelectionToolWhenToolFinished, 0);
    EXPECT_EQ(p_->toolInput.checkValue[0][0][0], 0);
    EXPECT_EQ(a_->toolParams.check[0], 0);
    // The key is compared whole.
    Send(&Sorvane::toolPanel, Pairs{{"setSwitchToSelectionToolX", "1"}});
    EXPECT_EQ(p_->switchToSelectionToolWhenToolFinished, 0);
}

// "closePanel" hides the tool panel and leaves the tool and its preview alone.
TEST_F(ToolPanelHandlerTest, ClosePanelOnlyHidesThePanel)
{
    Select(kToolIdDrawDot);
    a_->figureList.AddSegment(0, 0, 10, 10, 0x3ffc0, 0, BlackColor, NoArrowheads);
    ASSERT_TRUE(Shown(&Sorvane::toolPanel));
    Send(&Sorvane::toolPanel, std::string("closePanel"));
    EXPECT_FALSE(Shown(&Sorvane::toolPanel));
    EXPECT_EQ(p_->toolId, kToolIdDrawDot);
    EXPECT_EQ(a_->figureList.PathCount(), 1);
}

// "openDrawingSettingDlg" = 1 for a catalogue tool sends the tool's master style row, as many
// slots as the tool has, and shows the drawing-setting panel; other values and tools open nothing.
TEST_F(ToolPanelHandlerTest, DrawingSettingRequestSendsTheToolsStyles)
{
    const CatalogTool* angle = FindCatalogTool(kAngleGroup, kAngleTool);
    ASSERT_NE(angle, nullptr);
    ASSERT_FALSE(angle->styleSlots.empty());
    a_->masterStyles[kAngleGroup][kAngleTool][0] = 6;

    SendTool(8, 0, {{"openDrawingSettingDlg", "1"}});
    SendTool(kAngleGroup, kAngleTool, {{"openDrawingSettingDlg", "0"}});
    EXPECT_TRUE(Messages(&Sorvane::drawingSettingPanel).empty());
    EXPECT_FALSE(Shown(&Sorvane::drawingSettingPanel));

    SendTool(kAngleGroup, kAngleTool, {{"openDrawingSettingDlg", "1"}, {"check1", "1"}});
    const auto messages = Messages(&Sorvane::drawingSettingPanel);
    ASSERT_EQ(messages.size(), 1u);
    const auto parsed = paneltest::ParseStrictJson(messages[0]);
    ASSERT_TRUE(parsed.ok) << messages[0];
    EXPECT_EQ(parsed.value["messageType"], "toolDrawingSetting");
    EXPECT_EQ(parsed.value["index"], "0");
    EXPECT_EQ(parsed.value["subIndex"], "1");
    ASSERT_EQ(parsed.value["options"].size(), angle->styleSlots.size());
    EXPECT_EQ(parsed.value["options"][0], 6);
    EXPECT_TRUE(Shown(&Sorvane::drawingSettingPanel));
    EXPECT_EQ(p_->toolInput.checkValue[kAngleGroup][kAngleTool][0], 1);  // served as well
}

// A formula stored from the panel keeps its value when the tool is selected again, and after a
// restart reads the settings file back.
TEST_F(ToolPanelHandlerTest, StoredFormulaKeepsItsValueAcrossToolChangeAndRestart)
{
    Select(kToolIdLengthDuzoveviv);
    SendTool(kLengthGroup, kLengthTool, {{"parameterValue1", "2*3"}});
    Select(kToolIdDrawDot);
    Select(kToolIdLengthDuzoveviv);
    EXPECT_DOUBLE_EQ(a_->toolParams.numeric[0], 6.0);

    ASSERT_EQ(t_.Shutdown(), kNoErr);
    ASSERT_EQ(t_.Startup(), kNoErr);
    p_ = t_.Plugin();
    ASSERT_NE(p_, nullptr);
    a_ = p_->annotator;
    EXPECT_EQ(p_->toolInput.paramText[kLengthGroup][kLengthTool][0], "2*3");
    // The tool's layout after the restart, as its selection runs it.
    p_->toolId = kToolIdLengthDuzoveviv;
    p_->SetToolParamsFromInput();
    EXPECT_DOUBLE_EQ(a_->toolParams.numeric[0], 6.0);
}

}  // namespace
