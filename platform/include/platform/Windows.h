#pragma once
// Windows: opaque handles to window records held by the stand-in. Top-level windows of the
// host are added by the harness (platform/Control.h); the plug-in finds them, reads and
// changes their placement, hangs named properties on them, replaces their window procedure
// and sends them messages. Messages are delivered synchronously to the current procedure.
// Every function accepts any handle: a null, destroyed or unknown handle fails cleanly.

#include "platform/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A window procedure: (window, message, first parameter, second parameter) -> result.
using WindowProc = std::intptr_t (*)(WindowHandle window, std::uint32_t message,
                                     std::uintptr_t wParam, std::intptr_t lParam);

// Message numbers (the values Windows uses).
inline constexpr std::uint32_t kMessageDestroy = 0x0002;    // the window is being destroyed
inline constexpr std::uint32_t kMessageClose = 0x0010;      // asked to close
inline constexpr std::uint32_t kMessageNcDestroy = 0x0082;  // last message a window gets
inline constexpr std::uint32_t kMessageUser = 0x0400;       // first message free for programs

// The first top-level window (most recently added first) whose class name equals className
// (ASCII case-insensitive) and whose title equals title (exactly); nullopt matches any.
// Null when there is none.
WindowHandle FindTopLevelWindow(std::optional<std::string_view> className,
                                std::optional<std::string_view> title);

// True while the handle names a window that has not been destroyed.
bool IsWindow(WindowHandle window);

// The class name and title; empty for an invalid handle.
std::string GetWindowClassName(WindowHandle window);
std::string GetWindowTitle(WindowHandle window);
bool SetWindowTitle(WindowHandle window, std::string_view title);

// The window rectangle in screen coordinates; nullopt for an invalid handle.
std::optional<Rect> GetWindowRect(WindowHandle window);

// The client rectangle: left = top = 0, right and bottom = client width and height;
// nullopt for an invalid handle. The client area is the window rectangle minus the frame.
std::optional<Rect> GetClientRect(WindowHandle window);

// Sets the window rectangle (screen coordinates); the client area keeps its frame.
// Fails for an invalid handle or a rectangle of negative width or height.
bool MoveWindow(WindowHandle window, const Rect& windowRect);

// Moves the window's top-left corner to the point, keeping its size.
bool SetWindowOrigin(WindowHandle window, const Point& topLeft);

// The size of the screen's work area in pixels (set by the harness; 1920 x 1080 by default).
Size GetScreenSize();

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

// Calls the given procedure with the message; a null procedure means DefaultWindowProcedure.
std::intptr_t CallWindowProcedure(WindowProc procedure, WindowHandle window, std::uint32_t message,
                                  std::uintptr_t wParam, std::intptr_t lParam);

// Delivers the message to the window's current procedure and returns its result;
// 0 for an invalid handle.
std::intptr_t SendWindowMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                std::intptr_t lParam);

// The system's default handling: kMessageClose destroys the window; everything else is
// ignored. Returns 0.
std::intptr_t DefaultWindowProcedure(WindowHandle window, std::uint32_t message,
                                     std::uintptr_t wParam, std::intptr_t lParam);

// Destroys the window: its procedure receives kMessageDestroy and then kMessageNcDestroy,
// after which the handle is invalid and its properties are gone. False for an invalid handle.
bool DestroyWindow(WindowHandle window);

}  // namespace platform
