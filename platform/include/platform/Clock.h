#pragma once
// Clocks. By default both are simulated: they start at fixed values and move only when the
// harness advances them (platform/Control.h), so runs are repeatable. The harness can
// switch to the machine's real clocks.

#include <cstdint>

namespace platform {

// System time (UTC) in 100-nanosecond ticks since 1601-01-01 00:00, like FILETIME.
// Simulated default start: 2024-01-01 00:00:00 UTC (133485408000000000).
std::int64_t GetSystemTimeTicks();

// Ticks per second of the system time.
inline constexpr std::int64_t kSystemTicksPerSecond = 10'000'000;

// A steady millisecond counter (never goes backwards), like a tick count since boot.
// Simulated default start: 1,000,000 ms.
std::uint64_t GetSteadyMilliseconds();

}  // namespace platform
