#pragma once
// Set-up and inspection of the stand-in operating system, for the harness and the tests
// only (the plug-in never includes this header). Everything here acts on the one
// process-wide state that the plug-in's platform calls see.

#include "platform/Shell.h"
#include "platform/Types.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform::control {

// Puts every part back to its initial state: empty environment, no mounts, no write or
// allocation fault, simulated clocks at their start values, COM counts 0, no windows, screen
// 1920 x 1080, no modules or libraries (nor anything the panel bridge stand-in recorded,
// platform/PanelBridge.h), no recorded message boxes or shell requests and no scripted answers.
void Reset();

// ---- Environment
// Every variable, keyed by name as it was set.
std::map<std::string, std::string> EnvironmentVariables();

// ---- Files
// Maps the Windows path prefix (a drive "H:", a folder "C:\Users\u\AppData\Roaming" or a
// share "\\server\share") onto a folder of this machine; a path under several mounts uses
// the longest prefix. Mounting the same prefix again replaces the folder. False, changing
// nothing, when the prefix is not an absolute Windows path.
bool MountFolder(std::string_view windowsPrefix, const std::filesystem::path& localFolder);
// Removes the mount of exactly this prefix (compared case-insensitively); false when absent.
bool UnmountFolder(std::string_view windowsPrefix);

// The path of this machine that the Windows path maps to (existing names matched
// case-insensitively); nullopt for an invalid or unmounted path.
std::optional<std::filesystem::path> LocalPathFor(std::string_view windowsPath);

// Makes the next whole-file writes fail after writing this many bytes of the temporary
// file (as a full disk would), until cleared with nullopt.
void SetWriteFault(std::optional<std::uint64_t> failAfterBytes);

// ---- Memory
// While set, allocations of the plug-in's objects fail (platform::AllocationFails answers true).
void SetAllocationFault(bool fail);

// ---- Clock
// Default: simulated clocks that move only by these calls.
void AdvanceClock(std::uint64_t milliseconds);  // both clocks
void SetSystemTimeTicks(std::int64_t ticks);
void SetSteadyMilliseconds(std::uint64_t milliseconds);
// true: the clocks read this machine's real clocks; false: back to the simulated values.
void UseRealClock(bool real);

// ---- COM
// The COM initialisation count of a thread (the calling thread by default).
std::int32_t ComInitCount(std::thread::id thread = std::this_thread::get_id());

// ---- Windows
// Adds a top-level window (the host's main window, for instance) with a frame of zero
// width, so that its client area is the whole window. Returns its handle.
WindowHandle AddTopLevelWindow(std::string_view className, std::string_view title,
                               const Rect& windowRect);
// Sets the frame widths (left, top, right, bottom in pixels) between window and client area.
bool SetWindowFrame(WindowHandle window, const Rect& frame);
void SetScreenSize(const Size& size);
// Every live window, oldest first.
std::vector<WindowHandle> Windows();

// ---- Modules
// Records a loaded module under its Windows path and returns its handle (the same handle
// when the path is registered already).
ModuleHandle RegisterModule(std::string_view windowsPath);
bool UnregisterModule(ModuleHandle module);

// ---- Libraries
// Makes a library loadable by name with its exported functions (name -> function, compared
// exactly). Registering a name again replaces the library: its functions, a new handle and no
// loads.
void RegisterLibrary(std::string_view name, std::map<std::string, void (*)()> functions);
// How many loads of the library are not freed yet (0 for an unknown name).
int LibraryLoadCount(std::string_view name);

// ---- Message boxes
struct MessageBoxRecord {
    WindowHandle owner = nullptr;
    std::string text;
    std::string caption;
    std::uint32_t flags = 0;
    std::int32_t answer = 0;  // the answer the box returned
};
std::vector<MessageBoxRecord> MessageBoxes();
void ClearMessageBoxes();
// Queues the answer of a future message box; boxes take queued answers in order.
void QueueMessageBoxAnswer(std::int32_t answer);

// ---- Shell
struct ShellRecord {
    ShellExecuteRequest request;
    bool started = false;  // what the request answered
};
std::vector<ShellRecord> ShellRequests();
void ClearShellRequests();
// While set, shell requests are recorded and answer failure.
void SetShellFailure(bool fail);

}  // namespace platform::control
