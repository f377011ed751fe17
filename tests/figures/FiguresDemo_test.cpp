// A small driver that fills the figure list the way a command would, previews it and commits
// it into a stand-in document, then writes what a person can look at:
//   <build dir>/out/figures-demo.svg          the committed document
//   <build dir>/out/figures-demo-preview.svg  the preview as the annotator drawer drew it
// (or in the folder SORVANE_DEMO_OUT names)
// The arrowhead library shipped in src/resources is the user's Arrowheads.ai here.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "FigureHost.h"
#include "hostsim/DocumentWriter.h"
#include "platform/Control.h"

namespace {

using figtest::FigureHost;

constexpr StyleWord kCommand = (1u << 24) | (1u << 20);  // committed, made by a command
constexpr StyleWord kNoSlots = (63u << 12) | (63u << 6);

void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Fills the list: axes with outlined labels, a circle, a dot, a joined path with arrowheads,
// a group of two marks and a compound path (a ring).
void BuildDemo(FigureHost& f)
{
    Sorvane& p = f.plugin;
    FigureList& list = f.list();
    StyleSettings& s = p.styleSettings;
    s.xAxis_xPosition = 4;
    s.xAxis_yPosition = -22;
    s.yAxis_xPosition = -22;
    s.yAxis_yPosition = -8;
    s.origin_xPosition = -26;
    s.origin_yPosition = -30;
    s.arrowType = 1;
    s.axisWidth = 2;
    const double ox = 150, oy = 250;
    p.AddAxes2D(ox, oy, 60, 60, 560, 740, 1);

    // A circle of radius 120 about (350, 450) in line style 1 (width 2).
    list.AddCircle(ArtworkPoint{350, 450}, 120, kCommand | kNoSlots | kStyleClosedBit | 1, 0,
                   PreviewColorCommit, PreviewColorFill);
    // A dot at the circle's centre.
    list.AddCircle(ArtworkPoint{350, 450}, 6, DotStyleWord(1), 0, PreviewColorCommit,
                   PreviewColorCommit);

    // Two pieces joined into one arrow: a curve and a straight run, arrowheads at both ends.
    const int32_t first = list.PathCount();
    double* curve = new double[4]{200, 600, 300, 680};
    double* curveIn = new double[4]{200, 600, 240, 700};
    double* curveOut = new double[4]{220, 660, 300, 680};
    list.AddPath(curve, curveIn, curveOut, 2, kCommand | kNoSlots | 0, 0, &PreviewColorCommit,
                 &PreviewColorFill, true);
    list.AddSegment(300, 680, 420, 640, kCommand | kNoSlots | 0, 0, BlackColor, NoArrowheads);
    list.JoinEntries({first, first + 1}, kCommand | kNoSlots | 2, 0);
    // The pieces were only material for the join: hide them.
    list.styleWords[first] = kPlaceholderStyle;
    list.styleWords[first + 1] = kPlaceholderStyle;
    list.arrowheads.back() = ArrowheadSpec(0, 1.0, 2, 1.0, 2);

    // A group of two dashed marks across the circle's right side.
    list.AddSegment(460, 440, 480, 460, kCommand | kNoSlots | 6, GroupContainer(2), BlackColor,
                    NoArrowheads);
    list.AddSegment(464, 436, 484, 456, kCommand | kNoSlots | 6, 0, BlackColor, NoArrowheads);

    // A grey ring: one compound path of two circles running opposite ways.
    list.AddCircle(ArtworkPoint{500, 330}, 50,
                   kCommand | (13u << 12) | (63u << 6) | 63u | kStyleClosedBit,
                   CompoundContainer(2), BlackColor, PreviewColorFill);
    const std::vector<ArtworkPoint> inner = {{525, 330}, {500, 305}, {475, 330}, {500, 355}};
    list.AddPolyline(inner, 0, 4, kCommand | (13u << 12) | (63u << 6) | 63u | kStyleClosedBit, 0,
                     PreviewColorCommit, PreviewColorWhite);
}

TEST(FiguresDemo, CommitsTheDemoFiguresAndWritesThemOut)
{
    FigureHost f;
    platform::control::Reset();
    platform::control::MountFolder("C:\\Res", std::string(SORVANE_SOURCE_DIR) + "/src/resources");
    std::strcpy(f.plugin.arrowheadsFile, "C:\\Res\\Arrowheads.ai");
    f.annotator->zoom = 1.0;
    BuildDemo(f);

    // The preview, as the host would draw it over the view.
    f.host.drawing.clear();
    AnnotatorMessage m;
    m.drawer = f.host.ToHandle<AnnotatorDrawerHandle>(f.doc().id);
    f.list().Render(&m);
    EXPECT_FALSE(f.host.drawing.empty());
    const std::string preview = hostsim::WritePreviewSvg(f.host);

    f.plugin.CommitFigureList(1, 1, false);
    platform::control::Reset();
    const std::string svg = hostsim::WriteDocumentSvg(f.host, f.doc());

    const auto top = f.TopArts();
    // Axes (2), x and y outlines, the O's compound path, the circle, the dot, the joined arrow,
    // the group of marks, the ring.
    ASSERT_EQ(top.size(), 10u);
    EXPECT_EQ(top[4]->kind, hostsim::ArtKind::Compound);
    EXPECT_EQ(top[8]->kind, hostsim::ArtKind::Group);
    EXPECT_EQ(top[8]->children.size(), 2u);
    EXPECT_EQ(top[9]->kind, hostsim::ArtKind::Compound);
    const auto arrows = hostsim::FindArrowheads(top[7]->effects);
    ASSERT_TRUE(arrows);
    EXPECT_NE(arrows->startSymbol, 0u);
    EXPECT_NE(arrows->endSymbol, 0u);
    EXPECT_EQ(top[7]->segments.size(), 3u);

    // SORVANE_DEMO_OUT names another folder for the pictures (the demo script uses out/).
    const char* demoOut = std::getenv("SORVANE_DEMO_OUT");
    const std::filesystem::path out = demoOut != nullptr
                                          ? std::filesystem::path(demoOut)
                                          : std::filesystem::path(SORVANE_BINARY_DIR) / "out";
    WriteFile(out / "figures-demo.svg", svg);
    WriteFile(out / "figures-demo-preview.svg", preview);
    EXPECT_TRUE(std::filesystem::exists(out / "figures-demo.svg"));
    EXPECT_NE(svg.find("arrowhead"), std::string::npos);
}

}  // namespace
