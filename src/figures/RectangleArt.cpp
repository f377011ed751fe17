// Rectangle art: the white backing box of the artwork commands and the bars of formulas.

#include "hostaccess/HostSuites.h"
#include "plugin/Sorvane.h"

// Builds a closed four-corner path and paints it. It first applies the dotBorder slot style when
// that slot is in range, then changes only the paint flags, the stroke colour and overprint, and
// the whole fill. If the path cannot be made, *art stays null. If the style suite is incomplete,
// the art is kept but left unstyled.
void Sorvane::MakeRectangleArt(double left, double top, double right, double bottom, ArtHandle* art,
                               bool centreVisible, bool strokePaint, const FillStyle& strokeRecord,
                               bool fillPaint, const FillStyle& fillRecord)
{
    // Corners run left-top, left-bottom, right-bottom, right-top. Passing this one array as
    // anchors and as both handle sets makes every segment straight.
    const double corners[8] = {left, top, left, bottom, right, bottom, right, top};
    *art = nullptr;
    CreatePathArt(art, corners, corners, corners, 0, 4, 0.0, 0.0);
    if (*art == nullptr) return;
    if (sPath != nullptr && sPath->SetPathClosed != nullptr) sPath->SetPathClosed(*art, true);
    if (sArt != nullptr && sArt->SetArtCenterPointVisible != nullptr) {
        sArt->SetArtCenterPointVisible(*art, centreVisible);
    }
    if (sPathStyle == nullptr || sPathStyle->GetPathStyle == nullptr ||
        sPathStyle->SetPathStyle == nullptr) {
        return;
    }
    const int32_t slot = styleSettings.dotBorder;
    if (slot >= 0 && slot < kPathStyleCount) sPathStyle->SetPathStyle(*art, &pathStyles[slot]);
    PathStyle style;
    bool advanced = false;
    // On a failed read the art keeps the slot style as set above, and the paint arguments are not
    // applied.
    if (sPathStyle->GetPathStyle(*art, &style, &advanced) != kNoErr) return;
    style.strokePaint = strokePaint;
    style.fillPaint = fillPaint;
    if (strokePaint) {
        style.stroke.color = strokeRecord.color;
        style.stroke.overprint = strokeRecord.overprint;
    }
    if (fillPaint) style.fill = fillRecord;
    sPathStyle->SetPathStyle(*art, &style);
}
