#include "graphs/GraphWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "expression/ExprTestSupport.h"
#include "support/FormulaWindow.h"

namespace graphwindowtest {

constexpr double kPi = 3.141592653589793;

class GraphWindowTest : public ExprTest {
protected:
    GraphWindow Of(const std::string& text, double m, double n)
    {
        return FormulaWindow(text, m, n);
    }
};

// The band lies about the median of the values and reaches at least the larger of the range's
// width and half their interquartile range, at most four times that.
TEST_F(GraphWindowTest, TheBandLiesAboutTheMedianWithinItsReaches)
{
    // Values 0 ... 99: median 49.5, interquartile range 49.5: the reach is 24.75 over a range of
    // width 1, and the width where it is larger.
    std::vector<double> v;
    for (int i = 0; i < 100; ++i) v.push_back(i);
    GraphWindow w = GraphWindowOfValues(v, 1.0);
    EXPECT_DOUBLE_EQ(w.middle, 49.5);
    EXPECT_DOUBLE_EQ(w.leastReach, 24.75);
    EXPECT_NEAR(w.high - w.middle, 24.75, 1e-9);
    EXPECT_DOUBLE_EQ(w.middle - w.low, w.high - w.middle);
    w = GraphWindowOfValues(v, 60.0);
    EXPECT_DOUBLE_EQ(w.high, 109.5);
    // A value at an end of the range beyond the band: half a least reach past it, at most four
    // least reaches.
    w = GraphWindowOfValues(v, 1.0, {120.0, NAN});
    EXPECT_DOUBLE_EQ(w.high - w.middle, 120 - 49.5 + 24.75 / 2);
    w = GraphWindowOfValues(v, 1.0, {-1e6});
    EXPECT_DOUBLE_EQ(w.middle - w.low, 4 * 24.75);
    // A far outlier among them moves the band by no more than four least reaches.
    v.push_back(1e300);
    v.push_back(NAN);
    for (int i = 0; i < 20; ++i) v.push_back(1e12);
    w = GraphWindowOfValues(v, 1.0);
    EXPECT_LE(w.high - w.middle, 4 * w.leastReach);
    EXPECT_FALSE(w.Holds(NAN));
    EXPECT_FALSE(w.Holds(INFINITY));
    // No values: the range's width about 0.
    w = GraphWindowOfValues({NAN}, 2.0);
    EXPECT_EQ(w.low, -2.0);
    EXPECT_EQ(w.high, 2.0);
}

// Values on a pole up to rounding (tan pi/2, 1 / sin pi) and the values next to poles are left
// out; the window of a range ending on a pole is that of the range just short of it.
TEST_F(GraphWindowTest, PolesAndTheirNeighboursAreLeftOut)
{
    const GraphWindow tan = Of("\\tan x", -kPi / 2, kPi / 2);
    EXPECT_NEAR(tan.middle, 0.0, 1e-9);
    EXPECT_GE(tan.high, kPi);
    EXPECT_LE(tan.high, 4 * kPi);
    const GraphWindow csc = Of("\\frac{1}{\\sin x}", 0, kPi);
    EXPECT_GT(csc.middle, 1.0);
    EXPECT_LT(csc.middle, 2.0);
    EXPECT_LE(csc.high, csc.middle + 4 * kPi);
    // One window whatever the precision: it reads the function, not the samples.
    const GraphWindow e = Of("e^{\\frac{1}{x}}", -2, 2);
    EXPECT_TRUE(std::isfinite(e.low) && std::isfinite(e.high));
    EXPECT_LE(e.high - e.middle, 16.0);
    const double x = kPi / 2;
    EXPECT_TRUE(IsPoleSample(std::tan(x), 1 + std::tan(x) * std::tan(x),
                             2 * std::tan(x) * (1 + std::tan(x) * std::tan(x)), 0.1));
    // A large value that is no pole's rounding (e^{1/x} next to 0) is a value.
    const double y = std::exp(1 / 0.029);
    EXPECT_FALSE(IsPoleSample(y, -y / (0.029 * 0.029),
                              y * (1 / std::pow(0.029, 4) + 2 / std::pow(0.029, 3)), 0.01));
}

// The last sample of a precision, lo + P (hi - lo) / P, may differ from hi in its last digits;
// the window read over the samples' range is the same at every precision all the same, ranges
// that end next to a pole included.
TEST_F(GraphWindowTest, RangesThatDifferInTheirLastDigitsReadOneWindow)
{
    const struct {
        const char* formula;
        double lo, hi;
    } cases[] = {{"\\tan x", 0, kPi / 2},
                 {"\\frac{1}{x-\\pi}", 0.1, 7},
                 {"\\cot x", 0, 2 * kPi},
                 {"\\sec(2x)", -3, kPi},
                 {"\\frac{1}{\\ln x}", 0, std::exp(1.0)},
                 {"e^{\\frac{1}{x}}", -kPi / 3, 2},
                 {"\\csc x", -kPi, kPi / 3}};
    for (const auto& c : cases) {
        const GraphWindow window = Of(c.formula, c.lo, c.hi);
        int differing = 0;
        for (int precision = 1; precision <= 300; ++precision) {
            const double last = c.lo + precision * (c.hi - c.lo) / precision;
            if (last == c.hi) continue;
            ++differing;
            const GraphWindow w = Of(c.formula, c.lo, last);
            EXPECT_EQ(w.low, window.low) << c.formula << " at " << precision;
            EXPECT_EQ(w.high, window.high) << c.formula << " at " << precision;
        }
        EXPECT_GT(differing, 0) << c.formula << ": no precision tried the rounding";
    }
}

// A range that stops just short of a pole, its end's value past the band's reach, reads about the
// window of the range up to the pole (within a tenth of its height), its end left out as a pole's;
// the value at an end merely large (e^x, x^2) or short of a pole by more (1/x from 0.1, tan x up
// to 1.5) counts: the band reaches past its least reach towards it.
TEST_F(GraphWindowTest, AnEndJustShortOfAPoleIsLeftOutAsThePole)
{
    const struct {
        const char* formula;
        double lo, hi;
        double poleLo, poleHi;  // the range up to the pole
    } shortOfAPole[] = {{"\\tan x", 0, 1.57, 0, kPi / 2},
                        {"\\tan x", 1.58, 3, kPi / 2, 3},
                        {"\\frac{1}{x}", 0.01, 5, 0, 5},
                        {"\\frac{1}{(x-2)^2}", 0, 1.99, 0, 2},
                        {"\\frac{1}{x(x-1)}", 0.01, 0.99, 0, 1}};
    for (const auto& c : shortOfAPole) {
        SCOPED_TRACE(std::string(c.formula) + " on (" + std::to_string(c.lo) + ", " +
                     std::to_string(c.hi) + ")");
        const GraphWindow w = Of(c.formula, c.lo, c.hi);
        const GraphWindow toThePole = Of(c.formula, c.poleLo, c.poleHi);
        const double tenth = (toThePole.high - toThePole.low) / 10;
        EXPECT_NEAR(w.low, toThePole.low, tenth);
        EXPECT_NEAR(w.high, toThePole.high, tenth);
    }
    const struct {
        const char* formula;
        double lo, hi;
        double end;  // the value at the end that is drawn whole (read to the window's digits)
    } drawnWhole[] = {{"e^x", 0, 10, std::exp(10.0)},
                      {"x^2", 0, 100, 1e4},
                      {"\\frac{1}{x}", 0.1, 5, 10},
                      {"\\tan x", 0, 1.5, std::tan(1.5)}};
    for (const auto& c : drawnWhole) {
        SCOPED_TRACE(c.formula);
        const GraphWindow w = Of(c.formula, c.lo, c.hi);
        EXPECT_NEAR(w.high - w.middle,
                    std::min(c.end - w.middle + w.leastReach / 2, 4 * w.leastReach), 1e-6 * c.end);
    }
}

}  // namespace graphwindowtest
