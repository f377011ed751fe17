#pragma once

// The operand curves f, g and h of a formula over curves: paths read as graphs (origin 0, 0,
// unit 1) into the banks of the expression engine's value slots.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <vector>

class PathGeometry;

inline constexpr int kOperandCount = 3;  // f, g, h: banks 0, 1, 2

// Per sample, the global parameter (segment index + t) of the point of each operand curve f, g
// and h above the sample's abscissa; -1 where the operand was not met. zero: per operand, the
// largest value that is only the rounding of its points (OperandRounding), read as 0.
struct OperandParameters {
    std::vector<double> f;
    std::vector<double> g;
    std::vector<double> h;
    std::array<double, kOperandCount> zero{};
};

// An operand curve (null when absent) and the index of its bank.
struct Operand {
    const PathGeometry* curve;
    int bank;
};

// Makes the curve read as a graph from its left end: a closed path becomes an open path of its
// anchors without the segment that closes it, the one that joins its leftmost anchor to its
// rightmost (the drawn closing segment when it does, else a straight one; the drawn closing
// segment when none does); then a path whose first segment runs leftwards is reversed. So a
// closed path reads as the same path drawn from its left end, whichever anchor it was started
// from: the tent closed by its base is the tent, started at its apex as at either end.
void ReadFromLeftEnd(PathGeometry& curve);

// The segment of the curve for a value of the global parameter: floor(v) kept within the
// curve's segments (so the end of the curve reads the end of its last segment).
int SegmentIndex(const PathGeometry& curve, double v);

// The operand read as a graph (origin 0, 0, unit 1) at global parameter p on the segment (t =
// p - segment) into bank slots 0-2: value, slope, second derivative. p is kept on the curve; a
// non-finite p or a curve without segments gives NaN.
void FillBank(const PathGeometry& curve, double p, int segment, double* bank);

// FillBank on the segment of p.
void ReadOperandAt(const PathGeometry& curve, double p, double* bank);

// The operands f, g and h with their banks 0, 1 and 2.
std::array<Operand, kOperandCount> Operands(const PathGeometry* f, const PathGeometry* g,
                                            const PathGeometry* h);

// Calls visit(curve, bank) for every operand that is present.
template <typename Visit>
void ForEachPresent(const std::array<Operand, kOperandCount>& operands, Visit visit)
{
    for (const Operand& operand : operands)
        if (operand.curve != nullptr) visit(*operand.curve, operand.bank);
}

// The rounding of a value read from the curve once mapped to graph units at the origin and
// unit: a few dozen units in the last place of its largest coordinate in document points (the
// origin's among them), over the unit. It follows the figure's scale and its place on the page.
double OperandRounding(const PathGeometry& curve, double originX, double originY, double unit);

// Sample count for a set with operand parameters: the present operands' arrays limit it too.
std::size_t CurveSampleCount(int n, const std::array<Operand, kOperandCount>& operands,
                             const std::array<const std::vector<double>*, kOperandCount>& params,
                             std::initializer_list<const std::vector<double>*> arrays);

// Fills the f, g and h banks (slots 0-2: value, slope, second derivative, read as graphs at
// origin 0, 0, unit 1) for sample i from the operands' parameters there, as the corner step
// over curves reads them: on segment floor(p) at t = p - floor(p), at the end of the last
// segment for p = its segment count; the first copy of a doubled parameter on the segment
// before it and the second copy on the segment after it, so that a pair on an operand's anchor
// reads both sides. Where a handle is retracted onto its anchor the slope is the curve's limit
// (CurveSlope) and a straight segment's second derivative 0; the corner step and the root
// search over curves read the operands the same way. A value within the operand's params.zero
// of 0 is 0: the rest is the rounding of the points, and a quotient of two such values (f / g
// where both curves cross zero at the sample) would be any number instead of 0/0, which the
// graph passes through at its limit. Absent operands (null) and a sample past an operand's
// parameters are left.
void ReadOperandsAtSample(const PathGeometry* curveF, const PathGeometry* curveG,
                          const PathGeometry* curveH, const OperandParameters& params,
                          std::size_t i);
