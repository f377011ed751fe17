/*
 * Owns a path's 26 per-segment arrays as slices of one zero-filled vector, and fills, evaluates,
 * transforms, intersects and cuts them. Allocate sizes the vector to 26 times (anchorCount + 4),
 * and BindArrays points each array at its slice. So every change of the vector, a move included,
 * must be followed by BindArrays or the pointers go stale. Control points are written first, and
 * ComputeCoefficients turns them into the power-basis coefficients that all evaluators read.
 * ExtractSubPath splits the end segments by de Casteljau construction, copies the whole segments
 * between them, and writes every piece through a writer that refuses more segments than were
 * allocated.
 */
#include "geometry/PathGeometry.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>

#include "geometry/PlaneVector.h"
#include "geometry/Polynomial.h"
#include "geometry/Tolerance.h"

namespace {

// Must match the number of pointers bound in BindArrays, since the vector is cut into this many
// equal slices.
constexpr int kArrayCount = 26;
constexpr int kSpareEntries = 4;
// The largest value an int16_t can hold, the type of anchorCount; larger counts are rejected so
// the cast in Allocate never wraps.
constexpr int kMaxAnchorCount = 32767;

// Swaps the start and end of segment k and its two handles, in x and y.
void FlipSegment(PathGeometry& g, int k)
{
    std::swap(g.x0[k], g.x3[k]);
    std::swap(g.x1[k], g.x2[k]);
    std::swap(g.y0[k], g.y3[k]);
    std::swap(g.y1[k], g.y2[k]);
}

// Gives index k the control points of m flipped and index m those of k flipped.
void ExchangeFlipped(PathGeometry& g, int k, int m)
{
    std::swap(g.x0[k], g.x3[m]);
    std::swap(g.x1[k], g.x2[m]);
    std::swap(g.x2[k], g.x1[m]);
    std::swap(g.x3[k], g.x0[m]);
    std::swap(g.y0[k], g.y3[m]);
    std::swap(g.y1[k], g.y2[m]);
    std::swap(g.y2[k], g.y1[m]);
    std::swap(g.y3[k], g.y0[m]);
}

}  // namespace

PathGeometry::PathGeometry(const double* anchors, const double* inHandles, const double* outHandles,
                           int n)
{
    LoadFromArrays(anchors, inHandles, outHandles, n);
}

// Moving the vector keeps its buffer, but this object's pointers must be bound to it afresh; the
// source is then released so it holds no pointers into the moved buffer.
PathGeometry::PathGeometry(PathGeometry&& other) noexcept
    : segmentCount(other.segmentCount),
      anchorCount(other.anchorCount),
      closed(other.closed),
      reserved(other.reserved),
      storage_(std::move(other.storage_))
{
    BindArrays();
    other.Release();
}

// Self-assignment is skipped because releasing other would then empty this object.
PathGeometry& PathGeometry::operator=(PathGeometry&& other) noexcept
{
    if (this != &other) {
        segmentCount = other.segmentCount;
        anchorCount = other.anchorCount;
        closed = other.closed;
        reserved = other.reserved;
        storage_ = std::move(other.storage_);
        BindArrays();
        other.Release();
    }
    return *this;
}

void PathGeometry::BindArrays()
{
    double** const arrays[kArrayCount] = {
        &xCoef3,   &xCoef2,   &xCoef1,   &xCoef0,   &yCoef3,  &yCoef2,  &yCoef1,
        &yCoef0,   &dxCoef2,  &dxCoef1,  &dxCoef0,  &dyCoef2, &dyCoef1, &dyCoef0,
        &ddxCoef1, &ddxCoef0, &ddyCoef1, &ddyCoef0, &x0,      &x1,      &x2,
        &x3,       &y0,       &y1,       &y2,       &y3};
    // Empty storage gives null pointers, which ValidIndex tests through xCoef3.
    if (storage_.empty()) {
        for (double** array : arrays) *array = nullptr;
        return;
    }
    // Each slice is anchorCount + 4 long: for 3 anchors the storage holds 26 × 7 = 182 doubles,
    // with xCoef2 starting at 7 and y3 at 175.
    const std::size_t stride = storage_.size() / kArrayCount;
    for (int k = 0; k < kArrayCount; ++k) *arrays[k] = storage_.data() + k * stride;
}

void PathGeometry::Release()
{
    storage_.clear();
    // clear keeps the capacity; shrink_to_fit asks the vector to free it.
    storage_.shrink_to_fit();
    segmentCount = 0;
    anchorCount = 0;
    closed = false;
    reserved = 0;
    BindArrays();
}

bool PathGeometry::Allocate(int count, bool isClosed)
{
    // An out-of-range count releases rather than keeping an older allocation, so a caller that
    // ignores false still sees an empty path.
    if (count < 0 || count > kMaxAnchorCount) {
        Release();
        return false;
    }
    anchorCount = static_cast<int16_t>(count);
    closed = isClosed;
    reserved = 0;
    // For example, 4 anchors give 3 segments open and 4 closed.
    segmentCount = count + (isClosed ? 1 : 0) - 1;
    // assign both resizes and zeroes, so the spare entries and any segment not yet filled read as
    // 0.
    storage_.assign(
        static_cast<std::size_t>(kArrayCount) * static_cast<std::size_t>(count + kSpareEntries),
        0.0);
    BindArrays();
    return true;
}

void PathGeometry::LoadFromArrays(const double* anchors, const double* inHandles,
                                  const double* outHandles, int n)
{
    // The bound is one lower than Allocate's because the anchor count is n + 1.
    if (n < 0 || n >= kMaxAnchorCount) {
        Release();
        return;
    }
    const int count = n + 1;
    Allocate(count, false);
    // The loop runs through i = n, where j wraps to 0, so that entry is the closing segment from
    // the last anchor back to the first. With n = 2 the segments are 0→1, 1→2 and 2→0, and
    // segmentCount is 2.
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        x0[i] = anchors[2 * i];
        x1[i] = outHandles[2 * i];
        x2[i] = inHandles[2 * j];
        x3[i] = anchors[2 * j];
        y0[i] = anchors[2 * i + 1];
        y1[i] = outHandles[2 * i + 1];
        y2[i] = inHandles[2 * j + 1];
        y3[i] = anchors[2 * j + 1];
        ComputeCoefficients(i);
    }
}

void PathGeometry::ComputeCoefficients(int i)
{
    assert(ValidIndex(i));
    // Control points to power basis: for x0..x3 = 0, 1, 2, 3 this gives xCoef3 = 0, xCoef2 = 0,
    // xCoef1 = 3 and xCoef0 = 0, the line x = 3t.
    xCoef3[i] = -x0[i] + 3 * x1[i] - 3 * x2[i] + x3[i];
    xCoef2[i] = 3 * (x0[i] - 2 * x1[i] + x2[i]);
    xCoef1[i] = 3 * (x1[i] - x0[i]);
    xCoef0[i] = x0[i];
    yCoef3[i] = -y0[i] + 3 * y1[i] - 3 * y2[i] + y3[i];
    yCoef2[i] = 3 * (y0[i] - 2 * y1[i] + y2[i]);
    yCoef1[i] = 3 * (y1[i] - y0[i]);
    yCoef0[i] = y0[i];
    // The derivative coefficients come from the cubic's by term-wise differentiation, so they must
    // be set after it.
    dxCoef2[i] = 3 * xCoef3[i];
    dxCoef1[i] = 2 * xCoef2[i];
    dxCoef0[i] = xCoef1[i];
    dyCoef2[i] = 3 * yCoef3[i];
    dyCoef1[i] = 2 * yCoef2[i];
    dyCoef0[i] = yCoef1[i];
    ddxCoef1[i] = 2 * dxCoef2[i];
    ddxCoef0[i] = dxCoef1[i];
    ddyCoef1[i] = 2 * dyCoef2[i];
    ddyCoef0[i] = dyCoef1[i];
}

double PathGeometry::DerivXAcrossJoin(int i, double t, bool towardNext) const
{
    // The previous segment at t = 1 is the sum of its derivative coefficients. The modulo makes
    // segment 0's predecessor index anchorCount - 1, which is the closing segment of an open path.
    if (!towardNext && IsApproxEqual(t, 0.0)) {
        const int j = (i - 1 + anchorCount) % anchorCount;
        return dxCoef2[j] + dxCoef1[j] + dxCoef0[j];
    }
    // The next segment at t = 0 is just its constant term.
    if (towardNext && IsApproxEqual(t, 1.0)) return dxCoef0[(i + 1) % anchorCount];
    return DerivX(i, t);
}

double PathGeometry::DerivYAcrossJoin(int i, double t, bool towardNext) const
{
    if (!towardNext && IsApproxEqual(t, 0.0)) {
        const int j = (i - 1 + anchorCount) % anchorCount;
        return dyCoef2[j] + dyCoef1[j] + dyCoef0[j];
    }
    if (towardNext && IsApproxEqual(t, 1.0)) return dyCoef0[(i + 1) % anchorCount];
    return DerivY(i, t);
}

double PathGeometry::SecondDerivXAcrossJoin(int i, double t, bool towardNext) const
{
    if (!towardNext && IsApproxEqual(t, 0.0)) {
        const int j = (i - 1 + anchorCount) % anchorCount;
        return ddxCoef1[j] + ddxCoef0[j];
    }
    if (towardNext && IsApproxEqual(t, 1.0)) return ddxCoef0[(i + 1) % anchorCount];
    return SecondDerivX(i, t);
}

double PathGeometry::SecondDerivYAcrossJoin(int i, double t, bool towardNext) const
{
    if (!towardNext && IsApproxEqual(t, 0.0)) {
        const int j = (i - 1 + anchorCount) % anchorCount;
        return ddyCoef1[j] + ddyCoef0[j];
    }
    if (towardNext && IsApproxEqual(t, 1.0)) return ddyCoef0[(i + 1) % anchorCount];
    return SecondDerivY(i, t);
}

void PathGeometry::EvalAsGraph(int i, double t, double originX, double originY, double unit,
                               double* value, double* slope, double* second) const
{
    const double dx = DerivX(i, t);
    const double dy = DerivY(i, t);
    if (value != nullptr) *value = (PointY(i, t) - originY) / unit;
    if (slope != nullptr) *slope = dy / dx;
    // Graph units divide x and y alike by unit, so dy/dx is unchanged while d²y/dx² gains a factor
    // of unit.
    if (second != nullptr) {
        const double ddx = SecondDerivX(i, t);
        const double ddy = SecondDerivY(i, t);
        *second = unit * (dx * ddy - ddx * dy) / (dx * dx * dx);
    }
}

bool PathGeometry::IsStraightTwoPointPath() const
{
    return anchorCount == 2 && !closed && IsStraightSegment(0);
}

void PathGeometry::MapToGraphUnits(double originX, double originY, double unit)
{
    // The loop covers anchorCount indices, so an open path's closing segment is mapped too; spare
    // entries stay 0.
    for (int i = 0; i < anchorCount; ++i) {
        x0[i] = (x0[i] - originX) / unit;
        x1[i] = (x1[i] - originX) / unit;
        x2[i] = (x2[i] - originX) / unit;
        x3[i] = (x3[i] - originX) / unit;
        y0[i] = (y0[i] - originY) / unit;
        y1[i] = (y1[i] - originY) / unit;
        y2[i] = (y2[i] - originY) / unit;
        y3[i] = (y3[i] - originY) / unit;
        ComputeCoefficients(i);
    }
}

void PathGeometry::Reverse()
{
    const int n = anchorCount;
    if (n < 1) return;
    // Closed: segment k trades places with n - 1 - k, both flipped, and an odd middle one flips in
    // place. With n = 3 and anchors a0, a1, a2 the result runs a0→a2→a1→a0, keeping a0 first.
    if (closed) {
        for (int k = 0; k < n / 2; ++k) ExchangeFlipped(*this, k, n - 1 - k);
        if (n % 2 == 1) FlipSegment(*this, n / 2);
    } else {
        for (int k = 0; k < (n - 1) / 2; ++k) ExchangeFlipped(*this, k, n - 2 - k);
        if (n % 2 == 0) FlipSegment(*this, n / 2 - 1);
        FlipSegment(*this, n - 1);
    }
    // Coefficients are recomputed only after every control point has moved, since each exchange
    // touches two indices.
    for (int k = 0; k < n; ++k) ComputeCoefficients(k);
}

void PathGeometry::IntersectSegmentWithLine(double lx1, double ly1, double lx2, double ly2, int i,
                                            std::vector<double>& crossings, bool asGlobal) const
{
    // The line h x + l y + k = 0; substituting x(t), y(t) gives a cubic in t.
    const double h = ly2 - ly1;
    const double l = lx1 - lx2;
    // This k makes the line pass through (lx1, ly1); at (lx2, ly2) the form gives h (lx2 - lx1) +
    // (lx1 - lx2) h = 0, so it passes through both points.
    const double k = -lx1 * h - ly1 * l;
    RootList roots;
    SolvePolynomial(0.0, h * xCoef3[i] + l * yCoef3[i], h * xCoef2[i] + l * yCoef2[i],
                    h * xCoef1[i] + l * yCoef1[i], h * xCoef0[i] + l * yCoef0[i] + k, roots);
    // Only real roots within tolerance of [0, 1] are kept, and they are not clamped, so a root at
    // -1e-8 is appended as is.
    for (const auto& root : roots) {
        if (!IsApproxEqual(root.imag(), 0.0) || !IsGreaterOrApproxEqual(root.real(), 0.0) ||
            !IsLessOrApproxEqual(root.real(), 1.0))
            continue;
        crossings.push_back(asGlobal ? i + root.real() : root.real());
    }
}

void PathGeometry::IntersectWithLine(double lx1, double ly1, double lx2, double ly2,
                                     std::vector<std::pair<int, double>>& pairs) const
{
    std::vector<double> crossings;
    for (int i = 0; i < segmentCount; ++i) {
        // IntersectSegmentWithLine appends, so the buffer is emptied for each segment. The loop
        // stops before index segmentCount, leaving out an open path's closing segment.
        crossings.clear();
        IntersectSegmentWithLine(lx1, ly1, lx2, ly2, i, crossings, false);
        for (const double t : crossings) pairs.emplace_back(i, t);
    }
}

bool PathGeometry::EvaluateGraphAtX(int& i, double x, double originX, double originY, double unit,
                                    double* value, double* slope, double* second) const
{
    // Only segments with x0 <= x <= x3 (within tolerance) are accepted, so only those running left
    // to right are found; where neighbours share an anchor's x, the earlier one wins.
    int j = i < 0 ? 0 : i;
    while (j < segmentCount && !(IsGreaterOrApproxEqual(x, x0[j]) && IsLessOrApproxEqual(x, x3[j])))
        ++j;
    if (j >= segmentCount) return false;

    std::vector<double> crossings;
    // The line through (x, 0) and (x, 1) gives h = 1, l = 0 and k = -x, so the roots are those of
    // x(t) - x; they come back global, and j is subtracted below.
    IntersectSegmentWithLine(x, 0.0, x, 1.0, j, crossings, true);
    if (crossings.empty()) return false;
    double t = crossings.front() - j;
    // Next to an anchor whose handle is retracted onto it x(t) - x has two roots closer than the
    // solver tells apart, given as one between them (the anchor's): where the crossing so misses
    // x and the segment's x rises or falls throughout, it is found again by halving.
    const auto xAt = [&](double u) {
        return ((xCoef3[j] * u + xCoef2[j]) * u + xCoef1[j]) * u + xCoef0[j];
    };
    // The tolerance scales with the segment's width: for a span of 100, a miss above about 1.4e-12
    // starts the search.
    const double span = std::fabs(x3[j] - x0[j]);
    const double rising = x3[j] >= x0[j] ? 1.0 : -1.0;
    const auto between = [&](double c) {
        return rising * (c - x0[j]) >= 0.0 && rising * (x3[j] - c) >= 0.0;
    };
    // Handles lying between the anchors and in order make x(t) monotone on [0, 1], which the
    // halving needs in order to close in on the one crossing.
    if (std::fabs(xAt(t) - x) > 64 * std::numeric_limits<double>::epsilon() * span &&
        between(x1[j]) && between(x2[j]) && rising * (x2[j] - x1[j]) >= 0.0) {
        double lo = 0.0, hi = 1.0;
        // Each step keeps the crossing between lo and hi; 64 halvings reach the spacing of doubles
        // in [0, 1], and lo < hi stops the loop once the bounds meet.
        for (int k = 0; k < 64 && lo < hi; ++k) {
            const double mid = lo + (hi - lo) / 2;
            if (rising * (xAt(mid) - x) < 0.0)
                lo = mid;
            else
                hi = mid;
        }
        t = lo + (hi - lo) / 2;
    }
    EvalAsGraph(j, t, originX, originY, unit, value, slope, second);
    // i is written only on success, so a caller can resume the scan from the segment last found.
    i = j;
    return true;
}

namespace {

// The de Casteljau construction of segment s at t: control points P0..P3, the first level
// A, B, C, the second level D, E and the point M.
struct Split {
    PlaneVector p0, p1, p2, p3;
    PlaneVector a, b, c, d, e, m;
};

Split SplitSegment(const PathGeometry& g, int s, double t)
{
    Split sp{};
    sp.p0 = {g.x0[s], g.y0[s]};
    sp.p1 = {g.x1[s], g.y1[s]};
    sp.p2 = {g.x2[s], g.y2[s]};
    sp.p3 = {g.x3[s], g.y3[s]};
    // For example, at t = 0.5 with x control values 0, 2, 4, 6 the levels are A 1, B 3, C 5, D 2,
    // E 4 and M 3. P0, A, D, M control [0, t], and M, E, C, P3 control [t, 1].
    sp.a = Lerp(sp.p0, sp.p1, t);
    sp.b = Lerp(sp.p1, sp.p2, t);
    sp.c = Lerp(sp.p2, sp.p3, t);
    sp.d = Lerp(sp.a, sp.b, t);
    sp.e = Lerp(sp.b, sp.c, t);
    sp.m = Lerp(sp.d, sp.e, t);
    return sp;
}

// Writes result segments in order, never past the last one allocated.
class SegmentWriter {
public:
    explicit SegmentWriter(PathGeometry& result) : result_(result) {}

    void Put(const PlaneVector& p0, const PlaneVector& p1, const PlaneVector& p2,
             const PlaneVector& p3)
    {
        // A put past the allocation is dropped and remembered, so Complete fails instead of the
        // arrays being written out of range.
        if (next_ >= result_.segmentCount) {
            overflow_ = true;
            return;
        }
        const int k = next_++;
        result_.x0[k] = p0.x;
        result_.x1[k] = p1.x;
        result_.x2[k] = p2.x;
        result_.x3[k] = p3.x;
        result_.y0[k] = p0.y;
        result_.y1[k] = p1.y;
        result_.y2[k] = p2.y;
        result_.y3[k] = p3.y;
        result_.ComputeCoefficients(k);
    }

    void PutCopy(const PathGeometry& g, int j, bool flipped)
    {
        const PlaneVector p0{g.x0[j], g.y0[j]}, p1{g.x1[j], g.y1[j]}, p2{g.x2[j], g.y2[j]},
            p3{g.x3[j], g.y3[j]};
        if (flipped) {
            // Reversing the control points traces the same curve from its end to its start.
            Put(p3, p2, p1, p0);
        } else {
            Put(p0, p1, p2, p3);
        }
    }

    // Exact filling is required, since too few pieces would leave zeroed segments in the result.
    bool Complete() const { return !overflow_ && next_ == result_.segmentCount; }

private:
    PathGeometry& result_;
    int next_ = 0;
    bool overflow_ = false;
};

// The extraction proper, into an empty result; see PathGeometry::ExtractSubPath.
void ExtractInto(const PathGeometry& g, double u1, double u2, bool otherWay, PathGeometry& result)
{
    const int anchorCount = g.anchorCount;
    const int segmentCount = g.segmentCount;
    if (IsApproxEqual(u1, u2)) return;
    // Parameters must name a place on the path; this also keeps floor() within the int range.
    if (anchorCount < 1 || !(u1 >= 0 && u1 <= anchorCount) || !(u2 >= 0 && u2 <= anchorCount))
        return;

    // floor splits each parameter into a segment and a local t: 2.25 gives segment 2 and t 0.25.
    int s1 = static_cast<int>(std::floor(u1));
    double t1 = u1 - s1;
    int s2 = static_cast<int>(std::floor(u2));
    double t2 = u2 - s2;

    // An end at the very end of the path is the end of the last segment.
    if (IsApproxEqual(u1, segmentCount) && IsApproxEqual(t1, 0.0)) {
        s1 -= 1;
        t1 = 1;
    }
    if (IsApproxEqual(u2, segmentCount) && IsApproxEqual(t2, 0.0)) {
        s2 -= 1;
        t2 = 1;
    }

    // n counts the segment boundaries crossed, and the direct piece has n + 2 anchors. With u1 =
    // 1.5 and u2 = 3.5 it is the tail of 1, all of 2 and the head of 3: 3 segments, 4 anchors.
    int n = std::abs(s2 - s1);
    int count = 0;
    if (!otherWay) {
        // An end on an anchor is the end of the segment before it, not the start of the next.
        if (u2 > u1 && IsApproxInteger(u2) && IsApproxEqual(t2, 0.0)) {
            // With u2 = 3.0 after u1 = 1.5, segment 3 would add an empty head. Ending segment 2 at
            // t = 1 instead removes one boundary, giving 2 segments and 3 anchors.
            s2 -= 1;
            t2 = 1;
            n -= 1;
        }
        // The same for a backward walk: u1 = 3.0 above u2 starts at the end of segment 2.
        if (u1 > u2 && IsApproxInteger(u1) && IsApproxEqual(t1, 0.0)) {
            s1 -= 1;
            t1 = 1;
            n -= 1;
        }
        count = n + 2;
    } else {
        // Around the other way, the walk leaves u1 backward, so an anchor at u1 starts from the
        // segment before it at t = 1. Index 0 wraps to anchorCount - 1, and one more boundary is
        // crossed.
        if (u2 > u1 && IsApproxInteger(u1) && IsApproxEqual(t1, 0.0)) {
            s1 = s1 - 1 < 0 ? anchorCount - 1 : s1 - 1;
            t1 = 1;
            n += 1;
        }
        if (u1 > u2 && IsApproxInteger(u2) && IsApproxEqual(t2, 0.0)) {
            s2 = s2 - 1 < 0 ? anchorCount - 1 : s2 - 1;
            t2 = 1;
            n += 1;
        }
        // The far arc crosses the boundaries the direct one does not. For example, on a closed
        // path of 4 anchors with u1 = 0.5 and u2 = 2.5, n = 2 and count = 4: the head of 0
        // reversed, 3 flipped, then the tail of 2 reversed.
        count = anchorCount - n + 2;
    }
    // Index anchorCount would read the spare entries and never be met by the walks below.
    if (s1 < 0 || s2 < 0 || s1 >= anchorCount || s2 >= anchorCount || count < 2) return;

    const Split first = SplitSegment(g, s1, t1);
    const Split last = SplitSegment(g, s2, t2);
    // A count above the anchor limit leaves result empty.
    if (!result.Allocate(count, false)) return;
    SegmentWriter out(result);

    // The control points of the piece between t1 and t2 are M1, D1–E1 lerped at t2, D2–E2 lerped
    // at t1, then M2: the polar form of the cubic at (t1, t1, t1), (t1, t1, t2), (t1, t2, t2) and
    // (t2, t2, t2).
    if (count == 2) {
        // Both ends on one segment: its piece between t1 and t2 (backward when t1 > t2).
        out.Put(first.m, Lerp(first.d, first.e, t2), Lerp(last.d, last.e, t1), last.m);
    } else if ((!otherWay && u1 < u2) || (otherWay && u1 > u2)) {
        // Forward: the tail of s1 from M to P3, whole segments up to s2, then the head of s2 from
        // P0 to M; steps caps the walk at anchorCount segments.
        out.Put(first.m, first.e, first.c, first.p3);
        for (int j = (s1 + 1) % anchorCount, steps = 0; j != s2 && steps < anchorCount;
             j = (j + 1) % anchorCount, ++steps)
            out.PutCopy(g, j, false);
        out.Put(last.p0, last.a, last.d, last.m);
    } else {
        // Backward: the head of s1 reversed from M to P0, earlier segments flipped, then the tail
        // of s2 reversed from P3 to M.
        out.Put(first.m, first.d, first.a, first.p0);
        for (int j = (s1 - 1 + anchorCount) % anchorCount, steps = 0;
             j != s2 && steps < anchorCount; j = (j - 1 + anchorCount) % anchorCount, ++steps)
            out.PutCopy(g, j, true);
        out.Put(last.p3, last.c, last.e, last.m);
    }
    // A piece count that differs from the allocation empties result instead of leaving it half
    // written.
    if (!out.Complete()) result = PathGeometry();
}

}  // namespace

void PathGeometry::ExtractSubPath(double u1, double u2, bool otherWay, PathGeometry& result) const
{
    // Built apart and moved in, so that a result that is not empty (or is this path itself)
    // never mixes with the piece; nothing extracted leaves it empty.
    PathGeometry piece;
    ExtractInto(*this, u1, u2, otherWay, piece);
    result = std::move(piece);
}
