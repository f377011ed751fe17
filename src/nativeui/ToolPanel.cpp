// The native tool-parameter panel: its controls, their layout for the active tool and the panel
// window's messages.

#include "nativeui/ToolPanel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "hostaccess/HostAlert.h"
#include "hostaccess/HostSuites.h"
#include "hostaccess/SettingsFormat.h"
#include "hostaccess/TextConversion.h"
#include "nativeui/CustomControls.h"
#include "nativeui/ToolPanelData.h"
#include "nativeui/UiTheme.h"
#include "panels/ToolInput.h"
#include "platform/Gdi.h"
#include "platform/WindowMessages.h"
#include "platform/Windows.h"
#include "plugin/Sorvane.h"

namespace {

using platform::WindowHandle;

// nativePanelControls is laid out as labels 0..3, edits 4..7, check boxes 8..11 and option buttons
// 12..27, with four choices for each of the four option lists.
constexpr int kRows = 4;  // numbers, check boxes, options and choices per option
constexpr int kFirstEdit = kRows;
constexpr int kFirstCheck = 2 * kRows;
constexpr int kFirstRadio = 3 * kRows;

// The panel's size: its width, the height of the line-style tools' panel and of an empty one.
constexpr int32_t kPanelWidth = 190;
constexpr int32_t kLineStylePanelHeight = 45;
constexpr int32_t kEmptyPanelHeight = 190;
constexpr int32_t kControlFontHeight = 12;
// The usual row: a 120-pixel label, a 40-pixel edit, 170 by 20 check boxes and option buttons,
// 10 pixels apart and from the edges.
constexpr int32_t kLabelWidth = 120;
constexpr int32_t kEditWidth = 40;
constexpr int32_t kButtonWidth = 170;
constexpr int32_t kRowHeight = 20;
constexpr int32_t kMargin = 10;
// The most characters a commit reads of an edit, and a step.
constexpr int32_t kCommitTextBuffer = 1024;
constexpr int32_t kStepTextBuffer = 64;
constexpr std::string_view kRemoveFillText = "색칠 제거";
constexpr std::string_view kNoToolTitle = "Sorvane";

// The panel's own hover record (one native panel).
WindowHandle gHoveredChild = nullptr;

// These accessors return references into the plug-in's array, so assigning to them stores the
// handle there.
WindowHandle& Label(Sorvane& p, int i) { return p.nativePanelControls[i]; }
WindowHandle& Edit(Sorvane& p, int i) { return p.nativePanelControls[kFirstEdit + i]; }
WindowHandle& Check(Sorvane& p, int j) { return p.nativePanelControls[kFirstCheck + j]; }
// Option k, choice n sits at 12 + 4k + n. For example, option 2, choice 3 is entry 23.
WindowHandle& Radio(Sorvane& p, int k, int n)
{
    return p.nativePanelControls[kFirstRadio + kRows * k + n];
}

// Returns null when the panel, the panel suite or its callback is missing, or when the callback
// fails.
WindowHandle PanelWindow(const Sorvane& plugin)
{
    PlatformWindowHandle window = nullptr;
    if (plugin.nativePanel == nullptr || sPanel == nullptr ||
        sPanel->GetPlatformWindow == nullptr ||
        sPanel->GetPlatformWindow(plugin.nativePanel, &window) != kNoErr) {
        return nullptr;
    }
    return static_cast<WindowHandle>(window);
}

// Title and size are each set only when their callback exists, independently of each other.
void SetPanelTitleAndSize(const Sorvane& plugin, std::string_view title, int32_t height,
                          int32_t width = kPanelWidth)
{
    if (plugin.nativePanel == nullptr || sPanel == nullptr) return;
    if (sPanel->SetTitle != nullptr) sPanel->SetTitle(plugin.nativePanel, HostText(title));
    if (sPanel->SetSize != nullptr) sPanel->SetSize(plugin.nativePanel, {width, height});
}

// The sizes of the panel's rows for a tool: every label, check box and option button as wide and
// high as its text needs, never smaller than the usual 120-pixel labels and 170 by 20 buttons.
struct PanelRows {
    int32_t labelWidth = kLabelWidth;
    platform::Size button{kButtonWidth, kRowHeight};
    // The panel is at least kPanelWidth wide. With 120-pixel labels, 10 + max(120 + 10 + 40, 170)
    // + 10 = 190; a 150-pixel label gives 10 + 200 + 10 = 220.
    int32_t Width() const
    {
        return std::max(
            kPanelWidth,
            kMargin + std::max(labelWidth + kMargin + kEditWidth, button.width) + kMargin);
    }
};

// Only grows the shared button size, so every check box and option button ends up as large as the
// largest text needs.
void FitButton(PanelRows& rows, const std::string& text)
{
    const platform::Size needed = CheckButtonExtent(text, kRowHeight);
    rows.button.width = std::max(rows.button.width, needed.width);
    rows.button.height = std::max(rows.button.height, needed.height);
}

void Show(WindowHandle control, bool shown)
{
    platform::ShowWindow(control, shown ? platform::SW_SHOW : platform::SW_HIDE);
}

void SetChecked(WindowHandle button, bool checked)
{
    platform::SendWindowMessage(button, platform::BM_SETCHECK,
                                checked ? platform::BST_CHECKED : platform::BST_UNCHECKED, 0);
}

// Places a check box or option button at the left of row y with its size, text and state, shown.
void PlaceButton(WindowHandle button, int32_t y, platform::Size size, const std::string& text,
                 bool checked)
{
    // The left edge is always the 10-pixel margin. The false argument leaves repainting to the
    // size change and check-state change that follow.
    platform::MoveWindow(button, 10, y, size.width, size.height, false);
    platform::SetWindowTextA(button, Utf8ToAnsi(text));
    SetChecked(button, checked);
    Show(button, true);
}

void HideAll(Sorvane& plugin)
{
    // Hides all 28 controls, whatever tool was shown before.
    for (WindowHandle control : plugin.nativePanelControls) Show(control, false);
}

// Which of the four edits the window is; -1 for none.
int EditIndex(Sorvane& plugin, WindowHandle window)
{
    // A null window never matches, even if an edit handle is null.
    for (int i = 0; i < kRows; ++i) {
        if (window != nullptr && Edit(plugin, i) == window) return i;
    }
    return -1;
}

// The numeric parameter of edit i of the active tool; null without one.
const CatalogToolNumber* NumberOf(const Sorvane& plugin, int i)
{
    // An index of -1 from EditIndex, or one past the tool's numbers, gives null, so commits and
    // steps on such an edit do nothing.
    int slot = 0;
    const CatalogTool* tool = ActiveInputTool(plugin, &slot);
    if (tool == nullptr || i < 0 || static_cast<std::size_t>(i) >= tool->numbers.size()) {
        return nullptr;
    }
    return &tool->numbers[static_cast<std::size_t>(i)];
}

void CommitEdit(Sorvane& plugin, WindowHandle edit)
{
    const int i = EditIndex(plugin, edit);
    const CatalogToolNumber* number = NumberOf(plugin, i);
    if (number == nullptr) return;
    // The text stays as typed, also in a whole-number field: every typed digit commits, so
    // cutting "3.1" at its point would turn the "4" typed next into 43. A value that is no whole
    // number reaches the tool as it is, and the tool names the field in its hint.
    const std::string text = platform::GetWindowTextA(edit, kCommitTextBuffer);
    // The edit holds ANSI text, while the tool input is kept as UTF-8.
    const std::string utf8 = AnsiToUtf8(text.c_str());
    // Both the typed text and the value read from it are stored, so the edit can show the text
    // again as typed.
    SetToolNumber(plugin, i, utf8, ReadToolParameterValue(utf8));
}

// The fewest decimals, from `least` on, whose fixed-point text reads back as the value.
int DecimalsNeeded(double value, int least)
{
    // The search stops at 12 decimals, so a value that never reads back exactly is shown with 12.
    // The tolerance is absolute (1e-9) up to magnitude 1 and relative above that. For example,
    // 0.25 from 0 decimals fails at 0 and 1 and stops at 2.
    constexpr int kMostDecimals = 12;
    int decimals = least;
    while (decimals < kMostDecimals) {
        const double back = ReadToolParameterValue(FormatFixed(value, decimals));
        if (std::abs(back - value) <= 1e-9 * std::max(1.0, std::abs(value))) break;
        ++decimals;
    }
    return decimals;
}

void StepEdit(Sorvane& plugin, WindowHandle edit, bool up)
{
    const int i = EditIndex(plugin, edit);
    const CatalogToolNumber* number = NumberOf(plugin, i);
    if (number == nullptr) return;
    const std::string text = platform::GetWindowTextA(edit, kStepTextBuffer);
    const bool whole = (number->kind & WholeNumber) != 0;
    double value = ReadToolParameterValue(AnsiToUtf8(text.c_str()));
    // The small nudge keeps a value like 2.9999999999 from truncating to 2. Truncation goes toward
    // zero for negative values.
    if (whole) value = std::trunc(value + 1e-8);
    value += up ? number->step : -number->step;
    // Only a step down is refused, and then the edit and the tool stay unchanged. For example,
    // with NotBelowZero, 0 minus a step of 1 is refused; with AboveOne, 2 minus 1 is refused
    // because 1 is not above 1.
    if (!up && (((number->kind & NotBelowZero) != 0 && value < -1e-7) ||
                ((number->kind & AboveZero) != 0 && value <= 1e-7) ||
                ((number->kind & AboveOne) != 0 && value <= 1.0 + 1e-7))) {
        return;
    }
    // The digits right after the text's point (a formula's "2.5*2" has one).
    const std::size_t point = text.find('.');
    int textDecimals = 0;
    // A whole-number field ignores the text's decimals because it is printed with 0 decimals.
    if (point != std::string::npos && !whole) {
        // Counts only the digits directly after the first point, stopping at the first non-digit.
        while (point + 1 + static_cast<std::size_t>(textDecimals) < text.size() &&
               std::isdigit(static_cast<unsigned char>(
                   text[point + 1 + static_cast<std::size_t>(textDecimals)])) != 0) {
            ++textDecimals;
        }
    }
    // The decimals the text had, or the step's when it has more (0.1 from "0" shows "0.1", 0.25
    // from "2.0" shows "2.25", "2.50"), or the value's when it has more still (a formula's).
    std::string printed = FormatFixed(
        value,
        whole ? 0 : DecimalsNeeded(value, std::max(textDecimals, DecimalsNeeded(number->step, 0))));
    // A value that rounds to zero shows no sign: "-0.0" is no number a user would step to.
    if (printed.front() == '-' && ReadToolParameterValue(printed) == 0.0) printed.erase(0, 1);
    // The edit shows the stepped value before the tool receives it.
    platform::SetWindowTextA(edit, printed);
    // The tool draws with the value the edit shows, so that a later commit of the same text
    // changes nothing.
    SetToolNumber(plugin, i, printed, ReadToolParameterValue(printed));
}

// The line-style group keeps its check value in the remembered tool input. Other tools read the
// annotator's live parameter, and the new value is the opposite of the current one.
void ToggleCheck(Sorvane& plugin, int j)
{
    int slot = 0;
    const CatalogTool* tool = ActiveInputTool(plugin, &slot);
    // Indexes past the active tool's check boxes are ignored.
    if (tool == nullptr || static_cast<std::size_t>(j) >= tool->checks.size()) return;
    const int32_t current = plugin.toolGroup == kLineStyleToolGroup
                                ? plugin.toolInput.checkValue[plugin.toolGroup][slot][j]
                                : plugin.annotator->toolParams.check[j];
    plugin.ChangeToolParam(kToolParamCheck, j, current != 0 ? "0" : "1");
    // The check box is custom-drawn, so it is invalidated to show its new state.
    platform::InvalidateRect(Check(plugin, j), nullptr, false);
}

void ChooseOption(Sorvane& plugin, int k, int n)
{
    // When the change is refused, nothing is repainted. On success, all four choices of option k
    // are repainted so that the one that was selected before redraws cleared.
    if (plugin.ChangeToolParam(kToolParamOption, k, std::to_string(n).c_str()) != kNoErr) return;
    for (int c = 0; c < kRows; ++c) platform::InvalidateRect(Radio(plugin, k, c), nullptr, false);
}

}  // namespace

platform::WindowProc Sorvane::CreateToolPanelControls()
{
    // Without the host's panel window, no controls are made and nothing is subclassed.
    const WindowHandle panel = PanelWindow(*this);
    if (panel == nullptr) return nullptr;
    // One font is created for the labels only; the edits and buttons are not given it here.
    const platform::FontHandle font = platform::CreateFontA(
        kControlFontHeight, 0, 0, 0, platform::FW_DONTCARE, 0, 0, 0, platform::HANGUL_CHARSET,
        platform::OUT_DEFAULT_PRECIS, platform::CLIP_DEFAULT_PRECIS, platform::DEFAULT_QUALITY,
        platform::DEFAULT_PITCH | platform::FF_DONTCARE, "");
    const auto instance = reinterpret_cast<platform::ModuleHandle>(
        platform::GetWindowLongPtr(panel, platform::GWLP_HINSTANCE));
    using namespace platform;
    for (int i = 0; i < kRows; ++i) {
        // The labels have control id 0 and a placeholder text. LayoutToolPanel later replaces
        // their text and position.
        Label(*this, i) =
            CreateCustomStatic(0, "1234", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE, 10,
                               10 + 30 * i, 120, 20, panel, 0, instance, nullptr);
        SendWindowMessage(Label(*this, i), WM_SETFONT, reinterpret_cast<std::uintptr_t>(font), 0);
        Show(Label(*this, i), false);
        Edit(*this, i) = CreateCustomToolEdit(
            0, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL, 140,
            10 + 30 * i, 40, 20, panel, static_cast<std::uintptr_t>(kToolPanelEditId + i), instance,
            nullptr);
        // Raises the edit's text limit well beyond what a commit reads (kCommitTextBuffer).
        SendWindowMessage(Edit(*this, i), EM_LIMITTEXT, static_cast<std::uintptr_t>(-1), 0);
        Show(Edit(*this, i), false);
    }
    for (int j = 0; j < kRows; ++j) {
        Check(*this, j) = CreateCustomButton(
            0, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 10, 135 + 25 * j, 170, 20,
            panel, static_cast<std::uintptr_t>(kToolPanelCheckId + j), instance, nullptr);
        Show(Check(*this, j), false);
    }
    for (int k = 0; k < kRows; ++k) {
        for (int n = 0; n < kRows; ++n) {
            // WS_GROUP on each option's first choice starts a new radio group, so choosing in one
            // option list leaves the other lists' buttons alone.
            const uint32_t group = n == 0 ? WS_GROUP : 0;
            // All four choices of option k start at the same spot; LayoutToolPanel spreads them
            // out.
            Radio(*this, k, n) = CreateCustomButton(
                0, "", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | group, 10, 135 + 25 * k, 170,
                20, panel, static_cast<std::uintptr_t>(kToolPanelRadioId + kRows * k + n), instance,
                nullptr);
            Show(Radio(*this, k, n), false);
        }
    }
    // The property must be set before the procedure is replaced, because ToolPanelWndProc finds
    // the plug-in only through it. The procedure that was replaced is returned.
    SetWindowProperty(panel, kToolPanelProperty, this);
    return SetWindowProcedure(panel, ToolPanelWndProc);
}

void Sorvane::LayoutToolPanel()
{
    // Loads the active tool's parameters from the remembered input first, so the panel shows the
    // values the tool uses.
    SetToolParamsFromInput();
    const CatalogTool* tool = toolId >= 0 ? FindCatalogTool(toolGroup, toolIndex) : nullptr;
    // The line-style tools all share one check box bound to slot 0 of their group. The height
    // grows by however much the button exceeds 20 pixels; for example, a 26-pixel button gives 45
    // + 6 = 51.
    if (tool != nullptr && toolGroup == kLineStyleToolGroup) {
        HideAll(*this);
        PanelRows rows;
        FitButton(rows, std::string(kRemoveFillText));
        PlaceButton(Check(*this, 0), 10, rows.button, std::string(kRemoveFillText),
                    toolInput.checkValue[kLineStyleToolGroup][0][0] != 0);
        SetPanelTitleAndSize(*this, tool->title,
                             kLineStylePanelHeight + rows.button.height - kRowHeight, rows.Width());
        return;
    }
    // A tool with nothing to set, or one outside the remembered-input tables, gets an empty panel.
    // The fixed title is used only when there is no tool.
    if (tool == nullptr ||
        (tool->numbers.empty() && tool->checks.empty() && tool->optionLists.empty()) ||
        toolGroup >= kToolInputGroups || toolIndex >= kToolInputTools) {
        HideAll(*this);
        SetPanelTitleAndSize(*this, tool != nullptr ? tool->title : std::string(kNoToolTitle),
                             kEmptyPanelHeight);
        return;
    }
    const int g = toolGroup;
    const int t = toolIndex;
    PanelRows rows;
    // Only the first four numbers get a row. The label column widens to the widest label text plus
    // 2 pixels, measured in the label's font.
    for (std::size_t i = 0; i < tool->numbers.size() && i < kRows; ++i) {
        const WindowHandle label = Label(*this, static_cast<int>(i));
        const auto font = reinterpret_cast<platform::FontHandle>(
            platform::SendWindowMessage(label, platform::WM_GETFONT, 0, 0));
        if (const std::optional<platform::Size> text =
                WindowTextExtent(label, font, Utf8ToAnsi(tool->numbers[i].label))) {
            rows.labelWidth = std::max(rows.labelWidth, text->width + 2);
        }
    }
    for (const CatalogToolCheck& check : tool->checks) FitButton(rows, check.label);
    for (const CatalogToolOptionList& list : tool->optionLists) {
        for (const std::string& option : list.options) FitButton(rows, option);
    }
    // Check boxes and choices are 5 pixels apart, while numeric rows are 30 pixels apart.
    const int32_t buttonStep = rows.button.height + 5;
    int32_t y = 10;
    // y tracks the next free row. For example, a tool with 2 numbers, 1 check box and one list of
    // 2 choices, with 20-pixel buttons, reaches 70, 80, 105, 115 and finally 165.
    for (int i = 0; i < kRows; ++i) {
        const bool shown = static_cast<std::size_t>(i) < tool->numbers.size();
        if (shown) {
            platform::MoveWindow(Label(*this, i), kMargin, y, rows.labelWidth, kRowHeight, true);
            platform::MoveWindow(Edit(*this, i), kMargin + rows.labelWidth + kMargin, y, kEditWidth,
                                 kRowHeight, true);
            y += 30;
            platform::SetWindowTextA(Label(*this, i),
                                     Utf8ToAnsi(tool->numbers[static_cast<std::size_t>(i)].label));
            platform::SetWindowTextA(Edit(*this, i), Utf8ToAnsi(toolInput.paramText[g][t][i]));
        }
        Show(Label(*this, i), shown);
        Show(Edit(*this, i), shown);
    }
    // A 10-pixel gap is added before the check boxes only when there are any, and before each
    // option list that is present.
    if (!tool->checks.empty()) y += 10;
    for (int j = 0; j < kRows; ++j) {
        if (static_cast<std::size_t>(j) < tool->checks.size()) {
            PlaceButton(Check(*this, j), y, rows.button,
                        tool->checks[static_cast<std::size_t>(j)].label,
                        toolInput.checkValue[g][t][j] != 0);
            y += buttonStep;
        } else {
            Show(Check(*this, j), false);
        }
    }
    for (int k = 0; k < kRows; ++k) {
        const bool present = static_cast<std::size_t>(k) < tool->optionLists.size();
        if (present) y += 10;
        for (int n = 0; n < kRows; ++n) {
            // A missing list uses an empty vector, which hides all four of its choices.
            const auto& options = present ? tool->optionLists[static_cast<std::size_t>(k)].options
                                          : std::vector<std::string>();
            if (static_cast<std::size_t>(n) < options.size()) {
                PlaceButton(Radio(*this, k, n), y, rows.button,
                            options[static_cast<std::size_t>(n)],
                            toolInput.radioValue[g][t][k] == n);
                y += buttonStep;
            } else {
                Show(Radio(*this, k, n), false);
            }
        }
    }
    // 10 pixels of bottom margin are added below the last row; the worked case above gives a
    // height of 175.
    SetPanelTitleAndSize(*this, tool->title, y + 10, rows.Width());
}

bool Sorvane::HandleToolPanelMessage(std::intptr_t*, platform::WindowHandle, uint32_t message,
                                     std::uintptr_t wParam, std::intptr_t lParam)
{
    // lParam is used as the control handle only by the step notices and the edit commit.
    const auto control = reinterpret_cast<WindowHandle>(lParam);
    switch (message) {
        case platform::WM_CREATE:
            gHoveredChild = nullptr;
            return false;
        case platform::WM_MOUSEMOVE:
        case HoverNotice:
            // The hover handler's answer decides whether the message counts as handled.
            return HandleHoverMessage(&gHoveredChild, message, wParam);
        case StepUpNotice:
        case StepDownNotice:
            StepEdit(*this, control, message == StepUpNotice);
            return true;
        case platform::WM_COMMAND: {
            // The commit notice is matched against the whole of wParam, before the control-id
            // ranges are checked.
            if (wParam == EditCommitNotice) {
                CommitEdit(*this, control);
                return true;
            }
            // Check boxes have ids 60..63 and option buttons 80..95. For example, id 87 is option
            // 1, choice 3.
            const int32_t id = static_cast<int32_t>(platform::LowWord(wParam));
            if (id >= kToolPanelCheckId && id < kToolPanelCheckId + kRows) {
                ToggleCheck(*this, id - kToolPanelCheckId);
                return true;
            }
            if (id >= kToolPanelRadioId && id < kToolPanelRadioId + kRows * kRows) {
                ChooseOption(*this, (id - kToolPanelRadioId) / kRows,
                             (id - kToolPanelRadioId) % kRows);
                return true;
            }
            // Other commands, such as edit notifications, go on to the previous procedure.
            return false;
        }
        default:
            return false;
    }
}

std::intptr_t CallToolPanelBaseProc(Sorvane* plugin, platform::WindowHandle window,
                                    uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    // Answers 0 when there is no plug-in or no previous procedure.
    if (plugin == nullptr || plugin->nativePanelOldWndProc == nullptr) return 0;
    return platform::CallWindowProcedure(plugin->nativePanelOldWndProc, window, message, wParam,
                                         lParam);
}

std::intptr_t ToolPanelWndProc(platform::WindowHandle window, uint32_t message,
                               std::uintptr_t wParam, std::intptr_t lParam)
{
    // Without the property, nothing is painted or handled here, and CallToolPanelBaseProc answers
    // 0.
    auto* plugin = static_cast<Sorvane*>(platform::GetWindowProperty(window, kToolPanelProperty));
    // The panel's own background, labels and edits in the theme's colours; painting changes no
    // parameter.
    if (plugin != nullptr) {
        // A non-zero answer means the theme handled the message; 0 lets it go on.
        if (const std::intptr_t answer =
                AnswerToolPanelPaintMessage(plugin->uiTheme, window, message, wParam, lParam)) {
            return answer;
        }
    }
    std::intptr_t result = 0;
    if (plugin != nullptr &&
        plugin->HandleToolPanelMessage(&result, window, message, wParam, lParam)) {
        // Every handled message marks the parameters as changed, including hover messages. The
        // handler's own result is dropped in favour of 0.
        plugin->toolParamChanged = 1;
        return 0;
    }
    return CallToolPanelBaseProc(plugin, window, message, wParam, lParam);
}
