/*
 * Routes each host message to the plug-in object, which lives between calls only in the message's
 * globals slot. Startup allocates the object and stores it there before StartupPlugin runs, so a
 * failed start-up can delete it again; Shutdown deletes it after its handler. Every handler runs
 * inside Guarded. Reload fixes the object up before handling, and other messages reach
 * Sorvane::Message only once its suite loader exists.
 */
#include "shell/PluginMain.h"

#include <cstring>
#include <new>

#include "framework/FrameworkSuites.h"
#include "plugin/Sorvane.h"

namespace {

// A null caller or selector never matches, so such a message reaches no handler.
bool Same(const char* a, const char* b) { return a != nullptr && std::strcmp(a, b) == 0; }

// Runs a handler; an exception becomes a host code, so nothing unwinds into the host.
template <class F>
HostErr Guarded(F&& handler)
{
    try {
        return handler();
    } catch (const std::bad_alloc&) {
        return kOutOfMemoryErr;
    } catch (...) {
        return kCantHappenErr;
    }
}

void DeletePlugin(MessageData& data, Sorvane*& plugin)
{
    delete plugin;  // the destructor also clears gSorvane
    plugin = nullptr;
    data.globals = nullptr;
}

}  // namespace

extern "C" HostErr PluginMain(const char* caller, const char* selector, void* message)
{
    if (message == nullptr) return kBadParameterErr;
    auto& data = *static_cast<MessageData*>(message);
    sBasic = data.basic;
    auto* plugin = static_cast<Sorvane*>(data.globals);
    HostErr error = kNoErr;

    if (Same(caller, kCallerInterface) && Same(selector, kSelectorStartup)) {
        plugin = AllocatePlugin(data.self);
        if (plugin == nullptr) {
            error = kOutOfMemoryErr;
        } else {
            data.globals = plugin;
            error = Guarded(
                [&] { return plugin->StartupPlugin(static_cast<InterfaceMessage*>(message)); });
            // DeletePlugin nulls plugin, so the dispatch below is skipped and the error goes to
            // the framework report.
            if (error != kNoErr) DeletePlugin(data, plugin);
        }
    } else if (Same(caller, kCallerInterface) && Same(selector, kSelectorShutdown) &&
               plugin != nullptr) {
        error = Guarded(
            [&] { return plugin->ShutdownPlugin(static_cast<InterfaceMessage*>(message)); });
        DeletePlugin(data, plugin);
    }

    // After a successful start-up plugin is set here, so the same Startup message also reaches
    // Message when the suite loader exists.
    if (plugin != nullptr) {
        if (Same(caller, kCallerAccess) && Same(selector, kSelectorReload)) {
            error = Guarded([&] {
                FixupReload(plugin);
                return plugin->ReloadPlugin(static_cast<AccessMessage*>(message));
            });
        } else if (plugin->HasSuiteLoader()) {
            error = Guarded([&] { return plugin->Message(caller, selector, message); });
        }
    }

    // An unhandled message counts as success and is not reported.
    if (error == kUnhandledMsgErr) error = kNoErr;
    if (error != kNoErr) {
        if (plugin != nullptr) {
            plugin->ReportError(error);
        } else {
            framework::ReportErrorWithoutPlugin(error);
        }
    }
    return error;
}
