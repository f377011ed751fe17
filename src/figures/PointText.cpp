// Point-text art with the character remap of its font: the labels of the commit and the point
// text of the formula import.

#include <algorithm>
#include <string>

#include "hostaccess/HostSuites.h"
#include "platform/CodePage.h"
#include "plugin/Sorvane.h"

void Sorvane::MakeRemappedPointText(const std::string& text, double x, double y, ArtHandle* art,
                                    std::string fontName, const char16_t* styleName)
{
    if (sTextFrame == nullptr || sTextFrame->NewPointText == nullptr) return;
    sTextFrame->NewPointText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation,
                             ArtworkPoint{x, y}, art);
    TextRangeRef range = nullptr;
    if (sTextFrame->GetTextRange != nullptr) sTextFrame->GetTextRange(*art, &range);
    if (range == nullptr || sTextRange == nullptr) return;
    if (styleName != nullptr && sTextRange->SetNamedCharStyle != nullptr) {
        sTextRange->SetNamedCharStyle(range, UnicodeString{std::u16string(styleName)});
    }
    // Fonts with private code points get their ASCII characters moved there; the others stay.
    UnicodeString units{platform::Utf8ToUtf16(text)};
    const auto remap = fontRemap.find(fontName);
    if (remap != fontRemap.end()) {
        const FontCharRanges& r = remap->second;
        const std::size_t ranges = std::min({r.from.size(), r.to.size(), r.base.size()});
        for (char16_t& ch : units.units) {
            if (ch >= 0x80) continue;
            for (std::size_t i = 0; i < ranges; ++i) {
                if (r.from[i] <= ch && ch < r.to[i]) {
                    ch = static_cast<char16_t>(r.base[i] + ch - r.from[i]);
                    break;
                }
            }
        }
    }
    if (sTextRange->InsertAfter != nullptr) sTextRange->InsertAfter(range, units);
}
