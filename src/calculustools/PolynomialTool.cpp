#include "calculustools/PolynomialTool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "annotator/ToolFieldRanges.h"
#include "annotator/ToolScratchNames.h"
#include "calculustools/CalculusToolCommon.h"
#include "expression/ExprEvaluate.h"
#include "geometry/OptionalBounds.h"
#include "geometry/Tolerance.h"
#include "graphs/GraphFitting.h"

namespace {

constexpr const char* kFirstPickHint = "처음 두 점을 선택하십시오.";
constexpr const char* kLaterPickHint =
    "클릭하면 해당 점들을 지나는 최소 차수의 다항함수의 그래프를 그립니다. Alt키를 누르로 "
    "클릭하면 다항함수의 차수를 상승시킬 수 있습니다.";

constexpr const char* kDerivativeValueHint =
    "n계도함수 지정 시 값이 유한한 수여야 그래프를 그립니다.";
constexpr const char* kRangeExtensionHint =
    "x축 범위 추가 값이 0 이상 10 이하여야 그래프를 그립니다.";
// The longest extension of the graph past the outermost picks, in units of S: ten times the
// larger of the standard length and the first two picks' distance on either side.
constexpr double kLongestRangeExtension = 10.0;

// Picks 0 ... 7 are the tool's steps; the picks array holds B and conditions 1 ... 9.
constexpr int kPolyStepCount = 8;
// Half the length of a readout segment, in units of S.
constexpr double kReadoutHalfLength = 0.3;
// Readout labels: this many view pixels right of the point, and below or above it.
constexpr double kLabelRight = 15.0;
constexpr double kLabelDrop = 20.0;
// Layer 1 of a readout segment.
constexpr StyleWord kLayer1 = MakeStyleWord({.layer = 1});
// Commit kind of the tangent readouts that the finish commits.
constexpr StyleWord kTangentKeptKind = 3;
// Picks 24 ... 27: the bounds (left, top, right, bottom) of the graph the last draw showed, so
// that the next draw repaints where it was.
constexpr int kGraphBoundsPick = 24;
// Samples per condition of the drawn graph.
constexpr int kIntervalsPerCondition = 4;

StyleWord OrderOneReadoutStyle(const Annotator& a)
{
    const StyleWord kind = a.toolParams.check[0] != 0 ? kTangentKeptKind : 0;
    return (kind << 20) | ToolStyleS0(a) | kLayer1;
}

const RgbColor& ReadoutColor(const Annotator& a)
{
    return a.altKey != 0 ? PreviewColorCommit : PreviewColorGuide;
}

// The x of a document point in the remembered reference frame.
double ReferenceX(const Annotator& a, double x)
{
    const double origin = a.lastAxisOriginXRef != nullptr ? *a.lastAxisOriginXRef : 0.0;
    const double unit = a.lastAxisUnitRef != nullptr ? *a.lastAxisUnitRef : 1.0;
    return unit != 0.0 && std::isfinite(unit) ? (x - origin) / unit : x - origin;
}

// The readout label of a derivative condition at r, right of it and below it when `below`.
void AddReadoutLabel(Annotator& a, int order, const ArtworkPoint& r, double v, bool below)
{
    const double zoom = a.zoom > 0.0 ? a.zoom : 1.0;
    const double y = below ? r.y - kLabelDrop / zoom : r.y + kLabelDrop / zoom;
    a.figureList.AddLabel(DerivativeReadout(order, ReferenceX(a, r.x), v), r.x + kLabelRight / zoom,
                          y, 0.0, 0, 0, nullptr, nullptr, std::string());
}

// The readout segment of a derivative condition centred on r: a tangent of slope v for order 1,
// a placeholder that keeps its position for higher orders.
void AddReadoutSegment(Annotator& a, int order, const ArtworkPoint& r, double halfLength, double v)
{
    const double x0 = r.x - halfLength;
    const double y0 = r.y - halfLength * v;
    const double x1 = r.x + halfLength;
    const double y1 = r.y + halfLength * v;
    if (!std::isfinite(y0) || !std::isfinite(y1)) return;
    if (order == 1) {
        a.figureList.AddSegment(x0, y0, x1, y1, OrderOneReadoutStyle(a), 0, ReadoutColor(a),
                                NoArrowheads);
    } else {
        a.figureList.AddSegment(x0, y0, x1, y1, kPlaceholderStyle, 0, PreviewColorSnap,
                                NoArrowheads);
    }
}

// The position of an earlier entry: a marker's centre or the midpoint of a segment.
bool EntryPosition(const Annotator& a, int32_t entry, ArtworkPoint* p)
{
    const FigureList& list = a.figureList;
    ArtworkPoint first;
    ArtworkPoint second;
    if (ReadSegmentPoint(list, entry, 0, &first) && ReadSegmentPoint(list, entry, 1, &second)) {
        *p = ArtworkPoint{(first.x + second.x) / 2.0, (first.y + second.y) / 2.0};
        return true;
    }
    return a.ReadPick(entry, p);
}

// Conditions 1 ... n from the picks and the step entries.
std::vector<PolynomialCondition> ConditionsUpTo(const Annotator& a, int n)
{
    std::vector<PolynomialCondition> conditions;
    for (int k = 1; k <= n; ++k) {
        conditions.push_back(
            PolynomialCondition{a.stepEntryCounts[k], a.picks[2 * k], a.picks[2 * k + 1]});
    }
    return conditions;
}

// Repaints where the last graph was and where this one is (none: rect with left > right), and
// remembers this one.
void InvalidateGraphAreas(Annotator& a, const ArtworkRect& now)
{
    double* last = &a.picks[kGraphBoundsPick];
    const ArtworkRect before{last[0], last[1], last[2], last[3]};
    if (before.left <= before.right && before.bottom <= before.top) AddDirtyRect(a, before);
    if (now.left <= now.right) AddDirtyRect(a, now);
    last[0] = now.left;
    last[1] = now.top;
    last[2] = now.right;
    last[3] = now.bottom;
}

constexpr ArtworkRect kNoGraph{1.0, 0.0, -1.0, 0.0};

// The graph of the polynomial over its conditions' range, fitted in the frame (x0, y0, s).
void AddGraph(Annotator& a, const std::vector<double>& c,
              const std::vector<PolynomialCondition>& conditions, double x0, double y0, double s)
{
    double lo = 0.0;
    double hi = 0.0;
    for (const PolynomialCondition& k : conditions) {
        lo = std::min(lo, k.x);
        hi = std::max(hi, k.x);
    }
    const double extra = a.toolParams.numeric[1];
    lo -= extra;
    hi += extra;
    const int n = kIntervalsPerCondition * static_cast<int>(conditions.size());
    std::vector<double> x(static_cast<std::size_t>(n) + 1);
    std::vector<double> y(x.size());
    std::vector<double> yd(x.size());
    std::vector<double> ydd(x.size());
    for (int v = 0; v <= n; ++v) {
        const auto i = static_cast<std::size_t>(v);
        x[i] = lo + v * (hi - lo) / n;
        y[i] = EvaluatePolynomial(c, 0, x[i]);
        yd[i] = EvaluatePolynomial(c, 1, x[i]);
        ydd[i] = EvaluatePolynomial(c, 2, x[i]);
    }
    std::vector<double> anchors;
    std::vector<double> in;
    std::vector<double> out;
    const int segments =
        FitGraphBezier(y, yd, ydd, x, n, x0, y0, s, anchors, in, out, nullptr, nullptr);
    const auto points = static_cast<std::size_t>(segments + 1);
    if (segments < 1 || !AllFinite(anchors.data(), in.data(), out.data(), points)) {
        InvalidateGraphAreas(a, kNoGraph);
        return;
    }
    OptionalBounds joined;
    for (const std::vector<double>* array : {&anchors, &in, &out}) {
        for (std::size_t i = 0; i < points; ++i) joined.Join((*array)[2 * i], (*array)[2 * i + 1]);
    }
    const ArtworkRect bounds = *joined;
    auto copy = [points](const std::vector<double>& source) {
        PointArray array = FigureList::NewPointArray(points);
        std::copy(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(2 * points),
                  array.get());
        return array;
    };
    const StyleWord kind = a.altKey == 0 && a.step >= 2 ? 1 : 0;
    const RgbColor& colour = a.altKey != 0 ? PreviewColorGuide : PreviewColorCommit;
    a.figureList.AddOwnedPath(copy(anchors), copy(in), copy(out), static_cast<int32_t>(points),
                              (kind << 20) | ToolStyleS0(a), 0, &colour, &colour);
    InvalidateGraphAreas(a, bounds);
}

// Names the first field the graph cannot be drawn with and refuses the click, at every step:
// the derivative value must be finite, also while no pick takes it yet (a typed "nan" is named
// before any graph is committed); the range extension must lie within 0 ...
// kLongestRangeExtension. Returns whether a field is refused.
bool RefusePolynomialField(Annotator& a)
{
    constexpr ToolFieldRange kRangeExtension{0.0, false, kLongestRangeExtension};
    if (!IsInToolFieldRange(a.toolParams.numeric[0], kFiniteField)) {
        RefuseToolField(a, 0, kFiniteField, kDerivativeValueHint);
        return true;
    }
    if (!IsInToolFieldRange(a.toolParams.numeric[1], kRangeExtension)) {
        RefuseToolField(a, 1, kRangeExtension, kRangeExtensionHint);
        return true;
    }
    return false;
}

// The first pick: the base point, and with DrawPositionWithTangent its slope. With a field
// that draws no graph the hint names it, nothing is picked and the click is refused.
void PreviewBasePoint(Annotator& a)
{
    a.figureList.Clear();
    if (RefusePolynomialField(a)) {
        InvalidateGraphAreas(a, kNoGraph);
        return;
    }
    if (a.showHints != 0) a.hintText = kFirstPickHint;
    a.ChooseSnapPoint(a.cursor, SnapMarkerRadius(a), kSnapMarkerStyleLayer3, 0, 0, 0, 0, 0, 0);
    ArtworkPoint b = a.cursor;
    a.ReadPick(0, &b);
    a.picks[0] = b.x;
    a.picks[1] = b.y;
    a.stepEntryCounts[0] = 0;
    if (a.toolParams.check[1] != 0) {
        const double v = a.toolParams.numeric[0];
        a.stepEntryCounts[1] = 1;
        a.picks[2] = 0.0;
        a.picks[3] = v;
        a.toolScratch.polyInverseNext[0][0] = 1.0;
        const double half = (a.stdLengthRef != nullptr ? *a.stdLengthRef : 0.0) / 2.0;
        AddReadoutSegment(a, 1, b, half, v);
        PolyConditionsPerClick(a) = 2;
        AddReadoutLabel(a, 1, b, v, b.y > 0.0);
    } else {
        a.stepEntryCounts[1] = -1;
    }
    for (int k = 2; k <= kPolySize - 1; ++k) a.stepEntryCounts[k] = -1;
    a.previewFlags.stepPreview = 1;
    PolyStartedNext(a) = 1;
    InvalidateGraphAreas(a, kNoGraph);
}

}  // namespace

double PolynomialConditionEntry(int order, double x, int power)
{
    if (power < order) return 0.0;
    return FallingFactorial(power, order) * RaiseToPower(x, power - order);
}

bool BorderPolynomialInverse(const double previous[kPolySize][kPolySize],
                             const std::vector<PolynomialCondition>& conditions, int n,
                             double next[kPolySize][kPolySize])
{
    if (n < 1 || n > kPolySize || conditions.size() < static_cast<std::size_t>(n)) return false;
    const PolynomialCondition& added = conditions[static_cast<std::size_t>(n - 1)];
    const int old = n - 1;
    double u[kPolySize] = {};
    double w[kPolySize] = {};
    for (int k = 0; k < old; ++k) {
        const PolynomialCondition& c = conditions[static_cast<std::size_t>(k)];
        u[k] = PolynomialConditionEntry(added.order, added.x, k + 1);
        w[k] = PolynomialConditionEntry(c.order, c.x, n);
    }
    const double d = PolynomialConditionEntry(added.order, added.x, n);
    double rowTimes[kPolySize] = {};     // u^T M, over the old conditions
    double timesColumn[kPolySize] = {};  // M w, over the old coefficients
    for (int i = 0; i < old; ++i) {
        for (int j = 0; j < old; ++j) {
            rowTimes[j] += u[i] * previous[i][j];
            timesColumn[i] += previous[i][j] * w[j];
        }
    }
    double s = d;
    for (int j = 0; j < old; ++j) s -= rowTimes[j] * w[j];
    if (!(std::fabs(s) > kTolerance)) return false;
    double result[kPolySize][kPolySize] = {};
    for (int i = 0; i < old; ++i) {
        for (int j = 0; j < old; ++j) {
            result[i][j] = previous[i][j] + timesColumn[i] * rowTimes[j] / s;
        }
        result[i][old] = -timesColumn[i] / s;
        result[old][i] = -rowTimes[i] / s;
    }
    result[old][old] = 1.0 / s;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) next[i][j] = result[i][j];
    }
    return true;
}

std::vector<double> PolynomialCoefficients(const double inverse[kPolySize][kPolySize],
                                           const std::vector<PolynomialCondition>& conditions)
{
    const std::size_t n = std::min<std::size_t>(conditions.size(), kPolySize);
    std::vector<double> c(n, 0.0);
    for (std::size_t m = 0; m < n; ++m) {
        for (std::size_t j = 0; j < n; ++j) c[m] += inverse[m][j] * conditions[j].value;
    }
    return c;
}

double EvaluatePolynomial(const std::vector<double>& coefficients, int derivative, double x)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < coefficients.size(); ++i) {
        const int m = static_cast<int>(i) + 1;
        if (m < derivative) continue;
        sum += FallingFactorial(m, derivative) * coefficients[i] * RaiseToPower(x, m - derivative);
    }
    return sum;
}

std::string DerivativeReadout(int order, double x, double v)
{
    char text[96];
    if (order == 1) {
        std::snprintf(text, sizeof text, "f'(%.4f) = %.4f", x, v);
    } else if (order == 2) {
        std::snprintf(text, sizeof text, "f''(%.4f) = %.4f", x, v);
    } else {
        std::snprintf(text, sizeof text, "%d차 미분값 = %.4f", order, v);
    }
    return text;
}

bool Annotator::PreviewPolynomialApproximation(AnnotatorMessage*)
{
    PolyStartedNext(*this) = PolyStarted(*this);
    PolyConditionsPerClick(*this) = 1;
    if (step < 0 || step >= kPolyStepCount) return true;
    if (PolyStarted(*this) == 0 || step == 0) {
        PreviewBasePoint(*this);
        return true;
    }
    // The earlier picks live in the list; without them there is nothing to build on.
    if (figureList.PathCount() < step) return true;

    if (showHints != 0) hintText = kLaterPickHint;
    figureList.Truncate(step);
    ChooseSnapPoint(cursor, SnapMarkerRadius(*this), kSnapMarkerStyleLayer3, 0, 0, 0, 0, 0, 0);
    ArtworkPoint q = cursor;
    ReadPick(step, &q);
    previewFlags.stepPreview = 1;
    stepEntryCounts[step] = -1;
    if (RefusePolynomialField(*this)) {
        // The click is refused (and would fix nothing, as for a singular pick); no graph is
        // shown.
        PolyConditionsPerClick(*this) = 0;
        InvalidateGraphAreas(*this, kNoGraph);
        return true;
    }
    const double x0 = picks[0];
    const double y0 = picks[1];

    // A pick near an earlier one raises the order of the condition there.
    const double tolerance = HitTolerance();
    const double zoomNow = zoom > 0.0 ? zoom : 1.0;
    int matched = -1;
    ArtworkPoint e;
    for (int k = step - 1; k >= 0; --k) {
        ArtworkPoint p;
        if (!EntryPosition(*this, k, &p)) continue;
        if ((std::fabs(q.x - p.x) * zoomNow <= tolerance &&
             std::fabs(q.y - p.y) * zoomNow <= 3.0 * tolerance) ||
            IsApproxEqual(q.x, p.x)) {
            matched = k;
            e = p;
            break;
        }
    }
    int count = 1;
    if (matched >= 0) {
        stepEntryCounts[step] = stepEntryCounts[matched];
    } else if (toolParams.check[1] != 0) {
        count = 2;
        stepEntryCounts[step + 1] = 0;
    }
    PolyConditionsPerClick(*this) = count;
    const int conditionCount = step - 1 + count;

    const double stdLength = stdLengthRef != nullptr ? *stdLengthRef : 0.0;
    double s = stdLength;
    if (EntryHoldsPoints(figureList, 1, 2)) {
        s = std::max(stdLength, std::fabs(figureList.anchors[1][2] - x0));
    }
    if (!(s > kTolerance) || !std::isfinite(s)) s = 1.0;

    const double matchedX = matched > 0 ? picks[2 * matched] : 0.0;
    double working[kPolySize][kPolySize] = {};
    bool solvable = true;
    for (int c = 0; c < count && solvable; ++c) {
        const int n = step + c;
        const int order = stepEntryCounts[n] + 1;
        const bool isMatched = c == 0 && matched >= 0;
        const double x = isMatched ? matchedX : (q.x - x0) / s;
        double v = 0.0;
        if (c == 1) {
            v = toolParams.numeric[0];
        } else if (isMatched) {
            const bool bySlope =
                order == 1 && toolParams.option[0] == 1 && !IsApproxEqual(q.x, e.x);
            v = bySlope ? (e.y - q.y) / (e.x - q.x) : toolParams.numeric[0];
        } else {
            v = (q.y - y0) / s;
        }
        if (IsNanOrInfinite(v)) {
            // The tool's value was refused above; a slope past the double range fixes nothing.
            solvable = false;
            break;
        }
        picks[2 * n] = x;
        picks[2 * n + 1] = v;
        stepEntryCounts[n] = order;
        if (order >= 1) {
            if (c == 0) figureList.Truncate(step);
            const ArtworkPoint r = isMatched ? e : q;
            AddReadoutSegment(*this, order, r, kReadoutHalfLength * s, v);
            AddReadoutLabel(*this, order, r, v, v > 0.0);
        }
        const std::vector<PolynomialCondition> conditions = ConditionsUpTo(*this, n);
        const auto& from = c == 0 ? toolScratch.polyInverse : working;
        auto& to = c == count - 1 ? toolScratch.polyInverseNext : working;
        solvable = BorderPolynomialInverse(from, conditions, n, to);
    }

    const int entries = figureList.PathCount();
    for (int k = 1; k < entries; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (figureList.pointCounts[i] == 2 && figureList.styleWords[i] != kPlaceholderStyle) {
            figureList.strokeColors[i] = ReadoutColor(*this);
        }
    }
    if (!solvable) {
        // The click fixes nothing for a pick that leaves the system singular.
        PolyConditionsPerClick(*this) = 0;
        InvalidateGraphAreas(*this, kNoGraph);
        return true;
    }
    const std::vector<PolynomialCondition> conditions = ConditionsUpTo(*this, conditionCount);
    const std::vector<double> c = PolynomialCoefficients(toolScratch.polyInverseNext, conditions);
    for (double value : c) {
        if (!std::isfinite(value)) {
            InvalidateGraphAreas(*this, kNoGraph);
            return true;
        }
    }
    AddGraph(*this, c, conditions, x0, y0, s);
    return true;
}
