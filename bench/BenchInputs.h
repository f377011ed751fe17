#pragma once
// Inputs that the benches and the corpus digest (tools/corpusdigest) both build, so that the
// digest compares the results of exactly what the benches time.

#include <complex>
#include <cstddef>
#include <random>
#include <vector>

#include "sdk/ArtSuites.h"

namespace benchinputs {

// The five coefficients of a polynomial of degree up to four, highest power first.
struct QuarticCoefficients {
    double c[5];
};

// The real parts of lead * prod (t - r) over the roots (conjugate pairs included), highest
// power first, in the five places of a quartic.
inline QuarticCoefficients PolynomialFromRoots(double lead,
                                               const std::vector<std::complex<double>>& roots)
{
    using Complex = std::complex<double>;
    std::vector<Complex> poly{Complex(lead, 0)};
    for (const Complex& r : roots) {
        std::vector<Complex> next(poly.size() + 1, Complex(0, 0));
        for (std::size_t k = 0; k < poly.size(); ++k) {
            next[k] += poly[k];
            next[k + 1] -= poly[k] * r;
        }
        poly = next;
    }
    QuarticCoefficients c{{0, 0, 0, 0, 0}};
    const std::size_t offset = 5 - poly.size();
    for (std::size_t k = 0; k < poly.size(); ++k) c.c[offset + k] = poly[k].real();
    return c;
}

// A wave of `segments` cubics along x from (x, y), crests of height 60, every fourth anchor a
// corner.
inline std::vector<PathSegment> Wave(double x, double y, int segments, std::mt19937_64& random)
{
    std::uniform_real_distribution<double> jitter(-15, 15);
    std::vector<PathSegment> wave;
    for (int k = 0; k <= segments; ++k) {
        const double ax = x + 20.0 * k, ay = y + (k % 2 == 0 ? 30 : -30) + jitter(random);
        const double h = k % 4 == 0 ? 0 : 7;
        wave.push_back({{ax, ay}, {ax - h, ay}, {ax + h, ay}, k % 4 == 0});
    }
    return wave;
}

}  // namespace benchinputs
