#include "graphs/GraphPoles.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "expression/Expression.h"
#include "geometry/Tolerance.h"

namespace {

// Where |f / f'| is at most this part of the interval, a pole (or a zero) of f is that near.
constexpr double kPoleSettled = 1e-9;
// A sample whose pole estimate lies within this part of the spacing is on the pole.
constexpr double kAtPoleFraction = 1e-6;

// The step of Newton's method on f / f' at a point with value y, slope s and second derivative
// c: (f / f') / (f / f')' = y s / (s^2 - y c), computed from s / y and c / y so that it does
// not overflow near a pole. Not finite at a zero of f and where f / f' is stationary.
double PoleStep(double y, double s, double c)
{
    const double g = s / y;
    const double q = c / y;
    return g / (g * g - q);
}

// The marks of a pole between the ends of a rising interval (see the header), without a
// division: the chord's sign is that of y1 - y0, |f| grows towards the inside where y s > 0 at
// the start and y s < 0 at the end, and ln |f| is convex where y c > s^2.
bool ShowsPoleMark(const GraphInterval& v)
{
    const double rise = v.y1 - v.y0;
    if (v.s0 * rise < 0.0 && v.s1 * rise < 0.0) return true;
    return v.y0 * v.s0 > 0.0 && v.y1 * v.s1 < 0.0 && v.y0 * v.c0 > v.s0 * v.s0 &&
           v.y1 * v.c1 > v.s1 * v.s1;
}

// Follows Newton's method on f / f' from x (where f is `f`) strictly inside (lo, hi): true when
// it meets a value that is not finite, or comes so near a root of f / f' that |f / f'| is at
// most kPoleSettled of the interval where |f| reaches the bound. A zero of f, a finite peak
// (where f / f' is infinite and the step 0) or a step that leaves the interval ends it.
bool ReachesPole(double lo, double hi, double x, FunctionValue f, double bound,
                 const SampledFunction& function)
{
    const double settled = kPoleSettled * (hi - lo);
    for (int k = 0; k < kPoleSteps; ++k) {
        if (std::fabs(f.value / f.slope) <= settled && std::fabs(f.value) >= bound) return true;
        const double step = PoleStep(f.value, f.slope, f.second);
        if (!std::isfinite(step) || std::fabs(step) <= settled) return false;
        const double next = x - step;
        if (!(lo < next && next < hi)) return false;
        f = function.At(next);
        if (!std::isfinite(f.value)) return true;
        x = next;
    }
    return false;
}

// The smaller distance from sample i to a neighbour that is not its corner copy; 0 when it has
// none.
double Spacing(const std::vector<double>& x, std::size_t i)
{
    double spacing = 0.0;
    const auto consider = [&](std::size_t j) {
        if (IsApproxEqual(x[i], x[j])) return;
        const double d = std::fabs(x[j] - x[i]);
        if (spacing == 0.0 || d < spacing) spacing = d;
    };
    if (i > 0) consider(i - 1);
    if (i + 1 < x.size()) consider(i + 1);
    return spacing;
}

bool AnyAtPole(const std::vector<double>& x, const std::vector<SampledFunction>& functions,
               std::size_t i)
{
    for (const SampledFunction& f : functions) {
        const FunctionValue v = f.Sample(i);
        // Only where ln |f| is convex (y c > s^2) can the sample be on a pole.
        if (!(v.value * v.second > v.slope * v.slope)) continue;
        const double spacing = Spacing(x, i);
        if (spacing > 0.0 && IsAtPole(v.value, v.slope, v.second, spacing)) return true;
    }
    return false;
}

bool AnyUnboundedAfter(const std::vector<double>& x, const std::vector<SampledFunction>& functions,
                       std::size_t i)
{
    if (IsApproxEqual(x[i], x[i + 1])) return false;
    for (const SampledFunction& f : functions) {
        const FunctionValue a = f.Sample(i), b = f.Sample(i + 1);
        const GraphInterval v{x[i],     a.value, a.slope, a.second,
                              x[i + 1], b.value, b.slope, b.second};
        if (IsUnboundedBetween(v, f)) return true;
    }
    return false;
}

}  // namespace

FunctionValue SampledFunction::At(double x) const
{
    if (f_ == nullptr) return at_(x);
    if (probe_ != nullptr) *probe_ = x;
    return {EvaluateExprAt(f_, x), EvaluateExprAt(fd_, x), EvaluateExprAt(fdd_, x)};
}

bool IsUnboundedBetween(const GraphInterval& interval, const SampledFunction& function)
{
    if (interval.x1 < interval.x0) {
        return IsUnboundedBetween({interval.x1, interval.y1, interval.s1, interval.c1, interval.x0,
                                   interval.y0, interval.s0, interval.c0},
                                  function);
    }
    const GraphInterval& v = interval;
    if (!(v.x1 > v.x0) || !ShowsPoleMark(v)) return false;
    const double bound = kPoleGrowth * std::max({1.0, std::fabs(v.y0), std::fabs(v.y1)});
    const FunctionValue start{v.y0, v.s0, v.c0};
    const FunctionValue end{v.y1, v.s1, v.c1};
    const bool endFirst = std::fabs(v.y1) > std::fabs(v.y0);
    const auto from = [&](bool atEnd) {
        return ReachesPole(v.x0, v.x1, atEnd ? v.x1 : v.x0, atEnd ? end : start, bound, function);
    };
    if (from(endFirst) || from(!endFirst)) return true;
    // From ends on or near zeros of f the steps lead to the zeros: the middle is a start of
    // its own.
    const double middle = (v.x0 + v.x1) / 2;
    const FunctionValue f = function.At(middle);
    return !std::isfinite(f.value) || ReachesPole(v.x0, v.x1, middle, f, bound, function);
}

bool IsAtPole(double value, double slope, double second, double spacing)
{
    const double tolerance = kAtPoleFraction * spacing;
    const double g = slope / value;
    const double q = second / value;
    // ln |f| convex (a pole, not a peak), the estimate within the tolerance, and steep enough
    // that the value changes by more than itself over it.
    return q > g * g && std::fabs(PoleStep(value, slope, second)) <= tolerance &&
           std::fabs(g) * tolerance >= 1.0;
}

std::vector<SampleRun> CutRunsAtPoles(const std::vector<SampleRun>& runs,
                                      const std::vector<double>& x,
                                      const std::vector<SampledFunction>& functions)
{
    std::vector<SampleRun> cut;
    for (const SampleRun& run : runs) {
        int first = run.first;
        bool atPole = AnyAtPole(x, functions, static_cast<std::size_t>(run.first));
        for (int i = run.first; i <= run.last; ++i) {
            const auto at = static_cast<std::size_t>(i);
            const bool nextAtPole = i < run.last && AnyAtPole(x, functions, at + 1);
            if (atPole) {
                if (first < i) cut.push_back({first, i - 1});
                first = i + 1;
            } else if (i < run.last && !nextAtPole && AnyUnboundedAfter(x, functions, at)) {
                cut.push_back({first, i});
                first = i + 1;
            }
            atPole = nextAtPole;
        }
        if (first <= run.last) cut.push_back({first, run.last});
    }
    return cut;
}
