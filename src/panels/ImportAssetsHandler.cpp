// The import-assets panel's events: "closePanel"; an import event ("assetsIndex" and "assetsID"
// present) that finds the asset's file, places it at fontSize in the view's centre, flattens it
// and deletes oversized pieces; an options event that stores the panel's two options.

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "figures/ArtQueries.h"
#include "hostaccess/HostActions.h"
#include "hostaccess/HostAlert.h"
#include "hostaccess/HostSuites.h"
#include "hostaccess/SettingsFormat.h"
#include "hostaccess/TextConversion.h"
#include "panels/KeyValueData.h"
#include "panels/PanelEvents.h"
#include "panels/SorvanePanelController.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "plugin/Sorvane.h"

namespace {

constexpr std::string_view kAssetNotFoundAlert =
    "에셋 코드가 올바른지, 파일이 누락되지 않았는지 확인해 보시기 바랍니다.";
// The longest asset code the panel may send, in bytes.
constexpr std::size_t kMaxAssetCodeBytes = 255;
// A flattened piece wider than this many view widths is left over from the flattening (a page
// background, say) and deleted.
constexpr double kOversizeViewWidths = 20.0;

bool FinitePositive(double v) { return std::isfinite(v) && v > 0; }

void HidePanel(SorvanePanelController* panel)
{
    if (panel != nullptr) panel->SetVisible(false);
}

bool HasImportSuites()
{
    return sPlaced != nullptr && sPlaced->ExecPlaceRequest != nullptr &&
           sPlaced->ConcatPlacedMatrix != nullptr && sArt != nullptr &&
           sArt->GetArtBounds != nullptr && sArt->GetArtParent != nullptr &&
           sArt->GetArtFirstChild != nullptr && sArt->GetArtSibling != nullptr &&
           sArt->DisposeArt != nullptr && sArt->SetArtUserAttr != nullptr &&
           sDocumentView != nullptr && sDocumentView->GetDocumentViewCenter != nullptr &&
           sDocumentView->GetDocumentViewBounds != nullptr;
}

// The selected arts that are the tops of what is selected: none of their containers is listed.
// Layer groups (arts without a parent) are neither walked nor counted as containers.
std::vector<ArtHandle> SelectedTops(const std::vector<ArtHandle>& selected)
{
    auto parentOf = [](ArtHandle art) {
        ArtHandle parent = nullptr;
        sArt->GetArtParent(art, &parent);
        return parent;
    };
    std::set<ArtHandle> listed;
    for (ArtHandle art : selected) {
        if (parentOf(art) != nullptr) listed.insert(art);
    }
    std::vector<ArtHandle> tops;
    for (ArtHandle art : selected) {
        if (listed.count(art) == 0) continue;
        bool inside = false;
        for (ArtHandle up = parentOf(art); up != nullptr && !inside; up = parentOf(up))
            inside = listed.count(up) != 0;
        if (!inside) tops.push_back(art);
    }
    return tops;
}

// Deletes, depth first from the tops, every art wider than the limit, without going into it.
void DeleteOversizedArt(const std::vector<ArtHandle>& tops, double limit)
{
    std::vector<ArtHandle> stack(tops.begin(), tops.end());
    while (!stack.empty()) {
        const ArtHandle art = stack.back();
        stack.pop_back();
        ArtworkRect b;
        if (sArt->GetArtBounds(art, &b) == kNoErr && b.right - b.left > limit) {
            sArt->DisposeArt(art);
            continue;
        }
        ArtHandle child = nullptr;
        sArt->GetArtFirstChild(art, &child);
        while (child != nullptr) {
            stack.push_back(child);
            ArtHandle next = nullptr;
            sArt->GetArtSibling(child, &next);
            child = next;
        }
    }
}

// Places the file at fontSize / entryFontSize of its size, centred in the view, flattens it and
// deletes the oversized pieces of the result; false when the host placed nothing.
bool PlaceAsset(Sorvane& p, const std::string& ansiPath, double entryFontSize)
{
    // The user's selection is set aside: the flattening and the deletion after it act on the
    // selection, which must hold the placed asset alone.
    std::vector<ArtHandle> userSelection;
    int32_t selectedCount = 0;
    p.GetSelectedArts(&userSelection, &selectedCount);

    PlaceRequestData request;
    request.placeMethod = kPlaceMethodPlaceFile;
    request.filePath.units = platform::AnsiCodePageToUtf16(ansiPath);
    if (sPlaced->ExecPlaceRequest(&request) != kNoErr || request.placedArt == nullptr) return false;
    const ArtHandle placed = request.placedArt;
    for (ArtHandle art : userSelection) {
        if (art != placed) sArt->SetArtUserAttr(art, kArtSelected, 0);
    }
    sArt->SetArtUserAttr(placed, kArtSelected, kArtSelected);

    // An entry or a font size that is not a positive number places the asset at its own size.
    double t = p.styleSettings.fontSize / entryFontSize;
    if (!FinitePositive(p.styleSettings.fontSize) || !FinitePositive(entryFontSize) ||
        !FinitePositive(t))
        t = 1.0;
    ArtworkPoint c;
    sDocumentView->GetDocumentViewCenter(nullptr, &c);
    const OptionalBounds b = ArtBounds(placed);
    if (!b) {
        // An asset without bounds cannot be centred: it is taken back and the selection restored.
        sArt->DisposeArt(placed);
        for (ArtHandle art : userSelection) {
            if (art != placed) sArt->SetArtUserAttr(art, kArtSelected, kArtSelected);
        }
        return false;
    }
    const double mx = (b->left + b->right) / 2;
    const double my = (b->top + b->bottom) / 2;
    const TransformMatrix fit = {t, 0.0, 0.0, t, c.x - t * mx, c.y - t * my};
    sPlaced->ConcatPlacedMatrix(placed, &fit);

    PlayFlattenTransparency(false);
    ArtworkRect view;
    sDocumentView->GetDocumentViewBounds(nullptr, &view);
    std::vector<ArtHandle> flattened;
    p.GetSelectedArts(&flattened, &selectedCount);
    DeleteOversizedArt(SelectedTops(flattened), kOversizeViewWidths * (view.right - view.left));
    return true;
}

// The asset an import event names, once found in its group's list with its file present.
struct FoundAsset {
    std::string path;  // ANSI code page
    double fontSize = 0.0;
};

}  // namespace

void Sorvane::OnImportAssetsPanelEvent(const char* eventData)
{
    const auto afterImport = [this] {
        if (switchToSelectionToolWhenImportAssets != 0) SelectHostSelectionTool();
        if (closeImportAssetsPanelWhenExit != 0) HidePanel(importAssetsPanel);
    };
    if (eventData != nullptr && std::string_view(eventData) == kClosePanelEvent) {
        HidePanel(importAssetsPanel);
        if (switchToSelectionToolWhenImportAssets != 0) SelectHostSelectionTool();
        return;
    }
    KeyValueMap map;
    ParseKeyValueData(eventData, map);
    const auto index = map.find("assetsIndex");
    const auto id = map.find("assetsID");
    if (index == map.end() || id == map.end()) {
        for (const auto& [key, value] : map) {
            if (key == "setClosePanel") {
                closeImportAssetsPanelWhenExit = ReadSettingInteger(value);
            } else if (key == "setSwitchToSelectionTool") {
                switchToSelectionToolWhenImportAssets = ReadSettingInteger(value);
            }
        }
        return;
    }

    const int32_t groupIndex = ReadSettingInteger(index->second);
    if (groupIndex < 0 || static_cast<std::size_t>(groupIndex) >= assetGroups.size()) {
        afterImport();
        return;
    }
    const std::string& group = assetGroups[static_cast<std::size_t>(groupIndex)];
    const auto suffix = map.find("assetsSuffix");
    std::optional<FoundAsset> found;
    // A code too long for the panel's conversion is refused like an unknown one.
    if (id->second.size() <= kMaxAssetCodeBytes) {
        const std::string code = Utf8ToAnsi(id->second);
        std::vector<std::string> candidates;
        if (suffix != map.end() && !suffix->second.empty())
            candidates.push_back(code + suffix->second);
        candidates.push_back(code);
        const auto entries = assetFiles.find(group);
        for (const std::string& candidate : candidates) {
            if (entries == assetFiles.end()) break;
            const auto entry = entries->second.find(candidate);
            if (entry == entries->second.end()) continue;
            const std::string path = std::string(assetsFolder) + "\\" + entry->second.relativePath;
            if (!platform::FileExists(AnsiToUtf8(path.c_str()))) continue;
            assetGroupIds[group] = candidate;
            found = FoundAsset{path, entry->second.fontSize};
            break;
        }
    }
    if (!found || !HasImportSuites() || !PlaceAsset(*this, found->path, found->fontSize)) {
        ShowHostAlert(kAssetNotFoundAlert);
        return;
    }
    afterImport();
}
