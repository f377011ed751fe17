#pragma once
// Dialogs: templates read from a resource script, modal dialog boxes with the dialog manager's
// keyboard rules, and the dialog helpers.
//
// A resource script holds dialog templates as text, one statement a line ("#" starts a comment,
// texts are double-quoted UTF-8 with \" and \\):
//
//   dialog ID "CAPTION" WIDTH HEIGHT font SIZE "FACE"
//   control ID KIND "TEXT" X Y WIDTH HEIGHT [STYLE...]
//
// Positions and sizes are in dialog units. KIND is one of
//   defpushbutton, pushbutton, ownerdraw (BUTTON classes), checkbox, radiobutton (automatic),
//   ltext (STATIC, left-aligned), edittext (EDIT, with ES_AUTOHSCROLL and a border),
//   dropdownlist (ComboBox with CBS_DROPDOWNLIST and a vertical scroll bar);
// each control is a visible child; buttons, edits and lists are tab stops. The optional STYLE
// words add "group" (WS_GROUP), "notab" (no WS_TABSTOP), "hidden" (no WS_VISIBLE) or
// "readonly" (ES_READONLY).
//
// Dialog units become pixels by the base units of the dialog font: for "MS Shell Dlg" 8 these
// are 6 x 13, so x pixels = MulDiv(x, 6, 4) and y pixels = MulDiv(y, 13, 8) (rounded half away
// from zero). The template's width and height give the dialog's client size.

#include "platform/Types.h"
#include "platform/Windows.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DialogItemTemplate {
    std::int32_t id = 0;
    std::string className;
    std::string text;  // UTF-8
    std::uint32_t style = 0;
    std::int32_t x = 0, y = 0, width = 0, height = 0;  // dialog units
};

struct DialogTemplate {
    std::int32_t id = 0;
    std::string caption;                 // UTF-8
    std::int32_t width = 0, height = 0;  // dialog units
    std::int32_t fontSize = 8;
    std::string fontFace = "MS Shell Dlg";
    std::vector<DialogItemTemplate> items;
};

struct DialogScriptResult {
    bool ok = false;
    std::vector<DialogTemplate> dialogs;
    std::int32_t line = 0;  // of the first error
    std::string error;
};

// Splits a line into tokens separated by blanks; "#" outside quotes starts a comment; a token may
// be double-quoted to hold blanks, with \" and \\ inside. False with a message for an
// unterminated quote.
bool SplitQuotedLine(std::string_view line, std::vector<std::string>* tokens, std::string* error);

// Reads a resource script. A malformed line stops with its number and what is wrong; an id
// used twice for dialogs, or twice for controls of one dialog, is an error.
DialogScriptResult ParseDialogScript(std::string_view text);

// MulDiv: value * numerator / denominator rounded half away from zero; -1 for a denominator 0.
std::int32_t MulDiv(std::int32_t value, std::int32_t numerator, std::int32_t denominator);

// The dialog-unit rectangle of a template in pixels of the font's base units.
Rect DialogUnitsToPixels(const Rect& units);

// A dialog procedure: answers nonzero for a message it handled (for the WM_CTLCOLOR* messages:
// the brush), 0 to leave the message to the dialog's default handling.
using DialogProc = WindowProc;

// Runs the template as a modal dialog owned by the window (which is disabled meanwhile): creates
// the dialog (class "#32770", centred on the owner or the screen) and its controls, sends
// WM_SETFONT with the dialog font to each and WM_INITDIALOG (wParam the first tab stop, lParam
// the parameter) to the procedure, sets the focus to that tab stop when it answers nonzero,
// shows the dialog and runs the modal loop until EndDialog: posted messages and timers of the
// clock, paints, then the harness's input (platform/Control.h). Without input, the dialog is
// ended as Esc ends it. Answers the value given to EndDialog; -1 when the dialog could not be
// made.
std::intptr_t DialogBoxIndirectParam(ModuleHandle instance, const DialogTemplate& dialogTemplate,
                                     WindowHandle owner, DialogProc procedure, std::intptr_t param);

// Ends the modal dialog with the result once its current message returns; false for a window
// that is not a running modal dialog.
bool EndDialog(WindowHandle dialog, std::intptr_t result);

// The next (or, with previous, the preceding) control after control among the dialog's visible,
// enabled WS_TABSTOP children, wrapping around; the first (last) such child for a null control.
// Answers control itself when it is the only one, null when there is none.
WindowHandle GetNextDlgTabItem(WindowHandle dialog, WindowHandle control, bool previous);

// Whether the window is a dialog made by DialogBoxIndirectParam and still running.
bool IsModalDialog(WindowHandle window);

}  // namespace platform
