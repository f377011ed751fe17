// The drawing-style dialog in the started plug-in: opened from the native panel's flyout for the
// last tool or for the current command, driven like a user would.

#include "nativeui/DrawingStyleDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "nativeui/DialogPlacement.h"
#include "nativeui/DialogResources.h"
#include "nativeui/PaintedLegibility.h"
#include "platform/CodePage.h"
#include "platform/Control.h"
#include "platform/Dialogs.h"
#include "platform/WindowMessages.h"
#include "platform/Windows.h"
#include "plugin/Sorvane.h"
#include "shell/StartupTestHost.h"

namespace {

using platform::WindowHandle;
namespace control = platform::control;

// The circle tool: group 3, tool 0, one drawing style "원".
constexpr int kCircleGroup = 3;
constexpr int kCircleTool = 0;

class DrawingStyleDialogTest : public shelltest::StartedPluginTest {
protected:
    // Runs the dialog with the steps as its input, one step per turn of its loop; answers what
    // each step saw is up to the step.
    void RunWith(std::vector<std::function<void(WindowHandle)>> steps, bool fromFlyout = true)
    {
        // The steps vector and next are captured by reference; the modal input hook is cleared
        // before RunWith returns, so it never outlives them. Returning false once the steps run
        // out tells the dialog loop that no more input comes.
        std::size_t next = 0;
        control::SetModalInput([&](WindowHandle dialog) {
            if (next >= steps.size()) return false;
            steps[next++](dialog);
            return true;
        });
        // From the flyout handler, or through RunDrawingStyleDialog directly, which the
        // command-mode test needs.
        if (fromFlyout) {
            OnPanelFlyoutMenu(nullptr, 1);
        } else {
            p_->RunDrawingStyleDialog();
        }
        control::SetModalInput(nullptr);
        // Every step must have run; a dialog that closes early leaves steps unused and fails here.
        EXPECT_EQ(next, steps.size());
    }

    void SelectCircleTool()
    {
        p_->lastToolGroup = kCircleGroup;
        p_->lastToolIndex = kCircleTool;
    }

    std::string SettingsFile() const
    {
        // Read in binary so line endings stay as written and the tests can search for "\n".
        std::ifstream in(t_.UserFolder() / "SorvaneSetting.txt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static void Click(WindowHandle dialog, int32_t id)
    {
        const WindowHandle item = platform::GetDlgItem(dialog, id);
        // Clicks the centre of the item's client area, mapped into dialog coordinates, so the
        // click lands on the item itself wherever it sits.
        const platform::Rect r = *platform::GetClientRect(item);
        control::ClickMouse(dialog,
                            *platform::MapWindowPoint(item, dialog, {r.right / 2, r.bottom / 2}));
    }

    // A window's text through its messages, as UTF-8.
    static std::string Text(WindowHandle window)
    {
        // GetWindowTextA gives bytes in the ANSI code page, at most 256; converting to UTF-8 lets
        // them compare with the UTF-8 literals.
        return platform::AnsiCodePageToUtf8(platform::GetWindowTextA(window, 256));
    }

    static std::intptr_t Selection(WindowHandle dialog, int32_t id)
    {
        // CB_GETCURSEL answers the selected index, or CB_ERR when the list has none.
        return platform::SendWindowMessage(platform::GetDlgItem(dialog, id), platform::CB_GETCURSEL,
                                           0, 0);
    }
};

TEST(DialogResources, TheTemplatesHaveTheirSizesAndItems)
{
    const platform::DialogTemplate* style = FindDialogResource(kStyleDialogId);
    const platform::DialogTemplate* formula = FindDialogResource(kCommandDialogId);
    ASSERT_NE(style, nullptr);
    ASSERT_NE(formula, nullptr);
    // An id with no template gives null.
    EXPECT_EQ(FindDialogResource(7), nullptr);
    // The sizes are checked after conversion from dialog units to pixels.
    EXPECT_EQ(platform::DialogUnitsToPixels({0, 0, formula->width, formula->height}),
              (platform::Rect{0, 0, 722, 410}));
    EXPECT_EQ(platform::DialogUnitsToPixels({0, 0, style->width, style->height}),
              (platform::Rect{0, 0, 389, 267}));
    EXPECT_EQ(style->items.size(), 20u);  // OK, Cancel and nine label and list pairs
    // The command dialog template carries 39 items.
    EXPECT_EQ(formula->items.size(), 39u);
    for (const platform::DialogTemplate* t : {style, formula}) {
        EXPECT_EQ(t->fontFace, "MS Shell Dlg");
        EXPECT_EQ(t->fontSize, 8);
        EXPECT_EQ(t->caption, "Dialog");
    }
}

TEST_F(DrawingStyleDialogTest, ToolModeShowsTheToolsStylesAndOkWritesThem)
{
    SelectCircleTool();
    std::filesystem::remove(t_.UserFolder() / "SorvaneSetting.txt");
    WindowHandle seen = nullptr;
    RunWith(
        {[&](WindowHandle dialog) {
             seen = dialog;
             EXPECT_EQ(platform::GetWindowTitle(dialog), "이차곡선 도구 - 원 그리기");
             EXPECT_EQ(platform::GetWindowTitle(platform::GetDlgItem(dialog, 2001)), "원");
             EXPECT_EQ(Text(platform::GetDlgItem(dialog, 1101)), "실선 1");
             // Each list holds the ten drawing styles.
             EXPECT_EQ(platform::SendWindowMessage(platform::GetDlgItem(dialog, 1101),
                                                   platform::CB_GETCOUNT, 0, 0),
                       10);
             // The circle tool has one style, so rows 1 to kStyleDialogRows - 1 stay hidden.
             for (int32_t p = 1; p < kStyleDialogRows; ++p) {
                 EXPECT_FALSE(platform::IsWindowVisible(platform::GetDlgItem(dialog, 2001 + p)));
                 EXPECT_FALSE(platform::IsWindowVisible(platform::GetDlgItem(dialog, 1101 + p)));
             }
             // The list and the OK button have been replaced by the custom classes.
             EXPECT_EQ(platform::GetWindowClassName(platform::GetDlgItem(dialog, 1101)),
                       "CustomCombobox");
             EXPECT_EQ(platform::GetWindowClassName(platform::GetDlgItem(dialog, 1)),
                       "CustomButton");
             // The replaced controls come last in the tab order: nine lists, OK, Cancel.
             const std::vector<WindowHandle> children = platform::GetChildWindows(dialog);
             EXPECT_EQ(children.back(), platform::GetDlgItem(dialog, 2));
             EXPECT_EQ(children[children.size() - 2], platform::GetDlgItem(dialog, 1));
         },
         [&](WindowHandle dialog) {
             // Choosing item 6 changes the shown text at once; the slot itself is only written
             // when OK is pressed.
             ASSERT_TRUE(control::ChooseComboItem(platform::GetDlgItem(dialog, 1101), 6));
             EXPECT_EQ(Text(platform::GetDlgItem(dialog, 1101)), "점선 2");
         },
         [&](WindowHandle dialog) { Click(dialog, 1); }});
    // After OK the dialog window is destroyed.
    EXPECT_FALSE(platform::IsWindow(seen));
    // OK stores the chosen index 6 in the tool's first style slot, sets styleDialogConfirmed and
    // writes the settings file, which was removed first so its presence proves the write.
    EXPECT_EQ(a_->masterStyles[kCircleGroup][kCircleTool][0], 6u);
    EXPECT_EQ(p_->styleDialogConfirmed, 1);
    EXPECT_NE(SettingsFile().find("Tool_Circle_Circle=6\n"), std::string::npos);
}

// The dialog of every tool with drawing styles, in both themes: every label whole above its
// list, every outline standing out from the dialog, the buttons inside it.
TEST_F(DrawingStyleDialogTest, EveryToolsDialogIsLegibleInBothThemes)
{
    nativeuitest::ForEveryToolInBothThemes(
        t_.host, [&](const CatalogTool& tool, std::size_t g, std::size_t t) {
            // Tools without style slots open no dialog and are skipped.
            if (tool.styleSlots.empty()) return;
            p_->lastToolGroup = static_cast<int32_t>(g);
            p_->lastToolIndex = static_cast<int32_t>(t);
            RunWith({[&](WindowHandle dialog) {
                         // ExpectLegible checks the dialog against the theme's dialog background;
                         // a result of zero fails.
                         EXPECT_GT(nativeuitest::ExpectLegible(
                                       dialog, ThemeColorBytes(p_->uiTheme.dialogBackground)),
                                   0);
                         const platform::Rect client = *platform::GetClientRect(dialog);
                         for (WindowHandle c : platform::GetChildWindows(dialog)) {
                             if (!platform::IsWindowVisible(c)) continue;
                             const platform::Rect r = *platform::GetWindowRect(c);
                             // The window rect is in screen coordinates; mapping its top-left from
                             // the screen (null) into the dialog gives the child's client
                             // position, and adding its width and height must stay within the
                             // client rect.
                             const platform::Point at =
                                 *platform::MapWindowPoint(nullptr, dialog, {r.left, r.top});
                             EXPECT_LE(at.x + r.right - r.left, client.right);
                             EXPECT_LE(at.y + r.bottom - r.top, client.bottom);
                         }
                         // Each label lies above its list, not over it.
                         for (std::size_t p = 0; p < tool.styleSlots.size(); ++p) {
                             const int32_t id = static_cast<int32_t>(p);
                             const platform::Rect label =
                                 *platform::GetWindowRect(platform::GetDlgItem(dialog, 2001 + id));
                             const platform::Rect list =
                                 *platform::GetWindowRect(platform::GetDlgItem(dialog, 1101 + id));
                             // Touching edges pass: the label's bottom may equal the list's top.
                             EXPECT_LE(label.bottom, list.top);
                         }
                     },
                     [&](WindowHandle dialog) { Click(dialog, 2); }});
        });
}

TEST_F(DrawingStyleDialogTest, CancelChangesNoSlotAndWritesNothing)
{
    SelectCircleTool();
    // Slot 3 is stored so the list opens with item 3 selected.
    a_->masterStyles[kCircleGroup][kCircleTool][0] = 3;
    const std::filesystem::path settings = t_.UserFolder() / "SorvaneSetting.txt";
    std::filesystem::remove(settings);
    RunWith({[&](WindowHandle dialog) {
                 EXPECT_EQ(Selection(dialog, 1101), 3);
                 // Choosing 9 and then pressing Escape must discard the choice.
                 control::ChooseComboItem(platform::GetDlgItem(dialog, 1101), 9);
             },
             [&](WindowHandle) { control::PressKey(platform::VK_ESCAPE, false, false); }});
    EXPECT_EQ(a_->masterStyles[kCircleGroup][kCircleTool][0], 3u);
    EXPECT_EQ(p_->styleDialogConfirmed, 0);
    // The file was removed before the run, so its absence shows Cancel wrote nothing.
    EXPECT_FALSE(std::filesystem::exists(settings));
}

// A stored style outside the ten leaves the list without a selection; OK keeps the stored value
// instead of writing -1 (which would be line slot 63, no stroke at all).
TEST_F(DrawingStyleDialogTest, AListWithoutSelectionKeepsItsSlot)
{
    SelectCircleTool();
    // 12 lies outside the list's ten items, 0 to 9.
    a_->masterStyles[kCircleGroup][kCircleTool][0] = 12;
    RunWith({[&](WindowHandle dialog) {
        EXPECT_EQ(Selection(dialog, 1101), platform::CB_ERR);
        // Return acts as OK.
        control::PressKey(platform::VK_RETURN, false, false);
    }});
    EXPECT_EQ(p_->styleDialogConfirmed, 1);
    EXPECT_EQ(a_->masterStyles[kCircleGroup][kCircleTool][0], 12u);
}

TEST_F(DrawingStyleDialogTest, CommandModeShowsOnePairPerStyleOfTheCommand)
{
    // The first command of the catalogue with three drawing styles.
    int32_t category = -1, index = -1;
    // The outer loop's condition stops once a category is found and the inner break ends the scan
    // of that category, so the first match in catalogue order wins.
    for (int32_t c = 0; c < kCommandCategories && category < 0; ++c) {
        for (std::size_t k = 0; k < CommandCatalog.commands[c].size(); ++k) {
            if (CommandCatalog.commands[c][k].styleSlots.size() == 3) {
                category = c;
                index = static_cast<int32_t>(k);
                break;
            }
        }
    }
    ASSERT_GE(category, 0);
    const CatalogCommand& command = CommandCatalog.commands[category][index];
    p_->currentCommandCategory = category;
    p_->currentCommandIndex = index;
    // Command mode is selected here; RunWith is called with fromFlyout false below, so the dialog
    // opens through RunDrawingStyleDialog.
    p_->styleDialogForCommand = 1;
    p_->styleDialogSource = 0;
    // Slots 1, 2 and 3 make each list p open with item p + 1 selected, so the rows can be told
    // apart.
    for (int s = 0; s < 3; ++s) p_->styleSlot[category][index][s] = s + 1;
    RunWith({[&](WindowHandle dialog) {
                 EXPECT_EQ(platform::GetWindowTitle(dialog),
                           CommandCatalog.categoryTitles[category] + " - " + command.title);
                 for (int32_t p = 0; p < kStyleDialogRows; ++p) {
                     const bool shown = p < 3;
                     EXPECT_EQ(platform::IsWindowVisible(platform::GetDlgItem(dialog, 2001 + p)),
                               shown);
                     EXPECT_EQ(platform::IsWindowVisible(platform::GetDlgItem(dialog, 1101 + p)),
                               shown);
                     if (shown) {
                         EXPECT_EQ(platform::GetWindowTitle(platform::GetDlgItem(dialog, 2001 + p)),
                                   command.styleSlots[static_cast<std::size_t>(p)].label);
                         EXPECT_EQ(Selection(dialog, 1101 + p), p + 1);
                     }
                 }
                 // List 1103 is the third row; choosing 0 there must reach slot 2 alone, while
                 // slot 0 keeps its 1.
                 control::ChooseComboItem(platform::GetDlgItem(dialog, 1103), 0);
             },
             [&](WindowHandle dialog) { Click(dialog, 1); }},
            false);
    EXPECT_EQ(p_->styleSlot[category][index][0], 1);
    EXPECT_EQ(p_->styleSlot[category][index][2], 0);
    EXPECT_EQ(p_->styleDialogConfirmed, 1);
}

TEST_F(DrawingStyleDialogTest, TheDialogTakesTheThemeAndRemembersWhereItClosed)
{
    SelectCircleTool();
    // Live GDI objects before the dialog opens; the count must return to this after it closes.
    const std::size_t live = control::LiveGdiObjectCount();
    platform::Point closedAt;
    RunWith({[&](WindowHandle dialog) {
                 // The labels use the dialog font of the theme, the lists their own brush.
                 EXPECT_EQ(reinterpret_cast<platform::FontHandle>(platform::SendWindowMessage(
                               platform::GetDlgItem(dialog, 2001), platform::WM_GETFONT, 0, 0)),
                           p_->uiTheme.uiFont);
                 control::ChooseComboItem(platform::GetDlgItem(dialog, 1101), 2);
                 EXPECT_EQ(control::LiveGdiObjectCount(), live + 2);  // dialog font, list brush
                 // The dialog is moved while open; its origin is saved when it closes, through
                 // Cancel too.
                 platform::SetWindowOrigin(dialog, {40, 50});
                 closedAt = {40, 50};
                 const control::WindowImage image = *control::CaptureWindow(dialog);
                 const platform::ColorRef background = p_->uiTheme.dialogBackgroundRef;
                 // Inside the client area, away from every control: the dialog's background.
                 const std::uint32_t pixel = image.Pixel(image.width - 5, image.height - 5);
                 // The captured pixel keeps blue in its lowest byte while ColorRef keeps it in
                 // bits 16 to 23, so the two blue channels are compared.
                 EXPECT_EQ(pixel & 0xFF, (background >> 16) & 0xFF);
             },
             [&](WindowHandle dialog) { Click(dialog, 2); }});
    // The dialog's font and list brush are freed when it closes.
    EXPECT_EQ(control::LiveGdiObjectCount(), live);
    // The kStyleDialogPosition entry holds the origin where the dialog closed.
    EXPECT_EQ(p_->dialogPositions[kStyleDialogPosition].x, closedAt.x);
    EXPECT_EQ(p_->dialogPositions[kStyleDialogPosition].y, closedAt.y);
}

}  // namespace
