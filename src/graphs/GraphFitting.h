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
//
// Abscissae normally rise. Sample sets that run downwards (a range given from its larger end)
// are handled too: the fit fits each interval whichever way it runs. The root searches
// (GraphRoots.h) and the corner steps (GraphCorners.h) work on the rising order and give the
// samples back in the caller's order.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "geometry/Polynomial.h"
#include "graphs/MidpointCubic.h"

class PathGeometry;
struct ExprNode;

// The most samples (n + 1) a graph is drawn from, corners included.
inline constexpr int32_t kGraphSampleLimit = 100000;

// Samples first ... last of a sample set.
struct SampleRun {
    int first = 0;
    int last = 0;
};

// The maximal runs of consecutive samples 0 ... n whose value y is finite, in order. A sample
// whose value is not finite belongs to no run and ends the run before it, so a graph becomes
// one path per run (a run of one sample is an isolated point). n is limited to the size of y;
// empty when no sample is finite.
std::vector<SampleRun> FindFiniteSampleRuns(const std::vector<double>& y, int n);
// As above for a parametric curve: a sample is finite when both coordinates are.
std::vector<SampleRun> FindFiniteSampleRuns(const std::vector<double>& x,
                                            const std::vector<double>& y, int n);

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
// Where pieces is given and holds an entry for interval i (from sample i to i + 1), that entry
// is taken as the interval's inner control points (graph units, as FitGraphInterval gives them)
// instead of fitting it again.
int FitGraphBezier(const std::vector<double>& y, const std::vector<double>& yd,
                   const std::vector<double>& ydd, const std::vector<double>& x, SampleRun run,
                   double originX, double originY, double unit, std::vector<double>& anchors,
                   std::vector<double>& inHandles, std::vector<double>& outHandles, ExprNode* expr,
                   ExprNode* exprDerivative, const std::vector<CubicHandles>* pieces = nullptr);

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

// The inner control points (graph units) that FitGraphBezier gives one interval: with finite
// derivatives the curvature rule (handles on both tangents, the second derivatives matched
// where that is possible, the tangents' thirds otherwise); with a non-finite one the non-finite
// rule, its middle on the curve of expr (with exprDerivative) or, without them, an estimate.
// An interval may run either way in x.
CubicHandles FitGraphInterval(const GraphInterval& v, ExprNode* expr = nullptr,
                              ExprNode* exprDerivative = nullptr);
// The same with a list of polynomial roots that the fit may use and leaves for the next call, so
// that fitting interval after interval allocates nothing.
CubicHandles FitGraphInterval(const GraphInterval& v, ExprNode* expr, ExprNode* exprDerivative,
                              RootList& scratch);

// Samples 0 ... n limited to what every array holds: the sample count (0 when n < 0).
std::size_t SampleCount(int n, std::initializer_list<const std::vector<double>*> arrays);
// The size of the shortest array (SIZE_MAX when none is given).
std::size_t ShortestSize(std::initializer_list<const std::vector<double>*> arrays);
// Whether abscissae 0 ... count - 1 run downwards (the first above the last); count <= x.size().
bool RunsDownwards(const std::vector<double>& x, std::size_t count);
