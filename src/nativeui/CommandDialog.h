#pragma once
// The formula dialog (resource 101): the current command's text fields, here the LaTeX formula
// of command 0.2, with the typeset preview picture drawn below them a moment after typing stops.

#include <cstdint>

#include "platform/Windows.h"

// Ids of the dialog's items: label 2001 + i belongs to edit 1001 + i (text field i), 1009 + j is
// check box j, 1013 + 4 k + l option l of option list k; 1029 opens the drawing-style dialog.
inline constexpr int32_t kFieldLabelId = 2001;
inline constexpr int32_t kFieldEditId = 1001;
inline constexpr int32_t kFieldCheckId = 1009;
inline constexpr int32_t kFieldRadioId = 1013;
inline constexpr int32_t kStyleButtonId = 1029;
// The timer that starts the preview typesetting once typing has paused for its time.
inline constexpr std::uintptr_t kTypesetTimerId = 1;
inline constexpr uint32_t kTypesetPauseMs = 500;

// The dialog procedure. For the LaTeX command an edit of the formula stops the running worker
// and restarts the pause; the pause's end starts a preview worker; OK asks for the PDF and waits
// for it (a formula that failed shows the error box and keeps the dialog open), stores the
// inputs, commandDialogOk, ranOnce and the focused field. Cancel sets commandDialogOk to 0. Both
// remember the dialog's position. Answers the colour messages by the theme, every other message 0.
std::intptr_t CommandDialogProc(platform::WindowHandle dialog, uint32_t message,
                                std::uintptr_t wParam, std::intptr_t lParam);
