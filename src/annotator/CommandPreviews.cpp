// The Annotator's command preview (mode 1) and piecewise-graph preview (mode 2).

#include <cmath>
#include <optional>

#include "annotator/Annotator.h"
#include "geometry/OptionalBounds.h"

namespace {

// The margin around the figure list's points, as the mapped selection's bounds are grown.
constexpr double kPreviewMargin = 10.0;

// A zoom change leaves the whole preview stale: previewBounds is invalidated once for it. A zoom
// that is not a number counts as a change. previewBounds then holds what this draw drew (drawn:
// what was drawn before the figure list), which the panels invalidate to end the preview.
void DrawFigurePreview(Annotator& annotator, AnnotatorMessage* message, OptionalBounds drawn)
{
    if (annotator.zoom != annotator.lastZoom || std::isnan(annotator.zoom) ||
        std::isnan(annotator.lastZoom))
        annotator.InvalidateArtworkRect(annotator.previewBounds);
    annotator.figureList.Render(message);
    if (const auto figures = annotator.figureList.RenderBounds())
        drawn.Join(OptionalBounds(*figures).Grown(kPreviewMargin));
    annotator.previewBounds = drawn.ValueOr(ArtworkRect{});
    annotator.lastZoom = annotator.zoom;
}

}  // namespace

HostErr Annotator::DrawCommandPreview(AnnotatorMessage* message)
{
    OptionalBounds drawn;
    for (const TransformMatrix& matrix : figureList.copyMatrices) {
        if (const auto copy = DrawTransformedSelection(message, matrix)) drawn.Join(*copy);
    }
    DrawFigurePreview(*this, message, drawn);
    return kNoErr;
}

HostErr Annotator::DrawPiecewisePreview(AnnotatorMessage* message)
{
    DrawFigurePreview(*this, message, OptionalBounds());
    return kNoErr;
}
