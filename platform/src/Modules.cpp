/*
 * Maps module handles to Windows paths that control::RegisterModule adds. Paths are compared by
 * the key of ParseWindowsPath, so letter case, slash kind and "." or ".." parts do not matter.
 * GetModulePath returns the path text as first registered. A path that does not parse can be
 * neither registered nor found. All access goes through one mutex.
 */
#include "platform/Modules.h"
#include "platform/Control.h"

#include "Internal.h"

#include <map>
#include <mutex>

namespace platform {
namespace {

struct Module {
    std::string path;  // as registered
    std::string key;   // normalised, for comparison
};

struct ModulesState {
    std::mutex mutex;
    std::map<std::uintptr_t, Module> modules;
    std::uintptr_t nextHandle = 0x7ff100000;  // never reset: handles are not reused
};

ModulesState& State()
{
    static ModulesState state;
    return state;
}

ModuleHandle MakeHandle(std::uintptr_t value) { return reinterpret_cast<ModuleHandle>(value); }

// nullopt for any path ParseWindowsPath rejects, such as a relative one.
std::optional<std::string> KeyOf(std::string_view path)
{
    std::optional<detail::WindowsPath> parsed = detail::ParseWindowsPath(path);
    if (!parsed) return std::nullopt;
    return parsed->Key();
}

}  // namespace

ModuleHandle FindLoadedModule(std::string_view path)
{
    std::optional<std::string> key = KeyOf(path);
    if (!key) return nullptr;
    ModulesState& state = State();
    std::lock_guard lock(state.mutex);
    // Linear scan. RegisterModule returns the existing handle for a known key, so each key occurs
    // once.
    for (const auto& [value, module] : state.modules) {
        if (module.key == *key) return MakeHandle(value);
    }
    return nullptr;
}

std::string GetModulePath(ModuleHandle module)
{
    ModulesState& state = State();
    std::lock_guard lock(state.mutex);
    auto it = state.modules.find(reinterpret_cast<std::uintptr_t>(module));
    // An unknown or null handle gives an empty string.
    return it == state.modules.end() ? std::string() : it->second.path;
}

namespace control {

ModuleHandle RegisterModule(std::string_view windowsPath)
{
    // Registering "C:\A\x.dll" after "c:/a/x.dll" returns the first handle and keeps the first
    // path text.
    if (ModuleHandle existing = FindLoadedModule(windowsPath)) return existing;
    std::optional<std::string> key = KeyOf(windowsPath);
    if (!key) return nullptr;
    ModulesState& state = State();
    std::lock_guard lock(state.mutex);
    std::uintptr_t value = state.nextHandle;
    // Handles step by 0x10000 and are not reset.
    state.nextHandle += 0x10000;
    state.modules[value] = Module{std::string(windowsPath), *key};
    return MakeHandle(value);
}

bool UnregisterModule(ModuleHandle module)
{
    ModulesState& state = State();
    std::lock_guard lock(state.mutex);
    // True only for a registered handle. Afterwards path lookups miss it, and registering the path
    // again gives a new handle.
    return state.modules.erase(reinterpret_cast<std::uintptr_t>(module)) > 0;
}

}  // namespace control

namespace detail {

void ResetModules()
{
    ModulesState& state = State();
    std::lock_guard lock(state.mutex);
    state.modules.clear();
}

}  // namespace detail
}  // namespace platform
