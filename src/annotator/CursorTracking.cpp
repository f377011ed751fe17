// The Annotator's side of the host's tool messages: cursor tracking with the hit test the
// active tool's step needs, and the tool-mode draw that runs the tool's preview.

#include "annotator/Annotator.h"
#include "annotator/ToolHitTests.h"
#include "catalog/Catalog.h"

namespace {

// A range of tool ids, both ends included, and the preview method that draws for every id in it; a
// single tool has equal ends.
struct PreviewEntry {
    int32_t firstToolId;
    int32_t lastToolId;
    Annotator::Preview preview;
};

// PreviewFor searches this table in order, so an id in two ranges would get the first entry's
// preview. Only the line-style entry spans several ids, from kToolIdToNormalLine1 to
// kToolIdToDashedLine5.
constexpr PreviewEntry kPreviews[] = {
    {kToolIdLengthDuzoveviv, kToolIdLengthDuzoveviv, &Annotator::PreviewLengthMark},
    {kToolIdAngleDuzoveviv, kToolIdAngleDuzoveviv, &Annotator::PreviewAngleMark},
    {kToolIdSameDuzoveviv, kToolIdSameDuzoveviv, &Annotator::PreviewEqualLengthMark},
    {kToolIdDrawDot, kToolIdDrawDot, &Annotator::PreviewDrawDot},
    {kToolIdParallelDuzoveviv, kToolIdParallelDuzoveviv, &Annotator::PreviewParallelMark},
    {kToolIdToNormalLine1, kToolIdToDashedLine5, &Annotator::PreviewLineStyleChange},
    {kToolIdFootOfPerpendicular, kToolIdFootOfPerpendicular,
     &Annotator::PreviewFootOfPerpendicular},
    {kToolIdParallelLine, kToolIdParallelLine, &Annotator::PreviewParallelLine},
    {kToolIdAngleDivision, kToolIdAngleDivision, &Annotator::PreviewAngleDivision},
    {kToolIdTangentLine, kToolIdTangentLine, &Annotator::PreviewTangentLine},
    {kToolIdParallelTangent, kToolIdParallelTangent, &Annotator::PreviewParallelTangent},
    {kToolIdOuterPointTangent, kToolIdOuterPointTangent, &Annotator::PreviewOuterPointTangent},
    {kToolIdTwoPointLine, kToolIdTwoPointLine, &Annotator::PreviewTwoPointLine},
    {kToolIdCircle, kToolIdCircle, &Annotator::PreviewCircle},
    {kToolIdParabola, kToolIdParabola, &Annotator::PreviewParabola},
    {kToolIdEllipse, kToolIdEllipse, &Annotator::PreviewEllipse},
    {kToolIdHyperbola, kToolIdHyperbola, &Annotator::PreviewHyperbola},
    {kToolIdTranslation, kToolIdTranslation, &Annotator::PreviewTranslation},
    {kToolIdResizeUniform, kToolIdResizeUniform, &Annotator::PreviewUniformResize},
    {kToolIdRotation, kToolIdRotation, &Annotator::PreviewRotation},
    {kToolIdLineReflection, kToolIdLineReflection, &Annotator::PreviewLineReflection},
    {kToolIdPointSymmetry, kToolIdPointSymmetry, &Annotator::PreviewPointSymmetry},
    {kToolIdResizeNonUniform, kToolIdResizeNonUniform, &Annotator::PreviewDirectionalResize},
    {kToolIdPolynomialApproximation, kToolIdPolynomialApproximation,
     &Annotator::PreviewPolynomialApproximation},
    {kToolIdFunctionApproximationRectangle, kToolIdFunctionApproximationRectangle,
     &Annotator::PreviewFunctionApproximationRectangle},
    {kToolIdIntegralArea, kToolIdIntegralArea, &Annotator::PreviewIntegralArea},
    {kToolIdFillPath, kToolIdFillPath, &Annotator::PreviewFillPath},
    {kToolIdAlignSelection, kToolIdAlignSelection, &Annotator::PreviewAlignSelection},
    {kToolIdGetPartialPath, kToolIdGetPartialPath, &Annotator::PreviewGetPartialPath},
    {kToolIdSetOriginLength, kToolIdSetOriginLength, &Annotator::PreviewSetOriginLength},
    {kToolIdDrawAxis, kToolIdDrawAxis, &Annotator::PreviewDrawAxis},
};

}  // namespace

// A linear scan of kPreviews. It returns null for an id in no range, including the -1 that Draw
// passes when the tool id is unknown.
Annotator::Preview Annotator::PreviewFor(int32_t toolId)
{
    for (const PreviewEntry& e : kPreviews) {
        if (toolId >= e.firstToolId && toolId <= e.lastToolId) return e.preview;
    }
    return nullptr;
}

// Picks the master style row for the tool's group and index. For a hit-tested tool it then runs
// the hit test that the current step needs and sets hitFound to whether that test found anything.
HostErr Annotator::TrackCursor(ToolMessage* message)
{
    const int32_t group = toolGroupRef != nullptr ? *toolGroupRef : -1;
    const int32_t index = toolIndexRef != nullptr ? *toolIndexRef : -1;
    // The row is looked up only when both group and index fall inside the masterStyles table.
    // Otherwise currentMasterRow is cleared.
    const bool toolPlace =
        group >= 0 && group < kStyleRowGroups && index >= 0 && index < kStyleRowTools;
    currentMasterRow = toolPlace ? masterStyles[group][index] : nullptr;

    const int32_t toolId = toolIdRef != nullptr ? *toolIdRef : -1;
    // A tool without a hit test clears hitFound and leaves the previous candidate lists untouched.
    if (!IsHitTestedTool(toolId)) {
        hitFound = 0;
        return kNoErr;
    }
    // Without a message the row is still updated, but the cursor and the hits stay as they were
    // after the last call.
    if (message == nullptr) return kNoErr;
    cursor = message->cursor;
    const double tolerance = HitTolerance();
    // Each kind asks HitTest for one list, with the flags in the order segments, points, dots,
    // curves. PointsAndDots asks for both points and dots and counts either as a hit. None runs no
    // test and leaves hitFound as it was.
    switch (ToolHitKindFor(toolId, step, toolParams)) {
        case ToolHitKind::Segments:
            HitTest(cursor, tolerance, true, false, false, false);
            hitFound = segmentHits.empty() ? 0 : 1;
            break;
        case ToolHitKind::PointsAndDots:
            HitTest(cursor, tolerance, false, true, true, false);
            hitFound = pointHits.empty() && dotHits.empty() ? 0 : 1;
            break;
        case ToolHitKind::PointsOnly:
            HitTest(cursor, tolerance, false, true, false, false);
            hitFound = pointHits.empty() ? 0 : 1;
            break;
        case ToolHitKind::Curves:
            HitTest(cursor, tolerance, false, false, false, true);
            hitFound = curveHits.empty() ? 0 : 1;
            break;
        case ToolHitKind::None:
            break;
    }
    return kNoErr;
}

HostErr Annotator::PreDraw(AnnotatorMessage*) { return kNoErr; }

// Works only in tool-preview mode. It resets the flags and the refusal, runs the active tool's
// preview, then invalidates what the preview dirtied and renders what the flags ask for.
HostErr Annotator::Draw(AnnotatorMessage* message)
{
    if (mode != kModeToolPreview) return kNoErr;
    previewFlags = ToolPreviewFlags{};
    // The previous draw's refusal is kept so that its hint can be removed once the field is
    // mended.
    const char* const lastRefusal = fieldRefusal.hint;
    fieldRefusal = ToolFieldRefusal{};
    const Preview preview = PreviewFor(toolIdRef != nullptr ? *toolIdRef : -1);
    // A tool without a preview counts as shown. A preview that returns false draws only the hint.
    const bool shown = preview == nullptr || (this->*preview)(message);
    // A refused field is said whatever the help setting; its hint goes once the field is mended,
    // also at a step that writes no hint of its own. With the hints off nothing else draws the
    // strip again, so it is invalidated once to take the refusal's text off the screen.
    const bool refused = fieldRefusal.hint != nullptr;
    const bool mended = !refused && lastRefusal != nullptr;
    // The hint text is cleared only while it still holds the old refusal's text, compared by
    // pointer, so a hint written in this draw is kept.
    if (mended && hintText == lastRefusal) hintText.clear();
    const bool drawHint = showHints != 0 || refused;
    const bool clearHint = mended && !drawHint;
    if (!shown) {
        if (drawHint) {
            DrawHintBox(message);
        } else if (clearHint) {
            InvalidateHintBox();
        }
        return kNoErr;
    }
    // With nothing dirty, only the hint strip is invalidated; otherwise each dirty rectangle is.
    if (figureList.dirtyRects.empty()) {
        InvalidateHintBox();
    } else {
        for (const ViewRect& rect : figureList.dirtyRects) InvalidateViewRect(rect);
        if (clearHint) InvalidateHintBox();
    }
    if (previewFlags.transformReady != 0) {
        DrawTransformedSelection(message, figureList.transformPreview);
    }
    // Render runs when the preview set any of these three flags. transformReady alone draws only
    // the transformed selection.
    if (previewFlags.resultReady != 0 || previewFlags.styleChangeReady != 0 ||
        previewFlags.stepPreview != 0) {
        figureList.Render(message);
    }
    if (drawHint) DrawHintBox(message);
    return kNoErr;
}
