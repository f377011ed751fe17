#pragma once
// The characters of point text: the text ranges the text suites hand out, and the fill each
// character is shown with (its own fill over its frame's character style).

#include <cstddef>
#include <map>
#include <tuple>

#include "hostsim/Handles.h"
#include "hostsim/Model.h"

namespace hostsim {

// A run of characters (UTF-16 units) of one point text: [start, start + count). A count of
// kWholeText follows the text as it grows.
struct TextRangeData {
    static constexpr std::size_t kWholeText = static_cast<std::size_t>(-1);
    ObjectId art = 0;
    std::size_t start = 0;
    std::size_t count = kWholeText;

    // The units the range covers in a text of `length` units: [*first, *last).
    void Span(std::size_t length, std::size_t* first, std::size_t* last) const;
};

// The ranges handed out: one id per distinct range, so asking again for the same range gives the
// same handle and the table grows only with new ranges.
class TextRangeTable {
public:
    ObjectId Intern(HandleSpace& ids, const TextRangeData& range);
    // The range of an id; null for any other id.
    const TextRangeData* Find(ObjectId id) const;

private:
    std::map<ObjectId, TextRangeData> ranges_;
    std::map<std::tuple<ObjectId, std::size_t, std::size_t>, ObjectId> ids_;
};

// The fill of a point text's character style: its fill colour, else the host's default black
// (gray 1).
Color StyleFill(const Document& doc, const Art& text);
// The fill character i of a point text is shown with: its own, else its style's.
Color CharacterFill(const Document& doc, const Art& text, std::size_t i);
// Whether any character of the text has a fill of its own.
bool HasLocalFills(const Art& text);
// Gives character i its own fill (i below the text's length).
void SetLocalFill(Art& text, std::size_t i, const Color& fill);
// Makes room for count characters inserted at unit `at`: the fills of the characters after it
// move with them, the new ones have none.
void InsertLocalFills(Art& text, std::size_t at, std::size_t count);

}  // namespace hostsim
