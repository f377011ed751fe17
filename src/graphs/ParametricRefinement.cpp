#include "graphs/ParametricRefinement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include "geometry/CubicSegment.h"
#include "geometry/Tolerance.h"
#include "graphs/GraphRefinement.h"
#include "graphs/GraphWindow.h"

namespace {

// Bisection steps that look for where the curve leaves its domain or its window.
constexpr int kEdgeSteps = 64;
// Gauss-Newton steps that carry a point of a piece onto the curve when the curve's point at the
// same parameter is not near it (the piece runs at another pace than the curve).
constexpr int kProjectionSteps = 3;

bool IsFinitePoint(const PlaneVector& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The weights of the quintic's point at s in [0, 1] before the interval scales them: those of
// the start's value, first and second derivative, then the end's. The readings at a quarter, a
// half and three quarters use them as constants (the same operations, done once).
using QuinticWeights = std::array<double, 6>;
constexpr QuinticWeights QuinticBases(double s)
{
    const double s2 = s * s, s3 = s2 * s, s4 = s3 * s, s5 = s4 * s;
    return {1 - 10 * s3 + 15 * s4 - 6 * s5, s - 6 * s3 + 8 * s4 - 3 * s5, s2 - 3 * s3 + 3 * s4 - s5,
            10 * s3 - 15 * s4 + 6 * s5,     -4 * s3 + 7 * s4 - 3 * s5,    s3 - 2 * s4 + s5};
}
constexpr QuinticWeights kQuinticAtQuarter = QuinticBases(0.25);
constexpr QuinticWeights kQuinticAtHalf = QuinticBases(0.5);
constexpr QuinticWeights kQuinticAtThreeQuarters = QuinticBases(0.75);

struct Point {
    CurveSample s;
    // The piece from the point before in its run, when it was fitted already.
    std::optional<CubicHandles> piece;
};

class CurveRefiner {
public:
    // samples: how many the curve starts from (the output is reserved for them).
    CurveRefiner(const CurveReader& curve, double scale, double m, double n, std::size_t samples)
        : curve_(curve),
          tolerance_(kGraphCheckTolerancePt / scale),
          bound_(kGraphSplitBoundPt / scale),
          m_(m),
          n_(n)
    {
        run_.reserve(samples);
        out_.samples.reserve(samples);
        out_.pieces.reserve(samples);
    }

    void Walk(const std::vector<CurveSample>& given, const std::vector<SampleRun>& runs)
    {
        std::size_t next = 0;  // the first given sample not handled yet
        for (std::size_t r = 0; r < runs.size(); ++r) {
            auto first = static_cast<std::size_t>(runs[r].first);
            auto last = static_cast<std::size_t>(runs[r].last);
            Stretches(given, next, first);
            // Towards a pole or an undefined stretch, the samples beyond the window give way to
            // its edge, so that the branch ends at one height whatever the precision.
            const std::size_t start = first;
            const std::size_t end = last;
            if (start > 0)
                while (first < last && !InWindow(given[first].t)) ++first;
            if (end + 1 < given.size())
                while (last > first && !InWindow(given[last].t)) --last;
            if (start == 0) {
                Open(given[first]);
            } else if (start == next) {
                // A pole between the run before and this one.
                OpenTowards(given[first], PoleBetween(given[start - 1], given[start]));
            } else {
                OpenTowards(given[first], given[start - 1].t);
            }
            for (std::size_t i = first; i < last; ++i) Interval(given[i], given[i + 1]);
            if (end + 1 == given.size()) {
                Close();
            } else if (r + 1 < runs.size() &&
                       static_cast<std::size_t>(runs[r + 1].first) == end + 1) {
                CloseTowards(given[last], PoleBetween(given[end], given[end + 1]));
            } else {
                CloseTowards(given[last], given[end + 1].t);
            }
            next = end + 1;
        }
        Stretches(given, next, given.size());
    }

    RefinedCurve Take() { return std::move(out_); }

    // Whether sample i, at an end of the parameter range (outward: 1 the larger end, -1 the
    // smaller), runs off as at a pole in a coordinate (EndRunsOffAsAtPole, with the coordinate's
    // window): a range that stops just short of a pole ((t, 1/t) from 0.01) ends there as the
    // curve drawn to the pole does.
    bool RunsOffAtEnd(std::size_t i, int outward)
    {
        const double spacing = GraphWindowSpacing(m_, n_);
        for (std::size_t k = 0; k < curve_.coordinates.size(); ++k) {
            const FunctionValue v = curve_.coordinates[k].Sample(i);
            if (!IsPoleAtRangeEnd(v, spacing) && !RunsIntoPoleBeyondEnd(v, spacing, outward))
                continue;
            if (EndRunsOffAsAtPole(v, spacing, outward, Windows()[k])) return true;
        }
        return false;
    }

private:
    // Between undefined samples from..to - 1: where the middle of two of them is defined, the
    // stretch about it, each side up to its edge.
    void Stretches(const std::vector<CurveSample>& given, std::size_t from, std::size_t to)
    {
        for (std::size_t j = from; j + 1 < to; ++j) {
            if (IsApproxEqual(given[j].t, given[j + 1].t)) continue;
            const CurveSample middle = At((given[j].t + given[j + 1].t) / 2);
            if (!IsFinitePoint(middle.p)) continue;
            OpenTowards(middle, given[j].t);
            CloseTowards(middle, given[j + 1].t);
        }
    }

    // Where a coordinate has a pole between two finite samples (FindPoleBetween), if one does.
    std::optional<double> PoleOfACoordinate(const CurveSample& a, const CurveSample& b) const
    {
        for (const SampledFunction& c : curve_.coordinates) {
            const FunctionValue va = c.At(a.t);
            const FunctionValue vb = c.At(b.t);
            if (const std::optional<double> pole = FindPoleBetween(
                    {a.t, va.value, va.slope, va.second, b.t, vb.value, vb.slope, vb.second}, c))
                return pole;
        }
        return std::nullopt;
    }
    // The same where the samples' runs were cut at a pole: the middle when the search finds none.
    double PoleBetween(const CurveSample& a, const CurveSample& b) const
    {
        return PoleOfACoordinate(a, b).value_or((a.t + b.t) / 2);
    }

    // The curve at t, its direction from central differences of its points where the derivative
    // vanishes or is not finite (a cusp, the edge of a square root's domain).
    CurveSample At(double t) const
    {
        CurveSample s;
        s.t = t;
        s.p = curve_.point(t);
        s.d = curve_.direction(t);
        if (!IsFinitePoint(s.p)) return s;
        const bool stopped = IsApproxEqual(s.d.x, 0.0) && IsApproxEqual(s.d.y, 0.0);
        if (IsFinitePoint(s.d) && !stopped) {
            s.v1 = s.d;
            s.v2 = curve_.second(t);
            s.smooth = IsFinitePoint(s.v2);
            return s;
        }
        // Infinite components give the direction (the other components are negligible beside
        // them); else a difference towards a defined side.
        if (!std::isnan(s.d.x) && !std::isnan(s.d.y) && !stopped) {
            s.d = {std::isinf(s.d.x) ? std::copysign(1.0, s.d.x) : 0.0,
                   std::isinf(s.d.y) ? std::copysign(1.0, s.d.y) : 0.0};
            return s;
        }
        const double h = 1e-6 * std::max(1.0, std::fabs(t));
        for (const double step : {h, -h}) {
            const PlaneVector q = curve_.point(t + step);
            if (IsFinitePoint(q) && PlaneDistance(q, s.p) > 0.0) {
                s.d = {(q.x - s.p.x) / step, (q.y - s.p.y) / step};
                return s;
            }
        }
        return s;
    }

    // The coordinates' windows, read when they are first needed.
    const std::vector<GraphWindow>& Windows()
    {
        if (windows_.empty())
            for (const SampledFunction& c : curve_.coordinates)
                windows_.push_back(ComputeGraphWindow(m_, n_, c));
        return windows_;
    }

    bool InWindow(double t)
    {
        const std::vector<GraphWindow>& windows = Windows();
        for (std::size_t k = 0; k < windows.size(); ++k)
            if (!windows[k].Holds(curve_.coordinates[k].Value(t))) return false;
        return true;
    }

    bool Spend()
    {
        if (added_ >= kGraphRefinementBudget) return false;
        ++added_;
        return true;
    }

    // The sample nearest to `bad` between good and bad where the curve is still defined and
    // within its window; good itself when good lies outside the window already.
    CurveSample EdgeTowards(const CurveSample& good, double bad)
    {
        if (!Spend() || !InWindow(good.t)) return good;
        double in = good.t;
        PlaneVector inPoint = good.p;
        for (int step = 0; step < kEdgeSteps; ++step) {
            const double middle = in + (bad - in) / 2;
            if (middle == in || middle == bad) break;
            const PlaneVector p = curve_.point(middle);
            if (IsFinitePoint(p) && InWindow(middle)) {
                const bool settled = PlaneDistance(p, inPoint) <= bound_;
                in = middle;
                inPoint = p;
                if (settled) break;
            } else {
                bad = middle;
            }
        }
        if (in == good.t) return good;
        return At(in);
    }

    void Open(const CurveSample& a) { run_.assign(1, Point{a, std::nullopt}); }

    void Append(const CurveSample& b, const std::optional<CubicHandles>& piece = std::nullopt)
    {
        run_.push_back(Point{b, piece});
    }

    void Close()
    {
        if (run_.size() >= 2 && run_.back().s.t != run_.front().s.t) {
            const int first = static_cast<int>(out_.samples.size());
            for (std::size_t k = 0; k < run_.size(); ++k) {
                out_.samples.push_back(run_[k].s);
                out_.pieces.push_back({});
                if (k == 0 || IsApproxEqual(run_[k - 1].s.t, run_[k].s.t)) continue;
                out_.pieces[out_.pieces.size() - 2] =
                    run_[k].piece ? *run_[k].piece : Fit(run_[k - 1].s, run_[k].s);
            }
            out_.runs.push_back({first, static_cast<int>(out_.samples.size()) - 1});
        }
        run_.clear();
    }

    void CloseTowards(const CurveSample& a, double bad)
    {
        if (run_.empty()) Open(a);
        const CurveSample edge = EdgeTowards(a, bad);
        if (edge.t != a.t) Interval(a, edge);
        Close();
    }

    void OpenTowards(const CurveSample& b, double bad)
    {
        const CurveSample edge = EdgeTowards(b, bad);
        Open(edge);
        if (edge.t != b.t) Interval(edge, b);
    }

    void EndEntryBefore(const CurveSample& b)
    {
        Close();
        Open(b);
    }

    // The midpoint cubic from a to b, its middle on the curve at the middle parameter.
    CubicHandles Fit(const CurveSample& a, const CurveSample& b) const
    {
        const double tm = (a.t + b.t) / 2;
        const PlaneVector q = curve_.point(tm);
        const PlaneVector dm = curve_.direction(tm);
        return FitMidpointCubic(a.p, a.d, b.p, b.d, q, dm);
    }

    // Whether the point lies within the tolerance of the curve near parameter t (between lo and
    // hi): the curve's point at t, else the curve's point that Gauss-Newton steps from t reach.
    bool NearCurve(const PlaneVector& x, double t, double lo, double hi) const
    {
        return IsNearCurveAt(x, t, lo, hi, tolerance_, kProjectionSteps, curve_.point,
                             curve_.direction);
    }

    // Whether the piece follows the quintic of two smooth ends (QuinticPoint) within three
    // quarters of the tolerance at a quarter and three quarters, and the quintic the curve's
    // middle q within a quarter of it. The quintic's derivative is only read for a projection
    // step.
    bool FollowsQuintic(const CurveSample& a, const CurveSample& b, const PlaneVector& q,
                        const CubicSegment& piece) const
    {
        if (!a.smooth || !b.smooth) return false;
        const double h = b.t - a.t;
        if (PlaneDistance(QuinticPoint(a, b, h, kQuinticAtHalf), q) > tolerance_ / 4) return false;
        for (const auto& [s, bases] :
             {std::pair{0.25, &kQuinticAtQuarter}, std::pair{0.75, &kQuinticAtThreeQuarters}}) {
            const PlaneVector x{piece.PointX(s), piece.PointY(s)};
            double u = s;
            bool near = false;
            for (int step = 0; step <= kProjectionSteps && !near; ++step) {
                const PlaneVector e = QuinticPoint(a, b, h, step == 0 ? *bases : QuinticBases(u));
                near = PlaneDistance(x, e) <= 0.75 * tolerance_;
                if (near) break;
                const PlaneVector v1 = QuinticDerivative(a, b, h, u);
                const double speed = v1.x * v1.x + v1.y * v1.y;
                if (!(speed > 0.0)) break;
                u = std::clamp(u + ((x.x - e.x) * v1.x + (x.y - e.y) * v1.y) / speed, s - 0.125,
                               s + 0.125);
            }
            if (!near) return false;
        }
        return true;
    }

    // The quintic through a and b (values, first and second derivatives by t, h = b.t - a.t) at
    // s in [0, 1]: its point, and its derivative by s, each the sum of the six weighted values.
    static PlaneVector QuinticSum(const CurveSample& a, const CurveSample& b, const double (&w)[6])
    {
        const PlaneVector* v[6] = {&a.p, &a.v1, &a.v2, &b.p, &b.v1, &b.v2};
        PlaneVector e;
        for (int k = 0; k < 6; ++k) e = {e.x + w[k] * v[k]->x, e.y + w[k] * v[k]->y};
        return e;
    }
    // The point's weights at s (QuinticBases) scaled by the interval h.
    static PlaneVector QuinticPoint(const CurveSample& a, const CurveSample& b, double h,
                                    const QuinticWeights& c)
    {
        const double w[6] = {c[0], c[1] * h, c[2] * h * h / 2, c[3], c[4] * h, c[5] * h * h / 2};
        return QuinticSum(a, b, w);
    }
    static PlaneVector QuinticDerivative(const CurveSample& a, const CurveSample& b, double h,
                                         double s)
    {
        const double s2 = s * s, s3 = s2 * s, s4 = s3 * s;
        const double dw[6] = {-30 * s2 + 60 * s3 - 30 * s4,
                              (1 - 18 * s2 + 32 * s3 - 15 * s4) * h,
                              (2 * s - 9 * s2 + 12 * s3 - 5 * s4) * h * h / 2,
                              30 * s2 - 60 * s3 + 30 * s4,
                              (-12 * s2 + 28 * s3 - 15 * s4) * h,
                              (3 * s2 - 8 * s3 + 5 * s4) * h * h / 2};
        return QuinticSum(a, b, dw);
    }

    // The piece from a to b when it follows the curve: its points at a quarter, a half and three
    // quarters lie near the curve. Where the fitted piece does not, but the curve runs straight
    // from a to b (RunsAlong), the straight piece between them.
    std::optional<CubicHandles> Follows(const CurveSample& a, const CurveSample& b) const
    {
        const double tm = (a.t + b.t) / 2;
        const PlaneVector q = curve_.point(tm);
        if (!IsFinitePoint(q)) return std::nullopt;
        // Ends and middle at one point while the curve moves: the piece stands for a loop
        // (or several) that it cannot draw, whatever points of the loop it meets.
        if (PlaneDistance(a.p, b.p) <= tolerance_ && PlaneDistance(a.p, q) <= tolerance_ &&
            Travel(a, b, tm) / 4 > tolerance_)
            return std::nullopt;
        const PlaneVector dm = curve_.direction(tm);
        const CubicHandles h = FitMidpointCubic(a.p, a.d, b.p, b.d, q, dm);
        if (FitFollows(a, b, q, h)) return h;
        if (RunsAlong(a, b, q, dm)) return CubicHandles{a.p, b.p};
        return std::nullopt;
    }

    // Whether the fitted piece h from a to b (q: the curve's point at the middle parameter)
    // follows the curve.
    bool FitFollows(const CurveSample& a, const CurveSample& b, const PlaneVector& q,
                    const CubicHandles& h) const
    {
        const CubicSegment piece(a.p.x, a.p.y, h.p1.x, h.p1.y, h.p2.x, h.p2.y, b.p.x, b.p.y);
        // The fit puts the middle on the curve, except where it falls back on the straight
        // piece (parallel end and middle directions: (cos 3t, sin 3t) read at 0, pi and 2 pi
        // meets (1, 0), (-1, 0), (1, 0), all heading one way).
        if (PlaneDistance({piece.PointX(0.5), piece.PointY(0.5)}, q) > tolerance_) return false;
        if (FollowsQuintic(a, b, q, piece)) return true;
        // The projection stays within an eighth of the interval of the parameter the point
        // stands for: a point near another part of the curve (a closed curve's far side) is
        // not near the stretch the piece draws.
        const double reach = std::fabs(b.t - a.t) / 8;
        for (const double s : {0.25, 0.75}) {
            const double t = a.t + s * (b.t - a.t);
            if (!NearCurve({piece.PointX(s), piece.PointY(s)}, t, t - reach, t + reach))
                return false;
        }
        return true;
    }

    // Whether the curve runs straight from a to b (q and dm: its point and direction at the
    // middle parameter): where it moves at a, at the middle and at b, it heads towards b along
    // the chord (off it by no more than the tolerance over the chord's length), and its points
    // at a quarter, a half and three quarters lie within the tolerance of the chord, in order
    // from a to b. Such a curve is drawn by the straight piece, whatever its pace along the
    // line: the fit, whose middle must be the curve's, would otherwise halve a line run at a
    // changing pace (cos t along an axis, or a space curve a setting flattens onto a line) until
    // the paces agree, which on a long line spends the refinement's samples before its end.
    bool RunsAlong(const CurveSample& a, const CurveSample& b, const PlaneVector& q,
                   const PlaneVector& dm) const
    {
        const double length = PlaneDistance(a.p, b.p);
        if (!(length > tolerance_) || !std::isfinite(length)) return false;
        const PlaneVector along{(b.p.x - a.p.x) / length, (b.p.y - a.p.y) / length};
        // A direction read where the curve stands still (a turn) says nothing of the way on.
        const auto heads = [&](const PlaneVector& d) {
            if (!IsFinitePoint(d) || (IsApproxEqual(d.x, 0.0) && IsApproxEqual(d.y, 0.0)))
                return true;
            const double forward = Dot(d, along);
            return forward > 0.0 && std::fabs(Cross(along, d)) * length <= forward * tolerance_;
        };
        if ((a.smooth && !heads(a.v1)) || !heads(dm) || (b.smooth && !heads(b.v1))) return false;
        double reached = 0.0;
        for (const double s : {0.25, 0.5, 0.75}) {
            const PlaneVector p = s == 0.5 ? q : curve_.point(a.t + s * (b.t - a.t));
            if (!IsFinitePoint(p)) return false;
            const PlaneVector r{p.x - a.p.x, p.y - a.p.y};
            const double at = Dot(r, along);
            if (std::fabs(Cross(along, r)) > tolerance_ || at < reached - tolerance_ ||
                at > length + tolerance_)
                return false;
            reached = std::max(reached, at);
        }
        return true;
    }

    // How far the curve may travel from a to b as its speed at the ends and at the middle
    // parameter tm tells: the largest speed times the interval (speeds that are not finite,
    // at the edge of a square root's domain, are left out).
    double Travel(const CurveSample& a, const CurveSample& b, double tm) const
    {
        double travel = 0.0;
        for (const double t : {a.t, tm, b.t}) {
            const PlaneVector d = curve_.direction(t);
            const double speed = std::hypot(d.x, d.y);
            if (std::isfinite(speed)) travel = std::max(travel, speed * std::fabs(b.t - a.t));
        }
        return travel;
    }

    // Whether the curve from a to b (middle: its point at the middle parameter) stays within the
    // bound of a: its ends, its middle and its quarters lie there, and it does not move fast
    // enough to leave it in a quarter of the interval. A curve whose samples coincide while it
    // runs a loop between them (sin 3t, sin 2t over a whole period) is not short.
    bool IsShortStretch(const CurveSample& a, const CurveSample& b, const CurveSample& middle) const
    {
        if (!IsFinitePoint(middle.p) || PlaneDistance(a.p, b.p) > bound_ ||
            PlaneDistance(a.p, middle.p) > bound_)
            return false;
        for (const double s : {0.25, 0.75}) {
            const PlaneVector p = curve_.point(a.t + s * (b.t - a.t));
            if (!IsFinitePoint(p) || PlaneDistance(a.p, p) > bound_) return false;
        }
        return Travel(a, b, middle.t) / 4 <= bound_;
    }

    // The samples after a up to and including b (a ends the run, both defined).
    void Interval(const CurveSample& a, const CurveSample& b)
    {
        if (IsApproxEqual(a.t, b.t)) {
            Append(b);
            return;
        }
        if (const std::optional<CubicHandles> piece = Follows(a, b)) {
            Append(b, piece);
            return;
        }
        const double middleT = a.t + (b.t - a.t) / 2;
        if (middleT == a.t || middleT == b.t) {
            EndEntryBefore(b);
            return;
        }
        const CurveSample middle = At(middleT);
        if (IsShortStretch(a, b, middle)) {
            // A stretch shorter than the bound (a cusp closed in on): drawn as it is.
            Append(b);
            return;
        }
        if (const std::optional<double> pole = PoleOfACoordinate(a, b)) {
            CloseTowards(a, *pole);
            OpenTowards(b, *pole);
            return;
        }
        if (!Spend()) {
            out_.cut = true;
            EndEntryBefore(b);
            return;
        }
        if (!IsFinitePoint(middle.p)) {
            CloseTowards(a, middleT);
            OpenTowards(b, middleT);
            return;
        }
        Interval(a, middle);
        Interval(middle, b);
    }

    const CurveReader& curve_;
    double tolerance_;
    double bound_;
    double m_;
    double n_;
    std::vector<GraphWindow> windows_;
    int added_ = 0;
    std::vector<Point> run_;
    RefinedCurve out_;
};

}  // namespace

RefinedCurve RefineCurveSamples(const std::vector<CurveSample>& samples, const CurveReader& curve,
                                double scale, double m, double n)
{
    if (samples.empty()) return {};
    double s = std::fabs(scale);
    if (!(s > 0.0) || !std::isfinite(s)) s = 1.0;
    std::vector<double> t(samples.size()), u(samples.size()), v(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        t[i] = samples[i].t;
        u[i] = samples[i].p.x;
        v[i] = samples[i].p.y;
    }
    CurveRefiner refiner(curve, s, m, n, samples.size());
    // An end that runs off as at a pole is walked as one: undefined, the run before it ending
    // where the curve leaves its window.
    std::vector<CurveSample> given;
    const std::size_t last = samples.size() - 1;
    for (const std::size_t i : {std::size_t{0}, last}) {
        if (last == 0 || !IsFinitePoint(samples[i].p)) continue;
        const int outward = (samples[i].t > samples[last - i].t) ? 1 : -1;
        if (!refiner.RunsOffAtEnd(i, outward)) continue;
        if (given.empty()) given = samples;
        given[i].p = {std::nan(""), std::nan("")};
        u[i] = v[i] = std::nan("");
    }
    const std::vector<CurveSample>& walked = given.empty() ? samples : given;
    const std::vector<SampleRun> runs = CutRunsAtPoles(
        FindFiniteSampleRuns(u, v, static_cast<int>(samples.size()) - 1), t, curve.coordinates);
    refiner.Walk(walked, runs);
    return refiner.Take();
}
