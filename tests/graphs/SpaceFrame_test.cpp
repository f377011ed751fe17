// The frame of the space commands in the stand-in host: the frame of the 3D setting at the view
// centre, the 3D frame marker (made and found again), the marker search over hand-made
// selections, the remembered frame and the projection matrices.

#include "graphs/SpaceFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "figuresdemo/FigureStage.h"
#include "shell/SettingsFile.h"
#include "shell/StateInit.h"
#include "support/TestValues.h"

namespace {

using hostsim::Art;
using hostsim::ArtKind;

// What FindFrame3D handed back; the marker starts as a sentinel so that "left alone" shows.
struct FrameResult {
    Frame3D frame;
    ArtHandle marker = nullptr;
    uint8_t found = 0;
};

ArtHandle Sentinel() { return reinterpret_cast<ArtHandle>(static_cast<uintptr_t>(0x5e57)); }

Color Process(double c, double m, double y, double k = 0)
{
    return hostsim::ProcessColor(c, m, y, k);
}

class SpaceFrameTest : public ::testing::Test {
protected:
    figuresdemo::FigureStage f;
    Sorvane& p = f.plugin;

    SpaceFrameTest()
    {
        for (int i = 0; i < kSetting3DEntryCount; ++i) {
            p.setting3D.values[i] = ReadSettingReal(kSetting3DStartTexts[i]);
        }
    }

    FrameResult Find(uint8_t makeMarker)
    {
        FrameResult r;
        r.marker = Sentinel();
        Frame3D& fr = r.frame;
        p.FindFrame3D(&r.marker, &fr.originX, &fr.originY, &fr.xAxisDx, &fr.yAxisDx, &fr.zAxisDx,
                      &fr.xAxisDy, &fr.yAxisDy, &fr.zAxisDy, &r.found, makeMarker);
        return r;
    }

    ArtHandle NewGroup()
    {
        ArtHandle group = nullptr;
        Art art;
        art.kind = ArtKind::Group;
        EXPECT_EQ(f.host.AddNewArt(art, kPlaceAboveAll, nullptr, false, &group), kNoErr);
        return group;
    }

    // A path from a to b (straight unless an in-handle is pulled by pull), stroked in the colour,
    // on top inside the group (null: above all in the current layer).
    ArtHandle Segment(ArtHandle group, ArtworkPoint a, ArtworkPoint b, const Color& colour,
                      double pull = 0, bool closed = false, bool selected = true)
    {
        Art art;
        art.kind = ArtKind::Path;
        art.segments = {{a, a, a, true}, {b, {b.x + pull, b.y}, b, true}};
        art.closed = closed;
        art.style = hostsim::StrokeStyleOf(colour, 1.0);
        art.userAttrs = selected ? kArtSelected : 0;
        ArtHandle path = nullptr;
        EXPECT_EQ(f.host.AddNewArt(art, group != nullptr ? kPlaceInsideOnTop : kPlaceAboveAll,
                                   group, false, &path),
                  kNoErr);
        return path;
    }

    ArtHandle LayerRoot() { return f.host.HandleOfArt(f.doc().layers[0].root); }
};

void ExpectFrame(const Frame3D& actual, const Frame3D& expected, double tolerance)
{
    EXPECT_NEAR(actual.originX, expected.originX, tolerance);
    EXPECT_NEAR(actual.originY, expected.originY, tolerance);
    EXPECT_NEAR(actual.xAxisDx, expected.xAxisDx, tolerance);
    EXPECT_NEAR(actual.yAxisDx, expected.yAxisDx, tolerance);
    EXPECT_NEAR(actual.zAxisDx, expected.zAxisDx, tolerance);
    EXPECT_NEAR(actual.xAxisDy, expected.xAxisDy, tolerance);
    EXPECT_NEAR(actual.yAxisDy, expected.yAxisDy, tolerance);
    EXPECT_NEAR(actual.zAxisDy, expected.zAxisDy, tolerance);
}

bool SameFrame(const Frame3D& a, const Frame3D& b)
{
    return a.originX == b.originX && a.originY == b.originY && a.xAxisDx == b.xAxisDx &&
           a.yAxisDx == b.yAxisDx && a.zAxisDx == b.zAxisDx && a.xAxisDy == b.xAxisDy &&
           a.yAxisDy == b.yAxisDy && a.zAxisDy == b.zAxisDy;
}

TEST_F(SpaceFrameTest, DefaultSettingAtTheViewCentre)
{
    // The view, not the artboard, whatever the placement setting says.
    f.host.SetView(123, 456, 2.0);
    p.styleSettings.centerType = 1;
    const std::size_t arts = f.ArtCount();
    const FrameResult r = Find(0);
    // x to the lower left, y to the right, z up, each 75 points long.
    const double d = 75 * kHalfRoot2;
    ExpectFrame(r.frame, {123, 456, -d, 75, 0, -d, 0, 75}, 1e-7);
    EXPECT_EQ(r.found, 0);
    EXPECT_EQ(r.marker, Sentinel());
    EXPECT_EQ(f.ArtCount(), arts);
    EXPECT_EQ(p.lastFrame3DValid, 0);

    // Directions in degrees, lengths by ratio and the unit length.
    p.setting3D.values[0] = 30;
    p.setting3D.values[3] = 2;
    p.styleSettings.stdLength = 10;
    const FrameResult turned = Find(0);
    EXPECT_NEAR(turned.frame.xAxisDx, 20 * std::cos(3.141592653589793 / 6), 1e-12);
    EXPECT_NEAR(turned.frame.xAxisDy, 10.0, 1e-12);
}

TEST_F(SpaceFrameTest, MadeMarkerIsFoundAgain)
{
    // Axis style 7 is the third dashed style: its width, not a solid width past the five.
    p.styleSettings.axisWidth = 7;
    f.host.SetView(200, 300, 1.0);
    const FrameResult made = Find(1);
    EXPECT_EQ(made.found, 0);
    ASSERT_NE(made.marker, Sentinel());
    const Art* group = f.ArtOf(made.marker);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->kind, ArtKind::Group);
    EXPECT_EQ(f.TopArts().back(), group);

    // Bottom first: z, y, x, each from the origin to its tip, selected.
    const Color colours[3] = {Process(0, 0, 1), Process(0, 1, 0), Process(1, 0, 0)};
    const ArtworkPoint vectors[3] = {{made.frame.zAxisDx, made.frame.zAxisDy},
                                     {made.frame.yAxisDx, made.frame.yAxisDy},
                                     {made.frame.xAxisDx, made.frame.xAxisDy}};
    ASSERT_EQ(group->children.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const Art* s = f.doc().FindArt(group->children[k]);
        ASSERT_EQ(s->segments.size(), 2u);
        EXPECT_FALSE(s->closed);
        for (const PathSegment& seg : s->segments) {
            EXPECT_EQ(seg.in.x, seg.p.x);
            EXPECT_EQ(seg.out.y, seg.p.y);
        }
        EXPECT_EQ(s->segments[0].p.x, 200.0);
        EXPECT_EQ(s->segments[0].p.y, 300.0);
        EXPECT_EQ(s->segments[1].p.x, 200.0 + vectors[k].x);
        EXPECT_EQ(s->segments[1].p.y, 300.0 + vectors[k].y);
        EXPECT_FALSE(s->style.fillPaint);
        EXPECT_TRUE(s->style.strokePaint);
        const Color& c = s->style.stroke.color;
        EXPECT_EQ(c.kind, kFourColor);
        EXPECT_EQ(c.cyan, colours[k].cyan);
        EXPECT_EQ(c.magenta, colours[k].magenta);
        EXPECT_EQ(c.yellow, colours[k].yellow);
        EXPECT_EQ(c.black, 0.0);
        EXPECT_EQ(s->style.stroke.width, 3.0);
        EXPECT_NE(s->userAttrs & kArtSelected, 0);
    }

    // Selected, it gives the same frame and no new marker, wherever the view has gone.
    f.host.SetView(0, 0, 1.0);
    const std::size_t arts = f.ArtCount();
    const FrameResult again = Find(1);
    EXPECT_EQ(again.found, 1);
    EXPECT_EQ(again.marker, made.marker);
    // The tips are stored, the vectors read back from them: equal up to rounding.
    ExpectFrame(again.frame, made.frame, 1e-12);
    EXPECT_EQ(f.ArtCount(), arts);
}

TEST_F(SpaceFrameTest, MarkerSearchOverSelections)
{
    const ArtworkPoint o{100, 200};
    const ArtworkPoint xTip{60, 160}, yTip{175, 200}, zTip{100, 275};
    const Color cyan = Process(1, 0, 0), magenta = Process(0, 1, 0), yellow = Process(0, 0, 1);
    Color rgbRed;
    rgbRed.kind = kThreeColor;
    rgbRed.red = 1;
    Color grey;
    grey.kind = kGrayColor;
    grey.gray = 1;
    // Group slot -1 puts a segment loose in the layer.
    struct Piece {
        int group;
        ArtworkPoint a, b;
        Color colour;
        double pull = 0;
        bool closed = false;
        bool selected = true;
    };
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
        bool found;
        ArtworkPoint xVector;  // of a found frame
        int markerGroup;       // the group the marker art is (-1 the layer)
    };
    const ArtworkPoint xv{xTip.x - o.x, xTip.y - o.y};
    const Case cases[] = {
        {"grouped marker",
         {{0, o, zTip, yellow}, {0, o, yTip, magenta}, {0, o, xTip, cyan}},
         true,
         xv,
         0},
        {"loose segments: their layer is the marker art",
         {{-1, o, xTip, cyan}, {-1, o, yTip, magenta}, {-1, o, zTip, yellow}},
         true,
         xv,
         -1},
        {"the right colours in two groups",
         {{0, o, xTip, cyan}, {0, o, yTip, magenta}, {1, o, zTip, yellow}},
         false,
         {},
         0},
        {"x segment reversed",
         {{0, xTip, o, cyan}, {0, o, yTip, magenta}, {0, o, zTip, yellow}},
         false,
         {},
         0},
        {"two cyan segments: the first met is x",
         {{0, o, {90, 190}, cyan}, {0, o, xTip, cyan}, {0, o, yTip, magenta}, {0, o, zTip, yellow}},
         true,
         {-10, -10},
         0},
        {"the first cyan segment reversed: no marker",
         {{0, xTip, o, cyan}, {0, o, {90, 190}, cyan}, {0, o, yTip, magenta}, {0, o, zTip, yellow}},
         false,
         {},
         0},
        {"a handle pulled by 1e-9 is no candidate",
         {{0, o, xTip, cyan, 1e-9}, {0, o, yTip, magenta}, {0, o, zTip, yellow}},
         false,
         {},
         0},
        {"starts apart by less than 1e-7 match",
         {{0, o, xTip, cyan}, {0, {o.x + 6e-8, o.y - 6e-8}, yTip, magenta}, {0, o, zTip, yellow}},
         true,
         xv,
         0},
        {"starts apart by 2e-7 do not",
         {{0, o, xTip, cyan}, {0, o, yTip, magenta}, {0, {o.x, o.y + 2e-7}, zTip, yellow}},
         false,
         {},
         0},
        {"RGB red counts as x",
         {{0, o, xTip, rgbRed}, {0, o, yTip, magenta}, {0, o, zTip, yellow}},
         true,
         xv,
         0},
        {"grey 1 counts as x",
         {{0, o, xTip, grey}, {0, o, yTip, magenta}, {0, o, zTip, yellow}},
         true,
         xv,
         0},
        {"cyan and magenta both 1 is x, black is not looked at",
         {{0, o, xTip, Process(1, 1, 0, 1)}, {0, o, yTip, magenta}, {0, o, zTip, yellow}},
         true,
         xv,
         0},
        {"a closed segment is no candidate",
         {{0, o, xTip, cyan, 0, true}, {0, o, yTip, magenta}, {0, o, zTip, yellow}},
         false,
         {},
         0},
        {"an unselected segment is not seen",
         {{0, o, xTip, cyan, 0, false, false}, {0, o, yTip, magenta}, {0, o, zTip, yellow}},
         false,
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.host.NewDocument(600, 800);
        f.host.SetView(300, 400, 1.0);
        std::vector<ArtHandle> groups = {NewGroup(), NewGroup()};
        for (const Piece& piece : c.pieces) {
            Segment(piece.group < 0 ? nullptr : groups[piece.group], piece.a, piece.b, piece.colour,
                    piece.pull, piece.closed, piece.selected);
        }
        const FrameResult r = Find(0);
        EXPECT_EQ(r.found, c.found ? 1 : 0);
        if (c.found) {
            EXPECT_EQ(r.marker, c.markerGroup < 0 ? LayerRoot() : groups[c.markerGroup]);
            EXPECT_EQ(r.frame.originX, o.x);
            EXPECT_EQ(r.frame.originY, o.y);
            EXPECT_EQ(r.frame.xAxisDx, c.xVector.x);
            EXPECT_EQ(r.frame.xAxisDy, c.xVector.y);
            EXPECT_EQ(r.frame.zAxisDy, 75.0);
        } else {
            EXPECT_EQ(r.marker, Sentinel());
            EXPECT_EQ(r.frame.originX, 300.0);  // the setting at the view centre
        }
    }
}

TEST_F(SpaceFrameTest, RememberedFrame)
{
    // Off: nothing is remembered.
    Find(0);
    EXPECT_EQ(p.lastFrame3DValid, 0);

    // On: the first run takes the setting and remembers it; the second gets it back (found 1)
    // although the setting and the view changed, and makes no marker.
    p.memorizeLastCommandAxis = 1;
    const FrameResult first = Find(0);
    EXPECT_EQ(first.found, 0);
    EXPECT_EQ(p.lastFrame3DValid, 1);
    p.setting3D.values[0] = 10;
    f.host.SetView(0, 0, 1.0);
    const std::size_t arts = f.ArtCount();
    const FrameResult second = Find(1);
    EXPECT_EQ(second.found, 1);
    EXPECT_TRUE(SameFrame(second.frame, first.frame));
    EXPECT_EQ(second.marker, Sentinel());
    EXPECT_EQ(f.ArtCount(), arts);

    // A selected marker wins over the remembered frame and is remembered in its place.
    p.memorizeLastCommandAxis = 0;
    const FrameResult made = Find(1);
    p.memorizeLastCommandAxis = 1;
    const FrameResult fromMarker = Find(0);
    EXPECT_EQ(fromMarker.marker, made.marker);
    ExpectFrame(p.lastFrame3D, made.frame, 1e-12);

    // Only exactly 1 switches the option on.
    p.memorizeLastCommandAxis = 2;
    p.lastFrame3DValid = 0;
    f.host.SelectNone();
    EXPECT_EQ(Find(0).found, 0);
    EXPECT_EQ(p.lastFrame3DValid, 0);
}

TEST_F(SpaceFrameTest, NonFiniteSettingMakesNoMarker)
{
    p.setting3D.values[3] = std::nan("");
    const std::size_t arts = f.ArtCount();
    const FrameResult r = Find(1);
    EXPECT_EQ(r.marker, Sentinel());
    EXPECT_EQ(f.ArtCount(), arts);
    ArtHandle path = Sentinel();
    EXPECT_EQ(p.MakeSegmentArt(&path, 0, 0, std::nan(""), 1), kBadParameterErr);
    EXPECT_EQ(path, nullptr);
    EXPECT_EQ(f.ArtCount(), arts);
}

TEST(SpaceProjection, FrameAndSettingMatrices)
{
    const Frame3D frame{10, 20, 3, -1, 0.5, 2, 4, -2};
    // origin + x (3, 2) + y (-1, 4) + z (0.5, -2) at (1, 2, 3).
    const ArtworkPoint a = ProjectToArtwork(FrameProjection(frame), Vec3(1, 2, 3));
    EXPECT_EQ(a.x, 10 + 3 - 2 + 1.5);
    EXPECT_EQ(a.y, 20 + 2 + 8 - 6);
    const ArtworkPoint v = FrameAxisVector(frame, 1);
    EXPECT_EQ(v.x, -1.0);
    EXPECT_EQ(v.y, 4.0);

    Setting3D setting;
    const double m[12] = {2, 0, 0, 1, 0, 0, 1, 5, 0, -1, 0, 7};
    for (int k = 0; k < 12; ++k) setting.values[6 + k] = m[k];
    const Vec3 q = SettingTransform(setting).TransformPoint(Vec3(1, 2, 3));
    EXPECT_EQ(q.x, 2 + 1.0);
    EXPECT_EQ(q.y, 3 + 5.0);
    EXPECT_EQ(q.z, -2 + 7.0);
    EXPECT_FALSE(IsFiniteFrame({0, 0, 1, 1, 1, 1, 1, INFINITY}));
    EXPECT_TRUE(IsFiniteFrame(frame));
}

}  // namespace
