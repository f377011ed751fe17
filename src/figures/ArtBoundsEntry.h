#pragma once

// An art object with its bounds and the area of its bounding box.

#include <cmath>

#include "sdk/HostTypes.h"

struct ArtBoundsEntry {
    double left = 0;  // bounds in artwork coordinates, y up
    double top = 0;
    double right = 0;
    double bottom = 0;
    double area = 0;  // |(right - left) (top - bottom)|
    ArtHandle art = nullptr;

    ArtBoundsEntry() = default;
    ArtBoundsEntry(double l, double t, double r, double b, ArtHandle a)
        : left(l), top(t), right(r), bottom(b), area(std::fabs((r - l) * (t - b))), art(a)
    {}

    // A strict order of the rectangles: left ascending, then top descending, right descending
    // and bottom ascending. A rectangle comes before every other rectangle it contains, and
    // equal rectangles keep their places in a stable sort.
    bool SortsBefore(const ArtBoundsEntry& other) const
    {
        if (left != other.left) return left < other.left;
        if (top != other.top) return top > other.top;
        if (right != other.right) return right > other.right;
        return bottom < other.bottom;
    }
};
