// FigureList::Render: draws the figure list over the document view through the host's
// annotator drawer. Nothing reaches the document; the drawer keeps its line state from one
// entry to the next, which the line slots that set nothing rely on.

#include "figures/PreviewRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "figures/FigureListOwner.h"
#include "geometry/OptionalBounds.h"
#include "geometry/Tolerance.h"
#include "hostaccess/HostSuites.h"
#include "platform/CodePage.h"

// Tool guides (commit kind 0, origin 0), the two guide slots and commit kind 2 keep fixed
// view-pixel widths. All other entries scale by zoom. For example, at zoom 2 a width of 1 draws as
// 2.
double PreviewLineFactor(StyleWord styleWord, double zoom)
{
    const int32_t kind = StyleCommitKind(styleWord);
    const int32_t slot = StyleLineSlot(styleWord);
    const bool toolGuide = kind == 0 && StyleOrigin(styleWord) == 0;
    if (toolGuide || slot == kLineSlotDashedGuide || slot == kLineSlotSolidGuide || kind == 2) {
        return 1.0;
    }
    return zoom;
}

namespace {

// The settings the renderer reads through the Annotator, with fallbacks for a list that has
// none.
struct RenderSettings {
    double zoom = 1.0;
    // These are used when the owner gave no widths. Five entries, one per solid slot.
    double normalWidth[kSolidLineStyleCount] = {1.0, 1.0, 1.0, 1.0, 1.0};
    DashedLineStyle dashed[kDashedLineStyleCount] = {};
    int32_t dotBorder = 0;  // kept within 0-4
};

// Each setting is copied only where its address was handed over. A null owner returns every
// fallback.
RenderSettings SettingsOf(const FigureListOwner* a)
{
    RenderSettings s;
    if (a == nullptr) return s;
    s.zoom = a->zoom;
    if (a->normalLineWidths != nullptr) {
        std::copy(a->normalLineWidths, a->normalLineWidths + kSolidLineStyleCount, s.normalWidth);
    }
    for (int k = 0; k < kDashedLineStyleCount; ++k) {
        if (a->dashedLineStyles[k] != nullptr) s.dashed[k] = *a->dashedLineStyles[k];
    }
    if (a->dotBorderRef != nullptr) {
        // The clamp keeps Render's normalWidth index in range: a stored 7 reads as 4, and -1 reads
        // as 0.
        s.dotBorder = std::clamp(*a->dotBorderRef, 0, kSolidLineStyleCount - 1);
    }
    return s;
}

// The drawer calls, each skipped when the host offers no such operation.
class Drawer {
public:
    // The suite pointer is taken once at construction. Render builds a Drawer only after checking
    // that sAnnotatorDrawer is not null.
    explicit Drawer(AnnotatorDrawerHandle drawer) : d_(drawer), s_(sAnnotatorDrawer) {}

    void Color(const RgbColor& c) const
    {
        if (s_->SetColor != nullptr) s_->SetColor(d_, &c);
    }
    void Width(double w) const
    {
        if (s_->SetLineWidth != nullptr) s_->SetLineWidth(d_, w);
    }
    void Dashed(bool on) const
    {
        if (s_->SetLineDashed != nullptr) s_->SetLineDashed(d_, on);
    }
    void Dashes(const float* lengths, int32_t count) const
    {
        if (s_->SetLineDashedEx != nullptr) s_->SetLineDashedEx(d_, lengths, count);
    }
    void Bezier(const ViewPoint& start, const std::vector<ViewPoint>& triples, bool fill) const
    {
        if (s_->DrawBezier == nullptr || triples.empty()) return;
        // Each segment takes three points, so the segment count is the triple vector's size
        // divided by 3.
        s_->DrawBezier(d_, start, triples.data(), static_cast<int32_t>(triples.size() / 3), fill);
    }
    void Text(const UnicodeString& text, const ViewPoint& at, bool highlight) const
    {
        if (s_->DrawText != nullptr) s_->DrawText(d_, text, at, highlight);
    }
    void FontSize(double size) const
    {
        if (s_->SetFontSize != nullptr) s_->SetFontSize(d_, size);
    }
    void FontPreset(int32_t preset) const
    {
        if (s_->SetFontPreset != nullptr) s_->SetFontPreset(d_, preset);
    }
    void Font(FontKey font) const
    {
        if (s_->SetFontByFontKey != nullptr) s_->SetFontByFontKey(d_, font);
    }

private:
    AnnotatorDrawerHandle d_;
    const AnnotatorDrawerSuite* s_;
};

ViewPoint ToView(double x, double y)
{
    // If the view offers no conversion, the default-constructed point is returned.
    ViewPoint v;
    if (sDocumentView != nullptr && sDocumentView->ArtworkPointToViewPoint != nullptr) {
        const ArtworkPoint p{x, y};
        sDocumentView->ArtworkPointToViewPoint(nullptr, &p, &v);
    }
    return v;
}

// Sets the drawer's line state for the entry's line slot; slots 10-59 and 63 leave it as the
// previous entry (or the host) left it.
void SetLineState(const Drawer& drawer, const RenderSettings& settings, int32_t slot, double f,
                  ArtHandle referenceArt)
{
    // Slots 0 to 4 are solid. The next kDashedLineStyleCount slots are dashed, so slot 6 reads
    // dashed[1].
    if (slot >= 0 && slot < kSolidLineStyleCount) {
        drawer.Dashed(false);
        drawer.Width(settings.normalWidth[slot] * f);
    } else if (slot >= kSolidLineStyleCount &&
               slot < kSolidLineStyleCount + kDashedLineStyleCount) {
        const DashedLineStyle& style = settings.dashed[slot - kSolidLineStyleCount];
        drawer.Dashed(true);
        drawer.Width(style.width * f);
        // Dash and gap scale by the same factor as the width, so the pattern keeps its proportions
        // when zoomed.
        const float dashes[2] = {static_cast<float>(style.dash * f),
                                 static_cast<float>(style.gap * f)};
        drawer.Dashes(dashes, 2);
    } else if (slot == kLineSlotDashedGuide) {
        drawer.Dashed(true);
        drawer.Width(1.0);
        const float dashes[2] = {6.0f, 3.0f};
        drawer.Dashes(dashes, 2);
    } else if (slot == kLineSlotSolidGuide) {
        drawer.Dashed(false);
        drawer.Width(2.0);
    } else if (slot == kLineSlotReferenceStroke) {
        // The stroke width and dash pattern are copied from the entry's reference art. Without
        // art, on a read error, or without stroke paint, the state stays as the previous entry
        // left it.
        if (referenceArt == nullptr || sPathStyle == nullptr ||
            sPathStyle->GetPathStyle == nullptr) {
            return;
        }
        PathStyle style;
        bool advanced = false;
        if (sPathStyle->GetPathStyle(referenceArt, &style, &advanced) != kNoErr) return;
        if (!style.strokePaint) return;
        // The clamp keeps the dash count within the local array.
        const int count = std::clamp<int>(style.stroke.dash.length, 0, kMaxDashCount);
        drawer.Dashed(count != 0);
        drawer.Width(style.stroke.width * f);
        if (count != 0) {
            float dashes[kMaxDashCount] = {};
            for (int k = 0; k < count; ++k) {
                dashes[k] = static_cast<float>(style.stroke.dash.array[k] * f);
            }
            drawer.Dashes(dashes, count);
        }
    }
}

// The entries and labels Render reads: as many as every one of their vectors holds.
std::size_t DrawnEntryCount(const FigureList& list)
{
    // Entries beyond the shortest vector are never read, so a vector that lags behind hides its
    // extra entries instead of indexing past its end.
    return std::min({list.styleWords.size(), list.pointCounts.size(), list.anchors.size(),
                     list.inHandles.size(), list.outHandles.size(), list.strokeColors.size(),
                     list.fillColors.size(), list.referenceArts.size()});
}

std::size_t DrawnLabelCount(const FigureList& list)
{
    return std::min({list.labelTexts.size(), list.labelPositions.size(), list.labelFlags.size(),
                     list.labelSizes.size(), list.labelPreviewFonts.size()});
}

// Whether entry i is drawn: not a placeholder, with points and its three arrays.
bool IsDrawnEntry(const FigureList& list, std::size_t i)
{
    return list.styleWords[i] != kPlaceholderStyle && list.pointCounts[i] > 0 &&
           list.anchors[i] != nullptr && list.inHandles[i] != nullptr &&
           list.outHandles[i] != nullptr;
}

// The view-pixel size the renderer takes for a label without a preview font.
constexpr double kPresetLabelPixels = 16;

}  // namespace

std::optional<ArtworkRect> FigureList::RenderBounds() const
{
    // A list of placeholders only has no bounds.
    const bool anyEntry = std::any_of(styleWords.begin(), styleWords.end(),
                                      [](StyleWord w) { return w != kPlaceholderStyle; });
    if (!anyEntry) return std::nullopt;
    // A coordinate that is not finite is drawn nowhere that a rectangle could hold.
    OptionalBounds bounds;
    const auto include = [&](double left, double top, double right, double bottom) {
        if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) ||
            !std::isfinite(bottom))
            return;
        bounds.Join(ArtworkRect{left, top, right, bottom});
    };
    const std::size_t entries = DrawnEntryCount(*this);
    for (std::size_t i = 0; i < entries; ++i) {
        if (!IsDrawnEntry(*this, i)) continue;
        // Handles are included as well as anchors: a Bezier curve stays within the hull of its
        // control points, so the box holds the drawn curve.
        for (const double* points : {anchors[i], inHandles[i], outHandles[i]}) {
            for (int32_t j = 0; j < pointCounts[i]; ++j) {
                const double x = points[2 * j];
                const double y = points[2 * j + 1];
                include(x, y, x, y);
            }
        }
    }
    // A zoom of zero or less falls back to 1 so that the division below stays finite and positive.
    const double zoom = owner_ != nullptr && owner_->zoom > 0 ? owner_->zoom : 1.0;
    const std::size_t labels = DrawnLabelCount(*this);
    for (std::size_t j = 0; j < labels; ++j) {
        const double size =
            std::fabs(labelPreviewFonts[j] == nullptr ? kPresetLabelPixels / zoom : labelSizes[j]);
        const std::string& text = labelTexts[j];
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so they are not counted. "é" (two
        // bytes) counts as 1.
        const auto characters = std::count_if(text.begin(), text.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
        });
        const ArtworkPoint& at = labelPositions[j];
        // The label box runs from one size left of the position to characters + 1 sizes right, and
        // from one size below to two above. For example, "ab" at (0, 0) with size 10 spans left
        // -10, top 20, right 30, bottom -10.
        include(at.x - size, at.y + 2 * size, at.x + size * static_cast<double>(characters + 1),
                at.y - size);
    }
    // The bounds stay empty when every coordinate was non-finite.
    if (!bounds) return std::nullopt;
    return *bounds;
}

void FigureList::Render(const AnnotatorMessage* message) const
{
    if (message == nullptr || sAnnotatorDrawer == nullptr) return;
    // These are the distinct layers in ascending order. Entries are drawn layer by layer, and in
    // list order within a layer, so higher layers land on top.
    std::vector<int32_t> layers;
    for (StyleWord w : styleWords) {
        if (w != kPlaceholderStyle) layers.push_back(StyleLayer(w));
    }
    if (layers.empty()) return;
    std::sort(layers.begin(), layers.end());
    layers.erase(std::unique(layers.begin(), layers.end()), layers.end());

    const Drawer drawer(message->drawer);
    const RenderSettings settings = SettingsOf(owner_);
    const std::size_t entries = DrawnEntryCount(*this);
    std::vector<ViewPoint> triples;
    for (int32_t layer : layers) {
        for (std::size_t i = 0; i < entries; ++i) {
            const StyleWord w = styleWords[i];
            if (!IsDrawnEntry(*this, i) || StyleLayer(w) != layer) continue;
            const int32_t n = pointCounts[i];
            const double* a = anchors[i];
            const double* in = inHandles[i];
            const double* out = outHandles[i];

            // Control triples (out-handle j, in-handle j + 1, anchor j + 1); a closed entry also
            // returns to anchor 0.
            const bool closed = StyleClosed(w);
            const ViewPoint start = ToView(a[0], a[1]);
            triples.clear();
            // An open entry with n points draws n - 1 segments. A closed one draws n, and its last
            // segment wraps to anchor 0 through the modulo. For example, closed with n = 4, j runs
            // 0 to 3 and j = 3 has next 0. An open entry with n = 1 yields no triples, so Bezier
            // draws nothing.
            for (int32_t j = 0; j <= n + (closed ? 1 : 0) - 2; ++j) {
                const int32_t next = (j + 1) % n;
                triples.push_back(ToView(out[2 * j], out[2 * j + 1]));
                triples.push_back(ToView(in[2 * next], in[2 * next + 1]));
                triples.push_back(ToView(a[2 * next], a[2 * next + 1]));
            }

            const int32_t lineSlot = StyleLineSlot(w);
            const int32_t fillSlot = StyleFillSlot(w);
            const double f = PreviewLineFactor(w, settings.zoom);
            // The line state is set before the fill as well, so a filled shape is drawn with this
            // entry's width.
            SetLineState(drawer, settings, lineSlot, f, referenceArts[i]);

            if (closed && fillSlot != kNoSlot) {
                // This widens only the white dot interiors of commit kind 1.
                if (fillSlot == 11 && StyleCommitKind(w) == 1) {
                    // White dot interiors get the dot border's width.
                    drawer.Width(settings.normalWidth[settings.dotBorder] * f);
                }
                // The fill is drawn before the stroke so that the outline lies over it.
                drawer.Color(fillColors[i]);
                drawer.Bezier(start, triples, true);
            }
            if (lineSlot != kNoSlot) {
                drawer.Color(strokeColors[i]);
                drawer.Bezier(start, triples, false);
            }
        }
    }

    const std::size_t labels = DrawnLabelCount(*this);
    for (std::size_t j = 0; j < labels; ++j) {
        const ViewPoint at = ToView(labelPositions[j].x, labelPositions[j].y);
        // A flag of 0 draws in the hint color. Any other value draws in the commit color.
        drawer.Color(labelFlags[j] == 0 ? PreviewColorHint : PreviewColorCommit);
        if (labelPreviewFonts[j] == nullptr) {
            drawer.FontPreset(1);
        } else {
            drawer.Font(labelPreviewFonts[j]);
            // Label sizes are in artwork units, so zoom turns them into view pixels, matching the
            // inverse used in RenderBounds.
            drawer.FontSize(labelSizes[j] * settings.zoom);
        }
        const UnicodeString text{platform::Utf8ToUtf16(labelTexts[j])};
        // The highlighted pass goes first, so the plain text lands on top of it.
        drawer.Text(text, at, true);
        drawer.Text(text, at, false);
    }
}
