// The piecewise graph: Sorvane::DrawPiecewiseGraph draws the function of the piecewise panel,
// piece by piece, with a guide at every boundary between two pieces and black (taken) and white
// (not taken) dots where the pieces do not meet.

#include "graphs/PiecewiseGraph.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/CommandLists.h"
#include "expression/Expression.h"
#include "figures/FigureList.h"
#include "geometry/OptionalBounds.h"
#include "graphs/FunctionGraphs.h"
#include "graphs/GraphCorners.h"
#include "graphs/GraphFitting.h"
#include "graphs/GraphPoles.h"
#include "graphs/GraphRefinement.h"
#include "graphs/GraphWindow.h"
#include "graphs/MidpointCubic.h"
#include "hostaccess/HostSuites.h"
#include "plugin/Sorvane.h"

namespace {

// Origin 2 (piecewise), no colour or fill slot, open; the frame guide is this with line slot 0
// and commit kind 0.
constexpr StyleWord kPiecewiseBase =
    MakeStyleWord({.color = kNoSlot, .fill = kNoSlot, .origin = 2});
// Dots: black without stroke and filled with slot 10; white stroked and filled with slot 11.
constexpr StyleWord kBlackDotBase =
    MakeStyleWord({.line = kNoSlot, .color = kNoSlot, .fill = 10, .closed = true, .origin = 2});
constexpr StyleWord kWhiteDotBase =
    MakeStyleWord({.color = kNoSlot, .fill = 11, .closed = true, .origin = 2});
// The graph's line style and the boundary guides' line style among the piecewise style slots.
constexpr int kGraphWidthSlot = 0;
constexpr int kCoordinateWidthSlot = 1;
// Graph values closer than this (in units) are one value at a boundary.
constexpr double kBoundaryTolerance = 0.001;
// Below this the guide at a boundary has no length.
constexpr double kGuideTolerance = 1e-7;
// How far into a piece (a part of its width) its limit at an undefined end is read from, and
// how near the readings must come (a tenth of the boundary tolerance).
constexpr double kLimitReach = 0.125;
constexpr double kLimitTolerance = kBoundaryTolerance / 10;
// The origin field of a style word, and the piecewise origin in it.
constexpr StyleWord kOriginBits = MakeStyleWord({.origin = 15});
constexpr StyleWord kPiecewiseOrigin = MakeStyleWord({.origin = 2});
// Boundary kinds: the value belongs to the left piece, to the right piece, or is given.
constexpr int32_t kBoundaryLeft = 0;
constexpr int32_t kBoundaryRight = 1;
constexpr int32_t kBoundaryExplicit = 2;

StyleWord WithCommit(StyleWord base, int32_t commit)
{
    return (static_cast<StyleWord>(commit & 0xF) << 20) | base;
}

StyleWord WithLineSlot(StyleWord base, int32_t commit, int32_t slot)
{
    return WithCommit(base, commit) | (static_cast<StyleWord>(slot) & 0x3Fu);
}

bool IsParsed(const ExprNode* tree) { return tree != nullptr && tree->valid == 1; }

// Every tree the drawing evaluates exists and parsed: pieces 0 .. last, boundaries 0 .. last + 1
// and the values of the interior boundaries of the explicit kind.
bool CanDraw(const PiecewiseInput& pw)
{
    if (pw.lastPiece < 0 || pw.lastPiece >= kPieceCount) return false;
    for (int32_t b = 0; b <= pw.lastPiece + 1; ++b) {
        if (!IsParsed(pw.boundaryExpr[b])) return false;
        if (b <= pw.lastPiece && !IsParsed(pw.pieceExpr[b])) return false;
        if (b < pw.lastPiece && pw.boundaryKind[b] == kBoundaryExplicit &&
            !IsParsed(pw.boundaryValueExpr[b]))
            return false;
    }
    return true;
}

// Intervals of a piece: precision (at least 1) times 8 per \abs node plus 8, at most as many as
// kGraphSampleLimit samples allow.
int32_t PieceIntervals(int32_t precision, int32_t absCount)
{
    const int64_t n = static_cast<int64_t>(std::max(precision, 1)) * (8 * int64_t{absCount} + 8);
    return static_cast<int32_t>(std::min<int64_t>(n, kGraphSampleLimit - 1));
}

bool Differ(double a, double b) { return std::fabs(a - b) > kBoundaryTolerance; }
bool Meet(double a, double b) { return std::fabs(a - b) < kBoundaryTolerance; }

// The value of piece f at its end `at`, read towards `inside` (its other end): where f is
// undefined or infinite there (0/0, ln x at 0, e^{1/x} at 0), its limit from inside the piece
// when that settles (sin x / x, (1 - cos x) / x^2 at 0: SideLimit, which reads past the
// cancellation next to 0/0; 0 for e^{1/x} from the left), else infinite, as a pole is. A finite
// value that the piece's graph takes for a pole is infinite too: the end runs into a pole within
// the spacing of the graph's window (IsPoleAtRangeEnd, read with the derivatives fd, fdd: tan x
// at the double nearest pi/2, or at 1.5707963, just short of it) or just beyond the piece
// (RunsIntoPoleBeyondEnd: tan x at 1.57), and the graph, ending at its window, is not drawn to it
// (`drawnTo` false). The boundary rule then sets the dot on the other side, and the guide runs to
// that side only. Where the graph is drawn to such an end (a range end short of a pole whose
// graph the window does not cut, 1/x at 0.1 over [0.1, 5]), the end keeps its value.
double PieceEndValue(ExprNode* f, ExprNode* fd, ExprNode* fdd, double at, double inside,
                     bool drawnTo)
{
    const double v = EvaluateExprDefinedAt(f, at);
    if (std::isfinite(v)) {
        if (drawnTo || fd == nullptr || fdd == nullptr) return v;
        const FunctionValue end{v, EvaluateExprAt(fd, at), EvaluateExprAt(fdd, at)};
        const double spacing = GraphWindowSpacing(at, inside);
        if (!IsPoleAtRangeEnd(end, spacing) &&
            !RunsIntoPoleBeyondEnd(end, spacing, at > inside ? 1 : -1))
            return v;
        return HUGE_VAL;
    }
    if (!std::isfinite(at) || !std::isfinite(inside)) return v;
    // An infinite value may still have a finite limit from inside the piece: e^{1/x} is
    // infinite at 0, where 1/x is read as +inf, but tends to 0 from the left.
    const std::vector<double> none;
    const std::optional<double> limit =
        SideLimit({none, none, none, f, fd, fdd}, at, kLimitReach * (inside - at), kLimitTolerance);
    if (limit) return *limit;
    return std::isnan(v) ? HUGE_VAL : v;
}

// Whether one of the paths begins or ends at abscissa x (document points, within the guide
// tolerance).
bool PathsReach(const std::vector<FittedPath>& paths, double x, double unit)
{
    const double tolerance = kGuideTolerance * std::fabs(unit);
    return std::any_of(paths.begin(), paths.end(), [&](const FittedPath& path) {
        return path.Points() >= 2 &&
               (std::fabs(path.anchors.front() - x) <= tolerance ||
                std::fabs(path.anchors[path.anchors.size() - 2] - x) <= tolerance);
    });
}

// The graph of one piece: its paths (one per run of finite samples) and its end points, the
// values there read as PieceEndValue says.
struct PieceGraph {
    std::vector<FittedPath> paths;
    std::array<PlaneVector, 2> ends;
    std::vector<GraphFarBranch> far;  // middle branches left out for turning too far away
};

// Samples piece f on [m, e] and fits its graph. A piece of zero width, with ends that are not
// finite or whose derivative passes the engine's budget gives its end points and no path.
PieceGraph FitPiece(const GraphFrame& frame, ExprNode* f, int32_t precision, double m, double e)
{
    const ExprTree fd(DifferentiateByMainVariable(f));
    const ExprTree fdd(IsParsed(fd.get()) ? DifferentiateByMainVariable(fd.get()) : nullptr);
    const bool differentiated = IsParsed(fd.get()) && IsParsed(fdd.get());
    const int32_t absCount = AbsCount(f);
    int32_t n = PieceIntervals(precision, absCount);
    const double dx = (e - m) / n;
    ExprNode* d1 = differentiated ? fd.get() : nullptr;
    ExprNode* d2 = differentiated ? fdd.get() : nullptr;
    const auto ends = [&](bool drawnToM, bool drawnToE) {
        return std::array<PlaneVector, 2>{PlaneVector{m, PieceEndValue(f, d1, d2, m, e, drawnToM)},
                                          PlaneVector{e, PieceEndValue(f, d1, d2, e, m, drawnToE)}};
    };
    if (!std::isfinite(m) || !std::isfinite(e) || std::fabs(e - m) <= kGuideTolerance ||
        !differentiated)
        return {{}, ends(true, true), {}};

    const auto samples = static_cast<std::size_t>(n) + 1;
    std::vector<double> x(samples), y(samples), yd(samples), ydd(samples);
    for (std::size_t j = 0; j < samples; ++j) {
        x[j] = m + static_cast<double>(j) * dx;
        y[j] = EvaluateExprDefinedAt(f, x[j]);
        yd[j] = EvaluateExprAt(fd.get(), x[j]);
        ydd[j] = EvaluateExprAt(fdd.get(), x[j]);
    }
    // A corner step that stops leaves the samples as they were: the piece is drawn without its
    // corners.
    if (absCount > 0)
        Sorvane::InsertAbsBreakPoints(kExprOpAbs, 0, f, fd.get(), fdd.get(), x, &n, y, yd, ydd);
    std::vector<GraphFarBranch> far;
    std::vector<FittedPath> paths = FitFunctionGraph(
        x, y, yd, ydd, n, {y, yd, ydd, f, fd.get(), fdd.get()}, frame, f, fd.get(), &far);
    const std::array<PlaneVector, 2> at =
        ends(PathsReach(paths, frame.X(m), frame.unit), PathsReach(paths, frame.X(e), frame.unit));
    return {std::move(paths), at, std::move(far)};
}

// The axes of the graph, drawn as a function graph's are (AddGraphAxes): reaching past the pieces'
// paths, their ends and the values at the boundaries, where dots may go; a place past the
// document's numbers (a value of 10^307 at 30 points a unit) is left out, as its dot is. Their
// entries and letters join the graph's origin, so that its final drawing commits them with it
// and no later commit of another figure makes them again.
void AddPiecewiseAxes(Sorvane& plugin, const GraphFrame& frame,
                      const std::vector<PieceGraph>& pieces, const std::vector<double>& values,
                      int32_t commit)
{
    OptionalBounds drawn;
    const auto join = [&](double x, double y) {
        const ArtworkPoint at{frame.X(x), frame.Y(y)};
        if (std::isfinite(at.x) && std::isfinite(at.y)) drawn.Join(at);
    };
    for (const PieceGraph& piece : pieces) {
        for (const PlaneVector& end : piece.ends) join(end.x, end.y);
        drawn.Join(FittedPathsBounds(piece.paths));
    }
    // Value k is given at the boundary between pieces k and k + 1.
    for (std::size_t k = 0; k < values.size() && k + 1 < pieces.size(); ++k)
        join(pieces[k].ends[1].x, values[k]);

    FigureList& list = plugin.annotator->figureList;
    const std::size_t firstEntry = list.styleWords.size();
    const std::size_t firstLabel = list.labelOrigins.size();
    AddGraphAxes(plugin, frame, drawn, commit);
    for (std::size_t i = firstEntry; i < list.styleWords.size(); ++i)
        list.styleWords[i] = (list.styleWords[i] & ~kOriginBits) | kPiecewiseOrigin;
    for (std::size_t j = firstLabel; j < list.labelOrigins.size(); ++j)
        list.labelOrigins[j] = StyleOrigin(kPiecewiseOrigin);
}

// The dots of one boundary, from left to right.
class BoundaryDots {
public:
    BoundaryDots(FigureList& list, const GraphFrame& frame, int32_t commit, int32_t dotBorder,
                 double radius)
        : list_(list),
          frame_(frame),
          black_(WithCommit(kBlackDotBase, commit)),
          white_(WithLineSlot(kWhiteDotBase, commit, dotBorder)),
          radius_(radius)
    {}

    void Black(double x, double y) { Add(x, y, black_, PreviewColorCommit); }
    void White(double x, double y) { Add(x, y, white_, PreviewColorFill); }

private:
    void Add(double x, double y, StyleWord style, const RgbColor& fill)
    {
        const ArtworkPoint centre{frame_.X(x), frame_.Y(y)};
        if (!std::isfinite(centre.x) || !std::isfinite(centre.y)) return;
        list_.AddCircle(centre, radius_, style, 0, PreviewColorCommit, fill);
    }

    FigureList& list_;
    const GraphFrame& frame_;
    StyleWord black_;
    StyleWord white_;
    double radius_;
};

// The dots at a boundary at x between the left value yL and the right value yR (v: the given
// value of kind 2).
void AddBoundaryDots(BoundaryDots& dots, int32_t kind, double x, double yL, double yR, double v)
{
    if (kind == kBoundaryLeft || kind == kBoundaryRight) {
        if (!Differ(yL, yR)) return;
        if (kind == kBoundaryLeft) {
            dots.Black(x, yL);
            dots.White(x, yR);
        } else {
            dots.White(x, yL);
            dots.Black(x, yR);
        }
        return;
    }
    if (kind != kBoundaryExplicit) return;
    if (Meet(v, yL) && Differ(v, yR)) {
        dots.Black(x, yL);
        dots.White(x, yR);
    } else if (Meet(v, yR) && Differ(v, yL)) {
        dots.White(x, yL);
        dots.Black(x, yR);
    } else if (Meet(yL, yR) && Differ(v, yL)) {
        dots.White(x, yL);
        dots.Black(x, v);
    } else if (Meet(yL, yR)) {
        return;
    } else {
        dots.White(x, yL);
        dots.White(x, yR);
        dots.Black(x, v);
    }
}

}  // namespace

std::string PieceFieldLabel(int32_t piece, std::string_view what)
{
    return std::to_string(piece + 1) + "번째 조각의 " + std::string(what);
}

std::string PieceFunctionLabel(int32_t piece) { return PieceFieldLabel(piece, "함수"); }

int32_t Sorvane::DrawPiecewiseGraph(int32_t commit, int32_t, int32_t)
{
    if (annotator == nullptr) return -1;
    ArtworkRect view;
    if (sDocumentView != nullptr && sDocumentView->GetDocumentViewBounds != nullptr &&
        sDocumentView->GetDocumentViewBounds(nullptr, &view) == kNoErr) {
        annotator->InvalidateArtworkRect(view);
    }
    const PiecewiseInput& pw = piecewiseInput;
    if (commit != 0 && pw.piecewiseApplying == 0) return -1;
    const std::optional<double> ratio = ReadGraphRatio(pw.piecewiseRatioText);
    if (!CanDraw(pw) || !ratio) return -1;
    // The final drawing builds its whole figure afresh: what the preview or an earlier drawing
    // left in the list is not committed with it.
    if (commit != 0) annotator->figureList.Clear();

    // The search neither falls back on a remembered axis nor marks one as valid. The pieces are
    // fitted in the frame before the final drawing adds or recolours a reference segment for it.
    const auto findFrame = [&](bool final) {
        GraphFrame frame;
        ArtHandle art = nullptr;
        bool found = false;
        const int32_t memorize = memorizeLastCommandAxis;
        memorizeLastCommandAxis = 0;
        FindReferenceSegment(&art, &frame.originX, &frame.originY, &frame.unit, &found, final,
                             final, *ratio, nullptr);
        memorizeLastCommandAxis = memorize;
        return frame;
    };
    const GraphFrame frame = findFrame(false);

    // Per piece its first and last sample: entry 2k + 1 ends piece k, 2k + 2 starts piece k + 1.
    // A piece with nothing to draw refuses the graph; the final drawing says which and why (the
    // engine's message when its derivative passed the budget). A middle branch left out for
    // turning too far from the rest is said by the final drawing, which draws the rest, as the
    // function graph says it. A piece whose ends coincide, or lie within the drawing tolerance
    // of each other on the page, has no graph of its own to show, only its value where its
    // neighbours meet.
    std::vector<PieceGraph> pieces;
    std::vector<PlaneVector> ends;
    bool refused = false;
    for (int32_t i = 0; i <= pw.lastPiece; ++i) {
        const std::string label = PieceFunctionLabel(i);
        SetExprErrorTitle(label.c_str());
        ClearExprErrors();
        const double m = EvaluateExpr(pw.boundaryExpr[i]);
        const double e = EvaluateExpr(pw.boundaryExpr[i + 1]);
        pieces.push_back(FitPiece(frame, pw.pieceExpr[i], pw.piecePrecision[i], m, e));
        ends.insert(ends.end(), pieces.back().ends.begin(), pieces.back().ends.end());
        const double width = std::fabs((e - m) * frame.unit);
        if (width <= kGraphTolerancePt || std::fabs(e - m) <= kGuideTolerance ||
            DrawsAnything(pieces.back().paths, width)) {
            if (commit != 0)
                AddFarBranchMessages(commandInputErrors, label, pieces.back().far, e - m);
            continue;
        }
        refused = true;
        if (commit == 0) continue;
        const std::string engine(GetExprErrors());
        commandInputErrors.push_back(engine.empty() ? FieldMessage(label, kNoGraphMessage)
                                                    : engine);
    }
    // The frame's guide is a preview's only, shown (as a function graph's unit guide is) also
    // where the graph cannot be drawn.
    FigureList& list = annotator->figureList;
    if (commit == 0 || !refused)
        list.AddSegment(frame.originX, frame.originY, frame.X(1.0), frame.Y(1.0), kPiecewiseBase, 0,
                        BlackColor, NoArrowheads);
    if (refused) return -1;
    if (commit != 0) findFrame(true);

    // The values given at the boundaries, 0 where none is.
    std::vector<double> values(static_cast<std::size_t>(pw.lastPiece), 0.0);
    for (int32_t k = 0; k < pw.lastPiece; ++k)
        if (pw.boundaryKind[k] == kBoundaryExplicit)
            values[static_cast<std::size_t>(k)] = EvaluateExpr(pw.boundaryValueExpr[k]);

    // The axes go below the graph, as a function graph's do.
    if (pw.piecewiseDrawAxis != 0) AddPiecewiseAxes(*this, frame, pieces, values, commit);
    const StyleWord graphStyle =
        WithLineSlot(kPiecewiseBase, commit, pw.piecewiseStyleSlot[kGraphWidthSlot]);
    for (const PieceGraph& piece : pieces)
        for (const FittedPath& path : piece.paths) AddFittedPath(list, path, graphStyle);

    const StyleWord guideStyle =
        WithLineSlot(kPiecewiseBase, commit, pw.piecewiseStyleSlot[kCoordinateWidthSlot]);
    BoundaryDots dots(list, frame, commit, styleSettings.dotBorder, styleSettings.dotSize);
    for (int32_t k = 0; k < pw.lastPiece; ++k) {
        const PlaneVector& left = ends[static_cast<std::size_t>(2 * k + 1)];
        const PlaneVector& right = ends[static_cast<std::size_t>(2 * k + 2)];
        const int32_t kind = pw.boundaryKind[k];
        const double v = values[static_cast<std::size_t>(k)];
        // The guide runs from the x axis over both sides and the given value (those that are
        // finite).
        std::vector<double> levels{0.0};
        for (const double level : {left.y, right.y, v})
            if (std::isfinite(level)) levels.push_back(level);
        const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
        if (std::isfinite(frame.X(left.x)) && *high - *low > kGuideTolerance) {
            list.AddSegment(frame.X(left.x), frame.Y(*low), frame.X(left.x), frame.Y(*high),
                            guideStyle, 0, PreviewColorCommit, NoArrowheads);
        }
        AddBoundaryDots(dots, kind, left.x, left.y, right.y, v);
    }

    if (commit != 0) {
        CommitFigureList(1, 2, false);
        savedAnnotatorMode = kModePiecewisePreview;
        annotator->mode = kModeAfterCommit;
    }
    return 0;
}
