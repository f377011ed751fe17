#pragma once
// Helpers shared by the sources of the stand-in; not part of its interface.

#include "platform/Types.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::detail {

// Each part of the stand-in puts its own state back to the start (control::Reset calls all).
void ResetEnvironment();
void ResetFiles();
void ResetMemory();
void ResetClock();
void ResetCom();
void ResetWindows();
void ResetModules();
void ResetLibraries();
void ResetPanelBridge();
void ResetMessageBoxes();
void ResetShell();
void ResetClipboard();

// "A".."Z" turned into "a".."z"; other bytes unchanged.
std::string FoldAsciiCase(std::string_view text);
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// An absolute Windows path split into its root and names, with "." and ".." resolved.
struct WindowsPath {
    std::string rootKey;             // "c:" or "\\server\share", ASCII letters folded
    std::vector<std::string> names;  // the names below the root, as given

    // Root and folded names joined with "\": equal for paths that name the same entry.
    std::string Key() const;
};

// Parses an absolute Windows path ("C:\a\b", "c:/a", "\\server\share\a"). nullopt for a
// relative or drive-relative path, a path that climbs above its root, an empty server or
// share, or a name with a character Windows forbids (control characters, < > : " | ? *).
std::optional<WindowsPath> ParseWindowsPath(std::string_view path);

// How many threads started with BeginThreadEx have not returned from their routine yet.
std::size_t RunningThreadCount();

// Adds a repaint request to what control::InvalidateRequests reports; valid: the window took it.
void RecordInvalidateRequest(WindowHandle window, const Rect* rect, bool erase, bool valid);

}  // namespace platform::detail
