/*
 * Tests the tree utilities on parsed trees. SimplifyExpr folds constant parts and drops neutral
 * operands relative to a chosen variable slot, and CloneExpr copies a tree while giving the copy
 * numbers of its own. The walkers count, collect, search and mark nodes. Trees point into the
 * process-wide gExprValueSlots and gExprSharedConstants, so several tests check that simplifying,
 * cloning, deleting and moving trees leave those shared values and addresses as they were.
 */
#include <array>
#include <string>
#include <vector>

#include "ExprTestSupport.h"

namespace {

class ExprTreeUtilsTest : public ExprTest {};

struct SimplifyCase {
    const char* text;
    ExprVarFlags flags;
    const double* variable;
    const char* tree;
    bool constant;
};

TEST_F(ExprTreeUtilsTest, SimplifiesFoldsAndNeutralOperands)
{
    // a is folded like any constant because it is not the variable, so below 2a becomes 6 and a/2
    // becomes 1.5.
    gExprValueSlots.a = 3.0;
    const double* x = &gExprValueSlots.x;
    const double* t = &gExprValueSlots.t;
    // The last field is SimplifyExpr's result, which is true only when the whole tree reduced to a
    // constant, as with 0*(x+1) becoming 0.
    const SimplifyCase cases[] = {
        {"x*1+0", 3, x, "x", false},
        {"0*(x+1)", 3, x, "0", true},
        {"(x+1)^0", 3, x, "1", true},
        {"2*3+x", 3, x, "(6 + x)", false},
        {"1^x", 3, x, "1", true},
        {"0^x", 3, x, "0", true},
        {"x/1", 3, x, "x", false},
        {"x-0", 3, x, "x", false},
        {"x^1", 3, x, "x", false},
        {"0-x", 3, x, "(0 - x)", false},
        {"0/x", 3, x, "(0 / x)", false},
        {"x/0", 3, x, "(x / 0)", false},
        {"1*x", 3, x, "x", false},
        {"0+x", 3, x, "x", false},
        {"x*0", 3, x, "0", true},
        {"x^0", 3, x, "1", true},
        {"x+0*x", 3, x, "x", false},
        // Within a millionth of 0 or 1 counts as 0 or 1.
        {"0.0000005*x", 3, x, "0", true},
        {"x*0.9999995", 3, x, "x", false},
        {"x^{0.0000005}", 3, x, "1", true},
        {"1.0000005^x", 3, x, "1", true},
        // Every other constant operand stays.
        {"1/x", 3, x, "(1 / x)", false},
        {"2-x", 3, x, "(2 - x)", false},
        {"x+2", 3, x, "(x + 2)", false},
        {"2^x", 3, x, "(2 ^ x)", false},
        {"x^2", 3, x, "(x ^ 2)", false},
        {"x/2", 3, x, "(x / 2)", false},
        {"\\sin x*2", 3, x, "(sin[x] * 2)", false},
        {"2\\frac{\\pi}{\\pi}", 1, x, "2", true},
        {"2a+x", 3, x, "(6 + x)", false},
        {"\\frac{a}{2}x", 3, x, "(1.5 * x)", false},
        // f keeps every part that contains it, even when t is the variable.
        {"f*1+2*3", 0x75, t, "(f + 6)", false},
        {"t\\sin f", 0x75, t, "(t * sin[f])", false},
        // Without a variable slot nothing is simplified.
        {"x*1+0", 3, nullptr, "((x * 1) + 0)", false},
        {"2*3", 1, nullptr, "(2 * 3)", false},
    };
    for (const SimplifyCase& c : cases) {
        ExprTree root = Parse(c.text, c.flags);
        ASSERT_EQ(root->valid, 1) << c.text << "\n" << Errors();
        // SimplifyExpr rewrites the tree in place, so the format check sees the simplified shape.
        EXPECT_EQ(SimplifyExpr(root.get(), c.variable), c.constant) << c.text;
        EXPECT_EQ(FormatExprTree(root.get()), c.tree) << c.text;
        // Neutral and absorbing cases leave the shared constants, not numbers of their own.
        const std::string tree = c.tree;
        if (tree == "0") {
            EXPECT_EQ(root->GetChild(0)->valueSlot, &gExprSharedConstants.zero) << c.text;
        }
        if (tree == "1") {
            EXPECT_EQ(root->GetChild(0)->valueSlot, &gExprSharedConstants.one) << c.text;
        }
    }
}

TEST_F(ExprTreeUtilsTest, ConstantSubtreeBecomesOneNumber)
{
    ExprTree root = Parse("2\\sin\\frac{\\pi}{6}", 1);
    // 2 sin(pi/6) folds to one leaf. EXPECT_NEAR is used because the sine of the rounded pi/6 is
    // not exactly 0.5. The result is a fresh number rather than the shared one, unlike the
    // neutral-operand cases above.
    EXPECT_TRUE(SimplifyExpr(root.get(), &gExprValueSlots.x));
    const ExprNode* leaf = root->GetChild(0);
    EXPECT_EQ(leaf->opCode, kExprOpLeaf);
    EXPECT_TRUE(leaf->children.empty());
    EXPECT_FALSE(IsSharedExprSlot(leaf->valueSlot));
    EXPECT_NEAR(*leaf->valueSlot, 1.0, 1e-15);
}

TEST_F(ExprTreeUtilsTest, FoldedNodesKeepTheirDepth)
{
    ExprTree root = Parse("(2*3+x)*x");
    SimplifyExpr(root.get(), &gExprValueSlots.x);
    const ExprNode* sum = root->GetChild(0)->GetChild(0);
    EXPECT_EQ(sum->priority, 26);
    EXPECT_EQ(sum->GetChild(0)->priority, 32);
    EXPECT_EQ(sum->GetChild(0)->opCode, kExprOpLeaf);
    // Taking over a child: the depth of the node, the rank of the child.
    ExprTree taken = Parse("x*(\\sin x*1)");
    SimplifyExpr(taken.get(), &gExprValueSlots.x);
    EXPECT_EQ(FormatExprTree(taken.get()), "(x * sin[x])");
    EXPECT_EQ(taken->GetChild(0)->GetChild(1)->priority, 31);
}

TEST_F(ExprTreeUtilsTest, ClonesOwnTheirNumbers)
{
    ExprTree root = Parse("2x+\\pi");
    ExprTree copy(CloneExpr(root.get()));
    EXPECT_EQ(FormatExprTree(copy.get()), FormatExprTree(root.get()));
    // Three GetChild(0) calls walk from the root through the sum and the product to reach the
    // number 2 of 2x.
    const ExprNode* number = root->GetChild(0)->GetChild(0)->GetChild(0);
    const ExprNode* copiedNumber = copy->GetChild(0)->GetChild(0)->GetChild(0);
    // Separate slots mean that writing 5 through the original leaves the copy at 2. Shared slots
    // such as x and pi keep the same address in the copy.
    EXPECT_NE(number->valueSlot, copiedNumber->valueSlot);
    *number->valueSlot = 5.0;
    EXPECT_EQ(*copiedNumber->valueSlot, 2.0);
    EXPECT_EQ(copy->GetChild(0)->GetChild(0)->GetChild(1)->valueSlot, &gExprValueSlots.x);
    EXPECT_EQ(copy->GetChild(0)->GetChild(1)->valueSlot, &gExprValueSlots.pi);
    EXPECT_EQ(copy->GetChild(0)->priority, root->GetChild(0)->priority);
    EXPECT_EQ(copy->flags, root->flags);
    // After the original is destroyed the copy still evaluates on its own, giving 2 * 1 + pi at x
    // = 1.
    root.reset();
    EXPECT_EQ(EvaluateExprAt(copy.get(), 1.0), 2.0 + 3.141592653589793);
}

TEST_F(ExprTreeUtilsTest, DeletingTreesLeavesSharedSlotsIntact)
{
    {
        ExprTree root = Parse("-x+\\pi+e");
        // Both trees are destroyed at the closing brace. The checks after it show that their
        // shared leaves were neither freed nor overwritten.
        ExprTree derivative(DifferentiateByMainVariable(root.get()));
    }
    EXPECT_EQ(gExprSharedConstants.zero, 0.0);
    EXPECT_EQ(gExprValueSlots.pi, 3.141592653589793);
    ExprTree again = Parse("-x+\\pi");
    EXPECT_EQ(EvaluateExprAt(again.get(), 1.0), 3.141592653589793 - 1.0);
}

TEST_F(ExprTreeUtilsTest, CountsOperatorsOfValidTrees)
{
    std::array<int32_t, kExprOpCounterCount> counters{};
    counters.fill(-7);
    // The unclosed brace makes the tree invalid, and counting it leaves the -7 fill untouched.
    ExprTree failed = Parse("\\abs{x");
    failed->CountOperators(counters);
    EXPECT_EQ(counters[6], -7);
    ExprTree root = Parse("\\abs{x}+\\abs{x-1}");
    // For a valid tree the counters are overwritten, not added to, so counters[6] reads 2 rather
    // than -5.
    root->CountOperators(counters);
    EXPECT_EQ(counters[6], 2);
    EXPECT_EQ(counters[1], 1);
    EXPECT_EQ(counters[2], 1);
    EXPECT_EQ(counters[0], 3);
    EXPECT_EQ(counters[3], 0);
}

TEST_F(ExprTreeUtilsTest, CollectsNodesInWalkOrder)
{
    ExprTree root = Parse("\\abs{\\abs{x}-1}");
    std::vector<ExprNode*> nodes;
    CollectExprNodesByOp(root.get(), nodes, kExprOpAbs);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0], root->GetChild(0));
    // The outer abs comes first, then the inner one, reached through abs, minus and minus's left
    // child, so parents are collected before their descendants.
    EXPECT_EQ(nodes[1], root->GetChild(0)->GetChild(0)->GetChild(0));
    // Of each node's children the last one's subtree comes first.
    std::vector<ExprNode*> leaves;
    ExprTree sum = Parse("1+2");
    CollectExprNodesByOp(sum.get(), leaves, kExprOpLeaf);
    ASSERT_EQ(leaves.size(), 2u);
    EXPECT_EQ(*leaves[0]->valueSlot, 2.0);
    EXPECT_EQ(*leaves[1]->valueSlot, 1.0);
}

TEST_F(ExprTreeUtilsTest, FindsSlotUses)
{
    ExprTree root = Parse("2a+1", 1);
    EXPECT_TRUE(ExprUsesSlot(root.get(), &gExprValueSlots.a));
    EXPECT_FALSE(ExprUsesSlot(root.get(), &gExprValueSlots.b));
}

TEST_F(ExprTreeUtilsTest, MarksEveryNode)
{
    // Parentheses add no node, so root, plus, sin, x, times, f and 2 make the seven nodes counted
    // below.
    ExprTree root = Parse("\\sin(x)+f*2", 0x73);
    double probe = 0.0;
    root->SetSignProbe(&probe);
    root->SetUseProbeBank(true);
    int marked = 0;
    WalkExprTree(root.get(), [&](ExprNode* node) {
        marked += node->signProbeX == &probe && node->useProbeBank == 1;
        // Returning true lets the walk continue into every child.
        return true;
    });
    EXPECT_EQ(marked, 7);
    // Clearing the probe on the root clears it on the descendants too.
    root->SetSignProbe(nullptr);
    EXPECT_EQ(root->GetChild(0)->signProbeX, nullptr);
}

TEST_F(ExprTreeUtilsTest, MovedRootsKeepTheirTree)
{
    ExprNode first("x^2");
    // The moved-from node is left as an empty root, as the next two checks require.
    ExprNode second(std::move(first));
    EXPECT_EQ(FormatExprTree(&second), "(x ^ 2)");
    EXPECT_TRUE(first.children.empty());
    EXPECT_EQ(first.opCode, kExprOpRoot);
    ExprNode third;
    // Move assignment carries the tree over intact, so x^2 evaluates to 9 at x = 3.
    third = std::move(second);
    EXPECT_EQ(EvaluateExprAt(&third, 3.0), 9.0);
}

}  // namespace
