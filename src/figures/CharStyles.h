#pragma once
// The document's character styles that point text is set in: found by name, or made with a
// font, a size and faux styles.

#include "sdk/TextSuites.h"

// The document's character style of that name; null when it has none or the name is empty.
CharStyleRef FindCharStyle(TextResourcesRef resources, const char16_t* name);

// Creates a character style of that name whose features set the font of fontKey (when it names
// an installed font), the size and, when asked, the host's faux bold and italic. Unnamed styles
// are never made; null when the host makes none.
CharStyleRef CreateFontCharStyle(TextResourcesRef resources, const char16_t* name, FontKey fontKey,
                                 double size, bool fauxBold = false, bool fauxItalic = false);
