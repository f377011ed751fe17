#pragma once

// Formula text to tree: ParseExpr tokenizes, checks the tokens, builds the tree under a fresh
// root by priority and checks the operand counts. Messages go to gExprErrorBuffer.

#include <cstdint>
#include <string_view>
#include <vector>

#include "expression/ExprTokenizer.h"

struct ExprNode;

// The longest formula text parsed, the panels' field size; a longer text is refused at once
// with kExprTooLongMessage.
inline constexpr int32_t kMaxExprTextLength = 1023;

// Formulas nested deeper than this are refused with kExprTooDeepMessage: brackets deeper than
// this, or functions nested in function arguments deeper than this. A long flat formula (a sum
// or product of many terms) is not nested, however deep its left-leaning tree.
inline constexpr int32_t kMaxExprDepth = 200;

// No tree the engine builds is deeper than this many levels below its root: a parse (the
// deepest tree of a text within kMaxExprTextLength is about as deep as the text is long) or a
// derivative. It bounds the stack that every recursive walk of a tree (evaluation, copy,
// simplification, derivative) may take.
inline constexpr int32_t kMaxExprTreeDepth = 2048;

inline constexpr std::string_view kExprMismatchMessage =
    "Parenthesis mismatch: Number of '(' and ')' is not same.\n";
inline constexpr std::string_view kExprOperandMessage =
    "Number of Operand is Insufficient: operator '%s' need %d operands.\n";
inline constexpr std::string_view kExprTooDeepMessage =
    "Formula is nested too deeply: more than %d levels.\n";
inline constexpr std::string_view kExprTooLongMessage =
    "Formula is too long: more than %d bytes.\n";

// Sets the title (null gives "error message"), parses the text under the root and stores the
// result in the root's `valid`. A text longer than kMaxExprTextLength is refused before it is
// read. The root should be fresh; a child it already has is released first. A tree that was
// built stays under the root even when the parse fails (not one refused as too deep). A
// successful parse gives the root its program (ExprProgram.h).
bool ParseExpr(ExprNode& root, std::string_view text, const char* title);

// ParseExpr with an empty title, so that messages begin with ": ".
bool ParseExprNoTitle(ExprNode& root, std::string_view text);

// Builds the tokens [first, end) under the root with a bracket depth starting at 0.
void BuildExprTree(ExprNode& root, const std::vector<ExprToken>& tokens, int32_t first,
                   int32_t end);

// Where the function argument starting at `start` ends (the index after its last token), or
// -1 when none can be taken. A single argument is one token, one bracket group or one function
// with its arguments; otherwise a run of numbers, letters, \pi and "^" with exponents.
int32_t FindExprArgumentEnd(const std::vector<ExprToken>& tokens, bool single, int32_t start);

// Checks that every node has exactly its operand count of children, node first then children
// in order, appending one message per offending node. False when any node fails.
bool CheckOperandCounts(const ExprNode& node);

// Levels below the node (0 for a node without children), measured without recursion.
int32_t MeasureExprDepth(const ExprNode& node);
