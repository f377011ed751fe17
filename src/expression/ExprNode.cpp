/*
 * Implements the life cycle and edits of ExprNode. Every constructor and InitNode call
 * InitExprTables first, so the tables exist before any node is used. Destroy marks the tree as
 * edited with NoteExprTreeEdited and then releases it, while the destructor only releases. Release
 * frees the program, the owned value double and all children using an explicit stack.
 * InsertByPriority is the parser's single insertion step: it places each new node on the right
 * edge of the tree. The remaining methods walk the tree with WalkExprTree to count codes or to set
 * the probe fields.
 */
#include "expression/ExprNode.h"

#include <utility>

#include "expression/ExprParser.h"
#include "expression/ExprProgram.h"
#include "expression/ExprTreeUtils.h"

ExprNode::ExprNode() { InitExprTables(); }

ExprNode::ExprNode(std::string_view text, ExprVarFlags parseFlags)
{
    InitExprTables();
    InitParsedRoot(text, parseFlags);
}

ExprNode::ExprNode(double* slot, int32_t nodePriority, ExprOpCode code, int32_t operands,
                   ExprVarFlags nodeFlags)
    : flags(nodeFlags),
      valueSlot(slot),
      opCode(code),
      priority(nodePriority),
      operandCount(operands)
{
    InitExprTables();
}

ExprNode::~ExprNode() { Release(); }

ExprNode::ExprNode(ExprNode&& other) noexcept { *this = std::move(other); }

ExprNode& ExprNode::operator=(ExprNode&& other) noexcept
{
    // Without this guard, Destroy would free the very tree that is about to be moved.
    if (this == &other) return *this;
    Destroy();
    program = std::move(other.program);
    flags = other.flags;
    valueSlot = other.valueSlot;
    opCode = other.opCode;
    priority = other.priority;
    operandCount = other.operandCount;
    children = std::move(other.children);
    valid = other.valid;
    useProbeBank = other.useProbeBank;
    signProbeX = other.signProbeX;
    // The source's children and slot are emptied before InitEmptyRoot, so its Destroy frees
    // nothing that this node now owns.
    other.children.clear();
    other.valueSlot = nullptr;
    other.InitEmptyRoot();
    return *this;
}

void ExprNode::InitNode(double* slot, int32_t nodePriority, ExprOpCode code, int32_t operands,
                        ExprVarFlags nodeFlags)
{
    InitExprTables();
    Destroy();
    flags = nodeFlags;
    valueSlot = slot;
    opCode = code;
    priority = nodePriority;
    operandCount = operands;
    valid = 1;
    useProbeBank = 0;
    signProbeX = nullptr;
}

void ExprNode::InitEmptyRoot() { InitNode(nullptr, -1, kExprOpRoot, 1, 0); }

void ExprNode::InitParsedRoot(std::string_view text, ExprVarFlags parseFlags)
{
    InitEmptyRoot();
    flags = parseFlags;
    ParseExpr(*this, text, "");
}

void ExprNode::Destroy()
{
    NoteExprTreeEdited();
    Release();
}

void ExprNode::Release()
{
    program.reset();
    // A slot in SharedExprSlotSet belongs to the shared globals and stays. Only a slot outside
    // that set is deleted.
    if (valueSlot != nullptr && !IsSharedExprSlot(valueSlot)) delete valueSlot;
    valueSlot = nullptr;
    // Released with a work stack: each node's children are taken out before the node itself
    // goes, so no release recurses.
    std::vector<ExprNodeOwner> pending = std::move(children);
    children.clear();
    while (!pending.empty()) {
        ExprNodeOwner node = std::move(pending.back());
        pending.pop_back();
        if (node == nullptr) continue;
        for (ExprNodeOwner& child : node->children) pending.push_back(std::move(child));
        // Emptying the vector before the node goes out of scope at the end of the iteration leaves
        // its destructor's Release with no children, so there is no recursion.
        node->children.clear();
    }
}

void DeleteExpr(ExprNode* node) { delete node; }

ExprNode* ExprNode::GetChild(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= children.size()) return nullptr;
    return children[static_cast<size_t>(index)].get();
}

ExprNode* ExprNode::InsertByPriority(double* slot, int32_t nodePriority, ExprOpCode code,
                                     int32_t operands, ExprVarFlags nodeFlags)
{
    // A negative priority builds nothing and does not count as an edit.
    if (nodePriority < 0) return nullptr;
    NoteExprTreeEdited();
    auto created = std::make_unique<ExprNode>(slot, nodePriority, code, operands, nodeFlags);
    ExprNode* result = created.get();
    ExprNode* current = this;
    // Walks down the right edge. In 2+3*4, the leaves have priority 12, + has 6 and * has 7. +
    // takes 2 as its left child (6 > -1, 6 <= 12), and 3 fills its second operand. * then passes +
    // (7 <= 6 fails) and takes 3 (7 > 6, 7 <= 12), so it binds tighter.
    for (;;) {
        const auto childCount = static_cast<int32_t>(current->children.size());
        // A node still missing operands, or a full node without any child to descend into (a
        // leaf reached through an ignored mark, as in x_{1}): the new node is appended. On a
        // leaf it is a surplus child, which the operand check then rejects.
        if (childCount < current->operandCount || childCount == 0) {
            current->children.push_back(std::move(created));
            return result;
        }
        ExprNodeOwner& last = current->children.back();
        // On equal priorities the new node takes the old one, so a chain of one rank nests to the
        // left: 1-2-3 becomes (1-2)-3.
        if (nodePriority > current->priority && nodePriority <= last->priority) {
            created->children.push_back(std::move(last));
            last = std::move(created);
            return result;
        }
        current = last.get();
    }
}

void ExprNode::CountOperators(std::array<int32_t, kExprOpCounterCount>& counters) const
{
    if (valid != 1) return;
    counters.fill(0);
    // The callback only reads. The const_cast is there because WalkExprTree takes a non-const
    // node.
    WalkExprTree(const_cast<ExprNode*>(this), [&counters](ExprNode* node) {
        if (node->opCode >= 0 && node->opCode < kExprOpCounterCount)
            ++counters[static_cast<size_t>(node->opCode)];
        return true;
    });
}

void ExprNode::SetSignProbe(double* probe)
{
    // A probe on the first result slot reads what the walk writes there: programs must look
    // again whether they may run.
    if (probe == &gExprValueSlots.results[0]) NoteExprTreeEdited();
    WalkExprTree(this, [probe](ExprNode* node) {
        node->signProbeX = probe;
        return true;
    });
}

void ExprNode::SetUseProbeBank(bool on)
{
    WalkExprTree(this, [on](ExprNode* node) {
        node->useProbeBank = on ? 1 : 0;
        return true;
    });
}
