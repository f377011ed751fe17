// The command panel's events through the real plug-in's listener in the stand-in host: closing,
// runs, changed fields and previews, the drawing-setting request, the path picker and the
// options; command bodies are recording stand-ins put in place of the table's bodies.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "commands/CommandDispatch.h"
#include "expression/Expression.h"
#include "platform/Control.h"
#include "support/CommandRoad.h"
#include "support/TestValues.h"

namespace {

using commandroad::CommandRoadTest;
using commandroad::Pair;

constexpr int32_t kExport = 5;

class CommandPanelHandlerTest : public CommandRoadTest {
protected:
    // A recording body for (category, index), reading its first fields' trees.
    void Body(int32_t category, int32_t index)
    {
        override_.emplace(category, index,
                          [this](Sorvane& plugin, int32_t, int32_t, int32_t commit) {
                              commits_.push_back(commit);
                              std::vector<double> values;
                              for (ExprNode* tree : plugin.paramExpr) {
                                  if (tree != nullptr && tree->valid == 1)
                                      values.push_back(EvaluateExpr(tree));
                              }
                              read_.push_back(values);
                          });
    }
    // Compiles every text field of the command as the runner does.
    void CompileAll(int32_t category, int32_t index, int32_t count)
    {
        for (int32_t f = 0; f < count; ++f)
            p_->CompileCommandParameter(category, index, f, nullptr);
    }
    bool CommandPanelShown() { return t_.host.extensionsShown[commandroad::kCommandPanelId]; }

    std::optional<ScopedCommandBodyOverride> override_;
    std::vector<int32_t> commits_;
    std::vector<std::vector<double>> read_;
};

// "closePanel" hides the panel, idles the Annotator and forgets the current command; the host
// tool changes only with the option.
TEST_F(CommandPanelHandlerTest, ClosePanel)
{
    for (int32_t switchTool : {0, 1}) {
        SCOPED_TRACE(switchTool);
        p_->commandPanel->SetVisible(true);
        p_->switchToSelectionToolWhenExitCommand = switchTool;
        p_->currentCommandCategory = kPlane;
        p_->currentCommandIndex = kLength;
        a_->mode = kModeCommandPreview;
        t_.host.selectedToolName.clear();
        Send("closePanel");
        EXPECT_FALSE(CommandPanelShown());
        EXPECT_EQ(a_->mode, kModeIdle);
        EXPECT_EQ(p_->currentCommandCategory, -1);
        EXPECT_EQ(p_->currentCommandIndex, -1);
        EXPECT_EQ(t_.host.selectedToolName, switchTool != 0 ? "Adobe Select Tool" : "");
    }
}

// A successful final run with both flags: the panel hides, previews go off and the panel is
// told so, the Annotator idles and the host tool is the selection tool.
TEST_F(CommandPanelHandlerTest, SuccessfulRunEndsTheCommand)
{
    Body(kPlane, kLength);
    p_->closeCommandPanelWhenExit = 1;
    p_->switchToSelectionToolWhenExitCommand = 1;
    p_->previewCommandResults = 1;
    p_->commandPanel->SetVisible(true);
    Send({{"title", "1"}, {"func", "0"}, {"type", "0"}, {"parameterValue1", "3"}});

    EXPECT_EQ(commits_, std::vector<int32_t>{1});
    EXPECT_FALSE(CommandPanelShown());
    EXPECT_EQ(CommandPanelTexts(),
              std::vector<std::string>{"{\"messageType\":\"updateValue\",\"vantoVersion\":"
                                       "\"10503000\",\"updateData\":[[\"previewCommandResults\","
                                       "\"0\"]]}"});
    EXPECT_EQ(p_->previewCommandResults, 0);
    EXPECT_EQ(a_->mode, kModeIdle);
    EXPECT_EQ(t_.host.selectedToolName, "Adobe Select Tool");
    EXPECT_EQ(p_->currentCommandCategory, kPlane);
    EXPECT_EQ(p_->currentCommandIndex, kLength);
}

// A failed run reports through the runner, keeps previews and the panel, and still switches
// the tool.
TEST_F(CommandPanelHandlerTest, FailedRunStillSwitchesTheTool)
{
    Body(kPlane, kLength);
    p_->closeCommandPanelWhenExit = 1;
    p_->switchToSelectionToolWhenExitCommand = 1;
    p_->previewCommandResults = 1;
    p_->commandPanel->SetVisible(true);
    Send({{"title", "1"}, {"func", "0"}, {"parameterValue1", "(("}});

    EXPECT_TRUE(commits_.empty());
    EXPECT_EQ(CommandPanelMessageTypes(), std::vector<std::string>{"checkInputError"});
    EXPECT_EQ(t_.host.alerts.size(), 1u);
    EXPECT_TRUE(CommandPanelShown());
    EXPECT_EQ(p_->previewCommandResults, 1);
    EXPECT_EQ(t_.host.selectedToolName, "Adobe Select Tool");
}

// The field a type-1 event checks is named by the last key visited; a field never compiled
// compiles the whole command; an event without field keys checks nothing.
TEST_F(CommandPanelHandlerTest, TypeOneChecksTheFieldOfTheLastKey)
{
    Body(kPlane, kTriangle);
    p_->previewCommandResults = 1;
    SetTexts(kPlane, kTriangle, {"(", "2", "3", "4", "5"});

    // Never compiled: every field compiles and every failure is reported.
    Send({{"title", "1"}, {"func", "4"}, {"type", "1"}, {"parameterValue2", "(("}});
    EXPECT_EQ(CheckInputErrors(),
              (std::vector<std::vector<std::string>>{{"parameterValue1", "parameterValue2"}}));
    EXPECT_TRUE(commits_.empty());
    EXPECT_EQ(a_->mode, kModeIdle);
    EXPECT_TRUE(p_->commandInputErrors.empty());

    // "radioSet1" sorts after "parameterValue3": field 0 is checked, not field 2.
    SetTexts(kPlane, kTriangle, {"(", "2"});
    MarkMessages();
    Send({{"title", "1"},
          {"func", "4"},
          {"type", "1"},
          {"parameterValue3", "(("},
          {"radioSet1", "1"}});
    EXPECT_EQ(CheckInputErrors(), std::vector<std::vector<std::string>>{{"parameterValue1"}});
    EXPECT_EQ(p_->radioValue[kPlane][kTriangle][0], 1);
    EXPECT_EQ(p_->paramState[kPlane][kTriangle][2], kParamValid);  // its earlier compile

    // Only title, func and type: no message, and no preview while a field is not valid.
    MarkMessages();
    Send({{"title", "1"}, {"func", "4"}, {"type", "1"}});
    EXPECT_TRUE(CommandPanelMessages().empty());
    EXPECT_TRUE(commits_.empty());

    // Field 2 still holds state 1 of its earlier text but a text that does not compile: it is
    // compiled again before the body and nothing is drawn. Mended, with every field valid, a
    // change previews.
    Send({{"title", "1"}, {"func", "4"}, {"type", "1"}, {"parameterValue2", "2"}});
    Send({{"title", "1"}, {"func", "4"}, {"type", "2"}, {"parameterValue1", "1"}});
    EXPECT_TRUE(commits_.empty());
    Send({{"title", "1"}, {"func", "4"}, {"type", "1"}, {"parameterValue3", "3"}});
    MarkMessages();
    Send({{"title", "1"}, {"func", "4"}, {"type", "1"}, {"parameterValue1", "1"}});
    EXPECT_EQ(CheckInputErrors(), std::vector<std::vector<std::string>>{{}});
    EXPECT_EQ(commits_, std::vector<int32_t>{0});
    EXPECT_EQ(a_->mode, kModeCommandPreview);
}

// A preview refresh (type 2) compiles nothing and previews only while every field, the changed
// one too, holds state 1; a changed text whose tree is of the old text is compiled again before
// the body reads it, and a text that does not compile shows nothing. With previews off the
// preview is cleared.
TEST_F(CommandPanelHandlerTest, RefreshNeedsEveryFieldValid)
{
    Body(kPlane, kLength);
    p_->previewCommandResults = 1;
    SetTexts(kPlane, kLength, {"1", "2"});
    CompileAll(kPlane, kLength, 2);
    Send({{"title", "1"}, {"func", "0"}, {"type", "2"}, {"parameterValue1", "7"}});
    ASSERT_EQ(read_.size(), 1u);
    EXPECT_EQ(read_[0], (std::vector<double>{7, 2}));

    Send({{"title", "1"}, {"func", "0"}, {"type", "2"}, {"parameterValue1", "(("}});
    EXPECT_EQ(commits_.size(), 1u);
    EXPECT_TRUE(CommandPanelMessages().empty());
    EXPECT_TRUE(p_->commandInputErrors.empty());
    Send({{"title", "1"}, {"func", "0"}, {"type", "2"}, {"parameterValue1", "8"}});
    EXPECT_EQ(commits_.size(), 1u);  // field 0 holds state 2 until a change checks it

    Send({{"title", "1"}, {"func", "0"}, {"type", "1"}, {"parameterValue1", "8"}});
    EXPECT_EQ(commits_, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(a_->mode, kModeCommandPreview);

    p_->previewCommandResults = 0;
    Send({{"title", "1"}, {"func", "0"}, {"type", "1"}, {"parameterValue1", "7"}});
    EXPECT_EQ(commits_.size(), 2u);
    EXPECT_EQ(a_->mode, kModeIdle);
    EXPECT_EQ(a_->figureList.PathCount(), 0);
}

// After a switch of command the body reads trees compiled for its own command.
TEST_F(CommandPanelHandlerTest, PreviewAfterASwitchReadsTheCommandsOwnTrees)
{
    p_->previewCommandResults = 1;
    SetTexts(kPlane, kLengthSame, {"2", "5", "10", "0"});
    CompileAll(kPlane, kLengthSame, 4);
    SetTexts(kPlane, kLength, {"25", "25"});
    CompileAll(kPlane, kLength, 2);
    Body(kPlane, kLengthSame);
    Send({{"title", "1"}, {"func", "2"}, {"type", "1"}, {"parameterValue3", "10"}});
    ASSERT_EQ(read_.size(), 1u);
    ASSERT_GE(read_[0].size(), 4u);
    EXPECT_EQ(std::vector<double>(read_[0].begin(), read_[0].begin() + 4),
              (std::vector<double>{2, 5, 10, 0}));
}

// Events naming no catalogue command, and keys beyond their rows, change nothing.
TEST_F(CommandPanelHandlerTest, NumbersOutsideTheTablesAreIgnored)
{
    Body(kPlane, kLength);
    p_->currentCommandCategory = kPlane;
    p_->currentCommandIndex = kLength;
    for (auto [title, func] :
         {std::pair{"4", "0"}, {"-1", "0"}, {"1", "12"}, {"1", "-3"}, {"1", "99999999999"}}) {
        SCOPED_TRACE(std::string(title) + "." + func);
        Send({{"title", title}, {"func", func}, {"parameterValue1", "1"}});
        EXPECT_EQ(p_->currentCommandCategory, kPlane);
        EXPECT_EQ(p_->currentCommandIndex, kLength);
    }
    EXPECT_TRUE(commits_.empty());
    EXPECT_TRUE(CommandPanelMessages().empty());

    const int32_t check0 = p_->checkValue[kPlane][kLength][0];
    Send({{"title", "1"},
          {"func", "0"},
          {"type", "2"},
          {"parameterValue9", "x"},
          {"check5", "1"},
          {"check0", "1"},
          {"radioSet5", "1"},
          {"radioSet:", "1"}});
    EXPECT_EQ(p_->checkValue[kPlane][kLength][0], check0);
    for (int k = 1; k < 4; ++k) EXPECT_EQ(p_->radioValue[kPlane][kLength][k], 0);
}

// The drawing-setting request opens the drawing-setting panel on the command; no run follows,
// also for a value other than 1.
TEST_F(CommandPanelHandlerTest, DrawingSettingRequest)
{
    Body(kPlane, kLength);
    Send({{"title", "1"}, {"func", "0"}, {"openDrawingSettingDlg", "0"}});
    EXPECT_FALSE(t_.host.extensionsShown[p_->drawingSettingPanel->extensionId]);
    Send({{"title", "1"}, {"func", "0"}, {"openDrawingSettingDlg", "1"}});
    EXPECT_TRUE(t_.host.extensionsShown[p_->drawingSettingPanel->extensionId]);
    const auto messages = MessagesTo(p_->drawingSettingPanel->sendEventType);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]["messageType"], "commandDrawingSetting");
    EXPECT_TRUE(commits_.empty());
    EXPECT_EQ(p_->currentCommandCategory, kPlane);
}

// The path picker of the export command: the folder and the name without extension go into
// the fields the key and value name, the options take the types, "executeCommand" goes back
// and nothing runs. A cancel or a field the command does not have changes nothing.
TEST_F(CommandPanelHandlerTest, PathPicker)
{
    Body(0, kExport);
    const std::vector<Pair> pick = {{"title", "0"},
                                    {"func", "5"},
                                    {"fileType", "1"},
                                    {"getFilePath1", "1"},
                                    {"selectionType", "1"}};
    const std::string folderBefore = p_->paramText[0][kExport][0];

    t_.host.dialogAnswers.push_back(std::nullopt);
    Send(pick);
    EXPECT_EQ(p_->paramText[0][kExport][0], folderBefore);
    EXPECT_TRUE(CommandPanelMessages().empty());

    std::vector<Pair> outside = pick;
    outside[3].value = "9";
    t_.host.dialogAnswers.push_back("D:\\w\\sheet.pdf");
    Send(outside);
    EXPECT_EQ(p_->paramText[0][kExport][0], folderBefore);
    t_.host.dialogAnswers.clear();

    Send(pick);  // no answer queued: a cancel
    EXPECT_EQ(p_->paramText[0][kExport][0], folderBefore);

    t_.host.dialogAnswers.push_back("D:\\w\\sheet.pdf");
    Send(pick);
    EXPECT_EQ(p_->paramText[0][kExport][0], "D:\\w");
    EXPECT_EQ(p_->paramText[0][kExport][1], "sheet");
    EXPECT_EQ(p_->radioValue[0][kExport][0], 1);
    EXPECT_EQ(p_->radioValue[0][kExport][1], 1);
    EXPECT_EQ(CommandPanelMessageTypes(), std::vector<std::string>{"executeCommand"});
    EXPECT_TRUE(commits_.empty());

    // A folder: only the folder field, and in UTF-8.
    MarkMessages();
    t_.host.dialogAnswers.push_back("E:\\수학\\");
    Send({{"title", "0"},
          {"func", "5"},
          {"fileType", "0"},
          {"getFilePath1", "1"},
          {"selectionType", "0"}});
    EXPECT_EQ(p_->paramText[0][kExport][0], "E:\\수학");
    EXPECT_EQ(p_->paramText[0][kExport][1], "sheet");
    EXPECT_EQ(p_->radioValue[0][kExport][1], 0);

    std::vector<std::string> titles;
    for (const std::string& line : t_.host.LogLines()) {
        const auto json = hostsim::ParseJson(line);
        if ((*json)["call"] == "GetDirectoryDialog" || (*json)["call"] == "GetFileDialog")
            titles.push_back((*json)["title"]);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"저장 경로 선택", "저장 경로 선택",
                                                "저장 경로 선택", "저장 폴더 선택"}));
    EXPECT_TRUE(commits_.empty());
}

// The five options are stored under their whole keys; the remembered axis and frame are
// forgotten whatever the value; previews switched on build one only for a current command
// whose fields are all valid.
TEST_F(CommandPanelHandlerTest, OptionsEvent)
{
    p_->lastAxisValid = 1;
    p_->lastFrame3DValid = 1;
    const int32_t axisBefore = p_->memorizeLastCommandAxis;
    Send({{"setClosePanel", "1"},
          {"setSwitchToSelectionTool", "1"},
          {"memorizeLastCommandAxis", std::to_string(axisBefore)},
          {"memorizeLastCommandFocus", "1"},
          {"setClosePanelNow", "0"},
          {"title", "1"}});
    EXPECT_EQ(p_->closeCommandPanelWhenExit, 1);
    EXPECT_EQ(p_->switchToSelectionToolWhenExitCommand, 1);
    EXPECT_EQ(p_->memorizeLastCommandFocus, 1);
    EXPECT_EQ(p_->lastAxisValid, 0);
    EXPECT_EQ(p_->lastFrame3DValid, 0);
    EXPECT_TRUE(t_.host.selectedToolName.empty());

    // No current command: the preview is cleared.
    a_->mode = kModeCommandPreview;
    Send({{"previewCommandResults", "1"}});
    EXPECT_EQ(p_->previewCommandResults, 1);
    EXPECT_EQ(a_->mode, kModeIdle);

    Body(kPlane, kLength);
    p_->currentCommandCategory = kPlane;
    p_->currentCommandIndex = kLength;
    Send({{"previewCommandResults", "1"}});
    EXPECT_EQ(CheckInputErrors(),
              (std::vector<std::vector<std::string>>{{"parameterValue1", "parameterValue2"}}));
    EXPECT_TRUE(commits_.empty());

    CompileAll(kPlane, kLength, 2);
    Send({{"previewCommandResults", "1"}});
    EXPECT_EQ(commits_, std::vector<int32_t>{0});
    EXPECT_EQ(a_->mode, kModeCommandPreview);
    Send({{"previewCommandResults", "0"}});
    EXPECT_EQ(a_->mode, kModeIdle);
    EXPECT_EQ(a_->figureList.PathCount(), 0);
}

// A typeset formula for the LaTeX command comes in before the check keys of its event; the
// same key for another command is no formula.
TEST_F(CommandPanelHandlerTest, MathJaxFormulaOnlyForTheLatexCommand)
{
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect width=\"4\" "
        "height=\"2\"/></svg>";
    const std::size_t before = t_.host.CurrentDocument()->arts.size();
    Send({{"title", "1"}, {"func", "0"}, {"type", "-1"}, {"MathJaxSVG", svg}});
    EXPECT_EQ(t_.host.CurrentDocument()->arts.size(), before);

    Send({{"title", "0"}, {"func", "2"}, {"type", "-1"}, {"MathJaxSVG", svg}, {"check1", "1"}});
    EXPECT_GT(t_.host.CurrentDocument()->arts.size(), before);
    EXPECT_EQ(p_->checkValue[0][2][0], 1);
    EXPECT_EQ(p_->legacyFormulaPending, 0);
}

}  // namespace

namespace {

// The real graph body through the panel: a changed field previews the graph, the host's
// annotation pass draws it, and a selection change and a view change (after the re-run
// interval) build it again.
TEST_F(CommandPanelHandlerTest, GraphPreviewFollowsTheSelectionAndTheView)
{
    t_.host.AddStraightPath({{200, 160}, {260, 160}}, false, hostsim::BlackStroke(1), true);
    p_->previewCommandResults = 1;
    p_->commandPanel->SetVisible(true);
    Send({{"title", "2"},
          {"func", "2"},
          {"type", "1"},
          {"parameterValue1", "x^2"},
          {"parameterValue2", "-1"},
          {"parameterValue3", "1"}});
    EXPECT_EQ(CheckInputErrors(), std::vector<std::vector<std::string>>{{}});
    EXPECT_EQ(a_->mode, kModeCommandPreview);
    const int32_t paths = a_->figureList.PathCount();
    ASSERT_GT(paths, 0);
    const std::size_t arts = t_.host.CurrentDocument()->arts.size();
    ASSERT_EQ(t_.host.DrawAnnotations(), kNoErr);
    EXPECT_FALSE(t_.host.drawing.empty());

    a_->figureList.Clear();
    ASSERT_EQ(t_.host.Notify("AI Art Selection Changed Notifier"), kNoErr);
    EXPECT_EQ(a_->figureList.PathCount(), paths);

    a_->figureList.Clear();
    platform::control::AdvanceClock(1000);
    t_.host.SetView(320, 200, 1.0);
    ASSERT_EQ(t_.host.Notify("AI Document View Changed Notifier"), kNoErr);
    EXPECT_EQ(a_->figureList.PathCount(), paths);
    EXPECT_EQ(a_->mode, kModeCommandPreview);
    EXPECT_EQ(t_.host.CurrentDocument()->arts.size(), arts);
}

}  // namespace
