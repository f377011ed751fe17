#pragma once

// Evaluation of formula trees. No evaluation fails: values outside a function's domain are NaN
// or infinite, and \ln or \log of a value that is not positive is 0 (NaN in
// EvaluateExprDefinedAt). An odd whole root of a negative number is real. Evaluation changes no
// tree, allocates nothing and is not reentrant: an operator node's value passes through the
// shared result slot gExprValueSlots.results[0].

#include <optional>
#include <string_view>

struct ExprNode;

// The value of the node's tree with the current slot values; a fresh root gives 0. A root with
// a program (ExprProgram.h) runs it; other nodes are walked.
double EvaluateExpr(ExprNode* node);

// Sets the main variable (x when the node's flags have bit 2, else t when they have bit 4) to
// the value, evaluates, restores the variable and returns the result. Without either bit it
// only evaluates.
double EvaluateExprAt(ExprNode* node, double value);

// EvaluateExprAt with \ln, \log and \log_ undefined (NaN) for a value that is not positive: the
// value of a formula where a graph is drawn, NaN wherever the formula is undefined.
double EvaluateExprDefinedAt(ExprNode* node, double value);
// EvaluateExpr likewise: the value of a constant formula, NaN where it is undefined.
double EvaluateExprDefined(ExprNode* node);

// EvaluateExpr and EvaluateExprAt by the recursive walk of the tree alone, whether or not the
// root has a program: the reference that programs are checked against.
double EvaluateExprByWalk(ExprNode* node);
double EvaluateExprAtByWalk(ExprNode* node, double value);

// Parses the text as a constant formula (flags 1, no title) and returns its value, or 0 when
// the parse fails. Messages are appended to the buffer, which is not cleared.
double EvaluateConstantText(std::string_view text);

// The value of the text read as a constant formula (flags 1: numbers, e, \pi and the named
// constants, no variable), as a field of constants reads it: none when the text does not parse.
// The parse-message buffer and its title are left as they were.
std::optional<double> ConstantTextValue(std::string_view text);

// Parses the text with x or t detected (flags 0, no title) and returns its value at the given
// value of the main variable, or 0 when the parse fails.
double EvaluateTextAt(std::string_view text, double value);

// base ^ exponent as the formula language computes it: 0 for a base within 1e-6 of 0 and a
// positive exponent; an exponent within 1e-6 of an integer n counts as n and is computed by
// repeated halving, so negative bases work (beyond the 32-bit range, pow(base, n)); otherwise
// pow(base, exponent).
double RaiseToPower(double base, double exponent);

// ln v for v > 0, otherwise 0 (also for NaN; NaN while gExprUndefinedLogIsNaN is set).
double ComputeLogOrZero(double v);
// 0 within 1e-6 of 0, else 1 for positive and -1 otherwise.
double ComputeSignWithZero(double v);
// NaN within 1e-6 of 0, else 1 for positive and -1 otherwise (the derivative of \abs).
double ComputeAbsDiff(double v);
// NaN within 1e-6 of 0, else 0 (the derivative of sign).
double ComputeSignDiff(double v);
// a - b < 1e-6 and b - a < 1e-6 (false when either is NaN).
bool AreExprValuesNearlyEqual(double a, double b);
