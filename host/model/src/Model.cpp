/*
 * Names art kinds, finds arrowhead settings nested in an art's effect entries, keeps a document's
 * art in id order, and converts view pixels to artwork coordinates. A sorted id index, artIds_,
 * sits beside arts. AddArt and EraseArt change both at the same index, keeping them parallel, and
 * SearchPosition's binary search relies on that. Layers, symbols and character styles are searched
 * linearly. View y grows downward while artwork y grows upward, which both view conversions take
 * into account.
 */
#include "hostsim/Model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hostsim {

// Any value outside the six named kinds yields unknown.
const char* ArtKindName(ArtKind kind)
{
    switch (kind) {
        case ArtKind::Group:
            return "group";
        case ArtKind::Path:
            return "path";
        case ArtKind::Compound:
            return "compound";
        case ArtKind::Text:
            return "text";
        case ArtKind::Placed:
            return "placed";
        case ArtKind::Symbol:
            return "symbol";
    }
    return "unknown";
}

namespace {

// This is a linear scan that returns the first entry whose name equals key; any later entry with
// the same name is never reached.
const EffectValue* FindEntry(const EffectEntries& entries, const char* key)
{
    for (const auto& [name, value] : entries) {
        if (name == key) return &value;
    }
    return nullptr;
}

}  // namespace

std::optional<ArrowheadSettings> FindArrowheads(const EffectEntries& effects)
{
    // Both levels must exist with the expected kinds: a dictionary under the stroke-params key,
    // holding an arrowheads-kind entry. Any other shape yields nullopt.
    const EffectValue* params = FindEntry(effects, kStrokeParamsKey);
    if (params == nullptr || params->kind != EffectValue::Kind::Dictionary) return std::nullopt;
    const EffectValue* arrows = FindEntry(params->entries, kArrowheadsKey);
    if (arrows == nullptr || arrows->kind != EffectValue::Kind::Arrowheads) return std::nullopt;
    return arrows->arrowheads;
}

std::size_t Document::SearchPosition(ObjectId id) const
{
    const auto it = std::lower_bound(artIds_.begin(), artIds_.end(), id);
    // arts.size() serves as the not-found sentinel, matching the check in EraseArt.
    return it != artIds_.end() && *it == id ? static_cast<std::size_t>(it - artIds_.begin())
                                            : arts.size();
}

Art& Document::AddArt(Art art)
{
    const ObjectId id = art.id;
    // lower_bound places an id equal to one already present before it.
    const auto at = std::lower_bound(artIds_.begin(), artIds_.end(), id);
    const std::ptrdiff_t k = at - artIds_.begin();
    artIds_.insert(at, id);
    // The same index k is used in arts, so the art lands beside its id in artIds_.
    return arts.insert(arts.begin() + k, {id, std::move(art)})->second;
}

void Document::EraseArt(ObjectId id)
{
    const std::size_t k = PositionOf(id);
    // An unknown id leaves the document unchanged.
    if (k == arts.size()) return;
    artIds_.erase(artIds_.begin() + static_cast<std::ptrdiff_t>(k));
    arts.erase(arts.begin() + static_cast<std::ptrdiff_t>(k));
}

const Layer* Document::FindLayer(ObjectId id) const
{
    for (const Layer& l : layers) {
        if (l.id == id) return &l;
    }
    return nullptr;
}

const Symbol* Document::FindSymbol(ObjectId id) const
{
    for (const Symbol& s : symbols) {
        if (s.id == id) return &s;
    }
    return nullptr;
}

const CharStyleDef* Document::FindCharStyle(const std::u16string& name) const
{
    for (const CharStyleDef& s : charStyles) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

ArtworkPoint ViewToArtwork(const ViewState& view, const ViewPoint& p)
{
    // With width 800, zoom 2 and centerX 100, view x 400 maps to 100 and view x 600 maps to 200. y
    // is flipped around centerY.
    return {(p.x - view.width / 2.0) / view.zoom + view.centerX,
            view.centerY - (p.y - view.height / 2.0) / view.zoom};
}

ArtworkRect ViewBounds(const ViewState& view)
{
    const double hw = view.width / 2.0 / view.zoom;
    const double hh = view.height / 2.0 / view.zoom;
    // With width 800, height 600 and zoom 2, the half extents are 200 and 150. Top is centerY +
    // 150, above bottom, because artwork y grows upward.
    return {view.centerX - hw, view.centerY + hh, view.centerX + hw, view.centerY - hh};
}

}  // namespace hostsim
