#pragma once
// The fill-path and partial-path tools (Annotator::PreviewFillPath and
// Annotator::PreviewGetPartialPath, bodies in PathEditTools.cpp). The fill tool traces an
// outline click by click: between two points on the same curve it follows the curve, elsewhere
// it runs straight; a click near the start closes it into a filled region or an open path. Each
// click leaves two entries in the FigureList: entry 2k its point (snap marker, start circle or
// placeholder) and entry 2k + 1 its piece (commit kind 3, joined at the close). The partial-path
// tool keeps the part of a curve between two clicks and removes the curve.

#include <cstdint>

// What lies under the fill tool's cursor.
enum class FillPickKind : int32_t {
    FreePoint = 0,    // no curve
    TracedCurve = 1,  // the curve being traced
    OtherCurve = 2,   // only other curves
};
