#pragma once
// What the construction and transform tool previews share: the start of a step in the
// FigureList, the standard snap of a pick, the style words of the active tool, straight entries
// (one or several sharing one point array), the dirty rectangles and the hints.

#include <cstdint>
#include <vector>

#include "figures/FigureList.h"
#include "geometry/CubicSegment.h"
#include "sdk/Sdk.h"

class Annotator;

// Commit kind 1 (committed at a click) and layer 1, as OR masks of a StyleWord.
inline constexpr StyleWord kCommittedBits = MakeStyleWord({.commitKind = 1});
inline constexpr StyleWord kLayer1Bits = MakeStyleWord({.layer = 1});
// A committed dot: no stroke, fill slot 10, closed, centre point shown, commit kind 1, layer 1.
inline constexpr StyleWord kCommittedDotStyle = MakeStyleWord({.line = kNoSlot,
                                                               .color = kNoSlot,
                                                               .fill = 10,
                                                               .closed = true,
                                                               .centerPoint = true,
                                                               .commitKind = 1,
                                                               .layer = 1});

// The hint of the angle tools when no two segments near the cursor meet.
inline constexpr const char* kHintSegmentsDoNotMeet =
    "커서 근처의 선분들이 서로 만나지 않습니다. 만나는 두 선분에 커서를 가까이 하십시오.";

// Step 0 starts from an empty list; a later step keeps entry 0 (the first pick) and drops the
// rest.
void BeginToolStep(Annotator& a);

// The snap of a pick at the cursor: a marker of 4 view pixels in kSnapMarkerStyle, all kind
// weights 0. Returns the candidate that decided it (null for none or a dot centre).
HitCandidate* StandardSnap(Annotator& a);

// Position k (0-8) of the active tool's working style row. The line slot at position k of the
// active tool's master style row with the stroke-colour and fill slots 63 (0x3ffc0 | slot). Both
// are 0x3ffc0 (line slot 0) without a row or for k outside it.
StyleWord WorkingStyleWord(const Annotator& a, int32_t k);
StyleWord MasterStyleWord(const Annotator& a, int32_t k);

// The thinnest solid line's position of the working and master rows: the guide style words.
StyleWord WorkingGuideWord(const Annotator& a);
StyleWord MasterGuideWord(const Annotator& a);

// A straight entry from `from` to `to`.
struct StraightSegment {
    ArtworkPoint from;
    ArtworkPoint to;
};

// Whether both coordinates of the point, or both points of the segment, are finite.
bool IsFinitePoint(const ArtworkPoint& p);
bool IsFiniteSegment(const StraightSegment& s);

// Appends the segments as straight entries (two points, handles on the anchors, no arrowheads,
// container word 0, no reference art) in the style word, stroked and filled in `color`. All
// share one point array, owned by the first. Segments with a point that is not finite are left
// out. Returns the number of entries appended.
int32_t AddStraightEntries(FigureList& list, const std::vector<StraightSegment>& segments,
                           StyleWord styleWord, const RgbColor& color);

// The artwork bounds of the points grown by margin on every side (y up: top > bottom).
ArtworkRect GrownBounds(const std::vector<ArtworkPoint>& points, double margin);

// Converts the artwork rectangle to view pixels, stores it in snapMarkerRect and appends it to
// the dirty rectangles. Nothing when the view cannot convert it.
void QueueDirtyRect(Annotator& a, const ArtworkRect& rect);

// The view square of half size halfSize + margin pixels around the view point of p, stored and
// queued as QueueDirtyRect does; pixel values are clamped to the int range.
void QueueDirtySquare(Annotator& a, const ArtworkPoint& p, double halfSize, double margin);

// Writes the hint while hints are shown and no field is refused in this draw (the refusal's hint
// stays, ToolFieldRanges.h).
void SetHint(Annotator& a, const char* text);

// The two points of the straight entry at `entry` (its first and last anchors); false when the
// entry does not exist or has fewer than two points.
bool ReadSegmentEntry(const FigureList& list, int32_t entry, StraightSegment* segment);

// The first straight segment of the last hit test; false when there is none or its ends agree
// within 1e-7 (a segment without direction).
bool FirstSegmentHit(const Annotator& a, StraightSegment* segment);

// Whether the segment's ends agree within 1e-7 in both coordinates: no direction.
bool IsDegenerateSegment(const StraightSegment& s);

// The segment's direction (to - from) scaled to the length; false, *h untouched, for a segment
// without direction or a result that is not finite.
bool DirectionOfLength(const StraightSegment& s, double length, ArtworkPoint* h);
