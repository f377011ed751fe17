#include "expression/ExprDerivative.h"

#include <memory>
#include <utility>

#include "expression/ExprNode.h"
#include "expression/ExprTreeUtils.h"

namespace {

constexpr int32_t kDepthStep = 20;

int32_t RankOf(ExprOpCode code)
{
    switch (code) {
        case kExprOpAdd:
        case kExprOpSubtract:
            return 6;
        case kExprOpMultiply:
        case kExprOpDivide:
            return 7;
        case kExprOpPower:
            return 8;
        case kExprOpLeaf:
            return 12;
        default:
            return 11;
    }
}

// Builds the nodes of one rule's tree for one input node: every built node takes the input's
// flags and bracket depth; operand copies and operand derivatives are fresh trees.
class RuleBuilder {
public:
    RuleBuilder(const ExprNode& input, const double* variable)
        : input_(input), variable_(variable), depth_(input.priority / kDepthStep)
    {}

    ExprNodeOwner Op(ExprOpCode code, ExprNodeOwner left, ExprNodeOwner right) const
    {
        ExprNodeOwner node = Make(nullptr, code, 2);
        node->children.push_back(std::move(left));
        node->children.push_back(std::move(right));
        return node;
    }

    ExprNodeOwner Fn(ExprOpCode code, ExprNodeOwner argument) const
    {
        ExprNodeOwner node = Make(nullptr, code, 1);
        node->children.push_back(std::move(argument));
        return node;
    }

    ExprNodeOwner Add(ExprNodeOwner a, ExprNodeOwner b) const
    {
        return Op(kExprOpAdd, std::move(a), std::move(b));
    }
    ExprNodeOwner Sub(ExprNodeOwner a, ExprNodeOwner b) const
    {
        return Op(kExprOpSubtract, std::move(a), std::move(b));
    }
    ExprNodeOwner Mul(ExprNodeOwner a, ExprNodeOwner b) const
    {
        return Op(kExprOpMultiply, std::move(a), std::move(b));
    }
    ExprNodeOwner Div(ExprNodeOwner a, ExprNodeOwner b) const
    {
        return Op(kExprOpDivide, std::move(a), std::move(b));
    }
    ExprNodeOwner Pow(ExprNodeOwner a, ExprNodeOwner b) const
    {
        return Op(kExprOpPower, std::move(a), std::move(b));
    }

    ExprNodeOwner One() const { return Make(&gExprSharedConstants.one, kExprOpLeaf, 0); }
    ExprNodeOwner MinusOne() const { return Make(&gExprSharedConstants.minusOne, kExprOpLeaf, 0); }
    ExprNodeOwner Two() const { return Make(&gExprSharedConstants.two, kExprOpLeaf, 0); }
    ExprNodeOwner Ln10() const { return Make(&gExprSharedConstants.ln10, kExprOpLeaf, 0); }

    // Fresh copies of child 0, child 1 and the whole input node.
    ExprNodeOwner C0() const { return ExprNodeOwner(CloneExpr(input_.children[0].get())); }
    ExprNodeOwner C1() const { return ExprNodeOwner(CloneExpr(input_.children[1].get())); }
    ExprNodeOwner N() const { return ExprNodeOwner(CloneExpr(&input_)); }
    // Derivatives of child 0 and child 1.
    ExprNodeOwner D0() const
    {
        return ExprNodeOwner(DifferentiateExpr(input_.children[0].get(), variable_));
    }
    ExprNodeOwner D1() const
    {
        return ExprNodeOwner(DifferentiateExpr(input_.children[1].get(), variable_));
    }

private:
    ExprNodeOwner Make(double* slot, ExprOpCode code, int32_t operands) const
    {
        return std::make_unique<ExprNode>(slot, depth_ * kDepthStep + RankOf(code), code, operands,
                                          input_.flags);
    }

    const ExprNode& input_;
    const double* variable_;
    int32_t depth_;
};

// The leaf rule: the variable gives 1, slot k (0-3) of a curve bank gives slot k + 1, every
// other slot 0.
double* LeafDerivativeSlot(const ExprNode& leaf, const double* variable)
{
    if (variable != nullptr && leaf.valueSlot == variable) return &gExprSharedConstants.one;
    int bank = 0;
    int index = 0;
    if (FindExprCurveSlot(leaf.valueSlot, bank, index) && index + 1 < kExprBankSlotCount)
        return leaf.useProbeBank != 0 ? ExprProbeSlot(bank, index + 1)
                                      : ExprCurveSlot(bank, index + 1);
    return &gExprSharedConstants.zero;
}

// (((N * d0) * ln[F[c1]]) + (((F[c1] ^ (c0 - 1)) * (d1 * G)) * c0)) for a powered function:
// child 0 the exponent, child 1 the argument, F the plain function, G its derivative at c1.
ExprNodeOwner PoweredRule(const RuleBuilder& r, ExprOpCode plain, ExprNodeOwner g)
{
    ExprNodeOwner logTerm = r.Mul(r.Mul(r.N(), r.D0()), r.Fn(kExprOpLn, r.Fn(plain, r.C1())));
    ExprNodeOwner power = r.Pow(r.Fn(plain, r.C1()), r.Sub(r.C0(), r.One()));
    return r.Add(std::move(logTerm),
                 r.Mul(r.Mul(std::move(power), r.Mul(r.D1(), std::move(g))), r.C0()));
}

// G of the powered rule: the derivative of the plain function at c1.
ExprNodeOwner PoweredInnerDerivative(const RuleBuilder& r, ExprOpCode powered)
{
    switch (powered) {
        case 30:
            return r.Fn(kExprOpCos, r.C1());
        case 31:
            return r.Mul(r.Fn(kExprOpSin, r.C1()), r.MinusOne());
        case 32:
            return r.Pow(r.Fn(kExprOpSec, r.C1()), r.Two());
        case 33:
            return r.Mul(r.Fn(kExprOpTan, r.C1()), r.Fn(kExprOpSec, r.C1()));
        case 34:
            return r.Mul(r.Mul(r.Fn(kExprOpCsc, r.C1()), r.Fn(kExprOpCot, r.C1())), r.MinusOne());
        case 35:
            return r.Mul(r.Pow(r.Fn(kExprOpCsc, r.C1()), r.Two()), r.MinusOne());
        case 60:
            return r.Fn(kExprOpCosh, r.C1());
        case 61:
            return r.Fn(kExprOpSinh, r.C1());
        case 62:
            return r.Pow(r.Fn(kExprOpSech, r.C1()), r.Two());
        case 63:
            return r.Mul(r.Mul(r.Fn(kExprOpSech, r.C1()), r.Fn(kExprOpTanh, r.C1())), r.MinusOne());
        case 64:
            return r.Mul(r.Mul(r.Fn(kExprOpCsch, r.C1()), r.Fn(kExprOpCoth, r.C1())), r.MinusOne());
        default:
            return r.Mul(r.Pow(r.Fn(kExprOpCsch, r.C1()), r.Two()), r.MinusOne());  // 65
    }
}

// Rules of the plain trigonometric and hyperbolic functions (one operand).
ExprNodeOwner PlainFunctionRule(const RuleBuilder& r, ExprOpCode code)
{
    switch (code) {
        case kExprOpSin:
            return r.Mul(r.Fn(kExprOpCos, r.C0()), r.D0());
        case kExprOpCos:
            return r.Mul(r.Mul(r.Fn(kExprOpSin, r.C0()), r.D0()), r.MinusOne());
        case kExprOpTan:
            return r.Mul(r.Mul(r.Fn(kExprOpSec, r.C0()), r.Fn(kExprOpSec, r.C0())), r.D0());
        case kExprOpSec:
            return r.Mul(r.Mul(r.Fn(kExprOpTan, r.C0()), r.Fn(kExprOpSec, r.C0())), r.D0());
        case kExprOpCsc:
            return r.Mul(r.Mul(r.Mul(r.Fn(kExprOpCot, r.C0()), r.Fn(kExprOpCsc, r.C0())), r.D0()),
                         r.MinusOne());
        case kExprOpCot:
            return r.Mul(r.Mul(r.Mul(r.Fn(kExprOpCsc, r.C0()), r.Fn(kExprOpCsc, r.C0())), r.D0()),
                         r.MinusOne());
        case kExprOpSinh:
            return r.Mul(r.Fn(kExprOpCosh, r.C0()), r.D0());
        case kExprOpCosh:
            return r.Mul(r.Fn(kExprOpSinh, r.C0()), r.D0());
        case kExprOpTanh:
            return r.Mul(r.Mul(r.Fn(kExprOpSech, r.C0()), r.Fn(kExprOpSech, r.C0())), r.D0());
        case kExprOpSech:
            return r.Mul(r.Mul(r.Mul(r.Fn(kExprOpTanh, r.C0()), r.Fn(kExprOpSech, r.C0())), r.D0()),
                         r.MinusOne());
        case kExprOpCsch:
            return r.Mul(r.Mul(r.Mul(r.Fn(kExprOpCoth, r.C0()), r.Fn(kExprOpCsch, r.C0())), r.D0()),
                         r.MinusOne());
        default:  // kExprOpCoth
            return r.Mul(r.Mul(r.Mul(r.Fn(kExprOpCsch, r.C0()), r.Fn(kExprOpCsch, r.C0())), r.D0()),
                         r.MinusOne());
    }
}

// (c0 ^ 2)
ExprNodeOwner Square(const RuleBuilder& r) { return r.Pow(r.C0(), r.Two()); }

// Rules of the inverse trigonometric and hyperbolic functions (one operand).
ExprNodeOwner InverseFunctionRule(const RuleBuilder& r, ExprOpCode code)
{
    switch (code) {
        case kExprOpArcsin:
            return r.Div(r.D0(), r.Fn(kExprOpSqrt, r.Sub(r.One(), Square(r))));
        case kExprOpArccos:
            return r.Mul(r.MinusOne(), r.Div(r.D0(), r.Fn(kExprOpSqrt, r.Sub(r.One(), Square(r)))));
        case kExprOpArctan:
            return r.Div(r.D0(), r.Add(r.One(), Square(r)));
        case kExprOpArcsec:
            return r.Div(r.D0(), r.Mul(r.Fn(kExprOpAbs, r.C0()),
                                       r.Fn(kExprOpSqrt, r.Sub(Square(r), r.One()))));
        case kExprOpArccsc:
            return r.Mul(r.MinusOne(),
                         r.Div(r.D0(), r.Mul(r.Fn(kExprOpAbs, r.C0()),
                                             r.Fn(kExprOpSqrt, r.Sub(Square(r), r.One())))));
        case kExprOpArccot:
            return r.Mul(r.MinusOne(), r.Div(r.D0(), r.Add(r.One(), Square(r))));
        case kExprOpArcsinh:
            return r.Div(r.D0(), r.Fn(kExprOpSqrt, r.Add(r.One(), Square(r))));
        case kExprOpArccosh:
            return r.Div(r.D0(), r.Fn(kExprOpSqrt, r.Sub(Square(r), r.One())));
        case kExprOpArctanh:
        case kExprOpArccoth:
            return r.Div(r.D0(), r.Sub(r.One(), Square(r)));
        case kExprOpArcsech:
            return r.Mul(
                r.MinusOne(),
                r.Div(r.D0(), r.Mul(r.C0(), r.Fn(kExprOpSqrt, r.Sub(r.One(), Square(r))))));
        default:  // kExprOpArccsch
            return r.Mul(r.MinusOne(),
                         r.Div(r.D0(), r.Mul(r.Fn(kExprOpAbs, r.C0()),
                                             r.Fn(kExprOpSqrt, r.Add(Square(r), r.One())))));
    }
}

// (((d0 * c1) - (c0 * d1)) / (c1 * c1))
ExprNodeOwner QuotientRule(const RuleBuilder& r)
{
    return r.Div(r.Sub(r.Mul(r.D0(), r.C1()), r.Mul(r.C0(), r.D1())), r.Mul(r.C1(), r.C1()));
}

// (((N * d1) * ln[c0]) + (((c0 ^ (c1 - 1)) * d0) * c1))
ExprNodeOwner PowerRule(const RuleBuilder& r)
{
    ExprNodeOwner logTerm = r.Mul(r.Mul(r.N(), r.D1()), r.Fn(kExprOpLn, r.C0()));
    ExprNodeOwner power = r.Pow(r.C0(), r.Sub(r.C1(), r.One()));
    return r.Add(std::move(logTerm), r.Mul(r.Mul(std::move(power), r.D0()), r.C1()));
}

ExprNodeOwner NthRootRule(const RuleBuilder& r)
{
    ExprNodeOwner first =
        r.Mul(r.Pow(r.C1(), r.Sub(r.Div(r.One(), r.C0()), r.One())), r.Div(r.D1(), r.C0()));
    ExprNodeOwner logPart = r.Div(r.Fn(kExprOpLn, r.C1()), r.Pow(r.C0(), r.Two()));
    ExprNodeOwner second =
        r.Mul(r.Mul(r.D0(), std::move(logPart)), r.Pow(r.C1(), r.Div(r.One(), r.C0())));
    return r.Sub(std::move(first), std::move(second));
}

ExprNodeOwner LogBaseRule(const RuleBuilder& r)
{
    ExprNodeOwner argumentPart = r.Div(r.Mul(r.D1(), r.Fn(kExprOpLn, r.C0())), r.C1());
    ExprNodeOwner basePart = r.Div(r.Mul(r.D0(), r.Fn(kExprOpLn, r.C1())), r.C0());
    return r.Div(r.Sub(std::move(argumentPart), std::move(basePart)),
                 r.Mul(r.Fn(kExprOpLn, r.C0()), r.Fn(kExprOpLn, r.C0())));
}

// The rule tree of an operator or function node with all its operands; null for codes whose
// derivative is the constant 0.
ExprNodeOwner ApplyRule(const RuleBuilder& r, ExprOpCode code)
{
    switch (code) {
        case kExprOpAdd:
            return r.Add(r.D0(), r.D1());
        case kExprOpSubtract:
            return r.Sub(r.D0(), r.D1());
        case kExprOpMultiply:
            return r.Add(r.Mul(r.D0(), r.C1()), r.Mul(r.C0(), r.D1()));
        case kExprOpDivide:
        case kExprOpFrac:
            return QuotientRule(r);
        case kExprOpPower:
        case kExprOpPow:
            return PowerRule(r);
        case kExprOpAbs:
            return r.Mul(r.D0(), r.Fn(kExprOpAbsDiff, r.C0()));
        case kExprOpSqrt:
            return r.Div(r.D0(), r.Mul(r.Two(), r.Fn(kExprOpSqrt, r.C0())));
        case kExprOpNthRoot:
            return NthRootRule(r);
        case kExprOpLn:
            return r.Div(r.D0(), r.C0());
        case kExprOpLog:
            return r.Div(r.D0(), r.Mul(r.C0(), r.Ln10()));
        case kExprOpLogBase:
            return LogBaseRule(r);
        default:
            break;
    }
    if ((code >= kExprOpSin && code <= kExprOpCot) || (code >= kExprOpSinh && code <= kExprOpCoth))
        return PlainFunctionRule(r, code);
    if ((code >= kExprOpSinPower && code <= kExprOpCotPower) ||
        (code >= kExprOpSinhPower && code <= kExprOpCothPower))
        return PoweredRule(r, code - 10, PoweredInnerDerivative(r, code));
    if ((code >= kExprOpArcsin && code <= kExprOpArccot) ||
        (code >= kExprOpArcsinh && code <= kExprOpArccoth))
        return InverseFunctionRule(r, code);
    return nullptr;  // \pi as a node, sign, absDiff, signDiff, unknown names
}

}  // namespace

ExprNode* DifferentiateExpr(const ExprNode* node, const double* variableSlot)
{
    const int32_t depth = node->priority / kDepthStep;
    auto result = std::make_unique<ExprNode>(&gExprSharedConstants.zero, depth * kDepthStep + 12,
                                             kExprOpLeaf, 0, node->flags);
    if (node->opCode == kExprOpLeaf && node->priority != -1) {
        result->valueSlot = LeafDerivativeSlot(*node, variableSlot);
        return result.release();
    }
    if (node->priority == -1) {
        result->InitNode(nullptr, -1, kExprOpRoot, 1, node->flags);
        if (!node->children.empty())
            result->children.emplace_back(DifferentiateExpr(node->children[0].get(), variableSlot));
        else
            result->children.push_back(std::make_unique<ExprNode>(&gExprSharedConstants.zero, 12,
                                                                  kExprOpLeaf, 0, node->flags));
    } else if (static_cast<int32_t>(node->children.size()) == node->operandCount) {
        const RuleBuilder rules(*node, variableSlot);
        if (ExprNodeOwner top = ApplyRule(rules, node->opCode)) *result = std::move(*top);
    }
    SimplifyExpr(result.get(), variableSlot);
    return result.release();
}

ExprNode* DifferentiateByMainVariable(const ExprNode* root)
{
    const double* variable = nullptr;
    if ((root->flags & kExprFlagX) != 0)
        variable = &gExprValueSlots.x;
    else if ((root->flags & kExprFlagT) != 0)
        variable = &gExprValueSlots.t;
    return DifferentiateExpr(root, variable);
}
