#pragma once
// Bounded waits for processes and threads (platform/Processes.h, platform/Threads.h). The bound
// runs on this machine's real clock, not on the harness's simulated one.

#include <cstdint>

namespace platform {

// A bound that never runs out.
inline constexpr std::uint32_t kWaitInfinite = 0xFFFFFFFF;

enum class WaitResult {
    Ended,     // the process or thread ended (the value Windows reports as 0)
    TimedOut,  // still running when the bound ran out
    Failed,    // no such process or thread (a null, closed or unknown handle)
};

}  // namespace platform
