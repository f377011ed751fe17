/*
 * Loads one shared library when constructed, looks up five of its functions by name and frees the
 * library when destroyed. The extension id is stored as an owned string, and a null id becomes an
 * empty one. Each call wrapper checks only its own function pointer and answers
 * kPlugPlugUnavailable when that lookup failed, so the wrappers work independently of one another.
 */
#include "framework/FlashUIController.h"

#include "platform/Libraries.h"

namespace framework {

namespace {

// The library's function of that name as its real type; null when missing.
template <class F>
F Lookup(platform::ModuleHandle library, const char* name)
{
    // The lookup returns an untyped address, and reinterpret_cast turns it into the caller's
    // function type without any check that the signatures agree.
    return reinterpret_cast<F>(platform::GetLibraryFunction(library, name));
}

}  // namespace

FlashUIController::FlashUIController(const char* extensionId)
    : extensionId_(extensionId != nullptr ? extensionId : "")
{
    library_ = platform::LoadLibrary(kPlugPlugLibraryName);
    // Every lookup is skipped when the library did not load, so all the wrappers answer
    // kPlugPlugUnavailable.
    if (library_ == nullptr) return;
    loadExtension_ = Lookup<PlugPlugLoadExtensionFunction>(library_, kPlugPlugLoadExtensionName);
    unloadExtension_ =
        Lookup<PlugPlugUnloadExtensionFunction>(library_, kPlugPlugUnloadExtensionName);
    addEventListener_ =
        Lookup<PlugPlugAddEventListenerFunction>(library_, kPlugPlugAddEventListenerName);
    removeEventListener_ =
        Lookup<PlugPlugRemoveEventListenerFunction>(library_, kPlugPlugRemoveEventListenerName);
    dispatchEvent_ = Lookup<PlugPlugDispatchEventFunction>(library_, kPlugPlugDispatchEventName);
}

FlashUIController::~FlashUIController()
{
    // Only a library that actually loaded is freed; once it is freed, the function pointers looked
    // up from it must not be called.
    if (library_ != nullptr) platform::FreeLibrary(library_);
}

PlugPlugErrorCode FlashUIController::LoadExtension()
{
    if (loadExtension_ == nullptr) return kPlugPlugUnavailable;
    return loadExtension_(extensionId_.c_str());
}

PlugPlugErrorCode FlashUIController::UnloadExtension()
{
    if (unloadExtension_ == nullptr) return kPlugPlugUnavailable;
    return unloadExtension_(extensionId_.c_str());
}

bool FlashUIController::HasPlugPlug() const
{
    // Answers true only when all five lookups succeeded; a single missing function makes it false
    // even though the other wrappers still call through.
    return loadExtension_ != nullptr && unloadExtension_ != nullptr &&
           addEventListener_ != nullptr && removeEventListener_ != nullptr &&
           dispatchEvent_ != nullptr;
}

PlugPlugErrorCode FlashUIController::CallAddEventListener(const char* eventType,
                                                          CsxsEventListener listener,
                                                          void* context) const
{
    if (addEventListener_ == nullptr) return kPlugPlugUnavailable;
    return addEventListener_(eventType, listener, context);
}

PlugPlugErrorCode FlashUIController::CallRemoveEventListener(const char* eventType,
                                                             CsxsEventListener listener,
                                                             void* context) const
{
    if (removeEventListener_ == nullptr) return kPlugPlugUnavailable;
    return removeEventListener_(eventType, listener, context);
}

PlugPlugErrorCode FlashUIController::CallDispatchEvent(const CsxsEvent& event) const
{
    if (dispatchEvent_ == nullptr) return kPlugPlugUnavailable;
    return dispatchEvent_(&event);
}

}  // namespace framework
