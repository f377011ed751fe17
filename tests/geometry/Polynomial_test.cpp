#include "geometry/Polynomial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "RandomFamilies.h"
#include "support/TestValues.h"

namespace {

using C = std::complex<double>;

struct RootCase {
    std::string name;
    double c4, c3, c2, c1, c0;
    std::vector<C> expected;  // in the order the solver must return them
    double tolerance = 1e-12;
};

const double kSqrt3 = 1.7320508075688772;
const double kHalfSqrt2 = 0.7071067811865476;

// Reference roots; callers take "the first root" in list order, so the order is checked too.
const std::vector<RootCase> kRootCases = {
    {"linear 2t - 4", 0, 0, 0, 2, -4, {C(2, 0)}},
    {"quadratic two real roots", 0, 0, 1, -3, 2, {C(2, 0), C(1, 0)}},
    {"quadratic double root listed once", 0, 0, 1, -2, 1, {C(1, 0)}},
    {"quadratic t^2 + 1", 0, 0, 1, 0, 1, {C(0, 1), C(0, -1)}},
    {"cubic three real roots", 0, 1, -6, 11, -6, {C(3, 0), C(2, 0), C(1, 0)}},
    {"cubic triple root listed twice", 0, 1, -3, 3, -1, {C(1, 0), C(1, 0)}},
    {"cubic t^3 - 8", 0, 1, 0, 0, -8, {C(2, 0), C(-1, kSqrt3), C(-1, -kSqrt3)}},
    {"cubic t^3 + t", 0, 1, 0, 1, 0, {C(0, 0), C(0, 1), C(0, -1)}},
    {"cubic t^3 + 8 (q > 0 branch)", 0, 1, 0, 0, 8, {C(-2, 0), C(1, kSqrt3), C(1, -kSqrt3)}},
    {"cubic t^3 - 3t - 18 (p < 0, q < 0)",
     0,
     1,
     0,
     -3,
     -18,
     {C(3, 0), C(-1.5, 1.9364916731037085), C(-1.5, -1.9364916731037085)}},
    {"cubic (t-1)(t^2+1), shifted back", 0, 1, -1, 1, -1, {C(1, 0), C(0, 1), C(0, -1)}},
    {"cubic scaled by 4", 0, 4, -24, 44, -24, {C(3, 0), C(2, 0), C(1, 0)}},
    {"quartic biquadratic", 1, 0, -5, 0, 4, {C(2, 0), C(-2, 0), C(1, 0), C(-1, 0)}},
    {"quartic (t-1)(t-2)(t-3)(t-4)", 1, -10, 35, -50, 24, {C(4, 0), C(1, 0), C(3, 0), C(2, 0)}},
    {"quartic t^4 - 1", 1, 0, 0, 0, -1, {C(1, 0), C(-1, 0), C(0, 1), C(0, -1)}},
    {"quartic t^4 + 1",
     1,
     0,
     0,
     0,
     1,
     {C(kHalfSqrt2, kHalfSqrt2), C(-kHalfSqrt2, -kHalfSqrt2), C(kHalfSqrt2, -kHalfSqrt2),
      C(-kHalfSqrt2, kHalfSqrt2)}},
    {"quartic (t-1)^4", 1, -4, 6, -4, 1, {C(1, 0), C(1, 0), C(1, 0), C(1, 0)}},
    {"quartic general (t-1)(t-2)(t-3)(t-5)",
     1,
     -11,
     41,
     -61,
     30,
     {C(2, 0), C(1, 0), C(5, 0), C(3, 0)}},
    {"quartic general times 2", 2, -22, 82, -122, 60, {C(2, 0), C(1, 0), C(5, 0), C(3, 0)}},
    // Delta0 = 0 and Delta1 < 0: the first cube root vanishes and the other sign is taken.
    {"quartic general, first cube root zero",
     1,
     0,
     -3,
     1,
     -0.75,
     {C(1.6336763664137308, 0), C(-1.9287506235552356, 0),
      C(0.1475371285707524, 0.4650332497022581), C(0.1475371285707524, -0.4650332497022581)}},
    // A real S: -4 S^2 - 2p - q/S is a negative real whose imaginary part must be +0, so the
    // conjugate pair comes +i first, as in the biquadratic t^4 - 1.
    {"quartic general (t^2+1)(t+2)(t+3)", 1, 5, 7, 5, 6, {C(-2, 0), C(-3, 0), C(0, 1), C(0, -1)}},
    {"quartic general (t^2+1)(t+2)(t+3) times 2",
     2,
     10,
     14,
     10,
     12,
     {C(-2, 0), C(-3, 0), C(0, 1), C(0, -1)}},
    {"leading 5e-8 is zero: cubic t^3 - 1",
     5e-8,
     1,
     0,
     0,
     -1,
     {C(1, 0), C(-0.5, kSqrt3 / 2), C(-0.5, -kSqrt3 / 2)}},
    // A cubic that is nearly a quadratic: two roots in [0, 1], the third far away. Cardano's
    // form alone loses the digits of the two small ones (0.908516494 and 0.741687146).
    {"cubic with a far root",
     0,
     18.048077254657418,
     -14555677.613927845,
     24019795.201420221,
     -9818784.1209173054,
     {C(806492.99233074245, 0), C(0.90399627193173247, 0), C(0.74620736762870901, 0)},
     1e-9},
    // The crossing cubic of a line and a shallow arc: the two crossings in [0, 1] were lost.
    {"cubic of a shallow arc and a line",
     0,
     -0.00010897329016609587,
     27596.591802221245,
     -24117.278572428982,
     3265.1507200986082,
     {C(253241795.90177222, 0), C(0.70643826590735961, 0), C(0.16748409434662169, 0)},
     1e-6},
    // A double root at 0.9431879981 (a complex pair 2.6e-8 from the real axis), listed twice
    // in the closed form's places; the closed form alone gives 0.943198288 and 0.943177708.
    {"quartic with a double root",
     -1.8333548089040863,
     6.9056158802225021,
     -9.5892011298435254,
     5.8122605560174589,
     -1.2948093278449646,
     {C(1.2400868131631736, 0), C(0.64019263919825631, 0), C(0.94318799813207950, 0),
      C(0.94318799813207950, 0)},
     1e-9},
    {"constant alone", 0, 0, 0, 0, 5, {}},
    {"zero polynomial", 0, 0, 0, 0, 0, {}},
    {"coefficients below tolerance", 5e-8, -5e-8, 9e-8, 1e-7, 3, {}},
};

TEST(PolynomialTest, RootsInTheirFixedOrder)
{
    for (const RootCase& c : kRootCases) {
        RootList roots;
        SolvePolynomial(c.c4, c.c3, c.c2, c.c1, c.c0, roots);
        ASSERT_EQ(roots.size(), c.expected.size()) << c.name;
        for (std::size_t k = 0; k < roots.size(); ++k) {
            EXPECT_NEAR(roots[k].real(), c.expected[k].real(), c.tolerance)
                << c.name << " root " << k;
            EXPECT_NEAR(roots[k].imag(), c.expected[k].imag(), c.tolerance)
                << c.name << " root " << k;
        }
    }
}

// The quadratic solver alone at the edges the split search meets: leading coefficients within
// 1e-7 of zero fall back to the linear root or to none, discriminants within 1e-7 of zero give
// the double root once and just past it a complex pair (+i first), and non-finite coefficients
// give a non-finite root rather than none.
TEST(PolynomialTest, QuadraticSolverAtItsEdges)
{
    struct Case {
        double a, b, c;
        std::vector<C> expected;  // empty when nonFinite is set
        int nonFinite = 0;        // how many roots, at least one of them not finite
    };
    const std::vector<Case> cases = {
        {1e-7, 2, 1, {C(-0.5, 0)}},
        {-1.1e-7, 2, 1, {C(-0.49999998625000081, 0), C(18181818.681818165, 0)}},
        {0, 1e-7, 3, {}},
        {0, -2e-7, 3, {C(1.5e7, 0)}},
        {1, 2, 1 + 2.4e-8, {C(-1, 0)}},
        {1, 2, 1 + 2.6e-8, {C(-1, 1.6124515475140206e-4), C(-1, -1.6124515475140206e-4)}},
        {1e4, 1, 1, {C(-5e-5, 9.9998749992187396e-3), C(-5e-5, -9.9998749992187396e-3)}},
        {-3, 0, -0.0, {C(0, 0)}},
        {kNaN, 1, 1, {}, 2},
        {1, kInf, 1, {}, 2},
    };
    for (const Case& c : cases) {
        C found[2];
        const int count = SolveQuadratic(c.a, c.b, c.c, found);
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c);
        if (c.nonFinite > 0) {
            ASSERT_EQ(count, c.nonFinite);
            EXPECT_TRUE(std::any_of(found, found + count, [](const C& z) {
                return !std::isfinite(z.real()) || !std::isfinite(z.imag());
            }));
            continue;
        }
        ASSERT_EQ(static_cast<std::size_t>(count), c.expected.size());
        for (int k = 0; k < count; ++k) {
            const C& e = c.expected[static_cast<std::size_t>(k)];
            EXPECT_NEAR(found[k].real(), e.real(), 1e-15 * std::max(1.0, std::abs(e.real())))
                << "root " << k;
            EXPECT_NEAR(found[k].imag(), e.imag(), 1e-15 * std::max(1.0, std::abs(e.imag())))
                << "root " << k;
        }
    }
}

// The quadratic solver alone gives what the general solver appends for degree two or less, bit
// for bit and in order: the named cases of that degree, the linear and empty fallbacks of
// leading coefficients within 1e-7 of zero, discriminants at the double-root edge, and a seeded
// family of quadratics at every scale.
TEST(PolynomialTest, QuadraticSolverGivesTheGeneralSolversRoots)
{
    std::vector<std::array<double, 3>> cases = {
        {1e-7, 2, 1},       {-1.1e-7, 2, 1}, {0, 1e-7, 3},  {0, -2e-7, 3}, {1, 2, 1 + 2.4e-8},
        {1, 2, 1 + 2.6e-8}, {1e4, 1, 1},     {-3, 0, -0.0}, {kNaN, 1, 1},  {1, kInf, 1}};
    for (const RootCase& c : kRootCases)
        if (c.c4 == 0 && c.c3 == 0) cases.push_back({c.c2, c.c1, c.c0});
    std::mt19937_64 random = fixtures::SeededRandom("quadratics", 20261215);
    std::uniform_real_distribution<double> part(-1, 1), scale(-10, 10);
    for (int k = 0; k < 100000; ++k) {
        const double s = std::pow(10.0, scale(random));
        cases.push_back(
            {part(random) * s * (k % 5 == 0 ? 1e-7 : 1), part(random) * s, part(random) * s});
    }
    const auto bits = [](const C& z) {
        return std::make_pair(std::bit_cast<std::uint64_t>(z.real()),
                              std::bit_cast<std::uint64_t>(z.imag()));
    };
    for (const auto& [a, b, c] : cases) {
        RootList expected;
        SolvePolynomial(0, 0, a, b, c, expected);
        C found[2];
        const int count = SolveQuadratic(a, b, c, found);
        ASSERT_EQ(static_cast<std::size_t>(count), expected.size()) << a << " " << b << " " << c;
        for (int k = 0; k < count; ++k)
            EXPECT_EQ(bits(found[k]), bits(expected[static_cast<std::size_t>(k)]))
                << a << " " << b << " " << c << " root " << k;
    }
}

TEST(PolynomialTest, SignOfZeroDoesNotFlipTheBranch)
{
    // The square root of -1 must be +i: t^4 - 1 lists i before -i, exactly.
    RootList roots;
    SolvePolynomial(1, 0, 0, 0, -1, roots);
    ASSERT_EQ(roots.size(), 4u);
    EXPECT_EQ(roots[2], C(0, 1));
    EXPECT_EQ(roots[3].imag(), -1.0);
}

TEST(PolynomialTest, AppendsWithoutDisturbingEarlierEntries)
{
    RootList roots = {C(42, 7)};
    SolvePolynomial(0, 1, -6, 11, -6, roots);
    ASSERT_EQ(roots.size(), 4u);
    EXPECT_EQ(roots[0], C(42, 7));
    EXPECT_NEAR(roots[1].real(), 3, 1e-12);
    EXPECT_NEAR(roots[2].real(), 2, 1e-12);
    EXPECT_NEAR(roots[3].real(), 1, 1e-12);
}

TEST(PolynomialTest, RootsSatisfyTheirPolynomial)
{
    // Cubics of the kind the segment searches produce: a few fixed control polygons against
    // lines at several offsets; every real root in [0, 1] must make the cubic vanish.
    const double polygons[][4] = {
        {0, 100, 200, 300}, {0, 300, -100, 150}, {10, 10, 90, 90}, {5, -40, 80, -2}};
    for (const auto& p : polygons) {
        const double a = -p[0] + 3 * p[1] - 3 * p[2] + p[3];
        const double b = 3 * (p[0] - 2 * p[1] + p[2]);
        const double c = 3 * (p[1] - p[0]);
        for (double level = -50; level <= 350; level += 12.5) {
            RootList roots;
            SolvePolynomial(0, a, b, c, p[0] - level, roots);
            for (const C& r : roots) {
                if (std::fabs(r.imag()) > 1e-7 || r.real() < 0 || r.real() > 1) continue;
                const double t = r.real();
                EXPECT_NEAR(((a * t + b) * t + c) * t + p[0], level, 1e-6) << "level " << level;
            }
        }
    }
}

TEST(PolynomialTest, NonFiniteCoefficientsGiveNonFiniteRoots)
{
    RootList roots;
    SolvePolynomial(0, std::numeric_limits<double>::quiet_NaN(), 1, 1, 1, roots);
    ASSERT_FALSE(roots.empty());
    for (const C& r : roots) EXPECT_TRUE(std::isnan(r.real()) || std::isnan(r.imag()));
}

TEST(PolynomialTest, BalanceCoefficients)
{
    double p = 0, q = 2, r = 8, s = 0.5;
    EXPECT_DOUBLE_EQ(BalanceCoefficients(p, q, r, s), 2.0);
    EXPECT_EQ(p, 0.0);
    EXPECT_EQ(q, 1.0);
    EXPECT_EQ(r, 4.0);
    EXPECT_EQ(s, 0.25);

    // Near-zero coefficients do not count as the smallest.
    p = 1e-8, q = -100, r = 1, s = 4;
    EXPECT_DOUBLE_EQ(BalanceCoefficients(p, q, r, s), 10.0);
    EXPECT_DOUBLE_EQ(q, -10.0);

    // All within the tolerance: min is |p|.
    p = 4e-8, q = 1e-8, r = 0, s = 0;
    EXPECT_DOUBLE_EQ(BalanceCoefficients(p, q, r, s), 4e-8);
    EXPECT_DOUBLE_EQ(p, 1.0);

    // Balanced roots are those of the original cubic.
    p = 1e-3, q = -6e-3, r = 11e-3, s = -6e-3;
    BalanceCoefficients(p, q, r, s);
    RootList roots;
    SolvePolynomial(0, p, q, r, s, roots);
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_NEAR(roots[0].real(), 3, 1e-9);
    EXPECT_NEAR(roots[1].real(), 2, 1e-9);
    EXPECT_NEAR(roots[2].real(), 1, 1e-9);
}

// Seeded random families, each polynomial multiplied out from its real roots.

struct Coefficients {
    double c4, c3, c2, c1, c0;
};

Coefficients FromRoots(double lead, const std::vector<double>& roots)
{
    std::vector<double> poly = {lead};  // highest power first
    for (const double r : roots) {
        poly.push_back(0);
        for (std::size_t k = poly.size() - 1; k > 0; --k) poly[k] -= r * poly[k - 1];
    }
    poly.insert(poly.begin(), 5 - poly.size(), 0.0);
    return {poly[0], poly[1], poly[2], poly[3], poly[4]};
}

RootList Solve(const Coefficients& c)
{
    RootList roots;
    SolvePolynomial(c.c4, c.c3, c.c2, c.c1, c.c0, roots);
    return roots;
}

std::string Describe(double lead, const std::vector<double>& roots)
{
    std::string text = "lead " + std::to_string(lead) + ", roots";
    for (const double r : roots) text += " " + std::to_string(r);
    return text;
}

// A value from the distribution at least `gap` away from every value in `others`.
template <typename Distribution>
double Apart(std::mt19937_64& random, Distribution& distribution, const std::vector<double>& others,
             double gap)
{
    for (;;) {
        const double x = distribution(random);
        if (std::all_of(others.begin(), others.end(),
                        [&](double o) { return std::fabs(x - o) >= gap; }))
            return x;
    }
}

// Two roots in [0, 1] and a third 10^3 to 10^8 away on either side, leading coefficients of
// both signs: all three to 1e-9 relative, largest first.
TEST(PolynomialFamilyTest, CubicsWithAFarRoot)
{
    std::mt19937_64 random = fixtures::SeededRandom("cubics with a far root", 20261201);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int n = 0; n < 300; ++n) {
        const double a = unit(random);
        const double b = Apart(random, unit, {a}, 0.01);
        const double far = std::pow(10.0, 3 + 5 * unit(random)) * (n % 2 == 0 ? 1 : -1);
        const double lead = (0.5 + 3.5 * unit(random)) * (n % 4 < 2 ? 1 : -1);
        std::vector<double> expected = {a, b, far};
        std::sort(expected.begin(), expected.end(), std::greater<>());
        SCOPED_TRACE(Describe(lead, expected));
        const RootList roots = Solve(FromRoots(lead, expected));
        ASSERT_EQ(roots.size(), 3u);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(roots[k].real(), expected[k], 1e-9 * std::max(1.0, std::fabs(expected[k])));
            EXPECT_NEAR(roots[k].imag(), 0.0, 1e-7);
        }
    }
}

// A double root and two simple roots in [-2, 2], at least 0.1 apart: every root real within
// 1e-7, the double root twice within 1e-7, the simple ones within 1e-9. The closed form lists
// two pairs, (centre - S) +- w1 and (centre + S) +- w2 with principal square roots, so each
// pair comes larger first and the first pair's mean is not above the second's.
TEST(PolynomialFamilyTest, QuarticsWithADoubleRoot)
{
    std::mt19937_64 random = fixtures::SeededRandom("quartics with a double root", 20261202);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_real_distribution<double> span(-2, 2);
    for (int n = 0; n < 300; ++n) {
        const double d = span(random);
        const double s1 = Apart(random, span, {d}, 0.1);
        const double s2 = Apart(random, span, {d, s1}, 0.1);
        const double lead = (0.5 + 3.5 * unit(random)) * (n % 2 == 0 ? 1 : -1);
        SCOPED_TRACE(Describe(lead, {d, d, s1, s2}));
        const RootList roots = Solve(FromRoots(lead, {d, d, s1, s2}));
        ASSERT_EQ(roots.size(), 4u);
        std::vector<double> simple;
        int doubles = 0;
        for (const C& r : roots) {
            EXPECT_NEAR(r.imag(), 0.0, 1e-7);
            if (std::fabs(r.real() - d) <= 1e-7)
                ++doubles;
            else
                simple.push_back(r.real());
        }
        ASSERT_EQ(doubles, 2);
        std::sort(simple.begin(), simple.end());
        EXPECT_NEAR(simple[0], std::min(s1, s2), 1e-9);
        EXPECT_NEAR(simple[1], std::max(s1, s2), 1e-9);
        EXPECT_GE(roots[0].real(), roots[1].real() - 1e-9);
        EXPECT_GE(roots[2].real(), roots[3].real() - 1e-9);
        EXPECT_LE(roots[0].real() + roots[1].real(), roots[2].real() + roots[3].real() + 1e-9);
    }
}

// Four real roots in [-10, 10], at least 0.5 apart, positive leading coefficient: with the
// roots a < b < c < d the closed form lists b, a, d, c (the two smaller as the first pair).
TEST(PolynomialFamilyTest, QuarticsWithFourRealRoots)
{
    std::mt19937_64 random = fixtures::SeededRandom("quartics with four real roots", 20261203);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_real_distribution<double> span(-10, 10);
    for (int n = 0; n < 300; ++n) {
        std::vector<double> r;
        for (int k = 0; k < 4; ++k) r.push_back(Apart(random, span, r, 0.5));
        std::sort(r.begin(), r.end());
        const double lead = 0.5 + 3.5 * unit(random);
        SCOPED_TRACE(Describe(lead, r));
        const RootList roots = Solve(FromRoots(lead, r));
        ASSERT_EQ(roots.size(), 4u);
        const double expected[4] = {r[1], r[0], r[3], r[2]};
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_NEAR(roots[k].real(), expected[k], 1e-9 * std::max(1.0, std::fabs(expected[k])));
            EXPECT_NEAR(roots[k].imag(), 0.0, 1e-7);
        }
    }
}

// Two real roots and a conjugate pair, with small leading coefficients of both signs, as the
// volume figure's contour condition gives them. Where delta1 < 0 and delta0 is small, one sign
// of delta1 +- sqrt(disc) cancels nearly every digit; the real roots must still make the
// quartic vanish. The first case is one such quartic, whose real roots came out as 2.759 and
// 0.530 where they are 4.480 and -1.461.
TEST(PolynomialFamilyTest, QuarticsWithTwoRealRootsAndAPair)
{
    std::vector<std::pair<Coefficients, std::vector<double>>> cases = {
        {{-0.00066675381426960635, 0.0013335076285393337, -0.070542896823029805,
          0.23679608219981516, 0.50352989481536858},
         {}}};
    std::mt19937_64 random = fixtures::SeededRandom("quartics with two real roots", 20261217);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_real_distribution<double> span(-5, 5);
    for (int n = 0; n < 400; ++n) {
        const double a = span(random);
        const double b = Apart(random, span, {a}, 0.1);
        const double re = span(random), im = 0.5 + 20 * unit(random);
        const double lead = std::pow(10.0, -4 + 4 * unit(random)) * (n % 2 == 0 ? 1 : -1);
        // lead (t - a)(t - b)(t^2 - 2 re t + re^2 + im^2), highest power first.
        const Coefficients real = FromRoots(1.0, {a, b});
        const double q[3] = {1, -2 * re, re * re + im * im};
        const double r[3] = {real.c2, real.c1, real.c0};
        double c[5] = {};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) c[i + j] += lead * r[i] * q[j];
        cases.push_back({{c[0], c[1], c[2], c[3], c[4]}, {a, b}});
    }
    for (const auto& [c, expected] : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.c4 << " " << c.c3 << " " << c.c2 << " " << c.c1 << " " << c.c0);
        const RootList roots = Solve(c);
        ASSERT_EQ(roots.size(), 4u);
        int real = 0;
        for (const C& root : roots) {
            if (std::fabs(root.imag()) > 1e-7) continue;
            ++real;
            const double t = root.real();
            const double terms = std::fabs(c.c4 * t * t * t * t) + std::fabs(c.c3 * t * t * t) +
                                 std::fabs(c.c2 * t * t) + std::fabs(c.c1 * t) + std::fabs(c.c0);
            EXPECT_LE(std::fabs((((c.c4 * t + c.c3) * t + c.c2) * t + c.c1) * t + c.c0),
                      1e-12 * terms)
                << "root " << t;
        }
        EXPECT_EQ(real, 2);
        for (const double e : expected)
            EXPECT_TRUE(std::any_of(roots.begin(), roots.end(),
                                    [&](const C& root) {
                                        return std::abs(root - e) <=
                                               1e-9 * std::max(1.0, std::fabs(e));
                                    }))
                << "no root near " << e;
    }
}

// Two conjugate pairs far apart in size, the smaller one close to the real axis: the pair keeps
// its imaginary part. Each root's squared modulus decides which path refines it; one taken from
// the wrong root sends the smaller pair through the real-root path and drops its imaginary part.
TEST(PolynomialFamilyTest, QuarticsWithANearRealPairBesideAFarPair)
{
    struct Case {
        Coefficients c;
        C far, near;  // one root of each conjugate pair
    };
    const Case cases[] = {
        {{-0x1.d3a82fb80e0c7p+1, -0x1.6bb724dfcc893p+12, -0x1.beba4aa48321bp+24,
          -0x1.406ccaf16e99ep+35, -0x1.f32c86e9d757ep+43},
         {1.1172579948700445, 2716.746033061942},
         {-797.5227294710096, 0.05891434094064607}},
        {{-0x1.4ec816b4abe59p+1, -0x1.667537c4d8a58p+14, -0x1.a854fb3ab8a7bp+27,
          -0x1.5ea986af9232cp+40, -0x1.7674bbbccd49fp+51},
         {-9.097441250742122, 8108.3881534225875},
         {-4376.578178537611, 0.03132261565542649}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "near pair " << test.near);
        const RootList roots = Solve(test.c);
        ASSERT_EQ(roots.size(), 4u);
        for (const C& expected : {test.far, std::conj(test.far), test.near, std::conj(test.near)}) {
            const double tolerance = 1e-9 * std::abs(expected);
            EXPECT_TRUE(
                std::any_of(roots.begin(), roots.end(),
                            [&](const C& r) { return std::abs(r - expected) <= tolerance; }))
                << "no root near " << expected;
        }
    }
}

}  // namespace
