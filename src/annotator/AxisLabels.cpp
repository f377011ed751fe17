// The 2D axes with their labels: axis segments with host arrowheads, the preview arrowheads,
// the labels x, y and O as built-in letter outlines or as point text, and the character styles
// that committed point text refers to.

#include <numbers>
#include <string>

#include "annotator/Annotator.h"
#include "figures/CharStyles.h"
#include "figures/FigureList.h"
#include "hostaccess/HostSuites.h"
#include "plugin/Sorvane.h"

namespace {

// The origin of the axes' entries and their text letters: a command's figure.
constexpr int32_t kCommandLabelOrigin = 1;

// Letter outlines in artwork units, y up, the lower-left corner at about (0, 0); per contour
// the anchors, in-handles and out-handles (x, y interleaved). x, y and z are italic letters of
// x-height 16.61 (y with its descender below); O is a capital with an outer and an inner ring
// that run in opposite directions, so that its compound path has a hole.
constexpr double kGlyphXAnchors[] = {
    16.2798, 12.0635, 14.1,  11.2,  11.05, 8.55,  11.95, 5.45,  12.75, 2.95,  14.45, 1.65,
    16.05,   3.15,    15.05, 1.05,  13.05, 0,     10.95, 0.95,  10.15, 3.05,  8.85,  6.35,
    3.3,     1.2,     1.5,   0,     0,     1.95,  1.65,  4.25,  3.05,  3.55,  7.45,  7.65,
    5.95,    12.95,   4.05,  14.35, 2.2,   12.95, 3.05,  14.95, 5.2,   16.61, 7.35,  15.65,
    8.15,    13.65,   9.65,  9.85,  14.35, 13.85, 16.45, 16.05, 18.26, 14.3};
// Each handle table pairs value by value with its anchor table, so all three tables of a contour
// hold 2 × pointCount values (58 for x, 60 for y). AppendGlyphContour reads exactly that many from
// each table.
constexpr double kGlyphXIn[] = {
    17.0864, 12.0635, 14.8006, 11.6707, 11.05,   8.55,   11.6124, 6.562,   12.2306, 3.7394,
    13.681,  1.6034,  16.05,   3.15,    15.6275, 1.6563, 13.8632, 0,       11.5218, 0.3487,
    10.4432, 2.296,   8.85,    6.35,    5.3625,  2.9819, 2.2788,  0,       0,       1.0643,
    0.631,   4.25,    2.5639,  3.265,   7.45,    7.65,   6.8473,  11.1817, 4.8996,  14.35,
    2.2,     12.95,   2.5541,  14.345,  4.2221,  16.61,  6.7516,  16.2504, 7.8641,  14.3709,
    9.65,    9.85,    12.7082, 12.353,  15.3551, 16.05,  18.26,   15.2064};
constexpr double kGlyphXOut[] = {
    15.29,   12.0635, 12.8926, 10.3889, 11.05,   8.55,   12.2245, 4.5458,  13.1734, 2.3064,
    15.2381, 1.6978,  16.05,   3.15,    14.4892, 0.4611, 12.2202, 0,       10.3925, 1.5363,
    9.6872,  4.24,    8.85,    6.35,    2.7107,  0.6909, 0.6143,  0,       0,       2.969,
    2.2135,  4.25,    4.9178,  4.6449,  7.45,    7.65,   5.5655,  13.7077, 3.2148,  14.35,
    2.2,     12.95,   3.6699,  15.7063, 6.0477,  16.61,  7.8974,  15.1007, 8.6921,  12.2828,
    9.65,    9.85,    15.1591, 14.5877, 17.3564, 16.05,  18.26,   13.2246};
// The y letter has one anchor more than x and z, so its three tables hold 60 values each and
// kGlyphY declares 30 points.
constexpr double kGlyphYAnchors[] = {
    16.7573, 21.4872, 15.75, 17.9,  14.6,  14.2,  12.2,  6.2,   10.3,  2.4,   7.2,   0.5,
    4.3,     0,       1.9,   0.55,  0,     2.05,  1.55,  3.75,  3.05,  3.05,  5.25,  2.35,
    8.05,    3.75,    10.15, 7.25,  9.05,  8.45,  6.85,  15.05, 5.95,  20.06, 4.05,  21.46,
    2.2,     20.06,   3.05,  22.06, 5.2,   23.72, 7.35,  22.76, 8.15,  20.76, 9.25,  15.35,
    10.85,   10.25,   13.05, 15.25, 14.45, 20.05, 14.95, 22.65, 15.35, 23.5,  15.95, 23.72};
constexpr double kGlyphYIn[] = {
    16.9038, 22.0004, 16.1308, 19.1862, 15.005,  15.5348, 13.2295, 9.0251,  11.3086, 3.5498,
    8.4153,  0.9861,  5.3594,  0,       2.7001,  0.1685,  0,       1.1785,  0.7218,  3.75,
    2.4927,  3.2609,  4.4269,  2.2348,  7.2531,  2.9531,  9.8442,  5.8128,  9.05,    8.45,
    7.4961,  12.6302, 6.6835,  18.3807, 4.8996,  21.46,   2.2,     20.06,   2.5541,  21.455,
    4.2221,  23.72,   6.7516,  23.3604, 7.9574,  21.5112, 8.7555,  17.2749, 10.85,   10.25,
    12.3719, 13.4041, 14.0024, 18.3066, 14.7094, 21.7277, 15.1191, 23.2529, 15.7199, 23.72};
constexpr double kGlyphYOut[] = {
    16.7573, 21.4872, 15.3541, 16.5625, 13.727,  11.3227, 11.6763, 4.763,   9.4368,  1.416,
    6.2164,  0.1065,  3.4136,  0,       1.1134,  0.925,   0,       2.8782,  2.1459,  3.75,
    3.8273,  2.7559,  6.3661,  2.5063,  9.089,   4.789,   10.272,  7.8232,  9.05,    8.45,
    6.3773,  16.8204, 5.6099,  20.8386, 3.2148,  21.46,   2.2,     20.06,   3.6699,  22.8163,
    6.0477,  23.72,   7.8974,  22.2107, 8.6436,  18.8348, 9.7288,  13.4863, 10.85,   10.25,
    13.6707, 16.9396, 14.687,  20.9732, 15.0354, 22.9772, 15.5071, 23.6681, 16.8047, 23.72};
constexpr double kGlyphZAnchors[] = {
    11.257, 10.9268, 4.35,  3.95,  3.05,  2.65,  5.45,  2.85,  8.35,  2.15,  11.05, 2.35,
    12.85,  3.25,    13.95, 4.55,  13.65, 2.65,  12.35, 0.95,  9.85,  0.05,  6.55,  0.45,
    3.55,   0.3,     1.35,  0,     0,     0.25,  1.05,  1.45,  3.75,  4.05,  12.35, 14.15,
    9.85,   13.95,   6.85,  14.35, 4.25,  13.95, 2.85,  13.35, 1.65,  12.05, 2.25,  14.15,
    4.05,   15.85,   6.45,  16.45, 9.55,  16.15, 12.85, 16.61, 15.55, 15.35};
constexpr double kGlyphZIn[] = {
    14.7404, 14.3369, 6.8385,  6.4597,  3.05,    2.65,   4.5868,  2.9314,  7.2803,  2.2455,
    10.1032, 2.1186,  12.2728, 2.8121,  13.95,   4.55,   13.9312, 3.2828,  12.9858, 1.3851,
    10.8065, 0.05,    7.7458,  0.4025,  4.6273,  0.3932, 2.1493,  0,       0,       0.25,
    0.6468,  1.0414,  2.853,   3.0419,  12.35,   14.15,  10.7523, 13.9172, 7.9396,  14.35,
    5.1687,  14.1797, 3.2927,  13.6735, 1.65,    12.05,  1.8301,  13.4852, 3.2682,  15.4219,
    5.5607,  16.4015, 8.4291,  16.122,  11.6505, 16.61,  15.55,   15.35};
constexpr double kGlyphZOut[] = {
    9.9366,  9.6069,  3.884,   3.48,    3.05,    2.65,   6.5192,  2.7491,  9.3208,  2.0633,
    11.7538, 2.522,   13.3384, 3.6205,  13.95,   4.55,   13.3371, 1.946,   11.5606, 0.4099,
    8.6533,  0.05,    5.4695,  0.4929,  2.7536,  0.2311, 0.8557,  0,       0,       0.25,
    1.9978,  2.4105,  6.9244,  7.6177,  12.35,   14.15,  8.7612,  13.9896, 5.903,   14.35,
    3.718,   13.817,  2.3358,  12.9742, 1.65,    12.05,  2.726,   14.9036, 4.8311,  16.2778,
    7.5695,  16.5111, 10.7491, 16.18,   13.9226, 16.61,  15.55,   15.35};
// Each ring of O has four anchors, so each of its six tables holds eight values.
constexpr double kGlyphOOuterAnchors[] = {12.1727, -0.0007, -0.0006, 13.2361,
                                          12.1727, 26.656,  24.3832, 13.2361};
constexpr double kGlyphOOuterIn[] = {18.8461, -0.0007, -0.0006, 5.7195,
                                     5.6097,  26.656,  24.3832, 20.7161};
constexpr double kGlyphOOuterOut[] = {5.6463,  -0.0007, -0.0006, 20.7893,
                                      18.8461, 26.656,  24.3832, 5.8293};
constexpr double kGlyphOInnerAnchors[] = {12.1727, 25.7395, 3.7762,  13.7493,
                                          12.2093, 0.9524,  20.6063, 13.7493};
constexpr double kGlyphOInnerIn[] = {15.3631, 25.7395, 3.7762,  23.2459,
                                     8.6893,  0.9524,  20.6063, 4.0325};
constexpr double kGlyphOInnerOut[] = {9.1297,  25.7395, 3.7762,  4.1794,
                                      15.5829, 0.9524,  20.6063, 23.136};

// One contour of a glyph.
struct GlyphContour {
    // The number of anchors, not the number of values; each of the three arrays holds twice this
    // many doubles.
    int32_t pointCount;
    // The three pointers refer to the static tables above and are read only, never written.
    const double* anchors;
    const double* inHandles;
    const double* outHandles;
};

// The counts must match the table lengths: AppendGlyphContour reads 2 × pointCount values from
// each table, so a larger count would read past the table's end.
constexpr GlyphContour kGlyphX{29, kGlyphXAnchors, kGlyphXIn, kGlyphXOut};
constexpr GlyphContour kGlyphY{30, kGlyphYAnchors, kGlyphYIn, kGlyphYOut};
constexpr GlyphContour kGlyphZ{29, kGlyphZAnchors, kGlyphZIn, kGlyphZOut};
constexpr GlyphContour kGlyphOOuter{4, kGlyphOOuterAnchors, kGlyphOOuterIn, kGlyphOOuterOut};
constexpr GlyphContour kGlyphOInner{4, kGlyphOInnerAnchors, kGlyphOInnerIn, kGlyphOInnerOut};

// Appends one contour scaled by s about its lower-left corner, which goes to (x, y): a filled
// outline without stroke (fill slot 10, closed, origin 1, layer 0).
void AppendGlyphContour(FigureList& list, const GlyphContour& contour, double x, double y, double s,
                        int32_t commitKind, ContainerWord containerWord, const RgbColor& fill)
{
    // n is the anchor count; the loop in place walks 2 × n doubles.
    const std::size_t n = static_cast<std::size_t>(contour.pointCount);
    // Builds a new array from one table: each x becomes s·x + x0 and each y becomes s·y + y0. For
    // example, s = 1.5 at (10, 20) maps the table point (4, 2) to (16, 23).
    auto place = [&](const double* table) {
        PointArray array = FigureList::NewPointArray(n);
        for (std::size_t k = 0; k < 2 * n; k += 2) {
            array[k] = s * table[k] + x;
            array[k + 1] = s * table[k + 1] + y;
        }
        return array;
    };
    // The low four bits of commitKind go above the other style fields at bit 20. For example,
    // commitKind 17 keeps only 17 & 15 = 1. With no line or colour slot the contour is filled
    // only.
    const StyleWord word =
        (static_cast<StyleWord>(commitKind & 15) << 20) |
        MakeStyleWord({.line = kNoSlot, .color = kNoSlot, .fill = 10, .closed = true, .origin = 1});
    // Each of the three calls to place builds its own array, so anchors and handles never share
    // storage. The fill colour goes in by address, beside the containerWord that may open a
    // compound.
    list.AddOwnedPath(place(contour.anchors), place(contour.inHandles), place(contour.outHandles),
                      contour.pointCount, word, containerWord, nullptr, &fill);
}

// Copies the UTF-16 text up to its terminating zero into a host string.
UnicodeString HostText(const char16_t* text) { return UnicodeString{std::u16string(text)}; }

// Creates the black text style: fill colour (and stroke colour) four-colour black 100.
CharStyleRef CreateBlackTextStyle(TextResourcesRef resources, const char16_t* name)
{
    // A missing or empty name, or a host without CreateCharStyle, yields no style at all rather
    // than an unnamed one.
    if (name == nullptr || name[0] == u'\0' || sDocumentTextResources->CreateCharStyle == nullptr) {
        return nullptr;
    }
    CharStyleRef style = nullptr;
    // The status is not read; a failed creation shows only as style still being null, which the
    // next check returns.
    sDocumentTextResources->CreateCharStyle(resources, HostText(name), &style);
    // Without the features suite the named style is still returned, but it is left without the
    // black paint.
    if (style == nullptr || sCharFeatures == nullptr || sCharFeatures->Create == nullptr) {
        return style;
    }
    Color black;
    black.kind = kFourColor;
    // Only the kind and the black component are set here, which gives four-colour black at 100.
    black.black = 100.0;
    ApplicationPaintRef paint = nullptr;
    // Without this suite paint stays null, and that null paint is still handed to the colour
    // setters below.
    if (sAteTextPaint != nullptr && sAteTextPaint->CreateApplicationPaint != nullptr) {
        sAteTextPaint->CreateApplicationPaint(&black, &paint);
    }
    CharFeaturesRef features = nullptr;
    sCharFeatures->Create(&features);
    // If no features object was made, the style is returned with no colour applied.
    if (features == nullptr) return style;
    if (sCharFeatures->SetFillColor != nullptr) sCharFeatures->SetFillColor(features, paint);
    if (sCharFeatures->SetStrokeColor != nullptr) sCharFeatures->SetStrokeColor(features, paint);
    // The fill and stroke features go onto the style in one call; without this suite the features
    // are made and released but never used.
    if (sCharStyle != nullptr && sCharStyle->ReplaceOrAddFeatures != nullptr) {
        sCharStyle->ReplaceOrAddFeatures(style, features);
    }
    // The features object is released whether or not it was applied, so each call leaves no
    // features object of its own alive.
    if (sCharFeatures->Release != nullptr) sCharFeatures->Release(features);
    return style;
}

}  // namespace

// Adds the two axis lines through (originX, originY), running from xStart to xEnd and from yStart
// to yEnd. It then adds the arrowhead outlines at the far ends and the three labels, all under
// commitKind.
void Sorvane::AddAxes2D(double originX, double originY, double xStart, double yStart, double xEnd,
                        double yEnd, int32_t commitKind)
{
    // Without an Annotator there is no FigureList, so nothing is added.
    if (annotator == nullptr) return;
    FigureList& list = annotator->figureList;
    const StyleSettings& s = styleSettings;
    // One spec, built from the arrow ratio and type, serves both axis segments.
    const ArrowheadSpec arrows(-1, s.arrowRatio, s.arrowType, s.arrowRatio, 2);
    // Packs commitKind at bit 20, origin 1, no colour or fill slot and the axis width in the low
    // six bits. For example, an axisWidth of 70 keeps only 70 & 63 = 6.
    const StyleWord axis = (static_cast<StyleWord>(commitKind & 15) << 20) |
                           MakeStyleWord({.color = kNoSlot, .fill = kNoSlot, .origin = 1}) |
                           static_cast<StyleWord>(s.axisWidth & 63);
    // The horizontal axis lies at y = originY and the vertical one at x = originX, both in the
    // commit preview colour.
    list.AddSegment(xStart, originY, xEnd, originY, axis, 0, PreviewColorCommit, arrows);
    list.AddSegment(originX, yStart, originX, yEnd, axis, 0, PreviewColorCommit, arrows);

    // The committed axes get host arrowheads; the preview shows the built-in outline instead.
    const double lineWidth = LineStyleWidth(s, s.axisWidth);
    // The x arrowhead points along +x (angle 0) at xEnd, and the y arrowhead is turned π/2 to
    // point along +y at yEnd.
    list.AddArrowheadShape(xEnd, originY, 0.0, lineWidth, s.arrowRatio, s.arrowType, 0);
    list.AddArrowheadShape(originX, yEnd, std::numbers::pi / 2, lineWidth, s.arrowRatio,
                           s.arrowType, 0);

    // Each label is the outline of its letter (a standard label) or point text in its font.
    struct AxisLabel {
        // Nonzero means the label is drawn from the built-in outline, and zero means point text in
        // its font.
        uint8_t isStandard;
        // The outline method to call, invoked through this with the label's position, the scale
        // and commitKind.
        void (Sorvane::*outline)(double, double, double, int32_t);
        const char* text;
        double x, y;
        FontKey fontKey;
        // A reference to the font string in styleSettings, which outlives this loop.
        const std::string& font;
        const char16_t* styleName;
    };
    // The x label is offset from the end of the x axis, the y label from the end of the y axis,
    // and O from the origin. They take font keys 0, 1 and 2 in that order.
    const AxisLabel labels[3] = {
        {s.xFontIsStandard, &Sorvane::AddLabelOutlineX, "x", xEnd + s.xAxis_xPosition,
         originY + s.xAxis_yPosition, annotator->axisLabelFontKeys[0], s.xFont, xLabelStyleName},
        {s.yFontIsStandard, &Sorvane::AddLabelOutlineY, "y", originX + s.yAxis_xPosition,
         yEnd + s.yAxis_yPosition, annotator->axisLabelFontKeys[1], s.yFont, yLabelStyleName},
        {s.oFontIsStandard, &Sorvane::AddLabelOutlineO, "O", originX + s.origin_xPosition,
         originY + s.origin_yPosition, annotator->axisLabelFontKeys[2], s.oFont, oLabelStyleName},
    };
    // Only the outlines use this ratio; point text is given fontSize directly. For example,
    // fontSize 24 with defaultFontSize 12 draws the letters at twice their table size.
    const double scale = s.fontSize / defaultFontSize;
    for (const AxisLabel& label : labels) {
        // Each label takes exactly one of the two forms.
        if (label.isStandard != 0) {
            (this->*label.outline)(label.x, label.y, scale, commitKind);
        } else {
            AddTextLabel(label.text, label.x, label.y, commitKind, label.fontKey, label.font,
                         label.styleName);
        }
    }
}

// Container word 0 puts the letter in no group or compound, and it previews in the commit colour.
void Sorvane::AddLabelOutlineX(double x, double y, double scale, int32_t commitKind)
{
    if (annotator == nullptr) return;
    AppendGlyphContour(annotator->figureList, kGlyphX, x, y, scale, commitKind, 0,
                       PreviewColorCommit);
}

void Sorvane::AddLabelOutlineY(double x, double y, double scale, int32_t commitKind)
{
    if (annotator == nullptr) return;
    AppendGlyphContour(annotator->figureList, kGlyphY, x, y, scale, commitKind, 0,
                       PreviewColorCommit);
}

// Places the z outline the same way as the x and y outlines.
void Sorvane::AddLabelOutlineZ(double x, double y, double scale, int32_t commitKind)
{
    if (annotator == nullptr) return;
    AppendGlyphContour(annotator->figureList, kGlyphZ, x, y, scale, commitKind, 0,
                       PreviewColorCommit);
}

// The outer ring's CompoundContainer(2) makes the commit open a compound path that counts that
// entry and the next. The inner ring must therefore be appended directly after it.
void Sorvane::AddLabelOutlineO(double x, double y, double scale, int32_t commitKind)
{
    if (annotator == nullptr) return;
    // The two rings form one compound path; the inner one previews white.
    AppendGlyphContour(annotator->figureList, kGlyphOOuter, x, y, scale, commitKind,
                       CompoundContainer(2), PreviewColorCommit);
    AppendGlyphContour(annotator->figureList, kGlyphOInner, x, y, scale, commitKind, 0,
                       PreviewColorWhite);
}

// The label is stored with origin kCommandLabelOrigin, so CommitFigureList makes it into text only
// when called with that origin and this commitKind.
void Sorvane::AddTextLabel(const std::string& text, double x, double y, int32_t commitKind,
                           FontKey previewFont, std::string fontName, const char16_t* styleName)
{
    if (annotator == nullptr) return;
    // The size passed is styleSettings.fontSize, which is the same size SetUpAxisLabelStyles gives
    // the label styles it creates.
    annotator->figureList.AddLabel(text, x, y, styleSettings.fontSize, 1, commitKind, previewFont,
                                   styleName, fontName, kCommandLabelOrigin);
}

// Looks up the six character styles by name in the document, then creates the ones that are
// missing and needed. CommitFigureList calls this before making the labels into text.
void Sorvane::SetUpAxisLabelStyles()
{
    // Without these suites every style member is left as it was.
    if (sDocument == nullptr || sDocument->GetDocumentTextResources == nullptr ||
        sDocumentTextResources == nullptr) {
        return;
    }
    TextResourcesRef resources = nullptr;
    // A failed lookup of the document's text resources also leaves the members unchanged.
    if (sDocument->GetDocumentTextResources(&resources) != kNoErr || resources == nullptr) return;

    // Each lookup overwrites its member, so a style no longer found in the document becomes null
    // and is created again below.
    xLabelCharStyle = FindCharStyle(resources, xLabelStyleName);
    yLabelCharStyle = FindCharStyle(resources, yLabelStyleName);
    oLabelCharStyle = FindCharStyle(resources, oLabelStyleName);
    blackTextCharStyle = FindCharStyle(resources, blackTextStyleName);
    formulaRegularCharStyle = FindCharStyle(resources, formulaRegularStyleName);
    formulaItalicCharStyle = FindCharStyle(resources, formulaItalicStyleName);

    // A style the document has already is used as it is.
    const double size = styleSettings.fontSize;
    const FontKey noFont = nullptr;
    // Without an Annotator, each label style is created with no font key.
    const FontKey* labelFonts = annotator != nullptr ? annotator->axisLabelFontKeys : nullptr;
    // A label drawn as an outline needs no text style, so its style is created only when the label
    // uses point text.
    if (xLabelCharStyle == nullptr && styleSettings.xFontIsStandard == 0) {
        xLabelCharStyle = CreateFontCharStyle(resources, xLabelStyleName,
                                              labelFonts != nullptr ? labelFonts[0] : noFont, size);
    }
    if (yLabelCharStyle == nullptr && styleSettings.yFontIsStandard == 0) {
        yLabelCharStyle = CreateFontCharStyle(resources, yLabelStyleName,
                                              labelFonts != nullptr ? labelFonts[1] : noFont, size);
    }
    if (oLabelCharStyle == nullptr && styleSettings.oFontIsStandard == 0) {
        oLabelCharStyle = CreateFontCharStyle(resources, oLabelStyleName,
                                              labelFonts != nullptr ? labelFonts[2] : noFont, size);
    }
    // The black text style is created whenever it is missing, regardless of the label fonts.
    if (blackTextCharStyle == nullptr) {
        blackTextCharStyle = CreateBlackTextStyle(resources, blackTextStyleName);
    }
    // The formula styles are typeset at 1000 and scaled when placed.
    constexpr double kFormulaStyleSize = 1000.0;
    if (formulaRegularCharStyle == nullptr) {
        formulaRegularCharStyle = CreateFontCharStyle(resources, formulaRegularStyleName,
                                                      formulaFontKeys[0], kFormulaStyleSize);
        // The ready flag is set once creation has been tried, whatever the creation returned. When
        // both formula flags are set and all three label fonts are standard, CommitFigureList no
        // longer calls this method.
        styleSettings.formulaRegularStyleReady = 1;
    }
    if (formulaItalicCharStyle == nullptr) {
        formulaItalicCharStyle = CreateFontCharStyle(resources, formulaItalicStyleName,
                                                     formulaFontKeys[1], kFormulaStyleSize);
        styleSettings.formulaItalicStyleReady = 1;
    }
}
