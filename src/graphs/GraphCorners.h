#pragma once

// The corner steps of the graph commands: the roots of the arguments of |...| become true
// corners of a sample set (GraphFitting.h), each root inserted as a corner pair.
//
// The corner steps point the sign probe (ExprNode::signProbeX) of the formula at an abscissa of
// their own, so that |...| and its derivatives are evaluated on one chosen branch, and set the
// probe of every tree back to what it held on entry before they return. They write the
// process-wide value slots and the trees' probes: main thread only.
//
// Every derivative the corner steps take has the engine's node budget; the graph commands draw
// at most kGraphSampleLimit samples. Past either, a corner step stops and says so.
//
// The steps work on the rising order and give the samples back in the caller's order. Their
// bodies are Sorvane::InsertAbsBreakPoints and Sorvane::InsertCurveExprBreakPoints.

#include <cstdint>
#include <vector>

struct ExprNode;

// What a corner step did.
enum class CornerStepResult : int {
    kDone,                // the roots are inserted (or there were none)
    kDerivativeTooLarge,  // a derivative passed the node budget: its message is in the buffer
    kTooManySamples,      // the samples would pass kGraphSampleLimit
};

// The number of |...| nodes of a tree: 0 when it needs no corner step.
int32_t AbsCount(const ExprNode* tree);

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
