#include "geometry/NearestPoint.h"

#include "geometry/CubicSegment.h"

namespace {

CubicSegment SegmentOf(const PathGeometry& path, int i)
{
    return CubicSegment(path.x0[i], path.y0[i], path.x1[i], path.y1[i], path.x2[i], path.y2[i], path.x3[i],
                        path.y3[i]);
}

double SquaredDistance(double ax, double ay, double bx, double by)
{
    return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}

}  // namespace

bool FindNearestPointOnPath(const PathGeometry& path, double px, double py, double radius, double* u, bool* atEnd)
{
    double best = -1;
    double bestD2 = 2 * radius * radius;
    for (int i = 0; i < path.segmentCount; ++i) {
        const CubicSegment segment = SegmentOf(path, i);
        double t = -1;
        if (!segment.FindNearestParam(px, py, radius, t) || t == -1) continue;
        const double d2 = SquaredDistance(segment.PointX(t), segment.PointY(t), px, py);
        if (d2 < bestD2) {
            bestD2 = d2;
            best = i + t;
        }
    }
    if (!path.closed && path.segmentCount > 0) {
        const double firstD2 = SquaredDistance(path.x0[0], path.y0[0], px, py);
        if (firstD2 < bestD2) {
            bestD2 = firstD2;
            best = 0;
        }
        const int last = path.segmentCount - 1;
        const double lastD2 = SquaredDistance(path.x3[last], path.y3[last], px, py);
        if (lastD2 < bestD2) {
            bestD2 = lastD2;
            best = path.segmentCount;
        }
    }
    if (atEnd != nullptr) *atEnd = best != -1 && best >= path.segmentCount;
    if (u != nullptr) *u = best;
    return best != -1;
}

bool FindNearestPointOnPathArt(ArtHandle art, double px, double py, double radius, double* u, bool* atEnd)
{
    const PathGeometry path(art);
    return FindNearestPointOnPath(path, px, py, radius, u, atEnd);
}

bool FindParamOfPointOnPath(const PathGeometry& path, double px, double py, double& u)
{
    for (int i = 0; i < path.segmentCount; ++i) {
        double t = -1;
        if (SegmentOf(path, i).FindParamOfPoint(px, py, t)) {
            u = i + t;
            return true;
        }
    }
    u = -1;
    return false;
}

bool FindParamOfPointOnPathArt(ArtHandle art, double px, double py, double& u)
{
    const PathGeometry path(art);
    return FindParamOfPointOnPath(path, px, py, u);
}
