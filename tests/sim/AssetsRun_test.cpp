// The asset-import scenario run by sorvane-sim with the real plug-in over the example asset
// library: a PDF and an SVG flattened into art at the view's centre (the SVG twice as large by
// its entry's font size), a PNG placed and drawn in its frame, one alert for an unknown code,
// the user's own art left alone.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "hostsim/Json.h"
#include "support/DataFiles.h"
#include "support/SimRun.h"

namespace fs = std::filesystem;

namespace {

using testsupport::ReadFileText;

TEST(AssetsRun, ScenarioPlacesThePdfTheSvgAndThePng)
{
    const fs::path dir =
        fs::temp_directory_path() / ("sorvane-assets-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "out");
    fs::create_directories(dir / "appdata/Sorvane");
    fs::copy(fs::path(SORVANE_SOURCE_DIR) / "examples/assets", dir / "appdata/Sorvane/assets");
    ASSERT_EQ(testsupport::RunSimWithPlugin(
                  dir, "--appdata appdata '" SORVANE_SOURCE_DIR "/examples/assets.scn'"),
              0)
        << ReadFileText(dir / "err.txt");
    const auto parsed = hostsim::ParseJson(ReadFileText(dir / "out/assets.json"));
    ASSERT_TRUE(parsed);
    const hostsim::Json& state = *parsed;

    const hostsim::Json& arts = state["documents"][0]["layers"][0]["art"];
    ASSERT_EQ(arts.size(), 4u);
    // The user's line, no longer selected.
    EXPECT_EQ(arts[0]["type"], "path");
    EXPECT_EQ(arts[0]["selected"], false);
    // The PDF's 60 x 45 pt page and the SVG's 60 x 60 pt drawing at twice its size, flattened.
    const auto centreX = [](const hostsim::Json& art) {
        return (art["bounds"][0].get<double>() + art["bounds"][2].get<double>()) / 2;
    };
    EXPECT_EQ(arts[1]["type"], "group");
    EXPECT_NEAR(centreX(arts[1]), 150, 1e-6);
    EXPECT_EQ(arts[2]["type"], "group");
    // The drawing (x 4 to 60 of its 60-unit box) in the 120 pt frame centred at x 300.
    EXPECT_NEAR(arts[2]["bounds"][0].get<double>(), 248, 1e-6);
    EXPECT_NEAR(arts[2]["bounds"][2].get<double>(), 360, 1e-6);
    // The PNG stays a placed picture, selected, drawn in its frame.
    EXPECT_EQ(arts[3]["type"], "placed");
    EXPECT_EQ(arts[3]["selected"], true);
    EXPECT_NEAR(centreX(arts[3]), 450, 1e-6);
    EXPECT_NE(ReadFileText(dir / "out/assets.svg").find("href=\"data:image/png;base64,"),
              std::string::npos);

    // One alert for the unknown code (besides the start-up's about the panel's version).
    int notFound = 0;
    for (const auto& alert : state["alerts"]) {
        notFound +=
            alert == "에셋 코드가 올바른지, 파일이 누락되지 않았는지 확인해 보시기 바랍니다.";
    }
    EXPECT_EQ(notFound, 1);
    EXPECT_EQ(state["actions"].size(), 3u);
    EXPECT_EQ(state["selectedToolName"], "Adobe Select Tool");
    fs::remove_all(dir);
}

}  // namespace
