// The native dialogs' and controls' operations that the shell calls. Except the window origin and
// the tool parameters the panel layout sets, these bodies do nothing yet; the UI theme is in
// UiTheme.cpp.

#include "nativeui/Dialogs.h"
#include "platform/Windows.h"
#include "shell/Sorvane.h"

platform::WindowProc Sorvane::CreateToolPanelControls() { return nullptr; }

void Sorvane::LayoutToolPanel() { SetToolParamsFromInput(); }

bool Sorvane::HandleToolPanelMessage(std::intptr_t*, platform::WindowHandle, uint32_t,
                                     std::uintptr_t, std::intptr_t)
{
    return false;
}

void ShowCommandDialog() {}

void GetWindowOrigin(Sorvane*, platform::WindowHandle window, int32_t* x, int32_t* y)
{
    const auto rect = platform::GetWindowRect(window);
    if (!rect) return;
    if (x != nullptr) *x = rect->left;
    if (y != nullptr) *y = rect->top;
}
