#pragma once

// The cubic Bezier segment of a parametric curve between two samples: it leaves the first
// sample along the curve's direction there, arrives at the second along the direction there,
// and passes through the curve's point at the middle parameter at its own middle (t = 1/2).
// The plane and the space curves build their segments with it, one interval at a time, in
// graph units (or in the projection plane).

#include "geometry/PlaneVector.h"

// The inner control points of a segment: p1 after the start, p2 before the end.
struct CubicHandles {
    PlaneVector p1;
    PlaneVector p2;
};

// The segment from p0 to p3 with the start direction d0, the end direction d1, the curve's
// point q at the middle parameter and its direction dm there (directions need not be unit):
// - d0 and d1 not parallel (cross = d0.x d1.y - d1.x d0.y not within 1e-7 of 0):
//   p1 = p0 + alpha d0 and p2 = p3 + beta d1 with (p0 + 3 p1 + 3 p2 + p3) / 8 = q, a 2 x 2
//   linear system whose determinant is cross;
// - parallel, and dm parallel to d0 too (within 1e-7): a straight segment, p1 = p0, p2 = p3;
// - parallel, flat (|d0.y| <= |d0.x| + 1e-7): both handles on lines of slope d0.y / d0.x
//   through their anchors, the middle at abscissa q.x and the middle tangent along dm;
// - parallel, steep: the same with x and y exchanged (the middle at ordinate q.y).
// Where the inputs leave no finite answer (a zero direction, non-finite points) the segment is
// straight. Cubics are reproduced exactly: x = t, y = t^3 on [-1, 1] gives p1 = (-1/3, 1) and
// p2 = (1/3, -1).
CubicHandles FitMidpointCubic(const PlaneVector& p0, const PlaneVector& d0, const PlaneVector& p3,
                              const PlaneVector& d1, const PlaneVector& q, const PlaneVector& dm);
