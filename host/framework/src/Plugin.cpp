/*
 * Implements the base plug-in, including its message router. Message looks up the caller and
 * selector in kRoutes, and CallSlot turns the matched slot number into a call to the virtual
 * operation of that slot. StartupPlugin runs a fixed order of steps: start-up hook, suite loader,
 * use count, suites-acquired hook, plug-in name, two notifiers and the lock. It stops at the first
 * error without undoing earlier steps. UnloadPlugin and ReloadPlugin destroy and rebuild the suite
 * loader, while ReportError only records the last error with time-based suppression of repeats.
 */
#include "framework/Plugin.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "framework/FrameworkSuites.h"
#include "platform/Clock.h"

namespace framework {

namespace {

// Notifier types of the base start-up's two notifiers.
constexpr const char* kAppStartedNotifierType = "AI Application Started Notifier";
constexpr const char* kAppShutdownNotifierType = "AI Application Shutdown Notifier";

// One routed caller / selector pair and the slot it reaches; a null selector takes every
// selector of the caller.
struct Route {
    const char* caller;
    const char* selector;
    // A slot number of 0 or above equals the operation's position in Plugin's declaration order;
    // the negative values are the special codes below.
    int slot;
};

// "SP Interface" is the entry point's business (start-up and shut-down run there); when its
// messages pass through the router they are answered 0.
constexpr int kAnsweredZero = -1;
// Notifications go to slot 4, 5 or 19 by the notifier.
constexpr int kNotifierSlots = -2;

// Scanned in order and the first match wins. The null selector of the interface entry catches
// every selector of that caller. Selectors such as "AI Get Parameters" or "AI Go" recur under
// different callers, so the caller alone tells them apart.
const Route kRoutes[] = {
    {kCallerInterface, nullptr, kAnsweredZero},
    {kCallerAccess, kSelectorUnload, 7},
    {kCallerAccess, kSelectorReload, 8},
    {kCallerProperties, kSelectorAcquireProperty, 9},
    {kCallerProperties, kSelectorReleaseProperty, 10},
    {kCallerCache, kSelectorPurge, 12},
    {kCallerNotifier, kSelectorNotify, kNotifierSlots},
    {kCallerActionManager, kSelectorDoAction, 20},
    {kCallerMenu, kSelectorGoMenuItem, 21},
    {kCallerMenu, kSelectorUpdateMenuItem, 22},
    {"AI Filter", "AI Get Parameters", 23},
    {"AI Filter", "AI Go", 24},
    {"AI Plugin Group", "AI Notify Edits", 25},
    {"AI Plugin Group", "AI Update", 26},
    {"AI File Format", "AI Get Parameters", 27},
    {"AI File Format", "AI Go", 28},
    {"AI File Format", "AI Check", 29},
    {"AI File Format", "AI Update AI140", 30},
    {"AI File Format", "Do Action", 31},
    {kCallerTool, kSelectorEditOptions, 32},
    {kCallerTool, kSelectorTrackCursor, 33},
    {kCallerTool, kSelectorMouseDown, 34},
    {kCallerTool, kSelectorMouseDrag, 35},
    {kCallerTool, kSelectorMouseUp, 36},
    {kCallerTool, kSelectorSelect, 37},
    {kCallerTool, kSelectorDeselect, 38},
    {kCallerTool, kSelectorReselect, 39},
    {kCallerTool, kSelectorDecreaseDiameter, 40},
    {kCallerTool, kSelectorIncreaseDiameter, 41},
    {"AI Live Effect", "AI Live Effect Edit Parameters", 42},
    {"AI Live Effect", "AI Live Effect Go Live", 43},
    {"AI Live Effect", "AI Live Effect Interpolate Parameters", 44},
    {"AI Live Effect", "AI Live Effect Input Type", 45},
    {"AI Live Effect", "AI Live Effect Convert Color Space", 46},
    {"AI Live Effect", "AI Live Effect Scale Parameters", 47},
    {"AI Live Effect", "AI Live Effect Adjust Colors", 48},
    {"AI Live Effect", "AI Live Effect Handle Merge", 49},
    {kCallerTimer, kSelectorGoTimer, 50},
    {"AI Clipboard", "AI Go", 51},
    {"AI Clipboard", "AI Can Copy", 52},
    {"AI Clipboard", "AI Clone", 53},
    {"AI Clipboard", "AI Dispose", 54},
    {"Workspace Manager", "Write Workspace", 55},
    {"Workspace Manager", "Restore Workspace", 56},
    {"Workspace Manager", "Default Workspace", 57},
};

template <class M>
M* As(void* message)
{
    // The cast performs no check; the slot's choice of message type assumes the host sent that
    // message for the pair.
    return static_cast<M*>(message);
}

HostErr RouteNotifier(Plugin& plugin, NotifierMessage* message)
{
    // A null message or a null handle falls through to Notify. The null check also keeps a null
    // handle from matching notifier fields that ForgetBaseNotifiers cleared.
    NotifierHandle handle = message != nullptr ? message->notifier : nullptr;
    if (handle != nullptr && handle == plugin.appStartedNotifier) return plugin.PostStartupPlugin();
    if (handle != nullptr && handle == plugin.appShutdownNotifier)
        return plugin.ApplicationShutdown();
    return plugin.Notify(message);
}

HostErr CallSlot(Plugin& p, int slot, void* m)
{
    // Only slots that some route names are listed; the default answers 0 for kAnsweredZero and for
    // any other unlisted number.
    switch (slot) {
        case kNotifierSlots:
            return RouteNotifier(p, As<NotifierMessage>(m));
        case 7:
            return p.UnloadPlugin(As<AccessMessage>(m));
        case 8:
            return p.ReloadPlugin(As<AccessMessage>(m));
        case 9:
            return p.AcquireProperty(m);
        case 10:
            return p.ReleaseProperty(m);
        case 12:
            return p.PurgeCache(m);
        case 20:
            return p.DoAction(m);
        case 21:
            return p.GoMenuItem(As<MenuMessage>(m));
        case 22:
            return p.UpdateMenuItem(As<MenuMessage>(m));
        case 23:
            return p.FilterGetParameters(m);
        case 24:
            return p.FilterGo(m);
        case 25:
            return p.PluginGroupNotifyEdits(m);
        case 26:
            return p.PluginGroupUpdate(m);
        case 27:
            return p.FileFormatGetParameters(m);
        case 28:
            return p.FileFormatGo(m);
        case 29:
            return p.FileFormatCheck(m);
        case 30:
            return p.FileFormatUpdate(m);
        case 31:
            return p.FileFormatDoAction(m);
        case 32:
            return p.EditToolOptions(As<ToolMessage>(m));
        case 33:
            return p.TrackToolCursor(As<ToolMessage>(m));
        case 34:
            return p.ToolMouseDown(As<ToolMessage>(m));
        case 35:
            return p.ToolMouseDrag(As<ToolMessage>(m));
        case 36:
            return p.ToolMouseUp(As<ToolMessage>(m));
        case 37:
            return p.SelectTool(As<ToolMessage>(m));
        case 38:
            return p.DeselectTool(As<ToolMessage>(m));
        case 39:
            return p.ReselectTool(As<ToolMessage>(m));
        case 40:
            return p.DecreaseDiameter(As<ToolMessage>(m));
        case 41:
            return p.IncreaseDiameter(As<ToolMessage>(m));
        case 42:
            return p.LiveEffectEditParameters(m);
        case 43:
            return p.LiveEffectGoLive(m);
        case 44:
            return p.LiveEffectInterpolateParameters(m);
        case 45:
            return p.LiveEffectInputType(m);
        case 46:
            return p.LiveEffectConvertColorSpace(m);
        case 47:
            return p.LiveEffectScaleParameters(m);
        case 48:
            return p.LiveEffectAdjustColors(m);
        case 49:
            return p.LiveEffectHandleMerge(m);
        case 50:
            return p.GoTimer(As<TimerMessage>(m));
        case 51:
            return p.ClipboardGo(m);
        case 52:
            return p.ClipboardCanCopy(m);
        case 53:
            return p.ClipboardClone(m);
        case 54:
            return p.ClipboardDispose(m);
        case 55:
            return p.WriteWorkspace(m);
        case 56:
            return p.RestoreWorkspace(m);
        case 57:
            return p.DefaultWorkspace(m);
        default:
            return kNoErr;  // kAnsweredZero
    }
}

bool Same(const char* a, const char* b)
{
    // A null on either side never compares equal, so a null caller or selector matches no route
    // except through a route's null selector.
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

// Compares string contents, not pointers. For example, the pair "AI File Format" / "AI Go" skips
// "AI Filter" / "AI Go" because the caller differs, and reaches slot 28; an unknown pair yields
// null.
const Route* FindRoute(const char* caller, const char* selector)
{
    for (const Route& route : kRoutes) {
        if (Same(route.caller, caller) &&
            (route.selector == nullptr || Same(route.selector, selector))) {
            return &route;
        }
    }
    return nullptr;
}

void CopyName(char* target, std::size_t size, const char* source)
{
    if (target == nullptr || size == 0) return;
    // snprintf cuts the text to size - 1 bytes and always terminates it; for example, size 4 and
    // "Plugin" give "Plu". A null source writes an empty string.
    std::snprintf(target, size, "%s", source != nullptr ? source : "");
}

}  // namespace

// Copies the table set, which holds only pointers, so the entries themselves stay the plug-in's
// and are shared with every loader built later.
Plugin::Plugin(PluginRef ref, const SuiteTableSet& tables) : pluginRef(ref), suiteTables(tables) {}

Plugin::~Plugin() = default;

void Plugin::ReportError(HostErr error)
{
    // Integer seconds from the system clock. For example, the same error at 100 s and again at 104
    // s is suppressed because 4 < 5, while at 105 s it is recorded again. A different error, or
    // suppressRepeatedErrors set to 0, is always recorded.
    const int64_t now = platform::GetSystemTimeTicks() / platform::kSystemTicksPerSecond;
    if (suppressRepeatedErrors != 0 && error == lastError &&
        now - lastErrorTime < errorRepeatSeconds) {
        // A suppressed repeat does not refresh lastErrorTime, so a steady stream of one error is
        // still recorded about every errorRepeatSeconds.
        return;
    }
    lastError = error;
    lastErrorTime = now;
}

HostErr Plugin::LockPlugin(bool lock)
{
    if (lock) {
        // The post-increment counts this lock before the test, so only the step from 0 to 1
        // reaches the host; nested locks only count.
        if (lockCount++ != 0) return kNoErr;
        if (sAccess == nullptr) return kCantHappenErr;
        return sAccess->AcquirePlugin(pluginRef, &accessRef);
    }
    // An unlock at zero is ignored, so the count never goes below zero.
    if (lockCount == 0) return kNoErr;
    if (--lockCount != 0 || sAccess == nullptr) return kNoErr;
    // Only the last unlock releases the host lock, and it drops accessRef even when the release
    // reports an error.
    const HostErr error = sAccess->ReleasePlugin(accessRef);
    accessRef = nullptr;
    return error;
}

HostErr Plugin::BuildSuiteLoader()
{
    try {
        suiteLoader = std::make_unique<SuiteLoader>(suiteTables);
    } catch (const std::bad_alloc&) {
        // The assignment is never reached, so suiteLoader keeps the value it had before.
        return kOutOfMemoryErr;
    }
    const HostErr error = suiteLoader->error;
    // Resetting runs the loader's destructor, which releases whatever it did acquire, so a failed
    // build leaves no loader.
    if (error != kNoErr) suiteLoader.reset();
    return error;
}

HostErr Plugin::StartupPlugin(InterfaceMessage*)
{
    // Each step returns its error at once and nothing earlier is undone; for example, a notifier
    // failure leaves the suites held and the name set.
    if (HostErr error = StartupHook()) return error;
    if (HostErr error = BuildSuiteLoader()) return error;
    // Overwrites the process-wide count with 1, whatever the loader's acquisition left in it.
    suiteUseCount = 1;
    if (HostErr error = SuitesAcquiredHook()) return error;

    // Checked only after the loader ran, because these pointers are filled from the plug-in's
    // suite tables.
    if (sPlugin == nullptr || sNotifier == nullptr) return kCantHappenErr;
    if (HostErr error = sPlugin->SetPluginName(pluginRef, name)) return error;

    // Sized for a name of up to 255 characters plus the longer suffix and its terminator; snprintf
    // cuts the text in any case.
    char notifierName[kPluginNameSize + 64];
    std::snprintf(notifierName, sizeof notifierName, "%s App Started Notifier", name);
    if (HostErr error = sNotifier->AddNotifier(pluginRef, notifierName, kAppStartedNotifierType,
                                               &appStartedNotifier)) {
        return error;
    }
    std::snprintf(notifierName, sizeof notifierName, "%s Application Shutdown Notifier", name);
    if (HostErr error = sNotifier->AddNotifier(pluginRef, notifierName, kAppShutdownNotifierType,
                                               &appShutdownNotifier)) {
        return error;
    }
    // The lock comes last, so a start-up that fails earlier leaves nothing locked.
    return LockPlugin(true);
}

HostErr Plugin::PostStartupPlugin() { return kNoErr; }
HostErr Plugin::ApplicationShutdown() { return kNoErr; }
HostErr Plugin::ShutdownPlugin(InterfaceMessage*) { return kNoErr; }

HostErr Plugin::UnloadPlugin(AccessMessage*)
{
    // The hook's result is ignored and the loader is destroyed anyway; the lock and the notifiers
    // are left untouched.
    UnloadHook();
    suiteLoader.reset();
    return kNoErr;
}

HostErr Plugin::ReloadPlugin(AccessMessage*)
{
    // A loader that still exists means nothing was unloaded, so the reload does nothing.
    if (suiteLoader != nullptr) return kNoErr;
    // A loader that failed is not kept: without one no message is routed, so no handler runs
    // with suite pointers missing.
    if (HostErr error = BuildSuiteLoader()) return error;
    // The reload hook runs only after a loader was built successfully.
    return ReloadHook();
}

HostErr Plugin::AcquireProperty(void*) { return kUnhandledMsgErr; }
HostErr Plugin::ReleaseProperty(void*) { return kUnhandledMsgErr; }

void Plugin::GetPluginName(char* buffer, std::size_t size) const { CopyName(buffer, size, name); }

HostErr Plugin::PurgeCache(void*) { return kNoErr; }

HostErr Plugin::Message(const char* caller, const char* selector, void* message)
{
    // The optional suites are retried only while a loader exists, and the retry's result is not
    // returned.
    if (suiteLoader != nullptr) RetryOptionalSuites();
    const Route* route = FindRoute(caller, selector);
    if (route == nullptr) return kUnhandledMsgErr;
    return CallSlot(*this, route->slot, message);
}

HostErr Plugin::StartupHook() { return kNoErr; }
HostErr Plugin::SuitesAcquiredHook() { return kNoErr; }
HostErr Plugin::UnloadHook() { return kNoErr; }
HostErr Plugin::ReloadHook() { return kNoErr; }

HostErr Plugin::RetryOptionalSuites()
{
    return suiteLoader != nullptr ? suiteLoader->AcquireOptionalSuites() : kNoErr;
}

HostErr Plugin::Notify(NotifierMessage*) { return kNoErr; }
HostErr Plugin::DoAction(void*) { return kNoErr; }
HostErr Plugin::GoMenuItem(MenuMessage*) { return kUnhandledMsgErr; }
HostErr Plugin::UpdateMenuItem(MenuMessage*) { return kUnhandledMsgErr; }
HostErr Plugin::FilterGetParameters(void*) { return kUnhandledMsgErr; }
HostErr Plugin::FilterGo(void*) { return kUnhandledMsgErr; }
HostErr Plugin::PluginGroupNotifyEdits(void*) { return kUnhandledMsgErr; }
HostErr Plugin::PluginGroupUpdate(void*) { return kUnhandledMsgErr; }
HostErr Plugin::FileFormatGetParameters(void*) { return kUnhandledMsgErr; }
HostErr Plugin::FileFormatGo(void*) { return kUnhandledMsgErr; }
HostErr Plugin::FileFormatCheck(void*) { return kUnhandledMsgErr; }
HostErr Plugin::FileFormatUpdate(void*) { return kUnhandledMsgErr; }
HostErr Plugin::FileFormatDoAction(void*) { return kUnhandledMsgErr; }
HostErr Plugin::EditToolOptions(ToolMessage*) { return kUnhandledMsgErr; }
HostErr Plugin::TrackToolCursor(ToolMessage*) { return kUnhandledMsgErr; }
HostErr Plugin::ToolMouseDown(ToolMessage*) { return kUnhandledMsgErr; }
HostErr Plugin::ToolMouseDrag(ToolMessage*) { return kUnhandledMsgErr; }
HostErr Plugin::ToolMouseUp(ToolMessage*) { return kUnhandledMsgErr; }
HostErr Plugin::SelectTool(ToolMessage*) { return kUnhandledMsgErr; }
HostErr Plugin::DeselectTool(ToolMessage*) { return kUnhandledMsgErr; }
// Unlike the tool operations above, these three answer 0 rather than kUnhandledMsgErr when not
// overridden.
HostErr Plugin::ReselectTool(ToolMessage*) { return kNoErr; }
HostErr Plugin::DecreaseDiameter(ToolMessage*) { return kNoErr; }
HostErr Plugin::IncreaseDiameter(ToolMessage*) { return kNoErr; }
HostErr Plugin::LiveEffectEditParameters(void*) { return kUnhandledMsgErr; }
HostErr Plugin::LiveEffectGoLive(void*) { return kUnhandledMsgErr; }
HostErr Plugin::LiveEffectInterpolateParameters(void*) { return kUnhandledMsgErr; }
HostErr Plugin::LiveEffectInputType(void*) { return kUnhandledMsgErr; }
HostErr Plugin::LiveEffectConvertColorSpace(void*) { return kUnhandledMsgErr; }
HostErr Plugin::LiveEffectScaleParameters(void*) { return kUnhandledMsgErr; }
HostErr Plugin::LiveEffectAdjustColors(void*) { return kUnhandledMsgErr; }
HostErr Plugin::LiveEffectHandleMerge(void*) { return kUnhandledMsgErr; }
HostErr Plugin::GoTimer(TimerMessage*) { return kUnhandledMsgErr; }
HostErr Plugin::ClipboardGo(void*) { return kUnhandledMsgErr; }
HostErr Plugin::ClipboardCanCopy(void*) { return kUnhandledMsgErr; }
HostErr Plugin::ClipboardClone(void*) { return kUnhandledMsgErr; }
HostErr Plugin::ClipboardDispose(void*) { return kUnhandledMsgErr; }
HostErr Plugin::WriteWorkspace(void*) { return kUnhandledMsgErr; }
HostErr Plugin::RestoreWorkspace(void*) { return kUnhandledMsgErr; }
HostErr Plugin::DefaultWorkspace(void*) { return kUnhandledMsgErr; }

void Plugin::SetPluginName(const char* newName) { CopyName(name, sizeof name, newName); }

// Only the stored handles are cleared, and the host is not told. From then on, RouteNotifier sends
// every notification to Notify.
void Plugin::ForgetBaseNotifiers()
{
    appStartedNotifier = nullptr;
    appShutdownNotifier = nullptr;
}

// Ignores the error entirely; unlike the object's ReportError, it does not even record it.
void ReportErrorWithoutPlugin(HostErr) {}

}  // namespace framework
