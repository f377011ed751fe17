// The drawing-style dialog.

#include "nativeui/DrawingStyleDialog.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "hostaccess/TextConversion.h"
#include "nativeui/CustomControls.h"
#include "nativeui/DialogPlacement.h"
#include "nativeui/DialogResources.h"
#include "nativeui/Dialogs.h"
#include "nativeui/UiTheme.h"
#include "platform/Gdi.h"
#include "platform/Windows.h"
#include "plugin/Sorvane.h"

namespace {

using platform::WindowHandle;

// The dialog's own hover record and list-box brush (one dialog 128 runs at a time).
WindowHandle gHoveredChild = nullptr;
// Handed by address to AnswerDialogColorMessage for the colour messages, then deleted and set back
// to null on WM_DESTROY, so each run of the dialog starts with no brush.
GdiBrushHandle gListBrush = nullptr;

// The drawing styles the dialog shows, and where their line styles live: a command's style slots
// or a tool's row of the master style table.
struct StyleSource {
    // Becomes the dialog's caption, in the form "category title - command title" or "group title -
    // tool title".
    std::string title;
    std::vector<std::string> names;  // at most kStyleDialogRows
    // Set only together with a non-empty names list in command mode. When both pointers are null,
    // names is empty, so no row is shown and OK writes nothing.
    int32_t* commandSlots = nullptr;
    uint32_t* toolSlots = nullptr;

    // Callers pass only p below names.size(), so one of the two pointers is always set when this
    // runs. A tool slot is unsigned and is read back as a signed value.
    int32_t Slot(std::size_t p) const
    {
        return commandSlots ? commandSlots[p] : static_cast<int32_t>(toolSlots[p]);
    }
    void SetSlot(std::size_t p, int32_t value) const
    {
        if (commandSlots)
            commandSlots[p] = value;
        else
            toolSlots[p] = static_cast<uint32_t>(value);
    }
};

// Copies the labels of the first kStyleDialogRows slots and drops any extra ones. For example, 12
// slots give 9 labels and 0 slots give an empty list, which hides every row.
std::vector<std::string> Labels(const std::vector<CatalogStyleSlot>& slots)
{
    std::vector<std::string> labels;
    for (const CatalogStyleSlot& slot : slots) {
        if (labels.size() == static_cast<std::size_t>(kStyleDialogRows)) break;
        labels.push_back(slot.label);
    }
    return labels;
}

// Checks a catalog index before it subscripts a catalog vector; negative indexes fail before the
// unsigned comparison.
template <class T>
bool InRange(int32_t index, const std::vector<T>& list)
{
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

// The source of the mode the plug-in's flags choose; without storage for the command or tool, no
// styles.
StyleSource PickStyleSource(Sorvane& plugin)
{
    StyleSource source;
    // Command mode is tested first, so when both flags are 1 the dialog edits the command's slots.
    if (plugin.styleDialogForCommand == 1) {
        const int32_t c = plugin.currentCommandCategory;
        const int32_t k = plugin.currentCommandIndex;
        // A category and command outside the catalog give an empty source, which means no title
        // and no rows.
        if (!InRange(c, CommandCatalog.commands) || !InRange(k, CommandCatalog.commands[c])) {
            return source;
        }
        const CatalogCommand& command = CommandCatalog.commands[c][k];
        // A category without a title still yields a caption, beginning with " - ".
        source.title = (InRange(c, CommandCatalog.categoryTitles) ? CommandCatalog.categoryTitles[c]
                                                                  : std::string()) +
                       " - " + command.title;
        // The plug-in's slot table has fixed bounds that the catalog may exceed. A command outside
        // those bounds gets its caption but no rows.
        if (c < kCommandCategories && k < kCommandsPerCategory) {
            source.names = Labels(command.styleSlots);
            source.commandSlots = plugin.styleSlot[c][k];
        }
    } else if (plugin.styleDialogSource == 1) {
        const int32_t g = plugin.lastToolGroup;
        const int32_t t = plugin.lastToolIndex;
        if (!InRange(g, ToolCatalog.tools) || !InRange(t, ToolCatalog.tools[g])) return source;
        const CatalogTool& tool = ToolCatalog.tools[g][t];
        source.title =
            (InRange(g, ToolCatalog.groupTitles) ? ToolCatalog.groupTitles[g] : std::string()) +
            " - " + tool.title;
        // Tool mode also needs a live annotator, because the slots live in its master style table;
        // otherwise only the caption is set.
        if (plugin.annotator != nullptr && g < kStyleRowGroups && t < kStyleRowTools) {
            source.names = Labels(tool.styleSlots);
            source.toolSlots = plugin.annotator->masterStyles[g][t];
        }
    }
    // With neither flag set to 1, the source is empty: the caption is blank and every row is
    // hidden.
    return source;
}

// The ten line styles in slot order: "실선 1" .. "실선 5", "점선 1" .. "점선 5".
std::vector<std::string> LineStyleItems()
{
    // Item n must stand for slot value n. CB_SETCURSEL selects an item by the slot's value, and
    // CB_GETCURSEL's index is stored back as the slot.
    std::vector<std::string> items;
    for (const char* format : {"실선 %d", "점선 %d"}) {
        for (int n = 1; n <= 5; ++n) {
            char text[32];
            std::snprintf(text, sizeof text, format, n);
            // The lists take ANSI text through CB_ADDSTRING, so the UTF-8 labels are converted
            // first.
            items.push_back(Utf8ToAnsi(text));
        }
    }
    return items;
}

// Moves the child by dx and dy in dialog client coordinates and enlarges it by grow and
// growHeight. A child whose rectangle cannot be read is left alone, and nothing is repainted here.
void MoveBy(WindowHandle dialog, WindowHandle child, int32_t dx, int32_t dy, int32_t grow,
            int32_t growHeight)
{
    if (const std::optional<platform::Rect> r = ChildClientRect(dialog, child)) {
        platform::MoveWindow(child, r->left + dx, r->top + dy, r->right - r->left + grow,
                             r->bottom - r->top + growHeight, false);
    }
}

// Widens the three columns and heightens the label rows as the shown labels need, in the font
// they are painted with, and grows the dialog and moves its buttons by as much: every label is
// shown whole on one line.
void FitLabels(WindowHandle dialog, GdiFontHandle font, std::size_t shown)
{
    constexpr int32_t kColumns = 3;
    constexpr int32_t kPadding = 2;
    std::optional<platform::Rect> place[kStyleDialogRows];
    int32_t widen = 0;
    // One height increase per row of three labels, so 9 rows give 3 entries.
    int32_t grow[kStyleDialogRows / kColumns] = {};
    for (int32_t p = 0; p < kStyleDialogRows; ++p) {
        const WindowHandle label = platform::GetDlgItem(dialog, kStyleLabelId + p);
        place[p] = ChildClientRect(dialog, label);
        // The rectangle is recorded for every label, but only shown labels with a readable
        // rectangle count toward the growth.
        if (static_cast<std::size_t>(p) >= shown || !place[p]) continue;
        const std::optional<platform::Size> text =
            WindowTextExtent(label, font, platform::GetWindowTextA(label, 256));
        if (!text) continue;
        // A single widening serves every column, so the columns stay aligned. It is the largest
        // shortfall and never below 0. For example, a 95-pixel text in an 80-pixel label gives 95
        // + 2 - 80 = 17.
        widen = std::max(widen, text->width + kPadding - (place[p]->right - place[p]->left));
        grow[p / kColumns] =
            std::max(grow[p / kColumns], text->height - (place[p]->bottom - place[p]->top));
    }
    int32_t below = 0;
    for (int32_t row = 0; row < kStyleDialogRows / kColumns; ++row) {
        for (int32_t column = 0; column < kColumns; ++column) {
            const int32_t p = row * kColumns + column;
            // Column c moves right by c times widen because each column to its left grew by widen.
            // The list moves down by its row's increase as well, so it stays under its label. For
            // example, with widen 17 the third column shifts 34 pixels.
            MoveBy(dialog, platform::GetDlgItem(dialog, kStyleLabelId + p), column * widen, below,
                   widen, grow[row]);
            MoveBy(dialog, platform::GetDlgItem(dialog, kStyleListId + p), column * widen,
                   below + grow[row], widen, 0);
        }
        // below accumulates the height added by the rows above, so later rows move down by that
        // total.
        below += grow[row];
    }
    // When no label needed more room, the buttons and the frame keep their size and place.
    if (widen == 0 && below == 0) return;
    for (const int32_t button : {platform::IDOK, platform::IDCANCEL}) {
        // The buttons sit to the right of and below all three columns, so they move by the full
        // added width and height.
        MoveBy(dialog, platform::GetDlgItem(dialog, button), kColumns * widen, below, 0, 0);
    }
    // The frame grows by the same totals as the contents. The top-left corner stays fixed until
    // PlaceDialog positions the dialog.
    if (const std::optional<platform::Rect> frame = platform::GetWindowRect(dialog)) {
        platform::MoveWindow(dialog, frame->left, frame->top,
                             frame->right - frame->left + kColumns * widen,
                             frame->bottom - frame->top + below, false);
    }
}

void InitDialog(Sorvane& plugin, WindowHandle dialog, const StyleSource& source)
{
    // Clears any hover record left over from an earlier run of the dialog.
    gHoveredChild = nullptr;
    platform::SetWindowTextA(dialog, Utf8ToAnsi(source.title));
    const std::vector<std::string> items = LineStyleItems();
    for (int32_t p = 0; p < kStyleDialogRows; ++p) {
        const WindowHandle label =
            SetDlgItemFontAndText(dialog, kStyleLabelId + p, plugin.uiTheme.uiFont, nullptr);
        // Every row's list is replaced, including the rows hidden below.
        const WindowHandle list =
            ReplaceWithCustomCombobox(dialog, kStyleListId + p, platform::CBS_DROPDOWNLIST);
        const bool shown = static_cast<std::size_t>(p) < source.names.size();
        platform::ShowWindow(label, shown ? platform::SW_SHOW : platform::SW_HIDE);
        platform::ShowWindow(list, shown ? platform::SW_SHOW : platform::SW_HIDE);
        if (!shown) continue;
        for (const std::string& item : items) {
            platform::SendWindowMessage(list, platform::CB_ADDSTRING, 0,
                                        reinterpret_cast<std::intptr_t>(item.c_str()));
        }
        platform::SetWindowTextA(label, Utf8ToAnsi(source.names[static_cast<std::size_t>(p)]));
        // The slot value selects the list item with the same index. A slot of -1 becomes the "no
        // selection" index, so the list shows no choice.
        platform::SendWindowMessage(
            list, platform::CB_SETCURSEL,
            static_cast<std::uintptr_t>(source.Slot(static_cast<std::size_t>(p))), 0);
    }
    // Runs after the label texts are set, because it measures them.
    FitLabels(dialog, plugin.uiTheme.uiFont, source.names.size());
    // Placed at its final size.
    DialogPosition& position = plugin.dialogPositions[kStyleDialogPosition];
    plugin.PlaceDialog(dialog, &position.x, &position.y);
    ReplaceWithCustomButton(dialog, platform::IDOK, platform::BS_PUSHBUTTON);
    ReplaceWithCustomButton(dialog, platform::IDCANCEL, platform::BS_PUSHBUTTON);
}

void CloseDialog(Sorvane& plugin, WindowHandle dialog, bool confirmed, const StyleSource& source)
{
    if (confirmed) {
        // Only the shown rows are read back; slots past names.size() are never touched.
        for (std::size_t p = 0; p < source.names.size(); ++p) {
            const std::intptr_t choice = platform::SendWindowMessage(
                platform::GetDlgItem(dialog, kStyleListId + static_cast<int32_t>(p)),
                platform::CB_GETCURSEL, 0, 0);
            // A list without a choice keeps the style it had: -1 is no line style.
            if (choice >= 0) source.SetSlot(p, static_cast<int32_t>(choice));
        }
    }
    // The dialog itself always ends with 0, so this flag is the only record of whether OK was
    // pressed.
    plugin.styleDialogConfirmed = confirmed ? 1 : 0;
    DialogPosition& position = plugin.dialogPositions[kStyleDialogPosition];
    // Read before EndDialog while the window still exists, so the next run can use it through
    // PlaceDialog.
    GetWindowOrigin(&plugin, dialog, &position.x, &position.y);
    platform::EndDialog(dialog, 0);
}

}  // namespace

std::intptr_t DrawingStyleDialogProc(WindowHandle dialog, uint32_t message, std::uintptr_t wParam,
                                     std::intptr_t lParam)
{
    // Without the global plug-in object, every message, including WM_INITDIALOG, is answered 0 and
    // nothing is set up.
    Sorvane* plugin = gSorvane;
    if (plugin == nullptr) return 0;
    // Rebuilt on every message. OK therefore writes into whatever source the flags choose at that
    // moment, not necessarily the one shown at WM_INITDIALOG.
    const StyleSource source = PickStyleSource(*plugin);
    switch (message) {
        case platform::WM_INITDIALOG:
            InitDialog(*plugin, dialog, source);
            return 0;
        case platform::WM_COMMAND:
            // wParam is compared whole, so only a notification code of 0 in the high word matches,
            // as a button click sends.
            if (wParam == platform::IDOK) CloseDialog(*plugin, dialog, true, source);
            if (wParam == platform::IDCANCEL) CloseDialog(*plugin, dialog, false, source);
            return 0;
        case platform::WM_CTLCOLORDLG:
        case platform::WM_CTLCOLORSTATIC:
        case platform::WM_CTLCOLOREDIT:
        case platform::WM_CTLCOLORLISTBOX:
            return AnswerDialogColorMessage(plugin->uiTheme, message, wParam, lParam, &gListBrush);
        case platform::WM_MOUSEMOVE:
        case HoverNotice:
            HandleHoverMessage(&gHoveredChild, message, wParam);
            return 0;
        case platform::WM_DESTROY:
            // The brush is deleted here and set to null so that the next run starts without it.
            if (gListBrush != nullptr) platform::DeleteObject(gListBrush);
            gListBrush = nullptr;
            gHoveredChild = nullptr;
            return 0;
        default:
            return 0;
    }
}

void RunDrawingStyleDialogOwnedBy(Sorvane& plugin, platform::WindowHandle owner)
{
    // Blocks until CloseDialog calls EndDialog. The dialog's return value is ignored.
    DialogBoxParamA(plugin.moduleHandle, kStyleDialogId, owner, DrawingStyleDialogProc, 0);
}

// The host window owns the dialog, so the host stays disabled while the dialog runs.
void Sorvane::RunDrawingStyleDialog() { RunDrawingStyleDialogOwnedBy(*this, hostWindow); }
