#pragma once
// Internal: the flattening of a placed SVG drawing (or an .ai file holding one) into art.

#include "hostsim/HostApp.h"

namespace hostsim {

// Replaces the placed art by a selected group of its drawing's shapes (hostsim::ParseSvgDrawing),
// mapped from the SVG's viewBox into the placed picture and through its matrix: one path per
// shape element, a compound path for an element of several sub-paths, with the element's fill
// and stroke. The placed art is disposed. False, changing nothing, when the file cannot be read
// or a point or width of it would not be a finite number.
bool FlattenPlacedSvg(HostApp* h, ObjectId placedId);

}  // namespace hostsim
