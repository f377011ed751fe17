#pragma once
// The figure list: the one drawing record in which tool previews and figure commands collect
// what they draw before anything reaches the document. The Annotator holds it as a member; the
// builders (FigureBuilders.cpp) append entries, the renderer (PreviewRenderer.cpp) draws them
// over the view and the plug-in's commit (CommitFigures.cpp) turns them into document art.
//
// Point arrays hold x and y interleaved, point k at [2k] and [2k + 1], in artwork coordinates
// (y up).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/Sdk.h"

struct FigureListOwner;

// ---- Preview palette (annotator drawer colours). BlackColor stands for "no colour given".
inline constexpr RgbColor BlackColor{0, 0, 0};
inline constexpr RgbColor PreviewColorCommit{49000, 0, 49000};
inline constexpr RgbColor PreviewColorGuide{0, 49000, 49000};
inline constexpr RgbColor PreviewColorFill{65500, 49125, 65500};
inline constexpr RgbColor PreviewColorAxisZ{49000, 49000, 0};
inline constexpr RgbColor PreviewColorHint{0, 65500, 0};
inline constexpr RgbColor PreviewColorWhite{65535, 65535, 65535};
inline constexpr RgbColor PreviewColorSnap{65500, 32750, 10000};
inline constexpr RgbColor PreviewColorOriginMark{0, 49000, 32400};
inline constexpr RgbColor PreviewColorSelectionA{65500, 32750, 65500};
inline constexpr RgbColor PreviewColorSelectionB{65500, 16375, 65500};
inline constexpr RgbColor PreviewColorSelectionC{65500, 65500, 65500};
// The shades of the transformed selection's preview: fills of middle darkness, dark fills, and
// holes (the inner paths of compound paths and the inner contours of glyphs).
inline constexpr RgbColor PreviewColorFillMid = PreviewColorSelectionA;
inline constexpr RgbColor PreviewColorFillDark = PreviewColorSelectionB;
inline constexpr RgbColor PreviewColorHole = PreviewColorSelectionC;

constexpr bool SameColor(const RgbColor& a, const RgbColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Arrowheads the commit puts on a stroked path: 0-based arrowhead numbers (-1 none) and scales
// (1.0 = 100 %); the tip alignment goes unchanged to the host. The constructor takes its
// arguments in the order start arrow, start scale, end arrow, end scale, tip alignment.
struct ArrowheadSpec {
    constexpr ArrowheadSpec() = default;
    constexpr ArrowheadSpec(int32_t startArrow_, double startScale_, int32_t endArrow_,
                            double endScale_, int32_t tipAlignment_)
        : startArrow(startArrow_),
          endArrow(endArrow_),
          startScale(startScale_),
          endScale(endScale_),
          tipAlignment(tipAlignment_)
    {}

    void Assign(const ArrowheadSpec& source) { *this = source; }

    int32_t startArrow = -1;
    int32_t endArrow = -1;
    double startScale = 1.0;
    double endScale = 1.0;
    int32_t tipAlignment = 0;
};

// The arrowheads of every entry that has none.
inline constexpr ArrowheadSpec NoArrowheads{-1, 1.0, -1, 1.0, 0};

// ---- StyleWord: the packed style of a path entry.
//   bits 0-5 line slot (0-4 solid, 5-9 dashed line styles; 60 dashed guide, 61 solid guide,
//   62 the reference art's stroke, 63 none; 10-59 keep the previous line state),
//   6-11 stroke-colour slot and 12-17 fill slot (10-17 the style records, 63 none),
//   18 closed, 19 centre point visible, 20-23 commit kind (0 and 2 preview only, 1 committed,
//   3 the polynomial tool's second commit), 24-27 origin (0 tool, 1 command, 2 piecewise),
//   28-31 layer.
using StyleWord = uint32_t;

inline constexpr int32_t kLineSlotDashedGuide = 60;
inline constexpr int32_t kLineSlotSolidGuide = 61;
inline constexpr int32_t kLineSlotReferenceStroke = 62;
inline constexpr int32_t kNoSlot = 63;

inline constexpr StyleWord kStyleClosedBit = 1u << 18;
inline constexpr StyleWord kStyleCenterPointBit = 1u << 19;
inline constexpr StyleWord kStyleCommitKindMask = 15u << 20;

// The fields of a StyleWord by name; a field left out is 0 (so a slot left out is slot 0, not
// "none"). Each field is cut to its bits.
struct StyleFields {
    int32_t line = 0;
    int32_t color = 0;
    int32_t fill = 0;
    bool closed = false;
    bool centerPoint = false;
    int32_t commitKind = 0;
    int32_t origin = 0;
    int32_t layer = 0;
};

// The word of the fields, e.g. MakeStyleWord({.line = kLineSlotSolidGuide, .color = kNoSlot,
// .fill = kNoSlot}) for the thin guide.
constexpr StyleWord MakeStyleWord(const StyleFields& f)
{
    return (static_cast<StyleWord>(f.line) & 63u) | ((static_cast<StyleWord>(f.color) & 63u) << 6) |
           ((static_cast<StyleWord>(f.fill) & 63u) << 12) | (f.closed ? kStyleClosedBit : 0u) |
           (f.centerPoint ? kStyleCenterPointBit : 0u) |
           ((static_cast<StyleWord>(f.commitKind) & 15u) << 20) |
           ((static_cast<StyleWord>(f.origin) & 15u) << 24) |
           ((static_cast<StyleWord>(f.layer) & 15u) << 28);
}

// The word with its commit kind replaced (kind cut to 4 bits).
constexpr StyleWord WithCommitKind(StyleWord w, int32_t kind)
{
    return (w & ~kStyleCommitKindMask) | MakeStyleWord({.commitKind = kind});
}

// No stroke-colour and no fill slot, line slot 0 and every other field 0: the base of guides
// and of the styles whose line slot, commit kind and origin are added to it.
inline constexpr StyleWord kStyleNoSlots = MakeStyleWord({.color = kNoSlot, .fill = kNoSlot});
// An entry that only keeps the numbering: no stroke, no colours, no fill, layer 1.
inline constexpr StyleWord kPlaceholderStyle =
    MakeStyleWord({.line = kNoSlot, .color = kNoSlot, .fill = kNoSlot, .layer = 1});
// The thin solid guide of a tool preview (line slot 61, commit kind 0).
inline constexpr StyleWord kThinGuideStyle =
    MakeStyleWord({.line = kLineSlotSolidGuide, .color = kNoSlot, .fill = kNoSlot});

constexpr int32_t StyleLineSlot(StyleWord w) { return static_cast<int32_t>(w & 63u); }
constexpr int32_t StyleColorSlot(StyleWord w) { return static_cast<int32_t>((w >> 6) & 63u); }
constexpr int32_t StyleFillSlot(StyleWord w) { return static_cast<int32_t>((w >> 12) & 63u); }
constexpr bool StyleClosed(StyleWord w) { return (w & kStyleClosedBit) != 0; }
constexpr bool StyleCenterPoint(StyleWord w) { return (w & kStyleCenterPointBit) != 0; }
constexpr int32_t StyleCommitKind(StyleWord w) { return static_cast<int32_t>((w >> 20) & 15u); }
constexpr int32_t StyleOrigin(StyleWord w) { return static_cast<int32_t>((w >> 24) & 15u); }
constexpr int32_t StyleLayer(StyleWord w) { return static_cast<int32_t>((w >> 28) & 15u); }

// A dot: no stroke, fill slot 10, closed, centre point shown, origin 1.
constexpr StyleWord DotStyleWord(int32_t commitKind)
{
    return MakeStyleWord({.line = kNoSlot,
                          .color = kNoSlot,
                          .fill = 10,
                          .closed = true,
                          .centerPoint = true,
                          .commitKind = commitKind,
                          .origin = 1});
}

// ---- ContainerWord: how the commit groups an entry.
//   bits 0-15 number of entries (this one and the following) that go into one new container;
//   bits 16-19 the paint order with which the entry's art is moved; bit 31 compound path.
using ContainerWord = int32_t;

constexpr int32_t ContainerCount(ContainerWord w)
{
    return static_cast<int32_t>(static_cast<uint32_t>(w) & 0xffffu);
}
constexpr int16_t ContainerPaintOrder(ContainerWord w)
{
    return static_cast<int16_t>((static_cast<uint32_t>(w) >> 16) & 15u);
}
constexpr bool ContainerIsCompound(ContainerWord w)
{
    return (static_cast<uint32_t>(w) & 0x80000000u) != 0;
}
// A container word that opens a compound path (or a group) holding count entries.
constexpr ContainerWord CompoundContainer(int32_t count)
{
    return static_cast<ContainerWord>(0x80000000u | (static_cast<uint32_t>(count) & 0xffffu));
}
constexpr ContainerWord GroupContainer(int32_t count)
{
    return static_cast<ContainerWord>(static_cast<uint32_t>(count) & 0xffffu);
}

// A point array a builder fills before handing it to the list.
using PointArray = std::unique_ptr<double[]>;

// An array of doubles owned by the list and freed once, with delete[], when its entry is
// truncated or the list cleared or destroyed. Made from a PointArray or from an array of new
// double[] that a writer hands over (the list takes it: ownedArrays.push_back(array)).
class OwnedArray {
public:
    OwnedArray(double* array) : array_(array) {}                // NOLINT: takes the array over
    OwnedArray(PointArray array) : array_(std::move(array)) {}  // NOLINT
    // An array of `points` points that the list made itself and may use again once freed.
    OwnedArray(PointArray array, std::size_t points) : array_(std::move(array)), points_(points) {}
    double* get() const { return array_.get(); }
    // The number of points when the list made the array, else 0.
    std::size_t Points() const { return points_; }
    PointArray Release() { return std::move(array_); }

private:
    PointArray array_;
    std::size_t points_ = 0;
};

class FigureList {
public:
    // owner: the Annotator whose mode, Alt key, snap marker, zoom and settings the builders and
    // the renderer consult (FigureListOwner.h); null for a list on its own (mode 0, no Alt,
    // zoom 1, zero settings).
    explicit FigureList(FigureListOwner* owner = nullptr) : owner_(owner) {}
    ~FigureList() = default;
    FigureList(const FigureList&) = delete;
    FigureList& operator=(const FigureList&) = delete;

    // ---- Clearing and truncating
    // Frees every owned array and empties the path entries, labels, dirtyRects and messageLines1;
    // keeps transformPreview, copyMatrices and messageLines2.
    void Clear();
    // n <= 0: Clear. Otherwise keeps the first n path entries and dirty rectangles and drops
    // every label. messageLines1 is emptied in both cases.
    void Truncate(int32_t n);
    // Removes path entries n and above and frees the arrays they own. n at or beyond the number
    // of entries leaves the entries and their arrays alone.
    void TruncatePaths(int32_t n);
    // Removes labels n and above.
    void TruncateLabels(int32_t n);
    // Removes dirty rectangles n and above.
    void TruncateDirtyRects(int32_t n);
    // Appends the running count of owned arrays: the last element plus count (count when empty).
    void AppendOwnedArrayEnd(int32_t count)
    {
        ownedArrayEnds.push_back(ownedArrayEnds.empty() ? count : ownedArrayEnds.back() + count);
    }

    int32_t PathCount() const { return static_cast<int32_t>(pointCounts.size()); }
    int32_t LabelCount() const { return static_cast<int32_t>(labelTexts.size()); }

    // ---- Writing entries (the invariant every writer keeps)
    // A zero-filled array of `points` points (2 * points doubles) for a builder to fill.
    static PointArray NewPointArray(std::size_t points);
    // Hands an array over to the list (appended to ownedArrays); returns the pointer it keeps.
    double* Own(PointArray array);
    // Appends one path entry: one element to each of the ten path-entry vectors and the owned
    // array end for ownedCount arrays that the caller handed over just before (0 if none).
    void AppendPathEntry(const double* anchors, const double* inHandles, const double* outHandles,
                         int32_t pointCount, StyleWord styleWord, ContainerWord containerWord,
                         const ArrowheadSpec& arrows, const RgbColor& stroke, const RgbColor& fill,
                         ArtHandle referenceArt, int32_t ownedCount);

    // ---- Builders (FigureBuilders.cpp). Each appends one entry unless said otherwise.
    // The three arrays as given; stroke = *strokeColor else PreviewColorCommit, fill =
    // *fillColor else PreviewColorFill. With both colours null nothing is appended, nothing is
    // handed over (the arrays stay the caller's) and the result is false. With ownsArrays the
    // list takes the arrays, which must come from new double[] (inHandles and outHandles may be
    // the anchors array or each other; a shared array is owned once).
    bool AddPath(double* anchors, double* inHandles, double* outHandles, int32_t pointCount,
                 StyleWord styleWord, ContainerWord containerWord, const RgbColor* strokeColor,
                 const RgbColor* fillColor, bool ownsArrays);
    // The same for arrays a builder made: a null inHandles or outHandles shares the anchors
    // array. Always appends; the colours as for AddPath.
    void AddOwnedPath(PointArray anchors, PointArray inHandles, PointArray outHandles,
                      int32_t pointCount, StyleWord styleWord, ContainerWord containerWord,
                      const RgbColor* strokeColor, const RgbColor* fillColor);
    // A straight segment; stroke BlackColor takes the commit-kind default, fill is that default.
    void AddSegment(double x0, double y0, double x1, double y1, StyleWord styleWord,
                    ContainerWord containerWord, const RgbColor& strokeColor,
                    const ArrowheadSpec& arrows);
    // Straight segments through pointCount points of one array (anchors and both handles);
    // handed over only with takeOwnership (then from new double[]). Colours as AddSegment.
    void AddStraightPath(double* points, int32_t pointCount, StyleWord styleWord,
                         ContainerWord containerWord, const RgbColor& strokeColor,
                         bool takeOwnership);
    // Straight segments through points[first .. first + pointCount - 1] (cut to the points
    // there are); the colours as given.
    void AddPolyline(const std::vector<ArtworkPoint>& points, int32_t first, int32_t pointCount,
                     StyleWord styleWord, ContainerWord containerWord, const RgbColor& strokeColor,
                     const RgbColor& fillColor);
    // The rectangle (x0, y0), (x1, y0), (x1, y1), (x0, y1), always closed.
    void AddRectangle(double x0, double y0, double x1, double y1, StyleWord styleWord,
                      ContainerWord containerWord, const RgbColor& strokeColor,
                      const RgbColor& fillColor);
    // Four cubic arcs counter-clockwise from the right; closed only when styleWord says so.
    void AddCircle(const ArtworkPoint& centre, double radius, StyleWord styleWord,
                   ContainerWord containerWord, const RgbColor& strokeColor,
                   const RgbColor& fillColor);
    // A copy of a path art (closed when the art is); the art's view bounds grown by 5 pixels
    // become the snap-marker rectangle and a dirty rectangle. false, nothing appended, for an
    // art that is not valid.
    bool AddArtOutline(ArtHandle art, StyleWord styleWord, const RgbColor& strokeColor,
                       const RgbColor& fillColor);
    // The outline of the curve with the smallest score among the owner's curve hits (the first
    // in map order on equal scores; selected curves score below all others), as AddArtOutline
    // adds it. false, nothing added, without an owner, a curve hit or a valid path art.
    bool AddNearestCurveOutline(StyleWord styleWord, const RgbColor& strokeColor,
                                const RgbColor& fillColor);
    // The part of a path art between global parameters u0 and u1 (clamped to the path), the
    // other way round a closed path while Alt is held. false without anything appended for an
    // art that is not valid; false after appending a placeholder for an empty range.
    bool AddSubPath(ArtHandle art, double u0, double u1, StyleWord styleWord,
                    const RgbColor& color);
    // One entry joining the listed entries in order (touching ends shared, gaps bridged by
    // straight segments); entry numbers outside the list are passed over. A placeholder when
    // they hold no points.
    void JoinEntries(const std::vector<int32_t>& entries, StyleWord styleWord,
                     ContainerWord containerWord);
    // The built-in arrowhead outline of ArrowheadShapeTable row `row` (0-12; other rows append
    // nothing) scaled by lineWidth * 0.8 * ratio, turned by angle and placed at (x, y).
    void AddArrowheadShape(double x, double y, double angle, double lineWidth, double ratio,
                           int32_t row, int32_t commitKind);
    // The three axes of a space figure: with rescale, three segments of length 10 stdLength / 3
    // along the directions (arrowheads when kind is not 0; a zero-length direction is skipped),
    // then always three guides from the origin to origin + direction.
    void AddAxisTriad(double originX, double originY, double x1, double x2, double x3, double y1,
                      double y2, double y3, bool rescale, int32_t kind);
    // An entry without points that only keeps the numbering.
    void AddPlaceholder();
    // One text label holding exactly these values; origin as in a StyleWord (0 tool, 1 command,
    // 2 piecewise): the figure it belongs to.
    void AddLabel(const std::string& text, double x, double y, double size, int32_t flag,
                  int32_t commitKind, FontKey previewFont, const char16_t* styleName,
                  const std::string& fontKey, int32_t origin = 0);

    // ---- Drawing (PreviewRenderer.cpp)
    // Draws the entries by layer and then the labels over the view through the message's
    // annotator drawer; nothing at all when the list holds no entry but placeholders.
    void Render(const AnnotatorMessage* message) const;
    // The artwork rectangle of what Render draws: the anchors and handles of its entries, and
    // for each label its anchor with room for its text (one text size per character to the
    // right, one below, two above; a label in the preset font counted at 16 view pixels). None
    // when Render would draw nothing.
    std::optional<ArtworkRect> RenderBounds() const;

    FigureListOwner* Owner() const { return owner_; }

    // ---- Path entries: element i of each vector belongs to entry i.
    std::vector<const double*> anchors;
    std::vector<const double*> inHandles;   // may be the anchors array (straight segments)
    std::vector<const double*> outHandles;  // may be the anchors or the inHandles array
    std::vector<OwnedArray> ownedArrays;    // every array the list owns, once, in hand-over order
    std::vector<int32_t> ownedArrayEnds;    // running count of owned arrays up to each entry
    std::vector<int32_t> pointCounts;       // 0 for a placeholder (null arrays)
    std::vector<StyleWord> styleWords;
    std::vector<ArrowheadSpec> arrowheads;
    std::vector<ContainerWord> containerWords;
    std::vector<RgbColor> strokeColors;
    std::vector<RgbColor> fillColors;
    std::vector<ArtHandle> referenceArts;

    // ---- Text labels.
    std::vector<std::string> labelTexts;  // UTF-8
    std::vector<ArtworkPoint> labelPositions;
    std::vector<int32_t> labelFlags;  // 0 hint text, else a figure label
    std::vector<double> labelSizes;   // points; the preview multiplies by the zoom
    std::vector<FontKey> labelPreviewFonts;
    std::vector<const char16_t*> labelStyleNames;  // null: never committed
    std::vector<std::string> labelFontKeys;
    std::vector<int32_t> labelCommitKinds;
    std::vector<int32_t> labelOrigins;  // a commit takes the labels of its own origin only

    std::vector<ViewRect> dirtyRects;
    TransformMatrix transformPreview;
    std::vector<TransformMatrix> copyMatrices;
    std::vector<std::string> messageLines1;
    std::vector<std::string> messageLines2;

private:
    // The colour a builder gives when the caller gave BlackColor: PreviewColorCommit for a
    // committed kind, else PreviewColorGuide.
    static RgbColor KindDefault(StyleWord styleWord);

    // Frees ownedArrays[first] and the arrays after it; the list's own arrays of a circle's four
    // points are kept (up to kSpareCircleArrays of them) for the next circles.
    void FreeOwnedArraysFrom(std::size_t first);
    // An array of four points that AddCircle overwrites whole: a kept one, or a new one.
    PointArray CircleArray()
    {
        if (spareCircleArrays_.empty()) return NewPointArray(4);
        PointArray array = std::move(spareCircleArrays_.back());
        spareCircleArrays_.pop_back();
        return array;
    }

    // A preview redraws its dots on every cursor move and every input change: the three
    // arrays of each dot are used again instead of being freed and allocated again.
    static constexpr std::size_t kSpareCircleArrays = 3 * 16384;
    std::vector<PointArray> spareCircleArrays_;

    FigureListOwner* owner_ = nullptr;
};
