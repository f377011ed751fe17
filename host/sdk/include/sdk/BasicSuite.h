#pragma once
// The basic suite comes with every message; it hands out every other suite by name and version.

#include "sdk/HostTypes.h"

struct BasicSuite {
    static constexpr const char* kName = "SP Basic Suite";
    static constexpr int32_t kVersion = 4;

    // Acquires suite (name, version) into *suite; kSuiteNotFoundErr when the host offers no such
    // suite in that version (then *suite is left null).
    HostErr (*AcquireSuite)(const char* name, int32_t version, const void** suite);
    // Releases a suite acquired with the same name and version.
    HostErr (*ReleaseSuite)(const char* name, int32_t version);
};
