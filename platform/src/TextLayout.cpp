// Text laid out with Pango into cairo contexts, for the device contexts and the 2D drawing.

#include "Internal.h"
#include "WindowState.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <mutex>
#include <set>

namespace platform::detail {
namespace {

// The system's Korean font, which stands in for a family that is not installed.
constexpr const char* kStandInFamily = "NanumGothic";

// Lists every family in the default cairo font map and stores each name folded, so lookups ignore
// ASCII case; the set is built on the first call and only read after that. Its one caller holds
// PangoMutex.
std::set<std::string>& InstalledFamilies()
{
    // The installed families, folded; read once.
    static std::set<std::string> families = [] {
        std::set<std::string> names;
        PangoFontMap* map = pango_cairo_font_map_get_default();
        PangoFontFamily** list = nullptr;
        int count = 0;
        pango_font_map_list_families(map, &list, &count);
        for (int i = 0; i < count; ++i) {
            names.insert(FoldAsciiCase(pango_font_family_get_name(list[i])));
        }
        g_free(list);
        return names;
    }();
    return families;
}

// Serializes the Pango work in this file: the family lookup and each layout built in
// DrawTextInRect.
std::mutex& PangoMutex()
{
    static std::mutex mutex;
    return mutex;
}

}  // namespace

std::string ResolveFontFamily(const std::string& family)
{
    std::lock_guard lock(PangoMutex());
    if (!family.empty() && InstalledFamilies().count(FoldAsciiCase(family)) != 0) return family;
    return kStandInFamily;
}

RectF DrawTextInRect(cairo_t* cr, const std::string& text, const RectF& rect,
                     const TextStyle& style, bool draw)
{
    // The family is resolved before the lock is taken here, because ResolveFontFamily takes the
    // same non-recursive mutex itself.
    const std::string family = ResolveFontFamily(style.family);
    std::lock_guard lock(PangoMutex());
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, family.c_str());
    pango_font_description_set_weight(
        font, static_cast<PangoWeight>(std::clamp(style.weight, 100, 1000)));
    pango_font_description_set_style(font, style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // Sizes are in Pango units, PANGO_SCALE per pixel, and never below one pixel: a pixelSize of
    // 12 gives 12 * PANGO_SCALE, and 0.5 gives 1 * PANGO_SCALE.
    pango_font_description_set_absolute_size(
        font, std::max(1.0, style.pixelSize) * static_cast<double>(PANGO_SCALE));
    pango_layout_set_font_description(layout, font);
    // The layout keeps its own copy of the description, so the description can be freed at once.
    pango_font_description_free(font);

    const double width = std::max(0.0f, rect.right - rect.left);
    const double height = std::max(0.0f, rect.bottom - rect.top);
    if (style.wrap) {
        // Only a wrapping layout gets a width, in Pango units, so a 200-pixel box becomes 200 *
        // PANGO_SCALE.
        pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);

    // Without a width Pango aligns nothing: place the lines by hand.
    double x = rect.left;
    if (style.wrap) {
        pango_layout_set_alignment(layout, style.horizontal == 1   ? PANGO_ALIGN_CENTER
                                           : style.horizontal == 2 ? PANGO_ALIGN_RIGHT
                                                                   : PANGO_ALIGN_LEFT);
    } else if (style.horizontal == 1) {
        // Centring by hand: a 100-pixel box with 40-pixel text gives x = left + 30, and text wider
        // than the box starts left of it.
        x += (width - logical.width) / 2.0;
    } else if (style.horizontal == 2) {
        x += width - logical.width;
    }
    double y = rect.top;
    // Vertical placement uses the height of the whole layout, so wrapped lines move as one block.
    if (style.vertical == 1)
        y += (height - logical.height) / 2.0;
    else if (style.vertical == 2)
        y += height - logical.height;

    if (draw) {
        cairo_move_to(cr, x, y);
        pango_cairo_show_layout(cr, layout);
    }
    g_object_unref(layout);
    // With wrapping, Pango places the lines inside the layout width, so the left edge comes from
    // the logical rectangle's x; otherwise it is the x placed by hand.
    const double left = style.wrap ? rect.left + logical.x : x;
    return RectF{static_cast<float>(left), static_cast<float>(y),
                 static_cast<float>(left + logical.width), static_cast<float>(y + logical.height)};
}

// Measures through DrawTextInRect on a 1 x 1 scratch surface with wrapping and alignment off, so
// the text sits at 0,0 and only its logical width and height are kept.
RectF MeasureTextLine(const std::string& text, const TextStyle& style)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    TextStyle line = style;
    line.wrap = false;
    line.horizontal = 0;
    line.vertical = 0;
    const RectF extent = DrawTextInRect(cr, text, RectF{0.0f, 0.0f, 0.0f, 0.0f}, line, false);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return RectF{0.0f, 0.0f, extent.right - extent.left, extent.bottom - extent.top};
}

}  // namespace platform::detail
