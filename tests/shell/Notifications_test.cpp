// Notifications of the real plug-in in the stand-in host: the quarter-second rule of view
// changes, selection changes, the first document, the panel bridge set-up and the application
// shut-down. A recomputed preview is seen by its FigureList being cleared; a marker line among
// the cursor read-outs (which the clearing empties) shows whether that happened.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "panels/SorvanePanelController.h"
#include "platform/Clock.h"
#include "platform/Control.h"
#include "platform/Windows.h"
#include "plugin/Sorvane.h"
#include "shell/StartupTestHost.h"

namespace {

constexpr const char* kViewChanged = "AI Document View Changed Notifier";
constexpr const char* kSelectionChanged = "AI Art Selection Changed Notifier";
constexpr const char* kPlugPlugSetup = "AI CSXS PlugPlug Setup Complete";

class NotificationsTest : public shelltest::StartedPluginTest {
protected:
    void ShowCommandPreview(int32_t category, int32_t index)
    {
        p_->previewCommandResults = 1;
        p_->currentCommandCategory = category;
        p_->currentCommandIndex = index;
        a_->mode = kModeCommandPreview;
    }
    void Mark() { a_->figureList.messageLines1.push_back("marker"); }
    bool Marked() const
    {
        const auto& lines = a_->figureList.messageLines1;
        return std::find(lines.begin(), lines.end(), "marker") != lines.end();
    }
    void Unmark() { a_->figureList.messageLines1.clear(); }
};

// Each view change moves the reference time, so changes 0.1 s and then 0.2 s apart recompute
// nothing after the first; the view's zoom is read every time.
TEST_F(NotificationsTest, ViewChangesRecomputeAtMostOncePerQuarterSecond)
{
    ShowCommandPreview(0, 0);
    const struct {
        uint64_t afterMs;
        bool recomputed;
    } steps[] = {{1000, true}, {100, false}, {200, false}, {260, true}, {250, false}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.afterMs);
        platform::control::AdvanceClock(s.afterMs);
        Mark();
        ASSERT_EQ(t_.host.Notify(kViewChanged), kNoErr);
        EXPECT_EQ(Marked(), !s.recomputed);
        EXPECT_EQ(p_->lastPreviewTime, platform::GetSystemTimeTicks());
        Unmark();
    }
    t_.host.SetView(300, 200, 2.5);
    t_.host.Notify(kViewChanged);
    EXPECT_EQ(a_->zoom, 2.5);
}

// Without an active preview a view change only reads the zoom and leaves the reference time;
// the piecewise preview follows the same rule as the command preview.
TEST_F(NotificationsTest, ViewChangeRecomputesOnlyAnActivePreview)
{
    const struct {
        const char* name;
        int32_t previewCommands;
        int32_t previewPiecewise;
        int32_t category;
        int32_t index;
        AnnotatorMode mode;
        bool recomputed;
    } cases[] = {
        {"command preview", 1, 0, 1, 3, kModeCommandPreview, true},
        {"previews off", 0, 0, 1, 3, kModeCommandPreview, false},
        {"no current command", 1, 0, -1, -1, kModeCommandPreview, false},
        {"not a figure command", 1, 0, 4, 1, kModeCommandPreview, false},
        {"index past the table", 1, 0, 0, 16, kModeCommandPreview, false},
        {"held after a commit", 1, 0, 1, 3, kModeAfterCommit, false},
        {"piecewise preview", 0, 1, -1, -1, kModePiecewisePreview, true},
        {"piecewise previews off", 0, 0, -1, -1, kModePiecewisePreview, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        p_->previewCommandResults = c.previewCommands;
        p_->previewPiecewiseResults = c.previewPiecewise;
        p_->currentCommandCategory = c.category;
        p_->currentCommandIndex = c.index;
        a_->mode = c.mode;
        platform::control::AdvanceClock(1000);
        const int64_t before = p_->lastPreviewTime;
        Mark();
        t_.host.Notify(kViewChanged);
        EXPECT_EQ(Marked(), !c.recomputed);
        EXPECT_EQ(p_->lastPreviewTime, c.recomputed ? platform::GetSystemTimeTicks() : before);
        EXPECT_EQ(a_->mode, c.mode);
        Unmark();
    }
}

// A selection change drops a preview whose panel is hidden or whose inputs do not compile, and
// brings a held preview back without running it.
TEST_F(NotificationsTest, SelectionChangeEndsOrRestoresThePreview)
{
    const struct {
        const char* name;
        AnnotatorMode mode;
        AnnotatorMode saved;
        bool panelShown;
        AnnotatorMode after;
    } cases[] = {
        {"command panel hidden", kModeCommandPreview, 0, false, kModeIdle},
        {"inputs not valid", kModeCommandPreview, 0, true, kModeIdle},
        {"held after a command", kModeAfterCommit, kModeCommandPreview, true, kModeCommandPreview},
        {"held after a piecewise graph", kModeAfterCommit, kModePiecewisePreview, true,
         kModePiecewisePreview},
        {"tool preview", kModeToolPreview, kModeCommandPreview, true, kModeToolPreview},
    };
    // A figure command with a text field whose stored state is invalid.
    int32_t category = 0;
    int32_t index = 0;
    while (FindCatalogCommand(category, index)->textFields.empty()) {
        if (FindCatalogCommand(category, ++index) == nullptr) index = 0, ++category;
    }
    p_->paramState[category][index][0] = kParamInvalid;
    p_->commandPanel = new SorvanePanelController("com.test.command", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        p_->previewCommandResults = 1;
        p_->currentCommandCategory = category;
        p_->currentCommandIndex = index;
        p_->savedAnnotatorMode = c.saved;
        p_->commandPanel->SetVisible(c.panelShown);
        a_->mode = c.mode;
        Mark();
        t_.host.Notify(kSelectionChanged);
        EXPECT_EQ(a_->mode, c.after);
        EXPECT_TRUE(Marked());  // nothing was recomputed
        Unmark();
    }
}

// The first opened document checks the label fonts (not installed here: one alert) and sends
// every panel its theme; a second document does neither.
TEST_F(NotificationsTest, OnlyTheFirstDocumentChecksFontsAndSendsTheTheme)
{
    p_->panelControllersCreated = 1;  // the test's controllers stand for the panels
    p_->toolPanel = new SorvanePanelController("com.test.tool", "");
    p_->toolPanel->pendingThemeMessage = "theme 1";
    t_.host.Notify("AI Document Opened Notifier");
    EXPECT_EQ(p_->firstDocumentSeen, 1);
    ASSERT_EQ(t_.host.alerts.size(), 1u);
    EXPECT_EQ(t_.host.alerts[0],
              "폰트 이름 오류. \n폰트의 Postscript Name을 정확하게 입력하십시오.");
    EXPECT_EQ(p_->toolPanel->payload, "theme 1");

    p_->toolPanel->pendingThemeMessage = "theme 2";
    t_.host.NewDocument(300, 300);
    t_.host.Notify("AI Document Opened Notifier");
    EXPECT_EQ(t_.host.alerts.size(), 1u);
    EXPECT_EQ(p_->toolPanel->payload, "theme 1");
}

// Both registrations of the panel bridge set-up get each event; the first shows the start-up
// problems every time and hides the panels only once.
TEST_F(NotificationsTest, PlugPlugSetupShowsTheMessagesEachTimeAndHidesThePanelsOnce)
{
    p_->assetListErrors = "asset problems";
    p_->startupMessage = "version differs";
    p_->panelControllersCreated = 1;  // the test's controllers stand for the panels
    p_->commandPanel = new SorvanePanelController("com.test.command", "");
    t_.host.Notify(kPlugPlugSetup);
    EXPECT_EQ(t_.host.alerts, (std::vector<std::string>{"asset problems", "version differs"}));
    ASSERT_EQ(t_.host.extensionVisibility.size(), 1u);
    EXPECT_EQ(t_.host.extensionVisibility[0],
              (std::pair<std::string, bool>{"com.test.command", false}));
    EXPECT_EQ(p_->panelsHiddenOnce, 1);

    t_.host.Notify(kPlugPlugSetup);
    EXPECT_EQ(t_.host.alerts.size(), 4u);
    EXPECT_EQ(t_.host.extensionVisibility.size(), 1u);
}

// Every existing panel is hidden in one order, by the first panel bridge set-up, the application's
// shut-down notification and the plug-in's shut-down alike.
TEST_F(NotificationsTest, PanelsAreHiddenInTheirOrder)
{
    SorvanePanelController* Sorvane::*const panels[] = {
        &Sorvane::toolPanel,         &Sorvane::commandPanel,         &Sorvane::settingPanel,
        &Sorvane::setting3DPanel,    &Sorvane::drawPiecewisePanel,   &Sorvane::drawingSettingPanel,
        &Sorvane::importAssetsPanel, &Sorvane::parameterControlPanel};
    p_->panelControllersCreated = 1;  // the test's controllers stand for the panels
    std::vector<std::pair<std::string, bool>> hidden;
    for (std::size_t i = 0; i < std::size(panels); ++i) {
        const std::string id = "panel " + std::to_string(i);
        p_->*panels[i] = new SorvanePanelController(id.c_str(), "");
        hidden.emplace_back(id, false);
    }
    t_.host.Notify(kPlugPlugSetup);
    EXPECT_EQ(t_.host.extensionVisibility, hidden);
    t_.host.extensionVisibility.clear();
    // The host's shut-down: the application-shutdown notification, then "Shutdown".
    ASSERT_EQ(t_.Shutdown(), kNoErr);
    auto twice = hidden;
    twice.insert(twice.end(), hidden.begin(), hidden.end());
    EXPECT_EQ(t_.host.extensionVisibility, twice);
}

int gSubclassDestroys = 0;
std::intptr_t SubclassProc(platform::WindowHandle window, uint32_t message, std::uintptr_t w,
                           std::intptr_t l)
{
    if (message == platform::kMessageDestroy) ++gSubclassDestroys;
    return platform::DefaultWindowProcedure(window, message, w, l);
}

// The host quits: the native panel's window gets its own procedure back before it and the
// panel are destroyed, and the cursor manager is disposed of.
TEST_F(NotificationsTest, ApplicationShutdownTearsDownTheNativePanel)
{
    ASSERT_EQ(t_.host.panels.size(), 1u);
    const platform::WindowHandle window = t_.host.panels[0].window;
    ASSERT_TRUE(platform::IsWindow(window));
    int property = 0;
    platform::SetWindowProperty(window, "TPNL", &property);
    p_->nativePanelOldWndProc = platform::SetWindowProcedure(window, SubclassProc);
    gSubclassDestroys = 0;
    ASSERT_EQ(t_.host.cursorManagers.size(), 1u);

    t_.host.Notify("AI Application Shutdown Notifier");
    EXPECT_FALSE(platform::IsWindow(window));
    EXPECT_EQ(gSubclassDestroys, 0);
    EXPECT_TRUE(t_.host.panels[0].destroyed);
    EXPECT_EQ(p_->nativePanel, nullptr);
    EXPECT_TRUE(t_.host.cursorManagers.empty());
    EXPECT_EQ(p_->cursorResourceManager, nullptr);
}

}  // namespace
