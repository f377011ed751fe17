#pragma once
// The module's dialog resources: the templates of src/resources/Dialogs.rc, compiled into the
// module and read once.

#include <cstdint>

#include "platform/Dialogs.h"

inline constexpr int32_t kCommandDialogId = 101;
inline constexpr int32_t kStyleDialogId = 128;

// The template of the dialog resource; null when the module has none with that id.
const platform::DialogTemplate* FindDialogResource(int32_t id);

// Runs the dialog resource modally, owned by the window (platform::DialogBoxIndirectParam), and
// answers what the dialog ended with; -1 when the resource does not exist or the dialog could
// not be made.
std::intptr_t DialogBoxParamA(platform::ModuleHandle instance, int32_t id,
                              platform::WindowHandle owner, platform::DialogProc procedure,
                              std::intptr_t param);
