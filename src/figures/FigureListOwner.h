#pragma once
// What the figure list's builders and preview renderer read of the object that owns the list.
// The Annotator derives from this record, so that the figure output reads these values without
// knowing the Annotator. A list without an owner, or a setting whose address was not handed over
// (null), reads the builders' and the renderer's fallbacks.

#include <cstdint>
#include <map>

#include "hostaccess/StyleSettings.h"
#include "sdk/Sdk.h"

// What the host's draw message draws (Annotator::mode).
using AnnotatorMode = int32_t;
inline constexpr AnnotatorMode kModeToolPreview = 0;
inline constexpr AnnotatorMode kModeCommandPreview = 1;
inline constexpr AnnotatorMode kModePiecewisePreview = 2;
inline constexpr AnnotatorMode kModeAfterCommit = 14;  // until the next selection change
inline constexpr AnnotatorMode kModeIdle = 15;

struct FigureListOwner {
    // The rectangle of the last snap marker, which the marker builders set.
    ViewRect snapMarkerRect;
    AnnotatorMode mode = kModeIdle;
    double zoom = 1.0;
    // The Alt (Option, 0x800) key of the last cursor tracking.
    uint8_t altKey = 0;
    // The whole curves under the cursor with their scores, which the owner's hit test fills
    // (selected curves score below all others); the nearest one's outline is a builder's.
    std::map<ArtHandle, double> curveHits;
    // Addresses of the plug-in's settings, handed over at registration.
    double* normalLineWidths = nullptr;  // the five solid line widths
    DashedLineStyle* dashedLineStyles[kDashedLineStyleCount] = {};
    int32_t* dotBorderRef = nullptr;
    int32_t* axisWidthRef = nullptr;
    double* stdLengthRef = nullptr;
    double* arrowRatioRef = nullptr;
    int32_t* arrowTypeRef = nullptr;
};
