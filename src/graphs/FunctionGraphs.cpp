// The function graph and parametric curve commands: Sorvane::RunGraph2D,
// Sorvane::RunParameterCurve2D and the space curve Sorvane::RunParameterCurve3D, with the
// readers of their fields and their labels.

#include "graphs/FunctionGraphs.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/Catalog.h"
#include "catalog/CommandLists.h"
#include "expression/Expression.h"
#include "figures/FigureList.h"
#include "formula/GraphLabelTypesetting.h"
#include "geometry/CubicSegment.h"
#include "geometry/OptionalBounds.h"
#include "geometry/Tolerance.h"
#include "graphs/GraphCorners.h"
#include "graphs/GraphFitting.h"
#include "graphs/GraphPoles.h"
#include "graphs/GraphRefinement.h"
#include "graphs/GraphWindow.h"
#include "graphs/MidpointCubic.h"
#include "graphs/ParametricRefinement.h"
#include "graphs/SpaceFrame.h"
#include "hostaccess/HostAlert.h"
#include "hostaccess/SettingsFormat.h"
#include "plugin/Sorvane.h"

namespace {

// The unit guide of a command: line slot 0, no colour or fill slot, commit kind 0, command
// origin.
constexpr StyleWord kGuideStyle = MakeStyleWord({.color = kNoSlot, .fill = kNoSlot, .origin = 1});
// Step of the central differences that give a curve's direction where its first three
// derivatives vanish.
constexpr double kDifferenceStep = 1e-5;
// How far past a drawn graph and its origin the axes reach: a part of the standard length.
constexpr double kAxisReach = 1.0 / 3.0;
// A point text letter's box, in parts of its size: its width per character, and how far it
// reaches below and above the baseline.
constexpr double kLetterWidth = 0.6;
constexpr double kLetterDepth = 0.25;
constexpr double kLetterHeight = 0.75;
// How much more a label's move to the right counts than one up or down.
constexpr double kRightMoveWeight = 2.0;
// Boxes that meet by less than this (points) do not overlap: a label set against a box by its
// own arithmetic touches it.
constexpr double kTouching = 1e-7;
// The most anchors one host path holds; a longer graph is drawn as consecutive paths.
constexpr std::size_t kMaxPathPoints = 32767;

// The place of a command's inputs; false for a place outside the input tables.
bool HasCommandInput(int32_t category, int32_t index)
{
    return category >= 0 && category < kCommandCategories && index >= 0 &&
           index < kCommandsPerCategory;
}

// The label of text field `position` of the command, as the catalogue shows it; the field's id
// when the catalogue has none.
std::string FieldLabel(int32_t category, int32_t index, int32_t position)
{
    return CommandFieldLabel(category, index, position);
}

std::string WithNumber(std::string_view text, int32_t number)
{
    std::string s(text);
    const std::size_t at = s.find("%d");
    if (at != std::string::npos) s.replace(at, 2, std::to_string(number));
    return s;
}

// The messages of the parse-message buffer as one text without the last line break.
std::string TakeEngineMessages()
{
    std::string text(GetExprErrors());
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// The range m < x < n (or m < t < n), the precision and the ratio of a graph.
struct GraphRange {
    double m = 0.0;
    double n = 0.0;
    int32_t precision = 0;
    double ratio = 0.0;
};

// One run of a graph body: where its inputs are and where its messages go.
class GraphRun {
public:
    GraphRun(Sorvane& plugin, int32_t category, int32_t index)
        : plugin_(plugin), category_(category), index_(index)
    {}

    const std::string& Text(int32_t position) const
    {
        return plugin_.paramText[category_][index_][position];
    }
    ExprNode* Tree(int32_t position) const { return plugin_.paramExpr[position]; }
    int32_t Check(int32_t box) const { return plugin_.checkValue[category_][index_][box]; }
    int32_t StyleSlot() const { return plugin_.styleSlot[category_][index_][0]; }
    std::string Label(int32_t position) const { return FieldLabel(category_, index_, position); }

    // Adds "<label of the field>: <text>" to the run's messages; always false.
    bool Fail(int32_t position, std::string_view text) const
    {
        plugin_.commandInputErrors.push_back(Label(position) + ": " + std::string(text));
        return false;
    }
    // Makes the engine's messages (a derivative past its budget) read as the field's.
    void TitleEngineMessages(int32_t position) const
    {
        const std::string label = Label(position);
        SetExprErrorTitle(label.c_str());
        ClearExprErrors();
    }
    // Adds the engine's messages as one; the engine's text on the field when the buffer had no
    // room for them.
    bool FailWithEngineMessages(int32_t position) const
    {
        const std::string messages = TakeEngineMessages();
        if (messages.empty())
            return Fail(position, WithNumber(kExprDerivativeTooLargeMessage.substr(
                                                 0, kExprDerivativeTooLargeMessage.size() - 1),
                                             kExprDerivativeNodeBudget));
        plugin_.commandInputErrors.push_back(messages);
        return false;
    }

    // The fields every graph has, in this order from field `first`: m, n, the precision and the
    // ratio; false with a message for the first that cannot be used.
    bool ReadRange(int32_t first, GraphRange* range) const
    {
        return ReadPrecision(first + 2, &range->precision) && ReadRatio(first + 3, &range->ratio) &&
               ReadEnd(first, &range->m) && ReadEnd(first + 1, &range->n);
    }
    // The precision in field `position`, or a message.
    bool ReadPrecision(int32_t position, int32_t* precision) const
    {
        std::string refusal;
        const std::optional<int32_t> p =
            GraphPrecisionOf(CompiledFieldValue(Tree(position)), &refusal);
        if (!p) return Fail(position, refusal);
        *precision = *p;
        return true;
    }
    bool ReadRatio(int32_t position, double* ratio) const
    {
        const std::optional<double> r = GraphRatioOf(CompiledFieldValue(Tree(position)));
        if (!r) return Fail(position, kRatioNotPositiveMessage);
        *ratio = *r;
        return true;
    }
    // The value of the constant formula in field `position`, or a message.
    bool ReadEnd(int32_t position, double* value) const
    {
        ExprNode* tree = Tree(position);
        *value = tree != nullptr ? EvaluateExpr(tree) : std::nan("");
        return !IsNanOrInfinite(*value) || Fail(position, kRangeNotFiniteMessage);
    }
    // The first `count` derivatives of the formula in field `position`, each from the one before
    // and each within the node budget; the caller owns them. false with the engine's message.
    bool Derive(int32_t position, int count, std::vector<ExprTree>& out) const
    {
        TitleEngineMessages(position);
        ExprNode* from = Tree(position);
        for (int k = 0; k < count; ++k) {
            out.emplace_back(DifferentiateByMainVariable(from));
            from = out.back().get();
            if (from == nullptr || from->valid == 0) return FailWithEngineMessages(position);
        }
        return true;
    }
    // The corner step's result, with a message when it stopped (the engine's on the formula's
    // field, titled by TitleEngineMessages before the step, or one on the precision field).
    bool CornersDone(CornerStepResult result, int32_t formulaField, int32_t precisionField) const
    {
        switch (result) {
            case CornerStepResult::kDone:
                return true;
            case CornerStepResult::kDerivativeTooLarge:
                return FailWithEngineMessages(formulaField);
            case CornerStepResult::kTooManySamples:
                break;
        }
        return Fail(precisionField, TooManySamplesText());
    }

private:
    Sorvane& plugin_;
    int32_t category_;
    int32_t index_;
};

bool IsParsed(const ExprNode* tree) { return tree != nullptr && tree->valid == 1; }

// P + 1 even abscissae from the smaller end of the range to the larger.
std::vector<double> EvenSamples(double m, double n, int32_t precision)
{
    const double lo = std::min(m, n);
    const double hi = std::max(m, n);
    std::vector<double> x(static_cast<std::size_t>(precision) + 1);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = lo + static_cast<double>(i) * (hi - lo) / precision;
    return x;
}

// The graph frame of the reference segment: found, else remembered, else made at the
// placement centre on the final run (recoloured magenta there too).
GraphFrame FindGraphFrame(Sorvane& plugin, int32_t commit, double ratio)
{
    GraphFrame frame;
    ArtHandle art = nullptr;
    bool found = false;
    plugin.FindReferenceSegment(&art, &frame.originX, &frame.originY, &frame.unit, &found,
                                commit != 0, commit != 0, ratio, nullptr);
    return frame;
}

// The frame FindGraphFrame gives on the final run, found without adding or recolouring a
// reference segment and without remembering it.
GraphFrame PeekGraphFrame(Sorvane& plugin, double ratio)
{
    const auto remembered =
        std::tuple(plugin.lastAxisValid, plugin.lastAxisOriginX, plugin.lastAxisOriginY,
                   plugin.lastAxisUnit, plugin.lastAxisArt);
    const GraphFrame frame = FindGraphFrame(plugin, 0, ratio);
    std::tie(plugin.lastAxisValid, plugin.lastAxisOriginX, plugin.lastAxisOriginY,
             plugin.lastAxisUnit, plugin.lastAxisArt) = remembered;
    return frame;
}

void AddUnitGuide(FigureList& list, const GraphFrame& frame)
{
    list.AddSegment(frame.originX, frame.originY, frame.X(1.0), frame.Y(1.0), kGuideStyle, 0,
                    BlackColor, NoArrowheads);
}

// Typesets and places the label, clear of the boxes it keeps clear of once its size is known;
// when it cannot be, the graph is drawn all the same and the command's message says why, once.
void PlaceGraphLabel(Sorvane& plugin, const GraphLabel& label)
{
    const double clearance = kLabelClearance * plugin.styleSettings.fontSize;
    const double space = kLabelSpace * plugin.styleSettings.fontSize;
    FormulaPlacement placement;
    if (label.leftMiddle)
        placement = [&](double width, double height) -> std::optional<ArtworkPoint> {
            return ClearLabelPlace(*label.leftMiddle, width, height, label.keepClear, clearance,
                                   space);
        };
    switch (TypesetGraphLabel(plugin, label.text, placement)) {
        case GraphLabelResult::kPlaced:
            break;
        case GraphLabelResult::kNotInstalled:
            ShowHostAlert(kGraphLabelNotInstalledMessage);
            break;
        case GraphLabelResult::kFailed:
            ShowHostAlert(kGraphLabelFailedMessage);
            break;
    }
}

// The box of the points of path entry i (anchors and handles); empty for none.
OptionalBounds EntryBox(const FigureList& list, std::size_t i)
{
    OptionalBounds box;
    const auto count = static_cast<std::size_t>(std::max(list.pointCounts[i], 0));
    for (const double* array : {list.anchors[i], list.inHandles[i], list.outHandles[i]}) {
        if (array == nullptr) continue;
        for (std::size_t k = 0; k < count; ++k) box.Join(array[2 * k], array[2 * k + 1]);
    }
    return box;
}

bool Overlap(const ArtworkRect& a, const ArtworkRect& b)
{
    return a.left < b.right - kTouching && b.left < a.right - kTouching &&
           a.bottom < b.top - kTouching && b.bottom < a.top - kTouching;
}

bool IsFiniteRect(const ArtworkRect& r)
{
    return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) &&
           std::isfinite(r.bottom);
}

}  // namespace

OptionalBounds FittedPathsBounds(const std::vector<FittedPath>& paths)
{
    OptionalBounds bounds;
    const auto finite = [](const std::vector<double>& v) {
        return std::all_of(v.begin(), v.end(), [](double c) { return std::isfinite(c); });
    };
    for (const FittedPath& path : paths) {
        // The commit leaves such a path out.
        if (!finite(path.anchors) || !finite(path.inHandles) || !finite(path.outHandles)) continue;
        for (std::size_t k = 0; k + 1 < path.Points(); ++k) {
            const std::size_t i = 2 * k;
            const auto [left, right] = CubicRange(path.anchors[i], path.outHandles[i],
                                                  path.inHandles[i + 2], path.anchors[i + 2]);
            const auto [bottom, top] = CubicRange(path.anchors[i + 1], path.outHandles[i + 1],
                                                  path.inHandles[i + 3], path.anchors[i + 3]);
            bounds.Join(ArtworkRect{left, top, right, bottom});
        }
    }
    return bounds;
}

AddedAxes AddGraphAxes(Sorvane& plugin, const GraphFrame& frame, const OptionalBounds& drawn,
                       int32_t commit)
{
    if (plugin.annotator == nullptr) return {};
    const StyleSettings& s = plugin.styleSettings;
    if (s.xFontIsStandard == 0 || s.yFontIsStandard == 0 || s.oFontIsStandard == 0 ||
        s.formulaRegularStyleReady == 0 || s.formulaItalicStyleReady == 0)
        plugin.SetUpAxisLabelStyles();
    OptionalBounds span = drawn;
    span.Join(frame.originX, frame.originY);
    const ArtworkRect r = *span.Grown(s.stdLength * kAxisReach);
    const FigureList& list = plugin.annotator->figureList;
    const AddedAxes added{list.PathCount(), list.LabelCount(), r.right, r.top};
    plugin.AddAxes2D(frame.originX, frame.originY, r.left, r.bottom, r.right, r.top, commit);
    return added;
}

std::vector<ArtworkRect> AxesKeepClear(const Sorvane& plugin, const FigureList& list,
                                       const AddedAxes& axes)
{
    // Sorvane::AddAxes2D appends the x axis, the y axis, the preview arrowheads of x and y (the
    // only entries of commit kind 0 on a final run; none for an arrowhead without a built-in
    // shape), then the letters.
    const StyleSettings& s = plugin.styleSettings;
    const double halfStroke = LineStyleWidth(s, s.axisWidth) / 2;
    std::vector<ArtworkRect> boxes;
    int arrowheads = 0;
    for (int32_t i = std::max(axes.firstEntry, 0); i < list.PathCount(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        OptionalBounds box = EntryBox(list, at);
        if (!box) continue;
        const StyleWord style = list.styleWords[at];
        if (!StyleClosed(style)) box = box.Grown(halfStroke);
        boxes.push_back(*box);
        if (StyleCommitKind(style) != 0 || arrowheads == 2) continue;
        // The committed arrowhead has its tip on the axis end; the preview's reaches past it.
        ArtworkRect committed = *box;
        if (arrowheads++ == 0) {
            const double back = committed.right - axes.xEnd;
            committed.left -= back;
            committed.right -= back;
        } else {
            const double back = committed.top - axes.yEnd;
            committed.top -= back;
            committed.bottom -= back;
        }
        boxes.push_back(committed);
    }
    for (int32_t j = std::max(axes.firstLabel, 0); j < list.LabelCount(); ++j) {
        const auto at = static_cast<std::size_t>(j);
        const ArtworkPoint p = list.labelPositions[at];
        const double size = list.labelSizes[at];
        const double width = kLetterWidth * size * static_cast<double>(list.labelTexts[at].size());
        boxes.push_back({p.x, p.y + kLetterHeight * size, p.x + width, p.y - kLetterDepth * size});
    }
    return boxes;
}

ArtworkPoint ClearLabelPlace(const ArtworkPoint& at, double width, double height,
                             const std::vector<ArtworkRect>& keepClear, double clearance,
                             double space)
{
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(width) ||
        !std::isfinite(height) || !std::isfinite(space))
        return at;
    std::vector<ArtworkRect> boxes;
    for (const ArtworkRect& r : keepClear) {
        const OptionalBounds grown = OptionalBounds(r).Grown(clearance);
        if (IsFiniteRect(*grown)) boxes.push_back(*grown);
    }
    // The label's box with `margin` more room on its left and right overlaps none of the boxes.
    const auto clear = [&](double left, double middle, double margin) {
        const ArtworkRect label{left - margin, middle + height / 2, left + width + margin,
                                middle - height / 2};
        return std::none_of(boxes.begin(), boxes.end(),
                            [&](const ArtworkRect& box) { return Overlap(label, box); });
    };
    // The places to try: the label's edges set against each box's, right or left of it, above or
    // below it. A place's distance counts the move of the label's middle and of its left edge, a
    // move to the right double: a label set just right of the letter x, at its height, reads as
    // one text with it. A label moved left goes wholly above or below the place asked for, keeps
    // `space` beside it (for the same reason) and counts double only how far it then lies left
    // of that place.
    struct Column {
        double left;
        double cost;  // the horizontal part of the distance
        bool moved;   // left of the place asked for
    };
    std::vector<Column> columns{{at.x, 0.0, false}};
    std::vector<double> middles{at.y};
    for (const ArtworkRect& box : boxes) {
        if (box.right > at.x)
            columns.push_back({box.right, kRightMoveWeight * (box.right - at.x), false});
        const double left = box.left - space - width;
        if (left < at.x)
            columns.push_back(
                {left, kRightMoveWeight * std::max(at.x - (left + width), 0.0), true});
        middles.push_back(box.top + height / 2);
        middles.push_back(box.bottom - height / 2);
    }
    // Nearest first, the place asked for first among equals.
    std::stable_sort(columns.begin(), columns.end(),
                     [](const Column& a, const Column& b) { return a.cost < b.cost; });
    std::stable_sort(middles.begin(), middles.end(),
                     [&](double a, double b) { return std::fabs(a - at.y) < std::fabs(b - at.y); });
    // Right of every box is always clear.
    ArtworkPoint best = at;
    for (const ArtworkRect& box : boxes) best.x = std::max(best.x, box.right);
    double nearest = kRightMoveWeight * (best.x - at.x);
    for (const Column& column : columns) {
        if (column.cost >= nearest) break;
        for (const double middle : middles) {
            const double d = std::hypot(column.cost, middle - at.y);
            if (d >= nearest) break;
            if (column.moved && std::fabs(middle - at.y) < height / 2) continue;
            if (clear(column.left, middle, column.moved ? space : 0.0)) {
                best = {column.left, middle};
                nearest = d;
                break;
            }
        }
    }
    return best;
}

StyleWord GraphStyle(int32_t commit, int32_t styleSlot)
{
    return (static_cast<StyleWord>(commit & 0xF) << 20) |
           MakeStyleWord({.color = kNoSlot, .fill = kNoSlot, .origin = 1}) |
           (static_cast<StyleWord>(styleSlot) & 0x3Fu);
}

bool DrawsAnything(const std::vector<FittedPath>& paths, double reach)
{
    const double apart = std::max(std::min(kGraphTolerancePt, reach / 2), kTolerance);
    return std::any_of(paths.begin(), paths.end(), [&](const FittedPath& path) {
        if (path.Points() < 2) return false;
        const double x = path.anchors[0], y = path.anchors[1];
        for (const std::vector<double>* points : {&path.anchors, &path.inHandles, &path.outHandles})
            for (std::size_t i = 0; i + 1 < points->size(); i += 2)
                if (std::hypot((*points)[i] - x, (*points)[i + 1] - y) > apart) return true;
        return false;
    });
}

std::vector<FittedPath> FitFunctionGraph(const std::vector<double>& x, const std::vector<double>& y,
                                         const std::vector<double>& yd,
                                         const std::vector<double>& ydd, int n,
                                         const SampledFunction& f, const GraphFrame& frame,
                                         ExprNode* expr, ExprNode* exprDerivative,
                                         std::vector<GraphFarBranch>* far)
{
    const RefinedSamples r =
        RefineGraphSamples(x, y, yd, ydd, n, f, frame.unit, expr, exprDerivative);
    if (far != nullptr) *far = r.far;
    std::vector<FittedPath> paths;
    for (const SampleRun& run : r.runs) {
        FittedPath path;
        if (FitGraphBezier(r.y, r.yd, r.ydd, r.x, run, frame.originX, frame.originY, frame.unit,
                           path.anchors, path.inHandles, path.outHandles, expr, exprDerivative,
                           &r.pieces) > 0)
            paths.push_back(std::move(path));
    }
    return paths;
}

void AddFittedPath(FigureList& list, const FittedPath& path, StyleWord style,
                   const RgbColor& stroke)
{
    const std::size_t points = path.Points();
    if (points < 2) return;
    std::size_t first = 0;
    do {
        const std::size_t count = std::min(points - first, kMaxPathPoints);
        PointArray arrays[3] = {FigureList::NewPointArray(count), FigureList::NewPointArray(count),
                                FigureList::NewPointArray(count)};
        const std::vector<double>* sources[3] = {&path.anchors, &path.inHandles, &path.outHandles};
        for (int a = 0; a < 3; ++a)
            std::copy_n(sources[a]->begin() + static_cast<std::ptrdiff_t>(2 * first), 2 * count,
                        arrays[a].get());
        const bool cut = first + count < points;
        // The anchors where the path is cut end one piece and begin the next without a handle.
        if (first > 0) std::copy_n(arrays[0].get(), 2, arrays[1].get());
        if (cut)
            std::copy_n(arrays[0].get() + 2 * (count - 1), 2, arrays[2].get() + 2 * (count - 1));
        list.AddOwnedPath(std::move(arrays[0]), std::move(arrays[1]), std::move(arrays[2]),
                          static_cast<int32_t>(count), style, 0, &stroke, nullptr);
        first += count - 1;
    } while (first + 1 < points);
}

namespace {

// Points every tree at one probe and gives each group of trees back the pointer its first tree
// carried on entry.
class ProbeGroups {
public:
    ProbeGroups(std::initializer_list<std::vector<ExprNode*>> groups, double* probe)
    {
        for (const std::vector<ExprNode*>& group : groups) {
            saved_.push_back({group, group.front()->signProbeX});
            for (ExprNode* tree : group) tree->SetSignProbe(probe);
        }
    }
    ~ProbeGroups()
    {
        for (const Saved& s : saved_)
            for (ExprNode* tree : s.trees) tree->SetSignProbe(s.probe);
    }
    ProbeGroups(const ProbeGroups&) = delete;
    ProbeGroups& operator=(const ProbeGroups&) = delete;

private:
    struct Saved {
        std::vector<ExprNode*> trees;
        double* probe;
    };
    std::vector<Saved> saved_;
};

// One coordinate of a parametric curve: the formula, its first three derivatives, and its
// samples (value, first and second derivative).
struct Coordinate {
    Coordinate(int32_t formulaField, ExprNode* formula) : field(formulaField), f(formula) {}

    int32_t field = 0;
    ExprNode* f = nullptr;
    std::vector<ExprTree> derivatives;
    std::vector<double> value;
    std::vector<double> slope;
    std::vector<double> second;

    ExprNode* D(int k) const { return derivatives[static_cast<std::size_t>(k - 1)].get(); }
    std::vector<ExprNode*> Trees() const { return {f, D(1), D(2), D(3)}; }
    void Evaluate(const std::vector<double>& t, double& probe)
    {
        EvaluateSamplesOneSided(f, D(1), D(2), t, value, slope, second, probe);
    }
};

using Coordinates = std::vector<Coordinate*>;

// Samples every coordinate at t and, for each coordinate holding |...|, inserts its corners
// into t and evaluates the other coordinates again at the grown samples. false with a message
// when a corner step stopped.
bool SampleCoordinates(const GraphRun& run, const Coordinates& coordinates, int32_t precisionField,
                       std::vector<double>& t, int32_t& last, double& probe)
{
    for (Coordinate* c : coordinates) c->Evaluate(t, probe);
    for (Coordinate* c : coordinates) {
        if (AbsCount(c->f) == 0) continue;
        run.TitleEngineMessages(c->field);
        if (!run.CornersDone(Sorvane::InsertAbsBreakPoints(kExprOpAbs, 0, c->f, c->D(1), c->D(2), t,
                                                           &last, c->value, c->slope, c->second),
                             c->field, precisionField))
            return false;
        for (Coordinate* other : coordinates)
            if (other != c) other->Evaluate(t, probe);
    }
    return true;
}

// Says that the curve has nothing to draw, on the coordinate defined at the fewest samples (the
// first of those): one defined nowhere, or only at the single point the curve shrinks to.
void FailNoCurve(const GraphRun& run, const Coordinates& coordinates)
{
    const auto defined = [](const Coordinate* c) {
        return std::count_if(c->value.begin(), c->value.end(),
                             [](double v) { return std::isfinite(v); });
    };
    const auto fewest = std::min_element(
        coordinates.begin(), coordinates.end(),
        [&](const Coordinate* a, const Coordinate* b) { return defined(a) < defined(b); });
    run.Fail((*fewest)->field, kNoParametricCurveMessage);
}

// Where a curve is seen: its coordinates (two or three, a missing third one 0) go through
// rows 0 and 1 of `a` into the plane, directions through its linear part; the plane point p
// lies at the document point origin + scale p.
struct CurvePlane {
    Matrix4 a;
    double originX = 0.0;
    double originY = 0.0;
    double scale = 1.0;
};

PlaneVector ToPlane(const Matrix4& a, const Vec3& v, bool direction)
{
    const Vec3 q = direction ? a.TransformDirection(v) : a.TransformPoint(v);
    return {q.x, q.y};
}

// The coordinates' sampled values (or derivatives) at sample i.
Vec3 SampleAt(const Coordinates& coordinates, std::vector<double> Coordinate::*samples,
              std::size_t i)
{
    double v[3] = {0.0, 0.0, 0.0};
    for (std::size_t j = 0; j < coordinates.size(); ++j) v[j] = (coordinates[j]->*samples)[i];
    return {v[0], v[1], v[2]};
}

// The coordinates' formulas (k = 0) or k-th derivatives at t, with the probe as it stands.
Vec3 EvaluatedAt(const Coordinates& coordinates, int k, double t)
{
    double v[3] = {0.0, 0.0, 0.0};
    for (std::size_t j = 0; j < coordinates.size(); ++j)
        v[j] = k == 0 ? EvaluateExprDefinedAt(coordinates[j]->f, t)
                      : EvaluateExprAt(coordinates[j]->D(k), t);
    return {v[0], v[1], v[2]};
}

bool IsStopped(const PlaneVector& d) { return IsApproxEqual(d.x, 0.0) && IsApproxEqual(d.y, 0.0); }

// The sampled curve (samples 0 ... last) as fitted paths in the plane: one segment per interval
// through the curve's point at its middle parameter, a corner pair giving one anchor at its
// second copy, one path per run of finite samples. Where the curve stops in the plane (its
// direction within 1e-7 of 0), the direction comes from the second, else the third
// derivatives, else from central differences of the plane point. cut, when given, tells
// whether the refinement left a stretch out for want of samples (RefinedCurve::cut).
std::vector<FittedPath> FitCurvePaths(const Coordinates& coordinates, const std::vector<double>& t,
                                      int32_t last, double& probe, const CurvePlane& plane,
                                      bool* cut = nullptr)
{
    const Matrix4& a = plane.a;
    std::vector<double> u(t.size()), v(t.size());
    std::vector<PlaneVector> direction(t.size());
    std::vector<char> stopped(t.size(), 0);
    const std::vector<double> sampleProbes = OneSidedProbes(t);
    for (std::size_t i = 0; i < t.size(); ++i) {
        const PlaneVector p = ToPlane(a, SampleAt(coordinates, &Coordinate::value, i), false);
        u[i] = p.x;
        v[i] = p.y;
        PlaneVector& d = direction[i];
        d = ToPlane(a, SampleAt(coordinates, &Coordinate::slope, i), true);
        if (!IsStopped(d)) continue;
        stopped[i] = 1;
        probe = sampleProbes[i];
        for (int k = 2; k <= 3 && IsStopped(d); ++k)
            d = ToPlane(a, EvaluatedAt(coordinates, k, t[i]), true);
        if (IsStopped(d)) {
            const PlaneVector ahead =
                ToPlane(a, EvaluatedAt(coordinates, 0, t[i] + kDifferenceStep), false);
            const PlaneVector behind =
                ToPlane(a, EvaluatedAt(coordinates, 0, t[i] - kDifferenceStep), false);
            d = {(ahead.x - behind.x) / (2 * kDifferenceStep),
                 (ahead.y - behind.y) / (2 * kDifferenceStep)};
        }
    }

    // Each piece is checked against the curve and split where it departs from it; poles and
    // undefined stretches end the entries (ParametricRefinement.h).
    std::vector<SampledFunction> functions;
    for (const Coordinate* c : coordinates)
        functions.emplace_back(c->value, c->slope, c->second, c->f, c->D(1), c->D(2), &probe);
    CurveReader reader{[&](double at) {
                           probe = at;
                           return ToPlane(a, EvaluatedAt(coordinates, 0, at), false);
                       },
                       [&](double at) {
                           probe = at;
                           return ToPlane(a, EvaluatedAt(coordinates, 1, at), true);
                       },
                       [&](double at) {
                           probe = at;
                           return ToPlane(a, EvaluatedAt(coordinates, 2, at), true);
                       },
                       std::move(functions)};
    const std::size_t count = static_cast<std::size_t>(last) + 1;
    std::vector<CurveSample> samples;
    samples.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Where the curve does not stop, its direction is its first derivative.
        const PlaneVector& v1 = direction[i];
        const bool moves = !stopped[i] && std::isfinite(v1.x) && std::isfinite(v1.y);
        const PlaneVector v2 =
            moves ? ToPlane(a, SampleAt(coordinates, &Coordinate::second, i), true) : PlaneVector{};
        const bool smooth = moves && std::isfinite(v2.x) && std::isfinite(v2.y);
        samples.push_back({t[i], {u[i], v[i]}, direction[i], v1, v2, smooth});
    }
    const RefinedCurve refined =
        RefineCurveSamples(samples, reader, plane.scale, t.front(), t[samples.size() - 1]);
    if (cut != nullptr) *cut = refined.cut;

    std::vector<FittedPath> paths;
    for (const SampleRun& run : refined.runs) {
        FittedPath& path = paths.emplace_back();
        const auto points = static_cast<std::size_t>(run.last - run.first) + 1;
        for (std::vector<double>* array : {&path.anchors, &path.inHandles, &path.outHandles})
            array->resize(2 * points);
        const auto put = [&](std::vector<double>& array, std::size_t k, const PlaneVector& p) {
            array[2 * k] = plane.originX + plane.scale * p.x;
            array[2 * k + 1] = plane.originY + plane.scale * p.y;
        };
        std::size_t k = 0;
        for (auto i = static_cast<std::size_t>(run.first);; ++i) {
            const CurveSample& s = refined.samples[i];
            put(path.anchors, k, s.p);
            if (i == static_cast<std::size_t>(run.last)) break;
            if (IsApproxEqual(s.t, refined.samples[i + 1].t)) continue;
            put(path.outHandles, k, refined.pieces[i].p1);
            put(path.inHandles, k + 1, refined.pieces[i].p2);
            ++k;
        }
        std::copy_n(path.anchors.begin(), 2, path.inHandles.begin());
        std::copy_n(path.anchors.begin() + static_cast<std::ptrdiff_t>(2 * k), 2,
                    path.outHandles.begin() + static_cast<std::ptrdiff_t>(2 * k));
        for (std::vector<double>* array : {&path.anchors, &path.inHandles, &path.outHandles})
            array->resize(2 * k + 2);
    }
    return paths;
}

}  // namespace

std::string TooManySamplesText() { return WithNumber(kTooManySamplesMessage, kGraphSampleLimit); }

std::string FarBranchText(const GraphFarBranch& branch, double rangeWidth)
{
    // Four decimals below the range width's leading digit, without trailing zeros; more where
    // the ends would read alike (poles 1e-5 apart in a range 40 wide).
    int decimals = 4;
    if (rangeWidth > 0.0 && std::isfinite(rangeWidth))
        decimals = std::clamp(4 - static_cast<int>(std::floor(std::log10(rangeWidth))), 0, 17);
    const auto write = [](double v, int digits) {
        std::string text = FormatFixed(v, digits);
        if (text.find('.') != std::string::npos) {
            text.erase(text.find_last_not_of('0') + 1);
            if (text.back() == '.') text.pop_back();
        }
        return text == "-0" ? std::string("0") : text;
    };
    while (decimals < 17 && write(branch.lo, decimals) == write(branch.hi, decimals)) ++decimals;
    return write(branch.lo, decimals) + "<x<" + write(branch.hi, decimals) +
           std::string(kFarBranchMessage);
}

void AddFarBranchMessages(std::vector<std::string>& messages, std::string_view label,
                          const std::vector<GraphFarBranch>& far, double rangeWidth)
{
    for (const GraphFarBranch& branch : far)
        messages.push_back(FieldMessage(label, FarBranchText(branch, rangeWidth)));
}

std::optional<int32_t> GraphPrecisionOf(double value, std::string* refusal)
{
    const std::optional<double> whole = WholeNumberOf(value);
    if (whole && *whole >= 1 && *whole <= kGraphSampleLimit - 1)
        return static_cast<int32_t>(*whole);
    if (refusal != nullptr) {
        *refusal =
            whole && *whole > 1 ? TooManySamplesText() : std::string(kPrecisionBelowOneMessage);
    }
    return std::nullopt;
}

std::optional<double> GraphRatioOf(double value)
{
    if (!(value > 0.0) || IsNanOrInfinite(value)) return std::nullopt;
    return value;
}

std::optional<int32_t> ReadGraphPrecision(std::string_view text)
{
    const std::optional<double> value = ConstantTextValue(text);
    return value ? GraphPrecisionOf(*value) : std::nullopt;
}

std::optional<double> ReadGraphRatio(std::string_view text)
{
    const std::optional<double> value = ConstantTextValue(text);
    return value ? GraphRatioOf(*value) : std::nullopt;
}

bool GraphLabelIsDue(int32_t commit, int32_t labelCheck) { return commit != 0 && labelCheck != 0; }

GraphLabel FunctionGraphLabel(std::string_view formula, double lastX, double lastY, double fontSize)
{
    // %f: fixed notation with six decimals, whatever the locale.
    const auto fixed = [](double v) {
        char buffer[400];
        const auto end =
            std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6).ptr;
        return std::string(buffer, end);
    };
    const ArtworkPoint at{lastX + 0.4 * fontSize, lastY};
    return {"y=" + std::string(formula),
            "var eqPos=[" + fixed(at.x) + "," + fixed(at.y) + "];",
            at,
            {}};
}

GraphLabel ParameterCurveLabel(std::string_view xFormula, std::string_view yFormula)
{
    return {"\\begin{cases}x=" + std::string(xFormula) + "\\\\y=" + std::string(yFormula) +
                "\\end{cases}",
            "var eqPos=false;",
            std::nullopt,
            {}};
}

void Sorvane::RunGraph2D(int32_t category, int32_t index, int32_t commit)
{
    // Fields: 0 f(x), 1 m, 2 n, 3 precision, 4 ratio; check 0 axes, check 1 label.
    // The runner compiles the fields and runs no body with a formula that does not parse.
    if (annotator == nullptr || !HasCommandInput(category, index) || !IsParsed(paramExpr[0]))
        return;
    const GraphRun run(*this, category, index);
    GraphRange range;
    std::vector<ExprTree> derivatives;
    if (!run.ReadRange(1, &range) || !run.Derive(0, 2, derivatives)) return;
    ExprNode* f = paramExpr[0];
    ExprNode* fd = derivatives[0].get();
    ExprNode* fdd = derivatives[1].get();

    std::vector<double> x = EvenSamples(range.m, range.n, range.precision);
    std::vector<double> y(x.size());
    std::vector<double> yd(x.size());
    std::vector<double> ydd(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        y[i] = EvaluateExprDefinedAt(f, x[i]);
        yd[i] = EvaluateExprAt(fd, x[i]);
        ydd[i] = EvaluateExprAt(fdd, x[i]);
    }
    int32_t last = range.precision;
    if (AbsCount(f) > 0) {
        run.TitleEngineMessages(0);
        if (!run.CornersDone(
                Sorvane::InsertAbsBreakPoints(kExprOpAbs, 0, f, fd, fdd, x, &last, y, yd, ydd), 0,
                3))
            return;
    }

    // The final run fits in the frame it will use before it adds or recolours a reference for
    // it: a formula defined nowhere in the range, or on too short a piece of it, draws nothing,
    // changes nothing and says why.
    const GraphFrame frame = commit != 0 ? PeekGraphFrame(*this, range.ratio)
                                         : FindGraphFrame(*this, commit, range.ratio);
    FigureList& list = annotator->figureList;
    AddUnitGuide(list, frame);
    std::vector<GraphFarBranch> far;
    const std::vector<FittedPath> paths =
        FitFunctionGraph(x, y, yd, ydd, last, {y, yd, ydd, f, fd, fdd}, frame, f, fd, &far);
    if (!DrawsAnything(paths, std::fabs((range.n - range.m) * frame.unit))) {
        run.Fail(0, kNoGraphMessage);
        return;
    }
    // A branch left out for turning too far from the rest is said by its interval; the rest is
    // drawn.
    AddFarBranchMessages(commandInputErrors, run.Label(0), far, std::fabs(range.n - range.m));
    if (commit != 0) FindGraphFrame(*this, commit, range.ratio);
    // The axes reach past the graph as drawn, read from the fitted paths themselves (no second
    // reading of the function); the label keeps clear of them.
    std::optional<AddedAxes> axes;
    if (run.Check(0) != 0) axes = AddGraphAxes(*this, frame, FittedPathsBounds(paths), commit);
    const StyleWord style = GraphStyle(commit, run.StyleSlot());
    for (const FittedPath& path : paths) AddFittedPath(list, path, style);

    if (GraphLabelIsDue(commit, run.Check(1)) && !paths.empty()) {
        const std::vector<double>& anchors = paths.back().anchors;
        GraphLabel label = FunctionGraphLabel(run.Text(0), anchors[anchors.size() - 2],
                                              anchors.back(), styleSettings.fontSize);
        if (axes) label.keepClear = AxesKeepClear(*this, list, *axes);
        PlaceGraphLabel(*this, label);
    }
}

void Sorvane::RunParameterCurve2D(int32_t category, int32_t index, int32_t commit)
{
    // Fields: 0 x(t), 1 y(t), 2 m, 3 n, 4 precision, 5 ratio; check 0 axes, check 1 label.
    if (annotator == nullptr || !HasCommandInput(category, index) || !IsParsed(paramExpr[0]) ||
        !IsParsed(paramExpr[1]))
        return;
    const GraphRun run(*this, category, index);
    GraphRange range;
    Coordinate cx{0, paramExpr[0]};
    Coordinate cy{1, paramExpr[1]};
    if (!run.ReadRange(2, &range) || !run.Derive(0, 3, cx.derivatives) ||
        !run.Derive(1, 3, cy.derivatives))
        return;

    // Every tree of both coordinates reads the sign of |...| at one probe abscissa.
    double probe = -1.0;
    const ProbeGroups probeGroups({cx.Trees(), cy.Trees()}, &probe);
    std::vector<double> t = EvenSamples(range.m, range.n, range.precision);
    int32_t last = range.precision;
    if (!SampleCoordinates(run, {&cx, &cy}, 4, t, last, probe)) return;

    // As the function graph: fitted in the final run's frame before a reference is added or
    // recoloured for it, so that a curve with nothing to draw changes nothing and says why.
    const GraphFrame frame = commit != 0 ? PeekGraphFrame(*this, range.ratio)
                                         : FindGraphFrame(*this, commit, range.ratio);
    FigureList& list = annotator->figureList;
    AddUnitGuide(list, frame);
    const std::vector<FittedPath> paths =
        FitCurvePaths({&cx, &cy}, t, last, probe,
                      CurvePlane{Matrix4(), frame.originX, frame.originY, frame.unit});
    // A curve's range spans no known width on the page.
    if (!DrawsAnything(paths, HUGE_VAL)) {
        FailNoCurve(run, {&cx, &cy});
        return;
    }
    if (commit != 0) FindGraphFrame(*this, commit, range.ratio);
    const StyleWord style = GraphStyle(commit, run.StyleSlot());
    for (const FittedPath& path : paths) AddFittedPath(list, path, style);

    if (run.Check(0) != 0) AddGraphAxes(*this, frame, FittedPathsBounds(paths), commit);
    if (GraphLabelIsDue(commit, run.Check(1))) {
        PlaceGraphLabel(*this, ParameterCurveLabel(run.Text(0), run.Text(1)));
    }
}

void Sorvane::RunParameterCurve3D(int32_t category, int32_t index, int32_t commit)
{
    // Fields: 0 x(t), 1 y(t), 2 z(t), 3 m, 4 n, 5 precision; check 0 applies the 3D setting's
    // matrix to the curve. The ratio (6) is not read: the frame gives the size.
    if (annotator == nullptr || !HasCommandInput(category, index) || !IsParsed(paramExpr[0]) ||
        !IsParsed(paramExpr[1]) || !IsParsed(paramExpr[2]))
        return;
    // The frame first, as every space command finds it: also a run that draws nothing lets the
    // remembered frame take it.
    const Frame3D f = FindFrame3D(0).frame;
    const GraphRun run(*this, category, index);
    int32_t precision = 0;
    double m = 0.0, n = 0.0;
    Coordinate cx{0, paramExpr[0]};
    Coordinate cy{1, paramExpr[1]};
    Coordinate cz{2, paramExpr[2]};
    if (!run.ReadPrecision(5, &precision) || !run.ReadEnd(3, &m) || !run.ReadEnd(4, &n) ||
        !run.Derive(0, 3, cx.derivatives) || !run.Derive(1, 3, cy.derivatives) ||
        !run.Derive(2, 3, cz.derivatives))
        return;

    double probe = -1.0;
    const ProbeGroups probeGroups({cx.Trees(), cy.Trees(), cz.Trees()}, &probe);
    std::vector<double> t = EvenSamples(m, n, precision);
    int32_t last = precision;
    if (!SampleCoordinates(run, {&cx, &cy, &cz}, 5, t, last, probe)) return;

    if (!IsFiniteFrame(f)) return;
    // The segments are fitted in the plane of the frame scaled to about unit size (the fit's
    // tolerances are absolute), then scaled back. Three equal axis vectors give no size: the
    // plane is then the frame's own.
    const auto spread = [](double a, double b, double c) {
        return std::max({a, b, c}) - std::min({a, b, c});
    };
    double size = std::hypot(spread(f.xAxisDx, f.yAxisDx, f.zAxisDx),
                             spread(f.xAxisDy, f.yAxisDy, f.zAxisDy));
    if (!(size > 0.0) || !std::isfinite(size)) size = 1.0;
    const Matrix4 projection(f.xAxisDx / size, f.yAxisDx / size, f.zAxisDx / size, 0.0,
                             f.xAxisDy / size, f.yAxisDy / size, f.zAxisDy / size, 0.0, 0.0, 0.0,
                             0.0, 0.0);
    const Matrix4 transform = run.Check(0) != 0 ? SettingTransform(setting3D) : Matrix4();
    const CurvePlane plane{projection.Multiply(transform), f.originX, f.originY, size};
    bool cut = false;
    const std::vector<FittedPath> paths =
        FitCurvePaths({&cx, &cy, &cz}, t, last, probe, plane, &cut);
    if (cut) {
        // A curve that changes too finely over its range for the refinement's samples would be
        // drawn with a stretch missing: nothing is drawn, and the range is named.
        run.Fail(4, kSpaceCurveTooFineMessage);
        return;
    }
    // A curve's range spans no known width on the page.
    if (!DrawsAnything(paths, HUGE_VAL)) {
        FailNoCurve(run, {&cx, &cy, &cz});
        return;
    }
    const StyleWord style = GraphStyle(commit, run.StyleSlot());
    for (const FittedPath& path : paths) AddFittedPath(annotator->figureList, path, style);
}
