/*
 * Builds bounding rectangles of path segments in y-up space, where top holds the largest y and
 * bottom the smallest. A caller-held empty flag lets IncludePoint seed the rectangle from the
 * first point it sees, and both bound functions pass that flag through. ControlBounds takes every
 * anchor and handle point. CurveBounds instead walks each cubic piece, adding its end anchor and
 * the points where x or y turns, which gives the tighter box of the drawn curve.
 */
#include "hostsim/Geometry.h"

#include <cmath>

namespace hostsim {

void IncludePoint(ArtworkRect* rect, bool* empty, double x, double y)
{
    // The first point becomes a zero-size rectangle, so the uninitialised rect is never compared
    // against.
    if (*empty) {
        *rect = {x, y, x, y};
        *empty = false;
        return;
    }
    if (x < rect->left) rect->left = x;
    if (x > rect->right) rect->right = x;
    if (y > rect->top) rect->top = y;
    if (y < rect->bottom) rect->bottom = y;
}

ArtworkPoint Transform(const TransformMatrix& m, const ArtworkPoint& p)
{
    // Affine map on column vectors; for example a=d=2, tx=1 and the rest 0 send (1,1) to (3,2).
    return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty};
}

bool ControlBounds(const std::vector<PathSegment>& segments, ArtworkRect* bounds)
{
    bool empty = true;
    ArtworkRect r;
    for (const PathSegment& s : segments) {
        IncludePoint(&r, &empty, s.p.x, s.p.y);
        IncludePoint(&r, &empty, s.in.x, s.in.y);
        IncludePoint(&r, &empty, s.out.x, s.out.y);
    }
    // With no segments nothing was included, and bounds is left untouched.
    if (empty) return false;
    *bounds = r;
    return true;
}

namespace {

// The parameters in (0, 1) where the derivative of one coordinate of a cubic vanishes.
// Returned count: 0 to 2 values in t.
int CubicExtrema(double p0, double p1, double p2, double p3, double t[2])
{
    // Derivative / 3: a t^2 + b t + c.
    const double a = -p0 + 3.0 * p1 - 3.0 * p2 + p3;
    const double b = 2.0 * (p0 - 2.0 * p1 + p2);
    const double c = p1 - p0;
    int n = 0;
    auto keep = [&](double v) {
        if (v > 0.0 && v < 1.0) t[n++] = v;
    };
    // A near-zero a leaves a linear derivative b t + c; if b is also near zero, the coordinate
    // never turns.
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12) keep(-c / b);
        return n;
    }
    const double disc = b * b - 4.0 * a * c;
    // A negative discriminant means the coordinate is monotonic on the piece.
    if (disc < 0.0) return 0;
    const double root = std::sqrt(disc);
    keep((-b + root) / (2.0 * a));
    keep((-b - root) / (2.0 * a));
    return n;
}

double CubicAt(double p0, double p1, double p2, double p3, double t)
{
    const double u = 1.0 - t;
    return u * u * u * p0 + 3.0 * u * u * t * p1 + 3.0 * u * t * t * p2 + t * t * t * p3;
}

void IncludePiece(const PathSegment& from, const PathSegment& to, ArtworkRect* r, bool* empty)
{
    // The piece's control polygon: from's anchor and out handle, then to's in handle and anchor.
    const double xs[4] = {from.p.x, from.out.x, to.in.x, to.p.x};
    const double ys[4] = {from.p.y, from.out.y, to.in.y, to.p.y};
    // Only the end anchor is added here; the start was added by the previous piece or by
    // CurveBounds.
    IncludePoint(r, empty, to.p.x, to.p.y);
    double t[2];
    int n = CubicExtrema(xs[0], xs[1], xs[2], xs[3], t);
    for (int i = 0; i < n; ++i) {
        IncludePoint(r, empty, CubicAt(xs[0], xs[1], xs[2], xs[3], t[i]),
                     CubicAt(ys[0], ys[1], ys[2], ys[3], t[i]));
    }
    // The y turning points are evaluated in both coordinates, because the point's x can also
    // extend the box.
    n = CubicExtrema(ys[0], ys[1], ys[2], ys[3], t);
    for (int i = 0; i < n; ++i) {
        IncludePoint(r, empty, CubicAt(xs[0], xs[1], xs[2], xs[3], t[i]),
                     CubicAt(ys[0], ys[1], ys[2], ys[3], t[i]));
    }
}

}  // namespace

bool CurveBounds(const std::vector<PathSegment>& segments, bool closed, ArtworkRect* bounds)
{
    if (segments.empty()) return false;
    bool empty = true;
    ArtworkRect r;
    IncludePoint(&r, &empty, segments[0].p.x, segments[0].p.y);
    for (std::size_t i = 1; i < segments.size(); ++i)
        IncludePiece(segments[i - 1], segments[i], &r, &empty);
    // A closed path adds the piece from the last anchor back to the first.
    if (closed && segments.size() > 1) IncludePiece(segments.back(), segments.front(), &r, &empty);
    *bounds = r;
    return true;
}

}  // namespace hostsim
