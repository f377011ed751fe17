// The operations of the conic and graph tools that are not built yet. A body that gets built
// takes its line out of this file.

#include "annotator/Annotator.h"

void Annotator::CacheArtOutline(ArtHandle) {}
