#include "commands/CommandInputRules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "catalog/CommandInput.h"
#include "catalog/CommandLists.h"
#include "catalog/FieldRangeText.h"
#include "catalog/FieldTables.h"
#include "expression/Expression.h"
#include "geometry/Tolerance.h"

namespace {

using enum FieldRule;

// Every rule, by command and field. Counts are bounded by what a run can draw: the transform and
// the fractal make at most 10000 copies, a mark command at most 1000 marks on a segment. A mark's
// size of 0 or less draws nothing to see, and a spacing of 0 or less stacks the ticks or
// arrows of a row: both are refused, as the mark tools refuse them. So is a length mark's gap
// below 0, which would turn the mark inside out.
constexpr CommandFieldRule kRules[] = {
    // Transform: the scales, the angles and the repeat count.
    {0, 3, 0, kFinite},
    {0, 3, 1, kFinite},
    {0, 3, 2, kFinite},
    {0, 3, 3, kFinite},
    {0, 3, 4, kFinite},
    {0, 3, 5, kFinite},
    {0, 3, 6, kCount, 1, 10000},
    // ToColor: the tint's three percentages.
    {0, 4, 0, kPercent, 0, 100},
    {0, 4, 1, kPercent, 0, 100},
    {0, 4, 2, kPercent, 0, 100},
    // Export: the iterator (the number written into the file names) and the resolution the PNG
    // is written at.
    {0, 5, 2, kWhole},
    {0, 5, 3, kAbove, 0},
    // Length, Angle, LengthSame (0 marks: a circle) and Parallel.
    {1, 0, 0, kAbove, 0},
    {1, 0, 1, kNotBelow, 0},
    {1, 1, 0, kAbove, 0},
    {1, 2, 0, kCount, 0, 1000},
    {1, 2, 1, kAbove, 0},
    {1, 2, 2, kAbove, 0},
    {1, 2, 3, kFinite},
    {1, 3, 0, kCount, 1, 1000},
    {1, 3, 1, kAbove, 0},
    {1, 3, 2, kAbove, 0},
    {1, 3, 3, kFinite},
    // Fractal: the levels.
    {1, 7, 0, kCount, 1, 10000},
    // The ranges m < x < n of the function graph and of the plane and space curves.
    {2, 2, 2, kOtherThan, 0, 0, 1},
    {2, 3, 3, kOtherThan, 0, 0, 2},
    {3, 2, 4, kOtherThan, 0, 0, 3},
};

// Whether the count value is a whole number in [low, high].
bool IsCountWithin(double value, double low, double high)
{
    const std::optional<double> whole = WholeNumberOf(value);
    return whole && *whole >= low && *whole <= high;
}

bool IsParsedTree(ExprNode* tree) { return tree != nullptr && tree->valid == 1; }

// The text a value breaking the rule gets, in the wording of every number field's range
// (FieldRangeText); empty when the value meets it.
std::string RuleMessage(const CommandFieldRule& r, double value, ExprNode* const* trees)
{
    constexpr double kNoEnd = std::numeric_limits<double>::infinity();
    const bool finite = std::isfinite(value);
    switch (r.rule) {
        case kFinite:
            return finite ? std::string() : FieldRangeText(value, -kNoEnd, false, kNoEnd, false);
        case kWhole:
            if (!finite) return std::string(kValueNotFiniteMessage);
            return WholeNumberOf(value) ? std::string() : std::string(kWholeNumberMessage);
        case kCount:
            return IsCountWithin(value, r.low, r.high)
                       ? std::string()
                       : FieldRangeText(value, r.low, false, r.high, true);
        case kPercent:
            return finite && value >= r.low && value <= r.high
                       ? std::string()
                       : FieldRangeText(value, r.low, false, r.high, false);
        case kAbove:
            return finite && value > r.low ? std::string()
                                           : FieldRangeText(value, r.low, true, kNoEnd, false);
        case kNotBelow:
            return finite && IsGreaterOrApproxEqual(value, r.low)
                       ? std::string()
                       : FieldRangeText(value, r.low, false, kNoEnd, false);
        case kOtherThan: {
            if (!IsParsedTree(trees[r.other])) return {};
            const double other = EvaluateExpr(trees[r.other]);
            // Ends closer than the tolerance leave no piece of the range to sample.
            return std::isfinite(value) && IsApproxEqual(value, other)
                       ? std::string(kEmptyRangeMessage)
                       : std::string();
        }
    }
    return {};
}

// The names a line of a message gives before its first ": ".
std::vector<std::string_view> NamesOfLine(std::string_view line)
{
    const std::size_t colon = line.find(": ");
    if (colon == std::string_view::npos) return {};
    const std::string_view head = line.substr(0, colon);
    std::vector<std::string_view> names{head};
    for (std::size_t from = 0;;) {
        const std::size_t comma = head.find(", ", from);
        names.push_back(head.substr(from, comma - from));
        if (comma == std::string_view::npos) break;
        from = comma + 2;
    }
    const std::size_t open = head.rfind('(');
    if (open != std::string_view::npos) names.push_back(head.substr(open + 1));
    return names;
}

}  // namespace

bool CheckCommandFieldRules(int32_t category, int32_t index, ExprNode* const* trees,
                            std::vector<std::string>* errors)
{
    bool met = true;
    for (const CommandFieldRule& r : kRules) {
        if (r.category != category || r.index != index || !IsParsedTree(trees[r.field])) continue;
        const std::string text = RuleMessage(r, EvaluateExpr(trees[r.field]), trees);
        if (text.empty()) continue;
        errors->push_back(FieldMessage(CommandFieldLabel(category, index, r.field), text));
        met = false;
    }
    return met;
}

int32_t WholeCount(double value)
{
    if (std::isnan(value)) return 0;
    const double whole = WholeNumberOf(value).value_or(std::trunc(value));
    return static_cast<int32_t>(std::clamp(whole, -2147483648.0, 2147483647.0));
}

std::vector<std::string> CommandFieldIdsNamed(int32_t category, int32_t index,
                                              std::string_view text)
{
    std::vector<std::string> ids;
    if (!IsCommandCell(category, index)) return ids;
    const int32_t count = gFieldCounts[category][index].textCount;
    std::vector<bool> named(static_cast<std::size_t>(count), false);
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        for (std::string_view name : NamesOfLine(text.substr(from, end - from))) {
            for (int32_t f = 0; f < count; ++f) {
                if (name == CommandFieldId(f) || name == CommandFieldLabel(category, index, f))
                    named[static_cast<std::size_t>(f)] = true;
            }
        }
        from = end + 1;
    }
    for (int32_t f = 0; f < count; ++f)
        if (named[static_cast<std::size_t>(f)]) ids.push_back(CommandFieldId(f));
    return ids;
}
