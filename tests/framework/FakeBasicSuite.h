#pragma once
// A tiny stand-in for the host's basic suite, header-only so that every test program can use it:
// it offers suites by (name, version), records every acquisition and release, and hands out
// either a suite the test provided or a zero-filled block (for suites nothing calls). Also small
// recording fakes of the suites the framework and the plug-in's start-up call.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/SuiteLoader.h"
#include "sdk/Sdk.h"

namespace fakehost {

struct SuiteCall {
    std::string name;
    int32_t version = 0;
    bool release = false;
    HostErr result = kNoErr;
};

struct NotifierCall {
    std::string name;
    std::string type;
};

struct State {
    // Offered (name -> versions). A name without an entry is not offered at all.
    std::map<std::string, std::set<int32_t>> offered;
    // Suites the test provides; other offered suites get a zero-filled block.
    std::map<std::string, const void*> provided;
    std::vector<SuiteCall> calls;
    std::map<std::string, int> held;  // acquisitions minus releases, per name

    // Recordings of the fake suites.
    std::vector<std::string> pluginNames;
    std::vector<NotifierCall> notifiers;
    int accessAcquires = 0;
    int accessReleases = 0;
    int cursorManagers = 0;
    int charFeatures = 0;
    std::vector<ViewRect> invalidatedRects;
    HostErr invalidateResult = kNoErr;
    std::vector<int32_t> cursors;
    int updateFlagQueries = 0;

    std::vector<std::unique_ptr<std::vector<unsigned char>>> blocks;
    std::intptr_t nextHandle = 0x1000;
};

inline State& Host()
{
    static State state;
    return state;
}

inline void Reset() { Host() = State{}; }

template <class H>
H NewHandle()
{
    return reinterpret_cast<H>(Host().nextHandle += 16);
}

inline HostErr AcquireSuite(const char* name, int32_t version, const void** suite)
{
    State& host = Host();
    const std::string key = name != nullptr ? name : "";
    auto offer = host.offered.find(key);
    const bool found = offer != host.offered.end() && offer->second.count(version) != 0;
    host.calls.push_back({key, version, false, found ? kNoErr : kSuiteNotFoundErr});
    if (!found) return kSuiteNotFoundErr;
    auto provided = host.provided.find(key);
    if (provided != host.provided.end()) {
        *suite = provided->second;
    } else {
        host.blocks.push_back(std::make_unique<std::vector<unsigned char>>(4096, 0));
        *suite = host.blocks.back()->data();
    }
    ++host.held[key];
    return kNoErr;
}

inline HostErr ReleaseSuite(const char* name, int32_t version)
{
    State& host = Host();
    const std::string key = name != nullptr ? name : "";
    host.calls.push_back({key, version, true, kNoErr});
    --host.held[key];
    return kNoErr;
}

inline const BasicSuite* Basic()
{
    static const BasicSuite basic{AcquireSuite, ReleaseSuite};
    return &basic;
}

// Offers name at the given versions (added to earlier offers).
inline void Offer(const std::string& name, const std::set<int32_t>& versions)
{
    Host().offered[name].insert(versions.begin(), versions.end());
}

// Offers only these versions of name, replacing earlier offers.
inline void OfferOnly(const std::string& name, const std::set<int32_t>& versions)
{
    Host().offered[name] = versions;
}

// Offers every entry of the tables (framework, import and behind the terminator) at the version
// it holds now.
inline void OfferTables(const framework::SuiteTableSet& tables)
{
    for (std::size_t i = 0; i < tables.frameworkCount; ++i) {
        Offer(tables.frameworkEntries[i].name, {tables.frameworkEntries[i].version});
    }
    const framework::SuiteTableEntry* entry = tables.importEntries;
    for (int part = 0; part < 2; ++part, ++entry) {
        for (; entry->name != nullptr; ++entry) Offer(entry->name, {entry->version});
    }
}

// Acquisitions (not releases) of name in call order: the versions tried.
inline std::vector<int32_t> Tries(const std::string& name)
{
    std::vector<int32_t> versions;
    for (const SuiteCall& call : Host().calls) {
        if (!call.release && call.name == name) versions.push_back(call.version);
    }
    return versions;
}

// Releases of name in call order: the versions released.
inline std::vector<int32_t> Releases(const std::string& name)
{
    std::vector<int32_t> versions;
    for (const SuiteCall& call : Host().calls) {
        if (call.release && call.name == name) versions.push_back(call.version);
    }
    return versions;
}

// Number of acquisitions minus releases over all suites.
inline int HeldCount()
{
    int count = 0;
    for (const auto& [name, n] : Host().held) count += n;
    return count;
}

inline int ReleaseCount()
{
    int count = 0;
    for (const SuiteCall& call : Host().calls) count += call.release ? 1 : 0;
    return count;
}

// ---- Recording fakes of the suites the framework and the start-up call.

inline const AccessSuite kAccessSuite{[](PluginRef, AccessRef* access) -> HostErr {
                                          ++Host().accessAcquires;
                                          *access = NewHandle<AccessRef>();
                                          return kNoErr;
                                      },
                                      [](AccessRef) -> HostErr {
                                          ++Host().accessReleases;
                                          return kNoErr;
                                      }};

inline const PluginSuite kPluginSuite{
    [](PluginRef, const char* name) -> HostErr {
        Host().pluginNames.push_back(name);
        return kNoErr;
    },
    [](PluginRef, std::string* name) -> HostErr {
        *name = Host().pluginNames.empty() ? "" : Host().pluginNames.back();
        return kNoErr;
    }};

inline const NotifierSuite kNotifierSuite{
    [](PluginRef, const char* name, const char* type, NotifierHandle* notifier) -> HostErr {
        Host().notifiers.push_back({name, type});
        *notifier = NewHandle<NotifierHandle>();
        return kNoErr;
    }};

inline const UserSuite kUserSuite{[](const UnicodeString&) -> HostErr { return kNoErr; },
                                  [](PluginRef, CursorResourceManager* manager) -> HostErr {
                                      ++Host().cursorManagers;
                                      *manager = NewHandle<CursorResourceManager>();
                                      return kNoErr;
                                  },
                                  [](CursorResourceManager) -> HostErr { return kNoErr; },
                                  [](int32_t cursorId, CursorResourceManager) -> HostErr {
                                      Host().cursors.push_back(cursorId);
                                      return kNoErr;
                                  }};

inline const AnnotatorSuite kAnnotatorSuite{
    [](PluginRef, const char*, AnnotatorHandle* annotator) -> HostErr {
        *annotator = NewHandle<AnnotatorHandle>();
        return kNoErr;
    },
    [](AnnotatorHandle, bool) -> HostErr { return kNoErr; },
    [](DocumentViewHandle, const ViewRect* rect) -> HostErr {
        Host().invalidatedRects.push_back(*rect);
        return Host().invalidateResult;
    }};

inline const MenuSuite kMenuSuite{
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, [](int32_t* flags) -> HostErr {
        ++Host().updateFlagQueries;
        *flags = 0;
        return kNoErr;
    }};

inline const CharFeaturesSuite kCharFeaturesSuite{[](CharFeaturesRef* features) -> HostErr {
                                                      ++Host().charFeatures;
                                                      *features = NewHandle<CharFeaturesRef>();
                                                      return kNoErr;
                                                  },
                                                  [](CharFeaturesRef) -> HostErr { return kNoErr; },
                                                  nullptr,
                                                  nullptr,
                                                  nullptr,
                                                  nullptr,
                                                  nullptr,
                                                  nullptr};

// Registers the recording fakes above for their suite names (each still needs an offer).
inline void ProvideRecordingSuites()
{
    State& host = Host();
    host.provided[AccessSuite::kName] = &kAccessSuite;
    host.provided[PluginSuite::kName] = &kPluginSuite;
    host.provided[NotifierSuite::kName] = &kNotifierSuite;
    host.provided[UserSuite::kName] = &kUserSuite;
    host.provided[AnnotatorSuite::kName] = &kAnnotatorSuite;
    host.provided[MenuSuite::kName] = &kMenuSuite;
    host.provided[CharFeaturesSuite::kName] = &kCharFeaturesSuite;
}

}  // namespace fakehost
