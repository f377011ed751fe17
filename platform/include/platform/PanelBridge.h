#pragma once
// The stand-in of the host's panel bridge library, for the harness and the tests only (the
// plug-in reaches the library through platform/Libraries.h like any run-time library). The
// library passes events between a plug-in and the HTML panels of the host: it loads and unloads
// panel extensions, keeps event listeners by event type, each with the context pointer it was
// added with, and takes the events a plug-in dispatches to its panels. The stand-in records all
// of it; the harness plays a panel by delivering an event to every listener of its type.
//
// RegisterPanelBridgeLibrary makes it loadable under kPanelBridgeLibraryName; control::Reset
// forgets the library with everything it recorded.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::panelbridge {

inline constexpr const char* kPanelBridgeLibraryName = "PlugPlugOwl.dll";

// The names the library exports its five functions under.
inline constexpr const char* kLoadExtensionFunction = "PlugPlugLoadExtension";
inline constexpr const char* kUnloadExtensionFunction = "PlugPlugUnloadExtension";
inline constexpr const char* kAddEventListenerFunction = "PlugPlugAddEventListener";
inline constexpr const char* kRemoveEventListenerFunction = "PlugPlugRemoveEventListener";
inline constexpr const char* kDispatchEventFunction = "PlugPlugDispatchEvent";

// The library's result codes.
using ErrorCode = int32_t;
inline constexpr ErrorCode kOk = 0;
inline constexpr ErrorCode kBadArgument = 1;  // a null text or listener
inline constexpr ErrorCode kNotFound = 2;     // no such extension or listener

// An event as the library takes and hands it on: texts zero-terminated, null for none.
struct Event {
    const char* type = nullptr;
    int32_t scope = 0;
    const char* appId = nullptr;
    const char* extensionId = nullptr;
    const char* data = nullptr;
};

using Listener = void (*)(const Event* event, void* context);

}  // namespace platform::panelbridge

namespace platform::control {

// A panel extension the library was asked to load, in the order of first loading.
struct PanelExtensionRecord {
    std::string id;
    int loads = 0;
    int unloads = 0;
    bool loaded = false;  // loaded and not unloaded since
};

// A listener added and not removed, in the order of adding.
struct PanelListenerRecord {
    std::string eventType;
    panelbridge::Listener listener = nullptr;
    void* context = nullptr;
};

// An event a plug-in dispatched, as the library took it.
struct PanelEventRecord {
    std::string type;
    int32_t scope = 0;
    std::string appId;
    bool hasExtensionId = false;
    std::string extensionId;
    std::string data;
};

// Every function the library exports, in the order of the names above.
std::vector<std::string> PanelBridgeFunctionNames();

// Makes the library loadable (platform::control::RegisterLibrary) with every function but those
// named in leftOut. False, registering nothing, when leftOut names a function the library does
// not have.
bool RegisterPanelBridgeLibrary(const std::vector<std::string>& leftOut = {});

std::vector<PanelExtensionRecord> PanelExtensions();
std::vector<PanelListenerRecord> PanelListeners();
// Whether a listener of the event type is added.
bool HasPanelListener(std::string_view eventType);
std::vector<PanelEventRecord> DispatchedPanelEvents();

// One call a plug-in made of the library: the function's name (as exported), the extension id
// or event type it named, its result, and for a dispatch the event as recorded.
struct PanelBridgeCall {
    std::string function;
    std::string name;
    panelbridge::ErrorCode result = panelbridge::kOk;
    const PanelEventRecord* event = nullptr;
};

// Called with every call of the library's functions, right after it took effect; an empty
// function stops the calls. Unlike the recorded state it stays set through control::Reset: it
// belongs to whoever watches the library (the stand-in host), not to the library.
void SetPanelBridgeObserver(std::function<void(const PanelBridgeCall&)> observer);

// Hands an event of this type and data (scope application, no application or extension id) to
// every listener of the type, in the order they were added, each with its own context. A
// listener removed by an earlier one of the same delivery is skipped. Returns how many listeners
// were called.
int DeliverPanelEvent(std::string_view type, std::string_view data);

}  // namespace platform::control
