#pragma once
// Asking a window to repaint. The window system records the requests; it accepts them from any
// thread (a worker thread asks the dialog it serves to repaint).

#include "platform/Types.h"

#include <optional>
#include <vector>

namespace platform {

// Adds the rectangle (client coordinates; null: the whole client area) to the window's area to
// repaint; erase asks for the background to be erased first. False for an invalid window.
bool InvalidateRect(WindowHandle window, const Rect* rect, bool erase);

namespace control {

// What InvalidateRect was asked, in order (for the harness and the tests).
struct InvalidateRecord {
    WindowHandle window = nullptr;
    std::optional<Rect> rect;  // nullopt: the whole client area
    bool erase = false;
    bool accepted = false;  // the window was valid
};
std::vector<InvalidateRecord> InvalidateRequests();
void ClearInvalidateRequests();

}  // namespace control
}  // namespace platform
