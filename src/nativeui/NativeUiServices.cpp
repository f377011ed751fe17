// The window origin the dialogs remember when they close.

#include "nativeui/Dialogs.h"
#include "platform/Windows.h"
#include "plugin/Sorvane.h"

void GetWindowOrigin(Sorvane*, platform::WindowHandle window, int32_t* x, int32_t* y)
{
    const auto rect = platform::GetWindowRect(window);
    if (!rect) return;
    if (x != nullptr) *x = rect->left;
    if (y != nullptr) *y = rect->top;
}
