// The previews of the mark, line-style, construction, transform, align and origin-and-unit
// tools, which are not built yet: each shows nothing, so the draw shows only the hint box.
// A tool that gets its preview takes its line out of this file.

#include "annotator/Annotator.h"

bool Annotator::PreviewLengthMark(AnnotatorMessage*) { return false; }

bool Annotator::PreviewAngleMark(AnnotatorMessage*) { return false; }

bool Annotator::PreviewEqualLengthMark(AnnotatorMessage*) { return false; }

bool Annotator::PreviewDrawDot(AnnotatorMessage*) { return false; }

bool Annotator::PreviewParallelMark(AnnotatorMessage*) { return false; }

bool Annotator::PreviewFootOfPerpendicular(AnnotatorMessage*) { return false; }

bool Annotator::PreviewParallelLine(AnnotatorMessage*) { return false; }

bool Annotator::PreviewTwoPointLine(AnnotatorMessage*) { return false; }

bool Annotator::PreviewAngleDivision(AnnotatorMessage*) { return false; }

bool Annotator::PreviewTangentLine(AnnotatorMessage*) { return false; }

bool Annotator::PreviewParallelTangent(AnnotatorMessage*) { return false; }

bool Annotator::PreviewOuterPointTangent(AnnotatorMessage*) { return false; }

bool Annotator::PreviewTranslation(AnnotatorMessage*) { return false; }

bool Annotator::PreviewUniformResize(AnnotatorMessage*) { return false; }

bool Annotator::PreviewRotation(AnnotatorMessage*) { return false; }

bool Annotator::PreviewLineReflection(AnnotatorMessage*) { return false; }

bool Annotator::PreviewPointSymmetry(AnnotatorMessage*) { return false; }

bool Annotator::PreviewDirectionalResize(AnnotatorMessage*) { return false; }

bool Annotator::PreviewAlignSelection(AnnotatorMessage*) { return false; }

bool Annotator::PreviewSetOriginLength(AnnotatorMessage*) { return false; }
