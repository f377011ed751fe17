#include "graphs/GraphWindow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

#include "geometry/GoldenSection.h"
#include "geometry/Tolerance.h"

namespace {

// How far past the least reach the band may reach.
constexpr double kMostReachFactor = 4.0;
// Bisection and search steps that find where a branch ends and where it turns.
constexpr int kBranchBisections = 64;
// The least distance of a branch's end from its pole or edge: samples closer together than the
// shared tolerance are one abscissa.
constexpr double kEdgeGap = 4 * kTolerance;
// The range's ends are read to this many binary digits below its width.
constexpr int kSnapBits = 30;

// The quantile q (0 ... 1) of sorted values, interpolated between neighbours.
double Quantile(const std::vector<double>& sorted, double q)
{
    const double at = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double t = at - static_cast<double>(below);
    return sorted[below] + t * (sorted[above] - sorted[below]);
}

}  // namespace

namespace {

// The ends of the window's abscissae over the range between m and n (lo < hi); false where the
// range has no width (lo is then the smaller end).
bool SnappedRange(double m, double n, double& lo, double& hi)
{
    lo = std::min(m, n);
    hi = std::max(m, n);
    if (!(hi > lo) || !std::isfinite(hi - lo)) return false;
    // The ends rounded to a power of two kSnapBits below the width's, so that ranges that differ
    // in their last digits (the last sample of a precision, lo + P (hi - lo) / P) read one set.
    const double step = std::ldexp(1.0, std::ilogb(hi - lo) - kSnapBits);
    const double snappedLo = std::round(lo / step) * step;
    const double snappedHi = std::round(hi / step) * step;
    if (std::isfinite(snappedLo) && std::isfinite(snappedHi) && snappedHi > snappedLo) {
        lo = snappedLo;
        hi = snappedHi;
    }
    return true;
}

// Abscissa i of the window's abscissae from lo to hi.
double WindowAbscissa(double lo, double hi, int i)
{
    return lo + static_cast<double>(i) * (hi - lo) / kGraphWindowIntervals;
}

}  // namespace

std::vector<double> GraphWindowAbscissae(double m, double n)
{
    double lo = 0.0, hi = 0.0;
    if (!SnappedRange(m, n, lo, hi)) return {lo};
    std::vector<double> x(static_cast<std::size_t>(kGraphWindowIntervals) + 1);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = WindowAbscissa(lo, hi, static_cast<int>(i));
    x.back() = hi;
    return x;
}

double GraphWindowSpacing(double m, double n)
{
    double lo = 0.0, hi = 0.0;
    if (!SnappedRange(m, n, lo, hi)) return 0.0;
    return WindowAbscissa(lo, hi, 1) - lo;
}

bool IsPoleAtRangeEnd(const FunctionValue& v, double spacing)
{
    // (A value on a pole up to rounding, IsPoleSample, runs into it well within the spacing.)
    return std::isinf(v.value) ||
           (spacing > 0.0 && IsPoleWithin(v.value, v.slope, v.second, spacing));
}

bool RunsIntoPoleBeyondEnd(const FunctionValue& v, double spacing, int outward)
{
    // Where ln |f| is convex, its pole estimate lies on the side where |f| grows.
    return spacing > 0.0 && std::isfinite(v.value) && outward * v.value * v.slope > 0.0 &&
           IsPoleWithin(v.value, v.slope, v.second, kPoleBeyondEndSpacings * spacing);
}

bool EndRunsOffAsAtPole(const FunctionValue& v, double spacing, int outward,
                        const GraphWindow& window)
{
    return IsPoleAtRangeEnd(v, spacing) ||
           (RunsIntoPoleBeyondEnd(v, spacing, outward) && !window.Holds(v.value));
}

GraphWindow GraphWindowOfValues(std::vector<double> values, double width,
                                const std::vector<double>& ends)
{
    width = std::isfinite(width) ? std::fabs(width) : 0.0;
    std::erase_if(values, [](double v) { return !std::isfinite(v); });
    if (values.empty()) return {-width, width, 0.0, width};
    std::sort(values.begin(), values.end());
    const double middle = Quantile(values, 0.5);
    const double least = std::max(width, (Quantile(values, 0.75) - Quantile(values, 0.25)) / 2);
    double wanted = least;
    for (const double end : ends)
        if (std::isfinite(end)) wanted = std::max(wanted, std::fabs(end - middle) + least / 2);
    const double reach = std::clamp(wanted, least, kMostReachFactor * least);
    return {middle - reach, middle + reach, middle, least};
}

namespace {

// The function read at the window's abscissae: values, the abscissae on a pole and those left
// out of the window (undefined, on a pole or next to one), and the poles between two abscissae.
struct WindowGrid {
    std::vector<double> x;
    std::vector<FunctionValue> v;
    std::vector<char> pole;
    std::vector<char> left;
    std::vector<std::optional<double>> between;
};

GraphWindow WindowOfGrid(const WindowGrid& g);

// Leaves out the abscissa i and its neighbour j, as at a pole on i.
void LeaveOutPole(WindowGrid& g, std::size_t i, std::size_t j)
{
    g.pole[i] = 1;
    g.left[i] = 1;
    g.left[j] = 1;
}

WindowGrid ReadWindowGrid(double m, double n, const SampledFunction& f)
{
    WindowGrid g;
    g.x = GraphWindowAbscissae(m, n);
    const std::vector<double>& x = g.x;
    const std::size_t count = x.size();
    g.v.resize(count);
    for (std::size_t i = 0; i < count; ++i) g.v[i] = f.At(x[i]);
    const std::vector<FunctionValue>& v = g.v;
    const double spacing = count > 1 ? x[1] - x[0] : 0.0;

    // Poles: infinite values and values on a pole; the intervals that hold one.
    g.pole.assign(count, 0);
    g.left.assign(count, 0);
    g.between.assign(count, std::nullopt);
    std::vector<char>& pole = g.pole;
    std::vector<char>& left = g.left;
    for (std::size_t i = 0; i < count; ++i) {
        const FunctionValue& a = v[i];
        if (std::isnan(a.value)) {
            left[i] = 1;
        } else if (i == 0 || i + 1 == count
                       ? IsPoleAtRangeEnd(a, spacing)
                       : std::isinf(a.value) ||
                             (spacing > 0.0 && IsPoleSample(a.value, a.slope, a.second, spacing))) {
            // (An end of the range that a pole lies within a spacing of, cot x at the double
            // that the rounded end of (0, 2 pi) gives, is as near the pole as a value gets.)
            pole[i] = 1;
            left[i] = 1;
        }
    }
    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (left[i] != 0 || left[i + 1] != 0) {
            if (pole[i] != 0) left[i + 1] = 1;
            if (pole[i + 1] != 0) left[i] = 1;
            continue;
        }
        const FunctionValue& a = v[i];
        const FunctionValue& b = v[i + 1];
        g.between[i] = FindPoleBetween(
            {x[i], a.value, a.slope, a.second, x[i + 1], b.value, b.slope, b.second}, f);
        if (g.between[i]) {
            left[i] = 1;
            left[i + 1] = 1;
        }
    }
    // An end that runs into a pole just beyond the range, with a value past what the window
    // reaches with it (tan x at 1.57), runs off as at the pole.
    if (count < 3) return g;
    bool beyond[2] = {};
    for (const int k : {0, 1}) {
        const std::size_t i = k == 0 ? 0 : count - 1;
        beyond[k] = left[i] == 0 && RunsIntoPoleBeyondEnd(v[i], spacing, k == 0 ? -1 : 1);
    }
    if (!beyond[0] && !beyond[1]) return g;
    const GraphWindow window = WindowOfGrid(g);
    for (const int k : {0, 1}) {
        const std::size_t i = k == 0 ? 0 : count - 1;
        if (beyond[k] && !window.Holds(v[i].value)) LeaveOutPole(g, i, k == 0 ? 1 : count - 2);
    }
    return g;
}

GraphWindow WindowOfGrid(const WindowGrid& g)
{
    const std::size_t count = g.x.size();
    std::vector<double> values;
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        if (g.left[i] == 0) values.push_back(g.v[i].value);
    std::vector<double> ends;
    for (const std::size_t i : {std::size_t{0}, count - 1})
        if (g.left[i] == 0) ends.push_back(g.v[i].value);
    // The width of the abscissae read, so that it too is the same for ranges that differ in
    // their last digits.
    return GraphWindowOfValues(std::move(values), g.x.back() - g.x.front(), ends);
}

// The last point from `in` towards `out` at which `within` holds, by bisection down to the
// digits of the abscissae.
template <typename Within>
double BisectTowards(double in, double out, Within within)
{
    for (int step = 0; step < kBranchBisections; ++step) {
        const double middle = in + (out - in) / 2;
        if (middle == in || middle == out) break;
        if (within(middle))
            in = middle;
        else
            out = middle;
    }
    return in;
}

// How far a value lies outside a window (0 within it, infinite where it is not finite).
double Outside(const GraphWindow& w, double y)
{
    if (!std::isfinite(y)) return std::numeric_limits<double>::infinity();
    return y < w.low ? w.low - y : (y > w.high ? y - w.high : 0.0);
}

// Whether f settles towards an edge of its domain from the given side (1: the branch lies
// right of it): the change of its value over the last 2^-10 of kEdgeGap from the edge is at most
// half the change over the rest of kEdgeGap, as where it has a limit (the square root, x ln x at
// 0); ln x changes alike over both however near the edge is read, and is unbounded there even
// where it stays within the window down to the last digit. Values that are not finite, or
// abscissae too near to tell apart, give true (the edge as it is read).
bool SettlesAtEdge(const SampledFunction& f, double edge, int side)
{
    const double near = f.Value(edge + side * kEdgeGap * 0x1p-20);
    const double middle = f.Value(edge + side * kEdgeGap * 0x1p-10);
    const double far = f.Value(edge + side * kEdgeGap);
    if (!std::isfinite(near) || !std::isfinite(middle) || !std::isfinite(far)) return true;
    return std::fabs(near - middle) <= std::fabs(middle - far) / 2;
}

// One side of a branch: what bounds it there.
struct BranchSide {
    bool pole = false;        // a pole (on an abscissa or between two)
    bool domainEdge = false;  // the edge of the domain, at `edge`
    double edge = 0.0;
};

// A branch on the window's abscissae first ... last, bounded by its sides (none at the range's
// ends), from lo to hi.
struct GridBranch {
    std::size_t first = 0;
    std::size_t last = 0;
    std::optional<BranchSide> sides[2];
    double lo = 0.0;
    double hi = 0.0;
};

// A branch that would be drawn as a cap through its turn (at, y).
struct CapCandidate {
    GridBranch branch;
    double at = 0.0;
    double y = 0.0;
};

// The values a graph takes (graph units): empty, or from low to high.
struct VerticalExtent {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();

    bool Empty() const { return low > high; }
    void Join(double y)
    {
        if (!std::isfinite(y)) return;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    // How far y lies outside (0 within).
    double Distance(double y) const { return y < low ? low - y : (y > high ? y - high : 0.0); }
};

}  // namespace

GraphWindow ComputeGraphWindow(double m, double n, const SampledFunction& f)
{
    return WindowOfGrid(ReadWindowGrid(m, n, f));
}

const GraphWindow& GraphBranches::WindowAt(double x) const
{
    for (const GraphBranchCap& cap : caps)
        if (x >= cap.lo && x <= cap.hi) return cap.window;
    return window;
}

GraphBranches ComputeGraphBranches(double m, double n, const SampledFunction& f, double unit)
{
    const WindowGrid g = ReadWindowGrid(m, n, f);
    GraphBranches out;
    out.window = WindowOfGrid(g);
    const std::size_t count = g.x.size();
    const auto defined = [&](std::size_t i) {
        return std::isfinite(g.v[i].value) && g.pole[i] == 0;
    };
    const auto isFinite = [&](double x) { return std::isfinite(f.Value(x)); };
    // What bounds the branch whose outermost abscissa is i, on the side of its neighbour j.
    const auto sideOf = [&](std::size_t i, std::size_t j, bool poleBetween) {
        BranchSide s;
        if (poleBetween) {
            s.pole = true;
            s.edge = *g.between[std::min(i, j)];
        } else if (g.pole[j] != 0) {
            s.pole = true;
            s.edge = g.x[j];
        } else {
            s.domainEdge = true;
            s.edge = BisectTowards(g.x[i], g.x[j], isFinite);
        }
        return s;
    };

    // The ends of the branch drawn within `window` towards its poles and unbounded edges of the
    // domain (a cap's turn among the abscissae walked), each where one is placed.
    const auto addEnds = [&](const GridBranch& b, const GraphWindow& window,
                             std::optional<double> turn) {
        std::array<std::optional<double>, 2> placed;
        for (int k = 0; k < 2; ++k) {
            if (!b.sides[k]) continue;
            const BranchSide& s = *b.sides[k];
            if (s.domainEdge && window.Holds(f.Value(s.edge)) &&
                SettlesAtEdge(f, s.edge, k == 0 ? 1 : -1))
                continue;
            // The abscissae from the edge inwards, the turn among them.
            std::vector<double> inward;
            for (std::size_t i = b.first; i <= b.last; ++i) inward.push_back(g.x[i]);
            if (turn) inward.insert(std::lower_bound(inward.begin(), inward.end(), *turn), *turn);
            if (k == 1) std::reverse(inward.begin(), inward.end());
            double before = s.edge;
            for (const double x : inward) {
                if (window.Holds(f.Value(x))) {
                    const int side = k == 0 ? 1 : -1;
                    double end = BisectTowards(x, before,
                                               [&](double t) { return window.Holds(f.Value(t)); });
                    // An end closer to the edge than kEdgeGap (ln x at 0 leaves the window at
                    // 1e-9) stands kEdgeGap from it, where the samples next to it are told apart.
                    const double gapped = s.edge + side * kEdgeGap;
                    if ((end - s.edge) * side < kEdgeGap && (x - gapped) * side > 0.0 &&
                        window.Holds(f.Value(gapped)))
                        end = gapped;
                    out.ends.push_back({s.edge, side, end});
                    placed[static_cast<std::size_t>(k)] = end;
                    break;
                }
                before = x;
            }
        }
        return placed;
    };

    // The values the branches drawn so far take, and the branches that would be caps.
    VerticalExtent rest;
    std::vector<CapCandidate> candidates;
    std::size_t first = 0;
    while (first < count) {
        if (!defined(first)) {
            ++first;
            continue;
        }
        GridBranch b;
        b.first = b.last = first;
        while (b.last + 1 < count && defined(b.last + 1) && !g.between[b.last]) ++b.last;
        first = b.last + 1;
        if (b.first > 0)
            b.sides[0] = sideOf(b.first, b.first - 1, g.between[b.first - 1].has_value());
        if (b.last + 1 < count)
            b.sides[1] = sideOf(b.last, b.last + 1, g.between[b.last].has_value());
        b.lo = b.sides[0] ? b.sides[0]->edge : g.x[b.first];
        b.hi = b.sides[1] ? b.sides[1]->edge : g.x[b.last];

        // A branch towards a pole with every value outside the graph's window is a cap through
        // the value nearest to the window.
        const bool towardsPole =
            (b.sides[0] && b.sides[0]->pole) || (b.sides[1] && b.sides[1]->pole);
        std::size_t nearest = b.first;
        for (std::size_t i = b.first; i <= b.last; ++i)
            if (Outside(out.window, g.v[i].value) < Outside(out.window, g.v[nearest].value))
                nearest = i;
        if (towardsPole && Outside(out.window, g.v[nearest].value) > 0.0) {
            // Golden-section search for the value nearest the window about `nearest`.
            const GoldenMinimum found =
                GoldenSectionMinimum([&](double x) { return Outside(out.window, f.Value(x)); },
                                     nearest > b.first ? g.x[nearest - 1] : b.lo,
                                     nearest < b.last ? g.x[nearest + 1] : b.hi, kBranchBisections);
            double at = found.at;
            if (found.value > Outside(out.window, g.v[nearest].value)) at = g.x[nearest];
            const double y = f.Value(at);
            if (std::isfinite(y)) {
                candidates.push_back({b, at, y});
                continue;
            }
        }

        // Drawn within the graph's window: its values between its ends are the rest's.
        const std::array<std::optional<double>, 2> ends = addEnds(b, out.window, std::nullopt);
        const double from = ends[0].value_or(b.lo), to = ends[1].value_or(b.hi);
        for (std::size_t i = b.first; i <= b.last; ++i)
            if (g.x[i] >= from && g.x[i] <= to) rest.Join(g.v[i].value);
        for (const std::optional<double>& end : ends)
            if (end) rest.Join(f.Value(*end));
    }

    // The caps nearest the rest first, each then part of it; one whose turn lies farther than
    // kFarthestCapPt from it would stand apart from the figure and is left out.
    const auto apart = [&](double y) {
        return rest.Empty() ? Outside(out.window, y) : rest.Distance(y);
    };
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [&](const CapCandidate& a, const CapCandidate& b) { return apart(a.y) < apart(b.y); });
    const double height = out.window.high - out.window.low;
    for (const CapCandidate& c : candidates) {
        if (apart(c.y) * std::fabs(unit) > kFarthestCapPt) {
            out.far.push_back({c.branch.lo, c.branch.hi});
            continue;
        }
        const double half = height / 2;
        const double away = c.y < out.window.low ? -half : half;
        const GraphWindow window{std::min(c.y, c.y + away), std::max(c.y, c.y + away),
                                 c.y + away / 2, out.window.leastReach};
        out.caps.push_back({c.branch.lo, c.branch.hi, c.at, window});
        addEnds(c.branch, window, c.at);
        rest.Join(c.y);
        rest.Join(c.y + away);
    }
    std::sort(out.far.begin(), out.far.end(),
              [](const GraphFarBranch& a, const GraphFarBranch& b) { return a.lo < b.lo; });
    return out;
}

bool IsPoleSample(double value, double slope, double second, double spacing)
{
    return std::isfinite(value) && std::fabs(value) >= kGraphPoleValue && spacing > 0.0 &&
           IsAtPole(value, slope, second, spacing);
}
