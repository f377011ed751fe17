// A typeset formula's drawing steps turned into shapes, and the shapes into one formula group
// of the current document.

#include "formula/FormulaArt.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "figures/ArtQueries.h"
#include "figures/CharStyles.h"
#include "formula/FormulaTextRuns.h"
#include "formula/MathJaxSvg.h"
#include "geometry/CubicSegment.h"
#include "geometry/OptionalBounds.h"
#include "geometry/PlaneVector.h"
#include "geometry/SegmentGeometry.h"
#include "geometry/Tolerance.h"
#include "hostaccess/HostSuites.h"
#include "plugin/Sorvane.h"

namespace {

// The numbers one step of a drawing letter (upper case) takes; 0 for any other letter.
std::size_t Arity(char letter)
{
    switch (letter) {
        case 'M':
        case 'L':
        case 'T':
            return 2;
        case 'H':
        case 'V':
            return 1;
        case 'S':
        case 'Q':
            return 4;
        case 'C':
            return 6;
        case 'A':
            return 7;
        default:
            return 0;
    }
}

bool AllFinite(const std::vector<double>& numbers)
{
    return std::all_of(numbers.begin(), numbers.end(), [](double v) { return std::isfinite(v); });
}

constexpr std::string_view kTextPrefix = "!text:";

class ListDrawer {
public:
    explicit ListDrawer(FormulaShapes& shapes) : shapes_(shapes) {}

    void Draw(const SvgCommandList& list)
    {
        bool setUp = true;  // only settings came so far
        for (const PathCommand& step : list) {
            setUp = setUp && IsSetting(step.letter);
            Step(step, setUp);
        }
        if (open_) {
            if (shapes_.stroked) {
                Finish(false);
            } else {
                open_ = false;
            }
        }
        // Drop the entries of subpaths that made no path.
        std::erase_if(shapes_.pieces, [](const FormulaPiece& piece) {
            return piece.kind == FormulaPiece::Kind::kPath && piece.path.anchors.empty();
        });
    }

private:
    static bool IsSetting(const std::string& letter)
    {
        return letter == "!stroke" || letter == "!fill" || letter == "!strokeColor";
    }

    void Step(const PathCommand& step, bool setUp)
    {
        const std::string& letter = step.letter;
        const std::vector<double>& u = step.numbers;
        if (letter.size() == 1) {
            PathStep(letter[0], u);
            return;
        }
        if (letter == "!stroke") {
            if (setUp && !u.empty()) Stroke(u);
        } else if (letter == "!fill") {
            if (setUp && u.size() >= 3) shapes_.fillColor = ColorOf(u);
        } else if (letter == "!strokeColor") {
            if (setUp && u.size() >= 3) shapes_.strokeColor = ColorOf(u);
        } else if (letter == "!rect") {
            if (u.size() >= 4)
                AddRect(FormulaPiece::Kind::kRect, u[0], u[1], u[0] + u[2], u[1] + u[3]);
        } else if (letter == "!clipRect") {
            if (u.size() >= 6) {
                AddRect(FormulaPiece::Kind::kClipRect, u[0], u[1], u[0] + u[4], u[1] + u[5]);
            }
        } else if (std::string_view(letter).starts_with(kTextPrefix)) {
            if (u.size() >= 2)
                AddText(std::string_view(letter).substr(kTextPrefix.size()), u[0], u[1]);
        }
        previous_ = '\0';
    }

    static FormulaColor ColorOf(const std::vector<double>& u)
    {
        // NaN fails the comparison and counts as 0.
        const auto component = [](double v) { return v > 0 ? std::min(v, 1.0) : 0.0; };
        return {component(u[0]), component(u[1]), component(u[2])};
    }

    // A negative width draws nothing; a dash or gap that is not positive draws solid, as SVG
    // viewers do.
    void Stroke(const std::vector<double>& u)
    {
        shapes_.stroked = true;
        shapes_.strokeWidth = std::max(u[0], 0.0);
        if (u.size() >= 3 && u[1] > 0 && u[2] > 0) {
            shapes_.dashed = true;
            shapes_.dash = u[1];
            shapes_.gap = u[2];
        }
    }

    void PathStep(char letter, const std::vector<double>& u)
    {
        const bool relative = letter >= 'a' && letter <= 'z';
        const char upper = relative ? static_cast<char>(letter - 'a' + 'A') : letter;
        const std::size_t arity = Arity(upper);
        if (upper == 'Z') {
            if (open_) Finish(true);
        } else if (arity != 0 && u.size() < arity) {
            return;  // short of numbers: as if the step were not there
        }
        if (arity == 0 || (upper != 'M' && !open_)) {
            previous_ = letter;
            return;
        }
        // Number groups after the first repeat the step; after a moveto they draw lines.
        std::size_t k = 0;
        char drawn = letter;
        if (upper == 'M') {
            MoveTo(relative ? p_ + PlaneVector{u[0], u[1]} : PlaneVector{u[0], u[1]});
            previous_ = letter;
            k = 2;
            drawn = relative ? 'l' : 'L';
        }
        const char drawnUpper = upper == 'M' ? 'L' : upper;
        for (; k + arity <= u.size(); k += arity) {
            Draw(drawnUpper, relative, &u[k]);
            previous_ = drawn;
        }
    }

    void MoveTo(PlaneVector anchor)
    {
        if (open_) Finish(false);
        shapes_.pieces.push_back(FormulaPiece{});
        reserved_ = shapes_.pieces.size() - 1;
        path_ = FormulaPath{};
        path_.anchors = {anchor.x, anchor.y};
        path_.inHandles = path_.anchors;
        path_.outHandles = path_.anchors;
        open_ = true;
        p_ = anchor;
    }

    PlaneVector AnchorAt(std::size_t i) const
    {
        return {path_.anchors[2 * i], path_.anchors[2 * i + 1]};
    }
    PlaneVector InAt(std::size_t i) const
    {
        return {path_.inHandles[2 * i], path_.inHandles[2 * i + 1]};
    }
    PlaneVector OutAt(std::size_t i) const
    {
        return {path_.outHandles[2 * i], path_.outHandles[2 * i + 1]};
    }

    // One cubic segment from P: out-handle o of the last anchor, then the anchor a with in-handle
    // i.
    void Curve(PlaneVector o, PlaneVector i, PlaneVector a)
    {
        const std::size_t last = path_.AnchorCount() - 1;
        path_.outHandles[2 * last] = o.x;
        path_.outHandles[2 * last + 1] = o.y;
        path_.anchors.insert(path_.anchors.end(), {a.x, a.y});
        path_.inHandles.insert(path_.inHandles.end(), {i.x, i.y});
        path_.outHandles.insert(path_.outHandles.end(), {a.x, a.y});
        p_ = a;
    }

    void Line(PlaneVector a) { Curve(p_, a, a); }

    void Quadratic(PlaneVector q, PlaneVector a)
    {
        Curve((1.0 / 3) * (2.0 * q + p_), (1.0 / 3) * (2.0 * q + a), a);
    }

    // The control point S starts with: the previous C or S step's second one reflected about P.
    PlaneVector ReflectedCubicHandle() const
    {
        const char c = previous_;
        if (c != 'C' && c != 'c' && c != 'S' && c != 's') return p_;
        return 2.0 * p_ - InAt(path_.AnchorCount() - 1);
    }

    // The control point T uses: the previous Q or T step's one, recovered from its cubic form,
    // reflected about P.
    PlaneVector ReflectedQuadraticControl() const
    {
        const char c = previous_;
        if (c != 'Q' && c != 'q' && c != 'T' && c != 't') return p_;
        const std::size_t n = path_.AnchorCount();
        const PlaneVector in = InAt(n - 1);
        PlaneVector control = (1.0 / 2) * (3.0 * in - p_);
        if (n >= 2) {
            const PlaneVector before = AnchorAt(n - 2);
            const PlaneVector out = OutAt(n - 2);
            double tA = 0, tB = 0, x = 0, y = 0;
            if (IntersectSegments(p_.x, p_.y, in.x, in.y, before.x, before.y, out.x, out.y, tA, tB,
                                  x, y)) {
                control = {x, y};
            }
        }
        return 2.0 * p_ - control;
    }

    void Draw(char upper, bool relative, const double* u)
    {
        const PlaneVector base = relative ? p_ : PlaneVector{};
        auto at = [&](int i) { return base + PlaneVector{u[i], u[i + 1]}; };
        switch (upper) {
            case 'L':
                Line(at(0));
                break;
            case 'H':
                Line({base.x + u[0], p_.y});
                break;
            case 'V':
                Line({p_.x, base.y + u[0]});
                break;
            case 'C':
                Curve(at(0), at(2), at(4));
                break;
            case 'S':
                Curve(ReflectedCubicHandle(), at(0), at(2));
                break;
            case 'Q':
                Quadratic(at(0), at(2));
                break;
            case 'T':
                Quadratic(ReflectedQuadraticControl(), at(0));
                break;
            case 'A': {
                const PlaneVector end = at(5);
                std::vector<double> controls;
                AppendArcCubics(p_.x, p_.y, u[0], u[1], u[2], IsApproxEqual(u[3], 1),
                                IsApproxEqual(u[4], 1), end.x, end.y, controls);
                for (std::size_t k = 0; k + 6 <= controls.size(); k += 6) {
                    Curve({controls[k], controls[k + 1]}, {controls[k + 2], controls[k + 3]},
                          {controls[k + 4], controls[k + 5]});
                }
                break;
            }
            default:
                break;
        }
    }

    void Finish(bool byZ)
    {
        open_ = false;
        const PlaneVector first = AnchorAt(0);
        const std::size_t n = path_.AnchorCount();
        if (n >= 2) {
            if (IsApproxEqual(p_.x, first.x) && IsApproxEqual(p_.y, first.y)) {
                // The last anchor lies on the first: the first takes its in-handle.
                path_.inHandles[0] = path_.inHandles[2 * n - 2];
                path_.inHandles[1] = path_.inHandles[2 * n - 1];
                for (std::vector<double>* v :
                     {&path_.anchors, &path_.inHandles, &path_.outHandles}) {
                    v->resize(v->size() - 2);
                }
                path_.closed = true;
            } else {
                // A stroked outline closes with a straight segment; a filled one looks the same
                // open.
                path_.closed = byZ && shapes_.stroked;
            }
            if (AllFinite(path_.anchors) && AllFinite(path_.inHandles) &&
                AllFinite(path_.outHandles)) {
                shapes_.pieces[reserved_].path = std::move(path_);
            }
        }
        path_ = FormulaPath{};
        if (byZ) p_ = first;
    }

    void AddRect(FormulaPiece::Kind kind, double x0, double y0, double x1, double y1)
    {
        if (!AllFinite({x0, y0, x1, y1})) return;
        FormulaPiece& piece = shapes_.pieces.emplace_back();
        piece.kind = kind;
        piece.rect = {std::min(x0, x1), std::max(y0, y1), std::max(x0, x1), std::min(y0, y1)};
    }

    // rest: "S:STYLE:TEXT", or "S:TEXT" in the regular style.
    void AddText(std::string_view rest, double x, double y)
    {
        const std::size_t first = rest.find(':');
        const std::string_view scale = rest.substr(0, first);
        std::string_view style = "rm";
        std::string_view text;
        if (first != std::string_view::npos) {
            const std::size_t second = rest.find(':', first + 1);
            if (second == std::string_view::npos) {
                text = rest.substr(first + 1);
            } else {
                style = rest.substr(first + 1, second - first - 1);
                text = rest.substr(second + 1);
            }
        }
        if (text.empty()) return;
        const double s = ReadLeadingNumber(scale);
        // The text's own transform must stay finite too.
        if (!AllFinite({x, y, (1 - s) * x, (1 + s) * y})) return;
        FormulaPiece& piece = shapes_.pieces.emplace_back();
        piece.kind = FormulaPiece::Kind::kText;
        FormulaText& made = piece.text;
        made.scale = s;
        made.run = style == "tx" || style == "txb" || style == "txi" || style == "txbi";
        made.italic = made.run ? style == "txi" || style == "txbi" : style != "rm";
        made.bold = made.run && (style == "txb" || style == "txbi");
        made.text = text;
        made.x = x;
        made.y = y;
    }

    FormulaShapes& shapes_;
    PlaneVector p_;
    char previous_ = '\0';  // the previous step's letter; '\0' for none or a longer one
    bool open_ = false;
    std::size_t reserved_ = 0;  // the open subpath's entry in the pieces
    FormulaPath path_;
};

}  // namespace

FormulaShapes DrawSvgCommandList(const SvgCommandList& list)
{
    FormulaShapes shapes;
    ListDrawer(shapes).Draw(list);
    return shapes;
}

void AppendArcCubics(double x0, double y0, double rx, double ry, double rotation, bool largeArc,
                     bool sweep, double x1, double y1, std::vector<double>& controls)
{
    if (x0 == x1 && y0 == y1) return;
    auto straight = [&] { controls.insert(controls.end(), {x0, y0, x1, y1, x1, y1}); };
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (!(rx > 0) || !(ry > 0)) {
        straight();
        return;
    }
    constexpr double kPi = std::numbers::pi;
    const double phi = std::fmod(rotation, 360.0) * kPi / 180;
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    // Half the chord from the end point to the start point, in the ellipse's axes and in units
    // of its radii: (a, b). Angles and the centre are worked out in these units, so that no
    // length is squared.
    const double hx = x0 / 2 - x1 / 2;
    const double hy = y0 / 2 - y1 / 2;
    double a = (cosPhi * hx + sinPhi * hy) / rx;
    double b = (-sinPhi * hx + cosPhi * hy) / ry;
    const double lambda = a * a + b * b;
    if (!std::isfinite(lambda) || !(lambda > 0)) {
        straight();
        return;
    }
    double radiusX = rx;
    double radiusY = ry;
    double ca = 0;  // the centre from the chord's middle, in units of the radii
    double cb = 0;
    if (lambda >= 1) {
        // Radii too small to reach: grown until the chord is a diameter.
        const double grow = std::sqrt(lambda);
        radiusX *= grow;
        radiusY *= grow;
        a /= grow;
        b /= grow;
    } else {
        // (a, b) / sqrt(lambda) is a unit vector: nothing overflows for a tiny chord.
        const double root = std::sqrt(lambda);
        const double coef = (largeArc != sweep ? 1 : -1) * std::sqrt(1 - lambda);
        ca = coef * (b / root);
        cb = -coef * (a / root);
    }
    const double theta1 = std::atan2(b - cb, a - ca);
    const double theta2 = std::atan2(-b - cb, -a - ca);
    double delta = theta2 - theta1;
    if (sweep && delta < 0) delta += 2 * kPi;
    if (!sweep && delta > 0) delta -= 2 * kPi;
    if (!std::isfinite(delta)) {
        straight();
        return;
    }
    const double cx = cosPhi * ca * radiusX - sinPhi * cb * radiusY + (x0 / 2 + x1 / 2);
    const double cy = sinPhi * ca * radiusX + cosPhi * cb * radiusY + (y0 / 2 + y1 / 2);
    auto map = [&](double ux, double uy) {
        return PlaneVector{cx + radiusX * cosPhi * ux - radiusY * sinPhi * uy,
                           cy + radiusX * sinPhi * ux + radiusY * cosPhi * uy};
    };
    const int count = std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / (kPi / 2) - 1e-9)));
    const double step = delta / count;
    const double handle = 4.0 / 3 * std::tan(step / 4);
    std::vector<double> made;
    for (int i = 0; i < count; ++i) {
        const double t0 = theta1 + step * i;
        const double t1 = t0 + step;
        const PlaneVector c1 =
            map(std::cos(t0) - handle * std::sin(t0), std::sin(t0) + handle * std::cos(t0));
        const PlaneVector c2 =
            map(std::cos(t1) + handle * std::sin(t1), std::sin(t1) - handle * std::cos(t1));
        const PlaneVector end =
            i == count - 1 ? PlaneVector{x1, y1} : map(std::cos(t1), std::sin(t1));
        made.insert(made.end(), {c1.x, c1.y, c2.x, c2.y, end.x, end.y});
    }
    if (!AllFinite(made)) {
        straight();
        return;
    }
    controls.insert(controls.end(), made.begin(), made.end());
}

std::optional<FormulaRect> InkBounds(const FormulaShapes& shapes)
{
    OptionalBounds ink;
    const auto join = [&](double left, double bottom, double right, double top) {
        ink.Join(ArtworkRect{left, top, right, bottom});
    };
    const double half = shapes.stroked ? std::max(0.0, shapes.strokeWidth) / 2 : 0.0;
    for (const FormulaPiece& piece : shapes.pieces) {
        if (piece.kind == FormulaPiece::Kind::kRect) {
            const FormulaRect& r = piece.rect;
            join(std::min(r.left, r.right), std::min(r.bottom, r.top), std::max(r.left, r.right),
                 std::max(r.bottom, r.top));
            continue;
        }
        if (piece.kind != FormulaPiece::Kind::kPath) continue;
        const FormulaPath& path = piece.path;
        const std::vector<double>& a = path.anchors;
        const std::size_t n = path.AnchorCount();
        for (std::size_t i = 0; i < n; ++i) {
            if (i + 1 == n && !path.closed) break;
            const std::size_t j = (i + 1) % n;
            const double* out = &path.outHandles[2 * i];
            const double* in = &path.inHandles[2 * j];
            const bool straight = out[0] == a[2 * i] && out[1] == a[2 * i + 1] &&
                                  in[0] == a[2 * j] && in[1] == a[2 * j + 1];
            if (straight && half > 0 && !path.closed) {
                // A straight piece of an open stroke: its ends are cut square across it.
                const double dx = a[2 * j] - a[2 * i];
                const double dy = a[2 * j + 1] - a[2 * i + 1];
                const double length = std::hypot(dx, dy);
                const double nx = length > 0 ? -dy / length * half : half;
                const double ny = length > 0 ? dx / length * half : half;
                for (const std::size_t k : {i, j}) {
                    for (const double side : {-1.0, 1.0}) {
                        const double x = a[2 * k] + side * nx;
                        const double y = a[2 * k + 1] + side * ny;
                        join(x, y, x, y);
                    }
                }
                continue;
            }
            const auto [left, right] = CubicRange(a[2 * i], out[0], in[0], a[2 * j]);
            const auto [bottom, top] = CubicRange(a[2 * i + 1], out[1], in[1], a[2 * j + 1]);
            join(left - half, bottom - half, right + half, top + half);
        }
    }
    if (!ink) return std::nullopt;
    return FormulaRect{ink->left, ink->top, ink->right, ink->bottom};
}

// ---- The formula group in the document --------------------------------------------------

namespace {

// The size of the formula's character styles: text is set at 1000 units and scaled when placed.
constexpr double kFormulaTextSize = 1000.0;

// The clip group of a "!clipRect" list: the group, its clip rectangle, the arts it clips and
// the room its text runs may take.
struct ClipGroup {
    ArtHandle group = nullptr;
    ArtHandle rect = nullptr;
    std::vector<ArtHandle> members;
    OptionalBounds runs;
};

// The number of characters of a UTF-8 text (its bytes that begin one).
std::size_t CharacterCount(const std::string& text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The room a text run may take: its bounds as set, and at least one em of advance a character
// from its anchor. MathJax reserves less for a character its fonts lack (600 units for a
// circled digit) than a text face may set it in, and a browser lets such a run overflow.
OptionalBounds TextRunRoom(ArtHandle art, const FormulaText& text)
{
    OptionalBounds room = ArtBounds(art);
    const double em = kFormulaTextSize * std::fabs(text.scale);
    room.Join(ArtworkRect{text.x, text.y,
                          text.x + em * static_cast<double>(CharacterCount(text.text)), text.y});
    return room;
}

// Makes the clip rectangle of the group wide enough for the room of its text runs, so that no
// run is cut at the formula's side. Only sideways: MathJax's height and depth hold these
// characters, and a formula whose runs fit keeps its box.
void TakeInTextRuns(Sorvane& plugin, ClipGroup& clip, const FillStyle& formulaFill)
{
    if (!clip.runs || clip.rect == nullptr) return;
    const OptionalBounds rect = ArtBounds(clip.rect);
    if (!rect) return;
    ArtworkRect r = *rect;
    r.left = std::min(r.left, clip.runs->left);
    r.right = std::max(r.right, clip.runs->right);
    if (r.left == rect->left && r.right == rect->right) return;
    ArtHandle wider = nullptr;
    plugin.MakeRectangleArt(r.left, r.top, r.right, r.bottom, &wider, false, false, formulaFill,
                            false, formulaFill);
    if (wider == nullptr) return;
    if (sArt != nullptr && sArt->DisposeArt != nullptr) sArt->DisposeArt(clip.rect);
    clip.rect = wider;
}

void Reorder(ArtHandle art, int16_t paintOrder, ArtHandle target)
{
    if (art != nullptr && sArt != nullptr && sArt->ReorderArt != nullptr) {
        sArt->ReorderArt(art, paintOrder, target);
    }
}

ArtHandle NewContainer(int16_t type)
{
    ArtHandle art = nullptr;
    if (sArt != nullptr && sArt->NewArt != nullptr)
        sArt->NewArt(type, kPlaceAboveAll, nullptr, &art);
    return art;
}

void Transform(ArtHandle art, const TransformMatrix& matrix, int32_t flags)
{
    if (art != nullptr && sTransformArt != nullptr && sTransformArt->TransformArt != nullptr) {
        sTransformArt->TransformArt(art, &matrix, 1.0, flags);
    }
}

// The formula's fill, or an RGB fill of the list's own colour.
FillStyle PaintOf(const FillStyle& formulaFill, const std::optional<FormulaColor>& own)
{
    if (!own) return formulaFill;
    FillStyle fill;
    fill.color.kind = kThreeColor;
    fill.color.red = own->red;
    fill.color.green = own->green;
    fill.color.blue = own->blue;
    return fill;
}

// Gives every character of the text the fill, over its character style's.
void FillCharacters(ArtHandle text, const Color& color)
{
    if (sTextFrame == nullptr || sTextFrame->GetTextRange == nullptr || sTextRange == nullptr ||
        sTextRange->SetLocalCharFeatures == nullptr || sCharFeatures == nullptr ||
        sCharFeatures->Create == nullptr || sCharFeatures->SetFillColor == nullptr ||
        sCharFeatures->Release == nullptr || sAteTextPaint == nullptr ||
        sAteTextPaint->CreateApplicationPaint == nullptr)
        return;
    TextRangeRef range = nullptr;
    ApplicationPaintRef paint = nullptr;
    CharFeaturesRef features = nullptr;
    if (sTextFrame->GetTextRange(text, &range) != kNoErr ||
        sAteTextPaint->CreateApplicationPaint(&color, &paint) != kNoErr ||
        sCharFeatures->Create(&features) != kNoErr)
        return;
    if (sCharFeatures->SetFillColor(features, paint) == kNoErr)
        sTextRange->SetLocalCharFeatures(range, features);
    sCharFeatures->Release(features);
}

// The document's character style of a text run's face, made at the formula size when the
// document has none of that name.
void SetUpTextRunStyle(const TextRunFace& face, const std::u16string& name)
{
    TextResourcesRef resources = nullptr;
    if (sDocument == nullptr || sDocument->GetDocumentTextResources == nullptr ||
        sDocument->GetDocumentTextResources(&resources) != kNoErr || resources == nullptr) {
        return;
    }
    if (FindCharStyle(resources, name.c_str()) != nullptr) return;
    CreateFontCharStyle(resources, name.c_str(), face.font, kFormulaTextSize, face.fauxBold,
                        face.fauxItalic);
}

bool HasDocument()
{
    DocumentHandle document = nullptr;
    return sDocument != nullptr && sDocument->GetDocument != nullptr &&
           sDocument->GetDocument(&document) == kNoErr;
}

}  // namespace

void Sorvane::BuildArtFromMathJaxSvg(const std::string& svgText, bool outlineLetters)
{
    if (!HasDocument()) return;
    std::vector<SvgCommandList> lists;
    ClipIndexMap clipMap;
    ReadMathJaxSvg(svgText.c_str(), lists, clipMap, outlineLetters);

    const FillStyle* slotFill = FillStyleForSlot(10);
    const FillStyle formulaFill = slotFill != nullptr ? *slotFill : FillStyle{};
    const double g = styleSettings.fontSize / 1000;

    std::vector<ArtHandle> finalArts;
    std::map<std::size_t, ClipGroup> clipGroups;
    OptionalBounds box;
    // The largest coordinate and text scale made, to keep the placing finite.
    double extent = 0;
    double largestScale = 0;
    bool stylesReady = false;
    // The base font of text runs and their faces, by bold and italic, once a run needs them.
    std::optional<FontKey> runFont;
    std::optional<TextRunFace> runFaces[2][2];

    auto pathStyle = [&](ArtHandle art, const FormulaShapes& shapes) {
        PathStyle style;
        bool advanced = false;
        if (sPathStyle == nullptr || sPathStyle->GetPathStyle == nullptr ||
            sPathStyle->SetPathStyle == nullptr ||
            sPathStyle->GetPathStyle(art, &style, &advanced) != kNoErr) {
            return;
        }
        style.fillPaint = !shapes.stroked;
        style.strokePaint = shapes.stroked;
        if (shapes.stroked) {
            // Widths in points: the placing keeps them.
            const FillStyle strokeFill = PaintOf(formulaFill, shapes.strokeColor);
            style.stroke.color = strokeFill.color;
            style.stroke.overprint = strokeFill.overprint;
            style.stroke.width = shapes.strokeWidth * g;
            style.stroke.dash = DashStyle{};
            // The host keeps dash lengths as floats: lengths beyond them draw solid.
            const double dash = shapes.dash * g;
            const double gap = shapes.gap * g;
            if (shapes.dashed && FitsInFloat(dash) && FitsInFloat(gap)) {
                style.stroke.dash.length = 2;
                style.stroke.dash.array[0] = static_cast<float>(dash);
                style.stroke.dash.array[1] = static_cast<float>(gap);
            }
        } else {
            style.fill = PaintOf(formulaFill, shapes.fillColor);
        }
        sPathStyle->SetPathStyle(art, &style);
    };

    // The room of the text runs of the list being drawn.
    OptionalBounds listRuns;

    auto makePiece = [&](const FormulaPiece& piece, const FormulaShapes& shapes) -> ArtHandle {
        ArtHandle art = nullptr;
        switch (piece.kind) {
            case FormulaPiece::Kind::kPath: {
                const FormulaPath& path = piece.path;
                for (const std::vector<double>* v :
                     {&path.anchors, &path.inHandles, &path.outHandles}) {
                    for (const double value : *v) extent = std::max(extent, std::fabs(value));
                }
                CreatePathArt(&art, path.anchors.data(), path.inHandles.data(),
                              path.outHandles.data(), 0, static_cast<int32_t>(path.AnchorCount()),
                              0.0, 0.0);
                if (art == nullptr) break;
                if (sPath != nullptr && sPath->SetPathClosed != nullptr) {
                    sPath->SetPathClosed(art, path.closed);
                }
                pathStyle(art, shapes);
                break;
            }
            case FormulaPiece::Kind::kRect:
            case FormulaPiece::Kind::kClipRect: {
                const FormulaRect& r = piece.rect;
                extent = std::max({extent, std::fabs(r.left), std::fabs(r.top), std::fabs(r.right),
                                   std::fabs(r.bottom)});
                const bool fill = piece.kind == FormulaPiece::Kind::kRect;
                MakeRectangleArt(r.left, r.top, r.right, r.bottom, &art, false, false, formulaFill,
                                 fill, PaintOf(formulaFill, shapes.fillColor));
                break;
            }
            case FormulaPiece::Kind::kText: {
                const FormulaText& t = piece.text;
                extent = std::max({extent, std::fabs(t.x), std::fabs(t.y)});
                largestScale = std::max(largestScale, std::fabs(t.scale));
                if (!stylesReady) {
                    SetUpAxisLabelStyles();
                    stylesReady = true;
                }
                if (t.run) {
                    std::optional<TextRunFace>& face = runFaces[t.bold ? 1 : 0][t.italic ? 1 : 0];
                    if (!face) {
                        if (!runFont) runFont = TextRunBaseFont(*this);
                        face = TextRunFaceOf(*runFont, t.bold, t.italic);
                        SetUpTextRunStyle(*face, face->StyleName());
                    }
                    MakeRemappedPointText(t.text, t.x, t.y, &art, face->fontName,
                                          face->StyleName().c_str());
                } else {
                    MakeRemappedPointText(
                        t.text, t.x, t.y, &art, t.italic ? formulaItalicFont : formulaRegularFont,
                        t.italic ? formulaItalicStyleName : formulaRegularStyleName);
                }
                // A coloured letter is a run of characters in its colour; the others keep the
                // colour of their character style.
                if (art != nullptr && shapes.fillColor)
                    FillCharacters(art, PaintOf(formulaFill, shapes.fillColor).color);
                // Scaled about its anchor and turned upside down; the formula's flip undoes it.
                Transform(art,
                          TransformMatrix{t.scale, 0, 0, -t.scale, (1 - t.scale) * t.x,
                                          (1 + t.scale) * t.y},
                          kTransformObjects);
                if (t.run && art != nullptr) listRuns.Join(TextRunRoom(art, t));
                break;
            }
        }
        return art;
    };

    for (std::size_t k = 0; k < lists.size(); ++k) {
        const FormulaShapes shapes = DrawSvgCommandList(lists[k]);
        listRuns = OptionalBounds();
        std::vector<ArtHandle> arts;
        bool allPaths = true;
        for (const FormulaPiece& piece : shapes.pieces) {
            const ArtHandle art = makePiece(piece, shapes);
            if (art == nullptr) continue;
            if (piece.kind == FormulaPiece::Kind::kClipRect) {
                // Only the first clip rectangle of a list clips.
                if (clipGroups.contains(k)) {
                    if (sArt != nullptr && sArt->DisposeArt != nullptr) sArt->DisposeArt(art);
                    continue;
                }
                clipGroups[k] = ClipGroup{NewContainer(kGroupArt), art, {}, {}};
                continue;
            }
            allPaths = allPaths && piece.kind != FormulaPiece::Kind::kText;
            arts.push_back(art);
        }
        if (arts.empty()) continue;
        if (arts.size() > 1) {
            // Several shapes of one element: one compound path (a group when text is among them).
            const ArtHandle container = NewContainer(allPaths ? kCompoundPathArt : kGroupArt);
            for (const ArtHandle art : arts) Reorder(art, kPlaceInsideOnTop, container);
            arts = {container};
        }
        const auto clip = clipMap.find(k);
        if (clip != clipMap.end() && clipGroups.contains(clip->second)) {
            ClipGroup& group = clipGroups[clip->second];
            group.members.insert(group.members.end(), arts.begin(), arts.end());
            group.runs.Join(listRuns);
            continue;
        }
        for (const ArtHandle art : arts) {
            finalArts.push_back(art);
            box.Join(ArtBounds(art));
        }
    }

    // Clip groups above the unclipped arts, in the order of their lists.
    for (auto& [index, clip] : clipGroups) {
        TakeInTextRuns(*this, clip, formulaFill);
        for (const ArtHandle member : clip.members) Reorder(member, kPlaceInsideOnTop, clip.group);
        Reorder(clip.rect, kPlaceInsideOnTop, clip.group);
        if (sGroup != nullptr && sGroup->SetGroupClipped != nullptr && clip.group != nullptr) {
            sGroup->SetGroupClipped(clip.group, true);
        }
        if (sArt != nullptr && sArt->SetArtUserAttr != nullptr && clip.rect != nullptr) {
            sArt->SetArtUserAttr(clip.rect, kArtIsClipMask, kArtIsClipMask);
        }
        if (clip.group != nullptr) finalArts.push_back(clip.group);
    }

    const ArtHandle formula = NewContainer(kGroupArt);
    if (formula == nullptr) return;
    for (const ArtHandle art : finalArts) Reorder(art, kPlaceInsideOnTop, formula);

    // Formula units to points, y up, the box centre (or the formula's origin) on the view
    // centre.
    const double cx = box ? (box->left + box->right) / 2 : 0;
    const double cy = box ? (box->top + box->bottom) / 2 : 0;
    ArtworkPoint view;
    if (sDocumentView != nullptr && sDocumentView->GetDocumentViewCenter != nullptr) {
        sDocumentView->GetDocumentViewCenter(nullptr, &view);
    }
    const double reachX = g * extent + std::fabs(view.x) + g * std::fabs(cx);
    const double reachY = g * extent + std::fabs(view.y) + g * std::fabs(cy);
    if (!std::isfinite(reachX) || !std::isfinite(reachY) ||
        !std::isfinite(1000 * g * largestScale)) {
        // Placed, some coordinate would not be a number: the formula is not put in.
        if (sArt != nullptr && sArt->DisposeArt != nullptr) sArt->DisposeArt(formula);
        return;
    }
    Transform(formula, TransformMatrix{g, 0, 0, -g, view.x - g * cx, view.y + g * cy},
              kTransformObjects | kTransformChildren);
}
