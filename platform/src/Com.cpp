/*
 * Counts, for each thread, how many times COM was initialized and not yet uninitialized, in one
 * map guarded by a mutex. Only the first InitializeCom on a thread reports kComOk, and later calls
 * report kComAlreadyDone. Each UninitializeCom lowers the count and drops the thread once it
 * reaches zero.
 */
#include "platform/Com.h"
#include "platform/Control.h"

#include "Internal.h"

#include <map>
#include <mutex>

namespace platform {
namespace {

struct ComState {
    std::mutex mutex;
    std::map<std::thread::id, std::int32_t> counts;
};

ComState& State()
{
    static ComState state;
    return state;
}

}  // namespace

std::int32_t InitializeCom()
{
    ComState& state = State();
    std::lock_guard lock(state.mutex);
    std::int32_t& count = state.counts[std::this_thread::get_id()];
    ++count;
    return count == 1 ? kComOk : kComAlreadyDone;
}

void UninitializeCom()
{
    ComState& state = State();
    std::lock_guard lock(state.mutex);
    auto it = state.counts.find(std::this_thread::get_id());
    // A call with no matching initialization on this thread is ignored.
    if (it == state.counts.end()) return;
    if (--it->second <= 0) state.counts.erase(it);
}

namespace control {

std::int32_t ComInitCount(std::thread::id thread)
{
    ComState& state = State();
    std::lock_guard lock(state.mutex);
    auto it = state.counts.find(thread);
    return it == state.counts.end() ? 0 : it->second;
}

}  // namespace control

namespace detail {

void ResetCom()
{
    ComState& state = State();
    std::lock_guard lock(state.mutex);
    state.counts.clear();
}

}  // namespace detail
}  // namespace platform
