#pragma once
// The HTML panels the host shows for the plug-in, as the harness plays them: their extension ids
// and the event types of both directions (the panels' own copy, kept apart from the plug-in's),
// and the reading of what the plug-in sends them.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "hostsim/Json.h"

namespace hostsim {

struct HtmlPanel {
    std::string_view extensionId;
    std::string_view eventType;    // the events the panel sends
    std::string_view messageType;  // the event type of the messages the panel reads
};

// The eight panels: tool, command, setting, 3D setting, drawing setting, piecewise, import
// assets, parameter control.
std::span<const HtmlPanel> HtmlPanels();
// The panel of an extension id, or of the event type of its messages; null for none.
const HtmlPanel* FindHtmlPanel(std::string_view extensionId);
const HtmlPanel* FindHtmlPanelByMessageType(std::string_view messageEventType);

// A message the plug-in sent a panel, read the way a panel reads it: strictly, as one JSON value
// (invalid UTF-8, raw control bytes, a bad number or trailing text are errors). An empty text is
// no message (the plug-in sends one for a theme already delivered).
struct PanelMessageReading {
    bool ok = true;
    std::optional<Json> message;  // none for an empty text or an error
    std::string error;            // the reader's message when not ok
};
PanelMessageReading ReadPanelMessage(std::string_view text);

// The "messageType" a text names, found as text (it need not be valid JSON); empty when none.
std::string PanelMessageTypeOf(std::string_view text);

}  // namespace hostsim
