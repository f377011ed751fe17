// The transform command and the transformed copies of the selection, on the figure stage.

#include "commands/TransformCommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "annotator/TransformMatrices.h"
#include "catalog/Catalog.h"
#include "expression/Expression.h"
#include "figuresdemo/FigureStage.h"
#include "support/FailingArtBounds.h"
#include "support/TestValues.h"

namespace {

constexpr int32_t kTransform = 3;

using hostsim::Art;

class TransformCommandTest : public ::testing::Test {
protected:
    TransformCommandTest()
    {
        BuildCatalog();
        InitExprTables();
        gExprValueSlots = ExprValueSlots{};
        ClearExprErrors();
    }

    Sorvane& plugin() { return stage.plugin; }

    // The command's seven texts (the rest as the catalogue has them), compiled.
    void Fields(std::vector<std::string> texts)
    {
        const std::vector<std::string> defaults = {"100", "100", "0", "0", "0", "0", "1"};
        for (std::size_t i = texts.size(); i < defaults.size(); ++i) texts.push_back(defaults[i]);
        ASSERT_TRUE(figuresdemo::SetCommandFields(plugin(), kBasic, kTransform, texts));
    }
    void Run() { plugin().RunTransform(kBasic, kTransform, 1); }

    ArtHandle Line(std::vector<ArtworkPoint> points, bool selected = true)
    {
        return stage.host.AddStraightPath(points, false, hostsim::BlackStroke(1), selected);
    }
    // A reference dot: a closed four-arc circle filled process magenta, no stroke.
    ArtHandle ReferenceDot(double x, double y, bool selected = true)
    {
        ArtHandle dot = nullptr;
        plugin().MakeDotArt(x, y, 3, &dot, false, -1);
        PathStyle style;
        style.fillPaint = true;
        style.fill.color = hostsim::ProcessColor(0, 1, 0, 0);
        sPathStyle->SetPathStyle(dot, &style);
        if (selected) sArt->SetArtUserAttr(dot, kArtSelected, kArtSelected);
        return dot;
    }
    // Disposes every art of the current layer.
    void ClearDocument()
    {
        for (const Art* art : stage.TopArts()) sArt->DisposeArt(Handle(art));
    }
    const Art& ArtOf(ArtHandle art) { return *stage.ArtOf(art); }
    ArtworkPoint Anchor(ArtHandle art, std::size_t i) { return ArtOf(art).segments[i].p; }
    bool Selected(const Art& art) { return (art.userAttrs & kArtSelected) != 0; }
    ArtHandle Handle(const Art* art) { return stage.host.HandleOfArt(art->id); }

    figuresdemo::FigureStage stage;
};

void ExpectPoint(const ArtworkPoint& p, double x, double y, double tolerance,
                 const std::string& name)
{
    EXPECT_NEAR(p.x, x, tolerance) << name;
    EXPECT_NEAR(p.y, y, tolerance) << name;
}

TEST_F(TransformCommandTest, MatrixAboutTheReferenceDot)
{
    struct Case {
        std::string name;
        std::vector<std::string> texts;
        int32_t reflect;
        ArtworkPoint from, to;
    };
    const Case cases[] = {
        {"horizontal 200 %", {"200"}, 0, {20, 5}, {30, 5}},
        {"rotation 90", {"100", "100", "90"}, 0, {20, 5}, {5, 10}},
        {"shear 45 along x", {"100", "100", "0", "0", "45", "0"}, 0, {20, 5}, {25, 5}},
        {"mirror at 90 degrees: left and right", {"100", "100", "0", "90"}, 1, {20, 5}, {0, 5}},
        {"mirror at 0 degrees: top and bottom", {"100", "100", "0", "0"}, 1, {20, 5}, {20, -5}},
        {"mirror angle without the check", {"100", "100", "0", "90"}, 0, {20, 5}, {20, 5}},
        {"scale, then rotate", {"200", "100", "90"}, 0, {20, 5}, {5, 20}},
    };
    for (const Case& c : cases) {
        ClearDocument();
        Fields(c.texts);
        plugin().checkValue[kBasic][kTransform][0] = c.reflect;
        const ArtHandle dot = ReferenceDot(10, 0);
        const ArtHandle line = Line({c.from, {c.from.x + 1, c.from.y}});
        const std::vector<PathSegment> dotBefore = ArtOf(dot).segments;
        Run();
        ExpectPoint(Anchor(line, 0), c.to.x, c.to.y, 1e-12, c.name);
        EXPECT_EQ(ArtOf(dot).segments.size(), dotBefore.size()) << c.name;
        ExpectPoint(Anchor(dot, 0), dotBefore[0].p.x, dotBefore[0].p.y, 0, c.name + ": the dot");
    }
}

TEST_F(TransformCommandTest, RepeatCountIsTheWholePartOfItsValue)
{
    // 3.7: three doublings; 0, negative or no number: nothing changes.
    for (const auto& [text, x] : std::vector<std::pair<std::string, double>>{
             {"3.7", 80}, {"0", 10}, {"-1", 10}, {"0.9", 10}}) {
        ClearDocument();
        Fields({"200", "100", "0", "0", "0", "0", text});
        ReferenceDot(0, 0);
        const ArtHandle line = Line({{10, 0}, {10, 5}});
        Run();
        EXPECT_NEAR(Anchor(line, 0).x, x, 1e-12) << text;
    }
}

TEST_F(TransformCommandTest, ScalesThatCarryArtOutOfRangeChangeNothing)
{
    struct Case {
        std::string scale, repeats;
        bool changes;
    };
    // 10^10 % scales by 1e8: twice stays below 1e30, four times does not.
    const Case cases[] = {
        {"10^{300}", "1", false}, {"10^{10}", "4", false}, {"10^{10}", "2", true}};
    for (const Case& c : cases) {
        ClearDocument();
        Fields({c.scale, c.scale, "0", "0", "0", "0", c.repeats});
        ReferenceDot(0, 0);
        const ArtHandle line = Line({{10, 0}, {10, 5}});
        Run();
        EXPECT_EQ(Anchor(line, 0).x != 10, c.changes) << c.scale << " x" << c.repeats;
        EXPECT_TRUE(std::isfinite(Anchor(line, 1).y)) << c.scale << " x" << c.repeats;
    }
}

// A scale of 0 % and a shear whose tangent has no finite meaning are refused before anything
// changes: the figure keeps its anchors bit for bit and the alert names the field. A shear just off
// 90 degrees still transforms.
TEST_F(TransformCommandTest, ZeroScalesAndUprightShearsAreRefusedWithAnAlert)
{
    struct Case {
        std::vector<std::string> texts;
        std::string alert;  // empty: the run transforms
    };
    const std::string horizontal = "가로 크기 조절(%): 0%로는 크기를 조절할 수 없습니다.\n";
    const std::string vertical = "세로 크기 조절(%): 0%로는 크기를 조절할 수 없습니다.\n";
    const std::string shear =
        "기울이기 각도: 90°에 180°의 배수를 더한 각으로는 기울일 수 없습니다.\n";
    const Case cases[] = {
        {{"100", "100", "0", "0", "90"}, shear},
        {{"100", "100", "0", "0", "-90"}, shear},
        {{"100", "100", "0", "0", "450"}, shear},
        {{"100", "100", "0", "0", "30*3"}, shear},
        {{"100", "100", "0", "0", "90+10^{-9}"}, shear},
        {{"0"}, horizontal},
        {{"100", "0"}, vertical},
        {{"-0", "0"}, horizontal + vertical},
        {{"100", "100", "0", "0", "89.9"}, ""},
        {{"100", "100", "0", "0", "180"}, ""},
        {{"0.001"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.size() > 4 ? c.texts[4] : c.texts[0]);
        ClearDocument();
        plugin().commandInputErrors.clear();
        Fields(c.texts);
        ReferenceDot(0, 0);
        const ArtHandle triangle = Line({{10, 0}, {30, 0}, {10, 20}});
        const std::vector<PathSegment> before = ArtOf(triangle).segments;
        Run();
        const std::vector<PathSegment>& after = ArtOf(triangle).segments;
        bool same = after.size() == before.size();
        for (std::size_t k = 0; same && k < after.size(); ++k)
            same = after[k].p.x == before[k].p.x && after[k].p.y == before[k].p.y;
        // The runner joins the texts into one alert.
        std::string alert;
        for (const std::string& text : plugin().commandInputErrors) alert += text;
        EXPECT_EQ(alert, c.alert);
        EXPECT_EQ(same, !c.alert.empty());
        for (const PathSegment& segment : after) EXPECT_TRUE(std::isfinite(segment.p.x));
    }
}

TEST_F(TransformCommandTest, RepeatsPastTenThousandStepsAreRefusedWithAMessage)
{
    struct Case {
        std::string text;
        int32_t copies;
        std::string message;
    };
    // Two selected paths: 5,001 repeats make 10,002 steps.
    const Case cases[] = {
        {"99999999999999", 1, "parameterValue7: 복사본이 10000개를 넘습니다.\n"},
        {"5001", 1, "parameterValue7: 복사본이 10000개를 넘습니다.\n"},
        {"5001", 0, "parameterValue7: 변환이 10000번을 넘습니다.\n"},
    };
    for (const Case& c : cases) {
        ClearDocument();
        plugin().commandInputErrors.clear();
        Fields({"200", "100", "0", "0", "0", "0", c.text});
        plugin().checkValue[kBasic][kTransform][2] = c.copies;
        ReferenceDot(0, 0);
        const ArtHandle a = Line({{10, 0}, {10, 5}});
        const ArtHandle b = Line({{20, 0}, {20, 5}});
        const std::size_t before = stage.TopArts().size();
        Run();
        EXPECT_EQ(stage.TopArts().size(), before) << c.text;
        EXPECT_EQ(Anchor(a, 0).x, 10) << c.text;
        EXPECT_EQ(Anchor(b, 0).x, 20) << c.text;
        EXPECT_EQ(plugin().commandInputErrors,
                  std::vector<std::string>{c.text + "(" + c.message + ")"})
            << c.text;
    }
}

TEST_F(TransformCommandTest, CopiesAreMadeEachFromTheLast)
{
    Fields({"200", "100", "0", "0", "0", "0", "2"});
    plugin().checkValue[kBasic][kTransform][2] = 1;
    ReferenceDot(0, 0);
    const ArtHandle line = Line({{10, 0}, {10, 5}});
    Run();
    // Bottom first: the dot, the original, its copy just above, then the copy of the copy.
    const std::vector<const Art*> arts = stage.TopArts();
    ASSERT_EQ(arts.size(), 4u);
    EXPECT_EQ(Handle(arts[1]), line);
    EXPECT_EQ(arts[1]->segments[0].p.x, 10);
    EXPECT_TRUE(Selected(*arts[1]));
    EXPECT_EQ(arts[2]->segments[0].p.x, 20);
    EXPECT_EQ(arts[3]->segments[0].p.x, 40);
    EXPECT_FALSE(Selected(*arts[2]));
    EXPECT_FALSE(Selected(*arts[3]));
}

TEST_F(TransformCommandTest, WithoutAReferenceEachItemOrTheWholeSelectionKeepsItsCentre)
{
    Fields({"200", "200"});
    const ArtHandle left = Line({{0, 0}, {10, 10}});
    const ArtHandle right = Line({{100, 0}, {110, 10}});
    Run();  // "개별 변형": each about its own centre
    ExpectPoint(Anchor(left, 0), -5, -5, 1e-12, "left about (5, 5)");
    ExpectPoint(Anchor(right, 0), 95, -5, 1e-12, "right about (105, 5)");

    // "전체 변형": both about the centre (55, 5) of the box from (-5, -5) to (115, 15).
    plugin().radioValue[kBasic][kTransform][0] = 1;
    Run();
    ExpectPoint(Anchor(left, 0), -65, -15, 1e-12, "left about the whole centre");
    ExpectPoint(Anchor(right, 0), 135, -15, 1e-12, "right about the whole centre");
}

// The whole selection's box holds art however far out it lies (a starting box of +-9999999
// once moved the centre of art beyond it), and art whose bounds the host cannot give has no
// centre to be transformed about: nothing moves.
TEST_F(TransformCommandTest, TheWholeSelectionsBoxHoldsFarArtAndArtWithoutBoundsStays)
{
    struct Case {
        const char* name;
        double x;      // the lines lie at x ... x + 110
        bool bounded;  // the host gives their bounds
        double leftX;  // where the left line's first anchor goes
    };
    const Case cases[] = {
        {"near", 0, true, -55},
        {"beyond 9999999", 2e7, true, 2e7 - 55},
        {"without bounds", 50, false, 50},
    };
    Fields({"200", "200"});
    plugin().radioValue[kBasic][kTransform][0] = 1;
    for (const Case& c : cases) {
        const ArtHandle left = Line({{c.x, 0}, {c.x + 10, 10}});
        const ArtHandle right = Line({{c.x + 100, 0}, {c.x + 110, 10}});
        if (c.bounded) {
            Run();
        } else {
            const testsupport::FailingArtBounds failing(kPathArt);
            Run();
        }
        // Scaled by 2 about the centre (x + 55, 5) of the box of both lines.
        ExpectPoint(Anchor(left, 0), c.leftX, c.bounded ? -5 : 0, 1e-6, c.name);
        sArt->DisposeArt(left);
        sArt->DisposeArt(right);
    }
}

TEST_F(TransformCommandTest, ALoneLineIsNoReferenceAndKeepsItsPaint)
{
    // Rotating a lone black segment turns it about its centre; it is not taken as the reference
    // segment and not painted magenta.
    Fields({"100", "100", "90"});
    const ArtHandle line = Line({{0, 0}, {20, 0}});
    const Color stroke = ArtOf(line).style.stroke.color;
    Run();
    ExpectPoint(Anchor(line, 0), 10, -10, 1e-12, "turned about (10, 0)");
    EXPECT_EQ(ArtOf(line).style.stroke.color.magenta, stroke.magenta);
    EXPECT_EQ(ArtOf(line).style.stroke.color.black, stroke.black);

    // A lone small closed path is no reference dot either, and keeps its paint.
    ArtHandle small = nullptr;
    sArt->SetArtUserAttr(line, kArtSelected, 0);
    plugin().MakeDotArt(50, 50, 3, &small, false, -1);
    sArt->SetArtUserAttr(small, kArtSelected, kArtSelected);
    const PathStyle before = ArtOf(small).style;
    Fields({"200", "200"});
    Run();
    EXPECT_NEAR(ArtOf(small).segments[0].p.x, 56, 1e-12);  // scaled about its centre
    EXPECT_EQ(ArtOf(small).style.fillPaint, before.fillPaint);
    EXPECT_EQ(ArtOf(small).style.strokePaint, before.strokePaint);
}

TEST_F(TransformCommandTest, AMagentaSegmentIsTheReferenceAndStaysPut)
{
    Fields({"200"});
    const ArtHandle reference = Line({{10, 20}, {40, 50}});
    PathStyle style = ArtOf(reference).style;
    style.stroke.color = hostsim::ProcessColor(0, 1, 0, 0);
    sPathStyle->SetPathStyle(reference, &style);
    const ArtHandle line = Line({{30, 20}, {30, 25}});
    Run();
    ExpectPoint(Anchor(line, 0), 50, 20, 1e-12, "scaled about the segment's origin (10, 20)");
    ExpectPoint(Anchor(reference, 0), 10, 20, 0, "the reference");
}

// Nothing selected: a reference dot, whatever the inputs; a scale of 0 % or an upright shear,
// refused where art would be transformed, needs no alert here.
TEST_F(TransformCommandTest, NothingSelectedPlacesAReferenceDot)
{
    const std::vector<std::string> inputs[] = {
        {"200"}, {"0"}, {"100", "0"}, {"100", "100", "0", "0", "90"}};
    for (const std::vector<std::string>& texts : inputs) {
        SCOPED_TRACE(texts.back());
        ClearDocument();
        plugin().commandInputErrors.clear();
        Fields(texts);
        Run();
        const std::vector<const Art*> arts = stage.TopArts();
        ASSERT_EQ(arts.size(), 1u);
        EXPECT_TRUE(Selected(*arts[0]));
        EXPECT_TRUE(plugin().IsDotMarker(Handle(arts[0])));
        EXPECT_TRUE(plugin().commandInputErrors.empty());
        // A preview run changes nothing.
        plugin().RunTransform(kBasic, kTransform, 0);
        EXPECT_EQ(stage.TopArts().size(), 1u);
    }
}

TEST_F(TransformCommandTest, GroupsMoveWholeAndTextKeepsItsShape)
{
    // A path selected inside a group: the whole top-level group turns.
    const ArtHandle inner = Line({{0, 0}, {10, 0}}, false);
    const ArtHandle other = Line({{0, 10}, {10, 10}}, false);
    std::string error;
    stage.host.Combine(hostsim::ArtKind::Group,
                       {stage.host.IdOfArt(inner), stage.host.IdOfArt(other)}, &error);
    sArt->SetArtUserAttr(inner, kArtSelected, kArtSelected);
    ReferenceDot(0, 0);
    Fields({"100", "100", "180"});
    Run();
    ExpectPoint(Anchor(inner, 0), 0, 0, 1e-12, "group member");
    ExpectPoint(Anchor(other, 0), 0, -10, 1e-12, "unselected member of the group");
    ExpectPoint(Anchor(other, 1), -10, -10, 1e-12, "unselected member of the group");

    // With "문자 모양 유지" a text frame only moves its centre to where the matrix takes it.
    const ArtHandle text = stage.host.AddPointText({100, 100}, u"abc");
    sArt->SetArtUserAttr(text, kArtSelected, kArtSelected);
    sArt->SetArtUserAttr(inner, kArtSelected, 0);
    plugin().checkValue[kBasic][kTransform][1] = 1;
    const TransformMatrix before = ArtOf(text).matrix;
    Run();
    const TransformMatrix after = ArtOf(text).matrix;
    EXPECT_EQ(after.a, before.a);
    EXPECT_EQ(after.d, before.d);
    EXPECT_LT(after.ty, -50);  // the centre went through the dot at the origin
}

// ---- Transformed copies

TEST_F(TransformCommandTest, InPlaceACompoundPathMovesOnce)
{
    const ArtHandle outer = Line({{0, 0}, {10, 0}, {10, 10}}, false);
    const ArtHandle hole = Line({{2, 2}, {4, 2}, {4, 4}}, false);
    std::string error;
    const hostsim::ObjectId compound = stage.host.Combine(
        hostsim::ArtKind::Compound, {stage.host.IdOfArt(outer), stage.host.IdOfArt(hole)}, &error);
    stage.host.SelectById(compound);
    const ArtHandle excluded = Line({{50, 50}, {60, 50}});
    stage.annotator->outlineCache.excludedArts = {excluded};
    plugin().CopySelectionTransformed(TranslationMatrix(100, 0), 0);
    ExpectPoint(Anchor(outer, 0), 100, 0, 0, "compound path member moved once");
    ExpectPoint(Anchor(hole, 0), 102, 2, 0, "compound path member moved once");
    ExpectPoint(Anchor(excluded, 0), 50, 50, 0, "an excluded art stays");

    // A matrix that is not finite changes nothing.
    plugin().CopySelectionTransformed(TranslationMatrix(std::nan(""), 0), 0);
    ExpectPoint(Anchor(outer, 0), 100, 0, 0, "not finite");
}

TEST_F(TransformCommandTest, CopiesRebuildTheirContainersAtTheTop)
{
    const ArtHandle a = Line({{0, 0}, {10, 0}}, false);
    const ArtHandle b = Line({{0, 5}, {10, 5}}, false);
    const ArtHandle outside = Line({{0, 50}, {10, 50}}, false);
    std::string error;
    const hostsim::ObjectId group = stage.host.Combine(
        hostsim::ArtKind::Group, {stage.host.IdOfArt(a), stage.host.IdOfArt(b)}, &error);
    sArt->SetArtUserAttr(a, kArtSelected, kArtSelected);
    sArt->SetArtUserAttr(outside, kArtSelected, kArtSelected);
    plugin().CopySelectionTransformed(TranslationMatrix(0, 100), 1);

    const std::vector<const Art*> arts = stage.TopArts();
    ASSERT_EQ(arts.size(), 4u);  // the group, the outside path, then the copies on top
    EXPECT_EQ(arts[0]->id, group);
    const Art* copyGroup = arts[2]->kind == hostsim::ArtKind::Group ? arts[2] : arts[3];
    const Art* copyPath = copyGroup == arts[2] ? arts[3] : arts[2];
    ASSERT_EQ(copyGroup->children.size(), 1u);  // only the selected member
    const Art* member = stage.host.FindArt(copyGroup->children[0]);
    ExpectPoint(member->segments[0].p, 0, 100, 0, "copied member");
    ExpectPoint(copyPath->segments[0].p, 0, 150, 0, "copied path");
    EXPECT_FALSE(Selected(*member));
    EXPECT_FALSE(Selected(*copyPath));
    // The originals stay where they were, selected.
    ExpectPoint(Anchor(a, 0), 0, 0, 0, "original");
    EXPECT_TRUE(Selected(ArtOf(a)));
    EXPECT_TRUE(Selected(ArtOf(outside)));
}

}  // namespace
