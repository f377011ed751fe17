// Tool selection, cursor tracking and annotation drawing.

#include "annotator/Annotator.h"
#include "shell/Catalog.h"
#include "shell/HostSuites.h"
#include "shell/Sorvane.h"

namespace {

constexpr int32_t kToolCursorId = 199;

}  // namespace

int32_t Sorvane::ToolIdFromHandle(ToolHandle tool) const {
  if (tool == nullptr) return -1;
  for (int group = 0; group < kToolHandleGroups; ++group) {
    for (int index = 0; index < kToolHandlesPerGroup; ++index) {
      if (toolHandles[group][index] == tool) return MakeToolId(group, index);
    }
  }
  return -1;
}

HostErr Sorvane::SelectTool(ToolMessage* message) {
  ResetAnnotator(kResetToToolPreview);
  toolId = ToolIdFromHandle(message != nullptr ? message->tool : nullptr);
  return kNoErr;
}

HostErr Sorvane::DeselectTool(ToolMessage*) {
  ResetAnnotator(kResetToIdle);
  toolId = -1;
  lastToolGroup = -1;
  lastToolIndex = -1;
  return kNoErr;
}

HostErr Sorvane::TrackToolCursor(ToolMessage* message) {
  if (annotator == nullptr || message == nullptr) return kNoErr;
  if (toolParamChanged != 0) {
    ArtworkRect bounds;
    if (sDocumentView != nullptr &&
        sDocumentView->GetDocumentViewBounds(nullptr, &bounds) == kNoErr) {
      annotator->InvalidateArtworkRect(bounds);
    }
    toolParamChanged = 0;
  }
  if (sUser != nullptr) sUser->SetCursor(kToolCursorId, cursorResourceManager);
  const uint32_t modifiers = message->event.modifiers;
  annotator->shiftKey = (modifiers & kModifierShift) != 0 ? 1 : 0;
  annotator->altKey = (modifiers & kModifierOption) != 0 ? 1 : 0;
  annotator->commandKey = (modifiers & kModifierCommand) != 0 ? 1 : 0;
  const HostErr error = annotator->TrackCursor(message);
  annotator->previousStep = annotator->step;
  return error;
}

HostErr Sorvane::ToolMouseUp(ToolMessage*) { return kNoErr; }

HostErr Sorvane::DrawAnnotation(AnnotatorMessage* message) {
  if (annotator == nullptr) return kNoErr;
  switch (annotator->mode) {
    case kModeToolPreview:
      annotator->PreDraw(message);
      annotator->Draw(message);
      break;
    case kModeCommandPreview: annotator->DrawCommandPreview(message); break;
    case kModePiecewisePreview: annotator->DrawPiecewisePreview(message); break;
    default: break;
  }
  annotator->DrawMessageLists(message);
  return kNoErr;
}

HostErr Sorvane::InvalidateAnnotation(AnnotatorMessage*) {
  if (sAnnotator == nullptr) return kNoErr;
  return sAnnotator->InvalAnnotationRect(nullptr, &annotationRect);
}
