// Placement of the native dialogs.

#include "nativeui/DialogPlacement.h"

#include <optional>

#include "platform/Windows.h"
#include "plugin/Sorvane.h"

namespace {

// Centred on the screen, computed in single precision and cut to integers.
platform::Point CentreOnScreen(const platform::Rect& client)
{
    const platform::Size screen = platform::GetScreenSize();
    const float x =
        static_cast<float>(screen.width) / 2.0f - static_cast<float>(client.right) / 2.0f;
    const float y =
        static_cast<float>(screen.height) / 2.0f - static_cast<float>(client.bottom) / 2.0f;
    return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

platform::Point CentreOn(const platform::Rect& host, const platform::Rect& client)
{
    return {(host.left + host.right - client.right) / 2,
            (host.top + host.bottom - client.bottom) / 2};
}

}  // namespace

void Sorvane::PlaceDialog(platform::WindowHandle dialog, int32_t* x, int32_t* y)
{
    const std::optional<platform::Rect> client = platform::GetClientRect(dialog);
    if (!client || x == nullptr || y == nullptr) return;
    platform::Point position{*x, *y};
    if (styleSettings.memorizeMenuWindowPos != 1 || *x == UnsetPositionX || *y == UnsetPositionY) {
        // Without a host window (none was found at start-up, or it is gone) the screen is the only
        // thing left to centre on.
        const std::optional<platform::Rect> host = platform::GetWindowRect(hostWindow);
        if (styleSettings.windowPositionType == kCentreOnScreen || !host) {
            position = CentreOnScreen(*client);
        } else {
            position = CentreOn(*host, *client);
        }
    }
    platform::SetWindowOrigin(dialog, position);
    *x = position.x;
    *y = position.y;
}
