/*
 * Turns the first page of a PDF into filled vector shapes in two stages. ReadPdfFirstPage loads
 * the file with poppler and reads the page size. When content is asked for, it renders the page
 * through a cairo SVG surface whose output is appended into PdfPage::svg. ReadPdfPageShapes then
 * parses that SVG with pugixml and hands the root to a ShapeReader. The reader first collects the
 * outlines of every symbol with an id, then walks the element tree, carrying the current transform
 * and inherited paint down through groups: runs of symbol uses, filled paths and rectangles, and
 * flattened stroke outlines become shapes in paint order.
 */
#include "PlacedPdf.h"

#include <cairo-svg.h>
#include <cairo.h>
#include <poppler.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

#include <pugixml.hpp>

#include "hostsim/Geometry.h"
#include "hostsim/SymbolLibrary.h"
#include "platform/Files.h"

namespace hostsim {

namespace {

// ---- Reading the PDF

struct GObjectDeleter {
    // Used as the deleter of the unique_ptrs below, so each poppler object gets its one
    // g_object_unref when the owning pointer goes out of scope.
    void operator()(void* object) const
    {
        if (object != nullptr) g_object_unref(object);
    }
};
using DocumentPtr = std::unique_ptr<PopplerDocument, GObjectDeleter>;
using PagePtr = std::unique_ptr<PopplerPage, GObjectDeleter>;

// The write callback of cairo's SVG stream surface. closure is the std::string given at creation,
// and each chunk cairo emits is appended in order, so the string ends up holding the whole
// document; this callback itself never reports an error.
cairo_status_t AppendSvg(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// ---- Reading the SVG

// x' = a x + c y + tx, y' = b x + d y + ty: this after that.
TransformMatrix Concat(const TransformMatrix& outer, const TransformMatrix& inner)
{
    // The result maps a point through inner first and outer second. Example: outer = scale(2),
    // inner = translate(1,0) gives a = d = 2 and tx = 2, so (0,0) goes to (2,0).
    return {outer.a * inner.a + outer.c * inner.b,
            outer.b * inner.a + outer.d * inner.b,
            outer.a * inner.c + outer.c * inner.d,
            outer.b * inner.c + outer.d * inner.d,
            outer.a * inner.tx + outer.c * inner.ty + outer.tx,
            outer.b * inner.tx + outer.d * inner.ty + outer.ty};
}

// The numbers of a list "1,0,0,-1,5,6" or "1 0 0"; stops at the first that is not one.
std::vector<double> Numbers(std::string_view text)
{
    std::vector<double> values;
    // Copied so that strtod has a terminating null to stop at, which a string_view does not
    // promise.
    std::string s(text);
    const char* p = s.c_str();
    for (;;) {
        while (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
        if (*p == '\0') break;
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        // Text that is not a number ends the list rather than failing it: "2px" gives {2} and "10
        // abc 20" gives {10}. strtod also reads "inf" and "nan", which the isfinite test turns
        // away.
        if (end == p || !std::isfinite(v)) break;
        values.push_back(v);
        p = end;
    }
    return values;
}

// A transform attribute: matrix, translate and scale, applied left to right. false for any
// other function.
bool ParseTransform(std::string_view text, TransformMatrix* m)
{
    // Starts as the identity, so empty or all-space text yields the identity and true.
    TransformMatrix result;
    std::size_t pos = 0;
    for (;;) {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
        if (pos >= text.size()) break;
        const std::size_t open = text.find('(', pos);
        const std::size_t close = text.find(')', pos);
        // A missing parenthesis, or a ')' before this item's '(', makes the whole attribute
        // unreadable.
        if (open == std::string_view::npos || close == std::string_view::npos || close < open)
            return false;
        std::string_view name = text.substr(pos, open - pos);
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
            name.remove_suffix(1);
        const std::vector<double> v = Numbers(text.substr(open + 1, close - open - 1));
        TransformMatrix t;
        // Only these argument counts are accepted; translate with three numbers, rotate or skew
        // returns false, and the caller then gives up on the whole SVG.
        if (name == "matrix" && v.size() == 6) {
            t = {v[0], v[1], v[2], v[3], v[4], v[5]};
        } else if (name == "translate" && (v.size() == 1 || v.size() == 2)) {
            t.tx = v[0];
            t.ty = v.size() == 2 ? v[1] : 0.0;
        } else if (name == "scale" && (v.size() == 1 || v.size() == 2)) {
            t.a = v[0];
            t.d = v.size() == 2 ? v[1] : v[0];
        } else {
            return false;
        }
        // Composing each item on the right of what came before makes the last listed item act on
        // the points first: "translate(5,6) scale(2)" maps (1,1) to (2,2) and then to (7,8).
        result = Concat(result, t);
        pos = close + 1;
        while (pos < text.size() && (text[pos] == ',' || text[pos] == ' ')) ++pos;
    }
    *m = result;
    return true;
}

// "rgb(10%,20%,30%)", "rgb(25,50,75)", "#rrggbb" or "none"; false for anything else.
bool ParsePaint(std::string_view text, bool* on, Color* color)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // Leading and trailing spaces are gone by now. Every path that returns false does so before
    // touching *on or *color, so an unreadable value leaves the caller's paint as it was.
    if (text == "none") {
        *on = false;
        return true;
    }
    double rgb[3] = {0, 0, 0};
    // Two hex digits per channel, scaled to 0...1: "#ff8000" gives 1, 128/255 ≈ 0.502 and 0.
    if (text.size() == 7 && text[0] == '#') {
        for (int i = 0; i < 3; ++i) {
            rgb[i] =
                std::strtol(std::string(text.substr(1 + 2 * i, 2)).c_str(), nullptr, 16) / 255.0;
        }
    } else if (text.starts_with("rgb(") && text.ends_with(")")) {
        const std::string_view inner = text.substr(4, text.size() - 5);
        // One '%' anywhere makes all three numbers percentages: "rgb(10%,20%,30%)" gives 0.1, 0.2,
        // 0.3, and "rgb(25,50,75)" gives about 0.098, 0.196, 0.294; values past the range are
        // clamped to 0...1.
        const bool percent = inner.find('%') != std::string_view::npos;
        std::string cleaned(inner);
        std::replace(cleaned.begin(), cleaned.end(), '%', ' ');
        const std::vector<double> v = Numbers(cleaned);
        if (v.size() != 3) return false;
        for (int i = 0; i < 3; ++i) rgb[i] = std::clamp(v[i] / (percent ? 100.0 : 255.0), 0.0, 1.0);
    } else if (text == "black") {
    } else {
        return false;
    }
    *on = true;
    // Every accepted colour is stored as a three-component colour; "black" keeps rgb at zero.
    color->kind = kThreeColor;
    color->red = rgb[0];
    color->green = rgb[1];
    color->blue = rgb[2];
    return true;
}

// The paint in force at an element: inherited and changed by style declarations.
struct Paint {
    bool fill = true;  // SVG's default: black fill, no stroke
    // Only the kind is set here; the channels keep Color's defaults.
    Color fillColor = [] {
        Color c;
        c.kind = kThreeColor;
        return c;
    }();
    bool stroke = false;
    Color strokeColor;
    // In the element's own user units: the stroke is outlined before the element's matrix is
    // applied, so the width scales with it.
    double strokeWidth = 1.0;
};

// Unknown declaration names are ignored, and so are paint values ParsePaint rejects and stroke
// widths that are negative or not numbers; "2px" gives a width of 2, because Numbers stops at the
// unit.
void ApplyDeclaration(std::string_view name, std::string_view value, Paint* paint)
{
    if (name == "fill") {
        ParsePaint(value, &paint->fill, &paint->fillColor);
    } else if (name == "stroke") {
        ParsePaint(value, &paint->stroke, &paint->strokeColor);
    } else if (name == "stroke-width") {
        const std::vector<double> v = Numbers(value);
        if (!v.empty() && v[0] >= 0) paint->strokeWidth = v[0];
    }
}

// The element's paint: the style attribute's declarations and the paint attributes.
Paint PaintOf(const pugi::xml_node& node, Paint paint)
{
    // paint arrives by value as a copy of the parent's paint. Attributes are applied first and
    // style declarations after them, so "style" wins when both set the same property.
    for (const char* name : {"fill", "stroke", "stroke-width"}) {
        if (pugi::xml_attribute a = node.attribute(name)) ApplyDeclaration(name, a.value(), &paint);
    }
    const std::string_view style = node.attribute("style").value();
    std::size_t pos = 0;
    while (pos < style.size()) {
        // Declarations are split on ';' and one without ':' is skipped; only the name is trimmed
        // here, so "fill: #000000; stroke:none" sets both.
        std::size_t end = style.find(';', pos);
        if (end == std::string_view::npos) end = style.size();
        const std::string_view declaration = style.substr(pos, end - pos);
        const std::size_t colon = declaration.find(':');
        if (colon != std::string_view::npos) {
            std::string_view name = declaration.substr(0, colon);
            while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
            while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
            ApplyDeclaration(name, declaration.substr(colon + 1), &paint);
        }
        pos = end + 1;
    }
    return paint;
}

// Maps the anchor and both handles of every segment, so each cubic stays the same curve under the
// affine map.
void TransformShape(SymbolShape& shape, const TransformMatrix& m)
{
    for (PathSegment& s : shape.segments) {
        s.p = Transform(m, s.p);
        s.in = Transform(m, s.in);
        s.out = Transform(m, s.out);
    }
}

// The sub-paths of path data; the lone moves (a move with nothing drawn from it) are dropped.
bool ReadSubpaths(std::string_view d, std::vector<SymbolShape>* subpaths, std::string* error)
{
    // Parsed into a separate vector so it can be filtered: sub-paths of fewer than two segments
    // draw nothing. The kept ones are appended to *subpaths without clearing it, which lets
    // several path elements of one symbol add up.
    std::vector<SymbolShape> parsed;
    if (!ParsePathData(d, &parsed, error)) return false;
    for (SymbolShape& s : parsed) {
        if (s.segments.size() >= 2) subpaths->push_back(std::move(s));
    }
    return true;
}

// ---- Stroke outlines

using Point = ArtworkPoint;

// The sub-path as straight pieces: each cubic split into equal parameter steps.
std::vector<Point> Flatten(const SymbolShape& shape)
{
    // Each cubic piece becomes 16 chords of equal parameter step (t = 1/16, 2/16, ... 1), not of
    // equal length.
    constexpr int kSteps = 16;
    std::vector<Point> points;
    const std::vector<PathSegment>& s = shape.segments;
    auto add = [&](const Point& p) {
        // Skips a point equal to the last one, so neighbouring points differ and Offset gets a
        // nonzero length for each piece.
        if (points.empty() || points.back().x != p.x || points.back().y != p.y) points.push_back(p);
    };
    // A closed shape has one more piece, from the last segment back to the first. The shape must
    // have at least one segment; ReadSubpaths and RectShape give two or more.
    const std::size_t pieces = shape.closed ? s.size() : s.size() - 1;
    add(s[0].p);
    for (std::size_t i = 0; i < pieces; ++i) {
        const PathSegment& a = s[i];
        const PathSegment& b = s[(i + 1) % s.size()];
        // A piece is straight when both of its handles sit on their anchors, as Polygon makes
        // them; then only its end point is added.
        const bool straight =
            a.out.x == a.p.x && a.out.y == a.p.y && b.in.x == b.p.x && b.in.y == b.p.y;
        if (straight) {
            add(b.p);
            continue;
        }
        for (int k = 1; k <= kSteps; ++k) {
            const double t = static_cast<double>(k) / kSteps;
            const double u = 1.0 - t;
            // Bernstein weights of the cubic; at k = 16, t = 1 and the point is exactly b.p.
            const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
            add({w0 * a.p.x + w1 * a.out.x + w2 * b.in.x + w3 * b.p.x,
                 w0 * a.p.y + w1 * a.out.y + w2 * b.in.y + w3 * b.p.y});
        }
    }
    // The last piece of a closed shape lands back on the start, and that duplicate is dropped so
    // the polygon lists each corner once.
    if (shape.closed && points.size() > 1 && points.front().x == points.back().x &&
        points.front().y == points.back().y) {
        points.pop_back();
    }
    return points;
}

// Every point becomes a segment with both handles on itself, which Flatten treats as a straight
// corner.
SymbolShape Polygon(const std::vector<Point>& points)
{
    SymbolShape shape;
    shape.closed = true;
    for (const Point& p : points) shape.segments.push_back({p, p, p, true});
    return shape;
}

// The offset of the polyline's vertex i by half the width to the left of the way (miter joins,
// held to four half-widths at sharp turns).
Point Offset(const std::vector<Point>& pts, std::size_t i, bool closed, double half)
{
    // A vertex's direction comes from the normals of the pieces before and after it. The first and
    // last vertices of an open polyline have only one, used for both, which gives a square cut
    // end.
    const std::size_t n = pts.size();
    auto normal = [&](std::size_t from, std::size_t to) {
        const double dx = pts[to].x - pts[from].x, dy = pts[to].y - pts[from].y;
        const double len = std::hypot(dx, dy);
        // The unit normal of the piece turned a quarter to the left: for a piece along +x it is
        // (0,1).
        return Point{-dy / len, dx / len};
    };
    const bool hasPrev = closed || i > 0;
    const bool hasNext = closed || i + 1 < n;
    Point nIn = hasPrev ? normal((i + n - 1) % n, i) : normal(i, i + 1);
    Point nOut = hasNext ? normal(i, (i + 1) % n) : nIn;
    if (!hasPrev) nIn = nOut;
    // The bisector of the two normals; for a right-angle turn it lies 45 degrees between them.
    Point m{nIn.x + nOut.x, nIn.y + nOut.y};
    const double len = std::hypot(m.x, m.y);
    // Normals that cancel mean the path doubles straight back on itself; the vertex then moves the
    // half-width along the outgoing normal.
    if (len < 1e-9) return {pts[i].x + nOut.x * half, pts[i].y + nOut.y * half};
    m = {m.x / len, m.y / len};
    const double cosHalf = m.x * nOut.x + m.y * nOut.y;
    // Moving half / cos(half the turn) along the bisector keeps both offset edges half a width
    // from the path. For a right angle cosHalf ≈ 0.707 and the vertex moves about 1.41
    // half-widths; the 0.25 floor limits sharp turns to four.
    const double scale = half / std::max(cosHalf, 0.25);
    return {pts[i].x + m.x * scale, pts[i].y + m.y * scale};
}

// The outline of the stroke of one sub-path: one polygon around an open one, an outer and an
// inner polygon of a closed one (filled by the even-odd rule).
void OutlineStroke(const SymbolShape& shape, double width, std::vector<SymbolShape>* out)
{
    const std::vector<Point> pts = Flatten(shape);
    // Zero, negative or NaN widths, and shapes that flatten to fewer than two points, produce no
    // outline.
    if (pts.size() < 2 || !(width > 0)) return;
    const double half = width / 2;
    std::vector<Point> left, right;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Point l = Offset(pts, i, shape.closed, half);
        left.push_back(l);
        // The right-hand offset is the left one mirrored through the vertex, so both sides are the
        // same distance away.
        right.push_back({2 * pts[i].x - l.x, 2 * pts[i].y - l.y});
    }
    // A closed polyline of three or more points yields its two offset rings as separate polygons,
    // covering the band between them under even-odd filling. A closed shape of only two points is
    // outlined like an open one.
    if (shape.closed && pts.size() > 2) {
        out->push_back(Polygon(left));
        out->push_back(Polygon(right));
        return;
    }
    // Left side forward, then right side backward, closes one ribbon around an open polyline: a
    // piece (0,0)-(10,0) of width 2 gives (0,1), (10,1), (10,-1), (0,-1).
    std::vector<Point> ribbon = left;
    ribbon.insert(ribbon.end(), right.rbegin(), right.rend());
    out->push_back(Polygon(ribbon));
}

// ---- Walking the SVG

class ShapeReader {
public:
    // Both pointers are borrowed from the caller: shapes are appended to *shapes and error text
    // goes to *error.
    ShapeReader(std::vector<PdfShape>* shapes, std::string* error) : shapes_(shapes), error_(error)
    {}

    bool Read(const pugi::xml_node& svg, const TransformMatrix& toTarget)
    {
        // Glyph symbols are collected from the whole tree before the walk, so a use may refer to a
        // symbol that comes after it. The root's own attributes are not read: the walk starts at
        // its children with toTarget and the default paint.
        return ReadGlyphs(svg) && Walk(svg, toTarget, Paint{});
    }

private:
    bool Walk(const pugi::xml_node& parent, const TransformMatrix& ctm, const Paint& paint)
    {
        PdfShape run;  // the glyphs of the uses read so far in a row
        run.glyphRun = true;
        // Emits the run only when it gathered outlines, then starts a fresh one. It is called
        // before any element other than a use and at the end of each group, so shapes stay in
        // paint order and a run never spans groups.
        auto closeRun = [&] {
            if (!run.subpaths.empty()) shapes_->push_back(std::move(run));
            run = PdfShape{};
            run.glyphRun = true;
        };
        for (pugi::xml_node node : parent.children()) {
            if (node.type() != pugi::node_element) continue;
            const std::string_view name = node.name();
            TransformMatrix m = ctm;
            // An element's transform acts inside its parent's: points go through local first and
            // then the parent's matrix. An unreadable transform aborts the whole read with its
            // text in the error.
            if (pugi::xml_attribute t = node.attribute("transform")) {
                TransformMatrix local;
                if (!ParseTransform(t.value(), &local)) {
                    *error_ = "unreadable transform \"" + std::string(t.value()) + "\"";
                    return false;
                }
                m = Concat(ctm, local);
            }
            // Computed for every element, so the children of a group inherit the group's fill and
            // stroke.
            const Paint p = PaintOf(node, paint);
            if (name == "use") {
                if (!AddGlyph(node, m, p, &run)) return false;
                continue;
            }
            closeRun();
            bool ok = true;
            if (name == "g" || name == "svg") {
                ok = Walk(node, m, p);
            } else if (name == "path") {
                std::vector<SymbolShape> subpaths;
                ok = ReadSubpaths(node.attribute("d").value(), &subpaths, error_);
                if (ok) AddPainted(subpaths, m, p);
            } else if (name == "rect") {
                AddPainted({RectShape(node)}, m, p);
            }
            // defs, clip paths, pictures and anything else draw nothing here.
            if (!ok) return false;
        }
        closeRun();
        return true;
    }

    // The outlines of every glyph symbol (a symbol with an id) below the node.
    bool ReadGlyphs(const pugi::xml_node& node)
    {
        // Searches the tree depth first but does not descend into a symbol: only a symbol's direct
        // path children are read.
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string_view(child.name()) == "symbol" && child.attribute("id")) {
                // operator[] creates the entry on first sight; a second symbol with the same id
                // appends its outlines to the first one's.
                std::vector<SymbolShape>& outlines = glyphs_[child.attribute("id").value()];
                for (pugi::xml_node path : child.children("path")) {
                    if (!ReadSubpaths(path.attribute("d").value(), &outlines, error_)) return false;
                }
            } else if (!ReadGlyphs(child)) {
                return false;
            }
        }
        return true;
    }

    bool AddGlyph(const pugi::xml_node& use, const TransformMatrix& m, const Paint& paint,
                  PdfShape* run)
    {
        // xlink:href is tried before plain href. A use with no '#' reference, an unknown symbol
        // id, or a fill of none adds nothing and still succeeds.
        std::string_view href = use.attribute("xlink:href").value();
        if (href.empty()) href = use.attribute("href").value();
        if (!href.starts_with('#')) return true;
        const auto glyph = glyphs_.find(std::string(href.substr(1)));
        if (glyph == glyphs_.end() || !paint.fill) return true;
        TransformMatrix at;
        // x and y read as 0 when absent; they shift the symbol before the element's matrix
        // applies.
        at.tx = use.attribute("x").as_double();
        at.ty = use.attribute("y").as_double();
        const TransformMatrix placed = Concat(m, at);
        // Each outline is a copy, so the stored symbol stays untouched for its other uses.
        for (SymbolShape outline : glyph->second) {
            TransformShape(outline, placed);
            run->subpaths.push_back(std::move(outline));
        }
        // Overwritten by every glyph, so a run takes the fill colour of its last glyph.
        run->fill = paint.fillColor;
        return true;
    }

    // The fill of the sub-paths, then the outline of their stroke, as shapes.
    void AddPainted(const std::vector<SymbolShape>& subpaths, const TransformMatrix& m,
                    const Paint& paint)
    {
        // A filled element with no sub-paths adds no shape.
        if (paint.fill && !subpaths.empty()) {
            PdfShape shape;
            shape.fill = paint.fillColor;
            for (SymbolShape s : subpaths) {
                TransformShape(s, m);
                shape.subpaths.push_back(std::move(s));
            }
            shapes_->push_back(std::move(shape));
        }
        if (paint.stroke) {
            PdfShape outline;
            outline.fill = paint.strokeColor;
            // Outlines are built in the element's own units and transformed afterwards, so the
            // width scales with the matrix just as the outline does.
            for (const SymbolShape& s : subpaths)
                OutlineStroke(s, paint.strokeWidth, &outline.subpaths);
            for (SymbolShape& s : outline.subpaths) TransformShape(s, m);
            if (!outline.subpaths.empty()) shapes_->push_back(std::move(outline));
        }
    }

    // Missing attributes read as 0; rounded corners (rx, ry) are not read.
    static SymbolShape RectShape(const pugi::xml_node& rect)
    {
        const double x = rect.attribute("x").as_double();
        const double y = rect.attribute("y").as_double();
        const double w = rect.attribute("width").as_double();
        const double h = rect.attribute("height").as_double();
        return Polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
    }

    std::map<std::string, std::vector<SymbolShape>> glyphs_;  // symbol id -> its outlines
    // Owned by the caller, as is error_.
    std::vector<PdfShape>* shapes_;
    std::string* error_;
};

}  // namespace

bool ReadPdfFirstPage(const std::string& windowsPath, bool withContent, PdfPage* page)
{
    const std::optional<std::string> bytes = platform::ReadWholeFile(windowsPath);
    // A file that cannot be read, or an empty one, returns false before poppler is involved.
    if (!bytes || bytes->empty()) return false;
    GBytes* data = g_bytes_new(bytes->data(), bytes->size());
    GError* error = nullptr;
    const DocumentPtr document(poppler_document_new_from_bytes(data, nullptr, &error));
    g_bytes_unref(data);
    // Poppler's error detail is discarded; a failed load shows up as a null document below.
    if (error != nullptr) g_error_free(error);
    if (!document || poppler_document_get_n_pages(document.get()) < 1) return false;
    const PagePtr first(poppler_document_get_page(document.get(), 0));
    if (!first) return false;
    poppler_page_get_size(first.get(), &page->width, &page->height);
    // A page box that is zero, negative or NaN counts as unreadable.
    if (!(page->width > 0) || !(page->height > 0)) return false;
    // Cleared even when only the size is wanted, so no earlier content stays in the page.
    page->svg.clear();
    if (!withContent) return true;
    // Page-sized in points; its output streams into page->svg through AppendSvg.
    cairo_surface_t* surface =
        cairo_svg_surface_create_for_stream(&AppendSvg, &page->svg, page->width, page->height);
    cairo_t* cr = cairo_create(surface);
    // Printing keeps the drawn widths as they are (a view widens hairlines to a pixel).
    poppler_page_render_for_printing(first.get(), cr);
    // The context is destroyed and the surface finished before the status check, since finishing
    // the surface completes the SVG output.
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

bool ReadPdfPageShapes(std::string_view svg, const TransformMatrix& toTarget,
                       std::vector<PdfShape>* shapes, std::string* error)
{
    pugi::xml_document document;
    // Parsed from the given bytes; a parse failure or a root that is not <svg> returns false with
    // a message.
    const pugi::xml_parse_result parsed = document.load_buffer(svg.data(), svg.size());
    if (!parsed) {
        *error = std::string("not XML: ") + parsed.description();
        return false;
    }
    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "svg") {
        *error = "not an SVG";
        return false;
    }
    // Cleared only after those checks, so a rejected text leaves the caller's shapes alone; a
    // failure during the walk leaves the shapes read before it in the vector.
    shapes->clear();
    return ShapeReader(shapes, error).Read(root, toTarget);
}

}  // namespace hostsim
