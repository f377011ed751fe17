/*
 * Inserts the roots of the chosen operator nodes' arguments into a rising sample set as doubled
 * samples (corner pairs), then re-evaluates f, fd and fdd with one-sided branches. Each corner
 * step trims the arrays to the sample count and saves them with n in a SampleBackup. It reverses a
 * downward set into rising order and takes the nodes one by one, finding roots, checking the
 * sample limit, merging with MergeOrder and Rearrange, and re-evaluating every sample. A failure
 * restores the saved state. The curve variant carries the operands' parameter arrays through the
 * same merge and reads the operand curves at each probe and sample.
 */
#include "graphs/GraphCorners.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <numeric>
#include <vector>

#include "expression/Expression.h"
#include "geometry/PathGeometry.h"
#include "geometry/Tolerance.h"
#include "graphs/GraphFitting.h"
#include "graphs/GraphOperands.h"
#include "graphs/GraphRoots.h"
#include "plugin/Sorvane.h"

namespace {

// Stands in for fd or fdd when that tree is null.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The order of the samples after every (sorted) root has been inserted twice at its sorted
// place, after the samples equal to it: entry >= 0 an old sample, ~r root r.
std::vector<std::ptrdiff_t> MergeOrder(const std::vector<double>& x,
                                       const std::vector<double>& roots)
{
    std::vector<std::ptrdiff_t> order;
    order.reserve(x.size() + 2 * roots.size());
    // Both x and roots must be rising. Example: x = {0, 1, 2}, roots = {1} gives {0, 1, ~0, ~0,
    // 2}, i.e. {0, 1, -1, -1, 2}: the sample equal to the root comes first because of <=.
    std::size_t i = 0;
    for (std::size_t r = 0; r < roots.size(); ++r) {
        while (i < x.size() && x[i] <= roots[r]) order.push_back(static_cast<std::ptrdiff_t>(i++));
        // Two equal abscissae form a corner pair, so the interval between them has zero length.
        order.push_back(~static_cast<std::ptrdiff_t>(r));
        order.push_back(~static_cast<std::ptrdiff_t>(r));
    }
    while (i < x.size()) order.push_back(static_cast<std::ptrdiff_t>(i++));
    return order;
}

// Builds the merged array from order: k >= 0 takes values[k], and a negative k takes
// rootValues[~k]; ~(-1) is 0.
void Rearrange(std::vector<double>& values, const std::vector<std::ptrdiff_t>& order,
               const std::vector<double>& rootValues)
{
    std::vector<double> merged;
    merged.reserve(order.size());
    for (const std::ptrdiff_t k : order)
        merged.push_back(k >= 0 ? values[static_cast<std::size_t>(k)]
                                : rootValues[static_cast<std::size_t>(~k)]);
    values.swap(merged);
}

double EvaluateOrNaN(ExprNode* tree, double x)
{
    // A null tree gives NaN instead of being evaluated.
    return tree != nullptr ? EvaluateExprAt(tree, x) : kNaN;
}

// Evaluates y, yd and ydd at every rising abscissa with one-sided branches (OneSidedProbes).
// probeMoved() runs at the start and whenever the probe changes, beforeSample(i) before sample
// i is evaluated.
template <typename ProbeMoved, typename BeforeSample>
void EvaluateOneSided(ExprNode* f, ExprNode* fd, ExprNode* fdd, const std::vector<double>& x,
                      std::vector<double>& y, std::vector<double>& yd, std::vector<double>& ydd,
                      double& probe, ProbeMoved probeMoved, BeforeSample beforeSample)
{
    // Probes depend only on x, so they are computed once before the walk.
    const std::vector<double> probes = OneSidedProbes(x);
    for (std::size_t i = 0; i < x.size(); ++i) {
        // The first sample always moves the probe, whatever it held on entry; afterwards only an
        // exact change of value calls probeMoved.
        if (i == 0 || probes[i] != probe) {
            probe = probes[i];
            probeMoved();
        }
        // Runs before the trees are evaluated, so per-sample inputs read here are in place for
        // this sample.
        beforeSample(i);
        y[i] = EvaluateExprDefinedAt(f, x[i]);
        yd[i] = EvaluateOrNaN(fd, x[i]);
        ydd[i] = EvaluateOrNaN(fdd, x[i]);
    }
}

void ReverseAll(std::initializer_list<std::vector<double>*> arrays)
{
    // Every array is reversed in place, so arrays that were index-aligned stay aligned.
    for (std::vector<double>* array : arrays) std::reverse(array->begin(), array->end());
}

// The nodes of f with the code, inner ones first and operands from left to right.
std::vector<ExprNode*> NodesInnerFirst(ExprNode* f, int32_t opCode)
{
    std::vector<ExprNode*> nodes;
    CollectExprNodesByOp(f, nodes, opCode);
    std::reverse(nodes.begin(), nodes.end());
    return nodes;
}

// The order that sorts the abscissae, equal ones kept in their order.
std::vector<std::size_t> RisingOrder(const std::vector<double>& x)
{
    std::vector<std::size_t> order(x.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // stable_sort keeps equal abscissae in input order. Example: x = {2, 1, 1} gives {1, 2, 0},
    // and parameters permuted by it stay with their abscissa.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return x[a] < x[b]; });
    return order;
}

void Permute(std::vector<double>& values, const std::vector<std::size_t>& order)
{
    std::vector<double> sorted;
    sorted.reserve(order.size());
    // Each index in order must be within values; the result has order.size() entries.
    for (const std::size_t k : order) sorted.push_back(values[k]);
    values.swap(sorted);
}

// Whether the samples can take every root twice within the sample limit.
bool FitsSampleLimit(std::size_t samples, std::size_t roots)
{
    // Counts the worst case of two new samples per root. Example: 100 samples and 3 roots need 106
    // within the limit.
    return samples + 2 * roots <= static_cast<std::size_t>(kGraphSampleLimit);
}

// The arrays of a sample set as a corner step found them, put back when the step stops.
class SampleBackup {
public:
    // Copies each array and *n by value; the pointed-to arrays and n must outlive the backup.
    SampleBackup(std::initializer_list<std::vector<double>*> arrays, int32_t* n)
        : n_(n), saved_n_(*n)
    {
        for (std::vector<double>* array : arrays) saved_.push_back({array, *array});
    }
    CornerStepResult Restore(CornerStepResult result) const
    {
        // Overwrites every saved array and n with the copies; the result passes through so a
        // caller can restore and return in one statement.
        for (const Saved& s : saved_) *s.array = s.values;
        *n_ = saved_n_;
        return result;
    }

private:
    struct Saved {
        std::vector<double>* array;
        std::vector<double> values;
    };
    std::vector<Saved> saved_;
    int32_t* n_;
    int32_t saved_n_;
};

}  // namespace

std::vector<double> OneSidedProbes(const std::vector<double>& x)
{
    std::vector<double> probes(x.size());
    if (x.empty()) return probes;
    // Starts at the middle of the first two samples even when they are equal, so a leading corner
    // pair keeps this probe.
    double probe = x.size() > 1 ? (x[0] + x[1]) / 2 : x[0];
    for (std::size_t i = 0; i < x.size(); ++i) {
        // Equal neighbours (the first copy of a pair) and the last sample keep the previous probe.
        // Example: x = {0, 1, 1, 2} gives {0.5, 0.5, 1.5, 1.5}.
        if (i + 1 < x.size() && !IsApproxEqual(x[i], x[i + 1])) probe = (x[i] + x[i + 1]) / 2;
        probes[i] = probe;
    }
    return probes;
}

void EvaluateSamplesOneSided(ExprNode* f, ExprNode* fd, ExprNode* fdd, const std::vector<double>& x,
                             std::vector<double>& y, std::vector<double>& yd,
                             std::vector<double>& ydd, double& probe)
{
    // Resized before the early return, so the outputs always match x in size even when nothing is
    // evaluated.
    for (std::vector<double>* array : {&y, &yd, &ydd}) array->resize(x.size());
    if (x.empty() || f == nullptr) return;
    EvaluateOneSided(
        f, fd, fdd, x, y, yd, ydd, probe, [] {}, [](std::size_t) {});
}

int32_t AbsCount(const ExprNode* tree)
{
    // The value-initialized histogram starts at zero; only the |...| counter is returned.
    std::array<int32_t, kExprOpCounterCount> histogram{};
    tree->CountOperators(histogram);
    return histogram[kExprOpAbs];
}

CornerStepResult Sorvane::InsertAbsBreakPoints(int32_t opCode, int32_t childIndex, ExprNode* f,
                                               ExprNode* fd, ExprNode* fdd, std::vector<double>& x,
                                               int32_t* n, std::vector<double>& y,
                                               std::vector<double>& yd, std::vector<double>& ydd)
{
    // Returns without touching the arrays when f or n is null.
    if (f == nullptr || n == nullptr) return CornerStepResult::kDone;
    // The count is the smaller of n + 1 and the shortest array; n < 0 gives 0.
    const std::size_t count = SampleCount(*n, {&x, &y, &yd, &ydd});
    if (count == 0) return CornerStepResult::kDone;
    for (std::vector<double>* array : {&x, &y, &yd, &ydd}) array->resize(count);
    *n = static_cast<int32_t>(count) - 1;
    const std::vector<ExprNode*> nodes = NodesInnerFirst(f, opCode);
    if (nodes.empty()) return CornerStepResult::kDone;

    // Saved after trimming, so a restore gives back the trimmed set and n.
    const SampleBackup backup({&x, &y, &yd, &ydd}, n);
    // Only a start value: the first sample always overwrites it.
    double probe = -1.0;
    const SignProbeScope probes({f, fd, fdd}, &probe);
    // MergeOrder and the root search need rising abscissae.
    const bool reverse = RunsDownwards(x, count);
    if (reverse) ReverseAll({&x, &y, &yd, &ydd});
    std::vector<double> allRoots;
    std::vector<double> roots;
    for (ExprNode* node : nodes) {
        roots.clear();
        // allRoots holds the sorted roots of every earlier node, and x already contains them as
        // corner pairs.
        if (!FindExprRoots(node->GetChild(childIndex), nullptr, nullptr, x,
                           static_cast<int>(x.size()) - 1, roots, allRoots))
            return backup.Restore(CornerStepResult::kDerivativeTooLarge);
        // Checked before anything is merged, so a refusal leaves only the restore to do.
        if (!FitsSampleLimit(x.size(), roots.size()))
            return backup.Restore(CornerStepResult::kTooManySamples);
        allRoots.insert(allRoots.end(), roots.begin(), roots.end());
        std::sort(allRoots.begin(), allRoots.end());
        // MergeOrder needs the new roots rising.
        std::sort(roots.begin(), roots.end());
        Rearrange(x, MergeOrder(x, roots), roots);
        for (std::vector<double>* array : {&y, &yd, &ydd}) array->resize(x.size());
        // All samples are re-evaluated, not just the inserted ones, because every probe can move
        // once new abscissae exist.
        EvaluateOneSided(
            f, fd, fdd, x, y, yd, ydd, probe, [] {}, [](std::size_t) {});
    }
    // Gives the samples back in the caller's order; n becomes the new last index.
    if (reverse) ReverseAll({&x, &y, &yd, &ydd});
    *n = static_cast<int32_t>(x.size()) - 1;
    return CornerStepResult::kDone;
}

CornerStepResult Sorvane::InsertCurveExprBreakPoints(
    int32_t opCode, int32_t childIndex, ExprNode* f, ExprNode* fd, ExprNode* fdd,
    const PathGeometry* curveF, const PathGeometry* curveG, const PathGeometry* curveH,
    std::vector<double>& x, OperandParameters& params, int32_t* n, std::vector<double>& y,
    std::vector<double>& yd, std::vector<double>& ydd)
{
    if (f == nullptr || n == nullptr) return CornerStepResult::kDone;
    const auto operands = Operands(curveF, curveG, curveH);
    const std::array<std::vector<double>*, kOperandCount> paramArrays{&params.f, &params.g,
                                                                      &params.h};
    const std::size_t count =
        CurveSampleCount(*n, operands, {&params.f, &params.g, &params.h}, {&x, &y, &yd, &ydd});
    if (count == 0) return CornerStepResult::kDone;
    for (std::vector<double>* array : {&x, &y, &yd, &ydd}) array->resize(count);
    // An absent operand's parameters are -1.
    for (std::vector<double>* array : paramArrays) array->resize(count, -1.0);
    *n = static_cast<int32_t>(count) - 1;
    const std::vector<ExprNode*> nodes = NodesInnerFirst(f, opCode);
    if (nodes.empty()) return CornerStepResult::kDone;

    const SampleBackup backup({&x, &y, &yd, &ydd, &params.f, &params.g, &params.h}, n);
    double probe = -1.0;
    const SignProbeScope probes({f, fd, fdd}, &probe);
    const bool reverse = RunsDownwards(x, count);
    // The parameter arrays are reversed with x, so each parameter stays with its sample.
    const auto reverseAll = [&] {
        ReverseAll({&x, &y, &yd, &ydd, &params.f, &params.g, &params.h});
    };
    if (reverse) reverseAll();

    std::vector<double> allX;
    std::array<std::vector<double>, kOperandCount> allParams;
    std::vector<double> rootX;
    std::array<std::vector<double>, kOperandCount> rootParams;
    // One curve-evaluation hint per operand, reset to 0 before each evaluation pass.
    std::array<int, kOperandCount> hints{};
    const auto readSample = [&](std::size_t i) {
        ReadOperandsAtSample(curveF, curveG, curveH, params, i);
    };
    const auto readProbe = [&] {
        // Each present operand curve is evaluated at the current probe into the slots 0 to 2 of
        // its probe bank.
        ForEachPresent(operands, [&](const PathGeometry& curve, int b) {
            double* bank = gExprValueSlots.probeBanks[b];
            curve.EvaluateGraphAtX(hints[b], probe, 0.0, 0.0, 1.0, &bank[0], &bank[1], &bank[2]);
        });
    };

    for (ExprNode* node : nodes) {
        rootX.clear();
        for (std::vector<double>& r : rootParams) r.clear();
        if (!FindCurveExprRoots(node->GetChild(childIndex), nullptr, nullptr, curveF, curveG,
                                curveH, x, params, static_cast<int>(x.size()) - 1, rootX,
                                rootParams[0], rootParams[1], rootParams[2], allX, allParams[0],
                                allParams[1], allParams[2]))
            return backup.Restore(CornerStepResult::kDerivativeTooLarge);
        if (!FitsSampleLimit(x.size(), rootX.size()))
            return backup.Restore(CornerStepResult::kTooManySamples);
        allX.insert(allX.end(), rootX.begin(), rootX.end());
        for (int b = 0; b < kOperandCount; ++b)
            allParams[b].insert(allParams[b].end(), rootParams[b].begin(), rootParams[b].end());
        // allX and its parameters are sorted by one shared order, so they stay aligned.
        const std::vector<std::size_t> allOrder = RisingOrder(allX);
        Permute(allX, allOrder);
        for (std::vector<double>& p : allParams) Permute(p, allOrder);
        // The same is done for this node's roots, since MergeOrder needs them rising.
        const std::vector<std::size_t> rootOrder = RisingOrder(rootX);
        Permute(rootX, rootOrder);
        for (std::vector<double>& p : rootParams) Permute(p, rootOrder);

        const std::vector<std::ptrdiff_t> order = MergeOrder(x, rootX);
        Rearrange(x, order, rootX);
        // The parameters are merged with the order used for x, so a root's curve parameters land
        // at its two copies.
        for (int b = 0; b < kOperandCount; ++b) Rearrange(*paramArrays[b], order, rootParams[b]);
        for (std::vector<double>* array : {&y, &yd, &ydd}) array->resize(x.size());
        // The walk restarts at the low end, so hints from the previous pass are discarded.
        hints.fill(0);
        EvaluateOneSided(f, fd, fdd, x, y, yd, ydd, probe, readProbe, readSample);
    }
    if (reverse) reverseAll();
    *n = static_cast<int32_t>(x.size()) - 1;
    return CornerStepResult::kDone;
}
