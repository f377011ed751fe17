#include "formula/FormulaArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "figuresdemo/FigureStage.h"
#include "formula/FormulaFixtures.h"
#include "hostsim/DocumentWriter.h"
#include "hostsim/Json.h"
#include "hostsim/SvgWriter.h"
#include "hostsim/TextCharacters.h"
#include "platform/CodePage.h"

namespace {

using formulatest::BrowserForm;
using formulatest::FixtureNames;
using formulatest::ReadFixture;

// Steps written "M 0 0; L 10 0; Z": a letter, then its numbers.
SvgCommandList Steps(const std::string& text)
{
    SvgCommandList list;
    std::istringstream steps(text);
    std::string step;
    while (std::getline(steps, step, ';')) {
        std::istringstream words(step);
        PathCommand command;
        words >> command.letter;
        for (std::string number; words >> number;) command.numbers.push_back(std::stod(number));
        list.push_back(command);
    }
    return list;
}

std::string Number(double value)
{
    std::ostringstream out;
    const double rounded = std::round(value * 1e6) / 1e6;
    out << (rounded == 0 ? 0.0 : rounded);
    return out.str();
}

std::string Rgb(const FormulaColor& c)
{
    return Number(c.red) + " " + Number(c.green) + " " + Number(c.blue);
}

// "fill R G B | stroke W [dash D G] [color R G B] | path closed x y, x y | rect l t r b |
// clip l t r b | text S it|rm T x y"
std::string Describe(const FormulaShapes& shapes)
{
    std::vector<std::string> parts;
    if (shapes.fillColor) parts.push_back("fill " + Rgb(*shapes.fillColor));
    if (shapes.stroked) {
        std::string stroke = "stroke " + Number(shapes.strokeWidth);
        if (shapes.dashed) stroke += " dash " + Number(shapes.dash) + " " + Number(shapes.gap);
        if (shapes.strokeColor) stroke += " color " + Rgb(*shapes.strokeColor);
        parts.push_back(stroke);
    }
    for (const FormulaPiece& piece : shapes.pieces) {
        std::string part;
        switch (piece.kind) {
            case FormulaPiece::Kind::kPath:
                part = piece.path.closed ? "path closed" : "path open";
                for (std::size_t i = 0; i < piece.path.AnchorCount(); ++i) {
                    part += (i == 0 ? " " : ", ") + Number(piece.path.anchors[2 * i]) + " " +
                            Number(piece.path.anchors[2 * i + 1]);
                }
                break;
            case FormulaPiece::Kind::kRect:
            case FormulaPiece::Kind::kClipRect: {
                const FormulaRect& r = piece.rect;
                part = piece.kind == FormulaPiece::Kind::kRect ? "rect " : "clip ";
                part += Number(r.left) + " " + Number(r.top) + " " + Number(r.right) + " " +
                        Number(r.bottom);
                break;
            }
            case FormulaPiece::Kind::kText: {
                const FormulaText& t = piece.text;
                part = "text " + Number(t.scale) + (t.italic ? " it " : " rm ") + t.text + " " +
                       Number(t.x) + " " + Number(t.y);
                break;
            }
        }
        parts.push_back(part);
    }
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : " | ") + part;
    return out;
}

struct DrawCase {
    const char* name;
    const char* steps;
    const char* shapes;
};

const DrawCase kDrawCases[] = {
    {"back on the first anchor closes", "M 0 0; L 10 0; L 10 10; L 0 0; Z",
     "path closed 0 0, 10 0, 10 10"},
    {"Z away from the first anchor stays open", "M 0 0; L 10 0; L 10 10; Z",
     "path open 0 0, 10 0, 10 10"},
    {"two subpaths", "M 0 0; L 1 0; L 0 0; Z; M 5 5; L 6 5; L 5 5; Z",
     "path closed 0 0, 1 0 | path closed 5 5, 6 5"},
    {"relative steps, H and V", "M 1 1; h 2; v 3; H 0; V 0; l 1 1; Z",
     "path closed 1 1, 3 1, 3 4, 0 4, 0 0"},
    {"Z puts the current point back on the first anchor",
     "M 10 0; l 5 0; l 0 5; Z; m 1 1; l 1 0; l 0 1; Z",
     "path open 10 0, 15 0, 15 5 | path open 11 1, 12 1, 12 2"},
    {"a moveto finishes the open subpath", "M 0 0; L 4 0; M 1 1; L 2 2; L 1 1; Z",
     "path open 0 0, 4 0 | path closed 1 1, 2 2"},
    {"extra numbers repeat the step",
     "M 0 0 10 0 10 10 0 0; Z; m 1 1 1 0 0 1; z; M 0 0; l 1 0 0 1; Z",
     "path closed 0 0, 10 0, 10 10 | path open 1 1, 2 1, 2 2 | path open 0 0, 1 0, 1 1"},
    {"no subpath open draws nothing", "L 5 5; Z; M 0 0; L 1 0; Z; L 7 7; Z", "path open 0 0, 1 0"},
    {"a step short of numbers is skipped", "M 0 0; L 5; L 1 0; C 1 2 3 4; L 0 0; Z",
     "path closed 0 0, 1 0"},
    {"one anchor makes no path", "M 3 4; Z; M 5 5; M 6 6; L 7 7; L 6 6; Z", "path closed 6 6, 7 7"},
    {"open at the end of a filled list: nothing", "M 0 0; L 1 0; L 1 1", ""},
    {"other letters draw nothing", "#onlyConst 1 2; M 0 0; X 5; L 1 0; L 0 0; Z",
     "path closed 0 0, 1 0"},
    {"the subpath keeps its place among the pieces", "M 0 0; L 1 0; !rect 0 0 1 1; L 0 0; Z",
     "path closed 0 0, 1 0 | rect 0 1 1 0"},
    // Strokes.
    {"a stroked line stays open", "!stroke 67; M 0 0; L 10 10", "stroke 67 | path open 0 0, 10 10"},
    {"Z closes a stroked outline", "!stroke 2; M 0 0; L 10 0; L 10 10; Z",
     "stroke 2 | path closed 0 0, 10 0, 10 10"},
    {"dashed", "!stroke 70 140 140; M 0 0; L 9 0", "stroke 70 dash 140 140 | path open 0 0, 9 0"},
    {"a stroke after the first step is ignored", "M 0 0; L 1 0; L 0 0; Z; !stroke 5",
     "path closed 0 0, 1 0"},
    {"negative width and dash", "!stroke -5 -1 2; M 0 0; L 9 0", "stroke 0 | path open 0 0, 9 0"},
    // Colours of the list's own, set up before its other steps in either order.
    {"fill colour", "!fill 1 0 0; M 0 0; L 1 0; L 0 0; Z; !rect 0 0 1 1; !text:1.00:it:a 1 2",
     "fill 1 0 0 | path closed 0 0, 1 0 | rect 0 1 1 0 | text 1 it a 1 2"},
    {"stroke colour before the stroke", "!strokeColor 0 0 1; !stroke 2; M 0 0; L 9 0",
     "stroke 2 color 0 0 1 | path open 0 0, 9 0"},
    {"stroke colour after the stroke", "!stroke 2; !strokeColor 0 0 1; M 0 0; L 9 0",
     "stroke 2 color 0 0 1 | path open 0 0, 9 0"},
    {"colours after a drawing step are ignored",
     "M 0 0; L 1 0; L 0 0; Z; !fill 1 0 0; !strokeColor 1 0 0", "path closed 0 0, 1 0"},
    {"colour components held to 0 ... 1", "!fill 2 -1 nan; !rect 0 0 1 1",
     "fill 1 0 0 | rect 0 1 1 0"},
    {"colour short of numbers", "!fill 1 0; !strokeColor; !rect 0 0 1 1", "rect 0 1 1 0"},
    // Rectangles and text.
    {"rect", "!rect 10 20 30 -5", "rect 10 20 40 15"},
    {"clip rect", "!clipRect 0 0 0 -1642 10164.7 2339", "clip 0 2339 10164.7 0"},
    {"short rects", "!rect 1 2 3; !clipRect 1 2 3 4 5", ""},
    {"italic text", "!text:1.00:it:a 100 200", "text 1 it a 100 200"},
    {"text without a style is regular", "!text:0.71:0 605 1792", "text 0.71 rm 0 605 1792"},
    {"text holding a colon", "!text:0.88:rm:a:b 1 2", "text 0.88 rm a:b 1 2"},
    {"empty text", "!text:1.00:it: 1 2; !text:1.00 3 4", ""},
    // Nothing that is not finite.
    {"overflowing rect", "!rect 1e308 0 1e308 1", ""},
    {"overflowing handle", "M 1e308 0; L 1 0; Q 1e308 0 1 1; Z", ""},
    {"overflowing text transform", "!text:1e300:a 0 1e300", ""},
};

TEST(FormulaShapes, StepsDrawTheirShapes)
{
    for (const DrawCase& c : kDrawCases) {
        EXPECT_EQ(Describe(DrawSvgCommandList(Steps(c.steps))), c.shapes) << c.name;
    }
}

// The ink of shapes: curves by their extremes, not their handles; a stroke's half width around
// curves and closed outlines, square across the ends of a straight open stroke; text and clip
// rectangles add nothing.
TEST(FormulaShapes, InkBoundsFollowTheCurvesAndStrokes)
{
    struct Case {
        const char* name;
        const char* steps;
        std::optional<std::array<double, 4>> ink;  // left, bottom, right, top
    };
    const Case cases[] = {
        // x(t) peaks at 0.75 · 100 = 75 at t = 1/2, well inside its handles at 100.
        {"a bulge between its handles", "M 0 0; C 100 0 100 10 0 10; Z", {{0, 0, 75, 10}}},
        {"a straight line", "M 0 0; L 10 5; L 0 5; Z", {{0, 0, 10, 5}}},
        {"a rectangle", "!rect 5 6 -2 3", {{3, 6, 5, 9}}},
        {"a horizontal rule, its ends square", "!stroke 2; M 0 10; L 100 10", {{0, 9, 100, 11}}},
        {"a cancel line at 45 degrees",
         "!stroke 2; M 0 0; L 10 10",
         {{-std::sqrt(0.5), -std::sqrt(0.5), 10 + std::sqrt(0.5), 10 + std::sqrt(0.5)}}},
        {"a closed frame, half its width out",
         "!stroke 4; M 0 0; L 10 0; L 10 5; L 0 5; L 0 0; Z",
         {{-2, -2, 12, 7}}},
        {"a stroked curve", "!stroke 2; M 0 0; C 100 0 100 10 0 10", {{-1, -1, 76, 11}}},
        {"text draws no known ink", "!text:1.00:it:a 0 0", std::nullopt},
        {"nor does a clip rectangle", "!clipRect 0 0 0 0 10 10", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<FormulaRect> ink = InkBounds(DrawSvgCommandList(Steps(c.steps)));
        ASSERT_EQ(ink.has_value(), c.ink.has_value()) << c.name;
        if (!ink) continue;
        EXPECT_NEAR(ink->left, (*c.ink)[0], 1e-9) << c.name;
        EXPECT_NEAR(ink->bottom, (*c.ink)[1], 1e-9) << c.name;
        EXPECT_NEAR(ink->right, (*c.ink)[2], 1e-9) << c.name;
        EXPECT_NEAR(ink->top, (*c.ink)[3], 1e-9) << c.name;
    }
}

// The handles of each anchor as "x y > x y > x y" (in-handle, anchor, out-handle).
std::vector<std::string> Handles(const FormulaShapes& shapes)
{
    std::vector<std::string> out;
    if (shapes.pieces.empty()) return out;
    const FormulaPath& p = shapes.pieces[0].path;
    for (std::size_t i = 0; i < p.AnchorCount(); ++i) {
        out.push_back(Number(p.inHandles[2 * i]) + " " + Number(p.inHandles[2 * i + 1]) + " > " +
                      Number(p.anchors[2 * i]) + " " + Number(p.anchors[2 * i + 1]) + " > " +
                      Number(p.outHandles[2 * i]) + " " + Number(p.outHandles[2 * i + 1]));
    }
    return out;
}

TEST(FormulaShapes, SmoothStepsReflectThePreviousControlPoint)
{
    struct Case {
        const char* name;
        const char* steps;
        std::vector<std::string> handles;
    };
    const Case cases[] = {
        {"Q then T",
         "!stroke 1; M 0 0; Q 30 60 60 0; T 120 0",
         {"0 0 > 0 0 > 20 40", "40 40 > 60 0 > 80 -40", "100 -40 > 120 0 > 120 0"}},
        {"relative q and t",
         "!stroke 1; M 0 0; q 30 60 60 0; t 60 0",
         {"0 0 > 0 0 > 20 40", "40 40 > 60 0 > 80 -40", "100 -40 > 120 0 > 120 0"}},
        {"T without a quadratic before uses P",
         "!stroke 1; M 0 0; L 60 0; T 120 0",
         {"0 0 > 0 0 > 0 0", "60 0 > 60 0 > 60 0", "80 0 > 120 0 > 120 0"}},
        {"S after C reflects its second handle",
         "!stroke 1; M 0 0; C 0 10 20 10 20 0; S 40 -10 40 0",
         {"0 0 > 0 0 > 0 10", "20 10 > 20 0 > 20 -10", "40 -10 > 40 0 > 40 0"}},
        {"S after L uses P",
         "!stroke 1; M 0 0; L 20 0; S 40 -10 40 0",
         {"0 0 > 0 0 > 0 0", "20 0 > 20 0 > 20 0", "40 -10 > 40 0 > 40 0"}},
        {"S first uses P",
         "!stroke 1; M 0 0; s 40 -10 40 0",
         {"0 0 > 0 0 > 0 0", "40 -10 > 40 0 > 40 0"}},
        {"repeated S reflects the S before",
         "!stroke 1; M 0 0; S 10 10 20 0 30 -10 40 0",
         {"0 0 > 0 0 > 0 0", "10 10 > 20 0 > 30 -10", "30 -10 > 40 0 > 40 0"}},
        {"closing takes the dropped anchor's in-handle",
         "M 0 0; C 10 -10 20 -10 30 0; C 20 10 10 10 0 0; Z",
         {"10 10 > 0 0 > 10 -10", "20 -10 > 30 0 > 20 10"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Handles(DrawSvgCommandList(Steps(c.steps))), c.handles) << c.name;
}

// ---- Arcs ---------------------------------------------------------------------------------

// The point of the cubic (p0, c1, c2, p3) at t.
std::pair<double, double> CubicAt(const double* p0, const double* c, double t)
{
    const double s = 1 - t;
    const double b0 = s * s * s, b1 = 3 * s * s * t, b2 = 3 * s * t * t, b3 = t * t * t;
    return {b0 * p0[0] + b1 * c[0] + b2 * c[2] + b3 * c[4],
            b0 * p0[1] + b1 * c[1] + b2 * c[3] + b3 * c[5]};
}

TEST(FormulaShapes, ArcsOfKnownShape)
{
    const double k = 4.0 / 3 * std::tan(std::numbers::pi / 8);
    std::vector<double> controls;
    // A quarter of the unit circle, in the direction of growing angle.
    AppendArcCubics(1, 0, 1, 1, 0, false, true, 0, 1, controls);
    ASSERT_EQ(controls.size(), 6u);
    const double quarter[6] = {1, k, k, 1, 0, 1};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(controls[i], quarter[i], 1e-12) << i;

    // Radii too small to reach grow to half the chord: a half circle through (5, -5).
    controls.clear();
    AppendArcCubics(0, 0, 1, 1, 0, false, true, 10, 0, controls);
    ASSERT_EQ(controls.size(), 12u);
    EXPECT_NEAR(controls[4], 5, 1e-12);
    EXPECT_NEAR(controls[5], -5, 1e-12);
    EXPECT_EQ(controls[10], 10);
    EXPECT_EQ(controls[11], 0);

    // Equal end points: nothing; a radius of 0: a straight segment.
    controls.clear();
    AppendArcCubics(3, 4, 5, 5, 0, false, true, 3, 4, controls);
    EXPECT_TRUE(controls.empty());
    AppendArcCubics(0, 0, 0, 5, 0, false, true, 3, 4, controls);
    EXPECT_EQ(controls, (std::vector<double>{0, 0, 3, 4, 3, 4}));

    // Lengths near the largest and the smallest double stay finite.
    struct Extreme {
        double x1, rx, ry, rotation;
    };
    for (const Extreme& e : {Extreme{1e300, 1e300, 1e300, 30}, Extreme{1.7e308, 1e-300, 1e-300, 30},
                             Extreme{1e-300, 1e300, 1e300, 30}, Extreme{1e-30, 1e-30, 1e300, 0},
                             Extreme{1e300, 1.7e308, 1e-300, 0}, Extreme{1e-161, 1, 1, 0}}) {
        controls.clear();
        AppendArcCubics(-e.x1, 0, e.rx, e.ry, e.rotation, true, false, e.x1, e.x1, controls);
        ASSERT_FALSE(controls.empty());
        for (const double v : controls) EXPECT_TRUE(std::isfinite(v)) << e.x1 << " " << e.rx;
        EXPECT_EQ(controls[controls.size() - 2], e.x1);
        EXPECT_EQ(controls[controls.size() - 1], e.x1);
    }
}

// Arcs taken from ellipses of known centre, radii and turn: the cubics keep to the ellipse, take
// at most 90 degrees each and end exactly at the end point.
TEST(FormulaShapes, ArcsFollowTheirEllipse)
{
    std::mt19937 random(20240519);
    std::uniform_real_distribution<double> unit(0, 1);
    const double pi = std::numbers::pi;
    int checked = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        const double cx = 200 * unit(random) - 100, cy = 200 * unit(random) - 100;
        const double rx = 1 + 99 * unit(random), ry = 1 + 99 * unit(random);
        const double rotation = 360 * unit(random) - 180;
        const double start = 2 * pi * unit(random) - pi;
        const double delta = (4 * unit(random) - 2) * pi;
        // Flags are ill-conditioned near a half turn; tiny arcs say little.
        if (std::fabs(std::fabs(delta) - pi) < 0.01 || std::fabs(delta) < 0.01) continue;
        const double phi = rotation * pi / 180;
        auto onEllipse = [&](double t) {
            return std::pair{
                cx + rx * std::cos(phi) * std::cos(t) - ry * std::sin(phi) * std::sin(t),
                cy + rx * std::sin(phi) * std::cos(t) + ry * std::cos(phi) * std::sin(t)};
        };
        // How far a point lies off the ellipse, in units of its radii.
        auto offEllipse = [&](double x, double y) {
            const double dx = x - cx, dy = y - cy;
            const double u = (std::cos(phi) * dx + std::sin(phi) * dy) / rx;
            const double v = (-std::sin(phi) * dx + std::cos(phi) * dy) / ry;
            return std::fabs(std::hypot(u, v) - 1);
        };
        const auto [x0, y0] = onEllipse(start);
        const auto [x1, y1] = onEllipse(start + delta);
        std::vector<double> c;
        AppendArcCubics(x0, y0, rx, ry, rotation, std::fabs(delta) > pi, delta > 0, x1, y1, c);
        const std::size_t segments =
            static_cast<std::size_t>(std::ceil(std::fabs(delta) / (pi / 2)));
        ASSERT_EQ(c.size(), 6 * segments) << "seed 20240519, trial " << trial;
        double p0[2] = {x0, y0};
        for (std::size_t s = 0; s < segments; ++s) {
            for (const double t : {0.25, 0.5, 0.75, 1.0}) {
                const auto [x, y] = CubicAt(p0, &c[6 * s], t);
                EXPECT_LT(offEllipse(x, y), 1e-3) << "trial " << trial << " segment " << s;
            }
            p0[0] = c[6 * s + 4];
            p0[1] = c[6 * s + 5];
        }
        EXPECT_EQ(c[c.size() - 2], x1);
        EXPECT_EQ(c[c.size() - 1], y1);
        // The middle of the whole arc lies where the ellipse's middle angle puts it.
        const auto [mx, my] = onEllipse(start + delta / 2);
        const std::size_t middle = segments / 2;
        if (segments % 2 == 0) {
            EXPECT_NEAR(c[6 * middle - 2], mx, 1e-9 * (std::fabs(mx) + 100));
            EXPECT_NEAR(c[6 * middle - 1], my, 1e-9 * (std::fabs(my) + 100));
        }
        ++checked;
    }
    EXPECT_GT(checked, 1800);
}

// ---- Formula art in the document ---------------------------------------------------------

using hostsim::Art;
using hostsim::ArtKind;

// The figure stage with the formula fonts installed: a 600 x 800 document viewed at (300, 400).
struct FormulaStage : figuresdemo::FigureStage {
    FormulaStage() { UseFormulaFonts(); }

    double G() const { return plugin.styleSettings.fontSize / 1000; }

    // Imports the SVG; the new formula group, or null (with a failure) when not exactly one
    // top-level art came.
    const Art* Import(const std::string& svg, bool outlineLetters = false)
    {
        const std::size_t before = TopArts().size();
        plugin.BuildArtFromMathJaxSvg(svg, outlineLetters);
        const std::vector<const Art*> arts = TopArts();
        EXPECT_EQ(arts.size(), before + 1);
        if (arts.size() != before + 1) return nullptr;
        EXPECT_EQ(arts.back()->kind, ArtKind::Group);
        return arts.back();
    }

    const Art* Child(const Art& art, std::size_t i) { return doc().FindArt(art.children.at(i)); }

    // The bounds of a clip group's clip rectangle, its last child (a failure when it is none).
    ArtworkRect ClipRectangle(const Art& group)
    {
        EXPECT_TRUE(group.clipped);
        const Art* mask = Child(group, group.children.size() - 1);
        EXPECT_TRUE(mask->isClip);
        ArtworkRect bounds;
        EXPECT_TRUE(host.ArtBounds(doc(), *mask, &bounds));
        return bounds;
    }

    // The art and everything inside it, in document order.
    std::vector<const Art*> Tree(const Art& art)
    {
        std::vector<const Art*> out;
        std::vector<const Art*> pending{&art};
        while (!pending.empty()) {
            const Art* a = pending.back();
            pending.pop_back();
            out.push_back(a);
            for (auto c = a->children.rbegin(); c != a->children.rend(); ++c) {
                pending.push_back(doc().FindArt(*c));
            }
        }
        return out;
    }

    std::vector<const Art*> TreeOf(const Art& art, ArtKind kind)
    {
        std::vector<const Art*> out;
        for (const Art* a : Tree(art)) {
            if (a->kind == kind) out.push_back(a);
        }
        return out;
    }

    hostsim::Json ArtJson(const Art& art)
    {
        return *hostsim::ParseJson(hostsim::WriteArtJson(host, doc(), art));
    }
};

std::u16string StyleName(const char16_t* buffer) { return std::u16string(buffer); }

void ExpectMatrix(const hostsim::Json& matrix, const std::vector<double>& expected,
                  const char* what)
{
    ASSERT_EQ(matrix.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(matrix[i].get<double>(), expected[i], 1e-9) << what << " " << i;
    }
}

// Glyphs the table knows become live text: scaled by fontSize per 1000 units, upright, the
// formula's origin on the view centre.
TEST(FormulaArt, GlyphsBecomePointTextInTheFormulaFonts)
{
    FormulaStage f;
    const double g = f.G();
    ASSERT_DOUBLE_EQ(f.plugin.styleSettings.fontSize, 36.665);
    const Art* formula = f.Import(
        "<svg viewBox=\"0 0 2000 1000\"><g transform=\"translate(100,200) scale(1,-1)\">"
        "<use xlink:href=\"#MJX-1-MM-I-1D44E\"/></g><g transform=\"translate(605,300) "
        "scale(0.707)\">"
        "<use xlink:href=\"#MJX-1-MM-N-30\"/></g></svg>");
    ASSERT_NE(formula, nullptr);
    ASSERT_EQ(formula->children.size(), 1u);
    const Art* clip = f.Child(*formula, 0);
    ASSERT_EQ(clip->children.size(), 3u);

    const Art* a = f.Child(*clip, 0);
    ASSERT_EQ(a->kind, ArtKind::Text);
    EXPECT_EQ(a->text, u"a");
    EXPECT_EQ(a->charStyle, StyleName(f.plugin.formulaItalicStyleName));
    hostsim::Json json = f.ArtJson(*a);
    EXPECT_EQ(json["font"], "LatinModernMathJax_Tauk-Italic");
    EXPECT_NEAR(json["size"].get<double>(), 36.665, 1e-9);  // 1000 units are fontSize points
    ExpectMatrix(json["matrix"], {g, 0, 0, g, 300 + 100 * g, 400 - 200 * g}, "a");

    const Art* zero = f.Child(*clip, 1);
    EXPECT_EQ(zero->text, u"0");
    EXPECT_EQ(zero->charStyle, StyleName(f.plugin.formulaRegularStyleName));
    json = f.ArtJson(*zero);
    EXPECT_EQ(json["font"], "LatinModernMathJax_Tauk-Regular");
    ExpectMatrix(json["matrix"], {0.71 * g, 0, 0, 0.71 * g, 300 + 605 * g, 400 - 300 * g}, "0");
}

// Rectangles, compound paths and strokes, unclipped: the box of the formula lands centred on
// the view centre.
TEST(FormulaArt, ShapesBecomePathsInTheFormulaFill)
{
    FormulaStage f;
    const double g = f.G();
    const Art* formula = f.Import(
        "<svg><rect x=\"10\" y=\"20\" width=\"30\" height=\"-5\"/>"
        "<path d=\"M0 0L10 0L10 10L0 0Z M20 0L30 0L30 10L20 0Z\"/>"
        "<line x1=\"0\" y1=\"0\" x2=\"100\" y2=\"0\" stroke-width=\"67\"/></svg>");
    ASSERT_NE(formula, nullptr);
    ASSERT_EQ(formula->children.size(), 3u);
    // The box: x 0 to 100, y 0 to 20 (the line's control points included); its centre (50, 10).
    auto placed = [&](double x, double y) {
        return ArtworkPoint{300 + g * (x - 50), 400 - g * (y - 10)};
    };
    const Color black = f.plugin.blackFill.color;

    const Art* rect = f.Child(*formula, 0);
    ASSERT_EQ(rect->kind, ArtKind::Path);
    ASSERT_EQ(rect->segments.size(), 4u);
    const ArtworkPoint corners[4] = {placed(10, 20), placed(10, 15), placed(40, 15),
                                     placed(40, 20)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(rect->segments[i].p.x, corners[i].x, 1e-9) << i;
        EXPECT_NEAR(rect->segments[i].p.y, corners[i].y, 1e-9) << i;
    }
    EXPECT_TRUE(rect->closed);
    EXPECT_FALSE(rect->centerPointVisible);
    EXPECT_TRUE(rect->style.fillPaint);
    EXPECT_EQ(rect->style.fill.color.kind, black.kind);
    EXPECT_EQ(rect->style.fill.color.black, black.black);
    EXPECT_FALSE(rect->style.strokePaint);

    const Art* compound = f.Child(*formula, 1);
    ASSERT_EQ(compound->kind, ArtKind::Compound);
    ASSERT_EQ(compound->children.size(), 2u);
    for (const hostsim::ObjectId id : compound->children) {
        const Art* piece = f.doc().FindArt(id);
        EXPECT_TRUE(piece->closed);
        EXPECT_EQ(piece->segments.size(), 3u);
        EXPECT_TRUE(piece->style.fillPaint);
        EXPECT_FALSE(piece->style.strokePaint);
    }

    const Art* line = f.Child(*formula, 2);
    ASSERT_EQ(line->segments.size(), 2u);
    EXPECT_FALSE(line->closed);
    EXPECT_FALSE(line->style.fillPaint);
    ASSERT_TRUE(line->style.strokePaint);
    EXPECT_NEAR(line->style.stroke.width, 67 * g, 1e-12);
    EXPECT_EQ(line->style.stroke.color.black, black.black);
    EXPECT_EQ(line->style.stroke.dash.length, 0);
    EXPECT_NEAR(line->segments[1].p.x, placed(100, 0).x, 1e-9);
}

// Rectangles with a colour of their own (a background box, a coloured rule) are filled with it
// in RGB, stacked as in the file; one in the text colour keeps the formula fill.
TEST(FormulaArt, RectanglesKeepTheirOwnColour)
{
    FormulaStage f;
    const Art* formula = f.Import(
        "<svg><g fill=\"currentColor\"><rect data-bgcolor=\"true\" fill=\"yellow\" x=\"0\" "
        "y=\"0\" width=\"50\" height=\"20\"/><rect x=\"5\" y=\"5\" width=\"40\" "
        "height=\"2\"/><rect data-bgcolor=\"true\" style=\"fill: rgb(255, 0, 0)\" x=\"10\" "
        "y=\"10\" width=\"30\" height=\"5\"/><rect fill=\"#0000ff\" x=\"0\" y=\"30\" "
        "width=\"1\" height=\"1\"/></g></svg>");
    ASSERT_NE(formula, nullptr);
    ASSERT_EQ(formula->children.size(), 4u);
    struct Expected {
        int32_t kind;
        double red, green, blue;
    };
    const Color black = f.plugin.blackFill.color;
    const Expected expected[4] = {{kThreeColor, 1, 1, 0},
                                  {black.kind, 0, 0, 0},
                                  {kThreeColor, 1, 0, 0},
                                  {kThreeColor, 0, 0, 1}};
    for (std::size_t i = 0; i < 4; ++i) {
        const Art* rect = f.Child(*formula, i);
        ASSERT_EQ(rect->kind, ArtKind::Path) << i;
        EXPECT_TRUE(rect->style.fillPaint) << i;
        EXPECT_FALSE(rect->style.strokePaint) << i;
        const Color& c = rect->style.fill.color;
        EXPECT_EQ(c.kind, expected[i].kind) << i;
        if (c.kind != kThreeColor) {
            EXPECT_EQ(c.black, black.black) << i;
            continue;
        }
        EXPECT_EQ(c.red, expected[i].red) << i;
        EXPECT_EQ(c.green, expected[i].green) << i;
        EXPECT_EQ(c.blue, expected[i].blue) << i;
    }
}

// The name of a colour: "formula" for the formula's own fill, else the keyword of its RGB.
std::string ColourName(const Color& c, const Color& formula)
{
    if (c.kind != kThreeColor) {
        const bool same = c.kind == formula.kind && c.gray == formula.gray &&
                          c.cyan == formula.cyan && c.magenta == formula.magenta &&
                          c.yellow == formula.yellow && c.black == formula.black;
        return same ? "formula" : "other";
    }
    struct Named {
        const char* name;
        double red, green, blue;
    };
    for (const Named& n : {Named{"red", 1, 0, 0}, Named{"green", 0, 128 / 255.0, 0},
                           Named{"blue", 0, 0, 1}, Named{"yellow", 1, 1, 0}}) {
        if (c.red == n.red && c.green == n.green && c.blue == n.blue) return n.name;
    }
    return "rgb " + Number(c.red) + " " + Number(c.green) + " " + Number(c.blue);
}

// The shapes drawn inside the formula in document order, each as "WHAT COLOUR": WHAT is the text
// of a point text, or "path" for a filled path or compound path, "stroke" for a stroked one
// ("path and stroke" for both); COLOUR is the characters' fill (the formula's when they have
// none of their own), a path's fill, else its stroke. Clip rectangles are left out.
std::vector<std::string> PaintedShapes(FormulaStage& f, const Art& formula)
{
    const Color own = f.plugin.blackFill.color;
    std::vector<std::string> out;
    std::vector<const Art*> pending{&formula};
    while (!pending.empty()) {
        const Art* a = pending.back();
        pending.pop_back();
        if (a->kind == ArtKind::Group) {
            for (auto c = a->children.rbegin(); c != a->children.rend(); ++c) {
                pending.push_back(f.doc().FindArt(*c));
            }
        } else if (a->kind == ArtKind::Text) {
            std::string colour = "formula";
            if (hostsim::HasLocalFills(*a)) {
                colour = ColourName(hostsim::CharacterFill(f.doc(), *a, 0), own);
                for (std::size_t i = 1; i < a->text.size(); ++i) {
                    if (ColourName(hostsim::CharacterFill(f.doc(), *a, i), own) != colour)
                        colour = "mixed";
                }
            }
            out.push_back(platform::Utf16ToUtf8(a->text) + " " + colour);
        } else if (!a->isClip) {
            // A compound path is painted as its first path.
            const Art* path = a->kind == ArtKind::Compound ? f.Child(*a, 0) : a;
            const PathStyle& style = path->style;
            const std::string what = !style.fillPaint    ? "stroke "
                                     : style.strokePaint ? "path and stroke "
                                                         : "path ";
            out.push_back(what +
                          ColourName(style.fillPaint ? style.fill.color : style.stroke.color, own));
        }
    }
    return out;
}

// A colour of an element's own, or of the group around it, reaches its art of every kind: the
// fill of a path and a rectangle, the stroke of a line, the characters of a point text (a run of
// characters in that colour) and an outlined glyph; the rest keep the formula's colour.
TEST(FormulaArt, ColoursOfTheirOwnReachEveryKindOfArt)
{
    const std::string svg =
        "<svg><defs><path id=\"MJX-1-MM-I-1D44E\" d=\"M0 0L500 0L500 400Z\"/></defs>"
        "<g fill=\"currentColor\" stroke=\"currentColor\" stroke-width=\"0\">"
        "<g fill=\"red\" stroke=\"red\"><use xlink:href=\"#MJX-1-MM-I-1D44E\"/>"
        "<path d=\"M0 0L10 0L10 10Z\"/><rect width=\"9\" height=\"2\"/>"
        "<line x2=\"100\" stroke-width=\"67\"/></g>"
        "<text fill=\"blue\" x=\"600\">\xED\x95\x9C\xEA\xB8\x80</text>"
        "<use xlink:href=\"#MJX-1-MM-I-1D44E\"/><rect width=\"9\" height=\"2\"/>"
        "<line x2=\"100\" stroke-width=\"67\"/></g></svg>";
    const std::vector<std::string> live = {"a red",        "path red",          "path red",
                                           "stroke red",   "\uD55C\uAE00 blue", "a formula",
                                           "path formula", "stroke formula"};
    std::vector<std::string> outlined = live;
    outlined[0] = "path red";
    outlined[5] = "path formula";
    for (const bool outline : {false, true}) {
        SCOPED_TRACE(outline ? "outlined" : "live");
        FormulaStage f;
        const Art* formula = f.Import(svg, outline);
        ASSERT_NE(formula, nullptr);
        EXPECT_EQ(PaintedShapes(f, *formula), outline ? outlined : live);
        // The coloured run is written out in its colour, the other letter in its style's.
        const std::string written = hostsim::WriteDocumentSvg(f.host, f.doc());
        EXPECT_NE(written.find("<tspan fill=\"#0000ff\">"), std::string::npos);
        if (!outline) {
            EXPECT_NE(written.find("<tspan fill=\"#ff0000\">a</tspan>"), std::string::npos);
        }
    }
}

// MathJax's dashed table rule keeps its dash in points; a dash too long for the host's float
// dash lengths draws the line solid rather than with an infinite dash.
TEST(FormulaArt, DashedRulesKeepFiniteDashes)
{
    struct Row {
        const char* name;
        const char* scale;
        double fontSize;
        int16_t dashes;
        double dash;  // in units of G
    };
    const Row rows[] = {
        {"as typeset", "1", 36.665, 2, 140},
        {"scaled past a float", "1e150", 36.665, 0, 0},
        {"a font size past a float", "1", 1e306, 0, 0},
    };
    for (const Row& row : rows) {
        FormulaStage f;
        f.plugin.styleSettings.fontSize = row.fontSize;
        const Art* formula = f.Import(std::string("<svg><g transform=\"scale(") + row.scale +
                                      ")\"><line class=\"mjx-dashed\" x1=\"0\" y1=\"0\" "
                                      "x2=\"1e-150\" y2=\"0\"/></g></svg>");
        ASSERT_NE(formula, nullptr) << row.name;
        ASSERT_EQ(formula->children.size(), 1u) << row.name;
        const DashStyle& dash = f.Child(*formula, 0)->style.stroke.dash;
        EXPECT_EQ(dash.length, row.dashes) << row.name;
        for (const float length : dash.array) EXPECT_TRUE(std::isfinite(length)) << row.name;
        EXPECT_FLOAT_EQ(dash.array[0], static_cast<float>(row.dash * f.G())) << row.name;
    }
}

// Clip groups go above the unclipped art in the order of their lists; each holds its members,
// then its clip rectangle; a nested svg's group is not clipped by the outer one.
TEST(FormulaArt, ClipGroupsLieAboveTheUnclippedArt)
{
    FormulaStage f;
    const Art* formula = f.Import(
        "<svg viewBox=\"0 0 100 100\"><rect width=\"1\" height=\"1\"/>"
        "<svg x=\"10\" y=\"10\" width=\"5\" height=\"5\" viewBox=\"0 0 5 5\"><rect width=\"2\" "
        "height=\"2\"/></svg></svg>"
        "<rect x=\"50\" width=\"1\" height=\"1\"/>");
    ASSERT_NE(formula, nullptr);
    ASSERT_EQ(formula->children.size(), 3u);
    EXPECT_EQ(f.Child(*formula, 0)->kind, ArtKind::Path);
    for (std::size_t i : {1u, 2u}) {
        const Art* group = f.Child(*formula, i);
        ASSERT_EQ(group->kind, ArtKind::Group) << i;
        EXPECT_TRUE(group->clipped) << i;
        ASSERT_EQ(group->children.size(), 2u) << i;
        EXPECT_FALSE(f.Child(*group, 0)->isClip) << i;
        const Art* mask = f.Child(*group, 1);
        EXPECT_TRUE(mask->isClip) << i;
        EXPECT_FALSE(mask->style.fillPaint) << i;
        EXPECT_FALSE(mask->style.strokePaint) << i;
    }
    // The second group clips to the nested svg: 5 units square at (10, 10).
    ArtworkRect bounds;
    ASSERT_TRUE(f.host.ArtBounds(f.doc(), *f.Child(*formula, 2), &bounds));
    EXPECT_NEAR(bounds.right - bounds.left, 5 * f.G(), 1e-12);
}

TEST(FormulaArt, EmptyOverflowingAndDocumentlessImports)
{
    FormulaStage f;
    // An SVG that draws nothing still gives its (empty) group.
    for (const char* svg : {"", "<svg/>", "<svg viewBox=\"0 0 1 1\"><g/></svg>"}) {
        const std::size_t before = f.doc().arts.size();
        const Art* formula = f.Import(svg);
        ASSERT_NE(formula, nullptr) << svg;
        const std::size_t made = f.doc().arts.size() - before;
        EXPECT_EQ(made, std::string(svg).find("viewBox") == std::string::npos ? 1u : 3u) << svg;
    }
    // Placed, this formula would reach past the largest double: nothing is put in.
    const std::size_t before = f.doc().arts.size();
    f.plugin.styleSettings.fontSize = 1e306;
    f.plugin.BuildArtFromMathJaxSvg("<svg><rect x=\"1e10\" width=\"1\" height=\"1\"/></svg>",
                                    false);
    EXPECT_EQ(f.doc().arts.size(), before);
    f.plugin.styleSettings.fontSize = std::nan("");
    f.plugin.BuildArtFromMathJaxSvg("<svg/>", false);
    EXPECT_EQ(f.doc().arts.size(), before);

    // Without a document nothing happens.
    hostsim::HostApp noDocument;
    f.plugin.styleSettings.fontSize = 36.665;
    f.plugin.BuildArtFromMathJaxSvg("<svg><rect width=\"1\" height=\"1\"/></svg>", false);
    EXPECT_TRUE(noDocument.Documents().empty());
}

TEST(FormulaArt, RemappedPointTextDecodesAndRemaps)
{
    FormulaStage f;
    f.plugin.fontRemap["HyhwpEQ"] = FontCharRanges{"HyhwpEQ", {97}, {123}, {57573}};
    f.plugin.fontRemap["Wide"] = FontCharRanges{"Wide", {65}, {0x10000}, {0xE000}};
    struct Case {
        const char* text;
        const char* font;
        std::u16string units;
    };
    const Case cases[] = {
        {"ab1", "HyhwpEQ",
         u"\uE0E5\uE0E6"
         u"1"},
        {"ab1", "LatinModernMathJax_Tauk-Italic", u"ab1"},
        // Characters of several bytes stay one character each, and are not remapped.
        {"\xED\x95\x9C\xC3\xA4z", "HyhwpEQ", u"\uD55C\u00E4\uE0FE"},
        // Only characters below U+0080 are remapped, whatever the font's ranges cover.
        {"A\xC3\xA4", "Wide", u"\uE000\u00E4"},
    };
    for (const Case& c : cases) {
        ArtHandle art = nullptr;
        f.plugin.MakeRemappedPointText(c.text, 10, 20, &art, c.font,
                                       f.plugin.formulaRegularStyleName);
        const Art* text = f.ArtOf(art);
        ASSERT_NE(text, nullptr) << c.text;
        EXPECT_EQ(text->text, c.units) << c.text << " " << c.font;
        EXPECT_EQ(text->anchor.x, 10);
        EXPECT_EQ(text->anchor.y, 20);
    }
}

// ---- The team's MathJax output ------------------------------------------------------------

bool AllFinite(const Art& a)
{
    std::vector<double> values = {a.anchor.x,  a.anchor.y,  a.matrix.a,
                                  a.matrix.b,  a.matrix.c,  a.matrix.d,
                                  a.matrix.tx, a.matrix.ty, a.style.stroke.width};
    for (const PathSegment& s : a.segments) {
        values.insert(values.end(), {s.p.x, s.p.y, s.in.x, s.in.y, s.out.x, s.out.y});
    }
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// The JSON of an art without its ids, which differ between two imports of the same formula.
hostsim::Json WithoutIds(hostsim::Json json)
{
    if (json.is_object()) {
        json.erase("id");
        for (auto& [key, value] : json.items()) value = WithoutIds(value);
    } else if (json.is_array()) {
        for (auto& value : json) value = WithoutIds(value);
    }
    return json;
}

// Every file under both settings: finite art, one point text per glyph use the table holds
// (none when outlined), and the browser's form of the file gives the same art.
TEST(FormulaArtFixtures, EveryFileImportsAndItsBrowserFormAgrees)
{
    const std::vector<std::string> names = FixtureNames();
    ASSERT_EQ(names.size(), 36u);
    for (const bool outline : {false, true}) {
        std::size_t texts = 0;
        for (const std::string& name : names) {
            FormulaStage f;
            const std::string svg = ReadFixture(name);
            const Art* formula = f.Import(svg, outline);
            ASSERT_NE(formula, nullptr) << name;
            for (const Art* a : f.Tree(*formula)) EXPECT_TRUE(AllFinite(*a)) << name;
            texts += f.TreeOf(*formula, ArtKind::Text).size();
            // (The document's arts move when art is added: the first is written out first.)
            const hostsim::Json imported = WithoutIds(f.ArtJson(*formula));
            const Art* browser = f.Import(BrowserForm(svg), outline);
            ASSERT_NE(browser, nullptr) << name;
            EXPECT_EQ(WithoutIds(f.ArtJson(*browser)), imported) << name;
        }
        EXPECT_EQ(texts, outline ? 0u : 311u);
    }
}

TEST(FormulaArtFixtures, QuadraticFormulaLandsWithItsTopLeftOnTheViewCentre)
{
    FormulaStage f;
    const double g = f.G();
    const Art* formula = f.Import(ReadFixture("quadratic_formula.svg"));
    ASSERT_NE(formula, nullptr);
    ASSERT_EQ(formula->children.size(), 1u);
    const Art* clip = f.Child(*formula, 0);
    EXPECT_TRUE(clip->clipped);
    const std::vector<const Art*> texts = f.TreeOf(*formula, ArtKind::Text);
    ASSERT_EQ(texts.size(), 13u);
    EXPECT_EQ(texts[0]->text, u"x");
    EXPECT_EQ(texts[0]->charStyle, StyleName(f.plugin.formulaItalicStyleName));
    EXPECT_NEAR(texts[0]->anchor.x, 300, 1e-9);
    EXPECT_NEAR(texts[0]->anchor.y, 400 - 1642 * g, 1e-9);
    // The clip rectangle: the outer viewBox from the view centre to the right and down.
    const ArtworkRect bounds = f.ClipRectangle(*clip);
    EXPECT_NEAR(bounds.left, 300, 1e-9);
    EXPECT_NEAR(bounds.top, 400, 1e-9);
    EXPECT_NEAR(bounds.right, 300 + 10164.7 * g, 1e-9);
    EXPECT_NEAR(bounds.bottom, 400 - 2339 * g, 1e-9);
}

TEST(FormulaArtFixtures, FractionBarsAndGlyphs)
{
    for (const bool outline : {false, true}) {
        FormulaStage f;
        const Art* formula = f.Import(ReadFixture("frac_sum.svg"), outline);
        ASSERT_NE(formula, nullptr);
        ASSERT_EQ(formula->children.size(), 1u);
        const Art* clip = f.Child(*formula, 0);
        std::size_t texts = 0, rects = 0, glyphs = 0;
        for (std::size_t i = 0; i + 1 < clip->children.size(); ++i) {
            const Art* a = f.Child(*clip, i);
            if (a->kind == ArtKind::Text) {
                ++texts;
            } else if (a->kind == ArtKind::Path && a->segments.size() == 4 && a->closed &&
                       Sorvane::IsStraightSegmentRecord(a->segments[0])) {
                ++rects;
            } else {
                ++glyphs;
            }
        }
        EXPECT_EQ(texts, outline ? 0u : 8u) << outline;
        EXPECT_EQ(rects, 3u) << outline;
        EXPECT_EQ(glyphs, outline ? 8u : 0u) << outline;
    }
}

// Imports the fixture live and then with outlined letters, each into a fresh stage, and runs
// check(stage, formula group, outlined) under a trace of the file and the way.
template <class Check>
void ForBothImports(const std::string& file, const Check& check)
{
    for (const bool outline : {false, true}) {
        SCOPED_TRACE(file + (outline ? " outlined" : " live"));
        FormulaStage f;
        const Art* formula = f.Import(ReadFixture(file), outline);
        ASSERT_NE(formula, nullptr);
        check(f, *formula, outline);
    }
}

// Coloured boxes as MathJax writes them (tests/data/formula/coloured): the background rect of
// \colorbox and \fcolorbox comes first in its group and is filled with its own colour below the
// x, and a rule in \color{red} is filled red. Bounds are formula units from the viewBox's
// top-left corner, which lands on the view centre.
TEST(FormulaArtFixtures, ColouredBoxesAndRulesKeepTheirColour)
{
    struct Row {
        const char* file;
        double red, green, blue;
        double left, top, right, bottom;  // of the filled rect, in formula units
        std::size_t shapes;               // drawn shapes besides the letter and the clip
        bool hasX;
    };
    const Row rows[] = {
        {"coloured/colorbox_yellow.svg", 1, 1, 0, 0, 0, 1080.5, 983.5, 1, true},
        // The red frame's four polygons are drawn too, after the box.
        {"coloured/fcolorbox_frame.svg", 1, 1, 0, 0, 0.1, 1301.5, 1204.6, 5, true},
        {"coloured/rule_red.svg", 1, 0, 0, 0, 0, 2000, 500, 1, false},
    };
    for (const Row& row : rows) {
        ForBothImports(row.file, [&](FormulaStage& f, const Art& formula, bool outline) {
            ASSERT_EQ(formula.children.size(), 1u);
            const Art* clip = f.Child(formula, 0);
            const std::size_t letters = row.hasX ? 1 : 0;
            ASSERT_EQ(clip->children.size(), row.shapes + letters + 1) << "and the clip rectangle";
            const Art* box = f.Child(*clip, 0);
            ASSERT_EQ(box->kind, ArtKind::Path);
            EXPECT_TRUE(box->style.fillPaint);
            EXPECT_FALSE(box->style.strokePaint);
            const Color& c = box->style.fill.color;
            EXPECT_EQ(c.kind, kThreeColor);
            EXPECT_EQ(c.red, row.red);
            EXPECT_EQ(c.green, row.green);
            EXPECT_EQ(c.blue, row.blue);
            const double g = f.G();
            const hostsim::Json bounds = f.ArtJson(*box)["bounds"];
            const double expected[4] = {300 + row.left * g, 400 - row.top * g, 300 + row.right * g,
                                        400 - row.bottom * g};
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(bounds[k].get<double>(), expected[k], 1e-9);
            if (!row.hasX) return;
            // The x comes last, above the box, and inside it.
            const Art* x = f.Child(*clip, clip->children.size() - 2);
            EXPECT_EQ(x->kind, outline ? ArtKind::Path : ArtKind::Text);
            if (!outline) {
                EXPECT_EQ(x->text, u"x");
            }
            const hostsim::Json glyph = f.ArtJson(*x)["bounds"];
            EXPECT_GT(glyph[0].get<double>(), expected[0]);
            EXPECT_LT(glyph[2].get<double>(), expected[2]);
            if (outline) {  // (a live text's bounds take in the font's whole height)
                EXPECT_LT(glyph[1].get<double>(), expected[1]);
                EXPECT_GT(glyph[3].get<double>(), expected[3]);
            }
        });
    }
}

// Colours written in real formulas (MathJax 4 and, for names ending _v3, MathJax 3, whose glyph
// ids the glyph table does not know: its letters are always outlines): every glyph, frame
// polygon and rule inside \color, \textcolor or \fcolorbox is in its colour, everything else
// in the formula's.
TEST(FormulaArtFixtures, ColouredFormulasPaintEachShapeInItsColour)
{
    using Shapes = std::vector<std::string>;
    const Shapes redSquare = {"path red", "path red", "path red", "path red"};
    const Shapes frame = {"path yellow", "path red", "path red",
                          "path red",    "path red", "path formula"};
    const Shapes blueA = {"path blue", "path formula", "path formula"};
    const Shapes greenRoot = {"path green", "path green", "path green"};
    const Shapes redBar = {"path red", "path red", "path red"};
    struct Row {
        const char* file;
        Shapes live;
        Shapes outlined;  // empty: as live
    };
    const Row rows[] = {
        // \color{red}{x^2}+1: \color switches, so the +1 is red too.
        {"coloured/color_x_squared.svg", {"x red", "2 red", "+ red", "1 red"}, redSquare},
        {"coloured/color_x_squared_v3.svg", redSquare, {}},
        {"coloured/fcolorbox_frame.svg",
         {"path yellow", "path red", "path red", "path red", "path red", "x formula"},
         frame},
        {"coloured/fcolorbox_frame_v3.svg", frame, {}},
        {"coloured/frac_blue_numerator.svg", {"a blue", "b formula", "path formula"}, blueA},
        {"coloured/frac_blue_numerator_v3.svg", blueA, {}},
        // The radical sign is not in the glyph table; the vinculum is a rule.
        {"coloured/textcolor_sqrt.svg", {"path green", "2 green", "path green"}, greenRoot},
        {"coloured/textcolor_sqrt_v3.svg", greenRoot, {}},
        // The bar is drawn inside a nested svg, in its own clip group.
        {"coloured/overline_red.svg", {"A red", "B red", "path red"}, redBar},
        {"coloured/overline_red_v3.svg", redBar, {}},
        {"coloured/colorbox_yellow.svg",
         {"path yellow", "x formula"},
         {"path yellow", "path formula"}},
        {"coloured/rule_red.svg", {"path red"}, {}},
        {"color_coefficient.svg",
         {"3 red", "x formula", "+ formula", "2 formula", "= formula", "1 formula", "1 formula"},
         {"path red", "path formula", "path formula", "path formula", "path formula",
          "path formula", "path formula"}},
    };
    for (const Row& row : rows) {
        ForBothImports(row.file, [&](FormulaStage& f, const Art& formula, bool outline) {
            EXPECT_EQ(PaintedShapes(f, formula),
                      outline && !row.outlined.empty() ? row.outlined : row.live);
        });
    }
}

TEST(FormulaArtFixtures, FramesAndCancelLinesAreStroked)
{
    struct Row {
        const char* file;
        std::size_t openStrokes;
        std::size_t closedStrokes;
        double width;
        std::size_t filled;
    };
    const Row rows[] = {
        {"boxed_solution.svg", 0, 1, 67, 0},
        {"value_table.svg", 4, 1, 70, 0},
        {"cancel_fraction.svg", 2, 0, 67, 4},
    };
    for (const Row& row : rows) {
        FormulaStage f;
        const Art* formula = f.Import(ReadFixture(row.file));
        ASSERT_NE(formula, nullptr) << row.file;
        std::size_t open = 0, closed = 0, filled = 0;
        for (const Art* a : f.TreeOf(*formula, ArtKind::Path)) {
            if (a->isClip) continue;
            if (a->style.fillPaint) ++filled;
            if (!a->style.strokePaint) continue;
            EXPECT_FALSE(a->style.fillPaint) << row.file;
            EXPECT_NEAR(a->style.stroke.width, row.width * f.G(), 1e-12) << row.file;
            ++(a->closed ? closed : open);
        }
        EXPECT_EQ(open, row.openStrokes) << row.file;
        EXPECT_EQ(closed, row.closedStrokes) << row.file;
        // No frame is painted solid; the cancelled fraction's bars and dots are.
        EXPECT_EQ(filled, row.filled) << row.file;
    }
}

// The cancel arrow (relative steps turned about a centre) keeps within the formula's width, as
// does the arrow glyph of \to.
TEST(FormulaArtFixtures, CancelArrowStaysInsideTheFormula)
{
    FormulaStage f;
    const Art* formula = f.Import(ReadFixture("cancelto_limit.svg"));
    ASSERT_NE(formula, nullptr);
    std::size_t paths = 0;
    for (const Art* a : f.TreeOf(*formula, ArtKind::Path)) {
        if (a->isClip) continue;
        ++paths;
        for (const PathSegment& s : a->segments) {
            EXPECT_GE(s.p.x, 300 - 1e-9);
            EXPECT_LE(s.p.x, 300 + 7332.9 * f.G() + 1e-9);
        }
    }
    EXPECT_EQ(paths, 2u);
}

}  // namespace

// ---- Tags and text runs (tests/data/formula/tags-and-text) ---------------------------------

namespace tagged {

// A point in formula units, from the top-left corner of the formula's box, y down.
struct UnitPoint {
    double x = 0;
    double y = 0;
};

UnitPoint ToUnits(FormulaStage& f, double x, double y)
{
    return {(x - 300) / f.G(), (400 - y) / f.G()};
}

// Formulas with tags as MathJax writes them: the equation and its tags in nested svgs one unit
// wide that a browser fits into the formula's width, the equation in the middle, the tags at the
// right. Imported live and outlined, the formula's clip is its box (data-mjx-viewBox) from the
// view centre to the right and down. Outlined, its glyphs cover what a browser draws: the ink box
// of a rendering by an SVG renderer (the root sized at 8 px per ex, as MathJax typeset it),
// within its pixels (2.8 units) and the slack of the outlines' handles. Live, the letters stand
// where the SVG's numbers put them (the viewBox slot's place in its viewport), on baselines 750
// below the top and 1300 apart.
TEST(FormulaArtFixtures, TaggedFormulasLieAsABrowserShowsThem)
{
    struct Letter {
        const char16_t* text;
        double x;
        double y;
    };
    struct Row {
        const char* file;
        double width;
        double height;
        double ink[4];  // left, top, right, bottom
        std::vector<Letter> letters;
    };
    const Row rows[] = {
        {"tag_number.svg",
         4728,
         1000,
         {2108.1, 2.8, 4628.0, 997.4},
         {{u"x", 2077.5, 750}, {u"(", 3449, 750}, {u"1", 3838, 750}, {u")", 4338, 750}}},
        {"tag_hangul.svg",
         9774,
         1000,
         {2608.2, 2.8, 9673.2, 997.4},
         {{u"y", 2577.5, 750},
          {u"1", 6695.5, 750},
          {u"(", 7995, 750},
          {u"\uAC00", 8384, 750},
          {u")", 9384, 750}}},
        {"align_tags.svg",
         8274,
         2300,
         {2104.8, 2.8, 8170.7, 2298.2},
         {{u"x", 2077.5, 750},
          {u"x", 2077.5, 2050},
          {u"(", 6995, 750},
          {u"1", 7384, 750},
          {u"(", 6995, 2050},
          {u"2", 7384, 2050}}},
    };
    for (const Row& row : rows) {
        ForBothImports(
            std::string("tags-and-text/") + row.file,
            [&](FormulaStage& f, const Art& formula, bool outline) {
                ASSERT_EQ(formula.children.size(), 1u) << "everything in the box's clip group";
                const Art* clip = f.Child(formula, 0);
                EXPECT_TRUE(clip->clipped);
                ArtworkRect box;
                ASSERT_TRUE(
                    f.host.ArtBounds(f.doc(), *f.Child(*clip, clip->children.size() - 1), &box));
                EXPECT_NEAR(box.left, 300, 1e-9);
                EXPECT_NEAR(box.top, 400, 1e-9);
                EXPECT_NEAR(box.right, 300 + row.width * f.G(), 1e-9);
                EXPECT_NEAR(box.bottom, 400 - row.height * f.G(), 1e-9);
                if (outline) {
                    double drawn[4] = {INFINITY, INFINITY, -INFINITY, -INFINITY};
                    for (const Art* a : f.TreeOf(formula, ArtKind::Path)) {
                        if (a->isClip) continue;
                        for (const PathSegment& s : a->segments) {
                            for (const ArtworkPoint& p : {s.p, s.in, s.out}) {
                                const UnitPoint u = ToUnits(f, p.x, p.y);
                                drawn[0] = std::min(drawn[0], u.x);
                                drawn[1] = std::min(drawn[1], u.y);
                                drawn[2] = std::max(drawn[2], u.x);
                                drawn[3] = std::max(drawn[3], u.y);
                            }
                        }
                    }
                    for (int k = 0; k < 4; ++k) EXPECT_NEAR(drawn[k], row.ink[k], 4) << k;
                    return;
                }
                std::vector<std::string> missing;
                const std::vector<const Art*> texts = f.TreeOf(formula, ArtKind::Text);
                for (const Letter& letter : row.letters) {
                    const auto at = std::find_if(texts.begin(), texts.end(), [&](const Art* t) {
                        const UnitPoint u = ToUnits(f, t->anchor.x, t->anchor.y);
                        return t->text == letter.text && std::fabs(u.x - letter.x) < 0.5 &&
                               std::fabs(u.y - letter.y) < 0.5;
                    });
                    if (at == texts.end()) {
                        missing.push_back(platform::Utf16ToUtf8(letter.text) + " at " +
                                          Number(letter.x) + " " + Number(letter.y));
                    }
                }
                EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
            });
    }
}

// Text runs as MathJax writes them (characters its fonts lack, in <text>): live text in the
// document's default text font when the label fonts are the formula's, in the weight and style
// the run asks for by the host's faux styles, at the run's place and size (884 of 1000), live
// even when letters are outlined; the formula's glyphs around them are as ever.
TEST(FormulaArtFixtures, TextRunsAreLiveTextInATextFace)
{
    struct Run {
        const char16_t* text;
        double x;
        const char* json;  // the text's JSON besides its anchor: style, font, size, faux styles
    };
    const char* regular = R"({"charStyle":"FormulaText","font":"","size":32.2652,"faux":[]})";
    struct Row {
        const char* file;
        std::vector<Run> runs;
        std::size_t glyphs;  // live glyph texts besides the runs
    };
    const Row rows[] = {
        {"text_hangul_area.svg", {{u"\uB113\uC774", 0, regular}}, 0},
        {"text_hangul_formula.svg",
         {{u"\uBC11\uBCC0", 1978.6, regular}, {u"\uB192\uC774", 5201, regular}},
         2},
        {"text_bold_italic.svg",
         {{u"\uAD75\uAC8C", 0,
           R"({"charStyle":"FormulaTextFauxBold","font":"","size":32.2652,"faux":["bold"]})"},
          {u"\uAE30\uC6B8\uC784", 3222.4,
           R"({"charStyle":"FormulaTextFauxItalic","font":"","size":32.2652,"faux":["italic"]})"}},
         1},
    };
    for (const Row& row : rows) {
        ForBothImports(std::string("tags-and-text/") + row.file,
                       [&](FormulaStage& f, const Art& formula, bool outline) {
                           std::vector<const Art*> runs;
                           std::size_t glyphs = 0;
                           for (const Art* t : f.TreeOf(formula, ArtKind::Text)) {
                               if (t->charStyle.find(u"FormulaText") != std::u16string::npos) {
                                   runs.push_back(t);
                               } else {
                                   ++glyphs;
                               }
                           }
                           EXPECT_EQ(glyphs, outline ? 0 : row.glyphs);
                           ASSERT_EQ(runs.size(), row.runs.size());
                           for (std::size_t i = 0; i < runs.size(); ++i) {
                               const Art& t = *runs[i];
                               EXPECT_EQ(t.text, row.runs[i].text) << i;
                               const tagged::UnitPoint u =
                                   tagged::ToUnits(f, t.anchor.x, t.anchor.y);
                               EXPECT_NEAR(u.x, row.runs[i].x, 1e-6) << i;
                               EXPECT_NEAR(u.y, 750, 1e-6) << i;
                               hostsim::Json json = f.ArtJson(t);
                               hostsim::Json faux = hostsim::Json::array();
                               if (json.contains("fauxBold")) faux.push_back("bold");
                               if (json.contains("fauxItalic")) faux.push_back("italic");
                               const hostsim::Json seen = {
                                   {"charStyle", json["charStyle"]},
                                   {"font", json["font"]},
                                   {"size", std::round(json["size"].get<double>() * 1e4) / 1e4},
                                   {"faux", faux}};
                               EXPECT_EQ(seen.dump(), row.runs[i].json) << i;
                           }
                       });
    }
}

// With a label font of a family that has a bold and an italic face, the runs take those faces.
TEST(FormulaArtFixtures, TextRunsTakeTheFacesOfALabelFontsFamily)
{
    FormulaStage f;
    f.host.SetFonts({{"LatinModernMathJax_Tauk-Regular", "LM Roman 10 Regular"},
                     {"LatinModernMathJax_Tauk-Italic", "LM Roman 10 Italic"},
                     {"NotoSansKR-Regular", "Noto Sans KR Regular"},
                     {"NotoSansKR-Bold", "Noto Sans KR Bold"},
                     {"NotoSansKR-Italic", "Noto Sans KR Italic"}});
    f.plugin.FindFormulaFonts();
    f.plugin.styleSettings.oFont = "NotoSansKR-Regular";
    f.plugin.styleSettings.oFontIsStandard = 0;
    f.plugin.FindAxisLabelFonts();
    std::vector<std::string> seen;
    for (const char* file : {"text_hangul_area.svg", "text_bold_italic.svg"}) {
        const Art* formula = f.Import(ReadFixture(std::string("tags-and-text/") + file));
        ASSERT_NE(formula, nullptr);
        for (const Art* t : f.TreeOf(*formula, ArtKind::Text)) {
            const hostsim::Json json = f.ArtJson(*t);
            seen.push_back(
                json["text"].get<std::string>() + " " + json["font"].get<std::string>() +
                (json.contains("fauxBold") || json.contains("fauxItalic") ? " faux" : ""));
        }
    }
    const std::vector<std::string> expected = {
        "\xEB\x84\x93\xEC\x9D\xB4 NotoSansKR-Regular", "\xEA\xB5\xB5\xEA\xB2\x8C NotoSansKR-Bold",
        "+ LatinModernMathJax_Tauk-Regular",
        "\xEA\xB8\xB0\xEC\x9A\xB8\xEC\x9E\x84 NotoSansKR-Italic"};
    EXPECT_EQ(seen, expected);
}

// Circled digits, which MathJax sets as text runs in 600 units a character, are wider in a text
// face; at the right edge of the formula's box (the ③ of a sum, a tag) the clip still shows all
// of each: every run lies across within the clip rectangle of its clip group, with an em of
// advance a character from its anchor, live and outlined. (Up and down MathJax's box holds
// them; the host's line box of a run reaches below it, where no ink is.)
TEST(FormulaArtFixtures, CircledDigitsShowWholeInsideTheFormulasClip)
{
    // The runs inside the clip group, each checked against the group's clip rectangle.
    const auto runsWithin = [](FormulaStage& f, const Art& group) {
        std::vector<std::u16string> runs;
        const ArtworkRect clip = f.ClipRectangle(group);
        for (const Art* t : f.TreeOf(group, ArtKind::Text)) {
            if (t->charStyle.find(u"FormulaText") == std::u16string::npos) continue;
            runs.push_back(t->text);
            ArtworkRect box;
            EXPECT_TRUE(f.host.ArtBounds(f.doc(), *t, &box));
            EXPECT_GE(box.left, clip.left - 1e-9);
            EXPECT_LE(box.right, clip.right + 1e-9);
            const double size = f.ArtJson(*t)["size"].get<double>();
            EXPECT_GE(clip.right + 1e-9, t->anchor.x + size * static_cast<double>(t->text.size()));
        }
        return runs;
    };
    const struct {
        const char* file;
        std::vector<std::u16string> runs;
    } rows[] = {
        {"circled_sum.svg", {u"\u2460", u"\u2461", u"\u2462"}},
        {"tag_circled_limit.svg", {u"\u2460"}},
    };
    for (const auto& row : rows) {
        ForBothImports(std::string("tags-and-text/") + row.file,
                       [&](FormulaStage& f, const Art& formula, bool) {
                           std::vector<std::u16string> seen;
                           for (const Art* group : f.TreeOf(formula, ArtKind::Group)) {
                               if (!group->clipped) continue;
                               for (const std::u16string& run : runsWithin(f, *group))
                                   seen.push_back(run);
                           }
                           EXPECT_EQ(seen, row.runs);
                       });
    }
}

// The formula's clip is widened only sideways and only where a run needs it: its top and bottom
// stay those of MathJax's box, and formulas whose runs fit (Hangul text, a Hangul tag) keep the
// box as it is, live and outlined.
TEST(FormulaArtFixtures, TheClipWidensOnlyWhereARunNeedsIt)
{
    const struct {
        const char* file;
        double width;
        double height;
        bool widened;
    } rows[] = {
        {"circled_sum.svg", 4356, 950, true},         {"tag_circled_limit.svg", 8672, 2086.5, true},
        {"text_hangul_area.svg", 2000, 950, false},   {"text_hangul_formula.svg", 7201, 950, false},
        {"text_bold_italic.svg", 6222.4, 950, false}, {"tag_hangul.svg", 9774, 1000, false},
    };
    for (const auto& row : rows) {
        ForBothImports(std::string("tags-and-text/") + row.file,
                       [&](FormulaStage& f, const Art& formula, bool) {
                           ASSERT_EQ(formula.children.size(), 1u);
                           const ArtworkRect clip = f.ClipRectangle(*f.Child(formula, 0));
                           EXPECT_NEAR(clip.left, 300, 1e-9);
                           EXPECT_NEAR(clip.top, 400, 1e-9);
                           EXPECT_NEAR(clip.bottom, 400 - row.height * f.G(), 1e-9);
                           const double right = 300 + row.width * f.G();
                           if (row.widened) {
                               EXPECT_GT(clip.right, right + 1);
                           } else {
                               EXPECT_NEAR(clip.right, right, 1e-9);
                           }
                       });
    }
}

// Formulas that end in an accent show whole: the clip rectangle reaches the far side of the
// hat, bar or dots (and the j's tail on the left), live and outlined; outlined, every anchor of
// every letter lies inside it. Units from the viewBox's top-left corner on the view centre.
TEST(FormulaArtFixtures, AccentsPastTheViewBoxShowWhole)
{
    const struct {
        const char* file;
        double left, right, height;
    } rows[] = {
        {"hat_j.svg", -13, 582, 1247},
        {"bar_y.svg", 0, 619, 883},
        {"tilde_y.svg", 0, 605, 945},
        {"ddot_y.svg", 0, 576, 947},
        {"vector_hat_units.svg", 0, 5421.5, 1247},
        {"mean_bar.svg", 0, 7017.5, 2039},
    };
    for (const auto& row : rows) {
        ForBothImports(std::string("accents/") + row.file,
                       [&](FormulaStage& f, const Art& formula, bool outline) {
                           ASSERT_EQ(formula.children.size(), 1u);
                           const Art* group = f.Child(formula, 0);
                           const ArtworkRect clip = f.ClipRectangle(*group);
                           EXPECT_NEAR(clip.left, 300 + row.left * f.G(), 1e-9);
                           EXPECT_NEAR(clip.right, 300 + row.right * f.G(), 1e-9);
                           EXPECT_NEAR(clip.top, 400, 1e-9);
                           EXPECT_NEAR(clip.bottom, 400 - row.height * f.G(), 1e-9);
                           if (!outline) return;
                           int anchors = 0;
                           for (const Art* path : f.TreeOf(*group, ArtKind::Path)) {
                               if (path->isClip) continue;
                               for (const auto& segment : path->segments) {
                                   ++anchors;
                                   EXPECT_GE(segment.p.x, clip.left - 1e-9);
                                   EXPECT_LE(segment.p.x, clip.right + 1e-9);
                                   EXPECT_GE(segment.p.y, clip.bottom - 1e-9);
                                   EXPECT_LE(segment.p.y, clip.top + 1e-9);
                               }
                           }
                           EXPECT_GT(anchors, 0);
                       });
    }
}

// The browser's form of each file (no xmlns on the nested svgs, end tags for empty elements)
// imports into the same art, live and outlined.
TEST(FormulaArtFixtures, TagsAndTextImportAlikeFromTheirBrowserForm)
{
    for (const char* file : {"tag_number.svg", "tag_hangul.svg", "align_tags.svg",
                             "text_hangul_area.svg", "text_hangul_formula.svg",
                             "text_bold_italic.svg", "circled_sum.svg", "tag_circled_limit.svg"}) {
        const std::string svg = ReadFixture(std::string("tags-and-text/") + file);
        for (const bool outline : {false, true}) {
            FormulaStage f;
            const Art* formula = f.Import(svg, outline);
            ASSERT_NE(formula, nullptr) << file;
            for (const Art* a : f.Tree(*formula)) EXPECT_TRUE(AllFinite(*a)) << file;
            const hostsim::Json imported = WithoutIds(f.ArtJson(*formula));
            const Art* browser = f.Import(BrowserForm(svg), outline);
            ASSERT_NE(browser, nullptr) << file;
            EXPECT_EQ(WithoutIds(f.ArtJson(*browser)), imported) << file << " " << outline;
        }
    }
}

}  // namespace tagged
