#pragma once
// The selection information of the second message box: length, area and line readouts of the
// one selected path, in the units of the remembered axis.

#include <string>
#include <vector>

class PathGeometry;

// The value with that many decimals as "%.<decimals>f" writes it in the C locale, except that a
// value rounding to zero is written without a minus sign.
std::string FormatReadout(double value, int decimals);

// Which readouts to make.
struct SelectionInfoFlags {
    bool length = false;
    bool area = false;
    bool lineInfo = false;
};

// The length of the path: per segment Simpson's rule with 32 intervals on the speed |B'(t)|.
double PathLength(const PathGeometry& path);
// The signed area of the path: the exact integral of y dx over every segment, plus for an open
// path the chord from its last anchor back to its first.
double PathArea(const PathGeometry& path);

// The readout lines of a path (already in axis units), in order: "길이: …", "넓이: …" and, for a
// path whose segments are all straight and run in one direction (within 1e-7 of the first
// one's angle), slope, angle and the x and y intercepts of its line.
std::vector<std::string> SelectionInfoLines(const PathGeometry& path, SelectionInfoFlags flags);
