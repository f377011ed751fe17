// Path art from point arrays, the style records by slot, and dots.

#include <vector>

#include "geometry/CubicSegment.h"
#include "hostaccess/HostSuites.h"
#include "plugin/Sorvane.h"

// Builds `count` segments from entries `first` to `first + count - 1` of three interleaved x,y
// arrays and shifts each point by dx, dy. Each array must hold at least 2 * (first + count)
// doubles. Every segment is marked as a corner.
HostErr Sorvane::CreatePathArt(ArtHandle* art, const double* anchors, const double* inHandles,
                               const double* outHandles, int32_t first, int32_t count, double dx,
                               double dy)
{
    // The host counts segments in 16 bits.
    if (count < 0 || count > 32767 || first < 0) return kBadParameterErr;
    if (sArt == nullptr || sArt->NewArt == nullptr) return kBadParameterErr;
    std::vector<PathSegment> segments(static_cast<std::size_t>(count));
    for (int32_t k = first; k < first + count; ++k) {
        PathSegment& s = segments[static_cast<std::size_t>(k - first)];
        s.p = {anchors[2 * k] + dx, anchors[2 * k + 1] + dy};
        s.in = {inHandles[2 * k] + dx, inHandles[2 * k + 1] + dy};
        s.out = {outHandles[2 * k] + dx, outHandles[2 * k + 1] + dy};
        s.corner = true;
    }
    // The host fills `art` with the new path, and the segments go in from index 0. The 32767 check
    // above keeps `count` within the int16_t that the insert takes.
    sArt->NewArt(kPathArt, kPlaceAboveAll, nullptr, art);
    if (sPath == nullptr || sPath->InsertPathSegments == nullptr) return kBadParameterErr;
    return sPath->InsertPathSegments(*art, 0, static_cast<int16_t>(count), segments.data());
}

// Line slots are checked first, then 10 (black fill), 11 (dot) and 12 onward (tints). Any other
// slot gives null.
const PathStyle* Sorvane::PathStyleForSlot(int32_t slot) const
{
    if (slot >= 0 && slot < kPathStyleCount) return &pathStyles[slot];
    if (slot == 10) return &blackFillStyle;
    if (slot == 11) return &dotStyle;
    if (slot >= 12 && slot < 12 + kTintCount) return &tintStyles[slot - 12];
    return nullptr;
}

// Only fill slots resolve. Line slots 0 to 9 give null here.
const FillStyle* Sorvane::FillStyleForSlot(int32_t slot) const
{
    if (slot == 10) return &blackFill;
    if (slot == 11) return &whiteFill;
    if (slot >= 12 && slot < 12 + kTintCount) return &tintFills[slot - 12];
    return nullptr;
}

void Sorvane::MakeDotArt(double cx, double cy, double r, ArtHandle* art, bool centerPointVisible,
                         int32_t styleSlot)
{
    // A slot of -1 means the dot border from the settings.
    if (styleSlot == -1) styleSlot = styleSettings.dotBorder;
    // Each handle sits h from its anchor along the circle's tangent.
    const double h = r * BezierCircleKappa;
    // Counter-clockwise from the right: right, top, left, bottom.
    const double anchors[8] = {cx + r, cy, cx, cy + r, cx - r, cy, cx, cy - r};
    // For example, with cx = cy = 0 and r = 10, the right anchor (10, 0) has its in handle at (10,
    // -h) and its out handle at (10, h), so the path leaves upward toward the top anchor (0, 10),
    // whose in handle is (h, 10).
    const double inHandles[8] = {cx + r, cy - h, cx + h, cy + r, cx - r, cy + h, cx - h, cy - r};
    const double outHandles[8] = {cx + r, cy + h, cx - h, cy + r, cx - r, cy - h, cx + h, cy - r};
    CreatePathArt(art, anchors, inHandles, outHandles, 0, 4, 0.0, 0.0);
    // Closing adds the fourth quarter, from the bottom anchor's out handle (cx + h, cy - r) to the
    // right anchor's in handle.
    if (sPath != nullptr && sPath->SetPathClosed != nullptr) sPath->SetPathClosed(*art, true);
    // Only the ten line styles serve; a slot outside them (an edited settings file) leaves the
    // style the host gives new art.
    if (styleSlot >= 0 && styleSlot < kPathStyleCount && sPathStyle != nullptr &&
        sPathStyle->SetPathStyle != nullptr) {
        sPathStyle->SetPathStyle(*art, &pathStyles[styleSlot]);
    }
    if (sArt != nullptr && sArt->SetArtCenterPointVisible != nullptr) {
        sArt->SetArtCenterPointVisible(*art, centerPointVisible);
    }
}
