// The parameter-control panel's events: the formulas of a, b and c, the order of their
// computation, the values and their message, invalid formulas and cycles.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/CommandInput.h"
#include "commands/CommandDispatch.h"
#include "expression/Expression.h"
#include "panels/PanelHandlerTest.h"
#include "panels/StrictJson.h"

namespace {

using paneltest::Pairs;

constexpr const char* kCycleAlert =
    "상수의 계산 순서를 확정할 수 없습니다.\n독립변수가 1개 이상 존재하는지, 상수 간 "
    "재귀적으로 정의되지 않는지 확인하십시오.";

class ParameterControlHandlerTest : public paneltest::PanelHandlerTest {
protected:
    void SendControl(const Pairs& pairs) { Send(&Sorvane::parameterControlPanel, pairs); }
    std::vector<std::string> Sent() { return Messages(&Sorvane::parameterControlPanel); }
    void SetConstants(double a, double b, double c)
    {
        gExprValueSlots.a = a;
        gExprValueSlots.b = b;
        gExprValueSlots.c = c;
    }
    // Makes the command current with its two text fields "a" and "2" compiled, so that its
    // preview reads a.
    void MakeCurrentReadingA(int32_t category, int32_t command)
    {
        p_->currentCommandCategory = category;
        p_->currentCommandIndex = command;
        p_->paramText[category][command][0] = "a";
        p_->paramText[category][command][1] = "2";
        for (int32_t f = 0; f < 2; ++f)
            ASSERT_TRUE(p_->CompileCommandParameter(category, command, f, nullptr));
    }
    // The error ids of the last message sent, which must be "checkInputError".
    nlohmann::ordered_json LastErrorIds()
    {
        const std::vector<std::string> sent = Sent();
        if (sent.empty()) return "nothing sent";
        const auto parsed = paneltest::ParseStrictJson(sent.back());
        EXPECT_TRUE(parsed.ok);
        EXPECT_EQ(parsed.value["messageType"], "checkInputError");
        return parsed.value["errorIDList"];
    }
};

// a = 1 + 1 x 2, b = a + 1 computed after a, c at its start texts: the order a, c, b.
TEST_F(ParameterControlHandlerTest, ConstantsAreComputedInDependencyOrder)
{
    SetConstants(10, 20, 30);
    SendControl({{"parameterControlStart1", "1"},
                 {"parameterControlGap1", "1"},
                 {"parameterControlStep1", "2"},
                 {"parameterControlStart2", "a+1"},
                 {"parameterControlGap2", "0"},
                 {"parameterControlStep2", "0"}});
    EXPECT_EQ(gExprValueSlots.a, 3.0);
    EXPECT_EQ(gExprValueSlots.b, 4.0);
    EXPECT_EQ(gExprValueSlots.c, 0.0);
    EXPECT_EQ(Sent(), std::vector<std::string>{
                          R"({"messageType":"parameterCalculate","vantoVersion":"10503000",)"
                          R"("parameterValue":["3.000000","4.000000","0.000000"]})"});
    EXPECT_EQ(p_->parameterControlTexts[1], "a+1");
}

// A chain through all three: c reads b, which reads a.
TEST_F(ParameterControlHandlerTest, ChainOfThreeIsComputedInOrder)
{
    SetConstants(0, 0, 0);
    SendControl({{"parameterControlStart1", "1"},
                 {"parameterControlGap1", "0.5"},
                 {"parameterControlStep1", "3"},
                 {"parameterControlStart2", "a+1"},
                 {"parameterControlGap2", "0.1"},
                 {"parameterControlStep2", "2"},
                 {"parameterControlStart3", "b*2-\\sin(a)"},
                 {"parameterControlGap3", "0.1"},
                 {"parameterControlStep3", "0"}});
    EXPECT_EQ(gExprValueSlots.a, 2.5);
    EXPECT_DOUBLE_EQ(gExprValueSlots.b, 3.7);
    EXPECT_DOUBLE_EQ(gExprValueSlots.c, 7.4 - std::sin(2.5));
}

// Constants that need each other cannot be ordered: one alert, nothing sent, nothing changed.
// A constant that reads its own previous value is no cycle; c read by a is computed first.
TEST_F(ParameterControlHandlerTest, CyclesAreRefusedAndSelfUseIsNot)
{
    SetConstants(5, 6, 7);
    const std::size_t alerts = t_.host.alerts.size();
    SendControl({{"parameterControlStart1", "b"}, {"parameterControlStart2", "a"}});
    ASSERT_EQ(t_.host.alerts.size(), alerts + 1);
    EXPECT_EQ(t_.host.alerts.back(), kCycleAlert);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(gExprValueSlots.a, 5.0);
    EXPECT_EQ(gExprValueSlots.b, 6.0);
    EXPECT_EQ(gExprValueSlots.c, 7.0);

    SendControl({{"parameterControlStart1", "a+1+c"},
                 {"parameterControlGap1", "0"},
                 {"parameterControlStart2", "0"},
                 {"parameterControlStart3", "2"}});
    EXPECT_EQ(t_.host.alerts.size(), alerts + 1);
    EXPECT_EQ(gExprValueSlots.c, 2.0);
    EXPECT_EQ(gExprValueSlots.a, 5.0 + 1.0 + 2.0);
    EXPECT_EQ(Sent().size(), 1u);
}

// A formula that does not parse: its key and its standing id are reported, with the parser's
// words in an alert; its text stays, its tree is the failed one (so the next event reports it
// again, and its alert asks for it to be corrected), and no value changes.
TEST_F(ParameterControlHandlerTest, BadFormulaIsReportedUnderBothIds)
{
    SetConstants(1, 2, 3);
    const std::string oldText = p_->parameterControlTexts[1];
    SendControl({{"parameterControlStart2", "2*(1"}, {"parameterControlGap1", "0.5"}});
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    auto parsed = paneltest::ParseStrictJson(sent[0]);
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.value["messageType"], "checkInputError");
    EXPECT_EQ(parsed.value["errorIDList"],
              nlohmann::ordered_json::array({"parameterControlStart2", "paramaterControlStart2"}));
    EXPECT_EQ(t_.host.alerts.back(),
              "상수 b의 시작값: Parenthesis mismatch: Number of '(' and ')' is not same.\n");
    EXPECT_EQ(p_->parameterControlTexts[1], oldText);
    ASSERT_NE(p_->parameterControlExprs[1], nullptr);
    EXPECT_EQ(p_->parameterControlExprs[1]->valid, 0);
    EXPECT_EQ(p_->parameterControlTexts[3], "0.5");  // the good formula is taken
    EXPECT_EQ(gExprValueSlots.a, 1.0);

    SendControl({{"parameterControlStep3", "1"}});
    sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    parsed = paneltest::ParseStrictJson(sent[1]);
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.value["errorIDList"],
              nlohmann::ordered_json::array({"paramaterControlStart2"}));
    EXPECT_EQ(t_.host.alerts.back(), "상수 b의 시작값: 수식을 고쳐 입력하세요.\n");

    SendControl({{"parameterControlStart2", "4"}});
    EXPECT_EQ(gExprValueSlots.b, 4.0);
}

// A formula that parses but gives no finite number is refused as one that does not parse: under
// the key the panel sent (in map order) and then under the formula's id. No constant changes,
// its text stays, and the command preview on screen is not redrawn. Where each formula is finite
// but gap x step is not, those two are named; where only the sum start + gap x step is not, all
// three. A formula in x or t is no constant and is refused likewise (a = x was read as the value
// the slot of x happened to hold). One alert names each formula at fault and says why.
TEST_F(ParameterControlHandlerTest, ValuesThatAreNotFiniteOrNotConstantsAreRefused)
{
    constexpr int32_t kCategory = 1, kCommand = 0;
    int runs = 0;
    const ScopedCommandBodyOverride body(kCategory, kCommand,
                                         [&](Sorvane&, int32_t, int32_t, int32_t) { ++runs; });
    MakeCurrentReadingA(kCategory, kCommand);
    p_->previewCommandResults = 1;

    struct Case {
        Pairs pairs;
        std::vector<std::string> ids;
        std::string alert;
    };
    const std::string startA = "상수 a의 시작값: ";
    const std::string notFinite = "값이 유한하지 않습니다.\n";
    const Case cases[] = {
        {{{"parameterControlStart1", "\\ln(-1)"}},
         {"parameterControlStart1", "paramaterControlStart1"},
         startA + notFinite},
        {{{"parameterControlStart1", "\\ln 0"}},
         {"parameterControlStart1", "paramaterControlStart1"},
         startA + notFinite},
        {{{"parameterControlStart1", "1/0"}},
         {"parameterControlStart1", "paramaterControlStart1"},
         startA + notFinite},
        {{{"parameterControlStart1", "\\frac{1}{0}"}},
         {"parameterControlStart1", "paramaterControlStart1"},
         startA + notFinite},
        {{{"parameterControlStart1", "10^{400}"}},
         {"parameterControlStart1", "paramaterControlStart1"},
         startA + notFinite},
        {{{"parameterControlStart1", "e^{1000}"}},
         {"parameterControlStart1", "paramaterControlStart1"},
         startA + notFinite},
        {{{"parameterControlStart1", "\\sqrt{-1}"}},
         {"parameterControlStart1", "paramaterControlStart1"},
         startA + notFinite},
        {{{"parameterControlGap2", "1/0"}, {"parameterControlStep2", "0"}},
         {"parameterControlGap2", "paramaterControlGap2"},
         "상수 b의 간격: " + notFinite},
        {{{"parameterControlStep3", "\\ln(-2)"}},
         {"parameterControlStep3", "paramaterControlStep3"},
         "상수 c의 단계: " + notFinite},
        {{{"parameterControlStart1", "x"}},
         {"parameterControlStart1", "paramaterControlStart1"},
         startA + "Cannot use identirier: x\n"},
        {{{"parameterControlStart1", "x^2+3"}},
         {"parameterControlStart1", "paramaterControlStart1"},
         startA + "Cannot use identirier: x\n"},
        {{{"parameterControlGap2", "2t"}},
         {"parameterControlGap2", "paramaterControlGap2"},
         "상수 b의 간격: Cannot use identirier: t\n"},
        {{{"parameterControlStep3", "x-3"}},
         {"parameterControlStep3", "paramaterControlStep3"},
         "상수 c의 단계: Cannot use identirier: x\n"},
        {{{"parameterControlStart1", "1"},
          {"parameterControlGap1", "10^{200}"},
          {"parameterControlStep1", "10^{200}"}},
         {"parameterControlGap1", "parameterControlStep1", "paramaterControlGap1",
          "paramaterControlStep1"},
         "상수 a의 간격: " + notFinite + "상수 a의 단계: " + notFinite},
        {{{"parameterControlStart1", "10^{308}"},
          {"parameterControlGap1", "10^{308}"},
          {"parameterControlStep1", "1"}},
         {"parameterControlGap1", "parameterControlStart1", "parameterControlStep1",
          "paramaterControlStart1", "paramaterControlGap1", "paramaterControlStep1"},
         startA + notFinite + "상수 a의 간격: " + notFinite + "상수 a의 단계: " + notFinite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pairs.front().second);
        // A good start, the preview on screen.
        SendControl({{"parameterControlStart1", "1"},
                     {"parameterControlGap1", "0.1"},
                     {"parameterControlStep1", "0"},
                     {"parameterControlStart2", "a+1"},
                     {"parameterControlGap2", "0.1"},
                     {"parameterControlStep2", "0"},
                     {"parameterControlStart3", "3"},
                     {"parameterControlGap3", "0.1"},
                     {"parameterControlStep3", "0"}});
        ASSERT_EQ(gExprValueSlots.b, 2.0);
        const std::vector<std::string> texts(std::begin(p_->parameterControlTexts),
                                             std::end(p_->parameterControlTexts));
        a_->mode = kModeCommandPreview;
        runs = 0;
        const std::size_t sent = Sent().size();

        const std::size_t alerts = t_.host.alerts.size();
        SendControl(c.pairs);
        ASSERT_EQ(Sent().size(), sent + 1);
        EXPECT_EQ(LastErrorIds(), nlohmann::ordered_json(c.ids));
        ASSERT_EQ(t_.host.alerts.size(), alerts + 1);
        EXPECT_EQ(t_.host.alerts.back(), c.alert);
        EXPECT_EQ(gExprValueSlots.a, 1.0);
        EXPECT_EQ(gExprValueSlots.b, 2.0);
        EXPECT_EQ(gExprValueSlots.c, 3.0);
        EXPECT_EQ(std::vector<std::string>(std::begin(p_->parameterControlTexts),
                                           std::end(p_->parameterControlTexts)),
                  texts);
        EXPECT_EQ(runs, 0);
    }
}

// A refused constant does not blame the constants computed from it, and once its formula is
// corrected only the formulas still at fault are named.
TEST_F(ParameterControlHandlerTest, LaterEventsBlameOnlyTheFormulasAtFault)
{
    SetConstants(1, 2, 3);
    SendControl({{"parameterControlStart1", "\\ln(-1)"}, {"parameterControlStart2", "a+1"}});
    using Ids = std::vector<std::string>;
    EXPECT_EQ(LastErrorIds(),
              nlohmann::ordered_json(Ids{"parameterControlStart1", "paramaterControlStart1"}));
    // a's start, not sent again, is named under its id only, as a formula that does not parse.
    SendControl({{"parameterControlGap3", "1/0"}, {"parameterControlStep3", "1"}});
    EXPECT_EQ(LastErrorIds(),
              nlohmann::ordered_json(
                  Ids{"parameterControlGap3", "paramaterControlStart1", "paramaterControlGap3"}));
    SendControl({{"parameterControlStart1", "5"}});
    EXPECT_EQ(LastErrorIds(), nlohmann::ordered_json(Ids{"paramaterControlGap3"}));
    EXPECT_EQ(gExprValueSlots.a, 1.0);
    SendControl({{"parameterControlGap3", "1"}});
    EXPECT_EQ(paneltest::ParseStrictJson(Sent().back()).value["messageType"], "parameterCalculate");
    EXPECT_EQ(gExprValueSlots.a, 5.0);
    EXPECT_EQ(gExprValueSlots.b, 6.0);
    EXPECT_EQ(gExprValueSlots.c, 1.0);
}

// Keys whose last character names no constant are ignored; the rest of the event is served.
TEST_F(ParameterControlHandlerTest, KeysOfNoConstantAreIgnored)
{
    const std::string texts[] = {p_->parameterControlTexts[0], p_->parameterControlTexts[2]};
    SendControl({{"parameterControlStart0", "9"},
                 {"parameterControlStart4", "9"},
                 {"parameterControlStart", "9"},
                 {"parameterControlStart2", "9"}});
    EXPECT_EQ(p_->parameterControlTexts[0], texts[0]);
    EXPECT_EQ(p_->parameterControlTexts[2], texts[1]);
    EXPECT_EQ(p_->parameterControlTexts[1], "9");
    EXPECT_EQ(gExprValueSlots.b, 9.0);
}

// A successful event redraws the command preview on screen with the new constants: the list is
// emptied, the body runs as a preview and reads the new a, and no list errors are left. Without
// a command preview shown, with previews off or with a field not valid, nothing is redrawn.
TEST_F(ParameterControlHandlerTest, CommandPreviewOnScreenIsRedrawn)
{
    constexpr int32_t kCategory = 1, kCommand = 0;  // two text fields
    std::vector<std::vector<double>> runs;          // the field values each run read
    std::vector<int32_t> commits;
    const ScopedCommandBodyOverride body(
        kCategory, kCommand, [&](Sorvane& plugin, int32_t, int32_t, int32_t commit) {
            commits.push_back(commit);
            runs.push_back({EvaluateExpr(plugin.paramExpr[0]), EvaluateExpr(plugin.paramExpr[1])});
        });
    struct Case {
        const char* name;
        int32_t previews;
        AnnotatorMode mode;
        int32_t secondFieldState;
        bool redrawn;
    };
    const Case cases[] = {
        {"command preview shown", 1, kModeCommandPreview, kParamValid, true},
        {"previews off", 0, kModeCommandPreview, kParamValid, false},
        {"no preview shown", 1, kModeIdle, kParamValid, false},
        {"a field not valid", 1, kModeCommandPreview, 2, false},
    };
    double a = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeCurrentReadingA(kCategory, kCommand);
        p_->paramState[kCategory][kCommand][1] = c.secondFieldState;
        p_->previewCommandResults = c.previews;
        a_->mode = c.mode;
        a_->figureList.Clear();
        a_->figureList.AddSegment(0, 0, 10, 10, 0x3ffc0, 0, BlackColor, NoArrowheads);
        p_->commandInputErrors = {"stale"};
        runs.clear();
        commits.clear();

        a += 1;
        SendControl({{"parameterControlStart1", std::to_string(a)}});
        ASSERT_EQ(gExprValueSlots.a, a);
        if (c.redrawn) {
            EXPECT_EQ(commits, std::vector<int32_t>{0});
            EXPECT_EQ(runs, (std::vector<std::vector<double>>{{a, 2.0}}));
            EXPECT_EQ(a_->figureList.PathCount(), 0);
            EXPECT_TRUE(p_->commandInputErrors.empty());
        } else {
            EXPECT_TRUE(commits.empty());
            EXPECT_EQ(a_->figureList.PathCount(), 1);
        }
    }
}

// The piecewise preview on screen is redrawn with the new constants too.
TEST_F(ParameterControlHandlerTest, PiecewisePreviewOnScreenIsRedrawn)
{
    SetConstants(1, 0, 0);
    Send(&Sorvane::drawPiecewisePanel, Pairs{{"piecewiseNum", "0"},
                                             {"piecewiseFunc1", "a*x"},
                                             {"piecewiseRange1Left", "0"},
                                             {"piecewiseRange1Right", "1"},
                                             {"type", "1"}});
    Send(&Sorvane::drawPiecewisePanel, Pairs{{"previewPiecewiseResults", "1"}});
    ASSERT_EQ(a_->mode, kModePiecewisePreview);
    // The highest anchor of the preview: the graph's right end at (1, a) in units of the axis.
    auto top = [this] {
        double y = -1e300;
        for (int32_t e = 0; e < a_->figureList.PathCount(); ++e) {
            const auto i = static_cast<std::size_t>(e);
            for (int32_t k = 0; k < a_->figureList.pointCounts[i]; ++k)
                y = std::max(y, a_->figureList.anchors[i][2 * k + 1]);
        }
        return y;
    };
    ASSERT_GT(a_->figureList.PathCount(), 0);
    const double before = top();
    SendControl({{"parameterControlStart1", "3"}});
    ASSERT_EQ(gExprValueSlots.a, 3.0);
    ASSERT_EQ(a_->mode, kModePiecewisePreview);
    EXPECT_GT(top(), before);
}

}  // namespace
