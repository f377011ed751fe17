#pragma once
// The space demo: the space commands run on the figure stage the way the command executor runs
// them, with the default 3D setting and the view centre as the frame's origin.

#include <functional>
#include <string>
#include <vector>

#include "figuresdemo/FiguresDemo.h"
#include "graphs/Frame3D.h"

namespace figuresdemo {

// The preview is that of the space axes: axes, arrowheads, the labels x, y, z and O and the
// three unit segments of the frame. The document gets the space axes for good with a new frame
// marker; then, with the marker selected, the dots (1, 1, 2) and (2, 3, 3) with their guide
// boxes, and the helix of kHelixFields. The arrowheads come from arrowheadsFile.
FiguresDemoPictures DrawSpaceDemo(FigureStage& stage, const std::string& arrowheadsFile);

// The texts of the space curve command for the helix x = cos t, y = sin t, z = t/4 on
// 0 < t < 4 pi at precision 10: x(t), y(t), z(t), m, n, precision, ratio.
inline const std::vector<std::string> kHelixFields = {
    "\\cos t", "\\sin t", "\\frac{t}{4}", "0", "4\\pi", "10", "10"};

// A point of a space curve seen in the plane, with its first and second derivatives.
struct PlaneCurvePoint {
    double x, y;
    double dx, dy;
    double ddx, ddy;
};

// The largest distance between path entry `entry` of the list and a plane curve on [t0, t1]:
// 200 points of every cubic, each brought to its nearest curve point by Newton's method from
// the parameter its place along the path suggests (the path's anchors taken as evenly spread
// over [t0, t1]). Infinity for an entry without segments.
double LargestDistanceToCurve(const FigureList& list, int entry,
                              const std::function<PlaneCurvePoint(double)>& curve, double t0,
                              double t1);

// The helix of kHelixFields at t through the frame (the 3D setting's matrix the identity).
PlaneCurvePoint HelixOnFrame(const Frame3D& frame, double t);

}  // namespace figuresdemo
