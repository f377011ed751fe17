// The host path-style and fill records derived from the style settings.

#include "hostaccess/StyleSettings.h"

#include "geometry/Tolerance.h"
#include "plugin/Sorvane.h"

namespace {

constexpr double kFullBlack = 100.0;
constexpr int32_t kButtCap = 0;
constexpr int32_t kBevelJoin = 2;
constexpr int kDashValueCount = 2;  // dash, gap
// The solid slot that DotBorderWidth uses when dotBorder lies outside 0-4.
constexpr int32_t kFallbackDotBorder = 2;

// Neither fill nor stroke; both colours four-colour zero, width 0.
PathStyle Unpainted()
{
    PathStyle style;
    style.fill.color = FourColorBlack(0.0);
    style.stroke.color = FourColorBlack(0.0);
    style.stroke.width = 0.0;
    return style;
}

// Fill only, four-colour black k.
PathStyle FillOnly(double k)
{
    PathStyle style;
    style.fillPaint = true;
    style.fill.color = FourColorBlack(k);
    style.strokePaint = false;
    style.stroke.width = 0.0;
    return style;
}

// A dash or gap length in the host's single precision; a length that single precision cannot
// hold reads as 0, as a setting that is not a number does, so that no dash becomes infinite.
float DashLength(double length) { return FitsInFloat(length) ? static_cast<float>(length) : 0.0f; }

// Only the two lengths are set, not the count or offset, so ApplyLineStyleSettings can change
// lengths in place without touching other fields.
void SetDashLengths(PathStyle& style, const DashedLineStyle& line)
{
    style.stroke.dash.array[0] = DashLength(line.dash);
    style.stroke.dash.array[1] = DashLength(line.gap);
}

void SetDashes(PathStyle& style, const DashedLineStyle& line)
{
    style.stroke.width = line.width;
    // Tells the host that two entries of the dash array, the dash and the gap, are in use.
    style.stroke.dash.length = kDashValueCount;
    style.stroke.dash.offset = 0.0;
    SetDashLengths(style, line);
}

}  // namespace

Color FourColorBlack(double k)
{
    Color color;
    color.kind = kFourColor;
    color.black = k;
    return color;
}

PathStyle SolidLinePathStyle(double width)
{
    PathStyle style;
    style.fillPaint = false;
    style.strokePaint = true;
    style.stroke.color = FourColorBlack(kFullBlack);
    style.stroke.width = width;
    // A dash count of 0 makes the stroke solid, and DashedLinePathStyle overrides it to 2.
    style.stroke.dash.length = 0;
    style.stroke.cap = kButtCap;
    style.stroke.join = kBevelJoin;
    return style;
}

PathStyle DashedLinePathStyle(const DashedLineStyle& line)
{
    // Built on the solid style, so colour, cap and join match the solid lines and only width and
    // dashes differ.
    PathStyle style = SolidLinePathStyle(line.width);
    SetDashes(style, line);
    return style;
}

void ApplyLineStyleSettings(const StyleSettings& settings, PathStyle (&styles)[kLineStyleCount])
{
    // Only widths and dash lengths change; colour, cap, join, dash count and offset keep whatever
    // the records already hold.
    for (int k = 0; k < kSolidLineStyleCount; ++k)
        styles[k].stroke.width = settings.normalLineWidth[k];
    for (int k = 0; k < kDashedLineStyleCount; ++k) {
        PathStyle& style = styles[kSolidLineStyleCount + k];
        style.stroke.width = settings.dashedLine[k].width;
        SetDashLengths(style, settings.dashedLine[k]);
    }
}

double LineStyleWidth(const StyleSettings& settings, int32_t slot)
{
    // Example: slot 7 gives dashedLine[2].width, and slot 10 or -1 gives 0.0.
    if (slot >= 0 && slot < kSolidLineStyleCount) return settings.normalLineWidth[slot];
    if (slot >= kSolidLineStyleCount && slot < kLineStyleCount) {
        return settings.dashedLine[slot - kSolidLineStyleCount].width;
    }
    return 0.0;
}

int32_t ThinnestSolidLineIndex(const StyleSettings& settings)
{
    int32_t thinnest = 0;
    for (int32_t i = 0; i < kSolidLineStyleCount; ++i) {
        // The strict ">" keeps the earlier index on ties: widths {1, 0.5, 0.5, 2, 3} give 1.
        if (settings.normalLineWidth[thinnest] > settings.normalLineWidth[i]) thinnest = i;
    }
    return thinnest;
}

double DotBorderWidth(const StyleSettings& settings)
{
    // Example: a dotBorder of 7 falls back to normalLineWidth[2].
    const int32_t border = settings.dotBorder >= 0 && settings.dotBorder < kSolidLineStyleCount
                               ? settings.dotBorder
                               : kFallbackDotBorder;
    return settings.normalLineWidth[border];
}

void Sorvane::DerivePathStyles()
{
    // pathStyles holds one record per line-style value, so indices 0-9 line up with the solid and
    // dashed slots.
    static_assert(kPathStyleCount == kLineStyleCount);
    for (int k = 0; k < kSolidLineStyleCount; ++k) {
        pathStyles[k] = SolidLinePathStyle(styleSettings.normalLineWidth[k]);
    }
    for (int k = 0; k < kDashedLineStyleCount; ++k) {
        pathStyles[kSolidLineStyleCount + k] = DashedLinePathStyle(styleSettings.dashedLine[k]);
    }
    blackFillStyle = FillOnly(1.0);

    // The solid style comes first and its stroke colour and fill are overridden after it, because
    // SolidLinePathStyle sets fillPaint off and the stroke to kFullBlack.
    dotStyle = SolidLinePathStyle(DotBorderWidth(styleSettings));
    dotStyle.stroke.color = FourColorBlack(1.0);
    dotStyle.fillPaint = true;
    dotStyle.fill.color = FourColorBlack(0.0);

    for (int k = 0; k < kTintCount; ++k) {
        // Tint k gets black 0.1 × (k + 1): k = 0 gives 0.1, and k = 2 gives 0.3. Each fill is also
        // copied into tintFills.
        tintStyles[k] = FillOnly(0.1 * (k + 1));
        tintFills[k] = tintStyles[k].fill;
    }

    noPaintStyle = Unpainted();
    // Cap and join are set after Unpainted, which leaves them at the default record's values.
    noPaintStyle.stroke.cap = kButtCap;
    noPaintStyle.stroke.join = kBevelJoin;
}

void Sorvane::SetFillRecords()
{
    // Each record is reset to a default FillStyle before its colour is set, so no other field is
    // kept from an earlier call.
    blackFill = FillStyle{};
    blackFill.color = FourColorBlack(kFullBlack);
    whiteFill = FillStyle{};
    whiteFill.color = FourColorBlack(0.0);
}
