// The panels' key/value data and the JSON messages built from it: any event text is read into
// the map, which written out again as pairs reads back to itself; its keys and values then fill
// every text and number the outgoing messages carry (the current command and tool chosen by the
// keys the panels name them with), and every message, alone and with a theme merged in, must be
// one valid JSON value to a strict reader.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "catalog/Catalog.h"
#include "expression/ExprState.h"
#include "nativeui/UiTheme.h"
#include "panels/JsonText.h"
#include "panels/KeyValueData.h"
#include "panels/SorvanePanelController.h"
#include "shell/SettingsFile.h"

namespace {

// The map written out as pairs, in its order.
std::string PairsText(const KeyValueMap& map)
{
    std::string text;
    for (const auto& [key, value] : map)
        text += "<key>" + key + "</key><value>" + value + "</value>";
    return text;
}

int32_t IntegerOf(const std::string& text)
{
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

// A number the text starts with, as the C library reads it: not-a-number, infinities and
// values beyond the range included.
double RealOf(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

void CheckMessage(const std::string& text, std::string_view what)
{
    fuzz::Check(nlohmann::json::accept(text), what);
    fuzz::Check(text.rfind(R"({"messageType":")", 0) == 0, "a message starts with its type");
}

// The settings of the setting message, filled from the values in turn.
void FillStyleSettings(StyleSettings& settings, const std::vector<std::string>& values)
{
    std::size_t next = 0;
    for (const SettingsKeyEntry& entry : settingsKeyTable) {
        const std::string& value = values[next++ % values.size()];
        std::visit(
            [&](auto* field) {
                using Field = std::remove_pointer_t<decltype(field)>;
                if constexpr (std::is_same_v<Field, double>) {
                    *field = RealOf(value);
                } else if constexpr (std::is_same_v<Field, std::string>) {
                    *field = value;
                } else {
                    *field = static_cast<Field>(IntegerOf(value));
                }
            },
            entry.target(settings));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool catalogBuilt = [] {
        BuildCatalog();
        return true;
    }();
    static_cast<void>(catalogBuilt);

    // The bridge hands the data on as a zero-terminated text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    KeyValueMap map;
    ParseKeyValueData(text.c_str(), map);
    KeyValueMap again;
    ParseKeyValueData(PairsText(map).c_str(), again);
    fuzz::Check(again == map, "the pairs written out read back to the same map");

    std::vector<std::string> keys;
    std::vector<std::string> values;
    CommandUpdateData pairs;
    for (const auto& [key, value] : map) {
        keys.push_back(key);
        values.push_back(value);
        pairs.emplace_back(key, value);
    }
    if (values.empty()) values.push_back(text.substr(0, text.find('\0')));

    // One plug-in object for every input: each input sets whatever the messages read of it.
    static const std::unique_ptr<Sorvane> plugin = fuzz::NewPlugin();
    Sorvane& p = *plugin;
    const auto find = [&](const char* key) {
        const auto it = map.find(key);
        return it != map.end() ? it->second : std::string();
    };
    p.toolGroup = IntegerOf(find("toolSet"));
    p.toolIndex = IntegerOf(find("toolidx"));
    p.currentCommandCategory = IntegerOf(find("title"));
    p.currentCommandIndex = IntegerOf(find("func"));
    std::size_t next = 0;
    const auto nextValue = [&]() -> const std::string& { return values[next++ % values.size()]; };
    if (FindCatalogTool(p.toolGroup, p.toolIndex) != nullptr) {
        for (std::string& t : p.toolInput.paramText[p.toolGroup][p.toolIndex]) t = nextValue();
        for (int32_t& v : p.toolInput.checkValue[p.toolGroup][p.toolIndex])
            v = IntegerOf(nextValue());
    }
    if (p.currentCommandCategory >= 0 && p.currentCommandCategory < kFigureCategoryCount &&
        FindCatalogCommand(p.currentCommandCategory, p.currentCommandIndex) != nullptr) {
        for (std::string& t : p.paramText[p.currentCommandCategory][p.currentCommandIndex])
            t = nextValue();
    }
    for (std::string& t : p.setting3D.texts) t = nextValue();
    FillStyleSettings(p.styleSettings, values);
    gExprValueSlots.a = RealOf(nextValue());
    gExprValueSlots.b = RealOf(nextValue());
    gExprValueSlots.c = RealOf(nextValue());
    // An asset group named by the first key: its last code as the import keeps it (any bytes of
    // the ANSI code page) and the values as its suffix list.
    p.assetGroups = keys.empty() ? std::vector<std::string>{""} : keys;
    p.currentAssetGroup = 0;
    p.assetGroupIds = {{p.assetGroups[0], nextValue()}};
    p.assetSuffixes = {{p.assetGroups[0], values}};
    for (ThemeColor* color : {&p.uiTheme.panelBackground, &p.uiTheme.panelText,
                              &p.uiTheme.dialogBackground, &p.uiTheme.dialogEditBackground}) {
        color->red = RealOf(nextValue());
        color->green = RealOf(nextValue());
    }

    const int32_t styleSlots[] = {IntegerOf(nextValue()), -1, 2147483647};
    const std::string messages[] = {
        p.BuildSelectToolMessage(),
        p.BuildExecuteCommandMessage(),
        p.BuildCheckInputErrorMessage(keys),
        p.BuildUpdateValueMessage(pairs),
        p.BuildDoSettingMessage(),
        p.Build3DSettingMessage(),
        p.BuildDrawPiecewiseMessage(),
        p.BuildDrawingSettingMessage("commandDrawingSetting", p.currentCommandCategory,
                                     p.currentCommandIndex, styleSlots, IntegerOf(nextValue())),
        p.BuildImportAssetsMessage(),
        p.BuildParameterCalculateMessage(),
    };
    const std::string theme = BuildThemeMessage(p.uiTheme);
    CheckMessage(theme, "the theme message is JSON");
    for (const std::string& message : messages) CheckMessage(message, "a message is JSON");
    // The theme merged into one of them (the merge is the same text work for every message).
    SorvanePanelController panel("fuzz.panel", "fuzz.send");
    panel.pendingThemeMessage = theme;
    panel.SendPanelMessage(messages[size % std::size(messages)]);
    fuzz::Check(panel.pendingThemeMessage.empty(), "the theme is merged into every message");
    CheckMessage(panel.payload, "a message with the theme merged in is JSON");
    // Keys are the program's own identifiers and go out verbatim; texts are escaped.
    for (const auto& [key, value] : map) {
        fuzz::Check(nlohmann::json::accept(QuoteJsonString(key)), "a quoted text is JSON");
        fuzz::Check(nlohmann::json::accept("{" + MakeJsonStringField("k", value, false) + "}"),
                    "a string field is JSON");
    }
    return 0;
}
