#pragma once
// The message records the host passes to a plug-in's entry point, and the caller and selector
// strings that name them.

#include "sdk/HostTypes.h"

struct BasicSuite;

// Callers and selectors.
inline constexpr const char* kCallerInterface = "SP Interface";
inline constexpr const char* kSelectorStartup = "Startup";
inline constexpr const char* kSelectorShutdown = "Shutdown";
inline constexpr const char* kCallerAccess = "SP Access";
inline constexpr const char* kSelectorReload = "Reload";
inline constexpr const char* kSelectorUnload = "Unload";
inline constexpr const char* kCallerProperties = "SP Properties";
inline constexpr const char* kSelectorAcquireProperty = "Acquire";
inline constexpr const char* kSelectorReleaseProperty = "Release";
inline constexpr const char* kCallerCache = "SP Cache";
inline constexpr const char* kSelectorPurge = "Plug-in Purge";
inline constexpr const char* kCallerNotifier = "AI Notifier";
inline constexpr const char* kSelectorNotify = "AI Notify";
inline constexpr const char* kCallerMenu = "AI Menu";
inline constexpr const char* kSelectorGoMenuItem = "AI Go";
inline constexpr const char* kSelectorUpdateMenuItem = "AI Update";
inline constexpr const char* kCallerTool = "AI Tool";
inline constexpr const char* kSelectorEditOptions = "AI Edit Options";
inline constexpr const char* kSelectorTrackCursor = "AI Track Cursor";
inline constexpr const char* kSelectorMouseDown = "AI Mouse Down";
inline constexpr const char* kSelectorMouseDrag = "AI Mouse Drag";
inline constexpr const char* kSelectorMouseUp = "AI Mouse Up";
inline constexpr const char* kSelectorSelect = "AI Select";
inline constexpr const char* kSelectorDeselect = "AI Deselect";
inline constexpr const char* kSelectorReselect = "AI Reselect";
inline constexpr const char* kSelectorDecreaseDiameter = "AI Decrease Diameter";
inline constexpr const char* kSelectorIncreaseDiameter = "AI Increase Diameter";
inline constexpr const char* kCallerAnnotation = "AI Annotation";
inline constexpr const char* kSelectorDraw = "AI Draw";
inline constexpr const char* kSelectorInvalidate = "AI Invalidate";
inline constexpr const char* kCallerActionManager = "Action Manager";
inline constexpr const char* kSelectorDoAction = "Do Action";
inline constexpr const char* kCallerTimer = "AI Timer";
inline constexpr const char* kSelectorGoTimer = "AI Go";

// Common head of every message.
struct MessageData {
    PluginRef self = nullptr;  // the receiving plug-in
    void* globals = nullptr;   // the plug-in's own object pointer, kept by the host between calls
    const BasicSuite* basic = nullptr;
};

struct InterfaceMessage {
    MessageData d;
};

struct AccessMessage {
    MessageData d;
};

struct NotifierMessage {
    MessageData d;
    NotifierHandle notifier = nullptr;
    const char* type = nullptr;
    void* notifyData = nullptr;
};

struct MenuMessage {
    MessageData d;
    MenuItemHandle menuItem = nullptr;
};

// Modifier bits of a tool event.
inline constexpr uint32_t kModifierCommand = 0x100;
inline constexpr uint32_t kModifierShift = 0x200;
inline constexpr uint32_t kModifierOption = 0x800;

struct ToolEvent {
    uint32_t modifiers = 0;
    int32_t clickCount = 0;
};

struct ToolMessage {
    MessageData d;
    ToolHandle tool = nullptr;
    ArtworkPoint cursor;
    ToolEvent event;
};

struct AnnotatorMessage {
    MessageData d;
    AnnotatorHandle annotator = nullptr;
    DocumentViewHandle view = nullptr;
    AnnotatorDrawerHandle drawer = nullptr;
};

struct TimerMessage {
    MessageData d;
    TimerHandle timer = nullptr;
};

// The stand-in host's own message: a change of the active tool's parameter made in the native
// tool panel, for scenarios and tests to make while the panel has no controls of its own.
inline constexpr const char* kCallerSimToolPanel = "Sorvane Sim Tool Panel";
inline constexpr const char* kSelectorToolParamChanged = "Tool Parameter Changed";
inline constexpr int32_t kToolParamNumber = 0;  // value: the committed text of the edit
inline constexpr int32_t kToolParamCheck = 1;   // value: "0" off, else on
inline constexpr int32_t kToolParamOption = 2;  // value: the chosen option, from 0

struct ToolParamMessage {
    MessageData d;
    int32_t kind = kToolParamNumber;
    int32_t index = 0;  // 0-3, in catalogue order
    const char* value = nullptr;
};

// The entry point every plug-in exports.
extern "C" {
using PluginMainFunction = HostErr (*)(const char* caller, const char* selector, void* message);
}
