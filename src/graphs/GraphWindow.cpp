#include "graphs/GraphWindow.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// How far past the least reach the band may reach.
constexpr double kMostReachFactor = 4.0;
// The range's ends are read to this many binary digits below its width.
constexpr int kSnapBits = 30;

// The quantile q (0 ... 1) of sorted values, interpolated between neighbours.
double Quantile(const std::vector<double>& sorted, double q)
{
    const double at = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double t = at - static_cast<double>(below);
    return sorted[below] + t * (sorted[above] - sorted[below]);
}

}  // namespace

std::vector<double> GraphWindowAbscissae(double m, double n)
{
    double lo = std::min(m, n);
    double hi = std::max(m, n);
    if (!(hi > lo) || !std::isfinite(hi - lo)) return {lo};
    // The ends rounded to a power of two kSnapBits below the width's, so that ranges that differ
    // in their last digits (the last sample of a precision, lo + P (hi - lo) / P) read one set.
    const double step = std::ldexp(1.0, std::ilogb(hi - lo) - kSnapBits);
    const double snappedLo = std::round(lo / step) * step;
    const double snappedHi = std::round(hi / step) * step;
    if (std::isfinite(snappedLo) && std::isfinite(snappedHi) && snappedHi > snappedLo) {
        lo = snappedLo;
        hi = snappedHi;
    }
    std::vector<double> x(static_cast<std::size_t>(kGraphWindowIntervals) + 1);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = lo + static_cast<double>(i) * (hi - lo) / kGraphWindowIntervals;
    x.back() = hi;
    return x;
}

GraphWindow GraphWindowOfValues(std::vector<double> values, double width,
                                const std::vector<double>& ends)
{
    width = std::isfinite(width) ? std::fabs(width) : 0.0;
    std::erase_if(values, [](double v) { return !std::isfinite(v); });
    if (values.empty()) return {-width, width, 0.0, width};
    std::sort(values.begin(), values.end());
    const double middle = Quantile(values, 0.5);
    const double least = std::max(width, (Quantile(values, 0.75) - Quantile(values, 0.25)) / 2);
    double wanted = least;
    for (const double end : ends)
        if (std::isfinite(end)) wanted = std::max(wanted, std::fabs(end - middle) + least / 2);
    const double reach = std::clamp(wanted, least, kMostReachFactor * least);
    return {middle - reach, middle + reach, middle, least};
}

GraphWindow ComputeGraphWindow(double m, double n, const SampledFunction& f)
{
    const std::vector<double> x = GraphWindowAbscissae(m, n);
    const std::size_t count = x.size();
    std::vector<FunctionValue> v(count);
    for (std::size_t i = 0; i < count; ++i) v[i] = f.At(x[i]);
    const double spacing = count > 1 ? x[1] - x[0] : 0.0;

    // Poles: infinite values and values on a pole; the intervals that hold one.
    std::vector<char> pole(count, 0);
    std::vector<char> left(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const FunctionValue& a = v[i];
        if (std::isnan(a.value)) {
            left[i] = 1;
        } else if (std::isinf(a.value) ||
                   (spacing > 0.0 && IsPoleSample(a.value, a.slope, a.second, spacing)) ||
                   ((i == 0 || i + 1 == count) &&
                    IsPoleWithin(a.value, a.slope, a.second, spacing))) {
            // (An end of the range that a pole lies within a spacing of, cot x at the double
            // that the rounded end of (0, 2 pi) gives, is as near the pole as a value gets.)
            pole[i] = 1;
            left[i] = 1;
        }
    }
    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (left[i] != 0 || left[i + 1] != 0) {
            if (pole[i] != 0) left[i + 1] = 1;
            if (pole[i + 1] != 0) left[i] = 1;
            continue;
        }
        const FunctionValue& a = v[i];
        const FunctionValue& b = v[i + 1];
        if (IsUnboundedBetween(
                {x[i], a.value, a.slope, a.second, x[i + 1], b.value, b.slope, b.second}, f)) {
            left[i] = 1;
            left[i + 1] = 1;
        }
    }
    std::vector<double> values;
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        if (left[i] == 0) values.push_back(v[i].value);
    std::vector<double> ends;
    for (const std::size_t i : {std::size_t{0}, count - 1})
        if (left[i] == 0) ends.push_back(v[i].value);
    // The width of the abscissae read, so that it too is the same for ranges that differ in
    // their last digits.
    return GraphWindowOfValues(std::move(values), x.back() - x.front(), ends);
}

bool IsPoleSample(double value, double slope, double second, double spacing)
{
    return std::isfinite(value) && std::fabs(value) >= kGraphPoleValue && spacing > 0.0 &&
           IsAtPole(value, slope, second, spacing);
}
