/*
 * Turns formula text into a tree under the given root. ParseExpr destroys the root, rejects text
 * that is too long, tokenizes after leading whitespace, and checks the tokens and the bracket
 * nesting. Build then inserts one node per token through InsertByPriority, with priority = bracket
 * depth x 20 + rank. Each function argument, whose end FindArgumentEnd finds, is built in its own
 * temporary root, and its top node moves under the function node. A shared BuildLimits flag stops
 * this mutual recursion beyond kMaxExprDepth. Afterwards the tree depth and the operand counts are
 * checked, and only a successful parse compiles a program.
 */
#include "expression/ExprParser.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "expression/ExprErrors.h"
#include "expression/ExprNode.h"
#include "expression/ExprProgram.h"
#include "expression/ExprTables.h"

namespace {

// previousKind before the first token of a range: it matches no kind, so no implicit
// multiplication is put in front.
constexpr int32_t kNoKind = -1;
// Each open bracket raises the priority of everything inside by 20, more than the highest rank 12,
// so bracketed content binds tighter than anything outside.
constexpr int32_t kDepthStep = 20;
constexpr int32_t kRankAddSubtract = 6;
constexpr int32_t kRankMultiplyDivide = 7;
constexpr int32_t kRankPower = 8;
constexpr int32_t kRankFunction = 11;
constexpr int32_t kRankOperand = 12;

// Set when a recursive step of the build would go deeper than kMaxExprDepth.
struct BuildLimits {
    bool tooDeep = false;
};

// Kinds after which an operand or a function follows by implicit multiplication: a number, a
// letter, a closing bracket or a function name (an argument-less one such as \pi).
bool EndsOperand(int32_t previousKind)
{
    // Examples: 2x, x(y), (a)(b) and 3\pi each get a multiplication between the two tokens.
    return previousKind == kExprTokenNumber || previousKind == kExprTokenIdentifier ||
           previousKind == kExprTokenClose || previousKind == kExprTokenFunction;
}

void OperatorCodeAndRank(char op, ExprOpCode& code, int32_t& rank)
{
    switch (op) {
        case '+':
            code = kExprOpAdd;
            rank = kRankAddSubtract;
            break;
        case '-':
            code = kExprOpSubtract;
            rank = kRankAddSubtract;
            break;
        case '*':
            code = kExprOpMultiply;
            rank = kRankMultiplyDivide;
            break;
        case '/':
            code = kExprOpDivide;
            rank = kRankMultiplyDivide;
            break;
        // Every other character maps to power.
        default:
            code = kExprOpPower;
            rank = kRankPower;
            break;
    }
}

int32_t FindArgumentEnd(const std::vector<ExprToken>& tokens, bool single, int32_t start,
                        int32_t level, BuildLimits& limits);

// Skips the arguments of the function at `start`; where the last one ended, -1 when one could
// not be taken, start + 1 when none could.
int32_t SkipFunctionArguments(const std::vector<ExprToken>& tokens, const ExprFunctionEntry& entry,
                              int32_t start, int32_t level, BuildLimits& limits)
{
    const int32_t argCount = ExprFunctionArgCount(entry);
    const bool braced = (entry.flags & kExprFuncBraced) != 0;
    const auto size = static_cast<int32_t>(tokens.size());
    int32_t pos = start + 1;
    for (int32_t k = 0; k < argCount && pos < size; ++k) {
        // Braced functions take every argument as a single item. Otherwise only the last argument
        // may be a run such as 2x^2.
        pos = FindArgumentEnd(tokens, braced || k != argCount - 1, pos, level + 1, limits);
        if (pos == -1) return -1;
    }
    // Stops at the end of the tokens, so fewer than argCount arguments may have been skipped.
    return pos;
}

int32_t FindArgumentEnd(const std::vector<ExprToken>& tokens, bool single, int32_t start,
                        int32_t level, BuildLimits& limits)
{
    if (level > kMaxExprDepth) {
        limits.tooDeep = true;
        return -1;
    }
    const auto size = static_cast<int32_t>(tokens.size());
    if (start < 0 || start >= size) return -1;
    const ExprToken& first = tokens[static_cast<size_t>(start)];
    // A bracket group ends after its matching close, and an unclosed group takes all remaining
    // tokens.
    if (first.kind == kExprTokenOpen) {
        if (start + 1 >= size) return -1;
        int32_t count = 1;
        for (int32_t i = start + 1; i < size; ++i) {
            const int32_t kind = tokens[static_cast<size_t>(i)].kind;
            count += kind == kExprTokenOpen ? 1 : kind == kExprTokenClose ? -1 : 0;
            if (count == 0) return i + 1;
        }
        return size;
    }
    if (first.kind == kExprTokenFunction) {
        const ExprFunctionEntry* entry = FindExprFunction(first.text);
        // An unknown name or an argument-less function is a single token.
        if (entry == nullptr || ExprFunctionArgCount(*entry) == 0) return start + 1;
        return SkipFunctionArguments(tokens, *entry, start, level, limits);
    }
    if (single) return start + 1;
    // A run of numbers, letters, argument-less functions and powers with their exponents.
    int32_t i = start;
    // In 2x^2y+1 the run takes 2, x, ^ with the single exponent 2, and y, and ends at +.
    while (i < size) {
        const ExprToken& token = tokens[static_cast<size_t>(i)];
        if (token.kind == kExprTokenNumber || token.kind == kExprTokenIdentifier) {
            ++i;
        } else if (token.kind == kExprTokenFunction) {
            const ExprFunctionEntry* entry = FindExprFunction(token.text);
            if (entry != nullptr && ExprFunctionArgCount(*entry) != 0) break;
            ++i;
        } else if (token.kind == kExprTokenOperator && token.text == "^") {
            // A trailing ^, or an exponent that cannot be taken, makes the run take the rest of
            // the tokens.
            if (i + 1 >= size) return size;
            const int32_t exponentEnd = FindArgumentEnd(tokens, true, i + 1, level + 1, limits);
            if (exponentEnd == -1) return size;
            i = exponentEnd;
        } else {
            break;
        }
    }
    return i;
}

void Build(ExprNode& root, const std::vector<ExprToken>& tokens, int32_t first, int32_t end,
           int32_t level, BuildLimits& limits);

// Builds the arguments of the function token at `index` into `node` (null when the function
// node could not be inserted: the arguments are then skipped). Returns the index after the
// last argument and sets the kind of the last token taken.
int32_t BuildFunctionArguments(ExprNode& root, ExprNode* node, const ExprFunctionEntry& entry,
                               const std::vector<ExprToken>& tokens, int32_t index, int32_t end,
                               int32_t level, BuildLimits& limits, int32_t& lastKind)
{
    const int32_t argCount = ExprFunctionArgCount(entry);
    const bool braced = (entry.flags & kExprFuncBraced) != 0;
    int32_t pos = index + 1;
    lastKind = kExprTokenFunction;
    for (int32_t k = 0; k < argCount && pos < end; ++k) {
        int32_t argEnd =
            FindArgumentEnd(tokens, braced || k != argCount - 1, pos, level + 1, limits);
        if (argEnd == -1) break;
        // Clipped so that an argument is never built from tokens beyond this build's range.
        argEnd = std::min(argEnd, end);
        if (node != nullptr) {
            // A fresh root with the same flags starts priorities again from depth 0, so the
            // argument cannot attach to nodes outside it. Its top node is then moved under the
            // function node.
            ExprNode argumentRoot;
            argumentRoot.flags = root.flags;
            Build(argumentRoot, tokens, pos, argEnd, level + 1, limits);
            // An argument that built nothing adds no child, and the operand check later reports
            // the function.
            if (!argumentRoot.children.empty()) {
                node->children.push_back(std::move(argumentRoot.children.front()));
                argumentRoot.children.clear();
            }
        }
        // The argument's last token decides implicit multiplication next: in \sin(x)y the close
        // bracket makes y a factor.
        lastKind = tokens[static_cast<size_t>(argEnd - 1)].kind;
        pos = argEnd;
    }
    return pos;
}

void Build(ExprNode& root, const std::vector<ExprToken>& tokens, int32_t first, int32_t end,
           int32_t level, BuildLimits& limits)
{
    if (level > kMaxExprDepth) {
        limits.tooDeep = true;
        return;
    }
    const ExprVarFlags flags = root.flags;
    int32_t depth = 0;
    int32_t previousKind = kNoKind;
    // Captures depth by reference, so it uses the bracket depth at the point of the call.
    auto insertImplicitMultiply = [&]() {
        root.InsertByPriority(nullptr, depth + kRankMultiplyDivide, kExprOpMultiply, 2, flags);
    };
    for (int32_t i = first; i < end; ++i) {
        const ExprToken& token = tokens[static_cast<size_t>(i)];
        switch (token.kind) {
            case kExprTokenNumber:
                if (EndsOperand(previousKind)) insertImplicitMultiply();
                if (ExprNode* leaf = root.InsertByPriority(nullptr, depth + kRankOperand,
                                                           kExprOpLeaf, 0, flags)) {
                    double value = 0;
                    ReadExprNumber(token.text, value);
                    // This double is owned by the leaf and freed by Release.
                    leaf->valueSlot = new double(value);
                }
                break;
            case kExprTokenIdentifier: {
                if (EndsOperand(previousKind)) insertImplicitMultiply();
                double* slot = LookupExprIdentifier(flags, token.text[0]);
                // The token check rejects letters without a slot; a build without it reads 0.
                root.InsertByPriority(slot != nullptr ? slot : &gExprSharedConstants.zero,
                                      depth + kRankOperand, kExprOpLeaf, 0, flags);
                break;
            }
            case kExprTokenOperator: {
                const char op = token.text[0];
                // A sign at the start of the range or right after an open bracket gets a 0 leaf as
                // its left operand, so -x is built as 0 - x.
                if ((op == '+' || op == '-') && (i == first || previousKind == kExprTokenOpen))
                    root.InsertByPriority(&gExprSharedConstants.zero, depth + kRankOperand,
                                          kExprOpLeaf, 0, flags);
                ExprOpCode code = 0;
                int32_t rank = 0;
                OperatorCodeAndRank(op, code, rank);
                root.InsertByPriority(nullptr, depth + rank, code, 2, flags);
                break;
            }
            case kExprTokenOpen:
                if (EndsOperand(previousKind)) insertImplicitMultiply();
                depth += kDepthStep;
                break;
            case kExprTokenClose:
                depth -= kDepthStep;
                break;
            case kExprTokenFunction: {
                const ExprFunctionEntry* entry = FindExprFunction(token.text);
                // An unknown name becomes a childless node of code kExprOpUnknownName, with no
                // implicit multiplication before it.
                if (entry == nullptr) {
                    root.InsertByPriority(nullptr, depth + kRankOperand, kExprOpUnknownName, 0,
                                          flags);
                    break;
                }
                if (EndsOperand(previousKind)) insertImplicitMultiply();
                const int32_t argCount = ExprFunctionArgCount(*entry);
                if (argCount == 0) {
                    // Every argument-less function is inserted as a leaf on the pi slot.
                    root.InsertByPriority(&gExprValueSlots.pi, depth + kRankOperand, kExprOpLeaf, 0,
                                          flags);
                    break;
                }
                ExprNode* node = root.InsertByPriority(nullptr, depth + kRankFunction, entry->code,
                                                       argCount, flags);
                int32_t lastKind = kExprTokenFunction;
                const int32_t next = BuildFunctionArguments(root, node, *entry, tokens, i, end,
                                                            level, limits, lastKind);
                // Once the limit is hit, the build stops at once, and ParseExpr discards the
                // partial tree.
                if (limits.tooDeep) return;
                // The loop's ++i then lands on the token after the last argument. continue keeps
                // previousKind as set from the arguments.
                i = next - 1;
                previousKind = lastKind;
                continue;
            }
            default:
                break;
        }
        previousKind = token.kind;
    }
}

int32_t DeepestBracketNesting(const std::vector<ExprToken>& tokens)
{
    int32_t nesting = 0;
    int32_t deepest = 0;
    // Only opening depth is tracked: (a(b)) gives 2.
    for (const ExprToken& token : tokens) {
        if (token.kind == kExprTokenOpen)
            deepest = std::max(deepest, ++nesting);
        else if (token.kind == kExprTokenClose)
            --nesting;
    }
    return deepest;
}

bool IsLeadingSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

void BuildExprTree(ExprNode& root, const std::vector<ExprToken>& tokens, int32_t first, int32_t end)
{
    BuildLimits limits;
    // The range is clamped to the tokens, so bounds outside them build the overlapping part or
    // nothing.
    first = std::max(first, 0);
    end = std::min(end, static_cast<int32_t>(tokens.size()));
    Build(root, tokens, first, end, 0, limits);
}

int32_t FindExprArgumentEnd(const std::vector<ExprToken>& tokens, bool single, int32_t start)
{
    BuildLimits limits;
    return FindArgumentEnd(tokens, single, start, 0, limits);
}

bool CheckOperandCounts(const ExprNode& node)
{
    // Every node is checked, so each mismatching node adds its own message. Children are pushed in
    // reverse so the messages follow left-to-right pre-order.
    bool ok = true;
    std::vector<const ExprNode*> stack{&node};
    while (!stack.empty()) {
        const ExprNode* current = stack.back();
        stack.pop_back();
        if (static_cast<int32_t>(current->children.size()) != current->operandCount) {
            const ExprOperatorName row = LookupExprOperatorName(current->opCode);
            AppendExprMessage(kExprOperandMessage, row.name, row.operandCount);
            ok = false;
        }
        for (auto child = current->children.rbegin(); child != current->children.rend(); ++child)
            stack.push_back(child->get());
    }
    return ok;
}

int32_t MeasureExprDepth(const ExprNode& node)
{
    // Counts edges: a root with one leaf child measures 1. The explicit stack keeps the
    // measurement itself free of recursion.
    int32_t deepest = 0;
    std::vector<std::pair<const ExprNode*, int32_t>> stack{{&node, 0}};
    while (!stack.empty()) {
        const auto [current, depth] = stack.back();
        stack.pop_back();
        deepest = std::max(deepest, depth);
        for (const ExprNodeOwner& child : current->children)
            stack.emplace_back(child.get(), depth + 1);
    }
    return deepest;
}

bool ParseExpr(ExprNode& root, std::string_view text, const char* title)
{
    InitExprTables();
    SetExprErrorTitle(title);
    // The tree is released before any check, so a failed parse leaves no tree and no program. The
    // flags are kept for the token check.
    root.Destroy();
    if (text.size() > kMaxExprTextLength) {
        AppendExprMessage(kExprTooLongMessage, {}, kMaxExprTextLength);
        root.valid = 0;
        return false;
    }
    size_t skip = 0;
    while (skip < text.size() && IsLeadingSpace(text[skip])) ++skip;
    std::vector<ExprToken> tokens;
    const int32_t balance = TokenizeExpr(text.substr(skip), tokens);
    bool ok = true;
    // Unbalanced text is still checked and built, and only the result is marked as failed.
    if (balance != 0) {
        AppendExprMessage(kExprMismatchMessage);
        ok = false;
    }
    if (!CheckExprTokens(tokens, root)) {
        root.valid = 0;
        return false;
    }
    if (DeepestBracketNesting(tokens) > kMaxExprDepth) {
        AppendExprMessage(kExprTooDeepMessage, {}, kMaxExprDepth);
        root.valid = 0;
        return false;
    }
    BuildLimits limits;
    Build(root, tokens, 0, static_cast<int32_t>(tokens.size()), 0, limits);
    // The tree is measured only when the build finished, since a stopped build is discarded
    // anyway.
    const bool tooDeepTree = !limits.tooDeep && MeasureExprDepth(root) > kMaxExprTreeDepth;
    if (limits.tooDeep || tooDeepTree) {
        // Too deep for the recursive walks: the partial tree is not kept.
        AppendExprMessage(kExprTooDeepMessage, {}, tooDeepTree ? kMaxExprTreeDepth : kMaxExprDepth);
        root.Destroy();
        ok = false;
    } else if (!CheckOperandCounts(root)) {
        ok = false;
    }
    root.valid = ok ? 1 : 0;
    // A failed root keeps no program, since Destroy already released the earlier one.
    if (ok) CompileExprProgram(root);
    return ok;
}

bool ParseExprNoTitle(ExprNode& root, std::string_view text) { return ParseExpr(root, text, ""); }
