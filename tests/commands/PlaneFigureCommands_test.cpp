// The triangle, the corner dots, the circles on segments and the circles by coordinates, run on
// the figure stage as the command executor runs them: the entries they add and the messages.

#include "commands/PlaneFigureCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "expression/Expression.h"
#include "figuresdemo/FigureStage.h"
#include "support/TestValues.h"
#include "support/TrianglePoints.h"

namespace {

constexpr int32_t kCornerDot = 5;
constexpr int32_t kCircleByLine = 6;
constexpr int32_t kCircByCoordinate = 4;

struct Circle {
    ArtworkPoint centre;
    double radius;
};

class PlaneFigureTest : public ::testing::Test {
protected:
    figuresdemo::FigureStage f;
    Sorvane& p = f.plugin;
    FigureList& list = f.list();

    PlaneFigureTest()
    {
        BuildCatalog();
        InitExprTables();
        ClearExprErrors();
        for (int k = 0; k < kCommandTextFields; ++k)
            p.paramTitle[k] = "parameterValue" + std::to_string(k + 1);
    }

    void Fields(int32_t category, int32_t index, const std::vector<std::string>& texts)
    {
        list.Clear();
        p.commandInputErrors.clear();
        ASSERT_TRUE(figuresdemo::SetCommandFields(p, category, index, texts));
    }

    ArtworkPoint Anchor(int entry, int k) const
    {
        return {list.anchors[entry][2 * k], list.anchors[entry][2 * k + 1]};
    }
    // A circle entry of FigureList::AddCircle: anchors at 0, 90, 180 and 270 degrees.
    Circle CircleAt(int entry) const
    {
        const ArtworkPoint right = Anchor(entry, 0), left = Anchor(entry, 2);
        return {{(right.x + left.x) / 2, right.y}, (right.x - left.x) / 2};
    }
    void ExpectCircle(int entry, const ArtworkPoint& centre, double radius, const char* what)
    {
        ASSERT_LT(entry, list.PathCount()) << what;
        ASSERT_EQ(list.pointCounts[entry], 4) << what;
        const Circle c = CircleAt(entry);
        EXPECT_NEAR(c.centre.x, centre.x, 1e-9) << what;
        EXPECT_NEAR(c.centre.y, centre.y, 1e-9) << what;
        EXPECT_NEAR(c.radius, radius, 1e-9) << what;
    }
    // A circle about `centre` through `points`: each point an anchor, every anchor on the circle
    // with its handles along the tangent there, and each cubic piece within 2.8e-4 of the
    // radius of the true circle (a four-arc circle's bulge).
    void ExpectCircleThrough(int entry, const ArtworkPoint& centre, double radius,
                             const std::vector<ArtworkPoint>& points, const std::string& what)
    {
        ASSERT_LT(entry, list.PathCount()) << what;
        const auto k = static_cast<std::size_t>(entry);
        EXPECT_NE(list.styleWords[k] & kStyleClosedBit, 0u) << what;
        const int n = list.pointCounts[k];
        ASSERT_GE(n, 4) << what;
        const double tight = 1e-9 * std::max(1.0, radius);
        const auto at = [&](const double* a, int i) {
            return ArtworkPoint{a[2 * i], a[2 * i + 1]};
        };
        for (const ArtworkPoint& p : points) {
            bool anchored = false;
            for (int i = 0; i < n; ++i) {
                const ArtworkPoint a = at(list.anchors[k], i);
                anchored = anchored || std::hypot(a.x - p.x, a.y - p.y) <= tight;
            }
            EXPECT_TRUE(anchored) << what << ": no anchor at " << p.x << ", " << p.y;
        }
        double worst = 0;
        for (int i = 0; i < n; ++i) {
            const ArtworkPoint a = at(list.anchors[k], i);
            EXPECT_NEAR(std::hypot(a.x - centre.x, a.y - centre.y), radius, tight) << what;
            for (const double* h : {list.inHandles[k], list.outHandles[k]}) {
                const ArtworkPoint q = at(h, i);
                EXPECT_NEAR((q.x - a.x) * (a.x - centre.x) + (q.y - a.y) * (a.y - centre.y), 0,
                            tight * radius)
                    << what << ": a handle off the tangent at anchor " << i;
            }
            const ArtworkPoint p0 = a, p1 = at(list.outHandles[k], i),
                               p2 = at(list.inHandles[k], (i + 1) % n),
                               p3 = at(list.anchors[k], (i + 1) % n);
            for (int j = 0; j <= 64; ++j) {
                const double t = j / 64.0, m = 1 - t;
                const double x = m * m * m * p0.x + 3 * m * m * t * p1.x + 3 * m * t * t * p2.x +
                                 t * t * t * p3.x;
                const double y = m * m * m * p0.y + 3 * m * m * t * p1.y + 3 * m * t * t * p2.y +
                                 t * t * t * p3.y;
                worst = std::max(worst, std::fabs(std::hypot(x - centre.x, y - centre.y) - radius));
            }
        }
        EXPECT_LE(worst, 2.8e-4 * radius) << what;
    }
    void ExpectLine(int entry, const ArtworkPoint& a, const ArtworkPoint& b, const char* what)
    {
        ASSERT_LT(entry, list.PathCount()) << what;
        ASSERT_EQ(list.pointCounts[entry], 2) << what;
        EXPECT_NEAR(Anchor(entry, 0).x, a.x, 1e-9) << what;
        EXPECT_NEAR(Anchor(entry, 0).y, a.y, 1e-9) << what;
        EXPECT_NEAR(Anchor(entry, 1).x, b.x, 1e-9) << what;
        EXPECT_NEAR(Anchor(entry, 1).y, b.y, 1e-9) << what;
    }
};

// ---- Triangle

class TriangleTest : public PlaneFigureTest {
protected:
    TriangleTest()
    {
        for (int k = 0; k < 3; ++k) p.styleSlot[kPlane][kTriangle][k] = k;
    }
    void Run(const std::vector<std::string>& values, int32_t rule, int32_t drawAs = 0,
             std::vector<int32_t> checks = {0, 0, 0}, int32_t commit = 0)
    {
        std::vector<std::string> texts = values;
        while (texts.size() < 5) texts.push_back(texts.size() == 3 ? "0" : "10");
        Fields(kPlane, kTriangle, texts);
        p.radioValue[kPlane][kTriangle][0] = rule;
        p.radioValue[kPlane][kTriangle][1] = drawAs;
        for (int k = 0; k < 3; ++k) p.checkValue[kPlane][kTriangle][k] = checks[k];
        p.RunTriangle(kPlane, kTriangle, commit);
    }
};

TEST_F(TriangleTest, RightTriangleWithAllItsCentres)
{
    // 3, 4, 5 at scale 10: u = 50, V0 the view centre (300, 400).
    Run({"3", "4", "5"}, 0, 0, {1, 1, 1}, 1);
    ASSERT_EQ(list.PathCount(), 17);
    const ArtworkPoint v0{300, 400}, v1{450, 400}, v2{300, 600};
    ExpectLine(0, v0, v1, "base");
    ExpectLine(1, v1, v2, "right side");
    ExpectLine(2, v2, v0, "left side");
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(list.styleWords[static_cast<std::size_t>(k)], (1u << 20) | 0x103ffc0u);
    // Circumcircle group: dot, circle through the vertices about the middle of V1V2, radii.
    ExpectCircle(3, {375, 500}, 6, "circumcentre dot");
    EXPECT_EQ(list.styleWords[3], DotStyleWord(1));
    ExpectCircleThrough(4, {375, 500}, 125, {v0, v1, v2}, "circumcircle");
    EXPECT_EQ(list.styleWords[4], (1u << 20) | 0x10fffc0u | 1u);
    ExpectLine(5, {375, 500}, v0, "radius to V0");
    ExpectLine(7, {375, 500}, v2, "radius to V2");
    EXPECT_EQ(list.styleWords[5], (1u << 20) | 0x103ffc0u | 2u);
    // Incircle group: inradius 1 unit, the feet on the three sides.
    ExpectCircleThrough(9, {350, 450}, 50, {{350, 400}, {300, 450}, {390, 480}}, "incircle");
    ExpectLine(10, {350, 450}, {350, 400}, "foot on the base");
    ExpectLine(11, {350, 450}, {300, 450}, "foot on V0V2");
    ExpectLine(12, {350, 450}, {390, 480}, "foot on V1V2");
    // Centroid group: the dot, then three medians.
    ExpectCircle(13, {350, 400.0 + 200.0 / 3}, 6, "centroid");
    ExpectLine(14, v0, {375, 500}, "median from V0");
    ExpectLine(16, v2, {375, 400}, "median from V2");
}

// The circles of equilateral, right, obtuse (a thin one too) and acute triangles, small and
// large, placed and turned: the circumcircle through the three vertices and the incircle touching
// the three sides, each where the true circle (worked out from the vertices) does.
TEST_F(TriangleTest, CirclesThroughTheVerticesAndTouchingTheSides)
{
    for (const trianglepoints::TriangleCase& c : trianglepoints::TriangleCases()) {
        SCOPED_TRACE(c.name);
        Run(c.values, c.rule, 0, {1, 1, 0});
        ASSERT_EQ(list.PathCount(), 13);
        const trianglepoints::Triangle v{Anchor(0, 0), Anchor(1, 0), Anchor(2, 0)};
        const ArtworkPoint u = trianglepoints::Circumcentre(v);
        ExpectCircleThrough(4, u, trianglepoints::Distance(u, v[0]), {v[0], v[1], v[2]},
                            "circumcircle");
        const std::vector<ArtworkPoint> touches = trianglepoints::IncircleTouches(v);
        const ArtworkPoint in = trianglepoints::Incentre(v);
        ExpectCircleThrough(9, in, trianglepoints::Distance(in, touches[0]), touches, "incircle");
    }
}

TEST_F(TriangleTest, RulesPlacesAndTurns)
{
    const double u = 50;
    struct Case {
        const char* name;
        std::vector<std::string> values;  // a, b, c, turn, scale
        int32_t rule;
        ArtworkPoint v1, v2;  // V0 is the view centre
    };
    const double h = std::sqrt(3.0);
    const Case cases[] = {
        {"SAS 2, 2, 60: equilateral",
         {"2", "2", "60"},
         1,
         {300 + 2 * u, 400},
         {300 + u, 400 + h * u}},
        {"ASA 4, 45, 45: apex 2 above the middle", {"4", "45", "45"}, 2, {500, 400}, {400, 500}},
        {"a turn of 90 degrees", {"3", "4", "5", "90"}, 0, {300, 550}, {100, 400}},
        {"the scale compiled as a formula", {"3", "4", "5", "0", "2*5"}, 0, {450, 400}, {300, 600}},
        {"scale 5", {"3", "4", "5", "0", "5"}, 0, {375, 400}, {300, 500}},
    };
    for (const Case& c : cases) {
        Run(c.values, c.rule);
        ASSERT_EQ(list.PathCount(), 3) << c.name;
        ExpectLine(0, {300, 400}, c.v1, c.name);
        ExpectLine(1, c.v1, c.v2, c.name);
    }
}

TEST_F(TriangleTest, TheSelectionSetsTheFrame)
{
    // A lone segment straight up: the base runs along it and the triangle lies to its left.
    f.host.AddStraightPath({{0, 0}, {0, 100}}, false, hostsim::BlackStroke(1), true);
    Run({"1", "1", "1"}, 0);
    ASSERT_EQ(list.PathCount(), 3);
    ExpectLine(0, {0, 0}, {0, 100}, "base along the segment");
    ExpectLine(1, {0, 100}, {-50 * std::sqrt(3.0), 50}, "apex to the left");

    // With a second selected path: as no selection.
    f.host.AddStraightPath({{10, 10}, {20, 10}}, false, hostsim::BlackStroke(1), true);
    Run({"1", "1", "1"}, 0);
    ExpectLine(0, {300, 400}, {350, 400}, "two paths count as none");

    // A lone closed square: its bounds' lower-left corner, the diagonal as unit, base level.
    f.host.SelectNone();
    f.host.AddStraightPath({{0, 0}, {30, 0}, {30, 40}, {0, 40}}, true, hostsim::BlackStroke(1),
                           true);
    Run({"1", "1", "1"}, 0);
    ExpectLine(0, {0, 0}, {50, 0}, "square's bounds");
}

TEST_F(TriangleTest, OnePathOptionsAndCheckBoxes)
{
    // One closed path with the triangle's fill colour; a check box of 2 counts as off.
    Run({"3", "4", "5"}, 0, 1, {2, 0, 0});
    ASSERT_EQ(list.PathCount(), 1);
    ASSERT_EQ(list.pointCounts[0], 3);
    EXPECT_EQ(list.styleWords[0], 0x107ffc0u);
    EXPECT_TRUE(SameColor(list.fillColors[0], PreviewColorFill));
    EXPECT_EQ(Anchor(0, 2).y, 600);

    // A drawing option outside 0-1: the centres without the triangle; a rule outside 0-2:
    // nothing at all.
    Run({"3", "4", "5"}, 0, 2, {0, 0, 1});
    EXPECT_EQ(list.PathCount(), 4);
    Run({"3", "4", "5"}, 3, 0, {1, 1, 1});
    EXPECT_EQ(list.PathCount(), 0);
    EXPECT_TRUE(p.commandInputErrors.empty());
}

TEST_F(TriangleTest, ValuesThatFormNoTriangleDrawNothing)
{
    struct Case {
        const char* name;
        std::vector<std::string> values;
        int32_t rule;
        const char* field;  // the message begins with it
    };
    const Case cases[] = {
        {"SSS breaking the triangle inequality", {"1", "1", "3"}, 0, "길이(밑변)"},
        {"SSS meeting it with equality", {"1", "2", "3"}, 0, "길이(밑변)"},
        {"a base of 0", {"0", "4", "5"}, 0, "길이(밑변)"},
        {"a negative side", {"3", "-4", "5"}, 1, "길이(밑변)"},
        {"SAS angle of 180", {"2", "2", "180"}, 1, "길이(밑변)"},
        {"SAS angle of 0", {"2", "2", "0"}, 1, "길이(밑변)"},
        {"ASA angles summing to 180", {"4", "90", "90"}, 2, "길이(밑변)"},
        {"ASA angle of 0", {"4", "0", "45"}, 2, "길이(밑변)"},
        {"scale 0", {"3", "4", "5", "0", "0"}, 0, "확대 비율"},
    };
    for (const Case& c : cases) {
        Run(c.values, c.rule, 0, {1, 1, 1}, 1);
        EXPECT_EQ(list.PathCount(), 0) << c.name;
        ASSERT_EQ(p.commandInputErrors.size(), 1u) << c.name;
        const std::string& message = p.commandInputErrors[0];
        EXPECT_EQ(message.rfind(c.field, 0), 0u) << c.name << ": " << message;
        EXPECT_EQ(message.back(), '\n') << c.name;
    }
}

// ---- Corner dots and circles on segments

TEST_F(PlaneFigureTest, CornerDotsOnAnchorsOrAtTheViewCentre)
{
    ArtworkRect view;
    sDocumentView->GetDocumentViewBounds(nullptr, &view);
    const auto run = [&](int32_t onlyInView, int32_t white) {
        list.Clear();
        p.checkValue[kPlane][kCornerDot][0] = onlyInView;
        p.radioValue[kPlane][kCornerDot][0] = white;
        p.RunCornerDot(kPlane, kCornerDot, 0);
    };
    // Nothing selected: one dot at the view centre, also when only the view counts.
    for (int32_t only : {0, 1}) {
        run(only, 0);
        ASSERT_EQ(list.PathCount(), 1);
        ExpectCircle(0, {(view.left + view.right) / 2, (view.top + view.bottom) / 2}, 6,
                     "view centre");
        EXPECT_EQ(list.styleWords[0], DotStyleWord(0));
    }

    // A closed square, an open curve of three anchors (one on the view's left border, one
    // outside the view).
    f.host.AddStraightPath({{10, 100}, {20, 100}, {20, 110}, {10, 110}}, true,
                           hostsim::BlackStroke(1), true);
    f.host.AddPath({{{view.left, 50}, {view.left, 50}, {view.left + 5, 60}, false},
                    {{100, 80}, {90, 80}, {110, 80}, false},
                    {{view.right + 10, 50}, {view.right, 60}, {view.right + 10, 50}, false}},
                   false, hostsim::BlackStroke(1), true);
    run(0, 0);
    ASSERT_EQ(list.PathCount(), 7);
    ExpectCircle(3, {10, 110}, 6, "the square's last anchor");
    ExpectCircle(6, {view.right + 10, 50}, 6, "an anchor outside the view");
    run(1, 1);
    ASSERT_EQ(list.PathCount(), 6);
    ExpectCircle(4, {view.left, 50}, 6, "an anchor on the border is inside");
    EXPECT_EQ(list.styleWords[4], 0x10cbfc0u | 2u);
    EXPECT_TRUE(SameColor(list.fillColors[4], PreviewColorFill));
}

TEST_F(PlaneFigureTest, CirclesOnSegmentsAsRadiusOrDiameter)
{
    p.styleSlot[kPlane][kCircleByLine][0] = 4;
    const auto run = [&](int32_t diameter) {
        list.Clear();
        p.radioValue[kPlane][kCircleByLine][0] = diameter;
        p.RunCircleByLine(kPlane, kCircleByLine, 1);
    };
    run(0);
    EXPECT_EQ(list.PathCount(), 0);

    // A closed triangle: six circles as radius, three as diameter; handles are not looked at.
    f.host.AddPath({{{0, 0}, {0, 0}, {10, 30}, false},
                    {{40, 0}, {40, 0}, {40, 0}, false},
                    {{40, 30}, {40, 30}, {40, 30}, false}},
                   true, hostsim::BlackStroke(1), true);
    run(0);
    ASSERT_EQ(list.PathCount(), 6);
    ExpectCircle(0, {0, 0}, 40, "first side about its start");
    ExpectCircle(1, {40, 0}, 40, "first side about its end");
    ExpectCircle(4, {40, 30}, 50, "closing side about its start");
    ExpectCircle(5, {0, 0}, 50, "closing side about its end");
    EXPECT_EQ(list.styleWords[0], (1u << 20) | 0x10fffc0u | 4u);
    run(1);
    ASSERT_EQ(list.PathCount(), 3);
    ExpectCircle(2, {20, 15}, 25, "closing side as diameter");

    // A closed two-anchor path has one segment.
    f.host.SelectNone();
    f.host.AddStraightPath({{0, 0}, {0, 10}}, true, hostsim::BlackStroke(1), true);
    run(1);
    ASSERT_EQ(list.PathCount(), 1);
    ExpectCircle(0, {0, 5}, 5, "the one segment");
}

// ---- Circles by coordinates

TEST_F(PlaneFigureTest, CirclesByCoordinates)
{
    // The reference: origin (100, 100), unit 50.
    f.host.AddStraightPath({{100, 100}, {150, 150}}, false, hostsim::BlackStroke(1), true);
    p.styleSlot[kGraphs][kCircByCoordinate][0] = 3;
    struct Case {
        const char* name;
        std::string centres;
        std::string radius;
        int32_t dots;
        std::vector<Circle> circles;        // the circle entries after the reference preview
        std::vector<std::string> messages;  // beginnings
    };
    const Case cases[] = {
        {"the defaults", "1,1", "1", 0, {{{150, 150}, 50}}, {}},
        {"two centres", "0, 0, 2, 0", "1", 0, {{{100, 100}, 50}, {{200, 100}, 50}}, {}},
        {"a formula without variables",
         "\\pi,0",
         "1",
         0,
         {{{100 + 50 * 3.141592653589793, 100}, 50}},
         {}},
        {"a variable fails with the parser's message",
         "x,1,2,2",
         "1",
         0,
         {{{200, 200}, 50}},
         {"parameterValue1: "}},
        {"each failing item reports only its own messages",
         "x,1,y,1",
         "1",
         0,
         {},
         {"parameterValue1: ", "parameterValue1: "}},
    };
    for (const Case& c : cases) {
        Fields(kGraphs, kCircByCoordinate, {c.centres, c.radius});
        p.checkValue[kGraphs][kCircByCoordinate][0] = c.dots;
        p.RunCircByCoordinate(kGraphs, kCircByCoordinate, 0);
        ASSERT_EQ(list.PathCount(), static_cast<int>(c.circles.size()) + 1) << c.name;
        ExpectLine(0, {100, 100}, {150, 150}, "reference preview");
        EXPECT_EQ(list.styleWords[0], 0x103ffc0u);
        for (std::size_t k = 0; k < c.circles.size(); ++k)
            ExpectCircle(static_cast<int>(k) + 1, c.circles[k].centre, c.circles[k].radius, c.name);
        ASSERT_EQ(p.commandInputErrors.size(), c.messages.size()) << c.name;
        for (std::size_t k = 0; k < c.messages.size(); ++k) {
            const std::string& m = p.commandInputErrors[k];
            EXPECT_EQ(m.rfind(c.messages[k], 0), 0u) << c.name << ": " << m;
            // One message per failed item, not the ones before it again.
            EXPECT_EQ(m.find('\n'), m.size() - 1) << c.name << ": " << m;
        }
    }

    // A centre left without its partner refuses the list: nothing is drawn, not even the
    // reference preview.
    Fields(kGraphs, kCircByCoordinate, {"1,2,3", "0.5"});
    p.RunCircByCoordinate(kGraphs, kCircByCoordinate, 0);
    EXPECT_EQ(list.PathCount(), 0);
    EXPECT_EQ(p.commandInputErrors,
              std::vector<std::string>{
                  "중심의 좌표: 값을 쉼표로 구분하여 2개씩 입력하세요. (현재 3개)\n"});

    // Centre dots right after their circles.
    Fields(kGraphs, kCircByCoordinate, {"0,0,1,1", "1"});
    p.checkValue[kGraphs][kCircByCoordinate][0] = 1;
    p.RunCircByCoordinate(kGraphs, kCircByCoordinate, 1);
    ASSERT_EQ(list.PathCount(), 5);
    EXPECT_EQ(list.styleWords[1], (1u << 20) | 0x10fffc0u | 3u);
    ExpectCircle(2, {100, 100}, 6, "first centre dot");
    EXPECT_EQ(list.styleWords[2], DotStyleWord(1));
    ExpectCircle(4, {150, 150}, 6, "second centre dot");
}

}  // namespace
