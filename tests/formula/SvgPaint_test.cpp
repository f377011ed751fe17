/*
 * Checks ParseSvgPaint against a table of paint texts. The keywords none, transparent,
 * currentColor and inherit set only the kind; named colours, #rgb and #rrggbb hex and rgb() give
 * kColor with channels in 0..1; any text that cannot be read gives black kColor. Letter case and
 * surrounding whitespace are ignored.
 */
#include "formula/SvgPaint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The channels are compared only when the kind is kColor.
struct PaintCase {
    std::string text;
    SvgPaint::Kind kind;
    double red, green, blue;  // of a colour
};

// Short aliases keep each table row on one line.
constexpr auto kNone = SvgPaint::Kind::kNone;
constexpr auto kCurrent = SvgPaint::Kind::kCurrentColor;
constexpr auto kInherit = SvgPaint::Kind::kInherit;
constexpr auto kColor = SvgPaint::Kind::kColor;

TEST(SvgPaint, ReadsWhatViewersRead)
{
    // rgb() values are clamped before scaling: 300 gives 1, -5 gives 0, 12.75 gives 12.75 / 255 =
    // 0.05. A short hex digit is doubled: "#f80" gives 0x88 for green.
    const std::vector<PaintCase> cases = {
        {"none", kNone, 0, 0, 0},
        {" transparent ", kNone, 0, 0, 0},
        {"currentColor", kCurrent, 0, 0, 0},
        {"CURRENTCOLOR", kCurrent, 0, 0, 0},
        {" Inherit", kInherit, 0, 0, 0},
        // Keywords from both ends of the table and between, in any case.
        {"aliceblue", kColor, 240 / 255.0, 248 / 255.0, 1},
        {"yellowgreen", kColor, 154 / 255.0, 205 / 255.0, 50 / 255.0},
        {"yellow", kColor, 1, 1, 0},
        {"Yellow", kColor, 1, 1, 0},
        {"gray", kColor, 128 / 255.0, 128 / 255.0, 128 / 255.0},
        {"grey", kColor, 128 / 255.0, 128 / 255.0, 128 / 255.0},
        {"green", kColor, 0, 128 / 255.0, 0},
        {"lime", kColor, 0, 1, 0},
        {"rebeccapurple", kColor, 0x66 / 255.0, 0x33 / 255.0, 0x99 / 255.0},
        {"mediumspringgreen", kColor, 0, 250 / 255.0, 154 / 255.0},
        {"\t red\n", kColor, 1, 0, 0},
        // Hexadecimal forms.
        {"#f80", kColor, 1, 0x88 / 255.0, 0},
        {"#FFF200", kColor, 1, 0xf2 / 255.0, 0},
        {"#0000ff", kColor, 0, 0, 1},
        // rgb() with numbers or percentages, commas or spaces, held to the range.
        {"rgb(255, 0, 0)", kColor, 1, 0, 0},
        {"RGB(0 128 255)", kColor, 0, 128 / 255.0, 1},
        {"rgb(100%, 50%, 0%)", kColor, 1, 0.5, 0},
        {"rgb(300, -5, 12.75)", kColor, 1, 0, 0.05},
        // What cannot be read is black.
        {"", kColor, 0, 0, 0},
        {"yelow", kColor, 0, 0, 0},
        {"#ff00", kColor, 0, 0, 0},
        {"#ggg", kColor, 0, 0, 0},
        {"rgb(1, 2)", kColor, 0, 0, 0},
        {"rgb(1, 2, 3, 4)", kColor, 0, 0, 0},
        {"rgb(1x, 2, 3)", kColor, 0, 0, 0},
        {"rgb(255, 0, 0", kColor, 0, 0, 0},
        {"rgb(nan, 0, 255)", kColor, 0, 0, 0},
        {"rgb(inf, 0, 255)", kColor, 0, 0, 0},
        {"url(#gradient)", kColor, 0, 0, 0},
    };
    for (const PaintCase& c : cases) {
        const SvgPaint paint = ParseSvgPaint(c.text);
        EXPECT_EQ(paint.kind, c.kind) << "'" << c.text << "'";
        // The zeros in the non-colour rows carry no meaning, since their channels are skipped.
        if (c.kind != kColor) continue;
        EXPECT_NEAR(paint.red, c.red, 1e-12) << "'" << c.text << "'";
        EXPECT_NEAR(paint.green, c.green, 1e-12) << "'" << c.text << "'";
        EXPECT_NEAR(paint.blue, c.blue, 1e-12) << "'" << c.text << "'";
    }
}

}  // namespace
