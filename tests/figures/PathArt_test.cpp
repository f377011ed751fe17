// Path art from point arrays, the style records by slot and dots, in the stand-in host.

#include <gtest/gtest.h>

#include "FigureHost.h"

namespace {

using figtest::FigureHost;

// CreatePathArt(&art, anchors, in, out, first, count, dx, dy) reads count points from index first
// of the flat x,y arrays and shifts each by (dx, dy). With first 2 and offset (10, 20): anchor 0
// is anchors[4..5] = (2, 2), which becomes (12, 22). Its in-handle in[4..5] = (2, 1.5) becomes y
// 21.5. Segment 2 is point 4, whose out-handle out[8..9] = (4, 4.5) becomes y 24.5.
TEST(PathArt, CreatePathArtTakesARangeOfPointsShifted)
{
    FigureHost f;
    const double anchors[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5};
    const double in[] = {0, 0, 1, 0.5, 2, 1.5, 3, 2.5, 4, 3.5, 5, 5};
    const double out[] = {0, 0, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5};
    ArtHandle art = nullptr;
    EXPECT_EQ(f.plugin.CreatePathArt(&art, anchors, in, out, 2, 3, 10, 20), kNoErr);
    const hostsim::Art* a = f.ArtOf(art);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->segments.size(), 3u);
    EXPECT_EQ(a->segments[0].p.x, 12);
    EXPECT_EQ(a->segments[0].p.y, 22);
    EXPECT_EQ(a->segments[0].in.y, 21.5);
    EXPECT_EQ(a->segments[2].out.y, 24.5);
    EXPECT_TRUE(a->segments[1].corner);
    EXPECT_FALSE(a->closed);
    // Above all art of the current layer.
    ArtHandle second = nullptr;
    // The same array passed three times makes each handle equal its anchor. First 0 and count 2
    // take (0, 0) and (1, 1) with no shift.
    f.plugin.CreatePathArt(&second, anchors, anchors, anchors, 0, 2, 0, 0);
    EXPECT_EQ(f.TopArts().back()->id, f.host.IdOfArt(second));
    // One array as anchors and both handles: straight segments.
    for (const PathSegment& s : f.ArtOf(second)->segments)
        EXPECT_TRUE(Sorvane::IsStraightSegmentRecord(s));
    // Counts the host cannot take create nothing.
    ArtHandle none = nullptr;
    // A negative count and an oversized count (40000) are both rejected before any art is made.
    EXPECT_EQ(f.plugin.CreatePathArt(&none, anchors, in, out, 0, -1, 0, 0), kBadParameterErr);
    EXPECT_EQ(f.plugin.CreatePathArt(&none, anchors, in, out, 0, 40000, 0, 0), kBadParameterErr);
    EXPECT_EQ(none, nullptr);
    // Only the two successful calls left art behind, so the document holds exactly two.
    EXPECT_EQ(f.ArtCount(), 2u);
}

// Path styles by slot: 0–9 index pathStyles, 10 is the black fill style, 11 the dot style, and
// 12–17 index tintStyles at slot − 12. Fill styles have nothing below 10; 10 and 11 are black and
// white, and 12–17 index tintFills. Slots from 18 up and negatives give null in both.
TEST(PathArt, StyleRecordsBySlot)
{
    FigureHost f;
    Sorvane& p = f.plugin;
    EXPECT_EQ(p.PathStyleForSlot(0), &p.pathStyles[0]);
    EXPECT_EQ(p.PathStyleForSlot(9), &p.pathStyles[9]);
    EXPECT_EQ(p.PathStyleForSlot(10), &p.blackFillStyle);
    EXPECT_EQ(p.PathStyleForSlot(11), &p.dotStyle);
    EXPECT_EQ(p.PathStyleForSlot(12), &p.tintStyles[0]);
    EXPECT_EQ(p.PathStyleForSlot(17), &p.tintStyles[5]);
    for (int slot : {18, 62, 63, -1}) EXPECT_EQ(p.PathStyleForSlot(slot), nullptr) << slot;
    EXPECT_EQ(p.FillStyleForSlot(9), nullptr);
    EXPECT_EQ(p.FillStyleForSlot(10), &p.blackFill);
    EXPECT_EQ(p.FillStyleForSlot(11), &p.whiteFill);
    EXPECT_EQ(p.FillStyleForSlot(12), &p.tintFills[0]);
    EXPECT_EQ(p.FillStyleForSlot(17), &p.tintFills[5]);
    EXPECT_EQ(p.FillStyleForSlot(18), nullptr);
}

TEST(PathArt, DotIsOneClosedFourArcPath)
{
    FigureHost f;
    ArtHandle dot = nullptr;
    // Slot −1 takes the border slot from styleSettings.dotBorder, as the fallback case below
    // shows.
    f.plugin.MakeDotArt(0, 0, 6, &dot, true, -1);
    const hostsim::Art* a = f.ArtOf(dot);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->segments.size(), 4u);
    EXPECT_TRUE(a->closed);
    EXPECT_TRUE(a->centerPointVisible);
    const double h = 6 * 0.5522847498307936;
    EXPECT_NEAR(h, 3.3137, 1e-4);
    const double anchors[4][2] = {{6, 0}, {0, 6}, {-6, 0}, {0, -6}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(a->segments[k].p.x, anchors[k][0]);
        EXPECT_EQ(a->segments[k].p.y, anchors[k][1]);
    }
    EXPECT_EQ(a->segments[0].in.y, -h);
    EXPECT_EQ(a->segments[0].out.y, h);
    EXPECT_EQ(a->segments[1].in.x, h);
    EXPECT_EQ(a->segments[3].out.x, h);
    // Style of the dot border (slot 2 here: width 1).
    EXPECT_EQ(a->style.stroke.width, 1.0);

    // An explicit slot, and a border slot outside the line styles leaves the host's style.
    ArtHandle other = nullptr;
    // Explicit slot 5 is a dashed line style, so the dot gets its two-entry dash.
    f.plugin.MakeDotArt(10, 10, 2, &other, false, 5);
    EXPECT_EQ(f.ArtOf(other)->style.stroke.dash.length, 2);
    EXPECT_FALSE(f.ArtOf(other)->centerPointVisible);
    // Slot 12 names a tint style for PathStyleForSlot. As a dot border it still leaves the host's
    // default stroke.
    f.plugin.styleSettings.dotBorder = 12;
    ArtHandle fallback = nullptr;
    f.plugin.MakeDotArt(10, 10, 2, &fallback, false, -1);
    EXPECT_EQ(f.ArtOf(fallback)->style.stroke.width, hostsim::DefaultPathStyle().stroke.width);
}

}  // namespace
