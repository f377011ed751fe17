#pragma once

// Tolerant comparisons, rectangle tests and small scalar helpers shared by every geometric
// decision.
//
// One absolute tolerance, kTolerance = 1e-7, is used whatever the unit (artwork points,
// curve parameters, graph units, polynomial coefficients). Every comparison below is false
// when an operand is NaN; IsNanOrInfinite is the test for non-finite values.

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "sdk/HostTypes.h"

inline constexpr double kTolerance = 1e-7;

// |a - b| <= 1e-7.
inline bool IsApproxEqual(double a, double b) { return std::fabs(a - b) <= kTolerance; }

// |a - b| <= tolerance.
inline bool IsApproxEqualWithin(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

// a - b >= 1e-7: a exceeds b by at least the tolerance.
inline bool IsClearlyGreater(double a, double b) { return a - b >= kTolerance; }

// a - b >= -1e-7.
inline bool IsGreaterOrApproxEqual(double a, double b) { return a - b >= -kTolerance; }

// a - b <= -1e-7: a is below b by at least the tolerance.
inline bool IsClearlyLess(double a, double b) { return a - b <= -kTolerance; }

// a - b <= 1e-7.
inline bool IsLessOrApproxEqual(double a, double b) { return a - b <= kTolerance; }

// |x - floor(x + 1e-6)| <= 1e-7. The 1e-6 bias lets values just below an integer count
// (2.99999995 is an integer, 0.9999995 is not).
inline bool IsApproxInteger(double x) { return std::fabs(x - std::floor(x + 1e-6)) <= kTolerance; }

// The whole number a typed count or precision stands for: the nearest integer, when the value is
// finite and lies within the tolerance of it (0.1 * 30 and 2.99999999 are 3); none for any other
// value (2.5, NaN, the infinities). Every finite double past 2^52 is whole.
std::optional<double> WholeNumberOf(double value);

// True for NaN and both infinities: the eleven exponent bits of the IEEE-754 pattern are all ones.
inline bool IsNanOrInfinite(const double& value)
{
    constexpr std::uint64_t kExponentMask = 0x7ff0000000000000ull;
    return (std::bit_cast<std::uint64_t>(value) & kExponentMask) == kExponentMask;
}

// True when the value is finite and a single-precision float holds its magnitude: the host keeps
// some lengths (dash arrays) as floats, and a larger double would become infinite there.
inline bool FitsInFloat(double value)
{
    return std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max());
}

// (x1 - x0)(qy - y0) - (y1 - y0)(qx - x0) > 0: q lies left of the directed line from
// (x0, y0) to (x1, y1) in a y-up system. A point on the line gives false.
bool IsLeftOfLine(double x0, double y0, double x1, double y1, double qx, double qy);

// The point lies inside the rectangle by more than the tolerance on every side
// (y grows upward: top > bottom).
bool IsStrictlyInsideRect(double px, double py, double left, double top, double right,
                          double bottom);

// The point lies inside the rectangle or within the tolerance outside it.
bool IsInsideRectApprox(double px, double py, double left, double top, double right, double bottom);

// Whether inner lies inside outer, compared exactly (y up; edges count as inside).
bool RectContainsRect(const ArtworkRect& outer, const ArtworkRect& inner);

// The smallest rectangle holding both rectangles (y up: top the greater, bottom the smaller).
ArtworkRect UniteRects(const ArtworkRect& a, const ArtworkRect& b);

// With dx = x2 - x1, dy = y2 - y1: dx / dy when |dx| < |dy|, otherwise dy / dx; its
// magnitude is at most 1. Two equal points give NaN.
double SlopeRatio(double x1, double y1, double x2, double y2);

// Truncates x toward zero, defined for every double: values beyond the int range saturate at
// its ends (a plain cast would be undefined there); NaN gives 0.
int TruncateToInt(double x);

// Truncates x + 0.5 toward zero (2.5 gives 3, -0.5 gives 0, -2.5 gives -2). Values beyond
// the int range saturate at its ends; NaN gives 0.
int RoundHalfUp(double x);

// counter becomes counter + 1, or 0 when counter + 1 equals count (only an exact hit wraps).
// Returns the new counter.
int IncrementWrapped(int& counter, int count);

// Up: value += step. Down: value -= step only when value - step >= minimum, or always when
// minimum < -9999. Returns the new value.
int StepIntValue(int& value, int step, bool up, int minimum);

// Up: value += step. Down: value -= step only when value - step >= minimum within the
// tolerance, or always when minimum <= -10000. Returns the new value truncated toward zero
// to an int (saturating like RoundHalfUp).
int StepRealValue(double& value, double step, bool up, double minimum);

// n (n - 1) ... (n - k + 1); 1 when k <= 0; -1 when n < k. A product beyond the int range
// saturates at its largest value.
int FallingFactorial(int n, int k);

// Range pickers. lo = min(a, b), hi = max(a, b). Sentinels: 2 when searching upward,
// -1 when searching downward, meaning that nothing qualified.

// The real root (imaginary part within 1e-7 of 0) strictly inside (lo, hi) by more than the
// tolerance that is nearest to a: the smallest when a < b (2 if none), else the largest
// (-1 if none). Of two qualifying roots within 1e-7 of each other the earlier one stays.
double FirstRootBetween(double a, double b, std::span<const std::complex<double>> roots);

// As FirstRootBetween with the ends included within the tolerance; of two qualifying roots
// within 1e-7 of each other the later one wins.
double FirstRootBetweenInclusive(double a, double b, std::span<const std::complex<double>> roots);

// The smallest (smallest set; 2 if none) or the largest (-1 if none) value strictly inside
// (lo, hi) by more than the tolerance. The flag, not the order of a and b, sets the direction.
double FirstValueBetween(double a, double b, bool smallest, std::span<const double> values);

// As FirstValueBetween with the ends included within the tolerance.
double FirstValueBetweenInclusive(double a, double b, bool smallest,
                                  std::span<const double> values);
