// The commit: turns the FigureList's entries of one commit kind and origin into document art,
// layer by layer, gathered into groups and compound paths as their container words ask,
// styled from the plug-in's style records, with arrowheads, followed by the labels as point
// text. The list is only read.

#include <algorithm>
#include <vector>

#include "annotator/Annotator.h"
#include "figures/FigureList.h"
#include "geometry/Tolerance.h"
#include "hostaccess/HostSuites.h"
#include "plugin/Sorvane.h"

namespace {

// A container that the commit opened: its art (made when the first art that goes into it is
// made, so that a container whose entries were all left out is never made), how many entries
// it still takes (-1: the outer group, which never closes) and its kind.
struct OpenContainer {
    ArtHandle art = nullptr;
    int32_t remaining = 0;
    bool compound = false;
};

// The distinct layers of the entries that are not placeholders, ascending.
std::vector<int32_t> LayersOf(const FigureList& list)
{
    std::vector<int32_t> layers;
    for (StyleWord w : list.styleWords) {
        if (w != kPlaceholderStyle) layers.push_back(StyleLayer(w));
    }
    std::sort(layers.begin(), layers.end());
    layers.erase(std::unique(layers.begin(), layers.end()), layers.end());
    return layers;
}

// Whether every coordinate of the entry's points is finite (an entry without points is).
bool EntryIsFinite(const FigureList& list, std::size_t i)
{
    const int32_t n = list.pointCounts[i];
    if (n <= 0) return true;
    const double* arrays[3] = {list.anchors[i], list.inHandles[i], list.outHandles[i]};
    for (const double* array : arrays) {
        if (array == nullptr) return false;
        for (int32_t k = 0; k < 2 * n; ++k) {
            if (IsNanOrInfinite(array[k])) return false;
        }
    }
    return true;
}

ArtHandle NewContainerArt(bool compound)
{
    ArtHandle art = nullptr;
    if (sArt != nullptr && sArt->NewArt != nullptr) {
        sArt->NewArt(compound ? kCompoundPathArt : kGroupArt, kPlaceAboveAll, nullptr, &art);
    }
    return art;
}

void Reorder(ArtHandle art, int16_t paintOrder, ArtHandle target)
{
    if (sArt != nullptr && sArt->ReorderArt != nullptr) sArt->ReorderArt(art, paintOrder, target);
}

}  // namespace

ArtHandle Sorvane::CommitFigureList(int32_t commitKind, int32_t origin, bool outerGroup)
{
    if (annotator == nullptr) return nullptr;
    const FigureList& list = annotator->figureList;
    const std::vector<int32_t> layers = LayersOf(list);
    if (layers.empty()) return nullptr;

    std::vector<OpenContainer> stack;
    if (outerGroup) stack.push_back({NewContainerArt(false), -1, false});
    ArtHandle firstArt = nullptr;

    // The innermost open container, made now when it has no art yet.
    auto currentContainer = [&stack]() -> ArtHandle {
        if (stack.empty()) return nullptr;
        OpenContainer& top = stack.back();
        if (top.art == nullptr) top.art = NewContainerArt(top.compound);
        return top.art;
    };

    const std::size_t entries =
        std::min({list.styleWords.size(), list.pointCounts.size(), list.anchors.size(),
                  list.inHandles.size(), list.outHandles.size(), list.arrowheads.size(),
                  list.containerWords.size(), list.referenceArts.size()});
    for (int32_t layer : layers) {
        for (std::size_t i = 0; i < entries; ++i) {
            const StyleWord w = list.styleWords[i];
            if (w == kPlaceholderStyle || StyleLayer(w) != layer) continue;
            if (StyleCommitKind(w) != commitKind || StyleOrigin(w) != origin) continue;

            const ContainerWord cw = list.containerWords[i];
            if (ContainerCount(cw) > 0) {
                stack.push_back({nullptr, ContainerCount(cw), ContainerIsCompound(cw)});
            }

            // A non-finite coordinate never reaches the document: such an entry makes no art but
            // still counts for its container.
            ArtHandle art = nullptr;
            if (EntryIsFinite(list, i)) {
                const ArtHandle reference = list.referenceArts[i];
                art = CommitEntryArt(list, i);
                Reorder(art, ContainerPaintOrder(cw),
                        reference != nullptr ? reference : currentContainer());
            }

            for (std::size_t k = 0; k < stack.size(); ++k) {
                if (stack[k].remaining <= 0) continue;
                if (--stack[k].remaining == 0) {
                    stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(k), stack.end());
                    break;
                }
            }
            if (firstArt == nullptr) firstArt = art;
        }
    }

    ArtHandle current = stack.empty() ? nullptr : stack.back().art;
    if (current == nullptr) current = firstArt;

    if (styleSettings.xFontIsStandard == 0 || styleSettings.yFontIsStandard == 0 ||
        styleSettings.oFontIsStandard == 0 || styleSettings.formulaRegularStyleReady == 0 ||
        styleSettings.formulaItalicStyleReady == 0) {
        SetUpAxisLabelStyles();
    }

    // Labels are taken like entries, by commit kind and origin: the letters of a figure that an
    // earlier commit of another origin left in the list are not made a second time.
    const std::size_t labels = std::min({list.labelTexts.size(), list.labelPositions.size(),
                                         list.labelStyleNames.size(), list.labelFontKeys.size(),
                                         list.labelCommitKinds.size(), list.labelOrigins.size()});
    for (std::size_t j = 0; j < labels; ++j) {
        if (list.labelCommitKinds[j] != commitKind || list.labelOrigins[j] != origin ||
            list.labelStyleNames[j] == nullptr)
            continue;
        const ArtworkPoint at = list.labelPositions[j];
        if (IsNanOrInfinite(at.x) || IsNanOrInfinite(at.y)) continue;
        ArtHandle text = nullptr;
        MakeRemappedPointText(list.labelTexts[j], at.x, at.y, &text, list.labelFontKeys[j],
                              list.labelStyleNames[j]);
        Reorder(text, kPlaceInsideOnTop, current);
        if (current == nullptr) current = text;
    }
    return current;
}

ArtHandle Sorvane::CommitEntryArt(const FigureList& list, std::size_t i)
{
    const StyleWord w = list.styleWords[i];
    const int32_t lineSlot = StyleLineSlot(w);
    const int32_t colorSlot = StyleColorSlot(w);
    const int32_t fillSlot = StyleFillSlot(w);
    const ArtHandle reference = list.referenceArts[i];

    ArtHandle art = nullptr;
    CreatePathArt(&art, list.anchors[i], list.inHandles[i], list.outHandles[i], 0,
                  list.pointCounts[i], 0.0, 0.0);
    if (StyleClosed(w) && sPath != nullptr && sPath->SetPathClosed != nullptr) {
        sPath->SetPathClosed(art, true);
    }
    if (sArt != nullptr && sArt->SetArtCenterPointVisible != nullptr) {
        sArt->SetArtCenterPointVisible(art, StyleCenterPoint(w));
    }
    auto setStyle = [art](const PathStyle& style) {
        if (sPathStyle != nullptr && sPathStyle->SetPathStyle != nullptr) {
            sPathStyle->SetPathStyle(art, &style);
        }
    };
    auto applyPaint = [art](const FillStyle* paint, bool toStroke) {
        if (paint != nullptr && sPathStyle != nullptr && sPathStyle->ApplyPaint != nullptr) {
            sPathStyle->ApplyPaint(art, paint, toStroke);
        }
    };

    if (lineSlot != kNoSlot) {
        if (lineSlot >= 0 && lineSlot < kPathStyleCount) setStyle(*PathStyleForSlot(lineSlot));
        if (colorSlot >= 10 && colorSlot <= 17) applyPaint(FillStyleForSlot(colorSlot), true);
        if (lineSlot == kLineSlotReferenceStroke && reference != nullptr) {
            // The entry takes the stroke, the selected state and the place of the art it copies.
            PathStyle style;
            bool advanced = false;
            if (sPathStyle != nullptr && sPathStyle->GetPathStyle != nullptr &&
                sPathStyle->GetPathStyle(reference, &style, &advanced) == kNoErr) {
                setStyle(style);
            }
            if (sArt != nullptr && sArt->GetArtUserAttr != nullptr &&
                sArt->SetArtUserAttr != nullptr) {
                int32_t attributes = 0;
                sArt->GetArtUserAttr(reference, kArtSelected, &attributes);
                sArt->SetArtUserAttr(art, kArtSelected, attributes);
            }
            Reorder(art, kPlaceDefault, reference);
        }
        const ArrowheadSpec& arrows = list.arrowheads[i];
        ApplyArrowheads(art, arrows.startArrow, arrows.startScale, arrows.endArrow, arrows.endScale,
                        arrows.tipAlignment);
    } else {
        setStyle(noPaintStyle);
    }
    if (fillSlot >= 10 && fillSlot <= 17) applyPaint(FillStyleForSlot(fillSlot), false);
    return art;
}
