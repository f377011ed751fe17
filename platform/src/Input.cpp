// Mouse and keyboard input from the harness: the window under a point, clicks, keys with the
// dialog manager, typing and picking from a combo box's list.

#include "platform/CodePage.h"
#include "platform/Control.h"
#include "platform/Dialogs.h"
#include "platform/Gdi.h"
#include "platform/WindowMessages.h"
#include "platform/Windows.h"

#include "WindowState.h"

#include <mutex>
#include <set>

namespace platform {
namespace {

// The set of virtual keys held down, read by GetKeyState.
struct InputState {
    std::mutex mutex;
    std::set<std::uint32_t> down;
};

InputState& State()
{
    static InputState state;
    return state;
}

bool Contains(const Rect& r, Point p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The deepest visible, enabled child under the point (client coordinates of window), the first
// created on top; statics let the mouse through to their parent.
WindowHandle ChildUnder(WindowHandle window, Point point)
{
    // The first child in the list that qualifies wins, and the search goes down into it.
    for (WindowHandle child : GetChildWindows(window)) {
        const auto style = static_cast<std::uint32_t>(GetWindowLongPtr(child, GWL_STYLE));
        if ((style & WS_VISIBLE) == 0 || (style & WS_DISABLED) != 0) continue;
        const std::optional<Point> local = MapWindowPoint(window, child, point);
        const std::optional<Rect> client = GetClientRect(child);
        // The point is mapped into the child's client coordinates, so the test is against the
        // client rectangle at its own origin.
        if (!local || !client || !Contains(*client, *local)) continue;
        // A child transparent to the mouse is passed over, so a later sibling or the parent takes
        // the point.
        if (detail::IsTransparentToMouse(child)) continue;
        return ChildUnder(child, *local);
    }
    return window;
}

// Holds the keys down for the duration of one delivered key.
class HeldKeys {
public:
    // Zeros are skipped by SetKeyDown, so an absent modifier can be passed as 0.
    HeldKeys(std::initializer_list<std::uint32_t> keys) : keys_(keys)
    {
        for (std::uint32_t key : keys_) detail::SetKeyDown(key, true);
    }
    ~HeldKeys()
    {
        for (std::uint32_t key : keys_) detail::SetKeyDown(key, false);
    }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    std::vector<std::uint32_t> keys_;
};

// One key: down, its characters, up; the dialog manager of the modal dialog holding the focus
// takes Tab, Enter and Esc.
bool DeliverKey(std::uint32_t virtualKey, bool shift, bool ctrl, const std::string& characters)
{
    // The focus is the target; without one, the last modal dialog listed takes the key.
    WindowHandle focus = GetFocus();
    const std::vector<WindowHandle> dialogs = control::ModalDialogs();
    WindowHandle dialog = focus ? detail::ModalDialogOf(focus) : nullptr;
    if (!focus && !dialogs.empty()) dialog = dialogs.back();
    const WindowHandle target = focus ? focus : dialog;
    if (!target) return false;

    HeldKeys held{shift ? VK_SHIFT : 0u, ctrl ? VK_CONTROL : 0u, virtualKey};
    // Ctrl bypasses the dialog manager; a key it takes sends no WM_KEYDOWN or WM_CHAR, only
    // WM_KEYUP to a focus that still exists.
    if (dialog && !ctrl && detail::DialogKey(dialog, focus, virtualKey, shift)) {
        if (focus && IsWindow(focus)) SendWindowMessage(focus, WM_KEYUP, virtualKey, 0);
        return true;
    }
    SendWindowMessage(target, WM_KEYDOWN, virtualKey, 1);
    for (char c : characters) {
        // A handler may destroy the target, so each message after the first checks it still
        // exists; bytes go unsigned so high bytes are not negative.
        if (!IsWindow(target)) break;
        SendWindowMessage(target, WM_CHAR, static_cast<unsigned char>(c), 1);
    }
    if (IsWindow(target)) SendWindowMessage(target, WM_KEYUP, virtualKey, 0);
    return true;
}

// The character a key types with the modifiers; empty when it types none.
std::string CharacterOf(std::uint32_t key, bool shift, bool ctrl)
{
    // Ctrl with a letter gives its control code, so Ctrl+C gives 3; otherwise shift picks upper
    // case; digits ignore shift.
    if (key >= 'A' && key <= 'Z') {
        if (ctrl) return std::string(1, static_cast<char>(key - 'A' + 1));
        return std::string(1, static_cast<char>(shift ? key : key - 'A' + 'a'));
    }
    if (ctrl) return {};
    if (key >= '0' && key <= '9') return std::string(1, static_cast<char>(key));
    switch (key) {
        case VK_BACK:
            return "\b";
        case VK_TAB:
            return "\t";
        case VK_RETURN:
            return "\r";
        case VK_ESCAPE:
            return "\x1b";
        case VK_SPACE:
            return " ";
        case VK_OEM_PERIOD:
            return ".";
        case VK_OEM_MINUS:
            return "-";
        default:
            return {};
    }
}

}  // namespace

std::int16_t GetKeyState(std::uint32_t virtualKey)
{
    InputState& state = State();
    std::lock_guard lock(state.mutex);
    // A held key gives the high bit, which is negative as an int16.
    return state.down.count(virtualKey) != 0 ? static_cast<std::int16_t>(0x8000) : 0;
}

namespace detail {

// A set rather than a count: releasing a key clears it even if another hold of it is still open.
void SetKeyDown(std::uint32_t virtualKey, bool down)
{
    if (virtualKey == 0) return;
    InputState& state = State();
    std::lock_guard lock(state.mutex);
    if (down)
        state.down.insert(virtualKey);
    else
        state.down.erase(virtualKey);
}

void ResetInput()
{
    InputState& state = State();
    std::lock_guard lock(state.mutex);
    state.down.clear();
}

}  // namespace detail

namespace control {

// The point is in the client coordinates of topLevel; outside them the result is null.
WindowHandle WindowFromPoint(WindowHandle topLevel, Point point)
{
    const std::optional<Rect> client = GetClientRect(topLevel);
    if (!client || !Contains(*client, point)) return nullptr;
    return ChildUnder(topLevel, point);
}

bool MoveMouse(WindowHandle topLevel, Point point)
{
    const WindowHandle target = WindowFromPoint(topLevel, point);
    const std::optional<Point> local = MapWindowPoint(topLevel, target, point);
    if (!target || !local) return false;
    SendWindowMessage(target, WM_MOUSEMOVE, 0, MakePointParam(local->x, local->y));
    return true;
}

bool ClickMouse(WindowHandle topLevel, Point point)
{
    // The hit test is repeated after the move, since the move's handler may change the windows.
    if (!MoveMouse(topLevel, point)) return false;
    const WindowHandle target = WindowFromPoint(topLevel, point);
    const std::optional<Point> local = MapWindowPoint(topLevel, target, point);
    if (!target || !local) return false;
    const std::intptr_t at = MakePointParam(local->x, local->y);
    {
        // The left button counts as down only while WM_LBUTTONDOWN is delivered; WM_LBUTTONUP goes
        // only to a target that still exists.
        HeldKeys held{0x01};  // the left button
        SendWindowMessage(target, WM_LBUTTONDOWN, 0x0001, at);
    }
    if (IsWindow(target)) SendWindowMessage(target, WM_LBUTTONUP, 0, at);
    return true;
}

bool PressKey(std::uint32_t virtualKey, bool shift, bool ctrl)
{
    return DeliverKey(virtualKey, shift, ctrl, CharacterOf(virtualKey, shift, ctrl));
}

bool TypeText(std::string_view text)
{
    const std::string ansi = Utf8ToAnsiCodePage(text);
    for (std::size_t i = 0; i < ansi.size();) {
        const unsigned char c = static_cast<unsigned char>(ansi[i]);
        // A byte from 0x81 to 0xFE with a byte after it is taken as one two-byte character,
        // delivered as a single key with both bytes as characters.
        const std::size_t length = (c >= 0x81 && c <= 0xFE && i + 1 < ansi.size()) ? 2 : 1;
        const std::string characters = ansi.substr(i, length);
        i += length;
        // Any character without a key of its own goes as VK_OEM_OTHER, still carrying its bytes.
        std::uint32_t key = VK_OEM_OTHER;
        bool shift = false;
        if (c >= '0' && c <= '9') {
            key = c;
        } else if (c >= 'a' && c <= 'z') {
            key = c - 'a' + 'A';
        } else if (c >= 'A' && c <= 'Z') {
            key = c;
            shift = true;
        } else if (c == '.') {
            key = VK_OEM_PERIOD;
        } else if (c == '-') {
            key = VK_OEM_MINUS;
        } else if (c == ' ') {
            key = VK_SPACE;
        } else if (c == '\t') {
            key = VK_TAB;
        } else if (c == '\n' || c == '\r') {
            key = VK_RETURN;
        }
        // Both newline and carriage return are typed as "\r".
        const std::string typed = key == VK_RETURN ? std::string("\r") : characters;
        // Stops at the first character that finds no target.
        if (!DeliverKey(key, shift, false, typed)) return false;
    }
    return true;
}

bool ChooseComboItem(WindowHandle combo, std::int32_t index)
{
    if (!detail::IsComboBox(combo)) return false;
    const std::intptr_t count = SendWindowMessage(combo, CB_GETCOUNT, 0, 0);
    // The index must lie within the list's count.
    if (index < 0 || index >= count) return false;
    SetFocus(combo);
    // The dropped list asks the parent for its colours as it paints.
    if (const WindowHandle parent = GetParent(combo)) {
        // The context is released right after the parent answers.
        const DcHandle dc = GetDC(combo);
        SendWindowMessage(parent, WM_CTLCOLORLISTBOX, reinterpret_cast<std::uintptr_t>(dc),
                          reinterpret_cast<std::intptr_t>(combo));
        ReleaseDC(combo, dc);
    }
    SendWindowMessage(combo, CB_SETCURSEL, static_cast<std::uintptr_t>(index), 0);
    // The parent is told of the pick through WM_COMMAND, carrying the control ID and
    // CBN_SELCHANGE.
    if (const WindowHandle parent = GetParent(combo)) {
        SendWindowMessage(
            parent, WM_COMMAND,
            MakeWParam(static_cast<std::uint32_t>(GetDlgCtrlID(combo)), CBN_SELCHANGE),
            reinterpret_cast<std::intptr_t>(combo));
    }
    return true;
}

}  // namespace control
}  // namespace platform
