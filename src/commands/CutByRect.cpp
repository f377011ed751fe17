// The cut by a rectangle: body of the command "CutByRect". The selected paths are replaced by
// their pieces inside the selected rectangle; the geometry is geometry/RectCut.h's.

#include <vector>

#include "geometry/PathGeometry.h"
#include "geometry/RectCut.h"
#include "hostaccess/HostSuites.h"
#include "plugin/Sorvane.h"

namespace {

// The alert when the selection holds no rectangle to cut by (none, or one turned off the axes).
constexpr const char* kNoRectangleMessage =
    "자를 기준이 되는 직사각형이 없습니다. 변이 가로축과 세로축에 나란한 직사각형을 자를 곡선과 "
    "함께 선택하십시오.\n";
// The alert when the rectangle is selected alone.
constexpr const char* kNothingToCutMessage =
    "자를 곡선이 없습니다. 직사각형과 함께 자를 곡선을 선택하십시오.\n";

// The rectangle of a path of four straight anchors; empty for any other path.
std::optional<AxisRect> RectangleOfPath(ArtHandle art)
{
    if (sPath == nullptr || sPath->GetPathSegmentCount == nullptr ||
        sPath->GetPathSegments == nullptr)
        return std::nullopt;
    int16_t count = 0;
    if (sPath->GetPathSegmentCount(art, &count) != kNoErr || count != 4) return std::nullopt;
    PathSegment segments[4];
    if (sPath->GetPathSegments(art, 0, 4, segments) != kNoErr) return std::nullopt;
    ArtworkPoint corners[4];
    for (int k = 0; k < 4; ++k) {
        if (!Sorvane::IsStraightSegmentRecord(segments[k])) return std::nullopt;
        corners[k] = segments[k].p;
    }
    return AxisRectOfCorners(corners);
}

}  // namespace

void Sorvane::RunCutByRect(int32_t, int32_t, int32_t commit)
{
    if (commit == 0 || sArt == nullptr) return;
    std::vector<ArtHandle> selected;
    int32_t count = 0;
    GetSelectedPathArts(&selected, &count);
    ArtHandle rectangle = nullptr;
    AxisRect rect;
    for (ArtHandle art : selected) {
        if (const std::optional<AxisRect> r = RectangleOfPath(art)) {
            rectangle = art;
            rect = *r;
            break;
        }
    }
    if (rectangle == nullptr) {
        commandInputErrors.emplace_back(kNoRectangleMessage);
        return;
    }
    if (selected.size() < 2) {
        commandInputErrors.emplace_back(kNothingToCutMessage);
        return;
    }

    for (ArtHandle art : selected) {
        if (art == rectangle) continue;
        const PathGeometry path(art);
        // A single anchor has nothing to cut.
        if (path.segmentCount < 1) continue;
        const std::vector<double> cuts = RectCutList(path, rect);
        const std::vector<CutRun> runs = RectRuns(path, cuts, rect);
        // A closed path wholly inside stays as it is.
        if (path.closed && runs.size() == 1 && runs[0].start == 0.0 &&
            runs[0].end == path.segmentCount)
            continue;
        PathStyle style;
        bool advanced = false;
        const bool hasStyle = sPathStyle != nullptr && sPathStyle->GetPathStyle != nullptr &&
                              sPathStyle->GetPathStyle(art, &style, &advanced) == kNoErr;
        for (const CutRun& run : runs) {
            const PiecePoints piece = RectRunPiece(path, run);
            if (piece.Count() < 2) continue;
            ArtHandle made = nullptr;
            CreatePathArt(&made, piece.anchors.data(), piece.inHandles.data(),
                          piece.outHandles.data(), 0, piece.Count(), 0.0, 0.0);
            if (made == nullptr) continue;
            if (hasStyle && sPathStyle->SetPathStyle != nullptr)
                sPathStyle->SetPathStyle(made, &style);
            if (sArt->SetArtUserAttr != nullptr)
                sArt->SetArtUserAttr(made, kArtSelected, kArtSelected);
        }
        if (sArt->DisposeArt != nullptr) sArt->DisposeArt(art);
    }
}
