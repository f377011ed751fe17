// The parameter-control panel's events: the formulas of a, b and c, the order of their
// computation, the values and their message, invalid formulas and cycles.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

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

// A formula that does not parse: its key and its standing id are reported, its text stays, its
// tree is the failed one (so the next event reports it again), and no value changes.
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

    SendControl({{"parameterControlStart2", "4"}});
    EXPECT_EQ(gExprValueSlots.b, 4.0);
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

}  // namespace
