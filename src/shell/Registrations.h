#pragma once
// What the plug-in registers with the host at start-up besides its menus: the tools with their
// localisation keys and icons, and the notifiers it listens to. The registration operations
// themselves are members of the plug-in object (Sorvane::AddAnnotator, AddTools, AddNotifiers,
// AddMenus, AddMenuGroup, AddMenuItem; bodies in Registrations.cpp).

#include <array>
#include <cstdint>
#include <string_view>

#include "catalog/Catalog.h"

// One tool of the host's toolbox: its title key (a host localisation key "$$$/...=Default"
// whose text after "=" is the English default title) and the ids of its normal and dark icons
// (PNG resources of the plug-in file). A cell without a tool holds a null key and zero ids.
struct ToolRegistrationCell {
    const char* titleKey = nullptr;
    int32_t iconId = 0;
    int32_t darkIconId = 0;
};

// [group][tool] in the tool catalogue's places; the forty used cells match ToolCatalog.
extern const ToolRegistrationCell ToolRegistrationTable[kToolGroupCount][kMaxToolsPerGroup];

// Icon kind of the host's add-tool record for PNG icons.
inline constexpr int32_t kToolIconKindPng = 2;
// Options of every added tool.
inline constexpr int32_t kToolOptions = 1;

inline constexpr const char* kAnnotatorName = "Duzoveviv Annotator";

// One notifier registration: the name and the host's notification type.
struct NotifierRegistration {
    const char* name;
    const char* type;
};

inline constexpr int kNotifierRegistrationCount = 13;
// In registration order. Entry k (k >= 7) fills panelValueNotifiers[k - 7]; the plug-in object's
// handle of each of the first seven is named in Registrations.cpp.
extern const std::array<NotifierRegistration, kNotifierRegistrationCount> kNotifierRegistrations;

// The host menu group the category items go under, and the format of their submenu groups
// ("Group1" for category 0).
inline constexpr const char* kHostMenuGroup = "Edit";
inline constexpr const char* kSubmenuGroupFormat = "Group%d";

// The native tool-parameter panel: id and title, its number of states, its fixed minimum size
// and its one flyout item.
inline constexpr const char* kNativePanelId = "Sorvane";
inline constexpr int32_t kNativePanelStates = 3;
inline constexpr int32_t kNativePanelMinSize = 190;
inline constexpr uint32_t kToolStyleFlyoutItem = 1;
inline constexpr std::string_view kToolStyleFlyoutText = "도구 양식 설정";

// The first line of the report of asset groups that found no place in the Assets menu, which
// holds the first kMenuItemsPerGroup groups; each group left out adds a line "그룹 '<title>'\n".
inline constexpr std::string_view kAssetGroupsLeftOutHeader =
    "에셋 그룹은 16개까지 메뉴에 등록됩니다. 다음 그룹은 등록되지 않았습니다.\n";

class Annotator;
class Sorvane;

// Hands the Annotator the addresses of the plug-in fields it reads while it draws and tracks the
// cursor (tool, current command, remembered axis, style settings); it keeps the addresses, so
// later changes of the fields are seen at once.
void HandFieldAddresses(Sorvane& plugin, Annotator& annotator);
