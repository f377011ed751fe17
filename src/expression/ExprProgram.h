#pragma once

// The flat program of a formula tree: its nodes in post-order as small steps, run with a stack
// of values, in place of the recursive tree walk. A parsed root gets one, as do copies,
// simplified roots and derivatives of a root that has one; EvaluateExpr and EvaluateExprAt
// (ExprEvaluate.h) run it whenever the root has one. The tree stays what the engine works on;
// the program is derived from it and gives exactly the walk's values, bit for bit.
//
// Each value comes from the rules the walk uses (ExprValueRules.h), with its operands in the
// same order. A step reads the slots when it runs; the steps of f, g and h leaves and of \abs,
// sign, absDiff and signDiff look at their node's useProbeBank and signProbeX when they run,
// and a sign probe evaluates the argument's subtree with the walk. Numbers are copied into
// their steps.
//
// Staleness: every engine operation that changes a node that already exists (InitNode,
// Destroy, InsertByPriority, moving a node onto another, ParseExpr, SimplifyExpr, and
// SetSignProbe onto the first result slot) advances gExprTreeEdits. A program remembers the
// count it was built at, and one built before the latest change is rebuilt from its tree before
// it runs (in place, reusing its storage), so a stale program never runs. Code that changes a
// node's fields by hand calls NoteExprTreeEdited afterwards.

struct ExprNode;
struct ExprProgram;

// Builds the root's program, or rebuilds it in place. False, and the root keeps no program,
// for a node that is not a root, a root whose `valid` is not 1 or that has no child, a tree
// deeper than kMaxExprTreeDepth, or a tree that reads the first result slot, which the walk
// writes while it runs (a leaf on it, or a sign probe pointing at it).
bool CompileExprProgram(ExprNode& root);

// Releases the root's program; the tree is then evaluated by the walk.
void DropExprProgram(ExprNode& root);

// Marks every program as built before a change: each is rebuilt before it runs next.
void NoteExprTreeEdited();

// Releases a program (the deleter of ExprNode::program).
struct ExprProgramDeleter {
    void operator()(ExprProgram* program) const;
};
