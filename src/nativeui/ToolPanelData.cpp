// The data side of the native tool panel: the active tool's place in the catalogue, its
// parameters from the remembered tool inputs, and the changes made in the panel.

#include "nativeui/ToolPanelData.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "annotator/Annotator.h"
#include "annotator/ToolFieldRanges.h"
#include "catalog/Catalog.h"
#include "panels/ToolInput.h"
#include "plugin/Sorvane.h"

// Loads the remembered inputs of the tool named by toolId into the annotator's parameters.
// toolGroup and toolIndex are stored first, even when the function then returns early. Checks and
// options are copied for every index that both tables hold. Numbers are copied only for as many as
// the catalogue tool declares, so a tool with 2 numbers reads paramText entries 0 and 1 and leaves
// the rest of params.numeric as it was.
void Sorvane::SetToolParamsFromInput()
{
    toolGroup = ToolGroupFromId(toolId);
    toolIndex = ToolIndexFromId(toolId);
    const CatalogTool* tool = FindCatalogTool(toolGroup, toolIndex);
    // A missing annotator or catalogue entry, or a place beyond the input tables, leaves the
    // parameters unchanged.
    if (tool == nullptr || annotator == nullptr || toolGroup >= kToolInputGroups ||
        toolIndex >= kToolInputTools) {
        return;
    }
    // The line-style tools share the inputs of the first tool of their group.
    const int slot = toolGroup == kLineStyleToolGroup ? 0 : toolIndex;
    ToolParams& params = annotator->toolParams;
    for (int k = 0; k < kToolParamCount && k < kToolInputParams; ++k) {
        params.check[k] = toolInput.checkValue[toolGroup][slot][k];
        params.option[k] = toolInput.radioValue[toolGroup][slot][k];
    }
    const int numbers =
        std::min({static_cast<int>(tool->numbers.size()), kToolParamCount, kToolInputParams});
    for (int k = 0; k < numbers; ++k) {
        params.numeric[k] = ReadToolParameterValue(toolInput.paramText[toolGroup][slot][k]);
    }
}

// Unlike SetToolParamsFromInput, this reads the place already stored on the plug-in rather than
// deriving it from toolId, and it also refuses negative group and tool values.
const CatalogTool* ActiveInputTool(const Sorvane& plugin, int* slot)
{
    const int group = plugin.toolGroup;
    const int tool = plugin.toolIndex;
    if (plugin.annotator == nullptr || plugin.toolId < 0 || group < 0 ||
        group >= kToolInputGroups || tool < 0 || tool >= kToolInputTools ||
        FindCatalogTool(group, tool) == nullptr) {
        return nullptr;
    }
    // The line-style tools share the inputs, and the one check, of the group's first tool.
    *slot = group == kLineStyleToolGroup ? 0 : tool;
    // For a line-style tool this is the group's first catalogue entry, so the check, option and
    // number counts that callers test belong to that tool.
    return FindCatalogTool(group, *slot);
}

HostErr SetToolNumber(Sorvane& plugin, int32_t index, const std::string& text, double value)
{
    int slot = 0;
    const CatalogTool* tool = ActiveInputTool(plugin, &slot);
    // The index must fit the parameter arrays, the input tables and the tool's own list of
    // numbers; a tool with 3 numbers accepts 0 to 2.
    if (tool == nullptr || index < 0 || index >= kToolParamCount || index >= kToolInputParams ||
        static_cast<std::size_t>(index) >= tool->numbers.size()) {
        return kBadParameterErr;
    }
    plugin.toolInput.paramText[plugin.toolGroup][slot][index] = text;
    plugin.annotator->toolParams.numeric[index] = value;
    ForgetFieldRefusal(*plugin.annotator);
    plugin.toolParamChanged = 1;
    return kNoErr;
}

// Every validity test runs before anything is written, so kBadParameterErr always leaves the
// parameters and the remembered inputs as they were.
HostErr Sorvane::ChangeToolParam(int32_t kind, int32_t index, const char* value)
{
    int slot = 0;
    const CatalogTool* tool = ActiveInputTool(*this, &slot);
    if (tool == nullptr || value == nullptr || index < 0 || index >= kToolParamCount ||
        index >= kToolInputParams) {
        return kBadParameterErr;
    }
    const auto at = static_cast<std::size_t>(index);
    ToolParams& params = annotator->toolParams;
    switch (kind) {
        case kToolParamNumber:
            // A plain decimal number: whatever strtod takes.
            return SetToolNumber(*this, index, value, std::strtod(value, nullptr));
        case kToolParamCheck: {
            if (at >= tool->checks.size()) return kBadParameterErr;
            // Any non-zero integer turns the check on: "2" gives 1, and text that strtol cannot
            // read gives 0, which is off.
            const int32_t on = std::strtol(value, nullptr, 10) != 0 ? 1 : 0;
            params.check[index] = on;
            toolInput.checkValue[toolGroup][slot][index] = on;
            break;
        }
        case kToolParamOption: {
            const long option = std::strtol(value, nullptr, 10);
            // The option must index the tool's option list at this position: with three options,
            // "0" to "2" pass, and "3" or "-1" are refused.
            if (at >= tool->optionLists.size() || option < 0 ||
                static_cast<std::size_t>(option) >= tool->optionLists[at].options.size()) {
                return kBadParameterErr;
            }
            params.option[index] = static_cast<int32_t>(option);
            toolInput.radioValue[toolGroup][slot][index] = static_cast<int32_t>(option);
            break;
        }
        default:
            return kBadParameterErr;
    }
    // A changed check or option drops the figures built so far and sets step back to 0, before
    // toolParamChanged is raised.
    annotator->figureList.Clear();
    annotator->step = 0;
    ForgetFieldRefusal(*annotator);
    toolParamChanged = 1;
    return kNoErr;
}
