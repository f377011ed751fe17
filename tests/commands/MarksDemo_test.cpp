// What the marks demo commits over its triangle and parallelogram: a brace group on each side of
// every side of the triangle, an arc in each of its corners, a tick group and a chevron group on
// every side of the parallelogram; and the demo program's two mark pictures.

#include "figuresdemo/MarksDemo.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/DataFiles.h"

namespace {

using hostsim::Art;
using hostsim::ArtKind;

TEST(MarksDemo, CommitsEveryCommandsMarks)
{
    figuresdemo::FigureStage stage;
    const figuresdemo::FiguresDemoPictures pictures =
        figuresdemo::DrawMarksDemo(stage, kArrowheads);
    const hostsim::Document& doc = stage.doc();
    int braces = 0;
    int ticks = 0;
    int chevrons = 0;
    int arcs = 0;
    for (const Art* art : stage.TopArts()) {
        // An arc of two cubics: three anchors, open.
        if (art->kind == ArtKind::Path && !art->closed && art->segments.size() == 3) ++arcs;
        if (art->kind != ArtKind::Group) continue;
        ASSERT_EQ(art->children.size(), 2u);
        const Art* first = doc.FindArt(art->children[0]);
        const bool dashed = first->style.stroke.dash.length > 0;
        if (first->segments.size() == 3) ++chevrons;
        if (first->segments.size() == 2) ++(dashed ? braces : ticks);
    }
    EXPECT_EQ(braces, 6);
    EXPECT_EQ(arcs, 3);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(chevrons, 4);
    EXPECT_NE(pictures.previewSvg.find("<path"), std::string::npos);

    // The program writes the same pictures beside the figures demo's.
    const std::filesystem::path out = std::filesystem::temp_directory_path() /
                                      ("sorvane-marks-demo-" + std::to_string(::getpid()));
    std::filesystem::remove_all(out);
    const std::string command = std::string("'") + SORVANE_FIGURES_DEMO_PATH + "' '" + kArrowheads +
                                "' '" + out.string() + "' 2>/dev/null";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    ASSERT_EQ(WEXITSTATUS(raw), 0);
    EXPECT_EQ(testsupport::ReadFileText(out / "marks-commands.svg"), pictures.documentSvg);
    EXPECT_EQ(testsupport::ReadFileText(out / "marks-commands-preview.svg"), pictures.previewSvg);
    std::filesystem::remove_all(out);
}

}  // namespace
