#pragma once

// The function graph and parametric curve commands ("Graph2D", "ParameterCurve2D",
// "ParameterCurve3D"; bodies Sorvane::RunGraph2D, Sorvane::RunParameterCurve2D and
// Sorvane::RunParameterCurve3D in FunctionGraphs.cpp): what they read
// from their text fields, the messages they add to commandInputErrors, and the formula labels
// that the final runs of the plane graph and curve typeset and place beside them (in the same
// undo step as the graph).
//
// A body runs with commit 0 for every preview and with commit 1 once, for good. It checks its
// inputs, derives and samples the formulas before it touches the figure list or the document:
// an input it cannot use, a derivative past the engine's node budget or more than
// kGraphSampleLimit samples leave both alone and add one message, "<field label>: <text>".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "figures/FigureList.h"
#include "geometry/OptionalBounds.h"

// The texts after the field label (the precision, ratio and range messages are the bodies'
// own; a derivative past the budget gives the engine's message).
inline constexpr std::string_view kPrecisionBelowOneMessage = "1 이상의 정수를 입력하세요.";
inline constexpr std::string_view kTooManySamplesMessage =
    "표본이 %d개를 넘습니다. 정밀도를 낮추세요.";
inline constexpr std::string_view kRatioNotPositiveMessage = "0보다 큰 수를 입력하세요.";
inline constexpr std::string_view kRangeNotFiniteMessage = "값이 유한하지 않습니다.";
// A function graph defined nowhere in its range, or only on pieces too short to draw (no path
// that DrawsAnything); each piece of a piecewise graph says the same. The plane and space
// parametric curves and the volume-integral figure say it with their own range.
inline constexpr std::string_view kNoGraphMessage =
    "그릴 수 있는 그래프가 없습니다. 함수가 m<x<n에서 정의되는 구간이 없거나 너무 짧습니다.";
inline constexpr std::string_view kNoParametricCurveMessage =
    "그릴 수 있는 그래프가 없습니다. 함수가 m<t<n에서 정의되는 구간이 없거나 너무 짧습니다.";
// A space curve that changes too finely over its range to be followed whole.
inline constexpr std::string_view kSpaceCurveTooFineMessage =
    "곡선이 m<t<n에서 너무 촘촘하게 변해 전체를 그릴 수 없습니다. 범위를 줄이세요.";

// kTooManySamplesMessage with the sample limit filled in.
std::string TooManySamplesText();

// The precision of a graph from the value of its field: a whole number (WholeNumberOf, so that
// "2+3" gives 5) from 1 whose P + 1 samples stay within kGraphSampleLimit. Otherwise none, and
// *refusal (when given) becomes the message after the field label: kPrecisionBelowOneMessage for
// a value that is not such a whole number (2.5, 0, NaN), TooManySamplesText() for one too large.
std::optional<int32_t> GraphPrecisionOf(double value, std::string* refusal = nullptr);
// The ratio of a graph from the value of its field: the value when it is finite and above 0.
std::optional<double> GraphRatioOf(double value);

// The same from a text that was not compiled (the piecewise panel's), read as a constant formula
// ("2*15" is 30): none when it does not parse or its value is not one the graph can use.
std::optional<int32_t> ReadGraphPrecision(std::string_view text);
std::optional<double> ReadGraphRatio(std::string_view text);

// The command's message when its label could not be typeset (the graph is drawn all the same):
// TeX made no label, or the legacy formula programs are not installed.
inline constexpr std::string_view kGraphLabelFailedMessage = "그래프 레이블을 조판하지 못했습니다.";
inline constexpr std::string_view kGraphLabelNotInstalledMessage =
    "그래프 레이블을 조판하지 못했습니다. 래거시 수식 전용 프로그램이 설치되지 않았습니다.";

// The label text, the script that tells where it goes, and that place: the label's left edge
// and vertical centre, or none for the view centre. A label with a place keeps its box clear of
// the boxes of keepClear (the graph's axes, their arrowheads and letters).
struct GraphLabel {
    std::string text;
    std::string script;
    std::optional<ArtworkPoint> leftMiddle;
    std::vector<ArtworkRect> keepClear;
};

// The labels are typeset (hundreds of milliseconds) and placed into the document, so only the
// final run (commit not 0) places one, and only with the label box checked; previews place
// none.
bool GraphLabelIsDue(int32_t commit, int32_t labelCheck);
// "y=" and the formula, its left edge 0.4 fontSize right of the graph's last anchor (x, y) and
// its vertical centre at y: "var eqPos=[x + 0.4 fontSize,y];" with six decimals.
GraphLabel FunctionGraphLabel(std::string_view formula, double lastX, double lastY,
                              double fontSize);
// The two coordinate formulas as cases, centred on the view ("var eqPos=false;").
GraphLabel ParameterCurveLabel(std::string_view xFormula, std::string_view yFormula);

// How far a label keeps clear of the axes' boxes, and how much room a label moved left keeps
// beside it: parts of the label font size.
inline constexpr double kLabelClearance = 0.1;
inline constexpr double kLabelSpace = 1.0;
// Where a label of this width and height (points) goes, its left edge and vertical centre: at
// `at` when its box there overlaps none of the boxes grown by `clearance`, else at the nearest
// place that does: moved up, down or right, a move to the right counting double, or moved left
// wholly above or below `at` (beside the end of the graph it labels) with `space` more room on
// its left and right, counting double how far it then lies left of `at`. Boxes with a
// coordinate that is not finite are not read.
ArtworkPoint ClearLabelPlace(const ArtworkPoint& at, double width, double height,
                             const std::vector<ArtworkRect>& keepClear, double clearance,
                             double space);

// The style word of a graph: line slot styleSlot, no colour or fill slot, open, commit kind
// commit, command origin.
StyleWord GraphStyle(int32_t commit, int32_t styleSlot);

// The graph frame of a reference segment: the graph point (x, y) lies at the document point
// (originX + unit x, originY + unit y).
struct GraphFrame {
    double originX = 0.0;
    double originY = 0.0;
    double unit = 1.0;

    double X(double x) const { return originX + unit * x; }
    double Y(double y) const { return originY + unit * y; }
};

// A fitted path: anchors, in-handles and out-handles as document points (x, y interleaved).
struct FittedPath {
    std::vector<double> anchors;
    std::vector<double> inHandles;
    std::vector<double> outHandles;

    std::size_t Points() const { return anchors.size() / 2; }
};

class SampledFunction;
class Sorvane;
struct ExprNode;
struct GraphFarBranch;

// The paths of a function graph from its samples 0 ... n (x, y, yd, ydd as FitGraphBezier takes
// them): the samples refined where a piece does not follow the function f, cut where it is
// undefined or unbounded (RefineGraphSamples), and fitted in the frame, one path of at least
// two anchors per run. expr and exprDerivative go to the fit (both or neither). With `far`, the
// branches left out because they turn too far from the rest of the graph go there.
std::vector<FittedPath> FitFunctionGraph(const std::vector<double>& x, const std::vector<double>& y,
                                         const std::vector<double>& yd,
                                         const std::vector<double>& ydd, int n,
                                         const SampledFunction& f, const GraphFrame& frame,
                                         ExprNode* expr, ExprNode* exprDerivative,
                                         std::vector<GraphFarBranch>* far = nullptr);

// What a graph says of a branch it left out because it turns too far from the rest of the
// graph: "<lo><x<<hi>" with the text of kFarBranchMessage, the ends written to four decimals
// below the leading digit of the range's width, or to as many more as tell them apart.
inline constexpr std::string_view kFarBranchMessage =
    "의 그래프는 나머지 그래프에서 너무 멀리 떨어져 있어 그리지 않았습니다.";
std::string FarBranchText(const GraphFarBranch& branch, double rangeWidth);
// Adds to the run's messages one line per branch left out, as the formula field's (its label):
// the rest of the graph is drawn and the run then reports them once.
void AddFarBranchMessages(std::vector<std::string>& messages, std::string_view label,
                          const std::vector<GraphFarBranch>& far, double rangeWidth);

// Whether the paths draw anything: some path of two points or more has an anchor or handle
// farther from its first anchor (the path lies in their hull) than the smaller of
// kGraphTolerancePt and half the reach (how far the graph's range spans on the page, document
// points; at least kTolerance). So a graph of a range wider than that which lies within a
// graph's own tolerance of one point, such as the speck of a function defined at a single point
// of its range, is nothing to draw, while a narrow range drawn across is drawn.
bool DrawsAnything(const std::vector<FittedPath>& paths, double reach);

// The bounds of fitted paths (document points): their anchors and where their segments turn in
// x or in y. Empty for no segment; a path with a coordinate that is not finite, which the commit
// leaves out, is left out.
OptionalBounds FittedPathsBounds(const std::vector<FittedPath>& paths);

// Where Sorvane::AddAxes2D put a graph's axes: its first path entry and first label in the
// list, and the ends of the x and y axes (document points).
struct AddedAxes {
    int32_t firstEntry = 0;
    int32_t firstLabel = 0;
    double xEnd = 0.0;
    double yEnd = 0.0;
};

// Appends the axes of a graph whose drawn figure lies within `drawn` (document points; empty
// when nothing is drawn): both run through the origin and reach a third of the standard length
// past the figure and past the origin on every side, so that no point of the graph lies on an
// arrow's tip and the letters stand clear of it. The axis label styles are set up first where
// they are not.
AddedAxes AddGraphAxes(Sorvane& plugin, const GraphFrame& frame, const OptionalBounds& drawn,
                       int32_t commit);
// The boxes of what a final run drew from the axes on, for a label to keep clear of: the axis
// lines and the paths after them (the graph) with the axes' stroke, the letter outlines, the
// letters as point text (each letter 0.6 of its size wide, from a quarter of it below the
// baseline to three quarters above), and each arrowhead both as previewed and where the
// committed one lies, its tip on the axis end.
std::vector<ArtworkRect> AxesKeepClear(const Sorvane& plugin, const FigureList& list,
                                       const AddedAxes& axes);

// Appends the path to the list in the style with the stroke preview colour; a path longer than a
// host path holds becomes consecutive entries that share their end anchors. A path of fewer
// than two points adds nothing: a graph leaves no lone anchor in the document.
void AddFittedPath(FigureList& list, const FittedPath& path, StyleWord style,
                   const RgbColor& stroke = PreviewColorCommit);
