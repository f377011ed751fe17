/*
 * Supplies the system time in 100-ns ticks since 1601 and a steady millisecond count. Both come
 * from a simulated clock by default, and from the real std::chrono clocks after
 * UseRealClock(true). The simulated clock moves only when the harness advances or sets it, so
 * timers and timestamps are reproducible; AdvanceClock moves both counts together. One mutex
 * guards the shared state, and ResetClock restores the starting values and the simulated mode.
 */
#include "platform/Clock.h"
#include "platform/Control.h"

#include "Internal.h"

#include <chrono>
#include <mutex>

namespace platform {
namespace {

constexpr std::int64_t kStartSystemTicks = 133485408000000000;  // 2024-01-01 00:00:00 UTC
constexpr std::uint64_t kStartSteadyMilliseconds = 1000000;
// 100-ns ticks between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 116444736000000000;

struct ClockState {
    std::mutex mutex;
    bool real = false;
    std::int64_t systemTicks = kStartSystemTicks;
    std::uint64_t steadyMilliseconds = kStartSteadyMilliseconds;
};

ClockState& State()
{
    static ClockState state;
    return state;
}

}  // namespace

std::int64_t GetSystemTimeTicks()
{
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    // In real mode the stored values are neither read nor updated; switching back resumes from
    // them.
    if (!state.real) return state.systemTicks;
    auto since1970 = std::chrono::system_clock::now().time_since_epoch();
    // Unix nanoseconds divided by 100 become 100-ns ticks, then they are shifted to the 1601
    // epoch.
    return kUnixEpochTicks +
           std::chrono::duration_cast<std::chrono::nanoseconds>(since1970).count() / 100;
}

std::uint64_t GetSteadyMilliseconds()
{
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.real) return state.steadyMilliseconds;
    // The steady clock's epoch is unspecified, so only differences between readings mean anything.
    auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

namespace control {

void AdvanceClock(std::uint64_t milliseconds)
{
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    state.steadyMilliseconds += milliseconds;
    // One millisecond is kSystemTicksPerSecond / 1000 ticks, which keeps both simulated clocks in
    // step.
    state.systemTicks += static_cast<std::int64_t>(milliseconds) * (kSystemTicksPerSecond / 1000);
}

void SetSystemTimeTicks(std::int64_t ticks)
{
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    state.systemTicks = ticks;
}

void SetSteadyMilliseconds(std::uint64_t milliseconds)
{
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    state.steadyMilliseconds = milliseconds;
}

void UseRealClock(bool real)
{
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    state.real = real;
}

}  // namespace control

namespace detail {

void ResetClock()
{
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    state.real = false;
    state.systemTicks = kStartSystemTicks;
    state.steadyMilliseconds = kStartSteadyMilliseconds;
}

}  // namespace detail
}  // namespace platform
