#pragma once
// The plane figure demo: the plane figure commands run on the figure stage the way the command
// executor runs them (a preview of the triangle, then every command committing in turn).

#include <string>

#include "figuresdemo/FiguresDemo.h"

namespace figuresdemo {

// The preview is that of the triangle 3, 4, 5 with its circumcircle, incircle and centroid. The
// document gets: that triangle; corner dots and circles on a zigzag; a wave and a circle cut
// by a rectangle (their pieces selected, the sources gone); circles by coordinates with centre
// dots on a reference segment; the dots at the extrema of a cubic graph with their guides; and
// after the space axes a space circle and its shadow on the xy plane. The arrowheads come from
// arrowheadsFile.
FiguresDemoPictures DrawPlaneDemo(FigureStage& stage, const std::string& arrowheadsFile);

}  // namespace figuresdemo
