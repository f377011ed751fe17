#include "hostsim/JsonDump.h"

#include <optional>

#include "ArtTree.h"
#include "hostsim/Json.h"
#include "platform/CodePage.h"

namespace hostsim {

namespace {

std::string Utf8(const std::u16string& s) { return platform::Utf16ToUtf8(s); }

void RectJson(JsonBuilder& j, const ArtworkRect& r)
{
    j.BeginArray().Number(r.left).Number(r.top).Number(r.right).Number(r.bottom).EndArray();
}

std::string SymbolName(const HostApp& host, ObjectId id)
{
    const Symbol* s = host.FindSymbol(id);
    return s != nullptr ? Utf8(s->name) : "";
}

std::string FontName(const HostApp& host, std::optional<ObjectId> font)
{
    const FontInfo* f = host.FindFont(font.value_or(0));
    return f != nullptr ? f->postScriptName : "";
}

void StrokeJson(JsonBuilder& j, const StrokeStyle& s)
{
    j.BeginObject()
        .Key("color")
        .Raw(WriteColorJson(s.color))
        .Key("width")
        .Number(s.width)
        .Key("dash")
        .BeginArray();
    for (int i = 0; i < s.dash.length && i < kMaxDashCount; ++i) j.Number(s.dash.array[i]);
    j.EndArray()
        .Key("dashOffset")
        .Number(s.dash.offset)
        .Key("cap")
        .Int(s.cap)
        .Key("join")
        .Int(s.join)
        .Key("miter")
        .Number(s.miterLimit)
        .EndObject();
}

}  // namespace

std::string WriteColorJson(const Color& c)
{
    JsonBuilder j;
    j.BeginObject();
    switch (c.kind) {
        case kNoColor:
            j.Key("kind").String("none");
            break;
        case kGrayColor:
            j.Key("kind").String("gray").Key("gray").Number(c.gray);
            break;
        case kFourColor:
            j.Key("kind")
                .String("cmyk")
                .Key("c")
                .Number(c.cyan)
                .Key("m")
                .Number(c.magenta)
                .Key("y")
                .Number(c.yellow)
                .Key("k")
                .Number(c.black);
            break;
        case kThreeColor:
            j.Key("kind")
                .String("rgb")
                .Key("r")
                .Number(c.red)
                .Key("g")
                .Number(c.green)
                .Key("b")
                .Number(c.blue);
            break;
        default:
            j.Key("kind").String("other");
            break;
    }
    j.EndObject();
    return j.Text();
}

std::string WriteArtJson(const HostApp& host, const Document& doc, const Art& a)
{
    JsonBuilder j;
    const std::int32_t attrs = UserAttributes(a);
    j.BeginObject()
        .Key("id")
        .Int(static_cast<std::int64_t>(a.id))
        .Key("type")
        .String(ArtKindName(a.kind))
        .Key("selected")
        .Bool(attrs & kArtSelected)
        .Key("locked")
        .Bool(attrs & kArtLocked)
        .Key("hidden")
        .Bool(attrs & kArtHidden)
        .Key("centerPointVisible")
        .Bool(a.centerPointVisible);
    ArtworkRect b;
    if (host.ArtBounds(doc, a, &b)) {
        j.Key("bounds");
        RectJson(j, b);
    }
    switch (a.kind) {
        case ArtKind::Path: {
            j.Key("closed").Bool(a.closed).Key("clip").Bool(a.isClip).Key("segments").BeginArray();
            for (const PathSegment& s : a.segments) {
                j.BeginArray()
                    .Number(s.p.x)
                    .Number(s.p.y)
                    .Number(s.in.x)
                    .Number(s.in.y)
                    .Number(s.out.x)
                    .Number(s.out.y)
                    .Bool(s.corner)
                    .EndArray();
            }
            j.EndArray();
            j.Key("fill");
            if (a.style.fillPaint)
                j.Raw(WriteColorJson(a.style.fill.color));
            else
                j.Null();
            j.Key("stroke");
            if (a.style.strokePaint)
                StrokeJson(j, a.style.stroke);
            else
                j.Null();
            j.Key("evenOdd").Bool(a.style.evenOdd);
            if (a.hasEffects) {
                if (auto arrows = FindArrowheads(a.effects)) {
                    j.Key("arrowheads").BeginObject().Key("start");
                    if (arrows->startSymbol != 0)
                        j.String(SymbolName(host, arrows->startSymbol));
                    else
                        j.Null();
                    j.Key("end");
                    if (arrows->endSymbol != 0)
                        j.String(SymbolName(host, arrows->endSymbol));
                    else
                        j.Null();
                    j.Key("startScale")
                        .Number(arrows->startScale)
                        .Key("endScale")
                        .Number(arrows->endScale)
                        .Key("tipAlignment")
                        .Int(arrows->tipAlignment)
                        .EndObject();
                }
            }
            break;
        }
        case ArtKind::Text: {
            j.Key("anchor").BeginArray().Number(a.anchor.x).Number(a.anchor.y).EndArray();
            j.Key("text").String(Utf8(a.text)).Key("charStyle").String(Utf8(a.charStyle));
            const CharStyleDef* s = doc.FindCharStyle(a.charStyle);
            j.Key("font").String(s != nullptr ? FontName(host, s->features.font) : "");
            j.Key("size").Number(TextSize(doc, a));
            j.Key("fill");
            if (s != nullptr && s->features.fillColor)
                j.Raw(WriteColorJson(*s->features.fillColor));
            else
                j.Null();
            break;
        }
        case ArtKind::Placed:
            j.Key("file").String(a.file);
            break;
        case ArtKind::Symbol:
            j.Key("symbol").String(SymbolName(host, a.symbol));
            break;
        case ArtKind::Group:
            j.Key("clipped").Bool(a.clipped);
            break;
        case ArtKind::Compound:
            break;
    }
    if (a.kind == ArtKind::Group || a.kind == ArtKind::Compound) {
        j.Key("children").BeginArray();
        for (ObjectId c : a.children) {
            if (const Art* child = doc.FindArt(c)) j.Raw(WriteArtJson(host, doc, *child));
        }
        j.EndArray();
    }
    j.EndObject();
    return j.Text();
}

std::string WriteStateJson(const HostApp& host)
{
    JsonBuilder j;
    j.BeginObject();
    const Document* current = host.CurrentDocument();
    j.Key("documents").BeginArray();
    for (const Document& d : host.Documents()) {
        j.BeginObject()
            .Key("id")
            .Int(static_cast<std::int64_t>(d.id))
            .Key("name")
            .String(d.name)
            .Key("current")
            .Bool(current != nullptr && current->id == d.id);
        j.Key("artboards").BeginArray();
        for (const ArtworkRect& r : d.artboards) RectJson(j, r);
        j.EndArray();
        j.Key("view")
            .BeginObject()
            .Key("centerX")
            .Number(d.view.centerX)
            .Key("centerY")
            .Number(d.view.centerY)
            .Key("zoom")
            .Number(d.view.zoom)
            .Key("width")
            .Int(d.view.width)
            .Key("height")
            .Int(d.view.height)
            .Key("bounds");
        RectJson(j, ViewBounds(d.view));
        j.EndObject();
        j.Key("currentLayer").Int(static_cast<std::int64_t>(d.currentLayer));
        j.Key("layers").BeginArray();
        for (const Layer& l : d.layers) {
            j.BeginObject()
                .Key("name")
                .String(l.name)
                .Key("editable")
                .Bool(l.editable)
                .Key("visible")
                .Bool(l.visible)
                .Key("art")
                .BeginArray();
            if (const Art* root = d.FindArt(l.root)) {
                for (ObjectId c : root->children) {
                    if (const Art* a = d.FindArt(c)) j.Raw(WriteArtJson(host, d, *a));
                }
            }
            j.EndArray().EndObject();
        }
        j.EndArray();
        j.Key("symbols").BeginArray();
        for (const Symbol& s : d.symbols) {
            j.BeginObject()
                .Key("name")
                .String(Utf8(s.name))
                .Key("listed")
                .Bool(s.listed)
                .Key("shapes")
                .Int(static_cast<std::int64_t>(s.shapes.size()))
                .EndObject();
        }
        j.EndArray();
        j.Key("charStyles").BeginArray();
        for (const CharStyleDef& s : d.charStyles) {
            j.BeginObject()
                .Key("name")
                .String(Utf8(s.name))
                .Key("font")
                .String(FontName(host, s.features.font));
            j.Key("size");
            if (s.features.size)
                j.Number(*s.features.size);
            else
                j.Null();
            j.Key("fill");
            if (s.features.fillColor)
                j.Raw(WriteColorJson(*s.features.fillColor));
            else
                j.Null();
            j.EndObject();
        }
        j.EndArray();
        j.EndObject();
    }
    j.EndArray();

    j.Key("alerts").BeginArray();
    for (const std::string& a : host.alerts) j.String(a);
    j.EndArray();
    j.Key("tools").BeginArray();
    for (const ToolRecord& t : host.tools) {
        j.BeginObject()
            .Key("name")
            .String(t.name)
            .Key("title")
            .String(t.title)
            .Key("tooltip")
            .String(t.tooltip)
            .Key("icon")
            .Int(t.icon)
            .Key("darkIcon")
            .Int(t.darkIcon)
            .Key("iconType")
            .Int(t.iconType)
            .Key("number")
            .Int(t.number)
            .Key("group")
            .Int(t.group)
            .Key("toolset")
            .Int(t.toolset)
            .Key("selected")
            .Bool(t.id == host.selectedTool)
            .EndObject();
    }
    j.EndArray();
    j.Key("selectedToolName").String(host.selectedToolName);
    j.Key("menus").BeginArray();
    for (const MenuItemRecord& m : host.menuItems) {
        j.BeginObject()
            .Key("name")
            .String(m.name)
            .Key("group")
            .String(m.group)
            .Key("text")
            .String(m.text)
            .Key("enabled")
            .Bool(m.enabled)
            .Key("checked")
            .Bool(m.checked)
            .Key("submenu")
            .String(m.submenu)
            .EndObject();
    }
    j.EndArray();
    j.Key("notifiers").BeginArray();
    for (const NotifierRecord& n : host.notifiers) {
        j.BeginObject().Key("name").String(n.name).Key("type").String(n.type).EndObject();
    }
    j.EndArray();
    j.Key("annotators").BeginArray();
    for (const AnnotatorRecord& a : host.annotators) {
        j.BeginObject().Key("name").String(a.name).Key("active").Bool(a.active).EndObject();
    }
    j.EndArray();
    j.Key("panels").BeginArray();
    for (const PanelRecord& p : host.panels) {
        j.BeginObject()
            .Key("id")
            .String(p.panelId)
            .Key("title")
            .String(p.title)
            .Key("states")
            .Int(p.states)
            .Key("minWidth")
            .Int(p.minSize.width)
            .Key("minHeight")
            .Int(p.minSize.height)
            .Key("width")
            .Int(p.size.width)
            .Key("height")
            .Int(p.size.height)
            .Key("resizable")
            .Bool(p.resizable)
            .Key("shown")
            .Bool(p.shown)
            .Key("destroyed")
            .Bool(p.destroyed)
            .Key("hasFlyoutHandler")
            .Bool(p.flyoutHandler != nullptr)
            .Key("flyout")
            .BeginArray();
        for (const FlyoutRecord& f : host.flyouts) {
            if (f.id != p.flyout) continue;
            for (const auto& [id, text] : f.items)
                j.BeginObject().Key("id").Int(id).Key("text").String(text).EndObject();
        }
        j.EndArray().EndObject();
    }
    j.EndArray();
    j.Key("timers").BeginArray();
    for (const TimerRecord& t : host.timers) {
        j.BeginObject()
            .Key("name")
            .String(t.name)
            .Key("period")
            .Int(t.period)
            .Key("active")
            .Bool(t.active)
            .EndObject();
    }
    j.EndArray();
    j.Key("panelMessages").BeginArray();
    for (const auto& [ext, visible] : host.extensionVisibility) {
        j.BeginObject().Key("extension").String(ext).Key("visible").Bool(visible).EndObject();
    }
    j.EndArray();
    j.Key("actions").BeginArray();
    for (const ActionRecord& a : host.actions) {
        j.BeginObject()
            .Key("event")
            .String(a.event)
            .Key("dialogMode")
            .Int(a.dialogMode)
            .Key("parameters")
            .BeginObject();
        for (const auto& [k, v] : a.parameters) j.Key(k).String(v);
        j.EndObject().EndObject();
    }
    j.EndArray();
    j.Key("cursor").Int(host.currentCursor);
    j.Key("invalidated").BeginArray();
    for (const ViewRect& r : host.invalidatedRects)
        j.BeginArray().Int(r.left).Int(r.top).Int(r.right).Int(r.bottom).EndArray();
    j.EndArray();
    j.Key("undoText")
        .String(host.Journal().undoText)
        .Key("redoText")
        .String(host.Journal().redoText);
    j.Key("drawPasses")
        .Int(host.drawPasses)
        .Key("drawCalls")
        .Int(static_cast<std::int64_t>(host.drawing.size()));
    j.EndObject();
    return j.Text();
}

std::string WriteLogLines(const HostApp& host)
{
    std::string out;
    for (const std::string& l : host.LogLines()) out += l + "\n";
    return out;
}

}  // namespace hostsim
