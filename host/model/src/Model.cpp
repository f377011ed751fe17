#include "hostsim/Model.h"

#include <algorithm>
#include <cmath>

namespace hostsim {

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
    const EffectValue* params = FindEntry(effects, kStrokeParamsKey);
    if (params == nullptr || params->kind != EffectValue::Kind::Dictionary) return std::nullopt;
    const EffectValue* arrows = FindEntry(params->entries, kArrowheadsKey);
    if (arrows == nullptr || arrows->kind != EffectValue::Kind::Arrowheads) return std::nullopt;
    return arrows->arrowheads;
}

namespace {

auto LowerById(std::vector<std::pair<ObjectId, Art>>& arts, ObjectId id)
{
    return std::lower_bound(
        arts.begin(), arts.end(), id,
        [](const std::pair<ObjectId, Art>& a, ObjectId v) { return a.first < v; });
}

}  // namespace

Art* Document::FindArt(ObjectId id)
{
    auto it = LowerById(arts, id);
    return (it != arts.end() && it->first == id) ? &it->second : nullptr;
}

const Art* Document::FindArt(ObjectId id) const { return const_cast<Document*>(this)->FindArt(id); }

Art& Document::AddArt(Art art)
{
    auto it = LowerById(arts, art.id);
    const ObjectId id = art.id;
    it = arts.insert(it, {id, std::move(art)});
    return it->second;
}

void Document::EraseArt(ObjectId id)
{
    auto it = LowerById(arts, id);
    if (it != arts.end() && it->first == id) arts.erase(it);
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

ViewPoint ArtworkToView(const ViewState& view, const ArtworkPoint& p)
{
    const double x = (p.x - view.centerX) * view.zoom + view.width / 2.0;
    const double y = (view.centerY - p.y) * view.zoom + view.height / 2.0;
    auto clampRound = [](double v) -> std::int32_t {
        if (!(v > -2.0e9)) return -2000000000;  // NaN and far left/up
        if (v > 2.0e9) return 2000000000;
        return static_cast<std::int32_t>(std::lround(v));
    };
    return {clampRound(x), clampRound(y)};
}

ArtworkPoint ViewToArtwork(const ViewState& view, const ViewPoint& p)
{
    return {(p.x - view.width / 2.0) / view.zoom + view.centerX,
            view.centerY - (p.y - view.height / 2.0) / view.zoom};
}

ArtworkRect ViewBounds(const ViewState& view)
{
    const double hw = view.width / 2.0 / view.zoom;
    const double hh = view.height / 2.0 / view.zoom;
    return {view.centerX - hw, view.centerY + hh, view.centerX + hw, view.centerY - hh};
}

}  // namespace hostsim
