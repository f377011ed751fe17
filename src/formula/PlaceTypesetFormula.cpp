// Placing the PDF of the last legacy typesetting run as letter outlines.

#include <map>
#include <optional>
#include <vector>

#include "figures/ArtBoundsEntry.h"
#include "figures/ArtQueries.h"
#include "formula/FormulaPdfPlacing.h"
#include "formula/LegacyTypesetting.h"
#include "geometry/Tolerance.h"
#include "hostaccess/HostActions.h"
#include "hostaccess/HostAlert.h"
#include "hostaccess/HostSuites.h"
#include "platform/CodePage.h"
#include "plugin/Sorvane.h"

namespace {

constexpr const char* kFormulaErrorAlert = "수식에 오류가 있습니다.";

// The formula command that the formula dialog runs.
constexpr int32_t kLatexCommandCategory = 0;
constexpr int32_t kLatexCommandIndex = 2;

// The PDF is placed ten times as large before flattening, so that the flattening works on
// outlines of a good size; the final scale undoes that and goes from the driver's 10.91 pt to
// the label font size.
constexpr double kPlacedScale = 10.0;
constexpr double kTypesetSize = 10.91;

ArtworkRect RectOf(const ArtBoundsEntry& e) { return {e.left, e.top, e.right, e.bottom}; }

ArtworkPoint CentreOf(const ArtworkRect& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void SetSelected(ArtHandle art, bool selected)
{
    if (sArt != nullptr && sArt->SetArtUserAttr != nullptr)
        sArt->SetArtUserAttr(art, kArtSelected, selected ? kArtSelected : 0);
}

// The sub-paths of one compound path of the flattened formula, with the sub-paths of every
// compound path examined before it: which of them are grouped, and which outer sub-path takes
// which others.
struct OutlineRegroup {
    std::map<ArtHandle, int> usedSubpaths;                      // 0 not yet grouped, 1 grouped
    std::map<ArtHandle, std::vector<ArtHandle>> outlineGroups;  // null entries are empty slots

    // Every sub-path whose box holds the boxes of others takes them (an outline with its holes);
    // of two equal boxes the earlier takes the later.
    void Examine(ArtHandle compound)
    {
        std::vector<ArtBoundsEntry> list;
        ArtHandle child = nullptr;
        sArt->GetArtFirstChild(compound, &child);
        while (child != nullptr) {
            // A sub-path whose bounds the host cannot give stays in its compound path as it is.
            if (const OptionalBounds b = ArtBounds(child)) {
                list.emplace_back(b->left, b->top, b->right, b->bottom, child);
                usedSubpaths[child] = 0;
            }
            ArtHandle next = nullptr;
            sArt->GetArtSibling(child, &next);
            child = next;
        }
        for (const ArtBoundsEntry& j : list) {
            if (usedSubpaths[j.art] != 0) continue;
            for (const ArtBoundsEntry& k : list) {
                if (k.art == j.art || !RectContainsRect(RectOf(j), RectOf(k))) continue;
                outlineGroups[j.art].push_back(k.art);
                usedSubpaths[j.art] = 1;
                usedSubpaths[k.art] = 1;
                outlineGroups.erase(k.art);
            }
        }
        for (const auto& [subpath, used] : usedSubpaths) {
            if (used == 0) outlineGroups[subpath].push_back(nullptr);
        }
    }
};

bool HasPlacingSuites()
{
    return sPlaced != nullptr && sPlaced->ExecPlaceRequest != nullptr &&
           sPlaced->ConcatPlacedMatrix != nullptr && sArt != nullptr &&
           sArt->GetArtBounds != nullptr && sArt->GetArtFirstChild != nullptr &&
           sArt->GetArtSibling != nullptr && sArt->GetArtType != nullptr &&
           sArt->NewArt != nullptr && sArt->ReorderArt != nullptr && sArt->DisposeArt != nullptr &&
           sArt->SetArtUserAttr != nullptr && sDocumentView != nullptr &&
           sDocumentView->GetDocumentViewCenter != nullptr && sMatchingArt != nullptr &&
           sMatchingArt->GetMatchingArt != nullptr && sGroup != nullptr &&
           sGroup->GetGroupClipped != nullptr && sPath != nullptr &&
           sPath->GetPathIsClip != nullptr && sTransformArt != nullptr &&
           sTransformArt->TransformArt != nullptr;
}

// Every selected art (the flattened formula's too) unselected, then the given arts selected.
void SelectOnly(Sorvane& plugin, const std::vector<ArtHandle>& arts)
{
    std::vector<ArtHandle> selected;
    int32_t count = 0;
    plugin.GetSelectedArts(&selected, &count);
    for (ArtHandle art : selected) SetSelected(art, false);
    for (ArtHandle art : arts) SetSelected(art, true);
}

}  // namespace

ArtHandle PlaceFormulaPdf(Sorvane& plugin, const char* pdfPath, const FormulaPlacement& placement,
                          bool keepSelection)
{
    if (!HasPlacingSuites()) return nullptr;

    // The flattening works on the selection: the user's own selection is set aside first, and
    // given back when the host places nothing (or at the end, with keepSelection).
    std::vector<ArtHandle> userSelection;
    int32_t selectedCount = 0;
    plugin.GetSelectedArts(&userSelection, &selectedCount);
    for (ArtHandle art : userSelection) SetSelected(art, false);
    PlaceRequestData request;
    request.placeMethod = kPlaceMethodPlaceFile;
    request.filePath.units = platform::AnsiCodePageToUtf16(pdfPath);
    int16_t type = kUnknownArt;
    if (sPlaced->ExecPlaceRequest(&request) != kNoErr || request.placedArt == nullptr ||
        sArt->GetArtType(request.placedArt, &type) != kNoErr || type != kPlacedArt) {
        for (ArtHandle art : userSelection) SetSelected(art, true);
        return nullptr;
    }
    const ArtHandle placed = request.placedArt;

    ArtworkPoint view;
    sDocumentView->GetDocumentViewCenter(nullptr, &view);
    const OptionalBounds bounds = ArtBounds(placed);
    if (!bounds) {
        // A PDF without bounds cannot be centred: it is taken back and the selection restored.
        sArt->DisposeArt(placed);
        for (ArtHandle art : userSelection) SetSelected(art, true);
        return nullptr;
    }
    const ArtworkPoint c = CentreOf(*bounds);
    const TransformMatrix enlarge = {kPlacedScale,
                                     0.0,
                                     0.0,
                                     kPlacedScale,
                                     view.x - kPlacedScale * c.x,
                                     view.y - kPlacedScale * c.y};
    sPlaced->ConcatPlacedMatrix(placed, &enlarge);
    if (!PlayFlattenTransparency(true)) {
        sArt->DisposeArt(placed);
        if (keepSelection) SelectOnly(plugin, userSelection);
        return nullptr;
    }

    // The flattened art: the last clipping group H and the last other group G selected.
    std::vector<ArtHandle> groups;
    const MatchingArtSpec spec{kGroupArt, kArtSelected, kArtSelected};
    sMatchingArt->GetMatchingArt(&spec, 1, &groups);
    ArtHandle clipGroup = nullptr;
    ArtHandle group = nullptr;
    for (ArtHandle g : groups) {
        bool clipped = false;
        sGroup->GetGroupClipped(g, &clipped);
        (clipped ? clipGroup : group) = g;
    }
    if (group == nullptr) sArt->NewArt(kGroupArt, kPlaceAboveAll, nullptr, &group);

    OutlineRegroup regroup;
    if (clipGroup != nullptr) {
        ArtHandle child = nullptr;
        sArt->GetArtFirstChild(clipGroup, &child);
        while (child != nullptr) {
            ArtHandle next = nullptr;
            sArt->GetArtSibling(child, &next);
            int16_t childType = kUnknownArt;
            sArt->GetArtType(child, &childType);
            bool isClip = false;
            if (childType == kPathArt) sPath->GetPathIsClip(child, &isClip);
            if (!isClip) {
                if (childType == kCompoundPathArt) regroup.Examine(child);
                sArt->ReorderArt(child, kPlaceInsideOnTop, group);
            }
            child = next;
        }
        sArt->DisposeArt(clipGroup);
    }
    for (const auto& [outer, members] : regroup.outlineGroups) {
        ArtHandle compound = nullptr;
        if (sArt->NewArt(kCompoundPathArt, kPlaceAboveAll, group, &compound) != kNoErr) continue;
        sArt->ReorderArt(outer, kPlaceInsideOnTop, compound);
        for (ArtHandle member : members) {
            if (member != nullptr) sArt->ReorderArt(member, kPlaceInsideOnTop, compound);
        }
        sArt->ReorderArt(compound, kPlaceInsideOnTop, group);
    }

    const OptionalBounds groupBounds = ArtBounds(group);
    if (!groupBounds) {
        // The letters cannot be brought to their place at the label size: none are left.
        sArt->DisposeArt(group);
        SelectOnly(plugin, userSelection);
        return nullptr;
    }
    // At the label font size: centred on the view centre, or with its left edge and vertical
    // centre on the point the placement gives for that size.
    const ArtworkPoint g = CentreOf(*groupBounds);
    const double scale = 1.0 / kPlacedScale * plugin.styleSettings.fontSize / kTypesetSize;
    const std::optional<ArtworkPoint> leftMiddle =
        placement ? placement(scale * (groupBounds->right - groupBounds->left),
                              scale * (groupBounds->top - groupBounds->bottom))
                  : std::nullopt;
    const ArtworkPoint from = leftMiddle ? ArtworkPoint{groupBounds->left, g.y} : g;
    const ArtworkPoint to = leftMiddle ? *leftMiddle : view;
    const TransformMatrix fit = {
        scale, 0.0, 0.0, scale, to.x - scale * from.x, to.y - scale * from.y};
    sTransformArt->TransformArt(group, &fit, 1.0, kTransformObjects | kTransformChildren);
    if (keepSelection) SelectOnly(plugin, userSelection);
    return group;
}

int32_t Sorvane::PlaceTypesetFormula(int32_t category, int32_t index, const std::string&,
                                     const std::string&, bool)
{
    // Only the formula dialog places the PDF: any other caller would get the last formula
    // typeset there, unrelated to its own text.
    if (category != kLatexCommandCategory || index != kLatexCommandIndex ||
        legacyFormulaPending != 1)
        return 0;
    LegacyTypesetState& s = legacyTypeset;
    if (s.typesetStatus != kTypesetPdfReady || s.typesetThread != nullptr)
        WaitForLegacyTypesetting(kTypesetTimeoutMs);
    if (s.typesetStatus != kTypesetPdfReady) {
        ShowHostAlert(kFormulaErrorAlert);
        return 0;
    }
    return PlaceFormulaPdf(*this, typesetPdfFile, nullptr, false) != nullptr ? 1 : 0;
}
