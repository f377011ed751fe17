// The panel suite and the panel flyout menu suite.

#include <algorithm>

#include "HostLog.h"
#include "SuiteImpl.h"
#include "platform/CodePage.h"
#include "platform/Control.h"
#include "platform/Windows.h"

namespace hostsim::impl {

namespace {

// ---- Panels

PanelRecord* LivePanel(HostApp* h, PanelHandle panel)
{
    // Destroyed panels stay in the host's list, so their handles still resolve but are refused
    // here.
    PanelRecord* p = h->FindPanel(h->FromHandle(panel));
    return (p != nullptr && !p->destroyed) ? p : nullptr;
}

// f(host, panel) for a panel not destroyed; kBadParameterErr for any other handle.
template <class F>
HostErr WithPanel(PanelHandle panel, F f)
{
    return WithObject([&](HostApp* h) { return LivePanel(h, panel); }, kBadParameterErr, f);
}

const PanelSuite kPanel = {
    .Create = [](PluginRef plugin, const UnicodeString& id, const UnicodeString& title,
                 std::int32_t stateCount, PanelSize minSize, bool resizable,
                 FlyoutMenuHandle flyout, void* userData, PanelHandle* panel) -> HostErr {
        return WithHost([&](HostApp* h) {
            // A negative minimum size is refused; the state count is stored without a check.
            if (panel == nullptr || minSize.width < 0 || minSize.height < 0)
                return kBadParameterErr;
            PanelRecord r;
            r.id = h->NewObjectId();
            r.panelId = ToUtf8(id);
            r.title = ToUtf8(title);
            r.states = stateCount;
            r.minSize = minSize;
            // The panel starts at its minimum size, in a window at (0, 0) of that size.
            r.size = minSize;
            r.resizable = resizable;
            // The flyout is stored as an id and is not checked to exist.
            r.flyout = h->FromHandle(flyout);
            r.userData = userData;
            r.window = platform::control::AddTopLevelWindow("HostPanel", r.title,
                                                            {0, 0, minSize.width, minSize.height});
            h->panels.push_back(r);
            *panel = h->ToHandle<PanelHandle>(r.id);
            LogCall(*h, "PanelCreate", {{"id", r.panelId}, {"title", r.title}}, kNoErr);
            return kNoErr;
        });
    },
    .Destroy = [](PanelHandle panel) -> HostErr {
        return WithPanel(panel, [&](HostApp* h, PanelRecord& p) {
            // The record is kept and only marked destroyed, so a second Destroy, and every later
            // call on the handle, gets kBadParameterErr.
            if (p.window != nullptr) platform::DestroyWindow(p.window);
            p.window = nullptr;
            p.destroyed = true;
            p.shown = false;
            LogCall(*h, "PanelDestroy", {{"id", p.panelId}}, kNoErr);
            return kNoErr;
        });
    },
    .Show = [](PanelHandle panel, bool show) -> HostErr {
        return WithPanel(panel, [&](HostApp* h, PanelRecord& p) {
            // Only the flag is recorded and logged; the window itself is not shown or hidden here.
            p.shown = show;
            LogCall(*h, "PanelShow", {{"id", p.panelId}, {"show", show ? "true" : "false"}},
                    kNoErr);
            return kNoErr;
        });
    },
    .IsShown = [](PanelHandle panel, bool* shown) -> HostErr {
        return WithPanel(panel, [&](HostApp*, PanelRecord& p) {
            // The handle is checked before the out pointer, so a bad handle wins over a null
            // pointer.
            if (shown == nullptr) return kBadParameterErr;
            *shown = p.shown;
            return kNoErr;
        });
    },
    .GetUserData = [](PanelHandle panel, void** userData) -> HostErr {
        return WithPanel(panel, [&](HostApp*, PanelRecord& p) {
            if (userData == nullptr) return kBadParameterErr;
            *userData = p.userData;
            return kNoErr;
        });
    },
    .GetPlatformWindow = [](PanelHandle panel, PlatformWindowHandle* window) -> HostErr {
        return WithPanel(panel, [&](HostApp*, PanelRecord& p) {
            if (window == nullptr) return kBadParameterErr;
            *window = p.window;
            return kNoErr;
        });
    },
    .SetTitle = [](PanelHandle panel, const UnicodeString& title) -> HostErr {
        return WithPanel(panel, [&](HostApp*, PanelRecord& p) {
            p.title = ToUtf8(title);
            // The title is stored even when the panel has no window.
            if (p.window != nullptr) platform::SetWindowTitle(p.window, p.title);
            return kNoErr;
        });
    },
    .SetSize = [](PanelHandle panel, PanelSize size) -> HostErr {
        return WithPanel(panel, [&](HostApp*, PanelRecord& p) {
            if (size.width < 0 || size.height < 0) return kBadParameterErr;
            // The minimum size bounds the user's resizing only; the window takes the new size.
            p.size = size;
            if (p.window != nullptr) {
                // The window keeps its position and takes only the new size. If its rectangle
                // cannot be read, the stored size still changes but the window does not.
                const std::optional<platform::Rect> r = platform::GetWindowRect(p.window);
                if (r) {
                    platform::MoveWindow(p.window, r->left, r->top, size.width, size.height, true);
                }
            }
            return kNoErr;
        });
    },
    .GetSize = [](PanelHandle panel, PanelSize* size) -> HostErr {
        return WithPanel(panel, [&](HostApp*, PanelRecord& p) {
            if (size == nullptr) return kBadParameterErr;
            *size = p.size;
            return kNoErr;
        });
    },
    .SetFlyoutMenuHandler = [](PanelHandle panel, PanelFlyoutHandler handler) -> HostErr {
        return WithPanel(panel, [&](HostApp*, PanelRecord& p) {
            // A later call replaces the earlier handler.
            p.flyoutHandler = handler;
            return kNoErr;
        });
    },
};

const PanelFlyoutMenuSuite kFlyout = {
    .Create = [](FlyoutMenuHandle* flyout) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (flyout == nullptr) return kBadParameterErr;
            // A new flyout starts with no items. Its handle comes from the id of the record just
            // pushed.
            h->flyouts.push_back({h->NewObjectId(), {}});
            *flyout = h->ToHandle<FlyoutMenuHandle>(h->flyouts.back().id);
            return kNoErr;
        });
    },
    .AppendItem = [](FlyoutMenuHandle flyout, std::uint32_t itemId,
                     const UnicodeString& text) -> HostErr {
        // Items keep the order in which they are added; a repeated item id is added again, not
        // merged.
        return WithRecord(&HostApp::flyouts, flyout, [&](HostApp*, FlyoutRecord& f) {
            f.items.emplace_back(itemId, ToUtf8(text));
            return kNoErr;
        });
    },
};

}  // namespace

// Both tables are static, so the pointers stay valid for the program's life.
const PanelSuite* PanelTable() { return &kPanel; }
const PanelFlyoutMenuSuite* PanelFlyoutMenuTable() { return &kFlyout; }

}  // namespace hostsim::impl
