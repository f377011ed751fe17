#pragma once
// The drawing-style dialog (resource 128): one list of the ten line styles per drawing style of
// the current command (command mode) or of the last selected tool (tool mode).

#include <cstdint>

#include "platform/Windows.h"

class Sorvane;

// Ids of the dialog's items: label 2001 + p and list 1101 + p show drawing style p (0..8).
inline constexpr int32_t kStyleLabelId = 2001;
inline constexpr int32_t kStyleListId = 1101;
inline constexpr int32_t kStyleDialogRows = 9;

// The dialog procedure. It picks the mode at every message: command mode while
// styleDialogForCommand is 1, else tool mode while styleDialogSource is 1. OK writes every shown
// list's choice into the style slots (a list without a choice keeps its slot), sets
// styleDialogConfirmed to 1 and remembers the dialog's position; Cancel sets it to 0 and
// remembers the position. Answers the colour messages by the theme; every other message 0.
std::intptr_t DrawingStyleDialogProc(platform::WindowHandle dialog, uint32_t message,
                                     std::uintptr_t wParam, std::intptr_t lParam);

// Runs dialog 128 modally with the owner.
void RunDrawingStyleDialogOwnedBy(Sorvane& plugin, platform::WindowHandle owner);
