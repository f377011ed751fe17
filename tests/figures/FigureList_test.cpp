// The figure list record: the preview palette, the arrowhead record, the packed words and the
// clearing and truncating rules with the ownership of the point arrays.

#include "figures/FigureList.h"
#include "support/DataFiles.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace {

TEST(PreviewPalette, MatchesTheReferenceTable)
{
    const std::map<std::string, RgbColor> code = {
        {"BlackColor", BlackColor},
        {"PreviewColorCommit", PreviewColorCommit},
        {"PreviewColorGuide", PreviewColorGuide},
        {"PreviewColorFill", PreviewColorFill},
        {"PreviewColorAxisZ", PreviewColorAxisZ},
        {"PreviewColorHint", PreviewColorHint},
        {"PreviewColorWhite", PreviewColorWhite},
        {"PreviewColorSnap", PreviewColorSnap},
        {"PreviewColorOriginMark", PreviewColorOriginMark},
        {"PreviewColorSelectionA", PreviewColorSelectionA},
        {"PreviewColorSelectionB", PreviewColorSelectionB},
        {"PreviewColorSelectionC", PreviewColorSelectionC},
    };
    std::size_t rows = 0;
    for (const std::string& line : testsupport::ReadDataLines("geometry/palette.tsv")) {
        std::istringstream fields(line);
        std::string name;
        int r = 0, g = 0, b = 0;
        fields >> name >> r >> g >> b;
        SCOPED_TRACE(name);
        const auto it = code.find(name);
        ASSERT_NE(it, code.end());
        EXPECT_EQ(it->second.red, r);
        EXPECT_EQ(it->second.green, g);
        EXPECT_EQ(it->second.blue, b);
        ++rows;
    }
    EXPECT_EQ(rows, code.size());
}

TEST(ArrowheadSpecRecord, ConstructorOrderDiffersFromFieldOrder)
{
    const ArrowheadSpec spec(-1, 1.0, 3, 1.5, 2);
    EXPECT_EQ(spec.startArrow, -1);
    EXPECT_EQ(spec.endArrow, 3);
    EXPECT_EQ(spec.startScale, 1.0);
    EXPECT_EQ(spec.endScale, 1.5);
    EXPECT_EQ(spec.tipAlignment, 2);
    ArrowheadSpec copy;
    copy.Assign(spec);
    EXPECT_EQ(copy.endArrow, 3);
    EXPECT_EQ(copy.endScale, 1.5);
    EXPECT_EQ(copy.tipAlignment, 2);
    EXPECT_EQ(NoArrowheads.startArrow, -1);
    EXPECT_EQ(NoArrowheads.endArrow, -1);
    EXPECT_EQ(NoArrowheads.startScale, 1.0);
    EXPECT_EQ(NoArrowheads.endScale, 1.0);
    EXPECT_EQ(NoArrowheads.tipAlignment, 0);
}

TEST(PackedWords, FieldsAndSpecialValues)
{
    // Placeholder: no stroke, no colours, no fill, open, kind 0, origin 0, layer 1.
    EXPECT_EQ(StyleLineSlot(kPlaceholderStyle), 63);
    EXPECT_EQ(StyleColorSlot(kPlaceholderStyle), 63);
    EXPECT_EQ(StyleFillSlot(kPlaceholderStyle), 63);
    EXPECT_FALSE(StyleClosed(kPlaceholderStyle));
    EXPECT_EQ(StyleCommitKind(kPlaceholderStyle), 0);
    EXPECT_EQ(StyleLayer(kPlaceholderStyle), 1);
    // Dot of kind 1: fill slot 10, closed, centre point, origin 1.
    const StyleWord dot = DotStyleWord(1);
    EXPECT_EQ(dot, 0x11cafffu);
    EXPECT_EQ(StyleLineSlot(dot), 63);
    EXPECT_EQ(StyleFillSlot(dot), 10);
    EXPECT_TRUE(StyleClosed(dot));
    EXPECT_TRUE(StyleCenterPoint(dot));
    EXPECT_EQ(StyleCommitKind(dot), 1);
    EXPECT_EQ(StyleOrigin(dot), 1);
    EXPECT_EQ(StyleLineSlot(kThinGuideStyle), 61);
    EXPECT_EQ(StyleCommitKind(kThinGuideStyle), 0);
    // A word with every field set.
    const StyleWord w = (3u << 28) | (2u << 24) | (1u << 20) | kStyleCenterPointBit |
                        kStyleClosedBit | (12u << 12) | (17u << 6) | 5u;
    EXPECT_EQ(StyleLineSlot(w), 5);
    EXPECT_EQ(StyleColorSlot(w), 17);
    EXPECT_EQ(StyleFillSlot(w), 12);
    EXPECT_EQ(StyleOrigin(w), 2);
    EXPECT_EQ(StyleLayer(w), 3);

    const ContainerWord compound = CompoundContainer(2);
    EXPECT_EQ(static_cast<uint32_t>(compound), 0x80000002u);
    EXPECT_TRUE(ContainerIsCompound(compound));
    EXPECT_EQ(ContainerCount(compound), 2);
    EXPECT_EQ(ContainerPaintOrder(compound), 0);
    const ContainerWord group = GroupContainer(5) | (3 << 16);
    EXPECT_FALSE(ContainerIsCompound(group));
    EXPECT_EQ(ContainerCount(group), 5);
    EXPECT_EQ(ContainerPaintOrder(group), 3);
}

// A list of three entries: a segment (one array for three roles), a circle (three arrays) and
// a placeholder (none), with two labels, three dirty rectangles and message lines.
void Fill(FigureList& list)
{
    list.AddSegment(0, 0, 10, 0, 0x103ffc0u, 0, BlackColor, NoArrowheads);
    list.AddCircle(ArtworkPoint{5, 5}, 2, 0x103ffc0u | kStyleClosedBit, 0, PreviewColorCommit,
                   PreviewColorFill);
    list.AddPlaceholder();
    list.AddLabel("a", 1, 2, 12, 1, 1, nullptr, nullptr, "");
    list.AddLabel("b", 3, 4, 12, 0, 0, nullptr, nullptr, "");
    list.dirtyRects = {ViewRect{0, 0, 1, 1}, ViewRect{1, 1, 2, 2}, ViewRect{2, 2, 3, 3}};
    list.messageLines1 = {"cursor"};
    list.messageLines2 = {"selection"};
    list.copyMatrices = {TransformMatrix{2, 0, 0, 2, 0, 0}};
    list.transformPreview = TransformMatrix{1, 0, 0, 1, 7, 8};
}

void ExpectEntryCount(const FigureList& list, std::size_t n)
{
    EXPECT_EQ(list.anchors.size(), n);
    EXPECT_EQ(list.inHandles.size(), n);
    EXPECT_EQ(list.outHandles.size(), n);
    EXPECT_EQ(list.ownedArrayEnds.size(), n);
    EXPECT_EQ(list.pointCounts.size(), n);
    EXPECT_EQ(list.styleWords.size(), n);
    EXPECT_EQ(list.arrowheads.size(), n);
    EXPECT_EQ(list.containerWords.size(), n);
    EXPECT_EQ(list.strokeColors.size(), n);
    EXPECT_EQ(list.fillColors.size(), n);
    EXPECT_EQ(list.referenceArts.size(), n);
}

void ExpectLabelCount(const FigureList& list, std::size_t n)
{
    EXPECT_EQ(list.labelTexts.size(), n);
    EXPECT_EQ(list.labelPositions.size(), n);
    EXPECT_EQ(list.labelFlags.size(), n);
    EXPECT_EQ(list.labelSizes.size(), n);
    EXPECT_EQ(list.labelPreviewFonts.size(), n);
    EXPECT_EQ(list.labelStyleNames.size(), n);
    EXPECT_EQ(list.labelFontKeys.size(), n);
    EXPECT_EQ(list.labelCommitKinds.size(), n);
    EXPECT_EQ(list.labelOrigins.size(), n);
}

TEST(FigureListOwnership, EveryWriterKeepsTheVectorsAligned)
{
    FigureList list;
    Fill(list);
    ExpectEntryCount(list, 3);
    ExpectLabelCount(list, 2);
    // The segment owns one array shared by three roles, the circle three, the placeholder none.
    EXPECT_EQ(list.ownedArrays.size(), 4u);
    EXPECT_EQ(list.ownedArrayEnds, (std::vector<int32_t>{1, 4, 4}));
    EXPECT_EQ(list.anchors[0], list.inHandles[0]);
    EXPECT_EQ(list.anchors[0], list.outHandles[0]);
    EXPECT_EQ(list.pointCounts[2], 0);
    EXPECT_EQ(list.anchors[2], nullptr);
    EXPECT_EQ(list.styleWords[2], kPlaceholderStyle);
}

TEST(FigureListOwnership, AddPathOwnsEachDistinctArrayOnce)
{
    FigureList list;
    const RgbColor red{65535, 0, 0};
    // One array in three roles, two arrays, three arrays: 1 + 2 + 3 owned.
    double* one = new double[4]{0, 0, 1, 1};
    ASSERT_TRUE(list.AddPath(one, one, one, 2, 0, 0, &red, nullptr, true));
    double* a = new double[4]{0, 0, 1, 1};
    double* h = new double[4]{0, 0, 1, 1};
    ASSERT_TRUE(list.AddPath(a, h, h, 2, 0, 0, nullptr, &red, true));
    double* a3 = new double[4]{0, 0, 1, 1};
    double* i3 = new double[4]{0, 0, 1, 1};
    double* o3 = new double[4]{0, 0, 1, 1};
    ASSERT_TRUE(list.AddPath(a3, i3, o3, 2, 0, 0, &red, &red, true));
    EXPECT_EQ(list.ownedArrayEnds, (std::vector<int32_t>{1, 3, 6}));
    // Default colours: stroke PreviewColorCommit, fill PreviewColorFill.
    EXPECT_TRUE(SameColor(list.fillColors[0], PreviewColorFill));
    EXPECT_TRUE(SameColor(list.strokeColors[1], PreviewColorCommit));
    // Without any colour nothing is appended and the arrays stay the caller's.
    double keep[4] = {0, 0, 1, 1};
    EXPECT_FALSE(list.AddPath(keep, keep, keep, 2, 0, 0, nullptr, nullptr, false));
    ExpectEntryCount(list, 3);
    // Borrowed arrays are not owned.
    ASSERT_TRUE(list.AddPath(keep, keep, keep, 2, 0, 0, &red, &red, false));
    EXPECT_EQ(list.ownedArrayEnds.back(), 6);
    // A writer that appends an entry itself hands a new double[] array over by pushing it.
    double* own = new double[2]{5, 5};
    list.ownedArrays.push_back(own);
    list.AppendPathEntry(own, own, own, 1, 0, 0, NoArrowheads, red, red, nullptr, 1);
    EXPECT_EQ(list.ownedArrayEnds.back(), 7);
    // Truncating frees the arrays of the removed entries (checked by the sanitizer builds).
    list.TruncatePaths(1);
    EXPECT_EQ(list.ownedArrays.size(), 1u);
    EXPECT_EQ(list.anchors[0][2], 1.0);
}

TEST(FigureListTruncation, ClearKeepsTransformCopiesAndSecondMessages)
{
    FigureList list;
    Fill(list);
    list.Clear();
    ExpectEntryCount(list, 0);
    ExpectLabelCount(list, 0);
    EXPECT_TRUE(list.ownedArrays.empty());
    EXPECT_TRUE(list.dirtyRects.empty());
    EXPECT_TRUE(list.messageLines1.empty());
    EXPECT_EQ(list.messageLines2, (std::vector<std::string>{"selection"}));
    ASSERT_EQ(list.copyMatrices.size(), 1u);
    EXPECT_EQ(list.transformPreview.tx, 7.0);
}

TEST(FigureListTruncation, TruncateCases)
{
    struct Case {
        const char* name;
        int32_t n;
        std::size_t entries;
        std::size_t owned;
        std::size_t dirty;
        std::size_t copies;
    };
    const Case cases[] = {
        {"zero clears", 0, 0, 0, 0, 1},
        {"negative clears", -1, 0, 0, 0, 1},
        {"keeps the segment", 1, 1, 1, 1, 1},
        {"keeps segment and circle", 2, 2, 4, 2, 1},
        // At or beyond the number of entries: entries and arrays stay, labels go.
        {"at the size", 3, 3, 4, 3, 1},
        {"beyond the size", 7, 3, 4, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FigureList list;
        Fill(list);
        const double* circleAnchors = list.anchors[1];
        list.Truncate(c.n);
        ExpectEntryCount(list, c.entries);
        ExpectLabelCount(list, 0);
        EXPECT_EQ(list.ownedArrays.size(), c.owned);
        EXPECT_EQ(list.dirtyRects.size(), c.dirty);
        EXPECT_TRUE(list.messageLines1.empty());
        EXPECT_EQ(list.messageLines2.size(), 1u);
        EXPECT_EQ(list.copyMatrices.size(), c.copies);
        if (c.entries >= 2) {
            // The kept circle's arrays are intact.
            EXPECT_EQ(list.anchors[1], circleAnchors);
            EXPECT_EQ(circleAnchors[0], 7.0);
            EXPECT_EQ(list.outHandles[1][1], 5.0 + 2 * 0.5522847498307936);
        }
    }
}

TEST(FigureListTruncation, PartialTruncationsAndTheirEdges)
{
    FigureList list;
    Fill(list);
    // Truncating at the placeholder frees nothing for it.
    list.TruncatePaths(2);
    EXPECT_EQ(list.ownedArrays.size(), 4u);
    ExpectEntryCount(list, 2);
    // An entry hidden by overwriting its style word still frees its arrays.
    list.styleWords[1] = kPlaceholderStyle;
    list.TruncatePaths(1);
    EXPECT_EQ(list.ownedArrays.size(), 1u);
    // Labels and dirty rectangles on their own.
    list.AddLabel("c", 0, 0, 1, 1, 1, nullptr, nullptr, "k");
    list.AddLabel("d", 0, 0, 1, 1, 1, nullptr, nullptr, "k");
    list.TruncateLabels(5);
    ExpectLabelCount(list, 4);
    list.TruncateLabels(3);
    ExpectLabelCount(list, 3);
    EXPECT_EQ(list.labelTexts[2], "c");
    list.dirtyRects.assign(3, ViewRect{});
    list.TruncateDirtyRects(4);
    EXPECT_EQ(list.dirtyRects.size(), 3u);
    list.TruncateDirtyRects(-2);
    EXPECT_TRUE(list.dirtyRects.empty());
    // Running ends of owned arrays.
    FigureList fresh;
    fresh.AppendOwnedArrayEnd(2);
    fresh.AppendOwnedArrayEnd(0);
    fresh.AppendOwnedArrayEnd(3);
    EXPECT_EQ(fresh.ownedArrayEnds, (std::vector<int32_t>{2, 2, 5}));
}

// The arrays of a circle's four points that a clear or a truncation frees serve the next
// circles: each circle still owns three arrays and holds exactly its own points. Arrays that
// callers hand over are only freed: a caller's array of two points taken for a circle would be
// written past its end (the sanitizer preset reports that).
TEST(FigureListOwnership, CirclesAfterAClearOrATruncationHoldTheirOwnPoints)
{
    const auto expectCircle = [](const FigureList& list, int32_t entry, ArtworkPoint centre,
                                 double radius) {
        FigureList reference;
        reference.AddCircle(centre, radius, 0x103ffc0u, 0, PreviewColorCommit, PreviewColorFill);
        const auto k = static_cast<std::size_t>(entry);
        ASSERT_EQ(list.pointCounts[k], 4);
        EXPECT_EQ(list.ownedArrayEnds[k] - (k == 0 ? 0 : list.ownedArrayEnds[k - 1]), 3);
        for (int v = 0; v < 8; ++v) {
            EXPECT_EQ(list.anchors[k][v], reference.anchors[0][v]) << entry << " " << v;
            EXPECT_EQ(list.inHandles[k][v], reference.inHandles[0][v]) << entry << " " << v;
            EXPECT_EQ(list.outHandles[k][v], reference.outHandles[0][v]) << entry << " " << v;
        }
    };
    FigureList list;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (int k = 0; k < 4; ++k)
            list.AddCircle({10.0 * k + round, 5.0}, 1 + k, 0x103ffc0u, 0, PreviewColorCommit,
                           PreviewColorFill);
        // A caller's two points in three arrays of its own, and a segment's one array.
        list.AddPath(new double[4](), new double[4](), new double[4](), 2, 0x103ffc0u, 0,
                     &PreviewColorCommit, nullptr, true);
        list.AddSegment(0, 0, 1, 1, 0x103ffc0u, 0, BlackColor, NoArrowheads);
        for (int k = 0; k < 4; ++k) expectCircle(list, k, {10.0 * k + round, 5.0}, 1 + k);
        // Frees the caller's arrays, the segment's and the last two circles' arrays.
        list.TruncatePaths(2);
        for (int k = 2; k < 6; ++k)
            list.AddCircle({-3.0 * k, 7.0}, 0.5 * k, 0x103ffc0u, 0, PreviewColorCommit,
                           PreviewColorFill);
        for (int k = 2; k < 6; ++k) expectCircle(list, k, {-3.0 * k, 7.0}, 0.5 * k);
        list.Clear();
        EXPECT_TRUE(list.ownedArrays.empty());
    }
}

}  // namespace
