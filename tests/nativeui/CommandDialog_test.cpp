// The formula dialog in the started plug-in over the stand-in typesetting programs: its layout,
// the pause before typesetting, OK's typesetting, its error box and the remembered focus.

#include "nativeui/CommandDialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "formula/LegacyTypesetFixture.h"
#include "nativeui/Dialogs.h"
#include "nativeui/UiTheme.h"
#include "platform/CodePage.h"
#include "platform/Control.h"
#include "platform/Repaint.h"
#include "platform/WindowMessages.h"
#include "platform/Windows.h"
#include "plugin/Sorvane.h"
#include "support/DataFiles.h"

namespace {

using platform::WindowHandle;
namespace control = platform::control;

class CommandDialogTest : public formulatest::LegacyTypesetTest {
protected:
    void SetUp() override
    {
        formulatest::LegacyTypesetTest::SetUp();
        InstallFakePrograms();
        p_->currentCommandCategory = 0;
        p_->currentCommandIndex = 2;
    }
    void TearDown() override { p_->StopLegacyTypesetting(); }

    // Runs ShowCommandDialog with the steps as the input of its dialogs' loops, one a turn.
    void RunWith(std::vector<std::function<void(WindowHandle)>> steps)
    {
        std::size_t next = 0;
        control::SetModalInput([&](WindowHandle dialog) {
            if (next >= steps.size()) return false;
            steps[next++](dialog);
            return true;
        });
        EXPECT_EQ(ShowCommandDialog(), 1);
        control::SetModalInput(nullptr);
        EXPECT_EQ(next, steps.size());
    }

    static std::string Text(WindowHandle window)
    {
        return platform::AnsiCodePageToUtf8(platform::GetWindowTextA(window, 1024));
    }
    static std::string Label(WindowHandle dialog)
    {
        return Text(platform::GetDlgItem(dialog, kFieldLabelId));
    }
    static WindowHandle Edit(WindowHandle dialog)
    {
        return platform::GetDlgItem(dialog, kFieldEditId);
    }
    // A control's rectangle in the dialog's client coordinates.
    static platform::Rect Place(WindowHandle dialog, int32_t id)
    {
        const platform::Rect r = *platform::GetWindowRect(platform::GetDlgItem(dialog, id));
        const platform::Point p = *platform::MapWindowPoint(nullptr, dialog, {r.left, r.top});
        return {p.x, p.y, p.x + r.right - r.left, p.y + r.bottom - r.top};
    }
    static void Click(WindowHandle dialog, int32_t id)
    {
        const platform::Rect r = Place(dialog, id);
        control::ClickMouse(dialog, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    static void Escape(WindowHandle) { control::PressKey(platform::VK_ESCAPE, false, false); }

    bool WaitForStatus(TypesetStatus status)
    {
        const auto end = formulatest::Clock::now() + std::chrono::seconds(10);
        while (Status() != status) {
            if (formulatest::Clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
};

TEST_F(CommandDialogTest, Layout)
{
    RunWith({[&](WindowHandle dialog) {
                 EXPECT_EQ(platform::GetWindowTitle(dialog),
                           "1. 일러스트레이터 일반 - 수식 입력(LaTeX)");
                 EXPECT_EQ(*platform::GetClientRect(dialog), (platform::Rect{0, 0, 722, 410}));
                 EXPECT_EQ(Place(dialog, kFieldLabelId), (platform::Rect{15, 16, 705, 41}));
                 EXPECT_EQ(Place(dialog, kFieldEditId), (platform::Rect{15, 42, 705, 67}));
                 EXPECT_EQ(Label(dialog), "수식 입력");
                 const PreviewArea& area = p_->legacyTypeset.previewArea;
                 EXPECT_EQ(area.left, 15.0f);
                 EXPECT_EQ(area.top, 75.0f);
                 EXPECT_EQ(area.right, 706.0f);
                 EXPECT_EQ(area.bottom, 340.0f);
                 EXPECT_NE(p_->legacyTypeset.previewTarget, nullptr);
                 for (int32_t id = kFieldCheckId; id < kStyleButtonId; ++id) {
                     EXPECT_FALSE(platform::IsWindowVisible(platform::GetDlgItem(dialog, id)))
                         << id;
                 }
                 for (int32_t id = kFieldEditId + 1; id < kFieldEditId + 8; ++id) {
                     EXPECT_FALSE(platform::IsWindowVisible(platform::GetDlgItem(dialog, id)));
                 }
             },
             Escape});
    EXPECT_EQ(p_->commandDialogOk, 0);
    EXPECT_EQ(p_->legacyTypeset.previewTarget, nullptr);
    EXPECT_EQ(p_->legacyFormulaPending, 0);
}

// Keys 100 ms apart start no worker; the first starts 500 ms after the last key.
TEST_F(CommandDialogTest, TypesettingWaitsForAPause)
{
    RunWith({[&](WindowHandle dialog) {
                 platform::SetFocus(Edit(dialog));
                 for (const char* key : {"x", "^", "2", "+"}) {
                     control::TypeText(key);
                     control::AdvanceTime(100);
                 }
                 control::AdvanceTime(300);
                 EXPECT_EQ(p_->legacyTypeset.typesetThread, nullptr);
                 EXPECT_EQ(Status(), kTypesetIdle);
                 control::AdvanceTime(100);
                 EXPECT_NE(p_->legacyTypeset.typesetThread, nullptr);
                 EXPECT_STREQ(p_->legacyTypeset.previewFormula, "x^2+");
                 EXPECT_EQ(Label(dialog), "수식 입력 (조판 중)");
             },
             Escape});
}

// A preview run that fails says so in the label once it ends, without OK: in the preview stage
// and in pdflatex after the picture was shown.
TEST_F(CommandDialogTest, AFailedPreviewRunEndsItsTypesettingLabel)
{
    for (const char* formula : {"FAIL-latex", "FAIL-dvipng", "FAIL-pdflatex"}) {
        SCOPED_TRACE(formula);
        RunWith({[&](WindowHandle dialog) {
                     platform::SetFocus(Edit(dialog));
                     control::TypeText(formula);
                     control::AdvanceTime(500);
                     EXPECT_EQ(Label(dialog), "수식 입력 (조판 중)");
                     ASSERT_TRUE(WaitForStatus(kTypesetFailed));
                     EXPECT_EQ(p_->WaitForLegacyTypesetting(5000), platform::WaitResult::Ended);
                     control::PumpMessages();
                     EXPECT_EQ(Label(dialog), "수식 입력 (오류 발생)");
                 },
                 Escape});
    }
}

// OK after a failure shows the error box and keeps the dialog, which an edit lets go on.
TEST_F(CommandDialogTest, OkAfterAFailureKeepsTheDialog)
{
    WindowHandle first = nullptr;
    RunWith({[&](WindowHandle dialog) {
                 first = dialog;
                 p_->legacyTypeset.typesetStatus = kTypesetFailed;
                 control::ClearMessageBoxes();
                 Click(dialog, platform::IDOK);
             },
             [&](WindowHandle dialog) {
                 EXPECT_EQ(dialog, first);
                 const auto boxes = control::MessageBoxes();
                 ASSERT_EQ(boxes.size(), 1u);
                 EXPECT_EQ(boxes[0].owner, dialog);
                 EXPECT_EQ(platform::AnsiCodePageToUtf8(boxes[0].text), "수식에 오류가 있습니다.");
                 EXPECT_EQ(platform::AnsiCodePageToUtf8(boxes[0].caption), "수식 오류");
                 EXPECT_EQ(Label(dialog), "수식 입력 (오류 발생)");
                 EXPECT_EQ(p_->commandDialogOk, 0);
             },
             Escape});
}

// OK with the edit focused: a final run on the text, the inputs stored, and the next opening
// focuses the edit with its text selected.
TEST_F(CommandDialogTest, OkTypesetsStoresAndRemembersTheFocus)
{
    p_->checkValue[0][2][0] = 1;
    RunWith({[&](WindowHandle dialog) {
        platform::SetFocus(Edit(dialog));
        control::TypeText("a+b");
        control::PressKey(platform::VK_RETURN, false, false);
    }});
    EXPECT_EQ(p_->paramText[0][2][0], "a+b");
    EXPECT_EQ(p_->lastFocusedField[0][2], 0);
    EXPECT_EQ(p_->checkValue[0][2][0], 0);
    EXPECT_EQ(p_->ranOnce[0][2], 1);
    EXPECT_EQ(p_->commandDialogOk, 1);
    EXPECT_EQ(Status(), kTypesetPdfReady);
    EXPECT_EQ(Programs(), std::vector<std::string>{"pdflatex.exe"});

    RunWith({[&](WindowHandle dialog) {
        EXPECT_EQ(platform::GetFocus(), Edit(dialog));
        EXPECT_EQ(Text(Edit(dialog)), "a+b");
        const std::intptr_t selection =
            platform::SendWindowMessage(Edit(dialog), platform::EM_GETSEL, 0, 0);
        EXPECT_EQ(platform::LowWord(static_cast<std::uintptr_t>(selection)), 0u);
        EXPECT_EQ(platform::HighWord(static_cast<std::uintptr_t>(selection)), 3u);
        // OK with the mouse: the button takes the focus, and none is remembered.
        Click(dialog, platform::IDOK);
    }});
    EXPECT_EQ(p_->lastFocusedField[0][2], -1);
}

// An edit stops the running worker before the status goes back to idle: a worker that would
// finish in between leaves nothing behind.
TEST_F(CommandDialogTest, AnEditStopsTheWorkerBeforeTheStatusGoesIdle)
{
    RunWith({[&](WindowHandle dialog) {
                 platform::SetWindowTextA(Edit(dialog), "STEP-pdflatex");
                 control::AdvanceTime(kTypesetPauseMs);
                 ASSERT_TRUE(WaitForStatus(kTypesetPreviewReady));
                 std::ofstream(Out() / "go-pdflatex") << "go";
                 platform::SetFocus(Edit(dialog));
                 control::TypeText("x");
                 EXPECT_EQ(Status(), kTypesetIdle);
                 EXPECT_EQ(p_->legacyTypeset.typesetThread, nullptr);
                 std::this_thread::sleep_for(std::chrono::milliseconds(100));
                 EXPECT_EQ(Status(), kTypesetIdle);
             },
             Escape});
}

// The typeset preview reads in both themes: every solid pixel of its glyphs stands at least
// 4.5 : 1 from what lies behind the picture's clear pixels (black glyphs on the dark dialog's
// own grey would give 1.66 : 1).
TEST_F(CommandDialogTest, ThePreviewIsLegibleInBothThemes)
{
    std::filesystem::copy_file(testsupport::DataPath("formula/legacy/x2.png"),
                               Out() / "Sorvane.png");
    for (const bool light : {false, true}) {
        SCOPED_TRACE(light ? "light" : "dark");
        t_.host.lightUiTheme = light;
        ASSERT_EQ(t_.host.Notify("AI UI Brightness Changed Notifier"), kNoErr);
        RunWith(
            {[&](WindowHandle dialog) {
                 platform::InvalidateRect(dialog, nullptr, false);
                 const std::optional<control::WindowImage> image = control::CaptureWindow(dialog);
                 ASSERT_TRUE(image);
                 ASSERT_NE(p_->legacyTypeset.previewBitmap, nullptr);
                 const PreviewBitmap& picture = *p_->legacyTypeset.previewBitmap;
                 // The client area's place in the picture of the window with its frame.
                 const platform::Rect frame = *platform::GetWindowRect(dialog);
                 const platform::Point client = *platform::MapWindowPoint(dialog, nullptr, {0, 0});
                 const int32_t left =
                     client.x - frame.left +
                     static_cast<int32_t>(p_->legacyTypeset.previewBitmapRect.left);
                 const int32_t top = client.y - frame.top +
                                     static_cast<int32_t>(p_->legacyTypeset.previewBitmapRect.top);
                 const auto shown = [&](uint32_t x, uint32_t y) {
                     const uint32_t p = image->Pixel(left + static_cast<int32_t>(x),
                                                     top + static_cast<int32_t>(y));
                     return RgbBytes{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                     static_cast<uint8_t>(p)};
                 };
                 std::vector<RgbBytes> behind, glyphs;
                 for (uint32_t y = 0; y < picture.height; ++y) {
                     for (uint32_t x = 0; x < picture.width; ++x) {
                         const uint32_t alpha = picture.pixels[y * picture.width + x] >> 24;
                         if (alpha == 0) behind.push_back(shown(x, y));
                         if (alpha == 255) glyphs.push_back(shown(x, y));
                     }
                 }
                 ASSERT_FALSE(behind.empty());
                 ASSERT_FALSE(glyphs.empty());
                 for (const RgbBytes& b : behind) ASSERT_EQ(b, behind.front());
                 double least = 21.0;
                 for (const RgbBytes& g : glyphs)
                     least = std::min(least, ContrastRatio(g, behind.front()));
                 EXPECT_GE(least, kLegibleContrast);
                 // The light dialog is light enough for black glyphs on its own colour.
                 if (light) {
                     EXPECT_EQ(behind.front(), ThemeColorBytes(p_->uiTheme.dialogBackground));
                 }
             },
             Escape});
    }
}

// The host reloads the plug-in between two openings of the dialog: the second is painted as the
// first, in the theme's colours, with the remembered formula in the field beside its preview.
TEST_F(CommandDialogTest, AReloadLeavesTheDialogAsItWas)
{
    std::filesystem::copy_file(testsupport::DataPath("formula/legacy/x2.png"),
                               Out() / "Sorvane.png");
    p_->paramText[0][2][0] = "x^2";
    for (const bool light : {false, true}) {
        SCOPED_TRACE(light ? "light" : "dark");
        t_.host.lightUiTheme = light;
        ASSERT_EQ(t_.host.Notify("AI UI Brightness Changed Notifier"), kNoErr);
        const auto paint = [&] {
            std::optional<control::WindowImage> image;
            std::string field;
            RunWith({[&](WindowHandle dialog) {
                         platform::InvalidateRect(dialog, nullptr, false);
                         image = control::CaptureWindow(dialog);
                         field = Text(Edit(dialog));
                     },
                     Escape});
            return std::make_pair(image, field);
        };
        const auto before = paint();
        ASSERT_EQ(t_.host.Reload(), kNoErr);
        const auto after = paint();
        ASSERT_TRUE(before.first && after.first);
        EXPECT_EQ(after.second, "x^2");
        EXPECT_EQ(after.second, before.second);
        EXPECT_EQ(after.first->width, before.first->width);
        EXPECT_EQ(after.first->height, before.first->height);
        EXPECT_TRUE(after.first->pixels == before.first->pixels);
    }
}

// A formula longer than the typesetting takes (1,023 bytes of the system code page) is never
// typeset cut: the label says so at once, the pause starts no worker, OK shows the limit and
// keeps the dialog without storing anything; shortened, it is typeset as usual. 1,023 bytes
// are typeset whole: the 1,023 ASCII characters and the 511 Hangul syllables the message names.
TEST_F(CommandDialogTest, AFormulaTooLongIsRefusedWithItsLimit)
{
    const auto syllables = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "\xEA\xB0\x80";  // 가, two bytes in the code page
        return text;
    };
    const std::string hangul = "\\text{" + syllables(520) + "}";
    const struct {
        std::string formula;
        bool tooLong;
    } cases[] = {
        {hangul, true},
        {std::string(1500, 'x'), true},
        {std::string(1024, 'x'), true},
        {std::string(1023, 'x'), false},
        {syllables(512), true},
        {syllables(511) + "x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula.size());
        p_->paramText[0][2][0] = "kept";
        const std::string ansi = platform::Utf8ToAnsiCodePage(c.formula);
        RunWith({[&](WindowHandle dialog) {
                     control::ClearShellRequests();
                     control::ClearMessageBoxes();
                     platform::SetWindowTextA(Edit(dialog), ansi);
                     EXPECT_EQ(Label(dialog),
                               c.tooLong ? "수식 입력 (1023바이트 초과)" : "수식 입력");
                     control::AdvanceTime(kTypesetPauseMs);
                     if (!c.tooLong) {
                         EXPECT_NE(p_->legacyTypeset.typesetThread, nullptr);
                         EXPECT_EQ(std::string(p_->legacyTypeset.previewFormula), ansi);
                         return;
                     }
                     EXPECT_EQ(p_->legacyTypeset.typesetThread, nullptr);
                     EXPECT_EQ(Status(), kTypesetIdle);
                     control::PumpMessages();
                     EXPECT_EQ(Label(dialog), "수식 입력 (1023바이트 초과)");
                     Click(dialog, platform::IDOK);
                 },
                 [&](WindowHandle dialog) {
                     if (!c.tooLong) return;
                     const auto boxes = control::MessageBoxes();
                     ASSERT_EQ(boxes.size(), 1u);
                     EXPECT_EQ(platform::AnsiCodePageToUtf8(boxes[0].text),
                               "수식이 너무 깁니다. 1023바이트(영문 1023자, 한글 511자)까지 "
                               "입력할 수 있습니다.");
                     EXPECT_EQ(platform::AnsiCodePageToUtf8(boxes[0].caption), "수식 오류");
                     EXPECT_EQ(p_->paramText[0][2][0], "kept");
                     EXPECT_TRUE(Programs().empty());
                     EXPECT_EQ(p_->commandDialogOk, 0);
                     // Shortened, the formula is typeset after the pause.
                     platform::SetWindowTextA(Edit(dialog), "x^2");
                     EXPECT_EQ(Label(dialog), "수식 입력");
                     control::AdvanceTime(kTypesetPauseMs);
                     EXPECT_STREQ(p_->legacyTypeset.previewFormula, "x^2");
                 },
                 Escape});
    }
}

}  // namespace
