// The construction tools in sorvane-sim with the real plug-in: cuts that wait while Alt is held,
// and the two-point line drawn again and again from one first pick with Alt. (The example
// examples/constructions.scn is played by tests/sim/Examples_test.cpp.)

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/DataFiles.h"
#include "support/SimRun.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class ConstructionsScenario : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() /
               ("sorvane-constructions-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "out");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs sorvane-sim on the scenario file in the test's folder; true when it ran through.
    bool Run(const std::string& scenario)
    {
        const bool ok = testsupport::RunSimWithPlugin(dir_, "'" + scenario + "'") == 0;
        EXPECT_TRUE(ok) << testsupport::ReadFileText(dir_ / "err.txt");
        return ok;
    }

    bool RunText(const std::string& text)
    {
        std::ofstream(dir_ / "s.scn", std::ios::binary) << text;
        return Run((dir_ / "s.scn").string());
    }

    // The top-level arts of the first layer of the saved document.
    json Arts(const std::string& name)
    {
        return json::parse(
            testsupport::ReadFileText(dir_ / "out" / name))["documents"][0]["layers"][0]["art"];
    }

    // The arts whose first anchor and anchor count are as given.
    static int Count(const json& arts, double x, double y, std::size_t anchors)
    {
        int n = 0;
        for (const json& art : arts) {
            const json& s = art["segments"];
            if (s.size() == anchors && std::abs(s[0][0].get<double>() - x) < 1e-3 &&
                std::abs(s[0][1].get<double>() - y) < 1e-3) {
                ++n;
            }
        }
        return n;
    }

    fs::path dir_;
};

constexpr const char* kSetting =
    "file \"C:\\Users\\sim\\AppData\\Roaming\\Sorvane\\SorvaneSetting.txt\" "
    "Tool_TangentLine_DrawTangentPoint=1 Tool_TangentLine_CutAtPoint=1 "
    "Tool_TwoPointLine_FirstPointLength=5 Tool_TwoPointLine_SecondPointLength=5\n"
    "document new 800 700\n"
    "view 400 350 1\n";

// The wave of the demo: a hump over (450 ... 600, 600) and a dip over (600 ... 750, 600).
constexpr const char* kWave =
    "curve 450,600,450,600,500,700 600,600,550,700,650,500 750,600,700,500,750,600 "
    "stroke=0,0,0,1\n";

// With Alt the tangent is committed but its cut waits; the next click without Alt cuts at both
// tangent points.
TEST_F(ConstructionsScenario, CutsWaitWhileAltIsHeld)
{
    ASSERT_TRUE(RunText(std::string(kSetting) + kWave +
                        "startup\n"
                        "tool \"Construct Tangent Line\"\n"
                        "move 525 675.5 alt\n"
                        "click 525 675.5 alt\n"
                        "save-json out/alt.json\n"
                        "move 675 525.5\n"
                        "click 675 525.5\n"
                        "save-json out/after.json\n"));
    const json alt = Arts("alt.json");
    EXPECT_EQ(Count(alt, 450, 600, 3), 1);  // the wave as it was
    EXPECT_EQ(Count(alt, 605, 675, 2), 0);
    int locked = 0;
    for (const json& art : alt) locked += art["locked"].get<bool>() ? 1 : 0;
    EXPECT_EQ(locked, 1);  // the first dot

    const json after = Arts("after.json");
    EXPECT_EQ(Count(after, 450, 600, 3), 0);
    EXPECT_EQ(Count(after, 450, 600, 2), 1);
    EXPECT_EQ(Count(after, 525, 675, 3), 1);
    EXPECT_EQ(Count(after, 675, 525, 2), 1);
}

// Alt in step 1 keeps the first pick: each click adds one more segment from it; the click
// without Alt adds the last and ends the tool use. Two coincident picks draw nothing, and that
// click ends the tool use too.
TEST_F(ConstructionsScenario, TwoPointLineAgainFromOneFirstPick)
{
    const std::string tool = "tool \"Construct Line By Two Point\"\n";
    ASSERT_TRUE(RunText(std::string(kSetting) + "startup\n" + tool +
                        "move 100 100\n"
                        "click 100 100\n"
                        "move 200 100 alt\n"
                        "click 200 100 alt\n"
                        "move 100 200 alt\n"
                        "click 100 200 alt\n"
                        "move 300 300\n"
                        "click 300 300\n"
                        "save-json out/lines.json\n" +
                        tool +
                        "move 500 500\n"
                        "click 500 500\n"
                        "move 500 500\n"
                        "click 500 500\n"
                        "save-json out/coincident.json\n"));
    const json lines = json::parse(testsupport::ReadFileText(dir_ / "out" / "lines.json"));
    const json arts = lines["documents"][0]["layers"][0]["art"];
    ASSERT_EQ(arts.size(), 3u);
    EXPECT_EQ(Count(arts, 95, 100, 2), 1);
    EXPECT_EQ(Count(arts, 100, 95, 2), 1);
    EXPECT_EQ(Count(arts, 96.4645, 96.4645, 2), 1);
    EXPECT_EQ(lines["selectedToolName"], "Adobe Select Tool");

    const json coincident =
        json::parse(testsupport::ReadFileText(dir_ / "out" / "coincident.json"));
    EXPECT_EQ(coincident["documents"][0]["layers"][0]["art"].size(), 3u);
    EXPECT_EQ(coincident["selectedToolName"], "Adobe Select Tool");
}

}  // namespace
