#pragma once
// Shapes of the figure commands' remembered inputs. The inputs themselves are members of the
// plug-in object (Sorvane: paramText, paramState, checkValue, radioValue, styleSlot, ranOnce,
// commandDialogFocus and, for the current command, paramExpr, paramTitle, commandInputErrors,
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
