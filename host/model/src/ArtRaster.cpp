#include "ArtRaster.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ArtTree.h"
#include "hostsim/Geometry.h"
#include "hostsim/SvgWriter.h"
#include "platform/CodePage.h"

namespace hostsim {

namespace {

// The measuring walk works at 16 device units a point: cairo keeps device coordinates in 24.8
// fixed point, and a miter's tip, where two offset lines meet at a sharp angle, carries their
// rounding many times over. Beyond the limit (in points), or for a stroke wider than its width
// limit, cairo's extents are not to be trusted, and a stroke's bounds are estimated from the
// path's instead. The flattening tolerance of round caps and joins is in device units.
constexpr double kMeasureScale = 16.0;
constexpr double kCairoCoordinateLimit = 4.0e5;
constexpr double kCairoStrokeWidthLimit = 1.0e5;
constexpr double kMeasureTolerance = 0.01;

// A growing rectangle (y up); empty until the first rectangle is added. A rectangle with a side
// that is not a finite number (the estimate of a stroke whose reach overflows) is left out.
struct Extent {
    ArtworkRect rect;
    bool empty = true;

    void Add(const ArtworkRect& r)
    {
        if (!std::isfinite(r.left) || !std::isfinite(r.top) || !std::isfinite(r.right) ||
            !std::isfinite(r.bottom)) {
            return;
        }
        IncludePoint(&rect, &empty, r.left, r.top);
        IncludePoint(&rect, &empty, r.right, r.bottom);
    }
};

bool FiniteSegments(const std::vector<PathSegment>& segments)
{
    return std::all_of(segments.begin(), segments.end(), [](const PathSegment& s) {
        return std::isfinite(s.p.x) && std::isfinite(s.p.y) && std::isfinite(s.in.x) &&
               std::isfinite(s.in.y) && std::isfinite(s.out.x) && std::isfinite(s.out.y);
    });
}

bool WithinCairoRange(const ArtworkRect& r)
{
    return std::max({std::fabs(r.left), std::fabs(r.right), std::fabs(r.top),
                     std::fabs(r.bottom)}) <= kCairoCoordinateLimit;
}

void SetColor(cairo_t* cr, const Color& c)
{
    const RgbValues rgb = ColorToRgb(c);
    cairo_set_source_rgb(cr, rgb.red, rgb.green, rgb.blue);
}

bool Stroked(const PathStyle& style)
{
    return style.strokePaint && std::isfinite(style.stroke.width) && style.stroke.width > 0;
}

// The context's line width, cap, join, miter limit and dashes from the stroke.
void SetStroke(cairo_t* cr, const StrokeStyle& stroke)
{
    cairo_set_line_width(cr, stroke.width);
    static const cairo_line_cap_t caps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND,
                                            CAIRO_LINE_CAP_SQUARE};
    static const cairo_line_join_t joins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND,
                                              CAIRO_LINE_JOIN_BEVEL};
    cairo_set_line_cap(cr, caps[std::clamp(stroke.cap, 0, 2)]);
    cairo_set_line_join(cr, joins[std::clamp(stroke.join, 0, 2)]);
    cairo_set_miter_limit(cr, std::isfinite(stroke.miterLimit) ? stroke.miterLimit : 4.0);
    double dashes[kMaxDashCount];
    const int count = std::clamp<int>(stroke.dash.length, 0, kMaxDashCount);
    for (int i = 0; i < count; ++i) dashes[i] = stroke.dash.array[i];
    cairo_set_dash(cr, dashes, count, stroke.dash.offset);
}

// How far a stroke may reach beyond its path at most: half its width, times the miter limit for
// mitred joins and the square root of 2 for square caps.
double StrokeReach(const StrokeStyle& stroke)
{
    double factor = 1.0;
    if (stroke.cap == 2) factor = std::sqrt(2.0);
    if (stroke.join == 0 && std::isfinite(stroke.miterLimit))
        factor = std::max(factor, stroke.miterLimit);
    return 0.5 * stroke.width * factor;
}

std::vector<PathSegment> TransformSegments(const std::vector<PathSegment>& segments,
                                           const TransformMatrix& m)
{
    std::vector<PathSegment> out = segments;
    for (PathSegment& s : out) {
        s.p = Transform(m, s.p);
        s.in = Transform(m, s.in);
        s.out = Transform(m, s.out);
    }
    return out;
}

// One walk over art in artwork coordinates. Without an extent it paints the art into the
// context; with one (on a context scaled by kMeasureScale) it paints nothing and adds to the
// extent the area the painting would cover together with the art's geometry, in points.
class ArtWalk {
public:
    ArtWalk(cairo_t* cr, const DocumentSet& docs, const Document& doc, Extent* extent)
        : cr_(cr), docs_(docs), doc_(doc), extent_(extent)
    {}

    void Art(const Art& art)
    {
        if (art.userAttrs & kArtHidden) return;
        switch (art.kind) {
            case ArtKind::Path:
                if (art.isClip) return;
                Outline(art.segments, art.closed);
                Paint(art.style);
                for (const PlacedArrowhead& arrow : PathArrowheads(docs_, art)) {
                    for (const SymbolShape& shape : arrow.symbol->shapes) {
                        Outline(TransformSegments(shape.segments, arrow.matrix), shape.closed);
                        Paint(shape.style);
                    }
                }
                return;
            case ArtKind::Compound:
                for (ObjectId c : art.children) {
                    if (const hostsim::Art* child = doc_.FindArt(c))
                        Outline(child->segments, child->closed);
                }
                Paint(art.style);
                return;
            case ArtKind::Group:
                Group(art);
                return;
            case ArtKind::Text:
                Text(art);
                return;
            case ArtKind::Placed:
            case ArtKind::Symbol:
                if (extent_ != nullptr) extent_->Add(art.placedBounds);
                return;
        }
    }

private:
    void Group(const hostsim::Art& group)
    {
        std::vector<const hostsim::Art*> clips;
        if (group.clipped) {
            for (ObjectId c : group.children) {
                const hostsim::Art* child = doc_.FindArt(c);
                if (child != nullptr && child->isClip) clips.push_back(child);
            }
        }
        if (extent_ != nullptr) {
            // The children's extent, cut to the clipping paths' geometry.
            Extent inner;
            ArtWalk walk(cr_, docs_, doc_, &inner);
            for (ObjectId c : group.children) {
                if (const hostsim::Art* child = doc_.FindArt(c)) walk.Art(*child);
            }
            Extent clip;
            for (const hostsim::Art* path : clips) {
                ArtworkRect r;
                if (FiniteSegments(path->segments) && CurveBounds(path->segments, path->closed, &r))
                    clip.Add(r);
            }
            if (inner.empty) return;
            if (!clips.empty()) {
                if (clip.empty) return;
                ArtworkRect& r = inner.rect;
                r.left = std::max(r.left, clip.rect.left);
                r.right = std::min(r.right, clip.rect.right);
                r.top = std::min(r.top, clip.rect.top);
                r.bottom = std::max(r.bottom, clip.rect.bottom);
                if (r.left > r.right || r.bottom > r.top) return;
            }
            extent_->Add(inner.rect);
            return;
        }
        cairo_save(cr_);
        if (!clips.empty()) {
            for (const hostsim::Art* path : clips) AddOutline(path->segments, path->closed);
            cairo_clip(cr_);
        }
        for (ObjectId c : group.children) {
            if (const hostsim::Art* child = doc_.FindArt(c)) Art(*child);
        }
        cairo_restore(cr_);
    }

    // Adds the outline to the context's current path (a path with a non-finite coordinate adds
    // nothing); when measuring, its geometry goes into the extent.
    void Outline(const std::vector<PathSegment>& s, bool closed)
    {
        if (s.empty() || !FiniteSegments(s)) return;
        if (extent_ != nullptr) {
            ArtworkRect r;
            CurveBounds(s, closed, &r);
            extent_->Add(r);
            outline_.Add(r);
        }
        AddOutline(s, closed);
    }

    void AddOutline(const std::vector<PathSegment>& s, bool closed)
    {
        if (s.empty() || !FiniteSegments(s)) return;
        cairo_move_to(cr_, s[0].p.x, s[0].p.y);
        auto piece = [&](const PathSegment& a, const PathSegment& b) {
            cairo_curve_to(cr_, a.out.x, a.out.y, b.in.x, b.in.y, b.p.x, b.p.y);
        };
        for (std::size_t i = 1; i < s.size(); ++i) piece(s[i - 1], s[i]);
        if (closed) {
            if (s.size() > 1) piece(s.back(), s.front());
            cairo_close_path(cr_);
        }
    }

    // Fills and strokes the outlines added since the last paint, or measures the stroke (a fill
    // stays inside the outlines' geometry, measured already).
    void Paint(const PathStyle& style)
    {
        if (extent_ != nullptr) {
            if (Stroked(style) && !outline_.empty) MeasureStroke(style.stroke);
            outline_ = Extent{};
            cairo_new_path(cr_);
            return;
        }
        if (style.fillPaint) {
            cairo_set_fill_rule(cr_,
                                style.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            SetColor(cr_, style.fill.color);
            cairo_fill_preserve(cr_);
        }
        if (Stroked(style)) {
            SetColor(cr_, style.stroke.color);
            SetStroke(cr_, style.stroke);
            cairo_stroke_preserve(cr_);
        }
        cairo_new_path(cr_);
    }

    void MeasureStroke(const StrokeStyle& stroke)
    {
        if (!WithinCairoRange(outline_.rect) || stroke.width > kCairoStrokeWidthLimit) {
            const double reach = StrokeReach(stroke);
            const ArtworkRect& r = outline_.rect;
            extent_->Add({r.left - reach, r.top + reach, r.right + reach, r.bottom - reach});
            return;
        }
        SetStroke(cr_, stroke);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        cairo_stroke_extents(cr_, &x1, &y1, &x2, &y2);
        if (x1 < x2 || y1 < y2) AddUserBox(x1, y1, x2, y2);
    }

    // Adds the box of the context's user coordinates to the extent, through the context's matrix
    // to the measuring walk's device and back to points.
    void AddUserBox(double x1, double y1, double x2, double y2)
    {
        for (double x : {x1, x2}) {
            for (double y : {y1, y2}) {
                double dx = x, dy = y;
                cairo_user_to_device(cr_, &dx, &dy);
                dx /= kMeasureScale;
                dy /= kMeasureScale;
                extent_->Add({dx, dy, dx, dy});
            }
        }
    }

    void Text(const hostsim::Art& text)
    {
        if (extent_ != nullptr) {
            ArtworkRect box;
            if (docs_.ArtBounds(doc_, text, &box) && std::isfinite(box.left) &&
                std::isfinite(box.right) && std::isfinite(box.top) && std::isfinite(box.bottom)) {
                extent_->Add(box);
                // Beyond cairo's range the glyphs would be measured wrongly: the box stands for
                // them.
                if (!WithinCairoRange(box)) return;
            }
        }
        const TransformMatrix m = TextMatrix(text);
        if (!std::isfinite(m.a) || !std::isfinite(m.b) || !std::isfinite(m.c) ||
            !std::isfinite(m.d) || !std::isfinite(m.tx) || !std::isfinite(m.ty)) {
            return;
        }
        cairo_save(cr_);
        // The text as set runs right with y up; cairo's glyphs are drawn with y down.
        cairo_matrix_t matrix;
        cairo_matrix_init(&matrix, m.a, m.b, -m.c, -m.d, m.tx, m.ty);
        cairo_transform(cr_, &matrix);
        cairo_select_font_face(cr_, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                               CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr_, TextSize(doc_, text));
        const std::string utf8 = platform::Utf16ToUtf8(text.text);
        cairo_move_to(cr_, 0, 0);
        if (extent_ != nullptr) {
            cairo_text_path(cr_, utf8.c_str());
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            cairo_fill_extents(cr_, &x1, &y1, &x2, &y2);
            if (x1 < x2 && y1 < y2) AddUserBox(x1, y1, x2, y2);
            cairo_new_path(cr_);
        } else {
            Color fill;
            fill.kind = kGrayColor;
            fill.gray = 1.0;
            SetColor(cr_, text.style.fillPaint ? text.style.fill.color : fill);
            cairo_show_text(cr_, utf8.c_str());
        }
        cairo_restore(cr_);
    }

    cairo_t* cr_;
    const DocumentSet& docs_;
    const Document& doc_;
    Extent* extent_;
    // The geometry of the outlines added since the last paint (measuring only).
    Extent outline_;
};

}  // namespace

void DrawArtTree(cairo_t* cr, const DocumentSet& docs, const Document& doc, const Art& art)
{
    ArtWalk(cr, docs, doc, nullptr).Art(art);
}

bool VisibleBounds(const DocumentSet& docs, const Document& doc, const Art& art,
                   ArtworkRect* bounds)
{
    cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kMeasureScale, kMeasureScale);
    cairo_set_tolerance(cr, kMeasureTolerance);
    Extent extent;
    ArtWalk(cr, docs, doc, &extent).Art(art);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    if (extent.empty) return false;
    *bounds = extent.rect;
    return true;
}

}  // namespace hostsim
