#pragma once
// The volume-integral figure ("VolumeIntegral", body Sorvane::RunVolumeIntegral in
// VolumeIntegral.cpp): the solid swept by a cross-section shape scaled by y = f(x) along the x
// axis of a space frame, drawn as its edge curves, its cross sections at listed x values and the
// contour lines of its curved sides.
//
// The shape is a path in graph units (PathGeometry::MapToGraphUnits). Its point (p, q) at the
// abscissa x lies at the space point (x, f(x) p, f(x) q), so the edge curve through a corner
// (c, s) is x -> (x, c f(x), s f(x)).

#include <string_view>
#include <vector>

#include "graphs/MidpointCubic.h"

class PathGeometry;

// Said of f when it has no piece of graph between the first and the last section.
inline constexpr std::string_view kNoSolidMessage =
    "그릴 수 있는 그래프가 없습니다. 함수가 단면을 그릴 x의 값들 사이에서 정의되는 구간이 없거나 "
    "너무 짧습니다.";

// A place on the shape: piece `piece` (0 ... segmentCount - 1) at t in [0, 1].
struct ShapeParameter {
    int piece = 0;
    double t = 0.0;
};

// The weights of the contour condition, from the projected axis vectors xA, yA, zA (each in
// graph units) with the plane cross product u x w = u.x w.y - u.y w.x: xy = xA x yA,
// xz = xA x zA, yz = yA x zA.
struct ContourWeights {
    double xy = 0.0;
    double xz = 0.0;
    double yz = 0.0;
};

// The corners the edge curves run through: (1, 0) first, then each point of the shape where the
// direction of the path turns (the incoming and outgoing directions not parallel within 1e-7),
// in the order of the pieces that end there. A closed shape examines every point, an open one
// every point between its ends; a point at (0, 0) or at (1, 0) (within 1e-7) is not added. A
// direction is taken from the handle next to the point, or from the other handle of the piece
// where that one lies on the point.
std::vector<PlaneVector> ShapeCorners(const PathGeometry& shape);

// Where the solid's contour crosses the section at an abscissa where f' = slope: the places on
// the curved pieces (straight ones have none) where the projected section tangent
// (X'(t), Y'(t)) is parallel to the solid's projected direction along x, that is the real roots
// in [0, 1] (within 1e-7) of xy X'(t) + xz Y'(t) + slope yz (X(t) Y'(t) - Y(t) X'(t)). Pieces in
// order, roots of one piece by rising t; of two roots within 1e-7 of each other only the later.
std::vector<ShapeParameter> ContourParameters(const PathGeometry& shape, double slope,
                                              const ContourWeights& weights);
