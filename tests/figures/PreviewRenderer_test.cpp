// The preview renderer against the stand-in host's recording annotator drawer.

#include "figures/PreviewRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FigureHost.h"

namespace {

using figtest::FigureHost;
using hostsim::DrawCall;

// Each test gets a fresh host, plugin and figure list. The drawer records every call into
// host.drawing.
class RendererTest : public ::testing::Test {
protected:
    FigureHost f;
    // Binds to the host's figure list; it relies on f being declared, and so built, before it.
    FigureList& list = f.list();

    // Renders the list and returns the drawer calls, starting from a fresh drawer state.
    const std::vector<DrawCall>& Render()
    {
        // Clearing the record and resetting drawerState isolates each render. Otherwise calls and
        // the width or dash carried over from an earlier render would leak in, and
        // SlotsWithoutALineStyleKeepThePreviousState depends on that carried state starting clean.
        f.host.drawing.clear();
        f.host.drawerState = DrawCall{};
        AnnotatorMessage m;
        m.drawer = f.host.ToHandle<AnnotatorDrawerHandle>(f.doc().id);
        list.Render(&m);
        // Returns a reference into the host's vector. The next Render clears it, so each loop
        // iteration must finish reading before rendering again.
        return f.host.drawing;
    }
    // A straight segment from (x, 0) to (x + 10, 0) with the style word.
    void Segment(double x, StyleWord w, RgbColor stroke = BlackColor)
    {
        // The style word's low bits hold the line slot, the next six 63, the next six the fill
        // slot, then the kind at bit 20 and the layer from bit 28 (see
        // PaintRulesForOpenClosedAndFilledEntries).
        list.AddSegment(x, 0, x + 10, 0, w, 0, stroke, NoArrowheads);
    }
};

// Placeholders and labels alone draw nothing. Once a real entry exists, each label draws two text
// calls, highlighted first, after the entries.
TEST_F(RendererTest, PlaceholdersOnlyDrawNothingNotEvenLabels)
{
    list.AddPlaceholder();
    list.AddPlaceholder();
    list.AddLabel("hint", 10, 10, 12, 0, 0, nullptr, nullptr, "");
    EXPECT_TRUE(Render().empty());
    // One real entry brings the labels back.
    Segment(0, 0x103ffc0u);
    const auto& calls = Render();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].op, "bezier");
    EXPECT_EQ(calls[1].op, "text");
    EXPECT_TRUE(calls[1].highlight);
    EXPECT_FALSE(calls[2].highlight);
}

TEST_F(RendererTest, LayersInAscendingOrderWhateverTheIndexOrder)
{
    // The renderer orders entries by the layer in bits 28 and up and skips placeholders. Within
    // layer 1, 100 stays before 110 in insertion order.
    Segment(300, (3u << 28) | 0x103ffc0u);
    list.AddPlaceholder();
    Segment(100, (1u << 28) | 0x103ffc0u);
    Segment(0, 0x103ffc0u);
    Segment(110, (1u << 28) | 0x103ffc0u);
    list.AddPlaceholder();
    const auto& calls = Render();
    ASSERT_EQ(calls.size(), 4u);
    // View x of artwork x: x - 300 + 512.
    const int expected[] = {0, 100, 110, 300};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(calls[k].start.x, expected[k] + 212) << k;
}

TEST_F(RendererTest, LineWidthsByKindOriginAndSlot)
{
    f.plugin.styleSettings.normalLineWidth[0] = 0.5;
    f.annotator->zoom = 2.0;
    struct Case {
        const char* name;
        StyleWord word;
        double width;
        bool dashed;
        std::vector<float> dashes;
    };
    // Slot 0's width 0.5 is multiplied by zoom 2 for kind 1 (bit 20) and for bit 24 with kind 0,
    // but not for kind 0 or kind 2 alone. Slot 6 gives width 2 × 2. Slots 60 and 61 set their own
    // dash and width.
    const Case cases[] = {
        {"tool guide, slot 0", 0x003ffc0u, 0.5, false, {}},
        {"committed kind, slot 0", 0x013ffc0u, 1.0, false, {}},
        {"preview kind 2, slot 0", 0x023ffc0u, 0.5, false, {}},
        {"command preview, kind 0", 0x103ffc0u, 1.0, false, {}},
        {"dashed style 2 committed", 0x013ffc6u, 2 * 2.0, true, {12.0f, 6.0f}},
        {"dashed guide", 0x013ffc0u | 60, 1.0, true, {6.0f, 3.0f}},
        {"solid guide", 0x013ffc0u | 61, 2.0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.Clear();
        Segment(0, c.word);
        const auto& calls = Render();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_DOUBLE_EQ(calls[0].width, c.width);
        EXPECT_EQ(calls[0].dashed, c.dashed);
        if (c.dashed) {
            EXPECT_EQ(calls[0].dashes, c.dashes);
        }
        EXPECT_FALSE(calls[0].fill);
    }
    // PreviewLineFactor(word, zoom) returns 1 for a kind-0 word without bit 24, and the zoom for
    // kind 1 with bit 24.
    EXPECT_EQ(PreviewLineFactor(0x003ffc0u, 3.0), 1.0);
    EXPECT_EQ(PreviewLineFactor(0x113ffc0u, 3.0), 3.0);
}

TEST_F(RendererTest, SlotsWithoutALineStyleKeepThePreviousState)
{
    // Slot 7 sets width 3 and dashes. Slot 30, and slot 62 on a segment with no reference art,
    // change nothing, so all three draws reuse that state.
    Segment(0, 0x013ffc7u);        // dashed style 3: width 3, dashes 6 3
    Segment(20, 0x013ffc0u | 30);  // slot 30 sets nothing
    list.AddSegment(40, 0, 50, 0, 0x013ffc0u | 62, 0, BlackColor,
                    NoArrowheads);  // no reference art
    const auto& calls = Render();
    ASSERT_EQ(calls.size(), 3u);
    for (const DrawCall& c : calls) {
        EXPECT_EQ(c.width, 3.0);
        EXPECT_TRUE(c.dashed);
    }
}

TEST_F(RendererTest, SlotSixtyTwoTakesTheReferenceArtsStroke)
{
    // At zoom 2, the reference's width 1.5 becomes 3 and its dashes 4, 2, 1 become 8, 4, 2.
    PathStyle dashedRed = figtest::SolidStroke(1.5, 3, 4.0f, 2.0f);
    dashedRed.stroke.dash.array[2] = 1.0f;
    const ArtHandle reference = f.host.AddStraightPath({{0, 0}, {10, 10}}, false, dashedRed, false);
    PathStyle none;
    // A default PathStyle, used as a reference art whose stroke leaves the drawer state unchanged.
    const ArtHandle unstroked = f.host.AddStraightPath({{0, 0}, {10, 10}}, false, none, false);
    f.annotator->zoom = 2.0;
    ASSERT_TRUE(
        list.AddArtOutline(reference, 0x013ffc0u | 62, PreviewColorCommit, PreviewColorFill));
    ASSERT_TRUE(
        list.AddArtOutline(unstroked, 0x013ffc0u | 62, PreviewColorCommit, PreviewColorFill));
    const auto& calls = Render();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].width, 3.0);
    EXPECT_TRUE(calls[0].dashed);
    EXPECT_EQ(calls[0].dashes, (std::vector<float>{8.0f, 4.0f, 2.0f}));
    // The unstroked reference leaves the state as it was.
    EXPECT_EQ(calls[1].width, 3.0);
    EXPECT_TRUE(calls[1].dashed);
}

TEST_F(RendererTest, PaintRulesForOpenClosedAndFilledEntries)
{
    const RgbColor stroke{1, 2, 3};
    const RgbColor fill{4, 5, 6};
    struct Case {
        const char* name;
        bool closed;
        int32_t lineSlot;
        int32_t fillSlot;
        std::vector<std::pair<bool, RgbColor>> draws;  // fill flag and colour of each Bezier
    };
    const Case cases[] = {
        {"open, fill ignored", false, 0, 10, {{false, stroke}}},
        {"open without stroke draws nothing", false, 63, 10, {}},
        {"closed without fill", true, 0, 63, {{false, stroke}}},
        {"closed filled and stroked", true, 0, 12, {{true, fill}, {false, stroke}}},
        {"closed filled only", true, 63, 10, {{true, fill}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.Clear();
        // Slot 63 in either field means no stroke or no fill. Fill is drawn before stroke, and an
        // open entry ignores its fill slot.
        const StyleWord w = (1u << 20) | (static_cast<StyleWord>(c.fillSlot) << 12) | (63u << 6) |
                            static_cast<StyleWord>(c.lineSlot) | (c.closed ? kStyleClosedBit : 0);
        list.AddRectangle(0, 0, 10, 10, w, 0, stroke, fill);
        // AddRectangle stores its entry as closed, so the open cases clear the closed bit from the
        // stored word afterwards.
        if (!c.closed) list.styleWords[0] &= ~kStyleClosedBit;
        const auto& calls = Render();
        ASSERT_EQ(calls.size(), c.draws.size());
        for (std::size_t k = 0; k < calls.size(); ++k) {
            EXPECT_EQ(calls[k].fill, c.draws[k].first);
            EXPECT_TRUE(SameColor(calls[k].color, c.draws[k].second));
            // Closed: four triples back to the start; open: three.
            EXPECT_EQ(calls[k].points.size(), c.closed ? 12u : 9u);
        }
    }
}

TEST_F(RendererTest, WhiteDotInteriorsTakeTheDotBorderWidth)
{
    f.annotator->zoom = 2.0;
    // A committed white dot (fill slot 11) with line slot 4: fill drawn at normalLineWidth3 * 2.
    list.AddCircle(ArtworkPoint{0, 0}, 5,
                   (1u << 20) | (11u << 12) | (63u << 6) | kStyleClosedBit | 4, 0,
                   PreviewColorCommit, PreviewColorWhite);
    const auto& calls = Render();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].fill);
    EXPECT_EQ(calls[0].width, 2.0);
    EXPECT_FALSE(calls[1].fill);
    EXPECT_EQ(calls[1].width, 2.0);  // the dot-border width stays for the outline
    // The Bezier runs through the circle's view points: centre (0, 0) is pixel (212, 784).
    EXPECT_EQ(calls[0].start.x, 212 + 5);
    EXPECT_EQ(calls[0].start.y, 784);
    EXPECT_EQ(calls[0].points[2].x, 212);
    EXPECT_EQ(calls[0].points[2].y, 784 - 5);
}

// Label size 10 draws at fontSize 15 at zoom 1.5. The first label draws in the hint colour with
// font preset 1; the other two draw in the commit colour.
TEST_F(RendererTest, LabelsColourAndFont)
{
    Segment(0, 0x003ffc0u);
    const FontKey font = f.host.ToHandle<FontKey>(77);
    f.annotator->zoom = 1.5;
    list.AddLabel("hint", 0, 0, 10, 0, 0, nullptr, nullptr, "");
    list.AddLabel("x", 10, 20, 10, 1, 1, font, nullptr, "");
    list.AddLabel("y", 30, 40, 10, 2, 1, nullptr, nullptr, "");
    const auto& calls = Render();
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[1].text, "hint");
    EXPECT_TRUE(SameColor(calls[1].color, PreviewColorHint));
    EXPECT_EQ(calls[1].fontPreset, 1);
    EXPECT_EQ(calls[3].text, "x");
    EXPECT_TRUE(SameColor(calls[3].color, PreviewColorCommit));
    EXPECT_EQ(calls[3].fontSize, 15.0);
    EXPECT_EQ(calls[3].start.x, 10 + 212);
    EXPECT_EQ(calls[3].start.y, 784 - 20);
    EXPECT_TRUE(SameColor(calls[5].color, PreviewColorCommit));
    EXPECT_EQ(calls[5].text, "y");
}

// A path entry with null point arrays and count 0 draws nothing. Render(nullptr) is only expected
// to return without drawing or failing.
TEST_F(RendererTest, EntriesWithoutPointsAndListsWithoutAnAnnotatorAreSafe)
{
    list.AddPath(nullptr, nullptr, nullptr, 0, 0x013ffc0u, 0, &PreviewColorCommit, nullptr, false);
    EXPECT_TRUE(Render().empty());
    // A list on its own draws at zoom 1 with unit widths.
    FigureList alone;
    alone.AddSegment(0, 0, 10, 0, 0x013ffc0u, 0, BlackColor, NoArrowheads);
    f.host.drawing.clear();
    AnnotatorMessage m;
    m.drawer = f.host.ToHandle<AnnotatorDrawerHandle>(f.doc().id);
    // A list with no annotator renders at zoom 1, so slot 0's width stays 1.
    alone.Render(&m);
    ASSERT_EQ(f.host.drawing.size(), 1u);
    EXPECT_EQ(f.host.drawing[0].width, 1.0);
    alone.Render(nullptr);
}

}  // namespace
