#pragma once
// Helpers of the selection readers that are not operations of the plug-in object (the readers
// themselves are Sorvane members, SelectionReaders.cpp).

#include <complex>

// Sort order of points held as complex numbers (x real part, y imaginary part): by x, and by y
// when the x coordinates are equal within 1e-7. true when a comes before b.
bool ComparePointsXThenY(const std::complex<double>& a, const std::complex<double>& b);

// The centre of the union of the bounds of the selected arts that have a parent; (0, 0) when
// there are none (Sorvane::SelectionBoundsCenter; the align tool's preview reads it too).
void SelectedArtBoundsCenter(double* x, double* y);
