/*
 * Tests the symbolic differentiator: formulas are parsed, differentiated by their main variable or
 * by an explicit one, and the result is checked as printed trees, as values at points against
 * central differences, and as pointer sets that must not overlap the input's. Derive wraps each
 * raw result in an owning ExprTree, so higher derivatives are taken by deriving the previous tree.
 * The error log is shared state, read through Errors and reset with ClearExprErrors. Budget and
 * depth failures leave an invalid root with no children. Long and deep formulas are also run on a
 * thread with a small stack.
 */
#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ExprTestSupport.h"

// Whether AddressSanitizer is on: GCC's macro, or clang's feature test.
#if defined(__SANITIZE_ADDRESS__)
#define SORVANE_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Under AddressSanitizer the stack test below uses a larger stack, because sanitized frames take
// more space.
#define SORVANE_TEST_ASAN 1
#endif
#endif

namespace {

// Fixture that adds differentiation helpers on top of the parsing and error-log helpers of
// ExprTest.
class ExprDerivativeTest : public ExprTest {
protected:
    // Takes ownership of the raw tree returned for the main variable of root. The input tree
    // itself is left unchanged, as ResultSharesNothingWithItsInput checks.
    static ExprTree Derive(const ExprTree& root)
    {
        return ExprTree(DifferentiateByMainVariable(root.get()));
    }

    // The simplified derivative of the formula in x, printed.
    static std::string DerivativeText(const std::string& text, ExprVarFlags flags = 3)
    {
        // A parse failure is reported, but the printed derivative of whatever tree came back is
        // still returned, so the case fails with both messages.
        ExprTree root = Parse(text, flags);
        EXPECT_EQ(root->valid, 1) << text << "\n" << Errors();
        return FormatExprTree(Derive(root).get());
    }
};

// One expected rule tree: text is the formula and tree is the printed derivative.
struct DerivativeTreeCase {
    const char* text;
    const char* tree;
};

TEST_F(ExprDerivativeTest, BuildsTheRuleTrees)
{
    // These cases are simplified, so constants fold. For "3x+1" the 1 drops out and 3*1 folds to
    // 3. For \sqrt[3]{x}, the rule in the next test has g = 3 and g1 = 0, so its second term
    // vanishes and f1/g becomes 1/3. For \log_{2}{x}, g1 = 0 leaves (ln 2 / x) / (ln 2 * ln 2),
    // with both logarithms folded to decimals.
    const DerivativeTreeCase cases[] = {
        {"x", "1"},
        {"x^2", "(x * 2)"},
        {"x^x", "(((x ^ x) * ln[x]) + ((x ^ (x - 1)) * x))"},
        {"\\pow{x}{x}", "((pow[x, x] * ln[x]) + ((x ^ (x - 1)) * x))"},
        {"\\sin^{2}{x}", "((sin[x] * cos[x]) * 2)"},
        {"\\sin x", "cos[x]"},
        {"\\cos x", "(sin[x] * -1)"},
        {"\\tan x", "(sec[x] * sec[x])"},
        {"\\sec x", "(tan[x] * sec[x])"},
        {"\\cot x", "((csc[x] * csc[x]) * -1)"},
        {"\\tanh x", "(sech[x] * sech[x])"},
        {"\\sech x", "((tanh[x] * sech[x]) * -1)"},
        {"\\arctan x", "(1 / (1 + (x ^ 2)))"},
        {"\\arccot x", "(-1 * (1 / (1 + (x ^ 2))))"},
        {"\\arcsech x", "(-1 * (1 / (x * sqrt[(1 - (x ^ 2))])))"},
        {"\\arccsch x", "(-1 * (1 / (abs[x] * sqrt[((x ^ 2) + 1)])))"},
        {"\\arcsec x", "(1 / (abs[x] * sqrt[((x ^ 2) - 1)]))"},
        {"\\abs{x}", "absDiff[x]"},
        {"\\sqrt{x}", "(1 / (2 * sqrt[x]))"},
        {"\\ln x", "(1 / x)"},
        {"\\log x", "(1 / (x * ln10))"},
        {"3x+1", "3"},
        {"x*x", "(x + x)"},
        {"\\tanh{2}", "0"},
        {"\\pi x", "3.141592653589793"},
        {"\\sqrt[3]{x}", "((nsqrt[3, x] / x) * 0.3333333333333333)"},
        {"\\log_{2}{x}", "((0.6931471805599453 / x) / 0.4804530139182014)"},
    };
    // The formula is added to each failure so the failing rule can be found among the cases.
    for (const DerivativeTreeCase& c : cases) EXPECT_EQ(DerivativeText(c.text), c.tree) << c.text;
}

// Each rule is checked with its operands left as unevaluated leaves.
TEST_F(ExprDerivativeTest, BuildsEveryRuleTreeInFull)
{
    // Without a variable nothing is simplified and f and g differentiate to f1 and g1, so each
    // rule's whole tree shows: f is child 0 of a one-operand function; of two operands g is
    // child 0 and f child 1.
    const DerivativeTreeCase cases[] = {
        {"g+f", "(g1 + f1)"},
        {"g-f", "(g1 - f1)"},
        {"g*f", "((g1 * f) + (g * f1))"},
        {"g/f", "(((g1 * f) - (g * f1)) / (f * f))"},
        {"g^f", "((((g ^ f) * f1) * ln[g]) + (((g ^ (f - 1)) * g1) * f))"},
        {"\\abs{f}", "(f1 * absDiff[f])"},
        {"\\sqrt{f}", "(f1 / (2 * sqrt[f]))"},
        {"\\sqrt[g]{f}",
         "(((nsqrt[g, f] / f) * (f1 / g)) - ((g1 * (ln[f] / (g ^ 2))) * nsqrt[g, f]))"},
        {"\\frac{g}{f}", "(((g1 * f) - (g * f1)) / (f * f))"},
        {"\\sin f", "(cos[f] * f1)"},
        {"\\cos f", "((sin[f] * f1) * -1)"},
        {"\\tan f", "((sec[f] * sec[f]) * f1)"},
        {"\\sec f", "((tan[f] * sec[f]) * f1)"},
        {"\\csc f", "(((cot[f] * csc[f]) * f1) * -1)"},
        {"\\cot f", "(((csc[f] * csc[f]) * f1) * -1)"},
        {"\\sin^{g}{f}",
         "(((sin^[g, f] * g1) * ln[sin[f]]) + (((sin[f] ^ (g - 1)) * (f1 * cos[f])) * g))"},
        {"\\cos^{g}{f}",
         "(((cos^[g, f] * g1) * ln[cos[f]])"
         " + (((cos[f] ^ (g - 1)) * (f1 * (sin[f] * -1))) * g))"},
        {"\\tan^{g}{f}",
         "(((tan^[g, f] * g1) * ln[tan[f]])"
         " + (((tan[f] ^ (g - 1)) * (f1 * (sec[f] ^ 2))) * g))"},
        {"\\sec^{g}{f}",
         "(((sec^[g, f] * g1) * ln[sec[f]])"
         " + (((sec[f] ^ (g - 1)) * (f1 * (tan[f] * sec[f]))) * g))"},
        {"\\csc^{g}{f}",
         "(((csc^[g, f] * g1) * ln[csc[f]])"
         " + (((csc[f] ^ (g - 1)) * (f1 * ((csc[f] * cot[f]) * -1))) * g))"},
        {"\\cot^{g}{f}",
         "(((cot^[g, f] * g1) * ln[cot[f]])"
         " + (((cot[f] ^ (g - 1)) * (f1 * ((csc[f] ^ 2) * -1))) * g))"},
        {"\\arcsin f", "(f1 / sqrt[(1 - (f ^ 2))])"},
        {"\\arccos f", "(-1 * (f1 / sqrt[(1 - (f ^ 2))]))"},
        {"\\arctan f", "(f1 / (1 + (f ^ 2)))"},
        {"\\arcsec f", "(f1 / (abs[f] * sqrt[((f ^ 2) - 1)]))"},
        {"\\arccsc f", "(-1 * (f1 / (abs[f] * sqrt[((f ^ 2) - 1)])))"},
        {"\\arccot f", "(-1 * (f1 / (1 + (f ^ 2))))"},
        {"\\sinh f", "(cosh[f] * f1)"},
        {"\\cosh f", "(sinh[f] * f1)"},
        {"\\tanh f", "((sech[f] * sech[f]) * f1)"},
        {"\\sech f", "(((tanh[f] * sech[f]) * f1) * -1)"},
        {"\\csch f", "(((coth[f] * csch[f]) * f1) * -1)"},
        {"\\coth f", "(((csch[f] * csch[f]) * f1) * -1)"},
        {"\\sinh^{g}{f}",
         "(((sinh^[g, f] * g1) * ln[sinh[f]])"
         " + (((sinh[f] ^ (g - 1)) * (f1 * cosh[f])) * g))"},
        {"\\cosh^{g}{f}",
         "(((cosh^[g, f] * g1) * ln[cosh[f]])"
         " + (((cosh[f] ^ (g - 1)) * (f1 * sinh[f])) * g))"},
        {"\\tanh^{g}{f}",
         "(((tanh^[g, f] * g1) * ln[tanh[f]])"
         " + (((tanh[f] ^ (g - 1)) * (f1 * (sech[f] ^ 2))) * g))"},
        {"\\sech^{g}{f}",
         "(((sech^[g, f] * g1) * ln[sech[f]])"
         " + (((sech[f] ^ (g - 1)) * (f1 * ((sech[f] * tanh[f]) * -1))) * g))"},
        {"\\csch^{g}{f}",
         "(((csch^[g, f] * g1) * ln[csch[f]])"
         " + (((csch[f] ^ (g - 1)) * (f1 * ((csch[f] * coth[f]) * -1))) * g))"},
        {"\\coth^{g}{f}",
         "(((coth^[g, f] * g1) * ln[coth[f]])"
         " + (((coth[f] ^ (g - 1)) * (f1 * ((csch[f] ^ 2) * -1))) * g))"},
        {"\\arcsinh f", "(f1 / sqrt[(1 + (f ^ 2))])"},
        {"\\arccosh f", "(f1 / sqrt[((f ^ 2) - 1)])"},
        {"\\arctanh f", "(f1 / (1 - (f ^ 2)))"},
        {"\\arcsech f", "(-1 * (f1 / (f * sqrt[(1 - (f ^ 2))])))"},
        {"\\arccsch f", "(-1 * (f1 / (abs[f] * sqrt[((f ^ 2) + 1)])))"},
        {"\\arccoth f", "(f1 / (1 - (f ^ 2)))"},
        {"\\ln f", "(f1 / f)"},
        {"\\log f", "(f1 / (f * ln10))"},
        {"\\log_{g}{f}", "((((f1 * ln[g]) / f) - ((g1 * ln[f]) / g)) / (ln[g] * ln[g]))"},
        {"\\pow{g}{f}", "(((pow[g, f] * f1) * ln[g]) + (((g ^ (f - 1)) * g1) * f))"},
        // The aliases give the same trees as the names they stand for.
        {"\\cosec f", "(((cot[f] * csc[f]) * f1) * -1)"},
        {"\\cosec^{g}{f}",
         "(((csc^[g, f] * g1) * ln[csc[f]])"
         " + (((csc[f] ^ (g - 1)) * (f1 * ((csc[f] * cot[f]) * -1))) * g))"},
        {"\\dfrac{g}{f}", "(((g1 * f) - (g * f1)) / (f * f))"},
    };
    for (const DerivativeTreeCase& c : cases) {
        // ASSERT ends the whole test at the first formula that does not parse, since printing the
        // derivative of an invalid tree would tell nothing.
        ExprTree root = Parse(c.text, 0x73);
        ASSERT_EQ(root->valid, 1) << c.text << "\n" << Errors();
        // A null variable skips simplification, so each rule's raw tree is compared exactly as
        // built.
        ExprTree derivative(DifferentiateExpr(root.get(), nullptr));
        EXPECT_EQ(FormatExprTree(derivative.get()), c.tree) << c.text;
    }
}

// The comparison is of printed, simplified derivatives. \arctanh and \arccoth already share the
// tree f1/(1-f^2) in the raw cases above.
TEST_F(ExprDerivativeTest, AliasesAndEquivalentFormsGiveIdenticalTrees)
{
    const char* pairs[][2] = {
        {"\\arctanh x", "\\arccoth x"}, {"\\csc(2x)", "\\cosec(2x)"},
        {"\\csc^3 x", "\\cosec^3 x"},   {"\\frac{x^2}{x+1}", "(x^2)/(x+1)"},
        {"\\pow{x}{3}", "x^3"},
    };
    for (const auto& pair : pairs) {
        EXPECT_EQ(DerivativeText(pair[0]), DerivativeText(pair[1])) << pair[0];
    }
}

// When the exponent depends on x, the logarithm of the base must remain in the result.
TEST_F(ExprDerivativeTest, LogarithmTermStaysWhenTheExponentVaries)
{
    const std::string powered = DerivativeText("\\sin^{x}{x}");
    EXPECT_NE(powered.find("ln[sin[x]]"), std::string::npos) << powered;
    ExprTree root = Parse("x^x");
    ExprTree derivative = Derive(root);
    // At x = -1 the expected -1 equals the x^(x-1)*x term alone, (-1)^-2 * -1. So the logarithm
    // term, ln of a negative base, contributes nothing to the value there.
    EXPECT_EQ(EvaluateExprAt(derivative.get(), -1.0), -1.0);
}

// A leaf's derivative is a leaf whose slot follows from the source slot, the variable and the
// probe-bank flag.
TEST_F(ExprDerivativeTest, LeafRule)
{
    const double* x = &gExprValueSlots.x;
    ExprValueSlots& s = gExprValueSlots;
    double own = 4.0;
    struct LeafCase {
        double* slot;
        uint8_t probe;
        const double* variable;
        const double* expected;
    };
    // The main variable maps to the shared one, while other variables, constants and a stack value
    // map to zero. Curve slots step to the next index, (0,0) to (0,1) and (0,3) to (0,4), but
    // (0,4) gives zero. With the probe flag, curve slot (1,0) maps into the probe bank at (1,1).
    // With a null variable x gives zero, while a curve slot still steps.
    const LeafCase cases[] = {
        {&s.x, 0, x, &gExprSharedConstants.one},
        {&s.t, 0, x, &gExprSharedConstants.zero},
        {&own, 0, x, &gExprSharedConstants.zero},
        {&s.e, 0, x, &gExprSharedConstants.zero},
        {&s.pi, 0, x, &gExprSharedConstants.zero},
        {&s.a, 0, x, &gExprSharedConstants.zero},
        {&s.c, 0, x, &gExprSharedConstants.zero},
        {ExprCurveSlot(0, 0), 0, x, ExprCurveSlot(0, 1)},
        {ExprCurveSlot(0, 3), 0, x, ExprCurveSlot(0, 4)},
        {ExprCurveSlot(0, 4), 0, x, &gExprSharedConstants.zero},
        {ExprCurveSlot(1, 0), 1, x, ExprProbeSlot(1, 1)},
        {ExprProbeSlot(1, 0), 0, x, &gExprSharedConstants.zero},
        {&s.x, 0, nullptr, &gExprSharedConstants.zero},
        {ExprCurveSlot(2, 2), 0, nullptr, ExprCurveSlot(2, 3)},
    };
    for (const LeafCase& c : cases) {
        // Built with priority 32, which the checks below expect to be copied onto the derivative
        // leaf.
        ExprNode leaf(c.slot, 32, kExprOpLeaf, 0, 3);
        leaf.useProbeBank = c.probe;
        ExprTree derivative(DifferentiateExpr(&leaf, c.variable));
        EXPECT_EQ(derivative->valueSlot, c.expected) << FormatExprSlot(c.slot);
        EXPECT_EQ(derivative->opCode, kExprOpLeaf);
        EXPECT_EQ(derivative->priority, 32);
        leaf.valueSlot = nullptr;  // `own` lives on the stack
    }
}

// Checks the derivative's root node, unsimplified results with a null variable, and the fallbacks
// to zero.
TEST_F(ExprDerivativeTest, RootsCurvesAndTheNullVariable)
{
    ExprTree root = Parse("f*g", 0x73);
    ExprTree derivative = Derive(root);
    // The derivative's root has priority -1, the root op code, one operand and one child, and it
    // copies the input's flags.
    EXPECT_EQ(derivative->priority, -1);
    EXPECT_EQ(derivative->opCode, kExprOpRoot);
    EXPECT_EQ(derivative->operandCount, 1);
    EXPECT_EQ(derivative->flags, 0x73u);
    EXPECT_EQ(derivative->children.size(), 1u);
    EXPECT_EQ(FormatExprTree(derivative.get()), "((f1 * g) + (f * g1))");

    ExprTree sum = Parse("x+f", 0x73);
    ExprTree unsimplified(DifferentiateExpr(sum.get(), nullptr));
    // With a null variable, the x leaf differentiates to 0 and stays in the sum, because nothing
    // is simplified.
    EXPECT_EQ(FormatExprTree(unsimplified.get()), "(0 + f1)");

    // Codes without a rule and inputs that break the operand check give 0.
    for (ExprOpCode code :
         {kExprOpPi, kExprOpSign, kExprOpAbsDiff, kExprOpSignDiff, kExprOpUnknownName}) {
        // Nodes built with these codes and no children each give a leaf on the shared zero.
        ExprNode node(nullptr, 11, code, 0, 3);
        ExprTree result(DifferentiateExpr(&node, &gExprValueSlots.x));
        EXPECT_EQ(result->valueSlot, &gExprSharedConstants.zero) << code;
    }
    // An add node that declares two operands but has no children fails the operand check and
    // prints as 0.
    ExprNode lacking(nullptr, 6, kExprOpAdd, 2, 3);
    ExprTree fromLacking(DifferentiateExpr(&lacking, &gExprValueSlots.x));
    EXPECT_EQ(FormatExprTree(fromLacking.get()), "0");
    ExprNode emptyRoot;
    // A default root with no children still yields a root with one child, and that child evaluates
    // to 0.
    ExprTree fromEmpty(DifferentiateByMainVariable(&emptyRoot));
    EXPECT_EQ(fromEmpty->children.size(), 1u);
    EXPECT_EQ(EvaluateExpr(fromEmpty.get()), 0.0);
}

// Every node and every owned value of the tree.
void CollectStorage(ExprNode* tree, std::set<const void*>& nodes, std::set<const void*>& values)
{
    WalkExprTree(tree, [&](ExprNode* node) {
        nodes.insert(node);
        // Shared slots such as constants and variables are left out, because any tree may point at
        // them. Only owned values have to be distinct between trees.
        if (node->valueSlot != nullptr && !IsSharedExprSlot(node->valueSlot))
            values.insert(node->valueSlot);
        return true;
    });
}

// Each derivative must be built from fresh storage: the input keeps its text, two derivations
// print the same, and no node or owned value address is common with the input.
TEST_F(ExprDerivativeTest, ResultSharesNothingWithItsInput)
{
    for (const char* text : {"\\tan{3x}", "x^{2.5}+4x", "\\sin^{x}{2x}", "\\sqrt[3x]{x+5}",
                             "\\log_{3}{x^2}", "\\frac{7}{x}", "\\arcsec(2x)"}) {
        ExprTree root = Parse(text);
        const std::string before = FormatExprTree(root.get());
        ExprTree first = Derive(root);
        ExprTree second = Derive(root);
        EXPECT_EQ(FormatExprTree(root.get()), before) << text;
        EXPECT_EQ(FormatExprTree(first.get()), FormatExprTree(second.get())) << text;
        std::set<const void*> inputNodes, inputValues, resultNodes, resultValues;
        CollectStorage(root.get(), inputNodes, inputValues);
        CollectStorage(first.get(), resultNodes, resultValues);
        // Both results go into one set, so only sharing with the input is checked, not sharing
        // between the two results.
        CollectStorage(second.get(), resultNodes, resultValues);
        std::vector<const void*> common;
        // std::set_intersection needs sorted ranges, which std::set iteration provides. Node and
        // value matches both go into common, so any one of them fails the case.
        std::set_intersection(inputNodes.begin(), inputNodes.end(), resultNodes.begin(),
                              resultNodes.end(), std::back_inserter(common));
        std::set_intersection(inputValues.begin(), inputValues.end(), resultValues.begin(),
                              resultValues.end(), std::back_inserter(common));
        EXPECT_TRUE(common.empty()) << text;
    }
    // The two sec factors of the tangent rule are separate nodes over separate copies.
    ExprTree tangent = Parse("\\tan x");
    ExprTree derivative = Derive(tangent);
    // The root's single child is the sec*sec product produced by the tangent rule.
    const ExprNode* product = derivative->GetChild(0);
    ASSERT_EQ(FormatExprTree(product), "(sec[x] * sec[x])");
    EXPECT_NE(product->GetChild(0), product->GetChild(1));
    // Even the x leaves under the two sec nodes are distinct copies, not one node that is
    // referenced twice.
    EXPECT_NE(product->GetChild(0)->GetChild(0), product->GetChild(1)->GetChild(0));
}

TEST_F(ExprDerivativeTest, AbsDerivativeNeedsAProbeAtTheKink)
{
    ExprTree root = Parse("\\abs{x}");
    ExprTree derivative = Derive(root);
    // Close to the kink (5e-7 from zero) the derivative evaluates to NaN until a sign probe is
    // set. Away from it, at -2, it gives -1.
    EXPECT_TRUE(std::isnan(EvaluateExprAt(derivative.get(), 0.0000005)));
    EXPECT_EQ(EvaluateExprAt(derivative.get(), -2.0), -1.0);
    double probe = 1.0;
    derivative->SetSignProbe(&probe);
    // With the probe set to 1.0, the same point evaluates to 1.
    EXPECT_EQ(EvaluateExprAt(derivative.get(), 0.0000005), 1.0);
}

TEST_F(ExprDerivativeTest, HigherDerivatives)
{
    ExprTree cube = Parse("x^3");
    ExprTree first = Derive(cube);
    ExprTree second = Derive(first);
    ExprTree third = Derive(second);
    // From 3x^2 to 6x to 6: the second derivative is 12 at x = 2 and the third is 6.
    EXPECT_EQ(EvaluateExprAt(second.get(), 2.0), 12.0);
    EXPECT_EQ(EvaluateExprAt(third.get(), 2.0), 6.0);
    // Freeing the first derivative must not affect the second, which has to own all of its
    // storage.
    first.reset();
    EXPECT_EQ(EvaluateExprAt(second.get(), 1.0), 6.0);
    ExprTree inT = Parse("\\sin t");
    ExprTree cosine = Derive(inT);
    // For a formula in t, the derivative is taken in t: its flags come out as 5, and its value at
    // 0.5 is cos 0.5.
    EXPECT_EQ(cosine->flags, 5u);
    EXPECT_EQ(EvaluateExprAt(cosine.get(), 0.5), std::cos(0.5));
}

// A formula with the points where it and its first two derivatives are smooth and inside their
// domains, for example x > 1 for \arccosh.
struct CentralCase {
    const char* text;
    std::vector<double> points;
};

TEST_F(ExprDerivativeTest, AgreesWithCentralDifferences)
{
    const CentralCase cases[] = {
        {"x^3-2x+1", {-1.5, 0.3, 2.0}},
        {"\\frac{x^2+1}{x-3}", {-1.0, 0.5, 4.0}},
        {"x/(x+2)", {-1.0, 1.0}},
        {"2^x", {-1.0, 0.7}},
        {"x^x", {0.5, 1.7}},
        {"\\pow{x}{3}", {-1.2, 0.8}},
        {"\\pow{2}{x}+\\pow{x}{x}", {0.6, 1.3}},
        {"\\sqrt{x^2+1}", {-2.0, 0.4}},
        {"\\sqrt[3]{x+2}", {-10.0, -2.5, 0.5, 3.0}},
        {"\\sqrt[x]{5}", {1.5, 3.0}},
        {"\\abs{x^2-2}", {0.5, 2.0}},
        {"\\ln(x^2+1)", {-1.0, 0.5}},
        {"\\log(x+3)", {-1.0, 2.0}},
        {"\\log_{x}{7}", {1.5, 4.0}},
        {"\\log_2(x^2+1)", {-0.5, 1.5}},
        {"e^{2x}", {-0.5, 0.5}},
        {"\\sin(2x)", {-0.3, 0.9}},
        {"\\cos(x^2)", {0.4, 1.1}},
        {"\\tan x", {-0.6, 0.6}},
        {"\\sec x", {0.3, 1.2}},
        {"\\csc x", {0.3, 2.0}},
        {"\\cosec(2x)", {0.3, 0.6}},
        {"\\cot x", {0.4, 2.0}},
        {"\\sin^2 x", {0.3, 2.5}},
        {"\\cos^{3}{x}", {0.2, 1.0}},
        {"\\tan^2 x", {0.3, -0.8}},
        {"\\sec^2 x", {0.3, 1.0}},
        {"\\csc^2 x", {0.4, 1.9}},
        {"\\cosec^3 x", {0.5, 1.5}},
        {"\\cot^2 x", {0.5, 1.2}},
        {"\\sin^{x}{x}", {0.5, 1.5}},
        {"\\arcsin(x/2)", {-1.0, 0.5}},
        {"\\arccos(x/2)", {-1.0, 0.5}},
        {"\\arctan x", {-2.0, 0.3}},
        {"\\arcsec x", {-3.0, 1.5}},
        {"\\arccsc x", {-2.0, 1.8}},
        {"\\arccot x", {-2.0, 0.7}},
        {"\\sinh x", {-1.0, 0.5}},
        {"\\cosh x", {-1.0, 0.5}},
        {"\\tanh x", {-1.0, 0.5}},
        {"\\sech x", {-1.0, 0.5}},
        {"\\csch x", {-1.0, 0.5}},
        {"\\coth x", {-1.0, 0.5}},
        {"\\sinh^2 x", {-1.0, 0.5}},
        {"\\cosh^{3}x", {-1.0, 0.5}},
        {"\\tanh^2 x", {-1.0, 0.5}},
        {"\\sech^2 x", {-1.0, 0.5}},
        {"\\csch^2 x", {-1.0, 0.5}},
        {"\\coth^2 x", {-1.0, 0.5}},
        {"\\sinh^{x}{x}", {0.5, 1.5}},
        {"\\arcsinh x", {-1.0, 2.0}},
        {"\\arccosh x", {1.5, 3.0}},
        {"\\arctanh(x/3)", {-1.0, 2.0}},
        {"\\arcsech(x/3)", {0.5, 2.0}},
        {"\\arccsch x", {-2.0, 0.5}},
        {"\\arccoth x", {-3.0, 1.5}},
        {"x\\sin x\\cos x", {0.5, 2.0}},
        {"\\frac{1}{2}x^2-\\frac{\\ln x}{x}", {0.5, 2.0}},
    };
    for (const CentralCase& c : cases) {
        ExprTree root = Parse(c.text);
        ASSERT_EQ(root->valid, 1) << c.text << "\n" << Errors();
        ExprTree first = Derive(root);
        ExprTree second = Derive(first);
        for (double at : c.points) {
            const double h = 1e-5;
            // A central difference with h = 1e-5 has a truncation error near h^2 times the third
            // derivative, far below the relative tolerance of 1e-6 scaled by max(1, |numeric|).
            const double numeric =
                (EvaluateExprAt(root.get(), at + h) - EvaluateExprAt(root.get(), at - h)) / (2 * h);
            const double symbolic = EvaluateExprAt(first.get(), at);
            EXPECT_NEAR(symbolic, numeric, 1e-6 * std::max(1.0, std::fabs(numeric)))
                << c.text << " at " << at;
            // The second derivative is compared with a difference of the symbolic first
            // derivative. The tolerance is ten times looser, since rounding in that difference
            // grows as the first derivative gets steeper.
            const double numericSecond =
                (EvaluateExprAt(first.get(), at + h) - EvaluateExprAt(first.get(), at - h)) /
                (2 * h);
            const double symbolicSecond = EvaluateExprAt(second.get(), at);
            EXPECT_NEAR(symbolicSecond, numericSecond,
                        1e-5 * std::max(1.0, std::fabs(numericSecond)))
                << c.text << " second derivative at " << at;
        }
    }
}

TEST_F(ExprDerivativeTest, FormulasAtTheDepthBoundDifferentiate)
{
    // Deeply nested formulas and a long product whose derivatives stay within the budget
    // (199 nested sines would need about 20,000 nodes): their derivatives stay within the tree
    // depth bound, so evaluating and copying them recurses only that deep.
    std::string nested = "x";
    // 140 nested sines stay under the node budget, while the comment above puts 199 at about
    // 20,000 nodes.
    for (int i = 0; i < 140; ++i) nested = "\\sin " + nested;
    // One hundred juxtaposed x's form an implicit product of 100 factors.
    const std::string product = std::string(100, 'x');
    std::string quotient = "x";
    for (int i = 0; i < 12; ++i) quotient = "\\frac{" + quotient + "}{x+1}";
    std::string powers = "x";
    for (int i = 0; i < 10; ++i) powers = "\\sin^{x}{" + powers + "}";
    struct DeepCase {
        std::string text;
        bool second;  // the second derivative too (it grows fast with the nesting)
    };
    const DeepCase cases[] = {{nested, false}, {product, false}, {quotient, true}, {powers, true}};
    for (const DeepCase& c : cases) {
        ExprTree root = Parse(c.text);
        ASSERT_EQ(root->valid, 1) << Errors();
        ExprTree derivative = Derive(root);
        // The second derivative is taken only for the quotient and the powers, whose first
        // derivatives are still small enough.
        if (c.second) derivative = Derive(derivative);
        ASSERT_EQ(derivative->valid, 1) << c.text.substr(0, 24) << "\n" << Errors();
        EXPECT_LE(MeasureExprDepth(*derivative), kMaxExprTreeDepth);
        EXPECT_FALSE(std::isinf(EvaluateExprAt(derivative.get(), 0.3)));
        // Copying must give a tree of the same depth, and the copy recurses no deeper than the
        // bound.
        ExprTree copy(CloneExpr(derivative.get()));
        EXPECT_EQ(MeasureExprDepth(*copy), MeasureExprDepth(*derivative));
    }
}

// Counts every node that the walk visits, including the root.
int CountNodes(const ExprTree& tree)
{
    int count = 0;
    WalkExprTree(tree.get(), [&count](ExprNode*) {
        ++count;
        return true;
    });
    return count;
}

TEST_F(ExprDerivativeTest, TextbookFormulasDifferentiateFourTimes)
{
    for (const char* text :
         {"x^3-2x+1", "\\frac{x^2+1}{x-3}", "\\sqrt{x^2+1}", "e^{-x^2}", "x\\sin x\\cos x",
          "\\frac{1}{2}x^2-\\frac{\\ln x}{x}", "\\ln(x^2+1)", "\\log_2(x^2+1)",
          "\\sin^2 x+\\cos 2x", "\\tan x", "\\arctan\\frac{1}{x}", "\\sqrt[3]{x+2}", "\\abs{x^2-2}",
          "x^x", "2^x\\sin x"}) {
        ExprTree current = Parse(text);
        for (int order = 1; order <= 4; ++order) {
            current = Derive(current);
            ASSERT_EQ(current->valid, 1) << text << " order " << order << "\n" << Errors();
        }
        // After four derivatives, each formula must still be valid and under 3,000 nodes, and no
        // error may be logged.
        EXPECT_LT(CountNodes(current), 3000) << text;
    }
    EXPECT_EQ(Errors(), "");
}

// A formula whose derivatives grow without bound, labelled by name for failure messages.
struct BudgetCase {
    const char* name;
    std::string text;
    int failingOrder;  // the first derivative past the budget
};

// Pasted formulas whose derivatives grow without bound: the first derivative past the budget
// fails with the message, and every later one fails without another.
TEST_F(ExprDerivativeTest, DerivativesPastTheBudgetFail)
{
    // The 100-factor product fits at the first order and exceeds the budget at the second. The
    // tower of 11 x's fails at the third order.
    const BudgetCase cases[] = {
        {"product of 100 factors", "x" + Repeat("*x", 99), 2},
        {"x^x^...^x with 10 carets", "x" + Repeat("^x", 10), 3},
        {"powers of sums", Repeat("(x+1)^", 40) + "x", 2},
    };
    for (const BudgetCase& c : cases) {
        // Cleared for each case, so the single message checked at the end belongs to that case
        // alone.
        ClearExprErrors();
        ExprTree current = Parse(c.text);
        ASSERT_EQ(current->valid, 1) << c.name;
        for (int order = 1; order <= 4; ++order) {
            current = Derive(current);
            // Each derivative is valid before failingOrder and invalid at it and after, because
            // deriving an invalid tree gives another invalid one.
            EXPECT_EQ(current->valid, order < c.failingOrder ? 1 : 0) << c.name << " " << order;
        }
        EXPECT_TRUE(current->children.empty()) << c.name;
        EXPECT_EQ(current->opCode, kExprOpRoot) << c.name;
        EXPECT_EQ(EvaluateExprAt(current.get(), 2.0), 0.0) << c.name;
        // Only one message appears, although two or three orders fail, as the comment above
        // states.
        EXPECT_EQ(Errors(), "T: Derivative is too large: more than 20000 nodes.\n") << c.name;
    }
}

TEST_F(ExprDerivativeTest, CallersNameTheirBudget)
{
    ExprTree root = Parse("x\\sin x");
    // The derivative of x sin x, sin x + x cos x, needs more than 10 nodes but fits in 14.
    ExprTree tooSmall(DifferentiateByMainVariable(root.get(), 10));
    EXPECT_EQ(tooSmall->valid, 0);
    EXPECT_EQ(Errors(), "T: Derivative is too large: more than 10 nodes.\n");
    ExprTree enough(DifferentiateByMainVariable(root.get(), 14));
    ASSERT_EQ(enough->valid, 1);
    EXPECT_DOUBLE_EQ(EvaluateExprAt(enough.get(), 0.5), std::sin(0.5) + 0.5 * std::cos(0.5));

    // Below a root the failure is a null tree.
    ClearExprErrors();
    // Differentiating a child rather than the root returns nullptr on failure instead of an
    // invalid root, and logs the same message.
    EXPECT_EQ(DifferentiateExpr(root->GetChild(0), &gExprValueSlots.x, 10), nullptr);
    EXPECT_EQ(Errors(), "T: Derivative is too large: more than 10 nodes.\n");
}

TEST_F(ExprDerivativeTest, TreesPastTheDepthBoundAreNotDifferentiated)
{
    // A sum chain built by hand, deeper than any parse gives.
    ExprTree root(new ExprNode());
    root->SetFlags(3);
    ExprNodeOwner chain = std::make_unique<ExprNode>(&gExprValueSlots.x, 12, kExprOpLeaf, 0, 3);
    // Each pass wraps the chain so far as the left operand of a new sum, building a left-leaning
    // chain kMaxExprTreeDepth + 10 sums deep.
    for (int k = 0; k < kMaxExprTreeDepth + 10; ++k) {
        auto sum = std::make_unique<ExprNode>(nullptr, 6, kExprOpAdd, 2, 3);
        sum->children.push_back(std::move(chain));
        sum->children.push_back(
            std::make_unique<ExprNode>(&gExprValueSlots.x, 12, kExprOpLeaf, 0, 3));
        chain = std::move(sum);
    }
    root->children.push_back(std::move(chain));
    ExprTree derivative = Derive(root);
    // A tree over the bound is refused before any rule runs: the result is invalid and has no
    // children, and the depth message is logged.
    EXPECT_EQ(derivative->valid, 0);
    EXPECT_TRUE(derivative->children.empty());
    EXPECT_EQ(Errors(), "error message: Derivative is nested too deeply: more than 2048 levels.\n");
}

// Runs the work on a thread with a stack of the given size, as small as a host's main thread
// may have.
void RunOnStack(std::size_t bytes, const std::function<void()>& work)
{
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    // Setting the stack size fails for sizes below the platform minimum. The 1 MB and 4 MB sizes
    // used here are above it.
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, bytes), 0);
    pthread_t thread;
    // The lambda captures nothing, so it converts to the plain function pointer that
    // pthread_create requires.
    const auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    // pthread_create takes a non-const void*, but the thread only reads work through it as const.
    // An ASSERT inside work returns from work only, while the failure is still recorded.
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)),
              0);
    // Joining before returning keeps work and attributes alive for as long as the thread reads
    // them.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// Long flat formulas of the field's 1,023 bytes have left-leaning trees as deep as they are
// long: they parse, evaluate, copy, simplify, differentiate (or fail with the budget's message)
// and release within a 1 MB stack (more under the sanitizers, whose frames are larger).
TEST_F(ExprDerivativeTest, LongFlatFormulasFitASmallStack)
{
#if defined(SORVANE_TEST_ASAN)
    constexpr std::size_t kStack = 4u << 20;
#else
    constexpr std::size_t kStack = 1u << 20;
#endif
    // Most of these formulas are exactly 1,023 bytes: "x" plus 511 copies of "+x", or "x" plus 146
    // copies of the seven-byte "+\sin x". The implicit product and the two mixed sums are a little
    // shorter.
    const std::string formulas[] = {
        "x" + Repeat("+x", 511),      Repeat("x", 1023),
        "x" + Repeat("-x", 511),      "x" + Repeat("/x", 511),
        "x" + Repeat("^x", 511),      "x" + Repeat("+\\sin x", 146),
        Repeat("x+", 340) + "x^2x^2", "2" + Repeat("x*", 510) + "x",
    };
    for (const std::string& text : formulas) {
        RunOnStack(kStack, [&] {
            ClearExprErrors();
            ExprTree root = Parse(text);
            ASSERT_EQ(root->valid, 1) << text.substr(0, 24) << "\n" << Errors();
            EvaluateExprAt(root.get(), 0.75);
            ExprTree copy(CloneExpr(root.get()));
            // The main variable is passed here, unlike the null variable above, so this copy
            // really is simplified.
            SimplifyExpr(copy.get(), &gExprValueSlots.x);
            ExprTree first = Derive(root);
            ExprTree second = Derive(first);
            EvaluateExprAt(second.get(), 0.75);
            // The second derivative of some formulas may exceed the budget. In that case only the
            // budget message is required, and evaluation of the invalid tree must still return.
            if (second->valid == 0) {
                EXPECT_NE(Errors().find("Derivative is too large"), std::string::npos)
                    << text.substr(0, 24);
            }
        });
    }
}

}  // namespace
