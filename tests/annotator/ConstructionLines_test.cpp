// The perpendicular-foot, parallel-line and two-point-line tools: the segment each constructs,
// their steps in both picking orders, the style words and dirty rectangles, and picks that give
// no direction.

#include "annotator/ConstructionLines.h"

#include <gtest/gtest.h>

#include <limits>

#include "annotator/ConstructionStage.h"
#include "catalog/Catalog.h"
#include "support/TestValues.h"

namespace {

using annotest::ConstructionStage;
using annotest::ExpectSegment;
using annotest::kThinLineSlot;
using annotest::kToolLineSlot;

// Each case goes to one of three builders by kind. given is the segment; for two points its ends
// are the two picks. p is the pick. l0 is the parallel's half-length or the overhang before the
// first point, and l1 is the overhang past the second.
TEST(ConstructionLines, Segments)
{
    struct Case {
        const char* name;
        int kind;  // 0 foot, 1 parallel, 2 two points
        StraightSegment given;
        ArtworkPoint p;
        double l0;
        double l1;
        bool found;
        StraightSegment expected;
    };
    // Parallel trace: (0,0)-(3,4) has unit direction (0.6, 0.8), so L = 100 either side of (10,
    // 10) gives (70, 90) and (-50, -70). Two-point trace: overhangs 5 and 10 along the same
    // direction give (0-3, 0-4) = (-3, -4) and (3+6, 4+8) = (9, 12). A foot is not clamped to the
    // segment: (20, 5) drops to (20, 0) on the extended line.
    const Case cases[] = {
        {"foot within the segment", 0, {{0, 0}, {10, 0}}, {4, 5}, 0, 0, true, {{4, 5}, {4, 0}}},
        {"foot on the extended line",
         0,
         {{0, 0}, {10, 0}},
         {20, 5},
         0,
         0,
         true,
         {{20, 5}, {20, 0}}},
        {"pick on the line: no perpendicular", 0, {{0, 0}, {10, 10}}, {3, 3}, 0, 0, false, {}},
        {"pick 1e-8 off the line", 0, {{0, 0}, {10, 0}}, {3, 1e-8}, 0, 0, false, {}},
        {"foot on a line without direction", 0, {{5, 5}, {5, 5 + 5e-8}}, {0, 0}, 0, 0, false, {}},
        {"parallel: 2 L long, centred on the pick",
         1,
         {{0, 0}, {3, 4}},
         {10, 10},
         100,
         0,
         true,
         {{70, 90}, {-50, -70}}},
        {"parallel to a tiny segment",
         1,
         {{0, 0}, {0, 0.001}},
         {1, 1},
         10,
         0,
         true,
         {{1, 11}, {1, -9}}},
        {"parallel to a segment without direction", 1, {{1, 1}, {1, 1}}, {0, 0}, 100, 0, false, {}},
        {"parallel too long to be finite", 1, {{0, 0}, {1, 1}}, {0, 0}, kInf, 0, false, {}},
        {"parallel of length 0", 1, {{0, 0}, {1, 1}}, {5, 5}, 0, 0, false, {}},
        {"two points, overhangs 5 and 5", 2, {{0, 0}, {10, 0}}, {}, 5, 5, true, {{-5, 0}, {15, 0}}},
        {"two points, no overhang", 2, {{1, 2}, {4, 6}}, {}, 0, 0, true, {{1, 2}, {4, 6}}},
        {"two points, overhangs along the own direction",
         2,
         {{0, 0}, {3, 4}},
         {},
         5,
         10,
         true,
         {{-3, -4}, {9, 12}}},
        {"two coincident points", 2, {{7, 7}, {7 + 5e-8, 7}}, {}, 5, 5, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Prefilled with -1 so that a false result can be checked, at tolerance 0, to leave the
        // output unwritten.
        StraightSegment out{{-1, -1}, {-1, -1}};
        bool found = false;
        // Kind 2 takes the default branch, with the two ends of given as the two picks.
        switch (c.kind) {
            case 0:
                found = PerpendicularFootSegment(c.given, c.p, &out);
                break;
            case 1:
                found = ParallelLineSegment(c.given, c.p, c.l0, &out);
                break;
            default:
                found = TwoPointLineSegment(c.given.from, c.given.to, c.l0, c.l1, &out);
                break;
        }
        // Asserted so that a wrong found flag stops here before an empty expected segment is
        // compared.
        ASSERT_EQ(found, c.found);
        if (found) {
            ExpectSegment(out, c.expected.from.x, c.expected.from.y, c.expected.to.x,
                          c.expected.to.y);
        } else {
            ExpectSegment(out, -1, -1, -1, -1, 0);  // untouched
        }
    }
}

// A stage with one horizontal segment from (100, 100) to (200, 100).
struct LineStage : ConstructionStage {
    // Picks at (150, 101) lie one unit off this segment and are expected to find it; (250, 150) is
    // clear of it.
    LineStage() { Line({{100, 100}, {200, 100}}); }
};

// Both picking orders of the foot and the parallel: which entry holds the picks, which style word
// commits, the guide of a segment picked first.
TEST(ConstructionLines, StepsInBothOrders)
{
    // order goes to option[0], where 0 picks the point first and 1 the segment first. length goes
    // to numeric[0] and is used only by the parallel.
    struct Case {
        const char* name;
        int32_t toolId;
        int32_t order;
        double length;
        StraightSegment expected;
    };
    // The segment runs along (1, 0), so 30 either side of (250, 150) gives (280, 150) and (220,
    // 150). The foot drops from (250, 150) straight to y = 100.
    const Case cases[] = {
        {"foot, point first", kToolIdFootOfPerpendicular, 0, 0, {{250, 150}, {250, 100}}},
        {"foot, segment first", kToolIdFootOfPerpendicular, 1, 0, {{250, 150}, {250, 100}}},
        {"parallel, point first", kToolIdParallelLine, 0, 30, {{280, 150}, {220, 150}}},
        {"parallel, segment first", kToolIdParallelLine, 1, 30, {{280, 150}, {220, 150}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stage per case, so that no entry or step carries over between cases.
        LineStage s;
        s.Use(c.toolId);
        Annotator& a = s.a();
        a.toolParams.option[0] = c.order;
        a.toolParams.numeric[0] = c.length;
        const bool segmentFirst = c.order == 1;
        // Step 0: the point (250, 150) where nothing is, or the segment at (150, 101).
        EXPECT_TRUE(segmentFirst ? s.Preview(150, 101) : s.Preview(250, 150));
        EXPECT_EQ(a.previewFlags.stepPreview, 1);
        ASSERT_EQ(s.list().PathCount(), 1);
        // Picked first, the segment is shown as a guide whose slot comes from position kThinnest
        // of the master row, not position 0.
        if (segmentFirst) {
            ExpectSegment(s.Entry(0), 100, 100, 200, 100);
            EXPECT_EQ(s.Style(0), 0x3ffc0u | kThinLineSlot);  // master word at the thinnest line
            EXPECT_TRUE(SameColor(s.Stroke(0), PreviewColorGuide));
        }
        // The step is moved by hand, as a click would move it, so the second pick runs as step 1.
        a.step = 1;
        EXPECT_TRUE(segmentFirst ? s.Preview(250, 150) : s.Preview(150, 101));
        EXPECT_EQ(a.previewFlags.stepPreview, 1);
        EXPECT_EQ(a.previewFlags.resultReady, 0);
        // Segment first keeps its step-0 guide in the list, one entry more than point first.
        ASSERT_EQ(s.list().PathCount(), 3 - (segmentFirst ? 0 : 1));
        const int32_t last = s.list().PathCount() - 1;
        ExpectSegment(s.Entry(last), c.expected.from.x, c.expected.from.y, c.expected.to.x,
                      c.expected.to.y);
        // The committed figure takes the slot at row position 0. Its word differs from the guide's
        // only in bit 0x100000.
        EXPECT_EQ(s.Style(last), 0x13ffc0u | kToolLineSlot);
        EXPECT_TRUE(SameColor(s.Stroke(last), PreviewColorCommit));
        ArtworkPoint pick;
        // The point's pick is stored under the index of the step that took it: 1 when the segment
        // came first, else 0.
        ASSERT_TRUE(a.ReadPick(segmentFirst ? 1 : 0, &pick));
        annotest::ExpectPoint(pick, 250, 150);
        // The hint after step 1 names what is still needed: the point's position when the segment
        // came first, else the click that draws.
        EXPECT_EQ(a.hintText, c.toolId == kToolIdFootOfPerpendicular
                                  ? (segmentFirst ? "수선의 발을 떨어뜨리고 싶은 위치를 선택하세요."
                                                  : "클릭하면 수선의 발을 그립니다.")
                                  : (segmentFirst ? "평행선이 지나는 위치를 선택하십시오."
                                                  : "클릭하면 평행선을 그립니다."));
    }
}

// Picks from which nothing can be built: a foot from a point on its line, a parallel of length
// 0 (a refused field). In either order the hint says why and nothing of commit kind 1 is in the
// list.
TEST(ConstructionLines, UnbuildablePicksCommitNothing)
{
    struct Case {
        const char* name;
        int32_t toolId;
        double length;
        ArtworkPoint point;
        const char* hint;
    };
    // The pick (250, 100) lies on the extended line y = 100, so no perpendicular exists. For the
    // parallel, length 0 is refused.
    const Case cases[] = {
        {"foot from a point on the line",
         kToolIdFootOfPerpendicular,
         0,
         {250, 100},
         "선택한 점이 직선 위에 있어 수선의 발을 그릴 수 없습니다. 직선 밖의 점을 "
         "선택하십시오."},
        {"parallel of length 0",
         kToolIdParallelLine,
         0,
         {250, 150},
         "선분의 길이가 0보다 커야 평행선을 그립니다."},
    };
    for (const Case& c : cases) {
        // Each case runs in both orders with a fresh stage, so the refusal is checked whichever
        // pick completes the input.
        for (const int32_t order : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (order == 1 ? ", segment first" : ""));
            LineStage s;
            s.Use(c.toolId);
            Annotator& a = s.a();
            a.toolParams.option[0] = order;
            a.toolParams.numeric[0] = c.length;
            // The segment (100, 100) - (200, 100) at (150, 101), and the point.
            const ArtworkPoint first = order == 1 ? ArtworkPoint{150, 101} : c.point;
            const ArtworkPoint second = order == 1 ? c.point : ArtworkPoint{150, 101};
            EXPECT_TRUE(s.Preview(first.x, first.y));
            a.step = 1;
            EXPECT_TRUE(s.Preview(second.x, second.y));
            EXPECT_EQ(a.hintText, c.hint);
            EXPECT_EQ(a.previewFlags.resultReady, 0);
            // Guides may stay in the list; only committed entries are ruled out.
            for (int32_t k = 0; k < s.list().PathCount(); ++k)
                EXPECT_EQ(StyleCommitKind(s.Style(k)), 0) << "entry " << k;
        }
    }
}

// The parallel's dirty rectangle is its bounds grown by 5, in view pixels.
TEST(ConstructionLines, ParallelDirtyRectangle)
{
    // A bare stage with one segment of length 5 along (0.6, 0.8), the direction used in the
    // Segments trace.
    ConstructionStage s;
    s.Line({{300, 300}, {303, 304}});
    s.Use(kToolIdParallelLine);
    s.a().toolParams.numeric[0] = 100;
    // (10, 10) hits nothing, so it is taken as the point; Use reset option[0] to 0, point first.
    EXPECT_TRUE(s.Preview(10, 10));
    s.a().step = 1;
    // (301.5, 302) is the segment's midpoint, so the segment is picked.
    EXPECT_TRUE(s.Preview(301.5, 302));
    ASSERT_EQ(s.list().PathCount(), 2);
    ExpectSegment(s.Entry(1), 70, 90, -50, -70);
    // Bounds x -50..70, y -70..90 grown by 5 give -55..75 and -75..95. The rectangle is given as
    // left, top, right, bottom, with top the larger y.
    EXPECT_TRUE(annotest::SameViewRect(s.a().snapMarkerRect, s.View({-55, 95, 75, -75})));
    // The newest dirty rectangle pushed on the list equals the marker's rectangle.
    EXPECT_TRUE(annotest::SameViewRect(s.list().dirtyRects.back(), s.a().snapMarkerRect));
}

// Where a segment is needed and none is near, or the one near has no direction: the step's hint,
// no figure; the point-first step 1 still lets a click wrap the step, the segment-first step 0
// does not.
TEST(ConstructionLines, NoUsableSegment)
{
    // step is the step in which a segment is wanted; stepPreview is the flag expected in that
    // step.
    struct Case {
        const char* name;
        int32_t toolId;
        int32_t order;
        int32_t step;
        const char* hint;
        uint8_t stepPreview;
    };
    const Case cases[] = {
        {"foot, point first", kToolIdFootOfPerpendicular, 0, 1,
         "수선의 발을 떨어뜨리고 싶은 직선을 선택하세요.", 1},
        {"foot, segment first", kToolIdFootOfPerpendicular, 1, 0,
         "수선의 발을 떨어뜨리고 싶은 직선을 선택하세요.", 0},
        {"parallel, point first", kToolIdParallelLine, 0, 1, "평행 대상이 되는 직선을 선택하세요.",
         1},
        {"parallel, segment first", kToolIdParallelLine, 1, 0, "선분을 선택하십시오.", 0},
    };
    for (const Case& c : cases) {
        for (bool zeroLength : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (zeroLength ? ", zero-length segment" : ""));
            ConstructionStage s;
            s.Use(c.toolId);
            Annotator& a = s.a();
            a.toolParams.option[0] = c.order;
            a.toolParams.numeric[0] = 100;
            // Point first reaches the segment step only after the point is taken.
            if (c.step == 1) {
                EXPECT_TRUE(s.Preview(50, 50));  // the point
                a.step = 1;
            }
            // Cursor and hit lists are set directly, and the preview runs without cursor tracking,
            // so they stay as set here.
            a.cursor = ArtworkPoint{60, 60};
            a.segmentHits.clear();
            // A duplicated anchor gives a segment whose ends agree.
            if (zeroLength) a.segmentHits.emplace_back(60, 60, 60, 60 + 1e-8);
            // hitFound reports a segment under the cursor only when one was added.
            a.hitFound = zeroLength ? 1 : 0;
            EXPECT_TRUE(s.RunPreview());
            EXPECT_EQ(a.hintText, c.hint);
            EXPECT_EQ(a.previewFlags.stepPreview, c.stepPreview);
            EXPECT_EQ(a.previewFlags.resultReady, 0);
            for (int32_t k = 0; k < s.list().PathCount(); ++k) {
                EXPECT_EQ(StyleCommitKind(s.Style(k)), 0) << "entry " << k;
            }
            // A segment without direction must leave no NaN or infinite coordinate in any entry.
            s.ExpectAllFinite();
        }
    }
}

TEST(ConstructionLines, TwoPointLine)
{
    // Point first, with an overhang of 5 before the first pick and 5 past the second.
    ConstructionStage s;
    s.Use(kToolIdTwoPointLine);
    Annotator& a = s.a();
    a.toolParams.numeric[0] = 5;
    a.toolParams.numeric[1] = 5;
    EXPECT_TRUE(s.Preview(100, 100));
    EXPECT_EQ(a.hintText, "시작점을 선택하십시오.");
    EXPECT_EQ(a.previewFlags.stepPreview, 1);
    EXPECT_EQ(a.previewFlags.resultReady, 0);
    a.step = 1;
    // Picks 10 apart along x; each end moves out by 5, to (95, 100) and (115, 100).
    EXPECT_TRUE(s.Preview(110, 100));
    EXPECT_EQ(a.hintText, "끝점을 선택하십시오.");
    EXPECT_EQ(a.previewFlags.resultReady, 1);
    // The line is the third entry, after the entries left by the two picks.
    ASSERT_EQ(s.list().PathCount(), 3);
    ExpectSegment(s.Entry(2), 95, 100, 115, 100);
    EXPECT_EQ(s.Style(2), 0x13ffc0u | kToolLineSlot);
    // The line's bounds 95..115 at y = 100 lie inside the rectangle 85..125 by 90..110. The margin
    // here is 10 on every side, against 5 for the parallel.
    EXPECT_TRUE(annotest::SameViewRect(s.a().snapMarkerRect, s.View({85, 110, 125, 90})));

    // The second pick on the first: no segment, no result flag, a click still wraps the step.
    EXPECT_TRUE(s.Preview(100, 100));
    // The line entry of the previous preview is gone, leaving the two entries from before it.
    EXPECT_EQ(s.list().PathCount(), 2);
    EXPECT_EQ(a.previewFlags.resultReady, 0);
    EXPECT_EQ(a.previewFlags.stepPreview, 1);
}

}  // namespace
