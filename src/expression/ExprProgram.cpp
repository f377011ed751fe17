#include "expression/ExprProgram.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "expression/ExprEvaluate.h"
#include "expression/ExprNode.h"
#include "expression/ExprParser.h"
#include "expression/ExprValueRules.h"

namespace {

// The arithmetic operators + - * / (and \frac, which divides), by index: their steps may read
// operands from the step itself instead of the stack.
constexpr int kArithmeticCount = 4;
constexpr ExprOpCode kArithmeticCodes[kArithmeticCount] = {kExprOpAdd, kExprOpSubtract,
                                                           kExprOpMultiply, kExprOpDivide};

int ArithmeticIndex(ExprOpCode code)
{
    switch (code) {
        case kExprOpAdd:
            return 0;
        case kExprOpSubtract:
            return 1;
        case kExprOpMultiply:
            return 2;
        case kExprOpDivide:
        case kExprOpFrac:
            return 3;
        default:
            return -1;
    }
}

// Where an arithmetic step takes its operands from: the stack, the step's `left` and `right`
// (a slot or a constant), or, for the Push forms, both from the step with the result pushed.
enum ArithmeticForm : uint8_t {
    kStackStack,     // left below the top, right on top
    kStackSlot,      // left on top, right from `right.slot`
    kStackConstant,  // left on top, right `right.constant`
    kSlotStack,      // left from `left.slot`, right on top
    kConstantStack,  // left `left.constant`, right on top
    kPushSlotSlot,
    kPushSlotConstant,
    kPushConstantSlot,
    kArithmeticFormCount
};

// The operands of an inner arithmetic step that a nested step computes (the right operand of
// the outer operator, whose left operand is on top).
enum NestedForm : uint8_t { kSlotSlot, kSlotConstant, kConstantSlot, kNestedFormCount };

// What a step does. Push steps add a value on top of the stack; the others take their operands
// from the top (the right operand on top) and leave their value there.
enum class Op : uint8_t {
    End,
    PushSlot,      // the double `left.slot` points to
    PushConstant,  // `left.constant`
    PushCurve,     // the f, g or h leaf `left.node`: its slot, or its probe slot while marked
    Drop,          // discards the top value (an operand that the rule does not read)
    // One operand. \abs, sign, absDiff and signDiff look at the sign probe of `left.node`.
    Abs,
    Sign,
    AbsDiff,
    SignDiff,
    Sqrt,
    Sin,  // Sin to Cot, Arcsin to Arccot, Sinh to Coth, Arcsinh to Arccoth: in code order
    Cos,
    Tan,
    Sec,
    Csc,
    Cot,
    Arcsin,
    Arccos,
    Arctan,
    Arcsec,
    Arccsc,
    Arccot,
    Sinh,
    Cosh,
    Tanh,
    Sech,
    Csch,
    Coth,
    Arcsinh,
    Arccosh,
    Arctanh,
    Arcsech,
    Arccsch,
    Arccoth,
    Ln,
    Log,
    // Two operands.
    Power,  // also \pow
    NthRoot,
    Powered,  // a powered function, its code in `code`: exponent, argument
    LogBase,
    // A power with a constant exponent: `code` the whole exponent (see ExprPowerPlan),
    // `positive` whether the exponent is above 0, `right.constant` the exponent for pow.
    PowerWholeConstant,
    PowerPowConstant,
    PushPowerWholeSlot,  // the base read from `left.slot`, the result pushed
    SquareConstant,      // PowerWholeConstant with the exponent 2
    PushSquareSlot,      // PushPowerWholeSlot with the exponent 2
    // A power whose base is read from `left.slot` or is `left.constant`, the exponent on top.
    PowerSlotBase,
    PowerConstantBase,
    // \log_ with a constant base: `left.constant` holds the logarithm of the base.
    LogBaseConstantBase,
    // kArithmeticCount x kArithmeticFormCount steps (ArithmeticOp), then kArithmeticCount x
    // kArithmeticCount x kNestedFormCount nested ones (NestedOp).
    ArithmeticFirst,
    NestedFirst = ArithmeticFirst + kArithmeticCount * kArithmeticFormCount,
    // Then twice as many pushing nested steps (PushNestedOp): outer(third, inner(left, right))
    // pushed, with `third` a slot or a constant.
    PushNestedFirst = NestedFirst + kArithmeticCount * kArithmeticCount * kNestedFormCount,
};

constexpr Op ArithmeticOp(int index, ArithmeticForm form)
{
    return static_cast<Op>(static_cast<int>(Op::ArithmeticFirst) + index * kArithmeticFormCount +
                           form);
}

// outer(top, inner(left, right)).
constexpr Op NestedOp(int outer, int inner, NestedForm form)
{
    return static_cast<Op>(static_cast<int>(Op::NestedFirst) +
                           (outer * kArithmeticCount + inner) * kNestedFormCount + form);
}

// push outer(third, inner(left, right)), the third operand a slot or (constantThird) a constant.
constexpr Op PushNestedOp(int outer, int inner, NestedForm form, bool constantThird)
{
    return static_cast<Op>(static_cast<int>(Op::PushNestedFirst) +
                           ((outer * kArithmeticCount + inner) * 2 + (constantThird ? 1 : 0)) *
                               kNestedFormCount +
                           form);
}

bool IsPushArithmetic(Op op, int& index, NestedForm& form)
{
    const int offset = static_cast<int>(op) - static_cast<int>(Op::ArithmeticFirst);
    if (offset < 0 || offset >= kArithmeticCount * kArithmeticFormCount) return false;
    const int kind = offset % kArithmeticFormCount;
    if (kind < kPushSlotSlot) return false;
    index = offset / kArithmeticFormCount;
    form = static_cast<NestedForm>(kind - kPushSlotSlot);
    return true;
}

// One operand of a step.
union StepOperand {
    double constant;
    const double* slot;
    ExprNode* node;
};

struct Step {
    Op op = Op::End;
    // Values the step takes from the stack (a push takes none and adds one).
    uint8_t operandCount = 0;
    uint8_t positive = 0;
    // The operator code (Powered) or the whole exponent (PowerWholeConstant, PushPowerWholeSlot).
    int32_t code = 0;
    StepOperand left{0.0};
    StepOperand right{0.0};
    // The outer operator's left operand in a pushing nested step.
    StepOperand third{0.0};
};

// The step of a one-operand code.
Op UnaryOp(ExprOpCode code)
{
    switch (code) {
        case kExprOpAbs:
            return Op::Abs;
        case kExprOpSign:
            return Op::Sign;
        case kExprOpAbsDiff:
            return Op::AbsDiff;
        case kExprOpSignDiff:
            return Op::SignDiff;
        case kExprOpSqrt:
            return Op::Sqrt;
        case kExprOpLn:
            return Op::Ln;
        case kExprOpLog:
            return Op::Log;
        default:
            break;
    }
    // The six functions of the rows 20, 40, 50 and 70 follow one another in both lists.
    const int32_t row = code / 10;
    const Op first = row == 2 ? Op::Sin : row == 4 ? Op::Arcsin : row == 5 ? Op::Sinh : Op::Arcsinh;
    return static_cast<Op>(static_cast<int>(first) + code % 10);
}

// The step of a two-operand code other than + - * /, with both operands on the stack.
Op BinaryOp(ExprOpCode code)
{
    switch (code) {
        case kExprOpPower:
        case kExprOpPow:
            return Op::Power;
        case kExprOpNthRoot:
            return Op::NthRoot;
        case kExprOpLogBase:
            return Op::LogBase;
        default:
            return Op::Powered;
    }
}

bool IsRead(const Step& step) { return step.op == Op::PushSlot || step.op == Op::PushConstant; }

// Builds the steps of a tree in post-order. An operand that is a plain leaf (a slot or a
// number), or an arithmetic operator on two of them, is read by its parent's step where the
// parent has such a form. Reading a slot later than the walk does gives the same value: no
// step writes a slot that a plain leaf reads.
class ProgramBuilder {
public:
    explicit ProgramBuilder(std::vector<Step>& steps) : steps_(steps) {}

    // False when the tree reads the first result slot (a leaf on it, or a sign probe there).
    bool Build(const ExprNode& root)
    {
        Node(root);
        Emit(Op::End, 0);
        return !readsResult_;
    }

private:
    Step& Emit(Op op, uint8_t operandCount)
    {
        Step& step = steps_.emplace_back();
        step.op = op;
        step.operandCount = operandCount;
        return step;
    }

    void PushSlot(const double* slot) { Emit(Op::PushSlot, 0).left.slot = slot; }
    void PushConstant(double value) { Emit(Op::PushConstant, 0).left.constant = value; }

    void Leaf(const ExprNode& leaf)
    {
        const double* slot = leaf.valueSlot;
        if (slot == nullptr) {
            PushConstant(0.0);
        } else if (IsExprCurveSlot(slot)) {
            Emit(Op::PushCurve, 0).left.node = const_cast<ExprNode*>(&leaf);
        } else if (IsSharedExprSlot(slot)) {
            readsResult_ = readsResult_ || slot == &gExprValueSlots.results[0];
            PushSlot(slot);
        } else {
            PushConstant(*slot);  // a number: the leaf owns its value
        }
    }

    // Operand `index` of the node: its child, or 0 when it has none there.
    void Operand(const ExprNode& node, std::size_t index)
    {
        if (index < node.children.size())
            Node(*node.children[index]);
        else
            PushConstant(0.0);
    }

    void Node(const ExprNode& node)
    {
        if (node.opCode == kExprOpLeaf) {
            Leaf(node);
            return;
        }
        if (node.opCode == kExprOpRoot) {
            if (node.children.empty())
                PushSlot(&gExprSharedConstants.zero);
            else
                Node(*node.children[0]);
            return;
        }
        const ExprOpCode code = node.opCode;
        const std::size_t evaluated = std::min<std::size_t>(node.children.size(), 2);
        if (!HasExprValueRule(code) || code == kExprOpPi) {
            // The operands are evaluated, but the value does not depend on them.
            for (std::size_t i = 0; i < evaluated; ++i) {
                Node(*node.children[i]);
                Emit(Op::Drop, 1);
            }
            if (code == kExprOpPi)
                PushSlot(&gExprValueSlots.pi);
            else
                PushConstant(ApplyExprRule(code, 0.0, 0.0));
            return;
        }
        if (IsExprUnaryCode(code)) {
            Operand(node, 0);
            if (evaluated == 2) {
                Node(*node.children[1]);
                Emit(Op::Drop, 1);
            }
            Step& step = Emit(UnaryOp(code), 1);
            if (IsExprProbeCode(code)) {
                step.left.node = const_cast<ExprNode*>(&node);
                readsResult_ = readsResult_ || node.signProbeX == &gExprValueSlots.results[0];
            }
            return;
        }
        const std::size_t leftStart = steps_.size();
        Operand(node, 0);
        const std::size_t rightStart = steps_.size();
        Operand(node, 1);
        Binary(code, leftStart, rightStart);
    }

    // The step of a two-operand code whose operands' steps begin at the two indices.
    void Binary(ExprOpCode code, std::size_t leftStart, std::size_t rightStart)
    {
        const Step left = steps_[leftStart];
        const Step right = steps_.back();
        const bool leftRead = rightStart - leftStart == 1 && IsRead(left);
        const bool rightAlone = steps_.size() - rightStart == 1;
        const bool rightRead = rightAlone && IsRead(right);
        const int arithmetic = ArithmeticIndex(code);
        if (arithmetic >= 0) {
            Arithmetic(arithmetic, left, right, leftStart, leftRead, rightRead, rightAlone);
            return;
        }
        if ((code == kExprOpPower || code == kExprOpPow) && rightRead &&
            right.op == Op::PushConstant) {
            const ExprPowerPlan plan = PlanExprPower(right.left.constant);
            steps_.pop_back();
            const bool square = plan.whole && plan.integer == 2;
            Op op = square       ? Op::SquareConstant
                    : plan.whole ? Op::PowerWholeConstant
                                 : Op::PowerPowConstant;
            const bool push = leftRead && left.op == Op::PushSlot && plan.whole;
            if (push) {
                steps_.pop_back();
                op = square ? Op::PushSquareSlot : Op::PushPowerWholeSlot;
            }
            Step& step = Emit(op, push ? 0 : 1);
            step.positive = plan.positive ? 1 : 0;
            step.code = plan.integer;
            step.left = left.left;
            step.right.constant = plan.exponent;
            return;
        }
        if ((code == kExprOpPower || code == kExprOpPow) && leftRead) {
            steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(leftStart));
            Emit(left.op == Op::PushSlot ? Op::PowerSlotBase : Op::PowerConstantBase, 1).left =
                left.left;
            return;
        }
        if (code == kExprOpLogBase && leftRead && left.op == Op::PushConstant) {
            // The logarithm of the constant base is taken once: the same double every time.
            steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(leftStart));
            Emit(Op::LogBaseConstantBase, 1).left.constant = ExprLogOrZero(left.left.constant);
            return;
        }
        Emit(BinaryOp(code), 2).code = code;
    }

    void Arithmetic(int index, const Step& left, const Step& right, std::size_t leftStart,
                    bool leftRead, bool rightRead, bool rightAlone)
    {
        const bool leftSlot = left.op == Op::PushSlot;
        const bool rightSlot = right.op == Op::PushSlot;
        int inner = 0;
        NestedForm nested = kSlotSlot;
        if (leftRead && rightAlone && IsPushArithmetic(right.op, inner, nested)) {
            steps_.resize(leftStart);
            Step& step = Emit(PushNestedOp(index, inner, nested, !leftSlot), 0);
            step.third = left.left;
            step.left = right.left;
            step.right = right.right;
        } else if (leftRead && rightRead && (leftSlot || rightSlot)) {
            steps_.resize(leftStart);
            Step& step = Emit(ArithmeticOp(index, !leftSlot   ? kPushConstantSlot
                                                  : rightSlot ? kPushSlotSlot
                                                              : kPushSlotConstant),
                              0);
            step.left = left.left;
            step.right = right.left;
        } else if (rightRead) {
            steps_.pop_back();
            Emit(ArithmeticOp(index, rightSlot ? kStackSlot : kStackConstant), 1).right =
                right.left;
        } else if (rightAlone && !leftRead && IsPushArithmetic(right.op, inner, nested)) {
            steps_.pop_back();
            Step& step = Emit(NestedOp(index, inner, nested), 1);
            step.left = right.left;
            step.right = right.right;
        } else if (leftRead) {
            steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(leftStart));
            Emit(ArithmeticOp(index, leftSlot ? kSlotStack : kConstantStack), 1).left = left.left;
        } else {
            Emit(ArithmeticOp(index, kStackStack), 2);
        }
    }

    std::vector<Step>& steps_;
    bool readsResult_ = false;
};

// The most values held at once while the steps run.
std::size_t StackHeight(const std::vector<Step>& steps)
{
    std::size_t held = 0;
    std::size_t most = 0;
    for (const Step& step : steps) {
        if (step.op == Op::End) break;
        held -= step.operandCount;
        if (step.op != Op::Drop) ++held;
        most = std::max(most, held);
    }
    return most;
}

// The node whose value the tree has: the first below the roots.
const ExprNode& TopNode(const ExprNode& root)
{
    const ExprNode* node = &root;
    while (node->opCode == kExprOpRoot && !node->children.empty()) node = node->children[0].get();
    return *node;
}

double CurveLeafValue(const ExprNode& leaf)
{
    if (leaf.useProbeBank != 0) {
        int bank = 0;
        int index = 0;
        if (FindExprCurveSlot(leaf.valueSlot, bank, index))
            return gExprValueSlots.probeBanks[bank][index];
    }
    return *leaf.valueSlot;
}

}  // namespace

struct ExprProgram {
    // The steps in post-order, ending with End.
    std::vector<Step> steps;
    // Room for the values that wait below the top while the steps run.
    std::vector<double> stack;
    // gExprTreeEdits when the program was built.
    uint64_t edits = 0;
    // Where the tree's value goes besides: the first result slot when the tree's top node is an
    // operator node (the walk leaves its value there), else `unused`.
    double* result = nullptr;
    double unused = 0.0;
};

void ExprProgramDeleter::operator()(ExprProgram* program) const { delete program; }

bool CompileExprProgram(ExprNode& root)
{
    if (root.opCode != kExprOpRoot || root.valid != 1 || root.children.empty() ||
        MeasureExprDepth(root) > kMaxExprTreeDepth) {
        root.program.reset();
        return false;
    }
    if (root.program == nullptr) root.program.reset(new ExprProgram);
    ExprProgram& program = *root.program;
    program.steps.clear();
    if (!ProgramBuilder(program.steps).Build(root)) {
        root.program.reset();
        return false;
    }
    program.stack.resize(std::max<std::size_t>(StackHeight(program.steps), 1));
    const ExprOpCode top = TopNode(root).opCode;
    program.result =
        top != kExprOpLeaf && top != kExprOpRoot ? &gExprValueSlots.results[0] : &program.unused;
    program.edits = gExprTreeEdits;
    return true;
}

void DropExprProgram(ExprNode& root) { root.program.reset(); }

void NoteExprTreeEdited() { ++gExprTreeEdits; }

namespace {

// The node's program, rebuilt first when a tree changed since it was built; null when it has
// none (or its tree can have none any more).
ExprProgram* CurrentProgram(ExprNode& node)
{
    ExprProgram* program = node.program.get();
    if (program == nullptr || program->edits == gExprTreeEdits) return program;
    return CompileExprProgram(node) ? node.program.get() : nullptr;
}

// The builder writes no step outside the cases of Run: told so, the compiler makes its switch a
// single jump, without a range check.
#if defined(_MSC_VER) && !defined(__clang__)
#define SORVANE_UNREACHABLE() __assume(0)
#else
#define SORVANE_UNREACHABLE() __builtin_unreachable()
#endif

// Where the compiler takes the address of a label, each step ends by jumping straight to the
// next step's code ("threaded" dispatch): every step then has a jump of its own, which the
// processor predicts from what usually follows that step, where a single switch jump mixes
// all of them. Elsewhere the steps are the cases of a switch in a loop.
#if defined(__GNUC__)
#define SORVANE_THREADED 1
#else
#define SORVANE_THREADED 0
#endif

// The switch of Run goes over the step numbers, Case(op), since ArithmeticOp and NestedOp
// give steps without a name of their own.
constexpr int Case(Op op) { return static_cast<int>(op); }

#if SORVANE_THREADED
// Each step: its case (the first step is reached through the switch) and its label.
#define SORVANE_STEP(label, op) \
    case Case(op):              \
    label:
#define SORVANE_NEXT() \
    ++step;            \
    goto* kLabels[static_cast<std::size_t>(step->op)]
#else
#define SORVANE_STEP(label, op) case Case(op):
// (Not in a do-while: its continue would leave only the do-while.)
#define SORVANE_NEXT() \
    ++step;            \
    continue
#endif

// One step per operation; the values wait on the stack with the top one held in `top`, and
// `next` points past the others.
#define SORVANE_UNARY_STEP(Name, code) \
    SORVANE_STEP(L_##Name, Op::Name)   \
    top = ExprRule<code>(top, 0.0);    \
    SORVANE_NEXT();

#define SORVANE_PROBED_STEP(Name, code)                                                  \
    SORVANE_STEP(L_##Name, Op::Name)                                                     \
    top = step->left.node->signProbeX != nullptr ? ProbedExprValue(step->left.node, top) \
                                                 : ExprRule<code>(top, 0.0);             \
    SORVANE_NEXT();

#define SORVANE_ARITHMETIC_STEPS(index)                                                 \
    SORVANE_STEP(L_A##index##_StackStack, ArithmeticOp(index, kStackStack))             \
    top = ExprRule<kArithmeticCodes[index]>(*--next, top);                              \
    SORVANE_NEXT();                                                                     \
    SORVANE_STEP(L_A##index##_StackSlot, ArithmeticOp(index, kStackSlot))               \
    top = ExprRule<kArithmeticCodes[index]>(top, *step->right.slot);                    \
    SORVANE_NEXT();                                                                     \
    SORVANE_STEP(L_A##index##_StackConstant, ArithmeticOp(index, kStackConstant))       \
    top = ExprRule<kArithmeticCodes[index]>(top, step->right.constant);                 \
    SORVANE_NEXT();                                                                     \
    SORVANE_STEP(L_A##index##_SlotStack, ArithmeticOp(index, kSlotStack))               \
    top = ExprRule<kArithmeticCodes[index]>(*step->left.slot, top);                     \
    SORVANE_NEXT();                                                                     \
    SORVANE_STEP(L_A##index##_ConstantStack, ArithmeticOp(index, kConstantStack))       \
    top = ExprRule<kArithmeticCodes[index]>(step->left.constant, top);                  \
    SORVANE_NEXT();                                                                     \
    SORVANE_STEP(L_A##index##_PushSlotSlot, ArithmeticOp(index, kPushSlotSlot))         \
    *next++ = top;                                                                      \
    top = ExprRule<kArithmeticCodes[index]>(*step->left.slot, *step->right.slot);       \
    SORVANE_NEXT();                                                                     \
    SORVANE_STEP(L_A##index##_PushSlotConstant, ArithmeticOp(index, kPushSlotConstant)) \
    *next++ = top;                                                                      \
    top = ExprRule<kArithmeticCodes[index]>(*step->left.slot, step->right.constant);    \
    SORVANE_NEXT();                                                                     \
    SORVANE_STEP(L_A##index##_PushConstantSlot, ArithmeticOp(index, kPushConstantSlot)) \
    *next++ = top;                                                                      \
    top = ExprRule<kArithmeticCodes[index]>(step->left.constant, *step->right.slot);    \
    SORVANE_NEXT();

#define SORVANE_NESTED_STEP(outer, inner, form, left, right)                                      \
    SORVANE_STEP(L_N##outer##inner##_##form, NestedOp(outer, inner, form))                        \
    top = ExprRule<kArithmeticCodes[outer]>(top, ExprRule<kArithmeticCodes[inner]>(left, right)); \
    SORVANE_NEXT();

#define SORVANE_PUSH_NESTED_STEP(outer, inner, form, kind, name, left, right) \
    SORVANE_STEP(L_P##outer##inner##_##name##_##form,                         \
                 PushNestedOp(outer, inner, form, kind == kThirdConstant))    \
    *next++ = top;                                                            \
    top = ExprRule<kArithmeticCodes[outer]>(                                  \
        kind == kThirdConstant ? step->third.constant : *step->third.slot,    \
        ExprRule<kArithmeticCodes[inner]>(left, right));                      \
    SORVANE_NEXT();

#define SORVANE_PUSH_NESTED_STEPS(outer, inner, kind, name)                                \
    SORVANE_PUSH_NESTED_STEP(outer, inner, kSlotSlot, kind, name, *step->left.slot,        \
                             *step->right.slot)                                            \
    SORVANE_PUSH_NESTED_STEP(outer, inner, kSlotConstant, kind, name, *step->left.slot,    \
                             step->right.constant)                                         \
    SORVANE_PUSH_NESTED_STEP(outer, inner, kConstantSlot, kind, name, step->left.constant, \
                             *step->right.slot)

#define SORVANE_PUSH_NESTED_STEPS_OF(outer)                       \
    SORVANE_PUSH_NESTED_STEPS(outer, 0, kThirdSlot, Slot)         \
    SORVANE_PUSH_NESTED_STEPS(outer, 0, kThirdConstant, Constant) \
    SORVANE_PUSH_NESTED_STEPS(outer, 1, kThirdSlot, Slot)         \
    SORVANE_PUSH_NESTED_STEPS(outer, 1, kThirdConstant, Constant) \
    SORVANE_PUSH_NESTED_STEPS(outer, 2, kThirdSlot, Slot)         \
    SORVANE_PUSH_NESTED_STEPS(outer, 2, kThirdConstant, Constant) \
    SORVANE_PUSH_NESTED_STEPS(outer, 3, kThirdSlot, Slot)         \
    SORVANE_PUSH_NESTED_STEPS(outer, 3, kThirdConstant, Constant)

#define SORVANE_NESTED_STEPS(outer, inner)                                                   \
    SORVANE_NESTED_STEP(outer, inner, kSlotSlot, *step->left.slot, *step->right.slot)        \
    SORVANE_NESTED_STEP(outer, inner, kSlotConstant, *step->left.slot, step->right.constant) \
    SORVANE_NESTED_STEP(outer, inner, kConstantSlot, step->left.constant, *step->right.slot)

#define SORVANE_NESTED_STEPS_OF(outer) \
    SORVANE_NESTED_STEPS(outer, 0)     \
    SORVANE_NESTED_STEPS(outer, 1)     \
    SORVANE_NESTED_STEPS(outer, 2)     \
    SORVANE_NESTED_STEPS(outer, 3)

// The labels of the generated steps, in the order of their step numbers.
#define SORVANE_ARITHMETIC_LABELS(index)                                                     \
    &&L_A##index##_StackStack, &&L_A##index##_StackSlot, &&L_A##index##_StackConstant,       \
        &&L_A##index##_SlotStack, &&L_A##index##_ConstantStack, &&L_A##index##_PushSlotSlot, \
        &&L_A##index##_PushSlotConstant, &&L_A##index##_PushConstantSlot
#define SORVANE_NESTED_LABELS(outer, inner)                               \
    &&L_N##outer##inner##_kSlotSlot, &&L_N##outer##inner##_kSlotConstant, \
        &&L_N##outer##inner##_kConstantSlot
#define SORVANE_PUSH_NESTED_LABELS(outer, inner, name)                                      \
    &&L_P##outer##inner##_##name##_kSlotSlot, &&L_P##outer##inner##_##name##_kSlotConstant, \
        &&L_P##outer##inner##_##name##_kConstantSlot
#define SORVANE_PUSH_NESTED_LABELS_OF(outer)                                                    \
    SORVANE_PUSH_NESTED_LABELS(outer, 0, Slot), SORVANE_PUSH_NESTED_LABELS(outer, 0, Constant), \
        SORVANE_PUSH_NESTED_LABELS(outer, 1, Slot),                                             \
        SORVANE_PUSH_NESTED_LABELS(outer, 1, Constant),                                         \
        SORVANE_PUSH_NESTED_LABELS(outer, 2, Slot),                                             \
        SORVANE_PUSH_NESTED_LABELS(outer, 2, Constant),                                         \
        SORVANE_PUSH_NESTED_LABELS(outer, 3, Slot), SORVANE_PUSH_NESTED_LABELS(outer, 3, Constant)
#define SORVANE_NESTED_LABELS_OF(outer)                               \
    SORVANE_NESTED_LABELS(outer, 0), SORVANE_NESTED_LABELS(outer, 1), \
        SORVANE_NESTED_LABELS(outer, 2), SORVANE_NESTED_LABELS(outer, 3)

// Whether the third operand of a pushing nested step is a slot or a constant.
constexpr int kThirdSlot = 0;
constexpr int kThirdConstant = 1;

// The number of steps there are.
constexpr std::size_t kStepCount = static_cast<std::size_t>(Op::PushNestedFirst) +
                                   kArithmeticCount * kArithmeticCount * 2 * kNestedFormCount;

// The plan of the exponent 2 (and of exponents within 1e-6 of it, all positive).
constexpr ExprPowerPlan kSquarePlan{true, true, 2, 0.0};

// Runs the steps with the current slot values and returns the tree's value. The variable slot
// holds the value while the steps run and its own value again after them.
double Run(ExprProgram& program, double* variable, double value)
{
#if SORVANE_THREADED
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
    // In the order of the step numbers (Op).
    static const void* const kLabels[] = {&&L_End,
                                          &&L_PushSlot,
                                          &&L_PushConstant,
                                          &&L_PushCurve,
                                          &&L_Drop,
                                          &&L_Abs,
                                          &&L_Sign,
                                          &&L_AbsDiff,
                                          &&L_SignDiff,
                                          &&L_Sqrt,
                                          &&L_Sin,
                                          &&L_Cos,
                                          &&L_Tan,
                                          &&L_Sec,
                                          &&L_Csc,
                                          &&L_Cot,
                                          &&L_Arcsin,
                                          &&L_Arccos,
                                          &&L_Arctan,
                                          &&L_Arcsec,
                                          &&L_Arccsc,
                                          &&L_Arccot,
                                          &&L_Sinh,
                                          &&L_Cosh,
                                          &&L_Tanh,
                                          &&L_Sech,
                                          &&L_Csch,
                                          &&L_Coth,
                                          &&L_Arcsinh,
                                          &&L_Arccosh,
                                          &&L_Arctanh,
                                          &&L_Arcsech,
                                          &&L_Arccsch,
                                          &&L_Arccoth,
                                          &&L_Ln,
                                          &&L_Log,
                                          &&L_Power,
                                          &&L_NthRoot,
                                          &&L_Powered,
                                          &&L_LogBase,
                                          &&L_PowerWholeConstant,
                                          &&L_PowerPowConstant,
                                          &&L_PushPowerWholeSlot,
                                          &&L_SquareConstant,
                                          &&L_PushSquareSlot,
                                          &&L_PowerSlotBase,
                                          &&L_PowerConstantBase,
                                          &&L_LogBaseConstantBase,
                                          SORVANE_ARITHMETIC_LABELS(0),
                                          SORVANE_ARITHMETIC_LABELS(1),
                                          SORVANE_ARITHMETIC_LABELS(2),
                                          SORVANE_ARITHMETIC_LABELS(3),
                                          SORVANE_NESTED_LABELS_OF(0),
                                          SORVANE_NESTED_LABELS_OF(1),
                                          SORVANE_NESTED_LABELS_OF(2),
                                          SORVANE_NESTED_LABELS_OF(3),
                                          SORVANE_PUSH_NESTED_LABELS_OF(0),
                                          SORVANE_PUSH_NESTED_LABELS_OF(1),
                                          SORVANE_PUSH_NESTED_LABELS_OF(2),
                                          SORVANE_PUSH_NESTED_LABELS_OF(3)};
    static_assert(std::size(kLabels) == kStepCount);
    static_assert(static_cast<int>(Op::ArithmeticFirst) == 48);
#endif
    const double saved = *variable;
    *variable = value;
    const Step* step = program.steps.data();
    // The value on top of the stack, and where the value below it goes when another comes on
    // top; the first push stores this placeholder there.
    double top = 0.0;
    double* next = program.stack.data();
    for (;;) {
        switch (static_cast<int>(step->op)) {
            SORVANE_STEP(L_End, Op::End)
            *variable = saved;
            *program.result = top;
            return top;
            SORVANE_STEP(L_PushSlot, Op::PushSlot)
            *next++ = top;
            top = *step->left.slot;
            SORVANE_NEXT();
            SORVANE_STEP(L_PushConstant, Op::PushConstant)
            *next++ = top;
            top = step->left.constant;
            SORVANE_NEXT();
            SORVANE_STEP(L_PushCurve, Op::PushCurve)
            *next++ = top;
            top = CurveLeafValue(*step->left.node);
            SORVANE_NEXT();
            SORVANE_STEP(L_Drop, Op::Drop)
            top = *--next;
            SORVANE_NEXT();
            SORVANE_PROBED_STEP(Abs, kExprOpAbs)
            SORVANE_PROBED_STEP(Sign, kExprOpSign)
            SORVANE_PROBED_STEP(AbsDiff, kExprOpAbsDiff)
            SORVANE_PROBED_STEP(SignDiff, kExprOpSignDiff)
            SORVANE_UNARY_STEP(Sqrt, kExprOpSqrt)
            SORVANE_UNARY_STEP(Sin, kExprOpSin)
            SORVANE_UNARY_STEP(Cos, kExprOpCos)
            SORVANE_UNARY_STEP(Tan, kExprOpTan)
            SORVANE_UNARY_STEP(Sec, kExprOpSec)
            SORVANE_UNARY_STEP(Csc, kExprOpCsc)
            SORVANE_UNARY_STEP(Cot, kExprOpCot)
            SORVANE_UNARY_STEP(Arcsin, kExprOpArcsin)
            SORVANE_UNARY_STEP(Arccos, kExprOpArccos)
            SORVANE_UNARY_STEP(Arctan, kExprOpArctan)
            SORVANE_UNARY_STEP(Arcsec, kExprOpArcsec)
            SORVANE_UNARY_STEP(Arccsc, kExprOpArccsc)
            SORVANE_UNARY_STEP(Arccot, kExprOpArccot)
            SORVANE_UNARY_STEP(Sinh, kExprOpSinh)
            SORVANE_UNARY_STEP(Cosh, kExprOpCosh)
            SORVANE_UNARY_STEP(Tanh, kExprOpTanh)
            SORVANE_UNARY_STEP(Sech, kExprOpSech)
            SORVANE_UNARY_STEP(Csch, kExprOpCsch)
            SORVANE_UNARY_STEP(Coth, kExprOpCoth)
            SORVANE_UNARY_STEP(Arcsinh, kExprOpArcsinh)
            SORVANE_UNARY_STEP(Arccosh, kExprOpArccosh)
            SORVANE_UNARY_STEP(Arctanh, kExprOpArctanh)
            SORVANE_UNARY_STEP(Arcsech, kExprOpArcsech)
            SORVANE_UNARY_STEP(Arccsch, kExprOpArccsch)
            SORVANE_UNARY_STEP(Arccoth, kExprOpArccoth)
            SORVANE_UNARY_STEP(Ln, kExprOpLn)
            SORVANE_UNARY_STEP(Log, kExprOpLog)
            SORVANE_STEP(L_Power, Op::Power)
            top = ExprRule<kExprOpPower>(*--next, top);
            SORVANE_NEXT();
            SORVANE_STEP(L_NthRoot, Op::NthRoot)
            top = ExprRule<kExprOpNthRoot>(*--next, top);
            SORVANE_NEXT();
            SORVANE_STEP(L_LogBase, Op::LogBase)
            top = ExprRule<kExprOpLogBase>(*--next, top);
            SORVANE_NEXT();
            SORVANE_STEP(L_Powered, Op::Powered)
            top = ApplyExprRule(step->code, *--next, top);
            SORVANE_NEXT();
            SORVANE_STEP(L_PowerWholeConstant, Op::PowerWholeConstant)
            top = ApplyExprPower(top, ExprPowerPlan{step->positive != 0, true, step->code, 0.0});
            SORVANE_NEXT();
            SORVANE_STEP(L_PowerPowConstant, Op::PowerPowConstant)
            top = ApplyExprPower(
                top, ExprPowerPlan{step->positive != 0, false, 0, step->right.constant});
            SORVANE_NEXT();
            SORVANE_STEP(L_PushPowerWholeSlot, Op::PushPowerWholeSlot)
            *next++ = top;
            top = ApplyExprPower(*step->left.slot,
                                 ExprPowerPlan{step->positive != 0, true, step->code, 0.0});
            SORVANE_NEXT();
            SORVANE_STEP(L_SquareConstant, Op::SquareConstant)
            top = ApplyExprPower(top, kSquarePlan);
            SORVANE_NEXT();
            SORVANE_STEP(L_PushSquareSlot, Op::PushSquareSlot)
            *next++ = top;
            top = ApplyExprPower(*step->left.slot, kSquarePlan);
            SORVANE_NEXT();
            SORVANE_STEP(L_PowerSlotBase, Op::PowerSlotBase)
            top = ExprRule<kExprOpPower>(*step->left.slot, top);
            SORVANE_NEXT();
            SORVANE_STEP(L_PowerConstantBase, Op::PowerConstantBase)
            top = ExprRule<kExprOpPower>(step->left.constant, top);
            SORVANE_NEXT();
            SORVANE_STEP(L_LogBaseConstantBase, Op::LogBaseConstantBase)
            top = ExprLogOrZero(top) / step->left.constant;
            SORVANE_NEXT();
            SORVANE_ARITHMETIC_STEPS(0)
            SORVANE_ARITHMETIC_STEPS(1)
            SORVANE_ARITHMETIC_STEPS(2)
            SORVANE_ARITHMETIC_STEPS(3)
            SORVANE_NESTED_STEPS_OF(0)
            SORVANE_NESTED_STEPS_OF(1)
            SORVANE_NESTED_STEPS_OF(2)
            SORVANE_NESTED_STEPS_OF(3)
            SORVANE_PUSH_NESTED_STEPS_OF(0)
            SORVANE_PUSH_NESTED_STEPS_OF(1)
            SORVANE_PUSH_NESTED_STEPS_OF(2)
            SORVANE_PUSH_NESTED_STEPS_OF(3)
            default:
                SORVANE_UNREACHABLE();  // the builder writes no other step
        }
    }
#if SORVANE_THREADED
#pragma GCC diagnostic pop
#endif
}

#undef SORVANE_UNREACHABLE
#undef SORVANE_THREADED
#undef SORVANE_STEP
#undef SORVANE_NEXT
#undef SORVANE_UNARY_STEP
#undef SORVANE_PROBED_STEP
#undef SORVANE_ARITHMETIC_STEPS
#undef SORVANE_NESTED_STEP
#undef SORVANE_NESTED_STEPS
#undef SORVANE_NESTED_STEPS_OF
#undef SORVANE_PUSH_NESTED_STEP
#undef SORVANE_PUSH_NESTED_STEPS
#undef SORVANE_PUSH_NESTED_STEPS_OF
#undef SORVANE_PUSH_NESTED_LABELS
#undef SORVANE_PUSH_NESTED_LABELS_OF
#undef SORVANE_ARITHMETIC_LABELS
#undef SORVANE_NESTED_LABELS
#undef SORVANE_NESTED_LABELS_OF

}  // namespace

namespace {

// The value of the tree at the value of its main variable (`at`), or with the slots as they
// are: by its program when it has one (the one call of Run, which the compiler inlines here).
double Evaluate(ExprNode& node, bool at, double value)
{
    ExprProgram* program = CurrentProgram(node);
    if (program == nullptr)
        return at ? EvaluateExprAtByWalk(&node, value) : EvaluateExprByWalk(&node);
    // Without a main variable the value goes nowhere.
    double* variable = at ? ExprMainVariableSlot(node.flags) : nullptr;
    return Run(*program, variable != nullptr ? variable : &program->unused, value);
}

}  // namespace

double EvaluateExpr(ExprNode* node) { return Evaluate(*node, false, 0.0); }

double EvaluateExprAt(ExprNode* node, double value) { return Evaluate(*node, true, value); }
