#pragma once
// The rules a command's compiled fields must meet before its body runs, and the fields a
// message of a command names. A field that breaks its rule keeps the body from running: the
// executor adds one message per broken rule, "<field label>: <what the field needs>", and the
// final run marks the field in the command panel.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ExprNode;

// What a field's value must be.
enum class FieldRule : int32_t {
    kFinite,     // a finite number
    kWhole,      // a whole number (WholeNumberOf)
    kCount,      // a whole number in [low, high]
    kPercent,    // a finite number in [low, high]
    kAbove,      // a finite number above low (a size, a distance, a resolution)
    kNotBelow,   // a finite number not below low by more than the tolerance (a width)
    kOtherThan,  // a value other than field `other`'s by more than the tolerance (the ends of a
                 // range); checked only when both are finite, the body saying what else is wrong
};

struct CommandFieldRule {
    int32_t category = -1;
    int32_t index = -1;
    int32_t field = -1;
    FieldRule rule = FieldRule::kFinite;
    double low = 0.0;
    double high = 0.0;
    int32_t other = -1;
};

// The message text after the field label of a value that is not a whole number.
inline constexpr std::string_view kWholeNumberMessage = "정수를 입력하세요.";

// The message text after the field label of a range whose ends are the same.
inline constexpr std::string_view kEmptyRangeMessage =
    "m과 n이 같아 그릴 구간이 없습니다. 서로 다른 값을 입력하세요.";

// Checks every rule of (category, index) against the compiled trees (trees[f] for field f; a
// missing or failed tree breaks no rule, the compile has reported it) and appends one message per
// broken rule to *errors. True when none is broken.
bool CheckCommandFieldRules(int32_t category, int32_t index, ExprNode* const* trees,
                            std::vector<std::string>* errors);

// A count value as a body reads it once the rules have passed it: the whole number it stands for
// (WholeNumberOf), held within the int32 range; for a value that is not whole, its whole part
// toward zero (0 for NaN).
int32_t WholeCount(double value);

// The ids "parameterValue<f + 1>", in field order, of the text fields of (category, index) that
// the message text names: a line naming a field starts with its catalogue label or its id and
// ": " (several labels joined by ", "), or, as the compile failures do, with the field's text
// and "(<id>: ".
std::vector<std::string> CommandFieldIdsNamed(int32_t category, int32_t index,
                                              std::string_view text);
