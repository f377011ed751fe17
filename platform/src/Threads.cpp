#include "platform/Threads.h"

#include <atomic>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "Internal.h"

namespace platform {
namespace {

std::atomic<std::size_t> gRunningThreads{0};

struct Thread {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    unsigned exitCode = 0;
    std::thread thread;
};

struct ThreadsState {
    std::mutex mutex;
    std::map<std::uintptr_t, std::shared_ptr<Thread>> threads;
    std::uintptr_t nextHandle = 0x30010;  // handles are not reused
};

// Never destroyed: a detached thread may still end after the program's static objects are gone.
ThreadsState& State()
{
    static ThreadsState& state = *new ThreadsState;
    return state;
}

std::shared_ptr<Thread> Find(ThreadHandle handle)
{
    ThreadsState& state = State();
    std::lock_guard lock(state.mutex);
    auto it = state.threads.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == state.threads.end() ? nullptr : it->second;
}

}  // namespace

ThreadHandle BeginThreadEx(ThreadRoutine routine, void* argument)
{
    if (routine == nullptr) return nullptr;
    auto record = std::make_shared<Thread>();
    ThreadsState& state = State();
    std::lock_guard lock(state.mutex);
    try {
        // The record goes into the table before the routine can run, so that a fast routine
        // finds its handle valid; the running thread keeps the record alive by itself.
        ++gRunningThreads;
        record->thread = std::thread([record, routine, argument] {
            const unsigned result = routine(argument);
            --gRunningThreads;
            std::lock_guard threadLock(record->mutex);
            record->exitCode = result;
            record->done = true;
            record->ended.notify_all();
        });
    } catch (const std::system_error&) {
        --gRunningThreads;
        return nullptr;
    }
    const std::uintptr_t handle = state.nextHandle;
    state.nextHandle += 0x10;
    state.threads.emplace(handle, std::move(record));
    return reinterpret_cast<ThreadHandle>(handle);
}

WaitResult WaitForThread(ThreadHandle handle, std::uint32_t milliseconds)
{
    const std::shared_ptr<Thread> t = Find(handle);
    if (!t) return WaitResult::Failed;
    std::unique_lock lock(t->mutex);
    if (milliseconds == kWaitInfinite) {
        t->ended.wait(lock, [&] { return t->done; });
        return WaitResult::Ended;
    }
    return t->ended.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return t->done; })
               ? WaitResult::Ended
               : WaitResult::TimedOut;
}

std::optional<unsigned> GetThreadExitCode(ThreadHandle handle)
{
    const std::shared_ptr<Thread> t = Find(handle);
    if (!t) return std::nullopt;
    std::lock_guard lock(t->mutex);
    if (!t->done) return std::nullopt;
    return t->exitCode;
}

bool CloseThread(ThreadHandle handle)
{
    std::shared_ptr<Thread> t;
    {
        ThreadsState& state = State();
        std::lock_guard lock(state.mutex);
        auto it = state.threads.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it == state.threads.end()) return false;
        t = std::move(it->second);
        state.threads.erase(it);
    }
    bool done = false;
    {
        std::lock_guard lock(t->mutex);
        done = t->done;
    }
    // A thread that has returned from its routine is about to end: it is joined. A running one
    // goes on detached, holding its own record.
    if (done && t->thread.get_id() != std::this_thread::get_id()) {
        t->thread.join();
    } else {
        t->thread.detach();
    }
    return true;
}

namespace detail {
std::size_t RunningThreadCount() { return gRunningThreads; }
}  // namespace detail

}  // namespace platform
