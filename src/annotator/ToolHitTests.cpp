/*
 * Chooses what the cursor tracking hit-tests for a tool at a given step. The choice is read from a
 * constant table of rules, and each rule covers a span of tool ids. A rule may also require up to
 * two option values and a span of steps. ToolHitKindFor scans the table in order and returns the
 * kind of the first rule that holds. The order of the rules therefore decides between rules that
 * overlap.
 */
#include "annotator/ToolHitTests.h"

#include "annotator/Annotator.h"

namespace {

using K = ToolHitKind;
// An option index of -1 means the rule sets no condition on that option (OptionHolds).
constexpr int8_t kNone = -1;
constexpr int8_t kLater = kAnyLaterStep;

// The bit masks of the option values a rule accepts. For example, Values(1, 2) is 0b110, so option
// values 1 and 2 hold.
constexpr uint8_t Values(int a) { return static_cast<uint8_t>(1u << a); }
constexpr uint8_t Values(int a, int b) { return static_cast<uint8_t>((1u << a) | (1u << b)); }

// Tools with one kind at every step.
constexpr ToolHitRule Always(int16_t first, int16_t last, K kind)
{
    // No option conditions, and the steps run from 0 to kAnyLaterStep, so the rule holds at every
    // step of the tool.
    return {first, last, kNone, 0, kNone, 0, 0, kLater, kind};
}

// Fields in order: first and last tool id, option A and its value mask, option B and its value
// mask, first and last step, kind. For tool 0 the DrawMethod[2] = 1 rule comes first, so it wins
// over the UseParameter[1] rules whatever that option holds. For tool 121, when option 1 is
// neither 0 nor 1 no rule holds and the result is None. When option 1 is 0 and option 2 is 2, step
// 2 gives Segments, because that rule precedes the points rule.
constexpr ToolHitRule kRules[] = {
    // Length mark: DrawMethod[2] = 1 points; UseParameter[1] = 1 or 2 segments; else a segment,
    // then its end points.
    {0, 0, 2, Values(1), kNone, 0, 0, kLater, K::PointsAndDots},
    {0, 0, 1, Values(1, 2), kNone, 0, 0, kLater, K::Segments},
    {0, 0, kNone, 0, kNone, 0, 0, 0, K::Segments},
    {0, 0, kNone, 0, kNone, 0, 1, 1, K::PointsAndDots},
    // Angle mark: UseParameter[0] = 1 segments; else a segment, then a point.
    {1, 1, 0, Values(1), kNone, 0, 0, kLater, K::Segments},
    {1, 1, kNone, 0, kNone, 0, 0, 0, K::Segments},
    {1, 1, kNone, 0, kNone, 0, 1, 1, K::PointsAndDots},
    Always(2, 2, K::Segments),
    Always(3, 3, K::PointsAndDots),
    Always(4, 4, K::Segments),
    Always(10, 14, K::Curves),
    Always(15, 19, K::Curves),
    // Perpendicular foot and parallel line: DrawOrder[0] picks segment first or point first.
    {20, 20, 0, Values(1), kNone, 0, 0, 0, K::Segments},
    {20, 20, 0, Values(1), kNone, 0, 1, kLater, K::PointsAndDots},
    {20, 20, 0, Values(0), kNone, 0, 0, 0, K::PointsAndDots},
    {20, 20, 0, Values(0), kNone, 0, 1, kLater, K::Segments},
    {21, 21, 0, Values(1), kNone, 0, 0, 0, K::Segments},
    {21, 21, 0, Values(1), kNone, 0, 1, kLater, K::PointsAndDots},
    {21, 21, 0, Values(0), kNone, 0, 0, 0, K::PointsAndDots},
    {21, 21, 0, Values(0), kNone, 0, 1, kLater, K::Segments},
    Always(22, 22, K::Segments),
    Always(23, 23, K::PointsOnly),
    // Parallel tangent and tangent from a point: DrawOrder[0] picks the curve first or last.
    {24, 24, 0, Values(1), kNone, 0, 0, 0, K::Curves},
    {24, 24, 0, Values(1), kNone, 0, 1, kLater, K::Segments},
    {24, 24, 0, Values(0), kNone, 0, 0, 0, K::Segments},
    {24, 24, 0, Values(0), kNone, 0, 1, kLater, K::Curves},
    {25, 25, 0, Values(1), kNone, 0, 0, 0, K::Curves},
    {25, 25, 0, Values(1), kNone, 0, 1, kLater, K::PointsAndDots},
    {25, 25, 0, Values(0), kNone, 0, 0, 0, K::PointsAndDots},
    {25, 25, 0, Values(0), kNone, 0, 1, kLater, K::Curves},
    Always(26, 26, K::PointsAndDots),
    Always(50, 50, K::PointsAndDots),
    // Parabola: the vertex, then points (DrawMethod[0] = 1) or the directrix segment (0).
    {51, 51, kNone, 0, kNone, 0, 0, 0, K::PointsAndDots},
    {51, 51, 0, Values(1), kNone, 0, 1, kLater, K::PointsAndDots},
    {51, 51, 0, Values(0), kNone, 0, 1, kLater, K::Segments},
    Always(52, 52, K::PointsAndDots),
    Always(53, 53, K::PointsAndDots),
    Always(100, 100, K::PointsAndDots),
    Always(101, 101, K::PointsAndDots),
    Always(102, 102, K::PointsAndDots),
    Always(103, 103, K::Segments),
    Always(104, 104, K::PointsAndDots),
    Always(105, 105, K::PointsAndDots),
    Always(120, 120, K::PointsAndDots),
    // Riemann rectangles and integral area: the axis segment at its step when
    // AxisSelectionMethod = 2, points otherwise; SelectionOrder other than 0 and 1: nothing.
    {121, 121, 1, Values(1), 2, Values(2), 0, 0, K::Segments},
    {121, 121, 1, Values(1), kNone, 0, 0, kLater, K::PointsAndDots},
    {121, 121, 1, Values(0), 2, Values(2), 2, 2, K::Segments},
    {121, 121, 1, Values(0), kNone, 0, 0, kLater, K::PointsAndDots},
    {122, 122, 0, Values(1), 1, Values(2), 0, 0, K::Segments},
    {122, 122, 0, Values(1), kNone, 0, 0, kLater, K::PointsAndDots},
    {122, 122, 0, Values(0), 1, Values(2), 2, 2, K::Segments},
    {122, 122, 0, Values(0), kNone, 0, 0, kLater, K::PointsAndDots},
    Always(140, 140, K::PointsOnly),
    Always(141, 141, K::PointsAndDots),
    Always(142, 142, K::PointsAndDots),
    Always(160, 160, K::PointsAndDots),
    Always(161, 161, K::PointsAndDots),
};

// A negative option index always holds. An index past the parameter array never holds. Values
// outside 0-7 have no bit in the 8-bit mask, so they also fail.
bool OptionHolds(const ToolParams& params, int8_t option, uint8_t values)
{
    if (option < 0) return true;
    if (option >= kToolParamCount) return false;
    const int32_t value = params.option[option];
    return value >= 0 && value < 8 && (values & (1u << value)) != 0;
}

bool ForTool(const ToolHitRule& rule, int32_t toolId)
{
    // Both ends of the tool id span are included, so Always(10, 14, ...) covers five tools.
    return toolId >= rule.firstToolId && toolId <= rule.lastToolId;
}

}  // namespace

// A view of the static table, valid for the whole run of the program.
std::span<const ToolHitRule> ToolHitRules() { return kRules; }

// True as soon as any rule names the id, whatever its steps and options.
bool IsHitTestedTool(int32_t toolId)
{
    for (const ToolHitRule& rule : kRules) {
        if (ForTool(rule, toolId)) return true;
    }
    return false;
}

// Trace: tool 20 with option[0] = 1 gives Segments at step 0 from the first rule. At step 3 the
// first rule fails on its steps, so the second rule gives PointsAndDots.
ToolHitKind ToolHitKindFor(int32_t toolId, int32_t step, const ToolParams& params)
{
    for (const ToolHitRule& rule : kRules) {
        if (!ForTool(rule, toolId)) continue;
        if (step < rule.stepMin || step > rule.stepMax) continue;
        if (!OptionHolds(params, rule.optionA, rule.valuesA) ||
            !OptionHolds(params, rule.optionB, rule.valuesB)) {
            continue;
        }
        return rule.kind;
    }
    return ToolHitKind::None;
}
