/*
 * Checks the tools' number fields against their ranges and records, on the Annotator, why the
 * current preview could not draw. RefuseToolField records a refusal in a.fieldRefusal and
 * a.hintText, and NoteRefusal keeps only the first refusal of a draw. IsClickRefused reads that
 * record against the field's current value, and RefusedFieldAlert turns it into the alert text.
 * ForgetFieldRefusal clears the record and takes its hint back off the screen.
 */
#include "annotator/ToolFieldRanges.h"

#include <cmath>
#include <optional>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "catalog/CommandLists.h"
#include "catalog/FieldRangeText.h"
#include "geometry/Tolerance.h"

namespace {

// The first field a preview names in a draw wins.
void NoteRefusal(Annotator& a, int32_t field, const ToolFieldRange& range, const char* hint)
{
    // A refusal already holding a hint blocks every later one until the record is cleared. A null
    // hint records nothing. A field of -1 shows the hint without refusing the click.
    if (a.fieldRefusal.hint != nullptr || hint == nullptr) return;
    a.fieldRefusal = ToolFieldRefusal{hint, field, range};
    a.hintText = hint;
}

}  // namespace

bool IsInFieldRange(double value, double low, bool lowExcluded, double high)
{
    // NaN fails every comparison, so it is caught first together with the infinities. The upper
    // end is met within 1e-7, so a value just above `high` still passes.
    if (IsNanOrInfinite(value) || !IsLessOrApproxEqual(value, high)) return false;
    return lowExcluded ? IsClearlyGreater(value, low) : IsGreaterOrApproxEqual(value, low);
}

bool IsAboveFieldRange(double value, const ToolFieldRange& range)
{
    return std::isfinite(value) && !IsLessOrApproxEqual(value, range.high);
}

bool IsCountInRange(double value, int32_t low, int32_t high)
{
    // WholeNumberOf gives no value for a number such as 2.5, so it fails any count. A value of 3
    // in the range 1 ... 5 passes.
    const std::optional<double> n = WholeNumberOf(value);
    return n && *n >= low && *n <= high;
}

bool IsInToolFieldRange(double value, const ToolFieldRange& range)
{
    if (range.whole) {
        // The ends of a count range are whole numbers held as doubles (CountField), so truncating
        // them to int32 keeps them unchanged.
        return IsCountInRange(value, static_cast<int32_t>(range.low),
                              static_cast<int32_t>(range.high));
    }
    return IsInFieldRange(value, range.low, range.lowExcluded, range.high);
}

const char* CountFieldRefusal(double value, const ToolFieldRange& count, const char* notWhole,
                              const char* outOfRange)
{
    // NaN and the infinities are no number to count with: named by the range, as before.
    if (!std::isfinite(value)) return outOfRange;
    // The finiteness test comes first, so NaN is named as out of range and never as "not whole".
    if (!WholeNumberOf(value)) return notWhole;
    return IsInToolFieldRange(value, count) ? nullptr : outOfRange;
}

void RefuseToolField(Annotator& a, int32_t field, const ToolFieldRange& range, const char* hint,
                     bool clickRefused)
{
    // A field index outside the parameter array records nothing, not even the hint.
    if (field < 0 || field >= kToolParamCount) return;
    // With clickRefused false the field is stored as -1. The hint is still shown, but
    // IsClickRefused then returns false, so the click still takes its pick.
    NoteRefusal(a, clickRefused ? field : -1, range, hint);
}

bool IsClickRefused(const Annotator& a)
{
    const ToolFieldRefusal& refusal = a.fieldRefusal;
    if (refusal.hint == nullptr || refusal.field < 0 || refusal.field >= kToolParamCount) {
        return false;
    }
    // The value is read again now, not when the refusal was recorded, so a field mended since the
    // draw lets the click through.
    return !IsInToolFieldRange(a.toolParams.numeric[refusal.field], refusal.range);
}

void ForgetFieldRefusal(Annotator& a)
{
    // The hint is saved before the reset so that hintText is cleared only if it still holds this
    // refusal's text, not a hint written over it since.
    const char* const hint = a.fieldRefusal.hint;
    a.fieldRefusal = ToolFieldRefusal{};
    if (hint == nullptr) return;
    if (a.hintText == hint) a.hintText.clear();
    a.InvalidateHintBox();
}

std::string RefusedFieldAlert(const Annotator& a)
{
    const ToolFieldRefusal& refusal = a.fieldRefusal;
    if (refusal.field < 0 || refusal.field >= kToolParamCount || refusal.hint == nullptr) return {};
    const double value = a.toolParams.numeric[refusal.field];
    // A missing group or index reference gives -1, which lets FindCatalogTool find no tool, so the
    // plain hint is returned.
    const int32_t group = a.toolGroupRef != nullptr ? *a.toolGroupRef : -1;
    const int32_t index = a.toolIndexRef != nullptr ? *a.toolIndexRef : -1;
    const CatalogTool* tool = FindCatalogTool(group, index);
    const auto field = static_cast<std::size_t>(refusal.field);
    // Without a catalogue entry for this field there is no label to word the range with, so the
    // hint stands as the alert.
    if (tool == nullptr || field >= tool->numbers.size()) return refusal.hint;
    const ToolFieldRange& range = refusal.range;
    return FieldMessage(
        tool->numbers[field].label,
        FieldRangeText(value, range.low, range.lowExcluded, range.high, range.whole));
}
