// The handlers of the panels' events that the listeners call. These bodies do nothing yet.

#include "shell/Sorvane.h"

void Sorvane::OnDrawPiecewisePanelEvent(const char*) {}
