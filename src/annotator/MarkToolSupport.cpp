/*
 * Small helpers shared by the mark-tool previews: style words built from the annotator's master
 * and working rows, writing and reading points in flat x, y arrays and in the annotator's picks,
 * snapping the cursor, and queueing view rectangles to redraw. They keep no state of their own;
 * they read and write the Annotator's rows, picks, snap-marker rectangle and figure list.
 */
#include "annotator/MarkToolSupport.h"

#include "annotator/Annotator.h"
#include "annotator/ConstructionConventions.h"
#include "annotator/MarkShapes.h"
#include "geometry/Tolerance.h"
#include "hostaccess/HostSuites.h"

void Put(double* array, int32_t k, PlaneVector p)
{
    array[2 * k] = p.x;
    array[2 * k + 1] = p.y;
}

double SettingOr(const double* setting) { return setting != nullptr ? *setting : 0.0; }

StyleWord GuideStyle(const Annotator& a)
{
    const int32_t k = a.thinnestLineIndex;
    // The index is range-checked against kStyleRowSlots before the row is read; the low six bits
    // of the entry are its line slot.
    const StyleWord slot = a.currentMasterRow != nullptr && k >= 0 && k < kStyleRowSlots
                               ? a.currentMasterRow[k] & 63u
                               : static_cast<StyleWord>(kLineSlotSolidGuide);
    return slot | kStyleNoSlots;
}

StyleWord MasterLineSlot(const Annotator& a, int32_t position)
{
    return a.currentMasterRow != nullptr ? a.currentMasterRow[position] & 63u : 0u;
}

StyleWord MarkStyle(const Annotator& a, int32_t position)
{
    const StyleWord working =
        a.currentWorkingRow != nullptr ? a.currentWorkingRow[position] : kStyleNoSlots;
    // The working word keeps its own fields; only its commit kind is set to 1.
    return WithCommitKind(working, 1);
}

void AddGuide(Annotator& a, PlaneVector p, PlaneVector q)
{
    a.figureList.AddSegment(p.x, p.y, q.x, q.y, GuideStyle(a), 0, BlackColor, NoArrowheads);
}

PlaneVector SnapCursor(Annotator& a)
{
    StandardSnap(a);
    ArtworkPoint p = a.cursor;
    // The snapped point is read from the list's last entry, the marker that StandardSnap has just
    // appended.
    a.ReadPick(a.figureList.PathCount() - 1, &p);
    return PlaneVectorOf(p);
}

bool ToViewPoint(PlaneVector p, ViewPoint* v)
{
    const ArtworkPoint at{p.x, p.y};
    // The null checks come first so that a missing suite or function is never called.
    return sDocumentView != nullptr && sDocumentView->ArtworkPointToViewPoint != nullptr &&
           sDocumentView->ArtworkPointToViewPoint(nullptr, &at, v) == kNoErr;
}

ViewRect GrownViewRect(double minX, double minY, double maxX, double maxY, double grow)
{
    // Each edge is grown before truncating, e.g. minX 10.7 with grow 5 gives 5.
    return ViewRect{TruncateToInt(minX - grow), TruncateToInt(minY - grow),
                    TruncateToInt(maxX + grow), TruncateToInt(maxY + grow)};
}

void QueueMarkerRect(Annotator& a, const ViewRect& rect)
{
    a.snapMarkerRect = rect;
    a.figureList.dirtyRects.push_back(rect);
}

void QueueArtworkRect(Annotator& a, const ArtworkRect& rect)
{
    ViewRect view;
    // When the conversion fails, nothing is queued.
    if (a.ArtworkRectToViewRect(rect, &view) == kNoErr) a.figureList.dirtyRects.push_back(view);
}

bool Markable(PlaneVector p, PlaneVector q) { return IsMarkableSegment(p.x, p.y, q.x, q.y); }

void StorePicks(Annotator& a, int32_t first, PlaneVector p)
{
    // first indexes doubles, not points: pick 0 is at [0], [1] and pick 2 at [2], [3].
    a.picks[first] = p.x;
    a.picks[first + 1] = p.y;
}
PlaneVector PickAt(const Annotator& a, int32_t first)
{
    return {a.picks[first], a.picks[first + 1]};
}
