#pragma once

// Roots of polynomials of degree at most four: closed forms, refined where they lose digits.

#include <complex>
#include <vector>

// Roots as (real, imaginary) pairs in the order they were found.
using RootList = std::vector<std::complex<double>>;

// Appends every root, real and complex, of c4 t^4 + c3 t^3 + c2 t^2 + c1 t + c0 to roots.
// The degree is the highest one whose coefficient is not within 1e-7 of zero; leading
// coefficients within 1e-7 of zero are treated as zero. Returned roots, in this order:
//   linear:    -c0 / c1.
//   quadratic: (-c1 + sqrt(disc)) / (2 c2), then (-c1 - sqrt(disc)) / (2 c2); a discriminant
//              within 1e-7 of zero gives the double root once.
//   cubic:     one real root and a complex pair: the real root, then +i, then -i. Three real
//              roots: largest first, then the other two larger first; two of them whose
//              squared difference is within 1e-7 of zero are a double root, listed once (as
//              their mean) after the third. Two or three roots; a triple root is listed twice.
//   quartic:   always four roots, in the places of the closed form (Ferrari's shifts, the
//              biquadratic case on its own): two pairs (s - S) +- w1 and (s + S) +- w2.
//   otherwise (all coefficients up to the linear one near zero): no root.
// Real roots are accurate to their conditioning: a simple root to about 1e-9 relative, a
// double root to about the square root of the machine precision, also when another root is
// far from them. The closed forms give the order and the starting points; the real roots are
// then refined by Newton's method on the unscaled polynomial, or found again after dividing
// out a far root. A pair of quartic roots that is complex only by rounding (an imaginary part
// within 1e-7) is the double real root, listed twice. Imaginary parts of real roots may be
// nonzero by rounding; callers test them with IsApproxEqual. Only the appended entries are
// touched; the list is never sorted or deduplicated. Non-finite coefficients give non-finite
// roots.
void SolvePolynomial(double c4, double c3, double c2, double c1, double c0, RootList& roots);

// The roots SolvePolynomial(0, 0, c2, c1, c0, roots) appends, written to out in the same order
// and with the same bits; returns how many (0 to 2).
int SolveQuadratic(double c2, double c1, double c0, std::complex<double> out[2]);

// Divides the cubic coefficients p, q, r, s (highest power first) by k = sqrt(min * max) of
// their magnitudes, min taken over the coefficients not within 1e-7 of zero (|p| when all
// are), so that their magnitudes centre on 1. Returns k. The roots are unchanged. Four exact
// zeros give k = 0 and non-finite coefficients.
double BalanceCoefficients(double& p, double& q, double& r, double& s);
