#include "graphs/GraphPoles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expression/ExprTestSupport.h"

namespace {

// A sample on a pole up to rounding stands for the pole; samples near zeros, flat minima, peaks
// and steep rises do not. Values, slopes and second derivatives as the formulas give them.
TEST(GraphPoles, ASampleOnAPoleUpToRounding)
{
    struct Case {
        std::string name;
        double value, slope, second, spacing;
        bool atPole;
    };
    // 1/(x - a) at d from a: 1/d, -1/d^2, 2/d^3.
    const auto pole = [](double d) {
        return std::vector<double>{1 / d, -1 / (d * d), 2 / (d * d * d)};
    };
    const std::vector<double> ulp = pole(2.2e-16), near = pole(1e-8), far = pole(1e-4);
    const double t = std::tan(1.5707963267948966);  // tan at the double nearest pi/2
    const Case cases[] = {
        {"an ulp from 1/(x - a)", ulp[0], ulp[1], ulp[2], 0.4, true},
        {"1e-8 from it, spacing 0.4", near[0], near[1], near[2], 0.4, true},
        {"1e-4 from it", far[0], far[1], far[2], 0.4, false},
        {"tan at the double nearest pi/2", t, 1 + t * t, 2 * t * (1 + t * t), 0.5, true},
        {"x^2 + 1 at its minimum", 1, 0, 2, 0.4, false},
        {"1/(x^2 + 1e-4) at its peak", 1e4, 0, -2e8, 0.4, false},
        {"sin x at a zero", 0, 1, 0, 0.4, false},
        {"e^{1000x}", 1, 1000, 1e6, 0.4, false},
        {"not finite", NAN, 1, 1, 0.4, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAtPole(c.value, c.slope, c.second, c.spacing), c.atPole) << c.name;
}

class GraphPolesTest : public ExprTest {};

// Runs are cut where any function of the set has a pole between two samples or on one; a corner
// pair is no interval, and a run's own end on a pole shortens it.
TEST_F(GraphPolesTest, CutsRunsForEveryFunctionOfTheSet)
{
    const ExprTree f = Parse("\\frac{1}{x-0.5}");
    const ExprTree fd(DifferentiateByMainVariable(f.get()));
    const ExprTree fdd(DifferentiateByMainVariable(fd.get()));
    const ExprTree g = Parse("\\frac{1}{(x-2.25)^2}");
    const ExprTree gd(DifferentiateByMainVariable(g.get()));
    const ExprTree gdd(DifferentiateByMainVariable(gd.get()));
    // A corner pair at 1 (no interval between its copies), and h = 1/(x - p) with its pole p an
    // ulp right of the sample 3.5 (h from its exact formula, so that the ulp is not lost).
    const std::vector<double> x{0, 1, 1, 1.5, 2, 2.5, 3, 3.5, 4};
    const double p = std::nextafter(3.5, 4.0);
    std::vector<std::vector<double>> values(9, std::vector<double>(x.size()));
    ExprNode* const trees[6] = {f.get(), fd.get(), fdd.get(), g.get(), gd.get(), gdd.get()};
    for (std::size_t k = 0; k < 6; ++k)
        for (std::size_t i = 0; i < x.size(); ++i) values[k][i] = EvaluateExprAt(trees[k], x[i]);
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double d = x[i] - p;
        values[6][i] = 1 / d;
        values[7][i] = -1 / (d * d);
        values[8][i] = 2 / (d * d * d);
    }
    const FunctionAt hAt = [&](double at) {
        const double d = at - p;
        return FunctionValue{1 / d, -1 / (d * d), 2 / (d * d * d)};
    };
    const std::vector<SampledFunction> functions{
        {values[0], values[1], values[2], f.get(), fd.get(), fdd.get()},
        {values[3], values[4], values[5], g.get(), gd.get(), gdd.get()},
        {values[6], values[7], values[8], hAt},
    };
    std::vector<std::pair<int, int>> runs;
    for (const SampleRun& r : CutRunsAtPoles({{0, 8}}, x, functions))
        runs.emplace_back(r.first, r.last);
    // f's pole between 0 and 1, g's between 2 and 2.5, h's on 3.5.
    EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{{0, 0}, {1, 4}, {5, 6}, {8, 8}}));
}

// Every interval that holds a pole of tan 2x + x at precision 10 on (-5, 5) shows a pole's mark,
// and the search finds the pole in each, also where Newton's steps from the ends and the middle
// leave the interval and the halves are searched; no interval without a pole gives one.
TEST_F(GraphPolesTest, FindsThePoleOfEveryMarkedInterval)
{
    const ExprTree f = Parse("\\tan(2x)+x");
    const ExprTree fd(DifferentiateByMainVariable(f.get()));
    const ExprTree fdd(DifferentiateByMainVariable(fd.get()));
    std::vector<double> x, y, yd, ydd;
    for (int i = 0; i <= 10; ++i) {
        x.push_back(-5 + i);
        y.push_back(EvaluateExprAt(f.get(), x.back()));
        yd.push_back(EvaluateExprAt(fd.get(), x.back()));
        ydd.push_back(EvaluateExprAt(fdd.get(), x.back()));
    }
    const SampledFunction sampled(y, yd, ydd, f.get(), fd.get(), fdd.get());
    const double quarter = 3.141592653589793 / 4;
    int found = 0;
    for (std::size_t i = 0; i + 1 < x.size(); ++i) {
        // The pole (2k + 1) pi / 4 inside the interval, if any.
        const double k = std::ceil((x[i] / quarter - 1) / 2);
        const double pole = (2 * k + 1) * quarter;
        const bool holds = x[i] < pole && pole < x[i + 1];
        const std::optional<double> at = FindPoleBetween(
            {x[i], y[i], yd[i], ydd[i], x[i + 1], y[i + 1], yd[i + 1], ydd[i + 1]}, sampled);
        EXPECT_EQ(at.has_value(), holds) << "on (" << x[i] << ", " << x[i + 1] << ")";
        if (at && holds) {
            EXPECT_NEAR(*at, pole, 1e-6) << "on (" << x[i] << ", " << x[i + 1] << ")";
            ++found;
        }
    }
    EXPECT_EQ(found, 6);
}

// The derivative of |u| is undefined within 1e-6 of a root of u, so the steps towards the even
// pole of 1 / |ln x| at 1 (or 1 / |x - 0.3| at 0.3) meet a slope that is not finite before they
// settle: a value that large there is the pole.
TEST_F(GraphPolesTest, FindsAPoleWhereTheSlopeIsUndefinedNextToIt)
{
    const struct {
        const char* formula;
        double lo, hi, pole;
    } cases[] = {
        {"\\frac{1}{\\abs{\\ln x}}", 0.9375, 1.03125, 1},
        {"\\frac{1}{\\abs{\\ln x}}", 0.75, 1.125, 1},
        {"\\frac{1}{\\abs{x-0.3}}", 0.2, 0.35, 0.3},
    };
    for (const auto& c : cases) {
        const ExprTree f = Parse(c.formula);
        const ExprTree fd(DifferentiateByMainVariable(f.get()));
        const ExprTree fdd(DifferentiateByMainVariable(fd.get()));
        std::vector<double> y, yd, ydd;
        for (const double x : {c.lo, c.hi}) {
            y.push_back(EvaluateExprAt(f.get(), x));
            yd.push_back(EvaluateExprAt(fd.get(), x));
            ydd.push_back(EvaluateExprAt(fdd.get(), x));
        }
        const SampledFunction sampled(y, yd, ydd, f.get(), fd.get(), fdd.get());
        const std::optional<double> at =
            FindPoleBetween({c.lo, y[0], yd[0], ydd[0], c.hi, y[1], yd[1], ydd[1]}, sampled);
        ASSERT_TRUE(at.has_value()) << c.formula << " on (" << c.lo << ", " << c.hi << ")";
        EXPECT_NEAR(*at, c.pole, 1e-5) << c.formula << " on (" << c.lo << ", " << c.hi << ")";
    }
}

}  // namespace
