// The export scenario run by sorvane-sim with the real plug-in: the selection exported twice
// from the command panel as PDF and PNG into a mounted folder, the iterator advancing, the PNG
// on the clipboard, the document unchanged.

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

TEST(ExportRun, ScenarioWritesBothFilesTwiceAndLeavesTheDocument)
{
    const fs::path dir =
        fs::temp_directory_path() / ("sorvane-exportrun-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(testsupport::RunSimWithPlugin(dir, "'" SORVANE_SOURCE_DIR "/examples/export.scn'"), 0)
        << testsupport::ReadFileText(dir / "err.txt");

    for (const char* name : {"sheet7", "sheet8"}) {
        const std::string png =
            testsupport::ReadFileText(dir / "out/export-files" / (std::string(name) + ".png"));
        // A PNG of more than 33 bytes holds the 8-byte signature and the whole IHDR chunk (4
        // length, 4 type, 13 data, 4 CRC); substr(1, 3) reads the letters "PNG" that follow the
        // signature's first byte.
        ASSERT_GT(png.size(), 33u) << name;
        EXPECT_EQ(png.substr(1, 3), "PNG") << name;
        // Byte 28 is IHDR's interlace method: 8 signature + 4 length + 4 type puts width at 16,
        // height at 20, then depth 24, colour 25, compression 26, filter 27, interlace 28, where 1
        // means Adam7.
        EXPECT_EQ(png[28], 1) << name << ": interlaced";
        EXPECT_EQ(testsupport::ReadFileText(dir / "out/export-files" / (std::string(name) + ".pdf"))
                      .substr(0, 5),
                  "%PDF-")
            << name;
    }
    const auto parsed = hostsim::ParseJson(testsupport::ReadFileText(dir / "out/export.json"));
    ASSERT_TRUE(parsed);
    const hostsim::Json& state = *parsed;
    EXPECT_EQ(state["clipboard"], hostsim::Json::array({"D:\\worksheets\\sheet8.png"}));
    EXPECT_EQ(state["undoRecordingSuspended"], false);
    ASSERT_EQ(state["documents"].size(), 1u);
    EXPECT_EQ(state["documents"][0]["name"], "worksheet.ai");
    EXPECT_EQ(state["documents"][0]["layers"][0]["art"].size(), 6u);
    std::vector<std::string> iterators;
    // Only updateValue messages whose first pair sets parameterValue3 count, so the two exports
    // from sheet7 and sheet8 leave the values "8" and "9" in that order.
    for (const auto& event : state["panelEvents"]) {
        const hostsim::Json& m = event["message"];
        if (m.is_object() && m["messageType"] == "updateValue" &&
            m["updateData"][0][0] == "parameterValue3") {
            iterators.push_back(m["updateData"][0][1]);
        }
    }
    EXPECT_EQ(iterators, (std::vector<std::string>{"8", "9"}));
    // Checking the count of six before reading actions[4] keeps the index inside the array, so the
    // second PDF's name is read from a known position.
    ASSERT_EQ(state["actions"].size(), 6u);
    EXPECT_EQ(state["actions"][4]["values"]["name"], "D:\\worksheets\\sheet8.pdf");
    fs::remove_all(dir);
}

}  // namespace
