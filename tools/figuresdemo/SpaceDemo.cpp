/*
 * Draws the space axes as a preview, then commits the axes, dots placed by space coordinates and a
 * parameter curve into the stage's document. The calls depend on their order: the committing axis
 * run leaves a selected marker that the dot command uses. The catalogue is built only before the
 * curve command. LargestDistanceToCurve and HelixOnFrame let a caller measure how closely a
 * committed Bezier entry follows a parametric plane curve.
 */
#include "figuresdemo/SpaceDemo.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "catalog/Catalog.h"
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
constexpr int kCurveCommand = 2;

}  // namespace

FiguresDemoPictures DrawSpaceDemo(FigureStage& stage, const std::string& arrowheadsFile)
{
    Sorvane& p = stage.plugin;
    UseArrowheadLibrary(stage, arrowheadsFile);
    stage.annotator->zoom = 1.0;
    // Every 3D setting is loaded from its start text before any space command runs.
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
    // The text is set directly instead of through SetCommandFields, which needs the catalogue
    // built; here the catalogue is built only further down.
    p.paramText[kSpaceCategory][kDotCommand][0] = "1,1,2,2,3,3";
    p.checkValue[kSpaceCategory][kDotCommand][0] = 1;
    p.radioValue[kSpaceCategory][kDotCommand][0] = 2;
    p.styleSlot[kSpaceCategory][kDotCommand][0] = 5;
    p.RunDotByCoordinate3D(kSpaceCategory, kDotCommand, 1);
    p.CommitFigureList(1, 1, false);
    stage.list().Clear();

    BuildCatalog();
    InitExprTables();
    SetCommandFields(p, kSpaceCategory, kCurveCommand, kHelixFields);
    p.RunParameterCurve3D(kSpaceCategory, kCurveCommand, 1);
    p.CommitFigureList(1, 1, false);
    stage.list().Clear();

    platform::control::Reset();
    pictures.documentSvg = hostsim::WriteDocumentSvg(stage.host, stage.doc());
    return pictures;
}

}  // namespace figuresdemo

namespace figuresdemo {

// Returns the largest gap between the entry's Bezier path and the curve. Segment k is matched to
// the parameter range t0+k*dt to t0+(k+1)*dt, and 201 points are sampled on it. For each sample, a
// Newton search for the nearest curve point starts at the matching t. For example, with 3 points,
// t0=0 and t1=2π, dt=π, so s=0.5 on segment 1 starts at t=1.5π. Fewer than two points gives
// infinity.
double LargestDistanceToCurve(const FigureList& list, int entry,
                              const std::function<PlaneCurvePoint(double)>& curve, double t0,
                              double t1)
{
    const auto e = static_cast<std::size_t>(entry);
    const int segments = list.pointCounts[e] - 1;
    if (segments < 1) return std::numeric_limits<double>::infinity();
    const double* a = list.anchors[e];
    const double* in = list.inHandles[e];
    const double* out = list.outHandles[e];
    const double dt = (t1 - t0) / segments;
    double largest = 0.0;
    for (int k = 0; k < segments; ++k) {
        // The cubic's controls, taken from interleaved x,y arrays: anchor k, its out handle, the
        // in handle of anchor k+1, and anchor k+1.
        const double p[4][2] = {{a[2 * k], a[2 * k + 1]},
                                {out[2 * k], out[2 * k + 1]},
                                {in[2 * k + 2], in[2 * k + 3]},
                                {a[2 * k + 2], a[2 * k + 3]}};
        for (int j = 0; j <= 200; ++j) {
            const double s = j / 200.0, r = 1 - s;
            const double w[4] = {r * r * r, 3 * r * r * s, 3 * r * s * s, s * s * s};
            const double bx = w[0] * p[0][0] + w[1] * p[1][0] + w[2] * p[2][0] + w[3] * p[3][0];
            const double by = w[0] * p[0][1] + w[1] * p[1][1] + w[2] * p[2][1] + w[3] * p[3][1];
            double t = t0 + (k + s) * dt;
            double nearest = std::numeric_limits<double>::infinity();
            for (int step = 0; step < 12; ++step) {
                const PlaneCurvePoint c = curve(t);
                const double ex = c.x - bx, ey = c.y - by;
                // Each tried t counts, so a search that wanders still reports the closest point it
                // found.
                nearest = std::min(nearest, std::hypot(ex, ey));
                // g and g1 are half the first and second derivatives of the squared distance in t.
                const double g = ex * c.dx + ey * c.dy;
                const double g1 = c.dx * c.dx + c.dy * c.dy + ex * c.ddx + ey * c.ddy;
                // A non-positive or NaN g1 means no minimum lies along this step, so the search
                // stops with the best distance so far.
                if (!(g1 > 0)) break;
                // min and max keep the clamp valid when t1 is below t0.
                t = std::clamp(t - g / g1, std::min(t0, t1), std::max(t0, t1));
            }
            largest = std::max(largest, nearest);
        }
    }
    return largest;
}

// Projects a helix of one turn per 2π that rises t/4 along z, using the frame's 2D axis vectors.
// It also returns the first and second derivatives; the z term vanishes in the second. At t=0 the
// point is origin plus xAxis, and the derivative is yAxis plus zAxis/4.
PlaneCurvePoint HelixOnFrame(const Frame3D& f, double t)
{
    const double c = std::cos(t), s = std::sin(t);
    return {f.originX + f.xAxisDx * c + f.yAxisDx * s + f.zAxisDx * t / 4,
            f.originY + f.xAxisDy * c + f.yAxisDy * s + f.zAxisDy * t / 4,
            -f.xAxisDx * s + f.yAxisDx * c + f.zAxisDx / 4,
            -f.xAxisDy * s + f.yAxisDy * c + f.zAxisDy / 4,
            -f.xAxisDx * c - f.yAxisDx * s,
            -f.xAxisDy * c - f.yAxisDy * s};
}

}  // namespace figuresdemo
