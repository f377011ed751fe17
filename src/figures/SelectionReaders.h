#pragma once
// Helpers of the selection readers that are not operations of the plug-in object (the readers
// themselves are Sorvane members, SelectionReaders.cpp).

#include <complex>

// Sort order of points held as complex numbers (x real part, y imaginary part): by x, and by y
// when the x coordinates are equal within 1e-7. true when a comes before b.
bool ComparePointsXThenY(const std::complex<double>& a, const std::complex<double>& b);
