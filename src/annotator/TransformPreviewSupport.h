#pragma once
// What the previews of the transform, align and origin-and-unit tools share: the picks held as
// snap markers of the FigureList, the dirty rectangles and the unit check; the guide
// word (WorkingGuideWord, with kMeasureCommitBits added the measure word) and the hints (SetHint)
// are the construction tools' own.

#include <cmath>
#include <cstdint>

#include "annotator/Annotator.h"
#include "annotator/ConstructionConventions.h"

// Commit kind 2: shown, never committed by a tool click.
inline constexpr StyleWord kMeasureCommitBits = MakeStyleWord({.commitKind = 2});

// The standard snap at the cursor (marker radius 4 / zoom, kSnapMarkerStyle, all weights 0); the
// snap point, read back from the marker it appended.
ArtworkPoint SnapPickAtCursor(Annotator& a);

// The artwork rectangle spanned by p and q, grown by `grow` artwork points, as the view
// rectangle, grown by `growPixels` view pixels, in snapMarkerRect and the dirty rectangles.
// Nothing for a point that is not finite.
void QueueDirtySpan(Annotator& a, const ArtworkPoint& p, const ArtworkPoint& q, double grow,
                    int32_t growPixels = 0);

// A unit length the remembered coordinate frame can take: finite and above 0.
inline bool IsUsableAxisUnit(double unit) { return std::isfinite(unit) && unit > 0.0; }
