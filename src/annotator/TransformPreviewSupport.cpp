#include "annotator/TransformPreviewSupport.h"

#include <algorithm>

#include "geometry/Tolerance.h"

namespace {

constexpr double kStandardMarkerPixels = 4.0;

}  // namespace

ArtworkPoint SnapPickAtCursor(Annotator& a)
{
    a.ChooseSnapPoint(a.cursor, kStandardMarkerPixels / a.zoom, kSnapMarkerStyle, 0, 0, 0, 0, 0, 0);
    ArtworkPoint pick = a.cursor;
    a.ReadPick(a.figureList.PathCount() - 1, &pick);
    return pick;
}

StyleWord GuideStyleWord(const Annotator& a)
{
    const int32_t i = a.thinnestLineIndex;
    if (a.currentWorkingRow == nullptr || i < 0 || i >= kStyleRowSlots) return kWorkingStyleNoSlots;
    return a.currentWorkingRow[i];
}

void QueueDirtySpan(Annotator& a, const ArtworkPoint& p, const ArtworkPoint& q, double grow,
                    int32_t growPixels)
{
    for (const double v : {p.x, p.y, q.x, q.y, grow})
        if (IsNanOrInfinite(v)) return;
    const ArtworkRect r{std::min(p.x, q.x) - grow, std::max(p.y, q.y) + grow,
                        std::max(p.x, q.x) + grow, std::min(p.y, q.y) - grow};
    ViewRect view;
    if (a.ArtworkRectToViewRect(r, &view) != kNoErr) return;
    view = ViewRect{view.left - growPixels, view.top - growPixels, view.right + growPixels,
                    view.bottom + growPixels};
    a.snapMarkerRect = view;
    a.figureList.dirtyRects.push_back(view);
}

void SetToolHint(Annotator& a, const char* text)
{
    if (a.showHints != 0) a.hintText = text;
}
