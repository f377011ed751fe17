#pragma once
// Helpers of the transform and fractal commands (Sorvane::RunTransform,
// Sorvane::CopySelectionTransformed and Sorvane::RunFractal in TransformCommand.cpp and
// FractalCommand.cpp).

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "sdk/Sdk.h"

// The whole number at the start of a text, as a decimal integer: blanks skipped, an optional
// sign, then digits; 0 when there are none. Saturates at the int32 range.
int32_t LeadingWholeNumber(std::string_view text);

// Which containers hold the given arts: per parent (null for the top) its children on the way
// to one of the arts, each once, in the order found (the arts in the order given). Every parent
// is asked of the host.
using ArtItemTree = std::map<ArtHandle, std::vector<ArtHandle>>;
ArtItemTree BuildArtItemTree(const std::vector<ArtHandle>& arts);

// The first art listed under no parent (the layer of the first art); null when none.
ArtHandle ItemTreeRoot(const ArtItemTree& tree);
