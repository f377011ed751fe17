// The real plug-in module run by sorvane-sim: the demo scenario, the settings file a run leaves
// in the per-user folder, a run whose Plug-ins folder lacks the plug-in file, and the HTML
// panels' traffic with and without the panel bridge library.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hostsim/HtmlPanels.h"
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

    // Runs an example of the repository in the test's folder, its outputs going to out/; whether
    // it ran through (a failure shows its messages).
    bool RunExample(const std::string& name)
    {
        fs::create_directories(dir_ / "out");
        const int status = Run("'" SORVANE_SOURCE_DIR "/examples/" + name + "'");
        EXPECT_EQ(status, 0) << testsupport::ReadFileText(dir_ / "err.txt");
        return status == 0;
    }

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

// The demo writes its four outputs into out/: the registrations, the panel version alert, the
// option switched on from the menu, and a log ending with the shut-down.
TEST_F(PluginRun, DemoScenarioWritesItsOutputs)
{
    ASSERT_TRUE(RunExample("demo.scn"));
    for (const char* name : {"demo.json", "demo.svg", "demo-preview.svg", "demo-log.jsonl"}) {
        EXPECT_TRUE(fs::exists(dir_ / "out" / name)) << name;
    }
    hostsim::Json j = ReadJson("out/demo.json");
    EXPECT_EQ(j["tools"].size(), 40u);
    EXPECT_EQ(j["tools"][0]["name"], "Length Duzoveviv Tool");
    EXPECT_EQ(j["notifiers"].size(), 15u);
    EXPECT_EQ(j["annotators"][0]["name"], "Duzoveviv Annotator");
    ASSERT_EQ(j["alerts"].size(), 1u);
    EXPECT_NE(j["alerts"][0].get<std::string>().find("실행 파일 버전: 1.5.3"), std::string::npos);
    bool checked = false;
    for (std::size_t i = 0; i < j["menus"].size(); ++i) {
        if (j["menus"][i]["name"] == "DoImmediately")
            checked = j["menus"][i]["checked"].get<bool>();
    }
    EXPECT_TRUE(checked);
    EXPECT_EQ(j["cursor"], 199.0);
    // The circle tool's two clicks added a closed circle of twelve arcs from (300, 250).
    const hostsim::Json& arts = j["documents"][0]["layers"][0]["art"];
    ASSERT_EQ(arts.size(), 3u);
    EXPECT_EQ(arts[2]["closed"], true);
    ASSERT_EQ(arts[2]["segments"].size(), 12u);
    EXPECT_EQ(arts[2]["segments"][0][0], 300.0);
    EXPECT_EQ(arts[2]["segments"][0][1], 250.0);
    const std::string log = testsupport::ReadFileText(dir_ / "out" / "demo-log.jsonl");
    EXPECT_NE(
        log.find(
            R"({"call":"Message","caller":"SP Interface","selector":"Shutdown","result":"0"})"),
        std::string::npos);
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
}

// The Annotator example: the selection readouts in the second message box (after a settings
// file with showSelectedInfo on, the selection notifier, a tool and a move), the hint strip, and
// the locks and selection left as they were by moves over two crossing paths.
TEST_F(PluginRun, AnnotatorExampleShowsReadoutsHintStripAndAnUnchangedDocument)
{
    ASSERT_TRUE(RunExample("annotator.scn"));
    const std::string info = testsupport::ReadFileText(dir_ / "out" / "annotator-info.svg");
    std::size_t at = 0;
    for (const char* line :
         {">길이: 2.236068<", ">넓이: 0.000000<", ">기울기: 0.5000<",
          ">각도: 26.5651˚ / 0.4636rad (0.1476π)<", ">x절편: 0.0000<", ">y절편: 0.0000<"}) {
        const std::size_t found = info.find(line, at);
        ASSERT_NE(found, std::string::npos) << line;
        at = found;
    }
    const std::string hint = testsupport::ReadFileText(dir_ / "out" / "annotator-hint.svg");
    EXPECT_NE(hint.find(R"(<rect x="0" y="0" width="1024" height="20" fill="#fdfd9c")"),
              std::string::npos);
    EXPECT_EQ(info.find("#fdfd9c"), std::string::npos);

    hostsim::Json j = ReadJson("out/annotator.json");
    const hostsim::Json& arts = j["documents"][0]["layers"][0]["art"];
    ASSERT_EQ(arts.size(), 3u);
    const bool selected[3] = {true, false, true};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(arts[k]["locked"], false) << k;
        EXPECT_EQ(arts[k]["selected"], selected[k]) << k;
    }
    EXPECT_EQ(j["drawPasses"], 4.0);
}

// The conics example: every figure committed with its shape (closed, segment count, first
// anchor), and the previews saved before the last clicks, each with the preview conic in the
// commit colour, the snap markers and the hint strip.
TEST_F(PluginRun, ConicsExampleCommitsEveryConic)
{
    ASSERT_TRUE(RunExample("conics.scn"));
    hostsim::Json j = ReadJson("out/conics.json");
    const hostsim::Json& arts = j["documents"][0]["layers"][0]["art"];
    const struct {
        const char* name;
        bool closed;
        std::size_t segments;
        double x, y;
    } expected[] = {
        {"the line to pick", false, 2, 80, 380},
        {"circle through three points", true, 12, 200, 500},
        {"copy of the picked directrix", false, 2, 80, 380},
        {"parabola by focus and directrix", false, 3, 170, 411.25},
        {"parabola by focus and vertex", false, 3, 420, 580},
        {"its directrix", false, 2, 420, 480},
        {"ellipse by the Alt-click", true, 12, 630 + std::sqrt(8500.0), 300},
        {"ellipse through (630, 390)", true, 12, 630 + std::sqrt(13000.0), 300},
        {"hyperbola, first branch", false, 7, 0, 0},
        {"hyperbola, second branch", false, 7, 0, 0},
    };
    ASSERT_EQ(arts.size(), std::size(expected));
    for (std::size_t k = 0; k < arts.size(); ++k) {
        const auto& e = expected[k];
        EXPECT_EQ(arts[k]["closed"], e.closed) << e.name;
        ASSERT_EQ(arts[k]["segments"].size(), e.segments) << e.name;
        if (e.segments == 7) continue;
        EXPECT_NEAR(arts[k]["segments"][0][0].get<double>(), e.x, 1e-9) << e.name;
        EXPECT_NEAR(arts[k]["segments"][0][1].get<double>(), e.y, 1e-9) << e.name;
    }
    // The branches: the first through the vertex (260, 200), the second mirrored through
    // (180, 200).
    EXPECT_NEAR(arts[8]["segments"][3][0].get<double>(), 260.0, 1e-9);
    EXPECT_NEAR(arts[9]["segments"][3][0].get<double>(), 180.0, 1e-9);
    EXPECT_NEAR(arts[8]["segments"][0][0].get<double>() + arts[9]["segments"][0][0].get<double>(),
                440.0, 1e-9);

    const struct {
        const char* file;
        const char* hint;
    } previews[] = {
        {"conics-circle-preview.svg", ">원이 지나는 점을 선택하십시오.<"},
        {"conics-parabola-preview.svg",
         ">클릭하면 선택한 점을 초점으로 하고 선택한 직선을 준선으로 하는 포물선을 그립니다.<"},
        {"conics-ellipse-preview.svg", ">클릭하면 타원을 그립니다.<"},
        {"conics-hyperbola-preview.svg", ">클릭하면 쌍곡선을 그립니다.<"},
    };
    for (const auto& p : previews) {
        const std::string svg = testsupport::ReadFileText(dir_ / "out" / p.file);
        EXPECT_NE(svg.find(p.hint), std::string::npos) << p.file;
        EXPECT_NE(svg.find(R"(stroke="#bf00bf" stroke-width="3")"), std::string::npos) << p.file;
        EXPECT_NE(svg.find(R"(fill="#ff7f27")"), std::string::npos) << p.file;
    }
}

// The transforms example: a quarter-turned copy, the triangle itself turned half a turn, its
// reflected copy, the alignment that moves it level with (450, 300), and the origin and unit
// that the readout then measures in; then the Transform command's ring of copies about its
// reference dot and the fractal's copies, both run from the command panel.
TEST_F(PluginRun, TransformsExampleTransformsAndCopiesTheTriangle)
{
    ASSERT_TRUE(RunExample("transforms.scn"));
    hostsim::Json tools = ReadJson("out/transforms-tools.json");
    const hostsim::Json& toolArts = tools["documents"][0]["layers"][0]["art"];
    ASSERT_EQ(toolArts.size(), 4u);
    struct Expected {
        double points[3][2];
        bool selected;
    };
    const Expected expected[4] = {
        {{{480, 100}, {420, 100}, {450, 50}}, true},   // turned, then aligned
        {{{320, 20}, {320, 380}, {320, 380}}, false},  // the mirror line (two points)
        {{{100, 100}, {100, 160}, {50, 130}}, false},  // the quarter-turned copy
        {{{540, 100}, {600, 100}, {570, 50}}, false},  // the reflected copy
    };
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(toolArts[k]["selected"], expected[k].selected) << k;
        const hostsim::Json& segments = toolArts[k]["segments"];
        for (std::size_t i = 0; i < segments.size() && i < 3; ++i) {
            EXPECT_NEAR(segments[i][0].get<double>(), expected[k].points[i][0], 1e-9) << k;
            EXPECT_NEAR(segments[i][1].get<double>(), expected[k].points[i][1], 1e-9) << k;
        }
    }
    const std::string readout = testsupport::ReadFileText(dir_ / "out" / "transforms-readout.svg");
    for (const char* line : {">상대 좌표: x=6.0000, y=4.0000<", ">넓이: 0.266667<"})
        EXPECT_NE(readout.find(line), std::string::npos) << line;

    hostsim::Json j = ReadJson("out/transforms.json");
    const hostsim::Json& arts = j["documents"][0]["layers"][0]["art"];
    ASSERT_EQ(arts.size(), 141u);
    // The reference dot placed at the view's centre (150, 300) stays there; the small triangle
    // after it is followed by its eleven copies, copy k turned 30k degrees about the dot.
    const auto point = [&](std::size_t art, std::size_t i) {
        const hostsim::Json& s = arts[art]["segments"][i];
        return std::pair{s[0].get<double>(), s[1].get<double>()};
    };
    const auto [dotRight, dotY] = point(4, 0);
    const auto [dotLeft, dotY2] = point(4, 2);
    EXPECT_NEAR((dotRight + dotLeft) / 2, 150, 1e-9);
    EXPECT_NEAR((dotY + dotY2) / 2, 300, 1e-9);
    for (std::size_t k = 1; k <= 11; ++k) {
        const double turn = 30.0 * static_cast<double>(k) * std::acos(-1.0) / 180;
        const auto [x, y] = point(5 + k, 0);
        EXPECT_NEAR(x, 150 + 20 * std::cos(turn), 1e-6) << k;
        EXPECT_NEAR(y, 300 + 20 * std::sin(turn), 1e-6) << k;
    }
    // The fractal: the triangle and its three placing segments stay, the base is deleted, and
    // 3 + 9 + 27 + 81 copies follow, the last one a sixteenth of the triangle at its top.
    for (std::size_t k = 0; k < arts.size(); ++k) {
        const hostsim::Json& stroke = arts[k]["stroke"];
        if (stroke.is_object()) {
            EXPECT_NE(stroke["color"]["m"], 1) << "the base is gone: " << k;
        }
    }
    for (std::size_t k = 18; k <= 20; ++k) EXPECT_EQ(arts[k]["stroke"]["color"]["y"], 1) << k;
    EXPECT_NEAR(point(140, 0).first, 473.75, 1e-9);
    EXPECT_NEAR(point(140, 1).first, 486.25, 1e-9);
    EXPECT_NEAR(point(140, 2).second, 333.2, 1e-9);
    const std::string preview =
        testsupport::ReadFileText(dir_ / "out" / "transforms-fractal-panel-preview.svg");
    std::size_t previewPaths = 0;
    for (std::size_t at = preview.find("<path"); at != std::string::npos;
         at = preview.find("<path", at + 1))
        ++previewPaths;
    EXPECT_GE(previewPaths, 120u) << "the preview shows every copy";
}

// The mark tools' example: each tool's mark is committed, a mark of several paths as one group
// (a brace of two halves, two tick groups, two chevron groups), then the dot's two guide lines,
// the dot and the angle's sector; the previews show the midpoint and the crossing by name. The
// mark commands then mark a second triangle from the command panel.
TEST_F(PluginRun, MarksExampleCommitsEachToolsMark)
{
    ASSERT_TRUE(RunExample("marks.scn"));
    hostsim::Json j = ReadJson("out/marks.json");
    const hostsim::Json& arts = j["documents"][0]["layers"][0]["art"];
    ASSERT_EQ(arts.size(), 29u);
    const std::size_t groupPoints[5] = {2, 2, 2, 3, 3};
    for (std::size_t k = 0; k < 5; ++k) {
        const hostsim::Json& group = arts[4 + k];
        EXPECT_EQ(group["type"], "group") << k;
        ASSERT_EQ(group["children"].size(), 2u) << k;
        for (std::size_t c = 0; c < 2; ++c)
            EXPECT_EQ(group["children"][c]["segments"].size(), groupPoints[k]) << k;
    }
    for (std::size_t k = 9; k < 13; ++k) EXPECT_EQ(arts[k]["type"], "path") << k;
    EXPECT_EQ(arts[11]["closed"], true);  // the dot
    EXPECT_EQ(arts[12]["closed"], true);  // the sector through the crossing
    EXPECT_EQ(arts[12]["segments"].size(), 4u);
    // Then the four mark commands from the command panel on the second triangle (art 13), in
    // run order: a brace of two halves on each side of every side, an arc in every corner, two
    // ticks and two chevrons on every side, each group of marks one group.
    EXPECT_EQ(arts[13]["closed"], true);
    const struct {
        std::size_t first;
        std::size_t count;
        const char* type;
        std::size_t children;
        std::size_t points;
    } commandMarks[] = {{14, 6, "group", 2, 2},
                        {20, 3, "path", 0, 2},
                        {23, 3, "group", 2, 2},
                        {26, 3, "group", 2, 3}};
    for (const auto& run : commandMarks) {
        for (std::size_t k = run.first; k < run.first + run.count; ++k) {
            EXPECT_EQ(arts[k]["type"], run.type) << k;
            if (run.children == 0) {
                EXPECT_EQ(arts[k]["segments"].size(), run.points) << k;
                continue;
            }
            ASSERT_EQ(arts[k]["children"].size(), run.children) << k;
            for (const hostsim::Json& child : arts[k]["children"])
                EXPECT_EQ(child["segments"].size(), run.points) << k;
        }
    }
    EXPECT_NE(testsupport::ReadFileText(dir_ / "out" / "marks-same-preview.svg").find(">중점<"),
              std::string::npos);
    EXPECT_NE(testsupport::ReadFileText(dir_ / "out" / "marks-dot-preview.svg").find(">교점<"),
              std::string::npos);
    EXPECT_NE(testsupport::ReadFileText(dir_ / "out" / "marks-length-preview.svg")
                  .find(">클릭하면 길이 표시 곡선이 그려집니다.<"),
              std::string::npos);
}

// The log's lines as JSON, in order.
std::vector<hostsim::Json> LogLines(const std::string& text)
{
    std::vector<hostsim::Json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(*hostsim::ParseJson(line));
    return lines;
}

// The panels' demo: each panel in table order is loaded, listened to and hidden; at the first
// document each gets its theme; a tool, a command item and the settings item send their
// messages; after the light theme the next message carries it; the command panel's event sets
// the undo text inside its context, the tool panel's does not; at shut-down every listener goes.
TEST_F(PluginRun, PanelsScenarioPlaysThePanels)
{
    ASSERT_TRUE(RunExample("panels.scn"));
    const std::vector<hostsim::Json> log =
        LogLines(testsupport::ReadFileText(dir_ / "out" / "panels-log.jsonl"));
    const auto panels = hostsim::HtmlPanels();

    std::vector<std::string> setUp, expectedSetUp;
    for (const hostsim::HtmlPanel& panel : panels) {
        expectedSetUp.push_back("LoadExtension " + std::string(panel.extensionId));
        expectedSetUp.push_back("AddEventListener " + std::string(panel.eventType));
        expectedSetUp.push_back("SetExtensionVisible " + std::string(panel.extensionId));
    }
    std::vector<std::string> removed;
    std::vector<std::string> eventCalls;
    for (const hostsim::Json& line : log) {
        const std::string call = line["call"];
        if (call == "LoadExtension")
            setUp.push_back(call + " " + line["extension"].get<std::string>());
        if (call == "AddEventListener")
            setUp.push_back(call + " " + line["type"].get<std::string>());
        if (call == "SetExtensionVisible" && setUp.size() < expectedSetUp.size())
            setUp.push_back(call + " " + line["extension"].get<std::string>());
        if (call == "RemoveEventListener") removed.push_back(line["type"]);
        if (call == "PushAppContext" || call == "PopAppContext" || call == "DeliverPanelEvent")
            eventCalls.push_back(call);
        if (call == "SetUndoText")
            eventCalls.push_back(call + " " + line["undo"].get<std::string>());
    }
    EXPECT_EQ(setUp, expectedSetUp);
    EXPECT_EQ(removed.size(), panels.size());
    EXPECT_EQ(eventCalls,
              (std::vector<std::string>{"PushAppContext", "SetUndoText Undo Transform",
                                        "PopAppContext", "DeliverPanelEvent", "PushAppContext",
                                        "PopAppContext", "DeliverPanelEvent"}));

    const hostsim::Json j = ReadJson("out/panels.json");
    ASSERT_EQ(j["extensions"].size(), panels.size());
    for (std::size_t i = 0; i < panels.size(); ++i) {
        EXPECT_EQ(j["extensions"][i]["id"], panels[i].extensionId);
        EXPECT_EQ(j["extensions"][i]["loaded"], true);
        EXPECT_EQ(j["extensions"][i]["listens"][0], panels[i].eventType);
    }
    const hostsim::Json& events = j["panelEvents"];
    ASSERT_GT(events.size(), panels.size());
    // The first document: the theme object, "changeTheme" after its colour keys, then a second
    // copy of every key after "messageType".
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const std::string data = events[i]["data"];
        const std::size_t merge = data.find(R"(,"changeTheme":"1",)");
        ASSERT_NE(merge, std::string::npos) << data;
        const std::string theme = data.substr(0, merge) + "}";
        EXPECT_EQ(theme.rfind(R"({"messageType":"themeChanged","vantoVersion":"10503000",)", 0),
                  0u);
        EXPECT_EQ(data.substr(merge + 19), theme.substr(theme.find(',') + 1));
        EXPECT_EQ(events[i]["message"]["panelBgColor"], "#404040");
    }
    std::vector<std::string> types;
    for (std::size_t i = panels.size(); i < events.size(); ++i)
        types.push_back(events[i]["message"]["messageType"]);
    EXPECT_EQ(types, (std::vector<std::string>{"selectTool", "executeCommand", "doSetting",
                                               "selectTool", "checkInputError"}));
    const hostsim::Json& last = events.back()["message"];
    EXPECT_EQ(last["changeTheme"], "1");
    EXPECT_EQ(last["panelBgColor"], "#D9D9D9");
    EXPECT_EQ(j["undoText"], "Undo Transform");
    EXPECT_EQ(j["redoText"], "Redo Transform");
    EXPECT_TRUE(j["appContexts"].empty());
}

// The command road end to end (examples/commands.scn): the menu opens the graph command on its
// empty stored inputs (all marked); a failing field is marked and alerted with nothing drawn;
// mended and previewed; the final run adds the graph to the document and switches previews off;
// the path picker asks the file dialog and sends the inputs back.
TEST_F(PluginRun, CommandsScenarioRunsThePanelsCommandRoad)
{
    ASSERT_TRUE(RunExample("commands.scn"));
    const hostsim::Json j = ReadJson("out/commands.json");
    // After the start-up problems: the failed run's one alert.
    ASSERT_EQ(j["alerts"].size(), 2u);
    EXPECT_EQ(j["alerts"][1].get<std::string>().rfind("x^(parameterValue1: ", 0), 0u)
        << j["alerts"][1];

    std::vector<std::string> types;
    std::vector<hostsim::Json> errorLists;
    for (const hostsim::Json& event : j["panelEvents"]) {
        if (event["panel"] != "com.adobe.illustrator.SorvaneUI.CommandPanel") continue;
        const hostsim::Json& message = event["message"];
        if (message["messageType"] == "themeChanged") continue;
        types.push_back(message["messageType"]);
        if (message["messageType"] == "checkInputError")
            errorLists.push_back(message["errorIDList"]);
        if (message["messageType"] == "updateValue") {
            EXPECT_EQ(message["updateData"],
                      hostsim::Json::parse(R"([["previewCommandResults","0"]])"));
        }
    }
    EXPECT_EQ(types,
              (std::vector<std::string>{"executeCommand", "checkInputError", "checkInputError",
                                        "checkInputError", "updateValue", "executeCommand"}));
    ASSERT_EQ(errorLists.size(), 3u);
    EXPECT_EQ(errorLists[0],
              hostsim::Json::parse(R"(["parameterValue1","parameterValue2","parameterValue3"])"));
    EXPECT_EQ(errorLists[1], hostsim::Json::parse(R"(["parameterValue1"])"));
    EXPECT_TRUE(errorLists[2].empty());

    // The reference segment and the committed graph, a parabola through its vertex (200, 100)
    // two units wide each side (60 points a unit, the y axis down in the SVG).
    const std::string svg = testsupport::ReadFileText(dir_ / "out" / "commands.svg");
    EXPECT_NE(svg.find(R"(<path id="art-2" d="M80 -220 )"), std::string::npos) << svg;
    EXPECT_NE(svg.find(" 320 -220\""), std::string::npos) << svg;

    std::vector<std::string> dialogs;
    for (const hostsim::Json& line :
         LogLines(testsupport::ReadFileText(dir_ / "out" / "commands-log.jsonl"))) {
        const std::string call = line["call"];
        if (call == "GetFileDialog" || call == "GetDirectoryDialog")
            dialogs.push_back(call + " " + line["title"].get<std::string>() + " " +
                              line["path"].get<std::string>());
    }
    EXPECT_EQ(dialogs,
              (std::vector<std::string>{"GetFileDialog 저장 경로 선택 D:\\worksheets\\sheet.pdf",
                                        "GetDirectoryDialog 저장 폴더 선택 "}));
}

// The graphs example (examples/graphs.scn): the sine previewed from the panel's fields (the unit
// guide in the guide colour, the graph in the commit colour; view centre (300, 300) at pixel
// (512, 384)), previewed again on a selected reference segment at (150, 480), then committed with
// a new magenta reference segment at the view centre; |x| - 1 with its corner on one anchor and
// the curve (cos t, sin 2t), each on its own reference segment.
TEST_F(PluginRun, GraphsExamplePreviewsAndCommitsFromThePanel)
{
    ASSERT_TRUE(RunExample("graphs.scn"));
    const hostsim::Json j = ReadJson("out/graphs.json");
    EXPECT_EQ(j["alerts"].size(), 1u) << "only the start-up's panel version alert";

    const auto strokeOf = [](const std::string& svg, const std::string& path) {
        const std::size_t at = svg.find("<path d=\"" + path);
        if (at == std::string::npos) return std::string("no such path");
        const std::size_t stroke = svg.find("stroke=\"", at);
        return svg.substr(stroke + 8, 7);
    };
    const std::string preview = testsupport::ReadFileText(dir_ / "out" / "graphs-preview.svg");
    EXPECT_EQ(strokeOf(preview, "M512 384 C512 384 587 309 587 309\""), "#00bfbf") << preview;
    EXPECT_EQ(strokeOf(preview, "M512 384 C528 368 "), "#bf00bf") << preview;
    const std::string moved =
        testsupport::ReadFileText(dir_ / "out" / "graphs-selection-preview.svg");
    EXPECT_EQ(strokeOf(moved, "M362 204 C362 204 412 154 412 154\""), "#00bfbf") << moved;
    EXPECT_EQ(strokeOf(moved, "M362 204 C372 194 "), "#bf00bf") << moved;

    std::vector<std::size_t> segments;
    for (const hostsim::Json& art : j["documents"][0]["layers"][0]["art"])
        if (art["type"] == "path") segments.push_back(art["segments"].size());
    // The reference segment of the left graph, the new reference, the two axes, the sine of ten
    // intervals, |x| - 1 (four intervals), the third reference and the curve.
    EXPECT_EQ(segments, (std::vector<std::size_t>{2, 2, 2, 2, 11, 5, 2, 11}));
    const std::string svg = testsupport::ReadFileText(dir_ / "out" / "graphs.svg");
    EXPECT_NE(svg.find(R"(id="art-2" d="M300 -300 C300 -300 375 -375 375 -375" fill="none" )"
                       R"(stroke="#ff00ff")"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find(" 150 -430 150 -430 C150 -430 "), std::string::npos) << "the corner";
}

// The axes-and-volume example: the axes with the whole grid, the dots with their guides and the
// cone with its frame marker, all committed from the command panel without an error.
TEST_F(PluginRun, AxesVolumeExampleCommitsGridDotsAndCone)
{
    ASSERT_TRUE(RunExample("axes-volume.scn"));
    hostsim::Json j = ReadJson("out/axes-volume.json");
    EXPECT_EQ(j["alerts"].size(), 1u) << "only the start-up's panel version alert";
    const hostsim::Json& arts = j["documents"][0]["layers"][0]["art"];
    // The grid -5 ... 5 at 20 points a unit about (150, 250): ten lines in each direction.
    int vertical = 0, horizontal = 0, dots = 0, groups = 0;
    std::vector<std::size_t> cone;
    bool afterMarker = false;
    for (const hostsim::Json& art : arts) {
        if (art["type"] == "group") {
            ++groups;
            EXPECT_EQ(art["children"].size(), 3u) << "the frame marker";
            afterMarker = true;
            continue;
        }
        if (art["type"] != "path") continue;
        const hostsim::Json& b = art["bounds"];
        const double left = b[0].get<double>(), top = b[1].get<double>();
        const double right = b[2].get<double>(), bottom = b[3].get<double>();
        if (afterMarker) cone.push_back(art["segments"].size());
        if (art["centerPointVisible"] == true) ++dots;
        if (left == right && top == 350.0 && bottom == 150.0) ++vertical;
        if (top == bottom && left == 50.0 && right == 250.0) ++horizontal;
    }
    EXPECT_EQ(vertical, 10);
    EXPECT_EQ(horizontal, 10);
    EXPECT_EQ(dots, 3);
    EXPECT_EQ(groups, 1);
    // The cone: its edge curve, the section at x = 2 and two contour lines, ten segments each
    // but the section.
    EXPECT_EQ(cone, (std::vector<std::size_t>{11, 4, 11, 11}));
}

// The piecewise graph from its panel (examples/piecewise.scn): the edit passes its check, the
// preview is drawn and follows another reference segment, and the draw commits the graph, the
// guide at x = 1 and the dots (white at (1, 1), black at (1, 2); 40 points a unit from (80, 60),
// the y axis down in the SVG), then switches previews off.
TEST_F(PluginRun, PiecewiseScenarioPreviewsAndDraws)
{
    ASSERT_TRUE(RunExample("piecewise.scn"));
    const hostsim::Json j = ReadJson("out/piecewise.json");
    std::vector<std::string> messages;
    for (const hostsim::Json& event : j["panelEvents"]) {
        if (event["panel"] == "com.adobe.illustrator.SorvaneUI.DrawPiecewisePanel" &&
            event["message"]["messageType"] != "themeChanged")
            messages.push_back(event["data"]);
    }
    EXPECT_EQ(messages, (std::vector<std::string>{
                            R"({"messageType":"drawPiecewise","vantoVersion":"10503000",)"
                            R"("previewPiecewiseResults":"0","closePiecewisePanelWhenExit":"1",)"
                            R"("switchToSelectionToolWhenDrawPiecewise":"1"})",
                            R"({"messageType":"checkInputError","vantoVersion":"10503000",)"
                            R"("errorIDList":[],"errorStateList":[]})",
                            R"({"messageType":"updateValue","vantoVersion":"10503000",)"
                            R"("updateData":[["previewPiecewiseResults","0"]]})"}));

    const std::string svg = testsupport::ReadFileText(dir_ / "out" / "piecewise.svg");
    EXPECT_NE(svg.find(R"(d="M120 -60 C120 -60 120 -140 120 -140" fill="none")"), std::string::npos)
        << svg;
    EXPECT_NE(svg.find(R"(126 -100 Z" fill="#ffffff")"), std::string::npos) << svg;
    EXPECT_NE(svg.find(R"(126 -140 Z" fill="#000000")"), std::string::npos) << svg;
    const std::string preview = testsupport::ReadFileText(dir_ / "out" / "piecewise-preview.svg");
    const std::string moved =
        testsupport::ReadFileText(dir_ / "out" / "piecewise-selection-preview.svg");
    EXPECT_NE(preview.find("stroke-dasharray"), std::string::npos) << preview;
    EXPECT_NE(moved.find("stroke-dasharray"), std::string::npos) << moved;
    EXPECT_NE(preview, moved);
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

// Every art in the tree of one art's JSON, itself first.
void CollectArts(const hostsim::Json& art, std::vector<const hostsim::Json*>& out)
{
    out.push_back(&art);
    if (art.contains("children"))
        for (const hostsim::Json& child : art["children"]) CollectArts(child, out);
}

std::size_t CountOfType(const std::vector<const hostsim::Json*>& arts, const char* type)
{
    return static_cast<std::size_t>(std::count_if(
        arts.begin(), arts.end(), [&](const hostsim::Json* a) { return (*a)["type"] == type; }));
}

// The formula example: the menu's LaTeX command, then the command panel's typeset SVG, once as
// live text and once (after the check box) with outlined letters, each formula with the top-left
// corner of its viewBox on the view centre of its time; then a yellow box around an x.
TEST_F(PluginRun, FormulaExampleImportsLiveAndOutlinedText)
{
    fs::create_directories(dir_ / "tests/data/formula/coloured");
    for (const char* name : {"quadratic_formula.svg", "coloured/colorbox_yellow.svg"}) {
        fs::copy_file(testsupport::DataPath(std::string("formula/") + name),
                      dir_ / "tests/data/formula" / name);
    }
    ASSERT_TRUE(RunExample("formula.scn"));
    hostsim::Json j = ReadJson("out/formula.json");
    const hostsim::Json& arts = j["documents"][0]["layers"][0]["art"];
    ASSERT_EQ(arts.size(), 3u);
    const double viewY[2] = {140, 260};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(arts[i]["type"], "group");
        std::vector<const hostsim::Json*> tree;
        CollectArts(arts[i], tree);
        EXPECT_EQ(CountOfType(tree, "text"), i == 0 ? 13u : 0u);
        EXPECT_GT(CountOfType(tree, "path"), i == 0 ? 2u : 13u);
        const hostsim::Json& box = arts[i]["bounds"];
        EXPECT_NEAR(box[0].get<double>(), 300, 1e-6);
        EXPECT_NEAR(box[1].get<double>(), viewY[i], 1e-6);
    }

    // The coloured box: one rect filled yellow, then the x above it, in the document and in the
    // SVG written of it.
    std::vector<const hostsim::Json*> tree;
    CollectArts(arts[2], tree);
    std::vector<std::string> painted;
    for (const hostsim::Json* art : tree) {
        if ((*art)["type"] == "text") painted.push_back("text");
        if ((*art)["type"] != "path" || !(*art)["fill"].is_object()) continue;
        const hostsim::Json& c = (*art)["fill"];
        painted.push_back(c["kind"] == "rgb"
                              ? "rgb " + c["r"].dump() + " " + c["g"].dump() + " " + c["b"].dump()
                              : c["kind"].get<std::string>());
    }
    EXPECT_EQ(painted, (std::vector<std::string>{"rgb 1 1 0", "text"}));
    const std::string svg = testsupport::ReadFileText(dir_ / "out/formula.svg");
    const std::size_t yellow = svg.find("fill=\"#ffff00\"");
    ASSERT_NE(yellow, std::string::npos);
    EXPECT_EQ(svg.find("fill=\"#ffff00\"", yellow + 1), std::string::npos);
    EXPECT_LT(yellow, svg.rfind("<text"));
}

// The space commands from the command panel: the axes leave a selected frame marker, which the
// dots and the helix then use.
TEST_F(PluginRun, FigureCommandsExampleDrawsTheSpaceFiguresOnOneFrame)
{
    ASSERT_TRUE(RunExample("figure-commands.scn"));
    hostsim::Json j = ReadJson("out/figure-commands.json");
    EXPECT_EQ(j["alerts"].size(), 1u) << "only the start-up's panel version alert";
    std::vector<const hostsim::Json*> tree;
    for (const hostsim::Json& art : j["documents"][0]["layers"][0]["art"]) CollectArts(art, tree);
    std::size_t markers = 0, dots = 0, curves = 0;
    for (const hostsim::Json* art : tree) {
        if ((*art)["type"] == "group" && (*art)["children"].size() == 3u) ++markers;
        if ((*art)["type"] != "path") continue;
        if ((*art)["centerPointVisible"] == true) ++dots;
        if ((*art)["segments"].size() == 11u) ++curves;
    }
    EXPECT_EQ(markers, 1u);
    EXPECT_EQ(dots, 2u);
    EXPECT_EQ(curves, 1u) << "the helix at precision 10";
}

// The plane commands' example: the triangle's preview before its run, the message of the list
// item that does not parse as the last alert, and, after the cut, the pieces inside the rectangle
// selected in their sources' style with the sources gone.
TEST_F(PluginRun, PlaneCommandsExampleCutsAndAlerts)
{
    ASSERT_TRUE(RunExample("plane-commands.scn"));
    hostsim::Json j = ReadJson("out/plane-commands.json");
    ASSERT_FALSE(j["alerts"].empty());
    EXPECT_EQ(j["alerts"].back(), "parameterValue1: Cannot use identirier: x\n");
    std::vector<const hostsim::Json*> selected, cyan;
    for (const hostsim::Json& art : j["documents"][0]["layers"][0]["art"]) {
        if (art["type"] != "path") continue;
        if (art["selected"] == true) selected.push_back(&art);
        const hostsim::Json& stroke = art["stroke"];
        if (stroke.is_object() && stroke["color"]["kind"] == "cmyk" && stroke["color"]["c"] == 1)
            cyan.push_back(&art);
    }
    // The rectangle, the wave's piece and the circle's piece.
    ASSERT_EQ(selected.size(), 3u);
    EXPECT_EQ((*selected[0])["closed"], true);
    EXPECT_EQ((*selected[1])["closed"], false);
    EXPECT_EQ((*selected[2])["closed"], false);
    ASSERT_EQ(cyan.size(), 1u);
    EXPECT_EQ(cyan[0], selected[1]);
    EXPECT_EQ((*cyan[0])["stroke"]["width"], 2);
    for (const hostsim::Json& s : (*cyan[0])["segments"]) {
        EXPECT_GE(s[0].get<double>(), 60 - 1e-9);
        EXPECT_LE(s[0].get<double>(), 260 + 1e-9);
    }
    EXPECT_NE(testsupport::ReadFileText(dir_ / "out" / "plane-commands-triangle-preview.svg")
                  .find("<path"),
              std::string::npos);
}

}  // namespace
