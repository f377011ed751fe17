#pragma once
// Threads in the manner of the C run-time's _beginthreadex: a routine started at once on an
// argument, a bounded wait for its end, its exit code and the closing of the handle. Every
// function accepts any handle (null, closed or unknown ones fail cleanly) and may be called from
// any thread.

#include "platform/Waits.h"

#include <cstdint>
#include <optional>

namespace platform {

struct ThreadObject;
using ThreadHandle = ThreadObject*;

using ThreadRoutine = unsigned (*)(void* argument);

// Starts routine(argument) on a new thread at once; null when no thread can be started (the
// routine then never runs).
ThreadHandle BeginThreadEx(ThreadRoutine routine, void* argument);

// Waits until the thread's routine has returned or the bound (milliseconds, kWaitInfinite: none)
// has run out; Failed for an invalid handle.
WaitResult WaitForThread(ThreadHandle thread, std::uint32_t milliseconds);

// The routine's result once it has returned; nullopt while it runs or for an invalid handle.
std::optional<unsigned> GetThreadExitCode(ThreadHandle thread);

// Forgets the handle. A thread still running goes on by itself to its end. False for an invalid
// handle.
bool CloseThread(ThreadHandle thread);

}  // namespace platform
