#pragma once

// ExprNode: one node of a formula tree: a root, an operator or function node, or a leaf.
//
// A parsed formula is a root (opCode -1, priority -1, operandCount 1) with at most one child,
// the formula's top node. Operator and function nodes hold their operands in `children`, left
// operand first; leaves (opCode 0) point with `valueSlot` to their value: a double the leaf
// owns (numbers, folded constants) or a shared slot (gExprValueSlots, gExprSharedConstants).
//
// Ownership: a node owns its children, its program and, unless the slot is in
// SharedExprSlotSet, the double its valueSlot points to. Every node has exactly one parent; a
// subtree needed twice is copied with CloneExpr. A root is owned by whoever created it: on the
// heap (released with DeleteExpr) or as a local object (released when it goes out of scope).
// Releasing a tree is iterative, so even a very deep tree is released without deep recursion.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "expression/ExprProgram.h"
#include "expression/ExprState.h"
#include "expression/ExprTables.h"

struct ExprNode;
using ExprNodeOwner = std::unique_ptr<ExprNode>;

inline constexpr int kExprOpCounterCount = 128;

struct ExprNode {
    // In a root: the identifiers a parse may use and the main variable. Every node a parse
    // builds carries the root's flags as fixed by the token check.
    ExprVarFlags flags = 0;
    // In a leaf: where its value lives. Null in roots and operator nodes.
    double* valueSlot = nullptr;
    // 0 leaf, -1 root, otherwise the operator or function code.
    ExprOpCode opCode = kExprOpRoot;
    // Bracket depth x 20 + rank (6 +-, 7 */, 8 ^, 11 function, 12 operand); -1 for a root.
    int32_t priority = -1;
    // How many children the node must have.
    int32_t operandCount = 1;
    std::vector<ExprNodeOwner> children;
    // In a root: 1 when the last parse succeeded. Every other node holds 1.
    uint8_t valid = 1;
    // When set, a leaf on an f, g or h bank slot reads the matching probe bank slot instead.
    uint8_t useProbeBank = 0;
    // Where set, \abs, sign and absDiff take the sign of their argument evaluated at the main
    // variable value stored there, and signDiff gives 0.
    double* signProbeX = nullptr;
    // In a root: the tree as a flat program (ExprProgram.h), which evaluation runs in place of
    // the walk; built by a successful parse, a copy, a simplification or a derivative. Null
    // elsewhere and in a root without one.
    std::unique_ptr<ExprProgram, ExprProgramDeleter> program;

    // An empty root (as InitEmptyRoot).
    ExprNode();
    // A root parsed from the text (as InitParsedRoot).
    explicit ExprNode(std::string_view text, ExprVarFlags parseFlags = 0);
    // A node with these values (as InitNode).
    ExprNode(double* slot, int32_t nodePriority, ExprOpCode code, int32_t operands,
             ExprVarFlags nodeFlags);
    ~ExprNode();
    ExprNode(const ExprNode&) = delete;
    ExprNode& operator=(const ExprNode&) = delete;
    // Moves the tree; the source becomes an empty root.
    ExprNode(ExprNode&& other) noexcept;
    ExprNode& operator=(ExprNode&& other) noexcept;

    // Releases whatever the node holds, then sets the given values, no children, valid 1,
    // useProbeBank 0, signProbeX null.
    void InitNode(double* slot, int32_t nodePriority, ExprOpCode code, int32_t operands,
                  ExprVarFlags nodeFlags);
    // Releases whatever the node holds and makes it a fresh root with flags 0.
    void InitEmptyRoot();
    // A fresh root with the flags, then ParseExpr with the text and an empty title; `valid` holds
    // the result. With flags 0 the parse detects x or t; with kExprFlagFormula alone it takes
    // constants only.
    void InitParsedRoot(std::string_view text, ExprVarFlags parseFlags = 0);
    // Frees the node's own value double (unless null or shared), releases every child and the
    // program. The node's other fields are kept.
    void Destroy();

    // Sets the flags; called on a fresh root before the parse.
    void SetFlags(ExprVarFlags newFlags) { flags = newFlags; }

    // The child at the index; null when the index is negative or not below the child count.
    ExprNode* GetChild(int32_t index) const;

    // Inserts a new node into the tree below this root by priority and returns it, or null
    // when the priority is below 0 (nothing is inserted).
    ExprNode* InsertByPriority(double* slot, int32_t nodePriority, ExprOpCode code,
                               int32_t operands, ExprVarFlags nodeFlags);

    // Pointer to the node's value with the current slot values: the leaf's slot (or its probe
    // slot), the shared 0 for a childless root, or results[0] for an operator node (valid only
    // until the next evaluation). Null for a code without a value rule.
    double* EvaluateNode();

    // Histogram of the operator codes of a valid tree: all 128 counters are set to 0, then
    // each node counts under its code (codes outside 0-127 are not counted). A root whose
    // `valid` is not 1 leaves the counters unchanged.
    void CountOperators(std::array<int32_t, kExprOpCounterCount>& counters) const;
    // Sets signProbeX in every node of the tree (null clears it). The double must stay alive
    // while the tree is evaluated with it.
    void SetSignProbe(double* probe);
    // Sets useProbeBank in every node of the tree.
    void SetUseProbeBank(bool on);

private:
    // Destroy without counting an edit: for a node that goes away.
    void Release();
};

// Releases a heap tree: Destroy, then frees the node itself. Null does nothing.
void DeleteExpr(ExprNode* node);

// Releases every tree of the array and leaves the entries null.
template <std::size_t N>
void DeleteExprs(ExprNode* (&trees)[N])
{
    for (ExprNode*& tree : trees) {
        DeleteExpr(tree);
        tree = nullptr;
    }
}

// Deleter for holding a heap tree in a std::unique_ptr.
struct ExprTreeDeleter {
    void operator()(ExprNode* node) const { DeleteExpr(node); }
};
using ExprTree = std::unique_ptr<ExprNode, ExprTreeDeleter>;
