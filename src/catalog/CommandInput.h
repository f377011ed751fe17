#pragma once
// Shapes of the figure commands' remembered inputs. The inputs themselves are members of the
// plug-in object (Sorvane: paramText, paramState, checkValue, radioValue, styleSlot, ranOnce,
// lastFocusedField and, for the current command, paramExpr, paramTitle, commandInputErrors,
// currentCommandCategory, currentCommandIndex and the dialog flags), indexed [category 0-3]
// [command 0-15][field].

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// paramText has one more category row than the commands use; no command reads it.
inline constexpr int kCommandTextCategories = 5;
inline constexpr int kCommandCategories = 4;
inline constexpr int kCommandsPerCategory = 16;
inline constexpr int kCommandTextFields = 8;
inline constexpr int kCommandCheckBoxes = 4;
inline constexpr int kCommandOptionLists = 4;
inline constexpr int kCommandStyleSlots = 9;

// Values of paramState.
inline constexpr int32_t kParamNotCompiled = 0;
inline constexpr int32_t kParamValid = 1;
inline constexpr int32_t kParamInvalid = 2;

// Inputs a run changed, sent back to the command panel as (key, value) pairs.
using CommandUpdateData = std::vector<std::pair<std::string, std::string>>;

// A figure command's place: category and index; -1, -1 for none.
struct CommandCell {
    int32_t category = -1;
    int32_t index = -1;
    bool operator==(const CommandCell&) const = default;
};

// Whether (category, index) lies inside the input tables (category 0-3, index 0-15).
constexpr bool IsCommandCell(int32_t category, int32_t index)
{
    return category >= 0 && category < kCommandCategories && index >= 0 &&
           index < kCommandsPerCategory;
}
