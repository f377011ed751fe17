#pragma once
// The space demo: the space commands run on the figure stage the way the command executor runs
// them, with the default 3D setting and the view centre as the frame's origin.

#include <string>

#include "figuresdemo/FiguresDemo.h"

namespace figuresdemo {

// The preview is that of the space axes: axes, arrowheads, the labels x, y, z and O and the
// three unit segments of the frame. The document gets the space axes for good with a new frame
// marker; then, with the marker selected, the dots (1, 1, 2) and (2, 3, 3) with their guide
// boxes. The arrowheads come from arrowheadsFile.
FiguresDemoPictures DrawSpaceDemo(FigureStage& stage, const std::string& arrowheadsFile);

}  // namespace figuresdemo
