// The graph commands' operations that the shell calls. These bodies do nothing yet.

#include "shell/Sorvane.h"

void Sorvane::DrawPiecewiseGraph(int32_t, int32_t, int32_t) {}
