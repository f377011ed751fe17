#pragma once
// Suites of text: point-text frames, installed fonts and the text engine's ranges, character
// styles and features.

#include <vector>

#include "sdk/ArtSuites.h"
#include "sdk/HostTypes.h"

// Text-engine references. The host owns the objects; references stay valid while their document
// is open, except character features that a plug-in creates, which it releases.
using TextRangeRef = struct HostTextRangeObject*;
using TextResourcesRef = struct HostTextResourcesObject*;
using CharStyleRef = struct HostCharStyleObject*;
using CharFeaturesRef = struct HostCharFeaturesObject*;
using TextFontRef = struct HostTextFontObject*;
using ApplicationPaintRef = struct HostAppPaintObject*;

inline constexpr int16_t kHorizontalTextOrientation = 0;

struct TextFrameSuite {
    static constexpr const char* kName = "AI Text Frame Suite";
    static constexpr int32_t kVersion = 4;
    HostErr (*NewPointText)(int16_t paintOrder, ArtHandle target, int16_t orientation,
                            ArtworkPoint anchor, ArtHandle* art);
    HostErr (*GetTextRange)(ArtHandle art, TextRangeRef* range);
    // Makes the outlines of the text as a new group above the frame.
    HostErr (*CreateOutline)(ArtHandle art, ArtHandle* outlineGroup);
    HostErr (*GetText)(ArtHandle art, UnicodeString* text);
};

struct FontSuite {
    static constexpr const char* kName = "AI Font Suite";
    static constexpr int32_t kVersion = 6;
    HostErr (*CountFonts)(int32_t* count);
    HostErr (*IndexFontList)(int32_t index, FontKey* font);
    // The font's PostScript name, cut to size - 1 bytes and zero-terminated.
    HostErr (*GetPostScriptFontName)(FontKey font, char* name, int16_t size);
    // The font's full (user) name, cut to size - 1 bytes and zero-terminated.
    HostErr (*GetFullFontName)(FontKey font, char* name, int16_t size);
    HostErr (*FontFromFontKey)(FontKey font, TextFontRef* textFont);
};

struct DocumentTextResourcesSuite {
    static constexpr const char* kName = "ATE DocumentTextResources Suite";
    static constexpr int32_t kVersion = 102;
    // The named character style, or a null style when the document has none of that name.
    HostErr (*GetCharStyle)(TextResourcesRef resources, const UnicodeString& name,
                            CharStyleRef* style);
    HostErr (*CreateCharStyle)(TextResourcesRef resources, const UnicodeString& name,
                               CharStyleRef* style);
};

struct CharStyleSuite {
    static constexpr const char* kName = "ATE CharStyle Suite";
    static constexpr int32_t kVersion = 1;
    HostErr (*IsNull)(CharStyleRef style, bool* isNull);
    HostErr (*ReplaceOrAddFeatures)(CharStyleRef style, CharFeaturesRef features);
    HostErr (*GetFeatures)(CharStyleRef style, CharFeaturesRef* features);
};

struct CharFeaturesSuite {
    static constexpr const char* kName = "ATE CharFeatures Suite";
    static constexpr int32_t kVersion = 102;
    HostErr (*Create)(CharFeaturesRef* features);
    HostErr (*Release)(CharFeaturesRef features);
    HostErr (*SetFont)(CharFeaturesRef features, TextFontRef font);
    HostErr (*SetFontSize)(CharFeaturesRef features, double size);
    HostErr (*SetFillColor)(CharFeaturesRef features, ApplicationPaintRef paint);
    HostErr (*SetStrokeColor)(CharFeaturesRef features, ApplicationPaintRef paint);
    HostErr (*SetFill)(CharFeaturesRef features, bool fill);
    HostErr (*SetStroke)(CharFeaturesRef features, bool stroke);
    // The fill colour the features hold as a new paint; *assigned false (and a null paint) when
    // they leave it to the style.
    HostErr (*GetFillColor)(CharFeaturesRef features, ApplicationPaintRef* paint, bool* assigned);
    // Faux styles: the host slants (italic) or thickens (bold) the font's own letters.
    HostErr (*SetFauxBold)(CharFeaturesRef features, bool fauxBold);
    HostErr (*SetFauxItalic)(CharFeaturesRef features, bool fauxItalic);
};

struct TextRangeSuite {
    static constexpr const char* kName = "ATE TextRange Suite";
    static constexpr int32_t kVersion = 1;
    // Applies the document's character style of that name to the range.
    HostErr (*SetNamedCharStyle)(TextRangeRef range, const UnicodeString& styleName);
    HostErr (*InsertAfter)(TextRangeRef range, const UnicodeString& text);
    HostErr (*GetContents)(TextRangeRef range, UnicodeString* text);
    // One range per character of the range, in text order (none for an empty range).
    HostErr (*GetSingleCharacterRanges)(TextRangeRef range, std::vector<TextRangeRef>* characters);
    // A copy of the features the range's first character is shown with, its style's and its own
    // together; the caller releases it.
    HostErr (*GetCharFeatures)(TextRangeRef range, CharFeaturesRef* features);
    // Makes the features the range's own, over its style's, for every character of the range.
    HostErr (*SetLocalCharFeatures)(TextRangeRef range, CharFeaturesRef features);
};

struct AteTextPaintSuite {
    static constexpr const char* kName = "AIATE Paint Suite";
    static constexpr int32_t kVersion = 3;
    // The text engine's paint of a colour.
    HostErr (*CreateApplicationPaint)(const Color* color, ApplicationPaintRef* paint);
    // The host fill style of a text paint, and a new text paint of a fill style.
    HostErr (*GetFillStyleFromPaint)(ApplicationPaintRef paint, FillStyle* fill);
    HostErr (*GetPaintFromFillStyle)(const FillStyle* fill, ApplicationPaintRef* paint);
};
