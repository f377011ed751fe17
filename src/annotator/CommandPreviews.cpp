// The Annotator's command preview (mode 1) and piecewise-graph preview (mode 2).

#include <cmath>

#include "annotator/Annotator.h"

namespace {

// A zoom change leaves the whole preview stale: previewBounds is invalidated once for it. A zoom
// that is not a number counts as a change.
void DrawFigurePreview(Annotator& annotator, AnnotatorMessage* message)
{
    if (annotator.zoom != annotator.lastZoom || std::isnan(annotator.zoom) ||
        std::isnan(annotator.lastZoom))
        annotator.InvalidateArtworkRect(annotator.previewBounds);
    annotator.figureList.Render(message);
    annotator.lastZoom = annotator.zoom;
}

}  // namespace

HostErr Annotator::DrawCommandPreview(AnnotatorMessage* message)
{
    for (const TransformMatrix& matrix : figureList.copyMatrices)
        DrawTransformedSelection(message, matrix);
    DrawFigurePreview(*this, message);
    return kNoErr;
}

HostErr Annotator::DrawPiecewisePreview(AnnotatorMessage* message)
{
    DrawFigurePreview(*this, message);
    return kNoErr;
}
