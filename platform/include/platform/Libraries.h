#pragma once
// Libraries loaded by name at run time (a DLL such as the panel bridge library) and their
// functions looked up by name. The stand-in has only the libraries the harness or a test
// registers with their exported functions (platform/Control.h); loading any other name fails, as
// it does on a machine where the library is not installed. Names compare ASCII
// case-insensitively.
// Every function accepts any handle: a null, freed or unknown handle fails cleanly.

#include "platform/Types.h"

#include <string_view>

namespace platform {

// An exported function as the library hands it out; the caller casts it to its real type.
using LibraryFunction = void (*)();

// Loads the library: the same handle for every load of one library, which stays valid until
// as many FreeLibrary calls as loads. Null when no library of that name exists.
ModuleHandle LoadLibrary(std::string_view name);

// The library's exported function of that name; null when the handle is not loaded or the
// library exports no such function.
LibraryFunction GetLibraryFunction(ModuleHandle library, std::string_view functionName);

// Drops one load of the library. False for a handle that is not loaded.
bool FreeLibrary(ModuleHandle library);

}  // namespace platform
