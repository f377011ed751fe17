/*
 * Emulates a window manager over the shared window map: handles come from a counter that is never
 * reset, and each record holds a window's class name, text, rectangle, procedure and paint state.
 * Classes, the posted queue with its timers, and the window map each have their own lock, and
 * procedures are called outside these locks after the needed values are copied out. A sent message
 * calls the procedure at once, while posted messages and WM_TIMER wait until DeliverPosted hands
 * them out a round at a time, and PaintAll updates windows parents first. ResetWindows clears
 * windows and the queue but keeps registered classes.
 */
#include "platform/Windows.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Control.h"
#include "platform/Gdi.h"
#include "platform/WindowMessages.h"

#include "Internal.h"
#include "WindowState.h"

#include <algorithm>
#include <deque>

namespace platform {
namespace detail {

// A function-local static, built on first use; its destructor frees the surfaces of windows still
// alive at exit.
WindowsState& Windows()
{
    static WindowsState state;
    return state;
}

// Handles start at 0x10010 and only grow, so a null handle finds nothing. The pointer is usable
// only while the lock is held and the window is not erased.
WindowRecord* FindWindowRecord(WindowHandle window)
{
    auto& windows = Windows().windows;
    auto it = windows.find(HandleValue(window));
    return it == windows.end() ? nullptr : &it->second;
}

// The frame is taken off the window rectangle: 200 wide with 8-pixel side frames gives 184, and a
// frame wider than the window gives 0, never a negative size.
Size ClientSize(const WindowRecord& record)
{
    std::int32_t width = record.rect.Width() - record.frame.left - record.frame.right;
    std::int32_t height = record.rect.Height() - record.frame.top - record.frame.bottom;
    return Size{std::max(width, 0), std::max(height, 0)};
}

// A surface whose size still matches is reused with its pixels. Any size change drops it and makes
// a new one, so the old contents are lost. An empty client area answers null and leaves an old
// surface in place.
cairo_surface_t* SurfaceOf(WindowRecord& record)
{
    const Size size = ClientSize(record);
    if (size.width == 0 || size.height == 0) return nullptr;
    if (record.surface && cairo_image_surface_get_width(record.surface) == size.width &&
        cairo_image_surface_get_height(record.surface) == size.height) {
        return record.surface;
    }
    FreeSurface(record);
    record.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height);
    return record.surface;
}

void FreeSurface(WindowRecord& record)
{
    if (record.surface) cairo_surface_destroy(record.surface);
    record.surface = nullptr;
}

WindowsState::~WindowsState()
{
    for (auto& [value, record] : windows) FreeSurface(record);
}

}  // namespace detail

namespace {

using detail::FindWindowRecord;
using detail::HandleValue;
using detail::MakeWindowHandle;
using detail::WindowRecord;
using detail::WithWindow;

// system marks the built-in classes, which match a lookup from any instance.
struct RegisteredClass {
    WindowClass windowClass;
    bool system = false;
};

// due is in steady milliseconds; elapse is the period, and a period of 0 is scheduled as 1.
struct Timer {
    WindowHandle window = nullptr;
    std::uintptr_t id = 0;
    std::uint32_t elapse = 0;
    std::uint64_t due = 0;
};

struct PostedMessage {
    WindowHandle window;
    std::uint32_t message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
};

// Classes, timers and the posted queue. Registered classes outlive a reset, as they outlive
// everything but the process.
struct ClassesState {
    std::mutex mutex;
    std::vector<RegisteredClass> classes;
    // Set by RefuseClassRegistrations to make every RegisterWindowClass fail; ResetWindows clears
    // it.
    bool refuse = false;
};

ClassesState& Classes()
{
    static ClassesState state;
    static std::once_flag once;
    // The built-in classes go in once, at the front of the list, before any lookup can run. Only
    // their names and procedures are set.
    std::call_once(once, [] {
        const struct {
            const char* name;
            WindowProc procedure;
        } system[] = {
            {"BUTTON", detail::ButtonProcedure},
            {"ComboBox", detail::ComboBoxProcedure},
            {"EDIT", detail::EditProcedure},
            {"STATIC", detail::StaticProcedure},
            {detail::kDialogClassName, detail::DialogClassProcedure},
        };
        for (const auto& c : system) {
            WindowClass windowClass;
            windowClass.className = c.name;
            windowClass.procedure = c.procedure;
            state.classes.push_back({windowClass, true});
        }
    });
    return state;
}

// Posted messages are handled first in, first out. Timers share the same lock so that
// PostDueTimers can queue WM_TIMER while it walks them.
struct QueueState {
    std::mutex mutex;
    std::deque<PostedMessage> posted;
    std::vector<Timer> timers;
};

QueueState& Queue()
{
    static QueueState state;
    return state;
}

// The screen position of the window's client origin; the caller holds the lock.
Point ClientOriginOnScreen(const WindowRecord& record)
{
    // Adds each ancestor's client origin in turn: a top-level window at 100 with an 8-pixel frame
    // has its client at 108, and a child at 10 with a 2-pixel frame inside it has its client at
    // 120. A child whose parent record is gone is taken as placed on the screen.
    Point origin{record.rect.left + record.frame.left, record.rect.top + record.frame.top};
    if (!record.topLevel) {
        if (const WindowRecord* parent = FindWindowRecord(record.parent)) {
            const Point parentOrigin = ClientOriginOnScreen(*parent);
            origin.x += parentOrigin.x;
            origin.y += parentOrigin.y;
        }
    }
    return origin;
}

// Follows parent links only and stops at a top-level window, so owned windows are not part of
// their owner's subtree.
bool IsInSubtree(WindowHandle window, WindowHandle root)
{
    for (WindowHandle w = window; w != nullptr;) {
        if (w == root) return true;
        const WindowRecord* record = FindWindowRecord(w);
        if (!record || record->topLevel) return false;
        w = record->parent;
    }
    return false;
}

// Names match without regard to ASCII case. An application class of the same instance wins, then
// the first application class of any instance, then the system class, so an application class
// named BUTTON shadows the built-in one for every module.
std::optional<WindowClass> LookUpClass(ModuleHandle instance, std::string_view className)
{
    ClassesState& state = Classes();
    std::lock_guard lock(state.mutex);
    const RegisteredClass* byName = nullptr;
    const RegisteredClass* system = nullptr;
    for (const RegisteredClass& c : state.classes) {
        if (!detail::EqualsIgnoringAsciiCase(c.windowClass.className, className)) continue;
        if (c.system) {
            system = &c;
        } else if (c.windowClass.instance == instance) {
            return c.windowClass;
        } else if (!byName) {
            byName = &c;
        }
    }
    if (byName) return byName->windowClass;
    if (system) return system->windowClass;
    return std::nullopt;
}

// The parent's area under a child, invalidated when the child appears, leaves or moves.
void InvalidateUnder(WindowHandle parent, const Rect& rect) { InvalidateRect(parent, &rect, true); }

}  // namespace

// ---- Classes

bool GetWindowClassInfo(ModuleHandle instance, std::string_view className, WindowClass* info)
{
    // Stricter than LookUpClass: only a system class or a class of this exact instance answers.
    // The first match in list order wins, which puts the built-in classes ahead of a same-named
    // application class.
    if (!info) return false;
    ClassesState& state = Classes();
    std::lock_guard lock(state.mutex);
    for (const RegisteredClass& c : state.classes) {
        if (!detail::EqualsIgnoringAsciiCase(c.windowClass.className, className)) continue;
        if (c.system || c.windowClass.instance == instance) {
            *info = c.windowClass;
            return true;
        }
    }
    return false;
}

bool RegisterWindowClass(const WindowClass& windowClass)
{
    // Only application classes of the same instance count as duplicates, so another instance may
    // reuse a name and any instance may take a system class's name.
    if (windowClass.className.empty() || !windowClass.procedure) return false;
    ClassesState& state = Classes();
    std::lock_guard lock(state.mutex);
    if (state.refuse) return false;
    for (const RegisteredClass& c : state.classes) {
        if (!c.system && c.windowClass.instance == windowClass.instance &&
            detail::EqualsIgnoringAsciiCase(c.windowClass.className, windowClass.className)) {
            return false;
        }
    }
    state.classes.push_back({windowClass, false});
    return true;
}

// ---- Creation and destruction

WindowHandle CreateWindowEx(std::uint32_t extendedStyle, std::string_view className,
                            std::string_view text, std::uint32_t style, std::int32_t x,
                            std::int32_t y, std::int32_t width, std::int32_t height,
                            WindowHandle parent, std::uintptr_t menuOrId, ModuleHandle instance,
                            void* param)
{
    // The class is resolved first, so an unknown name fails before any handle or record is made.
    const std::optional<WindowClass> windowClass = LookUpClass(instance, className);
    if (!windowClass) return nullptr;
    const bool child = (style & WS_CHILD) != 0;
    // A child needs a live parent. For a top-level window the parent is optional and, when given,
    // becomes the owner.
    if (child && !IsWindow(parent)) return nullptr;
    if (!child && parent && !IsWindow(parent)) return nullptr;

    detail::WindowsState& state = detail::Windows();
    WindowHandle window;
    {
        std::lock_guard lock(state.mutex);
        std::uintptr_t value = state.nextHandle;
        // Handles step by 4 and are never reused, so a stale handle cannot reach a newer window.
        state.nextHandle += 4;
        window = MakeWindowHandle(value);
        WindowRecord& record = state.windows[value];
        record.className = windowClass->className;
        record.text = text;
        // Negative sizes are clamped to zero, so the rectangle never turns over.
        record.rect = Rect{x, y, x + std::max(width, 0), y + std::max(height, 0)};
        record.procedure = windowClass->procedure;
        record.topLevel = !child;
        record.parent = child ? parent : nullptr;
        record.owner = child ? nullptr : parent;
        record.style = style;
        record.extendedStyle = extendedStyle;
        record.id = child ? static_cast<std::int32_t>(menuOrId) : 0;
        record.instance = instance;
        record.background = windowClass->background;
        // A new window starts fully invalid with erasing on, so its first paint covers all of it.
        record.hasUpdate = true;
        record.update = Rect{0, 0, std::max(width, 0), std::max(height, 0)};
        record.erase = true;
        // Children are kept in creation order, which DestroyWindow walks backwards and PaintAll
        // forwards.
        if (child) FindWindowRecord(parent)->children.push_back(window);
    }
    // These parameters live on this stack frame, so the procedure can read them through lParam
    // only during the WM_CREATE call.
    CreateParams create;
    create.param = param;
    create.instance = instance;
    create.id = menuOrId;
    create.parent = parent;
    create.height = height;
    create.width = width;
    create.y = y;
    create.x = x;
    create.style = style;
    create.text = text;
    create.className = className;
    create.extendedStyle = extendedStyle;
    // The record already exists here, so the procedure can use the handle. An answer of -1
    // destroys the window again and makes creation answer null.
    if (SendWindowMessage(window, WM_CREATE, 0, reinterpret_cast<std::intptr_t>(&create)) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    return window;
}

bool DestroyWindow(WindowHandle window)
{
    detail::WindowsState& state = detail::Windows();
    std::vector<WindowHandle> children;
    bool hadFocus = false;
    {
        std::lock_guard lock(state.mutex);
        WindowRecord* record = FindWindowRecord(window);
        // A nested call for the same window, for example from one of its own handlers, returns
        // false instead of starting over. The record stays findable until it is erased at the end.
        if (!record || record->destroying) return false;
        record->destroying = true;
        // Focus inside the subtree is dropped first, and WM_KILLFOCUS goes out after the lock is
        // released.
        hadFocus = state.focus && IsInSubtree(state.focus, window);
    }
    if (hadFocus) {
        WindowHandle focus;
        {
            std::lock_guard lock(state.mutex);
            focus = state.focus;
            state.focus = nullptr;
        }
        SendWindowMessage(focus, WM_KILLFOCUS, 0, 0);
    }
    SendWindowMessage(window, kMessageDestroy, 0, 0);
    {
        std::lock_guard lock(state.mutex);
        // A copy is needed because each child's own DestroyWindow removes that child from this
        // vector.
        if (WindowRecord* record = FindWindowRecord(window)) children = record->children;
    }
    // Newest children go first, and all of them go before kMessageNcDestroy reaches this window.
    for (auto it = children.rbegin(); it != children.rend(); ++it) DestroyWindow(*it);
    SendWindowMessage(window, kMessageNcDestroy, 0, 0);
    detail::ForgetControl(window);
    {
        QueueState& queue = Queue();
        std::lock_guard lock(queue.mutex);
        // Dropping the window's timers means no WM_TIMER is posted for it afterwards.
        std::erase_if(queue.timers, [&](const Timer& t) { return t.window == window; });
    }
    WindowHandle parent = nullptr;
    Rect area;
    bool visible = false;
    {
        std::lock_guard lock(state.mutex);
        WindowRecord* record = FindWindowRecord(window);
        if (record) {
            if (!record->topLevel) {
                parent = record->parent;
                area = record->rect;
                visible = (record->style & WS_VISIBLE) != 0;
                // The child is unlinked from its parent, and its surface is freed, before the
                // record is erased.
                if (WindowRecord* p = FindWindowRecord(parent)) std::erase(p->children, window);
            }
            detail::FreeSurface(*record);
        }
        state.windows.erase(HandleValue(window));
    }
    // Only a visible child leaves an area on its parent to repaint.
    if (parent && visible) InvalidateUnder(parent, area);
    return true;
}

bool IsWindow(WindowHandle window)
{
    // Also true for a window being destroyed, so its handlers can still be reached by messages.
    return WithWindow(window, false, [](WindowRecord&) { return true; });
}

// ---- Finding windows

WindowHandle FindTopLevelWindow(std::optional<std::string_view> className,
                                std::optional<std::string_view> title)
{
    // Titles are stored in the ANSI code page, so the wanted title is converted before comparing.
    // The newest window matches first, and windows being destroyed are skipped.
    const std::optional<std::string> ansiTitle =
        title ? std::optional<std::string>(Utf8ToAnsiCodePage(*title)) : std::nullopt;
    detail::WindowsState& state = detail::Windows();
    std::lock_guard lock(state.mutex);
    for (auto it = state.windows.rbegin(); it != state.windows.rend(); ++it) {
        const WindowRecord& window = it->second;
        if (!window.topLevel || window.destroying) continue;
        if (className && !detail::EqualsIgnoringAsciiCase(window.className, *className)) continue;
        if (ansiTitle && window.text != *ansiTitle) continue;
        return MakeWindowHandle(it->first);
    }
    return nullptr;
}

WindowHandle GetParent(WindowHandle window)
{
    return WithWindow(window, WindowHandle{nullptr},
                      [](WindowRecord& record) { return record.parent; });
}

WindowHandle GetOwner(WindowHandle window)
{
    return WithWindow(window, WindowHandle{nullptr},
                      [](WindowRecord& record) { return record.owner; });
}

std::vector<WindowHandle> GetChildWindows(WindowHandle window)
{
    return WithWindow(window, std::vector<WindowHandle>{},
                      [](WindowRecord& record) { return record.children; });
}

WindowHandle GetDlgItem(WindowHandle window, std::int32_t id)
{
    return WithWindow(window, WindowHandle{nullptr}, [&](WindowRecord& record) {
        // Only direct children are searched, in creation order, so the first child with the id
        // wins.
        for (WindowHandle child : record.children) {
            const WindowRecord* c = FindWindowRecord(child);
            if (c && !c->destroying && c->id == id) return child;
        }
        return WindowHandle{nullptr};
    });
}

std::int32_t GetDlgCtrlID(WindowHandle window)
{
    return WithWindow(window, std::int32_t{0}, [](WindowRecord& record) { return record.id; });
}

// ---- Class, text, styles and window data

std::string GetWindowClassName(WindowHandle window)
{
    return WithWindow(window, std::string(), [](WindowRecord& record) { return record.className; });
}

std::string GetWindowTitle(WindowHandle window)
{
    // Reads the stored text directly, without WM_GETTEXT, so the procedure is not asked.
    return AnsiCodePageToUtf8(
        WithWindow(window, std::string(), [](WindowRecord& record) { return record.text; }));
}

bool SetWindowTitle(WindowHandle window, std::string_view title)
{
    // Writes the stored text directly and sends no WM_SETTEXT.
    const std::string ansi = Utf8ToAnsiCodePage(title);
    return WithWindow(window, false, [&](WindowRecord& record) {
        record.text = ansi;
        return true;
    });
}

bool SetWindowTextA(WindowHandle window, std::string_view text)
{
    if (!IsWindow(window)) return false;
    // Copied into a string so the procedure gets a zero-terminated pointer, which the view need
    // not have. An answer of 0 from the procedure makes the call false.
    const std::string terminated(text);
    return SendWindowMessage(window, WM_SETTEXT, 0,
                             reinterpret_cast<std::intptr_t>(terminated.c_str())) != 0;
}

namespace {

// The whole text through WM_GETTEXTLENGTH and WM_GETTEXT.
std::string WholeWindowText(WindowHandle window)
{
    // Asks for the length first and adds one byte for the terminator; a reported count outside
    // 0..length is clamped.
    const std::intptr_t length = SendWindowMessage(window, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0) return {};
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    const std::intptr_t copied = SendWindowMessage(window, WM_GETTEXT, buffer.size(),
                                                   reinterpret_cast<std::intptr_t>(buffer.data()));
    return std::string(buffer.data(),
                       static_cast<std::size_t>(std::clamp<std::intptr_t>(copied, 0, length)));
}

}  // namespace

std::string GetWindowTextA(WindowHandle window, std::int32_t maxCount)
{
    if (maxCount < 1 || !IsWindow(window)) return {};
    std::vector<char> buffer(static_cast<std::size_t>(maxCount), '\0');
    const std::intptr_t copied = SendWindowMessage(window, WM_GETTEXT, buffer.size(),
                                                   reinterpret_cast<std::intptr_t>(buffer.data()));
    // maxCount includes the terminator: with 5 and the text "Hello, world", DefaultWindowProcedure
    // copies "Hell" and answers 4.
    return std::string(buffer.data(), static_cast<std::size_t>(
                                          std::clamp<std::intptr_t>(copied, 0, maxCount - 1)));
}

std::u16string GetWindowTextW(WindowHandle window, std::int32_t maxCount)
{
    if (maxCount < 1 || !IsWindow(window)) return {};
    std::u16string text = AnsiCodePageToUtf16(WholeWindowText(window));
    // Truncation happens after conversion, so maxCount counts UTF-16 units, one of them kept for
    // the terminator.
    if (text.size() > static_cast<std::size_t>(maxCount - 1)) {
        text.resize(static_cast<std::size_t>(maxCount - 1));
    }
    return text;
}

std::intptr_t GetWindowLongPtr(WindowHandle window, int index)
{
    // An unknown index and an invalid window both answer 0.
    return WithWindow(window, std::intptr_t{0}, [&](WindowRecord& record) -> std::intptr_t {
        switch (index) {
            case GWL_STYLE:
                return static_cast<std::intptr_t>(record.style);
            case GWL_EXSTYLE:
                return static_cast<std::intptr_t>(record.extendedStyle);
            case GWLP_WNDPROC:
                return reinterpret_cast<std::intptr_t>(record.procedure);
            case GWLP_HINSTANCE:
                return reinterpret_cast<std::intptr_t>(record.instance);
            case GWLP_ID:
                return record.id;
            case GWLP_USERDATA:
                return record.userData;
            default:
                return 0;
        }
    });
}

std::intptr_t SetWindowLongPtr(WindowHandle window, int index, std::intptr_t value)
{
    // The procedure is set through SetWindowProcedure, which refuses null.
    if (index == GWLP_WNDPROC) {
        return reinterpret_cast<std::intptr_t>(
            SetWindowProcedure(window, reinterpret_cast<WindowProc>(value)));
    }
    // Answers the previous value, or 0 for an unknown index, which changes nothing. A style change
    // sends no message and repaints nothing.
    return WithWindow(window, std::intptr_t{0}, [&](WindowRecord& record) -> std::intptr_t {
        std::intptr_t previous = 0;
        switch (index) {
            case GWL_STYLE:
                previous = static_cast<std::intptr_t>(record.style);
                record.style = static_cast<std::uint32_t>(value);
                break;
            case GWL_EXSTYLE:
                previous = static_cast<std::intptr_t>(record.extendedStyle);
                record.extendedStyle = static_cast<std::uint32_t>(value);
                break;
            case GWLP_HINSTANCE:
                previous = reinterpret_cast<std::intptr_t>(record.instance);
                record.instance = reinterpret_cast<ModuleHandle>(value);
                break;
            case GWLP_ID:
                previous = record.id;
                record.id = static_cast<std::int32_t>(value);
                break;
            case GWLP_USERDATA:
                previous = record.userData;
                record.userData = value;
                break;
            default:
                break;
        }
        return previous;
    });
}

// ---- Placement

std::optional<Rect> GetWindowRect(WindowHandle window)
{
    return WithWindow(window, std::optional<Rect>{}, [](WindowRecord& record) {
        // A child's rectangle is stored in its parent's client coordinates and moved onto the
        // screen by the parent's client origin.
        if (record.topLevel) return std::optional<Rect>(record.rect);
        Point origin{0, 0};
        if (const WindowRecord* parent = FindWindowRecord(record.parent)) {
            origin = ClientOriginOnScreen(*parent);
        }
        return std::optional<Rect>(Rect{record.rect.left + origin.x, record.rect.top + origin.y,
                                        record.rect.right + origin.x,
                                        record.rect.bottom + origin.y});
    });
}

std::optional<Rect> GetClientRect(WindowHandle window)
{
    return WithWindow(window, std::optional<Rect>{}, [](WindowRecord& record) {
        const Size size = detail::ClientSize(record);
        return std::optional<Rect>(Rect{0, 0, size.width, size.height});
    });
}

// A null from means the point is already on the screen, and a null to leaves the result there.
// With a from origin of 120,50 and a to origin of 108,30, the point 5,5 becomes 17,25.
std::optional<Point> MapWindowPoint(WindowHandle from, WindowHandle to, Point point)
{
    detail::WindowsState& state = detail::Windows();
    std::lock_guard lock(state.mutex);
    Point screen = point;
    if (from) {
        const WindowRecord* record = FindWindowRecord(from);
        if (!record) return std::nullopt;
        const Point origin = ClientOriginOnScreen(*record);
        screen = Point{point.x + origin.x, point.y + origin.y};
    }
    if (!to) return screen;
    const WindowRecord* record = FindWindowRecord(to);
    if (!record) return std::nullopt;
    const Point origin = ClientOriginOnScreen(*record);
    return Point{screen.x - origin.x, screen.y - origin.y};
}

bool MoveWindow(WindowHandle window, const Rect& windowRect, bool repaint)
{
    // A rectangle that is turned over is refused; an empty one is allowed.
    if (windowRect.Width() < 0 || windowRect.Height() < 0) return false;
    Rect old;
    WindowHandle parent = nullptr;
    bool visible = false;
    const bool ok = WithWindow(window, false, [&](WindowRecord& record) {
        old = record.rect;
        parent = record.topLevel ? nullptr : record.parent;
        visible = (record.style & WS_VISIBLE) != 0;
        record.rect = windowRect;
        return true;
    });
    if (!ok) return false;
    // WM_SIZE goes out only when the width or height changes, and it carries the new client size;
    // a pure move sends nothing.
    const bool resized = old.Width() != windowRect.Width() || old.Height() != windowRect.Height();
    if (resized) {
        const std::optional<Rect> client = GetClientRect(window);
        SendWindowMessage(window, WM_SIZE, 0,
                          MakePointParam(client ? client->right : 0, client ? client->bottom : 0));
    }
    if (repaint || resized) InvalidateRect(window, nullptr, true);
    // The parent's area under the old and new places is repainted only when repaint is asked for.
    if (parent && visible && repaint && old != windowRect) {
        InvalidateUnder(parent, old);
        InvalidateUnder(parent, windowRect);
    }
    return true;
}

bool MoveWindow(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                std::int32_t height, bool repaint)
{
    return MoveWindow(window, Rect{x, y, x + width, y + height}, repaint);
}

bool SetWindowOrigin(WindowHandle window, const Point& topLeft)
{
    // A child's origin is in its parent's client coordinates, a top-level window's on the screen.
    std::optional<Point> local = topLeft;
    // topLeft is a screen point, which for a child is mapped into the parent's client coordinates;
    // if that mapping fails, it is used as given. The size is kept, and no WM_SIZE or repaint
    // follows.
    const WindowHandle parent = GetParent(window);
    if (parent) local = MapWindowPoint(nullptr, parent, topLeft);
    return WithWindow(window, false, [&](WindowRecord& record) {
        const Point at = record.topLevel || !local ? topLeft : *local;
        record.rect = Rect{at.x, at.y, at.x + record.rect.Width(), at.y + record.rect.Height()};
        return true;
    });
}

Size GetScreenSize()
{
    detail::WindowsState& state = detail::Windows();
    std::lock_guard lock(state.mutex);
    return state.screen;
}

// ---- Visibility, enabling and focus

bool ShowWindow(WindowHandle window, int command)
{
    // Every command except SW_HIDE shows the window. The answer is the previous visibility, and
    // when that does not change, no message is sent and nothing is repainted.
    const bool show = command != SW_HIDE;
    bool wasVisible = false;
    WindowHandle parent = nullptr;
    Rect area;
    const bool ok = WithWindow(window, false, [&](WindowRecord& record) {
        wasVisible = (record.style & WS_VISIBLE) != 0;
        if (show)
            record.style |= WS_VISIBLE;
        else
            record.style &= ~WS_VISIBLE;
        parent = record.topLevel ? nullptr : record.parent;
        area = record.rect;
        return true;
    });
    if (!ok || wasVisible == show) return wasVisible;
    SendWindowMessage(window, WM_SHOWWINDOW, show ? 1 : 0, 0);
    // Both showing and hiding a child repaint the parent under it.
    if (parent) InvalidateUnder(parent, area);
    if (show) InvalidateRect(window, nullptr, true);
    return wasVisible;
}

bool IsWindowVisible(WindowHandle window)
{
    detail::WindowsState& state = detail::Windows();
    std::lock_guard lock(state.mutex);
    // A window is visible only when it and every parent up to its top-level window carry
    // WS_VISIBLE.
    for (WindowHandle w = window; w != nullptr;) {
        const WindowRecord* record = FindWindowRecord(w);
        if (!record || (record->style & WS_VISIBLE) == 0) return false;
        if (record->topLevel) return true;
        w = record->parent;
    }
    return false;
}

bool EnableWindow(WindowHandle window, bool enable)
{
    bool wasDisabled = false;
    const bool ok = WithWindow(window, false, [&](WindowRecord& record) {
        wasDisabled = (record.style & WS_DISABLED) != 0;
        if (enable)
            record.style &= ~WS_DISABLED;
        else
            record.style |= WS_DISABLED;
        return true;
    });
    // wasDisabled equal to enable means the state flipped, from disabled to enabled or the
    // reverse; only then do WM_ENABLE and a repaint follow. The answer is the previous disabled
    // state.
    if (ok && wasDisabled == enable) {
        SendWindowMessage(window, WM_ENABLE, enable ? 1 : 0, 0);
        InvalidateRect(window, nullptr, true);
    }
    return wasDisabled;
}

bool IsWindowEnabled(WindowHandle window)
{
    return WithWindow(window, false,
                      [](WindowRecord& record) { return (record.style & WS_DISABLED) == 0; });
}

WindowHandle SetFocus(WindowHandle window)
{
    // A null window clears the focus; an invalid one changes nothing and answers null.
    if (window && !IsWindow(window)) return nullptr;
    detail::WindowsState& state = detail::Windows();
    WindowHandle old;
    {
        std::lock_guard lock(state.mutex);
        old = state.focus;
        // Setting the same window again sends no message.
        if (old == window) return old;
        state.focus = window;
    }
    // Messages go out after the lock is released. The old window's loss comes before the new one's
    // gain, and each message names the other window.
    if (old) SendWindowMessage(old, WM_KILLFOCUS, reinterpret_cast<std::uintptr_t>(window), 0);
    if (window) SendWindowMessage(window, WM_SETFOCUS, reinterpret_cast<std::uintptr_t>(old), 0);
    return old;
}

WindowHandle GetFocus()
{
    detail::WindowsState& state = detail::Windows();
    std::lock_guard lock(state.mutex);
    // A focus handle whose record is gone answers null.
    if (!FindWindowRecord(state.focus)) return nullptr;
    return state.focus;
}

// ---- Properties and procedures

bool SetWindowProperty(WindowHandle window, std::string_view name, void* value)
{
    // A null value is refused, so a null from GetWindowProperty means there is no property. Names
    // are folded for the key and kept as given beside the value.
    if (name.empty() || !value) return false;
    return WithWindow(window, false, [&](WindowRecord& record) {
        record.properties[detail::FoldAsciiCase(name)] = {std::string(name), value};
        return true;
    });
}

void* GetWindowProperty(WindowHandle window, std::string_view name)
{
    return WithWindow(window, static_cast<void*>(nullptr), [&](WindowRecord& record) {
        auto it = record.properties.find(detail::FoldAsciiCase(name));
        return it == record.properties.end() ? nullptr : it->second.second;
    });
}

void* RemoveWindowProperty(WindowHandle window, std::string_view name)
{
    return WithWindow(window, static_cast<void*>(nullptr), [&](WindowRecord& record) -> void* {
        auto it = record.properties.find(detail::FoldAsciiCase(name));
        if (it == record.properties.end()) return nullptr;
        void* value = it->second.second;
        record.properties.erase(it);
        return value;
    });
}

WindowProc GetWindowProcedure(WindowHandle window)
{
    return WithWindow(window, WindowProc{nullptr},
                      [](WindowRecord& record) { return record.procedure; });
}

WindowProc SetWindowProcedure(WindowHandle window, WindowProc procedure)
{
    // Null is refused. The previous procedure is answered so that it can be chained through
    // CallWindowProcedure.
    if (!procedure) return nullptr;
    return WithWindow(window, WindowProc{nullptr}, [&](WindowRecord& record) {
        WindowProc previous = record.procedure;
        record.procedure = procedure;
        return previous;
    });
}

// ---- Messages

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
    // An invalid window answers 0, the same as a procedure that answers 0.
    if (!procedure) return 0;
    return procedure(window, message, wParam, lParam);
}

bool PostWindowMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                       std::intptr_t lParam)
{
    // The window is checked now and again at delivery, so a message for a window destroyed in
    // between is dropped.
    if (!IsWindow(window)) return false;
    QueueState& queue = Queue();
    std::lock_guard lock(queue.mutex);
    queue.posted.push_back({window, message, wParam, lParam});
    return true;
}

std::intptr_t DefaultWindowProcedure(WindowHandle window, std::uint32_t message,
                                     std::uintptr_t wParam, std::intptr_t lParam)
{
    switch (message) {
        case WM_SETTEXT: {
            const char* text = reinterpret_cast<const char*>(lParam);
            return WithWindow(window, std::intptr_t{0}, [&](WindowRecord& record) {
                record.text = text ? text : "";
                return std::intptr_t{1};
            });
        }
        case WM_GETTEXT: {
            char* buffer = reinterpret_cast<char*>(lParam);
            // wParam is the buffer size including the terminator. At most wParam - 1 bytes are
            // copied, and the count without the terminator is answered.
            if (!buffer || wParam == 0) return 0;
            return WithWindow(window, std::intptr_t{0}, [&](WindowRecord& record) {
                const std::size_t count = std::min<std::size_t>(record.text.size(), wParam - 1);
                std::copy_n(record.text.data(), count, buffer);
                buffer[count] = '\0';
                return static_cast<std::intptr_t>(count);
            });
        }
        case WM_GETTEXTLENGTH:
            return WithWindow(window, std::intptr_t{0}, [](WindowRecord& record) {
                return static_cast<std::intptr_t>(record.text.size());
            });
        case WM_SETFONT:
            WithWindow(window, false, [&](WindowRecord& record) {
                record.font = reinterpret_cast<FontHandle>(wParam);
                return true;
            });
            // A nonzero lParam asks for a repaint after the font change.
            if (lParam != 0) InvalidateRect(window, nullptr, true);
            return 0;
        case WM_GETFONT:
            return WithWindow(window, std::intptr_t{0}, [](WindowRecord& record) {
                return reinterpret_cast<std::intptr_t>(record.font);
            });
        case WM_ERASEBKGND: {
            // Fills the client area with the class background brush and answers 1. Without a brush
            // nothing is drawn and the answer is 0.
            const BrushHandle background =
                WithWindow(window, BrushHandle{nullptr},
                           [](WindowRecord& record) { return record.background; });
            const std::optional<Rect> client = GetClientRect(window);
            if (!background || !client) return 0;
            FillRect(reinterpret_cast<DcHandle>(wParam), *client, background);
            return 1;
        }
        case WM_PAINT: {
            // Paints nothing; the window is only taken through BeginPaint and EndPaint.
            PaintStruct paint;
            BeginPaint(window, &paint);
            EndPaint(window, paint);
            return 0;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX: {
            const DcHandle dc = reinterpret_cast<DcHandle>(wParam);
            // Edit and list box fields get white with the window brush; other controls get the 240
            // grey face with the face brush. Text is black in both cases.
            const bool field = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
            const ColorRef face = MakeRgb(240, 240, 240);
            SetTextColor(dc, MakeRgb(0, 0, 0));
            SetBkColor(dc, field ? MakeRgb(255, 255, 255) : face);
            return reinterpret_cast<std::intptr_t>(field ? SystemWindowBrush() : SystemFaceBrush());
        }
        case kMessageClose:
            // Closing destroys the window at once.
            DestroyWindow(window);
            return 0;
        default:
            return 0;
    }
}

// ---- Timers

std::uintptr_t SetTimer(WindowHandle window, std::uintptr_t id, std::uint32_t elapse)
{
    // Id 0 is refused. Setting an existing window and id again only restarts that timer with the
    // new period, and a period of 0 is scheduled 1 ms ahead.
    if (id == 0 || !IsWindow(window)) return 0;
    const std::uint64_t due = GetSteadyMilliseconds() + std::max<std::uint32_t>(elapse, 1);
    QueueState& queue = Queue();
    std::lock_guard lock(queue.mutex);
    for (Timer& timer : queue.timers) {
        if (timer.window == window && timer.id == id) {
            timer.elapse = elapse;
            timer.due = due;
            return id;
        }
    }
    queue.timers.push_back({window, id, elapse, due});
    return id;
}

bool KillTimer(WindowHandle window, std::uintptr_t id)
{
    QueueState& queue = Queue();
    std::lock_guard lock(queue.mutex);
    return std::erase_if(queue.timers, [&](const Timer& timer) {
               return timer.window == window && timer.id == id;
           }) > 0;
}

namespace detail {

bool NextTimerDue(std::uint64_t* due)
{
    QueueState& queue = Queue();
    std::lock_guard lock(queue.mutex);
    bool found = false;
    for (const Timer& timer : queue.timers) {
        // Keeps the earliest due time; *due is left alone when there are no timers.
        if (!found || timer.due < *due) *due = timer.due;
        found = true;
    }
    return found;
}

void PostDueTimers(std::uint64_t now)
{
    QueueState& queue = Queue();
    std::lock_guard lock(queue.mutex);
    for (Timer& timer : queue.timers) {
        if (timer.due > now) continue;
        queue.posted.push_back({timer.window, WM_TIMER, timer.id, 0});
        // Each due timer posts one WM_TIMER, however late it is, and its next due time counts from
        // now: elapse 100, due 1000 and now 1350 post one message and set due to 1450.
        timer.due = now + std::max<std::uint32_t>(timer.elapse, 1);
    }
}

bool DeliverPosted()
{
    // Messages posted while these are delivered wait for the next round, so that a handler that
    // posts to itself cannot keep one round going for ever.
    std::deque<PostedMessage> round;
    {
        QueueState& queue = Queue();
        std::lock_guard lock(queue.mutex);
        round.swap(queue.posted);
    }
    for (const PostedMessage& m : round) {
        if (IsWindow(m.window)) SendWindowMessage(m.window, m.message, m.wParam, m.lParam);
    }
    // True when the round held any message, even one that was dropped.
    return !round.empty();
}

void PaintAll()
{
    // Parents before their children, windows in creation order.
    std::vector<WindowHandle> order;
    {
        WindowsState& state = Windows();
        std::lock_guard lock(state.mutex);
        std::vector<WindowHandle> stack;
        // Top-level windows are pushed newest first so the oldest is popped first, and children
        // are pushed the same way. This gives a depth-first order such as A, A's first child, A's
        // second child, B.
        for (auto it = state.windows.rbegin(); it != state.windows.rend(); ++it) {
            if (it->second.topLevel) stack.push_back(MakeWindowHandle(it->first));
        }
        while (!stack.empty()) {
            WindowHandle window = stack.back();
            stack.pop_back();
            order.push_back(window);
            const WindowRecord* record = FindWindowRecord(window);
            if (!record) continue;
            for (auto it = record->children.rbegin(); it != record->children.rend(); ++it) {
                stack.push_back(*it);
            }
        }
    }
    // UpdateWindow runs after the lock is released, because painting calls the procedures.
    for (WindowHandle window : order) UpdateWindow(window);
}

}  // namespace detail

namespace control {

// Makes a visible top-level record directly, with no class lookup and no WM_CREATE, and gives it
// DefaultWindowProcedure. It shares the handle counter with CreateWindowEx.
WindowHandle AddTopLevelWindow(std::string_view className, std::string_view title,
                               const Rect& windowRect)
{
    detail::WindowsState& state = detail::Windows();
    std::lock_guard lock(state.mutex);
    std::uintptr_t value = state.nextHandle;
    state.nextHandle += 4;
    WindowRecord& window = state.windows[value];
    window.className = className;
    window.text = Utf8ToAnsiCodePage(title);
    window.rect = windowRect;
    window.procedure = DefaultWindowProcedure;
    window.style = WS_VISIBLE;
    window.hasUpdate = true;
    window.update = Rect{0, 0, windowRect.Width(), windowRect.Height()};
    window.erase = true;
    return MakeWindowHandle(value);
}

bool SetWindowFrame(WindowHandle window, const Rect& frame)
{
    // Negative frame widths are refused. A new frame changes the client size without WM_SIZE, and
    // SurfaceOf remakes the surface on its next use.
    if (frame.left < 0 || frame.top < 0 || frame.right < 0 || frame.bottom < 0) return false;
    return WithWindow(window, false, [&](WindowRecord& record) {
        record.frame = frame;
        return true;
    });
}

void SetScreenSize(const Size& size)
{
    detail::WindowsState& state = detail::Windows();
    std::lock_guard lock(state.mutex);
    state.screen = size;
}

std::vector<WindowHandle> Windows()
{
    detail::WindowsState& state = detail::Windows();
    std::lock_guard lock(state.mutex);
    std::vector<WindowHandle> handles;
    // Every record in handle order, oldest first, including children and windows being destroyed.
    for (const auto& [value, window] : state.windows) handles.push_back(MakeWindowHandle(value));
    return handles;
}

void RefuseClassRegistrations(bool refuse)
{
    ClassesState& state = Classes();
    std::lock_guard lock(state.mutex);
    state.refuse = refuse;
}

}  // namespace control

namespace detail {

// nextHandle is not reset, so handles from before the reset stay invalid. Registered classes are
// kept, and only the refusal is cleared before the other parts reset.
void ResetWindows()
{
    {
        WindowsState& state = Windows();
        std::lock_guard lock(state.mutex);
        // Records do not free their surfaces themselves, so the surfaces are given back before the
        // map is cleared.
        for (auto& [value, record] : state.windows) FreeSurface(record);
        state.windows.clear();
        state.screen = Size{1920, 1080};
        state.focus = nullptr;
    }
    {
        QueueState& queue = Queue();
        std::lock_guard lock(queue.mutex);
        queue.posted.clear();
        queue.timers.clear();
    }
    ClassesState& classes = Classes();
    std::lock_guard lock(classes.mutex);
    classes.refuse = false;
    ResetControls();
    ResetDialogs();
    ResetInput();
    ResetDrawing();
    ResetGdi();
}

}  // namespace detail
}  // namespace platform
