/*
 * Out-of-line OptionalBounds members: joining other bounds, and growing by a margin with y up, so
 * top rises and bottom falls.
 */
#include "geometry/OptionalBounds.h"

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
