// The overlays the Annotator draws over the view besides the figure list: the hint box at the
// top of the view and the two message boxes at its top-right corner; and the invalidation
// helpers every preview and command uses.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "hostaccess/HostSuites.h"
#include "platform/CodePage.h"

namespace {

// Draws the hint box across the top of the view and up to two stacked message boxes at its
// top-right, and turns artwork rectangles into view rectangles that it invalidates through the
// host annotator suite. Each drawing call goes through small wrappers that check the matching
// drawer function pointer first and quietly do nothing when it is absent. DrawHintBox calls
// InvalidateHintBox first, which recomputes the shared hintBoxRect member that the fill and text
// then use. QueueArtInvalidation invalidates nothing itself; it only appends a grown view
// rectangle to figureList.dirtyRects. The message boxes are laid out from figureList.messageLines1
// and messageLines2.
constexpr int32_t kHintBoxHeight = 20;
constexpr RgbColor kHintBoxFill{65000, 65000, 40000};
constexpr int32_t kHintTextPreset = 2;

// The message boxes hug the view's right edge, each line takes 16 pixels, and the 4-pixel gap is
// used only when both boxes are shown.
constexpr int32_t kMessageBoxWidth = 240;
constexpr int32_t kMessageLineHeight = 16;
constexpr int32_t kMessageBoxGap = 4;
constexpr RgbColor kFirstMessageBoxFill{50700, 57600, 59900};
constexpr RgbColor kSecondMessageBoxFill{48200, 59900, 56000};
constexpr int32_t kMessageTextPreset = 1;

// The drawer operations used here; each is skipped when the host lacks it.
void SetPreset(AnnotatorDrawerHandle drawer, int32_t preset)
{
    if (sAnnotatorDrawer->SetFontPreset != nullptr) sAnnotatorDrawer->SetFontPreset(drawer, preset);
}

void FillRect(AnnotatorDrawerHandle drawer, const ViewRect& rect, const RgbColor& color)
{
    // The colour is set even when DrawRect is absent, so it can still affect later drawing.
    if (sAnnotatorDrawer->SetColor != nullptr) sAnnotatorDrawer->SetColor(drawer, &color);
    if (sAnnotatorDrawer->DrawRect != nullptr) sAnnotatorDrawer->DrawRect(drawer, rect, true);
}

void DrawText(AnnotatorDrawerHandle drawer, const std::string& text, const ViewRect& rect,
              const RgbColor& color, int32_t align, bool final)
{
    if (sAnnotatorDrawer->SetColor != nullptr) sAnnotatorDrawer->SetColor(drawer, &color);
    if (sAnnotatorDrawer->DrawTextAligned == nullptr) return;
    // The UTF-8 text is converted to UTF-16 on every call, and the same align value is passed for
    // both axes.
    const UnicodeString units{platform::Utf8ToUtf16(text)};
    sAnnotatorDrawer->DrawTextAligned(drawer, units, rect, align, align, final);
}

// A pixel coordinate as an int32, clamped to the int range.
int32_t ClampedPixel(int64_t value)
{
    // Layout is computed in int64 so that line count times line height cannot wrap; out-of-range
    // results saturate at the int32 limits.
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

// Converts the two corners separately and copies them as they come, without reordering; the first
// conversion error is returned and out is then left unchanged.
HostErr Annotator::ArtworkRectToViewRect(const ArtworkRect& rect, ViewRect* out) const
{
    if (out == nullptr) return kBadParameterErr;
    if (sDocumentView == nullptr || sDocumentView->ArtworkPointToViewPoint == nullptr) {
        return kCantHappenErr;
    }
    const ArtworkPoint topLeft{rect.left, rect.top};
    const ArtworkPoint bottomRight{rect.right, rect.bottom};
    ViewPoint a;
    ViewPoint b;
    if (HostErr error = sDocumentView->ArtworkPointToViewPoint(nullptr, &topLeft, &a)) return error;
    if (HostErr error = sDocumentView->ArtworkPointToViewPoint(nullptr, &bottomRight, &b)) {
        return error;
    }
    *out = ViewRect{a.x, a.y, b.x, b.y};
    return kNoErr;
}

HostErr Annotator::InvalidateArtworkRect(const ArtworkRect& rect)
{
    ViewRect view;
    if (HostErr error = ArtworkRectToViewRect(rect, &view)) return error;
    return InvalidateViewRect(view);
}

HostErr Annotator::InvalidateViewRect(const ViewRect& rect)
{
    // An absent annotator suite is reported as kCantHappenErr rather than ignored.
    if (sAnnotator == nullptr || sAnnotator->InvalAnnotationRect == nullptr) return kCantHappenErr;
    return sAnnotator->InvalAnnotationRect(nullptr, &rect);
}

HostErr Annotator::InvalidateHintBox()
{
    if (sDocumentView == nullptr || sDocumentView->GetDocumentViewBounds == nullptr) {
        return kCantHappenErr;
    }
    ArtworkRect bounds;
    if (HostErr error = sDocumentView->GetDocumentViewBounds(nullptr, &bounds)) return error;
    // If this conversion fails, hintBoxRect keeps its previous value, and DrawHintBox still fills
    // that stale rectangle.
    if (HostErr error = ArtworkRectToViewRect(bounds, &hintBoxRect)) return error;
    // The bottom is set to the absolute coordinate 20, not top plus 20, so the box runs from the
    // view's top edge down to y = 20.
    hintBoxRect.bottom = kHintBoxHeight;
    return InvalidateViewRect(hintBoxRect);
}

void Annotator::QueueArtInvalidation(ArtHandle art)
{
    // Artwork y grows upward here (top is above bottom), so growing adds to top and subtracts from
    // bottom: bounds {10, 50, 30, 20} become {5, 55, 35, 15}.
    constexpr double kGrow = 5.0;
    ArtworkRect bounds;
    if (sArt == nullptr || sArt->GetArtBounds == nullptr ||
        sArt->GetArtBounds(art, &bounds) != kNoErr) {
        return;
    }
    const ArtworkRect grown{bounds.left - kGrow, bounds.top + kGrow, bounds.right + kGrow,
                            bounds.bottom - kGrow};
    ViewRect view;
    // A failed conversion drops the rectangle, so nothing is queued for that art.
    if (ArtworkRectToViewRect(grown, &view) == kNoErr) figureList.dirtyRects.push_back(view);
}

void Annotator::DrawHintBox(AnnotatorMessage* message)
{
    // The invalidation runs even with no message or drawer, and its error is ignored.
    InvalidateHintBox();
    if (message == nullptr || sAnnotatorDrawer == nullptr) return;
    SetPreset(message->drawer, kHintTextPreset);
    FillRect(message->drawer, hintBoxRect, kHintBoxFill);
    DrawText(message->drawer, hintText, hintBoxRect, PreviewColorCommit, 1, true);
}

HostErr Annotator::DrawMessageLists(AnnotatorMessage* message)
{
    const std::vector<std::string>& first = figureList.messageLines1;
    const std::vector<std::string>& second = figureList.messageLines2;
    // Every path returns kNoErr, so failing host calls only skip the drawing.
    if (first.empty() && second.empty()) return kNoErr;
    if (message == nullptr || sAnnotatorDrawer == nullptr || sDocumentView == nullptr ||
        sDocumentView->GetDocumentViewBounds == nullptr) {
        return kNoErr;
    }
    ArtworkRect bounds;
    ViewRect view;
    if (sDocumentView->GetDocumentViewBounds(nullptr, &bounds) != kNoErr ||
        ArtworkRectToViewRect(bounds, &view) != kNoErr) {
        return kNoErr;
    }
    const int64_t right = view.right;
    const int64_t left = right - kMessageBoxWidth;
    const auto lines1 = static_cast<int64_t>(first.size());
    const auto lines2 = static_cast<int64_t>(second.size());
    const int64_t gap = lines1 > 0 && lines2 > 0 ? kMessageBoxGap : 0;
    // With 3 first lines and 2 second lines the gap is 4 and secondTop is 48 + 4 = 52, so the
    // boxes span y 0..48 and 52..84; with no first lines the second box starts at 0.
    const int64_t secondTop = kMessageLineHeight * lines1 + gap;
    auto box = [&](int64_t top, int64_t lines) {
        return ViewRect{ClampedPixel(left), ClampedPixel(top), ClampedPixel(right),
                        ClampedPixel(top + kMessageLineHeight * lines)};
    };
    const AnnotatorDrawerHandle drawer = message->drawer;
    if (lines1 > 0) {
        const ViewRect rect = box(0, lines1);
        // Each box is invalidated before it is filled so the host redraws that area.
        InvalidateViewRect(rect);
        FillRect(drawer, rect, kFirstMessageBoxFill);
    }
    if (lines2 > 0) {
        const ViewRect rect = box(secondTop, lines2);
        InvalidateViewRect(rect);
        FillRect(drawer, rect, kSecondMessageBoxFill);
    }
    auto drawLines = [&](const std::vector<std::string>& lines, int64_t top) {
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const int64_t y = top + kMessageLineHeight * static_cast<int64_t>(k);
            // Each line's text box is shifted up by 2 pixels: for line k = 1 of the second box
            // above, y = 68 and the rectangle spans 66..82.
            const ViewRect rect{ClampedPixel(left), ClampedPixel(y - 2), ClampedPixel(right),
                                ClampedPixel(y + kMessageLineHeight - 2)};
            SetPreset(drawer, kMessageTextPreset);
            DrawText(drawer, lines[k], rect, BlackColor, 0, false);
        }
    };
    // Text is drawn only after both fills so that neither fill covers it.
    drawLines(first, 0);
    drawLines(second, secondTop);
    return kNoErr;
}
