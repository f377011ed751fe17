// The graph of a formula over selected curves: Sorvane::RunCurveArithmetic.

#include "graphs/CurveArithmetic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "catalog/CommandLists.h"
#include "expression/Expression.h"
#include "figures/FigureList.h"
#include "geometry/PathGeometry.h"
#include "geometry/Tolerance.h"
#include "graphs/FunctionGraphs.h"
#include "graphs/GraphCorners.h"
#include "graphs/GraphFitting.h"
#include "graphs/GraphOperands.h"
#include "graphs/GraphPoles.h"
#include "graphs/GraphWindow.h"
#include "hostaccess/HostSuites.h"
#include "plugin/Sorvane.h"

namespace {

constexpr int kOperands = 3;  // f, g, h
// The range before any operand narrows it.
constexpr double kRangeStart = 99999999.0;
// Sample flags: made by operand bit (1, 2, 4), the second copy of a corner anchor, an evenly
// spaced abscissa inside a segment.
constexpr int kCornerCopy = 16;
constexpr int kEvenSample = 32;
constexpr int32_t kFormulaField = 0;
constexpr int32_t kPrecisionField = 1;

// The components of pure black, cyan, magenta and yellow.
constexpr std::array<double, 4> kBlack = {0, 0, 0, 1};
constexpr std::array<double, 4> kCyan = {1, 0, 0, 0};
constexpr std::array<double, 4> kMagenta = {0, 1, 0, 0};
constexpr std::array<double, 4> kYellow = {0, 0, 1, 0};

bool IsColor(const std::array<double, 4>& components, const std::array<double, 4>& pure)
{
    for (std::size_t k = 0; k < 4; ++k)
        if (!IsApproxEqual(components[k], pure[k])) return false;
    return true;
}

// The plug-in's own styles write a four-colour component at full strength as 100.
constexpr double kPercentScale = 100.0;

// Whether the stroke is the operand colour `pure` (black, cyan or yellow): its components, or,
// for a four-colour stroke, its components written in hundreds (the plug-in's own graphs stroke
// with black 100), so that a graph the plug-in drew is an operand like a drawn curve.
bool IsOperandColor(const Color& stroke, const std::array<double, 4>& components,
                    const std::array<double, 4>& pure)
{
    if (IsColor(components, pure)) return true;
    if (stroke.kind != kFourColor) return false;
    std::array<double, 4> scaled = components;
    for (double& c : scaled) c /= kPercentScale;
    return IsColor(scaled, pure);
}

struct Sample {
    double x;
    int flags;
};

// The samples' order: by x, then by flags.
bool SortsBefore(const Sample& a, const Sample& b)
{
    return a.x != b.x ? a.x < b.x : a.flags < b.flags;
}

ArtworkRect ControlBounds(ArtHandle art)
{
    ArtworkRect r;
    if (sArt != nullptr && sArt->GetArtTransformBounds != nullptr)
        sArt->GetArtTransformBounds(art, nullptr, 2, &r);
    return r;
}

// An open or closed path of exactly two anchors whose handles lie on them.
bool IsStraightTwoAnchorArt(ArtHandle art)
{
    if (sPath == nullptr || sPath->GetPathSegmentCount == nullptr ||
        sPath->GetPathSegments == nullptr)
        return false;
    int16_t count = 0;
    if (sPath->GetPathSegmentCount(art, &count) != kNoErr || count != 2) return false;
    PathSegment segments[2];
    return sPath->GetPathSegments(art, 0, 2, segments) == kNoErr &&
           Sorvane::IsStraightSegmentRecord(segments[0]) &&
           Sorvane::IsStraightSegmentRecord(segments[1]);
}

// The selection read as operands and reference: slot b of `curves` is f, g or h.
struct Selection {
    std::array<PathGeometry, kOperands> curves;
    double originX = 0.0;
    double originY = 0.0;
    double unit = 0.0;
    double lo = -kRangeStart;
    double hi = kRangeStart;

    bool Has(int b) const { return curves[static_cast<std::size_t>(b)].segmentCount > 0; }
    const PathGeometry* Curve(int b) const
    {
        return Has(b) ? &curves[static_cast<std::size_t>(b)] : nullptr;
    }
    bool Any() const { return Has(0) || Has(1) || Has(2); }

    void Take(int b, ArtHandle art)
    {
        PathGeometry& curve = curves[static_cast<std::size_t>(b)];
        curve.LoadFromArt(art);
        ReadFromLeftEnd(curve);
        if (curve.segmentCount < 1) return;
        const ArtworkRect r = ControlBounds(art);
        lo = std::max(lo, r.left);
        hi = std::min(hi, r.right);
    }
};

Selection ReadSelection(Sorvane& plugin)
{
    Selection s;
    std::vector<ArtHandle> arts;
    plugin.GetSelectedPathArts(&arts, nullptr);
    if (sPathStyle == nullptr || sPathStyle->GetPathStyle == nullptr) return s;
    for (ArtHandle art : arts) {
        PathStyle style;
        bool advanced = false;
        if (sPathStyle->GetPathStyle(art, &style, &advanced) != kNoErr) continue;
        const std::optional<std::array<double, 4>> c = OperandColorComponents(style.stroke.color);
        if (!c) continue;
        const Color& stroke = style.stroke.color;
        if (!s.Has(0) && IsOperandColor(stroke, *c, kBlack)) {
            s.Take(0, art);
        } else if (!s.Has(1) && IsOperandColor(stroke, *c, kCyan)) {
            s.Take(1, art);
        } else if (s.unit == 0.0 && IsColor(*c, kMagenta)) {
            if (!IsStraightTwoAnchorArt(art)) continue;
            const ArtworkRect r = ControlBounds(art);
            s.unit = r.right - r.left;
            if (IsApproxEqual(s.unit, 0.0)) s.unit = plugin.styleSettings.stdLength;
            s.originX = r.left;
            s.originY = r.bottom;
        } else if (!s.Has(2) && IsOperandColor(stroke, *c, kYellow)) {
            s.Take(2, art);
        }
    }
    return s;
}

// An inner anchor k is a corner when a handle stands straight above or below it or the two
// handles' slopes differ.
bool IsCornerAnchor(const PathGeometry& c, int k)
{
    const double x = c.x0[k], y = c.y0[k];
    const double inX = c.x2[k - 1], inY = c.y2[k - 1];
    const double outX = c.x1[k], outY = c.y1[k];
    if (IsApproxEqual(inX, x) || IsApproxEqual(outX, x)) return true;
    return !IsApproxEqual((y - inY) / (x - inX), (outY - y) / (outX - x));
}

// The abscissae of the operands' anchors (twice at a corner) and N - 1 evenly spaced ones
// inside each segment that starts in the range, sorted by x and then by flags.
std::vector<Sample> BuildSamples(const Selection& s, int32_t precision)
{
    std::vector<Sample> samples;
    const auto inRange = [&](double x) {
        return IsGreaterOrApproxEqual(x, s.lo) && IsLessOrApproxEqual(x, s.hi);
    };
    for (int b = 0; b < kOperands; ++b) {
        if (!s.Has(b)) continue;
        const PathGeometry& c = *s.Curve(b);
        const int bit = 1 << b;
        const int last = c.anchorCount - 1;
        for (int k = 0; k <= last; ++k) {
            const double xk = c.x0[k];
            if (!inRange(xk)) continue;
            samples.push_back({xk, bit});
            if (k > 0 && k < last && IsCornerAnchor(c, k))
                samples.push_back({xk, kCornerCopy | bit});
            if (k == last) continue;
            for (int32_t j = 1; j < precision; ++j) {
                const double x = xk + j * (c.x3[k] - xk) / precision;
                if (inRange(x)) samples.push_back({x, kEvenSample | bit});
            }
        }
    }
    std::sort(samples.begin(), samples.end(), SortsBefore);
    return samples;
}

// Where the formula, at document abscissa x, is undefined while two operands or more are 0
// there (a value within `zero` of 0, the rounding of the operand's points, is 0): f / g through
// a zero of both. The operands are read as graphs in the selection's frame into their banks,
// each from its segment in `hints` on (abscissae asked for in rising order), which is kept.
bool IsHoleAt(const Selection& s, ExprNode* formula, const std::array<double, kOperands>& zero,
              double x, std::array<int, kOperands>& hints)
{
    int zeros = 0;
    for (int b = 0; b < kOperands; ++b) {
        if (!s.Has(b)) continue;
        double* bank = gExprValueSlots.curveBanks[b];
        if (!s.Curve(b)->EvaluateGraphAtX(hints[static_cast<std::size_t>(b)], x, s.originX,
                                          s.originY, s.unit, &bank[0], &bank[1], &bank[2]))
            return false;
        if (std::fabs(bank[0]) <= zero[static_cast<std::size_t>(b)]) {
            bank[0] = 0.0;
            ++zeros;
        }
    }
    return zeros >= 2 && !std::isfinite(EvaluateExprDefinedAt(formula, (x - s.originX) / s.unit));
}

// The holes of the formula (IsHoleAt) where an operand crosses the frame's axis strictly inside
// the range, as samples of that operand: the graph then passes through each at its limit
// wherever the zero lies, at an anchor or inside a segment. One sample per hole.
std::vector<Sample> HoleSamples(const Selection& s, ExprNode* formula,
                                const std::array<double, kOperands>& zero)
{
    std::vector<Sample> holes;
    std::vector<double> crossings;
    for (int b = 0; b < kOperands; ++b) {
        if (!s.Has(b)) continue;
        const PathGeometry& c = *s.Curve(b);
        std::array<int, kOperands> hints{};
        for (int segment = 0; segment + 1 < c.anchorCount; ++segment) {
            // A segment whose control points all lie on one side of the axis does not cross it.
            const double ys[4] = {c.y0[segment], c.y1[segment], c.y2[segment], c.y3[segment]};
            if (*std::min_element(ys, ys + 4) > s.originY + kTolerance ||
                *std::max_element(ys, ys + 4) < s.originY - kTolerance)
                continue;
            crossings.clear();
            c.IntersectSegmentWithLine(s.originX, s.originY, s.originX + 1.0, s.originY, segment,
                                       crossings, false);
            std::sort(crossings.begin(), crossings.end());
            for (const double t : crossings) {
                const double x = c.PointX(segment, std::clamp(t, 0.0, 1.0));
                if (!IsClearlyGreater(x, s.lo) || !IsClearlyLess(x, s.hi)) continue;
                if (std::any_of(holes.begin(), holes.end(),
                                [&](const Sample& h) { return IsApproxEqual(h.x, x); }))
                    continue;
                if (IsHoleAt(s, formula, zero, x, hints))
                    holes.push_back({x, kEvenSample | (1 << b)});
            }
        }
    }
    return holes;
}

// Next to a hole the operands that vanish there are about as small as their rounding, so that
// the formula and its derivatives read there are noise (the quotient of two such values): the
// wider, the higher the order of their zeros. Its band is where such an operand stays within
// kHoleNoise times its rounding of 0 (the derivatives lose as many more digits as the band is
// narrow); the formula is read there from the band's edge on the same side, to second order.
constexpr double kHoleNoise = 1e7;
// Zeros of two operands that lie this close on the page (points) are one: drawn points are
// written to some nine or ten digits, so the zeros of f = x and g = x / 2 drawn through one point
// differ by up to some 1e-5 pt on a large page, and f / g would have a pole of that width there,
// far narrower than anything seen (the quotient drawn through the hole is off the true one by more
// than the drawing's tolerance only within a fraction of a point of it). Next to such a hole the
// formula is read from where the vanishing operands exceed kHoleOffsetNoise times their value at
// it (their offset), past which that offset no longer shows.
constexpr double kCommonZeroPt = 1e-4;
constexpr double kHoleOffsetNoise = 1e5;
// The band's half-width is looked for from this part of the range on, growing by a factor, up
// to the last part and to half the way to the nearest other anchor of an operand (where it may
// turn); a hole whose band would be wider keeps the formula's own readings.
constexpr double kHoleBandStart = 1e-12;
constexpr double kHoleBandGrowth = 1.5;
constexpr double kHoleBandLimit = 1.0 / 32;

// The half-width of the band of the hole at x in the range [lo, hi] (graph units, the operands
// mapped to them, `zero` their rounding, `common` what counts as 0 at a hole), or none.
std::optional<double> HoleBandWidth(const Selection& s, const std::array<double, kOperands>& zero,
                                    const std::array<double, kOperands>& common, double x,
                                    double lo, double hi)
{
    double limit = (hi - lo) * kHoleBandLimit;
    for (int b = 0; b < kOperands; ++b) {
        if (!s.Has(b)) continue;
        const PathGeometry& c = *s.Curve(b);
        for (int k = 0; k + 1 < c.anchorCount; ++k)
            for (const double anchor : {c.x0[k], c.x3[k]})
                if (!IsApproxEqual(anchor, x)) limit = std::min(limit, std::fabs(anchor - x) / 2);
    }
    double v = 0.0, d1 = 0.0, d2 = 0.0;
    const auto read = [&](int b, double at) {
        int segment = 0;
        return s.Curve(b)->EvaluateGraphAtX(segment, at, 0.0, 0.0, 1.0, &v, &d1, &d2);
    };
    std::array<bool, kOperands> vanishes{};
    std::array<double, kOperands> noise{};
    for (int b = 0; b < kOperands; ++b) {
        const auto k = std::size_t(b);
        vanishes[k] = s.Has(b) && read(b, x) && std::fabs(v) <= common[k];
        if (vanishes[k]) noise[k] = std::max(kHoleNoise * zero[k], kHoleOffsetNoise * std::fabs(v));
    }
    for (double width = (hi - lo) * kHoleBandStart; width <= limit; width *= kHoleBandGrowth) {
        bool clear = true;
        for (const double at : {x - width, x + width}) {
            if (at < lo || at > hi) continue;
            for (int b = 0; b < kOperands && clear; ++b)
                if (vanishes[std::size_t(b)])
                    clear = read(b, at) && std::fabs(v) > noise[std::size_t(b)];
        }
        if (clear) return width;
    }
    return std::nullopt;
}

// The formula next to its holes (graph units): within a hole's band it is read from its value
// and first two derivatives at the band's edge on the same side, not defined at the hole itself
// (its limit is taken there as at any undefined sample). At an end of the range the band runs from
// the edge inside the range on, past the end too.
class HoleBands {
public:
    explicit HoleBands(const FunctionAt& read) : read_(read) {}

    // A hole at x with its band's half-width; a band whose edges are not defined is left out.
    void Add(double x, double width, bool atStart, bool atEnd)
    {
        Band band{x, width, atStart, atEnd, {}, {}};
        band.left = read_(x - (atStart ? -width : width));
        band.right = read_(x + (atEnd ? -width : width));
        for (const FunctionValue& v : {band.left, band.right})
            if (!std::isfinite(v.value) || !std::isfinite(v.slope) || !std::isfinite(v.second))
                return;
        bands_.push_back(band);
    }

    std::optional<FunctionValue> At(double x) const
    {
        for (const Band& band : bands_) {
            const bool before = x < band.x;
            if (x == band.x) return FunctionValue{std::nan(""), std::nan(""), std::nan("")};
            if (std::fabs(x - band.x) >= band.width && !(before ? band.atStart : band.atEnd))
                continue;
            const bool left = band.atEnd || (before && !band.atStart);
            const FunctionValue& v = left ? band.left : band.right;
            const double step = x - (band.x + (left ? -band.width : band.width));
            return FunctionValue{v.value + step * (v.slope + step * v.second / 2),
                                 v.slope + step * v.second, v.second};
        }
        return std::nullopt;
    }

    // The samples 0 ... n read again where they lie in a band: one at a hole (within the shared
    // tolerance) is undefined there.
    void Reread(const std::vector<double>& X, int32_t n, std::vector<double>& y,
                std::vector<double>& yd, std::vector<double>& ydd) const
    {
        for (std::size_t i = 0; i <= static_cast<std::size_t>(n); ++i) {
            std::optional<FunctionValue> v = At(X[i]);
            if (!v) continue;
            for (const Band& band : bands_)
                if (IsApproxEqual(X[i], band.x)) v = At(band.x);
            y[i] = v->value;
            yd[i] = v->slope;
            ydd[i] = v->second;
        }
    }

private:
    struct Band {
        double x;
        double width;
        bool atStart;
        bool atEnd;
        FunctionValue left;   // the formula at the band's left edge (the inside one at an end)
        FunctionValue right;  // and at its right edge
    };
    const FunctionAt& read_;
    std::vector<Band> bands_;
};

// The most samples BuildSamples can make for the precision.
double SampleBound(const Selection& s, int32_t precision)
{
    double bound = 0.0;
    for (int b = 0; b < kOperands; ++b)
        if (s.Has(b)) bound += static_cast<double>(s.Curve(b)->anchorCount) * (precision + 1);
    return bound;
}

// Per sample, the global parameter of each operand's point above it: the segment start where
// the sample is the operand's own anchor, else the first crossing of the current segment with
// the vertical line there; -1 where there is none. The current segment starts at the first
// one that ends right of lo (lo may lie left of the first anchor, where a handle reaches past
// it) and moves on at most one segment per sample.
std::vector<double> ParametersAbove(const PathGeometry& c, int bit,
                                    const std::vector<Sample>& samples, double lo)
{
    const int segments = c.anchorCount - 1;
    int seg = 0;
    while (seg < segments && !(lo < c.x3[seg] - kTolerance)) ++seg;
    std::vector<double> p(samples.size(), -1.0);
    std::vector<double> crossings;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double x = samples[i].x;
        if (seg < segments && x >= c.x3[seg] - kTolerance) ++seg;
        if ((samples[i].flags & bit) != 0 && (samples[i].flags & kEvenSample) == 0) {
            p[i] = seg;
        } else if (seg < segments) {
            crossings.clear();
            c.IntersectSegmentWithLine(x, 0.0, x, 1.0, seg, crossings, true);
            if (!crossings.empty()) p[i] = crossings.front();
        } else if (IsApproxEqual(x, c.x0[segments])) {
            // Past the last segment only its end lies above the sample.
            p[i] = segments;
        }
    }
    return p;
}

// Adds what the engine said since its messages were titled with the label (the label alone
// when it said nothing) to the run's messages.
void AddEngineMessages(Sorvane& plugin, const std::string& label)
{
    std::string text(GetExprErrors());
    while (!text.empty() && text.back() == '\n') text.pop_back();
    plugin.commandInputErrors.push_back(text.empty() ? label : text);
}

// The formula's derivative, or null with the engine's message added.
ExprTree Derive(Sorvane& plugin, const ExprNode* tree, const std::string& label)
{
    ExprTree d(DifferentiateByMainVariable(tree));
    if (d != nullptr && d->valid != 0) return d;
    AddEngineMessages(plugin, label);
    return nullptr;
}

}  // namespace

std::optional<std::array<double, 4>> OperandColorComponents(const Color& c)
{
    switch (c.kind) {
        case kFourColor:
            return std::array<double, 4>{c.cyan, c.magenta, c.yellow, c.black};
        case kThreeColor: {
            const double k = 1 - std::max({c.red, c.green, c.blue});
            if (IsApproxEqual(k, 1.0)) return kBlack;
            return std::array<double, 4>{(1 - c.red - k) / (1 - k), (1 - c.green - k) / (1 - k),
                                         (1 - c.blue - k) / (1 - k), k};
        }
        case kGrayColor:
            return std::array<double, 4>{0.0, 0.0, 0.0, c.gray};
        default:
            return std::nullopt;
    }
}

void Sorvane::RunCurveArithmetic(int32_t category, int32_t index, int32_t commit)
{
    if (category < 0 || category >= kCommandCategories || index < 0 ||
        index >= kCommandsPerCategory)
        return;
    ExprNode* formula = paramExpr[kFormulaField];
    if (formula == nullptr || formula->valid == 0) return;
    Selection s = ReadSelection(*this);

    // What the selection lacks is said whole: the operands the formula names, the reference
    // segment, any curve at all; then a range the operands share.
    const std::string label = CatalogFieldLabel(category, index, kFormulaField);
    bool missing = false;
    for (int b = 0; b < kOperands; ++b) {
        if (s.Has(b) || !ExprUsesSlot(formula, ExprCurveSlot(b, 0))) continue;
        commandInputErrors.push_back(label + ": " +
                                     std::string(kMissingOperandMessages[std::size_t(b)]));
        missing = true;
    }
    if (!missing && !s.Any()) {
        commandInputErrors.push_back(std::string(kNoOperandMessage) + '\n');
        missing = true;
    }
    if (s.unit == 0.0) {
        commandInputErrors.push_back(std::string(kNoMagentaReferenceMessage) + '\n');
        missing = true;
    }
    if (missing) return;
    if (s.lo >= s.hi) {
        commandInputErrors.push_back(std::string(kNoCommonRangeMessage) + '\n');
        return;
    }

    std::string refusal;
    const std::optional<int32_t> precisionRead =
        GraphPrecisionOf(CompiledFieldValue(paramExpr[kPrecisionField]), &refusal);
    const auto failOnPrecision = [&] {
        commandInputErrors.push_back(CatalogFieldLabel(category, index, kPrecisionField) + ": " +
                                     (precisionRead ? TooManySamplesText() : refusal));
    };
    if (!precisionRead) return failOnPrecision();
    const int32_t precision = *precisionRead;
    if (SampleBound(s, precision) > kGraphSampleLimit) return failOnPrecision();
    std::array<double, kOperands> zero{};
    for (int b = 0; b < kOperands; ++b)
        if (s.Has(b))
            zero[std::size_t(b)] = OperandRounding(*s.Curve(b), s.originX, s.originY, s.unit);
    // What counts as 0 at a hole: the rounding, or zeros this close on the page.
    std::array<double, kOperands> common = zero;
    for (double& c : common) c += kCommonZeroPt / std::fabs(s.unit);
    std::vector<Sample> samples = BuildSamples(s, precision);
    // A hole that no sample meets becomes one; the ends of the range may be holes too (curves
    // that start at their common zero).
    std::vector<double> holes;
    for (const Sample& hole : HoleSamples(s, formula, common)) {
        holes.push_back(hole.x);
        if (std::none_of(samples.begin(), samples.end(),
                         [&](const Sample& a) { return IsApproxEqual(a.x, hole.x); }))
            samples.push_back(hole);
    }
    std::array<int, kOperands> hints{};
    for (const double end : {s.lo, s.hi})
        if (IsHoleAt(s, formula, common, end, hints)) holes.push_back(end);
    std::sort(samples.begin(), samples.end(), SortsBefore);

    std::array<std::vector<double>, kOperands> params;
    for (int b = 0; b < kOperands; ++b)
        if (s.Has(b)) params[std::size_t(b)] = ParametersAbove(*s.Curve(b), 1 << b, samples, s.lo);
    // A sample above which an operand has no point cannot be evaluated: it is left out.
    OperandParameters kept;
    std::vector<double> X;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        bool met = true;
        for (int b = 0; b < kOperands; ++b)
            if (s.Has(b) && params[std::size_t(b)][i] < 0.0) met = false;
        if (!met) continue;
        X.push_back((samples[i].x - s.originX) / s.unit);
        kept.f.push_back(s.Has(0) ? params[0][i] : -1.0);
        kept.g.push_back(s.Has(1) ? params[1][i] : -1.0);
        kept.h.push_back(s.Has(2) ? params[2][i] : -1.0);
    }
    // Fewer than two samples where every operand has a point: no range they share to draw over
    // (only their handles reach into one another's range, or the overlap is too thin).
    if (X.size() < 2) {
        commandInputErrors.push_back(std::string(kNoCommonRangeMessage) + '\n');
        return;
    }
    for (int b = 0; b < kOperands; ++b) {
        if (!s.Has(b)) continue;
        PathGeometry& curve = s.curves[std::size_t(b)];
        kept.zero[std::size_t(b)] = zero[std::size_t(b)];
        curve.MapToGraphUnits(s.originX, s.originY, s.unit);
    }

    // The engine's messages about the derivatives read as the formula field's.
    SetExprErrorTitle(label.c_str());
    ClearExprErrors();
    const ExprTree d1 = Derive(*this, formula, label);
    if (d1 == nullptr) return;
    const ExprTree d2 = Derive(*this, d1.get(), label);
    if (d2 == nullptr) return;

    int32_t n = static_cast<int32_t>(X.size()) - 1;
    std::vector<double> y(X.size()), yd(X.size()), ydd(X.size());
    if (AbsCount(formula) > 0) {
        switch (InsertCurveExprBreakPoints(kExprOpAbs, 0, formula, d1.get(), d2.get(), s.Curve(0),
                                           s.Curve(1), s.Curve(2), X, kept, &n, y, yd, ydd)) {
            case CornerStepResult::kDone:
                break;
            case CornerStepResult::kDerivativeTooLarge:
                return AddEngineMessages(*this, label);
            case CornerStepResult::kTooManySamples:
                return failOnPrecision();
        }
    } else {
        for (std::size_t i = 0; i < X.size(); ++i) {
            ReadOperandsAtSample(s.Curve(0), s.Curve(1), s.Curve(2), kept, i);
            y[i] = EvaluateExprDefinedAt(formula, X[i]);
            yd[i] = EvaluateExprAt(d1.get(), X[i]);
            ydd[i] = EvaluateExprAt(d2.get(), X[i]);
        }
    }

    // Between two samples the operands are read where the formula is evaluated, each from the
    // segment its point above the sample before lies on (an operand that turns back is read on
    // the branch its samples follow); an abscissa where one cannot be read gives no step towards
    // a pole.
    const std::array<const std::vector<double>*, kOperands> parameters{&kept.f, &kept.g, &kept.h};
    const FunctionAt read = [&](double x) {
        const auto after = std::upper_bound(X.begin(), X.begin() + n + 1, x);
        const auto before = static_cast<std::size_t>(
            std::max<std::ptrdiff_t>(std::distance(X.begin(), after) - 1, 0));
        for (int b = 0; b < kOperands; ++b) {
            if (!s.Has(b)) continue;
            double* bank = gExprValueSlots.curveBanks[b];
            const std::vector<double>& p = *parameters[static_cast<std::size_t>(b)];
            int hint = before < p.size() && p[before] > 0.0 ? static_cast<int>(p[before]) : 0;
            if (!s.Curve(b)->EvaluateGraphAtX(hint, x, 0.0, 0.0, 1.0, &bank[0], &bank[1], &bank[2]))
                return FunctionValue{0.0, std::nan(""), std::nan("")};
        }
        return FunctionValue{EvaluateExprDefinedAt(formula, x), EvaluateExprAt(d1.get(), x),
                             EvaluateExprAt(d2.get(), x)};
    };
    // Next to a hole the formula is read from the edge of its band.
    HoleBands bands(read);
    const double lo = (s.lo - s.originX) / s.unit, hi = (s.hi - s.originX) / s.unit;
    for (const double hole : holes) {
        const double x = (hole - s.originX) / s.unit;
        if (const std::optional<double> width = HoleBandWidth(s, zero, common, x, lo, hi))
            bands.Add(x, *width, hole == s.lo, hole == s.hi);
    }
    bands.Reread(X, n, y, yd, ydd);
    const FunctionAt between = [&](double x) {
        const std::optional<FunctionValue> near = bands.At(x);
        return near ? *near : read(x);
    };
    std::vector<GraphFarBranch> far;
    const std::vector<FittedPath> paths =
        FitFunctionGraph(X, y, yd, ydd, n, {y, yd, ydd, between},
                         GraphFrame{s.originX, s.originY, s.unit}, nullptr, nullptr, &far);
    if (!DrawsAnything(paths, s.hi - s.lo)) {
        commandInputErrors.push_back(label + ": " + std::string(kNoArithmeticGraphMessage));
        return;
    }
    const StyleWord style = GraphStyle(commit, styleSlot[category][index][0]);
    for (const FittedPath& path : paths) AddFittedPath(annotator->figureList, path, style);
    // A middle branch that turns too far from the rest (1/f between two near zeros of f) is left
    // out and said by its interval, as the function graph says it.
    AddFarBranchMessages(commandInputErrors, label, far, hi - lo);
}
