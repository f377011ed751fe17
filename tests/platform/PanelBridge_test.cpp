// The stand-in of the panel bridge library: its functions as a run-time library hands them out
// (all, or all but those left out), what it records of extensions, listeners and dispatched
// events, and the delivery of a panel's event to every listener of its type.

#include "platform/PanelBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Control.h"
#include "platform/Libraries.h"

namespace {

namespace control = platform::control;
namespace bridge = platform::panelbridge;

// The library's functions as a client loads them.
struct Bridge {
    // Stays null if the library is not registered, and every function pointer then stays null too,
    // since a lookup on a null handle gives null.
    platform::ModuleHandle library = nullptr;
    bridge::ErrorCode (*load)(const char*) = nullptr;
    bridge::ErrorCode (*unload)(const char*) = nullptr;
    bridge::ErrorCode (*add)(const char*, bridge::Listener, void*) = nullptr;
    bridge::ErrorCode (*remove)(const char*, bridge::Listener, void*) = nullptr;
    bridge::ErrorCode (*dispatch)(const bridge::Event*) = nullptr;

    Bridge()
    {
        // Each Bridge takes one load of the library, which the destructor gives back.
        library = platform::LoadLibrary(bridge::kPanelBridgeLibraryName);
        Find(load, bridge::kLoadExtensionFunction);
        Find(unload, bridge::kUnloadExtensionFunction);
        Find(add, bridge::kAddEventListenerFunction);
        Find(remove, bridge::kRemoveEventListenerFunction);
        Find(dispatch, bridge::kDispatchEventFunction);
    }
    ~Bridge() { platform::FreeLibrary(library); }

    // F is deduced from the field, so one template fills each function pointer with its own type.
    template <class F>
    void Find(F& function, const char* name)
    {
        function = reinterpret_cast<F>(platform::GetLibraryFunction(library, name));
    }
};

// What the listeners of a test were handed: "<name> <type> <data>".
std::vector<std::string> gHeard;

// Listeners are plain functions with only a void* context, so each call is logged into the global
// gHeard, reading the context as the listener's name. The suffix " ids" is added only when the
// event carries an app or extension id. An event with neither logs as "first from.panel x scope
// 1".
void HeardBy(const bridge::Event* event, void* context)
{
    gHeard.push_back(std::string(static_cast<const char*>(context)) + " " + event->type + " " +
                     event->data + " scope " + std::to_string(event->scope) +
                     (event->appId == nullptr && event->extensionId == nullptr ? "" : " ids"));
}

class PanelBridgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control::Reset();
        // gHeard is global and outlives each test, so it is emptied first.
        gHeard.clear();
    }
    void TearDown() override
    {
        // Drops any observer a test left behind before the reset.
        control::SetPanelBridgeObserver(nullptr);
        control::Reset();
    }
};

TEST_F(PanelBridgeTest, FunctionsCanBeLeftOutOneByOneOrTheLibraryIsMissing)
{
    // Before registration, the library cannot be loaded at all.
    EXPECT_EQ(platform::LoadLibrary(bridge::kPanelBridgeLibraryName), nullptr);
    ASSERT_TRUE(control::RegisterPanelBridgeLibrary());
    {
        const Bridge b;
        EXPECT_TRUE(b.load && b.unload && b.add && b.remove && b.dispatch);
    }
    // The names given are left out of what the library hands out; the other three still resolve.
    ASSERT_TRUE(control::RegisterPanelBridgeLibrary(
        {bridge::kDispatchEventFunction, bridge::kLoadExtensionFunction}));
    {
        const Bridge b;
        EXPECT_TRUE(b.unload && b.add && b.remove);
        EXPECT_EQ(b.dispatch, nullptr);
        EXPECT_EQ(b.load, nullptr);
    }
    // A name the library does not export changes nothing.
    EXPECT_FALSE(control::RegisterPanelBridgeLibrary({"PlugPlugLoadExtensions"}));
    // The failed registration kept the previous one, so dispatch is still left out.
    const Bridge b;
    EXPECT_EQ(b.dispatch, nullptr);
    // The full set of names the library can export still has five entries.
    EXPECT_EQ(control::PanelBridgeFunctionNames().size(), 5u);
}

TEST_F(PanelBridgeTest, RecordsExtensionsAndDispatchedEventsInOrder)
{
    ASSERT_TRUE(control::RegisterPanelBridgeLibrary());
    const Bridge b;
    // Extensions are recorded in first-load order, B before A.
    EXPECT_EQ(b.load("com.example.B"), bridge::kOk);
    EXPECT_EQ(b.load("com.example.A"), bridge::kOk);
    EXPECT_EQ(b.unload("com.example.B"), bridge::kOk);
    // B is no longer loaded and C was never loaded, so both unloads fail.
    EXPECT_EQ(b.unload("com.example.B"), bridge::kNotFound);
    EXPECT_EQ(b.unload("com.example.C"), bridge::kNotFound);
    // A null id is refused and not recorded, so two records remain.
    EXPECT_EQ(b.load(nullptr), bridge::kBadArgument);
    const auto extensions = control::PanelExtensions();
    ASSERT_EQ(extensions.size(), 2u);
    EXPECT_EQ(extensions[0].id, "com.example.B");
    // An unloaded extension keeps its record, with loaded false and a count of its unloads.
    EXPECT_FALSE(extensions[0].loaded);
    EXPECT_EQ(extensions[0].unloads, 1);
    EXPECT_EQ(extensions[1].id, "com.example.A");
    EXPECT_TRUE(extensions[1].loaded);

    std::vector<std::string> observed;
    // From here on, each call is reported as "function name result", followed by the event's data
    // when there is an event.
    control::SetPanelBridgeObserver([&](const control::PanelBridgeCall& call) {
        observed.push_back(call.function + " " + call.name + " " + std::to_string(call.result) +
                           (call.event != nullptr ? " " + call.event->data : ""));
    });
    // The fields are type, scope, app id, extension id and data, in that order, as the checks
    // below show.
    bridge::Event first{"to.panel", 1, "ILST", nullptr, "{}"};
    bridge::Event second{"to.other", 0, nullptr, "com.example.A", nullptr};
    EXPECT_EQ(b.dispatch(&first), bridge::kOk);
    EXPECT_EQ(b.dispatch(&second), bridge::kOk);
    // A null event is refused; the observer still sees it, with an empty name and no data, but it
    // is not recorded as dispatched.
    EXPECT_EQ(b.dispatch(nullptr), bridge::kBadArgument);
    const auto events = control::DispatchedPanelEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, "to.panel");
    EXPECT_EQ(events[0].scope, 1);
    EXPECT_EQ(events[0].appId, "ILST");
    EXPECT_FALSE(events[0].hasExtensionId);
    EXPECT_EQ(events[0].data, "{}");
    EXPECT_TRUE(events[1].hasExtensionId);
    EXPECT_EQ(events[1].extensionId, "com.example.A");
    // A null data pointer is recorded as an empty string, while hasExtensionId records whether an
    // id pointer was given at all.
    EXPECT_EQ(events[1].data, "");
    EXPECT_EQ(observed, (std::vector<std::string>{"PlugPlugDispatchEvent to.panel 0 {}",
                                                  "PlugPlugDispatchEvent to.other 0 ",
                                                  "PlugPlugDispatchEvent  1"}));

    // A reset forgets the records, not the observer.
    control::Reset();
    EXPECT_TRUE(control::PanelExtensions().empty());
    EXPECT_TRUE(control::DispatchedPanelEvents().empty());
    // Reset also dropped the registration, so the library is registered again before loading.
    ASSERT_TRUE(control::RegisterPanelBridgeLibrary());
    const Bridge again;
    again.load("com.example.C");
    // The observer set before the reset still sees this load.
    EXPECT_EQ(observed.back(), "PlugPlugLoadExtension com.example.C 0");
    control::SetPanelBridgeObserver(nullptr);
}

// These are non-const arrays so their addresses pass as the void* context; removal matches on the
// address, not the text.
char kFirst[] = "first";
char kSecond[] = "second";

// Removes the second listener while a delivery is under way, through a Bridge of its own.
void RemovesSecond(const bridge::Event* event, void* context)
{
    HeardBy(event, context);
    const Bridge b;
    b.remove("from.panel", &HeardBy, kSecond);
}

TEST_F(PanelBridgeTest, DeliversToEveryListenerOfTheTypeWithItsContext)
{
    ASSERT_TRUE(control::RegisterPanelBridgeLibrary());
    const Bridge b;
    EXPECT_EQ(b.add("from.panel", &HeardBy, kFirst), bridge::kOk);
    EXPECT_EQ(b.add("from.other", &HeardBy, kFirst), bridge::kOk);
    EXPECT_EQ(b.add("from.panel", &HeardBy, kSecond), bridge::kOk);
    // Adding the same type, listener and context again returns kOk but adds no second entry, so
    // three listeners remain.
    EXPECT_EQ(b.add("from.panel", &HeardBy, kFirst), bridge::kOk);  // once is enough
    EXPECT_EQ(b.add("from.panel", nullptr, kFirst), bridge::kBadArgument);
    EXPECT_EQ(control::PanelListeners().size(), 3u);
    EXPECT_TRUE(control::HasPanelListener("from.other"));
    EXPECT_FALSE(control::HasPanelListener("from.nobody"));

    // Delivery calls the listeners of the type in the order they were added and returns how many
    // it called; it passes scope 1 and no ids.
    EXPECT_EQ(control::DeliverPanelEvent("from.panel", "<key>a</key><value>1</value>"), 2);
    EXPECT_EQ(gHeard,
              (std::vector<std::string>{"first from.panel <key>a</key><value>1</value> scope 1",
                                        "second from.panel <key>a</key><value>1</value> scope 1"}));
    EXPECT_EQ(control::DeliverPanelEvent("from.nobody", "x"), 0);

    // Removed by (type, listener, context): the other context keeps listening.
    EXPECT_EQ(b.remove("from.panel", &HeardBy, kFirst), bridge::kOk);
    EXPECT_EQ(b.remove("from.panel", &HeardBy, kFirst), bridge::kNotFound);
    gHeard.clear();
    EXPECT_EQ(control::DeliverPanelEvent("from.panel", "closePanel"), 1);
    EXPECT_EQ(gHeard, (std::vector<std::string>{"second from.panel closePanel scope 1"}));

    // A listener removed by an earlier one of the same delivery hears nothing more.
    b.remove("from.panel", &HeardBy, kSecond);
    // RemovesSecond now runs first and removes HeardBy with kSecond before its turn, so one
    // listener is called and only "first" is heard.
    b.add("from.panel", &RemovesSecond, kFirst);
    b.add("from.panel", &HeardBy, kSecond);
    gHeard.clear();
    EXPECT_EQ(control::DeliverPanelEvent("from.panel", "x"), 1);
    EXPECT_EQ(gHeard, (std::vector<std::string>{"first from.panel x scope 1"}));
}

}  // namespace
