/*
 * Words a refused number's range in Korean, writing each end through EndText: whole ends such as
 * 3.0 as "3", others such as 2.5 in %g.
 */
#include "catalog/FieldRangeText.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "catalog/CommandLists.h"

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

// A range's end as the messages write it: a whole number without decimals, else in %g.
std::string EndText(double end)
{
    char text[32];
    // Below 1e15 a whole end takes at most 16 digits and a sign, so "%.0f" fits the buffer.
    if (std::fabs(end) < 1e15 && end == std::trunc(end)) {
        std::snprintf(text, sizeof text, "%.0f", end);
    } else {
        std::snprintf(text, sizeof text, "%g", end);
    }
    return text;
}

}  // namespace

std::string FieldRangeText(double value, double low, bool lowExcluded, double high, bool whole)
{
    if (whole) return EndText(low) + " 이상 " + EndText(high) + " 이하의 정수를 입력하세요.";
    // The negated test also sends a NaN low, not only -DBL_MAX or -inf, to the not-finite message.
    if (!std::isfinite(value) || !(low > -kLargest)) return std::string(kValueNotFiniteMessage);
    const std::string lowText = EndText(low);
    // Negated so that a NaN high, like DBL_MAX or inf, counts as no upper end.
    if (!(high < kLargest)) {
        return lowExcluded ? lowText + "보다 큰 수를 입력하세요."
                           : lowText + " 이상의 수를 입력하세요.";
    }
    return lowText + (lowExcluded ? "보다 크고 " : " 이상 ") + EndText(high) +
           " 이하의 수를 입력하세요.";
}
