#pragma once
// The affine matrices of the transform tools and commands, as the host's TransformMatrix
// (x' = a x + c y + tx, y' = b x + d y + ty), and their concatenation. Points are artwork
// points. A builder handed points without a direction or a scale (a unit point on the centre, a
// segment of length 0) returns a matrix with a coordinate that is not finite; callers test the
// result with IsFiniteTransform.

#include "sdk/Sdk.h"

// p and q agree within 1e-7 in both coordinates.
bool IsSamePoint(const ArtworkPoint& p, const ArtworkPoint& q);

// The matrix that maps by `first`, then by `second`.
TransformMatrix ConcatTransformMatrix(const TransformMatrix& first, const TransformMatrix& second);

// All six numbers are finite.
bool IsFiniteTransform(const TransformMatrix& m);

// The translation by (dx, dy).
TransformMatrix TranslationMatrix(double dx, double dy);

// The signed factor by which the scaling about o takes u to f, f a point of the line ou: 0 when
// f equals o within 1e-7 in both coordinates; otherwise (f - o) / (u - o) in the coordinate in
// which f - o is larger in magnitude (y on a tie).
double ScaleFactorOnLine(const ArtworkPoint& o, const ArtworkPoint& u, const ArtworkPoint& f);

// The scaling by k about o.
TransformMatrix UniformScaleMatrix(const ArtworkPoint& o, double k);

// The scaling by k along the direction o -> u through o, with 1 across it.
TransformMatrix DirectionalScaleMatrix(const ArtworkPoint& o, const ArtworkPoint& u, double k);

// The angle from a to b about o: its cosine by the law of cosines and its sine by the cross
// product of a - o and b - o over both lengths; positive counter-clockwise (y up). false, the
// outputs unwritten, when a or b lies on o (within 1e-7 in both coordinates).
bool RotationAngle(const ArtworkPoint& o, const ArtworkPoint& a, const ArtworkPoint& b,
                   double* cosTheta, double* sinTheta);

// The rotation about o by the angle of this cosine and sine.
TransformMatrix RotationMatrix(const ArtworkPoint& o, double cosTheta, double sinTheta);

// The reflection in the infinite line through s0 and s1.
TransformMatrix LineReflectionMatrix(const ArtworkPoint& s0, const ArtworkPoint& s1);

// The reflection in the point c.
TransformMatrix PointSymmetryMatrix(const ArtworkPoint& c);

// The similarity (rotation, uniform scale and translation, no reflection) that maps p to a and
// q to b.
TransformMatrix SimilarityMatrix(const ArtworkPoint& p, const ArtworkPoint& q,
                                 const ArtworkPoint& a, const ArtworkPoint& b);
