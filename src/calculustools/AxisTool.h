#pragma once
// The axis tool (Annotator::PreviewDrawAxis, body in AxisTool.cpp): an x axis, a y axis or both,
// three clicks each (where the range starts, where it ends, where the axis line lies across),
// with arrowheads, letters and, when both are drawn, the origin label and dot at their crossing.

#include <cstdint>

// Which axis a step of the tool picks, and its sub-step: 1 range start, 2 range end, 3 the
// axis position.
struct AxisToolStep {
    bool yAxis = false;
    int32_t subStep = 0;
    bool otherFinished = false;  // the other axis was drawn by the earlier steps
};

// The axis and sub-step of `step` under axisOrder (0 x then y, 1 y then x, 2 x only, 3 y only);
// false for a step the order does not have.
bool AxisToolStepFor(int32_t axisOrder, int32_t step, AxisToolStep* out);
