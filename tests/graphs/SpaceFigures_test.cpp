// The space axes and the space dots in the stand-in host: entries, label places, arrowheads,
// the marker, the parsing of the coordinate list and the guide lines to the coordinate planes.

#include "graphs/SpaceFigures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "figuresdemo/FigureStage.h"
#include "graphs/SpaceFrame.h"
#include "shell/SettingsFile.h"
#include "shell/StateInit.h"
#include "support/FigureEntries.h"
#include "support/TestValues.h"

namespace {

using hostsim::Art;
using hostsim::ArtKind;

// Category 3 holds both space commands in the plug-in's per-command tables (styleSlot, radioValue,
// checkValue, paramText). Index 0 is the axes and index 1 the dots.
constexpr int kAxisCategory = 3;
constexpr int kAxisIndex = 0;
constexpr int kDotIndex = 1;

// Each test gets a fresh stage with the setting matrix reset to its start values, so the default
// frame puts the origin at (ox, oy).
class SpaceFiguresTest : public ::testing::Test {
protected:
    figuresdemo::FigureStage f;
    Sorvane& p = f.plugin;
    FigureList& list = f.list();
    // The view centre, where the default frame's origin lands.
    const double ox = 300, oy = 400;

    SpaceFiguresTest()
    {
        // Every setting entry is reset from its start text. Tests that change one entry, such as
        // the z ratio or a matrix entry, rely on all the others holding these values.
        for (int i = 0; i < kSetting3DEntryCount; ++i) {
            p.setting3D.values[i] = ReadSettingReal(kSetting3DStartTexts[i]);
        }
        // The dots command puts this title in front of its parse messages, as
        // BadItemsDropTheirTriple checks ("parameterValue1: ...").
        p.paramTitle[0] = "parameterValue1";
        // Style slot 5 of the dots command appears as the low bits of the guides' style word in
        // StylesAndColours. Option 2 draws both dots and guides.
        p.styleSlot[kAxisCategory][kDotIndex][0] = 5;
        p.radioValue[kAxisCategory][kDotIndex][0] = 2;
    }

    // Entry i of the list holds the same points (within tolerance) and style as entry j.
    void ExpectSameEntry(int i, int j, double tolerance)
    {
        // Both indices are asserted first, so a short list fails here instead of reading past the
        // filled entries.
        ASSERT_LT(i, list.PathCount());
        ASSERT_LT(j, list.PathCount());
        ASSERT_EQ(list.pointCounts[i], list.pointCounts[j]);
        EXPECT_EQ(list.styleWords[i], list.styleWords[j]);
        // Points are stored as interleaved x, y pairs, so a three-point entry compares six doubles
        // in each array.
        for (int k = 0; k < 2 * list.pointCounts[i]; ++k) {
            EXPECT_NEAR(list.anchors[i][k], list.anchors[j][k], tolerance) << k;
            EXPECT_NEAR(list.inHandles[i][k], list.inHandles[j][k], tolerance) << k;
            EXPECT_NEAR(list.outHandles[i][k], list.outHandles[j][k], tolerance) << k;
        }
    }

    // Checks the paths through ListIsFinite, then the place of every text label.
    bool AllFinite() const
    {
        if (!figuretest::ListIsFinite(list)) return false;
        for (const ArtworkPoint& at : list.labelPositions)
            if (!std::isfinite(at.x) || !std::isfinite(at.y)) return false;
        return true;
    }
};

// ---- Space axes

TEST_F(SpaceFiguresTest, AxisLabelGlyphsSitBesideTheTips)
{
    // Entries: three axes, three unit segments, three arrowheads, then the glyphs x, y, z and O
    // (O in two entries). Places relative to the origin, worked out by hand.
    struct Case {
        const char* name;
        double fontScale;  // fontSize / defaultFontSize
        int entry;
        int label;  // row of AxisLabelGlyphOffsets
        double dx, dy;
    };
    // Entries 0 to 8 are the three axes, the three unit segments and the three arrowheads, so the
    // glyphs start at 9: x at 9, y at 10, z at 11 and O at 12 (its second entry is 13), 14 in all.
    // The last case also compares against a glyph of scale 1.0, so at twice the font size only the
    // place moves: dy doubles from -32.517 to -65.034.
    const Case cases[] = {
        {"x", 1, 9, kAxisLabelX, -168.64202519958917, -191.3222121259874},
        {"y", 1, 10, kAxisLabelY, 242.06311218100382, -32.51707232209992},
        {"z", 1, 11, kAxisLabelZ, -23.42333984375, 243.59661879438045},
        {"O", 1, 12, kAxisLabelO, -2.9462890625, -33.30615234375},
        {"y at twice the font size", 2, 10, kAxisLabelY, 234.12622436200763, -65.03414464419984},
    };
    // The reference glyph, appended to the list.
    const auto addGlyph = [&](int label, double x, double y) {
        // Each reference glyph is drawn at scale 1.0 with final argument 1 and is appended after
        // the run's 14 entries.
        switch (label) {
            case kAxisLabelX:
                return p.AddLabelOutlineX(x, y, 1.0, 1);
            case kAxisLabelY:
                return p.AddLabelOutlineY(x, y, 1.0, 1);
            case kAxisLabelZ:
                return p.AddLabelOutlineZ(x, y, 1.0, 1);
            default:
                return p.AddLabelOutlineO(x, y, 1.0, 1);
        }
    };
    for (const Case& c : cases) {
        for (int commit = 0; commit < 2; ++commit) {
            SCOPED_TRACE(std::string(c.name) + (commit ? " committed" : " preview"));
            list.Clear();
            p.styleSettings.fontSize = c.fontScale * p.defaultFontSize;
            // With no remembered frame and nothing selected, each run builds the default frame
            // from the settings, so all ten runs share one origin.
            p.memorizeLastCommandAxis = 0;
            f.host.SelectNone();
            p.Run3DAxis(kAxisCategory, kAxisIndex, commit);
            // The 9 entries before the glyphs, plus x, y, z and the two entries of O. There are no
            // text labels while every label font stays standard.
            EXPECT_EQ(list.PathCount(), 14);
            EXPECT_EQ(list.LabelCount(), 0);
            // The glyph is committed also from a preview run.
            const int reference = list.PathCount();
            addGlyph(c.label, ox + c.dx, oy + c.dy);
            ExpectSameEntry(c.entry, reference, 1e-9);
        }
    }
}

TEST_F(SpaceFiguresTest, PreviewArrowheadsTakeTheAxisStyleWidth)
{
    // Axis style 6 is the second dashed style, of width 2.
    p.styleSettings.axisWidth = 6;
    // The same ratio of 1.5 is passed to the reference arrowheads below, together with the width
    // of 2.0 that comes from the style.
    p.styleSettings.arrowRatio = 1.5;
    p.Run3DAxis(kAxisCategory, kAxisIndex, 1);
    const double s = 250;  // 10 stdLength / 3
    // Tips lie at distance s from the origin. The x tip points to the upper left at -3π/4, s·√2/2
    // along each coordinate; y points along +x and z along +y.
    const struct {
        double x, y, angle;
    } tips[3] = {{ox - s * kHalfRoot2, oy - s * kHalfRoot2, -3 * kPi / 4},
                 {ox + s, oy, 0},
                 {ox, oy + s, kPi / 2}};
    // The run's list ends after its 14 entries. The reference arrowheads go at first, first + 1
    // and first + 2, and are matched against entries 6 to 8.
    const int first = list.PathCount();
    for (const auto& t : tips) list.AddArrowheadShape(t.x, t.y, t.angle, 2.0, 1.5, 1, 0);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        ExpectSameEntry(6 + k, first + k, 1e-9);
        // The arrowhead entries stay preview entries (commit kind 0) even in this committing run.
        EXPECT_EQ(StyleCommitKind(list.styleWords[6 + k]), 0);
    }
    // The committed axes carry host arrowheads at their ends.
    EXPECT_EQ(list.arrowheads[0].endArrow, 1);
    EXPECT_EQ(StyleCommitKind(list.styleWords[0]), 1);
}

TEST_F(SpaceFiguresTest, TextLabelsUseTheirFonts)
{
    // Clearing the two standard flags turns the x and O labels into text, while y keeps its
    // standard font and stays a glyph.
    StyleSettings& s = p.styleSettings;
    s.xFontIsStandard = 0;
    s.oFontIsStandard = 0;
    s.xFont = "FontX";
    s.oFont = "FontO";
    FontKey keys[3];
    for (int k = 0; k < 3; ++k) {
        // Three distinct key values go into the annotator's slots, so each label's preview font
        // shows which slot it took: x and z take slot 0, O takes slot 2, and slot 1 is never used.
        keys[k] = reinterpret_cast<FontKey>(static_cast<uintptr_t>(0x100 + k));
        f.annotator->axisLabelFontKeys[k] = keys[k];
    }
    figuresdemo::CopyName(p.xLabelStyleName, u"LabelX");
    figuresdemo::CopyName(p.oLabelStyleName, u"LabelO");
    for (int commit = 0; commit < 2; ++commit) {
        SCOPED_TRACE(commit);
        list.Clear();
        f.host.SelectNone();
        p.Run3DAxis(kAxisCategory, kAxisIndex, commit);
        // x and z follow the x label's font, y stays a glyph.
        const std::vector<std::string> texts = {"x", "z", "O"};
        EXPECT_EQ(list.labelTexts, texts);
        ASSERT_EQ(list.LabelCount(), 3);
        // Text places differ from the glyph offsets at 619: z sits at (-25, +244) and O at (-5,
        // -32.5) from the origin.
        const ArtworkPoint at[3] = {{ox - 169.7056274847714, oy - 190.91883092036784},
                                    {ox - 25, oy + 244},
                                    {ox - 5, oy - 32.5}};
        const FontKey previewFonts[3] = {keys[0], keys[0], keys[2]};
        const std::string fonts[3] = {"FontX", "FontX", "FontO"};
        const char16_t* styles[3] = {p.xLabelStyleName, p.xLabelStyleName, p.oLabelStyleName};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(list.labelPositions[i].x, at[i].x, 1e-9);
            EXPECT_NEAR(list.labelPositions[i].y, at[i].y, 1e-9);
            // Unlike the glyphs, which are committed even from a preview, text labels keep the
            // run's commit kind.
            EXPECT_EQ(list.labelCommitKinds[i], commit);
            EXPECT_EQ(list.labelPreviewFonts[i], previewFonts[i]);
            EXPECT_EQ(list.labelFontKeys[i], fonts[i]);
            EXPECT_EQ(list.labelStyleNames[i], styles[i]);
            EXPECT_EQ(list.labelSizes[i], s.fontSize);
        }
    }
}

TEST_F(SpaceFiguresTest, LabelStylesAreSetUpUnlessAllFiveFlagsAreSet)
{
    // With the fixture's state, a run adds no character styles. Clearing formulaItalicStyleReady
    // alone is enough for the next run to add them.
    p.Run3DAxis(kAxisCategory, kAxisIndex, 0);
    EXPECT_TRUE(f.doc().charStyles.empty());
    p.styleSettings.formulaItalicStyleReady = 0;
    p.Run3DAxis(kAxisCategory, kAxisIndex, 0);
    EXPECT_FALSE(f.doc().charStyles.empty());
}

TEST_F(SpaceFiguresTest, ZeroLengthAxisGetsNoArrowheadOrLabel)
{
    // Entry 5 is the z ratio, so the z axis gets length 0.
    p.setting3D.values[5] = 0;  // z ratio
    p.styleSettings.yFontIsStandard = 0;
    p.Run3DAxis(kAxisCategory, kAxisIndex, 1);
    EXPECT_TRUE(AllFinite());
    // Axes x and y, three unit segments, two arrowheads, glyphs x and O (two entries).
    EXPECT_EQ(list.PathCount(), 2 + 3 + 2 + 1 + 2);
    // y's font is not standard, so y is the only text label.
    EXPECT_EQ(list.labelTexts, std::vector<std::string>{"y"});
}

TEST_F(SpaceFiguresTest, CommitDrawsAMarkerAndTheMarkerIsRaised)
{
    // A preview makes no marker; the committing run makes one, selected, on top.
    const std::size_t arts = f.ArtCount();
    p.Run3DAxis(kAxisCategory, kAxisIndex, 0);
    EXPECT_EQ(f.ArtCount(), arts);
    p.Run3DAxis(kAxisCategory, kAxisIndex, 1);
    // A commit adds four arts, the last of them the group marker on top.
    ASSERT_EQ(f.ArtCount(), arts + 4);
    const Art* marker = f.TopArts().back();
    EXPECT_EQ(marker->kind, ArtKind::Group);

    // Art drawn over the marker: the next run, preview or not, lifts the marker to the top.
    for (int commit = 0; commit < 2; ++commit) {
        // Each loop pass covers the marker with a plain path drawn after it, before the run.
        f.host.AddStraightPath({{0, 0}, {10, 10}}, false, hostsim::BlackStroke(1), false);
        ASSERT_NE(f.TopArts().back(), marker);
        list.Clear();
        p.Run3DAxis(kAxisCategory, kAxisIndex, commit);
        EXPECT_EQ(f.TopArts().back(), marker);
    }
    // Four arts come from the marker and two from the paths drawn in the loop, so the second
    // committing run reused the marker instead of making another.
    EXPECT_EQ(f.ArtCount(), arts + 6);
}

// Every art the plug-in reorders while a run is spied on.
std::vector<ArtHandle> gReordered;
// The spy below is a lambda with no capture so that it converts to the suite's function pointer.
// The original ReorderArt and the record of calls therefore live at namespace scope.
HostErr (*gReorderArt)(ArtHandle, int16_t, ArtHandle) = nullptr;

TEST_F(SpaceFiguresTest, LooseMarkerLeavesItsLayerWhereItIs)
{
    // Three loose coloured segments from one point form a marker whose art is their layer.
    const ArtworkPoint o{100, 100};
    const ArtworkPoint tips[3] = {{50, 50}, {175, 100}, {100, 175}};
    const Color colours[3] = {hostsim::ProcessColor(1, 0, 0, 0), hostsim::ProcessColor(0, 1, 0, 0),
                              hostsim::ProcessColor(0, 0, 1, 0)};
    for (int k = 0; k < 3; ++k) {
        f.host.AddStraightPath({o, tips[k]}, false, hostsim::StrokeStyleOf(colours[k], 1), true);
    }
    // A copy of the suite with ReorderArt replaced. sArt points to it only around the run and is
    // restored before any check, so a failing expectation leaves the global suite in place.
    ArtSuite spy = *sArt;
    gReorderArt = sArt->ReorderArt;
    gReordered.clear();
    spy.ReorderArt = [](ArtHandle art, int16_t order, ArtHandle target) {
        gReordered.push_back(art);
        return gReorderArt(art, order, target);
    };
    const ArtSuite* held = sArt;
    sArt = &spy;
    p.Run3DAxis(kAxisCategory, kAxisIndex, 1);
    sArt = held;
    // No reorder call happens at all: the loose segments' layer is not raised the way the group
    // marker is in CommitDrawsAMarkerAndTheMarkerIsRaised.
    EXPECT_TRUE(gReordered.empty());
    // The frame came from the segments: the y axis runs along (75, 0) to its tip at 250.
    EXPECT_EQ(list.anchors[1][0], 100.0);
    // Entry 1 is the y axis. Its x runs from the shared point at 100 to 100 + 250, which is the
    // segment's 75 scaled by 10/3, the same factor as the default axis length at 663.
    EXPECT_EQ(list.anchors[1][2], 350.0);
}

// ---- Space dots

// Space point to artwork point in the frame the dot tests remember.
const Frame3D kDotFrame{50, 60, 10, 2, -7, 3, 11, 5};
// The Frame3D fields are originX, originY, then the x, y and z axes' dx, then their dy, giving
// axes (10, 3), (2, 11) and (-7, 5). For (1, 1, 2) this gives (50 + 10 + 2 - 14, 60 + 3 + 11 + 10)
// = (48, 84).
ArtworkPoint InFrame(const Vec3& p)
{
    return {50 + 10 * p.x + 2 * p.y - 7 * p.z, 60 + 3 * p.x + 11 * p.y + 5 * p.z};
}

class SpaceDotsTest : public SpaceFiguresTest {
protected:
    SpaceDotsTest()
    {
        // With kDotFrame remembered, the expected places of dots and guides can be computed by
        // InFrame.
        p.memorizeLastCommandAxis = 1;
        p.lastFrame3DValid = 1;
        p.lastFrame3D = kDotFrame;
    }

    void Run(const std::string& text, int option, bool box, int commit = 1)
    {
        // The list and the messages are cleared first, so counts and messages belong to this run
        // alone.
        list.Clear();
        p.commandInputErrors.clear();
        p.paramText[kAxisCategory][kDotIndex][0] = text;
        // Option 0 draws dots, 1 guides and 2 both. The check box adds the box edges.
        p.radioValue[kAxisCategory][kDotIndex][0] = option;
        p.checkValue[kAxisCategory][kDotIndex][0] = box ? 1 : 0;
        p.RunDotByCoordinate3D(kAxisCategory, kDotIndex, commit);
    }

    // Entries after the three unit segments: segments are guides, four-point entries dots.
    std::vector<std::pair<ArtworkPoint, ArtworkPoint>> Guides() const
    {
        std::vector<std::pair<ArtworkPoint, ArtworkPoint>> guides;
        for (int i = 3; i < list.PathCount(); ++i) {
            // Two-point entries are guides; dots have four anchors and are skipped here.
            if (list.pointCounts[i] != 2) continue;
            const double* a = list.anchors[i];
            guides.push_back({{a[0], a[1]}, {a[2], a[3]}});
        }
        return guides;
    }
    std::vector<ArtworkPoint> DotCentres() const
    {
        std::vector<ArtworkPoint> centres;
        for (int i = 3; i < list.PathCount(); ++i) {
            // Anchors right, top, left, bottom: the centre is the top's x and the right's y.
            if (list.pointCounts[i] == 4)
                centres.push_back({list.anchors[i][2], list.anchors[i][1]});
        }
        return centres;
    }
};

void ExpectPoint(const ArtworkPoint& actual, const ArtworkPoint& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

TEST_F(SpaceDotsTest, DotsAndGuides)
{
    using Guide = std::pair<Vec3, Vec3>;
    struct Case {
        const char* name;
        const char* text;
        int option;  // 0 dots, 1 guides, 2 both
        bool box;
        std::vector<Vec3> dots;
        std::vector<Guide> guides;  // xy rows, then yz, then zx; each from its low end
    };
    // When two dots share the xy key (1, 1), one xy guide runs to the higher z of 3, while the yz
    // and zx guides come once per dot: five in all. A dot on an axis or in a plane gets no guide
    // toward that axis or plane.
    const Case cases[] = {
        {"two triples", "1,1,2,2,3,3", 0, false, {{1, 1, 2}, {2, 3, 3}}, {}},
        {"formulas and blanks", "1+1, 6/3,  2^2", 0, false, {{2, 2, 4}}, {}},
        {"dots over one xy key: one guide to the higher",
         "1,1,2,1,1,3",
         1,
         false,
         {},
         {{{1, 1, 0}, {1, 1, 3}},
          {{0, 1, 2}, {1, 1, 2}},
          {{0, 1, 3}, {1, 1, 3}},
          {{1, 0, 2}, {1, 1, 2}},
          {{1, 0, 3}, {1, 1, 3}}}},
        {"a dot on the z axis gets no guides", "0,0,2", 2, true, {{0, 0, 2}}, {}},
        {"a dot in the xy plane: no xy guide",
         "1,2,0",
         2,
         false,
         {{1, 2, 0}},
         {{{0, 2, 0}, {1, 2, 0}}, {{1, 0, 0}, {1, 2, 0}}}},
        {"the box: nine edges off the axes",
         "1,1,2",
         2,
         true,
         {{1, 1, 2}},
         {{{1, 1, 0}, {1, 1, 2}},
          {{1, 0, 0}, {1, 0, 2}},
          {{0, 1, 0}, {0, 1, 2}},
          {{0, 1, 2}, {1, 1, 2}},
          {{0, 1, 0}, {1, 1, 0}},
          {{0, 0, 2}, {1, 0, 2}},
          {{1, 0, 2}, {1, 1, 2}},
          {{0, 0, 2}, {0, 1, 2}},
          {{1, 0, 0}, {1, 1, 0}}}},
        {"the box of a dot in a plane: no edge on an axis or twice",
         "1,2,0",
         1,
         true,
         {},
         {{{0, 2, 0}, {1, 2, 0}}, {{1, 0, 0}, {1, 2, 0}}}},
        {"negative coordinates run from the low end",
         "-1,2,-3",
         1,
         false,
         {},
         {{{-1, 2, -3}, {-1, 2, 0}}, {{-1, 2, -3}, {0, 2, -3}}, {{-1, 0, -3}, {-1, 2, -3}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run(c.text, c.option, c.box);
        EXPECT_TRUE(p.commandInputErrors.empty());
        const auto guides = Guides();
        ASSERT_EQ(guides.size(), c.guides.size());
        for (std::size_t i = 0; i < guides.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectPoint(guides[i].first, InFrame(c.guides[i].first));
            ExpectPoint(guides[i].second, InFrame(c.guides[i].second));
        }
        const auto dots = DotCentres();
        ASSERT_EQ(dots.size(), c.dots.size());
        for (std::size_t i = 0; i < dots.size(); ++i) ExpectPoint(dots[i], InFrame(c.dots[i]));
        // Guides come before the dots, so that the dots are painted over them.
        EXPECT_EQ(list.PathCount(), static_cast<int>(3 + guides.size() + dots.size()));
        if (!dots.empty()) {
            // When there are dots, the last entry is one of them.
            EXPECT_EQ(list.pointCounts[list.PathCount() - 1], 4);
        }
    }
}

TEST_F(SpaceDotsTest, StylesAndColours)
{
    for (int commit = 0; commit < 2; ++commit) {
        for (int kind = 0; kind < 2; ++kind) {
            SCOPED_TRACE(std::to_string(commit) + " " + std::to_string(kind));
            p.radioValue[kAxisCategory][kDotIndex][1] = kind;
            Run("1,2,3", 2, false, commit);
            // The unit segments, one guide to each coordinate plane for (1, 2, 3), and the dot.
            ASSERT_EQ(list.PathCount(), 3 + 3 + 1);
            // The unit segments stay preview entries even in a committing run.
            for (int i = 0; i < 3; ++i) EXPECT_EQ(StyleCommitKind(list.styleWords[i]), 0);
            // Bit 20 carries the commit, and the low bits 5 are the style slot set in the fixture.
            const StyleWord guide = (static_cast<StyleWord>(commit) << 20) | 0x103ffc0u | 5u;
            for (int i = 3; i < 6; ++i) {
                EXPECT_EQ(list.styleWords[i], guide);
                EXPECT_TRUE(SameColor(list.strokeColors[i], PreviewColorCommit));
                // Guides carry no host arrowhead (-1).
                EXPECT_EQ(list.arrowheads[i].endArrow, -1);
            }
            const StyleWord white = (static_cast<StyleWord>(commit) << 20) | 0x10cbfc0u | 2u;
            // Kind 0 uses the dot style word and fills with the commit colour. Kind 1 is
            // white-styled and filled with the fill preview colour.
            EXPECT_EQ(list.styleWords[6], kind == 0 ? DotStyleWord(commit) : white);
            EXPECT_TRUE(SameColor(list.strokeColors[6], PreviewColorCommit));
            EXPECT_TRUE(
                SameColor(list.fillColors[6], kind == 0 ? PreviewColorCommit : PreviewColorFill));
            // Anchor 0 is the right point and anchor 2 the top point, whose x is the centre. Their
            // x difference is therefore the dotSize, measured from the centre to the edge.
            EXPECT_NEAR(list.anchors[6][0] - list.anchors[6][2], p.styleSettings.dotSize, 1e-12);
        }
    }
}

TEST_F(SpaceDotsTest, BadItemsDropTheirTriple)
{
    // The nine items make three triples. The first holds "(2" and is dropped for the parenthesis,
    // the third is dropped for 1/0, and only (4, 5, 6) is drawn.
    Run("1,(2,3, 4,5,6, 1/0,1,1", 2, false);
    ASSERT_EQ(p.commandInputErrors.size(), 2u);
    EXPECT_EQ(p.commandInputErrors[0].rfind("parameterValue1: ", 0), 0u);
    EXPECT_NE(p.commandInputErrors[0].find("Parenthesis mismatch"), std::string::npos);
    EXPECT_EQ(p.commandInputErrors[1],
              "parameterValue1: Coordinate is not a finite number: '1/0'.\n");
    const auto dots = DotCentres();
    ASSERT_EQ(dots.size(), 1u);
    ExpectPoint(dots[0], InFrame({4, 5, 6}));
}

TEST_F(SpaceDotsTest, ListsWithoutAPointToDrawAreRefusedAndChangeNothing)
{
    struct Case {
        const char* name;
        const char* text;
        const char* says;  // the message begins with the field and holds this
    };
    // Items are split by commas, so "1 2 3" and "abc" count as one item each. A count that is not
    // a multiple of three refuses the whole list. The row with an empty says string only checks
    // the prefix, since find("") matches at 0.
    const Case cases[] = {
        {"empty", "", "입력란이 비어 있습니다"},
        {"blank", "  ", "입력란이 비어 있습니다"},
        {"two items", "1,2", "3개씩 입력하세요. (현재 2개)"},
        {"a trailing pair", "1,1,2,2", "3개씩 입력하세요. (현재 4개)"},
        {"four items", "1,2,3,4", "3개씩 입력하세요. (현재 4개)"},
        {"blanks for commas", "1 2 3", "3개씩 입력하세요. (현재 1개)"},
        {"a word", "abc", "3개씩 입력하세요. (현재 1개)"},
        {"a blank item", "1,,2", "2번째 값이 비어 있습니다."},
        {"an item that does not parse", "\\foo,1,2", ""},
        {"too far to place", "10^{307},10^{307},10^{307}", "1번째 점은 좌표가 너무 커서"},
        {"too far along x alone", "10^{307},0,0", "1번째 점은 좌표가 너무 커서"},
    };
    // Without a remembered frame, a committing run on a good list adds a marker (see
    // OnlyACommitMakesAMarker). The art count staying equal shows that a refused list commits
    // nothing.
    p.memorizeLastCommandAxis = 0;
    const std::size_t arts = f.ArtCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run(c.text, 2, true, 1);
        ASSERT_FALSE(p.commandInputErrors.empty());
        const std::string& message = p.commandInputErrors[0];
        // Messages about the count or an empty field start with the field's name, and parse
        // messages start with the parameter title.
        EXPECT_TRUE(message.rfind("점의 좌표 입력: ", 0) == 0 ||
                    message.rfind("parameterValue1: ", 0) == 0)
            << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_EQ(list.PathCount(), 0);
        EXPECT_EQ(f.ArtCount(), arts);
    }

    // A point that cannot be placed is said; the others are drawn.
    p.memorizeLastCommandAxis = 1;
    // With the remembered frame, the second point at 10^308 cannot be placed while (1, 1, 2) still
    // is. The message names the point by its place in the list.
    Run("1,1,2,10^{308},1,1", 0, false);
    ASSERT_EQ(p.commandInputErrors.size(), 1u);
    EXPECT_NE(p.commandInputErrors[0].find("2번째 점은"), std::string::npos);
    ASSERT_EQ(DotCentres().size(), 1u);
    ExpectPoint(DotCentres()[0], InFrame({1, 1, 2}));
}

TEST_F(SpaceDotsTest, SettingMatrixMovesThePointsBeforeTheGuides)
{
    // x doubled, z shifted by 1: (1, 1, 2) becomes (2, 1, 3); the guides stay parallel to the
    // frame's axes through the moved point.
    p.setting3D.values[6] = 2;
    p.setting3D.values[17] = 1;
    // With entries 6 and 17 set as the comment above says, (1, 1, 2) is moved to (2, 1, 3) before
    // any guide is made.
    Run("1,1,2", 2, false);
    const auto guides = Guides();
    ASSERT_EQ(guides.size(), 3u);
    // The xy guide stands on the moved key (2, 1) and rises from z = 0 to the moved z of 3.
    ExpectPoint(guides[0].first, InFrame({2, 1, 0}));
    ExpectPoint(guides[0].second, InFrame({2, 1, 3}));
    ExpectPoint(DotCentres().at(0), InFrame({2, 1, 3}));
}

TEST_F(SpaceDotsTest, OnlyACommitMakesAMarker)
{
    p.memorizeLastCommandAxis = 0;
    const std::size_t arts = f.ArtCount();
    // A preview adds nothing to the document. The commit adds four arts, with the group on top.
    Run("1,1,1", 2, false, 0);
    EXPECT_EQ(f.ArtCount(), arts);
    Run("1,1,1", 2, false, 1);
    EXPECT_EQ(f.ArtCount(), arts + 4);
    EXPECT_EQ(f.TopArts().back()->kind, ArtKind::Group);
}

TEST(SpaceGuideTable, KeysMatchWithinToleranceInTheFirstComponentOnly)
{
    SpaceGuideTable table;
    // Add takes two key components and a value. A key matching an existing row extends that row;
    // any other key opens a new row.
    table.Add(1, 2, 5);
    table.Add(1 + 5e-8, 2, 6);
    // Here a is the same but b is off by 1e-12. b is matched exactly, so this call opens a second
    // row.
    table.Add(1, 2 + 1e-12, 7);
    // An a off by 5e-8 was matched, but one off by 2e-7 is not, so the tolerance on a lies between
    // the two.
    table.Add(1 + 2e-7, 2, 8);
    const auto& rows = table.Rows();
    ASSERT_EQ(rows.size(), 3u);
    // Each row's values begin with a 0, followed by the added values in the order they were added.
    EXPECT_EQ(rows[0].values, (std::vector<double>{0, 5, 6}));
    // The row keeps b as it was first added.
    EXPECT_EQ(rows[1].b, 2 + 1e-12);
    EXPECT_EQ(rows[1].values, (std::vector<double>{0, 7}));
    EXPECT_EQ(rows[2].values, (std::vector<double>{0, 8}));
}

}  // namespace
