#include "geometry/Polynomial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using C = std::complex<double>;

struct RootCase {
    std::string name;
    double c4, c3, c2, c1, c0;
    std::vector<C> expected;  // in the order the solver must return them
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
            EXPECT_NEAR(roots[k].real(), c.expected[k].real(), 1e-12) << c.name << " root " << k;
            EXPECT_NEAR(roots[k].imag(), c.expected[k].imag(), 1e-12) << c.name << " root " << k;
        }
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

}  // namespace
