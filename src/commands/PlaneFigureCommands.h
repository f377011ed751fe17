#pragma once
// The plane figure commands that build from typed numbers and the selection's anchors: the
// triangle ("SSS"), dots on every anchor ("CornerDot"), circles on segments ("CircleByLine")
// and circles by graph coordinates ("CircByCoordinate"). The bodies are members of the plug-in
// object (PlaneFigureCommands.cpp); the geometry of the triangle and of its circles are free
// functions here.

#include <optional>
#include <string_view>
#include <vector>

#include "sdk/HostTypes.h"

// How the third vertex of a triangle is given.
enum class TriangleRule : int {
    kSSS = 0,  // a, b, c: the base, the left and the right side
    kSAS = 1,  // a, b: base and left side; c: the angle between them, degrees
    kASA = 2,  // a: the base; b, c: the angles at its first and second vertex, degrees
};

// A triangle with its base from v0 along +x (v0 to v1) and its apex v2 above the base;
// angleAtV0 in radians.
struct TriangleVertices {
    ArtworkPoint v0;
    ArtworkPoint v1;
    ArtworkPoint v2;
    double angleAtV0 = 0.0;
};

// The triangle of the rule's three values at `unit` points per unit of length. Empty when the
// values form no triangle: a length or the unit not above 0, sides that break the triangle
// inequality (or meet it with equality), an SAS angle outside (0, 180), ASA angles not above 0
// or summing to 180 or more, or any vertex that comes out not finite.
std::optional<TriangleVertices> BuildTriangle(TriangleRule rule, double a, double b, double c,
                                              double unit, const ArtworkPoint& v0);

// A circle about `centre` through `points` (on the circle, in any order), as the triangle command
// draws its circles: cubic arcs counter-clockwise with an anchor on each of the points, the arc
// between two of them cut into equal pieces no wider than a quarter turn, the handles
// 4/3 tan(piece / 4) r along the tangents. It passes through each point exactly and is tangent to
// the true circle there, so a line tangent to the circle at one of the points touches it there,
// and a point it was drawn through lies on it; between the points it keeps to the true circle as
// closely as a four-arc circle does, or closer. The three arrays (anchors, in and out handles)
// are cleared and filled; a point given twice is one anchor.
void CircleThroughPoints(const ArtworkPoint& centre, double radius,
                         std::vector<ArtworkPoint> points, std::vector<ArtworkPoint>* anchors,
                         std::vector<ArtworkPoint>* in, std::vector<ArtworkPoint>* out);

// The message, naming the three value fields, of values that form no triangle.
inline constexpr std::string_view kNoTriangleMessage =
    "길이(밑변), 길이(왼쪽), 길이(오른쪽): 삼각형을 이루지 않는 값입니다.";
// The message of a scale that is not a finite number above 0.
inline constexpr std::string_view kScaleNotPositiveMessage = "0보다 큰 수를 입력하세요.";
