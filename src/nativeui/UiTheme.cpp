// The UI theme: the host's theme colours, the drawing resources, GDI objects and colour values
// derived from them, the dialogs' colour rules and the "themeChanged" message of the HTML panels.

#include "nativeui/UiTheme.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include "hostaccess/HostSuites.h"
#include "hostaccess/TextConversion.h"
#include "nativeui/CustomControls.h"
#include "panels/JsonText.h"
#include "panels/SorvanePanelController.h"
#include "platform/Gdi.h"
#include "platform/WindowMessages.h"
#include "platform/Windows.h"
#include "plugin/Sorvane.h"

// Default-constructed, so every member starts null; CreateDrawResources fills it in.
UiDrawResources gUiDrawResources;

namespace {

// Where each colour record is read from: the host's (kind, state) pair, in reading order.
struct ThemeColorRead {
    // Pointer to the UiTheme member that GetUIThemeColor writes.
    ThemeColor UiTheme::*field;
    int32_t kind;
    int32_t state;
};
// Both dialogBorder and dialogFocusRing are read from the pair (0, 5), so they always receive the
// same colour.
constexpr ThemeColorRead kThemeColorReads[] = {
    {&UiTheme::panelBackground, 1, 0},  {&UiTheme::panelText, 1, 1},
    {&UiTheme::dialogBackground, 0, 0}, {&UiTheme::dialogText, 0, 1},
    {&UiTheme::dialogEditText, 0, 3},   {&UiTheme::dialogEditBackground, 0, 4},
    {&UiTheme::dialogBorder, 0, 5},     {&UiTheme::dialogFocusRing, 0, 5},
};

// The combo-box background is the focused edit background kept dark enough for its arrow.
constexpr uint8_t kComboboxChannelLimit = 128;
// For example, a focused edit channel of 0.8 becomes 0.5 in the hover brush, while 0.3 stays 0.3.
constexpr double kHoverChannelLimit = 0.5;
// Read-only edits take the edit text colour at 200 of 255.
constexpr double kReadOnlyScale = 200.0;

// The brushes of the drawing resources with the colours they take from the theme.
struct BrushColorSource {
    // Pointer to the brush member to create or recolour.
    std::unique_ptr<platform::SolidColorBrush> UiDrawResources::*brush;
    // Derives the brush's colour from the theme; for the accent brush the theme is ignored.
    platform::ColorF (*color)(const UiTheme&);
};
// ColourBrushes walks this table, so adding a brush here is enough for it to be made and
// recoloured with the others.
const BrushColorSource kBrushColors[] = {
    {&UiDrawResources::panelBackgroundBrush,
     [](const UiTheme& t) { return BrushColor(t.panelBackground); }},
    {&UiDrawResources::panelTextBrush, [](const UiTheme& t) { return BrushColor(t.panelText); }},
    {&UiDrawResources::dialogBackgroundBrush,
     [](const UiTheme& t) { return BrushColor(t.dialogBackground); }},
    {&UiDrawResources::dialogTextBrush, [](const UiTheme& t) { return BrushColor(t.dialogText); }},
    {&UiDrawResources::editBackgroundBrush,
     [](const UiTheme& t) { return BrushColor(t.dialogEditBackground); }},
    {&UiDrawResources::accentBrush,
     [](const UiTheme&) {
         // The fixed accent bytes scaled to 0..1: {20, 92, 203} gives about 0.078, 0.361 and
         // 0.796.
         return platform::ColorF{kAccentColor.red / 255.0f, kAccentColor.green / 255.0f,
                                 kAccentColor.blue / 255.0f, 1.0f};
     }},
    {&UiDrawResources::hoverBackgroundBrush, HoverBackgroundColor},
};

// The three text formats, in the order they are made: weight and text alignment.
struct TextFormatSource {
    std::unique_ptr<platform::TextFormat> UiDrawResources::*format;
    int weight;
    platform::TextAlignment alignment;
};
// Centring is also applied to every paragraph after creation, so only the text alignment differs
// between entries.
constexpr TextFormatSource kTextFormats[] = {
    {&UiDrawResources::textRegularLeading, platform::FW_NORMAL, platform::TextAlignment::Leading},
    {&UiDrawResources::textBoldLeading, platform::FW_BOLD, platform::TextAlignment::Leading},
    {&UiDrawResources::textRegularCentered, platform::FW_NORMAL, platform::TextAlignment::Center},
};

// The factories, the device-context render target, the text formats and the dialogs' font.
void CreateDrawResources(UiTheme& theme)
{
    // Each object is made only while it is null, so repeated calls keep the existing objects. A
    // failed creation is attempted again on the next call.
    UiDrawResources& r = gUiDrawResources;
    if (!r.d2dFactory)
        r.d2dFactory = platform::CreateDrawingFactory(platform::FactoryType::SingleThreaded);
    // The render target needs the drawing factory; without it, no brushes can be made later.
    if (r.d2dFactory && !r.dcRenderTarget) {
        platform::RenderTargetProperties properties;
        properties.pixelFormat = platform::PixelFormat::B8G8R8A8;
        properties.alphaMode = platform::AlphaMode::Ignore;
        r.dcRenderTarget = r.d2dFactory->CreateDcRenderTarget(properties);
    }
    if (!r.dwriteFactory)
        r.dwriteFactory = platform::CreateTextFactory(platform::TextFactoryType::Isolated);
    for (const TextFormatSource& source : kTextFormats) {
        std::unique_ptr<platform::TextFormat>& format = r.*source.format;
        // A format that already exists is kept. Without a text factory, none is made.
        if (format || !r.dwriteFactory) continue;
        format = r.dwriteFactory->CreateTextFormat(
            kControlFontFamily, source.weight, platform::FontStyle::Normal,
            platform::kFontStretchNormal, kControlFontSize, u"ko-kr");
        // A failed format stays null, and alignment is set only on formats that exist.
        if (!format) continue;
        format->SetTextAlignment(source.alignment);
        format->SetParagraphAlignment(platform::ParagraphAlignment::Center);
    }
    // The GDI font is made once. The face name is converted from UTF-8 to the ANSI code page that
    // CreateFontA expects.
    if (theme.uiFont == nullptr) {
        theme.uiFont = platform::CreateFontA(
            kUiFontHeight, 0, 0, 0, platform::FW_DONTCARE, 0, 0, 0, platform::HANGUL_CHARSET,
            platform::OUT_TT_PRECIS, platform::CLIP_DEFAULT_PRECIS, platform::PROOF_QUALITY,
            platform::FF_ROMAN | platform::VARIABLE_PITCH, Utf8ToAnsi(kUiFontFace));
    }
}

// Makes each brush that does not exist yet (when creating) and recolours the existing ones.
void ColourBrushes(const UiTheme& theme, bool create)
{
    // Brushes that already exist are recoloured even when create is false. A missing brush is made
    // only when creating and a render target exists.
    UiDrawResources& r = gUiDrawResources;
    for (const BrushColorSource& source : kBrushColors) {
        std::unique_ptr<platform::SolidColorBrush>& brush = r.*source.brush;
        const platform::ColorF color = source.color(theme);
        if (brush) {
            brush->SetColor(color);
        } else if (create && r.dcRenderTarget) {
            brush = r.dcRenderTarget->CreateSolidColorBrush(color, 1.0f);
        }
    }
}

// A channel of 0..1 as a byte of 0..scale: rounded half up, clamped to 0..255 (not-a-number
// gives 0).
uint8_t ScaledChannelByte(double v, double scale)
{
    // Worked values: v = 0.5 and scale 255 give floor(128.0) = 128; v = 1.2 gives 306, clamped to
    // 255; v = -0.1 gives 0.
    const double scaled = std::floor(v * scale + 0.5);
    // The negated comparison also catches not-a-number, because any comparison with NaN is false.
    if (!(scaled > 0.0)) return 0;
    return static_cast<uint8_t>(std::min(scaled, 255.0));
}

// The old brush is deleted before the new one replaces the handle, so repeated theme updates do
// not accumulate GDI objects.
void ReplaceGdiBrush(GdiBrushHandle* brush, ColorRef color)
{
    if (*brush != nullptr) platform::DeleteObject(*brush);
    *brush = platform::CreateSolidBrush(color);
}

}  // namespace

platform::ColorF BrushColor(const ThemeColor& color)
{
    // The channels pass through unclamped, so a derived colour outside 0..1 reaches the brush as
    // it is.
    return {static_cast<float>(color.red), static_cast<float>(color.green),
            static_cast<float>(color.blue), static_cast<float>(color.alpha)};
}

platform::ColorF HoverBackgroundColor(const UiTheme& theme)
{
    const ThemeColor focused = FocusedEditBackground(theme);
    // Only an upper cap is applied; the alpha is forced to 1 regardless of the edit background's
    // alpha.
    return {static_cast<float>(std::min(focused.red, kHoverChannelLimit)),
            static_cast<float>(std::min(focused.green, kHoverChannelLimit)),
            static_cast<float>(std::min(focused.blue, kHoverChannelLimit)), 1.0f};
}

ColorRef ReadOnlyBackgroundRef(const UiTheme& theme)
{
    // Worked values: a text channel of 1.0 gives floor(200.5) = 200, and 0.5 gives 100. The result
    // is the edit text colour darkened to about 78 percent.
    auto byte = [](double v) { return ScaledChannelByte(v, kReadOnlyScale); };
    const ThemeColor& c = theme.dialogEditText;
    return MakeColorRef({byte(c.red), byte(c.green), byte(c.blue)});
}

std::intptr_t AnswerDialogColorMessage(const UiTheme& theme, uint32_t message,
                                       std::uintptr_t wParam, std::intptr_t lParam,
                                       GdiBrushHandle* listBrush)
{
    // For these messages, Win32 passes the control's device context in wParam and its window in
    // lParam.
    const auto dc = reinterpret_cast<platform::DcHandle>(wParam);
    const auto control = reinterpret_cast<platform::WindowHandle>(lParam);
    GdiBrushHandle brush = nullptr;
    switch (message) {
        case platform::WM_CTLCOLORDLG:
            brush = theme.dialogBackgroundGdiBrush;
            break;
        // Win32 sends this message for read-only and disabled edit controls as well as static
        // labels. Read-only edits are told apart by their style bit.
        case platform::WM_CTLCOLORSTATIC: {
            platform::SetBkMode(dc, platform::TRANSPARENT);
            platform::SetTextColor(dc, theme.dialogTextRef);
            platform::SetBkColor(dc, theme.dialogBackgroundRef);
            const auto style =
                static_cast<uint32_t>(platform::GetWindowLongPtr(control, platform::GWL_STYLE));
            brush = (style & platform::ES_READONLY) != 0 ? theme.readOnlyBackgroundGdiBrush
                                                         : theme.dialogBackgroundGdiBrush;
            break;
        }
        case platform::WM_CTLCOLOREDIT:
            // An opaque mode fills the text cells with the focused edit background, while the
            // returned brush paints the rest of the control.
            platform::SetBkMode(dc, platform::OPAQUE);
            platform::SetTextColor(dc, theme.editTextRef);
            platform::SetBkColor(dc, theme.focusedEditBackgroundRef);
            brush = theme.editBackgroundGdiBrush;
            break;
        case platform::WM_CTLCOLORLISTBOX:
            platform::SetBkMode(dc, platform::TRANSPARENT);
            platform::SetTextColor(dc, theme.dialogTextRef);
            platform::SetBkColor(dc, theme.focusedEditBackgroundRef);
            // Without a slot to keep it in, no list brush is made, and the message returns 0.
            if (listBrush != nullptr) {
                // The list brush is made once, in the focused colour current at that moment. A
                // later theme change does not recolour it.
                if (*listBrush == nullptr) {
                    *listBrush = platform::CreateSolidBrush(theme.focusedEditBackgroundRef);
                }
                brush = *listBrush;
            }
            break;
        default:
            return 0;
    }
    // A brush that was never made returns 0, which leaves the painting to the default handling.
    return reinterpret_cast<std::intptr_t>(brush);
}

namespace {

// A one-pixel frame in the panel's text colour just outside each shown edit of the panel: the
// edits' own background is too close to the panel's to show where they are.
void FrameToolEdits(const UiTheme& theme, platform::WindowHandle panel, platform::DcHandle dc)
{
    // The frame brush is made per paint and deleted at the end, so a theme change is picked up at
    // the next erase.
    const platform::BrushHandle frame = platform::CreateSolidBrush(theme.panelTextRef);
    if (frame == nullptr) return;
    for (const platform::WindowHandle child : platform::GetChildWindows(panel)) {
        if (!platform::IsWindowVisible(child) ||
            platform::GetWindowClassName(child) != kCustomToolEditClassName) {
            continue;
        }
        const std::optional<platform::Rect> r = ChildClientRect(panel, child);
        // A child whose rectangle cannot be mapped is skipped.
        if (!r) continue;
        // Worked values: an edit at {10, 20, 110, 40} gets one-pixel strips along rows 19 and 40
        // and columns 9 and 110, just outside its own area.
        const int32_t left = r->left - 1;
        const int32_t top = r->top - 1;
        const int32_t right = r->right + 1;
        const int32_t bottom = r->bottom + 1;
        platform::FillRect(dc, {left, top, right, top + 1}, frame);
        platform::FillRect(dc, {left, bottom - 1, right, bottom}, frame);
        platform::FillRect(dc, {left, top, left + 1, bottom}, frame);
        platform::FillRect(dc, {right - 1, top, right, bottom}, frame);
    }
    platform::DeleteObject(frame);
}

}  // namespace

// Every case checks that the brush it uses already exists before touching the device context.
std::intptr_t AnswerToolPanelPaintMessage(const UiTheme& theme, platform::WindowHandle panel,
                                          uint32_t message, std::uintptr_t wParam,
                                          std::intptr_t lParam)
{
    const auto dc = reinterpret_cast<platform::DcHandle>(wParam);
    switch (message) {
        case platform::WM_ERASEBKGND: {
            const std::optional<platform::Rect> client = platform::GetClientRect(panel);
            if (theme.panelBackgroundGdiBrush == nullptr || !client) return 0;
            platform::FillRect(dc, *client, theme.panelBackgroundGdiBrush);
            // The frames are drawn after the fill, so the fill does not cover them.
            FrameToolEdits(theme, panel, dc);
            return 1;
        }
        case platform::WM_CTLCOLORSTATIC:
            if (theme.panelBackgroundGdiBrush == nullptr) return 0;
            platform::SetBkMode(dc, platform::TRANSPARENT);
            platform::SetTextColor(dc, theme.panelTextRef);
            platform::SetBkColor(dc, theme.panelBackgroundRef);
            return reinterpret_cast<std::intptr_t>(theme.panelBackgroundGdiBrush);
        case platform::WM_CTLCOLOREDIT:
            if (theme.editBackgroundGdiBrush == nullptr) return 0;
            // With a null list-brush slot, only the edit branch of the dialog handler is reached.
            return AnswerDialogColorMessage(theme, message, wParam, lParam, nullptr);
        default:
            return 0;
    }
}

uint8_t ThemeChannelByte(double v) { return ScaledChannelByte(v, 255.0); }

RgbBytes ThemeColorBytes(const ThemeColor& color)
{
    return {ThemeChannelByte(color.red), ThemeChannelByte(color.green),
            ThemeChannelByte(color.blue)};
}

// Because the larger luminance is always the numerator, the argument order does not matter and the
// ratio is at least 1.
double ContrastRatio(RgbBytes first, RgbBytes second)
{
    const auto luminance = [](RgbBytes rgb) {
        const auto linear = [](uint8_t byte) {
            const double v = byte / 255.0;
            // The piecewise sRGB transfer curve: linear below 0.04045, a 2.4 power above.
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(rgb.red) + 0.7152 * linear(rgb.green) + 0.0722 * linear(rgb.blue);
    };
    const double a = luminance(first);
    const double b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Worked value: the accent bytes {20, 92, 203} pack to 0x00CB5C14.
ColorRef MakeColorRef(RgbBytes rgb)
{
    return static_cast<ColorRef>(rgb.red) | (static_cast<ColorRef>(rgb.green) << 8) |
           (static_cast<ColorRef>(rgb.blue) << 16);
}

std::string FormatThemeColor(RgbBytes rgb)
{
    // Eight bytes hold "#", six hex digits and the terminator. A byte never needs more than two
    // digits, so the text is never cut.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb.red, rgb.green, rgb.blue);
    return text;
}

// Worked values: an edit channel of 0.3 against a dialog channel of 0.2 gives 0.4; an edit channel
// of 0.1 against 0.2 gives 0.0.
ThemeColor FocusedEditBackground(const UiTheme& theme)
{
    const ThemeColor& e = theme.dialogEditBackground;
    const ThemeColor& b = theme.dialogBackground;
    return {e.alpha, 2.0 * e.red - b.red, 2.0 * e.green - b.green, 2.0 * e.blue - b.blue};
}

std::string BuildThemeMessage(const UiTheme& theme)
{
    // Conversion to bytes clamps the unbounded focused colour to 0..255.
    const RgbBytes focused = ThemeColorBytes(FocusedEditBackground(theme));
    // Each channel is capped at 128, so a focused byte of 230 becomes 128 while 90 stays 90.
    const RgbBytes combobox{std::min(focused.red, kComboboxChannelLimit),
                            std::min(focused.green, kComboboxChannelLimit),
                            std::min(focused.blue, kComboboxChannelLimit)};
    const struct {
        std::string_view key;
        RgbBytes color;
    } colors[] = {
        {"panelBgColor", ThemeColorBytes(theme.panelBackground)},
        {"panelTextColor", ThemeColorBytes(theme.panelText)},
        {"dialogBgColor", ThemeColorBytes(theme.dialogBackground)},
        {"dialogTextColor", ThemeColorBytes(theme.dialogText)},
        {"dialogFocusRingColor", ThemeColorBytes(theme.dialogFocusRing)},
        {"dialogEditTextColor", ThemeColorBytes(theme.dialogEditText)},
        {"dialogEditBgColor", ThemeColorBytes(theme.dialogEditBackground)},
        {"dialogFocusedEditBg", focused},
        {"dialogBorderColor", ThemeColorBytes(theme.dialogBorder)},
        {"checkedBackgroundColor", kAccentColor},
        {"uncheckedBackgroundColor", ThemeColorBytes(theme.dialogEditBackground)},
        {"radioInsideColor", kRadioInsideColor},
        {"comboboxBackgroundColor", combobox},
        {"comboboxArrowColor", kAccentColor},
    };
    JsonMessageText message("themeChanged");
    // The keys are added in array order, which fixes their order in the JSON text.
    for (const auto& [key, color] : colors)
        message.Add(MakeJsonStringField(key, FormatThemeColor(color), false));
    return std::move(message).Close();
}

// Called with a non-zero argument to make the drawing resources. Later calls with 0 reread the
// colours, recolour what exists and remake every GDI brush.
void Sorvane::ApplyUiTheme(int32_t createResources)
{
    const bool create = createResources != 0;
    // The resources are made before the colours are read, so the brushes created below already
    // have a render target to come from.
    if (create) CreateDrawResources(uiTheme);
    // The host's theme suite and its colour function are both optional. Without them, the colours
    // keep their previous values.
    if (sUserInterfaceTheme != nullptr && sUserInterfaceTheme->GetUIThemeColor != nullptr) {
        // A colour the host does not fill keeps its previous value.
        for (const ThemeColorRead& read : kThemeColorReads)
            sUserInterfaceTheme->GetUIThemeColor(read.kind, read.state, &(uiTheme.*read.field));
    }
    ColourBrushes(uiTheme, create);

    // Unlike the 2D brushes, the GDI brushes are deleted and remade on every call.
    ReplaceGdiBrush(&uiTheme.dialogBackgroundGdiBrush,
                    MakeColorRef(ThemeColorBytes(uiTheme.dialogBackground)));
    ReplaceGdiBrush(&uiTheme.editBackgroundGdiBrush,
                    MakeColorRef(ThemeColorBytes(uiTheme.dialogEditBackground)));
    ReplaceGdiBrush(&uiTheme.readOnlyBackgroundGdiBrush, ReadOnlyBackgroundRef(uiTheme));
    uiTheme.focusedEditBackgroundRef =
        MakeColorRef(ThemeColorBytes(FocusedEditBackground(uiTheme)));
    uiTheme.editTextRef = MakeColorRef(ThemeColorBytes(uiTheme.dialogEditText));
    uiTheme.dialogTextRef = MakeColorRef(ThemeColorBytes(uiTheme.dialogText));
    uiTheme.dialogBackgroundRef = MakeColorRef(ThemeColorBytes(uiTheme.dialogBackground));
    uiTheme.panelTextRef = MakeColorRef(ThemeColorBytes(uiTheme.panelText));
    uiTheme.panelBackgroundRef = MakeColorRef(ThemeColorBytes(uiTheme.panelBackground));
    // This must follow the panelBackgroundRef assignment above it, because the brush is made from
    // that value.
    ReplaceGdiBrush(&uiTheme.panelBackgroundGdiBrush, uiTheme.panelBackgroundRef);

    // The message is cached on the plug-in and copied into each controller's pending slot, rather
    // than sent from here.
    themeMessage = BuildThemeMessage(uiTheme);
    for (SorvanePanelController* panel : PanelControllers()) {
        if (panel != nullptr) panel->pendingThemeMessage = themeMessage;
    }
}
