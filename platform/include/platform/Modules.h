#pragma once
// Loaded modules (the plug-in file and other libraries), known by their Windows path.
// The harness registers what it loads (platform/Control.h).

#include "platform/Types.h"

#include <string>
#include <string_view>

namespace platform {

// The handle of the loaded module at the Windows path (compared after normalising
// separators, "." and "..", ASCII case-insensitively); null when no such module is loaded.
ModuleHandle FindLoadedModule(std::string_view path);

// The Windows path the module was registered with; empty for an unknown handle.
std::string GetModulePath(ModuleHandle module);

}  // namespace platform
