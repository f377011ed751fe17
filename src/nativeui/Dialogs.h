#pragma once
// The native dialogs' entry points that the shell calls.

#include <cstdint>

#include "platform/Types.h"

class Sorvane;

// Runs the current command through the formula dialog while legacyFormulaPending is 1: with
// doImmediately on and the command run once before, at once without a dialog; otherwise the
// dialog opens until it is cancelled or its inputs are confirmed and the command runs (the
// runner refusing them opens it again). Always 1.
int ShowCommandDialog();

// Stores the left and top of the window's screen rectangle into *x and *y; leaves them unchanged
// for an invalid window.
void GetWindowOrigin(Sorvane* plugin, platform::WindowHandle window, int32_t* x, int32_t* y);
