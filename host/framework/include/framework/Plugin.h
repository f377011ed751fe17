#pragma once
// The plug-in framework's base class. A plug-in derives its one object from Plugin; the entry
// point creates it at "SP Interface" / "Startup", hands every later host message to Message,
// which routes the caller and selector pair to one virtual operation, and deletes the object at
// "Shutdown". Operations the plug-in does not override answer 0 or kUnhandledMsgErr ('!MSG',
// which the entry point turns into 0).
//
// The virtual operations are declared in slot order (slot 0 is the destructor).

#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/SuiteLoader.h"
#include "sdk/Messages.h"

namespace framework {

inline constexpr std::size_t kPluginNameSize = 256;

// The error report's defaults: a repeated error within this many seconds is not reported again.
inline constexpr int32_t kErrorRepeatSeconds = 5;

class Plugin {
public:
    // Records the plug-in reference and the plug-in's suite tables; name "Plugin", no suites.
    Plugin(PluginRef pluginRef, const SuiteTableSet& suiteTables);
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    virtual ~Plugin();                        // 0: destroys the suite loader
    virtual void ReportError(HostErr error);  // 1: records the error; shows nothing
    virtual HostErr LockPlugin(bool lock);    // 2: keep-loaded lock
    // 3: the base start-up: builds the SuiteLoader, gives the host the plug-in's name, registers
    // the application-started and -shutdown notifiers and takes the keep-loaded lock. Returns the
    // first error; after a loader error no loader is left.
    virtual HostErr StartupPlugin(InterfaceMessage* message);
    virtual HostErr PostStartupPlugin();                        // 4: application started
    virtual HostErr ApplicationShutdown();                      // 5: application shutting down
    virtual HostErr ShutdownPlugin(InterfaceMessage* message);  // 6
    virtual HostErr UnloadPlugin(AccessMessage* message);       // 7: destroys the suite loader
    virtual HostErr ReloadPlugin(AccessMessage* message);  // 8: builds a loader when none is left
    virtual HostErr AcquireProperty(void* message);        // 9
    virtual HostErr ReleaseProperty(void* message);        // 10
    // 11: copies the plug-in name into buffer (size bytes, cut to fit, zero-terminated).
    virtual void GetPluginName(char* buffer, std::size_t size) const;
    virtual HostErr PurgeCache(void* message);  // 12: not purgeable, 0
    // 13: routes the pair to the slots below; pairs it does not know answer kUnhandledMsgErr.
    virtual HostErr Message(const char* caller, const char* selector, void* message);
    virtual HostErr StartupHook();                            // 14: before the loader is built
    virtual HostErr SuitesAcquiredHook();                     // 15: after the loader is built
    virtual HostErr UnloadHook();                             // 16: before the loader is destroyed
    virtual HostErr ReloadHook();                             // 17: after a reload built a loader
    virtual HostErr RetryOptionalSuites();                    // 18: before every routed message
    virtual HostErr Notify(NotifierMessage* message);         // 19
    virtual HostErr DoAction(void* message);                  // 20
    virtual HostErr GoMenuItem(MenuMessage* message);         // 21
    virtual HostErr UpdateMenuItem(MenuMessage* message);     // 22
    virtual HostErr FilterGetParameters(void* message);       // 23
    virtual HostErr FilterGo(void* message);                  // 24
    virtual HostErr PluginGroupNotifyEdits(void* message);    // 25
    virtual HostErr PluginGroupUpdate(void* message);         // 26
    virtual HostErr FileFormatGetParameters(void* message);   // 27
    virtual HostErr FileFormatGo(void* message);              // 28
    virtual HostErr FileFormatCheck(void* message);           // 29
    virtual HostErr FileFormatUpdate(void* message);          // 30
    virtual HostErr FileFormatDoAction(void* message);        // 31
    virtual HostErr EditToolOptions(ToolMessage* message);    // 32
    virtual HostErr TrackToolCursor(ToolMessage* message);    // 33
    virtual HostErr ToolMouseDown(ToolMessage* message);      // 34
    virtual HostErr ToolMouseDrag(ToolMessage* message);      // 35
    virtual HostErr ToolMouseUp(ToolMessage* message);        // 36
    virtual HostErr SelectTool(ToolMessage* message);         // 37
    virtual HostErr DeselectTool(ToolMessage* message);       // 38
    virtual HostErr ReselectTool(ToolMessage* message);       // 39
    virtual HostErr DecreaseDiameter(ToolMessage* message);   // 40
    virtual HostErr IncreaseDiameter(ToolMessage* message);   // 41
    virtual HostErr LiveEffectEditParameters(void* message);  // 42
    virtual HostErr LiveEffectGoLive(void* message);          // 43
    virtual HostErr LiveEffectInterpolateParameters(void* message);  // 44
    virtual HostErr LiveEffectInputType(void* message);              // 45
    virtual HostErr LiveEffectConvertColorSpace(void* message);      // 46
    virtual HostErr LiveEffectScaleParameters(void* message);        // 47
    virtual HostErr LiveEffectAdjustColors(void* message);           // 48
    virtual HostErr LiveEffectHandleMerge(void* message);            // 49
    virtual HostErr GoTimer(TimerMessage* message);                  // 50
    virtual HostErr ClipboardGo(void* message);                      // 51
    virtual HostErr ClipboardCanCopy(void* message);                 // 52
    virtual HostErr ClipboardClone(void* message);                   // 53
    virtual HostErr ClipboardDispose(void* message);                 // 54
    virtual HostErr WriteWorkspace(void* message);                   // 55
    virtual HostErr RestoreWorkspace(void* message);                 // 56
    virtual HostErr DefaultWorkspace(void* message);                 // 57

    // Replaces the plug-in name (cut to kPluginNameSize - 1 bytes).
    void SetPluginName(const char* newName);
    // The reload fix-up of the base part: keeps the plug-in reference, name, suites and error
    // state and forgets the two notifiers of the base start-up.
    void ForgetBaseNotifiers();
    bool HasSuiteLoader() const { return suiteLoader != nullptr; }

    PluginRef pluginRef = nullptr;
    char name[kPluginNameSize] = "Plugin";
    std::unique_ptr<SuiteLoader> suiteLoader;
    int32_t lockCount = 0;
    AccessRef accessRef = nullptr;
    HostErr lastError = kNoErr;
    int32_t errorRepeatSeconds = kErrorRepeatSeconds;
    int32_t suppressRepeatedErrors = 1;
    int64_t lastErrorTime = 0;  // seconds of the system clock
    NotifierHandle appStartedNotifier = nullptr;
    NotifierHandle appShutdownNotifier = nullptr;

protected:
    // Builds a SuiteLoader over the plug-in's tables; on an error destroys it again (releasing
    // what it obtained) and returns the error.
    HostErr BuildSuiteLoader();

    SuiteTableSet suiteTables;
};

// The error report used when no plug-in object exists; like the object's, it shows nothing.
void ReportErrorWithoutPlugin(HostErr error);

}  // namespace framework
