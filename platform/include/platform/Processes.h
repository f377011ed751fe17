#pragma once
// Processes of this machine that ShellExecute (platform/Shell.h) started with keepProcess: a
// program whose Windows path maps (platform/Files.h) to an executable file runs for real, with
// the parameters split into its arguments by the Windows command-line rules (no shell reads
// them), in the mapped working folder, with its standard streams on the null device and in a
// process group of its own. The handle stays valid until CloseProcess; every function accepts
// any handle (null, closed or unknown ones fail cleanly) and may be called from any thread, also
// while another thread waits for the same process.

#include "platform/Types.h"
#include "platform/Waits.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Waits until the process has ended or the bound (milliseconds, kWaitInfinite: none) has run
// out; Failed for an invalid handle.
WaitResult WaitForProcess(ProcessHandle process, std::uint32_t milliseconds);

// Ends the process and every process of its group (programs it started, such as a font maker,
// end with it); its exit code becomes exitCode. False for an invalid handle or a process that
// has ended already.
bool TerminateProcess(ProcessHandle process, std::uint32_t exitCode);

// The exit code of an ended process (128 + the signal's number when a signal ended it and
// TerminateProcess did not); nullopt while it runs or for an invalid handle.
std::optional<std::uint32_t> GetProcessExitCode(ProcessHandle process);

// Forgets the handle; the process itself runs on. False for an invalid handle.
bool CloseProcess(ProcessHandle process);

// The arguments of a Windows parameter text: separated by blanks and tabs; double quotes group
// blanks into one argument and are removed ("" inside quotes is one literal quote); 2n
// backslashes before a quote stand for n backslashes, 2n + 1 for n backslashes and a literal
// quote; other backslashes are literal.
std::vector<std::string> SplitCommandLine(std::string_view parameters);

}  // namespace platform
