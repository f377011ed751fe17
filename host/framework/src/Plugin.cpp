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

using RouteHandler = HostErr (*)(Plugin& plugin, void* message);

// One routed caller / selector pair; a null selector takes every selector of the caller.
struct Route {
  const char* caller;
  const char* selector;
  RouteHandler handler;
};

template <class M>
M* As(void* message) {
  return static_cast<M*>(message);
}

HostErr RouteNotifier(Plugin& plugin, void* message) {
  auto* notifier = As<NotifierMessage>(message);
  NotifierHandle handle = notifier != nullptr ? notifier->notifier : nullptr;
  if (handle != nullptr && handle == plugin.appStartedNotifier) return plugin.PostStartupPlugin();
  if (handle != nullptr && handle == plugin.appShutdownNotifier) return plugin.ApplicationShutdown();
  return plugin.Notify(notifier);
}

// The routing table. "SP Interface" is the entry point's business (start-up and shut-down
// run there); when its messages pass through here they are answered 0.
const Route kRoutes[] = {
    {kCallerInterface, nullptr, [](Plugin&, void*) -> HostErr { return kNoErr; }},
    {kCallerAccess, kSelectorUnload, [](Plugin& p, void* m) { return p.UnloadPlugin(As<AccessMessage>(m)); }},
    {kCallerAccess, kSelectorReload, [](Plugin& p, void* m) { return p.ReloadPlugin(As<AccessMessage>(m)); }},
    {kCallerProperties, kSelectorAcquireProperty, [](Plugin& p, void* m) { return p.AcquireProperty(m); }},
    {kCallerProperties, kSelectorReleaseProperty, [](Plugin& p, void* m) { return p.ReleaseProperty(m); }},
    {kCallerCache, kSelectorPurge, [](Plugin& p, void* m) { return p.PurgeCache(m); }},
    {kCallerNotifier, kSelectorNotify, RouteNotifier},
    {kCallerActionManager, kSelectorDoAction, [](Plugin& p, void* m) { return p.DoAction(m); }},
    {kCallerMenu, kSelectorGoMenuItem, [](Plugin& p, void* m) { return p.GoMenuItem(As<MenuMessage>(m)); }},
    {kCallerMenu, kSelectorUpdateMenuItem, [](Plugin& p, void* m) { return p.UpdateMenuItem(As<MenuMessage>(m)); }},
    {"AI Filter", "AI Get Parameters", [](Plugin& p, void* m) { return p.FilterGetParameters(m); }},
    {"AI Filter", "AI Go", [](Plugin& p, void* m) { return p.FilterGo(m); }},
    {"AI Plugin Group", "AI Notify Edits", [](Plugin& p, void* m) { return p.PluginGroupNotifyEdits(m); }},
    {"AI Plugin Group", "AI Update", [](Plugin& p, void* m) { return p.PluginGroupUpdate(m); }},
    {"AI File Format", "AI Get Parameters", [](Plugin& p, void* m) { return p.FileFormatGetParameters(m); }},
    {"AI File Format", "AI Go", [](Plugin& p, void* m) { return p.FileFormatGo(m); }},
    {"AI File Format", "AI Check", [](Plugin& p, void* m) { return p.FileFormatCheck(m); }},
    {"AI File Format", "AI Update AI140", [](Plugin& p, void* m) { return p.FileFormatUpdate(m); }},
    {"AI File Format", "Do Action", [](Plugin& p, void* m) { return p.FileFormatDoAction(m); }},
    {kCallerTool, kSelectorEditOptions, [](Plugin& p, void* m) { return p.EditToolOptions(As<ToolMessage>(m)); }},
    {kCallerTool, kSelectorTrackCursor, [](Plugin& p, void* m) { return p.TrackToolCursor(As<ToolMessage>(m)); }},
    {kCallerTool, kSelectorMouseDown, [](Plugin& p, void* m) { return p.ToolMouseDown(As<ToolMessage>(m)); }},
    {kCallerTool, kSelectorMouseDrag, [](Plugin& p, void* m) { return p.ToolMouseDrag(As<ToolMessage>(m)); }},
    {kCallerTool, kSelectorMouseUp, [](Plugin& p, void* m) { return p.ToolMouseUp(As<ToolMessage>(m)); }},
    {kCallerTool, kSelectorSelect, [](Plugin& p, void* m) { return p.SelectTool(As<ToolMessage>(m)); }},
    {kCallerTool, kSelectorDeselect, [](Plugin& p, void* m) { return p.DeselectTool(As<ToolMessage>(m)); }},
    {kCallerTool, kSelectorReselect, [](Plugin& p, void* m) { return p.ReselectTool(As<ToolMessage>(m)); }},
    {kCallerTool, kSelectorDecreaseDiameter, [](Plugin& p, void* m) { return p.DecreaseDiameter(As<ToolMessage>(m)); }},
    {kCallerTool, kSelectorIncreaseDiameter, [](Plugin& p, void* m) { return p.IncreaseDiameter(As<ToolMessage>(m)); }},
    {"AI Live Effect", "AI Live Effect Edit Parameters", [](Plugin& p, void* m) { return p.LiveEffectEditParameters(m); }},
    {"AI Live Effect", "AI Live Effect Go Live", [](Plugin& p, void* m) { return p.LiveEffectGoLive(m); }},
    {"AI Live Effect", "AI Live Effect Interpolate Parameters", [](Plugin& p, void* m) { return p.LiveEffectInterpolateParameters(m); }},
    {"AI Live Effect", "AI Live Effect Input Type", [](Plugin& p, void* m) { return p.LiveEffectInputType(m); }},
    {"AI Live Effect", "AI Live Effect Convert Color Space", [](Plugin& p, void* m) { return p.LiveEffectConvertColorSpace(m); }},
    {"AI Live Effect", "AI Live Effect Scale Parameters", [](Plugin& p, void* m) { return p.LiveEffectScaleParameters(m); }},
    {"AI Live Effect", "AI Live Effect Adjust Colors", [](Plugin& p, void* m) { return p.LiveEffectAdjustColors(m); }},
    {"AI Live Effect", "AI Live Effect Handle Merge", [](Plugin& p, void* m) { return p.LiveEffectHandleMerge(m); }},
    {kCallerTimer, kSelectorGoTimer, [](Plugin& p, void* m) { return p.GoTimer(As<TimerMessage>(m)); }},
    {"AI Clipboard", "AI Go", [](Plugin& p, void* m) { return p.ClipboardGo(m); }},
    {"AI Clipboard", "AI Can Copy", [](Plugin& p, void* m) { return p.ClipboardCanCopy(m); }},
    {"AI Clipboard", "AI Clone", [](Plugin& p, void* m) { return p.ClipboardClone(m); }},
    {"AI Clipboard", "AI Dispose", [](Plugin& p, void* m) { return p.ClipboardDispose(m); }},
    {"Workspace Manager", "Write Workspace", [](Plugin& p, void* m) { return p.WriteWorkspace(m); }},
    {"Workspace Manager", "Restore Workspace", [](Plugin& p, void* m) { return p.RestoreWorkspace(m); }},
    {"Workspace Manager", "Default Workspace", [](Plugin& p, void* m) { return p.DefaultWorkspace(m); }},
};

bool Same(const char* a, const char* b) { return a != nullptr && b != nullptr && std::strcmp(a, b) == 0; }

const Route* FindRoute(const char* caller, const char* selector) {
  for (const Route& route : kRoutes) {
    if (Same(route.caller, caller) && (route.selector == nullptr || Same(route.selector, selector))) {
      return &route;
    }
  }
  return nullptr;
}

void CopyName(char* target, std::size_t size, const char* source) {
  if (target == nullptr || size == 0) return;
  std::snprintf(target, size, "%s", source != nullptr ? source : "");
}

}  // namespace

Plugin::Plugin(PluginRef ref, const SuiteTableSet& tables) : pluginRef(ref), suiteTables(tables) {}

Plugin::~Plugin() = default;

void Plugin::ReportError(HostErr error) {
  const int64_t now = platform::GetSystemTimeTicks() / platform::kSystemTicksPerSecond;
  if (suppressRepeatedErrors != 0 && error == lastError && now - lastErrorTime < errorRepeatSeconds) {
    return;
  }
  lastError = error;
  lastErrorTime = now;
}

HostErr Plugin::LockPlugin(bool lock) {
  if (lock) {
    if (lockCount++ != 0) return kNoErr;
    if (sAccess == nullptr) return kCantHappenErr;
    return sAccess->AcquirePlugin(pluginRef, &accessRef);
  }
  if (lockCount == 0) return kNoErr;
  if (--lockCount != 0 || sAccess == nullptr) return kNoErr;
  const HostErr error = sAccess->ReleasePlugin(accessRef);
  accessRef = nullptr;
  return error;
}

HostErr Plugin::BuildSuiteLoader() {
  try {
    suiteLoader = std::make_unique<SuiteLoader>(suiteTables);
  } catch (const std::bad_alloc&) {
    return kOutOfMemoryErr;
  }
  const HostErr error = suiteLoader->error;
  if (error != kNoErr) suiteLoader.reset();
  return error;
}

HostErr Plugin::StartupPlugin(InterfaceMessage*) {
  if (HostErr error = StartupHook()) return error;
  if (HostErr error = BuildSuiteLoader()) return error;
  suiteUseCount = 1;
  if (HostErr error = SuitesAcquiredHook()) return error;

  if (sPlugin == nullptr || sNotifier == nullptr) return kCantHappenErr;
  if (HostErr error = sPlugin->SetPluginName(pluginRef, name)) return error;

  char notifierName[kPluginNameSize + 64];
  std::snprintf(notifierName, sizeof notifierName, "%s App Started Notifier", name);
  if (HostErr error =
          sNotifier->AddNotifier(pluginRef, notifierName, kAppStartedNotifierType, &appStartedNotifier)) {
    return error;
  }
  std::snprintf(notifierName, sizeof notifierName, "%s Application Shutdown Notifier", name);
  if (HostErr error = sNotifier->AddNotifier(pluginRef, notifierName, kAppShutdownNotifierType,
                                             &appShutdownNotifier)) {
    return error;
  }
  return LockPlugin(true);
}

HostErr Plugin::PostStartupPlugin() { return kNoErr; }
HostErr Plugin::ApplicationShutdown() { return kNoErr; }
HostErr Plugin::ShutdownPlugin(InterfaceMessage*) { return kNoErr; }

HostErr Plugin::UnloadPlugin(AccessMessage*) {
  UnloadHook();
  suiteLoader.reset();
  return kNoErr;
}

HostErr Plugin::ReloadPlugin(AccessMessage*) {
  if (suiteLoader != nullptr) return kNoErr;
  // A loader that failed is not kept: without one no message is routed, so no handler runs
  // with suite pointers missing.
  if (HostErr error = BuildSuiteLoader()) return error;
  return ReloadHook();
}

HostErr Plugin::AcquireProperty(void*) { return kUnhandledMsgErr; }
HostErr Plugin::ReleaseProperty(void*) { return kUnhandledMsgErr; }

void Plugin::GetPluginName(char* buffer, std::size_t size) const { CopyName(buffer, size, name); }

HostErr Plugin::PurgeCache(void*) { return kNoErr; }

HostErr Plugin::Message(const char* caller, const char* selector, void* message) {
  if (suiteLoader != nullptr) RetryOptionalSuites();
  const Route* route = FindRoute(caller, selector);
  if (route == nullptr) return kUnhandledMsgErr;
  return route->handler(*this, message);
}

HostErr Plugin::StartupHook() { return kNoErr; }
HostErr Plugin::SuitesAcquiredHook() { return kNoErr; }
HostErr Plugin::UnloadHook() { return kNoErr; }
HostErr Plugin::ReloadHook() { return kNoErr; }

HostErr Plugin::RetryOptionalSuites() {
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

void Plugin::ForgetBaseNotifiers() {
  appStartedNotifier = nullptr;
  appShutdownNotifier = nullptr;
}

void ReportErrorWithoutPlugin(HostErr) {}

}  // namespace framework
