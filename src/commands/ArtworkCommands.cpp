// The artwork utility commands: "ToBlack" and "ToColor" repaint the selected paths and the
// characters of the selected texts (the plug-in's reference marks among them kept), "Outline" turns
// the selected texts into their outlines and "WrapWithWhiteBox" puts the selection into a group
// over a white box on its bounds.

#include "commands/ArtworkCommands.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "annotator/Annotator.h"
#include "expression/Expression.h"
#include "figures/ArtQueries.h"
#include "geometry/OptionalBounds.h"
#include "geometry/Tolerance.h"
#include "hostaccess/HostSuites.h"
#include "hostaccess/StyleSettings.h"
#include "plugin/Sorvane.h"

namespace {

constexpr int32_t kFillsExcludedCheck = 0;  // ToBlack: "색칠 제외"
constexpr int32_t kStrokesOnlyOption = 1;   // ToColor: "선만 적용"
constexpr int32_t kFillsOnlyOption = 2;     // ToColor: "색칠만 적용"
// The white box's preview: the dashed guide line, no stroke-colour or fill slot, closed, centre
// point shown, preview only, from a command.
constexpr StyleWord kWhiteBoxPreviewStyle = MakeStyleWord({.line = kLineSlotDashedGuide,
                                                           .color = kNoSlot,
                                                           .fill = kNoSlot,
                                                           .closed = true,
                                                           .centerPoint = true,
                                                           .origin = 1});
double Unit(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); }

// A new colour for an old one; nothing leaves the old one.
using Recolour = std::function<std::optional<Color>(const Color& old)>;

// Gives every character of the text frame the fill recolour makes of its fill, as a local
// feature over its style; its stroke stays.
void RecolourCharacters(ArtHandle frame, const Recolour& recolour)
{
    if (sTextFrame == nullptr || sTextFrame->GetTextRange == nullptr || sTextRange == nullptr ||
        sTextRange->GetSingleCharacterRanges == nullptr || sTextRange->GetCharFeatures == nullptr ||
        sTextRange->SetLocalCharFeatures == nullptr || sCharFeatures == nullptr ||
        sCharFeatures->GetFillColor == nullptr || sCharFeatures->SetFillColor == nullptr ||
        sCharFeatures->Release == nullptr || sAteTextPaint == nullptr ||
        sAteTextPaint->GetFillStyleFromPaint == nullptr ||
        sAteTextPaint->GetPaintFromFillStyle == nullptr)
        return;
    TextRangeRef range = nullptr;
    std::vector<TextRangeRef> characters;
    if (sTextFrame->GetTextRange(frame, &range) != kNoErr ||
        sTextRange->GetSingleCharacterRanges(range, &characters) != kNoErr)
        return;
    for (TextRangeRef character : characters) {
        CharFeaturesRef features = nullptr;
        if (sTextRange->GetCharFeatures(character, &features) != kNoErr) continue;
        ApplicationPaintRef paint = nullptr;
        bool assigned = false;
        FillStyle fill;
        if (sCharFeatures->GetFillColor(features, &paint, &assigned) == kNoErr && assigned)
            sAteTextPaint->GetFillStyleFromPaint(paint, &fill);
        if (const std::optional<Color> colour = recolour(fill.color)) {
            fill.color = *colour;
            ApplicationPaintRef next = nullptr;
            if (sAteTextPaint->GetPaintFromFillStyle(&fill, &next) == kNoErr &&
                sCharFeatures->SetFillColor(features, next) == kNoErr)
                sTextRange->SetLocalCharFeatures(character, features);
        }
        sCharFeatures->Release(features);
    }
}

// White as four-colour components: every component 0 (within 1e-7).
bool IsWhite(const Color& color)
{
    const std::optional<std::array<double, 4>> k = FourColorComponents(color);
    return k && std::all_of(k->begin(), k->end(), [](double v) { return IsApproxEqual(v, 0.0); });
}

// Whether the path is one of the plug-in's own marks, told apart as the export tells them: the
// magenta reference segment, the reference dot, or a segment of a 3D frame marker.
bool IsReferenceMarkPath(Sorvane& plugin, ArtHandle art)
{
    if (ArtType(art) != kPathArt) return false;
    if (plugin.IsTwoPointLine(art) || plugin.IsDotMarker(art)) return true;
    const ArtHandle parent = Parent(art);
    return parent != nullptr && plugin.IsFrameMarker3DGroup(parent);
}

// The selected paths and text frames the colour commands repaint, in the host's order. Among
// other art the plug-in's marks keep their colours, by which the graph and space commands find
// them again; a selection of nothing but marks (a lone magenta segment) is what the user picked
// out, and is repainted.
std::vector<ArtHandle> ArtsToRecolour(Sorvane& plugin)
{
    const std::vector<ArtHandle> selected = SelectedArtsOf({kPathArt, kTextFrameArt});
    std::vector<ArtHandle> arts;
    for (ArtHandle art : selected) {
        if (!IsReferenceMarkPath(plugin, art)) arts.push_back(art);
    }
    return arts.empty() ? selected : arts;
}

// Repaints the paths (fills and strokes as asked, the painting flags as they are) and with texts
// the fills of the text frames' characters.
void RecolourArts(const std::vector<ArtHandle>& arts, bool fills, bool strokes, bool texts,
                  const Recolour& recolour)
{
    for (ArtHandle art : arts) {
        const int16_t type = ArtType(art);
        if (type == kTextFrameArt) {
            if (texts) RecolourCharacters(art, recolour);
            continue;
        }
        if (type != kPathArt || sPathStyle == nullptr || sPathStyle->GetPathStyle == nullptr ||
            sPathStyle->SetPathStyle == nullptr)
            continue;
        PathStyle style;
        bool advanced = false;
        if (sPathStyle->GetPathStyle(art, &style, &advanced) != kNoErr) continue;
        if (fills && style.fillPaint) {
            if (const std::optional<Color> c = recolour(style.fill.color)) style.fill.color = *c;
        }
        if (strokes && style.strokePaint) {
            if (const std::optional<Color> c = recolour(style.stroke.color))
                style.stroke.color = *c;
        }
        sPathStyle->SetPathStyle(art, &style);
    }
}

}  // namespace

std::optional<std::array<double, 4>> FourColorComponents(const Color& color)
{
    switch (color.kind) {
        case kFourColor:
            return std::array<double, 4>{Unit(color.cyan), Unit(color.magenta), Unit(color.yellow),
                                         Unit(color.black)};
        case kGrayColor:
            return std::array<double, 4>{0.0, 0.0, 0.0, Unit(color.gray)};
        case kThreeColor: {
            const double r = Unit(color.red), g = Unit(color.green), b = Unit(color.blue);
            const double k = 1.0 - std::max({r, g, b});
            if (k >= 1.0) return std::array<double, 4>{0.0, 0.0, 0.0, 1.0};
            return std::array<double, 4>{(1.0 - r - k) / (1.0 - k), (1.0 - g - k) / (1.0 - k),
                                         (1.0 - b - k) / (1.0 - k), k};
        }
        default:
            return std::nullopt;
    }
}

void Sorvane::ComputeTintedColor(double c, double m, double y, double C0, double M0, double Y0,
                                 double K0, double* C, double* M, double* Y, double* K)
{
    c = Unit(c);
    m = Unit(m);
    y = Unit(y);
    K0 = Unit(K0);
    // The typed tint, scaled by how dark the old colour was: 50 % cyan on black is 50 % cyan,
    // on a half grey 25 %.
    const double darkness = std::max(
        {Unit(C0) * (1.0 - K0) + K0, Unit(M0) * (1.0 - K0) + K0, Unit(Y0) * (1.0 - K0) + K0});
    const double a = c * darkness;
    const double b = m * darkness;
    const double e = y * darkness;
    if (IsApproxEqual(a, 1.0) && IsApproxEqual(b, 1.0) && IsApproxEqual(e, 1.0)) {
        *C = *M = *Y = 0.0;
        *K = 1.0;
        return;
    }
    // The grey common to the three channels goes to black. Every part is at most 1 and not
    // all are within 1e-7 of it, so 1 - k is above 1e-7.
    const double k = std::min({a, b, e});
    *C = (a - k) / (1.0 - k);
    *M = (b - k) / (1.0 - k);
    *Y = (e - k) / (1.0 - k);
    *K = k;
}

void Sorvane::RunToBlack(int32_t category, int32_t index, int32_t commit)
{
    if (commit == 0) return;
    const int32_t check = checkValue[category][index][kFillsExcludedCheck];
    const Color black = blackFill.color;
    // White is the paper (an open dot, a white backing box, a white gap stroke over a crossing
    // line, a white label on a badge): it stays white, or it would cover what it was drawn to
    // show. Every other fill, stroke and character turns black.
    RecolourArts(ArtsToRecolour(*this), check == 0, true, check != 1,
                 [&](const Color& old) -> std::optional<Color> {
                     if (IsWhite(old)) return std::nullopt;
                     return black;
                 });
}

void Sorvane::RunToColor(int32_t category, int32_t index, int32_t commit)
{
    if (commit == 0) return;
    // Percentages, held to 0 ... 100.
    const auto fraction = [&](int32_t field) {
        return paramExpr[field] != nullptr ? Unit(EvaluateExpr(paramExpr[field]) / 100.0) : 0.0;
    };
    const double c = fraction(0), m = fraction(1), y = fraction(2);
    const auto tinted = [&](const Color& old) -> std::optional<Color> {
        const std::optional<std::array<double, 4>> k = FourColorComponents(old);
        if (!k) return std::nullopt;
        Color out = FourColorBlack(0.0);
        ComputeTintedColor(c, m, y, (*k)[0], (*k)[1], (*k)[2], (*k)[3], &out.cyan, &out.magenta,
                           &out.yellow, &out.black);
        return out;
    };
    const int32_t option = radioValue[category][index][0];
    RecolourArts(ArtsToRecolour(*this), option != kStrokesOnlyOption, option != kFillsOnlyOption,
                 option != kStrokesOnlyOption, tinted);
}

void Sorvane::RunOutline(int32_t, int32_t, int32_t commit)
{
    if (commit == 0 || sTextFrame == nullptr || sTextFrame->CreateOutline == nullptr ||
        sArt == nullptr || sArt->DisposeArt == nullptr)
        return;
    for (ArtHandle frame : SelectedArtsOf({kTextFrameArt})) {
        // A text whose outline the host did not make stays.
        ArtHandle outline = nullptr;
        if (sTextFrame->CreateOutline(frame, &outline) == kNoErr && outline != nullptr)
            sArt->DisposeArt(frame);
    }
}

void Sorvane::RunWrapWithWhiteBox(int32_t, int32_t, int32_t commit)
{
    if (sMatchingArt == nullptr || sMatchingArt->GetSelectedArt == nullptr || sArt == nullptr ||
        sArt->GetArtBounds == nullptr)
        return;
    std::vector<ArtHandle> listed;
    if (sMatchingArt->GetSelectedArt(&listed) != kNoErr) return;
    const std::set<ArtHandle> inList(listed.begin(), listed.end());
    OptionalBounds joined;
    // The arts that go into the group: those below a layer none of whose containers is listed
    // (a listed group takes its members along).
    std::vector<ArtHandle> moved;
    for (ArtHandle art : listed) {
        ArtHandle parent = Parent(art);
        if (parent == nullptr) continue;  // a layer's own group
        const OptionalBounds r = ArtBounds(art);
        if (r && std::isfinite(r->left) && std::isfinite(r->top) && std::isfinite(r->right) &&
            std::isfinite(r->bottom))
            joined.Join(r);
        bool containerListed = false;
        for (ArtHandle up = parent; up != nullptr && Parent(up) != nullptr; up = Parent(up)) {
            if (inList.count(up) != 0) {
                containerListed = true;
                break;
            }
        }
        if (!containerListed) moved.push_back(art);
    }
    // Nothing selected has bounds: no box to build or preview.
    if (!joined) return;
    const ArtworkRect box = *joined;
    if (commit == 0) {
        if (annotator != nullptr) {
            annotator->figureList.AddRectangle(box.left, box.top, box.right, box.bottom,
                                               kWhiteBoxPreviewStyle, 0, PreviewColorCommit,
                                               PreviewColorFill);
        }
        return;
    }
    if (sArt->NewArt == nullptr || sArt->ReorderArt == nullptr) return;
    ArtHandle group = nullptr;
    if (sArt->NewArt(kGroupArt, kPlaceAboveAll, nullptr, &group) != kNoErr || group == nullptr)
        return;
    ArtHandle rectangle = nullptr;
    MakeRectangleArt(box.left, box.top, box.right, box.bottom, &rectangle, true, false, blackFill,
                     true, whiteFill);
    if (rectangle != nullptr) sArt->ReorderArt(rectangle, kPlaceInsideOnTop, group);
    for (ArtHandle art : moved) sArt->ReorderArt(art, kPlaceDefault, group);
}
