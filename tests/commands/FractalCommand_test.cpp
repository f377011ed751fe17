// The fractal command: its guides, its matrices level by level, the bound on copies and the
// sample guides, on the figure stage.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "expression/Expression.h"
#include "figuresdemo/FigureStage.h"
#include "support/TestValues.h"

namespace {

// The fractal command's index, passed both when setting its fields and when running it.
constexpr int32_t kFractal = 7;

using hostsim::Art;

class FractalTest : public ::testing::Test {
protected:
    // Each test starts from a freshly built catalogue and expression tables, so fields compiled by
    // one test's runs cannot see another test's state.
    FractalTest()
    {
        BuildCatalog();
        InitExprTables();
    }

    Sorvane& plugin() { return stage.plugin; }
    // Reads the stage list on every call, so a Clear or a later run is seen through the same
    // accessor.
    std::vector<TransformMatrix>& matrices() { return stage.list().copyMatrices; }

    // Adds a selected, open, two-anchor straight path of stroke width 1; a path of this shape is
    // the only kind that can serve as a guide.
    ArtHandle Segment(ArtworkPoint a, ArtworkPoint b, const Color& stroke)
    {
        return stage.host.AddStraightPath({a, b}, false, hostsim::StrokeStyleOf(stroke, 1), true);
    }
    ArtHandle Pink(ArtworkPoint a, ArtworkPoint b)
    {
        // Pink paths (magenta 1) act as the base.
        return Segment(a, b, hostsim::ProcessColor(0, 1, 0, 0));
    }
    ArtHandle Yellow(ArtworkPoint a, ArtworkPoint b)
    {
        // Yellow paths (yellow 1) act as placings.
        return Segment(a, b, hostsim::ProcessColor(0, 0, 1, 0));
    }
    // A closed three-anchor path is never a guide, so it always stays part of the figure.
    ArtHandle Figure()
    {
        return stage.host.AddStraightPath({{0, 0}, {50, 80}, {100, 0}}, true,
                                          hostsim::BlackStroke(1), true);
    }
    // The levels field compiled as the executor compiles it (the executor runs no body when it
    // fails), then the body.
    void Run(const std::string& levels, int32_t commit)
    {
        figuresdemo::SetCommandFields(plugin(), kPlane, kFractal, {levels});
        // With commit 0 the run only previews: it adds no art and records no input error. With 1
        // it may add samples, delete the base or record errors.
        plugin().RunFractal(kPlane, kFractal, commit);
    }

    figuresdemo::FigureStage stage;
};

// Compares all six entries to within 1e-12 and names the matrix in each failure message.
void ExpectMatrix(const TransformMatrix& m, const TransformMatrix& want, const std::string& name)
{
    EXPECT_NEAR(m.a, want.a, 1e-12) << name;
    EXPECT_NEAR(m.b, want.b, 1e-12) << name;
    EXPECT_NEAR(m.c, want.c, 1e-12) << name;
    EXPECT_NEAR(m.d, want.d, 1e-12) << name;
    EXPECT_NEAR(m.tx, want.tx, 1e-12) << name;
    EXPECT_NEAR(m.ty, want.ty, 1e-12) << name;
}

TEST_F(FractalTest, LevelsAppendEachPreviousMatrixFollowedByEachPlacing)
{
    Figure();
    const ArtHandle base = Pink({0, 0}, {100, 0});
    const ArtHandle left = Yellow({0, 0}, {50, 0});
    const ArtHandle right = Yellow({50, 0}, {100, 0});
    Run("2", 0);
    ASSERT_EQ(matrices().size(), 6u);
    // Level 2 applies each level-1 matrix, then each placing. For example, 0.5x+50 followed by
    // 0.5x gives 0.25x+25, which is entry 4.
    const double tx[6] = {0, 50, 0, 50, 25, 75};
    for (std::size_t i = 0; i < 6; ++i) {
        const double k = i < 2 ? 0.5 : 0.25;
        ExpectMatrix(matrices()[i], {k, 0, 0, k, tx[i], 0}, "matrix " + std::to_string(i));
    }
    // Guides are kept out of the outline cache, with the placings in order and the base last.
    EXPECT_EQ(stage.annotator->outlineCache.excludedArts,
              (std::vector<ArtHandle>{left, right, base}));

    struct Levels {
        std::string text;
        std::size_t count;
    };
    // The inputs 0, x and -3 each still yield one level of two copies. 1+2 evaluates to three
    // levels, 2+4+8 = 14, and eight levels give 2^9-2 = 510.
    for (const Levels& l : {Levels{"1", 2}, Levels{"0", 2}, Levels{"x", 2}, Levels{"-3", 2},
                            Levels{"1+2", 14}, Levels{"8", 510}}) {
        Run(l.text, 0);
        EXPECT_EQ(matrices().size(), l.count) << l.text;
    }
}

TEST_F(FractalTest, PlacingsTurnAndScaleTheFigure)
{
    Figure();
    Pink({0, 0}, {100, 0});
    Yellow({100, 0}, {0, 0});  // reversed: half a turn
    Yellow({0, 0}, {0, 200});  // twice as long, a quarter turn
    Run("1", 0);
    ASSERT_EQ(matrices().size(), 2u);
    ExpectMatrix(matrices()[0], {-1, 0, 0, -1, 100, 0}, "reversed");
    // The quarter-turn placing carries the base end (100, 0) to (0, 200).
    ExpectMatrix(matrices()[1], {0, 2, -2, 0, 0, 0}, "doubled and turned");
}

TEST_F(FractalTest, OnlyStraightTwoAnchorPathsAreGuides)
{
    const ArtHandle bent = stage.host.AddStraightPath(
        {{0, 0}, {50, 50}, {100, 0}}, false,
        hostsim::StrokeStyleOf(hostsim::ProcessColor(0, 0, 1, 0), 1), true);
    const ArtHandle curved = stage.host.AddPath(
        {{{0, 0}, {0, 0}, {10, 10}, false}, {{100, 0}, {90, 10}, {100, 0}, false}}, false,
        hostsim::StrokeStyleOf(hostsim::ProcessColor(0, 1, 0, 0), 1), true);
    // Coincident ends give no direction, so this pink path cannot be the base and the later one is
    // taken instead.
    const ArtHandle empty = Pink({7, 7}, {7, 7});  // length 0: no base
    const ArtHandle base = Pink({0, 0}, {100, 0});
    const ArtHandle second = Pink({0, 0}, {10, 0});  // after the base: part of the figure
    const ArtHandle placing = Yellow({0, 0}, {50, 0});
    Run("1", 0);
    // Only the straight two-anchor yellow path is a placing, which leaves one level with a single
    // copy.
    ASSERT_EQ(matrices().size(), 1u);
    ExpectMatrix(matrices()[0], {0.5, 0, 0, 0.5, 0, 0}, "the first base of some length");
    const std::vector<ArtHandle>& excluded = stage.annotator->outlineCache.excludedArts;
    EXPECT_EQ(excluded, (std::vector<ArtHandle>{placing, base}));
    for (ArtHandle figure : {bent, curved, empty, second})
        EXPECT_EQ(std::count(excluded.begin(), excluded.end(), figure), 0);
}

TEST_F(FractalTest, MoreThanTenThousandCopiesAreRefused)
{
    Figure();
    const ArtHandle base = Pink({0, 0}, {100, 0});
    const ArtHandle placing = Yellow({0, 0}, {50, 0});
    Yellow({50, 0}, {100, 0});
    Yellow({25, 40}, {75, 40});
    // Three half-size placings make each level three times the last.
    Run("8", 0);  // 3 + 9 + ... + 6561 = 9840
    EXPECT_EQ(matrices().size(), 9840u);

    const std::string message = "parameterValue1: 복사본이 10000개를 넘습니다.";
    // Nine levels would add 19683 copies. Both of these inputs are refused whole, leaving the
    // matrix list empty.
    for (const std::string& levels : {std::string("9"), std::string("1000000")}) {
        stage.list().Clear();
        Run(levels, 0);
        EXPECT_TRUE(matrices().empty()) << levels;
        EXPECT_EQ(stage.list().messageLines1, std::vector<std::string>{message}) << levels;
        EXPECT_TRUE(plugin().commandInputErrors.empty()) << "a preview reports no input error";
    }
    Run("1000000", 1);
    // A committing run records the levels text followed by the message in parentheses.
    EXPECT_EQ(plugin().commandInputErrors, std::vector<std::string>{"1000000(" + message + "\n)"});
    // The figure and the four guides remain.
    EXPECT_EQ(stage.ArtCount(), 5u) << "no copy, no sample";

    // One placing: as many copies as levels.
    stage.host.SelectNone();
    sArt->SetArtUserAttr(base, kArtSelected, kArtSelected);
    sArt->SetArtUserAttr(placing, kArtSelected, kArtSelected);
    // With one placing each level adds one copy, so 10000 copies is still allowed and 10001 is
    // not.
    Run("10000", 0);
    EXPECT_EQ(matrices().size(), 10000u);
    Run("10001", 0);
    EXPECT_TRUE(matrices().empty());
}

TEST_F(FractalTest, MissingGuidesGiveSamplesOnACommittingRunOnly)
{
    // The view centre is (300, 400); stdLength 75.
    const ArtHandle figure = Figure();
    Run("2", 0);
    EXPECT_EQ(stage.ArtCount(), 1u) << "a preview adds nothing";
    Run("2", 1);
    // Neither guide exists, so the commit adds one pink and one yellow sample, placed 56.25 to
    // either side of the view centre.
    ASSERT_EQ(stage.ArtCount(), 3u);
    const Art* pink = stage.TopArts()[1];
    const Art* yellow = stage.TopArts()[2];
    EXPECT_EQ(pink->segments[0].p.x, 300 - 56.25);
    EXPECT_EQ(pink->segments[1].p.x, 375 - 56.25);
    EXPECT_EQ(pink->segments[1].p.y, 475);
    EXPECT_EQ(yellow->segments[0].p.x, 300 + 56.25);
    EXPECT_EQ(pink->style.stroke.color.magenta, 1);
    EXPECT_EQ(yellow->style.stroke.color.yellow, 1);
    EXPECT_TRUE(pink->style.strokePaint);
    EXPECT_FALSE(pink->style.fillPaint);

    // Only the base missing: one pink sample at the view centre.
    stage.host.SelectNone();
    sArt->SetArtUserAttr(figure, kArtSelected, kArtSelected);
    Yellow({0, 0}, {50, 0});
    // Only the figure and the new yellow path are selected, so only a base sample is added. The
    // count becomes the earlier three arts, plus the placing, plus this sample.
    Run("2", 1);
    ASSERT_EQ(stage.ArtCount(), 5u);
    const Art* sample = stage.TopArts()[4];
    EXPECT_EQ(sample->segments[0].p.x, 300);
    EXPECT_EQ(sample->segments[0].p.y, 400);
    EXPECT_EQ(sample->style.stroke.color.magenta, 1);
}

TEST_F(FractalTest, RemovingTheBaseDeletesItOnlyOnACommittingRun)
{
    Figure();
    const ArtHandle base = Pink({0, 0}, {100, 0});
    const ArtHandle placing = Yellow({0, 0}, {50, 0});
    // Turns on the option that removes the base.
    plugin().checkValue[kPlane][kFractal][0] = 1;
    Run("1", 0);
    EXPECT_NE(stage.ArtOf(base), nullptr);
    EXPECT_EQ(stage.annotator->outlineCache.excludedArts, (std::vector<ArtHandle>{placing, base}));
    // The committing run deletes the base while still computing the copy from it.
    Run("1", 1);
    EXPECT_EQ(stage.ArtOf(base), nullptr);
    EXPECT_EQ(stage.annotator->outlineCache.excludedArts, std::vector<ArtHandle>{placing});
    EXPECT_EQ(matrices().size(), 1u);
}

}  // namespace
