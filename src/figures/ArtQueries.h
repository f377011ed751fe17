#pragma once
// Small reads of document art through the host's suites, each answering "nothing" when the
// suite or the call fails.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "geometry/OptionalBounds.h"
#include "sdk/Sdk.h"

// The art's type; kUnknownArt for a null art or when the host cannot say.
int16_t ArtType(ArtHandle art);
// The art's container; null for a layer's own group or when the host cannot say.
ArtHandle Parent(ArtHandle art);
// The art's first child (null for art without children or when the host cannot say) and the
// art after it among its siblings (null after the last or when the host cannot say).
ArtHandle FirstChild(ArtHandle art);
ArtHandle NextSibling(ArtHandle art);
// The art's bounds; empty when the suite or the call fails.
OptionalBounds ArtBounds(ArtHandle art);
// The segment records of a path art into `segments` (its storage reused); false, with nothing
// read, when the art has no segments or the host cannot give them.
bool ReadPathSegments(ArtHandle art, std::vector<PathSegment>& segments);
// The same appended to `segments`; false with `segments` as it was.
bool AppendPathSegments(ArtHandle art, std::vector<PathSegment>& segments);
// The selected arts of these types, in the host's order; empty when the query fails.
std::vector<ArtHandle> SelectedArtsOf(std::initializer_list<int16_t> types);
