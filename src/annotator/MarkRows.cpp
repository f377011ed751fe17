#include "annotator/MarkRows.h"

#include <cmath>

#include "annotator/MarkShapes.h"
#include "geometry/Tolerance.h"

bool MarkCountOf(double value, bool roundHalfUp, int32_t* count)
{
    if (std::isnan(value)) return false;
    const int32_t n = roundHalfUp ? RoundHalfUp(value) : TruncateToInt(value);
    if (n > kMaxMarksPerSegment) return false;
    *count = n;
    return true;
}

ArtworkPoint MarkRow::MarkCentre(int32_t n, int32_t i) const
{
    const double k = (1.0 - n) / 2 + i;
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
    row->step = {dx * spacing / length, dy * spacing / length};
    row->across = {-dy * size / length, dx * size / length};
    return true;
}

void EqualLengthTick(const MarkRow& row, int32_t n, int32_t i, double cosine, double sine,
                     double out[4])
{
    const ArtworkPoint z = row.MarkCentre(n, i);
    const double rx = row.across.x * cosine - row.across.y * sine;
    const double ry = row.across.x * sine + row.across.y * cosine;
    out[0] = z.x + rx;
    out[1] = z.y + ry;
    out[2] = z.x - rx;
    out[3] = z.y - ry;
}

void ParallelChevron(const MarkRow& row, int32_t n, int32_t i, double cosine, double sine,
                     double out[6])
{
    const ArtworkPoint z = row.MarkCentre(n, i);
    const double tx = row.across.x;
    const double ty = row.across.y;
    out[0] = z.x + (tx * cosine - ty * sine);
    out[1] = z.y + (tx * sine + ty * cosine);
    out[2] = z.x;
    out[3] = z.y;
    out[4] = z.x + (-tx * cosine - ty * sine);
    out[5] = z.y + (tx * sine - ty * cosine);
}

bool AllFinite(const double* values, int32_t count)
{
    for (int32_t k = 0; k < count; ++k) {
        if (IsNanOrInfinite(values[k])) return false;
    }
    return true;
}
