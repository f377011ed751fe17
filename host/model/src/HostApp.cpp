#include "hostsim/HostApp.h"

#include <algorithm>
#include <cmath>

#include "ArtTree.h"
#include "SuiteImpl.h"
#include "hostsim/Geometry.h"
#include "hostsim/Json.h"
#include "platform/CodePage.h"

namespace hostsim {

namespace {

HostApp* gCurrent = nullptr;
std::uintptr_t gGenerations = 0;

// Handed out for every suite name this host does not implement: every operation is null.
const void* const kPlaceholderTable[256] = {};

std::string CodeText(HostErr e)
{
    if (e == 0) return "0";
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((static_cast<std::uint32_t>(e) >> shift) & 0xff);
        s += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    return s;
}

}  // namespace

// Result codes appear in the log as their four characters ("S!FD") or "0".
std::string ResultText(HostErr e) { return CodeText(e); }

PathStyle DefaultPathStyle()
{
    PathStyle s;
    s.fillPaint = false;
    s.strokePaint = true;
    s.stroke.color.kind = kGrayColor;
    s.stroke.color.gray = 1.0;
    s.stroke.width = 1.0;
    return s;
}

PathStyle StrokeStyleOf(const Color& color, double width)
{
    PathStyle s = DefaultPathStyle();
    s.stroke.color = color;
    s.stroke.width = width;
    return s;
}

PathStyle BlackStroke(double width) { return StrokeStyleOf(ProcessColor(0, 0, 0, 1), width); }

Color ProcessColor(double c, double m, double y, double k)
{
    Color col;
    col.kind = kFourColor;
    col.cyan = c;
    col.magenta = m;
    col.yellow = y;
    col.black = k;
    return col;
}

HostApp::HostApp()
{
    generation_ = ++gGenerations;
    gCurrent = this;
    pluginObject_ = NewObjectId();
}

HostApp::~HostApp()
{
    if (gCurrent == this) gCurrent = nullptr;
}

HostApp* HostApp::Current() { return gCurrent; }

// ---- Suites

HostErr HostApp::AcquireSuite(const char* name, std::int32_t version, const void** suite)
{
    HostApp* host = gCurrent;
    if (host == nullptr || name == nullptr || suite == nullptr) return kBadParameterErr;
    *suite = nullptr;
    bool offered = true;
    auto it = host->offers_.find(name);
    if (it != host->offers_.end()) {
        offered = std::find(it->second.begin(), it->second.end(), version) != it->second.end();
    }
    const HostErr result = offered ? kNoErr : kSuiteNotFoundErr;
    if (offered) {
        const void* table = SuiteTable(name);
        *suite = table != nullptr ? table : static_cast<const void*>(kPlaceholderTable);
        ++host->held_[{name, version}];
    }
    host->tries_.push_back({name, version, result, false});
    JsonBuilder j;
    j.BeginObject()
        .Key("call")
        .String("AcquireSuite")
        .Key("name")
        .String(name)
        .Key("version")
        .Int(version)
        .Key("result")
        .String(ResultText(result))
        .EndObject();
    host->Log(j.Text());
    return result;
}

HostErr HostApp::ReleaseSuite(const char* name, std::int32_t version)
{
    HostApp* host = gCurrent;
    if (host == nullptr || name == nullptr) return kBadParameterErr;
    HostErr result = kBadParameterErr;
    auto it = host->held_.find({name, version});
    if (it != host->held_.end() && it->second > 0) {
        if (--it->second == 0) host->held_.erase(it);
        result = kNoErr;
    }
    host->tries_.push_back({name, version, result, true});
    JsonBuilder j;
    j.BeginObject()
        .Key("call")
        .String("ReleaseSuite")
        .Key("name")
        .String(name)
        .Key("version")
        .Int(version)
        .Key("result")
        .String(ResultText(result))
        .EndObject();
    host->Log(j.Text());
    return result;
}

const BasicSuite* HostApp::Basic() const
{
    static const BasicSuite basic = {&HostApp::AcquireSuite, &HostApp::ReleaseSuite};
    return &basic;
}

int HostApp::HeldSuiteCount() const
{
    int n = 0;
    for (const auto& [key, count] : held_) n += count;
    return n;
}

void HostApp::OfferSuite(const std::string& name, std::vector<std::int32_t> versions)
{
    offers_[name] = std::move(versions);
}

void HostApp::RefuseSuite(const std::string& name) { offers_[name].clear(); }

const void* HostApp::SuiteTable(std::string_view name)
{
    struct Entry {
        const char* name;
        const void* (*table)();
    };
#define HOSTSIM_SUITE(S, fn)                                          \
    {                                                                 \
        S::kName, [] { return static_cast<const void*>(impl::fn()); } \
    }
    static const Entry entries[] = {
        HOSTSIM_SUITE(AccessSuite, AccessTable),
        HOSTSIM_SUITE(PluginSuite, PluginTable),
        HOSTSIM_SUITE(NotifierSuite, NotifierTable),
        HOSTSIM_SUITE(UserSuite, UserTable),
        HOSTSIM_SUITE(FoldersSuite, FoldersTable),
        HOSTSIM_SUITE(UnicodeStringSuite, UnicodeStringTable),
        HOSTSIM_SUITE(MenuSuite, MenuTable),
        HOSTSIM_SUITE(ToolSuite, ToolTable),
        HOSTSIM_SUITE(AnnotatorSuite, AnnotatorTable),
        HOSTSIM_SUITE(AnnotatorDrawerSuite, AnnotatorDrawerTable),
        HOSTSIM_SUITE(UndoSuite, UndoTable),
        HOSTSIM_SUITE(PanelSuite, PanelTable),
        HOSTSIM_SUITE(PanelFlyoutMenuSuite, PanelFlyoutMenuTable),
        HOSTSIM_SUITE(TimerSuite, TimerTable),
        HOSTSIM_SUITE(UserInterfaceThemeSuite, ThemeTable),
        HOSTSIM_SUITE(ActionManagerSuite, ActionManagerTable),
        HOSTSIM_SUITE(CsxsExtensionSuite, CsxsExtensionTable),
        HOSTSIM_SUITE(DocumentSuite, DocumentTable),
        HOSTSIM_SUITE(DocumentListSuite, DocumentListTable),
        HOSTSIM_SUITE(DocumentViewSuite, DocumentViewTable),
        HOSTSIM_SUITE(ArtboardSuite, ArtboardTable),
        HOSTSIM_SUITE(LayerSuite, LayerTable),
        HOSTSIM_SUITE(ArtSuite, ArtTable),
        HOSTSIM_SUITE(PathSuite, PathTable),
        HOSTSIM_SUITE(PathStyleSuite, PathStyleTable),
        HOSTSIM_SUITE(GroupSuite, GroupTable),
        HOSTSIM_SUITE(MatchingArtSuite, MatchingArtTable),
        HOSTSIM_SUITE(TransformArtSuite, TransformArtTable),
        HOSTSIM_SUITE(ArtStyleSuite, ArtStyleTable),
        HOSTSIM_SUITE(ArtStyleParserSuite, ArtStyleParserTable),
        HOSTSIM_SUITE(DictionarySuite, DictionaryTable),
        HOSTSIM_SUITE(EntrySuite, EntryTable),
        HOSTSIM_SUITE(LiveEffectSuite, LiveEffectTable),
        HOSTSIM_SUITE(BeautifulStrokesSuite, BeautifulStrokesTable),
        HOSTSIM_SUITE(SymbolSuite, SymbolTable),
        HOSTSIM_SUITE(PatternSuite, PatternTable),
        HOSTSIM_SUITE(TextFrameSuite, TextFrameTable),
        HOSTSIM_SUITE(FontSuite, FontTable),
        HOSTSIM_SUITE(DocumentTextResourcesSuite, DocumentTextResourcesTable),
        HOSTSIM_SUITE(CharStyleSuite, CharStyleTable),
        HOSTSIM_SUITE(CharFeaturesSuite, CharFeaturesTable),
        HOSTSIM_SUITE(TextRangeSuite, TextRangeTable),
        HOSTSIM_SUITE(AteTextPaintSuite, AteTextPaintTable),
    };
#undef HOSTSIM_SUITE
    for (const Entry& e : entries) {
        if (name == e.name) return e.table();
    }
    return nullptr;
}

// ---- Set-up

void HostApp::SetFonts(std::vector<FontInfo> fonts) { fonts_ = std::move(fonts); }

Layer HostApp::NewLayer(Document& doc, const std::string& name, bool editable, bool visible)
{
    Layer layer;
    layer.id = NewObjectId();
    layer.name = name;
    layer.editable = editable;
    layer.visible = visible;
    layer.root = ++nextLayerRoot_;
    Art root;
    root.id = layer.root;
    root.kind = ArtKind::Group;
    root.layer = layer.id;
    doc.AddArt(std::move(root));
    return layer;
}

ObjectId HostApp::NewDocument(double width, double height, const std::string& name)
{
    Document doc;
    doc.id = NewObjectId();
    doc.name = name.empty() ? "Untitled-" + std::to_string(documents_.size() + 1) : name;
    doc.artboards.push_back({0.0, height, width, 0.0});
    doc.view.centerX = width / 2.0;
    doc.view.centerY = height / 2.0;
    doc.layers.push_back(NewLayer(doc, "Layer 1", true, true));
    documents_.push_back(std::move(doc));
    currentDocument_ = documents_.back().id;
    return currentDocument_;
}

HostErr HostApp::SetView(double centerX, double centerY, double zoom)
{
    Document* doc = CurrentDocument();
    if (doc == nullptr) return kNoDocumentErr;
    if (!std::isfinite(centerX) || !std::isfinite(centerY) || !std::isfinite(zoom) || zoom <= 0.0) {
        return kBadParameterErr;
    }
    doc->view.centerX = centerX;
    doc->view.centerY = centerY;
    doc->view.zoom = zoom;
    return kNoErr;
}

HostErr HostApp::SetViewSize(std::int32_t width, std::int32_t height)
{
    Document* doc = CurrentDocument();
    if (doc == nullptr) return kNoDocumentErr;
    if (width <= 0 || height <= 0) return kBadParameterErr;
    doc->view.width = width;
    doc->view.height = height;
    return kNoErr;
}

ObjectId HostApp::AddLayer(const std::string& name, bool editable, bool visible)
{
    Document* doc = CurrentDocument();
    if (doc == nullptr) return 0;
    Edit(*doc);
    doc->layers.push_back(NewLayer(*doc, name, editable, visible));
    doc->currentLayer = doc->layers.size() - 1;
    return doc->layers.back().id;
}

ArtHandle HostApp::AddPath(const std::vector<PathSegment>& segments, bool closed,
                           const PathStyle& style, bool selected)
{
    Document* doc = CurrentDocument();
    if (doc == nullptr) return nullptr;
    ObjectId parent = 0;
    std::size_t index = 0;
    if (ResolvePlacement(*doc, 0, ArtKind::Path, kPlaceAboveAll, 0, &parent, &index) != kNoErr)
        return nullptr;
    Edit(*doc);
    Art art;
    art.id = NewArtId();
    art.kind = ArtKind::Path;
    art.segments = segments;
    art.closed = closed;
    art.style = style;
    const ObjectId id = art.id;
    doc->AddArt(std::move(art));
    AttachArt(*doc, id, parent, index);
    if (selected) SetUserAttributes(*doc, id, kArtSelected, kArtSelected);
    return ToHandle<ArtHandle>(id);
}

ArtHandle HostApp::AddStraightPath(const std::vector<ArtworkPoint>& points, bool closed,
                                   const PathStyle& style, bool selected)
{
    std::vector<PathSegment> segs;
    for (const ArtworkPoint& p : points) segs.push_back({p, p, p, true});
    return AddPath(segs, closed, style, selected);
}

void HostApp::SelectNone()
{
    Document* doc = CurrentDocument();
    if (doc == nullptr) return;
    Edit(*doc);
    for (auto& [id, art] : doc->arts) art.userAttrs &= ~kArtSelected;
}

void HostApp::SelectAll()
{
    Document* doc = CurrentDocument();
    if (doc == nullptr) return;
    Edit(*doc);
    for (const Layer& layer : doc->layers) {
        const std::vector<ObjectId> top = doc->FindArt(layer.root)->children;
        for (ObjectId id : top) {
            const Art* a = doc->FindArt(id);
            if (a != nullptr && !(a->userAttrs & (kArtLocked | kArtHidden))) {
                SetUserAttributes(*doc, id, kArtSelected, kArtSelected);
            }
        }
    }
}

bool HostApp::SelectById(ObjectId id)
{
    Document* doc = CurrentDocument();
    if (doc == nullptr) return false;
    const Art* a = doc->FindArt(id);
    if (a == nullptr || a->parent == 0) return false;
    Edit(*doc);
    SetUserAttributes(*doc, id, kArtSelected, kArtSelected);
    return true;
}

ObjectId HostApp::AddSymbol(const std::u16string& name, std::vector<SymbolShape> shapes,
                            bool listed)
{
    Document* doc = CurrentDocument();
    if (doc == nullptr) return 0;
    Edit(*doc);
    Symbol s;
    s.id = NewObjectId();
    s.name = name;
    s.listed = listed;
    s.shapes = std::move(shapes);
    doc->symbols.push_back(std::move(s));
    return doc->symbols.back().id;
}

// ---- Documents

Document* HostApp::CurrentDocument() { return FindDocument(currentDocument_); }
const Document* HostApp::CurrentDocument() const { return FindDocument(currentDocument_); }

Document* HostApp::FindDocument(ObjectId id)
{
    if (id == 0) return nullptr;
    for (Document& d : documents_) {
        if (d.id == id) return &d;
    }
    for (Document& d : sources_) {
        if (d.id == id) return &d;
    }
    return nullptr;
}

const Document* HostApp::FindDocument(ObjectId id) const
{
    return const_cast<HostApp*>(this)->FindDocument(id);
}

Art* HostApp::FindArt(ArtHandle art)
{
    const ObjectId id = FromHandle(art);
    Document* doc = DocumentOfArt(id);
    return doc != nullptr ? doc->FindArt(id) : nullptr;
}

const Art* HostApp::FindArt(ObjectId id) const
{
    Document* doc = const_cast<HostApp*>(this)->DocumentOfArt(id);
    return doc != nullptr ? doc->FindArt(id) : nullptr;
}

Document* HostApp::DocumentOfArt(ObjectId id)
{
    if (id == 0) return nullptr;
    for (Document& d : documents_) {
        if (d.FindArt(id) != nullptr) return &d;
    }
    return nullptr;
}

bool HostApp::ArtBounds(const Document& doc, const Art& art, ArtworkRect* bounds) const
{
    switch (art.kind) {
        case ArtKind::Path:
            return ControlBounds(art.segments, bounds);
        case ArtKind::Text: {
            const double size = TextSize(doc, art);
            const double width = 0.6 * size * static_cast<double>(art.text.size());
            *bounds = {art.anchor.x, art.anchor.y + 0.75 * size, art.anchor.x + width,
                       art.anchor.y - 0.25 * size};
            return true;
        }
        case ArtKind::Placed:
        case ArtKind::Symbol:
            *bounds = art.placedBounds;
            return true;
        case ArtKind::Group:
        case ArtKind::Compound: {
            if (art.clipped) {
                for (ObjectId c : art.children) {
                    const Art* child = doc.FindArt(c);
                    if (child != nullptr && child->isClip) return ArtBounds(doc, *child, bounds);
                }
            }
            bool empty = true;
            ArtworkRect r;
            for (ObjectId c : art.children) {
                const Art* child = doc.FindArt(c);
                ArtworkRect cb;
                if (child == nullptr || !ArtBounds(doc, *child, &cb)) continue;
                IncludePoint(&r, &empty, cb.left, cb.top);
                IncludePoint(&r, &empty, cb.right, cb.bottom);
            }
            if (empty) return false;
            *bounds = r;
            return true;
        }
    }
    return false;
}

std::vector<ObjectId> HostApp::MatchingArts(const MatchingArtSpec* specs, int count) const
{
    std::vector<ObjectId> out;
    const Document* doc = CurrentDocument();
    if (doc == nullptr || specs == nullptr) return out;
    for (ObjectId id : DocumentOrder(*doc)) {
        const Art* a = doc->FindArt(id);
        const std::int32_t attrs = UserAttributes(*a);
        for (int i = 0; i < count; ++i) {
            const MatchingArtSpec& s = specs[i];
            const bool typeOk = s.type == kAnyArt || s.type == static_cast<std::int16_t>(a->kind);
            if (typeOk && (attrs & s.whichAttr) == (s.attr & s.whichAttr)) {
                out.push_back(id);
                break;
            }
        }
    }
    return out;
}

// ---- Undo journal

void HostApp::OpenUndoContext()
{
    journal_.clear();
    changesInContext_ = 0;
}

Document& HostApp::Edit(Document& doc)
{
    ++changesInContext_;
    if (journal_.find(doc.id) == journal_.end()) journal_.emplace(doc.id, doc);
    return doc;
}

void HostApp::UndoChanges()
{
    for (auto& [id, saved] : journal_) {
        if (Document* doc = FindDocument(id)) *doc = saved;
    }
    journal_.clear();
    changesInContext_ = 0;
}

// ---- Records

ToolRecord* HostApp::FindTool(ObjectId id)
{
    for (ToolRecord& t : tools) {
        if (t.id == id) return &t;
    }
    return nullptr;
}

ToolRecord* HostApp::FindToolByName(std::string_view name)
{
    for (ToolRecord& t : tools) {
        if (t.name == name || t.title == name) return &t;
    }
    return nullptr;
}

MenuItemRecord* HostApp::FindMenuItem(ObjectId id)
{
    for (MenuItemRecord& m : menuItems) {
        if (m.id == id) return &m;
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

PanelRecord* HostApp::FindPanel(ObjectId id)
{
    for (PanelRecord& p : panels) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

ToolRecord* HostApp::FindToolByPluginNumber(int toolId)
{
    static constexpr int kStarts[] = {0, 10, 20, 50, 100, 120, 140, 160, 170};
    int group = -1;
    for (int g = 0; g < 8; ++g) {
        if (toolId >= kStarts[g] && toolId < kStarts[g + 1]) group = g;
    }
    if (group < 0) return nullptr;
    const int index = toolId - kStarts[group];
    int seen = 0;
    for (ToolRecord& t : tools) {
        if (t.group != group) continue;
        if (seen == index) return &t;
        ++seen;
    }
    return nullptr;
}

// ---- The plug-in

HostErr HostApp::Send(const char* caller, const char* selector, MessageData* head)
{
    if (plugin_ == nullptr) return kCantHappenErr;
    OpenUndoContext();
    head->self = PluginReference();
    head->globals = globals_;
    head->basic = Basic();
    const HostErr result = plugin_(caller, selector, head);
    globals_ = head->globals;
    lastResult_ = result;
    JsonBuilder j;
    j.BeginObject()
        .Key("call")
        .String("Message")
        .Key("caller")
        .String(caller)
        .Key("selector")
        .String(selector)
        .Key("result")
        .String(ResultText(result))
        .EndObject();
    Log(j.Text());
    return result;
}

HostErr HostApp::Startup()
{
    InterfaceMessage m;
    const HostErr r = Send(kCallerInterface, kSelectorStartup, &m.d);
    startupFailed_ = r != kNoErr;
    startupResult_ = r;
    if (r != kNoErr) return r;
    Notify("AI Application Started Notifier");
    return r;
}

HostErr HostApp::Shutdown()
{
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
    const std::vector<NotifierRecord> targets = notifiers;  // the plug-in may register more
    for (const NotifierRecord& n : targets) {
        if (n.type != type) continue;
        NotifierMessage m;
        m.notifier = ToHandle<NotifierHandle>(n.id);
        m.type = n.type.c_str();
        const HostErr r = Send(kCallerNotifier, kSelectorNotify, &m.d);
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

bool HostApp::ChooseFlyoutItem(ObjectId panel, std::uint32_t itemId)
{
    PanelRecord* p = FindPanel(panel);
    if (p == nullptr || p->destroyed || p->flyoutHandler == nullptr) return false;
    OpenUndoContext();
    p->flyoutHandler(ToHandle<PanelHandle>(panel), itemId);
    return true;
}

// ---- Dictionaries

ObjectId HostApp::NewDictionary()
{
    const ObjectId id = NewObjectId();
    dictionaries.emplace(id, LiveDictionary{});
    return id;
}

void HostApp::RetainDictionary(ObjectId id)
{
    auto it = dictionaries.find(id);
    if (it != dictionaries.end()) ++it->second.refCount;
}

bool HostApp::ReleaseDictionary(ObjectId id)
{
    auto it = dictionaries.find(id);
    if (it == dictionaries.end()) return false;
    if (--it->second.refCount > 0) return true;
    std::vector<ObjectId> held;
    for (const auto& [key, entry] : it->second.entries) {
        if (entry.kind == EffectValue::Kind::Dictionary && entry.dictionary != 0)
            held.push_back(entry.dictionary);
    }
    dictionaries.erase(it);
    for (ObjectId h : held) ReleaseDictionary(h);
    return true;
}

EffectEntries HostApp::Snapshot(ObjectId dictionary) const
{
    EffectEntries out;
    auto it = dictionaries.find(dictionary);
    if (it == dictionaries.end()) return out;
    for (const auto& [key, entry] : it->second.entries) {
        EffectValue v;
        v.kind = entry.kind;
        v.stroke = entry.stroke;
        v.arrowheads = entry.arrowheads;
        if (entry.kind == EffectValue::Kind::Dictionary) v.entries = Snapshot(entry.dictionary);
        out.emplace_back(key, std::move(v));
    }
    return out;
}

ObjectId HostApp::Instantiate(const EffectEntries& values)
{
    const ObjectId id = NewDictionary();
    std::vector<std::pair<std::string, LiveEntry>> live;
    for (const auto& [key, v] : values) {
        LiveEntry e;
        e.kind = v.kind;
        e.stroke = v.stroke;
        e.arrowheads = v.arrowheads;
        if (v.kind == EffectValue::Kind::Dictionary) e.dictionary = Instantiate(v.entries);
        live.emplace_back(key, e);
    }
    dictionaries[id].entries = std::move(live);
    return id;
}

ObjectId HostApp::KeyId(const std::string& name)
{
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == name) return i + 1;
    }
    keys.push_back(name);
    return keys.size();
}

}  // namespace hostsim
