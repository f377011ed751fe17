#pragma once
// HostApp: the stand-in host application. It owns the documents, the registrations of the
// plug-in, the recording annotator drawer, the alerts, the undo journal, the fonts and the
// host log, implements the suites and hands them out through its basic suite.
//
// Only one HostApp exists at a time: the suites are plain function pointers, so they reach the
// host through a process-wide current pointer. Creating a HostApp makes it current and starts
// from nothing (no documents, no registrations, ids from 1); destroying it clears the pointer.
// Handles a HostApp hands out carry its generation, so a handle kept from an earlier HostApp,
// a disposed object's handle or any foreign pointer is answered with an error, never followed.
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
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hostsim/Model.h"
#include "platform/Types.h"
#include "sdk/Sdk.h"

namespace hostsim {

// One acquisition or release of a suite through the basic suite.
struct SuiteTry {
    std::string name;
    std::int32_t version = 0;
    HostErr result = kNoErr;
    bool release = false;
};

// An installed font: its PostScript name and full name.
struct FontInfo {
    std::string postScriptName;
    std::string fullName;
};

struct ToolRecord {
    ObjectId id = 0;
    std::string name;     // the name the tool was added under (its title text)
    std::string title;    // UTF-8
    std::string tooltip;  // UTF-8
    std::int32_t icon = 0;
    std::int32_t darkIcon = 0;
    std::int32_t iconType = 0;
    std::int32_t options = 0;
    std::int16_t number = 0;  // the host's tool number: registration order from 0
    std::int32_t group = 0;   // host tool group, in order of creation from 0
    std::int32_t toolset = 0;
};

struct MenuGroupRecord {
    ObjectId id = 0;
    std::string name;
    ObjectId parentItem = 0;  // the item it hangs under as a submenu; 0 for host groups ("Edit")
};

struct MenuItemRecord {
    ObjectId id = 0;
    std::string name;
    std::string group;  // the menu group the item was added to
    std::string text;   // UTF-8
    std::int32_t options = 0;
    bool enabled = true;
    bool checked = false;
    std::string submenu;  // name of the submenu group attached to it, if any
};

struct NotifierRecord {
    ObjectId id = 0;
    std::string name;
    std::string type;
};

struct AnnotatorRecord {
    ObjectId id = 0;
    std::string name;
    bool active = false;
};

struct TimerRecord {
    ObjectId id = 0;
    std::string name;
    std::int32_t period = 0;
    bool active = false;
};

struct FlyoutRecord {
    ObjectId id = 0;
    std::vector<std::pair<std::uint32_t, std::string>> items;  // id and UTF-8 text
};

struct PanelRecord {
    ObjectId id = 0;
    std::string panelId;  // UTF-8
    std::string title;    // UTF-8
    std::int32_t states = 0;
    PanelSize minSize;
    PanelSize size;
    bool resizable = false;
    bool shown = false;
    bool destroyed = false;
    ObjectId flyout = 0;
    void* userData = nullptr;
    PanelFlyoutHandler flyoutHandler = nullptr;
    platform::WindowHandle window = nullptr;
};

// One call of the annotator drawer, with the drawer state it was made in.
struct DrawCall {
    std::string op;  // "line", "rect", "ellipse", "bezier", "text"
    RgbColor color;
    double width = 1.0;
    bool dashed = false;
    std::vector<float> dashes;
    ViewPoint start;                // line start, Bezier start, text position
    std::vector<ViewPoint> points;  // line end; Bezier triples (control 1, control 2, end)
    ViewRect rect;                  // rect, ellipse
    bool fill = false;
    std::string text;  // UTF-8
    bool highlight = false;
    double fontSize = 12.0;
    std::int32_t fontPreset = 0;
    ObjectId font = 0;  // font id, 0 = the preset
};

struct ActionRecord {
    std::string event;
    std::int32_t dialogMode = 0;
    std::vector<std::pair<std::string, std::string>> parameters;
};

// A result code as the log shows it: "0", or its four characters ("S!FD").
std::string ResultText(HostErr e);

// Default host paint: a 1 pt black stroke (gray 1.0), no fill.
PathStyle DefaultPathStyle();
// A style with only a stroke of the colour and width.
PathStyle StrokeStyleOf(const Color& color, double width);
PathStyle BlackStroke(double width);
Color ProcessColor(double c, double m, double y, double k);

class HostApp {
public:
    HostApp();
    ~HostApp();
    HostApp(const HostApp&) = delete;
    HostApp& operator=(const HostApp&) = delete;

    // The current host; null when none exists.
    static HostApp* Current();

    // ---- Suites
    // By default every suite is offered at whatever version is asked: the suites this host
    // implements with their tables, every other name with an empty placeholder table (all
    // operations null). OfferSuite limits a name to the listed versions; RefuseSuite refuses it.
    void OfferSuite(const std::string& name, std::vector<std::int32_t> versions);
    void RefuseSuite(const std::string& name);
    const BasicSuite* Basic() const;
    // The table of a suite this host implements, or null for any other name.
    static const void* SuiteTable(std::string_view name);
    template <class S>
    static const S* Suite()
    {
        return static_cast<const S*>(SuiteTable(S::kName));
    }
    // Every acquisition and release the basic suite saw, in order.
    const std::vector<SuiteTry>& SuiteTries() const { return tries_; }
    // Suites acquired and not yet released, by (name, version).
    int HeldSuiteCount() const;

    // ---- Set-up
    void SetFonts(std::vector<FontInfo> fonts);
    const std::vector<FontInfo>& Fonts() const { return fonts_; }
    // A new document of the size with one artboard (0, height, width, 0), one layer "Layer 1"
    // and the view centred on the artboard at zoom 1; it becomes the current document.
    ObjectId NewDocument(double width, double height, const std::string& name = "");
    // Sets the current document's view (kNoDocumentErr / kBadParameterErr on bad input).
    HostErr SetView(double centerX, double centerY, double zoom);
    HostErr SetViewSize(std::int32_t width, std::int32_t height);
    // Adds a layer above the others to the current document; it becomes the current layer.
    ObjectId AddLayer(const std::string& name, bool editable = true, bool visible = true);
    // The Windows path the folders suite answers for the Plug-ins folder (ends in a separator).
    void SetPluginsFolder(const std::string& windowsPath) { pluginsFolder_ = windowsPath; }
    const std::string& PluginsFolder() const { return pluginsFolder_; }
    // Adds a path art above all art of the current layer; null without a document.
    ArtHandle AddPath(const std::vector<PathSegment>& segments, bool closed, const PathStyle& style,
                      bool selected);
    ArtHandle AddStraightPath(const std::vector<ArtworkPoint>& points, bool closed,
                              const PathStyle& style, bool selected);
    // Selection of the current document: none, every top-level art, or the arts of the ids.
    void SelectNone();
    void SelectAll();
    bool SelectById(ObjectId id);
    // Adds a symbol to the current document; returns its id (0 without a document).
    ObjectId AddSymbol(const std::u16string& name, std::vector<SymbolShape> shapes,
                       bool listed = true);

    // ---- Documents
    Document* CurrentDocument();
    const Document* CurrentDocument() const;
    const std::vector<Document>& Documents() const { return documents_; }
    const std::vector<Document>& SourceDocuments() const { return sources_; }
    Document* FindDocument(ObjectId id);
    const Document* FindDocument(ObjectId id) const;
    // The art of a handle or an id, in any open document; null when it is disposed or foreign.
    Art* FindArt(ArtHandle art);
    const Art* FindArt(ObjectId id) const;
    // The document holding the art; null when none does.
    Document* DocumentOfArt(ObjectId id);
    ArtHandle HandleOfArt(ObjectId id) const { return ToHandle<ArtHandle>(id); }
    ObjectId IdOfArt(ArtHandle art) const { return FromHandle(art); }
    // Bounds of an art (paths: every control point; containers: their children; text: a box
    // estimated from the font size). false when the art has nothing to bound.
    bool ArtBounds(const Document& doc, const Art& art, ArtworkRect* bounds) const;
    // Arts of the current document matching type and attributes, in document order.
    std::vector<ObjectId> MatchingArts(const MatchingArtSpec* specs, int count) const;

    // ---- Handles
    // Handles are the object's id tagged with this host's generation.
    template <class H>
    H ToHandle(ObjectId id) const
    {
        if (id == 0) return nullptr;
        return reinterpret_cast<H>(static_cast<std::uintptr_t>((generation_ << kIdBits) | id));
    }
    template <class H>
    ObjectId FromHandle(H handle) const
    {
        const auto v = reinterpret_cast<std::uintptr_t>(handle);
        if ((v >> kIdBits) != generation_) return 0;
        return v & ((std::uintptr_t{1} << kIdBits) - 1);
    }
    ObjectId NewObjectId() { return ++nextObjectId_; }
    ObjectId NewArtId() { return ++nextArtId_; }

    // ---- Undo journal
    // Opens a new context: the changes from here on are the ones UndoChanges takes back.
    void OpenUndoContext();
    // Puts every document changed in the current context back as it was at the context's start.
    void UndoChanges();
    // The document, recorded in the journal before its first change in this context.
    Document& Edit(Document& doc);
    int ChangesInContext() const { return changesInContext_; }
    std::string undoText;  // the texts last set through the undo suite (UTF-8)
    std::string redoText;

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
    std::vector<ViewRect> invalidatedRects;
    std::vector<DrawCall> drawing;  // the last annotation pass
    DrawCall drawerState;           // colour, line and font of the drawer
    int drawPasses = 0;
    std::vector<ActionRecord> actions;
    std::vector<std::pair<std::string, bool>> extensionVisibility;  // the panel calls, in order
    std::map<std::string, bool> extensionsShown;
    std::string pluginName;
    int keepLoadedLocks = 0;
    std::string selectedToolName;  // a host tool chosen by name
    ObjectId selectedTool = 0;

    ToolRecord* FindTool(ObjectId id);
    ToolRecord* FindToolByName(std::string_view name);
    MenuItemRecord* FindMenuItem(ObjectId id);
    MenuItemRecord* FindMenuItemByName(std::string_view name);
    PanelRecord* FindPanel(ObjectId id);
    // The tool at a plug-in tool number (group ranges 0-9, 10-19, 20-49, 50-99, 100-119,
    // 120-139, 140-159, 160-169; the index in the group is the id minus the range's start);
    // null when no tool is there.
    ToolRecord* FindToolByPluginNumber(int toolId);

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
    // Calls the panel's flyout handler with the item id.
    bool ChooseFlyoutItem(ObjectId panel, std::uint32_t itemId);
    HostErr LastResult() const { return lastResult_; }
    bool StartupFailed() const { return startupFailed_; }
    HostErr StartupResult() const { return startupResult_; }

    // ---- Dictionaries, entries, keys, style objects (used by the style suites)
    struct LiveEntry {
        EffectValue::Kind kind = EffectValue::Kind::Stroke;
        StrokeStyle stroke;
        ArrowheadSettings arrowheads;
        ObjectId dictionary = 0;  // Kind::Dictionary: a counted reference held by the entry
    };
    struct LiveDictionary {
        int refCount = 1;
        std::vector<std::pair<std::string, LiveEntry>> entries;
    };
    struct StyleObject {
        PathStyle style;
        bool hasEffects = false;
        EffectEntries effects;
    };
    struct ParserObject {
        StyleObject content;
        ObjectId effectDictionary = 0;  // a reference the parser holds
        bool parsed = false;
    };
    std::map<ObjectId, LiveDictionary> dictionaries;
    std::map<ObjectId, LiveEntry> entries;
    std::vector<std::string> keys;  // key id - 1 -> name
    std::map<ObjectId, StyleObject> styles;
    std::map<ObjectId, ParserObject> parsers;
    std::map<ObjectId, Color> paints;
    std::map<ObjectId, CharFeaturesData> charFeatures;  // live features objects
    ObjectId NewDictionary();
    void RetainDictionary(ObjectId id);
    // Drops one reference; the last one frees the dictionary and releases what it holds.
    bool ReleaseDictionary(ObjectId id);
    std::size_t LiveDictionaryCount() const { return dictionaries.size(); }
    EffectEntries Snapshot(ObjectId dictionary) const;
    ObjectId Instantiate(const EffectEntries& entries);
    ObjectId KeyId(const std::string& name);
    // Imports a symbol library file (Windows path) as a source document; 0 when unreadable.
    ObjectId ImportSymbolLibrary(const std::string& windowsPath, std::string* error);

private:
    static constexpr unsigned kIdBits = 40;
    std::uintptr_t generation_ = 0;
    ObjectId nextObjectId_ = 0;
    ObjectId nextArtId_ = 0;
    ObjectId nextLayerRoot_ = ObjectId{1} << 32;
    std::vector<Document> documents_;
    std::vector<Document> sources_;
    ObjectId currentDocument_ = 0;
    std::map<std::string, std::vector<std::int32_t>> offers_;  // empty vector: refused
    std::vector<SuiteTry> tries_;
    std::map<std::pair<std::string, std::int32_t>, int> held_;
    std::vector<FontInfo> fonts_;
    std::string pluginsFolder_ = "C:\\Program Files\\Host\\Plug-ins\\";
    std::map<ObjectId, Document> journal_;
    int changesInContext_ = 0;
    std::vector<std::string> log_;
    PluginMainFunction plugin_ = nullptr;
    ObjectId pluginObject_ = 0;
    void* globals_ = nullptr;
    HostErr lastResult_ = kNoErr;
    bool startupFailed_ = false;
    HostErr startupResult_ = kNoErr;

    Layer NewLayer(Document& doc, const std::string& name, bool editable, bool visible);
    HostErr SendTool(const char* selector, ObjectId tool, ArtworkPoint cursor,
                     std::uint32_t modifiers);
    static HostErr AcquireSuite(const char* name, std::int32_t version, const void** suite);
    static HostErr ReleaseSuite(const char* name, std::int32_t version);
};

}  // namespace hostsim
