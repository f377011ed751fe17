#pragma once
// The theme's colours as the dialogs paint them and the HTML panels are told them, and the
// process-wide 2D drawing resources of the owner-drawn controls (UiDrawResources). The theme
// record itself, a block of the plug-in object, is in UiThemeState.h.

#include <cstdint>
#include <memory>
#include <string>

#include "nativeui/UiThemeState.h"
#include "platform/Drawing2D.h"
#include "platform/Types.h"
#include "sdk/ShellSuites.h"

// The 2D drawing objects the owner-drawn controls paint with, made by the first
// Sorvane::ApplyUiTheme(1) and kept until the process ends. Later calls only recolour the brushes,
// so that the objects stay the same. A member whose creation failed stays null and draws nothing.
struct UiDrawResources {
    std::unique_ptr<platform::DrawingFactory> d2dFactory;
    std::unique_ptr<platform::RenderTarget> dcRenderTarget;
    std::unique_ptr<platform::TextFactory> dwriteFactory;
    // "Noto Sans KR", size 16, "ko-kr", paragraphs centred: weight 400 leading, 700 leading, 400
    // centred.
    std::unique_ptr<platform::TextFormat> textRegularLeading;
    std::unique_ptr<platform::TextFormat> textBoldLeading;
    std::unique_ptr<platform::TextFormat> textRegularCentered;
    std::unique_ptr<platform::SolidColorBrush> panelBackgroundBrush;
    std::unique_ptr<platform::SolidColorBrush> panelTextBrush;
    std::unique_ptr<platform::SolidColorBrush> dialogBackgroundBrush;
    std::unique_ptr<platform::SolidColorBrush> dialogTextBrush;
    std::unique_ptr<platform::SolidColorBrush> editBackgroundBrush;
    std::unique_ptr<platform::SolidColorBrush> accentBrush;
    std::unique_ptr<platform::SolidColorBrush> hoverBackgroundBrush;
};

// The one set of drawing resources of the process.
extern UiDrawResources gUiDrawResources;

// The text formats' family and size, and the dialogs' label font.
inline constexpr char16_t kControlFontFamily[] = u"Noto Sans KR";
inline constexpr float kControlFontSize = 16.0f;
inline constexpr char kUiFontFace[] = "NotoSansKR-Regular";
inline constexpr int32_t kUiFontHeight = 25;

// A colour as red, green and blue bytes.
struct RgbBytes {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const RgbBytes&) const = default;
};

// The fixed colours of the check boxes, option buttons and combo-box arrows.
inline constexpr RgbBytes kAccentColor{20, 92, 203};
inline constexpr RgbBytes kRadioInsideColor{225, 225, 225};

// A channel 0..1 as a byte: floor(v * 255 + 0.5), limited to 0..255; 0 for not-a-number.
uint8_t ThemeChannelByte(double v);
// The red, green and blue channels of the colour as bytes.
RgbBytes ThemeColorBytes(const ThemeColor& color);
// The colour packed as 0x00BBGGRR.
ColorRef MakeColorRef(RgbBytes rgb);
// "#RRGGBB" in upper-case hex.
std::string FormatThemeColor(RgbBytes rgb);

// The contrast ratio of two colours, (L1 + 0.05) / (L2 + 0.05) with L1 and L2 the relative
// luminances of the lighter and the darker one (sRGB channels made linear): 1 for equal colours,
// 21 for black on white. kLegibleContrast is the least at which text of ordinary size reads
// well.
double ContrastRatio(RgbBytes first, RgbBytes second);
inline constexpr double kLegibleContrast = 4.5;

// The background of a focused edit: the edit background pushed away from the dialog background
// by their difference once more, per channel 2 E - B (E of dialogEditBackground, B of
// dialogBackground; not limited to 0..1), with the edit background's alpha.
ThemeColor FocusedEditBackground(const UiTheme& theme);

// The colour of a theme record for a brush: its red, green, blue and alpha.
platform::ColorF BrushColor(const ThemeColor& color);
// The hover background of a combo box: the focused edit background with every channel capped at
// 0.5, alpha 1.
platform::ColorF HoverBackgroundColor(const UiTheme& theme);
// The background of read-only edits: dialogEditText with each channel as floor(v * 200 + 0.5)
// (limited to 0..255).
ColorRef ReadOnlyBackgroundRef(const UiTheme& theme);

// Answers one of a dialog's colour messages (wParam the control's device context, lParam the
// control) by the theme and returns the brush as the message's result; 0 for any other message.
// The list-box brush is the dialog's own: made in *listBrush on first need, deleted by the dialog
// when it closes.
std::intptr_t AnswerDialogColorMessage(const UiTheme& theme, uint32_t message,
                                       std::uintptr_t wParam, std::intptr_t lParam,
                                       GdiBrushHandle* listBrush);

// Answers one of the native tool panel's painting messages by the theme, so that its own window,
// labels and edits look like the owner-drawn check boxes and option buttons on it: WM_ERASEBKGND
// fills the client area (wParam the device context) with panelBackground and answers 1;
// WM_CTLCOLORSTATIC (a label) draws panelText on panelBackground; WM_CTLCOLOREDIT as in the
// dialogs. The brush is the colour message's result; 0 for any other message, or while the theme
// has made no brushes yet (the window's own procedure answers then).
std::intptr_t AnswerToolPanelPaintMessage(const UiTheme& theme, platform::WindowHandle panel,
                                          uint32_t message, std::uintptr_t wParam,
                                          std::intptr_t lParam);

// The "themeChanged" message that tells the HTML panels the theme's colours: one JSON object,
// every value a quoted text, "messageType" first and "vantoVersion" second, then the fourteen
// colour keys from "panelBgColor" to "comboboxArrowColor" as "#RRGGBB".
std::string BuildThemeMessage(const UiTheme& theme);
