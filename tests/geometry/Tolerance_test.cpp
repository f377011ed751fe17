/*
 * Pins down the tolerance-based comparisons and small numeric helpers at their edges: differences
 * exactly at, just inside and just past 1e-7, NaN and the infinities, and int overflow. The cases
 * also fix conventions callers rely on, such as the argument order of the rectangle tests,
 * truncation in rounding and stepping, and the out-of-range values the pickers return when nothing
 * qualifies.
 */
#include "geometry/Tolerance.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <climits>
#include <complex>
#include <limits>
#include <optional>
#include <vector>

namespace {

// The 1e-7 band is inclusive both ways: 1.5e-7 is clearly greater but not equal, 0.5e-7 is not
// clearly greater, -0.5e-7 still counts as greater or equal, and 1e-7 is equal and clearly greater
// at once.
TEST(ToleranceTest, ComparisonsAtTheToleranceBoundary)
{
    // A difference of exactly 1e-7 (as the doubles compute it) is equal, clearly greater and
    // less-or-equal at once.
    const double b = 0.0;
    const double a = 1e-7;
    EXPECT_TRUE(IsApproxEqual(a, b));
    EXPECT_TRUE(IsClearlyGreater(a, b));
    EXPECT_TRUE(IsLessOrApproxEqual(a, b));
    EXPECT_TRUE(IsClearlyLess(b, a));
    EXPECT_TRUE(IsGreaterOrApproxEqual(b, a));

    EXPECT_TRUE(IsClearlyGreater(1.5e-7, 0.0));
    EXPECT_FALSE(IsApproxEqual(1.5e-7, 0.0));
    EXPECT_FALSE(IsLessOrApproxEqual(1.5e-7, 0.0));
    EXPECT_FALSE(IsClearlyGreater(0.5e-7, 0.0));
    EXPECT_TRUE(IsGreaterOrApproxEqual(-0.5e-7, 0.0));
    EXPECT_FALSE(IsGreaterOrApproxEqual(-1.5e-7, 0.0));

    EXPECT_TRUE(IsApproxEqualWithin(1.0, 1.25, 0.25));
    EXPECT_FALSE(IsApproxEqualWithin(1.0, 1.26, 0.25));
}

TEST(ToleranceTest, EveryComparisonIsFalseWithNaN)
{
    for (const auto& [a, b] :
         std::vector<std::pair<double, double>>{{kNaN, 0}, {0, kNaN}, {kNaN, kNaN}}) {
        EXPECT_FALSE(IsApproxEqual(a, b));
        // Even a tolerance of 1e9 does not make NaN equal, so the weak comparisons are not the
        // negation of the clear ones.
        EXPECT_FALSE(IsApproxEqualWithin(a, b, 1e9));
        EXPECT_FALSE(IsClearlyGreater(a, b));
        EXPECT_FALSE(IsGreaterOrApproxEqual(a, b));
        EXPECT_FALSE(IsClearlyLess(a, b));
        EXPECT_FALSE(IsLessOrApproxEqual(a, b));
    }
    EXPECT_FALSE(IsApproxInteger(kNaN));
    EXPECT_FALSE(IsApproxEqual(kInf, kInf));  // inf - inf is NaN
}

TEST(ToleranceTest, IsApproxIntegerUsesTheBias)
{
    struct Case {
        double x;
        bool expected;
    };
    // 2.99999995 and 3.00000005 are 5e-8 from 3 and count; 3.0000002 is 2e-7 off and 0.9999995 is
    // 5e-7 off, so they do not.
    const Case cases[] = {
        {2.99999995, true}, {-0.00000005, true}, {0.9999995, false}, {3.0000002, false},
        {3.0, true},        {-4.0, true},        {0.5, false},       {3.00000005, true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsApproxInteger(c.x), c.expected) << c.x;
}

// The whole number a typed count stands for: within the tolerance of an integer, whatever the
// sign or size; anything else (a fraction, NaN, the infinities) is none, never rounded.
TEST(ToleranceTest, WholeNumberOfTakesOnlyWholeNumbers)
{
    struct Case {
        double x;
        std::optional<double> whole;
    };
    // 0.1 * 30 is not exactly 3 in doubles yet maps to 3; a value near an integer maps to that
    // integer, and -0.0 compares equal to 0.0.
    const Case cases[] = {
        {3.0, 3.0},           {0.1 * 30, 3.0},       {2.99999995, 3.0},
        {3.00000005, 3.0},    {-4.0, -4.0},          {-3.99999995, -4.0},
        {0.0, 0.0},           {-0.0, 0.0},           {1e15, 1e15},
        {1e300, 1e300},       {2.5, std::nullopt},   {3.0000002, std::nullopt},
        {-0.5, std::nullopt}, {0.4, std::nullopt},   {kNaN, std::nullopt},
        {kInf, std::nullopt}, {-kInf, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(WholeNumberOf(c.x), c.whole) << c.x;
}

TEST(ToleranceTest, IsNanOrInfinite)
{
    EXPECT_TRUE(IsNanOrInfinite(kNaN));
    EXPECT_TRUE(IsNanOrInfinite(kInf));
    EXPECT_TRUE(IsNanOrInfinite(-kInf));
    EXPECT_FALSE(IsNanOrInfinite(std::numeric_limits<double>::max()));
    EXPECT_FALSE(IsNanOrInfinite(-std::numeric_limits<double>::max()));
    EXPECT_FALSE(IsNanOrInfinite(0.0));
    // The smallest subnormal is finite, so it is not flagged.
    EXPECT_FALSE(IsNanOrInfinite(std::numeric_limits<double>::denorm_min()));
}

TEST(ToleranceTest, GeometricPredicates)
{
    // Arguments are two points of a directed line, then the point tested; swapping the line's
    // points flips the side.
    EXPECT_TRUE(IsLeftOfLine(0, 0, 1, 0, 0.5, 1));
    EXPECT_FALSE(IsLeftOfLine(1, 0, 0, 0, 0.5, 1));  // swapped line points
    EXPECT_FALSE(IsLeftOfLine(0, 0, 1, 0, 0.5, -1));
    EXPECT_TRUE(IsLeftOfLine(1, 0, 0, 0, 0.5, -1));
    EXPECT_FALSE(IsLeftOfLine(0, 0, 1, 1, 2, 2));  // on the line

    // Rectangle left 0, top 10, right 10, bottom 0 (y up).
    EXPECT_FALSE(IsStrictlyInsideRect(5e-8, 5, 0, 10, 10, 0));
    EXPECT_TRUE(IsStrictlyInsideRect(2e-7, 5, 0, 10, 10, 0));
    EXPECT_TRUE(IsInsideRectApprox(-5e-8, 5, 0, 10, 10, 0));
    EXPECT_FALSE(IsInsideRectApprox(-2e-7, 5, 0, 10, 10, 0));
    EXPECT_FALSE(IsInsideRectApprox(5, 11, 0, 10, 10, 0));
    EXPECT_TRUE(IsInsideRectApprox(10, 0, 0, 10, 10, 0));

    // A rectangle contains itself; a top of 11 or a left of -1 sticks out.
    EXPECT_TRUE(RectContainsRect(ArtworkRect{0, 10, 10, 0}, ArtworkRect{0, 10, 10, 0}));
    EXPECT_TRUE(RectContainsRect(ArtworkRect{0, 10, 10, 0}, ArtworkRect{1, 9, 9, 1}));
    EXPECT_FALSE(RectContainsRect(ArtworkRect{0, 10, 10, 0}, ArtworkRect{1, 11, 9, 1}));
    EXPECT_FALSE(RectContainsRect(ArtworkRect{0, 10, 10, 0}, ArtworkRect{-1, 9, 9, 1}));

    EXPECT_DOUBLE_EQ(SlopeRatio(0, 0, 4, 2), 0.5);    // |dx| >= |dy|: dy / dx
    EXPECT_DOUBLE_EQ(SlopeRatio(0, 0, 2, -4), -0.5);  // |dx| < |dy|: dx / dy
    EXPECT_DOUBLE_EQ(SlopeRatio(0, 0, 3, 3), 1.0);
    // Equal points give 0 / 0.
    EXPECT_TRUE(std::isnan(SlopeRatio(1, 1, 1, 1)));
}

TEST(ToleranceTest, RoundHalfUpTruncatesAfterAddingOneHalf)
{
    struct Case {
        double x;
        int expected;
    };
    // Add 0.5 and truncate toward zero: -1.7 becomes -1.2, then -1; -2.5 becomes -2; 0.49999
    // becomes 0.99999, then 0. Values out of int range clamp to INT_MAX or INT_MIN, and NaN gives
    // 0.
    const Case cases[] = {{0.49999, 0},      {0.5, 1},   {2.5, 3},       {-0.5, 0},
                          {-1.7, -1},        {-2.5, -2}, {-3.6, -3},     {1e300, INT_MAX},
                          {-1e300, INT_MIN}, {kNaN, 0},  {kInf, INT_MAX}};
    for (const Case& c : cases) EXPECT_EQ(RoundHalfUp(c.x), c.expected) << c.x;
}

TEST(ToleranceTest, Steppers)
{
    int counter = 2;
    // 2 + 1 reaches the limit 3 and wraps to 0.
    EXPECT_EQ(IncrementWrapped(counter, 3), 0);
    EXPECT_EQ(counter, 0);
    counter = 5;
    EXPECT_EQ(IncrementWrapped(counter, 3), 6);  // only an exact hit wraps
    EXPECT_EQ(counter, 6);

    int value = 3;
    // 3 - 5 = -2 is below the minimum 0, so value stays 3 and 3 is returned; with minimum -10000
    // the step is taken.
    EXPECT_EQ(StepIntValue(value, 5, false, 0), 3);
    EXPECT_EQ(StepIntValue(value, 5, false, -10000), -2);
    EXPECT_EQ(value, -2);
    EXPECT_EQ(StepIntValue(value, 4, true, 0), 2);
    value = 5;
    EXPECT_EQ(StepIntValue(value, 5, false, 0), 0);  // reaching the minimum is allowed
    value = 3;
    // 3 - 20000 = -19997 falls below -9999, so nothing changes.
    EXPECT_EQ(StepIntValue(value, 20000, false, -9999), 3);  // -9999 is still a minimum
    EXPECT_EQ(StepIntValue(value, 20000, false, -10000), -19997);

    double real = 1.0;
    EXPECT_EQ(StepRealValue(real, 0.5, false, 0.5), 0);  // 0.5 >= 0.5: steps down, truncated
    EXPECT_DOUBLE_EQ(real, 0.5);
    EXPECT_EQ(StepRealValue(real, 0.5, false, 0.1), 0);  // 0.0 < 0.1: stays
    EXPECT_DOUBLE_EQ(real, 0.5);
    real = 0.5;
    // -5e-8 is below the minimum 0 by less than the tolerance, so the step is taken.
    EXPECT_EQ(StepRealValue(real, 0.5 + 5e-8, false, 0.0), 0);  // within the tolerance
    EXPECT_NEAR(real, -5e-8, 1e-15);
    real = 1.0;
    EXPECT_EQ(StepRealValue(real, 3.0, false, -10000), -2);
    real = 2.0;
    // 2 + 1.75 = 3.75 is stored, and 3 is returned truncated.
    EXPECT_EQ(StepRealValue(real, 1.75, true, 0), 3);
    EXPECT_DOUBLE_EQ(real, 3.75);
}

TEST(ToleranceTest, FallingFactorial)
{
    // n (n - 1) ... for k factors: 5 * 4 = 20, 9 * 8 * 7 = 504; k = 0 gives 1, and k greater than
    // n gives -1.
    EXPECT_EQ(FallingFactorial(5, 2), 20);
    EXPECT_EQ(FallingFactorial(5, 0), 1);
    EXPECT_EQ(FallingFactorial(3, 5), -1);
    EXPECT_EQ(FallingFactorial(4, 4), 24);
    EXPECT_EQ(FallingFactorial(9, 3), 504);
    EXPECT_EQ(FallingFactorial(-1, -3), 1);
    EXPECT_EQ(FallingFactorial(20, 20), INT_MAX);  // saturates instead of overflowing
    EXPECT_EQ(FallingFactorial(INT_MAX, 2), INT_MAX);
}

TEST(ToleranceTest, RootPickersAndTheirTieRules)
{
    using C = std::complex<double>;
    // 0.3 and 0.3 + 2e-8 are closer than the tolerance: the strict picker returns the first
    // listed, the inclusive one the second.
    const std::vector<C> nearPair = {C(0.3, 0), C(0.3 + 2e-8, 0), C(0.7, 0)};
    EXPECT_EQ(FirstRootBetween(0, 1, nearPair), 0.3);
    EXPECT_EQ(FirstRootBetweenInclusive(0, 1, nearPair), 0.3 + 2e-8);
    // Going down from 1 to 0, the first root met is the larger, 0.7.
    EXPECT_EQ(FirstRootBetween(1, 0, nearPair), 0.7);

    const std::vector<C> downward = {C(0.3, 0), C(0.7, 0)};
    EXPECT_EQ(FirstRootBetween(1, 0, downward), 0.7);
    EXPECT_EQ(FirstRootBetween(0, 1, downward), 0.3);

    const std::vector<C> ends = {C(1.0, 0), C(0.0, 0)};
    // With no root strictly between, the result is 2 going up and -1 going down; the inclusive
    // pickers take the end roots, the first met in each direction.
    EXPECT_EQ(FirstRootBetween(1, 0, ends), -1);
    EXPECT_EQ(FirstRootBetween(0, 1, ends), 2);
    EXPECT_EQ(FirstRootBetweenInclusive(1, 0, ends), 1.0);
    EXPECT_EQ(FirstRootBetweenInclusive(0, 1, ends), 0.0);

    // An imaginary part of 2e-7 exceeds the tolerance, so neither root counts as real; below, 5e-8
    // is small enough for 0.4 to count, and the NaN root is passed over.
    const std::vector<C> complexOnly = {C(0.5, 2e-7), C(0.5, -1)};
    EXPECT_EQ(FirstRootBetween(0, 1, complexOnly), 2);
    EXPECT_EQ(FirstRootBetweenInclusive(0, 1, complexOnly), 2);
    EXPECT_EQ(FirstRootBetween(0.5, 0.5, downward), -1);  // a = b: nothing lies strictly between
    EXPECT_EQ(FirstRootBetween(0, 1, std::vector<C>{C(kNaN, 0), C(0.4, 5e-8)}), 0.4);
    EXPECT_EQ(FirstRootBetween(0, 1, std::vector<C>{}), 2);
}

TEST(ToleranceTest, ValuePickersFollowTheFlag)
{
    // true picks the smallest value inside, false the largest; an empty pick gives 2 for true and
    // -1 for false.
    const std::vector<double> values = {0.6, 0.2, 0.2 + 5e-8, 0.9, 1.0, 0.0};
    EXPECT_EQ(FirstValueBetween(0, 1, true, values), 0.2);
    EXPECT_EQ(FirstValueBetween(1, 0, true, values), 0.2);  // order of a and b does not matter
    EXPECT_EQ(FirstValueBetween(0, 1, false, values), 0.9);
    EXPECT_EQ(FirstValueBetweenInclusive(0, 1, true, values), 0.0);
    EXPECT_EQ(FirstValueBetweenInclusive(0, 1, false, values), 1.0);
    EXPECT_EQ(FirstValueBetweenInclusive(0.1, 0.5, true, values),
              0.2 + 5e-8);                                      // later of a near pair
    EXPECT_EQ(FirstValueBetween(0.1, 0.5, true, values), 0.2);  // earlier of a near pair
    EXPECT_EQ(FirstValueBetween(2, 3, true, values), 2);
    EXPECT_EQ(FirstValueBetween(2, 3, false, values), -1);
}

}  // namespace
