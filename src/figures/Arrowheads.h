#pragma once
// CPaintField: opens the focus stroke of an art style for editing inside the host's art-style
// parser, so that its stroke parameters (the arrowhead options) can be set and written back.
// Used by Sorvane::ApplyArrowheads (Arrowheads.cpp).

#include "sdk/Sdk.h"

class CPaintField {
public:
    // Takes the parsed style's focus stroke: copies its effect parameters (or starts new ones
    // holding its "StrokeStyle") and opens or creates the stroke parameters in them. The parser
    // stays the caller's.
    explicit CPaintField(ArtStyleParserHandle parser);
    // Releases the two dictionaries.
    virtual ~CPaintField();
    CPaintField(const CPaintField&) = delete;
    CPaintField& operator=(const CPaintField&) = delete;

    // The stroke parameters the arrowhead options go into (null when none could be had).
    DictionaryHandle StrokeParams() const { return strokeParams; }
    // The style's focus stroke; null when the style has no stroke.
    PaintFieldHandle PaintField() const { return paintField; }
    // Writes the effect parameters back into the paint field; the host's code.
    HostErr WriteBack();

private:
    DictionaryHandle strokeParams = nullptr;
    DictionaryHandle effectParams = nullptr;
    ArtStyleParserHandle parser = nullptr;
    PaintFieldHandle paintField = nullptr;
};
