#pragma once

// The root searches of the corner steps (GraphCorners.h): the zeros of a formula over a sample
// range, found on cubics fitted to the formula and refined on the formula itself.

#include <initializer_list>
#include <vector>

class PathGeometry;
struct ExprNode;
struct OperandParameters;

// Points every node of the given trees at a probe and, when it ends, gives each tree back the
// pointer its root held (the trees given first are restored last, so a tree passed twice gets
// its original pointer).
class SignProbeScope {
public:
    SignProbeScope(std::initializer_list<ExprNode*> trees, double* probe);
    ~SignProbeScope();
    SignProbeScope(const SignProbeScope&) = delete;
    SignProbeScope& operator=(const SignProbeScope&) = delete;

private:
    struct Saved {
        ExprNode* tree;
        double* probe;
    };
    std::vector<Saved> saved_;
};

// Appends to roots every root of u found over [x0, xn]: a sample where u is within 1e-7 of 0,
// and the Newton-refined zeros of the cubics fitted to u between the samples, each within
// 1e-7 of its interval. ud and udd are the first and second derivative of u, derived here when
// null. breaks (sorted) cuts the range into sub-ranges searched one by one, so that a root
// found before never lies inside an interval. A root can be reported more than once. Nothing
// happens when u is null. false, with nothing appended, when a derivative taken here passed
// the node budget (its message is in the parse-message buffer).
bool FindExprRoots(ExprNode* u, ExprNode* ud, ExprNode* udd, const std::vector<double>& x, int n,
                   std::vector<double>& roots, const std::vector<double>& breaks);

// The root search for a formula over the operand curves f, g and h (PathGeometry already in
// graph units, read as graphs from left to right, null when absent; the present ones cover the
// sampled range). params gives the operands' parameters at the samples; the break vectors give
// the cut abscissae and the operands' parameters there. Appends each root to rootX and the
// operands' parameters there to rootF, rootG, rootH (-1 for an operand that was not met). Only
// roots within 1e-7 of the sampled range are kept. Evaluates with the sign probe the formula
// carries. Nothing happens when u is null or the break vectors differ in length. false, with
// nothing appended, when a derivative taken here passed the node budget.
bool FindCurveExprRoots(ExprNode* u, ExprNode* ud, ExprNode* udd, const PathGeometry* curveF,
                        const PathGeometry* curveG, const PathGeometry* curveH,
                        const std::vector<double>& x, const OperandParameters& params, int n,
                        std::vector<double>& rootX, std::vector<double>& rootF,
                        std::vector<double>& rootG, std::vector<double>& rootH,
                        const std::vector<double>& breakX, const std::vector<double>& breakF,
                        const std::vector<double>& breakG, const std::vector<double>& breakH);
