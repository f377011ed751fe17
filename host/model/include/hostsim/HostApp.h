#pragma once
// HostApp: the stand-in host application. It owns the documents (DocumentSet), the suites it
// offers (SuiteRegistry), the live style objects (StyleStore), the records of the plug-in's
// registrations and calls (Records.h), the installed fonts and the host log, and sends the
// plug-in its messages.
//
// Only one HostApp exists at a time: the suites are plain function pointers, so they reach the
// host through a process-wide current pointer. Creating a HostApp makes it current and starts
// from nothing (no documents, no registrations, ids from 1); destroying it clears the pointer.
// Handles a HostApp hands out carry its generation (HandleSpace), so a handle kept from an
// earlier HostApp, a disposed object's handle or any foreign pointer is answered with an error,
// never followed.
//
// A test of plug-in code sets up a host like this:
//   hostsim::HostApp host;
//   host.NewDocument(612, 792);
//   host.SetView(306, 396, 1.0);
//   ArtHandle a = host.AddStraightPath({{0, 0}, {100, 0}}, false, hostsim::BlackStroke(1.0), true);
//   sPath = host.Suite<PathSuite>();          // set one suite pointer directly, or
//   sBasic = host.Basic();                    // let the plug-in's suite loader acquire them
// and drives the plug-in's entry with AttachPlugin and the message senders below.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hostsim/DocumentSet.h"
#include "hostsim/Handles.h"
#include "hostsim/Model.h"
#include "hostsim/Records.h"
#include "hostsim/StyleStore.h"
#include "hostsim/SuiteRegistry.h"
#include "hostsim/TextCharacters.h"
#include "sdk/Sdk.h"

namespace hostsim {

// The Windows path the folders suite answers for the user's documents folder.
inline constexpr const char* kDocumentsFolder = "C:\\Users\\sim\\Documents\\";

// A result code as the log shows it: "0", or its four characters ("S!FD").
std::string ResultText(HostErr e);

class HostApp : public HandleSpace, public DocumentSet {
public:
    HostApp();
    ~HostApp();
    HostApp(const HostApp&) = delete;
    HostApp& operator=(const HostApp&) = delete;

    // The current host; null when none exists. Inline: every suite call asks for it.
    static HostApp* Current() { return current_; }

    // ---- Suites (SuiteRegistry)
    void OfferSuite(const std::string& name, std::vector<std::int32_t> versions)
    {
        suites_.Offer(name, std::move(versions));
    }
    void RefuseSuite(const std::string& name) { suites_.Refuse(name); }
    const BasicSuite* Basic() const { return SuiteRegistry::Basic(); }
    static const void* SuiteTable(std::string_view name) { return SuiteRegistry::Table(name); }
    template <class S>
    static const S* Suite()
    {
        return static_cast<const S*>(SuiteRegistry::Table(S::kName));
    }
    const std::vector<SuiteTry>& SuiteTries() const { return suites_.Tries(); }
    int HeldSuiteCount() const { return suites_.HeldCount(); }
    SuiteRegistry& Suites() { return suites_; }
    const SuiteRegistry& Suites() const { return suites_; }

    // ---- Application set-up
    void SetFonts(std::vector<FontInfo> fonts) { fonts_ = std::move(fonts); }
    const std::vector<FontInfo>& Fonts() const { return fonts_; }
    // The font of a font id (its place in the list, from 1); null for any other id.
    const FontInfo* FindFont(ObjectId id) const
    {
        return id != 0 && id <= fonts_.size() ? &fonts_[id - 1] : nullptr;
    }
    // The Windows path the folders suite answers for the Plug-ins folder (ends in a separator).
    void SetPluginsFolder(const std::string& windowsPath) { pluginsFolder_ = windowsPath; }
    const std::string& PluginsFolder() const { return pluginsFolder_; }

    // ---- Style objects (StyleStore) and the live objects of the text suites
    StyleStore& Styles() { return styles_; }
    std::size_t LiveDictionaryCount() const { return styles_.LiveDictionaryCount(); }
    std::map<ObjectId, Color> paints;
    std::map<ObjectId, CharFeaturesData> charFeatures;
    TextRangeTable textRanges;

    // ---- Records of the plug-in's calls
    std::vector<ToolRecord> tools;
    std::vector<MenuGroupRecord> menuGroups;
    std::vector<MenuItemRecord> menuItems;
    std::vector<NotifierRecord> notifiers;
    std::vector<AnnotatorRecord> annotators;
    std::vector<TimerRecord> timers;
    std::vector<FlyoutRecord> flyouts;
    std::vector<PanelRecord> panels;
    std::vector<ObjectId> cursorManagers;
    std::int32_t currentCursor = 0;
    std::vector<std::string> alerts;  // UTF-8, in order
    // The answers the user gives the next folder and file dialogs, first the next one: a Windows
    // path (UTF-8), or nullopt for a cancel. A dialog that finds no answer is cancelled.
    std::deque<std::optional<std::string>> dialogAnswers;
    std::vector<ViewRect> invalidatedRects;
    std::vector<DrawCall> drawing;  // the last annotation pass
    DrawCall drawerState;           // colour, line and font of the drawer
    int drawPasses = 0;
    std::vector<ActionRecord> actions;
    std::map<ObjectId, DataFilterRecord> dataFilters;  // not unlinked yet
    bool undoRecordingSuspended = false;  // "AI Undo Suite" SuspendUndoRecording until resumed
    int redraws = 0;                      // "AI Document Suite" RedrawDocument calls
    std::map<ObjectId, std::vector<ActionValue>> actionBlocks;      // parameter blocks not disposed
    std::vector<std::pair<std::string, bool>> extensionVisibility;  // the panel calls, in order
    std::map<std::string, bool> extensionsShown;
    std::string pluginName;
    int keepLoadedLocks = 0;
    std::string selectedToolName;  // a host tool chosen by name
    ObjectId selectedTool = 0;
    std::vector<AppContextRecord> appContexts;  // open, in the order of opening
    bool lightUiTheme = false;  // the theme suite answers the light colour set, else the dark one

    ToolRecord* FindTool(ObjectId id) { return FindRecord(tools, id); }
    // The tool added under the name or with that title text; null when none was.
    ToolRecord* FindToolByName(std::string_view name);
    // The tool of a host tool number (registration order from 0); null when none has it.
    ToolRecord* FindToolByNumber(int number);
    MenuItemRecord* FindMenuItem(ObjectId id) { return FindRecord(menuItems, id); }
    MenuItemRecord* FindMenuItemByName(std::string_view name);
    PanelRecord* FindPanel(ObjectId id) { return FindRecord(panels, id); }

    // ---- The host log: one JSON object per line.
    void Log(const std::string& jsonObject) { log_.push_back(jsonObject); }
    const std::vector<std::string>& LogLines() const { return log_; }

    // ---- The plug-in
    // The entry of the loaded plug-in module (null detaches it).
    void AttachPlugin(PluginMainFunction entry) { plugin_ = entry; }
    bool HasPlugin() const { return plugin_ != nullptr; }
    PluginRef PluginReference() const { return ToHandle<PluginRef>(pluginObject_); }
    // Sends one message to the plug-in inside a new undo context and returns its result; the
    // record's head is filled here. kCantHappenErr without a plug-in.
    HostErr Send(const char* caller, const char* selector, MessageData* head);
    // "SP Interface" / "Startup", then (on success) the application-started notifier.
    HostErr Startup();
    // The application-shutdown notifier, then "SP Interface" / "Shutdown".
    HostErr Shutdown();
    // Whether the plug-in holds an object of its own: started (and not refused at start-up) and
    // not shut down since. A host that quits shuts such a plug-in down.
    bool PluginHoldsObject() const { return globals_ != nullptr; }
    HostErr Reload();
    HostErr Unload();
    // Every registered notifier of the type gets one message, in registration order.
    HostErr Notify(const std::string& type);
    // Deselects the current plug-in tool, if any, and selects the tool.
    HostErr SelectTool(ObjectId tool);
    HostErr DeselectTool();
    HostErr TrackCursor(ArtworkPoint cursor, std::uint32_t modifiers);
    HostErr MouseDown(ArtworkPoint cursor, std::uint32_t modifiers);
    HostErr MouseUp(ArtworkPoint cursor, std::uint32_t modifiers);
    // One annotation pass: clears the recorded drawing and sends "AI Draw" to every active
    // annotator with the current view.
    HostErr DrawAnnotations();
    HostErr GoMenuItem(ObjectId item);
    // A change made in the plug-in's native tool panel (the stand-in's own ToolParamMessage):
    // kind kToolParamNumber, kToolParamCheck or kToolParamOption, index 0-3, the value as text.
    HostErr ChangeToolParam(std::int32_t kind, std::int32_t index, const std::string& value);
    // Calls the panel's flyout handler with the item id.
    bool ChooseFlyoutItem(ObjectId panel, std::uint32_t itemId);
    // An event from an HTML panel: hands it to every listener of its type that the plug-in added
    // to the panel bridge library (platform/PanelBridge.h), inside a new undo context like a
    // message. A host application context still open when the delivery returns is logged
    // ("AppContextLeftOpen") and stays listed in appContexts. Returns how many listeners got it.
    int DeliverPanelEvent(const std::string& type, const std::string& data);
    // The type of the panel event being delivered; empty outside a delivery.
    const std::string& DeliveringPanelEvent() const { return deliveringPanelEvent_; }
    HostErr LastResult() const { return lastResult_; }
    bool StartupFailed() const { return startupFailed_; }
    HostErr StartupResult() const { return startupResult_; }

private:
    static inline HostApp* current_ = nullptr;
    SuiteRegistry suites_;
    StyleStore styles_{*this};
    std::vector<FontInfo> fonts_;
    std::string pluginsFolder_ = "C:\\Program Files\\Host\\Plug-ins\\";
    std::vector<std::string> log_;
    PluginMainFunction plugin_ = nullptr;
    ObjectId pluginObject_ = 0;
    void* globals_ = nullptr;
    HostErr lastResult_ = kNoErr;
    bool startupFailed_ = false;
    HostErr startupResult_ = kNoErr;
    std::string deliveringPanelEvent_;

    HostErr SendTool(const char* selector, ObjectId tool, ArtworkPoint cursor,
                     std::uint32_t modifiers);
};

}  // namespace hostsim
