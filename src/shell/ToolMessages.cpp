// Tool selection, cursor tracking and annotation drawing.

#include <algorithm>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "hostaccess/HostSuites.h"
#include "panels/SorvanePanelController.h"
#include "plugin/Sorvane.h"

namespace {

constexpr int32_t kToolCursorId = 199;

bool IsToolPlace(int32_t group, int32_t index)
{
    return group >= 0 && group < kStyleRowGroups && index >= 0 && index < kStyleRowTools;
}

// The transform tools, the align tool and the partial-path tool preview the selected text frames.
bool TracksTextFrames(int32_t toolId)
{
    return (toolId >= kToolIdTranslation && toolId <= kToolIdResizeNonUniform) ||
           toolId == kToolIdAlignSelection || toolId == kToolIdGetPartialPath;
}

// Unlocks and forgets the arts kept locked between the clicks of the last tool, and cuts the
// paths whose cuts were deferred.
void ReleaseToolArts(Sorvane& plugin)
{
    if (sArt != nullptr && sArt->SetArtUserAttr != nullptr) {
        for (ArtHandle art : plugin.collectedArts) sArt->SetArtUserAttr(art, kArtLocked, 0);
    }
    plugin.collectedArts.clear();
    plugin.ApplyPathCuts();
    if (plugin.annotator != nullptr) plugin.annotator->cutPoints.clear();
    plugin.pathCuts.clear();
}

// Grows area to hold rect (an empty rect adds nothing); area is taken as empty unless
// haveArea. Returns whether rect added anything.
bool Unite(ViewRect& area, const ViewRect& rect, bool haveArea)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top) return false;
    if (!haveArea) {
        area = rect;
    } else {
        area.left = std::min(area.left, rect.left);
        area.top = std::min(area.top, rect.top);
        area.right = std::max(area.right, rect.right);
        area.bottom = std::max(area.bottom, rect.bottom);
    }
    return true;
}

}  // namespace

int32_t Sorvane::ToolIdFromHandle(ToolHandle tool) const
{
    if (tool == nullptr) return -1;
    for (int group = 0; group < kToolHandleGroups; ++group) {
        for (int index = 0; index < kToolHandlesPerGroup; ++index) {
            if (toolHandles[group][index] == tool) return MakeToolId(group, index);
        }
    }
    return -1;
}

HostErr Sorvane::SelectTool(ToolMessage* message)
{
    if (panelControllersCreated == 0) CreatePanelControllers();
    ResetAnnotator(kResetToToolPreview);
    toolId = ToolIdFromHandle(message != nullptr ? message->tool : nullptr);
    // The native panel's layout sets the same place; it is set here first so that the steps
    // below never depend on the panel.
    toolGroup = ToolGroupFromId(toolId);
    toolIndex = ToolIndexFromId(toolId);
    LayoutToolPanel();

    if (annotator != nullptr) {
        annotator->ResetToolStyleRow(toolGroup, toolIndex);
        annotator->currentWorkingRow = IsToolPlace(toolGroup, toolIndex)
                                           ? annotator->workingStyles[toolGroup][toolIndex]
                                           : nullptr;
    }
    if (toolPanel != nullptr) {
        toolPanel->SendPanelMessage(BuildSelectToolMessage());
        toolPanel->SetVisible(true);
    }
    lastToolGroup = toolGroup;
    lastToolIndex = toolIndex;
    ReleaseToolArts(*this);
    if (TracksTextFrames(toolId)) TrackSelectedTextFrames();
    return kNoErr;
}

HostErr Sorvane::DeselectTool(ToolMessage*)
{
    ResetAnnotator(kResetToIdle);
    ReleaseToolArts(*this);
    if (annotator != nullptr) annotator->outlineCache = OutlineCache{};
    toolId = -1;
    toolGroup = -1;
    toolIndex = -1;
    lastToolGroup = -1;
    lastToolIndex = -1;
    LayoutToolPanel();
    return kNoErr;
}

HostErr Sorvane::TrackToolCursor(ToolMessage* message)
{
    if (annotator == nullptr || message == nullptr) return kNoErr;
    if (toolParamChanged != 0) {
        ArtworkRect bounds;
        if (sDocumentView != nullptr && sDocumentView->GetDocumentViewBounds != nullptr &&
            sDocumentView->GetDocumentViewBounds(nullptr, &bounds) == kNoErr) {
            annotator->InvalidateArtworkRect(bounds);
        }
        toolParamChanged = 0;
    }
    if (sUser != nullptr && sUser->SetCursor != nullptr) {
        sUser->SetCursor(kToolCursorId, cursorResourceManager);
    }
    const uint32_t modifiers = message->event.modifiers;
    annotator->shiftKey = (modifiers & kModifierShift) != 0 ? 1 : 0;
    annotator->altKey = (modifiers & kModifierOption) != 0 ? 1 : 0;
    annotator->commandKey = (modifiers & kModifierCommand) != 0 ? 1 : 0;
    const HostErr error = annotator->TrackCursor(message);
    annotator->previousStep = annotator->step;
    return error;
}

HostErr Sorvane::ToolMouseUp(ToolMessage*) { return kNoErr; }

HostErr Sorvane::DrawAnnotation(AnnotatorMessage* message)
{
    if (annotator == nullptr) return kNoErr;
    switch (annotator->mode) {
        case kModeToolPreview:
            annotator->PreDraw(message);
            annotator->Draw(message);
            break;
        case kModeCommandPreview:
            annotator->DrawCommandPreview(message);
            break;
        case kModePiecewisePreview:
            annotator->DrawPiecewisePreview(message);
            break;
        default:
            break;
    }
    annotator->DrawMessageLists(message);
    return kNoErr;
}

HostErr Sorvane::InvalidateAnnotation(AnnotatorMessage*)
{
    if (sAnnotator == nullptr || sAnnotator->InvalAnnotationRect == nullptr) return kNoErr;
    // The annotations occupy the FigureList's dirty rectangles and the hint box; while there are
    // any, their union is the rectangle handed over.
    if (annotator != nullptr) {
        ViewRect area;
        bool any = false;
        for (const ViewRect& rect : annotator->figureList.dirtyRects) any |= Unite(area, rect, any);
        any |= Unite(area, annotator->hintBoxRect, any);
        if (any) annotationRect = area;
    }
    return sAnnotator->InvalAnnotationRect(nullptr, &annotationRect);
}
