#pragma once

// Parametric curves (plane and space) that follow their curve between the samples, as function
// graphs do (GraphRefinement.h). The samples the curve starts from (the precision and the
// corners of |...|) fix where its pieces begin; every piece between two of them (the midpoint
// cubic, MidpointCubic.h) is compared with the curve: its points at a quarter, a half and three
// quarters must lie within kGraphCheckTolerancePt of the curve in the plane, in both
// coordinates. Where one does not, the interval is halved and both halves are fitted and
// compared again, down to pieces whose chord is kGraphSplitBoundPt long. What the halving meets
// is handled as for function graphs:
// - a pole of a coordinate (FindPoleBetween) or a parameter where a coordinate is undefined
//   ends the entry, and each side runs towards it up to where it leaves the curve's window (the
//   band of each coordinate, GraphWindow.h) or its domain; samples the curve started from that
//   lie beyond the window on such a branch give way to its edge, so the branch ends at one
//   place whatever the precision; an end of the parameter range that runs off as at a pole in
//   a coordinate ((t, 1/t) from 0.01, EndRunsOffAsAtPole) counts as such a pole;
// - a stretch where the curve is defined between two undefined samples is found where it holds
//   their middle, and the stretch between a pole and the next sample is looked at the same way;
// - a stretch no piece follows down to the bound ends the entry, and so does one met after the
//   halving spent its kGraphRefinementBudget samples (the result says so: RefinedCurve::cut);
// - where the fitted piece does not follow but the curve runs straight from one end to the
//   other (heading along the chord, its points on it in order), the straight piece is drawn,
//   whatever the curve's pace along it;
// - an interval whose ends and middle lie at one point while the curve moves between them (a
//   loop sampled at its start, middle and end) is halved, whatever points of the loop the piece
//   meets, so that no precision draws a piece of length 0 for it; only a stretch where the curve
//   stands still (or a cusp closed in on, down to the bound) is drawn as it is.
// Where both ends of a piece are smooth, the curve between them is first read from the quintic
// that their values and first two derivatives give: when that passes within a quarter of the
// tolerance of the curve's middle (read for the fit anyway) and the piece lies within three
// quarters of it near the quintic, the piece follows without more evaluations.
// A cusp that is a sample keeps its anchor (the direction there comes from the higher
// derivatives); one between samples is closed in on by the halving. Pieces that follow the
// curve already keep their samples and their fit, so a well-sampled curve is drawn as it was.

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "geometry/PlaneVector.h"
#include "graphs/GraphFitting.h"
#include "graphs/GraphPoles.h"

// One sample of a curve in its plane: the parameter, the point and the direction there, and,
// where both are finite and the curve does not stop there (smooth), its first and second
// derivatives by t.
struct CurveSample {
    double t = 0.0;
    PlaneVector p;
    PlaneVector d;
    PlaneVector v1;
    PlaneVector v2;
    bool smooth = false;
};

// How a curve is read between its samples. point, direction and second give the curve in the
// plane at a parameter, its first and its second derivative (the sign probe of |...| set to it;
// a coordinate that is undefined gives NaN);
// coordinates are the coordinate functions over the given samples' parameters (for the pole
// search and the window).
struct CurveReader {
    std::function<PlaneVector(double)> point;
    std::function<PlaneVector(double)> direction;
    std::function<PlaneVector(double)> second;
    std::vector<SampledFunction> coordinates;
};

// The distance of two points: hypot only where the squares overflow (it costs several times
// as much).
inline double PlaneDistance(const PlaneVector& a, const PlaneVector& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    return std::isfinite(d) ? d : std::hypot(dx, dy);
}

// Whether the point x lies within `tolerance` of a curve near its parameter t: the curve's
// point at t (point(t)), else one that up to `steps` Gauss-Newton steps from t reach along its
// derivative (derivative(t)), the parameter kept within [lo, hi]. A curve that is not defined
// there, or stands still, is not near.
template <typename Point, typename Derivative>
bool IsNearCurveAt(const PlaneVector& x, double t, double lo, double hi, double tolerance,
                   int steps, const Point& point, const Derivative& derivative)
{
    for (int step = 0; step <= steps; ++step) {
        const PlaneVector p = point(t);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        if (PlaneDistance(x, p) <= tolerance) return true;
        if (step == steps) break;
        const PlaneVector d = derivative(t);
        const double speed = d.x * d.x + d.y * d.y;
        if (!(speed > 0.0) || !std::isfinite(speed)) return false;
        t = std::clamp(t + ((x.x - p.x) * d.x + (x.y - p.y) * d.y) / speed, lo, hi);
    }
    return false;
}

// The refined samples, in runs (one path each, every run of at least two samples at different
// parameters), with the pieces fitted: pieces[i] holds the inner control points from sample i
// to i + 1 where both lie in one run and are no corner pair. cut: the halving ran out of its
// kGraphRefinementBudget samples, so a stretch no piece followed yet was left out.
struct RefinedCurve {
    std::vector<CurveSample> samples;
    std::vector<SampleRun> runs;
    std::vector<CubicHandles> pieces;
    bool cut = false;
};

// The samples 0 ... last (parameters rising or falling, corner pairs among them; a sample with
// a point that is not finite is undefined there) refined as told above. scale: document points
// per plane unit. m and n: the parameter range, which the window is read over.
RefinedCurve RefineCurveSamples(const std::vector<CurveSample>& samples, const CurveReader& curve,
                                double scale, double m, double n);
