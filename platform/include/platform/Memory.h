#pragma once
// Memory of the plug-in's own long-lived objects. An allocation can fail as when memory runs out;
// the stand-in makes that happen on request (control::SetAllocationFault), so that what the
// plug-in does then can be tried.

namespace platform {

// True while allocations of the plug-in's objects are to fail as if memory were exhausted.
bool AllocationFails();

}  // namespace platform
