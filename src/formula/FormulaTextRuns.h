#pragma once
// The faces that the text runs of a formula are set in. MathJax writes the characters its fonts
// lack (Hangul, circled digits) as text; the formula fonts lack them too, so a run is set in
// the label font the settings name, else in the document's default text font, in the weight
// and style the run asks for.

#include <string>

#include "sdk/HostTypes.h"

class Sorvane;

// The face of a run: the font (null for the document's default text font) and its PostScript
// name, and the host's faux bold and italic where the family has no such face.
struct TextRunFace {
    FontKey font = nullptr;
    std::string fontName;
    bool fauxBold = false;
    bool fauxItalic = false;

    // The name of the character style that carries the face: the font's PostScript name,
    // "FormulaText", then "FauxBold" and "FauxItalic" for the faux styles.
    std::u16string StyleName() const;
};

// The font runs are set in: the first of the o, x and y label fonts that is drawn as text, is
// installed and is not a formula font (the installed font of the name the settings hold, else
// the one the label look-up found); null (the document's default) when there is none.
FontKey TextRunBaseFont(const Sorvane& plugin);

// The face of a run in bold and italic or not, from the family of the base font (null: the
// document's default text font, whose family is not known): the installed face whose PostScript
// name is the family's (the base's name up to its first '-') followed by "-Bold", "Bold",
// "-Italic", "-Oblique", "Italic", "-BoldItalic", "-BoldOblique" or "BoldItalic"; what no face
// gives comes from the faux styles.
TextRunFace TextRunFaceOf(FontKey base, bool bold, bool italic);
