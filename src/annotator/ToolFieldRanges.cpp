#include "annotator/ToolFieldRanges.h"

#include <cmath>
#include <optional>

#include "annotator/Annotator.h"
#include "annotator/ConstructionConventions.h"
#include "geometry/Tolerance.h"

bool IsInFieldRange(double value, double low, bool lowExcluded, double high)
{
    if (IsNanOrInfinite(value) || !IsLessOrApproxEqual(value, high)) return false;
    return lowExcluded ? IsClearlyGreater(value, low) : IsGreaterOrApproxEqual(value, low);
}

bool IsCountInRange(double value, int32_t low, int32_t high)
{
    const std::optional<double> n = WholeNumberOf(value);
    return n && *n >= low && *n <= high;
}

const char* CountFieldRefusal(double value, int32_t low, int32_t high, const char* notWhole,
                              const char* outOfRange)
{
    // NaN and the infinities are no number to count with: named by the range, as before.
    if (!std::isfinite(value)) return outOfRange;
    if (!WholeNumberOf(value)) return notWhole;
    return IsCountInRange(value, low, high) ? nullptr : outOfRange;
}

void HintFieldRefusal(Annotator& a, bool usable, const char* refusal)
{
    if (!usable) {
        SetHint(a, refusal);
    } else if (a.hintText == refusal) {
        a.hintText.clear();
    }
}
