/*
 * Tests the preview of the selection as it would look under a transform matrix. FillShade picks
 * one of four preview colours by how dark a fill is. DrawTransformedSelection sends each selected
 * path through the host's drawing calls and invalidates the mapped bounds of what it drew. Text
 * frames are outlined into per-glyph contour groups that are cached and removed from the document
 * again. The fixture installs the annotator suite, and each Draw clears the host's drawing and
 * invalidation logs first, so a test sees exactly one draw's calls.
 */
#include "annotator/TransformedSelection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "figuresdemo/FigureStage.h"
#include "support/TestValues.h"

namespace {

Color Gray(double g) { return hostsim::GrayColor(g); }
Color Rgb(double r, double g, double b) { return hostsim::ThreeColor(r, g, b); }

// A fill-only style: the stroke stays off, so each filled square yields a single fill call.
PathStyle Filled(const Color& fill)
{
    PathStyle s;
    s.fillPaint = true;
    s.fill.color = fill;
    return s;
}

// A closed square path with its lower-left corner at (x, y).
std::vector<PathSegment> Square(double x, double y, double side)
{
    std::vector<PathSegment> s;
    for (const ArtworkPoint p : {ArtworkPoint{x, y}, ArtworkPoint{x + side, y},
                                 ArtworkPoint{x + side, y + side}, ArtworkPoint{x, y + side}})
        s.push_back({p, p, p, true});
    return s;
}

TEST(FillShade, ByTheDarknessOfTheFill)
{
    struct ShadeCase {
        std::string name;
        Color color;
        RgbColor shade;
    };
    Color other;
    other.kind = kOtherColor;
    // The gray value counts darkness (0 white, 1 black). The shade boundaries lie between 0.25 and
    // 0.3, between 0.55 and 0.6, and between 0.8 and 1, and only full black takes the commit
    // colour. Magenta and the kOtherColor case show that colours without a darkness reading fall
    // back to the lightest shade.
    const ShadeCase cases[] = {
        {"gray 0 (white)", Gray(0), PreviewColorFill},
        {"gray 0.25", Gray(0.25), PreviewColorFill},
        {"gray 0.3", Gray(0.3), PreviewColorFillMid},
        {"gray 0.55", Gray(0.55), PreviewColorFillMid},
        {"gray 0.6", Gray(0.6), PreviewColorFillDark},
        {"gray 0.8", Gray(0.8), PreviewColorFillDark},
        {"gray 1 (black)", Gray(1), PreviewColorCommit},
        {"RGB white", Rgb(1, 1, 1), PreviewColorFill},
        {"RGB black", Rgb(0, 0, 0), PreviewColorCommit},
        // cube root of 0.5 * 0.5 * 0.5 = 0.5
        {"RGB mid gray", Rgb(0.5, 0.5, 0.5), PreviewColorFillMid},
        {"CMYK black 0.7", hostsim::ProcessColor(0, 0, 0, 0.7), PreviewColorFillDark},
        {"CMYK rich black", hostsim::ProcessColor(1, 1, 1, 0), PreviewColorCommit},
        {"CMYK magenta", hostsim::ProcessColor(0, 1, 0, 0), PreviewColorFill},
        {"pattern or spot", other, PreviewColorFill},
    };
    for (const ShadeCase& c : cases) EXPECT_TRUE(SameColor(FillShade(c.color), c.shade)) << c.name;
}

// The figure stage with the annotator suite, so that invalidations reach the host's record.
class TransformedSelectionTest : public ::testing::Test {
protected:
    TransformedSelectionTest()
    {
        // Invalidations reach the host's record only through this suite pointer. The destructor
        // sets it back to null so that it does not outlive the stage.
        sAnnotator = hostsim::HostApp::Suite<AnnotatorSuite>();
        message.drawer = stage.host.ToHandle<AnnotatorDrawerHandle>(stage.doc().id);
    }
    ~TransformedSelectionTest() override { sAnnotator = nullptr; }

    Annotator& A() { return *stage.annotator; }
    ArtHandle AddPath(const std::vector<PathSegment>& segments, const PathStyle& style,
                      bool selected = true)
    {
        return stage.host.AddPath(segments, true, style, selected);
    }
    hostsim::ObjectId Id(ArtHandle art) { return stage.host.IdOfArt(art); }

    // One draw of the selection mapped by the matrix: the drawing calls it made.
    std::vector<hostsim::DrawCall> Draw(const TransformMatrix& matrix)
    {
        // Both logs are cleared, so the returned calls and invalidatedRects describe this draw
        // alone.
        stage.host.drawing.clear();
        stage.host.invalidatedRects.clear();
        A().DrawTransformedSelection(&message, matrix);
        return stage.host.drawing;
    }
    ViewPoint View(double x, double y)
    {
        return hostsim::ArtworkToView(stage.doc().view, ArtworkPoint{x, y});
    }
    // The view rectangle of an artwork rectangle.
    ViewRect ViewOf(const ArtworkRect& r)
    {
        const ViewPoint a = View(r.left, r.top);
        const ViewPoint b = View(r.right, r.bottom);
        return {a.x, a.y, b.x, b.y};
    }

    figuresdemo::FigureStage stage;
    AnnotatorMessage message;
};

bool SameView(const ViewPoint& a, const ViewPoint& b) { return a.x == b.x && a.y == b.y; }
bool Contains(const ViewRect& outer, const ViewPoint& p)
{
    return outer.left <= p.x && p.x <= outer.right && outer.top <= p.y && p.y <= outer.bottom;
}

TEST_F(TransformedSelectionTest, FillsEachShapeInTheShadeOfItsPaint)
{
    const TransformMatrix move{1, 0, 0, 1, 100, 0};
    // With nothing selected there is neither a drawing call nor an invalidation.
    EXPECT_TRUE(Draw(move).empty()) << "nothing selected";
    EXPECT_TRUE(stage.host.invalidatedRects.empty());

    AddPath(Square(0, 0, 20), Filled(Gray(1)));
    std::vector<hostsim::DrawCall> calls = Draw(move);
    ASSERT_EQ(calls.size(), 1u) << "a black fill and no stroke";
    EXPECT_EQ(calls[0].op, "bezier");
    EXPECT_TRUE(calls[0].fill);
    EXPECT_TRUE(SameColor(calls[0].color, PreviewColorCommit));
    EXPECT_TRUE(SameView(calls[0].start, View(100, 0))) << "100 points to the right";
    // Each closed segment contributes three points (out handle, in handle, anchor), so 4 sides
    // give 12. Index 2 is the second anchor, and indices 10 and 11 close back onto the first
    // anchor.
    ASSERT_EQ(calls[0].points.size(), 12u) << "four segments of a closed path";
    EXPECT_TRUE(SameView(calls[0].points[2], View(120, 0)));
    EXPECT_TRUE(SameView(calls[0].points[10], View(100, 0))) << "the first anchor's in handle";
    EXPECT_TRUE(SameView(calls[0].points[11], View(100, 0)));

    // Deselecting the black square leaves only the white one, so the single call's colour belongs
    // to the white fill.
    stage.host.SelectNone();
    AddPath(Square(0, 0, 20), Filled(Rgb(1, 1, 1)));
    calls = Draw(move);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(SameColor(calls[0].color, PreviewColorFill)) << "a white fill";
}

TEST_F(TransformedSelectionTest, StrokesScaleWithTheZoomAndHolesStayWhite)
{
    // A dashed stroke of width 2 with dashes 4, 2 at zoom 0.5 is 1 pixel wide with dashes 2, 1.
    PathStyle dashed;
    dashed.strokePaint = true;
    dashed.stroke.color = Gray(1);
    dashed.stroke.width = 2;
    dashed.stroke.dash.length = 2;
    dashed.stroke.dash.array[0] = 4;
    dashed.stroke.dash.array[1] = 2;
    AddPath(Square(0, 0, 20), dashed);
    // Width and dash lengths are multiplied by the zoom: 2 * 0.5 = 1 and {4, 2} * 0.5 = {2, 1}.
    A().zoom = 0.5;
    std::vector<hostsim::DrawCall> calls = Draw(TransformMatrix{});
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].fill);
    EXPECT_TRUE(SameColor(calls[0].color, PreviewColorCommit));
    EXPECT_EQ(calls[0].width, 1.0);
    EXPECT_TRUE(calls[0].dashed);
    EXPECT_EQ(calls[0].dashes, (std::vector<float>{2, 1}));

    // A ring: a compound path whose inner square comes first. The outer one is drawn first in
    // its shade and stroked; the inner one after it, filled white and not stroked.
    stage.host.SelectNone();
    PathStyle ring = Filled(Gray(0.4));
    ring.strokePaint = true;
    ring.stroke.color = Gray(1);
    ring.stroke.width = 1;
    // Both squares are added unselected, so that selecting the compound afterwards is the only
    // thing that selects them.
    const ArtHandle inner = AddPath(Square(5, 5, 10), ring, false);
    const ArtHandle outer = AddPath(Square(0, 0, 20), ring, false);
    std::string error;
    const hostsim::ObjectId compound =
        stage.host.Combine(hostsim::ArtKind::Compound, {Id(inner), Id(outer)}, &error);
    // Combine returns 0 on failure and explains why in error.
    ASSERT_NE(compound, 0u) << error;
    stage.host.SelectById(compound);
    calls = Draw(TransformMatrix{});
    // Three calls: the outer square's fill in the mid shade, its stroke, and the inner square's
    // hole fill, which carries no stroke. The (0, 0) and (5, 5) starts show the default matrix
    // leaves points in place.
    ASSERT_EQ(calls.size(), 3u) << "compound and paths are all selected, drawn once";
    EXPECT_TRUE(calls[0].fill);
    EXPECT_TRUE(SameColor(calls[0].color, PreviewColorFillMid));
    EXPECT_TRUE(SameView(calls[0].start, View(0, 0)));
    EXPECT_FALSE(calls[1].fill);
    EXPECT_TRUE(calls[2].fill);
    EXPECT_TRUE(SameColor(calls[2].color, PreviewColorHole));
    EXPECT_TRUE(SameView(calls[2].start, View(5, 5)));
}

TEST_F(TransformedSelectionTest, InvalidatesTheMappedBoundsOfWhatItDraws)
{
    AddPath(Square(0, 0, 20), Filled(Gray(1)));
    const ArtHandle excluded = AddPath(Square(200, 0, 20), Filled(Gray(1)));
    A().outlineCache.excludedArts.push_back(excluded);
    // A quarter turn about the origin, then 50 up: the square goes to [-20, 0] x [50, 70].
    const TransformMatrix turn{0, 1, -1, 0, 0, 50};
    const std::vector<hostsim::DrawCall> calls = Draw(turn);
    ASSERT_EQ(calls.size(), 1u) << "the excluded square is not drawn";
    ASSERT_EQ(stage.host.invalidatedRects.size(), 1u);
    const ViewRect box = stage.host.invalidatedRects[0];
    const ViewRect expected = ViewOf({-30, 80, 10, 40});
    EXPECT_EQ(box.left, expected.left);
    EXPECT_EQ(box.top, expected.top);
    EXPECT_EQ(box.right, expected.right);
    EXPECT_EQ(box.bottom, expected.bottom);
    // The excluded square (200..220, 0..20) would map to x' in [-20, 0] and y' in [250, 270]; (0,
    // 250) is one of its corners.
    EXPECT_FALSE(Contains(box, View(0, 250))) << "where the excluded square would go";

    // A matrix that is not finite draws and invalidates nothing.
    EXPECT_TRUE(Draw(TransformMatrix{kNaN, 0, 0, 1, 0, 0}).empty());
    EXPECT_TRUE(stage.host.invalidatedRects.empty());
}

TEST_F(TransformedSelectionTest, OutlinesATextFrameOnceAndLeavesNoOutlineInTheDocument)
{
    const ArtHandle text = stage.host.AddPointText({10, 20}, u"o");
    stage.host.SelectById(Id(text));
    // A change made earlier in the same context must outlive the outline's removal.
    stage.host.OpenUndoContext();
    const ArtHandle earlier = AddPath(Square(300, 300, 5), Filled(Gray(1)), false);
    const std::size_t arts = stage.ArtCount();

    std::vector<hostsim::DrawCall> calls = Draw(TransformMatrix{1, 0, 0, 1, 0, 100});
    ASSERT_EQ(A().outlineCache.outlines.count(text), 1u);
    const std::vector<OutlineContourGroup>& groups = A().outlineCache.outlines[text];
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].size(), 2u) << "the inner box and, last, the outer one";
    EXPECT_LT(groups[0][1].bounds.left, groups[0][0].bounds.left);
    // The outer contour first, in the darkest shade, then the counter as a hole.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(SameColor(calls[0].color, PreviewColorCommit));
    // The outer contour starts at the text origin (10, 20), moved 100 up by the matrix.
    EXPECT_TRUE(SameView(calls[0].start, View(10, 120)));
    EXPECT_TRUE(SameColor(calls[1].color, PreviewColorHole));
    EXPECT_TRUE(calls[0].fill && calls[1].fill);

    EXPECT_EQ(stage.ArtCount(), arts) << "no outline group stays";
    EXPECT_NE(stage.host.FindArt(earlier), nullptr) << "the earlier change stays";

    // The second draw serves the cache: no new outline (the next art id follows directly).
    const hostsim::ObjectId before = Id(AddPath(Square(0, 0, 1), Filled(Gray(0)), false));
    calls = Draw(TransformMatrix{});
    EXPECT_EQ(calls.size(), 2u);
    const hostsim::ObjectId after = Id(AddPath(Square(0, 0, 1), Filled(Gray(0)), false));
    EXPECT_EQ(after, before + 1);
}

TEST_F(TransformedSelectionTest, GroupsTheContoursOfEachGlyphByContainment)
{
    // "oxA": three glyph shapes; o and A with a counter, x without.
    const ArtHandle text = stage.host.AddPointText({0, 0}, u"o xA");
    A().CacheArtOutline(text);
    const std::vector<OutlineContourGroup>& groups = A().outlineCache.outlines[text];
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].size(), 2u);
    EXPECT_EQ(groups[1].size(), 1u);
    EXPECT_EQ(groups[2].size(), 2u);
    // Each group ends with its enclosing contour; every contour's left and top lie inside that
    // last one's bounds.
    for (const OutlineContourGroup& group : groups) {
        const ArtworkRect& outer = group.back().bounds;
        for (const OutlineContour& c : group) {
            EXPECT_EQ(c.segments.size(), 4u);
            EXPECT_LE(outer.left, c.bounds.left);
            EXPECT_GE(outer.top, c.bounds.top);
        }
    }
    // Anything but a text frame is left alone.
    const ArtHandle path = AddPath(Square(0, 0, 1), Filled(Gray(0)), false);
    // A path is not a text frame, so no cache entry is created for it.
    A().CacheArtOutline(path);
    EXPECT_EQ(A().outlineCache.outlines.count(path), 0u);
}

}  // namespace
