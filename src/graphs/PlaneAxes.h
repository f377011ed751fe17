#pragma once
// The plane coordinates of the graph commands: the x and y axes with their grid ("2DAxis",
// Sorvane::Run2DAxis) and points given by their coordinates with dashed guides to the axes
// ("DotByCoordinate2D", Sorvane::RunDotByCoordinate2D). Both draw in the frame of the magenta
// reference segment; the bodies are in PlaneAxes.cpp.

#include <string>
#include <string_view>
#include <vector>

// The most grid lines drawn in one direction; a grid that would need more is not drawn.
inline constexpr int kMaxGridLines = 10000;

// What a refused grid adds after the label of the grid-step field.
inline constexpr std::string_view kGridNotDrawnMessage =
    "격자를 그릴 수 없습니다. 격자의 범위가 유한하고 한 방향의 선이 10000개 이하가 되도록 간격을 "
    "입력하세요.";

// What a grid whose step leaves no line inside its range adds after the grid-step label. It
// shows the step as the formula gave it: "1e-9" reads as e·1 − 9, not as a tiny step.
std::string NoGridLineText(double step);

// What a grid over an empty range adds after the label of the range's maximum, which follows
// the label of its minimum.
inline constexpr std::string_view kAboveMinimumMessage = "보다 큰 수를 입력하세요.";

// The grid lines of one direction: where they cross the axis, in document points.
struct GridLines {
    bool refused = false;  // the step, the range or the line count rules the grid out
    std::vector<double> at;
};

// The lines of a grid from lo to hi (document points along one axis, the axis through origin)
// at every step (points, above 0). Nothing unless lo is below hi by 1e-7. A range across the
// origin has lines at origin +- k step (k >= 1) inside [lo - 1e-7, hi + 1e-7], none at the
// origin; a range left of (below) the origin steps down from hi, one to the right steps up from
// lo, in both cases leaving out the end that lies on the origin. Refused (no lines) when the
// step is below 1e-7 or not a number, when lo, hi or origin is not finite, or when more than
// kMaxGridLines lines would be drawn.
GridLines PlaneGridLines(double lo, double hi, double origin, double step);
