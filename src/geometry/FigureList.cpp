/*
 * Frees the arrays a FigureList owns, on destruction and on Clear, and empties its per-entry,
 * label, dirty-rect and first-message vectors.
 */
#include "geometry/FigureList.h"

FigureList::~FigureList() { FreeOwnedArrays(); }

void FigureList::FreeOwnedArrays() {
  // Each pointer is released with delete[], so only arrays made by new[] belong here; clearing
  // afterwards keeps a second call from freeing them twice.
  for (double* array : ownedArrays) delete[] array;
  ownedArrays.clear();
}

void FigureList::Clear() {
  FreeOwnedArrays();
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
  labelTexts.clear();
  labelPositions.clear();
  labelFlags.clear();
  labelSizes.clear();
  labelPreviewFonts.clear();
  labelStyleNames.clear();
  labelFontKeys.clear();
  labelCommitKinds.clear();
  dirtyRects.clear();
  messageLines1.clear();
}
