// Dots at intersections in the stand-in host: which arts take part, and the dots' circles.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "conictools/ConicGeometry.h"
#include "expression/Expression.h"
#include "figuresdemo/FigureStage.h"
#include "geometry/ReferenceMeetings.h"
#include "support/TestValues.h"
#include "support/TrianglePoints.h"

namespace {

constexpr int32_t kDotAtIntersect = 9;
constexpr int32_t kAxis = 0;
constexpr int32_t kCircByCoordinate = 4;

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

// ---- The dots command over the plug-in's own circles and paths that cross themselves

// A stage for one figure: the arts drawn into the document, selected as they come.
struct DotFigure {
    figuresdemo::FigureStage stage;
    Sorvane& p = stage.plugin;
    // Dots the figure must have that are known only once it is drawn.
    std::vector<ArtworkPoint> known;

    DotFigure()
    {
        BuildCatalog();
        InitExprTables();
        ClearExprErrors();
        for (int k = 0; k < kCommandTextFields; ++k)
            p.paramTitle[k] = "parameterValue" + std::to_string(k + 1);
    }

    // The circle a command draws (FigureList::AddCircle: four arcs from the right).
    void CommandCircle(const ArtworkPoint& centre, double r)
    {
        stage.list().Clear();
        stage.list().AddCircle(centre, r, (1u << 20) | 0x103FFC0u | 0x40000u, 0, PreviewColorCommit,
                               PreviewColorCommit);
        ASSERT_NE(p.CommitFigureList(1, 1, false), nullptr);
        stage.host.SelectById(stage.TopArts().back()->id);
    }
    // The circle tool's circle about the centre through the point (twelve arcs).
    void ToolCircle(const ArtworkPoint& centre, const ArtworkPoint& through)
    {
        const double r = std::hypot(through.x - centre.x, through.y - centre.y);
        const ConicPath c = TwelveArcEllipse(
            centre, {(through.x - centre.x) / r, (through.y - centre.y) / r}, r, r);
        std::vector<PathSegment> segments;
        for (std::size_t k = 0; k + 1 < c.anchors.size(); k += 2)
            segments.push_back({{c.anchors[k], c.anchors[k + 1]},
                                {c.inHandles[k], c.inHandles[k + 1]},
                                {c.outHandles[k], c.outHandles[k + 1]}});
        stage.host.AddPath(segments, true, hostsim::BlackStroke(1), true);
    }
    void Polyline(const std::vector<ArtworkPoint>& points, bool closed = false)
    {
        stage.host.AddStraightPath(points, closed, hostsim::BlackStroke(1), true);
    }
    void Curve(const std::vector<PathSegment>& segments, bool closed = false)
    {
        stage.host.AddPath(segments, closed, hostsim::BlackStroke(1), true);
    }
    // The axes from -4 to 4 and circles by coordinates on a magenta reference at the origin, 30
    // pt a unit; the reference is not selected.
    void Worksheet(const ArtworkPoint& origin, const std::string& centres,
                   const std::string& radius)
    {
        stage.host.AddStraightPath({origin, {origin.x + 30, origin.y}}, false,
                                   hostsim::StrokeStyleOf(hostsim::ProcessColor(0, 1, 0, 0), 1),
                                   true);
        const std::size_t before = stage.TopArts().size();
        ASSERT_TRUE(figuresdemo::SetCommandFields(p, kGraphs, kAxis, {"-4", "4", "-4", "4", "1"}));
        p.radioValue[kGraphs][kAxis][0] = 0;
        stage.list().Clear();
        p.Run2DAxis(kGraphs, kAxis, 1);
        ASSERT_NE(p.CommitFigureList(1, 1, false), nullptr);
        ASSERT_TRUE(
            figuresdemo::SetCommandFields(p, kGraphs, kCircByCoordinate, {centres, radius}));
        stage.list().Clear();
        p.RunCircByCoordinate(kGraphs, kCircByCoordinate, 1);
        ASSERT_NE(p.CommitFigureList(1, 1, false), nullptr);
        DeleteExprs(p.paramExpr);
        stage.host.SelectNone();
        const std::vector<const hostsim::Art*> arts = stage.TopArts();
        for (std::size_t k = before; k < arts.size(); ++k)
            if (arts[k]->kind == hostsim::ArtKind::Path) stage.host.SelectById(arts[k]->id);
    }
    // The triangle command's triangle (one closed path) and its circumcircle, selected.
    trianglepoints::Triangle TriangleAndCircumcircle(const std::vector<std::string>& values,
                                                     int32_t rule)
    {
        trianglepoints::Triangle v{};
        const std::size_t before = stage.TopArts().size();
        EXPECT_TRUE(figuresdemo::SetCommandFields(p, kPlane, kTriangle, values));
        p.radioValue[kPlane][kTriangle][0] = rule;
        p.radioValue[kPlane][kTriangle][1] = 1;
        p.checkValue[kPlane][kTriangle][0] = 1;
        p.checkValue[kPlane][kTriangle][1] = 0;
        stage.list().Clear();
        p.RunTriangle(kPlane, kTriangle, 1);
        DeleteExprs(p.paramExpr);
        EXPECT_NE(p.CommitFigureList(1, 1, false), nullptr);
        const std::vector<const hostsim::Art*> arts = stage.TopArts();
        if (arts.size() <= before) return v;
        // The triangle first; the circumcircle is the art with an anchor on its first vertex
        // (the centre's dot is a circle too, the radii are segments from the centre).
        if (arts[before]->segments.size() != 3) return v;
        for (std::size_t k = 0; k < 3; ++k) v[k] = arts[before]->segments[k].p;
        const hostsim::Art* circle = nullptr;
        for (std::size_t k = before + 1; k < arts.size(); ++k)
            for (const PathSegment& s : arts[k]->segments)
                if (arts[k]->segments.size() > 2 && s.p.x == v[0].x && s.p.y == v[0].y)
                    circle = arts[k];
        if (circle == nullptr) return v;
        stage.host.SelectById(arts[before]->id);
        stage.host.SelectById(circle->id);
        return v;
    }

    // The dots of the command on the selection: the centres of its dot entries.
    std::vector<ArtworkPoint> Dots()
    {
        stage.list().Clear();
        p.RunDotAtIntersect(kPlane, kDotAtIntersect, 0);
        std::vector<ArtworkPoint> dots;
        const FigureList& list = stage.list();
        for (int k = 0; k < list.PathCount(); ++k)
            dots.push_back({list.anchors[k][0] - p.styleSettings.dotSize, list.anchors[k][1]});
        return dots;
    }
    // Where the drawn selected paths cross (the reference search: subdivision, then Newton's
    // method to 1e-12 on the segments), one point for crossings within 1e-6 pt of each other; with
    // `self` the crossings of each path with itself too.
    std::vector<ArtworkPoint> DrawnCrossings(bool self)
    {
        std::vector<ArtHandle> arts;
        int32_t count = 0;
        p.GetSelectedPathArts(&arts, &count);
        std::vector<PathGeometry> paths;
        for (const ArtHandle art : arts) paths.emplace_back(art);
        std::vector<ArtworkPoint> points;
        for (std::size_t k = 0; k < paths.size(); ++k) {
            for (std::size_t l = self ? k : k + 1; l < paths.size(); ++l) {
                for (const reference::ReferenceMeeting& m :
                     reference::ReferenceMeetings(paths[k], paths[l], k == l)) {
                    if (std::none_of(points.begin(), points.end(), [&](const ArtworkPoint& q) {
                            return trianglepoints::Distance(q, {m.x, m.y}) <= 1e-6;
                        }))
                        points.push_back({m.x, m.y});
                }
            }
        }
        return points;
    }
};

PathSegment Smooth(double x, double y, double inX, double inY, double outX, double outY)
{
    return {{x, y}, {inX, inY}, {outX, outY}};
}

// The dots command over the circles the plug-in draws (the commands' four arcs, the circle
// tool's twelve, the triangle command's circumcircle through the vertices, circles by
// coordinates with the axes) and other paths: one dot per crossing, at the crossing of the
// drawn curves within 1e-6 pt, one where curves touch (where the true circle touches), none
// elsewhere. Lines through a circle's anchors at every angle, lines between them, polygons with
// a vertex on a circle, open arcs through an inner anchor, rounded rectangles crossed where their
// sides meet their corner arcs, paths that cross themselves once or several times, lines closed
// on themselves and flags drawn out and back across a circle.
TEST(DotAtIntersect, ThePluginsOwnCirclesAndPathsThatCrossThemselves)
{
    const double pi = std::numbers::pi;
    const auto polar = [&](const ArtworkPoint& c, double r, double degrees) {
        return ArtworkPoint{c.x + r * std::cos(degrees * pi / 180),
                            c.y + r * std::sin(degrees * pi / 180)};
    };
    // The line through p at the angle, reaching `reach` on either side.
    const auto through = [&](const ArtworkPoint& p, double degrees, double reach) {
        return std::vector<ArtworkPoint>{polar(p, -reach, degrees), polar(p, reach, degrees)};
    };
    const ArtworkPoint c{300, 300};
    const double k = BezierCircleKappa * 50;
    struct Case {
        std::string name;
        // The dots: the crossings of the drawn paths (with each other, and with themselves when
        // `self`; the reference finds those between anchors), and these points besides (meetings
        // at anchors, touches).
        bool crossings;
        bool self;
        std::vector<ArtworkPoint> points;
        std::function<void(DotFigure&)> draw;
    };
    const ArtworkPoint t{150, 480};  // the circle tool's centre
    std::vector<Case> cases = {
        {"a diameter along an axis",
         true,
         false,
         {{250, 300}, {350, 300}},
         [&](DotFigure& f) {
             f.CommandCircle(c, 50);
             f.Polyline({{200, 300}, {400, 300}});
         }},
        {"a line along the other axis, ending on the circle",
         true,
         false,
         {{300, 350}},
         [&](DotFigure& f) {
             f.CommandCircle(c, 50);
             f.Polyline({{300, 350}, {300, 200}});
         }},
        {"a chord from the right anchor to the top one, and beyond",
         true,
         false,
         {{350, 300}, {300, 350}},
         [&](DotFigure& f) {
             f.CommandCircle(c, 50);
             f.Polyline({{370, 280}, {280, 370}});
         }},
        {"a line between the anchors",
         true,
         false,
         {},
         [&](DotFigure& f) {
             f.CommandCircle(c, 50);
             f.Polyline({{200, 320}, {400, 320}});
         }},
        {"a circle through two anchors of the other",
         true,
         false,
         {{300, 350}, {350, 300}},
         [&](DotFigure& f) {
             f.CommandCircle(c, 50);
             f.CommandCircle({350, 350}, 50);
         }},
        {"two circles crossing between their anchors",
         true,
         false,
         {},
         [&](DotFigure& f) {
             f.CommandCircle(c, 50);
             f.CommandCircle({330, 310}, 40);
         }},
        {"the tangent at the top anchor",
         false,
         false,
         {{300, 350}},
         [&](DotFigure& f) {
             f.CommandCircle(c, 50);
             f.Polyline({{200, 350}, {400, 350}});
         }},
        {"a tangent between anchors",
         false,
         false,
         {polar(c, 50, 40)},
         [&](DotFigure& f) {
             f.CommandCircle(c, 50);
             f.Polyline(through(polar(c, 50, 40), 130, 100));
         }},
        {"a polyline with corners on the left and the bottom anchor",
         true,
         false,
         {{250, 300}, {300, 250}},
         [&](DotFigure& f) {
             f.CommandCircle(c, 50);
             f.Polyline({{150, 400}, {250, 300}, {150, 200}, {300, 250}, {420, 220}});
         }},
        {"a rounded rectangle crossed where its sides meet its corner arcs",
         true,
         false,
         {{100, 180}, {300, 180}, {120, 100}, {120, 200}, {300, 120}},
         [&](DotFigure& f) {
             const double q = BezierCircleKappa * 20;
             f.Curve({Smooth(120, 100, 120 - q, 100, 120, 100),
                      Smooth(280, 100, 280, 100, 280 + q, 100),
                      Smooth(300, 120, 300, 120 - q, 300, 120),
                      Smooth(300, 180, 300, 180, 300, 180 + q),
                      Smooth(280, 200, 280 + q, 200, 280, 200),
                      Smooth(120, 200, 120, 200, 120 - q, 200),
                      Smooth(100, 180, 100, 180 + q, 100, 180),
                      Smooth(100, 120, 100, 120, 100, 120 - q)},
                     true);
             f.Polyline({{50, 180}, {350, 180}});
             f.Polyline({{120, 50}, {120, 250}});
             f.Polyline(through({300, 120}, 60, 80));
         }},
        {"the circle tool's circle and a line along its diameter",
         true,
         false,
         {{100, 480}, {200, 480}},
         [&](DotFigure& f) {
             f.ToolCircle(t, {200, 480});
             f.Polyline({{60, 480}, {240, 480}});
         }},
        {"the circle tool's circle, a chord between anchors and a line through one",
         true,
         false,
         {polar(t, 50, 60), polar(t, 50, -60), polar(t, 50, 150)},
         [&](DotFigure& f) {
             f.ToolCircle(t, {200, 480});
             f.Polyline({polar(t, 50, 60), polar(t, 50, -60)});
             f.Polyline(through(polar(t, 50, 150), 20, 120));
         }},
        {"the circle tool's circle turned, a tangent at an anchor",
         false,
         false,
         {polar(t, 50, 47)},
         [&](DotFigure& f) {
             f.ToolCircle(t, polar(t, 50, 17));
             f.Polyline(through(polar(t, 50, 47), 137, 90));
         }},
        {"the worksheet: axes through the centre of a circle by coordinates",
         false,
         false,
         {{600, 300}, {540, 300}, {660, 300}, {600, 240}, {600, 360}},
         [&](DotFigure& f) {
             f.Worksheet({600, 300}, "0,0", "2");
         }},
        {"the worksheet: circles about points of the axes",
         true,
         false,
         {{600, 300}, {660, 300}, {600, 285}, {600, 225}},
         [&](DotFigure& f) {
             f.Worksheet({600, 300}, "1,0,0,-1.5", "1");
         }},
        {"one path whose segments each make a loop",
         false,
         false,
         {{482.608695652174, 478.2608695652174}, {517.391304347826, 321.7391304347826}},
         [&](DotFigure& f) {
             f.Curve({Smooth(400, 400, 400, 400, 560, 520), Smooth(500, 400, 440, 520, 560, 280),
                      Smooth(600, 400, 440, 280, 600, 400)});
         }},
        {"a closed figure eight and a zigzag crossing itself three times",
         true,
         true,
         {},
         [&](DotFigure& f) {
             f.Curve({Smooth(100, 100, 60, 140, 140, 60), Smooth(200, 100, 160, 60, 240, 140),
                      Smooth(300, 100, 340, 60, 260, 140), Smooth(200, 100, 240, 60, 160, 140)},
                     true);
             f.Polyline({{100, 300}, {300, 360}, {300, 300}, {100, 360}, {120, 260}, {160, 400}});
         }},
        {"a line closed on itself across a circle",
         true,
         false,
         {},
         [&](DotFigure& f) {
             f.CommandCircle({500, 400}, 50);
             f.Polyline({{404.1645, 340.7826}, {595.8355, 485.2174}}, true);
         }},
        // The flags' ends that lie on each other are meetings of their own.
        {"flags drawn out and back across a circle, before and after it",
         true,
         false,
         {{200, 260}, {300, 200}, {310, 420}},
         [&](DotFigure& f) {
             f.Polyline({{200, 260}, {420, 330}, {200, 260}});
             f.CommandCircle(c, 50);
             f.Polyline({{300, 200}, {310, 420}, {260, 220}, {310, 420}, {300, 200}});
         }},
    };
    // The triangle command's circumcircles, through the vertices, and the line through a vertex
    // and the centre.
    for (const trianglepoints::TriangleCase& triangle : trianglepoints::TriangleCases()) {
        cases.push_back({std::string("the circumcircle of ") + triangle.name + " and a diameter",
                         true,
                         false,
                         {},
                         [&triangle](DotFigure& f) {
                             const trianglepoints::Triangle v =
                                 f.TriangleAndCircumcircle(triangle.values, triangle.rule);
                             const ArtworkPoint o = trianglepoints::Circumcentre(v);
                             f.known.assign(v.begin(), v.end());
                             f.Polyline({{2 * v[1].x - o.x, 2 * v[1].y - o.y},
                                         {3 * o.x - 2 * v[1].x, 3 * o.y - 2 * v[1].y}});
                         }});
    }
    // One line each through the left anchor and through the inner anchor of an open arc of two
    // quarters, at angles to the x axis from 10 to 170 degrees (10 to 90 degrees to the arcs).
    for (const double degrees : {10.0, 35.0, 60.0, 120.0, 150.0, 170.0}) {
        const std::string angle = std::to_string(static_cast<int>(degrees));
        cases.push_back({"a line through the left anchor at " + angle + " degrees",
                         true,
                         false,
                         {{250, 300}},
                         [=](DotFigure& f) {
                             f.CommandCircle(c, 50);
                             f.Polyline(through({250, 300}, degrees, 140));
                         }});
        cases.push_back({"an open arc of two quarters, a line through its inner anchor at " +
                             angle + " degrees",
                         true,
                         false,
                         {{300, 350}},
                         [=](DotFigure& f) {
                             f.Curve({Smooth(350, 300, 350, 300, 350, 300 + k),
                                      Smooth(300, 350, 300 + k, 350, 300 - k, 350),
                                      Smooth(250, 300, 250, 300 + k, 250, 300)});
                             f.Polyline(through({300, 350}, degrees, 120));
                         }});
    }
    // The circle tool's circles through the command circle's right anchor (350, 300) from
    // centres about it: the crossing there is recorded by both arcs a few millionths of a point
    // apart.
    for (const ArtworkPoint& o : {ArtworkPoint{374, 307}, ArtworkPoint{380, 340},
                                  ArtworkPoint{326, 255}, ArtworkPoint{395, 276}}) {
        cases.push_back({"the circle tool's circle about " + std::to_string(o.x) + ", " +
                             std::to_string(o.y) + " through the right anchor",
                         true,
                         false,
                         {},
                         [=](DotFigure& f) {
                             f.CommandCircle(c, 50);
                             f.ToolCircle(o, {350, 300});
                         }});
    }
    // A line drawn out and back whose back leg ends a little off its start: two crossings of
    // the circle at each place, one on each leg.
    for (const double off : {1e-6, 1e-5, 1e-4, 1e-3, 1e-2}) {
        cases.push_back({"a line out and back, " + std::to_string(off) + " pt off",
                         true,
                         false,
                         {},
                         [=](DotFigure& f) {
                             f.CommandCircle({500, 400}, 50);
                             f.Polyline({{404.1645, 340.7826},
                                         {595.8355, 485.2174},
                                         {404.1645, 340.7826 + off}});
                         }});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DotFigure f;
        c.draw(f);
        std::vector<ArtworkPoint> expected = c.points;
        expected.insert(expected.end(), f.known.begin(), f.known.end());
        if (c.crossings)
            for (const ArtworkPoint& q : f.DrawnCrossings(c.self))
                if (std::none_of(expected.begin(), expected.end(), [&](const ArtworkPoint& e) {
                        return trianglepoints::Distance(q, e) <= 1e-6;
                    }))
                    expected.push_back(q);
        const std::vector<ArtworkPoint> dots = f.Dots();
        EXPECT_EQ(dots.size(), expected.size());
        for (const ArtworkPoint& e : expected)
            EXPECT_TRUE(std::any_of(
                dots.begin(), dots.end(),
                [&](const ArtworkPoint& d) { return trianglepoints::Distance(d, e) <= 1e-6; }))
                << "no dot at " << e.x << ", " << e.y;
        for (const ArtworkPoint& d : dots)
            EXPECT_TRUE(std::any_of(
                expected.begin(), expected.end(),
                [&](const ArtworkPoint& e) { return trianglepoints::Distance(d, e) <= 1e-6; }))
                << "a dot at " << d.x << ", " << d.y;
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
