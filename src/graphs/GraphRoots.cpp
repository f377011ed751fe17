/*
 * Finds the abscissae where an expression u vanishes over a graph's samples, cut into sub-ranges
 * at break points. Each sub-range is sampled at its two ends and at the samples clearly inside it.
 * At those points u and its first two derivatives are evaluated and fitted with cubic pieces, and
 * each zero of a piece is refined by Halley or Newton steps against u itself. SearchDerivatives
 * supplies the derivatives the caller left out, and in FindExprRoots a SignProbeScope points the
 * trees' sign probe at the search's own probe until the search returns. FindCurveExprRoots does
 * the same for expressions of operand curves: it loads each curve's bank at its parameter before
 * every evaluation and re-intersects the curves at each step, so each root comes with the curve
 * parameters it was met at.
 */
#include "graphs/GraphRoots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "expression/Expression.h"
#include "geometry/PathGeometry.h"
#include "geometry/Polynomial.h"
#include "geometry/Tolerance.h"
#include "graphs/GraphFitting.h"
#include "graphs/GraphOperands.h"

namespace {

// Refinement steps of a root found on a fitted cubic.
constexpr int kRootRefineSteps = 10;
// Intersect-and-step passes of a root over operand curves (the last one only intersects).
constexpr int kCurveRootPasses = 6;

// The first and second derivative of u: the ones given, else derived (and owned) here.
class SearchDerivatives {
public:
    // A given second derivative is kept even when the first is derived here. When deriving the
    // first fails, ud stays null, so no second derivative is attempted and Failed() is already
    // true.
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
        // The result is taken into `owner` before it is checked, so a failed root tree (valid 0)
        // is still freed with this object; only its pointer is withheld.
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
    // Either value near zero ends the search: x is already on a root, or the step would blow up on
    // a flat stretch.
    if (IsApproxEqual(f, 0.0) || IsApproxEqual(f1, 0.0)) return false;
    if (std::fabs(f1) < 2.0) {
        const double divisor = f1 * f1 - f * f2;
        if (divisor == 0.0) return false;
        // Halley's step f f1 / (f1^2 - f f2): for f = 0.1, f1 = 1, f2 = 2 the divisor is 0.8 and
        // the step 0.125, where Newton's would be 0.1; for f = 0.5 the divisor is 0 and no step is
        // taken.
        step = f * f1 / divisor;
    } else {
        step = f / f1;
    }
    return true;
}

// At most ten steps from x; a step that moves x by at most 1e-7 is followed by one more.
double RefineRoot(ExprNode* u, ExprNode* ud, ExprNode* udd, double x)
{
    // Refinement stops early when RootStep declines a step, leaving x at the last point reached.
    bool finishing = false;
    for (int i = 0; i < kRootRefineSteps; ++i) {
        double step = 0.0;
        if (!RootStep(EvaluateExprDefinedAt(u, x), EvaluateExprAt(ud, x), EvaluateExprAt(udd, x),
                      step))
            break;
        x -= step;
        if (finishing) break;
        // The extra step after a small one polishes the root; `finishing` is set only after the
        // step is applied, so exactly one more step follows.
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

// Sub-range j runs from break j - 1 (or the first sample) to break j (or the last sample); there
// are breaks.size() + 1 of them. Both x and the breaks must rise for the partition points to hold.
// For x = {0, 1, 2, 3} and breaks {1.5}, sub-range 0 is 0 ... 1.5 with sample 1 inside, and
// sub-range 1 is 1.5 ... 3 with sample 2 inside.
SubRange CutSubRange(const std::vector<double>& x, const std::vector<double>& breaks, std::size_t j)
{
    SubRange r;
    r.lo = j == 0 ? x.front() : breaks[j - 1];
    r.hi = j == breaks.size() ? x.back() : breaks[j];
    // Samples within tolerance of lo or hi are left out, so an end is not repeated by a sample
    // lying on it.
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
        // Fitted with origin 0, 0 and unit 1, so the pieces' coordinates are the abscissa and the
        // value of u themselves.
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
            // The offset advances only over the intervals kept, two entries per segment, so the
            // arrays are read as if the coincident intervals had no segment.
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

std::vector<double> RisingCopy(const std::vector<double>& values, std::size_t count, bool reverse)
{
    // Only the first count values are copied; reverse turns a falling run into a rising one.
    std::vector<double> copy(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count));
    if (reverse) std::reverse(copy.begin(), copy.end());
    return copy;
}

double ParamAt(const std::vector<double>& params, std::size_t i)
{
    // A missing parameter reads -1, the value used here for a curve that was not met.
    return i < params.size() ? params[i] : -1.0;
}

}  // namespace

// Null trees are skipped; each other tree's previous probe is saved before the new one is set.
SignProbeScope::SignProbeScope(std::initializer_list<ExprNode*> trees, double* probe)
{
    for (ExprNode* tree : trees) {
        if (tree == nullptr) continue;
        saved_.push_back({tree, tree->signProbeX});
        tree->SetSignProbe(probe);
    }
}

SignProbeScope::~SignProbeScope()
{
    // Restored in reverse order, so a tree listed twice ends with the probe it had before the
    // scope.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) it->tree->SetSignProbe(it->probe);
}

bool FindExprRoots(ExprNode* u, ExprNode* ud, ExprNode* udd, const std::vector<double>& x, int n,
                   std::vector<double>& roots, const std::vector<double>& breaks)
{
    // A null u or no samples finds nothing and is not a failure; false is returned only when a
    // derivative could not be made.
    if (u == nullptr) return true;
    const std::size_t count = SampleCount(n, {&x});
    if (count == 0) return true;
    const SearchDerivatives derivatives(u, ud, udd);
    if (derivatives.Failed()) return false;
    ud = derivatives.first;
    udd = derivatives.second;
    // The probe lives on this frame, and the scope restores the trees' own probes when the search
    // returns.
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
        // Each sub-range is walked on its ends plus its inner samples, so a break is an end of
        // both sub-ranges beside it.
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
            // Before each evaluation the probe is set to the middle of the interval that starts
            // there; the last point keeps the previous interval's middle.
            if (l < m) probe = (s[l] + s[l + 1]) / 2;
            value[l] = EvaluateExprDefinedAt(u, s[l]);
            slope[l] = EvaluateExprAt(ud, s[l]);
            second[l] = EvaluateExprAt(udd, s[l]);
            // A sample where u is already near zero is a root at once; the sub-range's last point
            // is not tested here.
            if (l < m && IsApproxEqual(value[l], 0.0)) roots.push_back(s[l]);
        }

        fitted.Fit(s, value, slope, second);
        fitted.ForEachSegment(s, [&](std::size_t l, const PathGeometry& piece) {
            cubicRoots.clear();
            // The zeros of the piece's y cubic in t are taken as the starting points.
            SolvePolynomial(0.0, piece.yCoef3[0], piece.yCoef2[0], piece.yCoef1[0], piece.yCoef0[0],
                            cubicRoots);
            for (const auto& root : cubicRoots) {
                const double t = root.real();
                // Only real zeros clearly inside (0, 1) count, so zeros at a piece's ends, which
                // are sample points, are not found twice here.
                if (!IsApproxEqual(root.imag(), 0.0) || !IsClearlyGreater(t, 0.0) ||
                    !IsClearlyLess(t, 1.0))
                    continue;
                const double start = piece.PointX(0, t);
                // The probe follows the starting point while it is refined.
                probe = start;
                const double r = RefineRoot(u, ud, udd, start);
                // A refined root is kept only when it stays within the interval its piece spans,
                // give or take the tolerance; one that ran off to another root is dropped. Roots
                // are not sorted or merged.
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
    // Break arrays of unequal lengths leave nothing to pair, and the call returns with no roots.
    if (u == nullptr || breakF.size() != breakX.size() || breakG.size() != breakX.size() ||
        breakH.size() != breakX.size())
        return true;
    const auto operands = Operands(curveF, curveG, curveH);
    const std::array<const std::vector<double>*, kOperandCount> paramArrays{&params.f, &params.g,
                                                                            &params.h};
    // The count is the number of samples that the abscissae and every present curve's parameters
    // all cover.
    const std::size_t count = CurveSampleCount(n, operands, paramArrays, {&x});
    if (count == 0) return true;
    const SearchDerivatives derivatives(u, ud, udd);
    if (derivatives.Failed()) return false;
    ud = derivatives.first;
    udd = derivatives.second;
    // The search keeps the caller's probe: trees derived here get the probe u carries.
    for (ExprNode* owned : derivatives.Owned())
        if (owned != nullptr) owned->SetSignProbe(u->signProbeX);

    // Parameters are reversed together with the abscissae, so the parameter read at each rising
    // sample is still its own.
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
    // The range spans all samples, widened by the tolerance; refined roots outside it are dropped.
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
            // A sub-range's end parameters come from the samples at the graph's ends and from the
            // break parameters at the breaks, matching the abscissae in s.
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
            // Each present curve's bank is loaded at its parameter for this point before u and its
            // derivatives read it.
            ForEachPresent(operands, [&](const PathGeometry& curve, int b) {
                ReadOperandAt(curve, sp[b][l], gExprValueSlots.curveBanks[b]);
            });
            value[l] = EvaluateExprDefinedAt(u, s[l]);
            slope[l] = EvaluateExprAt(ud, s[l]);
            second[l] = EvaluateExprAt(udd, s[l]);
        }

        fitted.Fit(s, value, slope, second);
        // The segment hints start over in each sub-range and only move forward, relying on the
        // crossings rising within it.
        std::array<int, kOperandCount> hints{-1, -1, -1};
        fitted.ForEachSegment(s, [&](std::size_t, const PathGeometry& piece) {
            crossings.clear();
            // The crossings of the fitted piece with the line through (0, 0) and (1, 0), that is,
            // its zeros.
            piece.IntersectSegmentWithLine(0.0, 0.0, 1.0, 0.0, 0, crossings, false);
            for (const double t : crossings) {
                double r = piece.PointX(0, t);
                ForEachPresent(operands, [&](const PathGeometry& curve, int b) {
                    // A curve's hint moves up to the last anchor clearly left of r, giving the
                    // segment in which to look for r.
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
                        // Each curve is met by the vertical line at r within its hinted segment,
                        // and its bank is filled there, so the next evaluation of u sees the
                        // curves at r.
                        curve.IntersectSegmentWithLine(r, 0.0, r, 1.0, segment, met, true);
                        if (met.empty()) return;
                        // A curve that no pass meets keeps p at -1; one missed in a later pass
                        // keeps the parameter of the pass before.
                        p[b] = met.front();
                        FillBank(curve, p[b], segment, gExprValueSlots.curveBanks[b]);
                    });
                    // The last pass only intersects, so the returned parameters belong to the
                    // final r.
                    if (pass == kCurveRootPasses) break;
                    double step = 0.0;
                    if (!RootStep(EvaluateExprDefinedAt(u, r), EvaluateExprAt(ud, r),
                                  EvaluateExprAt(udd, r), step))
                        break;
                    r -= step;
                }
                // A root counts only when at least one curve was met at it.
                const bool anyMet =
                    std::any_of(p.begin(), p.end(), [](double v) { return v >= -kTolerance; });
                if (!anyMet || !(rangeLo <= r && r <= rangeHi)) continue;
                rootX.push_back(r);
                // One parameter per operand is stored with each root, -1 for a curve not met, so
                // the four output vectors grow together.
                for (int b = 0; b < kOperandCount; ++b) rootParams[b]->push_back(p[b]);
            }
        });
    }
    return true;
}
