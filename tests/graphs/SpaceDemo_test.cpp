// What the space demo commits: one frame marker, the space axes with arrowheads and labels, the
// dots over their guide boxes and a helix; and the demo program's two space pictures.

#include "figuresdemo/SpaceDemo.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/DataFiles.h"

namespace {

using hostsim::Art;
using hostsim::ArtKind;

TEST(SpaceDemo, CommitsOneMarkerAxesDotsAndTheHelix)
{
    figuresdemo::FigureStage stage;
    const figuresdemo::FiguresDemoPictures pictures =
        figuresdemo::DrawSpaceDemo(stage, kArrowheads);
    const hostsim::Document& doc = stage.doc();
    std::vector<const Art*> groups, dots, dashed, axes;
    for (const Art* art : stage.TopArts()) {
        if (art->kind == ArtKind::Group) groups.push_back(art);
        if (art->kind != ArtKind::Path) continue;
        if (art->segments.size() == 4 && art->style.fillPaint) dots.push_back(art);
        if (art->segments.size() == 2 && art->style.stroke.dash.length > 0) dashed.push_back(art);
        if (art->segments.size() == 2 && art->hasEffects) axes.push_back(art);
    }
    // The dots found the marker the axes made: no second one.
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0]->children.size(), 3u);
    const double cyan[3] = {0, 0, 1};
    for (int k = 0; k < 3; ++k) {
        const Color& c = doc.FindArt(groups[0]->children[k])->style.stroke.color;
        EXPECT_EQ(c.cyan, cyan[k]);
        EXPECT_EQ(c.yellow, cyan[2 - k]);
    }
    EXPECT_EQ(axes.size(), 3u);
    // (1, 1, 2) and (2, 3, 3): six keys of two coordinates, three edges of the box each.
    EXPECT_EQ(dashed.size(), 18u);
    EXPECT_EQ(dots.size(), 2u);
    // The helix, eleven anchors, on top; the dots above their guides below it.
    const Art* helix = stage.TopArts().back();
    EXPECT_EQ(helix->segments.size(), 11u);
    EXPECT_FALSE(helix->style.fillPaint);
    EXPECT_EQ(stage.TopArts().end()[-2], dots.back());
    EXPECT_NE(pictures.previewSvg.find("<path"), std::string::npos);

    // The program writes the same pictures beside the figures demo's.
    const std::filesystem::path out = std::filesystem::temp_directory_path() /
                                      ("sorvane-space-demo-" + std::to_string(::getpid()));
    std::filesystem::remove_all(out);
    const std::string command = std::string("'") + SORVANE_FIGURES_DEMO_PATH + "' '" + kArrowheads +
                                "' '" + out.string() + "' 2>/dev/null";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    ASSERT_EQ(WEXITSTATUS(raw), 0);
    EXPECT_EQ(testsupport::ReadFileText(out / "space-demo.svg"), pictures.documentSvg);
    EXPECT_EQ(testsupport::ReadFileText(out / "space-demo-preview.svg"), pictures.previewSvg);
    std::filesystem::remove_all(out);
}

}  // namespace
