#pragma once

// Seeded random families for the property tests of the root finder and the searches built on
// it: every case is built from its known answer (roots multiplied out, points taken on the
// curve), and the seed of each family is printed.

#include <cmath>
#include <cstdint>
#include <iostream>
#include <numbers>
#include <random>

#include "geometry/CubicSegment.h"

namespace fixtures {

inline std::mt19937_64 SeededRandom(const char* family, std::uint64_t seed)
{
    std::cout << family << ": seed " << seed << "\n";
    return std::mt19937_64(seed);
}

// A cubic segment that is nearly a parabola arc: a random quadratic Bezier (its middle point
// at least a tenth of the chord off the chord, the chord at least 50 long) raised to a cubic,
// its two handles then moved by 1e-7 to 1e-3 of the chord. Its cubic coefficient is tiny, so
// a line meets it a third time far beyond [0, 1].
inline CubicSegment ShallowArc(std::mt19937_64& random)
{
    std::uniform_real_distribution<double> coordinate(-200, 400);
    std::uniform_real_distribution<double> unit(0, 1);
    double x0, y0, qx, qy, x3, y3, chord;
    do {
        x0 = coordinate(random), y0 = coordinate(random);
        qx = coordinate(random), qy = coordinate(random);
        x3 = coordinate(random), y3 = coordinate(random);
        chord = std::hypot(x3 - x0, y3 - y0);
    } while (chord < 50 ||
             std::fabs((x3 - x0) * (qy - y0) - (y3 - y0) * (qx - x0)) < 0.1 * chord * chord);
    const double shift = chord * std::pow(10.0, -7 + 4 * unit(random));
    const double a = 2 * std::numbers::pi * unit(random);
    const double b = 2 * std::numbers::pi * unit(random);
    return CubicSegment(x0, y0, x0 + 2 * (qx - x0) / 3 + shift * std::cos(a),
                        y0 + 2 * (qy - y0) / 3 + shift * std::sin(a),
                        x3 + 2 * (qx - x3) / 3 + shift * std::cos(b),
                        y3 + 2 * (qy - y3) / 3 + shift * std::sin(b), x3, y3);
}

}  // namespace fixtures
