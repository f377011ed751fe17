// The module's dialog resources.

#include "nativeui/DialogResources.h"

#include <string_view>

// The resource script the build compiles in (src/resources/Dialogs.rc).
extern const std::string_view kDialogScript;

namespace {

// Parses the compiled-in script on the first call only and keeps that one result for the rest of
// the process, so later lookups reuse it and the template pointers handed out stay valid.
const platform::DialogScriptResult& Resources()
{
    static const platform::DialogScriptResult resources =
        platform::ParseDialogScript(kDialogScript);
    return resources;
}

}  // namespace

const platform::DialogTemplate* FindDialogResource(int32_t id)
{
    // Searches the templates in script order, so when two share an id the first one wins.
    for (const platform::DialogTemplate& dialog : Resources().dialogs) {
        if (dialog.id == id) return &dialog;
    }
    return nullptr;
}

std::intptr_t DialogBoxParamA(platform::ModuleHandle instance, int32_t id,
                              platform::WindowHandle owner, platform::DialogProc procedure,
                              std::intptr_t param)
{
    const platform::DialogTemplate* dialog = FindDialogResource(id);
    // A missing resource answers -1, the same value as a dialog that could not be made.
    if (dialog == nullptr) return -1;
    return platform::DialogBoxIndirectParam(instance, *dialog, owner, procedure, param);
}
