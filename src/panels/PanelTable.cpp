/*
 * Ties each of the eight HTML panels to its controller field, event types, listener and handler
 * through one table, and carries every panel event from a listener to its handler.
 * CreatePanelControllers walks the table to create the controllers, then loads each extension,
 * registers its listener and hides its panel. A listener picks its row by a fixed index and calls
 * DeliverPanelEvent. That call opens the host application context through the scoped
 * PanelEventContext, may set the undo and redo texts, and calls the row's handler on the plug-in
 * object held in gSorvane.
 */
#include "panels/PanelTable.h"

#include "hostaccess/HostAlert.h"
#include "hostaccess/HostSuites.h"
#include "panels/SorvanePanelController.h"

namespace {

// The host application context of one panel event: opened with the plug-in's reference when the
// context suite is there, closed when the event's work ends, however it ends.
class PanelEventContext {
public:
    explicit PanelEventContext(const Sorvane& plugin)
    {
        // Without the context suite, context_ stays null, the destructor does nothing, and the
        // event is still handled.
        if (sContext == nullptr || sContext->PushAppContext == nullptr) return;
        // A failed push resets the handle, so the destructor never pops a context that was not
        // pushed.
        if (sContext->PushAppContext(plugin.GetPluginRef(), &context_) != kNoErr)
            context_ = nullptr;
    }
    ~PanelEventContext()
    {
        if (context_ != nullptr && sContext != nullptr && sContext->PopAppContext != nullptr)
            sContext->PopAppContext(context_);
    }
    // A copy would pop the same context a second time.
    PanelEventContext(const PanelEventContext&) = delete;
    PanelEventContext& operator=(const PanelEventContext&) = delete;

private:
    AppContextHandle context_ = nullptr;
};

void SetTransformUndoText()
{
    if (sUndo == nullptr || sUndo->SetUndoText == nullptr) return;
    sUndo->SetUndoText(HostText("Undo Transform"), HostText("Redo Transform"));
}

// The listener of table row `row`.
void ReceiveRowEvent(const framework::CsxsEvent* event, std::size_t row)
{
    // The lambda captures this reference; it stays valid because kPanelTable has static storage.
    const PanelTableRow& panel = kPanelTable[row];
    DeliverPanelEvent(event, panel.setsUndoText,
                      [&](Sorvane& plugin, const char* data) { (plugin.*panel.handler)(data); });
}

}  // namespace

// Each listener below passes its row's position here: Tool 0, Command 1, Setting 2, 3D 3,
// DrawingSetting 4, DrawPiecewise 5, ImportAssets 6, ParameterControl 7. Reordering the rows means
// renumbering those calls.
const std::array<PanelTableRow, kPanelControllerCount> kPanelTable = {{
    {&Sorvane::toolPanel, "com.adobe.illustrator.SorvaneUI.ToolPanel",
     "com.adobe.aisdk.SorvaneUI.sendMessageToToolPanel", "com.adobe.csxs.events.getToolValue",
     "Sorvane Get Tool Value Notifier", &ReceiveToolPanelEvent, &Sorvane::OnToolPanelEvent, false},
    {&Sorvane::commandPanel, "com.adobe.illustrator.SorvaneUI.CommandPanel",
     "com.adobe.aisdk.SorvaneUI.sendMessageToCommandPanel", "com.adobe.csxs.events.getCommandValue",
     "Sorvane Get Command Value Notifier", &ReceiveCommandPanelEvent, &Sorvane::OnCommandPanelEvent,
     true},
    {&Sorvane::settingPanel, "com.adobe.illustrator.SorvaneUI.SettingPanel",
     "com.adobe.aisdk.SorvaneUI.sendMessageToSettingPanel", "com.adobe.csxs.events.getSettingValue",
     "Sorvane Get Setting Value Notifier", &ReceiveSettingPanelEvent, &Sorvane::OnSettingPanelEvent,
     false},
    {&Sorvane::setting3DPanel, "com.adobe.illustrator.SorvaneUI.3DSettingPanel",
     "com.adobe.aisdk.SorvaneUI.sendMessageTo3DSettingPanel",
     "com.adobe.csxs.events.get3DSettingValue", "Sorvane Get 3D Setting Value Notifier",
     &Receive3DSettingPanelEvent, &Sorvane::On3DSettingPanelEvent, false},
    {&Sorvane::drawingSettingPanel, "com.adobe.illustrator.SorvaneUI.DrawingSettingPanel",
     "com.adobe.aisdk.SorvaneUI.sendMessageToDrawingSettingPanel",
     "com.adobe.csxs.events.getDrawingSettingValue", "Sorvane Get Drawing Setting Value Notifier",
     &ReceiveDrawingSettingPanelEvent, &Sorvane::OnDrawingSettingPanelEvent, false},
    {&Sorvane::drawPiecewisePanel, "com.adobe.illustrator.SorvaneUI.DrawPiecewisePanel",
     "com.adobe.aisdk.SorvaneUI.sendMessageToDrawPiecewisePanel",
     "com.adobe.csxs.events.getDrawPiecewiseValue", "Sorvane Get Draw Piecewise Value Notifier",
     &ReceiveDrawPiecewisePanelEvent, &Sorvane::OnDrawPiecewisePanelEvent, true},
    {&Sorvane::importAssetsPanel, "com.adobe.illustrator.SorvaneUI.ImportAssetsPanel",
     "com.adobe.aisdk.SorvaneUI.sendMessageToImportAssetsPanel",
     "com.adobe.csxs.events.getImportAssetsValue", "Sorvane Get Import Assets Value Notifier",
     &ReceiveImportAssetsPanelEvent, &Sorvane::OnImportAssetsPanelEvent, true},
    {&Sorvane::parameterControlPanel, "com.adobe.illustrator.SorvaneUI.ParameterControlPanel",
     "com.adobe.aisdk.SorvaneUI.sendMessageToParameterControl",
     "com.adobe.csxs.events.getParameterControlValue",
     "Sorvane Get Parameter Control Value Notifier", &ReceiveParameterControlPanelEvent,
     &Sorvane::OnParameterControlPanelEvent, true},
}};

// The void* context argument is ignored. Every listener reaches the plug-in through gSorvane
// instead.
void ReceiveToolPanelEvent(const framework::CsxsEvent* event, void*) { ReceiveRowEvent(event, 0); }
void ReceiveCommandPanelEvent(const framework::CsxsEvent* event, void*)
{
    ReceiveRowEvent(event, 1);
}
void ReceiveSettingPanelEvent(const framework::CsxsEvent* event, void*)
{
    ReceiveRowEvent(event, 2);
}
void Receive3DSettingPanelEvent(const framework::CsxsEvent* event, void*)
{
    ReceiveRowEvent(event, 3);
}
void ReceiveDrawingSettingPanelEvent(const framework::CsxsEvent* event, void*)
{
    ReceiveRowEvent(event, 4);
}
void ReceiveDrawPiecewisePanelEvent(const framework::CsxsEvent* event, void*)
{
    ReceiveRowEvent(event, 5);
}
void ReceiveImportAssetsPanelEvent(const framework::CsxsEvent* event, void*)
{
    ReceiveRowEvent(event, 6);
}
void ReceiveParameterControlPanelEvent(const framework::CsxsEvent* event, void*)
{
    ReceiveRowEvent(event, 7);
}

void DeliverPanelEvent(const framework::CsxsEvent* event, bool setsUndoText,
                       const std::function<void(Sorvane&, const char*)>& handler)
{
    // The global is read once, so the null check and the handler call see the same object.
    Sorvane* plugin = gSorvane;
    if (plugin == nullptr || event == nullptr) return;
    // Handlers never receive null. A missing payload arrives as an empty string.
    const char* data = event->data != nullptr ? event->data : "";
    try {
        // The context is built inside the try, so it is popped during unwinding, before the catch
        // block runs.
        const PanelEventContext context(*plugin);
        // The undo texts are set inside the open context and before the handler, so a change the
        // handler makes is named by them.
        if (setsUndoText) SetTransformUndoText();
        handler(*plugin, data);
    } catch (...) {
        // The context is closed by now; the bridge gets nothing of the failure.
    }
}

void Sorvane::CreatePanelControllers()
{
    panelControllersCreated = 1;
    ApplyUiTheme(0);
    // The first loop fills every controller field before the second loop loads any extension or
    // registers any listener.
    for (const PanelTableRow& row : kPanelTable)
        this->*row.field = new SorvanePanelController(row.extensionId, row.sendEventType);
    for (const PanelTableRow& row : kPanelTable) {
        SorvanePanelController& panel = *(this->*row.field);
        panel.LoadExtension();
        // Events of listenEventType from this panel now reach the row's listener.
        panel.RegisterEvent(row.listenEventType, row.listener, row.notifierName);
        // Each panel starts hidden. Handlers show and hide panels later.
        panel.SetVisible(false);
        // Each controller gets the theme message held after ApplyUiTheme(0) ran above.
        panel.pendingThemeMessage = themeMessage;
    }
}

// Copies the eight controller pointers out of their fields as they stand when called.
std::array<SorvanePanelController*, kPanelControllerCount> Sorvane::PanelControllers() const
{
    return {toolPanel,          commandPanel,        settingPanel,      setting3DPanel,
            drawPiecewisePanel, drawingSettingPanel, importAssetsPanel, parameterControlPanel};
}
