// The selection readouts: length, area and line information of one selected path in the units
// of the remembered axis.

#include "annotator/SelectionInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "annotator/AnnotatorStage.h"
#include "geometry/PathGeometry.h"

namespace {

using annotest::AnnotatorStage;

// An open path through the points, straight segments (handles on their anchors).
PathGeometry Polyline(const std::vector<ArtworkPoint>& points)
{
    std::vector<double> xy;
    for (const ArtworkPoint& p : points) xy.insert(xy.end(), {p.x, p.y});
    return PathGeometry(xy.data(), xy.data(), xy.data(), static_cast<int>(points.size()) - 1);
}

// The readouts write "%.<decimals>f" in the C locale, except that a negative value rounding to
// zero loses its minus sign: a reader sees 0, not -0.
TEST(SelectionInfo, ReadoutsDropTheSignOfAZero)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {{-0.00004, 4, "0.0000"},     {-0.0, 4, "0.0000"},
                          {0.00004, 4, "0.0000"},      {-0.00006, 4, "-0.0001"},
                          {-1e-9, 6, "0.000000"},      {-12.5, 1, "-12.5"},
                          {1234.56789, 4, "1234.5679"}};
    for (const Case& c : cases) EXPECT_EQ(FormatReadout(c.value, c.decimals), c.text) << c.value;
}

TEST(SelectionInfo, LinesOfStraightPaths)
{
    const SelectionInfoFlags all{true, true, true};
    struct Case {
        const char* name;
        std::vector<ArtworkPoint> points;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"from (0, 0) to (2, 1)",
         {{0, 0}, {2, 1}},
         {"길이: 2.236068", "넓이: 0.000000", "기울기: 0.5000",
          "각도: 26.5651˚ / 0.4636rad (0.1476π)", "x절편: 0.0000", "y절편: 0.0000"}},
        {"vertical",
         {{1, 0}, {1, 3}},
         {"길이: 3.000000", "넓이: 0.000000", "기울기: ∞", "각도: 90.0000˚ / 1.5708rad (0.5000π)",
          "x절편: 1.0000", "y절편: 없음"}},
        {"horizontal, drawn right to left",
         {{4, 2}, {1, 2}},
         {"길이: 3.000000", "넓이: 0.000000", "기울기: 0.0000",
          "각도: 180.0000˚ / 3.1416rad (1.0000π)", "x절편: 없음", "y절편: 2.0000"}},
        {"two collinear segments",
         {{0, 1}, {1, 2}, {3, 4}},
         {"길이: 4.242641", "넓이: 0.000000", "기울기: 1.0000",
          "각도: 45.0000˚ / 0.7854rad (0.2500π)", "x절편: -1.0000", "y절편: 1.0000"}},
        {"turning back on itself",
         {{0, 0}, {2, 1}, {1, 0.5}},
         {"길이: 3.354102", "넓이: 0.000000"}},
        {"a corner", {{0, 0}, {2, 0}, {2, 1}}, {"길이: 3.000000", "넓이: 1.000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SelectionInfoLines(Polyline(c.points), all), c.lines);
    }
    const SelectionInfoFlags lineOnly{false, false, true};
    EXPECT_EQ(SelectionInfoLines(Polyline({{0, 0}, {2, 1}}), lineOnly).size(), 4u);
    EXPECT_TRUE(SelectionInfoLines(Polyline({{0, 0}, {2, 1}}), SelectionInfoFlags{}).empty());
}

// Length and area of curves: a quarter circle of radius 1 drawn as one cubic, and a closed
// circle of four arcs (area pi within the arcs' error, length 2 pi likewise).
TEST(SelectionInfo, LengthAndAreaOfCurves)
{
    const double k = BezierCircleKappa;
    const double anchors[4] = {1, 0, 0, 1};
    const double in[4] = {1, 0, k, 1};
    const double out[4] = {1, k, 0, 1};
    const PathGeometry quarter(anchors, in, out, 1);
    EXPECT_NEAR(PathLength(quarter), std::numbers::pi / 2, 1e-3);
    // Open: the arc's integral of y dx plus the chord back from (0, 1) to (1, 0).
    EXPECT_NEAR(std::fabs(PathArea(quarter)), std::numbers::pi / 4 - 0.5, 1e-3);

    AnnotatorStage f;
    const ArtHandle dot = f.Dot(0, 0, 1);
    const PathGeometry circle(dot);
    EXPECT_NEAR(std::fabs(PathArea(circle)), std::numbers::pi, 2e-3);
    EXPECT_NEAR(PathLength(circle), 2 * std::numbers::pi, 2e-3);
}

// Through the plug-in: only with showSelectedInfo on and exactly one selected path, in the
// units of the remembered axis.
TEST(SelectionInfo, UpdateFromTheSelection)
{
    AnnotatorStage f;
    StyleSettings& s = f.plugin.styleSettings;
    s.showSelectedLength = s.showSelectedArea = s.showSelectedLineInfo = 1;
    f.plugin.lastAxisOriginX = 100;
    f.plugin.lastAxisOriginY = 200;
    f.plugin.lastAxisUnit = 50;
    f.Line({{100, 200}, {200, 250}}, false, true);  // (0, 0) to (2, 1) in axis units
    f.list().messageLines2 = {"old"};

    s.showSelectedInfo = 0;
    f.plugin.UpdateSelectionInfo();
    EXPECT_TRUE(f.list().messageLines2.empty());

    s.showSelectedInfo = 1;
    f.plugin.UpdateSelectionInfo();
    ASSERT_EQ(f.list().messageLines2.size(), 6u);
    EXPECT_EQ(f.list().messageLines2[0], "길이: 2.236068");
    EXPECT_EQ(f.list().messageLines2[5], "y절편: 0.0000");

    s.showSelectedLineInfo = 0;
    f.plugin.UpdateSelectionInfo();
    EXPECT_EQ(f.list().messageLines2.size(), 2u);

    // Two selected paths, or an axis without a unit: nothing.
    const ArtHandle second = f.Line({{0, 0}, {10, 10}}, false, true);
    f.plugin.UpdateSelectionInfo();
    EXPECT_TRUE(f.list().messageLines2.empty());
    ASSERT_EQ(sArt->SetArtUserAttr(second, kArtSelected, 0), kNoErr);
    f.plugin.lastAxisUnit = 0;
    f.plugin.UpdateSelectionInfo();
    EXPECT_TRUE(f.list().messageLines2.empty());
}

}  // namespace
