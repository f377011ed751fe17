// The host's side of the HTML panels: the scenario lines that play the panels, the strict reading
// of every message sent to them, the panel bridge library left out or cut down, the theme's two
// colour sets, the application contexts and the reading of numbers.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hostsim/DocumentWriter.h"
#include "hostsim/HostApp.h"
#include "hostsim/HtmlPanels.h"
#include "hostsim/Json.h"
#include "hostsim/Scenario.h"
#include "platform/Control.h"
#include "platform/Libraries.h"
#include "platform/PanelBridge.h"

namespace {

using hostsim::HostApp;
using hostsim::Json;
namespace bridge = platform::panelbridge;

// This is the tool panel that scenario "panel" lines name, the event type the test's listener
// subscribes to, and the type its replies are dispatched under. The log and state checks below
// look for the last two.
constexpr const char* kToolPanel = "com.adobe.illustrator.SorvaneUI.ToolPanel";
constexpr const char* kToolEvents = "com.adobe.csxs.events.getToolValue";
constexpr const char* kToolMessages = "com.adobe.aisdk.SorvaneUI.sendMessageToToolPanel";

// The plug-in entry accepts every call and does nothing, so after startup only the test's listener
// reacts to panel events.
HostErr QuietPluginMain(const char*, const char*, void*) { return kNoErr; }

// What the test's listener of the tool panel's events got, and what it answers with.
std::vector<std::string> gReceived;
// gReply is the text the listener dispatches back. SetUp resets it to a selectTool message, and
// tests overwrite it before a panel line runs.
std::string gReply;
// When this is set, the listener pushes an app context and never pops it, giving the host an open
// context to report after the delivery.
bool gLeaveContextOpen = false;

// The named function is looked up in the bridge library on every call. F must match the function's
// real signature, since reinterpret_cast checks nothing.
template <class F>
F BridgeFunction(const char* name)
{
    return reinterpret_cast<F>(
        platform::GetLibraryFunction(platform::LoadLibrary(bridge::kPanelBridgeLibraryName), name));
}

// Stands for the plug-in's listener: keeps the event's data and sends the reply to the panel.
void AnswerToolPanel(const bridge::Event* event, void*)
{
    // The event's data is kept before the reply is sent, so gReceived shows what was delivered
    // even when the reply is later refused.
    gReceived.emplace_back(event->data);
    if (gLeaveContextOpen) {
        AppContextHandle context = nullptr;
        HostApp::Suite<ContextSuite>()->PushAppContext(HostApp::Current()->PluginReference(),
                                                       &context);
    }
    // The reply goes out under the messages type with appId "ILST" and a null fourth field. The
    // state JSON later reports these as appId "ILST" and a null extensionId.
    const bridge::Event reply{kToolMessages, 1, "ILST", nullptr, gReply.c_str()};
    // The reply is dispatched from inside the listener, while the host's delivery of the panel
    // line is still running.
    BridgeFunction<bridge::ErrorCode (*)(const bridge::Event*)>(bridge::kDispatchEventFunction)(
        &reply);
}

class PanelScenarioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset runs before and after each test, so platform state a scenario sets, such as a
        // refused bridge library, does not reach the next test.
        platform::control::Reset();
        gReceived.clear();
        gReply = R"({"messageType":"selectTool"})";
        gLeaveContextOpen = false;
        // The folder is named by process id and test name, so concurrent runs and separate tests
        // never share scenario files; TearDown removes it.
        base_ = std::filesystem::temp_directory_path() /
                ("sorvane-panels-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(base_);
        options_.baseFolder = base_.string();
        // The runner gets the quiet entry instead of loading a plug-in, and the argument is
        // ignored.
        options_.loadPlugin = [](std::string*) -> PluginMainFunction { return &QuietPluginMain; };
    }
    void TearDown() override
    {
        std::filesystem::remove_all(base_);
        platform::control::Reset();
    }

    // Starts the plug-in and adds the test's listener of the tool panel's events.
    void StartListening(hostsim::ScenarioRunner& runner)
    {
        // Startup runs first as the scenario step that brings up the plug-in. The listener is then
        // added on the tool panel's event type, and any other result than kOk stops the test.
        ASSERT_TRUE(runner.Run("startup", "test.scn").ok);
        using Add = bridge::ErrorCode (*)(const char*, bridge::Listener, void*);
        ASSERT_EQ(BridgeFunction<Add>(bridge::kAddEventListenerFunction)(kToolEvents,
                                                                         &AnswerToolPanel, nullptr),
                  bridge::kOk);
    }

    hostsim::ScenarioOptions options_;
    std::filesystem::path base_;
};

TEST_F(PanelScenarioTest, PanelLinesSendPairsFilesOrOneText)
{
    // The svg@= pair reads its value from this file in the base folder, and the embedded newline
    // reaches the panel unchanged.
    std::ofstream(base_ / "value.txt", std::ios::binary) << "<svg>\n</svg>";
    HostApp host;
    hostsim::ScenarioRunner runner(host, options_);
    StartListening(runner);
    // The first line's pairs become <key>/<value> pairs in order. Quotes let a pair hold a space,
    // only the first '=' splits ("b c" gets "2=3"), and "empty=" gives an empty value. A lone word
    // or quoted text is sent as it stands, and a bare panel line sends empty data.
    const auto r = runner.Run(std::string("panel ") + kToolPanel +
                                  " a=1 \"b c=2=3\" empty= svg@=value.txt\n"
                                  "panel " +
                                  kToolPanel + " closePanel\npanel " + kToolPanel +
                                  " \"<key>a</key>\"\npanel " + kToolPanel,
                              "test.scn");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(gReceived,
              (std::vector<std::string>{"<key>a</key><value>1</value><key>b c</key><value>2=3</"
                                        "value><key>empty</key><value></value><key>svg</"
                                        "key><value><svg>\n</svg></value>",
                                        "closePanel", "<key>a</key>", ""}));
    // Every delivery ran in an undo context of its own and is logged with its listener count.
    const std::string log = hostsim::WriteLogLines(host);
    // Each delivery is logged with its type, data and listener count. Here one listener got
    // "closePanel".
    EXPECT_NE(log.find(R"("call":"DeliverPanelEvent","type":"com.adobe.csxs.events.getToolValue",)"
                       R"("data":"closePanel","listeners":1)"),
              std::string::npos);
    // The reply the listener dispatched is logged too, with its data escaped as a JSON string and
    // result "0".
    EXPECT_NE(log.find(R"({"call":"PanelEvent","type":")" + std::string(kToolMessages) +
                       R"(","data":"{\"messageType\":\"selectTool\"}","result":"0"})"),
              std::string::npos);
}

TEST_F(PanelScenarioTest, EveryMessageIsReadStrictlyAndABadOneStopsTheRun)
{
    const struct {
        const char* reply;
        const char* why;
    } bad[] = {
        {"{\"messageType\":\"selectTool\",\"x\":\"a\tb\"}", "raw control byte"},
        {"{\"messageType\":\"doSetting\",\"x\":\"\xED\xA0\x80\"}", "invalid UTF-8"},
        {"{\"messageType\":\"doSetting\",\"x\":nan}", "bad number"},
        {"{\"messageType\":\"executeCommand\"}}", "trailing text"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.why);
        platform::control::Reset();
        HostApp host;
        hostsim::ScenarioRunner runner(host, options_);
        StartListening(runner);
        gReply = c.reply;
        const auto r =
            runner.Run(std::string("panel ") + kToolPanel + " a=1\nsave-json x.json", "test.scn");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.line, 1);
        // The expected message type comes from the bad reply itself, so the error can name
        // selectTool, doSetting or executeCommand even though the whole text is not valid JSON.
        const std::string type = hostsim::PanelMessageTypeOf(c.reply);
        EXPECT_NE(r.message.find("the plug-in sent " + std::string(kToolPanel) + " a \"" + type +
                                 "\" message that is not valid JSON: "),
                  std::string::npos)
            << r.message;
    }

    // An empty text is no message; a valid one is listed as read.
    platform::control::Reset();
    HostApp host;
    hostsim::ScenarioRunner runner(host, options_);
    StartListening(runner);
    // An empty reply is accepted and listed with empty data and a null message, not treated as bad
    // JSON.
    gReply = "";
    const auto r = runner.Run(std::string("panel ") + kToolPanel + " a=1", "test.scn");
    ASSERT_TRUE(r.ok) << r.message;
    // The exponent form is read as the number 1234570, which the state check compares as a double.
    gReply = R"({"messageType":"selectTool","parameter":[2,1.23457e+06]})";
    ASSERT_TRUE(runner.Run(std::string("panel ") + kToolPanel + " a=2", "test.scn").ok);
    const Json j = *hostsim::ParseJson(hostsim::WriteStateJson(host));
    ASSERT_EQ(j["panelEvents"].size(), 2u);
    EXPECT_EQ(j["panelEvents"][0]["data"], "");
    EXPECT_TRUE(j["panelEvents"][0]["message"].is_null());
    EXPECT_EQ(j["panelEvents"][1]["panel"], kToolPanel);
    EXPECT_EQ(j["panelEvents"][1]["appId"], "ILST");
    EXPECT_TRUE(j["panelEvents"][1]["extensionId"].is_null());
    EXPECT_EQ(j["panelEvents"][1]["message"]["parameter"][1], 1234570.0);
}

TEST_F(PanelScenarioTest, AContextLeftOpenIsLoggedAndListed)
{
    HostApp host;
    hostsim::ScenarioRunner runner(host, options_);
    StartListening(runner);
    gLeaveContextOpen = true;
    ASSERT_TRUE(runner.Run(std::string("panel ") + kToolPanel + " a=1", "test.scn").ok);
    // After the delivery, the context left open stays in host.appContexts, tagged with the event
    // type that was being delivered, and it is also logged.
    ASSERT_EQ(host.appContexts.size(), 1u);
    EXPECT_EQ(host.appContexts[0].panelEvent, kToolEvents);
    const std::string log = hostsim::WriteLogLines(host);
    EXPECT_NE(log.find(R"({"call":"AppContextLeftOpen","type":")" + std::string(kToolEvents)),
              std::string::npos);
    const Json j = *hostsim::ParseJson(hostsim::WriteStateJson(host));
    EXPECT_EQ(j["appContexts"][0]["panelEvent"], kToolEvents);

    // A context closes once; a foreign plug-in reference opens none.
    const ContextSuite* contexts = HostApp::Suite<ContextSuite>();
    const auto context = host.ToHandle<AppContextHandle>(host.appContexts[0].id);
    // Popping the same context a second time answers kBadParameterErr.
    EXPECT_EQ(contexts->PopAppContext(context), kNoErr);
    EXPECT_EQ(contexts->PopAppContext(context), kBadParameterErr);
    AppContextHandle other = nullptr;
    // A null plug-in reference is refused and opens no context, so after the pop above the list is
    // empty.
    EXPECT_EQ(contexts->PushAppContext(nullptr, &other), kBadParameterErr);
    EXPECT_TRUE(host.appContexts.empty());
}

TEST_F(PanelScenarioTest, TheBridgeLibraryCanBeLeftOutOrCutDown)
{
    {
        HostApp host;
        hostsim::ScenarioRunner runner(host, options_);
        // With no names, "refuse-plugplug" keeps the whole bridge library from loading. A later
        // panel line then fails because nobody listens.
        ASSERT_TRUE(runner.Run("refuse-plugplug\nstartup", "test.scn").ok);
        EXPECT_EQ(platform::LoadLibrary(bridge::kPanelBridgeLibraryName), nullptr);
        const auto r = runner.Run(std::string("panel ") + kToolPanel + " closePanel", "test.scn");
        EXPECT_NE(r.message.find("nobody listens"), std::string::npos);
    }
    platform::control::Reset();
    HostApp host;
    hostsim::ScenarioRunner runner(host, options_);
    // With names, the library loads but only the named functions are missing; adding a listener is
    // still found.
    ASSERT_TRUE(runner
                    .Run("refuse-plugplug PlugPlugDispatchEvent PlugPlugUnloadExtension\nstartup",
                         "test.scn")
                    .ok);
    const platform::ModuleHandle library = platform::LoadLibrary(bridge::kPanelBridgeLibraryName);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(platform::GetLibraryFunction(library, bridge::kDispatchEventFunction), nullptr);
    EXPECT_EQ(platform::GetLibraryFunction(library, bridge::kUnloadExtensionFunction), nullptr);
    EXPECT_NE(platform::GetLibraryFunction(library, bridge::kAddEventListenerFunction), nullptr);
}

TEST_F(PanelScenarioTest, TheThemeSuiteAnswersTheChosenColourSet)
{
    HostApp host;
    const UserInterfaceThemeSuite* theme = HostApp::Suite<UserInterfaceThemeSuite>();
    ThemeColor color;
    // The default colour set gives red 0.25 for (1, 0). "ui-theme light" switches it to 0.85, and
    // "ui-theme dark" switches back.
    ASSERT_EQ(theme->GetUIThemeColor(1, 0, &color), kNoErr);
    EXPECT_DOUBLE_EQ(color.red, 0.25);
    hostsim::ScenarioRunner runner(host, options_);
    ASSERT_TRUE(runner.Run("ui-theme light", "test.scn").ok);
    ASSERT_EQ(theme->GetUIThemeColor(1, 0, &color), kNoErr);
    EXPECT_DOUBLE_EQ(color.red, 0.85);
    ASSERT_EQ(theme->GetUIThemeColor(0, 4, &color), kNoErr);
    EXPECT_DOUBLE_EQ(color.green, 0.86);
    ASSERT_TRUE(runner.Run("ui-theme dark", "test.scn").ok);
    ASSERT_EQ(theme->GetUIThemeColor(1, 0, &color), kNoErr);
    EXPECT_DOUBLE_EQ(color.blue, 0.25);
}

// StringToReal accepts surrounding spaces, a sign and an exponent. It refuses empty text, a comma
// decimal, "nan", a value that overflows ("1e999") and trailing text such as "*3".
TEST(StringFormatUtils, ReadsWholeNumbersOnly)
{
    HostApp host;
    const StringFormatUtilsSuite* suite = HostApp::Suite<StringFormatUtilsSuite>();
    const struct {
        const char* text;
        HostErr result;
        double value = 0.0;
    } cases[] = {
        {"12.5", kNoErr, 12.5},    {" -3 ", kNoErr, -3.0},      {"1e3", kNoErr, 1000.0},
        {"", kBadParameterErr},    {"abc", kBadParameterErr},   {"1,5", kBadParameterErr},
        {"nan", kBadParameterErr}, {"1e999", kBadParameterErr}, {"2*3", kBadParameterErr},
    };
    for (const auto& c : cases) {
        // The output starts at -1 and is compared only when the call succeeds.
        double value = -1.0;
        EXPECT_EQ(suite->StringToReal(c.text, &value), c.result) << c.text;
        if (c.result == kNoErr) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    // A null text with a null output is refused instead of being read.
    EXPECT_EQ(suite->StringToReal(nullptr, nullptr), kBadParameterErr);
}

}  // namespace
