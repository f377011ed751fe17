#pragma once

// The preview of the selection mapped by a matrix (Annotator::DrawTransformedSelection, with the
// glyph outlines of Annotator::CacheArtOutline; bodies in TransformedSelection.cpp): the
// transform tools and the commands that make transformed copies draw the selected art where it
// would go, filled in shades of its own paint.

#include "sdk/Sdk.h"

// How dark a fill colour is, 0 white to 1 black: gray, the gray value; RGB (0 ... 1), the cube
// root of (1 - r)(1 - g)(1 - b); CMYK (0 ... 1), the larger of the cube root of c m y and k;
// any other kind (spot, pattern, gradient, none), 0.
double FillDarkness(const Color& color);

// The preview shade of a fill by its darkness: up to 0.25 PreviewColorFill, up to 0.55
// PreviewColorFillMid, up to 0.8 PreviewColorFillDark, above PreviewColorCommit.
RgbColor FillShade(const Color& color);

// The point mapped by the matrix: (a x + c y + tx, b x + d y + ty).
ArtworkPoint MapPoint(const TransformMatrix& matrix, const ArtworkPoint& p);

// The rectangle that encloses the rectangle's four corners mapped by the matrix, grown by
// `grow` on every side.
ArtworkRect MapRect(const TransformMatrix& matrix, const ArtworkRect& rect, double grow);
