#pragma once
// Suites of art styles, their parser, effect dictionaries, stroke arrowheads and symbols.

#include "sdk/ArtSuites.h"
#include "sdk/HostTypes.h"

struct ArtStyleSuite {
    static constexpr const char* kName = "AI Art Style Suite";
    static constexpr int32_t kVersion = 8;
    HostErr (*GetArtStyle)(ArtHandle art, ArtStyleHandle* style);
    HostErr (*SetArtStyle)(ArtHandle art, ArtStyleHandle style);
};

struct ArtStyleParserSuite {
    static constexpr const char* kName = "AI Art Style Parser Suite";
    static constexpr int32_t kVersion = 9;
    HostErr (*NewParser)(ArtStyleParserHandle* parser);
    HostErr (*DisposeParser)(ArtStyleParserHandle parser);
    HostErr (*ParseStyle)(ArtStyleParserHandle parser, ArtStyleHandle style);
    // The style's focus stroke and its effect dictionary (null when the stroke has none).
    HostErr (*GetFocusStroke)(ArtStyleParserHandle parser, PaintFieldHandle* paintField,
                              DictionaryHandle* effectParams);
    // The stroke style of the parsed style; fields of *tint hold their largest finite value when
    // the caller wants no tint override.
    HostErr (*GetStroke)(ArtStyleParserHandle parser, StrokeStyle* stroke, const double* tint);
    HostErr (*SetPaintFieldEffectParams)(ArtStyleParserHandle parser, PaintFieldHandle paintField,
                                         DictionaryHandle effectParams);
    HostErr (*CreateNewStyle)(ArtStyleParserHandle parser, ArtStyleHandle* style);
};

struct DictionarySuite {
    static constexpr const char* kName = "AI Dictionary Suite";
    static constexpr int32_t kVersion = 10;
    HostErr (*Copy)(DictionaryHandle target, DictionaryHandle source);
    DictionaryKey (*Key)(const char* name);
    HostErr (*Set)(DictionaryHandle dictionary, DictionaryKey key, EntryHandle entry);
    HostErr (*Get)(DictionaryHandle dictionary, DictionaryKey key, EntryHandle* entry);
    // Counted references: every dictionary a suite hands out is released once by its receiver.
    HostErr (*AddRef)(DictionaryHandle dictionary);
    HostErr (*Release)(DictionaryHandle dictionary);
};

struct EntrySuite {
    static constexpr const char* kName = "AI Entry Suite";
    static constexpr int32_t kVersion = 7;
    EntryHandle (*FromStrokeStyle)(const StrokeStyle* stroke);
    HostErr (*ToStrokeStyle)(EntryHandle entry, StrokeStyle* stroke);
};

struct LiveEffectSuite {
    static constexpr const char* kName = "AI Live Effect Suite";
    static constexpr int32_t kVersion = 7;
    HostErr (*CreateLiveEffectParameters)(DictionaryHandle* parameters);
};

// The arrowhead options of stroke parameters.
struct ArrowheadOptions {
    SymbolHandle startSymbol = nullptr;
    SymbolHandle endSymbol = nullptr;
    double startScale = 100.0;  // per cent
    double endScale = 100.0;
    int32_t tipAlignment = 0;
};

struct BeautifulStrokesSuite {
    static constexpr const char* kName = "AI Beautiful Strokes Suite";
    static constexpr int32_t kVersion = 3;
    // The stroke parameters held in an effect dictionary (null when it holds none).
    HostErr (*GetParams)(DictionaryHandle effectParams, DictionaryHandle* strokeParams);
    HostErr (*CreateParams)(DictionaryHandle effectParams, DictionaryHandle* strokeParams);
    // A null symbol pointer clears that end; a pointer to a null symbol sets no arrowhead either.
    HostErr (*SetArrowheadOptions)(DictionaryHandle strokeParams, const SymbolHandle* startSymbol,
                                   const SymbolHandle* endSymbol, double startScale,
                                   double endScale, int32_t tipAlignment);
    HostErr (*GetArrowheadOptions)(DictionaryHandle strokeParams, ArrowheadOptions* options);
};

struct SymbolSuite {
    static constexpr const char* kName = "AI Symbol Suite";
    static constexpr int32_t kVersion = 8;
    HostErr (*CountSymbolPatterns)(int32_t* count, bool includeUnlisted);
    HostErr (*GetNthSymbolPattern)(int32_t index, SymbolHandle* symbol, bool includeUnlisted);
    HostErr (*CountSymbolPatternsFromDocument)(int32_t* count, DocumentHandle document);
    HostErr (*GetNthSymbolPatternFromDocument)(int32_t index, SymbolHandle* symbol,
                                               DocumentHandle document);
};

struct PatternSuite {
    static constexpr const char* kName = "AI Pattern Suite";
    static constexpr int32_t kVersion = 10;
    HostErr (*GetPatternName)(SymbolHandle symbol, UnicodeString* name);
};
