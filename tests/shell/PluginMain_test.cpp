// The exported entry point with the plug-in object behind it, driven like the host drives it,
// against the stand-in host's suites.

#include "shell/PluginMain.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "hostaccess/HostSuites.h"
#include "hostsim/HostApp.h"
#include "platform/Control.h"
#include "plugin/Sorvane.h"
#include "shell/SuiteTables.h"

namespace {

constexpr const char* kArtSuite = "AI Art Suite";

class PluginMainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::control::Reset();
        SaveTableVersions();
        framework::suiteUseCount = 0;
        gSorvane = nullptr;
        platform::control::SetAllocationFault(false);
        sCsxsExtension = nullptr;
    }

    void TearDown() override
    {
        if (globals_ != nullptr) Send(kCallerInterface, kSelectorShutdown);
        platform::control::SetAllocationFault(false);
        RestoreTableVersions();
        framework::suiteUseCount = 0;
        sBasic = nullptr;
    }

    // The entries' versions change as they are acquired; every test starts from the list's.
    void SaveTableVersions()
    {
        for (const auto& entry : gFrameworkSuiteTable) versions_.push_back(entry.version);
        for (const auto& entry : gImportSuiteTable) versions_.push_back(entry.version);
    }
    void RestoreTableVersions()
    {
        std::size_t i = 0;
        for (auto& entry : gFrameworkSuiteTable) entry.version = versions_[i++];
        for (auto& entry : gImportSuiteTable) entry.version = versions_[i++];
    }

    template <class M = NotifierMessage>
    HostErr Send(const char* caller, const char* selector, M message = M{})
    {
        message.d.self = host_.PluginReference();
        message.d.globals = globals_;
        message.d.basic = host_.Basic();
        const HostErr result = PluginMain(caller, selector, &message);
        globals_ = message.d.globals;
        return result;
    }

    Sorvane* Plugin() const { return static_cast<Sorvane*>(globals_); }
    const hostsim::SuiteRegistry& Suites() const { return host_.Suites(); }

    hostsim::HostApp host_;
    void* globals_ = nullptr;
    std::vector<int32_t> versions_;
};

TEST_F(PluginMainTest, StartupCreatesTheObjectOnceAndShutdownDeletesIt)
{
    ASSERT_EQ(Send(kCallerInterface, kSelectorStartup), kNoErr);
    ASSERT_NE(Plugin(), nullptr);
    EXPECT_STREQ(Plugin()->name, "Sorvane");
    EXPECT_EQ(Plugin()->pluginRef, host_.PluginReference());
    EXPECT_EQ(sBasic, host_.Basic());

    // The base start-up ran once, although the start-up message also passes the router.
    EXPECT_EQ(host_.pluginName, "Sorvane");
    ASSERT_EQ(host_.notifiers.size(), 2u);
    EXPECT_EQ(host_.notifiers[0].name, "Sorvane App Started Notifier");
    EXPECT_EQ(host_.notifiers[1].name, "Sorvane Application Shutdown Notifier");
    EXPECT_EQ(host_.keepLoadedLocks, 1);
    EXPECT_EQ(host_.HeldSuiteCount(), static_cast<int>(kFrameworkSuiteCount + kImportSuiteCount));
    EXPECT_NE(sArt, nullptr);

    gSorvane = Plugin();
    EXPECT_EQ(Send(kCallerInterface, kSelectorShutdown), kNoErr);
    EXPECT_EQ(globals_, nullptr);
    EXPECT_EQ(gSorvane, nullptr);
    EXPECT_EQ(host_.HeldSuiteCount(), 0);
    EXPECT_EQ(sArt, nullptr);

    // Without an object every message is answered 0, shut-down included.
    EXPECT_EQ(Send<ToolMessage>(kCallerTool, kSelectorSelect), kNoErr);
    EXPECT_EQ(Send(kCallerInterface, kSelectorShutdown), kNoErr);
}

TEST_F(PluginMainTest, FailedAllocationAnswersOutOfMemoryAndLeavesNoObject)
{
    platform::control::SetAllocationFault(true);
    EXPECT_EQ(Send(kCallerInterface, kSelectorStartup), kOutOfMemoryErr);
    EXPECT_EQ(globals_, nullptr);
    EXPECT_TRUE(host_.SuiteTries().empty());
    EXPECT_EQ(Send<ToolMessage>(kCallerTool, kSelectorMouseDown), kNoErr);
}

const framework::SuiteTableEntry* ImportEntry(const char* name)
{
    for (const auto& entry : gImportSuiteTable) {
        if (entry.name != nullptr && std::strcmp(entry.name, name) == 0) return &entry;
    }
    return nullptr;
}

// A host that offers "AI Art Suite" only in version 19: tries 21, 20, 19; the entry holds 19 and
// the release hands back 19.
TEST_F(PluginMainTest, SuiteOfferedOnlyTwoVersionsBelowIsFound)
{
    host_.OfferSuite(kArtSuite, {19});
    ASSERT_EQ(Send(kCallerInterface, kSelectorStartup), kNoErr);
    EXPECT_EQ(Suites().TriedVersions(kArtSuite), (std::vector<int32_t>{21, 20, 19}));
    const framework::SuiteTableEntry* art = ImportEntry(kArtSuite);
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->version, 19);

    Send(kCallerInterface, kSelectorShutdown);
    EXPECT_EQ(Suites().ReleasedVersions(kArtSuite), std::vector<int32_t>{19});
}

// Offered only at v+3: six tries, start-up fails with the last code, the object is deleted, what
// was acquired is handed back, and later messages find no object.
TEST_F(PluginMainTest, SuiteOfferedOnlyThreeVersionsAboveFailsTheStartup)
{
    host_.OfferSuite(kArtSuite, {24});
    EXPECT_EQ(Send(kCallerInterface, kSelectorStartup), kSuiteNotFoundErr);
    EXPECT_EQ(Suites().TriedVersions(kArtSuite), (std::vector<int32_t>{21, 20, 19, 18, 22, 23}));
    ASSERT_NE(ImportEntry(kArtSuite), nullptr);
    EXPECT_EQ(ImportEntry(kArtSuite)->version, 23);  // the last version tried
    EXPECT_EQ(globals_, nullptr);
    EXPECT_EQ(gSorvane, nullptr);
    EXPECT_EQ(host_.HeldSuiteCount(), 0);
    EXPECT_EQ(sAccess, nullptr);
    EXPECT_EQ(framework::suiteUseCount, 0);
    // Nothing after the missing suite was asked for.
    EXPECT_TRUE(Suites().TriedVersions("AI Path Suite").empty());

    EXPECT_EQ(Send<ToolMessage>(kCallerTool, kSelectorSelect), kNoErr);
    EXPECT_EQ(Send(kCallerNotifier, kSelectorNotify), kNoErr);
}

TEST_F(PluginMainTest, MessagesNotHandledAreAnsweredZero)
{
    ASSERT_EQ(Send(kCallerInterface, kSelectorStartup), kNoErr);
    const struct {
        const char* caller;
        const char* selector;
    } cases[] = {{"AI Tool", "AI Mouse Drag"}, {"SP Properties", "Acquire"},
                 {"AI Filter", "AI Go"},       {"AI Annotation", "AI Something"},
                 {"Nobody", "Nothing"},        {"AI Tool", "AI Mouse Up"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Send<ToolMessage>(c.caller, c.selector), kNoErr)
            << c.caller << " / " << c.selector;
    }
    EXPECT_EQ(Plugin()->lastError, kNoErr);
}

// "AI Annotation" reaches the draw and invalidate handlers only through Message's fallback;
// their codes come back and are reported.
TEST_F(PluginMainTest, AnnotationMessagesReachTheirHandlers)
{
    ASSERT_EQ(Send(kCallerInterface, kSelectorStartup), kNoErr);
    Plugin()->annotationRect = ViewRect{1, 2, 3, 4};
    EXPECT_EQ(Send<AnnotatorMessage>(kCallerAnnotation, kSelectorInvalidate), kNoErr);
    ASSERT_EQ(host_.invalidatedRects.size(), 1u);
    EXPECT_EQ(host_.invalidatedRects[0].left, 1);
    EXPECT_EQ(host_.invalidatedRects[0].bottom, 4);

    // A host that refuses the rectangle: its code comes back and is reported.
    AnnotatorSuite refusing = *sAnnotator;
    refusing.InvalAnnotationRect = [](DocumentViewHandle, const ViewRect*) -> HostErr {
        return kBadParameterErr;
    };
    const AnnotatorSuite* acquired = sAnnotator;
    sAnnotator = &refusing;
    EXPECT_EQ(Send<AnnotatorMessage>(kCallerAnnotation, kSelectorInvalidate), kBadParameterErr);
    EXPECT_EQ(Plugin()->lastError, kBadParameterErr);
    sAnnotator = acquired;

    // The draw runs the tool preview in mode 0 only (the preview clears the flags first).
    Plugin()->annotator = new Annotator();
    for (AnnotatorMode mode :
         {kModeToolPreview, kModeCommandPreview, kModeAfterCommit, kModeIdle}) {
        Plugin()->annotator->mode = mode;
        Plugin()->annotator->previewFlags.resultReady = 1;
        EXPECT_EQ(Send<AnnotatorMessage>(kCallerAnnotation, kSelectorDraw), kNoErr);
        EXPECT_EQ(Plugin()->annotator->previewFlags.resultReady, mode == kModeToolPreview ? 0 : 1)
            << mode;
    }
}

TEST_F(PluginMainTest, ApplicationStartedNotifierRunsThePostStartup)
{
    ASSERT_EQ(Send(kCallerInterface, kSelectorStartup), kNoErr);
    // The loader counts no optional suites: the panels' extension suite is not held yet.
    EXPECT_EQ(sCsxsExtension, nullptr);
    EXPECT_TRUE(Suites().TriedVersions("AI CSXS Extension Suite").empty());

    NotifierMessage message;
    message.notifier = Plugin()->appStartedNotifier;
    EXPECT_EQ(Send(kCallerNotifier, kSelectorNotify, message), kNoErr);
    EXPECT_NE(sCsxsExtension, nullptr);
    EXPECT_EQ(Suites().TriedVersions("AI CSXS Extension Suite"), std::vector<int32_t>{4});
    EXPECT_EQ(host_.cursorManagers.size(), 1u);
    EXPECT_NE(Plugin()->cursorResourceManager, nullptr);
    EXPECT_EQ(host_.charFeatures.size(), 3u);
    EXPECT_NE(Plugin()->oLabelCharFeatures, nullptr);

    // The suite the loader does not know is handed back with the object.
    Send(kCallerInterface, kSelectorShutdown);
    EXPECT_EQ(sCsxsExtension, nullptr);
    EXPECT_EQ(Suites().ReleasedVersions("AI CSXS Extension Suite"), std::vector<int32_t>{4});
    EXPECT_EQ(host_.HeldSuiteCount(), 0);
}

TEST_F(PluginMainTest, MissingExtensionSuiteDoesNotFailThePostStartup)
{
    host_.RefuseSuite("AI CSXS Extension Suite");
    ASSERT_EQ(Send(kCallerInterface, kSelectorStartup), kNoErr);
    NotifierMessage message;
    message.notifier = Plugin()->appStartedNotifier;
    EXPECT_EQ(Send(kCallerNotifier, kSelectorNotify, message), kNoErr);
    EXPECT_EQ(sCsxsExtension, nullptr);
    EXPECT_EQ(Suites().TriedVersions("AI CSXS Extension Suite").size(), 6u);
    EXPECT_EQ(Plugin()->AcquireOptionalSuites(), kSuiteNotFoundErr);
}

TEST_F(PluginMainTest, ReloadKeepsTheLoaderAndUnloadThenReloadRebuildsIt)
{
    ASSERT_EQ(Send(kCallerInterface, kSelectorStartup), kNoErr);
    Plugin()->startupMessage = "message";
    Plugin()->toolId = 23;
    const std::size_t calls = host_.SuiteTries().size();

    EXPECT_EQ(Send<AccessMessage>(kCallerAccess, kSelectorReload), kNoErr);
    EXPECT_TRUE(Plugin()->startupMessage.empty());
    EXPECT_EQ(Plugin()->toolId, 23);
    EXPECT_EQ(Plugin()->appStartedNotifier, nullptr);
    EXPECT_EQ(host_.SuiteTries().size(), calls);

    EXPECT_EQ(Send<AccessMessage>(kCallerAccess, kSelectorUnload), kNoErr);
    EXPECT_FALSE(Plugin()->HasSuiteLoader());
    EXPECT_EQ(host_.HeldSuiteCount(), 0);
    // Without a loader nothing is routed: a menu suite put in place is not asked.
    static int updateFlagQueries = 0;
    updateFlagQueries = 0;
    MenuSuite counting{};
    counting.GetUpdateFlags = [](int32_t* flags) -> HostErr {
        ++updateFlagQueries;
        *flags = 0;
        return kNoErr;
    };
    sMenu = &counting;
    EXPECT_EQ(Send<MenuMessage>(kCallerMenu, kSelectorUpdateMenuItem), kNoErr);
    EXPECT_EQ(updateFlagQueries, 0);

    EXPECT_EQ(Send<AccessMessage>(kCallerAccess, kSelectorReload), kNoErr);
    EXPECT_TRUE(Plugin()->HasSuiteLoader());
    EXPECT_NE(sArt, nullptr);
    sMenu = &counting;
    EXPECT_EQ(Send<MenuMessage>(kCallerMenu, kSelectorUpdateMenuItem), kNoErr);
    EXPECT_EQ(updateFlagQueries, 1);
}

TEST_F(PluginMainTest, MessageWithoutRecordIsRefused)
{
    EXPECT_EQ(PluginMain(kCallerInterface, kSelectorStartup, nullptr), kBadParameterErr);
}

// The panel's flyout callback gets no object argument: it reaches the object while one exists
// and, once shut-down has deleted it, neither the deleted object nor the host.
TEST_F(PluginMainTest, CallbacksDoNothingWithoutTheObject)
{
    ASSERT_EQ(Send(kCallerInterface, kSelectorStartup), kNoErr);
    gSorvane = Plugin();
    Plugin()->lastToolGroup = 0;
    Plugin()->lastToolIndex = 0;
    Plugin()->styleDialogForCommand = 1;
    Plugin()->styleDialogSource = 0;
    OnPanelFlyoutMenu(nullptr, 1);  // item 1: the drawing-style dialog of the last tool
    EXPECT_EQ(Plugin()->styleDialogForCommand, 0);
    EXPECT_EQ(Plugin()->styleDialogSource, 1);

    ASSERT_EQ(Send(kCallerInterface, kSelectorShutdown), kNoErr);
    ASSERT_EQ(gSorvane, nullptr);
    const std::size_t calls = host_.LogLines().size();
    const std::size_t tries = host_.SuiteTries().size();
    const std::size_t notifiers = host_.notifiers.size();
    OnPanelFlyoutMenu(nullptr, 1);
    EXPECT_EQ(host_.LogLines().size(), calls);
    EXPECT_EQ(host_.SuiteTries().size(), tries);
    EXPECT_EQ(host_.notifiers.size(), notifiers);
    EXPECT_TRUE(platform::control::MessageBoxes().empty());
}

// The module exports the entry point and the version and nothing of the plug-in's insides.
TEST_F(PluginMainTest, ModuleExportsExactlyTheEntryAndTheVersion)
{
#ifdef SORVANE_PLUGIN_PATH
    const std::string command = std::string("nm -D --defined-only \"") + SORVANE_PLUGIN_PATH + "\"";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<std::string> symbols;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        const std::size_t space = text.rfind(' ');
        symbols.push_back(space == std::string::npos ? text : text.substr(space + 1));
    }
    ASSERT_EQ(pclose(pipe), 0);
    std::sort(symbols.begin(), symbols.end());
    EXPECT_EQ(symbols, (std::vector<std::string>{"PluginMain", "sorvaneVersion"}));
#else
    GTEST_SKIP() << "the harness and the plug-in module are not built";
#endif
}

}  // namespace
