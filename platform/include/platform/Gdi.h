#pragma once
// Painting with the window system: every window has a pixel surface of its client size (32-bit
// ARGB), which its procedure paints through device contexts. Invalidation collects an update
// rectangle per window; the message loop sends WM_PAINT to windows that have one, parents
// before their children. BeginPaint erases first when asked (WM_ERASEBKGND), hands out a device
// context clipped to the update rectangle and validates the window, so that a second BeginPaint
// within the same WM_PAINT gets an empty rectangle and paints nothing.
//
// GDI objects: fonts and solid brushes. Each lives until DeleteObject; the harness counts the
// live ones (platform/Control.h). Text is drawn with the installed font of the face name, or the
// system's Korean font (NanumGothic) when that face is not installed.

#include "platform/Types.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

struct PaintStruct {
    DcHandle dc = nullptr;
    bool erase = false;  // whether the background still needed erasing (it was erased)
    Rect paint;          // the update rectangle in client coordinates; empty when none
};

// Starts painting the window: erases when the update asked for it (WM_ERASEBKGND with the
// context as wParam), fills *paint and validates the window. Null (with *paint emptied) for an
// invalid window. Every BeginPaint is closed by EndPaint.
DcHandle BeginPaint(WindowHandle window, PaintStruct* paint);
bool EndPaint(WindowHandle window, const PaintStruct& paint);

// Adds the rectangle (client coordinates; null: the whole client area) to the window's update
// rectangle; erase asks the next BeginPaint to erase. False for an invalid window.
bool InvalidateRect(WindowHandle window, const Rect* rect, bool erase);
// Removes the window's update rectangle.
bool ValidateRect(WindowHandle window);
// Sends WM_PAINT at once when the window has an update rectangle and is visible.
bool UpdateWindow(WindowHandle window);
// The window's update rectangle (empty when it has none).
Rect GetUpdateRect(WindowHandle window);

// A device context over the whole client area, outside painting; closed by ReleaseDC.
DcHandle GetDC(WindowHandle window);
bool ReleaseDC(WindowHandle window, DcHandle dc);
// The window a device context draws into, and its clip rectangle in client coordinates.
WindowHandle WindowFromDC(DcHandle dc);
Rect GetClipBox(DcHandle dc);

// ---- State of a device context. Each setter answers the previous value (0 for a null dc).
int SetBkMode(DcHandle dc, int mode);                // TRANSPARENT or OPAQUE (the start)
ColorRef SetTextColor(DcHandle dc, ColorRef color);  // black at the start
ColorRef SetBkColor(DcHandle dc, ColorRef color);    // white at the start
int GetBkMode(DcHandle dc);
ColorRef GetTextColor(DcHandle dc);
ColorRef GetBkColor(DcHandle dc);
// Selects a font into the context (null or a non-font object changes nothing); answers the
// previous one (null: the system font).
FontHandle SelectFont(DcHandle dc, FontHandle font);

// ---- Drawing with a device context (clipped to its clip rectangle)
bool FillRect(DcHandle dc, const Rect& rect, BrushHandle brush);
// Draws the text (ANSI) in the rectangle with the selected font and the text colour; in OPAQUE
// mode the text's own extent is first filled with the background colour. format: DT_LEFT,
// DT_CENTER or DT_RIGHT, with DT_VCENTER to centre vertically; the text is one line.
bool DrawTextA(DcHandle dc, std::string_view text, const Rect& rect, std::uint32_t format);
// The width and height of the text (ANSI) in one line with the context's font; nullopt for an
// unknown context.
std::optional<Size> GetTextExtentPoint32A(DcHandle dc, std::string_view text);

// ---- GDI objects

// A font as CreateFontA describes it (the face name in the ANSI code page). height > 0 is the
// cell height, height < 0 the character height, 0 a default of 16 pixels.
FontHandle CreateFontA(std::int32_t height, std::int32_t width, std::int32_t escapement,
                       std::int32_t orientation, std::int32_t weight, std::uint32_t italic,
                       std::uint32_t underline, std::uint32_t strikeOut, std::uint32_t charSet,
                       std::uint32_t outPrecision, std::uint32_t clipPrecision,
                       std::uint32_t quality, std::uint32_t pitchAndFamily, std::string_view face);
BrushHandle CreateSolidBrush(ColorRef color);
// Deletes a font or brush; false for anything else (a deleted or unknown object).
bool DeleteObject(GdiHandle object);

// What a GDI object is, for the harness and the tests.
struct GdiFontInfo {
    std::int32_t height = 0;
    std::int32_t weight = 0;
    std::uint32_t charSet = 0;
    std::string_view face;  // ANSI, valid while the font lives
};
bool GetFontInfo(FontHandle font, GdiFontInfo* info);
bool GetBrushColor(BrushHandle brush, ColorRef* color);

// The brushes of the system colours (never deleted, not counted as live objects): the face of
// dialogs and buttons, and the background of windows and edits.
BrushHandle SystemFaceBrush();
BrushHandle SystemWindowBrush();

}  // namespace platform
