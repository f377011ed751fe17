// The angle-division tool: the pair of segments chosen, the angle that holds the cursor, the
// rays dividing it, the count of parts, and the preview's hints, entries and dirty square.

#include "annotator/AngleDivision.h"

#include <gtest/gtest.h>

#include <cmath>

#include "annotator/ConstructionStage.h"
#include "catalog/Catalog.h"

namespace {

using annotest::ConstructionStage;
using annotest::ExpectPoint;

struct Ray {
    double x;
    double y;
};

// The rays' and arms' far ends, crossing at the origin.
TEST(AngleDivision, RaysDivideTheAngleHoldingTheCursor)
{
    const std::vector<SegmentCandidate> axes = {{0, 0, 100, 0}, {0, 0, 0, 100}};
    struct Case {
        const char* name;
        ArtworkPoint cursor;
        int32_t parts;
        std::vector<Ray> rays;
        Ray armA;
        Ray armB;
    };
    const Case cases[] = {
        {"first quadrant in three", {3, 2}, 3, {{86.6025, 50}, {50, 86.6025}}, {100, 0}, {0, 100}},
        {"third quadrant in three",
         {-3, -2},
         3,
         {{-86.6025, -50}, {-50, -86.6025}},
         {-100, 0},
         {0, -100}},
        {"fourth quadrant: clockwise", {3, -2}, 2, {{70.7107, -70.7107}}, {100, 0}, {0, -100}},
        {"second quadrant", {-3, 2}, 2, {{-70.7107, 70.7107}}, {-100, 0}, {0, 100}},
        {"one part: arms only", {3, 2}, 1, {}, {100, 0}, {0, 100}},
        {"no parts", {3, 2}, 0, {}, {100, 0}, {0, 100}},
        {"negative count", {3, 2}, -4, {}, {100, 0}, {0, 100}},
        {"beyond the largest count", {3, 2}, kMaxAngleParts + 1, {}, {100, 0}, {0, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AngleDivision d;
        ASSERT_TRUE(DivideAngle(axes, c.cursor, 100, c.parts, &d));
        ExpectPoint(d.crossing, 0, 0);
        ASSERT_EQ(d.rays.size(), c.rays.size());
        for (std::size_t k = 0; k < c.rays.size(); ++k) {
            ExpectPoint(d.rays[k].from, 0, 0);
            ExpectPoint(d.rays[k].to, c.rays[k].x, c.rays[k].y);
        }
        ASSERT_EQ(d.arms.size(), 2u);
        ExpectPoint(d.arms[0].to, c.armA.x, c.armA.y);
        ExpectPoint(d.arms[1].to, c.armB.x, c.armB.y);
    }
    AngleDivision most;
    ASSERT_TRUE(DivideAngle(axes, {3, 2}, 100, kMaxAngleParts, &most));
    EXPECT_EQ(most.rays.size(), static_cast<std::size_t>(kMaxAngleParts - 1));
}

// Which pair of the hit list is divided: the first crossing pair, j < i, within each segment's
// extent widened by 1.
TEST(AngleDivision, ChoosesTheFirstCrossingPair)
{
    struct Case {
        const char* name;
        std::vector<SegmentCandidate> segments;
        bool found;
        ArtworkPoint crossing;
    };
    const Case cases[] = {
        {"parallel pair passed over",
         {{0, 0, 100, 0}, {0, 10, 100, 10}, {0, 0, 0, 100}},
         true,
         {0, 0}},
        {"first pair wins over later pairs",
         {{0, 0, 100, 0}, {50, -50, 50, 50}, {0, 0, 0, 100}},
         true,
         {50, 0}},
        {"crossing 0.5 beyond an end", {{0, 0, 100, 0}, {100.5, -50, 100.5, 50}}, true, {100.5, 0}},
        {"crossing 2 beyond an end", {{0, 0, 100, 0}, {102, -50, 102, 50}}, false, {}},
        {"segment without direction", {{0, 0, 0, 0}, {0, -50, 0, 50}}, false, {}},
        {"one segment", {{0, 0, 100, 0}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AngleDivision d;
        d.crossing = {-7, -7};
        ASSERT_EQ(DivideAngle(c.segments, {10, 10}, 50, 2, &d), c.found);
        if (c.found) {
            ExpectPoint(d.crossing, c.crossing.x, c.crossing.y);
        } else {
            ExpectPoint(d.crossing, -7, -7, 0);
        }
    }
}

// Two crossing segments on the stage, the cursor inside the right angle between them.
struct AngleStage : ConstructionStage {
    AngleStage()
    {
        Line({{200, 200}, {300, 200}});
        Line({{200, 200}, {200, 300}});
        Use(kToolIdAngleDivision);
        a().toolParams.numeric[1] = 100;
    }
};

TEST(AngleDivision, PreviewEntriesAndDirtySquare)
{
    AngleStage s;
    Annotator& a = s.a();
    a.toolParams.numeric[0] = 3;
    EXPECT_TRUE(s.Preview(203, 202));
    EXPECT_EQ(a.hintText, "클릭하면 각을 균등하게 분할하는 선분을 그립니다.");
    EXPECT_EQ(a.previewFlags.resultReady, 1);
    ASSERT_EQ(s.list().PathCount(), 4);
    annotest::ExpectSegment(s.Entry(0), 200, 200, 286.6025, 250);
    annotest::ExpectSegment(s.Entry(1), 200, 200, 250, 286.6025);
    annotest::ExpectSegment(s.Entry(2), 200, 200, 300, 200);
    annotest::ExpectSegment(s.Entry(3), 200, 200, 200, 300);
    for (int32_t k : {0, 1}) {
        EXPECT_EQ(s.Style(k), 0x13ffc0u | annotest::kToolLineSlot);
        EXPECT_TRUE(SameColor(s.Stroke(k), PreviewColorCommit));
    }
    for (int32_t k : {2, 3}) {
        EXPECT_EQ(s.Style(k), 0x3ffc0u | annotest::kThinLineSlot);
        EXPECT_TRUE(SameColor(s.Stroke(k), PreviewColorGuide));
    }
    // The rays share one array, the arms another.
    EXPECT_EQ(s.list().anchors[1], s.list().anchors[0] + 4);
    EXPECT_EQ(s.list().anchors[3], s.list().anchors[2] + 4);
    // Around the crossing at (200, 200) = view (412, 584): half size 2 L zoom + 5.
    EXPECT_TRUE(annotest::SameViewRect(a.snapMarkerRect, ViewRect{207, 379, 617, 789}));
}

// The count of parts: a whole number from 2 to 10,000; any other count shows the arms, commits
// nothing and is named, a count that is no whole number as such (never rounded to one).
TEST(AngleDivision, CountOfParts)
{
    const char* const outOfRange =
        "등분할 개수가 2 이상 10000 이하여야 각을 분할하는 선분을 그립니다.";
    const char* const notWhole = "등분할 개수가 정수여야 각을 분할하는 선분을 그립니다.";
    struct Case {
        const char* name;
        double divideNum;
        int32_t rays;
        const char* refusal;  // null: drawn
    };
    const Case cases[] = {
        {"3", 3, 2, nullptr},
        {"3 as 0.1 x 30 computes it", 0.1 * 30, 2, nullptr},
        {"2.5: arms only", 2.5, 0, notWhole},
        {"2.4: arms only", 2.4, 0, notWhole},
        {"1: arms only", 1, 0, outOfRange},
        {"1e9: arms only", 1e9, 0, outOfRange},
        {"-3: arms only", -3, 0, outOfRange},
        {"NaN: arms only", std::nan(""), 0, outOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AngleStage s;
        s.a().toolParams.numeric[0] = c.divideNum;
        EXPECT_TRUE(s.Preview(203, 202));
        EXPECT_EQ(s.list().PathCount(), c.rays + 2);
        int32_t committed = 0;
        for (int32_t k = 0; k < s.list().PathCount(); ++k) {
            committed += StyleCommitKind(s.Style(k)) == 1 ? 1 : 0;
        }
        EXPECT_EQ(committed, c.rays);
        EXPECT_EQ(s.a().hintText, c.refusal != nullptr
                                      ? c.refusal
                                      : "클릭하면 각을 균등하게 분할하는 선분을 그립니다.");
        s.ExpectAllFinite();
    }
}

// A ray length of 0, not a number, or too large for the angle to be measured: the hint says
// so, and nothing is drawn or committed.
TEST(AngleDivision, UnusableLengths)
{
    for (const double length : {0.0, -10.0, std::nan(""), 1e200, HUGE_VAL}) {
        SCOPED_TRACE(length);
        AngleStage s;
        s.a().toolParams.numeric[0] = 2;
        s.a().toolParams.numeric[1] = length;
        EXPECT_FALSE(s.Preview(203, 202));
        EXPECT_EQ(s.a().hintText,
                  "등분선의 길이가 0이거나 너무 커서 각을 분할하는 선분을 그릴 수 없습니다. "
                  "등분선의 길이를 바꾸십시오.");
        EXPECT_EQ(s.list().PathCount(), 0);
        EXPECT_EQ(s.a().previewFlags.resultReady, 0);
    }
}

TEST(AngleDivision, TooFewSegments)
{
    AngleStage s;
    Annotator& a = s.a();
    a.toolParams.numeric[0] = 2;
    // Nothing near: the hint, the list as it was.
    EXPECT_TRUE(s.Preview(203, 202));
    const int32_t before = s.list().PathCount();
    EXPECT_TRUE(s.Preview(500, 500));
    EXPECT_EQ(a.hintText, "각을 이루는 두 선분에 커서를 가까이 하십시오.");
    EXPECT_EQ(s.list().PathCount(), before);
    EXPECT_EQ(a.previewFlags.resultReady, 0);
    // Near one segment only.
    EXPECT_FALSE(s.Preview(280, 201));
    EXPECT_EQ(a.hintText, "두 개 이상의 선분이 커서 근처에 있어야 합니다. (현재 1개)");
    EXPECT_EQ(s.list().PathCount(), 0);
    EXPECT_EQ(a.previewFlags.resultReady, 0);
}

// Two segments near the cursor that do not meet (parallel): the hint says so, nothing is drawn.
TEST(AngleDivision, SegmentsThatDoNotMeet)
{
    ConstructionStage s;
    s.Line({{200, 200}, {300, 200}});
    s.Line({{200, 204}, {300, 204}});
    s.Use(kToolIdAngleDivision);
    Annotator& a = s.a();
    a.toolParams.numeric[0] = 2;
    a.toolParams.numeric[1] = 100;
    EXPECT_FALSE(s.Preview(250, 202));
    EXPECT_EQ(a.segmentHits.size(), 2u);
    EXPECT_EQ(a.hintText,
              "커서 근처의 선분들이 서로 만나지 않습니다. 만나는 두 선분에 커서를 가까이 "
              "하십시오.");
    EXPECT_EQ(s.list().PathCount(), 0);
    EXPECT_EQ(a.previewFlags.resultReady, 0);
}

}  // namespace
