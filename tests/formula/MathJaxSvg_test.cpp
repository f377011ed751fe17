#include "formula/MathJaxSvg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "formula/FormulaArt.h"
#include "formula/FormulaFixtures.h"
#include "formula/GlyphTable.h"

namespace {

using formulatest::BrowserForm;
using formulatest::FixtureNames;
using formulatest::ReadFixture;

struct Reading {
    std::vector<SvgCommandList> lists;
    ClipIndexMap clipMap;
};

Reading Read(const std::string& svg, bool outlineLetters = false)
{
    InitGlyphTable();
    Reading reading;
    ReadMathJaxSvg(svg.c_str(), reading.lists, reading.clipMap, outlineLetters);
    return reading;
}

// A list in a readable form: "letter n n ...; letter ..." with numbers rounded to 1e-6.
std::string Steps(const SvgCommandList& list)
{
    std::ostringstream out;
    for (const PathCommand& step : list) {
        if (&step != &list.front()) out << "; ";
        out << step.letter;
        for (const double n : step.numbers) {
            const double rounded = std::round(n * 1e6) / 1e6;
            out << " " << (rounded == 0 ? 0.0 : rounded);
        }
    }
    return out.str();
}

std::vector<std::string> AllSteps(const Reading& reading)
{
    std::vector<std::string> lists;
    for (const SvgCommandList& list : reading.lists) lists.push_back(Steps(list));
    return lists;
}

// A glyph path for "a" and one for a character the glyph table lacks.
const std::string kDefs =
    "<defs><path id=\"MJX-1-MM-I-1D44E\" d=\"M 10 20 L 30 40 Z\"/>"
    "<path id=\"MJX-1-MM-N-2212\" d=\"M0 0L5 0\"/><path id=\"p\" d=\"M1 1L2 2\"/>"
    "<path id=\"MJX-1-MM-N-2061\" d=\"\"/><rect id=\"r\" x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>"
    "</defs>";

struct SvgCase {
    const char* name;
    std::string body;  // inside <svg>kDefs ... </svg>, a root without viewBox
    bool outlineLetters;
    std::string steps;  // of the last list
};

const std::vector<SvgCase> kElementCases = {
    // Glyph uses.
    {"glyph as text", "<g transform=\"scale(1,-1)\"><use xlink:href=\"#MJX-1-MM-I-1D44E\"/></g>",
     false, "!text:1.00:it:a 0 0"},
    {"glyph outlined", "<g transform=\"scale(1,-1)\"><use xlink:href=\"#MJX-1-MM-I-1D44E\"/></g>",
     true, "M 10 -20; L 30 -40; Z"},
    {"glyph not in the table", "<use xlink:href=\"#MJX-1-MM-N-2212\"/>", false, "M 0 0; L 5 0"},
    {"id without MM- draws its path", "<use xlink:href=\"#p\"/>", false, "M 1 1; L 2 2"},
    {"scaled glyph",
     "<g transform=\"translate(500,0) scale(0.707)\"><use xlink:href=\"#MJX-1-MM-I-1D44E\"/></g>",
     false, "!text:0.71:it:a 500 0"},
    {"use transform after the group's",
     "<g transform=\"translate(5,0)\"><use transform=\"scale(2)\" xlink:href=\"#p\"/></g>", false,
     "M 7 2; L 9 4"},
    {"use x and y are not applied", "<use x=\"50\" y=\"60\" xlink:href=\"#p\"/>", false,
     "M 1 1; L 2 2"},
    {"href without xlink", "<use href=\"#MJX-1-MM-I-1D44E\"/>", false, "!text:1.00:it:a 0 0"},
    {"empty glyph path", "<use xlink:href=\"#MJX-1-MM-N-2061\"/>", false, ""},
    {"missing href", "<use/>", false, ""},
    {"empty href", "<use xlink:href=\"\"/>", false, ""},
    {"href without #", "<use xlink:href=\"p\"/>", false, ""},
    {"unknown id", "<use xlink:href=\"#nothing\"/>", false, ""},
    {"registered rect", "<use transform=\"scale(1,-1)\" xlink:href=\"#r\"/>", false,
     "!rect 1 -2 3 -4"},
    // Paths and rects outside defs.
    {"path", "<path d=\"M1 2L3 4\" transform=\"translate(1,1)\"/>", false, "M 2 3; L 4 5"},
    {"path without d", "<path/>", false, ""},
    {"rect under a flip",
     "<g transform=\"scale(1,-1)\"><rect x=\"10\" y=\"20\" width=\"30\" height=\"5\"/></g>", false,
     "!rect 10 -20 30 -5"},
    {"rect missing x", "<rect y=\"2\" width=\"3\" height=\"4\"/>", false, "!rect 0 2 3 4"},
    {"rect filled currentColor", "<rect fill=\"currentColor\" width=\"3\" height=\"4\"/>", false,
     "!rect 0 0 3 4"},
    {"relative path pairs take no translation",
     "<path d=\"M 10 0 l 5 0 l 0 5 Z\" transform=\"translate(100,0)\"/>", false,
     "M 110 0; l 5 0; l 0 5; Z"},
    // Outlines and background boxes.
    {"outline rect",
     "<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" fill=\"none\" stroke-width=\"67\"/>", false,
     "!stroke 67; M 1 2; L 4 2; L 4 6; L 1 6; L 1 2; Z"},
    {"table frame by class only",
     "<g stroke-width=\"0\"><rect data-frame=\"true\" class=\"mjx-solid\" width=\"3\" height=\"4\" "
     "x=\"0\" y=\"0\"/></g>",
     false, "!stroke 70; M 0 0; L 3 0; L 3 4; L 0 4; L 0 0; Z"},
    {"hitbox",
     "<a href=\"u\"><rect data-hitbox=\"true\" fill=\"none\" stroke=\"none\" width=\"3\" "
     "height=\"4\"/></a>",
     false, ""},
    {"background box", "<rect data-bgcolor=\"true\" fill=\"yellow\" width=\"3\" height=\"4\"/>",
     false, "!fill 1 1 0; !rect 0 0 3 4"},
    {"colour in style before the attribute",
     "<rect style=\"fill: #f80\" fill=\"blue\" width=\"3\" height=\"4\"/>", false,
     "!fill 1 0.533333 0; !rect 0 0 3 4"},
    {"unreadable colour is black", "<rect fill=\"url(#pattern)\" width=\"3\" height=\"4\"/>", false,
     "!fill 0 0 0; !rect 0 0 3 4"},
    {"transparent box is an outline",
     "<rect fill=\"transparent\" stroke-width=\"2\" width=\"3\" height=\"4\"/>", false,
     "!stroke 2; M 0 0; L 3 0; L 3 4; L 0 4; L 0 0; Z"},
    {"stroked path in style", "<path fill=\"none\" style=\"stroke-width: 67;\" d=\"M0 0L0 5\"/>",
     false, "!stroke 67; M 0 0; L 0 5"},
    // Lines.
    {"line with its width",
     "<g transform=\"scale(0.5)\"><line x1=\"33.5\" y1=\"-255.5\" x2=\"1000.5\" y2=\"899.5\" "
     "stroke-width=\"67\"/></g>",
     false, "!stroke 33.5; M 16.75 -127.75; L 500.25 449.75"},
    {"table rule by class only",
     "<g stroke-width=\"0\"><line data-line=\"v\" class=\"mjx-solid\" x1=\"1\" y1=\"0\" x2=\"1\" "
     "y2=\"9\"/></g>",
     false, "!stroke 70; M 1 0; L 1 9"},
    {"dashed table rule", "<line class=\"mjx-dashed\" x2=\"9\"/>", false,
     "!stroke 70 140 140; M 0 0; L 9 0"},
    {"inherited width", "<g stroke-width=\"12\"><g><line x2=\"9\"/></g></g>", false,
     "!stroke 12; M 0 0; L 9 0"},
    {"no width anywhere", "<line x2=\"9\"/>", false, "!stroke 1; M 0 0; L 9 0"},
    {"unstroked line", "<line x2=\"9\" stroke=\"none\"/>", false, ""},
    // Text, ellipses and polygons.
    {"text of characters the font lacks",
     "<g transform=\"scale(1,-1)\"><text transform=\"scale(1,-1)\" font-size=\"884px\" "
     "x=\"5\">\xED\x95\x9C&amp;&#x41;&#66;&bogus;</text></g>",
     true, "!text:0.88:tx:\xED\x95\x9C&AB&bogus; 5 0"},
    {"empty text", "<text data-id-align=\"true\"/>", false, ""},
    {"circle",
     "<g transform=\"scale(2)\"><ellipse cx=\"10\" cy=\"20\" rx=\"5\" ry=\"3\" fill=\"none\" "
     "stroke-width=\"67\"/></g>",
     false,
     "!stroke 134; M 30 40; A 10 6 0 0 1 20 46; A 10 6 0 0 1 10 40; A 10 6 0 0 1 20 34; A 10 6 0 0 "
     "1 30 40; Z"},
    {"ellipse under a flip", "<g transform=\"scale(1,-1)\"><ellipse rx=\"5\" ry=\"5\"/></g>", false,
     "!stroke 1; M 5 0; A 5 5 0 0 0 0 -5; A 5 5 0 0 0 -5 0; A 5 5 0 0 0 0 5; A 5 5 0 0 0 5 0; Z"},
    {"ellipse without radius", "<ellipse rx=\"5\"/>", false, ""},
    {"polygon", "<polygon fill=\"red\" stroke=\"none\" points=\"0,0 10,0 10,10\"/>", false,
     "!fill 1 0 0; M 0 0; L 10 0; L 10 10; L 0 0; Z"},
    {"unfilled polygon", "<polygon fill=\"none\" points=\"0,0 10,0 10\"/>", false,
     "!stroke 1; M 0 0; L 10 0; L 0 0; Z"},
    {"polygon of one point", "<polygon points=\"3,4\"/>", false, ""},
    // Paint: the element's own, else the nearest enclosing element's, else the formula's
    // colour, which takes no step.
    {"group colour on a glyph",
     "<g fill=\"currentColor\" stroke=\"currentColor\" stroke-width=\"0\"><g fill=\"red\" "
     "stroke=\"red\"><g><use xlink:href=\"#MJX-1-MM-I-1D44E\"/></g></g></g>",
     false, "!fill 1 0 0; !text:1.00:it:a 0 0"},
    {"group colour on an outlined glyph",
     "<g fill=\"red\" stroke=\"red\"><use xlink:href=\"#MJX-1-MM-I-1D44E\"/></g>", true,
     "!fill 1 0 0; M 10 20; L 30 40; Z"},
    {"group colour on a rule", "<g fill=\"blue\"><rect width=\"3\" height=\"4\"/></g>", false,
     "!fill 0 0 1; !rect 0 0 3 4"},
    {"own colour over the group's",
     "<g fill=\"red\"><rect fill=\"yellow\" width=\"3\" height=\"4\"/></g>", false,
     "!fill 1 1 0; !rect 0 0 3 4"},
    {"group colour in style over its attribute",
     "<g fill=\"red\" style=\"fill: lime\"><path d=\"M0 0L1 0Z\"/></g>", false,
     "!fill 0 1 0; M 0 0; L 1 0; Z"},
    {"inherit takes the enclosing colour",
     "<g fill=\"red\"><g fill=\"inherit\"><rect width=\"3\" height=\"4\"/></g></g>", false,
     "!fill 1 0 0; !rect 0 0 3 4"},
    {"currentColor is the formula's colour",
     "<g fill=\"red\"><g fill=\"currentColor\"><use xlink:href=\"#MJX-1-MM-I-1D44E\"/></g></g>",
     false, "!text:1.00:it:a 0 0"},
    {"currentColor takes the color where it is drawn",
     "<g fill=\"currentColor\"><g style=\"color: #00f\"><use "
     "xlink:href=\"#MJX-1-MM-I-1D44E\"/></g></g>",
     false, "!fill 0 0 1; !text:1.00:it:a 0 0"},
    {"a color that is no colour keeps the enclosing one",
     "<g color=\"red\"><g color=\"currentColor\"><rect width=\"3\" height=\"4\"/></g></g>", false,
     "!fill 1 0 0; !rect 0 0 3 4"},
    {"no fill draws no glyph", "<g fill=\"none\"><use xlink:href=\"#MJX-1-MM-I-1D44E\"/></g>",
     false, ""},
    {"no fill draws no text", "<g fill=\"transparent\"><text>x</text></g>", false, ""},
    {"coloured text", "<g fill=\"#00f\"><text>x</text></g>", false,
     "!fill 0 0 1; !text:1.00:tx:x 0 0"},
    // The weight and style of text runs: the element's style, else its attribute, else the
    // enclosing element's.
    {"bold text", "<text font-weight=\"bold\">\xEA\xB0\x80</text>", false,
     "!text:1.00:txb:\xEA\xB0\x80 0 0"},
    {"italic text in style", "<text style=\"font-style: italic\" font-style=\"normal\">x</text>",
     false, "!text:1.00:txi:x 0 0"},
    {"bold italic from the group",
     "<g font-weight=\"700\" font-style=\"oblique\"><g><text>x</text></g></g>", false,
     "!text:1.00:txbi:x 0 0"},
    {"normal over the group's bold",
     "<g font-weight=\"bold\"><text font-weight=\"normal\">x</text></g>", false,
     "!text:1.00:tx:x 0 0"},
    {"weight 500 and inherit",
     "<g font-style=\"italic\"><text font-weight=\"500\" "
     "font-style=\"inherit\">x</text></g>",
     false, "!text:1.00:txi:x 0 0"},
    {"a stroke colour of width 0 leaves a filled shape unstroked",
     "<g fill=\"red\" stroke=\"red\" stroke-width=\"0\"><polygon points=\"0,0 5,0 5,5\"/></g>",
     false, "!fill 1 0 0; M 0 0; L 5 0; L 5 5; L 0 0; Z"},
    {"stroke colour of a line", "<g stroke=\"red\"><line x2=\"9\" stroke-width=\"67\"/></g>", false,
     "!strokeColor 1 0 0; !stroke 67; M 0 0; L 9 0"},
    {"stroke colour of an outline",
     "<g fill=\"green\" stroke=\"green\"><rect fill=\"none\" stroke-width=\"67\" "
     "width=\"3\" height=\"4\"/></g>",
     false, "!strokeColor 0 0.501961 0; !stroke 67; M 0 0; L 3 0; L 3 4; L 0 4; L 0 0; Z"},
    {"inherited stroke none", "<g stroke=\"none\"><line x2=\"9\"/></g>", false, ""},
    {"inherited fill none outlines a path",
     "<g fill=\"none\" stroke=\"red\"><path d=\"M0 0L1 0\"/></g>", false,
     "!strokeColor 1 0 0; !stroke 1; M 0 0; L 1 0"},
    // No number that is not finite reaches a step.
    {"overflowing rect",
     "<g transform=\"scale(1e300) scale(1e300)\"><rect width=\"1\" height=\"1\"/></g>", false, ""},
    {"overflowing glyph scale",
     "<g transform=\"scale(1e300) scale(1e300)\"><use xlink:href=\"#MJX-1-MM-I-1D44E\"/></g>",
     false, ""},
    {"overflowing shift",
     "<g transform=\"translate(1e308) translate(1e308)\"><path d=\"M0 0\"/></g>", false, ""},
    {"overflowing width",
     "<g transform=\"scale(1e200)\"><line stroke-width=\"1e200\" x2=\"1\"/></g>", false, ""},
};

TEST(MathJaxSvg, ElementsGiveTheirSteps)
{
    for (const SvgCase& c : kElementCases) {
        const Reading reading = Read("<svg>" + kDefs + c.body + "</svg>", c.outlineLetters);
        ASSERT_FALSE(reading.lists.empty()) << c.name;
        EXPECT_EQ(Steps(reading.lists.back()), c.steps) << c.name;
        EXPECT_TRUE(reading.clipMap.empty()) << c.name;
    }
}

TEST(MathJaxSvg, ListsFollowDrawableElementsInOrder)
{
    const Reading reading =
        Read("<svg viewBox=\"0 -750 2000 1000\">" + kDefs +
             "<g transform=\"scale(1,-1)\"><use xlink:href=\"#MJX-1-MM-I-1D44E\"/>"
             "<a><line x2=\"1\"/></a><foo/><text>x</text></g></svg>");
    const std::vector<std::string> expected = {"!clipRect 0 0 0 -750 2000 1000",
                                               "",
                                               "",
                                               "",
                                               "",
                                               "",
                                               "!text:1.00:it:a 0 750",
                                               "!stroke 1; M 0 750; L 1 750",
                                               "!text:1.00:tx:x 0 750"};
    EXPECT_EQ(AllSteps(reading), expected);
    // Defs hold no owner; what the svg draws through g and a elements is clipped by it.
    const ClipIndexMap clipped = {{6, 0}, {7, 0}, {8, 0}};
    EXPECT_EQ(reading.clipMap, clipped);
}

TEST(MathJaxSvg, NestedSvgShiftsAndClipsItsContents)
{
    const Reading reading = Read(
        "<svg viewBox=\"0 -1000 5000 2000\"><g transform=\"scale(1,-1)\">"
        "<svg x=\"100\" y=\"50\" width=\"1509\" height=\"180\" viewBox=\"377.2 160 1509 180\">"
        "<rect width=\"1\" height=\"1\"/></svg><rect x=\"7\" width=\"1\" height=\"1\"/></g></svg>");
    const std::vector<std::string> expected = {"!clipRect 0 0 0 -1000 5000 2000",
                                               "!clipRect 100 950 377.2 840 1509 -180",
                                               "!rect -277.2 1110 1 -1", "!rect 7 1000 1 -1"};
    EXPECT_EQ(AllSteps(reading), expected);
    const ClipIndexMap clipped = {{2, 1}, {3, 0}};
    EXPECT_EQ(reading.clipMap, clipped);
}

// An svg inside another that is sized in per cent (none is 100 %) or lets its contents overflow
// fits its viewBox into its viewport as a browser does, and clips nothing: its contents are
// clipped by the outer svg, whose clip takes in what lies outside its viewBox. The outer viewBox
// is 100 x 50.
TEST(MathJaxSvg, SvgSizedInPerCentFitsItsViewBoxIntoItsViewport)
{
    struct Case {
        const char* attributes;  // of the inner svg, which holds a 1 x 1 rect at (0, 0)
        const char* rect;
        const char* clip = "!clipRect 0 0 0 0 100 50";
    };
    const Case cases[] = {
        // A viewBox one unit wide: scaled by 1 (meet), placed along x as it asks.
        {"viewBox=\"10 0 1 50\"", "!rect 39.5 0 1 1"},
        {"viewBox=\"10 0 1 50\" preserveAspectRatio=\"xMaxYMid\"", "!rect 89 0 1 1"},
        {"viewBox=\"10 0 1 50\" preserveAspectRatio=\" defer xMinYMax meet\"", "!rect -10 0 1 1",
         "!clipRect -10 0 0 0 110 50"},
        {"viewBox=\"10 0 1 50\" preserveAspectRatio=\"xMidYMid slice\"",
         "!rect -1000 -2475 100 100", "!clipRect -1000 -2475 0 0 1100 2525"},
        {"viewBox=\"10 0 1 50\" preserveAspectRatio=\"none\"", "!rect -1000 0 100 1",
         "!clipRect -1000 0 0 0 1100 50"},
        {"viewBox=\"10 0 1 50\" preserveAspectRatio=\"xLeftYMid\"", "!rect 39.5 0 1 1"},
        // Per cent of the outer viewBox, px and plain numbers.
        {"x=\"10%\" y=\"4px\" width=\"50%\" height=\"100%\" viewBox=\"0 0 10 10\"",
         "!rect 10 4 5 5"},
        {"width=\"20\" height=\"10\" viewBox=\"0 0 10 5\" overflow=\"visible\"", "!rect 0 0 2 2"},
        {"width=\"20\" height=\"10\" viewBox=\"0 0 10 5\" style=\"overflow: visible\"",
         "!rect 0 0 2 2"},
        // Without a viewBox: shifted to x, y only.
        {"x=\"3\" y=\"50%\"", "!rect 3 25 1 1"},
    };
    for (const Case& c : cases) {
        const Reading reading =
            Read(std::string("<svg viewBox=\"0 0 100 50\"><g><svg ") + c.attributes +
                 "><rect width=\"1\" height=\"1\"/></svg></g></svg>");
        const std::vector<std::string> expected = {c.clip, "", c.rect};
        EXPECT_EQ(AllSteps(reading), expected) << c.attributes;
        const ClipIndexMap clipped = {{2, 0}};
        EXPECT_EQ(reading.clipMap, clipped) << c.attributes;
    }
    // An svg of fixed size clips to its viewBox, which only shifts; so does one whose per cent
    // size has nothing to be taken of (no outer viewBox) or is not positive.
    for (const char* svg :
         {"<svg viewBox=\"0 0 100 50\"><svg width=\"20\" height=\"10\" viewBox=\"5 0 10 5\">",
          "<svg><svg viewBox=\"5 0 10 5\">",
          "<svg viewBox=\"0 0 100 50\"><svg width=\"0%\" viewBox=\"5 0 10 5\">",
          "<svg viewBox=\"0 0 100 50\"><svg width=\"20em\" viewBox=\"5 0 10 5\">"}) {
        const Reading reading =
            Read(std::string(svg) + "<rect width=\"1\" height=\"1\"/></svg></svg>");
        ASSERT_EQ(reading.lists.size(), 3u) << svg;
        EXPECT_EQ(Steps(reading.lists[1]), "!clipRect 0 0 5 0 10 5") << svg;
        EXPECT_EQ(Steps(reading.lists[2]), "!rect -5 0 1 1") << svg;
        EXPECT_EQ(reading.clipMap.at(2), 1u) << svg;
    }
}

// MathJax's formula that fills its line: no viewBox but data-mjx-viewBox, its g scaling units to
// pixels, and the tag in a nested svg one unit wide at the right of the line. It is read in its
// units, the tag's right edge at the box's right edge, the baseline 750 below the top.
TEST(MathJaxSvg, WideFormulaIsReadInItsUnitsAtItsOwnWidth)
{
    const std::string tag =
        "<svg viewBox=\"500 -750 1 1000\" preserveAspectRatio=\"xMaxYMid\"><g "
        "transform=\"matrix(1 0 0 -1 0 0)\"><rect width=\"500\" height=\"700\"/></g></svg>";
    const Reading reading = Read(
        "<svg width=\"100%\" data-mjx-viewBox=\"0 -750 2000 1000\"><defs/><g "
        "transform=\"scale(0.02,-0.02) translate(0, -750)\"><rect width=\"10\" height=\"20\"/>"
        "<g transform=\"translate(0 750) matrix(1 0 0 -1 0 0) scale(50)\">" +
        tag + "</g></g></svg>");
    const std::vector<std::string> expected = {"!clipRect 0 0 0 -750 2000 1000",
                                               "!rect 0 750 10 -20", "", "!rect 1499 750 500 -700"};
    EXPECT_EQ(AllSteps(reading), expected);
    const ClipIndexMap clipped = {{1, 0}, {3, 0}};
    EXPECT_EQ(reading.clipMap, clipped);
    // Without its box, or with a g that does not scale, the svg is read as any other.
    for (const char* root : {"<svg width=\"100%\" data-mjx-viewBox=\"0 -750 2000\">",
                             "<svg width=\"100%\" data-mjx-viewBox=\"0 -750 2000 1000\">"}) {
        const bool box = std::string(root).find("1000") != std::string::npos;
        const Reading plain = Read(std::string(root) + "<g transform=\"scale(" + (box ? "0" : "2") +
                                   ")\"><rect width=\"1\" height=\"1\"/></g></svg>");
        EXPECT_EQ(AllSteps(plain),
                  (std::vector<std::string>{"", box ? "!rect 0 0 0 0" : "!rect 0 0 2 2"}))
            << root;
        EXPECT_TRUE(plain.clipMap.empty()) << root;
    }
}

// Sizes a hostile SVG gives the svgs that place their viewBox as a browser does: every step is
// finite, a viewport or scale that is not (or has no size) leaves the svg to the fixed placing,
// and contents scaled beyond a double are left out.
// A glyph used past the edge of the viewBox widens the formula's clip to its ink wherever the
// use's transform puts it (shifted, flipped, scaled, turned), read as text or as outlines
// alike; one used inside leaves the viewBox as it is. A thin triangle, so that under a turn its
// ink and the turned box of its ink differ (also written in relative steps); a bulge, whose
// handles reach further than its ink.
TEST(MathJaxSvg, TheClipTakesInAGlyphWhereverItsUsePutsIt)
{
    constexpr const char* kTriangle = "M0 0L10 0L0 1Z";
    constexpr const char* kBulge = "M0 0C20 0 20 10 0 10Z";  // reaches x = 15, its handles 20
    constexpr const char* kRelative = "m0 0l10 0l-10 1z";    // the triangle in relative steps
    struct Case {
        const char* glyph;
        const char* transform;
        const char* clip;
    };
    const Case cases[] = {
        {kTriangle, "translate(20,20)", "!clipRect 0 0 0 0 100 100"},
        {kTriangle, "translate(95,50)", "!clipRect 0 0 0 0 105 100"},
        {kTriangle, "translate(5,50) scale(-1,1)", "!clipRect -5 0 0 0 105 100"},
        {kTriangle, "translate(50,-3) scale(2)", "!clipRect 0 -3 0 0 100 103"},
        // The point (10, 0) turned by 45 degrees lies 7.071 below the use's origin; the turned
        // corner (10, 1) of its box would lie 7.778 below it.
        {kTriangle, "translate(50,95) rotate(45)", "!clipRect 0 0 0 0 100 102.071"},
        {kBulge, "translate(82,50)", "!clipRect 0 0 0 0 100 100"},
        {kBulge, "translate(90,50)", "!clipRect 0 0 0 0 105 100"},
        {kRelative, "translate(20,20)", "!clipRect 0 0 0 0 100 100"},
        {kRelative, "translate(95,50)", "!clipRect 0 0 0 0 105 100"},
    };
    for (const Case& c : cases) {
        const std::string svg =
            std::string("<svg viewBox=\"0 0 100 100\"><defs><path id=\"MJX-1-MM-I-1D457\" d=\"") +
            c.glyph + "\"/></defs><g transform=\"" + c.transform +
            "\"><use xlink:href=\"#MJX-1-MM-I-1D457\"/></g></svg>";
        for (const bool outline : {false, true}) {
            const Reading reading = Read(svg, outline);
            ASSERT_FALSE(reading.lists.empty()) << c.transform;
            EXPECT_EQ(Steps(reading.lists[0]), c.clip)
                << c.glyph << " by " << c.transform << " outline " << outline;
        }
    }
}

TEST(MathJaxSvg, HostileViewportsGiveFiniteSteps)
{
    const std::string rect = "<rect width=\"1\" height=\"1\"/>";
    struct Case {
        const char* name;
        std::string svg;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"a slice beyond a double",
         "<svg viewBox=\"0 0 100 50\"><svg width=\"1e308%\" viewBox=\"0 0 0.001 1\" "
         "preserveAspectRatio=\"xMidYMid slice\">" +
             rect + "</svg></svg>",
         {"!clipRect 0 0 0 0 100 50", "", ""}},
        {"a huge per cent, met",
         "<svg viewBox=\"0 0 100 50\"><svg width=\"1e300%\" viewBox=\"0 0 1 1\">" + rect +
             "</svg></svg>",
         {"!clipRect 0 0 0 0 5e+299 50", "", "!rect 5e+299 0 50 50"}},
        {"a negative per cent",
         "<svg viewBox=\"0 0 100 50\"><svg width=\"-50%\" viewBox=\"5 0 10 5\">" + rect +
             "</svg></svg>",
         {"!clipRect 0 0 0 0 100 50", "!clipRect 0 0 5 0 10 5", "!rect -5 0 1 1"}},
        {"a per cent of nothing",
         "<svg><svg width=\"50%\" height=\"50%\" x=\"10%\">" + rect + "</svg></svg>",
         {"", "", "!rect 10 0 1 1"}},
        {"a wide formula whose g does not scale",
         "<svg width=\"100%\" data-mjx-viewBox=\"0 -750 2000 1000\"><g transform=\"scale(0)\">" +
             rect + "</g></svg>",
         {"", "!rect 0 0 0 0"}},
        {"a wide formula's scale whose square underflows",
         "<svg width=\"100%\" data-mjx-viewBox=\"0 0 10 10\"><g transform=\"scale(1e-200)\">" +
             rect + "</g></svg>",
         {"", "!rect 0 0 0 0"}},
        {"a wide formula whose g scales beyond a double",
         "<svg width=\"100%\" data-mjx-viewBox=\"0 0 1000000 1000\"><g "
         "transform=\"scale(1e200)\"><svg viewBox=\"0 0 1 1\">" +
             rect + "</svg></g></svg>",
         {"", "!clipRect 0 0 0 0 1e+200 1e+200", "!rect 0 0 1e+200 1e+200"}},
    };
    for (const Case& c : cases) {
        const Reading reading = Read(c.svg);
        for (const SvgCommandList& list : reading.lists) {
            for (const PathCommand& step : list) {
                for (const double n : step.numbers) EXPECT_TRUE(std::isfinite(n)) << c.name;
            }
        }
        EXPECT_EQ(AllSteps(reading), c.steps) << c.name;
    }
}

// Without a viewBox of four numbers with a positive size an svg neither clips nor shifts.
TEST(MathJaxSvg, SvgWithoutUsableViewBoxDoesNotClip)
{
    for (const char* viewBox : {"", " viewBox=\"0 -750 2000\"", " viewBox=\"0 -750 0 1000\"",
                                " viewBox=\"0 -750 2000 1000 5\"", " viewBox=\"none\""}) {
        const Reading reading = Read(std::string("<svg x=\"3\"") + viewBox +
                                     "><g><rect width=\"1\" height=\"1\"/></g></svg>");
        const std::vector<std::string> expected = {"", "!rect 3 0 1 1"};
        EXPECT_EQ(AllSteps(reading), expected) << viewBox;
        EXPECT_TRUE(reading.clipMap.empty()) << viewBox;
    }
}

// A clip rectangle that overflows is left out, and with it the clipping of the contents.
TEST(MathJaxSvg, SvgWhoseClipOverflowsDoesNotClip)
{
    const Reading reading = Read(
        "<svg><g transform=\"scale(1e300)\"><svg transform=\"scale(1e-300)\" "
        "viewBox=\"0 0 10000000000 1\"><rect width=\"1\" height=\"1\"/></svg></g></svg>");
    const std::vector<std::string> expected = {"", "", "!rect 0 0 1 1"};
    EXPECT_EQ(AllSteps(reading), expected);
    EXPECT_TRUE(reading.clipMap.empty());
}

// Shapes outside any element are drawn, unclipped.
TEST(MathJaxSvg, TopLevelShapesAreDrawn)
{
    const Reading reading = Read("<path d=\"M1 2\"/><rect width=\"1\" height=\"2\"/>");
    const std::vector<std::string> expected = {"M 1 2", "!rect 0 0 1 2"};
    EXPECT_EQ(AllSteps(reading), expected);
    EXPECT_TRUE(reading.clipMap.empty());
}

TEST(MathJaxSvg, AppendsToWhatTheListsHold)
{
    std::vector<SvgCommandList> lists(2);
    ClipIndexMap clipMap;
    InitGlyphTable();
    ReadMathJaxSvg("<svg viewBox=\"0 0 9 9\"><g><rect width=\"1\" height=\"1\"/></g></svg>", lists,
                   clipMap, false);
    ASSERT_EQ(lists.size(), 4u);
    const ClipIndexMap clipped = {{3, 2}};
    EXPECT_EQ(clipMap, clipped);
    lists.clear();
    ReadMathJaxSvg(nullptr, lists, clipMap, false);
    EXPECT_TRUE(lists.empty());
}

// Parsing, both passes and destroying the tree stay off the call stack.
TEST(MathJaxSvg, ReadsDeeplyNestedGroups)
{
    constexpr int kDepth = 100000;
    std::string svg = "<svg viewBox=\"0 0 10 10\">" + kDefs;
    for (int i = 0; i < kDepth; ++i) svg += "<g transform=\"translate(1,0)\">";
    svg += "<use xlink:href=\"#MJX-1-MM-I-1D44E\"/><use xlink:href=\"#p\"/>";
    for (int i = 0; i < kDepth; ++i) svg += "</g>";
    svg += "</svg>";
    const Reading reading = Read(svg);
    ASSERT_EQ(reading.lists.size(), 8u);
    EXPECT_EQ(Steps(reading.lists[6]), "!text:1.00:it:a 100000 0");
    EXPECT_EQ(Steps(reading.lists[7]), "M 100001 1; L 100002 2");
    const ClipIndexMap clipped = {{6, 0}, {7, 0}};
    EXPECT_EQ(reading.clipMap, clipped);
}

// ---- The team's MathJax output -------------------------------------------------------------

TEST(MathJaxSvgFixtures, BrowserFormMakesTheChangesItShould)
{
    const std::string original =
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><g data-latex=\"x&lt;0\"><svg "
        "xmlns=\"http://www.w3.org/2000/svg\" x=\"1\"><use xlink:href=\"#a\"/></svg></g></svg>";
    EXPECT_EQ(BrowserForm(original),
              "<svg xmlns=\"http://www.w3.org/2000/svg\"><g data-latex=\"x<0\"><svg x=\"1\">"
              "<use xlink:href=\"#a\"></use></svg></g></svg>");
}

// Every file reads under both outline settings into finite steps whose clip lists exist, and
// its browser form reads into the same steps.
TEST(MathJaxSvgFixtures, EveryFileReadsAndItsBrowserFormAgrees)
{
    const std::vector<std::string> names = FixtureNames();
    ASSERT_EQ(names.size(), 36u);
    int textSteps = 0;
    int rawLessThan = 0;
    for (const std::string& name : names) {
        const std::string svg = ReadFixture(name);
        const std::string browser = BrowserForm(svg);
        ASSERT_NE(browser, svg) << name;
        if (svg.find("&lt;") != std::string::npos && browser.find("&lt;") == std::string::npos) {
            ++rawLessThan;
        }
        for (const bool outline : {false, true}) {
            const Reading reading = Read(svg, outline);
            ASSERT_FALSE(reading.lists.empty()) << name;
            EXPECT_EQ(reading.lists[0].size(), 1u) << name;
            EXPECT_EQ(reading.lists[0][0].letter, "!clipRect") << name;
            for (const SvgCommandList& list : reading.lists) {
                for (const PathCommand& step : list) {
                    for (const double n : step.numbers) ASSERT_TRUE(std::isfinite(n)) << name;
                    if (step.letter.rfind("!text:", 0) == 0) ++textSteps;
                }
            }
            for (const auto& [member, clip] : reading.clipMap) {
                ASSERT_LT(member, reading.lists.size()) << name;
                ASSERT_LT(clip, member) << name;
                EXPECT_EQ(reading.lists[clip][0].letter, "!clipRect") << name;
            }
            const Reading fromBrowser = Read(browser, outline);
            EXPECT_EQ(AllSteps(fromBrowser), AllSteps(reading)) << name;
            EXPECT_EQ(fromBrowser.clipMap, reading.clipMap) << name;
        }
    }
    // One text step per glyph use the table holds, and none when outlined.
    EXPECT_EQ(textSteps, 311);
    EXPECT_GT(rawLessThan, 0);
}

std::vector<std::string> StepsWithLetter(const Reading& reading, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const SvgCommandList& list : reading.lists) {
        for (const PathCommand& step : list) {
            if (step.letter.rfind(prefix, 0) == 0) found.push_back(Steps({step}));
        }
    }
    return found;
}

TEST(MathJaxSvgFixtures, QuadraticFormula)
{
    const Reading reading = Read(ReadFixture("quadratic_formula.svg"));
    EXPECT_EQ(reading.lists.size(), 32u);
    const auto texts = StepsWithLetter(reading, "!text:");
    ASSERT_EQ(texts.size(), 13u);
    EXPECT_EQ(texts[0], "!text:1.00:it:x 0 1642");
    EXPECT_EQ(texts[1], "!text:0.71:1 605 1792");
    const std::vector<std::string> rects = {"!rect 6394.6 120 3550 -60",
                                            "!rect 3012.2 1422 7032.4 -60"};
    EXPECT_EQ(StepsWithLetter(reading, "!rect"), rects);
    EXPECT_EQ(Steps(reading.lists[0]), "!clipRect 0 0 0 -1642 10164.7 2339");
    // Everything drawn is clipped by the root; the glyph paths in defs are not drawn.
    std::size_t drawn = 0;
    for (std::size_t k = 1; k < reading.lists.size(); ++k) {
        if (reading.lists[k].empty()) continue;
        ++drawn;
        EXPECT_EQ(reading.clipMap.count(k), 1u) << k;
    }
    EXPECT_EQ(drawn, 19u);  // 13 texts, 2 bars, the paths of the glyphs -, -, +-, root
}

TEST(MathJaxSvgFixtures, FractionsHaveTextAndBars)
{
    const Reading plain = Read(ReadFixture("frac_sum.svg"));
    EXPECT_EQ(StepsWithLetter(plain, "!text:").size(), 8u);
    EXPECT_EQ(StepsWithLetter(plain, "!rect").size(), 3u);
    const Reading outlined = Read(ReadFixture("frac_sum.svg"), true);
    EXPECT_TRUE(StepsWithLetter(outlined, "!text:").empty());
    EXPECT_EQ(StepsWithLetter(outlined, "!rect").size(), 3u);
}

// The cancel arrow (relative steps under a rotation about a centre) stays inside the formula.
TEST(MathJaxSvgFixtures, CancelArrowStaysInsideTheFormula)
{
    const Reading reading = Read(ReadFixture("cancelto_limit.svg"));
    int arrows = 0;
    for (const SvgCommandList& list : reading.lists) {
        if (list.empty() || list.size() < 3 || list[1].letter != "l") continue;
        ++arrows;
        double px = 0, py = 0, startX = 0, startY = 0;
        for (const PathCommand& step : list) {
            if (step.letter == "M" || step.letter == "L") {
                px = step.numbers[0];
                py = step.numbers[1];
            } else if (step.letter == "l") {
                px += step.numbers[0];
                py += step.numbers[1];
            } else if (step.letter == "Z") {
                px = startX;
                py = startY;
            }
            if (step.letter == "M") {
                startX = px;
                startY = py;
            }
            EXPECT_GE(px, 0);
            EXPECT_LE(px, 7332.9);
            EXPECT_GE(py, 0);
            EXPECT_LE(py, 1708.1);
        }
    }
    EXPECT_EQ(arrows, 1);
}

TEST(MathJaxSvgFixtures, FramesAndCancelLinesAreStroked)
{
    struct Row {
        const char* file;
        std::vector<std::string> strokes;
    };
    const std::vector<Row> rows = {
        {"boxed_solution.svg", {"!stroke 67"}},
        {"value_table.svg", {"!stroke 70", "!stroke 70", "!stroke 70", "!stroke 70", "!stroke 70"}},
        {"cancel_fraction.svg", {"!stroke 67", "!stroke 67"}},
    };
    for (const Row& row : rows) {
        const Reading reading = Read(ReadFixture(row.file));
        EXPECT_EQ(StepsWithLetter(reading, "!stroke"), row.strokes) << row.file;
    }
    EXPECT_TRUE(StepsWithLetter(Read(ReadFixture("boxed_solution.svg")), "!rect").empty());
    EXPECT_TRUE(StepsWithLetter(Read(ReadFixture("value_table.svg")), "!rect").empty());
}

// The clip of the formula, as its "!clipRect" numbers 0, 1, 4 and 5: corner and extent.
std::array<double, 4> ClipOf(const Reading& reading)
{
    const std::vector<double>& u = reading.lists.at(0).at(0).numbers;
    return {u[0], u[1], u[4], u[5]};
}

// MathJax draws accents past the viewBox and its page lets them show: the formula's clip takes
// in the ink of every glyph and shape it clips, read live or outlined alike, and a formula whose
// ink lies inside its viewBox (every file of the team's set) keeps the viewBox as its clip.
TEST(MathJaxSvgFixtures, TheClipTakesInTheInkOfEveryGlyph)
{
    // Every ink the outermost svg clips lies inside the clip, and the clip is the same when the
    // glyphs are read as text.
    const auto expectInkInside = [](const std::string& name) {
        const std::string svg = ReadFixture(name);
        const Reading outlined = Read(svg, true);
        const std::array<double, 4> clip = ClipOf(outlined);
        EXPECT_EQ(ClipOf(Read(svg, false)), clip) << name;
        int inks = 0;
        for (std::size_t k = 1; k < outlined.lists.size(); ++k) {
            const auto to = outlined.clipMap.find(k);
            if (to == outlined.clipMap.end() || to->second != 0) continue;
            const std::optional<FormulaRect> ink = InkBounds(DrawSvgCommandList(outlined.lists[k]));
            if (!ink) continue;
            ++inks;
            EXPECT_GE(ink->left, clip[0] - 1e-9) << name << " list " << k;
            EXPECT_LE(ink->right, clip[0] + clip[2] + 1e-9) << name << " list " << k;
            EXPECT_GE(ink->bottom, clip[1] - 1e-9) << name << " list " << k;
            EXPECT_LE(ink->top, clip[1] + clip[3] + 1e-9) << name << " list " << k;
        }
        EXPECT_GT(inks, 0) << name;
        return clip;
    };
    // Widened: corner and extent of the clip. The hat of a j reaches 152 units right of the
    // viewBox and the j's tail 13 left of it; a bar over a y 129, a tilde 115, the right dot of
    // a double dot 86; the frame of \fcolorbox 5 on every side. MathJax writes its box to a
    // tenth of a unit, and a large integral sign passes its bottom by less than that: 0.1 in
    // integral_bracket (2455.3 high), 0.054 in integral_x2 (2470.9).
    const struct {
        const char* file;
        std::array<double, 4> clip;
    } widened[] = {
        {"accents/hat_j.svg", {-13, 0, 595, 1247}},
        {"accents/bar_y.svg", {0, 0, 619, 883}},
        {"accents/tilde_y.svg", {0, 0, 605, 945}},
        {"accents/ddot_y.svg", {0, 0, 576, 947}},
        {"accents/vector_hat_units.svg", {0, 0, 5421.5, 1247}},
        {"accents/mean_bar.svg", {0, 0, 7017.5, 2039}},
        {"coloured/fcolorbox_frame.svg", {-5, -5, 1311.5, 1214.6}},
        {"integral_bracket.svg", {0, 0, 10672.7, 2455.4}},
        {"integral_x2.svg", {0, 0, 6209.8, 2470.954}},
    };
    for (const auto& row : widened) {
        const std::array<double, 4> clip = expectInkInside(row.file);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(clip[i], row.clip[i], 1e-9) << row.file << " " << i;
    }
    // Inside, every other file of the set: the clip is the viewBox's size from (0, 0).
    for (const std::string& name : FixtureNames()) {
        if (name == "integral_bracket.svg" || name == "integral_x2.svg") continue;
        const std::string svg = ReadFixture(name);
        const std::size_t at = svg.find("viewBox=\"");
        ASSERT_NE(at, std::string::npos) << name;
        std::istringstream box(svg.substr(at + 9));
        double x = 0, y = 0, width = 0, height = 0;
        box >> x >> y >> width >> height;
        const std::array<double, 4> clip = expectInkInside(name);
        const std::array<double, 4> viewBox = {0, 0, width, height};
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(clip[i], viewBox[i], 1e-9) << name << " " << i;
    }
}

}  // namespace
