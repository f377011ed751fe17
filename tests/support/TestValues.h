#pragma once
// Values that many test files share: the non-finite doubles, constants whose exact bits the tests
// expect, two tolerances, and the command catalogue's positions that the command tests run. The
// test files of a program are compiled together in batches, so a value that two files need is
// defined here once.

#include <cstdint>
#include <limits>

inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kHalfRoot2 = 0.70710678118654752;

// kTight for values that one exact computation gives; kTightPt for coordinates in points after
// several steps.
inline constexpr double kTight = 1e-12;
inline constexpr double kTightPt = 1e-9;

// Command categories, and the positions of commands within "Plane".
inline constexpr int32_t kBasic = 0;
inline constexpr int32_t kPlane = 1;
inline constexpr int32_t kGraphs = 2;
inline constexpr int32_t kSpace = 3;
inline constexpr int32_t kLength = 0;
inline constexpr int32_t kLengthSame = 2;
inline constexpr int32_t kTriangle = 4;
