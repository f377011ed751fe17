#pragma once
// The marks demo: the four mark commands run on the figure stage the way the command executor
// runs them, as previews and then for good, on the selected paths.

#include <string>

#include "figuresdemo/FiguresDemo.h"

namespace figuresdemo {

// A triangle marked by "Length" (braces with a gap) and "Angle" (arcs in its corners), and a
// parallelogram marked by "LengthSame" (two ticks) and "Parallel" (chevrons along its sides).
// The preview shows all four commands' figures; the document holds the committed marks over
// the two paths.
FiguresDemoPictures DrawMarksDemo(FigureStage& stage, const std::string& arrowheadsFile);

}  // namespace figuresdemo
