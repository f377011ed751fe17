/*
 * Numeric helpers built on the approximate comparisons: conversions to int that saturate instead
 * of overflowing, predicates in y-up coordinates where a rectangle's top is its larger y, counters
 * and steppers that respect a floor, and searches for the root or value nearest one end of an
 * interval. The interval searches share one pattern: they start from a sentinel of 2 or -1 and
 * keep the candidate closest to the starting bound.
 */
#include "geometry/Tolerance.h"

#include <algorithm>
#include <climits>
#include <cstdint>

int TruncateToInt(double x)
{
    if (std::isnan(x)) return 0;
    // Values of 2^31 and above saturate. The lower cut-off is -2^31 - 1 because values in (-2^31 -
    // 1, -2^31] still truncate to INT_MIN, which is representable.
    if (x >= 2147483648.0) return INT_MAX;
    if (x <= -2147483649.0) return INT_MIN;
    return static_cast<int>(x);
}

bool IsLeftOfLine(double x0, double y0, double x1, double y1, double qx, double qy)
{
    // The cross product of the line's direction and q - (x0, y0) is positive when q lies
    // counterclockwise, which in y-up coordinates is to the left; points on the line give false.
    return (x1 - x0) * (qy - y0) - (y1 - y0) * (qx - x0) > 0;
}

bool IsStrictlyInsideRect(double px, double py, double left, double top, double right,
                          double bottom)
{
    return IsClearlyGreater(px, left) && IsClearlyLess(px, right) && IsClearlyLess(py, top) &&
           IsClearlyGreater(py, bottom);
}

bool IsInsideRectApprox(double px, double py, double left, double top, double right, double bottom)
{
    return IsGreaterOrApproxEqual(px, left) && IsLessOrApproxEqual(px, right) &&
           IsLessOrApproxEqual(py, top) && IsGreaterOrApproxEqual(py, bottom);
}

bool RectContainsRect(const ArtworkRect& outer, const ArtworkRect& inner)
{
    return inner.left >= outer.left && inner.top <= outer.top && inner.right <= outer.right &&
           inner.bottom >= outer.bottom;
}

ArtworkRect UniteRects(const ArtworkRect& a, const ArtworkRect& b)
{
    return {std::min(a.left, b.left), std::max(a.top, b.top), std::max(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

double SlopeRatio(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    // Divides the smaller component by the larger, so the result lies in [-1, 1]: (dx, dy) = (2,
    // 4) gives 0.5. Two zero components give 0 / 0.
    if (std::fabs(dx) < std::fabs(dy)) return dx / dy;
    return dy / dx;
}

// The sum is truncated toward zero: 2.5 gives 3, and 2.4 gives 2.9, truncated to 2.
int RoundHalfUp(double x) { return TruncateToInt(x + 0.5); }

std::optional<double> WholeNumberOf(double value)
{
    const double nearest = std::round(value);
    // Returns the rounded value, not the input: 3.00000001 gives 3.
    if (!std::isfinite(nearest) || !IsApproxEqual(value, nearest)) return std::nullopt;
    return nearest;
}

int IncrementWrapped(int& counter, int count)
{
    // With count 3 the counter runs 0, 1, 2, 0.
    counter = (counter + 1 == count) ? 0 : counter + 1;
    return counter;
}

int StepIntValue(int& value, int step, bool up, int minimum)
{
    if (up) {
        value += step;
    } else if (value - step >= minimum || minimum < -9999) {
        value -= step;
    }
    return value;
}

int StepRealValue(double& value, double step, bool up, double minimum)
{
    if (up) {
        value += step;
    } else if (IsGreaterOrApproxEqual(value - step, minimum) || minimum <= -10000) {
        value -= step;
    }
    // value keeps its fraction and only the returned copy is truncated: 2.7 stepped up by 1 stores
    // 3.7 and returns 3.
    return TruncateToInt(value);
}

int FallingFactorial(int n, int k)
{
    if (n < k) return -1;
    // Here n >= k, so every factor n, n - 1, ..., n - k + 1 is at least 1.
    std::int64_t product = 1;
    // The product is held in 64 bits, so a value up to INT_MAX times a factor up to INT_MAX cannot
    // overflow and the saturation test sees the true product. (5, 2) gives 20; k <= 0 gives 1.
    for (int i = 0; i < k; ++i) {
        product *= static_cast<std::int64_t>(n) - i;
        if (product > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(product);
}

double FirstRootBetween(double a, double b, std::span<const std::complex<double>> roots)
{
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    const bool upward = a < b;
    // The sentinel also bounds the search: going up, only roots clearly below 2 can replace it,
    // and going down, only roots clearly above -1. With a == b nothing lies between, and the
    // result is -1.
    double result = upward ? 2.0 : -1.0;
    for (const std::complex<double>& root : roots) {
        const double re = root.real();
        if (!IsApproxEqual(root.imag(), 0.0) || !IsClearlyGreater(re, lo) || !IsClearlyLess(re, hi))
            continue;
        // Keeps the root closest to a: the smallest when a < b, else the largest.
        if (upward ? IsClearlyGreater(result, re) : IsClearlyLess(result, re)) result = re;
    }
    return result;
}

double FirstRootBetweenInclusive(double a, double b, std::span<const std::complex<double>> roots)
{
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    const bool upward = a < b;
    double result = upward ? 2.0 : -1.0;
    for (const std::complex<double>& root : roots) {
        const double re = root.real();
        if (!IsApproxEqual(root.imag(), 0.0) || !IsGreaterOrApproxEqual(re, lo) ||
            !IsLessOrApproxEqual(re, hi))
            continue;
        // Ends count within the tolerance, and a root approximately equal to the current result
        // replaces it, so among near-equal roots the last one listed wins.
        if (upward ? IsGreaterOrApproxEqual(result, re) : IsLessOrApproxEqual(result, re))
            result = re;
    }
    return result;
}

double FirstValueBetween(double a, double b, bool smallest, std::span<const double> values)
{
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    double result = smallest ? 2.0 : -1.0;
    for (const double v : values) {
        if (!IsClearlyGreater(v, lo) || !IsClearlyLess(v, hi)) continue;
        // Here the direction comes from smallest, not from the order of a and b.
        if (smallest ? IsClearlyGreater(result, v) : IsClearlyLess(result, v)) result = v;
    }
    return result;
}

double FirstValueBetweenInclusive(double a, double b, bool smallest, std::span<const double> values)
{
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    double result = smallest ? 2.0 : -1.0;
    for (const double v : values) {
        if (!IsGreaterOrApproxEqual(v, lo) || !IsLessOrApproxEqual(v, hi)) continue;
        if (smallest ? IsGreaterOrApproxEqual(result, v) : IsLessOrApproxEqual(result, v))
            result = v;
    }
    return result;
}
