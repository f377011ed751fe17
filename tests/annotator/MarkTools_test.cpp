// The mark tools in the started plug-in: cursor tracking, the draw that runs the tool's preview
// and the click that commits it, as the host sends them. The length mark's modes, sides, gap
// and dimension line; the equal-length and parallel marks' rows; the angle mark's pair search,
// corner and shapes; the dot; and the faults: segments without a direction, unbounded counts
// and picks whose entries are gone.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "figures/FigureList.h"
#include "hostsim/HostApp.h"
#include "plugin/Sorvane.h"
#include "shell/StartupTestHost.h"
#include "support/FigureEntries.h"
#include "support/TestValues.h"

namespace {

using figuretest::Entry;

void ExpectPoint(const PlaneVector& actual, double x, double y, const std::string& what,
                 double tolerance = kTightPt)
{
    EXPECT_NEAR(actual.x, x, tolerance) << what;
    EXPECT_NEAR(actual.y, y, tolerance) << what;
}

// The tool's committed style: the working row's line slot, no colour or fill slot, kind 1.
constexpr StyleWord MarkStyle(int32_t slot) { return 0x13ffc0u | static_cast<StyleWord>(slot); }

// The started plug-in over a 600 x 400 document viewed at (300, 200), zoom 1, 1024 x 768 pixels:
// artwork (x, y) is pixel (x + 212, 584 - y). Hit tolerance 10 pixels, dot size 6, arrow ratio 1,
// hints on. The master styles of the mark tools hold distinct line slots per position, the
// thinnest solid line at position 3.
class MarkToolTest : public shelltest::StartedPluginTest {
protected:
    void SetUp() override
    {
        StartedPluginTest::SetUp();
        if (HasFatalFailure()) return;
        StyleSettings& s = p_->styleSettings;
        s.hitTolerance = 10.0;
        s.dotSize = 6.0;
        s.dotBorder = 4;
        s.arrowRatio = 1.0;
        a_->showHints = 1;
        a_->thinnestLineIndex = 3;
        for (int32_t tool = 0; tool < 5; ++tool) {
            for (int32_t k = 0; k < kStyleRowSlots; ++k) a_->masterStyles[0][tool][k] = 20 + k;
        }
    }

    void Select(int32_t toolId)
    {
        ASSERT_EQ(t_.host.SelectTool(t_.host.FromHandle(
                      p_->toolHandles[ToolGroupFromId(toolId)][ToolIndexFromId(toolId)])),
                  kNoErr);
        ASSERT_EQ(p_->toolId, toolId);
    }
    void Options(int32_t o0, int32_t o1 = 0, int32_t o2 = 0)
    {
        a_->toolParams.option[0] = o0;
        a_->toolParams.option[1] = o1;
        a_->toolParams.option[2] = o2;
    }
    void Numbers(std::vector<double> values)
    {
        for (std::size_t k = 0; k < values.size(); ++k) a_->toolParams.numeric[k] = values[k];
    }
    ArtHandle Line(std::vector<ArtworkPoint> points)
    {
        return t_.host.AddStraightPath(points, false, hostsim::BlackStroke(1), false);
    }
    // A cursor message and the annotation pass.
    void Move(double x, double y, bool alt = false)
    {
        t_.host.TrackCursor({x, y}, alt ? kModifierOption : 0);
        t_.host.DrawAnnotations();
    }
    void Click(double x, double y, bool alt = false)
    {
        Move(x, y, alt);
        t_.host.MouseDown({x, y}, alt ? kModifierOption : 0);
        t_.host.MouseUp({x, y}, alt ? kModifierOption : 0);
    }

    FigureList& List() { return a_->figureList; }
    Entry At(int32_t i) { return figuretest::ReadEntry(List(), i); }
    // The entries of commit kind 1, which a click commits.
    std::vector<Entry> Marks()
    {
        std::vector<Entry> marks;
        for (int32_t i = 0; i < List().PathCount(); ++i) {
            if (StyleCommitKind(List().styleWords[static_cast<std::size_t>(i)]) == 1)
                marks.push_back(At(i));
        }
        return marks;
    }
    bool Ready() const { return a_->previewFlags.resultReady != 0; }
    bool StepPreview() const { return a_->previewFlags.stepPreview != 0; }

    // The path arts and groups of the document.
    std::size_t Count(hostsim::ArtKind kind) const
    {
        std::size_t count = 0;
        for (const auto& [id, art] : t_.host.CurrentDocument()->arts) count += art.kind == kind;
        return count;
    }
};

// ---- LengthDuzoveviv

// Each method takes its clicks, the step advancing by its count, and the last click commits the
// brace with a gap: two paths in one group.
TEST_F(MarkToolTest, LengthMarkMethodsTakeTheirClicks)
{
    struct Case {
        const char* name;
        int32_t drawMethod;
        int32_t useParameter;
        std::vector<PlaneVector> clicks;
        std::vector<int32_t> steps;  // after each click
    };
    const Case cases[] = {
        {"segment, values", 0, 1, {{200, 105}}, {0}},
        {"segment, values (2)", 0, 2, {{200, 105}}, {0}},
        {"segment, mouse", 0, 0, {{200, 100}, {150, 130}}, {1, 0}},
        {"two points, mouse", 1, 0, {{100, 100}, {300, 100}, {150, 130}}, {1, 2, 0}},
        {"two points, values", 1, 1, {{100, 100}, {300, 100}}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t_.host.NewDocument(600, 400);
        Line({{100, 100}, {300, 100}});
        Select(kToolIdLengthDuzoveviv);
        Options(0, c.useParameter, c.drawMethod);
        const std::size_t paths = Count(hostsim::ArtKind::Path);
        for (std::size_t k = 0; k < c.clicks.size(); ++k) {
            Click(c.clicks[k].x, c.clicks[k].y);
            EXPECT_EQ(a_->step, c.steps[k]) << "click " << k;
            EXPECT_EQ(Count(hostsim::ArtKind::Path), paths + (k + 1 == c.clicks.size() ? 2 : 0))
                << "click " << k;
        }
    }
}

// Value mode: the mark lies on the side of the raw cursor, the right side when the cursor is on
// the line; one gap test decides the layout, so a gap within 1e-7 of 0 is a whole brace.
TEST_F(MarkToolTest, LengthMarkSideAndGap)
{
    struct Case {
        const char* name;
        double gap;
        double cursorY;
        std::size_t entries;
        PlaneVector top;  // anchor 1 of the first mark entry
    };
    const Case cases[] = {
        {"above: left side", 25, 104, 2, {187.5, 125}},
        {"on the line: right side", 25, 100, 2, {187.5, 75}},
        {"below: right side", 25, 96, 2, {187.5, 75}},
        {"gap 0: one whole brace", 0, 104, 1, {200, 125}},
        {"gap 5e-8: one whole brace", 5e-8, 104, 1, {200, 125}},
        {"gap -5e-8: one whole brace", -5e-8, 96, 1, {200, 75}},
        {"gap 1e-6: two halves", 1e-6, 104, 2, {200 - 5e-7, 125}},
    };
    Line({{100, 100}, {300, 100}});
    Select(kToolIdLengthDuzoveviv);
    Options(0, 1, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Numbers({25, c.gap});
        Move(200, c.cursorY);
        EXPECT_TRUE(Ready());
        EXPECT_TRUE(StepPreview());
        EXPECT_EQ(a_->hintText, "클릭하면 길이 표시 곡선이 그려집니다.");
        const std::vector<Entry> marks = Marks();
        ASSERT_EQ(marks.size(), c.entries);
        ExpectPoint(marks[0].anchors[1], c.top.x, c.top.y, "top");
        EXPECT_EQ(marks[0].anchors.size(), c.entries == 1 ? 3u : 2u);
        EXPECT_EQ(marks[0].container, c.entries == 1 ? 0 : 2);
        EXPECT_EQ(marks[0].style, MarkStyle(20));
        EXPECT_TRUE(SameColor(marks[0].stroke, PreviewColorCommit));
        // The first entry of the list is the guide along the segment, in the thinnest style.
        EXPECT_EQ(At(0).style, 23u | 0x3ffc0u);
    }
}

// The dimension line: eight entries of two points, the extension lines in style position 1, the
// rest in 2, one group; the snap-marker rectangle is the segment in pixels grown by
// d zoom + 30 arrowRatio.
TEST_F(MarkToolTest, LengthMarkDimensionLine)
{
    Line({{100, 100}, {300, 100}});
    Select(kToolIdLengthDuzoveviv);
    Options(1, 1, 0);
    Numbers({25, 20});
    Move(200, 104);
    const std::vector<Entry> marks = Marks();
    ASSERT_EQ(marks.size(), 8u);
    for (std::size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(marks[k].style, MarkStyle(k < 2 ? 21 : 22)) << k;
        EXPECT_EQ(marks[k].container, k == 0 ? 8 : 0) << k;
        EXPECT_EQ(marks[k].anchors.size(), 2u) << k;
    }
    ExpectPoint(marks[0].anchors[1], 100, 150, "extension line at p0");
    ExpectPoint(marks[2].anchors[1], 190, 125, "first half of the dimension line");
    // p0 and p1 are pixels (312, 484) and (512, 484); delta = 25 + 30.
    const ViewRect r = a_->snapMarkerRect;
    EXPECT_EQ(r.left, 257);
    EXPECT_EQ(r.top, 429);
    EXPECT_EQ(r.right, 567);
    EXPECT_EQ(r.bottom, 539);
    const std::size_t groups = Count(hostsim::ArtKind::Group);
    Click(200, 104);
    EXPECT_EQ(Count(hostsim::ArtKind::Group), groups + 1);
}

// Mouse mode: the distance is the cursor's from the segment, the gap twice the foot's from the
// middle with two guides at its edges; a foot nearer the middle than half the dot size gives no
// gap.
TEST_F(MarkToolTest, LengthMarkDistanceFromTheMouse)
{
    Line({{100, 100}, {300, 100}});
    Select(kToolIdLengthDuzoveviv);
    Options(0, 0, 0);
    Move(200, 102);
    EXPECT_TRUE(StepPreview());
    EXPECT_FALSE(Ready());
    EXPECT_EQ(a_->hintText, "클릭하면 길이 표시 곡선이 그려집니다.");
    Click(200, 102);
    ASSERT_EQ(a_->step, 1);

    Move(150, 130);
    EXPECT_TRUE(Ready());
    // Guide, snap marker, the two gap guides, then the brace's two halves on the left side.
    ASSERT_EQ(List().PathCount(), 6);
    ExpectPoint(At(2).anchors[0], 150, 100, "gap guide 1");
    ExpectPoint(At(2).anchors[1], 150, 155, "gap guide 1");
    ExpectPoint(At(3).anchors[0], 250, 100, "gap guide 2");
    ExpectPoint(At(3).anchors[1], 250, 155, "gap guide 2");
    EXPECT_EQ(At(2).style, 23u | 0x3ffc0u);
    ExpectPoint(At(4).anchors[1], 150, 130, "left half ends at the gap's edge");

    Move(201, 130);
    const std::vector<Entry> marks = Marks();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].anchors.size(), 3u);
    ExpectPoint(marks[0].anchors[1], 200, 130, "whole brace top");
    EXPECT_EQ(List().PathCount(), 3);  // no gap guides
}

// A gap as wide as the segment or wider, by value or by the mouse: the mark is drawn with the gap
// the segment takes, half of it (the brace's halves and the dimension line's halves end 50 pt
// either side of the middle of a 200-pt segment), every point within the segment's stretch.
TEST_F(MarkToolTest, LengthMarkGapWiderThanTheSegment)
{
    Line({{100, 100}, {300, 100}});
    // The x of every point of the marks on the segment lies within it; returns the x where the
    // first half (the first mark entry of the brace, the third of the dimension line) ends.
    const auto check = [&](int32_t shape) {
        const std::vector<Entry> marks = Marks();
        EXPECT_EQ(marks.size(), shape == 0 ? 2u : 8u);
        for (const Entry& e : marks) {
            for (const auto* points : {&e.anchors, &e.in, &e.out}) {
                for (const PlaneVector& p : *points) {
                    EXPECT_GE(p.x, 100 - 1e-9);
                    EXPECT_LE(p.x, 300 + 1e-9);
                }
            }
        }
        return marks.empty() ? 0.0 : marks[shape == 0 ? 0 : 2].anchors[1].x;
    };
    struct Case {
        double gap;
        double edge;  // the first half's end
    };
    const Case cases[] = {{60, 170}, {100, 150}, {200, 150}, {300, 150}};
    for (const int32_t shape : {0, 1}) {
        Select(kToolIdLengthDuzoveviv);
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "shape " << shape << ", gap " << c.gap);
            Options(shape, 1, 0);
            Numbers({25, c.gap});
            Move(200, 104);
            EXPECT_TRUE(Ready());
            EXPECT_NEAR(check(shape), c.edge, 1e-9);
        }
        // By the mouse: the foot 30 pt beyond p1 asks for a gap of 260; the guides show the gap
        // the mark takes.
        SCOPED_TRACE(::testing::Message() << "shape " << shape << ", by the mouse");
        Options(shape, 0, 0);
        Click(200, 102);
        ASSERT_EQ(a_->step, 1);
        Move(330, 130);
        EXPECT_TRUE(Ready());
        ExpectPoint(At(2).anchors[0], 250, 100, "gap guide 1");
        ExpectPoint(At(3).anchors[0], 150, 100, "gap guide 2");
        EXPECT_NEAR(check(shape), 150, 1e-9);
        Click(330, 130);
        ASSERT_EQ(a_->step, 0);
    }
}

// Faults: coincident picks build nothing and offer no click; a list emptied between two clicks
// starts the tool over.
TEST_F(MarkToolTest, LengthMarkCoincidentPicksAndAClearedList)
{
    Line({{100, 100}, {300, 100}});
    Select(kToolIdLengthDuzoveviv);
    Options(0, 1, 1);
    Click(100, 100);
    ASSERT_EQ(a_->step, 1);
    EXPECT_EQ(a_->hintText, "길이를 표시할 선분의 양 끝점을 선택하십시오.");
    Move(100, 100);
    EXPECT_FALSE(Ready());
    EXPECT_FALSE(StepPreview());
    EXPECT_EQ(a_->hintText, "길이를 표시하고 싶은 선분 근처에 커서를 갖다 대십시오.");
    const std::size_t paths = Count(hostsim::ArtKind::Path);
    Click(100, 100);
    EXPECT_EQ(a_->step, 1);
    EXPECT_EQ(Count(hostsim::ArtKind::Path), paths);

    // The first marker is gone: the next draw starts over at step 0 with a first point.
    List().Clear();
    Move(300, 100);
    EXPECT_EQ(a_->step, 0);
    EXPECT_TRUE(StepPreview());
    EXPECT_FALSE(Ready());
    EXPECT_EQ(List().PathCount(), 1);
    EXPECT_EQ(a_->hintText, "길이를 표시할 선분의 양 끝점을 선택하십시오.");
}

// ---- SameDuzoveviv

TEST_F(MarkToolTest, EqualLengthTicks)
{
    const char* const outOfRange =
        "같음 표시의 개수가 0 이상 1000 이하여야 길이 같음 표시를 그립니다.";
    const char* const notWhole = "같음 표시의 개수가 정수여야 길이 같음 표시를 그립니다.";
    struct Case {
        const char* name;
        double number;
        std::vector<double> offsets;  // tick centres from Q along the segment
        bool circle;
        const char* refusal;  // null: drawn
    };
    const Case cases[] = {
        {"2", 2, {-2.5, 2.5}, false, nullptr},
        {"3", 3, {-5, 0, 5}, false, nullptr},
        {"3 as 0.1 x 30 computes it", 0.1 * 30, {-5, 0, 5}, false, nullptr},
        {"0: a circle", 0, {}, true, nullptr},
        // A count that is no whole number is named, never rounded to a count of its own.
        {"2.5: nothing", 2.5, {}, false, notWhole},
        {"0.4: nothing", 0.4, {}, false, notWhole},
        {"-1: nothing", -1, {}, false, outOfRange},
        {"-2: nothing", -2, {}, false, outOfRange},
        {"above a thousand: nothing", 1e9, {}, false, outOfRange},
        {"NaN: nothing", std::nan(""), {}, false, outOfRange},
    };
    Line({{100, 100}, {300, 100}});
    Select(kToolIdSameDuzoveviv);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Numbers({c.number, 5, 10, 0});
        Move(150, 102);  // e = 0.25: Q = (150, 100)
        EXPECT_EQ(Ready(), c.refusal == nullptr);
        const std::vector<Entry> marks = Marks();
        if (c.circle) {
            ASSERT_EQ(marks.size(), 1u);
            EXPECT_EQ(marks[0].style, MarkStyle(20) | kStyleClosedBit);
            ExpectPoint(marks[0].anchors[0], 155, 100, "circle of diameter Size");
            ExpectPoint(marks[0].anchors[1], 150, 105, "circle of diameter Size");
            continue;
        }
        ASSERT_EQ(marks.size(), c.offsets.size());
        for (std::size_t i = 0; i < marks.size(); ++i) {
            const double x = 150 + c.offsets[i];
            ExpectPoint(marks[i].anchors[0], x, 110, "tick");
            ExpectPoint(marks[i].anchors[1], x, 90, "tick");
            EXPECT_EQ(marks[i].container, i == 0 ? static_cast<ContainerWord>(marks.size()) : 0);
        }
        // A count that is no whole number or lies outside 0 ... 1000 is named; nothing else
        // leaves the row empty here.
        EXPECT_EQ(a_->hintText,
                  c.refusal != nullptr ? c.refusal : "클릭하면 길이 같음 표시를 그립니다.");
    }
}

// The mark's place: near the ends on the ends, near the middle on the middle with "중점";
// RotateAngle 90 lays the tick along the segment.
TEST_F(MarkToolTest, EqualLengthPosition)
{
    struct Case {
        double cursorX;
        double rotate;
        PlaneVector tickStart;
        bool midpoint;
    };
    const Case cases[] = {
        {102, 0, {100, 110}, false},  {150, 0, {150, 110}, false}, {196, 0, {200, 110}, true},
        {204.5, 0, {200, 110}, true}, {296, 0, {300, 110}, false}, {304, 0, {300, 110}, false},
        {150, 90, {140, 100}, false},
    };
    Line({{100, 100}, {300, 100}});
    Select(kToolIdSameDuzoveviv);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursorX);
        Numbers({1, 5, 10, c.rotate});
        Move(c.cursorX, 103);
        const std::vector<Entry> marks = Marks();
        ASSERT_EQ(marks.size(), 1u);
        ExpectPoint(marks[0].anchors[0], c.tickStart.x, c.tickStart.y, "tick start", 1e-9);
        const std::vector<std::string>& labels = List().labelTexts;
        EXPECT_EQ(labels.size(), c.midpoint ? 1u : 0u);
        if (c.midpoint && !labels.empty()) {
            EXPECT_EQ(labels[0], "중점");
            EXPECT_EQ(List().labelPositions[0].x, 200);
            EXPECT_EQ(List().labelCommitKinds[0], 0);
        }
    }
}

// Two points: the first click picks p0 (both flags, no mark), the second draws the guide and
// commits the ticks; coincident points offer nothing.
TEST_F(MarkToolTest, EqualLengthByTwoPoints)
{
    Select(kToolIdSameDuzoveviv);
    Options(1);
    Numbers({2, 5, 10, 0});
    Move(100, 100);
    EXPECT_TRUE(Ready());
    EXPECT_TRUE(StepPreview());
    EXPECT_TRUE(Marks().empty());
    Click(100, 100);
    ASSERT_EQ(a_->step, 1);

    Move(100, 100);
    EXPECT_FALSE(Ready());
    EXPECT_FALSE(StepPreview());

    Move(300, 100);
    EXPECT_TRUE(Ready());
    const Entry guide = At(2);  // after the two markers
    EXPECT_EQ(guide.style, kThinGuideStyle);
    EXPECT_TRUE(SameColor(guide.stroke, PreviewColorGuide));
    ExpectPoint(guide.anchors[1], 300, 100, "guide");
    EXPECT_EQ(Marks().size(), 2u);
    const std::size_t paths = Count(hostsim::ArtKind::Path);
    Click(300, 100);
    EXPECT_EQ(a_->step, 0);
    EXPECT_EQ(Count(hostsim::ArtKind::Path), paths + 2);
}

// ---- ParallelDuzoveviv

TEST_F(MarkToolTest, ParallelChevrons)
{
    struct Case {
        const char* name;
        double number;
        double angle;
        std::vector<std::vector<PlaneVector>> chevrons;
    };
    const double l = 10 / std::sqrt(2.0);
    const std::vector<Case> cases = {
        {"45", 1, 45, {{{150 - l, 100 + l}, {150, 100}, {150 - l, 100 - l}}}},
        {"90: straight across", 1, 90, {{{150, 110}, {150, 100}, {150, 90}}}},
        {"two",
         2,
         90,
         {{{147.5, 110}, {147.5, 100}, {147.5, 90}}, {{152.5, 110}, {152.5, 100}, {152.5, 90}}}},
        {"0: nothing", 0, 45, {}},
        {"above a thousand: nothing", 2000, 45, {}},
    };
    Line({{100, 100}, {200, 100}});
    Select(kToolIdParallelDuzoveviv);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Numbers({c.number, 5, 10, c.angle});
        Move(150, 103);
        const std::vector<Entry> marks = Marks();
        ASSERT_EQ(marks.size(), c.chevrons.size());
        for (std::size_t i = 0; i < marks.size(); ++i) {
            for (std::size_t k = 0; k < 3; ++k) {
                ExpectPoint(marks[i].anchors[k], c.chevrons[i][k].x, c.chevrons[i][k].y, "chevron");
            }
            EXPECT_EQ(marks[i].container, i == 0 ? static_cast<ContainerWord>(marks.size()) : 0);
            EXPECT_EQ(marks[i].style, MarkStyle(20));
        }
        EXPECT_EQ(a_->hintText,
                  marks.empty() ? "평행 표시의 개수가 1 이상 1000 이하여야 평행 표시를 그립니다."
                                : "클릭하면 평행 표시를 추가합니다.");
        EXPECT_EQ(Ready(), !marks.empty());
    }
}

// ---- AngleDuzoveviv

// The preview run directly on hits given by hand: A from (100, 150) to (300, 150), B from
// (200, 50) to (200, 250), crossing at O = (200, 150).
class AngleMarkTest : public MarkToolTest {
protected:
    void SetUp() override
    {
        MarkToolTest::SetUp();
        if (HasFatalFailure()) return;
        Select(kToolIdAngleDuzoveviv);
        a_->currentMasterRow = a_->masterStyles[0][1];
        a_->segmentHits = {SegmentCandidate(100, 150, 300, 150),
                           SegmentCandidate(200, 50, 200, 250)};
    }
    bool Preview(double x, double y)
    {
        a_->cursor = {x, y};
        a_->previewFlags = ToolPreviewFlags{};
        return a_->PreviewAngleMark(nullptr);
    }
};

TEST_F(AngleMarkTest, ShapesInTheCornerOfTheCursor)
{
    struct Case {
        const char* name;
        int32_t rightAngle;
        int32_t drawingType;
        PlaneVector cursor;
        std::vector<PlaneVector> points;
        bool closed;
        int32_t fill;
    };
    const double m = 20 / std::sqrt(2.0);
    const std::vector<Case> cases = {
        {"arc", 0, 0, {220, 170}, {{220, 150}, {200 + m, 150 + m}, {200, 170}}, false, 63},
        {"arc, other corner",
         0,
         0,
         {180, 170},
         {{180, 150}, {200 - m, 150 + m}, {200, 170}},
         false,
         63},
        {"arc below", 0, 0, {180, 130}, {{180, 150}, {200 - m, 150 - m}, {200, 130}}, false, 63},
        {"sector",
         0,
         1,
         {220, 170},
         {{220, 150}, {200 + m, 150 + m}, {200, 170}, {200, 150}},
         true,
         63},
        {"square", 1, 0, {220, 170}, {{220, 150}, {220, 170}, {200, 170}}, false, 63},
        {"closed square",
         1,
         1,
         {220, 170},
         {{220, 150}, {220, 170}, {200, 170}, {200, 150}},
         true,
         63},
        {"filled square",
         1,
         2,
         {220, 170},
         {{220, 150}, {220, 170}, {200, 170}, {200, 150}},
         true,
         13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a_->step = 0;
        Options(1, c.drawingType);
        a_->toolParams.check[0] = c.rightAngle;
        Numbers({20});
        EXPECT_TRUE(Preview(c.cursor.x, c.cursor.y));
        EXPECT_TRUE(Ready());
        ASSERT_EQ(List().PathCount(), 3);  // two guide arms and the mark
        const Entry guide = At(0);
        EXPECT_EQ(guide.style, 23u | 0x3ffc0u);
        EXPECT_NEAR(std::hypot(guide.anchors[1].x - 200, guide.anchors[1].y - 150), 30, kTightPt);
        const Entry mark = At(2);
        ASSERT_EQ(mark.anchors.size(), c.points.size());
        for (std::size_t k = 0; k < c.points.size(); ++k)
            ExpectPoint(mark.anchors[k], c.points[k].x, c.points[k].y, "mark point");
        EXPECT_EQ(StyleLineSlot(mark.style), 20);
        EXPECT_EQ(StyleColorSlot(mark.style), 63);
        EXPECT_EQ(StyleFillSlot(mark.style), c.fill);
        EXPECT_EQ(StyleClosed(mark.style), c.closed);
        EXPECT_EQ(StyleCommitKind(mark.style), 1);
        EXPECT_TRUE(SameColor(mark.fill, PreviewColorFill));
    }
}

// A 90 degree arc: handles of length 4/3 tan(11.25 degrees) R along the tangents.
TEST_F(AngleMarkTest, ArcHandlesOfACircle)
{
    Options(1, 0);
    Numbers({20});
    ASSERT_TRUE(Preview(220, 170));
    const Entry arc = At(2);
    const double h = 4.0 / 3.0 * std::tan(11.25 * std::acos(-1.0) / 180) * 20;
    EXPECT_NEAR(h / 20, 0.2652165, 1e-7);
    const double m = 20 / std::sqrt(2.0);
    const double hx = h / std::sqrt(2.0);
    ExpectPoint(arc.in[0], 220, 150, "P1 in-handle");
    ExpectPoint(arc.out[0], 220, 150 + h, "P1 out-handle");
    ExpectPoint(arc.in[1], 200 + m + hx, 150 + m - hx, "middle in-handle");
    ExpectPoint(arc.out[1], 200 + m - hx, 150 + m + hx, "middle out-handle");
    ExpectPoint(arc.in[2], 200 + h, 170, "P2 in-handle");
    ExpectPoint(arc.out[2], 200, 170, "P2 out-handle");
}

// Fewer than two hits: false with the count in the hint. Of three hits only the second and the
// third cross: the angle is theirs.
TEST_F(AngleMarkTest, PairSearch)
{
    Options(1, 0);
    Numbers({20});
    a_->segmentHits.clear();
    EXPECT_FALSE(Preview(220, 170));
    EXPECT_EQ(a_->hintText, "두 개 이상의 선분이 커서 근처에 있어야 합니다. (현재 0개)");
    a_->segmentHits = {SegmentCandidate(100, 150, 300, 150)};
    EXPECT_FALSE(Preview(220, 170));
    EXPECT_EQ(a_->hintText, "두 개 이상의 선분이 커서 근처에 있어야 합니다. (현재 1개)");
    a_->segmentHits = {SegmentCandidate(100, 150, 300, 150), SegmentCandidate(100, 160, 300, 160)};
    EXPECT_FALSE(Preview(220, 170));  // parallel: no pair crosses
    EXPECT_FALSE(StepPreview());

    a_->segmentHits = {SegmentCandidate(100, 400, 150, 450), SegmentCandidate(100, 150, 300, 150),
                       SegmentCandidate(200, 50, 200, 250)};
    EXPECT_TRUE(Preview(220, 170));
    EXPECT_EQ(a_->hintText, "클릭하면 두 선분이 이루는 각을 그립니다.");
    EXPECT_EQ(a_->picks[0], 100);
    EXPECT_EQ(a_->picks[1], 150);
    EXPECT_EQ(a_->picks[4], 200);
    EXPECT_EQ(a_->picks[8], 200);
    EXPECT_EQ(a_->picks[9], 150);

    // A hit without a direction is passed over.
    a_->segmentHits = {SegmentCandidate(200, 150, 200, 150), SegmentCandidate(100, 150, 300, 150)};
    EXPECT_FALSE(Preview(220, 170));
}

// Value mode gives up where the cursor's oblique position leaves the segments (one point
// short of the ends).
TEST_F(AngleMarkTest, ValueModeGivesUpBeyondTheSegments)
{
    Options(1, 0);
    Numbers({20});
    EXPECT_TRUE(Preview(298, 170));
    EXPECT_FALSE(Preview(299.5, 170));
    EXPECT_FALSE(StepPreview());
    EXPECT_FALSE(Ready());
    EXPECT_TRUE(Preview(220, 248));
    EXPECT_FALSE(Preview(220, 249.5));
}

// Mouse mode: step 0 draws the guide arms only; at step 1 the radius is the cursor's distance
// from O but never below the dot size, in the corner chosen at step 0. With the arms gone the
// tool starts over.
TEST_F(AngleMarkTest, MouseModeRadius)
{
    Options(0, 0);
    Numbers({20});
    EXPECT_TRUE(Preview(220, 170));
    EXPECT_TRUE(StepPreview());
    EXPECT_FALSE(Ready());
    EXPECT_EQ(List().PathCount(), 2);

    a_->step = 1;
    a_->segmentHits.clear();
    EXPECT_TRUE(Preview(200, 110));  // 40 from O, in another corner: the corner stays
    EXPECT_TRUE(Ready());
    ASSERT_EQ(List().PathCount(), 3);
    ExpectPoint(At(2).anchors[0], 240, 150, "P1 at radius 40");
    ExpectPoint(At(2).anchors[2], 200, 190, "P2 at radius 40");

    EXPECT_TRUE(Preview(201, 151));
    ExpectPoint(At(2).anchors[0], 206, 150, "P1 at the dot size");

    List().Clear();
    a_->segmentHits = {SegmentCandidate(100, 150, 300, 150), SegmentCandidate(200, 50, 200, 250)};
    EXPECT_TRUE(Preview(220, 170));
    EXPECT_EQ(a_->step, 0);
    EXPECT_FALSE(Ready());
}

// The whole road in the host: two clicks in mouse mode commit one arc.
TEST_F(MarkToolTest, AngleMarkTwoClicks)
{
    Line({{100, 150}, {300, 150}});
    Line({{200, 50}, {200, 250}});
    Select(kToolIdAngleDuzoveviv);
    Options(0, 0);
    Numbers({20});
    Click(205, 155);
    ASSERT_EQ(a_->step, 1);
    const std::size_t paths = Count(hostsim::ArtKind::Path);
    Click(230, 150);
    EXPECT_EQ(a_->step, 0);
    EXPECT_EQ(Count(hostsim::ArtKind::Path), paths + 1);
}

// In mouse mode the size sets the guide arms and the corner the radius is chosen in: a size that
// is not above 0 (none, or the opposite corner) is named at the first step, whose click then
// picks nothing and commits nothing.
TEST_F(MarkToolTest, AngleMarkSizeInMouseMode)
{
    Line({{100, 150}, {300, 150}});
    Line({{200, 50}, {200, 250}});
    for (double size : {0.0, -20.0, std::nan("")}) {
        SCOPED_TRACE(size);
        Select(kToolIdAngleDuzoveviv);
        Options(0, 0);
        Numbers({size});
        Move(205, 155);
        EXPECT_EQ(a_->hintText, "각의 크기가 0보다 커야 각을 그립니다.");
        EXPECT_FALSE(StepPreview());
        const std::size_t paths = Count(hostsim::ArtKind::Path);
        Click(205, 155);
        EXPECT_EQ(a_->step, 0);
        EXPECT_EQ(Count(hostsim::ArtKind::Path), paths);
    }
}

// Value mode on two segments that meet at nearly a straight angle, the cursor 3 pt inside the
// corner on its bisector: the arc of radius AngleSize is previewed and the click commits it,
// from one arm through the bisector to the other.
TEST_F(MarkToolTest, AngleMarkNearAStraightAngle)
{
    const double pi = std::acos(-1.0);
    const double radius = 20;
    double y = 40;
    for (double degrees : {178.0, 178.5, 179.0, 179.5}) {
        for (double arm : {60.0, 200.0}) {
            SCOPED_TRACE(std::to_string(degrees) + " degrees, arms " + std::to_string(arm));
            const double half = degrees / 2 * pi / 180;
            const PlaneVector o{300, y};
            const PlaneVector uA{-std::sin(half), std::cos(half)};
            const PlaneVector uB{std::sin(half), std::cos(half)};
            y += 40;
            Line({{o.x, o.y}, {o.x + arm * uA.x, o.y + arm * uA.y}});
            Line({{o.x, o.y}, {o.x + arm * uB.x, o.y + arm * uB.y}});
            Select(kToolIdAngleDuzoveviv);
            Options(1, 0);
            a_->toolParams.check[0] = 0;
            Numbers({radius});
            Move(o.x, o.y + 3);
            EXPECT_TRUE(Ready());
            EXPECT_EQ(a_->hintText, "클릭하면 두 선분이 이루는 각을 그립니다.");

            const std::size_t paths = Count(hostsim::ArtKind::Path);
            Click(o.x, o.y + 3);
            ASSERT_EQ(Count(hostsim::ArtKind::Path), paths + 1);
            const hostsim::Art* mark = nullptr;
            for (const auto& [id, art] : t_.host.CurrentDocument()->arts) {
                if (art.kind == hostsim::ArtKind::Path) mark = &art;
            }
            ASSERT_NE(mark, nullptr);
            ASSERT_EQ(mark->segments.size(), 3u);
            for (const auto& segment : mark->segments) {
                EXPECT_NEAR(std::hypot(segment.p.x - o.x, segment.p.y - o.y), radius, 1e-9);
            }
            ExpectPoint({mark->segments[1].p.x, mark->segments[1].p.y}, o.x, o.y + radius,
                        "middle on the bisector", 1e-9);
            const PlaneVector first{mark->segments[0].p.x, mark->segments[0].p.y};
            const PlaneVector armA = o + radius * uA;
            const PlaneVector armB = o + radius * uB;
            const bool fromA = std::hypot(first.x - armA.x, first.y - armA.y) < 1e-9;
            const PlaneVector last = fromA ? armB : armA;
            if (!fromA) ExpectPoint(first, armB.x, armB.y, "first end on an arm", 1e-9);
            ExpectPoint({mark->segments[2].p.x, mark->segments[2].p.y}, last.x, last.y,
                        "last end on the other arm", 1e-9);
        }
    }
}

// ---- DrawDot

TEST_F(MarkToolTest, DotsAndTheirGuides)
{
    p_->lastAxisOriginX = 10;
    p_->lastAxisOriginY = 20;
    Select(kToolIdDrawDot);
    Numbers({6});
    Move(50, 60);
    EXPECT_TRUE(Ready());
    ASSERT_EQ(List().PathCount(), 1);
    EXPECT_EQ(At(0).style, 0x1014afffu);
    EXPECT_TRUE(SameColor(At(0).fill, PreviewColorCommit));
    ExpectPoint(At(0).anchors[0], 56, 60, "dot of radius 6, unscaled");
    EXPECT_EQ(a_->hintText.rfind("점을 찍고 싶은 위치에", 0), 0u);

    Options(1);
    a_->toolParams.check[0] = 1;
    Move(50, 60);
    ASSERT_EQ(List().PathCount(), 3);
    EXPECT_EQ(At(0).style, 0x1014bfc0u | 4u);
    EXPECT_TRUE(SameColor(At(0).fill, PreviewColorFill));
    ExpectPoint(At(1).anchors[0], 50, 20, "guide from the x axis");
    ExpectPoint(At(1).anchors[1], 50, 60, "guide to the dot");
    ExpectPoint(At(2).anchors[0], 10, 60, "guide from the y axis");
    EXPECT_EQ(At(1).style, 20u | 0x13ffc0u);

    const std::size_t paths = Count(hostsim::ArtKind::Path);
    Click(50, 60, true);
    EXPECT_EQ(Count(hostsim::ArtKind::Path), paths + 3);
}

}  // namespace
