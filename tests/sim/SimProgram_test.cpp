// sorvane-sim as a program: a run with the harness's test plug-in, and the exit status and
// message of bad input and of path arguments that cannot be used.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "hostsim/Json.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct SimRun {
    int status = -1;
    std::string err;
};

class SimProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() /
               ("sorvane-sim-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the program in the test's folder with the arguments (already quoted).
    SimRun Run(const std::string& args)
    {
        const std::string cmd =
            "cd '" + dir_.string() + "' && '" SORVANE_SIM_PATH "' " + args + " 2> stderr.txt";
        const int raw = std::system(cmd.c_str());
        SimRun r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.err = Read(dir_ / "stderr.txt");
        return r;
    }

    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream out(dir_ / name, std::ios::binary);
        out << text;
    }

    hostsim::Json ReadJson(const std::string& name)
    {
        auto v = hostsim::ParseJson(Read(dir_ / name));
        EXPECT_TRUE(v) << name << " is not JSON";
        return v ? *v : hostsim::Json{};
    }

    static std::string TestPlugin()
    {
        return (fs::path(SORVANE_SIM_PATH).parent_path() / "libsorvane_testplugin.so").string();
    }

    fs::path dir_;
};

TEST_F(SimProgram, DrivesAPluginModule)
{
    Write("plugin.scn", R"(# the harness's test plug-in
fonts NanumGothic
document new 600 400
view 300 200 1
startup
tool "Test Tool"
move 310 190
click 400 250
notify "AI Art Selection Changed Notifier"
menu TestItem
tool 1
save-json out.json
save-preview preview.svg
save-log out.log
save-svg out.svg
)");
    const SimRun r = Run("--plugin '" + TestPlugin() + "' plugin.scn");
    ASSERT_EQ(r.status, 0) << r.err;
    hostsim::Json j = ReadJson("out.json");
    ASSERT_EQ(j["tools"].size(), 2u);
    EXPECT_EQ(j["tools"][0]["tooltip"], "시험 도구");
    EXPECT_EQ(j["tools"][1]["group"], 0.0);
    EXPECT_TRUE(j["tools"][1]["selected"].get<bool>());  // "tool 1": the second tool of group 0
    EXPECT_EQ(j["menus"][0]["name"], "TestItem");
    EXPECT_EQ(j["alerts"][0], "notifications: 1");
    EXPECT_EQ(j["annotators"][0]["name"], "Test Annotator");
    // The click made a path from the view centre to the click.
    auto& path = j["documents"][0]["layers"][0]["art"][0];
    EXPECT_EQ(path["segments"][0][0], 300.0);
    EXPECT_EQ(path["segments"][1][0], 400.0);
    EXPECT_EQ(path["segments"][1][1], 250.0);
    // The drawing of the move: a red cross at the cursor's view point (522, 394).
    const std::string preview = Read(dir_ / "preview.svg");
    EXPECT_NE(
        preview.find(
            "<line x1=\"517\" y1=\"394\" x2=\"527\" y2=\"394\" fill=\"none\" stroke=\"#ff0000\""),
        std::string::npos)
        << preview;
    const std::string log = Read(dir_ / "out.log");
    EXPECT_NE(
        log.find(R"({"call":"AcquireSuite","name":"AI Tool Suite","version":19,"result":"0"})"),
        std::string::npos);
    EXPECT_NE(log.find(R"({"call":"Message","caller":"AI Menu","selector":"AI Go","result":"0"})"),
              std::string::npos);
}

TEST_F(SimProgram, RefusedSuiteFailsTheStartUpAndTheLogShowsTheTry)
{
    Write("refuse.scn", "refuse-suite \"AI Menu Suite\"\nstartup\nsave-log out.log\n");
    const SimRun r = Run("--plugin '" + TestPlugin() + "' refuse.scn");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("start-up failed with S!FD"), std::string::npos) << r.err;
    const std::string log = Read(dir_ / "out.log");
    EXPECT_NE(
        log.find(R"({"call":"AcquireSuite","name":"AI Menu Suite","version":11,"result":"S!FD"})"),
        std::string::npos);
    EXPECT_NE(log.find(R"("selector":"Startup","result":"S!FD")"), std::string::npos);
}

TEST_F(SimProgram, BadInputStopsWithStatusAndMessage)
{
    Write("bad.scn", "document new 100 100\n\npath 1,1 2,2 width=thick\nsave-json never.json\n");
    SimRun r = Run("bad.scn");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("bad.scn:3: path: width=W expected, got 'width=thick'"), std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "never.json"));

    r = Run("--frobnicate bad.scn");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("unknown option --frobnicate"), std::string::npos);
    // A plug-in file that is no module: the start-up line fails.
    Write("noplugin.scn", "startup\n");
    Write("nothing.so", "not a module");
    r = Run("--plugin nothing.so noplugin.scn");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("noplugin.scn:1: startup: cannot load"), std::string::npos) << r.err;
}

// A path argument that cannot be used stops the program before the first line with a message
// naming it and exit status 2; nothing runs and no folder is made. The same arguments that can be
// used run.
TEST_F(SimProgram, PathArgumentsThatCannotBeUsedAreRefused)
{
    Write("run.scn", "save-json ran.json\n");
    Write("a-file", "not a folder");
    fs::create_directories(dir_ / "folder");
    const struct {
        std::string args;
        std::string message;
    } cases[] = {
        {"--appdata does/not/exist '" SORVANE_SOURCE_DIR "/examples/demo.scn'",
         "--appdata does/not/exist: no such folder"},
        {"--appdata a-file run.scn", "--appdata a-file: not a folder"},
        {"--plugins does/not/exist run.scn", "--plugins does/not/exist: no such folder"},
        {"--plugins a-file run.scn", "--plugins a-file: not a folder"},
        {"--plugin does/not/exist.so run.scn", "--plugin does/not/exist.so: no such file"},
        {"--plugin folder run.scn", "--plugin folder: not a file"},
        {"missing.scn", "cannot read missing.scn: no such file"},
        {"folder", "cannot read folder: not a file"},
    };
    for (const auto& c : cases) {
        const SimRun r = Run(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find("sorvane-sim: " + c.message + "\n"), std::string::npos)
            << c.args << ": " << r.err;
        EXPECT_FALSE(fs::exists(dir_ / "ran.json")) << c.args;
        EXPECT_FALSE(fs::exists(dir_ / "does")) << c.args;
    }
    const SimRun r = Run("--appdata folder --plugins folder run.scn");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir_ / "ran.json"));
}

}  // namespace

namespace {

// The real plug-in's drawing-style dialog driven by ui lines: a list picked and OK clicked inside
// the dialog, its picture written, and the choice in the settings file. A line that is not a ui
// line ends a dialog as Esc does and runs afterwards; a failing ui line stops the run with its
// line number.
TEST_F(SimProgram, UiLinesDriveTheDialogsOfThePlugin)
{
    Write("style.scn",
          "fonts NanumGothic\n"
          "startup\n"
          "tool \"Draw Circle\"\n"
          "flyout Sorvane 1\n"
          "ui hover 1101\n"
          "ui select 1101 6\n"
          "ui save-window out/style.png\n"
          "ui click 1\n"
          // The native panel's window has the panel's title: the tool's.
          "save-window \"원 그리기\" out/panel.png\n"
          "flyout Sorvane 1\n"
          "ui select 1101 1\n"
          "save-json run.json\n");
    fs::create_directories(dir_ / "appdata");
    SimRun r = Run("--appdata appdata style.scn");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Read(dir_ / "out/style.png").substr(1, 3), "PNG");
    EXPECT_EQ(Read(dir_ / "out/panel.png").substr(1, 3), "PNG");
    // The second dialog ended as Esc ends it: the choice made in it is not written.
    EXPECT_NE(r.err.find("style.scn:12: 'save-json' ends the dialog '이차곡선 도구 - 원 그리기' as "
                         "Esc does"),
              std::string::npos)
        << r.err;
    EXPECT_NE(Read(dir_ / "appdata/Sorvane/SorvaneSetting.txt").find("Tool_Circle_Circle=6\n"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(dir_ / "run.json"));

    Write("bad.scn",
          "startup\n"
          "tool \"Draw Circle\"\n"
          "flyout Sorvane 1\n"
          "ui click 7777\n"
          "save-json never.json\n");
    r = Run("bad.scn");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("bad.scn:4: ui click: the window '이차곡선 도구 - 원 그리기' shows no "
                         "control 7777"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "never.json"));

    Write("outside.scn", "ui click 1\n");
    r = Run("outside.scn");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("outside.scn:1: ui click needs a window"), std::string::npos) << r.err;
}

}  // namespace
