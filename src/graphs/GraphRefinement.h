#pragma once

// Function graphs that follow their function between the samples. The samples a graph starts
// from (the user's precision: the least number of samples, and the corners of |...|) fix where
// its pieces begin; every piece fitted between two of them is then compared with the function
// between its ends, and where the piece departs from it by more than kGraphCheckTolerancePt the
// interval is halved and both halves are fitted and compared again, down to intervals of
// kGraphSplitBoundPt. What the halving meets is handled there:
// - a pole (FindPoleBetween) or an abscissa where the function is undefined (not finite: ln of a
//   value that is not positive, an even root of a negative value, 0/0) ends the entry, and each
//   side runs towards it up to the edge of the graph's window (below);
// - an undefined point with equal limits on both sides (0/0 in sin x / x) is passed through at
//   its limit (SideLimit, which reads past the cancellation next to it), and so is a sample
//   within a few units in the last place of one, whose value the rounding lost ((e^x - 1) / x
//   is 0 at 5.6e-17): where no piece follows the function down to the bound, a sample whose
//   two limits agree and differ from its value takes them;
// - a steep but continuous stretch gets more pieces;
// - a stretch that no piece follows down to the bound (a jump, a logarithmic singularity) ends
//   the entry; samples the halving added there outside the window give way to its edge.
// The same ends apply to undefined samples and to the poles between samples: a graph runs to
// the edge of its domain or towards its asymptote as far as the window reaches, and an
// undefined sample with equal limits is passed through.
//
// Where the halving or the edge search stops short of the pole or undefined point it ran towards
// (a pole or a cut between the two), the stretch beyond is looked at as between two undefined
// samples: its middle, when defined, is drawn as a branch towards both ends.
//
// The window and the branches (GraphWindow.h): one band of values per graph, and the graph's
// branches with their ends, read from the function over the whole range on fixed abscissae,
// whatever the precision. Towards a pole or an edge of the domain where the function grows
// without bound (its last defined value there lies beyond the window), a branch ends where the
// function last comes within the window walking from the pole outwards: the samples between
// that end and the pole are left out, those the precision gave too, the end becomes a sample,
// and the branch is drawn whole up to it. So every branch the fixed abscissae find is drawn,
// ending at the same point at every precision, and one whose values all lie outside the window
// is drawn as a cap through its turning value. Where the walk of the samples reads the
// branches first (a pole the samples did not show), the samples take the ends and are walked
// again. Towards an edge where the function stays bounded (x ln x at 0) the branch runs to the
// edge.
// Stretches between the range's ends and jumps are drawn whole however tall, except towards an
// end of the range that runs off as at a pole (EndRunsOffAsAtPole: tan x on (0, 1.57)), which
// ends its branch at the window as the graph drawn to the pole does. A sample that lies
// on a pole up to rounding (IsPoleSample) counts as the pole. Pieces that follow their function
// already keep their samples, so a well-sampled graph is drawn as it was, and the window is read
// only where a branch needs it.

#include <optional>
#include <vector>

#include "graphs/GraphFitting.h"
#include "graphs/GraphPoles.h"
#include "graphs/GraphWindow.h"

struct ExprNode;

// How far (document points) a drawn piece may depart from its function.
inline constexpr double kGraphTolerancePt = 0.25;
// The distance (document points) above which a piece is split, read at a third and two thirds of
// the piece (and where it turns at three more points and at its crests and troughs): a point is
// near enough when the function passes within it vertically or crosses the point's height
// within it to one side. Half of kGraphTolerancePt, so that the piece stays within that between
// the points read.
inline constexpr double kGraphCheckTolerancePt = 0.125;
// The narrowest interval (document points along x) that is split again.
inline constexpr double kGraphSplitBoundPt = 1e-6;
// The most samples the checks add to one graph; past them a piece that does not follow its
// function is left out (the entry ends there).
inline constexpr int kGraphRefinementBudget = 16384;

// A sample set as FitGraphBezier takes it, with the runs to fit (one path each, every run of at
// least two samples at different abscissae) and the pieces fitted already: pieces[i] holds the
// inner control points from sample i to sample i + 1 (graph units) where both lie in one run
// and are no corner pair, as FitGraphInterval gives them.
struct RefinedSamples {
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> yd;
    std::vector<double> ydd;
    std::vector<SampleRun> runs;
    std::vector<CubicHandles> pieces;
    // The branches left out because they turn too far from the rest of the graph (GraphWindow.h).
    std::vector<GraphFarBranch> far;
};

// The limit of f at x from one side, where f may be undefined at x (0/0) and its values next to
// x lose their digits to cancellation ((1 - cos x) / x^2, (e^x - 1) / x): read from the values
// at distances reach, reach / 2, ... reach / 2^(kSideLimitLevels - 1) (reach signed: its sign is
// the side), where they are still exact, and extrapolated to 0 (Richardson's rule, removing the
// terms in h, h^2 ... h^kSideLimitOrder). It is the limit when the last kSideLimitSettled
// extrapolations agree within `tolerance`; otherwise the same is tried from a reach
// kSideLimitShrink times as far, kSideLimitAttempts times in all. No distance is below
// kSideLimitNearest times max(1, |x|), where the values have lost their digits (1 - cos x is 0
// there, and (1 - cos x) / (x sin x) would settle at 0): a shorter reach is lengthened, and the
// attempts stop there. Where no attempt settles, the values at the nearest distances give the
// limit when they meet within `tolerance` (x sin (1 / x) at 0). None otherwise (a pole,
// ln |x| at 0, sin (1 / x) at 0) or where the values are undefined.
inline constexpr int kSideLimitLevels = 9;
inline constexpr int kSideLimitOrder = 4;
inline constexpr int kSideLimitSettled = 3;
inline constexpr int kSideLimitAttempts = 4;
inline constexpr double kSideLimitShrink = 1.0 / 16;
inline constexpr double kSideLimitNearest = 0x1p-17;
std::optional<double> SideLimit(const SampledFunction& f, double x, double reach, double tolerance);

// The samples 0 ... n of a function graph (x, y, yd, ydd as FitGraphBezier takes them, rising or
// falling; corner pairs of |...| among them) refined as told above. f evaluates the function
// between samples (its sampled arrays are these); unit is the graph unit in document points;
// expr and exprDerivative are the formula and its derivative that FitGraphBezier is given (both
// or neither). The result rises when the samples do and falls when they fall.
RefinedSamples RefineGraphSamples(const std::vector<double>& x, const std::vector<double>& y,
                                  const std::vector<double>& yd, const std::vector<double>& ydd,
                                  int n, const SampledFunction& f, double unit, ExprNode* expr,
                                  ExprNode* exprDerivative);
