#pragma once
// The recorded annotator drawing as SVG, for people and tests to look at.

#include <string>

#include "hostsim/HostApp.h"

namespace hostsim {

// The last annotation pass as SVG in view pixels (the size of the current view): Bezier paths,
// lines, rectangles, ellipses and text, each with its colour, width and dashes.
std::string WritePreviewSvg(const HostApp& host);

}  // namespace hostsim
