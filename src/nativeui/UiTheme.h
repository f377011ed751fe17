#pragma once
// The host UI colours the plug-in's native windows and HTML panels take, and the GDI objects and
// colour values the dialogs paint with. A block of the plug-in object; the constructor sets every
// colour record to alpha 1 and black.

#include <cstdint>
#include <string>

#include "sdk/ShellSuites.h"

// Opaque GDI objects of the dialogs (a font and solid brushes); null when not made.
using GdiFontHandle = void*;
using GdiBrushHandle = void*;
// A colour value packed as 0x00BBGGRR.
using ColorRef = uint32_t;

struct UiTheme {
    ThemeColor panelBackground;
    ThemeColor panelText;
    ThemeColor dialogBackground;
    ThemeColor dialogText;
    ThemeColor dialogEditText;
    ThemeColor dialogEditBackground;
    ThemeColor dialogBorder;
    ThemeColor dialogFocusRing;
    GdiFontHandle uiFont = nullptr;
    GdiBrushHandle dialogBackgroundGdiBrush = nullptr;
    GdiBrushHandle editBackgroundGdiBrush = nullptr;
    GdiBrushHandle readOnlyBackgroundGdiBrush = nullptr;
    ColorRef focusedEditBackgroundRef = 0;
    ColorRef editTextRef = 0;
    ColorRef dialogTextRef = 0;
    ColorRef dialogBackgroundRef = 0;
};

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

// The background of a focused edit: the edit background pushed away from the dialog background
// by their difference once more, per channel 2 E - B (E of dialogEditBackground, B of
// dialogBackground; not limited to 0..1), with the edit background's alpha.
ThemeColor FocusedEditBackground(const UiTheme& theme);

// The "themeChanged" message that tells the HTML panels the theme's colours: one JSON object,
// every value a quoted text, "messageType" first and "vantoVersion" second, then the fourteen
// colour keys from "panelBgColor" to "comboboxArrowColor" as "#RRGGBB".
std::string BuildThemeMessage(const UiTheme& theme);
