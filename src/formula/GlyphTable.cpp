#include "formula/GlyphTable.h"

#include <cstdio>
#include <string_view>

GlyphTable glyphTable;

namespace {

// The digits and the punctuation that the formula fonts draw as themselves.
constexpr std::string_view kPlainCharacters = "0123456789+=()[]{}<>,./!@#$%\\^&";

constexpr char32_t kItalicSmallA = 0x1D44E;
constexpr char32_t kItalicCapitalA = 0x1D434;
// U+1D455 (italic small h) is reserved; the fonts draw it at the Planck constant.
constexpr char32_t kReservedItalicH = 0x1D455;
constexpr char32_t kPlanckConstant = 0x210E;

std::string GlyphId(const char* variant, char32_t codePoint)
{
    char id[24];
    std::snprintf(id, sizeof id, "%s-%X", variant, static_cast<unsigned>(codePoint));
    return id;
}

}  // namespace

void InitGlyphTable()
{
    for (const char ch : kPlainCharacters) glyphTable[GlyphId("N", ch)] = std::string(1, ch);
    for (int i = 0; i < 26; ++i) {
        const char small = static_cast<char>('a' + i);
        const char capital = static_cast<char>('A' + i);
        const char32_t italicSmall =
            kItalicSmallA + i == kReservedItalicH ? kPlanckConstant : kItalicSmallA + i;
        glyphTable[GlyphId("I", italicSmall)] = std::string("it:") + small;
        glyphTable[GlyphId("I", kItalicCapitalA + i)] = std::string("it:") + capital;
        glyphTable[GlyphId("N", small)] = std::string("rm:") + small;
        glyphTable[GlyphId("N", capital)] = std::string("rm:") + capital;
    }
}
