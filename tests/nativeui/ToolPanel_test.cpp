// The native tool-parameter panel in the started plug-in: its controls laid out for the selected
// tool, and the edits, steps, check boxes and option buttons a user works.

#include "nativeui/ToolPanel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "nativeui/CustomControls.h"
#include "nativeui/PaintedLegibility.h"
#include "nativeui/UiTheme.h"
#include "panels/ToolInput.h"
#include "platform/CodePage.h"
#include "platform/Control.h"
#include "platform/Repaint.h"
#include "platform/WindowMessages.h"
#include "platform/Windows.h"
#include "shell/SettingsFile.h"
#include "shell/StartupTestHost.h"
#include "support/DataFiles.h"

namespace {

using platform::WindowHandle;
namespace control = platform::control;

class ToolPanelTest : public shelltest::StartedPluginTest {
protected:
    void Select(int32_t toolId)
    {
        ASSERT_EQ(t_.host.SelectTool(t_.host.FromHandle(
                      p_->toolHandles[ToolGroupFromId(toolId)][ToolIndexFromId(toolId)])),
                  kNoErr);
    }
    const hostsim::PanelRecord& Panel()
    {
        return *t_.host.FindPanel(t_.host.FromHandle(p_->nativePanel));
    }
    WindowHandle Window() { return Panel().window; }
    WindowHandle Item(int32_t id) { return platform::GetDlgItem(Window(), id); }
    WindowHandle Edit(int i) { return p_->nativePanelControls[4 + i]; }
    WindowHandle LabelAt(int i) { return p_->nativePanelControls[i]; }

    // A control's rectangle in the panel's client coordinates.
    platform::Rect Place(WindowHandle control)
    {
        const platform::Rect r = *platform::GetWindowRect(control);
        const platform::Point topLeft =
            *platform::MapWindowPoint(nullptr, Window(), {r.left, r.top});
        return {topLeft.x, topLeft.y, topLeft.x + r.right - r.left, topLeft.y + r.bottom - r.top};
    }
    static std::string Text(WindowHandle window)
    {
        return platform::AnsiCodePageToUtf8(platform::GetWindowTextA(window, 256));
    }
    // The shown controls, in creation order.
    std::vector<WindowHandle> Shown()
    {
        std::vector<WindowHandle> shown;
        for (WindowHandle c : p_->nativePanelControls) {
            if (platform::IsWindowVisible(c)) shown.push_back(c);
        }
        return shown;
    }
    void Key(WindowHandle focus, uint32_t key, bool shift = false)
    {
        platform::SetFocus(focus);
        ASSERT_TRUE(control::PressKey(key, shift, false));
    }
    void Click(WindowHandle control)
    {
        const platform::Rect r = Place(control);
        control::ClickMouse(Window(), {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
};

TEST_F(ToolPanelTest, HyperbolaToolLayout)
{
    Select(kToolIdHyperbola);
    EXPECT_EQ(Panel().title, "쌍곡선 그리기");
    EXPECT_EQ(Panel().size.width, 190);
    EXPECT_EQ(Panel().size.height, 145);
    EXPECT_EQ(*platform::GetClientRect(Window()), (platform::Rect{0, 0, 190, 145}));
    EXPECT_EQ(Place(LabelAt(0)), (platform::Rect{10, 10, 130, 30}));
    EXPECT_EQ(Place(Edit(0)), (platform::Rect{140, 10, 180, 30}));
    EXPECT_EQ(Text(Edit(0)), "2.0");
    EXPECT_EQ(Place(Item(60)), (platform::Rect{10, 50, 180, 70}));
    EXPECT_EQ(Place(Item(80)), (platform::Rect{10, 85, 180, 105}));
    EXPECT_EQ(Place(Item(81)), (platform::Rect{10, 110, 180, 130}));
    EXPECT_EQ(Shown(),
              (std::vector<WindowHandle>{LabelAt(0), Edit(0), Item(60), Item(80), Item(81)}));
    EXPECT_EQ(platform::SendWindowMessage(Item(80 + a_->toolParams.option[0]),
                                          platform::BM_GETCHECK, 0, 0),
              platform::BST_CHECKED);
    EXPECT_EQ(platform::GetWindowProperty(Window(), kToolPanelProperty), p_);
}

TEST_F(ToolPanelTest, LineStyleAndNoTool)
{
    Select(kToolIdToDashedLine2);
    EXPECT_EQ(Shown(), std::vector<WindowHandle>{Item(60)});
    EXPECT_EQ(Text(Item(60)), "색칠 제거");
    EXPECT_EQ(Place(Item(60)), (platform::Rect{10, 10, 180, 30}));
    EXPECT_EQ(Panel().size.height, 45);
    // Ticking it for one line-style tool ticks it for all of them.
    const int32_t before = p_->toolInput.checkValue[kLineStyleToolGroup][0][0];
    Click(Item(60));
    EXPECT_NE(p_->toolInput.checkValue[kLineStyleToolGroup][0][0], before);
    Select(kToolIdToNormalLine4);
    EXPECT_EQ(platform::SendWindowMessage(Item(60), platform::BM_GETCHECK, 0, 0) != 0, before == 0);
    EXPECT_EQ(a_->toolParams.check[0] != 0, before == 0);

    ASSERT_EQ(t_.host.DeselectTool(), kNoErr);
    EXPECT_EQ(Panel().title, "Sorvane");
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Panel().size.width, 190);
    EXPECT_EQ(Panel().size.height, 190);
}

// Up and Down step by the catalogue's step, printed with the decimals the text and the value need;
// a step down past the kind's bound is refused.
TEST_F(ToolPanelTest, Steps)
{
    Select(kToolIdHyperbola);
    const int g = ToolGroupFromId(kToolIdHyperbola);
    const int t = ToolIndexFromId(kToolIdHyperbola);
    p_->toolParamChanged = 0;
    Key(Edit(0), platform::VK_UP);
    EXPECT_EQ(Text(Edit(0)), "2.25");
    EXPECT_EQ(a_->toolParams.numeric[0], 2.25);
    EXPECT_EQ(p_->toolInput.paramText[g][t][0], "2.25");
    EXPECT_EQ(p_->toolParamChanged, 1);

    platform::SetWindowTextA(Edit(0), "1.2");
    Key(Edit(0), platform::VK_DOWN);
    EXPECT_EQ(Text(Edit(0)), "1.2");
    EXPECT_EQ(p_->toolInput.paramText[g][t][0], "2.25");
    EXPECT_EQ(a_->toolParams.numeric[0], 2.25);

    // A remembered formula steps from its value.
    platform::SetWindowTextA(Edit(0), "2*3");
    Key(Edit(0), platform::VK_DOWN);
    EXPECT_EQ(Text(Edit(0)), "5.75");
    EXPECT_EQ(a_->toolParams.numeric[0], 5.75);

    // A Tab after the steps commits the shown text: the value stays.
    Key(Edit(0), platform::VK_UP);
    Key(Edit(0), platform::VK_TAB);
    EXPECT_EQ(p_->toolInput.paramText[g][t][0], "6.00");
    EXPECT_EQ(a_->toolParams.numeric[0], 6.0);
}

// Three Ups and then three Downs from each text on fields of every step size: after each step the
// edit, the remembered text and the value the tool draws with agree, and the value is the start
// plus the steps (a Down past the field's bound changes nothing).
TEST_F(ToolPanelTest, SteppedTextsShowTheValueTheToolUses)
{
    struct Field {
        int32_t tool;
        int number;
        double step;
    };
    const Field fields[] = {{kToolIdPolynomialApproximation, 0, 0.1},
                            {kToolIdHyperbola, 0, 0.25},
                            {kToolIdParabola, 0, 0.5},
                            {kToolIdDrawDot, 0, 1.0},
                            {kToolIdSameDuzoveviv, 3, 5.0}};
    const std::pair<const char*, double> starts[] = {
        {"0", 0.0}, {"2", 2.0}, {"2.0", 2.0}, {"2.125", 2.125}};
    for (const Field& f : fields) {
        Select(f.tool);
        const int g = ToolGroupFromId(f.tool);
        const int t = ToolIndexFromId(f.tool);
        const int32_t kind =
            ToolCatalog.tools[static_cast<std::size_t>(g)][static_cast<std::size_t>(t)]
                .numbers[static_cast<std::size_t>(f.number)]
                .kind;
        for (const auto& [start, startValue] : starts) {
            platform::SetWindowTextA(Edit(f.number), start);
            double expected = startValue;
            for (int k = 1; k <= 6; ++k) {
                const bool up = k <= 3;
                SCOPED_TRACE(testing::Message()
                             << "tool " << f.tool << " from \"" << start << "\" step " << f.step
                             << (up ? " up " : " down ") << k);
                const std::string before = Text(Edit(f.number));
                Key(Edit(f.number), up ? platform::VK_UP : platform::VK_DOWN);
                const std::string shown = Text(Edit(f.number));
                const double next = expected + (up ? f.step : -f.step);
                const bool refused = !up && (((kind & AboveZero) != 0 && next <= 1e-7) ||
                                             ((kind & AboveOne) != 0 && next <= 1.0 + 1e-7));
                if (refused) {
                    EXPECT_EQ(shown, before);
                } else {
                    expected = next;
                    EXPECT_EQ(p_->toolInput.paramText[g][t][f.number], shown);
                    EXPECT_EQ(a_->toolParams.numeric[f.number], ReadToolParameterValue(shown));
                    EXPECT_NEAR(a_->toolParams.numeric[f.number], expected, 1e-9);
                }
                EXPECT_NE(shown.rfind("-0", 0) == 0 && ReadToolParameterValue(shown) == 0.0, true)
                    << shown;
                // The typed decimals stay; no more than the value needs are added.
                const std::string_view typed(start);
                if (typed.find('.') != std::string_view::npos) {
                    EXPECT_GE(shown.size() - shown.find('.'), typed.size() - typed.find('.'));
                }
            }
        }
    }
    // The texts a user sees: the rows that went wrong, steps across zero, texts that are formulas,
    // Downs refused at a bound and whole-number fields, which show no decimals whatever was typed.
    const struct {
        int32_t tool;
        int number;
        const char* start;
        bool up;
        std::vector<std::string> shown;
    } seen[] = {
        {kToolIdPolynomialApproximation, 0, "0", true, {"0.1", "0.2", "0.3"}},
        {kToolIdHyperbola, 0, "2", true, {"2.25", "2.50", "2.75"}},
        {kToolIdHyperbola, 0, "2.0", true, {"2.25", "2.50", "2.75"}},
        {kToolIdSameDuzoveviv, 3, "2.125", true, {"7.125", "12.125", "17.125"}},
        {kToolIdPolynomialApproximation, 0, "0.2", false, {"0.1", "0.0", "-0.1", "-0.2"}},
        {kToolIdPolynomialApproximation, 0, "-0.15", true, {"-0.05", "0.05", "0.15"}},
        {kToolIdPolynomialApproximation, 0, "0.3-0.2", false, {"0.0", "-0.1"}},
        {kToolIdSameDuzoveviv, 3, "5", false, {"0", "-5", "-10"}},
        {kToolIdSameDuzoveviv, 3, "-2.5", true, {"2.5", "7.5"}},
        {kToolIdHyperbola, 0, "2.5*2", false, {"4.75", "4.50"}},
        {kToolIdHyperbola, 0, "1.5", false, {"1.25", "1.25"}},
        {kToolIdSameDuzoveviv, 0, "2.0", true, {"3", "4"}},
        {kToolIdSameDuzoveviv, 0, "2.7", false, {"1", "0", "0"}},
    };
    for (const auto& row : seen) {
        Select(row.tool);
        platform::SetWindowTextA(Edit(row.number), row.start);
        for (const std::string& expected : row.shown) {
            Key(Edit(row.number), row.up ? platform::VK_UP : platform::VK_DOWN);
            EXPECT_EQ(Text(Edit(row.number)), expected) << row.start;
            EXPECT_EQ(a_->toolParams.numeric[row.number], ReadToolParameterValue(expected))
                << row.start;
        }
    }
}

// Every tool's panel in both themes: each label, check box and option text whole in its control,
// each outline standing out from the panel.
TEST_F(ToolPanelTest, EveryPanelIsLegibleInBothThemes)
{
    nativeuitest::ForEveryToolInBothThemes(
        t_.host, [&](const CatalogTool& tool, std::size_t g, std::size_t t) {
            if (tool.numbers.empty() && tool.checks.empty() && tool.optionLists.empty()) return;
            ASSERT_EQ(t_.host.SelectTool(t_.host.FromHandle(p_->toolHandles[g][t])), kNoErr);
            const RgbBytes behind = ThemeColorBytes(p_->uiTheme.panelBackground);
            std::optional<control::WindowImage> image;
            const int outlines = nativeuitest::ExpectLegible(Window(), behind, &image);
            if (!tool.checks.empty() || !tool.optionLists.empty()) {
                EXPECT_GT(outlines, 0);
            }
            ASSERT_TRUE(image);
            // Each edit is framed on the panel: the pixel beside its left edge.
            const platform::Rect frame = *platform::GetWindowRect(Window());
            const platform::Point origin = *platform::MapWindowPoint(Window(), nullptr, {0, 0});
            for (std::size_t i = 0; i < tool.numbers.size(); ++i) {
                const platform::Rect edit = Place(Edit(static_cast<int>(i)));
                const uint32_t pixel =
                    image->Pixel(origin.x - frame.left + edit.left - 1,
                                 origin.y - frame.top + (edit.top + edit.bottom) / 2);
                const RgbBytes seen{static_cast<uint8_t>(pixel >> 16),
                                    static_cast<uint8_t>(pixel >> 8), static_cast<uint8_t>(pixel)};
                EXPECT_GE(ContrastRatio(seen, behind), nativeuitest::kOutlineContrast);
            }
            // The panel holds every shown control.
            const platform::Rect panel = *platform::GetClientRect(Window());
            for (WindowHandle c : Shown()) {
                const platform::Rect r = Place(c);
                EXPECT_LE(r.right, panel.right - 10);
                EXPECT_LE(r.bottom, panel.bottom);
            }
        });
}

// Typed digits commit, and the text stays as typed: a decimal typed into a whole-number field is
// neither cut at its point nor scrambled by the commits of its later digits (3.14 once became
// 43); the tool reads it as it is and names the field in its hint, drawing nothing.
TEST_F(ToolPanelTest, Commits)
{
    const struct {
        int32_t tool;
        int number;
        const char* typed;
        double value;
        const char* hint;  // the tool's hint at the next move; null: not looked at
    } cases[] = {
        {kToolIdSameDuzoveviv, 0, "3.14", 3.14,
         "같음 표시의 개수가 정수여야 길이 같음 표시를 그립니다."},
        {kToolIdSameDuzoveviv, 0, "3.7", 3.7,
         "같음 표시의 개수가 정수여야 길이 같음 표시를 그립니다."},
        {kToolIdParallelDuzoveviv, 0, "1.25", 1.25,
         "평행 표시의 개수가 정수여야 평행 표시를 그립니다."},
        {kToolIdFunctionApproximationRectangle, 0, "10.25", 10.25,
         "직사각형 개수가 정수여야 직사각형을 그립니다."},
        {kToolIdFunctionApproximationRectangle, 0, "12", 12, nullptr},
        {kToolIdAngleDivision, 0, "2.5", 2.5, nullptr},
        {kToolIdSameDuzoveviv, 3, "3.7", 3.7, nullptr},
    };
    a_->showHints = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Select(c.tool);
        const int g = ToolGroupFromId(c.tool);
        const int t = ToolIndexFromId(c.tool);
        platform::SetFocus(Edit(c.number));
        platform::SendWindowMessage(Edit(c.number), platform::EM_SETSEL, 0, -1);
        ASSERT_TRUE(control::TypeText(c.typed));
        EXPECT_EQ(Text(Edit(c.number)), c.typed);
        EXPECT_EQ(p_->toolInput.paramText[g][t][c.number], c.typed);
        EXPECT_EQ(a_->toolParams.numeric[c.number], c.value);
        t_.host.TrackCursor({300, 300}, 0);
        t_.host.DrawAnnotations();
        if (c.hint != nullptr) {
            EXPECT_EQ(a_->hintText, c.hint);
        }
        EXPECT_EQ(a_->previewFlags.resultReady, 0);
    }

    Select(kToolIdSameDuzoveviv);
    const int g = ToolGroupFromId(kToolIdSameDuzoveviv);
    const int t = ToolIndexFromId(kToolIdSameDuzoveviv);

    // Shift+Tab commits the remembered formula by its value.
    platform::SetWindowTextA(Edit(0), "2*3");
    Key(Edit(0), platform::VK_TAB, true);
    EXPECT_EQ(a_->toolParams.numeric[0], 6.0);
    EXPECT_EQ(p_->toolInput.paramText[g][t][0], "2*3");
}

// The native field takes digits, the point and the minus as typed: "2+3" typed gives 23, the
// plus swallowed. A formula reaches the field by pasting, and the next committing key (Enter
// here) uses it at its value.
TEST_F(ToolPanelTest, FormulasArePastedNotTyped)
{
    Select(kToolIdFunctionApproximationRectangle);
    const int g = ToolGroupFromId(kToolIdFunctionApproximationRectangle);
    const int t = ToolIndexFromId(kToolIdFunctionApproximationRectangle);
    platform::SetFocus(Edit(0));
    platform::SendWindowMessage(Edit(0), platform::EM_SETSEL, 0, -1);
    ASSERT_TRUE(control::TypeText("2+3"));
    EXPECT_EQ(Text(Edit(0)), "23");
    EXPECT_EQ(a_->toolParams.numeric[0], 23.0);

    control::SetClipboardText("2+3");
    platform::SendWindowMessage(Edit(0), platform::EM_SETSEL, 0, -1);
    ASSERT_TRUE(control::PressKey('V', false, true));
    EXPECT_EQ(Text(Edit(0)), "2+3");
    EXPECT_EQ(a_->toolParams.numeric[0], 23.0);  // a paste commits nothing yet
    Key(Edit(0), platform::VK_RETURN);
    EXPECT_EQ(a_->toolParams.numeric[0], 5.0);
    EXPECT_EQ(p_->toolInput.paramText[g][t][0], "2+3");
}

// A hidden edit can keep the focus without a tool, and a message can name an edit, check box or
// option the tool does not have: nothing changes.
TEST_F(ToolPanelTest, NothingWithoutToolOrParameter)
{
    Select(kToolIdHyperbola);
    const int g = ToolGroupFromId(kToolIdHyperbola);
    const int t = ToolIndexFromId(kToolIdHyperbola);
    const ToolInput before = p_->toolInput;
    const ToolParams params = a_->toolParams;
    const auto send = [&](uint32_t message, std::uintptr_t wParam, WindowHandle edit) {
        platform::SendWindowMessage(Window(), message, wParam,
                                    reinterpret_cast<std::intptr_t>(edit));
    };
    platform::SetWindowTextA(Edit(1), "7");
    send(platform::WM_COMMAND, EditCommitNotice, Edit(1));
    send(StepUpNotice, 0, Edit(1));
    send(platform::WM_COMMAND, 61, nullptr);  // check box 1
    send(platform::WM_COMMAND, 82, nullptr);  // choice 2 of option 0
    send(platform::WM_COMMAND, 84, nullptr);  // option 1
    EXPECT_EQ(p_->toolInput.paramText[g][t][1], before.paramText[g][t][1]);
    EXPECT_EQ(p_->toolInput.checkValue[g][t][1], before.checkValue[g][t][1]);
    EXPECT_EQ(p_->toolInput.radioValue[g][t][0], before.radioValue[g][t][0]);
    EXPECT_EQ(p_->toolInput.radioValue[g][t][1], before.radioValue[g][t][1]);
    EXPECT_EQ(a_->toolParams.numeric[1], params.numeric[1]);
    EXPECT_EQ(a_->toolParams.option[0], params.option[0]);

    platform::SetFocus(Edit(0));
    ASSERT_EQ(t_.host.DeselectTool(), kNoErr);
    platform::SetWindowTextA(Edit(0), "5");
    ASSERT_TRUE(control::PressKey(platform::VK_UP, false, false));
    ASSERT_TRUE(control::TypeText("4"));
    EXPECT_EQ(p_->toolInput.paramText[g][t][0], before.paramText[g][t][0]);
}

TEST_F(ToolPanelTest, ChecksRadiosAndMouseMoves)
{
    Select(kToolIdHyperbola);
    const int g = ToolGroupFromId(kToolIdHyperbola);
    const int t = ToolIndexFromId(kToolIdHyperbola);
    const int32_t check = a_->toolParams.check[0];
    Click(Item(60));
    EXPECT_EQ(a_->toolParams.check[0], check == 0 ? 1 : 0);
    EXPECT_EQ(p_->toolInput.checkValue[g][t][0], a_->toolParams.check[0]);
    EXPECT_EQ(platform::SendWindowMessage(Item(60), platform::BM_GETCHECK, 0, 0) != 0,
              a_->toolParams.check[0] != 0);
    Click(Item(81));
    EXPECT_EQ(a_->toolParams.option[0], 1);
    EXPECT_EQ(p_->toolInput.radioValue[g][t][0], 1);
    EXPECT_EQ(a_->step, 0);

    // A move over the background is the panel's own and asks for a new preview.
    p_->toolParamChanged = 0;
    ASSERT_TRUE(control::MoveMouse(Window(), {100, 140}));
    EXPECT_EQ(p_->toolParamChanged, 1);
}

// The panel's own window, its labels and its edits are painted in the UI theme's colours, as the
// owner-drawn check boxes and option buttons on it: the background and a label's in the panel
// colour, an edit's in the edit background, all opaque. After a change of theme, which the
// plug-in takes up at the brightness notifier, the host's repaint of its panel shows the new
// colours.
TEST_F(ToolPanelTest, BackgroundLabelsAndEditsInTheThemesColours)
{
    Select(kToolIdHyperbola);
    const auto word = [](const ThemeColor& colour) {
        const RgbBytes rgb = ThemeColorBytes(colour);
        return 0xFF000000u | (uint32_t{rgb.red} << 16) | (uint32_t{rgb.green} << 8) | rgb.blue;
    };
    std::vector<uint32_t> backgrounds;
    for (const bool light : {false, true}) {
        SCOPED_TRACE(light ? "light" : "dark");
        t_.host.lightUiTheme = light;
        ASSERT_EQ(t_.host.Notify("AI UI Brightness Changed Notifier"), kNoErr);
        platform::InvalidateRect(Window(), nullptr, true);
        for (WindowHandle child : platform::GetChildWindows(Window()))
            platform::InvalidateRect(child, nullptr, true);
        const std::optional<control::WindowImage> image = control::CaptureWindow(Window());
        ASSERT_TRUE(image);
        const uint32_t panel = word(p_->uiTheme.panelBackground);
        const uint32_t edit = word(p_->uiTheme.dialogEditBackground);
        ASSERT_NE(panel, edit);
        backgrounds.push_back(panel);
        const platform::Rect label = Place(LabelAt(0));
        const platform::Rect field = Place(Edit(0));
        const struct {
            const char* where;
            platform::Point at;
            uint32_t colour;
        } pixels[] = {
            {"the top left corner", {1, 1}, panel},
            {"the right margin", {image->width - 3, image->height / 2}, panel},
            {"the bottom margin", {image->width / 2, image->height - 3}, panel},
            {"the label's left", {label.left + 1, label.top + 1}, panel},
            {"the label's bottom right", {label.right - 2, label.bottom - 2}, panel},
            {"the edit's left", {field.left + 1, field.top + 1}, edit},
        };
        for (const auto& p : pixels) EXPECT_EQ(image->Pixel(p.at.x, p.at.y), p.colour) << p.where;
    }
    EXPECT_NE(backgrounds[0], backgrounds[1]);
}

// A number typed into the panel outlives a reload of the plug-in object: the remembered text
// still holds it, and every later write of the settings (a style dialog's or the setting
// panel's, shut-down's) writes it.
TEST_F(ToolPanelTest, ATypedNumberOutlivesAReload)
{
    Select(kToolIdHyperbola);
    const int g = ToolGroupFromId(kToolIdHyperbola);
    const int t = ToolIndexFromId(kToolIdHyperbola);
    platform::SetFocus(Edit(0));
    platform::SendWindowMessage(Edit(0), platform::EM_SETSEL, 0, -1);
    ASSERT_TRUE(control::TypeText("4.5"));
    ASSERT_EQ(p_->toolInput.paramText[g][t][0], "4.5");
    const std::filesystem::path file = t_.UserFolder() / "SorvaneSetting.txt";
    const auto written = [&] {
        const std::string text = testsupport::ReadFileText(file);
        const std::size_t at = text.find("\nTool_Hyperbola_Parameter=");
        return at == std::string::npos ? std::string()
                                       : text.substr(at + 1, text.find('\n', at + 1) - at - 1);
    };
    ASSERT_EQ(t_.host.Reload(), kNoErr);
    EXPECT_EQ(p_->toolInput.paramText[g][t][0], "4.5");
    EXPECT_TRUE(p_->SaveSettings());
    EXPECT_EQ(written(), "Tool_Hyperbola_Parameter=4.5");
    ASSERT_EQ(t_.host.Reload(), kNoErr);
    ASSERT_EQ(t_.Shutdown(), kNoErr);
    EXPECT_EQ(written(), "Tool_Hyperbola_Parameter=4.5");
}

TEST(FormatFixed, PrintsAsLongAsItNeeds)
{
    EXPECT_EQ(FormatFixed(2.25, 1), "2.2");
    EXPECT_EQ(FormatFixed(2.25, 0), "2");
    EXPECT_EQ(FormatFixed(-0.125, 3), "-0.125");
    const std::string huge = FormatFixed(1e308, 61);
    EXPECT_EQ(huge.size(), 309u + 1u + 61u);
    EXPECT_EQ(huge.substr(0, 5), "10000");
}

}  // namespace
