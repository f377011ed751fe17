#include "graphs/GraphFitting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <numeric>

#include "expression/Expression.h"
#include "geometry/PathGeometry.h"
#include "geometry/Polynomial.h"
#include "geometry/Tolerance.h"
#include "plugin/Sorvane.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Newton steps that place the middle of a segment with a vertical tangent on the curve.
constexpr int kMidpointNewtonSteps = 10;
// Refinement steps of a root found on a fitted cubic.
constexpr int kRootRefineSteps = 10;
// Intersect-and-step passes of a root over operand curves (the last one only intersects).
constexpr int kCurveRootPasses = 6;

struct GraphPoint {
    double x = 0.0;
    double y = 0.0;
};

using Interval = GraphInterval;

// P1 (after the start anchor) and P2 (before the end anchor), in graph units.
struct ControlPoints {
    GraphPoint p1;
    GraphPoint p2;
};

bool IsFinitePoint(const GraphPoint& p) { return !IsNanOrInfinite(p.x) && !IsNanOrInfinite(p.y); }

bool AreFinite(const ControlPoints& c) { return IsFinitePoint(c.p1) && IsFinitePoint(c.p2); }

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
void SolveQuarticHandles(double h, double k0, double k1, double D, double e, double& a, double& b)
{
    const double F = D + h * e;
    RootList roots;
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
ControlPoints CurvatureRule(const Interval& v)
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
        SolveQuarticHandles(h, k0, k1, D, e, a, b);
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
    const GraphPoint m{(v.x0 + v.x1) / 2, (v.y0 + v.y1) / 2};
    GraphPoint t;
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

    GraphPoint q;
    if (expr != nullptr && exprDerivative != nullptr) {
        double x = xs;
        for (int step = 0; step < kMidpointNewtonSteps; ++step) {
            const double divisor = A + B * EvaluateExprAt(exprDerivative, x);
            if (divisor == 0.0) break;
            x -= (A * x + B * EvaluateExprAt(expr, x) + C) / divisor;
        }
        q = {x, EvaluateExprAt(expr, x)};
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

ControlPoints FitRisingInterval(const Interval& v, ExprNode* expr, ExprNode* exprDerivative)
{
    if (IsNanOrInfinite(v.s0) || IsNanOrInfinite(v.s1) || IsNanOrInfinite(v.c0) ||
        IsNanOrInfinite(v.c1))
        return NonFiniteRule(v, expr, exprDerivative);
    return CurvatureRule(v);
}

// Both rules assume x0 < x1; a falling interval is fitted from its other end.
ControlPoints FitInterval(const Interval& v, ExprNode* expr, ExprNode* exprDerivative)
{
    if (v.x1 >= v.x0) return FitRisingInterval(v, expr, exprDerivative);
    const Interval mirrored{v.x1, v.y1, v.s1, v.c1, v.x0, v.y0, v.s0, v.c0};
    const ControlPoints c = FitRisingInterval(mirrored, expr, exprDerivative);
    return {c.p2, c.p1};
}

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

// ---- Root searches

// Points every node of the given trees at a probe and, when it ends, gives each tree back the
// pointer its root held (the trees given first are restored last, so a tree passed twice gets
// its original pointer).
class SignProbeScope {
public:
    SignProbeScope(std::initializer_list<ExprNode*> trees, double* probe)
    {
        for (ExprNode* tree : trees) {
            if (tree == nullptr) continue;
            saved_.push_back({tree, tree->signProbeX});
            tree->SetSignProbe(probe);
        }
    }
    ~SignProbeScope()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            it->tree->SetSignProbe(it->probe);
    }
    SignProbeScope(const SignProbeScope&) = delete;
    SignProbeScope& operator=(const SignProbeScope&) = delete;

private:
    struct Saved {
        ExprNode* tree;
        double* probe;
    };
    std::vector<Saved> saved_;
};

// The first and second derivative of u: the ones given, else derived (and owned) here.
class SearchDerivatives {
public:
    SearchDerivatives(ExprNode* u, ExprNode* ud, ExprNode* udd)
    {
        if (ud == nullptr) ud = Derive(u, ownFirst_);
        if (udd == nullptr && ud != nullptr) udd = Derive(ud, ownSecond_);
        first = ud;
        second = udd;
    }
    // The trees made here, so that they can be given the probe of u.
    std::array<ExprNode*, 2> Owned() const { return {ownFirst_.get(), ownSecond_.get()}; }
    // A derivative made here passed the node budget (its message is in the buffer).
    bool Failed() const { return failed_; }

    ExprNode* first = nullptr;
    ExprNode* second = nullptr;

private:
    // The derivative of a tree, owned by `owner`; null when it failed. A failed derivative of a
    // root is a root with valid 0, of any other node null.
    ExprNode* Derive(ExprNode* tree, ExprTree& owner)
    {
        owner.reset(DifferentiateByMainVariable(tree));
        if (owner == nullptr || owner->valid == 0) {
            failed_ = true;
            return nullptr;
        }
        return owner.get();
    }

    ExprTree ownFirst_;
    ExprTree ownSecond_;
    bool failed_ = false;
};

// One Newton step towards a root of u from the values f = u(x), f1 = u'(x), f2 = u''(x):
// Halley's step where the slope is small (|f1| < 2), else Newton's. False, with no step, when
// f or f1 is within 1e-7 of 0 or the divisor vanishes.
bool RootStep(double f, double f1, double f2, double& step)
{
    if (IsApproxEqual(f, 0.0) || IsApproxEqual(f1, 0.0)) return false;
    if (std::fabs(f1) < 2.0) {
        const double divisor = f1 * f1 - f * f2;
        if (divisor == 0.0) return false;
        step = f * f1 / divisor;
    } else {
        step = f / f1;
    }
    return true;
}

// At most ten steps from x; a step that moves x by at most 1e-7 is followed by one more.
double RefineRoot(ExprNode* u, ExprNode* ud, ExprNode* udd, double x)
{
    bool finishing = false;
    for (int i = 0; i < kRootRefineSteps; ++i) {
        double step = 0.0;
        if (!RootStep(EvaluateExprAt(u, x), EvaluateExprAt(ud, x), EvaluateExprAt(udd, x), step))
            break;
        x -= step;
        if (finishing) break;
        finishing = std::fabs(step) <= kTolerance;
    }
    return x;
}

// The bounds of sub-range j of the rising samples cut at the breaks.
struct SubRange {
    double lo;
    double hi;
    // Samples clearly inside (lo, hi): indices first ... end - 1.
    std::size_t first;
    std::size_t end;
};

SubRange CutSubRange(const std::vector<double>& x, const std::vector<double>& breaks, std::size_t j)
{
    SubRange r;
    r.lo = j == 0 ? x.front() : breaks[j - 1];
    r.hi = j == breaks.size() ? x.back() : breaks[j];
    const auto begin = std::partition_point(x.begin(), x.end(),
                                            [&](double v) { return !IsClearlyGreater(v, r.lo); });
    const auto end =
        std::partition_point(begin, x.end(), [&](double v) { return IsClearlyLess(v, r.hi); });
    r.first = static_cast<std::size_t>(begin - x.begin());
    r.end = static_cast<std::size_t>(end - x.begin());
    return r;
}

// The samples of a sub-range fitted (origin 0, 0, unit 1) and walked interval by interval; the
// fitted segment of each interval whose ends are apart is loaded into `piece` as its segment 0.
class FittedSubRange {
public:
    void Fit(const std::vector<double>& s, const std::vector<double>& value,
             const std::vector<double>& slope, const std::vector<double>& second)
    {
        FitGraphBezier(value, slope, second, s, static_cast<int>(s.size()) - 1, 0.0, 0.0, 1.0,
                       anchors_, inHandles_, outHandles_, nullptr, nullptr);
    }
    // Calls visit(l, piece) for every interval l of s whose ends are not within 1e-7.
    template <typename Visit>
    void ForEachSegment(const std::vector<double>& s, Visit visit)
    {
        std::size_t segment = 0;
        for (std::size_t l = 0; l + 1 < s.size(); ++l) {
            if (IsApproxEqual(s[l], s[l + 1])) continue;
            const std::size_t offset = 2 * segment;
            piece_.LoadFromArrays(anchors_.data() + offset, inHandles_.data() + offset,
                                  outHandles_.data() + offset, 1);
            ++segment;
            visit(l, piece_);
        }
    }

private:
    std::vector<double> anchors_;
    std::vector<double> inHandles_;
    std::vector<double> outHandles_;
    PathGeometry piece_;
};

// Abscissae 0 ... count - 1 in rising order (reversed when the set runs downwards).
bool RunsDownwards(const std::vector<double>& x, std::size_t count)
{
    return count > 1 && x[0] > x[count - 1];
}

std::vector<double> RisingCopy(const std::vector<double>& values, std::size_t count, bool reverse)
{
    std::vector<double> copy(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count));
    if (reverse) std::reverse(copy.begin(), copy.end());
    return copy;
}

// ---- Operand curves

constexpr int kOperandCount = 3;  // f, g, h: banks 0, 1, 2

double ParamAt(const std::vector<double>& params, std::size_t i)
{
    return i < params.size() ? params[i] : -1.0;
}

// The segment of the curve for a value of the global parameter: floor(v) kept within the
// curve's segments (so the end of the curve reads the end of its last segment).
int SegmentIndex(const PathGeometry& curve, double v)
{
    if (std::isnan(v)) return 0;
    const double last = static_cast<double>(std::max(curve.segmentCount - 1, 0));
    return static_cast<int>(std::floor(std::clamp(v, 0.0, last)));
}

// The operand read as a graph (origin 0, 0, unit 1) at global parameter p on the segment (t =
// p - segment) into bank slots 0-2: value, slope, second derivative. p is kept on the curve; a
// non-finite p or a curve without segments gives NaN.
void FillBank(const PathGeometry& curve, double p, int segment, double* bank)
{
    if (curve.segmentCount < 1 || IsNanOrInfinite(p)) {
        bank[0] = bank[1] = bank[2] = kNaN;
        return;
    }
    p = std::clamp(p, 0.0, static_cast<double>(curve.segmentCount));
    segment = std::clamp(segment, 0, curve.segmentCount - 1);
    const double t = p - segment;
    curve.EvalAsGraph(segment, t, 0.0, 0.0, 1.0, &bank[0], &bank[1], &bank[2]);
    // A handle retracted onto its anchor stops the curve there without a vertical tangent: the
    // slope is the curve's limit, and a straight segment has no curvature.
    if (IsApproxEqual(curve.DerivX(segment, t), 0.0) &&
        IsApproxEqual(curve.DerivY(segment, t), 0.0)) {
        bank[1] = CurveSlope(curve, segment, t);
        if (curve.IsStraightSegment(segment)) bank[2] = 0.0;
    }
}

void ReadOperandAt(const PathGeometry& curve, double p, double* bank)
{
    FillBank(curve, p, SegmentIndex(curve, p), bank);
}

// An operand curve (null when absent) and the index of its bank.
struct Operand {
    const PathGeometry* curve;
    int bank;
};

std::array<Operand, kOperandCount> Operands(const PathGeometry* f, const PathGeometry* g,
                                            const PathGeometry* h)
{
    return {{{f, 0}, {g, 1}, {h, 2}}};
}

template <typename Visit>
void ForEachPresent(const std::array<Operand, kOperandCount>& operands, Visit visit)
{
    for (const Operand& operand : operands)
        if (operand.curve != nullptr) visit(*operand.curve, operand.bank);
}

// Sample count for a set with operand parameters: the present operands' arrays limit it too.
std::size_t CurveSampleCount(int n, const std::array<Operand, kOperandCount>& operands,
                             const std::array<const std::vector<double>*, kOperandCount>& params,
                             std::initializer_list<const std::vector<double>*> arrays)
{
    std::size_t count = SampleCount(n, arrays);
    for (const Operand& operand : operands)
        if (operand.curve != nullptr) count = std::min(count, params[operand.bank]->size());
    return count;
}

// ---- Corner steps

// The order of the samples after every (sorted) root has been inserted twice at its sorted
// place, after the samples equal to it: entry >= 0 an old sample, ~r root r.
std::vector<std::ptrdiff_t> MergeOrder(const std::vector<double>& x,
                                       const std::vector<double>& roots)
{
    std::vector<std::ptrdiff_t> order;
    order.reserve(x.size() + 2 * roots.size());
    std::size_t i = 0;
    for (std::size_t r = 0; r < roots.size(); ++r) {
        while (i < x.size() && x[i] <= roots[r]) order.push_back(static_cast<std::ptrdiff_t>(i++));
        order.push_back(~static_cast<std::ptrdiff_t>(r));
        order.push_back(~static_cast<std::ptrdiff_t>(r));
    }
    while (i < x.size()) order.push_back(static_cast<std::ptrdiff_t>(i++));
    return order;
}

void Rearrange(std::vector<double>& values, const std::vector<std::ptrdiff_t>& order,
               const std::vector<double>& rootValues)
{
    std::vector<double> merged;
    merged.reserve(order.size());
    for (const std::ptrdiff_t k : order)
        merged.push_back(k >= 0 ? values[static_cast<std::size_t>(k)]
                                : rootValues[static_cast<std::size_t>(~k)]);
    values.swap(merged);
}

double EvaluateOrNaN(ExprNode* tree, double x)
{
    return tree != nullptr ? EvaluateExprAt(tree, x) : kNaN;
}

// Evaluates y, yd and ydd at every rising abscissa with one-sided branches (OneSidedProbes).
// probeMoved() runs at the start and whenever the probe changes, beforeSample(i) before sample
// i is evaluated.
template <typename ProbeMoved, typename BeforeSample>
void EvaluateOneSided(ExprNode* f, ExprNode* fd, ExprNode* fdd, const std::vector<double>& x,
                      std::vector<double>& y, std::vector<double>& yd, std::vector<double>& ydd,
                      double& probe, ProbeMoved probeMoved, BeforeSample beforeSample)
{
    const std::vector<double> probes = OneSidedProbes(x);
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (i == 0 || probes[i] != probe) {
            probe = probes[i];
            probeMoved();
        }
        beforeSample(i);
        y[i] = EvaluateExprAt(f, x[i]);
        yd[i] = EvaluateOrNaN(fd, x[i]);
        ydd[i] = EvaluateOrNaN(fdd, x[i]);
    }
}

void ReverseAll(std::initializer_list<std::vector<double>*> arrays)
{
    for (std::vector<double>* array : arrays) std::reverse(array->begin(), array->end());
}

// The nodes of f with the code, inner ones first and operands from left to right.
std::vector<ExprNode*> NodesInnerFirst(ExprNode* f, int32_t opCode)
{
    std::vector<ExprNode*> nodes;
    CollectExprNodesByOp(f, nodes, opCode);
    std::reverse(nodes.begin(), nodes.end());
    return nodes;
}

// The order that sorts the abscissae, equal ones kept in their order.
std::vector<std::size_t> RisingOrder(const std::vector<double>& x)
{
    std::vector<std::size_t> order(x.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return x[a] < x[b]; });
    return order;
}

void Permute(std::vector<double>& values, const std::vector<std::size_t>& order)
{
    std::vector<double> sorted;
    sorted.reserve(order.size());
    for (const std::size_t k : order) sorted.push_back(values[k]);
    values.swap(sorted);
}

// Whether the samples can take every root twice within the sample limit.
bool FitsSampleLimit(std::size_t samples, std::size_t roots)
{
    return samples + 2 * roots <= static_cast<std::size_t>(kGraphSampleLimit);
}

// The arrays of a sample set as a corner step found them, put back when the step stops.
class SampleBackup {
public:
    SampleBackup(std::initializer_list<std::vector<double>*> arrays, int32_t* n)
        : n_(n), saved_n_(*n)
    {
        for (std::vector<double>* array : arrays) saved_.push_back({array, *array});
    }
    CornerStepResult Restore(CornerStepResult result) const
    {
        for (const Saved& s : saved_) *s.array = s.values;
        *n_ = saved_n_;
        return result;
    }

private:
    struct Saved {
        std::vector<double>* array;
        std::vector<double> values;
    };
    std::vector<Saved> saved_;
    int32_t* n_;
    int32_t saved_n_;
};

}  // namespace

std::vector<double> OneSidedProbes(const std::vector<double>& x)
{
    std::vector<double> probes(x.size());
    if (x.empty()) return probes;
    double probe = x.size() > 1 ? (x[0] + x[1]) / 2 : x[0];
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (i + 1 < x.size() && !IsApproxEqual(x[i], x[i + 1])) probe = (x[i] + x[i + 1]) / 2;
        probes[i] = probe;
    }
    return probes;
}

void EvaluateSamplesOneSided(ExprNode* f, ExprNode* fd, ExprNode* fdd, const std::vector<double>& x,
                             std::vector<double>& y, std::vector<double>& yd,
                             std::vector<double>& ydd, double& probe)
{
    for (std::vector<double>* array : {&y, &yd, &ydd}) array->resize(x.size());
    if (x.empty() || f == nullptr) return;
    EvaluateOneSided(
        f, fd, fdd, x, y, yd, ydd, probe, [] {}, [](std::size_t) {});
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

int32_t AbsCount(const ExprNode* tree)
{
    std::array<int32_t, kExprOpCounterCount> histogram{};
    tree->CountOperators(histogram);
    return histogram[kExprOpAbs];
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

CubicHandles FitGraphInterval(const GraphInterval& v)
{
    const ControlPoints c = FitInterval(v, nullptr, nullptr);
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
                   ExprNode* exprDerivative)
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
    const auto put = [&](std::vector<double>& array, std::size_t k, const GraphPoint& p) {
        array[2 * k] = originX + unit * p.x;
        array[2 * k + 1] = originY + unit * p.y;
    };
    std::size_t k = 0;
    for (auto i = static_cast<std::size_t>(run.first);; ++i) {
        put(anchors, k, {x[i], y[i]});
        if (i == static_cast<std::size_t>(run.last)) break;
        // A corner pair: the next pass puts the anchor at the pair's second copy.
        if (IsApproxEqual(x[i], x[i + 1])) continue;
        const Interval v{x[i], y[i], yd[i], ydd[i], x[i + 1], y[i + 1], yd[i + 1], ydd[i + 1]};
        const ControlPoints c = FitInterval(v, expr, exprDerivative);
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

bool FindExprRoots(ExprNode* u, ExprNode* ud, ExprNode* udd, const std::vector<double>& x, int n,
                   std::vector<double>& roots, const std::vector<double>& breaks)
{
    if (u == nullptr) return true;
    const std::size_t count = SampleCount(n, {&x});
    if (count == 0) return true;
    const SearchDerivatives derivatives(u, ud, udd);
    if (derivatives.Failed()) return false;
    ud = derivatives.first;
    udd = derivatives.second;
    double probe = 0.0;
    const SignProbeScope probes({u, ud, udd}, &probe);
    const std::vector<double> rising = RisingCopy(x, count, RunsDownwards(x, count));

    FittedSubRange fitted;
    std::vector<double> s;
    std::vector<double> value;
    std::vector<double> slope;
    std::vector<double> second;
    RootList cubicRoots;
    for (std::size_t j = 0; j <= breaks.size(); ++j) {
        const SubRange range = CutSubRange(rising, breaks, j);
        s.assign(1, range.lo);
        if (range.end > range.first)
            s.insert(s.end(), rising.begin() + static_cast<std::ptrdiff_t>(range.first),
                     rising.begin() + static_cast<std::ptrdiff_t>(range.end));
        s.push_back(range.hi);

        const std::size_t m = s.size() - 1;
        value.resize(m + 1);
        slope.resize(m + 1);
        second.resize(m + 1);
        for (std::size_t l = 0; l <= m; ++l) {
            if (l < m) probe = (s[l] + s[l + 1]) / 2;
            value[l] = EvaluateExprAt(u, s[l]);
            slope[l] = EvaluateExprAt(ud, s[l]);
            second[l] = EvaluateExprAt(udd, s[l]);
            if (l < m && IsApproxEqual(value[l], 0.0)) roots.push_back(s[l]);
        }

        fitted.Fit(s, value, slope, second);
        fitted.ForEachSegment(s, [&](std::size_t l, const PathGeometry& piece) {
            cubicRoots.clear();
            SolvePolynomial(0.0, piece.yCoef3[0], piece.yCoef2[0], piece.yCoef1[0], piece.yCoef0[0],
                            cubicRoots);
            for (const auto& root : cubicRoots) {
                const double t = root.real();
                if (!IsApproxEqual(root.imag(), 0.0) || !IsClearlyGreater(t, 0.0) ||
                    !IsClearlyLess(t, 1.0))
                    continue;
                const double start = piece.PointX(0, t);
                probe = start;
                const double r = RefineRoot(u, ud, udd, start);
                if (s[l] - kTolerance <= r && r <= s[l + 1] + kTolerance) roots.push_back(r);
            }
        });
    }
    return true;
}

bool FindCurveExprRoots(ExprNode* u, ExprNode* ud, ExprNode* udd, const PathGeometry* curveF,
                        const PathGeometry* curveG, const PathGeometry* curveH,
                        const std::vector<double>& x, const OperandParameters& params, int n,
                        std::vector<double>& rootX, std::vector<double>& rootF,
                        std::vector<double>& rootG, std::vector<double>& rootH,
                        const std::vector<double>& breakX, const std::vector<double>& breakF,
                        const std::vector<double>& breakG, const std::vector<double>& breakH)
{
    if (u == nullptr || breakF.size() != breakX.size() || breakG.size() != breakX.size() ||
        breakH.size() != breakX.size())
        return true;
    const auto operands = Operands(curveF, curveG, curveH);
    const std::array<const std::vector<double>*, kOperandCount> paramArrays{&params.f, &params.g,
                                                                            &params.h};
    const std::size_t count = CurveSampleCount(n, operands, paramArrays, {&x});
    if (count == 0) return true;
    const SearchDerivatives derivatives(u, ud, udd);
    if (derivatives.Failed()) return false;
    ud = derivatives.first;
    udd = derivatives.second;
    // The search keeps the caller's probe: trees derived here get the probe u carries.
    for (ExprNode* owned : derivatives.Owned())
        if (owned != nullptr) owned->SetSignProbe(u->signProbeX);

    const bool reverse = RunsDownwards(x, count);
    const std::vector<double> rising = RisingCopy(x, count, reverse);
    std::array<std::vector<double>, kOperandCount> risingParams;
    for (int b = 0; b < kOperandCount; ++b) {
        risingParams[b].resize(count);
        for (std::size_t i = 0; i < count; ++i) risingParams[b][i] = ParamAt(*paramArrays[b], i);
        if (reverse) std::reverse(risingParams[b].begin(), risingParams[b].end());
    }
    const std::array<const std::vector<double>*, kOperandCount> breakParams{&breakF, &breakG,
                                                                            &breakH};
    std::array<std::vector<double>*, kOperandCount> rootParams{&rootF, &rootG, &rootH};
    const double rangeLo = std::min(rising.front(), rising.back()) - kTolerance;
    const double rangeHi = std::max(rising.front(), rising.back()) + kTolerance;

    FittedSubRange fitted;
    std::vector<double> s;
    std::array<std::vector<double>, kOperandCount> sp;
    std::vector<double> value;
    std::vector<double> slope;
    std::vector<double> second;
    std::vector<double> crossings;
    std::vector<double> met;
    for (std::size_t j = 0; j <= breakX.size(); ++j) {
        const SubRange range = CutSubRange(rising, breakX, j);
        s.assign(1, range.lo);
        for (std::size_t i = range.first; i < range.end; ++i) s.push_back(rising[i]);
        s.push_back(range.hi);
        for (int b = 0; b < kOperandCount; ++b) {
            sp[b].assign(1, j == 0 ? risingParams[b].front() : (*breakParams[b])[j - 1]);
            for (std::size_t i = range.first; i < range.end; ++i)
                sp[b].push_back(risingParams[b][i]);
            sp[b].push_back(j == breakX.size() ? risingParams[b].back() : (*breakParams[b])[j]);
        }

        const std::size_t m = s.size() - 1;
        value.resize(m + 1);
        slope.resize(m + 1);
        second.resize(m + 1);
        for (std::size_t l = 0; l <= m; ++l) {
            ForEachPresent(operands, [&](const PathGeometry& curve, int b) {
                ReadOperandAt(curve, sp[b][l], gExprValueSlots.curveBanks[b]);
            });
            value[l] = EvaluateExprAt(u, s[l]);
            slope[l] = EvaluateExprAt(ud, s[l]);
            second[l] = EvaluateExprAt(udd, s[l]);
        }

        fitted.Fit(s, value, slope, second);
        std::array<int, kOperandCount> hints{-1, -1, -1};
        fitted.ForEachSegment(s, [&](std::size_t, const PathGeometry& piece) {
            crossings.clear();
            piece.IntersectSegmentWithLine(0.0, 0.0, 1.0, 0.0, 0, crossings, false);
            for (const double t : crossings) {
                double r = piece.PointX(0, t);
                ForEachPresent(operands, [&](const PathGeometry& curve, int b) {
                    while (hints[b] + 1 < curve.anchorCount &&
                           IsClearlyLess(curve.x0[hints[b] + 1], r))
                        ++hints[b];
                });
                std::array<double, kOperandCount> p{-1.0, -1.0, -1.0};
                for (int pass = 1; pass <= kCurveRootPasses; ++pass) {
                    ForEachPresent(operands, [&](const PathGeometry& curve, int b) {
                        if (curve.segmentCount < 1) return;
                        const int segment = std::clamp(hints[b], 0, curve.segmentCount - 1);
                        met.clear();
                        curve.IntersectSegmentWithLine(r, 0.0, r, 1.0, segment, met, true);
                        if (met.empty()) return;
                        p[b] = met.front();
                        FillBank(curve, p[b], segment, gExprValueSlots.curveBanks[b]);
                    });
                    if (pass == kCurveRootPasses) break;
                    double step = 0.0;
                    if (!RootStep(EvaluateExprAt(u, r), EvaluateExprAt(ud, r),
                                  EvaluateExprAt(udd, r), step))
                        break;
                    r -= step;
                }
                const bool anyMet =
                    std::any_of(p.begin(), p.end(), [](double v) { return v >= -kTolerance; });
                if (!anyMet || !(rangeLo <= r && r <= rangeHi)) continue;
                rootX.push_back(r);
                for (int b = 0; b < kOperandCount; ++b) rootParams[b]->push_back(p[b]);
            }
        });
    }
    return true;
}

void ReadOperandsAtSample(const PathGeometry* curveF, const PathGeometry* curveG,
                          const PathGeometry* curveH, const OperandParameters& params,
                          std::size_t i)
{
    const std::array<const std::vector<double>*, kOperandCount> paramArrays{&params.f, &params.g,
                                                                            &params.h};
    // The left copy of a doubled parameter reads the segment before it, the right copy the
    // segment after it, so that a pair on an operand's anchor reads both sides of the anchor.
    ForEachPresent(Operands(curveF, curveG, curveH), [&](const PathGeometry& curve, int b) {
        const std::vector<double>& p = *paramArrays[b];
        if (i >= p.size()) return;
        int segment = SegmentIndex(curve, p[i]);
        if (i > 0 && i + 1 < p.size()) {
            if (IsApproxEqual(p[i], p[i + 1]))
                segment = SegmentIndex(curve, (p[i] + p[i - 1]) / 2);
            else if (IsApproxEqual(p[i], p[i - 1]))
                segment = SegmentIndex(curve, (p[i] + p[i + 1]) / 2);
        }
        FillBank(curve, p[i], segment, gExprValueSlots.curveBanks[b]);
    });
}

CornerStepResult Sorvane::InsertAbsBreakPoints(int32_t opCode, int32_t childIndex, ExprNode* f,
                                               ExprNode* fd, ExprNode* fdd, std::vector<double>& x,
                                               int32_t* n, std::vector<double>& y,
                                               std::vector<double>& yd, std::vector<double>& ydd)
{
    if (f == nullptr || n == nullptr) return CornerStepResult::kDone;
    const std::size_t count = SampleCount(*n, {&x, &y, &yd, &ydd});
    if (count == 0) return CornerStepResult::kDone;
    for (std::vector<double>* array : {&x, &y, &yd, &ydd}) array->resize(count);
    *n = static_cast<int32_t>(count) - 1;
    const std::vector<ExprNode*> nodes = NodesInnerFirst(f, opCode);
    if (nodes.empty()) return CornerStepResult::kDone;

    const SampleBackup backup({&x, &y, &yd, &ydd}, n);
    double probe = -1.0;
    const SignProbeScope probes({f, fd, fdd}, &probe);
    const bool reverse = RunsDownwards(x, count);
    if (reverse) ReverseAll({&x, &y, &yd, &ydd});
    std::vector<double> allRoots;
    std::vector<double> roots;
    for (ExprNode* node : nodes) {
        roots.clear();
        if (!FindExprRoots(node->GetChild(childIndex), nullptr, nullptr, x,
                           static_cast<int>(x.size()) - 1, roots, allRoots))
            return backup.Restore(CornerStepResult::kDerivativeTooLarge);
        if (!FitsSampleLimit(x.size(), roots.size()))
            return backup.Restore(CornerStepResult::kTooManySamples);
        allRoots.insert(allRoots.end(), roots.begin(), roots.end());
        std::sort(allRoots.begin(), allRoots.end());
        std::sort(roots.begin(), roots.end());
        Rearrange(x, MergeOrder(x, roots), roots);
        for (std::vector<double>* array : {&y, &yd, &ydd}) array->resize(x.size());
        EvaluateOneSided(
            f, fd, fdd, x, y, yd, ydd, probe, [] {}, [](std::size_t) {});
    }
    if (reverse) ReverseAll({&x, &y, &yd, &ydd});
    *n = static_cast<int32_t>(x.size()) - 1;
    return CornerStepResult::kDone;
}

CornerStepResult Sorvane::InsertCurveExprBreakPoints(
    int32_t opCode, int32_t childIndex, ExprNode* f, ExprNode* fd, ExprNode* fdd,
    const PathGeometry* curveF, const PathGeometry* curveG, const PathGeometry* curveH,
    std::vector<double>& x, OperandParameters& params, int32_t* n, std::vector<double>& y,
    std::vector<double>& yd, std::vector<double>& ydd)
{
    if (f == nullptr || n == nullptr) return CornerStepResult::kDone;
    const auto operands = Operands(curveF, curveG, curveH);
    const std::array<std::vector<double>*, kOperandCount> paramArrays{&params.f, &params.g,
                                                                      &params.h};
    const std::size_t count =
        CurveSampleCount(*n, operands, {&params.f, &params.g, &params.h}, {&x, &y, &yd, &ydd});
    if (count == 0) return CornerStepResult::kDone;
    for (std::vector<double>* array : {&x, &y, &yd, &ydd}) array->resize(count);
    // An absent operand's parameters are -1.
    for (std::vector<double>* array : paramArrays) array->resize(count, -1.0);
    *n = static_cast<int32_t>(count) - 1;
    const std::vector<ExprNode*> nodes = NodesInnerFirst(f, opCode);
    if (nodes.empty()) return CornerStepResult::kDone;

    const SampleBackup backup({&x, &y, &yd, &ydd, &params.f, &params.g, &params.h}, n);
    double probe = -1.0;
    const SignProbeScope probes({f, fd, fdd}, &probe);
    const bool reverse = RunsDownwards(x, count);
    const auto reverseAll = [&] {
        ReverseAll({&x, &y, &yd, &ydd, &params.f, &params.g, &params.h});
    };
    if (reverse) reverseAll();

    std::vector<double> allX;
    std::array<std::vector<double>, kOperandCount> allParams;
    std::vector<double> rootX;
    std::array<std::vector<double>, kOperandCount> rootParams;
    std::array<int, kOperandCount> hints{};
    const auto readSample = [&](std::size_t i) {
        ReadOperandsAtSample(curveF, curveG, curveH, params, i);
    };
    const auto readProbe = [&] {
        ForEachPresent(operands, [&](const PathGeometry& curve, int b) {
            double* bank = gExprValueSlots.probeBanks[b];
            curve.EvaluateGraphAtX(hints[b], probe, 0.0, 0.0, 1.0, &bank[0], &bank[1], &bank[2]);
        });
    };

    for (ExprNode* node : nodes) {
        rootX.clear();
        for (std::vector<double>& r : rootParams) r.clear();
        if (!FindCurveExprRoots(node->GetChild(childIndex), nullptr, nullptr, curveF, curveG,
                                curveH, x, params, static_cast<int>(x.size()) - 1, rootX,
                                rootParams[0], rootParams[1], rootParams[2], allX, allParams[0],
                                allParams[1], allParams[2]))
            return backup.Restore(CornerStepResult::kDerivativeTooLarge);
        if (!FitsSampleLimit(x.size(), rootX.size()))
            return backup.Restore(CornerStepResult::kTooManySamples);
        allX.insert(allX.end(), rootX.begin(), rootX.end());
        for (int b = 0; b < kOperandCount; ++b)
            allParams[b].insert(allParams[b].end(), rootParams[b].begin(), rootParams[b].end());
        const std::vector<std::size_t> allOrder = RisingOrder(allX);
        Permute(allX, allOrder);
        for (std::vector<double>& p : allParams) Permute(p, allOrder);
        const std::vector<std::size_t> rootOrder = RisingOrder(rootX);
        Permute(rootX, rootOrder);
        for (std::vector<double>& p : rootParams) Permute(p, rootOrder);

        const std::vector<std::ptrdiff_t> order = MergeOrder(x, rootX);
        Rearrange(x, order, rootX);
        for (int b = 0; b < kOperandCount; ++b) Rearrange(*paramArrays[b], order, rootParams[b]);
        for (std::vector<double>* array : {&y, &yd, &ydd}) array->resize(x.size());
        hints.fill(0);
        EvaluateOneSided(f, fd, fdd, x, y, yd, ydd, probe, readProbe, readSample);
    }
    if (reverse) reverseAll();
    *n = static_cast<int32_t>(x.size()) - 1;
    return CornerStepResult::kDone;
}
