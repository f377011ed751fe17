// The figure commands' bodies that are not built yet, and the transformed copies of the
// selection: each body does nothing, so its command previews and commits nothing. A body that
// gets built takes its line out of this file.

#include "shell/Sorvane.h"

void Sorvane::RunToBlack(int32_t, int32_t, int32_t) {}
void Sorvane::RunOutline(int32_t, int32_t, int32_t) {}
void Sorvane::RunToColor(int32_t, int32_t, int32_t) {}
void Sorvane::RunWrapWithWhiteBox(int32_t, int32_t, int32_t) {}
void Sorvane::RunDotAtIntersect(int32_t, int32_t, int32_t) {}
