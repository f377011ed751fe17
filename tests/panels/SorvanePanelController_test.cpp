// A panel controller: the pending theme message merged into the next message it sends, the
// event it dispatches, its listener with itself as context (removed when it goes), and the
// operation text it reads.

#include "panels/SorvanePanelController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostaccess/HostSuites.h"
#include "panels/StrictJson.h"
#include "platform/Control.h"
#include "platform/PanelBridge.h"

namespace {

constexpr const char* kTheme =
    R"({"messageType":"themeChanged","vantoVersion":"10503000","panelBgColor":"x"})";

TEST(SorvanePanelController, APendingThemeJoinsTheNextMessageOnce)
{
    SorvanePanelController panel("ext", "send");
    panel.pendingThemeMessage = kTheme;
    // The merge drops the theme's messageType, adds "changeTheme":"1", and appends the theme's
    // remaining fields after the message's own fields, before its closing brace.
    panel.SendPanelMessage(R"({"a":"1"})");
    EXPECT_EQ(panel.payload,
              R"({"a":"1","changeTheme":"1","vantoVersion":"10503000","panelBgColor":"x"})");
    EXPECT_EQ(panel.dispatchType, "send");
    // The pending theme is cleared by the send, so the second send below goes out unchanged.
    EXPECT_TRUE(panel.pendingThemeMessage.empty());
    // The strict parse checks that the merged text is still a single valid JSON value.
    EXPECT_TRUE(paneltest::ParseStrictJson(panel.payload).ok);

    panel.SendPanelMessage(R"({"b":"2"})");
    EXPECT_EQ(panel.payload, R"({"b":"2"})");
}

TEST(SorvanePanelController, WithoutBraceOrThemeTheMessageGoesOutAsItIs)
{
    // In every case the message is sent as given and the pending text stays: no closing brace, an
    // empty message, pending text that is not a theme, or pending text with no comma.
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
        SorvanePanelController panel("ext", "send");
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
    SorvanePanelController panel("ext", "send");
    panel.pendingThemeMessage = kTheme;
    // A copy is passed, so the argument is not the same string as the pending field that the send
    // clears.
    panel.SendPanelMessage(std::string(panel.pendingThemeMessage));
    EXPECT_EQ(panel.payload,
              R"({"messageType":"themeChanged","vantoVersion":"10503000","panelBgColor":"x",)"
              R"("changeTheme":"1","vantoVersion":"10503000","panelBgColor":"x"})");
    // The strict parser accepts repeated keys and only lists them in repeatedKeys, so ok stays
    // true despite the doubled vantoVersion and panelBgColor.
    EXPECT_TRUE(paneltest::ParseStrictJson(panel.payload).ok);
}

namespace control = platform::control;

// Each delivery is recorded as "extensionId data", with the id read from the context pointer, so a
// test can see which controller received the event.
std::vector<std::string> gHeard;

void Listen(const framework::CsxsEvent* event, void* context)
{
    gHeard.push_back(static_cast<SorvanePanelController*>(context)->extensionId + " " +
                     event->data);
}
// A distinct callback, so that registering it for an existing type shows replacement rather than
// addition.
void OtherListen(const framework::CsxsEvent*, void*) {}

class PanelControllerBridgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset clears the recorded events and listeners, so no test sees another's state.
        control::Reset();
        gHeard.clear();
        ASSERT_TRUE(control::RegisterPanelBridgeLibrary());
    }
    void TearDown() override { control::Reset(); }
};

TEST_F(PanelControllerBridgeTest, MessagesGoToTheApplicationWithoutAnExtensionId)
{
    SorvanePanelController panel("com.example.Panel", "to.panel");
    EXPECT_TRUE(panel.HasPlugPlug());
    EXPECT_EQ(panel.SendPanelMessage(R"({"messageType":"x"})"), framework::kPlugPlugOk);
    const auto events = control::DispatchedPanelEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, "to.panel");
    // Scope 1 with appId "ILST" and no extension id: the event is addressed to the application,
    // not to one extension.
    EXPECT_EQ(events[0].scope, 1);
    EXPECT_EQ(events[0].appId, "ILST");
    EXPECT_FALSE(events[0].hasExtensionId);
    EXPECT_EQ(events[0].data, R"({"messageType":"x"})");

    // The bridge's own answer is not passed on.
    ASSERT_TRUE(
        control::RegisterPanelBridgeLibrary({platform::panelbridge::kDispatchEventFunction}));
    // After the library is registered with that list, the send still reports OK and keeps its
    // payload, yet the dispatched count stays at the earlier 1.
    SorvanePanelController without("com.example.Panel", "to.panel");
    EXPECT_EQ(without.SendPanelMessage("{}"), framework::kPlugPlugOk);
    EXPECT_EQ(without.payload, "{}");
    EXPECT_EQ(control::DispatchedPanelEvents().size(), 1u);
}

TEST_F(PanelControllerBridgeTest, ListenersHaveTheControllerAsContextAndGoWithIt)
{
    // The controller is created on the heap so that deleting it exercises the removal of its
    // listeners.
    auto* first = new SorvanePanelController("first", "");
    SorvanePanelController second("second", "");
    EXPECT_EQ(first->RegisterEvent("from.panel", &Listen, "Notifier"), framework::kPlugPlugOk);
    EXPECT_EQ(first->listenEventType, "from.panel");
    EXPECT_EQ(first->listenCallback, &Listen);
    EXPECT_EQ(first->notifierName, "Notifier");
    // A second registration adds to the map; the first listener stays. Registering another
    // listener for a type replaces the one before, in the map and in the bridge.
    first->RegisterEvent("from.other", &Listen, "Other");
    first->RegisterEvent("from.other", &OtherListen, "Other");
    EXPECT_EQ(first->callbackByEvent.size(), 2u);
    second.RegisterEvent("from.panel", &Listen, "Notifier");
    // Three listeners: first's two types plus second's one.
    EXPECT_EQ(control::PanelListeners().size(), 3u);

    // The return value is the number of listeners called, here both controllers' "from.panel"
    // listeners in registration order.
    EXPECT_EQ(control::DeliverPanelEvent("from.panel", "closePanel"), 2);
    EXPECT_EQ(gHeard, (std::vector<std::string>{"first closePanel", "second closePanel"}));

    delete first;
    gHeard.clear();
    // Deleting first removed both of its listeners, leaving only second's.
    EXPECT_EQ(control::PanelListeners().size(), 1u);
    EXPECT_EQ(control::DeliverPanelEvent("from.panel", "closePanel"), 1);
    EXPECT_EQ(control::DeliverPanelEvent("from.other", "closePanel"), 0);
    EXPECT_EQ(gHeard, (std::vector<std::string>{"second closePanel"}));

    EXPECT_EQ(second.RemoveEventListener(), framework::kPlugPlugOk);
    EXPECT_TRUE(control::PanelListeners().empty());
    // After removal, AddEventListener registers second's listener again.
    EXPECT_EQ(second.AddEventListener(), framework::kPlugPlugOk);
    EXPECT_EQ(control::PanelListeners().size(), 1u);
}

std::vector<std::string> gNumberTexts;

// This stub records each text it is asked to convert and always answers 1.0, so a test sees
// exactly what ParseOperation passed on.
HostErr StringToReal(const char* text, double* value)
{
    gNumberTexts.emplace_back(text);
    *value = 1.0;
    return kNoErr;
}

TEST(PanelControllerOperation, OnlyATextBetweenTheOperationTagsIsRead)
{
    // The designated initializer leaves every other suite member value-initialized.
    const StringFormatUtilsSuite suite{.StringToReal = &StringToReal};
    // The global suite pointer is saved and restored at the end, so later tests see it unchanged.
    const StringFormatUtilsSuite* saved = sStringFormatUtils;
    sStringFormatUtils = &suite;
    SorvanePanelController panel("ext", "send");
    const struct {
        const char* data;
        std::vector<std::string> read;
    } cases[] = {
        {"<operation>12.5</operation>", {"12.5"}},
        {"x<operation> 3 </operation><operation>4</operation>", {" 3 "}},
        {"<operation></operation>", {}},
        {"<operation>7", {}},
        {"</operation>7<operation>", {}},
        {"closePanel", {}},
        {nullptr, {}},
    };
    // Only the text inside the first tag pair is read, spaces kept. An empty inner text, a missing
    // or reversed closing tag, no tags at all, or null data read nothing.
    for (const auto& c : cases) {
        gNumberTexts.clear();
        panel.ParseOperation(c.data);
        EXPECT_EQ(gNumberTexts, c.read) << (c.data != nullptr ? c.data : "null");
    }
    sStringFormatUtils = nullptr;
    // With no suite the call must return without converting. Nothing records this, so only the
    // absence of a crash is exercised.
    panel.ParseOperation("<operation>1</operation>");  // without the suite: nothing
    sStringFormatUtils = saved;
}

}  // namespace
