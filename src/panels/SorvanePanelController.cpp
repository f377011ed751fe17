/*
 * Connects one HTML panel to the framework's panel bridge. The constructor keeps the extension id
 * and the outgoing event type. RegisterEvent records the incoming listener and adds it to the
 * bridge, and the destructor removes each listener still named in callbackByEvent. Outgoing text
 * goes from SendPanelMessage into payload and dispatchType, merging any pending theme message, and
 * then to DispatchEvent. Visibility calls go to the host's extension suite.
 */
#include "panels/SorvanePanelController.h"

#include <string_view>
#include <utility>

#include "hostaccess/HostSuites.h"
#include "panels/JsonText.h"

namespace {

// The application the panel messages are addressed to.
constexpr const char* kPanelApplicationId = "ILST";

// A null text becomes "", so the std::string members and the string_view parse never receive a
// null pointer.
const char* TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

SorvanePanelController::SorvanePanelController(const char* id, const char* sendType)
    : framework::FlashUIController(id),
      extensionId(TextOrEmpty(id)),
      sendEventType(TextOrEmpty(sendType))
{}

SorvanePanelController::~SorvanePanelController()
{
    // One removal per event type in the map; RegisterEvent removes any listener it replaces, so
    // none stays attached after destruction.
    for (const auto& [eventType, listener] : callbackByEvent)
        CallRemoveEventListener(eventType.c_str(), listener, this);
}

framework::PlugPlugErrorCode SorvanePanelController::RegisterEvent(
    const char* eventType, framework::CsxsEventListener listener, const char* notifier)
{
    listenEventType = TextOrEmpty(eventType);
    listenCallback = listener;
    // A listener replaced in the map stops listening, so that the map names every listener
    // the controller has to remove when it goes.
    const auto [entry, added] = callbackByEvent.try_emplace(listenEventType, listener);
    // try_emplace leaves an existing entry alone. Registering the same listener again removes
    // nothing and only adds it once more below.
    if (!added && entry->second != listener) {
        CallRemoveEventListener(listenEventType.c_str(), entry->second, this);
        entry->second = listener;
    }
    notifierName = TextOrEmpty(notifier);
    // AddEventListener reads listenEventType and listenCallback, so both must be assigned before
    // this call.
    return AddEventListener();
}

framework::PlugPlugErrorCode SorvanePanelController::AddEventListener()
{
    return CallAddEventListener(listenEventType.c_str(), listenCallback, this);
}

framework::PlugPlugErrorCode SorvanePanelController::RemoveEventListener()
{
    return CallRemoveEventListener(listenEventType.c_str(), listenCallback, this);
}

framework::PlugPlugErrorCode SorvanePanelController::DispatchEvent()
{
    framework::CsxsEvent event;
    // The event points into dispatchType and payload, which stay unchanged until CallDispatchEvent
    // returns.
    event.type = dispatchType.c_str();
    event.scope = framework::kCsxsEventScopeApplication;
    event.appId = kPanelApplicationId;
    event.extensionId = nullptr;
    event.data = payload.c_str();
    CallDispatchEvent(event);
    return framework::kPlugPlugOk;
}

void SorvanePanelController::ParseOperation(const char* eventData)
{
    constexpr std::string_view kOpen = "<operation>";
    constexpr std::string_view kClose = "</operation>";
    const std::string_view data = TextOrEmpty(eventData);
    const std::size_t open = data.find(kOpen);
    if (open == std::string_view::npos) return;
    // Example: "<operation>12</operation>" has open at 0 and start at 11, and close is found at
    // 13, giving "12".
    const std::size_t start = open + kOpen.size();
    // The search starts after the opening tag, so a closing tag placed before it is ignored; empty
    // content returns at the next check.
    const std::size_t close = data.find(kClose, start);
    if (close == std::string_view::npos || close == start) return;
    if (sStringFormatUtils == nullptr || sStringFormatUtils->StringToReal == nullptr) return;
    double ignored = 0.0;
    // A std::string copy gives the suite a zero-terminated text, which a substring view cannot.
    sStringFormatUtils->StringToReal(std::string(data.substr(start, close - start)).c_str(),
                                     &ignored);
}

framework::PlugPlugErrorCode SorvanePanelController::SendPanelMessage(std::string message)
{
    payload = std::move(message);
    dispatchType = sendEventType;
    if (!pendingThemeMessage.empty()) {
        // The theme's fields after its message type join the message's own before its closing
        // brace, behind "changeTheme"; without a brace here or a theme there both stay as they
        // are.
        const std::size_t close = payload.rfind('}');
        // Example: payload {"a":1} with theme {"type":"themeChanged","c":2}. The "}" becomes ",",
        // the changeTheme field follows, then "c":2}, and the theme's own brace closes the merged
        // message.
        const std::size_t theme = pendingThemeMessage.find("themeChanged");
        const std::size_t themeComma = pendingThemeMessage.find(',');
        if (close != std::string::npos && theme != std::string::npos &&
            themeComma != std::string::npos) {
            payload[close] = ',';
            payload += MakeJsonIntField("changeTheme", 1, true);
            payload.append(pendingThemeMessage, themeComma + 1);
            // Cleared only after a merge, so a message that could not take the theme leaves it for
            // the next send.
            pendingThemeMessage.clear();
        }
    }
    return DispatchEvent();
}

HostErr SorvanePanelController::SetVisible(bool visible)
{
    if (sCsxsExtension == nullptr || sCsxsExtension->SetExtensionVisible == nullptr)
        return kCantHappenErr;
    return sCsxsExtension->SetExtensionVisible(extensionId.c_str(), visible);
}

bool SorvanePanelController::IsVisible() const
{
    if (sCsxsExtension == nullptr || sCsxsExtension->IsExtensionVisible == nullptr) return false;
    bool visible = false;
    // A failed query reports hidden even when the bridge wrote true.
    if (sCsxsExtension->IsExtensionVisible(extensionId.c_str(), &visible) != kNoErr) return false;
    return visible;
}
