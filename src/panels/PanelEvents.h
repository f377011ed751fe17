#pragma once
// What the panel handlers share: the whole-text close request, the field number a key names,
// sending to or hiding a panel whose controller may not exist, emptying or ending a preview and the
// switch to the host's selection tool.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "panels/KeyValueData.h"

class Annotator;
class SorvanePanelController;

// The whole event text that asks a panel to hide.
inline constexpr std::string_view kClosePanelEvent = "closePanel";

// Whether the event text (null: empty) is exactly the close request.
bool IsClosePanelEvent(const char* eventData);

// The key/value map of a panel's event; none for the close request, which has hidden the panel.
std::optional<KeyValueMap> ReadPanelEvent(const char* eventData, SorvanePanelController* panel);

// The 0-based number a key names by its last character: that character minus '1'. -1 for an
// empty key; any other character gives a number the caller checks against its table.
int32_t KeyFieldNumber(std::string_view key);

// Shows or hides the panel; nothing without a controller.
void SetPanelShown(SorvanePanelController* panel, bool shown);
// Sends the message to the panel; nothing without a controller.
void SendToPanel(SorvanePanelController* panel, std::string message);
// Before a preview is rebuilt or ended: invalidates the Annotator's previewBounds and clears its
// figure list.
void EmptyPreview(Annotator& annotator);
// Ends a command or piecewise preview: emptied as above, the Annotator idle (mode 15).
void EndPreview(Annotator& annotator);
// A panel closes: the Annotator goes idle (mode 15) with its figure list kept; when it was
// showing this panel's preview (previewMode), the preview's rectangle is invalidated so that
// the host repaints it without the preview.
void LeavePreview(Annotator& annotator, int32_t previewMode);
