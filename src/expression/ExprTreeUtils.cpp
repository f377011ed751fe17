/*
 * Rewrites and copies expression trees in place. Simplify folds subtrees whose value cannot change
 * into leaves and drops neutral or absorbing operands, and CloneTree builds a deep copy. Every
 * edit goes through FoldIntoLeaf or TakeOverChild, which keep each node's bracket depth in its
 * priority and free only value slots the node owns, never shared ones. The public wrappers rebuild
 * a root's flat program after its tree has changed or been copied.
 */
#include "expression/ExprTreeUtils.h"

#include <memory>
#include <utility>

#include "expression/ExprEvaluate.h"
#include "expression/ExprProgram.h"

namespace {

// A priority is depth * 20 plus a rank below 20; edits keep the depth part and replace only the
// rank.
constexpr int32_t kDepthStep = 20;
// Rank of an operand leaf: folding a node of priority 47 gives 40 + 12 = 52.
constexpr int32_t kRankOperand = 12;

void ReleaseOwnValue(ExprNode* node)
{
    // Nulling the pointer afterwards stops a second release from deleting it again.
    if (node->valueSlot != nullptr && !IsSharedExprSlot(node->valueSlot)) delete node->valueSlot;
    node->valueSlot = nullptr;
}

// The node becomes a leaf on the slot, keeping its bracket depth; its children are released.
void FoldIntoLeaf(ExprNode* node, double* slot)
{
    NoteExprTreeEdited();
    ReleaseOwnValue(node);
    node->children.clear();
    node->valueSlot = slot;
    node->opCode = kExprOpLeaf;
    node->operandCount = 0;
    node->priority = (node->priority / kDepthStep) * kDepthStep + kRankOperand;
}

// The node becomes a leaf holding its own current value.
void FoldIntoValue(ExprNode* node)
{
    // The value is computed before FoldIntoLeaf clears the children it depends on. The fresh
    // double belongs to the node, so a later release deletes it.
    auto value = std::make_unique<double>(EvaluateExpr(node));
    FoldIntoLeaf(node, value.release());
}

// The node takes over the child at the index (its slot, code, operand count and children);
// the other child and the child's emptied record are released.
void TakeOverChild(ExprNode* node, size_t index)
{
    NoteExprTreeEdited();
    // Moved out first so that clearing the children does not destroy it.
    ExprNodeOwner child = std::move(node->children[index]);
    node->children.clear();
    ReleaseOwnValue(node);
    node->valueSlot = child->valueSlot;
    // Emptied so the child's record, freed when `child` leaves scope, no longer points at the slot
    // or subtrees the node now holds.
    child->valueSlot = nullptr;
    node->opCode = child->opCode;
    node->operandCount = child->operandCount;
    node->children = std::move(child->children);
    child->children.clear();
    // Depth comes from the node and rank from the child: node 47 taking over child 63 gets 40 + 3
    // = 43.
    node->priority = (node->priority / kDepthStep) * kDepthStep + child->priority % kDepthStep;
}

// Child 0 is constant with value k, child 1 is not.
void SimplifyConstantLeft(ExprNode* node, double k, bool& constant)
{
    // Only the absorbing cases make the node constant; taking over child 1 keeps it variable. A
    // constant left operand of - or / is left as it is.
    constant = false;
    const bool zero = AreExprValuesNearlyEqual(k, 0.0);
    const bool one = AreExprValuesNearlyEqual(k, 1.0);
    switch (node->opCode) {
        case kExprOpAdd:
            if (zero) TakeOverChild(node, 1);
            break;
        case kExprOpMultiply:
            if (zero) {
                FoldIntoLeaf(node, &gExprSharedConstants.zero);
                constant = true;
            } else if (one) {
                TakeOverChild(node, 1);
            }
            break;
        case kExprOpPower:
            if (one) {
                FoldIntoLeaf(node, &gExprSharedConstants.one);
                constant = true;
            } else if (zero) {
                FoldIntoLeaf(node, &gExprSharedConstants.zero);
                constant = true;
            }
            break;
        default:
            break;
    }
}

// Child 1 is constant with value k, child 0 is not.
void SimplifyConstantRight(ExprNode* node, double k, bool& constant)
{
    constant = false;
    const bool zero = AreExprValuesNearlyEqual(k, 0.0);
    const bool one = AreExprValuesNearlyEqual(k, 1.0);
    switch (node->opCode) {
        case kExprOpAdd:
        case kExprOpSubtract:
            if (zero) TakeOverChild(node, 0);
            break;
        case kExprOpMultiply:
            if (zero) {
                FoldIntoLeaf(node, &gExprSharedConstants.zero);
                constant = true;
            } else if (one) {
                TakeOverChild(node, 0);
            }
            break;
        case kExprOpDivide:
            if (one) TakeOverChild(node, 0);
            break;
        case kExprOpPower:
            if (one) {
                TakeOverChild(node, 0);
            } else if (zero) {
                FoldIntoLeaf(node, &gExprSharedConstants.one);
                constant = true;
            }
            break;
        default:
            break;
    }
}

bool Simplify(ExprNode* node, const double* variableSlot)
{
    // Leaves on the variable slot or a curve slot are the only sources of variation.
    if (node->valueSlot == variableSlot || IsExprCurveSlot(node->valueSlot)) return false;
    if (node->children.size() == 1) {
        // The root itself is never folded; it passes its child's result up.
        if (node->opCode == kExprOpRoot) return Simplify(node->children[0].get(), variableSlot);
        if (!Simplify(node->children[0].get(), variableSlot)) return false;
        FoldIntoValue(node);
        return true;
    }
    // A node without children, such as a leaf on any other slot, counts as constant, and so does a
    // node with more than two.
    if (node->children.size() != 2) return true;
    // Both subtrees are simplified before either result is used, so the right one is processed
    // even when the left is not constant.
    const bool leftConstant = Simplify(node->children[0].get(), variableSlot);
    const bool rightConstant = Simplify(node->children[1].get(), variableSlot);
    // With x as the variable, a*2 folds to one leaf holding twice a's current value.
    if (leftConstant && rightConstant) {
        FoldIntoValue(node);
        return true;
    }
    bool constant = false;
    if (leftConstant)
        SimplifyConstantLeft(node, EvaluateExpr(node->children[0].get()), constant);
    else if (rightConstant)
        SimplifyConstantRight(node, EvaluateExpr(node->children[1].get()), constant);
    return constant;
}

ExprNode* CloneTree(const ExprNode* node)
{
    double* slot = node->valueSlot;
    // Shared slots are pointed to, not copied; an owned value gets a new double so each tree frees
    // its own.
    if (slot != nullptr && !IsSharedExprSlot(slot)) slot = new double(*slot);
    auto copy = std::make_unique<ExprNode>(slot, node->priority, node->opCode, node->operandCount,
                                           node->flags);
    copy->useProbeBank = node->useProbeBank;
    copy->signProbeX = node->signProbeX;
    copy->children.reserve(node->children.size());
    for (const ExprNodeOwner& child : node->children)
        copy->children.emplace_back(CloneTree(child.get()));
    return copy.release();
}

}  // namespace

bool SimplifyExpr(ExprNode* node, const double* variableSlot)
{
    const bool constant = Simplify(node, variableSlot);
    // The tree may have changed, so the program is rebuilt from it.
    if (node->program != nullptr) CompileExprProgram(*node);
    return constant;
}

ExprNode* CloneExpr(const ExprNode* node)
{
    ExprNode* copy = CloneTree(node);
    // CloneTree copies no program, so the copy gets one of its own when the original had one.
    if (node->program != nullptr) CompileExprProgram(*copy);
    return copy;
}

void CollectExprNodesByOp(ExprNode* tree, std::vector<ExprNode*>& nodes, ExprOpCode code)
{
    WalkExprTree(tree, [&nodes, code](ExprNode* node) {
        if (node->opCode == code) nodes.push_back(node);
        return true;
    });
}

bool ExprUsesSlot(ExprNode* tree, const double* slot)
{
    bool found = false;
    WalkExprTree(tree, [&found, slot](ExprNode* node) {
        // Reassigned at every node, and the walk stops at the first match, so `found` ends true
        // only when a match stopped it.
        found = node->valueSlot == slot;
        return !found;
    });
    return found;
}
