// The frame of the space commands: the search for a selected 3D frame marker, the remembered
// frame and the frame of the 3D setting; making a marker; the projection matrices.

#include "graphs/SpaceFrame.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "geometry/Tolerance.h"
#include "hostaccess/HostSuites.h"
#include "plugin/Sorvane.h"

namespace {

// Exact comparison, with no tolerance: used to require that both handles of an anchor sit on the
// anchor itself, so only corner points with no curve count.
bool SamePoint(const ArtworkPoint& a, const ArtworkPoint& b) { return a.x == b.x && a.y == b.y; }

// A parent art of marker candidates and the two points of its first candidate of each axis
// (x, y, z).
struct MarkerParent {
    ArtHandle parent = nullptr;
    // Set once the parent's first candidate of that axis is seen; start and tip of an axis are
    // only meaningful while its flag is set.
    bool met[3] = {};
    ArtworkPoint start[3];
    ArtworkPoint tip[3];
};

// The frame of the first parent (in the order of their first candidates) whose three axis
// segments start at one point within 1e-7; false when no parent does.
bool MatchMarker(const std::vector<MarkerParent>& parents, Frame3D* frame, ArtHandle* parent)
{
    // Parents are tried in the order their first candidate appeared in the selection, so with two
    // complete markers selected the earlier one wins.
    for (const MarkerParent& p : parents) {
        if (!p.met[0] || !p.met[1] || !p.met[2]) continue;
        const ArtworkPoint* start = p.start;
        const ArtworkPoint* tip = p.tip;
        // Starts are compared as chains 0–1 and 1–2, each within 1e-7, so starts 0 and 2 may
        // differ by up to 2e-7; the origin is taken from start 0.
        if (!IsApproxEqual(start[0].x, start[1].x) || !IsApproxEqual(start[1].x, start[2].x) ||
            !IsApproxEqual(start[0].y, start[1].y) || !IsApproxEqual(start[1].y, start[2].y)) {
            continue;
        }
        frame->originX = start[0].x;
        frame->originY = start[0].y;
        frame->xAxisDx = tip[0].x - start[0].x;
        // Every axis vector is measured from start 0, not from its own segment's start. For
        // example, with start 0 at (10, 20), a y tip at (10, 50) gives (0, 30).
        frame->yAxisDx = tip[1].x - start[0].x;
        frame->zAxisDx = tip[2].x - start[0].x;
        frame->xAxisDy = tip[0].y - start[0].y;
        frame->yAxisDy = tip[1].y - start[0].y;
        frame->zAxisDy = tip[2].y - start[0].y;
        *parent = p.parent;
        return true;
    }
    return false;
}

// Sets or clears only the kArtSelected bit of the art's user attributes; nothing happens when the
// art or the suite call is missing.
void SetSelected(ArtHandle art, bool selected)
{
    if (art != nullptr && sArt != nullptr && sArt->SetArtUserAttr != nullptr) {
        sArt->SetArtUserAttr(art, kArtSelected, selected ? kArtSelected : 0);
    }
}

}  // namespace

// Returns the first channel among the first three that equals 1 within 1e-7, or -1. Cyan 1 gives
// 0, magenta 1 gives 1, and RGB red 1 gives 0. A gray of 1 gives 0. The other channels are not
// checked, so cyan 1 with magenta 1 still gives 0.
int MarkedAxis(const Color& c)
{
    double first[3] = {0.0, 0.0, 0.0};
    switch (c.kind) {
        case kFourColor:
            first[0] = c.cyan;
            first[1] = c.magenta;
            first[2] = c.yellow;
            break;
        case kThreeColor:
            first[0] = c.red;
            first[1] = c.green;
            first[2] = c.blue;
            break;
        case kGrayColor:
            first[0] = c.gray;
            break;
        default:
            return -1;
    }
    for (int k = 0; k < 3; ++k)
        if (IsApproxEqual(first[k], 1.0)) return k;
    return -1;
}

// True only for an open path of exactly two anchors, each without handles; points[0] becomes the
// segment's start and points[1] its tip. Any host error makes it false, and points may be partly
// written by then.
bool ReadStraightTwoPointPath(ArtHandle art, ArtworkPoint (&points)[2])
{
    if (sArt->GetArtType == nullptr || sPath == nullptr || sPath->GetPathSegmentCount == nullptr ||
        sPath->GetPathSegments == nullptr || sPath->GetPathClosed == nullptr) {
        return false;
    }
    int16_t type = kUnknownArt;
    if (sArt->GetArtType(art, &type) != kNoErr || type != kPathArt) return false;
    int16_t count = 0;
    if (sPath->GetPathSegmentCount(art, &count) != kNoErr || count != 2) return false;
    bool closed = true;
    if (sPath->GetPathClosed(art, &closed) != kNoErr || closed) return false;
    PathSegment segments[2];
    if (sPath->GetPathSegments(art, 0, 2, segments) != kNoErr) return false;
    for (int k = 0; k < 2; ++k) {
        const PathSegment& s = segments[k];
        if (!SamePoint(s.in, s.p) || !SamePoint(s.out, s.p)) return false;
        points[k] = s.p;
    }
    return true;
}

// An index outside 0 to 2 gives the zero vector.
ArtworkPoint FrameAxisVector(const Frame3D& frame, int k)
{
    switch (k) {
        case 0:
            return {frame.xAxisDx, frame.xAxisDy};
        case 1:
            return {frame.yAxisDx, frame.yAxisDy};
        case 2:
            return {frame.zAxisDx, frame.zAxisDy};
        default:
            return {0.0, 0.0};
    }
}

bool IsFiniteFrame(const Frame3D& f)
{
    const double values[8] = {f.originX, f.originY, f.xAxisDx, f.yAxisDx,
                              f.zAxisDx, f.xAxisDy, f.yAxisDy, f.zAxisDy};
    return std::all_of(std::begin(values), std::end(values),
                       [](double v) { return std::isfinite(v); });
}

// Reading the twelve values row by row, a space point (x, y, z) maps to origin + x·xAxis + y·yAxis
// + z·zAxis. So (1, 0, 0) lands at the x axis tip and (0, 0, 0) at the origin; the third row is
// zero.
Matrix4 FrameProjection(const Frame3D& f)
{
    return Matrix4(f.xAxisDx, f.yAxisDx, f.zAxisDx, f.originX, f.xAxisDy, f.yAxisDy, f.zAxisDy,
                   f.originY, 0, 0, 0, 0);
}

// Values 6 to 17 are mat11 to mat34 in the key order of Setting3D, passed row by row.
Matrix4 SettingTransform(const Setting3D& s)
{
    const double* m = s.values + 6;
    return Matrix4(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11]);
}

// Only the first two coordinates of the transformed point are kept.
ArtworkPoint ProjectToArtwork(const Matrix4& projection, const Vec3& p)
{
    const Vec3 q = projection.TransformPoint(p);
    return {q.x, q.y};
}

// The frame comes from the first that applies: a selected marker, then the remembered frame, then
// the 3D setting placed at the view's centre.
void Sorvane::FindFrame3D(ArtHandle* markerArt, double* originX, double* originY, double* xAxisDx,
                          double* yAxisDx, double* zAxisDx, double* xAxisDy, double* yAxisDy,
                          double* zAxisDy, uint8_t* found, uint8_t makeMarker)
{
    // Candidates per parent, parents in the order of their first candidate.
    std::vector<MarkerParent> parents;
    // Maps a parent to its index in parents, so candidates of one parent gather in one entry.
    std::unordered_map<ArtHandle, std::size_t> parentIndex;
    // Without these suites there are no candidates, and the search falls through to the remembered
    // or the setting frame.
    if (sArt != nullptr && sArt->GetArtParent != nullptr && sPathStyle != nullptr &&
        sPathStyle->GetPathStyle != nullptr) {
        std::vector<ArtHandle> paths;
        GetSelectedPathArts(&paths, nullptr);
        for (ArtHandle art : paths) {
            ArtworkPoint points[2];
            if (!ReadStraightTwoPointPath(art, points)) continue;
            ArtHandle parent = nullptr;
            if (sArt->GetArtParent(art, &parent) != kNoErr || parent == nullptr) continue;
            PathStyle style;
            bool advanced = false;
            if (sPathStyle->GetPathStyle(art, &style, &advanced) != kNoErr) continue;
            const int axis = MarkedAxis(style.stroke.color);
            if (axis < 0) continue;
            // A new parent gets the next index, which equals the size before its entry is pushed.
            const auto [place, isNew] = parentIndex.try_emplace(parent, parents.size());
            if (isNew) {
                parents.push_back(MarkerParent{});
                parents.back().parent = parent;
            }
            MarkerParent& entry = parents[place->second];
            // Only the first selected candidate of each axis is kept; later ones under the same
            // parent are ignored.
            if (!entry.met[axis]) {
                entry.met[axis] = true;
                entry.start[axis] = points[0];
                entry.tip[axis] = points[1];
            }
        }
    }

    Frame3D frame;
    ArtHandle markerParent = nullptr;
    // The marker reported is the segments' parent, not a segment.
    if (MatchMarker(parents, &frame, &markerParent)) {
        *markerArt = markerParent;
        *found = 1;
    } else if (memorizeLastCommandAxis == 1 && lastFrame3DValid == 1) {
        frame = lastFrame3D;
        *found = 1;
    } else {
        // The 3D setting at the centre of the view's visible bounds.
        ArtworkRect view;
        if (sDocumentView != nullptr && sDocumentView->GetDocumentViewBounds != nullptr) {
            sDocumentView->GetDocumentViewBounds(nullptr, &view);
        }
        // The origin is the centre of the visible bounds.
        frame.originX = (view.left + view.right) / 2;
        frame.originY = (view.top + view.bottom) / 2;
        const double* v = setting3D.values;
        const double length = styleSettings.stdLength;
        double* dx[3] = {&frame.xAxisDx, &frame.yAxisDx, &frame.zAxisDx};
        double* dy[3] = {&frame.xAxisDy, &frame.yAxisDy, &frame.zAxisDy};
        for (int k = 0; k < 3; ++k) {
            // Degrees to radians. For example, xDeg 0, xRatio 1 and stdLength 30 give an x axis of
            // (30, 0), and yDeg 90 gives about (0, 30).
            const double angle = v[k] * std::numbers::pi / 180;
            *dx[k] = std::cos(angle) * v[3 + k] * length;
            *dy[k] = std::sin(angle) * v[3 + k] * length;
        }
        // Only the setting branch makes a marker; a found marker or a remembered frame makes none.
        if (makeMarker == 1) {
            ArtHandle group = nullptr;
            MakeFrameMarker3D(&group, frame.originX, frame.originY, frame.xAxisDx, frame.yAxisDx,
                              frame.zAxisDx, frame.xAxisDy, frame.yAxisDy, frame.zAxisDy, 1);
            if (group != nullptr) *markerArt = group;
        }
    }
    // Whichever branch chose the frame, it is remembered, including a frame read from a selected
    // marker.
    if (memorizeLastCommandAxis == 1) {
        lastFrame3D = frame;
        lastFrame3DValid = 1;
    }
    *originX = frame.originX;
    *originY = frame.originY;
    *xAxisDx = frame.xAxisDx;
    *yAxisDx = frame.yAxisDx;
    *zAxisDx = frame.zAxisDx;
    *xAxisDy = frame.xAxisDy;
    *yAxisDy = frame.yAxisDy;
    *zAxisDy = frame.zAxisDy;
}

// Draws the three axes as segments in pure cyan, magenta and yellow. These are the colours
// MarkedAxis reads back as axes 0, 1 and 2, so a later FindFrame3D can find this marker.
void Sorvane::MakeFrameMarker3D(ArtHandle* group, double originX, double originY, double xAxisDx,
                                double yAxisDx, double zAxisDx, double xAxisDy, double yAxisDy,
                                double zAxisDy, uint8_t select)
{
    *group = nullptr;
    const Frame3D frame{originX, originY, xAxisDx, yAxisDx, zAxisDx, xAxisDy, yAxisDy, zAxisDy};
    // A frame with a non-finite value has no marker that the document could hold.
    if (!IsFiniteFrame(frame) || sArt == nullptr || sArt->NewArt == nullptr) return;
    ArtHandle segments[3] = {};
    for (int k = 0; k < 3; ++k) {
        const ArtworkPoint v = FrameAxisVector(frame, k);
        MakeSegmentArt(&segments[k], originX, originY, originX + v.x, originY + v.y);
    }
    const double width = LineStyleWidth(styleSettings, styleSettings.axisWidth);
    for (int k = 0; k < 3; ++k) {
        if (segments[k] == nullptr || sPathStyle == nullptr ||
            sPathStyle->GetPathStyle == nullptr || sPathStyle->SetPathStyle == nullptr) {
            continue;
        }
        PathStyle style;
        bool advanced = false;
        // The style read here is changed only in its fill flag, stroke flag, stroke colour and
        // width; the rest is kept as the new segment had it.
        sPathStyle->GetPathStyle(segments[k], &style, &advanced);
        style.fillPaint = false;
        style.strokePaint = true;
        Color colour;
        colour.kind = kFourColor;
        // For k = 1 only magenta is 1, which MarkedAxis maps to axis 1.
        colour.cyan = k == 0 ? 1.0 : 0.0;
        colour.magenta = k == 1 ? 1.0 : 0.0;
        colour.yellow = k == 2 ? 1.0 : 0.0;
        style.stroke.color = colour;
        style.stroke.width = width;
        sPathStyle->SetPathStyle(segments[k], &style);
    }
    // Inside the group x is on top, then y, then z.
    sArt->NewArt(kGroupArt, kPlaceAboveAll, nullptr, group);
    if (*group != nullptr && sArt->ReorderArt != nullptr) {
        // Each segment goes to the top inside the group, z first, so x, placed last, ends on top.
        for (int k = 2; k >= 0; --k) {
            if (segments[k] != nullptr) sArt->ReorderArt(segments[k], kPlaceInsideOnTop, *group);
        }
    }
    // With select 1 all three segments become selected, so the next FindFrame3D can take them as
    // candidates.
    for (ArtHandle segment : segments) SetSelected(segment, select == 1);
}

HostErr Sorvane::MakeSegmentArt(ArtHandle* path, double x0, double y0, double x1, double y1)
{
    *path = nullptr;
    // A non-finite coordinate fails with kBadParameterErr and path stays null.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) {
        return kBadParameterErr;
    }
    const double points[4] = {x0, y0, x1, y1};
    // The same coordinate array is passed for all three point arguments, with 2 as the point
    // count.
    return CreatePathArt(path, points, points, points, 0, 2, 0.0, 0.0);
}

FoundFrame3D Sorvane::FindFrame3D(uint8_t makeMarker)
{
    FoundFrame3D r;
    Frame3D& f = r.frame;
    uint8_t found = 0;
    FindFrame3D(&r.marker, &f.originX, &f.originY, &f.xAxisDx, &f.yAxisDx, &f.zAxisDx, &f.xAxisDy,
                &f.yAxisDy, &f.zAxisDy, &found, makeMarker);
    // Any nonzero flag counts as found; r.marker keeps its default unless the search sets it.
    r.found = found != 0;
    return r;
}
