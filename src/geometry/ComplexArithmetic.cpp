#include "geometry/ComplexArithmetic.h"

#include <algorithm>

std::complex<double> DivideComplexGeneral(const std::complex<double>& num,
                                          const std::complex<double>& den)
{
    constexpr double kBig = DBL_MAX / 2;           // everything is halved from here on
    constexpr double kTiny = DBL_EPSILON;          // a leading divisor part below: scaled up
    constexpr double kScale = 4503599627370496.0;  // 2^52
    constexpr double kSmallest = DBL_MIN;          // a numerator part below: scaled up, unless
    constexpr double kBigScaled = kBig * kTiny;    // another part is this large
    double a = num.real(), b = num.imag(), c = den.real(), d = den.imag();
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(d))
        return num / den;
    const auto scale = [&](double f) { a *= f, b *= f, c *= f, d *= f; };
    const bool imaginaryLeads = std::fabs(c) < std::fabs(d);
    if (std::fabs(imaginaryLeads ? d : c) >= kBig) scale(0.5);
    const double size = std::fabs(imaginaryLeads ? d : c);
    if (size < kTiny ||
        (std::fabs(a) < kSmallest && std::fabs(b) < kBigScaled && size < kBigScaled) ||
        (std::fabs(b) < kSmallest && std::fabs(a) < kBigScaled && size < kBigScaled))
        scale(kScale);
    const std::complex<double> quotient = DivideScaled(a, b, c, d);
    // A NaN's sign and payload depend on the order of the operands inside an operation, which the
    // compiler may swap: the library makes every NaN.
    if (std::isnan(quotient.real()) || std::isnan(quotient.imag())) return num / den;
    return quotient;
}

std::complex<double> SqrtComplexGeneral(std::complex<double> z)
{
    constexpr double kLarge = DBL_MAX / 4;
    constexpr double kSmall = 2 * DBL_MIN;
    const double re = z.real(), im = z.imag();
    const double absRe = std::fabs(re), absIm = std::fabs(im);
    if (!(absRe <= kLarge && absIm <= kLarge) || re == 0 || im == 0 ||
        (absRe < kSmall && absIm < kSmall))
        return std::sqrt(z);
    // A part below 2^-30 of the other adds less than half an ulp to the modulus: the library's
    // hypot then returns the larger part exactly, so the call is skipped. Only for parts from
    // 2^-459 to 2^511, inside the range where hypot scales nothing and that is shown operation
    // by operation.
    constexpr double kNegligible = 0x1p-30;
    constexpr double kUnscaledLow = 0x1p-459;
    constexpr double kUnscaledHigh = 0x1p511;
    const double larger = std::max(absRe, absIm), smaller = std::min(absRe, absIm);
    const double modulus =
        smaller <= kNegligible * larger && smaller >= kUnscaledLow && larger <= kUnscaledHigh
            ? larger
            : std::hypot(re, im);
    double r = 0.0, s = 0.0;
    if (re > 0) {
        r = std::sqrt(0.5 * (modulus + re));
        s = 0.5 * (im / r);
    } else {
        s = std::sqrt(0.5 * (modulus - re));
        r = std::fabs(0.5 * (im / s));
    }
    return {r, std::copysign(s, im)};
}
