/*
 * Acquires the suites listed in a SuiteTableSet through sBasic and releases them again; all
 * loaders share one acquisition through the process-wide suiteUseCount. The constructor acquires
 * the framework entries, then the import entries up to the first entry with a null name. When that
 * terminator carries kOptionalSuitesMarker, the entries after it are optional: they are acquired
 * only if the required ones succeeded, and their failures are ignored. Each suite pointer goes
 * into its entry's slot, which ReleaseSuite clears.
 */
#include "framework/SuiteLoader.h"

#include "framework/FrameworkSuites.h"

namespace framework {

// Counts the loaders sharing the acquisition: only the first acquires, and only the last release
// lets the suites go.
uint16_t suiteUseCount = 0;

SuiteLoader::SuiteLoader(const SuiteTableSet& tables) : tables_(tables)
{
    error = AcquireSuites();

    SuiteTableEntry* terminator = FindImportTerminator(tables_);
    if (terminator != nullptr) {
        // The required imports are those ahead of the terminator; with three named entries before
        // it, requiredCount is 3.
        requiredCount = static_cast<uint16_t>(terminator - tables_.importEntries);
        if (terminator->version == kOptionalSuitesMarker) {
            for (SuiteTableEntry* entry = terminator + 1; entry->name != nullptr; ++entry)
                ++optionalCount;
        }
    }

    if (error == kNoErr) AcquireOptionalSuites();
}

SuiteLoader::~SuiteLoader() { ReleaseSuites(); }

HostErr SuiteLoader::AcquireSuite(SuiteTableEntry& entry)
{
    if (!entry.slot) return kNoErr;
    if (sBasic == nullptr || sBasic->AcquireSuite == nullptr) return kCantHappenErr;

    // The entry keeps the version that succeeded, so ReleaseSuite releases that same version; if
    // every offset fails, the last result is returned.
    const int32_t remembered = entry.version;
    HostErr result = kSuiteNotFoundErr;
    for (int32_t offset : kSuiteVersionOffsets) {
        entry.version = remembered + offset;
        const void* suite = nullptr;
        result = sBasic->AcquireSuite(entry.name, entry.version, &suite);
        if (result == kNoErr) {
            entry.slot.Store(suite);
            return kNoErr;
        }
    }
    return result;
}

HostErr SuiteLoader::ReleaseSuite(SuiteTableEntry& entry)
{
    if (!entry.slot || entry.slot.Load() == nullptr) return kNoErr;
    if (sBasic == nullptr || sBasic->ReleaseSuite == nullptr) return kCantHappenErr;
    const HostErr result = sBasic->ReleaseSuite(entry.name, entry.version);
    entry.slot.Store(nullptr);
    return result;
}

HostErr SuiteLoader::AcquireSuites()
{
    // A later loader only joins the existing acquisition. On a failure the count stays 0, so
    // ReleaseSuites still releases what was obtained.
    if (suiteUseCount != 0) {
        ++suiteUseCount;
        return kNoErr;
    }
    for (std::size_t i = 0; i < tables_.frameworkCount; ++i) {
        if (HostErr result = AcquireSuite(tables_.frameworkEntries[i])) return result;
    }
    if (tables_.importEntries != nullptr) {
        for (SuiteTableEntry* entry = tables_.importEntries; entry->name != nullptr; ++entry) {
            if (HostErr result = AcquireSuite(*entry)) return result;
        }
    }
    ++suiteUseCount;
    return kNoErr;
}

HostErr SuiteLoader::AcquireOptionalSuites()
{
    if (optionalAcquired == optionalCount) return kNoErr;
    SuiteTableEntry* terminator = FindImportTerminator(tables_);
    if (terminator == nullptr) return kNoErr;
    SuiteTableEntry* entry = terminator + 1;
    for (uint16_t i = 0; i < optionalCount; ++i, ++entry) {
        // The optional list ends at the first entry without a slot. Held entries are skipped, so a
        // later call retries only those that failed.
        if (!entry->slot) break;
        if (entry->slot.Load() == nullptr && AcquireSuite(*entry) == kNoErr) ++optionalAcquired;
    }
    return kNoErr;
}

HostErr SuiteLoader::ReleaseSuites()
{
    // A count of 0 means the acquisition never completed (it failed part-way): whatever it
    // obtained is released now, and the count stays at 0 instead of wrapping round.
    if (suiteUseCount != 0) {
        --suiteUseCount;
        if (suiteUseCount != 0) return kNoErr;
    }

    for (std::size_t i = 0; i < tables_.frameworkCount; ++i) {
        if (HostErr result = ReleaseSuite(tables_.frameworkEntries[i])) return result;
    }
    SuiteTableEntry* terminator = FindImportTerminator(tables_);
    if (terminator == nullptr) return kNoErr;
    for (SuiteTableEntry* entry = tables_.importEntries; entry != terminator; ++entry) {
        if (HostErr result = ReleaseSuite(*entry)) return result;
    }
    if (terminator->version != kOptionalSuitesMarker) return kNoErr;
    // Only held optional entries are released, and the walk stops once optionalAcquired reaches 0.
    for (SuiteTableEntry* entry = terminator + 1; optionalAcquired > 0 && entry->name != nullptr;
         ++entry) {
        if (!entry->slot || entry->slot.Load() == nullptr) continue;
        if (HostErr result = ReleaseSuite(*entry)) return result;
        --optionalAcquired;
    }
    return kNoErr;
}

// Returns the first import entry with a null name, or null when there is no import table.
SuiteTableEntry* FindImportTerminator(const SuiteTableSet& tables)
{
    if (tables.importEntries == nullptr) return nullptr;
    SuiteTableEntry* entry = tables.importEntries;
    while (entry->name != nullptr) ++entry;
    return entry;
}

}  // namespace framework
