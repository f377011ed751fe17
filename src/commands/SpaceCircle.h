#pragma once
// The space circle ("Circ3D"): a circle of space given by its centre, the normal of its plane
// and its radius, or its shadow cast by parallel light onto a plane, projected through the 3D
// setting's matrix and the frame. The body is Sorvane::RunCirc3D (SpaceCircle.cpp); the
// matrices and the twelve arcs are free functions here.

#include <array>
#include <optional>
#include <string_view>

#include "geometry/SpaceMath.h"

// The placement T of the circle: the rotation that turns the z axis onto the normal (about
// E = (0, 0, 1) x N normalised, or (1, 0, 0) when N lies on the z axis within 1e-7), then the
// translation to the centre. Empty for a normal of length 0 or not finite. The cosine of the
// angle is clamped to [-1, 1].
std::optional<Matrix4> CirclePlacement(const Vec3& centre, const Vec3& normal);

// The parallel projection P along `light` onto the plane through `point` with the normal
// `planeNormal`: X goes to X - ((m . X - m . p0) / (m . l)) l. Empty when m . l is within 1e-7
// of 0 relative to |m| |l| (light along the plane, or a zero vector).
std::optional<Matrix4> ShadowProjection(const Vec3& planeNormal, const Vec3& point,
                                        const Vec3& light);

// The circle of radius r about the origin of the plane z = 0, twelve 30-degree arcs
// counter-clockwise from (r, 0, 0), carried by g: anchors, in-handles and out-handles as x, y
// pairs (the first two coordinates of g's result). Each anchor is the midpoint of its two
// handles.
struct SpaceCirclePath {
    std::array<double, 24> anchors;
    std::array<double, 24> inHandles;
    std::array<double, 24> outHandles;
};
SpaceCirclePath ProjectSpaceCircle(const Matrix4& g, double r);

// Messages of the space circle after the field's id.
inline constexpr std::string_view kNotThreeItemsMessage =
    "세 개의 값을 쉼표로 구분하여 입력하세요.";
inline constexpr std::string_view kZeroVectorMessage = "영벡터가 아닌 벡터를 입력하세요.";
inline constexpr std::string_view kLightAlongPlaneMessage = "광선이 투영평면과 평행합니다.";
