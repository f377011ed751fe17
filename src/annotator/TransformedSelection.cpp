// Annotator::DrawTransformedSelection and Annotator::CacheArtOutline: the selected paths,
// compound paths and text frames drawn over the view where a matrix would take them.

#include "annotator/TransformedSelection.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "annotator/Annotator.h"
#include "figures/ArtBoundsEntry.h"
#include "figures/ArtQueries.h"
#include "figures/FigureList.h"
#include "geometry/OptionalBounds.h"
#include "geometry/Tolerance.h"
#include "hostaccess/HostSuites.h"

namespace {

// The mapped bounds are grown by this much before they are invalidated.
constexpr double kInvalidateMargin = 10.0;

// ---- Host reads, each answering "nothing" when the suite or the call fails.

std::vector<ArtHandle> Children(ArtHandle art)
{
    std::vector<ArtHandle> children;
    if (sArt == nullptr || sArt->GetArtFirstChild == nullptr || sArt->GetArtSibling == nullptr)
        return children;
    ArtHandle child = nullptr;
    sArt->GetArtFirstChild(art, &child);
    while (child != nullptr) {
        children.push_back(child);
        ArtHandle next = nullptr;
        if (sArt->GetArtSibling(child, &next) != kNoErr) break;
        child = next;
    }
    return children;
}

bool Bounds(ArtHandle art, ArtworkRect* bounds)
{
    return sArt != nullptr && sArt->GetArtBounds != nullptr &&
           sArt->GetArtBounds(art, bounds) == kNoErr;
}

// The segments of a path art appended to `segments`, and its closed flag; nothing appended
// when they cannot be read.
void AppendSegments(ArtHandle art, std::vector<PathSegment>& segments, bool* closed)
{
    *closed = false;
    if (!AppendPathSegments(art, segments)) return;
    if (sPath->GetPathClosed != nullptr) sPath->GetPathClosed(art, closed);
}

bool Style(ArtHandle art, PathStyle* style)
{
    bool advanced = false;
    return sPathStyle != nullptr && sPathStyle->GetPathStyle != nullptr &&
           sPathStyle->GetPathStyle(art, style, &advanced) == kNoErr;
}

// The bounds of the anchors and handles (the host's geometric bounds of a path); false for
// none.
bool ControlPointBounds(std::span<const PathSegment> segments, ArtworkRect* bounds)
{
    OptionalBounds r;
    for (const PathSegment& s : segments) {
        for (const ArtworkPoint& p : {s.p, s.in, s.out}) r.Join(p);
    }
    if (!r) return false;
    *bounds = *r;
    return true;
}

bool IsFiniteMatrix(const TransformMatrix& m)
{
    for (const double v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        if (IsNanOrInfinite(v)) return false;
    return true;
}

// ---- The shapes of the preview

// One closed or open outline to draw: a hole is filled white and not stroked; otherwise it is
// filled in its shade and stroked as its style says. Its segments (not yet mapped) are
// segments[first .. first + count) of the drawing's one segment buffer.
struct PreviewShape {
    std::size_t first = 0, count = 0;
    bool closed = false;
    bool hole = false;
    bool fill = false;
    RgbColor shade = PreviewColorFill;
    bool stroke = false;
    double strokeWidth = 0.0;
    int dashCount = 0;  // 0: solid
    float dashes[kMaxDashCount] = {};
};

// The shapes gathered for one drawing and the segments they share.
struct PreviewShapes {
    std::vector<PreviewShape> shapes;
    std::vector<PathSegment> segments;

    std::span<const PathSegment> SegmentsOf(const PreviewShape& shape) const
    {
        return std::span(segments).subspan(shape.first, shape.count);
    }
};

// A path of the selection (or of a compound path) with its paint.
const PreviewShape& AddPathShape(ArtHandle art, bool hole, PreviewShapes& out)
{
    PreviewShape& shape = out.shapes.emplace_back();
    shape.first = out.segments.size();
    AppendSegments(art, out.segments, &shape.closed);
    shape.count = out.segments.size() - shape.first;
    shape.hole = hole;
    PathStyle style;
    if (hole || !Style(art, &style)) return shape;
    shape.fill = style.fillPaint;
    shape.shade = FillShade(style.fill.color);
    shape.stroke = style.strokePaint;
    shape.strokeWidth = style.stroke.width;
    shape.dashCount = std::clamp<int>(style.stroke.dash.length, 0, kMaxDashCount);
    std::copy(style.stroke.dash.array, style.stroke.dash.array + shape.dashCount, shape.dashes);
    return shape;
}

// The paths of a compound path, each container before the paths its bounds contain; a path
// whose bounds lie inside another's (borders included) is a hole.
void AddCompoundShapes(ArtHandle compound, PreviewShapes& shapes)
{
    std::vector<ArtBoundsEntry> entries;
    for (ArtHandle child : Children(compound)) {
        ArtworkRect b;
        if (ArtType(child) == kPathArt && Bounds(child, &b))
            entries.emplace_back(b.left, b.top, b.right, b.bottom, child);
    }
    std::sort(entries.begin(), entries.end(),
              [](const ArtBoundsEntry& a, const ArtBoundsEntry& b) { return a.SortsBefore(b); });
    const auto rect = [](const ArtBoundsEntry& e) {
        return ArtworkRect{e.left, e.top, e.right, e.bottom};
    };
    for (std::size_t j = 0; j < entries.size(); ++j) {
        bool hole = false;
        for (std::size_t i = 0; i < entries.size() && !hole; ++i)
            hole = i != j && RectContainsRect(rect(entries[i]), rect(entries[j]));
        AddPathShape(entries[j].art, hole, shapes);
    }
}

// The glyph contours of a cached text frame: per group the outer contour in the darkest shade,
// then the contours inside it as holes.
void AddGlyphShapes(const std::vector<OutlineContourGroup>& groups, PreviewShapes& shapes)
{
    for (const OutlineContourGroup& group : groups) {
        for (auto contour = group.rbegin(); contour != group.rend(); ++contour) {
            PreviewShape& shape = shapes.shapes.emplace_back();
            shape.first = shapes.segments.size();
            shape.count = contour->segments.size();
            shapes.segments.insert(shapes.segments.end(), contour->segments.begin(),
                                   contour->segments.end());
            shape.closed = true;
            shape.hole = contour != group.rbegin();
            shape.fill = !shape.hole;
            shape.shade = PreviewColorCommit;
        }
    }
}

// ---- Drawing

class Drawer {
public:
    Drawer(AnnotatorDrawerHandle drawer, const TransformMatrix& matrix, double zoom)
        : d_(drawer), s_(sAnnotatorDrawer), matrix_(matrix), zoom_(zoom)
    {}

    void Draw(const PreviewShape& shape, std::span<const PathSegment> segments)
    {
        if (!Trace(shape, segments)) return;
        if (shape.hole) Bezier(PreviewColorHole, true);
        if (!shape.hole && shape.fill) Bezier(shape.shade, true);
        if (!shape.hole && shape.stroke) {
            if (s_->SetLineWidth != nullptr) s_->SetLineWidth(d_, shape.strokeWidth * zoom_);
            if (s_->SetLineDashed != nullptr) s_->SetLineDashed(d_, shape.dashCount > 0);
            if (shape.dashCount > 0 && s_->SetLineDashedEx != nullptr) {
                float dashes[kMaxDashCount];
                for (int k = 0; k < shape.dashCount; ++k)
                    dashes[k] = static_cast<float>(shape.dashes[k] * zoom_);
                s_->SetLineDashedEx(d_, dashes, shape.dashCount);
            }
            Bezier(PreviewColorCommit, false);
        }
    }

private:
    using ToViewCall = decltype(DocumentViewSuite::ArtworkPointToViewPoint);
    // The mapped point in view coordinates, written where it is kept (nothing reads it back
    // before it is drawn); left (0, 0) without the host's conversion.
    void ToView(ToViewCall toView, const ArtworkPoint& p, ViewPoint* v) const
    {
        *v = ViewPoint{};
        const ArtworkPoint q = MapPoint(matrix_, p);
        if (toView != nullptr) toView(nullptr, &q, v);
    }
    // The shape's start and control triples in view points; false when it has no segment.
    bool Trace(const PreviewShape& shape, std::span<const PathSegment> s)
    {
        triples_.clear();
        if (s.size() < 2) return false;
        const ToViewCall toView =
            sDocumentView != nullptr ? sDocumentView->ArtworkPointToViewPoint : nullptr;
        ToView(toView, s[0].p, &start_);
        const std::size_t count = shape.closed ? s.size() : s.size() - 1;
        triples_.resize(3 * count);
        for (std::size_t i = 0; i < count; ++i) {
            // The segment after the last of a closed shape is its first.
            const PathSegment& next = i + 1 < s.size() ? s[i + 1] : s[0];
            ToView(toView, s[i].out, &triples_[3 * i]);
            ToView(toView, next.in, &triples_[3 * i + 1]);
            // A closed shape ends at its start, converted already.
            if (i + 1 < s.size())
                ToView(toView, next.p, &triples_[3 * i + 2]);
            else
                triples_[3 * i + 2] = start_;
        }
        return true;
    }
    void Bezier(const RgbColor& color, bool fill) const
    {
        if (s_->SetColor != nullptr) s_->SetColor(d_, &color);
        if (s_->DrawBezier != nullptr)
            s_->DrawBezier(d_, start_, triples_.data(), static_cast<int32_t>(triples_.size() / 3),
                           fill);
    }

    AnnotatorDrawerHandle d_;
    const AnnotatorDrawerSuite* s_;
    TransformMatrix matrix_;
    double zoom_;
    ViewPoint start_;
    std::vector<ViewPoint> triples_;
};

}  // namespace

double FillDarkness(const Color& color)
{
    switch (color.kind) {
        case kGrayColor:
            return color.gray;
        case kThreeColor:
            return std::cbrt((1 - color.red) * (1 - color.green) * (1 - color.blue));
        case kFourColor:
            return std::max(std::cbrt(color.cyan * color.magenta * color.yellow), color.black);
        default:
            return 0.0;
    }
}

RgbColor FillShade(const Color& color)
{
    const double darkness = FillDarkness(color);
    if (darkness > 0.8) return PreviewColorCommit;
    if (darkness > 0.55) return PreviewColorFillDark;
    if (darkness > 0.25) return PreviewColorFillMid;
    return PreviewColorFill;
}

ArtworkPoint MapPoint(const TransformMatrix& m, const ArtworkPoint& p)
{
    return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty};
}

ArtworkRect MapRect(const TransformMatrix& matrix, const ArtworkRect& rect, double grow)
{
    const ArtworkPoint corners[4] = {
        MapPoint(matrix, {rect.left, rect.top}), MapPoint(matrix, {rect.right, rect.top}),
        MapPoint(matrix, {rect.left, rect.bottom}), MapPoint(matrix, {rect.right, rect.bottom})};
    OptionalBounds r;
    for (const ArtworkPoint& p : corners) r.Join(p);
    return *r.Grown(grow);
}

std::optional<ArtworkRect> Annotator::DrawTransformedSelection(AnnotatorMessage* message,
                                                               const TransformMatrix& matrix)
{
    if (message == nullptr || sMatchingArt == nullptr || sMatchingArt->GetMatchingArt == nullptr ||
        !IsFiniteMatrix(matrix))
        return std::nullopt;
    const MatchingArtSpec specs[3] = {{kPathArt, kArtSelected, kArtSelected},
                                      {kTextFrameArt, kArtSelected, kArtSelected},
                                      {kCompoundPathArt, kArtSelected, kArtSelected}};
    std::vector<ArtHandle> matches;
    if (sMatchingArt->GetMatchingArt(specs, 3, &matches) != kNoErr) return std::nullopt;

    const std::vector<ArtHandle>& excluded = outlineCache.excludedArts;
    const auto isExcluded = [&](ArtHandle art) {
        return art != nullptr && std::find(excluded.begin(), excluded.end(), art) != excluded.end();
    };
    OptionalBounds box;
    // The preview is drawn again on every cursor move: its buffers are kept from one drawing to
    // the next instead of being grown again each time.
    thread_local PreviewShapes shapes;
    shapes.shapes.clear();
    shapes.segments.clear();
    // A selected compound path also selects its paths: it is drawn once.
    std::set<ArtHandle> compoundsDrawn;
    // Most paths share their parent (a layer or a group): its type is asked once.
    std::map<ArtHandle, int16_t> parentTypes;
    const auto typeOf = [&](ArtHandle parent) {
        const auto known = parentTypes.find(parent);
        return known != parentTypes.end()
                   ? known->second
                   : parentTypes.emplace(parent, ArtType(parent)).first->second;
    };
    for (ArtHandle art : matches) {
        const int16_t type = ArtType(art);
        const ArtHandle parent = type == kPathArt ? Parent(art) : nullptr;
        const ArtHandle compound = type == kCompoundPathArt ? art
                                   : parent != nullptr && typeOf(parent) == kCompoundPathArt
                                       ? parent
                                       : nullptr;
        if (isExcluded(art) || isExcluded(compound)) continue;
        ArtworkRect b;
        bool bounded = false;
        if (compound == nullptr && type == kPathArt) {
            // A path's bounds are those of its control points, which are read anyway.
            bounded = ControlPointBounds(shapes.SegmentsOf(AddPathShape(art, false, shapes)), &b);
        } else {
            bounded = Bounds(art, &b);
        }
        if (bounded) box.Join(b);
        if (compound != nullptr) {
            if (compoundsDrawn.insert(compound).second) AddCompoundShapes(compound, shapes);
        } else if (type == kTextFrameArt) {
            if (outlineCache.outlines.find(art) == outlineCache.outlines.end())
                CacheArtOutline(art);
            AddGlyphShapes(outlineCache.outlines[art], shapes);
        }
    }
    if (!box) return std::nullopt;

    const ArtworkRect invalidated = MapRect(matrix, *box, kInvalidateMargin);
    InvalidateArtworkRect(invalidated);
    if (sAnnotatorDrawer == nullptr) return invalidated;
    Drawer drawer(message->drawer, matrix, zoom);
    for (const PreviewShape& shape : shapes.shapes) drawer.Draw(shape, shapes.SegmentsOf(shape));
    return invalidated;
}

void Annotator::CacheArtOutline(ArtHandle art)
{
    if (ArtType(art) != kTextFrameArt) return;
    std::vector<OutlineContourGroup>& groups = outlineCache.outlines[art];
    groups.clear();
    ArtHandle outline = nullptr;
    if (sTextFrame == nullptr || sTextFrame->CreateOutline == nullptr ||
        sTextFrame->CreateOutline(art, &outline) != kNoErr || outline == nullptr)
        return;
    if (sArt->SetArtUserAttr != nullptr) sArt->SetArtUserAttr(outline, kArtSelected, 0);

    for (ArtHandle child : Children(outline)) {
        // The contours of one glyph shape: the child itself or the paths below it, in order.
        std::vector<OutlineContour> contours;
        std::vector<ArtHandle> pending{child};
        while (!pending.empty()) {
            const ArtHandle a = pending.front();
            pending.erase(pending.begin());
            if (ArtType(a) == kPathArt) {
                OutlineContour& c = contours.emplace_back();
                bool closed = false;
                AppendSegments(a, c.segments, &closed);
                Bounds(a, &c.bounds);
            } else {
                const std::vector<ArtHandle> below = Children(a);
                pending.insert(pending.begin(), below.begin(), below.end());
            }
        }
        // From the last contour towards the first: the contours whose bounds centre lies
        // strictly inside a contour's bounds form a group with it, that contour last.
        while (!contours.empty()) {
            const OutlineContour outer = contours.back();
            contours.pop_back();
            OutlineContourGroup group;
            std::vector<OutlineContour> rest;
            for (OutlineContour& c : contours) {
                const double cx = (c.bounds.left + c.bounds.right) / 2;
                const double cy = (c.bounds.top + c.bounds.bottom) / 2;
                const bool inside = outer.bounds.left < cx && cx < outer.bounds.right &&
                                    outer.bounds.bottom < cy && cy < outer.bounds.top;
                (inside ? group : rest).push_back(std::move(c));
            }
            group.push_back(outer);
            groups.push_back(std::move(group));
            contours.swap(rest);
        }
    }
    // The outlines were only made to be read: they leave the document again at once, and the
    // other changes of the current context stay.
    if (sArt->DisposeArt != nullptr) sArt->DisposeArt(outline);
}
