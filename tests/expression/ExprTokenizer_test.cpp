/*
 * Exercises the tokenizer and the token checker. TokenizeExpr splits text into kinded tokens and
 * returns the bracket balance, and LookupExprIdentifier resolves a letter to a value slot under
 * the given flags. CheckExprTokens validates a token list against a root, widens the root's flags
 * from the letters it meets and writes its messages to the shared error buffer. Expected tokens
 * are written as kind:text joined by spaces, so a whole list compares as one string.
 */
#include <string>
#include <vector>

#include "ExprTestSupport.h"

namespace {

// Tokens as "kind:text" joined by spaces.
std::string Tokens(const std::string& text, int32_t* balance = nullptr)
{
    std::vector<ExprToken> tokens;
    // The balance is handed back only on request; passing a null pointer discards it.
    const int32_t b = TokenizeExpr(text, tokens);
    if (balance != nullptr) *balance = b;
    std::string joined;
    for (const ExprToken& token : tokens) {
        if (!joined.empty()) joined += ' ';
        joined += std::to_string(token.kind) + ":" + token.text;
    }
    return joined;
}

struct TokenCase {
    const char* text;
    const char* tokens;
};

class ExprTokenizerTest : public ExprTest {};

TEST_F(ExprTokenizerTest, CutsFormulasIntoTokens)
{
    // These cases pin the splitting rules. A number takes every digit and dot ("1.2.3" is one
    // token) but no exponent letter, and letters split one at a time. A known function swallows a
    // following ^ or _ into its name, even across a space, and \sqrt followed by [ becomes nsqrt.
    // An unknown name such as \sinx or \cosech stays whole and leaves ^ as a token of its own.
    // Each byte outside ASCII becomes a token of its own.
    const TokenCase cases[] = {
        {"", ""},
        {"   \t ", ""},
        {"2x^2", "0:2 1:x 2:^ 0:2"},
        {"12.5", "0:12.5"},
        {"1.2.3", "0:1.2.3"},
        {"xy", "1:x 1:y"},
        {"2e3", "0:2 1:e 0:3"},
        {"\\frac12", "5:\\frac 0:1 0:2"},
        {"\\frac{12}{5}", "5:\\frac 3:{ 0:12 4:} 3:{ 0:5 4:}"},
        {"\\sqrt[3]{x}", "5:nsqrt 3:[ 0:3 4:] 3:{ 1:x 4:}"},
        {"\\sqrt2x", "5:\\sqrt 0:2 1:x"},
        {"\\sin^2 x", "5:\\sin^ 0:2 1:x"},
        {"\\sin ^2x", "5:\\sin^ 0:2 1:x"},
        {"\\sin^23", "5:\\sin^ 0:2 0:3"},
        {"\\log_2 8", "5:\\log_ 0:2 0:8"},
        {"\\log_216", "5:\\log_ 0:2 0:16"},
        {"\\sinx", "5:\\sinx"},
        {"\\cosech^2x", "5:\\cosech 2:^ 0:2 1:x"},
        {"\\cosec^2x", "5:\\cosec^ 0:2 1:x"},
        {"x = 1", "1:x 7:= 0:1"},
        {"x\\,y", "1:x 6:\\, 1:y"},
        {"a_b", "1:a 6:_ 1:b"},
        {"\\{x\\}", "6:\\{ 1:x 6:\\}"},
        {"x\\", "1:x 6:\\"},
        {"\\pi2", "5:\\pi 0:2"},
        {"x\xc3\xa9", "1:x 7:\xc3 7:\xa9"},
        // A bracket group, a letter or \pi taken as an argument counts the pending arguments
        // down, so digits after the last argument stay one number.
        {"\\log_{10}100", "5:\\log_ 3:{ 0:10 4:} 0:100"},
        {"\\log_{2}16", "5:\\log_ 3:{ 0:2 4:} 0:16"},
        {"\\frac{1}{2}34", "5:\\frac 3:{ 0:1 4:} 3:{ 0:2 4:} 0:34"},
        {"\\frac{1}23", "5:\\frac 3:{ 0:1 4:} 0:2 0:3"},
        {"\\sin^{2}34", "5:\\sin^ 3:{ 0:2 4:} 0:34"},
        {"\\abs{x}23", "5:\\abs 3:{ 1:x 4:} 0:23"},
        {"\\sqrt x23", "5:\\sqrt 1:x 0:23"},
        {"\\frac\\pi23", "5:\\frac 5:\\pi 0:2 0:3"},
        {"\\sqrt[3]82", "5:nsqrt 3:[ 0:3 4:] 0:8 0:2"},
        {"\\sqrt[3]{8}27", "5:nsqrt 3:[ 0:3 4:] 3:{ 0:8 4:} 0:27"},
        {"\\frac123", "5:\\frac 0:1 0:2 0:3"},
        {"\\frac{12}345", "5:\\frac 3:{ 0:12 4:} 0:3 0:45"},
        {"\\pow23", "5:\\pow 0:2 0:3"},
        {"\\frac.5", "5:\\frac 0:. 0:5"},
        // Each bracket level counts its own arguments.
        {"\\frac{\\frac12}{3}45", "5:\\frac 3:{ 5:\\frac 0:1 0:2 4:} 3:{ 0:3 4:} 0:45"},
        // The previous token is the one appended last, also across white space.
        {"\\log _2 8", "5:\\log_ 0:2 0:8"},
        {"\\sqrt [3]{x}", "5:nsqrt 3:[ 0:3 4:] 3:{ 1:x 4:}"},
    };
    for (const TokenCase& c : cases) EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

TEST_F(ExprTokenizerTest, ReportsTheBracketBalance)
{
    int32_t balance = 0;
    // An unclosed ( leaves a positive balance, and each surplus closing bracket lowers the balance
    // by one.
    Tokens("(x+1", &balance);
    EXPECT_EQ(balance, 1);
    Tokens("x)+1)", &balance);
    EXPECT_EQ(balance, -2);
    // Openings and closings are counted without being paired, so ( closed by ] still balances to
    // 0.
    Tokens("(x]", &balance);
    EXPECT_EQ(balance, 0);
    // A surplus closing bracket never removes the outermost level: digits after it still read.
    EXPECT_EQ(Tokens("x))\\frac12", &balance), "1:x 4:) 4:) 5:\\frac 0:1 0:2");
    EXPECT_EQ(balance, -2);
}

TEST_F(ExprTokenizerTest, LooksUpIdentifiersByFlags)
{
    // e and a resolve with no flags at all, while x and t each need their own flag bits. f, g and
    // h resolve to slot 0 of curve banks 0, 1 and 2.
    EXPECT_EQ(LookupExprIdentifier(0, 'e'), &gExprValueSlots.e);
    EXPECT_EQ(LookupExprIdentifier(0, 'a'), &gExprValueSlots.a);
    EXPECT_EQ(LookupExprIdentifier(0, 'x'), nullptr);
    EXPECT_EQ(LookupExprIdentifier(3, 'x'), &gExprValueSlots.x);
    EXPECT_EQ(LookupExprIdentifier(3, 't'), nullptr);
    EXPECT_EQ(LookupExprIdentifier(5, 't'), &gExprValueSlots.t);
    EXPECT_EQ(LookupExprIdentifier(0x73, 'f'), ExprCurveSlot(0, 0));
    EXPECT_EQ(LookupExprIdentifier(0x73, 'g'), ExprCurveSlot(1, 0));
    EXPECT_EQ(LookupExprIdentifier(0x73, 'h'), ExprCurveSlot(2, 0));
    EXPECT_EQ(LookupExprIdentifier(0x33, 'h'), nullptr);
    EXPECT_EQ(LookupExprIdentifier(0x73, 'X'), nullptr);
    EXPECT_EQ(LookupExprIdentifier(0x73, 'y'), nullptr);
}

struct CheckCase {
    const char* text;
    ExprVarFlags flagsBefore;
    bool ok;
    ExprVarFlags flagsAfter;
    const char* messages;
};

TEST_F(ExprTokenizerTest, ChecksTokensAndFixesFlags)
{
    // With flags 0 the checker adopts flags from the letters it accepts: x gives 3, t gives 5, and
    // a or b gives 1. After that, a letter the flags do not cover, such as t after x, is rejected.
    // Empty input fails without a message. Rejected letters are reported last first, so for y+x+z
    // the z message comes before the y message.
    const CheckCase cases[] = {
        {"", 0, false, 0, ""},
        {"x+1", 0, true, 3, ""},
        {"t^2", 0, true, 5, ""},
        {"a+b", 0, true, 1, ""},
        {"2y+x", 0, false, 3, ": Cannot use identirier: y\n"},
        {"y+x+z", 0, false, 3, ": Cannot use identirier: z\n: Cannot use identirier: y\n"},
        {"x+t", 0, false, 3, ": Cannot use identirier: t\n"},
        {"t+1", 3, false, 3, ": Cannot use identirier: t\n"},
        {"X", 3, false, 3, ": Cannot use identirier: X\n"},
        {"f+g+h", 0x73, true, 0x73, ""},
        {"f", 3, false, 3, ": Cannot use identirier: f\n"},
        {"x = 1", 3, false, 3, ": Unknown token: =\n"},
        {"\\sinx", 3, false, 3, ": Unknown function: \\sinx\n"},
        {"\\cosech x", 3, false, 3, ": Unknown function: \\cosech\n"},
        // Letters that wait for the flags are tested after every other token.
        {"q=x", 0, false, 3, ": Unknown token: =\n: Cannot use identirier: q\n"},
        {"x\\,_y", 3, false, 3, ": Cannot use identirier: y\n"},
    };
    for (const CheckCase& c : cases) {
        ClearExprErrors();
        // An empty title makes every message start with ": ".
        SetExprErrorTitle("");
        std::vector<ExprToken> tokens;
        TokenizeExpr(c.text, tokens);
        // Each case gets a fresh stack root, so flags widened by one case cannot leak into the
        // next.
        ExprNode root;
        root.SetFlags(c.flagsBefore);
        EXPECT_EQ(CheckExprTokens(tokens, root), c.ok) << c.text;
        EXPECT_EQ(root.flags, c.flagsAfter) << c.text;
        EXPECT_EQ(Errors(), c.messages) << c.text;
    }
}

TEST_F(ExprTokenizerTest, UserTextInMessagesIsNeverAFormat)
{
    // Both the title and the text contain printf conversions, and the expected buffer shows them
    // verbatim. Each % gives an unknown-token message and each following letter a rejection, in
    // text order because flags 3 are given up front.
    ExprTree root = Parse("%s%n%d", 3, "%s%d");
    EXPECT_EQ(root->valid, 0);
    EXPECT_EQ(Errors(),
              "%s%d: Unknown token: %\n%s%d: Cannot use identirier: s\n"
              "%s%d: Unknown token: %\n%s%d: Cannot use identirier: n\n"
              "%s%d: Unknown token: %\n%s%d: Cannot use identirier: d\n");
}

}  // namespace
