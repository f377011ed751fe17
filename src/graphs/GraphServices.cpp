// The graph commands' operations that are not built yet: each does nothing. A body that gets
// built takes its line out of this file.

#include "shell/Sorvane.h"

void Sorvane::Run2DAxis(int32_t, int32_t, int32_t) {}
void Sorvane::RunDotByCoordinate2D(int32_t, int32_t, int32_t) {}
void Sorvane::RunIntegralCurve2D(int32_t, int32_t, int32_t) {}
void Sorvane::RunDifferentialCurve2D(int32_t, int32_t, int32_t) {}
void Sorvane::RunCurveArithmetic(int32_t, int32_t, int32_t) {}
void Sorvane::RunVolumeIntegral(int32_t, int32_t, int32_t) {}
