// The previews of the conic, calculus, fill-path, partial-path and axis tools, which are not
// built yet: each preview shows nothing, so the
// draw shows only the hint box. A body that gets built takes its line out of this file.

#include "annotator/Annotator.h"

bool Annotator::PreviewCircle(AnnotatorMessage*) { return false; }

bool Annotator::PreviewParabola(AnnotatorMessage*) { return false; }

bool Annotator::PreviewEllipse(AnnotatorMessage*) { return false; }

bool Annotator::PreviewHyperbola(AnnotatorMessage*) { return false; }
