#pragma once
// Environment variables as the plug-in sees them. The table belongs to the stand-in and
// starts empty (it is not seeded from this machine's environment); the harness fills it.
// Names compare case-insensitively (ASCII), as on Windows. Values are UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The value of the variable, or nullopt when it is not set. An empty value is a set value.
std::optional<std::string> GetEnvironmentVariable(std::string_view name);

// Sets (or replaces) the variable. Returns false, changing nothing, when the name is empty
// or contains "=" or a zero byte.
bool SetEnvironmentVariable(std::string_view name, std::string_view value);

// Removes the variable; returns whether it was set.
bool RemoveEnvironmentVariable(std::string_view name);

}  // namespace platform
