#include "figuresdemo/FiguresDemo.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "hostsim/DocumentWriter.h"
#include "platform/Control.h"

namespace figuresdemo {

namespace {

constexpr StyleWord kCommand = (1u << 24) | (1u << 20);  // committed, made by a command
constexpr StyleWord kNoSlots = (63u << 12) | (63u << 6);

// Where the plug-in finds the arrowhead library: a Windows folder mounted on the file's folder.
constexpr const char* kLibraryFolder = "C:\\Res";

}  // namespace

void BuildFiguresDemo(FigureStage& stage)
{
    Sorvane& p = stage.plugin;
    FigureList& list = stage.list();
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

void UseArrowheadLibrary(FigureStage& stage, const std::string& arrowheadsFile)
{
    const std::filesystem::path file(arrowheadsFile);
    platform::control::Reset();
    platform::control::MountFolder(kLibraryFolder, file.parent_path());
    const std::string windowsFile = std::string(kLibraryFolder) + "\\" + file.filename().string();
    std::strncpy(stage.plugin.arrowheadsFile, windowsFile.c_str(),
                 sizeof stage.plugin.arrowheadsFile - 1);
}

FiguresDemoPictures DrawFiguresDemo(FigureStage& stage, const std::string& arrowheadsFile)
{
    UseArrowheadLibrary(stage, arrowheadsFile);
    stage.annotator->zoom = 1.0;
    BuildFiguresDemo(stage);

    FiguresDemoPictures pictures;
    // The preview, as the host would draw it over the view.
    stage.host.drawing.clear();
    AnnotatorMessage m;
    m.drawer = stage.host.ToHandle<AnnotatorDrawerHandle>(stage.doc().id);
    stage.list().Render(&m);
    pictures.previewSvg = hostsim::WritePreviewSvg(stage.host);

    stage.plugin.CommitFigureList(1, 1, false);
    platform::control::Reset();
    pictures.documentSvg = hostsim::WriteDocumentSvg(stage.host, stage.doc());
    return pictures;
}

}  // namespace figuresdemo
