#pragma once
// The space commands' figures: the shift of the built-in axis-label glyphs, and the tables of
// guide lines that tie space dots to the coordinate planes. The command bodies are members of
// the plug-in object (Sorvane::Run3DAxis, Sorvane::RunDotByCoordinate3D, SpaceFigures.cpp; the
// space curve Sorvane::RunParameterCurve3D with the plane curves in FunctionGraphs.cpp).

#include <array>
#include <vector>

// How far a built-in outline glyph is shifted from its label point, in units of the label scale
// fontSize / defaultFontSize.
struct GlyphOffset {
    double dx;
    double dy;
};

// Rows of AxisLabelGlyphOffsets.
inline constexpr int kAxisLabelX = 0;
inline constexpr int kAxisLabelY = 1;
inline constexpr int kAxisLabelZ = 2;
inline constexpr int kAxisLabelO = 3;

// The glyph shifts of the labels x, y, z and O. The space axes place the glyphs with them, and
// the settings migration moves the stored x, y and O label positions of files from before the
// built-in glyphs by the same rows.
inline constexpr std::array<GlyphOffset, 4> AxisLabelGlyphOffsets = {{
    {1.06360228518224, -0.40338120561955},
    {1.06311218100382, -7.51707232209992},
    {1.57666015625, -0.40338120561955},
    {2.0537109375, -0.80615234375},
}};

// The values met at each key of two coordinates, keys in the order they were first met. Keys
// are the same key when their first components are within 1e-7 and their second components are
// exactly equal.
class SpaceGuideTable {
public:
    struct Row {
        double a;
        double b;
        std::vector<double> values;
    };

    // Adds the value under the key (a, b); a key met for the first time starts with the value 0,
    // so that its guide reaches the coordinate plane.
    void Add(double a, double b, double value);
    const std::vector<Row>& Rows() const { return rows_; }

private:
    std::vector<Row> rows_;
};
