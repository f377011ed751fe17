// The scenario lines that act on native windows: mouse and keys for a dialog or a picked window,
// the simulated clock, pictures of windows and the panels' flyout menus.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "hostsim/Scenario.h"
#include "platform/Control.h"
#include "platform/WindowMessages.h"
#include "platform/Windows.h"

namespace hostsim {
namespace {

// How long "ui settle" waits at most for the worker threads, in real time.
constexpr auto kSettleLimit = std::chrono::seconds(30);
// The interval at which "ui settle" polls the worker count, pumping messages between polls.
constexpr auto kSettleStep = std::chrono::milliseconds(10);

// True only if the whole text is one number of type T: "12x" fails because parsing stops before
// the end, "" fails, a value out of the range of T fails through ec, and "-1" fails for unsigned
// types.
template <class T>
bool ParseWhole(const std::string& text, T* value)
{
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, *value);
    return !text.empty() && ec == std::errc() && at == end;
}

struct KeyName {
    std::string_view name;
    std::uint32_t key;
};

// Names are matched exactly, in lower case, before the single letter or digit cases of KeyOf.
constexpr KeyName kKeyNames[] = {
    {"tab", platform::VK_TAB},
    {"enter", platform::VK_RETURN},
    {"escape", platform::VK_ESCAPE},
    {"backspace", platform::VK_BACK},
    {"delete", platform::VK_DELETE},
    {"space", platform::VK_SPACE},
    {"up", platform::VK_UP},
    {"down", platform::VK_DOWN},
    {"left", platform::VK_LEFT},
    {"right", platform::VK_RIGHT},
    {"home", platform::VK_HOME},
    {"end", platform::VK_END},
    {"period", platform::VK_OEM_PERIOD},
    {"minus", platform::VK_OEM_MINUS},
};

// The key of a name: a name of the table, or one letter or digit.
std::optional<std::uint32_t> KeyOf(const std::string& name)
{
    for (const KeyName& k : kKeyNames) {
        if (k.name == name) return k.key;
    }
    // A lower-case letter gives the code of its upper-case form, e.g. "q" gives 'q' - 'a' + 'A' =
    // 'Q'; an upper-case "Q" matches nothing and gives no key.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        return static_cast<std::uint32_t>(name[0] - 'a' + 'A');
    }
    // A digit keeps its own character code, e.g. "7" gives '7'.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        return static_cast<std::uint32_t>(name[0]);
    }
    return std::nullopt;
}

// The first control with the id under the window (depth first, in creation order), preferring a
// visible one.
platform::WindowHandle FindControl(platform::WindowHandle window, std::int32_t id)
{
    // The first hidden match is kept only as a fallback, returned when no visible control has the
    // id.
    platform::WindowHandle hidden = nullptr;
    std::vector<platform::WindowHandle> stack = platform::GetChildWindows(window);
    // The stack is popped from the back, so reversing it makes the first child come off first.
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        const platform::WindowHandle w = stack.back();
        stack.pop_back();
        if (platform::GetDlgCtrlID(w) == id) {
            if (platform::IsWindowVisible(w)) return w;
            if (!hidden) hidden = w;
        }
        std::vector<platform::WindowHandle> children = platform::GetChildWindows(w);
        // Children go on in reverse so a window's subtree is searched before its later siblings,
        // which keeps the depth-first creation order.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return hidden;
}

std::string Quoted(platform::WindowHandle window)
{
    return "'" + platform::GetWindowTitle(window) + "'";
}

}  // namespace

bool ScenarioRunner::WritePng(platform::WindowHandle window, const std::string& file,
                              std::string* error) const
{
    const std::filesystem::path path = PathOf(file);
    std::error_code ec;
    // A failure here is ignored; if the folder is missing, SaveWindowPng fails and its reason is
    // reported instead.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::string why;
    if (!platform::control::SaveWindowPng(window, path, &why)) {
        *error = "cannot write " + file + ": " + why;
        return false;
    }
    return true;
}

bool ScenarioRunner::Ui(const std::vector<std::string>& t, std::string* error)
{
    const std::string& sub = t[1];
    if (sub == "window") {
        // While a modal dialog is open every line acts on the dialog, so picking another window
        // then is refused.
        if (modalDialog_ != nullptr) {
            *error = "ui window picks a window outside dialogs; inside one the lines act on it";
            return false;
        }
        const platform::WindowHandle window = platform::FindTopLevelWindow(std::nullopt, t[2]);
        if (window == nullptr) {
            *error = "ui window: no window titled '" + t[2] + "'";
            return false;
        }
        uiWindow_ = window;
        return true;
    }
    // The open dialog takes precedence over the window picked with "ui window".
    const platform::WindowHandle target = modalDialog_ != nullptr ? modalDialog_ : uiWindow_;
    // IsWindow also rejects a picked window that has since been destroyed, and a target that was
    // never set.
    if (!platform::IsWindow(target)) {
        *error = "ui " + sub +
                 " needs a window: run it inside a dialog or pick one with 'ui window TITLE'";
        return false;
    }
    // The centre of a control of the target, in the target's client coordinates.
    auto control = [&](const std::string& idText,
                       platform::WindowHandle* found) -> std::optional<platform::Point> {
        std::int32_t id = 0;
        if (!ParseWhole(idText, &id)) {
            *error = "ui " + sub + ": '" + idText + "' is not a control id";
            return std::nullopt;
        }
        const platform::WindowHandle w = FindControl(target, id);
        // FindControl may hand back a hidden control as a fallback, and that is refused here like
        // a missing one.
        if (w == nullptr || !platform::IsWindowVisible(w)) {
            *error = "ui " + sub + ": the window " + Quoted(target) + " shows no control " + idText;
            return std::nullopt;
        }
        if (found) *found = w;
        const platform::Rect client = *platform::GetClientRect(w);
        // The control's client centre, e.g. (40,12) for an 80 by 24 control, mapped into the
        // target's client coordinates.
        return platform::MapWindowPoint(w, target, {client.right / 2, client.bottom / 2});
    };

    bool ok = true;
    if (sub == "click" || sub == "hover") {
        std::optional<platform::Point> at;
        const std::size_t comma = t[2].find(',');
        // Only hover takes raw "X,Y" target coordinates; click always reads a control id, so
        // "10,20" fails as a control id for click.
        if (sub == "hover" && comma != std::string::npos) {
            platform::Point p;
            if (!ParseWhole(t[2].substr(0, comma), &p.x) ||
                !ParseWhole(t[2].substr(comma + 1), &p.y)) {
                *error = "ui hover: X,Y expected, got '" + t[2] + "'";
                return false;
            }
            at = p;
        } else {
            at = control(t[2], nullptr);
        }
        if (!at) return false;
        // A false result from either call is reported as a point outside the target.
        ok = sub == "click" ? platform::control::ClickMouse(target, *at)
                            : platform::control::MoveMouse(target, *at);
        if (!ok) *error = "ui " + sub + ": the point lies outside the window " + Quoted(target);
    } else if (sub == "type") {
        ok = platform::control::TypeText(t[2]);
        if (!ok) *error = "ui type: no window has the keyboard focus";
    } else if (sub == "key") {
        const std::optional<std::uint32_t> key = KeyOf(t[2]);
        bool shift = false, ctrl = false;
        // Modifiers are checked before the key, so a bad modifier is reported even when the key
        // name is also unknown.
        for (std::size_t i = 3; i < t.size(); ++i) {
            if (t[i] == "shift")
                shift = true;
            else if (t[i] == "ctrl")
                ctrl = true;
            else {
                *error = "ui key: unknown modifier '" + t[i] + "' (shift or ctrl)";
                return false;
            }
        }
        if (!key) {
            *error = "ui key: unknown key '" + t[2] +
                     "' (tab, enter, escape, backspace, delete, space, up, down, left, right, "
                     "home, end, period, minus, a letter or a digit)";
            return false;
        }
        ok = platform::control::PressKey(*key, shift, ctrl);
        if (!ok) *error = "ui key: no window has the keyboard focus";
    } else if (sub == "select") {
        platform::WindowHandle list = nullptr;
        std::int32_t index = 0;
        // The lambda has already written the error when it fails, and on success it stores the
        // found control in list.
        if (!control(t[2], &list)) return false;
        if (!ParseWhole(t[3], &index) || !platform::control::ChooseComboItem(list, index)) {
            *error = "ui select: control " + t[2] + " is no list with an item " + t[3];
            return false;
        }
    } else if (sub == "wait") {
        std::uint64_t ms = 0;
        if (!ParseWhole(t[2], &ms)) {
            *error = "ui wait: '" + t[2] + "' is not a number of milliseconds";
            return false;
        }
        // Only the simulated clock moves forward; no real time passes here.
        platform::control::AdvanceTime(ms);
    } else if (sub == "settle") {
        // Messages are pumped once, then again every 10 ms while any worker thread runs, giving up
        // after 30 s of real time.
        const auto until = std::chrono::steady_clock::now() + kSettleLimit;
        platform::control::PumpMessages();
        while (platform::control::RunningWorkers() > 0) {
            if (std::chrono::steady_clock::now() > until) {
                *error = "ui settle: worker threads still run after 30 s";
                return false;
            }
            std::this_thread::sleep_for(kSettleStep);
            platform::control::PumpMessages();
        }
    } else if (sub == "save-window") {
        // The picture is taken of the same target as the other subcommands: the open dialog or the
        // picked window.
        ok = WritePng(target, t[2], error);
    }
    // Every subcommand that reaches this point pumps messages once more, including a failed click,
    // key, type or save.
    platform::control::PumpMessages();
    return ok;
}

bool ScenarioRunner::SaveWindow(const std::vector<std::string>& t, std::string* error)
{
    // The window is found by its title alone, independent of any open dialog or picked window.
    const platform::WindowHandle window = platform::FindTopLevelWindow(std::nullopt, t[1]);
    if (window == nullptr) {
        *error = "save-window: no window titled '" + t[1] + "'";
        return false;
    }
    return WritePng(window, t[2], error);
}

bool ScenarioRunner::Flyout(const std::vector<std::string>& t, std::string* error)
{
    if (!RequirePlugin(t[0], error)) return false;
    std::uint32_t item = 0;
    if (!ParseWhole(t[2], &item)) {
        *error = "flyout: '" + t[2] + "' is not an item number";
        return false;
    }
    // Destroyed panels are skipped, and only the first live panel whose panelId matches gets the
    // item.
    for (const PanelRecord& panel : host_.panels) {
        if (panel.destroyed || panel.panelId != t[1]) continue;
        if (!host_.ChooseFlyoutItem(panel.id, item)) {
            *error = "flyout: the panel '" + t[1] + "' has no flyout handler";
            return false;
        }
        platform::control::PumpMessages();
        return true;
    }
    *error = "flyout: no panel '" + t[1] + "'";
    return false;
}

}  // namespace hostsim
