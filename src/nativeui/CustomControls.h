#pragma once
// The plug-in's own window classes, each a superclass of a system class: "CustomButton" (BUTTON)
// and "CustomCombobox" (ComboBox) paint themselves in the UI theme's colours and take part in a
// hover protocol with their parent; "CustomToolEdit" (EDIT) is a numeric field that filters keys
// and tells its parent of commits and steps; "CustomStatic" (STATIC) passes everything on. Also
// the dialog helpers that put these controls in place of template items.
//
// Everything runs on the host's main thread; the records are plain process-wide variables.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/Types.h"
#include "platform/WindowMessages.h"
#include "platform/Windows.h"

// One per class: whether the class has been registered (set even when the registration failed,
// which is not retried) and the system class's procedure that unhandled messages go to.
struct ClassRecord {
    bool registered = false;
    platform::WindowProc baseProcedure = nullptr;
};

extern ClassRecord gCustomButtonClass;
extern ClassRecord gCustomComboboxClass;
extern ClassRecord gCustomStaticClass;
extern ClassRecord gCustomToolEditClass;

// The hover records of a painted class: the control under the mouse, the control that last told
// its parent it is hovered, and (buttons only) the control with the keyboard focus. Only compared
// with window handles, never followed.
struct HoverRecords {
    platform::WindowHandle hotControl = nullptr;
    platform::WindowHandle announcedControl = nullptr;
    platform::WindowHandle focusedControl = nullptr;
};

extern HoverRecords gCustomButtonHover;
extern HoverRecords gCustomComboboxHover;

// The messages of the protocol.
// Control to parent: the control (wParam) is hovered; parent to control (wParam 0): the mouse
// has left it.
inline constexpr uint32_t HoverNotice = platform::WM_USER + 64;
// Control to the announced control: repaint.
inline constexpr uint32_t RepaintNotice = platform::WM_USER + 65;
// CustomToolEdit to parent as WM_COMMAND with this whole wParam (lParam the edit): commit.
inline constexpr std::uintptr_t EditCommitNotice = 5142;
// CustomToolEdit to parent (wParam 0, lParam the edit): step the value up or down.
inline constexpr uint32_t StepUpNotice = platform::WM_USER;
inline constexpr uint32_t StepDownNotice = platform::WM_USER + 1;

inline constexpr char kCustomButtonClassName[] = "CustomButton";
inline constexpr char kCustomComboboxClassName[] = "CustomCombobox";
inline constexpr char kCustomStaticClassName[] = "CustomStatic";
inline constexpr char kCustomToolEditClassName[] = "CustomToolEdit";

// Creation, with the arguments of CreateWindowEx after the class name (text in the ANSI code
// page). Registers the class first when its record says it is not registered; answers what
// CreateWindowEx answers for the class name (null when the class could not be registered).
platform::WindowHandle CreateCustomButton(uint32_t extendedStyle, std::string_view text,
                                          uint32_t style, int32_t x, int32_t y, int32_t width,
                                          int32_t height, platform::WindowHandle parent,
                                          std::uintptr_t id, platform::ModuleHandle instance,
                                          void* param);
platform::WindowHandle CreateCustomCombobox(uint32_t extendedStyle, std::string_view text,
                                            uint32_t style, int32_t x, int32_t y, int32_t width,
                                            int32_t height, platform::WindowHandle parent,
                                            std::uintptr_t id, platform::ModuleHandle instance,
                                            void* param);
platform::WindowHandle CreateCustomStatic(uint32_t extendedStyle, std::string_view text,
                                          uint32_t style, int32_t x, int32_t y, int32_t width,
                                          int32_t height, platform::WindowHandle parent,
                                          std::uintptr_t id, platform::ModuleHandle instance,
                                          void* param);
platform::WindowHandle CreateCustomToolEdit(uint32_t extendedStyle, std::string_view text,
                                            uint32_t style, int32_t x, int32_t y, int32_t width,
                                            int32_t height, platform::WindowHandle parent,
                                            std::uintptr_t id, platform::ModuleHandle instance,
                                            void* param);

// Registration under the instance, once: copies the system class, keeps its procedure in the
// record and registers the copy under the custom name with the custom procedure in front. The
// registration's result is not examined; the record is marked registered either way.
void RegisterCustomButtonClass(platform::ModuleHandle instance);
void RegisterCustomComboboxClass(platform::ModuleHandle instance);
void RegisterCustomStaticClass(platform::ModuleHandle instance);
void RegisterCustomToolEditClass(platform::ModuleHandle instance);
// The registration of one class on a record (the four above use their own records).
void RegisterCustomClass(ClassRecord& record, const char* className, const char* baseClassName,
                         platform::WindowProc procedure, platform::ModuleHandle instance);

// The class procedures.
std::intptr_t CustomButtonProc(platform::WindowHandle window, uint32_t message,
                               std::uintptr_t wParam, std::intptr_t lParam);
std::intptr_t CustomComboboxProc(platform::WindowHandle window, uint32_t message,
                                 std::uintptr_t wParam, std::intptr_t lParam);
std::intptr_t CustomStaticProc(platform::WindowHandle window, uint32_t message,
                               std::uintptr_t wParam, std::intptr_t lParam);
std::intptr_t CustomToolEditProc(platform::WindowHandle window, uint32_t message,
                                 std::uintptr_t wParam, std::intptr_t lParam);

// The width and height a check box or option button needs to show its text (UTF-8) whole on one
// line, at least `height` high: the box, its gap and the text in the bold face it is painted in
// while hot or focused. 0 by 0 while the drawing resources are missing (nothing is painted then).
platform::Size CheckButtonExtent(std::string_view utf8, int32_t height);
// The width and height the text (ANSI) takes in one line with the GDI font the window paints
// it with; nullopt when the window cannot be measured.
std::optional<platform::Size> WindowTextExtent(platform::WindowHandle window,
                                               platform::FontHandle font, std::string_view ansi);

// The child window's rectangle in the parent's client coordinates; nullopt without the child or
// its place.
std::optional<platform::Rect> ChildClientRect(platform::WindowHandle parent,
                                              platform::WindowHandle child);

// Puts a CustomButton (CustomCombobox) in place of the dialog's item: same place, size, id and
// text (at most 63 characters), the dialog's instance, style | WS_CHILD | WS_VISIBLE |
// WS_TABSTOP, no font. Being created last, it comes last in the tab order. Null, changing
// nothing, when the dialog has no such item.
platform::WindowHandle ReplaceWithCustomButton(platform::WindowHandle dialog, int32_t id,
                                               uint32_t style);
platform::WindowHandle ReplaceWithCustomCombobox(platform::WindowHandle dialog, int32_t id,
                                                 uint32_t style);

// Gives the dialog's item the font (when not null; no redraw) and the text (ANSI, when not null);
// answers the item.
platform::WindowHandle SetDlgItemFontAndText(platform::WindowHandle dialog, int32_t id,
                                             platform::FontHandle font, const char* text);

// A parent's part of the hover protocol. On its own WM_MOUSEMOVE (the pointer is over its
// background): tells the last hovered child that the mouse has left it and forgets it.
void ResetHoveredChild(platform::WindowHandle* lastHoveredChild);
// A parent's whole part of the hover protocol: its WM_MOUSEMOVE resets the hovered child, a
// HoverNotice (wParam the child) records it. True when the message was one of these two.
bool HandleHoverMessage(platform::WindowHandle* lastHoveredChild, uint32_t message,
                        std::uintptr_t wParam);
