#pragma once
// Fonts of the axis labels and of typeset formulas. The labels "x", "y" and "O" are point text in
// fonts the user names by PostScript name (the settings xFont, yFont, oFont) unless marked
// standard; each label's document character style is named after its font with the suffix "X",
// "Y" or "O". Formulas use the two fixed formula fonts below; the font "HyhwpEQ" has its letters
// moved to private code points when formula text is placed.

#include <string_view>

#include "plugin/FontRemap.h"

inline constexpr std::string_view kFormulaRegularFont = "LatinModernMathJax_Tauk-Regular";
inline constexpr std::string_view kFormulaItalicFont = "LatinModernMathJax_Tauk-Italic";
inline constexpr std::u16string_view kBlackTextStyleName = u"BlackText";

// Suffixes of the label character-style names, x, y, origin.
inline constexpr std::string_view kLabelStyleSuffixes[3] = {"X", "Y", "O"};
// The settings keys the font check reports rejected labels by, x, y, origin.
inline constexpr std::string_view kLabelFontKeys[3] = {"xFont", "yFont", "oFont"};

inline constexpr std::string_view kFontNameAlert =
    "폰트 이름 오류. \n폰트의 Postscript Name을 정확하게 입력하십시오.";

// The one remap entry of the start-up: "HyhwpEQ", "a" to "z" (97 to 122) to U+E0E5 to U+E0FE.
FontCharRanges HyhwpEqRemap();
