/*
 * Builds the point arrays of the mark shapes: a length brace, a dimension line, and angle marks
 * where two segments cross. Each builder first checks its segments with IsMarkableSegment and then
 * works in a frame of the segment (middle, unit direction u, left normal n, length). It writes
 * anchors, in-handles and out-handles as x, y pairs into the caller's arrays and reports whether
 * the coordinates are finite. Straight pieces copy the anchors into both handle arrays. Curved
 * pieces come from fixed local rows (the brace) or from BuildAngleArc, which draws an arc as two
 * cubic pieces. The angle marks can be limited to the document view, read through the host's
 * document-view suite.
 */
#include "annotator/MarkShapes.h"

#include <algorithm>
#include <cmath>

#include "geometry/PlaneVector.h"
#include "geometry/Tolerance.h"
#include "hostaccess/HostSuites.h"

namespace {

void SetPoint(double* array, int32_t k, PlaneVector p)
{
    // Point k takes the doubles at 2k and 2k + 1.
    array[2 * k] = p.x;
    array[2 * k + 1] = p.y;
}

// The segment frame: M, u, n and L.
struct SegmentFrame {
    PlaneVector middle;
    PlaneVector u;
    PlaneVector n;
    double length = 0.0;

    // a is measured along u and b along n from the middle, so Place(-L/2, 0) is p0 and Place(L/2,
    // 0) is p1.
    PlaneVector Place(double a, double b) const { return middle + a * u + b * n; }
};

SegmentFrame FrameOf(PlaneVector p0, PlaneVector p1)
{
    SegmentFrame f;
    // A zero length would make u infinite, so every caller passes IsMarkableSegment before
    // building the frame.
    f.length = std::hypot(p1.x - p0.x, p1.y - p0.y);
    f.u = (1.0 / f.length) * (p1 - p0);
    // u turned a quarter turn counter-clockwise (y up): the left normal of p0 -> p1.
    f.n = {-f.u.y, f.u.x};
    f.middle = 0.5 * (p0 + p1);
    return f;
}

// One point of a brace in the local frame: anchor, in-handle, out-handle.
struct LocalRow {
    double anchor[2];
    double in[2];
    double out[2];
};

// Writes the rows of the left side at 0 .. count-1 and their mirror images (b negated) at
// count .. 2 count-1. Returns whether every coordinate written is finite.
bool WriteMirroredRows(const SegmentFrame& f, const LocalRow* rows, int32_t count, double* anchors,
                       double* inHandles, double* outHandles)
{
    bool finite = true;
    for (int32_t side = 0; side < 2; ++side) {
        // The second pass negates b, which puts the right side below the segment; with count 3,
        // the left rows land at 0..2 and their mirrors at 3..5.
        const double mirror = side == 0 ? 1.0 : -1.0;
        for (int32_t i = 0; i < count; ++i) {
            const LocalRow& r = rows[i];
            const PlaneVector a = f.Place(r.anchor[0], mirror * r.anchor[1]);
            const PlaneVector in = f.Place(r.in[0], mirror * r.in[1]);
            const PlaneVector out = f.Place(r.out[0], mirror * r.out[1]);
            const int32_t k = side * count + i;
            SetPoint(anchors, k, a);
            SetPoint(inHandles, k, in);
            SetPoint(outHandles, k, out);
            finite = finite && IsFinite(a) && IsFinite(in) && IsFinite(out);
        }
    }
    return finite;
}

// Whether v lies in [min(a, b) - 1, max(a, b) + 1]; false for NaN.
bool WithinWidenedExtent(double v, double a, double b)
{
    // NaN fails both comparisons, so an undefined crossing is rejected. The margin of 1 lets a
    // crossing at an arm's end pass despite rounding.
    return v >= std::min(a, b) - 1 && v <= std::max(a, b) + 1;
}

// Whether p lies within the segment's widened extent on the segment's dominant axis.
bool WithinSegment(PlaneVector p, PlaneVector s0, PlaneVector s1)
{
    // The test uses the axis with the larger extent, so a nearly vertical segment is not judged by
    // its narrow x range.
    if (std::fabs(s1.x - s0.x) >= std::fabs(s1.y - s0.y))
        return WithinWidenedExtent(p.x, s0.x, s1.x);
    return WithinWidenedExtent(p.y, s0.y, s1.y);
}

// The arm-end signs of a corner: +1 picks a1 or b1, -1 picks a0 or b0.
struct Corner {
    int8_t sA;
    int8_t sB;
};

// The corners in the order they are tried; the last two are those that follow a joint.
constexpr Corner kCorners[kAngleMarkMaxCount] = {{1, 1}, {-1, -1}, {-1, 1}, {1, -1}};

}  // namespace

bool IsMarkableSegment(double x0, double y0, double x1, double y1)
{
    const double length = std::hypot(x1 - x0, y1 - y0);
    // The check rejects a degenerate segment and a non-finite length, including overflow from huge
    // coordinates.
    return length > kTolerance && !IsNanOrInfinite(length);
}

double FittedLengthMarkGap(double length, double gap)
{
    // The gap is capped at kLengthMarkGapShare of the segment. A negative or NaN gap passes
    // through unchanged, since the comparison is false.
    const double widest = kLengthMarkGapShare * length;
    return gap > widest ? widest : gap;
}

bool BuildLengthBrace(double x0, double y0, double x1, double y1, double* anchors,
                      double* inHandles, double* outHandles, double height, double gap)
{
    if (!IsMarkableSegment(x0, y0, x1, y1)) return false;
    const SegmentFrame f = FrameOf({x0, y0}, {x1, y1});
    const double L = f.length;
    const double h = height;
    const double g = FittedLengthMarkGap(L, gap);

    // With a gap, each side has four rows (8 points in all): the two ends on the segment and the
    // two gap edges at height h. Without a gap, each side has three rows (6 points): the two ends
    // and the apex at (0, h).
    if (LengthBraceHasGap(g)) {
        const double A = -g / 2 - 0.4378 * (L - g);
        const double B = 0.5253909599999997 * h;
        const double C = -g / 2 - 0.24168 * (L - g);
        const double D = h - 0.48336 * h / 6.4886;
        const LocalRow rows[4] = {
            {{-L / 2, 0}, {-L / 2, 0}, {A, B}},
            {{-g / 2, h}, {C, D}, {-g / 2, h}},
            {{L / 2, 0}, {L / 2, 0}, {-A, B}},
            {{g / 2, h}, {-C, D}, {g / 2, h}},
        };
        return WriteMirroredRows(f, rows, 4, anchors, inHandles, outHandles);
    }

    const double W = -0.435538194 * L;
    const double H = 0.5785013921 * h;
    const double J = -0.235706595 * L;
    const LocalRow rows[3] = {
        {{-L / 2, 0}, {-L / 2, 0}, {W, H}},
        {{0, h}, {J, h}, {-J, h}},
        {{L / 2, 0}, {-W, H}, {L / 2, 0}},
    };
    return WriteMirroredRows(f, rows, 3, anchors, inHandles, outHandles);
}

bool BuildDimensionLine(double x0, double y0, double x1, double y1, double* anchors,
                        double* inHandles, double* outHandles, double offset, double gap,
                        double scale)
{
    if (!IsMarkableSegment(x0, y0, x1, y1)) return false;
    const PlaneVector p0{x0, y0};
    const PlaneVector p1{x1, y1};
    const SegmentFrame f = FrameOf(p0, p1);
    const PlaneVector u = f.u;
    const PlaneVector n = f.n;
    const double d = offset;
    // Extension lines run from the endpoints to e = d + 25 scale along the normal, past the
    // dimension line at distance d.
    const double e = d + 25 * scale;
    const double leg = 20 * scale;
    // Each leg vector is u turned 45 degrees and multiplied by √2 · leg. The legs at lineAt0 lean
    // toward p1 and those at lineAt1 (w) lean toward p0, each one 20 · scale · √2 long.
    const PlaneVector vPlus = leg * PlaneVector{u.x - u.y, u.x + u.y};
    const PlaneVector vMinus = leg * PlaneVector{u.x + u.y, u.y - u.x};
    const PlaneVector wPlus = leg * PlaneVector{-u.x - u.y, u.x - u.y};
    const PlaneVector wMinus = leg * PlaneVector{u.y - u.x, -u.x - u.y};
    // The dimension line stops this far on each side of its middle, leaving the fitted gap open.
    const PlaneVector halfGap = (FittedLengthMarkGap(f.length, gap) / 2) * u;

    bool finite = true;
    int32_t k = 0;
    const auto segment = [&](PlaneVector from, PlaneVector to) {
        SetPoint(anchors, k, from);
        SetPoint(anchors, k + 1, to);
        k += 2;
        finite = finite && IsFinite(from) && IsFinite(to);
    };
    // The left side (sign +1), then the right side (sign -1), its extension lines at p1, p0.
    for (const double sign : {1.0, -1.0}) {
        const PlaneVector lineAt0 = p0 + (sign * d) * n;
        const PlaneVector lineAt1 = p1 + (sign * d) * n;
        const PlaneVector lineAtMiddle = f.middle + (sign * d) * n;
        if (sign > 0) {
            segment(p0, p0 + e * n);
            segment(p1, p1 + e * n);
        } else {
            segment(p1, p1 - e * n);
            segment(p0, p0 - e * n);
        }
        segment(lineAt0, lineAtMiddle - halfGap);
        segment(lineAt1, lineAtMiddle + halfGap);
        segment(lineAt0, lineAt0 + vPlus);
        segment(lineAt0, lineAt0 + vMinus);
        segment(lineAt1, lineAt1 + wPlus);
        segment(lineAt1, lineAt1 + wMinus);
    }
    // Every piece is straight, so both handle arrays simply repeat the anchors.
    std::copy(anchors, anchors + 2 * kDimensionLinePoints, inHandles);
    std::copy(anchors, anchors + 2 * kDimensionLinePoints, outHandles);
    return finite;
}

void BuildAngleMarksInView(const ArtworkRect* view, double ax0, double ay0, double ax1, double ay1,
                           double bx0, double by0, double bx1, double by1, double* anchors,
                           double* inHandles, double* outHandles, double radius, uint8_t rightAngle,
                           uint8_t allCorners, uint8_t followsFirst, int32_t& count)
{
    if (!IsMarkableSegment(ax0, ay0, ax1, ay1) || !IsMarkableSegment(bx0, by0, bx1, by1)) return;
    const PlaneVector a0{ax0, ay0};
    const PlaneVector a1{ax1, ay1};
    const PlaneVector b0{bx0, by0};
    const PlaneVector b1{bx1, by1};

    // The crossing of the two lines; parallel lines give a non-finite X, which every test
    // below rejects.
    const double cA = a0.x * a1.y - a1.x * a0.y;
    const double cB = b0.x * b1.y - b1.x * b0.y;
    const PlaneVector dA = a1 - a0;
    const PlaneVector dB = b1 - b0;
    const double w = dA.x * dB.y - dB.x * dA.y;
    const PlaneVector X{(dA.x * cB - dB.x * cA) / w, (dA.y * cB - dB.y * cA) / w};

    // A view rect with y up (bottom below top) rejects a crossing outside the visible area before
    // any mark is written.
    if (view != nullptr &&
        (X.x < view->left || X.x > view->right || X.y < view->bottom || X.y > view->top)) {
        return;
    }
    // The crossing must lie on both segments, within the margin of 1, not merely on their extended
    // lines.
    if (!WithinSegment(X, a0, a1) || !WithinSegment(X, b0, b1)) return;

    const PlaneVector uA = (1.0 / std::sqrt(SquaredLength(dA))) * dA;
    const PlaneVector uB = (1.0 / std::sqrt(SquaredLength(dB))) * dB;
    const double r = radius;
    const double r2 = r * r;

    int32_t first = 0;
    int32_t last = 0;
    if (allCorners == 1) {
        // allCorners tries all four corners; followsFirst tries only the last two.
        last = kAngleMarkMaxCount;
    } else if (followsFirst == 1) {
        first = 2;
        last = kAngleMarkMaxCount;
    }

    // The arms each corner's arc runs between, in the order of kCorners: from the arm of A to
    // the arm of B, except for (-, +), from the arm of B to the arm of A.
    const PlaneVector arcArms[kAngleMarkMaxCount][2] = {
        {uA, uB}, {-1.0 * uA, -1.0 * uB}, {uB, -1.0 * uA}, {uA, -1.0 * uB}};

    int32_t built = 0;
    for (int32_t i = first; i < last; ++i) {
        const Corner corner = kCorners[i];
        const PlaneVector armEndA = corner.sA > 0 ? a1 : a0;
        const PlaneVector armEndB = corner.sB > 0 ? b1 : b0;
        // A corner whose arm ends lie within r of X is skipped. The negated form also skips NaN
        // distances.
        if (!(SquaredLength(armEndA - X) > r2) || !(SquaredLength(armEndB - X) > r2)) continue;

        // The mark's anchors, in-handles and out-handles.
        PlaneVector an[kAngleMarkPointsPerCorner];
        PlaneVector in[kAngleMarkPointsPerCorner];
        PlaneVector out[kAngleMarkPointsPerCorner];
        int32_t m = 0;
        // A right-angle mark is a square corner of three straight points, with its handles equal
        // to its anchors.
        if (rightAngle != 0) {
            const PlaneVector alongA = (r * corner.sA) * uA;
            const PlaneVector alongB = (r * corner.sB) * uB;
            an[0] = X + alongA;
            an[1] = X + alongA + alongB;
            an[2] = X + alongB;
            m = 3;
            std::copy(an, an + m, in);
            std::copy(an, an + m, out);
        } else {
            BuildAngleArc(X, X + r * arcArms[i][0], X + r * arcArms[i][1], r, an, in, out);
            m = 3;
        }
        // A corner with any non-finite point is skipped without advancing built, so the written
        // marks stay packed with no holes.
        if (!std::all_of(an, an + m, IsFinite) || !std::all_of(in, in + m, IsFinite) ||
            !std::all_of(out, out + m, IsFinite)) {
            continue;
        }
        for (int32_t j = 0; j < m; ++j) {
            // Mark number built takes points m · built .. m · built + 2.
            SetPoint(anchors, m * built + j, an[j]);
            SetPoint(inHandles, m * built + j, in[j]);
            SetPoint(outHandles, m * built + j, out[j]);
        }
        ++built;
    }
    // count is set only here. The early returns leave the caller's count as it was.
    count = built;
}

void BuildAngleMarks(double ax0, double ay0, double ax1, double ay1, double bx0, double by0,
                     double bx1, double by1, double* anchors, double* inHandles, double* outHandles,
                     double radius, uint8_t rightAngle, uint8_t insideViewOnly, uint8_t allCorners,
                     uint8_t followsFirst, int32_t& count)
{
    ArtworkRect view;
    // When the view is needed but cannot be read, nothing is built and count is left untouched.
    if (insideViewOnly != 0 && !ReadDocumentViewBounds(view)) return;
    BuildAngleMarksInView(insideViewOnly != 0 ? &view : nullptr, ax0, ay0, ax1, ay1, bx0, by0, bx1,
                          by1, anchors, inHandles, outHandles, radius, rightAngle, allCorners,
                          followsFirst, count);
}

void BuildAngleArc(PlaneVector o, PlaneVector kA, PlaneVector kB, double r, PlaneVector* anchors,
                   PlaneVector* inHandles, PlaneVector* outHandles)
{
    const double f = Length(kA - o);
    const double g = Length(kB - o);
    // By the law of cosines, cosTheta is the cosine of the angle between the arms. The sign of
    // theta comes from their cross product, so theta runs from kA toward kB.
    const double cosTheta = (f * f + g * g - std::pow(Length(kB - kA), 2)) / (2 * f * g);
    const double sinTheta = Cross(kA - o, kB - o) / (f * g);
    const PlaneVector p1 = o + (r / f) * (kA - o);
    const PlaneVector p2 = o + (r / g) * (kB - o);
    // cos and sin of theta / 2, theta / 4 and theta / 8, signed as theta (rounding may take
    // the cosine of a straight angle just below -1).
    double c[3];
    double s[3];
    double previous = cosTheta;
    for (int32_t k = 0; k < 3; ++k) {
        // The half-angle formula cos(x / 2) = √((1 + cos x) / 2) is applied three times. For theta
        // = 90 degrees this gives c = 0.7071, 0.9239, 0.9808.
        c[k] = std::sqrt(std::max(0.0, (1 + previous) / 2));
        s[k] = std::sqrt(std::max(0.0, 1 - c[k] * c[k]));
        if (sinTheta < 0) s[k] = -s[k];
        previous = c[k];
    }
    // mid lies on the arc at radius r, turned theta / 2 from the A arm.
    const PlaneVector mid = o + (r / f) * Rotated(kA - o, c[0], s[0]);
    // Each piece spans theta / 2; its end tangents meet at T, and its handles lie the fraction
    // (4/3 tan(theta / 8)) / tan(theta / 4) of the way from the anchors to T.
    const double fraction = (4.0 / 3.0 * s[2] / c[2]) / (s[1] / c[1]);
    const auto tangentsMeet = [&](PlaneVector z1, PlaneVector z2) {
        // The chord midpoint lies r cos(theta / 4) from o and the tangents meet r / cos(theta / 4)
        // from o, so the midpoint is scaled by 1 / cos²(theta / 4).
        return o + (1.0 / (c[1] * c[1])) * (0.5 * (z1 + z2) - o);
    };
    const PlaneVector t1 = tangentsMeet(p1, mid);
    const PlaneVector t2 = tangentsMeet(mid, p2);
    anchors[0] = p1;
    anchors[1] = mid;
    anchors[2] = p2;
    inHandles[0] = p1;
    inHandles[1] = mid + fraction * (t1 - mid);
    inHandles[2] = p2 + fraction * (t2 - p2);
    outHandles[0] = p1 + fraction * (t1 - p1);
    outHandles[1] = mid + fraction * (t2 - mid);
    outHandles[2] = p2;
}

bool ReadDocumentViewBounds(ArtworkRect& bounds)
{
    // Returns false, leaving bounds untouched, when the suite or its function is absent or the
    // call reports an error.
    if (sDocumentView == nullptr || sDocumentView->GetDocumentViewBounds == nullptr) return false;
    ArtworkRect read;
    if (sDocumentView->GetDocumentViewBounds(nullptr, &read) != kNoErr) return false;
    bounds = read;
    return true;
}
