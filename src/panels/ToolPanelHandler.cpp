// The tool panel's events: the active tool's numbers, check boxes and options into both the
// Annotator's tool parameters and the remembered tool inputs, the drawing-setting panel for a
// tool, and the one option of the panel.

#include <array>
#include <cmath>
#include <string_view>

#include "annotator/Annotator.h"
#include "annotator/ToolFieldRanges.h"
#include "catalog/Catalog.h"
#include "expression/Expression.h"
#include "hostaccess/SettingsFormat.h"
#include "panels/PanelEvents.h"
#include "panels/TextHelpers.h"
#include "plugin/Sorvane.h"

namespace {

constexpr std::string_view kToolGroupKey = "toolSet";
constexpr std::string_view kToolIndexKey = "toolidx";
constexpr std::string_view kSwitchToSelectionToolKey = "setSwitchToSelectionTool";
constexpr const char* kParameterValuePrefix = "parameterValue";
constexpr const char* kCheckPrefix = "check";
constexpr const char* kRadioPrefix = "radio";
constexpr const char* kOpenDrawingSettingPrefix = "openDrawingSettingDlg";
constexpr std::string_view kToolDrawingSettingMessage = "toolDrawingSetting";

// The option list a "radio" key names is its sixth character minus '1'.
constexpr std::size_t kRadioListPosition = 5;

bool IsParameterIndex(int32_t n) { return n >= 0 && n < kToolInputParams; }

// The value of a number typed for a tool: a formula without variables whose value is finite.
bool EvaluateToolNumber(std::string_view text, double* value)
{
    const std::optional<double> result = ConstantTextValue(text);
    if (!result || !std::isfinite(*result)) return false;
    *value = *result;
    return true;
}

}  // namespace

void Sorvane::OnToolPanelEvent(const char* eventData)
{
    const std::optional<KeyValueMap> event = ReadPanelEvent(eventData, toolPanel);
    if (!event) return;
    const KeyValueMap& map = *event;

    const auto groupEntry = map.find(std::string(kToolGroupKey));
    const auto toolEntry = map.find(std::string(kToolIndexKey));
    if (groupEntry == map.end() || toolEntry == map.end()) {
        // An options event.
        if (const auto flag = map.find(std::string(kSwitchToSelectionToolKey)); flag != map.end())
            switchToSelectionToolWhenToolFinished = ReadSettingInteger(flag->second);
        return;
    }

    const int32_t group = ReadSettingInteger(groupEntry->second);
    const int32_t tool = group == kLineStyleToolGroup ? 0 : ReadSettingInteger(toolEntry->second);
    // Only a tool of the catalogue has entries to write; its place fits the input tables.
    const CatalogTool* catalogTool = FindCatalogTool(group, tool);
    if (catalogTool == nullptr || group >= kToolInputGroups || tool >= kToolInputTools) return;
    ToolParams* params = annotator != nullptr ? &annotator->toolParams : nullptr;
    bool paramStored = false;

    for (const auto& [key, value] : map) {
        if (key == kToolGroupKey || key == kToolIndexKey) continue;
        const int32_t field = KeyFieldNumber(key);
        if (StartsWith(key, kParameterValuePrefix)) {
            double number = 0.0;
            if (!IsParameterIndex(field) || !EvaluateToolNumber(value, &number)) continue;
            if (params != nullptr) params->numeric[field] = number;
            toolInput.paramText[group][tool][field] = value;
            paramStored = true;
        } else if (StartsWith(key, kCheckPrefix)) {
            if (!IsParameterIndex(field)) continue;
            const int32_t checked = ReadSettingInteger(value);
            if (params != nullptr) params->check[field] = checked;
            toolInput.checkValue[group][tool][field] = checked;
            paramStored = true;
        } else if (StartsWith(key, kRadioPrefix)) {
            if (key.size() <= kRadioListPosition) continue;
            const int32_t list =
                static_cast<int32_t>(static_cast<unsigned char>(key[kRadioListPosition])) - '1';
            // The tool's own lists and options only: the panels select by these numbers.
            if (!IsParameterIndex(list) ||
                static_cast<std::size_t>(list) >= catalogTool->optionLists.size() || field < 0 ||
                static_cast<std::size_t>(field) >= catalogTool->optionLists[list].options.size()) {
                continue;
            }
            if (params != nullptr) params->option[list] = field;
            toolInput.radioValue[group][tool][list] = field;
            paramStored = true;
        } else if (StartsWith(key, kOpenDrawingSettingPrefix)) {
            if (ReadSettingInteger(value) != 1 || annotator == nullptr) continue;
            std::array<int32_t, kStyleRowSlots> styles{};
            for (int s = 0; s < kStyleRowSlots; ++s)
                styles[s] = static_cast<int32_t>(annotator->masterStyles[group][tool][s]);
            SendToPanel(
                drawingSettingPanel,
                BuildDrawingSettingMessage(kToolDrawingSettingMessage, group, tool, styles,
                                           static_cast<int32_t>(catalogTool->styleSlots.size())));
            SetPanelShown(drawingSettingPanel, true);
        }
    }
    // The last preview was drawn with the parameters before the event: a field it refused may be
    // mended now.
    if (paramStored && annotator != nullptr) ForgetFieldRefusal(*annotator);
}
