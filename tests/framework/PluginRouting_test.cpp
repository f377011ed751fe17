// The framework's Plugin base: routing of caller / selector pairs to the slots, the base answers,
// the base start-up, the keep-loaded lock and the error report.

#include "framework/Plugin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/FrameworkSuites.h"
#include "hostsim/HostApp.h"
#include "platform/Control.h"

namespace {

// Records which routed slot a message reached.
class RecordingPlugin : public framework::Plugin {
public:
    using Plugin::Plugin;
    // Number of the last handler reached, or -1; each test resets it before sending a message.
    int slot = -1;
    // Counts RetryOptionalSuites calls, so a test can see when the base calls it around routing.
    int retries = 0;

// Each RECORD line overrides one handler so it stores its number in slot and answers kNoErr. The
// numbers match the slot column of kRouteCases.
#define RECORD(type, name, number) \
    HostErr name(type) override    \
    {                              \
        slot = number;             \
        return kNoErr;             \
    }
    // Numbers 11 and 13 to 18 belong to no handler here; 4 and 5 are the start-up and shutdown
    // overrides below.
    RECORD(AccessMessage*, UnloadPlugin, 7)
    RECORD(AccessMessage*, ReloadPlugin, 8)
    RECORD(void*, AcquireProperty, 9)
    RECORD(void*, ReleaseProperty, 10)
    RECORD(void*, PurgeCache, 12)
    RECORD(NotifierMessage*, Notify, 19)
    RECORD(void*, DoAction, 20)
    RECORD(MenuMessage*, GoMenuItem, 21)
    RECORD(MenuMessage*, UpdateMenuItem, 22)
    RECORD(void*, FilterGetParameters, 23)
    RECORD(void*, FilterGo, 24)
    RECORD(void*, PluginGroupNotifyEdits, 25)
    RECORD(void*, PluginGroupUpdate, 26)
    RECORD(void*, FileFormatGetParameters, 27)
    RECORD(void*, FileFormatGo, 28)
    RECORD(void*, FileFormatCheck, 29)
    RECORD(void*, FileFormatUpdate, 30)
    RECORD(void*, FileFormatDoAction, 31)
    RECORD(ToolMessage*, EditToolOptions, 32)
    RECORD(ToolMessage*, TrackToolCursor, 33)
    RECORD(ToolMessage*, ToolMouseDown, 34)
    RECORD(ToolMessage*, ToolMouseDrag, 35)
    RECORD(ToolMessage*, ToolMouseUp, 36)
    RECORD(ToolMessage*, SelectTool, 37)
    RECORD(ToolMessage*, DeselectTool, 38)
    RECORD(ToolMessage*, ReselectTool, 39)
    RECORD(ToolMessage*, DecreaseDiameter, 40)
    RECORD(ToolMessage*, IncreaseDiameter, 41)
    RECORD(void*, LiveEffectEditParameters, 42)
    RECORD(void*, LiveEffectGoLive, 43)
    RECORD(void*, LiveEffectInterpolateParameters, 44)
    RECORD(void*, LiveEffectInputType, 45)
    RECORD(void*, LiveEffectConvertColorSpace, 46)
    RECORD(void*, LiveEffectScaleParameters, 47)
    RECORD(void*, LiveEffectAdjustColors, 48)
    RECORD(void*, LiveEffectHandleMerge, 49)
    RECORD(TimerMessage*, GoTimer, 50)
    RECORD(void*, ClipboardGo, 51)
    RECORD(void*, ClipboardCanCopy, 52)
    RECORD(void*, ClipboardClone, 53)
    RECORD(void*, ClipboardDispose, 54)
    RECORD(void*, WriteWorkspace, 55)
    RECORD(void*, RestoreWorkspace, 56)
    RECORD(void*, DefaultWorkspace, 57)
#undef RECORD

    HostErr PostStartupPlugin() override
    {
        // Reached when the app-started notifier fires (see BaseNotifiersGoToTheirOwnSlots).
        slot = 4;
        return kNoErr;
    }
    HostErr ApplicationShutdown() override
    {
        // Reached when the app-shutdown notifier fires.
        slot = 5;
        return kNoErr;
    }
    HostErr RetryOptionalSuites() override
    {
        // Only counts, and touches no loader, so routing goes on whatever the host offers.
        ++retries;
        return kNoErr;
    }
};

struct RouteCase {
    const char* caller;
    const char* selector;
    int slot;  // -1: no slot, the base router answers
};

// Routing depends on both strings. "AI Go" reaches five different slots under five callers, and
// "Do Action" reaches 20 or 31 depending on the caller. The file-format update selector carries
// the suffix " AI140", and annotation pairs get no slot.
const RouteCase kRouteCases[] = {
    {"SP Access", "Unload", 7},
    {"SP Access", "Reload", 8},
    {"SP Properties", "Acquire", 9},
    {"SP Properties", "Release", 10},
    {"SP Cache", "Plug-in Purge", 12},
    {"AI Notifier", "AI Notify", 19},
    {"Action Manager", "Do Action", 20},
    {"AI Menu", "AI Go", 21},
    {"AI Menu", "AI Update", 22},
    {"AI Filter", "AI Get Parameters", 23},
    {"AI Filter", "AI Go", 24},
    {"AI Plugin Group", "AI Notify Edits", 25},
    {"AI Plugin Group", "AI Update", 26},
    {"AI File Format", "AI Get Parameters", 27},
    {"AI File Format", "AI Go", 28},
    {"AI File Format", "AI Check", 29},
    {"AI File Format", "AI Update AI140", 30},
    {"AI File Format", "Do Action", 31},
    {"AI Tool", "AI Edit Options", 32},
    {"AI Tool", "AI Track Cursor", 33},
    {"AI Tool", "AI Mouse Down", 34},
    {"AI Tool", "AI Mouse Drag", 35},
    {"AI Tool", "AI Mouse Up", 36},
    {"AI Tool", "AI Select", 37},
    {"AI Tool", "AI Deselect", 38},
    {"AI Tool", "AI Reselect", 39},
    {"AI Tool", "AI Decrease Diameter", 40},
    {"AI Tool", "AI Increase Diameter", 41},
    {"AI Live Effect", "AI Live Effect Edit Parameters", 42},
    {"AI Live Effect", "AI Live Effect Go Live", 43},
    {"AI Live Effect", "AI Live Effect Interpolate Parameters", 44},
    {"AI Live Effect", "AI Live Effect Input Type", 45},
    {"AI Live Effect", "AI Live Effect Convert Color Space", 46},
    {"AI Live Effect", "AI Live Effect Scale Parameters", 47},
    {"AI Live Effect", "AI Live Effect Adjust Colors", 48},
    {"AI Live Effect", "AI Live Effect Handle Merge", 49},
    {"AI Timer", "AI Go", 50},
    {"AI Clipboard", "AI Go", 51},
    {"AI Clipboard", "AI Can Copy", 52},
    {"AI Clipboard", "AI Clone", 53},
    {"AI Clipboard", "AI Dispose", 54},
    {"Workspace Manager", "Write Workspace", 55},
    {"Workspace Manager", "Restore Workspace", 56},
    {"Workspace Manager", "Default Workspace", 57},
    {"SP Interface", "Startup", -1},
    {"SP Interface", "Shutdown", -1},
    {"AI Annotation", "AI Draw", -1},
    {"AI Annotation", "AI Invalidate", -1},
    {"AI Tool", "AI Unknown", -1},
    {"Nobody", "Nothing", -1},
};

class PluginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // sBasic points at this test's simulated host; the suite slots and suiteUseCount start
        // empty so no loader state from an earlier test remains.
        platform::control::Reset();
        sBasic = host_.Basic();
        sAccess = nullptr;
        sPlugin = nullptr;
        sNotifier = nullptr;
        framework::suiteUseCount = 0;
        // Framework table: Access and Notifier. Import table: Plugin, then a terminator of version
        // 0 with nothing optional behind it, then the closing entry.
        entries_[0] = {AccessSuite::kName, AccessSuite::kVersion, &sAccess};
        entries_[1] = {NotifierSuite::kName, NotifierSuite::kVersion, &sNotifier};
        imports_[0] = {PluginSuite::kName, PluginSuite::kVersion, &sPlugin};
        imports_[1] = {nullptr, 0, nullptr};
        imports_[2] = {nullptr, 0, nullptr};
    }
    void TearDown() override
    {
        // Clearing sBasic stops later code from reaching this fixture's host after it is
        // destroyed.
        sBasic = nullptr;
        framework::suiteUseCount = 0;
    }

    // Two framework entries; the import table is read up to its terminators.
    framework::SuiteTableSet Tables() { return {entries_, 2, imports_}; }

    hostsim::HostApp host_;
    framework::SuiteTableEntry entries_[2];
    framework::SuiteTableEntry imports_[3];
};

TEST_F(PluginTest, RouterSendsEachPairToItsSlot)
{
    // A null plug-in reference: no loader is ever built, so routing runs without any retry.
    RecordingPlugin plugin(nullptr, Tables());
    for (const RouteCase& c : kRouteCases) {
        SCOPED_TRACE(std::string(c.caller) + " / " + c.selector);
        plugin.slot = -1;
        NotifierMessage message;  // large enough for every handler, which only records
        const HostErr result = plugin.Message(c.caller, c.selector, &message);
        EXPECT_EQ(plugin.slot, c.slot);
        // Unknown pairs are not handled; "SP Interface" is the entry point's and answered 0.
        if (c.slot == -1) {
            // Annotation pairs are also unhandled here, because this plug-in overrides no
            // annotation handler.
            EXPECT_EQ(result,
                      std::strcmp(c.caller, "SP Interface") == 0 ? kNoErr : kUnhandledMsgErr);
        }
    }
}

TEST_F(PluginTest, BaseNotifiersGoToTheirOwnSlots)
{
    RecordingPlugin plugin(nullptr, Tables());
    // Arbitrary values that are only compared, never used as real handles.
    plugin.appStartedNotifier = reinterpret_cast<NotifierHandle>(0x10);
    plugin.appShutdownNotifier = reinterpret_cast<NotifierHandle>(0x20);
    const struct {
        std::uintptr_t notifier;
        int slot;
    } cases[] = {{0x10, 4}, {0x20, 5}, {0x30, 19}, {0, 19}};
    for (const auto& c : cases) {
        NotifierMessage message;
        message.notifier = reinterpret_cast<NotifierHandle>(c.notifier);
        plugin.slot = -1;
        plugin.Message("AI Notifier", "AI Notify", &message);
        EXPECT_EQ(plugin.slot, c.slot) << c.notifier;
    }
}

// What the base answers where the plug-in keeps the framework's behaviour.
TEST_F(PluginTest, BaseAnswersZeroOrNotHandled)
{
    // The plain base with no overrides: some handlers answer kNoErr, others kUnhandledMsgErr.
    framework::Plugin plugin(nullptr, Tables());
    const struct {
        const char* caller;
        const char* selector;
        HostErr answer;
    } cases[] = {
        {"SP Properties", "Acquire", kUnhandledMsgErr},
        {"SP Cache", "Plug-in Purge", kNoErr},
        {"Action Manager", "Do Action", kNoErr},
        {"AI Filter", "AI Go", kUnhandledMsgErr},
        {"AI Tool", "AI Mouse Drag", kUnhandledMsgErr},
        {"AI Tool", "AI Reselect", kNoErr},
        {"AI Tool", "AI Increase Diameter", kNoErr},
        {"AI Timer", "AI Go", kUnhandledMsgErr},
        {"Workspace Manager", "Default Workspace", kUnhandledMsgErr},
        {"AI Live Effect", "AI Live Effect Go Live", kUnhandledMsgErr},
    };
    for (const auto& c : cases) {
        ToolMessage message;
        EXPECT_EQ(plugin.Message(c.caller, c.selector, &message), c.answer)
            << c.caller << " / " << c.selector;
    }
    // A 4-byte buffer holds three characters plus the terminator, so the name is cut to "Plu".
    char buffer[4];
    plugin.GetPluginName(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Plu");
}

TEST_F(PluginTest, OptionalSuitesAreRetriedBeforeEveryRoutedMessageOnlyWithALoader)
{
    // A real reference but no start-up yet, so there is no loader and the first message triggers
    // no retry. After start-up, a routed message and an unknown pair each trigger one retry,
    // giving 2.
    RecordingPlugin plugin(host_.PluginReference(), Tables());
    ToolMessage message;
    plugin.Message("AI Tool", "AI Select", &message);
    EXPECT_EQ(plugin.retries, 0);
    EXPECT_EQ(plugin.StartupPlugin(nullptr), kNoErr);
    plugin.Message("AI Tool", "AI Select", &message);
    plugin.Message("Nobody", "Nothing", &message);
    EXPECT_EQ(plugin.retries, 2);
}

TEST_F(PluginTest, BaseStartupNamesThePluginRegistersTwoNotifiersAndLocksIt)
{
    framework::Plugin plugin(host_.PluginReference(), Tables());
    plugin.SetPluginName("Sorvane");
    ASSERT_EQ(plugin.StartupPlugin(nullptr), kNoErr);

    EXPECT_TRUE(plugin.HasSuiteLoader());
    // Start-up built exactly one loader.
    EXPECT_EQ(framework::suiteUseCount, 1);
    EXPECT_EQ(host_.pluginName, "Sorvane");
    ASSERT_EQ(host_.notifiers.size(), 2u);
    // Each notifier name is the plug-in name followed by a fixed suffix ("App Started" for the
    // first, "Application Shutdown" for the second).
    EXPECT_EQ(host_.notifiers[0].name, "Sorvane App Started Notifier");
    EXPECT_EQ(host_.notifiers[0].type, "AI Application Started Notifier");
    EXPECT_EQ(host_.notifiers[1].name, "Sorvane Application Shutdown Notifier");
    EXPECT_EQ(host_.notifiers[1].type, "AI Application Shutdown Notifier");
    EXPECT_NE(plugin.appStartedNotifier, nullptr);
    EXPECT_NE(plugin.appShutdownNotifier, nullptr);
    // Start-up takes one keep-loaded lock, and it reaches the host.
    EXPECT_EQ(plugin.lockCount, 1);
    EXPECT_EQ(host_.keepLoadedLocks, 1);

    // Only the first lock and the last unlock reach the host: the host's count of locks does not
    // move in between, and an unlock too many does not reach it.
    plugin.LockPlugin(true);
    EXPECT_EQ(host_.keepLoadedLocks, 1);
    plugin.LockPlugin(false);
    EXPECT_EQ(host_.keepLoadedLocks, 1);
    plugin.LockPlugin(false);
    EXPECT_EQ(host_.keepLoadedLocks, 0);
    // A further unlock answers kNoErr and lockCount stays at 0 instead of going negative.
    EXPECT_EQ(plugin.LockPlugin(false), kNoErr);
    EXPECT_EQ(plugin.lockCount, 0);
}

TEST_F(PluginTest, FailedBaseStartupLeavesNoLoaderAndNoSuites)
{
    // Refusing the import-table suite makes start-up fail. The framework suites obtained before it
    // are handed back, sAccess is cleared and no notifier is registered.
    host_.RefuseSuite(PluginSuite::kName);
    framework::Plugin plugin(host_.PluginReference(), Tables());
    EXPECT_EQ(plugin.StartupPlugin(nullptr), kSuiteNotFoundErr);
    EXPECT_FALSE(plugin.HasSuiteLoader());
    EXPECT_EQ(host_.HeldSuiteCount(), 0);
    EXPECT_EQ(sAccess, nullptr);
    EXPECT_TRUE(host_.notifiers.empty());
}

TEST_F(PluginTest, UnloadDropsTheLoaderAndReloadBuildsANewOne)
{
    framework::Plugin plugin(host_.PluginReference(), Tables());
    ASSERT_EQ(plugin.StartupPlugin(nullptr), kNoErr);
    AccessMessage message;
    // The routed unload answers kNoErr, drops the loader and releases every suite.
    EXPECT_EQ(plugin.Message("SP Access", "Unload", &message), kNoErr);
    EXPECT_FALSE(plugin.HasSuiteLoader());
    EXPECT_EQ(host_.HeldSuiteCount(), 0);
    EXPECT_EQ(sPlugin, nullptr);

    // ReloadPlugin is called directly here; it builds a new loader only when none exists.
    EXPECT_EQ(plugin.ReloadPlugin(&message), kNoErr);
    EXPECT_TRUE(plugin.HasSuiteLoader());
    EXPECT_NE(sPlugin, nullptr);
    // The number of host calls before the second reload, to show that it asks the host nothing.
    const std::size_t calls = host_.SuiteTries().size();
    EXPECT_EQ(plugin.ReloadPlugin(&message), kNoErr);  // a loader exists: nothing to do
    EXPECT_EQ(host_.SuiteTries().size(), calls);

    // A reload whose loader fails keeps none, so no message is routed with suites missing.
    plugin.Message("SP Access", "Unload", &message);
    host_.RefuseSuite(PluginSuite::kName);
    // The failed reload reports the host's code and keeps no half-built loader.
    EXPECT_EQ(plugin.ReloadPlugin(&message), kSuiteNotFoundErr);
    EXPECT_FALSE(plugin.HasSuiteLoader());
    EXPECT_EQ(host_.HeldSuiteCount(), 0);
}

TEST_F(PluginTest, ErrorReportRecordsAndSuppressesRepeatsWithinFiveSeconds)
{
    // A null reference: the report is only recorded on the plug-in.
    framework::Plugin plugin(nullptr, Tables());
    plugin.ReportError(kCantHappenErr);
    // Worked example: after advancing 4000 and then 6000, lastErrorTime is expected to be first +
    // 10, so it counts in units a thousand times larger than AdvanceClock's.
    const int64_t first = plugin.lastErrorTime;
    EXPECT_EQ(plugin.lastError, kCantHappenErr);

    platform::control::AdvanceClock(4000);
    plugin.ReportError(kCantHappenErr);
    EXPECT_EQ(plugin.lastErrorTime, first);  // a repeat within the window is not reported again

    // A different code is recorded at once, even inside the window; at first + 4 it becomes the
    // code that later repeats are measured against.
    plugin.ReportError(kBadParameterErr);
    EXPECT_EQ(plugin.lastError, kBadParameterErr);
    platform::control::AdvanceClock(6000);
    // 6000 after the last report lies outside the window, so this repeat is recorded again at
    // first + 10.
    plugin.ReportError(kBadParameterErr);
    EXPECT_EQ(plugin.lastErrorTime, first + 10);
}

}  // namespace
