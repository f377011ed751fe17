#pragma once
// The points where a triangle's circles meet it, worked out from its three vertices alone, and
// the triangles the triangle command's tests draw: equilateral, right, obtuse and acute, small and
// large, placed and turned.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/HostTypes.h"

namespace trianglepoints {

using Triangle = std::array<ArtworkPoint, 3>;

inline double Distance(const ArtworkPoint& p, const ArtworkPoint& q)
{
    return std::hypot(p.x - q.x, p.y - q.y);
}

// Where the perpendicular bisectors of the sides meet.
inline ArtworkPoint Circumcentre(const Triangle& v)
{
    const double bx = v[1].x - v[0].x, by = v[1].y - v[0].y;
    const double cx = v[2].x - v[0].x, cy = v[2].y - v[0].y;
    const double d = 2 * (bx * cy - by * cx);
    return {v[0].x + (cy * (bx * bx + by * by) - by * (cx * cx + cy * cy)) / d,
            v[0].y + (bx * (cx * cx + cy * cy) - cx * (bx * bx + by * by)) / d};
}

// The vertices weighted by the lengths of the sides opposite them.
inline ArtworkPoint Incentre(const Triangle& v)
{
    double sum = 0, x = 0, y = 0;
    for (int k = 0; k < 3; ++k) {
        const double opposite = Distance(v[(k + 1) % 3], v[(k + 2) % 3]);
        sum += opposite;
        x += opposite * v[k].x;
        y += opposite * v[k].y;
    }
    return {x / sum, y / sum};
}

// The feet of the perpendiculars from the incentre on the sides v0 v1, v1 v2 and v2 v0: where
// the incircle touches them.
inline std::vector<ArtworkPoint> IncircleTouches(const Triangle& v)
{
    const ArtworkPoint in = Incentre(v);
    std::vector<ArtworkPoint> feet;
    for (int k = 0; k < 3; ++k) {
        const ArtworkPoint& a = v[k];
        const ArtworkPoint& b = v[(k + 1) % 3];
        const double length = Distance(a, b);
        const double t =
            ((in.x - a.x) * (b.x - a.x) + (in.y - a.y) * (b.y - a.y)) / (length * length);
        feet.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
    }
    return feet;
}

// A triangle of the command: its rule (0 SSS, 1 SAS, 2 ASA) and field texts a, b, c, turn,
// scale.
struct TriangleCase {
    const char* name;
    std::vector<std::string> values;
    int32_t rule;
};

inline const std::vector<TriangleCase>& TriangleCases()
{
    static const std::vector<TriangleCase> cases = {
        {"equilateral 5, 5, 5", {"5", "5", "5", "0", "10"}, 0},
        {"small equilateral", {"1", "1", "1", "0", "2"}, 0},
        {"right 3, 4, 5 turned 30", {"3", "4", "5", "30", "10"}, 0},
        {"right, large", {"6", "8", "10", "-20", "25"}, 0},
        {"obtuse 4, 2, 120 turned 200", {"4", "2", "120", "200", "10"}, 1},
        {"obtuse 6, 3, 150 turned -45", {"6", "3", "150", "-45", "8"}, 1},
        {"acute ASA 5, 70, 80", {"5", "70", "80", "10", "7"}, 2},
        {"obtuse, thin", {"10", "1", "170", "-45", "8"}, 1},
    };
    return cases;
}

}  // namespace trianglepoints
