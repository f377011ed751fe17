/*
 * Recognises a fixed table of HTML panel extensions and answers lookups into it. Each entry pairs
 * an extension id with an event type and a message type. FindHtmlPanel and
 * FindHtmlPanelByMessageType return a pointer into that table, or nullptr when nothing matches.
 * ReadPanelMessage parses a panel message as JSON, while PanelMessageTypeOf pulls its message type
 * out by plain text search without parsing.
 */
#include "hostsim/HtmlPanels.h"

namespace hostsim {

namespace {

// The table lives in static storage, so pointers handed out by the lookups stay valid for the
// program's life. Lookups use exact string equality and scan in table order, so the first of any
// two equal keys wins.
constexpr HtmlPanel kPanels[] = {
    {"com.adobe.illustrator.SorvaneUI.ToolPanel", "com.adobe.csxs.events.getToolValue",
     "com.adobe.aisdk.SorvaneUI.sendMessageToToolPanel"},
    {"com.adobe.illustrator.SorvaneUI.CommandPanel", "com.adobe.csxs.events.getCommandValue",
     "com.adobe.aisdk.SorvaneUI.sendMessageToCommandPanel"},
    {"com.adobe.illustrator.SorvaneUI.SettingPanel", "com.adobe.csxs.events.getSettingValue",
     "com.adobe.aisdk.SorvaneUI.sendMessageToSettingPanel"},
    {"com.adobe.illustrator.SorvaneUI.3DSettingPanel", "com.adobe.csxs.events.get3DSettingValue",
     "com.adobe.aisdk.SorvaneUI.sendMessageTo3DSettingPanel"},
    {"com.adobe.illustrator.SorvaneUI.DrawingSettingPanel",
     "com.adobe.csxs.events.getDrawingSettingValue",
     "com.adobe.aisdk.SorvaneUI.sendMessageToDrawingSettingPanel"},
    {"com.adobe.illustrator.SorvaneUI.DrawPiecewisePanel",
     "com.adobe.csxs.events.getDrawPiecewiseValue",
     "com.adobe.aisdk.SorvaneUI.sendMessageToDrawPiecewisePanel"},
    {"com.adobe.illustrator.SorvaneUI.ImportAssetsPanel",
     "com.adobe.csxs.events.getImportAssetsValue",
     "com.adobe.aisdk.SorvaneUI.sendMessageToImportAssetsPanel"},
    {"com.adobe.illustrator.SorvaneUI.ParameterControlPanel",
     "com.adobe.csxs.events.getParameterControlValue",
     "com.adobe.aisdk.SorvaneUI.sendMessageToParameterControl"},
};

}  // namespace

// The span covers the whole table, all eight entries, in declaration order.
std::span<const HtmlPanel> HtmlPanels() { return kPanels; }

const HtmlPanel* FindHtmlPanel(std::string_view extensionId)
{
    for (const HtmlPanel& p : kPanels) {
        if (p.extensionId == extensionId) return &p;
    }
    return nullptr;
}

const HtmlPanel* FindHtmlPanelByMessageType(std::string_view messageEventType)
{
    for (const HtmlPanel& p : kPanels) {
        if (p.messageType == messageEventType) return &p;
    }
    return nullptr;
}

PanelMessageReading ReadPanelMessage(std::string_view text)
{
    PanelMessageReading reading;
    // Empty text skips parsing and returns the reading as default-constructed, with no message and
    // no error text filled in.
    if (text.empty()) return reading;
    reading.message = ParseJson(text, &reading.error);
    // ok mirrors whether ParseJson produced a value; on failure, error holds the parser's
    // description.
    reading.ok = reading.message.has_value();
    return reading;
}

std::string PanelMessageTypeOf(std::string_view text)
{
    // This is a text search, not JSON parsing: only this exact spelling with no space around the
    // colon is found, and only its first occurrence.
    constexpr std::string_view kField = "\"messageType\":\"";
    const std::size_t field = text.find(kField);
    if (field == std::string_view::npos) return "";
    const std::size_t start = field + kField.size();
    const std::size_t end = text.find('"', start);
    // The value ends at the next quote character; with none, the rest of the text is returned. For
    // {"messageType":"abc","x":1}, start points just past the opening quote and the result is abc.
    return std::string(text.substr(start, end == std::string_view::npos ? end : end - start));
}

}  // namespace hostsim
