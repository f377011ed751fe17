/*
 * Helpers the panel handlers share: reading an event into a key/value map, or hiding the panel on
 * the close request; turning a key into a field number; forwarding to a controller that may be
 * null; and emptying or ending an Annotator's preview. EndPreview empties before going idle, while
 * LeavePreview keeps the figure list.
 */
#include "panels/PanelEvents.h"

#include <utility>

#include "annotator/Annotator.h"
#include "hostaccess/HostSuites.h"
#include "panels/SorvanePanelController.h"

bool IsClosePanelEvent(const char* eventData)
{
    // The comparison is exact, so "closePanel " with a trailing space is parsed as key/value data
    // and gives an empty map.
    return eventData != nullptr && std::string_view(eventData) == kClosePanelEvent;
}

std::optional<KeyValueMap> ReadPanelEvent(const char* eventData, SorvanePanelController* panel)
{
    if (IsClosePanelEvent(eventData)) {
        SetPanelShown(panel, false);
        return std::nullopt;
    }
    KeyValueMap map;
    ParseKeyValueData(eventData, map);
    return map;
}

int32_t KeyFieldNumber(std::string_view key)
{
    if (key.empty()) return -1;
    // Example: "width3" gives '3' - '1' = 2, and "width0" gives -1. Going through unsigned char
    // makes a high byte give a large positive number instead of a negative one.
    return static_cast<int32_t>(static_cast<unsigned char>(key.back())) - '1';
}

void SetPanelShown(SorvanePanelController* panel, bool shown)
{
    if (panel != nullptr) panel->SetVisible(shown);
}

void SendToPanel(SorvanePanelController* panel, std::string message)
{
    if (panel != nullptr) panel->SendPanelMessage(std::move(message));
}

void EmptyPreview(Annotator& annotator)
{
    annotator.InvalidateArtworkRect(annotator.previewBounds);
    annotator.figureList.Clear();
}

void EndPreview(Annotator& annotator)
{
    EmptyPreview(annotator);
    annotator.mode = kModeIdle;
}

void LeavePreview(Annotator& annotator, int32_t previewMode)
{
    // Another mode's preview is not invalidated, but the mode is reset to idle all the same.
    if (annotator.mode == previewMode) annotator.InvalidateArtworkRect(annotator.previewBounds);
    annotator.mode = kModeIdle;
}
