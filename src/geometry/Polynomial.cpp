#include "geometry/Polynomial.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "geometry/Tolerance.h"

// Every real operand below is turned into a complex number with an explicit +0 imaginary part
// before it meets a complex one, and the complex operators then work on both parts. The mixed
// real/complex operators of the library scale or shift one part only and leave an imaginary
// part of -0 where the complex product or difference has +0 (-4 * S^2 with a real S, x - z
// computed as -z + x), and the principal square root of a negative real with imaginary part
// -0 is -i rather than +i, which would change the order of the roots that callers rely on.

namespace {

using Complex = std::complex<double>;

constexpr double kOneThird = 0.3333333333333333;

Complex Real(double x) { return Complex(x, 0.0); }

// Real cube root by pow, mirrored for negative arguments.
double RealCubeRoot(double x) { return x >= 0 ? std::pow(x, kOneThird) : -std::pow(-x, kOneThird); }

// Principal cube root: the complex power with the real exponent 1/3.
Complex PrincipalCubeRoot(const Complex& z) { return std::pow(z, kOneThird); }

// a t^2 + b t + c with a not near zero: one root for a discriminant within 1e-7 of zero,
// else (-b + sq) / 2a then (-b - sq) / 2a.
void AppendQuadraticRoots(double a, double b, double c, RootList& roots)
{
    const double disc = b * b - 4.0 * a * c;
    const Complex sq = disc >= 0 ? Real(std::sqrt(disc)) : Complex(0.0, std::sqrt(-disc));
    if (IsApproxEqual(disc, 0.0)) {
        roots.push_back(Real(-b / (2.0 * a)));
        return;
    }
    const Complex minusB = Real(-b);
    const double denominator = 2.0 * a;
    roots.push_back((minusB + sq) / Real(denominator));
    roots.push_back((minusB - sq) / Real(denominator));
}

void AppendCubicRoots(double c3, double c2, double c1, double c0, RootList& roots)
{
    const std::size_t first = roots.size();
    const double u2 = c2 / c3;
    const double u1 = c1 / c3;
    const double u0 = c0 / c3;

    // Depressed cubic y^3 + p y + q = 0 with t = y - u2/3.
    const double p = u1 - u2 * u2 / 3.0;
    const double q = u0 + 2.0 * u2 * u2 * u2 / 27.0 - u2 * u1 / 3.0;
    const double d = q * q + 4.0 * p * p * p / 27.0;

    if (d >= 0) {
        // One real root by Cardano; each branch keeps the operands of pow non-negative.
        const double s = std::sqrt(d);
        const double u = (s - q) / 2.0;
        const double v = (-q - s) / 2.0;
        double y1 = 0;
        if (p > 0) {
            y1 = std::pow(u, kOneThird) - std::pow(-v, kOneThird);
        } else if (q > 0) {
            y1 = -std::pow(-u, kOneThird) - std::pow(-v, kOneThird);
        } else {
            y1 = std::pow(u, kOneThird) + std::pow(v, kOneThird);
        }
        roots.push_back(Real(y1));
    } else {
        // Three real roots: the sum of the principal cube roots of two conjugates.
        const double root = std::sqrt(-d);
        const Complex w1 = Complex(-q, root) / Real(2.0);
        const Complex w2 = Complex(-q, -root) / Real(2.0);
        roots.push_back(PrincipalCubeRoot(w1) + PrincipalCubeRoot(w2));
    }

    // Deflate by the root found: y^2 + l y + (l^2 + p) = 0.
    const double l = roots[first].real();
    AppendQuadraticRoots(1.0, l, l * l + p, roots);

    const double back = -u2 / 3.0;
    for (std::size_t k = first; k < roots.size(); ++k)
        roots[k] = Complex(roots[k].real() + back, roots[k].imag());
}

// Cube root of (delta1 + sign * sqrt(disc)) / 2: the real cube root when disc >= 0, else
// the principal cube root with the principal complex square root of disc.
Complex QuarticCubeRoot(double delta1, double disc, double sign)
{
    if (disc >= 0) return Real(RealCubeRoot((delta1 + sign * std::sqrt(disc)) / 2.0));
    const Complex sq = std::sqrt(Real(disc));
    const Complex sum = sign > 0 ? Real(delta1) + sq : Real(delta1) - sq;
    return PrincipalCubeRoot(sum / Real(2.0));
}

void AppendQuarticRoots(double c4, double c3, double c2, double c1, double c0, RootList& roots)
{
    const double h = c3 / c4;
    const double b = c2 / c4;
    const double c = c1 / c4;
    const double d = c0 / c4;

    // Depressed quartic in y with t = y - c3 / (4 c4).
    const double p = b - 0.375 * h * h;
    const double q = 0.125 * h * h * h - 0.5 * h * b + c;
    const Complex shift = Real(-c3 / (4.0 * c4));

    if (IsApproxEqual(q, 0.0)) {
        // Biquadratic: y^2 = (-p +- sqrt(p^2 - 4r)) / 2.
        const double r = -3.0 * h * h * h * h / 256.0 + d - 0.25 * h * c + 0.0625 * h * h * b;
        const Complex z = std::sqrt(Real(p * p - 4.0 * r));
        const Complex z1 = std::sqrt((Real(-p) + z) * Real(0.5));
        const Complex z2 = std::sqrt((Real(-p) - z) * Real(0.5));
        roots.push_back(shift + z1);
        roots.push_back(shift - z1);
        roots.push_back(shift + z2);
        roots.push_back(shift - z2);
        return;
    }

    const double delta0 = c2 * c2 - 3.0 * c3 * c1 + 12.0 * c4 * c0;
    const double delta1 = 2.0 * c2 * c2 * c2 - 9.0 * c3 * c2 * c1 + 27.0 * c3 * c3 * c0 +
                          27.0 * c4 * c1 * c1 - 72.0 * c4 * c2 * c0;
    const double disc = delta1 * delta1 - 4.0 * delta0 * delta0 * delta0;
    const Complex twoPThirds = Real(2.0 * p / 3.0);
    const Complex threeC4 = Real(3.0 * c4);
    const Complex half = Real(0.5);

    const Complex bigQ = QuarticCubeRoot(delta1, disc, 1.0);
    Complex s;
    if (IsApproxEqual(bigQ.real(), 0.0) && IsApproxEqual(bigQ.imag(), 0.0)) {
        const Complex otherQ = QuarticCubeRoot(delta1, disc, -1.0);
        s = half * std::sqrt(otherQ / threeC4 - twoPThirds);
    } else {
        s = half * std::sqrt((bigQ + Real(delta0) / bigQ) / threeC4 - twoPThirds);
    }

    const Complex base = Real(-4.0) * (s * s) - Real(2.0 * p);
    const Complex qOverS = Real(q) / s;
    const Complex w1 = half * std::sqrt(base + qOverS);
    const Complex w2 = half * std::sqrt(base - qOverS);
    roots.push_back((shift - s) + w1);
    roots.push_back((shift - s) - w1);
    roots.push_back((shift + s) + w2);
    roots.push_back((shift + s) - w2);
}

}  // namespace

void SolvePolynomial(double c4, double c3, double c2, double c1, double c0, RootList& roots)
{
    if (!IsApproxEqual(c4, 0.0)) {
        AppendQuarticRoots(c4, c3, c2, c1, c0, roots);
    } else if (!IsApproxEqual(c3, 0.0)) {
        AppendCubicRoots(c3, c2, c1, c0, roots);
    } else if (!IsApproxEqual(c2, 0.0)) {
        AppendQuadraticRoots(c2, c1, c0, roots);
    } else if (!IsApproxEqual(c1, 0.0)) {
        roots.push_back(Real(-c0 / c1));
    }
}

double BalanceCoefficients(double& p, double& q, double& r, double& s)
{
    const double magnitudes[4] = {std::fabs(p), std::fabs(q), std::fabs(r), std::fabs(s)};
    double largest = magnitudes[0];
    for (const double m : magnitudes) largest = std::max(largest, m);

    double smallest = -1.0;
    for (const double m : magnitudes) {
        if (IsApproxEqual(m, 0.0)) continue;
        if (smallest < 0 || m < smallest) smallest = m;
    }
    if (smallest < 0) smallest = magnitudes[0];

    const double k = std::sqrt(smallest * largest);
    p /= k;
    q /= k;
    r /= k;
    s /= k;
    return k;
}
