#include "graphs/GraphFitting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "expression/ExprTestSupport.h"
#include "geometry/PathGeometry.h"
#include "geometry/RandomFamilies.h"
#include "graphs/GraphCorners.h"
#include "graphs/GraphOperands.h"
#include "graphs/GraphRoots.h"
#include "plugin/Sorvane.h"
#include "support/TestValues.h"

namespace {

// Roots are refined until the formula is within 1e-7 of 0.
constexpr double kRootTolerance = 1e-7;

struct FitPoint {
    double x;
    double y;
};

// A fitted path: k segments of anchors and handles in document coordinates.
struct FittedPath {
    int k = -1;
    std::vector<double> anchors;
    std::vector<double> inHandles;
    std::vector<double> outHandles;

    FitPoint Anchor(int i) const { return {anchors[2 * i], anchors[2 * i + 1]}; }
    FitPoint In(int i) const { return {inHandles[2 * i], inHandles[2 * i + 1]}; }
    FitPoint Out(int i) const { return {outHandles[2 * i], outHandles[2 * i + 1]}; }
    // The point of segment i at t.
    FitPoint At(int i, double t) const
    {
        const FitPoint p0 = Anchor(i), p1 = Out(i), p2 = In(i + 1), p3 = Anchor(i + 1);
        const double r = 1 - t;
        const double b0 = r * r * r, b1 = 3 * r * r * t, b2 = 3 * r * t * t, b3 = t * t * t;
        return {b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x,
                b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y};
    }
    bool AllFinite() const
    {
        for (const std::vector<double>* array : {&anchors, &inHandles, &outHandles})
            for (const double v : *array)
                if (!std::isfinite(v)) return false;
        return true;
    }
};

void ExpectPoint(const FitPoint& actual, const FitPoint& expected, double tolerance,
                 const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what << " x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what << " y";
}

// A sample set of a formula with its derivative trees.
struct Graph {
    ExprTree f;
    ExprTree fd;
    ExprTree fdd;
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> yd;
    std::vector<double> ydd;
    int n = 0;

    FittedPath Fit(double originX = 0, double originY = 0, double unit = 1) const
    {
        FittedPath path;
        path.k = FitGraphBezier(y, yd, ydd, x, n, originX, originY, unit, path.anchors,
                                path.inHandles, path.outHandles, f.get(), fd.get());
        return path;
    }
    void InsertCorners()
    {
        Sorvane::InsertAbsBreakPoints(kExprOpAbs, 0, f.get(), fd.get(), fdd.get(), x, &n, y, yd,
                                      ydd);
    }
    double Value(double at) const { return EvaluateExprAt(f.get(), at); }
};

class GraphFittingTest : public ExprTest {
protected:
    // The formula in x with its first and second derivative, without samples.
    static Graph Formula(const std::string& text, ExprVarFlags flags = 0)
    {
        Graph g;
        g.f = Parse(text, flags);
        EXPECT_EQ(g.f->valid, 1) << text << ": " << Errors();
        g.fd.reset(DifferentiateByMainVariable(g.f.get()));
        g.fdd.reset(DifferentiateByMainVariable(g.fd.get()));
        return g;
    }
    // The formula sampled by plain evaluation at the given abscissae.
    static Graph Sampled(const std::string& text, std::vector<double> x)
    {
        Graph g = Formula(text);
        g.x = std::move(x);
        g.n = static_cast<int>(g.x.size()) - 1;
        for (const double v : g.x) {
            g.y.push_back(EvaluateExprAt(g.f.get(), v));
            g.yd.push_back(EvaluateExprAt(g.fd.get(), v));
            g.ydd.push_back(EvaluateExprAt(g.fdd.get(), v));
        }
        return g;
    }
    // P + 1 evenly spaced samples from m to n.
    static Graph Sampled(const std::string& text, double m, double n, int precision)
    {
        return Sampled(text, Abscissae(m, n, precision));
    }
    static std::vector<double> Abscissae(double m, double n, int precision)
    {
        std::vector<double> x;
        for (int i = 0; i <= precision; ++i) x.push_back(m + i * (n - m) / precision);
        return x;
    }
};

// True when every node of the tree has this sign probe.
bool AllProbesAre(ExprNode* tree, double* probe)
{
    bool all = true;
    WalkExprTree(tree, [&](ExprNode* node) {
        all = all && node->signProbeX == probe;
        return all;
    });
    return all;
}

// ---- The fit of single intervals

struct IntervalCase {
    std::string name;
    // The interval: abscissae, values, slopes and second derivatives at both ends.
    double x0, x1, y0, y1, s0, s1, c0, c1;
    const char* formula;  // null: no formula handed to the fit
    FitPoint p1;
    FitPoint p2;
};

TEST_F(GraphFittingTest, FitsSingleIntervals)
{
    const double third = 1.0 / 3;
    // clang-format off
    const IntervalCase cases[] = {
        {"x^3 on [-1, 1], equal slopes",
         -1, 1, -1, 1, 3, 3, -6, 6, nullptr, {-third, 1}, {third, -1}},
        {"x^2 on [0, 1], quartic",
         0, 1, 0, 1, 0, 2, 2, 2, nullptr, {third, 0}, {2 * third, third}},
        {"x^3 on [1, 2], quartic",
         1, 2, 1, 8, 3, 12, 6, 12, nullptr, {4 * third, 2}, {5 * third, 4}},
        {"straight line",
         0, 3, 1, 7, 2, 2, 0, 0, nullptr, {0, 1}, {3, 7}},
        {"x^3 - x on [0, 2], start curvature 0",
         0, 2, 0, 6, -1, 11, 0, 12, nullptr, {2 * third, -2 * third}, {4 * third, 6 - 22 * third}},
        {"sqrt x on [0, 1], vertical start",
         0, 1, 0, 1, kInf, 0.5, -kInf, -0.25, "\\sqrt{x}", {0, third}, {third, 2 * third}},
        {"sqrt(-x) on [-1, 0], vertical end",
         -1, 0, 1, 0, -0.5, -kInf, -0.25, -kInf, "\\sqrt{-x}", {-third, 2 * third}, {0, third}},
        {"sqrt x on [1, 0], falling interval",
         1, 0, 1, 0, 0.5, kInf, -0.25, -kInf, "\\sqrt{x}", {third, 2 * third}, {0, third}},
        // Each row below gives non-finite points without its safe rule.
        {"equal flat slopes, curvatures of one sign: tangent thirds",
         0, 1, 0, 1, 0, 0, 1, 1, nullptr, {third, 0}, {2 * third, 1}},
        {"both slopes vertical: chord thirds",
         0, 1, 0, 1, kInf, -kInf, 0, 0, nullptr, {third, third}, {2 * third, 2 * third}},
        {"equal finite slopes, curvature NaN: chord thirds",
         0, 1, 0, 1, 1, 1, kNaN, 0, "x", {third, third}, {2 * third, 2 * third}},
        {"formula undefined at the Newton start: chord thirds",
         0, 1, 0, 1, kInf, 1, 0, 0, "\\sqrt{x-0.5}", {third, third}, {2 * third, 2 * third}},
        {"constant formula: the first Newton step divides by 0 and ends the steps",
         0, 1, 0, 1, kInf, 0.5, 0, 0, "0.5", {0, third}, {third, 2 * third}},
    };
    // clang-format on
    for (const IntervalCase& c : cases) {
        Graph g;
        if (c.formula != nullptr) g = Formula(c.formula);
        g.x = {c.x0, c.x1};
        g.y = {c.y0, c.y1};
        g.yd = {c.s0, c.s1};
        g.ydd = {c.c0, c.c1};
        g.n = 1;
        const FittedPath path = g.Fit();
        ASSERT_EQ(path.k, 1) << c.name;
        ExpectPoint(path.Anchor(0), {c.x0, c.y0}, 0, c.name + ": anchor 0");
        ExpectPoint(path.Anchor(1), {c.x1, c.y1}, 0, c.name + ": anchor 1");
        ExpectPoint(path.Out(0), c.p1, kTight, c.name + ": P1");
        ExpectPoint(path.In(1), c.p2, kTight, c.name + ": P2");
        ExpectPoint(path.In(0), path.Anchor(0), 0, c.name + ": first in-handle");
        ExpectPoint(path.Out(1), path.Anchor(1), 0, c.name + ": last out-handle");
    }
}

TEST_F(GraphFittingTest, PlacesTheFrameAndTheMiddleOfSteepIntervalsOnTheCurve)
{
    // x^(5/3) on [0, 1]: slope 0 but infinite curvature at 0, so the middle of the segment is
    // placed on the curve by the Newton steps from a start between the chord and the tangents.
    Graph g = Sampled("x^{5/3}", {0, 1});
    ASSERT_TRUE(std::isinf(g.ydd[0]));
    const double originX = 100, originY = 50, unit = 75;
    const FittedPath path = g.Fit(originX, originY, unit);
    ASSERT_EQ(path.k, 1);
    ExpectPoint(path.Anchor(1), {originX + unit, originY + unit}, 0, "anchor 1");
    EXPECT_DOUBLE_EQ(path.Out(0).y, originY) << "P1 on the flat start tangent";
    const FitPoint middle = path.At(0, 0.5);
    const double mx = (middle.x - originX) / unit;
    EXPECT_NEAR((middle.y - originY) / unit, g.Value(mx), 1e-12) << "middle on the curve";
    EXPECT_NEAR((path.In(1).y - originY) / unit - 1,
                5.0 / 3 * ((path.In(1).x - originX) / unit - 1), 1e-12)
        << "P2 on the end tangent";
}

TEST_F(GraphFittingTest, CornerPairsAndEmptySets)
{
    // A corner pair gives one anchor at its second copy; each side keeps its own tangents.
    Graph g;
    g.x = {-1, 0, 0, 1};
    g.y = {1, 0.1, 0.2, 1};
    g.yd = {-1, -1, 1, 1};
    g.ydd = {0, 0, 0, 0};
    g.n = 3;
    FittedPath path = g.Fit();
    ASSERT_EQ(path.k, 2);
    ExpectPoint(path.Anchor(1), {0, 0.2}, 0, "anchor at the second copy");
    EXPECT_EQ(path.anchors.size(), 6u);

    // n = 0: one anchor with both handles on it.
    g.x = {2};
    g.y = {3};
    g.yd = {kNaN};
    g.ydd = {0};
    g.n = 0;
    path = g.Fit(10, 20, 2);
    EXPECT_EQ(path.k, 0);
    EXPECT_EQ(path.anchors, (std::vector<double>{14, 26}));
    EXPECT_EQ(path.inHandles, path.anchors);
    EXPECT_EQ(path.outHandles, path.anchors);

    // n beyond the arrays is limited to them; nothing to fit gives -1 and empty outputs.
    g.n = 5;
    EXPECT_EQ(g.Fit().k, 0);
    g.n = -1;
    path = g.Fit();
    EXPECT_EQ(path.k, -1);
    EXPECT_TRUE(path.anchors.empty() && path.inHandles.empty() && path.outHandles.empty());
}

// The largest vertical distance in points between the fitted path and the graph.
double LargestDeviation(const FittedPath& path, const Graph& g, double originX, double originY,
                        double unit)
{
    double largest = 0;
    for (int i = 0; i < path.k; ++i) {
        for (int j = 0; j <= 200; ++j) {
            const FitPoint p = path.At(i, j / 200.0);
            const double expected = originY + unit * g.Value((p.x - originX) / unit);
            largest = std::max(largest, std::fabs(p.y - expected));
        }
    }
    return largest;
}

TEST_F(GraphFittingTest, FollowsTheCurveClosely)
{
    struct AccuracyCase {
        const char* formula;
        int precision;
        int segments;
        double bound;  // points, at unit 75
    };
    // A fit with the handles always at thirds is 0.03 pt off for \sin x at precision 10.
    const AccuracyCase cases[] = {
        {"\\sin x", 10, 10, 0.001},
        {"\\sin x", 6, 6, 0.01},
        {"\\abs{\\sin x}", 100, 100, 0.001},
    };
    for (const AccuracyCase& c : cases) {
        Graph g = Sampled(c.formula, 0, 2 * kPi, c.precision);
        g.InsertCorners();
        const FittedPath path = g.Fit(300, 200, 75);
        EXPECT_EQ(path.k, c.segments) << c.formula;
        EXPECT_LT(LargestDeviation(path, g, 300, 200, 75), c.bound)
            << c.formula << " P " << c.precision;
    }
}

// A cubic y = p(x) fitted over one interval is the cubic itself: its handles lie at the thirds
// of the interval on the end tangents. Seeded random cubics on random intervals; the handles
// come from the smallest admissible root of the quartic, so the comparison holds only with an
// accurate root finder.
TEST_F(GraphFittingTest, ReproducesRandomCubicsOverOneInterval)
{
    std::mt19937_64 random = fixtures::SeededRandom("random cubics", 20240611);
    std::uniform_real_distribution<double> coefficient(-3, 3);
    std::uniform_real_distribution<double> start(-2, 2);
    std::uniform_real_distribution<double> width(0.1, 3);
    int checked = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        const double a = coefficient(random), b = coefficient(random);
        const double c = coefficient(random), d = coefficient(random);
        const double x0 = start(random);
        const double x1 = x0 + width(random);
        const auto p = [&](double x) { return ((a * x + b) * x + c) * x + d; };
        const auto p1 = [&](double x) { return (3 * a * x + 2 * b) * x + c; };
        const auto p2 = [&](double x) { return 6 * a * x + 2 * b; };
        Graph g;
        g.x = {x0, x1};
        g.y = {p(x0), p(x1)};
        g.yd = {p1(x0), p1(x1)};
        g.ydd = {p2(x0), p2(x1)};
        g.n = 1;
        const FittedPath path = g.Fit();
        ASSERT_EQ(path.k, 1);
        // The scale of the problem: the interval and the values and slopes over it.
        const double h = x1 - x0;
        const double scale = std::max({1.0, std::fabs(g.y[0]), std::fabs(g.y[1]),
                                       h * std::fabs(g.yd[0]), h * std::fabs(g.yd[1])});
        const std::string what = "trial " + std::to_string(trial);
        ExpectPoint(path.Out(0), {x0 + h / 3, p(x0) + p1(x0) * h / 3}, 1e-9 * scale, what + " P1");
        ExpectPoint(path.In(1), {x1 - h / 3, p(x1) - p1(x1) * h / 3}, 1e-9 * scale, what + " P2");
        if (HasFailure()) break;
        ++checked;
    }
    EXPECT_EQ(checked, 2000);
}

// ---- Finite runs

TEST_F(GraphFittingTest, SplitsSamplesAtNonFiniteValues)
{
    struct RunCase {
        std::string name;
        std::vector<double> y;
        std::vector<std::pair<int, int>> runs;
    };
    const RunCase cases[] = {
        {"all finite", {1, 2, 3}, {{0, 2}}},
        {"a pole inside", {1, 2, kInf, 3, 4}, {{0, 1}, {3, 4}}},
        {"undefined ends", {kNaN, 1, 2, kNaN}, {{1, 2}}},
        {"an isolated point", {kNaN, 1, -kInf, 2, 3}, {{1, 1}, {3, 4}}},
        {"nothing finite", {kNaN, kInf}, {}},
    };
    for (const RunCase& c : cases) {
        std::vector<std::pair<int, int>> runs;
        for (const SampleRun& run : FindFiniteSampleRuns(c.y, static_cast<int>(c.y.size()) - 1))
            runs.emplace_back(run.first, run.last);
        EXPECT_EQ(runs, c.runs) << c.name;
    }
    // A parametric sample is finite when both coordinates are.
    const std::vector<double> x{0, kNaN, 2, 3};
    const std::vector<double> y{0, 1, 2, kInf};
    const std::vector<SampleRun> runs = FindFiniteSampleRuns(x, y, 3);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].first, 2);
    EXPECT_EQ(runs[1].last, 2);

    // 1/x through its pole: each run fits to finite points of its own.
    Graph g = Sampled("\\frac{1}{x}", -1, 1, 4);
    const std::vector<SampleRun> pole = FindFiniteSampleRuns(g.y, g.n);
    ASSERT_EQ(pole.size(), 2u);
    for (const SampleRun& run : pole) {
        FittedPath path;
        path.k = FitGraphBezier(g.y, g.yd, g.ydd, g.x, run, 0, 0, 1, path.anchors, path.inHandles,
                                path.outHandles, g.f.get(), g.fd.get());
        EXPECT_EQ(path.k, 1);
        EXPECT_TRUE(path.AllFinite());
        ExpectPoint(path.Anchor(0), {g.x[run.first], g.y[run.first]}, 0, "run start");
    }
}

// ---- Corner steps

TEST_F(GraphFittingTest, AbsAtASampleBecomesOneSharpCorner)
{
    Graph g = Sampled("\\abs{x}", -1, 1, 10);
    g.InsertCorners();
    ASSERT_EQ(g.n, 12);
    ASSERT_EQ(g.x.size(), 13u);
    // Three abscissae 0: the first two on the left branch, the third on the right.
    EXPECT_EQ(std::count(g.x.begin(), g.x.end(), 0.0), 3);
    EXPECT_EQ(g.x[5], 0.0);
    EXPECT_EQ(g.yd[5], -1.0);
    EXPECT_EQ(g.yd[6], -1.0);
    EXPECT_EQ(g.yd[7], 1.0);
    const FittedPath path = g.Fit();
    ASSERT_EQ(path.k, 10);
    ExpectPoint(path.Anchor(5), {0, 0}, kTight, "corner");
    for (int i = 0; i < path.k; ++i) {
        ExpectPoint(path.Out(i), path.Anchor(i), kTight, "straight side, out-handle");
        ExpectPoint(path.In(i + 1), path.Anchor(i + 1), kTight, "straight side, in-handle");
    }
}

TEST_F(GraphFittingTest, FindsCornersBetweenSamples)
{
    struct CornerCase {
        const char* formula;
        double m, n;
        int precision;
        std::vector<double> corners;  // each must appear as a pair of abscissae
    };
    const CornerCase cases[] = {
        {"\\abs{x-0.1}", -1, 1, 8, {0.1}},
        // The inner root 0 cuts the range for the outer node.
        {"\\abs{\\abs{x}-0.5}", -1, 1, 7, {-0.5, 0, 0.5}},
        // Both outer roots lie in the interval around the inner one.
        {"\\abs{\\abs{x}-0.01}", -1, 1, 7, {-0.01, 0, 0.01}},
        {"\\abs{x^2-2}+\\abs{x}", -3, 2.2, 5, {-std::sqrt(2.0), 0, std::sqrt(2.0)}},
        {"\\abs{\\sin(3x)}", 0.1, 3, 6, {kPi / 3, 2 * kPi / 3}},
    };
    for (const CornerCase& c : cases) {
        Graph g = Sampled(c.formula, c.m, c.n, c.precision);
        g.InsertCorners();
        EXPECT_EQ(g.n, c.precision + 2 * static_cast<int>(c.corners.size())) << c.formula;
        ASSERT_TRUE(std::is_sorted(g.x.begin(), g.x.end())) << c.formula;
        for (const double corner : c.corners) {
            const auto at = std::find_if(g.x.begin(), g.x.end(), [&](double v) {
                return std::fabs(v - corner) < kRootTolerance;
            });
            ASSERT_NE(at, g.x.end()) << c.formula << " corner " << corner;
            // The copies of the root (and a sample equal to it): the first carries the branch
            // on the left, the last the branch on the right.
            const auto i = static_cast<std::size_t>(at - g.x.begin());
            std::size_t j = i;
            while (j + 1 < g.x.size() && g.x[j + 1] == g.x[i]) ++j;
            EXPECT_GT(j, i) << c.formula << " pair at " << corner;
            const double h = 1e-6;
            EXPECT_NEAR(g.yd[i], (g.Value(corner) - g.Value(corner - h)) / h, 1e-4)
                << c.formula << " left branch at " << corner;
            EXPECT_NEAR(g.yd[j], (g.Value(corner + h) - g.Value(corner)) / h, 1e-4)
                << c.formula << " right branch at " << corner;
        }
        // Every sample is on the graph, and the fit has a corner at each root.
        for (int i = 0; i <= g.n; ++i) EXPECT_NEAR(g.y[i], g.Value(g.x[i]), 1e-6) << c.formula;
        const FittedPath path = g.Fit();
        EXPECT_EQ(path.k, c.precision + static_cast<int>(c.corners.size())) << c.formula;
    }
}

TEST_F(GraphFittingTest, RepeatedRootsAndUndefinedSamples)
{
    // Both nodes report the root 0: four more abscissae 0, which the fit treats as one corner.
    Graph twice = Sampled("\\abs{x}+\\abs{x}", -1, 1, 2);
    twice.InsertCorners();
    EXPECT_EQ(std::count(twice.x.begin(), twice.x.end(), 0.0), 5);
    const FittedPath corner = twice.Fit();
    EXPECT_EQ(corner.k, 2);
    ExpectPoint(corner.Anchor(1), {0, 0}, 0, "one anchor for the repeated root");

    // Undefined on the left half: the root 0.25 is still found, and the defined run fits to
    // finite points through the corner.
    Graph half = Sampled("\\abs{\\sqrt{x}-0.5}", -1, 1, 7);
    half.InsertCorners();
    EXPECT_EQ(half.n, 9);
    const std::vector<SampleRun> runs = FindFiniteSampleRuns(half.y, half.n);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_GT(half.x[runs[0].first], 0.0);
    EXPECT_EQ(runs[0].last, half.n);
    FittedPath path;
    path.k = FitGraphBezier(half.y, half.yd, half.ydd, half.x, runs[0], 0, 0, 1, path.anchors,
                            path.inHandles, path.outHandles, half.f.get(), half.fd.get());
    EXPECT_TRUE(path.AllFinite());
    bool cornerFound = false;
    for (int i = 0; i <= path.k; ++i)
        cornerFound = cornerFound || (std::fabs(path.Anchor(i).x - 0.25) < 1e-6 &&
                                      std::fabs(path.Anchor(i).y) < 1e-6);
    EXPECT_TRUE(cornerFound);
}

TEST_F(GraphFittingTest, SamplesRunningDownwardsGiveTheSameGraph)
{
    const std::vector<double> rising = Abscissae(-1, 1, 8);
    std::vector<double> falling(rising.rbegin(), rising.rend());
    const char* formula = "\\abs{x-0.1}+\\abs{x+0.3}+\\sin(3x)";
    Graph up = Sampled(formula, rising);
    Graph down = Sampled(formula, falling);
    up.InsertCorners();
    down.InsertCorners();
    ASSERT_EQ(down.n, 12);
    ASSERT_EQ(up.n, 12);
    for (int i = 0; i <= up.n; ++i) {
        const auto j = static_cast<std::size_t>(up.n - i);
        EXPECT_EQ(down.x[j], up.x[i]);
        EXPECT_EQ(down.y[j], up.y[i]);
        EXPECT_EQ(down.yd[j], up.yd[i]);
    }
    // The fitted paths are the same curve, traversed the other way.
    const FittedPath a = up.Fit();
    const FittedPath b = down.Fit();
    ASSERT_EQ(a.k, 10);
    ASSERT_EQ(b.k, 10);
    for (int i = 0; i <= a.k; ++i) {
        const int j = a.k - i;
        ExpectPoint(b.Anchor(j), a.Anchor(i), kTight, "anchor");
        ExpectPoint(b.Out(j), a.In(i), kTight, "handle");
        ExpectPoint(b.In(j), a.Out(i), kTight, "handle");
    }
}

TEST_F(GraphFittingTest, CornerStepsRestoreTheProbes)
{
    Graph g = Sampled("\\abs{\\abs{x}-0.5}", -1, 1, 7);
    double callerProbe = 0.3;
    for (ExprTree* tree : {&g.f, &g.fd, &g.fdd}) (*tree)->SetSignProbe(&callerProbe);
    g.InsertCorners();
    for (ExprTree* tree : {&g.f, &g.fd, &g.fdd})
        EXPECT_TRUE(AllProbesAre(tree->get(), &callerProbe));
    EXPECT_EQ(callerProbe, 0.3);

    // The root search gives each tree its own pointer back.
    double other = 0;
    g.fd->SetSignProbe(&other);
    std::vector<double> roots;
    FindExprRoots(g.f.get(), g.fd.get(), nullptr, g.x, g.n, roots, {});
    EXPECT_TRUE(AllProbesAre(g.f.get(), &callerProbe));
    EXPECT_TRUE(AllProbesAre(g.fd.get(), &other));
}

// A corner step that meets a derivative past the node budget or would pass the sample limit
// stops: the samples stay as they were, and the result says why.
TEST_F(GraphFittingTest, CornerStepsStopAtTheirLimits)
{
    // ((...(x)^2...)^2 nested 150 deep: its second derivative passes the node budget.
    std::string nested = "x";
    for (int k = 0; k < 150; ++k) nested = "(" + nested + ")^2";
    const std::string tooLarge = "\\abs{" + nested + "-1}";
    const std::vector<double> wide = Abscissae(0, 1, kGraphSampleLimit - 1);

    struct StopCase {
        std::string name;
        std::string formula;
        std::vector<double> x;
        bool curveStep;  // the step over operand curves (no operand given)
        CornerStepResult result;
    };
    const StopCase cases[] = {
        {"derivative past the budget", tooLarge, Abscissae(0, 1, 4), false,
         CornerStepResult::kDerivativeTooLarge},
        {"derivative past the budget, curve step", tooLarge, Abscissae(0, 1, 4), true,
         CornerStepResult::kDerivativeTooLarge},
        {"the root 0.5 would make one sample too many", "\\abs{x-0.5}", wide, false,
         CornerStepResult::kTooManySamples},
        {"within the limit", "\\abs{x-0.5}", Abscissae(0, 1, kGraphSampleLimit - 3), false,
         CornerStepResult::kDone},
    };
    for (const StopCase& c : cases) {
        ClearExprErrors();
        Graph g;
        g.f = Parse(c.formula, c.curveStep ? 0x73 : 0);
        ASSERT_EQ(g.f->valid, 1) << c.name;
        // The formula's own derivatives are not needed before the step re-evaluates.
        g.x = c.x;
        g.n = static_cast<int>(g.x.size()) - 1;
        g.y.assign(g.x.size(), 1.0);
        g.yd.assign(g.x.size(), 2.0);
        g.ydd.assign(g.x.size(), 3.0);
        OperandParameters params;
        const CornerStepResult result =
            c.curveStep ? Sorvane::InsertCurveExprBreakPoints(
                              kExprOpAbs, 0, g.f.get(), g.fd.get(), g.fdd.get(), nullptr, nullptr,
                              nullptr, g.x, params, &g.n, g.y, g.yd, g.ydd)
                        : Sorvane::InsertAbsBreakPoints(kExprOpAbs, 0, g.f.get(), g.fd.get(),
                                                        g.fdd.get(), g.x, &g.n, g.y, g.yd, g.ydd);
        EXPECT_EQ(result, c.result) << c.name;
        if (c.result == CornerStepResult::kDone) {
            EXPECT_EQ(g.n, kGraphSampleLimit - 1) << c.name;
            continue;
        }
        EXPECT_EQ(g.x, c.x) << c.name;
        EXPECT_EQ(g.n, static_cast<int>(c.x.size()) - 1) << c.name;
        EXPECT_EQ(g.y, std::vector<double>(c.x.size(), 1.0)) << c.name;
        EXPECT_EQ(g.ydd, std::vector<double>(c.x.size(), 3.0)) << c.name;
        const bool budgetMessage = Errors().find("Derivative is too large") != std::string::npos;
        EXPECT_EQ(budgetMessage, c.result == CornerStepResult::kDerivativeTooLarge) << c.name;
    }
}

TEST_F(GraphFittingTest, RootSearchEdges)
{
    std::vector<double> roots;
    const std::vector<double> x = Abscissae(-1, 1, 4);
    FindExprRoots(nullptr, nullptr, nullptr, x, 4, roots, {});
    EXPECT_TRUE(roots.empty());

    // The break at the root keeps it out of every interval: only the sample test sees it.
    Graph g = Formula("x-0.3");
    FindExprRoots(g.f.get(), nullptr, nullptr, x, 4, roots, {0.3});
    EXPECT_EQ(roots, std::vector<double>{0.3});
    roots.clear();
    FindExprRoots(g.f.get(), nullptr, nullptr, x, 4, roots, {});
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_NEAR(roots[0], 0.3, 1e-12);
    // n beyond the samples is limited to them.
    roots.clear();
    FindExprRoots(g.f.get(), nullptr, nullptr, x, 99, roots, {});
    EXPECT_EQ(roots.size(), 1u);
}

// ---- Corner steps over curve operands

// A graph through the points made of straight segments with their handles at the thirds, so
// that x runs evenly with the parameter on every segment; in graph units.
PathGeometry Polyline(const std::vector<FitPoint>& points)
{
    std::vector<double> anchors, in, out;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const FitPoint p = points[i];
        const FitPoint before = i > 0 ? points[i - 1] : p;
        const FitPoint after = i + 1 < points.size() ? points[i + 1] : p;
        anchors.insert(anchors.end(), {p.x, p.y});
        in.insert(in.end(), {p.x + (before.x - p.x) / 3, p.y + (before.y - p.y) / 3});
        out.insert(out.end(), {p.x + (after.x - p.x) / 3, p.y + (after.y - p.y) / 3});
    }
    return PathGeometry::ConstructFromArrays(anchors.data(), in.data(), out.data(),
                                             static_cast<int>(points.size()) - 1);
}

class CurveCornerTest : public GraphFittingTest {
protected:
    static constexpr ExprVarFlags kCurveFlags = 0x73;

    // Samples of a formula over the operand f (the other two absent) at x, f's parameters given.
    struct CurveGraph {
        Graph g;
        OperandParameters params;
        const PathGeometry* curveF = nullptr;

        void InsertCorners()
        {
            Sorvane::InsertCurveExprBreakPoints(kExprOpAbs, 0, g.f.get(), g.fd.get(), g.fdd.get(),
                                                curveF, nullptr, nullptr, g.x, params, &g.n, g.y,
                                                g.yd, g.ydd);
        }
    };

    static CurveGraph Sample(const std::string& text, const PathGeometry* curve,
                             std::vector<double> x, std::vector<double> p)
    {
        CurveGraph c;
        c.g = Formula(text, kCurveFlags);
        c.curveF = curve;
        c.g.x = std::move(x);
        c.g.n = static_cast<int>(c.g.x.size()) - 1;
        c.params.f = std::move(p);
        for (std::size_t i = 0; i < c.g.x.size(); ++i) {
            if (curve != nullptr) {
                double* bank = gExprValueSlots.curveBanks[0];
                const int segment =
                    std::min(static_cast<int>(c.params.f[i]), curve->segmentCount - 1);
                curve->EvalAsGraph(segment, c.params.f[i] - segment, 0, 0, 1, &bank[0], &bank[1],
                                   &bank[2]);
            }
            c.g.y.push_back(EvaluateExprAt(c.g.f.get(), c.g.x[i]));
            c.g.yd.push_back(EvaluateExprAt(c.g.fd.get(), c.g.x[i]));
            c.g.ydd.push_back(EvaluateExprAt(c.g.fdd.get(), c.g.x[i]));
        }
        return c;
    }
};

TEST_F(CurveCornerTest, FindsTheRootOfAnOperandAndReadsItsBranches)
{
    // f is the line y = x; |f - 0.3| has its corner at 0.3, parameter 1.3. The branch of each
    // sample comes from f read into the probe bank at the probe abscissa.
    const PathGeometry line = Polyline({{-1, -1}, {0, 0}, {1, 1}});
    CurveGraph c = Sample("\\abs{f-0.3}", &line, {-1, -0.5, 0, 0.5, 1}, {0, 0.5, 1, 1.5, 2});
    c.InsertCorners();
    ASSERT_EQ(c.g.n, 6);
    const std::vector<double> expectedX{-1, -0.5, 0, 0.3, 0.3, 0.5, 1};
    const std::vector<double> expectedP{0, 0.5, 1, 1.3, 1.3, 1.5, 2};
    const std::vector<double> expectedSlope{-1, -1, -1, -1, 1, 1, 1};
    for (int i = 0; i <= c.g.n; ++i) {
        EXPECT_NEAR(c.g.x[i], expectedX[i], 1e-12) << i;
        EXPECT_NEAR(c.params.f[i], expectedP[i], 1e-12) << i;
        EXPECT_NEAR(c.g.y[i], std::fabs(expectedX[i] - 0.3), 1e-12) << i;
        EXPECT_EQ(c.g.yd[i], expectedSlope[i]) << i;
    }
}

TEST_F(CurveCornerTest, APairOnAnOperandsAnchorReadsBothSides)
{
    // f = |x| drawn with a corner anchor at 0 (parameter 1); the corner of \abs{x} falls on it.
    // The left copy reads the segment before the anchor (slope -1), the right copy the one
    // after it (slope 1): f' + (\abs{x})' is -2 and 2.
    const PathGeometry vee = Polyline({{-1, 1}, {0, 0}, {1, 1}});
    const double third = 1.0 / 3;
    CurveGraph c = Sample("f+\\abs{x}", &vee, {-1, -third, third, 1}, {0, 2 * third, 1 + third, 2});
    c.InsertCorners();
    ASSERT_EQ(c.g.n, 5);
    EXPECT_NEAR(c.g.x[2], 0, 1e-12);
    EXPECT_NEAR(c.g.x[3], 0, 1e-12);
    EXPECT_NEAR(c.params.f[2], 1, 1e-12);
    EXPECT_NEAR(c.params.f[3], 1, 1e-12);
    EXPECT_NEAR(c.g.yd[2], -2, 1e-12);
    EXPECT_NEAR(c.g.yd[3], 2, 1e-12);
    EXPECT_NEAR(c.g.y[2], 0, 1e-12);
}

TEST_F(CurveCornerTest, KeepsTheSamplesWithinTheOperandsRange)
{
    // f is flat up to 0.8 and steep after it. From the fitted crossing on the flat part the
    // Newton steps leave the operand, whose bank then stays as it was, and run to x = 5.1:
    // such a root is dropped rather than inserted beyond the range.
    const PathGeometry bend = Polyline({{0, 0}, {0.8, 0.1}, {1, 1}});
    CurveGraph c = Sample("\\abs{f-0.2}", &bend, {0, 1}, {0, 2});
    c.InsertCorners();
    for (const double x : c.g.x) {
        EXPECT_GE(x, 0.0);
        EXPECT_LE(x, 1.0);
    }
}

TEST_F(CurveCornerTest, KeepsNoRootWithoutOperandsAndRestoresProbes)
{
    CurveGraph c = Sample("\\abs{x-0.3}", nullptr, {-1, 0, 1}, {});
    double callerProbe = 7;
    c.g.f->SetSignProbe(&callerProbe);
    const std::vector<double> before = c.g.x;
    c.InsertCorners();
    EXPECT_EQ(c.g.x, before);
    EXPECT_EQ(c.g.n, 2);
    EXPECT_EQ(c.params.f, (std::vector<double>{-1, -1, -1}));
    EXPECT_TRUE(AllProbesAre(c.g.f.get(), &callerProbe));
    EXPECT_TRUE(AllProbesAre(c.g.fd.get(), nullptr));

    // Break vectors of different lengths: nothing.
    std::vector<double> rootX, rootF, rootG, rootH;
    const PathGeometry line = Polyline({{-1, -1}, {1, 1}});
    FindCurveExprRoots(c.g.f->GetChild(0), nullptr, nullptr, &line, nullptr, nullptr, c.g.x,
                       c.params, c.g.n, rootX, rootF, rootG, rootH, {0.0}, {}, {}, {});
    EXPECT_TRUE(rootX.empty());
}

}  // namespace
