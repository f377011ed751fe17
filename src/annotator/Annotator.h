#pragma once
// The Annotator: the one object that gives feedback while a tool of the plug-in is active and
// while a command or the piecewise graph is previewed. It holds the active tool's state (step,
// picks, parameters, style rows), the last hit test's candidates, the hint text, the one
// FigureList and pointers into the plug-in object's fields and settings (set once at
// registration; it reads them, never copies them). The plug-in object calls it from the host's
// tool and annotation messages; it never changes the document itself.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "annotator/HitCandidates.h"
#include "annotator/ToolFieldRanges.h"
#include "figures/FigureList.h"
#include "figures/FigureListOwner.h"
#include "geometry/CubicSegment.h"
#include "hostaccess/StyleSettings.h"
#include "sdk/Sdk.h"

class PathGeometry;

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

// The hyperbola table: cosh(i / 4) and sinh(i / 4) for i = -8 ... 8, as pairs: entry 2k holds
// cosh((k - 8) / 4) and entry 2k + 1 sinh((k - 8) / 4), k = 0 ... 16.
inline constexpr int kHyperbolaTableSteps = 17;
void InitHyperbolaTable(std::vector<double>& table);

// Snap markers: a circle of this many view pixels (radius 4 / zoom in artwork points), with no
// stroke, filled from slot 10, closed, commit kind 0, on layer 1 or layer 3.
inline constexpr double kSnapMarkerPixels = 4.0;
inline constexpr uint32_t kSnapMarkerStyle =
    MakeStyleWord({.line = kNoSlot, .color = kNoSlot, .fill = 10, .closed = true, .layer = 1});
inline constexpr uint32_t kSnapMarkerStyleLayer3 =
    MakeStyleWord({.line = kNoSlot, .color = kNoSlot, .fill = 10, .closed = true, .layer = 3});

// Candidate scores of selected art are lowered by this much, so that selected art wins.
inline constexpr double kSelectionBias = 1000000.0;

// Where two hit candidates meet (Annotator::SnapCurveIntersection): the point and the parameter
// on each candidate (-1 for a line's parameter that was not found).
struct CurveIntersection {
    double x = 0.0;
    double y = 0.0;
    double tA = 0.0;
    double tB = 0.0;
};

// What SnapCurveIntersection reports.
inline constexpr int32_t kNoIntersection = 0;
inline constexpr int32_t kIntersectionLineBUnplaced = 1;  // found; B is the line, its tB = -1
inline constexpr int32_t kIntersectionLineAUnplaced = 2;  // found; A is the line, its tA = -1
inline constexpr int32_t kIntersectionFound = 3;          // found with both parameters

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

// One closed contour of a glyph outline: the host path segments and their bounds.
struct OutlineContour {
    std::vector<PathSegment> segments;
    ArtworkRect bounds;
};

// The contours of one glyph shape: the last is the outer contour, the others lie inside it.
using OutlineContourGroup = std::vector<OutlineContour>;

// Text-frame outlines made for the transform previews (per text frame its contour groups), and
// arts the transform previews and the transformed copies leave out.
struct OutlineCache {
    std::map<ArtHandle, std::vector<OutlineContourGroup>> outlines;
    std::vector<ArtHandle> excludedArts;
};

// The mode, zoom, Alt key, snap-marker rectangle, curve hits and the settings addresses that the
// figure list reads are the members of its base (figures/FigureListOwner.h).
class Annotator : public FigureListOwner {
public:
    // Mode 15, zoom 1.0, step 0, previousStep -1, lastZoom -1.0, the hyperbola table built; the
    // settings pointers, style rows, tool parameters and picks are filled by the plug-in's
    // registration and settings reader.
    Annotator();
    virtual ~Annotator();
    Annotator(const Annotator&) = delete;
    Annotator& operator=(const Annotator&) = delete;

    // ---- Cursor tracking and drawing (CursorTracking.cpp, Overlays.cpp)

    // Sets currentMasterRow for the active tool; for a plug-in tool stores the message's cursor
    // and, when the tool's step asks for one (ToolHitTests.h), hit-tests at it within
    // hitTolerance and sets hitFound to whether candidates of that kind were found. Without a
    // plug-in tool hitFound becomes 0 and the cursor is kept. Returns 0.
    HostErr TrackCursor(ToolMessage* message);
    // Run before the mode-0 draw; returns 0.
    HostErr PreDraw(AnnotatorMessage* message);
    // The mode-0 draw: clears the preview flags and the field refusal, runs the active tool's
    // preview; when it has something to show invalidates the dirty rectangles (the hint box when
    // there are none), draws the transformed selection (transformReady) and the FigureList
    // (resultReady, styleChangeReady or stepPreview); draws the hint box while hints are on or a
    // field is refused (fieldRefusal), and takes the last draw's refusal hint away once no field
    // is refused, invalidating the hint box then while hints are off. Returns 0.
    HostErr Draw(AnnotatorMessage* message);
    // The mode-1 and mode-2 draws (bodies in CommandPreviews.cpp): the selection
    // mapped by each of the FigureList's copyMatrices (mode 1 only), previewBounds invalidated
    // when the zoom changed since the last such draw (a zoom that is not a number counts as a
    // change), then the FigureList. previewBounds then becomes the rectangle of what was drawn:
    // the rectangles the mapped selection invalidated and the FigureList's RenderBounds grown
    // by 10 (all zero when nothing was drawn), so that ending the preview invalidates it whole.
    // Both return 0.
    HostErr DrawCommandPreview(AnnotatorMessage* message);
    HostErr DrawPiecewisePreview(AnnotatorMessage* message);
    // Draws the FigureList's two message-line lists in boxes 240 pixels wide at the view's
    // top-right corner, 16 pixels a line, the second box 4 pixels below the first when both
    // have lines; a list without lines has no box. Returns 0.
    HostErr DrawMessageLists(AnnotatorMessage* message);
    // Invalidates the hint box and draws it: the 20-pixel strip at the top of the view with
    // hintText in it. Host errors are ignored.
    void DrawHintBox(AnnotatorMessage* message);
    // The view rectangle of the artwork corners (left, top) and (right, bottom) of the current
    // view; 'CANT' without the document view suite, else the host's code.
    HostErr ArtworkRectToViewRect(const ArtworkRect& rect, ViewRect* out) const;
    // Converts, then invalidates the view rectangle; the first host error is returned.
    HostErr InvalidateArtworkRect(const ArtworkRect& rect);
    // Asks the host to repaint the view rectangle at the next draw; 'CANT' without the annotator
    // suite.
    HostErr InvalidateViewRect(const ViewRect& rect);
    // Recomputes hintBoxRect from the view bounds (bottom 20) and invalidates it; 'CANT' without
    // the document view or annotator suite.
    HostErr InvalidateHintBox();
    // Appends the view rectangle of the art's bounds grown by 5 artwork points on every side to
    // the FigureList's dirty rectangles; nothing when the bounds cannot be read.
    void QueueArtInvalidation(ArtHandle art);
    // The hit tolerance in view pixels (0 while the settings are not handed over).
    double HitTolerance() const { return hitToleranceRef != nullptr ? *hitToleranceRef : 0.0; }

    // ---- Hit test (HitTest.cpp)

    // Rebuilds segmentHits, pointHits, dotHits and curveHits from the arts under the cursor
    // within the tolerance (view pixels): asks the host's hit test again and again, locking each
    // art it reports so that the next answer is the art below, then unlocks them and selects
    // again what was selected. Small closed paths (at most 2.5 dotSize wide and high) only ever
    // give dot centres, within the tolerance in view pixels, whatever is wanted. Candidates with
    // a point or score that is not finite are left out. Lists are sorted: selected art first,
    // then arts in the order of the previous call, then by score; dots nearest first.
    void HitTest(const ArtworkPoint& cursor, double tolerance, bool wantSegments, bool wantPoints,
                 bool wantDots, bool wantCurves);

    // ---- Snapping (SnapPoint.cpp)

    // Chooses the point a preview's pick snaps to among the last hit test's candidates and the
    // caller's extra candidates (tried first, each as if selected): an end point (t exactly 0 or
    // 1), the intersection of two candidates, the nearest point on a curve (its midpoint near t
    // 0.5), a dot centre or the point of a curve nearest to a dot. The weights (each × 10,000)
    // lower the scores of their kind; the smallest score wins. Always appends the snap marker
    // (a circle of markerRadius in markerStyle around the snap point, or around the cursor when
    // nothing snaps), a label naming a named kind of snap, the marker's view rectangle to the
    // dirty rectangles and snapMarkerRect, and the coordinate readouts when they are on. Returns
    // the candidate that decided the snap (null for none or a dot centre); it stays valid until
    // the next hit test. The snap point is read back with ReadPick.
    HitCandidate* ChooseSnapPoint(const ArtworkPoint& cursor, double markerRadius,
                                  uint32_t markerStyle, int32_t wStraight, int32_t wCurved,
                                  int32_t wEnd, int32_t wInt, int32_t wDot, int32_t wMid,
                                  std::vector<HitCandidate*>* extraCandidates = nullptr);
    // Where candidates a and b meet near the cursor (within the hit tolerance): two curves by
    // Newton steps from their parameters, else the line (the straight one, a when both are)
    // with the other as a cubic. Returns one of kNoIntersection ... kIntersectionFound.
    int32_t SnapCurveIntersection(const HitCandidate& a, const HitCandidate& b, double cursorX,
                                  double cursorY, CurveIntersection* out) const;
    // The snap point of the snap marker at FigureList path entry `entry`: the x of its anchor 1
    // and the y of its anchor 0. false, *pick untouched, when the entry does not exist or has
    // fewer than two points.
    bool ReadPick(int32_t entry, ArtworkPoint* pick) const;

    // ---- Tool previews, one per tool (the line-style tools share one). Each takes the draw
    // message, reads step, picks, toolParams and the hit lists, rebuilds its part of the
    // FigureList, sets hintText and the preview flags, and returns true when its figure is to be
    // shown.
    bool PreviewLengthMark(AnnotatorMessage* message);
    bool PreviewAngleMark(AnnotatorMessage* message);
    bool PreviewEqualLengthMark(AnnotatorMessage* message);
    bool PreviewDrawDot(AnnotatorMessage* message);
    bool PreviewParallelMark(AnnotatorMessage* message);
    bool PreviewLineStyleChange(AnnotatorMessage* message);
    bool PreviewFootOfPerpendicular(AnnotatorMessage* message);
    bool PreviewParallelLine(AnnotatorMessage* message);
    bool PreviewAngleDivision(AnnotatorMessage* message);
    bool PreviewTangentLine(AnnotatorMessage* message);
    bool PreviewParallelTangent(AnnotatorMessage* message);
    bool PreviewOuterPointTangent(AnnotatorMessage* message);
    bool PreviewTwoPointLine(AnnotatorMessage* message);
    bool PreviewCircle(AnnotatorMessage* message);
    bool PreviewParabola(AnnotatorMessage* message);
    bool PreviewEllipse(AnnotatorMessage* message);
    bool PreviewHyperbola(AnnotatorMessage* message);
    bool PreviewTranslation(AnnotatorMessage* message);
    bool PreviewUniformResize(AnnotatorMessage* message);
    bool PreviewRotation(AnnotatorMessage* message);
    bool PreviewLineReflection(AnnotatorMessage* message);
    bool PreviewPointSymmetry(AnnotatorMessage* message);
    bool PreviewDirectionalResize(AnnotatorMessage* message);
    bool PreviewPolynomialApproximation(AnnotatorMessage* message);
    bool PreviewFunctionApproximationRectangle(AnnotatorMessage* message);
    bool PreviewIntegralArea(AnnotatorMessage* message);
    bool PreviewFillPath(AnnotatorMessage* message);
    bool PreviewAlignSelection(AnnotatorMessage* message);
    bool PreviewGetPartialPath(AnnotatorMessage* message);
    bool PreviewSetOriginLength(AnnotatorMessage* message);
    bool PreviewDrawAxis(AnnotatorMessage* message);
    // The picking of an axis and of a stretch of a curve that the Riemann-sum and integral-area
    // tools share (src/calculustools/AxisRangeTools.cpp): the step of this draw under the two
    // options, with *ready (it is the last step) and *drawn (it drew what the figure needs); and
    // the axis points A, B and the range ends P1, P2 read back from the earlier steps' entries,
    // false when an entry does not hold its point.
    void PreviewAxisRangeStep(int32_t selectionOrder, int32_t axisMethod, bool* ready, bool* drawn);
    bool ReadAxisAndRange(int32_t selectionOrder, int32_t axisMethod, ArtworkPoint* a,
                          ArtworkPoint* b, ArtworkPoint* p1, ArtworkPoint* p2) const;

    // The preview of a ToolId (the line-style tools share one); null for an id without one.
    using Preview = bool (Annotator::*)(AnnotatorMessage*);
    static Preview PreviewFor(int32_t toolId);

    // Draws the selected paths, compound paths and text frames (those not in excludedArts)
    // mapped by the matrix in shades of their paint, and invalidates their mapped bounds grown
    // by 10 (TransformedSelection.cpp); the document is not changed. Returns the
    // rectangle it invalidated; none when no selected art was there to draw.
    std::optional<ArtworkRect> DrawTransformedSelection(AnnotatorMessage* message,
                                                        const TransformMatrix& matrix);
    // Fills outlineCache for a text frame with the contour groups of its glyph outlines; the
    // outlines the host makes for it are disposed again. Nothing for an art that is not a text
    // frame.
    void CacheArtOutline(ArtHandle art);

    // Copies the nine master style values of tool (group, index) into the working row, keeping
    // bits 0-5 of each and setting the others to kStyleNoSlots. Out-of-range group or
    // index: nothing.
    void ResetToolStyleRow(int32_t group, int32_t index);
    // Zeroes the picks and both polynomial systems, clears the picked arts and frees the cached
    // curve geometry.
    void ResetPickedPoints();
    // Frees the cached curve geometry and leaves the pointer null.
    void FreeCachedGeometry();

    int32_t hitFound = 0;
    ArtworkPoint cursor;
    std::vector<double> hyperbolaTable;
    FigureList figureList{this};  // consults this Annotator's mode, keys, zoom and settings
    ArtworkRect previewBounds;
    ToolPreviewFlags previewFlags;
    // The number field the last preview refused to draw with, if any (ToolFieldRanges.h).
    ToolFieldRefusal fieldRefusal;
    int32_t* toolIdRef = nullptr;
    int32_t* toolGroupRef = nullptr;
    int32_t* toolIndexRef = nullptr;
    int32_t step = 0;
    int32_t previousStep = -1;
    // Modifier keys of the last cursor tracking besides Alt: Shift (0x200), Command (0x100).
    uint8_t shiftKey = 0;
    uint8_t commandKey = 0;
    int32_t showHints = 0;
    uint32_t masterStyles[kStyleRowGroups][kStyleRowTools][kStyleRowSlots] = {};
    uint32_t* currentMasterRow = nullptr;
    int32_t thinnestLineIndex = 0;  // index 0-4 of the smallest solid width, the first on ties
    double* dotSizeRef = nullptr;
    double* hitToleranceRef = nullptr;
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
