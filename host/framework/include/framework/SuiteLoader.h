#pragma once
// The suite loader of the plug-in framework: acquires every host suite a plug-in lists in its
// suite tables into the plug-in's process-wide suite pointers, trying nearby versions when the
// one asked for is not offered, and hands them back when the last user is gone. The tables
// belong to the plug-in; the framework walks them.

#include <cstddef>
#include <cstdint>

#include "sdk/HostTypes.h"

namespace framework {

// Where one suite pointer lives: the address of a process-wide `const T*` (T a suite struct, or
// void for suites the plug-in holds without calling). An empty slot means "skip this entry".
// The slot stores and loads through the pointer's own type, so no pointer is written through
// a pointer of another type.
class SuiteSlot {
public:
    constexpr SuiteSlot() = default;
    constexpr SuiteSlot(std::nullptr_t) {}

    template <class T>
    constexpr SuiteSlot(const T** pointer)
        : address_(pointer),
          store_(&StoreAs<T>),
          load_(&LoadAs<T>),
          typeName_(TypeName<T>()),
          typeVersion_(TypeVersion<T>())
    {}

    explicit operator bool() const { return address_ != nullptr; }
    // The address of the suite pointer (null for an empty slot).
    const void* Address() const { return address_; }
    // Store does nothing and Load answers null for an empty slot.
    void Store(const void* suite) const
    {
        if (address_ != nullptr) store_(address_, suite);
    }
    const void* Load() const { return address_ != nullptr ? load_(address_) : nullptr; }
    // The suite name and version the pointer's struct was declared for; null and 0 for an
    // untyped (`const void*`) slot or an empty one.
    const char* TypeName() const { return typeName_; }
    int32_t TypeVersion() const { return typeVersion_; }

private:
    template <class T>
    static void StoreAs(void* address, const void* suite)
    {
        *static_cast<const T**>(address) = static_cast<const T*>(suite);
    }
    template <class T>
    static const void* LoadAs(void* address)
    {
        return *static_cast<const T**>(address);
    }
    template <class T>
    static constexpr const char* TypeName()
    {
        if constexpr (requires { T::kName; }) return T::kName;
        return nullptr;
    }
    template <class T>
    static constexpr int32_t TypeVersion()
    {
        if constexpr (requires { T::kVersion; }) return T::kVersion;
        return 0;
    }

    void* address_ = nullptr;
    void (*store_)(void*, const void*) = nullptr;
    const void* (*load_)(void*) = nullptr;
    const char* typeName_ = nullptr;
    int32_t typeVersion_ = 0;
};

// One wanted suite. `version` is rewritten by every acquisition try, so after a success it
// holds the version actually obtained (and the next acquisition starts from it).
struct SuiteTableEntry {
    const char* name = nullptr;  // null ends the import table (the terminator)
    int32_t version = 0;
    SuiteSlot slot;
};

// The terminator's version that marks the entries behind it as optional suites.
inline constexpr int32_t kOptionalSuitesMarker = FourCharCode("OPTS");

// The plug-in's two tables: the framework table, walked by count, and the import table, walked
// up to its terminator (an entry with a null name). Entries behind the terminator, up to the
// next null name, are optional suites when the terminator's version is kOptionalSuitesMarker.
struct SuiteTableSet {
    SuiteTableEntry* frameworkEntries = nullptr;
    std::size_t frameworkCount = 0;
    SuiteTableEntry* importEntries = nullptr;
};

// The import table's terminator, or null when the set has no import table.
SuiteTableEntry* FindImportTerminator(const SuiteTableSet& tables);

// How many times the tables were acquired and not yet released (process-wide).
extern uint16_t suiteUseCount;

// The number of versions tried per suite: v, v-1, v-2, v-3, v+1, v+2 of the remembered v.
inline constexpr int kSuiteVersionTries = 6;
inline constexpr int32_t kSuiteVersionOffsets[kSuiteVersionTries] = {0, -1, -2, -3, 1, 2};

class SuiteLoader {
public:
    // Acquires the tables (AcquireSuites) into `error`, counts the entries and, on success,
    // acquires the optional suites.
    explicit SuiteLoader(const SuiteTableSet& tables);
    // Releases the tables (ReleaseSuites).
    ~SuiteLoader();
    SuiteLoader(const SuiteLoader&) = delete;
    SuiteLoader& operator=(const SuiteLoader&) = delete;

    // Acquires one entry through the basic suite (sBasic) with the six-version rule. Returns 0 at
    // the first version offered, else the host code of the last try (the entry then holds v+2 and
    // its pointer is unchanged). An entry without a slot is skipped with 0; without a basic suite
    // the result is kCantHappenErr.
    static HostErr AcquireSuite(SuiteTableEntry& entry);
    // Releases one entry at the version it holds and clears its pointer; 0 for an entry without a
    // slot or whose pointer is null.
    static HostErr ReleaseSuite(SuiteTableEntry& entry);

    // Acquires the framework entries, then the import entries up to the terminator, unless the
    // tables are held already (then only the use count grows). Returns the first error; suites
    // obtained before it stay held.
    HostErr AcquireSuites();
    // Acquires the optional entries whose pointer is still null; nothing when all are held.
    HostErr AcquireOptionalSuites();
    // Drops one use; the last use releases every held entry. Returns the first release error.
    HostErr ReleaseSuites();

    const SuiteTableSet& Tables() const { return tables_; }

    HostErr error = kNoErr;
    uint16_t optionalCount = 0;
    uint16_t requiredCount = 0;
    uint16_t optionalAcquired = 0;

private:
    SuiteTableSet tables_;
};

}  // namespace framework
