#pragma once

// The reference meetings of paths that the curve-intersection search is held against: each pair
// of segments subdivided (control polygons halved) until each piece lies within 1e-3 pt of its
// chord, chord crossings refined by Newton's method on the whole segments to 1e-12. Slow and
// plain, shared by the search's accuracy tests and the bench's count of meetings found.

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/PathGeometry.h"

namespace reference {

struct Bezier {
    double x[4], y[4];
    double t0, t1;  // range on the segment
};

inline Bezier SegmentBezier(const PathGeometry& g, int i)
{
    return {{g.x0[i], g.x1[i], g.x2[i], g.x3[i]}, {g.y0[i], g.y1[i], g.y2[i], g.y3[i]}, 0, 1};
}

inline void Halve(const Bezier& b, Bezier& left, Bezier& right)
{
    const auto split = [](const double* v, double* l, double* r) {
        const double a = (v[0] + v[1]) / 2, m = (v[1] + v[2]) / 2, c = (v[2] + v[3]) / 2;
        const double ab = (a + m) / 2, bc = (m + c) / 2, mid = (ab + bc) / 2;
        l[0] = v[0], l[1] = a, l[2] = ab, l[3] = mid;
        r[0] = mid, r[1] = bc, r[2] = c, r[3] = v[3];
    };
    split(b.x, left.x, right.x);
    split(b.y, left.y, right.y);
    const double mid = (b.t0 + b.t1) / 2;
    left.t0 = b.t0, left.t1 = mid, right.t0 = mid, right.t1 = b.t1;
}

// Both handles within 1e-3 pt of the chord (of the start point when the chord is shorter).
inline bool Flat(const Bezier& b)
{
    const double cx = b.x[3] - b.x[0], cy = b.y[3] - b.y[0];
    const double length = std::hypot(cx, cy);
    for (int k = 1; k < 3; ++k) {
        const double dx = b.x[k] - b.x[0], dy = b.y[k] - b.y[0];
        const double off =
            length > 1e-3 ? std::fabs(cx * dy - cy * dx) / length : std::hypot(dx, dy);
        if (off > 1e-3) return false;
    }
    return true;
}

struct Box {
    double xmin, ymin, xmax, ymax;
};

inline Box ControlBox(const Bezier& b)
{
    return {*std::min_element(b.x, b.x + 4), *std::min_element(b.y, b.y + 4),
            *std::max_element(b.x, b.x + 4), *std::max_element(b.y, b.y + 4)};
}

struct ReferenceMeeting {
    double uA, uB;  // global parameters
    double x, y;
    double angle;  // between the tangents, degrees in [0, 90]
};

class Reference {
public:
    Reference(const PathGeometry& a, int sa, const PathGeometry& b, int sb,
              std::vector<ReferenceMeeting>& out)
        : a_(a), sa_(sa), b_(b), sb_(sb), out_(out)
    {}

    void Pair(const Bezier& p, const Bezier& q, int depth)
    {
        const Box bp = ControlBox(p), bq = ControlBox(q);
        if (bp.xmin > bq.xmax || bq.xmin > bp.xmax || bp.ymin > bq.ymax || bq.ymin > bp.ymax)
            return;
        const double sp = std::max(bp.xmax - bp.xmin, bp.ymax - bp.ymin);
        const double sq = std::max(bq.xmax - bq.xmin, bq.ymax - bq.ymin);
        if ((Flat(p) && Flat(q)) || depth > 50) {
            Refine(p, q);
            return;
        }
        Bezier l, r;
        if (sp >= sq) {
            Halve(p, l, r);
            Pair(l, q, depth + 1);
            Pair(r, q, depth + 1);
        } else {
            Halve(q, l, r);
            Pair(p, l, depth + 1);
            Pair(p, r, depth + 1);
        }
    }

    // A segment against itself: its halves against each other, and each against itself.
    void Self(const Bezier& p, int depth)
    {
        if (Flat(p) || depth > 50) return;
        Bezier l, r;
        Halve(p, l, r);
        Self(l, depth + 1);
        Self(r, depth + 1);
        Pair(l, r, depth + 1);
    }

private:
    void Refine(const Bezier& p, const Bezier& q)
    {
        // The chords' crossing as the start; chords that do not cross (or run parallel) give
        // nothing.
        const double ax = p.x[3] - p.x[0], ay = p.y[3] - p.y[0];
        const double bx = q.x[3] - q.x[0], by = q.y[3] - q.y[0];
        const double det = ax * by - ay * bx;
        if (det == 0) return;
        const double dx = q.x[0] - p.x[0], dy = q.y[0] - p.y[0];
        const double u = (dx * by - dy * bx) / det, v = (dx * ay - dy * ax) / det;
        if (u < -0.1 || u > 1.1 || v < -0.1 || v > 1.1) return;
        double tA = p.t0 + u * (p.t1 - p.t0), tB = q.t0 + v * (q.t1 - q.t0);
        for (int step = 0; step < 60; ++step) {
            const double px = a_.PointX(sa_, tA), py = a_.PointY(sa_, tA);
            const double qx = b_.PointX(sb_, tB), qy = b_.PointY(sb_, tB);
            const double dax = a_.DerivX(sa_, tA), day = a_.DerivY(sa_, tA);
            const double dbx = b_.DerivX(sb_, tB), dby = b_.DerivY(sb_, tB);
            const double d = dbx * day - dax * dby;
            if (d == 0) return;
            const double ex = px - qx, ey = py - qy;
            const double stepA = (-dby * ex + dbx * ey) / d, stepB = (-day * ex + dax * ey) / d;
            tA -= stepA, tB -= stepB;
            if (std::fabs(stepA) < 1e-12 && std::fabs(stepB) < 1e-12) break;
        }
        if (!(tA >= -1e-9 && tA <= 1 + 1e-9 && tB >= -1e-9 && tB <= 1 + 1e-9)) return;
        const double px = a_.PointX(sa_, tA), py = a_.PointY(sa_, tA);
        if (std::hypot(px - b_.PointX(sb_, tB), py - b_.PointY(sb_, tB)) > 1e-9) return;
        const double dax = a_.DerivX(sa_, tA), day = a_.DerivY(sa_, tA);
        const double dbx = b_.DerivX(sb_, tB), dby = b_.DerivY(sb_, tB);
        const double cosine =
            std::fabs(dax * dbx + day * dby) / (std::hypot(dax, day) * std::hypot(dbx, dby));
        out_.push_back({sa_ + tA, sb_ + tB, px, py,
                        std::acos(std::min(1.0, cosine)) * 180 / 3.14159265358979});
    }

    const PathGeometry& a_;
    int sa_;
    const PathGeometry& b_;
    int sb_;
    std::vector<ReferenceMeeting>& out_;
};

// The reference meetings of two paths (or of one path with itself, without the trivial
// meeting of a point with itself).
inline std::vector<ReferenceMeeting> ReferenceMeetings(const PathGeometry& a, const PathGeometry& b,
                                                       bool samePath)
{
    std::vector<ReferenceMeeting> found;
    for (int i = 0; i < a.segmentCount; ++i) {
        for (int j = samePath ? i : 0; j < b.segmentCount; ++j) {
            Reference r(a, i, b, j, found);
            if (samePath && i == j)
                r.Self(SegmentBezier(a, i), 0);
            else
                r.Pair(SegmentBezier(a, i), SegmentBezier(b, j), 0);
        }
    }
    std::vector<ReferenceMeeting> distinct;
    for (const ReferenceMeeting& m : found)
        if (std::none_of(distinct.begin(), distinct.end(), [&](const ReferenceMeeting& d) {
                return std::fabs(d.uA - m.uA) < 1e-7 && std::fabs(d.uB - m.uB) < 1e-7;
            }))
            distinct.push_back(m);
    found = distinct;
    if (samePath)
        std::erase_if(found, [&](const ReferenceMeeting& m) {
            const double gap = std::fabs(m.uA - m.uB);
            return gap < 1e-6 || (a.closed && std::fabs(gap - a.segmentCount) < 1e-6);
        });
    return found;
}

}  // namespace reference
