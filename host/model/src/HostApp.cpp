/*
 * Drives the host's side of a plug-in. Send fills each message header with the plug-in reference,
 * globals and basic data, calls the plug-in entry point, keeps the globals it hands back and logs
 * the call. The startup, shutdown, notifier, tool, annotation, menu and tool-parameter calls each
 * build their message and go through Send, so they share its undo context, globals and last
 * result. The constructor makes the new host current and routes panel bridge calls into its log.
 */
#include "hostsim/HostApp.h"

#include <set>

#include "HostLog.h"
#include "platform/PanelBridge.h"

namespace hostsim {

namespace {

// The plug-in's calls of the panel bridge library, in the current host's log: the loads and
// unloads of the panels' extensions, the listeners added and removed, and each message sent to a
// panel ("PanelEvent").
void LogPanelBridgeCall(const platform::control::PanelBridgeCall& call)
{
    HostApp* host = HostApp::Current();
    if (host == nullptr) return;
    namespace bridge = platform::panelbridge;
    // kOk maps to kNoErr and kNotFound to kNotFoundErr; any other bridge result becomes
    // kBadParameterErr.
    const HostErr result = call.result == bridge::kOk         ? kNoErr
                           : call.result == bridge::kNotFound ? kNotFoundErr
                                                              : kBadParameterErr;
    // A call that carries an event is logged as PanelEvent whatever its function, and unrecognised
    // functions also log as PanelEvent, with their name as the type.
    if (call.event != nullptr) {
        LogCall(*host, "PanelEvent", {{"type", call.event->type}, {"data", call.event->data}},
                result);
    } else if (call.function == bridge::kLoadExtensionFunction) {
        LogCall(*host, "LoadExtension", {{"extension", call.name}}, result);
    } else if (call.function == bridge::kUnloadExtensionFunction) {
        LogCall(*host, "UnloadExtension", {{"extension", call.name}}, result);
    } else if (call.function == bridge::kAddEventListenerFunction) {
        LogCall(*host, "AddEventListener", {{"type", call.name}}, result);
    } else if (call.function == bridge::kRemoveEventListenerFunction) {
        LogCall(*host, "RemoveEventListener", {{"type", call.name}}, result);
    } else {
        LogCall(*host, "PanelEvent", {{"type", call.name}}, result);
    }
}

}  // namespace

std::string ResultText(HostErr e)
{
    // Other codes are read as four bytes, most significant first, with each non-printable byte
    // shown as '?'; for example 0x61626364 gives "abcd".
    if (e == 0) return "0";
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((static_cast<std::uint32_t>(e) >> shift) & 0xff);
        s += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    return s;
}

HostApp::HostApp() : DocumentSet(static_cast<HandleSpace&>(*this))
{
    current_ = this;
    // The plug-in's own object id is drawn after the host is made current.
    pluginObject_ = NewObjectId();
    platform::control::SetPanelBridgeObserver(&LogPanelBridgeCall);
}

HostApp::~HostApp()
{
    // Only a host that is still current clears the pointer, and no earlier host is restored.
    if (current_ == this) current_ = nullptr;
}

// ---- Records

ToolRecord* HostApp::FindToolByName(std::string_view name)
{
    for (ToolRecord& t : tools) {
        // Either the name or the title matches, and the first match in list order wins.
        if (t.name == name || t.title == name) return &t;
    }
    return nullptr;
}

MenuItemRecord* HostApp::FindMenuItemByName(std::string_view name)
{
    for (MenuItemRecord& m : menuItems) {
        if (m.name == name) return &m;
    }
    return nullptr;
}

ToolRecord* HostApp::FindToolByNumber(int number)
{
    for (ToolRecord& t : tools) {
        if (t.number == number) return &t;
    }
    return nullptr;
}

// ---- The plug-in

HostErr HostApp::Send(const char* caller, const char* selector, MessageData* head)
{
    // Without an entry point nothing is sent, no undo context is opened, and nothing is logged.
    if (plugin_ == nullptr) return kCantHappenErr;
    OpenUndoContext();
    head->self = PluginReference();
    head->globals = globals_;
    head->basic = Basic();
    const HostErr result = plugin_(caller, selector, head);
    // The plug-in may replace its globals during the call, so the value left in the header carries
    // over to the next message.
    globals_ = head->globals;
    lastResult_ = result;
    LogCall(*this, "Message", {{"caller", caller}, {"selector", selector}}, result);
    return result;
}

HostErr HostApp::Startup()
{
    InterfaceMessage m;
    const HostErr r = Send(kCallerInterface, kSelectorStartup, &m.d);
    startupFailed_ = r != kNoErr;
    startupResult_ = r;
    // The started notifier goes out only after a successful startup.
    if (r != kNoErr) return r;
    Notify("AI Application Started Notifier");
    return r;
}

HostErr HostApp::Shutdown()
{
    // Shutdown notifiers run before the shutdown message, while the plug-in still answers.
    Notify("AI Application Shutdown Notifier");
    InterfaceMessage m;
    return Send(kCallerInterface, kSelectorShutdown, &m.d);
}

HostErr HostApp::Reload()
{
    AccessMessage m;
    return Send(kCallerAccess, kSelectorReload, &m.d);
}

HostErr HostApp::Unload()
{
    AccessMessage m;
    return Send(kCallerAccess, kSelectorUnload, &m.d);
}

HostErr HostApp::Notify(const std::string& type)
{
    HostErr last = kNoErr;
    // Notifiers registered during a call do not receive this notification.
    const std::vector<NotifierRecord> targets = notifiers;  // the plug-in may register more
    for (const NotifierRecord& n : targets) {
        if (n.type != type) continue;
        NotifierMessage m;
        m.notifier = ToHandle<NotifierHandle>(n.id);
        m.type = n.type.c_str();
        const HostErr r = Send(kCallerNotifier, kSelectorNotify, &m.d);
        // Every matching notifier is sent even after a failure, and the last nonzero result is
        // returned.
        if (r != kNoErr) last = r;
    }
    return last;
}

HostErr HostApp::SendTool(const char* selector, ObjectId tool, ArtworkPoint cursor,
                          std::uint32_t modifiers)
{
    ToolMessage m;
    m.tool = ToHandle<ToolHandle>(tool);
    m.cursor = cursor;
    m.event.modifiers = modifiers;
    m.event.clickCount = 1;
    return Send(kCallerTool, selector, &m.d);
}

HostErr HostApp::SelectTool(ObjectId tool)
{
    if (FindTool(tool) == nullptr) return kBadParameterErr;
    // Reselecting the same tool sends only select, and a vanished previous tool gets no deselect.
    if (selectedTool != 0 && selectedTool != tool && FindTool(selectedTool) != nullptr) {
        SendTool(kSelectorDeselect, selectedTool, {}, 0);
    }
    selectedTool = tool;
    selectedToolName.clear();
    return SendTool(kSelectorSelect, tool, {}, 0);
}

HostErr HostApp::DeselectTool()
{
    if (selectedTool == 0) return kBadParameterErr;
    const ObjectId tool = selectedTool;
    // The selection is cleared before the deselect message, so the plug-in already sees no tool
    // selected.
    selectedTool = 0;
    return SendTool(kSelectorDeselect, tool, {}, 0);
}

HostErr HostApp::TrackCursor(ArtworkPoint cursor, std::uint32_t modifiers)
{
    if (selectedTool == 0) return kBadParameterErr;
    return SendTool(kSelectorTrackCursor, selectedTool, cursor, modifiers);
}

HostErr HostApp::MouseDown(ArtworkPoint cursor, std::uint32_t modifiers)
{
    if (selectedTool == 0) return kBadParameterErr;
    return SendTool(kSelectorMouseDown, selectedTool, cursor, modifiers);
}

HostErr HostApp::MouseUp(ArtworkPoint cursor, std::uint32_t modifiers)
{
    if (selectedTool == 0) return kBadParameterErr;
    return SendTool(kSelectorMouseUp, selectedTool, cursor, modifiers);
}

HostErr HostApp::DrawAnnotations()
{
    // The drawing and drawer state reset and the pass count rises even when there is no document.
    drawing.clear();
    drawerState = DrawCall{};
    ++drawPasses;
    const Document* doc = CurrentDocument();
    if (doc == nullptr) return kNoDocumentErr;
    HostErr last = kNoErr;
    const std::vector<AnnotatorRecord> targets = annotators;
    for (const AnnotatorRecord& a : targets) {
        if (!a.active) continue;
        AnnotatorMessage m;
        m.annotator = ToHandle<AnnotatorHandle>(a.id);
        m.view = ToHandle<DocumentViewHandle>(doc->id);
        // The view and drawer handles are both made from the document id.
        m.drawer = ToHandle<AnnotatorDrawerHandle>(doc->id);
        const HostErr r = Send(kCallerAnnotation, kSelectorDraw, &m.d);
        if (r != kNoErr) last = r;
    }
    return last;
}

HostErr HostApp::GoMenuItem(ObjectId item)
{
    if (FindMenuItem(item) == nullptr) return kBadParameterErr;
    MenuMessage m;
    m.menuItem = ToHandle<MenuItemHandle>(item);
    return Send(kCallerMenu, kSelectorGoMenuItem, &m.d);
}

HostErr HostApp::ChangeToolParam(std::int32_t kind, std::int32_t index, const std::string& value)
{
    ToolParamMessage m;
    m.kind = kind;
    m.index = index;
    // The value pointer refers into value and stays valid only during this call.
    m.value = value.c_str();
    return Send(kCallerSimToolPanel, kSelectorToolParamChanged, &m.d);
}

bool HostApp::ChooseFlyoutItem(ObjectId panel, std::uint32_t itemId)
{
    PanelRecord* p = FindPanel(panel);
    // An unknown or destroyed panel, or one without a flyout handler, returns false before any
    // undo context is opened.
    if (p == nullptr || p->destroyed || p->flyoutHandler == nullptr) return false;
    OpenUndoContext();
    p->flyoutHandler(ToHandle<PanelHandle>(panel), itemId);
    return true;
}

int HostApp::DeliverPanelEvent(const std::string& type, const std::string& data)
{
    OpenUndoContext();
    std::set<ObjectId> openBefore;
    // App contexts present before delivery are remembered, so any context the listeners open and
    // leave open is logged afterwards.
    for (const AppContextRecord& c : appContexts) openBefore.insert(c.id);
    // The event type is held only while listeners run and is cleared before logging.
    deliveringPanelEvent_ = type;
    const int listeners = platform::control::DeliverPanelEvent(type, data);
    deliveringPanelEvent_.clear();
    LogCall(*this, "DeliverPanelEvent", {{"type", type}, {"data", data}, {"listeners", listeners}},
            kNoErr);
    for (const AppContextRecord& c : appContexts) {
        if (openBefore.count(c.id) == 0)
            LogCall(*this, "AppContextLeftOpen", {{"type", type}, {"context", c.id}}, kNoErr);
    }
    return listeners;
}

}  // namespace hostsim
