// The command panel's events: "closePanel"; a command event ("title" and "func" present) that
// stores a command's inputs, makes it current and runs it, checks the changed field and
// refreshes the preview, opens the drawing-setting panel or runs a path picker; an options event
// that stores the panel's five options.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "catalog/FieldTables.h"
#include "expression/Expression.h"
#include "hostaccess/HostActions.h"
#include "hostaccess/HostAlert.h"
#include "hostaccess/HostSuites.h"
#include "hostaccess/SettingsFormat.h"
#include "panels/KeyValueData.h"
#include "panels/PanelEvents.h"
#include "panels/SorvanePanelController.h"
#include "panels/TextHelpers.h"
#include "plugin/Sorvane.h"

namespace {

// Titles of the folder and file pickers, passed to the host dialogs.
constexpr std::string_view kFolderDialogTitle = "저장 폴더 선택";
constexpr std::string_view kFileDialogTitle = "저장 경로 선택";
// The prefix of a path picker's key; the folder field's 1-based number follows it.
constexpr std::string_view kFilePathKey = "getFilePath";
// The formula typeset by the panel arrives only for command 0.2.
constexpr int32_t kFormulaCategory = 0;
constexpr int32_t kFormulaCommand = 2;
// The naming modes of the path picker: a folder, or a file whose name is taken too.
constexpr int32_t kPickFolder = 0;
constexpr int32_t kPickFile = 1;

// The integer text under the key; 0 when the key is absent.
int32_t IntegerOf(const KeyValueMap& map, const std::string& key)
{
    const auto found = map.find(key);
    return found != map.end() ? ReadSettingInteger(found->second) : 0;
}

// One command event, from its key/value map.
class CommandEvent {
public:
    // The category, command and type are read once; an absent key makes that value 0.
    CommandEvent(Sorvane& plugin, const KeyValueMap& map)
        : p_(plugin),
          map_(map),
          category_(IntegerOf(map, "title")),
          index_(IntegerOf(map, "func")),
          type_(IntegerOf(map, "type"))
    {}

    // Visits every key, records the current command, then either runs it for good (type 0) or
    // refreshes the preview (type 1 or more). A negative type stores the inputs but does neither.
    void Handle()
    {
        // An event naming no catalogue command changes nothing.
        if (!IsCommandCell(category_, index_) || FindCatalogCommand(category_, index_) == nullptr) {
            return;
        }
        // Keys are visited in the map's order, which decides which key sets fieldNumber_ last.
        for (const auto& [key, value] : map_) VisitKey(key, value);
        p_.currentCommandCategory = category_;
        p_.currentCommandIndex = index_;
        // After a drawing-setting or path-picker key, the stored inputs are kept but no run or
        // preview follows.
        if (served_) return;

        ClearExprErrors();
        p_.legacyFormulaPending = 0;
        if (type_ == 0) {
            RunForGood();
        } else if (type_ >= 1) {
            RefreshPreview();
        }
        // The tool switch follows both a run and a preview, whatever their outcome.
        if (p_.switchToSelectionToolWhenExitCommand != 0) SelectHostSelectionTool();
    }

private:
    void VisitKey(const std::string& key, const std::string& value)
    {
        // The event's routing keys are not stored as inputs.
        if (key == "title" || key == "func" || key == "type") return;
        if (StartsWith(key, "MathJaxSVG") && category_ == kFormulaCategory &&
            index_ == kFormulaCommand) {
            // The check box of this event is stored only after: capital letters sort first.
            p_.BuildArtFromMathJaxSvg(value,
                                      p_.checkValue[kFormulaCategory][kFormulaCommand][0] != 0);
            return;
        }
        // Every stored key overwrites this value, so after the loop it holds the number of the
        // last such key in map order; RefreshPreview treats that as the changed field.
        fieldNumber_ = KeyFieldNumber(key);
        if (StartsWith(key, "parameterValue")) {
            // Field numbers outside the command's tables are dropped without error.
            if (fieldNumber_ >= 0 && fieldNumber_ < kCommandTextFields)
                p_.paramText[category_][index_][fieldNumber_] = value;
        } else if (StartsWith(key, "check")) {
            if (fieldNumber_ >= 0 && fieldNumber_ < kCommandCheckBoxes)
                p_.checkValue[category_][index_][fieldNumber_] = ReadSettingInteger(value);
        } else if (StartsWith(key, "radioSet")) {
            if (fieldNumber_ >= 0 && fieldNumber_ < kCommandOptionLists)
                p_.radioValue[category_][index_][fieldNumber_] = ReadSettingInteger(value);
        } else if (StartsWith(key, "openDrawingSettingDlg")) {
            OpenDrawingSetting(value);
        } else if (StartsWith(key, kFilePathKey.data())) {
            PickPath(key, value);
        }
    }

    void OpenDrawingSetting(const std::string& value)
    {
        // Marked as served even when the value is not 1, so such a key still suppresses the run.
        served_ = true;
        if (ReadSettingInteger(value) != 1) return;
        // Handle has already checked that this command exists, so the pointer is not null here.
        const CatalogCommand* command = FindCatalogCommand(category_, index_);
        SetPanelShown(p_.drawingSettingPanel, true);
        SendToPanel(p_.drawingSettingPanel,
                    p_.BuildDrawingSettingMessage(
                        "commandDrawingSetting", category_, index_, p_.styleSlot[category_][index_],
                        static_cast<int32_t>(command->styleSlots.size())));
    }

    void PickPath(const std::string& key, const std::string& value)
    {
        // Without both type keys, the key is ignored and the event goes on to run or preview as
        // usual.
        if (map_.find("fileType") == map_.end() || map_.find("selectionType") == map_.end()) {
            return;
        }
        // From here on, the event counts as served, even when a later check rejects the pick.
        served_ = true;
        const int32_t fileType = IntegerOf(map_, "fileType");
        const int32_t selectionType = IntegerOf(map_, "selectionType");
        // The folder field is numbered from 1 in the key: "getFilePath3" writes into text field 2.
        // The name field in the value is taken as it stands.
        const int32_t folderField =
            ReadSettingInteger(std::string_view(key).substr(kFilePathKey.size())) - 1;
        const int32_t nameField = ReadSettingInteger(value);
        // The pick goes only into text fields the command has.
        const int32_t textCount = gFieldCounts[category_][index_].textCount;
        const auto isTextField = [&](int32_t f) { return f >= 0 && f < textCount; };
        if (!isTextField(folderField)) return;
        if (selectionType == kPickFile && !isTextField(nameField)) return;
        if (selectionType != kPickFolder && selectionType != kPickFile) return;
        if (sUser == nullptr || sFilePath == nullptr) return;

        FilePath path;
        if (selectionType == kPickFolder) {
            // A missing dialog function leaves the path empty, which ends as an empty folder
            // below.
            if (sUser->GetDirectoryDialog != nullptr)
                sUser->GetDirectoryDialog(HostText(kFolderDialogTitle), &path);
        } else if (sUser->GetFileDialog != nullptr) {
            sUser->GetFileDialog(HostText(kFileDialogTitle), nullptr, &path);
        }
        std::string folder;
        std::string name;
        if (sFilePath->GetDirectory != nullptr) sFilePath->GetDirectory(path, &folder);
        if (selectionType == kPickFile && sFilePath->GetFileNameNoExt != nullptr)
            sFilePath->GetFileNameNoExt(path, &name);
        // A cancelled dialog leaves no folder.
        if (folder.empty()) return;

        p_.paramText[category_][index_][folderField] = folder;
        if (selectionType == kPickFile) p_.paramText[category_][index_][nameField] = name;
        // The first two option lists of the command record the file type and the naming mode of
        // the pick.
        p_.radioValue[category_][index_][0] = fileType;
        p_.radioValue[category_][index_][1] = selectionType;
        p_.currentCommandCategory = category_;
        p_.currentCommandIndex = index_;
        // The panel is sent the command's updated state so that the picked path shows in its
        // fields.
        SendToPanel(p_.commandPanel, p_.BuildExecuteCommandMessage());
    }

    void RunForGood()
    {
        // A failed run keeps the panel open and leaves the preview setting as it was.
        if (!p_.RunCommand(category_, index_)) return;
        if (p_.closeCommandPanelWhenExit != 0) SetPanelShown(p_.commandPanel, false);
        SendToPanel(p_.commandPanel, p_.BuildUpdateValueMessage({{"previewCommandResults", "0"}}));
        p_.previewCommandResults = 0;
        // OnCommandPanelEvent has already checked that the annotator exists, so this dereference
        // is reached only with one.
        p_.annotator->mode = kModeIdle;
    }

    void RefreshPreview()
    {
        Annotator& a = *p_.annotator;
        a.figureList.Clear();
        // Only type 1 names a changed field to check; higher types go straight to the preview
        // decision.
        if (type_ == 1 && fieldNumber_ >= 0 && fieldNumber_ < kCommandTextFields) {
            std::vector<std::string> errorIds;
            // A field that has never compiled triggers a check of every field; otherwise only the
            // changed field is recompiled.
            if (p_.paramState[category_][index_][fieldNumber_] == kParamNotCompiled) {
                p_.ValidateCommandParameters(&errorIds, -1, false);
            } else {
                p_.CompileCommandParameter(category_, index_, fieldNumber_, &errorIds);
            }
            SendToPanel(p_.commandPanel, p_.BuildCheckInputErrorMessage(errorIds));
        }
        // Any error, or previews being switched off, ends the preview instead of drawing it.
        if (!p_.commandInputErrors.empty() || p_.previewCommandResults != 1) {
            EndPreview(*p_.annotator);
        } else {
            a.mode = kModeCommandPreview;
            // Every field, the changed one too, must hold a valid compile of its text.
            if (p_.ValidateCommandParameters(nullptr, -1, true))
                p_.ExecuteCommand(category_, index_, 0, 1, 1);
        }
        // The errors are cleared so that they are not mistaken for those of a later final run.
        p_.commandInputErrors.clear();
    }

    Sorvane& p_;
    const KeyValueMap& map_;
    const int32_t category_;
    const int32_t index_;
    const int32_t type_;
    int32_t fieldNumber_ = -1;
    bool served_ = false;  // a drawing-setting or path-picker key: no run follows
};

// Every key's value is parsed as an integer, including keys that match no option.
void HandleOptions(Sorvane& p, const KeyValueMap& map)
{
    for (const auto& [key, value] : map) {
        const int32_t number = ReadSettingInteger(value);
        if (key == "setClosePanel") {
            p.closeCommandPanelWhenExit = number;
        } else if (key == "setSwitchToSelectionTool") {
            p.switchToSelectionToolWhenExitCommand = number;
        } else if (key == "memorizeLastCommandAxis") {
            p.memorizeLastCommandAxis = number;
            // Changing this option makes the remembered axis and 3D frame invalid, so they are not
            // reused.
            p.lastAxisValid = 0;
            p.lastFrame3DValid = 0;
        } else if (key == "memorizeLastCommandFocus") {
            p.memorizeLastCommandFocus = number;
        } else if (key == "previewCommandResults") {
            p.previewCommandResults = number;
            // Turning previews off, or having no current command, ends any preview that is
            // showing.
            if (number != 1 || p.currentCommandCategory == -1 || p.currentCommandIndex == -1) {
                EndPreview(*p.annotator);
                continue;
            }
            std::vector<std::string> errorIds;
            // When a field fails, only the error marks are sent and no preview is drawn.
            if (!p.ValidateCommandParameters(&errorIds, -1, true)) {
                if (!errorIds.empty())
                    SendToPanel(p.commandPanel, p.BuildCheckInputErrorMessage(errorIds));
                continue;
            }
            // The old figures are dropped before the current command is run as a preview.
            p.annotator->figureList.Clear();
            p.annotator->mode = kModeCommandPreview;
            p.ExecuteCommand(p.currentCommandCategory, p.currentCommandIndex, 0, 1, 1);
        }
    }
}

}  // namespace

void Sorvane::OnCommandPanelEvent(const char* eventData)
{
    // Without an annotator, every event is ignored, including a close.
    if (annotator == nullptr) return;
    const std::optional<KeyValueMap> event = ReadPanelEvent(eventData, commandPanel);
    // An event that yields no key/value map leaves the command preview, forgets the current
    // command and may switch to the host's selection tool.
    if (!event) {
        LeavePreview(*annotator, kModeCommandPreview);
        currentCommandIndex = -1;
        currentCommandCategory = -1;
        if (switchToSelectionToolWhenExitCommand != 0) SelectHostSelectionTool();
        return;
    }
    const KeyValueMap& map = *event;
    // Both "title" and "func" must be present for a command event; anything else is treated as the
    // panel's options.
    if (map.find("title") != map.end() && map.find("func") != map.end()) {
        CommandEvent(*this, map).Handle();
    } else {
        HandleOptions(*this, map);
    }
}
