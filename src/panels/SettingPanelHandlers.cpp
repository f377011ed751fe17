// The setting panel's answer (the style settings typed as formulas without variables, with
// values outside their range refused, the checked fonts, refreshed line styles and the settings
// file written at once) and the drawing-setting panel's answer (the line style of each style slot
// of a tool, a command or the piecewise graph).

#include <algorithm>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/CommandLists.h"
#include "commands/CommandInputRules.h"
#include "commands/PlaneFigureCommands.h"
#include "expression/ExprEvaluate.h"
#include "expression/ExprTokenizer.h"
#include "hostaccess/HostAlert.h"
#include "hostaccess/SettingsFormat.h"
#include "panels/PanelEvents.h"
#include "panels/TextHelpers.h"
#include "plugin/Sorvane.h"

namespace {

// Keys of the five solid and five dashed styles: the prefix and the style's number 1-5 as the
// key's last character.
constexpr std::string_view kNumberedSettingPrefixes[] = {"normalLineWidth", "dashedLineWidth",
                                                         "dashedLineDash", "dashedLineGap"};

// The font keys, read after the visit for the font check.
constexpr std::string_view kXFontKey = "xFont";
constexpr std::string_view kYFontKey = "yFont";
constexpr std::string_view kOFontKey = "oFont";
constexpr std::string_view kXFontStandardKey = "xFontIsStandard";
constexpr std::string_view kYFontStandardKey = "yFontIsStandard";
constexpr std::string_view kOFontStandardKey = "oFontIsStandard";
constexpr std::string_view kFontKeys[] = {kXFontKey,         kYFontKey,         kOFontKey,
                                          kXFontStandardKey, kYFontStandardKey, kOFontStandardKey};

// The alert's line for a refused value, by why it was refused.
constexpr std::string_view kNotANumberMessage = "숫자를 입력하세요.";
constexpr std::string_view kNotInListMessage = "목록에 있는 값을 고르세요.";
constexpr std::string_view kNegativeMessage = "0 이상의 수를 입력하세요.";
constexpr std::string_view kBeyondInt32Message =
    "-2147483648 이상 2147483647 이하의 정수를 입력하세요.";
// The constants a, b, c follow the parameter-control panel's sliders; a setting keeps one value.
constexpr std::string_view kParameterConstantMessage = "설정값에는 상수 a, b, c를 쓸 수 없습니다.";

std::string_view SettingProblemMessage(SettingProblem problem)
{
    switch (problem) {
        case SettingProblem::NotFinite:
            return kValueNotFiniteMessage;
        case SettingProblem::NotAboveZero:
            return kScaleNotPositiveMessage;
        case SettingProblem::Negative:
            return kNegativeMessage;
        case SettingProblem::NotInList:
            return kNotInListMessage;
        case SettingProblem::NotWhole:
            return kWholeNumberMessage;
        case SettingProblem::BeyondInt32:
            return kBeyondInt32Message;
        case SettingProblem::NotANumber:
        case SettingProblem::None:
            break;
    }
    return kNotANumberMessage;
}

constexpr std::string_view kSettingTypeKey = "settingType";
constexpr std::string_view kIndexKey = "index";
constexpr std::string_view kSubIndexKey = "subIndex";
constexpr std::string_view kDrawingSettingPrefix = "drawingSetting";
constexpr std::string_view kToolDrawingSetting = "toolDrawingSetting";
constexpr std::string_view kCommandDrawingSetting = "commandDrawingSetting";
constexpr std::string_view kPiecewiseDrawingSetting = "piecewiseDrawingSetting";

const SettingsKeyEntry* FindSettingsKey(std::string_view key)
{
    for (const SettingsKeyEntry& entry : settingsKeyTable) {
        if (entry.key == key) return &entry;
    }
    return nullptr;
}

// The plain setting a setting-panel key names; null for a font key, a numbered key without a
// style number 1-5 and any key not in the table.
const SettingsKeyEntry* FindPanelSetting(std::string_view key)
{
    for (const std::string_view font : kFontKeys) {
        if (key == font) return nullptr;
    }
    for (const std::string_view prefix : kNumberedSettingPrefixes) {
        if (!key.starts_with(prefix)) continue;
        // The style's number is the one character after the prefix.
        if (key.size() != prefix.size() + 1) return nullptr;
        const int32_t n = KeyFieldNumber(key);
        if (n < 0 || n >= kSolidLineStyleCount) return nullptr;
        return FindSettingsKey(std::string(prefix) + static_cast<char>('1' + n));
    }
    return FindSettingsKey(key);
}

// Whether a number token's text is one decimal number: a digit or more with at most one point.
bool IsOneDecimalNumber(std::string_view text)
{
    return std::count(text.begin(), text.end(), '.') <= 1 &&
           text.find_first_of("0123456789") != std::string_view::npos;
}

// What the tokens of a formula that parses refuse, read in one pass (the tree keeps a number's
// value, not its text): a number token that is no one number ("2..5", "1.2.3" or a lone point,
// which the formula reader takes by its leading part) is no number; one of the constants a, b,
// c as a letter of its own ("2a", "abc"; not the a of "\tan") follows the parameter-control
// panel's sliders. The line of the alert, the number's before the constant's; empty when the
// tokens are fine.
std::string_view FormulaTokenProblem(std::string_view text)
{
    std::vector<ExprToken> tokens;
    TokenizeExpr(text, tokens);
    bool constant = false;
    for (const ExprToken& token : tokens) {
        if (token.kind == kExprTokenNumber && !IsOneDecimalNumber(token.text))
            return kNotANumberMessage;
        constant = constant || (token.kind == kExprTokenIdentifier &&
                                (token.text == "a" || token.text == "b" || token.text == "c"));
    }
    return constant ? kParameterConstantMessage : std::string_view();
}

// Stores the text typed for a plain setting: a number key takes the value of the text read as a
// formula without variables, as every number field of the panels is read ("60+15" is 75, "1/2"
// is 0.5), within the key's range. The line of the alert when the setting keeps its value (a
// text that is no such formula, such as "2,5", "18pt" or "2..5", or one with the constants a,
// b, c), else empty.
std::string_view StoreTypedSetting(const SettingsKeyEntry& entry, StyleSettings& settings,
                                   std::string_view text)
{
    if (entry.kind == SettingKind::Text) {
        StoreSettingText(entry, settings, text);
        return {};
    }
    const std::optional<double> value = ConstantTextValue(text);
    if (!value) return kNotANumberMessage;
    if (const std::string_view problem = FormulaTokenProblem(text); !problem.empty())
        return problem;
    const SettingProblem problem = StoreSettingValue(entry, settings, *value);
    return problem == SettingProblem::None ? std::string_view() : SettingProblemMessage(problem);
}

std::string TextOf(const KeyValueMap& map, std::string_view key)
{
    const auto it = map.find(std::string(key));
    return it != map.end() ? it->second : std::string();
}

uint8_t FlagOf(const KeyValueMap& map, std::string_view key)
{
    return ReadSettingInteger(TextOf(map, key)) != 0 ? 1 : 0;
}

}  // namespace

void Sorvane::OnSettingPanelEvent(const char* eventData)
{
    const std::optional<KeyValueMap> event = ReadPanelEvent(eventData, settingPanel);
    if (!event) return;
    const KeyValueMap& map = *event;
    // Each value is read as a formula; one that is no number or lies outside its key's range
    // keeps the setting, and its field is marked.
    std::string alert;
    std::vector<std::string> rejected;
    for (const auto& [key, value] : map) {
        const SettingsKeyEntry* entry = FindPanelSetting(key);
        if (entry == nullptr) continue;
        const std::string_view message = StoreTypedSetting(*entry, styleSettings, value);
        if (message.empty()) continue;
        alert += FieldMessage(key, message);
        rejected.push_back(key);
    }
    if (!alert.empty()) ShowHostAlert(alert);

    // The font check sets the label styles up at the font size just stored (or kept, when the
    // event has none).
    std::string xFont = TextOf(map, kXFontKey);
    std::string yFont = TextOf(map, kYFontKey);
    std::string oFont = TextOf(map, kOFontKey);
    ValidateAxisLabelFonts(xFont, yFont, oFont, FlagOf(map, kXFontStandardKey),
                           FlagOf(map, kYFontStandardKey), FlagOf(map, kOFontStandardKey),
                           styleSettings.fontSize, &rejected, 0);
    if (!rejected.empty()) {
        SendToPanel(settingPanel, BuildCheckInputErrorMessage(rejected));
    } else {
        SetPanelShown(settingPanel, false);
    }

    DerivePathStyles();
    if (annotator != nullptr) annotator->thinnestLineIndex = ThinnestSolidLineIndex(styleSettings);
    SaveSettings();
}

void Sorvane::OnDrawingSettingPanelEvent(const char* eventData)
{
    const std::optional<KeyValueMap> event = ReadPanelEvent(eventData, drawingSettingPanel);
    if (!event) return;
    const KeyValueMap& map = *event;
    const auto type = map.find(std::string(kSettingTypeKey));
    const auto indexEntry = map.find(std::string(kIndexKey));
    const auto subIndexEntry = map.find(std::string(kSubIndexKey));
    if (type == map.end() || indexEntry == map.end() || subIndexEntry == map.end()) return;
    const int32_t index = ReadSettingInteger(indexEntry->second);
    const int32_t subIndex = ReadSettingInteger(subIndexEntry->second);

    // The slots of the answered row and their count; null when the answer names no row.
    int32_t* intRow = nullptr;
    uint32_t* toolRow = nullptr;
    int32_t slotCount = 0;
    int32_t previewMode = -1;  // the preview that shows these styles
    if (type->second == kToolDrawingSetting) {
        if (annotator != nullptr && index >= 0 && index < kStyleRowGroups && subIndex >= 0 &&
            subIndex < kStyleRowTools) {
            toolRow = annotator->masterStyles[index][subIndex];
            slotCount = kStyleRowSlots;
        }
    } else if (type->second == kCommandDrawingSetting) {
        if (index >= 0 && index < kCommandCategories && subIndex >= 0 &&
            subIndex < kCommandsPerCategory) {
            intRow = styleSlot[index][subIndex];
            slotCount = kCommandStyleSlots;
            previewMode = kModeCommandPreview;
        }
    } else if (type->second == kPiecewiseDrawingSetting) {
        intRow = piecewiseInput.piecewiseStyleSlot;
        slotCount = kPiecewiseStyleSlotCount;
        previewMode = kModePiecewisePreview;
    }

    bool stored = false;
    for (const auto& [key, value] : map) {
        if (!key.starts_with(kDrawingSettingPrefix)) continue;
        const int32_t slot =
            ReadSettingInteger(std::string_view(key).substr(kDrawingSettingPrefix.size())) - 1;
        const int32_t style = ReadSettingInteger(value);
        // A style outside the ten line styles would be read past them later.
        if (slot < 0 || slot >= slotCount || style < 0 || style >= kLineStyleCount) continue;
        if (toolRow != nullptr) toolRow[slot] = static_cast<uint32_t>(style);
        if (intRow != nullptr) intRow[slot] = style;
        stored = true;
    }
    if (stored && annotator != nullptr && annotator->mode == previewMode)
        annotator->InvalidateArtworkRect(annotator->previewBounds);
    SetPanelShown(drawingSettingPanel, false);
}
