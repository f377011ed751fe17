// The characters of point text: ranges and their fills.

#include "hostsim/TextCharacters.h"

#include <algorithm>

namespace hostsim {

// Clamps start to length, and kWholeText runs to the end. Length 10, start 8, count 5 gives 8 and
// min(10, 13) = 10. Capping count at length keeps the sum from overflowing.
void TextRangeData::Span(std::size_t length, std::size_t* first, std::size_t* last) const
{
    *first = std::min(start, length);
    *last = count == kWholeText ? length : std::min(length, *first + std::min(count, length));
}

ObjectId TextRangeTable::Intern(HandleSpace& ids, const TextRangeData& range)
{
    // Equal art, start and count map to one id, so later data for an interned key is never stored.
    const auto key = std::make_tuple(range.art, range.start, range.count);
    if (auto it = ids_.find(key); it != ids_.end()) return it->second;
    const ObjectId id = ids.NewObjectId();
    ids_[key] = id;
    ranges_[id] = range;
    return id;
}

const TextRangeData* TextRangeTable::Find(ObjectId id) const
{
    auto it = ranges_.find(id);
    return it != ranges_.end() ? &it->second : nullptr;
}

Color StyleFill(const Document& doc, const Art& text)
{
    if (const CharStyleDef* s = doc.FindCharStyle(text.charStyle)) {
        if (s->features.fillColor) return *s->features.fillColor;
    }
    // With no style, or a style without a fill colour, the fill is gray at 1.0.
    Color black;
    black.kind = kGrayColor;
    black.gray = 1.0;
    return black;
}

Color CharacterFill(const Document& doc, const Art& text, std::size_t i)
{
    // localFills may be shorter than the text, and a missing or empty entry takes the style fill.
    if (i < text.localFills.size() && text.localFills[i]) return *text.localFills[i];
    return StyleFill(doc, text);
}

bool HasLocalFills(const Art& text)
{
    return std::any_of(text.localFills.begin(), text.localFills.end(),
                       [](const std::optional<Color>& c) { return c.has_value(); });
}

void SetLocalFill(Art& text, std::size_t i, const Color& fill)
{
    if (i >= text.text.size()) return;
    // Grows with empty entries only as far as i.
    if (text.localFills.size() <= i) text.localFills.resize(i + 1);
    text.localFills[i] = fill;
}

void InsertLocalFills(Art& text, std::size_t at, std::size_t count)
{
    // Characters past the end of localFills already take the style fill, so nothing is inserted.
    if (at >= text.localFills.size()) return;
    text.localFills.insert(text.localFills.begin() + static_cast<std::ptrdiff_t>(at), count,
                           std::nullopt);
}

}  // namespace hostsim
