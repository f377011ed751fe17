#pragma once
// The in-memory document model of the stand-in host: documents with layers, artboards and one
// view; the art tree (groups, paths, compound paths, point text, placed art, symbol instances);
// path styles with their stroke-effect dictionaries; symbols; character styles.
//
// Everything here is a plain value: a Document can be copied whole, which is how the undo
// journal keeps the state before the first change of a context. Arts link to each other by id,
// never by pointer. Ids increase and are never reused while a HostApp lives.
//
// Order convention: children run from the bottom (painted first) to the top; layers likewise,
// layer 0 is the bottom layer. "Document order" is this painting order, walked depth first
// (an art before its children).

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/Sdk.h"

namespace hostsim {

using ObjectId = std::uint64_t;  // 0 = none

enum class ArtKind : std::int16_t {
    Group = kGroupArt,
    Path = kPathArt,
    Compound = kCompoundPathArt,
    Text = kTextFrameArt,
    Placed = kPlacedArt,
    Symbol = kSymbolArt,
};

// The JSON name of an art kind: "group", "path", "compound", "text", "placed", "symbol".
const char* ArtKindName(ArtKind kind);

// Arrowhead options held in stroke parameters. Symbols are symbol ids (0 = none).
struct ArrowheadSettings {
    ObjectId startSymbol = 0;
    ObjectId endSymbol = 0;
    double startScale = 100.0;
    double endScale = 100.0;
    std::int32_t tipAlignment = 0;
};

// One value of an effect dictionary in its stored (snapshot) form.
struct EffectValue {
    enum class Kind { Stroke, Dictionary, Arrowheads };
    Kind kind = Kind::Stroke;
    StrokeStyle stroke;                                        // Kind::Stroke
    ArrowheadSettings arrowheads;                              // Kind::Arrowheads
    std::vector<std::pair<std::string, EffectValue>> entries;  // Kind::Dictionary

    // Declared here and defaulted below, where the type is complete: a container of the type
    // itself may only be destroyed or copied then.
    EffectValue();
    EffectValue(const EffectValue&);
    EffectValue(EffectValue&&) noexcept;
    EffectValue& operator=(const EffectValue&);
    EffectValue& operator=(EffectValue&&) noexcept;
    ~EffectValue();
};

inline EffectValue::EffectValue() = default;
inline EffectValue::EffectValue(const EffectValue&) = default;
inline EffectValue::EffectValue(EffectValue&&) noexcept = default;
inline EffectValue& EffectValue::operator=(const EffectValue&) = default;
inline EffectValue& EffectValue::operator=(EffectValue&&) noexcept = default;
inline EffectValue::~EffectValue() = default;

// An effect dictionary in stored form: entries in the order they were first set.
using EffectEntries = std::vector<std::pair<std::string, EffectValue>>;

// Keys the host uses inside stroke effect dictionaries.
inline constexpr const char* kStrokeParamsKey = "BeautifulStrokeParams";
inline constexpr const char* kArrowheadsKey = "Arrowheads";

// The arrowhead options of stored stroke effects, if any were set.
std::optional<ArrowheadSettings> FindArrowheads(const EffectEntries& effects);

struct Art {
    ObjectId id = 0;
    ArtKind kind = ArtKind::Path;
    ObjectId parent = 0;             // 0 only for the root group of a layer
    ObjectId layer = 0;              // the layer holding the art
    std::vector<ObjectId> children;  // groups and compound paths; bottom first
    std::int32_t userAttrs = 0;      // kArtSelected, kArtLocked, kArtHidden, kArtIsClipMask
    bool centerPointVisible = false;

    // Paths (and the paint of compound paths, groups' clip paths).
    std::vector<PathSegment> segments;
    bool closed = false;
    bool isClip = false;
    PathStyle style;
    bool hasEffects = false;  // the stroke carries an effect dictionary
    EffectEntries effects;

    // Groups.
    bool clipped = false;

    // Point text: anchor, UTF-16 contents, applied character style name.
    ArtworkPoint anchor;
    std::u16string text;
    std::u16string charStyle;
    // The fill colours characters were given of their own, by UTF-16 unit (a character past the
    // end, or without one, shows its style's fill).
    std::vector<std::optional<Color>> localFills;

    // Placed art and symbol instances: the file or symbol, and the placement bounds.
    std::string file;
    ObjectId symbol = 0;
    ArtworkRect placedBounds;
    // Placed art, symbol instances and point text: the transform applied to them. For point
    // text it maps the text as set (baseline origin at (0, 0), y up, at its style's size) into
    // the document; its translation is the anchor (TextMatrix).
    TransformMatrix matrix;
};

struct Layer {
    ObjectId id = 0;
    std::string name;
    bool editable = true;
    bool visible = true;
    ObjectId root = 0;  // the layer's group art
};

// One drawn shape of a symbol, in symbol units.
struct SymbolShape {
    std::vector<PathSegment> segments;
    bool closed = false;
    PathStyle style;
};

// A symbol (the symbol library's "pattern"). Arrowhead symbols are drawn with their tip at the
// origin pointing along +x, one unit being one stroke width.
struct Symbol {
    ObjectId id = 0;
    std::u16string name;
    bool listed = true;
    std::vector<SymbolShape> shapes;
};

// Character features: each is set or left to the host's default.
struct CharFeaturesData {
    std::optional<ObjectId> font;  // font id (see HostApp::Fonts)
    std::optional<double> size;
    std::optional<Color> fillColor;
    std::optional<Color> strokeColor;
    std::optional<bool> fill;
    std::optional<bool> stroke;
    std::optional<bool> fauxBold;
    std::optional<bool> fauxItalic;
};

struct CharStyleDef {
    ObjectId id = 0;
    std::u16string name;
    CharFeaturesData features;
};

// The one document view: centre in artwork coordinates, zoom, size in pixels.
struct ViewState {
    double centerX = 0.0;
    double centerY = 0.0;
    double zoom = 1.0;
    std::int32_t width = 1024;
    std::int32_t height = 768;
};

struct Document {
    ObjectId id = 0;
    std::string name;
    std::string filePath;       // the Windows path it was saved to; empty: never saved
    std::vector<Layer> layers;  // bottom first
    std::size_t currentLayer = 0;
    std::vector<ArtworkRect> artboards;
    ViewState view;
    // Every art, sorted by id; changed only through AddArt and EraseArt (the contents of an art
    // may change anywhere).
    std::vector<std::pair<ObjectId, Art>> arts;
    std::vector<Symbol> symbols;
    std::vector<CharStyleDef> charStyles;

    // Inline, as PositionOf: every suite call on an art looks it up.
    Art* FindArt(ObjectId id)
    {
        const std::size_t k = PositionOf(id);
        return k < arts.size() ? &arts[k].second : nullptr;
    }
    const Art* FindArt(ObjectId id) const { return const_cast<Document*>(this)->FindArt(id); }
    Art& AddArt(Art art);  // keeps arts sorted by id
    void EraseArt(ObjectId id);
    const Layer* FindLayer(ObjectId id) const;
    const Symbol* FindSymbol(ObjectId id) const;
    const CharStyleDef* FindCharStyle(const std::u16string& name) const;

private:
    // The position of an art's id in arts; arts.size() when it has none.
    std::size_t PositionOf(ObjectId id) const
    {
        // Arts are made with ids counting up, so an id usually sits as far from the first as its
        // position; otherwise it is searched for.
        if (!artIds_.empty() && id >= artIds_.front()) {
            const ObjectId guess = id - artIds_.front();
            if (guess < artIds_.size() && artIds_[guess] == id) return guess;
        }
        return SearchPosition(id);
    }
    // The same by a binary search.
    std::size_t SearchPosition(ObjectId id) const;

    // The ids of arts, in their order: a search among them reads a few cache lines where one
    // among the arts themselves reads one or two per step.
    std::vector<ObjectId> artIds_;
};

// View conversion. View pixels run right and down from the view's top-left corner; the view
// centre sits at (width / 2, height / 2). Artwork to view rounds each coordinate to the nearest
// integer, halves away from zero (std::lround), and clamps it to +-2e9 pixels (NaN gives
// -2e9); view to artwork is exact arithmetic. ArtworkToView is inline: the drawing of a
// preview converts each of its points through the suite, one call per point.
inline ViewPoint ArtworkToView(const ViewState& view, const ArtworkPoint& p)
{
    const auto clampRound = [](double v) -> std::int32_t {
        const double c = v > -2.0e9 ? (v < 2.0e9 ? v : 2.0e9) : -2.0e9;  // NaN: -2e9
        // std::lround: the largest double below one half, with c's sign, added and the sum
        // truncated. The sum reaches the next whole number only from a half or more (it is
        // rounded to nearest, and below 2^52 the step between doubles leaves no other sum).
        return static_cast<std::int32_t>(c + std::copysign(0.49999999999999994, c));
    };
    return {clampRound((p.x - view.centerX) * view.zoom + view.width / 2.0),
            clampRound((view.centerY - p.y) * view.zoom + view.height / 2.0)};
}
ArtworkPoint ViewToArtwork(const ViewState& view, const ViewPoint& p);
// The artwork rectangle the view shows (y up: top > bottom).
ArtworkRect ViewBounds(const ViewState& view);

}  // namespace hostsim
