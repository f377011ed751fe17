#pragma once
// The native dialogs' entry points that the shell calls.

#include <cstdint>

#include "platform/Types.h"

class Sorvane;

// Opens the formula dialog for the current command.
void ShowCommandDialog();

// Stores the left and top of the window's screen rectangle into *x and *y; leaves them unchanged
// for an invalid window.
void GetWindowOrigin(Sorvane* plugin, platform::WindowHandle window, int32_t* x, int32_t* y);
