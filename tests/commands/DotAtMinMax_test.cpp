// Dots at extrema in the stand-in host: which turning points get a dot, and the guides to the
// axes of the reference frame.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "commands/DotAtMinMax.h"
#include "figuresdemo/FigureStage.h"
#include "geometry/Polynomial.h"
#include "geometry/Tolerance.h"
#include "support/TestValues.h"

namespace {

constexpr int32_t kDotAtMinMax = 5;

// A path from its anchors as (x, y, in x, in y, out x, out y) in graph units of the frame with
// origin (100, 100) and unit 50.
using GraphAnchors = std::vector<std::array<double, 6>>;

std::vector<PathSegment> ToDocument(const GraphAnchors& anchors)
{
    const auto at = [](double x, double y) { return ArtworkPoint{100 + 50 * x, 100 + 50 * y}; };
    std::vector<PathSegment> segments;
    for (const auto& a : anchors)
        segments.push_back({at(a[0], a[1]), at(a[2], a[3]), at(a[4], a[5]), false});
    return segments;
}

struct Line {
    ArtworkPoint from, to;
};

TEST(DotAtMinMax, TurningPointsAndTheirGuides)
{
    const double k = 0.5522847498307936;  // handles of a quarter circle
    struct Case {
        const char* name;
        GraphAnchors path;
        bool closed;
        std::vector<ArtworkPoint> dots;  // graph units
        std::vector<Line> guides;        // graph units
    };
    const Case cases[] = {
        {"a parabola with its vertex at (2, -1)",
         {{0, 3, 0, 3, 4.0 / 3, -7.0 / 3}, {4, 3, 8.0 / 3, -7.0 / 3, 4, 3}},
         false,
         {{2, -1}},
         {{{2, -1}, {2, 0}}, {{0, -1}, {2, -1}}}},
        {"a vertex on the y axis has no guide",
         {{-2, 3, -2, 3, -2.0 / 3, -7.0 / 3}, {2, 3, 2.0 / 3, -7.0 / 3, 2, 3}},
         false,
         {{0, -1}},
         {}},
        {"a closed ellipse turns at its four anchors",
         {{4, 1, 4, 1 - k, 4, 1 + k},
          {2, 2, 2 + 2 * k, 2, 2 - 2 * k, 2},
          {0, 1, 0, 1 + k, 0, 1 - k},
          {2, 0, 2 - 2 * k, 0, 2 + 2 * k, 0}},
         true,
         {{2, 2}, {0, 1}, {2, 0}, {4, 1}},
         {{{2, 0}, {2, 2}}, {{4, 0}, {4, 1}}, {{0, 2}, {2, 2}}, {{0, 1}, {4, 1}}}},
        {"a cusp", {{0, 0, 0, 0, 1, 1}, {1, 0, 0, 1, 1, 0}}, false, {}, {}},
        {"an inflection keeping the slope's sign",
         {{-1, -1, -1, -1, -1.0 / 3, 1}, {1, 1, 1.0 / 3, -1, 1, 1}},
         false,
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        figuresdemo::FigureStage stage;
        Sorvane& p = stage.plugin;
        p.styleSlot[kGraphs][kDotAtMinMax][0] = 5;
        // The reference segment among other paths: process magenta.
        stage.host.AddStraightPath({{100, 100}, {150, 150}}, false,
                                   hostsim::StrokeStyleOf(hostsim::ProcessColor(0, 1, 0, 0), 1),
                                   true);
        stage.host.AddPath(ToDocument(c.path), c.closed, hostsim::BlackStroke(1), true);
        p.RunDotAtMinMax(kGraphs, kDotAtMinMax, 0);
        const FigureList& list = stage.list();
        ASSERT_EQ(list.PathCount(), static_cast<int>(1 + c.dots.size() + c.guides.size()));
        std::size_t entry = 1;
        for (const ArtworkPoint& d : c.dots) {
            ASSERT_EQ(list.pointCounts[entry], 4);
            // The circle's rightmost anchor lies dotSize right of its centre.
            EXPECT_NEAR(list.anchors[entry][0] - p.styleSettings.dotSize, 100 + 50 * d.x, 1e-9);
            EXPECT_NEAR(list.anchors[entry][1], 100 + 50 * d.y, 1e-9);
            EXPECT_EQ(list.styleWords[entry], DotStyleWord(0));
            ++entry;
        }
        for (const Line& g : c.guides) {
            ASSERT_EQ(list.pointCounts[entry], 2);
            const double* a = list.anchors[entry];
            EXPECT_NEAR(a[0], 100 + 50 * g.from.x, 1e-9);
            EXPECT_NEAR(a[1], 100 + 50 * g.from.y, 1e-9);
            EXPECT_NEAR(a[2], 100 + 50 * g.to.x, 1e-9);
            EXPECT_NEAR(a[3], 100 + 50 * g.to.y, 1e-9);
            EXPECT_EQ(list.styleWords[entry], 0x103ffc0u | 5u);
            ++entry;
        }
    }
}

TEST(DotAtMinMax, WithoutAReferenceDotsButNoGuides)
{
    figuresdemo::FigureStage stage;
    stage.host.AddPath(
        ToDocument({{0, 3, 0, 3, 4.0 / 3, -7.0 / 3}, {4, 3, 8.0 / 3, -7.0 / 3, 4, 3}}), false,
        hostsim::BlackStroke(1), true);
    stage.plugin.RunDotAtMinMax(kGraphs, kDotAtMinMax, 0);
    // The reference preview and the dot.
    EXPECT_EQ(stage.list().PathCount(), 2);
}

// The search left out must be one whose roots the cuts would all have refused.
TEST(DotAtMinMax, RootSearchLeftOutOnlyWhereNoRootIsACut)
{
    const auto noRealRoot = [](double a, double b, double c) {
        RootList roots;
        SolvePolynomial(0, 0, a, b, c, roots);
        for (const std::complex<double>& r : roots)
            if (IsApproxEqual(r.imag(), 0.0)) return false;
        return !roots.empty();
    };
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double a, b, c;
        bool leftOut;
    } cases[] = {
        {1, 0, 1, true},           // +-i
        {6, -6, 21, true},         // a wave's x' between two smooth anchors
        {1, -2, 1, false},         // a double root
        {1, 0, 1e-14, false},      // +-1e-7 i: the solver lists them as real
        {1, 0, 1.6e-13, false},    // +-4e-7 i, but the discriminant is within 1e-7 of zero
        {1e6, 0, 2.25e-8, false},  // +-1.5e-7 i, under twice the tolerance
        {1e6, 0, 1e-7, true},      // +-3.2e-7 i
        {1e6, 0, 1e-6, true},      // +-1e-6 i
        {1e-7, 0, 1, false},       // linear for the solver
        {-57, 78, 0, false},       // real roots 0 and 78 / 57
        {0, 0, 1, false},          // no root at all
        {std::nan(""), 0, 1, false},
        {1, inf, 1, false},
        {1e300, 1, 1e300, false},  // the discriminant overflows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + ", " + std::to_string(c.b) + ", " + std::to_string(c.c));
        EXPECT_EQ(HasOnlyClearlyComplexRoots(c.a, c.b, c.c), c.leftOut);
    }
    // Pairs r +- i s around the tolerance, in every scale of a: each search left out finds no
    // real root, and the test does leave searches out.
    std::mt19937_64 random(4242);
    std::uniform_real_distribution<double> unit(0, 1), power(-7, 7), place(-1, 2);
    int leftOut = 0;
    for (int k = 0; k < 200000; ++k) {
        const double a = (unit(random) < 0.5 ? -1 : 1) * std::pow(10.0, power(random));
        const double r = place(random);
        const double s = std::pow(10.0, -9 + 6 * unit(random));
        const double b = -2 * a * r;
        const double c = a * (r * r + (k % 5 == 0 ? -s * s : s * s));
        if (!HasOnlyClearlyComplexRoots(a, b, c)) continue;
        ++leftOut;
        ASSERT_TRUE(noRealRoot(a, b, c)) << a << " " << b << " " << c;
    }
    EXPECT_GT(leftOut, 10000);
}

// Where the roots are known without a search they are the solver's to the bit.
TEST(DotAtMinMax, RootBesideZeroIsTheSolversRoot)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double a, b, c;
        bool known;
    } cases[] = {
        {-57, 78, 0, true},     // a corner's x': roots 0 and 78 / 57
        {6, -6, -0.0, true},    // a negative zero is a zero
        {1, 3.2e-4, 0, true},   // b^2 just above 1e-7
        {1, 3.1e-4, 0, false},  // b^2 within 1e-7 of zero: the solver's double root
        {1, 2, 1e-300, false},  // c not zero
        {1e-7, 2, 0, false},    // linear for the solver
        {1e308, 2, 0, false},   // 4a overflows: the solver's discriminant is NaN
        {1, 1e155, 0, false},   // b^2 overflows
        {1, inf, 0, false},    {std::nan(""), 2, 0, false}, {1, std::nan(""), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + ", " + std::to_string(c.b));
        double root = 0;
        EXPECT_EQ(RootBesideZero(c.a, c.b, c.c, &root), c.known);
    }
    // Seeded a and b over every scale and sign, c +0 and -0: the solver's roots are a zero and
    // the known root, bit for bit.
    std::mt19937_64 random(4343);
    std::uniform_real_distribution<double> unit(0, 1), power(-150, 150);
    const auto any = [&] {
        return (unit(random) < 0.5 ? -1 : 1) * std::pow(10.0, power(random)) * (1 + unit(random));
    };
    int known = 0;
    for (int k = 0; k < 200000; ++k) {
        const double a = k % 3 == 0 ? std::round(any()) : any(), b = any();
        const double c = k % 2 == 0 ? 0.0 : -0.0;
        double root = 0;
        if (!RootBesideZero(a, b, c, &root)) continue;
        ++known;
        RootList roots;
        SolvePolynomial(0, 0, a, b, c, roots);
        ASSERT_EQ(roots.size(), 2u) << a << " " << b;
        const bool zeroFirst = roots[0].real() == 0;
        const std::complex<double> zero = roots[zeroFirst ? 0 : 1],
                                   other = roots[zeroFirst ? 1 : 0];
        EXPECT_EQ(zero, std::complex<double>(0.0)) << a << " " << b;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(other.real()), std::bit_cast<std::uint64_t>(root))
            << a << " " << b;
        EXPECT_EQ(other.imag(), 0.0);
    }
    EXPECT_GT(known, 50000);
}

}  // namespace
