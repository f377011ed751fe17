#pragma once

// Symbolic derivative of formula trees by the chain rule, one rule per operator code. The
// result is an ordinary formula tree, simplified, that shares no node and no owned value with
// the input; it can be evaluated and differentiated again.

struct ExprNode;

// The derivative of the node with respect to the value slot (the x or t slot; null: no leaf
// counts as the variable). Leaves on slot k (0-3) of the f, g or h bank become leaves on slot
// k + 1 (of the probe bank when the leaf's useProbeBank is set). For a root the result is a
// root with the input's flags. Input nodes whose child count differs from their operand count
// give the constant 0. The caller owns the result (release with DeleteExpr).
ExprNode* DifferentiateExpr(const ExprNode* node, const double* variableSlot);

// DifferentiateExpr of a parsed root by its main variable: x when its flags have bit 2, else
// t when they have bit 4, else none.
ExprNode* DifferentiateByMainVariable(const ExprNode* root);
