// The path-style and fill records derived from the style settings.

#include "hostaccess/StyleSettings.h"

#include <gtest/gtest.h>

#include "shell/SettingsFixture.h"

namespace {

// The tests below call WriteSettings before Restart, so the written values are the ones the
// restarted plug-in's records show.
class StyleSettingsTest : public settings_test::SettingsFixture {};

// Only the black channel may be set. The tests pass black on two scales: 100 for the path styles
// and blackFill, and a fraction (1.0, or 0.1 to 0.6) for the fill-style records and the dot's
// border.
void ExpectFourColor(const Color& color, double k)
{
    EXPECT_EQ(color.kind, kFourColor);
    EXPECT_EQ(color.cyan, 0.0);
    EXPECT_EQ(color.magenta, 0.0);
    EXPECT_EQ(color.yellow, 0.0);
    EXPECT_EQ(color.black, k);
}

TEST_F(StyleSettingsTest, DefaultLineStyles)
{
    Restart();
    const Sorvane& p = plugin();
    const double solid[5] = {3.0, 1.25, 1.0, 0.5, 0.25};
    const double dashed[5][3] = {
        {1.0, 6.0, 3.0}, {2.4, 9.0, 4.5}, {0.5, 3.0, 1.5}, {0.5, 2.0, 1.0}, {0.25, 2.0, 1.0}};
    // Indices 0 to 4 are the solid widths from solid[]. Indices 5 to 9 take width, dash and gap
    // from dashed[k - 5]; for example, k = 6 gives width 2.4, dash 9 and gap 4.5.
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        const PathStyle& s = p.pathStyles[k];
        EXPECT_FALSE(s.fillPaint);
        EXPECT_TRUE(s.strokePaint);
        ExpectFourColor(s.stroke.color, 100.0);
        EXPECT_EQ(s.stroke.cap, 0);
        EXPECT_EQ(s.stroke.join, 2);
        if (k < 5) {
            EXPECT_EQ(s.stroke.width, solid[k]);
            EXPECT_EQ(s.stroke.dash.length, 0);
        } else {
            EXPECT_EQ(s.stroke.width, dashed[k - 5][0]);
            EXPECT_EQ(s.stroke.dash.length, 2);
            EXPECT_EQ(s.stroke.dash.offset, 0.0);
            // The dash array holds floats, so the expected doubles are cast before the exact
            // comparison.
            EXPECT_EQ(s.stroke.dash.array[0], static_cast<float>(dashed[k - 5][1]));
            EXPECT_EQ(s.stroke.dash.array[1], static_cast<float>(dashed[k - 5][2]));
        }
    }
}

TEST_F(StyleSettingsTest, FixedRecords)
{
    Restart();
    const Sorvane& p = plugin();
    EXPECT_TRUE(p.blackFillStyle.fillPaint);
    ExpectFourColor(p.blackFillStyle.fill.color, 1.0);
    EXPECT_FALSE(p.blackFillStyle.strokePaint);
    EXPECT_EQ(p.blackFillStyle.stroke.width, 0.0);

    // dotBorder 2: a white fill with a black border of normalLineWidth3.
    EXPECT_TRUE(p.dotStyle.fillPaint);
    ExpectFourColor(p.dotStyle.fill.color, 0.0);
    EXPECT_TRUE(p.dotStyle.strokePaint);
    ExpectFourColor(p.dotStyle.stroke.color, 1.0);
    EXPECT_EQ(p.dotStyle.stroke.width, 1.0);
    EXPECT_EQ(p.dotStyle.stroke.dash.length, 0);
    EXPECT_EQ(p.dotStyle.stroke.join, 2);

    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(p.tintStyles[k].fillPaint);
        EXPECT_FALSE(p.tintStyles[k].strokePaint);
        // EXPECT_EQ is exact, so the sixth tint must equal the double 0.1 * 6, not a separately
        // written 0.6.
        ExpectFourColor(p.tintStyles[k].fill.color, 0.1 * (k + 1));
        ExpectFourColor(p.tintFills[k].color, 0.1 * (k + 1));
    }
    EXPECT_FALSE(p.noPaintStyle.fillPaint);
    EXPECT_FALSE(p.noPaintStyle.strokePaint);
    ExpectFourColor(p.noPaintStyle.fill.color, 0.0);
    ExpectFourColor(p.noPaintStyle.stroke.color, 0.0);
    EXPECT_EQ(p.noPaintStyle.stroke.width, 0.0);
    EXPECT_EQ(p.noPaintStyle.stroke.join, 2);
    ExpectFourColor(p.blackFill.color, 100.0);
    ExpectFourColor(p.whiteFill.color, 0.0);
}

TEST_F(StyleSettingsTest, SettingsShapeTheRecords)
{
    // With dotBorder=0 the dot's border takes normalLineWidth1 (2.5). The third dashed line's
    // settings land in pathStyles[7], which is 5 + 2, and its gap becomes dash.array[1].
    WriteSettings("dotBorder=0\nnormalLineWidth1=2.5\ndashedLineGap3=0.1\ndashedLineWidth3=0.75\n");
    Restart();
    const Sorvane& p = plugin();
    EXPECT_EQ(p.dotStyle.stroke.width, 2.5);
    EXPECT_EQ(p.pathStyles[0].stroke.width, 2.5);
    EXPECT_EQ(p.pathStyles[7].stroke.width, 0.75);
    EXPECT_EQ(p.pathStyles[7].stroke.dash.array[1], 0.1f);  // the float nearest to 0.1
}

// The settings panel's re-apply changes the line styles at once; dotStyle keeps its start-up width.
TEST_F(StyleSettingsTest, ReapplyingLineSettingsLeavesTheOtherRecords)
{
    Restart();
    Sorvane& p = plugin();
    p.styleSettings.normalLineWidth[2] = 4.0;
    p.styleSettings.dashedLine[0] = {1.5, 7.0, 2.0};
    // ApplyLineStyleSettings is given only the settings and pathStyles. The dashed triple {1.5,
    // 7.0, 2.0} becomes the width, dash and gap of pathStyles[5].
    ApplyLineStyleSettings(p.styleSettings, p.pathStyles);
    EXPECT_EQ(p.pathStyles[2].stroke.width, 4.0);
    EXPECT_EQ(p.pathStyles[5].stroke.width, 1.5);
    EXPECT_EQ(p.pathStyles[5].stroke.dash.array[0], 7.0f);
    EXPECT_EQ(p.pathStyles[5].stroke.dash.array[1], 2.0f);
    EXPECT_EQ(p.pathStyles[5].stroke.dash.length, 2);
    EXPECT_EQ(p.dotStyle.stroke.width, 1.0);
}

TEST(StyleSettingsDotBorder, OutsideTheFiveWidthsFallsBackToTheThird)
{
    StyleSettings s;
    for (int k = 0; k < 5; ++k) s.normalLineWidth[k] = k + 1.0;
    for (int border : {0, 4}) {
        s.dotBorder = border;
        // A border from 0 to 4 picks that entry's width; for example, border 4 gives
        // normalLineWidth[4] = 5.0.
        EXPECT_EQ(DotBorderWidth(s), border + 1.0);
    }
    for (int border : {-1, 5, 1000}) {
        s.dotBorder = border;
        // Any other border, negative or large, falls back to normalLineWidth[2], which is 3.0
        // here.
        EXPECT_EQ(DotBorderWidth(s), 3.0);
    }
}

}  // namespace
