// Cursor tracking: the hit test each tool step asks for (the rules against the table of the
// tool catalogue's hit tests), and a fresh Annotator in the started plug-in.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "annotator/AnnotatorStage.h"
#include "annotator/ToolHitTests.h"
#include "shell/StartupTestHost.h"
#include "support/DataFiles.h"

namespace {

using annotest::AnnotatorStage;

// Maps each hit kind to its one-letter code in the table's last column. PointsAndDots and
// PointsOnly differ only in case ('P' and 'p'). None, and any value the switch does not list, fall
// through to '-'.
char KindLetter(ToolHitKind kind)
{
    switch (kind) {
        case ToolHitKind::Segments:
            return 'S';
        case ToolHitKind::PointsAndDots:
            return 'P';
        case ToolHitKind::PointsOnly:
            return 'p';
        case ToolHitKind::Curves:
            return 'C';
        case ToolHitKind::None:
            break;
    }
    return '-';
}

// Writes the option values a rule accepts as a comma list of the set bit positions. For example,
// values 0b101 gives "0,2". A negative option index means the rule ignores that option and gives
// "-". An empty mask on a used option gives an empty string.
std::string ValuesText(int8_t option, uint8_t values)
{
    if (option < 0) return "-";
    std::string text;
    for (int v = 0; v < 8; ++v) {
        // Only bits 0 to 7 are tested, since the mask is eight bits wide.
        if ((values & (1u << v)) == 0) continue;
        if (!text.empty()) text += ",";
        text += std::to_string(v);
    }
    return text;
}

// The rules, row by row, as the fixture writes them.
TEST(ToolHitRules, MatchTheTable)
{
    std::vector<std::string> rows;
    // Each rule becomes one tab-separated row, with its columns in the same order as the data
    // file.
    for (const ToolHitRule& r : ToolHitRules()) {
        std::ostringstream row;
        // int{} widens the int8_t fields so the stream prints numbers rather than characters. A
        // stepMax equal to kAnyLaterStep is written as "*".
        row << r.firstToolId << '\t' << r.lastToolId << '\t' << int{r.optionA} << '\t'
            << ValuesText(r.optionA, r.valuesA) << '\t' << int{r.optionB} << '\t'
            << ValuesText(r.optionB, r.valuesB) << '\t' << int{r.stepMin} << '\t'
            << (r.stepMax == kAnyLaterStep ? std::string("*") : std::to_string(r.stepMax)) << '\t'
            << KindLetter(r.kind);
        rows.push_back(row.str());
    }
    // The vectors are compared element by element, so a rule that is reordered, added or dropped
    // fails the test.
    EXPECT_EQ(rows, testsupport::ReadDataLines("annotator/tool_hit_tests.tsv"));
}

// What the rules give for some steps and options, and that the tools of the catalogue are the
// ones with rules.
TEST(ToolHitRules, KindForStepAndOptions)
{
    struct Case {
        int32_t toolId;
        int32_t step;
        std::vector<int32_t> options;
        ToolHitKind kind;
    };
    using K = ToolHitKind;
    // The same tool can give different kinds depending on step and options. At step 2 with options
    // {0,0,0} the length mark gives None, while option[1] = 2 gives Segments. Ids -1 and 170 match
    // no rule and give None.
    const Case cases[] = {
        {kToolIdLengthDuzoveviv, 0, {0, 0, 0}, K::Segments},
        {kToolIdLengthDuzoveviv, 1, {0, 0, 0}, K::PointsAndDots},
        {kToolIdLengthDuzoveviv, 2, {0, 0, 0}, K::None},
        {kToolIdLengthDuzoveviv, 2, {0, 2, 0}, K::Segments},
        {kToolIdLengthDuzoveviv, 5, {0, 2, 1}, K::PointsAndDots},
        {kToolIdFootOfPerpendicular, 0, {1}, K::Segments},
        {kToolIdFootOfPerpendicular, 3, {1}, K::PointsAndDots},
        {kToolIdFootOfPerpendicular, 0, {2}, K::None},
        {kToolIdParabola, 1, {2}, K::None},
        {kToolIdFunctionApproximationRectangle, 0, {0, 1, 2}, K::Segments},
        {kToolIdFunctionApproximationRectangle, 1, {0, 1, 2}, K::PointsAndDots},
        {kToolIdFunctionApproximationRectangle, 0, {0, 2, 2}, K::None},
        {kToolIdIntegralArea, 2, {0, 2}, K::Segments},
        {kToolIdToDashedLine3, 0, {}, K::Curves},
        {kToolIdTangentLine, 0, {}, K::PointsOnly},
        {-1, 0, {}, K::None},
        {170, 0, {}, K::None},
    };
    for (const Case& c : cases) {
        ToolParams params;
        // Only the leading options a case lists are set; the rest keep their ToolParams defaults.
        for (std::size_t k = 0; k < c.options.size(); ++k) params.option[k] = c.options[k];
        EXPECT_EQ(ToolHitKindFor(c.toolId, c.step, params), c.kind)
            << c.toolId << " step " << c.step;
    }
    // The catalogue is built first. The loop then checks every group and index pair: a tool has
    // hit-test rules exactly when the catalogue holds it.
    BuildCatalog();
    for (int group = 0; group < kToolGroupCount; ++group) {
        for (int index = 0; index < kMaxToolsPerGroup; ++index) {
            EXPECT_EQ(IsHitTestedTool(MakeToolId(group, index)),
                      FindCatalogTool(group, index) != nullptr);
        }
    }
}

// The hit test cursor tracking runs for the step: the lists it fills, hitFound, and the steps
// and tools that run none.
TEST(CursorTracking, HitTestOfTheToolStep)
{
    // A single horizontal line from (100, 200) to (300, 200). A cursor at y 203 is 3 units from
    // it, and one at y 300 is 100 units away.
    AnnotatorStage f;
    f.Line({{100, 200}, {300, 200}});
    struct Case {
        const char* name;
        int32_t toolId;
        int32_t step;
        std::vector<int32_t> options;
        double x, y;
        bool segments, points, curves;
        int32_t hitFound;
    };
    const Case cases[] = {
        {"length mark, step 0: segments",
         kToolIdLengthDuzoveviv,
         0,
         {0, 0, 0},
         150,
         203,
         true,
         false,
         false,
         1},
        {"length mark, step 1: points",
         kToolIdLengthDuzoveviv,
         1,
         {0, 0, 0},
         150,
         203,
         false,
         true,
         false,
         1},
        {"line style: curves", kToolIdToNormalLine2, 0, {}, 150, 203, false, false, true, 1},
        {"tangent: points only", kToolIdTangentLine, 0, {}, 150, 203, false, true, false, 1},
        {"nothing near", kToolIdDrawDot, 0, {}, 150, 300, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.UseTool(c.toolId);
        f.a().step = c.step;
        f.a().toolParams = ToolParams{};
        for (std::size_t k = 0; k < c.options.size(); ++k)
            f.a().toolParams.option[k] = c.options[k];
        // hitFound starts at 7, so each case shows TrackCursor overwriting it with 1 or 0.
        f.a().hitFound = 7;
        ToolMessage message;
        message.cursor = ArtworkPoint{c.x, c.y};
        EXPECT_EQ(f.a().TrackCursor(&message), kNoErr);
        EXPECT_EQ(f.a().cursor.x, c.x);
        EXPECT_EQ(f.a().cursor.y, c.y);
        EXPECT_EQ(!f.a().segmentHits.empty(), c.segments);
        EXPECT_EQ(!f.a().pointHits.empty(), c.points);
        EXPECT_EQ(!f.a().curveHits.empty(), c.curves);
        EXPECT_EQ(f.a().hitFound, c.hitFound);
        // currentMasterRow must point to the masterStyles entry picked by the group and index
        // decoded from the tool id.
        EXPECT_EQ(f.a().currentMasterRow,
                  f.a().masterStyles[ToolGroupFromId(c.toolId)][ToolIndexFromId(c.toolId)]);
    }

    // The length mark at step 2 (DrawMethod 0, UseParameter 0) has no hit test: the cursor is
    // stored, hitFound and the lists stay.
    f.UseTool(kToolIdLengthDuzoveviv);
    // Step 2 with default params matches the rule whose kind is None, so TrackCursor runs no hit
    // test.
    f.a().step = 2;
    f.a().toolParams = ToolParams{};
    // Presetting 1 shows that hitFound is left untouched when no hit test runs.
    f.a().hitFound = 1;
    ToolMessage message;
    message.cursor = ArtworkPoint{150, 300};
    f.a().TrackCursor(&message);
    EXPECT_EQ(f.a().cursor.y, 300.0);
    EXPECT_EQ(f.a().hitFound, 1);

    // No tool: hitFound 0, the cursor kept.
    f.UseTool(-1);
    // With no tool, hitFound drops to 0 and currentMasterRow becomes null. The cursor is not
    // updated, so y stays 300 from the previous call.
    message.cursor = ArtworkPoint{1, 2};
    f.a().TrackCursor(&message);
    EXPECT_EQ(f.a().hitFound, 0);
    EXPECT_EQ(f.a().cursor.y, 300.0);
    EXPECT_EQ(f.a().currentMasterRow, nullptr);
}

// A fresh Annotator: mode 15, zoom 1, step 0, lastZoom -1, no hint; its hyperbola table.
TEST(AnnotatorObject, FreshAnnotator)
{
    Annotator a;
    EXPECT_EQ(a.mode, kModeIdle);
    EXPECT_EQ(a.zoom, 1.0);
    EXPECT_EQ(a.step, 0);
    EXPECT_EQ(a.lastZoom, -1.0);
    EXPECT_TRUE(a.hintText.empty());
    EXPECT_EQ(a.showHints, 0);
    // 34 entries hold 17 interleaved (cosh t, sinh t) pairs, with t running from -2 to 2 in steps
    // of 0.25.
    ASSERT_EQ(a.hyperbolaTable.size(), 34u);
    for (int k = 0; k < 17; ++k) {
        // k = 8 gives t = 0, so entries 16 and 17 must be exactly 1 and 0, as checked below.
        const double t = (k - 8) / 4.0;
        EXPECT_DOUBLE_EQ(a.hyperbolaTable[2 * k], std::cosh(t));
        EXPECT_DOUBLE_EQ(a.hyperbolaTable[2 * k + 1], std::sinh(t));
    }
    EXPECT_EQ(a.hyperbolaTable[16], 1.0);
    EXPECT_EQ(a.hyperbolaTable[17], 0.0);
}

// In the started plug-in the idle Annotator draws only its message lists: nothing while they
// are empty.
class StartedAnnotatorTest : public shelltest::StartedPluginTest {};

TEST_F(StartedAnnotatorTest, IdleAnnotatorDrawsOnlyItsMessageLists)
{
    ASSERT_EQ(a_->mode, kModeIdle);
    // The rectangles are cleared first so that only this draw's invalidations count. With empty
    // message lists the draw neither draws nor invalidates anything.
    t_.host.invalidatedRects.clear();
    ASSERT_EQ(t_.host.DrawAnnotations(), kNoErr);
    EXPECT_TRUE(t_.host.drawing.empty());
    EXPECT_TRUE(t_.host.invalidatedRects.empty());

    // A single message line yields two drawing operations: a rect first, then the text itself.
    a_->figureList.messageLines2 = {"길이: 1.000000"};
    ASSERT_EQ(t_.host.DrawAnnotations(), kNoErr);
    ASSERT_EQ(t_.host.drawing.size(), 2u);
    EXPECT_EQ(t_.host.drawing[0].op, "rect");
    EXPECT_EQ(t_.host.drawing[1].text, "길이: 1.000000");
}

// ReadPick reads a marker back and refuses what is no marker.
TEST(AnnotatorObject, ReadPick)
{
    Annotator a;
    ArtworkPoint p{7, 7};
    // An empty figure list has no entry 0 to read.
    EXPECT_FALSE(a.ReadPick(0, &p));
    // Entry 0 is a circle in the snap marker style centred at (10, 20). Entry 1 is a segment and
    // entry 2 a placeholder.
    a.figureList.AddCircle(ArtworkPoint{10, 20}, 3, kSnapMarkerStyle, 0, PreviewColorSnap,
                           PreviewColorSnap);
    a.figureList.AddSegment(0, 0, 1, 1, 0x3ffc0, 0, BlackColor, NoArrowheads);
    a.figureList.AddPlaceholder();
    ASSERT_TRUE(a.ReadPick(0, &p));
    EXPECT_EQ(p.x, 10.0);
    EXPECT_EQ(p.y, 20.0);
    // The segment at index 1 also reads back true. The placeholder, an index past the end, a
    // negative index and a null output all give false.
    EXPECT_TRUE(a.ReadPick(1, &p));
    EXPECT_FALSE(a.ReadPick(2, &p));
    EXPECT_FALSE(a.ReadPick(3, &p));
    EXPECT_FALSE(a.ReadPick(-1, &p));
    EXPECT_FALSE(a.ReadPick(0, nullptr));
}

}  // namespace
