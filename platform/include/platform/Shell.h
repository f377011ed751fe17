#pragma once
// The shell: open a document, folder or program with a verb. Requests are recorded in order
// (platform/Control.h) and succeed unless the harness scripted a failure. They are not carried
// out, except one that asks for the process of a program of this machine: that program runs
// (platform/Processes.h), and the request fails when it cannot be started.

#include "platform/Types.h"

#include <cstdint>
#include <string>

namespace platform {

// Show commands (the values Windows uses).
inline constexpr std::int32_t kShowHidden = 0;
inline constexpr std::int32_t kShowNormal = 1;

struct ShellExecuteRequest {
    WindowHandle owner = nullptr;
    std::string verb;        // "open", ...; empty = the default verb
    std::string file;        // program, document or folder (Windows path or program name)
    std::string parameters;  // command-line parameters, passed as one text
    std::string directory;   // working folder; empty = none
    std::int32_t show = kShowNormal;
    bool keepProcess = false;  // ask for the started process's handle
};

struct ShellExecuteResult {
    bool started = false;
    // The started process when keepProcess was asked and a process exists; null otherwise.
    // The caller closes it with CloseProcess.
    ProcessHandle process = nullptr;
};

// Carries out (here: records) the request.
ShellExecuteResult ShellExecute(const ShellExecuteRequest& request);

}  // namespace platform
