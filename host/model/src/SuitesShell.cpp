// The shell suites: plug-in access, notifiers, alerts and cursors, folders, strings, menus,
// tools, annotators and the recording drawer, undo, panels, timers, themes and the panel
// extensions. The action manager is in SuitesPlaced.cpp.

#include <algorithm>

#include "HostLog.h"
#include "SuiteImpl.h"
#include "platform/CodePage.h"
#include "platform/Control.h"
#include "platform/Windows.h"

namespace hostsim::impl {

std::string ToUtf8(const UnicodeString& s) { return platform::Utf16ToUtf8(s.units); }

UnicodeString FromUtf8(const std::string& s) { return UnicodeString{platform::Utf8ToUtf16(s)}; }

namespace {

// ---- Access, plug-in name, notifiers

const AccessSuite kAccess = {
    .AcquirePlugin = [](PluginRef plugin, AccessRef* access) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (access == nullptr || plugin != h->PluginReference()) return kBadParameterErr;
            ++h->keepLoadedLocks;
            *access = h->ToHandle<AccessRef>(h->FromHandle(plugin));
            return kNoErr;
        });
    },
    .ReleasePlugin = [](AccessRef access) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (h->FromHandle(access) == 0 || h->keepLoadedLocks <= 0) return kBadParameterErr;
            --h->keepLoadedLocks;
            return kNoErr;
        });
    },
};

const PluginSuite kPlugin = {
    .SetPluginName = [](PluginRef plugin, const char* name) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (name == nullptr || plugin != h->PluginReference()) return kBadParameterErr;
            h->pluginName = name;
            return kNoErr;
        });
    },
    .GetPluginName = [](PluginRef plugin, std::string* name) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (name == nullptr || plugin != h->PluginReference()) return kBadParameterErr;
            *name = h->pluginName;
            return kNoErr;
        });
    },
};

const NotifierSuite kNotifier = {
    .AddNotifier = [](PluginRef plugin, const char* name, const char* type,
                      NotifierHandle* notifier) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (name == nullptr || type == nullptr || notifier == nullptr) return kBadParameterErr;
            NotifierRecord r{h->NewObjectId(), name, type};
            h->notifiers.push_back(r);
            *notifier = h->ToHandle<NotifierHandle>(r.id);
            LogCall(*h, "AddNotifier", {{"name", name}, {"type", type}}, kNoErr);
            return kNoErr;
        });
    },
};

// ---- Alerts and cursors

const UserSuite kUser = {
    .MessageAlert = [](const UnicodeString& text) -> HostErr {
        return WithHost([&](HostApp* h) {
            h->alerts.push_back(ToUtf8(text));
            LogCall(*h, "MessageAlert", {{"text", h->alerts.back()}}, kNoErr);
            return kNoErr;
        });
    },
    .CreateCursorResourceManager = [](PluginRef plugin, CursorResourceManager* manager) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (manager == nullptr || plugin != h->PluginReference()) return kBadParameterErr;
            h->cursorManagers.push_back(h->NewObjectId());
            *manager = h->ToHandle<CursorResourceManager>(h->cursorManagers.back());
            return kNoErr;
        });
    },
    .DisposeCursorResourceManager = [](CursorResourceManager manager) -> HostErr {
        return WithHost([&](HostApp* h) {
            auto& m = h->cursorManagers;
            auto it = std::find(m.begin(), m.end(), h->FromHandle(manager));
            if (it == m.end()) return kBadParameterErr;
            m.erase(it);
            return kNoErr;
        });
    },
    .SetCursor = [](std::int32_t cursorId, CursorResourceManager manager) -> HostErr {
        return WithHost([&](HostApp* h) {
            const auto& m = h->cursorManagers;
            if (std::find(m.begin(), m.end(), h->FromHandle(manager)) == m.end())
                return kBadParameterErr;
            h->currentCursor = cursorId;
            return kNoErr;
        });
    },
    .GetDirectoryDialog = AnswerDirectoryDialog,
    .GetFileDialog = AnswerFileDialog,
};

const FoldersSuite kFolders = {
    .FindFolder = [](std::int32_t type, bool createFolder, UnicodeString* path) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (path == nullptr) return kBadParameterErr;
            if (type == kPluginsFolderType) {
                *path = FromUtf8(h->PluginsFolder());
                return kNoErr;
            }
            if (type == kMyDocumentsFolderType) {
                *path = FromUtf8(kDocumentsFolder);
                return kNoErr;
            }
            return kNotFoundErr;
        });
    },
};

const UnicodeStringSuite kUnicodeString = {
    .Initialize = [](UnicodeString* target, const std::string& text,
                     std::int32_t encoding) -> HostErr {
        if (target == nullptr) return kBadParameterErr;
        if (encoding == kUtf8Encoding)
            target->units = platform::Utf8ToUtf16(text);
        else if (encoding == kPlatformEncoding)
            target->units = platform::AnsiCodePageToUtf16(text);
        else
            return kBadParameterErr;
        return kNoErr;
    },
    .GetAs = [](const UnicodeString& source, std::int32_t encoding, std::string* text) -> HostErr {
        if (text == nullptr) return kBadParameterErr;
        if (encoding == kUtf8Encoding)
            *text = platform::Utf16ToUtf8(source.units);
        else if (encoding == kPlatformEncoding)
            *text = platform::Utf16ToAnsiCodePage(source.units);
        else
            return kBadParameterErr;
        return kNoErr;
    },
    .Localize = [](const char* key, UnicodeString* text) -> HostErr {
        if (key == nullptr || text == nullptr) return kBadParameterErr;
        const std::string k = key;
        const auto eq = k.find('=');
        *text = FromUtf8(eq == std::string::npos ? k : k.substr(eq + 1));
        return kNoErr;
    },
};

// ---- Menus

// The host's own menu groups that plug-ins may add items to.
bool IsHostMenuGroup(const std::string& name)
{
    static const char* const groups[] = {"Edit",   "File", "Object", "Type", "Select",
                                         "Effect", "View", "Window", "Help"};
    return std::any_of(std::begin(groups), std::end(groups),
                       [&](const char* g) { return name == g; });
}

bool MenuGroupExists(HostApp* h, const std::string& name)
{
    if (IsHostMenuGroup(name)) return true;
    return std::any_of(h->menuGroups.begin(), h->menuGroups.end(),
                       [&](const MenuGroupRecord& g) { return g.name == name; });
}

MenuItemRecord* MenuItemOf(HostApp* h, MenuItemHandle item)
{
    return h->FindMenuItem(h->FromHandle(item));
}

template <class F>
HostErr WithMenuItem(MenuItemHandle item, F f)
{
    return WithObject([&](HostApp* h) { return MenuItemOf(h, item); }, kBadParameterErr, f);
}

const MenuSuite kMenu = {
    .AddMenuItem = [](PluginRef plugin, const char* name, const MenuData* data,
                      std::int32_t options, MenuItemHandle* item) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (name == nullptr || data == nullptr || data->groupName == nullptr || item == nullptr)
                return kBadParameterErr;
            HostErr result = kNoErr;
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
            if (parent == nullptr || !parent->submenu.empty())
                result = kBadParameterErr;
            else if (MenuGroupExists(h, groupName))
                result = kBadParameterErr;
            if (result == kNoErr) {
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

// ---- Tools

const ToolSuite kTool = {
    .AddTool = [](PluginRef plugin, const char* name, const AddToolData* data, std::int32_t options,
                  ToolHandle* tool) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (name == nullptr || data == nullptr || tool == nullptr) return kBadParameterErr;
            ToolRecord r;
            r.id = h->NewObjectId();
            r.name = name;
            r.title = ToUtf8(data->title);
            r.tooltip = ToUtf8(data->tooltip);
            r.icon = data->normalIconId;
            r.darkIcon = data->darkIconId;
            r.iconType = data->iconType;
            r.options = options;
            r.number = static_cast<std::int16_t>(h->tools.size());
            HostErr result = kNoErr;
            auto place = [&](std::int16_t sameAs, std::int32_t ToolRecord::*field) {
                if (sameAs == kNewToolGroupOrSet) {
                    std::int32_t next = 0;
                    for (const ToolRecord& t : h->tools) next = std::max(next, t.*field + 1);
                    r.*field = next;
                    return;
                }
                if (sameAs < 0 || static_cast<std::size_t>(sameAs) >= h->tools.size()) {
                    result = kBadParameterErr;
                    return;
                }
                r.*field = h->tools[static_cast<std::size_t>(sameAs)].*field;
            };
            place(data->sameGroupAs, &ToolRecord::group);
            place(data->sameToolsetAs, &ToolRecord::toolset);
            if (h->FindToolByName(name) != nullptr) result = kBadParameterErr;
            if (result == kNoErr) {
                h->tools.push_back(r);
                *tool = h->ToHandle<ToolHandle>(r.id);
            }
            LogCall(*h, "AddTool",
                    {{"name", name},
                     {"title", r.title},
                     {"tooltip", r.tooltip},
                     {"group", std::to_string(r.group)}},
                    result);
            return result;
        });
    },
    .GetToolNumberFromName = [](const char* name, std::int16_t* number) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (name == nullptr || number == nullptr) return kBadParameterErr;
            for (const ToolRecord& t : h->tools) {
                if (t.name == name) {
                    *number = t.number;
                    return kNoErr;
                }
            }
            return kNotFoundErr;
        });
    },
    .SetSelectedToolByName = [](const char* name) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (name == nullptr) return kBadParameterErr;
            const ToolRecord* t = h->FindToolByName(name);
            h->selectedTool = t != nullptr ? t->id : 0;
            h->selectedToolName = name;
            LogCall(*h, "SetSelectedToolByName", {{"name", name}}, kNoErr);
            return kNoErr;
        });
    },
    .GetSelectedTool = [](ToolHandle* tool) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (tool == nullptr) return kBadParameterErr;
            *tool = h->ToHandle<ToolHandle>(h->selectedTool);
            return kNoErr;
        });
    },
};

// ---- Annotators and the drawer

const AnnotatorSuite kAnnotator = {
    .AddAnnotator = [](PluginRef plugin, const char* name, AnnotatorHandle* annotator) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (name == nullptr || annotator == nullptr) return kBadParameterErr;
            AnnotatorRecord r{h->NewObjectId(), name, false};
            h->annotators.push_back(r);
            *annotator = h->ToHandle<AnnotatorHandle>(r.id);
            LogCall(*h, "AddAnnotator", {{"name", name}}, kNoErr);
            return kNoErr;
        });
    },
    .SetAnnotatorActive = [](AnnotatorHandle annotator, bool active) -> HostErr {
        return WithRecord(&HostApp::annotators, annotator, [&](HostApp*, AnnotatorRecord& r) {
            r.active = active;
            return kNoErr;
        });
    },
    .InvalAnnotationRect = [](DocumentViewHandle view, const ViewRect* rect) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (rect == nullptr) return kBadParameterErr;
            h->invalidatedRects.push_back(*rect);
            return kNoErr;
        });
    },
};

// The drawer's state, or null when the handle is no drawer of this host.
DrawCall* DrawerOf(HostApp* h, AnnotatorDrawerHandle drawer)
{
    if (h->FromHandle(drawer) == 0) return nullptr;
    return &h->drawerState;
}

// change(host, drawer state) for a drawer of this host; kBadParameterErr for any other handle.
template <class F>
HostErr SetState(AnnotatorDrawerHandle drawer, F change)
{
    return WithObject([&](HostApp* h) { return DrawerOf(h, drawer); }, kBadParameterErr, change);
}

// Records one drawing call in the drawer's state; fill sets what the call draws.
HostErr Record(AnnotatorDrawerHandle drawer, const char* op, void (*fill)(DrawCall&, const void*),
               const void* arg)
{
    return SetState(drawer, [&](HostApp* h, DrawCall& state) {
        DrawCall call = state;
        call.op = op;
        fill(call, arg);
        h->drawing.push_back(std::move(call));
        return kNoErr;
    });
}

const AnnotatorDrawerSuite kDrawer = {
    .SetColor = [](AnnotatorDrawerHandle drawer, const RgbColor* color) -> HostErr {
        return SetState(drawer, [&](HostApp*, DrawCall& s) {
            if (color == nullptr) return kBadParameterErr;
            s.color = *color;
            return kNoErr;
        });
    },
    .SetLineWidth = [](AnnotatorDrawerHandle drawer, double width) -> HostErr {
        return SetState(drawer, [&](HostApp*, DrawCall& s) {
            s.width = width;
            return kNoErr;
        });
    },
    .SetLineDashed = [](AnnotatorDrawerHandle drawer, bool dashed) -> HostErr {
        return SetState(drawer, [&](HostApp*, DrawCall& s) {
            s.dashed = dashed;
            return kNoErr;
        });
    },
    .SetLineDashedEx = [](AnnotatorDrawerHandle drawer, const float* dashes,
                          std::int32_t count) -> HostErr {
        return SetState(drawer, [&](HostApp*, DrawCall& s) {
            if (count < 0 || (count > 0 && dashes == nullptr)) return kBadParameterErr;
            s.dashes.assign(dashes, dashes + count);
            return kNoErr;
        });
    },
    .DrawLine = [](AnnotatorDrawerHandle drawer, ViewPoint start, ViewPoint end) -> HostErr {
        const ViewPoint pts[2] = {start, end};
        return Record(
            drawer, "line",
            [](DrawCall& c, const void* a) {
                const auto* p = static_cast<const ViewPoint*>(a);
                c.start = p[0];
                c.points = {p[1]};
            },
            pts);
    },
    .DrawRect = [](AnnotatorDrawerHandle drawer, ViewRect rect, bool fill) -> HostErr {
        const std::pair<ViewRect, bool> arg{rect, fill};
        return Record(
            drawer, "rect",
            [](DrawCall& c, const void* a) {
                const auto* p = static_cast<const std::pair<ViewRect, bool>*>(a);
                c.rect = p->first;
                c.fill = p->second;
            },
            &arg);
    },
    .DrawEllipse = [](AnnotatorDrawerHandle drawer, ViewRect rect, bool fill) -> HostErr {
        const std::pair<ViewRect, bool> arg{rect, fill};
        return Record(
            drawer, "ellipse",
            [](DrawCall& c, const void* a) {
                const auto* p = static_cast<const std::pair<ViewRect, bool>*>(a);
                c.rect = p->first;
                c.fill = p->second;
            },
            &arg);
    },
    .DrawBezier = [](AnnotatorDrawerHandle drawer, ViewPoint start, const ViewPoint* triples,
                     std::int32_t count, bool fill) -> HostErr {
        if (count < 0 || (count > 0 && triples == nullptr)) return kBadParameterErr;
        DrawCall arg;
        arg.start = start;
        arg.points.assign(triples, triples + 3 * static_cast<std::size_t>(count));
        arg.fill = fill;
        return Record(
            drawer, "bezier",
            [](DrawCall& c, const void* a) {
                const auto* p = static_cast<const DrawCall*>(a);
                c.start = p->start;
                c.points = p->points;
                c.fill = p->fill;
            },
            &arg);
    },
    .DrawText = [](AnnotatorDrawerHandle drawer, const UnicodeString& text, ViewPoint at,
                   bool highlight) -> HostErr {
        DrawCall arg;
        arg.text = ToUtf8(text);
        arg.start = at;
        arg.highlight = highlight;
        return Record(
            drawer, "text",
            [](DrawCall& c, const void* a) {
                const auto* p = static_cast<const DrawCall*>(a);
                c.text = p->text;
                c.start = p->start;
                c.highlight = p->highlight;
            },
            &arg);
    },
    .DrawTextAligned = [](AnnotatorDrawerHandle drawer, const UnicodeString& text, ViewRect rect,
                          std::int32_t horizontal, std::int32_t vertical, bool final) -> HostErr {
        DrawCall arg;
        arg.text = ToUtf8(text);
        arg.rect = rect;
        arg.alignH = horizontal;
        arg.alignV = vertical;
        arg.final = final;
        return Record(
            drawer, "alignedText",
            [](DrawCall& c, const void* a) {
                const auto* p = static_cast<const DrawCall*>(a);
                c.text = p->text;
                c.rect = p->rect;
                c.alignH = p->alignH;
                c.alignV = p->alignV;
                c.final = p->final;
            },
            &arg);
    },
    .SetFontSize = [](AnnotatorDrawerHandle drawer, double size) -> HostErr {
        return SetState(drawer, [&](HostApp*, DrawCall& s) {
            s.fontSize = size;
            return kNoErr;
        });
    },
    .SetFontPreset = [](AnnotatorDrawerHandle drawer, std::int32_t preset) -> HostErr {
        return SetState(drawer, [&](HostApp*, DrawCall& s) {
            s.fontPreset = preset;
            s.font = 0;
            return kNoErr;
        });
    },
    .SetFontByFontKey = [](AnnotatorDrawerHandle drawer, FontKey font) -> HostErr {
        return SetState(drawer, [&](HostApp* h, DrawCall& s) {
            const ObjectId id = h->FromHandle(font);
            if (h->FindFont(id) == nullptr) return kBadParameterErr;
            s.font = id;
            return kNoErr;
        });
    },
    .GetTextBounds = [](AnnotatorDrawerHandle drawer, const UnicodeString& text, ViewPoint at,
                        ViewRect* bounds) -> HostErr {
        return SetState(drawer, [&](HostApp*, DrawCall& s) {
            if (bounds == nullptr) return kBadParameterErr;
            const auto width = static_cast<std::int32_t>(
                0.6 * s.fontSize * static_cast<double>(text.units.size()) + 0.5);
            const auto height = static_cast<std::int32_t>(s.fontSize + 0.5);
            *bounds = {at.x, at.y - height, at.x + width, at.y};
            return kNoErr;
        });
    },
};

// ---- Undo

const UndoSuite kUndo = {
    .UndoChanges = []() -> HostErr {
        return WithHost([&](HostApp* h) {
            h->UndoChanges();
            LogCall(*h, "UndoChanges", {}, kNoErr);
            return kNoErr;
        });
    },
    .SetUndoText = [](const UnicodeString& undoText, const UnicodeString& redoText) -> HostErr {
        return WithHost([&](HostApp* h) {
            h->Journal().undoText = ToUtf8(undoText);
            h->Journal().redoText = ToUtf8(redoText);
            LogCall(*h, "SetUndoText",
                    {{"undo", h->Journal().undoText}, {"redo", h->Journal().redoText}}, kNoErr);
            return kNoErr;
        });
    },
    .SuspendUndoRecording = []() -> HostErr {
        return WithHost([&](HostApp* h) {
            h->undoRecordingSuspended = true;
            LogCall(*h, "SuspendUndoRecording", {}, kNoErr);
            return kNoErr;
        });
    },
    .ResumeUndoRecording = []() -> HostErr {
        return WithHost([&](HostApp* h) {
            h->undoRecordingSuspended = false;
            LogCall(*h, "ResumeUndoRecording", {}, kNoErr);
            return kNoErr;
        });
    },
};

// ---- Panels

PanelRecord* LivePanel(HostApp* h, PanelHandle panel)
{
    PanelRecord* p = h->FindPanel(h->FromHandle(panel));
    return (p != nullptr && !p->destroyed) ? p : nullptr;
}

// f(host, panel) for a panel not destroyed; kBadParameterErr for any other handle.
template <class F>
HostErr WithPanel(PanelHandle panel, F f)
{
    return WithObject([&](HostApp* h) { return LivePanel(h, panel); }, kBadParameterErr, f);
}

const PanelSuite kPanel = {
    .Create = [](PluginRef plugin, const UnicodeString& id, const UnicodeString& title,
                 std::int32_t stateCount, PanelSize minSize, bool resizable,
                 FlyoutMenuHandle flyout, void* userData, PanelHandle* panel) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (panel == nullptr || minSize.width < 0 || minSize.height < 0)
                return kBadParameterErr;
            PanelRecord r;
            r.id = h->NewObjectId();
            r.panelId = ToUtf8(id);
            r.title = ToUtf8(title);
            r.states = stateCount;
            r.minSize = minSize;
            r.size = minSize;
            r.resizable = resizable;
            r.flyout = h->FromHandle(flyout);
            r.userData = userData;
            r.window = platform::control::AddTopLevelWindow("HostPanel", r.title,
                                                            {0, 0, minSize.width, minSize.height});
            h->panels.push_back(r);
            *panel = h->ToHandle<PanelHandle>(r.id);
            LogCall(*h, "PanelCreate", {{"id", r.panelId}, {"title", r.title}}, kNoErr);
            return kNoErr;
        });
    },
    .Destroy = [](PanelHandle panel) -> HostErr {
        return WithPanel(panel, [&](HostApp* h, PanelRecord& p) {
            if (p.window != nullptr) platform::DestroyWindow(p.window);
            p.window = nullptr;
            p.destroyed = true;
            p.shown = false;
            LogCall(*h, "PanelDestroy", {{"id", p.panelId}}, kNoErr);
            return kNoErr;
        });
    },
    .Show = [](PanelHandle panel, bool show) -> HostErr {
        return WithPanel(panel, [&](HostApp* h, PanelRecord& p) {
            p.shown = show;
            LogCall(*h, "PanelShow", {{"id", p.panelId}, {"show", show ? "true" : "false"}},
                    kNoErr);
            return kNoErr;
        });
    },
    .IsShown = [](PanelHandle panel, bool* shown) -> HostErr {
        return WithPanel(panel, [&](HostApp*, PanelRecord& p) {
            if (shown == nullptr) return kBadParameterErr;
            *shown = p.shown;
            return kNoErr;
        });
    },
    .GetUserData = [](PanelHandle panel, void** userData) -> HostErr {
        return WithPanel(panel, [&](HostApp*, PanelRecord& p) {
            if (userData == nullptr) return kBadParameterErr;
            *userData = p.userData;
            return kNoErr;
        });
    },
    .GetPlatformWindow = [](PanelHandle panel, PlatformWindowHandle* window) -> HostErr {
        return WithPanel(panel, [&](HostApp*, PanelRecord& p) {
            if (window == nullptr) return kBadParameterErr;
            *window = p.window;
            return kNoErr;
        });
    },
    .SetTitle = [](PanelHandle panel, const UnicodeString& title) -> HostErr {
        return WithPanel(panel, [&](HostApp*, PanelRecord& p) {
            p.title = ToUtf8(title);
            if (p.window != nullptr) platform::SetWindowTitle(p.window, p.title);
            return kNoErr;
        });
    },
    .SetSize = [](PanelHandle panel, PanelSize size) -> HostErr {
        return WithPanel(panel, [&](HostApp*, PanelRecord& p) {
            if (size.width < 0 || size.height < 0) return kBadParameterErr;
            // The minimum size bounds the user's resizing only; the window takes the new size.
            p.size = size;
            if (p.window != nullptr) {
                const std::optional<platform::Rect> r = platform::GetWindowRect(p.window);
                if (r) {
                    platform::MoveWindow(p.window, r->left, r->top, size.width, size.height, true);
                }
            }
            return kNoErr;
        });
    },
    .GetSize = [](PanelHandle panel, PanelSize* size) -> HostErr {
        return WithPanel(panel, [&](HostApp*, PanelRecord& p) {
            if (size == nullptr) return kBadParameterErr;
            *size = p.size;
            return kNoErr;
        });
    },
    .SetFlyoutMenuHandler = [](PanelHandle panel, PanelFlyoutHandler handler) -> HostErr {
        return WithPanel(panel, [&](HostApp*, PanelRecord& p) {
            p.flyoutHandler = handler;
            return kNoErr;
        });
    },
};

const PanelFlyoutMenuSuite kFlyout = {
    .Create = [](FlyoutMenuHandle* flyout) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (flyout == nullptr) return kBadParameterErr;
            h->flyouts.push_back({h->NewObjectId(), {}});
            *flyout = h->ToHandle<FlyoutMenuHandle>(h->flyouts.back().id);
            return kNoErr;
        });
    },
    .AppendItem = [](FlyoutMenuHandle flyout, std::uint32_t itemId,
                     const UnicodeString& text) -> HostErr {
        return WithRecord(&HostApp::flyouts, flyout, [&](HostApp*, FlyoutRecord& f) {
            f.items.emplace_back(itemId, ToUtf8(text));
            return kNoErr;
        });
    },
};

// ---- Timers, themes, panel extensions

const TimerSuite kTimer = {
    .AddTimer = [](PluginRef plugin, const char* name, std::int32_t periodTicks,
                   TimerHandle* timer) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (name == nullptr || timer == nullptr || periodTicks < 0) return kBadParameterErr;
            h->timers.push_back({h->NewObjectId(), name, periodTicks, true});
            *timer = h->ToHandle<TimerHandle>(h->timers.back().id);
            LogCall(*h, "AddTimer", {{"name", name}}, kNoErr);
            return kNoErr;
        });
    },
    .SetTimerActive = [](TimerHandle timer, bool active) -> HostErr {
        return WithRecord(&HostApp::timers, timer, [&](HostApp*, TimerRecord& t) {
            t.active = active;
            return kNoErr;
        });
    },
};

const UserInterfaceThemeSuite kTheme = {
    .GetUIThemeColor = [](std::int32_t kind, std::int32_t state, ThemeColor* color) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (color == nullptr || kind < 0 || state < 0) return kBadParameterErr;
            // Grays that differ by kind and state, so that tests can tell them apart: dark ones
            // from 0.2 up, or light ones from 0.9 down; the texts (states 1 and 3) stand out
            // against them: light ones from 0.9 down, or dark ones from 0.1 up.
            const double step =
                0.05 * static_cast<double>(kind % 10) + 0.01 * static_cast<double>(state % 10);
            const bool text = state == 1 || state == 3;
            const bool dark = h->lightUiTheme == text;
            const double v = dark ? (text ? 0.1 : 0.2) + step : 0.9 - step;
            *color = {1.0, v, v, v};
            return kNoErr;
        });
    },
};

const CsxsExtensionSuite kCsxs = {
    .SetExtensionVisible = [](const char* extensionId, bool visible) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (extensionId == nullptr) return kBadParameterErr;
            h->extensionsShown[extensionId] = visible;
            h->extensionVisibility.emplace_back(extensionId, visible);
            LogCall(*h, "SetExtensionVisible",
                    {{"extension", extensionId}, {"visible", visible ? "true" : "false"}}, kNoErr);
            return kNoErr;
        });
    },
    .IsExtensionVisible = [](const char* extensionId, bool* visible) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (extensionId == nullptr || visible == nullptr) return kBadParameterErr;
            auto it = h->extensionsShown.find(extensionId);
            *visible = it != h->extensionsShown.end() && it->second;
            return kNoErr;
        });
    },
};

}  // namespace

const AccessSuite* AccessTable() { return &kAccess; }
const PluginSuite* PluginTable() { return &kPlugin; }
const NotifierSuite* NotifierTable() { return &kNotifier; }
const UserSuite* UserTable() { return &kUser; }
const FoldersSuite* FoldersTable() { return &kFolders; }
const UnicodeStringSuite* UnicodeStringTable() { return &kUnicodeString; }
const MenuSuite* MenuTable() { return &kMenu; }
const ToolSuite* ToolTable() { return &kTool; }
const AnnotatorSuite* AnnotatorTable() { return &kAnnotator; }
const AnnotatorDrawerSuite* AnnotatorDrawerTable() { return &kDrawer; }
const UndoSuite* UndoTable() { return &kUndo; }
const PanelSuite* PanelTable() { return &kPanel; }
const PanelFlyoutMenuSuite* PanelFlyoutMenuTable() { return &kFlyout; }
const TimerSuite* TimerTable() { return &kTimer; }
const UserInterfaceThemeSuite* ThemeTable() { return &kTheme; }
const CsxsExtensionSuite* CsxsExtensionTable() { return &kCsxs; }

}  // namespace hostsim::impl
