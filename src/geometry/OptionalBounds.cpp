#include "geometry/OptionalBounds.h"

#include <algorithm>

void OptionalBounds::Join(const ArtworkRect& rect)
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

void OptionalBounds::Join(const OptionalBounds& other)
{
    if (other.rect_) Join(*other.rect_);
}

OptionalBounds OptionalBounds::Grown(double margin) const
{
    if (!rect_) return {};
    const ArtworkRect& r = *rect_;
    return OptionalBounds(
        ArtworkRect{r.left - margin, r.top + margin, r.right + margin, r.bottom - margin});
}
