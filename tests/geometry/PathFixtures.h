#pragma once

// Small hand-made paths for the geometry tests.

#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "geometry/PathGeometry.h"

namespace fixtures {

// One anchor with its in and out handles.
struct Anchor {
    double x, y;
    double inX, inY;
    double outX, outY;
};

// An anchor whose handles lie on it.
inline Anchor Corner(double x, double y) { return {x, y, x, y, x, y}; }

// An open path through the anchors (LoadFromArrays).
inline PathGeometry OpenPath(const std::vector<Anchor>& anchors)
{
    std::vector<double> points, in, out;
    for (const Anchor& a : anchors) {
        points.insert(points.end(), {a.x, a.y});
        in.insert(in.end(), {a.inX, a.inY});
        out.insert(out.end(), {a.outX, a.outY});
    }
    return PathGeometry(points.data(), in.data(), out.data(), static_cast<int>(anchors.size()) - 1);
}

// The straight segment (0, 0)-(300, 0) with its handles at the thirds.
inline PathGeometry ThirdsLine()
{
    return OpenPath({{0, 0, 0, 0, 100, 0}, {300, 0, 200, 0, 300, 0}});
}

// Corner anchors at the points: a polygon of straight segments.
inline std::vector<Anchor> Corners(const std::vector<std::pair<double, double>>& points)
{
    std::vector<Anchor> anchors;
    for (const auto& [x, y] : points) anchors.push_back(Corner(x, y));
    return anchors;
}

// A closed path through the anchors, filled the way a closed path art is read.
inline PathGeometry ClosedPath(const std::vector<Anchor>& anchors)
{
    PathGeometry g;
    const int n = static_cast<int>(anchors.size());
    g.Allocate(n, true);
    for (int i = 0; i < n; ++i) {
        const Anchor& s = anchors[static_cast<std::size_t>(i)];
        const Anchor& e = anchors[static_cast<std::size_t>((i + 1) % n)];
        g.x0[i] = s.x, g.y0[i] = s.y, g.x1[i] = s.outX, g.y1[i] = s.outY;
        g.x2[i] = e.inX, g.y2[i] = e.inY, g.x3[i] = e.x, g.y3[i] = e.y;
        g.ComputeCoefficients(i);
    }
    return g;
}

// `count` random walks of 10 cubics from places in the box [0, size]^2: steps of 10 to 30 pt,
// turns of up to 1.2 radians, handles along the heading 0.2 to 0.45 of the step long.
inline std::vector<PathGeometry> RandomWalks(std::uint64_t seed, int count, double size)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> place(0, size), turn(-1.2, 1.2), step(10, 30),
        handle(0.2, 0.45);
    std::vector<PathGeometry> paths;
    for (int p = 0; p < count; ++p) {
        std::vector<Anchor> walk;
        double x = place(random), y = place(random), heading = 6.3 * place(random) / size;
        for (int k = 0; k <= 10; ++k) {
            const double length = step(random), h = handle(random) * length;
            const double c = std::cos(heading), s = std::sin(heading);
            walk.push_back({x, y, x - h * c, y - h * s, x + h * c, y + h * s});
            heading += turn(random);
            x += length * std::cos(heading), y += length * std::sin(heading);
        }
        paths.push_back(OpenPath(walk));
    }
    return paths;
}

// Anchors of a polyline whose handles lie at the thirds of each chord, so that every
// segment is a straight line traversed at constant speed.
inline std::vector<Anchor> Thirds(const std::vector<std::pair<double, double>>& points)
{
    std::vector<Anchor> anchors;
    const std::size_t n = points.size();
    for (std::size_t k = 0; k < n; ++k) {
        const auto [x, y] = points[k];
        const auto [px, py] = points[k > 0 ? k - 1 : k];
        const auto [nx, ny] = points[k + 1 < n ? k + 1 : k];
        anchors.push_back(
            {x, y, x + (px - x) / 3, y + (py - y) / 3, x + (nx - x) / 3, y + (ny - y) / 3});
    }
    return anchors;
}

// A smooth open path of three segments with distinct handles.
inline std::vector<Anchor> Wiggle()
{
    return {{0, 0, -10, -5, 30, 40},
            {100, 50, 70, 80, 130, 20},
            {200, 0, 170, -30, 230, 10},
            {300, 60, 280, 40, 320, 80}};
}

// A closed, roughly round path of four anchors.
inline std::vector<Anchor> Hump()
{
    return {{100, 0, 60, 0, 140, 0},
            {200, 100, 200, 60, 200, 140},
            {100, 200, 140, 200, 60, 200},
            {0, 100, 0, 140, 0, 60}};
}

}  // namespace fixtures
