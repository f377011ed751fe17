/*
 * Renders a Document into one SVG string. WriteDocumentSvg sizes a frame around the artboards, the
 * top-level artwork (through GrowByArt) and the view, and adds a 10-unit margin. It then hands
 * each visible layer's top-level art to SvgWriter::Art, which recurses through groups and appends
 * paths, compounds, clips, text, placed pictures and symbols to its buffer. An overlay of
 * artboards, view and selected anchors is written last, so it lies above the artwork. Artwork y
 * grows upward and SVG y downward, so every y written is negated, and colours of every model go
 * through ColorToRgb to #rrggbb.
 */
#include "hostsim/SvgWriter.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "ArtTree.h"
#include "SvgText.h"
#include "hostsim/Geometry.h"
#include "hostsim/PlacedFiles.h"
#include "hostsim/TextCharacters.h"
#include "platform/CodePage.h"
#include "platform/Files.h"

namespace hostsim {

// Each component is clamped to [0, 1], with NaN or infinity counting as 0. Gray and CMYK values
// are ink amounts: gray 0.25 gives 0.75 on every channel, and cyan 0.5 with black 0.2 gives red (1
// - 0.5) * 0.8 = 0.4. Any other kind comes out as mid gray.
RgbValues ColorToRgb(const Color& c)
{
    auto clamp = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
    double r = 0, g = 0, b = 0;
    switch (c.kind) {
        case kGrayColor:
            r = g = b = 1.0 - clamp(c.gray);
            break;
        case kFourColor: {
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
            r = g = b = 0.5;
            break;
    }
    return {r, g, b};
}

std::string SvgColor(const Color& c)
{
    const auto [r, g, b] = ColorToRgb(c);
    // Clamping keeps each channel within 0..255, so the text is seven characters and fits the
    // buffer with its terminator; 0.4 * 255 rounds to 102, written 66.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", static_cast<unsigned>(std::lround(r * 255)),
                  static_cast<unsigned>(std::lround(g * 255)),
                  static_cast<unsigned>(std::lround(b * 255)));
    return buf;
}

namespace {

std::string Num(double v) { return SvgNumber(v); }

// Every span between consecutive anchors becomes a cubic from the first anchor's out handle and
// the second anchor's in handle, so corner anchors, whose handles lie on the anchor, draw straight
// lines. A closed path adds the span from the last anchor back to the first before Z; a single
// closed anchor gives only M and Z. Points go through m, then y is negated.
std::string PathData(const std::vector<PathSegment>& segs, bool closed,
                     const TransformMatrix& m = {})
{
    if (segs.empty()) return "";
    auto pt = [&](const ArtworkPoint& p) {
        const ArtworkPoint q = Transform(m, p);
        return Num(q.x) + " " + Num(-q.y);
    };
    std::string d = "M" + pt(segs[0].p);
    auto piece = [&](const PathSegment& a, const PathSegment& b) {
        d += " C" + pt(a.out) + " " + pt(b.in) + " " + pt(b.p);
    };
    for (std::size_t i = 1; i < segs.size(); ++i) piece(segs[i - 1], segs[i]);
    if (closed) {
        if (segs.size() > 1) piece(segs.back(), segs.front());
        d += " Z";
    }
    return d;
}

// Dash entries are capped at kMaxDashCount, and the offset is written only when it is nonzero. Cap
// or join indices out of range clamp to the nearest name, so 5 picks square and bevel.
std::string PaintAttrs(const PathStyle& s, const std::string& fillRule = "")
{
    std::string a;
    a += " fill=\"" + (s.fillPaint ? SvgColor(s.fill.color) : std::string("none")) + "\"";
    if (!fillRule.empty()) a += " fill-rule=\"" + fillRule + "\"";
    if (s.strokePaint) {
        a += " stroke=\"" + SvgColor(s.stroke.color) + "\" stroke-width=\"" + Num(s.stroke.width) +
             "\"";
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
        a += std::string(" stroke-linecap=\"") + caps[std::clamp(s.stroke.cap, 0, 2)] + "\"";
        a += std::string(" stroke-linejoin=\"") + joins[std::clamp(s.stroke.join, 0, 2)] + "\"";
        a += " stroke-miterlimit=\"" + Num(s.stroke.miterLimit) + "\"";
    } else {
        a += " stroke=\"none\"";
    }
    return a;
}

// Each shape keeps its own paint; only its points are mapped through m.
void SymbolShapes(std::string& out, const Symbol& sym, const TransformMatrix& m)
{
    for (const SymbolShape& sh : sym.shapes) {
        out += "<path d=\"" + PathData(sh.segments, sh.closed, m) + "\"" + PaintAttrs(sh.style) +
               "/>\n";
    }
}

// Where a point text goes: x and y at its anchor, or the transform of a text that was scaled,
// turned or flipped (SVG's y runs down: the matrix is mirrored).
std::string TextPlacement(const Art& text)
{
    const TransformMatrix m = TextMatrix(text);
    // Only the linear part is tested, so a text that is moved but not scaled or turned keeps plain
    // x and y.
    if (m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1) {
        return " x=\"" + Num(m.tx) + "\" y=\"" + Num(-m.ty) + "\"";
    }
    // 0 - v rather than -v: no "-0" for a zero.
    return " transform=\"matrix(" + Num(m.a) + " " + Num(0.0 - m.b) + " " + Num(0.0 - m.c) + " " +
           Num(m.d) + " " + Num(m.tx) + " " + Num(0.0 - m.ty) + ")\"";
}

// A font's full name names a face ("LM Roman 10 Italic"); viewers look fonts up by family, so
// the name without its style word follows it.
std::string_view StyleWord(std::string_view fullName)
{
    // Longer words come before their endings (Bold Italic before Italic), so a bold italic face
    // yields the whole two-word style. A name no longer than the word itself is not matched, so
    // the family is never left empty.
    for (std::string_view word :
         {" Regular", " Bold Italic", " Bold Oblique", " Italic", " Oblique", " Bold"}) {
        if (fullName.size() > word.size() && fullName.ends_with(word)) return word;
    }
    return {};
}

std::string FontFamily(std::string_view fullName)
{
    const std::string_view word = StyleWord(fullName);
    // With a style word the attribute lists the face and then the family, as 'LM Roman 10 Italic',
    // 'LM Roman 10'. Single quotes are used because the value sits inside a double-quoted
    // attribute.
    if (word.empty()) return XmlEscape(fullName);
    return "'" + XmlEscape(fullName) + "', '" +
           XmlEscape(fullName.substr(0, fullName.size() - word.size())) + "'";
}

// The style and weight of a face, from its style word or the host's faux styles.
std::string FontStyle(std::string_view fullName, bool fauxBold, bool fauxItalic)
{
    const std::string_view word = StyleWord(fullName);
    // Regular sets neither; Bold Italic sets both.
    const bool italic = fauxItalic || word.ends_with(" Italic") || word.ends_with(" Oblique");
    const bool bold = fauxBold || word.starts_with(" Bold");
    return std::string(italic ? " font-style=\"italic\"" : "") +
           (bold ? " font-weight=\"bold\"" : "");
}

// Collects markup for art in out_; host_ and doc_ are references, so both must outlive the writer.
class SvgWriter {
public:
    SvgWriter(const HostApp& host, const Document& doc) : host_(host), doc_(doc) {}

    // The text, in runs of one colour when characters have fills of their own (a surrogate pair
    // stays in the run of its first unit).
    std::string TextContent(const hostsim::Art& a) const
    {
        // Without per-character fills the whole text is one escaped string and takes the fill
        // given on the <text> element.
        if (!HasLocalFills(a)) return XmlEscape(platform::Utf16ToUtf8(a.text));
        std::string out;
        std::size_t i = 0;
        while (i < a.text.size()) {
            const std::string colour = SvgColor(CharacterFill(doc_, a, i));
            std::size_t end = i + 1;
            // A run grows while the next unit is a low surrogate (0xDC00 to 0xDFFF) or gives the
            // same #rrggbb text, so fills that round to one colour share a tspan: red a, red b and
            // blue c make two tspans.
            while (end < a.text.size() && ((a.text[end] >= 0xDC00 && a.text[end] <= 0xDFFF) ||
                                           SvgColor(CharacterFill(doc_, a, end)) == colour)) {
                ++end;
            }
            out += "<tspan fill=\"" + colour + "\">" +
                   XmlEscape(platform::Utf16ToUtf8(a.text.substr(i, end - i))) + "</tspan>";
            i = end;
        }
        return out;
    }

    void Art(const hostsim::Art& a)
    {
        // A hidden group is skipped together with all its children.
        if (a.userAttrs & kArtHidden) return;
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
                // The data of all path children joins into one path with even-odd filling and the
                // first path child's style. Other children are ignored, and with no path child
                // nothing is written.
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
                // Clip children are gathered into one clipPath named after the group; they are
                // never drawn as art, since Art returns early for them. A clipped group without a
                // usable clip path is drawn unclipped.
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
                // Without a character style or a known font the family is sans-serif; a style with
                // no font looks up font id 0.
                const CharStyleDef* s = doc_.FindCharStyle(a.charStyle);
                std::string font = "sans-serif";
                bool fauxBold = false;
                bool fauxItalic = false;
                if (s != nullptr) {
                    if (const FontInfo* f = host_.FindFont(s->features.font.value_or(0))) {
                        font = f->fullName;
                    }
                    fauxBold = s->features.fauxBold.value_or(false);
                    fauxItalic = s->features.fauxItalic.value_or(false);
                }
                out_ += "<text" + id + TextPlacement(a) + " font-family=\"" + FontFamily(font) +
                        "\"" + FontStyle(font, fauxBold, fauxItalic) + " font-size=\"" +
                        Num(TextSize(doc_, a)) + "\" fill=\"" + SvgColor(StyleFill(doc_, a)) +
                        "\">" + TextContent(a) + "</text>\n";
                break;
            }
            case ArtKind::Placed: {
                // The frame is always drawn as a dashed gray rectangle of placedBounds, its height
                // being top minus bottom because top is the larger y. The picture, when readable,
                // sits beneath it in the group.
                const ArtworkRect& r = a.placedBounds;
                out_ += "<g" + id + "><title>" + XmlEscape(a.file) + "</title>" + PlacedPicture(a) +
                        "<rect x=\"" + Num(r.left) + "\" y=\"" + Num(-r.top) + "\" width=\"" +
                        Num(r.right - r.left) + "\" height=\"" + Num(r.top - r.bottom) +
                        "\" fill=\"none\" stroke=\"#808080\" stroke-dasharray=\"4,2\"/></g>\n";
                break;
            }
            case ArtKind::Symbol: {
                out_ += "<g" + id + ">\n";
                if (const Symbol* sym = host_.FindSymbol(a.symbol))
                    SymbolShapes(out_, *sym, a.matrix);
                out_ += "</g>\n";
                break;
            }
        }
    }

    // A placed PNG or JPEG as an image in its frame: the picture (w x h points, its top left at
    // (0, 0), y down) mapped through the placement to the writer's coordinates (y down).
    static std::string PlacedPicture(const hostsim::Art& a)
    {
        // Only PNG and JPEG are embedded; any other kind, or a file that cannot be read, adds
        // nothing.
        const std::optional<PlacedFileInfo> info = ReadPlacedFile(a.file);
        if (!info || (info->kind != PlacedFileKind::Png && info->kind != PlacedFileKind::Jpeg))
            return "";
        const std::optional<std::string> bytes = platform::ReadWholeFile(a.file);
        if (!bytes) return "";
        const TransformMatrix& m = a.matrix;
        const double h = info->size.height;
        // g_base64_encode allocates the text; it is copied into data and freed at once.
        gchar* base64 =
            g_base64_encode(reinterpret_cast<const guchar*>(bytes->data()), bytes->size());
        const std::string data = base64;
        g_free(base64);
        // 0 - v rather than -v: no "-0" in the text.
        const auto neg = [](double v) { return 0.0 - v; };
        // A picture point (u, v) is first flipped to (u, h - v), then mapped by m and y-negated,
        // giving matrix(a, -b, -c, d, c h + tx, -(d h + ty)). With m the identity and h 100, the
        // translation is (0, -100): the picture's top sits at artwork y 100 and its bottom at 0.
        return "<image transform=\"matrix(" + Num(m.a) + "," + Num(neg(m.b)) + "," + Num(neg(m.c)) +
               "," + Num(m.d) + "," + Num(m.c * h + m.tx) + "," + Num(neg(m.d * h + m.ty)) +
               ")\" width=\"" + Num(info->size.width) + "\" height=\"" + Num(h) +
               "\" preserveAspectRatio=\"none\" href=\"data:image/" +
               (info->kind == PlacedFileKind::Png ? "png" : "jpeg") + ";base64," + data + "\"/>";
    }

    void Arrowheads(const hostsim::Art& a)
    {
        // Each arrowhead is drawn after its path, so it lies on top, inside its own group.
        for (const PlacedArrowhead& arrow : PathArrowheads(host_, a)) {
            out_ += "<g class=\"arrowhead\">\n";
            SymbolShapes(out_, *arrow.symbol, arrow.matrix);
            out_ += "</g>\n";
        }
    }

    // Returned as a mutable reference so WriteDocumentSvg can wrap each layer's art in its own
    // group in the same buffer.
    std::string& Out() { return out_; }

private:
    const HostApp& host_;
    const Document& doc_;
    std::string out_;
};

// Paths use their curve bounds, grown on every side by the full stroke width when stroked. Groups
// and compounds add only through their children, and any other kind uses host.ArtBounds. Children
// are visited whatever their attributes.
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
        // Art y grows upward, so the top edge is padded upward and the bottom edge downward.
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
    for (const ArtworkRect& r : doc.artboards) {
        IncludePoint(&frame, &empty, r.left, r.top);
        IncludePoint(&frame, &empty, r.right, r.bottom);
    }
    // Only art whose parent has parent 0 starts a walk. GrowByArt recurses from it, so nested art
    // is counted through its top-level ancestor.
    for (ObjectId id : DocumentOrder(doc)) {
        const Art* a = doc.FindArt(id);
        if (a != nullptr && doc.FindArt(a->parent) != nullptr &&
            doc.FindArt(a->parent)->parent == 0) {
            GrowByArt(host, doc, *a, &frame, &empty);
        }
    }
    const ArtworkRect view = ViewBounds(doc.view);
    IncludePoint(&frame, &empty, view.left, view.top);
    IncludePoint(&frame, &empty, view.right, view.bottom);
    // The viewBox y is the negated top, since y is flipped. A frame from (0, 0) to (200, 100)
    // gives viewBox -10 -110 220 120.
    const double margin = 10.0;
    const double x = frame.left - margin;
    const double y = -frame.top - margin;
    const double w = frame.right - frame.left + 2 * margin;
    const double h = frame.top - frame.bottom + 2 * margin;
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + Num(x) + " " +
                      Num(y) + " " + Num(w) + " " + Num(h) + "\" width=\"" + Num(w) +
                      "\" height=\"" + Num(h) + "\">\n";
    out += "<title>" + XmlEscape(doc.name) + "</title>\n";
    // A white background fills the whole viewBox beneath the art.
    out += "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) + "\" height=\"" +
           Num(h) + "\" fill=\"#ffffff\"/>\n";
    SvgWriter writer(host, doc);
    // Invisible layers write nothing, not even their group. A layer's root art is not drawn
    // itself; only its children are drawn, in order.
    for (const Layer& l : doc.layers) {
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
        // Anchor marks are 4-unit squares centred on each anchor of every selected path, found in
        // document order.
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

}  // namespace hostsim
