// The builders through which tools, commands and graph code append figures to the FigureList.
// Each allocates the point arrays of its entry, hands them to the list and fills every
// path-entry vector once, with the defaults its callers rely on.

#include "figures/FigureBuilders.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "figures/ArtQueries.h"
#include "figures/FigureList.h"
#include "figures/FigureListOwner.h"
#include "geometry/CubicSegment.h"
#include "geometry/PathGeometry.h"
#include "geometry/Tolerance.h"
#include "hostaccess/HostSuites.h"

namespace {

// Rows of the built-in arrowhead outlines (u, v interleaved).
constexpr double kRow0Anchors[] = {7.54395, 0, -3.14025, 5.944825, -0.989987, 0, -3.14025, -5.9436};
constexpr double kRow0In[] = {3.9942,    -1.315912, -0.41015, 3.56445,
                              -0.989987, 0,         -3.14025, -5.9436};
constexpr double kRow0Out[] = {3.9942,    1.317137, -3.14025, 5.944825,
                               -0.989987, 0,        -0.41015, -3.563237};
constexpr double kRow1Anchors[] = {8.825687,  0, -3.610837, 5.081788,
                                   -0.659787, 0, -3.610837, -5.080563};
constexpr double kRow2Anchors[] = {-2.243663, 0,         -4.982913, -4.503789, -4.8291, -4.605714,
                                   2.51465,   -1.688839, 10.190425, 0,         2.51465, 1.688849,
                                   -4.8291,   4.605711,  -4.982913, 4.528811};
constexpr double kRow2In[] = {-2.243663, 0,         -4.982913, -4.503789, -4.8291, -4.605714,
                              2.51465,   -1.688839, 7.6318,    -0.563354, 5.0733,  1.125486,
                              -4.8291,   4.605711,  -4.982913, 4.528811};
constexpr double kRow2Out[] = {-2.243663, 0,         -4.982913, -4.503789, -4.8291, -4.605714,
                               5.0733,    -1.126099, 7.6318,    0.562745,  2.51465, 1.688849,
                               -4.8291,   4.605711,  -4.982913, 4.528811};
constexpr double kRow3Anchors[] = {-0.503, 0, -2.482963, -5.68115, 4.450625, 0, -2.482963, 5.68115};
constexpr double kRow3In[] = {-1.860412, 1.4331,    -2.4317,   -3.889163,
                              1.635125,  -1.176757, -0.589662, 3.35205};
constexpr double kRow3Out[] = {-1.809137, -1.30615, -0.6922,   -3.27515,
                               1.635125,  1.126709, -2.329163, 3.762213};
constexpr double kRow4Anchors[] = {-3.510737, 4.628912,  -1.544188, 0,
                                   -3.510737, -4.628912, 7.462162,  0};
constexpr double kRow5Anchors[] = {-1.187788, -8.046263, 3.894,    0,         -1.187788,
                                   8.046875,  -1.240275, 8.046875, -1.240275, -8.046263};
constexpr double kRow6Anchors[] = {-1.823738, 6.232913, 8.969663, 0, -1.823738, -6.2323};
constexpr double kRow7Anchors[] = {-1.018062, -7.592775, -1.018062, 7.592775, 6.572213, 0};
constexpr double kRow8Anchors[] = {-2.476813, 3.631588, 11.074212, 0, -2.476813, -3.631588};
constexpr double kRow9Anchors[] = {-2.414625, 2.119138,  -0.29425, 0, -2.414625, -2.119138,
                                   -0.61525,  -2.119138, 1.503875, 0, -0.61525,  2.119138};
constexpr double kRow10Anchors[] = {-4.141862, 5.1123,    -4.994525, 4.196775,  -0.47975, 0.001221,
                                    -4.994525, -4.195562, -4.141862, -5.111087, 1.355625, 0.001221};
constexpr double kRow11Anchors[] = {-7.38895,  3.975825,  -7.816187, 2.800287,  -0.122125, 0,
                                    -7.816187, -2.800287, -7.38895,  -3.974612, 3.532125,  0};
constexpr double kRow12Anchors[] = {-8.464388, 5.99975,   -8.271512, 5.136725, -0.206375, 0,
                                    -8.271512, -5.136725, -8.464388, -5.99975, -7.600125, -6.191412,
                                    1.29275,   -0.527344, 1.582,     0,        1.29275,   0.527344,
                                    -7.600125, 6.191412,  -7.935825, 6.289062};
constexpr double kRow12In[] = {-8.344763, 6.186525,  -8.563263, 5.322262,  -0.206375, 0,
                               -8.271512, -5.136725, -8.649938, -5.709225, -7.889438, -6.374513,
                               1.29275,   -0.527344, 1.582,     -0.213622, 1.472125,  0.412598,
                               -7.600125, 6.191412,  -7.821075, 6.289062};
constexpr double kRow12Out[] = {-8.649938, 5.709225,  -8.271512, 5.136725,  -0.206375, 0,
                                -8.563263, -5.322262, -8.278837, -6.290287, -7.600125, -6.191412,
                                1.472125,  -0.412598, 1.582,     0.213622,  1.29275,   0.527344,
                                -7.705112, 6.257325,  -8.142125, 6.289062};

}  // namespace

// Each row pairs a point count with anchor, in-handle and out-handle arrays; rows whose handle
// arrays are the anchor array itself give straight-cornered outlines, and AddArrowheadShape places
// that array only once.
const ArrowheadShape ArrowheadShapeTable[kArrowheadShapeCount] = {
    {4, kRow0Anchors, kRow0In, kRow0Out},
    {4, kRow1Anchors, kRow1Anchors, kRow1Anchors},
    {8, kRow2Anchors, kRow2In, kRow2Out},
    {4, kRow3Anchors, kRow3In, kRow3Out},
    {4, kRow4Anchors, kRow4Anchors, kRow4Anchors},
    {5, kRow5Anchors, kRow5Anchors, kRow5Anchors},
    {3, kRow6Anchors, kRow6Anchors, kRow6Anchors},
    {3, kRow7Anchors, kRow7Anchors, kRow7Anchors},
    {3, kRow8Anchors, kRow8Anchors, kRow8Anchors},
    {6, kRow9Anchors, kRow9Anchors, kRow9Anchors},
    {6, kRow10Anchors, kRow10Anchors, kRow10Anchors},
    {6, kRow11Anchors, kRow11Anchors, kRow11Anchors},
    {11, kRow12Anchors, kRow12In, kRow12Out},
};

namespace {

// The Annotator values the builders consult; a list without an Annotator, or a setting whose
// address the Annotator was not given, reads the fallback.
int32_t ModeOf(const FigureListOwner* a) { return a != nullptr ? a->mode : 0; }
// Any nonzero altKey counts as held.
bool AltHeld(const FigureListOwner* a) { return a != nullptr && a->altKey != 0; }
double StdLengthOf(const FigureListOwner* a)
{
    return a != nullptr && a->stdLengthRef != nullptr ? *a->stdLengthRef : 0.0;
}
int32_t AxisWidthOf(const FigureListOwner* a)
{
    return a != nullptr && a->axisWidthRef != nullptr ? *a->axisWidthRef : 0;
}
int32_t ArrowTypeOf(const FigureListOwner* a)
{
    return a != nullptr && a->arrowTypeRef != nullptr ? *a->arrowTypeRef : 0;
}
double ArrowRatioOf(const FigureListOwner* a)
{
    return a != nullptr && a->arrowRatioRef != nullptr ? *a->arrowRatioRef : 1.0;
}

// Point arrays interleave coordinates, so point k sits at indices 2k and 2k + 1; point 3 is at 6
// and 7.
void SetPoint(double* array, std::size_t k, double x, double y)
{
    array[2 * k] = x;
    array[2 * k + 1] = y;
}

void CopyPoint(double* to, std::size_t k, const double* from, std::size_t j)
{
    to[2 * k] = from[2 * j];
    to[2 * k + 1] = from[2 * j + 1];
}

// Coordinates are compared with IsApproxEqual, so points a rounding error apart still count as one
// point when entries are joined.
bool SamePoint(double x0, double y0, double x1, double y1)
{
    return IsApproxEqual(x0, x1) && IsApproxEqual(y0, y1);
}

// The art's bounds in view pixels, from the smaller to the larger coordinates, grown by 5
// pixels on every side.
ViewRect GrownViewBounds(ArtHandle art)
{
    // A failed or missing bounds call leaves the rect as default-constructed, and the grown rect
    // is built from that.
    ArtworkRect bounds;
    if (sArt != nullptr && sArt->GetArtBounds != nullptr) sArt->GetArtBounds(art, &bounds);
    ViewPoint a;
    ViewPoint b;
    if (sDocumentView != nullptr && sDocumentView->ArtworkPointToViewPoint != nullptr) {
        const ArtworkPoint topLeft{bounds.left, bounds.top};
        const ArtworkPoint bottomRight{bounds.right, bounds.bottom};
        sDocumentView->ArtworkPointToViewPoint(nullptr, &topLeft, &a);
        sDocumentView->ArtworkPointToViewPoint(nullptr, &bottomRight, &b);
    }
    constexpr int32_t kGrow = 5;
    // The min and max are taken because converting to view coordinates can flip the vertical
    // order; corners (10, 40) and (30, 20) give (5, 15, 35, 45).
    return ViewRect{std::min(a.x, b.x) - kGrow, std::min(a.y, b.y) - kGrow,
                    std::max(a.x, b.x) + kGrow, std::max(a.y, b.y) + kGrow};
}

bool IsValidArt(ArtHandle art)
{
    return art != nullptr && sArt != nullptr && sArt->ValidArt != nullptr &&
           sArt->ValidArt(art, true);
}

}  // namespace

bool FigureList::AddPath(double* anchorArray, double* inArray, double* outArray, int32_t pointCount,
                         StyleWord styleWord, ContainerWord containerWord,
                         const RgbColor* strokeColor, const RgbColor* fillColor, bool ownsArrays)
{
    // With neither colour given nothing is appended, so the caller's entry count does not grow.
    if (strokeColor == nullptr && fillColor == nullptr) return false;
    int32_t owned = 0;
    // When ownsArrays is false the caller keeps the arrays alive for as long as the entry is used,
    // and the owned count passed on stays 0.
    if (ownsArrays) {
        // Each distinct array is owned once, whatever roles it serves.
        if (anchorArray != nullptr) {
            Own(PointArray(anchorArray));
            ++owned;
        }
        if (inArray != nullptr && inArray != anchorArray) {
            Own(PointArray(inArray));
            ++owned;
        }
        // Comparing against both earlier pointers means one array passed for all three roles is
        // owned once; anchor == in == out gives owned = 1, three distinct arrays give 3.
        if (outArray != nullptr && outArray != anchorArray && outArray != inArray) {
            Own(PointArray(outArray));
            ++owned;
        }
    }
    AppendPathEntry(anchorArray, inArray, outArray, pointCount, styleWord, containerWord,
                    NoArrowheads, strokeColor != nullptr ? *strokeColor : PreviewColorCommit,
                    fillColor != nullptr ? *fillColor : PreviewColorFill, nullptr, owned);
    return true;
}

void FigureList::AddOwnedPath(PointArray anchorArray, PointArray inArray, PointArray outArray,
                              int32_t pointCount, StyleWord styleWord, ContainerWord containerWord,
                              const RgbColor* strokeColor, const RgbColor* fillColor)
{
    int32_t owned = 0;
    const double* a = nullptr;
    if (anchorArray != nullptr) {
        a = Own(std::move(anchorArray));
        ++owned;
    }
    // A null in or out array falls back to the anchor array, which makes those handles sit on
    // their anchors, so passing only anchors gives a straight-sided path.
    const double* in = a;
    if (inArray != nullptr) {
        in = Own(std::move(inArray));
        ++owned;
    }
    const double* out = a;
    if (outArray != nullptr) {
        out = Own(std::move(outArray));
        ++owned;
    }
    AppendPathEntry(a, in, out, pointCount, styleWord, containerWord, NoArrowheads,
                    strokeColor != nullptr ? *strokeColor : PreviewColorCommit,
                    fillColor != nullptr ? *fillColor : PreviewColorFill, nullptr, owned);
}

void FigureList::AddSegment(double x0, double y0, double x1, double y1, StyleWord styleWord,
                            ContainerWord containerWord, const RgbColor& strokeColor,
                            const ArrowheadSpec& arrows)
{
    PointArray points = NewPointArray(2);
    SetPoint(points.get(), 0, x0, y0);
    SetPoint(points.get(), 1, x1, y1);
    const double* p = Own(std::move(points));
    // Black is read as "no colour chosen" and replaced by the default for the style's kind; the
    // fill always takes that default.
    const RgbColor stroke =
        SameColor(strokeColor, BlackColor) ? KindDefault(styleWord) : strokeColor;
    AppendPathEntry(p, p, p, 2, styleWord, containerWord, arrows, stroke, KindDefault(styleWord),
                    nullptr, 1);
}

// The same array serves as anchors and both handle sets, so every segment is straight.
void FigureList::AddStraightPath(double* points, int32_t pointCount, StyleWord styleWord,
                                 ContainerWord containerWord, const RgbColor& strokeColor,
                                 bool takeOwnership)
{
    int32_t owned = 0;
    if (takeOwnership && points != nullptr) {
        Own(PointArray(points));
        owned = 1;
    }
    const RgbColor stroke =
        SameColor(strokeColor, BlackColor) ? KindDefault(styleWord) : strokeColor;
    AppendPathEntry(points, points, points, pointCount, styleWord, containerWord, NoArrowheads,
                    stroke, KindDefault(styleWord), nullptr, owned);
}

void FigureList::AddPolyline(const std::vector<ArtworkPoint>& points, int32_t first,
                             int32_t pointCount, StyleWord styleWord, ContainerWord containerWord,
                             const RgbColor& strokeColor, const RgbColor& fillColor)
{
    const int64_t size = static_cast<int64_t>(points.size());
    // First and count are clamped to the vector, so a bad range copies fewer points instead of
    // reading past the end: 10 points, first 8, count 5 gives start 8 and 2 points; a negative
    // first starts at 0.
    const int64_t start = std::clamp<int64_t>(first, 0, size);
    const int64_t count = std::clamp<int64_t>(pointCount, 0, size - start);
    PointArray array = NewPointArray(static_cast<std::size_t>(count));
    for (int64_t k = 0; k < count; ++k) {
        const ArtworkPoint& p = points[static_cast<std::size_t>(start + k)];
        SetPoint(array.get(), static_cast<std::size_t>(k), p.x, p.y);
    }
    const double* a = Own(std::move(array));
    AppendPathEntry(a, a, a, static_cast<int32_t>(count), styleWord, containerWord, NoArrowheads,
                    strokeColor, fillColor, nullptr, 1);
}

void FigureList::AddRectangle(double x0, double y0, double x1, double y1, StyleWord styleWord,
                              ContainerWord containerWord, const RgbColor& strokeColor,
                              const RgbColor& fillColor)
{
    // Corners go (x0,y0), (x1,y0), (x1,y1), (x0,y1), and the closed bit adds the fourth side back
    // to the start; swapped corners only reverse the direction.
    PointArray points = NewPointArray(4);
    SetPoint(points.get(), 0, x0, y0);
    SetPoint(points.get(), 1, x1, y0);
    SetPoint(points.get(), 2, x1, y1);
    SetPoint(points.get(), 3, x0, y1);
    const double* p = Own(std::move(points));
    AppendPathEntry(p, p, p, 4, styleWord | kStyleClosedBit, containerWord, NoArrowheads,
                    strokeColor, fillColor, nullptr, 1);
}

void FigureList::AddCircle(const ArtworkPoint& centre, double radius, StyleWord styleWord,
                           ContainerWord containerWord, const RgbColor& strokeColor,
                           const RgbColor& fillColor)
{
    const double cx = centre.x;
    const double cy = centre.y;
    const double r = radius;
    // k is the distance of each handle from its anchor along the tangent, proportional to the
    // radius.
    const double k = BezierCircleKappa * r;
    PointArray a = CircleArray();
    PointArray in = CircleArray();
    PointArray out = CircleArray();
    // Anchors sit at 0, 90, 180 and 270 degrees, counterclockwise in y-up artwork coordinates.
    SetPoint(a.get(), 0, cx + r, cy);
    SetPoint(a.get(), 1, cx, cy + r);
    SetPoint(a.get(), 2, cx - r, cy);
    SetPoint(a.get(), 3, cx, cy - r);
    // Each anchor's in-handle lies back along the travel direction and its out-handle forward: at
    // anchor 0 (cx + r, cy) the out-handle (cx + r, cy + k) heads toward anchor 1 at the top, and
    // the in-handle (cx + r, cy - k) comes from anchor 3 below.
    SetPoint(in.get(), 0, cx + r, cy - k);
    SetPoint(in.get(), 1, cx + k, cy + r);
    SetPoint(in.get(), 2, cx - r, cy + k);
    SetPoint(in.get(), 3, cx - k, cy - r);
    SetPoint(out.get(), 0, cx + r, cy + k);
    SetPoint(out.get(), 1, cx - k, cy + r);
    SetPoint(out.get(), 2, cx - r, cy - k);
    SetPoint(out.get(), 3, cx + k, cy - r);
    const double* pa = ownedArrays.emplace_back(std::move(a), 4).get();
    const double* pin = ownedArrays.emplace_back(std::move(in), 4).get();
    const double* pout = ownedArrays.emplace_back(std::move(out), 4).get();
    // Three arrays are owned by this entry, so the owned count is 3.
    AppendPathEntry(pa, pin, pout, 4, styleWord, containerWord, NoArrowheads, strokeColor,
                    fillColor, nullptr, 3);
}

bool FigureList::AddArtOutline(ArtHandle art, StyleWord styleWord, const RgbColor& strokeColor,
                               const RgbColor& fillColor)
{
    if (!IsValidArt(art)) return false;
    int16_t count = 0;
    bool closed = false;
    if (sPath != nullptr) {
        // Missing suite calls leave count at 0 and closed false, which appends an entry with no
        // points rather than failing.
        if (sPath->GetPathSegmentCount != nullptr) sPath->GetPathSegmentCount(art, &count);
        if (sPath->GetPathClosed != nullptr) sPath->GetPathClosed(art, &closed);
    }
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    std::vector<PathSegment> segments(n);
    // The segment read's error code is not checked; segments it did not fill keep their
    // value-initialized contents.
    if (n > 0 && sPath->GetPathSegments != nullptr) {
        sPath->GetPathSegments(art, 0, count, segments.data());
    }
    PointArray a = NewPointArray(n);
    PointArray in = NewPointArray(n);
    PointArray out = NewPointArray(n);
    for (std::size_t k = 0; k < n; ++k) {
        SetPoint(a.get(), k, segments[k].p.x, segments[k].p.y);
        SetPoint(in.get(), k, segments[k].in.x, segments[k].in.y);
        SetPoint(out.get(), k, segments[k].out.x, segments[k].out.y);
    }
    const double* pa = Own(std::move(a));
    const double* pin = Own(std::move(in));
    const double* pout = Own(std::move(out));
    const StyleWord word = closed ? styleWord | kStyleClosedBit : styleWord;
    // The art is stored with the entry and the container word is 0.
    AppendPathEntry(pa, pin, pout, static_cast<int32_t>(n), word, 0, NoArrowheads, strokeColor,
                    fillColor, art, 3);
    // The grown view rect becomes the owner's snap marker area and is queued as a region to
    // redraw.
    const ViewRect rect = GrownViewBounds(art);
    if (owner_ != nullptr) owner_->snapMarkerRect = rect;
    dirtyRects.push_back(rect);
    return true;
}

bool FigureList::AddNearestCurveOutline(StyleWord styleWord, const RgbColor& strokeColor,
                                        const RgbColor& fillColor)
{
    if (owner_ == nullptr) return false;
    const std::map<ArtHandle, double>& curves = owner_->curveHits;
    // The art with the smallest stored value is taken; on a tie min_element keeps the first in the
    // map's key order.
    const auto nearest =
        std::min_element(curves.begin(), curves.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    // Only a path has segments to outline.
    if (nearest == curves.end() || ArtType(nearest->first) != kPathArt) return false;
    return AddArtOutline(nearest->first, styleWord, strokeColor, fillColor);
}

bool FigureList::AddSubPath(ArtHandle art, double u0, double u1, StyleWord styleWord,
                            const RgbColor& color)
{
    if (!IsValidArt(art)) return false;
    if (IsApproxEqual(u0, u1)) {
        // A zero-length range still appends one entry, a placeholder, so each call on valid art
        // adds exactly one entry.
        AddPlaceholder();
        return false;
    }
    const PathGeometry path(art);
    const double last = path.segmentCount;
    // On a closed path the end of the last segment is anchor 0 itself: read it as 0, so that a
    // part ending there never carries a zero-length segment and one point gives one part.
    if (path.closed) {
        if (IsApproxEqual(u0, last)) u0 = 0.0;
        if (IsApproxEqual(u1, last)) u1 = 0.0;
        if (IsApproxEqual(u0, u1)) {
            AddPlaceholder();
            return false;
        }
    }
    // Clamping keeps the direction: 0.5 to 7 on a 5-segment path becomes 0.5 to 5, and 7 to -1
    // becomes 5 to 0, a reversed part.
    if (u1 > u0) {
        if (u0 < 0) u0 = 0;
        if (u1 > last) u1 = last;
    } else {
        if (u0 > last) u0 = last;
        if (u1 < 0) u1 = 0;
    }
    PathGeometry piece;
    // The flag given to ExtractSubPath is true only when Alt is held and the path is closed.
    path.ExtractSubPath(u0, u1, AltHeld(owner_) && path.closed, piece);
    if (piece.segmentCount < 1) {
        AddPlaceholder();
        return false;
    }
    const int32_t m = piece.segmentCount;
    const std::size_t anchorCount = static_cast<std::size_t>(piece.anchorCount);
    // Five spare points beyond the anchors, as the readers of these arrays expect.
    PointArray a = NewPointArray(anchorCount + 5);
    PointArray in = NewPointArray(anchorCount + 5);
    PointArray out = NewPointArray(anchorCount + 5);
    // Segment j's four points fill anchor j, out-handle j and in-handle j + 1; the first in-handle
    // sits on the start anchor and the last out-handle on the end anchor, so both ends carry no
    // handle. With m = 2 anchors 0 to 2 are written.
    SetPoint(in.get(), 0, piece.x0[0], piece.y0[0]);
    for (int32_t j = 0; j < m; ++j) {
        const std::size_t k = static_cast<std::size_t>(j);
        SetPoint(a.get(), k, piece.x0[j], piece.y0[j]);
        SetPoint(out.get(), k, piece.x1[j], piece.y1[j]);
        SetPoint(in.get(), k + 1, piece.x2[j], piece.y2[j]);
    }
    SetPoint(a.get(), static_cast<std::size_t>(m), piece.x3[m - 1], piece.y3[m - 1]);
    SetPoint(out.get(), static_cast<std::size_t>(m), piece.x3[m - 1], piece.y3[m - 1]);
    const double* pa = Own(std::move(a));
    const double* pin = Own(std::move(in));
    const double* pout = Own(std::move(out));
    // Stroke and fill share the one colour given.
    AppendPathEntry(pa, pin, pout, piece.anchorCount, styleWord, 0, NoArrowheads, color, color, art,
                    3);
    const ViewRect rect = GrownViewBounds(art);
    if (owner_ != nullptr) owner_->snapMarkerRect = rect;
    dirtyRects.push_back(rect);
    return true;
}

void FigureList::JoinEntries(const std::vector<int32_t>& entries, StyleWord styleWord,
                             ContainerWord containerWord)
{
    // Entries outside the list, and entries without points (placeholders), add nothing.
    std::vector<std::size_t> pieces;
    std::size_t total = 0;
    for (int32_t e : entries) {
        // Indices are checked against the list before use, so negative or stale entry numbers are
        // ignored rather than read.
        if (e < 0 || e >= PathCount() || pointCounts[static_cast<std::size_t>(e)] <= 0) continue;
        if (anchors[static_cast<std::size_t>(e)] == nullptr) continue;
        pieces.push_back(static_cast<std::size_t>(e));
        total += static_cast<std::size_t>(pointCounts[static_cast<std::size_t>(e)]);
    }
    if (total == 0) {
        AddPlaceholder();
        return;
    }
    // One spare slot beyond the sum of point counts; each piece adds at most its own count, so i
    // never passes total.
    PointArray A = NewPointArray(total + 1);
    PointArray B = NewPointArray(total + 1);
    PointArray C = NewPointArray(total + 1);
    std::size_t i = 0;
    double startX = 0, startY = 0, endX = 0, endY = 0;
    for (std::size_t e : pieces) {
        const double* a = anchors[e];
        const double* in = inHandles[e];
        const double* out = outHandles[e];
        const std::size_t n = static_cast<std::size_t>(pointCounts[e]);
        const double px = a[0];
        const double py = a[1];
        if (i == 0) {
            SetPoint(A.get(), 0, px, py);
            SetPoint(B.get(), 0, px, py);
            // The joined path's first anchor has its in-handle on itself and its out-handle from
            // the first piece.
            CopyPoint(C.get(), 0, out, 0);
            i = 1;
            startX = endX = px;
            startY = endY = py;
        } else if (SamePoint(px, py, endX, endY)) {
            // The pieces share this point; it keeps the in-handle of the earlier piece.
            SetPoint(A.get(), i - 1, px, py);
            CopyPoint(C.get(), i - 1, out, 0);
        } else {
            // A straight segment bridges the gap.
            SetPoint(C.get(), i - 1, endX, endY);
            SetPoint(A.get(), i, px, py);
            SetPoint(B.get(), i, px, py);
            CopyPoint(C.get(), i, out, 0);
            ++i;
        }
        // The first point of each piece was handled above, so copying starts at index 1.
        for (std::size_t k = 1; k < n; ++k) {
            CopyPoint(A.get(), i, a, k);
            CopyPoint(B.get(), i, in, k);
            CopyPoint(C.get(), i, out, k);
            ++i;
        }
        endX = a[2 * (n - 1)];
        endY = a[2 * (n - 1) + 1];
    }
    if (StyleClosed(styleWord)) {
        // A closed path whose last point lands on the first drops the duplicate and moves its
        // in-handle to point 0, so the closing segment keeps its curve; otherwise straight handles
        // close the gap.
        if (SamePoint(endX, endY, startX, startY) && i > 1) {
            --i;
            CopyPoint(B.get(), 0, B.get(), i);
        } else {
            SetPoint(B.get(), 0, startX, startY);
            SetPoint(C.get(), i - 1, endX, endY);
        }
    }
    // The three joined arrays become the new entry's owned arrays with preview colours, leaving
    // the source entries in place.
    AddOwnedPath(std::move(A), std::move(B), std::move(C), static_cast<int32_t>(i), styleWord,
                 containerWord, &PreviewColorCommit, &PreviewColorFill);
}

void FigureList::AddArrowheadShape(double x, double y, double angle, double lineWidth, double ratio,
                                   int32_t row, int32_t commitKind)
{
    if (row < 0 || row >= kArrowheadShapeCount) return;
    const ArrowheadShape& shape = ArrowheadShapeTable[row];
    // Scale grows with line width and the ratio: width 2 and ratio 1 give s = 1.6, so a table
    // point (1, 0) at angle 0 lands at (x + 1.6, y).
    const double s = lineWidth * 0.8 * ratio;
    const double c = std::cos(angle);
    const double n = std::sin(angle);
    const std::size_t count = static_cast<std::size_t>(shape.pointCount);
    auto place = [&](const double* table) {
        PointArray array = NewPointArray(count);
        for (std::size_t k = 0; k < count; ++k) {
            const double u = table[2 * k];
            const double v = table[2 * k + 1];
            // Each table point is scaled by s and rotated by angle about the tip point (x, y); at
            // angle pi/2, (u, v) maps to (x - s v, y + s u).
            SetPoint(array.get(), k, x + c * s * u - n * s * v, y + n * s * u + c * s * v);
        }
        return array;
    };
    PointArray a = place(shape.anchors);
    // Handle tables that are the anchor table are not placed again; the null passed on makes
    // AddOwnedPath reuse the anchor array.
    PointArray in = shape.inHandles != shape.anchors ? place(shape.inHandles) : nullptr;
    PointArray out = shape.outHandles != shape.anchors ? place(shape.outHandles) : nullptr;
    // The mode's low four bits go into bits 24 to 27 and the commit kind's into bits 20 to 23,
    // above the word MakeStyleWord builds.
    const StyleWord word =
        (static_cast<StyleWord>(ModeOf(owner_) & 15) << 24) |
        (static_cast<StyleWord>(commitKind & 15) << 20) |
        MakeStyleWord({.line = kNoSlot, .color = kNoSlot, .fill = 10, .closed = true});
    // With no stroke colour passed, AddOwnedPath uses the commit preview colour for the stroke,
    // and the fill is that same colour.
    AddOwnedPath(std::move(a), std::move(in), std::move(out), shape.pointCount, word, 0, nullptr,
                 &PreviewColorCommit);
}

void FigureList::AddAxisTriad(double originX, double originY, double x1, double x2, double x3,
                              double y1, double y2, double y3, bool rescale, int32_t kind)
{
    const double dx[3] = {x1, x2, x3};
    const double dy[3] = {y1, y2, y3};
    // Only the low six bits of the axis width are kept as the line slot.
    const StyleWord lineSlot = static_cast<StyleWord>(AxisWidthOf(owner_) & 63);
    if (rescale) {
        // Every rescaled axis gets the same length: a standard length of 3 gives 10, whatever the
        // direction vector's own length.
        const double length = 10.0 * StdLengthOf(owner_) / 3.0;
        const StyleWord word = (static_cast<StyleWord>(kind & 15) << 20) |
                               MakeStyleWord({.color = kNoSlot, .fill = kNoSlot, .origin = 1}) |
                               lineSlot;
        const double ratio = ArrowRatioOf(owner_);
        const ArrowheadSpec arrows =
            kind != 0 ? ArrowheadSpec(-1, ratio, ArrowTypeOf(owner_), ratio, 2) : NoArrowheads;
        for (int k = 0; k < 3; ++k) {
            // A zero-length (or non-finite) direction has no axis to draw.
            const double norm = std::hypot(dx[k], dy[k]);
            if (!(norm > 0.0)) continue;
            const double ex = originX + dx[k] * length / norm;
            const double ey = originY + dy[k] * length / norm;
            if (IsNanOrInfinite(ex) || IsNanOrInfinite(ey)) continue;
            AddSegment(originX, originY, ex, ey, word, 0, PreviewColorCommit, arrows);
        }
    }
    const StyleWord guide =
        MakeStyleWord({.color = kNoSlot, .fill = kNoSlot, .origin = 1}) | lineSlot;
    const RgbColor guideColors[3] = {PreviewColorGuide, PreviewColorCommit, PreviewColorAxisZ};
    // The guides are always drawn, at the raw direction offsets and not rescaled, each axis in its
    // own preview colour; zero directions still give a zero-length guide.
    for (int k = 0; k < 3; ++k) {
        AddSegment(originX, originY, originX + dx[k], originY + dy[k], guide, 0, guideColors[k],
                   NoArrowheads);
    }
}

void FigureList::AddPlaceholder()
{
    // A zero-point entry with no arrays; JoinEntries skips it, and it keeps the entry count in
    // step when a builder makes nothing.
    AppendPathEntry(nullptr, nullptr, nullptr, 0, kPlaceholderStyle, 0, NoArrowheads,
                    PreviewColorCommit, PreviewColorCommit, nullptr, 0);
}

void FigureList::AddLabel(const std::string& text, double x, double y, double size, int32_t flag,
                          int32_t commitKind, FontKey previewFont, const char16_t* styleName,
                          const std::string& fontKey, int32_t origin)
{
    // Nine parallel vectors take one value each, so index i in every one of them describes the
    // same label.
    labelTexts.push_back(text);
    labelPositions.push_back(ArtworkPoint{x, y});
    labelFlags.push_back(flag);
    labelSizes.push_back(size);
    labelPreviewFonts.push_back(previewFont);
    labelStyleNames.push_back(styleName);
    labelFontKeys.push_back(fontKey);
    labelCommitKinds.push_back(commitKind);
    labelOrigins.push_back(origin);
}
