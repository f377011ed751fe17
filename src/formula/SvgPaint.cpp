/*
 * Turns a fill or stroke text into an SvgPaint. The text is trimmed and lower-cased once, then
 * tried in order as a keyword, a hex colour, an rgb() function and a colour name, and the first
 * match wins. Hex and named colours pass through a packed 0xrrggbb integer that FromRgb splits
 * into components from 0 to 1; rgb() builds its components directly. Text that matches nothing, or
 * starts with '#' but is not valid hex, leaves the default paint, which is black. The helpers
 * expect lower-case text, which only ParseSvgPaint supplies.
 */
#include "formula/SvgPaint.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The table below is searched by std::lower_bound on name, so any new entry must keep the
// byte-wise ascending order or lookups near it go wrong.
struct NamedColor {
    std::string_view name;
    uint32_t rgb;  // 0xrrggbb
};

// The CSS colour keywords, in ascending order of their names.
constexpr NamedColor kNamedColors[] = {
    {"aliceblue", 0xf0f8ff},
    {"antiquewhite", 0xfaebd7},
    {"aqua", 0x00ffff},
    {"aquamarine", 0x7fffd4},
    {"azure", 0xf0ffff},
    {"beige", 0xf5f5dc},
    {"bisque", 0xffe4c4},
    {"black", 0x000000},
    {"blanchedalmond", 0xffebcd},
    {"blue", 0x0000ff},
    {"blueviolet", 0x8a2be2},
    {"brown", 0xa52a2a},
    {"burlywood", 0xdeb887},
    {"cadetblue", 0x5f9ea0},
    {"chartreuse", 0x7fff00},
    {"chocolate", 0xd2691e},
    {"coral", 0xff7f50},
    {"cornflowerblue", 0x6495ed},
    {"cornsilk", 0xfff8dc},
    {"crimson", 0xdc143c},
    {"cyan", 0x00ffff},
    {"darkblue", 0x00008b},
    {"darkcyan", 0x008b8b},
    {"darkgoldenrod", 0xb8860b},
    {"darkgray", 0xa9a9a9},
    {"darkgreen", 0x006400},
    {"darkgrey", 0xa9a9a9},
    {"darkkhaki", 0xbdb76b},
    {"darkmagenta", 0x8b008b},
    {"darkolivegreen", 0x556b2f},
    {"darkorange", 0xff8c00},
    {"darkorchid", 0x9932cc},
    {"darkred", 0x8b0000},
    {"darksalmon", 0xe9967a},
    {"darkseagreen", 0x8fbc8f},
    {"darkslateblue", 0x483d8b},
    {"darkslategray", 0x2f4f4f},
    {"darkslategrey", 0x2f4f4f},
    {"darkturquoise", 0x00ced1},
    {"darkviolet", 0x9400d3},
    {"deeppink", 0xff1493},
    {"deepskyblue", 0x00bfff},
    {"dimgray", 0x696969},
    {"dimgrey", 0x696969},
    {"dodgerblue", 0x1e90ff},
    {"firebrick", 0xb22222},
    {"floralwhite", 0xfffaf0},
    {"forestgreen", 0x228b22},
    {"fuchsia", 0xff00ff},
    {"gainsboro", 0xdcdcdc},
    {"ghostwhite", 0xf8f8ff},
    {"gold", 0xffd700},
    {"goldenrod", 0xdaa520},
    {"gray", 0x808080},
    {"green", 0x008000},
    {"greenyellow", 0xadff2f},
    {"grey", 0x808080},
    {"honeydew", 0xf0fff0},
    {"hotpink", 0xff69b4},
    {"indianred", 0xcd5c5c},
    {"indigo", 0x4b0082},
    {"ivory", 0xfffff0},
    {"khaki", 0xf0e68c},
    {"lavender", 0xe6e6fa},
    {"lavenderblush", 0xfff0f5},
    {"lawngreen", 0x7cfc00},
    {"lemonchiffon", 0xfffacd},
    {"lightblue", 0xadd8e6},
    {"lightcoral", 0xf08080},
    {"lightcyan", 0xe0ffff},
    {"lightgoldenrodyellow", 0xfafad2},
    {"lightgray", 0xd3d3d3},
    {"lightgreen", 0x90ee90},
    {"lightgrey", 0xd3d3d3},
    {"lightpink", 0xffb6c1},
    {"lightsalmon", 0xffa07a},
    {"lightseagreen", 0x20b2aa},
    {"lightskyblue", 0x87cefa},
    {"lightslategray", 0x778899},
    {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xb0c4de},
    {"lightyellow", 0xffffe0},
    {"lime", 0x00ff00},
    {"limegreen", 0x32cd32},
    {"linen", 0xfaf0e6},
    {"magenta", 0xff00ff},
    {"maroon", 0x800000},
    {"mediumaquamarine", 0x66cdaa},
    {"mediumblue", 0x0000cd},
    {"mediumorchid", 0xba55d3},
    {"mediumpurple", 0x9370db},
    {"mediumseagreen", 0x3cb371},
    {"mediumslateblue", 0x7b68ee},
    {"mediumspringgreen", 0x00fa9a},
    {"mediumturquoise", 0x48d1cc},
    {"mediumvioletred", 0xc71585},
    {"midnightblue", 0x191970},
    {"mintcream", 0xf5fffa},
    {"mistyrose", 0xffe4e1},
    {"moccasin", 0xffe4b5},
    {"navajowhite", 0xffdead},
    {"navy", 0x000080},
    {"oldlace", 0xfdf5e6},
    {"olive", 0x808000},
    {"olivedrab", 0x6b8e23},
    {"orange", 0xffa500},
    {"orangered", 0xff4500},
    {"orchid", 0xda70d6},
    {"palegoldenrod", 0xeee8aa},
    {"palegreen", 0x98fb98},
    {"paleturquoise", 0xafeeee},
    {"palevioletred", 0xdb7093},
    {"papayawhip", 0xffefd5},
    {"peachpuff", 0xffdab9},
    {"peru", 0xcd853f},
    {"pink", 0xffc0cb},
    {"plum", 0xdda0dd},
    {"powderblue", 0xb0e0e6},
    {"purple", 0x800080},
    {"rebeccapurple", 0x663399},
    {"red", 0xff0000},
    {"rosybrown", 0xbc8f8f},
    {"royalblue", 0x4169e1},
    {"saddlebrown", 0x8b4513},
    {"salmon", 0xfa8072},
    {"sandybrown", 0xf4a460},
    {"seagreen", 0x2e8b57},
    {"seashell", 0xfff5ee},
    {"sienna", 0xa0522d},
    {"silver", 0xc0c0c0},
    {"skyblue", 0x87ceeb},
    {"slateblue", 0x6a5acd},
    {"slategray", 0x708090},
    {"slategrey", 0x708090},
    {"snow", 0xfffafa},
    {"springgreen", 0x00ff7f},
    {"steelblue", 0x4682b4},
    {"tan", 0xd2b48c},
    {"teal", 0x008080},
    {"thistle", 0xd8bfd8},
    {"tomato", 0xff6347},
    {"turquoise", 0x40e0d0},
    {"violet", 0xee82ee},
    {"wheat", 0xf5deb3},
    {"white", 0xffffff},
    {"whitesmoke", 0xf5f5f5},
    {"yellow", 0xffff00},
    {"yellowgreen", 0x9acd32},
};

// ASCII letters in lower case, whatever the locale.
std::string Lower(std::string_view text)
{
    // Only the bytes 'A' to 'Z' change and every other byte passes through, so the keyword and
    // name comparisons never depend on the locale.
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

SvgPaint FromRgb(uint32_t rgb)
{
    // Each byte is divided by 255: 0xff8800 gives red 1, green 136/255 ≈ 0.533 and blue 0.
    return {SvgPaint::Kind::kColor, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0,
            (rgb & 0xff) / 255.0};
}

int HexDigit(char c)
{
    // Upper-case digits give -1, but the text arrives lower-cased, so "#FF0000" still reads.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// "#rgb" or "#rrggbb", the text lower-cased.
bool ReadHexColor(std::string_view hex, SvgPaint& paint)
{
    // The size counts the '#', so 4 is #rgb and 7 is #rrggbb; any other length, such as #rgba,
    // fails and the paint stays black.
    if (hex.size() != 4 && hex.size() != 7) return false;
    uint32_t rgb = 0;
    // Digits accumulate from the left: for #f80, rgb goes 0xff, 0xff88, 0xff8800; for #ff8800 each
    // step shifts in one hex digit instead.
    for (const char c : hex.substr(1)) {
        const int digit = HexDigit(c);
        if (digit < 0) return false;
        // A short form's digit stands for itself twice: #f80 is #ff8800.
        rgb = hex.size() == 4 ? (rgb << 8) | static_cast<uint32_t>(digit * 17)
                              : (rgb << 4) | static_cast<uint32_t>(digit);
    }
    paint = FromRgb(rgb);
    return true;
}

// "rgb(r, g, b)", the text lower-cased: three numbers or percentages.
bool ReadRgbFunction(std::string_view text, SvgPaint& paint)
{
    constexpr std::string_view kOpen = "rgb(";
    // The whole text must be the function, so a space before '(' or anything after ')' fails here,
    // and the text is then looked up as a name.
    if (!text.starts_with(kOpen) || !text.ends_with(')')) return false;
    std::string_view rest = text.substr(kOpen.size(), text.size() - kOpen.size() - 1);
    std::vector<double> values;
    while (true) {
        // Commas and whitespace count alike and any run of them separates values, so "rgb(1,,2 3)"
        // reads three numbers.
        const std::size_t begin = rest.find_first_not_of(" \t\n\r\f,");
        if (begin == std::string_view::npos) break;
        rest.remove_prefix(begin);
        double value = 0;
        // std::from_chars ignores the locale and rejects a leading '+' or a value with no digits;
        // "inf" and "nan" parse, and isfinite turns them away.
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
        if (error != std::errc() || !std::isfinite(value)) return false;
        rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
        // A percentage maps 0–100 onto 0–255: 50% becomes 127.5, and then 0.5 after the division
        // below.
        if (!rest.empty() && rest.front() == '%') {
            value *= 255.0 / 100.0;
            rest.remove_prefix(1);
        }
        // A number must be followed by a separator or the end, so "10px" fails the whole function.
        if (!rest.empty() && rest.find_first_of(" \t\n\r\f,") != 0) return false;
        // Clamping comes before the division: 300 becomes 255 and then 1, and -5 becomes 0.
        values.push_back(std::clamp(value, 0.0, 255.0) / 255.0);
    }
    if (values.size() != 3) return false;
    paint = {SvgPaint::Kind::kColor, values[0], values[1], values[2]};
    return true;
}

}  // namespace

SvgPaint ParseSvgPaint(std::string_view text)
{
    // Trimming uses the same whitespace set as the rgb() separators; an empty or all-space text
    // becomes the empty string and ends up black.
    const std::size_t begin = text.find_first_not_of(" \t\n\r\f");
    const std::size_t end = text.find_last_not_of(" \t\n\r\f");
    const std::string value = begin == std::string_view::npos
                                  ? std::string()
                                  : Lower(text.substr(begin, end - begin + 1));
    if (value == "none" || value == "transparent") return {SvgPaint::Kind::kNone};
    if (value == "currentcolor") return {SvgPaint::Kind::kCurrentColor};
    if (value == "inherit") return {SvgPaint::Kind::kInherit};
    SvgPaint paint;  // black
    // After a '#' the text is never tried as rgb() or a name, so invalid hex stays black.
    if (value.starts_with('#')) {
        ReadHexColor(value, paint);
        return paint;
    }
    if (ReadRgbFunction(value, paint)) return paint;
    // lower_bound gives the first entry not less than value, which is only a match if the names
    // are equal, hence the check below.
    const auto* named = std::lower_bound(
        std::begin(kNamedColors), std::end(kNamedColors), value,
        [](const NamedColor& entry, const std::string& name) { return entry.name < name; });
    if (named != std::end(kNamedColors) && named->name == value) return FromRgb(named->rgb);
    return paint;
}
