// The hit-test suite: what lies under a point of the document, the topmost art first.

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "SuiteImpl.h"
#include "hostsim/Geometry.h"

namespace hostsim::impl {

namespace {

// Samples per cubic before the nearest point is refined, and the refinement's steps.
constexpr int kNearestSamples = 32;
// Each golden-section step keeps about 0.618 of the interval, so 48 steps narrow a bracket of
// width 2/32 to about 6e-12 in t.
constexpr int kNearestRefineSteps = 48;
// Straight pieces per cubic of the outline an inside test walks.
constexpr int kFlattenPieces = 16;

// Squared distance avoids a square root; callers compare it with squared tolerances.
double Dist2(const ArtworkPoint& a, const ArtworkPoint& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The cubic from anchor a to anchor b: a's anchor and out handle, b's in handle and anchor.
struct Cubic {
    // p1 and p2 are the two handles, used as the inner control points.
    ArtworkPoint p0, p1, p2, p3;

    // Bernstein form of the cubic: t = 0 gives p0 and t = 1 gives p3.
    ArtworkPoint At(double t) const
    {
        const double s = 1.0 - t;
        const double b0 = s * s * s;
        const double b1 = 3.0 * s * s * t;
        const double b2 = 3.0 * s * t * t;
        const double b3 = t * t * t;
        return {b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x,
                b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y};
    }
};

// The index wraps, so the last segment pairs with the first and gives the closing piece.
// AddWinding walks all n pieces, which closes an open path's outline for the inside test;
// TestOutline stops at n - 1 pieces on open paths.
Cubic CubicOf(const std::vector<PathSegment>& segments, std::size_t i)
{
    const PathSegment& a = segments[i];
    const PathSegment& b = segments[(i + 1) % segments.size()];
    return {a.p, a.out, b.in, b.p};
}

// The parameter of the point of the cubic nearest to p, with its squared distance: the best of
// evenly spaced samples, narrowed by golden-section steps between its neighbours.
double NearestParam(const Cubic& c, const ArtworkPoint& p, double* d2)
{
    int best = 0;
    double bestD2 = std::numeric_limits<double>::infinity();
    // Samples t = 0, 1/32, ..., 1, which is 33 points with both ends included.
    for (int k = 0; k <= kNearestSamples; ++k) {
        const double d = Dist2(c.At(static_cast<double>(k) / kNearestSamples), p);
        if (d < bestD2) {
            bestD2 = d;
            best = k;
        }
    }
    // The bracket is the best sample's two neighbours, clamped to [0, 1]. For example, best = 0
    // gives [0, 1/32].
    double lo = static_cast<double>(best > 0 ? best - 1 : 0) / kNearestSamples;
    double hi =
        static_cast<double>(best < kNearestSamples ? best + 1 : kNearestSamples) / kNearestSamples;
    // The two interior points m1 < m2 are compared, and the side nearer to p is kept. This assumes
    // the distance has a single minimum inside the bracket. On a tie the upper part is dropped.
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    for (int k = 0; k < kNearestRefineSteps; ++k) {
        const double m1 = hi - ratio * (hi - lo);
        const double m2 = lo + ratio * (hi - lo);
        if (Dist2(c.At(m1), p) <= Dist2(c.At(m2), p)) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    double t = (lo + hi) / 2.0;
    double d = Dist2(c.At(t), p);
    // A sample may still be nearer than the refined point (an end of the cubic).
    const double sampleT = static_cast<double>(best) / kNearestSamples;
    if (bestD2 < d) {
        t = sampleT;
        d = bestD2;
    }
    *d2 = d;
    return t;
}

// Adds the winding of the closed outline of the segments about p to *winding and its crossings
// to *crossings.
void AddWinding(const std::vector<PathSegment>& segments, const ArtworkPoint& p, int* winding,
                int* crossings)
{
    // A ray is cast from p towards +x through each cubic, flattened into 16 straight pieces.
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Cubic c = CubicOf(segments, i);
        ArtworkPoint a = c.p0;
        for (int k = 1; k <= kFlattenPieces; ++k) {
            const ArtworkPoint b = c.At(static_cast<double>(k) / kFlattenPieces);
            // This half-open test counts an end point lying on the ray's line only once. It also
            // skips horizontal pieces, so b.y - a.y is never zero below.
            if ((a.y <= p.y) != (b.y <= p.y)) {
                const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
                if (x > p.x) {
                    *winding += b.y > a.y ? 1 : -1;
                    ++*crossings;
                }
            }
            a = b;
        }
    }
}

bool Inside(int winding, int crossings, bool evenOdd)
{
    // For example, inside two overlapping squares drawn the same way round, winding is 2 and
    // crossings is 2. That point is inside under the nonzero rule but outside under even-odd.
    return evenOdd ? (crossings % 2) != 0 : winding != 0;
}

// top is the larger y. The rectangle is grown by grow on every side.
bool Contains(const ArtworkRect& r, const ArtworkPoint& p, double grow)
{
    return p.x >= r.left - grow && p.x <= r.right + grow && p.y >= r.bottom - grow &&
           p.y <= r.top + grow;
}

struct Probe {
    HostApp* host;
    const Document& doc;
    ArtworkPoint point;
    // This is already divided by the view zoom.
    double tolerance;  // artwork units
};

// Hidden or locked art is never hit, and the children of such a group are not tested.
bool Skipped(const Art& art) { return (art.userAttrs & (kArtHidden | kArtLocked)) != 0; }

// Only the common fields are set here; callers add the point, segment or t. A group of 0 gives a
// null group handle.
void Report(HitRecord* hit, const Probe& probe, const Art& art, ObjectId group, int16_t type)
{
    hit->hit = 1;
    hit->type = type;
    hit->art = probe.host->HandleOfArt(art.id);
    hit->group = group != 0 ? probe.host->HandleOfArt(group) : nullptr;
}

// An anchor, then a segment, then the shown centre point of the path within the tolerance.
bool TestOutline(const Probe& probe, const Art& path, ObjectId group, HitRecord* hit)
{
    const std::vector<PathSegment>& segments = path.segments;
    ArtworkRect bounds;
    // The curve lies inside its control points' bounds, so a point outside them grown by the
    // tolerance cannot touch the outline.
    if (!ControlBounds(segments, &bounds) || !Contains(bounds, probe.point, probe.tolerance)) {
        return false;
    }
    const double tol2 = probe.tolerance * probe.tolerance;
    const std::size_t n = segments.size();

    // anchor == n means none found. Starting at tol2 and using <= keeps only anchors within
    // tolerance, and the later of two equally near anchors.
    std::size_t anchor = n;
    double anchorD2 = tol2;
    for (std::size_t k = 0; k < n; ++k) {
        const double d = Dist2(segments[k].p, probe.point);
        if (d <= anchorD2) {
            anchorD2 = d;
            anchor = k;
        }
    }
    if (anchor < n) {
        Report(hit, probe, path, group, kHitAnchor);
        hit->segment = static_cast<int16_t>(anchor);
        hit->point = segments[anchor].p;
        return true;
    }

    // A closed path has n pieces, including the closing piece; an open one has n - 1. Fewer than
    // two anchors gives no pieces.
    const std::size_t pieces = n < 2 ? 0 : (path.closed ? n : n - 1);
    std::size_t segment = pieces;
    double segmentD2 = tol2;
    double segmentT = 0.0;
    for (std::size_t i = 0; i < pieces; ++i) {
        double d = 0.0;
        const double t = NearestParam(CubicOf(segments, i), probe.point, &d);
        if (d <= segmentD2) {
            segmentD2 = d;
            segment = i;
            segmentT = t;
        }
    }
    if (segment < pieces) {
        Report(hit, probe, path, group, kHitSegment);
        // The reported segment is the piece's end anchor. For example, piece 2 of 5 gives 3, and a
        // closed path's closing piece 4 wraps to 0.
        hit->segment = static_cast<int16_t>((segment + 1) % n);
        hit->t = segmentT;
        hit->point = CubicOf(segments, segment).At(segmentT);
        return true;
    }

    if (path.centerPointVisible) {
        // This is the centre of the control-point bounds, which can differ from the anchors'
        // bounds.
        const ArtworkPoint centre{(bounds.left + bounds.right) / 2.0,
                                  (bounds.top + bounds.bottom) / 2.0};
        if (Dist2(centre, probe.point) <= tol2) {
            Report(hit, probe, path, group, kHitCenter);
            hit->point = centre;
            return true;
        }
    }
    return false;
}

// Returns at the first hit, so the order of the cases below sets which kind of hit wins.
bool TestArt(const Probe& probe, const Art& art, HitRecord* hit)
{
    if (Skipped(art)) return false;
    switch (art.kind) {
        case ArtKind::Group:
            // The last child is topmost, so children are tested back to front.
            for (auto it = art.children.rbegin(); it != art.children.rend(); ++it) {
                const Art* child = probe.doc.FindArt(*it);
                if (child != nullptr && TestArt(probe, *child, hit)) return true;
            }
            return false;
        case ArtKind::Compound: {
            // The outlines of the child paths, then the compound's fill (even-odd over all of
            // them), reported on its topmost child that can be hit.
            const Art* top = nullptr;
            int winding = 0;
            int crossings = 0;
            // Skipped child paths still add to the winding, so they keep shaping the compound's
            // holes. Non-path children are ignored.
            for (auto it = art.children.rbegin(); it != art.children.rend(); ++it) {
                const Art* child = probe.doc.FindArt(*it);
                if (child == nullptr || child->kind != ArtKind::Path) continue;
                if (!Skipped(*child)) {
                    if (TestOutline(probe, *child, art.id, hit)) return true;
                    if (top == nullptr) top = child;
                }
                AddWinding(child->segments, probe.point, &winding, &crossings);
            }
            // The compound's fill always uses even-odd, whatever its style says, and needs at
            // least one child that is not skipped.
            if (top != nullptr && art.style.fillPaint && Inside(winding, crossings, true)) {
                Report(hit, probe, *top, art.id, kHitFill);
                hit->point = probe.point;
                return true;
            }
            return false;
        }
        case ArtKind::Path: {
            if (TestOutline(probe, art, 0, hit)) return true;
            // An open or unfilled path can only be hit on its outline.
            if (!art.closed || !art.style.fillPaint) return false;
            int winding = 0;
            int crossings = 0;
            AddWinding(art.segments, probe.point, &winding, &crossings);
            if (!Inside(winding, crossings, art.style.evenOdd)) return false;
            Report(hit, probe, art, 0, kHitFill);
            hit->point = probe.point;
            return true;
        }
        case ArtKind::Text:
        case ArtKind::Placed:
        case ArtKind::Symbol: {
            ArtworkRect bounds;
            if (!probe.host->ArtBounds(probe.doc, art, &bounds) ||
                !Contains(bounds, probe.point, art.kind == ArtKind::Text ? probe.tolerance : 0.0)) {
                return false;
            }
            Report(hit, probe, art, 0, art.kind == ArtKind::Text ? kHitText : kHitFill);
            hit->point = probe.point;
            return true;
        }
    }
    return false;
}

// The layer of the art, or of the document's root group, may be hit: visible and unlocked.
bool LayerOpen(const Document& doc, ObjectId layerId)
{
    const Layer* layer = doc.FindLayer(layerId);
    return layer != nullptr && layer->visible && layer->editable;
}

const HitTestSuite kHitTest = {
    .HitTest = [](ArtHandle art, const ArtworkPoint* point, double tolerance, std::int32_t request,
                  HitRecord* hit) -> HostErr {
        // The record is cleared before the other checks, so every later return, including errors
        // and misses, leaves hit at 0.
        if (point == nullptr || hit == nullptr) return kBadParameterErr;
        *hit = HitRecord{};
        // Only the any-kind request is accepted. A negative or non-finite tolerance, or a
        // non-finite point, is rejected.
        if (request != kHitRequestAny || !std::isfinite(tolerance) || tolerance < 0 ||
            !std::isfinite(point->x) || !std::isfinite(point->y)) {
            return kBadParameterErr;
        }
        return WithHost([&](HostApp* h) -> HostErr {
            Document* doc = nullptr;
            Art* target = nullptr;
            if (art != nullptr) {
                if (!LookupArt(h, art, &doc, &target)) return kBadArtErr;
            } else {
                doc = h->CurrentDocument();
                if (doc == nullptr) return kNoDocumentErr;
            }
            // A zoom of zero or less is treated as 1. The tolerance is in view units: 4 at zoom 2
            // becomes 2 artwork units.
            const double zoom = doc->view.zoom > 0 ? doc->view.zoom : 1.0;
            const Probe probe{h, *doc, *point, tolerance / zoom};
            // Given art is tested alone, and only when its layer is visible and editable. A miss
            // still returns kNoErr with hit at 0.
            if (target != nullptr) {
                if (LayerOpen(*doc, target->layer)) TestArt(probe, *target, hit);
                return kNoErr;
            }
            // The last layer is topmost and tested first. The first hit stops the search.
            for (auto layer = doc->layers.rbegin(); layer != doc->layers.rend(); ++layer) {
                if (!layer->visible || !layer->editable) continue;
                const Art* root = doc->FindArt(layer->root);
                if (root != nullptr && TestArt(probe, *root, hit)) break;
            }
            return kNoErr;
        });
    },
};

}  // namespace

const HitTestSuite* HitTestTable() { return &kHitTest; }

}  // namespace hostsim::impl
