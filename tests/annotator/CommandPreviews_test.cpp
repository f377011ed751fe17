#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "figuresdemo/FigureStage.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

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
    // How often the last draw invalidated previewBounds.
    int PreviewBoundsInvalidations()
    {
        const ViewPoint a = View(1000, 2000);
        const ViewPoint b = View(1100, 1900);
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

// previewBounds is invalidated once for each change of the zoom; a zoom that is not a number
// counts as a change every time.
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
            Clear();
            if (piecewise)
                A().DrawPiecewisePreview(&message);
            else
                A().DrawCommandPreview(&message);
            EXPECT_EQ(PreviewBoundsInvalidations(), s.invalidations)
                << (piecewise ? "piecewise" : "command") << " step " << n;
            ++n;
        }
    }
}

}  // namespace
