// The piecewise panel's events through the real plug-in's listener in the stand-in host: closing,
// edits with their checks and previews, draws (refused while an input is invalid), keys outside
// the input tables and the options.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "graphs/FunctionGraphs.h"
#include "panels/PanelHandlerTest.h"
#include "panels/StrictJson.h"

namespace {

using paneltest::Pairs;

constexpr const char* kSelectTool = "Adobe Select Tool";

// x on [0, 1] and x + 1 on [1, 2], the boundary belonging to the right piece, at precision 2 and
// the start-up ratio.
const Pairs kTwoPieces = {{"piecewiseNum", "1"},         {"piecewiseFunc1", "x"},
                          {"piecewiseFunc2", "x+1"},     {"piecewiseRange1Left", "0"},
                          {"piecewiseRange1Right", "1"}, {"piecewiseRange2Right", "2"},
                          {"piecewiseWhere1", "1"},      {"piecewiseFunc1SegNum", "2"},
                          {"piecewiseFunc2SegNum", "2"}, {"piecewiseRatio", "15"}};

Pairs With(Pairs pairs, const Pairs& more)
{
    pairs.insert(pairs.end(), more.begin(), more.end());
    return pairs;
}

class DrawPiecewiseHandlerTest : public paneltest::PanelHandlerTest {
protected:
    void SendPiecewise(const Pairs& pairs) { Send(&Sorvane::drawPiecewisePanel, pairs); }
    std::vector<std::string> Sent() { return Messages(&Sorvane::drawPiecewisePanel); }
    // The error ids of the last message, which must be "checkInputError".
    std::vector<std::string> LastErrorIds()
    {
        const std::vector<std::string> sent = Sent();
        if (sent.empty()) return {"<nothing sent>"};
        const auto parsed = paneltest::ParseStrictJson(sent.back());
        EXPECT_TRUE(parsed.ok);
        EXPECT_EQ(parsed.value["messageType"], "checkInputError");
        std::vector<std::string> ids;
        for (const auto& id : parsed.value["errorIDList"]) ids.push_back(id.get<std::string>());
        return ids;
    }
    std::size_t Arts() { return t_.host.CurrentDocument()->arts.size(); }
    bool Shown() { return PanelHandlerTest::Shown(&Sorvane::drawPiecewisePanel); }
    // The function entered and checked by an edit, with previews on.
    void EnterTwoPieces()
    {
        SendPiecewise(With(kTwoPieces, {{"type", "1"}}));
        ASSERT_EQ(LastErrorIds(), std::vector<std::string>{});
        SendPiecewise({{"previewPiecewiseResults", "1"}});
        ASSERT_EQ(a_->mode, kModePiecewisePreview);
        ASSERT_GT(a_->figureList.PathCount(), 0);
    }
};

// "closePanel" hides the panel and idles the Annotator; the host tool changes only with the
// option.
TEST_F(DrawPiecewiseHandlerTest, ClosePanel)
{
    for (const int32_t switchTool : {0, 1}) {
        SCOPED_TRACE(switchTool);
        SetShown(&Sorvane::drawPiecewisePanel, true);
        p_->switchToSelectionToolWhenDrawPiecewise = switchTool;
        a_->mode = kModePiecewisePreview;
        t_.host.selectedToolName.clear();
        Send(&Sorvane::drawPiecewisePanel, std::string("closePanel"));
        EXPECT_FALSE(Shown());
        EXPECT_EQ(a_->mode, kModeIdle);
        EXPECT_EQ(t_.host.selectedToolName, switchTool != 0 ? kSelectTool : "");
    }
}

// An edit of an input never checked checks them all and names every failed one; once all are
// valid the preview is built. A later edit that fails names its key, clears the preview and
// leaves the piecewise mode; mended, the preview comes back.
TEST_F(DrawPiecewiseHandlerTest, EditsAreCheckedAndPreviewed)
{
    SendPiecewise({{"type", "1"}, {"piecewiseNum", "1"}, {"piecewiseFunc2", "x"}});
    EXPECT_EQ(LastErrorIds(), (std::vector<std::string>{
                                  "piecewiseRange1Left", "piecewiseFunc1", "piecewiseRange2Left",
                                  "piecewiseRange1Right", "piecewiseRange2Right"}));
    EXPECT_EQ(a_->mode, kModePiecewisePreview);
    EXPECT_EQ(a_->figureList.PathCount(), 0);
    EXPECT_EQ(p_->piecewiseInput.piecewiseApplying, 0);

    EnterTwoPieces();
    const std::size_t arts = Arts();
    SendPiecewise({{"type", "1"}, {"piecewiseFunc2", "x+("}});
    EXPECT_EQ(LastErrorIds(), std::vector<std::string>{"piecewiseFunc2"});
    EXPECT_EQ(p_->piecewiseInput.pieceState[1], 2);
    EXPECT_EQ(p_->piecewiseInput.pieceText[1], "x+(");
    EXPECT_EQ(a_->mode, kModePiecewisePreview);
    EXPECT_EQ(a_->figureList.PathCount(), 0);

    SendPiecewise({{"type", "1"}, {"piecewiseFunc2", "x+2"}, {"piecewiseFunc2SegNum", "3"}});
    EXPECT_EQ(LastErrorIds(), std::vector<std::string>{});
    EXPECT_EQ(p_->piecewiseInput.piecePrecision[1], 3);
    EXPECT_GT(a_->figureList.PathCount(), 0);
    EXPECT_EQ(Arts(), arts) << "a preview leaves the document alone";
}

// A draw commits the graph; after it, as the flags say, the host tool is the selection tool and
// the panel hides; previews go off and the panel is told so. An event with "piecewiseNum" and no
// "type" is a draw too.
TEST_F(DrawPiecewiseHandlerTest, DrawCommitsAndEndsThePreview)
{
    for (const int32_t flags : {1, 0}) {
        SCOPED_TRACE(flags);
        SendPiecewise({{"setClosePanel", std::to_string(flags)},
                       {"setSwitchToSelectionTool", std::to_string(flags)}});
        EnterTwoPieces();
        SetShown(&Sorvane::drawPiecewisePanel, true);
        t_.host.selectedToolName.clear();
        const std::size_t arts = Arts();
        SendPiecewise(flags == 1 ? With(kTwoPieces, {{"type", "0"}}) : kTwoPieces);
        // The graphs, the guide and the two dots; the first draw also makes the reference
        // segment, which stays selected for the second.
        EXPECT_EQ(Arts(), arts + (flags == 1 ? 6 : 5));
        EXPECT_EQ(t_.host.selectedToolName, flags == 1 ? kSelectTool : "");
        EXPECT_EQ(Shown(), flags == 0);
        EXPECT_EQ(Sent().back(), R"({"messageType":"updateValue","vantoVersion":"10503000",)"
                                 R"("updateData":[["previewPiecewiseResults","0"]]})");
        EXPECT_EQ(p_->previewPiecewiseResults, 0);
        EXPECT_EQ(a_->mode, kModeIdle);
        EXPECT_EQ(p_->savedAnnotatorMode, kModePiecewisePreview);
    }
}

// A draw while an input does not parse draws nothing and does none of the steps after a draw:
// the failed inputs are named instead.
TEST_F(DrawPiecewiseHandlerTest, DrawWithAnInvalidInputIsRefused)
{
    EnterTwoPieces();
    p_->switchToSelectionToolWhenDrawPiecewise = 1;
    p_->closePiecewisePanelWhenExit = 1;
    SetShown(&Sorvane::drawPiecewisePanel, true);
    t_.host.selectedToolName.clear();
    const std::size_t arts = Arts();
    SendPiecewise({{"type", "0"}, {"piecewiseFunc1", "x*"}, {"piecewiseRange2Right", "("}});
    EXPECT_EQ(LastErrorIds(), (std::vector<std::string>{"piecewiseFunc1", "piecewiseRange2Right"}));
    EXPECT_EQ(Arts(), arts);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(t_.host.selectedToolName, "");
    EXPECT_EQ(p_->previewPiecewiseResults, 1);
}

// A range that cannot be drawn (ends reversed or equal, an end that is no finite number), a value
// given at the inner boundary that is no finite number (its dot would be left out or put at 0),
// a precision that is no whole number from 1 up to the sample limit (none or 100,000 anchors),
// a boundary kind other than 0, 1 and 2 (its dots left out) or a ratio that is no positive
// finite number is refused by an edit and by a draw with its fields marked; nothing is previewed
// or drawn. An edit shows no alert (the panel marks the field as it is typed); a refused draw
// shows one.
TEST_F(DrawPiecewiseHandlerTest, RangesAndValuesThatCannotBeDrawnAreRefused)
{
    using Ids = std::vector<std::string>;
    const struct {
        Pairs change;
        Ids ids;
    } cases[] = {
        {{{"piecewiseRange1Left", "3"}}, {"piecewiseRange1Left", "piecewiseRange1Right"}},
        {{{"piecewiseRange1Left", "1"}}, {"piecewiseRange1Left", "piecewiseRange1Right"}},
        {{{"piecewiseRange2Right", "0.5"}}, {"piecewiseRange2Left", "piecewiseRange2Right"}},
        {{{"piecewiseRange1Right", "\\ln(-1)"}}, {"piecewiseRange2Left", "piecewiseRange1Right"}},
        {{{"piecewiseRange2Right", "1/0"}}, {"piecewiseRange2Right"}},
        {{{"piecewiseRange1Left", "\\sqrt{-1}"}}, {"piecewiseRange1Left"}},
        {{{"piecewiseRange1Left", "\\ln 0"}}, {"piecewiseRange1Left"}},
        {{{"piecewiseWhere1", "2"}, {"piecewiseFunc1FuncValue", "1/0"}},
         {"piecewiseFuncVal1", "piecewiseFunc1FuncValue"}},
        {{{"piecewiseWhere1", "2"}, {"piecewiseFunc1FuncValue", "\\ln(-1)"}},
         {"piecewiseFuncVal1", "piecewiseFunc1FuncValue"}},
        // The ends of the ranges and the given values are numbers: x or t in them is refused
        // (it was read at whatever value the variable's slot held), as a constant field refuses
        // it.
        {{{"piecewiseWhere1", "2"}, {"piecewiseFunc1FuncValue", "x"}},
         {"piecewiseFuncVal1", "piecewiseFunc1FuncValue"}},
        {{{"piecewiseWhere1", "2"}, {"piecewiseFunc1FuncValue", "x^2+3"}},
         {"piecewiseFuncVal1", "piecewiseFunc1FuncValue"}},
        {{{"piecewiseRange2Right", "x"}}, {"piecewiseRange2Right"}},
        {{{"piecewiseRange2Right", "x-3"}}, {"piecewiseRange2Right"}},
        {{{"piecewiseRange1Left", "t"}}, {"piecewiseRange1Left"}},
        {{{"piecewiseFunc1SegNum", "0"}}, {"piecewiseFunc1SegNum"}},
        {{{"piecewiseFunc2SegNum", "-1"}}, {"piecewiseFunc2SegNum"}},
        {{{"piecewiseFunc1SegNum", "abc"}}, {"piecewiseFunc1SegNum"}},
        {{{"piecewiseFunc1SegNum", ""}}, {"piecewiseFunc1SegNum"}},
        {{{"piecewiseFunc2SegNum", "1000000000"}}, {"piecewiseFunc2SegNum"}},
        // A precision is a whole number, read as the formula it is: never cut to its leading
        // digits.
        {{{"piecewiseFunc1SegNum", "1.5"}}, {"piecewiseFunc1SegNum"}},
        {{{"piecewiseFunc2SegNum", "5/2"}}, {"piecewiseFunc2SegNum"}},
        {{{"piecewiseFunc1SegNum", "x"}}, {"piecewiseFunc1SegNum"}},
        // 12,500 x 8 intervals pass the sample limit; with one |x|, 6,250 x 16 do.
        {{{"piecewiseFunc1SegNum", "12500"}}, {"piecewiseFunc1SegNum"}},
        {{{"piecewiseFunc1", "\\abs{x}"}, {"piecewiseFunc1SegNum", "6250"}},
         {"piecewiseFunc1SegNum"}},
        {{{"piecewiseWhere1", "7"}}, {"piecewiseWhere1"}},
        {{{"piecewiseWhere1", "-1"}}, {"piecewiseWhere1"}},
        {{{"piecewiseWhere1", "abc"}}, {"piecewiseWhere1"}},
        {{{"piecewiseRatio", "abc"}}, {"piecewiseRatio"}},
        {{{"piecewiseRatio", "0"}}, {"piecewiseRatio"}},
        {{{"piecewiseRatio", "-15"}}, {"piecewiseRatio"}},
        {{{"piecewiseRatio", ""}}, {"piecewiseRatio"}},
        {{{"piecewiseRatio", "10^{999}"}}, {"piecewiseRatio"}},
        {{{"piecewiseRatio", "1/0"}}, {"piecewiseRatio"}},
        {{{"piecewiseRatio", "15-20"}}, {"piecewiseRatio"}},
        {{{"piecewiseRatio", "x"}}, {"piecewiseRatio"}},
        {{{"piecewiseFunc1SegNum", "0"}, {"piecewiseWhere1", "7"}, {"piecewiseRatio", "0"}},
         {"piecewiseFunc1SegNum", "piecewiseWhere1", "piecewiseRatio"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change.front().second);
        for (const char* type : {"1", "0"}) {
            SCOPED_TRACE(type);
            EnterTwoPieces();
            const std::size_t arts = Arts();
            const std::size_t alerts = t_.host.alerts.size();
            SendPiecewise(With(c.change, {{"type", type}}));
            EXPECT_EQ(LastErrorIds(), c.ids);
            EXPECT_EQ(a_->figureList.PathCount(), 0);
            EXPECT_EQ(Arts(), arts);
            EXPECT_EQ(t_.host.alerts.size(), alerts + (type[0] == '0' ? 1 : 0));
            EXPECT_EQ(p_->previewPiecewiseResults, 1) << "a refused draw leaves previews on";
            SendPiecewise({{"previewPiecewiseResults", "0"}});
            SendPiecewise(With(kTwoPieces, {{"type", "1"}}));
        }
    }
}

// A refused draw says in one alert what is wrong with each field it marks: the parser's words for
// a formula that does not parse (x in a number), else why the value cannot be drawn; a given
// value marked under its id and its key is said once, a field marked for two reasons once for
// each.
TEST_F(DrawPiecewiseHandlerTest, RefusedDrawSaysWhatIsWrongWithEachField)
{
    const struct {
        Pairs change;
        std::string alert;
    } cases[] = {
        {{{"piecewiseWhere1", "2"}, {"piecewiseFunc1FuncValue", "x^2+3"}},
         "1번째 경계의 함숫값: Cannot use identirier: x\n"},
        {{{"piecewiseWhere1", "2"}, {"piecewiseFunc1FuncValue", "1/0"}},
         "1번째 경계의 함숫값: 값이 유한하지 않습니다.\n"},
        {{{"piecewiseRange2Right", "x-3"}}, "2번째 조각의 오른쪽 끝: Cannot use identirier: x\n"},
        {{{"piecewiseRange1Left", "\\ln 0"}}, "1번째 조각의 왼쪽 끝: 값이 유한하지 않습니다.\n"},
        {{{"piecewiseRange2Right", "0.5"}},
         "2번째 조각의 왼쪽 끝: 구간의 왼쪽 끝이 오른쪽 끝보다 작아야 그릴 수 있습니다.\n"
         "2번째 조각의 오른쪽 끝: 구간의 왼쪽 끝이 오른쪽 끝보다 작아야 그릴 수 있습니다.\n"},
        {{{"piecewiseFunc2", ""}},
         "2번째 조각의 함수: 입력란이 비어 있습니다. 값을 입력하십시오.\n"},
        {{{"piecewiseFunc1", "x+("}},
         "1번째 조각의 함수: Parenthesis mismatch: Number of '(' and ')' is not same.\n"
         "1번째 조각의 함수: Number of Operand is Insufficient: operator '+' need 2 operands.\n"},
        {{{"piecewiseFunc1SegNum", "1.5"}}, "1번째 조각의 정밀도: 1 이상의 정수를 입력하세요.\n"},
        {{{"piecewiseFunc1SegNum", "12500"}},
         "1번째 조각의 정밀도: " + TooManySamplesText() + "\n"},
        {{{"piecewiseFunc2SegNum", "10^9"}}, "2번째 조각의 정밀도: " + TooManySamplesText() + "\n"},
        {{{"piecewiseWhere1", "7"}}, "1번째 경계의 함숫값 위치: 0, 1, 2 중 하나를 입력하세요.\n"},
        {{{"piecewiseRatio", "1/0"}, {"piecewiseFunc1", "x*"}},
         "1번째 조각의 함수: Number of Operand is Insufficient: operator '*' need 2 operands.\n"
         "확대 비율: 0보다 큰 수를 입력하세요.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alert);
        EnterTwoPieces();
        const std::size_t alerts = t_.host.alerts.size();
        SendPiecewise(With(c.change, {{"type", "0"}}));
        ASSERT_EQ(t_.host.alerts.size(), alerts + 1);
        EXPECT_EQ(t_.host.alerts.back(), c.alert);
        SendPiecewise({{"previewPiecewiseResults", "0"}});
        SendPiecewise(With(kTwoPieces, {{"type", "1"}}));
    }
}

// A range edge that reads a constant is judged by the constant's value at the time: once the
// parameter-control panel makes a = 3, the first piece [a, 1] is turned around: the preview of
// a = 0 goes, and a draw is refused with its range fields marked.
TEST_F(DrawPiecewiseHandlerTest, ARangeReversedByAConstantIsNotDrawn)
{
    Send(&Sorvane::parameterControlPanel, Pairs{{"parameterControlStart1", "0"}});
    ASSERT_EQ(gExprValueSlots.a, 0.0);
    Pairs pieces = kTwoPieces;
    for (auto& [key, value] : pieces) {
        if (key == "piecewiseRange1Left") value = "a";
    }
    SendPiecewise(With(pieces, {{"type", "1"}}));
    ASSERT_EQ(LastErrorIds(), std::vector<std::string>{});
    SendPiecewise({{"previewPiecewiseResults", "1"}});
    ASSERT_GT(a_->figureList.PathCount(), 0);

    Send(&Sorvane::parameterControlPanel, Pairs{{"parameterControlStart1", "3"}});
    ASSERT_EQ(gExprValueSlots.a, 3.0);
    EXPECT_FALSE(p_->ValidatePiecewiseInputs(p_->piecewiseInput.lastPiece, -1, nullptr));
    EXPECT_EQ(a_->figureList.PathCount(), 0) << "the preview of a = 0 is gone";
    const std::size_t arts = Arts();
    SendPiecewise(pieces);
    EXPECT_EQ(LastErrorIds(),
              (std::vector<std::string>{"piecewiseRange1Left", "piecewiseRange1Right"}));
    EXPECT_EQ(Arts(), arts);
}

// Numbers outside the tables change nothing; the first and last entries are where the keys say.
TEST_F(DrawPiecewiseHandlerTest, KeysOutsideTheTablesChangeNothing)
{
    const PiecewiseInput& pw = p_->piecewiseInput;
    const auto snapshot = [&pw] {
        std::vector<std::string> s{std::to_string(pw.lastPiece)};
        for (const auto& t : pw.pieceText) s.push_back(t);
        for (const auto& t : pw.boundaryText) s.push_back(t);
        for (const auto& t : pw.boundaryValueText) s.push_back(t);
        for (const int32_t k : pw.boundaryKind) s.push_back(std::to_string(k));
        for (const int32_t p : pw.piecePrecision) s.push_back(std::to_string(p));
        return s;
    };
    const std::vector<std::string> before = snapshot();
    for (const char* num : {"8", "-1"}) {
        SendPiecewise({{"type", "1"},
                       {"piecewiseNum", num},
                       {"piecewiseFunc0", "x"},
                       {"piecewiseFunc9", "x"},
                       {"piecewiseFunc", "x"},
                       {"piecewiseFunc9SegNum", "5"},
                       {"piecewiseFunc0SegNum", "5"},
                       {"piecewiseFunc8FuncValue", "1"},
                       {"piecewiseFunc0FuncValue", "1"},
                       {"piecewiseRange9Left", "1"},
                       {"piecewiseRange9Right", "1"},
                       {"piecewiseRange0Right", "1"},
                       {"piecewiseWhere8", "2"},
                       {"piecewiseWhere0", "2"},
                       {"piecewiseWhere", "2"}});
        EXPECT_EQ(snapshot(), before) << num;
    }

    SendPiecewise({{"type", "1"},
                   {"piecewiseNum", "7"},
                   {"piecewiseFunc8", "x^2"},
                   {"piecewiseFunc8SegNum", "4"},
                   {"piecewiseFunc7FuncValue", "3"},
                   {"piecewiseRange8Left", "7"},
                   {"piecewiseRange8Right", "8"},
                   {"piecewiseWhere7", "2"},
                   {"piecewiseFunc1Var", "t"}});
    EXPECT_EQ(pw.lastPiece, 7);
    EXPECT_EQ(pw.pieceText[7], "x^2");
    EXPECT_EQ(pw.piecePrecision[7], 4);
    EXPECT_EQ(pw.boundaryValueText[6], "3");
    EXPECT_EQ(pw.boundaryText[7], "7");
    EXPECT_EQ(pw.boundaryText[8], "8");
    EXPECT_EQ(pw.boundaryKind[6], 2);
    EXPECT_EQ(pw.pieceText[0], before[1]) << "the variable key is ignored";
}

// The options: the two flags, the drawing-setting panel with the three style slots, and the
// preview switched off (cleared, idle) and on (named failures, else the preview).
TEST_F(DrawPiecewiseHandlerTest, Options)
{
    p_->piecewiseInput.piecewiseStyleSlot[0] = 3;
    p_->piecewiseInput.piecewiseStyleSlot[1] = 6;
    p_->piecewiseInput.piecewiseStyleSlot[2] = 1;
    SendPiecewise(
        {{"setClosePanel", "0"}, {"setSwitchToSelectionTool", "1"}, {"drawPiecewiseSetting", "0"}});
    EXPECT_EQ(p_->closePiecewisePanelWhenExit, 0);
    EXPECT_EQ(p_->switchToSelectionToolWhenDrawPiecewise, 1);
    EXPECT_TRUE(PanelHandlerTest::Shown(&Sorvane::drawingSettingPanel));
    EXPECT_EQ(Messages(&Sorvane::drawingSettingPanel),
              std::vector<std::string>{
                  R"({"messageType":"piecewiseDrawingSetting","vantoVersion":"10503000",)"
                  R"("index":"-1","subIndex":"-1","options":[3,6,1]})"});

    SendPiecewise({{"previewPiecewiseResults", "1"}});
    EXPECT_EQ(LastErrorIds(),
              (std::vector<std::string>{"piecewiseRange1Left", "piecewiseFunc1",
                                        "piecewiseRange2Left", "piecewiseRange1Right",
                                        "piecewiseFunc2", "piecewiseRange2Right"}));
    EXPECT_EQ(p_->previewPiecewiseResults, 1);

    EnterTwoPieces();
    SendPiecewise({{"previewPiecewiseResults", "0"}});
    EXPECT_EQ(a_->mode, kModeIdle);
    EXPECT_EQ(a_->figureList.PathCount(), 0);
    EXPECT_EQ(p_->previewPiecewiseResults, 0);
}

// A precision, kind or ratio edited alone is checked too: the field is marked and the preview
// goes; mended, the preview comes back. Good values are taken as they are: a precision of 3, a
// given value at the boundary, a ratio of 30 (which makes no difference beside a reference
// segment).
TEST_F(DrawPiecewiseHandlerTest, SettingsEditedAloneAreChecked)
{
    using Ids = std::vector<std::string>;
    const struct {
        Pairs bad;
        Pairs good;
        Ids ids;
        bool (*taken)(const PiecewiseInput&);  // whether the good value is the one stored
    } cases[] = {
        {{{"piecewiseFunc2SegNum", "0"}},
         {{"piecewiseFunc2SegNum", "3"}},
         {"piecewiseFunc2SegNum"},
         [](const PiecewiseInput& pw) { return pw.piecePrecision[1] == 3; }},
        {{{"piecewiseWhere1", "7"}},
         {{"piecewiseWhere1", "2"}, {"piecewiseFunc1FuncValue", "4"}},
         {"piecewiseWhere1"},
         [](const PiecewiseInput& pw) { return pw.boundaryKind[0] == 2; }},
        {{{"piecewiseRatio", "abc"}},
         {{"piecewiseRatio", "30"}},
         {"piecewiseRatio"},
         [](const PiecewiseInput& pw) { return pw.piecewiseRatioText == "30"; }},
        // Formulas are read as such: "2+3" is a precision of 5, not 2.
        {{{"piecewiseFunc1SegNum", "2.5"}},
         {{"piecewiseFunc1SegNum", "2+3"}},
         {"piecewiseFunc1SegNum"},
         [](const PiecewiseInput& pw) { return pw.piecePrecision[0] == 5; }},
        {{{"piecewiseFunc2SegNum", "1.5"}},
         {{"piecewiseFunc2SegNum", "\\frac{6}{2}"}},
         {"piecewiseFunc2SegNum"},
         [](const PiecewiseInput& pw) { return pw.piecePrecision[1] == 3; }},
        {{{"piecewiseRatio", "1/0"}},
         {{"piecewiseRatio", "2*15"}},
         {"piecewiseRatio"},
         [](const PiecewiseInput& pw) { return ReadGraphRatio(pw.piecewiseRatioText) == 30.0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ids.front());
        EnterTwoPieces();
        SendPiecewise(With(c.bad, {{"type", "1"}}));
        EXPECT_EQ(LastErrorIds(), c.ids);
        EXPECT_EQ(a_->figureList.PathCount(), 0);
        SendPiecewise(With(c.good, {{"type", "1"}}));
        EXPECT_EQ(LastErrorIds(), Ids{});
        EXPECT_GT(a_->figureList.PathCount(), 0);
        EXPECT_TRUE(c.taken(p_->piecewiseInput));
        SendPiecewise({{"previewPiecewiseResults", "0"}});
        SendPiecewise(With(kTwoPieces, {{"type", "1"}}));
    }
}

// The axis flag: the preview and the draw of x + 1 on [-2, 1] and x - 1 on [1, 3] have the two
// axes (with their arrowheads and labels) besides the graph, the guide and the dots; without the
// flag they do not, and the rest is the same.
TEST_F(DrawPiecewiseHandlerTest, AxisFlagDrawsTheAxes)
{
    const Pairs pieces = {{"piecewiseFunc1", "x+1"},     {"piecewiseFunc2", "x-1"},
                          {"piecewiseRange1Left", "-2"}, {"piecewiseRange1Right", "1"},
                          {"piecewiseRange2Right", "3"}, {"piecewiseWhere1", "0"}};
    // A first draw makes the reference segment that both draws below use.
    EnterTwoPieces();
    SendPiecewise(kTwoPieces);
    std::size_t previewEntries[2] = {};
    std::size_t drawnArts[2] = {};
    for (const char* flag : {"0", "1"}) {
        SCOPED_TRACE(flag);
        const int on = flag[0] - '0';
        EnterTwoPieces();
        SendPiecewise(With(pieces, {{"type", "1"}, {"drawPiecewiseAxis", flag}}));
        ASSERT_EQ(LastErrorIds(), std::vector<std::string>{});
        EXPECT_EQ(p_->piecewiseInput.piecewiseDrawAxis, on);
        previewEntries[on] = static_cast<std::size_t>(a_->figureList.PathCount());
        const std::size_t arts = Arts();
        SendPiecewise(With(pieces, {{"type", "0"}}));
        drawnArts[on] = Arts() - arts;
    }
    EXPECT_GT(previewEntries[1], previewEntries[0] + 2);
    // The two axes and the three label outlines (the O of two rings as one compound art).
    EXPECT_EQ(drawnArts[1], drawnArts[0] + 5);
}

// A piece with nothing to draw (defined nowhere on its range: ln x or √x left of 0, √(-1), 1/0,
// ln(x - 5) on [1, 2]; or at a single point of it), alone or beside pieces that draw, refuses
// the whole drawing: one alert that names the piece and says what Graph2D says,
// "checkInputError" with the piece's function field, and the document as it was; its preview
// shows the frame's guide alone and marks nothing. Pieces defined on part of their range only
// are drawn.
TEST_F(DrawPiecewiseHandlerTest, PiecesWithNothingToDrawRefuseTheDrawing)
{
    const std::string noGraph =
        ": 그릴 수 있는 그래프가 없습니다. 함수가 m<x<n에서 정의되는 구간이 없거나 너무 "
        "짧습니다.\n";
    using Ids = std::vector<std::string>;
    std::string tower = "x";
    for (int k = 0; k < 150; ++k) tower = "(" + tower + ")^2";
    const Pairs onePiece = {{"piecewiseNum", "0"},
                            {"piecewiseRange1Left", "-3"},
                            {"piecewiseRange1Right", "-1"},
                            {"piecewiseFunc1SegNum", "10"},
                            {"drawPiecewiseAxis", "1"}};
    const Pairs twoPieces = {{"piecewiseNum", "1"},          {"piecewiseRange1Left", "-2"},
                             {"piecewiseRange1Right", "-1"}, {"piecewiseRange2Right", "1"},
                             {"piecewiseWhere1", "0"},       {"piecewiseFunc1SegNum", "3"},
                             {"piecewiseFunc2SegNum", "1"},  {"drawPiecewiseAxis", "0"}};
    const struct {
        const char* name;
        Pairs pieces;
        Ids ids;           // none: drawn
        std::string said;  // after the label
    } cases[] = {
        {"ln x on [-3, -1] with axes",
         With(onePiece, {{"piecewiseFunc1", "\\ln x"}}),
         {"piecewiseFunc1"},
         noGraph},
        {"sqrt(-1)",
         With(onePiece, {{"piecewiseFunc1", "\\sqrt{-1}"}}),
         {"piecewiseFunc1"},
         noGraph},
        {"1/0", With(onePiece, {{"piecewiseFunc1", "\\frac{1}{0}"}}), {"piecewiseFunc1"}, noGraph},
        {"sqrt(-(x + 2)^2), defined at x = -2 only",
         With(onePiece, {{"piecewiseFunc1", "\\sqrt{-(x+2)^2}"}}),
         {"piecewiseFunc1"},
         noGraph},
        {"sqrt x beside a good piece",
         With(twoPieces, {{"piecewiseFunc1", "\\sqrt{x}"}, {"piecewiseFunc2", "x"}}),
         {"piecewiseFunc1"},
         noGraph},
        {"a good piece beside ln(x + 1), defined on part of its range",
         With(twoPieces, {{"piecewiseFunc1", "x"}, {"piecewiseFunc2", "\\ln(x+1)"}}),
         {},
         {}},
        {"a good piece beside ln(x - 5)",
         With(twoPieces, {{"piecewiseFunc1", "x"}, {"piecewiseFunc2", "\\ln(x-5)"}}),
         {"piecewiseFunc2"},
         noGraph},
        {"two pieces with nothing",
         With(twoPieces, {{"piecewiseFunc1", "\\ln x"}, {"piecewiseFunc2", "\\sqrt{x-3}"}}),
         {"piecewiseFunc1", "piecewiseFunc2"},
         noGraph},
        {"sqrt x on part of its range",
         With(onePiece, {{"piecewiseFunc1", "\\sqrt{x+2}"}}),
         {},
         {}},
        {"x^2 on [-3, -1]", With(onePiece, {{"piecewiseFunc1", "x^2"}}), {}, {}},
        // A derivative past the engine's budget is said in the engine's words.
        {"a derivative past the budget",
         With(onePiece, {{"piecewiseFunc1", tower}}),
         {"piecewiseFunc1"},
         ": Derivative is too large: more than 20000 nodes.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SendPiecewise(With(c.pieces, {{"type", "1"}}));
        ASSERT_EQ(LastErrorIds(), Ids{}) << "each input is valid on its own";
        // The preview marks nothing; of a graph it cannot draw it shows the frame's guide alone,
        // as a function graph's preview shows its unit guide.
        const std::size_t sent = Sent().size();
        SendPiecewise({{"previewPiecewiseResults", "1"}});
        EXPECT_EQ(Sent().size(), sent);
        EXPECT_EQ(a_->mode, kModePiecewisePreview);
        if (c.ids.empty()) {
            EXPECT_GT(a_->figureList.PathCount(), 1);
        } else {
            EXPECT_EQ(a_->figureList.PathCount(), 1);
        }
        SendPiecewise({{"previewPiecewiseResults", "0"}});
        const std::size_t arts = Arts();
        const std::size_t alerts = t_.host.alerts.size();
        SendPiecewise(With(c.pieces, {{"type", "0"}}));
        if (c.ids.empty()) {
            EXPECT_GT(Arts(), arts);
            EXPECT_EQ(t_.host.alerts.size(), alerts);
            continue;
        }
        EXPECT_EQ(LastErrorIds(), c.ids);
        EXPECT_EQ(Arts(), arts) << "nothing drawn, no reference segment made";
        std::string alert;
        for (const std::string& id : c.ids)
            alert += id.substr(std::string("piecewiseFunc").size()) + "번째 조각의 함수" + c.said;
        ASSERT_EQ(t_.host.alerts.size(), alerts + 1);
        EXPECT_EQ(t_.host.alerts.back(), alert);
        EXPECT_EQ(a_->figureList.PathCount(), 0);
    }
}

// A middle branch that turns farther than a page from the rest is left out and said as the
// function graph says it: the final drawing draws the rest, marks the piece's function and
// shows one alert naming the interval, and keeps the panel open; the preview says nothing.
TEST_F(DrawPiecewiseHandlerTest, AFarMiddleBranchIsLeftOutAndSaid)
{
    using Ids = std::vector<std::string>;
    // 1/(x(x - 1/4)) turns at -64 between its poles: 1280 points below the rest at 20 points a
    // unit (ratio 4, no reference segment), 320 at 5.
    const Pairs pieces = {
        {"piecewiseNum", "0"},          {"piecewiseFunc1", "\\frac{1}{x(x-0.25)}"},
        {"piecewiseFunc1SegNum", "10"}, {"piecewiseRange1Left", "-2"},
        {"piecewiseRange1Right", "2"},  {"drawPiecewiseAxis", "0"}};
    for (const char* ratio : {"4", "1"}) {
        SCOPED_TRACE(ratio);
        const bool far = std::string(ratio) == "4";
        t_.host.NewDocument(600, 400);
        SendPiecewise(With(pieces, {{"type", "1"}, {"piecewiseRatio", ratio}}));
        ASSERT_EQ(LastErrorIds(), Ids{});
        const std::size_t alerts = t_.host.alerts.size();
        SendPiecewise({{"previewPiecewiseResults", "1"}});
        SendPiecewise({{"previewPiecewiseResults", "0"}});
        EXPECT_EQ(t_.host.alerts.size(), alerts) << "a preview says nothing";
        const std::size_t arts = Arts();
        SendPiecewise(With(pieces, {{"type", "0"}, {"piecewiseRatio", ratio}}));
        EXPECT_GT(Arts(), arts) << "the rest is drawn";
        if (!far) {
            EXPECT_EQ(t_.host.alerts.size(), alerts);
            continue;
        }
        EXPECT_EQ(LastErrorIds(), Ids{"piecewiseFunc1"});
        ASSERT_EQ(t_.host.alerts.size(), alerts + 1);
        EXPECT_EQ(t_.host.alerts.back(),
                  "1번째 조각의 함수: 0<x<0.25" + std::string(kFarBranchMessage) + "\n");
    }
}

// A piecewise graph drawn with its axes (their letters as point text), then a command run from the
// command panel: the command adds only its own figure, never the graph's letters x, y and O a
// second time: ToBlack, Outline, ToColor and the white box none, 3DAxis its own x, y, z and O.
TEST_F(DrawPiecewiseHandlerTest, ACommandRunAfterTheDrawAddsOnlyItsOwnLetters)
{
    ASSERT_EQ(t_.host.Notify("AI Document Opened Notifier"), kNoErr);
    // The texts of the document's text arts that are not in `before`, sorted.
    const auto textsSince = [this](const std::vector<hostsim::ObjectId>& before) {
        std::vector<std::string> texts;
        for (const auto& [id, art] : t_.host.CurrentDocument()->arts)
            if (art.kind == hostsim::ArtKind::Text &&
                std::find(before.begin(), before.end(), id) == before.end())
                texts.emplace_back(art.text.begin(), art.text.end());
        std::sort(texts.begin(), texts.end());
        return texts;
    };
    const auto ids = [this]() {
        std::vector<hostsim::ObjectId> all;
        for (const auto& entry : t_.host.CurrentDocument()->arts) all.push_back(entry.first);
        return all;
    };
    const struct {
        const char* name;
        const char* title;
        const char* func;
        std::vector<std::string> letters;
    } commands[] = {
        {"ToBlack", "0", "0", {}},
        {"Outline", "0", "1", {}},
        {"ToColor", "0", "4", {}},
        {"WrapWithWhiteBox", "0", "6", {}},
        {"3DAxis", "3", "0", {"O", "x", "y", "z"}},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        EnterTwoPieces();
        const std::vector<hostsim::ObjectId> before = ids();
        SendPiecewise(With(kTwoPieces, {{"drawPiecewiseAxis", "1"}}));
        ASSERT_EQ(textsSince(before), (std::vector<std::string>{"O", "x", "y"}));
        const std::vector<hostsim::ObjectId> drawn = ids();
        Send(&Sorvane::commandPanel, {{"title", c.title}, {"func", c.func}, {"type", "0"}});
        EXPECT_EQ(textsSince(drawn), c.letters);
    }
}

// Drawn twice, with nothing between the draws (the same graph for a second copy of a
// worksheet): each draw adds its own figure once, the second as much art as the first and one set
// of letters, never the first draw's figure again.
TEST_F(DrawPiecewiseHandlerTest, ADrawAfterADrawAddsOnlyItsOwnFigure)
{
    ASSERT_EQ(t_.host.Notify("AI Document Opened Notifier"), kNoErr);
    const auto letters = [this]() {
        std::size_t count = 0;
        for (const auto& entry : t_.host.CurrentDocument()->arts)
            count += entry.second.kind == hostsim::ArtKind::Text ? 1 : 0;
        return count;
    };
    EnterTwoPieces();
    // The first draw also makes the reference segment that the second one uses.
    SendPiecewise(With(kTwoPieces, {{"drawPiecewiseAxis", "1"}}));
    EnterTwoPieces();
    std::size_t added[2] = {};
    for (int draw = 0; draw < 2; ++draw) {
        SCOPED_TRACE(draw);
        const std::size_t arts = Arts();
        const std::size_t before = letters();
        SendPiecewise(With(kTwoPieces, {{"drawPiecewiseAxis", "1"}}));
        added[draw] = Arts() - arts;
        EXPECT_EQ(letters() - before, 3u) << "x, y and O";
    }
    EXPECT_EQ(added[1], added[0]);
}

}  // namespace
