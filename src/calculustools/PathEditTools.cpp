/*
 * Builds the previews of the fill-path and partial-path tools in the Annotator's FigureList.
 * PreviewFillPath truncates the list to two entries per earlier click, then adds this click's
 * point entry and piece entry. On a close it joins every commit-kind-3 piece into one region or
 * open path. Between calls it keeps its start, last and current points, their curve parameters and
 * the traced and start curves in picks and toolScratch.pickedArts. PreviewGetPartialPath fixes a
 * curve and a parameter at step 0 and, at step 1, adds the sub-path between the two parameters.
 * Both read the snap marker's centre back with ReadPick at the marker's entry.
 */
#include "calculustools/PathEditTools.h"

#include <vector>

#include "annotator/Annotator.h"
#include "annotator/ToolScratchNames.h"
#include "calculustools/CalculusToolCommon.h"
#include "geometry/NearestPoint.h"

namespace {

// Snap marker styles that differ only in layer: layer 1 for the fill tool, layer 3 for the
// partial-path tool.
constexpr uint32_t kFillMarkerStyle =
    MakeStyleWord({.line = kNoSlot, .color = kNoSlot, .fill = 10, .closed = true, .layer = 1});
constexpr uint32_t kPartialMarkerStyle =
    MakeStyleWord({.line = kNoSlot, .color = kNoSlot, .fill = 10, .closed = true, .layer = 3});
// The fill tool's start circle at the close: closed, centre point, fill slot 10, layer 1.
constexpr StyleWord kFillStartCircleStyle = MakeStyleWord({.line = kNoSlot,
                                                           .color = kNoSlot,
                                                           .fill = 10,
                                                           .closed = true,
                                                           .centerPoint = true,
                                                           .layer = 1});
// Pieces: commit kind 3, layer 1, no colour slots; with the line slot L or Lt.
constexpr StyleWord kFillPieceStyle =
    MakeStyleWord({.color = kNoSlot, .fill = kNoSlot, .commitKind = 3, .layer = 1});
// The outline of another curve than the traced one (preview only).
constexpr StyleWord kOtherCurveStyle = kStyleNoSlots;
// The joined region: no stroke, fill slot 13, closed, commit kind 1; below all other art.
constexpr StyleWord kFillRegionStyle =
    MakeStyleWord({.line = kNoSlot, .color = kNoSlot, .fill = 13, .closed = true, .commitKind = 1});
constexpr ContainerWord kBelowAllContainer = 0x60000;
// The joined open path: commit kind 1, with the line slot L.
constexpr StyleWord kFillPathStyle =
    MakeStyleWord({.color = kNoSlot, .fill = kNoSlot, .commitKind = 1});
// The partial part: the reference art's stroke (line slot 62), commit kind 1, layer 1, open.
constexpr StyleWord kPartialResultStyle = MakeStyleWord({.line = kLineSlotReferenceStroke,
                                                         .color = kNoSlot,
                                                         .fill = kNoSlot,
                                                         .commitKind = 1,
                                                         .layer = 1});

constexpr const char* kFillRegionLabel = "색칠 그리기";
constexpr const char* kFillPathLabel = "패스 그리기";

// The pieces of the outline (entries of commit kind 3 that are not placeholders), in order.
std::vector<int32_t> FillPieces(const FigureList& list)
{
    std::vector<int32_t> pieces;
    // Entries are scanned in list order, so the pieces come out in click order, the order
    // JoinEntries chains them in.
    for (int32_t e = 0; e < list.PathCount(); ++e) {
        const StyleWord w = list.styleWords[static_cast<std::size_t>(e)];
        if (w != kPlaceholderStyle && StyleCommitKind(w) == 3) pieces.push_back(e);
    }
    return pieces;
}

// The picks array stores a point as x at `slot` and y at `slot + 1`.
ArtworkPoint PickPoint(const double* picks, int slot) { return {picks[slot], picks[slot + 1]}; }

void SetPickPoint(double* picks, int slot, const ArtworkPoint& p)
{
    picks[slot] = p.x;
    picks[slot + 1] = p.y;
}

}  // namespace

bool Annotator::PreviewFillPath(AnnotatorMessage*)
{
    // The pending flags start as copies of the fixed ones and are raised below when this draw sets
    // a start or adds a piece.
    FillStartPending(*this) = FillStarted(*this);
    FillPiecePending(*this) = FillPieceDone(*this);
    ArtworkPoint p = cursor;
    ArtHandle* arts = toolScratch.pickedArts;
    const ArtHandle traced = arts[kFillTracedCurve];

    // What lies under the cursor: the traced curve before any other.
    FillPickKind kind = FillPickKind::FreePoint;
    HitCandidate* candidate = nullptr;
    arts[kFillCurveUnderCursor] = nullptr;
    // With no hits the kind stays FreePoint and no curve counts as under the cursor; otherwise the
    // first hit on the traced curve wins, else the first hit of all.
    if (!pointHits.empty()) {
        for (HitCandidate& hit : pointHits) {
            if (hit.art != nullptr && hit.art == traced) {
                candidate = &hit;
                break;
            }
        }
        kind = candidate != nullptr ? FillPickKind::TracedCurve : FillPickKind::OtherCurve;
        if (candidate == nullptr) candidate = &pointHits.front();
        arts[kFillCurveUnderCursor] = candidate->art;
    }

    // Each earlier click owns entries 2k and 2k + 1, so truncating to 2 x step drops only this
    // draw's pair; e.g. at step 3, entries 0 to 5 stay and 6 and 7 are rebuilt.
    const int32_t base = 2 * step;
    figureList.Truncate(base);

    // Back within the hit tolerance of the start (in artwork points, whatever the zoom) closes.
    const ArtworkPoint start = PickPoint(picks, kFillStartX);
    const double tolerance = HitTolerance();
    const double dx = p.x - start.x;
    const double dy = p.y - start.y;
    // A close needs a fixed start and at least one fixed piece; e.g. tolerance 3 and the cursor 2
    // right and 2 up of the start: 8 < 9 closes.
    const bool closing = FillStarted(*this) != 0 && FillPieceDone(*this) != 0 &&
                         dx * dx + dy * dy < tolerance * tolerance;
    const ArtHandle under = arts[kFillCurveUnderCursor];
    const bool underIsTraced = under != nullptr && under == traced;
    if (closing) {
        p = start;
        // An OtherCurve hit never has the traced curve under it, so a close over another curve is
        // drawn as a free point running straight to the start.
        if (kind == FillPickKind::OtherCurve || kind == FillPickKind::FreePoint) {
            kind = underIsTraced ? FillPickKind::TracedCurve : FillPickKind::FreePoint;
        }
    }

    const double radius = SnapMarkerRadius(*this);
    const ArtworkPoint last = PickPoint(picks, kFillLastX);
    const StyleWord lineSlot = ToolLineSlot(*this);
    ArtworkPoint current = last;
    if (kind == FillPickKind::FreePoint) {
        // The marker becomes entry `base`. The piece after it is straight and uses the thinnest
        // line slot, because a free point follows no curve.
        ChooseSnapPoint(p, radius, kFillMarkerStyle, 0, 0, 1, 1, 0, 0);
        FillStartPending(*this) = 1;
        current = p;
        // A closing draw ends exactly at the start, wherever the snap put its marker.
        if (!closing) ReadPick(base, &current);
        // A free point lies on no curve, so the next piece from it cannot follow the traced curve.
        picks[kFillCurrentParam] = kNoParameter;
        if (FillStarted(*this) == 0) {
            figureList.AddPlaceholder();
        } else {
            figureList.AddSegment(last.x, last.y, current.x, current.y,
                                  ThinnestLineSlot(*this) | kFillPieceStyle, 0, PreviewColorCommit,
                                  NoArrowheads);
            FillPiecePending(*this) = 1;
        }
    } else if (kind == FillPickKind::TracedCurve) {
        // Half of this, two tolerances in view pixels, as artwork points; e.g. tolerance 3 at zoom
        // 2 gives 3 points.
        const double near = zoom > 0.0 ? 2.0 * tolerance / zoom : 2.0 * tolerance;
        if (!closing) {
            // The traced-curve hit is passed to the snap as an extra candidate, so a snap to it
            // can carry its segment and t.
            std::vector<HitCandidate*> extra{candidate};
            HitCandidate* snapped =
                ChooseSnapPoint(p, radius, kFillMarkerStyle, 0, 0, 1, 2, 0, 0, &extra);
            ArtworkPoint centre = p;
            ReadPick(base, &centre);
            if (snapped != nullptr && snapped->art == traced && snapped->t != kNoParameter) {
                picks[kFillCurrentParam] = snapped->segmentIndex + snapped->t;
            } else if (snapped != nullptr) {
                // If the snap found a place but no usable parameter, the marker's centre is
                // projected onto the traced curve instead.
                double u = kNoParameter;
                if (FindNearestPointOnPathArt(traced, centre.x, centre.y,
                                              CurveSearchRadius(*this, traced), &u, nullptr)) {
                    picks[kFillCurrentParam] = u;
                }
            }
        } else {
            // At a close the point entry is the start circle rather than a snap marker.
            figureList.AddCircle(start, radius, kFillStartCircleStyle, 0, PreviewColorCommit,
                                 PreviewColorSnap);
        }
        FillStartPending(*this) = 1;
        current = p;
        ReadPick(base, &current);
        if (candidate != nullptr && candidate->art == traced) {
            // The last fixed point keeps the parameter its click found; a point fixed off the
            // curve is looked up on the whole curve (not only on the piece under the cursor,
            // whose nearest point would be its end anchor).
            double u = kNoParameter;
            if (picks[kFillLastParam] == kNoParameter &&
                FindNearestPointOnPathArt(traced, last.x, last.y, near, &u, nullptr)) {
                picks[kFillLastParam] = u;
            }
            // The close returns to the start's own parameter when the start was fixed on this
            // curve.
            if (closing) {
                u = kNoParameter;
                if (picks[kFillStartParam] != kNoParameter && arts[kFillStartCurve] == traced) {
                    picks[kFillCurrentParam] = picks[kFillStartParam];
                } else if (FindNearestPointOnPathArt(traced, start.x, start.y, near, &u, nullptr)) {
                    picks[kFillCurrentParam] = u;
                }
            }
        }
        // Only with both ends placed on the curve does the piece follow it (under is the traced
        // curve here). Otherwise a straight segment, or a placeholder before any start, keeps the
        // two-entries-per-click count.
        if (picks[kFillCurrentParam] != kNoParameter && picks[kFillLastParam] != kNoParameter &&
            under != nullptr) {
            AddSubPathOrPlaceholder(*this, under, picks[kFillLastParam], picks[kFillCurrentParam],
                                    lineSlot | kFillPieceStyle, PreviewColorCommit);
            FillPiecePending(*this) = 1;
        } else if (FillStarted(*this) != 0) {
            figureList.AddSegment(last.x, last.y, current.x, current.y, lineSlot | kFillPieceStyle,
                                  0, PreviewColorCommit, NoArrowheads);
            FillPiecePending(*this) = 1;
        } else {
            figureList.AddPlaceholder();
        }
    } else {
        // Over another curve the point entry is a placeholder and the piece is that curve's
        // outline. A second placeholder stands in when no outline is added, and the current point
        // stays at the last one.
        figureList.AddPlaceholder();
        if (!figureList.AddArtOutline(under, lineSlot | kOtherCurveStyle, PreviewColorGuide,
                                      PreviewColorFill)) {
            figureList.AddPlaceholder();
        }
        current = last;
        picks[kFillCurrentParam] = kNoParameter;
    }
    SetPickPoint(picks, kFillCurrentX, current);
    // The first fixed point becomes the start, with the parameter and curve it was found on, for
    // the close to return to.
    if (FillStartPending(*this) != 0 && FillStarted(*this) == 0) {
        SetPickPoint(picks, kFillStartX, current);
        picks[kFillStartParam] = picks[kFillCurrentParam];
        arts[kFillStartCurve] = picks[kFillCurrentParam] != kNoParameter ? traced : nullptr;
    }
    previewFlags.stepPreview = 1;

    if (closing) {
        std::vector<int32_t> pieces = FillPieces(figureList);
        const ArtworkPoint at = PickPoint(picks, kFillStartX);
        // With option 0 equal to 1 the result is an open path through every piece but the last;
        // otherwise it is a filled region of them all.
        if (toolParams.option[0] == 1) {
            // The open path leaves out the piece that returns to the start.
            if (!pieces.empty()) {
                // Restyling the returning piece as a placeholder also keeps it out of FillPieces
                // on a later draw.
                figureList.styleWords[static_cast<std::size_t>(pieces.back())] = kPlaceholderStyle;
                pieces.pop_back();
            }
            figureList.JoinEntries(pieces, lineSlot | kFillPathStyle, 0);
            figureList.AddLabel(kFillPathLabel, at.x, at.y, 0.0, 0, 0, nullptr, nullptr,
                                std::string());
        } else {
            figureList.JoinEntries(pieces, kFillRegionStyle, kBelowAllContainer);
            figureList.AddLabel(kFillRegionLabel, at.x, at.y, 0.0, 0, 0, nullptr, nullptr,
                                std::string());
        }
        // FillClosing is 1 when this draw closed the outline and -1 otherwise.
        FillClosing(*this) = 1;
    } else {
        FillClosing(*this) = -1;
    }
    FillPickKindOf(*this) = static_cast<int32_t>(kind);
    return true;
}

bool Annotator::PreviewGetPartialPath(AnnotatorMessage*)
{
    const double radius = SnapMarkerRadius(*this);
    ArtHandle& source = toolScratch.pickedArts[0];
    // Step 0 needs a hit with a parameter. Without one the source and picks[0] are cleared and no
    // step preview is flagged, so no part can be built.
    if (step == 0) {
        figureList.Clear();
        ChooseSnapPoint(cursor, radius, kPartialMarkerStyle, 0, 0, 1, 2, 0, 0);
        ArtworkPoint centre = cursor;
        ReadPick(0, &centre);
        const double u =
            pointHits.empty() ? kNoParameter : CandidateParameter(*this, pointHits.front(), centre);
        if (u == kNoParameter) {
            source = nullptr;
            picks[0] = kNoParameter;
            return true;
        }
        picks[0] = u;
        source = pointHits.front().art;
        // The outline becomes entry 1 after the marker at entry 0; step 1 truncates to these two.
        figureList.AddArtOutline(source, kThinGuideStyle, PreviewColorGuide, PreviewColorCommit);
        previewFlags.stepPreview = 1;
        return true;
    }
    // Steps past 1 draw nothing new.
    if (step != 1) return true;

    figureList.Truncate(2);
    HitCandidate* candidate = nullptr;
    // Unlike the fill tool, the loop takes the last hit on the source curve rather than the first.
    for (HitCandidate& hit : pointHits) {
        if (hit.art != nullptr && hit.art == source) candidate = &hit;
    }
    // Reset each draw, so a cursor off the curve shows no part.
    picks[1] = kNoParameter;
    if (candidate == nullptr) {
        ChooseSnapPoint(cursor, radius, kPartialMarkerStyle, 0, 0, 1, 2, 0, 0);
    } else {
        std::vector<HitCandidate*> extra{candidate};
        HitCandidate* snapped =
            ChooseSnapPoint(cursor, radius, kPartialMarkerStyle, 0, 0, 1, 2, 0, 0, &extra);
        // The candidate's own t is used only when the snap chose the candidate itself; any other
        // snap projects the marker at entry 2 back onto the curve.
        if (snapped == candidate && candidate->t != kNoParameter) {
            picks[1] = candidate->segmentIndex + candidate->t;
        } else {
            ArtworkPoint centre = cursor;
            ReadPick(2, &centre);
            double u = kNoParameter;
            if (FindNearestPointOnPathArt(candidate->art, centre.x, centre.y,
                                          CurveSearchRadius(*this, candidate->art), &u, nullptr)) {
                picks[1] = u;
            }
        }
    }
    // The part is added only when both parameters name places on the curve and a source is kept.
    if (picks[1] != kNoParameter && source != nullptr && picks[0] != kNoParameter) {
        figureList.AddSubPath(source, picks[0], picks[1], kPartialResultStyle, PreviewColorCommit);
    }
    previewFlags.stepPreview = 1;
    return true;
}
