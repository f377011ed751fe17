/*
 * Checks the numeric evaluation of parsed formulas against tables of texts, main-variable values
 * and expected results. It also checks the helpers beside it: power raising, the
 * millionth-tolerance sign helpers, constant-text evaluation and the sign probe. The tests read
 * and write the global value slots and the undefined-logarithm flag that evaluation uses, and the
 * one test that switches the flag on sets it back off.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "ExprTestSupport.h"
#include "support/TestValues.h"

namespace {

// A tolerance of exactly zero sends ExpectValue to EXPECT_EQ instead of EXPECT_NEAR.
constexpr double kExact = 0.0;

struct ValueCase {
    const char* text;
    double at;         // value of the main variable
    double expected;   // NaN: NaN expected
    double tolerance;  // 0: exactly
};

class ExprEvaluateTest : public ExprTest {};

void ExpectValue(const ValueCase& c, double value)
{
    if (std::isnan(c.expected))
        EXPECT_TRUE(std::isnan(value)) << c.text << " gives " << value;
    else if (c.tolerance == kExact)
        EXPECT_EQ(value, c.expected) << c.text;
    else
        EXPECT_NEAR(value, c.expected, c.tolerance) << c.text;
}

TEST_F(ExprEvaluateTest, EvaluatesFormulas)
{
    // The rows fix how the grammar reads a text: 2^3^2 is 64, so ^ groups to the left; -x^2 at 3
    // is -9, so the power binds before the sign; \sqrt2x takes only the digit 2 while \sin 2x
    // takes 2x; 2e3 is 2·e·3. An exponent within a millionth of an integer is raised as that
    // integer, so 3^{2.0000005} is exactly 9.
    const ValueCase cases[] = {
        {"1+2*3", 0, 7, kExact},
        {"1-2-3", 0, -4, kExact},
        {"2^3^2", 0, 64, kExact},
        {"-x^2", 3, -9, kExact},
        {"(1+2)*3", 0, 9, kExact},
        {"2*(-3)", 0, -6, kExact},
        {"\\frac12", 0, 0.5, kExact},
        {"\\dfrac{1}{4}", 0, 0.25, kExact},
        {"\\sqrt[3]{8}", 0, 2, 1e-15},
        {"\\sin^2 x", 0.7, std::sin(0.7) * std::sin(0.7), kExact},
        {"\\log_2 8", 0, 3, 1e-15},
        {"\\log_{2}{8}", 0, 3, 1e-15},
        {"\\sqrt2x", 3, std::sqrt(2.0) * 3, kExact},
        {"\\sqrt{2x}", 3, std::sqrt(6.0), kExact},
        {"\\sin 2x", 0.3, std::sin(0.6), kExact},
        {"\\sin(2)3", 0, std::sin(2.0) * 3, kExact},
        {"2(x+1)", 2, 6, kExact},
        {"(x+1)(x-1)", 2, 3, kExact},
        {"\\sqrt\\frac{1}{4}", 0, 0.5, kExact},
        {"2e3", 0, 6 * 2.718281828459045, 1e-14},
        {"1.2.3", 0, 1.2, kExact},
        // Digits after a function's last argument form one number.
        {"\\log_{10}100", 0, 2, 1e-15},
        {"\\log_{2}16", 0, 4, 1e-15},
        {"\\frac{1}{2}34", 0, 17, kExact},
        {"\\abs{x}23", -1, 23, kExact},
        {"\\log_216", 0, 4, 1e-15},
        // Implicit multiplication after a closing bracket and after \pi.
        {"(x+1)x", 2, 6, kExact},
        {"2\\pi x", 2, 4 * kPi, kExact},
        {"\\frac{1}{2}x", 4, 2, kExact},
        // Powers.
        {"x^2", -3, 9, kExact},
        {"x^3", -2, -8, kExact},
        {"x^{-2}", -2, 0.25, kExact},
        {"x^{0.5}", -4, kNaN, kExact},
        {"2^{0.5}", 0, std::sqrt(2.0), kExact},
        {"0^0", 0, 1, kExact},
        {"0^{-1}", 0, kInf, kExact},
        {"0^{0.5}", 0, 0, kExact},
        {"x^{0.5}", 0.0000005, 0, kExact},
        {"x^{2.0000005}", 3, 9, kExact},
        {"x^{1.9999995}", 3, 9, kExact},
        {"x^{2.5}", 3, std::pow(3.0, 2.5), kExact},
        {"\\pow{x}{3}", -2, -8, kExact},
        // Logarithms and roots.
        {"\\ln 0", 0, 0, kExact},
        {"\\ln(-1)", 0, 0, kExact},
        {"\\log 1000", 0, 3, 1e-15},
        {"\\log_1 5", 0, kInf, kExact},
        {"\\log_2 0", 0, 0, kExact},
        {"\\sqrt{-1}", 0, kNaN, kExact},
        // An odd whole root of a negative number is real; an even one is not.
        {"\\sqrt[3]{-8}", 0, -2, kExact},
        {"\\sqrt[5]{x}", -32, -2, kExact},
        {"\\sqrt[-3]{-8}", 0, -0.5, kExact},
        {"\\sqrt[4]{-16}", 0, kNaN, kExact},
        {"\\sqrt[2.5]{-8}", 0, kNaN, kExact},
        // Trigonometric and hyperbolic functions.
        {"\\arccot 1", 0, kPi / 4, 1e-15},
        {"\\arccot(-1)", 0, 3 * kPi / 4, 1e-15},
        {"\\arccot 0", 0, kPi / 2, kExact},
        {"\\sec 0", 0, 1, kExact},
        {"\\csc x", 0.5, 1 / std::sin(0.5), kExact},
        {"\\cot x", 0.5, 1 / std::tan(0.5), kExact},
        {"\\tan^3 x", 0.5, std::pow(std::tan(0.5), 3), 1e-15},
        {"\\arcsec 2", 0, std::acos(0.5), kExact},
        {"\\arccsc 2", 0, std::asin(0.5), kExact},
        {"\\sech x", 0.5, 1 / std::cosh(0.5), kExact},
        {"\\csch x", 0.5, 1 / std::sinh(0.5), kExact},
        {"\\coth x", 0.5, 1 / std::tanh(0.5), kExact},
        {"\\cosh^2 x", 0.5, std::cosh(0.5) * std::cosh(0.5), kExact},
        {"\\arcsech x", 0.5, std::acosh(2.0), 1e-15},
        {"\\arccsch x", 0.5, std::asinh(2.0), kExact},
        {"\\arccoth x", 2, std::atanh(0.5), 1e-15},
    };
    // ASSERT_EQ ends the test at the first text that does not parse, printing its messages. In
    // this plain evaluation \ln of 0 or of a negative number gives 0 rather than NaN, and \log_1 5
    // gives infinity.
    for (const ValueCase& c : cases) {
        ExprTree root = Parse(c.text);
        ASSERT_EQ(root->valid, 1) << c.text << "\n" << Errors();
        ExpectValue(c, EvaluateExprAt(root.get(), c.at));
    }
}

// Where a graph is drawn, \ln, \log and \log_ of a value that is not positive are undefined;
// everywhere else they keep their value 0, and defined values are the same to the bit, by the
// program and by the walk.
TEST_F(ExprEvaluateTest, LogarithmsAreUndefinedWhereAGraphIsDrawn)
{
    // A logarithm of 0, a negative number or NaN expects NaN; x\ln x at 0 is NaN too, so the
    // undefined logarithm spoils the whole product instead of giving 0·0.
    const ValueCase cases[] = {
        {"\\ln x", 0, kNaN, kExact},
        {"\\ln x", -1, kNaN, kExact},
        {"\\ln x", kNaN, kNaN, kExact},
        {"\\ln\\abs{x}", 0, kNaN, kExact},
        {"\\log x", -5, kNaN, kExact},
        {"\\log_2 x", 0, kNaN, kExact},
        {"\\log_{x}{8}", -2, kNaN, kExact},
        {"x\\ln x", 0, kNaN, kExact},
        {"\\ln x", 2, std::log(2.0), kExact},
        {"\\log_2 x", 8, std::log(8.0) / std::log(2.0), kExact},
        {"\\sqrt[3]{x}", -27, -3, kExact},
    };
    // Each row is checked three ways: by EvaluateExprDefinedAt, by the tree walk with
    // gExprUndefinedLogIsNaN switched on by hand, and by plain EvaluateExprAt with the flag off.
    for (const ValueCase& c : cases) {
        ExprTree root = Parse(c.text);
        ASSERT_EQ(root->valid, 1) << c.text << "\n" << Errors();
        ExpectValue(c, EvaluateExprDefinedAt(root.get(), c.at));
        // EvaluateExprDefinedAt must leave the flag off when it returns, or later plain
        // evaluations would also give NaN for undefined logarithms.
        EXPECT_FALSE(gExprUndefinedLogIsNaN) << c.text;
        gExprUndefinedLogIsNaN = true;
        const double walked = EvaluateExprAtByWalk(root.get(), c.at);
        gExprUndefinedLogIsNaN = false;
        ExpectValue(c, walked);
        // Elsewhere the logarithm of a value that is not positive stays 0.
        const double plain = EvaluateExprAt(root.get(), c.at);
        // NaN rows are skipped here, since plain evaluation gives 0 for them.
        if (!std::isnan(c.expected)) {
            EXPECT_EQ(plain, c.expected) << c.text;
        }
    }
    ExprTree log = Parse("\\ln x");
    EXPECT_EQ(EvaluateExprAt(log.get(), -1.0), 0.0);
}

// \arccot has range (0, π), as \arccot(-1) = 3π/4 shows. It therefore passes through π/2 from both
// sides and for both signed zeros, with no jump to -π/2.
TEST_F(ExprEvaluateTest, ArccotIsHalfPiAtZeroFromBothSides)
{
    ExprTree root = Parse("\\arccot x");
    EXPECT_EQ(EvaluateExprAt(root.get(), 0.0), kPi / 2);
    EXPECT_EQ(EvaluateExprAt(root.get(), -0.0), kPi / 2);
    EXPECT_NEAR(EvaluateExprAt(root.get(), 1e-9), kPi / 2, 1e-8);
    EXPECT_NEAR(EvaluateExprAt(root.get(), -1e-9), kPi / 2, 1e-8);
    EXPECT_TRUE(std::isnan(EvaluateExprAt(root.get(), kNaN)));
}

// Whole exponents beyond the 32-bit range keep their parity: (-1)^(3e9+1) is -1, and 1e300, an
// even whole double, sends -2 to +inf. Results at the edges of the double range, 2^1023 and
// 2^-1074, come out exact.
TEST_F(ExprEvaluateTest, RaisesToPowersBeyondThe32BitRange)
{
    EXPECT_EQ(RaiseToPower(-1.0, 3e9 + 1), -1.0);
    EXPECT_EQ(RaiseToPower(-1.0, 3e9), 1.0);
    EXPECT_EQ(RaiseToPower(2.0, -3e9), 0.0);
    EXPECT_EQ(RaiseToPower(-2.0, 1e300), kInf);
    EXPECT_EQ(RaiseToPower(0.5, 4294967296.0), 0.0);
    EXPECT_EQ(RaiseToPower(1.0, -1e20), 1.0);
    EXPECT_EQ(RaiseToPower(-1.0, 2147483647.0), -1.0);
    EXPECT_EQ(RaiseToPower(-1.0, -2147483648.0), 1.0);
    EXPECT_EQ(RaiseToPower(2.0, 1023.0), std::ldexp(1.0, 1023));
    EXPECT_EQ(RaiseToPower(2.0, -1074.0), std::ldexp(1.0, -1074));
    EXPECT_TRUE(std::isnan(RaiseToPower(2.0, kNaN)));
    EXPECT_EQ(RaiseToPower(0.5, kInf), 0.0);
}

// 5e-7 lies within a millionth of zero, so its sign is 0 and absDiff and signDiff give NaN.
// AreExprValuesNearlyEqual accepts a difference of 9e-7 but never matches NaN.
TEST_F(ExprEvaluateTest, SignHelpersUseTheMillionthTolerance)
{
    EXPECT_EQ(ComputeSignWithZero(0.0000005), 0.0);
    EXPECT_TRUE(std::isnan(ComputeAbsDiff(0.0000005)));
    EXPECT_TRUE(std::isnan(ComputeSignDiff(0.0000005)));
    EXPECT_EQ(ComputeSignWithZero(-0.5), -1.0);
    EXPECT_EQ(ComputeAbsDiff(0.5), 1.0);
    EXPECT_EQ(ComputeSignDiff(0.5), 0.0);
    EXPECT_EQ(ComputeLogOrZero(kNaN), 0.0);
    EXPECT_FALSE(AreExprValuesNearlyEqual(kNaN, 0.0));
    EXPECT_TRUE(AreExprValuesNearlyEqual(1.0, 1.0000009));
}

// EvaluateExprAt puts the given value in the formula's main variable, x or t, and restores the
// slot afterwards. EvaluateExpr reads the slot as it stands: 3·7 = 21.
TEST_F(ExprEvaluateTest, EvaluatesAtTheMainVariableAndRestoresIt)
{
    gExprValueSlots.x = 7.0;
    gExprValueSlots.t = 11.0;
    ExprTree inX = Parse("3x");
    EXPECT_EQ(EvaluateExprAt(inX.get(), 2.0), 6.0);
    EXPECT_EQ(gExprValueSlots.x, 7.0);
    EXPECT_EQ(EvaluateExpr(inX.get()), 21.0);
    ExprTree inT = Parse("t^2");
    EXPECT_EQ(EvaluateExprAt(inT.get(), 3.0), 9.0);
    EXPECT_EQ(gExprValueSlots.t, 11.0);
    EXPECT_EQ(gExprValueSlots.x, 7.0);
    gExprValueSlots.a = 4.0;
    // Flags 1 parse a constant formula: a is read from its slot, the given 100 is ignored, and 8
    // is also found in results[0].
    ExprTree constant = Parse("2a", 1);
    EXPECT_EQ(EvaluateExprAt(constant.get(), 100.0), 8.0);
    EXPECT_EQ(*constant->EvaluateNode(), 8.0);
    EXPECT_EQ(gExprValueSlots.results[0], 8.0);
}

// A default root with no children evaluates to 0, and EvaluateNode returns the address of the
// shared zero constant.
TEST_F(ExprEvaluateTest, FreshRootIsZero)
{
    ExprNode root;
    EXPECT_EQ(EvaluateExpr(&root), 0.0);
    EXPECT_EQ(root.EvaluateNode(), &gExprSharedConstants.zero);
}

// A variable in a constant text is reported under an empty title and yields 0, as does a text that
// does not parse. At the end x holds 2.0, not the 3.0 given with the failed text.
TEST_F(ExprEvaluateTest, EvaluatesTexts)
{
    EXPECT_EQ(EvaluateConstantText("2+3"), 5.0);
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(EvaluateConstantText("2x"), 0.0);
    EXPECT_EQ(Errors(), ": Cannot use identirier: x\n");
    EXPECT_EQ(EvaluateTextAt("3x", 2.0), 6.0);
    EXPECT_EQ(EvaluateTextAt("t^2", 3.0), 9.0);
    EXPECT_EQ(EvaluateTextAt("(x", 3.0), 0.0);
    EXPECT_EQ(gExprValueSlots.x, 2.0);
}

// A constant text's value, or none for a text that is no constant formula; the messages
// collected before are left as they were.
TEST_F(ExprEvaluateTest, ConstantTextValueKeepsTheMessages)
{
    // Leaves one message in the buffer so each row can check that ConstantTextValue neither adds
    // messages nor clears them.
    EXPECT_EQ(EvaluateConstantText("2x"), 0.0);
    const std::string before = Errors();
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {{"2+3", 5.0}, {"2*15", 30.0}, {"\\frac{6}{2}", 3.0},
                 {"0", 0.0},   {"x", {}},      {"t-3", {}},
                 {"(", {}},    {"", {}}};
    for (const auto& c : cases) {
        EXPECT_EQ(ConstantTextValue(c.text), c.value) << c.text;
        EXPECT_EQ(Errors(), before) << c.text;
    }
    EXPECT_TRUE(std::isinf(*ConstantTextValue("1/0")));
}

// With a probe set, \abs{x} picks its branch by its argument's sign at the probe value: probe 1
// returns x itself, even at -5, and probe -1 returns -x.
TEST_F(ExprEvaluateTest, SignProbeChoosesOneBranch)
{
    ExprTree root = Parse("\\abs{x}");
    double probe = 1.0;
    root->SetSignProbe(&probe);
    EXPECT_EQ(EvaluateExprAt(root.get(), 5.0), 5.0);
    EXPECT_EQ(EvaluateExprAt(root.get(), -5.0), -5.0);
    probe = -1.0;
    EXPECT_EQ(EvaluateExprAt(root.get(), 5.0), -5.0);
    EXPECT_EQ(EvaluateExprAt(root.get(), -5.0), 5.0);
    root->SetSignProbe(nullptr);
    EXPECT_EQ(EvaluateExprAt(root.get(), -5.0), 5.0);
}

TEST_F(ExprEvaluateTest, NestedProbesAndProbeBanks)
{
    // Inner |x| is x (positive at 0.5); the outer argument x - 1 is negative at 0.5.
    ExprTree nested = Parse("\\abs{\\abs{x}-1}");
    // With probe 0.5 the inner \abs{x} keeps x because 0.5 > 0, and the outer one negates because
    // 0.5 - 1 < 0. So at 3 the result is -(3 - 1) = -2, and at -3 it is -(-3 - 1) = 4.
    double probe = 0.5;
    nested->SetSignProbe(&probe);
    EXPECT_EQ(EvaluateExprAt(nested.get(), 3.0), -2.0);
    EXPECT_EQ(EvaluateExprAt(nested.get(), -3.0), 4.0);
    // Evaluating with a probe marks no node: useProbeBank stays 0 everywhere.
    std::vector<ExprNode*> all;
    WalkExprTree(nested.get(), [&all](ExprNode* node) {
        all.push_back(node);
        return true;
    });
    for (const ExprNode* node : all) EXPECT_EQ(node->useProbeBank, 0);

    // With the probe, f reads its probe bank: f is 2 here but -1 at the probe point.
    ExprTree curve = Parse("\\abs{f}", 0x73);
    gExprValueSlots.curveBanks[0][0] = 2.0;
    gExprValueSlots.probeBanks[0][0] = -1.0;
    EXPECT_EQ(EvaluateExpr(curve.get()), 2.0);
    // Without a probe the result is |2| = 2; with one, the branch follows f's value at the probe,
    // -1, giving -2. Once the probe bank is used, f reads -1 itself and the negating branch turns
    // it into 1.
    curve->SetSignProbe(&probe);
    EXPECT_EQ(EvaluateExpr(curve.get()), -2.0);
    curve->SetUseProbeBank(true);
    EXPECT_EQ(EvaluateExpr(curve.get()), 1.0);
    curve->SetUseProbeBank(false);
}

// At 5e-7, inside the millionth around zero, sign gives 0 and the others NaN. At 2 with probe -1,
// sign and absDiff follow the probe's sign to -1 while signDiff stays 0.
TEST_F(ExprEvaluateTest, SignCodesWithAndWithoutProbe)
{
    // sign, absDiff and signDiff come from no formula text: build them by hand.
    for (ExprOpCode code : {kExprOpSign, kExprOpAbsDiff, kExprOpSignDiff}) {
        ExprNode root;
        root.SetFlags(3);
        root.InsertByPriority(nullptr, 11, code, 1, 3);
        root.InsertByPriority(&gExprValueSlots.x, 12, kExprOpLeaf, 0, 3);
        const double atZero = EvaluateExprAt(&root, 0.0000005);
        const double positive = EvaluateExprAt(&root, 2.0);
        double probe = -1.0;
        root.SetSignProbe(&probe);
        const double probed = EvaluateExprAt(&root, 2.0);
        if (code == kExprOpSign) {
            EXPECT_EQ(atZero, 0.0);
            EXPECT_EQ(positive, 1.0);
            EXPECT_EQ(probed, -1.0);
        } else if (code == kExprOpAbsDiff) {
            EXPECT_TRUE(std::isnan(atZero));
            EXPECT_EQ(positive, 1.0);
            EXPECT_EQ(probed, -1.0);
        } else {
            EXPECT_TRUE(std::isnan(atZero));
            EXPECT_EQ(positive, 0.0);
            EXPECT_EQ(probed, 0.0);
        }
    }
}

}  // namespace
