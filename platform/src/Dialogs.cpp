// Dialog templates from resource scripts, modal dialogs, the dialog manager's keys and the
// message loop.

#include "platform/Dialogs.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Control.h"
#include "platform/Gdi.h"
#include "platform/WindowMessages.h"

#include "Internal.h"
#include "WindowState.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <mutex>

namespace platform {
namespace {

// The frame of a modal dialog: a title bar above the client area and a border of one pixel.
constexpr Rect kDialogFrame{1, 31, 1, 1};
// The base units of the dialog font ("MS Shell Dlg" 8 on this system).
constexpr std::int32_t kBaseUnitX = 6;
constexpr std::int32_t kBaseUnitY = 13;

// One modal dialog in progress. EndDialog sets ended and result together, and
// DialogBoxIndirectParam reads result once its loop stops.
struct RunningDialog {
    WindowHandle window = nullptr;
    bool ended = false;
    std::intptr_t result = 0;
};

// Shared by every function of this file under one mutex. DialogBoxIndirectParam adds the entries
// of running and procedures, and it or ResetDialogs removes them.
struct DialogsState {
    std::mutex mutex;
    std::vector<RunningDialog> running;             // outermost first
    std::map<WindowHandle, DialogProc> procedures;  // of every dialog window alive
    // The modal loop calls this after each pump to get more input. When it is null, the loop
    // cancels the dialog at once.
    control::ModalInput input;
    // When set, RunningWorkers reports this instead of the thread count.
    std::function<std::size_t()> workerProbe;
};

DialogsState& State()
{
    static DialogsState state;
    return state;
}

// Null for a window with no registered procedure, such as a dialog still inside CreateWindowEx.
DialogProc ProcedureOf(WindowHandle dialog)
{
    DialogsState& state = State();
    std::lock_guard lock(state.mutex);
    auto it = state.procedures.find(dialog);
    return it == state.procedures.end() ? nullptr : it->second;
}

// A window not in running counts as ended, so a modal loop also stops if its entry is removed, for
// example by ResetDialogs.
bool Ended(WindowHandle dialog)
{
    DialogsState& state = State();
    std::lock_guard lock(state.mutex);
    for (const RunningDialog& d : state.running) {
        if (d.window == dialog) return d.ended;
    }
    return true;
}

// ---- Resource scripts

bool ParseNumber(const std::string& text, std::int32_t* value)
{
    // The whole text must be a decimal integer in range. Empty text, a leading plus sign, spaces
    // or trailing characters such as "12px" all fail.
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, *value);
    return ec == std::errc() && at == end;
}

// One control keyword of a script, the window class it creates and the style bits it adds to
// WS_CHILD | WS_VISIBLE.
struct ControlKind {
    std::string_view name;
    std::string_view className;
    std::uint32_t style;
};

constexpr ControlKind kControlKinds[] = {
    {"defpushbutton", "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"pushbutton", "BUTTON", BS_PUSHBUTTON | WS_TABSTOP},
    {"ownerdraw", "BUTTON", BS_OWNERDRAW | WS_TABSTOP},
    {"checkbox", "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP},
    {"radiobutton", "BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP},
    {"ltext", "STATIC", SS_LEFT | WS_GROUP},
    {"edittext", "EDIT", ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {"dropdownlist", "ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
};

// Applies one trailing style word of a control line and returns false for an unknown word, which
// ParseControl reports as an error. Words apply left to right, so "notab" on an ltext, which has
// no WS_TABSTOP, changes nothing.
bool ApplyStyleWord(const std::string& word, std::uint32_t* style)
{
    if (word == "group")
        *style |= WS_GROUP;
    else if (word == "notab")
        *style &= ~WS_TABSTOP;
    else if (word == "hidden")
        *style &= ~WS_VISIBLE;
    else if (word == "readonly")
        *style |= ES_READONLY;
    else
        return false;
    return true;
}

// Tokens are: control ID KIND TEXT X Y WIDTH HEIGHT, followed by style words. Position and size
// stay in dialog units here.
bool ParseControl(const std::vector<std::string>& t, DialogItemTemplate* item, std::string* error)
{
    if (t.size() < 8) {
        *error = "control ID KIND \"TEXT\" X Y WIDTH HEIGHT [STYLE...] expected";
        return false;
    }
    const ControlKind* kind = nullptr;
    for (const ControlKind& k : kControlKinds) {
        if (k.name == t[2]) kind = &k;
    }
    if (!kind) {
        *error = "unknown control kind '" + t[2] + "'";
        return false;
    }
    // Negative positions are accepted; only width and height must be at least zero.
    if (!ParseNumber(t[1], &item->id) || !ParseNumber(t[4], &item->x) ||
        !ParseNumber(t[5], &item->y) || !ParseNumber(t[6], &item->width) ||
        !ParseNumber(t[7], &item->height) || item->width < 0 || item->height < 0) {
        *error = "control: the id, position and size must be whole numbers (sizes not negative)";
        return false;
    }
    item->className = kind->className;
    item->text = t[3];
    item->style = WS_CHILD | WS_VISIBLE | kind->style;
    for (std::size_t i = 8; i < t.size(); ++i) {
        if (!ApplyStyleWord(t[i], &item->style)) {
            *error = "unknown style '" + t[i] + "'";
            return false;
        }
    }
    return true;
}

// Needs exactly eight tokens: dialog ID CAPTION WIDTH HEIGHT font SIZE FACE. The font size must be
// positive.
bool ParseDialog(const std::vector<std::string>& t, DialogTemplate* dialog, std::string* error)
{
    if (t.size() != 8 || t[5] != "font") {
        *error = "dialog ID \"CAPTION\" WIDTH HEIGHT font SIZE \"FACE\" expected";
        return false;
    }
    if (!ParseNumber(t[1], &dialog->id) || !ParseNumber(t[3], &dialog->width) ||
        !ParseNumber(t[4], &dialog->height) || !ParseNumber(t[6], &dialog->fontSize) ||
        dialog->width < 0 || dialog->height < 0 || dialog->fontSize <= 0) {
        *error = "dialog: the id, size and font size must be whole numbers (not negative)";
        return false;
    }
    dialog->caption = t[2];
    dialog->fontFace = t[7];
    return true;
}

}  // namespace

// Splits one line into tokens at spaces, tabs and line ends. A double-quoted token may hold
// blanks, and "" gives an empty token. On failure, tokens holds the tokens read so far and error
// says why.
bool SplitQuotedLine(std::string_view line, std::vector<std::string>* tokens, std::string* error)
{
    tokens->clear();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (blank(c)) {
            ++i;
            continue;
        }
        // A # starts a comment only where a token would begin; inside an unquoted word such as a#b
        // it is kept.
        if (c == '#') break;
        std::string token;
        // A quote opens a quoted token only at the token's start; in ab"c" the quotes are part of
        // the unquoted word.
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // A backslash escapes only a quote or another backslash. Before any other
                // character, or at the end of the line, the backslash is kept as text.
                if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    token += line[i++];
                    continue;
                }
                token += d;
            }
            if (!closed) {
                *error = "unterminated quote";
                return false;
            }
        } else {
            while (i < line.size() && !blank(line[i])) token += line[i++];
        }
        tokens->push_back(std::move(token));
    }
    return true;
}

// Reads dialog and control statements line by line, and each control belongs to the most recent
// dialog. The first error stops parsing and leaves no dialogs, with line set to the 1-based number
// of the failing line.
DialogScriptResult ParseDialogScript(std::string_view text)
{
    DialogScriptResult result;
    std::size_t position = 0;
    std::int32_t number = 0;
    auto fail = [&](std::string message) {
        result.ok = false;
        result.line = number;
        result.error = std::move(message);
        result.dialogs.clear();
        return result;
    };
    // Using <= also reads the text after the last newline. When the text ends with a newline, one
    // more empty line is read and skipped as blank.
    while (position <= text.size()) {
        // find gives npos when no newline is left; clamping to the text size makes the last line
        // run to the end.
        const std::size_t end = std::min(text.find('\n', position), text.size());
        const std::string_view line = text.substr(position, end - position);
        position = end + 1;
        ++number;
        std::vector<std::string> tokens;
        std::string error;
        if (!SplitQuotedLine(line, &tokens, &error)) return fail(error);
        // Blank lines and comment-only lines give no tokens.
        if (tokens.empty()) continue;
        if (tokens[0] == "dialog") {
            DialogTemplate dialog;
            if (!ParseDialog(tokens, &dialog, &error)) return fail(error);
            // Dialog ids must differ across the whole script, but control ids only within their
            // own dialog.
            for (const DialogTemplate& d : result.dialogs) {
                if (d.id == dialog.id) return fail("dialog " + tokens[1] + " is defined twice");
            }
            result.dialogs.push_back(std::move(dialog));
        } else if (tokens[0] == "control") {
            if (result.dialogs.empty()) return fail("a control before any dialog");
            DialogItemTemplate item;
            if (!ParseControl(tokens, &item, &error)) return fail(error);
            for (const DialogItemTemplate& i : result.dialogs.back().items) {
                if (i.id == item.id) return fail("control " + tokens[1] + " is defined twice");
            }
            result.dialogs.back().items.push_back(std::move(item));
        } else {
            return fail("unknown statement '" + tokens[0] + "'");
        }
    }
    result.ok = true;
    return result;
}

// Computes value times numerator over denominator in 64 bits, so the product cannot overflow, and
// rounds to the nearest integer with halves away from zero. A zero denominator or a result outside
// int32 gives -1.
std::int32_t MulDiv(std::int32_t value, std::int32_t numerator, std::int32_t denominator)
{
    if (denominator == 0) return -1;
    const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
    const std::int64_t d = denominator;
    const bool negative = (product < 0) != (d < 0);
    // Rounds on magnitudes as (2|p| + |d|) / 2|d|. For 7 * 6 / 4 the product is 42 and (84 + 4) /
    // 8 = 11, so 10.5 becomes 11; -7 * 6 / 4 gives -11.
    const std::int64_t magnitude =
        ((product < 0 ? -product : product) * 2 + (d < 0 ? -d : d)) / (2 * (d < 0 ? -d : d));
    const std::int64_t rounded = negative ? -magnitude : magnitude;
    if (rounded > INT32_MAX || rounded < INT32_MIN) return -1;
    return static_cast<std::int32_t>(rounded);
}

// A horizontal dialog unit is a quarter of kBaseUnitX and a vertical one an eighth of kBaseUnitY.
// A 200 by 100 unit box becomes 300 by 163 pixels, with 162.5 rounded up.
Rect DialogUnitsToPixels(const Rect& units)
{
    return Rect{MulDiv(units.left, kBaseUnitX, 4), MulDiv(units.top, kBaseUnitY, 8),
                MulDiv(units.right, kBaseUnitX, 4), MulDiv(units.bottom, kBaseUnitY, 8)};
}

namespace detail {

// Window procedure of the dialog class. The dialog's own procedure sees each message first, and a
// nonzero answer from it means the message was handled.
std::intptr_t DialogClassProcedure(WindowHandle window, std::uint32_t message,
                                   std::uintptr_t wParam, std::intptr_t lParam)
{
    const DialogProc procedure = ProcedureOf(window);
    const std::intptr_t answer = procedure ? procedure(window, message, wParam, lParam) : 0;
    // The WM_INITDIALOG answer is returned even when zero, because zero tells
    // DialogBoxIndirectParam not to move the focus.
    if (message == WM_INITDIALOG) return answer;
    if (answer != 0) return answer;
    switch (message) {
        // The background brush is the WM_CTLCOLORDLG answer. Without a brush or a client rectangle
        // nothing is painted, but 1 still reports the background as erased.
        case WM_ERASEBKGND: {
            const DcHandle dc = reinterpret_cast<DcHandle>(wParam);
            const BrushHandle brush = reinterpret_cast<BrushHandle>(SendWindowMessage(
                window, WM_CTLCOLORDLG, wParam, reinterpret_cast<std::intptr_t>(window)));
            const std::optional<Rect> client = GetClientRect(window);
            if (brush && client) FillRect(dc, *client, brush);
            return 1;
        }
        // Closing acts like Cancel: the procedure receives an IDCANCEL command with the handle of
        // the control of that id.
        case kMessageClose:
            SendWindowMessage(window, WM_COMMAND, MakeWParam(IDCANCEL, 0),
                              reinterpret_cast<std::intptr_t>(GetDlgItem(window, IDCANCEL)));
            return 0;
        default:
            return DefaultWindowProcedure(window, message, wParam, lParam);
    }
}

// Returns the innermost running modal dialog that is the window itself or one of its ancestors, or
// null if there is none.
WindowHandle ModalDialogOf(WindowHandle window)
{
    DialogsState& state = State();
    std::vector<RunningDialog> running;
    {
        std::lock_guard lock(state.mutex);
        // The list is copied so that the GetParent walk runs without holding the dialogs' mutex.
        running = state.running;
    }
    for (auto it = running.rbegin(); it != running.rend(); ++it) {
        for (WindowHandle w = window; w != nullptr; w = GetParent(w)) {
            if (w == it->window) return it->window;
        }
    }
    return nullptr;
}

// Handles a key before the focused control sees it; true means the key was used and must not reach
// the control. The control's WM_GETDLGCODE answer lets it keep keys.
bool DialogKey(WindowHandle dialog, WindowHandle focus, std::uint32_t virtualKey, bool shift)
{
    const std::intptr_t code = focus ? SendWindowMessage(focus, WM_GETDLGCODE, virtualKey, 0) : 0;
    if (code & DLGC_WANTALLKEYS) return false;
    if (virtualKey == VK_TAB) {
        if (code & DLGC_WANTTAB) return false;
        const WindowHandle next = GetNextDlgTabItem(dialog, focus, shift);
        // With no other tab stop the focus stays where it is, but Tab is still consumed.
        if (next && next != focus) {
            SetFocus(next);
            // A control that reports DLGC_HASSETSEL gets all its text selected when tabbed into.
            if (SendWindowMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
                SendWindowMessage(next, EM_SETSEL, 0, -1);
            }
        }
        return true;
    }
    if (virtualKey == VK_RETURN || virtualKey == VK_ESCAPE) {
        std::int32_t id = virtualKey == VK_ESCAPE ? IDCANCEL : IDOK;
        // Return on a push button clicks that button. Otherwise Return means IDOK and Escape means
        // IDCANCEL, sent as a BN_CLICKED command whether or not a control with that id exists.
        if (virtualKey == VK_RETURN && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
            id = GetDlgCtrlID(focus);
        }
        SendWindowMessage(dialog, WM_COMMAND,
                          MakeWParam(static_cast<std::uint32_t>(id), BN_CLICKED),
                          reinterpret_cast<std::intptr_t>(GetDlgItem(dialog, id)));
        return true;
    }
    return false;
}

// Forgets all dialogs and hooks without destroying any window. A modal loop still running then
// sees its dialog as ended.
void ResetDialogs()
{
    DialogsState& state = State();
    std::lock_guard lock(state.mutex);
    state.running.clear();
    state.procedures.clear();
    state.input = nullptr;
    state.workerProbe = nullptr;
}

}  // namespace detail

// Runs a modal dialog until it ends and returns the value given to EndDialog. It returns -1 when
// there is no procedure, the owner is not a window or creation fails. The loop never waits: it
// pumps messages and asks the modal input hook for more, and when the hook supplies none it
// presses Escape.
std::intptr_t DialogBoxIndirectParam(ModuleHandle instance, const DialogTemplate& dialogTemplate,
                                     WindowHandle owner, DialogProc procedure, std::intptr_t param)
{
    if (!procedure || (owner && !IsWindow(owner))) return -1;
    const Rect client =
        DialogUnitsToPixels(Rect{0, 0, dialogTemplate.width, dialogTemplate.height});
    // The window size adds the frame to the client size: a 300 by 163 pixel client makes a 302 by
    // 195 window.
    const std::int32_t width = client.right + kDialogFrame.left + kDialogFrame.right;
    const std::int32_t height = client.bottom + kDialogFrame.top + kDialogFrame.bottom;
    const std::optional<Rect> around = owner ? GetWindowRect(owner) : std::nullopt;
    const Size screen = GetScreenSize();
    const Rect centre = around ? *around : Rect{0, 0, screen.width, screen.height};
    // Centred on the owner's window rectangle, or on the screen when there is no owner. On a 1920
    // by 1080 screen, a 302 pixel wide dialog gets x = (1920 - 302) / 2 = 809.
    const std::int32_t x = (centre.left + centre.right - width) / 2;
    const std::int32_t y = (centre.top + centre.bottom - height) / 2;

    const WindowHandle dialog =
        CreateWindowEx(0, detail::kDialogClassName, Utf8ToAnsiCodePage(dialogTemplate.caption),
                       WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, x, y, width,
                       height, owner, 0, instance, nullptr);
    if (!dialog) return -1;
    control::SetWindowFrame(dialog, kDialogFrame);
    {
        // The procedure is registered only after CreateWindowEx returns, so messages sent during
        // creation get default handling. Everything from WM_SETFONT on reaches the procedure.
        DialogsState& state = State();
        std::lock_guard lock(state.mutex);
        state.procedures[dialog] = procedure;
        state.running.push_back({dialog, false, 0});
    }
    // The dialog font: the template's size in points at 96 dots per inch.
    const FontHandle font =
        CreateFontA(-MulDiv(dialogTemplate.fontSize, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                    DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    DEFAULT_PITCH, Utf8ToAnsiCodePage(dialogTemplate.fontFace));
    // The same font goes to the dialog and to every control. 8 points gives a height of -11 (10.67
    // rounded).
    SendWindowMessage(dialog, WM_SETFONT, reinterpret_cast<std::uintptr_t>(font), 0);
    for (const DialogItemTemplate& item : dialogTemplate.items) {
        const Rect r =
            DialogUnitsToPixels(Rect{item.x, item.y, item.x + item.width, item.y + item.height});
        const WindowHandle control = CreateWindowEx(
            0, item.className, Utf8ToAnsiCodePage(item.text), item.style | WS_CHILD, r.left, r.top,
            r.Width(), r.Height(), dialog, static_cast<std::uintptr_t>(item.id), instance, nullptr);
        SendWindowMessage(control, WM_SETFONT, reinterpret_cast<std::uintptr_t>(font), 0);
    }

    // The owner is re-enabled at the end only if it is enabled now, so a nested dialog does not
    // enable an owner that an outer dialog disabled.
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (owner) EnableWindow(owner, false);
    // WM_INITDIALOG receives the first tab stop, and a nonzero answer gives that control the
    // focus.
    const WindowHandle first = GetNextDlgTabItem(dialog, nullptr, false);
    if (SendWindowMessage(dialog, WM_INITDIALOG, reinterpret_cast<std::uintptr_t>(first), param) !=
            0 &&
        first) {
        SetFocus(first);
    }
    // The procedure may already have ended the dialog during WM_INITDIALOG; the dialog is then
    // never shown.
    if (!Ended(dialog)) ShowWindow(dialog, SW_SHOW);
    while (!Ended(dialog)) {
        control::PumpMessages();
        if (Ended(dialog)) break;
        control::ModalInput input;
        {
            DialogsState& state = State();
            std::lock_guard lock(state.mutex);
            input = state.input;
        }
        // A true answer means the hook supplied input, so the loop pumps again.
        if (input && input(dialog)) continue;
        // Nothing more to do: Esc, and when the procedure ignores that, Cancel.
        detail::DialogKey(dialog, nullptr, VK_ESCAPE, false);
        if (!Ended(dialog)) EndDialog(dialog, IDCANCEL);
    }

    std::intptr_t result = 0;
    {
        DialogsState& state = State();
        std::lock_guard lock(state.mutex);
        // The entry is removed before the window is destroyed, so IsModalDialog and ModalDialogs
        // stop reporting it at once.
        for (auto it = state.running.begin(); it != state.running.end(); ++it) {
            if (it->window != dialog) continue;
            result = it->result;
            state.running.erase(it);
            break;
        }
    }
    if (owner && ownerWasEnabled) EnableWindow(owner, true);
    DestroyWindow(dialog);
    {
        DialogsState& state = State();
        std::lock_guard lock(state.mutex);
        // The procedure stays registered through DestroyWindow, so any message sent during
        // destruction still reaches it.
        state.procedures.erase(dialog);
    }
    // Deleted only after the dialog and its controls are gone, since they all use it.
    DeleteObject(font);
    return result;
}

// Marks a running dialog ended and stores its result. Only the first call counts: a later call, or
// a window that is not running, returns false.
bool EndDialog(WindowHandle dialog, std::intptr_t result)
{
    DialogsState& state = State();
    std::lock_guard lock(state.mutex);
    for (RunningDialog& d : state.running) {
        if (d.window != dialog || d.ended) continue;
        d.ended = true;
        d.result = result;
        return true;
    }
    return false;
}

// Finds the next tab stop among the dialog's children in their listed order, or the prior one when
// previous is set, wrapping around. A stop has WS_TABSTOP and WS_VISIBLE and lacks WS_DISABLED.
WindowHandle GetNextDlgTabItem(WindowHandle dialog, WindowHandle control, bool previous)
{
    const std::vector<WindowHandle> children = GetChildWindows(dialog);
    auto isStop = [](WindowHandle w) {
        const auto style = static_cast<std::uint32_t>(GetWindowLongPtr(w, GWL_STYLE));
        return (style & WS_TABSTOP) != 0 && (style & WS_VISIBLE) != 0 && (style & WS_DISABLED) == 0;
    };
    const std::size_t n = children.size();
    if (n == 0) return nullptr;
    const auto at = std::find(children.begin(), children.end(), control);
    // With no starting control, or one that is not a child, it returns the first stop, or the last
    // stop when going back.
    if (!control || at == children.end()) {
        if (previous) {
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                if (isStop(*it)) return *it;
        } else {
            for (WindowHandle w : children)
                if (isStop(w)) return w;
        }
        return nullptr;
    }
    const std::size_t start = static_cast<std::size_t>(at - children.begin());
    for (std::size_t step = 1; step < n; ++step) {
        // Adding n before subtracting keeps the unsigned index from wrapping. With four children
        // and start 0, going back visits 3, 2 and 1.
        const std::size_t i = previous ? (start + n - step) % n : (start + step) % n;
        if (isStop(children[i])) return children[i];
    }
    // When no other child is a stop, it returns the control itself if that is a stop, which
    // DialogKey treats as no move.
    return isStop(control) ? control : nullptr;
}

// True while the window is in a running modal loop, ended or not, until DialogBoxIndirectParam
// removes it.
bool IsModalDialog(WindowHandle window)
{
    DialogsState& state = State();
    std::lock_guard lock(state.mutex);
    return std::any_of(state.running.begin(), state.running.end(),
                       [&](const RunningDialog& d) { return d.window == window; });
}

namespace control {

// One pass of the message loop: post the timers that are due now, deliver posted messages, then
// paint.
void PumpMessages()
{
    detail::PostDueTimers(GetSteadyMilliseconds());
    // A bounded number of rounds: a procedure posting on every message cannot hang the loop.
    for (int round = 0; round < 1000 && detail::DeliverPosted(); ++round) {
    }
    detail::PaintAll();
}

// Moves the clock forward in steps, stopping at each timer due on the way, so timers fire in order
// and each can re-arm before the next one is looked up. With timers due in 10 and 25 ms,
// AdvanceTime(30) advances 10 and pumps, advances 15 and pumps, then advances 5 and pumps once
// more.
void AdvanceTime(std::uint64_t milliseconds)
{
    const std::uint64_t target = GetSteadyMilliseconds() + milliseconds;
    std::uint64_t due = 0;
    while (detail::NextTimerDue(&due) && due <= target) {
        const std::uint64_t now = GetSteadyMilliseconds();
        // A timer already due needs no clock change, only the pump.
        if (due > now) AdvanceClock(due - now);
        PumpMessages();
    }
    const std::uint64_t now = GetSteadyMilliseconds();
    if (target > now) AdvanceClock(target - now);
    PumpMessages();
}

// Every modal loop calls the hook with its dialog handle. Null brings back the default of
// cancelling.
void SetModalInput(ModalInput input)
{
    DialogsState& state = State();
    std::lock_guard lock(state.mutex);
    state.input = std::move(input);
}

// Lists running modal dialogs, outermost first, including ended ones that are not yet removed.
std::vector<WindowHandle> ModalDialogs()
{
    DialogsState& state = State();
    std::lock_guard lock(state.mutex);
    std::vector<WindowHandle> dialogs;
    for (const RunningDialog& d : state.running) dialogs.push_back(d.window);
    return dialogs;
}

void SetWorkerProbe(std::function<std::size_t()> probe)
{
    DialogsState& state = State();
    std::lock_guard lock(state.mutex);
    state.workerProbe = std::move(probe);
}

// The probe is copied out under the lock and called after release, so it may call functions that
// take the dialogs' mutex.
std::size_t RunningWorkers()
{
    std::function<std::size_t()> probe;
    {
        DialogsState& state = State();
        std::lock_guard lock(state.mutex);
        probe = state.workerProbe;
    }
    return probe ? probe() : detail::RunningThreadCount();
}

}  // namespace control
}  // namespace platform
