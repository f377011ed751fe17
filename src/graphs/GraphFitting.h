#pragma once

// The numeric core of the graph commands: a sampled function becomes cubic Bezier segments,
// and the roots of the arguments of |...| become true corners.
//
// A sample set is four parallel arrays indexed 0 ... n (n = the number of intervals): x (the
// abscissae, monotone), y (the values), yd (dy/dx) and ydd (d^2y/dx^2). Two neighbours whose
// abscissae are within 1e-7 form a corner pair: the first copy carries the value and the
// one-sided derivatives of the branch before it, the second those of the branch after it. A
// derivative that is not finite marks a vertical tangent or a singular curvature.
//
// The corner steps point the sign probe (ExprNode::signProbeX) of the formula at an abscissa of
// their own, so that |...| and its derivatives are evaluated on one chosen branch, and set the
// probe of every tree back to what it held on entry before they return. They write the
// process-wide value slots and the trees' probes: main thread only.
//
// Every derivative the corner steps take has the engine's node budget; the graph commands draw
// at most kGraphSampleLimit samples. Past either, a corner step stops and says so.
//
// Abscissae normally rise. Sample sets that run downwards (a range given from its larger end)
// are handled too: the fit fits each interval whichever way it runs, and the corner steps and
// root searches work on the rising order and give the samples back in the caller's order.

#include <cstdint>
#include <vector>

#include "graphs/MidpointCubic.h"

class PathGeometry;
struct ExprNode;

// The most samples (n + 1) a graph is drawn from, corners included.
inline constexpr int32_t kGraphSampleLimit = 100000;

// What a corner step did.
enum class CornerStepResult : int {
    kDone,                // the roots are inserted (or there were none)
    kDerivativeTooLarge,  // a derivative passed the node budget: its message is in the buffer
    kTooManySamples,      // the samples would pass kGraphSampleLimit
};

// Samples first ... last of a sample set.
struct SampleRun {
    int first = 0;
    int last = 0;
};

// Per sample, the global parameter (segment index + t) of the point of each operand curve f, g
// and h above the sample's abscissa; -1 where the operand was not met.
struct OperandParameters {
    std::vector<double> f;
    std::vector<double> g;
    std::vector<double> h;
};

// The maximal runs of consecutive samples 0 ... n whose value y is finite, in order. A sample
// whose value is not finite belongs to no run and ends the run before it, so a graph becomes
// one path per run (a run of one sample is an isolated point). n is limited to the size of y;
// empty when no sample is finite.
std::vector<SampleRun> FindFiniteSampleRuns(const std::vector<double>& y, int n);
// As above for a parametric curve: a sample is finite when both coordinates are.
std::vector<SampleRun> FindFiniteSampleRuns(const std::vector<double>& x,
                                            const std::vector<double>& y, int n);

// The number of |...| nodes of a tree: 0 when it needs no corner step.
int32_t AbsCount(const ExprNode* tree);

// Fits one cubic Bezier segment to every interval of samples 0 ... n that is not a corner pair,
// through both samples, along both sampled tangents and, where possible, with the sampled
// second derivatives at both ends; the graph point (x, y) lies at the document point
// (originX + unit x, originY + unit y). Returns k, the number of segments: anchors, inHandles
// and outHandles are resized to k + 1 points each (x, y interleaved); the first in-handle and
// the last out-handle lie on their anchors, and a corner pair gives one anchor at its second
// copy. expr and exprDerivative (the formula and its first derivative, both or neither) place
// the middle of an interval with a non-finite derivative on the curve; without them an
// estimate is used. n is limited to the shortest sample array; when no sample remains the
// result is -1 and the outputs are empty. Control points that would come out non-finite
// (a vanishing divisor, a negative square root) are replaced by the thirds of the tangents or
// of the chord, so finite samples always give finite points.
int FitGraphBezier(const std::vector<double>& y, const std::vector<double>& yd,
                   const std::vector<double>& ydd, const std::vector<double>& x, int n,
                   double originX, double originY, double unit, std::vector<double>& anchors,
                   std::vector<double>& inHandles, std::vector<double>& outHandles, ExprNode* expr,
                   ExprNode* exprDerivative);
// The same for the samples of one run (indices into the arrays; anchor 0 is sample run.first).
int FitGraphBezier(const std::vector<double>& y, const std::vector<double>& yd,
                   const std::vector<double>& ydd, const std::vector<double>& x, SampleRun run,
                   double originX, double originY, double unit, std::vector<double>& anchors,
                   std::vector<double>& inHandles, std::vector<double>& outHandles, ExprNode* expr,
                   ExprNode* exprDerivative);

// sqrt(|(ydd0 + ydd1) / (y0 + y1)|): the length scale at which the fit compares curvatures;
// 1 when y0 + y1 or ydd0 + ydd1 is within 1e-7 of 0.
double CurvatureScale(double y0, double y1, double ydd0, double ydd1);

// The slope dy/dx of the path's segment at t: y'/x', else (both within 1e-7 of 0, a handle
// retracted onto its anchor) y''/x'', else the ratio of the t^3 coefficients. Where only x'
// vanishes (a vertical tangent) the quotient stands: infinite or not a number.
double CurveSlope(const PathGeometry& curve, int segment, double t);

// One interval of a sample set: abscissa, value, slope and second derivative at each end.
struct GraphInterval {
    double x0, y0, s0, c0;
    double x1, y1, s1, c1;
};

// The inner control points (graph units) that FitGraphBezier gives one interval without a
// formula: with finite derivatives the curvature rule (handles on both tangents, the second
// derivatives matched where that is possible, the tangents' thirds otherwise); with a
// non-finite one the non-finite rule's estimate. An interval may run either way in x.
CubicHandles FitGraphInterval(const GraphInterval& v);

// Appends to roots every root of u found over [x0, xn]: a sample where u is within 1e-7 of 0,
// and the Newton-refined zeros of the cubics fitted to u between the samples, each within
// 1e-7 of its interval. ud and udd are the first and second derivative of u, derived here when
// null. breaks (sorted) cuts the range into sub-ranges searched one by one, so that a root
// found before never lies inside an interval. A root can be reported more than once. Nothing
// happens when u is null. false, with nothing appended, when a derivative taken here passed
// the node budget (its message is in the parse-message buffer).
bool FindExprRoots(ExprNode* u, ExprNode* ud, ExprNode* udd, const std::vector<double>& x, int n,
                   std::vector<double>& roots, const std::vector<double>& breaks);

// The root search for a formula over the operand curves f, g and h (PathGeometry already in
// graph units, read as graphs from left to right, null when absent; the present ones cover the
// sampled range). params gives the operands' parameters at the samples; the break vectors give
// the cut abscissae and the operands' parameters there. Appends each root to rootX and the
// operands' parameters there to rootF, rootG, rootH (-1 for an operand that was not met). Only
// roots within 1e-7 of the sampled range are kept. Evaluates with the sign probe the formula
// carries. Nothing happens when u is null or the break vectors differ in length. false, with
// nothing appended, when a derivative taken here passed the node budget.
bool FindCurveExprRoots(ExprNode* u, ExprNode* ud, ExprNode* udd, const PathGeometry* curveF,
                        const PathGeometry* curveG, const PathGeometry* curveH,
                        const std::vector<double>& x, const OperandParameters& params, int n,
                        std::vector<double>& rootX, std::vector<double>& rootF,
                        std::vector<double>& rootG, std::vector<double>& rootH,
                        const std::vector<double>& breakX, const std::vector<double>& breakF,
                        const std::vector<double>& breakG, const std::vector<double>& breakH);

// Fills the f, g and h banks (slots 0-2: value, slope, second derivative, read as graphs at
// origin 0, 0, unit 1) for sample i from the operands' parameters there, as the corner step
// over curves reads them: on segment floor(p) at t = p - floor(p), at the end of the last
// segment for p = its segment count; the first copy of a doubled parameter on the segment
// before it and the second copy on the segment after it, so that a pair on an operand's anchor
// reads both sides. Where a handle is retracted onto its anchor the slope is the curve's limit
// (CurveSlope) and a straight segment's second derivative 0; the corner step and the root
// search over curves read the operands the same way. Absent operands (null) and a sample past
// an operand's parameters are left.
void ReadOperandsAtSample(const PathGeometry* curveF, const PathGeometry* curveG,
                          const PathGeometry* curveH, const OperandParameters& params,
                          std::size_t i);

// The sign-probe abscissa of every sample of the rising x under the one-sided rule: the middle
// of the interval after the sample; kept across a corner pair (whose first copy so takes the
// middle of the interval before it) and for the last sample. (x0 + x1) / 2 before the first
// interval of non-zero length.
std::vector<double> OneSidedProbes(const std::vector<double>& x);

// Evaluates y, yd and ydd from f, fd and fdd at every abscissa of the rising x with one-sided
// branches (OneSidedProbes), as the corner steps do: each sample on the branch of the interval
// after it, the first copy of a corner pair and the last sample on the branch before. The trees
// must point their sign probe at `probe`, which is set here as the walk goes. y, yd and ydd are
// resized to x; a null fd or fdd gives NaN.
void EvaluateSamplesOneSided(ExprNode* f, ExprNode* fd, ExprNode* fdd, const std::vector<double>& x,
                             std::vector<double>& y, std::vector<double>& yd,
                             std::vector<double>& ydd, double& probe);
