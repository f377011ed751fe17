/*
 * Keeps the figure list's parallel vectors in step. AppendPathEntry adds one element to each
 * path-entry vector, and each truncation cuts every vector of its group to the same count. Each
 * entry records a running end in ownedArrays, so truncating entries frees exactly the arrays
 * handed over after the kept ones. Four-point arrays that the list made are set aside as spares
 * for later circles.
 */
#include "figures/FigureList.h"

#include <algorithm>

namespace {

// Drops the elements from n on, when there are more than n.
template <class V>
void CutAfter(V& v, std::size_t n)
{
    // Only ever shrinks: a vector already at or below n is left unchanged and is never grown.
    if (v.size() > n) v.erase(v.begin() + static_cast<std::ptrdiff_t>(n), v.end());
}

// A negative or zero n gives 0, so such calls empty the vectors.
std::size_t Count(int32_t n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

}  // namespace

void FigureList::FreeOwnedArraysFrom(std::size_t first)
{
    // Only arrays built with a point count report Points() 4, so arrays handed over from new
    // double[] are never kept as spares. Spares are released here; the erase below frees the rest.
    for (std::size_t k = first; k < ownedArrays.size(); ++k)
        if (ownedArrays[k].Points() == 4 && spareCircleArrays_.size() < kSpareCircleArrays)
            spareCircleArrays_.push_back(ownedArrays[k].Release());
    CutAfter(ownedArrays, first);
}

void FigureList::Clear()
{
    FreeOwnedArraysFrom(0);
    anchors.clear();
    inHandles.clear();
    outHandles.clear();
    ownedArrayEnds.clear();
    pointCounts.clear();
    styleWords.clear();
    arrowheads.clear();
    containerWords.clear();
    strokeColors.clear();
    fillColors.clear();
    referenceArts.clear();
    // Goes through TruncateLabels so that all nine label vectors are emptied together.
    TruncateLabels(0);
    dirtyRects.clear();
    messageLines1.clear();
}

void FigureList::Truncate(int32_t n)
{
    if (n <= 0) {
        Clear();
    } else {
        TruncatePaths(n);
        // Labels are dropped even when path entries are kept.
        TruncateLabels(0);
        TruncateDirtyRects(n);
    }
    messageLines1.clear();
}

void FigureList::TruncatePaths(int32_t n)
{
    const std::size_t keep = Count(n);
    CutAfter(anchors, keep);
    CutAfter(inHandles, keep);
    CutAfter(outHandles, keep);
    // The arrays of the kept entries end at ownedArrayEnds[keep - 1]. When no entry is removed
    // there is no such end to read (or it lies past the vector): nothing is freed then.
    if (keep < ownedArrayEnds.size()) {
        // Example: with ownedArrayEnds {2, 2, 5} and keep 1, end is 2, so ownedArrays[2..4], the
        // three arrays of entries 1 and 2, are freed.
        const int32_t end = keep == 0 ? 0 : ownedArrayEnds[keep - 1];
        FreeOwnedArraysFrom(Count(end));
    }
    // Cut only after the end above has been read from it.
    CutAfter(ownedArrayEnds, keep);
    CutAfter(pointCounts, keep);
    CutAfter(styleWords, keep);
    CutAfter(arrowheads, keep);
    CutAfter(containerWords, keep);
    CutAfter(strokeColors, keep);
    CutAfter(fillColors, keep);
    CutAfter(referenceArts, keep);
}

void FigureList::TruncateLabels(int32_t n)
{
    const std::size_t keep = Count(n);
    CutAfter(labelTexts, keep);
    CutAfter(labelPositions, keep);
    CutAfter(labelFlags, keep);
    CutAfter(labelSizes, keep);
    CutAfter(labelPreviewFonts, keep);
    CutAfter(labelStyleNames, keep);
    CutAfter(labelFontKeys, keep);
    CutAfter(labelCommitKinds, keep);
    CutAfter(labelOrigins, keep);
}

void FigureList::TruncateDirtyRects(int32_t n) { CutAfter(dirtyRects, Count(n)); }

PointArray FigureList::NewPointArray(std::size_t points)
{
    // make_unique value-initialises the doubles, so the array starts as zeros.
    return std::make_unique<double[]>(2 * points);
}

double* FigureList::Own(PointArray array)
{
    ownedArrays.push_back(std::move(array));
    // The pointer stays valid when ownedArrays reallocates, because the unique_ptr moves but the
    // heap block does not.
    return ownedArrays.back().get();
}

void FigureList::AppendPathEntry(const double* anchorArray, const double* inArray,
                                 const double* outArray, int32_t pointCount, StyleWord styleWord,
                                 ContainerWord containerWord, const ArrowheadSpec& arrows,
                                 const RgbColor& stroke, const RgbColor& fill,
                                 ArtHandle referenceArt, int32_t ownedCount)
{
    anchors.push_back(anchorArray);
    inHandles.push_back(inArray);
    outHandles.push_back(outArray);
    pointCounts.push_back(pointCount);
    styleWords.push_back(styleWord);
    arrowheads.push_back(arrows);
    containerWords.push_back(containerWord);
    strokeColors.push_back(stroke);
    fillColors.push_back(fill);
    referenceArts.push_back(referenceArt);
    // Callers must have passed the entry's ownedCount arrays to Own before this call, or the
    // running end will not match ownedArrays.
    AppendOwnedArrayEnd(ownedCount);
}

RgbColor FigureList::KindDefault(StyleWord styleWord)
{
    // Commit kinds 1 and 3 give the commit colour; 0, 2 and any other kind give the guide colour.
    return StyleCommitKind(styleWord) != 0 ? PreviewColorCommit : PreviewColorGuide;
}
