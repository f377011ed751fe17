#include "previews/PreviewsDemo.h"

#include <cmath>
#include <vector>

#include "catalog/Catalog.h"
#include "figuresdemo/FigureStage.h"
#include "figuresdemo/FiguresDemo.h"
#include "geometry/CubicSegment.h"
#include "hostsim/DocumentWriter.h"
#include "platform/Control.h"

namespace previewsdemo {

namespace {

constexpr int32_t kGraphCategory = 2;
constexpr int32_t kGraph2D = 2;
constexpr int32_t kParameterCurve2D = 3;

// A closed circle of four cubic arcs, counter-clockwise from the right.
std::vector<PathSegment> Circle(double cx, double cy, double r)
{
    const double k = BezierCircleKappa * r;
    return {{{cx + r, cy}, {cx + r, cy - k}, {cx + r, cy + k}, false},
            {{cx, cy + r}, {cx + k, cy + r}, {cx - k, cy + r}, false},
            {{cx - r, cy}, {cx - r, cy + k}, {cx - r, cy - k}, false},
            {{cx, cy - r}, {cx - k, cy - r}, {cx + k, cy - r}, false}};
}

PathStyle Paint(bool fill, double fillGray, double strokeWidth)
{
    PathStyle s;
    s.fillPaint = fill;
    s.fill.color.kind = kGrayColor;
    s.fill.color.gray = fillGray;
    s.strokePaint = strokeWidth > 0;
    s.stroke.color.kind = kGrayColor;
    s.stroke.color.gray = 1.0;
    s.stroke.width = strokeWidth;
    return s;
}

AnnotatorMessage DrawMessage(figuresdemo::FigureStage& stage)
{
    AnnotatorMessage m;
    m.drawer = stage.host.ToHandle<AnnotatorDrawerHandle>(stage.doc().id);
    return m;
}

// The command preview as the host draws it over the view.
std::string PreviewPicture(figuresdemo::FigureStage& stage)
{
    AnnotatorMessage m = DrawMessage(stage);
    stage.annotator->mode = kModeCommandPreview;
    stage.host.drawing.clear();
    stage.annotator->DrawCommandPreview(&m);
    return hostsim::WritePreviewSvg(stage.host);
}

}  // namespace

SelectionPictures DrawSelectionDemo()
{
    figuresdemo::FigureStage stage;
    hostsim::HostApp& host = stage.host;

    // A ring: a compound path of two circles, filled in a middle gray and stroked.
    const PathStyle ring = Paint(true, 0.6, 1.0);
    const ArtHandle outer = host.AddPath(Circle(150, 550, 60), true, ring, false);
    const ArtHandle inner = host.AddPath(Circle(150, 550, 30), true, ring, false);
    std::string error;
    const hostsim::ObjectId compound = host.Combine(
        hostsim::ArtKind::Compound, {host.IdOfArt(outer), host.IdOfArt(inner)}, &error);

    // A dashed curve of width 2 without fill.
    PathStyle dashed = Paint(false, 0, 2.0);
    dashed.stroke.dash.length = 2;
    dashed.stroke.dash.array[0] = 6;
    dashed.stroke.dash.array[1] = 3;
    const ArtHandle curve =
        host.AddPath({{{80, 380}, {80, 380}, {140, 460}}, {{260, 380}, {200, 300}, {260, 380}}},
                     false, dashed, false);

    // A text frame in a 48 pt character style.
    hostsim::Document& doc = stage.doc();
    hostsim::CharStyleDef big;
    big.id = host.NewObjectId();
    big.name = u"Big";
    big.features.size = 48.0;
    doc.charStyles.push_back(big);
    const ArtHandle text = host.AddPointText({80, 250}, u"Ao8");
    host.FindArt(text)->charStyle = u"Big";

    host.SelectById(compound);
    host.SelectById(host.IdOfArt(curve));
    host.SelectById(host.IdOfArt(text));

    // The copies a command queues: turned by 20 degrees about (170, 400), then moved (250, 40).
    const double turn = 20.0 * 3.141592653589793 / 180.0;
    const double c = std::cos(turn), s = std::sin(turn);
    const double cx = 170, cy = 400;
    stage.list().copyMatrices = {
        {c, s, -s, c, cx - c * cx + s * cy + 250, cy - s * cx - c * cy + 40}};

    SelectionPictures pictures;
    pictures.previewSvg = PreviewPicture(stage);
    pictures.documentSvg = hostsim::WriteDocumentSvg(host, doc);
    return pictures;
}

GraphPictures DrawGraphDemo(const std::string& arrowheadsFile)
{
    figuresdemo::FigureStage stage;
    figuresdemo::UseArrowheadLibrary(stage, arrowheadsFile);
    BuildCatalog();
    InitExprTables();
    Sorvane& p = stage.plugin;
    GraphPictures pictures;

    // \sin x with axes: the preview (the unit guide, axes and graph), then the final run and
    // the commit that follows it.
    figuresdemo::SetCommandFields(p, kGraphCategory, kGraph2D,
                                  {"\\sin x", "0", "2\\pi", "10", "15"});
    p.checkValue[kGraphCategory][kGraph2D][0] = 1;
    stage.list().Clear();
    p.RunGraph2D(kGraphCategory, kGraph2D, 0);
    pictures.previewSvg = PreviewPicture(stage);
    stage.list().Clear();
    p.RunGraph2D(kGraphCategory, kGraph2D, 1);
    p.CommitFigureList(1, 1, false);

    // |x| - 1 at precision 4, with its corner at 0, in the frame of the segment just added.
    figuresdemo::SetCommandFields(p, kGraphCategory, kGraph2D,
                                  {"\\abs{x}-1", "-2", "2", "4", "15"});
    p.checkValue[kGraphCategory][kGraph2D][0] = 0;
    stage.list().Clear();
    p.RunGraph2D(kGraphCategory, kGraph2D, 1);
    p.CommitFigureList(1, 1, false);

    // The curve (\cos t, \sin 2t).
    figuresdemo::SetCommandFields(p, kGraphCategory, kParameterCurve2D,
                                  {"\\cos t", "\\sin 2t", "0", "2\\pi", "10", "15"});
    stage.list().Clear();
    p.RunParameterCurve2D(kGraphCategory, kParameterCurve2D, 1);
    p.CommitFigureList(1, 1, false);

    platform::control::Reset();
    pictures.documentSvg = hostsim::WriteDocumentSvg(stage.host, stage.doc());
    return pictures;
}

}  // namespace previewsdemo
