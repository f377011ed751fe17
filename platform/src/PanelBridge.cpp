/*
 * Implements the panel bridge library's functions as plain functions. RegisterPanelBridgeLibrary
 * puts them into the library table, so code that loads the library by name reaches them through
 * GetLibraryFunction. Each exported function does its work under the state mutex, then reports the
 * call and its result to an optional observer with the lock released. Load and Unload keep records
 * per extension id, Add and Remove keep a listener list, and DispatchEvent only records events.
 * DeliverPanelEvent is what actually calls listeners.
 */
#include "platform/PanelBridge.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "Internal.h"
#include "platform/Control.h"
#include "platform/Libraries.h"

namespace platform {
namespace {

using panelbridge::ErrorCode;
using panelbridge::Event;
using panelbridge::Listener;

// The scope DeliverPanelEvent gives every event it delivers.
constexpr int32_t kApplicationScope = 1;

struct ListenerEntry {
    control::PanelListenerRecord record;
    std::uint64_t serial = 0;  // tells a listener added again apart from the one removed
};

struct BridgeState {
    std::mutex mutex;
    std::vector<control::PanelExtensionRecord> extensions;
    std::vector<ListenerEntry> listeners;
    // Starts at 1 and only grows; a reset keeps it, so no serial is reused.
    std::uint64_t nextSerial = 1;
    std::vector<control::PanelEventRecord> events;
    std::function<void(const control::PanelBridgeCall&)> observer;
};

BridgeState& State()
{
    static BridgeState state;
    return state;
}

// Tells the observer of a call; the state's lock is not held, so the observer may call back.
ErrorCode Observed(const char* function, const char* name, ErrorCode result,
                   const control::PanelEventRecord* event = nullptr)
{
    // The observer is copied under the lock and called without it, so it may call bridge functions
    // or replace the observer without deadlocking.
    std::function<void(const control::PanelBridgeCall&)> observer;
    {
        BridgeState& state = State();
        std::lock_guard lock(state.mutex);
        observer = state.observer;
    }
    // A null name is reported as an empty string. event is non-null only for DispatchEvent and
    // points at a local record valid only during the call.
    if (observer) observer({function, name != nullptr ? name : "", result, event});
    return result;
}

ErrorCode Load(const char* extensionId)
{
    if (extensionId == nullptr) return panelbridge::kBadArgument;
    BridgeState& state = State();
    std::lock_guard lock(state.mutex);
    // Ids are compared as strings. An unknown id gets a new record, and every load counts, even
    // one of an extension already loaded.
    auto it = std::find_if(state.extensions.begin(), state.extensions.end(),
                           [&](const auto& e) { return e.id == extensionId; });
    if (it == state.extensions.end()) {
        state.extensions.push_back({extensionId});
        it = state.extensions.end() - 1;
    }
    ++it->loads;
    it->loaded = true;
    return panelbridge::kOk;
}

ErrorCode Unload(const char* extensionId)
{
    if (extensionId == nullptr) return panelbridge::kBadArgument;
    BridgeState& state = State();
    std::lock_guard lock(state.mutex);
    for (control::PanelExtensionRecord& e : state.extensions) {
        // Only a loaded record can be unloaded: a second unload without a load between returns
        // kNotFound.
        if (e.id != extensionId || !e.loaded) continue;
        ++e.unloads;
        e.loaded = false;
        return panelbridge::kOk;
    }
    return panelbridge::kNotFound;
}

bool SameListener(const ListenerEntry& entry, const char* type, Listener listener, void* context)
{
    // A listener is identified by type, function and context together, so the same function with
    // two contexts is two listeners.
    return entry.record.eventType == type && entry.record.listener == listener &&
           entry.record.context == context;
}

// Adding a listener that is added already changes nothing: an event reaches it once.
ErrorCode Add(const char* type, Listener listener, void* context)
{
    if (type == nullptr || listener == nullptr) return panelbridge::kBadArgument;
    BridgeState& state = State();
    std::lock_guard lock(state.mutex);
    for (const ListenerEntry& entry : state.listeners) {
        if (SameListener(entry, type, listener, context)) return panelbridge::kOk;
    }
    // Each added listener gets a fresh serial, which DeliverPanelEvent uses to see whether it is
    // still registered.
    state.listeners.push_back({{type, listener, context}, state.nextSerial++});
    return panelbridge::kOk;
}

ErrorCode Remove(const char* type, Listener listener, void* context)
{
    if (type == nullptr || listener == nullptr) return panelbridge::kBadArgument;
    BridgeState& state = State();
    std::lock_guard lock(state.mutex);
    // Removes at most one entry; Add keeps duplicates out, so one is all there is.
    const auto it = std::find_if(
        state.listeners.begin(), state.listeners.end(),
        [&](const ListenerEntry& entry) { return SameListener(entry, type, listener, context); });
    if (it == state.listeners.end()) return panelbridge::kNotFound;
    state.listeners.erase(it);
    return panelbridge::kOk;
}

// The exported functions: each call is told to the observer.
ErrorCode LoadExtension(const char* extensionId)
{
    // Load runs first, so the observer is told its result.
    return Observed(panelbridge::kLoadExtensionFunction, extensionId, Load(extensionId));
}

ErrorCode UnloadExtension(const char* extensionId)
{
    return Observed(panelbridge::kUnloadExtensionFunction, extensionId, Unload(extensionId));
}

ErrorCode AddEventListener(const char* type, Listener listener, void* context)
{
    return Observed(panelbridge::kAddEventListenerFunction, type, Add(type, listener, context));
}

ErrorCode RemoveEventListener(const char* type, Listener listener, void* context)
{
    return Observed(panelbridge::kRemoveEventListenerFunction, type,
                    Remove(type, listener, context));
}

ErrorCode DispatchEvent(const Event* event)
{
    // A null event or type is rejected and reported with an empty name.
    if (event == nullptr || event->type == nullptr) {
        return Observed(panelbridge::kDispatchEventFunction, nullptr, panelbridge::kBadArgument);
    }
    control::PanelEventRecord record;
    record.type = event->type;
    record.scope = event->scope;
    // Null strings are stored as empty; hasExtensionId keeps a null extension id apart from an
    // empty one.
    record.appId = event->appId != nullptr ? event->appId : "";
    record.hasExtensionId = event->extensionId != nullptr;
    record.extensionId = event->extensionId != nullptr ? event->extensionId : "";
    record.data = event->data != nullptr ? event->data : "";
    {
        BridgeState& state = State();
        std::lock_guard lock(state.mutex);
        // No listener is called here; the event is only recorded for DispatchedPanelEvents.
        state.events.push_back(record);
    }
    return Observed(panelbridge::kDispatchEventFunction, event->type, panelbridge::kOk, &record);
}

template <class F>
LibraryFunction Export(F function)
{
    // Stores the function under the generic library function type; a caller must cast back to the
    // exact signature before calling it.
    return reinterpret_cast<LibraryFunction>(function);
}

}  // namespace

namespace control {

std::vector<std::string> PanelBridgeFunctionNames()
{
    return {panelbridge::kLoadExtensionFunction, panelbridge::kUnloadExtensionFunction,
            panelbridge::kAddEventListenerFunction, panelbridge::kRemoveEventListenerFunction,
            panelbridge::kDispatchEventFunction};
}

bool RegisterPanelBridgeLibrary(const std::vector<std::string>& leftOut)
{
    std::map<std::string, LibraryFunction> functions = {
        {panelbridge::kLoadExtensionFunction, Export(&LoadExtension)},
        {panelbridge::kUnloadExtensionFunction, Export(&UnloadExtension)},
        {panelbridge::kAddEventListenerFunction, Export(&AddEventListener)},
        {panelbridge::kRemoveEventListenerFunction, Export(&RemoveEventListener)},
        {panelbridge::kDispatchEventFunction, Export(&DispatchEvent)},
    };
    // All names are checked before any is removed, so an unknown name returns false and registers
    // nothing.
    for (const std::string& name : leftOut) {
        if (functions.count(name) == 0) return false;
    }
    for (const std::string& name : leftOut) functions.erase(name);
    // Goes through RegisterLibrary, so any earlier registration is replaced and gets a new handle
    // with a load count of 0.
    RegisterLibrary(panelbridge::kPanelBridgeLibraryName, std::move(functions));
    return true;
}

std::vector<PanelExtensionRecord> PanelExtensions()
{
    BridgeState& state = State();
    std::lock_guard lock(state.mutex);
    return state.extensions;
}

std::vector<PanelListenerRecord> PanelListeners()
{
    BridgeState& state = State();
    std::lock_guard lock(state.mutex);
    std::vector<PanelListenerRecord> listeners;
    for (const ListenerEntry& entry : state.listeners) listeners.push_back(entry.record);
    return listeners;
}

// Matches on event type only, whatever the function or context.
bool HasPanelListener(std::string_view eventType)
{
    BridgeState& state = State();
    std::lock_guard lock(state.mutex);
    return std::any_of(
        state.listeners.begin(), state.listeners.end(),
        [&](const ListenerEntry& entry) { return entry.record.eventType == eventType; });
}

std::vector<PanelEventRecord> DispatchedPanelEvents()
{
    BridgeState& state = State();
    std::lock_guard lock(state.mutex);
    return state.events;
}

void SetPanelBridgeObserver(std::function<void(const PanelBridgeCall&)> observer)
{
    BridgeState& state = State();
    std::lock_guard lock(state.mutex);
    state.observer = std::move(observer);
}

// Listeners of the type are copied under the lock and called without it, so a listener may add or
// remove listeners. Before each call the entry's serial is looked up again. A listener removed by
// an earlier one in the same delivery is skipped, and so is one removed and added again, since it
// has a new serial. Listeners added during delivery are not called. Returns how many were called.
int DeliverPanelEvent(std::string_view type, std::string_view data)
{
    BridgeState& state = State();
    std::vector<ListenerEntry> targets;
    {
        std::lock_guard lock(state.mutex);
        for (const ListenerEntry& entry : state.listeners) {
            if (entry.record.eventType == type) targets.push_back(entry);
        }
    }
    // Owned copies keep the c_str pointers valid through every listener call.
    const std::string typeText(type);
    const std::string dataText(data);
    Event event;
    event.type = typeText.c_str();
    event.scope = kApplicationScope;
    event.data = dataText.c_str();
    int called = 0;
    for (const ListenerEntry& target : targets) {
        {
            std::lock_guard lock(state.mutex);
            const bool present = std::any_of(
                state.listeners.begin(), state.listeners.end(),
                [&](const ListenerEntry& entry) { return entry.serial == target.serial; });
            if (!present) continue;
        }
        target.record.listener(&event, target.record.context);
        ++called;
    }
    return called;
}

}  // namespace control

namespace detail {

// Leaves the observer and nextSerial as they are.
void ResetPanelBridge()
{
    BridgeState& state = State();
    std::lock_guard lock(state.mutex);
    state.extensions.clear();
    state.listeners.clear();
    state.events.clear();
}

}  // namespace detail
}  // namespace platform
