// The panel controllers of the real plug-in in the stand-in host with the stand-in panel bridge
// library: their creation, the listeners' host application context and undo texts, a handler
// that throws, and no listener left behind once the plug-in object is gone.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "hostsim/Json.h"
#include "panels/PanelTable.h"
#include "panels/SorvanePanelController.h"
#include "platform/PanelBridge.h"
#include "shell/StartupTestHost.h"

namespace {

namespace control = platform::control;

// The "call" of every log line from `from` on, with the undo text of "SetUndoText" lines.
std::vector<std::string> CallsSince(const hostsim::HostApp& host, std::size_t from)
{
    std::vector<std::string> calls;
    for (std::size_t i = from; i < host.LogLines().size(); ++i) {
        const auto line = hostsim::ParseJson(host.LogLines()[i]);
        std::string call = (*line)["call"];
        if (call == "SetUndoText") call += " " + (*line)["undo"].get<std::string>();
        calls.push_back(call);
    }
    return calls;
}

class PanelListenersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(control::RegisterPanelBridgeLibrary());
        t_.host.NewDocument(600, 400);
        ASSERT_EQ(t_.Startup(), kNoErr);
        p_ = t_.Plugin();
        ASSERT_NE(p_, nullptr);
    }

    // The panel bridge reports itself ready: the controllers are made.
    void CreateControllers()
    {
        ASSERT_EQ(t_.host.Notify("AI CSXS PlugPlug Setup Complete"), kNoErr);
        ASSERT_EQ(p_->panelControllersCreated, 1);
    }

    shelltest::StartupTestHost t_;
    Sorvane* p_ = nullptr;
};

// Each panel in table order is loaded, listened to with its controller as context, hidden and
// given the theme; the controllers come into their fields.
TEST_F(PanelListenersTest, ControllersAreLoadedListeningHiddenAndHoldTheTheme)
{
    const std::size_t logStart = t_.host.LogLines().size();
    CreateControllers();
    EXPECT_FALSE(p_->themeMessage.empty());

    std::vector<std::string> expectedCalls;
    for (const PanelTableRow& row : kPanelTable) {
        expectedCalls.push_back(std::string("LoadExtension ") + row.extensionId);
        expectedCalls.push_back(std::string("AddEventListener ") + row.listenEventType);
        expectedCalls.push_back(std::string("SetExtensionVisible ") + row.extensionId + " false");
    }
    std::vector<std::string> calls;
    for (std::size_t i = logStart; i < t_.host.LogLines().size(); ++i) {
        const hostsim::Json line = *hostsim::ParseJson(t_.host.LogLines()[i]);
        const std::string call = line["call"];
        if (call == "LoadExtension")
            calls.push_back(call + " " + line["extension"].get<std::string>());
        if (call == "AddEventListener")
            calls.push_back(call + " " + line["type"].get<std::string>());
        if (call == "SetExtensionVisible")
            calls.push_back(call + " " + line["extension"].get<std::string>() + " " +
                            line["visible"].get<std::string>());
    }
    // The shell hides every panel once more right after.
    ASSERT_GE(calls.size(), expectedCalls.size());
    calls.resize(expectedCalls.size());
    EXPECT_EQ(calls, expectedCalls);

    const auto listeners = control::PanelListeners();
    ASSERT_EQ(listeners.size(), kPanelTable.size());
    for (std::size_t i = 0; i < kPanelTable.size(); ++i) {
        const PanelTableRow& row = kPanelTable[i];
        SorvanePanelController* panel = p_->*row.field;
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->extensionId, row.extensionId);
        EXPECT_EQ(panel->sendEventType, row.sendEventType);
        EXPECT_EQ(panel->notifierName, row.notifierName);
        EXPECT_EQ(panel->callbackByEvent.size(), 1u);
        EXPECT_EQ(panel->pendingThemeMessage, p_->themeMessage);
        EXPECT_EQ(listeners[i].eventType, row.listenEventType);
        EXPECT_EQ(listeners[i].listener,
                  reinterpret_cast<platform::panelbridge::Listener>(row.listener));
        EXPECT_EQ(listeners[i].context, panel);
    }
}

// Every listener opens a host application context and closes it; the four panels whose events
// may change the document name the undo and redo commands first.
TEST_F(PanelListenersTest, EveryEventRunsInAContextAndSomeSetTheUndoText)
{
    CreateControllers();
    for (const PanelTableRow& row : kPanelTable) {
        SCOPED_TRACE(row.extensionId);
        const std::size_t logStart = t_.host.LogLines().size();
        EXPECT_EQ(t_.host.DeliverPanelEvent(row.listenEventType, "<key>a</key><value>1</value>"),
                  1);
        std::vector<std::string> expected = {"PushAppContext"};
        if (row.setsUndoText) expected.push_back("SetUndoText Undo Transform");
        expected.push_back("PopAppContext");
        expected.push_back("DeliverPanelEvent");
        // What the handler itself calls (alerts, messages to its panel) lies inside the context,
        // after the undo text; only the context, undo and delivery calls are compared.
        std::vector<std::string> calls = CallsSince(t_.host, logStart);
        ASSERT_GE(calls.size(), expected.size());
        for (std::size_t i = 0; i + 2 < expected.size(); ++i) EXPECT_EQ(calls[i], expected[i]);
        EXPECT_EQ(calls[calls.size() - 2], "PopAppContext");
        std::erase_if(calls, [](const std::string& call) {
            return call != "PushAppContext" && call.rfind("SetUndoText", 0) != 0 &&
                   call != "PopAppContext" && call != "DeliverPanelEvent";
        });
        EXPECT_EQ(calls, expected);
        EXPECT_TRUE(t_.host.appContexts.empty());
    }
}

// A handler that throws: the context is closed, the undo text was set before the handler ran,
// and nothing reaches the bridge; the next event is handled as usual.
TEST_F(PanelListenersTest, AThrowingHandlerClosesTheContextAndTheEventIsDropped)
{
    framework::CsxsEvent event;
    event.type = "com.adobe.csxs.events.getCommandValue";
    event.data = "<key>title</key><value>x</value>";
    std::string undoAtHandler;
    std::string dataAtHandler;
    std::size_t openAtHandler = 0;
    const std::size_t logStart = t_.host.LogLines().size();
    EXPECT_NO_THROW(DeliverPanelEvent(&event, true, [&](Sorvane& plugin, const char* data) {
        EXPECT_EQ(&plugin, p_);
        undoAtHandler = t_.host.Journal().undoText;
        dataAtHandler = data;
        openAtHandler = t_.host.appContexts.size();
        throw std::runtime_error("handler failed");
    }));
    EXPECT_EQ(undoAtHandler, "Undo Transform");
    EXPECT_EQ(dataAtHandler, event.data);
    EXPECT_EQ(openAtHandler, 1u);
    EXPECT_TRUE(t_.host.appContexts.empty());
    EXPECT_EQ(CallsSince(t_.host, logStart),
              (std::vector<std::string>{"PushAppContext", "SetUndoText Undo Transform",
                                        "PopAppContext"}));

    // Without data the handler gets an empty text.
    event.data = nullptr;
    bool called = false;
    DeliverPanelEvent(&event, false, [&](Sorvane&, const char* data) {
        called = true;
        EXPECT_STREQ(data, "");
    });
    EXPECT_TRUE(called);
}

// Once the plug-in object is gone its controllers have removed their listeners: a panel's event
// reaches nobody. A listener called while no object exists does nothing.
TEST_F(PanelListenersTest, NoListenerOutlivesThePluginObject)
{
    CreateControllers();
    ASSERT_EQ(control::PanelListeners().size(), kPanelTable.size());
    ASSERT_EQ(t_.Shutdown(), kNoErr);
    EXPECT_EQ(gSorvane, nullptr);
    EXPECT_TRUE(control::PanelListeners().empty());
    EXPECT_EQ(t_.host.DeliverPanelEvent(kPanelTable[1].listenEventType, "closePanel"), 0);

    const std::size_t logStart = t_.host.LogLines().size();
    framework::CsxsEvent event;
    event.type = kPanelTable[1].listenEventType;
    event.data = "closePanel";
    bool called = false;
    ReceiveCommandPanelEvent(&event, nullptr);
    DeliverPanelEvent(&event, true, [&](Sorvane&, const char*) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(t_.host.LogLines().size(), logStart);
}

// Without the bridge library the controllers exist and every call does nothing: nothing is
// loaded, listened to or sent, and the plug-in goes on working.
TEST(PanelListenersWithoutBridge, ControllersWorkWithoutTheLibrary)
{
    shelltest::StartupTestHost t;
    t.host.NewDocument(600, 400);
    ASSERT_EQ(t.Startup(), kNoErr);
    ASSERT_EQ(t.host.Notify("AI CSXS PlugPlug Setup Complete"), kNoErr);
    ASSERT_EQ(t.host.Notify("AI Document Opened Notifier"), kNoErr);
    Sorvane* p = t.Plugin();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->toolPanel, nullptr);
    EXPECT_FALSE(p->toolPanel->HasPlugPlug());
    EXPECT_EQ(p->toolPanel->SendPanelMessage("{}"), framework::kPlugPlugOk);
    EXPECT_TRUE(control::PanelExtensions().empty());
    EXPECT_TRUE(control::PanelListeners().empty());
    EXPECT_TRUE(control::DispatchedPanelEvents().empty());
}

}  // namespace
