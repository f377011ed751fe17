/*
 * Builds a JSON snapshot of the host model and serialises it through JsonText, which writes whole
 * numbers without a fraction. WriteStateJson assembles it from every document, with its layers and
 * recursive art trees, and from the host's tools, menus, panels, timers, actions, undo texts and
 * drawing counts. It also adds records the platform control layer keeps: loaded panel extensions,
 * dispatched panel events and file-drop clipboard data. WriteArtJson and WriteColorJson expose
 * single pieces, and WriteLogLines joins the host log.
 */
#include "hostsim/JsonDump.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ArtTree.h"
#include "hostsim/HtmlPanels.h"
#include "hostsim/Json.h"
#include "hostsim/TextCharacters.h"
#include "platform/Clipboard.h"
#include "platform/CodePage.h"
#include "platform/Control.h"
#include "platform/PanelBridge.h"

namespace hostsim {

namespace {

std::string Utf8(const std::u16string& s) { return platform::Utf16ToUtf8(s); }

Json RectJson(const ArtworkRect& r) { return Json::array({r.left, r.top, r.right, r.bottom}); }

// An id that names no symbol gives an empty name rather than null.
std::string SymbolName(const HostApp& host, ObjectId id)
{
    const Symbol* s = host.FindSymbol(id);
    return s != nullptr ? Utf8(s->name) : "";
}

// An unset font is looked up as id 0; any font not found gives an empty PostScript name.
std::string FontName(const HostApp& host, std::optional<ObjectId> font)
{
    const FontInfo* f = host.FindFont(font.value_or(0));
    return f != nullptr ? f->postScriptName : "";
}

// Only the four listed kinds carry channel values; any other kind is written as kind other with no
// channels.
Json ColorJson(const Color& c)
{
    switch (c.kind) {
        case kNoColor:
            return {{"kind", "none"}};
        case kGrayColor:
            return {{"kind", "gray"}, {"gray", c.gray}};
        case kFourColor:
            return {
                {"kind", "cmyk"}, {"c", c.cyan}, {"m", c.magenta}, {"y", c.yellow}, {"k", c.black}};
        case kThreeColor:
            return {{"kind", "rgb"}, {"r", c.red}, {"g", c.green}, {"b", c.blue}};
        default:
            return {{"kind", "other"}};
    }
}

Json StrokeJson(const StrokeStyle& s)
{
    Json dash = Json::array();
    // The loop stops at the smaller of the stored length and kMaxDashCount, so the array is never
    // read past its capacity; a length of zero or less gives an empty dash list.
    for (int i = 0; i < s.dash.length && i < kMaxDashCount; ++i) dash.push_back(s.dash.array[i]);
    return {{"color", ColorJson(s.color)}, {"width", s.width}, {"dash", std::move(dash)},
            {"dashOffset", s.dash.offset}, {"cap", s.cap},     {"join", s.join},
            {"miter", s.miterLimit}};
}

// A symbol's name, or null for none.
Json SymbolRef(const HostApp& host, ObjectId id)
{
    // Only id 0 yields null; a nonzero id that names no symbol yields an empty string through
    // SymbolName.
    return id != 0 ? Json(SymbolName(host, id)) : Json(nullptr);
}

// Produces one art object and recurses into the children of groups and compounds, so the result
// holds the whole subtree. Keys common to all kinds come first, and kind-specific keys are added
// afterwards.
Json ArtJson(const HostApp& host, const Document& doc, const Art& a)
{
    const std::int32_t attrs = UserAttributes(a);
    Json j = {{"id", a.id},
              {"type", ArtKindName(a.kind)},
              {"selected", (attrs & kArtSelected) != 0},
              {"locked", (attrs & kArtLocked) != 0},
              {"hidden", (attrs & kArtHidden) != 0},
              {"centerPointVisible", a.centerPointVisible}};
    ArtworkRect b;
    // The bounds key is left out entirely when ArtBounds fails, rather than written as null.
    if (host.ArtBounds(doc, a, &b)) j["bounds"] = RectJson(b);
    switch (a.kind) {
        case ArtKind::Path: {
            j["closed"] = a.closed;
            j["clip"] = a.isClip;
            Json segments = Json::array();
            for (const PathSegment& s : a.segments)
                segments.push_back({s.p.x, s.p.y, s.in.x, s.in.y, s.out.x, s.out.y, s.corner});
            j["segments"] = std::move(segments);
            // An unpainted fill or stroke is written as null, so a consumer can tell it from a
            // painted black one.
            j["fill"] = a.style.fillPaint ? ColorJson(a.style.fill.color) : Json(nullptr);
            j["stroke"] = a.style.strokePaint ? StrokeJson(a.style.stroke) : Json(nullptr);
            j["evenOdd"] = a.style.evenOdd;
            if (a.hasEffects) {
                // Arrowheads appear only when the art has effects and those hold a stroke-params
                // dictionary with arrowhead settings; otherwise the key is absent.
                if (auto arrows = FindArrowheads(a.effects)) {
                    j["arrowheads"] = {{"start", SymbolRef(host, arrows->startSymbol)},
                                       {"end", SymbolRef(host, arrows->endSymbol)},
                                       {"startScale", arrows->startScale},
                                       {"endScale", arrows->endScale},
                                       {"tipAlignment", arrows->tipAlignment}};
                }
            }
            break;
        }
        case ArtKind::Text: {
            const TransformMatrix m = TextMatrix(a);
            j["anchor"] = {a.anchor.x, a.anchor.y};
            j["matrix"] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
            j["text"] = Utf8(a.text);
            j["charStyle"] = Utf8(a.charStyle);
            const CharStyleDef* s = doc.FindCharStyle(a.charStyle);
            // When the named character style is missing, the font is an empty string and the fill
            // below is null.
            j["font"] = s != nullptr ? FontName(host, s->features.font) : "";
            // The reported size is the style's size scaled by the text matrix. For example, 12
            // under a matrix of scale 2 gives 24.
            j["size"] = TextSize(doc, a) * MatrixScale(m);
            j["fill"] = s != nullptr && s->features.fillColor ? ColorJson(*s->features.fillColor)
                                                              : Json(nullptr);
            // Faux bold and italic are written only when true, so their absence means false or
            // unset.
            if (s != nullptr && s->features.fauxBold.value_or(false)) j["fauxBold"] = true;
            if (s != nullptr && s->features.fauxItalic.value_or(false)) j["fauxItalic"] = true;
            // One fill is written per UTF-16 code unit of the text, so a character outside the
            // basic plane takes two entries.
            if (HasLocalFills(a)) {
                Json fills = Json::array();
                for (std::size_t i = 0; i < a.text.size(); ++i)
                    fills.push_back(ColorJson(CharacterFill(doc, a, i)));
                j["characterFills"] = std::move(fills);
            }
            break;
        }
        case ArtKind::Placed:
            j["file"] = a.file;
            break;
        case ArtKind::Symbol:
            j["symbol"] = SymbolName(host, a.symbol);
            break;
        case ArtKind::Group:
            j["clipped"] = a.clipped;
            break;
        case ArtKind::Compound:
            break;
    }
    if (a.kind == ArtKind::Group || a.kind == ArtKind::Compound) {
        Json children = Json::array();
        for (ObjectId c : a.children) {
            // Child ids that no longer resolve to art are skipped silently, so the children array
            // can be shorter than the id list.
            if (const Art* child = doc.FindArt(c)) children.push_back(ArtJson(host, doc, *child));
        }
        j["children"] = std::move(children);
    }
    return j;
}

Json DocumentJson(const HostApp& host, const Document& d, bool current)
{
    Json artboards = Json::array();
    for (const ArtworkRect& r : d.artboards) artboards.push_back(RectJson(r));
    Json layers = Json::array();
    for (const Layer& l : d.layers) {
        Json art = Json::array();
        // A layer's art is the children of its root art; the root itself is not written, and a
        // missing root gives an empty list.
        if (const Art* root = d.FindArt(l.root)) {
            for (ObjectId c : root->children) {
                if (const Art* a = d.FindArt(c)) art.push_back(ArtJson(host, d, *a));
            }
        }
        layers.push_back({{"name", l.name},
                          {"editable", l.editable},
                          {"visible", l.visible},
                          {"art", std::move(art)}});
    }
    Json symbols = Json::array();
    for (const Symbol& s : d.symbols)
        symbols.push_back(
            {{"name", Utf8(s.name)}, {"listed", s.listed}, {"shapes", s.shapes.size()}});
    Json charStyles = Json::array();
    for (const CharStyleDef& s : d.charStyles) {
        charStyles.push_back(
            {{"name", Utf8(s.name)},
             {"font", FontName(host, s.features.font)},
             {"size", s.features.size ? Json(*s.features.size) : Json(nullptr)},
             {"fill", s.features.fillColor ? ColorJson(*s.features.fillColor) : Json(nullptr)}});
    }
    // The view's bounds are derived from its center, zoom and size through ViewBounds and are not
    // stored.
    return {{"id", d.id},
            {"name", d.name},
            {"file", d.filePath},
            {"current", current},
            {"artboards", std::move(artboards)},
            {"view",
             {{"centerX", d.view.centerX},
              {"centerY", d.view.centerY},
              {"zoom", d.view.zoom},
              {"width", d.view.width},
              {"height", d.view.height},
              {"bounds", RectJson(ViewBounds(d.view))}}},
            {"currentLayer", d.currentLayer},
            {"layers", std::move(layers)},
            {"symbols", std::move(symbols)},
            {"charStyles", std::move(charStyles)}};
}

// A list of records as a JSON array, one object each.
template <class R, class F>
Json ListJson(const std::vector<R>& records, F toJson)
{
    Json list = Json::array();
    for (const R& r : records) list.push_back(toJson(r));
    return list;
}

// Every panel extension the plug-in loaded or showed: loaded by the bridge library now, shown by
// the extension suite, and the event types of the panel that someone listens to.
Json ExtensionsJson(const HostApp& host)
{
    // The ids keep the bridge's order first, then any ids known only from the visibility map are
    // appended after them, each once.
    std::vector<std::string> ids;
    std::map<std::string, bool> loaded;
    for (const platform::control::PanelExtensionRecord& e : platform::control::PanelExtensions()) {
        ids.push_back(e.id);
        loaded[e.id] = e.loaded;
    }
    for (const auto& [id, visible] : host.extensionVisibility) {
        // The linear find keeps the list free of repeats when an id appears in both sources.
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    Json list = Json::array();
    for (const std::string& id : ids) {
        Json listens = Json::array();
        const HtmlPanel* panel = FindHtmlPanel(id);
        // listens holds at most one entry: the panel's event type, when the id is in the panel
        // table and that type has a listener.
        if (panel != nullptr && platform::control::HasPanelListener(panel->eventType))
            listens.push_back(panel->eventType);
        const auto shown = host.extensionsShown.find(id);
        // For ids absent from the bridge records, loaded[id] inserts and reads false. Shown is
        // false when the id has no shown entry.
        list.push_back({{"id", id},
                        {"loaded", loaded[id]},
                        {"shown", shown != host.extensionsShown.end() && shown->second},
                        {"listens", std::move(listens)}});
    }
    return list;
}

// Every message the plug-in sent its panels, in order, with the message as the panel reads it
// (null for an empty text or one that is not JSON).
Json PanelEventsJson()
{
    Json list = Json::array();
    for (const platform::control::PanelEventRecord& e :
         platform::control::DispatchedPanelEvents()) {
        // A message type that matches no table entry gives a null panel.
        const HtmlPanel* panel = FindHtmlPanelByMessageType(e.type);
        // Empty or unparsable data gives null for message, while data still carries the raw text.
        PanelMessageReading reading = ReadPanelMessage(e.data);
        list.push_back(
            {{"type", e.type},
             {"panel", panel != nullptr ? Json(panel->extensionId) : Json(nullptr)},
             {"scope", e.scope},
             {"appId", e.appId},
             {"extensionId", e.hasExtensionId ? Json(e.extensionId) : Json(nullptr)},
             {"data", e.data},
             {"message", reading.message ? std::move(*reading.message) : Json(nullptr)}});
    }
    return list;
}

}  // namespace

std::string WriteColorJson(const Color& c) { return JsonText(ColorJson(c)); }

std::string WriteArtJson(const HostApp& host, const Document& doc, const Art& a)
{
    return JsonText(ArtJson(host, doc, a));
}

std::string WriteStateJson(const HostApp& host)
{
    const Document* current = host.CurrentDocument();
    Json j;
    j["documents"] = ListJson(host.Documents(), [&](const Document& d) {
        // Documents are matched to the current one by id, so at most the document sharing its id
        // is flagged current.
        return DocumentJson(host, d, current != nullptr && current->id == d.id);
    });
    j["alerts"] = host.alerts;
    j["tools"] = ListJson(host.tools, [&](const ToolRecord& t) -> Json {
        return {{"name", t.name},         {"title", t.title},
                {"tooltip", t.tooltip},   {"icon", t.icon},
                {"darkIcon", t.darkIcon}, {"iconType", t.iconType},
                {"number", t.number},     {"group", t.group},
                {"toolset", t.toolset},   {"selected", t.id == host.selectedTool}};
    });
    j["selectedToolName"] = host.selectedToolName;
    j["menus"] = ListJson(host.menuItems, [](const MenuItemRecord& m) -> Json {
        return {{"name", m.name},       {"group", m.group},     {"text", m.text},
                {"enabled", m.enabled}, {"checked", m.checked}, {"submenu", m.submenu}};
    });
    j["notifiers"] = ListJson(host.notifiers, [](const NotifierRecord& n) -> Json {
        return {{"name", n.name}, {"type", n.type}};
    });
    j["annotators"] = ListJson(host.annotators, [](const AnnotatorRecord& a) -> Json {
        return {{"name", a.name}, {"active", a.active}};
    });
    j["panels"] = ListJson(host.panels, [&](const PanelRecord& p) -> Json {
        Json flyout = Json::array();
        // The flyout items are gathered from every flyout record whose id equals the panel's
        // flyout id, in record order.
        for (const FlyoutRecord& f : host.flyouts) {
            if (f.id != p.flyout) continue;
            for (const auto& [id, text] : f.items) flyout.push_back({{"id", id}, {"text", text}});
        }
        return {{"id", p.panelId},
                {"title", p.title},
                {"states", p.states},
                {"minWidth", p.minSize.width},
                {"minHeight", p.minSize.height},
                {"width", p.size.width},
                {"height", p.size.height},
                {"resizable", p.resizable},
                {"shown", p.shown},
                {"destroyed", p.destroyed},
                {"hasFlyoutHandler", p.flyoutHandler != nullptr},
                {"flyout", std::move(flyout)}};
    });
    j["timers"] = ListJson(host.timers, [](const TimerRecord& t) -> Json {
        return {{"name", t.name}, {"period", t.period}, {"active", t.active}};
    });
    // The panel messages are taken from the extension-visibility pairs, one object per extension.
    j["panelMessages"] = ListJson(host.extensionVisibility, [](const auto& message) -> Json {
        return {{"extension", message.first}, {"visible", message.second}};
    });
    j["actions"] = ListJson(host.actions, [](const ActionRecord& a) -> Json {
        Json parameters = Json::object();
        for (const auto& [k, v] : a.parameters) parameters[k] = v;
        // By key, and in the order they were set with their types.
        Json values = Json::object();
        Json block = Json::array();
        for (const ActionValue& v : a.values) {
            Json value;
            std::string type;
            switch (v.kind) {
                case ActionValue::Kind::Integer:
                    value = v.integer;
                    type = "integer";
                    break;
                case ActionValue::Kind::Real:
                    value = v.real;
                    type = "real";
                    break;
                case ActionValue::Kind::Boolean:
                    value = v.boolean;
                    type = "boolean";
                    break;
                case ActionValue::Kind::Text:
                    value = v.text;
                    type = "text";
                    break;
                case ActionValue::Kind::Enumerated:
                    // An enumerated value keeps both its name and its integer, so it is written as
                    // an object rather than a scalar.
                    value = {{"name", v.text}, {"value", v.integer}};
                    type = "enumerated";
                    break;
            }
            // In values, a key set more than once keeps only its last value, while block keeps
            // every entry.
            values[v.key] = value;
            block.push_back({{"key", v.key}, {"type", type}, {"value", value}});
        }
        return {{"event", a.event},
                {"dialogMode", a.dialogMode},
                {"parameters", parameters},
                {"values", values},
                {"block", block}};
    });
    j["cursor"] = host.currentCursor;
    j["invalidated"] = ListJson(host.invalidatedRects, [](const ViewRect& r) -> Json {
        return {r.left, r.top, r.right, r.bottom};
    });
    j["undoRecordingSuspended"] = host.undoRecordingSuspended;
    j["redraws"] = host.redraws;
    // Only the file-drop clipboard format is reported, decoded to a list; with no such data,
    // clipboard is null.
    const auto dropped = platform::control::ClipboardData(platform::kClipboardFormatFileDrop);
    j["clipboard"] =
        dropped ? Json(platform::control::DecodeFileDropList(*dropped)) : Json(nullptr);
    j["undoText"] = host.Journal().undoText;
    j["redoText"] = host.Journal().redoText;
    j["drawPasses"] = host.drawPasses;
    // This is only the number of recorded draw calls, not their contents.
    j["drawCalls"] = host.drawing.size();
    j["extensions"] = ExtensionsJson(host);
    j["panelEvents"] = PanelEventsJson();
    j["appContexts"] = ListJson(host.appContexts, [](const AppContextRecord& c) -> Json {
        return {{"id", c.id}, {"panelEvent", c.panelEvent}};
    });
    return JsonText(std::move(j));
}

std::string WriteLogLines(const HostApp& host)
{
    std::string out;
    // Every line, the last included, ends with a newline; a log with no lines gives an empty
    // string.
    for (const std::string& l : host.LogLines()) out += l + "\n";
    return out;
}

}  // namespace hostsim
