// What the plane figure demo commits: the cut pieces selected in their sources' style, the
// sources gone, and the space circle with its shadow after the space axes.

#include "figuresdemo/PlaneDemo.h"
#include "support/DataFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using hostsim::Art;
using hostsim::ArtKind;

TEST(PlaneDemo, CommitsEveryFigure)
{
    figuresdemo::FigureStage stage;
    const figuresdemo::FiguresDemoPictures pictures =
        figuresdemo::DrawPlaneDemo(stage, kArrowheads);
    std::vector<const Art*> cyan, twelveArcs;
    for (const Art* art : stage.TopArts()) {
        if (art->kind != ArtKind::Path) continue;
        if (art->style.stroke.color.cyan == 1) cyan.push_back(art);
        if (art->segments.size() == 12 && art->closed) twelveArcs.push_back(art);
    }
    // The wave crosses the rectangle once: one open piece in the wave's style; the wave is gone.
    ASSERT_EQ(cyan.size(), 1u);
    for (const Art* piece : cyan) {
        EXPECT_FALSE(piece->closed);
        EXPECT_EQ(piece->style.stroke.width, 2);
        for (const PathSegment& s : piece->segments) {
            EXPECT_GE(s.p.x, 60 - 1e-9);
            EXPECT_LE(s.p.x, 260 + 1e-9);
        }
    }
    // The space circle and its shadow.
    EXPECT_EQ(twelveArcs.size(), 2u);
    EXPECT_NE(pictures.previewSvg.find("<path"), std::string::npos);
}

}  // namespace
