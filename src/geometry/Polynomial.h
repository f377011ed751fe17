#pragma once

// Closed-form roots of polynomials of degree at most four.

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
//   cubic:     Cardano's root first, then the one or two roots of the deflated quadratic
//              (two or three roots; a triple root is listed twice).
//   quartic:   always four roots (Ferrari's shifts, the biquadratic case on its own).
//   otherwise (all coefficients up to the linear one near zero): no root.
// Imaginary parts of real roots may be nonzero by rounding; callers test them with
// IsApproxEqual. Only the appended entries are touched; the list is never sorted or
// deduplicated. Non-finite coefficients give non-finite roots.
void SolvePolynomial(double c4, double c3, double c2, double c1, double c0, RootList& roots);

// Divides the cubic coefficients p, q, r, s (highest power first) by k = sqrt(min * max) of
// their magnitudes, min taken over the coefficients not within 1e-7 of zero (|p| when all
// are), so that their magnitudes centre on 1. Returns k. The roots are unchanged. Four exact
// zeros give k = 0 and non-finite coefficients.
double BalanceCoefficients(double& p, double& q, double& r, double& s);
