#include "formula/MathJaxSvg.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "formula/FormulaArt.h"
#include "formula/GlyphTable.h"
#include "formula/SvgPaint.h"
#include "formula/XmlReader.h"
#include "geometry/OptionalBounds.h"
#include "platform/CodePage.h"

namespace {

enum class ElementKind {
    kOther,
    kSvg,
    kG,
    kA,
    kDefs,
    kUse,
    kPath,
    kRect,
    kLine,
    kText,
    kEllipse,
    kPolygon
};

ElementKind KindOf(std::string_view tag)
{
    static constexpr std::pair<std::string_view, ElementKind> kKinds[] = {
        {"svg", ElementKind::kSvg},
        {"g", ElementKind::kG},
        {"a", ElementKind::kA},
        {"defs", ElementKind::kDefs},
        {"use", ElementKind::kUse},
        {"path", ElementKind::kPath},
        {"rect", ElementKind::kRect},
        {"line", ElementKind::kLine},
        {"text", ElementKind::kText},
        {"ellipse", ElementKind::kEllipse},
        {"polygon", ElementKind::kPolygon},
    };
    for (const auto& [name, kind] : kKinds) {
        if (tag == name) return kind;
    }
    return ElementKind::kOther;
}

// Elements whose transform, shift and owning svg pass on to their children.
bool IsContainer(ElementKind kind)
{
    return kind == ElementKind::kSvg || kind == ElementKind::kG || kind == ElementKind::kA;
}

bool IsDrawable(ElementKind kind)
{
    return kind != ElementKind::kOther && kind != ElementKind::kG && kind != ElementKind::kA &&
           kind != ElementKind::kDefs;
}

constexpr double kTableLineWidth = 70;  // MathJax's stylesheet for table lines and frames
constexpr double kTableDashLength = 140;
constexpr double kInitialStrokeWidth = 1;
constexpr double kEm = 1000;
constexpr std::size_t kNone = SIZE_MAX;

// What pass 1 learns of one element, in document order.
struct ElementInfo {
    XMLData* element = nullptr;
    ElementKind kind = ElementKind::kOther;
    std::size_t parent = kNone;    // index of the parent element; kNone for the document
    std::size_t owner = kNone;     // index of the owning svg
    std::size_t clipList = kNone;  // for an svg that clips: the index of its "!clipRect" list
    Matrix4 matrix;                // the inherited matrix times the element's own transform
    // For a container: what its children's matrices add to its own (the shift of its x, y and
    // viewBox origin, or where an svg places its viewBox); none when nothing.
    std::optional<Matrix4> childMap;
    // For an svg: the box it clips its contents to (its viewBox), if it clips.
    std::optional<std::array<double, 4>> clipBox;
    // An svg that lets its contents overflow: they are clipped as its own place is.
    bool overflows = false;
    // The size that percentages of an svg's lengths resolve against: the viewBox size of the
    // nearest svg, else its viewport's; NaN when not known.
    double viewportWidth = std::numeric_limits<double>::quiet_NaN();
    double viewportHeight = std::numeric_limits<double>::quiet_NaN();
    // The font weight and style in effect: bold (bold, bolder or 600 and up) and italic
    // (italic, oblique).
    bool bold = false;
    bool italic = false;
    double strokeWidth = kInitialStrokeWidth;  // in effect at the element, unscaled
    // The paint in effect at the element: fill and stroke as set (currentColor stays so until a
    // shape is drawn, where it takes the color then in effect), and the color, whose
    // kCurrentColor is the formula's own colour.
    SvgPaint fill{SvgPaint::Kind::kCurrentColor};
    SvgPaint stroke{SvgPaint::Kind::kCurrentColor};
    SvgPaint color{SvgPaint::Kind::kCurrentColor};
};

std::string_view AttributeText(const XMLData& element, std::string_view name)
{
    const std::string* value = element.Attribute(name);
    return value == nullptr ? std::string_view() : std::string_view(*value);
}

std::string_view Trim(std::string_view text)
{
    const std::size_t begin = text.find_first_not_of(" \t\n\v\f\r");
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t\n\v\f\r") - begin + 1);
}

// The trimmed value of a property in the element's style attribute ("name: value; ...").
std::optional<std::string_view> StyleProperty(const XMLData& element, std::string_view name)
{
    std::string_view rest = AttributeText(element, "style");
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        const std::string_view declaration = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::size_t colon = declaration.find(':');
        if (colon != std::string_view::npos && Trim(declaration.substr(0, colon)) == name) {
            return Trim(declaration.substr(colon + 1));
        }
    }
    return std::nullopt;
}

// A paint property as the element sets it: its style, else its attribute of that name.
std::optional<std::string_view> PaintProperty(const XMLData& element, std::string_view name)
{
    if (const auto value = StyleProperty(element, name)) return value;
    if (const std::string* value = element.Attribute(name)) return Trim(*value);
    return std::nullopt;
}

bool HasClass(const XMLData& element, std::string_view name)
{
    std::string_view rest = AttributeText(element, "class");
    while (!rest.empty()) {
        const std::size_t begin = rest.find_first_not_of(" \t\n\v\f\r");
        if (begin == std::string_view::npos) break;
        rest.remove_prefix(begin);
        const std::size_t end = std::min(rest.find_first_of(" \t\n\v\f\r"), rest.size());
        if (rest.substr(0, end) == name) return true;
        rest.remove_prefix(end);
    }
    return false;
}

// A table rule or frame that MathJax styles by its stylesheet.
bool IsTableRule(const XMLData& element, ElementKind kind)
{
    if (kind != ElementKind::kLine && kind != ElementKind::kRect) return false;
    return element.Attribute("data-line") != nullptr ||
           element.Attribute("data-frame") != nullptr || HasClass(element, "mjx-solid") ||
           HasClass(element, "mjx-dashed");
}

// The element's own stroke width, if it sets one: its style, else MathJax's stylesheet for
// table rules, else its attribute.
std::optional<double> OwnStrokeWidth(const XMLData& element, ElementKind kind)
{
    if (const auto width = StyleProperty(element, "stroke-width")) return ReadLeadingNumber(*width);
    if (IsTableRule(element, kind)) return kTableLineWidth;
    if (const std::string* width = element.Attribute("stroke-width")) {
        return ReadLeadingNumber(*width);
    }
    return std::nullopt;
}

double MatrixScale(const Matrix4& m)
{
    return std::sqrt(std::fabs(m.m[0][0] * m.m[1][1] - m.m[0][1] * m.m[1][0]));
}

std::string FormatFixed(double value, int decimals)
{
    char buffer[400];  // room for any finite double in fixed notation
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

Matrix4 Translation(double dx, double dy) { return Matrix4(1, 0, 0, dx, 0, 1, 0, dy, 0, 0, 1, 0); }

// The four numbers of a viewBox text, if they make a box with a positive width and height.
std::optional<std::array<double, 4>> ViewBoxNumbers(std::string_view text)
{
    PathCommand box;
    ScanPathCommand(text, box);
    if (box.letter != "#onlyConst" || box.numbers.size() != 4) return std::nullopt;
    if (!(box.numbers[2] > 0) || !(box.numbers[3] > 0)) return std::nullopt;
    return std::array<double, 4>{box.numbers[0], box.numbers[1], box.numbers[2], box.numbers[3]};
}

// The four numbers of a viewBox that can clip (positive width and height), if it has one.
std::optional<std::array<double, 4>> ClippingViewBox(const XMLData& element)
{
    const std::string* text = element.Attribute("viewBox");
    if (text == nullptr) return std::nullopt;
    return ViewBoxNumbers(*text);
}

// A length of an svg element in user units: a number, in px or without a unit, or a percentage
// of reference; whenMissing without the attribute. NaN for any other unit.
double SvgLength(const std::string* text, double reference, double whenMissing)
{
    if (text == nullptr) return whenMissing;
    std::string_view value = Trim(*text);
    double factor = 1;
    if (value.ends_with('%')) {
        value.remove_suffix(1);
        factor = reference / 100;
    } else if (value.ends_with("px")) {
        value.remove_suffix(2);
    }
    if (value.empty() ||
        !(std::isdigit(static_cast<unsigned char>(value.back())) != 0 || value.back() == '.')) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return ReadLeadingNumber(value) * factor;
}

// An svg whose contents a browser shows beyond its viewBox: one sized in per cent of the
// viewport it lies in (no size is 100 %), or with overflow visible. MathJax writes the equation
// and the tag of a labelled formula so (the overflow set by its page's stylesheet).
bool LetsContentsOverflow(const XMLData& element)
{
    for (const std::string_view name : {"width", "height"}) {
        const std::string* value = element.Attribute(name);
        if (value == nullptr || Trim(*value).ends_with('%')) return true;
    }
    const auto overflow = PaintProperty(element, "overflow");
    return overflow && (*overflow == "visible" || *overflow == "auto");
}

// How an svg fits its viewBox into its viewport (preserveAspectRatio): where along each axis
// (0 min, 0.5 mid, 1 max), scaled alike to fit inside (meet) or to cover (slice), or stretched
// (none). Anything unreadable is the default, xMidYMid meet.
struct AspectRatio {
    double alignX = 0.5;
    double alignY = 0.5;
    bool none = false;
    bool slice = false;
};

AspectRatio ReadAspectRatio(std::string_view text)
{
    AspectRatio ratio;
    std::string_view rest = Trim(text);
    if (rest.starts_with("defer")) rest = Trim(rest.substr(5));
    const std::size_t end = std::min(rest.find_first_of(" \t\n\v\f\r"), rest.size());
    const std::string_view align = rest.substr(0, end);
    const std::string_view meetOrSlice = Trim(rest.substr(end));
    static constexpr std::pair<std::string_view, double> kPlaces[] = {
        {"Min", 0}, {"Mid", 0.5}, {"Max", 1}};
    if (align == "none") {
        ratio.none = true;
    } else if (align.size() == 8 && align[0] == 'x' && align[4] == 'Y') {
        const auto place = [](std::string_view word) -> std::optional<double> {
            for (const auto& [name, value] : kPlaces) {
                if (word == name) return value;
            }
            return std::nullopt;
        };
        const auto x = place(align.substr(1, 3));
        const auto y = place(align.substr(5, 3));
        if (!x || !y) return AspectRatio{};
        ratio.alignX = *x;
        ratio.alignY = *y;
    } else {
        return AspectRatio{};
    }
    ratio.slice = meetOrSlice == "slice";
    return ratio;
}

// The first child element of the element with that tag name, if any.
const XMLData* FirstChildElement(const XMLData& element, std::string_view tag)
{
    for (const auto& child : element.children) {
        if (child->kind != DocumentData::kElement) continue;
        const auto& childElement = static_cast<const XMLData&>(*child);
        if (childElement.tagName == tag) return &childElement;
    }
    return nullptr;
}

// A font weight that is bold (bold, bolder, 600 and up) or not; none for inherit and the rest.
std::optional<bool> IsBoldWeight(std::string_view value)
{
    if (value == "bold" || value == "bolder") return true;
    if (value == "normal" || value == "lighter") return false;
    if (!value.empty() && std::isdigit(static_cast<unsigned char>(value[0])) != 0) {
        return ReadLeadingNumber(value) >= 600;
    }
    return std::nullopt;
}

// A font style that is italic (italic, oblique) or not; none for inherit and the rest.
std::optional<bool> IsItalicStyle(std::string_view value)
{
    if (value == "italic" || value.starts_with("oblique")) return true;
    if (value == "normal") return false;
    return std::nullopt;
}

void AppendCodePoint(std::string& out, char32_t cp)
{
    std::u16string units;
    if (cp < 0x10000) {
        units += static_cast<char16_t>(cp);
    } else {
        units += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        units += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
    out += platform::Utf16ToUtf8(units);
}

// XML text with the five named entities and character references decoded; anything else,
// and a reference to no valid character, stays as written.
std::string DecodeEntities(std::string_view text)
{
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t amp = text.find('&', pos);
        const std::size_t semi = amp == std::string_view::npos ? amp : text.find(';', amp);
        if (semi == std::string_view::npos) break;
        out.append(text.substr(pos, amp - pos));
        const std::string_view name = text.substr(amp + 1, semi - amp - 1);
        bool decoded = false;
        for (const auto& [entity, ch] : kNamed) {
            if (name == entity) {
                out += ch;
                decoded = true;
                break;
            }
        }
        if (!decoded && name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            uint32_t cp = 0;
            const auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
            if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty() &&
                cp > 0 && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF)) {
                AppendCodePoint(out, cp);
                decoded = true;
            }
        }
        if (!decoded) out.append(text.substr(amp, semi - amp + 1));
        pos = semi + 1;
    }
    out.append(text.substr(pos));
    return out;
}

bool IsFiniteList(const SvgCommandList& list)
{
    for (const PathCommand& step : list) {
        for (const double value : step.numbers) {
            if (!std::isfinite(value)) return false;
        }
    }
    return true;
}

class MathJaxSvgReader {
public:
    MathJaxSvgReader(std::vector<SvgCommandList>& lists, ClipIndexMap& clipMap, bool outline)
        : lists_(lists), clipMap_(clipMap), outlineLetters_(outline)
    {}

    void Read(const char* svg)
    {
        std::unique_ptr<DocumentData> root;
        ParseXmlDocument(root, svg);
        CollectElements(*root);
        for (ElementInfo& info : infos_) {
            if (IsDrawable(info.kind)) MakeSteps(info);
        }
        WidenOutermostClips();
    }

private:
    // Pass 1: every element in document order, with its matrix, owning svg and stroke width;
    // the paths and rects that uses may draw are registered by id.
    void CollectElements(DocumentData& root)
    {
        std::vector<std::pair<DocumentData*, std::size_t>> pending;
        infos_.reserve(CountElements(root));
        for (auto child = root.children.rbegin(); child != root.children.rend(); ++child) {
            pending.emplace_back(child->get(), kNone);
        }
        while (!pending.empty()) {
            const auto [node, parent] = pending.back();
            pending.pop_back();
            if (node->kind != DocumentData::kElement) continue;
            const std::size_t index = infos_.size();
            Describe(*static_cast<XMLData*>(node), parent);
            for (auto child = node->children.rbegin(); child != node->children.rend(); ++child) {
                pending.emplace_back(child->get(), index);
            }
        }
    }

    static std::size_t CountElements(const DocumentData& root)
    {
        std::size_t count = 0;
        std::vector<const DocumentData*> pending{&root};
        while (!pending.empty()) {
            const DocumentData* node = pending.back();
            pending.pop_back();
            if (node->kind == DocumentData::kElement) ++count;
            for (const auto& child : node->children) pending.push_back(child.get());
        }
        return count;
    }

    void Describe(XMLData& element, std::size_t parent)
    {
        ElementInfo info;
        info.element = &element;
        info.kind = KindOf(element.tagName);
        info.parent = parent;
        if (parent != kNone) {
            const ElementInfo& up = infos_[parent];
            if (IsContainer(up.kind)) {
                info.matrix = up.childMap ? up.matrix.Multiply(*up.childMap) : up.matrix;
                info.owner = up.kind == ElementKind::kSvg && !up.overflows ? parent : up.owner;
            }
            info.strokeWidth = up.strokeWidth;
            info.fill = up.fill;
            info.stroke = up.stroke;
            info.color = up.color;
            info.viewportWidth = up.viewportWidth;
            info.viewportHeight = up.viewportHeight;
            info.bold = up.bold;
            info.italic = up.italic;
        }
        if (const std::string* transform = element.Attribute("transform")) {
            info.matrix = info.matrix.Multiply(ParseTransformAttribute(*transform));
        }
        if (const auto width = OwnStrokeWidth(element, info.kind)) info.strokeWidth = *width;
        SetOwnPaint(element, info);
        SetOwnFontStyle(element, info);
        if (info.kind == ElementKind::kSvg) {
            PlaceSvg(element, info);
        } else if (IsContainer(info.kind)) {
            Shift(element, info);
        }
        Register(element, info.kind);
        infos_.push_back(info);
    }

    // The paint the element sets over what it inherits. "inherit" keeps the enclosing paint;
    // so does a color that is not a colour (currentColor, none).
    static void SetOwnPaint(const XMLData& element, ElementInfo& info)
    {
        // Most elements set no paint: one pass over their few attributes tells.
        const bool setsPaint =
            std::any_of(element.attributes.begin(), element.attributes.end(), [](const auto& a) {
                return a.first == "style" || a.first == "fill" || a.first == "stroke" ||
                       a.first == "color";
            });
        if (!setsPaint) return;
        if (const auto color = PaintProperty(element, "color")) {
            const SvgPaint own = ParseSvgPaint(*color);
            if (own.kind == SvgPaint::Kind::kColor) info.color = own;
        }
        const std::pair<std::string_view, SvgPaint*> paints[] = {{"fill", &info.fill},
                                                                 {"stroke", &info.stroke}};
        for (const auto& [name, paint] : paints) {
            if (const auto value = PaintProperty(element, name)) {
                const SvgPaint own = ParseSvgPaint(*value);
                if (own.kind != SvgPaint::Kind::kInherit) *paint = own;
            }
        }
    }

    // The font weight and style the element sets over what it inherits.
    static void SetOwnFontStyle(const XMLData& element, ElementInfo& info)
    {
        const bool setsFont =
            std::any_of(element.attributes.begin(), element.attributes.end(), [](const auto& a) {
                return a.first == "style" || a.first == "font-weight" || a.first == "font-style";
            });
        if (!setsFont) return;
        if (const auto weight = PaintProperty(element, "font-weight")) {
            if (const auto bold = IsBoldWeight(*weight)) info.bold = *bold;
        }
        if (const auto style = PaintProperty(element, "font-style")) {
            if (const auto italic = IsItalicStyle(*style)) info.italic = *italic;
        }
    }

    // Where an svg puts its contents, what it clips them to and what percentages inside it
    // resolve against. The outermost svg and every svg of a fixed size shift their contents by
    // x, y and minus the viewBox origin and clip them to the viewBox (MathJax gives such an svg
    // the size of its viewBox); an svg that lets its contents overflow places its viewBox in its
    // viewport as a browser does and clips nothing itself.
    static void PlaceSvg(XMLData& element, ElementInfo& info)
    {
        const auto box = ClippingViewBox(element);
        const bool outermost = info.owner == kNone;
        if (outermost && !box && PlaceWideFormula(element, info)) return;
        if (!outermost && LetsContentsOverflow(element) && PlaceInViewport(element, box, info)) {
            return;
        }
        Shift(element, info);
        info.clipBox = box;
        if (box) {
            info.viewportWidth = (*box)[2];
            info.viewportHeight = (*box)[3];
        } else {
            info.viewportWidth =
                SvgLength(element.Attribute("width"), info.viewportWidth, info.viewportWidth);
            info.viewportHeight =
                SvgLength(element.Attribute("height"), info.viewportHeight, info.viewportHeight);
        }
    }

    // A formula that fills its line (a tag beside its equation): MathJax makes the outermost
    // svg 100 % wide, moves its viewBox into data-mjx-viewBox and scales the formula's units to
    // pixels by the transform of its g. The formula is read in its units, its pixels scaled
    // back by that scale; it clips to that box, which is its viewport at the formula's own
    // width.
    static bool PlaceWideFormula(const XMLData& element, ElementInfo& info)
    {
        const std::string* text = element.Attribute("data-mjx-viewBox");
        const XMLData* g = FirstChildElement(element, "g");
        if (text == nullptr || g == nullptr) return false;
        const auto box = ViewBoxNumbers(*text);
        const std::string* transform = g->Attribute("transform");
        if (!box || transform == nullptr) return false;
        const double scale = MatrixScale(ParseTransformAttribute(*transform));
        const double unit = 1 / scale;
        if (!(scale > 0) || !std::isfinite(scale) || !std::isfinite(unit)) return false;
        info.childMap = Matrix4(unit, 0, 0, 0, 0, unit, 0, 0, 0, 0, 1, 0);
        info.clipBox = box;
        info.viewportWidth = (*box)[2] * scale;
        info.viewportHeight = (*box)[3] * scale;
        return true;
    }

    // The map of an svg's viewBox into its viewport (x, y, width, height, percentages of the
    // enclosing viewport's size) by its preserveAspectRatio; without a viewBox, the shift to
    // its x, y. false, leaving the svg to the fixed placing, when the viewport has no positive
    // finite size.
    static bool PlaceInViewport(const XMLData& element,
                                const std::optional<std::array<double, 4>>& box, ElementInfo& info)
    {
        const double x = SvgLength(element.Attribute("x"), info.viewportWidth, 0);
        const double y = SvgLength(element.Attribute("y"), info.viewportHeight, 0);
        const double width =
            SvgLength(element.Attribute("width"), info.viewportWidth, info.viewportWidth);
        const double height =
            SvgLength(element.Attribute("height"), info.viewportHeight, info.viewportHeight);
        if (!std::isfinite(x) || !std::isfinite(y) || !(width > 0) || !(height > 0) ||
            !std::isfinite(width) || !std::isfinite(height)) {
            return false;
        }
        if (!box) {
            info.childMap = Translation(x, y);
            info.viewportWidth = width;
            info.viewportHeight = height;
        } else {
            const auto [boxX, boxY, boxWidth, boxHeight] = *box;
            const AspectRatio ratio =
                ReadAspectRatio(AttributeText(element, "preserveAspectRatio"));
            double scaleX = width / boxWidth;
            double scaleY = height / boxHeight;
            if (!ratio.none) {
                scaleX = scaleY = ratio.slice ? std::max(scaleX, scaleY) : std::min(scaleX, scaleY);
            }
            const double dx = x - boxX * scaleX + ratio.alignX * (width - boxWidth * scaleX);
            const double dy = y - boxY * scaleY + ratio.alignY * (height - boxHeight * scaleY);
            info.childMap = Matrix4(scaleX, 0, 0, dx, 0, scaleY, 0, dy, 0, 0, 1, 0);
            info.viewportWidth = boxWidth;
            info.viewportHeight = boxHeight;
        }
        info.overflows = true;
        return true;
    }

    // The shift a container gives its children: minus the viewBox origin, plus its x and y.
    // Its text is kept in the element's scratch and the shift read back from it.
    static void Shift(XMLData& element, ElementInfo& info)
    {
        double dx = 0;
        double dy = 0;
        if (const auto box = ClippingViewBox(element)) {
            dx -= (*box)[0];
            dy -= (*box)[1];
        }
        if (const std::string* x = element.Attribute("x")) dx += ReadLeadingNumber(*x);
        if (const std::string* y = element.Attribute("y")) dy += ReadLeadingNumber(*y);
        if (dx == 0 && dy == 0) return;
        element.scratch = "translate(" + FormatFixed(dx, 6) + "," + FormatFixed(dy, 6) + ")";
        const Matrix4 shift = ParseTransformAttribute(element.scratch);
        info.childMap = Translation(shift.m[0][3], shift.m[1][3]);
    }

    void Register(const XMLData& element, ElementKind kind)
    {
        const std::string* id = element.Attribute("id");
        if (id == nullptr) return;
        if (kind == ElementKind::kPath) {
            if (const std::string* d = element.Attribute("d")) {
                TokenizePathData(*d, paths_[*id].commands);
            }
        } else if (kind == ElementKind::kRect) {
            rects_[*id] = {AttributeText(element, "x"), AttributeText(element, "y"),
                           AttributeText(element, "width"), AttributeText(element, "height")};
        }
    }

    // Pass 2: the list of one drawable element.
    void MakeSteps(ElementInfo& info)
    {
        const std::size_t k = lists_.size();
        SvgCommandList& list = lists_.emplace_back();
        if (info.kind != ElementKind::kSvg && info.owner != kNone) {
            const std::size_t clip = infos_[info.owner].clipList;
            if (clip != kNone) clipMap_[k] = clip;
        }
        const bool inDefs = info.parent != kNone && infos_[info.parent].kind == ElementKind::kDefs;
        DefinedPath* used = nullptr;  // the path a use draws
        switch (info.kind) {
            case ElementKind::kSvg:
                ClipSteps(info, list);
                break;
            case ElementKind::kUse:
                used = UseSteps(info, list);
                break;
            case ElementKind::kPath:
                if (!inDefs) PathSteps(info, list);
                break;
            case ElementKind::kRect:
                if (!inDefs) RectSteps(info, list);
                break;
            case ElementKind::kLine:
                LineSteps(info, list);
                break;
            case ElementKind::kText:
                TextSteps(info, list);
                break;
            case ElementKind::kEllipse:
                EllipseSteps(info, list);
                break;
            case ElementKind::kPolygon:
                PolygonSteps(info, list);
                break;
            default:
                break;
        }
        if (!IsFiniteList(list)) list.clear();
        if (info.kind == ElementKind::kSvg) {
            if (!list.empty()) info.clipList = k;
            return;
        }
        PrependOwnColour(info, list);
        // What an outermost svg clips, to widen its clip by: the ink of the list, or for a
        // use the box that holds the ink of its path, made exact only if it passes the clip.
        if (list.empty() || info.owner == kNone || infos_[info.owner].owner != kNone) return;
        const std::optional<FormulaRect> bound =
            used != nullptr ? UseBound(*used, info.matrix) : InkBounds(DrawSvgCommandList(list));
        if (bound) inks_.push_back(Ink{k, *bound, used, info.matrix});
    }

    // MathJax's page lets the formula overflow its viewBox, and accents do (the hat over a j,
    // the bar over a y, the italic j's tail on the left): the clip of every outermost svg is
    // widened to the ink of what it clips, so that every glyph shows whole. A formula whose ink
    // lies inside keeps its box; nested svgs clip their pieces as they are.
    void WidenOutermostClips()
    {
        for (const Ink& ink : inks_) {
            const auto clip = clipMap_.find(ink.list);
            if (clip == clipMap_.end() || clip->second >= lists_.size()) continue;
            SvgCommandList& clipList = lists_[clip->second];
            if (clipList.empty() || clipList.front().numbers.size() < 6) continue;
            std::vector<double>& u = clipList.front().numbers;
            std::optional<FormulaRect> box = ink.bound;
            if (ink.path != nullptr && !(Within(box->left, box->right, u[0], u[4]) &&
                                         Within(box->bottom, box->top, u[1], u[5]))) {
                box = UseInk(Inked(*ink.path), ink.matrix);
            }
            if (!box) continue;
            WidenSpan(u[0], u[4], box->left, box->right);
            WidenSpan(u[1], u[5], box->bottom, box->top);
        }
    }

    // Whether low ... high lies in the span from start over extent (either sign).
    static bool Within(double low, double high, double start, double extent)
    {
        return low >= std::min(start, start + extent) && high <= std::max(start, start + extent);
    }

    // Widens the span from start over extent (either sign) to take in low ... high, keeping the
    // sign of the extent.
    static void WidenSpan(double& start, double& extent, double low, double high)
    {
        const double from = std::min(start, start + extent);
        const double to = std::max(start, start + extent);
        const double wideFrom = std::min(from, low);
        const double wideTo = std::max(to, high);
        if (wideFrom == from && wideTo == to) return;
        if (!std::isfinite(wideFrom) || !std::isfinite(wideTo - wideFrom)) return;
        if (extent >= 0) {
            start = wideFrom;
            extent = wideTo - wideFrom;
        } else {
            start = wideTo;
            extent = wideFrom - wideTo;
        }
    }

    // The paint a shape is drawn with: currentColor is the color in effect at it.
    static SvgPaint Drawn(const SvgPaint& paint, const ElementInfo& info)
    {
        return paint.kind == SvgPaint::Kind::kCurrentColor ? info.color : paint;
    }

    // A list drawn in a colour of its own rather than the formula's starts with "!fill" of
    // that colour, or with "!strokeColor" when "!stroke" strokes it.
    static void PrependOwnColour(const ElementInfo& info, SvgCommandList& list)
    {
        if (list.empty()) return;
        const bool stroked = list.front().letter == "!stroke";
        const SvgPaint paint = Drawn(stroked ? info.stroke : info.fill, info);
        if (paint.kind != SvgPaint::Kind::kColor) return;
        list.insert(list.begin(), PathCommand{stroked ? "!strokeColor" : "!fill",
                                              {paint.red, paint.green, paint.blue}});
    }

    void ClipSteps(const ElementInfo& info, SvgCommandList& list) const
    {
        const auto& box = info.clipBox;
        if (!box) return;
        // The svg's place in its parent: the parent's matrix without the parent's own shift.
        const Matrix4 place = info.parent != kNone ? infos_[info.parent].matrix : Matrix4();
        const XMLData& element = *info.element;
        PathCommand& step = list.emplace_back(PathCommand{"!clipRect", {}});
        const Vec3 corner =
            place.TransformPoint(Vec3(ReadLeadingNumber(AttributeText(element, "x")),
                                      ReadLeadingNumber(AttributeText(element, "y")), 0));
        step.numbers = {corner.x, corner.y};
        AppendTransformedRect((*box)[0], (*box)[1], (*box)[2], (*box)[3], place, step.numbers);
    }

    // A path registered by id for uses to draw: its command texts, scanned once when a use
    // first draws it (a glyph is used many times), and the ink of the steps as written, found
    // only when a use may reach past its clip.
    struct DefinedPath {
        std::vector<std::string> commands;
        bool scanned = false;
        SvgCommandList steps;
        // The box of the points written, when every step is an absolute M, L, C, Q, H, V or Z:
        // it holds every curve, which lies inside the hull of its control points.
        std::optional<FormulaRect> hull;
        bool inked = false;
        std::optional<FormulaRect> ink;
    };

    // The ink of a use, or a box that holds it, by list index, for the clip to take in.
    struct Ink {
        std::size_t list = 0;
        FormulaRect bound;
        DefinedPath* path = nullptr;  // a use's path, when bound only holds its ink
        Matrix4 matrix;               // the use's
    };

    static DefinedPath& Scanned(DefinedPath& path)
    {
        if (path.scanned) return path;
        path.scanned = true;
        ScanPathCommands(path.commands, path.steps);
        OptionalBounds hull;
        for (const PathCommand& step : path.steps) {
            const std::vector<double>& n = step.numbers;
            const char letter = step.letter.size() == 1 ? step.letter[0] : '\0';
            if (letter == 'M' || letter == 'L' || letter == 'C' || letter == 'Q') {
                for (std::size_t i = 0; i + 1 < n.size(); i += 2) hull.Join(n[i], n[i + 1]);
            } else if (letter == 'H' && hull) {
                for (const double x : n) hull.Join(x, hull->bottom);
            } else if (letter == 'V' && hull) {
                for (const double y : n) hull.Join(hull->left, y);
            } else if (letter != 'Z' && letter != 'z') {
                return path;  // relative, reflected or arc steps: no hull
            }
        }
        if (hull) path.hull = FormulaRect{hull->left, hull->top, hull->right, hull->bottom};
        return path;
    }

    static const DefinedPath& Inked(DefinedPath& path)
    {
        if (!path.inked) {
            path.inked = true;
            path.ink = InkBounds(DrawSvgCommandList(Scanned(path).steps));
        }
        return path;
    }

    // The box of the path drawn through a matrix that only scales and shifts.
    static std::optional<FormulaRect> Mapped(const FormulaRect& r, const Matrix4& matrix)
    {
        const auto& m = matrix.m;
        const double x0 = m[0][0] * r.left + m[0][3];
        const double x1 = m[0][0] * r.right + m[0][3];
        const double y0 = m[1][1] * r.bottom + m[1][3];
        const double y1 = m[1][1] * r.top + m[1][3];
        const FormulaRect box{std::min(x0, x1), std::max(y0, y1), std::max(x0, x1),
                              std::min(y0, y1)};
        if (!std::isfinite(box.left) || !std::isfinite(box.right) || !std::isfinite(box.top) ||
            !std::isfinite(box.bottom))
            return std::nullopt;
        return box;
    }

    static bool ScalesAndShifts(const Matrix4& matrix)
    {
        return matrix.m[0][1] == 0 && matrix.m[1][0] == 0;
    }

    // The ink of the path drawn through the matrix: its own ink mapped when the matrix only
    // scales and shifts (as MathJax places glyphs), else the ink of the steps so drawn.
    static std::optional<FormulaRect> UseInk(const DefinedPath& path, const Matrix4& matrix)
    {
        if (ScalesAndShifts(matrix)) return path.ink ? Mapped(*path.ink, matrix) : std::nullopt;
        SvgCommandList drawn;
        TransformPathSteps(path.steps, matrix, drawn);
        if (!IsFiniteList(drawn)) return std::nullopt;
        return InkBounds(DrawSvgCommandList(drawn));
    }

    // A box that holds the ink of the path drawn through the matrix: its hull mapped where it
    // has one and the matrix only scales and shifts, else the ink.
    static std::optional<FormulaRect> UseBound(DefinedPath& path, const Matrix4& matrix)
    {
        if (Scanned(path).hull && ScalesAndShifts(matrix)) return Mapped(*path.hull, matrix);
        return UseInk(Inked(path), matrix);
    }

    // The steps of a use; the path it draws, if it draws one.
    DefinedPath* UseSteps(const ElementInfo& info, SvgCommandList& list)
    {
        if (info.fill.kind == SvgPaint::Kind::kNone) return nullptr;
        std::string_view href = AttributeText(*info.element, "xlink:href");
        if (href.empty()) href = AttributeText(*info.element, "href");
        if (href.empty() || href.front() != '#') return nullptr;
        const std::string_view id = href.substr(1);
        const std::string key(id);
        const auto path = paths_.find(key);
        const std::size_t mm = id.find("MM-");
        const std::string_view glyphId =
            mm == std::string_view::npos ? std::string_view() : id.substr(mm + 3);
        if (!outlineLetters_ && !glyphId.empty()) {
            const auto glyph = glyphTable.find(glyphId);
            if (glyph != glyphTable.end()) {
                AppendTextStep(info.matrix, MatrixScale(info.matrix), glyph->second, 0, 0, list);
                return path != paths_.end() ? &path->second : nullptr;
            }
        }
        if (path != paths_.end()) {
            TransformPathSteps(Scanned(path->second).steps, info.matrix, list);
            return &path->second;
        }
        if (const auto rect = rects_.find(key); rect != rects_.end()) {
            const auto& [x, y, width, height] = rect->second;
            PathCommand& step = list.emplace_back(PathCommand{"!rect", {}});
            TransformRectAttributes(x, y, width, height, info.matrix, step.numbers);
        }
        return nullptr;
    }

    static void AppendTextStep(const Matrix4& matrix, double scale, std::string_view value,
                               double x, double y, SvgCommandList& list)
    {
        if (!std::isfinite(scale)) return;
        const Vec3 origin = matrix.TransformPoint(Vec3(x, y, 0));
        std::string letter = "!text:" + FormatFixed(scale, 2) + ":";
        letter.append(value);
        list.push_back(PathCommand{std::move(letter), {origin.x, origin.y}});
    }

    // How a shape is painted, from its fill and stroke: lines and ellipses are stroked; a rect
    // is an outline when unfilled or a table frame; other shapes are stroked when unfilled.
    enum class Paint { kNone, kFill, kStroke };

    static Paint ShapePaint(const ElementInfo& info)
    {
        const bool noFill = info.fill.kind == SvgPaint::Kind::kNone;
        const bool noStroke = info.stroke.kind == SvgPaint::Kind::kNone;
        if (info.kind == ElementKind::kLine || info.kind == ElementKind::kEllipse) {
            return noStroke ? Paint::kNone : Paint::kStroke;
        }
        if (noFill && noStroke) return Paint::kNone;
        if (info.kind == ElementKind::kRect) {
            if (noFill || info.element->Attribute("data-frame") != nullptr) return Paint::kStroke;
        }
        return noFill ? Paint::kStroke : Paint::kFill;
    }

    static void AppendStrokeStep(const ElementInfo& info, SvgCommandList& list)
    {
        const double scale = MatrixScale(info.matrix);
        PathCommand step{"!stroke", {info.strokeWidth * scale}};
        if (HasClass(*info.element, "mjx-dashed")) {
            step.numbers.insert(step.numbers.end(),
                                {kTableDashLength * scale, kTableDashLength * scale});
        }
        list.push_back(std::move(step));
    }

    static void AppendPoint(std::string_view letter, double x, double y, const Matrix4& matrix,
                            SvgCommandList& list)
    {
        const Vec3 p = matrix.TransformPoint(Vec3(x, y, 0));
        list.push_back(PathCommand{std::string(letter), {p.x, p.y}});
    }

    // The closed path through the points (x, y pairs), back to the first, then Z.
    static void AppendPolygon(const std::vector<double>& xy, const Matrix4& matrix,
                              SvgCommandList& list)
    {
        for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
            AppendPoint(i == 0 ? "M" : "L", xy[i], xy[i + 1], matrix, list);
        }
        AppendPoint("L", xy[0], xy[1], matrix, list);
        list.push_back(PathCommand{"Z", {}});
    }

    static double NumberAttribute(const XMLData& element, std::string_view name)
    {
        return ReadLeadingNumber(AttributeText(element, name));
    }

    static void PathSteps(const ElementInfo& info, SvgCommandList& list)
    {
        const std::string* d = info.element->Attribute("d");
        if (d == nullptr) return;
        const Paint paint = ShapePaint(info);
        if (paint == Paint::kNone) return;
        if (paint == Paint::kStroke) AppendStrokeStep(info, list);
        TransformPathData(*d, info.matrix, list);
    }

    static void RectSteps(const ElementInfo& info, SvgCommandList& list)
    {
        const XMLData& element = *info.element;
        const Paint paint = ShapePaint(info);
        if (paint == Paint::kFill) {
            PathCommand& step = list.emplace_back(PathCommand{"!rect", {}});
            TransformRectAttributes(AttributeText(element, "x"), AttributeText(element, "y"),
                                    AttributeText(element, "width"),
                                    AttributeText(element, "height"), info.matrix, step.numbers);
        } else if (paint == Paint::kStroke) {
            const double x = NumberAttribute(element, "x");
            const double y = NumberAttribute(element, "y");
            const double right = x + NumberAttribute(element, "width");
            const double bottom = y + NumberAttribute(element, "height");
            AppendStrokeStep(info, list);
            AppendPolygon({x, y, right, y, right, bottom, x, bottom}, info.matrix, list);
        }
    }

    static void LineSteps(const ElementInfo& info, SvgCommandList& list)
    {
        const XMLData& element = *info.element;
        if (ShapePaint(info) == Paint::kNone) return;
        AppendStrokeStep(info, list);
        AppendPoint("M", NumberAttribute(element, "x1"), NumberAttribute(element, "y1"),
                    info.matrix, list);
        AppendPoint("L", NumberAttribute(element, "x2"), NumberAttribute(element, "y2"),
                    info.matrix, list);
    }

    static void EllipseSteps(const ElementInfo& info, SvgCommandList& list)
    {
        const XMLData& element = *info.element;
        if (ShapePaint(info) == Paint::kNone) return;
        const double cx = NumberAttribute(element, "cx");
        const double cy = NumberAttribute(element, "cy");
        const double rx = NumberAttribute(element, "rx");
        const double ry = NumberAttribute(element, "ry");
        if (!(rx > 0) || !(ry > 0)) return;
        AppendStrokeStep(info, list);
        AppendPoint("M", cx + rx, cy, info.matrix, list);
        // Quarter arcs in the direction of increasing angle (sweep 1), ending where it began.
        const double ends[4][2] = {{cx, cy + ry}, {cx - rx, cy}, {cx, cy - ry}, {cx + rx, cy}};
        for (const auto& end : ends) {
            PathCommand& arc =
                list.emplace_back(PathCommand{"A", {rx, ry, 0, 0, 1, end[0], end[1]}});
            TransformPathNumbers(arc, info.matrix);
        }
        list.push_back(PathCommand{"Z", {}});
    }

    static void PolygonSteps(const ElementInfo& info, SvgCommandList& list)
    {
        PathCommand points;
        ScanPathCommand(AttributeText(*info.element, "points"), points);
        points.numbers.resize(points.numbers.size() / 2 * 2);
        if (points.numbers.size() < 4) return;
        const Paint paint = ShapePaint(info);
        if (paint == Paint::kNone) return;
        if (paint == Paint::kStroke) AppendStrokeStep(info, list);
        AppendPolygon(points.numbers, info.matrix, list);
    }

    static void TextSteps(const ElementInfo& info, SvgCommandList& list)
    {
        const XMLData& element = *info.element;
        if (info.fill.kind == SvgPaint::Kind::kNone) return;
        std::string content;
        for (const auto& child : element.children) {
            if (child->kind == DocumentData::kText) {
                content += static_cast<const StringData&>(*child).text;
            }
        }
        content = DecodeEntities(content);
        if (content.empty()) return;
        const auto size = PaintProperty(element, "font-size");
        const double fontSize = size ? ReadLeadingNumber(*size) : kEm;
        const char* style =
            info.bold ? (info.italic ? "txbi:" : "txb:") : (info.italic ? "txi:" : "tx:");
        AppendTextStep(info.matrix, fontSize / kEm * MatrixScale(info.matrix), style + content,
                       NumberAttribute(element, "x"), NumberAttribute(element, "y"), list);
    }

    std::vector<SvgCommandList>& lists_;
    ClipIndexMap& clipMap_;
    bool outlineLetters_;
    std::vector<ElementInfo> infos_;
    // The ink, or a box that holds it, of each list an outermost svg clips.
    std::vector<Ink> inks_;
    std::unordered_map<std::string, DefinedPath> paths_;
    std::unordered_map<std::string, std::array<std::string_view, 4>> rects_;
};

}  // namespace

void ReadMathJaxSvg(const char* svg, std::vector<SvgCommandList>& lists, ClipIndexMap& clipMap,
                    bool outlineLetters)
{
    MathJaxSvgReader(lists, clipMap, outlineLetters).Read(svg);
}
