// The plug-in's Edit-menu items and the native panel's flyout menu.

#include <algorithm>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "catalog/CommandInput.h"
#include "hostaccess/HostAlert.h"
#include "hostaccess/HostSuites.h"
#include "nativeui/Dialogs.h"
#include "panels/SorvanePanelController.h"
#include "platform/Files.h"
#include "platform/Shell.h"
#include "plugin/Sorvane.h"
#include "shell/Registrations.h"

namespace {

constexpr const char* kLegacyEquationId = "lagacyEquation";
constexpr const char* kMissingLegacyProgramAlert =
    "래거시 수식 전용 프로그램이 설치되지 않았습니다.\n홈페이지를 통해 래거시 수식 프로그램을 "
    "다운로드한 후 실행해 주시기 바랍니다.";
// The LaTeX command that the legacy formula dialog edits.
constexpr int32_t kLatexCommandCategory = 0;
constexpr int32_t kLatexCommandIndex = 2;

// The host's message for "undo the current context" carries this item handle.
const MenuItemHandle kUndoMenuItem =
    reinterpret_cast<MenuItemHandle>(static_cast<std::intptr_t>(-1));

bool Is(MenuItemHandle item, MenuItemHandle named) { return named != nullptr && item == named; }

void SendAndShow(SorvanePanelController* panel, const std::string& message)
{
    if (panel == nullptr) return;
    panel->SendPanelMessage(message);
    panel->SetVisible(true);
}

// Opens the user folder in the file explorer. The folder travels as one quoted parameter, so
// that blanks or commas in the user's profile path cannot split it into several arguments.
void OpenUserFolder(const Sorvane& plugin)
{
    platform::ShellExecuteRequest request;
    request.verb = "open";
    request.file = "explorer";
    request.parameters = std::string("\"") + plugin.userFolder + "\"";
    request.show = platform::kShowNormal;
    platform::ShellExecute(request);
}

// The place [category][index] of a registered command item; false when the handle is none.
bool FindCommandItem(const Sorvane& plugin, MenuItemHandle item, int32_t* category, int32_t* index)
{
    if (item == nullptr) return false;
    for (int32_t c = 0; c < kMenuGroupCount; ++c) {
        for (int32_t k = 0; k < kMenuItemsPerGroup; ++k) {
            if (plugin.menuItems[c][k] == item) {
                *category = c;
                *index = k;
                return true;
            }
        }
    }
    return false;
}

// The number of asset groups that have an item in the Assets menu.
int32_t AssetGroupsInMenu(const Sorvane& plugin)
{
    return static_cast<int32_t>(
        std::min<std::size_t>(plugin.assetGroups.size(), kMenuItemsPerGroup));
}

// A figure command chosen from the menu: the command panel opens on it and, when its stored
// inputs compile and previews are on, the Annotator previews it.
void ChooseFigureCommand(Sorvane& plugin)
{
    Annotator& annotator = *plugin.annotator;
    annotator.figureList.Clear();
    annotator.InvalidateViewRect(annotator.snapMarkerRect);
    if (plugin.memorizeLastCommandFocus != 0 && plugin.commandPanel != nullptr) {
        plugin.commandPanel->SetVisible(false);
    }
    SendAndShow(plugin.commandPanel, plugin.BuildExecuteCommandMessage());
    std::vector<std::string> errors;
    if (plugin.ValidateCommandParameters(&errors, -1, false)) {
        if (plugin.previewCommandResults == 1) {
            annotator.mode = kModeCommandPreview;
            plugin.ExecuteCommand(plugin.currentCommandCategory, plugin.currentCommandIndex, 0, 1,
                                  1);
        }
    } else {
        annotator.mode = kModeIdle;
        if (plugin.commandPanel != nullptr) {
            plugin.commandPanel->SendPanelMessage(plugin.BuildCheckInputErrorMessage(errors));
        }
    }
    plugin.commandInputErrors.clear();
}

// The legacy formula dialog, for the LaTeX command, when its typesetting program is installed.
// Without the program the current command stays what it was.
void ChooseLegacyEquation(Sorvane& plugin)
{
    if (!platform::FileExists(plugin.pdflatexProgram)) {
        ShowHostAlert(kMissingLegacyProgramAlert);
        return;
    }
    plugin.currentCommandCategory = kLatexCommandCategory;
    plugin.currentCommandIndex = kLatexCommandIndex;
    ShowCommandDialog();
}

void ChooseCommandItem(Sorvane& plugin, int32_t category, int32_t index)
{
    plugin.commandFromMenu = 1;
    plugin.commandDialogOk = 0;
    if (category < kCommandCategories) {
        plugin.currentCommandCategory = category;
        plugin.currentCommandIndex = index;
        ChooseFigureCommand(plugin);
        return;
    }
    const CatalogCommand* command = FindCatalogCommand(category, index);
    if (command != nullptr && command->id == kLegacyEquationId) ChooseLegacyEquation(plugin);
}

}  // namespace

HostErr Sorvane::GoMenuItem(MenuMessage* message)
{
    if (message == nullptr || annotator == nullptr) return kNoErr;
    const MenuItemHandle item = message->menuItem;
    if (panelControllersCreated == 0) CreatePanelControllers();
    if (Is(item, openSettingPathMenuItem)) {
        OpenUserFolder(*this);
        return kNoErr;
    }
    if (item == kUndoMenuItem) {
        if (sUndo != nullptr && sUndo->UndoChanges != nullptr) sUndo->UndoChanges();
        return kNoErr;
    }
    if (axisLabelFontsFound == 0) {
        FindAxisLabelFonts();
        axisLabelFontsFound = 1;
    }

    HostErr result = kNoErr;
    int32_t category = -1;
    int32_t index = -1;
    if (Is(item, doImmediatelyMenuItem)) {
        doImmediately = doImmediately != 0 ? 0 : 1;
        if (sMenu != nullptr && sMenu->CheckItem != nullptr) {
            result = sMenu->CheckItem(item, doImmediately != 0);
        }
    } else if (Is(item, setting3DMenuItem)) {
        SendAndShow(setting3DPanel, Build3DSettingMessage());
    } else if (Is(item, piecewiseMenuItem)) {
        SendAndShow(drawPiecewisePanel, BuildDrawPiecewiseMessage());
    } else if (Is(item, printHelpMessageMenuItem)) {
        annotator->showHints = annotator->showHints != 0 ? 0 : 1;
        annotator->InvalidateHintBox();
    } else if (Is(item, settingMenuItem)) {
        SendAndShow(settingPanel, BuildDoSettingMessage());
    } else if (Is(item, parameterControlMenuItem)) {
        if (parameterControlPanel != nullptr) {
            SendAndShow(parameterControlPanel,
                        std::string(parameterControlPanel->pendingThemeMessage));
        }
    } else if (FindCommandItem(*this, item, &category, &index)) {
        if (category == kAssetsCategory && index < AssetGroupsInMenu(*this)) {
            currentAssetGroup = index;
            SendAndShow(importAssetsPanel, BuildImportAssetsMessage());
        } else {
            ChooseCommandItem(*this, category, index);
        }
    }
    return result;
}

HostErr Sorvane::UpdateMenuItem(MenuMessage*)
{
    if (sMenu == nullptr || sMenu->GetUpdateFlags == nullptr) return kNoErr;
    int32_t flags = 0;
    return sMenu->GetUpdateFlags(&flags);
}

void OnPanelFlyoutMenu(PanelHandle, uint32_t itemId)
{
    Sorvane* plugin = gSorvane;
    if (plugin == nullptr || itemId != kToolStyleFlyoutItem) return;
    if (plugin->lastToolGroup == -1 || plugin->lastToolIndex == -1) return;
    plugin->styleDialogForCommand = 0;
    plugin->styleDialogSource = 1;
    plugin->styleDialogConfirmed = 0;
    plugin->RunDrawingStyleDialog();
    if (plugin->styleDialogConfirmed == 1) plugin->SaveSettings();
}
