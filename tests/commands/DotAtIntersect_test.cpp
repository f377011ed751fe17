// Dots at intersections in the stand-in host: which arts take part, and the dots' circles.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "expression/Expression.h"
#include "figuresdemo/FigureStage.h"
#include "support/TestValues.h"
#include "support/TrianglePoints.h"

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

// The triangle command's triangles (equilateral, right, obtuse, a thin one too; small and
// large; placed and turned; as one closed path and as three segments) with their circumcircle
// or incircle, put into the document, the triangle and one circle selected: one dot on each
// vertex the circumcircle passes through, one where the incircle touches each side (as the true
// circles do, worked out here from the vertices, within 1e-6 pt), and with three segments the
// dots of their shared ends.
TEST(DotAtIntersect, TrianglesAndTheirCircles)
{
    BuildCatalog();
    InitExprTables();
    for (const trianglepoints::TriangleCase& c : trianglepoints::TriangleCases()) {
        for (const int32_t drawAs : {0, 1}) {
            for (const bool incircle : {false, true}) {
                SCOPED_TRACE(::testing::Message()
                             << c.name << (drawAs == 0 ? ", segments" : ", one path")
                             << (incircle ? ", incircle" : ", circumcircle"));
                figuresdemo::FigureStage stage;
                Sorvane& p = stage.plugin;
                ASSERT_TRUE(figuresdemo::SetCommandFields(p, kPlane, kTriangle, c.values));
                p.radioValue[kPlane][kTriangle][0] = c.rule;
                p.radioValue[kPlane][kTriangle][1] = drawAs;
                p.checkValue[kPlane][kTriangle][0] = 1;
                p.checkValue[kPlane][kTriangle][1] = 1;
                p.RunTriangle(kPlane, kTriangle, 1);
                DeleteExprs(p.paramExpr);
                ASSERT_NE(p.CommitFigureList(1, 1, false), nullptr);
                // Triangle, then the circumcentre's dot, circle and radii, then the incentre's.
                const std::vector<const hostsim::Art*> arts = stage.TopArts();
                const std::size_t sides = drawAs == 0 ? 3 : 1;
                ASSERT_EQ(arts.size(), sides + 10);
                trianglepoints::Triangle v;
                for (std::size_t k = 0; k < 3; ++k)
                    v[k] = drawAs == 0 ? arts[k]->segments[0].p : arts[0]->segments[k].p;
                stage.host.SelectNone();
                for (std::size_t k = 0; k < sides; ++k) stage.host.SelectById(arts[k]->id);
                stage.host.SelectById(arts[sides + (incircle ? 6 : 1)]->id);

                std::vector<ArtworkPoint> expected;
                if (!incircle || drawAs == 0) expected.assign(v.begin(), v.end());
                if (incircle) {
                    for (const ArtworkPoint& t : trianglepoints::IncircleTouches(v))
                        expected.push_back(t);
                }
                stage.list().Clear();
                p.RunDotAtIntersect(kPlane, kDotAtIntersect, 0);
                const FigureList& list = stage.list();
                ASSERT_EQ(list.PathCount(), static_cast<int32_t>(expected.size()));
                for (const ArtworkPoint& e : expected) {
                    bool found = false;
                    for (int k = 0; k < list.PathCount(); ++k) {
                        const ArtworkPoint centre{list.anchors[k][0] - p.styleSettings.dotSize,
                                                  list.anchors[k][1]};
                        found = found || trianglepoints::Distance(centre, e) <= 1e-6;
                    }
                    EXPECT_TRUE(found) << "no dot at " << e.x << ", " << e.y;
                }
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
