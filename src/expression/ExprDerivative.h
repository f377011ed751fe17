#pragma once

// Symbolic derivative of formula trees by the chain rule, one rule per operator code. The
// result is an ordinary formula tree, simplified, that shares no node and no owned value with
// the input; it can be evaluated and differentiated again.
//
// Each derivative has a work budget: the nodes it builds (rule nodes, constants and operand
// copies, also those that simplification removes again) and the tree depth bound of the engine
// (kMaxExprTreeDepth) for the recursion and for every tree it returns. Textbook formulas stay
// far below the budget even at their fourth derivative; a pasted product of a hundred factors
// reaches it at its second. Past the budget or the bound the derivative fails: the message
// kExprDerivativeTooLargeMessage or kExprDerivativeTooDeepMessage goes to the message buffer
// after the current title, and the result is a root whose `valid` is 0 and which has no child
// (null when the input was not a root). A root whose `valid` is 0 gives such a root again,
// without a message, so a chain of derivatives stops at the first that failed.

#include <cstdint>
#include <string_view>

struct ExprNode;

// Nodes one derivative may build. The graph commands take up to four derivatives of a formula
// with this budget for each.
inline constexpr int32_t kExprDerivativeNodeBudget = 20000;

inline constexpr std::string_view kExprDerivativeTooLargeMessage =
    "Derivative is too large: more than %d nodes.\n";
inline constexpr std::string_view kExprDerivativeTooDeepMessage =
    "Derivative is nested too deeply: more than %d levels.\n";

// The derivative of the node with respect to the value slot (the x or t slot; null: no leaf
// counts as the variable). Leaves on slot k (0-3) of the f, g or h bank become leaves on slot
// k + 1 (of the probe bank when the leaf's useProbeBank is set). For a root the result is a
// root with the input's flags. Input nodes whose child count differs from their operand count
// give the constant 0. The caller owns the result (release with DeleteExpr); a root result
// has its program (ExprProgram.h). Past the budget of nodes (or the depth bound) the
// derivative fails as described above.
ExprNode* DifferentiateExpr(const ExprNode* node, const double* variableSlot,
                            int32_t nodeBudget = kExprDerivativeNodeBudget);

// DifferentiateExpr of a parsed root by its main variable: x when its flags have bit 2, else
// t when they have bit 4, else none.
ExprNode* DifferentiateByMainVariable(const ExprNode* root,
                                      int32_t nodeBudget = kExprDerivativeNodeBudget);
