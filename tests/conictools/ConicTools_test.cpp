// The conic tools of the real plug-in in the stand-in host: what each preview shows at each step
// (hints, snap markers, the figure, flags), what the clicks commit and keep, the parameter
// changes of the native panel, and the picks and parameters that define no figure.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "figures/FigureList.h"
#include "geometry/Tolerance.h"
#include "hostsim/HostApp.h"
#include "plugin/Sorvane.h"
#include "shell/StartupTestHost.h"
#include "support/FigureEntries.h"

namespace {

constexpr StyleWord kClosedCommitted = 0x1C0000;
constexpr StyleWord kCommitted = 0x100000;

class ConicToolsTest : public shelltest::StartedPluginTest {
protected:
    void SetUp() override
    {
        StartedPluginTest::SetUp();
        if (HasFatalFailure()) return;
        p_->switchToSelectionToolWhenToolFinished = 1;
        a_->showHints = 1;
    }

    void Select(int32_t toolId)
    {
        ASSERT_EQ(t_.host.SelectTool(t_.host.FromHandle(
                      p_->toolHandles[ToolGroupFromId(toolId)][ToolIndexFromId(toolId)])),
                  kNoErr);
        ASSERT_EQ(p_->toolId, toolId);
    }
    void Param(int32_t kind, int32_t index, const std::string& value)
    {
        ASSERT_EQ(t_.host.ChangeToolParam(kind, index, value), kNoErr) << value;
    }
    // A cursor move with its annotation pass.
    void Move(double x, double y, bool alt = false)
    {
        t_.host.TrackCursor({x, y}, alt ? kModifierOption : 0);
        t_.host.DrawAnnotations();
    }
    // A move, then a click there; true when the tool's figure was finished.
    bool Click(double x, double y, bool alt = false)
    {
        Move(x, y, alt);
        t_.host.selectedToolName.clear();
        EXPECT_EQ(t_.host.MouseDown({x, y}, alt ? kModifierOption : 0), kNoErr);
        t_.host.MouseUp({x, y}, alt ? kModifierOption : 0);
        return t_.host.selectedToolName == "Adobe Select Tool";
    }

    FigureList& List() { return a_->figureList; }
    ArtworkPoint Pick(int32_t k)
    {
        ArtworkPoint p{NAN, NAN};
        EXPECT_TRUE(a_->ReadPick(k, &p)) << k;
        return p;
    }
    ArtworkPoint Anchor(int32_t entry, int32_t k)
    {
        const double* a = List().anchors[static_cast<std::size_t>(entry)];
        return {a[2 * k], a[2 * k + 1]};
    }
    StyleWord Style(int32_t entry) { return List().styleWords[static_cast<std::size_t>(entry)]; }
    StyleWord S0() { return a_->currentWorkingRow[0]; }

    // Every coordinate of every entry is finite.
    bool ListIsFinite() { return figuretest::ListIsFinite(List()); }
    // The path arts of the current document, in creation order.
    std::vector<const hostsim::Art*> PathArts()
    {
        std::vector<const hostsim::Art*> arts;
        for (const auto& [id, art] : t_.host.CurrentDocument()->arts) {
            if (art.kind == hostsim::ArtKind::Path) arts.push_back(&art);
        }
        return arts;
    }
};

// Each DrawMethod of the circle: the hints of its steps, a snap marker per step, and at the last
// step the closed twelve-anchor circle that starts at pick 1, with its dirty square.
TEST_F(ConicToolsTest, CircleByEachMethod)
{
    const struct {
        int32_t method;
        std::vector<ArtworkPoint> picks;
        std::vector<std::string> hints;  // after the move of each step
        ArtworkPoint centre;
    } cases[] = {
        {0,
         {{300, 200}, {340, 200}},
         {"원의 중심을 선택하십시오.", "원이 지나는 한 점을 선택하십시오."},
         {300, 200}},
        {1,
         {{260, 200}, {340, 200}},
         {"지름의 한 끝점을 선택하십시오.", "지름의 다른 한 끝점을 선택하십시오."},
         {300, 200}},
        {2,
         {{300, 160}, {340, 200}, {300, 240}},
         {"원이 지나는 점을 선택하십시오.", "원이 지나는 점을 선택하십시오.",
          "원이 지나는 점을 선택하십시오."},
         {300, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        Select(kToolIdCircle);
        Param(kToolParamOption, 0, std::to_string(c.method));
        const auto last = static_cast<int32_t>(c.picks.size()) - 1;
        for (int32_t k = 0; k <= last; ++k) {
            Move(c.picks[k].x, c.picks[k].y);
            EXPECT_EQ(a_->hintText, c.hints[k]);
            EXPECT_EQ(a_->previewFlags.stepPreview, 1);
            EXPECT_EQ(a_->previewFlags.resultReady, k == last ? 1 : 0);
            if (k < last) {
                EXPECT_EQ(List().PathCount(), k + 1);
                EXPECT_FALSE(Click(c.picks[k].x, c.picks[k].y));
            }
        }
        ASSERT_EQ(List().PathCount(), last + 2);
        for (int32_t k = 0; k <= last; ++k) {
            EXPECT_EQ(Style(k), kSnapMarkerStyle);
            EXPECT_EQ(Pick(k).x, c.picks[k].x);
        }
        const int32_t circle = last + 1;
        EXPECT_EQ(List().pointCounts[circle], 12);
        EXPECT_EQ(Style(circle), S0() | kClosedCommitted);
        EXPECT_TRUE(SameColor(List().strokeColors[circle], PreviewColorCommit));
        EXPECT_NEAR(Anchor(circle, 0).x, c.picks[1].x, 1e-12);
        EXPECT_NEAR(Anchor(circle, 0).y, c.picks[1].y, 1e-12);
        EXPECT_NEAR(Anchor(circle, 6).x, 2 * c.centre.x - c.picks[1].x, 1e-9);
        EXPECT_NEAR(Anchor(circle, 6).y, 2 * c.centre.y - c.picks[1].y, 1e-9);
        // The dirty square C +- (r + 6) in view pixels (view centre (300, 200), zoom 1).
        const ViewRect square = List().dirtyRects.back();
        EXPECT_EQ(square.right - square.left, 2 * 46);
        EXPECT_EQ(square.bottom - square.top, 2 * 46);
        EXPECT_TRUE(Click(c.picks[last].x, c.picks[last].y));
        EXPECT_EQ(a_->step, 0);
        const hostsim::Art* art = PathArts().back();
        EXPECT_TRUE(art->closed);
        EXPECT_EQ(art->segments.size(), 12u);
        EXPECT_NEAR(art->segments[0].p.x, c.picks[1].x, 1e-12);
    }
}

// DrawMethod 0 over two clicks: steps 0, 1, 0. An Alt-click on the second step commits the
// circle and keeps step 1 with pick 0, so the next circle has the same centre.
TEST_F(ConicToolsTest, CircleClicksAndAlt)
{
    Select(kToolIdCircle);
    EXPECT_FALSE(Click(300, 200));
    EXPECT_EQ(a_->step, 1);
    EXPECT_FALSE(Click(340, 200, true));
    EXPECT_EQ(a_->step, 1);
    ASSERT_EQ(PathArts().size(), 1u);
    Move(300, 330);
    EXPECT_EQ(Pick(0).x, 300.0);
    EXPECT_EQ(Pick(0).y, 200.0);
    ASSERT_EQ(List().PathCount(), 3);
    EXPECT_NEAR(Anchor(2, 6).y, 70.0, 1e-9);
    EXPECT_TRUE(Click(300, 330));
    EXPECT_EQ(a_->step, 0);
    ASSERT_EQ(PathArts().size(), 2u);
    EXPECT_NEAR(PathArts().back()->segments[0].p.y, 330.0, 1e-12);
}

// Focus and vertex with the directrix: the arc (-4, 4), (0, 0), (4, 4) of the unit example
// scaled by 10 about (300, 200), the directrix 2 points from (260, 190) to (340, 190), both
// committed by the click.
TEST_F(ConicToolsTest, ParabolaByFocusAndVertex)
{
    Select(kToolIdParabola);
    Param(kToolParamOption, 0, "1");
    Param(kToolParamCheck, 0, "1");
    Param(kToolParamNumber, 0, "4");
    Move(300, 210);
    EXPECT_EQ(a_->hintText, "포물선의 초점을 선택하십시오.");
    EXPECT_FALSE(Click(300, 210));
    Move(300, 200);
    EXPECT_EQ(a_->hintText,
              "클릭하면 첫 번째 점을 초점으로 하고 두 번째 점을 꼭짓점으로 하는 포물선을 "
              "그립니다.");
    EXPECT_EQ(a_->previewFlags.resultReady, 1);
    ASSERT_EQ(List().PathCount(), 4);
    const double arc[6] = {260, 240, 300, 200, 340, 240};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(Anchor(2, k).x, arc[2 * k], 1e-12) << k;
        EXPECT_NEAR(Anchor(2, k).y, arc[2 * k + 1], 1e-12) << k;
    }
    EXPECT_EQ(Style(2), S0() | kCommitted);
    EXPECT_EQ(List().pointCounts[3], 2);
    EXPECT_NEAR(Anchor(3, 0).x, 260.0, 1e-12);
    EXPECT_NEAR(Anchor(3, 0).y, 190.0, 1e-12);
    EXPECT_NEAR(Anchor(3, 1).x, 340.0, 1e-12);
    EXPECT_EQ(Style(3), S0() | kCommitted);
    EXPECT_TRUE(Click(300, 200));
    ASSERT_EQ(PathArts().size(), 2u);
    EXPECT_EQ(PathArts()[0]->segments.size(), 3u);
    EXPECT_EQ(PathArts()[1]->segments.size(), 2u);

    // Without DrawDirectrix only the arc; a vertex on the focus draws nothing.
    Select(kToolIdParabola);
    Param(kToolParamCheck, 0, "0");
    Click(300, 300);
    Move(300, 330);
    EXPECT_EQ(List().PathCount(), 3);
    Move(300, 300);
    EXPECT_EQ(List().PathCount(), 2);
    EXPECT_EQ(a_->previewFlags.resultReady, 0);
    EXPECT_EQ(a_->previewFlags.stepPreview, 1);
}

// Focus and a drawn directrix: over the line the click adds its copy and the arc; over nothing
// the hint asks for the directrix and nothing follows; a focus on the line gives the copy
// alone.
TEST_F(ConicToolsTest, ParabolaByFocusAndDirectrix)
{
    t_.host.AddStraightPath({{200, 100}, {400, 100}}, false, hostsim::BlackStroke(1), false);
    Select(kToolIdParabola);
    Param(kToolParamOption, 0, "0");
    Param(kToolParamNumber, 0, "2");
    EXPECT_FALSE(Click(300, 150));
    Move(500, 300);
    EXPECT_EQ(a_->hintText, "포물선의 준선을 선택하십시오.");
    EXPECT_EQ(List().PathCount(), 1);
    EXPECT_EQ(a_->previewFlags.stepPreview, 1);
    EXPECT_EQ(a_->previewFlags.resultReady, 0);

    Move(250, 101);
    EXPECT_EQ(a_->hintText,
              "클릭하면 선택한 점을 초점으로 하고 선택한 직선을 준선으로 하는 포물선을 그립니다.");
    ASSERT_EQ(List().PathCount(), 3);
    EXPECT_EQ(Style(1), a_->currentWorkingRow[a_->thinnestLineIndex] | kCommitted);
    EXPECT_TRUE(SameColor(List().strokeColors[1], PreviewColorGuide));
    EXPECT_TRUE(SameColor(List().fillColors[1], PreviewColorGuide));
    // Foot (300, 100), d = 50, p = 2: the vertex (300, 125), the ends 50 across at depth 25,
    // the first on the side of w(u) = (-1, 0).
    EXPECT_NEAR(Anchor(2, 1).y, 125.0, 1e-12);
    EXPECT_NEAR(Anchor(2, 0).x, 250.0, 1e-12);
    EXPECT_NEAR(Anchor(2, 0).y, 150.0, 1e-12);
    EXPECT_TRUE(Click(250, 101));
    ASSERT_EQ(PathArts().size(), 3u);
    EXPECT_EQ(PathArts()[1]->segments.size(), 2u);
    EXPECT_EQ(PathArts()[2]->segments.size(), 3u);

    // A focus on the directrix: the hint says why there is no parabola, the line is only shown
    // and the click commits nothing.
    Select(kToolIdParabola);
    Click(320, 100);
    Move(250, 101);
    EXPECT_EQ(a_->hintText,
              "초점이 준선 위에 있으면 포물선을 그릴 수 없습니다. 초점을 지나지 않는 직선을 "
              "선택하십시오.");
    EXPECT_EQ(List().PathCount(), 2);
    EXPECT_EQ(Style(1), a_->currentWorkingRow[a_->thinnestLineIndex]);
    EXPECT_EQ(a_->previewFlags.resultReady, 0);
    EXPECT_TRUE(Click(250, 101));
    EXPECT_EQ(PathArts().size(), 3u);
}

// By focus and directrix with a parameter that gives no arc (too large for finite coordinates,
// or not above 0): the hint says so, and the picked line is only shown; the click is refused and
// does not commit the line alone.
TEST_F(ConicToolsTest, ParabolaWithoutAnArcCommitsNoLine)
{
    t_.host.AddStraightPath({{200, 100}, {400, 100}}, false, hostsim::BlackStroke(1), false);
    for (const char* parameter : {"1e300", "0", "nan"}) {
        SCOPED_TRACE(parameter);
        Select(kToolIdParabola);
        Param(kToolParamOption, 0, "0");
        Param(kToolParamNumber, 0, parameter);
        EXPECT_FALSE(Click(300, 150));
        Move(250, 101);
        EXPECT_EQ(a_->hintText, "매개변수가 0보다 크고 100 이하여야 포물선을 그립니다.");
        ASSERT_EQ(List().PathCount(), 2);
        EXPECT_EQ(Style(1), a_->currentWorkingRow[a_->thinnestLineIndex]);
        EXPECT_EQ(a_->previewFlags.resultReady, 0);
        EXPECT_TRUE(ListIsFinite());
        // The parameter is refused: the click stays at the directrix step.
        EXPECT_FALSE(Click(250, 101));
        EXPECT_EQ(a_->step, 1);
        EXPECT_EQ(PathArts().size(), 1u);
    }
}

// By focus and vertex: a vertex on the focus says so and the click commits nothing.
TEST_F(ConicToolsTest, ParabolaVertexOnTheFocusCommitsNothing)
{
    Select(kToolIdParabola);
    Param(kToolParamOption, 0, "1");
    Click(300, 150);
    Move(300, 150);
    EXPECT_EQ(a_->hintText,
              "꼭짓점이 초점과 같으면 포물선을 그릴 수 없습니다. 초점과 다른 점을 선택하십시오.");
    EXPECT_EQ(a_->previewFlags.resultReady, 0);
    const std::size_t before = PathArts().size();
    Click(300, 150);
    EXPECT_EQ(PathArts().size(), before);
}

// The ellipse through a point on the focal segment shows the message and no figure; the click
// then commits nothing and ends the tool. An Alt-click at the last step commits an ellipse and
// keeps the first two picks for the next one.
TEST_F(ConicToolsTest, EllipseMessageAndAltClick)
{
    Select(kToolIdEllipse);
    Move(250, 200);
    EXPECT_EQ(a_->hintText, "타원의 한 초점을 선택하십시오.");
    Click(250, 200);
    Move(350, 200);
    EXPECT_EQ(a_->hintText, "타원의 다른 한 초점을 선택하십시오.");
    Click(350, 200);
    Move(300, 200);
    EXPECT_EQ(a_->hintText, "타원이 지나는 점은 두 초점을 잇는 선분 위의 점일 수 없습니다.");
    EXPECT_EQ(List().PathCount(), 3);
    EXPECT_EQ(a_->previewFlags.resultReady, 0);
    EXPECT_TRUE(Click(300, 200));
    EXPECT_TRUE(PathArts().empty());

    Select(kToolIdEllipse);
    Click(250, 200);
    Click(350, 200);
    // Foci 50 from the centre, the point (300, 320): b = 120, a = 130.
    EXPECT_FALSE(Click(300, 320, true));
    EXPECT_EQ(a_->hintText, "클릭하면 타원을 그립니다.");
    EXPECT_EQ(a_->step, 2);
    ASSERT_EQ(PathArts().size(), 1u);
    EXPECT_NEAR(PathArts()[0]->segments[0].p.x, 430.0, 1e-9);
    EXPECT_NEAR(PathArts()[0]->segments[3].p.y, 320.0, 1e-9);
    Move(300, 260);
    EXPECT_EQ(Pick(0).x, 250.0);
    EXPECT_EQ(Pick(1).x, 350.0);
    EXPECT_EQ(a_->previewFlags.resultReady, 1);
    EXPECT_TRUE(Click(300, 260));
    EXPECT_EQ(PathArts().size(), 2u);
}

// With ReferCenter the first pick is the centre, and the hints ask for the centre first and
// then a focus (or axis end, or vertex); otherwise they ask for a focus, then the other focus
// (foci) or again a focus (axis ends, vertices).
TEST_F(ConicToolsTest, HintsFollowTheOrderOfThePicks)
{
    const struct {
        int32_t tool;
        int32_t referCenter;
        int32_t method;
        const char* first;
        const char* second;
    } cases[] = {
        {kToolIdEllipse, 0, 0, "타원의 한 초점을 선택하십시오.",
         "타원의 다른 한 초점을 선택하십시오."},
        {kToolIdEllipse, 0, 1, "타원의 한 초점을 선택하십시오.", "타원의 한 초점을 선택하십시오."},
        {kToolIdEllipse, 1, 0, "타원의 중심을 선택하십시오.", "타원의 한 초점을 선택하십시오."},
        {kToolIdEllipse, 1, 1, "타원의 중심을 선택하십시오.", "타원의 한 초점을 선택하십시오."},
        {kToolIdHyperbola, 0, 0, "쌍곡선의 한 초점을 선택하십시오.",
         "쌍곡선의 다른 한 초점을 선택하십시오."},
        {kToolIdHyperbola, 0, 1, "쌍곡선의 한 초점을 선택하십시오.",
         "쌍곡선의 한 초점을 선택하십시오."},
        {kToolIdHyperbola, 1, 0, "쌍곡선의 중심을 선택하십시오.",
         "쌍곡선의 한 초점을 선택하십시오."},
        {kToolIdHyperbola, 1, 1, "쌍곡선의 중심을 선택하십시오.",
         "쌍곡선의 한 초점을 선택하십시오."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tool) + " " + std::to_string(c.referCenter) + " " +
                     std::to_string(c.method));
        Select(c.tool);
        Param(kToolParamCheck, 0, std::to_string(c.referCenter));
        Param(kToolParamOption, 0, std::to_string(c.method));
        Move(300, 200);
        EXPECT_EQ(a_->hintText, c.first);
        Click(300, 200);
        Move(250, 200);
        EXPECT_EQ(a_->hintText, c.second);
    }

    // Following the hints: centre (300, 200), then the focus (250, 200); the ellipse through
    // (300, 320) has its anchor 0 at C + a u towards the other focus (350, 200).
    Select(kToolIdEllipse);
    Param(kToolParamCheck, 0, "1");
    Param(kToolParamOption, 0, "0");
    Click(300, 200);
    Click(250, 200);
    Move(300, 320);
    ASSERT_EQ(a_->previewFlags.resultReady, 1);
    EXPECT_NEAR(Anchor(3, 0).x, 430.0, 1e-9);
    EXPECT_NEAR(Anchor(3, 0).y, 200.0, 1e-9);
}

// Vertices (250, 200), (350, 200) through (360, 230) with Parameter 2.25: two branches of seven
// anchors, the first through the vertex (350, 200) towards the second pick, the second mirrored;
// both committed.
TEST_F(ConicToolsTest, HyperbolaByVertices)
{
    Select(kToolIdHyperbola);
    Param(kToolParamOption, 0, "1");
    Param(kToolParamNumber, 0, "2.25");
    Click(250, 200);
    Click(350, 200);
    Move(360, 230);
    EXPECT_EQ(a_->hintText, "클릭하면 쌍곡선을 그립니다.");
    ASSERT_EQ(List().PathCount(), 5);
    for (int32_t e : {3, 4}) {
        EXPECT_EQ(List().pointCounts[e], 7);
        EXPECT_EQ(Style(e), S0() | kCommitted);
    }
    EXPECT_NEAR(Anchor(3, 3).x, 350.0, 1e-9);
    EXPECT_NEAR(Anchor(3, 3).y, 200.0, 1e-9);
    EXPECT_NEAR(Anchor(4, 3).x, 250.0, 1e-9);
    EXPECT_NEAR(Anchor(4, 0).x, 600.0 - Anchor(3, 0).x, 1e-9);
    EXPECT_TRUE(Click(360, 230));
    ASSERT_EQ(PathArts().size(), 2u);
    EXPECT_FALSE(PathArts()[0]->closed);
    EXPECT_EQ(PathArts()[1]->segments.size(), 7u);
}

// Picks and parameters that define no figure: the step's preview sets only stepPreview, keeps
// its markers, appends no coordinate that is not finite, says why, and the last click adds no
// art.
TEST_F(ConicToolsTest, NoFigureWithoutADefinedConic)
{
    const char* const kHyperbolaParameterHint =
        "매개변수가 0보다 크고 10 이하여야 쌍곡선을 그립니다.";
    const struct {
        const char* name;
        int32_t tool;
        int32_t method;
        const char* parameter;  // null: the default
        std::vector<ArtworkPoint> picks;
        const char* hint;
    } cases[] = {
        {"collinear circle picks",
         kToolIdCircle,
         2,
         nullptr,
         {{250, 200}, {300, 200}, {350, 200}},
         "선택한 점들로는 원을 그릴 수 없습니다. 다른 점을 선택하십시오."},
        {"circle point on its centre",
         kToolIdCircle,
         0,
         nullptr,
         {{300, 200}, {300, 200}},
         "선택한 점들로는 원을 그릴 수 없습니다. 다른 점을 선택하십시오."},
        {"diameter ends coincide",
         kToolIdCircle,
         1,
         nullptr,
         {{300, 200}, {300, 200}},
         "선택한 점들로는 원을 그릴 수 없습니다. 다른 점을 선택하십시오."},
        {"coinciding foci",
         kToolIdEllipse,
         0,
         nullptr,
         {{300, 200}, {300, 200}, {300, 260}},
         "선택한 점들로는 타원을 그릴 수 없습니다. 다른 점을 선택하십시오."},
        {"coinciding axis ends",
         kToolIdEllipse,
         1,
         nullptr,
         {{300, 200}, {300, 200}, {300, 260}},
         "선택한 점들로는 타원을 그릴 수 없습니다. 다른 점을 선택하십시오."},
        {"coinciding hyperbola foci",
         kToolIdHyperbola,
         0,
         nullptr,
         {{300, 200}, {300, 200}, {330, 260}},
         "선택한 점들로는 쌍곡선을 그릴 수 없습니다. 다른 점을 선택하십시오."},
        {"hyperbola parameter 0",
         kToolIdHyperbola,
         0,
         "0",
         {{250, 200}, {350, 200}, {330, 230}},
         kHyperbolaParameterHint},
        {"hyperbola parameter -2",
         kToolIdHyperbola,
         0,
         "-2",
         {{250, 200}, {350, 200}, {330, 230}},
         kHyperbolaParameterHint},
        {"hyperbola parameter 1e9",
         kToolIdHyperbola,
         0,
         "1e9",
         {{250, 200}, {350, 200}, {330, 230}},
         kHyperbolaParameterHint},
        {"hyperbola parameter 65",
         kToolIdHyperbola,
         0,
         "65",
         {{250, 200}, {350, 200}, {330, 230}},
         kHyperbolaParameterHint},
        {"hyperbola parameter nan",
         kToolIdHyperbola,
         0,
         "nan",
         {{250, 200}, {350, 200}, {330, 230}},
         kHyperbolaParameterHint},
        {"hyperbola parameter inf",
         kToolIdHyperbola,
         0,
         "inf",
         {{250, 200}, {350, 200}, {330, 230}},
         kHyperbolaParameterHint},
        {"parabola parameter nan",
         kToolIdParabola,
         1,
         "nan",
         {{300, 210}, {300, 200}},
         "매개변수가 0보다 크고 100 이하여야 포물선을 그립니다."},
        {"parabola parameter 0",
         kToolIdParabola,
         1,
         "0",
         {{300, 210}, {300, 200}},
         "매개변수가 0보다 크고 100 이하여야 포물선을 그립니다."},
        {"parabola parameter 1e300",
         kToolIdParabola,
         1,
         "1e300",
         {{300, 210}, {300, 200}},
         "매개변수가 0보다 크고 100 이하여야 포물선을 그립니다."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.tool);
        Param(kToolParamOption, 0, std::to_string(c.method));
        if (c.parameter != nullptr) Param(kToolParamNumber, 0, c.parameter);
        const auto last = static_cast<int32_t>(c.picks.size()) - 1;
        for (int32_t k = 0; k < last; ++k) EXPECT_FALSE(Click(c.picks[k].x, c.picks[k].y));
        Move(c.picks[last].x, c.picks[last].y);
        EXPECT_EQ(a_->previewFlags.stepPreview, 1);
        EXPECT_EQ(a_->previewFlags.resultReady, 0);
        EXPECT_EQ(List().PathCount(), last + 1);
        EXPECT_TRUE(ListIsFinite());
        EXPECT_EQ(a_->hintText, c.hint);
        // Picks without a conic end the figure; a refused parameter keeps the last step.
        EXPECT_EQ(Click(c.picks[last].x, c.picks[last].y), c.parameter == nullptr);
        EXPECT_EQ(a_->step, c.parameter == nullptr ? 0 : last);
        EXPECT_TRUE(PathArts().empty());
    }
}

// The parameter typed into the native panel outside the range the tool draws (above 0, up to 10
// for the hyperbola and 100 for the parabola): the hint names it from the first pick on, the
// picks go on, and the last click commits nothing and keeps the tool at its last step (the
// refused parameter is said at the click). The ends of the range still draw, and so do
// values at or below 1, which the panel's stepping does not reach; the hyperbola lies within
// cosh 10 (about 11013) focal distances of its centre.
TEST_F(ConicToolsTest, ParameterOutsideItsRangeIsNamed)
{
    const char* const kHyperbolaHint = "매개변수가 0보다 크고 10 이하여야 쌍곡선을 그립니다.";
    const char* const kParabolaHint = "매개변수가 0보다 크고 100 이하여야 포물선을 그립니다.";
    const std::vector<ArtworkPoint> hyperbolaPicks = {{250, 200}, {350, 200}, {330, 230}};
    const struct {
        int32_t tool;
        const char* parameter;
        bool drawn;
    } cases[] = {
        {kToolIdHyperbola, "0", false},    {kToolIdHyperbola, "", false},
        {kToolIdHyperbola, "nan", false},  {kToolIdHyperbola, "inf", false},
        {kToolIdHyperbola, "-inf", false}, {kToolIdHyperbola, "-2", false},
        {kToolIdHyperbola, "1e-8", false}, {kToolIdHyperbola, "20", false},
        {kToolIdHyperbola, "30", false},   {kToolIdHyperbola, "10.5", false},
        {kToolIdHyperbola, "1e-6", true},  {kToolIdHyperbola, "0.5", true},
        {kToolIdHyperbola, "1", true},     {kToolIdHyperbola, "10", true},
        {kToolIdParabola, "0", false},     {kToolIdParabola, "", false},
        {kToolIdParabola, "-inf", false},  {kToolIdParabola, "100.5", false},
        {kToolIdParabola, "0.5", true},    {kToolIdParabola, "1", true},
        {kToolIdParabola, "100", true},
    };
    // Each parabola a little higher up, so that the picks do not snap to the one before.
    double rise = 0;
    for (const auto& c : cases) {
        const bool hyperbola = c.tool == kToolIdHyperbola;
        SCOPED_TRACE(std::string(hyperbola ? "hyperbola " : "parabola ") + "\"" + c.parameter +
                     "\"");
        Select(c.tool);
        Param(kToolParamOption, 0, hyperbola ? "0" : "1");  // foci; focus and vertex
        Param(kToolParamNumber, 0, c.parameter);
        std::vector<ArtworkPoint> picks = hyperbolaPicks;
        if (!hyperbola) {
            picks = {{300, 210 + rise}, {300, 200 + rise}};
            rise += 30;
        }
        const char* const hint = hyperbola ? kHyperbolaHint : kParabolaHint;
        const std::size_t before = PathArts().size();
        Move(picks[0].x, picks[0].y);
        EXPECT_EQ(a_->hintText == hint, !c.drawn);
        const auto last = picks.size() - 1;
        for (std::size_t k = 0; k < last; ++k) EXPECT_FALSE(Click(picks[k].x, picks[k].y));
        Move(picks[last].x, picks[last].y);
        EXPECT_EQ(a_->hintText == hint, !c.drawn);
        EXPECT_EQ(a_->previewFlags.resultReady, c.drawn ? 1 : 0);
        EXPECT_TRUE(ListIsFinite());
        EXPECT_EQ(Click(picks[last].x, picks[last].y), c.drawn);
        const std::vector<const hostsim::Art*> arts = PathArts();
        ASSERT_EQ(arts.size(), before + (c.drawn ? (hyperbola ? 2u : 1u) : 0u));
        for (std::size_t k = before; k < arts.size(); ++k) {
            for (const auto& segment : arts[k]->segments) {
                for (const ArtworkPoint& q : {segment.p, segment.in, segment.out})
                    EXPECT_LT(std::hypot(q.x - 300, q.y - 200), 11014 * 100);
            }
        }
    }
}

// The native panel's changes: a check or option empties the preview and takes the tool back to
// step 0, a number keeps the step and takes effect at the next draw; each is remembered in the
// tool inputs. Without a tool, or for an index beyond the four, nothing changes.
TEST_F(ConicToolsTest, ToolParamChanges)
{
    EXPECT_EQ(t_.host.ChangeToolParam(kToolParamNumber, 0, "3"), kBadParameterErr);
    Select(kToolIdHyperbola);
    Click(250, 200);
    Click(350, 200);
    Move(330, 230);
    ASSERT_EQ(List().pointCounts[3], 5);  // Parameter 2
    p_->toolParamChanged = 0;
    Param(kToolParamNumber, 0, "3.5");
    EXPECT_EQ(p_->toolParamChanged, 1);
    EXPECT_EQ(a_->step, 2);
    EXPECT_EQ(p_->toolInput.paramText[3][3][0], "3.5");
    Move(330, 230);
    EXPECT_EQ(List().pointCounts[3], 9);

    Param(kToolParamCheck, 0, "1");
    EXPECT_EQ(a_->step, 0);
    EXPECT_EQ(List().PathCount(), 0);
    EXPECT_EQ(p_->toolInput.checkValue[3][3][0], 1);
    EXPECT_EQ(a_->toolParams.check[0], 1);
    Param(kToolParamOption, 0, "1");
    EXPECT_EQ(p_->toolInput.radioValue[3][3][0], 1);
    EXPECT_EQ(t_.host.ChangeToolParam(kToolParamOption, 4, "1"), kBadParameterErr);
    EXPECT_EQ(t_.host.ChangeToolParam(7, 0, "1"), kBadParameterErr);

    // A new selection of the tool reads the remembered inputs back.
    Select(kToolIdCircle);
    Select(kToolIdHyperbola);
    EXPECT_EQ(a_->toolParams.numeric[0], 3.5);
    EXPECT_EQ(a_->toolParams.option[0], 1);
}

}  // namespace
