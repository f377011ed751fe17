// The outgoing panel messages of the real plug-in after a start-up in the stand-in host: exact
// bytes, value forms and, for every message and any state, strictly valid JSON.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "expression/ExprState.h"
#include "hostaccess/TextConversion.h"
#include "panels/CommaLocale.h"
#include "panels/StrictJson.h"
#include "plugin/Sorvane.h"
#include "shell/SettingsFile.h"
#include "shell/StartupTestHost.h"

namespace {

using nlohmann::ordered_json;
using paneltest::KeysOf;
using paneltest::ParseStrictJson;
using shelltest::StartupTestHost;

constexpr const char* kEnvelope = R"("vantoVersion":"10503000")";

// The message read strictly, with no key twice in one object and the envelope first.
ordered_json ReadMessage(const std::string& text, const std::string& type)
{
    const auto parsed = ParseStrictJson(text);
    EXPECT_TRUE(parsed.ok) << type << ": " << parsed.error << "\n" << text;
    EXPECT_TRUE(parsed.repeatedKeys.empty()) << type << ": " << text;
    if (!parsed.ok) return {};
    const std::vector<std::string> keys = KeysOf(parsed.value);
    EXPECT_GE(keys.size(), 3u) << text;
    // The guard keeps a too-short key list from being indexed; the size expectation above already
    // reports it.
    if (keys.size() >= 2) {
        EXPECT_EQ(keys[0], "messageType") << text;
        EXPECT_EQ(keys[1], "vantoVersion") << text;
    }
    EXPECT_EQ(parsed.value.value("messageType", ""), type) << text;
    EXPECT_EQ(parsed.value.value("vantoVersion", ""), "10503000") << text;
    return parsed.value;
}

// The text of the element ["key",VALUE] of a pair list, as written.
std::string PairValueText(const std::string& message, const std::string& key)
{
    const std::string head = "[\"" + key + "\",";
    const std::size_t start = message.find(head);
    if (start == std::string::npos) return "(missing)";
    const std::size_t valueStart = start + head.size();
    return message.substr(valueStart, message.find(']', valueStart) - valueStart);
}

class PanelMessagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(t_.Startup(), kNoErr);
        p_ = t_.Plugin();
        ASSERT_NE(p_, nullptr);
    }

    // Sets the current group and index fields directly, without a host tool selection; the message
    // builders read only these two fields.
    void SelectTool(int32_t group, int32_t index)
    {
        p_->toolGroup = group;
        p_->toolIndex = index;
    }

    StartupTestHost t_;
    Sorvane* p_ = nullptr;
};

// Every tool of the line-style group shares one page: tool index 0, the group's one check, no
// parameters or options, whatever the other tools' inputs hold.
TEST_F(PanelMessagesTest, LineStyleToolsShareOnePage)
{
    // Each of the ten indices of the line-style group builds the same message, with toolidx "0".
    for (int32_t index = 0; index < 10; ++index) {
        SelectTool(kLineStyleToolGroup, index);
        EXPECT_EQ(p_->BuildSelectToolMessage(),
                  R"({"messageType":"selectTool","vantoVersion":"10503000","toolSet":"1",)"
                  R"("toolidx":"0","switchToSelectionTool":"1","parameter":[],"checkBox":[0],)"
                  R"("radioBox":[]})")
            << index;
    }
    // Tool 0's check is set, while tool 7's own check and parameter differ. Selecting tool 7 still
    // sends tool 0's check and no parameters, so the shared page's values come from tool 0.
    p_->toolInput.checkValue[kLineStyleToolGroup][0][0] = 1;
    p_->toolInput.checkValue[kLineStyleToolGroup][7][0] = 0;
    p_->toolInput.paramText[kLineStyleToolGroup][7][0] = "5";
    SelectTool(kLineStyleToolGroup, 7);
    const ordered_json m = ReadMessage(p_->BuildSelectToolMessage(), "selectTool");
    EXPECT_EQ(m["checkBox"], ordered_json::parse("[1]"));
    EXPECT_EQ(m["parameter"], ordered_json::array());
}

// The tool's numbers in catalogue order: whole-number parameters bare integers, the others bare
// reals of six significant digits; each text read as a constant formula, else as a decimal. A
// whole-number parameter that holds no whole number (typed so; the tool refuses it) is sent as
// the real it is, so that the panel shows the value the tool reads, not a number cut from it.
TEST_F(PanelMessagesTest, ToolParametersAreReadAsFormulasInTheirForms)
{
    // Group 0, tool 2: a whole number, then three reals; one option list, no check box.
    const CatalogTool* tool = FindCatalogTool(0, 2);
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(tool->numbers.size(), 4u);
    ASSERT_NE(tool->numbers[0].kind & WholeNumber, 0);
    ASSERT_EQ(tool->numbers[3].kind & WholeNumber, 0);
    ASSERT_TRUE(tool->checks.empty());
    ASSERT_EQ(tool->optionLists.size(), 1u);

    SelectTool(0, 2);
    // The switch-to-selection flag is sent as the string "0". Below, "4.0" comes out as a bare 4,
    // and 1234567, a real cut to six significant digits, as 1.23457e+06.
    p_->switchToSelectionToolWhenToolFinished = 0;
    auto& texts = p_->toolInput.paramText[0][2];
    texts[0] = "2";
    texts[1] = "4.0";
    texts[2] = "0.25";
    texts[3] = "1234567";
    p_->toolInput.radioValue[0][2][0] = 1;
    EXPECT_EQ(p_->BuildSelectToolMessage(),
              R"({"messageType":"selectTool","vantoVersion":"10503000","toolSet":"0",)"
              R"("toolidx":"2","switchToSelectionTool":"0","parameter":[2,4,0.25,1.23457e+06],)"
              R"("checkBox":[],"radioBox":[1]})");

    // Each text goes into the whole-number parameter 0 and the real parameter 3 at once. The two
    // forms differ only where the whole form is clamped: 1e10 becomes 2147483647 and -1e10 becomes
    // -2147483648.
    const struct {
        const char* text;
        const char* whole;  // as the whole-number parameter 0
        const char* real;   // as the real parameter 3
    } cases[] = {
        {"2*3", "6", "6"},  // the tool panel keeps formulas
        {"7/2", "3.5", "3.5"},
        {"-2.7", "-2.7", "-2.7"},
        {"\\pi", "3.14159", "3.14159"},
        {"0.1*30", "3", "3"},
        {"12 cm", "12", "12"},  // no formula: its leading decimal
        {"1,5", "1", "1"},
        {"2abc", "0", "0"},  // a, b and c are the formula constants, all 0 here
        {"x", "0", "0"},     // a variable is no constant
        {"", "0", "0"},
        {"1/0", "0", "0"},  // not finite
        {"0/0", "0", "0"},
        {"10000000000", "2147483647", "1e+10"},
        {"-10000000000", "-2147483648", "-1e+10"},
    };
    // The error buffer is preset to a 16-byte text with fill 16, its length, so any message a
    // formula read appended would change one or the other.
    std::strcpy(gExprErrorBuffer.text, "earlier message\n");
    gExprErrorBuffer.fill = 16;
    for (const auto& c : cases) {
        texts[0] = texts[3] = c.text;
        const std::string text = p_->BuildSelectToolMessage();
        // Cuts from "parameter": up to the first ']'. The array holds only numbers, so that
        // bracket closes it.
        const std::string parameters = text.substr(text.find("\"parameter\":"));
        EXPECT_EQ(parameters.substr(0, parameters.find(']') + 1),
                  std::string("\"parameter\":[") + c.whole + ",4,0.25," + c.real + "]")
            << c.text;
        ReadMessage(text, "selectTool");
    }
    EXPECT_STREQ(gExprErrorBuffer.text, "earlier message\n");  // the reads leave no messages
    EXPECT_EQ(gExprErrorBuffer.fill, 16);
}

// A tool outside the catalogue (no tool, a group or index past the tables) sends empty arrays.
TEST_F(PanelMessagesTest, ToolOutsideTheCatalogueSendsEmptyArrays)
{
    const struct {
        int32_t group;
        int32_t index;
    } cases[] = {{-1, -1}, {0, 9}, {0, -1}, {7, 10}, {8, 0}, {-5, 3}, {2, 1000000}};
    for (const auto& c : cases) {
        SelectTool(c.group, c.index);
        const std::string text = p_->BuildSelectToolMessage();
        const ordered_json m = ReadMessage(text, "selectTool");
        EXPECT_EQ(m["toolSet"], std::to_string(c.group));
        EXPECT_EQ(m["toolidx"], std::to_string(c.index));
        for (const char* key : {"parameter", "checkBox", "radioBox"})
            EXPECT_EQ(m[key], ordered_json::array()) << key << " " << text;
    }
}

TEST_F(PanelMessagesTest, ExecuteCommandCarriesTheCommandsInputsAndFlags)
{
    // Command 0.4: three text fields, no check box, one option list.
    p_->currentCommandCategory = 0;
    p_->currentCommandIndex = 4;
    p_->closeCommandPanelWhenExit = 1;
    p_->switchToSelectionToolWhenExitCommand = 0;
    p_->memorizeLastCommandAxis = 1;
    p_->previewCommandResults = 0;
    p_->memorizeLastCommandFocus = 1;
    p_->radioValue[0][4][0] = 2;
    // The texts "100", "0", "0" are what this command's fields hold after start-up. Command
    // parameters go out as JSON strings, unlike tool parameters, and the five flags as "0"/"1".
    EXPECT_EQ(p_->BuildExecuteCommandMessage(),
              R"({"messageType":"executeCommand","vantoVersion":"10503000",)"
              R"("commandTitleNum":"0","commandFuncNum":"4","closeWhenExit":"1",)"
              R"("switchToSelectionTool":"0","memorizeLastCommandAxis":"1",)"
              R"("previewCommandResults":"0","memorizeLastCommandFocus":"1",)"
              R"("parameter":["100","0","0"],"checkBox":[],"radioBox":[2]})");

    // Command 0.3: seven texts, three check boxes, one option list; texts arrive escaped.
    p_->currentCommandIndex = 3;
    // Quote and backslash must come back unchanged after escaping. The third text ends in bytes
    // that do not complete a UTF-8 sequence, and the expected value shows them replaced by U+FFFD.
    p_->paramText[0][3][0] = "a\"b\\c";
    p_->paramText[0][3][1] = "tab\there\n";
    p_->paramText[0][3][2] = "cut \xEC\xA0";
    p_->checkValue[0][3][2] = 1;
    const ordered_json m = ReadMessage(p_->BuildExecuteCommandMessage(), "executeCommand");
    ASSERT_EQ(m["parameter"].size(), 7u);
    EXPECT_EQ(m["parameter"][0], "a\"b\\c");
    EXPECT_EQ(m["parameter"][1], "tab\there\n");
    EXPECT_EQ(m["parameter"][2], "cut \xEF\xBF\xBD");
    // Unset check boxes and an untouched option list are sent as 0.
    EXPECT_EQ(m["checkBox"], ordered_json::parse("[0,0,1]"));
    EXPECT_EQ(m["radioBox"], ordered_json::parse("[0]"));
}

// A current command outside categories 0-3 or the catalogue sends its numbers and empty arrays.
TEST_F(PanelMessagesTest, CommandOutsideTheCatalogueSendsEmptyArrays)
{
    const struct {
        int32_t category;
        int32_t index;
    } cases[] = {{-1, -1}, {0, 15}, {kExtraCategory, 0}, {kAssetsCategory, 0}, {3, 4}, {9, 9}};
    for (const auto& c : cases) {
        p_->currentCommandCategory = c.category;
        p_->currentCommandIndex = c.index;
        const ordered_json m = ReadMessage(p_->BuildExecuteCommandMessage(), "executeCommand");
        EXPECT_EQ(m["commandTitleNum"], std::to_string(c.category));
        EXPECT_EQ(m["commandFuncNum"], std::to_string(c.index));
        for (const char* key : {"parameter", "checkBox", "radioBox"})
            EXPECT_EQ(m[key], ordered_json::array()) << key << " " << c.category << "." << c.index;
    }
}

TEST_F(PanelMessagesTest, InputErrorsAndUpdatedValues)
{
    // Each id gets one "error" state, in the same order; an empty list gives two empty arrays.
    EXPECT_EQ(p_->BuildCheckInputErrorMessage({"parameterValue1", "parameterValue3"}),
              R"({"messageType":"checkInputError","vantoVersion":"10503000",)"
              R"("errorIDList":["parameterValue1","parameterValue3"],)"
              R"("errorStateList":["error","error"]})");
    EXPECT_EQ(p_->BuildCheckInputErrorMessage({}),
              R"({"messageType":"checkInputError","vantoVersion":"10503000","errorIDList":[],)"
              R"("errorStateList":[]})");
    const ordered_json three = ReadMessage(
        p_->BuildCheckInputErrorMessage({"xFont", "yFont", "oFont"}), "checkInputError");
    EXPECT_EQ(three["errorStateList"], ordered_json::parse(R"(["error","error","error"])"));

    EXPECT_EQ(p_->BuildUpdateValueMessage({{"previewCommandResults", "0"}}),
              R"({"messageType":"updateValue","vantoVersion":"10503000",)"
              R"("updateData":[["previewCommandResults","0"]]})");
    EXPECT_EQ(p_->BuildUpdateValueMessage({}),
              R"({"messageType":"updateValue","vantoVersion":"10503000","updateData":[]})");
    const ordered_json pairs =
        ReadMessage(p_->BuildUpdateValueMessage({{"b", "1"}, {"a", "q\"\x01"}}), "updateValue");
    EXPECT_EQ(pairs["updateData"], ordered_json::parse(R"([["b","1"],["a","q\"\u0001"]])"));
}

// The fifty pairs in order and forms, each the setting of its name.
TEST_F(PanelMessagesTest, DoSettingSendsEverySettingInItsForm)
{
    const std::string defaults = p_->BuildDoSettingMessage();
    EXPECT_NE(defaults.find(R"(["dotSize",6.0000])"), std::string::npos) << defaults;
    EXPECT_NE(defaults.find(R"(["dotBorder",2])"), std::string::npos) << defaults;
    // rfind from position 0 checks that the text starts with the envelope and that
    // normalLineWidth1 is the first pair.
    EXPECT_EQ(defaults.rfind(R"({"messageType":"doSetting","vantoVersion":"10503000",)"
                             R"("settingData":[["normalLineWidth1",)",
                             0),
              0u);

    // Distinct values in every setting, through the settings keys' own fields.
    int n = 0;
    // Entry n, its 1-based table position, gets the real n+0.125, the integer -n, the flag n%2 or
    // the text F" plus n. The value 0.125 is exact in binary and in four decimals, so entry 3 is
    // written as 3.1250 and can be compared exactly; distinct values expose a pair that carries
    // another setting's value.
    for (const SettingsKeyEntry& entry : settingsKeyTable) {
        ++n;
        const SettingTarget target = entry.target(p_->styleSettings);
        if (double* const* real = std::get_if<double*>(&target)) **real = n + 0.125;
        if (int32_t* const* integer = std::get_if<int32_t*>(&target)) **integer = -n;
        if (uint8_t* const* flag = std::get_if<uint8_t*>(&target)) **flag = n % 2;
        if (std::string* const* text = std::get_if<std::string*>(&target))
            **text = "F\"" + std::to_string(n);
    }
    const std::string text = p_->BuildDoSettingMessage();
    const ordered_json m = ReadMessage(text, "doSetting");
    // Only three keys: the two envelope keys and settingData.
    EXPECT_EQ(KeysOf(m).size(), 3u);

    // Each line of the file is a key, a tab and a form letter, and lines that are blank or start
    // with '#' are skipped. F means four fixed decimals, N a bare integer and Q a quoted string.
    std::ifstream table(std::string(SORVANE_TEST_DATA_DIR) + "/panels/do_setting_pairs.tsv");
    std::vector<std::pair<std::string, std::string>> expected;
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#') continue;
        expected.emplace_back(line.substr(0, line.find('\t')), line.substr(line.find('\t') + 1));
    }
    ASSERT_EQ(expected.size(), 50u);
    const ordered_json& data = m["settingData"];
    ASSERT_EQ(data.size(), expected.size());
    const std::regex fixed4(R"(-?\d+\.\d{4})");
    const std::regex whole(R"(-?\d+)");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [key, form] = expected[i];
        SCOPED_TRACE(key);
        ASSERT_EQ(data[i].size(), 2u);
        EXPECT_EQ(data[i][0], key);
        const auto entry =
            std::find_if(settingsKeyTable.begin(), settingsKeyTable.end(),
                         [&key = key](const SettingsKeyEntry& e) { return e.key == key; });
        ASSERT_NE(entry, settingsKeyTable.end());
        // This is the same n the assignment loop gave this entry.
        const int number = static_cast<int>(entry - settingsKeyTable.begin()) + 1;
        const std::string raw = PairValueText(text, key);
        if (form == "F") {
            EXPECT_TRUE(std::regex_match(raw, fixed4)) << raw;
            EXPECT_EQ(data[i][1].get<double>(), number + 0.125);
        } else if (form == "N") {
            EXPECT_TRUE(std::regex_match(raw, whole)) << raw;
            const int value = data[i][1].get<int>();
            // An N pair may come from an integer field (-n) or a flag (n%2), so either value is
            // accepted.
            EXPECT_TRUE(value == -number || value == number % 2) << value;
        } else {
            ASSERT_EQ(form, "Q");
            EXPECT_EQ(data[i][1], "F\"" + std::to_string(number));
        }
    }
}

TEST_F(PanelMessagesTest, SettingAndPiecewisePanels)
{
    for (int i = 0; i < kSetting3DEntryCount; ++i) p_->setting3D.texts[i] = "t" + std::to_string(i);
    const ordered_json setting3D = ReadMessage(p_->Build3DSettingMessage(), "3DSetting");
    // The 3D setting texts go out in order as strings, all eighteen of them.
    ASSERT_EQ(setting3D["settingValue"].size(), 18u);
    for (int i = 0; i < kSetting3DEntryCount; ++i)
        EXPECT_EQ(setting3D["settingValue"][i], "t" + std::to_string(i));

    p_->previewPiecewiseResults = 1;
    p_->closePiecewisePanelWhenExit = 0;
    p_->switchToSelectionToolWhenDrawPiecewise = 1;
    EXPECT_EQ(p_->BuildDrawPiecewiseMessage(),
              R"({"messageType":"drawPiecewise","vantoVersion":"10503000",)"
              R"("previewPiecewiseResults":"1","closePiecewisePanelWhenExit":"0",)"
              R"("switchToSelectionToolWhenDrawPiecewise":"1"})");
}

// The options are the first count values, never more than the row holds.
TEST_F(PanelMessagesTest, DrawingSettingSendsTheFirstCountSlots)
{
    const std::array<int32_t, 3> piecewise = {5, 0, 2};
    EXPECT_EQ(p_->BuildDrawingSettingMessage("piecewiseDrawingSetting", -1, -1, piecewise, 3),
              R"({"messageType":"piecewiseDrawingSetting","vantoVersion":"10503000",)"
              R"("index":"-1","subIndex":"-1","options":[5,0,2]})");
    // A count of 0 or less gives no options, 2 gives the first two, and 4 or 1<<30 are capped at
    // the three the row holds.
    const struct {
        int32_t count;
        const char* options;
    } cases[] = {{0, "[]"}, {-1, "[]"}, {2, "[5,0]"}, {4, "[5,0,2]"}, {1 << 30, "[5,0,2]"}};
    for (const auto& c : cases) {
        const ordered_json m = ReadMessage(
            p_->BuildDrawingSettingMessage("toolDrawingSetting", 3, 1, piecewise, c.count),
            "toolDrawingSetting");
        EXPECT_EQ(m["index"], "3");
        EXPECT_EQ(m["subIndex"], "1");
        EXPECT_EQ(m["options"], ordered_json::parse(c.options)) << c.count;
    }
    // A type containing a quote is escaped and reads back intact; an empty row with count 9 gives
    // an empty array.
    ReadMessage(p_->BuildDrawingSettingMessage("odd\"type", 0, 0, {}, 9), "odd\"type");
}

TEST_F(PanelMessagesTest, ImportAssetsDescribesTheCurrentGroup)
{
    p_->assetGroups = {"plain", "shapes", "\xEB\x8F\x84\xED\x98\x95"};
    p_->assetGroupIds = {{"plain", ""}, {"shapes", "c1"}};
    // The id is stored converted by Utf8ToAnsi into the code page, and the message converts it
    // back, so assetsID reads as the original UTF-8.
    p_->assetGroupIds["\xEB\x8F\x84\xED\x98\x95"] = Utf8ToAnsi("\xEA\xB0\x80\xEB\x82\x98");
    p_->assetSuffixes = {{"shapes", {"_a", "A", "_b"}}, {"\xEB\x8F\x84\xED\x98\x95", {"_s", "S"}}};
    p_->closeImportAssetsPanelWhenExit = 0;
    p_->switchToSelectionToolWhenImportAssets = 1;

    // Without a suffix list the title is followed by the panel flags.
    p_->currentAssetGroup = 0;
    // Group "plain" has an empty id and no suffix entry, so the message has no assetsSuffix key at
    // all.
    EXPECT_EQ(p_->BuildImportAssetsMessage(),
              R"({"messageType":"importAssets","vantoVersion":"10503000","assetsIndex":"0",)"
              R"("assetsID":"","assetsTitle":"plain","closeWhenExit":"0",)"
              R"("switchToSelectionTool":"1"})");
    // An odd list is sent whole.
    p_->currentAssetGroup = 1;
    EXPECT_EQ(p_->BuildImportAssetsMessage(),
              R"({"messageType":"importAssets","vantoVersion":"10503000","assetsIndex":"1",)"
              R"("assetsID":"c1","assetsTitle":"shapes","assetsSuffix":["_a","A","_b"],)"
              R"("closeWhenExit":"0","switchToSelectionTool":"1"})");
    // The last code placed is kept in the code page and sent as UTF-8.
    p_->currentAssetGroup = 2;
    const ordered_json korean = ReadMessage(p_->BuildImportAssetsMessage(), "importAssets");
    EXPECT_EQ(korean["assetsID"], "\xEA\xB0\x80\xEB\x82\x98");
    EXPECT_EQ(korean["assetsTitle"], "\xEB\x8F\x84\xED\x98\x95");
    EXPECT_EQ(korean["assetsSuffix"], ordered_json::parse(R"(["_s","S"])"));

    // A group out of range echoes its index and sends an empty id, an empty title and no suffix
    // key.
    for (const int32_t group : {-1, 3, 1000}) {
        p_->currentAssetGroup = group;
        const ordered_json m = ReadMessage(p_->BuildImportAssetsMessage(), "importAssets");
        EXPECT_EQ(KeysOf(m), (std::vector<std::string>{"messageType", "vantoVersion", "assetsIndex",
                                                       "assetsID", "assetsTitle", "closeWhenExit",
                                                       "switchToSelectionTool"}));
        EXPECT_EQ(m["assetsIndex"], std::to_string(group));
        EXPECT_EQ(m["assetsID"], "");
        EXPECT_EQ(m["assetsTitle"], "");
    }
}

TEST_F(PanelMessagesTest, ParameterCalculateSendsTheConstantsWithSixDecimals)
{
    // The slots are restored right after building, so the changed constants cannot reach later
    // tests even if a check fails.
    const ExprValueSlots saved = gExprValueSlots;
    gExprValueSlots.a = 1.5;
    gExprValueSlots.b = -0.25;
    gExprValueSlots.c = 1e-7;
    const std::string text = p_->BuildParameterCalculateMessage();
    gExprValueSlots = saved;
    // Values use six fixed decimals, so 1e-7 rounds to 0.000000.
    EXPECT_EQ(text, R"({"messageType":"parameterCalculate","vantoVersion":"10503000",)"
                    R"("parameterValue":["1.500000","-0.250000","0.000000"]})");
}

// Whatever the inputs hold (control bytes, text that is not UTF-8, numbers that are not finite)
// and whatever the process locale, every message is one strictly valid JSON object.
TEST_F(PanelMessagesTest, EveryMessageIsStrictJsonWhateverTheState)
{
    // The hostile text mixes tab, control bytes, quote, backslash, newline, CR, bytes that are not
    // valid UTF-8, a cut-off sequence and DEL. It is written into every tool and command
    // parameter, the 3D texts, a font name and the asset tables.
    const std::string hostile = std::string("a\tb\x01\"\\\n\r\x80\xC0\xAF\xED\xA0\x80 ") +
                                "\xEC\xA0\x9C\xEB" + std::string(1, '\x7f');
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (auto& group : p_->toolInput.paramText)
        for (auto& tool : group)
            for (std::string& text : tool) text = hostile;
    for (auto& category : p_->paramText)
        for (auto& command : category)
            for (std::string& text : command) text = hostile;
    for (std::string& text : p_->setting3D.texts) text = hostile;
    // Non-finite reals are placed in the line widths, dotSize, arrowRatio and the formula slots a
    // and b.
    for (double& width : p_->styleSettings.normalLineWidth) width = nan;
    p_->styleSettings.dotSize = inf;
    p_->styleSettings.arrowRatio = -inf;
    p_->styleSettings.xFont = hostile;
    p_->assetGroups = {hostile};
    p_->assetGroupIds = {{hostile, "\xB0\xA1\xFF\x80"}};
    p_->assetSuffixes = {{hostile, {hostile, "x", hostile}}};
    p_->currentAssetGroup = 0;
    p_->currentCommandCategory = 0;
    p_->currentCommandIndex = 3;
    const ExprValueSlots savedSlots = gExprValueSlots;
    gExprValueSlots.a = nan;
    gExprValueSlots.b = inf;

    // A comma-decimal locale stays active while every message is built, so any locale-dependent
    // number format would put commas into the JSON. It is reset before the texts are parsed.
    auto commaLocale = std::make_unique<paneltest::CommaDecimalLocale>();
    const std::array<int32_t, 2> slots = {1, 2};
    const struct {
        const char* type;
        std::function<std::string()> build;
    } messages[] = {
        {"checkInputError", [&] { return p_->BuildCheckInputErrorMessage({hostile}); }},
        {"updateValue",
         [&] {
             return p_->BuildUpdateValueMessage({{hostile, hostile}});
         }},
        {"doSetting", [&] { return p_->BuildDoSettingMessage(); }},
        {"3DSetting", [&] { return p_->Build3DSettingMessage(); }},
        {"drawPiecewise", [&] { return p_->BuildDrawPiecewiseMessage(); }},
        {"executeCommand", [&] { return p_->BuildExecuteCommandMessage(); }},
        {"importAssets", [&] { return p_->BuildImportAssetsMessage(); }},
        {"parameterCalculate", [&] { return p_->BuildParameterCalculateMessage(); }},
        {"commandDrawingSetting",
         [&] { return p_->BuildDrawingSettingMessage("commandDrawingSetting", 0, 3, slots, 2); }},
    };
    std::vector<std::string> texts;
    for (const auto& m : messages) texts.push_back(m.build());
    // This builds a select-tool message for every slot of every group, including slots with no
    // catalogue tool.
    for (int32_t group = 0; group < kToolGroupCount; ++group) {
        for (int32_t index = 0; index < kMaxToolsPerGroup; ++index) {
            SelectTool(group, index);
            texts.push_back(p_->BuildSelectToolMessage());
        }
    }
    commaLocale.reset();
    gExprValueSlots = savedSlots;

    // The first nine texts follow the messages order, so texts[2] is doSetting and texts[7] is
    // parameterCalculate.
    for (std::size_t i = 0; i < std::size(messages); ++i) ReadMessage(texts[i], messages[i].type);
    for (std::size_t i = std::size(messages); i < texts.size(); ++i) {
        const ordered_json m = ReadMessage(texts[i], "selectTool");
        // Tool parameters must stay JSON numbers, even when read from hostile text or when the
        // read is not finite.
        for (const auto& value : m["parameter"]) EXPECT_TRUE(value.is_number()) << texts[i];
    }
    // Non-finite setting reals go out as 0.0000. The untouched stdLength still shows 75.0000, so
    // the rest of the settings were not disturbed.
    EXPECT_NE(texts[2].find(R"(["normalLineWidth1",0.0000])"), std::string::npos);
    EXPECT_NE(texts[2].find(R"(["dotSize",0.0000])"), std::string::npos);
    EXPECT_NE(texts[2].find(R"(["stdLength",75.0000])"), std::string::npos);
    // parameterCalculate sends its non-finite constants as the quoted texts "nan" and "inf".
    EXPECT_NE(texts[7].find(R"("parameterValue":["nan","inf",)"), std::string::npos) << texts[7];
}

}  // namespace
