// The window system of the stand-in: child windows, classes, the system controls, focus and
// keys, the dialog manager, modal dialogs, timers and painting.

#include "PlatformTestFolder.h"

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/Gdi.h"
#include "platform/WindowMessages.h"
#include "platform/Windows.h"

#include <string>
#include <thread>
#include <vector>

namespace {

using namespace platform;
using platformtest::PlatformTest;

// Fixture for every test here: SetUp gives each test a fresh 800 by 600 top-level host window and
// resets the static log and colour brush, which are shared across tests and would otherwise carry
// entries from the test before.
class WindowSystemTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        host = control::AddTopLevelWindow("illustrator", "Host", {0, 0, 800, 600});
        g_log.clear();
        g_colours = nullptr;
    }

    // Creates a visible child of the host, or of the given parent. The control id travels in the
    // menu slot as an unsigned integer, and the rectangle is given as edges and passed on as width
    // and height; the default {10, 10, 110, 40} becomes a 100 by 30 window at (10, 10).
    WindowHandle Child(std::string_view className, std::uint32_t style, std::int32_t id,
                       Rect r = {10, 10, 110, 40}, std::string_view text = "",
                       WindowHandle parent = nullptr)
    {
        return CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                              r.Width(), r.Height(), parent ? parent : host,
                              static_cast<std::uintptr_t>(id), nullptr, nullptr);
    }

    WindowHandle host = nullptr;

public:
    // One message as a parent procedure received it, kept with its raw parameters so tests can
    // unpack ids and codes themselves.
    struct Seen {
        WindowHandle window;
        std::uint32_t message;
        std::uintptr_t wParam;
        std::intptr_t lParam;
    };
    static inline std::vector<Seen> g_log;
    static inline BrushHandle g_colours = nullptr;
};

// A parent procedure that logs what its children tell it and answers the colour messages with
// g_colours (text colour red).
std::intptr_t LoggingParent(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                            std::intptr_t lParam)
{
    // Only command and colour messages are logged, so a test can count exactly what a control told
    // its parent without painting or lifecycle noise.
    if (message == WM_COMMAND || message == WM_CTLCOLORLISTBOX || message == WM_CTLCOLORSTATIC ||
        message == WM_CTLCOLOREDIT) {
        WindowSystemTest::g_log.push_back({window, message, wParam, lParam});
    }
    // With g_colours null the colour messages are still logged but fall through to the default
    // procedure.
    if ((message == WM_CTLCOLORSTATIC || message == WM_CTLCOLOREDIT) &&
        WindowSystemTest::g_colours) {
        // For colour messages wParam carries the control's device context, so the text colour and
        // mode set here apply to the control's own drawing.
        SetTextColor(reinterpret_cast<DcHandle>(wParam), MakeRgb(255, 0, 0));
        SetBkMode(reinterpret_cast<DcHandle>(wParam), TRANSPARENT);
        // The returned brush is what the control fills its background with, as the painting test
        // checks.
        return reinterpret_cast<std::intptr_t>(WindowSystemTest::g_colours);
    }
    return DefaultWindowProcedure(window, message, wParam, lParam);
}

// Returns the notification codes, taken from the high word of wParam, of every logged entry with
// the given message, in arrival order.
std::vector<std::uint32_t> Codes(std::uint32_t message)
{
    std::vector<std::uint32_t> codes;
    for (const auto& s : WindowSystemTest::g_log) {
        if (s.message == message) codes.push_back(HighWord(s.wParam));
    }
    return codes;
}

// ---- Windows and classes

std::vector<std::pair<WindowHandle, std::uint32_t>> g_lifecycle;
// Holds the built-in static procedure so the logger below can pass every message on to it after
// recording.
WindowProc g_base = nullptr;

std::intptr_t LifecycleLogger(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam)
{
    if (message == WM_CREATE || message == WM_DESTROY || message == WM_NCDESTROY) {
        g_lifecycle.push_back({window, message});
    }
    if (message == WM_CREATE) {
        const auto* create = reinterpret_cast<const CreateParams*>(lParam);
        // Returning -1 from WM_CREATE makes CreateWindowEx fail and return null; the refused
        // window then never appears among its parent's children.
        if (create->text == "refuse") return -1;
    }
    return CallWindowProcedure(g_base, window, message, wParam, lParam);
}

TEST_F(WindowSystemTest, ChildrenKeepCreationOrderAndAreDestroyedInsideTheirParent)
{
    // The new class is the system static class copied under another name with the logging
    // procedure swapped in.
    WindowClass info;
    ASSERT_TRUE(GetWindowClassInfo(nullptr, "static", &info));
    g_base = info.procedure;
    info.className = "LoggedStatic";
    info.procedure = LifecycleLogger;
    ASSERT_TRUE(RegisterWindowClass(info));
    // A second registration of the same name fails, so registering is not idempotent.
    EXPECT_FALSE(RegisterWindowClass(info));  // the same name and instance again

    g_lifecycle.clear();
    WindowHandle box = Child("LoggedStatic", 0, 7, {20, 30, 220, 130});
    WindowHandle inner = Child("LoggedStatic", 0, 8, {5, 6, 50, 26}, "", box);
    WindowHandle second = Child("LoggedStatic", 0, 9, {0, 0, 10, 10}, "", box);
    EXPECT_EQ(Child("LoggedStatic", 0, 10, {}, "refuse", box), nullptr);
    EXPECT_EQ(GetChildWindows(box), (std::vector<WindowHandle>{inner, second}));
    EXPECT_EQ(GetDlgItem(box, 9), second);
    EXPECT_EQ(GetDlgCtrlID(inner), 8);
    EXPECT_EQ(GetParent(inner), box);
    // The window rect is relative to the host: box at (20, 30) plus inner's (5, 6) gives (25, 36),
    // and its 45 by 20 size gives (70, 56).
    EXPECT_EQ(GetWindowRect(inner), (Rect{25, 36, 70, 56}));
    // Point (1, 1) in inner maps to (25 + 1, 36 + 1) in the host.
    EXPECT_EQ(MapWindowPoint(inner, host, {1, 1}), (Point{26, 37}));
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_CHILD, 0, 0, 1, 1, host, 1, nullptr, nullptr),
              nullptr);

    g_lifecycle.clear();
    ASSERT_TRUE(DestroyWindow(box));
    // The window hears of its end while its children still exist; they go first, newest first.
    const std::vector<std::pair<WindowHandle, std::uint32_t>> expected = {
        {box, WM_DESTROY},   {second, WM_DESTROY},  {second, WM_NCDESTROY},
        {inner, WM_DESTROY}, {inner, WM_NCDESTROY}, {box, WM_NCDESTROY}};
    EXPECT_EQ(g_lifecycle, expected);
    EXPECT_FALSE(IsWindow(inner));
    // The refused window was never added, so once box is gone the host has no children left.
    EXPECT_TRUE(GetChildWindows(host).empty());
}

TEST_F(WindowSystemTest, TextsAreKeptInTheCodePageAndReadByUnits)
{
    WindowHandle label = Child("STATIC", 0, 1);
    // The text is stored as code-page bytes; GetWindowTitle reads it back as UTF-8, while the A
    // and W readers return code-page bytes and UTF-16 units.
    const std::string korean = Utf8ToAnsiCodePage("원 그리기");
    ASSERT_TRUE(SetWindowTextA(label, korean));
    EXPECT_EQ(GetWindowTextA(label, 100), korean);
    EXPECT_EQ(GetWindowTitle(label), "원 그리기");
    // The count includes room for the terminator: three units hold only two characters of text.
    EXPECT_EQ(GetWindowTextW(label, 3), u"원 ");
    // Three bytes of room hold two bytes of text, which here is exactly the first Korean
    // character.
    EXPECT_EQ(GetWindowTextA(label, 3), korean.substr(0, 2));
    EXPECT_EQ(GetWindowTextW(label, 0), u"");

    const std::string seventy(70, 'x');
    SetWindowTextA(label, seventy);
    // Seventy characters are cut to 63, leaving the 64th unit for the terminator.
    EXPECT_EQ(GetWindowTextW(label, 64).size(), 63u);
}

// ---- System controls

TEST_F(WindowSystemTest, ButtonsTickThemselvesAndRadioGroupsStayExclusive)
{
    // The host's procedure is replaced so that the buttons' notifications land in g_log.
    SetWindowProcedure(host, LoggingParent);
    WindowHandle check = Child("BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 60, {10, 10, 180, 30});
    WindowHandle a = Child("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 80, {10, 40, 180, 60});
    WindowHandle b = Child("BUTTON", BS_AUTORADIOBUTTON, 81, {10, 60, 180, 80});
    WindowHandle other = Child("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 84, {10, 80, 180, 100});
    // Checking by message sends no BN_CLICKED, which is why the expected click ids below start
    // with the checkbox.
    SendWindowMessage(other, BM_SETCHECK, BST_CHECKED, 0);

    // (20, 20) in host coordinates falls inside the checkbox; the click both toggles it and gives
    // it the focus.
    ASSERT_TRUE(control::ClickMouse(host, {20, 20}));
    EXPECT_EQ(SendWindowMessage(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(GetFocus(), check);
    control::ClickMouse(host, {20, 20});
    EXPECT_EQ(SendWindowMessage(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);

    // These clicks hit radio a and then radio b. Checking b unchecks a because they share the
    // group that starts at a's WS_GROUP, while other's WS_GROUP opens a new group and leaves it
    // checked.
    control::ClickMouse(host, {20, 50});
    control::ClickMouse(host, {20, 70});
    EXPECT_EQ(SendWindowMessage(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendWindowMessage(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendWindowMessage(other, BM_GETCHECK, 0, 0), BST_CHECKED);  // another group

    std::vector<std::uint32_t> ids;
    for (const auto& s : g_log) {
        if (s.message == WM_COMMAND && HighWord(s.wParam) == BN_CLICKED) {
            ids.push_back(LowWord(s.wParam));
        }
    }
    // Every click gave one BN_CLICKED with its control id in the low word: two for the checkbox,
    // one per radio.
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{60, 60, 80, 81}));
}

TEST_F(WindowSystemTest, ComboBoxesHoldItemsAndTellTheirParentOfAPick)
{
    SetWindowProcedure(host, LoggingParent);
    WindowHandle combo = Child("ComboBox", CBS_DROPDOWNLIST, 1101);
    for (const char* item : {"one", "two", "three"}) {
        SendWindowMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<std::intptr_t>(item));
    }
    EXPECT_EQ(SendWindowMessage(combo, CB_GETCOUNT, 0, 0), 3);
    // A fresh combo has no selection and empty text.
    EXPECT_EQ(SendWindowMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(GetWindowTextA(combo, 64), "");
    // Selecting by message returns the index and makes the item the control's text.
    EXPECT_EQ(SendWindowMessage(combo, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(GetWindowTextA(combo, 64), "two");
    EXPECT_EQ(GetWindowTextW(combo, 64), u"two");
    // An out-of-range index fails and also clears the existing selection, as the next line shows.
    EXPECT_EQ(SendWindowMessage(combo, CB_SETCURSEL, 7, 0), CB_ERR);
    EXPECT_EQ(SendWindowMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);

    // Index 3 is past the last of the three items, and the host is not a combo, so neither pick is
    // made.
    EXPECT_FALSE(control::ChooseComboItem(combo, 3));
    EXPECT_FALSE(control::ChooseComboItem(host, 0));
    ASSERT_TRUE(control::ChooseComboItem(combo, 2));
    EXPECT_EQ(SendWindowMessage(combo, CB_GETCURSEL, 0, 0), 2);
    // Only the successful pick reached the parent: the list's colour message, then CBN_SELCHANGE.
    // The CB_SETCURSEL calls above notified nothing, since SetUp cleared the log.
    ASSERT_EQ(g_log.size(), 2u);
    EXPECT_EQ(g_log[0].message, WM_CTLCOLORLISTBOX);
    EXPECT_EQ(g_log[1].message, WM_COMMAND);
    // wParam packs the control id in the low word and the code in the high word; lParam is the
    // combo itself.
    EXPECT_EQ(g_log[1].wParam, MakeWParam(1101, CBN_SELCHANGE));
    EXPECT_EQ(g_log[1].lParam, reinterpret_cast<std::intptr_t>(combo));
}

TEST_F(WindowSystemTest, EditsTypeDeleteCopyAndPasteWithinTheirLimit)
{
    SetWindowProcedure(host, LoggingParent);
    WindowHandle edit = Child("EDIT", WS_TABSTOP, 50);
    // Typed keys go to the focused window, so the edit must hold the focus first.
    SetFocus(edit);
    ASSERT_TRUE(control::TypeText("2.5"));
    EXPECT_EQ(GetWindowTextA(edit, 64), "2.5");
    control::PressKey(VK_BACK, false, false);
    EXPECT_EQ(GetWindowTextA(edit, 64), "2.");
    // Each change gives the parent one command notification: three typed characters and one
    // backspace make four.
    EXPECT_EQ(Codes(WM_COMMAND).size(), 4u);  // three characters and one deletion

    // A two-byte character arrives as two characters and goes as one.
    control::TypeText("원");
    EXPECT_EQ(GetWindowTitle(edit), "2.원");
    control::PressKey(VK_BACK, false, false);
    EXPECT_EQ(GetWindowTitle(edit), "2.");

    // The third PressKey argument holds Ctrl: Ctrl+A selects all and Ctrl+C copies "2." to the
    // clipboard.
    control::PressKey('A', false, true);  // select all, copy, paste at the end twice
    control::PressKey('C', false, true);
    EXPECT_EQ(control::ClipboardText(), "2.");
    // End moves the caret to the end and drops the selection, so the paste appends rather than
    // replaces.
    control::PressKey(VK_END, false, false);
    control::PressKey('V', false, true);
    EXPECT_EQ(GetWindowTextA(edit, 64), "2.2.");

    // With the limit at 5, pasting "2." onto the four characters "2.2." fits only its first
    // character.
    SendWindowMessage(edit, EM_LIMITTEXT, 5, 0);
    control::PressKey('V', false, true);
    EXPECT_EQ(GetWindowTextA(edit, 64), "2.2.2");
    // Selecting 1 to 3 covers ".2" in "2.2.2", and typing replaces it: "2" + "x" + ".2" gives
    // "2x.2".
    SendWindowMessage(edit, EM_SETSEL, 1, 3);
    control::TypeText("x");
    EXPECT_EQ(GetWindowTextA(edit, 64), "2x.2");

    g_log.clear();
    SetWindowTextA(edit, "7");  // a set text is a change too
    EXPECT_EQ(Codes(WM_COMMAND), (std::vector<std::uint32_t>{EN_CHANGE}));
    // An all-ones limit is reported back as 0x7FFFFFFE rather than as the value sent.
    SendWindowMessage(edit, EM_LIMITTEXT, static_cast<std::uintptr_t>(-1), 0);
    EXPECT_EQ(SendWindowMessage(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

// ---- Focus, keys and the dialog manager

std::vector<std::pair<std::uint32_t, bool>> g_keys;  // message and whether Shift was down

// Records each key and focus message together with whether Shift was down at the moment it
// arrived.
std::intptr_t KeyLogger(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                        std::intptr_t lParam)
{
    if (message == WM_KEYDOWN || message == WM_CHAR || message == WM_SETFOCUS ||
        message == WM_KILLFOCUS) {
        g_keys.push_back({message, (GetKeyState(VK_SHIFT) & 0x8000) != 0});
    }
    return DefaultWindowProcedure(window, message, wParam, lParam);
}

TEST_F(WindowSystemTest, KeysGoToTheFocusWithTheirModifiersHeld)
{
    WindowHandle a = Child("STATIC", 0, 1);
    WindowHandle b = Child("STATIC", 0, 2);
    SetWindowProcedure(a, KeyLogger);
    SetWindowProcedure(b, KeyLogger);
    g_keys.clear();
    // SetFocus returns the window that held the focus before, and null when none did.
    EXPECT_EQ(SetFocus(a), nullptr);
    EXPECT_EQ(SetFocus(b), a);
    // The second PressKey argument holds Shift for the key down and the character, then releases
    // it, as the next check shows.
    control::PressKey('Q', true, false);
    const std::vector<std::pair<std::uint32_t, bool>> expected = {{WM_SETFOCUS, false},
                                                                  {WM_KILLFOCUS, false},
                                                                  {WM_SETFOCUS, false},
                                                                  {WM_KEYDOWN, true},
                                                                  {WM_CHAR, true}};
    EXPECT_EQ(g_keys, expected);
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
    // Destroying the focused window leaves no focus, so a later key press has no target and
    // PressKey reports false.
    DestroyWindow(b);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_FALSE(control::PressKey('Q', false, false));  // nowhere to go
}

TEST_F(WindowSystemTest, NextTabItemSkipsHiddenDisabledAndPlainWindowsAndWraps)
{
    // Tab order follows creation order. The static has no WS_TABSTOP, and the hidden and disabled
    // edits are skipped too, leaving only a and d.
    WindowHandle a = Child("EDIT", WS_TABSTOP, 1);
    Child("STATIC", 0, 2);
    WindowHandle hidden = Child("EDIT", WS_TABSTOP, 3);
    WindowHandle disabled = Child("EDIT", WS_TABSTOP | WS_DISABLED, 4);
    WindowHandle d = Child("BUTTON", WS_TABSTOP, 5);
    ShowWindow(hidden, SW_HIDE);
    static_cast<void>(disabled);
    // From a the next item is d; from d it wraps back to a, and the previous item before a wraps
    // to d.
    EXPECT_EQ(GetNextDlgTabItem(host, a, false), d);
    EXPECT_EQ(GetNextDlgTabItem(host, d, false), a);
    EXPECT_EQ(GetNextDlgTabItem(host, a, true), d);
    // With no start window the search begins at the first item going forward and at the last going
    // backward.
    EXPECT_EQ(GetNextDlgTabItem(host, nullptr, false), a);
    EXPECT_EQ(GetNextDlgTabItem(host, nullptr, true), d);
    ShowWindow(d, SW_HIDE);
    // With only a left, the next item from a is a itself.
    EXPECT_EQ(GetNextDlgTabItem(host, a, false), a);  // the only one
    ShowWindow(a, SW_HIDE);
    // With no visible tab stop left the result is null.
    EXPECT_EQ(GetNextDlgTabItem(host, a, false), nullptr);
}

// ---- Modal dialogs

const char* const kScript = R"(# a test dialog
dialog 7 "Test \"7\"" 100 60 font 8 "MS Shell Dlg"
control 10 edittext "" 10 10 80 12
control 11 edittext "" 10 24 80 12
control 1 defpushbutton "OK" 10 40 40 14
control 2 pushbutton "Cancel" 55 40 40 14
control 12 ltext "Label" 0 0 20 8 hidden
)";

std::vector<std::uintptr_t> g_commands;

std::intptr_t TestDialogProc(WindowHandle dialog, std::uint32_t message, std::uintptr_t wParam,
                             std::intptr_t)
{
    if (message == WM_INITDIALOG) {
        SetWindowTextA(GetDlgItem(dialog, 10), "first");
        SetWindowTextA(GetDlgItem(dialog, 11), "second");
        // A nonzero WM_INITDIALOG result lets the dialog manager put the focus on the first tab
        // stop, the edit holding "first".
        return 1;  // focus the first tab stop
    }
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        g_commands.push_back(wParam);
        // The dialog's result is the button id times ten, so tests can tell from the return value
        // which button ended the dialog.
        EndDialog(dialog, static_cast<std::intptr_t>(wParam) * 10);
        return 1;
    }
    // Zero tells the dialog manager the message was not handled.
    return 0;
}

// Parses kScript and returns its first dialog; the failed check is reported but the helper still
// continues, and at(0) throws if nothing was parsed.
DialogTemplate TestTemplate()
{
    const DialogScriptResult script = ParseDialogScript(kScript);
    EXPECT_TRUE(script.ok) << script.line << ": " << script.error;
    return script.dialogs.at(0);
}

TEST_F(WindowSystemTest, DialogScriptsReadTemplatesAndNameTheirErrors)
{
    const DialogTemplate t = TestTemplate();
    EXPECT_EQ(t.id, 7);
    EXPECT_EQ(t.caption, "Test \"7\"");
    // Item 2 is the "defpushbutton" line, which becomes a BUTTON with BS_DEFPUSHBUTTON; item 4
    // carries "hidden" and so lacks WS_VISIBLE.
    ASSERT_EQ(t.items.size(), 5u);
    EXPECT_EQ(t.items[2].className, "BUTTON");
    EXPECT_EQ(t.items[2].style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(t.items[4].style & WS_VISIBLE, 0u);

    // Each bad script is paired with the line its error is reported on. In order they have: a
    // control before any dialog, an unknown kind, a non-number size, an unknown trailing word, a
    // repeated control id, a repeated dialog id, an unclosed quote, an unknown keyword after two
    // blank lines, and a negative size.
    const struct {
        const char* text;
        int line;
    } bad[] = {
        {"control 1 pushbutton \"a\" 1 2 3 4", 1},
        {"dialog 1 \"a\" 10 10 font 8 \"f\"\ncontrol 1 knob \"a\" 1 2 3 4", 2},
        {"dialog 1 \"a\" 10 10 font 8 \"f\"\ncontrol 1 pushbutton \"a\" 1 2 x 4", 2},
        {"dialog 1 \"a\" 10 10 font 8 \"f\"\ncontrol 1 pushbutton \"a\" 1 2 3 4 wobbly", 2},
        {"dialog 1 \"a\" 10 10 font 8 \"f\"\ncontrol 1 pushbutton \"a\" 1 2 3 4\n"
         "control 1 ltext \"b\" 1 2 3 4",
         3},
        {"dialog 1 \"a\" 10 10 font 8 \"f\"\ndialog 1 \"b\" 10 10 font 8 \"f\"", 2},
        {"dialog 1 \"a 10 10 font 8 \"f\"", 1},
        {"\n\nwindow 3", 3},
        {"dialog 1 \"a\" -1 10 font 8 \"f\"", 1},
    };
    for (const auto& c : bad) {
        const DialogScriptResult r = ParseDialogScript(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.line, c.line) << c.text;
        EXPECT_FALSE(r.error.empty());
        // A failed parse returns no dialogs at all, not the ones read before the error.
        EXPECT_TRUE(r.dialogs.empty());
    }
}

TEST_F(WindowSystemTest, DialogUnitsBecomePixelsAsMulDivRounds)
{
    // Halves round away from zero: 481·6/4 = 721.5 gives 722 and -3/2 = -1.5 gives -2. A zero
    // denominator gives -1, and 7·3/-2 = -10.5 gives -11.
    const struct {
        std::int32_t value, numerator, denominator, expected;
    } cases[] = {{481, 6, 4, 722}, {252, 13, 8, 410}, {259, 6, 4, 389}, {164, 13, 8, 267},
                 {-3, 1, 2, -2},   {3, 1, 2, 2},      {5, 1, 0, -1},    {7, 3, -2, -11}};
    for (const auto& c : cases) {
        EXPECT_EQ(MulDiv(c.value, c.numerator, c.denominator), c.expected)
            << c.value << " " << c.numerator << " " << c.denominator;
    }
    // X scales by 6/4 and y by 13/8: 10 becomes 15, 27 becomes 43.875 and rounds to 44, 110
    // becomes 165, and 43 becomes 69.875 and rounds to 70.
    EXPECT_EQ(DialogUnitsToPixels({10, 27, 110, 43}), (Rect{15, 44, 165, 70}));
}

TEST_F(WindowSystemTest, ModalDialogsRunTheirInputAndTheDialogManagersKeys)
{
    g_commands.clear();
    WindowHandle seenDialog = nullptr;
    std::vector<std::string> focusTexts;
    int step = 0;
    // The callback is called from inside the modal loop with the running dialog, each call feeding
    // one step of input; false means no more input is given.
    control::SetModalInput([&](WindowHandle dialog) {
        seenDialog = dialog;
        switch (step++) {
            case 0:
                // The focus is on the first edit; Tab moves to the second and selects it.
                focusTexts.push_back(GetWindowTextA(GetFocus(), 64));
                // Tab moves the focus to the second edit and Shift+Tab moves it back to the first,
                // as the recorded texts show.
                control::PressKey(VK_TAB, false, false);
                focusTexts.push_back(GetWindowTextA(GetFocus(), 64));
                control::TypeText("X");
                control::PressKey(VK_TAB, true, false);
                focusTexts.push_back(GetWindowTextA(GetFocus(), 64));
                return true;
            case 1:
                // The owner stays disabled while the modal dialog runs.
                EXPECT_FALSE(IsWindowEnabled(host));
                // Return presses the default push button, so the dialog procedure receives IDOK
                // and ends the dialog with IDOK times ten.
                control::PressKey(VK_RETURN, false, false);
                return true;
            default:
                return false;
        }
    });
    const std::intptr_t result =
        DialogBoxIndirectParam(nullptr, TestTemplate(), host, TestDialogProc, 0);
    EXPECT_EQ(result, IDOK * 10);
    EXPECT_EQ(focusTexts, (std::vector<std::string>{"first", "second", "first"}));
    EXPECT_EQ(g_commands, (std::vector<std::uintptr_t>{IDOK}));
    // Ending the dialog destroys it, re-enables the owner and releases its GDI objects.
    EXPECT_FALSE(IsWindow(seenDialog));
    EXPECT_TRUE(IsWindowEnabled(host));
    EXPECT_EQ(control::LiveGdiObjectCount(), 0u);  // the dialog font went with the dialog

    // Without input the dialog ends as Esc ends it.
    control::SetModalInput(nullptr);
    g_commands.clear();
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, TestTemplate(), host, TestDialogProc, 0),
              IDCANCEL * 10);
    EXPECT_EQ(g_commands, (std::vector<std::uintptr_t>{IDCANCEL}));
}

TEST_F(WindowSystemTest, TheDialogIsSizedByItsUnitsAndItsSecondEditTypedInto)
{
    control::SetModalInput([&](WindowHandle dialog) {
        // The template's 100 by 60 dialog units become 150 by 98 pixels, since 60·13/8 = 97.5
        // rounds up, and edit 10's width of 80 becomes 120.
        EXPECT_EQ(GetClientRect(dialog), (Rect{0, 0, 150, 98}));
        EXPECT_EQ(GetWindowRect(GetDlgItem(dialog, 10))->Width(), 120);
        // The dialog is listed as modal only while its loop runs; once it returns the list is
        // empty.
        EXPECT_EQ(control::ModalDialogs(), (std::vector<WindowHandle>{dialog}));
        EXPECT_TRUE(IsModalDialog(dialog));
        return false;
    });
    DialogBoxIndirectParam(nullptr, TestTemplate(), host, TestDialogProc, 0);
    EXPECT_TRUE(control::ModalDialogs().empty());
}

// ---- Timers and posted messages

std::vector<std::pair<std::uintptr_t, std::uint64_t>> g_timers;

// Logs each timer id with the clock time it fired at and kills timer 1 on its first firing;
// WM_USER is logged as 1000 plus its wParam with a zero time.
std::intptr_t TimerLogger(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                          std::intptr_t lParam)
{
    if (message == WM_TIMER) {
        g_timers.push_back({wParam, GetSteadyMilliseconds()});
        if (wParam == 1) KillTimer(window, 1);
    }
    if (message == WM_USER) g_timers.push_back({1000 + wParam, 0});
    return DefaultWindowProcedure(window, message, wParam, lParam);
}

TEST_F(WindowSystemTest, TimersFireAtTheirDueTimesOfTheClock)
{
    SetWindowProcedure(host, TimerLogger);
    g_timers.clear();
    const std::uint64_t start = GetSteadyMilliseconds();
    // SetTimer returns the id it was given.
    ASSERT_EQ(SetTimer(host, 1, 500), 1u);
    ASSERT_EQ(SetTimer(host, 2, 200), 2u);
    control::AdvanceTime(100);
    EXPECT_TRUE(g_timers.empty());
    // Setting an existing id again restarts it from now, so timer 1 is due at start + 600 instead
    // of start + 500.
    SetTimer(host, 1, 500);  // restarted: due 500 ms from now
    // Advancing to start + 750 fires timer 2 at 200, 400 and 600, and timer 1 once at 600. Both
    // are due at 600 and timer 1's message comes first; timer 2's 800 is never reached.
    control::AdvanceTime(650);
    const std::vector<std::pair<std::uintptr_t, std::uint64_t>> expected = {
        {2, start + 200}, {2, start + 400}, {1, start + 600}, {2, start + 600}};
    EXPECT_EQ(g_timers, expected);
    EXPECT_EQ(GetSteadyMilliseconds(), start + 750);
    // KillTimer fails because the timer already removed itself when it fired.
    EXPECT_FALSE(KillTimer(host, 1));  // killed by its own message
    // Id 0 is refused and 0 is returned.
    EXPECT_EQ(SetTimer(host, 0, 10), 0u);
}

TEST_F(WindowSystemTest, MessagesPostedFromAnyThreadArriveInTheLoop)
{
    SetWindowProcedure(host, TimerLogger);
    g_timers.clear();
    // The messages are posted from another thread and wait in the queue; nothing is delivered
    // until this thread pumps.
    std::thread worker([&] {
        for (std::uintptr_t i = 0; i < 3; ++i) PostWindowMessage(host, WM_USER, i, 0);
    });
    worker.join();
    EXPECT_TRUE(g_timers.empty());
    control::PumpMessages();
    ASSERT_EQ(g_timers.size(), 3u);
    // Posted messages keep their order: the last one carries i = 2 and is logged as 1002.
    EXPECT_EQ(g_timers[2].first, 1002u);
    WindowHandle gone = Child("STATIC", 0, 1);
    DestroyWindow(gone);
    // Posting to a destroyed window fails.
    EXPECT_FALSE(PostWindowMessage(gone, WM_USER, 0, 0));
}

// ---- Painting

int g_paints = 0;
// Starts non-empty so the test can see it overwritten with an empty rectangle.
Rect g_secondPaint{1, 1, 1, 1};

// Calls BeginPaint twice per WM_PAINT; the first pair takes and validates the update region, and
// the second records whatever is left of it.
std::intptr_t DoublePainter(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                            std::intptr_t lParam)
{
    if (message == WM_PAINT) {
        ++g_paints;
        PaintStruct first;
        BeginPaint(window, &first);
        EndPaint(window, first);
        PaintStruct second;
        BeginPaint(window, &second);
        g_secondPaint = second.paint;
        EndPaint(window, second);
        return 0;
    }
    return DefaultWindowProcedure(window, message, wParam, lParam);
}

TEST_F(WindowSystemTest, UpdatesCollectAndASecondBeginPaintGetsNothing)
{
    WindowHandle w = Child("STATIC", 0, 1, {0, 0, 100, 50});
    // Pumping paints the new window, which leaves its update region empty.
    control::PumpMessages();
    EXPECT_EQ(GetUpdateRect(w), Rect{});
    const Rect a{5, 5, 10, 10}, b{20, 30, 40, 45};
    InvalidateRect(w, &a, false);
    InvalidateRect(w, &b, false);
    // Two invalid rectangles merge into their bounding box, (5, 5) to (40, 45).
    EXPECT_EQ(GetUpdateRect(w), (Rect{5, 5, 40, 45}));
    const Rect outside{200, 200, 300, 300};
    InvalidateRect(w, &outside, false);
    // A rectangle outside the 100 by 50 client area adds nothing to the update region.
    EXPECT_EQ(GetUpdateRect(w), (Rect{5, 5, 40, 45}));

    SetWindowProcedure(w, DoublePainter);
    g_paints = 0;
    control::PumpMessages();
    // Both rectangles are repainted by a single WM_PAINT.
    EXPECT_EQ(g_paints, 1);
    // The first EndPaint validated the region, so the second BeginPaint gets an empty rectangle.
    EXPECT_EQ(g_secondPaint, Rect{});
    ShowWindow(w, SW_HIDE);
    InvalidateRect(w, nullptr, true);
    control::PumpMessages();
    // The region invalidated while hidden does not cause a paint.
    EXPECT_EQ(g_paints, 1);  // hidden windows are not painted
}

TEST_F(WindowSystemTest, StaticsAndEditsPaintInTheirParentsColours)
{
    SetWindowProcedure(host, LoggingParent);
    // With g_colours set, LoggingParent answers the colour messages with this blue brush and red
    // text.
    g_colours = CreateSolidBrush(MakeRgb(0, 0, 255));
    WindowHandle label = Child("STATIC", SS_CENTER, 0, {0, 0, 120, 20}, "1234");
    WindowHandle edit = Child("EDIT", ES_READONLY, 50, {0, 30, 120, 50}, "2.0");
    control::ClearDrawRecords();
    g_log.clear();
    control::PumpMessages();
    // The read-only edit asks for WM_CTLCOLORSTATIC rather than WM_CTLCOLOREDIT, so both controls
    // appear under the static code.
    EXPECT_EQ(Codes(WM_CTLCOLORSTATIC).size(), 2u);  // the label, and the read-only edit
    for (WindowHandle w : {label, edit}) {
        bool filled = false, written = false;
        for (const control::DrawRecord& r : control::DrawRecords()) {
            if (r.window != w) continue;
            if (r.op == "fillRect" && r.brush == g_colours) filled = true;
            // The red set through SetTextColor shows up in the draw record as the colour (1, 0, 0,
            // 1).
            if (r.op == "drawTextA" && r.color == (ColorF{1, 0, 0, 1})) written = true;
        }
        EXPECT_TRUE(filled && written);
    }
    const control::WindowImage image = *control::CaptureWindow(host);
    EXPECT_EQ(image.Pixel(2, 2), 0xFF0000FFu);  // the label's background brush

    // The only live GDI object at this point is the brush made above.
    EXPECT_EQ(control::LiveGdiObjectCount(), 1u);
    FontHandle font = CreateFontA(25, 0, 0, 0, FW_DONTCARE, 0, 0, 0, HANGUL_CHARSET, OUT_TT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_ROMAN,
                                  "NotoSansKR-Regular");
    GdiFontInfo info;
    ASSERT_TRUE(GetFontInfo(font, &info));
    EXPECT_EQ(info.face, "NotoSansKR-Regular");
    EXPECT_EQ(info.charSet, HANGUL_CHARSET);
    EXPECT_EQ(control::LiveGdiObjectCount(), 2u);
    EXPECT_TRUE(DeleteObject(font));
    // A second delete of the same handle fails, as does deleting the system face brush.
    EXPECT_FALSE(DeleteObject(font));
    EXPECT_FALSE(DeleteObject(SystemFaceBrush()));
    EXPECT_TRUE(DeleteObject(g_colours));
    // Cleared so LoggingParent no longer returns the deleted brush.
    g_colours = nullptr;
    EXPECT_EQ(control::LiveGdiObjectCount(), 0u);
}

}  // namespace
