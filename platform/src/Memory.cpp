/*
 * Holds one process-wide switch that control::SetAllocationFault sets and AllocationFails reads,
 * so callers can be made to see allocation failure; a reset turns it off.
 */
#include "platform/Memory.h"

#include <atomic>

#include "Internal.h"
#include "platform/Control.h"

namespace platform {

namespace {

// Atomic so any thread may read or set it without a lock.
std::atomic<bool> gAllocationFault{false};

}  // namespace

bool AllocationFails() { return gAllocationFault.load(); }

namespace control {

void SetAllocationFault(bool fail) { gAllocationFault.store(fail); }

}  // namespace control

namespace detail {

void ResetMemory() { gAllocationFault.store(false); }

}  // namespace detail
}  // namespace platform
