#pragma once
// What the stand-in host's last annotation pass drew of a preview (its Bezier paths and point
// texts), and whether an invalidation the host recorded covers it.

#include <algorithm>
#include <optional>

#include "hostsim/HostApp.h"

namespace previewdrawing {

// The view rectangle of the start and control points of every Bezier path and the position of
// every point text of the last pass; none when it drew neither.
inline std::optional<ViewRect> DrawnBounds(const hostsim::HostApp& host)
{
    std::optional<ViewRect> bounds;
    const auto include = [&](const ViewPoint& p) {
        if (!bounds) {
            bounds = ViewRect{p.x, p.y, p.x, p.y};
            return;
        }
        bounds->left = std::min(bounds->left, p.x);
        bounds->top = std::min(bounds->top, p.y);
        bounds->right = std::max(bounds->right, p.x);
        bounds->bottom = std::max(bounds->bottom, p.y);
    };
    for (const hostsim::DrawCall& call : host.drawing) {
        if (call.op != "bezier" && call.op != "text") continue;
        include(call.start);
        for (const ViewPoint& p : call.points) include(p);
    }
    return bounds;
}

// Whether one of the recorded invalidations holds the whole rectangle (view pixels, y down).
inline bool AnyInvalidationCovers(const hostsim::HostApp& host, const ViewRect& r)
{
    return std::any_of(
        host.invalidatedRects.begin(), host.invalidatedRects.end(), [&](const ViewRect& v) {
            return v.left <= r.left && v.top <= r.top && v.right >= r.right && v.bottom >= r.bottom;
        });
}

}  // namespace previewdrawing
