#pragma once
// The figure list: the one drawing record in which tool previews and figure commands collect
// what they draw before anything reaches the document. A member of the Annotator.
//
// This declaration holds the members the plug-in shell touches; the builders, the renderer and
// the commit are added beside it.

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/HostTypes.h"

// Arrowheads the commit puts on a stroked path: 0-based arrowhead numbers (-1 none) and scales
// (1.0 = 100 %). The constructor takes its arguments in the order start arrow, start scale, end
// arrow, end scale, tip alignment.
struct ArrowheadSpec {
  ArrowheadSpec() = default;
  ArrowheadSpec(int32_t startArrow_, double startScale_, int32_t endArrow_, double endScale_,
                int32_t tipAlignment_)
      : startArrow(startArrow_),
        endArrow(endArrow_),
        startScale(startScale_),
        endScale(endScale_),
        tipAlignment(tipAlignment_) {}

  int32_t startArrow = -1;
  int32_t endArrow = -1;
  double startScale = 1.0;
  double endScale = 1.0;
  int32_t tipAlignment = 0;
};

// Packed style of a path entry (line slot, colour and fill slots, closed, centre point, commit
// kind, origin, layer) and packed grouping word of a path entry.
using StyleWord = uint32_t;
using ContainerWord = int32_t;

class FigureList {
 public:
  FigureList() = default;
  ~FigureList();
  FigureList(const FigureList&) = delete;
  FigureList& operator=(const FigureList&) = delete;

  // Frees every owned array and empties the path entries, labels, dirtyRects and messageLines1;
  // keeps transformPreview, copyMatrices and messageLines2.
  void Clear();

  // Path entries: element i of each vector belongs to entry i.
  std::vector<const double*> anchors;
  std::vector<const double*> inHandles;
  std::vector<const double*> outHandles;
  std::vector<double*> ownedArrays;
  std::vector<int32_t> ownedArrayEnds;
  std::vector<int32_t> pointCounts;
  std::vector<StyleWord> styleWords;
  std::vector<ArrowheadSpec> arrowheads;
  std::vector<ContainerWord> containerWords;
  std::vector<RgbColor> strokeColors;
  std::vector<RgbColor> fillColors;
  std::vector<ArtHandle> referenceArts;

  // Text labels.
  std::vector<std::string> labelTexts;
  std::vector<ArtworkPoint> labelPositions;
  std::vector<int32_t> labelFlags;
  std::vector<double> labelSizes;
  std::vector<FontKey> labelPreviewFonts;
  std::vector<const char16_t*> labelStyleNames;
  std::vector<std::string> labelFontKeys;
  std::vector<int32_t> labelCommitKinds;

  std::vector<ViewRect> dirtyRects;
  TransformMatrix transformPreview;
  std::vector<TransformMatrix> copyMatrices;
  std::vector<std::string> messageLines1;
  std::vector<std::string> messageLines2;

 private:
  void FreeOwnedArrays();
};
