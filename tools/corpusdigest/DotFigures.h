#pragma once
// The seeded figures of the corpus "dots-at-intersections": selections of paths as a teacher
// draws them with the plug-in, on which the dots command puts a dot wherever they cross or
// touch. Circles as the plug-in draws them (four arcs counter-clockwise from the right, the
// circle tool's twelve arcs, circles through three points as the triangle command draws them)
// with lines through their anchors, chords between their anchors and tangents; two circles;
// polygons on circles; open arcs crossed at an inner anchor; rounded rectangles crossed where
// a side meets an arc; paths that cross themselves; paths that run back over themselves (a
// line closed on itself, a flag drawn out and back); random walks.

#include <string>
#include <vector>

#include "geometry/PathGeometry.h"

namespace dotfigures {

// One selection the dots command is run on: its paths in selection order, and the family it
// was drawn from.
struct Figure {
    std::string family;
    std::vector<PathGeometry> paths;
};

// Every figure, family by family, each family drawn from a seed of its own: the same figures,
// bit for bit, on every run of one build. Every coordinate is finite.
std::vector<Figure> DotFigures();

}  // namespace dotfigures
