#include "graphs/ParametricRefinement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalog/Catalog.h"
#include "expression/Expression.h"
#include "figuresdemo/FigureStage.h"
#include "geometry/CubicSegment.h"
#include "graphs/FunctionGraphs.h"
#include "graphs/GraphRefinement.h"
#include "support/FigureEntries.h"
#include "support/PolylineDistance.h"
#include "support/TestValues.h"

namespace {

constexpr int32_t kParameterCurve2D = 3;
constexpr double kPi = std::numbers::pi;

// A curve of the family: its coordinate formulas as typed, the same in C++, its range, the
// points where it has a cusp, and what must hold of every drawn point.
struct Family {
    const char* name;
    const char* x;
    const char* y;
    std::function<double(double)> fx;
    std::function<double(double)> fy;
    double m, n;
    double unit;
    std::vector<PlaneVector> cusps;
    std::function<bool(const PlaneVector&)> allowed;  // graph units
    double pole = NAN;                                // x of a pole the entries may not cross
};

class ParametricCurveTest : public ::testing::Test {
protected:
    ParametricCurveTest()
    {
        BuildCatalog();
        InitExprTables();
        gExprValueSlots = ExprValueSlots{};
        ClearExprErrors();
    }

    // The curve's entries, drawn at the origin (0, 0) with the given unit.
    std::vector<figuretest::Entry> Draw(const Family& c, const std::string& precision)
    {
        stage.host.NewDocument(2000, 2000);
        stage.list().Clear();
        stage.host.AddStraightPath({{0, 0}, {c.unit, c.unit}}, false, hostsim::BlackStroke(1.0),
                                   true);
        char m[64], n[64];
        std::snprintf(m, sizeof m, "%.17g", c.m);
        std::snprintf(n, sizeof n, "%.17g", c.n);
        EXPECT_TRUE(figuresdemo::SetCommandFields(stage.plugin, kGraphs, kParameterCurve2D,
                                                  {c.x, c.y, m, n, precision, "15"}));
        stage.plugin.checkValue[kGraphs][kParameterCurve2D][0] = 0;
        stage.plugin.RunParameterCurve2D(kGraphs, kParameterCurve2D, 0);
        std::vector<figuretest::Entry> entries;
        for (int32_t i = 1; i < stage.list().PathCount(); ++i)
            entries.push_back(figuretest::ReadEntry(stage.list(), i));
        return entries;
    }

    figuresdemo::FigureStage stage;
};

// The distance (points) from a document point to the curve: the nearest of a dense sampling near
// the parameter `hint` (the whole range when it is NaN), then golden sections about it. hint is
// set to the parameter found.
double DistanceToCurvePt(const Family& c, const PlaneVector& p, double& hint)
{
    constexpr int kDense = 20000;
    const double step = (c.n - c.m) / kDense;
    const auto at = [&](double t) {
        const double dx = c.unit * c.fx(t) - p.x, dy = c.unit * c.fy(t) - p.y;
        const double d = std::hypot(dx, dy);
        return std::isfinite(d) ? d : HUGE_VAL;
    };
    int from = 0, to = kDense;
    if (std::isfinite(hint)) {
        const int k = static_cast<int>((hint - c.m) / step);
        from = std::max(0, k - 2000);
        to = std::min(kDense, k + 2000);
    }
    int best = from;
    double bestD = HUGE_VAL;
    for (int k = from; k <= to; ++k) {
        const double d = at(c.m + k * step);
        if (d < bestD) {
            bestD = d;
            best = k;
        }
    }
    if (!std::isfinite(bestD) && std::isfinite(hint)) {
        hint = NAN;
        return DistanceToCurvePt(c, p, hint);
    }
    double lo = c.m + std::max(best - 1, 0) * step, hi = c.m + std::min(best + 1, kDense) * step;
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int i = 0; i < 80; ++i) {
        const double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
        if (at(a) < at(b))
            hi = b;
        else
            lo = a;
    }
    hint = (lo + hi) / 2;
    return std::min(bestD, at(hint));
}

// The curves of the tables below, with their ranges, units, cusps, where they may be drawn
// and their poles.
std::vector<Family> CurveFamily()
{
    const auto any = [](const PlaneVector&) { return true; };
    return {
        {"circle",
         "\\cos t",
         "\\sin t",
         [](double t) { return std::cos(t); },
         [](double t) { return std::sin(t); },
         0,
         2 * kPi,
         100,
         {},
         any},
        {"ellipse",
         "3\\cos t",
         "2\\sin t",
         [](double t) { return 3 * std::cos(t); },
         [](double t) { return 2 * std::sin(t); },
         0,
         2 * kPi,
         50,
         {},
         any},
        {"cycloid",
         "t-\\sin t",
         "1-\\cos t",
         [](double t) { return t - std::sin(t); },
         [](double t) { return 1 - std::cos(t); },
         0,
         4 * kPi,
         50,
         {{2 * kPi, 0}},
         any},
        {"astroid",
         "(\\cos t)^3",
         "(\\sin t)^3",
         [](double t) { return std::pow(std::cos(t), 3); },
         [](double t) { return std::pow(std::sin(t), 3); },
         0,
         2 * kPi,
         100,
         {{1, 0}, {0, 1}, {-1, 0}, {0, -1}},
         any},
        {"Lissajous",
         "\\sin(3t)",
         "\\sin(2t)",
         [](double t) { return std::sin(3 * t); },
         [](double t) { return std::sin(2 * t); },
         0,
         2 * kPi,
         100,
         {},
         any},
        {"(t^2, t^3)",
         "t^2",
         "t^3",
         [](double t) { return t * t; },
         [](double t) { return t * t * t; },
         -1,
         1,
         100,
         {{0, 0}},
         any},
        {"(t, 1/t)",
         "t",
         "\\frac{1}{t}",
         [](double t) { return t; },
         [](double t) { return 1 / t; },
         -2,
         2,
         50,
         {},
         any,
         0.0},
        {"(t, sqrt(1 - t^2))",
         "t",
         "\\sqrt{1-t^2}",
         [](double t) { return t; },
         [](double t) { return std::sqrt(1 - t * t); },
         -1,
         1,
         150,
         {},
         [](const PlaneVector& p) { return std::fabs(p.x) <= 1 + 1e-9; }},
        {"(t, sqrt(t^2 - 1))",
         "t",
         "\\sqrt{t^2-1}",
         [](double t) { return t; },
         [](double t) { return std::sqrt(t * t - 1); },
         -2,
         2,
         50,
         {},
         [](const PlaneVector& p) { return std::fabs(p.x) >= 1 - 1e-9; },
         0.0},
        {"(ln t, t)",
         "\\ln t",
         "t",
         [](double t) { return std::log(t); },
         [](double t) { return t; },
         0,
         3,
         50,
         {},
         [](const PlaneVector& p) { return p.y > 0; }},
    };
}

// The curve at 40,001 even parameters over its range, in document points.
figuretest::Polyline DenseCurve(const Family& c)
{
    constexpr int kDense = 40000;
    figuretest::Polyline curve;
    for (int k = 0; k <= kDense; ++k) {
        const double t = c.m + (c.n - c.m) * k / kDense;
        curve.push_back({c.unit * c.fx(t), c.unit * c.fy(t)});
    }
    return curve;
}

// The member of CurveFamily() of the name.
Family FamilyMember(const std::string& name)
{
    for (const Family& c : CurveFamily())
        if (c.name == name) return c;
    ADD_FAILURE() << "no curve " << name;
    return {};
}

// Every piece within 0.25 pt of the curve (read at 33 points each), no entry across a pole,
// nothing where a coordinate is undefined, every cusp on the drawn curve (within 0.25 pt: the
// curve runs into its tip, not round it), every point finite and every entry of two anchors or
// more.
TEST_F(ParametricCurveTest, EveryPieceFollowsItsCurve)
{
    const std::vector<Family> family = CurveFamily();
    for (const Family& c : family) {
        for (const char* precision : {"1", "2", "3", "10", "30", "100"}) {
            SCOPED_TRACE(std::string(c.name) + " at precision " + precision);
            const std::vector<figuretest::Entry> entries = Draw(c, precision);
            ASSERT_FALSE(entries.empty());
            EXPECT_TRUE(figuretest::ListIsFinite(stage.list()));
            double worst = 0.0;
            std::vector<double> cuspGap(c.cusps.size(), HUGE_VAL);
            bool left = false, right = false;
            for (const figuretest::Entry& e : entries) {
                ASSERT_GE(e.anchors.size(), 2u);
                double hint = NAN;
                int sides = 0;
                for (const PlaneVector& a : e.anchors) {
                    EXPECT_TRUE(c.allowed({a.x / c.unit, a.y / c.unit})) << a.x << ", " << a.y;
                    if (!std::isnan(c.pole)) sides |= a.x < c.pole * c.unit ? 1 : 2;
                }
                EXPECT_NE(sides, 3) << "an entry across the pole";
                left |= sides == 1;
                right |= sides == 2;
                for (std::size_t k = 0; k + 1 < e.anchors.size(); ++k) {
                    const CubicSegment piece(e.anchors[k].x, e.anchors[k].y, e.out[k].x, e.out[k].y,
                                             e.in[k + 1].x, e.in[k + 1].y, e.anchors[k + 1].x,
                                             e.anchors[k + 1].y);
                    for (int j = 0; j <= 32; ++j) {
                        const PlaneVector p{piece.PointX(j / 32.0), piece.PointY(j / 32.0)};
                        worst = std::max(worst, DistanceToCurvePt(c, p, hint));
                        for (std::size_t q = 0; q < c.cusps.size(); ++q)
                            cuspGap[q] =
                                std::min(cuspGap[q], std::hypot(p.x - c.unit * c.cusps[q].x,
                                                                p.y - c.unit * c.cusps[q].y));
                    }
                }
            }
            EXPECT_LE(worst, 0.25);
            for (std::size_t q = 0; q < c.cusps.size(); ++q)
                EXPECT_LE(cuspGap[q], 0.25) << "cusp " << q;
            if (!std::isnan(c.pole)) {
                EXPECT_TRUE(left) << "the branch left of the pole";
                EXPECT_TRUE(right) << "the branch right of the pole";
            }
        }
    }
}

// Curves whose samples (the ends and middle of each interval) coincide at low precisions while
// the curve runs a loop between them are drawn whole: every drawn point within 0.25 pt of the
// curve, every point of the curve within 0.25 pt of the drawing, no entry of length 0.
TEST_F(ParametricCurveTest, CurvesWhoseSamplesCoincideAreDrawnWhole)
{
    const auto any = [](const PlaneVector&) { return true; };
    std::vector<Family> rows = {
        FamilyMember("Lissajous"),
        {"rose",
         "\\sin 2t\\cos t",
         "\\sin 2t\\sin t",
         [](double t) { return std::sin(2 * t) * std::cos(t); },
         [](double t) { return std::sin(2 * t) * std::sin(t); },
         0,
         2 * kPi,
         100,
         {},
         any},
        {"(sin 2t, sin 4t)",
         "\\sin 2t",
         "\\sin 4t",
         [](double t) { return std::sin(2 * t); },
         [](double t) { return std::sin(4 * t); },
         0,
         2 * kPi,
         50,
         {},
         any},
        {"figure eight",
         "\\sin t",
         "\\sin t\\cos t",
         [](double t) { return std::sin(t); },
         [](double t) { return std::sin(t) * std::cos(t); },
         0,
         2 * kPi,
         50,
         {},
         any},
        {"circle twice",
         "\\cos t",
         "\\sin t",
         [](double t) { return std::cos(t); },
         [](double t) { return std::sin(t); },
         0,
         4 * kPi,
         50,
         {},
         any},
        {"(sin 2t, cos 2t)",
         "\\sin 2t",
         "\\cos 2t",
         [](double t) { return std::sin(2 * t); },
         [](double t) { return std::cos(2 * t); },
         0,
         2 * kPi,
         100,
         {},
         any},
    };
    // A family of circles wound n times over one period: at precisions up to n / 2 every
    // sample and middle lies on (1, 0); wound an odd number of times, the middle of the whole
    // period lies on (-1, 0) with the same heading as the ends.
    std::vector<std::string> names, xs, ys;
    for (std::vector<std::string>* texts : {&names, &xs, &ys}) texts->reserve(5);
    for (const int n : {2, 3, 4, 5, 8}) {
        names.push_back("circle wound " + std::to_string(n) + " times");
        xs.push_back("\\cos " + std::to_string(n) + "t");
        ys.push_back("\\sin " + std::to_string(n) + "t");
        rows.push_back({names.back().c_str(),
                        xs.back().c_str(),
                        ys.back().c_str(),
                        [n](double t) { return std::cos(n * t); },
                        [n](double t) { return std::sin(n * t); },
                        0,
                        2 * kPi,
                        50,
                        {},
                        any});
    }
    for (const Family& c : rows) {
        const figuretest::Polyline curve = DenseCurve(c);
        const figuretest::NearestLine nearCurve({curve});
        for (const char* precision : {"1", "2", "3", "10"}) {
            SCOPED_TRACE(std::string(c.name) + " at precision " + precision);
            Draw(c, precision);
            std::vector<figuretest::Polyline> drawn;
            for (int32_t i = 1; i < stage.list().PathCount(); ++i) {
                drawn.push_back(figuretest::EntryPolyline(stage.list(), i));
                EXPECT_GT(figuretest::PolylineLength(drawn.back()), 1.0) << "entry " << i;
            }
            ASSERT_FALSE(drawn.empty());
            EXPECT_LE(nearCurve.Farthest(drawn), 0.25);
            EXPECT_LE(figuretest::NearestLine(drawn).Farthest({curve}), 0.25);
        }
    }
}

// A branch towards a pole or an edge where a coordinate grows without bound ends at the window,
// at one place (within 1 pt) whatever the precision.
TEST_F(ParametricCurveTest, BranchesEndAtOneWindowWhateverThePrecision)
{
    const std::vector<Family> family = {FamilyMember("(t, 1/t)"), FamilyMember("(ln t, t)")};
    for (const Family& c : family) {
        std::vector<PlaneVector> ends;  // at the first precision
        for (const char* precision : {"1", "2", "3", "10", "30", "100"}) {
            SCOPED_TRACE(std::string(c.name) + " at precision " + precision);
            const std::vector<figuretest::Entry> entries = Draw(c, precision);
            ASSERT_FALSE(entries.empty());
            // The ends next to the pole (1/t: the first entry's last, the last entry's first) or
            // the edge (ln t: the first anchor).
            std::vector<PlaneVector> now = {entries.front().anchors.front()};
            if (std::string(c.name) == "(t, 1/t)") {
                ASSERT_EQ(entries.size(), 2u);
                now = {entries[0].anchors.back(), entries[1].anchors.front()};
            }
            if (ends.empty()) ends = now;
            for (std::size_t k = 0; k < now.size(); ++k) {
                EXPECT_NEAR(now[k].x, ends[k].x, 1.0) << k;
                EXPECT_NEAR(now[k].y, ends[k].y, 1.0) << k;
            }
        }
    }
}

// A curve whose pieces follow it at its samples already keeps them, as it was drawn before the
// checks: at precision 10 the circle's eleven anchors are its samples.
TEST_F(ParametricCurveTest, AWellSampledCurveKeepsItsSamples)
{
    const Family circle{"circle",
                        "\\cos t",
                        "\\sin t",
                        [](double t) { return std::cos(t); },
                        [](double t) { return std::sin(t); },
                        0,
                        2 * kPi,
                        50,
                        {},
                        nullptr};
    const std::vector<figuretest::Entry> entries = Draw(circle, "40");
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_EQ(entries[0].anchors.size(), 41u);
    for (std::size_t k = 0; k < 41; ++k) {
        const double t = 2 * kPi * static_cast<double>(k) / 40;
        EXPECT_NEAR(entries[0].anchors[k].x, 50 * std::cos(t), 1e-9);
        EXPECT_NEAR(entries[0].anchors[k].y, 50 * std::sin(t), 1e-9);
    }
}

// A parameter range that stops just short of a pole of a coordinate ((t, 1/t) from 0.01, (1/t, t),
// (t, tan t) up to 1.57) ends the curve where it leaves its window, as the curve drawn to the
// pole does (within a tenth of the window's height), at one place at every precision (within
// 0.25 pt), every drawn point within 0.25 pt of the curve; a coordinate merely large at an end
// ((t, e^t) up to 10) or short of its pole by more ((t, 1/t) from 0.1) is drawn whole.
TEST_F(ParametricCurveTest, ARangeShortOfAPoleEndsAsTheCurveToThePole)
{
    const auto t = [](double v) { return v; };
    const auto reciprocal = [](double v) { return 1 / v; };
    const auto tan = [](double v) { return std::tan(v); };
    const auto any = [](const PlaneVector&) { return true; };
    struct ShortCase {
        Family c;
        double toThePole;  // the end of the range at the pole
        bool atEnd;        // the pole lies past the range's end (else past its start)
    };
    const ShortCase cases[] = {
        {{"(t, 1/t) from 0.01", "t", "\\frac{1}{t}", t, reciprocal, 0.01, 3, 30, {}, any},
         0,
         false},
        {{"(1/t, t) from 0.01", "\\frac{1}{t}", "t", reciprocal, t, 0.01, 3, 30, {}, any},
         0,
         false},
        {{"(t, tan t) to 1.57", "t", "\\tan t", t, tan, 0, 1.57, 30, {}, any}, kPi / 2, true},
        {{"(t, 1/t) to -0.01", "t", "\\frac{1}{t}", t, reciprocal, -3, -0.01, 30, {}, any},
         0,
         true},
    };
    const double tolerance = kGraphTolerancePt;
    for (const ShortCase& sc : cases) {
        const Family& c = sc.c;
        Family toThePole = c;
        (sc.atEnd ? toThePole.n : toThePole.m) = sc.toThePole;
        const figuretest::NearestLine nearCurve({DenseCurve(c)});
        std::optional<PlaneVector> first;
        for (const char* precision : {"1", "3", "10", "300"}) {
            SCOPED_TRACE(std::string(c.name) + " at precision " + precision);
            const std::vector<figuretest::Entry> pole = Draw(toThePole, precision);
            const std::vector<figuretest::Entry> entries = Draw(c, precision);
            ASSERT_EQ(entries.size(), 1u);
            ASSERT_EQ(pole.size(), 1u);
            std::vector<figuretest::Polyline> drawn;
            for (int32_t i = 1; i < stage.list().PathCount(); ++i)
                drawn.push_back(figuretest::EntryPolyline(stage.list(), i));
            EXPECT_LE(nearCurve.Farthest(drawn), tolerance);
            const PlaneVector end =
                sc.atEnd ? entries[0].anchors.back() : entries[0].anchors.front();
            const PlaneVector poleEnd = sc.atEnd ? pole[0].anchors.back() : pole[0].anchors.front();
            double low = HUGE_VAL, high = -HUGE_VAL;
            for (const figuretest::Entry& e : pole)
                for (const PlaneVector& a : e.anchors) {
                    low = std::min({low, a.x, a.y});
                    high = std::max({high, a.x, a.y});
                }
            EXPECT_NEAR(end.x, poleEnd.x, (high - low) / 10);
            EXPECT_NEAR(end.y, poleEnd.y, (high - low) / 10);
            // Nothing beyond the curve to the pole by more than that.
            for (const PlaneVector& a : entries[0].anchors) {
                EXPECT_LE(a.x, high + (high - low) / 10);
                EXPECT_LE(a.y, high + (high - low) / 10);
                EXPECT_GE(a.x, low - (high - low) / 10);
                EXPECT_GE(a.y, low - (high - low) / 10);
            }
            if (!first) first = end;
            EXPECT_NEAR(end.x, first->x, tolerance);
            EXPECT_NEAR(end.y, first->y, tolerance);
        }
    }

    const Family whole[] = {
        {"(t, e^t) to 10", "t", "e^t", t, [](double v) { return std::exp(v); }, 0, 10, 1, {}, any},
        {"(t, 1/t) from 0.1", "t", "\\frac{1}{t}", t, reciprocal, 0.1, 5, 30, {}, any},
    };
    for (const Family& c : whole)
        for (const char* precision : {"1", "3", "10", "300"}) {
            SCOPED_TRACE(std::string(c.name) + " at precision " + precision);
            const std::vector<figuretest::Entry> entries = Draw(c, precision);
            ASSERT_EQ(entries.size(), 1u);
            for (const auto& [a, v] : {std::pair{entries[0].anchors.front(), c.m},
                                       std::pair{entries[0].anchors.back(), c.n}}) {
                EXPECT_NEAR(a.x, c.unit * c.fx(v), 1e-9);
                EXPECT_NEAR(a.y, c.unit * c.fy(v), 1e-9 * std::max(1.0, std::fabs(c.fy(v))));
            }
        }
}

}  // namespace
