// The data side of the native tool panel's layout: the active tool's place in the catalogue and
// its parameters from the remembered tool inputs.

#include <algorithm>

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
