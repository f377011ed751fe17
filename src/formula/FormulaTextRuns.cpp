/*
 * Picks the font and face that a formula's text runs are set in. TextRunBaseFont tries the o, x
 * and y label settings in turn and resolves each one to a font key, and TextRunFaceOf then looks
 * for a real bold or italic face of that font's family. What the family lacks is marked as faux
 * bold or faux italic, and StyleName turns the result into a character style name. Both functions
 * read the installed font list afresh on each call.
 */
#include "formula/FormulaTextRuns.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "hostaccess/InstalledFonts.h"
#include "plugin/Sorvane.h"

std::u16string TextRunFace::StyleName() const
{
    std::u16string name;
    // PostScript names are ASCII: one unit per byte.
    for (const char c : fontName) name += static_cast<char16_t>(static_cast<unsigned char>(c));
    name += u"FormulaText";
    if (fauxBold) name += u"FauxBold";
    if (fauxItalic) name += u"FauxItalic";
    return name;
}

FontKey TextRunBaseFont(const Sorvane& plugin)
{
    // Without an annotator there are no label look-ups, so runs fall back to the document's
    // default text font.
    if (plugin.annotator == nullptr) return nullptr;
    const StyleSettings& s = plugin.styleSettings;
    const uint8_t standard[3] = {s.xFontIsStandard, s.yFontIsStandard, s.oFontIsStandard};
    const std::string* names[3] = {&s.xFont, &s.yFont, &s.oFont};
    const std::vector<InstalledFont> fonts = InstalledFonts();
    // The upright origin label first, then x and y.
    for (const int label : {2, 0, 1}) {
        if (standard[label] != 0) continue;
        // The installed font of exactly the name the settings hold; the label look-up's font,
        // found by a part of its name, only when none is: that look-up takes the last font
        // whose name holds the setting's, which can be a bold face of the family.
        const auto named = std::find_if(fonts.begin(), fonts.end(), [&](const InstalledFont& f) {
            return f.postScriptName == *names[label];
        });
        const FontKey font =
            named != fonts.end() ? named->key : plugin.annotator->axisLabelFontKeys[label];
        if (font == nullptr) continue;
        // Formula fonts are rejected both by key and by the setting's name, so a label that shares
        // a formula font is passed over.
        if (font == plugin.formulaFontKeys[0] || font == plugin.formulaFontKeys[1]) continue;
        if (*names[label] == plugin.formulaRegularFont ||
            *names[label] == plugin.formulaItalicFont) {
            continue;
        }
        return font;
    }
    return nullptr;
}

TextRunFace TextRunFaceOf(FontKey base, bool bold, bool italic)
{
    TextRunFace face;
    face.fauxBold = bold;
    face.fauxItalic = italic;
    // A null or uninstalled base keeps no font, but the requested styles still come through as
    // faux flags.
    if (base == nullptr) return face;
    const std::vector<InstalledFont> fonts = InstalledFonts();
    const auto installed = std::find_if(fonts.begin(), fonts.end(),
                                        [&](const InstalledFont& f) { return f.key == base; });
    if (installed == fonts.end()) return face;
    face.font = base;
    face.fontName = installed->postScriptName;
    if (!bold && !italic) return face;
    // The family is the name up to its first '-', so "Minion-Regular" gives "Minion". A name with
    // no '-' is taken whole, so "Helvetica" is tried as "HelveticaBold".
    const std::string family = face.fontName.substr(0, face.fontName.find('-'));
    const auto faceOf = [&](std::initializer_list<const char*> suffixes) -> const InstalledFont* {
        for (const char* suffix : suffixes) {
            const std::string name = family + suffix;
            for (const InstalledFont& f : fonts) {
                if (f.postScriptName == name) return &f;
            }
        }
        return nullptr;
    };
    const InstalledFont* both =
        bold && italic ? faceOf({"-BoldItalic", "-BoldOblique", "BoldItalic"}) : nullptr;
    const InstalledFont* boldFace = bold ? faceOf({"-Bold", "Bold"}) : nullptr;
    const InstalledFont* italicFace = italic ? faceOf({"-Italic", "-Oblique", "Italic"}) : nullptr;
    // A combined bold-italic face wins, then a bold face, then an italic face.
    const InstalledFont* chosen = both != nullptr       ? both
                                  : boldFace != nullptr ? boldFace
                                                        : italicFace;
    if (chosen == nullptr) return face;
    face.font = chosen->key;
    face.fontName = chosen->postScriptName;
    // For example, with bold and italic asked and only "-Bold" installed, the bold face is chosen,
    // fauxBold is false and fauxItalic is true.
    face.fauxBold = bold && chosen != both && chosen != boldFace;
    face.fauxItalic = italic && chosen != both && chosen != italicFace;
    return face;
}
