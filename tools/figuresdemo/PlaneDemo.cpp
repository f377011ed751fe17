#include "figuresdemo/PlaneDemo.h"

#include "catalog/Catalog.h"
#include "hostsim/DocumentWriter.h"
#include "platform/Control.h"
#include "shell/SettingsFile.h"
#include "shell/StateInit.h"

namespace figuresdemo {

namespace {

// Runs a command body committing, then clears the list and the selection.
template <class Body>
void Commit(FigureStage& stage, Body body)
{
    body();
    stage.plugin.CommitFigureList(1, 1, false);
    stage.list().Clear();
    stage.host.SelectNone();
}

}  // namespace

FiguresDemoPictures DrawPlaneDemo(FigureStage& stage, const std::string& arrowheadsFile)
{
    Sorvane& p = stage.plugin;
    hostsim::HostApp& host = stage.host;
    UseArrowheadLibrary(stage, arrowheadsFile);
    stage.annotator->zoom = 1.0;
    BuildCatalog();
    InitExprTables();
    for (int k = 0; k < kCommandTextFields; ++k)
        p.paramTitle[k] = "parameterValue" + std::to_string(k + 1);
    for (int i = 0; i < kSetting3DEntryCount; ++i)
        p.setting3D.values[i] = ReadSettingReal(kSetting3DStartTexts[i]);
    const PathStyle black = hostsim::BlackStroke(1);
    const PathStyle magenta = hostsim::StrokeStyleOf(hostsim::ProcessColor(0, 1, 0, 0), 1);

    // The triangle: preview, then for good at the placement centre moved up.
    FiguresDemoPictures pictures;
    SetCommandFields(p, 1, 4, {"3", "4", "5", "0", "6"});
    for (int k = 0; k < 3; ++k) {
        p.checkValue[1][4][k] = 1;
        p.styleSlot[1][4][k] = k;
    }
    p.RunTriangle(1, 4, 0);
    pictures.previewSvg = RenderPreviewSvg(stage);
    stage.list().Clear();
    host.AddStraightPath({{380, 600}, {420, 600}}, false, black, true);
    Commit(stage, [&] { p.RunTriangle(1, 4, 1); });

    // Corner dots (white) and circles on a zigzag as diameters.
    host.AddStraightPath({{40, 620}, {90, 700}, {140, 620}, {190, 700}}, false, black, true);
    p.radioValue[1][5][0] = 1;
    p.radioValue[1][6][0] = 1;
    Commit(stage, [&] {
        p.RunCornerDot(1, 5, 1);
        p.RunCircleByLine(1, 6, 1);
    });

    // A wave and a circle cut by a rectangle.
    host.AddStraightPath({{60, 380}, {260, 380}, {260, 520}, {60, 520}}, true, black, true);
    host.AddPath({{{20, 450}, {20, 450}, {60, 560}, false},
                  {{160, 450}, {120, 340}, {200, 560}, false},
                  {{300, 450}, {260, 340}, {300, 450}, false}},
                 false, hostsim::StrokeStyleOf(hostsim::ProcessColor(1, 0, 0, 0), 2), true);
    const double k = 0.5522847498307936 * 60;
    host.AddPath({{{310, 450}, {310, 450 - k}, {310, 450 + k}, false},
                  {{250, 510}, {250 + k, 510}, {250 - k, 510}, false},
                  {{190, 450}, {190, 450 + k}, {190, 450 - k}, false},
                  {{250, 390}, {250 - k, 390}, {250 + k, 390}, false}},
                 true, black, true);
    Commit(stage, [&] { p.RunCutByRect(1, 8, 1); });

    // Circles by coordinates with centre dots, on a magenta reference segment.
    host.AddStraightPath({{400, 380}, {430, 410}}, false, magenta, true);
    SetCommandFields(p, 2, 4, {"0,0,2,1", "1"});
    p.checkValue[2][4][0] = 1;
    Commit(stage, [&] { p.RunCircByCoordinate(2, 4, 1); });

    // The extrema of the graph of y = x^3 - 3x on -2 < x < 2 (unit 30, origin (110, 220)).
    host.AddStraightPath({{110, 220}, {140, 250}}, false, magenta, true);
    host.AddPath({{{50, 160}, {50, 160}, {70, 340}, false},
                  {{110, 220}, {90, 280}, {130, 160}, false},
                  {{170, 280}, {150, 100}, {170, 280}, false}},
                 false, black, true);
    p.styleSlot[2][5][0] = 5;
    Commit(stage, [&] { p.RunDotAtMinMax(2, 5, 1); });

    // Space axes, a circle about (0, 0, 1) with the normal (1, 1, 1), and its shadow straight
    // down onto the xy plane.
    host.SetView(470, 150, 1.0);
    Commit(stage, [&] { p.Run3DAxis(3, 0, 1); });
    SetCommandFields(p, 3, 3, {"0,0,1", "1,1,1", "0.8", "0,0,1", "0,0,0", "0,0,1"});
    Commit(stage, [&] { p.RunCirc3D(3, 3, 1); });
    p.checkValue[3][3][0] = 1;
    Commit(stage, [&] { p.RunCirc3D(3, 3, 1); });

    platform::control::Reset();
    pictures.documentSvg = hostsim::WriteDocumentSvg(host, stage.doc());
    return pictures;
}

}  // namespace figuresdemo
