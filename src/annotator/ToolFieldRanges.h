#pragma once
// The ranges of the tools' number fields that a preview can draw with. A preview whose field
// lies outside its range draws nothing and names the field in the hint, shown whatever the help
// setting; the click that would have drawn the figure is refused with an alert naming the field
// (Sorvane::ToolMouseDown), so the tool keeps its step and its picks until the field is mended.
// NaN and the infinities (typed "nan", "inf") lie outside every range.

#include <cstdint>
#include <limits>
#include <string>

class Annotator;

// The upper end of a field that only its lower end bounds: every finite value is at most this.
inline constexpr double kNoUpperEnd = std::numeric_limits<double>::max();

// The values a number field draws with: finite, above `low` (by at least 1e-7 when
// `lowExcluded`, else at least `low` within 1e-7) and at most `high` within 1e-7. A count is a
// whole number (WholeNumberOf) within low ... high.
struct ToolFieldRange {
    double low = -kNoUpperEnd;
    bool lowExcluded = false;
    double high = kNoUpperEnd;
    bool whole = false;
};

// Lengths, sizes and spacings; protrusions and gaps; angles and values that only need to be
// finite.
inline constexpr ToolFieldRange kAboveZeroField{0.0, true};
inline constexpr ToolFieldRange kNotBelowZeroField{0.0, false};
inline constexpr ToolFieldRange kFiniteField{};

// The largest length a tool builds its figure's points from by products and squares (a mark's
// size and spacing, an angle division's rays): the square of it stays finite, so that no point
// of the figure overflows to infinity.
inline constexpr double kLargestFigureLength = 1e154;
// The sizes and spacings of the marks.
inline constexpr ToolFieldRange kMarkLengthField{0.0, true, kLargestFigureLength};

// Whether the value lies beyond the range's upper end: finite and above it (by more than 1e-7).
bool IsAboveFieldRange(double value, const ToolFieldRange& range);

// A count field from `low` to `high`.
constexpr ToolFieldRange CountField(int32_t low, int32_t high)
{
    return ToolFieldRange{static_cast<double>(low), false, static_cast<double>(high), true};
}

// The number field the last preview could not draw with; Annotator::Draw clears it before each
// preview, and ForgetFieldRefusal wherever the preview it belongs to is gone. The first field a
// preview names wins.
struct ToolFieldRefusal {
    const char* hint = nullptr;  // the hint naming the field; null while nothing is refused
    int32_t field = -1;          // 0-3 when this draw's click is refused for numeric[field]
    ToolFieldRange range;        // what that field takes
};

// Whether the value is finite, at most `high` (within 1e-7) and above `low`: by at least 1e-7
// when `lowExcluded`, else at least `low` within 1e-7.
bool IsInFieldRange(double value, double low, bool lowExcluded, double high);

// Whether a count field's value is a whole number (WholeNumberOf) within low ... high; NaN never
// is.
bool IsCountInRange(double value, int32_t low, int32_t high);

// Whether the value lies in the field's range (IsCountInRange for a count, else IsInFieldRange).
bool IsInToolFieldRange(double value, const ToolFieldRange& range);

// The hint a count field's value gets: `notWhole` for a value that is no whole number (2.5 typed
// as such, never read as 2 or 3), `outOfRange` for a whole number outside the count's range and
// for NaN and the infinities; null when the count is usable.
const char* CountFieldRefusal(double value, const ToolFieldRange& count, const char* notWhole,
                              const char* outOfRange);

// Names numeric[field] (0-3), which takes `range`, as refused: the hint names it whatever the help
// setting. At the step whose click would draw the figure (`clickRefused`) the click is refused;
// at a step that picks before the figure is drawn the click still takes its pick. Nothing for a
// null hint or a field outside 0-3.
void RefuseToolField(Annotator& a, int32_t field, const ToolFieldRange& range, const char* hint,
                     bool clickRefused = true);

// Whether a click is refused: the last preview refused it for a field whose value still lies
// outside that field's range. A field mended since refuses no click.
bool IsClickRefused(const Annotator& a);

// Forgets the last preview's refusal once that preview no longer stands (the tool reset, chosen
// again or put down, a tool parameter stored): no click is refused and no hint names the field
// until a preview refuses again. The refusal's hint leaves hintText, and the hint box is
// invalidated once so that the host takes the text off the screen; nothing when no refusal was
// recorded.
void ForgetFieldRefusal(Annotator& a);

// The alert of a click refused for a field: "<the field's catalogue label>: <its range worded by
// FieldRangeText>" with a line end, as the command panel words its fields (FieldMessage); the hint
// when the active tool has no such field in the catalogue; empty when no click is refused.
std::string RefusedFieldAlert(const Annotator& a);
