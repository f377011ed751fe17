// The root finder's complex division and square root give the library's bits: on named operands
// of every class (zeros of both signs, subnormals, the edges of the scaling ranges, infinities,
// NaN) and on a seeded family over the whole exponent range, real divisors and real arguments
// drawn often since they take the inline paths.

#include "geometry/ComplexArithmetic.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "RandomFamilies.h"
#include "support/TestValues.h"

namespace {

using C = std::complex<double>;

// Bits equal: signed zeros and a NaN's sign and payload too.
bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The library's results, called out of line so that the compiler cannot fold them.
[[gnu::noinline]] C LibraryQuotient(const C& num, const C& den) { return num / den; }
[[gnu::noinline]] C LibrarySqrt(const C& z) { return std::sqrt(z); }

const double kSubnormal = std::numeric_limits<double>::denorm_min() * 12345;

// Values at and around every edge the two functions test.
const std::vector<double> kEdges = {0.0,
                                    -0.0,
                                    1.0,
                                    -3.0,
                                    0.5,
                                    kSubnormal,
                                    -kSubnormal,
                                    DBL_MIN,
                                    2 * DBL_MIN,
                                    -4 * DBL_MIN,
                                    DBL_EPSILON,
                                    -DBL_EPSILON / 2,
                                    DBL_MAX / 2 * DBL_EPSILON,
                                    DBL_MAX / 4,
                                    -DBL_MAX / 2,
                                    DBL_MAX,
                                    0x1p250,
                                    -0x1.0000000000001p250,
                                    0x1p-250,
                                    -0x1.fffffffffffffp-251,
                                    1e300,
                                    -1e-300,
                                    kInf,
                                    -kInf,
                                    kNaN};

std::string Describe(const C& a, const C& b = C())
{
    char text[160];
    std::snprintf(text, sizeof text, "(%a, %a) / (%a, %a)", a.real(), a.imag(), b.real(), b.imag());
    return text;
}

void ExpectQuotient(const C& num, const C& den)
{
    const C expected = LibraryQuotient(num, den), got = DivideComplex(num, den);
    EXPECT_TRUE(SameBits(got.real(), expected.real()) && SameBits(got.imag(), expected.imag()))
        << Describe(num, den) << ": " << Describe(got, expected);
}

void ExpectRoot(const C& z)
{
    const C expected = LibrarySqrt(z), got = SqrtComplex(z);
    EXPECT_TRUE(SameBits(got.real(), expected.real()) && SameBits(got.imag(), expected.imag()))
        << "sqrt " << Describe(z) << ": " << Describe(got, expected);
}

TEST(ComplexArithmetic, EdgeOperandsGiveTheLibrarysBits)
{
    for (const double a : kEdges)
        for (const double b : kEdges) {
            ExpectRoot(C(a, b));
            for (const double c : kEdges)
                for (const double d : kEdges) ExpectQuotient(C(a, b), C(c, d));
        }
}

TEST(ComplexArithmetic, SeededOperandsGiveTheLibrarysBits)
{
    std::mt19937_64 random = fixtures::SeededRandom("complex operands", 20261217);
    std::uniform_real_distribution<double> mantissa(-1, 1), exponent(-320, 308);
    std::uniform_int_distribution<int> pick(0, 15);
    // Parts from the whole range, from the closed forms' usual range, an edge, or a signed zero.
    const auto part = [&] {
        const int kind = pick(random);
        if (kind < 5) return mantissa(random) * std::pow(10.0, exponent(random));
        if (kind < 12) return mantissa(random) * std::pow(10.0, pick(random) - 8);
        if (kind < 14) return kEdges[static_cast<std::size_t>(pick(random)) % kEdges.size()];
        return kind == 14 ? 0.0 : -0.0;
    };
    for (int k = 0; k < 2000000; ++k) {
        const C num(part(), k % 3 == 0 ? 0.0 : part());
        // Half the divisors real, as the closed forms' divisions by 2 and by 3 c4 are.
        const C den(part(), k % 2 == 0 ? (k % 4 == 0 ? 0.0 : -0.0) : part());
        ExpectQuotient(num, den);
        ExpectRoot(num);
        if (HasFailure()) break;
    }
}

// Quotients whose parts reach the edges of the range divided without the library's scaling
// (2^-250 to 2^250) and go well beyond them, to where a product of a part and a ratio of parts
// underflows unless the library scales: a range drawn too wide gives other bits there. A third
// of the numerators real, as the closed forms' are, and some parts signed zeros.
TEST(ComplexArithmetic, QuotientsAroundTheUnscaledRangeGiveTheLibrarysBits)
{
    std::mt19937_64 random = fixtures::SeededRandom("unscaled quotients", 20261215);
    std::uniform_real_distribution<double> mantissa(-2, 2), nearEdges(-262, 262), wide(-440, 440);
    std::uniform_int_distribution<int> pick(0, 9);
    const auto part = [&] {
        const int kind = pick(random);
        if (kind == 0) return 0.0;
        if (kind == 1) return -0.0;
        return mantissa(random) *
               std::exp2(std::floor(kind < 6 ? nearEdges(random) : wide(random)));
    };
    // -2^-e / (2^-e + i 1.5 2^(e-1)): unscaled, the real part's product a * (c / d) falls below
    // 2^-1075 for e from 359 on and rounds to a zero of the wrong sign.
    for (int e = 240; e <= 440; ++e)
        ExpectQuotient(C(-std::ldexp(1.0, -e), 0.0),
                       C(std::ldexp(1.0, -e), std::ldexp(1.5, e - 1)));
    for (int k = 0; k < 1000000; ++k) {
        const C num(part(), k % 3 == 0 ? 0.0 : part());
        ExpectQuotient(num, C(part(), part()));
        if (HasFailure()) break;
    }
}

// Roots of operands with one part far below the other, where the modulus is the larger part
// without the library's hypot: ratios on both sides of 2^-30, parts across the range where that
// holds and beyond its edges (2^-459 and 2^511), both signs and both orders.
TEST(ComplexArithmetic, OperandsWithANegligiblePartGiveTheLibrarysBits)
{
    std::mt19937_64 random = fixtures::SeededRandom("negligible parts", 20261215);
    std::uniform_real_distribution<double> mantissa(1, 2), larger(-480, 530), ratio(-60, -20);
    std::uniform_int_distribution<int> signs(0, 7);
    for (int k = 0; k < 1000000; ++k) {
        const double big = mantissa(random) * std::exp2(std::floor(larger(random)));
        const double small = big * mantissa(random) * std::exp2(std::floor(ratio(random)));
        const int s = signs(random);
        const double a = s & 1 ? -big : big, b = s & 2 ? -small : small;
        ExpectRoot(s & 4 ? C(a, b) : C(b, a));
        if (HasFailure()) break;
    }
    for (const double big : {0x1p511, 0x1.0000000000001p511, 0x1p-429, 1.0})
        for (const double small : {big * 0x1p-30, big * 0x1.0000000000001p-30, 0x1p-459,
                                   0x1.fffffffffffffp-460, big * 0x1p-54})
            for (const C z : {C(big, small), C(-big, small), C(small, -big), C(-small, -big)})
                ExpectRoot(z);
}

}  // namespace
