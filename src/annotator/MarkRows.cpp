/*
 * Computes the points of rows of small marks on a segment. MarkRowOnSegment fills a MarkRow from
 * the segment and the caller's centre, spacing and size. MarkCentre places mark i of n along that
 * row, and EqualLengthTicks and ParallelChevrons turn each centre into a tick or a chevron,
 * clearing and refilling the caller's vector. Both report failure through AllFinite when a
 * coordinate comes out non-finite. MarkCountOf screens a count value before any row is built.
 */
#include "annotator/MarkRows.h"

#include <cmath>

#include "annotator/MarkShapes.h"
#include "geometry/Tolerance.h"

bool MarkCountOf(double value, int32_t* count)
{
    const std::optional<double> n = WholeNumberOf(value);
    // Values that are not whole numbers (2.5, NaN) are refused, and so is any count above 1000;
    // zero and negative counts pass through unchanged.
    if (!n || *n > kMaxMarksPerSegment) return false;
    *count = TruncateToInt(*n);
    return true;
}

ArtworkPoint MarkRow::MarkCentre(int32_t n, int32_t i) const
{
    const double width = (n - 1) * std::hypot(step.x, step.y);
    const double widest = kMarkRowShare * length;
    // The factor shrinks every offset alike, so the row stays centred on Q. For example, with n =
    // 3, |step| = 10 and length 30: width is 20 and widest is 15, so the scale is 0.75 and k runs
    // -0.75, 0, 0.75, placing the marks at Q - 7.5, Q and Q + 7.5 along the segment.
    const double k = ((1.0 - n) / 2 + i) * (width > widest ? widest / width : 1.0);
    return {centre.x + k * step.x, centre.y + k * step.y};
}

bool MarkRowOnSegment(double x0, double y0, double x1, double y1, const ArtworkPoint& centre,
                      double spacing, double size, MarkRow* row)
{
    if (!IsMarkableSegment(x0, y0, x1, y1)) return false;
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double length = std::hypot(dx, dy);
    row->centre = centre;
    // Unit direction D / L scaled to the spacing; L is nonzero because IsMarkableSegment passed.
    row->step = {dx * spacing / length, dy * spacing / length};
    row->across = {-dy * size / length, dx * size / length};
    row->length = length;
    return true;
}

bool EqualLengthTicks(const MarkRow& row, int32_t n, double cosine, double sine,
                      std::vector<double>* points)
{
    points->clear();
    // (rx, ry) is across turned by the given angle; the tick runs through Z from Z + R to Z - R.
    const double rx = row.across.x * cosine - row.across.y * sine;
    const double ry = row.across.x * sine + row.across.y * cosine;
    for (int32_t i = 0; i < n; ++i) {
        const ArtworkPoint z = row.MarkCentre(n, i);
        points->insert(points->end(), {z.x + rx, z.y + ry, z.x - rx, z.y - ry});
    }
    // Four doubles are written per mark, so the size is 4n; a non-finite coordinate fails the
    // whole row.
    return AllFinite(points->data(), static_cast<int32_t>(points->size()));
}

bool ParallelChevrons(const MarkRow& row, int32_t n, double cosine, double sine,
                      std::vector<double>* points)
{
    points->clear();
    const double tx = row.across.x;
    const double ty = row.across.y;
    for (int32_t i = 0; i < n; ++i) {
        const ArtworkPoint z = row.MarkCentre(n, i);
        points->insert(points->end(),
                       {z.x + (tx * cosine - ty * sine), z.y + (tx * sine + ty * cosine), z.x, z.y,
                        z.x + (-tx * cosine - ty * sine), z.y + (tx * sine - ty * cosine)});
    }
    // Six doubles are written per mark: the two leg ends with the tip Z between them.
    return AllFinite(points->data(), static_cast<int32_t>(points->size()));
}

bool AllFinite(const double* values, int32_t count)
{
    for (int32_t k = 0; k < count; ++k) {
        if (IsNanOrInfinite(values[k])) return false;
    }
    return true;
}
