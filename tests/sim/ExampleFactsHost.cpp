// The facts of the examples of the plug-in in its host: the demo, the HTML panels' traffic and
// their handlers, the host alone, and the native windows, each example played once by the table
// of Examples_test.cpp.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ExampleRun.h"
#include "hostsim/HostApp.h"
#include "hostsim/HtmlPanels.h"
#include "nativeui/UiTheme.h"
#include "support/PngImage.h"

namespace fs = std::filesystem;

namespace {

// A colour of the host's light or dark theme (by its kind and state) as an opaque 0xAARRGGBB
// word, as its theme suite answers it: (1, 0) the panels', (0, 0) the dialogs' background.
std::uint32_t HostThemeColour(bool light, int kind, int state)
{
    hostsim::HostApp host;
    host.lightUiTheme = light;
    ThemeColor colour;
    hostsim::HostApp::Suite<UserInterfaceThemeSuite>()->GetUIThemeColor(kind, state, &colour);
    const auto byte = [](double v) {
        return static_cast<std::uint32_t>(std::floor(v * 255 + 0.5));
    };
    return 0xFF000000u | (byte(colour.red) << 16) | (byte(colour.green) << 8) | byte(colour.blue);
}

// The messages of the given type sent to the panel of that extension id.
std::vector<hostsim::Json> PanelMessages(const hostsim::Json& state, const std::string& panel,
                                         const std::string& type)
{
    std::vector<hostsim::Json> found;
    for (const auto& event : state["panelEvents"]) {
        if (event["panel"] == panel && event["message"].is_object() &&
            event["message"]["messageType"] == type) {
            found.push_back(event["message"]);
        }
    }
    return found;
}

}  // namespace

namespace simtest {

// The demo: the registrations, the panel version alert, the option switched on from the menu,
// the circle tool's circle, and a log ending with the shut-down.
void ExampleRun::Demo()
{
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

// The panels' demo: each panel in table order is loaded, listened to and hidden; at the first
// document each gets its theme; a tool, a command item and the settings item send their
// messages; after the light theme the next message carries it; the command panel's event sets
// the undo text inside its context, the tool panel's does not; at shut-down every listener goes.
void ExampleRun::Panels()
{
    const std::vector<hostsim::Json> log = LogLines("out/panels-log.jsonl");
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

// The panels' handlers and a line-style tool: the square restyled by the tool, the answers of the
// setting, drawing-setting, 3D setting (a broken entry, ratios the space figures cannot be drawn
// with) and parameter-control panels, and the settings file written by the setting panel's
// answer.
void ExampleRun::PanelHandlers()
{
    const hostsim::Json state = ReadJson("out/panel-handlers.json");

    // The square: dashed with the third dashed style, its fill removed.
    const hostsim::Json& square = state["documents"][0]["layers"][0]["art"][0];
    ASSERT_EQ(square["type"], "path");
    EXPECT_TRUE(square["fill"].is_null());
    ASSERT_TRUE(square["stroke"].is_object());
    EXPECT_EQ(square["stroke"]["width"], 0.5);
    EXPECT_EQ(square["stroke"]["dash"], hostsim::Json::array({3.0, 1.5}));

    // The preview before the click outlined the square.
    EXPECT_NE(testsupport::ReadFileText(dir_ / "out/panel-handlers-preview.svg").find("<path"),
              std::string::npos);

    const std::string prefix = "com.adobe.illustrator.SorvaneUI.";
    const auto settingErrors = PanelMessages(state, prefix + "SettingPanel", "checkInputError");
    ASSERT_EQ(settingErrors.size(), 1u);
    EXPECT_EQ(settingErrors[0]["errorIDList"], hostsim::Json::array({"yFont"}));
    const auto drawing = PanelMessages(state, prefix + "DrawingSettingPanel", "toolDrawingSetting");
    ASSERT_EQ(drawing.size(), 1u);
    EXPECT_EQ(drawing[0]["subIndex"], "1");
    const auto errors3D = PanelMessages(state, prefix + "3DSettingPanel", "checkInputError");
    ASSERT_EQ(errors3D.size(), 3u);
    EXPECT_EQ(errors3D[0]["errorIDList"], hostsim::Json::array({"mat12"}));
    EXPECT_EQ(errors3D[1]["errorIDList"], hostsim::Json::array({"xRatio", "zRatio"}));
    EXPECT_EQ(errors3D[2]["errorIDList"], hostsim::Json::array({"mat11", "mat22", "mat33"}));
    const auto values =
        PanelMessages(state, prefix + "ParameterControlPanel", "parameterCalculate");
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0]["parameterValue"],
              hostsim::Json::array({"3.000000", "4.000000", "0.000000"}));

    bool alerted3D = false;
    bool alertedRatios = false;
    bool alertedMatrix = false;
    const std::string why = "길이비의 절댓값이 0.001 이상 1000 이하여야 공간도형을 그립니다.\n";
    for (const auto& alert : state["alerts"]) {
        alerted3D = alerted3D || alert.get<std::string>().rfind("mat12: ", 0) == 0;
        alertedRatios = alertedRatios || alert == "xRatio: " + why + "zRatio: " + why;
        alertedMatrix =
            alertedMatrix || alert ==
                                 "mat11, mat22, mat33: 행렬의 1~3열 성분이 모두 0이면 공간도형이 "
                                 "한 점에 모여 그릴 수 없습니다.\n";
    }
    EXPECT_TRUE(alerted3D);
    EXPECT_TRUE(alertedRatios);
    EXPECT_TRUE(alertedMatrix);

    const std::string settings =
        testsupport::ReadFileText(dir_ / "appdata/Sorvane/SorvaneSetting.txt");
    EXPECT_NE(settings.find("normalLineWidth1=4.00"), std::string::npos);
    EXPECT_NE(settings.find("Tool_LengthDuzoveviv_DistanceFromLine=2*20"), std::string::npos);
}

// Values used as typed: a decimal count stays in the native panel and draws no rectangle (the
// hint names the field, the refused click an alert), "4" typed then draws four from the picks
// kept; the graph's precision "2+3" draws six anchors and its ratio "2*15" a reference segment
// of two standard lengths; a precision of 1.5, a boundary value in x and a = x are refused with
// their fields marked, the piecewise value by its id and its key, and named in an alert each;
// with the help hints off a count of 2.5 ticks is named in the hint strip and in an alert, and
// "3" then puts three ticks on the segment.
void ExampleRun::Fields()
{
    const hostsim::Json state = ReadJson("out/fields.json");
    const std::string refused =
        testsupport::ReadFileText(dir_ / "out/fields-rectangles-refused.svg");
    EXPECT_NE(refused.find("직사각형 개수가 정수여야 직사각형을 그립니다."), std::string::npos);
    EXPECT_NE(testsupport::ReadFileText(dir_ / "out/fields-equal-count-refused.svg")
                  .find("같음 표시의 개수가 정수여야 길이 같음 표시를 그립니다."),
              std::string::npos);

    std::size_t rectangles = 0;
    std::size_t tickGroups = 0;
    bool graphOfSix = false;
    bool wideReference = false;
    for (const hostsim::Json& art : state["documents"][0]["layers"][0]["art"]) {
        if (art["type"] == "group" && art["children"].size() == 3u) {
            // Three ticks across the segment (300, 450)-(500, 450), 5 apart about x = 400.
            bool across = true;
            for (std::size_t k = 0; k < 3; ++k) {
                const hostsim::Json& s = art["children"][k]["segments"];
                across = across && s.size() == 2u && s[0][0] == 395.0 + 5.0 * k &&
                         s[1][0] == s[0][0] && s[0][1] == 460.0 && s[1][1] == 440.0;
            }
            tickGroups += across;
        }
        if (art["type"] != "path") continue;
        const hostsim::Json& s = art["segments"];
        bool straight = true;
        for (const hostsim::Json& k : s)
            straight = straight && k[0] == k[2] && k[1] == k[3] && k[0] == k[4] && k[1] == k[5];
        const hostsim::Json& b = art["bounds"];  // left, top, right, bottom
        const double width = b[2].get<double>() - b[0].get<double>();
        rectangles += art["closed"] == true && straight && s.size() == 4;
        graphOfSix = graphOfSix || (!straight && s.size() == 6 && width == 300.0);
        const bool magenta = art["stroke"].is_object() && art["stroke"]["color"].contains("m") &&
                             art["stroke"]["color"]["m"] == 1;
        wideReference = wideReference || (s.size() == 2 && magenta && width == 150.0);
    }
    EXPECT_EQ(rectangles, 4u);
    EXPECT_EQ(tickGroups, 1u);
    EXPECT_TRUE(graphOfSix) << "y = x^3 at precision 2+3, 150 points a unit";
    EXPECT_TRUE(wideReference) << "the reference segment of ratio 2*15";

    EXPECT_EQ(state["alerts"],
              hostsim::Json::array({"직사각형 개수: 1 이상 10000 이하의 정수를 입력하세요.\n",
                                    "곡선의 정밀도: 1 이상의 정수를 입력하세요.",
                                    "1번째 경계의 함숫값: Cannot use identirier: x\n",
                                    "상수 a의 시작값: Cannot use identirier: x\n",
                                    "같음 표시의 개수: 0 이상 1000 이하의 정수를 입력하세요.\n"}));
    const std::string prefix = "com.adobe.illustrator.SorvaneUI.";
    const auto ids = [&](const std::string& panel) {
        std::vector<hostsim::Json> lists;
        for (const hostsim::Json& m : PanelMessages(state, prefix + panel, "checkInputError"))
            lists.push_back(m["errorIDList"]);
        return lists;
    };
    EXPECT_EQ(ids("CommandPanel"),
              std::vector<hostsim::Json>{hostsim::Json::array({"parameterValue4"})});
    EXPECT_EQ(ids("DrawPiecewisePanel"), std::vector<hostsim::Json>{hostsim::Json::array(
                                             {"piecewiseFuncVal1", "piecewiseFunc1FuncValue"})});
    EXPECT_EQ(ids("ParameterControlPanel"),
              std::vector<hostsim::Json>{
                  hostsim::Json::array({"parameterControlStart1", "paramaterControlStart1"})});
    const auto values =
        PanelMessages(state, prefix + "ParameterControlPanel", "parameterCalculate");
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0]["parameterValue"][0], "2.000000");
}

// The host alone (no plug-in started): paths with their paint, the selection, the view, and the
// SVG's selection marks and view frame.
void ExampleRun::HostOnly()
{
    hostsim::Json j = ReadJson("host-only.json");
    auto& doc = j["documents"][0];
    EXPECT_TRUE(doc["current"].get<bool>());
    EXPECT_EQ(doc["view"]["centerX"], 300.0);
    EXPECT_EQ(doc["view"]["zoom"], 1.5);
    auto& art = doc["layers"][0]["art"];
    ASSERT_EQ(art.size(), 4u);
    EXPECT_EQ(art[0]["type"], "path");
    EXPECT_TRUE(art[0]["closed"].get<bool>());
    EXPECT_EQ(art[0]["segments"][2][1], 186.6);
    EXPECT_EQ(art[0]["stroke"]["width"], 2.0);
    EXPECT_EQ(art[1]["stroke"]["color"]["m"], 1.0);
    EXPECT_EQ(art[2]["fill"]["kind"], "cmyk");
    EXPECT_TRUE(art[2]["stroke"].is_null());
    EXPECT_EQ(art[2]["segments"][0][2], 380.0);  // the in handle of a curve segment
    // Selected: the triangle, the segment made selected and the blob; not the last line.
    EXPECT_TRUE(art[0]["selected"].get<bool>());
    EXPECT_TRUE(art[1]["selected"].get<bool>());
    EXPECT_TRUE(art[2]["selected"].get<bool>());
    EXPECT_FALSE(art[3]["selected"].get<bool>());

    const std::string svg = testsupport::ReadFileText(dir_ / "host-only.svg");
    EXPECT_NE(svg.find("<path id=\"art-1\" data-selected=\"true\""), std::string::npos);
    EXPECT_NE(svg.find("<path id=\"art-4\" d=\"M50 -300"), std::string::npos);
    EXPECT_NE(svg.find("stroke=\"#ff00ff\""), std::string::npos);  // process magenta shown as RGB
    EXPECT_NE(svg.find("class=\"view\" x=\"-41.33333333333331"), std::string::npos);
    EXPECT_NE(svg.find("class=\"selected-anchor\""), std::string::npos);
}

// The native windows: the tool panel's own window, opaque in the host's panel colour (the theme
// colour kind 1, state 0) in the dark theme, after the parameter was stepped, and repainted in
// the light theme; the drawing style the dialog's OK wrote (line style 6, "점선 2").
void ExampleRun::NativeUi()
{
    const struct {
        const char* file;
        bool light;
    } pictures[] = {{"out/native-ui-panel-dark.png", false},
                    {"out/native-ui-panel-stepped.png", false},
                    {"out/native-ui-panel-light.png", true}};
    std::vector<std::uint32_t> colours;
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.file);
        const auto png = testsupport::DecodePng(testsupport::ReadFileText(dir_ / picture.file));
        ASSERT_TRUE(png);
        const std::uint32_t colour = HostThemeColour(picture.light, 1, 0);
        colours.push_back(colour);
        // The margins round the controls and between their rows, and the left of the first
        // label (its text is centred).
        const int w = png->width, h = png->height;
        for (const auto& [x, y] :
             {std::pair{2, 2}, std::pair{w - 3, 2}, std::pair{2, h - 3}, std::pair{w - 3, h - 3},
              std::pair{w - 5, h / 2}, std::pair{100, 34}, std::pair{12, 15}}) {
            const std::uint32_t pixel = (std::uint32_t{png->Channel(x, y, 3)} << 24) |
                                        (std::uint32_t{png->Channel(x, y, 0)} << 16) |
                                        (std::uint32_t{png->Channel(x, y, 1)} << 8) |
                                        png->Channel(x, y, 2);
            EXPECT_EQ(pixel, colour) << "at " << x << ", " << y;
        }
    }
    EXPECT_NE(colours[0], colours[2]) << "the themes differ";
    // The stepped values as their edits showed them; the hyperbola's style the dialog chose.
    const std::string settings =
        testsupport::ReadFileText(dir_ / "appdata/Sorvane/SorvaneSetting.txt");
    for (const char* line : {"Tool_Hyperbola_Hyperbola=6\n", "Tool_Hyperbola_Parameter=2.25\n",
                             "Tool_PolynomialApproximation_funcOrderValue=0.3\n"}) {
        EXPECT_NE(settings.find(line), std::string::npos) << line;
    }
    // The polynomial tool's panel grew past the usual 190 pixels for its longest label.
    const auto polynomial = testsupport::DecodePng(
        testsupport::ReadFileText(dir_ / "out/native-ui-panel-polynomial.png"));
    ASSERT_TRUE(polynomial);
    EXPECT_GT(polynomial->width, 190);

    // The formula dialog's typeset preview reads in both themes. In its preview area the pixels
    // of another colour than the dialog's make the picture (on its plate where it has one); what
    // lies behind the glyphs is the colour most of those show, and the glyphs stand 4.5 : 1 or
    // more from it.
    const struct {
        const char* file;
        bool light;
    } dialogs[] = {{"out/native-ui-formula-dialog-dark.png", false},
                   {"out/native-ui-formula-dialog.png", true}};
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.file);
        const auto png = testsupport::DecodePng(testsupport::ReadFileText(dir_ / dialog.file));
        ASSERT_TRUE(png);
        const auto rgb = [&](int x, int y) {
            return RgbBytes{png->Channel(x, y, 0), png->Channel(x, y, 1), png->Channel(x, y, 2)};
        };
        const std::uint32_t word = HostThemeColour(dialog.light, 0, 0);
        const RgbBytes background{static_cast<std::uint8_t>(word >> 16),
                                  static_cast<std::uint8_t>(word >> 8),
                                  static_cast<std::uint8_t>(word)};
        // The client area (722 x 410) in the picture of the window with its frame and title
        // bar; the preview area is its (15, 75) to (706, 340).
        const int border = (png->width - 722) / 2;
        const int top = png->height - 410 - border;
        int x0 = png->width, y0 = png->height, x1 = 0, y1 = 0;
        for (int y = top + 75; y < top + 340; ++y) {
            for (int x = border + 15; x < border + 706; ++x) {
                if (rgb(x, y) == background) continue;
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        }
        ASSERT_LT(x0, x1) << "no picture";
        std::map<std::uint32_t, int> counts;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const RgbBytes c = rgb(x, y);
                ++counts[(std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue];
            }
        }
        const std::uint32_t most =
            std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                return a.second < b.second;
            })->first;
        const RgbBytes behind{static_cast<std::uint8_t>(most >> 16),
                              static_cast<std::uint8_t>(most >> 8),
                              static_cast<std::uint8_t>(most)};
        double glyphs = 1.0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x)
                glyphs = std::max(glyphs, ContrastRatio(rgb(x, y), behind));
        }
        EXPECT_GE(glyphs, kLegibleContrast);
    }

    // Opened again after the reload, the light dialog's preview area is as it was before.
    const auto before = testsupport::DecodePng(
        testsupport::ReadFileText(dir_ / "out/native-ui-formula-dialog.png"));
    const auto after = testsupport::DecodePng(
        testsupport::ReadFileText(dir_ / "out/native-ui-formula-dialog-reloaded.png"));
    ASSERT_TRUE(before && after);
    ASSERT_EQ(after->width, before->width);
    ASSERT_EQ(after->height, before->height);
    const int border = (before->width - 722) / 2;
    const int top = before->height - 410 - border;
    int differing = 0;
    for (int y = top + 75; y < top + 340; ++y) {
        for (int x = border + 15; x < border + 706; ++x) {
            for (int c = 0; c < 3; ++c)
                differing += before->Channel(x, y, c) != after->Channel(x, y, c) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

// The settings file through a session: the hand-edited bad values taken at their defaults (the
// circle's stroke is 3 pt), every value the file held kept through the reloads and the three
// writers after them, the 3D setting's texts and the piecewise ratio kept over a reload, the
// refused dot size marked, and the folder that cannot be written said once.
void ExampleRun::Settings()
{
    const hostsim::Json state = ReadJson("out/settings.json");
    const hostsim::Json& circle = state["documents"][0]["layers"][0]["art"][1];
    ASSERT_EQ(circle["type"], "path");
    EXPECT_EQ(circle["stroke"]["width"], 3.0);

    // Reopened after the reload, the 3D setting panel shows the texts as typed before it.
    const std::string prefix = "com.adobe.illustrator.SorvaneUI.";
    const auto opened = PanelMessages(state, prefix + "3DSettingPanel", "3DSetting");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1]["settingValue"],
              hostsim::Json::array({"180+45", "0", "90", "2/3", "1", "1", "1", "0", "0", "0", "0",
                                    "1", "0", "0", "0", "0", "1", "0"}));
    // The piecewise graph drawn after it with the ratio 10 given before it: nothing refused, and
    // its first piece y = x on [0, 1] runs from the view's centre 50 pt a unit.
    for (const auto& refusal :
         PanelMessages(state, prefix + "DrawPiecewisePanel", "checkInputError"))
        EXPECT_TRUE(refusal["errorIDList"].empty());
    EXPECT_EQ(PanelMessages(state, prefix + "DrawPiecewisePanel", "updateValue").size(), 1u);
    const hostsim::Json& piece = state["documents"][0]["layers"][0]["art"][3];
    ASSERT_EQ(piece["type"], "path");
    const hostsim::Json& segments = piece["segments"];
    ASSERT_EQ(segments.size(), 17u);
    EXPECT_NEAR(segments[0][0].get<double>(), 300.0, 1e-9);
    EXPECT_NEAR(segments[0][1].get<double>(), 200.0, 1e-9);
    EXPECT_NEAR(segments[16][0].get<double>(), 350.0, 1e-9);
    EXPECT_NEAR(segments[16][1].get<double>(), 250.0, 1e-9);

    const std::string settings =
        testsupport::ReadFileText(dir_ / "appdata/Sorvane/SorvaneSetting.txt");
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = settings.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(settings.substr(start, end - start));
    auto has = [&](const char* line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    for (const char* line :
         {"normalLineWidth1=3.00", "dotSize=6.00", "stdLength=75.00", "hitTolerance=20.00",
          "fontSize=36.66", "arrowRatio=1.00", "Tool_LengthDuzoveviv_DistanceFromLine=40",
          "Tool_Hyperbola_Parameter=3.5", "xFont=LatinModernMathJax_Tauk-Italic",
          "yFont=LatinModernMathJax_Tauk-Italic", "oFont=LatinModernMathJax_Tauk-Regular",
          "normalLineWidth2=2.00", "Tool_Hyperbola_Hyperbola=6", "normalLineWidth3=1.00"}) {
        EXPECT_TRUE(has(line)) << line;
    }
    EXPECT_EQ(lines.size(), 205u);
    for (const std::string& line : lines) EXPECT_NE(line.back(), '=') << line;

    const auto errors =
        PanelMessages(state, "com.adobe.illustrator.SorvaneUI.SettingPanel", "checkInputError");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]["errorIDList"], hostsim::Json::array({"dotSize"}));
    int refused = 0;
    int notSaved = 0;
    for (const auto& alert : state["alerts"]) {
        const std::string text = alert.get<std::string>();
        refused += text == "dotSize: 0보다 큰 수를 입력하세요.\n" ? 1 : 0;
        notSaved += text.rfind("설정을 저장하지 못했습니다.\n", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(notSaved, 1);
}

}  // namespace simtest
