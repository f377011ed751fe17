#pragma once
// Checks of what a painted native window shows a user: every text drawn whole on one line in its
// layout box inside its control (the text measured as the painting lays it out), and every
// control's outline at least 3 : 1 against what lies behind it.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "nativeui/CustomControls.h"
#include "nativeui/UiTheme.h"
#include "platform/CodePage.h"
#include "platform/Control.h"
#include "platform/Windows.h"
#include "sdk/HostTypes.h"

namespace nativeuitest {

// The least contrast of a control's outline against its background (large graphics).
inline constexpr double kOutlineContrast = 3.0;

inline RgbBytes BytesOf(const platform::ColorF& c)
{
    const auto byte = [](float v) { return static_cast<uint8_t>(v * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b)};
}

// Paints the window and its visible children afresh and checks every text and outline drawn:
// `behind` is the colour the window's children lie on. Answers how many outlines were checked;
// *image takes the picture.
inline int ExpectLegible(platform::WindowHandle window, RgbBytes behind,
                         std::optional<platform::control::WindowImage>* image = nullptr)
{
    namespace control = platform::control;
    platform::InvalidateRect(window, nullptr, true);
    for (platform::WindowHandle child : platform::GetChildWindows(window)) {
        platform::InvalidateRect(child, nullptr, true);
    }
    control::ClearDrawRecords();
    const std::optional<control::WindowImage> picture = control::CaptureWindow(window);
    EXPECT_TRUE(picture);
    if (image != nullptr) *image = picture;
    const UiDrawResources& r = gUiDrawResources;
    if (!r.dwriteFactory) {
        ADD_FAILURE() << "no text factory";
        return 0;
    }
    int texts = 0;
    int outlines = 0;
    std::vector<platform::WindowHandle> outlined;
    for (const control::DrawRecord& d : control::DrawRecords()) {
        if (!platform::IsWindowVisible(d.window)) continue;
        const std::optional<platform::Rect> client = platform::GetClientRect(d.window);
        if (!client) continue;
        SCOPED_TRACE(d.op + " \"" + d.text + "\" in " + platform::GetWindowClassName(d.window));
        if (d.op == "drawText" && !d.text.empty()) {
            const auto* format = static_cast<const platform::TextFormat*>(d.format);
            const platform::TextMetrics m =
                r.dwriteFactory->MeasureText(platform::Utf8ToUtf16(d.text), *format);
            EXPECT_LE(m.width, d.rect.right - d.rect.left + 0.5f);
            EXPECT_LE(m.height, d.rect.bottom - d.rect.top + 1.5f);
            EXPECT_LE(d.rect.right, static_cast<float>(client->right) + 0.5f);
            EXPECT_LE(d.rect.bottom, static_cast<float>(client->bottom) + 0.5f);
            ++texts;
        } else if (d.op == "drawTextA" && !d.text.empty()) {
            const std::optional<platform::Size> m = WindowTextExtent(
                d.window, static_cast<platform::FontHandle>(const_cast<void*>(d.format)),
                platform::Utf8ToAnsiCodePage(d.text));
            if (!m) {
                ADD_FAILURE() << "not measured";
                continue;
            }
            EXPECT_LE(static_cast<float>(m->width), d.rect.right - d.rect.left + 0.5f);
            EXPECT_LE(static_cast<float>(m->height), d.rect.bottom - d.rect.top + 1.5f);
            EXPECT_LE(d.rect.right, static_cast<float>(client->right) + 0.5f);
            ++texts;
        } else if (d.op == "drawRoundedRectangle" || d.op == "drawEllipse" ||
                   d.op == "drawRectangle") {
            // What lies behind an outline: the control's own row and the window's background.
            EXPECT_GE(ContrastRatio(BytesOf(d.color), behind), kOutlineContrast);
            for (const control::DrawRecord& fill : control::DrawRecords()) {
                if (fill.window == d.window && fill.op == "fillRectangle") {
                    EXPECT_GE(ContrastRatio(BytesOf(d.color), BytesOf(fill.color)),
                              kOutlineContrast);
                    break;
                }
            }
            outlined.push_back(d.window);
            ++outlines;
        }
    }
    // Every owner-drawn button and list that painted itself has an outline.
    std::vector<platform::WindowHandle> painted;
    for (const control::DrawRecord& d : control::DrawRecords()) {
        const std::string kind = platform::GetWindowClassName(d.window);
        if (platform::IsWindowVisible(d.window) &&
            (kind == kCustomButtonClassName || kind == kCustomComboboxClassName) &&
            std::find(painted.begin(), painted.end(), d.window) == painted.end()) {
            painted.push_back(d.window);
            EXPECT_NE(std::find(outlined.begin(), outlined.end(), d.window), outlined.end())
                << kind << " \"" << platform::GetWindowTitle(d.window) << "\" has no outline";
        }
    }
    EXPECT_GT(texts, 0);
    return outlines;
}

// Visits every tool of the catalogue, visit(tool, group, index), in the dark theme and then in
// the light one, each announced to the plug-in as the host's brightness notifier does.
template <class Host, class Visit>
void ForEveryToolInBothThemes(Host& host, Visit visit)
{
    for (const bool light : {false, true}) {
        SCOPED_TRACE(light ? "light" : "dark");
        host.lightUiTheme = light;
        ASSERT_EQ(host.Notify("AI UI Brightness Changed Notifier"), kNoErr);
        for (std::size_t g = 0; g < ToolCatalog.tools.size(); ++g) {
            for (std::size_t t = 0; t < ToolCatalog.tools[g].size(); ++t) {
                SCOPED_TRACE(ToolCatalog.tools[g][t].title);
                visit(ToolCatalog.tools[g][t], g, t);
            }
        }
    }
}

}  // namespace nativeuitest
