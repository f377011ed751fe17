// A driver in the tools' place, until the tools are built: a pick snaps over two crossing lines
// and is drawn over the view, and a closed curve is cut as the tangent tools will cut it. Both
// are written as SVG into the build folder (annotator-demo/) for people to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "annotator/AnnotatorStage.h"
#include "hostsim/PreviewWriter.h"
#include "hostsim/SvgWriter.h"

namespace {

using annotest::AnnotatorStage;

std::filesystem::path DemoFile(const std::string& name)
{
    const std::filesystem::path folder =
        std::filesystem::path(SORVANE_BINARY_DIR) / "annotator-demo";
    std::filesystem::create_directories(folder);
    return folder / name;
}

void Write(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

// What a pick preview does: hit-test for points, choose the snap, draw the figure list.
TEST(AnnotatorDemo, PickSnapsToTheCrossingOfTwoLines)
{
    AnnotatorStage f;
    f.Line({{150, 400}, {450, 420}});
    f.Line({{250, 300}, {330, 520}});
    f.UseTool(kToolIdTwoPointLine);
    ToolMessage move;
    move.cursor = ArtworkPoint{292, 408};
    ASSERT_EQ(f.a().TrackCursor(&move), kNoErr);
    ASSERT_EQ(f.a().hitFound, 1);
    const double radius = kSnapMarkerPixels / f.a().zoom;
    ASSERT_NE(f.a().ChooseSnapPoint(f.a().cursor, radius, kSnapMarkerStyle, 0, 0, 0, 0, 0, 0),
              nullptr);
    ArtworkPoint pick;
    ASSERT_TRUE(f.a().ReadPick(0, &pick));
    // The lines meet where 150 + 300 s = 250 + 80 u and 400 + 20 s = 300 + 220 u.
    const double u = (100.0 + 20.0 * 100.0 / 300.0) / (220.0 - 20.0 * 80.0 / 300.0);
    EXPECT_NEAR(pick.x, 250 + 80 * u, 1e-7);
    EXPECT_NEAR(pick.y, 300 + 220 * u, 1e-7);

    AnnotatorMessage m = f.DrawMessage();
    f.host.drawing.clear();
    f.list().Render(&m);
    const std::string svg = hostsim::WritePreviewSvg(f.host);
    EXPECT_NE(svg.find(">교점</text>"), std::string::npos);
    EXPECT_NE(svg.find("<path"), std::string::npos);
    Write(DemoFile("snap-preview.svg"), svg);
}

// A closed curve cut at two parameters becomes two open pieces that together run around it.
TEST(AnnotatorDemo, ClosedCurveIsCutIntoTwoPieces)
{
    AnnotatorStage f;
    const ArtHandle blob = f.Dot(300, 400, 120);
    ASSERT_EQ(f.TopArts().size(), 1u);
    f.plugin.pathCuts[blob] = {0.5, 2.25};
    f.plugin.ApplyPathCuts();
    const std::vector<const hostsim::Art*> pieces = f.TopArts();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->segments.size(), 4u);  // 0.5, anchors 1 and 2, 2.25
    EXPECT_EQ(pieces[1]->segments.size(), 4u);  // 2.25, anchors 3 and 0, 0.5
    for (const hostsim::Art* piece : pieces) EXPECT_FALSE(piece->closed);
    EXPECT_NEAR(pieces[0]->segments.front().p.x, pieces[1]->segments.back().p.x, 1e-12);
    EXPECT_NEAR(pieces[1]->segments.front().p.y, pieces[0]->segments.back().p.y, 1e-12);
    Write(DemoFile("cut-curve.svg"), hostsim::WriteDocumentSvg(f.host, f.doc()));
}

}  // namespace
