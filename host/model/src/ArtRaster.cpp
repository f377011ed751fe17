#include "ArtRaster.h"

#include <algorithm>
#include <cmath>

#include "ArtTree.h"
#include "hostsim/SvgWriter.h"
#include "platform/CodePage.h"

namespace hostsim {

namespace {

void SetColor(cairo_t* cr, const Color& c)
{
    const RgbValues rgb = ColorToRgb(c);
    cairo_set_source_rgb(cr, rgb.red, rgb.green, rgb.blue);
}

bool FiniteSegments(const std::vector<PathSegment>& segments)
{
    return std::all_of(segments.begin(), segments.end(), [](const PathSegment& s) {
        return std::isfinite(s.p.x) && std::isfinite(s.p.y) && std::isfinite(s.in.x) &&
               std::isfinite(s.in.y) && std::isfinite(s.out.x) && std::isfinite(s.out.y);
    });
}

// Adds the path's outline to the context's current path.
void AddOutline(cairo_t* cr, const Art& path)
{
    const std::vector<PathSegment>& s = path.segments;
    if (s.empty() || !FiniteSegments(s)) return;
    cairo_move_to(cr, s[0].p.x, s[0].p.y);
    auto piece = [&](const PathSegment& a, const PathSegment& b) {
        cairo_curve_to(cr, a.out.x, a.out.y, b.in.x, b.in.y, b.p.x, b.p.y);
    };
    for (std::size_t i = 1; i < s.size(); ++i) piece(s[i - 1], s[i]);
    if (path.closed) {
        if (s.size() > 1) piece(s.back(), s.front());
        cairo_close_path(cr);
    }
}

void Paint(cairo_t* cr, const PathStyle& style)
{
    if (style.fillPaint) {
        cairo_set_fill_rule(cr, style.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        SetColor(cr, style.fill.color);
        cairo_fill_preserve(cr);
    }
    if (style.strokePaint && std::isfinite(style.stroke.width) && style.stroke.width > 0) {
        SetColor(cr, style.stroke.color);
        cairo_set_line_width(cr, style.stroke.width);
        static const cairo_line_cap_t caps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND,
                                                CAIRO_LINE_CAP_SQUARE};
        static const cairo_line_join_t joins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND,
                                                  CAIRO_LINE_JOIN_BEVEL};
        cairo_set_line_cap(cr, caps[std::clamp(style.stroke.cap, 0, 2)]);
        cairo_set_line_join(cr, joins[std::clamp(style.stroke.join, 0, 2)]);
        double dashes[kMaxDashCount];
        const int count = std::clamp<int>(style.stroke.dash.length, 0, kMaxDashCount);
        for (int i = 0; i < count; ++i) dashes[i] = style.stroke.dash.array[i];
        cairo_set_dash(cr, dashes, count, style.stroke.dash.offset);
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
}

void DrawText(cairo_t* cr, const Document& doc, const Art& text)
{
    const TransformMatrix m = TextMatrix(text);
    if (!std::isfinite(m.a) || !std::isfinite(m.b) || !std::isfinite(m.c) || !std::isfinite(m.d) ||
        !std::isfinite(m.tx) || !std::isfinite(m.ty)) {
        return;
    }
    cairo_save(cr);
    // The text as set runs right with y up; cairo's glyphs are drawn with y down.
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, m.a, m.b, -m.c, -m.d, m.tx, m.ty);
    cairo_transform(cr, &matrix);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, TextSize(doc, text));
    Color fill;
    fill.kind = kGrayColor;
    fill.gray = 1.0;
    SetColor(cr, text.style.fillPaint ? text.style.fill.color : fill);
    cairo_move_to(cr, 0, 0);
    cairo_show_text(cr, platform::Utf16ToUtf8(text.text).c_str());
    cairo_restore(cr);
}

}  // namespace

void DrawArtTree(cairo_t* cr, const Document& doc, const Art& art)
{
    if (art.userAttrs & kArtHidden) return;
    switch (art.kind) {
        case ArtKind::Path:
            if (art.isClip) return;
            AddOutline(cr, art);
            Paint(cr, art.style);
            return;
        case ArtKind::Compound:
            for (ObjectId c : art.children) {
                if (const Art* child = doc.FindArt(c)) AddOutline(cr, *child);
            }
            Paint(cr, art.style);
            return;
        case ArtKind::Group: {
            cairo_save(cr);
            if (art.clipped) {
                bool any = false;
                for (ObjectId c : art.children) {
                    const Art* child = doc.FindArt(c);
                    if (child == nullptr || !child->isClip) continue;
                    AddOutline(cr, *child);
                    any = true;
                }
                if (any) cairo_clip(cr);
            }
            for (ObjectId c : art.children) {
                if (const Art* child = doc.FindArt(c)) DrawArtTree(cr, doc, *child);
            }
            cairo_restore(cr);
            return;
        }
        case ArtKind::Text:
            DrawText(cr, doc, art);
            return;
        default:
            return;
    }
}

}  // namespace hostsim
