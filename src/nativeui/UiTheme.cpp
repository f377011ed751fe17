// The UI theme: the host's theme colours, the colour values derived from them and the
// "themeChanged" message of the HTML panels.

#include "nativeui/UiTheme.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "panels/JsonText.h"
#include "panels/SorvanePanelController.h"
#include "shell/HostSuites.h"
#include "shell/Sorvane.h"

namespace {

// Where each colour record is read from: the host's (kind, state) pair, in reading order.
struct ThemeColorRead {
    ThemeColor UiTheme::*field;
    int32_t kind;
    int32_t state;
};
constexpr ThemeColorRead kThemeColorReads[] = {
    {&UiTheme::panelBackground, 1, 0},  {&UiTheme::panelText, 1, 1},
    {&UiTheme::dialogBackground, 0, 0}, {&UiTheme::dialogText, 0, 1},
    {&UiTheme::dialogEditText, 0, 3},   {&UiTheme::dialogEditBackground, 0, 4},
    {&UiTheme::dialogBorder, 0, 5},     {&UiTheme::dialogFocusRing, 0, 5},
};

// The combo-box background is the focused edit background kept dark enough for its arrow.
constexpr uint8_t kComboboxChannelLimit = 128;

}  // namespace

uint8_t ThemeChannelByte(double v)
{
    const double scaled = std::floor(v * 255.0 + 0.5);
    if (!(scaled > 0.0)) return 0;  // also not-a-number
    return static_cast<uint8_t>(std::min(scaled, 255.0));
}

RgbBytes ThemeColorBytes(const ThemeColor& color)
{
    return {ThemeChannelByte(color.red), ThemeChannelByte(color.green),
            ThemeChannelByte(color.blue)};
}

ColorRef MakeColorRef(RgbBytes rgb)
{
    return static_cast<ColorRef>(rgb.red) | (static_cast<ColorRef>(rgb.green) << 8) |
           (static_cast<ColorRef>(rgb.blue) << 16);
}

std::string FormatThemeColor(RgbBytes rgb)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb.red, rgb.green, rgb.blue);
    return text;
}

ThemeColor FocusedEditBackground(const UiTheme& theme)
{
    const ThemeColor& e = theme.dialogEditBackground;
    const ThemeColor& b = theme.dialogBackground;
    return {e.alpha, 2.0 * e.red - b.red, 2.0 * e.green - b.green, 2.0 * e.blue - b.blue};
}

std::string BuildThemeMessage(const UiTheme& theme)
{
    const RgbBytes focused = ThemeColorBytes(FocusedEditBackground(theme));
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
    for (const auto& [key, color] : colors)
        message.Add(MakeJsonStringField(key, FormatThemeColor(color), false));
    return std::move(message).Close();
}

void Sorvane::ApplyUiTheme(int32_t createResources)
{
    // The native controls' drawing resources (createResources) are not made here yet.
    static_cast<void>(createResources);
    if (sUserInterfaceTheme != nullptr && sUserInterfaceTheme->GetUIThemeColor != nullptr) {
        // A colour the host does not fill keeps its previous value.
        for (const ThemeColorRead& read : kThemeColorReads)
            sUserInterfaceTheme->GetUIThemeColor(read.kind, read.state, &(uiTheme.*read.field));
    }
    uiTheme.focusedEditBackgroundRef =
        MakeColorRef(ThemeColorBytes(FocusedEditBackground(uiTheme)));
    uiTheme.editTextRef = MakeColorRef(ThemeColorBytes(uiTheme.dialogEditText));
    uiTheme.dialogTextRef = MakeColorRef(ThemeColorBytes(uiTheme.dialogText));
    uiTheme.dialogBackgroundRef = MakeColorRef(ThemeColorBytes(uiTheme.dialogBackground));

    themeMessage = BuildThemeMessage(uiTheme);
    for (SorvanePanelController* panel : PanelControllers()) {
        if (panel != nullptr) panel->pendingThemeMessage = themeMessage;
    }
}
