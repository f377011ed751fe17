// The graph commands' operations that are not built yet: each does nothing. A body that gets
// built takes its line out of this file.

#include "shell/Sorvane.h"

void Sorvane::DrawPiecewiseGraph(int32_t, int32_t, int32_t) {}

