// Menu commands and the native panel's flyout of the real plug-in in the stand-in host.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "catalog/FieldTables.h"
#include "panels/SorvanePanelController.h"
#include "platform/Control.h"
#include "plugin/Sorvane.h"
#include "shell/StartupTestHost.h"

namespace {

constexpr const char* kMissingLegacyAlert =
    "래거시 수식 전용 프로그램이 설치되지 않았습니다.\n홈페이지를 통해 래거시 수식 프로그램을 "
    "다운로드한 후 실행해 주시기 바랍니다.";

class MenuCommandsTest : public shelltest::StartedPluginTest {
protected:
    HostErr Choose(const std::string& name)
    {
        const hostsim::MenuItemRecord* item = t_.host.FindMenuItemByName(name);
        EXPECT_NE(item, nullptr) << name;
        return item != nullptr ? t_.host.GoMenuItem(item->id) : kBadParameterErr;
    }
};

TEST_F(MenuCommandsTest, DoImmediatelyTwiceRestoresTheOptionAndItsCheckMark)
{
    const hostsim::MenuItemRecord* item = t_.host.FindMenuItemByName("DoImmediately");
    for (int pass = 1; pass <= 2; ++pass) {
        ASSERT_EQ(Choose("DoImmediately"), kNoErr);
        EXPECT_EQ(p_->doImmediately, pass % 2);
        EXPECT_EQ(item->checked, pass == 1);
    }
}

// Without its typesetting program the legacy-formula item only alerts; the current command stays.
TEST_F(MenuCommandsTest, LegacyEquationNeedsItsProgram)
{
    for (bool installed : {false, true}) {
        SCOPED_TRACE(installed);
        t_.host.alerts.clear();
        p_->currentCommandCategory = 1;
        p_->currentCommandIndex = 3;
        if (installed) t_.WriteUserFile("pdflatex_min/bin/win32/pdflatex.exe", "program");
        ASSERT_EQ(Choose("lagacyEquation"), kNoErr);
        EXPECT_EQ(p_->commandFromMenu, 1);
        if (installed) {
            EXPECT_TRUE(t_.host.alerts.empty());
            EXPECT_EQ(p_->currentCommandCategory, 0);
            EXPECT_EQ(p_->currentCommandIndex, 2);
        } else {
            EXPECT_EQ(t_.host.alerts, std::vector<std::string>{kMissingLegacyAlert});
            EXPECT_EQ(p_->currentCommandCategory, 1);
            EXPECT_EQ(p_->currentCommandIndex, 3);
        }
    }
}

// A figure command with an input that does not compile becomes current, clears the figure,
// opens the command panel and leaves the Annotator idle.
TEST_F(MenuCommandsTest, CommandWithInvalidInputsShowsThePanelWithoutPreview)
{
    int32_t category = 0;
    int32_t index = 0;
    while (!IsCompiledFieldKind(gFieldKind[category][index][0]) ||
           FindCatalogCommand(category, index)->textFields.empty()) {
        if (FindCatalogCommand(category, ++index) == nullptr) index = 0, ++category;
    }
    p_->paramText[category][index][0] = "(1+";
    p_->previewCommandResults = 1;
    p_->panelControllersCreated = 1;  // the test's controllers stand for the panels
    p_->commandPanel = new SorvanePanelController("com.test.command", "");
    p_->annotator->mode = kModeCommandPreview;
    p_->annotator->figureList.messageLines1.push_back("marker");
    p_->commandInputErrors.push_back("left over");

    ASSERT_EQ(t_.host.GoMenuItem(t_.host.FromHandle(p_->menuItems[category][index])), kNoErr);
    EXPECT_EQ(p_->currentCommandCategory, category);
    EXPECT_EQ(p_->currentCommandIndex, index);
    EXPECT_EQ(p_->commandFromMenu, 1);
    EXPECT_EQ(p_->commandDialogOk, 0);
    EXPECT_EQ(p_->annotator->mode, kModeIdle);
    EXPECT_TRUE(p_->annotator->figureList.messageLines1.empty());
    EXPECT_TRUE(p_->commandInputErrors.empty());
    EXPECT_TRUE(t_.host.extensionsShown["com.test.command"]);
    EXPECT_EQ(p_->axisLabelFontsFound, 1);  // the first menu command looks the label fonts up
}

// The settings folder opens in Explorer, handed over as one quoted parameter.
TEST_F(MenuCommandsTest, OpenSettingPathOpensTheUserFolder)
{
    ASSERT_EQ(Choose("OpenSettingPath"), kNoErr);
    const auto requests = platform::control::ShellRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].request.file, "explorer");
    EXPECT_EQ(requests[0].request.verb, "open");
    EXPECT_EQ(requests[0].request.parameters, std::string("\"") + shelltest::kUserFolder + "\"");
    EXPECT_EQ(requests[0].request.show, platform::kShowNormal);
    EXPECT_EQ(p_->axisLabelFontsFound, 0);
}

TEST_F(MenuCommandsTest, PrintHelpMessageTogglesTheHints)
{
    const int32_t before = p_->annotator->showHints;
    Choose("PrintHelpMessage");
    EXPECT_EQ(p_->annotator->showHints, before != 0 ? 0 : 1);
    Choose("PrintHelpMessage");
    EXPECT_EQ(p_->annotator->showHints, before);
}

// The items of the Extra and Setting groups that open an HTML panel open their own one; the
// parameter-control panel gets its own pending theme message.
TEST_F(MenuCommandsTest, PanelItemsOpenTheirOwnPanel)
{
    const struct {
        const char* item;
        SorvanePanelController* Sorvane::*panel;
    } cases[] = {{"3DSetting", &Sorvane::setting3DPanel},
                 {"drawPiecewiseGraph", &Sorvane::drawPiecewisePanel},
                 {"WidthSetting", &Sorvane::settingPanel},
                 {"ParameterControl", &Sorvane::parameterControlPanel}};
    p_->panelControllersCreated = 1;  // the test's controllers stand for the panels
    for (const auto& c : cases) p_->*c.panel = new SorvanePanelController(c.item, "");
    p_->parameterControlPanel->pendingThemeMessage = "theme";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        t_.host.extensionsShown.clear();
        ASSERT_EQ(Choose(c.item), kNoErr);
        EXPECT_EQ(t_.host.extensionsShown, (std::map<std::string, bool>{{c.item, true}}));
    }
    EXPECT_EQ(p_->parameterControlPanel->payload, "theme");
    EXPECT_EQ(p_->currentCommandCategory, -1);
}

// The menu message that carries the handle -1 undoes the current context's changes.
TEST_F(MenuCommandsTest, HandleMinusOneUndoes)
{
    MenuMessage message;
    message.menuItem = reinterpret_cast<MenuItemHandle>(static_cast<std::intptr_t>(-1));
    EXPECT_EQ(p_->GoMenuItem(&message), kNoErr);
    bool undone = false;
    for (const std::string& line : t_.host.LogLines()) {
        undone |= line.find("\"call\":\"UndoChanges\"") != std::string::npos;
    }
    EXPECT_TRUE(undone);
}

// The flyout item opens the style dialog only for a tool selected before.
TEST_F(MenuCommandsTest, FlyoutItemWaitsForATool)
{
    const hostsim::ObjectId panel = t_.host.panels[0].id;
    t_.host.ChooseFlyoutItem(panel, 1);
    EXPECT_EQ(p_->styleDialogSource, 0);
    t_.host.SelectTool(t_.host.tools[3].id);
    t_.host.ChooseFlyoutItem(panel, 2);
    EXPECT_EQ(p_->styleDialogSource, 0);
    p_->styleDialogForCommand = 1;
    p_->styleDialogConfirmed = 1;
    t_.host.ChooseFlyoutItem(panel, 1);
    EXPECT_EQ(p_->styleDialogSource, 1);
    EXPECT_EQ(p_->styleDialogForCommand, 0);
    EXPECT_EQ(p_->styleDialogConfirmed, 0);
}

class MenuAssetsTest : public MenuCommandsTest {
protected:
    void SetUp() override
    {
        t_.WriteUserFile("assets/map.txt",
                         "%assetsTitle=Alpha\nA1 a.pdf\n%assetsTitle=Beta\nB1 a.pdf\n");
        t_.WriteUserFile("assets/a.pdf", "%PDF");
        MenuCommandsTest::SetUp();
    }
};

TEST_F(MenuAssetsTest, AssetsItemChoosesItsGroup)
{
    p_->panelControllersCreated = 1;  // the test's controllers stand for the panels
    p_->importAssetsPanel = new SorvanePanelController("com.test.assets", "");
    ASSERT_EQ(Choose("Assets 2"), kNoErr);
    EXPECT_EQ(p_->currentAssetGroup, 1);
    EXPECT_TRUE(t_.host.extensionsShown["com.test.assets"]);
    EXPECT_EQ(p_->currentCommandCategory, -1);
}

}  // namespace
