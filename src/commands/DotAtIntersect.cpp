// The dots at intersections: body of the command "DotAtIntersect". A dot wherever the selected
// paths cross or touch one another or themselves, once for each place (a touch of curves drawn
// as arcs is one dot, not two close crossings); the search is geometry/PathMeetings.h's.

#include <utility>
#include <vector>

#include "annotator/Annotator.h"
#include "figures/FigureList.h"
#include "geometry/PathMeetings.h"
#include "hostaccess/HostSuites.h"
#include "plugin/Sorvane.h"

CurveIntersections Sorvane::FindCurveIntersections(const ArtHandle* arts, int32_t count)
{
    CurveIntersections found;
    for (int32_t k = 0; k < count; ++k) {
        int16_t type = kUnknownArt;
        if (sArt == nullptr || sArt->GetArtType == nullptr || sArt->GetArtType(arts[k], &type) ||
            type != kPathArt)
            continue;
        found.geometries.push_back(std::make_unique<PathGeometry>(arts[k]));
    }
    std::vector<const PathGeometry*> paths;
    for (const auto& g : found.geometries) paths.push_back(g.get());
    PathMeetings meetings = FindPathMeetings(paths);
    found.records = std::move(meetings.records);
    found.dots = std::move(meetings.dots);
    return found;
}

void Sorvane::RunDotAtIntersect(int32_t, int32_t, int32_t commit)
{
    if (annotator == nullptr) return;
    std::vector<ArtHandle> arts;
    int32_t count = 0;
    GetSelectedPathArts(&arts, &count);
    const CurveIntersections found =
        FindCurveIntersections(arts.data(), static_cast<int32_t>(arts.size()));
    for (const ArtworkPoint& p : found.dots)
        annotator->figureList.AddCircle(p, styleSettings.dotSize, DotStyleWord(commit), 0,
                                        PreviewColorCommit, PreviewColorCommit);
}
