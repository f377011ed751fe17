#pragma once
// Cutting a path at global curve parameters (u = segment index + t): the pieces that replace a
// path after the tangent tools have marked where they touch it.

#include <vector>

#include "sdk/Sdk.h"

// One piece: an open path of anchors with their handles.
using PathPiece = std::vector<PathSegment>;

// The cut parameters made fit for a path of n anchors: values that are not finite dropped,
// reduced modulo n on a closed path and clamped to [0, n - 1] on an open one, sorted, and values
// within 1e-7 of the one before merged into it.
std::vector<double> NormalizeCuts(std::vector<double> cuts, int n, bool closed);

// The pieces of the path (segments as the path suite gives them) between neighbouring cut
// values, normalised as above. An open path gives a piece between each two neighbouring values
// (its ends are cuts only when listed); a closed path also one from its last value on past the
// end of the last segment to its first value, and one running once around from a single value.
// A piece that ends on an anchor ends with the segment before it. Pieces holding a point that is
// not finite are left out.
std::vector<PathPiece> CutPathPieces(const std::vector<PathSegment>& segments, bool closed,
                                     std::vector<double> cuts);
