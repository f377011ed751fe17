#include "hostsim/SymbolLibrary.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/CodePage.h"

namespace hostsim {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ','; }

// Reads a number at pos (skipping blanks and commas); false when there is none.
bool ReadNumber(std::string_view s, std::size_t* pos, double* value)
{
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
    const std::string text(s.substr(i, j - i));
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(v)) return false;
    *value = v;
    *pos = j;
    return true;
}

PathSegment Corner(double x, double y)
{
    const ArtworkPoint p{x, y};
    return {p, p, p, true};
}

}  // namespace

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
                    x1 = cx + 2.0 / 3.0 * (qx - cx);
                    y1 = cy + 2.0 / 3.0 * (qy - cy);
                    x2 = x + 2.0 / 3.0 * (qx - x);
                    y2 = y + 2.0 / 3.0 * (qy - y);
                }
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
                    if (back.p.x == startX && back.p.y == startY) {
                        cur->segments.front().in = back.in;
                        cur->segments.pop_back();
                    }
                }
                cx = startX;
                cy = startY;
                haveCtrl = false;
                break;
            }
            default:
                return fail(std::string("unsupported path command '") + cmd + "'");
        }
    }
    return true;
}

namespace {

// Minimal XML reading: elements with attributes; text, comments and declarations are skipped.
struct Element {
    std::string name;
    std::map<std::string, std::string> attrs;
    bool closing = false;      // </name>
    bool selfClosing = false;  // <name ... />
    std::size_t offset = 0;
};

std::string DecodeEntities(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        const std::size_t semi = s.find(';', i);
        if (semi == std::string_view::npos || semi - i > 10) {
            out += s[i];
            continue;
        }
        const std::string_view ent = s.substr(i + 1, semi - i - 1);
        std::u16string ch;
        if (ent == "amp")
            out += '&';
        else if (ent == "lt")
            out += '<';
        else if (ent == "gt")
            out += '>';
        else if (ent == "quot")
            out += '"';
        else if (ent == "apos")
            out += '\'';
        else if (!ent.empty() && ent[0] == '#') {
            unsigned long code = 0;
            const bool hex = ent.size() > 1 && (ent[1] == 'x' || ent[1] == 'X');
            const std::string num(ent.substr(hex ? 2 : 1));
            char* end = nullptr;
            code = std::strtoul(num.c_str(), &end, hex ? 16 : 10);
            if (num.empty() || *end != '\0' || code == 0 || code > 0x10FFFF ||
                (code >= 0xD800 && code < 0xE000)) {
                out += "\xEF\xBF\xBD";
            } else {
                std::u16string u;
                if (code >= 0x10000) {
                    code -= 0x10000;
                    u += static_cast<char16_t>(0xD800 + (code >> 10));
                    u += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
                } else {
                    u += static_cast<char16_t>(code);
                }
                out += platform::Utf16ToUtf8(u);
            }
        } else {
            out += s.substr(i, semi - i + 1);
        }
        i = semi;
    }
    return out;
}

// The next element at or after pos; false at the end. error set on malformed markup.
bool NextElement(std::string_view s, std::size_t* pos, Element* el, std::string* error)
{
    while (true) {
        const std::size_t lt = s.find('<', *pos);
        if (lt == std::string_view::npos) return false;
        if (s.substr(lt, 4) == "<!--") {
            const std::size_t end = s.find("-->", lt + 4);
            if (end == std::string_view::npos) {
                *error = "unterminated comment";
                *pos = lt;
                return false;
            }
            *pos = end + 3;
            continue;
        }
        if (lt + 1 < s.size() && (s[lt + 1] == '?' || s[lt + 1] == '!')) {
            const std::size_t end = s.find('>', lt);
            if (end == std::string_view::npos) {
                *error = "unterminated declaration";
                *pos = lt;
                return false;
            }
            *pos = end + 1;
            continue;
        }
        Element e;
        e.offset = lt;
        std::size_t i = lt + 1;
        if (i < s.size() && s[i] == '/') {
            e.closing = true;
            ++i;
        }
        const std::size_t nameStart = i;
        while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])) && s[i] != '>' &&
               s[i] != '/')
            ++i;
        e.name = std::string(s.substr(nameStart, i - nameStart));
        if (e.name.empty()) {
            *error = "element without a name";
            *pos = lt;
            return false;
        }
        while (true) {
            while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
            if (i >= s.size()) {
                *error = "unterminated element <" + e.name + ">";
                *pos = lt;
                return false;
            }
            if (s[i] == '>') {
                ++i;
                break;
            }
            if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '>') {
                e.selfClosing = true;
                i += 2;
                break;
            }
            const std::size_t an = i;
            while (i < s.size() && s[i] != '=' && !std::isspace(static_cast<unsigned char>(s[i])) &&
                   s[i] != '>')
                ++i;
            const std::string attr(s.substr(an, i - an));
            while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
            if (i >= s.size() || s[i] != '=' || attr.empty()) {
                *error = "bad attribute in <" + e.name + ">";
                *pos = i;
                return false;
            }
            ++i;
            while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
            if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) {
                *error = "attribute value without quotes in <" + e.name + ">";
                *pos = i;
                return false;
            }
            const char q = s[i++];
            const std::size_t vs = i;
            const std::size_t ve = s.find(q, vs);
            if (ve == std::string_view::npos) {
                *error = "unterminated attribute value in <" + e.name + ">";
                *pos = vs;
                return false;
            }
            e.attrs[attr] = DecodeEntities(s.substr(vs, ve - vs));
            i = ve + 1;
        }
        *pos = i;
        *el = std::move(e);
        return true;
    }
}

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

std::string Attr(const Element& e, const char* name, const std::string& fallback = "")
{
    auto it = e.attrs.find(name);
    return it != e.attrs.end() ? it->second : fallback;
}

bool ShapesOf(const Element& e, std::vector<SymbolShape>* shapes, std::string* error)
{
    std::vector<SymbolShape> got;
    if (e.name == "path") {
        if (!ParsePathData(Attr(e, "d"), &got, error)) return false;
    } else if (e.name == "polygon" || e.name == "polyline") {
        const std::string pts = Attr(e, "points");
        std::size_t pos = 0;
        SymbolShape sh;
        double x, y;
        while (ReadNumber(pts, &pos, &x)) {
            if (!ReadNumber(pts, &pos, &y)) {
                *error = "odd number of coordinates in points";
                return false;
            }
            sh.segments.push_back(Corner(x, y));
        }
        sh.closed = e.name == "polygon";
        got.push_back(sh);
    } else if (e.name == "rect") {
        double v[4] = {0, 0, 0, 0};
        const char* names[4] = {"x", "y", "width", "height"};
        for (int k = 0; k < 4; ++k) {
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
            s.p.y = -s.p.y;
            s.in.y = -s.in.y;
            s.out.y = -s.out.y;
        }
        shapes->push_back(std::move(sh));
    }
    return true;
}

}  // namespace

SymbolLibraryResult ParseSymbolLibrary(std::string_view svg)
{
    SymbolLibraryResult result;
    std::size_t pos = 0;
    Element e;
    std::string error;
    bool sawSvg = false;
    Symbol* open = nullptr;
    auto fail = [&](const std::string& m, std::size_t at) {
        result.ok = false;
        result.error = m;
        result.offset = at;
        result.symbols.clear();
        return result;
    };
    while (NextElement(svg, &pos, &e, &error)) {
        if (e.name == "svg" && !e.closing) sawSvg = true;
        if (e.name == "symbol") {
            if (e.closing) {
                if (open == nullptr) return fail("</symbol> without <symbol>", e.offset);
                open = nullptr;
                continue;
            }
            if (open != nullptr) return fail("<symbol> inside <symbol>", e.offset);
            Symbol s;
            const std::string name = Attr(e, "data-name", Attr(e, "id"));
            if (name.empty()) return fail("<symbol> without data-name or id", e.offset);
            s.name = platform::Utf8ToUtf16(name);
            s.listed = Attr(e, "data-listed", "true") != "false";
            result.symbols.push_back(std::move(s));
            if (!e.selfClosing) open = &result.symbols.back();
            continue;
        }
        if (open != nullptr && !e.closing) {
            if (!ShapesOf(e, &open->shapes, &error))
                return fail(error + " in <" + e.name + ">", e.offset);
        }
    }
    if (!error.empty()) return fail(error, pos);
    if (!sawSvg) return fail("not an SVG file (no <svg> element)", 0);
    if (open != nullptr) return fail("<symbol> is not closed", svg.size());
    result.ok = true;
    return result;
}

}  // namespace hostsim
