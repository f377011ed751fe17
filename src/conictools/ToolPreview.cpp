/*
 * Implements the shared preview steps that each conic and graph tool calls in turn during a draw,
 * all working on one Annotator. They read its cursor, zoom, step and hint settings, and they add
 * to its FigureList: the snap marker, the finished path and the dirty view rectangles that later
 * steps and the redraw use.
 */
#include "conictools/ToolPreview.h"

#include <algorithm>
#include <string>

#include "geometry/Tolerance.h"

void BeginPreviewStep(Annotator& annotator, int32_t keep)
{
    // Step 0 starts from an empty list; any later step keeps the entries earlier steps left, so
    // their picks stay readable.
    if (annotator.step == 0) {
        annotator.figureList.Clear();
    } else {
        annotator.figureList.Truncate(keep);
    }
}

double PreviewMarkerRadius(const Annotator& annotator)
{
    const double zoom = annotator.zoom;
    // The negated comparison also rejects zero and negative zoom, which would otherwise divide by
    // zero or flip the radius.
    if (IsNanOrInfinite(zoom) || !(zoom > 0.0)) return kSnapMarkerPixels;
    return kSnapMarkerPixels / zoom;
}

ArtworkPoint SnapPreviewPick(Annotator& annotator)
{
    annotator.ChooseSnapPoint(annotator.cursor, PreviewMarkerRadius(annotator), kSnapMarkerStyle, 0,
                              0, 0, 0, 0, 0);
    ArtworkPoint pick = annotator.cursor;
    // The snap just appended its marker as the last path entry; if that read fails, the raw cursor
    // is returned.
    annotator.ReadPick(annotator.figureList.PathCount() - 1, &pick);
    return pick;
}

void SetPreviewHint(Annotator& annotator, std::string_view text)
{
    if (annotator.showHints != 0 && annotator.fieldRefusal.hint == nullptr)
        annotator.hintText = std::string(text);
}

bool ReadPreviewPicks(const Annotator& annotator, int32_t count, ArtworkPoint* picks)
{
    for (int32_t k = 0; k < count; ++k) {
        if (!annotator.ReadPick(k, &picks[k])) return false;
    }
    return true;
}

StyleWord WorkingStyle(const Annotator& annotator, int32_t k)
{
    if (annotator.currentWorkingRow == nullptr || k < 0 || k >= kStyleRowSlots) {
        return kStyleNoSlots;
    }
    return annotator.currentWorkingRow[k];
}

bool AddPreviewPath(Annotator& annotator, const ConicPath& path, StyleWord style,
                    const RgbColor& color)
{
    const int32_t n = path.PointCount();
    // Checked before any array is allocated, so a rejected path leaves the list untouched.
    if (n == 0 || !path.IsFinite()) return false;
    auto copy = [n](const std::vector<double>& values) {
        PointArray array = FigureList::NewPointArray(static_cast<std::size_t>(n));
        std::copy(values.begin(), values.end(), array.get());
        return array;
    };
    annotator.figureList.AddOwnedPath(copy(path.anchors), copy(path.inHandles),
                                      copy(path.outHandles), n, style, 0, &color, &color);
    return true;
}

void AddDirtySquare(Annotator& annotator, const ArtworkPoint& centre, double half)
{
    // Corners are given as left, top, right, bottom, with the top taking the larger y.
    const ArtworkRect square{centre.x - half, centre.y + half, centre.x + half, centre.y - half};
    ViewRect view;
    if (annotator.ArtworkRectToViewRect(square, &view) == kNoErr) {
        annotator.figureList.dirtyRects.push_back(view);
    }
}
