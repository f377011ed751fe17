// The integral and derivative graphs of selected curves: Sorvane::RunIntegralCurve2D and
// Sorvane::RunDifferentialCurve2D.

#include "graphs/CurveCalculus.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "catalog/CommandLists.h"
#include "figures/FigureList.h"
#include "geometry/CubicSegment.h"
#include "geometry/PathGeometry.h"
#include "geometry/Polynomial.h"
#include "geometry/Tolerance.h"
#include "graphs/FunctionGraphs.h"
#include "graphs/GraphFitting.h"
#include "graphs/GraphOperands.h"
#include "graphs/GraphRefinement.h"
#include "graphs/GraphWindow.h"
#include "graphs/ParametricRefinement.h"
#include "hostaccess/SettingsFormat.h"
#include "plugin/Sorvane.h"

namespace {

// A white jump dot: fill slot 11, closed, centre point shown, command origin; the line slot is
// dotBorder's.
constexpr StyleWord kJumpDotBits =
    MakeStyleWord({.color = kNoSlot, .fill = 11, .closed = true, .centerPoint = true, .origin = 1});

// The graph's value, its slope and its second derivative on one side of a sample.
struct Side {
    double v = 0.0;
    double s = 0.0;
    double c = 0.0;
};

// One sample of a graph: its abscissa, the values on its left and right (they differ only
// where the curve has a corner), the graph at the parameter midpoint of the interval that
// ends at the sample, and whether the graph is unbounded inside that interval. That interval
// runs from parameter `from` to `t` of segment `segment` of the curve (-1 for the first sample
// and one after a cut).
struct Sample {
    double x = 0.0;
    Side left;
    Side right;
    double xm = 0.0;
    double vm = 0.0;
    bool poleBefore = false;
    int segment = -1;
    double from = 0.0;
    double t = 0.0;
};

bool IsFiniteSide(double x, double v) { return !IsNanOrInfinite(x) && !IsNanOrInfinite(v); }

// The roots of c3 t^3 + c2 t^2 + c1 t + c0 clearly inside (0, 1), appended.
void AppendInnerRoots(double c3, double c2, double c1, double c0, std::vector<double>& out)
{
    RootList roots;
    SolvePolynomial(0.0, c3, c2, c1, c0, roots);
    for (const auto& root : roots) {
        const double t = root.real();
        if (IsApproxEqual(root.imag(), 0.0) && IsClearlyGreater(t, 0.0) && IsClearlyLess(t, 1.0))
            out.push_back(t);
    }
}

// The handles of one interval in graph units: from the right side of sample a to the left side
// of sample b. With a non-finite slope or second derivative the segment passes through the
// midpoint sample at its own middle, (P0 + 3 P1 + 3 P2 + P3) / 8, along every finite tangent;
// else the fit's curvature rule. Handles that come out non-finite (both slopes infinite, or
// equal slopes) give the straight segment: the chord's thirds.
CubicHandles FitSampleInterval(const Sample& a, const Sample& b)
{
    const double X0 = a.x, V0 = a.right.v, S0 = a.right.s, C0 = a.right.c;
    const double X1 = b.x, V1 = b.left.v, S1 = b.left.s, C1 = b.left.c;
    const double Xm = b.xm, Vm = b.vm;
    const CubicHandles chord{{X0 + (X1 - X0) / 3, V0 + (V1 - V0) / 3},
                             {X0 + 2 * (X1 - X0) / 3, V0 + 2 * (V1 - V0) / 3}};
    CubicHandles h;
    if (!IsNanOrInfinite(S0) && !IsNanOrInfinite(S1) && !IsNanOrInfinite(C0) &&
        !IsNanOrInfinite(C1)) {
        h = FitGraphInterval({X0, V0, S0, C0, X1, V1, S1, C1});
    } else if (IsNanOrInfinite(S0) && IsNanOrInfinite(S1)) {
        return chord;
    } else if (IsNanOrInfinite(S0)) {
        h.p1.x = X0;
        h.p2.x = (8 * Xm - X0 - 3 * X0 - X1) / 3;
        h.p2.y = V1 - S1 * (X1 - h.p2.x);
        h.p1.y = (8 * Vm - V0 - 3 * h.p2.y - V1) / 3;
    } else if (IsNanOrInfinite(S1)) {
        h.p2.x = X1;
        h.p1.x = (8 * Xm - X0 - 3 * X1 - X1) / 3;
        h.p1.y = V0 + S0 * (h.p1.x - X0);
        h.p2.y = (8 * Vm - V0 - 3 * h.p1.y - V1) / 3;
    } else {
        const double E = 8 * Vm / 3 + X0 * S0 + X1 * S1 - 4 * (V0 + V1) / 3;
        const double H = 8 * Xm / 3 - (X0 + X1) / 3;
        h.p1.x = (E - H * S1) / (S0 - S1);
        h.p2.x = (H * S0 - E) / (S0 - S1);
        h.p1.y = V0 + S0 * (h.p1.x - X0);
        h.p2.y = V1 - S1 * (X1 - h.p2.x);
    }
    const bool finite = IsFiniteSide(h.p1.x, h.p1.y) && IsFiniteSide(h.p2.x, h.p2.y);
    if (!finite) return chord;
    // A handle past the interval's abscissae would turn the graph back: nearly equal slopes in
    // the rule above, or a curvature so large (a tangent all but vertical) that the curvature
    // rule's scale fails (the integral of a half circle at its ends). The curvature rule then,
    // with the second derivatives the chord and the end slopes give.
    const double lo = std::min(X0, X1), hi = std::max(X0, X1);
    const auto inside = [&](double x) { return x >= lo && x <= hi; };
    if ((inside(h.p1.x) && inside(h.p2.x)) || IsNanOrInfinite(S0) || IsNanOrInfinite(S1)) return h;
    const double dx = X1 - X0;
    if (dx == 0.0) return chord;
    const double c0 = 2 * (V1 - V0 - S0 * dx) / (dx * dx);
    const double c1 = 2 * (V0 - V1 + S1 * dx) / (dx * dx);
    return FitGraphInterval({X0, V0, S0, c0, X1, V1, S1, c1});
}

// Appends samples first ... last of a graph as paths in the frame. A sample's anchor takes its
// left value, the first one's its right value when the piece starts at a jump; a sample whose
// anchor is not finite is left out and ends the path, and a pole before a sample ends the path
// before it. Paths of one anchor are left out.
void AppendPiece(std::vector<FittedPath>& paths, const std::vector<Sample>& samples,
                 std::size_t first, std::size_t last, bool startsAtJump, const GraphFrame& frame)
{
    FittedPath path;
    const auto flush = [&] {
        if (path.Points() >= 2) paths.push_back(std::move(path));
        path = FittedPath{};
    };
    const auto push = [](std::vector<double>& array, double x, double y) {
        array.push_back(x);
        array.push_back(y);
    };
    for (std::size_t k = first; k <= last; ++k) {
        const Sample& s = samples[k];
        const double v = k == first && startsAtJump ? s.right.v : s.left.v;
        if (k > first && s.poleBefore) flush();
        if (!IsFiniteSide(s.x, v)) {
            flush();
            continue;
        }
        const double x = frame.X(s.x);
        const double y = frame.Y(v);
        push(path.anchors, x, y);
        push(path.inHandles, x, y);
        push(path.outHandles, x, y);
        if (path.Points() < 2) continue;
        const CubicHandles h = FitSampleInterval(samples[k - 1], s);
        const std::size_t end = path.anchors.size();
        path.outHandles[end - 4] = frame.X(h.p1.x);
        path.outHandles[end - 3] = frame.Y(h.p1.y);
        path.inHandles[end - 2] = frame.X(h.p2.x);
        path.inHandles[end - 1] = frame.Y(h.p2.y);
    }
    flush();
}

// The messages of a run with nothing to draw: no reference segment, no curve besides it.
constexpr std::string_view kNoReferenceMessage =
    "기준 선분이 선택되지 않았습니다. 곡선과 함께 단위길이로 쓸 직선 선분을 선택하십시오.";
constexpr std::string_view kNoCurveMessage =
    "그래프를 그릴 곡선이 선택되지 않았습니다. 기준 선분과 함께 곡선을 선택하십시오.";

// The graph of one operand curve, as it will be added: its paths, then its dots (document
// points).
struct CurveGraph {
    std::vector<FittedPath> paths;
    std::vector<ArtworkPoint> dots;
};

// The message of a curve whose graph draws nothing, naming it by the abscissa of its left end
// (graph units).
std::string NoCurveGraphText(const PathGeometry& curve, const GraphFrame& frame)
{
    std::string text(kNoCurveGraphMessage);
    text.replace(text.find("%s"), 2, FormatGeneral((curve.x0[0] - frame.originX) / frame.unit));
    return text + '\n';
}

// How far the curve reaches in x (document points), its handles included.
double WidthInX(const PathGeometry& curve)
{
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (int s = 0; s < curve.segmentCount; ++s)
        for (const double x : {curve.x0[s], curve.x1[s], curve.x2[s], curve.x3[s]}) {
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    return hi > lo ? hi - lo : 0.0;
}

// A run of one calculus command: its frame, its precision and where its figures go.
class CalculusRun {
public:
    CalculusRun(Sorvane& plugin, int32_t category, int32_t index, int32_t commit)
        : plugin_(plugin), category_(category), index_(index), commit_(commit)
    {}

    // The frame of the first straight two-anchor path (never made here) and the precision in
    // text field `precisionField`; false when either is missing (a message for the precision).
    bool Prepare(int32_t precisionField)
    {
        if (category_ < 0 || category_ >= kCommandCategories || index_ < 0 ||
            index_ >= kCommandsPerCategory)
            return false;
        std::string refusal;
        const std::optional<int32_t> precision =
            GraphPrecisionOf(CompiledFieldValue(plugin_.paramExpr[precisionField]), &refusal);
        if (!precision) {
            plugin_.commandInputErrors.push_back(
                CatalogFieldLabel(category_, index_, precisionField) + ": " + refusal);
            return false;
        }
        precision_ = *precision;
        // Without a reference segment or without a curve nothing can be drawn: each is said.
        bool found = false;
        const bool framed = plugin_.FindReferenceSegmentForCalculus(
            &frameArt_, &frame_.originX, &frame_.originY, &frame_.unit, &found, false, nullptr);
        if (!framed) plugin_.commandInputErrors.push_back(std::string(kNoReferenceMessage) + '\n');
        if (Operands().empty())
            plugin_.commandInputErrors.push_back(std::string(kNoCurveMessage) + '\n');
        if (!framed || Operands().empty()) return false;
        if (frame_.unit == 0.0 || IsNanOrInfinite(frame_.unit)) return false;
        // Every segment of every operand gets precision + 1 samples (and its roots): past the
        // graphs' sample limit nothing is drawn.
        double bound = 0.0;
        for (const PathGeometry& curve : Operands())
            bound += static_cast<double>(curve.anchorCount - 1) * (precision_ + 1.0);
        if (bound > kGraphSampleLimit) {
            plugin_.commandInputErrors.push_back(
                CatalogFieldLabel(category_, index_, precisionField) + ": " + TooManySamplesText());
            return false;
        }
        return true;
    }

    // The operand curves: every selected path but the frame's reference segment (a straight
    // segment is a curve like any other), each read from its left end without the closing
    // segment of a closed path (ReadFromLeftEnd).
    std::vector<PathGeometry> Operands() const
    {
        std::vector<ArtHandle> arts;
        plugin_.GetSelectedPathArts(&arts, nullptr);
        std::vector<PathGeometry> curves;
        for (ArtHandle art : arts) {
            if (art == frameArt_) continue;
            PathGeometry curve(art);
            if (curve.anchorCount < 2) continue;
            ReadFromLeftEnd(curve);
            curves.push_back(std::move(curve));
        }
        return curves;
    }

    const GraphFrame& frame() const { return frame_; }
    int32_t precision() const { return precision_; }

    // Adds the graphs of the curves, graphs[k] of curves[k]: each one's paths, then its dots.
    // When the graph of a curve draws nothing (a curve with no width in x: its derivative is
    // defined nowhere, its integral is one point), nothing is added and the curve is named.
    void Add(const std::vector<PathGeometry>& curves, const std::vector<CurveGraph>& graphs) const
    {
        bool refused = false;
        for (std::size_t k = 0; k < graphs.size() && k < curves.size(); ++k) {
            if (DrawsAnything(graphs[k].paths, WidthInX(curves[k]))) continue;
            plugin_.commandInputErrors.push_back(NoCurveGraphText(curves[k], frame_));
            refused = true;
        }
        if (refused) return;
        FigureList& list = plugin_.annotator->figureList;
        for (const CurveGraph& graph : graphs) {
            for (const FittedPath& path : graph.paths) AddFittedPath(list, path, GraphWord());
            for (const ArtworkPoint& centre : graph.dots)
                list.AddCircle(centre, DotSize(), DotWord(), 0, PreviewColorCommit,
                               PreviewColorFill);
        }
    }
    StyleWord GraphWord() const
    {
        return GraphStyle(commit_, plugin_.styleSlot[category_][index_][0]);
    }
    StyleWord DotWord() const
    {
        return (static_cast<StyleWord>(commit_ & 0xF) << 20) | kJumpDotBits |
               (static_cast<StyleWord>(plugin_.styleSettings.dotBorder) & 0x3Fu);
    }
    double DotSize() const { return plugin_.styleSettings.dotSize; }

private:
    Sorvane& plugin_;
    int32_t category_;
    int32_t index_;
    int32_t commit_;
    GraphFrame frame_;
    ArtHandle frameArt_ = nullptr;
    int32_t precision_ = 0;
};

// Segments of the curve that are read: all of an operand (ReadFromLeftEnd opened a closed one).
int ReadSegments(const PathGeometry& curve) { return curve.anchorCount - 1; }

// The signed area under segment s from 0 to t, the integral of y x' dt.
double SegmentArea(const PathGeometry& c, int s, double t)
{
    const double ax = c.xCoef3[s], bx = c.xCoef2[s], cx = c.xCoef1[s];
    const double ay = c.yCoef3[s], by = c.yCoef2[s], cy = c.yCoef1[s], dy = c.yCoef0[s];
    const double k6 = 0.5 * ax * ay;
    const double k5 = 0.6 * ax * by + 0.4 * bx * ay;
    const double k4 = 0.75 * ax * cy + 0.5 * bx * by + 0.25 * cx * ay;
    const double k3 = ax * dy + 2.0 / 3.0 * bx * cy + 1.0 / 3.0 * cx * by;
    const double k2 = bx * dy + 0.5 * cx * cy;
    const double k1 = cx * dy;
    return ((((((k6 * t + k5) * t + k4) * t + k3) * t + k2) * t + k1) * t);
}

// The graph of a curve's integral or derivative between two of its samples: the sample at
// parameter t of segment s that ends the interval from sample a (at parameter w of the same
// segment), and the graph's point and derivative by the parameter in between (graph units).
class GraphOfCurve {
public:
    GraphOfCurve(const PathGeometry& c, const GraphFrame& f, CurveCalculusKind kind)
        : c_(c), f_(f), kind_(kind)
    {}

    Sample At(const Sample& a, int s, double w, double t) const
    {
        const double m = (w + t) / 2;
        Sample next;
        next.x = X(s, t);
        next.xm = X(s, m);
        next.segment = s;
        next.from = w;
        next.t = t;
        if (kind_ == CurveCalculusKind::kIntegral) {
            next.left = {a.right.v + Area(s, w, t), (c_.PointY(s, t) - f_.originY) / f_.unit,
                         CurveSlope(c_, s, t)};
            next.vm = a.right.v + Area(s, w, m);
        } else {
            next.left = DerivativeSide(s, t);
            next.vm = c_.DerivY(s, m) / c_.DerivX(s, m);
        }
        next.right = next.left;
        return next;
    }

    PlaneVector Point(const Sample& a, int s, double w, double t) const
    {
        if (kind_ == CurveCalculusKind::kIntegral) return {X(s, t), a.right.v + Area(s, w, t)};
        return {X(s, t), CurveSlope(c_, s, t)};
    }

    PlaneVector Derivative(int s, double t) const
    {
        const double x1 = c_.DerivX(s, t);
        if (kind_ == CurveCalculusKind::kIntegral)
            return {x1 / f_.unit, (c_.PointY(s, t) - f_.originY) / f_.unit * x1 / f_.unit};
        const double y1 = c_.DerivY(s, t);
        return {x1 / f_.unit,
                (c_.SecondDerivY(s, t) * x1 - c_.SecondDerivX(s, t) * y1) / (x1 * x1)};
    }

    // The graph abscissa of the curve's point.
    double X(int s, double t) const { return (c_.PointX(s, t) - f_.originX) / f_.unit; }

    // The derivative graph's value, slope and second derivative (graph units) at t of segment
    // s; not finite at a vertical tangent, where the graph has its pole.
    Side DerivativeSide(int s, double t) const;

private:
    // The signed area under segment s from w to t above the frame's axis, in graph units.
    double Area(int s, double w, double t) const
    {
        return (SegmentArea(c_, s, t) - SegmentArea(c_, s, w) -
                (c_.PointX(s, t) - c_.PointX(s, w)) * f_.originY) /
               (f_.unit * f_.unit);
    }

    const PathGeometry& c_;
    const GraphFrame& f_;
    CurveCalculusKind kind_;
};

// The samples of the integral of one curve: Y from 0 at the curve's left end, its slope the
// curve's height, its second derivative the curve's slope.
std::vector<Sample> IntegralSamples(const PathGeometry& c, const CalculusRun& run,
                                    const GraphOfCurve& graph)
{
    const GraphFrame& f = run.frame();
    std::vector<Sample> samples(1);
    samples[0].x = (c.x0[0] - f.originX) / f.unit;
    samples[0].left.s = (c.y0[0] - f.originY) / f.unit;
    for (int s = 0; s < ReadSegments(c); ++s) {
        const std::vector<double> t =
            CurveParameterList(c, s, run.precision(), CurveCalculusKind::kIntegral, f.originY);
        for (std::size_t k = 0; k + 1 < t.size(); ++k) {
            Sample& prev = samples.back();
            if (k == 0) prev.right = {prev.left.v, prev.left.s, CurveSlope(c, s, t[k])};
            if (samples.size() == 1) prev.left.c = prev.right.c;
            samples.push_back(graph.At(prev, s, t[k], t[k + 1]));
        }
    }
    return samples;
}

// Where segment s has a vertical tangent: x' = 0 while y' is not (within 1e-7), or, where
// both vanish (a cusp), x'' = 0 while y'' is not; the derivative graph is unbounded there.
bool IsVerticalAt(const PathGeometry& c, int s, double t)
{
    if (!IsApproxEqual(c.DerivX(s, t), 0.0)) return false;
    if (!IsApproxEqual(c.DerivY(s, t), 0.0)) return true;
    return IsApproxEqual(c.SecondDerivX(s, t), 0.0) && !IsApproxEqual(c.SecondDerivY(s, t), 0.0);
}

// The parameters in [0, 1] where segment s has a vertical tangent, its ends included.
std::vector<double> VerticalTangents(const PathGeometry& c, int s)
{
    std::vector<double> roots;
    if (IsVerticalAt(c, s, 0.0)) roots.push_back(0.0);
    AppendInnerRoots(0.0, c.dxCoef2[s], c.dxCoef1[s], c.dxCoef0[s], roots);
    if (IsVerticalAt(c, s, 1.0)) roots.push_back(1.0);
    std::erase_if(roots, [&](double t) { return !IsVerticalAt(c, s, t); });
    std::sort(roots.begin(), roots.end());
    return roots;
}

Side GraphOfCurve::DerivativeSide(int s, double t) const
{
    if (IsVerticalAt(c_, s, t)) return {std::nan(""), std::nan(""), std::nan("")};
    const double unit = f_.unit;
    const double x1 = c_.DerivX(s, t), y1 = c_.DerivY(s, t);
    const double x2 = c_.SecondDerivX(s, t), y2 = c_.SecondDerivY(s, t);
    const double x3 = 6 * c_.xCoef3[s], y3 = 6 * c_.yCoef3[s];
    return {CurveSlope(c_, s, t), unit * (y2 - x2 * y1 / x1) / (x1 * x1),
            unit * unit * (y3 - (x3 * y1 + 3 * x2 * y2) / x1 + 3 * x2 * x2 * y1 / (x1 * x1)) /
                (x1 * x1 * x1)};
}

// Bisection steps towards the parameter where the derivative graph leaves its window.
constexpr int kWindowEdgeSteps = 60;
// Where the side a branch runs off to at a vertical tangent is read: this part of a window step
// from the tangent.
constexpr double kBranchSideStep = 1.0 / (1 << 20);

// The window of the derivative graph of a curve with a vertical tangent: read from its values at
// kGraphWindowIntervals + 1 parameters evenly spread over the path (the same whatever the
// precision), leaving out those of a vertical tangent and those next to one; its least reach
// is the width of the curve's abscissae.
GraphWindow DerivativeWindow(const PathGeometry& c, const std::vector<std::vector<double>>& poles,
                             const GraphFrame& f)
{
    const int segments = ReadSegments(c);
    const double spacing = static_cast<double>(segments) / kGraphWindowIntervals;
    std::vector<double> values;
    values.reserve(kGraphWindowIntervals + 1);
    double lo = c.x0[0], hi = c.x0[0];
    for (int k = 0; k <= kGraphWindowIntervals; ++k) {
        const double u = static_cast<double>(k) * segments / kGraphWindowIntervals;
        const int s = std::min(static_cast<int>(u), segments - 1);
        const double t = u - s;
        lo = std::min(lo, c.PointX(s, t));
        hi = std::max(hi, c.PointX(s, t));
        const std::vector<double>& near = poles[static_cast<std::size_t>(s)];
        if (std::any_of(near.begin(), near.end(),
                        [&](double v) { return std::fabs(v - t) < spacing; }))
            continue;
        const double g = CurveSlope(c, s, t);
        if (!IsNanOrInfinite(g)) values.push_back(g);
    }
    return GraphWindowOfValues(std::move(values), (hi - lo) / f.unit);
}

// The parameter between the vertical tangent at `pole` and `limit` (the segment's end, or the
// next tangent in it) where the branch that runs off at the tangent comes within the window:
// walking from the tangent towards `limit` in steps of a kGraphWindowIntervals-th of the segment
// (the same parameters whatever the precision), the first one where the graph no longer lies
// beyond the window on the side the branch runs off to, bisected against the one before. So a
// branch whose samples all lie outside the window (from 1/3 below it to the tangent above it) is
// still drawn up to its edge, and a branch crossing the window between two steps is not missed.
// The side the branch runs off to is read right next to the tangent (kBranchSideStep of a step
// from it): a branch may already lie within the window at the first step, below its middle,
// while it runs off above. None when the whole stretch lies beyond the window.
std::optional<double> BranchEdge(const PathGeometry& c, int s, double pole, double limit,
                                 const GraphWindow& w)
{
    if (pole == limit) return std::nullopt;
    const double step = (limit > pole ? 1.0 : -1.0) / kGraphWindowIntervals;
    double runsTo = CurveSlope(c, s, pole + step * kBranchSideStep);
    if (std::isnan(runsTo)) runsTo = CurveSlope(c, s, pole + step);
    const bool above = runsTo > w.middle;  // the branch runs off above the window, or below it
    const auto beyond = [&](double t) {
        const double g = CurveSlope(c, s, t);
        if (std::isnan(g)) return true;
        return above ? g > w.high : g < w.low;
    };
    double out = pole;
    for (int k = 1;; ++k) {
        double in = pole + k * step;
        const bool last = limit > pole ? in >= limit : in <= limit;
        if (last) in = limit;
        if (!beyond(in)) {
            for (int bisection = 0; bisection < kWindowEdgeSteps; ++bisection) {
                const double middle = in + (out - in) / 2;
                if (middle == in || middle == out) break;
                (beyond(middle) ? out : in) = middle;
            }
            return in;
        }
        if (last) return std::nullopt;
        out = in;
    }
}

// One sample parameter of a segment, and whether the graph is cut before it (a vertical
// tangent lies between it and the parameter before or, for the segment's first, the anchor
// before).
struct Parameter {
    double t = 0.0;
    bool cutBefore = false;
};

// The parameter list of segment s with its vertical tangents taken out: each side runs towards
// the tangent up to its edge in the window (BranchEdge), and the values between the edges are
// left out.
std::vector<Parameter> CutAtVerticalTangents(const PathGeometry& c, int s,
                                             const std::vector<double>& list,
                                             const std::vector<double>& poles, const GraphWindow& w)
{
    std::vector<Parameter> out;
    for (const double t : list) out.push_back({t, false});
    for (std::size_t p = 0; p < poles.size(); ++p) {
        const double pole = poles[p];
        const double before = p > 0 ? poles[p - 1] : 0.0;
        const double after = p + 1 < poles.size() ? poles[p + 1] : 1.0;
        const std::optional<double> left = BranchEdge(c, s, pole, before, w);
        const std::optional<double> right = BranchEdge(c, s, pole, after, w);
        std::vector<Parameter> cut;
        // Before the tangent: the values short of its edge, then the edge.
        const double keepBelow = left ? *left : before;
        for (const Parameter& v : out)
            if (v.t < keepBelow) cut.push_back(v);
        if (left) cut.push_back({*left, false});
        // After it: the edge, then the values beyond it; without an edge, those past the next
        // tangent, cut from what lies before them.
        const double keepAbove = right ? *right : after;
        bool cutNext = !right;
        if (right) cut.push_back({*right, true});
        for (const Parameter& v : out) {
            if (v.t <= keepAbove) continue;
            cut.push_back({v.t, v.cutBefore || cutNext});
            cutNext = false;
        }
        out = std::move(cut);
    }
    return out;
}

// The open ends of the derivative graph at inner anchors where the curve turns vertical on one
// side only: there the graph runs off on that side and ends at the other side's finite value,
// which the derivative does not take at the anchor (graph units, as the jumps' dots).
std::vector<PlaneVector> OpenEndsAtVerticalTangents(const PathGeometry& c,
                                                    const GraphOfCurve& graph)
{
    std::vector<PlaneVector> ends;
    for (int k = 1; k < ReadSegments(c); ++k) {
        const bool before = IsVerticalAt(c, k - 1, 1.0), after = IsVerticalAt(c, k, 0.0);
        if (before == after) continue;
        const Side side = before ? graph.DerivativeSide(k, 0.0) : graph.DerivativeSide(k - 1, 1.0);
        const double x = graph.X(k, 0.0);
        if (IsFiniteSide(x, side.v)) ends.push_back({x, side.v});
    }
    return ends;
}

std::vector<Sample> DerivativeSamples(const PathGeometry& c, const CalculusRun& run,
                                      const GraphOfCurve& graph)
{
    const GraphFrame& f = run.frame();
    const int segments = ReadSegments(c);
    std::vector<std::vector<double>> poles(static_cast<std::size_t>(segments));
    bool anyPole = false;
    for (int s = 0; s < segments; ++s) {
        poles[static_cast<std::size_t>(s)] = VerticalTangents(c, s);
        anyPole |= !poles[static_cast<std::size_t>(s)].empty();
    }
    // The window is read only where the graph has a pole.
    const GraphWindow window = anyPole ? DerivativeWindow(c, poles, f) : GraphWindow{};

    std::vector<Sample> samples;
    bool endsAtAnchor = false;  // the last sample is the previous segment's end anchor
    for (int s = 0; s < segments; ++s) {
        const std::vector<double> list =
            CurveParameterList(c, s, run.precision(), CurveCalculusKind::kDerivative, 0.0);
        const std::vector<double>& vertical = poles[static_cast<std::size_t>(s)];
        std::vector<Parameter> ts;
        if (vertical.empty()) {
            for (const double t : list) ts.push_back({t, false});
        } else {
            ts = CutAtVerticalTangents(c, s, list, vertical, window);
        }
        for (std::size_t k = 0; k < ts.size(); ++k) {
            const double r = ts[k].t;
            if (k == 0 && endsAtAnchor && r == 0.0 && !ts[k].cutBefore) {
                // The anchor between two segments: its right values come from this one.
                samples.back().right = graph.DerivativeSide(s, r);
                continue;
            }
            const bool joined = k > 0 && !ts[k].cutBefore;
            Sample next = graph.At(Sample{}, s, joined ? ts[k - 1].t : r, r);
            if (!joined) next.segment = -1;
            next.poleBefore = !samples.empty() && !joined;
            samples.push_back(next);
        }
        endsAtAnchor = !ts.empty() && ts.back().t == 1.0;
    }
    return samples;
}

// Gauss-Newton steps that carry a point onto the graph or onto a piece.
constexpr int kProjectionSteps = 4;
// Newton steps that find the parameter of an abscissa from its linear guess.
constexpr int kAbscissaSteps = 2;
// Where the pieces are read against the graph (fractions of the piece), and the graph against
// the pieces (fractions of the parameter interval).
constexpr double kPieceReadings[] = {1.0 / 3, 2.0 / 3};
constexpr double kGraphReadings[] = {0.25, 0.5, 0.75};

// The parameter in [lo, hi] near which x(u) meets the abscissa: from the guess that x runs
// linearly from xLo at lo to xHi at hi (the fraction `fallback` of the way where they are
// equal), a few Newton steps along dx(u), kept within [lo, hi]. The point found there is then
// carried onto the nearest by IsNearCurveAt.
template <typename Abscissa, typename Slope>
double ParameterOfAbscissa(const Abscissa& x, const Slope& dx, double lo, double hi, double xLo,
                           double xHi, double abscissa, double fallback)
{
    double u = xHi != xLo ? std::clamp((abscissa - xLo) / (xHi - xLo), 0.0, 1.0) : fallback;
    u = lo + u * (hi - lo);
    for (int step = 0; step < kAbscissaSteps; ++step) {
        const double slope = dx(u);
        if (slope == 0.0 || !std::isfinite(slope)) break;
        const double next = std::clamp(u - (x(u) - abscissa) / slope, lo, hi);
        if (!std::isfinite(next)) break;
        u = next;
    }
    return u;
}

// The graph's samples with every piece checked against the graph between them: where the
// piece fitted from one sample to the next departs from the graph by more than
// kGraphCheckTolerancePt (its points read against the graph, and the graph's points against
// the piece), the parameter interval is halved and both halves are fitted and checked again,
// within kGraphRefinementBudget added samples. A sample's right side (an anchor's, where the
// curve has a corner) stays with it.
class GraphRefiner {
public:
    GraphRefiner(const GraphOfCurve& graph, double unit)
        : graph_(graph), tolerance_(kGraphCheckTolerancePt / std::fabs(unit))
    {}

    std::vector<Sample> Refine(const std::vector<Sample>& samples)
    {
        std::vector<Sample> out;
        out.reserve(samples.size());
        for (std::size_t k = 0; k < samples.size(); ++k) {
            const Sample& b = samples[k];
            if (k == 0 || b.segment < 0 || b.poleBefore || !IsFinite(out.back()) || !IsFinite(b))
                out.push_back(b);
            else
                Interval(out.back(), b, out);
        }
        return out;
    }

private:
    static bool IsFinite(const Sample& a)
    {
        return IsFiniteSide(a.x, a.left.v) && IsFiniteSide(a.x, a.right.v);
    }

    // Appends the samples after a up to and including b.
    void Interval(const Sample a, const Sample& b, std::vector<Sample>& out)
    {
        const double middle = b.from + (b.t - b.from) / 2;
        if (middle == b.from || middle == b.t || Follows(a, b) ||
            added_ >= kGraphRefinementBudget) {
            out.push_back(b);
            return;
        }
        ++added_;
        const Sample m = graph_.At(a, b.segment, b.from, middle);
        if (!IsFinite(m)) {
            out.push_back(b);
            return;
        }
        Sample rest = graph_.At(m, b.segment, middle, b.t);
        rest.right = b.right;
        Interval(a, m, out);
        Interval(out.back(), rest, out);
    }

    // Whether the piece fitted from a to b follows the graph: its points at kPieceReadings lie
    // within the tolerance of the graph between the two samples (parameters w < t), and the
    // graph's points at kGraphReadings within it of the piece. Each point is first compared
    // with the point near its abscissa (the graph runs one way in x between two samples: the
    // curve's turns in x are samples), then carried along towards the nearest.
    bool Follows(const Sample& a, const Sample& b) const
    {
        const CubicHandles h = FitSampleInterval(a, b);
        const CubicSegment piece(a.x, a.right.v, h.p1.x, h.p1.y, h.p2.x, h.p2.y, b.x, b.left.v);
        const int s = b.segment;
        const double w = b.from, t = b.t;
        const auto point = [&](double u) { return graph_.Point(a, s, w, u); };
        const auto derivative = [&](double u) { return graph_.Derivative(s, u); };
        const auto abscissa = [&](double u) { return graph_.X(s, u); };
        const auto abscissaSlope = [&](double u) { return graph_.Derivative(s, u).x; };
        for (const double u : kPieceReadings) {
            const PlaneVector p{piece.PointX(u), piece.PointY(u)};
            const double guess =
                ParameterOfAbscissa(abscissa, abscissaSlope, w, t, a.x, b.x, p.x, u);
            if (!IsNearCurveAt(p, guess, w, t, tolerance_, kProjectionSteps, point, derivative))
                return false;
        }
        const auto piecePoint = [&](double u) {
            return PlaneVector{piece.PointX(u), piece.PointY(u)};
        };
        const auto pieceDerivative = [&](double u) {
            return PlaneVector{piece.DerivX(u), piece.DerivY(u)};
        };
        const auto pieceAbscissa = [&](double u) { return piece.PointX(u); };
        const auto pieceSlope = [&](double u) { return piece.DerivX(u); };
        for (const double v : kGraphReadings) {
            const PlaneVector q = point(w + v * (t - w));
            const double guess =
                ParameterOfAbscissa(pieceAbscissa, pieceSlope, 0.0, 1.0, a.x, b.x, q.x, v);
            if (!IsNearCurveAt(q, guess, 0.0, 1.0, tolerance_, kProjectionSteps, piecePoint,
                               pieceDerivative))
                return false;
        }
        return true;
    }

    const GraphOfCurve& graph_;
    double tolerance_;
    int added_ = 0;
};

}  // namespace

double CurveParameterSpacing(int32_t precision)
{
    if (precision <= kCurvePrecisionThinnedAlike) return kCurveParameterSpacing;
    return 0.5 / precision;
}

void ThinCurveParameters(std::vector<double>& t, double spacing)
{
    if (t.empty()) return;
    std::size_t kept = 0;
    for (std::size_t j = 1; j < t.size(); ++j) {
        if (std::fabs(t[j] - t[kept]) <= spacing) {
            if (!IsApproxEqual(t[kept], 0.0)) t[kept] = t[j];
        } else {
            t[++kept] = t[j];
        }
    }
    t.resize(kept + 1);
}

std::vector<double> CurveParameterList(const PathGeometry& c, int s, int32_t precision,
                                       CurveCalculusKind kind, double originY)
{
    const int32_t n = std::max(precision, 1);
    std::vector<double> t;
    t.reserve(static_cast<std::size_t>(n) + 8);
    for (int32_t k = 0; k <= n; ++k) t.push_back(static_cast<double>(k) / n);
    const double ax = c.xCoef3[s], bx = c.xCoef2[s], cx = c.xCoef1[s];
    const double ay = c.yCoef3[s], by = c.yCoef2[s], cy = c.yCoef1[s];
    if (kind == CurveCalculusKind::kIntegral)
        AppendInnerRoots(ay, by, cy, c.yCoef0[s] - originY, t);
    AppendInnerRoots(0.0, c.dyCoef2[s], c.dyCoef1[s], c.dyCoef0[s], t);
    AppendInnerRoots(0.0, c.dxCoef2[s], c.dxCoef1[s], c.dxCoef0[s], t);
    if (kind == CurveCalculusKind::kDerivative)
        AppendInnerRoots(0.0, 3 * (ax * by - bx * ay), 3 * (ax * cy - cx * ay), bx * cy - cx * by,
                         t);
    std::sort(t.begin(), t.end());
    ThinCurveParameters(t, CurveParameterSpacing(n));
    return t;
}

void Sorvane::RunIntegralCurve2D(int32_t category, int32_t index, int32_t commit)
{
    CalculusRun run(*this, category, index, commit);
    if (!run.Prepare(1)) return;
    const std::vector<PathGeometry> curves = run.Operands();
    std::vector<CurveGraph> graphs;
    for (const PathGeometry& curve : curves) {
        const GraphOfCurve graph(curve, run.frame(), CurveCalculusKind::kIntegral);
        const std::vector<Sample> samples =
            GraphRefiner(graph, run.frame().unit).Refine(IntegralSamples(curve, run, graph));
        AppendPiece(graphs.emplace_back().paths, samples, 0, samples.size() - 1, false,
                    run.frame());
    }
    run.Add(curves, graphs);
}

void Sorvane::RunDifferentialCurve2D(int32_t category, int32_t index, int32_t commit)
{
    CalculusRun run(*this, category, index, commit);
    if (!run.Prepare(0)) return;
    const GraphFrame& f = run.frame();
    const double jumpTolerance = run.DotSize() / f.unit / 4;
    const std::vector<PathGeometry> curves = run.Operands();
    std::vector<CurveGraph> graphs;
    for (const PathGeometry& curve : curves) {
        CurveGraph& drawn = graphs.emplace_back();
        const GraphOfCurve graph(curve, f, CurveCalculusKind::kDerivative);
        const std::vector<Sample> samples =
            GraphRefiner(graph, f.unit).Refine(DerivativeSamples(curve, run, graph));
        if (samples.empty()) continue;
        const std::size_t last = samples.size() - 1;
        std::size_t first = 0;
        for (std::size_t i = 1; i < last; ++i) {
            const Sample& s = samples[i];
            if (IsApproxEqualWithin(s.left.v, s.right.v, jumpTolerance)) continue;
            AppendPiece(drawn.paths, samples, first, i, first > 0, f);
            first = i;
            for (const double v : {s.left.v, s.right.v})
                if (IsFiniteSide(s.x, v)) drawn.dots.push_back({f.X(s.x), f.Y(v)});
        }
        AppendPiece(drawn.paths, samples, first, last, first > 0, f);
        for (const PlaneVector& end : OpenEndsAtVerticalTangents(curve, graph))
            drawn.dots.push_back({f.X(end.x), f.Y(end.y)});
    }
    run.Add(curves, graphs);
}
