/*
 * Simulates loading libraries by name. control::RegisterLibrary puts a named table of functions
 * into one shared map. LoadLibrary finds a table by name, ignoring ASCII case, and counts the
 * load. GetLibraryFunction resolves a function only while its library's count is above zero, and
 * FreeLibrary lowers that count. Every call takes the same mutex on a function-local static state.
 */
#include "platform/Libraries.h"
#include "platform/Control.h"

#include "Internal.h"

#include <map>
#include <mutex>
#include <string>

namespace platform {
namespace {

// loads counts LoadLibrary calls not yet matched by FreeLibrary. The handle resolves only while
// loads is above zero.
struct Library {
    std::string name;  // as registered
    std::map<std::string, LibraryFunction> functions;
    std::uintptr_t handle = 0;
    int loads = 0;
};

struct LibrariesState {
    std::mutex mutex;
    std::map<std::string, Library> libraries;  // keyed by the case-folded name
    std::uintptr_t nextHandle = 0x6ff100000;   // never reset: handles are not reused
};

LibrariesState& State()
{
    static LibrariesState state;
    return state;
}

// The loaded library of a handle; null for any other handle.
Library* LoadedLibrary(LibrariesState& state, ModuleHandle handle)
{
    // Linear search by handle value. A library whose count fell to 0 is treated as unknown, so
    // after its last FreeLibrary, GetLibraryFunction returns null for every name.
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    if (value == 0) return nullptr;
    for (auto& [key, library] : state.libraries) {
        if (library.handle == value && library.loads > 0) return &library;
    }
    return nullptr;
}

}  // namespace

ModuleHandle LoadLibrary(std::string_view name)
{
    LibrariesState& state = State();
    std::lock_guard lock(state.mutex);
    // The name is folded, so "Foo.DLL" and "foo.dll" find the same entry. An unregistered name
    // returns null and counts nothing.
    auto it = state.libraries.find(detail::FoldAsciiCase(name));
    if (it == state.libraries.end()) return nullptr;
    ++it->second.loads;
    return reinterpret_cast<ModuleHandle>(it->second.handle);
}

LibraryFunction GetLibraryFunction(ModuleHandle library, std::string_view functionName)
{
    LibrariesState& state = State();
    std::lock_guard lock(state.mutex);
    const Library* loaded = LoadedLibrary(state, library);
    if (loaded == nullptr) return nullptr;
    // Function names are matched exactly, with case, unlike library names.
    auto it = loaded->functions.find(std::string(functionName));
    return it != loaded->functions.end() ? it->second : nullptr;
}

bool FreeLibrary(ModuleHandle library)
{
    LibrariesState& state = State();
    std::lock_guard lock(state.mutex);
    Library* loaded = LoadedLibrary(state, library);
    if (loaded == nullptr) return false;
    // From a count of 1 this drops to 0, and a further FreeLibrary then returns false because
    // LoadedLibrary no longer finds the handle.
    --loaded->loads;
    return true;
}

namespace control {

void RegisterLibrary(std::string_view name, std::map<std::string, LibraryFunction> functions)
{
    LibrariesState& state = State();
    std::lock_guard lock(state.mutex);
    // Registering an existing name reuses its entry: functions are replaced, a new handle is given
    // and the count goes back to 0, so handles from the old registration stop resolving.
    Library& library = state.libraries[detail::FoldAsciiCase(name)];
    library.name = std::string(name);
    library.functions = std::move(functions);
    library.handle = state.nextHandle;
    library.loads = 0;
    state.nextHandle += 0x10000;
}

int LibraryLoadCount(std::string_view name)
{
    LibrariesState& state = State();
    std::lock_guard lock(state.mutex);
    auto it = state.libraries.find(detail::FoldAsciiCase(name));
    // An unknown name reports 0, the same as a registered library that is not loaded.
    return it != state.libraries.end() ? it->second.loads : 0;
}

}  // namespace control

namespace detail {

void ResetLibraries()
{
    LibrariesState& state = State();
    std::lock_guard lock(state.mutex);
    // nextHandle is kept, so a handle obtained before the reset never matches a library registered
    // after it.
    state.libraries.clear();
}

}  // namespace detail
}  // namespace platform
