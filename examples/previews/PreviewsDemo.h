#pragma once
// The previews demo: what the command preview (mode 1) shows while a command is previewed, drawn
// on the figure stage until the command panel can run commands in sorvane-sim:
// - the selection mapped by a matrix that a command queued in copyMatrices (a ring, a dashed
//   curve and a text frame, turned and moved), as transform tools and Fractal preview it;
// - the function graph command previewed (commit 0) and run for good (commit 1) with the
//   commit that follows it, and two more graphs committed into the same frame.

#include <string>

namespace previewsdemo {

struct SelectionPictures {
    std::string documentSvg;  // the selected art where it is
    std::string previewSvg;   // the mode-1 preview: the art where the matrix takes it
};

// A ring (compound path), a dashed curve and a text frame "Ao8", selected, with a turn by 20
// degrees and a move queued in copyMatrices; the command preview drawn.
SelectionPictures DrawSelectionDemo();

struct GraphPictures {
    std::string previewSvg;   // the preview of \sin x, 0 < x < 2 pi, precision 10, with axes
    std::string documentSvg;  // after the final runs of \sin x, |x| - 1 and (\cos t, \sin 2t)
};

// The graph commands on a document without a reference segment: the first final run adds one
// at the view centre, the later runs use it. Arrowheads of the axes come from arrowheadsFile.
GraphPictures DrawGraphDemo(const std::string& arrowheadsFile);

}  // namespace previewsdemo
