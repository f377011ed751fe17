#pragma once
// The figure tests' host: the figures demo's stage (a stand-in host with one document and a
// wired plug-in object), and a stroke record the tests build.

#include "figuresdemo/FigureStage.h"

namespace figtest {

using FigureHost = figuresdemo::FigureStage;
using figuresdemo::CopyName;

// A solid black stroke of the width (black component 100, butt cap, bevel join).
inline PathStyle SolidStroke(double width, int16_t dashCount = 0, float dash = 0, float gap = 0)
{
    PathStyle s;
    s.strokePaint = true;
    s.stroke.color.kind = kFourColor;
    s.stroke.color.black = 100.0;
    s.stroke.width = width;
    s.stroke.join = 2;
    s.stroke.dash.length = dashCount;
    s.stroke.dash.array[0] = dash;
    s.stroke.dash.array[1] = gap;
    return s;
}

}  // namespace figtest
