// The hit test near the cursor: straight segments, points on curves, dot centres and whole
// curves of the document's path art, found by asking the host's hit test for the art at the
// cursor again and again while each art it reports is locked, so that the next answer is the
// art below.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "annotator/Annotator.h"
#include "figures/ArtQueries.h"
#include "geometry/SegmentGeometry.h"
#include "geometry/Tolerance.h"
#include "hostaccess/HostSuites.h"

namespace {

// Newton steps that refine a point of a segment hit.
constexpr int kHitNewtonSteps = 5;
// The hit's parameter snaps to the segment's midpoint inside this window.
constexpr double kMidpointLow = 0.475;
constexpr double kMidpointHigh = 0.525;
// Sort keys of arts the previous hit test did not report.
constexpr int32_t kNewArtKey = 100;
constexpr int32_t kSelectedBit = 1 << 16;
// A closed path no larger than this many dot sizes in width and height is a dot.
constexpr double kDotBoundFactor = 2.5;

double Squared(double x) { return x * x; }

double SquaredDistance(double x0, double y0, double x1, double y1)
{
    return Squared(x1 - x0) + Squared(y1 - y0);
}

bool OnAnchor(const ArtworkPoint& handle, const ArtworkPoint& anchor)
{
    return IsApproxEqual(handle.x, anchor.x) && IsApproxEqual(handle.y, anchor.y);
}

bool Finite(double a, double b) { return !IsNanOrInfinite(a) && !IsNanOrInfinite(b); }

bool IsSelected(ArtHandle art)
{
    int32_t attributes = 0;
    return sArt->GetArtUserAttr != nullptr &&
           sArt->GetArtUserAttr(art, kArtSelected, &attributes) == kNoErr &&
           (attributes & kArtSelected) != 0;
}

void Select(ArtHandle art)
{
    if (sArt->SetArtUserAttr != nullptr) sArt->SetArtUserAttr(art, kArtSelected, kArtSelected);
}

// Selects the art again; a compound path, or a path inside one, gets every child selected.
void Reselect(ArtHandle art)
{
    ArtHandle compound = nullptr;
    if (ArtType(art) == kCompoundPathArt) {
        compound = art;
    } else {
        ArtHandle parent = nullptr;
        if (sArt->GetArtParent != nullptr && sArt->GetArtParent(art, &parent) == kNoErr &&
            ArtType(parent) == kCompoundPathArt) {
            compound = parent;
        }
    }
    if (compound == nullptr || sArt->GetArtFirstChild == nullptr ||
        sArt->GetArtSibling == nullptr) {
        Select(art);
        return;
    }
    ArtHandle child = nullptr;
    sArt->GetArtFirstChild(compound, &child);
    while (child != nullptr) {
        Select(child);
        ArtHandle next = nullptr;
        if (sArt->GetArtSibling(child, &next) != kNoErr) break;
        child = next;
    }
}

// The arts of a hit list in its order (repeats kept).
template <class List>
std::vector<ArtHandle> ArtsInOrder(const List& list)
{
    std::vector<ArtHandle> arts;
    arts.reserve(list.size());
    for (const auto& candidate : list) arts.push_back(candidate.art);
    return arts;
}

// The sort key of a new candidate: the place of the art's first candidate in the previous list
// of the same kind, or a key after the first hundred places for an art not seen there; bit 16
// marks selected art.
int32_t SortKey(const std::vector<ArtHandle>& previous, ArtHandle art, bool selected)
{
    const auto it = std::find(previous.begin(), previous.end(), art);
    if (it == previous.end()) return selected ? kSelectedBit | kNewArtKey : kNewArtKey;
    const auto place = static_cast<int32_t>(it - previous.begin()) & 0xffff;
    return selected ? kSelectedBit | place : place;
}

}  // namespace

void Annotator::HitTest(const ArtworkPoint& at, double tolerance, bool wantSegments,
                        bool wantPoints, bool wantDots, bool wantCurves)
{
    const std::vector<ArtHandle> previousSegments = ArtsInOrder(segmentHits);
    const std::vector<ArtHandle> previousPoints = ArtsInOrder(pointHits);
    segmentHits.clear();
    pointHits.clear();
    dotHits.clear();
    curveHits.clear();
    if (sHitTest == nullptr || sHitTest->HitTest == nullptr || sArt == nullptr) return;

    const double tolerance2 = tolerance * tolerance;
    const double dotBound = kDotBoundFactor * (dotSizeRef != nullptr ? *dotSizeRef : 0.0);

    // The dot rule: a dot centre within the tolerance of the cursor, measured in view pixels
    // between the cursor and the centre of the bounds' view rectangle.
    auto addDot = [&](const ArtworkRect& bounds, double bias) {
        ViewRect view;
        ViewPoint cursorView;
        if (ArtworkRectToViewRect(bounds, &view) != kNoErr ||
            sDocumentView->ArtworkPointToViewPoint(nullptr, &at, &cursorView) != kNoErr) {
            return;
        }
        const int64_t cx = (static_cast<int64_t>(view.left) + view.right) / 2;
        const int64_t cy = (static_cast<int64_t>(view.top) + view.bottom) / 2;
        const double pixels2 = Squared(static_cast<double>(cursorView.x - cx)) +
                               Squared(static_cast<double>(cursorView.y - cy));
        if (!(tolerance2 >= pixels2)) return;
        const double x = (bounds.left + bounds.right) / 2.0;
        const double y = (bounds.top + bounds.bottom) / 2.0;
        const double score = SquaredDistance(at.x, at.y, x, y) - bias;
        if (Finite(x, y) && !IsNanOrInfinite(score)) dotHits.emplace_back(x, y, score);
    };

    std::vector<ArtHandle> reported;
    std::vector<ArtHandle> locked;
    std::vector<ArtHandle> selected;
    while (true) {
        HitRecord hit;
        ClearHitRecord(&hit);
        if (sHitTest->HitTest(nullptr, &at, tolerance, kHitRequestAny, &hit) != kNoErr ||
            hit.hit == 0 || hit.art == nullptr) {
            break;
        }
        // An art reported again was not locked away: the search has reached its end.
        if (std::find(reported.begin(), reported.end(), hit.art) != reported.end()) break;
        reported.push_back(hit.art);
        const ArtHandle art = hit.art;
        const bool isSelected = IsSelected(art);
        const double bias = isSelected ? kSelectionBias : 0.0;
        if (isSelected) selected.push_back(art);
        if (sArt->SetArtUserAttr != nullptr &&
            sArt->SetArtUserAttr(art, kArtLocked, kArtLocked) == kNoErr) {
            locked.push_back(art);
        }

        if (hit.type != kHitAnchor && hit.type != kHitSegment && hit.type != kHitCenter) continue;
        if (ArtType(art) != kPathArt) continue;
        bool closed = false;
        ArtworkRect bounds;
        if (sPath != nullptr && sPath->GetPathClosed != nullptr) sPath->GetPathClosed(art, &closed);
        if (sArt->GetArtBounds == nullptr || sArt->GetArtBounds(art, &bounds) != kNoErr) continue;

        if (closed && bounds.right - bounds.left <= dotBound &&
            bounds.top - bounds.bottom <= dotBound) {
            if (sDocumentView != nullptr && sDocumentView->ArtworkPointToViewPoint != nullptr) {
                addDot(bounds, bias);
            }
            continue;
        }
        if (wantCurves && hit.type != kHitCenter) {
            const double score = SquaredDistance(at.x, at.y, hit.point.x, hit.point.y) - bias;
            if (!IsNanOrInfinite(score)) curveHits[art] = score;
            continue;
        }

        std::vector<PathSegment> segments;
        ReadPathSegments(art, segments);
        const auto n = static_cast<int32_t>(segments.size());
        if (n == 0) continue;
        auto anchor = [&](int32_t k) -> const PathSegment& {
            return segments[static_cast<std::size_t>(k)];
        };

        if (wantSegments && hit.type != kHitCenter) {
            for (int32_t i = 0; i < n; ++i) {
                int32_t j = i + 1;
                if (j == n) {
                    if (!closed) break;
                    j = 0;
                }
                const PathSegment& a = anchor(i);
                const PathSegment& b = anchor(j);
                if (!OnAnchor(a.out, a.p) || !OnAnchor(b.in, b.p)) continue;
                SegmentCandidate c(a.p.x, a.p.y, b.p.x, b.p.y);
                c.score = SquaredDistanceToSegment(a.p.x, a.p.y, b.p.x, b.p.y, at.x, at.y) - bias;
                FootOfPerpendicular(a.p.x, a.p.y, b.p.x, b.p.y, at.x, at.y, c.footX, c.footY);
                if (IsNanOrInfinite(c.score) || !Finite(c.footX, c.footY)) continue;
                c.footX0 = c.footX;
                c.footY0 = c.footY;
                c.score0 = c.score;
                c.art = art;
                c.sortKey = SortKey(previousSegments, art, isSelected);
                segmentHits.push_back(c);
            }
        }

        if (wantPoints && hit.type != kHitCenter) {
            // The segment of the hit: a segment hit names its end anchor.
            int32_t s = hit.segment - (hit.type == kHitSegment ? 1 : 0);
            if (s < 0) s += n;
            if (s < 0 || s >= n) continue;
            double t = hit.t;
            if (!closed && hit.type == kHitAnchor && s == n - 1 && n > 1) {
                s = s - 1;
                t = 1.0;
            }
            int32_t next = s == n - 1 ? 0 : s + 1;
            if (hit.type == kHitAnchor && (closed || (s != 0 && s != n - 2))) {
                // At a corner the candidate belongs to the segment on the cursor's side of the
                // bisector of the corner's two directions.
                const int32_t prev = s < 1 ? n - 1 : s - 1;
                const ArtworkPoint p = anchor(s).p;
                const ArtworkPoint in = OnAnchor(anchor(s).in, p) ? anchor(prev).out : anchor(s).in;
                const ArtworkPoint out =
                    OnAnchor(anchor(s).out, p) ? anchor(next).in : anchor(s).out;
                const double inLength = std::hypot(p.x - in.x, p.y - in.y);
                const double outLength = std::hypot(p.x - out.x, p.y - out.y);
                const double dx = (p.x - in.x) / inLength - (p.x - out.x) / outLength;
                const double dy = (p.y - in.y) / inLength - (p.y - out.y) / outLength;
                const double c = -(dx * p.x + dy * p.y);
                if (dx * at.x + dy * at.y + c < 0) {
                    next = s;
                    s = prev;
                    t = 1.0;
                }
            }
            const PathSegment& a = anchor(s);
            const PathSegment& b = anchor(next);
            HitCandidate c(a.p.x, a.p.y, a.out.x, a.out.y, b.in.x, b.in.y, b.p.x, b.p.y);
            if (hit.t > kMidpointLow && hit.t < kMidpointHigh) {
                c.t = 0.5;
                c.hitX = 0.125 * (c.x0 + c.x3) + 0.375 * (c.x1 + c.x2);
                c.hitY = 0.125 * (c.y0 + c.y3) + 0.375 * (c.y1 + c.y2);
            } else if (hit.type == kHitSegment) {
                c.t =
                    std::clamp(c.NewtonNearestParam(at.x, at.y, hit.t, kHitNewtonSteps), 0.0, 1.0);
                c.hitX = c.PointX(c.t);
                c.hitY = c.PointY(c.t);
            } else {
                c.t = t;
                c.hitX = hit.point.x;
                c.hitY = hit.point.y;
            }
            c.score = SquaredDistance(at.x, at.y, c.hitX, c.hitY) - bias;
            if (!Finite(c.hitX, c.hitY) || IsNanOrInfinite(c.score) || IsNanOrInfinite(c.t)) {
                continue;
            }
            c.hitX2 = c.hitX;
            c.hitY2 = c.hitY;
            c.t2 = c.t;
            c.score2 = c.score;
            c.segmentIndex = s;
            c.art = art;
            c.sortKey = SortKey(previousPoints, art, isSelected);
            c.UpdateStraightFlag();
            pointHits.push_back(c);
        }

        if (wantDots && hit.type == kHitCenter && sDocumentView != nullptr &&
            sDocumentView->ArtworkPointToViewPoint != nullptr) {
            addDot(bounds, bias);
        }
    }

    std::stable_sort(
        segmentHits.begin(), segmentHits.end(),
        [](const SegmentCandidate& a, const SegmentCandidate& b) { return a.SortsBefore(b); });
    std::stable_sort(pointHits.begin(), pointHits.end(),
                     [](const HitCandidate& a, const HitCandidate& b) { return a.SortsBefore(b); });
    std::stable_sort(dotHits.begin(), dotHits.end(),
                     [](const DotCandidate& a, const DotCandidate& b) { return a.IsNearer(b); });

    for (ArtHandle art : locked) sArt->SetArtUserAttr(art, kArtLocked, 0);
    for (ArtHandle art : selected) Reselect(art);
}
