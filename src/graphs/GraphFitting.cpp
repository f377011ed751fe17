#include "graphs/GraphFitting.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <limits>

#include "expression/Expression.h"
#include "geometry/PathGeometry.h"
#include "geometry/PlaneVector.h"
#include "geometry/Polynomial.h"
#include "geometry/Tolerance.h"
#include "plugin/Sorvane.h"

namespace {

// Newton steps that place the middle of a segment with a vertical tangent on the curve.
constexpr int kMidpointNewtonSteps = 10;

using Interval = GraphInterval;

// P1 (after the start anchor) and P2 (before the end anchor), in graph units.
struct ControlPoints {
    PlaneVector p1;
    PlaneVector p2;
};

bool AreFinite(const ControlPoints& c) { return IsFinite(c.p1) && IsFinite(c.p2); }

// Handles on the end tangents, a third of the interval in from each end.
ControlPoints TangentThirds(const Interval& v)
{
    const double third = (v.x1 - v.x0) / 3;
    return {{v.x0 + third, v.y0 + v.s0 * third}, {v.x1 - third, v.y1 - v.s1 * third}};
}

// Handles on the chord at its thirds: a straight segment.
ControlPoints ChordThirds(const Interval& v)
{
    const double dx = v.x1 - v.x0;
    const double dy = v.y1 - v.y0;
    return {{v.x0 + dx / 3, v.y0 + dy / 3}, {v.x0 + 2 * dx / 3, v.y0 + 2 * dy / 3}};
}

// The local abscissa a of P1 from the quartic of the general case (b, that of P2, alongside):
// the smallest admissible real root, the first of equal ones; a stays 0 when none is.
void SolveQuarticHandles(double h, double k0, double k1, double D, double e, double& a, double& b,
                         RootList& roots)
{
    const double F = D + h * e;
    roots.clear();
    SolvePolynomial(27.0 / 8.0 * k0 * k0 * k1, 0.0, 4.5 * k0 * k1 * F, -e * e * e,
                    1.5 * k1 * F * F - D * e * e, roots);
    double best = h + 9999999.0;
    for (const auto& root : roots) {
        if (!IsApproxEqual(root.imag(), 0.0)) continue;
        const double r = root.real();
        const double t = (-1.5 * k0 * r * r - D) / e;
        if (r < best && r > 0.0 && t < h) {
            best = a = r;
            b = t;
        }
    }
}

// P1 on the start tangent and P2 on the end tangent, placed so that the segment's second
// derivative matches c0 and c1 where that is possible. In a frame at x0 scaled by d the
// segment's second derivative is (2/3)(-D - b e)/a^2 at the start and (2/3)(D + a e)/(h - b)^2
// at the end; each case solves these for the local abscissae a and b.
ControlPoints CurvatureRule(const Interval& v, RootList& roots)
{
    const double d = CurvatureScale(v.y0, v.y1, v.c0, v.c1);
    const double h = (v.x1 - v.x0) * d;
    const double k0 = v.c0 / d;
    const double k1 = v.c1 / d;
    const double D = (v.y0 - v.y1) * d + h * v.s1;
    const double e = v.s0 - v.s1;
    const bool equalSlopes = IsApproxEqual(v.s0, v.s1);
    double a = 0.0;
    double b = h;
    if (IsApproxEqual(k0, 0.0)) {
        if (!equalSlopes) {
            b = -D / e;
            a = (1.5 * k1 * (b - h) * (b - h) - D) / e;
        }
    } else if (IsApproxEqual(k1, 0.0)) {
        if (!equalSlopes) {
            a = -D / e;
            b = (-1.5 * k0 * a * a - D) / e;
        }
    } else if (equalSlopes) {
        const double startSquare = -2 * D / (3 * k0);
        const double endSquare = 2 * D / (3 * k1);
        if (startSquare >= 0.0 && endSquare >= 0.0) {
            a = std::sqrt(startSquare);
            b = h - std::sqrt(endSquare);
        } else {
            // The curvatures cannot both be met with handles on the tangents.
            a = h / 3;
            b = 2 * h / 3;
        }
    } else {
        SolveQuarticHandles(h, k0, k1, D, e, a, b, roots);
        if (IsApproxEqual(a, 0.0)) {
            a = h / 3;
            b = 2 * h / 3;
        }
    }
    const ControlPoints c{{v.x0 + a / d, v.y0 + v.s0 * a / d},
                          {v.x0 + b / d, v.y1 + v.s1 * (b - h) / d}};
    return AreFinite(c) ? c : TangentThirds(v);
}

// An interval with a non-finite derivative: the segment leaves along every finite tangent and
// passes through the curve point Q on the line from the chord's midpoint M to the auxiliary
// point T at its middle, (P0 + 3 P1 + 3 P2 + P3) / 8 = Q.
ControlPoints NonFiniteRule(const Interval& v, ExprNode* expr, ExprNode* exprDerivative)
{
    const bool startSteep = IsNanOrInfinite(v.s0);
    const bool endSteep = IsNanOrInfinite(v.s1);
    if (startSteep && endSteep) return ChordThirds(v);
    const PlaneVector m{(v.x0 + v.x1) / 2, (v.y0 + v.y1) / 2};
    PlaneVector t;
    double xs = 0.0;
    if (startSteep) {
        t = {v.x0, v.y1 + v.s1 * (v.x0 - v.x1)};
        xs = (3 * v.x0 + v.x1) / 4;
    } else if (endSteep) {
        t = {v.x1, v.y0 + v.s0 * (v.x1 - v.x0)};
        xs = (v.x0 + 3 * v.x1) / 4;
    } else {
        if (v.s0 == v.s1) return ChordThirds(v);
        const double u = (v.s0 * v.x0 - v.s1 * v.x1 + v.y1 - v.y0) / (v.s0 - v.s1);
        t = {u, v.y0 + v.s0 * (u - v.x0)};
        // Halfway from M to T, as in the other two cases, but never outside the interval.
        xs = std::clamp((m.x + t.x) / 2, v.x0, v.x1);
    }
    const double A = -(t.y - m.y);
    const double B = t.x - m.x;
    const double C = -(A * m.x + B * m.y);

    PlaneVector q;
    if (expr != nullptr && exprDerivative != nullptr) {
        double x = xs;
        for (int step = 0; step < kMidpointNewtonSteps; ++step) {
            const double divisor = A + B * EvaluateExprAt(exprDerivative, x);
            if (divisor == 0.0) break;
            x -= (A * x + B * EvaluateExprDefinedAt(expr, x) + C) / divisor;
        }
        q = {x, EvaluateExprDefinedAt(expr, x)};
    } else {
        q = {(v.x0 + v.x1) / 2, startSteep ? 0.75 * v.y0 + 0.25 * v.y1 : 0.25 * v.y0 + 0.75 * v.y1};
    }

    ControlPoints c;
    if (startSteep) {
        c.p1.x = v.x0;
        c.p2.x = (8 * q.x - v.x0 - 3 * c.p1.x - v.x1) / 3;
        c.p2.y = v.y1 - v.s1 * (v.x1 - c.p2.x);
        c.p1.y = (8 * q.y - v.y0 - 3 * c.p2.y - v.y1) / 3;
    } else if (endSteep) {
        c.p2.x = v.x1;
        c.p1.x = (8 * q.x - v.x0 - 3 * c.p2.x - v.x1) / 3;
        c.p1.y = v.y0 + v.s0 * (c.p1.x - v.x0);
        c.p2.y = (8 * q.y - v.y0 - 3 * c.p1.y - v.y1) / 3;
    } else {
        const double sx = (8 * q.x - v.x0 - v.x1) / 3;
        const double sy = (8 * q.y - 4 * v.y0 - 4 * v.y1) / 3 + v.s0 * v.x0 + v.s1 * v.x1;
        c.p1.x = (sy - v.s1 * sx) / (v.s0 - v.s1);
        c.p2.x = (v.s0 * sx - sy) / (v.s0 - v.s1);
        c.p1.y = v.y0 + v.s0 * (c.p1.x - v.x0);
        c.p2.y = v.y1 + v.s1 * (c.p2.x - v.x1);
    }
    return AreFinite(c) ? c : ChordThirds(v);
}

ControlPoints FitRisingInterval(const Interval& v, ExprNode* expr, ExprNode* exprDerivative,
                                RootList& roots)
{
    if (IsNanOrInfinite(v.s0) || IsNanOrInfinite(v.s1) || IsNanOrInfinite(v.c0) ||
        IsNanOrInfinite(v.c1))
        return NonFiniteRule(v, expr, exprDerivative);
    return CurvatureRule(v, roots);
}

// Both rules assume x0 < x1; a falling interval is fitted from its other end.
ControlPoints FitInterval(const Interval& v, ExprNode* expr, ExprNode* exprDerivative,
                          RootList& roots)
{
    if (v.x1 >= v.x0) return FitRisingInterval(v, expr, exprDerivative, roots);
    const Interval mirrored{v.x1, v.y1, v.s1, v.c1, v.x0, v.y0, v.s0, v.c0};
    const ControlPoints c = FitRisingInterval(mirrored, expr, exprDerivative, roots);
    return {c.p2, c.p1};
}

template <typename IsFiniteAt>
std::vector<SampleRun> CollectFiniteRuns(std::size_t count, IsFiniteAt isFinite)
{
    std::vector<SampleRun> runs;
    int start = -1;
    for (std::size_t i = 0; i < count; ++i) {
        const int index = static_cast<int>(i);
        if (isFinite(i)) {
            if (start < 0) start = index;
        } else if (start >= 0) {
            runs.push_back({start, index - 1});
            start = -1;
        }
    }
    if (start >= 0) runs.push_back({start, static_cast<int>(count) - 1});
    return runs;
}

}  // namespace

std::size_t ShortestSize(std::initializer_list<const std::vector<double>*> arrays)
{
    std::size_t shortest = std::numeric_limits<std::size_t>::max();
    for (const std::vector<double>* array : arrays) shortest = std::min(shortest, array->size());
    return shortest;
}

// Samples 0 ... n limited to what every array holds: the sample count (0 when n < 0).
std::size_t SampleCount(int n, std::initializer_list<const std::vector<double>*> arrays)
{
    if (n < 0) return 0;
    return std::min(static_cast<std::size_t>(n) + 1, ShortestSize(arrays));
}

// Abscissae 0 ... count - 1 in rising order (reversed when the set runs downwards).
bool RunsDownwards(const std::vector<double>& x, std::size_t count)
{
    return count > 1 && x[0] > x[count - 1];
}

std::vector<SampleRun> FindFiniteSampleRuns(const std::vector<double>& y, int n)
{
    return CollectFiniteRuns(SampleCount(n, {&y}),
                             [&](std::size_t i) { return !IsNanOrInfinite(y[i]); });
}

std::vector<SampleRun> FindFiniteSampleRuns(const std::vector<double>& x,
                                            const std::vector<double>& y, int n)
{
    return CollectFiniteRuns(SampleCount(n, {&x, &y}), [&](std::size_t i) {
        return !IsNanOrInfinite(x[i]) && !IsNanOrInfinite(y[i]);
    });
}

double CurvatureScale(double y0, double y1, double ydd0, double ydd1)
{
    if (IsApproxEqual(y0 + y1, 0.0) || IsApproxEqual(ydd0 + ydd1, 0.0)) return 1.0;
    return std::sqrt(std::fabs((ydd0 + ydd1) / (y0 + y1)));
}

double CurveSlope(const PathGeometry& c, int s, double t)
{
    const double x1 = c.DerivX(s, t), y1 = c.DerivY(s, t);
    if (!IsApproxEqual(x1, 0.0) || !IsApproxEqual(y1, 0.0)) return y1 / x1;
    const double x2 = c.SecondDerivX(s, t), y2 = c.SecondDerivY(s, t);
    if (!IsApproxEqual(x2, 0.0) || !IsApproxEqual(y2, 0.0)) return y2 / x2;
    return c.yCoef3[s] / c.xCoef3[s];
}

CubicHandles FitGraphInterval(const GraphInterval& v, ExprNode* expr, ExprNode* exprDerivative)
{
    RootList roots;
    return FitGraphInterval(v, expr, exprDerivative, roots);
}

CubicHandles FitGraphInterval(const GraphInterval& v, ExprNode* expr, ExprNode* exprDerivative,
                              RootList& scratch)
{
    if (expr == nullptr || exprDerivative == nullptr) expr = exprDerivative = nullptr;
    const ControlPoints c = FitInterval(v, expr, exprDerivative, scratch);
    return {{c.p1.x, c.p1.y}, {c.p2.x, c.p2.y}};
}

int FitGraphBezier(const std::vector<double>& y, const std::vector<double>& yd,
                   const std::vector<double>& ydd, const std::vector<double>& x, int n,
                   double originX, double originY, double unit, std::vector<double>& anchors,
                   std::vector<double>& inHandles, std::vector<double>& outHandles, ExprNode* expr,
                   ExprNode* exprDerivative)
{
    const std::size_t count = SampleCount(n, {&y, &yd, &ydd, &x});
    return FitGraphBezier(y, yd, ydd, x, SampleRun{0, static_cast<int>(count) - 1}, originX,
                          originY, unit, anchors, inHandles, outHandles, expr, exprDerivative);
}

int FitGraphBezier(const std::vector<double>& y, const std::vector<double>& yd,
                   const std::vector<double>& ydd, const std::vector<double>& x, SampleRun run,
                   double originX, double originY, double unit, std::vector<double>& anchors,
                   std::vector<double>& inHandles, std::vector<double>& outHandles, ExprNode* expr,
                   ExprNode* exprDerivative, const std::vector<CubicHandles>* pieces)
{
    anchors.clear();
    inHandles.clear();
    outHandles.clear();
    const std::size_t shortest = ShortestSize({&y, &yd, &ydd, &x});
    if (run.first < 0 || run.last < run.first || static_cast<std::size_t>(run.last) >= shortest)
        return -1;
    if (expr == nullptr || exprDerivative == nullptr) expr = exprDerivative = nullptr;

    const std::size_t points = static_cast<std::size_t>(run.last - run.first) + 1;
    anchors.resize(2 * points);
    inHandles.resize(2 * points);
    outHandles.resize(2 * points);
    const auto put = [&](std::vector<double>& array, std::size_t k, const PlaneVector& p) {
        array[2 * k] = originX + unit * p.x;
        array[2 * k + 1] = originY + unit * p.y;
    };
    RootList roots;  // the quartic's roots, kept from one interval to the next
    std::size_t k = 0;
    for (auto i = static_cast<std::size_t>(run.first);; ++i) {
        put(anchors, k, {x[i], y[i]});
        if (i == static_cast<std::size_t>(run.last)) break;
        // A corner pair: the next pass puts the anchor at the pair's second copy.
        if (IsApproxEqual(x[i], x[i + 1])) continue;
        const Interval v{x[i], y[i], yd[i], ydd[i], x[i + 1], y[i + 1], yd[i + 1], ydd[i + 1]};
        const ControlPoints c = pieces != nullptr && i < pieces->size()
                                    ? ControlPoints{(*pieces)[i].p1, (*pieces)[i].p2}
                                    : FitInterval(v, expr, exprDerivative, roots);
        put(outHandles, k, c.p1);
        put(inHandles, k + 1, c.p2);
        ++k;
    }
    inHandles[0] = anchors[0];
    inHandles[1] = anchors[1];
    outHandles[2 * k] = anchors[2 * k];
    outHandles[2 * k + 1] = anchors[2 * k + 1];
    anchors.resize(2 * k + 2);
    inHandles.resize(2 * k + 2);
    outHandles.resize(2 * k + 2);
    return static_cast<int>(k);
}
