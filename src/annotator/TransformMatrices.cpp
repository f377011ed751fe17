/*
 * Builds 2D affine matrices {a, b, c, d, tx, ty}, which map (x, y) to (a x + c y + tx, b x + d y +
 * ty). The builders cover translation, uniform and directional scaling, rotation, line reflection,
 * point symmetry and similarity. Each builder except TranslationMatrix keeps a given point fixed
 * or maps given points onto others. Helpers derive the scale factor and the rotation angle from
 * picked points, and ConcatTransformMatrix chains two matrices.
 */
#include "annotator/TransformMatrices.h"

#include <algorithm>
#include <cmath>

#include "geometry/Tolerance.h"

namespace {

// The matrix of the linear part (a, b, c, d) that keeps o fixed.
TransformMatrix AboutPoint(const ArtworkPoint& o, double a, double b, double c, double d)
{
    // The translation is solved from requiring a o.x + c o.y + tx = o.x, and likewise for y, so o
    // maps onto itself.
    return {a, b, c, d, o.x - a * o.x - c * o.y, o.y - b * o.x - d * o.y};
}

}  // namespace

bool IsSamePoint(const ArtworkPoint& p, const ArtworkPoint& q)
{
    // Both coordinates are compared within the geometry tolerance (IsApproxEqual), not exactly.
    return IsApproxEqual(p.x, q.x) && IsApproxEqual(p.y, q.y);
}

TransformMatrix ConcatTransformMatrix(const TransformMatrix& m, const TransformMatrix& f)
{
    // The result applies m first and then f: f's linear part multiplies m's columns and its
    // translation is added after.
    return {f.a * m.a + f.c * m.b, f.b * m.a + f.d * m.b,          f.a * m.c + f.c * m.d,
            f.b * m.c + f.d * m.d, f.a * m.tx + f.c * m.ty + f.tx, f.b * m.tx + f.d * m.ty + f.ty};
}

bool IsFiniteTransform(const TransformMatrix& m)
{
    // Any NaN or infinite entry makes the whole matrix unusable.
    for (const double v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        if (!std::isfinite(v)) return false;
    return true;
}

TransformMatrix TranslationMatrix(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }

double ScaleFactorOnLine(const ArtworkPoint& o, const ArtworkPoint& u, const ArtworkPoint& f)
{
    // f on o gives the factor 0 before any division is tried.
    if (IsSamePoint(f, o)) return 0.0;
    const double fx = f.x - o.x;
    const double fy = f.y - o.y;
    // The ratio is taken along the larger offset of f from o. For example, o = (0, 0), u = (2, 1)
    // and f = (4, 2) give 4 / 2 = 2.
    return std::fabs(fx) > std::fabs(fy) ? fx / (u.x - o.x) : fy / (u.y - o.y);
}

TransformMatrix UniformScaleMatrix(const ArtworkPoint& o, double k)
{
    // k x + (1 - k) o.x keeps o fixed. For example, k = 2 doubles every distance from o.
    return {k, 0, 0, k, o.x * (1 - k), o.y * (1 - k)};
}

TransformMatrix DirectionalScaleMatrix(const ArtworkPoint& o, const ArtworkPoint& u, double k)
{
    // (l, h) is the unit direction from o to u. Distances along it are scaled by k, and distances
    // across it are kept.
    const double length = std::hypot(u.x - o.x, u.y - o.y);
    const double l = (u.x - o.x) / length;
    const double h = (u.y - o.y) / length;
    const double a = k * l * l + h * h;
    const double bc = l * h * (k - 1);
    const double d = k * h * h + l * l;
    // Example: u straight right of o with k = 2 gives l = 1 and h = 0, so a = 2, b = c = 0 and d =
    // 1, doubling only x.
    return AboutPoint(o, a, bc, bc, d);
}

bool RotationAngle(const ArtworkPoint& o, const ArtworkPoint& a, const ArtworkPoint& b,
                   double* cosTheta, double* sinTheta)
{
    // When a or b lies on o there is no angle, and the outputs are left untouched.
    if (IsSamePoint(a, o) || IsSamePoint(b, o)) return false;
    const double ax = a.x - o.x, ay = a.y - o.y;
    const double bx = b.x - o.x, by = b.y - o.y;
    const double lA = std::hypot(ax, ay);
    const double lB = std::hypot(bx, by);
    // The cosine comes from the law of cosines and the sine from the cross product over the
    // lengths. For example, o = (0, 0), a = (1, 0) and b = (0, 1) give cos 0 and sin 1, a quarter
    // turn from a to b.
    const double lAB = std::hypot(b.x - a.x, b.y - a.y);
    *cosTheta = (lA * lA + lB * lB - lAB * lAB) / (2 * lA * lB);
    *sinTheta = (ax * by - ay * bx) / (lA * lB);
    return true;
}

TransformMatrix RotationMatrix(const ArtworkPoint& o, double cosTheta, double sinTheta)
{
    // x' = cos x - sin y and y' = sin x + cos y about o, so a positive sine turns from +x towards
    // +y.
    return AboutPoint(o, cosTheta, sinTheta, -sinTheta, cosTheta);
}

TransformMatrix LineReflectionMatrix(const ArtworkPoint& s0, const ArtworkPoint& s1)
{
    // The line p x + q y + r = 0.
    const double p = s1.y - s0.y;
    const double q = s0.x - s1.x;
    const double r = -p * s0.x - q * s0.y;
    // e is minus the squared length of the line's normal (p, q). Dividing by it gives x' = x - 2 p
    // (p x + q y + r) / (p² + q²). For example, s0 = (0, 0) and s1 = (1, 0) give p = 0, q = -1 and
    // e = -1, so d = -1 and y is mirrored.
    const double e = -(p * p + q * q);
    return {(p * p - q * q) / e, 2 * p * q / e, 2 * p * q / e,
            (q * q - p * p) / e, 2 * p * r / e, 2 * q * r / e};
}

TransformMatrix PointSymmetryMatrix(const ArtworkPoint& c)
{
    // A half turn about c: each point p maps to 2c - p.
    return {-1, 0, 0, -1, 2 * c.x, 2 * c.y};
}

TransformMatrix SimilarityMatrix(const ArtworkPoint& p, const ArtworkPoint& q,
                                 const ArtworkPoint& a, const ArtworkPoint& b)
{
    // The ratio (b - a) / (q - p), taken as complex numbers, is v + i w. The matrix maps z to a +
    // (v + i w)(z - p), so p goes to a and q goes to b.
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double ex = b.x - a.x, ey = b.y - a.y;
    const double h = dx * dx + dy * dy;
    const double v = (dx * ex + dy * ey) / h;
    const double w = (dx * ey - dy * ex) / h;
    // Example: p = (0, 0), q = (1, 0), a = (0, 0) and b = (0, 2) give v = 0 and w = 2, a quarter
    // turn with scale 2 that sends q to (0, 2).
    return {v, w, -w, v, a.x - v * p.x + w * p.y, a.y - w * p.x - v * p.y};
}
