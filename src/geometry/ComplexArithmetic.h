#pragma once

// Complex division and square root for the root finder's closed forms. Each gives the bits that
// std::complex<double>'s operator/ and std::sqrt give with this toolchain's run-time (the scaled
// division of the compiler's support library, the C library's csqrt), operation for operation.
// The closed forms divide by real numbers and take roots of real numbers more often than not:
// those cases are inline and skip the work whose result is known (a ratio of zero, a modulus
// that is the magnitude), the others are computed as the library does. tests/geometry/
// ComplexArithmetic_test.cpp holds both to the library's bits on seeded families and on every
// class of special operand.

#include <cfloat>
#include <cmath>
#include <complex>

// num / den as the library's general division computes it: the larger part of den divided into
// the smaller, operands near overflow halved and operands near underflow scaled by 2^52 first.
// Non-finite operands, and finite ones whose quotient has a NaN part, are the library's own.
std::complex<double> DivideComplexGeneral(const std::complex<double>& num,
                                          const std::complex<double>& den);

// True when x is zero or between 2^-250 and 2^250 in magnitude.
inline bool IsModerate(double x)
{
    const double size = std::fabs(x);
    return size <= 0x1p250 && (size >= 0x1p-250 || x == 0);
}

// (a + ib) / (c + id) by the library's steps once its scaling is done: the larger part of the
// divisor divided into the smaller, and a ratio that is not above the smallest normal number
// kept out of the products.
[[gnu::always_inline]] inline std::complex<double> DivideScaled(double a, double b, double c,
                                                                double d)
{
    if (std::fabs(c) < std::fabs(d)) {
        const double ratio = c / d;
        const double denom = c * ratio + d;
        if (std::fabs(ratio) > DBL_MIN) return {(a * ratio + b) / denom, (b * ratio - a) / denom};
        return {(c * (a / d) + b) / denom, (c * (b / d) - a) / denom};
    }
    const double ratio = d / c;
    const double denom = d * ratio + c;
    if (std::fabs(ratio) > DBL_MIN) return {(b * ratio + a) / denom, (b - a * ratio) / denom};
    return {(a + d * (b / c)) / denom, (b - d * (a / c)) / denom};
}

// num / den with the library's bits. A real den (imaginary part zero) between 2^-52 and 2^970
// in magnitude, with finite parts of num below 2^970, divides each part by it: the library's
// ratio of den's parts is then zero and its terms of that ratio are signed zeros, added here as
// such (they decide the sign of a zero part of the quotient).
// Other operands whose parts are all zero or between 2^-250 and 2^250 (den not zero) take the
// library's steps without its scaling: the library scales all four parts by a power of two at
// most, and in this range no step under- or overflows with or without it, so every rounding is
// the same. No step makes a NaN here. Always inlined: out of line, the callers' stores of the
// operands stall its loads.
[[gnu::always_inline]] inline std::complex<double> DivideComplex(const std::complex<double>& num,
                                                                 const std::complex<double>& den)
{
    constexpr double kLow = DBL_EPSILON;
    constexpr double kHigh = DBL_MAX / 2 * DBL_EPSILON;
    const double a = num.real(), b = num.imag(), c = den.real(), d = den.imag();
    if (d == 0 && std::fabs(c) >= kLow && std::fabs(c) < kHigh && std::fabs(a) < kHigh &&
        std::fabs(b) < kHigh)
        return {(a + d * b * c) / c, (b - d * a * c) / c};
    if (IsModerate(a) && IsModerate(b) && IsModerate(c) && IsModerate(d) && (c != 0 || d != 0))
        return DivideScaled(a, b, c, d);
    return DivideComplexGeneral(num, den);
}

// The principal square root of z with the library's bits, for z whose parts are both nonzero:
// the larger part of the root from the modulus, the other from Im z = 2 Re r Im r. The modulus
// is the library's hypot, or the larger part where the other is too small to change it. Parts
// near overflow, both parts near underflow, a zero part and non-finite parts are the library's.
// Takes z by value: its parts arrive in registers rather than through a store and a load.
std::complex<double> SqrtComplexGeneral(std::complex<double> z);

// The principal square root of z with the library's bits; a real z (imaginary part +0 or -0)
// by the real square root, inline. z by value, as for SqrtComplexGeneral.
inline std::complex<double> SqrtComplex(std::complex<double> z)
{
    const double re = z.real(), im = z.imag();
    if (im == 0 && std::isfinite(re)) {
        if (re < 0) return {0.0, std::copysign(std::sqrt(-re), im)};
        return {std::fabs(std::sqrt(re)), std::copysign(0.0, im)};
    }
    return SqrtComplexGeneral(z);
}
