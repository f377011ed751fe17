#include "graphs/GraphPoles.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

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
// division or a branch (most intervals of a smooth graph show no mark, and the signs that the
// marks read change from one interval to the next): the chord's sign is that of y1 - y0, |f|
// grows towards the inside where y s > 0 at the start and y s < 0 at the end, and ln |f| is
// convex where y c > s^2.
bool ShowsPoleMark(const GraphInterval& v)
{
    const double rise = v.y1 - v.y0;
    const bool growsInAtStart = v.y0 * v.s0 > 0.0;
    const bool growsInAtEnd = v.y1 * v.s1 < 0.0;
    const bool odd = ((v.s0 * rise < 0.0) & (v.s1 * rise < 0.0)) |
                     ((v.y0 * v.y1 <= 0.0) & (growsInAtStart | growsInAtEnd));
    const bool even =
        growsInAtStart & growsInAtEnd & (v.y0 * v.c0 > v.s0 * v.s0) & (v.y1 * v.c1 > v.s1 * v.s1);
    return odd | even;
}

// Follows Newton's method on f / f' from x (where f is `f`) strictly inside (lo, hi): the
// abscissa where it meets a value that is not finite, or where |f| reaches the bound and either
// comes so near a root of f / f' that |f / f'| is at most kPoleSettled of the interval or has
// no finite slope (the derivative of |u| is undefined within 1e-6 of a root of u, so the steps
// towards the pole of 1 / |ln x| end there). A zero of f, a finite peak (where f / f' is
// infinite and the step 0) or a step that leaves the interval ends it without one.
std::optional<double> ReachesPole(double lo, double hi, double x, FunctionValue f, double bound,
                                  const SampledFunction& function)
{
    const double settled = kPoleSettled * (hi - lo);
    for (int k = 0; k < kPoleSteps; ++k) {
        if (std::fabs(f.value) >= bound &&
            (std::fabs(f.value / f.slope) <= settled || !std::isfinite(f.slope)))
            return x;
        const double step = PoleStep(f.value, f.slope, f.second);
        if (!std::isfinite(step) || std::fabs(step) <= settled) return std::nullopt;
        const double next = x - step;
        if (!(lo < next && next < hi)) return std::nullopt;
        f = function.At(next);
        if (!std::isfinite(f.value)) return next;
        x = next;
    }
    return std::nullopt;
}

// Newton's method on f / f' from the end of the interval with the larger |f|, then from the
// other end.
std::optional<double> ReachesPoleFromAnEnd(const GraphInterval& v, double bound,
                                           const SampledFunction& function)
{
    const FunctionValue start{v.y0, v.s0, v.c0};
    const FunctionValue end{v.y1, v.s1, v.c1};
    const bool endFirst = std::fabs(v.y1) > std::fabs(v.y0);
    for (const bool atEnd : {endFirst, !endFirst}) {
        const std::optional<double> pole =
            ReachesPole(v.x0, v.x1, atEnd ? v.x1 : v.x0, atEnd ? end : start, bound, function);
        if (pole) return pole;
    }
    return std::nullopt;
}

// Where Newton's method from the ends and the middle leaves the interval or settles on a zero
// (a pole beside a steep smooth term): the interval is halved, and each half that still shows
// a pole's mark is searched from its ends, at most kPoleHalvings halvings in all.
std::optional<double> SearchHalves(const GraphInterval& whole, FunctionValue middle, double bound,
                                   const SampledFunction& function)
{
    std::vector<GraphInterval> marked;
    const auto split = [&](const GraphInterval& v, const FunctionValue& m) {
        const double x = (v.x0 + v.x1) / 2;
        const GraphInterval halves[2] = {{v.x0, v.y0, v.s0, v.c0, x, m.value, m.slope, m.second},
                                         {x, m.value, m.slope, m.second, v.x1, v.y1, v.s1, v.c1}};
        for (const GraphInterval& h : halves)
            if (h.x0 < h.x1 && ShowsPoleMark(h)) marked.push_back(h);
    };
    split(whole, middle);
    for (int halvings = 1; !marked.empty() && halvings < kPoleHalvings; ++halvings) {
        const GraphInterval v = marked.front();
        marked.erase(marked.begin());
        if (const std::optional<double> pole = ReachesPoleFromAnEnd(v, bound, function))
            return pole;
        const double x = (v.x0 + v.x1) / 2;
        const FunctionValue m = function.At(x);
        if (!std::isfinite(m.value)) return x;
        split(v, m);
    }
    return std::nullopt;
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

// A place of a run that a function's samples point at: sample `index` (where ln |f| is convex,
// the only kind of sample that can lie on a pole) or the interval after it (which shows a
// pole's mark), of function `function`.
struct Candidate {
    int index;
    std::size_t function;
};

// Scans samples first ... last of one function for the candidates, reading each sample once: a
// smooth graph gives few or none (a sample where ln |f| is convex is only looked at more
// closely, with three divisions).
void ScanSamples(const std::vector<double>& x, const SampledFunction& f, std::size_t function,
                 int first, int last, std::vector<Candidate>& convex,
                 std::vector<Candidate>& marked)
{
    FunctionValue a = f.Sample(static_cast<std::size_t>(first));
    for (int i = first;; ++i) {
        if (a.value * a.second > a.slope * a.slope) convex.push_back({i, function});
        if (i == last) break;
        const auto k = static_cast<std::size_t>(i);
        const FunctionValue b = f.Sample(k + 1);
        const bool rising = x[k] <= x[k + 1];
        const GraphInterval v = rising ? GraphInterval{x[k],     a.value, a.slope, a.second,
                                                       x[k + 1], b.value, b.slope, b.second}
                                       : GraphInterval{x[k + 1], b.value, b.slope, b.second,
                                                       x[k],     a.value, a.slope, a.second};
        if (ShowsPoleMark(v)) marked.push_back({i, function});
        a = b;
    }
}

}  // namespace

double SampledFunction::Value(double x) const
{
    if (f_ == nullptr) return at_(x).value;
    if (probe_ != nullptr) *probe_ = x;
    return EvaluateExprDefinedAt(f_, x);
}

FunctionValue SampledFunction::At(double x) const
{
    if (f_ == nullptr) return at_(x);
    if (probe_ != nullptr) *probe_ = x;
    return {EvaluateExprDefinedAt(f_, x), EvaluateExprAt(fd_, x), EvaluateExprAt(fdd_, x)};
}

std::optional<double> FindPoleBetween(const GraphInterval& interval,
                                      const SampledFunction& function)
{
    if (interval.x1 < interval.x0) {
        return FindPoleBetween({interval.x1, interval.y1, interval.s1, interval.c1, interval.x0,
                                interval.y0, interval.s0, interval.c0},
                               function);
    }
    const GraphInterval& v = interval;
    if (!(v.x1 > v.x0) || !ShowsPoleMark(v)) return std::nullopt;
    const double bound = kPoleGrowth * std::max({1.0, std::fabs(v.y0), std::fabs(v.y1)});
    if (const std::optional<double> pole = ReachesPoleFromAnEnd(v, bound, function)) return pole;
    // From ends on or near zeros of f the steps lead to the zeros: the middle is a start of
    // its own, and the halves are searched after it.
    const double middle = (v.x0 + v.x1) / 2;
    const FunctionValue f = function.At(middle);
    if (!std::isfinite(f.value)) return middle;
    if (const std::optional<double> pole = ReachesPole(v.x0, v.x1, middle, f, bound, function))
        return pole;
    return SearchHalves(v, f, bound, function);
}

bool IsUnboundedBetween(const GraphInterval& interval, const SampledFunction& function)
{
    return FindPoleBetween(interval, function).has_value();
}

bool IsAtPole(double value, double slope, double second, double spacing)
{
    return IsPoleWithin(value, slope, second, kAtPoleFraction * spacing);
}

bool IsPoleWithin(double value, double slope, double second, double tolerance)
{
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
    std::vector<Candidate> convex;
    std::vector<Candidate> marked;
    std::vector<int> onPole;
    std::vector<int> poleAfter;
    for (const SampleRun& run : runs) {
        convex.clear();
        marked.clear();
        for (std::size_t k = 0; k < functions.size(); ++k)
            ScanSamples(x, functions[k], k, run.first, run.last, convex, marked);
        onPole.clear();
        for (const Candidate& c : convex) {
            const auto i = static_cast<std::size_t>(c.index);
            const double spacing = Spacing(x, i);
            const FunctionValue v = functions[c.function].Sample(i);
            if (spacing > 0.0 && IsAtPole(v.value, v.slope, v.second, spacing))
                onPole.push_back(c.index);
        }
        std::sort(onPole.begin(), onPole.end());
        const auto isOnPole = [&](int i) {
            return std::binary_search(onPole.begin(), onPole.end(), i);
        };
        poleAfter.clear();
        for (const Candidate& c : marked) {
            const auto i = static_cast<std::size_t>(c.index);
            // A corner pair is no interval; a sample on a pole ends the run anyway.
            if (IsApproxEqual(x[i], x[i + 1]) || isOnPole(c.index) || isOnPole(c.index + 1))
                continue;
            const SampledFunction& f = functions[c.function];
            const FunctionValue a = f.Sample(i), b = f.Sample(i + 1);
            if (IsUnboundedBetween(
                    {x[i], a.value, a.slope, a.second, x[i + 1], b.value, b.slope, b.second}, f))
                poleAfter.push_back(c.index);
        }
        std::sort(poleAfter.begin(), poleAfter.end());

        // The run without the samples on a pole, cut after the intervals that hold one.
        int first = run.first;
        std::size_t p = 0, q = 0;
        while (p < onPole.size() || q < poleAfter.size()) {
            if (q == poleAfter.size() || (p < onPole.size() && onPole[p] <= poleAfter[q])) {
                const int i = onPole[p++];
                if (first < i) cut.push_back({first, i - 1});
                first = std::max(first, i + 1);
            } else {
                const int i = poleAfter[q++];
                if (first <= i) cut.push_back({first, i});
                first = std::max(first, i + 1);
            }
        }
        if (first <= run.last) cut.push_back({first, run.last});
    }
    return cut;
}
