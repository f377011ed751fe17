// The data side of the native tool panel: the active tool's place in the catalogue, its
// parameters from the remembered tool inputs, and the changes made in the panel.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "annotator/Annotator.h"
#include "panels/ToolInput.h"
#include "shell/Catalog.h"
#include "shell/Sorvane.h"

void Sorvane::SetToolParamsFromInput()
{
    toolGroup = ToolGroupFromId(toolId);
    toolIndex = ToolIndexFromId(toolId);
    const CatalogTool* tool = FindCatalogTool(toolGroup, toolIndex);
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

HostErr Sorvane::ChangeToolParam(int32_t kind, int32_t index, const char* value)
{
    if (annotator == nullptr || value == nullptr || index < 0 || index >= kToolParamCount ||
        index >= kToolInputParams || toolGroup < 0 || toolGroup >= kToolInputGroups ||
        toolIndex < 0 || toolIndex >= kToolInputTools ||
        FindCatalogTool(toolGroup, toolIndex) == nullptr) {
        return kBadParameterErr;
    }
    const int slot = toolGroup == kLineStyleToolGroup ? 0 : toolIndex;
    ToolParams& params = annotator->toolParams;
    switch (kind) {
        case kToolParamNumber:
            // A plain decimal number, as the panel's edit reads it: whatever strtod takes.
            toolInput.paramText[toolGroup][slot][index] = value;
            params.numeric[index] = std::strtod(value, nullptr);
            break;
        case kToolParamCheck: {
            const int32_t on = std::strtol(value, nullptr, 10) != 0 ? 1 : 0;
            params.check[index] = on;
            if (toolGroup != kLineStyleToolGroup) toolInput.checkValue[toolGroup][slot][index] = on;
            break;
        }
        case kToolParamOption: {
            const long option = std::strtol(value, nullptr, 10);
            if (option < 0 || option > INT32_MAX) return kBadParameterErr;
            params.option[index] = static_cast<int32_t>(option);
            toolInput.radioValue[toolGroup][slot][index] = static_cast<int32_t>(option);
            break;
        }
        default:
            return kBadParameterErr;
    }
    if (kind != kToolParamNumber) {
        annotator->figureList.Clear();
        annotator->step = 0;
    }
    toolParamChanged = 1;
    return kNoErr;
}
