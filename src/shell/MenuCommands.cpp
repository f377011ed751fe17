// The plug-in's Edit-menu items and the native panel's flyout menu.

#include "shell/HostSuites.h"
#include "shell/Sorvane.h"

namespace {

constexpr uint32_t kToolStyleFlyoutItem = 1;  // "도구 양식 설정"

}  // namespace

HostErr Sorvane::GoMenuItem(MenuMessage*) { return kNoErr; }

HostErr Sorvane::UpdateMenuItem(MenuMessage*) {
  if (sMenu == nullptr) return kNoErr;
  int32_t flags = 0;
  return sMenu->GetUpdateFlags(&flags);
}

void OnPanelFlyoutMenu(PanelHandle, uint32_t itemId) {
  Sorvane* plugin = gSorvane;
  if (plugin == nullptr || itemId != kToolStyleFlyoutItem) return;
  if (plugin->lastToolGroup == -1 || plugin->lastToolIndex == -1) return;
}
