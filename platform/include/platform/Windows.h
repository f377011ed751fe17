#pragma once
// Windows: opaque handles to window records held by the stand-in. Top-level windows of the
// host are added by the harness (platform/Control.h); the plug-in creates child windows of
// registered window classes, finds windows, reads and changes their placement, text and
// styles, hangs named properties on them, replaces their window procedure and sends or posts
// them messages. Sent messages are delivered synchronously to the current procedure; posted
// ones wait in one queue until the message loop (a modal dialog, or the harness) delivers them.
// Every function accepts any handle: a null, destroyed or unknown handle fails cleanly.
//
// Children keep their creation order, which is both their z order (the first created on top)
// and their tab order. Destroying a window destroys its children before it. Window texts are held
// in the ANSI code page (the "A" functions); GetWindowTitle and SetWindowTitle convert to and
// from UTF-8 for the harness and the host.
//
// The window system runs on one thread; only PostWindowMessage may be called from any thread.

#include "platform/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A window procedure: (window, message, first parameter, second parameter) -> result.
using WindowProc = std::intptr_t (*)(WindowHandle window, std::uint32_t message,
                                     std::uintptr_t wParam, std::intptr_t lParam);

// Message numbers (the values Windows uses; platform/WindowMessages.h has the others).
inline constexpr std::uint32_t kMessageDestroy = 0x0002;    // the window is being destroyed
inline constexpr std::uint32_t kMessageClose = 0x0010;      // asked to close
inline constexpr std::uint32_t kMessageNcDestroy = 0x0082;  // last message a window gets
inline constexpr std::uint32_t kMessageUser = 0x0400;       // first message free for programs

// ---- Window classes

// A window class: what RegisterWindowClass takes and GetWindowClassInfo answers. background is
// the brush WM_ERASEBKGND fills with (null: none).
struct WindowClass {
    std::uint32_t style = 0;
    WindowProc procedure = nullptr;
    ModuleHandle instance = nullptr;
    BrushHandle background = nullptr;
    std::string className;
};

// The system classes "BUTTON", "ComboBox", "EDIT" and "STATIC" exist from the start, with no
// instance. GetWindowClassInfo finds a class by name (ASCII case-insensitive): one registered
// with the instance first, else a system class. False, leaving *info alone, when none exists.
bool GetWindowClassInfo(ModuleHandle instance, std::string_view className, WindowClass* info);

// Registers the class. False for an empty name or a null procedure, when a class of that name
// is registered with the same instance already, or while the harness refuses registrations.
bool RegisterWindowClass(const WindowClass& windowClass);

// ---- Creation and destruction

// What WM_CREATE carries in lParam.
struct CreateParams {
    void* param = nullptr;
    ModuleHandle instance = nullptr;
    std::uintptr_t id = 0;
    WindowHandle parent = nullptr;
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t y = 0;
    std::int32_t x = 0;
    std::uint32_t style = 0;
    std::string_view text;  // ANSI
    std::string_view className;
    std::uint32_t extendedStyle = 0;
};

// Creates a window of the class (found as GetWindowClassInfo finds it) with the text (ANSI),
// styles, position and size (in the parent's client coordinates for a WS_CHILD window, else on
// the screen), parent, control id (menuOrId, for a child) and instance, and sends it WM_CREATE;
// a window of a class with a background brush is erased at its first paint. Null when the class
// is unknown, a WS_CHILD window has no valid parent, or WM_CREATE answers -1 (the window is then
// destroyed).
WindowHandle CreateWindowEx(std::uint32_t extendedStyle, std::string_view className,
                            std::string_view text, std::uint32_t style, std::int32_t x,
                            std::int32_t y, std::int32_t width, std::int32_t height,
                            WindowHandle parent, std::uintptr_t menuOrId, ModuleHandle instance,
                            void* param);

// Destroys the window: it receives kMessageDestroy while its children still exist, then the
// children are destroyed (newest first), then it receives kMessageNcDestroy, after which the
// handle is invalid and its properties and timers are gone. A focus inside gets WM_KILLFOCUS
// and goes to nobody. False for an invalid handle.
bool DestroyWindow(WindowHandle window);

// True while the handle names a window that has not been destroyed.
bool IsWindow(WindowHandle window);

// ---- Finding windows

// The first top-level window (most recently added first) whose class name equals className
// (ASCII case-insensitive) and whose title equals title (UTF-8, exactly); nullopt matches any.
// Null when there is none.
WindowHandle FindTopLevelWindow(std::optional<std::string_view> className,
                                std::optional<std::string_view> title);

// The parent of a child window (for a top-level window: null; a dialog's owner is not its
// parent).
WindowHandle GetParent(WindowHandle window);
// The owner of a top-level window (a dialog's owner); null for children and unowned windows.
WindowHandle GetOwner(WindowHandle window);
// The children in creation order (tab and z order).
std::vector<WindowHandle> GetChildWindows(WindowHandle window);
// The first child (creation order) with the control id; null when none has it.
WindowHandle GetDlgItem(WindowHandle window, std::int32_t id);
// The control id of a child window (0 for a top-level or invalid window).
std::int32_t GetDlgCtrlID(WindowHandle window);

// ---- Class, text, styles and window data

// The class name and title (UTF-8); empty for an invalid handle.
std::string GetWindowClassName(WindowHandle window);
std::string GetWindowTitle(WindowHandle window);
// Sets the text from UTF-8 directly, without messages.
bool SetWindowTitle(WindowHandle window, std::string_view title);

// The window text through WM_SETTEXT and WM_GETTEXT, in the ANSI code page. GetWindowTextA reads
// at most maxCount - 1 bytes, GetWindowTextW at most maxCount - 1 UTF-16 units (so that the text
// fits a buffer of maxCount with its terminator); both answer an empty text for maxCount < 1.
bool SetWindowTextA(WindowHandle window, std::string_view text);
std::string GetWindowTextA(WindowHandle window, std::int32_t maxCount);
std::u16string GetWindowTextW(WindowHandle window, std::int32_t maxCount);

// GWL_STYLE, GWL_EXSTYLE, GWLP_WNDPROC, GWLP_HINSTANCE, GWLP_ID and GWLP_USERDATA; 0 for an
// invalid handle or index. Setting answers the previous value.
std::intptr_t GetWindowLongPtr(WindowHandle window, int index);
std::intptr_t SetWindowLongPtr(WindowHandle window, int index, std::intptr_t value);

// ---- Placement

// The window rectangle in screen coordinates; nullopt for an invalid handle.
std::optional<Rect> GetWindowRect(WindowHandle window);

// The client rectangle: left = top = 0, right and bottom = client width and height;
// nullopt for an invalid handle. The client area is the window rectangle minus the frame.
std::optional<Rect> GetClientRect(WindowHandle window);

// Converts a point from the client coordinates of one window to those of another (null: the
// screen); nullopt when a non-null window is invalid.
std::optional<Point> MapWindowPoint(WindowHandle from, WindowHandle to, Point point);

// Sets the window rectangle (in the parent's client coordinates for a child, on the screen for
// a top-level window); the client area keeps its frame. A changed size sends WM_SIZE; repaint
// invalidates the window. Fails for an invalid handle or a negative width or height.
bool MoveWindow(WindowHandle window, const Rect& windowRect, bool repaint = true);
bool MoveWindow(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                std::int32_t height, bool repaint);

// Moves the window's top-left corner to the point, keeping its size.
bool SetWindowOrigin(WindowHandle window, const Point& topLeft);

// The size of the screen's work area in pixels (set by the harness; 1920 x 1080 by default).
Size GetScreenSize();

// ---- Visibility, enabling and focus

// SW_HIDE hides the window, every other command shows it; answers whether it was visible.
// Showing or hiding sends WM_SHOWWINDOW and invalidates the parent's area under the window. A
// hidden window keeps the focus when it has it, and still gets the keys.
bool ShowWindow(WindowHandle window, int command);
// Visible: the window and every ancestor have WS_VISIBLE.
bool IsWindowVisible(WindowHandle window);
bool EnableWindow(WindowHandle window, bool enable);
bool IsWindowEnabled(WindowHandle window);

// Gives the window the keyboard focus: the window losing it gets WM_KILLFOCUS (wParam the new
// one), the new one WM_SETFOCUS (wParam the old one). Answers the previous focus; null, changing
// nothing, for an invalid handle. A null window takes the focus away.
WindowHandle SetFocus(WindowHandle window);
WindowHandle GetFocus();
// Whether the virtual key is held down now: the high bit (0x8000) of the result.
std::int16_t GetKeyState(std::uint32_t virtualKey);

// ---- Properties and procedures

// Named properties of a window. Names compare ASCII case-insensitively.
// Set fails for an invalid handle, an empty name or a null value. Get answers null when
// the property is absent. Remove returns the removed value (null when it was absent).
bool SetWindowProperty(WindowHandle window, std::string_view name, void* value);
void* GetWindowProperty(WindowHandle window, std::string_view name);
void* RemoveWindowProperty(WindowHandle window, std::string_view name);

// The window's current procedure (null for an invalid handle).
WindowProc GetWindowProcedure(WindowHandle window);

// Replaces the window's procedure and returns the previous one, which the new procedure
// passes unhandled messages to (CallWindowProcedure) and which can be put back later.
// Returns null, changing nothing, for an invalid handle or a null procedure.
WindowProc SetWindowProcedure(WindowHandle window, WindowProc procedure);

// ---- Messages

// Calls the given procedure with the message; a null procedure means DefaultWindowProcedure.
std::intptr_t CallWindowProcedure(WindowProc procedure, WindowHandle window, std::uint32_t message,
                                  std::uintptr_t wParam, std::intptr_t lParam);

// Delivers the message to the window's current procedure and returns its result;
// 0 for an invalid handle.
std::intptr_t SendWindowMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                std::intptr_t lParam);

// Queues the message for the window, from any thread; the message loop delivers it. False for
// an invalid handle.
bool PostWindowMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                       std::intptr_t lParam);

// The system's default handling: WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH keep and read the
// window text; WM_SETFONT and WM_GETFONT the window's font; WM_ERASEBKGND fills with the class's
// background brush; WM_PAINT validates; WM_CTLCOLOR* answer the system colours; kMessageClose
// destroys the window. Everything else is ignored and answers 0.
std::intptr_t DefaultWindowProcedure(WindowHandle window, std::uint32_t message,
                                     std::uintptr_t wParam, std::intptr_t lParam);

// ---- Timers

// A timer of the window with this id (replacing one with the same id) that posts WM_TIMER
// (wParam the id) every elapse milliseconds of the steady clock (platform/Clock.h); a timer that
// fell behind fires once. Answers the id; 0 for an invalid window or an id of 0.
std::uintptr_t SetTimer(WindowHandle window, std::uintptr_t id, std::uint32_t elapse);
bool KillTimer(WindowHandle window, std::uintptr_t id);

}  // namespace platform
