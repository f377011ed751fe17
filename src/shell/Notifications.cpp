// Notifications from the host: view and selection changes, documents, panels, brightness.

#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/CommandInput.h"
#include "hostaccess/HostAlert.h"
#include "hostaccess/HostSuites.h"
#include "nativeui/ToolPanel.h"
#include "panels/SorvanePanelController.h"
#include "platform/Clock.h"
#include "platform/Windows.h"
#include "plugin/Sorvane.h"

namespace {

// View changes closer together than this (seconds, counted from the previous view change)
// recompute no preview.
constexpr double kViewPreviewInterval = 0.25;

// Whether (category, index) names a figure command, whose rows the previews read.
bool IsFigureCommand(int32_t category, int32_t index)
{
    return category >= 0 && category < kCommandCategories && index >= 0 &&
           index < kCommandsPerCategory;
}

// The command preview is showing: previews are on, the current command is a figure command and
// the Annotator draws the command preview.
bool CommandPreviewShowing(const Sorvane& plugin)
{
    return plugin.previewCommandResults == 1 &&
           IsFigureCommand(plugin.currentCommandCategory, plugin.currentCommandIndex) &&
           plugin.annotator->mode == kModeCommandPreview;
}

bool PiecewisePreviewShowing(const Sorvane& plugin)
{
    return plugin.previewPiecewiseResults == 1 && plugin.annotator->mode == kModePiecewisePreview;
}

bool CommandInputsValid(Sorvane& plugin)
{
    return plugin.ValidateCommandParameters(nullptr, -1, false);
}

bool PiecewiseInputsValid(Sorvane& plugin)
{
    return plugin.ValidatePiecewiseInputs(plugin.piecewiseInput.lastPiece, -1, nullptr);
}

void RerunCommandPreview(Sorvane& plugin)
{
    plugin.annotator->figureList.Clear();
    plugin.ExecuteCommand(plugin.currentCommandCategory, plugin.currentCommandIndex, 0, 1, 1);
}

void RerunPiecewisePreview(Sorvane& plugin)
{
    plugin.annotator->figureList.Clear();
    plugin.DrawPiecewiseGraph(0, 2, 1);
}

bool PanelShown(const SorvanePanelController* panel)
{
    return panel != nullptr && panel->IsVisible();
}

// Recomputes the preview when more than kViewPreviewInterval passed since the previous view
// change of an active preview; every such change moves the reference time.
template <class Valid, class Rerun>
void RerunAfterInterval(Sorvane& plugin, Valid valid, Rerun rerun)
{
    const int64_t now = platform::GetSystemTimeTicks();
    const double elapsed = static_cast<double>(now - plugin.lastPreviewTime) /
                           static_cast<double>(platform::kSystemTicksPerSecond);
    if (elapsed > kViewPreviewInterval) {
        plugin.annotator->figureList.Clear();
        if (valid(plugin)) rerun(plugin);
    }
    plugin.lastPreviewTime = now;
}

HostErr OnViewChanged(Sorvane& plugin)
{
    Annotator& annotator = *plugin.annotator;
    double zoom = 0.0;
    if (sDocumentView != nullptr && sDocumentView->GetDocumentViewZoom != nullptr &&
        sDocumentView->GetDocumentViewZoom(nullptr, &zoom) == kNoErr) {
        annotator.zoom = zoom;
    }
    if (CommandPreviewShowing(plugin)) {
        RerunAfterInterval(plugin, CommandInputsValid, RerunCommandPreview);
    } else if (PiecewisePreviewShowing(plugin)) {
        RerunAfterInterval(plugin, PiecewiseInputsValid, RerunPiecewisePreview);
    }
    return kNoErr;
}

HostErr OnSelectionChanged(Sorvane& plugin)
{
    Annotator& annotator = *plugin.annotator;
    if (CommandPreviewShowing(plugin)) {
        if (PanelShown(plugin.commandPanel) && CommandInputsValid(plugin)) {
            RerunCommandPreview(plugin);
        } else {
            annotator.mode = kModeIdle;
        }
    } else if (PiecewisePreviewShowing(plugin)) {
        if (PanelShown(plugin.drawPiecewisePanel) && PiecewiseInputsValid(plugin)) {
            RerunPiecewisePreview(plugin);
        } else {
            annotator.mode = kModeIdle;
        }
    } else if (annotator.mode == kModeAfterCommit) {
        annotator.mode = plugin.savedAnnotatorMode;
    }
    plugin.UpdateSelectionInfo();
    return kNoErr;
}

// The host quits: the panels are hidden and the native panel's window gets its own procedure
// back before both are destroyed.
HostErr OnApplicationShutdown(Sorvane& plugin)
{
    plugin.HidePanels();
    HostErr result = kNoErr;
    if (plugin.cursorResourceManager != nullptr) {
        if (sUser != nullptr && sUser->DisposeCursorResourceManager != nullptr) {
            result = sUser->DisposeCursorResourceManager(plugin.cursorResourceManager);
        }
        plugin.cursorResourceManager = nullptr;
    }
    if (plugin.nativePanel != nullptr && sPanel != nullptr) {
        PlatformWindowHandle window = nullptr;
        if (sPanel->GetPlatformWindow != nullptr &&
            sPanel->GetPlatformWindow(plugin.nativePanel, &window) == kNoErr && window != nullptr) {
            auto* panelWindow = static_cast<platform::WindowHandle>(window);
            platform::RemoveWindowProperty(panelWindow, kToolPanelProperty);
            if (plugin.nativePanelOldWndProc != nullptr) {
                platform::SetWindowProcedure(panelWindow, plugin.nativePanelOldWndProc);
            }
            platform::DestroyWindow(panelWindow);
        }
        if (sPanel->Destroy != nullptr) sPanel->Destroy(plugin.nativePanel);
        plugin.nativePanel = nullptr;
    }
    return result;
}

HostErr OnDocumentOpened(Sorvane& plugin)
{
    if (plugin.panelControllersCreated == 0) plugin.CreatePanelControllers();
    if (plugin.firstDocumentSeen != 0) return kNoErr;
    plugin.firstDocumentSeen = 1;

    // The check may replace a typed name by the installed one and store it in the settings; it
    // works on copies of the current names.
    const StyleSettings& s = plugin.styleSettings;
    std::string xFont = s.xFont;
    std::string yFont = s.yFont;
    std::string oFont = s.oFont;
    std::vector<std::string> rejected;
    plugin.ValidateAxisLabelFonts(xFont, yFont, oFont, s.xFontIsStandard, s.yFontIsStandard,
                                  s.oFontIsStandard, s.fontSize, &rejected, 1);

    for (SorvanePanelController* panel : plugin.PanelControllers()) {
        if (panel != nullptr) panel->SendPanelMessage(std::string(panel->pendingThemeMessage));
    }
    return kNoErr;
}

// The panel bridge is ready: the problems of the start-up are shown (each time), and the panels
// are hidden once.
HostErr OnPlugPlugSetup(Sorvane& plugin)
{
    if (!plugin.assetListErrors.empty()) ShowHostAlert(plugin.assetListErrors);
    if (!plugin.startupMessage.empty()) ShowHostAlert(plugin.startupMessage);
    if (plugin.panelControllersCreated == 0) plugin.CreatePanelControllers();
    if (plugin.panelsHiddenOnce == 0) plugin.HidePanels();
    plugin.panelsHiddenOnce = 1;
    return kNoErr;
}

}  // namespace

void Sorvane::HidePanels()
{
    for (SorvanePanelController* panel : PanelControllers()) {
        if (panel != nullptr) panel->SetVisible(false);
    }
}

HostErr Sorvane::Notify(NotifierMessage* message)
{
    if (message == nullptr || message->notifier == nullptr || annotator == nullptr) return kNoErr;
    const NotifierHandle notifier = message->notifier;
    if (notifier == viewChangedNotifier) return OnViewChanged(*this);
    if (notifier == selectionChangedNotifier) return OnSelectionChanged(*this);
    if (notifier == shutdownNotifier) return OnApplicationShutdown(*this);
    if (notifier == documentOpenedNotifier) return OnDocumentOpened(*this);
    if (notifier == plugPlugSetupNotifier) return OnPlugPlugSetup(*this);
    if (notifier == brightnessNotifier) {
        ApplyUiTheme(0);
        return kNoErr;
    }
    if (notifier == plugPlugSetupNotifier2) {
        if (panelControllersCreated == 0) CreatePanelControllers();
        return kNoErr;
    }
    return kNoErr;
}
