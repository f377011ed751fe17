#pragma once
// The ranges of the tools' number fields that a preview can draw with. A preview whose field
// lies outside its range draws nothing and names the field and its range in the hint; NaN and
// the infinities (typed "nan", "inf") lie outside every range.

#include <cstdint>
#include <limits>

class Annotator;

// The upper end of a field that only its lower end bounds: every finite value is at most this.
inline constexpr double kNoUpperEnd = std::numeric_limits<double>::max();

// Whether the value is finite, at most `high` (within 1e-7) and above `low`: by at least 1e-7
// when `lowExcluded`, else at least `low` within 1e-7.
bool IsInFieldRange(double value, double low, bool lowExcluded, double high);

// Whether a count field's value is a whole number (WholeNumberOf) within low ... high; NaN never
// is.
bool IsCountInRange(double value, int32_t low, int32_t high);

// The hint a count field's value gets: `notWhole` for a value that is no whole number (2.5 typed
// as such, never read as 2 or 3), `outOfRange` for a whole number outside low ... high; null when
// the count is usable.
const char* CountFieldRefusal(double value, int32_t low, int32_t high, const char* notWhole,
                              const char* outOfRange);

// For a step that writes no hint of its own: names `refusal` while its field is not `usable`, and
// takes that hint away once the field is mended.
void HintFieldRefusal(Annotator& a, bool usable, const char* refusal);
