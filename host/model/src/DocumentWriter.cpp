/*
 * Turns the host's state into text for inspection: a JSON snapshot, an SVG of one document, an SVG
 * of the recorded draw calls, and the log. The JSON covers open documents with their layers, art,
 * symbols and character styles, plus the host's tools, menus, panels, timers and other records.
 * WriteStateJson calls WriteArtJson for each top-level art, which recurses into children and uses
 * WriteColorJson for paint. WriteDocumentSvg first sizes a frame with GrowByArt, hands each
 * visible layer's art to SvgWriter for paths, paint, symbols and arrowheads, then adds an overlay.
 * Artwork y points up, so the document SVG negates every y.
 */
#include "hostsim/DocumentWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "ArtTree.h"
#include "hostsim/Geometry.h"
#include "hostsim/Json.h"
#include "platform/CodePage.h"

namespace hostsim {

namespace {

std::string Utf8(const std::u16string& s) { return platform::Utf16ToUtf8(s); }

void RectJson(JsonBuilder& j, const ArtworkRect& r)
{
    j.BeginArray().Number(r.left).Number(r.top).Number(r.right).Number(r.bottom).EndArray();
}

// Open documents are searched before source documents; an unknown id yields an empty name.
std::string SymbolName(const HostApp& host, ObjectId id)
{
    for (const auto* list : {&host.Documents(), &host.SourceDocuments()}) {
        for (const Document& d : *list) {
            if (const Symbol* s = d.FindSymbol(id)) return Utf8(s->name);
        }
    }
    return "";
}

const Symbol* FindSymbol(const HostApp& host, ObjectId id)
{
    for (const auto* list : {&host.Documents(), &host.SourceDocuments()}) {
        for (const Document& d : *list) {
            if (const Symbol* s = d.FindSymbol(id)) return s;
        }
    }
    return nullptr;
}

// Font ids are 1-based indexes into host.Fonts(): id 3 reads Fonts()[2]. An absent id, 0, or an id
// past the end of the list gives an empty name.
std::string FontName(const HostApp& host, std::optional<ObjectId> font)
{
    if (!font || *font == 0 || *font > host.Fonts().size()) return "";
    return host.Fonts()[*font - 1].postScriptName;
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
    // At most kMaxDashCount entries are written even if length is larger; a length of 0 or less
    // gives an empty array.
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
    // Each color kind writes its own channel keys; kinds not listed here are written as other,
    // with no channels.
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

// Builds one art's object and, for groups and compounds, the objects of all its children by
// recursion, so nesting in the output follows the tree; missing child ids are skipped.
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
    // The bounds key appears only when ArtBounds succeeds, so a group with no bounded child has no
    // bounds key.
    if (host.ArtBounds(doc, a, &b)) {
        j.Key("bounds");
        RectJson(j, b);
    }
    switch (a.kind) {
        case ArtKind::Path: {
            j.Key("closed").Bool(a.closed).Key("clip").Bool(a.isClip).Key("segments").BeginArray();
            // Each segment is a seven-entry array: anchor x and y, in-handle x and y, out-handle x
            // and y, then the corner flag.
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
            // Fill and stroke are written as null when not painted, rather than being left out.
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
                // Arrowheads appear only when the art has effects and FindArrowheads finds
                // arrowhead data. A symbol id of 0 at either end is written as null, and an id
                // with no symbol found gives an empty name.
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
            // Font and fill come only from the named character style. Without one, the font is
            // empty and the fill is null, although the SVG writer then draws black sans-serif.
            const CharStyleDef* s = doc.FindCharStyle(a.charStyle);
            j.Key("font").String(s != nullptr ? FontName(host, s->features.font) : "");
            // The size comes from TextSize, the same value that ArtBounds and the SVG writer use.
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
    // Children are written after the kind-specific keys, for both groups and compounds.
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
        // The current flag is true only for the document whose id matches host.CurrentDocument();
        // with no current document, every entry is false.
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
        // The bounds entry is the rectangle that ViewBounds computes from the stored view state.
        RectJson(j, ViewBounds(d.view));
        j.EndObject();
        // currentLayer is an index into layers, not a layer id.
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
            // Only the top-level art of each layer is listed here; deeper art is nested under
            // children.
            if (const Art* root = d.FindArt(l.root)) {
                for (ObjectId c : root->children) {
                    if (const Art* a = d.FindArt(c)) j.Raw(WriteArtJson(host, d, *a));
                }
            }
            j.EndArray().EndObject();
        }
        j.EndArray();
        j.Key("symbols").BeginArray();
        // Symbols are summarized by name, listed flag and shape count; their geometry is not
        // written.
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
            // An unset size or fill is written as null, which tells it apart from a set value.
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
        // Items come from every flyout record whose id equals the panel's flyout, so repeated
        // records each contribute their items, in list order.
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
    j.Key("undoText").String(host.undoText).Key("redoText").String(host.redoText);
    // drawCalls counts the recorded draw calls, the same list that WritePreviewSvg renders.
    j.Key("drawPasses")
        .Int(host.drawPasses)
        .Key("drawCalls")
        .Int(static_cast<std::int64_t>(host.drawing.size()));
    j.EndObject();
    return j.Text();
}

// ---- SVG

std::string SvgColor(const Color& c)
{
    // Channels are clamped to 0..1, and non-finite values count as 0 before conversion.
    auto clamp = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
    double r = 0, g = 0, b = 0;
    switch (c.kind) {
        case kGrayColor:
            // Gray is treated as ink: 0 is white and 1.0 is black, #000000.
            r = g = b = 1.0 - clamp(c.gray);
            break;
        case kFourColor: {
            // A plain conversion without color management. Cyan 1 with no other ink gives r 0, g
            // 1, b 1, which is #00ffff; black 1 gives #000000 whatever the other inks are.
            const double k = 1.0 - clamp(c.black);
            r = (1.0 - clamp(c.cyan)) * k;
            g = (1.0 - clamp(c.magenta)) * k;
            b = (1.0 - clamp(c.yellow)) * k;
            break;
        }
        case kThreeColor:
            r = clamp(c.red);
            g = clamp(c.green);
            b = clamp(c.blue);
            break;
        default:
            // Unknown kinds show as mid gray: 0.5 times 255 rounds to 128, giving #808080.
            r = g = b = 0.5;
            break;
    }
    // Eight bytes hold the # sign, six hex digits and the terminator; clamping keeps each channel
    // at two digits.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", static_cast<unsigned>(std::lround(r * 255)),
                  static_cast<unsigned>(std::lround(g * 255)),
                  static_cast<unsigned>(std::lround(b * 255)));
    return buf;
}

namespace {

// Numbers in SVG use the same formatting as JSON numbers.
std::string Num(double v) { return JsonNumber(v); }

// Escapes the characters that matter inside double-quoted attributes and element text; apostrophes
// pass through unchanged.
std::string XmlEscape(std::string_view s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Path data of segments in SVG coordinates (y flipped) after the transform.
std::string PathData(const std::vector<PathSegment>& segs, bool closed,
                     const TransformMatrix& m = {})
{
    // An empty segment list gives empty path data.
    if (segs.empty()) return "";
    auto pt = [&](const ArtworkPoint& p) {
        const ArtworkPoint q = Transform(m, p);
        // Points pass through the matrix first, then y is negated, so an artwork y of 5 is written
        // as -5.
        return Num(q.x) + " " + Num(-q.y);
    };
    std::string d = "M" + pt(segs[0].p);
    auto piece = [&](const PathSegment& a, const PathSegment& b) {
        d += " C" + pt(a.out) + " " + pt(b.in) + " " + pt(b.p);
    };
    // Every piece is a cubic C from the previous out handle and the next in handle to the next
    // anchor, so even straight pieces are written as curves.
    for (std::size_t i = 1; i < segs.size(); ++i) piece(segs[i - 1], segs[i]);
    if (closed) {
        // A closed path adds a piece back to the first anchor before Z; a single closed segment is
        // only its move and Z.
        if (segs.size() > 1) piece(segs.back(), segs.front());
        d += " Z";
    }
    return d;
}

std::string PaintAttrs(const PathStyle& s, const std::string& fillRule = "")
{
    std::string a;
    // Without fill paint the fill is written as none rather than left out, since SVG would
    // otherwise fill black.
    a += " fill=\"" + (s.fillPaint ? SvgColor(s.fill.color) : std::string("none")) + "\"";
    // An empty fillRule leaves SVG's default nonzero rule in force.
    if (!fillRule.empty()) a += " fill-rule=\"" + fillRule + "\"";
    if (s.strokePaint) {
        a += " stroke=\"" + SvgColor(s.stroke.color) + "\" stroke-width=\"" + Num(s.stroke.width) +
             "\"";
        // Dash attributes appear only for a positive length, capped at kMaxDashCount, and an
        // offset appears only when it is nonzero.
        if (s.stroke.dash.length > 0) {
            a += " stroke-dasharray=\"";
            for (int i = 0; i < s.stroke.dash.length && i < kMaxDashCount; ++i) {
                if (i > 0) a += ",";
                a += Num(s.stroke.dash.array[i]);
            }
            a += "\"";
            if (s.stroke.dash.offset != 0.0)
                a += " stroke-dashoffset=\"" + Num(s.stroke.dash.offset) + "\"";
        }
        static const char* caps[] = {"butt", "round", "square"};
        static const char* joins[] = {"miter", "round", "bevel"};
        // Cap and join values outside 0..2 are clamped to the nearest name, so a cap of 5 writes
        // square.
        a += std::string(" stroke-linecap=\"") + caps[std::clamp(s.stroke.cap, 0, 2)] + "\"";
        a += std::string(" stroke-linejoin=\"") + joins[std::clamp(s.stroke.join, 0, 2)] + "\"";
        a += " stroke-miterlimit=\"" + Num(s.stroke.miterLimit) + "\"";
    } else {
        a += " stroke=\"none\"";
    }
    return a;
}

void SymbolShapes(std::string& out, const Symbol& sym, const TransformMatrix& m)
{
    // Each shape becomes its own path with its own paint. The matrix moves only the points, so
    // stroke widths are not scaled.
    for (const SymbolShape& sh : sym.shapes) {
        out += "<path d=\"" + PathData(sh.segments, sh.closed, m) + "\"" + PaintAttrs(sh.style) +
               "/>\n";
    }
}

// The arrowhead at one end: tip at the end anchor, pointing away from the path.
void Arrowhead(std::string& out, const HostApp& host, ObjectId symbol, double scale,
               const ArtworkPoint& tip, const ArtworkPoint& from, double width)
{
    const Symbol* sym = FindSymbol(host, symbol);
    if (sym == nullptr) return;
    // The direction runs from the neighboring point toward the tip; a zero or NaN length falls
    // back to the positive x direction.
    double dx = tip.x - from.x, dy = tip.y - from.y;
    const double len = std::hypot(dx, dy);
    if (!(len > 0.0)) {
        dx = 1.0;
        dy = 0.0;
    } else {
        dx /= len;
        dy /= len;
    }
    // scale is a percentage of the stroke width, so width 2 and scale 150 draw the symbol at 3
    // times its own size.
    const double s = width * scale / 100.0;
    // Turns the symbol so its positive x axis points along the direction, scales it by s, and
    // moves its origin to the tip.
    const TransformMatrix m{dx * s, dy * s, -dy * s, dx * s, tip.x, tip.y};
    out += "<g class=\"arrowhead\">\n";
    SymbolShapes(out, *sym, m);
    out += "</g>\n";
}

// The point a path end's direction comes from: the nearest handle or anchor that differs.
ArtworkPoint EndDirectionSource(const std::vector<PathSegment>& segs, bool atEnd)
{
    // Needs at least two segments; Arrowheads checks this before calling.
    const std::size_t n = segs.size();
    const PathSegment& endSeg = atEnd ? segs[n - 1] : segs[0];
    const PathSegment& next = atEnd ? segs[n - 2] : segs[1];
    // The candidates run from nearest to farthest: the end's own handle, the neighbor's handle
    // facing it, then the neighbor's anchor. If all of them sit on the end anchor, next.p is
    // returned anyway, and Arrowhead then falls back to the x direction.
    const ArtworkPoint candidates[3] = {atEnd ? endSeg.in : endSeg.out, atEnd ? next.out : next.in,
                                        next.p};
    for (const ArtworkPoint& c : candidates) {
        if (c.x != endSeg.p.x || c.y != endSeg.p.y) return c;
    }
    return next.p;
}

// Walks one document's art tree and appends SVG elements to out_. It keeps no other state, so
// WriteDocumentSvg reads Out() once all layers are written.
class SvgWriter {
public:
    SvgWriter(const HostApp& host, const Document& doc) : host_(host), doc_(doc) {}

    void Art(const hostsim::Art& a)
    {
        // Hidden art is skipped together with all its children.
        if (a.userAttrs & kArtHidden) return;
        // Element ids are art- followed by the art id, and selected art is marked with
        // data-selected.
        const std::string id = " id=\"art-" + std::to_string(a.id) + "\"" +
                               ((a.userAttrs & kArtSelected) ? " data-selected=\"true\"" : "");
        switch (a.kind) {
            case ArtKind::Path:
                if (a.isClip) return;  // drawn as the clip of its group
                out_ += "<path" + id + " d=\"" + PathData(a.segments, a.closed) + "\"" +
                        PaintAttrs(a.style, a.style.evenOdd ? "evenodd" : "") + "/>\n";
                Arrowheads(a);
                break;
            case ArtKind::Compound: {
                // All path children share one path element, painted with the first path child's
                // style and the even-odd rule whatever their own styles. Children that are not
                // paths are dropped, and a compound without path children writes nothing.
                std::string d;
                const PathStyle* style = nullptr;
                for (ObjectId c : a.children) {
                    const hostsim::Art* child = doc_.FindArt(c);
                    if (child == nullptr || child->kind != ArtKind::Path) continue;
                    if (style == nullptr) style = &child->style;
                    if (!d.empty()) d += " ";
                    d += PathData(child->segments, child->closed);
                }
                if (style != nullptr)
                    out_ +=
                        "<path" + id + " d=\"" + d + "\"" + PaintAttrs(*style, "evenodd") + "/>\n";
                break;
            }
            case ArtKind::Group: {
                std::string clip;
                // All clip children of the group merge into one clipPath named clip- followed by
                // the group id; if there is none, the group is drawn unclipped.
                if (a.clipped) {
                    std::string d;
                    for (ObjectId c : a.children) {
                        const hostsim::Art* child = doc_.FindArt(c);
                        if (child != nullptr && child->kind == ArtKind::Path && child->isClip) {
                            d += (d.empty() ? "" : " ") + PathData(child->segments, child->closed);
                        }
                    }
                    if (!d.empty()) {
                        const std::string cid = "clip-" + std::to_string(a.id);
                        out_ += "<clipPath id=\"" + cid + "\"><path d=\"" + d + "\"/></clipPath>\n";
                        clip = " clip-path=\"url(#" + cid + ")\"";
                    }
                }
                out_ += "<g" + id + clip + ">\n";
                for (ObjectId c : a.children) {
                    if (const hostsim::Art* child = doc_.FindArt(c)) Art(*child);
                }
                out_ += "</g>\n";
                break;
            }
            case ArtKind::Text: {
                const CharStyleDef* s = doc_.FindCharStyle(a.charStyle);
                // The defaults apply to text with no character style: sans-serif and gray 1.0,
                // which is black.
                std::string font = "sans-serif";
                Color fill;
                fill.kind = kGrayColor;
                fill.gray = 1.0;
                if (s != nullptr) {
                    // Font ids are 1-based, as in the JSON writer.
                    if (s->features.font && *s->features.font <= host_.Fonts().size()) {
                        font = host_.Fonts()[*s->features.font - 1].fullName;
                    }
                    if (s->features.fillColor) fill = *s->features.fillColor;
                }
                // The anchor is the start of the baseline, with its y negated like the path
                // points.
                out_ += "<text" + id + " x=\"" + Num(a.anchor.x) + "\" y=\"" + Num(-a.anchor.y) +
                        "\" font-family=\"" + XmlEscape(font) + "\" font-size=\"" +
                        Num(TextSize(doc_, a)) + "\" fill=\"" + SvgColor(fill) + "\">" +
                        XmlEscape(platform::Utf16ToUtf8(a.text)) + "</text>\n";
                break;
            }
            case ArtKind::Placed: {
                // Placed files are not loaded; the writer draws placedBounds as a dashed gray
                // frame, with the file name as its title.
                const ArtworkRect& r = a.placedBounds;
                out_ += "<g" + id + "><title>" + XmlEscape(a.file) + "</title><rect x=\"" +
                        Num(r.left) + "\" y=\"" + Num(-r.top) + "\" width=\"" +
                        Num(r.right - r.left) + "\" height=\"" + Num(r.top - r.bottom) +
                        "\" fill=\"none\" stroke=\"#808080\" stroke-dasharray=\"4,2\"/></g>\n";
                break;
            }
            case ArtKind::Symbol: {
                out_ += "<g" + id + ">\n";
                // Symbol art draws its symbol's shapes through the art's matrix; an unknown symbol
                // leaves an empty group.
                if (const Symbol* sym = FindSymbol(host_, a.symbol))
                    SymbolShapes(out_, *sym, a.matrix);
                out_ += "</g>\n";
                break;
            }
        }
    }

    void Arrowheads(const hostsim::Art& a)
    {
        // Arrowheads are drawn only on open, stroked paths of two or more segments whose effects
        // hold arrowhead data; the stroke width sets their size.
        if (!a.hasEffects || !a.style.strokePaint || a.segments.size() < 2 || a.closed) return;
        const auto arrows = FindArrowheads(a.effects);
        if (!arrows) return;
        const double w = a.style.stroke.width;
        // An end whose symbol id is 0 gets no arrowhead.
        if (arrows->startSymbol != 0) {
            Arrowhead(out_, host_, arrows->startSymbol, arrows->startScale, a.segments.front().p,
                      EndDirectionSource(a.segments, false), w);
        }
        if (arrows->endSymbol != 0) {
            Arrowhead(out_, host_, arrows->endSymbol, arrows->endScale, a.segments.back().p,
                      EndDirectionSource(a.segments, true), w);
        }
    }

    std::string& Out() { return out_; }

private:
    const HostApp& host_;
    const Document& doc_;
    std::string out_;
};

// Grows the frame by an art and all of its descendants. Paths use CurveBounds and are widened on
// every side by the full stroke width. Groups and compounds add nothing themselves, so a clipped
// group still widens the frame by everything it contains.
void GrowByArt(const HostApp& host, const Document& doc, const Art& a, ArtworkRect* r, bool* empty)
{
    ArtworkRect b;
    bool have = false;
    if (a.kind == ArtKind::Path)
        have = CurveBounds(a.segments, a.closed, &b);
    else if (a.kind != ArtKind::Group && a.kind != ArtKind::Compound)
        have = host.ArtBounds(doc, a, &b);
    if (have) {
        const double pad =
            a.kind == ArtKind::Path && a.style.strokePaint ? a.style.stroke.width : 0.0;
        IncludePoint(r, empty, b.left - pad, b.top + pad);
        IncludePoint(r, empty, b.right + pad, b.bottom - pad);
    }
    for (ObjectId c : a.children) {
        if (const Art* child = doc.FindArt(c)) GrowByArt(host, doc, *child, r, empty);
    }
}

}  // namespace

std::string WriteDocumentSvg(const HostApp& host, const Document& doc)
{
    bool empty = true;
    ArtworkRect frame;
    // The frame starts as the union of all artboards.
    for (const ArtworkRect& r : doc.artboards) {
        IncludePoint(&frame, &empty, r.left, r.top);
        IncludePoint(&frame, &empty, r.right, r.bottom);
    }
    // Only art directly under a layer root starts GrowByArt, which then covers the deeper art
    // itself. Visibility is not checked here, so hidden art still counts.
    for (ObjectId id : DocumentOrder(doc)) {
        const Art* a = doc.FindArt(id);
        if (a != nullptr && doc.FindArt(a->parent) != nullptr &&
            doc.FindArt(a->parent)->parent == 0) {
            GrowByArt(host, doc, *a, &frame, &empty);
        }
    }
    // The view rectangle is included so the overlay drawn below always fits inside the frame.
    const ArtworkRect view = ViewBounds(doc.view);
    IncludePoint(&frame, &empty, view.left, view.top);
    IncludePoint(&frame, &empty, view.right, view.bottom);
    // A 10-unit margin on every side. With one 612 by 792 artboard at the origin and smaller art
    // and view, x is -10, y is -802, w is 632 and h is 812.
    const double margin = 10.0;
    const double x = frame.left - margin;
    const double y = -frame.top - margin;
    const double w = frame.right - frame.left + 2 * margin;
    const double h = frame.top - frame.bottom + 2 * margin;
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + Num(x) + " " +
                      Num(y) + " " + Num(w) + " " + Num(h) + "\" width=\"" + Num(w) +
                      "\" height=\"" + Num(h) + "\">\n";
    out += "<title>" + XmlEscape(doc.name) + "</title>\n";
    // A white page background sits under everything.
    out += "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) + "\" height=\"" +
           Num(h) + "\" fill=\"#ffffff\"/>\n";
    SvgWriter writer(host, doc);
    for (const Layer& l : doc.layers) {
        // Hidden layers draw nothing.
        if (!l.visible) continue;
        writer.Out() += "<g class=\"layer\" data-name=\"" + XmlEscape(l.name) + "\">\n";
        if (const Art* root = doc.FindArt(l.root)) {
            for (ObjectId c : root->children) {
                if (const Art* a = doc.FindArt(c)) writer.Art(*a);
            }
        }
        writer.Out() += "</g>\n";
    }
    out += writer.Out();
    // The overlay is drawn last so it sits above all art: artboards, the view, and the anchors of
    // selected paths.
    out += "<g id=\"host-overlay\" fill=\"none\">\n";
    for (const ArtworkRect& r : doc.artboards) {
        out += "<rect class=\"artboard\" x=\"" + Num(r.left) + "\" y=\"" + Num(-r.top) +
               "\" width=\"" + Num(r.right - r.left) + "\" height=\"" + Num(r.top - r.bottom) +
               "\" stroke=\"#b0b0b0\" stroke-width=\"0.5\"/>\n";
    }
    const ArtworkRect v = ViewBounds(doc.view);
    out += "<rect class=\"view\" x=\"" + Num(v.left) + "\" y=\"" + Num(-v.top) + "\" width=\"" +
           Num(v.right - v.left) + "\" height=\"" + Num(v.top - v.bottom) +
           "\" stroke=\"#3080ff\" stroke-width=\"0.5\" stroke-dasharray=\"6,3\"/>\n";
    for (ObjectId id : DocumentOrder(doc)) {
        const Art* a = doc.FindArt(id);
        // Each selected path gets a 4 by 4 square centered on each of its anchors.
        if (a == nullptr || a->kind != ArtKind::Path || !(a->userAttrs & kArtSelected)) continue;
        for (const PathSegment& s : a->segments) {
            out += "<rect class=\"selected-anchor\" x=\"" + Num(s.p.x - 2) + "\" y=\"" +
                   Num(-s.p.y - 2) +
                   "\" width=\"4\" height=\"4\" stroke=\"#3080ff\" stroke-width=\"0.5\"/>\n";
        }
    }
    out += "</g>\n</svg>\n";
    return out;
}

// Renders the draw calls recorded in host.drawing in view coordinates, with y pointing down and no
// flip. The SVG is sized to the current document's view, or to a default ViewState when no
// document is open.
std::string WritePreviewSvg(const HostApp& host)
{
    const Document* doc = host.CurrentDocument();
    const ViewState view = doc != nullptr ? doc->view : ViewState{};
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                      std::to_string(view.width) + " " + std::to_string(view.height) +
                      "\" width=\"" + std::to_string(view.width) + "\" height=\"" +
                      std::to_string(view.height) + "\">\n";
    auto rgb = [](const RgbColor& c) {
        char buf[8];
        // Channels are 16-bit and keep their high byte, so 0xffff writes ff and 0x8000 writes 80.
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.red >> 8, c.green >> 8, c.blue >> 8);
        return std::string(buf);
    };
    auto pt = [](const ViewPoint& p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
    for (const DrawCall& c : host.drawing) {
        std::string paint;
        if (c.fill) {
            paint = " fill=\"" + rgb(c.color) + "\" stroke=\"none\"";
        } else {
            paint = " fill=\"none\" stroke=\"" + rgb(c.color) + "\" stroke-width=\"" +
                    Num(c.width) + "\"";
            // Dashes apply only to strokes that have the dashed flag and a nonempty dash list.
            if (c.dashed && !c.dashes.empty()) {
                paint += " stroke-dasharray=\"";
                for (std::size_t i = 0; i < c.dashes.size(); ++i)
                    paint += (i ? "," : "") + Num(c.dashes[i]);
                paint += "\"";
            }
        }
        if (c.op == "bezier") {
            std::string d = "M" + pt(c.start);
            // Points are taken in threes, as two handles and an anchor; one or two leftover points
            // are ignored.
            for (std::size_t i = 0; i + 2 < c.points.size(); i += 3) {
                d += " C" + pt(c.points[i]) + " " + pt(c.points[i + 1]) + " " + pt(c.points[i + 2]);
            }
            out += "<path d=\"" + d + "\"" + paint + "/>\n";
        } else if (c.op == "line" && !c.points.empty()) {
            out += "<line x1=\"" + std::to_string(c.start.x) + "\" y1=\"" +
                   std::to_string(c.start.y) + "\" x2=\"" + std::to_string(c.points[0].x) +
                   "\" y2=\"" + std::to_string(c.points[0].y) + "\"" + paint + "/>\n";
        } else if (c.op == "rect") {
            // View rectangles grow downward, so the height is bottom minus top.
            out += "<rect x=\"" + std::to_string(c.rect.left) + "\" y=\"" +
                   std::to_string(c.rect.top) + "\" width=\"" +
                   std::to_string(c.rect.right - c.rect.left) + "\" height=\"" +
                   std::to_string(c.rect.bottom - c.rect.top) + "\"" + paint + "/>\n";
        } else if (c.op == "ellipse") {
            // The ellipse fills the call's rect: its center is the rect's middle and its radii are
            // half the rect's width and height.
            out += "<ellipse cx=\"" + Num((c.rect.left + c.rect.right) / 2.0) + "\" cy=\"" +
                   Num((c.rect.top + c.rect.bottom) / 2.0) + "\" rx=\"" +
                   Num((c.rect.right - c.rect.left) / 2.0) + "\" ry=\"" +
                   Num((c.rect.bottom - c.rect.top) / 2.0) + "\"" + paint + "/>\n";
        } else if (c.op == "text") {
            std::string font = "sans-serif";
            // Font ids are 1-based; 0, or an id past the end of the list, keeps sans-serif.
            if (c.font != 0 && c.font <= host.Fonts().size())
                font = host.Fonts()[c.font - 1].fullName;
            out += "<text x=\"" + std::to_string(c.start.x) + "\" y=\"" +
                   std::to_string(c.start.y) + "\" font-family=\"" + XmlEscape(font) +
                   "\" font-size=\"" + Num(c.fontSize) + "\" fill=\"" + rgb(c.color) + "\">" +
                   XmlEscape(c.text) + "</text>\n";
        }
    }
    out += "</svg>\n";
    return out;
}

std::string WriteLogLines(const HostApp& host)
{
    std::string out;
    // Each line ends with a newline, including the last one; no lines give an empty string.
    for (const std::string& l : host.LogLines()) out += l + "\n";
    return out;
}

}  // namespace hostsim
