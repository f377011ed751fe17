#include "panels/SorvanePanelController.h"

#include <utility>

#include "panels/JsonText.h"
#include "shell/HostSuites.h"

SorvanePanelController::SorvanePanelController(std::string id) : extensionId(std::move(id)) {}

SorvanePanelController::~SorvanePanelController() = default;

void SorvanePanelController::SendPanelMessage(const std::string& message)
{
    payload = message;
    dispatchType = sendEventType;
    if (pendingThemeMessage.empty()) return;
    // The theme's fields after its message type join the message's own before its closing
    // brace, behind "changeTheme"; without a brace here or a theme there both stay as they are.
    const std::size_t close = payload.rfind('}');
    const std::size_t theme = pendingThemeMessage.find("themeChanged");
    const std::size_t themeComma = pendingThemeMessage.find(',');
    if (close == std::string::npos || theme == std::string::npos ||
        themeComma == std::string::npos) {
        return;
    }
    payload[close] = ',';
    payload += MakeJsonIntField("changeTheme", 1, true);
    payload.append(pendingThemeMessage, themeComma + 1);
    pendingThemeMessage.clear();
}

void SorvanePanelController::SetVisible(bool visible)
{
    if (sCsxsExtension == nullptr || sCsxsExtension->SetExtensionVisible == nullptr) return;
    sCsxsExtension->SetExtensionVisible(extensionId.c_str(), visible);
}

bool SorvanePanelController::IsVisible() const
{
    if (sCsxsExtension == nullptr || sCsxsExtension->IsExtensionVisible == nullptr) return false;
    bool visible = false;
    if (sCsxsExtension->IsExtensionVisible(extensionId.c_str(), &visible) != kNoErr) return false;
    return visible;
}
