#include "graphs/GraphOperands.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "expression/Expression.h"
#include "geometry/PathGeometry.h"
#include "geometry/Tolerance.h"
#include "graphs/GraphFitting.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Units in the last place of a document coordinate that reading a value from the mapped curve
// may lose: the mapping, the cubic's coefficients and its evaluation, with room to spare.
constexpr double kRoundingUlps = 64.0;

// Whether segment i of the closed curve joins a leftmost anchor of the curve to a rightmost one
// (either way round).
bool JoinsLeftAndRightEnds(const PathGeometry& curve, int i, double left, double right)
{
    const double a = curve.x0[i], b = curve.x3[i];
    return (IsApproxEqual(a, left) && IsApproxEqual(b, right)) ||
           (IsApproxEqual(a, right) && IsApproxEqual(b, left));
}

// The segment that closes a closed curve read as a graph: the one that joins its left end to its
// right end, so that the rest runs from one end to the other; of several the drawn closing
// segment, then a straight one. The drawn closing segment when none joins the ends.
int ClosingSegment(const PathGeometry& curve)
{
    const int n = curve.anchorCount;
    const double* xs = curve.x0;
    const double left = *std::min_element(xs, xs + n);
    const double right = *std::max_element(xs, xs + n);
    if (JoinsLeftAndRightEnds(curve, n - 1, left, right)) return n - 1;
    int closing = -1;
    for (int i = 0; i < n - 1; ++i) {
        if (!JoinsLeftAndRightEnds(curve, i, left, right)) continue;
        if (curve.IsStraightSegment(i)) return i;
        if (closing < 0) closing = i;
    }
    return closing >= 0 ? closing : n - 1;
}

// Turns the anchors of a closed curve round so that anchor `first` comes first: segment
// first - 1 becomes the last one, the one from the last anchor back to the first.
void StartAt(PathGeometry& curve, int first)
{
    const int n = curve.anchorCount;
    if (first <= 0 || first >= n) return;
    for (double* points :
         {curve.x0, curve.x1, curve.x2, curve.x3, curve.y0, curve.y1, curve.y2, curve.y3})
        std::rotate(points, points + first, points + n);
    for (int i = 0; i < n; ++i) curve.ComputeCoefficients(i);
}

}  // namespace

void ReadFromLeftEnd(PathGeometry& curve)
{
    // A closed path holds its closing segment where an open one holds the segment that would
    // close it, so once the segment that closes the graph is the last one, dropping the flag
    // leaves the open path of the same anchors, and Reverse turns that path round without making
    // its closing segment one that is read.
    if (curve.closed) {
        if (curve.anchorCount >= 2) StartAt(curve, ClosingSegment(curve) + 1);
        curve.closed = false;
        curve.segmentCount = std::max(curve.anchorCount - 1, 0);
    }
    if (curve.segmentCount >= 1 && curve.x0[0] > curve.x3[0]) curve.Reverse();
}

// The segment of the curve for a value of the global parameter: floor(v) kept within the
// curve's segments (so the end of the curve reads the end of its last segment).
int SegmentIndex(const PathGeometry& curve, double v)
{
    if (std::isnan(v)) return 0;
    const double last = static_cast<double>(std::max(curve.segmentCount - 1, 0));
    return static_cast<int>(std::floor(std::clamp(v, 0.0, last)));
}

// The operand read as a graph (origin 0, 0, unit 1) at global parameter p on the segment (t =
// p - segment) into bank slots 0-2: value, slope, second derivative. p is kept on the curve; a
// non-finite p or a curve without segments gives NaN.
void FillBank(const PathGeometry& curve, double p, int segment, double* bank)
{
    if (curve.segmentCount < 1 || IsNanOrInfinite(p)) {
        bank[0] = bank[1] = bank[2] = kNaN;
        return;
    }
    p = std::clamp(p, 0.0, static_cast<double>(curve.segmentCount));
    segment = std::clamp(segment, 0, curve.segmentCount - 1);
    const double t = p - segment;
    curve.EvalAsGraph(segment, t, 0.0, 0.0, 1.0, &bank[0], &bank[1], &bank[2]);
    // A handle retracted onto its anchor stops the curve there without a vertical tangent: the
    // slope is the curve's limit, and a straight segment has no curvature.
    if (IsApproxEqual(curve.DerivX(segment, t), 0.0) &&
        IsApproxEqual(curve.DerivY(segment, t), 0.0)) {
        bank[1] = CurveSlope(curve, segment, t);
        if (curve.IsStraightSegment(segment)) bank[2] = 0.0;
    }
}

void ReadOperandAt(const PathGeometry& curve, double p, double* bank)
{
    FillBank(curve, p, SegmentIndex(curve, p), bank);
}

double OperandRounding(const PathGeometry& curve, double originX, double originY, double unit)
{
    double largest = std::max(std::fabs(originX), std::fabs(originY));
    for (int i = 0; i < curve.anchorCount; ++i)
        for (const double* c :
             {curve.x0, curve.x1, curve.x2, curve.x3, curve.y0, curve.y1, curve.y2, curve.y3})
            largest = std::max(largest, std::fabs(c[i]));
    return kRoundingUlps * std::numeric_limits<double>::epsilon() * largest / std::fabs(unit);
}

std::array<Operand, kOperandCount> Operands(const PathGeometry* f, const PathGeometry* g,
                                            const PathGeometry* h)
{
    return {{{f, 0}, {g, 1}, {h, 2}}};
}

// Sample count for a set with operand parameters: the present operands' arrays limit it too.
std::size_t CurveSampleCount(int n, const std::array<Operand, kOperandCount>& operands,
                             const std::array<const std::vector<double>*, kOperandCount>& params,
                             std::initializer_list<const std::vector<double>*> arrays)
{
    std::size_t count = SampleCount(n, arrays);
    for (const Operand& operand : operands)
        if (operand.curve != nullptr) count = std::min(count, params[operand.bank]->size());
    return count;
}

void ReadOperandsAtSample(const PathGeometry* curveF, const PathGeometry* curveG,
                          const PathGeometry* curveH, const OperandParameters& params,
                          std::size_t i)
{
    const std::array<const std::vector<double>*, kOperandCount> paramArrays{&params.f, &params.g,
                                                                            &params.h};
    // The left copy of a doubled parameter reads the segment before it, the right copy the
    // segment after it, so that a pair on an operand's anchor reads both sides of the anchor.
    ForEachPresent(Operands(curveF, curveG, curveH), [&](const PathGeometry& curve, int b) {
        const std::vector<double>& p = *paramArrays[b];
        if (i >= p.size()) return;
        int segment = SegmentIndex(curve, p[i]);
        if (i > 0 && i + 1 < p.size()) {
            if (IsApproxEqual(p[i], p[i + 1]))
                segment = SegmentIndex(curve, (p[i] + p[i - 1]) / 2);
            else if (IsApproxEqual(p[i], p[i - 1]))
                segment = SegmentIndex(curve, (p[i] + p[i + 1]) / 2);
        }
        double* bank = gExprValueSlots.curveBanks[b];
        FillBank(curve, p[i], segment, bank);
        if (std::fabs(bank[0]) <= params.zero[static_cast<std::size_t>(b)]) bank[0] = 0.0;
    });
}
