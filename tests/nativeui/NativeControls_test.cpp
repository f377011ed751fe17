// The owner-drawn controls and the drawing half of the UI theme: the drawing resources and GDI
// objects a theme makes, what each control paints, the hover protocol, the numeric field's keys,
// registration and the dialog helpers.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "hostaccess/HostSuites.h"
#include "nativeui/CustomControls.h"
#include "nativeui/UiTheme.h"
#include "platform/CodePage.h"
#include "platform/Control.h"
#include "platform/Dialogs.h"
#include "platform/Gdi.h"
#include "platform/WindowMessages.h"
#include "platform/Windows.h"
#include "plugin/Sorvane.h"

namespace {

using platform::WindowHandle;
namespace control = platform::control;

ThemeColor GrayColor(double v) { return {1.0, v, v, v}; }

// A theme of the test: panel 0.2 with text 0.9, dialog 0.25 with text 0.95, edits 0.5.
std::map<std::pair<int32_t, int32_t>, ThemeColor> gTheme;

// Answers from gTheme by (kind, state); a pair not in the map returns kBadParameterErr and leaves
// color untouched.
HostErr GetFixedThemeColor(int32_t kind, int32_t state, ThemeColor* color)
{
    const auto it = gTheme.find({kind, state});
    if (it == gTheme.end()) return kBadParameterErr;
    *color = it->second;
    return kNoErr;
}

// Only GetUIThemeColor is set; the suite's other members are value-initialised.
constexpr UserInterfaceThemeSuite kTheme = {.GetUIThemeColor = GetFixedThemeColor};

// What a test parent hears from its controls, and its part of the hover protocol.
struct Heard {
    uint32_t message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    WindowHandle focus;  // the focus when it arrived
};
// Every notice the parent receives, in arrival order; tests clear it before the actions they
// count.
std::vector<Heard> gHeard;
// The child the parent was last told is hovered; ResetHoveredChild clears it when the mouse moves
// over the parent itself.
WindowHandle gHovered = nullptr;

std::intptr_t ParentProc(WindowHandle window, uint32_t message, std::uintptr_t wParam,
                         std::intptr_t lParam)
{
    switch (message) {
        case platform::WM_MOUSEMOVE:
            // A mouse move reaching the parent means the pointer is over its background rather
            // than a child, so the parent resets its hovered child.
            ResetHoveredChild(&gHovered);
            return 0;
        case HoverNotice:
            // Records the announcement and keeps wParam as the hovered child.
            gHeard.push_back({message, wParam, lParam, platform::GetFocus()});
            gHovered = reinterpret_cast<WindowHandle>(wParam);
            return 0;
        case platform::WM_COMMAND:
        case StepUpNotice:
        case StepDownNotice:
            // The focus is recorded on arrival so a test can see whether a commit came before the
            // focus moved.
            gHeard.push_back({message, wParam, lParam, platform::GetFocus()});
            return 0;
        default:
            return platform::DefaultWindowProcedure(window, message, wParam, lParam);
    }
}

class NativeControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control::Reset();
        // The drawing resources and hover records are globals shared by all controls; resetting
        // them keeps one test's objects out of the next.
        gUiDrawResources = UiDrawResources{};
        gCustomButtonHover = {};
        gCustomComboboxHover = {};
        // The theme suite pointer is swapped for kTheme and the old one saved so TearDown restores
        // it.
        savedSuite_ = sUserInterfaceTheme;
        sUserInterfaceTheme = &kTheme;
        gTheme = {{{1, 0}, GrayColor(0.2)},  {{1, 1}, GrayColor(0.9)}, {{0, 0}, GrayColor(0.25)},
                  {{0, 1}, GrayColor(0.95)}, {{0, 3}, GrayColor(0.9)}, {{0, 4}, GrayColor(0.5)},
                  {{0, 5}, GrayColor(0.4)}};
        gHeard.clear();
        gHovered = nullptr;
        // ApplyUiTheme(1) creates the drawing resources from gTheme, as at a start; the calls with
        // 0 in the theme test only recolour them.
        plugin_.ApplyUiTheme(1);
        parent_ = control::AddTopLevelWindow("panel", "Panel", {0, 0, 400, 300});
        // The parent gets ParentProc so the tests hear the controls' notices.
        platform::SetWindowProcedure(parent_, ParentProc);
    }

    void TearDown() override
    {
        sUserInterfaceTheme = savedSuite_;
        gUiDrawResources = UiDrawResources{};
        control::Reset();
    }

    WindowHandle Button(uint32_t kind, int32_t id, platform::Rect r, std::string_view text = "")
    {
        // The rect's width and height become the size; kind adds the button style bits to child,
        // visible and tab stop.
        return CreateCustomButton(
            0, text, platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_TABSTOP | kind,
            r.left, r.top, r.Width(), r.Height(), parent_, static_cast<std::uintptr_t>(id), nullptr,
            nullptr);
    }

    // The drawing calls of the window's paints since the records were cleared.
    static std::vector<control::DrawRecord> Drawn(WindowHandle window)
    {
        std::vector<control::DrawRecord> drawn;
        for (const control::DrawRecord& r : control::DrawRecords())
            if (r.window == window) drawn.push_back(r);
        return drawn;
    }

    // Repaints the window now and answers its drawing.
    static std::vector<control::DrawRecord> Repaint(WindowHandle window)
    {
        // Pending messages are handled first, so earlier invalidations paint before the records
        // are cleared and do not mix into this repaint.
        control::PumpMessages();
        control::ClearDrawRecords();
        // Invalidates the whole window, and UpdateWindow paints it at once.
        platform::InvalidateRect(window, nullptr, false);
        platform::UpdateWindow(window);
        return Drawn(window);
    }

    static const control::DrawRecord* Find(const std::vector<control::DrawRecord>& drawn,
                                           std::string_view op)
    {
        // The first record with that op, or null.
        for (const control::DrawRecord& r : drawn)
            if (r.op == op) return &r;
        return nullptr;
    }

    const UiDrawResources& R() const { return gUiDrawResources; }

    Sorvane plugin_{nullptr};
    WindowHandle parent_ = nullptr;
    const UserInterfaceThemeSuite* savedSuite_ = nullptr;
};

// ---- The theme's drawing half

TEST_F(NativeControlsTest, ThemeMakesItsResourcesOnceAndRecoloursThem)
{
    const UiDrawResources& r = R();
    ASSERT_TRUE(r.d2dFactory && r.dcRenderTarget && r.dwriteFactory);
    const struct {
        const platform::TextFormat* format;
        int weight;
        platform::TextAlignment alignment;
    } formats[] = {{r.textRegularLeading.get(), 400, platform::TextAlignment::Leading},
                   {r.textBoldLeading.get(), 700, platform::TextAlignment::Leading},
                   {r.textRegularCentered.get(), 400, platform::TextAlignment::Center}};
    for (const auto& f : formats) {
        ASSERT_NE(f.format, nullptr);
        // All three formats share family, size 16 and locale and differ only in weight and
        // alignment; each centres its paragraph vertically.
        EXPECT_EQ(f.format->Family(), u"Noto Sans KR");
        EXPECT_EQ(f.format->Weight(), f.weight);
        EXPECT_EQ(f.format->Size(), 16.0f);
        EXPECT_EQ(f.format->Locale(), u"ko-kr");
        EXPECT_EQ(f.format->GetTextAlignment(), f.alignment);
        EXPECT_EQ(f.format->GetParagraphAlignment(), platform::ParagraphAlignment::Center);
    }
    platform::GdiFontInfo font;
    ASSERT_TRUE(platform::GetFontInfo(plugin_.uiTheme.uiFont, &font));
    // The GDI font used for dialog controls is 25 high.
    EXPECT_EQ(font.height, 25);
    EXPECT_EQ(font.charSet, platform::HANGUL_CHARSET);
    EXPECT_EQ(font.face, "NotoSansKR-Regular");

    // Dialog 0.25, edits 0.5: the focused edit background is 0.75, the hover brush 0.5.
    const UiTheme& t = plugin_.uiTheme;
    // 0.75 of 255 is 191.25, which becomes 0xBF in each channel.
    EXPECT_EQ(t.focusedEditBackgroundRef, 0x00BFBFBFu);
    EXPECT_EQ(r.hoverBackgroundBrush->GetColor(), (platform::ColorF{0.5f, 0.5f, 0.5f, 1.0f}));
    // The accent comes to 20, 92, 203 out of 255, a colour gTheme does not hold.
    EXPECT_EQ(r.accentBrush->GetColor(),
              (platform::ColorF{20 / 255.0f, 92 / 255.0f, 203 / 255.0f, 1.0f}));
    platform::ColorRef readOnly = 0;
    ASSERT_TRUE(platform::GetBrushColor(t.readOnlyBackgroundGdiBrush, &readOnly));
    EXPECT_EQ(readOnly, platform::MakeRgb(180, 180, 180));  // 0.9 of 200

    const std::vector<const void*> brushes = {
        r.panelBackgroundBrush.get(), r.panelTextBrush.get(),      r.dialogBackgroundBrush.get(),
        r.dialogTextBrush.get(),      r.editBackgroundBrush.get(), r.accentBrush.get(),
        r.hoverBackgroundBrush.get()};
    const std::size_t live = control::LiveGdiObjectCount();
    EXPECT_EQ(live, 5u);  // the font and the four brushes: the dialogs' three, the panel's
    // Changing the dialog background and recolouring ten times must keep the same object count and
    // the same brush objects; only their colours change.
    gTheme[{0, 0}] = GrayColor(0.6);
    for (int i = 0; i < 10; ++i) plugin_.ApplyUiTheme(0);
    EXPECT_EQ(control::LiveGdiObjectCount(), live);
    const std::vector<const void*> after = {r.panelBackgroundBrush.get(),  r.panelTextBrush.get(),
                                            r.dialogBackgroundBrush.get(), r.dialogTextBrush.get(),
                                            r.editBackgroundBrush.get(),   r.accentBrush.get(),
                                            r.hoverBackgroundBrush.get()};
    // Compared by pointer: the brushes are recoloured in place, not remade.
    EXPECT_EQ(after, brushes);
    EXPECT_EQ(r.dialogBackgroundBrush->GetColor().r, 0.6f);
    // A second creating call (a new start in the same process) makes nothing twice.
    plugin_.ApplyUiTheme(1);
    EXPECT_EQ(control::LiveGdiObjectCount(), live);
    EXPECT_EQ(r.accentBrush.get(), brushes[5]);
}

TEST_F(NativeControlsTest, DialogColourRulesAnswerEachMessage)
{
    const UiTheme& t = plugin_.uiTheme;
    WindowHandle readOnly =
        platform::CreateWindowEx(0, "EDIT", "x", platform::WS_CHILD | platform::ES_READONLY, 0, 0,
                                 10, 10, parent_, 1, nullptr, nullptr);
    WindowHandle label = platform::CreateWindowEx(0, "STATIC", "x", platform::WS_CHILD, 0, 0, 10,
                                                  10, parent_, 2, nullptr, nullptr);
    const platform::DcHandle dc = platform::GetDC(label);
    // Passes dc as wParam and the control as lParam, as the colour messages do, and turns the
    // answer back into a brush.
    auto answer = [&](uint32_t message, WindowHandle control, GdiBrushHandle* list = nullptr) {
        return reinterpret_cast<GdiBrushHandle>(
            AnswerDialogColorMessage(t, message, reinterpret_cast<std::uintptr_t>(dc),
                                     reinterpret_cast<std::intptr_t>(control), list));
    };
    EXPECT_EQ(answer(platform::WM_CTLCOLORDLG, parent_), t.dialogBackgroundGdiBrush);
    // A read-only edit asks with WM_CTLCOLORSTATIC and gets the read-only brush; a plain label
    // gets the dialog brush.
    EXPECT_EQ(answer(platform::WM_CTLCOLORSTATIC, readOnly), t.readOnlyBackgroundGdiBrush);
    EXPECT_EQ(answer(platform::WM_CTLCOLORSTATIC, label), t.dialogBackgroundGdiBrush);
    // Labels draw their text transparently in the dialog text colour.
    EXPECT_EQ(platform::GetBkMode(dc), platform::TRANSPARENT);
    EXPECT_EQ(platform::GetTextColor(dc), t.dialogTextRef);
    EXPECT_EQ(answer(platform::WM_CTLCOLOREDIT, label), t.editBackgroundGdiBrush);
    // Edits draw opaquely on the focused-edit background.
    EXPECT_EQ(platform::GetBkMode(dc), platform::OPAQUE);
    EXPECT_EQ(platform::GetBkColor(dc), t.focusedEditBackgroundRef);

    GdiBrushHandle list = nullptr;
    // The list brush is made on the first request and stored through the pointer; the second
    // request returns it unchanged.
    const GdiBrushHandle made = answer(platform::WM_CTLCOLORLISTBOX, label, &list);
    EXPECT_EQ(made, list);
    EXPECT_EQ(answer(platform::WM_CTLCOLORLISTBOX, label, &list), made);  // made once
    platform::ColorRef color = 0;
    ASSERT_TRUE(platform::GetBrushColor(made, &color));
    EXPECT_EQ(color, t.focusedEditBackgroundRef);
    // Other messages get null.
    EXPECT_EQ(answer(platform::WM_PAINT, label), nullptr);
    platform::ReleaseDC(label, dc);
}

TEST_F(NativeControlsTest, ResourcesThatFailedDrawNothing)
{
    gUiDrawResources = UiDrawResources{};
    // Failure is on only while a second plug-in applies its theme, so the render target and
    // brushes fail to be made while window creation later still works.
    control::SetDrawingResourceFailure(true);
    Sorvane other(nullptr);
    other.ApplyUiTheme(1);
    control::SetDrawingResourceFailure(false);
    EXPECT_EQ(R().dcRenderTarget, nullptr);
    EXPECT_EQ(R().accentBrush, nullptr);
    WindowHandle button = Button(platform::BS_PUSHBUTTON, 1, {0, 0, 120, 33}, "OK");
    ASSERT_NE(button, nullptr);
    // A control with no drawing resources still exists but paints nothing.
    EXPECT_TRUE(Repaint(button).empty());
}

// ---- Painting

TEST_F(NativeControlsTest, PushButtonsOutlineFillAndWriteByHoverAndFocus)
{
    WindowHandle ok =
        Button(platform::BS_PUSHBUTTON, 1, {10, 10, 130, 43}, platform::Utf8ToAnsiCodePage("확인"));
    WindowHandle cancel = Button(platform::BS_PUSHBUTTON, 2, {140, 10, 260, 43}, "Cancel");

    std::vector<control::DrawRecord> drawn = Repaint(ok);
    const control::DrawRecord* outline = Find(drawn, "drawRoundedRectangle");
    ASSERT_NE(outline, nullptr);
    // The button is 120 by 33: the outline, inset by 2, spans 2 to 118 and 2 to 31, and its radius
    // 16.5 is half of 33.
    EXPECT_EQ(outline->rect, (platform::RectF{2, 2, 118, 31}));
    EXPECT_EQ(outline->radiusX, 16.5f);
    EXPECT_EQ(outline->radiusY, 16.5f);
    // The button with id 1 is outlined 2 wide, the one with id 2 only 1.
    EXPECT_EQ(outline->strokeWidth, 2.0f);
    EXPECT_EQ(outline->brush, R().dialogTextBrush.get());
    // Neither hovered nor focused, the button gets no fill.
    EXPECT_EQ(Find(drawn, "fillRoundedRectangle"), nullptr);
    EXPECT_EQ(Find(drawn, "drawText")->format, R().textRegularCentered.get());
    EXPECT_EQ(Find(drawn, "drawText")->text, "확인");
    EXPECT_EQ(Find(drawn, "drawText")->rect, (platform::RectF{0, 0, 120, 32}));
    EXPECT_EQ(Find(Repaint(cancel), "drawRoundedRectangle")->strokeWidth, 1.0f);

    const struct {
        bool hover, focus;
        const platform::SolidColorBrush* fill;  // null: no fill
        const platform::SolidColorBrush* text;
    } cases[] = {
        {true, false, R().dialogTextBrush.get(), R().dialogBackgroundBrush.get()},
        {true, true, R().accentBrush.get(), R().dialogTextBrush.get()},
        {false, true, R().accentBrush.get(), R().dialogTextBrush.get()},
    };
    for (const auto& c : cases) {
        platform::SetFocus(c.focus ? ok : nullptr);
        // (20, 20) lies inside OK at 10 to 130; (300, 200) is clear of both buttons.
        control::MoveMouse(parent_, c.hover ? platform::Point{20, 20} : platform::Point{300, 200});
        drawn = Repaint(ok);
        ASSERT_NE(Find(drawn, "fillRoundedRectangle"), nullptr) << c.hover << c.focus;
        EXPECT_EQ(Find(drawn, "fillRoundedRectangle")->brush, c.fill) << c.hover << c.focus;
        EXPECT_EQ(Find(drawn, "drawRoundedRectangle")->brush, c.fill) << c.hover << c.focus;
        EXPECT_EQ(Find(drawn, "drawText")->brush, c.text) << c.hover << c.focus;
    }
}

TEST_F(NativeControlsTest, CheckBoxesShowTheirTickInPaintAndPixels)
{
    WindowHandle check = Button(platform::BS_AUTOCHECKBOX, 60, {10, 50, 180, 70}, "fill");
    platform::SendWindowMessage(check, platform::BM_SETCHECK, platform::BST_CHECKED, 0);
    const std::vector<control::DrawRecord> drawn = Repaint(check);
    const control::DrawRecord* box = Find(drawn, "drawRoundedRectangle");
    ASSERT_NE(box, nullptr);
    // The check box is 20 high: the box, inset 2, is 16 by 16 at 2 to 18, and the text starts at
    // 25.
    EXPECT_EQ(box->rect, (platform::RectF{2, 2, 18, 18}));
    EXPECT_EQ(box->radiusX, 5.0f);
    EXPECT_EQ(box->strokeWidth, 2.0f);
    EXPECT_EQ(Find(drawn, "fillRoundedRectangle")->brush, R().accentBrush.get());
    const control::DrawRecord* mark = Find(drawn, "drawGeometry");
    ASSERT_NE(mark, nullptr);
    ASSERT_EQ(mark->points.size(), 3u);
    // The tick is an open three-point line, down from (5, 9) to about (9.23, 13.08) and up to (15,
    // 6).
    const platform::PointF expected[] = {{5, 9}, {9.2308f, 13.0769f}, {15, 6}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(mark->points[i].x, expected[i].x, 1e-4);
        EXPECT_NEAR(mark->points[i].y, expected[i].y, 1e-4);
    }
    EXPECT_FALSE(mark->closed);
    EXPECT_EQ(mark->strokeWidth, 2.0f);
    EXPECT_EQ(mark->brush, R().panelTextBrush.get());
    EXPECT_EQ(Find(drawn, "drawText")->rect, (platform::RectF{25, 0, 170, 19}));

    // In the picture the box is the accent colour away from the mark; unticked, the edit colour.
    // The outline is drawn over the fill, whole.
    EXPECT_EQ(control::CaptureWindow(check)->Pixel(5, 15), 0xFF145CCBu);
    EXPECT_EQ(drawn.back().op, "drawText");
    // The outline is third from last, drawn after the fill, with the tick and the text after it.
    EXPECT_EQ(drawn[drawn.size() - 3].op, "drawRoundedRectangle");
    platform::SendWindowMessage(check, platform::BM_SETCHECK, platform::BST_UNCHECKED, 0);
    // Unticked, the box shows 0x80 in each channel, the edits' 0.5 grey.
    EXPECT_EQ(control::CaptureWindow(check)->Pixel(5, 15), 0xFF808080u);
    EXPECT_EQ(Find(Repaint(check), "fillRoundedRectangle")->brush, R().editBackgroundBrush.get());
}

TEST_F(NativeControlsTest, RadioButtonsAndListsPaintToTheirGeometry)
{
    WindowHandle radio = Button(platform::BS_AUTORADIOBUTTON, 80, {10, 85, 180, 105}, "A");
    platform::SendWindowMessage(radio, platform::BM_SETCHECK, platform::BST_CHECKED, 0);
    std::vector<control::DrawRecord> drawn = Repaint(radio);
    ASSERT_NE(Find(drawn, "fillEllipse"), nullptr);
    EXPECT_EQ(Find(drawn, "fillEllipse")->rect, (platform::RectF{2, 2, 18, 18}));
    EXPECT_EQ(Find(drawn, "fillEllipse")->brush, R().accentBrush.get());
    // Relies on draw order: record 2 is the inner dot, 4 pixels in from each side of the outer
    // circle.
    EXPECT_EQ(drawn[2].rect, (platform::RectF{6, 6, 14, 14}));  // the inner circle
    EXPECT_EQ(drawn[2].brush, R().panelTextBrush.get());
    // Outlined always, chosen or not, more strongly when hot or focused.
    ASSERT_NE(Find(drawn, "drawEllipse"), nullptr);
    EXPECT_EQ(Find(drawn, "drawEllipse")->rect, (platform::RectF{2, 2, 18, 18}));
    EXPECT_EQ(Find(drawn, "drawEllipse")->brush, R().panelTextBrush.get());
    // 1.5 is the width when the button is neither hot nor focused.
    EXPECT_EQ(Find(drawn, "drawEllipse")->strokeWidth, 1.5f);
    platform::SendWindowMessage(radio, platform::BM_SETCHECK, platform::BST_UNCHECKED, 0);
    // The outline is still drawn when the button is not chosen.
    ASSERT_NE(Find(Repaint(radio), "drawEllipse"), nullptr);

    WindowHandle list = CreateCustomCombobox(
        0, "", platform::WS_CHILD | platform::WS_VISIBLE | platform::CBS_DROPDOWNLIST, 10, 120, 100,
        20, parent_, 1101, nullptr, nullptr);
    platform::SendWindowMessage(list, platform::CB_ADDSTRING, 0,
                                reinterpret_cast<std::intptr_t>("line"));
    platform::SendWindowMessage(list, platform::CB_SETCURSEL, 0, 0);
    drawn = Repaint(list);
    EXPECT_EQ(Find(drawn, "fillRectangle")->brush, R().editBackgroundBrush.get());
    const control::DrawRecord* arrow = Find(drawn, "fillGeometry");
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->closed);
    // The list is 100 by 20; the arrow points down, spanning 97 to 83 at y 3 with its tip at (90,
    // 17).
    EXPECT_EQ(arrow->points, (std::vector<platform::PointF>{{97, 3}, {90, 17}, {83, 3}}));
    EXPECT_EQ(Find(drawn, "drawText")->text, "line");
    // The text starts 2 in from the left.
    EXPECT_EQ(Find(drawn, "drawText")->rect, (platform::RectF{2, 0, 100, 20}));
    // (20, 125) lies inside the list at 10 to 110 and 120 to 140.
    control::MoveMouse(parent_, {20, 125});
    EXPECT_EQ(Find(Repaint(list), "fillRectangle")->brush, R().hoverBackgroundBrush.get());
}

TEST_F(NativeControlsTest, TextsAreDrawnCutToSixtyThreeUnits)
{
    const std::string seventy(70, 'w');
    WindowHandle button = Button(platform::BS_PUSHBUTTON, 1, {0, 0, 120, 33}, seventy);
    // 70 characters are drawn as the first 63.
    EXPECT_EQ(Find(Repaint(button), "drawText")->text, std::string(63, 'w'));
}

// ---- The hover protocol

TEST_F(NativeControlsTest, HoverMovesBetweenNeighboursWithoutTellingTheParentAgain)
{
    WindowHandle a = Button(platform::BS_PUSHBUTTON, 1, {10, 10, 110, 40});
    WindowHandle b = Button(platform::BS_PUSHBUTTON, 3, {110, 10, 210, 40});
    control::PumpMessages();

    control::MoveMouse(parent_, {20, 20});
    // The first hover announces a to the parent once and invalidates a.
    ASSERT_EQ(gHeard.size(), 1u);
    EXPECT_EQ(gHeard[0].wParam, reinterpret_cast<std::uintptr_t>(a));
    EXPECT_NE(platform::GetUpdateRect(a).Width(), 0);
    control::PumpMessages();

    control::MoveMouse(parent_, {120, 20});  // straight onto the neighbour
    // Moving straight from a onto b sends no second notice; b becomes hot and announced without
    // being invalidated.
    EXPECT_EQ(gHeard.size(), 1u);
    EXPECT_EQ(platform::GetUpdateRect(b), platform::Rect{});
    EXPECT_EQ(gCustomButtonHover.hotControl, b);
    EXPECT_EQ(gCustomButtonHover.announcedControl, b);

    control::MoveMouse(parent_, {300, 200});  // over the background
    // Over the background the parent clears its hovered child, a invalidates itself and b, and
    // both hover records clear.
    EXPECT_EQ(gHovered, nullptr);
    EXPECT_NE(platform::GetUpdateRect(a).Width(), 0);
    EXPECT_NE(platform::GetUpdateRect(b).Width(), 0);  // told by a to repaint
    EXPECT_EQ(gCustomButtonHover.hotControl, nullptr);
    EXPECT_EQ(gCustomButtonHover.announcedControl, nullptr);

    // A new button clears the records.
    control::MoveMouse(parent_, {20, 20});
    // Creating a button resets the hover records even while the mouse is over a.
    Button(platform::BS_PUSHBUTTON, 4, {10, 50, 110, 80});
    EXPECT_EQ(gCustomButtonHover.hotControl, nullptr);
}

// ---- The numeric field

TEST_F(NativeControlsTest, ToolEditCommitsStepsAndFiltersKeys)
{
    auto edit = [&](int32_t id, int32_t y, std::string_view text) {
        return CreateCustomToolEdit(
            0, text,
            platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_TABSTOP | platform::ES_CENTER,
            140, y, 40, 20, parent_, static_cast<std::uintptr_t>(id), nullptr, nullptr);
    };
    // first holds "2.0" so that Shift+Tab later has text to select; the focus goes to the empty
    // second.
    WindowHandle first = edit(50, 10, "2.0");
    WindowHandle second = edit(51, 40, "");
    platform::SetFocus(second);
    gHeard.clear();
    auto commits = [] {
        int n = 0;
        for (const Heard& h : gHeard)
            if (h.message == platform::WM_COMMAND && h.wParam == EditCommitNotice) ++n;
        return n;
    };

    control::TypeText("1.5");
    EXPECT_EQ(platform::GetWindowTextA(second, 64), "1.5");
    // A commit notice follows each digit; the '.' alone sends none.
    EXPECT_EQ(commits(), 2);  // after "1" and "5", not after "."
    EXPECT_EQ(gHeard[0].lParam, reinterpret_cast<std::intptr_t>(second));

    control::TypeText("a");
    // Letters are dropped.
    EXPECT_EQ(platform::GetWindowTextA(second, 64), "1.5");
    EXPECT_EQ(commits(), 2);
    control::PressKey('A', false, true);  // select all and paste: no notice
    control::PressKey('C', false, true);
    control::PressKey('V', false, true);
    EXPECT_EQ(commits(), 2);

    gHeard.clear();
    // Up and Down send step notices with the edit as lParam; Return commits.
    control::PressKey(platform::VK_UP, false, false);
    control::PressKey(platform::VK_DOWN, false, false);
    control::PressKey(platform::VK_RETURN, false, false);
    ASSERT_EQ(gHeard.size(), 3u);
    EXPECT_EQ(gHeard[0].message, StepUpNotice);
    EXPECT_EQ(gHeard[0].lParam, reinterpret_cast<std::intptr_t>(second));
    EXPECT_EQ(gHeard[1].message, StepDownNotice);
    EXPECT_EQ(gHeard[2].wParam, EditCommitNotice);

    // Shift+Tab commits first, then moves to the previous item with its text selected.
    gHeard.clear();
    control::PressKey(platform::VK_TAB, true, false);
    ASSERT_EQ(gHeard.size(), 1u);
    EXPECT_EQ(gHeard[0].wParam, EditCommitNotice);
    // The commit arrives while the focus is still on second; only then does first get the focus,
    // with all three characters of "2.0" selected.
    EXPECT_EQ(gHeard[0].focus, second);
    EXPECT_EQ(platform::GetFocus(), first);
    // 9 is a start value no selection of "2.0" could leave, so an unanswered EM_GETSEL fails.
    uint32_t from = 9, to = 9;
    platform::SendWindowMessage(first, platform::EM_GETSEL, reinterpret_cast<std::uintptr_t>(&from),
                                reinterpret_cast<std::intptr_t>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 3u);

    // Tab with no other tab item does nothing at all.
    platform::ShowWindow(second, platform::SW_HIDE);
    gHeard.clear();
    control::PressKey(platform::VK_TAB, false, false);
    EXPECT_TRUE(gHeard.empty());
    EXPECT_EQ(platform::GetFocus(), first);
}

// ---- Registration and the dialog helpers

TEST_F(NativeControlsTest, AFailedRegistrationIsMarkedAndNotRetried)
{
    ClassRecord record;
    // Registrations are refused for this one call only.
    control::RefuseClassRegistrations(true);
    RegisterCustomClass(record, "TestRefusedClass", "BUTTON", CustomButtonProc, nullptr);
    control::RefuseClassRegistrations(false);
    // A refused registration still marks the record and keeps the base BUTTON procedure, so the
    // second call below does not try again and the class stays unknown.
    EXPECT_TRUE(record.registered);
    platform::WindowClass button;
    ASSERT_TRUE(platform::GetWindowClassInfo(nullptr, "BUTTON", &button));
    EXPECT_EQ(record.baseProcedure, button.procedure);
    RegisterCustomClass(record, "TestRefusedClass", "BUTTON", CustomButtonProc, nullptr);
    EXPECT_EQ(platform::CreateWindowEx(0, "TestRefusedClass", "", platform::WS_CHILD, 0, 0, 1, 1,
                                       parent_, 1, nullptr, nullptr),
              nullptr);

    // The custom button class registers normally.
    WindowHandle made = Button(platform::BS_PUSHBUTTON, 1, {0, 0, 10, 10});
    EXPECT_EQ(platform::GetWindowClassName(made), "CustomButton");
    EXPECT_TRUE(gCustomButtonClass.registered);
}

TEST_F(NativeControlsTest, ReplacedItemsKeepPlaceIdAndTextAndComeLastInTabOrder)
{
    WindowHandle box =
        platform::CreateWindowEx(0, "STATIC", "", platform::WS_CHILD | platform::WS_VISIBLE, 30, 40,
                                 300, 200, parent_, 9, nullptr, nullptr);
    const std::string long_(70, 'k');
    // The item with id 1 inside box gets a 70-character text.
    platform::CreateWindowEx(0, "BUTTON", long_, platform::WS_CHILD | platform::WS_VISIBLE, 5, 6,
                             80, 20, box, 1, nullptr, nullptr);
    WindowHandle edit = platform::CreateWindowEx(
        0, "EDIT", "", platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_TABSTOP, 5, 40, 80,
        20, box, 7, nullptr, nullptr);
    WindowHandle button = ReplaceWithCustomButton(box, 1, platform::BS_PUSHBUTTON);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(platform::GetDlgItem(box, 1), button);
    // Box at (30, 40) plus the item's (5, 6), at 80 by 20, gives 35 to 115 and 46 to 66.
    EXPECT_EQ(platform::GetWindowRect(button), (platform::Rect{35, 46, 115, 66}));
    // The replacement keeps at most 63 characters of the text.
    EXPECT_EQ(platform::GetWindowTextA(button, 100), std::string(63, 'k'));
    // The replacement comes after the edit in child order, so it is last in the tab order.
    EXPECT_EQ(platform::GetChildWindows(box), (std::vector<WindowHandle>{edit, button}));
    const auto style =
        static_cast<uint32_t>(platform::GetWindowLongPtr(button, platform::GWL_STYLE));
    EXPECT_EQ(style & (platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_TABSTOP),
              platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_TABSTOP);
    EXPECT_EQ(platform::GetNextDlgTabItem(box, edit, false), button);
    // box has no item 55, so the replacement gives null.
    EXPECT_EQ(ReplaceWithCustomCombobox(box, 55, platform::CBS_DROPDOWNLIST), nullptr);

    const std::string text = platform::Utf8ToAnsiCodePage("원");
    EXPECT_EQ(SetDlgItemFontAndText(box, 7, plugin_.uiTheme.uiFont, text.c_str()), edit);
    EXPECT_EQ(reinterpret_cast<platform::FontHandle>(
                  platform::SendWindowMessage(edit, platform::WM_GETFONT, 0, 0)),
              plugin_.uiTheme.uiFont);
    EXPECT_EQ(platform::GetWindowTitle(edit), "원");
    // A null font and text leave the item as it is and still return it.
    EXPECT_EQ(SetDlgItemFontAndText(box, 7, nullptr, nullptr), edit);  // changes nothing
    EXPECT_EQ(platform::GetWindowTitle(edit), "원");
}

}  // namespace
