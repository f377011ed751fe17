#include "graphs/GraphRefinement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "expression/ExprTestSupport.h"
#include "figuresdemo/FigureStage.h"
#include "graphs/FunctionGraphs.h"
#include "support/FigureEntries.h"
#include "support/FormulaWindow.h"

namespace graphrefinementtest {

// ---- The refinement of a sample set

// A formula with its derivatives, sampled at P + 1 even abscissae of [m, n] as a function graph
// samples it (the value where it is defined, NaN elsewhere).
struct Sampled {
    ExprTree f;
    ExprTree fd;
    ExprTree fdd;
    std::vector<double> x, y, yd, ydd;

    Sampled(const std::string& text, double m, double n, int precision)
        : f(new ExprNode(text)),
          fd(DifferentiateByMainVariable(f.get())),
          fdd(DifferentiateByMainVariable(fd.get()))
    {
        for (int i = 0; i <= precision; ++i) {
            x.push_back(m + i * (n - m) / precision);
            y.push_back(EvaluateExprDefinedAt(f.get(), x.back()));
            yd.push_back(EvaluateExprAt(fd.get(), x.back()));
            ydd.push_back(EvaluateExprAt(fdd.get(), x.back()));
        }
    }
    RefinedSamples Refine(double unit = 50) const
    {
        return RefineGraphSamples(x, y, yd, ydd, static_cast<int>(x.size()) - 1,
                                  {y, yd, ydd, f.get(), fd.get(), fdd.get()}, unit, f.get(),
                                  fd.get());
    }
};

class RefineGraphSamplesTest : public ExprTest {};

// Pieces that follow their function keep the samples they were fitted from, so a well-sampled
// graph is drawn to the bit as before: one run of the very samples.
TEST_F(RefineGraphSamplesTest, AWellSampledGraphKeepsItsSamples)
{
    for (const int precision : {6, 10, 100}) {
        const Sampled s("\\sin x", 0, 2 * 3.141592653589793, precision);
        const RefinedSamples r = s.Refine(75);
        EXPECT_EQ(r.x, s.x) << precision;
        EXPECT_EQ(r.y, s.y) << precision;
        EXPECT_EQ(r.yd, s.yd) << precision;
        EXPECT_EQ(r.ydd, s.ydd) << precision;
        ASSERT_EQ(r.runs.size(), 1u) << precision;
        EXPECT_EQ(r.runs[0].first, 0);
        EXPECT_EQ(r.runs[0].last, precision);
    }
}

// Every sample the precision gave where the function is defined stays, in its order, also
// where the pieces between them are split.
TEST_F(RefineGraphSamplesTest, TheGivenSamplesAreNeverLeftOut)
{
    const Sampled s("\\frac{1}{x}+\\arctan(1000x-500)", -2, 2, 10);
    const RefinedSamples r = s.Refine();
    EXPECT_GT(r.x.size(), s.x.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < s.x.size(); ++i) {
        if (!std::isfinite(s.y[i])) continue;
        while (k < r.x.size() && r.x[k] != s.x[i]) ++k;
        ASSERT_LT(k, r.x.size()) << "sample " << i << " at " << s.x[i] << " is missing";
        EXPECT_EQ(r.y[k], s.y[i]);
    }
}

// Where the function leaves its domain with a finite value, the graph reaches the edge; where it
// grows without bound (a pole, ln x at 0), it stops where it leaves the graph's window, at every
// precision: samples beyond the window there are left out.
TEST_F(RefineGraphSamplesTest, GraphsRunToTheEdgeOfTheirDomainOrWindow)
{
    const double unit = 50;
    {
        // The half circle over a range wider than its domain, at 7 and at 1: its ends at -2, 2.
        for (const int precision : {1, 7}) {
            const Sampled s("\\sqrt{4-x^2}", -3, 3, precision);
            const RefinedSamples r = s.Refine(unit);
            ASSERT_EQ(r.runs.size(), 1u) << precision;
            EXPECT_NEAR(r.x.front(), -2, 1e-7) << precision;
            EXPECT_NEAR(r.x.back(), 2, 1e-7) << precision;
            EXPECT_LT(r.y.front() * unit, 0.02) << precision;
            EXPECT_LT(r.y.back() * unit, 0.02) << precision;
        }
    }
    {
        // 1/x: the branches end at the window's edges, whether the samples next to the pole lie
        // within the window (precision 3: +-1.5) or beyond it (precision 100: +-25, left out).
        const GraphWindow window = FormulaWindow("\\frac{1}{x}", -2, 2);
        for (const int precision : {3, 100}) {
            const Sampled s("\\frac{1}{x}", -2, 2, precision);
            const RefinedSamples r = s.Refine(unit);
            ASSERT_EQ(r.runs.size(), 2u);
            EXPECT_NEAR(r.y[static_cast<std::size_t>(r.runs[0].last)], window.low, 0.01);
            EXPECT_NEAR(r.y[static_cast<std::size_t>(r.runs[1].first)], window.high, 0.01);
            for (const double y : r.y) EXPECT_TRUE(window.Holds(y)) << precision << ": " << y;
            for (std::size_t i = 0; i < s.x.size(); ++i) {
                if (!window.Holds(s.y[i])) continue;
                EXPECT_NE(std::find(r.x.begin(), r.x.end(), s.x[i]), r.x.end()) << s.x[i];
            }
        }
    }
    {
        // A branch that begins at the range's end (1/(x - 0.3) at 0: -10/3) is drawn from there:
        // the window reaches past it.
        const GraphWindow window = FormulaWindow("\\frac{1}{x-0.3}", 0, 3);
        EXPECT_LT(window.low, -10.0 / 3);
        const Sampled s("\\frac{1}{x-0.3}", 0, 3, 6);
        const RefinedSamples r = s.Refine(unit);
        ASSERT_EQ(r.runs.size(), 2u);
        EXPECT_EQ(r.x.front(), 0.0);
        EXPECT_NEAR(r.y[static_cast<std::size_t>(r.runs[0].last)], window.low, 1e-3);
    }
    {
        // Every sample lies within the window where every branch runs towards a pole (sec x at
        // precision 3, whose first halvings land next to the poles at +-3 pi / 2; tan x^2 at
        // precision 2).
        const struct {
            const char* formula;
            double m, n;
            int precision;
        } cases[] = {{"\\sec x", -7, 7, 3}, {"\\tan(x^2)", -3, 3, 2}};
        for (const auto& c : cases) {
            const Sampled s(c.formula, c.m, c.n, c.precision);
            const GraphWindow window = FormulaWindow(c.formula, c.m, c.n);
            const RefinedSamples r = s.Refine(unit);
            EXPECT_FALSE(r.runs.empty()) << c.formula;
            for (std::size_t i = 0; i < r.x.size(); ++i)
                EXPECT_TRUE(window.Holds(r.y[i])) << c.formula << " at x = " << r.x[i];
        }
    }
}

// An undefined sample whose limits agree is passed through at its limit; one whose limits part
// (|x| / x at 0, a corner pair whose copies part) ends the entry.
TEST_F(RefineGraphSamplesTest, RemovablePointsArePassedAndJumpsEndTheEntry)
{
    {
        const Sampled s("\\frac{\\sin x}{x}", -10, 10, 10);
        ASSERT_TRUE(std::isnan(s.y[5]));
        const RefinedSamples r = s.Refine();
        ASSERT_EQ(r.runs.size(), 1u);
        const auto at =
            static_cast<std::size_t>(std::find(r.x.begin(), r.x.end(), 0.0) - r.x.begin());
        ASSERT_LT(at, r.x.size());
        EXPECT_NEAR(r.y[at], 1, 1e-9);
        EXPECT_NEAR(r.yd[at], 0, 1e-6);
    }
    {
        const Sampled s("\\frac{x^2-1}{x-1}", -3, 3, 6);
        ASSERT_TRUE(std::isnan(s.y[4]));
        const RefinedSamples r = s.Refine();
        ASSERT_EQ(r.runs.size(), 1u);
        EXPECT_EQ(r.x.size(), s.x.size());
        EXPECT_NEAR(r.y[4], 2, 1e-9);
    }
    {
        const Sampled s("\\frac{x}{\\sqrt{x^2}}", -1, 1, 7);
        const RefinedSamples r = s.Refine();
        ASSERT_EQ(r.runs.size(), 2u);
        // Each side is its four samples and the edge found next to the jump: the short pieces
        // the halving left on its way there are joined again.
        for (const SampleRun& run : r.runs) EXPECT_EQ(run.last - run.first + 1, 5);
        for (const SampleRun& run : r.runs)
            for (int i = run.first; i <= run.last; ++i)
                EXPECT_NEAR(r.y[static_cast<std::size_t>(i)],
                            r.x[static_cast<std::size_t>(i)] < 0 ? -1 : 1, 1e-12);
        // (x^2 is 0 within 1e-6 of 0, where the quotient is not finite.)
        EXPECT_GT(r.x[static_cast<std::size_t>(r.runs[0].last)], -1.1e-6);
        EXPECT_LT(r.x[static_cast<std::size_t>(r.runs[1].first)], 1.1e-6);
    }
}

// A one-sided limit is read past the cancellation next to 0/0 whatever the reach asked for: a
// short reach (a narrow piece, a dense graph) is not read where the values have rounded to 0,
// which would give 0 for (1 - cos x) / (x sin x). A function that swings too fast for the
// extrapolation but settles (x sin (1/x)) gives its limit; one without a limit gives none.
TEST_F(RefineGraphSamplesTest, OneSidedLimitsSurviveCancellationAndInventNone)
{
    const double none = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* formula;
        double reach;  // signed: the side
        double limit;  // NaN: none
    } cases[] = {
        {"\\frac{1-\\cos x}{x\\sin x}", -3.75e-5, 0.5},
        {"\\frac{1-\\cos x}{x\\sin x}", 1.25e-4, 0.5},
        {"\\frac{\\sin x-x}{x\\sin x\\sin x}", -1.25e-4, -1.0 / 6},
        {"\\frac{1-\\cos x}{x^2}", 1.25e-5, 0.5},
        {"\\frac{1-\\cos x}{x^2}", -0.5, 0.5},
        {"\\frac{e^x-1}{x}", 0.25, 1},
        {"x\\sin\\frac{1}{x}", 0.125, 0},
        {"x\\sin\\frac{1}{x}", -0.125, 0},
        {"\\frac{\\abs{x}}{x}", -0.1, -1},
        {"\\frac{\\abs{x}}{x}", 0.1, 1},
        {"\\sin\\frac{1}{x}", 0.125, none},
        {"\\sin\\frac{1}{x}", -3.75e-5, none},
        {"\\frac{1}{x}", 0.125, none},
        {"\\frac{1}{x}", -3.75e-5, none},
        {"\\ln\\abs{x}", 0.125, none},
    };
    const std::vector<double> noSamples;
    for (const auto& c : cases) {
        const ExprTree f(new ExprNode(c.formula));
        const std::optional<double> limit = SideLimit(
            {noSamples, noSamples, noSamples, f.get(), nullptr, nullptr}, 0.0, c.reach, 1e-4);
        const std::string what = std::string(c.formula) + " reach " + std::to_string(c.reach);
        if (std::isnan(c.limit)) {
            EXPECT_FALSE(limit.has_value()) << what << ": " << limit.value_or(0);
        } else {
            ASSERT_TRUE(limit.has_value()) << what;
            EXPECT_NEAR(*limit, c.limit, 1e-5) << what;
        }
    }
}

// Samples given from the larger end give the same samples in the other order.
TEST_F(RefineGraphSamplesTest, AFallingRangeGivesTheRisingSamplesReversed)
{
    const Sampled up("\\tan x+\\ln x", 0, 5, 7);
    Sampled down("\\tan x+\\ln x", 0, 5, 7);
    for (std::vector<double>* a : {&down.x, &down.y, &down.yd, &down.ydd})
        std::reverse(a->begin(), a->end());
    const RefinedSamples r = up.Refine();
    const RefinedSamples d = down.Refine();
    ASSERT_EQ(r.x.size(), d.x.size());
    ASSERT_EQ(r.runs.size(), d.runs.size());
    const std::size_t last = r.x.size() - 1;
    for (std::size_t i = 0; i <= last; ++i) {
        EXPECT_EQ(r.x[i], d.x[last - i]);
        EXPECT_EQ(r.y[i], d.y[last - i]);
    }
    for (std::size_t k = 0; k < r.runs.size(); ++k) {
        const SampleRun& back = d.runs[d.runs.size() - 1 - k];
        EXPECT_EQ(r.runs[k].first, static_cast<int>(last) - back.last);
        EXPECT_EQ(r.runs[k].last, static_cast<int>(last) - back.first);
    }
}

// The pieces the checks fitted are the fit's own, to the bit, in both orders: the graph is drawn
// from them without fitting again.
TEST_F(RefineGraphSamplesTest, TheCheckedPiecesAreTheFitsOwn)
{
    for (const char* text : {"\\tan x+\\ln x", "\\frac{\\abs{x}}{x}+x^2", "\\sqrt{4-x^2}"}) {
        for (const bool down : {false, true}) {
            Sampled s(text, -2.5, 5, 7);
            if (down)
                for (std::vector<double>* a : {&s.x, &s.y, &s.yd, &s.ydd})
                    std::reverse(a->begin(), a->end());
            const RefinedSamples r = s.Refine();
            ASSERT_FALSE(r.runs.empty()) << text;
            for (const SampleRun& run : r.runs) {
                std::vector<double> a[3], b[3];
                FitGraphBezier(r.y, r.yd, r.ydd, r.x, run, 0, 0, 50, a[0], a[1], a[2], s.f.get(),
                               s.fd.get(), &r.pieces);
                FitGraphBezier(r.y, r.yd, r.ydd, r.x, run, 0, 0, 50, b[0], b[1], b[2], s.f.get(),
                               s.fd.get());
                for (int k = 0; k < 3; ++k) EXPECT_EQ(a[k], b[k]) << text << (down ? " down" : "");
            }
        }
    }
}

// A function that no number of pieces follows (sin(1/x) next to 0) costs a bounded number of
// added samples.
TEST_F(RefineGraphSamplesTest, TheChecksAddABoundedNumberOfSamples)
{
    const Sampled s("\\sin\\frac{1}{x}", -1, 1, 10);
    const RefinedSamples r = s.Refine();
    EXPECT_LE(r.x.size(), s.x.size() + kGraphRefinementBudget);
    for (const double y : r.y) EXPECT_TRUE(std::isfinite(y));

    // Past the budget (tan x over 3,183 poles) a piece that does not follow is left out: none
    // crosses a pole.
    for (const int precision : {1, 10, 100}) {
        const Sampled t("\\tan x", -5000, 5000, precision);
        const RefinedSamples q = t.Refine();
        for (const SampleRun& run : q.runs) {
            for (int i = run.first; i < run.last; ++i) {
                const auto k = static_cast<std::size_t>(i);
                const double pi = 3.141592653589793;
                EXPECT_EQ(std::floor(q.x[k] / pi - 0.5), std::floor(q.x[k + 1] / pi - 0.5))
                    << "a piece across a pole from " << q.x[k] << " to " << q.x[k + 1]
                    << " at precision " << precision;
            }
        }
    }
}

// ---- Function graphs as the command draws them

using LongFunction = long double (*)(long double);

constexpr long double kNaNL = std::numeric_limits<long double>::quiet_NaN();
constexpr long double kPiL = 3.141592653589793238462643383279502884L;
constexpr double kUnit = 50;  // points a graph unit
constexpr double kToleranceChecked = kGraphTolerancePt;
constexpr double kNearBreak = 0.5;         // points before a pole or a jump that are not measured
constexpr double kInvisibleHolePt = 0.01;  // a hole a removable point may leave
// The precisions at which branches are checked to end at the window.
constexpr int kWindowPrecisions[] = {1, 2, 3, 4, 6, 7, 10, 30, 100, 300};

// A formula, its range, the function in long double (NaN where it is undefined, the limit at
// a removable point), its poles (and edges where it grows without bound) and its jumps in the
// range.
struct GraphCase {
    const char* formula;
    const char* m;
    const char* n;
    double lo, hi;
    LongFunction f;
    std::vector<double> breaks;
    std::vector<double> jumps = {};
};

// first + k step for every k that falls within (lo, hi).
std::vector<double> Every(double first, double step, double lo, double hi)
{
    std::vector<double> v;
    for (double x = first; x < hi; x += step)
        if (x > lo) v.push_back(x);
    return v;
}

// Where the graph of f crosses the height py between a and b (f(a) and f(b) on either side of
// py, finite): an abscissa where it does, found by halving until the values on both sides lie
// within `near` of each other, or, where the abscissae run out of digits first, until the last
// four halvings each narrowed them by a quarter, as a continuous function's do; none where they
// never do (a jump or a pole).
std::optional<long double> Crossing(LongFunction f, long double py, long double a, long double b,
                                    long double near)
{
    long double fa = f(a), fb = f(b);
    if (fa == py) return a;
    if (fb == py) return b;
    long double gap = std::fabs(fb - fa);
    int narrowing = 0;
    for (int step = 0; step < 200 && gap > near; ++step) {
        const long double m = (a + b) / 2, fm = f(m);
        if (m == a || m == b || !std::isfinite(fm)) break;
        if (fm == py) return m;
        if ((fm - py) * (fa - py) > 0) {
            a = m;
            fa = fm;
        } else {
            b = m;
            fb = fm;
        }
        const long double narrower = std::fabs(fb - fa);
        narrowing = narrower <= 0.75L * gap ? narrowing + 1 : 0;
        gap = narrower;
    }
    if (gap > near && narrowing < 4) return std::nullopt;
    return (a + b) / 2;
}

// The distance in graph units from (px, py) to the graph of f on [lo, hi], from above: the
// vertical distance; where the curve crosses the point's height within half of `near` to one
// side (its values on both sides of the crossing within that of each other), that half times
// the square root of 2; and else the nearest point found in the disc that the vertical
// distance bounds (local minima of 256 even abscissae refined by golden sections, and the
// crossings of the point's height).
long double CurveDistance(LongFunction f, long double px, long double py, long double lo,
                          long double hi, long double near)
{
    const long double v = f(px);
    long double best = std::isfinite(v) ? std::fabs(v - py) : 1e300L;
    if (best <= near) return best;
    const long double half = near / 2;
    for (const long double side : {-half, half}) {
        const long double w = f(px + side);
        if (std::isfinite(w) && std::isfinite(v) && (w - py) * (v - py) <= 0 &&
            Crossing(f, py, px, px + side, half))
            return half * std::sqrt(2.0L);
    }
    const long double r = std::min(best, 1.0L);
    const long double a = std::max(lo, px - r), b = std::min(hi, px + r);
    const auto distance = [&](long double x) {
        const long double y = f(x);
        return std::isfinite(y) ? std::hypot(x - px, y - py) : 1e300L;
    };
    constexpr int kScan = 256;
    long double xs[kScan + 1], ds[kScan + 1], ys[kScan + 1];
    for (int k = 0; k <= kScan; ++k) {
        xs[k] = a + (b - a) * k / kScan;
        ys[k] = f(xs[k]);
        ds[k] = distance(xs[k]);
        best = std::min(best, ds[k]);
    }
    for (int k = 1; k < kScan; ++k) {
        if (!(ds[k] <= ds[k - 1] && ds[k] <= ds[k + 1])) continue;
        long double l = xs[k - 1], h = xs[k + 1];
        for (int step = 0; step < 80; ++step) {
            const long double m1 = l + (h - l) * 0.381966L, m2 = l + (h - l) * 0.618034L;
            if (distance(m1) < distance(m2))
                h = m2;
            else
                l = m1;
        }
        best = std::min(best, distance((l + h) / 2));
    }
    for (int k = 0; k < kScan; ++k) {
        if (!std::isfinite(ys[k]) || !std::isfinite(ys[k + 1])) continue;
        if ((ys[k] - py) * (ys[k + 1] - py) > 0) continue;
        if (const std::optional<long double> x = Crossing(f, py, xs[k], xs[k + 1], 1e-12L))
            best = std::min(best, std::fabs(*x - px));
    }
    return best;
}

class GraphFollowsItsFunctionTest : public ::testing::Test {
protected:
    GraphFollowsItsFunctionTest()
    {
        BuildCatalog();
        InitExprTables();
        gExprValueSlots = ExprValueSlots{};
        ClearExprErrors();
        stage.host.AddStraightPath({{0, 0}, {kUnit, kUnit}}, false, hostsim::BlackStroke(1.0),
                                   true);
    }

    // The graph's entries (the unit guide left out) at this precision, in graph units.
    std::vector<figuretest::Entry> Draw(const GraphCase& c, int precision)
    {
        EXPECT_TRUE(figuresdemo::SetCommandFields(
            stage.plugin, kGraphs, 2, {c.formula, c.m, c.n, std::to_string(precision), "15"}));
        stage.plugin.checkValue[kGraphs][2][0] = 0;
        stage.plugin.checkValue[kGraphs][2][1] = 0;
        stage.list().Clear();
        stage.plugin.RunGraph2D(kGraphs, 2, 0);
        std::vector<figuretest::Entry> entries;
        for (int32_t i = 1; i < stage.list().PathCount(); ++i) {
            figuretest::Entry e = figuretest::ReadEntry(stage.list(), i);
            for (auto* points : {&e.anchors, &e.in, &e.out})
                for (PlaneVector& p : *points) p = {p.x / kUnit, p.y / kUnit};
            entries.push_back(e);
        }
        return entries;
    }

    // Every cubic of every entry: no pole or jump between its ends, no lone anchor, and 33
    // points of it where f is defined and within the tolerance of its graph (none measured
    // within kNearBreak of a pole or jump). The entries go to `drawn` when given.
    void ExpectFollows(const GraphCase& c, int precision,
                       std::vector<figuretest::Entry>* drawn = nullptr)
    {
        const std::string what = std::string(c.formula) + " on (" + c.m + ", " + c.n + ") at " +
                                 std::to_string(precision);
        const std::vector<figuretest::Entry> entries = Draw(c, precision);
        if (drawn != nullptr) *drawn = entries;
        for (const figuretest::Entry& e : entries) {
            EXPECT_GE(e.anchors.size(), 2u) << what << ": a lone anchor";
            for (std::size_t k = 0; k + 1 < e.anchors.size(); ++k) {
                const double a = std::min(e.anchors[k].x, e.anchors[k + 1].x);
                const double b = std::max(e.anchors[k].x, e.anchors[k + 1].x);
                // (Corners of |...| come from a root search: a jump there may stand an ulp off.)
                for (const std::vector<double>* at : {&c.breaks, &c.jumps})
                    for (const double p : *at)
                        ASSERT_FALSE(a < p - 1e-12 && p + 1e-12 < b)
                            << what << ": the cubic from " << a << " to " << b << " across " << p;
                const PlaneVector q[4] = {e.anchors[k], e.out[k], e.in[k + 1], e.anchors[k + 1]};
                for (int j = 0; j <= 32; ++j) {
                    const double t = j / 32.0, u = 1 - t;
                    const double w[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
                    long double px = 0, py = 0;
                    for (int i = 0; i < 4; ++i) {
                        px += w[i] * static_cast<long double>(q[i].x);
                        py += w[i] * static_cast<long double>(q[i].y);
                    }
                    if (std::any_of(c.breaks.begin(), c.breaks.end(), [&](double p) {
                            return std::fabs(static_cast<double>(px) - p) * kUnit < kNearBreak;
                        }))
                        continue;
                    ASSERT_TRUE(std::isfinite(c.f(px)))
                        << what << ": drawn where undefined, at x = " << static_cast<double>(px);
                    // Far beyond any page (e^{1/x} next to 0) a double's rounding of the value
                    // is wider than the tolerance: the tolerance is at least that.
                    const double tolerance =
                        std::max(kToleranceChecked, 64 * 2.220446049250313e-16 *
                                                        std::fabs(static_cast<double>(py)) * kUnit);
                    const double d = static_cast<double>(CurveDistance(c.f, px, py, c.lo, c.hi,
                                                                       tolerance / kUnit)) *
                                     kUnit;
                    ASSERT_LE(d, tolerance)
                        << what << ": " << d << " pt off at x = " << static_cast<double>(px)
                        << ", segment " << k << " of " << e.anchors.size() - 1;
                }
            }
        }
        // No branch is lost: every sample the precision gives where f is defined (and that does
        // not stand on a pole) lies within the abscissae of a drawn entry; where the function
        // has poles, every such sample within the window. Where the function lies within the
        // window's least reach of its middle, the graph is drawn (at 1,000 abscissae).
        const bool poles = !c.breaks.empty();
        const GraphWindow window = FormulaWindow(c.formula, c.lo, c.hi);
        const auto nearBreak = [&](double x) {
            return std::any_of(c.breaks.begin(), c.breaks.end(),
                               [&](double p) { return std::fabs(x - p) * kUnit < kNearBreak; });
        };
        for (int i = 0; i <= precision; ++i) {
            const double x = c.lo + i * (c.hi - c.lo) / precision;
            const double y = static_cast<double>(c.f(x));
            if (!std::isfinite(y) || nearBreak(x) || (poles && !window.Holds(y))) continue;
            EXPECT_TRUE(Drawn(entries, x)) << what << ": nothing drawn at the sample x = " << x;
        }
        if (!poles) return;
        constexpr int kLooks = 1000;
        for (int i = 0; i <= kLooks; ++i) {
            const double x = c.lo + i * (c.hi - c.lo) / kLooks;
            const double y = static_cast<double>(c.f(x));
            if (!std::isfinite(y) || nearBreak(x) ||
                std::fabs(y - window.middle) > window.leastReach)
                continue;
            EXPECT_TRUE(Drawn(entries, x))
                << what << ": nothing drawn at x = " << x << " where f = " << y
                << " lies within the window's least reach " << window.leastReach << " of "
                << window.middle;
        }
    }

    // Whether x lies within the abscissae of a drawn entry.
    static bool Drawn(const std::vector<figuretest::Entry>& entries, double x)
    {
        const double hole = kInvisibleHolePt / kUnit;
        return std::any_of(entries.begin(), entries.end(), [&](const auto& e) {
            const auto [lo, hi] = std::minmax_element(
                e.anchors.begin(), e.anchors.end(),
                [](const PlaneVector& p, const PlaneVector& q) { return p.x < q.x; });
            return lo->x <= x + hole && x - hole <= hi->x;
        });
    }

    // The checks above at every precision of kWindowPrecisions, and every branch towards a pole
    // or an unbounded edge (a break of the case) ends within the window, at one height at every
    // precision at which the branch is found (within 1 pt). The branch towards break p from one
    // side is the entry end nearest to p on that side with no other break between; the ends of
    // the range are no such end.
    void ExpectBranchesEndAtTheWindow(const GraphCase& c)
    {
        const GraphWindow window = FormulaWindow(c.formula, c.lo, c.hi);
        const double pt = 1 / kUnit;
        std::map<std::pair<std::size_t, int>, std::vector<std::pair<int, double>>> heights;
        for (const int precision : kWindowPrecisions) {
            std::vector<figuretest::Entry> entries;
            ExpectFollows(c, precision, &entries);
            for (std::size_t b = 0; b < c.breaks.size(); ++b) {
                const double p = c.breaks[b];
                for (const int side : {-1, 1}) {
                    std::optional<PlaneVector> end;
                    for (const figuretest::Entry& e : entries) {
                        const PlaneVector& a = side < 0 ? e.anchors.back() : e.anchors.front();
                        if ((a.x - p) * side <= 0) continue;
                        const bool between =
                            std::any_of(c.breaks.begin(), c.breaks.end(), [&](double q) {
                                return q != p && (q - p) * side > 0 && (a.x - q) * side > 0;
                            });
                        if (between) continue;
                        if (!end || std::fabs(a.x - p) < std::fabs(end->x - p)) end = a;
                    }
                    if (!end || std::fabs(end->x - c.lo) < 1e-9 || std::fabs(end->x - c.hi) < 1e-9)
                        continue;
                    EXPECT_TRUE(end->y >= window.low - pt && end->y <= window.high + pt)
                        << c.formula << " on (" << c.m << ", " << c.n << ") at " << precision
                        << ": the branch towards " << p << " ends at " << end->y
                        << " outside the window [" << window.low << ", " << window.high << "]";
                    heights[{b, side}].push_back({precision, end->y});
                }
            }
        }
        for (const auto& [branch, at] : heights) {
            const auto [lo, hi] = std::minmax_element(
                at.begin(), at.end(),
                [](const auto& a, const auto& b) { return a.second < b.second; });
            EXPECT_LE(hi->second - lo->second, pt)
                << c.formula << " on (" << c.m << ", " << c.n << "): the branch towards "
                << c.breaks[branch.first]
                << (branch.second < 0 ? " from the left" : " from the right") << " ends at "
                << lo->second << " at precision " << lo->first << " and at " << hi->second
                << " at precision " << hi->first;
        }
    }

    figuresdemo::FigureStage stage;
};

constexpr int kPrecisionsChecked[] = {1, 4, 6, 7, 10, 30, 100};

long double Ln(long double x) { return x > 0 ? std::log(x) : kNaNL; }

// sin x / x, 0/0 at 0, which a graph passes through at its limit 1.
const GraphCase kSinXOverX{"\\frac{\\sin x}{x}",
                           "-10",
                           "10",
                           -10,
                           10,
                           [](long double x) { return x != 0 ? std::sin(x) / x : 1.0L; },
                           {}};
long double Sqrt(long double x) { return x >= 0 ? std::sqrt(x) : kNaNL; }

// Every function a teacher draws, at every precision: no piece crosses a pole or a jump, every
// piece follows its function within 0.25 pt (at 50 pt a unit), and nothing is drawn where the
// function is undefined. Logarithms and roots at and past their domains' edges, rational
// functions with poles on, near and between samples and with slant terms, trigonometric
// reciprocals over wide ranges, jumps and removable points.
TEST_F(GraphFollowsItsFunctionTest, EveryPieceFollowsItsFunction)
{
    const double pi = 3.141592653589793;
    const GraphCase cases[] = {
        {"\\ln x", "0", "3", 0, 3, Ln, {0}},
        {"\\ln x", "-2", "3", -2, 3, Ln, {0}},
        {"\\ln\\abs{x}", "-2", "2", -2, 2, [](long double x) { return Ln(std::fabs(x)); }, {0}},
        {"\\ln\\abs{x}", "-1", "3", -1, 3, [](long double x) { return Ln(std::fabs(x)); }, {0}},
        {"\\sqrt[3]{x}", "-1", "1", -1, 1, [](long double x) { return std::cbrt(x); }, {}},
        {"\\tan(2x)+x", "-5", "5", -5, 5, [](long double x) { return std::tan(2 * x) + x; },
         Every(-7 * pi / 4, pi / 2, -5, 5)},
        {"2x+\\frac{1}{x-1}",
         "-5",
         "5",
         -5,
         5,
         [](long double x) { return 2 * x + 1 / (x - 1); },
         {1}},
        {"\\frac{x^3}{x^2-1}",
         "-5",
         "5",
         -5,
         5,
         [](long double x) { return x * x * x / (x * x - 1); },
         {-1, 1}},
        {"\\frac{1}{x^2-1}",
         "-2\\pi",
         "2\\pi",
         -2 * pi,
         2 * pi,
         [](long double x) { return 1 / (x * x - 1); },
         {-1, 1}},
        {"\\frac{1}{\\cos x}", "-7", "7", -7, 7, [](long double x) { return 1 / std::cos(x); },
         Every(-5 * pi / 2, pi, -7, 7)},
        {"\\frac{\\abs{x}}{x}",
         "-1",
         "1",
         -1,
         1,
         [](long double x) { return x != 0 ? std::fabs(x) / x : kNaNL; },
         {},
         {0}},
        kSinXOverX,
        {"\\tan x", "-5", "5", -5, 5, [](long double x) { return std::tan(x); },
         Every(-3 * pi / 2, pi, -5, 5)},
        // Rational functions.
        {"\\frac{1}{x}", "-2", "2", -2, 2, [](long double x) { return 1 / x; }, {0}},
        {"\\frac{1}{x-0.3}", "-2", "2", -2, 2, [](long double x) { return 1 / (x - 0.3L); }, {0.3}},
        {"\\frac{1}{x-1.2}", "-2", "2", -2, 2, [](long double x) { return 1 / (x - 1.2L); }, {1.2}},
        {"\\frac{x}{x^2-2}",
         "-2",
         "2",
         -2,
         2,
         [](long double x) { return x / (x * x - 2); },
         {-std::sqrt(2.0), std::sqrt(2.0)}},
        {"\\frac{1}{x^2}", "-2", "2", -2, 2, [](long double x) { return 1 / (x * x); }, {0}},
        {"\\frac{1}{\\abs{\\ln x}}",
         "0",
         "3",
         0,
         3,
         [](long double x) { return 1 / std::fabs(Ln(x)); },
         {1}},
        {"\\frac{1}{\\abs{x}}",
         "-1",
         "1",
         -1,
         1,
         [](long double x) { return 1 / std::fabs(x); },
         {0}},
        {"x+\\frac{1}{x}", "-5", "5.1", -5, 5.1, [](long double x) { return x + 1 / x; }, {0}},
        {"\\frac{x^2+1}{x-1}",
         "-5",
         "5",
         -5,
         5,
         [](long double x) { return (x * x + 1) / (x - 1); },
         {1}},
        {"\\frac{1}{(x-0.25)^2}+x",
         "0",
         "1",
         0,
         1,
         [](long double x) { return 1 / ((x - 0.25L) * (x - 0.25L)) + x; },
         {0.25}},
        {"\\frac{x^2-1}{x-1}",
         "-3",
         "3",
         -3,
         3,
         [](long double x) { return x != 1 ? (x * x - 1) / (x - 1) : 2.0L; },
         {}},
        {"e^{\\frac{1}{x}}",
         "-1",
         "1",
         -1,
         1,
         [](long double x) { return x != 0 ? std::exp(1 / x) : kNaNL; },
         {0}},
        // Trigonometric reciprocals over wide ranges.
        {"\\sec x", "-20", "20", -20, 20, [](long double x) { return 1 / std::cos(x); },
         Every(-13 * pi / 2, pi, -20, 20)},
        {"\\csc x", "-10", "10", -10, 10, [](long double x) { return 1 / std::sin(x); },
         Every(-3 * pi, pi, -10, 10)},
        {"\\cot x", "-10", "10", -10, 10, [](long double x) { return 1 / std::tan(x); },
         Every(-3 * pi, pi, -10, 10)},
        {"\\tan x", "-20", "20", -20, 20, [](long double x) { return std::tan(x); },
         Every(-13 * pi / 2, pi, -20, 20)},
        // Logarithms.
        {"\\ln(x^2-1)", "-3", "3", -3, 3, [](long double x) { return Ln(x * x - 1); }, {-1, 1}},
        {"\\log x", "0", "10", 0, 10, [](long double x) { return Ln(x) / std::log(10.0L); }, {0}},
        {"\\log_2(x+1)",
         "-2",
         "3",
         -2,
         3,
         [](long double x) { return Ln(x + 1) / std::log(2.0L); },
         {-1}},
        {"x\\ln x", "0", "2", 0, 2, [](long double x) { return x * Ln(x); }, {}},
        {"\\ln(\\sin x)", "0", "10", 0, 10, [](long double x) { return Ln(std::sin(x)); },
         Every(0, pi, -1, 10)},
        // Roots.
        {"\\sqrt{x}", "-1", "4", -1, 4, Sqrt, {}},
        {"\\sqrt{4-x^2}", "-3", "3", -3, 3, [](long double x) { return Sqrt(4 - x * x); }, {}},
        {"\\sqrt{x^2-1}", "-3", "3", -3, 3, [](long double x) { return Sqrt(x * x - 1); }, {}},
        {"\\sqrt[3]{x^2-1}",
         "-2",
         "2",
         -2,
         2,
         [](long double x) { return std::cbrt(x * x - 1); },
         {}},
        // A power with a fractional exponent is defined for bases that are not negative (and
        // is 0 for a base within 1e-6 of 0).
        {"x^{\\frac{1}{3}}",
         "-1",
         "1",
         -1,
         1,
         [](long double x) { return x >= -1e-6L ? (x > 1e-6L ? std::cbrt(x) : 0) : kNaNL; },
         {}},
        {"\\sin\\frac{1}{x}",
         "0.05",
         "1",
         0.05,
         1,
         [](long double x) { return std::sin(1 / x); },
         {}},
        // Jumps and removable points.
        {"\\frac{\\abs{x-0.3}}{x-0.3}",
         "-1",
         "1",
         -1,
         1,
         [](long double x) { return x != 0.3L ? std::fabs(x - 0.3L) / (x - 0.3L) : kNaNL; },
         {},
         {0.3}},
        {"\\arctan\\frac{1}{x}",
         "-2",
         "2",
         -2,
         2,
         [](long double x) { return x != 0 ? std::atan(1 / x) : kPiL / 2; },
         {},
         {0}},
        {"\\frac{1-\\cos x}{x^2}",
         "-6",
         "6",
         -6,
         6,
         [](long double x) { return x != 0 ? (1 - std::cos(x)) / (x * x) : 0.5L; },
         {}},
    };
    for (const GraphCase& c : cases) ExpectBranchesEndAtTheWindow(c);
}

long double Sec(long double x) { return 1 / std::cos(x); }
long double Csc(long double x) { return 1 / std::sin(x); }
long double Cot(long double x) { return std::cos(x) / std::sin(x); }

// Branches towards poles and unbounded edges end at one window whatever the precision, ranges
// that end on a pole (written with pi, which doubles round to a finite value) included; bounded
// edges run to the edge, and branches that hold no sample are drawn.
TEST_F(GraphFollowsItsFunctionTest, BranchesEndAtTheWindowAtEveryPrecision)
{
    const double pi = 3.141592653589793;
    const GraphCase cases[] = {
        {"e^{\\frac{1}{x}}",
         "-2",
         "2",
         -2,
         2,
         [](long double x) { return x != 0 ? std::exp(1 / x) : kNaNL; },
         {0}},
        {"\\frac{1}{(x-1)^2}",
         "0",
         "1",
         0,
         1,
         [](long double x) { return 1 / ((x - 1) * (x - 1)); },
         {1}},
        {"\\frac{1}{\\ln x}", "0", "3", 0, 3, [](long double x) { return 1 / Ln(x); }, {1}},
        {"\\sec(2x)", "-3", "3", -3, 3, [](long double x) { return Sec(2 * x); },
         Every(-3 * pi / 4, pi / 2, -3, 3)},
        {"\\tan x",
         "0",
         "\\frac{\\pi}{2}",
         0,
         pi / 2,
         [](long double x) { return std::tan(x); },
         {pi / 2}},
        {"\\frac{1}{x-\\pi}", "0", "7", 0, 7, [](long double x) { return 1 / (x - kPiL); }, {pi}},
        {"\\cot x", "0", "2\\pi", 0, 2 * pi, Cot, {0, pi, 2 * pi}},
        {"\\csc x", "0", "\\pi", 0, pi, Csc, {0, pi}},
        {"\\tan x",
         "-\\frac{\\pi}{2}",
         "\\frac{\\pi}{2}",
         -pi / 2,
         pi / 2,
         [](long double x) { return std::tan(x); },
         {-pi / 2, pi / 2}},
        {"\\sec x", "-\\frac{\\pi}{2}", "\\frac{\\pi}{2}", -pi / 2, pi / 2, Sec, {-pi / 2, pi / 2}},
        {"x\\ln x", "0", "3", 0, 3, [](long double x) { return x * Ln(x); }, {}},
        {"x^2\\ln x", "0", "2", 0, 2, [](long double x) { return x * x * Ln(x); }, {}},
        {"\\sqrt{x}\\ln x", "0", "2", 0, 2, [](long double x) { return Sqrt(x) * Ln(x); }, {}},
        {"\\frac{x}{\\ln x}", "0", "4", 0, 4, [](long double x) { return x / Ln(x); }, {1}},
        // Rational functions, a scale, trigonometric reciprocals over ranges ending at multiples
        // of pi / 2, logarithms and roots.
        {"\\frac{100}{x}", "-5", "5", -5, 5, [](long double x) { return 100 / x; }, {0}},
        {"\\frac{1}{x^2-4}",
         "-3",
         "3",
         -3,
         3,
         [](long double x) { return 1 / (x * x - 4); },
         {-2, 2}},
        {"\\frac{x+1}{x-2}",
         "-4",
         "4",
         -4,
         4,
         [](long double x) { return (x + 1) / (x - 2); },
         {2}},
        {"\\frac{1}{x^3}", "-1", "2", -1, 2, [](long double x) { return 1 / (x * x * x); }, {0}},
        {"\\frac{1}{\\sqrt{x}}", "0", "4", 0, 4, [](long double x) { return 1 / Sqrt(x); }, {0}},
        {"\\frac{1}{\\sqrt{1-x^2}}",
         "-1",
         "1",
         -1,
         1,
         [](long double x) { return 1 / Sqrt(1 - x * x); },
         {-1, 1}},
        {"\\tan x",
         "-\\pi",
         "\\pi",
         -pi,
         pi,
         [](long double x) { return std::tan(x); },
         {-pi / 2, pi / 2}},
        {"\\sec x", "0", "2\\pi", 0, 2 * pi, Sec, {pi / 2, 3 * pi / 2}},
        {"\\csc x", "-2\\pi", "2\\pi", -2 * pi, 2 * pi, Csc, {-2 * pi, -pi, 0, pi, 2 * pi}},
        {"\\cot x", "-\\frac{\\pi}{2}", "\\frac{3\\pi}{2}", -pi / 2, 3 * pi / 2, Cot, {0, pi}},
        {"\\ln x", "0", "5", 0, 5, Ln, {0}},
        {"\\ln(4-x^2)", "-2", "2", -2, 2, [](long double x) { return Ln(4 - x * x); }, {-2, 2}},
        {"e^{\\frac{1}{x}}",
         "0",
         "2",
         0,
         2,
         [](long double x) { return x != 0 ? std::exp(1 / x) : kNaNL; },
         {0}},
        {"e^{-\\frac{1}{x}}",
         "-2",
         "2",
         -2,
         2,
         [](long double x) { return x != 0 ? std::exp(-1 / x) : kNaNL; },
         {0}},
    };
    for (const GraphCase& c : cases) ExpectBranchesEndAtTheWindow(c);
    // Bounded edges: the graph starts at the edge, 0, at every precision.
    for (const GraphCase& c : cases) {
        if (!c.breaks.empty()) continue;
        for (const int precision : kWindowPrecisions) {
            const std::vector<figuretest::Entry> entries = Draw(c, precision);
            ASSERT_FALSE(entries.empty()) << c.formula << " at " << precision;
            EXPECT_LT(entries.front().anchors.front().x, 1e-6) << c.formula << " at " << precision;
        }
    }
}

// A function that grows without bound alike on both sides of a point (1/|x|, ln |x|, 1/x^2 at
// 0, on a sample, on a corner of |...| or on neither) has equal one-sided readings there at any
// one distance, but it is no removable point: the graph is two branches, each ending at the
// window.
TEST_F(GraphFollowsItsFunctionTest, AGrowthAlikeOnBothSidesIsNoRemovablePoint)
{
    const auto reciprocalAbs = [](long double x) { return 1 / std::fabs(x); };
    const auto lnAbs = [](long double x) { return Ln(std::fabs(x)); };
    const struct {
        GraphCase c;
        int precision;
    } cases[] = {
        {{"\\frac{1}{\\abs{x}}", "-1", "1", -1, 1, reciprocalAbs, {0}}, 1},
        {{"\\frac{1}{\\abs{x}}", "-1", "1", -1, 1, reciprocalAbs, {0}}, 2},
        {{"\\frac{1}{x^2}", "-1", "1", -1, 1, [](long double x) { return 1 / (x * x); }, {0}}, 2},
        {{"\\ln\\abs{x}", "-1", "3", -1, 3, lnAbs, {0}}, 2},
        {{"\\ln\\abs{x}", "-2", "2", -2, 2, lnAbs, {0}}, 10},
        {{"\\ln(x^2)", "-1", "3", -1, 3, [](long double x) { return Ln(x * x); }, {0}}, 2},
    };
    for (const auto& [c, precision] : cases) {
        const std::string what = std::string(c.formula) + " on (" + c.m + ", " + c.n + ") at " +
                                 std::to_string(precision);
        const std::vector<figuretest::Entry> entries = Draw(c, precision);
        EXPECT_EQ(entries.size(), 2u) << what;
        if (entries.size() != 2) continue;
        const GraphWindow window = FormulaWindow(c.formula, c.lo, c.hi);
        for (std::size_t k = 0; k < 2; ++k) {
            for (const PlaneVector& p : entries[k].anchors) {
                EXPECT_EQ(p.x > 0, k == 1) << what << " at x = " << p.x;
                EXPECT_LE(p.y, window.high + 1e-9) << what << " at x = " << p.x;
                EXPECT_GE(p.y, window.low - 1e-9) << what << " at x = " << p.x;
            }
        }
        ExpectFollows(c, precision);
    }
}

// Continuous functions stay one path at every precision, steep or not, and follow within the
// tolerance.
TEST_F(GraphFollowsItsFunctionTest, ContinuousFunctionsStayOnePath)
{
    const GraphCase cases[] = {
        {"\\arctan(100x)", "-1", "1", -1, 1, [](long double x) { return std::atan(100 * x); }, {}},
        {"\\arctan(1000x)",
         "-1",
         "1",
         -1,
         1,
         [](long double x) { return std::atan(1000 * x); },
         {}},
        {"\\tanh(50x)", "-1", "1", -1, 1, [](long double x) { return std::tanh(50 * x); }, {}},
        {"\\frac{1}{x^2+10^{-4}}",
         "-1",
         "1",
         -1,
         1,
         [](long double x) { return 1 / (x * x + 1e-4L); },
         {}},
        {"\\frac{x}{\\sqrt{x^2+10^{-6}}}",
         "-1",
         "1",
         -1,
         1,
         [](long double x) { return x / std::sqrt(x * x + 1e-6L); },
         {}},
        {"\\frac{1}{1+e^{-x}}",
         "-6",
         "6",
         -6,
         6,
         [](long double x) { return 1 / (1 + std::exp(-x)); },
         {}},
        {"e^{5x}", "-1", "1", -1, 1, [](long double x) { return std::exp(5 * x); }, {}},
        {"x^5-5x", "-2", "2", -2, 2, [](long double x) { return x * x * x * x * x - 5 * x; }, {}},
        {"\\sqrt{4-x^2}", "-2", "2", -2, 2, [](long double x) { return Sqrt(4 - x * x); }, {}},
        kSinXOverX,
    };
    for (const GraphCase& c : cases) {
        for (const int precision : kPrecisionsChecked) {
            EXPECT_EQ(Draw(c, precision).size(), 1u) << c.formula << " at " << precision;
            ExpectFollows(c, precision);
        }
    }
}

// The value of an entry (graph units) at abscissa x, where one of its cubics spans it.
std::optional<double> EntryValueAt(const figuretest::Entry& e, double x)
{
    for (std::size_t k = 0; k + 1 < e.anchors.size(); ++k) {
        double lo = 0, hi = 1;
        const double x0 = e.anchors[k].x, x1 = e.anchors[k + 1].x;
        if ((x - x0) * (x - x1) > 0) continue;
        const bool rising = x1 > x0;
        for (int step = 0; step < 80; ++step) {
            const double t = (lo + hi) / 2;
            if ((PointOf(e, k, t).x < x) == rising)
                lo = t;
            else
                hi = t;
        }
        return PointOf(e, k, (lo + hi) / 2).y;
    }
    return std::nullopt;
}

// Every branch is drawn, the same at every precision: the graph has the same entries at every
// precision (a continuous graph through a removable point one), each entry's ends within 1 pt
// of the same end at the other precisions, a branch whose values all lie outside the window
// drawn through its turning value (within 0.25 pt) and out to the window's half-height beyond
// it, and the checks of ExpectFollows at each. Middle branches below and above the others,
// oscillating numerators over a pole, ranges ending on a pole written with pi, removable
// points that lose their digits to cancellation.
TEST_F(GraphFollowsItsFunctionTest, EveryBranchIsDrawnAlikeAtEveryPrecision)
{
    const double pi = 3.141592653589793;
    struct Turn {
        double x;
        double y;
    };
    struct BranchCase {
        GraphCase c;
        std::vector<Turn> caps;  // turning points of branches wholly outside the window
    };
    const auto reciprocalProduct = [](long double x) { return 1 / ((x - 1) * (x - 2)); };
    const auto twoPoles = [](long double x) { return 1 / x - 1 / (x - 1); };
    const BranchCase cases[] = {
        {{"\\frac{1}{(x-1)(x-2)}", "0", "3", 0, 3, reciprocalProduct, {1, 2}}, {{1.5, -4}}},
        {{"\\frac{-1}{(x-1)(x-2)}",
          "0",
          "3",
          0,
          3,
          [](long double x) { return -1 / ((x - 1) * (x - 2)); },
          {1, 2}},
         {{1.5, 4}}},
        {{"\\frac{1}{x}-\\frac{1}{x-1}", "-1", "2", -1, 2, twoPoles, {0, 1}}, {{0.5, 4}}},
        {{"\\frac{1}{x}-\\frac{1}{x-1}", "-2", "3", -2, 3, twoPoles, {0, 1}}, {}},
        {{"\\frac{1}{x(x-1)(x-2)}",
          "-0.5",
          "2.5",
          -0.5,
          2.5,
          [](long double x) { return 1 / (x * (x - 1) * (x - 2)); },
          {0, 1, 2}},
         {}},
        {{"\\frac{x^2+1}{(x-1)(x-3)}",
          "0",
          "4",
          0,
          4,
          [](long double x) { return (x * x + 1) / ((x - 1) * (x - 3)); },
          {1, 3}},
         {}},
        {{"\\frac{1}{x^2-1}",
          "-1.2",
          "1.2",
          -1.2,
          1.2,
          [](long double x) { return 1 / (x * x - 1); },
          {-1, 1}},
         {}},
        // Oscillating numerators over a pole.
        {{"\\frac{\\sin(10x)}{x-1}",
          "0",
          "2",
          0,
          2,
          [](long double x) { return std::sin(10 * x) / (x - 1); },
          {1}},
         {}},
        {{"\\frac{\\cos(20x)}{x}",
          "0",
          "2",
          0,
          2,
          [](long double x) { return std::cos(20 * x) / x; },
          {0}},
         {}},
        {{"\\frac{\\sin(15x)}{x-0.5}",
          "0",
          "1",
          0,
          1,
          [](long double x) { return std::sin(15 * x) / (x - 0.5L); },
          {0.5}},
         {}},
        {{"\\frac{\\cos(10x)}{x^2-1}",
          "-2",
          "2",
          -2,
          2,
          [](long double x) { return std::cos(10 * x) / (x * x - 1); },
          {-1, 1}},
         {}},
        // Trigonometric functions over ranges that end on a pole.
        {{"\\tan x",
          "0",
          "\\frac{\\pi}{2}",
          0,
          pi / 2,
          [](long double x) { return std::tan(x); },
          {pi / 2}},
         {}},
        {{"\\sec x",
          "-\\frac{\\pi}{2}",
          "\\frac{\\pi}{2}",
          -pi / 2,
          pi / 2,
          Sec,
          {-pi / 2, pi / 2}},
         {}},
        {{"\\tan x",
          "-\\frac{\\pi}{2}",
          "\\frac{3\\pi}{2}",
          -pi / 2,
          3 * pi / 2,
          [](long double x) { return std::tan(x); },
          {-pi / 2, pi / 2, 3 * pi / 2}},
         {}},
        // Removable points where the values lose their digits to cancellation.
        {{"\\frac{e^x-1}{x}",
          "-2",
          "2",
          -2,
          2,
          [](long double x) { return x != 0 ? std::expm1(x) / x : 1.0L; },
          {}},
         {}},
        {{"\\frac{1-\\cos x}{x^2}",
          "-2",
          "2",
          -2,
          2,
          [](long double x) { return x != 0 ? (1 - std::cos(x)) / (x * x) : 0.5L; },
          {}},
         {}},
        {{"\\frac{\\sin x-x}{x^3}",
          "-2",
          "2",
          -2,
          2,
          [](long double x) { return x != 0 ? (std::sin(x) - x) / (x * x * x) : -1.0L / 6; },
          {}},
         {}},
        {{"\\frac{\\ln(1+x)}{x}",
          "-0.5",
          "2",
          -0.5,
          2,
          [](long double x) { return x != 0 ? std::log1p(x) / x : 1.0L; },
          {}},
         {}},
        {{"\\frac{x}{e^x-1}",
          "-2",
          "2",
          -2,
          2,
          [](long double x) { return x != 0 ? x / std::expm1(x) : 1.0L; },
          {}},
         {}},
    };
    constexpr int kPrecisions[] = {1, 2, 3, 5, 10, 20, 50, 100, 300};
    const double pt = 1 / kUnit;
    for (const BranchCase& bc : cases) {
        const GraphCase& c = bc.c;
        const GraphWindow window = FormulaWindow(c.formula, c.lo, c.hi);
        const double half = (window.high - window.low) / 2;
        std::vector<figuretest::Entry> first;
        for (const int precision : kPrecisions) {
            const std::string what = std::string(c.formula) + " on (" + c.m + ", " + c.n + ") at " +
                                     std::to_string(precision);
            std::vector<figuretest::Entry> entries;
            ExpectFollows(c, precision, &entries);
            if (precision == kPrecisions[0]) first = entries;
            ASSERT_EQ(entries.size(), first.size()) << what;
            // A continuous graph is one path, through its removable points too.
            if (c.breaks.empty() && c.jumps.empty()) {
                ASSERT_EQ(entries.size(), 1u) << what;
            }
            for (std::size_t k = 0; k < entries.size(); ++k) {
                for (const bool front : {true, false}) {
                    const PlaneVector& p =
                        front ? entries[k].anchors.front() : entries[k].anchors.back();
                    const PlaneVector& q =
                        front ? first[k].anchors.front() : first[k].anchors.back();
                    EXPECT_LE(std::hypot(p.x - q.x, p.y - q.y), pt)
                        << what << ": entry " << k << (front ? " starts" : " ends") << " at ("
                        << p.x << ", " << p.y << "), at precision 1 at (" << q.x << ", " << q.y
                        << ")";
                }
            }
            for (const Turn& t : bc.caps) {
                ASSERT_FALSE(window.Holds(t.y)) << what;
                std::optional<double> y;
                const figuretest::Entry* cap = nullptr;
                for (const figuretest::Entry& e : entries)
                    if (!y && (y = EntryValueAt(e, t.x))) cap = &e;
                ASSERT_TRUE(y.has_value()) << what << ": nothing drawn at the turn x = " << t.x;
                EXPECT_NEAR(*y, t.y, kToleranceChecked / kUnit) << what;
                // Out to the window's half-height beyond the turn at both ends.
                const double beyond = t.y + (t.y < window.low ? -half : half);
                EXPECT_NEAR(cap->anchors.front().y, beyond, pt) << what;
                EXPECT_NEAR(cap->anchors.back().y, beyond, pt) << what;
            }
        }
    }
}

// A range that stops just short of a pole, at either end or both and from either side of the
// pole, ends its branch where the branch leaves the graph's window, as the same graph drawn to
// the pole does: the end on the curve, at the window's edge, the same at every precision (within
// 0.25 pt), and no part of the graph beyond the window (tan x on (0, 1.57) stood 37,673 pt tall).
// A function merely large at an end (e^x, x^2, e^{x^2}) and a range short of a pole by more
// (tan x up to 1.5, 1/x from 0.1, 1/(1 - x) up to 0.9) are drawn whole, up to (n, f(n)).
TEST_F(GraphFollowsItsFunctionTest, ARangeShortOfAPoleEndsAsTheGraphToThePole)
{
    const double pi = 3.141592653589793;
    const auto tan = [](long double x) { return std::tan(x); };
    const auto reciprocal = [](long double x) { return 1 / x; };
    const auto square = [](long double x) { return 1 / ((x - 2) * (x - 2)); };
    const auto product = [](long double x) { return 1 / (x * (x - 1)); };
    struct ShortCase {
        GraphCase c;          // its breaks: the poles beyond its ends
        GraphCase toThePole;  // the same graph over the range up to the poles
    };
    const ShortCase cases[] = {
        {{"\\tan x", "0", "1.57", 0, 1.57, tan, {pi / 2}},
         {"\\tan x", "0", "\\frac{\\pi}{2}", 0, pi / 2, tan, {pi / 2}}},
        {{"\\tan x", "1.58", "3", 1.58, 3, tan, {pi / 2}},
         {"\\tan x", "\\frac{\\pi}{2}", "3", pi / 2, 3, tan, {pi / 2}}},
        {{"\\tan x", "-1.5707", "0", -1.5707, 0, tan, {-pi / 2}},
         {"\\tan x", "-\\frac{\\pi}{2}", "0", -pi / 2, 0, tan, {-pi / 2}}},
        {{"\\frac{1}{x}", "0.01", "5", 0.01, 5, reciprocal, {0}},
         {"\\frac{1}{x}", "0", "5", 0, 5, reciprocal, {0}}},
        {{"\\frac{1}{x}", "-5", "-0.01", -5, -0.01, reciprocal, {0}},
         {"\\frac{1}{x}", "-5", "0", -5, 0, reciprocal, {0}}},
        {{"\\frac{100}{x}", "0.002", "1", 0.002, 1, [](long double x) { return 100 / x; }, {0}},
         {"\\frac{100}{x}", "0", "1", 0, 1, [](long double x) { return 100 / x; }, {0}}},
        {{"\\frac{1}{(x-2)^2}", "0", "1.99", 0, 1.99, square, {2}},
         {"\\frac{1}{(x-2)^2}", "0", "2", 0, 2, square, {2}}},
        {{"\\frac{1}{(x-2)^2}", "2.01", "4", 2.01, 4, square, {2}},
         {"\\frac{1}{(x-2)^2}", "2", "4", 2, 4, square, {2}}},
        {{"\\frac{1}{x(x-1)}", "0.01", "0.99", 0.01, 0.99, product, {0, 1}},
         {"\\frac{1}{x(x-1)}", "0", "1", 0, 1, product, {0, 1}}},
        {{"\\sec x", "-1.57", "1.57", -1.57, 1.57, Sec, {-pi / 2, pi / 2}},
         {"\\sec x",
          "-\\frac{\\pi}{2}",
          "\\frac{\\pi}{2}",
          -pi / 2,
          pi / 2,
          Sec,
          {-pi / 2, pi / 2}}},
    };
    constexpr int kPrecisions[] = {1, 3, 10, 300};
    const double pt = 1 / kUnit;
    for (const ShortCase& sc : cases) {
        const GraphCase& c = sc.c;
        const GraphWindow window = FormulaWindow(c.formula, c.lo, c.hi);
        const GraphWindow toThePole =
            FormulaWindow(sc.toThePole.formula, sc.toThePole.lo, sc.toThePole.hi);
        std::map<double, PlaneVector> first;  // per pole, its branch's end at the first precision
        for (const int precision : kPrecisions) {
            const std::string what = std::string(c.formula) + " on (" + c.m + ", " + c.n + ") at " +
                                     std::to_string(precision);
            SCOPED_TRACE(what);
            std::vector<figuretest::Entry> entries;
            ExpectFollows(c, precision, &entries);
            ASSERT_FALSE(entries.empty());
            const std::vector<figuretest::Entry> poleEntries = Draw(sc.toThePole, precision);
            ASSERT_EQ(poleEntries.size(), entries.size());
            for (const figuretest::Entry& e : entries)
                for (const PlaneVector& a : e.anchors)
                    EXPECT_TRUE(a.y >= window.low - pt && a.y <= window.high + pt)
                        << "an anchor at (" << a.x << ", " << a.y << ") beyond the window";
            for (const double pole : c.breaks) {
                // The end nearest the pole, and the same graph's towards it.
                const bool right = pole > c.hi;
                const PlaneVector end =
                    right ? entries.back().anchors.back() : entries.front().anchors.front();
                const PlaneVector poleEnd =
                    right ? poleEntries.back().anchors.back() : poleEntries.front().anchors.front();
                EXPECT_TRUE(std::fabs(end.y - window.low) <= pt ||
                            std::fabs(end.y - window.high) <= pt)
                    << "the branch towards " << pole << " ends at (" << end.x << ", " << end.y
                    << ") inside the window [" << window.low << ", " << window.high << "]";
                EXPECT_GT(std::fabs(end.x - (right ? c.hi : c.lo)), pt);
                // As the graph to the pole, whose window is read over a range longer by at most
                // 2 %: within a tenth of its height.
                EXPECT_NEAR(end.y, poleEnd.y, (toThePole.high - toThePole.low) / 10);
                const auto [at, fresh] = first.try_emplace(pole, end);
                if (!fresh) {
                    EXPECT_NEAR(end.x, at->second.x, kToleranceChecked / kUnit);
                    EXPECT_NEAR(end.y, at->second.y, kToleranceChecked / kUnit);
                }
            }
        }
    }

    const GraphCase whole[] = {
        {"e^x", "0", "10", 0, 10, [](long double x) { return std::exp(x); }, {}},
        {"x^2", "0", "100", 0, 100, [](long double x) { return x * x; }, {}},
        {"e^{x^2}", "0", "3", 0, 3, [](long double x) { return std::exp(x * x); }, {}},
        {"\\tan x", "0", "1.5", 0, 1.5, tan, {}},
        {"\\frac{1}{x}", "0.1", "5", 0.1, 5, reciprocal, {}},
        {"\\frac{1}{1-x}", "0", "0.9", 0, 0.9, [](long double x) { return 1 / (1 - x); }, {}},
    };
    for (const GraphCase& c : whole)
        for (const int precision : kPrecisions) {
            SCOPED_TRACE(std::string(c.formula) + " on (" + c.m + ", " + c.n + ") at " +
                         std::to_string(precision));
            std::vector<figuretest::Entry> entries;
            ExpectFollows(c, precision, &entries);
            ASSERT_EQ(entries.size(), 1u);
            for (const PlaneVector& a : {entries[0].anchors.front(), entries[0].anchors.back()}) {
                const double x = a.x < (c.lo + c.hi) / 2 ? c.lo : c.hi;
                EXPECT_NEAR(a.x, x, 1e-9);
                EXPECT_NEAR(a.y, static_cast<double>(c.f(x)),
                            std::max(1e-9, 1e-12 * std::fabs(static_cast<double>(c.f(x)))));
            }
        }
}

}  // namespace graphrefinementtest
