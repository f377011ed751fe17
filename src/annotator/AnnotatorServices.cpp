// The Annotator subsystem's operations on the plug-in object that the shell calls. These bodies
// do nothing yet.

#include "shell/Sorvane.h"

void Sorvane::UpdateSelectionInfo() {}

void Sorvane::ApplyPathCuts() {}
