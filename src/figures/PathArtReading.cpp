// The geometry kernel's entry points that read a path art of the document through the path
// suite (declared with the rest of the kernel in geometry/PathGeometry.h and
// geometry/NearestPoint.h, so that callers find them there).

#include <vector>

#include "geometry/NearestPoint.h"
#include "geometry/PathGeometry.h"
#include "hostaccess/HostSuites.h"

PathGeometry::PathGeometry(ArtHandle art) { LoadFromArt(art); }

void PathGeometry::LoadFromArt(ArtHandle art)
{
    int16_t count = 0;
    bool isClosed = false;
    // Paths are read one after another (a command reads every selected path): the buffer of
    // segment records is kept from one read to the next.
    thread_local std::vector<PathSegment> records;
    records.clear();
    if (sPath != nullptr) {
        sPath->GetPathSegmentCount(art, &count);
        sPath->GetPathClosed(art, &isClosed);
        if (count > 0) {
            records.resize(static_cast<std::size_t>(count));
            sPath->GetPathSegments(art, 0, count, records.data());
        }
    }
    const int n = static_cast<int>(records.size());
    Allocate(n, isClosed);
    for (int i = 0; i < n; ++i) {
        const PathSegment& start = records[static_cast<std::size_t>(i)];
        const PathSegment& end = records[static_cast<std::size_t>((i + 1) % n)];
        x0[i] = start.p.x;
        x1[i] = start.out.x;
        x2[i] = end.in.x;
        x3[i] = end.p.x;
        y0[i] = start.p.y;
        y1[i] = start.out.y;
        y2[i] = end.in.y;
        y3[i] = end.p.y;
        ComputeCoefficients(i);
    }
    reserved = 0;
}

bool FindNearestPointOnPathArt(ArtHandle art, double px, double py, double radius, double* u,
                               bool* atEnd)
{
    const PathGeometry path(art);
    return FindNearestPointOnPath(path, px, py, radius, u, atEnd);
}

bool FindParamOfPointOnPathArt(ArtHandle art, double px, double py, double& u)
{
    const PathGeometry path(art);
    return FindParamOfPointOnPath(path, px, py, u);
}
