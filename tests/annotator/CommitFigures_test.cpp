// The commit of the figure list into document art in the stand-in host: layers, kinds and
// origins, containers, styles, reference arts, labels and the entries left out.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "figures/FigureHost.h"
#include "figures/FigureList.h"
#include "platform/Control.h"

namespace {

using figtest::FigureHost;
using hostsim::Art;
using hostsim::ArtKind;

// A committed kind-1 command entry: line slot 0, no colour or fill slot, layer given.
StyleWord Committed(int32_t layer = 0, int32_t lineSlot = 0, int32_t kind = 1, int32_t origin = 1)
{
    return (static_cast<StyleWord>(layer) << 28) | (static_cast<StyleWord>(origin) << 24) |
           (static_cast<StyleWord>(kind) << 20) | (63u << 12) | (63u << 6) |
           static_cast<StyleWord>(lineSlot);
}

class CommitTest : public ::testing::Test {
protected:
    FigureHost f;
    FigureList& list = f.list();

    // A readable arrowhead library, so that an art left without arrowheads was left so on purpose.
    void SetUp() override
    {
        platform::control::Reset();
        platform::control::MountFolder("C:\\Lib", std::string(SORVANE_TEST_DATA_DIR) + "/geometry");
        std::strcpy(f.plugin.arrowheadsFile, "C:\\Lib\\three_arrowheads.svg");
    }
    void TearDown() override { platform::control::Reset(); }

    // A horizontal segment at height y, so that each entry's art can be told by its y.
    void Segment(double y, StyleWord w, ContainerWord cw = 0, ArrowheadSpec arrows = NoArrowheads)
    {
        list.AddSegment(0, y, 10, y, w, cw, BlackColor, arrows);
    }
    static double Height(const Art* a) { return a->segments.empty() ? -1 : a->segments[0].p.y; }
    std::vector<double> TopHeights()
    {
        std::vector<double> ys;
        for (const Art* a : f.TopArts()) ys.push_back(Height(a));
        return ys;
    }
};

TEST_F(CommitTest, LayersAreCommittedInAscendingOrderAndIndexOrderWithin)
{
    Segment(2, Committed(2));
    Segment(0, Committed(0));
    Segment(1, Committed(1));
    Segment(3, Committed(0));
    list.AddPlaceholder();
    const ArtHandle result = f.plugin.CommitFigureList(1, 1, false);
    // New art goes above all: bottom-first order is the order of making.
    EXPECT_EQ(TopHeights(), (std::vector<double>{0, 3, 1, 2}));
    // No container: the first art made is the result.
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Height(f.ArtOf(result)), 0);
    // The list is left as it was.
    EXPECT_EQ(list.PathCount(), 5);
}

TEST_F(CommitTest, OnlyTheKindAndOriginAskedForAreCommitted)
{
    Segment(0, Committed(0));
    Segment(1, Committed(1));
    Segment(2, Committed(0, 0, 0));                     // kind 0: a preview only
    Segment(3, Committed(0, 0, 3));                     // the polynomial tool's second commit
    Segment(4, Committed(0, 0, 1, 2));                  // piecewise origin
    Segment(5, Committed(0, 0, 2), GroupContainer(2));  // other kind with a container count
    f.plugin.CommitFigureList(1, 1, false);
    EXPECT_EQ(TopHeights(), (std::vector<double>{0, 1}));
    f.plugin.CommitFigureList(3, 1, false);
    EXPECT_EQ(TopHeights(), (std::vector<double>{0, 1, 3}));
    f.plugin.CommitFigureList(1, 2, false);
    EXPECT_EQ(TopHeights(), (std::vector<double>{0, 1, 3, 4}));
    // No group was made for the kind-2 entry.
    for (const Art* a : f.TopArts()) EXPECT_EQ(a->kind, ArtKind::Path);
}

TEST_F(CommitTest, PlaceholdersOnlyCommitNothingNotEvenLabels)
{
    list.AddPlaceholder();
    list.AddLabel("x", 0, 0, 12, 1, 1, nullptr, u"S", "");
    EXPECT_EQ(f.plugin.CommitFigureList(1, 1, false), nullptr);
    EXPECT_EQ(f.ArtCount(), 0u);
    EXPECT_TRUE(f.doc().charStyles.empty());
}

TEST_F(CommitTest, ContainersGatherTheirEntries)
{
    Segment(0, Committed(), CompoundContainer(2));
    Segment(1, Committed());
    Segment(2, Committed(), GroupContainer(3));
    Segment(3, Committed(), GroupContainer(1));  // a group inside the count of the outer one
    Segment(4, Committed());
    Segment(5, Committed());
    const ArtHandle result = f.plugin.CommitFigureList(1, 1, false);
    const auto top = f.TopArts();
    ASSERT_EQ(top.size(), 4u);
    EXPECT_EQ(top[0]->kind, ArtKind::Compound);
    ASSERT_EQ(top[0]->children.size(), 2u);
    EXPECT_EQ(Height(f.doc().FindArt(top[0]->children[0])), 0);
    EXPECT_EQ(Height(f.doc().FindArt(top[0]->children[1])), 1);
    // The group of three holds entry 2 and entry 4; entry 3 went into its own group, made above
    // all art rather than inside the open one.
    EXPECT_EQ(top[1]->kind, ArtKind::Group);
    ASSERT_EQ(top[1]->children.size(), 2u);
    EXPECT_EQ(Height(f.doc().FindArt(top[1]->children[1])), 4);
    EXPECT_EQ(top[2]->kind, ArtKind::Group);
    ASSERT_EQ(top[2]->children.size(), 1u);
    EXPECT_EQ(Height(f.doc().FindArt(top[2]->children[0])), 3);
    EXPECT_EQ(Height(top[3]), 5);
    // Every container closed: the result is the first art made, inside the compound path.
    EXPECT_EQ(result, f.host.HandleOfArt(top[0]->children[0]));
}

TEST_F(CommitTest, AnOuterGroupHoldsEverythingAndIsTheResult)
{
    Segment(0, Committed(), CompoundContainer(2));
    Segment(1, Committed());
    Segment(2, Committed());
    const ArtHandle result = f.plugin.CommitFigureList(1, 1, true);
    const auto top = f.TopArts();
    // The outer group was made first; the compound path is made above all art, the last entry
    // goes into the outer group.
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0]->kind, ArtKind::Group);
    EXPECT_EQ(result, f.host.HandleOfArt(top[0]->id));
    ASSERT_EQ(top[0]->children.size(), 1u);
    EXPECT_EQ(Height(f.doc().FindArt(top[0]->children[0])), 2);
    EXPECT_EQ(top[1]->kind, ArtKind::Compound);
}

// A committed command entry with the line, colour and fill slots.
StyleWord Slots(int32_t line, int32_t color, int32_t fill)
{
    return (1u << 24) | (1u << 20) | (static_cast<StyleWord>(fill) << 12) |
           (static_cast<StyleWord>(color) << 6) | static_cast<StyleWord>(line);
}

TEST_F(CommitTest, StylesBySlot)
{
    const ArrowheadSpec arrows(-1, 1, 1, 1, 0);
    // Slot 3 with colour slot 12: path style 3, then the stroke painted with tint 12.
    list.AddSegment(0, 0, 10, 0, Slots(3, 12, 63), 0, BlackColor, arrows);
    // Slot 63 with fill slot 10: no paint, then the black fill; no arrowheads.
    list.AddRectangle(0, 20, 10, 30, Slots(63, 63, 10), 0, BlackColor, BlackColor);
    list.arrowheads[1] = arrows;
    // A dot: closed, centre point shown, fill slot 10.
    list.AddCircle(ArtworkPoint{50, 50}, 3, DotStyleWord(1), 0, PreviewColorCommit,
                   PreviewColorCommit);
    // Dashed style 7 with the white fill.
    list.AddRectangle(0, 40, 10, 50, Slots(7, 63, 11), 0, BlackColor, BlackColor);
    f.plugin.CommitFigureList(1, 1, false);
    const auto top = f.TopArts();
    ASSERT_EQ(top.size(), 4u);

    // Stroked entries take their arrowheads; an entry without a stroke none.
    EXPECT_TRUE(hostsim::FindArrowheads(top[0]->effects));
    const PathStyle& line = top[0]->style;
    EXPECT_TRUE(line.strokePaint);
    EXPECT_EQ(line.stroke.width, 0.5);
    EXPECT_EQ(line.stroke.color.kind, kFourColor);
    EXPECT_EQ(line.stroke.color.black, 0.1);
    EXPECT_FALSE(line.fillPaint);
    EXPECT_FALSE(top[0]->closed);
    EXPECT_FALSE(top[0]->centerPointVisible);

    const PathStyle& filled = top[1]->style;
    EXPECT_FALSE(filled.strokePaint);
    EXPECT_TRUE(filled.fillPaint);
    EXPECT_EQ(filled.fill.color.black, 100.0);
    EXPECT_TRUE(top[1]->closed);
    EXPECT_FALSE(top[1]->hasEffects);  // no arrowheads without a stroke

    EXPECT_TRUE(top[2]->centerPointVisible);
    EXPECT_TRUE(top[2]->closed);
    EXPECT_FALSE(top[2]->style.strokePaint);
    EXPECT_EQ(top[2]->style.fill.color.black, 100.0);

    const PathStyle& dashed = top[3]->style;
    EXPECT_TRUE(dashed.strokePaint);
    EXPECT_EQ(dashed.stroke.width, 3.0);
    EXPECT_EQ(dashed.stroke.dash.length, 2);
    EXPECT_TRUE(dashed.fillPaint);
    EXPECT_EQ(dashed.fill.color.black, 0.0);

    // Without a stroke the arrowheads are not even looked for.
    f.plugin.arrowheadSymbolCache.clear();
    f.plugin.arrowheadLibraryDocs.clear();
    list.Clear();
    list.AddRectangle(0, 20, 10, 30, Slots(63, 63, 10), 0, BlackColor, BlackColor);
    list.arrowheads[0] = arrows;
    f.plugin.CommitFigureList(1, 1, false);
    EXPECT_TRUE(f.plugin.arrowheadSymbolCache.empty());
}

TEST_F(CommitTest, ReferenceStrokeIsCopiedWithSelectionAndPlace)
{
    PathStyle red = figtest::SolidStroke(2.5);
    red.stroke.color.magenta = 1.0;
    const ArtHandle below =
        f.host.AddStraightPath({{0, 100}, {10, 100}}, false, hostsim::BlackStroke(1), false);
    const ArtHandle reference = f.host.AddStraightPath({{0, 0}, {10, 10}}, false, red, true);
    const ArtHandle above =
        f.host.AddStraightPath({{0, 200}, {10, 200}}, false, hostsim::BlackStroke(1), false);
    ASSERT_TRUE(list.AddSubPath(reference, 0, 0.5, Committed(0, 62), PreviewColorCommit));
    // Slot 62 without a reference art: nothing copied, the arrowheads still applied.
    Segment(7, Committed(0, 62), 0, ArrowheadSpec(-1, 1.0, 0, 1.0, 0));
    f.plugin.CommitFigureList(1, 1, false);
    const auto top = f.TopArts();
    ASSERT_EQ(top.size(), 5u);
    EXPECT_EQ(top[0]->id, f.host.IdOfArt(below));
    EXPECT_EQ(top[1]->id, f.host.IdOfArt(reference));
    // The copy sits right above the art it copies, stroked like it and selected like it.
    const Art* copy = top[2];
    EXPECT_EQ(copy->style.stroke.width, 2.5);
    EXPECT_EQ(copy->style.stroke.color.magenta, 1.0);
    EXPECT_TRUE(copy->userAttrs & kArtSelected);
    EXPECT_EQ(top[3]->id, f.host.IdOfArt(above));
    EXPECT_EQ(Height(top[4]), 7);
    EXPECT_FALSE(top[4]->userAttrs & kArtSelected);
    EXPECT_EQ(top[4]->style.stroke.width, hostsim::DefaultPathStyle().stroke.width);
    const auto arrows = hostsim::FindArrowheads(top[4]->effects);
    ASSERT_TRUE(arrows);
    EXPECT_NE(arrows->endSymbol, 0u);
}

TEST_F(CommitTest, NonFiniteEntriesAreLeftOutAndTheirContainersStillHoldTheRest)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    list.AddSegment(0, 0, nan, 0, Committed(), CompoundContainer(2), BlackColor, NoArrowheads);
    Segment(1, Committed());
    list.AddSegment(0, 2, 10, inf, Committed(), GroupContainer(2), BlackColor, NoArrowheads);
    list.AddSegment(nan, 3, 10, 3, Committed(), 0, BlackColor, NoArrowheads);
    Segment(4, Committed());
    list.AddLabel("bad", nan, 0, 12, 1, 1, nullptr, u"S", "");
    // Finite anchors with one non-finite handle coordinate: an in handle's y, an out handle's x.
    ASSERT_TRUE(list.AddPath(new double[4]{0, 5, 10, 5}, new double[4]{0, 5, 10, nan},
                             new double[4]{0, 5, 10, 5}, 2, Committed(), 0, &BlackColor, nullptr,
                             true));
    ASSERT_TRUE(list.AddPath(new double[4]{0, 6, 10, 6}, new double[4]{0, 6, 10, 6},
                             new double[4]{-inf, 6, 10, 6}, 2, Committed(), 0, &BlackColor, nullptr,
                             true));
    f.plugin.CommitFigureList(1, 1, false);
    // The host refuses non-finite segments, so an entry that should have been left out would
    // show as a path art without segments.
    for (const auto& [id, art] : f.doc().arts) {
        EXPECT_FALSE(art.kind == ArtKind::Path && art.segments.empty()) << "art " << id;
        for (const PathSegment& s : art.segments) {
            for (double coordinate : {s.p.x, s.p.y, s.in.x, s.in.y, s.out.x, s.out.y})
                EXPECT_TRUE(std::isfinite(coordinate));
        }
        EXPECT_NE(art.kind, ArtKind::Text);
    }
    const auto top = f.TopArts();
    // A compound path holding the one finite entry; the group whose entries were all left out
    // is never made; the last entry on its own.
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0]->kind, ArtKind::Compound);
    ASSERT_EQ(top[0]->children.size(), 1u);
    EXPECT_EQ(Height(f.doc().FindArt(top[0]->children[0])), 1);
    EXPECT_EQ(Height(top[1]), 4);
}

TEST_F(CommitTest, LabelsOfTheCommitKindWithAStyleName)
{
    // The x label is point text: the set-up before the labels makes its style and "BlackText".
    figtest::CopyName(f.plugin.xLabelStyleName, u"LabelX");
    f.plugin.styleSettings.xFontIsStandard = 0;
    f.plugin.fontRemap["Remapped"] = FontCharRanges{"Remapped", {97}, {123}, {57573}};
    Segment(0, Committed(), GroupContainer(5));
    // Labels of the commit's origin (the commands', 1) are committed.
    list.AddLabel("x", 5, 6, 12, 1, 1, nullptr, f.plugin.xLabelStyleName, "", 1);
    list.AddLabel("hint", 5, 6, 12, 0, 0, nullptr, f.plugin.xLabelStyleName, "", 1);  // kind 0
    list.AddLabel("nameless", 5, 6, 12, 1, 1, nullptr, nullptr, "", 1);
    // The letters of another figure (a tool's, the piecewise graph's), which that figure's own
    // commit takes.
    list.AddLabel("y", 5, 6, 12, 1, 1, nullptr, f.plugin.xLabelStyleName, "", 0);
    list.AddLabel("O", 5, 6, 12, 1, 1, nullptr, f.plugin.xLabelStyleName, "", 2);
    // Letters of the remapped font move to its code points; other characters stay whole.
    list.AddLabel("a가b", 7, 8, 12, 1, 1, nullptr, f.plugin.blackTextStyleName, "Remapped", 1);
    const ArtHandle group = f.plugin.CommitFigureList(1, 1, false);
    const auto top = f.TopArts();
    ASSERT_EQ(top.size(), 1u);
    ASSERT_EQ(top[0]->kind, ArtKind::Group);
    EXPECT_EQ(group, f.host.HandleOfArt(top[0]->id));
    // The group (still open: it asked for five entries) holds the segment and, on top, the two
    // labels.
    ASSERT_EQ(top[0]->children.size(), 3u);
    const Art* x = f.doc().FindArt(top[0]->children[1]);
    EXPECT_EQ(x->kind, ArtKind::Text);
    EXPECT_EQ(x->text, u"x");
    EXPECT_EQ(x->charStyle, u"LabelX");
    EXPECT_EQ(x->anchor.x, 5);
    const Art* ab = f.doc().FindArt(top[0]->children[2]);
    EXPECT_EQ(ab->text, u"\uE0E5가\uE0E6");
    EXPECT_EQ(ab->charStyle, u"BlackText");
}

TEST_F(CommitTest, WithoutMatchingPathsTheFirstLabelIsTheResult)
{
    f.plugin.styleSettings.oFontIsStandard = 0;
    Segment(0, Committed(0, 0, 0));  // a preview entry keeps the layer list non-empty
    list.AddLabel("first", 1, 1, 12, 1, 1, nullptr, f.plugin.blackTextStyleName, "", 1);
    list.AddLabel("second", 2, 2, 12, 1, 1, nullptr, f.plugin.blackTextStyleName, "", 1);
    const ArtHandle result = f.plugin.CommitFigureList(1, 1, false);
    const auto top = f.TopArts();
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(result, f.host.HandleOfArt(top[0]->id));
    EXPECT_EQ(top[0]->text, u"first");
}

TEST_F(CommitTest, LabelStylesAreSetUpWhenAFlagAsksForIt)
{
    Segment(0, Committed());
    f.plugin.CommitFigureList(1, 1, false);
    EXPECT_TRUE(f.doc().charStyles.empty());  // every flag set: nothing to do
    f.plugin.styleSettings.formulaItalicStyleReady = 0;
    figtest::CopyName(f.plugin.formulaItalicStyleName, u"FormulaItalic");
    f.plugin.CommitFigureList(1, 1, false);
    EXPECT_NE(f.doc().FindCharStyle(u"BlackText"), nullptr);
    EXPECT_NE(f.doc().FindCharStyle(u"FormulaItalic"), nullptr);
    EXPECT_EQ(f.plugin.styleSettings.formulaItalicStyleReady, 1);
}

TEST_F(CommitTest, OutlinedOriginLabelIsOneCompoundPathWithAHole)
{
    f.plugin.AddLabelOutlineO(100, 100, 1.0, 1);
    const ArtHandle result = f.plugin.CommitFigureList(1, 1, false);
    const auto top = f.TopArts();
    ASSERT_EQ(top.size(), 1u);
    ASSERT_EQ(top[0]->kind, ArtKind::Compound);
    ASSERT_EQ(top[0]->children.size(), 2u);
    EXPECT_EQ(result, f.host.HandleOfArt(top[0]->children[0]));
    // Signed areas of the two rings (by their anchors) have opposite signs.
    auto area = [&](hostsim::ObjectId id) {
        const auto& s = f.doc().FindArt(id)->segments;
        double a = 0;
        for (std::size_t k = 0; k < s.size(); ++k) {
            const auto& p = s[k].p;
            const auto& q = s[(k + 1) % s.size()].p;
            a += p.x * q.y - q.x * p.y;
        }
        return a;
    };
    EXPECT_LT(area(top[0]->children[0]) * area(top[0]->children[1]), 0);
    for (hostsim::ObjectId id : top[0]->children) {
        const Art* ring = f.doc().FindArt(id);
        EXPECT_TRUE(ring->closed);
        EXPECT_TRUE(ring->style.fillPaint);
        EXPECT_FALSE(ring->style.strokePaint);
    }
}

}  // namespace
