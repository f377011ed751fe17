/*
 * Shared preview helpers: a cursor pick, snapped and read back from the marker the snap appended
 * last, and an artwork span queued as a dirty view rectangle that is also kept in snapMarkerRect.
 */
#include "annotator/TransformPreviewSupport.h"

#include <algorithm>

#include "geometry/Tolerance.h"

namespace {}  // namespace

ArtworkPoint SnapPickAtCursor(Annotator& a)
{
    StandardSnap(a);
    ArtworkPoint pick = a.cursor;
    a.ReadPick(a.figureList.PathCount() - 1, &pick);
    return pick;
}

void QueueDirtySpan(Annotator& a, const ArtworkPoint& p, const ArtworkPoint& q, double grow,
                    int32_t growPixels)
{
    for (const double v : {p.x, p.y, q.x, q.y, grow})
        if (IsNanOrInfinite(v)) return;
    // Top takes the larger y and bottom the smaller, so p and q may come in either order.
    const ArtworkRect r{std::min(p.x, q.x) - grow, std::max(p.y, q.y) + grow,
                        std::max(p.x, q.x) + grow, std::min(p.y, q.y) - grow};
    ViewRect view;
    // A failed conversion queues nothing and leaves snapMarkerRect as it was.
    if (a.ArtworkRectToViewRect(r, &view) != kNoErr) return;
    view = ViewRect{view.left - growPixels, view.top - growPixels, view.right + growPixels,
                    view.bottom + growPixels};
    a.snapMarkerRect = view;
    a.figureList.dirtyRects.push_back(view);
}
