// The pending theme message merged into the next message a panel controller sends.

#include "panels/SorvanePanelController.h"

#include <gtest/gtest.h>

#include <string>

#include "panels/StrictJson.h"

namespace {

constexpr const char* kTheme =
    R"({"messageType":"themeChanged","vantoVersion":"10503000","panelBgColor":"x"})";

TEST(SorvanePanelController, APendingThemeJoinsTheNextMessageOnce)
{
    SorvanePanelController panel("ext");
    panel.sendEventType = "send";
    panel.pendingThemeMessage = kTheme;
    panel.SendPanelMessage(R"({"a":"1"})");
    EXPECT_EQ(panel.payload,
              R"({"a":"1","changeTheme":"1","vantoVersion":"10503000","panelBgColor":"x"})");
    EXPECT_EQ(panel.dispatchType, "send");
    EXPECT_TRUE(panel.pendingThemeMessage.empty());
    EXPECT_TRUE(paneltest::ParseStrictJson(panel.payload).ok);

    panel.SendPanelMessage(R"({"b":"2"})");
    EXPECT_EQ(panel.payload, R"({"b":"2"})");
}

TEST(SorvanePanelController, WithoutBraceOrThemeTheMessageGoesOutAsItIs)
{
    const struct {
        const char* name;
        std::string message;
        std::string pending;
    } cases[] = {
        {"no closing brace", "plain", kTheme},
        {"empty message", "", kTheme},
        {"pending text is no theme", R"({"a":"1"})", R"({"messageType":"other","x":"1"})"},
        {"pending theme without a comma", R"({"a":"1"})", "themeChanged"},
    };
    for (const auto& c : cases) {
        SorvanePanelController panel("ext");
        panel.pendingThemeMessage = c.pending;
        panel.SendPanelMessage(c.message);
        EXPECT_EQ(panel.payload, c.message) << c.name;
        EXPECT_EQ(panel.pendingThemeMessage, c.pending) << c.name;
    }
}

// The theme's own text, sent whole when it is pending, merges its fields into itself: that text
// is what the first document-opened notice sends every panel.
TEST(SorvanePanelController, TheThemeSentAsAMessageCarriesItsKeysTwice)
{
    SorvanePanelController panel("ext");
    panel.pendingThemeMessage = kTheme;
    panel.SendPanelMessage(std::string(panel.pendingThemeMessage));
    EXPECT_EQ(panel.payload,
              R"({"messageType":"themeChanged","vantoVersion":"10503000","panelBgColor":"x",)"
              R"("changeTheme":"1","vantoVersion":"10503000","panelBgColor":"x"})");
    EXPECT_TRUE(paneltest::ParseStrictJson(panel.payload).ok);
}

}  // namespace
