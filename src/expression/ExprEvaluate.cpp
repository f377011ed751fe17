#include "expression/ExprEvaluate.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "expression/ExprNode.h"
#include "expression/ExprParser.h"

namespace {

constexpr double kNearZero = 1e-6;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double* MainVariableSlot(ExprVarFlags flags)
{
    if ((flags & kExprFlagX) != 0) return &gExprValueSlots.x;
    if ((flags & kExprFlagT) != 0) return &gExprValueSlots.t;
    return nullptr;
}

// Marks the subtree for the probe banks; recursive (trees are depth-bounded) so that the probe
// rule allocates nothing.
void MarkProbeBank(ExprNode* node, uint8_t on)
{
    node->useProbeBank = on;
    for (ExprNodeOwner& child : node->children) MarkProbeBank(child.get(), on);
}

// The plain trigonometric and hyperbolic functions, codes 20-25 and 50-55.
double PlainFunction(ExprOpCode code, double v)
{
    switch (code) {
        case kExprOpSin:
            return std::sin(v);
        case kExprOpCos:
            return std::cos(v);
        case kExprOpTan:
            return std::tan(v);
        case kExprOpSec:
            return 1.0 / std::cos(v);
        case kExprOpCsc:
            return 1.0 / std::sin(v);
        case kExprOpCot:
            return 1.0 / std::tan(v);
        case kExprOpSinh:
            return std::sinh(v);
        case kExprOpCosh:
            return std::cosh(v);
        case kExprOpTanh:
            return std::tanh(v);
        case kExprOpSech:
            return 1.0 / std::cosh(v);
        case kExprOpCsch:
            return 1.0 / std::sinh(v);
        default:
            return 1.0 / std::tanh(v);  // kExprOpCoth
    }
}

double NodeValue(ExprNode* node);

// The argument of an \abs or sign node evaluated at the probe point, with the f, g and h
// leaves reading the probe banks.
double ProbeArgument(ExprNode* node)
{
    if (node->children.empty()) return 0.0;
    MarkProbeBank(node, 1);
    const double v = EvaluateExprAt(node->children[0].get(), *node->signProbeX);
    MarkProbeBank(node, 0);
    return v;
}

double LeafValue(const ExprNode* node)
{
    if (node->useProbeBank != 0) {
        int bank = 0;
        int index = 0;
        if (FindExprCurveSlot(node->valueSlot, bank, index))
            return gExprValueSlots.probeBanks[bank][index];
    }
    return node->valueSlot != nullptr ? *node->valueSlot : 0.0;
}

double OperatorValue(ExprNode* node)
{
    const size_t count = node->children.size();
    const double c0 = count > 0 ? NodeValue(node->children[0].get()) : 0.0;
    const double c1 = count > 1 ? NodeValue(node->children[1].get()) : 0.0;
    const ExprOpCode code = node->opCode;
    switch (code) {
        case kExprOpAdd:
            return c0 + c1;
        case kExprOpSubtract:
            return c0 - c1;
        case kExprOpMultiply:
            return c0 * c1;
        case kExprOpDivide:
            return c0 / c1;
        case kExprOpPower:
            return RaiseToPower(c0, c1);
        case kExprOpAbs:
            if (node->signProbeX != nullptr) return ProbeArgument(node) > 0.0 ? c0 : -c0;
            return std::fabs(c0);
        case kExprOpSqrt:
            return std::sqrt(c0);
        case kExprOpNthRoot:
            return std::pow(c1, 1.0 / c0);
        case kExprOpFrac:
            return c0 / c1;
        case kExprOpPi:
            return gExprValueSlots.pi;
        case kExprOpSign:
            if (node->signProbeX != nullptr) return ProbeArgument(node) > 0.0 ? 1.0 : -1.0;
            return ComputeSignWithZero(c0);
        case kExprOpAbsDiff:
            if (node->signProbeX != nullptr) return ProbeArgument(node) > 0.0 ? 1.0 : -1.0;
            return ComputeAbsDiff(c0);
        case kExprOpSignDiff:
            return node->signProbeX != nullptr ? 0.0 : ComputeSignDiff(c0);
        case kExprOpSin:
        case kExprOpCos:
        case kExprOpTan:
        case kExprOpSec:
        case kExprOpCsc:
        case kExprOpCot:
        case kExprOpSinh:
        case kExprOpCosh:
        case kExprOpTanh:
        case kExprOpSech:
        case kExprOpCsch:
        case kExprOpCoth:
            return PlainFunction(code, c0);
        case 30:
        case 31:
        case 32:
        case 33:
        case 34:
        case 35:
        case 60:
        case 61:
        case 62:
        case 63:
        case 64:
        case 65:
            return RaiseToPower(PlainFunction(code - 10, c1), c0);
        case kExprOpArcsin:
            return std::asin(c0);
        case kExprOpArccos:
            return std::acos(c0);
        case kExprOpArctan:
            return std::atan(c0);
        case kExprOpArcsec:
            return std::acos(1.0 / c0);
        case kExprOpArccsc:
            return std::asin(1.0 / c0);
        case kExprOpArccot:
            // Range (0, pi): pi/2 at 0 from both sides.
            if (c0 > 0.0) return std::atan(1.0 / c0);
            if (c0 == 0.0) return gExprValueSlots.pi / 2.0;
            return std::atan(1.0 / c0) + gExprValueSlots.pi;
        case kExprOpArcsinh:
            return std::asinh(c0);
        case kExprOpArccosh:
            return std::acosh(c0);
        case kExprOpArctanh:
            return std::atanh(c0);
        case kExprOpArcsech:
            return std::acosh(1.0 / c0);
        case kExprOpArccsch:
            return std::asinh(1.0 / c0);
        case kExprOpArccoth:
            return std::atanh(1.0 / c0);
        case kExprOpLn:
            return ComputeLogOrZero(c0);
        case kExprOpLog:
            return ComputeLogOrZero(c0) / gExprSharedConstants.ln10;
        case kExprOpLogBase:
            return ComputeLogOrZero(c1) / ComputeLogOrZero(c0);
        case kExprOpPow:
            return RaiseToPower(c0, c1);
        default:
            return kNaN;
    }
}

bool HasValueRule(ExprOpCode code)
{
    if (code >= kExprOpAdd && code <= kExprOpAbs) return true;
    if (code >= kExprOpSqrt && code <= kExprOpSignDiff) return true;
    if (code >= 100 && code <= 103) return true;
    return code >= 20 && code <= 75 && code % 10 <= 5;
}

double NodeValue(ExprNode* node)
{
    if (node->opCode == kExprOpLeaf) return LeafValue(node);
    if (node->opCode == kExprOpRoot)
        return node->children.empty() ? gExprSharedConstants.zero
                                      : NodeValue(node->children[0].get());
    const double value = OperatorValue(node);
    gExprValueSlots.results[0] = value;
    return value;
}

}  // namespace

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
    if (!HasValueRule(opCode)) return nullptr;
    gExprValueSlots.results[0] = OperatorValue(this);
    return &gExprValueSlots.results[0];
}

double EvaluateExpr(ExprNode* node) { return NodeValue(node); }

double EvaluateExprAt(ExprNode* node, double value)
{
    double* variable = MainVariableSlot(node->flags);
    if (variable == nullptr) return NodeValue(node);
    const double saved = *variable;
    *variable = value;
    const double result = NodeValue(node);
    *variable = saved;
    return result;
}

double EvaluateConstantText(std::string_view text)
{
    ExprNode root;
    root.SetFlags(kExprFlagFormula);
    return ParseExprNoTitle(root, text) ? EvaluateExpr(&root) : 0.0;
}

double EvaluateTextAt(std::string_view text, double value)
{
    ExprNode root;
    return ParseExprNoTitle(root, text) ? EvaluateExprAt(&root, value) : 0.0;
}

namespace {

// base ^ n by halving: the half power is computed once per step. Same operations, in the same
// order, as repeating RaiseToPower with the halved exponent.
double RaiseToIntegerPower(double base, int32_t n)
{
    if (n == 0) return 1.0;
    if (n == 1) return base;
    if (n == -1) return 1.0 / base;
    if (n % 2 != 0) {
        const double half = RaiseToIntegerPower(base, (n - 1) / 2);
        return base * half * half;
    }
    const double half = RaiseToIntegerPower(base, n / 2);
    return half * half;
}

}  // namespace

double RaiseToPower(double base, double exponent)
{
    if (base >= -kNearZero && base <= kNearZero && exponent > 0.0) return 0.0;
    constexpr double kLowest = static_cast<double>(INT32_MIN);
    constexpr double kHighest = static_cast<double>(INT32_MAX);
    // Whole exponents, the usual case, skip the fraction test.
    if (exponent >= kLowest && exponent <= kHighest) {
        const auto whole = static_cast<int32_t>(exponent);
        if (static_cast<double>(whole) == exponent) return RaiseToIntegerPower(base, whole);
    }
    const double fraction = std::fabs(std::fmod(exponent, 1.0));
    if (!(fraction >= 0.999999 || fraction <= kNearZero)) return std::pow(base, exponent);
    const double nearest = std::floor(exponent + 0.5);
    // Beyond the 32-bit range the nearest integer goes to pow, which keeps the sign of a
    // negative base for odd integers.
    if (nearest < kLowest || nearest > kHighest) return std::pow(base, nearest);
    return RaiseToIntegerPower(base, static_cast<int32_t>(nearest));
}

double ComputeLogOrZero(double v) { return v > 0.0 ? std::log(v) : 0.0; }

bool AreExprValuesNearlyEqual(double a, double b) { return a - b < kNearZero && b - a < kNearZero; }

double ComputeSignWithZero(double v)
{
    if (AreExprValuesNearlyEqual(v, 0.0)) return 0.0;
    return v > 0.0 ? 1.0 : -1.0;
}

double ComputeAbsDiff(double v)
{
    if (AreExprValuesNearlyEqual(v, 0.0)) return kNaN;
    return v > 0.0 ? 1.0 : -1.0;
}

double ComputeSignDiff(double v) { return AreExprValuesNearlyEqual(v, 0.0) ? kNaN : 0.0; }
