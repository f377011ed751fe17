// The panel-handlers scenario run by sorvane-sim with the real plug-in: the square restyled by
// the line-style tool, the answers of the setting, drawing-setting, 3D setting and
// parameter-control panels, and the settings file written by the setting panel's answer.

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

TEST(PanelHandlersRun, ScenarioRestylesAndAnswersThePanels)
{
    const fs::path dir =
        fs::temp_directory_path() / ("sorvane-panelhandlers-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "out");
    fs::create_directories(dir / "appdata");
    ASSERT_EQ(testsupport::RunSimWithPlugin(
                  dir, "--appdata appdata '" SORVANE_SOURCE_DIR "/examples/panel-handlers.scn'"),
              0)
        << testsupport::ReadFileText(dir / "err.txt");
    const auto parsed =
        hostsim::ParseJson(testsupport::ReadFileText(dir / "out/panel-handlers.json"));
    ASSERT_TRUE(parsed);
    const hostsim::Json& state = *parsed;

    // The square: dashed with the third dashed style, its fill removed.
    const hostsim::Json& square = state["documents"][0]["layers"][0]["art"][0];
    ASSERT_EQ(square["type"], "path");
    EXPECT_TRUE(square["fill"].is_null());
    ASSERT_TRUE(square["stroke"].is_object());
    EXPECT_EQ(square["stroke"]["width"], 0.5);
    EXPECT_EQ(square["stroke"]["dash"], hostsim::Json::array({3.0, 1.5}));

    // The preview before the click outlined the square.
    EXPECT_NE(testsupport::ReadFileText(dir / "out/panel-handlers-preview.svg").find("<path"),
              std::string::npos);

    const std::string prefix = "com.adobe.illustrator.SorvaneUI.";
    const auto settingErrors = PanelMessages(state, prefix + "SettingPanel", "checkInputError");
    ASSERT_EQ(settingErrors.size(), 1u);
    EXPECT_EQ(settingErrors[0]["errorIDList"], hostsim::Json::array({"yFont"}));
    const auto drawing = PanelMessages(state, prefix + "DrawingSettingPanel", "toolDrawingSetting");
    ASSERT_EQ(drawing.size(), 1u);
    EXPECT_EQ(drawing[0]["subIndex"], "1");
    const auto errors3D = PanelMessages(state, prefix + "3DSettingPanel", "checkInputError");
    ASSERT_EQ(errors3D.size(), 1u);
    EXPECT_EQ(errors3D[0]["errorIDList"], hostsim::Json::array({"mat12"}));
    const auto values =
        PanelMessages(state, prefix + "ParameterControlPanel", "parameterCalculate");
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0]["parameterValue"],
              hostsim::Json::array({"3.000000", "4.000000", "0.000000"}));

    bool alerted3D = false;
    for (const auto& alert : state["alerts"])
        alerted3D = alerted3D || alert.get<std::string>().rfind("mat12: ", 0) == 0;
    EXPECT_TRUE(alerted3D);

    const std::string settings =
        testsupport::ReadFileText(dir / "appdata/Sorvane/SorvaneSetting.txt");
    EXPECT_NE(settings.find("normalLineWidth1=4.00"), std::string::npos);
    EXPECT_NE(settings.find("Tool_LengthDuzoveviv_DistanceFromLine=2*20"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
