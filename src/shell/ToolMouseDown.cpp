// A click of one of the plug-in's tools: commits what the last preview prepared, restyles the
// curve under the cursor or transforms the selection, then advances the tool's step by its own
// rule and cleans up when the tool's figure is finished. A click the preview refused for a number
// field only says so.

#include <algorithm>

#include "annotator/Annotator.h"
#include "annotator/ToolFieldRanges.h"
#include "annotator/ToolScratchNames.h"
#include "annotator/TransformPreviewSupport.h"
#include "catalog/Catalog.h"
#include "geometry/NearestPoint.h"
#include "hostaccess/HostAlert.h"
#include "hostaccess/HostSuites.h"
#include "plugin/Sorvane.h"

namespace {

// The commit kinds of the tools' figures: 1 committed at a click, 3 the polynomial tool's second
// commit when its figure is finished; origin 0 marks tool figures.
constexpr int32_t kToolCommitKind = 1;
constexpr int32_t kPolynomialCommitKind = 3;
constexpr int32_t kToolOrigin = 0;

constexpr const char* kHostSelectionTool = "Adobe Select Tool";

// The polynomial tool's steps wrap at 8.
constexpr int32_t kPolynomialStepCycle = 8;

// The fill tool's nearest-point search radius: this part of the boundary's larger side, or twice
// the hit tolerance in view pixels when that is smaller.
constexpr double kFillSearchFraction = 0.1;
// A pick value that holds nothing.
constexpr double kNoValue = -1.0;

// step + 1, and 0 when that reaches n.
int32_t Advance(int32_t step, int32_t n)
{
    const int32_t next = step + 1;
    return next >= n ? 0 : next;
}

// What a click left to do after the step rule.
struct ClickMarks {
    bool alignCentre = false;
    ArtHandle committed = nullptr;  // the art the click's commit made, if any
};

// Remembers an axis value set by a coordinate tool: the remembered axis becomes valid and the
// selection information shows it.
void RememberedAxisChanged(Sorvane& plugin)
{
    plugin.lastAxisValid = 1;
    plugin.UpdateSelectionInfo();
}

// The fill tool's click.
void ApplyFillRule(Sorvane& plugin, Annotator& a)
{
    ToolScratch& t = a.toolScratch;
    double* picks = a.picks;
    t.pickedArts[2] = t.pickedArts[0];
    t.pickedArts[3] = t.pickedArts[1];
    picks[kFillLastX] = picks[kFillCurrentX];
    picks[kFillLastX + 1] = picks[kFillCurrentX + 1];
    picks[kFillLastParam] = picks[kFillCurrentParam];
    picks[9] = picks[7];
    FillStarted(a) = FillStartPending(a);
    FillPieceDone(a) = FillPiecePending(a);

    const int32_t kind = FillPickKindOf(a);
    if (kind >= 1) t.pickedArts[kFillTracedCurve] = t.pickedArts[kFillCurveUnderCursor];
    if (kind == 2) {
        picks[kFillLastParam] = kNoValue;
        if (FillStarted(a) == 0) picks[kFillCurrentParam] = kNoValue;
        ArtworkRect bounds;
        ArtHandle traced = t.pickedArts[kFillTracedCurve];
        if (traced != nullptr && sArt != nullptr && sArt->GetArtBounds != nullptr &&
            sArt->GetArtBounds(traced, &bounds) == kNoErr) {
            const double width = bounds.right - bounds.left;
            const double height = bounds.top - bounds.bottom;
            double radius = kFillSearchFraction * (width > height ? width : height);
            if (a.zoom > 0.0) {
                radius = std::min(radius, 2.0 * plugin.styleSettings.hitTolerance / a.zoom);
            }
            double u = kNoValue;
            bool atEnd = false;
            if (FindNearestPointOnPathArt(traced, picks[kFillLastX], picks[kFillLastX + 1], radius,
                                          &u, &atEnd) &&
                u != kNoValue) {
                picks[kFillLastParam] = u;
            }
        }
    }

    // The guides drawn along other curves than the boundary become placeholders: they keep their
    // place in the list but are neither drawn nor committed.
    FigureList& list = a.figureList;
    const int32_t entries = list.PathCount();
    for (int32_t k = 0; k < a.step; ++k) {
        const int32_t e = 2 * k + 1;
        if (e >= entries) break;
        const auto i = static_cast<std::size_t>(e);
        if (StyleCommitKind(list.styleWords[i]) == 0 && t.pickedArts[kFillTracedCurve] != nullptr &&
            list.referenceArts[i] != t.pickedArts[kFillTracedCurve]) {
            list.styleWords[i] = kPlaceholderStyle;
            list.referenceArts[i] = nullptr;
        }
    }

    if (a.step < 1) {
        ++a.step;
    } else if (FillClosing(a) == 1) {
        // The figure is finished; the next one (after an Alt-click) starts afresh, from no
        // last fixed point.
        a.step = 0;
        for (uint8_t& flag : t.pickFlags) flag = 0;
        FillClosing(a) = -1;
        FillPickKindOf(a) = -1;
        for (int i = 0; i < 8; ++i) t.pickedArts[i] = nullptr;
        picks[kFillStartParam] = picks[kFillLastParam] = picks[kFillCurrentParam] = kNoValue;
        picks[kFillLastX] = picks[kFillLastX + 1] = kNoPick;
    } else {
        ++a.step;
    }
}

// The polynomial tool's click: two points at least, finished by a click without Alt. A pick
// that left the preview's system singular fixes nothing, and an Alt-click past the last pick
// leaves the step where it is, so that no later preview reads a pick the list does not hold.
void ApplyPolynomialRule(Annotator& a, bool alt)
{
    ToolScratch& t = a.toolScratch;
    PolyStarted(a) = PolyStartedNext(a);
    t.pickFlags[3] = t.pickFlags[1];
    if (PolyConditionsPerClick(a) == 0) return;
    const int32_t perClick = PolyConditionsPerClick(a) == 2 ? 2 : 1;
    if (a.step >= 2 && !alt) {
        a.step = 0;
        return;
    }
    if (a.step + perClick >= kPolynomialStepCycle) return;
    a.step += perClick;
    // The points confirmed so far: the first step - 1 rows and columns of the preview's system.
    const int32_t n = std::min(a.step - 1, kPolySize);
    for (int32_t r = 0; r < n; ++r) {
        for (int32_t c = 0; c < n; ++c) t.polyInverse[r][c] = t.polyInverseNext[r][c];
    }
}

// Advances the step of the active tool by its rule; Alt keeps most tools at their step.
void ApplyStepRule(Sorvane& plugin, Annotator& a, ClickMarks& marks)
{
    const bool alt = a.altKey != 0;
    const int32_t* option = a.toolParams.option;
    int32_t& step = a.step;
    switch (plugin.toolId) {
        case kToolIdLengthDuzoveviv:
            if (alt) break;
            if (option[2] == 0 && option[1] == 0) {
                step = Advance(step, 2);
            } else if (option[2] == 1 && option[1] == 0) {
                step = Advance(step, 3);
            } else if (option[2] == 1 && (option[1] == 1 || option[1] == 2)) {
                step = Advance(step, 2);
            }
            break;
        case kToolIdAngleDuzoveviv:
            if (!alt && option[0] == 0) step = Advance(step, 2);
            break;
        case kToolIdSameDuzoveviv:
        case kToolIdParallelDuzoveviv:
            if (!alt && option[0] == 1) step = Advance(step, 2);
            break;
        case kToolIdFootOfPerpendicular:
        case kToolIdParallelLine:
        case kToolIdParallelTangent:
        case kToolIdOuterPointTangent:
        case kToolIdTwoPointLine:
        case kToolIdTranslation:
            if (!alt) step = Advance(step, 2);
            break;
        case kToolIdCircle:
            if (option[0] == 0 || option[0] == 1) {
                if (!(step == 1 && alt)) step = Advance(step, 2);
            } else if (option[0] == 2) {
                if (!(step == 2 && alt)) step = Advance(step, 3);
            }
            break;
        case kToolIdParabola:
            if (!(step == 1 && alt)) step = Advance(step, 2);
            break;
        case kToolIdEllipse:
        case kToolIdHyperbola:
        case kToolIdResizeUniform:
        case kToolIdRotation:
        case kToolIdResizeNonUniform:
            if (!(step == 2 && alt)) step = Advance(step, 3);
            break;
        case kToolIdPolynomialApproximation:
            ApplyPolynomialRule(a, alt);
            break;
        case kToolIdFunctionApproximationRectangle:
        case kToolIdIntegralArea: {
            const int32_t axisSelection =
                plugin.toolId == kToolIdFunctionApproximationRectangle ? option[2] : option[1];
            if (axisSelection >= 0 && axisSelection <= 2) {
                step = Advance(step, 3);
            } else if (axisSelection == 3) {
                step = Advance(step, 4);
            } else {
                break;
            }
            if (step == 0) a.ResetPickedPoints();
            break;
        }
        case kToolIdFillPath:
            ApplyFillRule(plugin, a);
            break;
        case kToolIdAlignSelection:
            if (option[0] != 2) {
                step = Advance(step, 1);
            } else if (!alt) {
                step = Advance(step, 2);
            }
            if (step == 0) marks.alignCentre = true;
            break;
        case kToolIdGetPartialPath:
            step = Advance(step, 2);
            // The partial path replaces its source: the source goes when the figure is finished,
            // and only when the part did reach the document.
            if (step == 0 && a.toolScratch.pickedArts[0] != nullptr && a.picks[0] != kNoValue &&
                a.picks[1] != kNoValue && marks.committed != nullptr) {
                a.disposeArts[a.toolScratch.pickedArts[0]] = 1;
            }
            break;
        case kToolIdSetOriginLength:
            if (option[1] == 0) {
                step = Advance(step, 2);
                if (step == 1) {
                    plugin.lastAxisOriginX = a.picks[0];
                    plugin.lastAxisOriginY = a.picks[1];
                    RememberedAxisChanged(plugin);
                } else if (IsUsableAxisUnit(a.picks[4])) {
                    plugin.lastAxisUnit = a.picks[4];
                    RememberedAxisChanged(plugin);
                }
            } else if (option[1] == 1) {
                step = Advance(step, 1);
                if (IsUsableAxisUnit(a.picks[4])) {
                    plugin.lastAxisUnit = a.picks[4];
                    RememberedAxisChanged(plugin);
                }
            }
            break;
        case kToolIdDrawAxis:
            step = Advance(step, option[0] > 1 ? 3 : 6);
            if (option[0] <= 1 && a.toolParams.check[0] == 1 && step == 0) {
                plugin.lastAxisOriginX = a.picks[12];
                plugin.lastAxisOriginY = a.picks[13];
                RememberedAxisChanged(plugin);
            }
            break;
        default:
            break;  // the dot, line-style, angle-division, tangent, reflection and point-symmetry
                    // tools keep their step
    }
}

// The line-style tools: the curve under the cursor takes the stroke of the tool's line style,
// and loses its fill when the group's "RemoveFill" check is set.
void RestyleCurve(Sorvane& plugin, Annotator& a)
{
    const int32_t style = plugin.toolIndex;
    if (a.figureList.PathCount() == 0 || style < 0 || style >= kPathStyleCount) return;
    ArtHandle art = a.figureList.referenceArts[0];
    if (art == nullptr || sPathStyle == nullptr || sPathStyle->GetPathStyle == nullptr ||
        sPathStyle->SetPathStyle == nullptr) {
        return;
    }
    PathStyle pathStyle;
    bool advancedFill = false;
    if (sPathStyle->GetPathStyle(art, &pathStyle, &advancedFill) != kNoErr) return;
    pathStyle.strokePaint = true;
    pathStyle.stroke = plugin.pathStyles[style].stroke;
    if (plugin.toolGroup >= 0 && plugin.toolGroup < kToolInputGroups &&
        plugin.toolInput.checkValue[plugin.toolGroup][0][0] != 0) {
        pathStyle.fillPaint = false;
    }
    sPathStyle->SetPathStyle(art, &pathStyle);
}

void SetLocked(const std::vector<ArtHandle>& arts, bool locked)
{
    if (sArt == nullptr || sArt->SetArtUserAttr == nullptr) return;
    for (ArtHandle art : arts) sArt->SetArtUserAttr(art, kArtLocked, locked ? kArtLocked : 0);
}

}  // namespace

HostErr Sorvane::ToolMouseDown(ToolMessage*)
{
    if (annotator == nullptr) return kNoErr;
    Annotator& a = *annotator;
    a.mode = kModeToolPreview;
    ClickMarks marks;
    bool finished = false;

    currentLayer = nullptr;
    bool editable = false;
    if (sLayer != nullptr && sLayer->GetCurrentLayer != nullptr &&
        sLayer->GetLayerEditable != nullptr && sLayer->GetCurrentLayer(&currentLayer) == kNoErr) {
        sLayer->GetLayerEditable(currentLayer, &editable);
    }
    currentLayerEditable = editable ? 1 : 0;
    if (currentLayerEditable == 0) return kNoErr;

    // A click the preview refused for a number field draws nothing and is said once, in an alert
    // naming the field; the tool keeps its step and its picks, so that the click can be made
    // again once the field is mended. A field mended since that preview refuses nothing.
    if (IsClickRefused(a)) {
        ShowHostAlert(RefusedFieldAlert(a));
        return kNoErr;
    }

    const ToolPreviewFlags flags = a.previewFlags;
    if (flags.resultReady != 0 || flags.stepPreview != 0) {
        ArtHandle committed = CommitFigureList(kToolCommitKind, kToolOrigin, false);
        marks.committed = committed;
        if (flags.stepPreview != 0) {
            a.previousStep = a.step >= 1 ? a.step : -1;
            ApplyStepRule(*this, a, marks);
        }
        if (flags.collectResult != 0 && committed != nullptr) collectedArts.push_back(committed);
    } else if (flags.styleChangeReady != 0) {
        RestyleCurve(*this, a);
    }

    const bool alt = a.altKey != 0;
    if (a.step == 0) finished = !alt || !a.disposeArts.empty();
    if (flags.transformReady != 0) {
        const TransformMatrix matrix = a.figureList.transformPreview;
        CopySelectionTransformed(matrix, alt ? 1 : 0);
    }
    SetLocked(collectedArts, true);

    // Cuts wait while Alt is held and are applied at the first click without it. The preview's
    // lists are taken once: a later click whose preview marked nothing adds nothing.
    for (const auto& [art, parameters] : a.cutPoints) {
        auto& cuts = pathCuts[art];
        cuts.insert(cuts.end(), parameters.begin(), parameters.end());
    }
    a.cutPoints.clear();
    if (!alt) {
        ApplyPathCuts();
        pathCuts.clear();
    }

    if (finished) {
        if (toolId == kToolIdPolynomialApproximation)
            CommitFigureList(kPolynomialCommitKind, kToolOrigin, false);
        for (const auto& [art, mark] : a.disposeArts) {
            if (mark == 1 && sArt != nullptr && sArt->DisposeArt != nullptr) sArt->DisposeArt(art);
        }
        ResetAnnotator(kResetKeepMode);
    }
    // After the reset, so that an align tool that stays active moves from the new centre.
    if (marks.alignCentre && toolId == kToolIdAlignSelection)
        SelectionBoundsCenter(&a.picks[0], &a.picks[1]);
    if (finished) {
        if (switchToSelectionToolWhenToolFinished != 0 && sTool != nullptr &&
            sTool->SetSelectedToolByName != nullptr) {
            sTool->SetSelectedToolByName(kHostSelectionTool);
        }
    }
    return kNoErr;
}
