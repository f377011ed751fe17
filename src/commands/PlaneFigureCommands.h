#pragma once
// The plane figure commands that build from typed numbers and the selection's anchors: the
// triangle ("SSS"), dots on every anchor ("CornerDot"), circles on segments ("CircleByLine")
// and circles by graph coordinates ("CircByCoordinate"). The bodies are members of the plug-in
// object (PlaneFigureCommands.cpp); the triangle's geometry is a free function here.

#include <optional>
#include <string_view>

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

// The message, naming the three value fields, of values that form no triangle.
inline constexpr std::string_view kNoTriangleMessage =
    "길이(밑변), 길이(왼쪽), 길이(오른쪽): 삼각형을 이루지 않는 값입니다.";
// The message of a scale that is not a finite number above 0.
inline constexpr std::string_view kScaleNotPositiveMessage = "0보다 큰 수를 입력하세요.";
