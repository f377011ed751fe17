// The 2D axes with their labels: outline glyphs, the entries AddAxes2D appends, the committed
// axes with their arrowheads, and the label character styles.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "figures/FigureHost.h"
#include "platform/Control.h"
#include "support/DataFiles.h"

namespace {

using figtest::FigureHost;

// The box starts inverted, with left and bottom huge and right and top tiny, so the first point
// scanned replaces every side; an entry with no points keeps these sentinels.
struct Extent {
    double left = 1e300, bottom = 1e300, right = -1e300, top = -1e300;
};

// The box of every control point of entry i.
Extent EntryExtent(const FigureList& list, int i)
{
    Extent e;
    // The anchor array and both handle arrays are scanned alike; each holds pointCounts[i] points
    // as interleaved pairs, with x at 2k and y at 2k + 1.
    for (const double* a : {list.anchors[i], list.inHandles[i], list.outHandles[i]}) {
        for (int k = 0; k < list.pointCounts[i]; ++k) {
            e.left = std::min(e.left, a[2 * k]);
            e.right = std::max(e.right, a[2 * k]);
            e.bottom = std::min(e.bottom, a[2 * k + 1]);
            e.top = std::max(e.top, a[2 * k + 1]);
        }
    }
    return e;
}

// Each outlined letter is added at two scales, and its point count, style word, colour, box size
// and first point are checked against the scale-1 reference values below.
TEST(AxisLabelOutlines, LettersSitInTheirBoxes)
{
    struct Case {
        const char* name;
        // The letter's adder is called with its placement point, the scale and the commit kind,
        // which is 1 for every case here.
        void (Sorvane::*add)(double, double, double, int32_t);
        int points;
        double width, height;
        // At scale s the first point is expected at the placement point plus s times these
        // offsets.
        double first[6];  // anchor, in-handle, out-handle of point 0
    };
    const Case cases[] = {
        {"x",
         &Sorvane::AddLabelOutlineX,
         29,
         18.26,
         16.61,
         {16.2798, 12.0635, 17.0864, 12.0635, 15.29, 12.0635}},
        {"y",
         &Sorvane::AddLabelOutlineY,
         30,
         16.90,
         23.72,
         {16.7573, 21.4872, 16.9038, 22.0004, 16.7573, 21.4872}},
        {"z",
         &Sorvane::AddLabelOutlineZ,
         29,
         15.55,
         16.61,
         {11.257, 10.9268, 14.7404, 14.3369, 9.9366, 9.6069}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both scales keep the box's left and bottom on the placement point (300, 100) while width
        // and height grow by s, and the tolerance grows by s with them.
        for (double s : {1.0, 2.0}) {
            // A fresh host for each letter and scale keeps the list down to this one outline.
            FigureHost f;
            (f.plugin.*c.add)(300, 100, s, 1);
            const FigureList& list = f.list();
            ASSERT_EQ(list.PathCount(), 1);
            EXPECT_EQ(list.pointCounts[0], c.points);
            EXPECT_EQ(list.styleWords[0], 0x114afffu);  // no stroke, fill slot 10, closed, kind 1
            EXPECT_EQ(list.containerWords[0], 0);
            EXPECT_TRUE(SameColor(list.fillColors[0], PreviewColorCommit));
            const Extent e = EntryExtent(list, 0);
            EXPECT_NEAR(e.left, 300, 1e-9);
            EXPECT_NEAR(e.bottom, 100, 1e-9);
            EXPECT_NEAR(e.right - e.left, s * c.width, s * 0.005);
            EXPECT_NEAR(e.top - e.bottom, s * c.height, s * 0.005);
            const double* arrays[3] = {list.anchors[0], list.inHandles[0], list.outHandles[0]};
            for (int a = 0; a < 3; ++a) {
                EXPECT_NEAR(arrays[a][0], 300 + s * c.first[2 * a], 1e-9);
                EXPECT_NEAR(arrays[a][1], 100 + s * c.first[2 * a + 1], 1e-9);
            }
        }
    }
    // The check the letters must pass exactly: x at (300, 100) with the default size.
    FigureHost f;
    // The scale comes from fontSize / defaultFontSize in the default settings; the two checks
    // below compare exactly, with no tolerance.
    f.plugin.AddLabelOutlineX(300, 100, f.plugin.styleSettings.fontSize / f.plugin.defaultFontSize,
                              1);
    EXPECT_EQ(f.list().anchors[0][0], 316.2798);
    EXPECT_EQ(f.list().anchors[0][1], 112.0635);
}

// The O outline gives two entries, an outer ring in the commit colour and an inner ring in white;
// only entry 0 carries a container word, the one that joins both rings.
TEST(AxisLabelOutlines, OriginRingsMatchTheReferenceTable)
{
    FigureHost f;
    f.plugin.AddLabelOutlineO(0, 0, 1.0, 1);
    const FigureList& list = f.list();
    ASSERT_EQ(list.PathCount(), 2);
    EXPECT_EQ(static_cast<uint32_t>(list.containerWords[0]), 0x80000002u);
    EXPECT_EQ(list.containerWords[1], 0);
    EXPECT_TRUE(SameColor(list.fillColors[0], PreviewColorCommit));
    EXPECT_TRUE(SameColor(list.fillColors[1], PreviewColorWhite));
    int rows = 0;
    // Each row holds a contour name, a point index and six numbers: the anchor, in-handle and
    // out-handle, each as x then y; any name other than "outer" is read as the inner ring.
    for (const std::string& line : testsupport::ReadDataLines("geometry/o_outline.tsv")) {
        std::istringstream fields(line);
        std::string contour;
        int point = 0;
        double v[6];
        fields >> contour >> point;
        for (double& x : v) fields >> x;
        const int entry = contour == "outer" ? 0 : 1;
        SCOPED_TRACE(contour + " " + std::to_string(point));
        // The point index is checked first, so a bad row stops here instead of reading past the
        // entry's arrays.
        ASSERT_LT(point, list.pointCounts[entry]);
        const double* arrays[3] = {list.anchors[entry], list.inHandles[entry],
                                   list.outHandles[entry]};
        for (int a = 0; a < 3; ++a) {
            // Exact equality: with the O placed at (0, 0) and scale 1, the list must hold the
            // table's numbers unchanged.
            EXPECT_EQ(arrays[a][2 * point], v[2 * a]);
            EXPECT_EQ(arrays[a][2 * point + 1], v[2 * a + 1]);
        }
        ++rows;
    }
    // Counting rows makes a short or empty data file fail here instead of passing with no checks.
    EXPECT_EQ(rows, 8);
    EXPECT_EQ(list.anchors[0][0], 12.1727);
    EXPECT_EQ(list.anchors[0][1], -0.0007);
}

// f is declared before p and list, and members are built in declaration order, so the two
// references bind to an already-built host.
class AxesTest : public ::testing::Test {
protected:
    FigureHost f;
    Sorvane& p = f.plugin;
    FigureList& list = f.list();

    void SetUp() override
    {
        StyleSettings& s = p.styleSettings;
        s.axisWidth = 1;  // width 2
        s.arrowType = 2;
        s.arrowRatio = 1.5;
        // The label offsets: x label at (xMax + 3, originY - 20), y label at (originX - 15, yMax +
        // 2), O at (originX - 25, originY - 28).
        s.xAxis_xPosition = 3;
        s.xAxis_yPosition = -20;
        s.yAxis_xPosition = -15;
        s.yAxis_yPosition = 2;
        s.origin_xPosition = -25;
        s.origin_yPosition = -28;
        s.xFont = "Serif-Italic";
        figtest::CopyName(p.xLabelStyleName, u"Serif-ItalicX");
        figtest::CopyName(p.yLabelStyleName, u"Serif-ItalicY");
        figtest::CopyName(p.oLabelStyleName, u"Serif-ItalicO");
    }
};

TEST_F(AxesTest, EntriesOfTheAxesWithOutlinedLabels)
{
    // The origin is (100, 200), the x axis runs from 50 to 400 and the y axis from 150 to 500, all
    // committed as kind 1.
    p.AddAxes2D(100, 200, 50, 150, 400, 500, 1);
    // Two axes, two preview arrowheads, x (1), y (1) and O (2) outlines.
    ASSERT_EQ(list.PathCount(), 8);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(list.styleWords[i], 0x113ffc1u);
        EXPECT_EQ(list.arrowheads[i].startArrow, -1);
        EXPECT_EQ(list.arrowheads[i].endArrow, 2);
        EXPECT_EQ(list.arrowheads[i].startScale, 1.5);
        EXPECT_EQ(list.arrowheads[i].endScale, 1.5);
        EXPECT_EQ(list.arrowheads[i].tipAlignment, 2);
        EXPECT_TRUE(SameColor(list.strokeColors[i], PreviewColorCommit));
    }
    EXPECT_EQ(list.anchors[0][0], 50);
    EXPECT_EQ(list.anchors[0][3], 200);
    EXPECT_EQ(list.anchors[1][1], 150);
    EXPECT_EQ(list.anchors[1][2], 100);
    // The preview arrowheads: row 2, kind 0, at the ends, the second turned up.
    for (int i = 2; i < 4; ++i) {
        EXPECT_EQ(StyleCommitKind(list.styleWords[i]), 0);
        EXPECT_EQ(list.pointCounts[i], 8);
    }
    // Arrowhead scale s = 2 * 0.8 * 1.5 = 2.4, so the x axis's tip sits 10.190425 * 2.4 ≈ 24.457
    // beyond x = 400 and the y axis's tip the same distance above y = 500.
    const double s = 2 * 0.8 * 1.5;
    EXPECT_NEAR(list.anchors[2][8], 400 + 10.190425 * s, 1e-9);  // row 2's tip, point 4
    EXPECT_NEAR(list.anchors[2][9], 200, 1e-9);
    EXPECT_NEAR(list.anchors[3][8], 100, 1e-9);
    EXPECT_NEAR(list.anchors[3][9], 500 + 10.190425 * s, 1e-9);
    // The labels at their offsets.
    EXPECT_NEAR(EntryExtent(list, 4).left, 403, 1e-9);
    EXPECT_NEAR(EntryExtent(list, 4).bottom, 180, 1e-9);
    EXPECT_NEAR(EntryExtent(list, 5).left, 85, 1e-9);
    EXPECT_NEAR(EntryExtent(list, 5).bottom, 502, 1e-9);
    // The O's box starts 0.0006 left of 100 - 25, because the outline's leftmost control point
    // lies that far left of its placement point.
    EXPECT_NEAR(EntryExtent(list, 6).left, 75 - 0.0006, 1e-9);
    EXPECT_EQ(list.pointCounts[6], 4);
    // All three labels are drawn as outlines here, so no text label is appended.
    EXPECT_EQ(list.LabelCount(), 0);
    for (int i = 4; i < 8; ++i) EXPECT_EQ(StyleCommitKind(list.styleWords[i]), 1);

    // A preview: everything of kind 0.
    list.Clear();
    // With commit kind 0 the whole axes figure becomes preview-only entries.
    p.AddAxes2D(100, 200, 50, 150, 400, 500, 0);
    for (int i = 0; i < list.PathCount(); ++i) EXPECT_EQ(StyleCommitKind(list.styleWords[i]), 0);
}

TEST_F(AxesTest, TextLabelsForLabelsInAFont)
{
    // A non-standard x font turns the x label into a text label, with axisLabelFontKeys[0] as its
    // preview font and fontSize as its size; its position (103, -20) is xMax 100 + 3 and origin y
    // 0 - 20.
    p.styleSettings.xFontIsStandard = 0;
    p.styleSettings.fontSize = 20;
    const FontKey key = f.host.ToHandle<FontKey>(3);
    f.annotator->axisLabelFontKeys[0] = key;
    p.AddAxes2D(0, 0, -10, -10, 100, 100, 1);
    // No x outline: axes, arrowheads, y and the two O rings.
    EXPECT_EQ(list.PathCount(), 7);
    ASSERT_EQ(list.LabelCount(), 1);
    EXPECT_EQ(list.labelTexts[0], "x");
    EXPECT_EQ(list.labelPositions[0].x, 103);
    EXPECT_EQ(list.labelPositions[0].y, -20);
    EXPECT_EQ(list.labelCommitKinds[0], 1);
    EXPECT_EQ(list.labelFlags[0], 1);
    EXPECT_EQ(list.labelSizes[0], 20);
    EXPECT_EQ(list.labelPreviewFonts[0], key);
    EXPECT_EQ(list.labelStyleNames[0], p.xLabelStyleName);
    EXPECT_EQ(list.labelFontKeys[0], "Serif-Italic");
    // Outlines at the smaller size: s = 20 / 36.665.
    const Extent y = EntryExtent(list, 4);
    // Entry 4 is now the y outline, since the x outline is gone.
    EXPECT_NEAR(y.top - y.bottom, 23.72 * 20 / 36.665, 0.005);
}

TEST_F(AxesTest, CommittedAxesCarryTheHostArrowheadAtTheirEndOnly)
{
    // The resource folder is mounted so that the arrowheads file can be read during the commit,
    // and the reset afterwards unmounts it.
    platform::control::Reset();
    platform::control::MountFolder("C:\\Res", std::string(SORVANE_SOURCE_DIR) + "/src/resources");
    std::strcpy(p.arrowheadsFile, "C:\\Res\\Arrowheads.ai");
    p.AddAxes2D(100, 200, 50, 150, 400, 500, 1);
    // Only kind 1 of origin 1 is committed without an outer group, so the kind-0 preview
    // arrowheads are left out and five arts remain.
    p.CommitFigureList(1, 1, false);
    platform::control::Reset();
    const auto top = f.TopArts();
    // Two axes, the x and y outlines and the O's compound path; no preview arrowhead.
    ASSERT_EQ(top.size(), 5u);
    const hostsim::Document& lib = f.host.SourceDocuments().back();
    for (int i = 0; i < 2; ++i) {
        const auto arrows = hostsim::FindArrowheads(top[i]->effects);
        ASSERT_TRUE(arrows);
        // Start symbol 0 matches the list's startArrow of -1; arrowType 2 picks library symbol 2
        // for the end, and arrowRatio 1.5 becomes the scale 150.
        EXPECT_EQ(arrows->startSymbol, 0u);
        EXPECT_EQ(arrows->endSymbol, lib.symbols[2].id);
        EXPECT_EQ(lib.symbols[2].name, u"화살표 3");
        EXPECT_EQ(arrows->endScale, 150.0);
        EXPECT_EQ(top[i]->style.stroke.width, 2.0);
    }
    EXPECT_EQ(top[4]->kind, hostsim::ArtKind::Compound);
}

TEST_F(AxesTest, LabelStylesAreMadeWhenMissingAndKeptWhenPresent)
{
    // The three keys are read in the order of this font list: the label font first, then the two
    // formula fonts.
    f.host.SetFonts({{"Serif-Italic", "Serif Italic"}, {"Math-Regular", ""}, {"Math-Italic", ""}});
    FontKey keys[3] = {};
    for (int i = 0; i < 3; ++i) sFont->IndexFontList(i, &keys[i]);
    f.annotator->axisLabelFontKeys[0] = keys[0];
    f.annotator->axisLabelFontKeys[1] = keys[0];
    p.formulaFontKeys[0] = keys[1];
    p.formulaFontKeys[1] = keys[2];
    figtest::CopyName(p.formulaRegularStyleName, u"Math-Regular");
    figtest::CopyName(p.formulaItalicStyleName, u"Math-Italic");
    p.styleSettings.xFontIsStandard = 0;
    p.styleSettings.yFontIsStandard = 0;
    p.styleSettings.oFontIsStandard = 1;  // drawn as an outline: no style needed
    p.styleSettings.formulaRegularStyleReady = 0;
    p.styleSettings.formulaItalicStyleReady = 0;
    p.styleSettings.fontSize = 30;
    // The document already has the y label's style (with another size) and the italic formula
    // style.
    TextResourcesRef resources = nullptr;
    sDocument->GetDocumentTextResources(&resources);
    CharStyleRef existing = nullptr;
    sDocumentTextResources->CreateCharStyle(resources, UnicodeString{u"Serif-ItalicY"}, &existing);
    CharStyleRef italic = nullptr;
    sDocumentTextResources->CreateCharStyle(resources, UnicodeString{u"Math-Italic"}, &italic);

    // The x style is made with the label font and fontSize 30; the y style keeps its unset size
    // and its existing reference is reused; no O style is made; BlackText is made as four-colour
    // 100 black.
    p.SetUpAxisLabelStyles();
    const hostsim::Document& d = f.doc();
    const hostsim::CharStyleDef* x = d.FindCharStyle(u"Serif-ItalicX");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->features.font, f.host.FromHandle(keys[0]));
    EXPECT_EQ(x->features.size, 30.0);
    EXPECT_NE(p.xLabelCharStyle, nullptr);
    const hostsim::CharStyleDef* y = d.FindCharStyle(u"Serif-ItalicY");
    ASSERT_NE(y, nullptr);
    EXPECT_FALSE(y->features.size.has_value());  // kept as it was
    EXPECT_EQ(p.yLabelCharStyle, existing);
    EXPECT_EQ(d.FindCharStyle(u"Serif-ItalicO"), nullptr);
    const hostsim::CharStyleDef* black = d.FindCharStyle(u"BlackText");
    ASSERT_NE(black, nullptr);
    ASSERT_TRUE(black->features.fillColor.has_value());
    EXPECT_EQ(black->features.fillColor->kind, kFourColor);
    EXPECT_EQ(black->features.fillColor->black, 100.0);
    const hostsim::CharStyleDef* regular = d.FindCharStyle(u"Math-Regular");
    ASSERT_NE(regular, nullptr);
    // The regular formula style gets size 1000 whatever fontSize is, and making it sets its ready
    // flag to 1.
    EXPECT_EQ(regular->features.size, 1000.0);
    EXPECT_EQ(regular->features.font, f.host.FromHandle(keys[1]));
    EXPECT_EQ(p.styleSettings.formulaRegularStyleReady, 1);
    // A formula style the document had leaves its flag at 0.
    EXPECT_EQ(p.styleSettings.formulaItalicStyleReady, 0);
    EXPECT_EQ(p.formulaItalicCharStyle, italic);

    // Run again: everything is found, nothing made twice.
    const std::size_t styles = d.charStyles.size();
    p.SetUpAxisLabelStyles();
    EXPECT_EQ(f.doc().charStyles.size(), styles);
}

}  // namespace
