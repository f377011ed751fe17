#pragma once
// Tables and helpers of the figure builders (the builders themselves are members of
// FigureList, figures/FigureList.h).

#include <cstdint>

#include "sdk/HostTypes.h"

// One built-in arrowhead outline in unit coordinates, pointing along +u with its tip at the
// largest u: pointCount points in each of the three arrays (u and v interleaved). Rows whose
// handles lie on their anchors share one array.
struct ArrowheadShape {
    int32_t pointCount;
    const double* anchors;
    const double* inHandles;
    const double* outHandles;
};

// The rows are the values of the arrowType setting.
inline constexpr int32_t kArrowheadShapeCount = 13;
extern const ArrowheadShape ArrowheadShapeTable[kArrowheadShapeCount];
