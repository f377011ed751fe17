// The artwork example run by sorvane-sim with the real plug-in from the command panel: the
// blackened paths and text, the tinted ones character by character, the outlined text and the
// triangle grouped over its white box above the grid.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "hostsim/Json.h"
#include "support/DataFiles.h"
#include "support/SimRun.h"

namespace fs = std::filesystem;

namespace {

using Cmyk = std::array<double, 4>;

// The art of that id among the arts and their children; null when none has it.
const hostsim::Json* FindArt(const hostsim::Json& arts, int id)
{
    for (const hostsim::Json& art : arts) {
        if (art["id"] == id) return &art;
        if (art.contains("children")) {
            if (const hostsim::Json* found = FindArt(art["children"], id)) return found;
        }
    }
    return nullptr;
}

void ExpectCmyk(const hostsim::Json& colour, const Cmyk& want, const std::string& what)
{
    ASSERT_EQ(colour["kind"], "cmyk") << what;
    const char* keys[4] = {"c", "m", "y", "k"};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(colour[keys[i]].get<double>(), want[i], 1e-12) << what << " " << keys[i];
}

TEST(ArtworkRun, CommandsFromThePanelRecolourOutlineAndWrap)
{
    const fs::path dir =
        fs::temp_directory_path() / ("sorvane-artwork-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "out");
    ASSERT_EQ(testsupport::RunSimWithPlugin(dir, "'" SORVANE_SOURCE_DIR "/examples/artwork.scn'"),
              0)
        << testsupport::ReadFileText(dir / "err.txt");
    const auto parsed = hostsim::ParseJson(testsupport::ReadFileText(dir / "out/artwork.json"));
    ASSERT_TRUE(parsed);
    const hostsim::Json& arts = (*parsed)["documents"][0]["layers"][0]["art"];

    // ToBlack: fills, strokes (an RGB one too) and every character, black written as 100.
    const Cmyk black{0, 0, 0, 100};
    ExpectCmyk(FindArt(arts, 1)->at("fill"), black, "square fill");
    ExpectCmyk(FindArt(arts, 1)->at("stroke")["color"], black, "square stroke");
    ExpectCmyk(FindArt(arts, 2)->at("stroke")["color"], black, "RGB line");
    const hostsim::Json& sorvane = FindArt(arts, 3)->at("characterFills");
    ASSERT_EQ(sorvane.size(), 7u);
    for (const hostsim::Json& c : sorvane) ExpectCmyk(c, black, "text");

    // ToColor 100 % cyan, 40 % magenta: each colour's darkness scales the tint.
    const Cmyk full{1, 0.4, 0, 0};
    ExpectCmyk(FindArt(arts, 4)->at("fill"), {0.5, 0.2, 0, 0}, "gray 0.5");
    ExpectCmyk(FindArt(arts, 4)->at("stroke")["color"], full, "the default gray stroke");
    ExpectCmyk(FindArt(arts, 5)->at("fill"), full, "black");
    const hostsim::Json& ab12 = FindArt(arts, 6)->at("characterFills");
    ASSERT_EQ(ab12.size(), 4u);
    ExpectCmyk(ab12[1], full, "black character");
    ExpectCmyk(ab12[2], {0.4, 0.16, 0, 0}, "40 % black character");

    // Outline: the text is gone, its letters are a group in its place.
    EXPECT_EQ(FindArt(arts, 7), nullptr);
    // WrapWithWhiteBox: the triangle and its label in a top group over a white box.
    const hostsim::Json& wrap = arts.back();
    ASSERT_EQ(wrap["type"], "group");
    ASSERT_EQ(wrap["children"].size(), 3u);
    const hostsim::Json& box = wrap["children"][0];
    ExpectCmyk(box["fill"], {0, 0, 0, 0}, "white box");
    EXPECT_TRUE(box["stroke"].is_null());
    EXPECT_TRUE(box["closed"].get<bool>());
    EXPECT_TRUE(box["centerPointVisible"].get<bool>());
    EXPECT_EQ(wrap["children"][1]["id"], 32);
    EXPECT_EQ(wrap["children"][2]["id"], 33);
    EXPECT_EQ(box["bounds"][0], 380.0);
    EXPECT_EQ(box["bounds"][2], 500.0);
    EXPECT_EQ(box["bounds"][1], 170.0);
    fs::remove_all(dir);
}

}  // namespace
