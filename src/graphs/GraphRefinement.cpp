#include "graphs/GraphRefinement.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

#include "geometry/CubicSegment.h"
#include "geometry/Tolerance.h"
#include "graphs/GraphWindow.h"

namespace {

// Bisection steps that look for where the function leaves its domain or its window.
constexpr int kEdgeSteps = 64;
// How many times the halves of a stretch between undefined samples are looked at again where its
// middle is undefined too.
constexpr int kInsideDepth = 3;
// Halvings that follow the function across a point's height (a crossing or a jump), and how
// many of the last must each narrow its values by a quarter where the digits run out before the
// values come within the tolerance.
constexpr int kCrossingSteps = 60;
constexpr int kNarrowingHalvings = 4;
// The part of a value that its rounding may change (64 units in the last place).
constexpr double kValueDigits = 64 * 2.220446049250313e-16;
// The limits of an undefined point are read from this part of the spacing to its neighbours
// inwards (SideLimit).
constexpr double kLimitReach = 0.125;
// Its derivatives come from values this part of the spacing away.
constexpr double kDifferenceStep = 1e-3;
// Limits closer than this (document points) are equal: the point is removable.
constexpr double kLimitTolerancePt = 0.01;

// One sample: abscissa, value, slope and second derivative; `kept` for the samples the graph
// started from and the edges found towards a pole or the edge of the domain, which are never
// left out.
struct Sample {
    Sample(double atX, double value, double slope, double second, bool keep = false)
        : x(atX), y(value), s(slope), c(second), kept(keep)
    {}

    double x = 0.0;
    double y = 0.0;
    double s = 0.0;
    double c = 0.0;
    bool kept = false;
    // The piece from the sample before in its run, when it was fitted already.
    std::optional<CubicHandles> piece;
};

Sample MakeSample(double x, const FunctionValue& v) { return {x, v.value, v.slope, v.second}; }

bool IsFiniteSample(const Sample& a) { return std::isfinite(a.y); }

GraphInterval Between(const Sample& a, const Sample& b)
{
    return {a.x, a.y, a.s, a.c, b.x, b.y, b.s, b.c};
}

// Whether the segment's abscissa never turns back between its ends (x0 < x1): the derivative of
// x, 3 (d0 (1 - t)^2 + 2 d1 (1 - t) t + d2 t^2), stays at or above 0.
bool RunsForward(double x0, double p1, double p2, double x1)
{
    const double d0 = p1 - x0, d1 = p2 - p1, d2 = x1 - p2;
    return d0 >= 0.0 && d2 >= 0.0 && (d1 >= 0.0 || d1 * d1 <= d0 * d2);
}

// An undefined abscissa x (0/0) where the function's limits from both sides agree (SideLimit,
// read from kLimitReach of the spacing inwards, within `tolerance` of each other). A corner copy
// (side -1 the first, 1 the second) takes its own side's limit and derivatives; any other
// sample takes the mean limit, and a slope and second derivative from central differences of
// the values kDifferenceStep of the spacing away (the derivative formulas lose their digits
// next to 0/0).
std::optional<Sample> RemovablePoint(const SampledFunction& f, double x, double spacing, int side,
                                     double tolerance)
{
    const double reach = kLimitReach * spacing;
    const std::optional<double> fromLeft = SideLimit(f, x, -reach, tolerance);
    if (!fromLeft) return std::nullopt;
    const std::optional<double> fromRight = SideLimit(f, x, reach, tolerance);
    if (!fromRight || std::fabs(*fromLeft - *fromRight) > tolerance) return std::nullopt;
    const double d = kDifferenceStep * spacing;
    if (side != 0) {
        const FunctionValue near = f.At(x + side * d);
        return Sample{x, side < 0 ? *fromLeft : *fromRight, near.slope, near.second};
    }
    const double l1 = f.Value(x - d), r1 = f.Value(x + d);
    const double l2 = f.Value(x - 2 * d), r2 = f.Value(x + 2 * d);
    return Sample{x, (*fromLeft + *fromRight) / 2, (8 * (r1 - l1) - (r2 - l2)) / (12 * d),
                  ((r2 + l2) - (r1 + l1)) / (3 * d * d)};
}

class Refiner {
public:
    // The window is that of f over [lo, hi] (read when it is first needed); samples: how many
    // the graph starts from (the output's arrays are reserved for them).
    Refiner(const SampledFunction& f, double unit, ExprNode* expr, ExprNode* exprDerivative,
            double lo, double hi, std::size_t samples, const GraphBranches* branches)
        : branches_(branches),
          endsKnown_(branches != nullptr),
          f_(f),
          expr_(expr),
          exprDerivative_(exprDerivative),
          unit_(unit),
          tolerance_(kGraphCheckTolerancePt / unit),
          bound_(kGraphSplitBoundPt / unit),
          limitTolerance_(kLimitTolerancePt / unit),
          lo_(lo),
          hi_(hi)
    {
        run_.reserve(samples);
        for (std::vector<double>* a : {&out_.x, &out_.y, &out_.yd, &out_.ydd}) a->reserve(samples);
        out_.pieces.reserve(samples);
    }

    // Walks the given samples (rising) in their runs: runs of finite samples, cut at the poles
    // between two samples.
    void Walk(const std::vector<Sample>& samples, const std::vector<SampleRun>& runs)
    {
        // What lies between a run and the next: the pole between two finite samples where the
        // runs meet, else the undefined samples (or samples on a pole) between them.
        std::vector<std::optional<double>> poles(runs.size());
        for (std::size_t r = 0; r + 1 < runs.size(); ++r) {
            if (runs[r].last + 1 != runs[r + 1].first) continue;
            const Sample& a = samples[static_cast<std::size_t>(runs[r].last)];
            const Sample& b = samples[static_cast<std::size_t>(runs[r + 1].first)];
            poles[r] = FindPoleBetween(Between(a, b), f_).value_or((a.x + b.x) / 2);
        }
        for (std::size_t r = 0; r < runs.size(); ++r) {
            const auto first = static_cast<std::size_t>(runs[r].first);
            const auto last = static_cast<std::size_t>(runs[r].last);
            if (first == 0)
                Open(samples[first]);
            else
                OpenTowards(samples[first],
                            r > 0 && poles[r - 1] ? *poles[r - 1] : samples[first - 1].x);
            for (std::size_t i = first; i < last; ++i) {
                // A sample whose value was mended on the way (Mended) goes on as mended.
                if (!run_.empty() && run_.back().x == samples[i].x &&
                    run_.back().y != samples[i].y) {
                    const Sample mended = run_.back();
                    Interval(mended, samples[i + 1]);
                } else {
                    Interval(samples[i], samples[i + 1]);
                }
            }
            if (last + 1 == samples.size())
                Close();
            else
                CloseTowards(samples[last], poles[r] ? *poles[r] : samples[last + 1].x);
        }
    }

    RefinedSamples Take() { return std::move(out_); }
    // The branches this walk read, when it read them itself.
    std::optional<GraphBranches> TakeBranches() { return std::move(ownBranches_); }

private:
    // The graph's branches and windows, read when they are first needed.
    const GraphBranches& Branches()
    {
        if (branches_ == nullptr) {
            ownBranches_ = ComputeGraphBranches(lo_, hi_, f_, unit_);
            branches_ = &*ownBranches_;
        }
        return *branches_;
    }
    const GraphWindow& WindowAt(double x) { return Branches().WindowAt(x); }
    bool InWindow(double x, double y) { return WindowAt(x).Holds(y); }
    bool InWindow(const Sample& a) { return InWindow(a.x, a.y); }

    // Counts a sample the checks add; false when the budget is spent.
    bool Spend()
    {
        if (added_ >= kGraphRefinementBudget) return false;
        ++added_;
        return true;
    }

    void Open(const Sample& a)
    {
        run_.assign(1, a);
        headBeyond_ = false;
    }

    // Adds b to the run, with the piece from the run's last sample when it was fitted.
    void Append(const Sample& b, const std::optional<CubicHandles>& piece = std::nullopt)
    {
        run_.push_back(b);
        run_.back().piece = piece;
    }

    // Ends the current run: its ends drawn back into the window (below), then kept when it
    // joins two abscissae.
    void Close()
    {
        TrimTail(tailBeyond_);
        TrimHead(headBeyond_);
        tailBeyond_ = false;
        headBeyond_ = false;
        if (!run_.empty()) Coarsen();
        if (run_.size() >= 2 && run_.back().x != run_.front().x) {
            const int first = static_cast<int>(out_.x.size());
            for (std::size_t k = 0; k < run_.size(); ++k) {
                const Sample& a = run_[k];
                out_.x.push_back(a.x);
                out_.y.push_back(a.y);
                out_.yd.push_back(a.s);
                out_.ydd.push_back(a.c);
                out_.pieces.push_back({});
                if (k == 0 || IsApproxEqual(run_[k - 1].x, a.x)) continue;
                out_.pieces[out_.pieces.size() - 2] =
                    a.piece
                        ? *a.piece
                        : FitGraphInterval(Between(run_[k - 1], a), expr_, exprDerivative_, roots_);
            }
            out_.runs.push_back({first, static_cast<int>(out_.x.size()) - 1});
        }
        run_.clear();
    }

    // Drops every added sample whose neighbours are joined by a piece that follows the
    // function without it: the halving that found a jump or an edge leaves a ladder of short
    // pieces on its way, which one piece draws as well.
    void Coarsen()
    {
        if (std::all_of(run_.begin(), run_.end(), [](const Sample& a) { return a.kept; })) return;
        std::vector<Sample> kept{run_.front()};
        for (std::size_t k = 1; k + 1 < run_.size(); ++k) {
            if (!run_[k].kept && !IsApproxEqual(kept.back().x, run_[k + 1].x)) {
                if (const std::optional<CubicHandles> piece = Follows(kept.back(), run_[k + 1])) {
                    run_[k + 1].piece = piece;
                    continue;
                }
            }
            kept.push_back(run_[k]);
        }
        kept.push_back(run_.back());
        run_.assign(kept.begin(), kept.end());
    }

    // The samples the checks added at the end of the run outside the window (running towards a
    // singularity that the pole search does not find) give way to the window's edge. With
    // `all` (the run ends towards a pole or an unbounded edge) every sample outside it there
    // goes, the given ones too, and a run with none within it goes whole. The edge is found
    // between two samples of the run, where the function was followed already.
    void TrimTail(bool all)
    {
        std::optional<double> outside;
        const std::size_t least = all ? 0 : 1;
        while (run_.size() > least && (all || !run_.back().kept) && !InWindow(run_.back())) {
            outside = run_.back().x;
            run_.pop_back();
        }
        if (run_.empty() || !outside) return;
        const Sample keep = run_.back();
        const Sample edge = WindowEdge(keep, *outside);
        if (edge.x != keep.x) Settle(keep, edge);
    }

    // The same at the start of the run.
    void TrimHead(bool all)
    {
        std::size_t k = 0;
        while (k < run_.size() && (all || (k + 1 < run_.size() && !run_[k].kept)) &&
               !InWindow(run_[k]))
            ++k;
        if (k == run_.size()) run_.clear();
        if (k == 0 || run_.empty()) return;
        std::vector<Sample> rest(run_.begin() + static_cast<std::ptrdiff_t>(k), run_.end());
        const Sample edge = WindowEdge(rest.front(), run_[k - 1].x);
        run_.assign(1, edge);
        if (edge.x != rest.front().x) Settle(edge, rest.front());
        run_.insert(run_.end(), rest.begin() + 1, rest.end());
    }

    // The samples after a up to b of a piece within a stretch that was followed already, where
    // nothing is cut.
    void Settle(const Sample& a, const Sample& b)
    {
        settling_ = true;
        Interval(a, b);
        settling_ = false;
    }

    // The point nearest to `bad` between a sample (good) and bad that bisection down to the
    // split bound (or `bound`) finds `within`: good itself when good is not, when there is none or
    // when the budget is spent. `cut` is set to where the bisection ended on the far side.
    template <typename Within>
    Sample Bisect(const Sample& good, double bad, Within within, double* cut = nullptr,
                  std::optional<double> bound = std::nullopt)
    {
        if (cut != nullptr) *cut = bad;
        if (!within(good.y) || !Spend()) return good;
        const double narrowest = bound.value_or(bound_);
        double in = good.x;
        for (int step = 0; step < kEdgeSteps && std::fabs(bad - in) > narrowest; ++step) {
            const double middle = in + (bad - in) / 2;
            if (middle == in || middle == bad) break;
            if (within(f_.Value(middle)))
                in = middle;
            else
                bad = middle;
        }
        if (cut != nullptr) *cut = bad;
        if (in == good.x) return good;
        Sample edge = MakeSample(in, f_.At(in));
        edge.kept = true;
        return edge;
    }

    // The last point within the window from good towards bad (the window's edge).
    Sample WindowEdge(const Sample& good, double bad)
    {
        const GraphWindow& window = WindowAt(good.x);
        return Bisect(good, bad, [&](double y) { return window.Holds(y); });
    }

    // Where a branch from `good` towards `bad` (undefined, on a pole or past one) stops being
    // defined, down to the digits of the abscissae (ln x is still -18 within 1e-8 of 0): the
    // last defined point found (good when there is none), whether the function is unbounded
    // there (its value beyond the window) and where the bisection ended.
    struct Reach {
        Sample edge;
        bool unbounded = false;
        double cut = 0.0;
    };
    Reach ReachTowards(const Sample& good, double bad)
    {
        Reach r{good};
        r.edge = Bisect(
            good, bad, [](double y) { return std::isfinite(y); }, &r.cut, 0.0);
        r.unbounded = !InWindow(r.edge);
        // A branch's end is where the branch stops, however far the function stays defined
        // beyond it (ln x over (-5, 100), read towards the sample left of 0, which the precision
        // moves, would stop where the halving towards that point happened to).
        if (IsBranchEnd(good.x, bad)) {
            r.edge = good;
            r.unbounded = true;
        }
        return r;
    }

    // Where the branch stopped short of `bad` (a pole or an undefined point between the two),
    // the stretch beyond is looked at as between two undefined samples: its middle, when
    // defined, is drawn as a branch of its own towards both ends (x / ln x over (0, 1) when the
    // samples lie beyond 1). Not again from within such a branch.
    void LookBetween(double from, double to)
    {
        if (lookingBetween_ || std::fabs(to - from) <= bound_) return;
        const double lo = std::min(from, to), hi = std::max(from, to);
        const double x = lo + (hi - lo) / 2;
        const FunctionValue v = f_.At(x);
        if (!std::isfinite(v.value) || !Spend()) return;
        Sample middle = MakeSample(x, v);
        middle.kept = true;
        lookingBetween_ = true;
        OpenTowards(middle, lo);
        CloseTowards(middle, hi);
        lookingBetween_ = false;
    }

    // Whether x is the end of a branch that the samples hold (ApplyBranchEnds), one that faces
    // `towards` where that is given.
    bool IsBranchEnd(double x, std::optional<double> towards = std::nullopt) const
    {
        return endsKnown_ && std::any_of(branches_->ends.begin(), branches_->ends.end(),
                                         [&](const GraphBranchEnd& e) {
                                             return e.end == x &&
                                                    (!towards || (e.edge - x) * (*towards - x) > 0);
                                         });
    }

    // Where a branch from `good` towards an unbounded edge or pole (`last`, its last defined point)
    // ends: where it leaves the window. Where that lies within the split bound of the edge (ln x
    // at 0 leaves it at 1e-9), one split bound short of the edge, at one height whatever the
    // precision.
    Sample BranchEnd(const Sample& good, const Sample& last)
    {
        if (IsBranchEnd(good.x)) return good;
        const Sample edge = WindowEdge(good, last.x);
        if (edge.x == good.x || std::fabs(last.x - edge.x) > 2 * bound_) return edge;
        const double x = last.x + (good.x < last.x ? -bound_ : bound_);
        if ((x - good.x) * (last.x - x) <= 0.0) return edge;
        const FunctionValue v = f_.At(x);
        if (!InWindow(x, v.value)) return edge;
        Sample end = MakeSample(x, v);
        end.kept = true;
        return end;
    }

    // Ends the current run towards `bad` after its last sample a: up to the edge of the domain
    // where the function stays bounded there, else up to where it leaves the window (the
    // samples beyond it at this end left out).
    void CloseTowards(const Sample& a, double bad)
    {
        const Reach r = ReachTowards(a, bad);
        const Sample edge = r.unbounded ? BranchEnd(a, r.edge) : r.edge;
        // The halving between a and the edge ends the run at any pole the bisection passed.
        if (edge.x != a.x) Interval(a, edge);
        tailBeyond_ = r.unbounded;
        Close();
        // A last sample beyond the window leaves the stretch up to the edge unseen (the branch
        // of tan x between two samples on either side of it).
        if (r.unbounded && !InWindow(a)) LookBetween(a.x, r.edge.x);
        LookBetween(r.cut, bad);
    }

    // Starts a run towards `bad` before sample b: as CloseTowards, the other way.
    void OpenTowards(const Sample& b, double bad)
    {
        const Reach r = ReachTowards(b, bad);
        LookBetween(bad, r.cut);
        if (r.unbounded && !InWindow(b)) LookBetween(r.edge.x, b.x);
        const Sample edge = r.unbounded ? BranchEnd(b, r.edge) : r.edge;
        Open(edge);
        headBeyond_ = r.unbounded;
        if (edge.x != b.x) Interval(edge, b);
    }

    // Whether the point lies near the function's graph: the function passes through it
    // vertically within the tolerance, or crosses its height within the tolerance to one side.
    // A crossing is followed by halving until the values on its two sides lie within the
    // tolerance of each other (the point is then within the tolerance of one of them in x and
    // in y), or, where the abscissae run out of digits first, until the halvings narrow the
    // values as a continuous function's do; at a jump they never do, and there is no crossing.
    bool NearGraph(const PlaneVector& p) const
    {
        const double v = f_.Value(p.x);
        if (!std::isfinite(v)) return false;
        // Far beyond any page (e^{1/x} next to 0) the values' own rounding exceeds the tolerance.
        const double tolerance = std::max(tolerance_, kValueDigits * std::fabs(v));
        if (std::fabs(p.y - v) <= tolerance) return true;
        for (const double side : {-tolerance_, tolerance_}) {
            double near = p.x, far = p.x + side;
            double atNear = v, atFar = f_.Value(far);
            if (!std::isfinite(atFar) || (atFar - p.y) * (atNear - p.y) > 0.0) continue;
            if (atFar == p.y) return true;
            double gap = std::fabs(atFar - atNear);
            int narrowing = 0;  // halvings in a row that narrowed the values by a quarter
            for (int step = 0; step < kCrossingSteps && gap > tolerance; ++step) {
                const double middle = near + (far - near) / 2;
                if (middle == near || middle == far) break;
                const double atMiddle = f_.Value(middle);
                if (!std::isfinite(atMiddle)) break;
                if (atMiddle == p.y) return true;
                if ((atMiddle - p.y) * (atNear - p.y) > 0.0) {
                    near = middle;
                    atNear = atMiddle;
                } else {
                    far = middle;
                    atFar = atMiddle;
                }
                const double narrower = std::fabs(atFar - atNear);
                narrowing = narrower <= 0.75 * gap ? narrowing + 1 : 0;
                gap = narrower;
            }
            if (gap <= tolerance || narrowing >= kNarrowingHalvings) return true;
        }
        return false;
    }

    // The piece fitted from a to b when it follows the function: it runs forward in x, and its
    // points at a third and two thirds lie near the graph (NearGraph); a piece whose handles
    // reach beyond its ends' values (a turn between the samples, or a handle thrown far by a
    // steep tangent) also at a sixth, a half and five sixths and where its ordinate turns (a
    // crest or trough of the piece that overshoots the function's). None when it does not.
    std::optional<CubicHandles> Follows(const Sample& a, const Sample& b) const
    {
        const CubicHandles h = FitGraphInterval(Between(a, b), expr_, exprDerivative_, roots_);
        if (!RunsForward(a.x, h.p1.x, h.p2.x, b.x)) return std::nullopt;
        const CubicSegment piece(a.x, a.y, h.p1.x, h.p1.y, h.p2.x, h.p2.y, b.x, b.y);
        const auto near = [&](double t) { return NearGraph({piece.PointX(t), piece.PointY(t)}); };
        for (const double t : {1.0 / 3.0, 2.0 / 3.0})
            if (!near(t)) return std::nullopt;
        const double low = std::min(a.y, b.y) - tolerance_;
        const double high = std::max(a.y, b.y) + tolerance_;
        const bool turns = std::min(h.p1.y, h.p2.y) < low || std::max(h.p1.y, h.p2.y) > high;
        if (turns) {
            for (const double t : {1.0 / 6.0, 0.5, 5.0 / 6.0})
                if (!near(t)) return std::nullopt;
            double crests[2];
            const int count = TurningParameters(a.y, h.p1.y, h.p2.y, b.y, crests);
            for (int k = 0; k < count; ++k)
                if (!near(crests[k])) return std::nullopt;
        }
        return h;
    }

    // A sample within a few units in the last place of a removable point, whose value the
    // rounding lost ((e^x - 1) / x is 0 at 5.6e-17): its limit there, where the limits from both
    // sides agree and differ from its value. None elsewhere.
    std::optional<Sample> Mended(const Sample& a)
    {
        const double spacing = (hi_ - lo_) / kGraphWindowIntervals;
        if (!(spacing > 0.0)) return std::nullopt;
        const std::optional<Sample> limit = RemovablePoint(f_, a.x, spacing, 0, limitTolerance_);
        if (!limit || std::fabs(limit->y - a.y) <= limitTolerance_) return std::nullopt;
        Sample mended = *limit;
        mended.kept = a.kept;
        return mended;
    }

    // The entry ends after the run's last sample and the next begins at b; within a stretch
    // followed already (settling), b only follows.
    void EndEntryBefore(const Sample& b)
    {
        if (settling_) {
            Append(b);
            return;
        }
        CutBefore(b);
    }

    // The entry ends after the run's last sample and the next begins at b. A cut with both sides
    // beyond the window lies on the flank of a branch that grows without bound (its pieces lose
    // their digits there): both sides end at the window as towards a pole.
    void CutBefore(const Sample& b)
    {
        const bool beyond = !run_.empty() && !InWindow(run_.back()) && !InWindow(b);
        tailBeyond_ = tailBeyond_ || beyond;
        Close();
        Open(b);
        headBeyond_ = beyond;
    }

    // The samples after a up to and including b (a ends the run, both finite): the piece
    // between them when it follows the function, else its halves.
    void Interval(const Sample& a, const Sample& b)
    {
        if (IsApproxEqual(a.x, b.x) && !settling_ && std::fabs(b.y - a.y) > limitTolerance_) {
            // A corner pair whose copies part: a jump, where the entry ends.
            CutBefore(b);
            return;
        }
        if (IsApproxEqual(a.x, b.x)) {
            Append(b);
            return;
        }
        if (const std::optional<CubicHandles> piece = Follows(a, b)) {
            Append(b, piece);
            return;
        }
        if (std::fabs(b.x - a.x) <= bound_) {
            if (!settling_) {
                if (const std::optional<Sample> mended = Mended(b)) {
                    Interval(a, *mended);
                    return;
                }
                if (run_.size() == 1 && run_.back().x == a.x) {
                    if (const std::optional<Sample> mended = Mended(a)) {
                        run_.back() = *mended;
                        Interval(*mended, b);
                        return;
                    }
                }
            }
            // No piece follows the function here (a jump, a logarithmic singularity).
            EndEntryBefore(b);
            return;
        }
        if (!settling_) {
            if (const std::optional<double> pole = FindPoleBetween(Between(a, b), f_)) {
                CloseTowards(a, *pole);
                OpenTowards(b, *pole);
                return;
            }
        }
        // Past the budget a piece that does not follow is not drawn.
        if (!Spend()) {
            EndEntryBefore(b);
            return;
        }
        const double x = a.x + (b.x - a.x) / 2;
        Sample middle = MakeSample(x, f_.At(x));
        if (!IsFiniteSample(middle)) {
            const std::optional<Sample> limit =
                RemovablePoint(f_, x, b.x - a.x, 0, limitTolerance_);
            if (!limit) {
                if (settling_) {
                    Append(b);
                    return;
                }
                CloseTowards(a, x);
                OpenTowards(b, x);
                return;
            }
            middle = *limit;
        }
        Interval(a, middle);
        Interval(middle, b);
    }

    const GraphBranches* branches_ = nullptr;
    std::optional<GraphBranches> ownBranches_;
    // Whether the samples hold the branches' ends already (ApplyBranchEnds).
    bool endsKnown_ = false;
    const SampledFunction& f_;
    ExprNode* expr_;
    ExprNode* exprDerivative_;
    double unit_;
    double tolerance_;
    double bound_;
    double limitTolerance_;
    double lo_;
    double hi_;
    // Whether the current run's ends run towards a pole or an unbounded edge.
    bool headBeyond_ = false;
    bool tailBeyond_ = false;
    bool lookingBetween_ = false;
    int added_ = 0;
    bool settling_ = false;
    std::vector<Sample> run_;
    RefinedSamples out_;
    // The fit's polynomial roots, kept from one piece to the next.
    mutable RootList roots_;
};

// Looks at the middle of the stretch between two undefined samples (or samples on a pole),
// rising: where the function is defined there, the middle is a sample; where it is not, the
// halves are looked at the same way, `depth` times more, with the middle between them kept as
// the undefined sample that parts them (cot x over (0, 2 pi) at precision 1: pi / 2 and
// 3 pi / 2, parted by pi). Appends what it finds, in order; nothing when no middle is defined.
void LookInside(const SampledFunction& f, double lo, double hi, int depth, std::vector<Sample>& out)
{
    const double x = lo + (hi - lo) / 2;
    if (IsApproxEqual(lo, x) || IsApproxEqual(x, hi)) return;
    const FunctionValue v = f.At(x);
    if (std::isfinite(v.value) && !IsPoleSample(v.value, v.slope, v.second, x - lo)) {
        out.emplace_back(x, v.value, v.slope, v.second, true);
        return;
    }
    if (depth == 0) return;
    const std::size_t before = out.size();
    LookInside(f, lo, x, depth - 1, out);
    const std::size_t left = out.size();
    LookInside(f, x, hi, depth - 1, out);
    if (out.size() == before) return;
    const double undefined = std::isnan(v.value)
                                 ? v.value
                                 : std::copysign(std::numeric_limits<double>::infinity(), v.value);
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(left),
               Sample{x, undefined, v.slope, v.second, true});
}

// Gives the samples (rising) the ends of the branches: towards each pole or unbounded edge the
// samples between the branch's end and the edge are left out, the end is a sample, and a
// sample that is not finite stands at the edge (one the samples hold, else one added there),
// so that the branch ends where the branches say whatever the precision.
void ApplyBranchEnds(std::vector<Sample>& samples, const GraphBranches& branches,
                     const SampledFunction& f)
{
    // The first sample at or after x.
    const auto at = [&](double x) {
        return std::lower_bound(samples.begin(), samples.end(), x,
                                [](const Sample& a, double v) { return a.x < v; });
    };
    for (const GraphBranchEnd& e : branches.ends) {
        const double lo = std::min(e.edge, e.end), hi = std::max(e.edge, e.end);
        std::erase_if(samples, [&](const Sample& a) {
            return (a.x > lo && a.x < hi) || (std::isfinite(a.y) && IsApproxEqual(a.x, e.end));
        });
        Sample end = MakeSample(e.end, f.At(e.end));
        end.kept = true;
        const auto placed = samples.insert(at(e.end), end);
        // The sample next to the end on the edge's side.
        const auto beyond = e.side > 0
                                ? (placed == samples.begin() ? samples.end() : std::prev(placed))
                                : std::next(placed);
        if (beyond != samples.end() && !std::isfinite(beyond->y)) continue;
        const Sample edge{e.edge, std::numeric_limits<double>::infinity(), 0.0, 0.0, true};
        samples.insert(e.side > 0 ? placed : std::next(placed), edge);
    }
    // A cap's turn is a sample: a piece across it would round off its narrow crest (the cap of
    // 1/(x^2 - 0.01) is 0.04 wide and 4 tall) and pass beside the turn.
    for (const GraphBranchCap& cap : branches.caps) {
        const auto next = at(cap.turn);
        if ((next != samples.end() && IsApproxEqual(next->x, cap.turn)) ||
            (next != samples.begin() && IsApproxEqual(std::prev(next)->x, cap.turn)))
            continue;
        Sample turn = MakeSample(cap.turn, f.At(cap.turn));
        if (!IsFiniteSample(turn)) continue;
        turn.kept = true;
        samples.insert(next, turn);
    }
}

// The samples in reverse order, the runs and pieces with them.
void Reverse(RefinedSamples& r)
{
    for (std::vector<double>* a : {&r.x, &r.y, &r.yd, &r.ydd}) std::reverse(a->begin(), a->end());
    // The piece from sample i to i + 1 runs from the other end, after sample n - 1 - i, where n
    // is the sample count.
    std::reverse(r.pieces.begin(), r.pieces.end());
    if (!r.pieces.empty()) {
        std::rotate(r.pieces.begin(), r.pieces.begin() + 1, r.pieces.end());
        for (CubicHandles& h : r.pieces) std::swap(h.p1, h.p2);
    }
    const int last = static_cast<int>(r.x.size()) - 1;
    for (SampleRun& run : r.runs) run = {last - run.last, last - run.first};
    std::reverse(r.runs.begin(), r.runs.end());
}

}  // namespace

std::optional<double> SideLimit(const SampledFunction& f, double x, double reach, double tolerance)
{
    if (!std::isfinite(x) || !std::isfinite(reach) || reach == 0.0) return std::nullopt;
    // Nearer to x than this the values have lost too many digits to cancellation (1 - cos x
    // rounds to 0 next to 0): no distance read is smaller, and a reach too short for all the
    // levels above it is lengthened.
    const double nearest = kSideLimitNearest * std::max(1.0, std::fabs(x));
    const double shortest = std::ldexp(nearest, kSideLimitLevels - 1);
    if (std::fabs(reach) < shortest) reach = std::copysign(shortest, reach);
    for (int attempt = 0; attempt < kSideLimitAttempts && std::fabs(reach) >= shortest;
         ++attempt, reach *= kSideLimitShrink) {
        // Richardson's table over the distances reach, reach / 2, ...: row k holds the values
        // extrapolated from the distances down to reach / 2^k, column m with the terms up to h^m
        // taken out.
        double row[kSideLimitOrder + 1] = {};
        double estimates[kSideLimitLevels];
        bool defined = true;
        for (int k = 0; k < kSideLimitLevels && defined; ++k) {
            const double v = f.Value(x + std::ldexp(reach, -k));
            if (!std::isfinite(v)) {
                defined = false;
                break;
            }
            double previous = row[0];
            row[0] = v;
            const int order = std::min(k, kSideLimitOrder);
            for (int m = 1; m <= order; ++m) {
                const double before = row[m];
                row[m] = row[m - 1] + (row[m - 1] - previous) / (std::ldexp(1.0, m) - 1);
                previous = before;
            }
            estimates[k] = row[order];
        }
        if (!defined) continue;
        // Settled: the last estimates agree within the tolerance.
        bool settled = true;
        for (int k = kSideLimitLevels - kSideLimitSettled; k < kSideLimitLevels; ++k)
            settled = settled && std::fabs(estimates[k] - estimates[k - 1]) <= tolerance;
        if (settled) return estimates[kSideLimitLevels - 1];
    }
    // No extrapolation settles (x sin (1/x) at 0 swings too fast for it): the values themselves
    // at the nearest distances, where they meet within the tolerance.
    const double side = std::copysign(nearest, reach);
    const double at = f.Value(x + side);
    if (!std::isfinite(at)) return std::nullopt;
    for (int k = 1; k < kSideLimitSettled; ++k) {
        const double v = f.Value(x + std::ldexp(side, k));
        if (!std::isfinite(v) || std::fabs(v - at) > tolerance) return std::nullopt;
    }
    return at;
}

RefinedSamples RefineGraphSamples(const std::vector<double>& x, const std::vector<double>& y,
                                  const std::vector<double>& yd, const std::vector<double>& ydd,
                                  int n, const SampledFunction& f, double unit, ExprNode* expr,
                                  ExprNode* exprDerivative)
{
    const std::size_t count = SampleCount(n, {&x, &y, &yd, &ydd});
    if (count == 0) return {};
    double scale = std::fabs(unit);
    if (!(scale > 0.0) || !std::isfinite(scale)) scale = 1.0;
    if (expr == nullptr || exprDerivative == nullptr) expr = exprDerivative = nullptr;

    // The samples in rising order: a set given from its larger end is reversed, and reversed
    // back at the end.
    const bool down = RunsDownwards(x, count);
    std::vector<Sample> samples;
    samples.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t k = down ? count - 1 - i : i;
        samples.emplace_back(x[k], y[k], yd[k], ydd[k], true);
    }

    // An undefined sample whose limits from both sides are equal takes them; between two
    // undefined samples the middle is looked at (LookInside), so that a graph whose range reaches
    // past its domain at both ends of an interval (the half circle over a wider range at precision
    // 1) is drawn where the middle is defined.
    bool inserted = false, repaired = false;
    // The samples found between sample i - 1 and sample i (made when the first is looked for).
    std::vector<std::vector<Sample>> looks;
    for (std::size_t i = 0; i < count; ++i) {
        Sample& a = samples[i];
        // (Most samples are finite values short of any pole's rounding.)
        if (std::fabs(a.y) < kGraphPoleValue) continue;
        const bool firstCopy = i + 1 < count && IsApproxEqual(a.x, samples[i + 1].x);
        const bool secondCopy = i > 0 && IsApproxEqual(samples[i - 1].x, a.x);
        // The spacing to the nearest samples at other abscissae: the samples at a's own (a
        // corner pair, with an operand's anchor between its copies) are passed.
        double spacing = 0.0;
        for (const std::ptrdiff_t step : {-1, 1}) {
            std::size_t j = i + static_cast<std::size_t>(step);
            while (j < count && IsApproxEqual(a.x, samples[j].x))
                j += static_cast<std::size_t>(step);
            if (j >= count) continue;
            const double d = std::fabs(samples[j].x - a.x);
            if (spacing == 0.0 || d < spacing) spacing = d;
        }
        if (spacing == 0.0) continue;
        if (std::isfinite(a.y)) {
            // A value that only the rounding of a pole gives (tan of the double next to pi/2)
            // is the pole.
            if (!IsPoleSample(a.y, a.s, a.c, spacing)) continue;
            a.y = std::copysign(std::numeric_limits<double>::infinity(), a.y);
            repaired = true;
        }
        if (const std::optional<Sample> limit =
                RemovablePoint(f, a.x, spacing, firstCopy ? -1 : (secondCopy ? 1 : 0),
                               kLimitTolerancePt / scale)) {
            a = {a.x, limit->y, limit->s, limit->c, true};
            repaired = true;
        } else if (i > 0 && !std::isfinite(samples[i - 1].y) && !secondCopy) {
            // Only stretches wider than the window's spacing are halved again: a dense
            // precision over an undefined stretch looks at each middle once.
            const double stretch = a.x - samples[i - 1].x;
            const double range = samples.back().x - samples.front().x;
            if (looks.empty()) looks.resize(count);
            LookInside(f, samples[i - 1].x, a.x,
                       stretch * kGraphWindowIntervals > range ? kInsideDepth : 0, looks[i]);
            inserted |= !looks[i].empty();
        }
    }
    if (inserted) {
        std::vector<Sample> with;
        for (std::size_t i = 0; i < count; ++i) {
            with.insert(with.end(), looks[i].begin(), looks[i].end());
            with.push_back(samples[i]);
        }
        samples.swap(with);
    }

    // The runs of finite samples cut at poles, read from the caller's arrays when the samples
    // are theirs unchanged, and walked. Where the walk reads the graph's branches (a branch runs
    // towards a pole or an unbounded edge), the samples take the branches' ends
    // (ApplyBranchEnds) and are walked again; the branches are read first where the samples
    // show a pole already.
    const double lo = samples.front().x, hi = samples.back().x;
    // A range that stops just short of a pole (tan x on (0, 1.57)) reads its branches first: an
    // end may run off as at the pole (EndRunsOffAsAtPole) and end its branch at the window.
    const double spacing = GraphWindowSpacing(lo, hi);
    const bool endNearPole =
        RunsIntoPoleBeyondEnd({samples.front().y, samples.front().s, samples.front().c}, spacing,
                              -1) ||
        RunsIntoPoleBeyondEnd({samples.back().y, samples.back().s, samples.back().c}, spacing, 1);
    // None when the branches were read before the walk (they are in *read then).
    const auto walk = [&](const std::vector<Sample>& s, bool changed, const GraphBranches* known,
                          std::optional<GraphBranches>* read) -> std::optional<RefinedSamples> {
        RefinedSamples all;
        if (changed) {
            for (std::vector<double>* a : {&all.x, &all.y, &all.yd, &all.ydd}) a->reserve(s.size());
            for (const Sample& a : s) {
                all.x.push_back(a.x);
                all.y.push_back(a.y);
                all.yd.push_back(a.s);
                all.ydd.push_back(a.c);
            }
        }
        const std::vector<double>& ax = changed ? all.x : x;
        const std::vector<double>& ay = changed ? all.y : y;
        const SampledFunction g = changed ? f.OnSamples(all.y, all.yd, all.ydd) : f;
        const std::vector<SampleRun> finite =
            FindFiniteSampleRuns(ay, static_cast<int>(s.size()) - 1);
        const std::vector<SampleRun> runs = CutRunsAtPoles(finite, ax, {g});
        std::optional<GraphBranches> early;
        if (known == nullptr && read != nullptr &&
            (endNearPole || runs.size() != finite.size() ||
             std::any_of(s.begin(), s.end(), [](const Sample& a) { return std::isinf(a.y); })))
            early = ComputeGraphBranches(lo, hi, g, scale);
        if (early) {
            *read = std::move(early);
            return std::nullopt;
        }
        Refiner walker(g, scale, expr, exprDerivative, lo, hi, s.size(), known);
        walker.Walk(s, runs);
        if (read != nullptr) *read = walker.TakeBranches();
        return walker.Take();
    };
    std::optional<GraphBranches> branches;
    std::optional<RefinedSamples> out =
        walk(samples, down || inserted || repaired, nullptr, &branches);
    if (branches && (!branches->ends.empty() || !branches->caps.empty())) {
        ApplyBranchEnds(samples, *branches, f);
        out = walk(samples, true, &*branches, nullptr);
    } else if (!out) {
        // Read early, with no end to apply: the walk as it was.
        out = walk(samples, down || inserted || repaired, &*branches, nullptr);
    }
    if (branches) out->far = branches->far;
    if (down) Reverse(*out);
    return std::move(*out);
}
