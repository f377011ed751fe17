// The UI theme: channel bytes, the derived colours, the "themeChanged" message and how the host's
// theme reaches the plug-in object and every panel controller.

#include "nativeui/UiTheme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "hostaccess/HostSuites.h"
#include "panels/SorvanePanelController.h"
#include "panels/StrictJson.h"
#include "plugin/Sorvane.h"
#include "shell/StartupTestHost.h"

namespace {

using paneltest::KeysOf;
using paneltest::ParseStrictJson;

// Builds an opaque grey: the first field is alpha, then red, green and blue get the same value.
ThemeColor Gray(double v) { return {1.0, v, v, v}; }

// Each channel becomes a byte by scaling by 255 and rounding half up: 0.5 gives 127.5 and so 128,
// 0.998 gives 254.49 and so 254, 0.002 gives 0.51 and so 1. Values outside 0..1 and infinity clamp
// to 0 or 255, and NaN gives 0.
TEST(UiTheme, ChannelBytesRoundHalfUpAndClamp)
{
    const struct {
        double v;
        int byte;
    } cases[] = {
        {0.0, 0},
        {1.0, 255},
        {0.5, 128},
        {0.2, 51},
        {0.998, 254},
        {0.002, 1},
        {1.2, 255},
        {-0.1, 0},
        {1e300, 255},
        {-1e300, 0},
        {std::numeric_limits<double>::infinity(), 255},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ThemeChannelByte(c.v), c.byte) << c.v;
    // The colour reference puts red in the low byte and blue in the third, so 12 34 56 reads back
    // as 0x00563412.
    EXPECT_EQ(MakeColorRef({0x12, 0x34, 0x56}), 0x00563412u);
    // Every channel is written as two upper-case hex digits, keeping the leading zero, so 0x0A
    // becomes "0A".
    EXPECT_EQ(FormatThemeColor({0x0A, 0xBC, 0xFF}), "#0ABCFF");
}

// A theme whose focused edit background leaves 0..1 on both sides: red 2 * 0.7 - 0.2 = 1.2,
// green 2 * 0.3 - 0.7 = -0.1.
UiTheme HandMadeTheme()
{
    UiTheme theme;
    theme.panelBackground = Gray(0.2);
    theme.panelText = Gray(1.0);
    theme.dialogBackground = {1.0, 0.2, 0.7, 0.5};
    theme.dialogText = Gray(0.0);
    theme.dialogEditText = {1.0, 0.5, 0.25, 0.75};
    theme.dialogEditBackground = {1.0, 0.7, 0.3, 0.5};
    theme.dialogBorder = {1.0, 0.1, 0.2, 0.3};
    theme.dialogFocusRing = Gray(0.9);
    return theme;
}

// The contrast of two colours by their relative luminances, either way round: the known
// figures of black on white, of black on the dark dialog's grey and of the lightest grey that
// still reads on white.
TEST(UiTheme, ContrastRatioOfKnownPairs)
{
    const struct {
        RgbBytes first;
        RgbBytes second;
        double ratio;
    } cases[] = {
        {{0, 0, 0}, {255, 255, 255}, 21.0},
        {{0x33, 0x33, 0x33}, {0, 0, 0}, 1.66},
        {{0x76, 0x76, 0x76}, {255, 255, 255}, 4.54},
        {{20, 92, 203}, {20, 92, 203}, 1.0},
        {{255, 0, 0}, {0, 0, 0}, 5.25},
    };
    for (const auto& c : cases) {
        // The expected ratios are given to two decimals, so a tolerance of 0.005 is enough.
        EXPECT_NEAR(ContrastRatio(c.first, c.second), c.ratio, 0.005);
        // Exact equality with the arguments swapped shows the order of the pair never matters.
        EXPECT_EQ(ContrastRatio(c.first, c.second), ContrastRatio(c.second, c.first));
    }
}

TEST(UiTheme, ThemeMessageHasEveryColourInItsPlace)
{
    // Worked values: dialog background channels 0.2, 0.7 and 0.5 give 33, B3 (178.5 rounds up) and
    // 80. The focused edit background is twice the edit background minus the dialog background,
    // clamped, so its blue is 2 * 0.5 - 0.5 = 0.5, which gives 80. The unchecked background
    // repeats the edit background.
    EXPECT_EQ(BuildThemeMessage(HandMadeTheme()),
              R"({"messageType":"themeChanged","vantoVersion":"10503000",)"
              R"("panelBgColor":"#333333","panelTextColor":"#FFFFFF","dialogBgColor":"#33B380",)"
              R"("dialogTextColor":"#000000","dialogFocusRingColor":"#E6E6E6",)"
              R"("dialogEditTextColor":"#8040BF","dialogEditBgColor":"#B34D80",)"
              R"("dialogFocusedEditBg":"#FF0080","dialogBorderColor":"#1A334D",)"
              R"("checkedBackgroundColor":"#145CCB","uncheckedBackgroundColor":"#B34D80",)"
              R"("radioInsideColor":"#E1E1E1","comboboxBackgroundColor":"#800080",)"
              R"("comboboxArrowColor":"#145CCB"})");
}

// For any theme: sixteen keys in order, colours as #RRGGBB, the fixed colours unchanged, and no
// byte of the combo-box background above 0x80.
TEST(UiTheme, FixedColoursAndTheComboBoxLimitHoldForAnyTheme)
{
    const unsigned seed = 1021;
    // The seed appears in every failure, so a failing theme can be made again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // A range wider than 0..1 makes some channels clamp in most themes.
    std::uniform_real_distribution<double> channel(-0.25, 1.25);
    const auto color = [&] {
        return ThemeColor{1.0, channel(random), channel(random), channel(random)};
    };
    const std::regex hex("#[0-9A-F]{6}");
    std::vector<std::string> firstKeys;
    for (int i = 0; i < 500; ++i) {
        UiTheme theme;
        for (ThemeColor* c : {&theme.panelBackground, &theme.panelText, &theme.dialogBackground,
                              &theme.dialogText, &theme.dialogEditText, &theme.dialogEditBackground,
                              &theme.dialogBorder, &theme.dialogFocusRing}) {
            *c = color();
        }
        const std::string text = BuildThemeMessage(theme);
        const auto parsed = ParseStrictJson(text);
        // An assertion ends the loop at the first message that does not parse, instead of failing
        // 500 times.
        ASSERT_TRUE(parsed.ok) << parsed.error;
        ASSERT_TRUE(parsed.repeatedKeys.empty());
        const auto& m = parsed.value;
        const std::vector<std::string> keys = KeysOf(m);
        ASSERT_EQ(keys.size(), 16u);
        // The first theme's key order becomes the reference that every later theme must match.
        if (firstKeys.empty()) firstKeys = keys;
        EXPECT_EQ(keys, firstKeys);
        // The count starts at 2 to skip messageType and vantoVersion, which are not colours.
        for (std::size_t k = 2; k < keys.size(); ++k)
            EXPECT_TRUE(std::regex_match(m[keys[k]].get<std::string>(), hex)) << text;
        EXPECT_EQ(m["checkedBackgroundColor"], "#145CCB");
        EXPECT_EQ(m["comboboxArrowColor"], "#145CCB");
        EXPECT_EQ(m["radioInsideColor"], "#E1E1E1");
        const std::string combobox = m["comboboxBackgroundColor"];
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::stoi(combobox.substr(1 + 2 * c, 2), nullptr, 16), 0x80) << text;
    }
}

// A stand-in for the host's theme suite: colours by (kind, state); other pairs are not filled.
std::map<std::pair<int32_t, int32_t>, ThemeColor> gThemeColors;
// Records every (kind, state) pair the code asks for, in order, including pairs the map cannot
// fill.
std::vector<std::pair<int32_t, int32_t>> gThemeReads;

HostErr GetThemeColor(int32_t kind, int32_t state, ThemeColor* color)
{
    gThemeReads.emplace_back(kind, state);
    const auto it = gThemeColors.find({kind, state});
    // An unfilled pair returns an error without writing to *color, so the caller's previous value
    // stays.
    if (it == gThemeColors.end()) return kBadParameterErr;
    *color = it->second;
    return kNoErr;
}

// Only GetUIThemeColor is set, and every other member of the suite is value-initialised.
constexpr UserInterfaceThemeSuite kFakeTheme = {.GetUIThemeColor = GetThemeColor};

class ApplyUiThemeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The global suite pointer is saved here and restored in TearDown, so a swap made inside a
        // test does not outlast it.
        savedSuite_ = sUserInterfaceTheme;
        sUserInterfaceTheme = &kFakeTheme;
        gThemeReads.clear();
        const UiTheme made = HandMadeTheme();
        // No focus-ring pair is filled, because ApplyUiTheme reads the border pair (0, 5) for it.
        gThemeColors = {{{1, 0}, made.panelBackground},  {{1, 1}, made.panelText},
                        {{0, 0}, made.dialogBackground}, {{0, 1}, made.dialogText},
                        {{0, 3}, made.dialogEditText},   {{0, 4}, made.dialogEditBackground},
                        {{0, 5}, made.dialogBorder}};
    }
    void TearDown() override { sUserInterfaceTheme = savedSuite_; }

    const UserInterfaceThemeSuite* savedSuite_ = nullptr;
};

TEST_F(ApplyUiThemeTest, ReadsTheEightColoursAndTellsEveryExistingController)
{
    Sorvane plugin(nullptr);
    plugin.toolPanel = new SorvanePanelController("tool", "");
    plugin.parameterControlPanel = new SorvanePanelController("parameters", "");
    plugin.ApplyUiTheme(0);

    EXPECT_EQ(gThemeReads, (std::vector<std::pair<int32_t, int32_t>>{
                               {1, 0}, {1, 1}, {0, 0}, {0, 1}, {0, 3}, {0, 4}, {0, 5}, {0, 5}}));
    const UiTheme& t = plugin.uiTheme;
    EXPECT_EQ(t.dialogBackground.green, 0.7);
    EXPECT_EQ(t.dialogEditText.blue, 0.75);
    EXPECT_EQ(t.dialogFocusRing.red, 0.1);  // the border colour read a second time
    // The reference form reverses the message's bytes: #FF0080 becomes 0x008000FF.
    EXPECT_EQ(t.focusedEditBackgroundRef, 0x008000FFu);
    EXPECT_EQ(t.editTextRef, 0x00BF4080u);
    EXPECT_EQ(t.dialogTextRef, 0x00000000u);
    EXPECT_EQ(t.dialogBackgroundRef, 0x0080B333u);

    UiTheme expected = HandMadeTheme();
    expected.dialogFocusRing = expected.dialogBorder;
    EXPECT_EQ(plugin.themeMessage, BuildThemeMessage(expected));
    EXPECT_EQ(plugin.toolPanel->pendingThemeMessage, plugin.themeMessage);
    EXPECT_EQ(plugin.parameterControlPanel->pendingThemeMessage, plugin.themeMessage);
    // A controller that is null gets no message and stays null.
    EXPECT_EQ(plugin.commandPanel, nullptr);
}

// A colour the host does not fill keeps its previous value; without the suite every colour does,
// and the message is still made.
TEST_F(ApplyUiThemeTest, UnfilledColoursKeepTheirValues)
{
    Sorvane plugin(nullptr);
    gThemeColors.erase({1, 1});
    plugin.ApplyUiTheme(0);
    EXPECT_EQ(plugin.uiTheme.panelText.red, 0.0);  // still the starting opaque black
    EXPECT_EQ(plugin.uiTheme.panelText.alpha, 1.0);

    plugin.uiTheme.panelText = Gray(0.5);
    // Changing this pair while the suite is null has no effect, which shows that nothing is read
    // without the suite.
    gThemeColors[{0, 0}] = Gray(0.9);
    sUserInterfaceTheme = nullptr;
    plugin.ApplyUiTheme(0);
    EXPECT_EQ(plugin.uiTheme.panelText.red, 0.5);
    EXPECT_EQ(plugin.uiTheme.dialogBackground.green, 0.7);
    EXPECT_EQ(plugin.themeMessage, BuildThemeMessage(plugin.uiTheme));
}

// In the stand-in host: start-up applies the host's theme; the brightness notice applies the
// new one and hands it to the controllers, and the next message a panel gets carries it.
TEST(UiThemeInHost, BrightnessChangeReachesTheNextPanelMessage)
{
    shelltest::StartupTestHost t;
    ASSERT_EQ(t.Startup(), kNoErr);
    Sorvane* p = t.Plugin();
    ASSERT_NE(p, nullptr);
    // The host's dark grays: pair (1, 0) is 0.25, (0, 0) 0.2 and (0, 4) 0.24.
    const auto dark = ParseStrictJson(p->themeMessage);
    ASSERT_TRUE(dark.ok) << p->themeMessage;
    EXPECT_EQ(dark.value["panelBgColor"], "#404040");
    EXPECT_EQ(dark.value["dialogBgColor"], "#333333");
    EXPECT_EQ(dark.value["dialogEditBgColor"], "#3D3D3D");
    // With the edit background at 0.24 and the dialog background at 0.2, the focused value is 2 *
    // 0.24 - 0.2 = 0.28, and 0.28 * 255 = 71.4 gives 0x47. In the same way 0.25 gives 63.75 and so
    // 0x40.
    EXPECT_EQ(dark.value["dialogFocusedEditBg"], "#474747");

    p->toolPanel = new SorvanePanelController("tool", "");
    p->commandPanel = new SorvanePanelController("command", "");
    // The fake suite is put in only around the notice. The host's suite is restored before the
    // assertion, so an early return cannot leave the fake in place.
    const UserInterfaceThemeSuite* hostSuite = sUserInterfaceTheme;
    gThemeColors = {{{1, 0}, Gray(0.9)}, {{1, 1}, Gray(0.1)}, {{0, 0}, Gray(0.95)},
                    {{0, 1}, Gray(0.0)}, {{0, 3}, Gray(0.0)}, {{0, 4}, Gray(1.0)},
                    {{0, 5}, Gray(0.6)}};
    sUserInterfaceTheme = &kFakeTheme;
    const HostErr notified = t.host.Notify("AI UI Brightness Changed Notifier");
    sUserInterfaceTheme = hostSuite;
    ASSERT_EQ(notified, kNoErr);

    const auto light = ParseStrictJson(p->themeMessage);
    ASSERT_TRUE(light.ok) << p->themeMessage;
    // Panel background 0.9 gives 229.5, which rounds up to 0xE6. The focused edit background, 2 *
    // 1.0 - 0.95 = 1.05, clamps to FF.
    EXPECT_EQ(light.value["panelBgColor"], "#E6E6E6");
    EXPECT_EQ(light.value["dialogFocusedEditBg"], "#FFFFFF");
    EXPECT_EQ(light.value["comboboxBackgroundColor"], "#808080");
    EXPECT_EQ(p->commandPanel->pendingThemeMessage, p->themeMessage);

    p->toolGroup = 1;
    p->toolIndex = 0;
    p->toolPanel->SendPanelMessage(p->BuildSelectToolMessage());
    const std::string& sent = p->toolPanel->payload;
    const std::string own = p->BuildSelectToolMessage();
    // The pending theme is spliced in before the closing brace of the panel's own message, after a
    // changeTheme flag. Everything in the theme message up to its first comma is dropped, which
    // removes its messageType.
    EXPECT_EQ(sent, own.substr(0, own.size() - 1) + R"(,"changeTheme":"1",)" +
                        p->themeMessage.substr(p->themeMessage.find(',') + 1));
    const auto merged = ParseStrictJson(sent);
    ASSERT_TRUE(merged.ok) << merged.error;
    EXPECT_EQ(merged.value["panelBgColor"], "#E6E6E6");
    // Sending hands over the pending theme once and then clears it. The command panel, which sent
    // nothing, still holds its copy.
    EXPECT_TRUE(p->toolPanel->pendingThemeMessage.empty());
    EXPECT_EQ(p->commandPanel->pendingThemeMessage, p->themeMessage);
}

}  // namespace
