#pragma once

// The formula language's tokens: cutting a formula text into ExprTokens (TokenizeExpr) and
// checking the token list before a tree is built (CheckExprTokens).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "expression/ExprState.h"

struct ExprNode;

// Token kinds.
inline constexpr int32_t kExprTokenNumber = 0;      // digits and points, or one digit
inline constexpr int32_t kExprTokenIdentifier = 1;  // one letter
inline constexpr int32_t kExprTokenOperator = 2;    // + - * / ^
inline constexpr int32_t kExprTokenOpen = 3;        // ( { [
inline constexpr int32_t kExprTokenClose = 4;       // ) } ]
inline constexpr int32_t kExprTokenFunction = 5;    // \name (maybe with ^ or _ folded), nsqrt
inline constexpr int32_t kExprTokenIgnored = 6;     // "_", or a backslash and one non-letter
inline constexpr int32_t kExprTokenUnknown = 7;     // one unrecognised byte

struct ExprToken {
    int32_t kind = 0;
    std::string text;
};

// Character classes of single bytes.
enum class ExprCharClass {
    Number,
    Letter,
    Operator,
    Bracket,
    Backslash,
    Underscore,
    Space,
    End,
    Other
};
ExprCharClass ClassifyExprChar(char byte);

// Cuts the text into tokens, up to its end or a NUL byte. Returns the bracket balance
// (openings minus closings); the tokenizer itself never fails.
//
// Digits right after a function with braced arguments are taken one digit per argument
// (\frac12 is \frac, 1, 2), and the first digit after a two-argument function is its own
// argument (\log_216 is \log_, 2, 16). Every whole argument (a one-digit number, a bracket
// group, a letter or \pi) counts the pending arguments down, so digits after the last
// argument form one number (\log_{10}100 is \log_, {, 10, }, 100).
int32_t TokenizeExpr(std::string_view text, std::vector<ExprToken>& tokens);

// The value of a number token's text: its longest leading part that reads as a decimal number
// ("1.2.3" reads 1.2, a lone point 0); a number too small for a double reads 0. False (and 0)
// when the number is too large for a double.
bool ReadExprNumber(std::string_view text, double& value);

// The slot an identifier stands for under the flags: e, a, b, c always; x with bit 2, t with
// bit 4, f, g, h (slot 0 of their bank) with bits 0x10, 0x20, 0x40. Null otherwise.
double* LookupExprIdentifier(ExprVarFlags flags, char letter);

// Checks the tokens before the tree is built, appending a message for each unknown token,
// number too large for a double (its first 32 bytes shown), unknown function name and
// identifier without a slot. With root flags 0 it fixes them: 3 at the first x, 5 at the
// first t, 1 when neither occurs. An empty list fails without a message. True only when no
// token failed.
bool CheckExprTokens(const std::vector<ExprToken>& tokens, ExprNode& root);
