// The native dialogs' operation that the menu commands call. This body does nothing yet.

#include "shell/Sorvane.h"

void Sorvane::RunDrawingStyleDialog() {}
