// Scenario lines on the stand-in system's folders and clipboard.

#include <filesystem>

#include "hostsim/Scenario.h"
#include "platform/Control.h"

namespace hostsim {

bool ScenarioRunner::Mount(const std::vector<std::string>& t, std::string* error)
{
    const std::filesystem::path folder = PathOf(t[2]);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !platform::control::MountFolder(t[1], std::filesystem::absolute(folder, ec))) {
        *error = "mount: cannot mount " + t[2] + " as " + t[1];
        return false;
    }
    return true;
}

bool ScenarioRunner::ReadOnly(const std::vector<std::string>& t, std::string* error)
{
    // With two tokens the folder is made read-only; a third token is accepted only as "off", which
    // clears the flag, so the flag passed below is true just when no third token is given.
    if (t.size() == 3 && t[2] != "off") {
        *error = "usage: read-only WINPATH [off]";
        return false;
    }
    // A false result covers only the case where t[1] is not an absolute Windows path, so that is
    // the single message given here.
    if (!platform::control::SetFolderReadOnly(t[1], t.size() == 2)) {
        *error = "read-only: not an absolute Windows path: " + t[1];
        return false;
    }
    return true;
}

bool ScenarioRunner::ClipboardFault(const std::vector<std::string>& t, std::string* error)
{
    using platform::control::ClipboardFault;
    const std::string& which = t[1];
    // The name is checked before any change, so a bad name leaves the current clipboard fault in
    // place.
    if (which != "none" && which != "open" && which != "set") {
        *error = "usage: clipboard-fault none/open/set";
        return false;
    }
    platform::control::SetClipboardFault(which == "none"   ? ClipboardFault::None
                                         : which == "open" ? ClipboardFault::Open
                                                           : ClipboardFault::Set);
    return true;
}

}  // namespace hostsim
