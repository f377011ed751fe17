// The previews of the transform, align and origin-and-unit tools, step by step on the annotator
// stage (zoom 1, nothing under the cursor unless a test adds it, so each pick is the cursor).

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "AnnotatorStage.h"
#include "annotator/Annotator.h"
#include "catalog/Catalog.h"

namespace {

using annotest::AnnotatorStage;

constexpr double kBarb = 28.284271247461902;  // 40 / sqrt 2

class TransformToolTest : public ::testing::Test {
protected:
    Annotator& a() { return stage.a(); }
    FigureList& list() { return stage.list(); }

    // Runs the tool's preview once per point, at steps 0, 1, ...; the last run stays.
    void Picks(int32_t toolId, const std::vector<ArtworkPoint>& points)
    {
        stage.UseTool(toolId);
        const Annotator::Preview preview = Annotator::PreviewFor(toolId);
        int32_t step = 0;
        for (const ArtworkPoint& p : points) {
            a().step = step++;
            a().cursor = p;
            a().previewFlags = ToolPreviewFlags{};
            EXPECT_TRUE((a().*preview)(nullptr));
        }
    }

    // The points of path entry i.
    std::vector<ArtworkPoint> Points(int32_t i)
    {
        std::vector<ArtworkPoint> points;
        const auto k = static_cast<std::size_t>(i);
        for (int32_t j = 0; j < list().pointCounts[k]; ++j)
            points.push_back({list().anchors[k][2 * j], list().anchors[k][2 * j + 1]});
        return points;
    }

    void ExpectPoints(int32_t i, std::vector<ArtworkPoint> want, const std::string& name)
    {
        ASSERT_LT(i, list().PathCount()) << name;
        const std::vector<ArtworkPoint> got = Points(i);
        ASSERT_EQ(got.size(), want.size()) << name;
        for (std::size_t j = 0; j < want.size(); ++j) {
            EXPECT_NEAR(got[j].x, want[j].x, 1e-9) << name << " point " << j;
            EXPECT_NEAR(got[j].y, want[j].y, 1e-9) << name << " point " << j;
        }
    }

    void ExpectMatrix(const TransformMatrix& want, const std::string& name, double tol = 1e-12)
    {
        const TransformMatrix& m = list().transformPreview;
        EXPECT_EQ(a().previewFlags.transformReady, 1) << name;
        for (const auto& [got, expected] : {std::pair{m.a, want.a},
                                            {m.b, want.b},
                                            {m.c, want.c},
                                            {m.d, want.d},
                                            {m.tx, want.tx},
                                            {m.ty, want.ty}})
            EXPECT_NEAR(got, expected, tol) << name;
    }

    AnnotatorStage stage;
};

TEST_F(TransformToolTest, TranslationDrawsItsArrowAndHandsOnTheMove)
{
    Picks(kToolIdTranslation, {{0, 0}});
    EXPECT_EQ(a().previewFlags.stepPreview, 1);
    EXPECT_EQ(a().previewFlags.transformReady, 0);  // nothing moves before the last step

    Picks(kToolIdTranslation, {{0, 0}, {100, 0}});
    ExpectMatrix({1, 0, 0, 1, 100, 0}, "translation");
    ASSERT_EQ(list().PathCount(), 5);  // two markers, shaft, two barbs
    ExpectPoints(2, {{0, 0}, {100, 0}}, "shaft");
    ExpectPoints(3, {{100 - kBarb, -kBarb}, {100, 0}}, "barb");
    ExpectPoints(4, {{100 - kBarb, kBarb}, {100, 0}}, "barb");
    // Guides are preview only.
    for (int32_t i = 2; i < 5; ++i) EXPECT_EQ(StyleCommitKind(list().styleWords[i]), 0);

    // The barbs keep 40 view pixels at another zoom.
    a().zoom = 2.0;
    Picks(kToolIdTranslation, {{0, 0}, {100, 0}});
    ExpectPoints(3, {{100 - kBarb / 2, -kBarb / 2}, {100, 0}}, "barb at zoom 2");

    a().zoom = 1.0;
    Picks(kToolIdTranslation, {{30, 40}, {30, 40}});
    ExpectMatrix({1, 0, 0, 1, 0, 0}, "coinciding picks: the identity");
    EXPECT_EQ(list().PathCount(), 2);  // no arrow
}

TEST_F(TransformToolTest, ScalingFactorsFollowTheProjectionOnTheUnitLine)
{
    struct Case {
        std::string name;
        int32_t tool;
        ArtworkPoint u, q;
        TransformMatrix want;
    };
    const Case cases[] = {
        {"uniform 2.5", kToolIdResizeUniform, {10, 0}, {25, 7}, {2.5, 0, 0, 2.5, 0, 0}},
        {"across the line the same",
         kToolIdResizeUniform,
         {10, 0},
         {25, -7},
         {2.5, 0, 0, 2.5, 0, 0}},
        {"beyond the centre: negative",
         kToolIdResizeUniform,
         {10, 0},
         {-5, 3},
         {-0.5, 0, 0, -0.5, 0, 0}},
        {"the unit point: identity", kToolIdResizeUniform, {10, 0}, {10, 0}, {1, 0, 0, 1, 0, 0}},
        {"one direction", kToolIdResizeNonUniform, {10, 10}, {20, 20}, {1.5, 0.5, 0.5, 1.5, 0, 0}},
    };
    for (const Case& c : cases) {
        Picks(c.tool, {{0, 0}, c.u, c.q});
        ExpectMatrix(c.want, c.name);
        // Markers, the guide O -> U and the measure O -> F, drawn but never committed.
        ASSERT_EQ(list().PathCount(), 5) << c.name;
        EXPECT_EQ(StyleCommitKind(list().styleWords[4]), 2) << c.name;
    }

    // About another centre the centre stays put.
    Picks(kToolIdResizeUniform, {{50, 50}, {60, 50}, {70, 50}});
    ExpectMatrix({2, 0, 0, 2, -50, -50}, "factor 2 about (50, 50)");
}

TEST_F(TransformToolTest, RotationAngleArcAndArms)
{
    Picks(kToolIdRotation, {{10, 20}, {20, 20}, {10, 30}});
    ExpectMatrix({0, 1, -1, 0, 30, 10}, "a quarter turn");
    ASSERT_EQ(list().PathCount(), 5);  // three markers, the arc, the arms
    ExpectPoints(4, {{110, 20}, {10, 20}, {10, 120}}, "arms of 100 pixels");
    EXPECT_EQ(StyleCommitKind(list().styleWords[3]), 2);

    // The arc of radius 75 runs from the ray to A through the half angle to the ray to B; each
    // cubic's midpoint lies on the circle, for turns both ways.
    for (const double degrees : {90.0, 30.0, -120.0, 179.0, 180.0, -45.0}) {
        const double t = degrees * M_PI / 180;
        Picks(kToolIdRotation, {{0, 0}, {50, 0}, {200 * std::cos(t), 200 * std::sin(t)}});
        ExpectMatrix({std::cos(t), std::sin(t), -std::sin(t), std::cos(t), 0, 0},
                     std::to_string(degrees), 1e-9);
        ASSERT_EQ(list().PathCount(), 5) << degrees;
        const FigureList& l = list();
        for (int s = 0; s < 2; ++s) {
            const double* p = l.anchors[3];
            const double* in = l.inHandles[3];
            const double* out = l.outHandles[3];
            const double mx = (p[2 * s] + 3 * out[2 * s] + 3 * in[2 * s + 2] + p[2 * s + 2]) / 8;
            const double my =
                (p[2 * s + 1] + 3 * out[2 * s + 1] + 3 * in[2 * s + 3] + p[2 * s + 3]) / 8;
            EXPECT_NEAR(std::hypot(mx, my), 75.0, 0.02) << degrees << " arc " << s;
        }
        EXPECT_NEAR(std::atan2(l.anchors[3][3], l.anchors[3][2]), t / 2, 1e-9) << degrees;
    }

    // No arc at 0 degrees or when the third pick is the centre; no transform without an angle.
    Picks(kToolIdRotation, {{0, 0}, {50, 0}, {80, 0}});
    EXPECT_EQ(list().PathCount(), 4);
    ExpectMatrix({1, 0, 0, 1, 0, 0}, "no turn");
    Picks(kToolIdRotation, {{0, 0}, {50, 0}, {0, 0}});
    EXPECT_EQ(list().PathCount(), 4);
    ExpectPoints(3, {{0, 0}, {0, 0}, {0, 0}}, "arms collapse onto the centre");
    EXPECT_EQ(a().previewFlags.transformReady, 0);
    Picks(kToolIdRotation, {{0, 0}, {0, 0}, {10, 10}});
    EXPECT_EQ(a().previewFlags.transformReady, 0);
}

// Picks that leave the transform undefined or collapse the selection hand nothing to the click,
// and the hint says why: a unit point on the centre, a cursor whose projection falls on the
// centre (factor 0), a rotation pick on the centre.
TEST_F(TransformToolTest, DegeneratePicksHandNothingToTheClick)
{
    const std::string unitOnCentre =
        "단위길이에 해당하는 점이 중심과 같아 배율을 정할 수 없습니다. 처음부터 다시 "
        "선택하십시오.";
    const std::string zeroScale =
        "이 위치에서는 배율이 0이 되어 도형이 한 점으로 줄어듭니다. 중심과 단위길이에 해당하는 "
        "점을 잇는 직선을 따라 커서를 옮기십시오.";
    const std::string zeroDirectionalScale =
        "이 위치에서는 배율이 0이 되어 도형이 한 직선으로 줄어듭니다. 중심과 단위길이에 "
        "해당하는 점을 잇는 직선을 따라 커서를 옮기십시오.";
    const std::string noAngle =
        "회전의 중심과 같은 점으로는 회전각을 정할 수 없습니다. 중심이 아닌 점을 선택하십시오.";
    struct Case {
        std::string name;
        int32_t tool;
        std::vector<ArtworkPoint> picks;
        int32_t entries;  // the markers, and the guide and measure where there is a line
        std::string hint;
    };
    const Case cases[] = {
        {"uniform, unit on the centre",
         kToolIdResizeUniform,
         {{5, 5}, {5, 5}, {20, 9}},
         3,
         unitOnCentre},
        {"one direction, unit on the centre",
         kToolIdResizeNonUniform,
         {{5, 5}, {5, 5}, {20, 9}},
         3,
         unitOnCentre},
        {"uniform, factor 0", kToolIdResizeUniform, {{0, 0}, {10, 0}, {0, 9}}, 5, zeroScale},
        {"one direction, factor 0",
         kToolIdResizeNonUniform,
         {{0, 0}, {10, 10}, {-5, 5}},
         5,
         zeroDirectionalScale},
        {"rotation, third pick on the centre",
         kToolIdRotation,
         {{5, 5}, {20, 5}, {5, 5}},
         4,
         noAngle},
        {"rotation, reference on the centre",
         kToolIdRotation,
         {{5, 5}, {5, 5}, {9, 20}},
         4,
         noAngle},
    };
    // A selected triangle away from the picks: the click leaves it as it is and adds no art.
    sLayer = hostsim::HostApp::Suite<LayerSuite>();
    const ArtHandle triangle = stage.Line({{300, 300}, {340, 300}, {320, 340}}, true, true);
    const std::vector<PathSegment> before = stage.ArtOf(triangle)->segments;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a().showHints = 1;
        Picks(c.tool, c.picks);
        EXPECT_EQ(a().previewFlags.transformReady, 0);
        EXPECT_EQ(a().previewFlags.stepPreview, 1);
        EXPECT_EQ(a().hintText, c.hint);
        EXPECT_EQ(list().PathCount(), c.entries);
        for (int32_t k = 0; k < list().PathCount(); ++k)
            EXPECT_NE(StyleCommitKind(list().styleWords[static_cast<std::size_t>(k)]), 1);
        stage.plugin.ToolMouseDown(nullptr);
        const std::vector<PathSegment>& after = stage.ArtOf(triangle)->segments;
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t k = 0; k < after.size(); ++k) {
            EXPECT_EQ(after[k].p.x, before[k].p.x) << "anchor " << k;
            EXPECT_EQ(after[k].p.y, before[k].p.y) << "anchor " << k;
        }
        EXPECT_EQ(stage.TopArts().size(), 1u);
    }
    sLayer = nullptr;

    stage.UseTool(kToolIdLineReflection);
    a().segmentHits = {SegmentCandidate(4, 4, 4, 4)};
    a().PreviewLineReflection(nullptr);
    EXPECT_EQ(a().previewFlags.transformReady, 0) << "zero-length segment";
}

TEST_F(TransformToolTest, ReflectionsInTheSegmentUnderTheCursorAndInAPoint)
{
    stage.UseTool(kToolIdLineReflection);
    a().showHints = 1;
    a().PreviewLineReflection(nullptr);
    EXPECT_EQ(a().hintText, "대칭이동할 선분에 커서를 가까이 하십시오.");
    EXPECT_EQ(a().previewFlags.transformReady, 0);
    EXPECT_EQ(a().previewFlags.stepPreview, 0);

    // A real segment under the cursor: the hit test finds it, the reflection uses its line
    // beyond its ends too.
    stage.Line({{0, 1}, {1, 0}});
    stage.HitAt(0.5, 0.5, true, false, false, false);
    a().PreviewLineReflection(nullptr);
    ExpectMatrix({0, -1, -1, 0, 1, 1}, "reflection in x + y = 1");
    EXPECT_EQ(a().previewFlags.stepPreview, 1);
    ExpectPoints(0, {{0, 1}, {1, 0}}, "the mirror line as a guide");

    Picks(kToolIdPointSymmetry, {{3, 4}});
    ExpectMatrix({-1, 0, 0, -1, 6, 8}, "point symmetry");
}

TEST_F(TransformToolTest, PicksSnapToArtUnderTheCursor)
{
    // The centre snaps to the end of a line 3 points away; the matrix uses the snapped point.
    stage.Line({{100, 100}, {200, 100}});
    stage.UseTool(kToolIdPointSymmetry);
    stage.HitAt(103, 98, false, true, true, false);
    a().PreviewPointSymmetry(nullptr);
    ExpectMatrix({-1, 0, 0, -1, 200, 200}, "about the snapped end point");
}

// ---- Align

TEST_F(TransformToolTest, AlignLevelWithAPoint)
{
    a().picks[0] = 0;
    a().picks[1] = 0;
    a().toolParams.option[0] = 0;
    Picks(kToolIdAlignSelection, {{100, 50}});
    ExpectMatrix({1, 0, 0, 1, 100, 0}, "left and right");
    ASSERT_EQ(list().PathCount(), 4);
    ExpectPoints(1, {{100, 100}, {100, -50}}, "level guide");
    ExpectPoints(2, {{0, 0}, {100, 0}}, "the move");
    ExpectPoints(3, {{100 - kBarb, kBarb}, {100, 0}, {100 - kBarb, -kBarb}}, "arrowhead");

    // A target to the left: the arrowhead opens to the right.
    Picks(kToolIdAlignSelection, {{-100, -50}});
    ExpectPoints(1, {{-100, -100}, {-100, 50}}, "level guide below");
    ExpectPoints(3, {{-100 + kBarb, kBarb}, {-100, 0}, {-100 + kBarb, -kBarb}}, "arrowhead");

    a().toolParams.option[0] = 1;
    Picks(kToolIdAlignSelection, {{100, 50}});
    ExpectMatrix({1, 0, 0, 1, 0, 50}, "up and down");
    ExpectPoints(1, {{150, 50}, {-50, 50}}, "level guide");
    ExpectPoints(3, {{-kBarb, 50 - kBarb}, {0, 50}, {kBarb, 50 - kBarb}}, "arrowhead");
}

TEST_F(TransformToolTest, AlignOntoALine)
{
    a().picks[0] = 50;
    a().picks[1] = 0;
    a().toolParams.option[0] = 2;
    Picks(kToolIdAlignSelection, {{0, 100}, {100, 100}});
    ExpectMatrix({1, 0, 0, 1, 0, 100}, "onto y = 100");
    ASSERT_EQ(list().PathCount(), 5);  // two markers, the line guide, R -> F, the arrowhead
    ExpectPoints(2, {{-40, 100}, {90, 100}}, "line guide 40 beyond P1 and F");
    ExpectPoints(3, {{50, 0}, {50, 100}}, "R to its foot");
    ExpectPoints(4, {{50 + kBarb, 100 - kBarb}, {50, 100}, {50 - kBarb, 100 - kBarb}}, "arrowhead");

    // The foot on P1: no direction for the line guide. R on the line: no move, no arrowhead.
    a().picks[0] = 0;
    Picks(kToolIdAlignSelection, {{0, 100}, {100, 100}});
    EXPECT_EQ(list().PathCount(), 4);
    a().picks[1] = 100;
    a().picks[0] = 30;
    Picks(kToolIdAlignSelection, {{0, 100}, {100, 100}});
    ExpectMatrix({1, 0, 0, 1, 0, 0}, "already on the line");
    EXPECT_EQ(list().PathCount(), 4);
    // Two equal points give no line: nothing to apply.
    Picks(kToolIdAlignSelection, {{0, 100}, {0, 100}});
    EXPECT_EQ(a().previewFlags.transformReady, 0);
}

TEST_F(TransformToolTest, AlignTakesTheSelectionCentreWhenThePicksWereReset)
{
    stage.Line({{0, 0}, {40, 20}}, false, true);
    a().picks[0] = a().picks[1] = kNoPick;
    a().toolParams.option[0] = 0;
    Picks(kToolIdAlignSelection, {{100, 50}});
    ExpectMatrix({1, 0, 0, 1, 80, 0}, "from the centre (20, 10)");
    EXPECT_EQ(a().picks[0], 20);
    EXPECT_EQ(a().picks[1], 10);
}

// ---- Origin and unit

class OriginToolTest : public TransformToolTest {
protected:
    OriginToolTest()
    {
        stage.plugin.lastAxisOriginX = 100;
        stage.plugin.lastAxisOriginY = 100;
        stage.plugin.lastAxisUnit = 30;
        a().toolParams.numeric[0] = 2;
    }
    // The centre of the last circle entry (anchors right, top, left, bottom).
    ArtworkPoint LastCircleCentre()
    {
        for (int32_t i = list().PathCount() - 1; i >= 0; --i) {
            if (list().pointCounts[static_cast<std::size_t>(i)] == 4) {
                ArtworkPoint p;
                a().ReadPick(i, &p);
                return p;
            }
        }
        return {};
    }
    int32_t LabelIndex(const std::string& text)
    {
        for (int32_t i = 0; i < list().LabelCount(); ++i)
            if (list().labelTexts[static_cast<std::size_t>(i)] == text) return i;
        return -1;
    }
};

TEST_F(OriginToolTest, TheUnitStepMeasuresFromTheOrigin)
{
    struct Case {
        std::string name;
        int32_t lengthType;
        ArtworkPoint s;
        double unit;
        ArtworkPoint label;
    };
    const Case cases[] = {
        {"level: x difference", 2, {250, 100}, 75, {260, 100}},
        {"straight above: y difference whatever the type", 2, {100, 250}, 75, {60, 260}},
        {"above and level is above", 0, {100, 100.00000001}, 0, {60, 110}},
        {"x difference to the left", 0, {-50, 180}, 75, {-40, 100}},
        {"y difference", 1, {120, 40}, 30, {60, 50}},
        {"distance", 2, {190, 220}, 75, {200, 220}},
    };
    for (const Case& c : cases) {
        a().toolParams.option[0] = c.lengthType;
        Picks(kToolIdSetOriginLength, {{0, 0}, c.s});  // setType 0: the second step
        EXPECT_NEAR(a().picks[4], c.unit, 1e-6) << c.name;
        EXPECT_EQ(a().picks[0], 100) << c.name;
        const int32_t label = LabelIndex("선분 길이 = 2.0000");
        ASSERT_GE(label, 0) << c.name;
        EXPECT_NEAR(list().labelPositions[label].x, c.label.x, 1e-6) << c.name;
        EXPECT_NEAR(list().labelPositions[label].y, c.label.y, 1e-6) << c.name;
        if (c.unit > 0) {
            EXPECT_EQ(a().previewFlags.stepPreview, 1) << c.name;
            const ArtworkPoint marker = LastCircleCentre();
            EXPECT_NEAR(marker.x, 100 + c.unit, 1e-6) << c.name;
            EXPECT_NEAR(marker.y, 100, 1e-6) << c.name;
            EXPECT_GE(LabelIndex("새로운 (1,0)"), 0) << c.name;
        }
    }
}

TEST_F(OriginToolTest, OriginStepAndUnitOnlyMode)
{
    Picks(kToolIdSetOriginLength, {{40, 60}});
    EXPECT_EQ(a().picks[0], 40);
    EXPECT_EQ(a().picks[1], 60);
    EXPECT_GE(LabelIndex("기존 원점"), 0);
    EXPECT_GE(LabelIndex("새로운 원점"), 0);
    EXPECT_EQ(a().previewFlags.stepPreview, 1);

    a().toolParams.option[1] = 1;  // the unit only, in step 0
    Picks(kToolIdSetOriginLength, {{160, 100}});
    EXPECT_EQ(a().picks[4], 30);
    const int32_t old = LabelIndex("기존 (1,0)");
    ASSERT_GE(old, 0);
    EXPECT_EQ(list().labelPositions[old].x, 110);  // 100 + 30 - 20
    EXPECT_EQ(list().labelPositions[old].y, 80);
}

TEST_F(OriginToolTest, AUnitThatIsNoLengthIsNeitherShownNorStored)
{
    struct Case {
        std::string name;
        double unitLength;
        ArtworkPoint s;
    };
    const Case cases[] = {
        {"unit point on the origin", 2, {100, 100}},
        {"unitLength 0", 0, {200, 100}},
        {"negative unitLength", -1, {200, 100}},
        {"unitLength NaN", std::nan(""), {200, 100}},
    };
    for (const Case& c : cases) {
        a().toolParams.numeric[0] = c.unitLength;
        Picks(kToolIdSetOriginLength, {{0, 0}, c.s});
        EXPECT_EQ(a().previewFlags.stepPreview, 0) << c.name;
        EXPECT_LT(LabelIndex("새로운 (1,0)"), 0) << c.name;
    }

    // The click's store refuses such a unit even when a preview flag says otherwise.
    sLayer = hostsim::HostApp::Suite<LayerSuite>();
    stage.UseTool(kToolIdSetOriginLength);
    a().toolParams.option[1] = 1;
    a().previewFlags = ToolPreviewFlags{};
    a().previewFlags.stepPreview = 1;
    a().picks[4] = 0.0;
    stage.plugin.ToolMouseDown(nullptr);
    EXPECT_EQ(stage.plugin.lastAxisUnit, 30);
    a().previewFlags.stepPreview = 1;
    a().picks[4] = 12.5;
    stage.plugin.ToolMouseDown(nullptr);
    EXPECT_EQ(stage.plugin.lastAxisUnit, 12.5);
    sLayer = nullptr;
}

}  // namespace
