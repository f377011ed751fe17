// The menu suite: host menu groups, the plug-in's menu items and their states.

#include <algorithm>

#include "HostLog.h"
#include "SuiteImpl.h"
#include "platform/CodePage.h"
#include "platform/Control.h"
#include "platform/Windows.h"

namespace hostsim::impl {

namespace {

// ---- Menus

// The host's own menu groups that plug-ins may add items to.
bool IsHostMenuGroup(const std::string& name)
{
    // Names must match one of these groups exactly, including case.
    static const char* const groups[] = {"Edit",   "File", "Object", "Type", "Select",
                                         "Effect", "View", "Window", "Help"};
    return std::any_of(std::begin(groups), std::end(groups),
                       [&](const char* g) { return name == g; });
}

// A group exists if it is one of the host's groups or was made earlier by AddMenuGroupAsSubMenu.
bool MenuGroupExists(HostApp* h, const std::string& name)
{
    if (IsHostMenuGroup(name)) return true;
    return std::any_of(h->menuGroups.begin(), h->menuGroups.end(),
                       [&](const MenuGroupRecord& g) { return g.name == name; });
}

// Null when the handle maps to no menu item.
MenuItemRecord* MenuItemOf(HostApp* h, MenuItemHandle item)
{
    return h->FindMenuItem(h->FromHandle(item));
}

template <class F>
HostErr WithMenuItem(MenuItemHandle item, F f)
{
    // A handle that maps to no item yields kBadParameterErr without calling f.
    return WithObject([&](HostApp* h) { return MenuItemOf(h, item); }, kBadParameterErr, f);
}

const MenuSuite kMenu = {
    .AddMenuItem = [](PluginRef plugin, const char* name, const MenuData* data,
                      std::int32_t options, MenuItemHandle* item) -> HostErr {
        return WithHost([&](HostApp* h) {
            // These checks return before logging, so a call with null arguments leaves no log
            // entry.
            if (name == nullptr || data == nullptr || data->groupName == nullptr || item == nullptr)
                return kBadParameterErr;
            HostErr result = kNoErr;
            // An unknown group yields kNotFoundErr, is still logged, and leaves *item unset.
            // Repeated names are allowed: each call makes a new record with a new id.
            if (!MenuGroupExists(h, data->groupName)) result = kNotFoundErr;
            if (result == kNoErr) {
                MenuItemRecord r;
                r.id = h->NewObjectId();
                r.name = name;
                r.group = data->groupName;
                r.text = ToUtf8(data->itemText);
                r.options = options;
                h->menuItems.push_back(r);
                *item = h->ToHandle<MenuItemHandle>(r.id);
            }
            LogCall(*h, "AddMenuItem",
                    {{"name", name}, {"group", data->groupName}, {"text", ToUtf8(data->itemText)}},
                    result);
            return result;
        });
    },
    .AddMenuGroupAsSubMenu = [](const char* groupName, std::int32_t options, MenuItemHandle item,
                                MenuGroupHandle* group) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (groupName == nullptr || group == nullptr) return kBadParameterErr;
            MenuItemRecord* parent = MenuItemOf(h, item);
            HostErr result = kNoErr;
            // An item can carry only one submenu. The group name must be new, so the host's own
            // group names are refused too.
            if (parent == nullptr || !parent->submenu.empty())
                result = kBadParameterErr;
            else if (MenuGroupExists(h, groupName))
                result = kBadParameterErr;
            if (result == kNoErr) {
                // The new group records its parent item's id. The item records the group's name in
                // submenu, which blocks a second submenu.
                MenuGroupRecord g{h->NewObjectId(), groupName, parent->id};
                h->menuGroups.push_back(g);
                parent->submenu = groupName;
                *group = h->ToHandle<MenuGroupHandle>(g.id);
            }
            LogCall(*h, "AddMenuGroupAsSubMenu",
                    {{"group", groupName}, {"item", parent ? parent->name : ""}}, result);
            return result;
        });
    },
    .EnableItem = [](MenuItemHandle item) -> HostErr {
        return WithMenuItem(item, [&](HostApp*, MenuItemRecord& r) {
            r.enabled = true;
            return kNoErr;
        });
    },
    .DisableItem = [](MenuItemHandle item) -> HostErr {
        return WithMenuItem(item, [&](HostApp*, MenuItemRecord& r) {
            r.enabled = false;
            return kNoErr;
        });
    },
    .CheckItem = [](MenuItemHandle item, bool checked) -> HostErr {
        return WithMenuItem(item, [&](HostApp*, MenuItemRecord& r) {
            r.checked = checked;
            return kNoErr;
        });
    },
    .GetItemText = [](MenuItemHandle item, UnicodeString* text) -> HostErr {
        return WithMenuItem(item, [&](HostApp*, MenuItemRecord& r) {
            // A bad handle is reported before a null text pointer, because the lookup runs first.
            if (text == nullptr) return kBadParameterErr;
            *text = FromUtf8(r.text);
            return kNoErr;
        });
    },
    .GetUpdateFlags = [](std::int32_t* flags) -> HostErr {
        if (flags == nullptr) return kBadParameterErr;
        *flags = 0;
        return kNoErr;
    },
};

}  // namespace

const MenuSuite* MenuTable() { return &kMenu; }

}  // namespace hostsim::impl
