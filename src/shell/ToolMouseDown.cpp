// A click of one of the plug-in's tools.

#include "annotator/Annotator.h"
#include "shell/Sorvane.h"

HostErr Sorvane::ToolMouseDown(ToolMessage*) {
  if (annotator != nullptr) annotator->mode = kModeToolPreview;
  return kNoErr;
}
