#pragma once

// The steps every tool preview of the conic and graph tools takes on a draw, in this order:
// keep what the earlier steps left in the FigureList (BeginPreviewStep), snap the cursor
// (SnapPreviewPick), show the hint (SetPreviewHint), append the figure (AddPreviewPath) and the
// view rectangles to redraw (AddDirtySquare), then set the preview flags. Pick k of a tool is
// the centre of the snap marker that its step k left as path entry k (ReadPreviewPicks).

#include <cstdint>
#include <string_view>

#include "annotator/Annotator.h"
#include "conictools/ConicGeometry.h"

// At step 0 empties the FigureList; at a later step keeps its first `keep` path entries and
// dirty rectangles and drops every label (FigureList::Truncate).
void BeginPreviewStep(Annotator& annotator, int32_t keep);

// The snap marker's radius in artwork points: 4 view pixels at the Annotator's zoom (4 when the
// zoom is not a positive finite number).
double PreviewMarkerRadius(const Annotator& annotator);

// Snaps the cursor among the last hit test's candidates with the tools' marker (radius
// PreviewMarkerRadius, StyleWord kSnapMarkerStyle, every weight 0, no extra candidates), which
// appends the marker entry; returns the snapped point.
ArtworkPoint SnapPreviewPick(Annotator& annotator);

// Writes hintText while hints are shown and no field is refused in this draw; otherwise leaves it
// as it is.
void SetPreviewHint(Annotator& annotator, std::string_view text);

// Picks 0 ... count - 1 into picks[]; false when an entry is missing or is no marker.
bool ReadPreviewPicks(const Annotator& annotator, int32_t count, ArtworkPoint* picks);

// Entry k (0-8) of the tool's working style row; kStyleNoSlots without a row or for k
// outside the row.
StyleWord WorkingStyle(const Annotator& annotator, int32_t k);

// Appends the path as one entry (ContainerWord 0, no arrowheads, stroke and fill `color`).
// false, nothing appended, when a coordinate is not finite or the path has no point.
bool AddPreviewPath(Annotator& annotator, const ConicPath& path, StyleWord style,
                    const RgbColor& color);

// Appends the view rectangle of the artwork square centre +- half to the dirty rectangles
// (nothing when the view cannot convert it).
void AddDirtySquare(Annotator& annotator, const ArtworkPoint& centre, double half);
