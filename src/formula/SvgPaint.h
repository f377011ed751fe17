#pragma once
// The colour an SVG fill or stroke value names: the keywords of CSS colours, #rgb, #rrggbb and
// rgb(), as SVG viewers read them.

#include <string_view>

// What a paint value paints: nothing, the text colour, the enclosing element's paint, or an sRGB
// colour (components 0 to 1).
struct SvgPaint {
    enum class Kind { kNone, kCurrentColor, kInherit, kColor };
    Kind kind = Kind::kColor;
    double red = 0;
    double green = 0;
    double blue = 0;
};

// Reads a paint value (surrounding whitespace ignored, keywords in any case): "none" and
// "transparent" paint nothing; "currentColor" the text colour; "inherit" the enclosing
// element's paint; one of the 148 CSS colour keywords, "#rgb", "#rrggbb" (hexadecimal digits) or
// "rgb(r, g, b)" (commas or spaces between the three; each a number from 0 to 255, or a
// percentage, clamped to that range) a colour.
// Anything else is black, the initial fill of SVG, as viewers draw a paint they cannot read.
SvgPaint ParseSvgPaint(std::string_view text);
