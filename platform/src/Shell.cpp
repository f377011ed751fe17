/*
 * ShellExecute records every request, with whether it counted as started, in one process-wide list
 * guarded by a mutex. It only launches a real process when the request asks to keep the process
 * and names a local program; otherwise success is decided by a failure switch alone. The control
 * functions read a copy of the list, clear it or set that switch, and detail::ResetShell clears
 * both.
 */
#include "platform/Shell.h"
#include "platform/Control.h"

#include "Internal.h"
#include "ProcessStart.h"

#include <mutex>

namespace platform {
namespace {

struct ShellState {
    std::mutex mutex;
    std::vector<control::ShellRecord> records;
    bool fail = false;
};

ShellState& State()
{
    static ShellState state;
    return state;
}

}  // namespace

ShellExecuteResult ShellExecute(const ShellExecuteRequest& request)
{
    ShellState& state = State();
    std::lock_guard lock(state.mutex);
    ShellExecuteResult result;
    result.started = !state.fail;
    // A launch that returns no process turns the result into a failure, and that failed outcome is
    // what gets recorded at the next line.
    if (result.started && request.keepProcess && detail::NamesLocalProgram(request)) {
        result.process = detail::StartProcess(request);
        result.started = result.process != nullptr;
    }
    state.records.push_back(control::ShellRecord{request, result.started});
    return result;
}

namespace control {

std::vector<ShellRecord> ShellRequests()
{
    ShellState& state = State();
    std::lock_guard lock(state.mutex);
    return state.records;
}

void ClearShellRequests()
{
    ShellState& state = State();
    std::lock_guard lock(state.mutex);
    state.records.clear();
}

void SetShellFailure(bool fail)
{
    ShellState& state = State();
    std::lock_guard lock(state.mutex);
    state.fail = fail;
}

}  // namespace control

namespace detail {

void ResetShell()
{
    ShellState& state = State();
    std::lock_guard lock(state.mutex);
    state.records.clear();
    state.fail = false;
}

}  // namespace detail
}  // namespace platform
