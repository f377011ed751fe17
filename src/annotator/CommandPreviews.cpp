// The Annotator's command preview (mode 1) and piecewise-graph preview (mode 2).

#include <cmath>
#include <optional>

#include "annotator/Annotator.h"
#include "geometry/Tolerance.h"

namespace {

// The margin around the figure list's points, as the mapped selection's bounds are grown.
constexpr double kPreviewMargin = 10.0;

// Grows drawn to take in the rectangle (or starts it there).
void Include(std::optional<ArtworkRect>& drawn, const ArtworkRect& r)
{
    drawn = drawn ? UniteRects(*drawn, r) : r;
}

// A zoom change leaves the whole preview stale: previewBounds is invalidated once for it. A zoom
// that is not a number counts as a change. previewBounds then holds what this draw drew (drawn:
// what was drawn before the figure list), which the panels invalidate to end the preview.
void DrawFigurePreview(Annotator& annotator, AnnotatorMessage* message,
                       std::optional<ArtworkRect> drawn)
{
    if (annotator.zoom != annotator.lastZoom || std::isnan(annotator.zoom) ||
        std::isnan(annotator.lastZoom))
        annotator.InvalidateArtworkRect(annotator.previewBounds);
    annotator.figureList.Render(message);
    if (const auto figures = annotator.figureList.RenderBounds()) {
        Include(drawn, {figures->left - kPreviewMargin, figures->top + kPreviewMargin,
                        figures->right + kPreviewMargin, figures->bottom - kPreviewMargin});
    }
    annotator.previewBounds = drawn.value_or(ArtworkRect{});
    annotator.lastZoom = annotator.zoom;
}

}  // namespace

HostErr Annotator::DrawCommandPreview(AnnotatorMessage* message)
{
    std::optional<ArtworkRect> drawn;
    for (const TransformMatrix& matrix : figureList.copyMatrices) {
        if (const auto copy = DrawTransformedSelection(message, matrix)) Include(drawn, *copy);
    }
    DrawFigurePreview(*this, message, drawn);
    return kNoErr;
}

HostErr Annotator::DrawPiecewisePreview(AnnotatorMessage* message)
{
    DrawFigurePreview(*this, message, std::nullopt);
    return kNoErr;
}
