#include "panels/SorvanePanelController.h"

#include <utility>

#include "shell/HostSuites.h"

SorvanePanelController::SorvanePanelController(std::string id) : extensionId(std::move(id)) {}

SorvanePanelController::~SorvanePanelController() = default;

void SorvanePanelController::SendPanelMessage(const std::string& message)
{
    payload = message;
    dispatchType = sendEventType;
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
