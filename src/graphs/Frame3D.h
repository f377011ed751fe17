#pragma once
// The frame of the space commands in artwork coordinates (points, y up): where the space origin
// lands and the projected unit vectors of the x, y and z axes. The space point (x, y, z) lies at
// (originX + x xAxisDx + y yAxisDx + z zAxisDx, originY + x xAxisDy + y yAxisDy + z zAxisDy).

struct Frame3D {
    double originX = 0.0;
    double originY = 0.0;
    double xAxisDx = 0.0;
    double yAxisDx = 0.0;
    double zAxisDx = 0.0;
    double xAxisDy = 0.0;
    double yAxisDy = 0.0;
    double zAxisDy = 0.0;
};
