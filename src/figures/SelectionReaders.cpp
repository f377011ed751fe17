// Readers of the document's selection: the selected arts, the selection's centre, the
// placement centre, the dot marker and the reference segment with the remembered axis.

#include "figures/SelectionReaders.h"

#include <algorithm>
#include <cmath>

#include "figures/ArtQueries.h"
#include "geometry/OptionalBounds.h"
#include "geometry/Tolerance.h"
#include "hostaccess/HostSuites.h"
#include "plugin/Sorvane.h"

namespace {

// Process magenta, the colour of markers: cyan 0, magenta 1, yellow 0, black 0.
bool IsProcessMagenta(const Color& c)
{
    // Only the four process fields are compared and the colour's kind is not read, so any colour
    // holding these values matches.
    return IsApproxEqual(c.cyan, 0.0) && IsApproxEqual(c.magenta, 1.0) &&
           IsApproxEqual(c.yellow, 0.0) && IsApproxEqual(c.black, 0.0);
}

void SetProcessMagenta(Color* c)
{
    c->cyan = 0.0;
    c->magenta = 1.0;
    c->yellow = 0.0;
    c->black = 0.0;
}

// With no suite the list is empty and kBadParameterErr is returned; a host error also empties the
// list. Callers that ignore the result simply see nothing selected. count, when given, is always
// the final list size.
HostErr MatchingArts(int16_t type, std::vector<ArtHandle>* arts, int32_t* count)
{
    arts->clear();
    HostErr error = kBadParameterErr;
    if (sMatchingArt != nullptr && sMatchingArt->GetMatchingArt != nullptr) {
        MatchingArtSpec spec;
        spec.type = type;
        spec.whichAttr = kArtSelected;
        spec.attr = kArtSelected;
        error = sMatchingArt->GetMatchingArt(&spec, 1, arts);
        if (error != kNoErr) arts->clear();
    }
    if (count != nullptr) *count = static_cast<int32_t>(arts->size());
    return error;
}

// Bounds without the stroke.
ArtworkRect GeometricBounds(ArtHandle art)
{
    ArtworkRect r;
    if (sArt != nullptr && sArt->GetArtTransformBounds != nullptr) {
        sArt->GetArtTransformBounds(art, nullptr, 2, &r);
    }
    return r;
}

std::vector<PathSegment> Segments(ArtHandle art)
{
    int16_t count = 0;
    if (sPath != nullptr && sPath->GetPathSegmentCount != nullptr) {
        sPath->GetPathSegmentCount(art, &count);
    }
    // A zero or negative count, or a missing suite, gives an empty vector, so callers can rely on
    // size() alone.
    std::vector<PathSegment> segments(count > 0 ? static_cast<std::size_t>(count) : 0);
    if (count > 0 && sPath->GetPathSegments != nullptr) {
        sPath->GetPathSegments(art, 0, count, segments.data());
    }
    return segments;
}

bool IsClosed(ArtHandle art)
{
    bool closed = false;
    if (sPath != nullptr && sPath->GetPathClosed != nullptr) sPath->GetPathClosed(art, &closed);
    return closed;
}

bool ReadStyle(ArtHandle art, PathStyle* style)
{
    if (sPathStyle == nullptr || sPathStyle->GetPathStyle == nullptr) return false;
    bool advanced = false;
    return sPathStyle->GetPathStyle(art, style, &advanced) == kNoErr;
}

void WriteStyle(ArtHandle art, const PathStyle& style)
{
    if (sPathStyle != nullptr && sPathStyle->SetPathStyle != nullptr) {
        sPathStyle->SetPathStyle(art, &style);
    }
}

void Select(ArtHandle art)
{
    if (sArt != nullptr && sArt->SetArtUserAttr != nullptr) {
        sArt->SetArtUserAttr(art, kArtSelected, kArtSelected);
    }
}

bool IsValidArt(ArtHandle art)
{
    return art != nullptr && sArt != nullptr && sArt->ValidArt != nullptr &&
           sArt->ValidArt(art, true);
}

// A straight path of exactly two anchors.
bool IsStraightTwoAnchorPath(ArtHandle art)
{
    // Both anchors must have their handles on the anchor, so a two-anchor path with any curve
    // handle fails.
    const std::vector<PathSegment> segments = Segments(art);
    return segments.size() == 2 && Sorvane::IsStraightSegmentRecord(segments[0]) &&
           Sorvane::IsStraightSegmentRecord(segments[1]);
}

// A closed four-anchor path within 2.5 dot sizes in width and height.
bool IsDotShape(ArtHandle art, double dotSize)
{
    // Only the segment count and closure are checked, not the shape. The size limits are strict,
    // so with dotSize 4 a path up to just under 10 wide and 10 high is accepted.
    if (Segments(art).size() != 4 || !IsClosed(art)) return false;
    const ArtworkRect b = GeometricBounds(art);
    return std::fabs(b.right - b.left) < 2.5 * dotSize &&
           std::fabs(b.top - b.bottom) < 2.5 * dotSize;
}

}  // namespace

bool ComparePointsXThenY(const std::complex<double>& a, const std::complex<double>& b)
{
    // Points whose x agree within tolerance are ordered by y; otherwise by x.
    if (IsApproxEqual(a.real(), b.real())) return IsClearlyLess(a.imag(), b.imag());
    return IsClearlyLess(a.real(), b.real());
}

HostErr Sorvane::GetSelectedArts(std::vector<ArtHandle>* arts, int32_t* count)
{
    return MatchingArts(kAnyArt, arts, count);
}

HostErr Sorvane::GetSelectedPathArts(std::vector<ArtHandle>* arts, int32_t* count)
{
    return MatchingArts(kPathArt, arts, count);
}

void SelectedArtBoundsCenter(double* x, double* y)
{
    std::vector<ArtHandle> arts;
    MatchingArts(kAnyArt, &arts, nullptr);
    OptionalBounds box;
    for (ArtHandle art : arts) {
        ArtHandle parent = nullptr;
        // Without the parent call the loop stops, and the centre comes out as (0, 0).
        if (sArt == nullptr || sArt->GetArtParent == nullptr) break;
        sArt->GetArtParent(art, &parent);
        // Selected arts without a parent add nothing to the union.
        if (parent == nullptr) continue;
        box.Join(ArtBounds(art));
    }
    *x = box ? (box->left + box->right) / 2 : 0.0;
    *y = box ? (box->bottom + box->top) / 2 : 0.0;
}

void Sorvane::SelectionBoundsCenter(double* x, double* y) { SelectedArtBoundsCenter(x, y); }

void Sorvane::GetPlacementCenter(double* x, double* y)
{
    // centerType 0 takes the view centre and 1 the centre of artboard 0. Any other value, or a
    // failed host call, leaves *x and *y as the caller set them.
    if (styleSettings.centerType == 0) {
        ArtworkPoint centre;
        if (sDocumentView != nullptr && sDocumentView->GetDocumentViewCenter != nullptr &&
            sDocumentView->GetDocumentViewCenter(nullptr, &centre) == kNoErr) {
            *x = centre.x;
            *y = centre.y;
        }
    } else if (styleSettings.centerType == 1) {
        ArtworkRect r;
        if (sArtboard != nullptr && sArtboard->GetArtboardRect != nullptr &&
            sArtboard->GetArtboardRect(0, &r) == kNoErr) {
            *x = (r.left + r.right) / 2;
            *y = (r.top + r.bottom) / 2;
        }
    }
}

void Sorvane::FindSelectedDotMarker(ArtHandle* art, double* x, double* y, bool* found, bool create)
{
    *found = false;
    *art = nullptr;
    std::vector<ArtHandle> paths;
    GetSelectedPathArts(&paths, nullptr);
    const double dotSize = styleSettings.dotSize;
    auto take = [&](ArtHandle candidate) {
        const ArtworkRect b = GeometricBounds(candidate);
        *found = true;
        *x = (b.left + b.right) / 2;
        *y = (b.top + b.bottom) / 2;
        *art = candidate;
    };
    // With exactly one selected path, the dot shape alone decides. With several, only unstroked
    // magenta-filled dots count, and the last one in selection order wins because take overwrites
    // the previous one.
    if (paths.size() == 1) {
        // A lone selected dot counts whatever its colour.
        if (ArtType(paths[0]) == kPathArt && IsDotShape(paths[0], dotSize)) take(paths[0]);
    } else {
        for (ArtHandle candidate : paths) {
            PathStyle style;
            if (!ReadStyle(candidate, &style)) continue;
            if (style.strokePaint || !IsProcessMagenta(style.fill.color)) continue;
            if (IsDotShape(candidate, dotSize)) take(candidate);
        }
        // Only this branch falls back to the placement centre. A lone non-dot path leaves *x and
        // *y unchanged unless create is set.
        if (!*found) GetPlacementCenter(x, y);
    }
    // The new dot sits at the placement centre, takes the dotBorder slot style when in range, and
    // is selected.
    if (!*found && create) {
        GetPlacementCenter(x, y);
        MakeDotArt(*x, *y, dotSize, art, true, -1);
        const int32_t border = styleSettings.dotBorder;
        if (border >= 0 && border < kPathStyleCount) WriteStyle(*art, pathStyles[border]);
        Select(*art);
    }
    // A lone dot found in any colour is repainted here, so it becomes a canonical marker.
    if (*found || create) {
        // The canonical marker paint: process magenta fill, no stroke.
        PathStyle style;
        ReadStyle(*art, &style);
        style.fillPaint = true;
        style.fill.color.kind = kFourColor;
        SetProcessMagenta(&style.fill.color);
        style.strokePaint = false;
        WriteStyle(*art, style);
    }
}

bool Sorvane::FindReferenceSegment(ArtHandle* art, double* originX, double* originY, double* unit,
                                   bool* found, bool create, bool recolour, double scale,
                                   ArtHandle exclude)
{
    *found = false;
    *art = nullptr;
    *originX = 0.0;
    *originY = 0.0;
    // With stdLength 150 and scale 1 the default unit is 10.
    const double defaultUnit = styleSettings.stdLength * scale / 15.0;
    *unit = defaultUnit;
    std::vector<ArtHandle> paths;
    GetSelectedPathArts(&paths, nullptr);

    // The unit is the bounds width and the origin its left-bottom corner. A vertical segment has
    // zero width and falls back to the default unit. A lone path tests zero exactly, while several
    // paths test it within tolerance.
    auto take = [&](ArtHandle candidate, bool exactZeroOnly) {
        const ArtworkRect b = GeometricBounds(candidate);
        const double width = b.right - b.left;
        const bool noWidth = exactZeroOnly ? width == 0.0 : IsApproxEqual(width, 0.0);
        *unit = noWidth ? defaultUnit : width;
        *originX = b.left;
        *originY = b.bottom;
        *found = true;
        *art = candidate;
    };

    // A lone selection that is excluded or not a path goes to the loop instead, where the exclude
    // test and the magenta stroke test still apply.
    if (paths.size() == 1 && ArtType(paths[0]) == kPathArt && paths[0] != exclude) {
        // A lone straight two-anchor path counts whatever its colour.
        if (IsStraightTwoAnchorPath(paths[0]))
            take(paths[0], true);
        else
            GetPlacementCenter(originX, originY);
    } else {
        for (ArtHandle candidate : paths) {
            if (candidate == exclude) continue;
            PathStyle style;
            // Only magenta-stroked straight two-anchor paths qualify, and the last one in
            // selection order wins.
            if (!ReadStyle(candidate, &style) || !IsProcessMagenta(style.stroke.color)) continue;
            if (IsStraightTwoAnchorPath(candidate)) take(candidate, false);
        }
        if (!*found) {
            *unit = defaultUnit;
            GetPlacementCenter(originX, originY);
        }
    }

    // The remembered axis replaces the placement centre. Its art may be null, in which case the
    // function returns false although *found is true.
    if (!*found && memorizeLastCommandAxis == 1 && lastAxisValid != 0) {
        *originX = lastAxisOriginX;
        *originY = lastAxisOriginY;
        *unit = lastAxisUnit;
        *art = lastAxisArt;
        *found = true;
    }

    if (!*found && create) {
        GetPlacementCenter(originX, originY);
        // The diagonal's bounds start at the origin with the width unit, so the next search reads
        // back the same origin and unit.
        const double points[4] = {*originX, *originY, *originX + *unit, *originY + *unit};
        CreatePathArt(art, points, points, points, 0, 2, 0.0, 0.0);
        WriteStyle(*art, pathStyles[0]);
        Select(*art);
    }

    // Because the art may come from the remembered axis, it is validated before it is restyled.
    if ((*found || create) && recolour && IsValidArt(*art)) {
        PathStyle style;
        ReadStyle(*art, &style);
        SetProcessMagenta(&style.stroke.color);
        WriteStyle(*art, style);
    }

    // This alone does not set lastAxisValid, so with memorizing off the stored values are never
    // read back here.
    if (create) {
        lastAxisOriginX = *originX;
        lastAxisOriginY = *originY;
        lastAxisUnit = *unit;
    }
    // This also runs when nothing was found: the placement centre and default unit are stored and
    // the axis is marked valid.
    if (memorizeLastCommandAxis == 1) {
        // The remembered axis is what this search used, so that a later search without a
        // reference segment commits where this one previewed.
        lastAxisArt = *art;
        lastAxisOriginX = *originX;
        lastAxisOriginY = *originY;
        lastAxisUnit = *unit;
        lastAxisValid = 1;
    }
    return *art != nullptr;
}

bool Sorvane::FindReferenceSegmentForCalculus(ArtHandle* art, double* originX, double* originY,
                                              double* unit, bool* found, bool create,
                                              const Color* color)
{
    *found = false;
    *art = nullptr;
    std::vector<ArtHandle> paths;
    GetSelectedPathArts(&paths, nullptr);
    // The magenta reference segment frames the graph as it frames every other command's (the
    // last in selection order); without one, the first straight two-anchor path of any colour.
    ArtHandle chosen = nullptr;
    // Unlike FindReferenceSegment, there is no lone-path rule and no exclude. The last magenta
    // segment wins; without one, the first straight segment of any colour wins.
    for (ArtHandle candidate : paths) {
        if (ArtType(candidate) != kPathArt || !IsStraightTwoAnchorPath(candidate)) continue;
        PathStyle style;
        if (ReadStyle(candidate, &style) && IsProcessMagenta(style.stroke.color))
            chosen = candidate;
        else if (chosen == nullptr)
            chosen = candidate;
    }
    if (chosen != nullptr) {
        const ArtworkRect b = GeometricBounds(chosen);
        const double width = b.right - b.left;
        *unit = width == 0.0 ? styleSettings.stdLength : width;
        *originX = b.left;
        *originY = b.bottom;
        *found = true;
        *art = chosen;
    }
    const bool rememberedUsable = memorizeLastCommandAxis == 1 && lastAxisValid != 0;
    if (!*found && rememberedUsable) {
        *originX = lastAxisOriginX;
        *originY = lastAxisOriginY;
        *unit = lastAxisUnit;
        *art = lastAxisArt;
        *found = true;
    }
    if (!*found) {
        // Without create, the origin and unit are left exactly as the caller passed them.
        if (!create) return false;
        // A new reference segment at the placement centre, one stdLength wide, in the colour asked.
        GetPlacementCenter(originX, originY);
        *unit = styleSettings.stdLength;
        const double points[4] = {*originX, *originY, *originX + *unit, *originY + *unit};
        CreatePathArt(art, points, points, points, 0, 2, 0.0, 0.0);
        PathStyle style = pathStyles[0];
        // A null colour keeps slot 0's stroke colour.
        if (color != nullptr) style.stroke.color = *color;
        WriteStyle(*art, style);
        Select(*art);
        *found = true;
    }
    if (memorizeLastCommandAxis == 1) {
        lastAxisOriginX = *originX;
        lastAxisOriginY = *originY;
        lastAxisUnit = *unit;
        lastAxisArt = *art;
        lastAxisValid = 1;
    }
    // Reaching here means a segment was found, remembered or created.
    return true;
}

// Blanks are skipped only before each piece, so trailing blanks stay. "a, b,c" gives "a", "b",
// "c"; "a,,b" keeps an empty middle piece; "a," gives only "a". A text with no comma, even an
// empty one, gives one piece.
void Sorvane::SplitCommaList(std::vector<std::string>* pieces, const std::string& text)
{
    auto isBlank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    const std::size_t size = text.size();
    std::size_t pos = 0;
    while (pos < size && isBlank(text[pos])) ++pos;
    std::size_t comma = text.find(',', pos);
    if (comma == std::string::npos) {
        pieces->push_back(text.substr(pos));
        return;
    }
    while (comma != std::string::npos) {
        pieces->push_back(text.substr(pos, comma - pos));
        pos = comma + 1;
        while (pos < size && isBlank(text[pos])) ++pos;
        comma = text.find(',', pos);
    }
    if (pos < size) pieces->push_back(text.substr(pos));
}

// A segment is straight here when both of its handles lie on its anchor within tolerance.
bool Sorvane::IsStraightSegmentRecord(const PathSegment& s)
{
    return IsApproxEqual(s.p.x, s.in.x) && IsApproxEqual(s.p.x, s.out.x) &&
           IsApproxEqual(s.p.y, s.in.y) && IsApproxEqual(s.p.y, s.out.y);
}

bool Sorvane::HaveEqualX(const ArtworkPoint& a, const ArtworkPoint& b)
{
    return IsApproxEqual(a.x, b.x);
}

bool Sorvane::HaveEqualY(const ArtworkPoint& a, const ArtworkPoint& b)
{
    return IsApproxEqual(a.y, b.y);
}

// Requires path art with a readable style, a magenta stroke and exactly two straight anchors.
bool Sorvane::IsTwoPointLine(ArtHandle art)
{
    PathStyle style;
    return ArtType(art) == kPathArt && ReadStyle(art, &style) &&
           IsProcessMagenta(style.stroke.color) && IsStraightTwoAnchorPath(art);
}

// Requires path art with no stroke, a magenta fill and the dot shape at the current dotSize.
bool Sorvane::IsDotMarker(ArtHandle art)
{
    PathStyle style;
    return ArtType(art) == kPathArt && ReadStyle(art, &style) && !style.strokePaint &&
           IsProcessMagenta(style.fill.color) && IsDotShape(art, styleSettings.dotSize);
}
