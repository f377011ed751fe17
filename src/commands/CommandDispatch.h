#pragma once
// The command dispatch table: which body of the plug-in object runs a figure command of the
// catalogue, by (category, index). Every body has one signature: (category, index, commit), the
// executor's own arguments handed through; commit 0 is a preview. Pairs without a row run no
// body.
//
// Tests and benchmarks may put a body of their own in place of a row's for a while
// (ScopedCommandBodyOverride).

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

class Sorvane;

using CommandBody = void (Sorvane::*)(int32_t category, int32_t index, int32_t commit);

struct CommandDispatchRow {
    int32_t category = -1;
    int32_t index = -1;
    std::string_view bodyName;  // the member function the row stands for
    CommandBody body = nullptr;
};

// Every row, in category and index order.
std::span<const CommandDispatchRow> CommandDispatchTable();

// The row of (category, index), or null when the table has none.
const CommandDispatchRow* FindCommandDispatchRow(int32_t category, int32_t index);

// A body in place of a row's body.
using CommandBodyFunction =
    std::function<void(Sorvane& plugin, int32_t category, int32_t index, int32_t commit)>;

// Runs the body of (category, index) on the plug-in object with the arguments given: an
// override of that pair when one is in place, else the table's body. False when neither exists.
bool RunCommandBody(Sorvane& plugin, int32_t dispatchCategory, int32_t dispatchIndex,
                    int32_t category, int32_t index, int32_t commit);

// While it lives, (category, index) runs `body` instead of its table body (also a pair without
// a row). One override per pair at a time; the previous one comes back when it ends.
class ScopedCommandBodyOverride {
public:
    ScopedCommandBodyOverride(int32_t category, int32_t index, CommandBodyFunction body);
    ~ScopedCommandBodyOverride();
    ScopedCommandBodyOverride(const ScopedCommandBodyOverride&) = delete;
    ScopedCommandBodyOverride& operator=(const ScopedCommandBodyOverride&) = delete;

private:
    int32_t category_;
    int32_t index_;
    CommandBodyFunction previous_;
};
