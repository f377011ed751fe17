#include "annotator/Annotator.h"

#include <algorithm>

#include "geometry/PathGeometry.h"
#include "shell/HostSuites.h"

Annotator::Annotator() = default;

Annotator::~Annotator() { FreeCachedGeometry(); }

HostErr Annotator::TrackCursor(ToolMessage* message)
{
    if (message != nullptr) cursor = message->cursor;
    return kNoErr;
}

HostErr Annotator::PreDraw(AnnotatorMessage*) { return kNoErr; }

HostErr Annotator::Draw(AnnotatorMessage*)
{
    previewFlags = ToolPreviewFlags{};
    return kNoErr;
}

HostErr Annotator::DrawMessageLists(AnnotatorMessage*) { return kNoErr; }

HostErr Annotator::InvalidateArtworkRect(const ArtworkRect& rect)
{
    if (sDocumentView == nullptr || sDocumentView->ArtworkPointToViewPoint == nullptr)
        return kNoErr;
    const ArtworkPoint topLeft{rect.left, rect.top};
    const ArtworkPoint bottomRight{rect.right, rect.bottom};
    ViewPoint a;
    ViewPoint b;
    sDocumentView->ArtworkPointToViewPoint(nullptr, &topLeft, &a);
    sDocumentView->ArtworkPointToViewPoint(nullptr, &bottomRight, &b);
    return InvalidateViewRect(
        ViewRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
}

HostErr Annotator::InvalidateViewRect(const ViewRect& rect)
{
    if (sAnnotator == nullptr || sAnnotator->InvalAnnotationRect == nullptr) return kNoErr;
    return sAnnotator->InvalAnnotationRect(nullptr, &rect);
}

HostErr Annotator::InvalidateHintBox() { return InvalidateViewRect(hintBoxRect); }

void Annotator::ResetToolStyleRow(int32_t group, int32_t index)
{
    if (group < 0 || group >= kStyleRowGroups || index < 0 || index >= kStyleRowTools) return;
    for (int slot = 0; slot < kStyleRowSlots; ++slot) {
        workingStyles[group][index][slot] =
            (masterStyles[group][index][slot] & 0x3f) | kWorkingStyleNoSlots;
    }
}

void Annotator::ResetPickedPoints()
{
    for (double& pick : picks) pick = 0.0;
    for (auto& row : toolScratch.polyInverse) {
        for (double& value : row) value = 0.0;
    }
    for (auto& row : toolScratch.polyInverseNext) {
        for (double& value : row) value = 0.0;
    }
    for (ArtHandle& art : toolScratch.pickedArts) art = nullptr;
    FreeCachedGeometry();
}

void Annotator::FreeCachedGeometry()
{
    delete toolScratch.cachedGeometry;
    toolScratch.cachedGeometry = nullptr;
}
