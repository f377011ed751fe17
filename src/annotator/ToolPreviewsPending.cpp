// The previews of the mark, line-style, construction, transform, align and origin-and-unit
// tools, which are not built yet: each shows nothing, so the draw shows only the hint box.
// A tool that gets its preview takes its line out of this file.

#include "annotator/Annotator.h"

bool Annotator::PreviewLineStyleChange(AnnotatorMessage*) { return false; }

