#pragma once
// The window system's records, shared by the sources of the stand-in (windows, system controls,
// painting, dialogs, input and 2D drawing); not part of its interface.
//
// The records live in one map guarded by one recursive lock. A procedure is never called while
// the lock is held: callers copy what they need under WithWindow and call out afterwards.

#include "platform/Control.h"
#include "platform/Drawing2D.h"
#include "platform/Windows.h"

#include <cairo.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace platform::detail {

struct WindowRecord {
    std::string className;
    std::string text;  // ANSI
    Rect rect;         // in the parent's client coordinates (children) or on the screen
    Rect frame;        // widths of the frame on each side
    WindowProc procedure = nullptr;
    std::map<std::string, std::pair<std::string, void*>> properties;  // by folded name
    bool topLevel = true;
    bool destroying = false;
    WindowHandle parent = nullptr;
    WindowHandle owner = nullptr;
    std::vector<WindowHandle> children;  // creation order
    std::uint32_t style = 0;
    std::uint32_t extendedStyle = 0;
    std::int32_t id = 0;
    ModuleHandle instance = nullptr;
    std::intptr_t userData = 0;
    BrushHandle background = nullptr;
    FontHandle font = nullptr;
    // The update rectangle (client coordinates) and whether its paint erases first.
    bool hasUpdate = false;
    Rect update;
    bool erase = false;
    cairo_surface_t* surface = nullptr;  // client size, ARGB32; made on first use
};

struct WindowsState {
    std::recursive_mutex mutex;
    std::map<std::uintptr_t, WindowRecord> windows;  // by handle value, so oldest first
    std::uintptr_t nextHandle = 0x10010;             // never reset: handles are not reused
    Size screen{1920, 1080};
    WindowHandle focus = nullptr;

    // The windows still alive when the process ends give their surfaces back.
    ~WindowsState();
};

WindowsState& Windows();

inline std::uintptr_t HandleValue(WindowHandle window)
{
    return reinterpret_cast<std::uintptr_t>(window);
}
inline WindowHandle MakeWindowHandle(std::uintptr_t value)
{
    return reinterpret_cast<WindowHandle>(value);
}

// The record of a live window, or null; the caller holds the lock.
WindowRecord* FindWindowRecord(WindowHandle window);

// f(record) under the lock for a live window; fallback when there is none.
template <class F, class R>
R WithWindow(WindowHandle window, R fallback, F f)
{
    WindowsState& state = Windows();
    std::lock_guard lock(state.mutex);
    WindowRecord* record = FindWindowRecord(window);
    if (!record) return fallback;
    return f(*record);
}

// The client size of the window (0 x 0 for an invalid one).
Size ClientSize(const WindowRecord& record);
// The window's surface, made or remade at its client size; null for an empty client area. The
// caller holds the lock.
cairo_surface_t* SurfaceOf(WindowRecord& record);
void FreeSurface(WindowRecord& record);

// The system classes' procedures (SystemControls.cpp) and the dialog class's.
std::intptr_t ButtonProcedure(WindowHandle, std::uint32_t, std::uintptr_t, std::intptr_t);
std::intptr_t ComboBoxProcedure(WindowHandle, std::uint32_t, std::uintptr_t, std::intptr_t);
std::intptr_t EditProcedure(WindowHandle, std::uint32_t, std::uintptr_t, std::intptr_t);
std::intptr_t StaticProcedure(WindowHandle, std::uint32_t, std::uintptr_t, std::intptr_t);
std::intptr_t DialogClassProcedure(WindowHandle, std::uint32_t, std::uintptr_t, std::intptr_t);
inline constexpr const char* kDialogClassName = "#32770";

// The colour answer of a control's parent for WM_CTLCOLOR*: the parent's brush, or the system's
// when the parent answers none.
BrushHandle ControlColors(WindowHandle control, std::uint32_t message, DcHandle dc);

// A solid brush of a system colour: made once, never deleted, not counted as a live object.
BrushHandle SystemColorBrush(ColorRef color);
// Whether mouse input over the window goes to its parent instead (a static control).
bool IsTransparentToMouse(WindowHandle window);
// Whether the window is a combo box (of the system class or a class built on it).
bool IsComboBox(WindowHandle window);

// Messages and timers (Windows.cpp). DeliverPosted answers whether it delivered any.
bool DeliverPosted();
void PaintAll();
// The earliest due time of a timer (steady milliseconds); false when there is none.
bool NextTimerDue(std::uint64_t* due);
// Posts WM_TIMER for every timer due at now and sets its next due time.
void PostDueTimers(std::uint64_t now);

// Dialog manager (Dialogs.cpp): the innermost running modal dialog holding the window (or null),
// and whether it took the key as a dialog key.
WindowHandle ModalDialogOf(WindowHandle window);
bool DialogKey(WindowHandle dialog, WindowHandle focus, std::uint32_t virtualKey, bool shift);

// Key state (Input.cpp).
void SetKeyDown(std::uint32_t virtualKey, bool down);

// Text in a cairo context (TextLayout.cpp): the family or its stand-in, UTF-8 text laid out in
// the rectangle. weight 100..900; pixelSize the em size in pixels; horizontal 0 left, 1 centre, 2
// right; vertical 0 top, 1 centre, 2 bottom; wrap at the rectangle's width.
struct TextStyle {
    std::string family;
    int weight = 400;
    bool italic = false;
    double pixelSize = 16.0;
    int horizontal = 0;
    int vertical = 0;
    bool wrap = false;
};
// Draws the text with the context's current source (or, without draw, only measures it);
// answers the extent the text takes (in the rectangle's coordinates).
RectF DrawTextInRect(cairo_t* cr, const std::string& text, const RectF& rect,
                     const TextStyle& style, bool draw = true);
// The extent (width, height) the text takes in one line with the style, without drawing it.
RectF MeasureTextLine(const std::string& text, const TextStyle& style);
// The family that stands in for a family that is not installed.
std::string ResolveFontFamily(const std::string& family);

// Drawing records and resource failures (Drawing2D.cpp).
void RecordDrawing(control::DrawRecord record);
bool DrawingResourcesFail();

// Painting resets (Gdi.cpp, SystemControls.cpp, Dialogs.cpp, Drawing2D.cpp, Input.cpp).
void ResetGdi();
void ResetControls();
void ResetDialogs();
void ResetDrawing();
void ResetInput();
// A control's data is dropped when its window is destroyed.
void ForgetControl(WindowHandle window);

}  // namespace platform::detail
