/*
 * Tests the SVG geometry helpers: reading a leading number, scanning one path command into a
 * letter and its numbers, splitting path data into command texts, parsing a transform list into a
 * Matrix4, and mapping command numbers, arcs, whole paths and rect attributes through such a
 * matrix. Most tests are tables of rows run in a loop, with each row's input streamed into its
 * failure message. Two tests draw random inputs from fixed seeds, so a failure repeats on every
 * run. One test ties the two mapping routes together: steps scanned once and mapped with
 * TransformPathSteps must equal what TransformPathCommands gives from the texts.
 */
#include "formula/SvgGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// Absolute tolerance for numbers that come out of matrix arithmetic, where exact equality would
// fail on rounding.
constexpr double kNumberTolerance = 1e-9;

void ExpectNumbers(const std::vector<double>& actual, const std::vector<double>& expected,
                   const std::string& name)
{
    // An ASSERT here only returns from this helper, but it keeps the loop from indexing expected
    // past its end when the sizes differ.
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], kNumberTolerance) << name << " number " << i;
    }
}

TEST(SvgGeometry, ReadsLeadingNumbers)
{
    struct Row {
        const char* text;
        double value;
    };
    // A unit or other trailing text is ignored ("884px" reads 884), an incomplete exponent keeps
    // the mantissa ("1e+" reads 1), a second point ends the number ("1.5.5" reads 1.5), and text
    // with no digits, hex, inf, nan or a value outside the double range reads 0.
    const Row rows[] = {
        {"12", 12},   {"  -3.5e2px", -350}, {"+.5", 0.5}, {"5.", 5},  {"884px", 884}, {"1e", 1},
        {"1e+", 1},   {"2E-1", 0.2},        {"", 0},      {"abc", 0}, {"-", 0},       {".", 0},
        {"- 5", 0},   {"0x10", 0},          {"inf", 0},   {"nan", 0}, {"1e999", 0},   {"-1e999", 0},
        {"\t\n7", 7}, {"1.5.5", 1.5},
    };
    // Exact comparison: "2E-1" must give the very double the literal 0.2 gives.
    for (const Row& row : rows) EXPECT_EQ(ReadLeadingNumber(row.text), row.value) << row.text;
}

TEST(SvgGeometry, ScansCommands)
{
    struct Row {
        const char* text;
        const char* letter;
        std::vector<double> numbers;
    };
    // A sign starts a new number with no separator ("M10-5" gives 10 and -5), so does a second
    // point ("l1..5" gives 1 and .5); text without a letter gets the letter "#onlyConst"; a sign
    // cut off from its digits reads 0 ("M - 5" gives 0 and 5).
    const std::vector<Row> rows = {
        {"M10-5", "M", {10, -5}},
        {"M 10 20", "M", {10, 20}},
        {"C1,2 3,4 5,6", "C", {1, 2, 3, 4, 5, 6}},
        {"1.5.5", "#onlyConst", {1.5, 0.5}},
        {"0 -750 2000 1000", "#onlyConst", {0, -750, 2000, 1000}},
        {"L-.5-.5", "L", {-0.5, -0.5}},
        {"l1..5", "l", {1, 0.5}},
        {"M - 5", "M", {0, 5}},
        {"M+3", "M", {3}},
        {"  Z  ", "Z", {}},
        {"a 25 25 0 0,1 0 50", "a", {25, 25, 0, 0, 1, 0, 50}},
        {"", "#onlyConst", {}},
    };
    for (const Row& row : rows) {
        // A fresh command for each row, so each row checks only what one scan writes.
        PathCommand command;
        ScanPathCommand(row.text, command);
        EXPECT_EQ(command.letter, row.letter) << row.text;
        EXPECT_EQ(command.numbers, row.numbers) << row.text;
    }
}

// Every number a path writes reads as the nearest double, bit for bit: short integers and
// decimals (read on a fast road) as much as long ones, with a point anywhere or none, signed.
TEST(SvgGeometry, ScannedNumbersAreTheNearestDoubles)
{
    std::mt19937_64 random(80);
    // Up to 19 digits, past 2^53, below which every integer is exact in a double, so inputs that
    // need rounding occur.
    std::uniform_int_distribution<int> length(1, 19);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> coin(0, 1);
    for (int trial = 0; trial < 20000; ++trial) {
        const int n = length(random);
        std::string text = coin(random) != 0 ? "-" : "";
        // The point position runs 0..n, but the digit loop only reaches n-1, so position n gives
        // no point; e.g. n = 3 with point 0 and heads gives ".123", with point 3 gives "123".
        const int point = std::uniform_int_distribution<int>(0, n)(random);
        for (int i = 0; i < n; ++i) {
            if (i == point && coin(random) != 0) text += '.';
            text += static_cast<char>('0' + digit(random));
        }
        PathCommand command;
        // The "L" makes the text the single number of a lineto.
        ScanPathCommand("L" + text, command);
        ASSERT_EQ(command.numbers.size(), 1u) << text;
        const double expected = std::strtod(text.c_str(), nullptr);
        EXPECT_EQ(command.numbers[0], expected) << text;
        // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign is checked apart: "-0" or "-.00"
        // must read as negative zero.
        EXPECT_EQ(std::signbit(command.numbers[0]), std::signbit(expected)) << text;
    }
}

TEST(SvgGeometry, TokenizesPathData)
{
    struct Row {
        const char* text;
        std::vector<std::string> commands;
    };
    // A command text runs from its letter to the next letter, trailing spaces kept; numbers before
    // the first letter are dropped; an exponent's "e" counts as a letter, so "1e-5" is split.
    const std::vector<Row> rows = {
        {"M 10 20 L 30 40 Z", {"M 10 20 ", "L 30 40 ", "Z"}},
        {"M527 376C527 428 468 442Z", {"M527 376", "C527 428 468 442", "Z"}},
        {"", {}},
        {"10 20", {}},
        {"10 20 M1 2", {"M1 2"}},
        {"M 1e-5 2", {"M 1", "e-5 2"}},
    };
    for (const Row& row : rows) {
        // The list starts with "kept" to show that tokenizing appends and leaves earlier entries
        // alone.
        std::vector<std::string> commands{"kept"};
        TokenizePathData(row.text, commands);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), row.commands.begin(), row.commands.end());
        EXPECT_EQ(commands, expected) << row.text;
    }
}

TEST(SvgGeometry, ParsesTransformLists)
{
    struct Row {
        const char* text;
        double x, y;              // a point
        double expectX, expectY;  // where the transform takes it
    };
    // Transforms apply right to left: "translate(605,-150) scale(0.707)" takes (1000,0) to (707 +
    // 605, -150). A missing argument reads 0, rotate's centre stays fixed, and a wrong argument
    // count, an unknown name or a space before "(" leaves the point unmoved. An unclosed last
    // entry is dropped while the earlier ones stay, so (1,0) goes to (6,0).
    const Row rows[] = {
        {"", 3, 4, 3, 4},
        {"translate(5)", 0, 0, 5, 0},
        {"translate(605,-150)", 0, 0, 605, -150},
        {"translate(1836.5, 0)", 1, 1, 1837.5, 1},
        {"translate(10 20)", 0, 0, 10, 20},
        {"translate(0,250) translate(0 250)", 0, 0, 0, 500},
        {"translate(,7)", 0, 0, 0, 7},
        {"translate(1e1,-2.5E-1)", 0, 0, 10, -0.25},
        {"translate(605,-150) scale(0.707)", 1000, 0, 1312, -150},
        {"scale(2)", 1, 1, 2, 2},
        {"scale(1,-1)", 3, 4, 3, -4},
        {"scale(2,3,4)", 1, 1, 1, 1},
        {"scale()", 1, 1, 1, 1},
        {"rotate(90)", 1, 0, 0, 1},
        {"rotate(90 10 0)", 10, 10, 0, 0},
        {"rotate(90, 10, 0)", 10, 10, 0, 0},
        {"rotate(38.378 548.6 215.5)", 548.6, 215.5, 548.6, 215.5},
        {"matrix(1 0 0 -1 0 0)", 2, 3, 2, -3},
        {"matrix(1,2,3,4,5,6)", 1, 1, 9, 12},
        {"matrix(2 0 0 2)", 1, 1, 1, 1},
        {"skewX(45)", 0, 1, 1, 1},
        {"skewY(45)", 1, 0, 1, 1},
        {"shear(3)", 1, 1, 1, 1},
        {"translate (5,0)", 1, 1, 1, 1},
        {"translate(1,0),scale(2)", 1, 0, 2, 0},
        {"translate(5,0) scale(2", 1, 0, 6, 0},
        {"scale(1,-1) translate(0,750)", 0, 0, 0, -750},
    };
    for (const Row& row : rows) {
        const Vec3 p = ParseTransformAttribute(row.text).TransformPoint(Vec3(row.x, row.y, 0));
        EXPECT_NEAR(p.x, row.expectX, kNumberTolerance) << row.text;
        EXPECT_NEAR(p.y, row.expectY, kNumberTolerance) << row.text;
    }
}

TEST(SvgGeometry, TransformsNumbersByLetter)
{
    struct Row {
        const char* name;
        const char* letter;
        std::vector<double> numbers;
        std::vector<double> expected;
    };
    // Points go to (5 + 2x, 7 - 3y), directions to (2x, -3y).
    const Matrix4 matrix = ParseTransformAttribute("translate(5,7) scale(2,-3)");
    // Absolute letters, bare numbers and unknown letters map as points, relative ones as
    // directions. H maps each number as an x alone (1 gives 5 + 2 = 7, 2 gives 9), V as a y (1
    // gives 7 - 3 = 4).
    const std::vector<Row> rows = {
        {"absolute pair", "M", {1, 2}, {7, 1}},
        {"relative moveto", "m", {1, 2}, {2, -6}},
        {"absolute pairs", "L", {1, 2, 3, 4}, {7, 1, 11, -5}},
        {"relative lineto", "l", {1, 2}, {2, -6}},
        {"absolute cubic", "C", {0, 0, 1, 1, 2, 2}, {5, 7, 7, 4, 9, 1}},
        {"relative cubic", "c", {0, 0, 1, 1, 2, 2}, {0, 0, 2, -3, 4, -6}},
        {"relative smooth and quadratic", "q", {1, 1, 2, 2}, {2, -3, 4, -6}},
        {"horizontal", "H", {1, 2}, {7, 9}},
        {"relative horizontal", "h", {1}, {2}},
        {"vertical", "V", {1}, {4}},
        {"relative vertical", "v", {1}, {-3}},
        {"close", "Z", {}, {}},
        {"bare numbers", "#onlyConst", {1, 2}, {7, 1}},
        {"unknown letter", "e", {1, 2}, {7, 1}},
        {"a last number without partner is dropped", "L", {1, 2, 3}, {7, 1}},
    };
    for (const Row& row : rows) {
        // Built by hand, not scanned, so only the mapping is tested; the letter must come out
        // unchanged.
        PathCommand command{row.letter, row.numbers};
        TransformPathNumbers(command, matrix);
        EXPECT_EQ(command.letter, row.letter) << row.name;
        ExpectNumbers(command.numbers, row.expected, row.name);
    }
}

TEST(SvgGeometry, TransformsArcs)
{
    struct Row {
        const char* name;
        const char* transform;
        const char* letter;
        std::vector<double> numbers;
        std::vector<double> expected;
    };
    // Each arc is seven numbers: radii, turn, two flags, end point. scale(2,-2) has a negative
    // determinant, so the sweep flag goes 1 to 0 while the large-arc flag stays. The end point
    // (1,2) goes to (5 + 2, 7 - 4) = (7,3), or (2,-4) when relative. rotate(30) adds 30 to the
    // turn: 15 becomes 45.
    const std::vector<Row> rows = {
        {"flip scales the radii and flips the sweep",
         "translate(5,7) scale(2,-2)",
         "A",
         {10, 5, 0, 1, 1, 1, 2},
         {20, 10, 0, 1, 0, 7, 3}},
        {"sweep 0 becomes 1", "scale(1,-1)", "A", {10, 5, 0, 0, 0, 1, 2}, {10, 5, 0, 0, 1, 1, -2}},
        {"relative end point takes the linear part",
         "translate(5,7) scale(2,-2)",
         "a",
         {10, 5, 0, 1, 1, 1, 2},
         {20, 10, 0, 1, 0, 2, -4}},
        {"rotation turns the axes",
         "rotate(30)",
         "A",
         {10, 5, 15, 0, 1, 0, 0},
         {10, 5, 45, 0, 1, 0, 0}},
        {"numbers after the last whole arc are dropped",
         "scale(3)",
         "A",
         {1, 1, 0, 0, 1, 1, 1, 9},
         {3, 3, 0, 0, 1, 3, 3}},
        {"several arcs",
         "scale(2)",
         "A",
         {1, 1, 0, 0, 1, 1, 1, 2, 2, 0, 1, 0, 3, 3},
         {2, 2, 0, 0, 1, 2, 2, 4, 4, 0, 1, 0, 6, 6}},
    };
    for (const Row& row : rows) {
        PathCommand command{row.letter, row.numbers};
        TransformPathNumbers(command, ParseTransformAttribute(row.transform));
        // A circle's turn is arbitrary and an ellipse's is defined modulo 180 degrees.
        for (std::size_t i = 0; i + 6 < command.numbers.size(); i += 7) {
            // Equal radii make a circle, whose turn is taken as the expected one.
            if (command.numbers[i] == command.numbers[i + 1]) {
                command.numbers[i + 2] = row.expected[i + 2];
            } else {
                // std::remainder folds the difference into [-90, 90], so a turn of 225 against an
                // expected 45 differs by 180, folds to 0 and compares as 45.
                command.numbers[i + 2] =
                    std::remainder(command.numbers[i + 2] - row.expected[i + 2], 180.0) +
                    row.expected[i + 2];
            }
        }
        ExpectNumbers(command.numbers, row.expected, row.name);
    }
}

// The mapped radii and turn describe the image of the ellipse under any invertible linear map:
// points of the original ellipse land on the new one, and the area scales by the determinant.
TEST(SvgGeometry, ArcEllipseFollowsAnyLinearMap)
{
    // The seed is reported through SCOPED_TRACE so a failing trial can be replayed.
    constexpr unsigned kSeed = 19;
    std::mt19937 random(kSeed);
    std::uniform_real_distribution<double> entry(-3, 3);
    std::uniform_real_distribution<double> radius(0.5, 10);
    std::uniform_real_distribution<double> angle(-180, 180);
    constexpr double kPi = 3.141592653589793;
    for (int trial = 0; trial < 500; ++trial) {
        const double a = entry(random), b = entry(random), c = entry(random), d = entry(random);
        const double det = a * d - b * c;
        // Only maps with |det| of at least 0.1 are tested, keeping them clearly invertible.
        if (std::fabs(det) < 0.1) continue;
        const double rx = radius(random), ry = radius(random), phi = angle(random);
        PathCommand arc{"a", {rx, ry, phi, 0, 1, 0, 0}};
        // The entries give the map x' = a x + c y, y' = b x + d y, the same one the loop below
        // applies to the sample points.
        TransformPathNumbers(arc, Matrix4(a, c, 0, 0, b, d, 0, 0, 0, 0, 1, 0));
        const double nrx = arc.numbers[0], nry = arc.numbers[1];
        const double nphi = arc.numbers[2] * kPi / 180;
        SCOPED_TRACE("seed " + std::to_string(kSeed) + " trial " + std::to_string(trial));
        // The area pi·rx·ry scales by |det|, so the product of the radii must too, to a relative
        // tolerance.
        EXPECT_NEAR(nrx * nry, std::fabs(det) * rx * ry, 1e-9 * nrx * nry);
        // A map that reverses orientation (negative determinant) must flip the sweep flag from 1
        // to 0.
        EXPECT_EQ(arc.numbers[4], det < 0 ? 0 : 1);
        // Eight points at 45-degree steps on the original ellipse are turned by phi, mapped, and
        // turned back by the new angle; each must then satisfy u²/nrx² + v²/nry² = 1 on the new
        // ellipse.
        for (int k = 0; k < 8; ++k) {
            const double t = k * kPi / 4;
            const double ex = rx * std::cos(t), ey = ry * std::sin(t);
            const double px = ex * std::cos(phi * kPi / 180) - ey * std::sin(phi * kPi / 180);
            const double py = ex * std::sin(phi * kPi / 180) + ey * std::cos(phi * kPi / 180);
            const double qx = a * px + c * py, qy = b * px + d * py;
            const double u = qx * std::cos(nphi) + qy * std::sin(nphi);
            const double v = -qx * std::sin(nphi) + qy * std::cos(nphi);
            EXPECT_NEAR(u * u / (nrx * nrx) + v * v / (nry * nry), 1, 1e-9);
        }
    }
}

TEST(SvgGeometry, OpeningRelativeMovetoIsAPoint)
{
    // An m that opens the data maps as a point (10 + 100 = 110); the l and the later m are
    // directions and stay unshifted.
    const Matrix4 shift = ParseTransformAttribute("translate(100,0)");
    SvgCommandList list;
    TransformPathData("m 10 20 l 5 5 m 1 1", shift, list);
    ASSERT_EQ(list.size(), 3u);
    ExpectNumbers(list[0].numbers, {110, 20}, "opening m");
    ExpectNumbers(list[1].numbers, {5, 5}, "l");
    ExpectNumbers(list[2].numbers, {1, 1}, "later m");

    // The list already holds one element, yet the m is still the opening of its own data and is
    // shifted to 101.
    SvgCommandList appended(1);
    TransformPathCommands({"m 1 2"}, shift, appended);
    ASSERT_EQ(appended.size(), 2u);
    ExpectNumbers(appended[1].numbers, {101, 2}, "m opening appended data");
}

// Path data scanned once and mapped for each use gives the very steps that reading its texts
// through each matrix gives: relative and absolute letters, H and V under a rotation, arcs
// under a flip, an opening relative m, numbers left over after the last pair.
TEST(SvgGeometry, ScannedStepsMapAsTheirTexts)
{
    const char* data[] = {
        "M527 376C527 428 468 442 434 442Q300 500 200 400T100 300Z",
        "m 10 20 l 5 5 h 3 v -4 c 1 2 3 4 5 6 s 1 1 2 2 z",
        "M 0 0 H 10 V 5 L 1 2 3",
        "M 0 0 A 10 5 30 0 1 20 0 a 3 4 0 1 0 -6 0",
    };
    // Covers the identity (empty text), a shift with scale, a rotation, and a flip with a skew.
    const char* transforms[] = {"", "translate(1043.6,-15) scale(0.707)",
                                "rotate(30) translate(5,7)", "scale(1,-1) skewX(20)"};
    for (const char* text : data) {
        std::vector<std::string> commands;
        TokenizePathData(text, commands);
        SvgCommandList steps;
        ScanPathCommands(commands, steps);
        for (const char* transform : transforms) {
            const Matrix4 matrix = ParseTransformAttribute(transform);
            // Both lists start with one element, so the opening-m rule is checked on appended
            // output.
            SvgCommandList expected(1);
            TransformPathCommands(commands, matrix, expected);
            SvgCommandList mapped(1);
            TransformPathSteps(steps, matrix, mapped);
            ASSERT_EQ(mapped.size(), expected.size()) << text << " by " << transform;
            for (std::size_t i = 0; i < mapped.size(); ++i) {
                EXPECT_EQ(mapped[i].letter, expected[i].letter) << text << " by " << transform;
                // Exact equality: both routes must do the same arithmetic, not just come close.
                EXPECT_EQ(mapped[i].numbers, expected[i].numbers)
                    << text << " by " << transform << " step " << i;
            }
        }
    }
}

TEST(SvgGeometry, TransformsRectangles)
{
    // The flip maps y to 750 - y: y 20 goes to 730, width 30 stays, and height 5 becomes -5.
    const Matrix4 flip = ParseTransformAttribute("translate(0,750) scale(1,-1)");
    // The 99 already present shows that the rect numbers are appended.
    std::vector<double> numbers{99};
    TransformRectAttributes("10", "20", "30", "5", flip, numbers);
    ExpectNumbers(numbers, {99, 10, 730, 30, -5}, "flipped rect");
    numbers.clear();
    // Each text reads as its leading number, 0 when there is none, and Matrix4() leaves them
    // unchanged.
    TransformRectAttributes("", "2px", "x", "4", Matrix4(), numbers);
    ExpectNumbers(numbers, {0, 2, 0, 4}, "texts that do not read as numbers");
}

}  // namespace
