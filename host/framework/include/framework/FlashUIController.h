#pragma once
// The framework's base of the controllers of a plug-in's HTML panels. It reaches the host's
// panel bridge library (kPlugPlugLibraryName): the constructor loads the library and
// looks up its five functions (load and unload an extension, add and remove an event listener,
// dispatch an event); the destructor frees the library. A call whose function is missing (the
// library is not installed, or lacks that function) does nothing and answers
// kPlugPlugUnavailable.
//
// The virtual operations are declared in slot order: 0 the destructor, 1 LoadExtension,
// 2 UnloadExtension, 3 to 6 the four operations the derived controller supplies.

#include <cstdint>
#include <string>

#include "platform/Types.h"

namespace framework {

using PlugPlugErrorCode = int32_t;
inline constexpr PlugPlugErrorCode kPlugPlugOk = 0;
// The library or the function a call needs was not found; nothing was done.
inline constexpr PlugPlugErrorCode kPlugPlugUnavailable = -1;

inline constexpr const char* kPlugPlugLibraryName = "PlugPlugOwl.dll";

// The scope of an event: every application, or only the one named by its application id.
inline constexpr int32_t kCsxsEventScopeGlobal = 0;
inline constexpr int32_t kCsxsEventScopeApplication = 1;

// An event between the plug-in and its panels (texts zero-terminated; null means none).
struct CsxsEvent {
    const char* type = nullptr;
    int32_t scope = kCsxsEventScopeApplication;
    const char* appId = nullptr;
    const char* extensionId = nullptr;
    const char* data = nullptr;
};

// A listener of incoming events; context is the pointer given when the listener was added.
using CsxsEventListener = void (*)(const CsxsEvent* event, void* context);

// The library's functions, under the names it exports them by.
using PlugPlugLoadExtensionFunction = PlugPlugErrorCode (*)(const char* extensionId);
using PlugPlugUnloadExtensionFunction = PlugPlugErrorCode (*)(const char* extensionId);
using PlugPlugAddEventListenerFunction = PlugPlugErrorCode (*)(const char* eventType,
                                                               CsxsEventListener listener,
                                                               void* context);
using PlugPlugRemoveEventListenerFunction = PlugPlugErrorCode (*)(const char* eventType,
                                                                  CsxsEventListener listener,
                                                                  void* context);
using PlugPlugDispatchEventFunction = PlugPlugErrorCode (*)(const CsxsEvent* event);

inline constexpr const char* kPlugPlugLoadExtensionName = "PlugPlugLoadExtension";
inline constexpr const char* kPlugPlugUnloadExtensionName = "PlugPlugUnloadExtension";
inline constexpr const char* kPlugPlugAddEventListenerName = "PlugPlugAddEventListener";
inline constexpr const char* kPlugPlugRemoveEventListenerName = "PlugPlugRemoveEventListener";
inline constexpr const char* kPlugPlugDispatchEventName = "PlugPlugDispatchEvent";

class FlashUIController {
public:
    // Keeps the extension id (null: empty), loads the library and looks up its functions.
    explicit FlashUIController(const char* extensionId);
    FlashUIController(const FlashUIController&) = delete;
    FlashUIController& operator=(const FlashUIController&) = delete;

    virtual ~FlashUIController();  // 0: frees the library
    // 1, 2: load or unload the panel's extension by its id.
    virtual PlugPlugErrorCode LoadExtension();
    virtual PlugPlugErrorCode UnloadExtension();
    // 3 to 6: supplied by the derived controller, usually through the Call... helpers below.
    virtual PlugPlugErrorCode AddEventListener() = 0;
    virtual PlugPlugErrorCode RemoveEventListener() = 0;
    virtual PlugPlugErrorCode DispatchEvent() = 0;
    virtual void ParseOperation(const char* eventData) = 0;

    // Whether the library was loaded with all five functions.
    bool HasPlugPlug() const;

protected:
    PlugPlugErrorCode CallAddEventListener(const char* eventType, CsxsEventListener listener,
                                           void* context) const;
    PlugPlugErrorCode CallRemoveEventListener(const char* eventType, CsxsEventListener listener,
                                              void* context) const;
    PlugPlugErrorCode CallDispatchEvent(const CsxsEvent& event) const;

private:
    std::string extensionId_;
    platform::ModuleHandle library_ = nullptr;
    PlugPlugLoadExtensionFunction loadExtension_ = nullptr;
    PlugPlugUnloadExtensionFunction unloadExtension_ = nullptr;
    PlugPlugAddEventListenerFunction addEventListener_ = nullptr;
    PlugPlugRemoveEventListenerFunction removeEventListener_ = nullptr;
    PlugPlugDispatchEventFunction dispatchEvent_ = nullptr;
};

}  // namespace framework
