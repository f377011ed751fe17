// The outgoing panel messages: one JSON object each, without whitespace, opening with
// "messageType" and "vantoVersion" and followed by the message's own fields in a fixed order.
// The panels read keys, element order and value forms exactly as written here.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>
#include <variant>

#include "catalog/Catalog.h"
#include "expression/ExprState.h"
#include "geometry/Tolerance.h"
#include "hostaccess/SettingsFormat.h"
#include "hostaccess/TextConversion.h"
#include "panels/JsonText.h"
#include "plugin/Sorvane.h"

namespace {

// The catalogue's limits fit the input tables the builders index with them.
static_assert(kToolGroupCount <= kToolInputGroups && kMaxToolsPerGroup <= kToolInputTools);
static_assert(kFigureCategoryCount <= kCommandCategories &&
              kMaxCommandsPerCategory <= kCommandsPerCategory);

// The pairs of the settings message in order; each key is a plain setting of settingsKeyTable,
// whose field gives the value and whose type the value's form.
constexpr std::array<std::string_view, kSettingsKeyCount> kDoSettingKeys = {
    "normalLineWidth1",
    "normalLineWidth2",
    "normalLineWidth3",
    "normalLineWidth4",
    "normalLineWidth5",
    "dashedLineWidth1",
    "dashedLineWidth2",
    "dashedLineWidth3",
    "dashedLineWidth4",
    "dashedLineWidth5",
    "dashedLineDash1",
    "dashedLineDash2",
    "dashedLineDash3",
    "dashedLineDash4",
    "dashedLineDash5",
    "dashedLineGap1",
    "dashedLineGap2",
    "dashedLineGap3",
    "dashedLineGap4",
    "dashedLineGap5",
    "dotSize",
    "dotBorder",
    "hitTolerance",
    "xAxis_xPosition",
    "xAxis_yPosition",
    "xFont",
    "xFontIsStandard",
    "yAxis_xPosition",
    "yAxis_yPosition",
    "yFont",
    "yFontIsStandard",
    "origin_xPosition",
    "origin_yPosition",
    "oFont",
    "oFontIsStandard",
    "arrowType",
    "arrowRatio",
    "fontSize",
    "stdLength",
    "axisWidth",
    "centerType",
    "windowPositionType",
    "memorizeMenuWindowPos",
    "showDotCoordinates",
    "showAbsoluteCoordinates",
    "showRelationalCoordinates",
    "showSelectedInfo",
    "showSelectedLength",
    "showSelectedArea",
    "showSelectedLineInfo",
};

// A two-element array: the key quoted, then the value as given.
std::string PairElement(std::string_view key, const std::string& value)
{
    // The value is inserted raw, so callers pass it already formatted: PairElement("dotSize",
    // "1.5000") gives ["dotSize",1.5000].
    return "[" + QuoteJsonString(key) + "," + value + "]";
}

// The first count entries of values (none for a negative count, at most the whole array), each
// as a bare integer.
std::vector<std::string> IntegerElements(const int32_t* values, std::size_t size, int64_t count)
{
    std::vector<std::string> elements;
    // Example: count 3 with size 5 gives three elements, count 7 gives five, and count -1 gives
    // none.
    const std::size_t n = count <= 0 ? 0 : std::min(size, static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < n; ++i) elements.push_back(FormatInt(values[i]));
    return elements;
}

// A tool value that is a whole number (WholeNumberOf) as an int, limited to the 32-bit range.
int32_t WholeToolValue(double value)
{
    // NaN and infinities become 0; other values are rounded and clamped, since converting a double
    // outside the int32 range to int is undefined.
    if (!std::isfinite(value)) return 0;
    const double limited =
        std::clamp(std::round(value), static_cast<double>(std::numeric_limits<int32_t>::min()),
                   static_cast<double>(std::numeric_limits<int32_t>::max()));
    return static_cast<int32_t>(limited);
}

// Picks the written form from the pointer type held in the variant: doubles as four-decimal fixed
// numbers, both integer types as bare digits, strings quoted and escaped. A uint8_t flag therefore
// comes out as 0 or 1, not as a character.
std::string SettingValueText(const SettingTarget& target)
{
    struct Form {
        std::string operator()(double* v) const { return FormatFixed4(*v); }
        std::string operator()(int32_t* v) const { return FormatInt(*v); }
        std::string operator()(uint8_t* v) const { return FormatInt(*v); }
        std::string operator()(std::string* v) const { return QuoteJsonString(*v); }
    };
    return std::visit(Form{}, target);
}

}  // namespace

// Builds the selectTool message for the current tool group and index: toolSet, toolidx and
// switchToSelectionTool, then the parameter, checkBox and radioBox arrays. The arrays stay empty
// when the catalogue has no such tool.
std::string Sorvane::BuildSelectToolMessage() const
{
    JsonMessageText message("selectTool");
    message.Add(MakeJsonIntField("toolSet", toolGroup, false));
    std::vector<std::string> parameters;
    std::vector<std::string> checks;
    std::vector<std::string> options;
    // For the line-style group, toolidx is written as 0 whatever toolIndex holds, and parameter
    // and radioBox are sent empty.
    if (toolGroup == kLineStyleToolGroup) {
        // The line-style tools share one page: the group's one check, kept under tool 0.
        message.Add(MakeJsonIntField("toolidx", 0, false));
        checks.push_back(FormatInt(toolInput.checkValue[kLineStyleToolGroup][0][0]));
    } else {
        message.Add(MakeJsonIntField("toolidx", toolIndex, false));
        if (const CatalogTool* tool = FindCatalogTool(toolGroup, toolIndex)) {
            const auto& texts = toolInput.paramText[toolGroup][toolIndex];
            // Capped at kToolInputParams so that a catalogue tool with more numbers than the input
            // table holds does not read past texts.
            const std::size_t numberCount =
                std::min<std::size_t>(tool->numbers.size(), kToolInputParams);
            for (std::size_t i = 0; i < numberCount; ++i) {
                const double value = ReadToolParameterValue(texts[i]);
                // A whole-number field as an integer; one that holds no whole number (typed so,
                // refused by the tool) as its value, so that the panel shows what the tool read.
                const bool whole =
                    (tool->numbers[i].kind & WholeNumber) != 0 && WholeNumberOf(value).has_value();
                // Example: a whole-number field holding 3 is sent as 3; a real field holding 0.25
                // is sent as 0.25, and one holding 1234567 as 1.23457e+06.
                parameters.push_back(whole ? FormatInt(WholeToolValue(value))
                                           : FormatGeneralReal(value));
            }
            // Only as many checks and options as the tool declares are sent, capped at the table's
            // kToolInputParams slots.
            checks = IntegerElements(toolInput.checkValue[toolGroup][toolIndex], kToolInputParams,
                                     static_cast<int64_t>(tool->checks.size()));
            options = IntegerElements(toolInput.radioValue[toolGroup][toolIndex], kToolInputParams,
                                      static_cast<int64_t>(tool->optionLists.size()));
        }
    }
    message.Add(
        MakeJsonIntField("switchToSelectionTool", switchToSelectionToolWhenToolFinished, false));
    message.Add(JsonArrayField("parameter", parameters));
    message.Add(JsonArrayField("checkBox", checks));
    message.Add(JsonArrayField("radioBox", options));
    return std::move(message).Close();
}

// Builds the executeCommand message for the current command: its category and index, the panel
// flags, then the parameter texts, checkBox and radioBox. The arrays stay empty when the category
// is out of range or the catalogue has no such command.
std::string Sorvane::BuildExecuteCommandMessage() const
{
    const int32_t category = currentCommandCategory;
    const int32_t index = currentCommandIndex;
    JsonMessageText message("executeCommand");
    message.Add(MakeJsonIntField("commandTitleNum", category, false));
    message.Add(MakeJsonIntField("commandFuncNum", index, false));
    message.Add(MakeJsonIntField("closeWhenExit", closeCommandPanelWhenExit, false));
    message.Add(
        MakeJsonIntField("switchToSelectionTool", switchToSelectionToolWhenExitCommand, false));
    message.Add(MakeJsonIntField("memorizeLastCommandAxis", memorizeLastCommandAxis, false));
    message.Add(MakeJsonIntField("previewCommandResults", previewCommandResults, false));
    message.Add(MakeJsonIntField("memorizeLastCommandFocus", memorizeLastCommandFocus, false));

    std::vector<std::string> texts;
    std::vector<std::string> checks;
    std::vector<std::string> options;
    // The category is checked before the lookup; one out of range gives no command and therefore
    // empty arrays.
    const CatalogCommand* command = category >= 0 && category < kFigureCategoryCount
                                        ? FindCatalogCommand(category, index)
                                        : nullptr;
    if (command != nullptr) {
        const std::size_t textCount =
            std::min<std::size_t>(command->textFields.size(), kCommandTextFields);
        // Command parameters travel as quoted texts, unlike tool parameters, which travel as
        // numbers.
        for (std::size_t i = 0; i < textCount; ++i)
            texts.push_back(QuoteJsonString(paramText[category][index][i]));
        checks = IntegerElements(checkValue[category][index], kCommandCheckBoxes,
                                 static_cast<int64_t>(command->checkLabels.size()));
        options = IntegerElements(radioValue[category][index], kCommandOptionLists,
                                  static_cast<int64_t>(command->optionLists.size()));
    }
    message.Add(JsonArrayField("parameter", texts));
    message.Add(JsonArrayField("checkBox", checks));
    message.Add(JsonArrayField("radioBox", options));
    return std::move(message).Close();
}

// Each id is quoted into errorIDList, and the text "error" fills errorStateList at the same
// positions, so both arrays have the same length. Example: ids a and b give ["a","b"] and
// ["error","error"].
std::string Sorvane::BuildCheckInputErrorMessage(const std::vector<std::string>& errorIds) const
{
    std::vector<std::string> ids;
    for (const std::string& id : errorIds) ids.push_back(QuoteJsonString(id));
    JsonMessageText message("checkInputError");
    message.Add(JsonArrayField("errorIDList", ids));
    message.Add(JsonArrayField("errorStateList",
                               std::vector<std::string>(ids.size(), QuoteJsonString("error"))));
    return std::move(message).Close();
}

std::string Sorvane::BuildUpdateValueMessage(const CommandUpdateData& pairs) const
{
    std::vector<std::string> elements;
    // Each value is quoted as a string, so the pair x and 1 is written ["x","1"].
    for (const auto& [key, value] : pairs)
        elements.push_back(PairElement(key, QuoteJsonString(value)));
    JsonMessageText message("updateValue");
    message.Add(JsonArrayField("updateData", elements));
    return std::move(message).Close();
}

std::string Sorvane::BuildDoSettingMessage() const
{
    // The table's field accessors take a writable block; they read a copy here.
    StyleSettings values = styleSettings;
    std::vector<std::string> elements;
    // The pairs follow kDoSettingKeys, not the table's order; each key is found by a linear search
    // of the table.
    for (const std::string_view key : kDoSettingKeys) {
        const auto entry = std::find_if(settingsKeyTable.begin(), settingsKeyTable.end(),
                                        [key](const SettingsKeyEntry& e) { return e.key == key; });
        // A key missing from settingsKeyTable is skipped without an element, and the message then
        // has fewer than kSettingsKeyCount pairs.
        if (entry == settingsKeyTable.end()) continue;
        elements.push_back(PairElement(key, SettingValueText(entry->target(values))));
    }
    JsonMessageText message("doSetting");
    message.Add(JsonArrayField("settingData", elements));
    return std::move(message).Close();
}

std::string Sorvane::Build3DSettingMessage() const
{
    std::vector<std::string> texts;
    // One quoted text per 3D setting, in the order setting3D holds them.
    for (const std::string& text : setting3D.texts) texts.push_back(QuoteJsonString(text));
    JsonMessageText message("3DSetting");
    message.Add(JsonArrayField("settingValue", texts));
    return std::move(message).Close();
}

std::string Sorvane::BuildDrawPiecewiseMessage() const
{
    JsonMessageText message("drawPiecewise");
    message.Add(MakeJsonIntField("previewPiecewiseResults", previewPiecewiseResults, false));
    message.Add(
        MakeJsonIntField("closePiecewisePanelWhenExit", closePiecewisePanelWhenExit, false));
    message.Add(MakeJsonIntField("switchToSelectionToolWhenDrawPiecewise",
                                 switchToSelectionToolWhenDrawPiecewise, false));
    return std::move(message).Close();
}

// The caller names the message type; count limits how many values are sent, so a negative count
// sends none and a count beyond the span sends all of them.
std::string Sorvane::BuildDrawingSettingMessage(std::string_view messageType, int32_t index,
                                                int32_t subIndex, std::span<const int32_t> values,
                                                int32_t count) const
{
    JsonMessageText message(messageType);
    message.Add(MakeJsonIntField("index", index, false));
    message.Add(MakeJsonIntField("subIndex", subIndex, false));
    message.Add(JsonArrayField("options", IntegerElements(values.data(), values.size(), count)));
    return std::move(message).Close();
}

std::string Sorvane::BuildImportAssetsMessage() const
{
    const int32_t group = currentAssetGroup;
    // A group out of range still sends its number as assetsIndex, but with an empty assetsID and
    // assetsTitle and no assetsSuffix field.
    const bool known = group >= 0 && static_cast<std::size_t>(group) < assetGroups.size();
    const std::string title = known ? assetGroups[static_cast<std::size_t>(group)] : std::string();

    // The last placed code is kept in the ANSI code page, as the import looks files up with it.
    std::string lastCode;
    // known is tested as well as the lookup, so an entry stored under an empty title is not used
    // for an unknown group.
    if (const auto id = assetGroupIds.find(title); known && id != assetGroupIds.end())
        lastCode = AnsiToUtf8(id->second.c_str());

    JsonMessageText message("importAssets");
    message.Add(MakeJsonIntField("assetsIndex", group, false));
    message.Add(MakeJsonStringField("assetsID", lastCode, false));
    message.Add(MakeJsonStringField("assetsTitle", title, false));
    // When the title has no suffix list, assetsSuffix is left out entirely rather than sent empty.
    if (const auto list = assetSuffixes.find(title); known && list != assetSuffixes.end()) {
        std::vector<std::string> suffixes;
        for (const std::string& suffix : list->second) suffixes.push_back(QuoteJsonString(suffix));
        message.Add(JsonArrayField("assetsSuffix", suffixes));
    }
    message.Add(MakeJsonIntField("closeWhenExit", closeImportAssetsPanelWhenExit, false));
    message.Add(
        MakeJsonIntField("switchToSelectionTool", switchToSelectionToolWhenImportAssets, false));
    return std::move(message).Close();
}

std::string Sorvane::BuildParameterCalculateMessage() const
{
    std::vector<std::string> values;
    // The expression slots a, b and c, in that order, each sent as a quoted text with six
    // decimals, so 0.5 is written "0.500000".
    for (const double v : {gExprValueSlots.a, gExprValueSlots.b, gExprValueSlots.c})
        values.push_back(QuoteJsonString(FormatFixed(v, 6)));
    JsonMessageText message("parameterCalculate");
    message.Add(JsonArrayField("parameterValue", values));
    return std::move(message).Close();
}
