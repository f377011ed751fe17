/*
 * Helpers shared by the construction tools for building and checking the Annotator's preview
 * figures. They drop any point or segment that is not finite before it reaches the FigureList,
 * reset the list at each tool step, and read snap, style and segment data from the Annotator's
 * current state. They also queue the view rectangles that must be redrawn. AddStraightEntries
 * packs every kept segment into one buffer that the list owns, and each entry points into that
 * buffer. The dirty-rect helpers also update snapMarkerRect, so the rectangle queued last is the
 * one it holds.
 */
#include "annotator/ConstructionConventions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "annotator/Annotator.h"
#include "geometry/OptionalBounds.h"
#include "geometry/Tolerance.h"
#include "hostaccess/HostSuites.h"

namespace {

// A view coordinate rounded toward zero into the int range; NaN gives 0.
int32_t ClampedPixel(double v)
{
    // Without this, NaN would reach std::clamp and the cast, so it is mapped to 0 first.
    if (std::isnan(v)) return 0;
    const double lo = std::numeric_limits<int32_t>::min();
    const double hi = std::numeric_limits<int32_t>::max();
    // The cast drops the fraction toward zero, so 3.9 gives 3 and -3.9 gives -3; infinities and
    // 2^40 clamp to the int32 limits.
    return static_cast<int32_t>(std::clamp(v, lo, hi));
}

}  // namespace

bool IsFinitePoint(const ArtworkPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

void BeginToolStep(Annotator& a)
{
    // At step 0 the whole list is cleared; later steps call Truncate(1), so the list is cut back
    // instead of emptied.
    if (a.step == 0) {
        a.figureList.Clear();
    } else {
        a.figureList.Truncate(1);
    }
}

HitCandidate* StandardSnap(Annotator& a)
{
    // Dividing by zoom turns the marker size from pixels into artwork units; for example, 8 pixels
    // at zoom 2 is 4 units.
    return a.ChooseSnapPoint(a.cursor, kSnapMarkerPixels / a.zoom, kSnapMarkerStyle, 0, 0, 0, 0, 0,
                             0);
}

StyleWord WorkingStyleWord(const Annotator& a, int32_t k)
{
    // No row or an index outside 0 to kStyleRowSlots − 1 yields kStyleNoSlots.
    if (a.currentWorkingRow == nullptr || k < 0 || k >= kStyleRowSlots) {
        return kStyleNoSlots;
    }
    return a.currentWorkingRow[k];
}

StyleWord MasterStyleWord(const Annotator& a, int32_t k)
{
    if (a.currentMasterRow == nullptr || k < 0 || k >= kStyleRowSlots) return kStyleNoSlots;
    // Only the low six bits of the master word are kept, and kStyleNoSlots is added to them. For
    // example, a master word of 0x1C5 gives 0x05 | kStyleNoSlots.
    return (a.currentMasterRow[k] & 0x3fu) | kStyleNoSlots;
}

StyleWord WorkingGuideWord(const Annotator& a) { return WorkingStyleWord(a, a.thinnestLineIndex); }

StyleWord MasterGuideWord(const Annotator& a) { return MasterStyleWord(a, a.thinnestLineIndex); }

bool IsFiniteSegment(const StraightSegment& s)
{
    return IsFinitePoint(s.from) && IsFinitePoint(s.to);
}

int32_t AddStraightEntries(FigureList& list, const std::vector<StraightSegment>& segments,
                           StyleWord styleWord, const RgbColor& color)
{
    std::vector<StraightSegment> finite;
    // Non-finite segments are dropped; the return value counts only the kept segments, and 0 means
    // nothing was appended.
    std::copy_if(segments.begin(), segments.end(), std::back_inserter(finite), IsFiniteSegment);
    if (finite.empty()) return 0;
    PointArray points = FigureList::NewPointArray(2 * finite.size());
    for (std::size_t k = 0; k < finite.size(); ++k) {
        double* p = points.get() + 4 * k;
        p[0] = finite[k].from.x;
        p[1] = finite[k].from.y;
        p[2] = finite[k].to.x;
        p[3] = finite[k].to.y;
    }
    // One buffer that the list owns holds four values per segment, and entry k points at offset
    // 4k. Anchors and both handle sets use the same pointer, so every entry is a straight line.
    const double* shared = list.Own(std::move(points));
    for (std::size_t k = 0; k < finite.size(); ++k) {
        const double* p = shared + 4 * k;
        list.AppendPathEntry(p, p, p, 2, styleWord, 0, NoArrowheads, color, color, nullptr,
                             k == 0 ? 1 : 0);
    }
    return static_cast<int32_t>(finite.size());
}

ArtworkRect GrownBounds(const std::vector<ArtworkPoint>& points, double margin)
{
    OptionalBounds box;
    for (const ArtworkPoint& p : points) box.Join(p);
    // No points gives a default ArtworkRect.
    return box.Grown(margin).ValueOr(ArtworkRect{});
}

void QueueDirtyRect(Annotator& a, const ArtworkRect& rect)
{
    ViewRect view;
    // If the conversion fails, snapMarkerRect is kept and nothing is queued.
    if (a.ArtworkRectToViewRect(rect, &view) != kNoErr) return;
    a.snapMarkerRect = view;
    a.figureList.dirtyRects.push_back(view);
}

void QueueDirtySquare(Annotator& a, const ArtworkPoint& p, double halfSize, double margin)
{
    if (sDocumentView == nullptr || sDocumentView->ArtworkPointToViewPoint == nullptr) return;
    ViewPoint v;
    if (sDocumentView->ArtworkPointToViewPoint(nullptr, &p, &v) != kNoErr) return;
    // For example, halfSize 4 and margin 2 at view point (100, 50) queue the rectangle (94, 44,
    // 106, 56).
    const double h = halfSize + margin;
    a.snapMarkerRect = ViewRect{ClampedPixel(v.x - h), ClampedPixel(v.y - h), ClampedPixel(v.x + h),
                                ClampedPixel(v.y + h)};
    a.figureList.dirtyRects.push_back(a.snapMarkerRect);
}

void SetHint(Annotator& a, const char* text)
{
    // The hint is set only while hints are on and no field refusal hint is pending.
    if (a.showHints != 0 && a.fieldRefusal.hint == nullptr) a.hintText = text;
}

bool ReadSegmentEntry(const FigureList& list, int32_t entry, StraightSegment* segment)
{
    if (segment == nullptr || entry < 0 || entry >= list.PathCount()) return false;
    const auto i = static_cast<std::size_t>(entry);
    const double* p = list.anchors[i];
    const int32_t n = list.pointCounts[i];
    // An entry with fewer than two anchors has no segment to read.
    if (p == nullptr || n < 2) return false;
    const auto last = static_cast<std::size_t>(n - 1);
    *segment = StraightSegment{{p[0], p[1]}, {p[2 * last], p[2 * last + 1]}};
    return true;
}

bool IsDegenerateSegment(const StraightSegment& s)
{
    return IsApproxEqual(s.from.x, s.to.x) && IsApproxEqual(s.from.y, s.to.y);
}

bool FirstSegmentHit(const Annotator& a, StraightSegment* segment)
{
    // Only the first hit is considered, even when there are several.
    if (segment == nullptr || a.segmentHits.empty()) return false;
    const SegmentCandidate& c = a.segmentHits.front();
    const StraightSegment s{{c.x0, c.y0}, {c.x1, c.y1}};
    if (IsDegenerateSegment(s) || !IsFiniteSegment(s)) return false;
    *segment = s;
    return true;
}

bool DirectionOfLength(const StraightSegment& s, double length, ArtworkPoint* h)
{
    if (h == nullptr || IsDegenerateSegment(s)) return false;
    const double dx = s.to.x - s.from.x;
    const double dy = s.to.y - s.from.y;
    // For example, the segment (0, 0)–(3, 4) with length 10 gives a scale of 2 and h = (6, 8). A
    // near-degenerate segment can overflow here, which the finite check below rejects.
    const double scale = length / std::hypot(dx, dy);
    const ArtworkPoint scaled{dx * scale, dy * scale};
    if (!IsFinitePoint(scaled)) return false;
    *h = scaled;
    return true;
}
