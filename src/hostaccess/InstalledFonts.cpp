#include "hostaccess/InstalledFonts.h"

#include "hostaccess/HostSuites.h"

namespace {

// Room for a font name from the font suite; longer names are cut by the suite.
constexpr int16_t kFontNameBuffer = 256;

}  // namespace

std::vector<InstalledFont> InstalledFonts()
{
    std::vector<InstalledFont> fonts;
    if (sFont == nullptr) return fonts;
    int32_t count = 0;
    if (sFont->CountFonts(&count) != kNoErr) return fonts;
    for (int32_t i = 0; i < count; ++i) {
        InstalledFont font;
        if (sFont->IndexFontList(i, &font.key) != kNoErr) continue;
        char name[kFontNameBuffer] = {};
        sFont->GetPostScriptFontName(font.key, name, kFontNameBuffer);
        name[kFontNameBuffer - 1] = '\0';
        font.postScriptName = name;
        fonts.push_back(std::move(font));
    }
    return fonts;
}
