#pragma once
// A rectangle of artwork coordinates (points, y up) that may hold nothing: the smallest
// rectangle around every rectangle and point joined into it, empty until the first join. A
// rectangle of no width or height (the bounds of a straight horizontal or vertical segment) is
// joined like any other.

#include <algorithm>
#include <optional>

#include "sdk/HostTypes.h"

class OptionalBounds {
public:
    OptionalBounds() = default;
    explicit OptionalBounds(const ArtworkRect& rect) : rect_(rect) {}

    bool IsEmpty() const { return !rect_.has_value(); }
    explicit operator bool() const { return rect_.has_value(); }

    // The rectangle held; only when not empty.
    const ArtworkRect& operator*() const { return *rect_; }
    const ArtworkRect* operator->() const { return &*rect_; }
    // The rectangle held, or the fallback when empty.
    ArtworkRect ValueOr(const ArtworkRect& fallback) const { return rect_.value_or(fallback); }

    // Grows to hold the rectangle: left and bottom become the smaller, right and top the larger
    // coordinate, the held one compared first (so a NaN coordinate joined later leaves the held
    // one as it is). The first join takes the rectangle as it is. Inline: the bounds of paths
    // join every control point.
    void Join(const ArtworkRect& rect)
    {
        if (!rect_) {
            rect_ = rect;
            return;
        }
        ArtworkRect& r = *rect_;
        r.left = std::min(r.left, rect.left);
        r.top = std::max(r.top, rect.top);
        r.right = std::max(r.right, rect.right);
        r.bottom = std::min(r.bottom, rect.bottom);
    }
    // Grows to hold the other bounds; an empty one adds nothing.
    void Join(const OptionalBounds& other);
    // Grows to hold the point.
    void Join(double x, double y) { Join(ArtworkRect{x, y, x, y}); }
    void Join(const ArtworkPoint& p) { Join(p.x, p.y); }

    // The rectangle held grown by margin on every side; empty stays empty.
    OptionalBounds Grown(double margin) const;

private:
    std::optional<ArtworkRect> rect_;
};
