#pragma once

// Seeded random families for the property tests of the root finder and the searches built on
// it: every case is built from its known answer (roots multiplied out, points taken on the
// curve), and the seed of each family is printed.

#include <algorithm>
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

// The shapes of TwistedCubic.
enum class TwistKind { Hairpin, Cusp, Loop, Free };

// A cubic segment whose distance from a nearby point has several minima: a hairpin (two
// nearly parallel branches from close anchors out to a sharp turn, 0.01 to 20 apart), an
// affine image of the cusp (0, 0), (1, 1), (0, 1), (1, 0) (a cusp at t = 1/2; affine maps
// keep a vanishing derivative) or of the loop (0, 0), (1.5, 1), (-0.5, 1), (1, 0), each
// moved by up to 2% of its size so that near-cusps and tiny loops occur too, or four free
// control points. Sizes 10 to 400, anywhere within 500 of the origin.
inline CubicSegment TwistedCubic(std::mt19937_64& random, TwistKind kind)
{
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_real_distribution<double> spread(-1, 1);
    const double size = 10 * std::pow(40.0, unit(random));
    const double angle = 2 * std::numbers::pi * unit(random);
    const double ox = 500 * spread(random), oy = 500 * spread(random);
    double p[8];
    switch (kind) {
        case TwistKind::Hairpin: {
            const double width = 0.01 * std::pow(2000.0, unit(random)) / size;
            const double reach = 0.6 + 0.6 * unit(random);
            const double q[8] = {0,
                                 0,
                                 reach + 0.2 * spread(random),
                                 0.3 * spread(random) * width,
                                 reach + 0.2 * spread(random),
                                 width * (1 + 0.3 * spread(random)),
                                 0.05 * spread(random),
                                 width};
            std::copy(q, q + 8, p);
            break;
        }
        case TwistKind::Cusp:
        case TwistKind::Loop: {
            const double cusp[8] = {0, 0, 1, 1, 0, 1, 1, 0};
            const double loop[8] = {0, 0, 1.5, 1, -0.5, 1, 1, 0};
            const double nudge = 0.02 * std::pow(unit(random), 3);
            for (int k = 0; k < 8; ++k)
                p[k] = (kind == TwistKind::Cusp ? cusp[k] : loop[k]) + nudge * spread(random);
            // A shear and a squeeze; the rotation and the size follow below.
            const double shear = 0.8 * spread(random), squeeze = 0.3 + 0.7 * unit(random);
            for (int k = 0; k < 8; k += 2) {
                p[k] += shear * p[k + 1];
                p[k + 1] *= squeeze;
            }
            break;
        }
        case TwistKind::Free:
            for (double& c : p) c = spread(random);
            break;
    }
    const double c = std::cos(angle) * size, s = std::sin(angle) * size;
    double q[8];
    for (int k = 0; k < 8; k += 2) {
        q[k] = ox + c * p[k] - s * p[k + 1];
        q[k + 1] = oy + s * p[k] + c * p[k + 1];
    }
    return CubicSegment(q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7]);
}

}  // namespace fixtures
