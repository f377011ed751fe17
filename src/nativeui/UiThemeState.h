#pragma once
// The host UI colours the plug-in's native windows and HTML panels take, and the GDI objects and
// colour values the dialogs paint with: UiTheme, a block of the plug-in object (the constructor
// sets every colour record to alpha 1 and black). What the dialogs and panels make of it is in
// UiTheme.h.

#include <cstdint>

#include "platform/Types.h"
#include "sdk/ShellSuites.h"

// GDI objects of the dialogs (a font and solid brushes); null when not made.
using GdiFontHandle = platform::FontHandle;
using GdiBrushHandle = platform::BrushHandle;
// A colour value packed as 0x00BBGGRR.
using ColorRef = uint32_t;

// The eight colour records: what a reload of the plug-in object makes new (opaque black).
struct UiThemeColors {
    ThemeColor panelBackground;
    ThemeColor panelText;
    ThemeColor dialogBackground;
    ThemeColor dialogText;
    ThemeColor dialogEditText;
    ThemeColor dialogEditBackground;
    ThemeColor dialogBorder;
    ThemeColor dialogFocusRing;
};

struct UiTheme : UiThemeColors {
    GdiFontHandle uiFont = nullptr;
    GdiBrushHandle dialogBackgroundGdiBrush = nullptr;
    GdiBrushHandle editBackgroundGdiBrush = nullptr;
    GdiBrushHandle readOnlyBackgroundGdiBrush = nullptr;
    ColorRef focusedEditBackgroundRef = 0;
    ColorRef editTextRef = 0;
    ColorRef dialogTextRef = 0;
    ColorRef dialogBackgroundRef = 0;
    // The native tool panel's window and labels: solid panelBackground, and the colour values of
    // panelText and panelBackground.
    GdiBrushHandle panelBackgroundGdiBrush = nullptr;
    ColorRef panelTextRef = 0;
    ColorRef panelBackgroundRef = 0;
};
