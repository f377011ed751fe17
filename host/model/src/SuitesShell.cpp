// The shell suites: plug-in access, notifiers, alerts and cursors, folders, strings, undo,
// timers, themes and the panel extensions. Menus, tools, annotators with the recording drawer
// and panels have files of their own (SuitesMenus.cpp, SuitesTools.cpp, SuitesAnnotator.cpp,
// SuitesPanels.cpp); the action manager is in SuitesPlaced.cpp.

#include <algorithm>

#include "HostLog.h"
#include "SuiteImpl.h"
#include "platform/CodePage.h"
#include "platform/Control.h"
#include "platform/Windows.h"

namespace hostsim::impl {

// Converts through the platform's UTF-16 to UTF-8 routine; the inverse is below.
std::string ToUtf8(const UnicodeString& s) { return platform::Utf16ToUtf8(s.units); }

UnicodeString FromUtf8(const std::string& s) { return UnicodeString{platform::Utf8ToUtf16(s)}; }

namespace {

// ---- Access, plug-in name, notifiers

const AccessSuite kAccess = {
    .AcquirePlugin = [](PluginRef plugin, AccessRef* access) -> HostErr {
        // Only the host's own plugin reference is accepted. Each acquire adds one keep-loaded
        // lock, and the access handle carries the plugin's object id.
        return WithHost([&](HostApp* h) {
            if (access == nullptr || plugin != h->PluginReference()) return kBadParameterErr;
            ++h->keepLoadedLocks;
            *access = h->ToHandle<AccessRef>(h->FromHandle(plugin));
            return kNoErr;
        });
    },
    .ReleasePlugin = [](AccessRef access) -> HostErr {
        return WithHost([&](HostApp* h) {
            // Refuses a handle with object id 0, and refuses when no lock is held, so the lock
            // count never drops below zero.
            if (h->FromHandle(access) == 0 || h->keepLoadedLocks <= 0) return kBadParameterErr;
            --h->keepLoadedLocks;
            return kNoErr;
        });
    },
};

const PluginSuite kPlugin = {
    .SetPluginName = [](PluginRef plugin, const char* name) -> HostErr {
        return WithHost([&](HostApp* h) {
            // Only the host's own plugin can be renamed, and the name is copied.
            if (name == nullptr || plugin != h->PluginReference()) return kBadParameterErr;
            h->pluginName = name;
            return kNoErr;
        });
    },
    .GetPluginName = [](PluginRef plugin, std::string* name) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (name == nullptr || plugin != h->PluginReference()) return kBadParameterErr;
            *name = h->pluginName;
            return kNoErr;
        });
    },
};

const NotifierSuite kNotifier = {
    .AddNotifier = [](PluginRef plugin, const char* name, const char* type,
                      NotifierHandle* notifier) -> HostErr {
        return WithHost([&](HostApp* h) {
            // Each call appends a new record with a fresh id, even for a name and type already
            // registered.
            if (name == nullptr || type == nullptr || notifier == nullptr) return kBadParameterErr;
            NotifierRecord r{h->NewObjectId(), name, type};
            h->notifiers.push_back(r);
            *notifier = h->ToHandle<NotifierHandle>(r.id);
            LogCall(*h, "AddNotifier", {{"name", name}, {"type", type}}, kNoErr);
            return kNoErr;
        });
    },
};

// ---- Alerts and cursors

const UserSuite kUser = {
    .MessageAlert = [](const UnicodeString& text) -> HostErr {
        return WithHost([&](HostApp* h) {
            // The text is only recorded and logged; the call returns kNoErr.
            h->alerts.push_back(ToUtf8(text));
            LogCall(*h, "MessageAlert", {{"text", h->alerts.back()}}, kNoErr);
            return kNoErr;
        });
    },
    .CreateCursorResourceManager = [](PluginRef plugin, CursorResourceManager* manager) -> HostErr {
        return WithHost([&](HostApp* h) {
            // Each manager is a fresh id kept in cursorManagers. Dispose and SetCursor accept only
            // ids still in that list.
            if (manager == nullptr || plugin != h->PluginReference()) return kBadParameterErr;
            h->cursorManagers.push_back(h->NewObjectId());
            *manager = h->ToHandle<CursorResourceManager>(h->cursorManagers.back());
            return kNoErr;
        });
    },
    .DisposeCursorResourceManager = [](CursorResourceManager manager) -> HostErr {
        return WithHost([&](HostApp* h) {
            auto& m = h->cursorManagers;
            auto it = std::find(m.begin(), m.end(), h->FromHandle(manager));
            if (it == m.end()) return kBadParameterErr;
            // Removes the one matching id, so a second dispose of the same manager is refused.
            m.erase(it);
            return kNoErr;
        });
    },
    .SetCursor = [](std::int32_t cursorId, CursorResourceManager manager) -> HostErr {
        return WithHost([&](HostApp* h) {
            const auto& m = h->cursorManagers;
            if (std::find(m.begin(), m.end(), h->FromHandle(manager)) == m.end())
                return kBadParameterErr;
            // The cursor id is stored as given, with no check of its value.
            h->currentCursor = cursorId;
            return kNoErr;
        });
    },
    .GetDirectoryDialog = AnswerDirectoryDialog,
    .GetFileDialog = AnswerFileDialog,
};

const FoldersSuite kFolders = {
    .FindFolder = [](std::int32_t type, bool createFolder, UnicodeString* path) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (path == nullptr) return kBadParameterErr;
            // Only two folder types are answered; any other type gives kNotFoundErr with the path
            // untouched.
            if (type == kPluginsFolderType) {
                *path = FromUtf8(h->PluginsFolder());
                return kNoErr;
            }
            if (type == kMyDocumentsFolderType) {
                *path = FromUtf8(kDocumentsFolder);
                return kNoErr;
            }
            return kNotFoundErr;
        });
    },
};

const UnicodeStringSuite kUnicodeString = {
    .Initialize = [](UnicodeString* target, const std::string& text,
                     std::int32_t encoding) -> HostErr {
        if (target == nullptr) return kBadParameterErr;
        // Only UTF-8 and the platform's ANSI code page are accepted. Any other encoding leaves
        // target unchanged and returns kBadParameterErr.
        if (encoding == kUtf8Encoding)
            target->units = platform::Utf8ToUtf16(text);
        else if (encoding == kPlatformEncoding)
            target->units = platform::AnsiCodePageToUtf16(text);
        else
            return kBadParameterErr;
        return kNoErr;
    },
    .GetAs = [](const UnicodeString& source, std::int32_t encoding, std::string* text) -> HostErr {
        if (text == nullptr) return kBadParameterErr;
        // Same two encodings as Initialize, in the other direction.
        if (encoding == kUtf8Encoding)
            *text = platform::Utf16ToUtf8(source.units);
        else if (encoding == kPlatformEncoding)
            *text = platform::Utf16ToAnsiCodePage(source.units);
        else
            return kBadParameterErr;
        return kNoErr;
    },
    .Localize = [](const char* key, UnicodeString* text) -> HostErr {
        if (key == nullptr || text == nullptr) return kBadParameterErr;
        const std::string k = key;
        // Returns the text after the first '=': "greeting=Hello" gives "Hello", "a=b=c" gives
        // "b=c", and a key with no '=' is returned whole.
        const auto eq = k.find('=');
        *text = FromUtf8(eq == std::string::npos ? k : k.substr(eq + 1));
        return kNoErr;
    },
};

// ---- Undo

const UndoSuite kUndo = {
    .UndoChanges = []() -> HostErr {
        return WithHost([&](HostApp* h) {
            // The call always reports kNoErr and is logged.
            h->UndoChanges();
            LogCall(*h, "UndoChanges", {}, kNoErr);
            return kNoErr;
        });
    },
    .SetUndoText = [](const UnicodeString& undoText, const UnicodeString& redoText) -> HostErr {
        return WithHost([&](HostApp* h) {
            // The texts go into the current journal entry, converted to UTF-8.
            h->Journal().undoText = ToUtf8(undoText);
            h->Journal().redoText = ToUtf8(redoText);
            LogCall(*h, "SetUndoText",
                    {{"undo", h->Journal().undoText}, {"redo", h->Journal().redoText}}, kNoErr);
            return kNoErr;
        });
    },
    .SuspendUndoRecording = []() -> HostErr {
        return WithHost([&](HostApp* h) {
            // A flag rather than a count, so a single resume ends any number of suspends.
            h->undoRecordingSuspended = true;
            LogCall(*h, "SuspendUndoRecording", {}, kNoErr);
            return kNoErr;
        });
    },
    .ResumeUndoRecording = []() -> HostErr {
        return WithHost([&](HostApp* h) {
            h->undoRecordingSuspended = false;
            LogCall(*h, "ResumeUndoRecording", {}, kNoErr);
            return kNoErr;
        });
    },
};

// ---- Timers, themes, panel extensions

const TimerSuite kTimer = {
    .AddTimer = [](PluginRef plugin, const char* name, std::int32_t periodTicks,
                   TimerHandle* timer) -> HostErr {
        return WithHost([&](HostApp* h) {
            // A negative period is refused but zero is accepted. Every timer starts active.
            if (name == nullptr || timer == nullptr || periodTicks < 0) return kBadParameterErr;
            h->timers.push_back({h->NewObjectId(), name, periodTicks, true});
            *timer = h->ToHandle<TimerHandle>(h->timers.back().id);
            LogCall(*h, "AddTimer", {{"name", name}}, kNoErr);
            return kNoErr;
        });
    },
    .SetTimerActive = [](TimerHandle timer, bool active) -> HostErr {
        // WithRecord finds the timer by its handle in HostApp::timers; an unknown handle never
        // reaches the lambda.
        return WithRecord(&HostApp::timers, timer, [&](HostApp*, TimerRecord& t) {
            t.active = active;
            return kNoErr;
        });
    },
};

const UserInterfaceThemeSuite kTheme = {
    .GetUIThemeColor = [](std::int32_t kind, std::int32_t state, ThemeColor* color) -> HostErr {
        return WithHost([&](HostApp* h) {
            // Negative kind or state is refused. Larger values only count through their last
            // digit, because of the % 10.
            if (color == nullptr || kind < 0 || state < 0) return kBadParameterErr;
            // Grays that differ by kind and state, so that tests can tell them apart: dark ones
            // from 0.2 up, or light ones from 0.9 down; the texts (states 1 and 3) stand out
            // against them: light ones from 0.9 down, or dark ones from 0.1 up.
            const double step =
                0.05 * static_cast<double>(kind % 10) + 0.01 * static_cast<double>(state % 10);
            const bool text = state == 1 || state == 3;
            // Background colours are dark in a dark theme, and text colours are dark in a light
            // theme.
            const bool dark = h->lightUiTheme == text;
            // Example in a light theme: kind 3, state 1 is text, so step is 0.16 and dark holds,
            // giving v = 0.1 + 0.16 = 0.26. Kind 3, state 0 gives v = 0.9 - 0.15 = 0.75.
            const double v = dark ? (text ? 0.1 : 0.2) + step : 0.9 - step;
            *color = {1.0, v, v, v};
            return kNoErr;
        });
    },
};

const CsxsExtensionSuite kCsxs = {
    .SetExtensionVisible = [](const char* extensionId, bool visible) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (extensionId == nullptr) return kBadParameterErr;
            // extensionsShown keeps only the latest state for each id, while extensionVisibility
            // keeps every call in order.
            h->extensionsShown[extensionId] = visible;
            h->extensionVisibility.emplace_back(extensionId, visible);
            LogCall(*h, "SetExtensionVisible",
                    {{"extension", extensionId}, {"visible", visible ? "true" : "false"}}, kNoErr);
            return kNoErr;
        });
    },
    .IsExtensionVisible = [](const char* extensionId, bool* visible) -> HostErr {
        return WithHost([&](HostApp* h) {
            if (extensionId == nullptr || visible == nullptr) return kBadParameterErr;
            auto it = h->extensionsShown.find(extensionId);
            *visible = it != h->extensionsShown.end() && it->second;
            return kNoErr;
        });
    },
};

}  // namespace

// Each table returns the address of a static suite in this file.
const AccessSuite* AccessTable() { return &kAccess; }
const PluginSuite* PluginTable() { return &kPlugin; }
const NotifierSuite* NotifierTable() { return &kNotifier; }
const UserSuite* UserTable() { return &kUser; }
const FoldersSuite* FoldersTable() { return &kFolders; }
const UnicodeStringSuite* UnicodeStringTable() { return &kUnicodeString; }
const UndoSuite* UndoTable() { return &kUndo; }
const TimerSuite* TimerTable() { return &kTimer; }
const UserInterfaceThemeSuite* ThemeTable() { return &kTheme; }
const CsxsExtensionSuite* CsxsExtensionTable() { return &kCsxs; }

}  // namespace hostsim::impl
