// Dots at intersections in the stand-in host: which arts take part, and the dots' circles.

#include <gtest/gtest.h>

#include <vector>

#include "figuresdemo/FigureStage.h"
#include "support/TestValues.h"

namespace {

constexpr int32_t kDotAtIntersect = 9;

TEST(DotAtIntersect, OneDotPerMeetingOfTheSelectedPaths)
{
    for (const int32_t commit : {0, 1}) {
        SCOPED_TRACE(commit);
        figuresdemo::FigureStage stage;
        Sorvane& p = stage.plugin;
        stage.host.AddStraightPath({{0, 0}, {100, 100}}, false, hostsim::BlackStroke(1), true);
        stage.host.AddStraightPath({{0, 100}, {100, 0}}, false, hostsim::BlackStroke(1), true);
        // A closed path along the first path: no dots along the shared side, two dots by the
        // anchor rule at its ends, and one where the second path's anchor lies on its left side.
        stage.host.AddStraightPath({{0, 0}, {100, 100}, {0, 200}}, true, hostsim::BlackStroke(1),
                                   true);
        // Text and unselected paths take no part.
        stage.host.AddPointText({50, 50}, u"x");
        stage.host.SelectAll();
        stage.host.AddStraightPath({{0, 50}, {100, 50}}, false, hostsim::BlackStroke(1), false);
        stage.host.AddStraightPath({{50, 0}, {50, 100}}, false, hostsim::BlackStroke(1), false);
        p.RunDotAtIntersect(kPlane, kDotAtIntersect, commit);
        const FigureList& list = stage.list();
        // Pair by pair: the crossing (50, 50); the shared anchors; the anchor on the side (the
        // crossing again adds no dot).
        const ArtworkPoint centres[] = {{50, 50}, {0, 0}, {100, 100}, {0, 100}};
        ASSERT_EQ(list.PathCount(), 4);
        for (int k = 0; k < 4; ++k) {
            ASSERT_EQ(list.pointCounts[k], 4);
            // The circle's rightmost anchor lies dotSize right of its centre.
            EXPECT_NEAR(list.anchors[k][0] - p.styleSettings.dotSize, centres[k].x, 1e-9) << k;
            EXPECT_NEAR(list.anchors[k][1], centres[k].y, 1e-9) << k;
            EXPECT_EQ(list.styleWords[k], DotStyleWord(commit));
            for (const RgbColor& c : {list.strokeColors[k], list.fillColors[k]}) {
                EXPECT_EQ(c.red, PreviewColorCommit.red);
                EXPECT_EQ(c.green, PreviewColorCommit.green);
                EXPECT_EQ(c.blue, PreviewColorCommit.blue);
            }
        }
    }
}

TEST(DotAtIntersect, TextAloneOrNoMeetingGivesNoDot)
{
    figuresdemo::FigureStage stage;
    const ArtHandle text = stage.host.AddPointText({50, 50}, u"x");
    stage.host.SelectAll();
    stage.plugin.RunDotAtIntersect(kPlane, kDotAtIntersect, 0);
    EXPECT_EQ(stage.list().PathCount(), 0);

    stage.host.AddStraightPath({{0, 0}, {100, 0}}, false, hostsim::BlackStroke(1), true);
    const ArtHandle far =
        stage.host.AddStraightPath({{0, 10}, {100, 10}}, false, hostsim::BlackStroke(1), true);
    stage.plugin.RunDotAtIntersect(kPlane, kDotAtIntersect, 0);
    EXPECT_EQ(stage.list().PathCount(), 0);

    // Art that is no path is skipped when handed to the search.
    const ArtHandle arts[] = {text, far};
    const CurveIntersections found = stage.plugin.FindCurveIntersections(arts, 2);
    EXPECT_EQ(found.geometries.size(), 1u);
    EXPECT_TRUE(found.records.empty());
}

}  // namespace
