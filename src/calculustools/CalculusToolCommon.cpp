/*
 * Helpers the calculus tools share: style slots read from the current style rows, marker and
 * search radii scaled by zoom, dirty rectangles for the redraw, points read back from FigureList
 * entries, and the parameter of a hit on a curve. They keep no state of their own; each reads only
 * the Annotator or FigureList it is given.
 */
#include "calculustools/CalculusToolCommon.h"

#include <algorithm>
#include <cmath>

#include "geometry/NearestPoint.h"
#include "geometry/OptionalBounds.h"
#include "hostaccess/HostSuites.h"

namespace {

// Of the nearest-point search radius on a curve: this part of the larger side of its bounds.
constexpr double kSearchFraction = 0.1;

StyleWord MasterLineSlot(const Annotator& a, int index)
{
    if (a.currentMasterRow == nullptr || index < 0 || index >= kStyleRowSlots) return 0;
    // The low six bits are the line slot; 0 when there is no master row or the index is outside
    // it.
    return a.currentMasterRow[index] & 0x3fu;
}

bool Finite(const ArtworkPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

StyleWord ToolStyleS0(const Annotator& a)
{
    // kStyleNoSlots when there is no working row.
    return a.currentWorkingRow != nullptr ? a.currentWorkingRow[0] : kStyleNoSlots;
}

StyleWord ToolLineSlot(const Annotator& a) { return MasterLineSlot(a, 0); }

StyleWord ThinnestLineSlot(const Annotator& a)
{
    if (a.thinnestLineIndex < 0 || a.thinnestLineIndex > 4) return 0;
    return MasterLineSlot(a, a.thinnestLineIndex);
}

double SnapMarkerRadius(const Annotator& a)
{
    // Divided by zoom so the marker keeps the same size on screen; zoom 2 halves it in artwork
    // units.
    return a.zoom > 0.0 ? kSnapMarkerPixels / a.zoom : kSnapMarkerPixels;
}

void AddDirtyRect(Annotator& a, const ArtworkRect& rect)
{
    ViewRect view;
    // A rectangle that fails to convert is dropped without notice.
    if (a.ArtworkRectToViewRect(rect, &view) == kNoErr) a.figureList.dirtyRects.push_back(view);
}

void AddDirtyBox(Annotator& a, std::initializer_list<ArtworkPoint> points, double grow)
{
    OptionalBounds box;
    for (const ArtworkPoint& p : points) {
        if (Finite(p)) box.Join(p);
    }
    // Nothing is added when no point is finite.
    if (box) AddDirtyRect(a, *box.Grown(grow));
}

double CurveSearchRadius(const Annotator& a, ArtHandle art)
{
    // Twice the hit tolerance in artwork units, capped by a tenth of the art's larger side.
    // Tolerance 3 at zoom 2 gives 3; bounds 20 by 10 then cap it at 2.
    const double near = a.zoom > 0.0 ? 2.0 * a.HitTolerance() / a.zoom : 2.0 * a.HitTolerance();
    ArtworkRect bounds;
    if (art == nullptr || sArt == nullptr || sArt->GetArtBounds == nullptr ||
        sArt->GetArtBounds(art, &bounds) != kNoErr) {
        return near;
    }
    const double side = std::max(bounds.right - bounds.left, bounds.top - bounds.bottom);
    return std::min(kSearchFraction * side, near);
}

bool EntryHoldsPoints(const FigureList& list, int32_t entry, int32_t points)
{
    if (entry < 0 || entry >= list.PathCount()) return false;
    const auto i = static_cast<std::size_t>(entry);
    return list.anchors[i] != nullptr && list.pointCounts[i] >= points;
}

bool ReadSegmentPoint(const FigureList& list, int32_t entry, int32_t k, ArtworkPoint* p)
{
    // Exactly two points are required, so a longer path or a placeholder is never read as a
    // segment.
    if (k < 0 || k > 1 || !EntryHoldsPoints(list, entry, 2) ||
        list.pointCounts[static_cast<std::size_t>(entry)] != 2) {
        return false;
    }
    const double* anchors = list.anchors[static_cast<std::size_t>(entry)];
    *p = ArtworkPoint{anchors[2 * k], anchors[2 * k + 1]};
    return true;
}

bool AllFinite(const double* anchors, const double* inHandles, const double* outHandles,
               std::size_t n)
{
    // Each array holds n points, two doubles apiece.
    for (std::size_t i = 0; i < 2 * n; ++i) {
        if (!std::isfinite(anchors[i]) || !std::isfinite(inHandles[i]) ||
            !std::isfinite(outHandles[i])) {
            return false;
        }
    }
    return true;
}

double CandidateParameter(const Annotator& a, const HitCandidate& hit, const ArtworkPoint& p)
{
    // A hit with a known t gives segment index plus t, so segment 2 at t 0.25 gives 2.25.
    // Otherwise the nearest point on the art within CurveSearchRadius decides, and kNoParameter
    // comes back when none is found.
    if (hit.t != kNoParameter) return hit.segmentIndex + hit.t;
    double u = kNoParameter;
    if (!FindNearestPointOnPathArt(hit.art, p.x, p.y, CurveSearchRadius(a, hit.art), &u, nullptr)) {
        return kNoParameter;
    }
    return u;
}

void AddSubPathOrPlaceholder(Annotator& a, ArtHandle art, double u0, double u1, StyleWord style,
                             const RgbColor& color)
{
    const int32_t before = a.figureList.PathCount();
    a.figureList.AddSubPath(art, u0, u1, style, color);
    // The placeholder makes the call append at least one entry, so the entry numbers later steps
    // read stay in place.
    if (a.figureList.PathCount() == before) a.figureList.AddPlaceholder();
}
