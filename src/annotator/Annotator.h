#pragma once
// The Annotator: the one object that gives feedback while a tool of the plug-in is active and
// while a command or the piecewise graph is previewed. It holds the active tool's state (step,
// picks, parameters, style rows), the last hit test's candidates, the hint text, the one
// FigureList and pointers into the plug-in object's fields and settings (set once at
// registration; it reads them, never copies them). The plug-in object calls it from the host's
// tool and annotation messages; it never changes the document itself.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "annotator/HitCandidates.h"
#include "figures/FigureList.h"
#include "geometry/CubicSegment.h"
#include "sdk/Sdk.h"
#include "shell/StyleSettings.h"

class PathGeometry;

// What the host's draw message draws (Annotator::mode).
using AnnotatorMode = int32_t;
inline constexpr AnnotatorMode kModeToolPreview = 0;
inline constexpr AnnotatorMode kModeCommandPreview = 1;
inline constexpr AnnotatorMode kModePiecewisePreview = 2;
inline constexpr AnnotatorMode kModeAfterCommit = 14;  // until the next selection change
inline constexpr AnnotatorMode kModeIdle = 15;

// How Sorvane::ResetAnnotator treats the mode.
inline constexpr int kResetToToolPreview = 0;  // at tool selection: mode 0
inline constexpr int kResetToIdle = 1;         // at tool deselection: mode 15
inline constexpr int kResetKeepMode = 2;       // when a tool's figure is finished

// The value by which the previews recognise a point not yet picked.
inline constexpr double kNoPick = -9999999999.0;

inline constexpr int kToolParamCount = 4;
inline constexpr int kStyleRowGroups = 8;
inline constexpr int kStyleRowTools = 10;
inline constexpr int kStyleRowSlots = 9;
inline constexpr int kPickCount = 32;
inline constexpr int kPickedArtCount = 32;
inline constexpr int kStepEntryCountSize = 32;
inline constexpr int kShowFlagCount = 7;
inline constexpr int kPolySize = 10;

// A working style entry keeps the master's line slot (bits 0-5) and sets the stroke-colour and
// fill slots to 63 (none).
inline constexpr uint32_t kWorkingStyleNoSlots = 0x3ffc0;

// The active tool's parameters in catalogue order.
struct ToolParams {
    double numeric[kToolParamCount] = {};
    int32_t check[kToolParamCount] = {};
    int32_t option[kToolParamCount] = {};  // 0-based option of each option list
};

// Set by a tool preview while the cursor moves, read by the next mouse-down.
struct ToolPreviewFlags {
    uint8_t resultReady = 0;       // a click commits the figure shown
    uint8_t styleChangeReady = 0;  // a click restyles the curve under the cursor
    uint8_t stepPreview = 0;       // a click commits what is marked and advances the step
    uint8_t transformReady = 0;    // a click applies the FigureList's transformPreview
    uint8_t collectResult = 0;     // the committed art stays locked until the next tool change
};

// Work state of the polynomial, rectangle, integral-area, fill-path and partial-path tools.
struct ToolScratch {
    double polyInverse[kPolySize][kPolySize] = {};  // the confirmed system of the polynomial tool
    double polyInverseNext[kPolySize][kPolySize] = {};  // the system of the current preview
    ArtHandle pickedArts[kPickedArtCount] = {};         // arts picked by the previews
    PathGeometry* cachedGeometry = nullptr;             // owned; the picked curve's geometry
    // Two current pick flags (set by a preview) and their confirmed copies (set by a click).
    uint8_t pickFlags[4] = {};
    // Per-tool pick states: conditions per click of the polynomial tool or the closing mark of
    // the fill tool (A); the kind of the fill tool's last pick (B). -1 after a reset.
    int32_t pickStateA = -1;
    int32_t pickStateB = 0;
};

// Text-frame outlines made for the transform previews, and arts the transform previews and the
// transformed copies leave out.
struct OutlineCache {
    std::map<ArtHandle, std::vector<double>> outlines;
    std::vector<ArtHandle> excludedArts;
};

class Annotator {
public:
    // Mode 15, zoom 1.0, step 0, previousStep -1, lastZoom -1.0; the settings pointers, style rows,
    // tool parameters and picks are filled by the plug-in's registration and settings reader.
    Annotator();
    virtual ~Annotator();
    Annotator(const Annotator&) = delete;
    Annotator& operator=(const Annotator&) = delete;

    // Stores the cursor and hit-tests near it for the active tool's step; returns a host code.
    HostErr TrackCursor(ToolMessage* message);
    // Run before the mode-0 draw; returns 0.
    HostErr PreDraw(AnnotatorMessage* message);
    // The mode-0 draw: the active tool's preview.
    HostErr Draw(AnnotatorMessage* message);
    // The mode-1 and mode-2 draws.
    HostErr DrawCommandPreview(AnnotatorMessage* message);
    HostErr DrawPiecewisePreview(AnnotatorMessage* message);
    // Fills outlineCache for a text frame with the contour groups of its glyph outlines; the
    // outlines the host makes for it are disposed again. Nothing for an art that is not a text
    // frame.
    void CacheArtOutline(ArtHandle art);
    // Draws the FigureList's two message-line lists at the view's top-right corner.
    HostErr DrawMessageLists(AnnotatorMessage* message);
    // Invalidates an artwork rectangle (converted to view pixels) through the annotator suite.
    HostErr InvalidateArtworkRect(const ArtworkRect& rect);
    // Invalidates a view rectangle through the annotator suite; 0 without the suite.
    HostErr InvalidateViewRect(const ViewRect& rect);
    // Invalidates the hint box, the top strip of the view.
    HostErr InvalidateHintBox();

    // Copies the nine master style values of tool (group, index) into the working row, keeping
    // bits 0-5 of each and setting the others to kWorkingStyleNoSlots. Out-of-range group or
    // index: nothing.
    void ResetToolStyleRow(int32_t group, int32_t index);
    // Zeroes the picks and both polynomial systems, clears the picked arts and frees the cached
    // curve geometry.
    void ResetPickedPoints();
    // Frees the cached curve geometry and leaves the pointer null.
    void FreeCachedGeometry();

    int32_t hitFound = 0;
    ArtworkPoint cursor;
    ViewRect snapMarkerRect;
    AnnotatorMode mode = kModeIdle;
    std::vector<double> hyperbolaTable;
    FigureList figureList{this};  // consults this Annotator's mode, keys, zoom and settings
    double zoom = 1.0;
    ArtworkRect previewBounds;
    ToolPreviewFlags previewFlags;
    int32_t* toolIdRef = nullptr;
    int32_t* toolGroupRef = nullptr;
    int32_t* toolIndexRef = nullptr;
    int32_t step = 0;
    int32_t previousStep = -1;
    // Modifier keys of the last cursor tracking: Alt (Option, 0x800), Shift (0x200), Command
    // (0x100).
    uint8_t altKey = 0;
    uint8_t shiftKey = 0;
    uint8_t commandKey = 0;
    int32_t showHints = 0;
    double* normalLineWidths = nullptr;  // the five solid line widths
    DashedLineStyle* dashedLineStyles[kDashedLineStyleCount] = {};
    uint32_t masterStyles[kStyleRowGroups][kStyleRowTools][kStyleRowSlots] = {};
    uint32_t* currentMasterRow = nullptr;
    int32_t thinnestLineIndex = 0;  // index 0-4 of the smallest solid width, the first on ties
    double* dotSizeRef = nullptr;
    int32_t* dotBorderRef = nullptr;
    int32_t* axisWidthRef = nullptr;
    double* stdLengthRef = nullptr;
    double* hitToleranceRef = nullptr;
    double* arrowRatioRef = nullptr;
    int32_t* arrowTypeRef = nullptr;
    double* lastAxisOriginXRef = nullptr;
    double* lastAxisOriginYRef = nullptr;
    double* lastAxisUnitRef = nullptr;
    std::string* axisLabelFontRefs[3] = {};  // xFont, yFont, oFont
    char* axisLabelFontNameRefs[3] = {};     // the plug-in's font-name buffers of x, y, O
    FontKey axisLabelFontKeys[3] = {};       // fonts of the x, y and O labels
    double* originLabelPositionRefs[2] = {};
    double* xAxisLabelPositionRefs[2] = {};
    double* yAxisLabelPositionRefs[2] = {};
    double* fontSizeRef = nullptr;
    // showDotCoordinates, showAbsoluteCoordinates, showRelationalCoordinates, showSelectedInfo,
    // showSelectedLength, showSelectedArea, showSelectedLineInfo.
    int32_t* showFlagRefs[kShowFlagCount] = {};
    int32_t* currentCommandCategoryRef = nullptr;
    int32_t* currentCommandIndexRef = nullptr;
    const char16_t* labelStyleNameRefs[3] = {};  // character-style names of the x, y, O labels
    ToolParams toolParams;
    double lastZoom = -1.0;
    std::vector<SegmentCandidate> segmentHits;
    std::vector<HitCandidate> pointHits;
    std::vector<DotCandidate> dotHits;
    std::map<ArtHandle, double> curveHits;
    // Arts a tool marks with 1 to be deleted when the tool's figure is finished.
    std::map<ArtHandle, int32_t> disposeArts;
    // Global curve parameters at which the tangent tools want a path cut.
    std::map<ArtHandle, std::vector<double>> cutPoints;
    std::string hintText;
    ViewRect hintBoxRect;
    double picks[kPickCount] = {};  // point k at [2k], [2k + 1]
    int32_t stepEntryCounts[kStepEntryCountSize] = {};
    ToolScratch toolScratch;
    OutlineCache outlineCache;
    uint32_t workingStyles[kStyleRowGroups][kStyleRowTools][kStyleRowSlots] = {};
    uint32_t* currentWorkingRow = nullptr;
};
