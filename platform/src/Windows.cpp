#include "platform/Windows.h"
#include "platform/Control.h"

#include "Internal.h"

#include <map>
#include <mutex>

namespace platform {
namespace {

struct Property {
    std::string name;
    void* value = nullptr;
};

struct Window {
    std::string className;
    std::string title;
    Rect rect;
    Rect frame;  // widths of the frame on each side
    WindowProc procedure = DefaultWindowProcedure;
    std::map<std::string, Property> properties;  // keyed by the case-folded name
    bool topLevel = true;
    bool destroying = false;
};

struct WindowsState {
    std::mutex mutex;
    std::map<std::uintptr_t, Window> windows;  // by handle value, so oldest first
    std::uintptr_t nextHandle = 0x10010;       // never reset: handles are not reused
    Size screen{1920, 1080};
};

WindowsState& State()
{
    static WindowsState state;
    return state;
}

std::uintptr_t HandleValue(WindowHandle window) { return reinterpret_cast<std::uintptr_t>(window); }

WindowHandle MakeHandle(std::uintptr_t value) { return reinterpret_cast<WindowHandle>(value); }

// The window of the handle, or null; the caller holds the mutex.
Window* Find(WindowsState& state, WindowHandle window)
{
    auto it = state.windows.find(HandleValue(window));
    return it == state.windows.end() ? nullptr : &it->second;
}

}  // namespace

WindowHandle FindTopLevelWindow(std::optional<std::string_view> className,
                                std::optional<std::string_view> title)
{
    WindowsState& state = State();
    std::lock_guard lock(state.mutex);
    for (auto it = state.windows.rbegin(); it != state.windows.rend(); ++it) {
        const Window& window = it->second;
        if (!window.topLevel || window.destroying) continue;
        if (className && !detail::EqualsIgnoringAsciiCase(window.className, *className)) continue;
        if (title && window.title != *title) continue;
        return MakeHandle(it->first);
    }
    return nullptr;
}

bool IsWindow(WindowHandle window)
{
    WindowsState& state = State();
    std::lock_guard lock(state.mutex);
    return Find(state, window) != nullptr;
}

std::string GetWindowClassName(WindowHandle window)
{
    WindowsState& state = State();
    std::lock_guard lock(state.mutex);
    const Window* record = Find(state, window);
    return record ? record->className : std::string();
}

std::string GetWindowTitle(WindowHandle window)
{
    WindowsState& state = State();
    std::lock_guard lock(state.mutex);
    const Window* record = Find(state, window);
    return record ? record->title : std::string();
}

bool SetWindowTitle(WindowHandle window, std::string_view title)
{
    WindowsState& state = State();
    std::lock_guard lock(state.mutex);
    Window* record = Find(state, window);
    if (!record) return false;
    record->title = title;
    return true;
}

std::optional<Rect> GetWindowRect(WindowHandle window)
{
    WindowsState& state = State();
    std::lock_guard lock(state.mutex);
    const Window* record = Find(state, window);
    if (!record) return std::nullopt;
    return record->rect;
}

std::optional<Rect> GetClientRect(WindowHandle window)
{
    WindowsState& state = State();
    std::lock_guard lock(state.mutex);
    const Window* record = Find(state, window);
    if (!record) return std::nullopt;
    std::int32_t width = record->rect.Width() - record->frame.left - record->frame.right;
    std::int32_t height = record->rect.Height() - record->frame.top - record->frame.bottom;
    return Rect{0, 0, width > 0 ? width : 0, height > 0 ? height : 0};
}

bool MoveWindow(WindowHandle window, const Rect& windowRect)
{
    if (windowRect.Width() < 0 || windowRect.Height() < 0) return false;
    WindowsState& state = State();
    std::lock_guard lock(state.mutex);
    Window* record = Find(state, window);
    if (!record) return false;
    record->rect = windowRect;
    return true;
}

bool SetWindowOrigin(WindowHandle window, const Point& topLeft)
{
    WindowsState& state = State();
    std::lock_guard lock(state.mutex);
    Window* record = Find(state, window);
    if (!record) return false;
    std::int32_t width = record->rect.Width();
    std::int32_t height = record->rect.Height();
    record->rect = Rect{topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height};
    return true;
}

Size GetScreenSize()
{
    WindowsState& state = State();
    std::lock_guard lock(state.mutex);
    return state.screen;
}

bool SetWindowProperty(WindowHandle window, std::string_view name, void* value)
{
    if (name.empty() || !value) return false;
    WindowsState& state = State();
    std::lock_guard lock(state.mutex);
    Window* record = Find(state, window);
    if (!record) return false;
    record->properties[detail::FoldAsciiCase(name)] = Property{std::string(name), value};
    return true;
}

void* GetWindowProperty(WindowHandle window, std::string_view name)
{
    WindowsState& state = State();
    std::lock_guard lock(state.mutex);
    const Window* record = Find(state, window);
    if (!record) return nullptr;
    auto it = record->properties.find(detail::FoldAsciiCase(name));
    return it == record->properties.end() ? nullptr : it->second.value;
}

void* RemoveWindowProperty(WindowHandle window, std::string_view name)
{
    WindowsState& state = State();
    std::lock_guard lock(state.mutex);
    Window* record = Find(state, window);
    if (!record) return nullptr;
    auto it = record->properties.find(detail::FoldAsciiCase(name));
    if (it == record->properties.end()) return nullptr;
    void* value = it->second.value;
    record->properties.erase(it);
    return value;
}

WindowProc GetWindowProcedure(WindowHandle window)
{
    WindowsState& state = State();
    std::lock_guard lock(state.mutex);
    const Window* record = Find(state, window);
    return record ? record->procedure : nullptr;
}

WindowProc SetWindowProcedure(WindowHandle window, WindowProc procedure)
{
    if (!procedure) return nullptr;
    WindowsState& state = State();
    std::lock_guard lock(state.mutex);
    Window* record = Find(state, window);
    if (!record) return nullptr;
    WindowProc previous = record->procedure;
    record->procedure = procedure;
    return previous;
}

std::intptr_t CallWindowProcedure(WindowProc procedure, WindowHandle window, std::uint32_t message,
                                  std::uintptr_t wParam, std::intptr_t lParam)
{
    if (!procedure) procedure = DefaultWindowProcedure;
    return procedure(window, message, wParam, lParam);
}

std::intptr_t SendWindowMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                std::intptr_t lParam)
{
    // The procedure runs without the lock: it may call back into the stand-in.
    WindowProc procedure = GetWindowProcedure(window);
    if (!procedure) return 0;
    return procedure(window, message, wParam, lParam);
}

std::intptr_t DefaultWindowProcedure(WindowHandle window, std::uint32_t message, std::uintptr_t,
                                     std::intptr_t)
{
    if (message == kMessageClose) DestroyWindow(window);
    return 0;
}

bool DestroyWindow(WindowHandle window)
{
    WindowsState& state = State();
    {
        std::lock_guard lock(state.mutex);
        Window* record = Find(state, window);
        if (!record || record->destroying) return false;
        record->destroying = true;
    }
    SendWindowMessage(window, kMessageDestroy, 0, 0);
    SendWindowMessage(window, kMessageNcDestroy, 0, 0);
    std::lock_guard lock(state.mutex);
    state.windows.erase(HandleValue(window));
    return true;
}

namespace control {

WindowHandle AddTopLevelWindow(std::string_view className, std::string_view title,
                               const Rect& windowRect)
{
    WindowsState& state = State();
    std::lock_guard lock(state.mutex);
    std::uintptr_t value = state.nextHandle;
    state.nextHandle += 4;
    Window& window = state.windows[value];
    window.className = className;
    window.title = title;
    window.rect = windowRect;
    return MakeHandle(value);
}

bool SetWindowFrame(WindowHandle window, const Rect& frame)
{
    if (frame.left < 0 || frame.top < 0 || frame.right < 0 || frame.bottom < 0) return false;
    WindowsState& state = State();
    std::lock_guard lock(state.mutex);
    Window* record = Find(state, window);
    if (!record) return false;
    record->frame = frame;
    return true;
}

void SetScreenSize(const Size& size)
{
    WindowsState& state = State();
    std::lock_guard lock(state.mutex);
    state.screen = size;
}

std::vector<WindowHandle> Windows()
{
    WindowsState& state = State();
    std::lock_guard lock(state.mutex);
    std::vector<WindowHandle> handles;
    for (const auto& [value, window] : state.windows) handles.push_back(MakeHandle(value));
    return handles;
}

}  // namespace control

namespace detail {

void ResetWindows()
{
    WindowsState& state = State();
    std::lock_guard lock(state.mutex);
    state.windows.clear();
    state.screen = Size{1920, 1080};
}

}  // namespace detail
}  // namespace platform
