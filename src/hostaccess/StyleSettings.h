#pragma once
// The typed drawing settings of the plug-in object. Every field carries the name of its settings
// key; lengths are in artwork points. The settings file fills the block at start-up, the settings
// panel changes it, and the tools, previews and commands read it (the Annotator through pointers
// to its fields, so it always sees the current values).

#include <cstdint>
#include <string>

#include "sdk/ArtSuites.h"

inline constexpr int kSolidLineStyleCount = 5;
inline constexpr int kDashedLineStyleCount = 5;
inline constexpr int kLineStyleCount = kSolidLineStyleCount + kDashedLineStyleCount;

// One dashed line style: stroke width, dash length and gap length.
struct DashedLineStyle {
    double width = 0.0;
    double dash = 0.0;
    double gap = 0.0;
};

// The PostScript names of the label fonts: what a reload of the plug-in object makes empty.
struct StyleFontNames {
    std::string xFont;
    std::string yFont;
    std::string oFont;
};

struct StyleSettings : StyleFontNames {
    // normalLineWidth1..5: widths of the solid line styles 1-5 (style values 0-4).
    double normalLineWidth[kSolidLineStyleCount] = {};
    // dashedLineWidth/Dash/Gap 1..5: the dashed line styles 1-5 (style values 5-9).
    DashedLineStyle dashedLine[kDashedLineStyleCount] = {};
    double dotSize = 0.0;
    int32_t dotBorder = 0;          // index 0-4 of the solid width used as the border of white dots
    double hitTolerance = 0.0;      // view pixels
    double origin_xPosition = 0.0;  // offset of the origin label "O" from the origin
    double origin_yPosition = 0.0;
    double xAxis_xPosition = 0.0;  // offset of the "x" label from the end of the x axis
    double xAxis_yPosition = 0.0;
    double yAxis_xPosition = 0.0;  // offset of the "y" label from the end of the y axis
    double yAxis_yPosition = 0.0;
    uint8_t xFontIsStandard = 0;  // 1: the label is the built-in outline of its letter
    uint8_t yFontIsStandard = 0;
    uint8_t oFontIsStandard = 0;
    // The character styles of the two formula fonts are set up; not settings, not written.
    uint8_t formulaRegularStyleReady = 0;
    uint8_t formulaItalicStyleReady = 0;
    int32_t arrowType = 0;           // row of the built-in arrowhead shape table at axis ends
    double arrowRatio = 0.0;         // scale of axis arrowheads, 1.0 = 100 %
    double fontSize = 0.0;           // axis and coordinate labels; reference size of imports
    double stdLength = 0.0;          // unit length without a reference segment
    int32_t axisWidth = 0;           // line-style value 0-9 of axis segments
    int32_t centerType = 0;          // 0 view centre, 1 artboard centre
    int32_t windowPositionType = 0;  // 0 centred on the host window, 1 on the screen
    uint8_t memorizeMenuWindowPos = 0;
    int32_t showDotCoordinates = 0;
    int32_t showAbsoluteCoordinates = 0;
    int32_t showRelationalCoordinates = 0;
    int32_t showSelectedInfo = 0;
    int32_t showSelectedLength = 0;
    int32_t showSelectedArea = 0;
    int32_t showSelectedLineInfo = 0;
    int32_t versionNumber = 0;  // version stamp of the settings file
};

// ---- The host path-style records derived from the settings ----------------------------------
// Colours are four-colour (process) colours; fields not named are those of a default record.

// A four-colour colour with the black component k and cyan, magenta, yellow 0.
Color FourColorBlack(double k);

// Solid line: stroke only, black 100.0, the width, no dashes, butt cap, bevel join.
PathStyle SolidLinePathStyle(double width);
// Dashed line: as the solid line with the record's width and the two dash values dash and gap
// (in single precision), dash offset 0.
PathStyle DashedLinePathStyle(const DashedLineStyle& line);

// Sets the widths of styles[0..4] and the width, dash and gap of styles[5..9] from the settings,
// leaving every other field of the records as it is (the settings panel's re-apply).
void ApplyLineStyleSettings(const StyleSettings& settings, PathStyle (&styles)[kLineStyleCount]);

// The stroke width of line style value slot: the solid width for 0-4, the dashed style's width
// for 5-9; 0 for any other value. Axes, their preview arrowheads and the 3D frame marker take
// their width this way from axisWidth.
double LineStyleWidth(const StyleSettings& settings, int32_t slot);

// The index 0-4 of the smallest solid width, the first of equal ones: the guide lines of the
// tools take that style.
int32_t ThinnestSolidLineIndex(const StyleSettings& settings);

// The width of the white dots' border: the solid width at dotBorder, or the width of the default
// slot 2 when dotBorder is outside 0-4.
double DotBorderWidth(const StyleSettings& settings);
