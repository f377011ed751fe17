// The previews of the conic, calculus, fill-path, partial-path and axis tools, which are not
// built yet: each preview shows nothing, so the
// draw shows only the hint box. A body that gets built takes its line out of this file.

#include "annotator/Annotator.h"

bool Annotator::PreviewPolynomialApproximation(AnnotatorMessage*) { return false; }

bool Annotator::PreviewFunctionApproximationRectangle(AnnotatorMessage*) { return false; }

bool Annotator::PreviewIntegralArea(AnnotatorMessage*) { return false; }

bool Annotator::PreviewFillPath(AnnotatorMessage*) { return false; }

bool Annotator::PreviewGetPartialPath(AnnotatorMessage*) { return false; }

bool Annotator::PreviewDrawAxis(AnnotatorMessage*) { return false; }
