// The framework's panel-controller base: the bridge library loaded at construction and freed at
// destruction, its five functions called with the controller's values, and every call doing
// nothing when the library or one of its functions is missing.

#include "framework/FlashUIController.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/Control.h"
#include "platform/Libraries.h"
#include "platform/PanelBridge.h"

namespace {

using framework::CsxsEvent;
using framework::CsxsEventListener;
using framework::FlashUIController;
using framework::PlugPlugErrorCode;

// What the stand-in bridge library was asked, one line per call.
std::vector<std::string> gBridgeCalls;

PlugPlugErrorCode BridgeLoad(const char* id)
{
    // Records the extension id and answers 0; the first test expects that 0 to come back from
    // LoadExtension as kPlugPlugOk.
    gBridgeCalls.push_back(std::string("load ") + id);
    return 0;
}
PlugPlugErrorCode BridgeUnload(const char* id)
{
    gBridgeCalls.push_back(std::string("unload ") + id);
    return 0;
}
// Records the registration, then calls the listener at once with a fixed payload and the context
// it was given. The test can therefore read the payload from the controller right after
// AddEventListener returns, which shows the controller passed itself as context.
PlugPlugErrorCode BridgeAdd(const char* type, CsxsEventListener listener, void* context)
{
    gBridgeCalls.push_back(std::string("add ") + type);
    CsxsEvent event;
    event.type = type;
    event.data = "<key>value</key>";
    listener(&event, context);  // the listener is called back with the context given
    return 0;
}
PlugPlugErrorCode BridgeRemove(const char* type, CsxsEventListener, void*)
{
    gBridgeCalls.push_back(std::string("remove ") + type);
    return 0;
}
// Records type, appId, scope and data on one line. It returns 7 so the test can check that the
// controller hands back the bridge's own code without changing it.
PlugPlugErrorCode BridgeDispatch(const CsxsEvent* event)
{
    gBridgeCalls.push_back(std::string("dispatch ") + event->type + " " + event->appId + " " +
                           std::to_string(event->scope) + " " + event->data);
    return 7;  // the bridge's own code comes back unchanged
}

template <class F>
platform::LibraryFunction Export(F function)
{
    return reinterpret_cast<platform::LibraryFunction>(function);
}

std::map<std::string, platform::LibraryFunction> AllFunctions()
{
    return {{framework::kPlugPlugLoadExtensionName, Export(&BridgeLoad)},
            {framework::kPlugPlugUnloadExtensionName, Export(&BridgeUnload)},
            {framework::kPlugPlugAddEventListenerName, Export(&BridgeAdd)},
            {framework::kPlugPlugRemoveEventListenerName, Export(&BridgeRemove)},
            {framework::kPlugPlugDispatchEventName, Export(&BridgeDispatch)}};
}

// A controller of its own that supplies the four operations through the base's helpers.
class TestController : public FlashUIController {
public:
    using FlashUIController::FlashUIController;

    // Registers Listen for "test.event" with this controller as context. With BridgeAdd, Listen
    // runs inside this call and fills received.
    PlugPlugErrorCode AddEventListener() override
    {
        return CallAddEventListener("test.event", &Listen, this);
    }
    PlugPlugErrorCode RemoveEventListener() override
    {
        // Removal passes the same type, listener and context that the add used.
        return CallRemoveEventListener("test.event", &Listen, this);
    }
    PlugPlugErrorCode DispatchEvent() override
    {
        // Scope is not set here, yet the first test expects the dispatched line to show scope 1,
        // so that value comes from the event as constructed.
        CsxsEvent event;
        event.type = "test.send";
        event.appId = "ILST";
        event.data = "{}";
        return CallDispatchEvent(event);
    }
    void ParseOperation(const char*) override {}

    // Static callback: context must be the TestController that registered it, so the controller
    // has to outlive the registration.
    static void Listen(const CsxsEvent* event, void* context)
    {
        static_cast<TestController*>(context)->received = event->data;
    }

    // Data of the last event delivered to Listen; empty until one arrives.
    std::string received;
};

class FlashUIControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resetting the platform control state in both SetUp and TearDown keeps one test's
        // registered library out of the next. Clearing gBridgeCalls lets each expected call list
        // start empty.
        platform::control::Reset();
        gBridgeCalls.clear();
    }
    void TearDown() override { platform::control::Reset(); }
};

// The load count is 1 while the controller exists and 0 after its scope closes, so the library
// lives exactly as long as the controller.
TEST_F(FlashUIControllerTest, CallsReachTheBridgeLibraryWhichLivesAsLongAsTheController)
{
    platform::control::RegisterLibrary(framework::kPlugPlugLibraryName, AllFunctions());
    {
        TestController controller("com.example.Panel");
        EXPECT_EQ(platform::control::LibraryLoadCount(framework::kPlugPlugLibraryName), 1);
        EXPECT_TRUE(controller.HasPlugPlug());
        EXPECT_EQ(controller.LoadExtension(), framework::kPlugPlugOk);
        EXPECT_EQ(controller.AddEventListener(), framework::kPlugPlugOk);
        // Already set because BridgeAdd calls the listener before returning.
        EXPECT_EQ(controller.received, "<key>value</key>");
        // 7 is BridgeDispatch's own return value, passed through unchanged.
        EXPECT_EQ(controller.DispatchEvent(), 7);
        EXPECT_EQ(controller.RemoveEventListener(), framework::kPlugPlugOk);
        EXPECT_EQ(controller.UnloadExtension(), framework::kPlugPlugOk);
        EXPECT_EQ(gBridgeCalls,
                  (std::vector<std::string>{"load com.example.Panel", "add test.event",
                                            "dispatch test.send ILST 1 {}", "remove test.event",
                                            "unload com.example.Panel"}));
    }
    // The controller's destructor has freed the library.
    EXPECT_EQ(platform::control::LibraryLoadCount(framework::kPlugPlugLibraryName), 0);
}

// Without the library, or with a function missing from it, the call does nothing.
TEST_F(FlashUIControllerTest, MissingLibraryOrFunctionMakesTheCallDoNothing)
{
    {
        // No library is registered at this point, so every call answers kPlugPlugUnavailable.
        TestController controller(nullptr);
        EXPECT_FALSE(controller.HasPlugPlug());
        EXPECT_EQ(controller.LoadExtension(), framework::kPlugPlugUnavailable);
        EXPECT_EQ(controller.UnloadExtension(), framework::kPlugPlugUnavailable);
        EXPECT_EQ(controller.AddEventListener(), framework::kPlugPlugUnavailable);
        EXPECT_EQ(controller.RemoveEventListener(), framework::kPlugPlugUnavailable);
        EXPECT_EQ(controller.DispatchEvent(), framework::kPlugPlugUnavailable);
    }
    auto functions = AllFunctions();
    // Only the dispatch export is missing: that alone makes HasPlugPlug false, yet LoadExtension
    // still reaches the bridge.
    functions.erase(framework::kPlugPlugDispatchEventName);
    platform::control::RegisterLibrary(framework::kPlugPlugLibraryName, functions);
    TestController controller("id");
    EXPECT_FALSE(controller.HasPlugPlug());
    EXPECT_EQ(controller.DispatchEvent(), framework::kPlugPlugUnavailable);
    EXPECT_EQ(controller.LoadExtension(), framework::kPlugPlugOk);
    // The refused dispatch left no record; only the load reached the bridge.
    EXPECT_EQ(gBridgeCalls, std::vector<std::string>{"load id"});
}

// The harness's stand-in of the library hands on the framework's event record as its own: the
// same names, the same layout.
static_assert(sizeof(CsxsEvent) == sizeof(platform::panelbridge::Event));
// Each field sits at the same offset in both records, so a pointer to one can be read as the
// other.
static_assert(offsetof(CsxsEvent, type) == offsetof(platform::panelbridge::Event, type));
static_assert(offsetof(CsxsEvent, scope) == offsetof(platform::panelbridge::Event, scope));
static_assert(offsetof(CsxsEvent, appId) == offsetof(platform::panelbridge::Event, appId));
static_assert(offsetof(CsxsEvent, extensionId) ==
              offsetof(platform::panelbridge::Event, extensionId));
static_assert(offsetof(CsxsEvent, data) == offsetof(platform::panelbridge::Event, data));

TEST_F(FlashUIControllerTest, TheStandInLibraryServesEveryCall)
{
    // The harness's own panel-bridge library replaces the map above. It is registered under the
    // name the framework loads, delivers events to registered listeners and keeps the dispatched
    // events for inspection.
    ASSERT_TRUE(platform::control::RegisterPanelBridgeLibrary());
    EXPECT_STREQ(framework::kPlugPlugLibraryName, platform::panelbridge::kPanelBridgeLibraryName);
    TestController controller("com.example.Panel");
    EXPECT_TRUE(controller.HasPlugPlug());
    EXPECT_EQ(controller.LoadExtension(), framework::kPlugPlugOk);
    EXPECT_EQ(controller.AddEventListener(), framework::kPlugPlugOk);
    // The expected 1 matches the single listener added for "test.event" above.
    EXPECT_EQ(platform::control::DeliverPanelEvent("test.event", "<key>k</key>"), 1);
    EXPECT_EQ(controller.received, "<key>k</key>");
    EXPECT_EQ(controller.DispatchEvent(), framework::kPlugPlugOk);
    const auto events = platform::control::DispatchedPanelEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, "test.send");
    EXPECT_EQ(events[0].appId, "ILST");
    EXPECT_EQ(events[0].data, "{}");
}

}  // namespace
