// The owner-drawn window classes: registration, creation, painting, the hover protocol, the
// numeric field's keys and the dialog helpers.

#include "nativeui/CustomControls.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "nativeui/UiTheme.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/Drawing2D.h"
#include "platform/Gdi.h"

// Each record holds whether its class is registered and the base class's procedure that the custom
// procedure forwards to. RegisterCustomClass fills it once.
ClassRecord gCustomButtonClass;
ClassRecord gCustomComboboxClass;
ClassRecord gCustomStaticClass;
ClassRecord gCustomToolEditClass;
// The hot, announced and focused handles are shared by all custom buttons, and separately by all
// custom comboboxes. Creating any control of the kind resets them.
HoverRecords gCustomButtonHover;
HoverRecords gCustomComboboxHover;

namespace {

using platform::ColorF;
using platform::PointF;
using platform::RectF;
using platform::WindowHandle;

// A painted control reads at most this many UTF-16 units of its text (63 drawn).
constexpr int32_t kPaintedTextUnits = 64;
// A replaced dialog item keeps at most this many characters of its text (63).
constexpr int32_t kReplacedTextBuffer = 64;
// The id of a dialog's cancel button, whose outline is thinner.
constexpr int32_t kCancelButtonId = 2;

// Forwards to the base procedure saved at registration, so the control keeps the standard
// behaviour for whatever it does not handle itself.
std::intptr_t PassOn(const ClassRecord& record, WindowHandle window, uint32_t message,
                     std::uintptr_t wParam, std::intptr_t lParam)
{
    return platform::CallWindowProcedure(record.baseProcedure, window, message, wParam, lParam);
}

uint32_t StyleOf(WindowHandle window)
{
    return static_cast<uint32_t>(platform::GetWindowLongPtr(window, platform::GWL_STYLE));
}

// Sends the message to the parent with this window's handle as lParam. The numeric edit reports
// commits and steps this way.
void Notify(WindowHandle window, uint32_t message, std::uintptr_t wParam)
{
    platform::SendWindowMessage(platform::GetParent(window), message, wParam,
                                reinterpret_cast<std::intptr_t>(window));
}

// ---- Painting

// What one paint of a control draws with.
struct Paint {
    platform::RenderTarget& target;
    const UiDrawResources& r;
    RectF client;
    // The client height, which scales the corner radii, check box, radio circles and combobox
    // arrow to the control.
    float h;
};

// The paint frame: begin painting, bind the shared render target to the paint's context over the
// client rectangle, draw with the identity transform, end. Without a render target nothing is
// drawn.
template <class Draw>
void PaintFrame(WindowHandle window, Draw draw)
{
    platform::PaintStruct paint;
    const platform::DcHandle dc = platform::BeginPaint(window, &paint);
    const std::optional<platform::Rect> client = platform::GetClientRect(window);
    platform::RenderTarget* target = gUiDrawResources.dcRenderTarget.get();
    // Drawing needs a paint context, a client rectangle, the shared target and a successful bind.
    // EndPaint runs in every case, pairing BeginPaint.
    if (dc && client && target && target->BindDC(dc, *client)) {
        target->BeginDraw();
        // The transform is reset so that coordinates are client pixels, whatever an earlier paint
        // left on the shared target.
        target->SetTransform(platform::Matrix3x2F::Identity());
        const RectF rect{static_cast<float>(client->left), static_cast<float>(client->top),
                         static_cast<float>(client->right), static_cast<float>(client->bottom)};
        // h is bottom minus top: a 25-pixel-high client gives h = 25.
        draw(Paint{*target, gUiDrawResources, rect, rect.bottom - rect.top});
        target->EndDraw();
    }
    platform::EndPaint(window, paint);
}

std::u16string PaintedText(WindowHandle window)
{
    return platform::GetWindowTextW(window, kPaintedTextUnits);
}

// A path geometry of one figure through the points, made for one paint.
std::unique_ptr<platform::PathGeometry> Figure(std::initializer_list<PointF> points,
                                               platform::FigureBegin begin, platform::FigureEnd end)
{
    // Returns null when there is no factory or the geometry cannot be opened. The caller passes
    // that result straight to the draw call.
    if (!gUiDrawResources.d2dFactory) return nullptr;
    std::unique_ptr<platform::PathGeometry> geometry =
        gUiDrawResources.d2dFactory->CreatePathGeometry();
    if (!geometry || !geometry->Open()) return nullptr;
    // The first point begins the figure and each later one adds a line, so the list must hold at
    // least one point; both callers pass three.
    auto it = points.begin();
    geometry->BeginFigure(*it, begin);
    for (++it; it != points.end(); ++it) geometry->AddLine(*it);
    geometry->EndFigure(end);
    geometry->Close();
    return geometry;
}

void PaintPushButton(const Paint& p, WindowHandle window, bool hot, bool focused)
{
    const RectF& c = p.client;
    p.target.FillRectangle(c, p.r.dialogBackgroundBrush.get());
    // Corner radii of half the height make the ends fully round. A 25-pixel button gets radii 12.5
    // inside a rectangle inset 2 pixels on each side.
    const platform::RoundedRectF shape{
        {c.left + 2, c.top + 2, c.right - 2, c.bottom - 2}, 0.5f * p.h, 0.5f * p.h};
    const platform::SolidColorBrush* outline =
        focused ? p.r.accentBrush.get() : p.r.dialogTextBrush.get();
    // Cancel's outline is 1 pixel wide, every other push button's 2.
    const float width = platform::GetDlgCtrlID(window) == kCancelButtonId ? 1.0f : 2.0f;
    p.target.DrawRoundedRectangle(shape, outline, width);
    // Hot or focused fills the pill in the outline colour. The text is then drawn in the
    // background colour when hot but not focused, and in the text colour otherwise, so it stays
    // readable on the fill.
    if (hot || focused) p.target.FillRoundedRectangle(shape, outline);
    p.target.DrawText(
        PaintedText(window), p.r.textRegularCentered.get(), {c.left, c.top, c.right, c.bottom - 1},
        hot && !focused ? p.r.dialogBackgroundBrush.get() : p.r.dialogTextBrush.get());
}

void PaintCheckBox(const Paint& p, WindowHandle window, bool hot, bool focused)
{
    const RectF& c = p.client;
    const float h = p.h;
    p.target.FillRectangle(c, p.r.panelBackgroundBrush.get());
    // The box runs from 2 pixels in to 0.9 h across, and from 2 pixels down to 0.1 h above the
    // bottom, with 5-pixel corners. At h = 20 that is 2 to 18 both ways.
    const platform::RoundedRectF box{
        {c.left + 2, c.top + 2, c.left + 0.9f * h, c.bottom - 0.1f * h}, 5.0f, 5.0f};
    const bool checked =
        platform::SendWindowMessage(window, platform::BM_GETCHECK, 0, 0) == platform::BST_CHECKED;
    p.target.FillRoundedRectangle(box, (checked ? p.r.accentBrush : p.r.editBackgroundBrush).get());
    // The outline last, whole, so that the box shows against the panel ticked or not.
    p.target.DrawRoundedRectangle(box, p.r.panelTextBrush.get(), hot || focused ? 3.0f : 2.0f);
    if (checked) {
        // The tick runs from (0.25 h, 0.45 h) down to (6/13 h, 8.5/13 h) and up to (0.75 h, 0.3 h)
        // as an open stroke. At h = 26 these points are (6.5, 11.7), (12, 17) and (19.5, 7.8).
        const auto mark = Figure({{c.left + 0.25f * h, c.top + 0.45f * h},
                                  {c.left + 6.0f * h / 13.0f, c.top + 8.5f * h / 13.0f},
                                  {c.left + 0.75f * h, c.top + 0.3f * h}},
                                 platform::FigureBegin::Hollow, platform::FigureEnd::Open);
        p.target.DrawGeometry(mark.get(), p.r.panelTextBrush.get(), 2.0f);
    }
    // The text starts 1.25 h in, right of the box, which CheckButtonExtent also assumes. It turns
    // bold while hot or focused.
    p.target.DrawText(PaintedText(window),
                      (hot || focused ? p.r.textBoldLeading : p.r.textRegularLeading).get(),
                      {c.left + 1.25f * h, c.top, c.right, c.bottom - 1}, p.r.panelTextBrush.get());
}

void PaintRadioButton(const Paint& p, WindowHandle window, bool hot, bool focused)
{
    const RectF& c = p.client;
    const float h = p.h;
    // The row and its text as the check boxes beside it have them; the circle's outline always
    // drawn, so that an unchosen option shows against its row.
    p.target.FillRectangle(c, p.r.panelBackgroundBrush.get());
    // The circle is centred half a height in. The outer radius is 0.4 h, and the inner dot of 0.2
    // h is drawn only when checked.
    const PointF centre{c.left + 0.5f * h, c.top + 0.5f * h};
    const platform::EllipseF outer{centre, 0.4f * h, 0.4f * h};
    const platform::EllipseF inner{centre, 0.2f * h, 0.2f * h};
    const bool checked =
        platform::SendWindowMessage(window, platform::BM_GETCHECK, 0, 0) == platform::BST_CHECKED;
    p.target.FillEllipse(outer, (checked ? p.r.accentBrush : p.r.editBackgroundBrush).get());
    if (checked) p.target.FillEllipse(inner, p.r.panelTextBrush.get());
    // The outline thickens from 1.5 to 2 pixels while hot or focused.
    p.target.DrawEllipse(outer, p.r.panelTextBrush.get(), hot || focused ? 2.0f : 1.5f);
    p.target.DrawText(PaintedText(window),
                      (hot || focused ? p.r.textBoldLeading : p.r.textRegularLeading).get(),
                      {c.left + 1.25f * h, c.top, c.right, c.bottom - 1}, p.r.panelTextBrush.get());
}

void PaintCustomButton(WindowHandle window)
{
    // The style's type bits pick the painter. Types other than push, check and radio buttons get
    // the frame with nothing drawn.
    const uint32_t kind = StyleOf(window) & platform::BS_TYPEMASK;
    // Both flags are read from the shared records before painting. Each record holds one handle,
    // so at most one button looks hot and one focused.
    const bool hot = gCustomButtonHover.hotControl == window;
    const bool focused = gCustomButtonHover.focusedControl == window;
    PaintFrame(window, [&](const Paint& p) {
        switch (kind) {
            case platform::BS_PUSHBUTTON:
            case platform::BS_DEFPUSHBUTTON:
                PaintPushButton(p, window, hot, focused);
                break;
            case platform::BS_CHECKBOX:
            case platform::BS_AUTOCHECKBOX:
                PaintCheckBox(p, window, hot, focused);
                break;
            case platform::BS_RADIOBUTTON:
            case platform::BS_AUTORADIOBUTTON:
                PaintRadioButton(p, window, hot, focused);
                break;
            default:
                break;
        }
    });
}

void PaintCustomCombobox(WindowHandle window)
{
    const bool hot = gCustomComboboxHover.hotControl == window;
    PaintFrame(window, [&](const Paint& p) {
        const RectF& c = p.client;
        const float h = p.h;
        // The whole face takes the hover colour while the pointer is over the list.
        p.target.FillRectangle(c, (hot ? p.r.hoverBackgroundBrush : p.r.editBackgroundBrush).get());
        // A one-pixel outline inside the edge, so that the list shows against the dialog.
        p.target.DrawRectangle({c.left + 0.5f, c.top + 0.5f, c.right - 0.5f, c.bottom - 0.5f},
                               p.r.dialogTextBrush.get(), 1.0f);
        // A downward triangle in the right-hand square of side h. Its top corners are 0.15 h from
        // that square's sides and its point is 0.5 h from the right, 0.85 h down.
        const auto arrow = Figure({{c.right - 0.15f * h, c.top + 0.15f * h},
                                   {c.right - 0.5f * h, c.top + 0.85f * h},
                                   {c.right - 0.85f * h, c.top + 0.15f * h}},
                                  platform::FigureBegin::Filled, platform::FigureEnd::Closed);
        p.target.FillGeometry(arrow.get(), p.r.accentBrush.get());
        // The text starts 0.1 h in and spans the full height, over the arrow's square as well.
        p.target.DrawText(PaintedText(window), p.r.textRegularLeading.get(),
                          {c.left + 0.1f * h, c.top, c.right, c.bottom}, p.r.dialogTextBrush.get());
    });
}

// ---- The hover protocol

void HoverMove(HoverRecords& records, WindowHandle window)
{
    // Marks the window hot. Only a move when nothing is announced repaints it and sends
    // HoverNotice with the window's handle to the parent, which keeps the handle to tell later.
    // Other moves only rewrite the records.
    records.hotControl = window;
    if (records.announcedControl == nullptr) {
        platform::InvalidateRect(window, nullptr, false);
        platform::SendWindowMessage(platform::GetParent(window), HoverNotice,
                                    reinterpret_cast<std::uintptr_t>(window), 0);
    }
    records.announcedControl = window;
}

void HoverLeave(HoverRecords& records, WindowHandle window)
{
    // Clears the hot handle. If something was announced, it repaints this window and sends
    // RepaintNotice to the control last recorded as announced, which may be another control of the
    // class.
    records.hotControl = nullptr;
    if (records.announcedControl != nullptr) {
        platform::InvalidateRect(window, nullptr, false);
        platform::SendWindowMessage(records.announcedControl, RepaintNotice, 0, 0);
    }
    records.announcedControl = nullptr;
}

// The hover and paint messages both painted classes share; true when the message was swallowed.
bool PaintedControlMessage(HoverRecords& records, void (*paint)(WindowHandle), WindowHandle window,
                           uint32_t message)
{
    // Paint, mouse-move and repaint messages still reach the base procedure after this. Only
    // HoverNotice is swallowed, so the base procedure never sees it.
    switch (message) {
        case platform::WM_PAINT:
            paint(window);
            return false;
        case platform::WM_MOUSEMOVE:
            HoverMove(records, window);
            return false;
        case HoverNotice:
            HoverLeave(records, window);
            return true;
        case RepaintNotice:
            platform::InvalidateRect(window, nullptr, false);
            return false;
        default:
            return false;
    }
}

// Swaps a dialog item for a custom one with the same place, id and text (63 characters at most),
// adding the child, visible and tab-stop styles. A missing item or rectangle returns null and
// leaves the dialog unchanged.
platform::WindowHandle ReplaceItem(platform::WindowHandle dialog, int32_t id, uint32_t style,
                                   decltype(&CreateCustomButton) create)
{
    const WindowHandle item = platform::GetDlgItem(dialog, id);
    const std::optional<platform::Rect> place = ChildClientRect(dialog, item);
    if (!place) return nullptr;
    const std::string text = platform::GetWindowTextA(item, kReplacedTextBuffer);
    // The old item goes before the new one is made, so the id never names two windows.
    platform::DestroyWindow(item);
    // The new control is created in the dialog's own module.
    const auto instance = reinterpret_cast<platform::ModuleHandle>(
        platform::GetWindowLongPtr(dialog, platform::GWLP_HINSTANCE));
    return create(0, text, style | platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_TABSTOP,
                  place->left, place->top, place->right - place->left, place->bottom - place->top,
                  dialog, static_cast<std::uintptr_t>(id), instance, nullptr);
}

}  // namespace

// ---- Registration and creation

void RegisterCustomClass(ClassRecord& record, const char* className, const char* baseClassName,
                         platform::WindowProc procedure, platform::ModuleHandle instance)
{
    // Later calls for the same record return at once, so the base procedure is captured only the
    // first time.
    if (record.registered) return;
    platform::WindowClass windowClass;
    // Copies the base class's description, then sets the module and name and swaps in the custom
    // procedure. The base procedure is saved first so that PassOn can forward to it.
    platform::GetWindowClassInfo(nullptr, baseClassName, &windowClass);
    windowClass.instance = instance;
    windowClass.className = className;
    record.baseProcedure = windowClass.procedure;
    windowClass.procedure = procedure;
    platform::RegisterWindowClass(windowClass);
    record.registered = true;
}

void RegisterCustomButtonClass(platform::ModuleHandle instance)
{
    RegisterCustomClass(gCustomButtonClass, kCustomButtonClassName, "BUTTON", CustomButtonProc,
                        instance);
}

void RegisterCustomComboboxClass(platform::ModuleHandle instance)
{
    RegisterCustomClass(gCustomComboboxClass, kCustomComboboxClassName, "ComboBox",
                        CustomComboboxProc, instance);
}

void RegisterCustomStaticClass(platform::ModuleHandle instance)
{
    RegisterCustomClass(gCustomStaticClass, kCustomStaticClassName, "STATIC", CustomStaticProc,
                        instance);
}

void RegisterCustomToolEditClass(platform::ModuleHandle instance)
{
    RegisterCustomClass(gCustomToolEditClass, kCustomToolEditClassName, "EDIT", CustomToolEditProc,
                        instance);
}

namespace {

// The creation all four classes share: registration when the record asks for it, then the window.
struct CustomCreation {
    uint32_t extendedStyle;
    std::string_view text;
    uint32_t style;
    int32_t x, y, width, height;
    WindowHandle parent;
    std::uintptr_t id;
    platform::ModuleHandle instance;
    void* param;

    // Registers first, which does nothing after the first time, then creates the window. Any
    // Create function may therefore be called before its class exists.
    WindowHandle Create(void (*registerClass)(platform::ModuleHandle), const char* className) const
    {
        registerClass(instance);
        return platform::CreateWindowEx(extendedStyle, className, text, style, x, y, width, height,
                                        parent, id, instance, param);
    }
};

}  // namespace

platform::WindowHandle CreateCustomButton(uint32_t extendedStyle, std::string_view text,
                                          uint32_t style, int32_t x, int32_t y, int32_t width,
                                          int32_t height, platform::WindowHandle parent,
                                          std::uintptr_t id, platform::ModuleHandle instance,
                                          void* param)
{
    return CustomCreation{extendedStyle, text,   style, x,        y,    width,
                          height,        parent, id,    instance, param}
        .Create(RegisterCustomButtonClass, kCustomButtonClassName);
}

platform::WindowHandle CreateCustomCombobox(uint32_t extendedStyle, std::string_view text,
                                            uint32_t style, int32_t x, int32_t y, int32_t width,
                                            int32_t height, platform::WindowHandle parent,
                                            std::uintptr_t id, platform::ModuleHandle instance,
                                            void* param)
{
    return CustomCreation{extendedStyle, text,   style, x,        y,    width,
                          height,        parent, id,    instance, param}
        .Create(RegisterCustomComboboxClass, kCustomComboboxClassName);
}

platform::WindowHandle CreateCustomStatic(uint32_t extendedStyle, std::string_view text,
                                          uint32_t style, int32_t x, int32_t y, int32_t width,
                                          int32_t height, platform::WindowHandle parent,
                                          std::uintptr_t id, platform::ModuleHandle instance,
                                          void* param)
{
    return CustomCreation{extendedStyle, text,   style, x,        y,    width,
                          height,        parent, id,    instance, param}
        .Create(RegisterCustomStaticClass, kCustomStaticClassName);
}

platform::WindowHandle CreateCustomToolEdit(uint32_t extendedStyle, std::string_view text,
                                            uint32_t style, int32_t x, int32_t y, int32_t width,
                                            int32_t height, platform::WindowHandle parent,
                                            std::uintptr_t id, platform::ModuleHandle instance,
                                            void* param)
{
    return CustomCreation{extendedStyle, text,   style, x,        y,    width,
                          height,        parent, id,    instance, param}
        .Create(RegisterCustomToolEditClass, kCustomToolEditClassName);
}

// ---- Class procedures

std::intptr_t CustomButtonProc(WindowHandle window, uint32_t message, std::uintptr_t wParam,
                               std::intptr_t lParam)
{
    switch (message) {
        case platform::WM_CREATE:
            // Each button created resets the shared records, including later buttons of the same
            // dialog. This clears hot, announced and focused handles left from earlier windows.
            gCustomButtonHover = HoverRecords{};
            break;
        case platform::WM_SETFOCUS:
            // Focus is tracked only for buttons; comboboxes keep no focused handle.
            gCustomButtonHover.focusedControl = window;
            break;
        case platform::WM_KILLFOCUS:
            gCustomButtonHover.focusedControl = nullptr;
            break;
        default:
            if (PaintedControlMessage(gCustomButtonHover, PaintCustomButton, window, message)) {
                return 0;
            }
            break;
    }
    return PassOn(gCustomButtonClass, window, message, wParam, lParam);
}

std::intptr_t CustomComboboxProc(WindowHandle window, uint32_t message, std::uintptr_t wParam,
                                 std::intptr_t lParam)
{
    if (message == platform::WM_CREATE) {
        gCustomComboboxHover = HoverRecords{};
    } else if (PaintedControlMessage(gCustomComboboxHover, PaintCustomCombobox, window, message)) {
        return 0;
    }
    return PassOn(gCustomComboboxClass, window, message, wParam, lParam);
}

std::intptr_t CustomStaticProc(WindowHandle window, uint32_t message, std::uintptr_t wParam,
                               std::intptr_t lParam)
{
    // The static class changes nothing and forwards every message.
    return PassOn(gCustomStaticClass, window, message, wParam, lParam);
}

std::intptr_t CustomToolEditProc(WindowHandle window, uint32_t message, std::uintptr_t wParam,
                                 std::intptr_t lParam)
{
    // A commit sends the parent WM_COMMAND with EditCommitNotice as wParam and the edit's handle
    // as lParam.
    const auto commit = [&] { Notify(window, platform::WM_COMMAND, EditCommitNotice); };
    if (message == platform::WM_KEYDOWN) {
        switch (wParam) {
            case platform::VK_TAB: {
                // Shift held, shown by the high bit of its key state, moves backwards through the
                // tab order.
                const bool back = (platform::GetKeyState(platform::VK_SHIFT) & 0x8000) != 0;
                const WindowHandle next =
                    platform::GetNextDlgTabItem(platform::GetParent(window), window, back);
                // Another tab item, not the edit itself when it is the only one.
                if (next != nullptr && next != window) {
                    commit();
                    platform::SetFocus(next);
                    platform::SendWindowMessage(next, platform::EM_SETSEL, 0, -1);
                }
                // Tab is always swallowed, even when focus cannot move, so the base procedure
                // never handles it.
                return 0;
            }
            case platform::VK_RETURN:
                // Return commits and is swallowed.
                commit();
                return 0;
            case platform::VK_UP:
                // The arrows notify the parent and then still reach the base procedure.
                Notify(window, StepUpNotice, 0);
                break;
            case platform::VK_DOWN:
                Notify(window, StepDownNotice, 0);
                break;
            default:
                break;
        }
    } else if (message == platform::WM_CHAR) {
        // Digits, minus and backspace reach the base procedure first, so the text has changed
        // before the commit tells the parent to read it.
        const bool committing =
            (wParam >= '0' && wParam <= '9') || wParam == '-' || wParam == platform::VK_BACK;
        // The point and the codes 1, 3 and 22 pass without a commit. Every other character is
        // dropped by returning 0.
        const bool passed = wParam == '.' || wParam == 1 || wParam == 3 || wParam == 22;
        if (committing) {
            const std::intptr_t result =
                PassOn(gCustomToolEditClass, window, message, wParam, lParam);
            commit();
            return result;
        }
        if (!passed) return 0;
    }
    return PassOn(gCustomToolEditClass, window, message, wParam, lParam);
}

// ---- Measuring

platform::Size CheckButtonExtent(std::string_view utf8, int32_t height)
{
    const UiDrawResources& r = gUiDrawResources;
    // Without the text factory or the bold format, the extent is zero by zero.
    if (!r.dwriteFactory || !r.textBoldLeading) return {};
    // The text's layout box starts 1.25 heights in and ends 1 pixel above the bottom; a button
    // made higher for its text moves the text right by as much.
    const platform::TextMetrics text =
        r.dwriteFactory->MeasureText(platform::Utf8ToUtf16(utf8), *r.textBoldLeading);
    // The height is the larger of the given height and the text height rounded up plus 1. For
    // height 20 and text 40.3 by 16.2: needed = max(20, 17 + 1) = 20, and width = ceil(1.25 × 20 +
    // 40.3) + 1 = ceil(65.3) + 1 = 67.
    const int32_t needed = std::max(height, static_cast<int32_t>(std::ceil(text.height)) + 1);
    return {static_cast<int32_t>(std::ceil(1.25f * static_cast<float>(needed) + text.width)) + 1,
            needed};
}

std::optional<platform::Size> WindowTextExtent(platform::WindowHandle window,
                                               platform::FontHandle font, std::string_view ansi)
{
    // Measures with the font selected into the window's context, then restores the previous font
    // and releases the context. Returns nothing when no context is available.
    const platform::DcHandle dc = platform::GetDC(window);
    if (!dc) return std::nullopt;
    const platform::FontHandle previous = platform::SelectFont(dc, font);
    const std::optional<platform::Size> extent = platform::GetTextExtentPoint32A(dc, ansi);
    platform::SelectFont(dc, previous);
    platform::ReleaseDC(window, dc);
    return extent;
}

// ---- Dialog helpers

std::optional<platform::Rect> ChildClientRect(platform::WindowHandle parent,
                                              platform::WindowHandle child)
{
    // Maps only the top-left corner from screen to the parent's client coordinates and keeps the
    // width and height. A 100 by 25 child whose corner maps to (15, 42) gives (15, 42, 115, 67).
    const std::optional<platform::Rect> r = platform::GetWindowRect(child);
    if (!child || !r) return std::nullopt;
    const std::optional<platform::Point> topLeft =
        platform::MapWindowPoint(nullptr, parent, {r->left, r->top});
    if (!topLeft) return std::nullopt;
    return platform::Rect{topLeft->x, topLeft->y, topLeft->x + r->right - r->left,
                          topLeft->y + r->bottom - r->top};
}

platform::WindowHandle ReplaceWithCustomButton(platform::WindowHandle dialog, int32_t id,
                                               uint32_t style)
{
    return ReplaceItem(dialog, id, style, CreateCustomButton);
}

platform::WindowHandle ReplaceWithCustomCombobox(platform::WindowHandle dialog, int32_t id,
                                                 uint32_t style)
{
    return ReplaceItem(dialog, id, style, CreateCustomCombobox);
}

platform::WindowHandle SetDlgItemFontAndText(platform::WindowHandle dialog, int32_t id,
                                             platform::FontHandle font, const char* text)
{
    const WindowHandle item = platform::GetDlgItem(dialog, id);
    // A null font or text leaves that part of the item as it is. The item is returned so that the
    // caller can move or show it.
    if (font != nullptr) {
        platform::SendWindowMessage(item, platform::WM_SETFONT,
                                    reinterpret_cast<std::uintptr_t>(font), 0);
    }
    if (text != nullptr) platform::SetWindowTextA(item, text);
    return item;
}

void ResetHoveredChild(platform::WindowHandle* lastHoveredChild)
{
    // The child last announced is told by HoverNotice to drop its hot look.
    if (*lastHoveredChild != nullptr) {
        platform::SendWindowMessage(*lastHoveredChild, HoverNotice, 0, 0);
    }
    *lastHoveredChild = nullptr;
}

bool HandleHoverMessage(platform::WindowHandle* lastHoveredChild, uint32_t message,
                        std::uintptr_t wParam)
{
    // A move over the dialog itself means the pointer is over no child, so the announced child is
    // told to leave. A HoverNotice from a child records it as the one to tell. Both messages count
    // as handled.
    if (message == platform::WM_MOUSEMOVE) {
        ResetHoveredChild(lastHoveredChild);
        return true;
    }
    if (message == HoverNotice) {
        *lastHoveredChild = reinterpret_cast<WindowHandle>(wParam);
        return true;
    }
    return false;
}
