/*
 * Evaluates formula trees by a recursive walk. NodeValue sends a leaf to its slot and a root to
 * its single child. It sends an operator node to ApplyExprRule after evaluating up to two
 * children. An operator node with a signProbeX and a probe code instead takes the sign of its
 * argument at the probe point, found by a nested walk with the subtree switched to the probe banks
 * for that walk. Every operator value also lands in gExprValueSlots.results[0], which EvaluateNode
 * hands out as a pointer. The rest wraps this walk: saving and restoring the main variable, the
 * NaN-for-undefined-log mode, evaluating text, and forwarders to the value rules.
 */
#include "expression/ExprEvaluate.h"

#include <cstddef>
#include <cstdint>

#include "expression/ExprNode.h"
#include "expression/ExprParser.h"
#include "expression/ExprValueRules.h"

namespace {

// Marks the subtree for the probe banks; recursive (trees are depth-bounded) so that the probe
// rule allocates nothing.
void MarkProbeBank(ExprNode* node, uint8_t on)
{
    node->useProbeBank = on;
    for (ExprNodeOwner& child : node->children) MarkProbeBank(child.get(), on);
}

double NodeValue(ExprNode* node);

// The argument of an \abs or sign node evaluated at the probe point, with the f, g and h
// leaves reading the probe banks.
double ProbeArgument(ExprNode* node)
{
    if (node->children.empty()) return 0.0;
    // Afterwards every node of the subtree holds 0, whatever it held before the probe.
    MarkProbeBank(node, 1);
    // The main variable is looked up from this node's flags and set to the probe value only for
    // this nested walk.
    const double v = EvaluateExprAtByWalk(node->children[0].get(), *node->signProbeX);
    MarkProbeBank(node, 0);
    return v;
}

double LeafValue(const ExprNode* node)
{
    if (node->useProbeBank != 0) {
        int bank = 0;
        int index = 0;
        // A marked leaf whose slot is not a curve bank slot still reads its own slot.
        if (FindExprCurveSlot(node->valueSlot, bank, index))
            return gExprValueSlots.probeBanks[bank][index];
    }
    return node->valueSlot != nullptr ? *node->valueSlot : 0.0;
}

double OperatorValue(ExprNode* node)
{
    const size_t count = node->children.size();
    // Children beyond the second are never evaluated, and missing ones count as 0.
    const double c0 = count > 0 ? NodeValue(node->children[0].get()) : 0.0;
    const double c1 = count > 1 ? NodeValue(node->children[1].get()) : 0.0;
    // Both children are already evaluated when the probe path is taken: \abs returns c0 or -c0,
    // and the sign codes ignore it.
    if (node->signProbeX != nullptr && IsExprProbeCode(node->opCode))
        return ProbedExprValue(node, c0);
    return ApplyExprRule(node->opCode, c0, c1);
}

double NodeValue(ExprNode* node)
{
    if (node->opCode == kExprOpLeaf) return LeafValue(node);
    if (node->opCode == kExprOpRoot)
        return node->children.empty() ? gExprSharedConstants.zero
                                      : NodeValue(node->children[0].get());
    const double value = OperatorValue(node);
    // Children are written before their parent, so after a whole walk the slot holds the top
    // operator's value.
    gExprValueSlots.results[0] = value;
    return value;
}

}  // namespace

double ProbedExprValue(ExprNode* node, double c0)
{
    switch (node->opCode) {
        case kExprOpAbs:
            // With the argument at -2 at the probe point, \abs gives -c0 whatever the sign of c0
            // at the current point.
            return ProbeArgument(node) > 0.0 ? c0 : -c0;
        case kExprOpSign:
        case kExprOpAbsDiff:
            return ProbeArgument(node) > 0.0 ? 1.0 : -1.0;
        default:
            return 0.0;  // kExprOpSignDiff
    }
}

double* ExprNode::EvaluateNode()
{
    if (opCode == kExprOpLeaf) {
        if (useProbeBank != 0) {
            int bank = 0;
            int index = 0;
            if (FindExprCurveSlot(valueSlot, bank, index))
                return &gExprValueSlots.probeBanks[bank][index];
        }
        return valueSlot;
    }
    if (opCode == kExprOpRoot)
        return children.empty() ? &gExprSharedConstants.zero : children[0]->EvaluateNode();
    // Null comes back before any child is evaluated.
    if (!HasExprValueRule(opCode)) return nullptr;
    gExprValueSlots.results[0] = OperatorValue(this);
    return &gExprValueSlots.results[0];
}

// EvaluateExpr and EvaluateExprAt, which run a root's program when it has one, are defined with
// the program (ExprProgram.cpp).

double EvaluateExprByWalk(ExprNode* node) { return NodeValue(node); }

double EvaluateExprAtByWalk(ExprNode* node, double value)
{
    double* variable = ExprMainVariableSlot(node->flags);
    if (variable == nullptr) return NodeValue(node);
    // Restoring the saved value lets a nested call, such as the one ProbeArgument makes, leave the
    // outer walk's variable as it was.
    const double saved = *variable;
    *variable = value;
    const double result = NodeValue(node);
    *variable = saved;
    return result;
}

namespace {

// The evaluation with \ln, \log and \log_ of a value that is not positive NaN.
template <class Evaluation>
double WithUndefinedLogNaN(Evaluation evaluation)
{
    // The earlier mode is restored rather than cleared, so a nested call keeps the outer setting.
    const bool saved = gExprUndefinedLogIsNaN;
    gExprUndefinedLogIsNaN = true;
    const double result = evaluation();
    gExprUndefinedLogIsNaN = saved;
    return result;
}

}  // namespace

double EvaluateExprDefinedAt(ExprNode* node, double value)
{
    return WithUndefinedLogNaN([&] { return EvaluateExprAt(node, value); });
}

double EvaluateExprDefined(ExprNode* node)
{
    return WithUndefinedLogNaN([&] { return EvaluateExpr(node); });
}

double EvaluateConstantText(std::string_view text)
{
    ExprNode root;
    root.SetFlags(kExprFlagFormula);
    return ParseExprNoTitle(root, text) ? EvaluateExpr(&root) : 0.0;
}

std::optional<double> ConstantTextValue(std::string_view text)
{
    // The parse sets an empty title and may append messages, so both globals are copied whole here
    // and written back below.
    const ExprErrorBuffer savedErrors = gExprErrorBuffer;
    const ExprErrorTitle savedTitle = gExprErrorTitle;
    ExprNode root;
    root.SetFlags(kExprFlagFormula);
    std::optional<double> value;
    if (ParseExprNoTitle(root, text)) value = EvaluateExpr(&root);
    gExprErrorBuffer = savedErrors;
    gExprErrorTitle = savedTitle;
    return value;
}

double EvaluateTextAt(std::string_view text, double value)
{
    ExprNode root;
    return ParseExprNoTitle(root, text) ? EvaluateExprAt(&root, value) : 0.0;
}

double RaiseToIntegerPowerByHalving(double base, int32_t n)
{
    // Division truncates toward zero and n - 1 is even, so negative n also works: n = 5 gives base
    // * b^2 * b^2, and n = -3 gives half = b^-2, so base * b^-2 * b^-2 = b^-3.
    if (n % 2 != 0) {
        const double half = RaiseToIntegerPower(base, (n - 1) / 2);
        return base * half * half;
    }
    const double half = RaiseToIntegerPower(base, n / 2);
    return half * half;
}

double RaiseToPower(double base, double exponent)
{
    return ApplyExprPower(base, PlanExprPower(exponent));
}

double ComputeLogOrZero(double v) { return ExprLogOrZero(v); }

bool AreExprValuesNearlyEqual(double a, double b) { return AreExprValuesNear(a, b); }

double ComputeSignWithZero(double v) { return ExprSignWithZero(v); }

double ComputeAbsDiff(double v) { return ExprAbsDiff(v); }

double ComputeSignDiff(double v) { return ExprSignDiff(v); }
