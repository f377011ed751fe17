#pragma once
// Internal: starting a real process for a shell request (platform/Processes.h).

#include "platform/Shell.h"

namespace platform::detail {

// Whether the request names a program of this machine: its file maps to an executable regular
// file. Such a request starts a real process; any other is only recorded.
bool NamesLocalProgram(const ShellExecuteRequest& request);

// Starts the program of the request (NamesLocalProgram) and returns its handle; null when it
// cannot be started (a working folder that does not map to a folder, a failed start).
ProcessHandle StartProcess(const ShellExecuteRequest& request);

}  // namespace platform::detail
