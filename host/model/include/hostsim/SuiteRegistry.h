#pragma once
// The suites the host hands out through its basic suite, by name and version. By default every
// suite is offered at whatever version is asked: the suites this host implements with their
// tables, every other name with an empty placeholder table (all operations null). An offer
// limits a name to the listed versions; a refusal refuses it. Every acquisition and release is
// recorded.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/Sdk.h"

namespace hostsim {

// One acquisition or release of a suite through the basic suite.
struct SuiteTry {
    std::string name;
    std::int32_t version = 0;
    HostErr result = kNoErr;
    bool release = false;
};

class SuiteRegistry {
public:
    // The basic suite: its operations reach the current host (HostApp::Current) and are logged.
    static const BasicSuite* Basic();
    // The table of a suite this host implements, or null for any other name.
    static const void* Table(std::string_view name);

    void Offer(const std::string& name, std::vector<std::int32_t> versions);
    void Refuse(const std::string& name);

    // One acquisition: the suite's table (or the placeholder) when the name is offered at the
    // version, else kSuiteNotFoundErr.
    HostErr Acquire(const char* name, std::int32_t version, const void** suite);
    // One release: kBadParameterErr when the suite is not held at that version.
    HostErr Release(const char* name, std::int32_t version);

    // Every acquisition and release, in order.
    const std::vector<SuiteTry>& Tries() const { return tries_; }
    // The versions asked for in the acquisitions (or given back in the releases) of one name,
    // in order.
    std::vector<std::int32_t> TriedVersions(std::string_view name) const;
    std::vector<std::int32_t> ReleasedVersions(std::string_view name) const;
    // Suites acquired and not yet released, by (name, version).
    int HeldCount() const;

private:
    std::vector<std::int32_t> Versions(std::string_view name, bool releases) const;

    std::map<std::string, std::vector<std::int32_t>> offers_;  // empty vector: refused
    std::vector<SuiteTry> tries_;
    std::map<std::pair<std::string, std::int32_t>, int> held_;
};

}  // namespace hostsim
