#include "figuresdemo/SpaceDemo.h"

#include "hostsim/DocumentWriter.h"
#include "platform/Control.h"
#include "shell/SettingsFile.h"
#include "shell/StateInit.h"

namespace figuresdemo {

namespace {

// The catalogue places of "3DAxis" and "DotByCoordinate3D".
constexpr int kSpaceCategory = 3;
constexpr int kAxisCommand = 0;
constexpr int kDotCommand = 1;

}  // namespace

FiguresDemoPictures DrawSpaceDemo(FigureStage& stage, const std::string& arrowheadsFile)
{
    Sorvane& p = stage.plugin;
    UseArrowheadLibrary(stage, arrowheadsFile);
    stage.annotator->zoom = 1.0;
    for (int i = 0; i < kSetting3DEntryCount; ++i) {
        p.setting3D.values[i] = ReadSettingReal(kSetting3DStartTexts[i]);
    }
    p.styleSettings.axisWidth = 2;

    FiguresDemoPictures pictures;
    p.Run3DAxis(kSpaceCategory, kAxisCommand, 0);
    pictures.previewSvg = RenderPreviewSvg(stage);
    stage.list().Clear();

    // The committing run draws the marker, which stays selected for the dots.
    p.Run3DAxis(kSpaceCategory, kAxisCommand, 1);
    p.CommitFigureList(1, 1, false);
    stage.list().Clear();

    p.paramTitle[0] = "parameterValue1";
    p.paramText[kSpaceCategory][kDotCommand][0] = "1,1,2,2,3,3";
    p.checkValue[kSpaceCategory][kDotCommand][0] = 1;
    p.radioValue[kSpaceCategory][kDotCommand][0] = 2;
    p.styleSlot[kSpaceCategory][kDotCommand][0] = 5;
    p.RunDotByCoordinate3D(kSpaceCategory, kDotCommand, 1);
    p.CommitFigureList(1, 1, false);
    stage.list().Clear();

    platform::control::Reset();
    pictures.documentSvg = hostsim::WriteDocumentSvg(stage.host, stage.doc());
    return pictures;
}

}  // namespace figuresdemo
