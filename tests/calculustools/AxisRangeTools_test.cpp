// The Riemann-sum rectangles and integral-area tools: the rectangles on a curve, a chord and
// slanted or reversed axes, and both tools driven by clicks over y = x^2 / 100 in the stand-in
// host, with entries that are missing or counts that draw nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "calculustools/AxisRangeTools.h"
#include "calculustools/ToolSession.h"
#include "geometry/PathGeometry.h"

namespace {

using calctest::Parabola;
using Corners = std::vector<ArtworkPoint>;

// y = x^2 / 100 over 0 ... 100 as a kernel path.
PathGeometry ParabolaGeometry()
{
    const double anchors[] = {0, 0, 100, 100};
    const double in[] = {0, 0, 200.0 / 3, 100.0 / 3};
    const double out[] = {100.0 / 3, 0, 100, 100};
    return PathGeometry(anchors, in, out, 1);
}

// A path that runs right at height 50 and comes back lower, to height 10: a perpendicular at
// 0 < x < 100 meets it twice.
PathGeometry FoldedGeometry()
{
    const double anchors[] = {0, 50, 100, 50, 0, 10};
    return PathGeometry(anchors, anchors, anchors, 2);
}

void ExpectCorners(const std::vector<Corners>& got, const std::vector<Corners>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t r = 0; r < got.size(); ++r) {
        ASSERT_EQ(got[r].size(), 4u);
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_NEAR(got[r][k].x, want[r][k].x, 1e-7) << "rectangle " << r << " corner " << k;
            EXPECT_NEAR(got[r][k].y, want[r][k].y, 1e-7) << "rectangle " << r << " corner " << k;
        }
    }
}

TEST(RiemannRectangles, HeightsAtTheNearerOrFartherEnds)
{
    const PathGeometry parabola = ParabolaGeometry();
    const PathGeometry folded = FoldedGeometry();
    const ArtworkPoint a{-100, -20};
    const ArtworkPoint b{100, -20};
    const struct {
        const char* name;
        ArtworkPoint p1, p2;
        int32_t position;
        const PathGeometry* curve;
        std::vector<Corners> want;
    } cases[] = {
        {"left: P1 itself, then the curve at 25, 50, 75",
         {0, 0},
         {100, 100},
         0,
         &parabola,
         {{{0, 0}, {0, -20}, {25, -20}, {25, 0}},
          {{25, 6.25}, {25, -20}, {50, -20}, {50, 6.25}},
          {{50, 25}, {50, -20}, {75, -20}, {75, 25}},
          {{75, 56.25}, {75, -20}, {100, -20}, {100, 56.25}}}},
        {"right: the curve at 25 ... 100, each back one step",
         {0, 0},
         {100, 100},
         1,
         &parabola,
         {{{25, 6.25}, {25, -20}, {0, -20}, {0, 6.25}},
          {{50, 25}, {50, -20}, {25, -20}, {25, 25}},
          {{75, 56.25}, {75, -20}, {50, -20}, {50, 56.25}},
          {{100, 100}, {100, -20}, {75, -20}, {75, 100}}}},
        {"picked right to left: from F1 on the right, heights at the right-hand ends",
         {100, 100},
         {0, 0},
         0,
         &parabola,
         {{{100, 100}, {100, -20}, {75, -20}, {75, 100}},
          {{75, 56.25}, {75, -20}, {50, -20}, {50, 56.25}},
          {{50, 25}, {50, -20}, {25, -20}, {25, 25}},
          {{25, 6.25}, {25, -20}, {0, -20}, {0, 6.25}}}},
        {"no curve: the chord stands for it",
         {0, 0},
         {100, 100},
         1,
         nullptr,
         {{{25, 25}, {25, -20}, {0, -20}, {0, 25}},
          {{50, 50}, {50, -20}, {25, -20}, {25, 50}},
          {{75, 75}, {75, -20}, {50, -20}, {50, 75}},
          {{100, 100}, {100, -20}, {75, -20}, {75, 100}}}},
        {"a folded curve: the crossing nearest to the axis",
         {0, 50},
         {100, 50},
         1,
         &folded,
         {{{25, 20}, {25, -20}, {0, -20}, {0, 20}},
          {{50, 30}, {50, -20}, {25, -20}, {25, 30}},
          {{75, 40}, {75, -20}, {50, -20}, {50, 40}},
          {{100, 50}, {100, -20}, {75, -20}, {75, 50}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectCorners(RiemannRectangles(a, b, c.p1, c.p2, 4, c.position, c.curve), c.want);
    }
}

// A perpendicular that misses the curve gives no rectangle there; the others stay.
TEST(RiemannRectangles, MissedPerpendicularSkipsItsRectangle)
{
    const PathGeometry parabola = ParabolaGeometry();
    // The range runs past the curve's end at x = 100: the division points 150 and 200 miss it.
    const std::vector<Corners> got =
        RiemannRectangles({0, -20}, {1, -20}, {0, 0}, {200, 100}, 4, 1, &parabola);
    ExpectCorners(got, {{{50, 25}, {50, -20}, {0, -20}, {0, 25}},
                        {{100, 100}, {100, -20}, {50, -20}, {50, 100}}});
}

TEST(RiemannRectangles, SlantedAxisGivesPerpendicularSides)
{
    const PathGeometry parabola = ParabolaGeometry();
    const ArtworkPoint a{0, -40};
    const ArtworkPoint b{100, 0};
    for (int32_t position : {0, 1}) {
        const std::vector<Corners> got =
            RiemannRectangles(a, b, {0, 0}, {100, 100}, 5, position, &parabola);
        ASSERT_EQ(got.size(), 5u);
        for (const Corners& r : got) {
            // Top to foot, and the side opposite, are perpendicular to the axis.
            EXPECT_NEAR((r[0].x - r[1].x) * (b.x - a.x) + (r[0].y - r[1].y) * (b.y - a.y), 0, 1e-6);
            EXPECT_NEAR((r[3].x - r[2].x) * (b.x - a.x) + (r[3].y - r[2].y) * (b.y - a.y), 0, 1e-6);
        }
    }
}

TEST(RiemannRectangles, CountsAndPositionsThatDrawNothing)
{
    const PathGeometry parabola = ParabolaGeometry();
    const struct {
        const char* name;
        int32_t count;
        int32_t position;
        ArtworkPoint b;
    } cases[] = {
        {"no rectangle", 0, 0, {100, -20}},
        {"a negative count", -3, 1, {100, -20}},
        {"above the largest count", kMaxRectangles + 1, 0, {100, -20}},
        {"a position without rectangles", 4, 2, {100, -20}},
        {"an axis of one point", 4, 0, {0, -20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(
            RiemannRectangles({0, -20}, c.b, {0, 0}, {100, 100}, c.count, c.position, &parabola)
                .empty());
    }
    EXPECT_EQ(
        RiemannRectangles({0, -20}, {100, -20}, {0, 0}, {100, 100}, kMaxRectangles, 1, &parabola)
            .size(),
        static_cast<std::size_t>(kMaxRectangles));
}

TEST(AxisRangeSteps, TableOfStepsAndPieceEntries)
{
    using K = AxisRangeStep;
    const struct {
        int32_t s, m, step;
        bool exists;
        K kind;
        int32_t base;
        bool ready;
    } cases[] = {
        {0, 0, 2, true, K::AxisPointAndLine, 4, true},
        {0, 1, 1, true, K::RangeEnd, 2, false},
        {0, 2, 2, true, K::AxisSegment, 4, true},
        {0, 3, 3, true, K::AxisSecondPoint, 5, true},
        {0, 2, 3, false, K::AxisSegment, 0, false},
        {1, 0, 0, true, K::AxisPointAndLine, 0, false},
        {1, 2, 1, true, K::RangeStart, 1, false},
        {1, 3, 3, true, K::RangeEnd, 5, true},
        {2, 0, 0, false, K::AxisSegment, 0, false},
        {0, 4, 0, false, K::AxisSegment, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.s << " " << c.m << " step " << c.step);
        AxisRangeStepPlan plan;
        ASSERT_EQ(AxisRangeStepFor(c.s, c.m, c.step, &plan), c.exists);
        if (!c.exists) continue;
        EXPECT_EQ(plan.kind, c.kind);
        EXPECT_EQ(plan.base, c.base);
        EXPECT_EQ(plan.ready, c.ready);
    }
    // The curve piece is the RangeEnd step's second entry.
    for (int32_t s : {0, 1}) {
        for (int32_t m : {0, 1, 2, 3}) {
            int32_t step = 0;
            AxisRangeStepPlan plan;
            while (AxisRangeStepFor(s, m, step, &plan) && plan.kind != AxisRangeStep::RangeEnd) {
                ++step;
            }
            EXPECT_EQ(CurvePieceEntry(s, m), plan.base + 1) << s << " " << m;
        }
    }
}

class AxisRangeToolTest : public calctest::ToolSession {
protected:
    void SetUp() override
    {
        ToolSession::SetUp();
        if (HasFatalFailure()) return;
        curve_ = Curve(Parabola());
    }

    // The start at (0, 0) and the end at (100, 100) on the curve.
    void PickRange()
    {
        EXPECT_FALSE(Click(0, 0));
        EXPECT_FALSE(Click(100, 100));
        EXPECT_EQ(a_->step, 2);
    }

    // The entries of this style word.
    std::vector<int32_t> EntriesOfStyle(StyleWord style)
    {
        std::vector<int32_t> found;
        for (int32_t e = 0; e < List().PathCount(); ++e) {
            if (List().styleWords[static_cast<std::size_t>(e)] == style) found.push_back(e);
        }
        return found;
    }

    ArtHandle curve_ = nullptr;
};

TEST_F(AxisRangeToolTest, RectanglesBetweenTheCurveAndAHorizontalLine)
{
    Select(kToolIdFunctionApproximationRectangle);
    a_->toolParams.numeric[0] = 4;
    PickRange();
    Move(50, -20);
    ASSERT_NE(a_->currentMasterRow, nullptr);
    const StyleWord line = a_->currentMasterRow[0] & 63;
    EXPECT_EQ(line, 1u);
    const std::vector<int32_t> rectangles = EntriesOfStyle(0x1fffc0 | line);
    ASSERT_EQ(rectangles.size(), 4u);
    const double tops[] = {0, 6.25, 25, 56.25};
    for (std::size_t r = 0; r < 4; ++r) {
        EXPECT_NEAR(Anchor(rectangles[r], 0).x, 25.0 * r, 1e-7);
        EXPECT_NEAR(Anchor(rectangles[r], 0).y, tops[r], 1e-7);
        EXPECT_NEAR(Anchor(rectangles[r], 2).y, -20, 1e-7);
    }
    a_->toolParams.check[0] = 1;
    Move(50, -20);
    EXPECT_EQ(EntriesOfStyle(0x1cdfc0 | line).size(), 4u);

    const std::size_t before = PathArts().size();
    EXPECT_TRUE(Click(50, -20));
    const std::vector<const hostsim::Art*> arts = PathArts();
    ASSERT_EQ(arts.size(), before + 4);
    for (std::size_t r = 0; r < 4; ++r) {
        const hostsim::Art* art = arts[before + r];
        EXPECT_TRUE(art->closed);
        ASSERT_EQ(art->segments.size(), 4u);
        EXPECT_NEAR(art->segments[0].p.y, tops[r], 1e-7);
    }
    EXPECT_EQ(a_->step, 0);
}

// A count the panel lets through that rounds below 1 or is huge (or not a number) draws no
// rectangles, quickly and with finite coordinates only.
TEST_F(AxisRangeToolTest, RectangleCountsOutsideTheRangeDrawNothing)
{
    Select(kToolIdFunctionApproximationRectangle);
    PickRange();
    for (double count : {0.0, 0.4, -2.0, 1e9, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(count);
        a_->toolParams.numeric[0] = count;
        Move(50, -20);
        EXPECT_TRUE(EntriesOfStyle(0x1fffc0 | (a_->currentMasterRow[0] & 63)).empty());
        EXPECT_TRUE(ListIsFinite());
    }
}

// The count typed into the native panel outside 1 ... 10000, or one that is no whole number, is
// named from the first pick on; the picks go through, and the last click commits nothing and
// leaves the tool at its last step. The ends of the range draw their rectangles.
TEST_F(AxisRangeToolTest, RectangleCountOutsideItsRangeIsNamed)
{
    const std::string outOfRange = "직사각형 개수가 1 이상 10000 이하여야 직사각형을 그립니다.";
    const std::string notWhole = "직사각형 개수가 정수여야 직사각형을 그립니다.";
    const struct {
        const char* count;
        std::size_t rectangles;
        const std::string* hint;  // null: drawn
    } cases[] = {
        {"0", 0, &outOfRange},   {"-3", 0, &outOfRange},    {"abc", 0, &outOfRange},
        {"", 0, &outOfRange},    {"20000", 0, &outOfRange}, {"10001", 0, &outOfRange},
        {"nan", 0, &outOfRange}, {"0.4", 0, &notWhole},     {"3.14", 0, &notWhole},
        {"1.25", 0, &notWhole},  {"10.25", 0, &notWhole},   {"-2.5", 0, &notWhole},
        {"1", 1, nullptr},       {"3.0", 3, nullptr},       {"10000", 10000, nullptr},
    };
    const auto ExpectNamed = [&](const std::string* hint) {
        EXPECT_EQ(a_->hintText == outOfRange || a_->hintText == notWhole, hint != nullptr);
        if (hint != nullptr) {
            EXPECT_EQ(a_->hintText, *hint);
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.count + "\"");
        Select(kToolIdFunctionApproximationRectangle);
        ASSERT_EQ(t_.host.ChangeToolParam(kToolParamNumber, 0, c.count), kNoErr);
        a_->showHints = 1;
        Move(0, 0);
        ExpectNamed(c.hint);
        PickRange();
        Move(50, -20);
        ExpectNamed(c.hint);
        EXPECT_TRUE(ListIsFinite());
        const std::size_t before = PathArts().size();
        const int32_t lastStep = a_->step;
        // A refused count keeps the tool at its last step; a usable one finishes the figure.
        EXPECT_EQ(Click(50, -20), c.hint == nullptr);
        EXPECT_EQ(a_->step, c.hint == nullptr ? 0 : lastStep);
        EXPECT_EQ(PathArts().size(), before + c.rectangles);
    }
}

// An axis-segment click over nothing does not advance; an option switched to a method whose
// entries are not in the list reads no point and draws no figure.
TEST_F(AxisRangeToolTest, MissingEntriesGiveNoFigure)
{
    Select(kToolIdFunctionApproximationRectangle);
    a_->toolParams.option[2] = 2;  // the axis is a segment of the drawing
    PickRange();
    Move(300, 300);
    EXPECT_EQ(a_->previewFlags.stepPreview, 0);
    EXPECT_FALSE(Click(300, 300));
    EXPECT_EQ(a_->step, 2);

    // "Two points" at step 2 reads markers 4 and 5 of which the list holds none.
    a_->toolParams.option[2] = 3;
    Move(300, 300);
    a_->toolParams.option[2] = 0;
    a_->step = 2;
    a_->figureList.Truncate(3);  // the RangeEnd marker is there, its piece is not
    ArtworkPoint pa, pb, p1, p2;
    EXPECT_FALSE(a_->ReadAxisAndRange(0, 3, &pa, &pb, &p1, &p2));
    Select(kToolIdIntegralArea);
    a_->figureList.AddPlaceholder();
    a_->step = 2;
    Move(50, -20);
    EXPECT_TRUE(ListIsFinite());
}

TEST_F(AxisRangeToolTest, IntegralRegionBehindTheArt)
{
    Select(kToolIdIntegralArea);
    PickRange();
    Move(50, -20);
    const std::vector<int32_t> regions = EntriesOfStyle(0x14dfff);
    ASSERT_EQ(regions.size(), 1u);
    const int32_t r = regions[0];
    const auto i = static_cast<std::size_t>(r);
    ASSERT_EQ(List().pointCounts[i], 4);
    const ArtworkPoint want[] = {{0, 0}, {100, 100}, {100, -20}, {0, -20}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(Anchor(r, k).x, want[k].x, 1e-7);
        EXPECT_NEAR(Anchor(r, k).y, want[k].y, 1e-7);
    }
    EXPECT_EQ(List().containerWords[i], 0x60000);
    EXPECT_EQ(List().referenceArts[i], curve_);
    EXPECT_TRUE(SameColor(List().fillColors[i], PreviewColorFill));

    EXPECT_TRUE(Click(50, -20));
    const std::vector<const hostsim::Art*> arts = PathArts();
    ASSERT_EQ(arts.size(), 2u);
    EXPECT_EQ(arts[1], t_.host.FindArt(curve_)) << "the region goes behind the curve";
    const hostsim::Art* region = arts[0];
    EXPECT_TRUE(region->closed);
    EXPECT_TRUE(region->style.fillPaint);
    EXPECT_FALSE(region->style.strokePaint);
    ASSERT_EQ(region->segments.size(), 4u);
    // Along the curve from P1 to P2: the handles are the curve's own.
    EXPECT_NEAR(region->segments[0].out.x, 100.0 / 3, 1e-7);
    EXPECT_NEAR(region->segments[1].in.y, 100.0 / 3, 1e-7);
}

TEST_F(AxisRangeToolTest, IntegralRegionOfAnEmptyStretchHoldsTheFeetOnly)
{
    Select(kToolIdIntegralArea);
    Click(50, 25);
    Click(50, 25);
    Move(0, -20);
    const std::vector<int32_t> regions = EntriesOfStyle(0x14dfff);
    ASSERT_EQ(regions.size(), 1u);
    ASSERT_EQ(List().pointCounts[static_cast<std::size_t>(regions[0])], 2);
    EXPECT_NEAR(Anchor(regions[0], 0).x, 50, 1e-7);
    EXPECT_NEAR(Anchor(regions[0], 1).y, -20, 1e-7);
}

// "Two points": a slanted axis; the sides from P2 and P1 meet it at right angles.
TEST_F(AxisRangeToolTest, IntegralRegionOverASlantedAxis)
{
    Select(kToolIdIntegralArea);
    a_->toolParams.option[1] = 3;
    PickRange();
    EXPECT_FALSE(Click(0, -40));
    Move(200, 0);
    const std::vector<int32_t> regions = EntriesOfStyle(0x14dfff);
    ASSERT_EQ(regions.size(), 1u);
    const int32_t r = regions[0];
    const int32_t n = List().pointCounts[static_cast<std::size_t>(r)];
    ASSERT_EQ(n, 4);
    const ArtworkPoint along{200, 40};
    const ArtworkPoint p1 = Anchor(r, 0), p2 = Anchor(r, 1), f2 = Anchor(r, 2), f1 = Anchor(r, 3);
    EXPECT_NEAR((p2.x - f2.x) * along.x + (p2.y - f2.y) * along.y, 0, 1e-6);
    EXPECT_NEAR((p1.x - f1.x) * along.x + (p1.y - f1.y) * along.y, 0, 1e-6);
    EXPECT_GT(std::fabs(f2.y - f1.y), 1.0) << "the feet lie on the slanted axis";
    EXPECT_TRUE(Click(200, 0));
}

}  // namespace
