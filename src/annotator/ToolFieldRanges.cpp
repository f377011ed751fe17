#include "annotator/ToolFieldRanges.h"

#include <cmath>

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
    if (std::isnan(value)) return false;
    const int32_t n = RoundHalfUp(value);
    return n >= low && n <= high;
}

void HintFieldRefusal(Annotator& a, bool usable, const char* refusal)
{
    if (!usable) {
        SetHint(a, refusal);
    } else if (a.hintText == refusal) {
        a.hintText.clear();
    }
}
