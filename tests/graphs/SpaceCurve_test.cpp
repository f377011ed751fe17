// The space curve command on the figure stage: the fitted path against the projected curve,
// corners, stops, undefined samples, what its fields change and the inputs it refuses.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/Catalog.h"
#include "expression/Expression.h"
#include "figuresdemo/FigureStage.h"
#include "figuresdemo/SpaceDemo.h"
#include "graphs/FunctionGraphs.h"
#include "graphs/SpaceFrame.h"
#include "shell/SettingsFile.h"
#include "shell/StateInit.h"
#include "support/FigureEntries.h"
#include "support/PolylineDistance.h"
#include "support/TestValues.h"

namespace {

constexpr int32_t kParameterCurve3D = 2;

struct ViewPoint {
    double x, y;
};

class SpaceCurveTest : public ::testing::Test {
protected:
    figuresdemo::FigureStage f;
    Sorvane& p = f.plugin;
    FigureList& list = f.list();

    SpaceCurveTest()
    {
        BuildCatalog();
        InitExprTables();
        gExprValueSlots = ExprValueSlots{};
        ClearExprErrors();
        for (int i = 0; i < kSetting3DEntryCount; ++i)
            p.setting3D.values[i] = ReadSettingReal(kSetting3DStartTexts[i]);
        p.styleSlot[kSpace][kParameterCurve3D][0] = 3;
    }

    // x(t), y(t), z(t), m, n, precision, ratio; check 0 as given.
    void Run(const std::vector<std::string>& fields, int32_t commit = 0, int32_t check = 0)
    {
        list.Clear();
        p.commandInputErrors.clear();
        std::vector<std::string> texts = fields;
        if (texts.size() < 7) texts.push_back("10");
        ASSERT_TRUE(figuresdemo::SetCommandFields(p, kSpace, kParameterCurve3D, texts));
        p.checkValue[kSpace][kParameterCurve3D][0] = check;
        p.RunParameterCurve3D(kSpace, kParameterCurve3D, commit);
    }

    Frame3D DefaultFrame()
    {
        Frame3D fr;
        ArtHandle marker = nullptr;
        uint8_t found = 0;
        p.FindFrame3D(&marker, &fr.originX, &fr.originY, &fr.xAxisDx, &fr.yAxisDx, &fr.zAxisDx,
                      &fr.xAxisDy, &fr.yAxisDy, &fr.zAxisDy, &found, 0);
        return fr;
    }

    ViewPoint Anchor(int entry, int k) const
    {
        return {list.anchors[entry][2 * k], list.anchors[entry][2 * k + 1]};
    }
    ViewPoint In(int entry, int k) const
    {
        return {list.inHandles[entry][2 * k], list.inHandles[entry][2 * k + 1]};
    }
    ViewPoint Out(int entry, int k) const
    {
        return {list.outHandles[entry][2 * k], list.outHandles[entry][2 * k + 1]};
    }
};

void ExpectNear(const ViewPoint& a, const ViewPoint& b, double tolerance, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what << " x";
    EXPECT_NEAR(a.y, b.y, tolerance) << what << " y";
}

TEST_F(SpaceCurveTest, HelixLiesOnTheProjectedCurve)
{
    const Frame3D frame = DefaultFrame();
    const auto helix = [&](double t) { return figuresdemo::HelixOnFrame(frame, t); };
    const std::size_t arts = f.ArtCount();
    struct Case {
        std::string precision;
        int32_t commit;
        double tolerance;  // points
    };
    for (const Case& c : {Case{"10", 0, 0.02}, Case{"10", 1, 0.02}, Case{"20", 0, 0.001}}) {
        SCOPED_TRACE("precision " + c.precision + " commit " + std::to_string(c.commit));
        std::vector<std::string> fields = figuresdemo::kHelixFields;
        fields[5] = c.precision;
        Run(fields, c.commit);
        ASSERT_EQ(list.PathCount(), 1);
        const int segments = std::stoi(c.precision);
        ASSERT_EQ(list.pointCounts[0], segments + 1);
        EXPECT_EQ(list.styleWords[0], (static_cast<StyleWord>(c.commit) << 20) | 0x103ffc0u | 3u);
        EXPECT_TRUE(SameColor(list.strokeColors[0], PreviewColorCommit));
        const figuresdemo::PlaneCurvePoint start = helix(0), end = helix(4 * kPi);
        ExpectNear(Anchor(0, 0), {start.x, start.y}, 1e-9, "first anchor");
        ExpectNear(Anchor(0, segments), {end.x, end.y}, 1e-9, "last anchor");
        ExpectNear(In(0, 0), Anchor(0, 0), 0, "first in-handle");
        ExpectNear(Out(0, segments), Anchor(0, segments), 0, "last out-handle");
        EXPECT_LE(figuresdemo::LargestDistanceToCurve(list, 0, helix, 0, 4 * kPi), c.tolerance);
        // No frame marker, not even from the final run.
        EXPECT_EQ(f.ArtCount(), arts);
    }
}

TEST_F(SpaceCurveTest, SettingMatrixMovesTheCurveOnlyWithTheCheckOnAndRatioDoesNot)
{
    const std::vector<std::string> fields = {"\\cos t", "t", "t^2", "-1", "2", "6", "10"};
    Run(fields);
    ASSERT_EQ(list.PathCount(), 1);
    const std::vector<double> anchors(list.anchors[0], list.anchors[0] + 14);
    const std::vector<double> outs(list.outHandles[0], list.outHandles[0] + 14);
    const auto expectUnmoved = [&](const std::string& what) {
        ASSERT_EQ(list.PathCount(), 1) << what;
        for (int k = 0; k < 14; ++k) {
            EXPECT_EQ(list.anchors[0][k], anchors[static_cast<std::size_t>(k)]) << what << k;
            EXPECT_EQ(list.outHandles[0][k], outs[static_cast<std::size_t>(k)]) << what << k;
        }
    };

    // With the identity setting, neither the ratio nor the check box changes the curve.
    std::vector<std::string> other = fields;
    other[6] = "3";
    Run(other, 0, 1);
    expectUnmoved("ratio 3, check on: ");

    // mat14 = 2 with the check on: every point moves by twice the x axis vector; the handles
    // keep their offsets. With the check off the curve stays where the frame puts it.
    const Frame3D frame = DefaultFrame();
    p.setting3D.values[9] = 2;
    Run(fields, 0, 1);
    ASSERT_EQ(list.PathCount(), 1);
    for (int k = 0; k < 7; ++k) {
        ExpectNear(Anchor(0, k),
                   {anchors[2 * k] + 2 * frame.xAxisDx, anchors[2 * k + 1] + 2 * frame.xAxisDy},
                   1e-9, "moved anchor " + std::to_string(k));
        ExpectNear(Out(0, k),
                   {outs[2 * k] + 2 * frame.xAxisDx, outs[2 * k + 1] + 2 * frame.xAxisDy}, 1e-9,
                   "moved handle " + std::to_string(k));
    }
    Run(fields, 0, 0);
    expectUnmoved("check off: ");

    // The segment x = t on 0 < t < 1: from the frame's origin along its x axis vector with the
    // check off, from twice that vector further with it on.
    for (const int32_t check : {0, 1}) {
        Run({"t", "0", "0", "0", "1", "10"}, 1, check);
        ASSERT_EQ(list.PathCount(), 1) << check;
        const double shift = check != 0 ? 2.0 : 0.0;
        const int last = list.pointCounts[0] - 1;
        ExpectNear(Anchor(0, 0),
                   {frame.originX + shift * frame.xAxisDx, frame.originY + shift * frame.xAxisDy},
                   1e-9, "start, check " + std::to_string(check));
        ExpectNear(Anchor(0, last),
                   {frame.originX + (shift + 1) * frame.xAxisDx,
                    frame.originY + (shift + 1) * frame.xAxisDy},
                   1e-9, "end, check " + std::to_string(check));
    }
}

TEST_F(SpaceCurveTest, CornersStopsAndUndefinedSamples)
{
    const Frame3D frame = DefaultFrame();
    const ViewPoint origin{frame.originX, frame.originY};

    // (t, 0, |t|) with 0 between samples: the corner is inserted twice and becomes one anchor;
    // both sides are straight, so every handle lies on its anchor.
    Run({"t", "0", "\\abs{t}", "-1", "1", "3"});
    ASSERT_EQ(list.PathCount(), 1);
    ASSERT_EQ(list.pointCounts[0], 5);
    ExpectNear(Anchor(0, 2), origin, 1e-12, "corner");
    for (int k = 0; k < 5; ++k) {
        ExpectNear(In(0, k), Anchor(0, k), 1e-9, "straight side, in-handle " + std::to_string(k));
        ExpectNear(Out(0, k), Anchor(0, k), 1e-9, "straight side, out-handle " + std::to_string(k));
    }
    for (int field = 0; field < 3; ++field) EXPECT_EQ(p.paramExpr[field]->signProbeX, nullptr);

    // (t^3, t^6, 0): at t = 0 the first and second derivatives vanish; the third gives the
    // direction of the x axis, so both handles of that anchor lie off it on the x axis line.
    Run({"t^3", "t^6", "0", "-1", "1", "10"});
    ASSERT_EQ(list.PathCount(), 1);
    ASSERT_EQ(list.pointCounts[0], 11);
    ExpectNear(Anchor(0, 5), origin, 1e-12, "stop");
    for (const ViewPoint& h : {In(0, 5), Out(0, 5)}) {
        const double dx = h.x - origin.x, dy = h.y - origin.y;
        EXPECT_GT(std::hypot(dx, dy), 1e-3);
        EXPECT_NEAR(dx * frame.xAxisDy - dy * frame.xAxisDx, 0, 1e-9);
    }

    // (t, 1/t, 0): the sample t = 0 is undefined and splits the curve into two paths.
    Run({"t", "\\frac{1}{t}", "0", "-1", "1", "4"});
    EXPECT_EQ(list.PathCount(), 2);
}

// A pole of any coordinate between two samples (0.35 lies between 0.2 and 0.4 at precision 10)
// ends the path as an undefined sample does; a steep but continuous coordinate does not.
TEST_F(SpaceCurveTest, APoleOfACoordinateBetweenSamplesEndsThePath)
{
    const std::vector<std::string> fields[] = {
        {"\\frac{1}{t-0.35}", "t", "0", "-1", "1", "10"},
        {"t", "\\frac{1}{t-0.35}", "0", "-1", "1", "10"},
        {"t", "0", "\\frac{1}{t-0.35}", "-1", "1", "10"},
    };
    for (const std::vector<std::string>& f : fields) {
        Run(f);
        // Samples at -1, -0.8, ..., 1: a branch on each side of the pole, each ending at the
        // window.
        EXPECT_EQ(list.PathCount(), 2) << f[0] << ", " << f[1] << ", " << f[2];
        ASSERT_GE(list.pointCounts[0], 2);
        ASSERT_GE(list.pointCounts[1], 2);
    }
    Run({"t", "t", "\\arctan(1000t)", "-1", "1", "21"});
    EXPECT_EQ(list.PathCount(), 1);
}

TEST_F(SpaceCurveTest, AFrameWithoutSizeStillGivesTheCurve)
{
    // Three equal axis vectors: every space point lands on one line through the origin.
    p.memorizeLastCommandAxis = 1;
    p.lastFrame3DValid = 1;
    p.lastFrame3D = Frame3D{100, 200, 10, 10, 10, 5, 5, 5};
    Run({"\\cos t", "\\sin t", "\\frac{t}{4}", "0", "2\\pi", "8"});
    // The line is run back and forth: the pieces where it turns are split to follow it, so
    // there are more anchors than samples, every one on the line.
    ASSERT_EQ(list.PathCount(), 1);
    ASSERT_GE(list.pointCounts[0], 9);
    ExpectNear(Anchor(0, 0), {100 + 10, 200 + 5}, 1e-9, "the first anchor");
    const double end = 1 + 2 * kPi / 4;
    ExpectNear(Anchor(0, list.pointCounts[0] - 1), {100 + 10 * end, 200 + 5 * end}, 1e-9,
               "the last anchor");
    for (int k = 0; k < list.pointCounts[0]; ++k) {
        EXPECT_NEAR(Anchor(0, k).y - 200, (Anchor(0, k).x - 100) / 2, 1e-9) << k;
        EXPECT_TRUE(std::isfinite(Out(0, k).x) && std::isfinite(Out(0, k).y));
        EXPECT_TRUE(std::isfinite(In(0, k).x) && std::isfinite(In(0, k).y));
    }
}

// Space curves whose samples (ends and middle of each interval) project to one point at low
// precisions while the curve runs a loop between them are drawn whole: every drawn point within
// 0.25 pt of the projected curve, every point of it within 0.25 pt of the drawing, no entry of
// length 0.
TEST_F(SpaceCurveTest, CurvesWhoseSamplesCoincideAreDrawnWhole)
{
    const Frame3D fr = DefaultFrame();
    struct Case {
        const char* name;
        std::vector<std::string> fields;  // x, y, z, m, n
        std::function<std::array<double, 3>(double)> at;
        double n;
    };
    const std::vector<Case> cases = {
        {"(1 + cos t, sin t, 2 sin(t/2))",
         {"1+\\cos t", "\\sin t", "2\\sin\\frac{t}{2}", "0", "4\\pi"},
         [](double t) {
             return std::array<double, 3>{1 + std::cos(t), std::sin(t), 2 * std::sin(t / 2)};
         },
         4 * kPi},
        {"(cos 2t, sin 2t, sin 4t)",
         {"\\cos 2t", "\\sin 2t", "\\sin 4t", "0", "2\\pi"},
         [](double t) {
             return std::array<double, 3>{std::cos(2 * t), std::sin(2 * t), std::sin(4 * t)};
         },
         2 * kPi},
    };
    for (const Case& c : cases) {
        constexpr int kDense = 40000;
        figuretest::Polyline curve;
        for (int k = 0; k <= kDense; ++k) {
            const std::array<double, 3> v = c.at(c.n * k / kDense);
            curve.push_back(
                {fr.originX + fr.xAxisDx * v[0] + fr.yAxisDx * v[1] + fr.zAxisDx * v[2],
                 fr.originY + fr.xAxisDy * v[0] + fr.yAxisDy * v[1] + fr.zAxisDy * v[2]});
        }
        const figuretest::NearestLine nearCurve({curve});
        for (const char* precision : {"1", "2", "3", "10"}) {
            SCOPED_TRACE(std::string(c.name) + " at precision " + precision);
            std::vector<std::string> fields = c.fields;
            fields.push_back(precision);
            Run(fields);
            ASSERT_GE(list.PathCount(), 1);
            std::vector<figuretest::Polyline> drawn;
            for (int32_t i = 0; i < list.PathCount(); ++i) {
                drawn.push_back(figuretest::EntryPolyline(list, i));
                EXPECT_GT(figuretest::PolylineLength(drawn.back()), 1.0) << "entry " << i;
            }
            EXPECT_LE(nearCurve.Farthest(drawn), 0.25);
            EXPECT_LE(figuretest::NearestLine(drawn).Farthest({curve}), 0.25);
        }
    }
}

// Space curves that the projection lays along a line, run back and forth at the pace of cos t:
// a setting that stretches x a million times and shrinks y and z as much, and a curve 10^5 units
// long on the default frame. Each is drawn whole at every precision, as one path: it starts and
// ends where the curve does, every drawn point lies within 0.25 pt of the line and of the
// stretch the curve covers, and the drawing runs along the line as far as the curve does, turn
// for turn (the total distance travelled along it within 1 pt of the curve's: 6e8 pt for the
// first).
TEST_F(SpaceCurveTest, CurvesAlongALineAreDrawnWholeAtAnyLength)
{
    const double unit = p.styleSettings.stdLength;
    const auto axis = [&](double degrees, double ratio) {
        return PlaneVector{std::cos(degrees * kPi / 180) * ratio * unit,
                           std::sin(degrees * kPi / 180) * ratio * unit};
    };
    struct Case {
        const char* name;
        std::vector<std::pair<int, double>> setting;      // entries changed from the start values
        std::vector<std::string> fields;                  // x, y, z, m, n
        int32_t check;                                    // the setting's matrix applied
        std::function<std::array<double, 3>(double)> at;  // the space point, after the matrix
    };
    const std::vector<Case> cases = {
        {"x stretched 10^6 times, y and z shrunk as much",
         {{3, 1000}, {4, 0.001}, {5, 0.001}, {6, 1000}, {11, 0.001}, {16, 0.001}},
         {"\\cos t", "\\sin t", "\\frac{t}{4}", "0", "4\\pi"},
         1,
         [](double t) {
             return std::array<double, 3>{1000 * std::cos(t), 0.001 * std::sin(t), 0.001 * t / 4};
         }},
        {"(10^5 cos t, 10^5 cos t, 10^5 cos t)",
         {},
         {"10^5\\cos t", "10^5\\cos t", "10^5\\cos t", "0", "4\\pi"},
         0,
         [](double t) {
             const double c = 1e5 * std::cos(t);
             return std::array<double, 3>{c, c, c};
         }},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < kSetting3DEntryCount; ++i)
            p.setting3D.values[i] = ReadSettingReal(kSetting3DStartTexts[i]);
        for (const auto& [entry, value] : c.setting) p.setting3D.values[entry] = value;
        const Frame3D fr = DefaultFrame();
        const PlaneVector ax[3] = {axis(p.setting3D.values[0], p.setting3D.values[3]),
                                   axis(p.setting3D.values[1], p.setting3D.values[4]),
                                   axis(p.setting3D.values[2], p.setting3D.values[5])};
        const auto curve = [&](double t) {
            const std::array<double, 3> v = c.at(t);
            return PlaneVector{fr.originX + ax[0].x * v[0] + ax[1].x * v[1] + ax[2].x * v[2],
                               fr.originY + ax[0].y * v[0] + ax[1].y * v[1] + ax[2].y * v[2]};
        };
        // The line, and the curve's place along it at its turns (t = k pi) and its ends.
        const PlaneVector start = curve(0), end = curve(4 * kPi);
        const PlaneVector far = curve(kPi);
        const double extent = std::hypot(far.x - start.x, far.y - start.y);
        const PlaneVector along{(far.x - start.x) / extent, (far.y - start.y) / extent};
        const auto place = [&](const PlaneVector& q) {
            return PlaneVector{(q.x - start.x) * along.x + (q.y - start.y) * along.y,
                               (q.x - start.x) * along.y - (q.y - start.y) * along.x};
        };
        double travelled = 0.0;
        for (int k = 0; k < 4; ++k)
            travelled += std::fabs(place(curve((k + 1) * kPi)).x - place(curve(k * kPi)).x);
        for (const char* precision : {"1", "3", "10", "300"}) {
            SCOPED_TRACE(std::string(c.name) + " at precision " + precision);
            std::vector<std::string> fields = c.fields;
            fields.push_back(precision);
            Run(fields, 0, c.check);
            ASSERT_EQ(list.PathCount(), 1);
            ASSERT_TRUE(figuretest::ListIsFinite(list));
            const figuretest::Polyline drawn = figuretest::EntryPolyline(list, 0);
            ExpectNear(Anchor(0, 0), {start.x, start.y}, 1e-6, "first anchor");
            ExpectNear(Anchor(0, list.pointCounts[0] - 1), {end.x, end.y}, 1e-6, "last anchor");
            double drawnTravel = 0.0;
            for (std::size_t k = 0; k < drawn.size(); ++k) {
                const PlaneVector q = place(drawn[k]);
                EXPECT_LE(std::fabs(q.y), 0.25) << k;
                EXPECT_GE(q.x, -0.25) << k;
                EXPECT_LE(q.x, extent + 0.25) << k;
                if (k > 0) drawnTravel += std::fabs(q.x - place(drawn[k - 1]).x);
            }
            EXPECT_NEAR(drawnTravel, travelled, 1.0);
        }
    }
}

TEST_F(SpaceCurveTest, RefusesInputsItCannotDrawWithOneMessage)
{
    std::string tower = "t";
    for (int k = 0; k < 150; ++k) tower = "(" + tower + ")^2";
    struct Case {
        std::string name;
        std::vector<std::string> fields;
        std::string label;           // the message begins with it
        std::string_view says = {};  // what the message says after it, when the row fixes it
    };
    const Case cases[] = {
        {"precision 0", {"t", "t", "t", "0", "1", "0"}, "곡선의 정밀도: "},
        {"precision that is no whole number",
         {"t", "t", "t", "0", "1", "\\frac{5}{2}"},
         "곡선의 정밀도: "},
        {"negative precision", {"t", "t", "t", "0", "1", "-3"}, "곡선의 정밀도: "},
        {"an end that is not finite",
         {"t", "t", "t", "0", "\\frac{1}{0}", "10"},
         "m<t<n일 때, n의 값: "},
        {"z' past the node budget", {"t", "t", tower, "0", "1", "10"}, "z(t)를 입력: "},
        {"the corner step of y past the node budget",
         {"t", "\\abs{" + tower + "-1}", "t", "0", "1", "10"},
         "y(t)를 입력: "},
        // Coordinates defined nowhere on the range: named on the first such field.
        {"ln of a negative",
         {"\\ln(-1-t^2)", "t", "t", "0", "1", "10"},
         "x(t)를 입력: ",
         kNoParametricCurveMessage},
        {"root of -1",
         {"\\sqrt{-1}", "t", "t", "0", "1", "10"},
         "x(t)를 입력: ",
         kNoParametricCurveMessage},
        {"1/0", {"1/0", "t", "t", "0", "1", "10"}, "x(t)를 입력: ", kNoParametricCurveMessage},
        {"y undefined",
         {"t", "\\ln(t-5)", "t", "0", "1", "10"},
         "y(t)를 입력: ",
         kNoParametricCurveMessage},
        {"z undefined",
         {"t", "t", "\\sqrt{-1-t}", "0", "1", "10"},
         "z(t)를 입력: ",
         kNoParametricCurveMessage},
        {"x and z on disjoint ranges",
         {"\\sqrt{-t}", "t", "\\sqrt{t-2}", "0", "3", "10"},
         "x(t)를 입력: ",
         kNoParametricCurveMessage},
        // So fine a curve that halving its pieces runs out of samples before its end: not drawn
        // in part, but refused on its range.
        {"sin(10^6 t) over 50000 intervals",
         {"t", "\\sin(10^6t)", "0", "0", "2\\pi", "50000"},
         "m<t<n일 때, n의 값: ",
         kSpaceCurveTooFineMessage},
    };
    // The frame is found first, so a refused run still fixes the remembered frame.
    p.memorizeLastCommandAxis = 1;
    for (const Case& c : cases) {
        p.lastFrame3DValid = 0;
        Run(c.fields, 1);
        ASSERT_EQ(p.commandInputErrors.size(), 1u) << c.name;
        EXPECT_EQ(p.commandInputErrors[0].rfind(c.label, 0), 0u)
            << c.name << ": " << p.commandInputErrors[0];
        if (!c.says.empty()) {
            EXPECT_EQ(p.commandInputErrors[0], c.label + std::string(c.says));
        }
        EXPECT_EQ(list.PathCount(), 0) << c.name;
        EXPECT_EQ(p.lastFrame3DValid, 1) << c.name;
    }
}

}  // namespace
