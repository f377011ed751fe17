#include "annotator/MarkShapes.h"

#include <algorithm>
#include <cmath>

#include "geometry/Tolerance.h"
#include "hostaccess/HostSuites.h"

namespace {

struct Vec2 {
    double x = 0.0;
    double y = 0.0;
};

Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 operator*(double k, Vec2 v) { return {k * v.x, k * v.y}; }
double SquaredLength(Vec2 v) { return v.x * v.x + v.y * v.y; }
bool IsFinite(Vec2 v) { return !IsNanOrInfinite(v.x) && !IsNanOrInfinite(v.y); }

void SetPoint(double* array, int32_t k, Vec2 p)
{
    array[2 * k] = p.x;
    array[2 * k + 1] = p.y;
}

// The segment frame: M, u, n and L.
struct SegmentFrame {
    Vec2 middle;
    Vec2 u;
    Vec2 n;
    double length = 0.0;

    Vec2 Place(double a, double b) const { return middle + a * u + b * n; }
};

SegmentFrame FrameOf(Vec2 p0, Vec2 p1)
{
    SegmentFrame f;
    f.length = std::hypot(p1.x - p0.x, p1.y - p0.y);
    f.u = (1.0 / f.length) * (p1 - p0);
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
        const double mirror = side == 0 ? 1.0 : -1.0;
        for (int32_t i = 0; i < count; ++i) {
            const LocalRow& r = rows[i];
            const Vec2 a = f.Place(r.anchor[0], mirror * r.anchor[1]);
            const Vec2 in = f.Place(r.in[0], mirror * r.in[1]);
            const Vec2 out = f.Place(r.out[0], mirror * r.out[1]);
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
    return v >= std::min(a, b) - 1 && v <= std::max(a, b) + 1;
}

// Whether p lies within the segment's widened extent on the segment's dominant axis.
bool WithinSegment(Vec2 p, Vec2 s0, Vec2 s1)
{
    if (std::fabs(s1.x - s0.x) >= std::fabs(s1.y - s0.y))
        return WithinWidenedExtent(p.x, s0.x, s1.x);
    return WithinWidenedExtent(p.y, s0.y, s1.y);
}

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
    return length > kTolerance && !IsNanOrInfinite(length);
}

bool BuildLengthBrace(double x0, double y0, double x1, double y1, double* anchors,
                      double* inHandles, double* outHandles, double height, double gap)
{
    if (!IsMarkableSegment(x0, y0, x1, y1)) return false;
    const SegmentFrame f = FrameOf({x0, y0}, {x1, y1});
    const double L = f.length;
    const double h = height;
    const double g = gap;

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
    const Vec2 p0{x0, y0};
    const Vec2 p1{x1, y1};
    const SegmentFrame f = FrameOf(p0, p1);
    const Vec2 u = f.u;
    const Vec2 n = f.n;
    const double d = offset;
    const double e = d + 25 * scale;
    const double leg = 20 * scale;
    const Vec2 vPlus = leg * Vec2{u.x - u.y, u.x + u.y};
    const Vec2 vMinus = leg * Vec2{u.x + u.y, u.y - u.x};
    const Vec2 wPlus = leg * Vec2{-u.x - u.y, u.x - u.y};
    const Vec2 wMinus = leg * Vec2{u.y - u.x, -u.x - u.y};
    const Vec2 halfGap = (gap / 2) * u;

    bool finite = true;
    int32_t k = 0;
    const auto segment = [&](Vec2 from, Vec2 to) {
        SetPoint(anchors, k, from);
        SetPoint(anchors, k + 1, to);
        k += 2;
        finite = finite && IsFinite(from) && IsFinite(to);
    };
    // The left side (sign +1), then the right side (sign -1), its extension lines at p1, p0.
    for (const double sign : {1.0, -1.0}) {
        const Vec2 lineAt0 = p0 + (sign * d) * n;
        const Vec2 lineAt1 = p1 + (sign * d) * n;
        const Vec2 lineAtMiddle = f.middle + (sign * d) * n;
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
    const Vec2 a0{ax0, ay0};
    const Vec2 a1{ax1, ay1};
    const Vec2 b0{bx0, by0};
    const Vec2 b1{bx1, by1};

    // The crossing of the two lines; parallel lines give a non-finite X, which every test
    // below rejects.
    const double cA = a0.x * a1.y - a1.x * a0.y;
    const double cB = b0.x * b1.y - b1.x * b0.y;
    const Vec2 dA = a1 - a0;
    const Vec2 dB = b1 - b0;
    const double w = dA.x * dB.y - dB.x * dA.y;
    const Vec2 X{(dA.x * cB - dB.x * cA) / w, (dA.y * cB - dB.y * cA) / w};

    if (view != nullptr &&
        (X.x < view->left || X.x > view->right || X.y < view->bottom || X.y > view->top)) {
        return;
    }
    if (!WithinSegment(X, a0, a1) || !WithinSegment(X, b0, b1)) return;

    const Vec2 uA = (1.0 / std::sqrt(SquaredLength(dA))) * dA;
    const Vec2 uB = (1.0 / std::sqrt(SquaredLength(dB))) * dB;
    const double r = radius;
    const double r2 = r * r;

    int32_t first = 0;
    int32_t last = 0;
    if (allCorners == 1) {
        last = kAngleMarkMaxCount;
    } else if (followsFirst == 1) {
        first = 2;
        last = kAngleMarkMaxCount;
    }

    // The arc of the corner (+, +) runs from P to Q; its end tangents meet at T. T' is where
    // the tangents at P and at 2X - Q meet, for the neighbouring corner (+, -).
    const Vec2 P = X + r * uA;
    const Vec2 Q = X + r * uB;
    const double c2 = SquaredLength(P - Q) / 4;
    const Vec2 T = X + (r2 / (r2 - c2)) * (0.5 * (P + Q) - X);
    const Vec2 T2 = T + (r2 / c2) * (P - T);
    const auto reflect = [&X](Vec2 p) { return 2.0 * X - p; };
    // Start, end and tangent point of each corner's arc, in the order of kCorners.
    const Vec2 arcs[kAngleMarkMaxCount][3] = {
        {P, Q, T},
        {reflect(P), reflect(Q), reflect(T)},
        {Q, reflect(P), reflect(T2)},
        {P, reflect(Q), T2},
    };

    int32_t built = 0;
    for (int32_t i = first; i < last; ++i) {
        const Corner corner = kCorners[i];
        const Vec2 armEndA = corner.sA > 0 ? a1 : a0;
        const Vec2 armEndB = corner.sB > 0 ? b1 : b0;
        if (!(SquaredLength(armEndA - X) > r2) || !(SquaredLength(armEndB - X) > r2)) continue;

        // The mark's anchors, in-handles and out-handles.
        Vec2 an[kAngleMarkPointsPerCorner];
        Vec2 in[kAngleMarkPointsPerCorner];
        Vec2 out[kAngleMarkPointsPerCorner];
        int32_t m = 0;
        if (rightAngle != 0) {
            const Vec2 alongA = (r * corner.sA) * uA;
            const Vec2 alongB = (r * corner.sB) * uB;
            an[0] = X + alongA;
            an[1] = X + alongA + alongB;
            an[2] = X + alongB;
            m = 3;
            std::copy(an, an + m, in);
            std::copy(an, an + m, out);
        } else {
            const Vec2 tangent = arcs[i][2];
            an[0] = arcs[i][0];
            an[1] = arcs[i][1];
            m = 2;
            in[0] = an[0];
            out[0] = 0.4 * tangent + 0.6 * an[0];
            in[1] = 0.4 * tangent + 0.6 * an[1];
            out[1] = an[1];
        }
        if (!std::all_of(an, an + m, IsFinite) || !std::all_of(in, in + m, IsFinite) ||
            !std::all_of(out, out + m, IsFinite)) {
            continue;
        }
        for (int32_t j = 0; j < m; ++j) {
            SetPoint(anchors, m * built + j, an[j]);
            SetPoint(inHandles, m * built + j, in[j]);
            SetPoint(outHandles, m * built + j, out[j]);
        }
        ++built;
    }
    count = built;
}

void BuildAngleMarks(double ax0, double ay0, double ax1, double ay1, double bx0, double by0,
                     double bx1, double by1, double* anchors, double* inHandles, double* outHandles,
                     double radius, uint8_t rightAngle, uint8_t insideViewOnly, uint8_t allCorners,
                     uint8_t followsFirst, int32_t& count)
{
    ArtworkRect view;
    if (insideViewOnly != 0 && !ReadDocumentViewBounds(view)) return;
    BuildAngleMarksInView(insideViewOnly != 0 ? &view : nullptr, ax0, ay0, ax1, ay1, bx0, by0, bx1,
                          by1, anchors, inHandles, outHandles, radius, rightAngle, allCorners,
                          followsFirst, count);
}

bool ReadDocumentViewBounds(ArtworkRect& bounds)
{
    if (sDocumentView == nullptr || sDocumentView->GetDocumentViewBounds == nullptr) return false;
    ArtworkRect read;
    if (sDocumentView->GetDocumentViewBounds(nullptr, &read) != kNoErr) return false;
    bounds = read;
    return true;
}
