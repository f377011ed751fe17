/*
 * Serves the basic acquire/release suite to plugins through the current host's registry, which
 * checks offers, hands out tables, counts holds and logs every try. A name with no offer entry is
 * offered at every version. Refuse leaves an empty list, so every version fails. An offered name
 * without a table gets a placeholder whose operations are all null. The try log lets callers read
 * back which versions were asked for and released, in call order.
 */
#include "hostsim/SuiteRegistry.h"

#include <algorithm>

#include "HostLog.h"
#include "SuiteImpl.h"
#include "hostsim/HostApp.h"

namespace hostsim {

namespace {

// Handed out for every suite name this host does not implement: every operation is null.
const void* const kPlaceholderTable[256] = {};

// Writes one host log line with the suite name, the version and the result.
void LogSuiteCall(HostApp* host, const char* call, const char* name, std::int32_t version,
                  HostErr result)
{
    LogCall(*host, call, {{"name", name}, {"version", version}}, result);
}

HostErr AcquireSuite(const char* name, std::int32_t version, const void** suite)
{
    HostApp* host = HostApp::Current();
    // These early failures reach neither the registry nor the log, so they leave no trace in the
    // try log.
    if (host == nullptr || name == nullptr || suite == nullptr) return kBadParameterErr;
    const HostErr result = host->Suites().Acquire(name, version, suite);
    LogSuiteCall(host, "AcquireSuite", name, version, result);
    return result;
}

HostErr ReleaseSuite(const char* name, std::int32_t version)
{
    HostApp* host = HostApp::Current();
    // Same early exit as AcquireSuite: nothing is recorded.
    if (host == nullptr || name == nullptr) return kBadParameterErr;
    const HostErr result = host->Suites().Release(name, version);
    LogSuiteCall(host, "ReleaseSuite", name, version, result);
    return result;
}

}  // namespace

// One static table shared by every caller; it routes to the file-local functions above.
const BasicSuite* SuiteRegistry::Basic()
{
    static const BasicSuite basic = {&AcquireSuite, &ReleaseSuite};
    return &basic;
}

// Replaces any earlier list for the name; an empty list acts like Refuse.
void SuiteRegistry::Offer(const std::string& name, std::vector<std::int32_t> versions)
{
    offers_[name] = std::move(versions);
}

void SuiteRegistry::Refuse(const std::string& name) { offers_[name].clear(); }

// *suite is cleared first, so a refused acquire leaves the caller with null.
HostErr SuiteRegistry::Acquire(const char* name, std::int32_t version, const void** suite)
{
    *suite = nullptr;
    // Default true: names never passed to Offer or Refuse accept any version.
    bool offered = true;
    auto it = offers_.find(name);
    if (it != offers_.end()) {
        offered = std::find(it->second.begin(), it->second.end(), version) != it->second.end();
    }
    const HostErr result = offered ? kNoErr : kSuiteNotFoundErr;
    if (offered) {
        const void* table = Table(name);
        *suite = table != nullptr ? table : static_cast<const void*>(kPlaceholderTable);
        // Holds are counted per name and version pair; a refused acquire adds none.
        ++held_[{name, version}];
    }
    // Every attempt is logged, refusals included, with release set to false.
    tries_.push_back({name, version, result, false});
    return result;
}

// Only a pair with a positive hold count can be released; an extra release answers
// kBadParameterErr but is still logged.
HostErr SuiteRegistry::Release(const char* name, std::int32_t version)
{
    HostErr result = kBadParameterErr;
    auto it = held_.find({name, version});
    if (it != held_.end() && it->second > 0) {
        // The pair is erased at zero, so held_ contains only live holds.
        if (--it->second == 0) held_.erase(it);
        result = kNoErr;
    }
    tries_.push_back({name, version, result, true});
    return result;
}

// Versions come in call order with duplicates kept, and the name must match exactly.
std::vector<std::int32_t> SuiteRegistry::Versions(std::string_view name, bool releases) const
{
    std::vector<std::int32_t> versions;
    for (const SuiteTry& t : tries_) {
        if (t.release == releases && t.name == name) versions.push_back(t.version);
    }
    return versions;
}

std::vector<std::int32_t> SuiteRegistry::TriedVersions(std::string_view name) const
{
    return Versions(name, false);
}

std::vector<std::int32_t> SuiteRegistry::ReleasedVersions(std::string_view name) const
{
    return Versions(name, true);
}

// Sums every hold. Acquiring A at version 1 twice and B at version 2 once gives 3.
int SuiteRegistry::HeldCount() const
{
    int n = 0;
    for (const auto& [key, count] : held_) n += count;
    return n;
}

// Linear scan by exact name over a static table built on first use. Unknown names give null, and
// Acquire then substitutes the placeholder.
const void* SuiteRegistry::Table(std::string_view name)
{
    struct Entry {
        const char* name;
        const void* (*table)();
    };
// Each entry pairs a suite's kName with a lambda that calls the impl table function on each
// lookup.
#define HOSTSIM_SUITE(S, fn)                                          \
    {                                                                 \
        S::kName, [] { return static_cast<const void*>(impl::fn()); } \
    }
    static const Entry entries[] = {
        HOSTSIM_SUITE(AccessSuite, AccessTable),
        HOSTSIM_SUITE(PluginSuite, PluginTable),
        HOSTSIM_SUITE(NotifierSuite, NotifierTable),
        HOSTSIM_SUITE(UserSuite, UserTable),
        HOSTSIM_SUITE(FoldersSuite, FoldersTable),
        HOSTSIM_SUITE(FilePathSuite, FilePathTable),
        HOSTSIM_SUITE(UnicodeStringSuite, UnicodeStringTable),
        HOSTSIM_SUITE(MenuSuite, MenuTable),
        HOSTSIM_SUITE(ToolSuite, ToolTable),
        HOSTSIM_SUITE(AnnotatorSuite, AnnotatorTable),
        HOSTSIM_SUITE(AnnotatorDrawerSuite, AnnotatorDrawerTable),
        HOSTSIM_SUITE(UndoSuite, UndoTable),
        HOSTSIM_SUITE(PanelSuite, PanelTable),
        HOSTSIM_SUITE(PanelFlyoutMenuSuite, PanelFlyoutMenuTable),
        HOSTSIM_SUITE(TimerSuite, TimerTable),
        HOSTSIM_SUITE(UserInterfaceThemeSuite, ThemeTable),
        HOSTSIM_SUITE(ActionManagerSuite, ActionManagerTable),
        HOSTSIM_SUITE(PlacedSuite, PlacedTable),
        HOSTSIM_SUITE(DataFilterSuite, DataFilterTable),
        HOSTSIM_SUITE(ImageOptimizationSuite, ImageOptimizationTable),
        HOSTSIM_SUITE(CsxsExtensionSuite, CsxsExtensionTable),
        HOSTSIM_SUITE(ContextSuite, ContextTable),
        HOSTSIM_SUITE(StringFormatUtilsSuite, StringFormatUtilsTable),
        HOSTSIM_SUITE(DocumentSuite, DocumentTable),
        HOSTSIM_SUITE(DocumentListSuite, DocumentListTable),
        HOSTSIM_SUITE(DocumentViewSuite, DocumentViewTable),
        HOSTSIM_SUITE(ArtboardSuite, ArtboardTable),
        HOSTSIM_SUITE(LayerSuite, LayerTable),
        HOSTSIM_SUITE(ArtSuite, ArtTable),
        HOSTSIM_SUITE(PathSuite, PathTable),
        HOSTSIM_SUITE(PathStyleSuite, PathStyleTable),
        HOSTSIM_SUITE(GroupSuite, GroupTable),
        HOSTSIM_SUITE(MatchingArtSuite, MatchingArtTable),
        HOSTSIM_SUITE(TransformArtSuite, TransformArtTable),
        HOSTSIM_SUITE(HitTestSuite, HitTestTable),
        HOSTSIM_SUITE(ArtStyleSuite, ArtStyleTable),
        HOSTSIM_SUITE(ArtStyleParserSuite, ArtStyleParserTable),
        HOSTSIM_SUITE(DictionarySuite, DictionaryTable),
        HOSTSIM_SUITE(EntrySuite, EntryTable),
        HOSTSIM_SUITE(LiveEffectSuite, LiveEffectTable),
        HOSTSIM_SUITE(BeautifulStrokesSuite, BeautifulStrokesTable),
        HOSTSIM_SUITE(SymbolSuite, SymbolTable),
        HOSTSIM_SUITE(PatternSuite, PatternTable),
        HOSTSIM_SUITE(TextFrameSuite, TextFrameTable),
        HOSTSIM_SUITE(FontSuite, FontTable),
        HOSTSIM_SUITE(DocumentTextResourcesSuite, DocumentTextResourcesTable),
        HOSTSIM_SUITE(CharStyleSuite, CharStyleTable),
        HOSTSIM_SUITE(CharFeaturesSuite, CharFeaturesTable),
        HOSTSIM_SUITE(TextRangeSuite, TextRangeTable),
        HOSTSIM_SUITE(AteTextPaintSuite, AteTextPaintTable),
    };
#undef HOSTSIM_SUITE
    for (const Entry& e : entries) {
        if (name == e.name) return e.table();
    }
    return nullptr;
}

}  // namespace hostsim
