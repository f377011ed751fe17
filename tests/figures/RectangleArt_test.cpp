// Rectangle art in the line style of the dot border, painted as asked.

#include <gtest/gtest.h>

#include "figuresdemo/FigureStage.h"
#include "hostsim/DocumentSet.h"

namespace {

// dotBorder picks the stroke width from the stage's solid widths: slot 0 gives 3, 1 gives 2, 3
// gives 0.5 and 4 gives 0.3. The width is set even when the stroke is not painted. Slot 42 keeps
// the new path's width of 1. MakeRectangleArt(10, 40, 30, 20, …) lays anchors out as (left, top),
// (left, bottom), (right, bottom), (right, top).
TEST(RectangleArt, CornersStyleAndPaint)
{
    struct Case {
        const char* name;
        int32_t dotBorder;
        bool centreVisible;
        bool strokePaint;
        bool fillPaint;
        double strokeWidth;  // expected
    };
    // The stage's solid widths are 3, 2, 1, 0.5, 0.3; a new path's stroke is 1 point wide.
    const Case cases[] = {
        {"stroked and filled", 1, true, true, true, 2.0},
        {"filled only", 0, false, false, true, 3.0},
        {"stroked only", 4, true, true, false, 0.3},
        {"neither (a clip rectangle)", 3, false, false, false, 0.5},
        {"a dot border outside the styles", 42, false, true, true, 1.0},
    };
    // The second field is the overprint flag: set for the stroke record, clear for the fill.
    const FillStyle stroke{hostsim::ProcessColor(0, 1, 0, 0), true};
    const FillStyle fill{hostsim::ProcessColor(0.1, 0.2, 0.3, 0.4), false};
    for (const Case& c : cases) {
        // A fresh stage per case keeps each case's dotBorder and art from carrying over to the
        // next.
        figuresdemo::FigureStage f;
        f.plugin.styleSettings.dotBorder = c.dotBorder;
        ArtHandle handle = nullptr;
        f.plugin.MakeRectangleArt(10, 40, 30, 20, &handle, c.centreVisible, c.strokePaint, stroke,
                                  c.fillPaint, fill);
        const hostsim::Art* art = f.ArtOf(handle);
        ASSERT_NE(art, nullptr) << c.name;
        EXPECT_EQ(f.TopArts().back(), art) << c.name;  // above all
        ASSERT_EQ(art->segments.size(), 4u) << c.name;
        const ArtworkPoint corners[4] = {{10, 40}, {10, 20}, {30, 20}, {30, 40}};
        for (int i = 0; i < 4; ++i) {
            const PathSegment& s = art->segments[i];
            EXPECT_EQ(s.p.x, corners[i].x) << c.name << " " << i;
            EXPECT_EQ(s.p.y, corners[i].y) << c.name << " " << i;
            EXPECT_TRUE(Sorvane::IsStraightSegmentRecord(s)) << c.name << " " << i;
        }
        EXPECT_TRUE(art->closed) << c.name;
        EXPECT_EQ(art->centerPointVisible, c.centreVisible) << c.name;
        const PathStyle& style = art->style;
        EXPECT_EQ(style.strokePaint, c.strokePaint) << c.name;
        EXPECT_EQ(style.fillPaint, c.fillPaint) << c.name;
        EXPECT_EQ(style.stroke.width, c.strokeWidth) << c.name;
        if (c.strokePaint) {
            EXPECT_EQ(style.stroke.color.magenta, 1.0) << c.name;
            EXPECT_TRUE(style.stroke.overprint) << c.name;
        } else {
            // An unpainted stroke or fill keeps the host's colour rather than the record passed
            // in.
            EXPECT_NE(style.stroke.color.magenta, 1.0) << c.name;  // the record is not copied
        }
        if (c.fillPaint) {
            EXPECT_EQ(style.fill.color.kind, kFourColor) << c.name;
            EXPECT_EQ(style.fill.color.black, 0.4) << c.name;
        } else {
            EXPECT_NE(style.fill.color.black, 0.4) << c.name;
        }
    }
}

}  // namespace
