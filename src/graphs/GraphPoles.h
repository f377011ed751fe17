#pragma once

// Poles between the samples of a graph. Where a sampled function is unbounded between two
// consecutive finite samples (a pole, or a jump to infinity), one cubic from the sample before
// to the sample after would draw a line through the asymptote. The runs of samples that a graph
// is fitted from are cut there as at a sample whose value is not finite: the entry ends at the
// sample before the pole and the next one begins at the sample after it. A sample that lies on
// a pole up to rounding (its value finite only because the abscissa missed the pole by an ulp)
// counts as the non-finite sample it stands for.
//
// The test reads the values and derivatives sampled already and evaluates the function between
// two samples only where they show the marks of a pole:
// - odd: the chord falls while the slopes at both ends rise, or the other way round; or f
//   changes sign (or is 0 at an end) while |f| grows towards the inside from one end at least
//   (next to the pole of x + 1/x, the slope at the far end may follow the chord);
// - even: |f| grows towards the inside from both ends, and faster than any exponential there
//   (f f'' > f'^2, ln |f| convex), as |f| does towards a pole and not towards a maximum.
// A smooth function shows neither mark at the resolution its graph is sampled at, so its graph
// costs a few comparisons per interval. Where a mark shows, Newton's method on f / f' (whose
// roots are the zeros of f and its poles of every order, simple roots whatever the pole's
// order) runs from the end with the larger |f|, then from the other end, then from the middle:
// it stays strictly inside the interval, takes at most kPoleSteps steps, and finds a pole when
// it meets a value that is not finite, or where |f| is at least kPoleGrowth times the larger
// end value (and 1) comes within 1e-9 of the interval of a root of f / f' or meets a slope that
// is not finite (next to the pole of 1 / |ln x|, where the derivative of |...| is undefined
// within 1e-6 of its argument's root). Near a zero it finds |f| small; at a finite peak
// (1 / (x^2 + 10^-4)) f / f' is infinite and the step 0; a steep but continuous rise
// (arctan 1000x) leads it out of the interval or to the zero. Where the steps from all three
// starts leave the interval or settle on a zero although the mark shows (a pole beside a steep
// smooth term, tan 2x + x), the interval is halved and each half that still shows a mark is
// searched the same way, at most kPoleHalvings halvings in all.
// Logarithmic singularities (ln |x| at 0) grow too slowly to be told from a finite peak; the
// checks of the fitted pieces (GraphRefinement.h) end the graph there.

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "graphs/GraphFitting.h"

// Newton steps from each start (the two ends and the middle of an interval).
inline constexpr int kPoleSteps = 24;
// Halvings of an interval that shows a pole's mark where the steps from its ends and middle
// find none.
inline constexpr int kPoleHalvings = 16;
// How much larger than both ends (and 1) |f| must be where the steps settle.
inline constexpr double kPoleGrowth = 1e3;

// The value, first and second derivative of a sampled function at one abscissa.
struct FunctionValue {
    double value = 0.0;
    double slope = 0.0;
    double second = 0.0;
};

// Evaluates a sampled function between two of its samples.
using FunctionAt = std::function<FunctionValue(double)>;

// One function of a sample set: its sampled values, first and second derivatives (indexed as
// the abscissae; the arrays are not copied and must not change while it is used) and its
// evaluation between samples: a formula with its first and second
// derivative, or any FunctionAt. With a probe, the sign probe that the formula's trees point at
// is set to the abscissa before they are evaluated, so that |...| takes the branch of the
// interval the abscissa lies in.
class SampledFunction {
public:
    SampledFunction(const std::vector<double>& value, const std::vector<double>& slope,
                    const std::vector<double>& second, ExprNode* f, ExprNode* fd, ExprNode* fdd,
                    double* probe = nullptr)
        : value_(value.data()),
          slope_(slope.data()),
          second_(second.data()),
          f_(f),
          fd_(fd),
          fdd_(fdd),
          probe_(probe)
    {}
    SampledFunction(const std::vector<double>& value, const std::vector<double>& slope,
                    const std::vector<double>& second, FunctionAt at)
        : value_(value.data()), slope_(slope.data()), second_(second.data()), at_(std::move(at))
    {}

    // The same function over other sampled arrays (kept as above).
    SampledFunction OnSamples(const std::vector<double>& value, const std::vector<double>& slope,
                              const std::vector<double>& second) const
    {
        SampledFunction other = *this;
        other.value_ = value.data();
        other.slope_ = slope.data();
        other.second_ = second.data();
        return other;
    }

    // Sample i.
    FunctionValue Sample(std::size_t i) const { return {value_[i], slope_[i], second_[i]}; }
    // The function at an abscissa between samples: its value (NaN where a formula is
    // undefined), first and second derivative; its value alone.
    FunctionValue At(double x) const;
    double Value(double x) const;

private:
    const double* value_;
    const double* slope_;
    const double* second_;
    ExprNode* f_ = nullptr;
    ExprNode* fd_ = nullptr;
    ExprNode* fdd_ = nullptr;
    double* probe_ = nullptr;
    FunctionAt at_;
};

// Where the function is unbounded between the ends of the interval (finite values; the interval
// may run either way), as told above: an abscissa strictly inside where its value is not finite
// or where the steps settled; none when the interval shows no pole's mark or none is found.
std::optional<double> FindPoleBetween(const GraphInterval& v, const SampledFunction& f);
// Whether FindPoleBetween finds a pole.
bool IsUnboundedBetween(const GraphInterval& v, const SampledFunction& f);

// Whether a finite sample (value, slope, second derivative) lies on a pole up to rounding: its
// own pole estimate along f / f' is within 1e-6 of the spacing to its neighbours, and its
// value would change by more than itself over that distance.
bool IsAtPole(double value, double slope, double second, double spacing);
// Whether a finite sample runs into a pole within `distance`: ln |f| is convex there, its pole
// estimate along f / f' lies within the distance, and its value would change by more than
// itself over it.
bool IsPoleWithin(double value, double slope, double second, double distance);

// The runs cut further where any of the functions is unbounded between two consecutive samples
// of a run (corner pairs are no interval), and without the samples at which any of them lies
// on a pole. Runs are given and returned in order, as FindFiniteSampleRuns makes them.
std::vector<SampleRun> CutRunsAtPoles(const std::vector<SampleRun>& runs,
                                      const std::vector<double>& x,
                                      const std::vector<SampledFunction>& functions);
