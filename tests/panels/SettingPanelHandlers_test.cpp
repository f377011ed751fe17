// The setting panel's answer (values read as formulas within the settings' ranges, the font check,
// the refreshed line styles and the settings file) and the drawing-setting panel's answer (the
// style slots of tools, commands and the piecewise graph, refused indexes, invalidation).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <variant>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "panels/PanelHandlerTest.h"
#include "panels/StrictJson.h"
#include "shell/SettingsFile.h"

namespace {

using paneltest::Pairs;

class SettingPanelHandlerTest : public paneltest::PanelHandlerTest {
protected:
    // Every setting at its current value, as the panel answers, with the given pairs replacing
    // or adding to them.
    Pairs Answer(const Pairs& changes)
    {
        Pairs pairs;
        StyleSettings copy = p_->styleSettings;
        for (const SettingsKeyEntry& entry : settingsKeyTable) {
            std::string text;
            const SettingTarget target = entry.target(copy);
            if (const auto* real = std::get_if<double*>(&target)) text = std::to_string(**real);
            if (const auto* integer = std::get_if<int32_t*>(&target))
                text = std::to_string(**integer);
            if (const auto* flag = std::get_if<uint8_t*>(&target)) text = std::to_string(**flag);
            if (const auto* string = std::get_if<std::string*>(&target)) text = **string;
            pairs.push_back({std::string(entry.key), text});
        }
        for (const auto& [key, value] : changes) {
            auto it = std::find_if(pairs.begin(), pairs.end(),
                                   [&](const auto& pair) { return pair.first == key; });
            if (it != pairs.end()) {
                it->second = value;
            } else {
                pairs.push_back({key, value});
            }
        }
        return pairs;
    }

    // The value of a plain number setting, read through its entry of the key table.
    static double SettingValueOf(StyleSettings settings, std::string_view key)
    {
        for (const SettingsKeyEntry& entry : settingsKeyTable) {
            if (entry.key != key) continue;
            const SettingTarget target = entry.target(settings);
            if (const auto* real = std::get_if<double*>(&target)) return **real;
            if (const auto* integer = std::get_if<int32_t*>(&target)) return **integer;
            if (const auto* flag = std::get_if<uint8_t*>(&target)) return **flag;
        }
        ADD_FAILURE() << "no number setting " << key;
        return std::nan("");
    }

    std::string SettingsFileText() const
    {
        std::ifstream in(t_.UserFolder() / "SorvaneSetting.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// A wrong font: the panel stays open with "checkInputError" naming it, and everything else of
// the answer is stored, drawn into the line styles and written to the file.
TEST_F(SettingPanelHandlerTest, WrongFontKeepsThePanelOpenAndStoresTheRest)
{
    SetShown(&Sorvane::settingPanel, true);
    const std::size_t alerts = t_.host.alerts.size();
    Send(&Sorvane::settingPanel, Answer({{"yFont", "NoSuchFont"},
                                         {"normalLineWidth2", "2.5"},
                                         {"dashedLineDash2", "3.5"},
                                         {"dashedLineGap2", "1.25"}}));
    const auto messages = Messages(&Sorvane::settingPanel);
    ASSERT_EQ(messages.size(), 1u);
    const auto parsed = paneltest::ParseStrictJson(messages[0]);
    ASSERT_TRUE(parsed.ok) << messages[0];
    EXPECT_EQ(parsed.value["messageType"], "checkInputError");
    EXPECT_EQ(parsed.value["errorIDList"], nlohmann::ordered_json::array({"yFont"}));
    EXPECT_TRUE(Shown(&Sorvane::settingPanel));
    EXPECT_EQ(t_.host.alerts.size(), alerts + 1);  // the font check's alert

    EXPECT_EQ(p_->styleSettings.normalLineWidth[1], 2.5);
    EXPECT_EQ(p_->pathStyles[1].stroke.width, 2.5);
    ASSERT_EQ(p_->pathStyles[6].stroke.dash.length, 2);
    EXPECT_EQ(p_->pathStyles[6].stroke.dash.array[0], 3.5f);
    EXPECT_EQ(p_->pathStyles[6].stroke.dash.array[1], 1.25f);
    EXPECT_NE(p_->styleSettings.yFont, "NoSuchFont");
    const std::string file = SettingsFileText();
    EXPECT_NE(file.find("normalLineWidth2=2.50\n"), std::string::npos) << file;
    EXPECT_NE(file.find("dashedLineDash2=3.50\n"), std::string::npos);
}

// Good fonts: the panel is hidden and nothing is sent back.
TEST_F(SettingPanelHandlerTest, GoodFontsHideThePanel)
{
    SetShown(&Sorvane::settingPanel, true);
    Send(&Sorvane::settingPanel, Answer({{"normalLineWidth1", "4"}}));
    EXPECT_TRUE(Messages(&Sorvane::settingPanel).empty());
    EXPECT_FALSE(Shown(&Sorvane::settingPanel));
    EXPECT_NE(SettingsFileText().find("normalLineWidth1=4.00\n"), std::string::npos);

    SetShown(&Sorvane::settingPanel, true);
    Send(&Sorvane::settingPanel, std::string("closePanel"));
    EXPECT_FALSE(Shown(&Sorvane::settingPanel));
}

// Values are checked against the ranges the settings file's are. One outside its key's range (a
// width or size not above 0, a dash or gap below 0, a text that is no number, a number beyond a
// double, an index outside its table) keeps the setting: its field is marked, one alert names it,
// and the panel stays open.
TEST_F(SettingPanelHandlerTest, ValuesOutsideTheirRangeAreRefusedWithTheFieldMarked)
{
    struct Case {
        const char* key;
        const char* text;
        double expected;
        double (*read)(const StyleSettings&);
        const char* alert;  // the alert's line; null when the value is taken
    };
    auto dotSize = [](const StyleSettings& s) { return s.dotSize; };
    auto dotBorder = [](const StyleSettings& s) { return double(s.dotBorder); };
    auto axisWidth = [](const StyleSettings& s) { return double(s.axisWidth); };
    auto width5 = [](const StyleSettings& s) { return s.normalLineWidth[4]; };
    auto unit = [](const StyleSettings& s) { return s.stdLength; };
    auto offset = [](const StyleSettings& s) { return s.origin_xPosition; };
    auto memorize = [](const StyleSettings& s) { return double(s.memorizeMenuWindowPos); };
    auto gap1 = [](const StyleSettings& s) { return s.dashedLine[0].gap; };
    const Case cases[] = {
        {"dotSize", "7.25", 7.25, dotSize, nullptr},
        {"dotSize", "inf", 6.0, dotSize, "dotSize: 숫자를 입력하세요.\n"},
        {"dotSize", "nan", 6.0, dotSize, "dotSize: 숫자를 입력하세요.\n"},
        {"dotSize", "10^400", 6.0, dotSize, "dotSize: 값이 유한하지 않습니다.\n"},
        {"dotSize", "big", 6.0, dotSize, "dotSize: 숫자를 입력하세요.\n"},
        {"dotSize", "0", 6.0, dotSize, "dotSize: 0보다 큰 수를 입력하세요.\n"},
        {"normalLineWidth5", "-2", 0.25, width5, "normalLineWidth5: 0보다 큰 수를 입력하세요.\n"},
        {"stdLength", "0", 75.0, unit, "stdLength: 0보다 큰 수를 입력하세요.\n"},
        {"origin_xPosition", "-3", -3.0, offset, nullptr},
        {"origin_xPosition", "", -1.0, offset, "origin_xPosition: 숫자를 입력하세요.\n"},
        {"dotBorder", "4", 4, dotBorder, nullptr},
        {"dotBorder", "5", 1, dotBorder, "dotBorder: 목록에 있는 값을 고르세요.\n"},
        {"dotBorder", "-1", 1, dotBorder, "dotBorder: 목록에 있는 값을 고르세요.\n"},
        {"axisWidth", "9", 9, axisWidth, nullptr},
        {"axisWidth", "10", 3, axisWidth, "axisWidth: 목록에 있는 값을 고르세요.\n"},
        {"normalLineWidth5", "0.75", 0.75, width5, nullptr},
        {"normalLineWidth6", "0.75", 0.25, width5, nullptr},
        {"normalLineWidth", "0.75", 0.25, width5, nullptr},
        {"memorizeMenuWindowPos", "5", 1, memorize, nullptr},
        {"dashedLineGap1", "0", 0.0, gap1, nullptr},
        {"dashedLineGap1", "-1", 3.0, gap1, "dashedLineGap1: 0 이상의 수를 입력하세요.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        p_->styleSettings.dotSize = 6.0;
        p_->styleSettings.dotBorder = 1;
        p_->styleSettings.axisWidth = 3;
        p_->styleSettings.normalLineWidth[4] = 0.25;
        p_->styleSettings.stdLength = 75.0;
        p_->styleSettings.origin_xPosition = -1.0;
        p_->styleSettings.memorizeMenuWindowPos = 0;
        p_->styleSettings.dashedLine[0].gap = 3.0;
        t_.host.alerts.clear();
        const std::size_t sent = Messages(&Sorvane::settingPanel).size();
        SetShown(&Sorvane::settingPanel, true);
        Send(&Sorvane::settingPanel, Answer({{c.key, c.text}}));
        EXPECT_EQ(c.read(p_->styleSettings), c.expected);
        auto messages = Messages(&Sorvane::settingPanel);
        messages.erase(messages.begin(), messages.begin() + static_cast<std::ptrdiff_t>(sent));
        if (c.alert == nullptr) {
            EXPECT_TRUE(t_.host.alerts.empty());
            EXPECT_TRUE(messages.empty());
            EXPECT_FALSE(Shown(&Sorvane::settingPanel));
            continue;
        }
        EXPECT_EQ(t_.host.alerts, std::vector<std::string>{c.alert});
        ASSERT_EQ(messages.size(), 1u);
        const auto parsed = paneltest::ParseStrictJson(messages[0]);
        ASSERT_TRUE(parsed.ok) << messages[0];
        EXPECT_EQ(parsed.value["messageType"], "checkInputError");
        EXPECT_EQ(parsed.value["errorIDList"], nlohmann::ordered_json::array({c.key}));
        EXPECT_TRUE(Shown(&Sorvane::settingPanel));
    }
    // A numbered key is its prefix and one digit: "normalLineWidth15" names no style.
    p_->styleSettings.normalLineWidth[0] = 0.5;
    Send(&Sorvane::settingPanel, Pairs{{"normalLineWidth15", "0.75"}});
    EXPECT_EQ(p_->styleSettings.normalLineWidth[0], 0.5);
    EXPECT_EQ(p_->styleSettings.normalLineWidth[4], 0.25);

    // Refused values and a wrong font: every field is marked, the other values are written.
    t_.host.alerts.clear();
    Send(&Sorvane::settingPanel, Answer({{"dotSize", "-1"},
                                         {"arrowRatio", "0"},
                                         {"yFont", "NoSuchFont"},
                                         {"hitTolerance", "12"}}));
    const auto messages = Messages(&Sorvane::settingPanel);
    ASSERT_FALSE(messages.empty());
    const auto parsed = paneltest::ParseStrictJson(messages.back());
    EXPECT_EQ(parsed.value["errorIDList"],
              nlohmann::ordered_json::array({"arrowRatio", "dotSize", "yFont"}));
    ASSERT_EQ(t_.host.alerts.size(), 2u);  // the values', then the font check's
    EXPECT_EQ(t_.host.alerts[0],
              "arrowRatio: 0보다 큰 수를 입력하세요.\ndotSize: 0보다 큰 수를 입력하세요.\n");
    const std::string file = SettingsFileText();
    EXPECT_NE(file.find("\nhitTolerance=12.00\n"), std::string::npos);
    EXPECT_NE(file.find("\ndotSize=6.00\n"), std::string::npos);
}

// The panel's texts are formulas without variables, read at their value as every number field of
// the panels is: "2*12" is 24, not the 2 it starts with. A text that is no number ("2,5", "18pt"),
// a value that is not finite, one a whole-number field cannot take (2.5), and a formula with the
// constants a, b, c (whose sliders would change it while the setting keeps one value) keep the
// setting: the alert names the field and "checkInputError" marks it.
TEST_F(SettingPanelHandlerTest, TypedFormulasAreReadAtTheirValue)
{
    constexpr double kKept = -12345.0;  // the setting keeps the value it had
    const char* const noNumber = "숫자를 입력하세요.";
    const char* const notFinite = "값이 유한하지 않습니다.";
    const char* const constants = "설정값에는 상수 a, b, c를 쓸 수 없습니다.";
    const char* const notWhole = "정수를 입력하세요.";
    struct Case {
        const char* key;
        const char* text;
        double want;        // kKept: refused
        const char* alert;  // after "<key>: "; null when the value is taken
    };
    const Case cases[] = {
        // As the teacher typed them.
        {"fontSize", "2*12", 24.0, nullptr},
        {"dotSize", "1/2", 0.5, nullptr},
        {"dotSize", "3/4", 0.75, nullptr},
        {"stdLength", "60+15", 75.0, nullptr},
        {"normalLineWidth2", "2,5", kKept, noNumber},
        {"stdLength", "1/0", kKept, notFinite},
        {"fontSize", "18pt", kKept, noNumber},
        {"dotSize", "abc", kKept, constants},
        // A number of two points is no number: the formula reader would take its leading part.
        {"normalLineWidth2", "2..5", kKept, noNumber},
        {"stdLength", "1.2.3", kKept, noNumber},
        {"stdLength", "2*1.2.3", kKept, noNumber},
        {"fontSize", "1.2.3a", kKept, noNumber},
        {"origin_xPosition", ".", kKept, noNumber},
        {"dotSize", ".5", 0.5, nullptr},
        {"fontSize", "12.", 12.0, nullptr},
        // No exponent notation: "1e2" is 1 times e times 2, as every formula field reads it.
        {"stdLength", "1e2", 2 * 2.718281828459045, nullptr},
        // Brackets, functions and the constants e and \pi; the a of \tan is no constant.
        {"hitTolerance", "\\frac{45}{2}", 22.5, nullptr},
        {"origin_xPosition", "-(3+1)/2", -2.0, nullptr},
        {"origin_yPosition", "2e", 2 * 2.718281828459045, nullptr},
        {"arrowRatio", "2\\tan(\\pi/4)", 2.0, nullptr},
        // a, b, c are refused where their value of the moment would be taken (0 is a position).
        {"origin_xPosition", "abc", kKept, constants},
        {"origin_xPosition", "12.5abc", kKept, constants},
        {"dashedLineGap1", "2a", kKept, constants},
        {"origin_xPosition", "", kKept, noNumber},
        {"dashedLineGap1", "0/0", kKept, notFinite},
        // 1/300 is written to the file as 0.00: no size.
        {"dotSize", "1/300", kKept, "0보다 큰 수를 입력하세요."},
        // Whole-number fields take a whole number (within the tolerance) from a formula.
        {"dotBorder", "1+2", 3, nullptr},
        {"axisWidth", "0.1*30", 3, nullptr},
        {"arrowType", "-1", -1, nullptr},
        {"memorizeMenuWindowPos", "3-2", 1, nullptr},
        {"dotBorder", "5/2", kKept, notWhole},
        {"arrowType", "2.5", kKept, notWhole},
        {"memorizeMenuWindowPos", "1/2", kKept, notWhole},
        {"axisWidth", "2*5", kKept, "목록에 있는 값을 고르세요."},
        {"arrowType", "10^10", kKept, "-2147483648 이상 2147483647 이하의 정수를 입력하세요."},
        {"centerType", "1/0", kKept, notFinite},
        {"showDotCoordinates", "c", kKept, constants},
    };
    // Values that differ from what the old reading (the leading number) would give.
    p_->styleSettings.stdLength = 50.0;
    p_->styleSettings.arrowType = 1;
    p_->styleSettings.memorizeMenuWindowPos = 0;
    const StyleSettings before = p_->styleSettings;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        p_->styleSettings = before;
        t_.host.alerts.clear();
        const std::size_t sent = Messages(&Sorvane::settingPanel).size();
        SetShown(&Sorvane::settingPanel, true);
        Send(&Sorvane::settingPanel, Answer({{c.key, c.text}}));
        const double want = c.want == kKept ? SettingValueOf(before, c.key) : c.want;
        EXPECT_DOUBLE_EQ(SettingValueOf(p_->styleSettings, c.key), want);
        auto messages = Messages(&Sorvane::settingPanel);
        messages.erase(messages.begin(), messages.begin() + static_cast<std::ptrdiff_t>(sent));
        if (c.alert == nullptr) {
            EXPECT_TRUE(t_.host.alerts.empty());
            EXPECT_TRUE(messages.empty());
            EXPECT_FALSE(Shown(&Sorvane::settingPanel));
            continue;
        }
        EXPECT_EQ(t_.host.alerts,
                  std::vector<std::string>{std::string(c.key) + ": " + c.alert + "\n"});
        ASSERT_EQ(messages.size(), 1u);
        const auto parsed = paneltest::ParseStrictJson(messages[0]);
        ASSERT_TRUE(parsed.ok) << messages[0];
        EXPECT_EQ(parsed.value["messageType"], "checkInputError");
        EXPECT_EQ(parsed.value["errorIDList"], nlohmann::ordered_json::array({c.key}));
        EXPECT_TRUE(Shown(&Sorvane::settingPanel));
    }

    // The value is what the file keeps and the line styles draw with.
    p_->styleSettings = before;
    Send(&Sorvane::settingPanel, Answer({{"stdLength", "60+15"}, {"normalLineWidth2", "5/2"}}));
    const std::string file = SettingsFileText();
    EXPECT_NE(file.find("\nstdLength=75.00\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\nnormalLineWidth2=2.50\n"), std::string::npos) << file;
    EXPECT_EQ(p_->pathStyles[1].stroke.width, 2.5);
}

// A dash beyond single precision would make an infinite dash in the path style (and in every
// curve restyled with it): it reads as 0, as a text that is not a number does.
TEST_F(SettingPanelHandlerTest, DashesBeyondSinglePrecisionReadAsZero)
{
    Send(&Sorvane::settingPanel, Answer({{"dashedLineDash1", "10^300"},
                                         {"dashedLineGap1", "10^39"},
                                         {"dashedLineDash2", "4"}}));
    const StrokeStyle& first = p_->pathStyles[5].stroke;
    EXPECT_EQ(first.dash.array[0], 0.0f);
    EXPECT_EQ(first.dash.array[1], 0.0f);
    EXPECT_EQ(p_->pathStyles[6].stroke.dash.array[0], 4.0f);
}

// The refresh keeps what follows the widths current: the white-dot border and the guide style,
// the first of the thinnest solid widths.
TEST_F(SettingPanelHandlerTest, RefreshFollowsTheWidths)
{
    Send(&Sorvane::settingPanel, Answer({{"normalLineWidth1", "0.5"},
                                         {"normalLineWidth2", "2"},
                                         {"normalLineWidth3", "0.2"},
                                         {"normalLineWidth4", "0.2"},
                                         {"normalLineWidth5", "1"},
                                         {"dotBorder", "1"}}));
    EXPECT_EQ(a_->thinnestLineIndex, 2);
    EXPECT_EQ(p_->dotStyle.stroke.width, 2.0);
}

class DrawingSettingHandlerTest : public paneltest::PanelHandlerTest {};

// An answer without all three of type, index and sub-index changes nothing, not even the panel.
TEST_F(DrawingSettingHandlerTest, IncompleteAnswerChangesNothing)
{
    SetShown(&Sorvane::drawingSettingPanel, true);
    a_->masterStyles[0][1][0] = 2;
    for (const Pairs& pairs :
         {Pairs{{"settingType", "toolDrawingSetting"}, {"index", "0"}, {"drawingSetting1", "6"}},
          Pairs{{"settingType", "toolDrawingSetting"}, {"subIndex", "1"}, {"drawingSetting1", "6"}},
          Pairs{{"index", "0"}, {"subIndex", "1"}, {"drawingSetting1", "6"}}}) {
        Send(&Sorvane::drawingSettingPanel, pairs);
        EXPECT_EQ(a_->masterStyles[0][1][0], 2u);
        EXPECT_TRUE(Shown(&Sorvane::drawingSettingPanel));
    }
}

// Each answer stores the slots it names into its row and hides the panel; slots, rows and line
// styles outside the tables change nothing. The settings file is not written.
TEST_F(DrawingSettingHandlerTest, AnswersStoreTheirSlots)
{
    struct Case {
        const char* name;
        const char* type;
        const char* index;
        const char* subIndex;
        const char* key;
        const char* style;
        bool stored;
    };
    const Case cases[] = {
        {"tool", "toolDrawingSetting", "0", "1", "drawingSetting2", "6", true},
        {"tool slot 9", "toolDrawingSetting", "0", "1", "drawingSetting9", "6", true},
        {"tool slot 10", "toolDrawingSetting", "0", "1", "drawingSetting10", "6", false},
        {"tool slot 0", "toolDrawingSetting", "0", "1", "drawingSetting0", "6", false},
        {"tool group 8", "toolDrawingSetting", "8", "1", "drawingSetting2", "6", false},
        {"tool 10", "toolDrawingSetting", "0", "10", "drawingSetting2", "6", false},
        {"style 10", "toolDrawingSetting", "0", "1", "drawingSetting2", "10", false},
        {"style -1", "toolDrawingSetting", "0", "1", "drawingSetting2", "-1", false},
        {"command", "commandDrawingSetting", "3", "15", "drawingSetting2", "9", true},
        {"category 4", "commandDrawingSetting", "4", "0", "drawingSetting2", "9", false},
        {"command 16", "commandDrawingSetting", "0", "16", "drawingSetting2", "9", false},
        {"piecewise", "piecewiseDrawingSetting", "99", "99", "drawingSetting3", "5", true},
        {"piecewise slot 4", "piecewiseDrawingSetting", "0", "0", "drawingSetting4", "5", false},
        {"other type", "otherDrawingSetting", "0", "1", "drawingSetting2", "6", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& group : a_->masterStyles)
            for (auto& row : group)
                for (uint32_t& v : row) v = 1;
        for (auto& category : p_->styleSlot)
            for (auto& row : category)
                for (int32_t& v : row) v = 1;
        for (int32_t& v : p_->piecewiseInput.piecewiseStyleSlot) v = 1;
        std::filesystem::remove(t_.UserFolder() / "SorvaneSetting.txt");
        SetShown(&Sorvane::drawingSettingPanel, true);

        Send(&Sorvane::drawingSettingPanel, Pairs{{"settingType", c.type},
                                                  {"index", c.index},
                                                  {"subIndex", c.subIndex},
                                                  {c.key, c.style}});
        EXPECT_FALSE(Shown(&Sorvane::drawingSettingPanel));
        EXPECT_FALSE(std::filesystem::exists(t_.UserFolder() / "SorvaneSetting.txt"));
        int changed = 0;
        for (auto& group : a_->masterStyles)
            for (auto& row : group)
                for (uint32_t v : row) changed += v != 1;
        for (auto& category : p_->styleSlot)
            for (auto& row : category)
                for (int32_t v : row) changed += v != 1;
        for (int32_t v : p_->piecewiseInput.piecewiseStyleSlot) changed += v != 1;
        EXPECT_EQ(changed, c.stored ? 1 : 0);
        if (!c.stored) continue;
        const int slot = std::string(c.key).back() - '1';
        const int style = std::stoi(c.style);
        const std::string type = c.type;
        if (type == "toolDrawingSetting") {
            EXPECT_EQ(a_->masterStyles[0][1][slot], uint32_t(style));
        } else if (type == "commandDrawingSetting") {
            EXPECT_EQ(p_->styleSlot[3][15][slot], style);
        } else {
            EXPECT_EQ(p_->piecewiseInput.piecewiseStyleSlot[slot], style);
        }
    }
}

// The command's and the piecewise graph's styles redraw their preview only while it is shown.
TEST_F(DrawingSettingHandlerTest, PreviewIsInvalidatedOnlyWhileShown)
{
    struct Case {
        const char* type;
        AnnotatorMode mode;
        bool invalidated;
    };
    const Case cases[] = {
        {"commandDrawingSetting", kModeCommandPreview, true},
        {"commandDrawingSetting", kModeIdle, false},
        {"commandDrawingSetting", kModePiecewisePreview, false},
        {"piecewiseDrawingSetting", kModePiecewisePreview, true},
        {"piecewiseDrawingSetting", kModeCommandPreview, false},
        {"toolDrawingSetting", kModeToolPreview, false},
    };
    a_->previewBounds = ArtworkRect{100, 300, 200, 200};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.mode));
        a_->mode = c.mode;
        const std::size_t before = t_.host.invalidatedRects.size();
        Send(&Sorvane::drawingSettingPanel, Pairs{{"settingType", c.type},
                                                  {"index", "0"},
                                                  {"subIndex", "0"},
                                                  {"drawingSetting1", "4"}});
        EXPECT_EQ(t_.host.invalidatedRects.size() > before, c.invalidated);
    }
}

// A tool's new style reaches its working row at its next selection.
TEST_F(DrawingSettingHandlerTest, ToolStyleIsUsedAtTheNextSelection)
{
    Send(&Sorvane::drawingSettingPanel, Pairs{{"settingType", "toolDrawingSetting"},
                                              {"index", "0"},
                                              {"subIndex", "1"},
                                              {"drawingSetting1", "8"}});
    ASSERT_EQ(t_.host.SelectTool(t_.host.FromHandle(p_->toolHandles[0][1])), kNoErr);
    EXPECT_EQ(a_->workingStyles[0][1][0] & 0x3f, 8u);
}

}  // namespace
