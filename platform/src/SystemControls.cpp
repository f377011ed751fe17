// The system control classes: BUTTON (push buttons, check boxes and radio buttons), ComboBox (a
// drop-down list), EDIT (one line of text) and STATIC (a label). Each keeps its own data beside
// the window record, made at WM_CREATE and dropped when the window is destroyed.

#include "platform/CodePage.h"
#include "platform/Control.h"
#include "platform/Gdi.h"
#include "platform/WindowMessages.h"
#include "platform/Windows.h"

#include "WindowState.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

namespace platform {
namespace {

// check holds whatever value BM_SETCHECK last passed, unvalidated. pushed is set by a left press
// and taken by the release, so a release on a button that saw no press does not click it.
struct ButtonData {
    std::intptr_t check = BST_UNCHECKED;
    bool pushed = false;
};

// The height of a combo box's selection field with the dialog font.
constexpr std::int32_t kClosedComboHeight = 21;

// selection is -1 while nothing is chosen, otherwise an index into items, which keep the order
// CB_ADDSTRING and CB_INSERTSTRING put them in.
struct ComboData {
    std::vector<std::string> items;  // ANSI
    std::int32_t selection = -1;
};

// selStart is the anchor and selEnd the caret; they may be in either order and may lie past the
// current text, so every reader takes min and max and clamps them to the text length. Both count
// bytes, not characters; pendingLead is -1 when no byte is waiting.
struct EditData {
    std::size_t selStart = 0;
    std::size_t selEnd = 0;  // the caret
    std::size_t limit = 30000;
    int pendingLead = -1;  // the first byte of a two-byte character typed
};

// One map per control class, keyed by window handle, all guarded by the single mutex. For statics
// only the presence of the key is ever read.
struct ControlsState {
    std::mutex mutex;
    std::map<WindowHandle, ButtonData> buttons;
    std::map<WindowHandle, ComboData> combos;
    std::map<WindowHandle, EditData> edits;
    std::map<WindowHandle, bool> statics;
};

ControlsState& State()
{
    static ControlsState state;
    return state;
}

// Runs f on the window's entry while the lock is held, or returns fallback when the window has no
// entry in that map. Because std::mutex is not recursive, f must not send messages or call
// anything that locks State() again; callers therefore read window text before and notify or
// repaint after.
template <class Map, class F, class R>
R WithData(Map ControlsState::*map, WindowHandle window, R fallback, F f)
{
    ControlsState& state = State();
    std::lock_guard lock(state.mutex);
    auto& entries = state.*map;
    auto it = entries.find(window);
    if (it == entries.end()) return fallback;
    return f(it->second);
}

std::uint32_t StyleOf(WindowHandle window)
{
    return static_cast<std::uint32_t>(GetWindowLongPtr(window, GWL_STYLE));
}

// Sends WM_COMMAND with the control ID and the notification code packed into wParam and the
// control's handle in lParam. A control without a parent notifies no one.
void NotifyParent(WindowHandle window, std::uint32_t code)
{
    const WindowHandle parent = GetParent(window);
    if (!parent) return;
    SendWindowMessage(parent, WM_COMMAND,
                      MakeWParam(static_cast<std::uint32_t>(GetDlgCtrlID(window)), code),
                      reinterpret_cast<std::intptr_t>(window));
}

// Draws a one-pixel border inside r as four thin fills; for r {0, 0, 10, 5} it fills rows 0 and 4
// and columns 0 and 9.
void FrameRect(DcHandle dc, const Rect& r, ColorRef color)
{
    const BrushHandle brush = detail::SystemColorBrush(color);
    FillRect(dc, Rect{r.left, r.top, r.right, r.top + 1}, brush);
    FillRect(dc, Rect{r.left, r.bottom - 1, r.right, r.bottom}, brush);
    FillRect(dc, Rect{r.left, r.top, r.left + 1, r.bottom}, brush);
    FillRect(dc, Rect{r.right - 1, r.top, r.right, r.bottom}, brush);
}

std::string WindowText(WindowHandle window)
{
    // The length is asked first so the buffer has room for the terminator; a negative answer is
    // clamped to 0, giving a one-byte buffer and an empty string.
    const std::intptr_t length = SendWindowMessage(window, WM_GETTEXTLENGTH, 0, 0);
    return GetWindowTextA(window,
                          static_cast<std::int32_t>(std::max<std::intptr_t>(length, 0)) + 1);
}

// Paints the control through its paint frame: f(dc, client) runs only when something is left to
// paint, with the control's font selected.
template <class F>
void PaintControl(WindowHandle window, F f)
{
    PaintStruct paint;
    const DcHandle dc = BeginPaint(window, &paint);
    const std::optional<Rect> client = GetClientRect(window);
    if (dc && client && paint.paint.Width() > 0 && paint.paint.Height() > 0) {
        SelectFont(dc, reinterpret_cast<FontHandle>(SendWindowMessage(window, WM_GETFONT, 0, 0)));
        f(dc, *client);
    }
    // EndPaint runs even when nothing was painted, so every BeginPaint stays paired.
    EndPaint(window, paint);
}

// ---- BUTTON

// The radio buttons of the window's group: from the nearest WS_GROUP sibling at or before it to
// the next WS_GROUP sibling.
std::vector<WindowHandle> RadioGroup(WindowHandle window)
{
    const std::vector<WindowHandle> siblings = GetChildWindows(GetParent(window));
    // A window not found among its parent's children forms a group on its own.
    auto at = std::find(siblings.begin(), siblings.end(), window);
    if (at == siblings.end()) return {window};
    auto first = at;
    while (first != siblings.begin() && (StyleOf(*first) & WS_GROUP) == 0) --first;
    // The walk back stops at the window itself when it has WS_GROUP, or at the first child when no
    // sibling has it. With siblings A (WS_GROUP), B, C, D (WS_GROUP), the group of C is A, B, C.
    std::vector<WindowHandle> group{*first};
    for (auto it = first + 1; it != siblings.end() && (StyleOf(*it) & WS_GROUP) == 0; ++it) {
        group.push_back(*it);
    }
    return group;
}

void ClickButton(WindowHandle window)
{
    // Only auto check boxes and auto radio buttons change state here; every other kind just
    // reports BN_CLICKED. States go through BM_GETCHECK and BM_SETCHECK so no lock is held and
    // each touched button repaints.
    const std::uint32_t kind = StyleOf(window) & BS_TYPEMASK;
    if (kind == BS_AUTOCHECKBOX) {
        // Only BST_CHECKED turns into unchecked; any other stored value, including indeterminate,
        // becomes checked.
        const std::intptr_t check = SendWindowMessage(window, BM_GETCHECK, 0, 0);
        SendWindowMessage(window, BM_SETCHECK, check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED,
                          0);
    } else if (kind == BS_AUTORADIOBUTTON) {
        for (WindowHandle other : RadioGroup(window)) {
            // Non-auto radio buttons in the group are left alone; already unchecked ones are
            // skipped to avoid needless repaints.
            if (other == window || (StyleOf(other) & BS_TYPEMASK) != BS_AUTORADIOBUTTON) continue;
            if (SendWindowMessage(other, BM_GETCHECK, 0, 0) != BST_UNCHECKED) {
                SendWindowMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
            }
        }
        SendWindowMessage(window, BM_SETCHECK, BST_CHECKED, 0);
    }
    NotifyParent(window, BN_CLICKED);
}

void PaintButton(WindowHandle window)
{
    // Kind, focus and check state are read before PaintControl, since that lambda runs between
    // BeginPaint and EndPaint.
    const std::uint32_t kind = StyleOf(window) & BS_TYPEMASK;
    const bool focused = GetFocus() == window;
    const std::intptr_t check = SendWindowMessage(window, BM_GETCHECK, 0, 0);
    PaintControl(window, [&](DcHandle dc, const Rect& client) {
        // Owner-draw buttons are painted like plain push buttons here; every non-push kind, radio
        // buttons included, gets the square check mark.
        const bool push = kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_OWNERDRAW;
        const BrushHandle brush =
            detail::ControlColors(window, push ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC, dc);
        FillRect(dc, client, brush);
        SetBkMode(dc, TRANSPARENT);
        const std::string text = WindowText(window);
        if (push) {
            // The frame is blue while the button has focus and grey otherwise.
            FrameRect(dc, client, focused ? MakeRgb(0, 120, 215) : MakeRgb(173, 173, 173));
            DrawTextA(dc, text, client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            return;
        }
        const std::int32_t box = 13;
        // Centres the 13-pixel box vertically: a 23-pixel-high client gives top 5, so the box
        // spans rows 5 to 18.
        const std::int32_t top = (client.Height() - box) / 2;
        const Rect mark{client.left + 1, top, client.left + 1 + box, top + box};
        FillRect(dc, mark, detail::SystemColorBrush(MakeRgb(255, 255, 255)));
        FrameRect(dc, mark, MakeRgb(51, 51, 51));
        if (check == BST_CHECKED) {
            // A 3-pixel inset leaves a 7 by 7 filled square inside the 13-pixel box.
            FillRect(dc, Rect{mark.left + 3, mark.top + 3, mark.right - 3, mark.bottom - 3},
                     detail::SystemColorBrush(MakeRgb(51, 51, 51)));
        }
        DrawTextA(dc, text, Rect{mark.right + 4, client.top, client.right, client.bottom},
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    });
}

// ---- ComboBox

std::string ComboSelectionText(WindowHandle window)
{
    // Empty when the window is not a combo box, nothing is selected or the index no longer fits
    // the items.
    return WithData(&ControlsState::combos, window, std::string(), [](ComboData& data) {
        return data.selection >= 0 && static_cast<std::size_t>(data.selection) < data.items.size()
                   ? data.items[static_cast<std::size_t>(data.selection)]
                   : std::string();
    });
}

void PaintComboBox(WindowHandle window)
{
    // The selection text is fetched before painting, because WithData may not be called inside the
    // paint lambda's own sends.
    const std::string text = ComboSelectionText(window);
    PaintControl(window, [&](DcHandle dc, const Rect& client) {
        FillRect(dc, client, detail::ControlColors(window, WM_CTLCOLOREDIT, dc));
        FrameRect(dc, client, MakeRgb(122, 122, 122));
        SetBkMode(dc, TRANSPARENT);
        // The arrow area is a square as wide as the client is high; for a 120 by 21 client the
        // text spans x 4 to 99 and "v" is centred in 99 to 120.
        const std::int32_t arrow = client.Height();
        DrawTextA(dc, text, Rect{client.left + 4, client.top, client.right - arrow, client.bottom},
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        DrawTextA(dc, "v", Rect{client.right - arrow, client.top, client.right, client.bottom},
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    });
}

// Sets the selection; -1 or an index outside the items selects nothing and answers CB_ERR.
std::intptr_t SelectComboItem(WindowHandle window, std::intptr_t index)
{
    const std::intptr_t result =
        WithData(&ControlsState::combos, window, CB_ERR, [&](ComboData& data) -> std::intptr_t {
            if (index < 0 || static_cast<std::size_t>(index) >= data.items.size()) {
                data.selection = -1;
                return CB_ERR;
            }
            data.selection = static_cast<std::int32_t>(index);
            return index;
        });
    // Repaints even on CB_ERR, because a bad index has just cleared the selection.
    InvalidateRect(window, nullptr, false);
    return result;
}

// ---- EDIT

bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// The start of the character before position in the ANSI text.
std::size_t PreviousCharacter(const std::string& text, std::size_t position)
{
    // Scans from the start, because going backward a trail byte cannot be told apart from a lead
    // byte. For text "aLTb" with lead L and trail T, position 3 returns 1, and so does position 2,
    // which lies inside the pair.
    std::size_t start = 0;
    for (std::size_t i = 0; i < position;) {
        start = i;
        // A lead byte in the last position has no trail and is stepped over as a single byte.
        i += IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    }
    return start;
}

std::size_t NextCharacter(const std::string& text, std::size_t position)
{
    // At or past the end this returns the length; a lead byte in the last position also stops at
    // the length instead of running past it.
    if (position >= text.size()) return text.size();
    return std::min(text.size(),
                    position + (IsLeadByte(static_cast<unsigned char>(text[position])) ? 2 : 1));
}

void SetTextQuietly(WindowHandle window, const std::string& text)
{
    // Goes straight to the default procedure so the edit's own WM_SETTEXT handling is skipped: the
    // selection is not reset to 0 and EN_CHANGE is not sent twice.
    DefaultWindowProcedure(window, WM_SETTEXT, 0, reinterpret_cast<std::intptr_t>(text.c_str()));
}

// Replaces the selection by the text as far as the limit allows; notifies a change.
void ReplaceSelection(WindowHandle window, const std::string& insert)
{
    // The text is read before WithData, because WM_GETTEXTLENGTH and WM_GETTEXT are messages and
    // cannot be sent while the lock is held.
    std::string text = WindowText(window);
    bool changed = false;
    WithData(&ControlsState::edits, window, false, [&](EditData& data) {
        const std::size_t from = std::min({data.selStart, data.selEnd, text.size()});
        const std::size_t to = std::min(std::max(data.selStart, data.selEnd), text.size());
        // Bytes still free under the limit once the selection is removed; the inner min keeps this
        // from wrapping when the text is already over the limit. With limit 10, 9 bytes of text
        // and 2 selected, room is 3, so "abcde" inserts as "abc".
        const std::size_t room = data.limit - std::min(data.limit, text.size() - (to - from));
        std::string piece = insert.substr(0, std::min(room, insert.size()));
        if (piece.size() < insert.size() && !piece.empty()) {
            // Never keep half of a two-byte character.
            const std::size_t last = PreviousCharacter(piece, piece.size());
            if (NextCharacter(piece, last) > piece.size()) piece.resize(last);
        }
        // No selection and nothing to insert is no change and sends no EN_CHANGE; with a selection
        // and no room, the selection is still deleted.
        if (to == from && piece.empty()) return false;
        text.replace(from, to - from, piece);
        // The selection collapses to a caret just after the inserted piece.
        data.selStart = data.selEnd = from + piece.size();
        changed = true;
        return true;
    });
    if (!changed) return;
    // Stores the text, repaints with erase and notifies, all after the lock has been released.
    SetTextQuietly(window, text);
    InvalidateRect(window, nullptr, true);
    NotifyParent(window, EN_CHANGE);
}

void DeleteAround(WindowHandle window, bool before)
{
    const std::string text = WindowText(window);
    // An existing selection is deleted as it is. Otherwise the empty selection is widened by one
    // character before the caret for Backspace or after it for Delete, and ReplaceSelection
    // removes it; at the start or end respectively nothing happens.
    const bool hasSelection = WithData(&ControlsState::edits, window, false, [&](EditData& data) {
        if (data.selStart != data.selEnd) return true;
        const std::size_t caret = std::min(data.selEnd, text.size());
        if (before) {
            if (caret == 0) return false;
            data.selStart = PreviousCharacter(text, caret);
        } else {
            if (caret >= text.size()) return false;
            data.selEnd = NextCharacter(text, caret);
            data.selStart = caret;
        }
        return true;
    });
    if (hasSelection) ReplaceSelection(window, "");
}

void TypeCharacter(WindowHandle window, std::uintptr_t code)
{
    const unsigned char c = static_cast<unsigned char>(code & 0xFF);
    std::string insert;
    // A lead byte is held in pendingLead and inserts nothing; the next character is taken as its
    // trail, whatever it is, and both bytes go in together, with a single EN_CHANGE.
    const bool ready = WithData(&ControlsState::edits, window, false, [&](EditData& data) {
        if (data.pendingLead >= 0) {
            insert = {static_cast<char>(data.pendingLead), static_cast<char>(c)};
            data.pendingLead = -1;
            return true;
        }
        if (IsLeadByte(c)) {
            data.pendingLead = c;
            return false;
        }
        insert = std::string(1, static_cast<char>(c));
        return true;
    });
    if (ready) ReplaceSelection(window, insert);
}

std::string SelectedText(WindowHandle window)
{
    const std::string text = WindowText(window);
    return WithData(&ControlsState::edits, window, std::string(), [&](EditData& data) {
        const std::size_t from = std::min({data.selStart, data.selEnd, text.size()});
        const std::size_t to = std::min(std::max(data.selStart, data.selEnd), text.size());
        return text.substr(from, to - from);
    });
}

// Only the caret moves. Without extend the anchor follows and the selection collapses; with extend
// the anchor stays, so Shift+Home from caret 5 selects bytes 0 to 5.
void MoveCaret(WindowHandle window, std::uint32_t key, bool extend)
{
    const std::string text = WindowText(window);
    WithData(&ControlsState::edits, window, false, [&](EditData& data) {
        std::size_t caret = std::min(data.selEnd, text.size());
        if (key == VK_LEFT) caret = caret > 0 ? PreviousCharacter(text, caret) : 0;
        if (key == VK_RIGHT) caret = NextCharacter(text, caret);
        if (key == VK_HOME) caret = 0;
        if (key == VK_END) caret = text.size();
        data.selEnd = caret;
        if (!extend) data.selStart = caret;
        return true;
    });
    InvalidateRect(window, nullptr, false);
}

void PaintEdit(WindowHandle window)
{
    const std::uint32_t style = StyleOf(window);
    // Read-only and disabled edits ask their parent for WM_CTLCOLORSTATIC colours instead of
    // WM_CTLCOLOREDIT.
    const bool readOnly = (style & ES_READONLY) != 0 || !IsWindowEnabled(window);
    const std::string text = WindowText(window);
    const bool focused = GetFocus() == window;
    // A selection is highlighted only when the edit has focus and the selection covers all of a
    // non-empty text; partial selections paint like plain text.
    const bool allSelected = WithData(&ControlsState::edits, window, false, [&](EditData& data) {
        return !text.empty() && std::min(data.selStart, data.selEnd) == 0 &&
               std::max(data.selStart, data.selEnd) >= text.size();
    });
    PaintControl(window, [&](DcHandle dc, const Rect& client) {
        FillRect(dc, client,
                 detail::ControlColors(window, readOnly ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, dc));
        if (style & WS_BORDER) FrameRect(dc, client, MakeRgb(122, 122, 122));
        const std::uint32_t align = (style & ES_CENTER)  ? DT_CENTER
                                    : (style & ES_RIGHT) ? DT_RIGHT
                                                         : DT_LEFT;
        if (focused && allSelected) {
            SetBkMode(dc, OPAQUE);
            SetBkColor(dc, MakeRgb(0, 120, 215));
            SetTextColor(dc, MakeRgb(255, 255, 255));
        }
        DrawTextA(dc, text, Rect{client.left + 3, client.top, client.right - 3, client.bottom},
                  align | DT_VCENTER | DT_SINGLELINE);
    });
}

}  // namespace

namespace detail {

BrushHandle ControlColors(WindowHandle control, std::uint32_t message, DcHandle dc)
{
    const WindowHandle parent = GetParent(control);
    // A parent that answers 0, or a missing parent, leaves the colours to the control's default
    // procedure.
    std::intptr_t brush = 0;
    if (parent) {
        brush = SendWindowMessage(parent, message, reinterpret_cast<std::uintptr_t>(dc),
                                  reinterpret_cast<std::intptr_t>(control));
    }
    if (brush == 0) {
        brush = DefaultWindowProcedure(control, message, reinterpret_cast<std::uintptr_t>(dc),
                                       reinterpret_cast<std::intptr_t>(control));
    }
    return reinterpret_cast<BrushHandle>(brush);
}

// True only for windows created through StaticProcedure and not yet forgotten.
bool IsTransparentToMouse(WindowHandle window)
{
    ControlsState& state = State();
    std::lock_guard lock(state.mutex);
    return state.statics.count(window) != 0;
}

bool IsComboBox(WindowHandle window)
{
    ControlsState& state = State();
    std::lock_guard lock(state.mutex);
    return state.combos.count(window) != 0;
}

std::intptr_t ButtonProcedure(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam)
{
    switch (message) {
        case WM_CREATE: {
            ControlsState& state = State();
            std::lock_guard lock(state.mutex);
            // Assignment replaces any entry left under the same handle, so each new button starts
            // unchecked and not pushed.
            state.buttons[window] = ButtonData{};
            return 0;
        }
        case BM_GETCHECK:
            return WithData(&ControlsState::buttons, window, std::intptr_t{0},
                            [](ButtonData& data) { return data.check; });
        case BM_SETCHECK:
            WithData(&ControlsState::buttons, window, false, [&](ButtonData& data) {
                data.check = static_cast<std::intptr_t>(wParam);
                return true;
            });
            InvalidateRect(window, nullptr, false);
            return 0;
        case BM_CLICK:
            ClickButton(window);
            return 0;
        case WM_LBUTTONDOWN:
            SetFocus(window);
            // A press takes focus and arms the button; the matching release clicks it.
            WithData(&ControlsState::buttons, window, false, [](ButtonData& data) {
                data.pushed = true;
                return true;
            });
            return 0;
        case WM_LBUTTONUP: {
            const bool pushed =
                WithData(&ControlsState::buttons, window, false,
                         [](ButtonData& data) { return std::exchange(data.pushed, false); });
            if (pushed) ClickButton(window);
            return 0;
        }
        case WM_KEYUP:
            if (wParam == VK_SPACE) ClickButton(window);
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(window, nullptr, false);
            return 0;
        case WM_GETDLGCODE: {
            const std::uint32_t kind = StyleOf(window) & BS_TYPEMASK;
            // The dialog code tells the dialog manager which kind of button this is, so it can
            // handle default push buttons and radio groups.
            if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
            if (kind == BS_PUSHBUTTON || kind == BS_OWNERDRAW)
                return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
            if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON)
                return DLGC_BUTTON | DLGC_RADIOBUTTON;
            return DLGC_BUTTON;
        }
        case WM_SETTEXT: {
            const std::intptr_t result = DefaultWindowProcedure(window, message, wParam, lParam);
            InvalidateRect(window, nullptr, true);
            return result;
        }
        case WM_PAINT:
            PaintButton(window);
            return 0;
        default:
            return DefaultWindowProcedure(window, message, wParam, lParam);
    }
}

std::intptr_t ComboBoxProcedure(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                std::intptr_t lParam)
{
    // lParam is read as ANSI text for every message but is used only by CB_ADDSTRING and
    // CB_INSERTSTRING.
    const char* text = reinterpret_cast<const char*>(lParam);
    switch (message) {
        case WM_CREATE: {
            ControlsState& state = State();
            {
                // The lock is scoped to this block so it is released before the window is measured
                // and moved, which can send messages back to this procedure.
                std::lock_guard lock(state.mutex);
                state.combos[window] = ComboData{};
            }
            // A drop-down list's window is its selection field; the height asked for is that of
            // the list when dropped.
            if (const std::optional<Rect> rect = GetWindowRect(window)) {
                // The screen rectangle's corner is mapped into the parent's client coordinates so
                // MoveWindow keeps the position. A combo box created 150 pixels high becomes 21
                // high there.
                const std::optional<Point> at =
                    MapWindowPoint(nullptr, GetParent(window), Point{rect->left, rect->top});
                if (at && rect->Height() > kClosedComboHeight) {
                    MoveWindow(window, at->x, at->y, rect->Width(), kClosedComboHeight, false);
                }
            }
            return 0;
        }
        case CB_ADDSTRING:
        case CB_INSERTSTRING:
            return WithData(&ControlsState::combos, window, CB_ERR, [&](ComboData& data) {
                const std::intptr_t index = static_cast<std::intptr_t>(wParam);
                std::size_t at = data.items.size();
                // CB_ADDSTRING and a negative CB_INSERTSTRING index both append; an index equal to
                // the count appends too, and one beyond it fails with CB_ERR. A null text inserts
                // an empty item.
                if (message == CB_INSERTSTRING && index >= 0) {
                    if (static_cast<std::size_t>(index) > data.items.size()) return CB_ERR;
                    at = static_cast<std::size_t>(index);
                }
                data.items.insert(data.items.begin() + static_cast<std::ptrdiff_t>(at),
                                  text ? text : "");
                return static_cast<std::intptr_t>(at);
            });
        case CB_DELETESTRING:
            return WithData(&ControlsState::combos, window, CB_ERR, [&](ComboData& data) {
                // wParam is unsigned, so a negative index arrives huge and fails this check.
                if (wParam >= data.items.size()) return CB_ERR;
                data.items.erase(data.items.begin() + static_cast<std::ptrdiff_t>(wParam));
                // Deleting the selected item clears the selection and later items shift down; with
                // 3 items and selection 2, deleting item 0 leaves selection 1 and returns 2.
                if (data.selection == static_cast<std::int32_t>(wParam)) data.selection = -1;
                if (data.selection > static_cast<std::int32_t>(wParam)) --data.selection;
                return static_cast<std::intptr_t>(data.items.size());
            });
        case CB_RESETCONTENT:
            WithData(&ControlsState::combos, window, false, [](ComboData& data) {
                // Clears the items and the selection together.
                data = ComboData{};
                return true;
            });
            InvalidateRect(window, nullptr, false);
            return 0;
        case CB_GETCOUNT:
            return WithData(&ControlsState::combos, window, CB_ERR, [](ComboData& data) {
                return static_cast<std::intptr_t>(data.items.size());
            });
        case CB_GETCURSEL:
            return WithData(&ControlsState::combos, window, CB_ERR,
                            [](ComboData& data) { return std::intptr_t{data.selection}; });
        case CB_SETCURSEL:
            return SelectComboItem(window, static_cast<std::intptr_t>(wParam));
        case CB_GETLBTEXTLEN:
        case CB_GETLBTEXT:
            // Both answer the item's length without its terminator; CB_GETLBTEXT also copies the
            // item and a terminator into lParam, which must hold that length plus one.
            return WithData(&ControlsState::combos, window, CB_ERR, [&](ComboData& data) {
                if (wParam >= data.items.size()) return CB_ERR;
                const std::string& item = data.items[wParam];
                if (message == CB_GETLBTEXT && lParam != 0) {
                    char* buffer = reinterpret_cast<char*>(lParam);
                    std::copy(item.begin(), item.end(), buffer);
                    buffer[item.size()] = '\0';
                }
                return static_cast<std::intptr_t>(item.size());
            });
        case WM_GETTEXT: {
            char* buffer = reinterpret_cast<char*>(lParam);
            if (!buffer || wParam == 0) return 0;
            const std::string selected = ComboSelectionText(window);
            // The window text of a combo box is its selected item, cut to fit the buffer; with
            // wParam 4 and "hello" selected, "hel" is copied and 3 returned.
            const std::size_t count = std::min<std::size_t>(selected.size(), wParam - 1);
            std::copy_n(selected.data(), count, buffer);
            buffer[count] = '\0';
            return static_cast<std::intptr_t>(count);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<std::intptr_t>(ComboSelectionText(window).size());
        case WM_LBUTTONDOWN:
            SetFocus(window);
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_UP || wParam == VK_DOWN) {
                const std::intptr_t count = SendWindowMessage(window, CB_GETCOUNT, 0, 0);
                const std::intptr_t current = SendWindowMessage(window, CB_GETCURSEL, 0, 0);
                // Steps the selection one item down or up, clamped to the list; with nothing
                // selected (-1), Up also lands on item 0.
                const std::intptr_t next =
                    std::clamp<std::intptr_t>(current + (wParam == VK_DOWN ? 1 : -1), 0, count - 1);
                // CBN_SELCHANGE is sent only when the selection really moved, such as not on Down
                // at the last item.
                if (count > 0 && next != current) {
                    SendWindowMessage(window, CB_SETCURSEL, static_cast<std::uintptr_t>(next), 0);
                    NotifyParent(window, CBN_SELCHANGE);
                }
            }
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(window, nullptr, false);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_PAINT:
            PaintComboBox(window);
            return 0;
        default:
            return DefaultWindowProcedure(window, message, wParam, lParam);
    }
}

std::intptr_t EditProcedure(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                            std::intptr_t lParam)
{
    switch (message) {
        case WM_CREATE: {
            ControlsState& state = State();
            std::lock_guard lock(state.mutex);
            state.edits[window] = EditData{};
            return 0;
        }
        case WM_SETTEXT: {
            // Replacing the whole text puts the caret at 0 and drops a half-typed lead byte, then
            // repaints and sends EN_CHANGE.
            const std::intptr_t result = DefaultWindowProcedure(window, message, wParam, lParam);
            WithData(&ControlsState::edits, window, false, [](EditData& data) {
                data.selStart = data.selEnd = 0;
                data.pendingLead = -1;
                return true;
            });
            InvalidateRect(window, nullptr, true);
            NotifyParent(window, EN_CHANGE);
            return result;
        }
        case WM_CHAR:
            // A read-only edit still lets Ctrl+A and Ctrl+C through, so text can be selected and
            // copied.
            if ((StyleOf(window) & ES_READONLY) != 0 && wParam != 1 && wParam != 3) return 0;
            switch (wParam) {
                case 1: {  // Ctrl+A
                    const std::size_t length = WindowText(window).size();
                    WithData(&ControlsState::edits, window, false, [&](EditData& data) {
                        data.selStart = 0;
                        data.selEnd = length;
                        return true;
                    });
                    InvalidateRect(window, nullptr, false);
                    return 0;
                }
                case 3:  // Ctrl+C
                    // The clipboard holds UTF-8 while the edit holds ANSI text, so copies convert
                    // one way and pastes the other.
                    control::SetClipboardText(AnsiCodePageToUtf8(SelectedText(window)));
                    return 0;
                case 24:  // Ctrl+X
                    control::SetClipboardText(AnsiCodePageToUtf8(SelectedText(window)));
                    ReplaceSelection(window, "");
                    return 0;
                case 22:  // Ctrl+V
                    // The pasted text goes through ReplaceSelection, so it is cut to the limit
                    // like typed text.
                    ReplaceSelection(window, Utf8ToAnsiCodePage(control::ClipboardText()));
                    return 0;
                case VK_BACK:
                    DeleteAround(window, true);
                    return 0;
                default:
                    // Other control characters, Tab and Enter among them, and codes above one byte
                    // are dropped.
                    if (wParam < 0x20 || wParam > 0xFF) return 0;
                    TypeCharacter(window, wParam);
                    return 0;
            }
        case WM_KEYDOWN: {
            // The high bit of GetKeyState means Shift is held down, which extends the selection.
            const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
            if (wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_HOME || wParam == VK_END) {
                MoveCaret(window, static_cast<std::uint32_t>(wParam), shift);
            } else if (wParam == VK_DELETE && (StyleOf(window) & ES_READONLY) == 0) {
                DeleteAround(window, false);
            }
            return 0;
        }
        case EM_SETSEL: {
            const std::size_t length = WindowText(window).size();
            // wParam is reread as signed: a negative start drops the selection onto the caret.
            // Otherwise both ends are clamped to the length and a negative end means the end of
            // text; for a 5-byte text, (0, -1) selects 0 to 5 and (2, 99) selects 2 to 5.
            const std::intptr_t start = static_cast<std::intptr_t>(wParam);
            WithData(&ControlsState::edits, window, false, [&](EditData& data) {
                if (start < 0) {
                    data.selStart = data.selEnd;
                    return true;
                }
                data.selStart = std::min(static_cast<std::size_t>(start), length);
                data.selEnd =
                    lParam < 0 ? length : std::min(static_cast<std::size_t>(lParam), length);
                return true;
            });
            InvalidateRect(window, nullptr, false);
            return 0;
        }
        case EM_GETSEL:
            return WithData(&ControlsState::edits, window, std::intptr_t{0}, [&](EditData& data) {
                // Ends are reported in order whichever way the selection was made, through the
                // optional pointers and packed into the return value.
                const std::size_t from = std::min(data.selStart, data.selEnd);
                const std::size_t to = std::max(data.selStart, data.selEnd);
                if (wParam)
                    *reinterpret_cast<std::uint32_t*>(wParam) = static_cast<std::uint32_t>(from);
                if (lParam)
                    *reinterpret_cast<std::uint32_t*>(lParam) = static_cast<std::uint32_t>(to);
                return static_cast<std::intptr_t>(
                    MakeWParam(static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to)));
            });
        case EM_LIMITTEXT:
            WithData(&ControlsState::edits, window, false, [&](EditData& data) {
                // A limit of 0 means as large as allowed, 0x7FFFFFFE bytes.
                data.limit = wParam == 0 ? 0x7FFFFFFE : static_cast<std::size_t>(wParam);
                return true;
            });
            return 0;
        case EM_GETLIMITTEXT:
            return WithData(&ControlsState::edits, window, std::intptr_t{0}, [](EditData& data) {
                return static_cast<std::intptr_t>(std::min<std::size_t>(data.limit, 0x7FFFFFFE));
            });
        case WM_LBUTTONDOWN: {
            SetFocus(window);
            const std::size_t length = WindowText(window).size();
            WithData(&ControlsState::edits, window, false, [&](EditData& data) {
                // A click does not hit-test the text: it always puts the caret at the end and
                // clears the selection.
                data.selStart = data.selEnd = length;
                return true;
            });
            InvalidateRect(window, nullptr, false);
            return 0;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(window, nullptr, false);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_PAINT:
            PaintEdit(window);
            return 0;
        default:
            return DefaultWindowProcedure(window, message, wParam, lParam);
    }
}

std::intptr_t StaticProcedure(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam)
{
    switch (message) {
        case WM_CREATE: {
            ControlsState& state = State();
            std::lock_guard lock(state.mutex);
            // Only the presence of the key matters; IsTransparentToMouse tests for it.
            state.statics[window] = true;
            return 0;
        }
        case WM_SETTEXT: {
            const std::intptr_t result = DefaultWindowProcedure(window, message, wParam, lParam);
            InvalidateRect(window, nullptr, true);
            return result;
        }
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_PAINT: {
            const std::uint32_t style = StyleOf(window);
            const std::string text = WindowText(window);
            PaintControl(window, [&](DcHandle dc, const Rect& client) {
                FillRect(dc, client, detail::ControlColors(window, WM_CTLCOLORSTATIC, dc));
                std::uint32_t format = DT_SINGLELINE;
                // The masked alignment value picks centred or right-aligned text, otherwise left;
                // SS_CENTERIMAGE adds vertical centring.
                if ((style & 0x3) == SS_CENTER) format |= DT_CENTER;
                if ((style & 0x3) == SS_RIGHT) format |= DT_RIGHT;
                if (style & SS_CENTERIMAGE) format |= DT_VCENTER;
                DrawTextA(dc, text, client, format);
            });
            return 0;
        }
        default:
            return DefaultWindowProcedure(window, message, wParam, lParam);
    }
}

// The handle is removed from every map, because it could belong to any class. Afterwards WithData
// returns its fallback for it, and IsComboBox and IsTransparentToMouse answer false.
void ForgetControl(WindowHandle window)
{
    ControlsState& state = State();
    std::lock_guard lock(state.mutex);
    state.buttons.erase(window);
    state.combos.erase(window);
    state.edits.erase(window);
    state.statics.erase(window);
}

// Drops the data of all controls at once under a single lock.
void ResetControls()
{
    ControlsState& state = State();
    std::lock_guard lock(state.mutex);
    state.buttons.clear();
    state.combos.clear();
    state.edits.clear();
    state.statics.clear();
}

}  // namespace detail
}  // namespace platform
