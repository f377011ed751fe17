#include "expression/ExprDerivative.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "expression/ExprErrors.h"
#include "expression/ExprNode.h"
#include "expression/ExprParser.h"
#include "expression/ExprProgram.h"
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

// The work of one derivative: the variable, the nodes it may still build (rule nodes, constant
// leaves and operand copies alike) and how deep its recursion is. Past the budget or the depth
// bound it fails; from then on nothing more is copied or differentiated, and the partial tree
// is dropped.
struct DerivativeWork {
    enum class Failure { None, TooLarge, TooDeep };

    const double* variable;
    int64_t nodesLeft;
    int32_t depth = 0;
    Failure failure = Failure::None;

    bool Failed() const { return failure != Failure::None; }

    // Takes `count` nodes from the budget; false (and failed) when they are not there.
    bool Take(int64_t count)
    {
        if (Failed()) return false;
        if (count > nodesLeft) {
            failure = Failure::TooLarge;
            return false;
        }
        nodesLeft -= count;
        return true;
    }
};

ExprNodeOwner Differentiate(const ExprNode* node, DerivativeWork& work);

// What a failed derivative leaves in place of a subtree: the constant 0.
ExprNodeOwner Placeholder(const ExprNode& input)
{
    return std::make_unique<ExprNode>(&gExprSharedConstants.zero, 12, kExprOpLeaf, 0, input.flags);
}

int64_t CountNodes(const ExprNode* tree)
{
    int64_t count = 0;
    WalkExprTree(const_cast<ExprNode*>(tree), [&count](ExprNode*) {
        ++count;
        return true;
    });
    return count;
}

// Builds the nodes of one rule's tree for one input node: every built node takes the input's
// flags and bracket depth; operand copies are fresh trees. Every node is taken from the
// work's budget. The operand derivatives are computed before the rule runs (so that the
// recursion keeps only small frames on the stack) and handed out once each: every rule uses
// d0 and d1 at most once.
class RuleBuilder {
public:
    RuleBuilder(const ExprNode& input, DerivativeWork& work, ExprNodeOwner d0, ExprNodeOwner d1)
        : input_(input),
          work_(work),
          depth_(input.priority / kDepthStep),
          d0_(std::move(d0)),
          d1_(std::move(d1))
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
    ExprNodeOwner C0() const { return Copy(input_.children[0].get()); }
    ExprNodeOwner C1() const { return Copy(input_.children[1].get()); }
    ExprNodeOwner N() const { return Copy(&input_); }
    // Derivatives of child 0 and child 1.
    ExprNodeOwner D0() const { return std::move(d0_); }
    ExprNodeOwner D1() const { return std::move(d1_); }

private:
    ExprNodeOwner Make(double* slot, ExprOpCode code, int32_t operands) const
    {
        work_.Take(1);
        return std::make_unique<ExprNode>(slot, depth_ * kDepthStep + RankOf(code), code, operands,
                                          input_.flags);
    }

    ExprNodeOwner Copy(const ExprNode* node) const
    {
        if (!work_.Take(CountNodes(node))) return Placeholder(input_);
        return ExprNodeOwner(CloneExpr(node));
    }

    const ExprNode& input_;
    DerivativeWork& work_;
    int32_t depth_;
    mutable ExprNodeOwner d0_;
    mutable ExprNodeOwner d1_;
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

// (((N / c1) * (d1 / c0)) - ((d0 * (ln[c1] / (c0 ^ 2))) * N)): the power rule of c1^(1 / c0)
// with the root itself (N) in place of the power, so that an odd root of a negative radicand
// has its real derivative.
ExprNodeOwner NthRootRule(const RuleBuilder& r)
{
    ExprNodeOwner first = r.Mul(r.Div(r.N(), r.C1()), r.Div(r.D1(), r.C0()));
    ExprNodeOwner logPart = r.Div(r.Fn(kExprOpLn, r.C1()), r.Pow(r.C0(), r.Two()));
    ExprNodeOwner second = r.Mul(r.Mul(r.D0(), std::move(logPart)), r.N());
    return r.Sub(std::move(first), std::move(second));
}

ExprNodeOwner LogBaseRule(const RuleBuilder& r)
{
    ExprNodeOwner argumentPart = r.Div(r.Mul(r.D1(), r.Fn(kExprOpLn, r.C0())), r.C1());
    ExprNodeOwner basePart = r.Div(r.Mul(r.D0(), r.Fn(kExprOpLn, r.C1())), r.C0());
    return r.Div(r.Sub(std::move(argumentPart), std::move(basePart)),
                 r.Mul(r.Fn(kExprOpLn, r.C0()), r.Fn(kExprOpLn, r.C0())));
}

// The rule of an operator or function code, which builds its tree from the operands, their
// copies and their derivatives; null for the codes whose derivative is the constant 0 (\pi
// as a node, sign, absDiff, signDiff, unknown names).
using Rule = ExprNodeOwner (*)(const RuleBuilder&, ExprOpCode);

Rule FindRule(ExprOpCode code)
{
    switch (code) {
        case kExprOpAdd:
            return [](const RuleBuilder& r, ExprOpCode) { return r.Add(r.D0(), r.D1()); };
        case kExprOpSubtract:
            return [](const RuleBuilder& r, ExprOpCode) { return r.Sub(r.D0(), r.D1()); };
        case kExprOpMultiply:
            return [](const RuleBuilder& r, ExprOpCode) {
                return r.Add(r.Mul(r.D0(), r.C1()), r.Mul(r.C0(), r.D1()));
            };
        case kExprOpDivide:
        case kExprOpFrac:
            return [](const RuleBuilder& r, ExprOpCode) { return QuotientRule(r); };
        case kExprOpPower:
        case kExprOpPow:
            return [](const RuleBuilder& r, ExprOpCode) { return PowerRule(r); };
        case kExprOpAbs:
            return [](const RuleBuilder& r, ExprOpCode) {
                return r.Mul(r.D0(), r.Fn(kExprOpAbsDiff, r.C0()));
            };
        case kExprOpSqrt:
            return [](const RuleBuilder& r, ExprOpCode) {
                return r.Div(r.D0(), r.Mul(r.Two(), r.Fn(kExprOpSqrt, r.C0())));
            };
        case kExprOpNthRoot:
            return [](const RuleBuilder& r, ExprOpCode) { return NthRootRule(r); };
        case kExprOpLn:
            return [](const RuleBuilder& r, ExprOpCode) { return r.Div(r.D0(), r.C0()); };
        case kExprOpLog:
            return [](const RuleBuilder& r, ExprOpCode) {
                return r.Div(r.D0(), r.Mul(r.C0(), r.Ln10()));
            };
        case kExprOpLogBase:
            return [](const RuleBuilder& r, ExprOpCode) { return LogBaseRule(r); };
        default:
            break;
    }
    if ((code >= kExprOpSin && code <= kExprOpCot) || (code >= kExprOpSinh && code <= kExprOpCoth))
        return PlainFunctionRule;
    if ((code >= kExprOpSinPower && code <= kExprOpCotPower) ||
        (code >= kExprOpSinhPower && code <= kExprOpCothPower))
        return [](const RuleBuilder& r, ExprOpCode c) {
            return PoweredRule(r, c - 10, PoweredInnerDerivative(r, c));
        };
    if ((code >= kExprOpArcsin && code <= kExprOpArccot) ||
        (code >= kExprOpArcsinh && code <= kExprOpArccoth))
        return InverseFunctionRule;
    return nullptr;
}

// The derivative of one node, simplified; see DifferentiateExpr.
ExprNodeOwner Differentiate(const ExprNode* node, DerivativeWork& work)
{
    if (work.Failed()) return Placeholder(*node);
    if (work.depth > kMaxExprTreeDepth) {
        work.failure = DerivativeWork::Failure::TooDeep;
        return Placeholder(*node);
    }
    ++work.depth;
    const int32_t depth = node->priority / kDepthStep;
    work.Take(1);
    auto result = std::make_unique<ExprNode>(&gExprSharedConstants.zero, depth * kDepthStep + 12,
                                             kExprOpLeaf, 0, node->flags);
    if (node->opCode == kExprOpLeaf && node->priority != -1) {
        result->valueSlot = LeafDerivativeSlot(*node, work.variable);
        --work.depth;
        return result;
    }
    if (node->priority == -1) {
        result->InitNode(nullptr, -1, kExprOpRoot, 1, node->flags);
        if (!node->children.empty()) {
            result->children.push_back(Differentiate(node->children[0].get(), work));
        } else {
            work.Take(1);
            result->children.push_back(std::make_unique<ExprNode>(&gExprSharedConstants.zero, 12,
                                                                  kExprOpLeaf, 0, node->flags));
        }
    } else if (static_cast<int32_t>(node->children.size()) == node->operandCount) {
        if (const Rule rule = FindRule(node->opCode)) {
            ExprNodeOwner d0 = Differentiate(node->children[0].get(), work);
            ExprNodeOwner d1 =
                node->operandCount > 1 ? Differentiate(node->children[1].get(), work) : nullptr;
            const RuleBuilder rules(*node, work, std::move(d0), std::move(d1));
            *result = std::move(*rule(rules, node->opCode));
        }
    }
    --work.depth;
    if (work.Failed()) return result;
    SimplifyExpr(result.get(), work.variable);
    // Each level checks its own result, so no walk ever meets a tree deeper than the bound
    // and a few rule levels.
    if (MeasureExprDepth(*result) > kMaxExprTreeDepth)
        work.failure = DerivativeWork::Failure::TooDeep;
    return result;
}

}  // namespace

ExprNode* DifferentiateExpr(const ExprNode* node, const double* variableSlot, int32_t nodeBudget)
{
    const bool root = node->priority == -1;
    if (root && node->valid != 1) {
        // A formula that failed (to parse, or an earlier derivative) has no derivative either.
        auto failed = std::make_unique<ExprNode>(nullptr, -1, kExprOpRoot, 1, node->flags);
        failed->valid = 0;
        return failed.release();
    }
    DerivativeWork work{variableSlot, nodeBudget};
    ExprNodeOwner result = Differentiate(node, work);
    if (!work.Failed()) {
        if (root) CompileExprProgram(*result);
        return result.release();
    }
    if (work.failure == DerivativeWork::Failure::TooLarge)
        AppendExprMessage(kExprDerivativeTooLargeMessage, {}, nodeBudget);
    else
        AppendExprMessage(kExprDerivativeTooDeepMessage, {}, kMaxExprTreeDepth);
    if (!root) return nullptr;
    result->InitNode(nullptr, -1, kExprOpRoot, 1, node->flags);
    result->valid = 0;
    return result.release();
}

ExprNode* DifferentiateByMainVariable(const ExprNode* root, int32_t nodeBudget)
{
    const double* variable = nullptr;
    if ((root->flags & kExprFlagX) != 0)
        variable = &gExprValueSlots.x;
    else if ((root->flags & kExprFlagT) != 0)
        variable = &gExprValueSlots.t;
    return DifferentiateExpr(root, variable, nodeBudget);
}
