// The final run of a command, from the command panel or the formula dialog: compiles every text
// field, runs the command committing when no field failed, and reports to the command panel and
// the user.

#include <algorithm>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/FieldTables.h"
#include "commands/CommandInputRules.h"
#include "hostaccess/HostAlert.h"
#include "panels/PanelEvents.h"
#include "plugin/Sorvane.h"

bool Sorvane::RunCommand(int32_t category, int32_t command)
{
    bool result = true;
    // Texts a preview's body left behind are not this run's errors.
    commandInputErrors.clear();
    commandUpdateData.clear();
    std::vector<std::string> errorIds;
    if (IsCommandCell(category, command)) {
        const int32_t count = gFieldCounts[category][command].textCount;
        for (int32_t f = 0; f < count; ++f)
            CompileCommandParameter(category, command, f, &errorIds);
    }
    if (commandInputErrors.empty()) ExecuteCommand(category, command, 1, 1, 1);
    if (!commandInputErrors.empty()) {
        std::sort(commandInputErrors.begin(), commandInputErrors.end());
        // The fields the messages of the body and of the rules name are marked too, after the
        // fields that did not compile.
        std::string joined;
        for (const std::string& text : commandInputErrors) {
            joined += text;
            for (std::string& id : CommandFieldIdsNamed(category, command, text)) {
                if (std::find(errorIds.begin(), errorIds.end(), id) == errorIds.end())
                    errorIds.push_back(std::move(id));
            }
        }
        SendToPanel(commandPanel, BuildCheckInputErrorMessage(errorIds));
        ShowHostAlert(joined);
        result = false;
    }
    commandInputErrors.clear();
    if (annotator != nullptr) {
        annotator->outlineCache.excludedArts.clear();
        annotator->figureList.Clear();
    }
    if (!commandUpdateData.empty()) {
        SendToPanel(commandPanel, BuildUpdateValueMessage(commandUpdateData));
    }
    return result;
}
