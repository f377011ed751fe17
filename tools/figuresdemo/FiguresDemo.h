#pragma once
// The figures demo: fills the figure list the way a command would, previews it and commits it
// into the stage's document, with the arrowhead library of the given file.

#include <string>

#include "figuresdemo/FigureStage.h"

namespace figuresdemo {

// The two pictures a person looks at: the committed document as SVG, and the preview as the
// annotator drawer drew it over the view, as SVG.
struct FiguresDemoPictures {
    std::string documentSvg;
    std::string previewSvg;
};

// Fills the list: axes with outlined labels, a circle of radius 120 about (350, 450), a dot at
// its centre, a curve joined to a straight run with arrowheads at both ends, a group of two
// dashed marks and a grey ring (one compound path of two contours).
void BuildFiguresDemo(FigureStage& stage);

// Makes the file of this machine the stage's arrowhead library (a Windows folder of the
// stand-in platform is mounted on its folder). Resets the platform's stand-in state first.
void UseArrowheadLibrary(FigureStage& stage, const std::string& arrowheadsFile);

// Builds the demo on the stage, renders the preview and commits the list; the arrowheads come
// from arrowheadsFile, a file of this machine (the user's arrowhead library).
FiguresDemoPictures DrawFiguresDemo(FigureStage& stage, const std::string& arrowheadsFile);

}  // namespace figuresdemo
