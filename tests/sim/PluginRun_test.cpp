// The real plug-in module run by sorvane-sim as a user runs it: the shipped arrowhead library
// installed into a new user's folder, the settings file a run leaves in the per-user folder, a
// run whose Plug-ins folder lacks the plug-in file or holds it, the shut-down of a plug-in the
// scenario leaves running, and the plug-in without the panel bridge library. The examples of the
// repository are played by Examples_test.cpp.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hostsim/Json.h"
#include "support/DataFiles.h"
#include "support/SimRun.h"

namespace fs = std::filesystem;

namespace {

class PluginRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() /
               ("sorvane-pluginrun-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs sorvane-sim with the real plug-in in the test's folder; the exit status.
    int Run(const std::string& args) { return testsupport::RunSimWithPlugin(dir_, args); }

    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }

    hostsim::Json ReadJson(const std::string& name)
    {
        auto value = hostsim::ParseJson(testsupport::ReadFileText(dir_ / name));
        EXPECT_TRUE(value) << name << " is not JSON";
        return value ? *value : hostsim::Json{};
    }

    fs::path dir_;
};

// A scenario as a new user writes it, with no file of its own: the plane axes ("2DAxis") from the
// command panel carry the arrowheads of the library that the start-up installed into the fresh
// per-user folder, byte for byte the shipped one. A per-user folder that holds a library of its
// own keeps it, and its axes get what it has: here no "화살표 3", so no arrowheads.
TEST_F(PluginRun, ANewUsersAxesCarryTheShippedArrowheads)
{
    Write("run.scn",
          "document new 600 400\n"
          "path 100,200 120,200 stroke=0,1,0,0 selected\n"
          "startup\n"
          "notify \"AI CSXS PlugPlug Setup Complete\"\n"
          "notify \"AI Document Opened Notifier\"\n"
          "panel com.adobe.illustrator.SorvaneUI.CommandPanel title=2 func=0 type=0 "
          "parameterValue1=-5 parameterValue2=5 parameterValue3=-5 parameterValue4=5 "
          "parameterValue5=1 check1=0 radioSet1=0\n"
          "save-json out.json\n");
    const std::string shipped =
        testsupport::ReadFileText(fs::path(SORVANE_SOURCE_DIR) / "src/resources/Arrowheads.ai");
    ASSERT_FALSE(shipped.empty());
    const std::string own =
        R"(<svg xmlns="http://www.w3.org/2000/svg"><symbol data-name="화살표 9">)"
        R"(<path d="M0 0 L-3 1 L-3 -1 Z"/></symbol></svg>)";
    const struct {
        const char* name;
        const char* library;  // the per-user folder's own, or null for none
        std::vector<std::string> ends;
    } cases[] = {
        {"a new user", nullptr, {"화살표 3", "화살표 3"}},
        {"a user with a library of their own", own.c_str(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_ / "appdata");
        fs::create_directories(dir_ / "appdata");
        if (c.library != nullptr) {
            fs::create_directories(dir_ / "appdata/Sorvane");
            Write("appdata/Sorvane/Arrowheads.ai", c.library);
        }
        ASSERT_EQ(Run("--appdata appdata run.scn"), 0)
            << testsupport::ReadFileText(dir_ / "err.txt");
        EXPECT_EQ(testsupport::ReadFileText(dir_ / "appdata/Sorvane/Arrowheads.ai"),
                  c.library != nullptr ? std::string(c.library) : shipped);
        const hostsim::Json j = ReadJson("out.json");
        std::vector<std::string> ends;
        std::size_t axes = 0;
        for (const hostsim::Json& art : j["documents"][0]["layers"][0]["art"]) {
            if (art["type"] != "path" || art["segments"].size() != 2 || art["id"] == 1) continue;
            ++axes;
            if (art.contains("arrowheads") && art["arrowheads"]["end"].is_string())
                ends.push_back(art["arrowheads"]["end"]);
        }
        EXPECT_EQ(axes, 2u);
        EXPECT_EQ(ends, c.ends);
    }
}

// The per-user folder of a run holds the settings file written at start-up and shut-down.
TEST_F(PluginRun, SettingsFileIsWrittenIntoThePerUserFolder)
{
    fs::create_directories(dir_ / "appdata");
    Write("run.scn", "startup\nshutdown\n");
    ASSERT_EQ(Run("--appdata appdata run.scn"), 0) << testsupport::ReadFileText(dir_ / "err.txt");
    const std::string settings =
        testsupport::ReadFileText(dir_ / "appdata" / "Sorvane" / "SorvaneSetting.txt");
    EXPECT_NE(settings.find("versionNumber=10503000\n"), std::string::npos);
    EXPECT_NE(settings.find("dotSize=6.00\n"), std::string::npos);
}

// Without the plug-in file in the Plug-ins folder the run has the alert and no registrations.
TEST_F(PluginRun, MissingPluginFileLeavesTheHostWithoutRegistrations)
{
    fs::create_directories(dir_ / "plugins");
    fs::create_directories(dir_ / "appdata");
    Write("run.scn", "startup\nsave-json out.json\nshutdown\n");
    ASSERT_EQ(Run("--appdata appdata --plugins plugins run.scn"), 0)
        << testsupport::ReadFileText(dir_ / "err.txt");
    hostsim::Json j = ReadJson("out.json");
    ASSERT_EQ(j["alerts"].size(), 1u);
    EXPECT_EQ(j["alerts"][0],
              "플러그인 파일(Sorvane.aip)의 이름 또는 경로가 잘못되었습니다. 올바른 위치에 올바른 "
              "이름으로 파일을 옮겨 주십시오.");
    EXPECT_EQ(j["tools"].size(), 0u);
    EXPECT_EQ(j["menus"].size(), 0u);
    EXPECT_EQ(j["notifiers"].size(), 2u);
    EXPECT_FALSE(fs::exists(dir_ / "appdata" / "Sorvane" / "SorvaneSetting.txt"));
    // The harness says why at the startup line.
    const std::string note = "sorvane-sim: note: plugins (--plugins) holds no Sorvane/Sorvane.aip";
    EXPECT_NE(testsupport::ReadFileText(dir_ / "err.txt").find(note), std::string::npos)
        << testsupport::ReadFileText(dir_ / "err.txt");
}

// A scenario that leaves the plug-in running, to its end or to a bad line that stops it, ends as
// the host quits: the plug-in is shut down, so a tool's number typed in the run is in the
// settings file it writes then, and a plug-in whose file was missing frees the object that only
// the host held (the sanitizers' leak check fails the run otherwise).
TEST_F(PluginRun, TheHostQuittingShutsDownThePluginTheScenarioLeftRunning)
{
    const std::string typed =
        "document new 100 100\nstartup\ntool \"Length Duzoveviv Tool\"\n"
        "panel com.adobe.illustrator.SorvaneUI.ToolPanel toolSet=0 "
        "toolidx=0 parameterValue1=2*20\n";
    const struct {
        const char* what;
        std::string scenario;
        bool pluginFile;  // the Plug-ins folder holds Sorvane/Sorvane.aip
        int status;
        const char* said;  // on standard error, when the run stops
    } rows[] = {
        {"the scenario's end", typed, true, 0, nullptr},
        {"a bad line", typed + "tool Nope\n", true, 1,
         "run.scn:5: tool: no registered tool 'Nope'"},
        {"a bad line after a start-up without the plug-in's file",
         "startup\ntool \"Draw Circle\"\n", false, 1,
         "run.scn:2: tool: no registered tool 'Draw Circle'"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        for (const char* folder : {"appdata", "plugins"}) {
            fs::remove_all(dir_ / folder);
            fs::create_directories(dir_ / folder);
        }
        if (row.pluginFile) {
            fs::create_directories(dir_ / "plugins" / "Sorvane");
            fs::copy_file(SORVANE_PLUGIN_PATH, dir_ / "plugins" / "Sorvane" / "Sorvane.aip");
        }
        Write("run.scn", row.scenario);
        EXPECT_EQ(Run("--appdata appdata --plugins plugins run.scn"), row.status);
        const std::string err = testsupport::ReadFileText(dir_ / "err.txt");
        if (row.said != nullptr) {
            EXPECT_NE(err.find(row.said), std::string::npos) << err;
        }
        const fs::path settings = dir_ / "appdata" / "Sorvane" / "SorvaneSetting.txt";
        if (row.pluginFile) {
            EXPECT_NE(testsupport::ReadFileText(settings).find(
                          "Tool_LengthDuzoveviv_DistanceFromLine=2*20\n"),
                      std::string::npos);
        } else {
            EXPECT_FALSE(fs::exists(settings));
        }
    }
}

// A Plug-ins folder of the run's own that holds the plug-in's file (any file of that name) is
// used as it is: the module comes from --plugin, the file is not written over, and the plug-in
// starts with its tools, menus and panels.
TEST_F(PluginRun, APluginsFolderHoldingThePluginFileIsUsedAsItIs)
{
    fs::create_directories(dir_ / "plugins" / "Sorvane");
    fs::create_directories(dir_ / "appdata");
    Write("plugins/Sorvane/Sorvane.aip", "stand-in");
    Write("run.scn", "startup\ntool \"Draw Circle\"\nsave-json out.json\nshutdown\n");
    ASSERT_EQ(Run("--appdata appdata --plugins plugins run.scn"), 0)
        << testsupport::ReadFileText(dir_ / "err.txt");
    EXPECT_EQ(testsupport::ReadFileText(dir_ / "err.txt").find("note:"), std::string::npos);
    const hostsim::Json j = ReadJson("out.json");
    EXPECT_TRUE(j["alerts"].empty());
    EXPECT_EQ(j["tools"].size(), 40u);
    EXPECT_FALSE(j["menus"].empty());
    EXPECT_EQ(testsupport::ReadFileText(dir_ / "plugins/Sorvane/Sorvane.aip"), "stand-in");
}

// Without the panel bridge library, or without its dispatch, the plug-in works as before and no
// message reaches a panel; a panel event is refused while nobody listens.
TEST_F(PluginRun, WithoutThePanelBridgeThePluginWorksAndSendsNothing)
{
    const std::string body =
        "startup\nnotify \"AI CSXS PlugPlug Setup Complete\"\n"
        "document new 600 400\nnotify \"AI Document Opened Notifier\"\n"
        "tool \"Draw Circle\"\nmenu WidthSetting\nsave-json out.json\nshutdown\n";
    for (const char* refusal : {"refuse-plugplug\n", "refuse-plugplug PlugPlugDispatchEvent\n"}) {
        SCOPED_TRACE(refusal);
        Write("run.scn", refusal + body);
        ASSERT_EQ(Run("run.scn"), 0) << testsupport::ReadFileText(dir_ / "err.txt");
        const hostsim::Json j = ReadJson("out.json");
        EXPECT_EQ(j["tools"].size(), 40u);
        EXPECT_TRUE(j["panelEvents"].empty());
        const bool withLibrary = std::string(refusal).find(' ') != std::string::npos;
        ASSERT_FALSE(j["extensions"].empty());
        EXPECT_EQ(j["extensions"][0]["loaded"], withLibrary);
        EXPECT_EQ(j["extensions"][0]["listens"].size(), withLibrary ? 1u : 0u);
    }
    Write("run.scn",
          "refuse-plugplug\nstartup\nnotify \"AI CSXS PlugPlug Setup Complete\"\n"
          "panel com.adobe.illustrator.SorvaneUI.CommandPanel closePanel\n");
    EXPECT_EQ(Run("run.scn"), 1);
    EXPECT_NE(testsupport::ReadFileText(dir_ / "err.txt")
                  .find("run.scn:4: panel: nobody listens to the events of "
                        "com.adobe.illustrator.SorvaneUI.CommandPanel"),
              std::string::npos)
        << testsupport::ReadFileText(dir_ / "err.txt");
}

}  // namespace
