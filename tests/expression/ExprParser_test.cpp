/*
 * Checks the formula parser: the trees it builds as printed by FormatExprTree, node priorities and
 * flags, rejected texts with their messages and partial trees, the bounded message buffer, the
 * argument-end search over tokens, and the nesting and length limits. Messages gather in the
 * global gExprErrorBuffer, each behind the title in force, T for texts given to Parse here. Rows
 * that compare messages clear the buffer first.
 */
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "ExprTestSupport.h"

namespace {

class ExprParserTest : public ExprTest {};

// One row: a text and the printed form of the tree it must give.
struct TreeCase {
    const char* text;
    const char* tree;
};

TEST_F(ExprParserTest, BuildsTreesByPriority)
{
    // The printed form shows binary operators as (left op right), functions as name[arguments],
    // and a leading minus as a subtraction from 0. An argument without braces is a single digit
    // for \sqrt and \frac but a whole product for \sin: \sqrt2x is (sqrt[2] * x), while \sin 3x^2
    // takes 3x^2. A lone point is the number 0.
    const TreeCase cases[] = {
        {"1+2*3", "(1 + (2 * 3))"},
        {"1-2-3", "((1 - 2) - 3)"},
        {"2^3^2", "((2 ^ 3) ^ 2)"},
        {"-x^2", "(0 - (x ^ 2))"},
        {"(1+2)*3", "((1 + 2) * 3)"},
        {"2*(-3)", "(2 * (0 - 3))"},
        {"2(x+1)", "(2 * (x + 1))"},
        {"x(x+1)", "(x * (x + 1))"},
        {"(x+1)(x-1)", "((x + 1) * (x - 1))"},
        {"2x", "(2 * x)"},
        {"xe", "(x * e)"},
        {"\\frac12", "frac[1, 2]"},
        {"\\frac{1}{2}", "frac[1, 2]"},
        {"\\sqrt[3]{8}", "nsqrt[3, 8]"},
        {"\\sin^2 x", "sin^[2, x]"},
        {"\\log_2 8", "log_[2, 8]"},
        {"\\log_{2}{8}", "log_[2, 8]"},
        {"\\sqrt2x", "(sqrt[2] * x)"},
        {"\\sqrt{2x}", "sqrt[(2 * x)]"},
        {"\\sin 2x", "sin[(2 * x)]"},
        {"\\sin(2)3", "(sin[2] * 3)"},
        {"\\sin x + 1", "(sin[x] + 1)"},
        {"\\sin x\\cos x", "(sin[x] * cos[x])"},
        {"\\sin 3x^2", "sin[(3 * (x ^ 2))]"},
        {"\\sin 2\\pi", "sin[(2 * pi)]"},
        {"\\sqrt\\frac{1}{4}", "sqrt[frac[1, 4]]"},
        {"\\pow{x}{3}", "pow[x, 3]"},
        {"\\abs{x-1}", "abs[(x - 1)]"},
        {"12.5", "12.5"},
        {"1.2.3", "1.2"},
        {".", "0"},
        {"2e3", "((2 * e) * 3)"},
        {"\\pi", "pi"},
        // Digits after a function's last argument form one number.
        {"\\log_{10}100", "log_[10, 100]"},
        {"\\frac{1}{2}34", "(frac[1, 2] * 34)"},
        {"\\sqrt[3]82", "(nsqrt[3, 8] * 2)"},
        // An operand after a closing bracket or after \pi is multiplied too.
        {"(x+1)x", "((x + 1) * x)"},
        {"\\pi x", "(pi * x)"},
        {"2\\pi x", "((2 * pi) * x)"},
        {"\\pi\\sin x", "(pi * sin[x])"},
        {"\\frac{1}{2}x", "(frac[1, 2] * x)"},
        {"\\sin(2)x", "(sin[2] * x)"},
    };
    // EXPECT rather than ASSERT lets every row report, so a tree is printed even after a failed
    // parse.
    for (const TreeCase& c : cases) {
        ExprTree root = Parse(c.text);
        EXPECT_EQ(root->valid, 1) << c.text << "\n" << Errors();
        EXPECT_EQ(FormatExprTree(root.get()), c.tree) << c.text;
    }
}

// Parse gives the root flags 3, which are copied to the nodes, and one child. Priorities rise by
// 20 inside brackets: the leaf 2 outside has 12 and x inside has 32, while the implicit product
// has 7 and the bracketed sum 26.
TEST_F(ExprParserTest, NodesCarryPrioritiesAndTheFixedFlags)
{
    ExprTree root = Parse("2(x+1)");
    ASSERT_EQ(root->valid, 1);
    EXPECT_EQ(root->flags, 3u);
    const ExprNode* product = root->GetChild(0);
    EXPECT_EQ(product->priority, 7);
    EXPECT_EQ(product->GetChild(0)->priority, 12);
    const ExprNode* sum = product->GetChild(1);
    EXPECT_EQ(sum->priority, 26);
    EXPECT_EQ(sum->GetChild(0)->priority, 32);
    EXPECT_EQ(sum->GetChild(0)->flags, 3u);
    EXPECT_EQ(sum->GetChild(1)->valueSlot == nullptr, false);
    EXPECT_EQ(root->GetChild(-1), nullptr);
    EXPECT_EQ(root->GetChild(1), nullptr);
    // The leading-sign zero is the shared constant; \pi is a leaf on the pi slot.
    ExprTree negative = Parse("-\\pi");
    EXPECT_EQ(negative->GetChild(0)->GetChild(0)->valueSlot, &gExprSharedConstants.zero);
    EXPECT_EQ(negative->GetChild(0)->GetChild(1)->valueSlot, &gExprValueSlots.pi);
}

// The text, the flags it is parsed under, and every message expected, joined in order.
struct FailureCase {
    std::string text;
    ExprVarFlags flags;
    const char* messages;
};

// Empty or blank texts fail without a message. A sign cannot open an operand, so 2*-3 and \sin -x
// lack one. t is refused under flags 3, and messages stack in the order found, so in (\sinx the
// bracket mismatch comes before the unknown function.
TEST_F(ExprParserTest, RejectsBadFormulasWithTheirMessages)
{
    const FailureCase cases[] = {
        {"", 0, ""},
        {"   ", 0, ""},
        {"2*-3", 0, "T: Number of Operand is Insufficient: operator '*' need 2 operands.\n"},
        {"(x+1", 0, "T: Parenthesis mismatch: Number of '(' and ')' is not same.\n"},
        {"x)+1", 0, "T: Parenthesis mismatch: Number of '(' and ')' is not same.\n"},
        {"\\sin", 0, "T: Number of Operand is Insufficient: operator '\\sin' need 1 operands.\n"},
        {"\\sin -x", 0,
         "T: Number of Operand is Insufficient: operator '\\sin' need 1 operands.\n"},
        {"\\frac{1}", 0,
         "T: Number of Operand is Insufficient: operator '\\frac(\\dfrac)' need 2 operands.\n"},
        {"\\sinh", 0, "T: Number of Operand is Insufficient: operator '\\sinh' need 1 operands.\n"},
        {"\\sinh^2", 0,
         "T: Number of Operand is Insufficient: operator '\\sinh^' need 2 operands.\n"},
        {"1+", 0, "T: Number of Operand is Insufficient: operator '+' need 2 operands.\n"},
        {"(x+1", 3, "T: Parenthesis mismatch: Number of '(' and ')' is not same.\n"},
        // A bracket group after an operand and an ignored mark: the leaf holds a surplus child.
        {"x_{1}", 0, "T: Number of Operand is Insufficient: operator '' need 0 operands.\n"},
        {"x\\,(2)", 0, "T: Number of Operand is Insufficient: operator '' need 0 operands.\n"},
        {"x = 1", 0, "T: Unknown token: =\n"},
        {"t+1", 3, "T: Cannot use identirier: t\n"},
        {"\\cosech x", 0, "T: Unknown function: \\cosech\n"},
        // A number too large for a double, named in the message (its first 32 bytes).
        {"1" + std::string(400, '0'), 0,
         "T: Number is too large: 10000000000000000000000000000000...\n"},
        {"2" + std::string(308, '0') + "x", 0,
         "T: Number is too large: 20000000000000000000000000000000...\n"},
        {"(\\sinx", 0,
         "T: Parenthesis mismatch: Number of '(' and ')' is not same.\nT: Unknown function: "
         "\\sinx\n"},
    };
    for (const FailureCase& c : cases) {
        // Cleared for each row, since each row compares the whole buffer.
        ClearExprErrors();
        ExprTree root = Parse(c.text, c.flags);
        EXPECT_EQ(root->valid, 0) << c.text;
        EXPECT_EQ(Errors(), c.messages) << c.text;
    }
}

TEST_F(ExprParserTest, KeepsTheTreeOfAFailedParse)
{
    // In x)+1 everything after the surplus closing bracket is dropped.
    ExprTree root = Parse("x)+1");
    // Failure does not clear the root: its partial tree stays readable.
    EXPECT_EQ(root->valid, 0);
    EXPECT_EQ(FormatExprTree(root.get()), "x");
    // In 2*-3 the "-" adopts the multiplication, which lacks its second operand.
    ExprTree operands = Parse("2*-3");
    EXPECT_EQ(FormatExprTree(operands.get()), "(op3[2] - 3)");
}

// A title is cut to 63 bytes and followed by ": " before every message. A null title prints as
// "error message", and a node built straight from text or parsed by ParseExprNoTitle uses an empty
// title.
TEST_F(ExprParserTest, TitlesStandBeforeEveryMessage)
{
    const std::string longTitle(70, 'A');
    ExprTree root = Parse("y+z", 3, longTitle.c_str());
    const std::string prefix = std::string(63, 'A') + ": ";
    EXPECT_EQ(Errors(),
              prefix + "Cannot use identirier: y\n" + prefix + "Cannot use identirier: z\n");

    ClearExprErrors();
    Parse("y", 3, nullptr);
    EXPECT_EQ(Errors(), "error message: Cannot use identirier: y\n");

    ClearExprErrors();
    ExprNode parsed("y");
    EXPECT_EQ(parsed.valid, 0);
    EXPECT_EQ(Errors(), ": Cannot use identirier: y\n");

    ClearExprErrors();
    ExprNode noTitle;
    noTitle.SetFlags(3);
    EXPECT_FALSE(ParseExprNoTitle(noTitle, "y"));
    EXPECT_EQ(Errors(), ": Cannot use identirier: y\n");
}

TEST_F(ExprParserTest, MessageBufferFillsUpToItsLimit)
{
    SetExprErrorTitle("");
    // Each ": Unknown token: ?\n" is 19 bytes; 53 of them fit within 1,020 bytes.
    ExprNode root;
    root.SetFlags(3);
    EXPECT_FALSE(ParseExprNoTitle(root, std::string(60, '?')));
    // Only whole messages are kept: 53 × 19 = 1,007 bytes. A 54th would reach 1,026, past the
    // 1,020 limit, so it sets full instead.
    EXPECT_EQ(gExprErrorBuffer.fill, 53 * 19);
    EXPECT_TRUE(gExprErrorBuffer.full);
    EXPECT_EQ(gExprErrorBuffer.text[gExprErrorBuffer.fill], '\0');
    // Once full, even a short message is dropped until the buffer is cleared.
    AppendExprMessage("x\n");
    EXPECT_EQ(gExprErrorBuffer.fill, 53 * 19);

    // Clearing zeroes every byte of the text and resets full, so messages are accepted again under
    // the empty title.
    ClearExprErrors();
    EXPECT_EQ(Errors(), "");
    EXPECT_FALSE(gExprErrorBuffer.full);
    EXPECT_TRUE(std::all_of(std::begin(gExprErrorBuffer.text), std::end(gExprErrorBuffer.text),
                            [](char byte) { return byte == '\0'; }));
    AppendExprMessage("x\n");
    EXPECT_EQ(Errors(), ": x\n");
}

TEST_F(ExprParserTest, MessageExactlyAtTheLimitStillFits)
{
    SetExprErrorTitle("");
    // The 997 letters plus the separator ": " and the newline make exactly 1,000 bytes.
    const std::string filler(1000 - 3, 'a');
    AppendExprMessage("%s\n", filler);
    EXPECT_EQ(gExprErrorBuffer.fill, 1000);
    AppendExprMessage("%s\n", std::string(17, 'b'));  // 2 + 17 + 1 = 20 bytes: exactly 1,020
    EXPECT_EQ(gExprErrorBuffer.fill, 1020);
    EXPECT_FALSE(gExprErrorBuffer.full);
    // ": \n" would need 3 more bytes, past 1,020, so it is dropped and full is set.
    AppendExprMessage("\n");
    EXPECT_TRUE(gExprErrorBuffer.full);
    EXPECT_EQ(gExprErrorBuffer.fill, 1020);
}

// From a start index the search returns the index just past the argument there. With true that
// argument is one token (5 gives 6), a bracket group (0 gives 5) or a function with its braced
// arguments (10 gives 17). With false it runs through 2x^2 to the + at 9, and returns the start
// itself when that token is +.
TEST_F(ExprParserTest, FindsArgumentEnds)
{
    std::vector<ExprToken> tokens;
    TokenizeExpr("(x+1)2x^2+\\frac{1}{2}\\pi(", tokens);
    // 0 ( 1 x 2 + 3 1 4 ) 5 2 6 x 7 ^ 8 2 9 + 10 \frac 11 { 12 1 13 } 14 { 15 2 16 } 17 \pi 18 (
    EXPECT_EQ(FindExprArgumentEnd(tokens, true, 0), 5);
    EXPECT_EQ(FindExprArgumentEnd(tokens, false, 5), 9);
    EXPECT_EQ(FindExprArgumentEnd(tokens, true, 5), 6);
    EXPECT_EQ(FindExprArgumentEnd(tokens, false, 9), 9);
    EXPECT_EQ(FindExprArgumentEnd(tokens, true, 10), 17);
    EXPECT_EQ(FindExprArgumentEnd(tokens, false, 17), 18);
    // A lone ( at the end, or an index past the tokens, gives -1, while the unclosed group of
    // (x+(1 runs to its end, 5.
    EXPECT_EQ(FindExprArgumentEnd(tokens, true, 18), -1);
    EXPECT_EQ(FindExprArgumentEnd(tokens, true, 19), -1);
    std::vector<ExprToken> open;
    TokenizeExpr("(x+(1", open);
    EXPECT_EQ(FindExprArgumentEnd(open, true, 0), 5);
}

// Parsing into a root that already holds a tree replaces it, and InitParsedRoot chooses the flags
// itself, 5 for this formula in t.
TEST_F(ExprParserTest, ReparsingARootReleasesItsOldTree)
{
    ExprNode root;
    EXPECT_TRUE(ParseExprNoTitle(root, "x+1"));
    EXPECT_TRUE(ParseExprNoTitle(root, "2x"));
    EXPECT_EQ(FormatExprTree(&root), "(2 * x)");
    root.InitParsedRoot("t^2");
    EXPECT_EQ(root.flags, 5u);
    EXPECT_EQ(FormatExprTree(&root), "(t ^ 2)");
}

struct BoundCase {
    const char* name;
    std::string text;
    std::string messages;  // empty: the formula is accepted
};

// Depth counts brackets and nested function, root and power arguments: 200 levels pass and 201
// fail, while sums and products stay flat however long. Length counts bytes, with 1,023 passing
// and 1,024 failing. For the 100,000-deep paste and the 10 MB text, only the length message
// appears.
TEST_F(ExprParserTest, NestingAndLengthBounds)
{
    const std::string tooDeep = "T: Formula is nested too deeply: more than 200 levels.\n";
    const std::string tooLong = "T: Formula is too long: more than 1023 bytes.\n";
    const BoundCase cases[] = {
        {"brackets at the bound", Repeat("(", 200) + "x" + Repeat(")", 200), ""},
        {"brackets past the bound", Repeat("(", 201) + "x" + Repeat(")", 201), tooDeep},
        {"250 nested brackets", Repeat("(", 250) + "x" + Repeat(")", 250), tooDeep},
        {"nested functions", Repeat("\\sin ", 150) + "x", ""},
        {"functions nested past the bound", Repeat("\\sin", 201) + " x", tooDeep},
        {"roots nested past the bound", Repeat("\\sqrt", 201) + " x", tooDeep},
        {"powers of powers past the bound", "x" + Repeat("^{x", 201) + Repeat("}", 201), tooDeep},
        // Long flat formulas are not nested, however deep their left-leaning trees.
        {"sum of 500 terms", "x" + Repeat("+x", 499), ""},
        {"sum of 1,023 bytes", "x" + Repeat("+x", 511), ""},
        {"product of 1,023 factors", Repeat("x", 1023), ""},
        {"powers of powers of 1,023 bytes", "x" + Repeat("^x", 511), ""},
        {"1,024 bytes", "x" + Repeat("+x", 511) + " ", tooLong},
        {"brackets of a paste, 100,000 deep", Repeat("(1+", 100000) + "x" + Repeat(")", 100000),
         tooLong},
        {"10 MB", std::string(10 << 20, 'x'), tooLong},
    };
    for (const BoundCase& c : cases) {
        ClearExprErrors();
        ExprTree root = Parse(c.text);
        EXPECT_EQ(root->valid, c.messages.empty() ? 1 : 0) << c.name;
        EXPECT_EQ(Errors(), c.messages) << c.name;
        // A text rejected at a bound leaves the root without children, unlike the partial trees of
        // other failures.
        if (!c.messages.empty()) {
            EXPECT_TRUE(root->children.empty()) << c.name;
        }
    }
}

// Flat formulas at the length limit evaluate exactly. At 2, x-x-… with 511 terms gives 2 - 510·2 =
// -1018; at -1, 1,023 factors give -1 because the count is odd; at 2, 512 x's divided in turn give
// 2/2^511 = 2^-510.
TEST_F(ExprParserTest, LongFormulasEvaluate)
{
    struct FlatCase {
        std::string text;
        double at;
        double value;
    };
    const FlatCase cases[] = {
        {"x" + Repeat("+x", 499), 0.3, 150}, {"x" + Repeat("-x", 510), 2, -1018},
        {Repeat("x", 1023), -1, -1},         {"x" + Repeat("/x", 511), 2, std::ldexp(1.0, -510)},
        {"2" + Repeat("*1", 511), 5, 2},     {"1" + std::string(308, '0'), 0, 1e308},
    };
    for (const FlatCase& c : cases) {
        ExprTree root = Parse(c.text);
        ASSERT_EQ(root->valid, 1) << c.text.substr(0, 20) << "\n" << Errors();
        EXPECT_DOUBLE_EQ(EvaluateExprAt(root.get(), c.at), c.value) << c.text.substr(0, 20);
    }
}

}  // namespace
