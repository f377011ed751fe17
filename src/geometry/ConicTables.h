#pragma once

// Process-wide constants of the conic tools and the space circle command, fixed at load.

#include <array>

// Entry k = cos(k x 30 degrees), computed from the double k pi / 6; entries 0, 3, 6 and 9
// are exactly 1, 0, -1 and 0.
extern const std::array<double, 12> ConicCosTable;
// Entry k = sin(k x 30 degrees), likewise; entries 0, 3, 6 and 9 are exactly 0, 1, 0 and -1.
extern const std::array<double, 12> ConicSinTable;

inline constexpr double CoshOne = 1.5430806348152437;   // cosh(1)
inline constexpr double CoshHalf = 1.1276259652063807;  // cosh(0.5)
inline constexpr double SinhOne = 1.1752011936438014;   // sinh(1)
inline constexpr double SinhHalf = 0.5210953054937474;  // sinh(0.5)
