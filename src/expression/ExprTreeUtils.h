#pragma once

// Whole-tree operations: simplification, deep copy and the walks that inspect or mark a tree.

#include <vector>

#include "expression/ExprNode.h"

// Visits every node of the tree from `start` with a work stack: the start node first, and of
// each node's children the last child's subtree first. The visitor returns false to stop.
template <typename Visitor>
void WalkExprTree(ExprNode* start, Visitor visit)
{
    if (start == nullptr) return;
    std::vector<ExprNode*> stack{start};
    while (!stack.empty()) {
        ExprNode* node = stack.back();
        stack.pop_back();
        if (!visit(node)) return;
        for (ExprNodeOwner& child : node->children) stack.push_back(child.get());
    }
}

// Folds, in place, the parts of the tree that depend neither on the variable slot nor on the
// f, g and h bank slots into constant leaves (with the current values of a, b, c and the
// other slots) and removes neutral operands (u+0, u*1, u/1, u^1) and absorbing ones (u*0, 0^u,
// u^0, 1^u). Returns true when the node's value depends on neither. With a null variable slot
// nothing at all is simplified. A root with a program (ExprProgram.h) has it rebuilt.
bool SimplifyExpr(ExprNode* node, const double* variableSlot);

// A deep copy owned by the caller (release with DeleteExpr). Leaves on shared slots point to
// the same slots; a leaf's own value is copied into a new double. The copy of a root with a
// program gets a program of its own.
ExprNode* CloneExpr(const ExprNode* node);

// Appends every node of the tree with the code to the list, in walk order (see WalkExprTree).
void CollectExprNodesByOp(ExprNode* tree, std::vector<ExprNode*>& nodes, ExprOpCode code);

// True when some node of the tree has the slot address as its valueSlot.
bool ExprUsesSlot(ExprNode* tree, const double* slot);
