/*
 * Keeps an in-process table of environment variables behind one mutex, apart from the real process
 * environment. Entries are keyed by the ASCII-case-folded name, so reads, writes and removals
 * ignore case. Each entry keeps the spelling from its most recent set.
 * control::EnvironmentVariables exports a copy keyed by those spellings, and
 * detail::ResetEnvironment empties the table.
 */
#include "platform/Environment.h"
#include "platform/Control.h"

#include "Internal.h"

#include <map>
#include <mutex>
#include <utility>

namespace platform {
namespace {

struct Variable {
    std::string name;  // as last set
    std::string value;
};

struct EnvironmentState {
    std::mutex mutex;
    std::map<std::string, Variable> variables;  // keyed by the case-folded name
};

EnvironmentState& State()
{
    // A function-local static is built once, on first use, and the language makes that start
    // thread-safe; every function here shares this one table and mutex.
    static EnvironmentState state;
    return state;
}

// Rejects an empty name and any name holding '=' or a NUL byte, so "A=B" returns false.
bool IsValidVariableName(std::string_view name)
{
    return !name.empty() && name.find('=') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace

std::optional<std::string> GetEnvironmentVariable(std::string_view name)
{
    EnvironmentState& state = State();
    std::lock_guard lock(state.mutex);
    auto it = state.variables.find(detail::FoldAsciiCase(name));
    // A name never set, or one removed, reads as nullopt rather than as an empty string.
    if (it == state.variables.end()) return std::nullopt;
    return it->second.value;
}

bool SetEnvironmentVariable(std::string_view name, std::string_view value)
{
    if (!IsValidVariableName(name)) return false;
    EnvironmentState& state = State();
    std::lock_guard lock(state.mutex);
    // Setting "path" after "PATH" overwrites the same folded key, so the value is replaced and the
    // stored spelling becomes "path".
    state.variables[detail::FoldAsciiCase(name)] = Variable{std::string(name), std::string(value)};
    return true;
}

bool RemoveEnvironmentVariable(std::string_view name)
{
    EnvironmentState& state = State();
    std::lock_guard lock(state.mutex);
    // Returns false when no variable matched in any case; the name is not validated here.
    return state.variables.erase(detail::FoldAsciiCase(name)) > 0;
}

namespace control {

std::map<std::string, std::string> EnvironmentVariables()
{
    EnvironmentState& state = State();
    std::lock_guard lock(state.mutex);
    std::map<std::string, std::string> result;
    // Result keys are the spellings as set, so the copy is ordered by those spellings, not by the
    // folded keys.
    for (const auto& [key, variable] : state.variables) result[variable.name] = variable.value;
    return result;
}

}  // namespace control

namespace detail {

void ResetEnvironment()
{
    EnvironmentState& state = State();
    std::lock_guard lock(state.mutex);
    state.variables.clear();
}

}  // namespace detail
}  // namespace platform
