#pragma once
// The dots at extrema ("DotAtMinMax"): the body is a member of the plug-in object
// (DotAtMinMax.cpp); the tests that let it leave out a root search are free functions here.

// Whether every root that SolvePolynomial(0, 0, a, b, c) gives for a t^2 + b t + c is complex
// with an imaginary part above the tolerance, so that none of them can be a cut of a segment:
// the solver takes its complex branch (a discriminant below -1e-7) and gives the parts
// +-sqrt(-disc) / 2a. Both are asked with a factor 2 to spare, and the discriminant with room
// for its rounding in either evaluation (at most 2^-52 (b^2 + 4 |a c|)). False for a within 1e-7
// of zero (not solved as a quadratic) and for non-finite or overflowing values.
bool HasOnlyClearlyComplexRoots(double a, double b, double c);

// Whether the roots that SolvePolynomial(0, 0, a, b, c) gives are known without it: for c = 0
// (either sign), a not within 1e-7 of zero with 4a finite, and a finite b^2 above 1e-7, they are
// a zero and -b / a, the latter in *root. The solver's discriminant is then b^2, whose square root
// is |b| exactly (binary floating point rounded to nearest), so that its q = -(b + sign(b)
// sqrt(disc)) / 2 is -b and its roots are q / a and c / q.
bool RootBesideZero(double a, double b, double c, double* root);
