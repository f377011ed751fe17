#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "figuresdemo/FigureStage.h"
#include "support/TestValues.h"

namespace {

// The figure stage with the annotator suite, a selected black square and one figure entry.
class CommandPreviewTest : public ::testing::Test {
protected:
    CommandPreviewTest()
    {
        sAnnotator = hostsim::HostApp::Suite<AnnotatorSuite>();
        message.drawer = stage.host.ToHandle<AnnotatorDrawerHandle>(stage.doc().id);
        PathStyle black;
        black.fillPaint = true;
        black.fill.color.kind = kGrayColor;
        black.fill.color.gray = 1.0;
        stage.host.AddStraightPath({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, black, true);
        A().previewBounds = {1000, 2000, 1100, 1900};
        A().figureList.AddSegment(0, 0, 50, 50, 0x103ffc0, 0, BlackColor, NoArrowheads);
    }
    ~CommandPreviewTest() override { sAnnotator = nullptr; }

    Annotator& A() { return *stage.annotator; }
    ViewPoint View(double x, double y)
    {
        return hostsim::ArtworkToView(stage.doc().view, ArtworkPoint{x, y});
    }
    // How often the last draw invalidated the rectangle.
    int Invalidations(const ArtworkRect& bounds)
    {
        const ViewPoint a = View(bounds.left, bounds.top);
        const ViewPoint b = View(bounds.right, bounds.bottom);
        int count = 0;
        for (const ViewRect& r : stage.host.invalidatedRects)
            count += r.left == a.x && r.top == a.y && r.right == b.x && r.bottom == b.y;
        return count;
    }
    void Clear()
    {
        stage.host.drawing.clear();
        stage.host.invalidatedRects.clear();
    }

    figuresdemo::FigureStage stage;
    AnnotatorMessage message;
};

TEST_F(CommandPreviewTest, DrawsEachCopyOfTheSelectionThenTheFigures)
{
    A().figureList.copyMatrices = {{1, 0, 0, 1, 100, 0}, {1, 0, 0, 1, 0, 100}};
    Clear();
    EXPECT_EQ(A().DrawCommandPreview(&message), kNoErr);
    const std::vector<hostsim::DrawCall>& calls = stage.host.drawing;
    ASSERT_EQ(calls.size(), 3u);
    const auto startsAt = [&](std::size_t i, double x, double y) {
        const ViewPoint v = View(x, y);
        return calls[i].start.x == v.x && calls[i].start.y == v.y;
    };
    EXPECT_TRUE(startsAt(0, 100, 0)) << "the first matrix first";
    EXPECT_TRUE(startsAt(1, 0, 100));
    EXPECT_TRUE(startsAt(2, 0, 0)) << "the figure list last";
    EXPECT_TRUE(SameColor(calls[2].color, PreviewColorGuide));

    // The piecewise preview draws the figure list alone.
    Clear();
    EXPECT_EQ(A().DrawPiecewisePreview(&message), kNoErr);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(startsAt(0, 0, 0));
}

// previewBounds (what the previous draw drew) is invalidated once for each change of the zoom;
// a zoom that is not a number counts as a change every time.
TEST_F(CommandPreviewTest, AZoomChangeInvalidatesThePreviewOnce)
{
    struct Step {
        double zoom;
        int invalidations;
    };
    const Step steps[] = {{1, 1}, {1, 0}, {2, 1}, {2, 0}, {kNaN, 1}, {kNaN, 1}, {2, 1}, {2, 0}};
    for (const bool piecewise : {false, true}) {
        A().lastZoom = -1.0;
        int n = 0;
        for (const Step& s : steps) {
            A().zoom = s.zoom;
            const ArtworkRect before = A().previewBounds;
            Clear();
            if (piecewise)
                A().DrawPiecewisePreview(&message);
            else
                A().DrawCommandPreview(&message);
            EXPECT_EQ(Invalidations(before), s.invalidations)
                << (piecewise ? "piecewise" : "command") << " step " << n;
            ++n;
        }
    }
}

void ExpectBounds(const ArtworkRect& r, const ArtworkRect& expected, const char* what)
{
    EXPECT_DOUBLE_EQ(r.left, expected.left) << what;
    EXPECT_DOUBLE_EQ(r.top, expected.top) << what;
    EXPECT_DOUBLE_EQ(r.right, expected.right) << what;
    EXPECT_DOUBLE_EQ(r.bottom, expected.bottom) << what;
}

// After a draw previewBounds holds what it drew, grown by 10: the mapped copies of the selected
// square, the figure entries and room for a label's text (16 view pixels a character in the
// preset font); all zero when the draw drew nothing.
TEST_F(CommandPreviewTest, PreviewBoundsHoldWhatTheDrawDrew)
{
    A().figureList.copyMatrices = {{1, 0, 0, 1, 100, 0}, {1, 0, 0, 1, 0, 100}};
    A().DrawCommandPreview(&message);
    // Copies: [100, 110] x [0, 10] and [0, 10] x [100, 110]; the segment (0, 0) to (50, 50).
    ExpectBounds(A().previewBounds, {-10, 120, 120, -10}, "copies and a segment");

    A().DrawPiecewisePreview(&message);
    ExpectBounds(A().previewBounds, {-10, 60, 60, -10}, "the segment alone");

    A().figureList.AddLabel("abc", 200, 300, 12, 1, 0, nullptr, nullptr, "");
    A().DrawPiecewisePreview(&message);
    // The label: 184 to 200 + 4 * 16 across, 284 to 332 up.
    ExpectBounds(A().previewBounds, {-10, 342, 274, -10}, "with a label");

    A().figureList.Clear();
    A().figureList.copyMatrices.clear();
    A().DrawCommandPreview(&message);
    ExpectBounds(A().previewBounds, {0, 0, 0, 0}, "nothing drawn");
}

}  // namespace
