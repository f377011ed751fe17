/*
 * Reads SVG text into SymbolShapes, whose anchors carry in and out handles and whose y grows
 * upward. ReadNumber scans numbers, and ParsePathData turns path data into subpaths. ShapesOf
 * handles path, polygon, polyline and rect elements with their fill, stroke and stroke-width,
 * flipping y at the end. ParseSymbolLibrary loads the text through LoadSvgRoot and keeps each
 * <symbol> as a named Symbol. ParseSvgDrawing walks the drawn elements, resolving <use> through a
 * table of ids and scaling symbol targets into their boxes. Either reader stops at the first
 * problem and reports a message with a byte offset kept within the text.
 */
#include "hostsim/SymbolLibrary.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

#include <pugixml.hpp>

#include "platform/CodePage.h"

namespace hostsim {

namespace {

// Commas count as blanks, so 10,20 and 10 20 read alike.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ','; }

// Reads a number at pos (skipping blanks and commas); false when there is none.
bool ReadNumber(std::string_view s, std::size_t* pos, double* value)
{
    // Accepts an optional sign, digits and an optional fraction, with an exponent only when a
    // digit follows the e, so 2e reads as 2 and leaves the e. Reading stops at a second point, so
    // 1.2.3 reads 1.2 and then .3. The text -1.5e3,4 reads -1500 and leaves pos at the comma.
    std::size_t i = *pos;
    while (i < s.size() && IsSpace(s[i])) ++i;
    if (i >= s.size()) return false;
    std::size_t j = i;
    if (s[j] == '+' || s[j] == '-') ++j;
    bool digits = false;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
        ++j;
        digits = true;
    }
    if (j < s.size() && s[j] == '.') {
        ++j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            ++j;
            digits = true;
        }
    }
    if (!digits) return false;
    if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
        std::size_t k = j + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        if (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) {
            while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k;
            j = k;
        }
    }
    // strtod reads a copy of just the scanned span, so it cannot run past it. An overflow to
    // infinity is refused, and on any failure pos and value are left unchanged.
    const std::string text(s.substr(i, j - i));
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(v)) return false;
    *value = v;
    *pos = j;
    return true;
}

// Both handles lie on the anchor, so spans to and from it are straight.
PathSegment Corner(double x, double y)
{
    const ArtworkPoint p{x, y};
    return {p, p, p, true};
}

}  // namespace

// cx, cy is the current point; startX, startY is the start of the subpath, used by Z; lastCtrl is
// the second control of the last curve, used by S. Each move appends a shape. On failure, error
// gets the message and offset, and shapes keeps any subpaths already added.
bool ParsePathData(std::string_view d, std::vector<SymbolShape>* shapes, std::string* error)
{
    std::size_t pos = 0;
    char cmd = 0;
    double cx = 0, cy = 0, startX = 0, startY = 0;
    double lastCtrlX = 0, lastCtrlY = 0;
    bool haveCtrl = false;
    SymbolShape* cur = nullptr;
    auto fail = [&](const std::string& m) {
        *error = m + " at offset " + std::to_string(pos);
        return false;
    };
    auto need = [&](double* v) { return ReadNumber(d, &pos, v); };
    while (true) {
        while (pos < d.size() && IsSpace(d[pos])) ++pos;
        if (pos >= d.size()) break;
        const char c = d[pos];
        // A letter sets the command, and numbers without one repeat it. After M or m they continue
        // as L or l, and after Z they are refused. Any letter passes here; unknown ones fail
        // below.
        if (std::isalpha(static_cast<unsigned char>(c))) {
            cmd = c;
            ++pos;
        } else if (cmd == 0) {
            return fail("path data must start with a command");
        } else if (cmd == 'M') {
            cmd = 'L';
        } else if (cmd == 'm') {
            cmd = 'l';
        } else if (cmd == 'Z' || cmd == 'z') {
            return fail("number after Z");
        }
        const bool rel = std::islower(static_cast<unsigned char>(cmd)) != 0;
        const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
        // Every command but a move needs a subpath to draw on or close.
        if (up != 'M' && cur == nullptr) return fail("drawing before a move");
        switch (up) {
            case 'M': {
                double x, y;
                if (!need(&x) || !need(&y)) return fail("M needs two numbers");
                if (rel) {
                    x += cx;
                    y += cy;
                }
                // cur is taken again after the push_back, so growth of the vector never leaves it
                // pointing at freed storage.
                shapes->push_back({});
                cur = &shapes->back();
                cur->segments.push_back(Corner(x, y));
                cx = startX = x;
                cy = startY = y;
                haveCtrl = false;
                break;
            }
            case 'L':
            case 'H':
            case 'V': {
                // H keeps the current y and V keeps the current x.
                double x = cx, y = cy;
                if (up == 'L') {
                    if (!need(&x) || !need(&y)) return fail("L needs two numbers");
                    if (rel) {
                        x += cx;
                        y += cy;
                    }
                } else if (up == 'H') {
                    if (!need(&x)) return fail("H needs a number");
                    if (rel) x += cx;
                } else {
                    if (!need(&y)) return fail("V needs a number");
                    if (rel) y += cy;
                }
                cur->segments.push_back(Corner(x, y));
                cx = x;
                cy = y;
                haveCtrl = false;
                break;
            }
            case 'C':
            case 'S':
            case 'Q': {
                double x1, y1, x2, y2, x, y;
                if (up == 'C') {
                    if (!need(&x1) || !need(&y1) || !need(&x2) || !need(&y2) || !need(&x) ||
                        !need(&y)) {
                        return fail("C needs six numbers");
                    }
                    if (rel) {
                        x1 += cx;
                        y1 += cy;
                        x2 += cx;
                        y2 += cy;
                        x += cx;
                        y += cy;
                    }
                } else if (up == 'S') {
                    if (!need(&x2) || !need(&y2) || !need(&x) || !need(&y))
                        return fail("S needs four numbers");
                    if (rel) {
                        x2 += cx;
                        y2 += cy;
                        x += cx;
                        y += cy;
                    }
                    // S reflects the previous curve's second control about the current point: cx
                    // 10 after a control at 6 gives 14. After a move, a line or Z, the first
                    // control is the current point; a Q before it counts as a curve.
                    x1 = haveCtrl ? 2 * cx - lastCtrlX : cx;
                    y1 = haveCtrl ? 2 * cy - lastCtrlY : cy;
                } else {
                    double qx, qy;
                    if (!need(&qx) || !need(&qy) || !need(&x) || !need(&y))
                        return fail("Q needs four numbers");
                    if (rel) {
                        qx += cx;
                        qy += cy;
                        x += cx;
                        y += cy;
                    }
                    // A quadratic becomes a cubic whose controls lie two thirds of the way to its
                    // control point: from (0, 0) to (3, 0) through (0, 3), the controls are (0, 2)
                    // and (3, 2).
                    x1 = cx + 2.0 / 3.0 * (qx - cx);
                    y1 = cy + 2.0 / 3.0 * (qy - cy);
                    x2 = x + 2.0 / 3.0 * (qx - x);
                    y2 = y + 2.0 / 3.0 * (qy - y);
                }
                // The curve's first control becomes the previous anchor's out handle, and that
                // anchor stops being a corner; the second control becomes the new anchor's in
                // handle.
                PathSegment& last = cur->segments.back();
                last.out = {x1, y1};
                last.corner = false;
                PathSegment next = Corner(x, y);
                next.in = {x2, y2};
                cur->segments.push_back(next);
                lastCtrlX = x2;
                lastCtrlY = y2;
                haveCtrl = true;
                cx = x;
                cy = y;
                break;
            }
            case 'Z': {
                cur->closed = true;
                // A closing point on the start merges into the first anchor.
                if (cur->segments.size() > 1) {
                    const PathSegment& back = cur->segments.back();
                    // Only an exact match merges: M0 0 L10 0 L0 0 Z keeps two anchors, the first
                    // taking the dropped anchor's in handle.
                    if (back.p.x == startX && back.p.y == startY) {
                        cur->segments.front().in = back.in;
                        cur->segments.pop_back();
                    }
                }
                // After Z the current point returns to the subpath's start, and S has no control
                // left to reflect.
                cx = startX;
                cy = startY;
                haveCtrl = false;
                break;
            }
            default:
                // Only M, L, H, V, C, S, Q and Z, in either case, are read; T, A and any other
                // letter fail.
                return fail(std::string("unsupported path command '") + cmd + "'");
        }
    }
    return true;
}

namespace {

// What a walk does after visiting an element.
enum class Walk { Into, Over, Stop };

// Calls visit(element) for every element below top, in document order, going into an element's
// children when it answers Into, past them for Over, and stopping for Stop; false when it
// stopped. The walk keeps no stack, so any depth of nesting is read.
template <class F>
bool WalkElements(const pugi::xml_node& top, F visit)
{
    // Text and other non-element nodes are not passed to visit and count as Into.
    pugi::xml_node n = top.first_child();
    while (n) {
        const Walk next = n.type() == pugi::node_element ? visit(n) : Walk::Into;
        if (next == Walk::Stop) return false;
        if (next == Walk::Into && n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n != top && !n.next_sibling()) n = n.parent();
        if (n == top) break;
        n = n.next_sibling();
    }
    return true;
}

// visit(element) for every element below top, in document order, until it answers false;
// false when it did.
template <class F>
bool ForEachElementBelow(const pugi::xml_node& top, F visit)
{
    return WalkElements(
        top, [&](const pugi::xml_node& e) { return visit(e) ? Walk::Into : Walk::Stop; });
}

// The byte offset of an element's "<" in the text.
std::ptrdiff_t ElementOffset(const pugi::xml_node& e) { return e.offset_debug() - 1; }

// Only none, black, white, #rgb and #rrggbb are read. #rgb repeats each digit, so #f80 gives 1,
// 0.533 and 0. For none, only *none changes and color keeps what it held.
bool ParseColor(const std::string& text, Color* color, bool* none)
{
    *none = false;
    if (text == "none") {
        *none = true;
        return true;
    }
    double r = 0, g = 0, b = 0;
    if (text == "black") {
    } else if (text == "white") {
        r = g = b = 1;
    } else if (!text.empty() && text[0] == '#' && (text.size() == 4 || text.size() == 7)) {
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        int v[3];
        for (int k = 0; k < 3; ++k) {
            int hi, lo;
            if (text.size() == 4)
                hi = lo = hex(text[1 + static_cast<std::size_t>(k)]);
            else {
                hi = hex(text[1 + 2 * static_cast<std::size_t>(k)]);
                lo = hex(text[2 + 2 * static_cast<std::size_t>(k)]);
            }
            if (hi < 0 || lo < 0) return false;
            v[k] = hi * 16 + lo;
        }
        r = v[0] / 255.0;
        g = v[1] / 255.0;
        b = v[2] / 255.0;
    } else {
        return false;
    }
    color->kind = kThreeColor;
    color->red = r;
    color->green = g;
    color->blue = b;
    return true;
}

// Only a missing attribute takes the fallback; one that is present but empty gives an empty
// string.
std::string Attr(const pugi::xml_node& e, const char* name, const std::string& fallback = "")
{
    const pugi::xml_attribute a = e.attribute(name);
    return a ? a.value() : fallback;
}

// Elements other than path, polygon, polyline and rect add nothing and succeed. Shapes are built
// in got so that fill, stroke and the y flip reach all of them together, and nothing is added when
// any attribute fails.
bool ShapesOf(const pugi::xml_node& e, std::vector<SymbolShape>* shapes, std::string* error)
{
    const std::string_view name = e.name();
    std::vector<SymbolShape> got;
    if (name == "path") {
        if (!ParsePathData(Attr(e, "d"), &got, error)) return false;
    } else if (name == "polygon" || name == "polyline") {
        const std::string pts = Attr(e, "points");
        std::size_t pos = 0;
        SymbolShape sh;
        double x, y;
        // Coordinates come in pairs; an empty points list still adds one shape with no anchors.
        while (ReadNumber(pts, &pos, &x)) {
            if (!ReadNumber(pts, &pos, &y)) {
                *error = "odd number of coordinates in points";
                return false;
            }
            sh.segments.push_back(Corner(x, y));
        }
        sh.closed = name == "polygon";
        got.push_back(sh);
    } else if (name == "rect") {
        double v[4] = {0, 0, 0, 0};
        const char* names[4] = {"x", "y", "width", "height"};
        for (int k = 0; k < 4; ++k) {
            // A missing attribute reads as 0, so a rect without a width is flat; one that is
            // present but not a number is an error.
            const std::string t = Attr(e, names[k], "0");
            std::size_t pos = 0;
            if (!ReadNumber(t, &pos, &v[k])) {
                *error = std::string("bad rect ") + names[k];
                return false;
            }
        }
        SymbolShape sh;
        sh.segments = {Corner(v[0], v[1]), Corner(v[0] + v[2], v[1]),
                       Corner(v[0] + v[2], v[1] + v[3]), Corner(v[0], v[1] + v[3])};
        sh.closed = true;
        got.push_back(sh);
    } else {
        return true;  // other elements draw nothing here
    }
    PathStyle style;
    bool none = false;
    Color c;
    // For a none fill, ParseColor leaves c as set here and fillPaint turns false; a missing fill
    // attribute reads as black.
    c.kind = kThreeColor;  // black
    const std::string fill = Attr(e, "fill", "black");
    if (!ParseColor(fill, &c, &none)) {
        *error = "unknown fill colour '" + fill + "'";
        return false;
    }
    style.fillPaint = !none;
    style.fill.color = c;
    const std::string stroke = Attr(e, "stroke", "none");
    Color sc;
    if (!ParseColor(stroke, &sc, &none)) {
        *error = "unknown stroke colour '" + stroke + "'";
        return false;
    }
    style.strokePaint = !none;
    style.stroke.color = sc;
    // The stroke width is 1 unless given; a stroke-width that is present but not a number is an
    // error.
    style.stroke.width = 1.0;
    const std::string sw = Attr(e, "stroke-width");
    std::size_t pos = 0;
    if (!sw.empty() && !ReadNumber(sw, &pos, &style.stroke.width)) {
        *error = "bad stroke-width";
        return false;
    }
    for (SymbolShape& sh : got) {
        sh.style = style;
        for (PathSegment& s : sh.segments) {
            // SVG y runs down and artwork y runs up, so anchors and both handles are mirrored.
            s.p.y = -s.p.y;
            s.in.y = -s.in.y;
            s.out.y = -s.out.y;
        }
        shapes->push_back(std::move(sh));
    }
    return true;
}

// Loads an SVG text into doc: its root <svg> element, or a null node with the error and the
// byte offset of the problem.
pugi::xml_node LoadSvgRoot(std::string_view svg, pugi::xml_document& doc, std::string* error,
                           std::ptrdiff_t* at)
{
    // Parse errors keep pugixml's message and offset; a root other than svg is reported at offset
    // 0.
    const pugi::xml_parse_result parsed = doc.load_buffer(svg.data(), svg.size());
    if (!parsed) {
        *error = parsed.description();
        *at = parsed.offset;
        return {};
    }
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "svg") {
        *error = "not an SVG file (no <svg> element)";
        *at = 0;
        return {};
    }
    return root;
}

// A refused reading: nothing read, the message and the offset of the problem.
template <class Result>
Result Failure(const std::string& message, std::ptrdiff_t at, std::size_t size)
{
    // An offset of 500 in a 300-byte text is reported as 300, and a negative one as 0.
    Result result;
    result.error = message;
    // A text in another encoding is read from a converted copy, whose offsets can lie past the
    // text itself: the offset stays inside the text.
    result.offset = at > 0 ? std::min(static_cast<std::size_t>(at), size) : 0;
    return result;
}

}  // namespace

SymbolLibraryResult ParseSymbolLibrary(std::string_view svg)
{
    using Result = SymbolLibraryResult;
    pugi::xml_document doc;
    std::string error;
    std::ptrdiff_t at = 0;
    const pugi::xml_node root = LoadSvgRoot(svg, doc, &error, &at);
    if (!root) return Failure<Result>(error, at, svg.size());
    Result result;

    // Symbols may stand anywhere below the root (in <defs>, say), their shapes anywhere below
    // them (in <g>, say); symbols do not nest.
    const bool read = ForEachElementBelow(root, [&](const pugi::xml_node& symbol) {
        if (std::string_view(symbol.name()) != "symbol") return true;
        // at is set before each element is read, so a failure reports the offset of the element at
        // fault.
        at = ElementOffset(symbol);
        Symbol s;
        // data-name wins over id; a symbol with neither refuses the whole library.
        const std::string name = Attr(symbol, "data-name", Attr(symbol, "id"));
        if (name.empty()) {
            error = "<symbol> without data-name or id";
            return false;
        }
        s.name = platform::Utf8ToUtf16(name);
        // A symbol is listed unless data-listed is exactly false.
        s.listed = Attr(symbol, "data-listed", "true") != "false";
        const bool shapes = ForEachElementBelow(symbol, [&](const pugi::xml_node& e) {
            at = ElementOffset(e);
            const std::string kind = e.name();
            if (kind == "symbol") {
                error = "<symbol> inside <symbol>";
                return false;
            }
            if (!ShapesOf(e, &s.shapes, &error)) {
                error += " in <" + kind + ">";
                return false;
            }
            return true;
        });
        if (!shapes) return false;
        result.symbols.push_back(std::move(s));
        return true;
    });
    if (!read) return Failure<Result>(error, at, svg.size());
    result.ok = true;
    return result;
}

// Needs four numbers, separated by blanks or commas and followed only by blanks, with width and
// height above 0. The text 0 0 24 24 is accepted; 0 0 24 and 0 0 -1 5 are not, and both give the
// default box.
SvgViewBox ReadSvgViewBox(std::string_view text)
{
    SvgViewBox box;
    double v[4];
    std::size_t pos = 0;
    for (double& value : v) {
        if (!ReadNumber(text, &pos, &value)) return box;
    }
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
    if (pos != text.size() || !(v[2] > 0) || !(v[3] > 0)) return box;
    box = {true, v[0], v[1], v[2], v[3]};
    return box;
}

namespace {

// Elements whose content is not drawn where it stands.
bool IsUndrawnContainer(std::string_view name)
{
    return name == "symbol" || name == "defs" || name == "clipPath" || name == "mask" ||
           name == "pattern" || name == "marker";
}

// A number attribute; fallback when it is missing or not a number.
double NumberAttr(const pugi::xml_node& e, const char* name, double fallback)
{
    const std::string text = Attr(e, name);
    std::size_t pos = 0;
    double v = fallback;
    return ReadNumber(text, &pos, &v) ? v : fallback;
}

// Scales shapes (in flipped units) by s and moves them by (dx, dy) of the SVG's own units.
void PlaceShapes(std::vector<SymbolShape>& shapes, double s, double dx, double dy)
{
    // y is already flipped, so the SVG offset dy is subtracted. With s 2, dx 5 and dy 3, the point
    // (1, -4), which is SVG y 4, goes to (7, -11), which is SVG y 3 + 2 * 4.
    const auto map = [&](ArtworkPoint& p) { p = {dx + s * p.x, -dy + s * p.y}; };
    for (SymbolShape& shape : shapes) {
        for (PathSegment& seg : shape.segments) {
            map(seg.p);
            map(seg.in);
            map(seg.out);
        }
        // Stroke widths scale with the shapes.
        shape.style.stroke.width *= s;
    }
}

// The shapes a <use> draws, its target looked up among the ids; false with a message for a
// shape that cannot be read.
bool ShapesOfUse(const pugi::xml_node& use, const std::map<std::string, pugi::xml_node>& ids,
                 std::vector<SymbolShape>* shapes, std::string* error)
{
    // href wins over xlink:href. A reference that is not #id, or that names no element, draws
    // nothing and is not an error.
    std::string href = Attr(use, "href", Attr(use, "xlink:href"));
    if (href.size() < 2 || href[0] != '#') return true;
    const auto found = ids.find(href.substr(1));
    if (found == ids.end()) return true;
    const pugi::xml_node target = found->second;
    std::vector<SymbolShape> got;
    if (!ShapesOf(target, &got, error)) return false;
    // Shapes below the target are read too, but <use> elements there are passed over, so
    // references are followed only one level deep.
    const bool inner = ForEachElementBelow(target, [&](const pugi::xml_node& e) {
        return std::string_view(e.name()) == "use" || ShapesOf(e, &got, error);
    });
    if (!inner) return false;
    double s = 1.0;
    double dx = NumberAttr(use, "x", 0.0);
    double dy = NumberAttr(use, "y", 0.0);
    const SvgViewBox box = ReadSvgViewBox(Attr(target, "viewBox"));
    const double w = NumberAttr(use, "width", 0.0);
    const double h = NumberAttr(use, "height", 0.0);
    // Only a symbol target with a valid viewBox and positive width and height is fitted, scaled
    // uniformly to fit and centred. A 0 0 24 24 box at width 48 and height 96 gives s 2, with dx
    // shifted by 0 and dy by 24.
    if (std::string_view(target.name()) == "symbol" && box.valid && w > 0 && h > 0) {
        s = std::min(w / box.width, h / box.height);
        dx += (w - s * box.width) / 2 - s * box.x;
        dy += (h - s * box.height) / 2 - s * box.y;
    }
    PlaceShapes(got, s, dx, dy);
    shapes->insert(shapes->end(), got.begin(), got.end());
    return true;
}

}  // namespace

SvgDrawing ParseSvgDrawing(std::string_view svg)
{
    pugi::xml_document doc;
    std::string error;
    std::ptrdiff_t at = 0;
    const pugi::xml_node root = LoadSvgRoot(svg, doc, &error, &at);
    if (!root) return Failure<SvgDrawing>(error, at, svg.size());
    SvgDrawing result;
    result.viewBox = ReadSvgViewBox(Attr(root, "viewBox"));

    // A first pass indexes every element with an id, including those in defs and symbols; for a
    // repeated id, emplace keeps the first.
    std::map<std::string, pugi::xml_node> ids;
    ForEachElementBelow(root, [&](const pugi::xml_node& e) {
        const std::string id = Attr(e, "id");
        if (!id.empty()) ids.emplace(id, e);
        return true;
    });
    const bool read = WalkElements(root, [&](const pugi::xml_node& e) {
        const std::string_view name = e.name();
        // Undrawn containers are passed over with their whole content; their elements can still be
        // reached through <use>.
        if (IsUndrawnContainer(name)) return Walk::Over;
        at = ElementOffset(e);
        std::vector<SymbolShape> shapes;
        const bool ok =
            name == "use" ? ShapesOfUse(e, ids, &shapes, &error) : ShapesOf(e, &shapes, &error);
        if (!ok) {
            error += " in <" + std::string(name) + ">";
            return Walk::Stop;
        }
        // Each drawn element, a <use> included, becomes one entry. Elements that draw nothing add
        // no entry, and the walk still goes into their children, as for <g>.
        if (!shapes.empty()) result.elements.push_back(std::move(shapes));
        return Walk::Into;
    });
    if (!read) return Failure<SvgDrawing>(error, at, svg.size());
    result.ok = true;
    return result;
}

}  // namespace hostsim
