// The volume-integral figure: body of the command "VolumeIntegral", with the corners and the
// contour places of its cross-section shape.

#include "graphs/VolumeIntegral.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "annotator/Annotator.h"
#include "catalog/CommandLists.h"
#include "expression/Expression.h"
#include "figures/FigureList.h"
#include "figures/SelectionReaders.h"
#include "geometry/PathGeometry.h"
#include "geometry/Polynomial.h"
#include "geometry/SpaceMath.h"
#include "geometry/Tolerance.h"
#include "graphs/FunctionGraphs.h"
#include "graphs/GraphCorners.h"
#include "graphs/GraphFitting.h"
#include "graphs/GraphPoles.h"
#include "graphs/ParametricRefinement.h"
#include "graphs/SpaceFrame.h"
#include "hostaccess/HostSuites.h"
#include "plugin/Sorvane.h"

namespace {

// Text fields of the command.
constexpr int32_t kFormulaField = 0;
constexpr int32_t kSectionsField = 1;
constexpr int32_t kAngleXField = 2;
constexpr int32_t kAngleYField = 3;
constexpr int32_t kRatioYField = 4;
constexpr int32_t kRatioZField = 5;
constexpr int32_t kPrecisionField = 6;
constexpr int32_t kScaleField = 7;

// A line of a command: no colour or fill slot, command origin, open.
constexpr StyleWord kLineBits = MakeStyleWord({.color = kNoSlot, .fill = kNoSlot, .origin = 1});
constexpr StyleWord kClosedBit = 1u << 18;
// Preview colours: edge curves, cross sections, contour lines, the graph-unit diagonal.
constexpr RgbColor kEdgeColor{65500, 49125, 65500};
constexpr RgbColor kSectionColor{49000, 0, 49000};
constexpr RgbColor kContourColor{65500, 32750, 10000};
constexpr RgbColor kDiagonalColor{0, 49000, 49000};

StyleWord GraphWord(int32_t commit, int32_t lineSlot)
{
    return (static_cast<StyleWord>(commit & 15) << 20) | kLineBits |
           (static_cast<StyleWord>(lineSlot) & 0x3Fu);
}

PlaneVector PointOf(const double* xs, const double* ys, int i) { return {xs[i], ys[i]}; }

bool SamePoint(const PlaneVector& a, const PlaneVector& b)
{
    return IsApproxEqual(a.x, b.x) && IsApproxEqual(a.y, b.y);
}

// One path of cubic segments, built from its first anchor on; points in plane units, stored in
// document points (origin + scale point). The first in-handle and the last out-handle lie on
// their anchors.
class PathBuilder {
public:
    PathBuilder(double originX, double originY, double scale)
        : originX_(originX), originY_(originY), scale_(scale)
    {}

    void Begin(const PlaneVector& anchor)
    {
        path_ = FittedPath();
        Push(anchor, anchor);
    }
    void Segment(const CubicHandles& handles, const PlaneVector& end)
    {
        const std::size_t last = path_.outHandles.size() - 2;
        path_.outHandles[last] = originX_ + scale_ * handles.p1.x;
        path_.outHandles[last + 1] = originY_ + scale_ * handles.p1.y;
        Push(end, handles.p2);
    }
    const FittedPath& Path() const { return path_; }

private:
    void Push(const PlaneVector& anchor, const PlaneVector& in)
    {
        const double ax = originX_ + scale_ * anchor.x, ay = originY_ + scale_ * anchor.y;
        path_.anchors.insert(path_.anchors.end(), {ax, ay});
        path_.inHandles.insert(path_.inHandles.end(),
                               {originX_ + scale_ * in.x, originY_ + scale_ * in.y});
        path_.outHandles.insert(path_.outHandles.end(), {ax, ay});
    }

    double originX_, originY_, scale_;
    FittedPath path_;
};

// Points the formula and its derivatives at one probe for the run and gives them back the
// probe the formula carried on entry.
class ProbeScope {
public:
    ProbeScope(std::array<ExprNode*, 3> trees, double* probe)
        : trees_(trees), saved_(trees[0]->signProbeX)
    {
        for (ExprNode* tree : trees_) tree->SetSignProbe(probe);
    }
    ~ProbeScope()
    {
        for (ExprNode* tree : trees_) tree->SetSignProbe(saved_);
    }
    ProbeScope(const ProbeScope&) = delete;
    ProbeScope& operator=(const ProbeScope&) = delete;

private:
    std::array<ExprNode*, 3> trees_;
    double* saved_;
};

// The inputs of a run that passed their checks.
struct VolumeInputs {
    double angleX = 0.0;  // degrees
    double angleY = 0.0;  // degrees
    double ratioY = 0.0;
    double ratioZ = 0.0;
    int32_t precision = 0;
    double scale = 0.0;
    std::vector<double> sections;  // sorted
};

// Reads texts 1-7: the numbers of texts 2-7 from their compiled trees, the items of text 1 one
// by one (an item that cannot be read reports itself and is left out). false, with a message
// naming the field, when a number is not finite, the precision is no whole number from 1 or asks
// for more samples than a graph takes, or the scale is not above 0.
bool ReadVolumeInputs(Sorvane& plugin, int32_t category, int32_t index, VolumeInputs& in)
{
    std::vector<std::string>& errors = plugin.commandInputErrors;
    const auto fail = [&](int32_t field, std::string_view text) {
        errors.push_back(FieldMessage(CommandFieldLabel(category, index, field), text));
        return false;
    };
    double value[kScaleField + 1] = {};
    bool finite = true;
    for (int32_t field = kAngleXField; field <= kScaleField; ++field) {
        ExprNode* tree = plugin.paramExpr[field];
        if (tree == nullptr || tree->valid != 1) return false;
        value[field] = EvaluateExpr(tree);
        if (!std::isfinite(value[field])) finite = fail(field, kValueNotFiniteMessage);
    }
    if (!finite) return false;
    std::string refusal;
    const std::optional<int32_t> precision = GraphPrecisionOf(value[kPrecisionField], &refusal);
    if (!precision) return fail(kPrecisionField, refusal);
    if (!(value[kScaleField] > 0)) return fail(kScaleField, kRatioNotPositiveMessage);
    in.angleX = value[kAngleXField];
    in.angleY = value[kAngleYField];
    in.ratioY = value[kRatioYField];
    in.ratioZ = value[kRatioZField];
    in.precision = *precision;
    in.scale = value[kScaleField];

    const std::string& text = plugin.paramText[category][index][kSectionsField];
    std::vector<std::string> items;
    Sorvane::SplitCommaList(&items, text);
    const std::string sectionsLabel = CommandFieldLabel(category, index, kSectionsField);
    if (!CheckListItems(text, items, 1, true, sectionsLabel, &errors)) return false;
    const char* title = plugin.paramTitle[kSectionsField].c_str();
    for (const std::string& item : items) {
        double x = 0.0;
        if (ReadConstantItem(item, title, &x, &errors)) in.sections.push_back(x);
    }
    std::sort(in.sections.begin(), in.sections.end());
    // The solid lies between the first and the last section: without two different values read
    // nothing is drawn. An item that did not parse has said so already.
    if (in.sections.size() < 2 || !IsClearlyLess(in.sections.front(), in.sections.back()))
        return in.sections.size() < items.size() ? false : fail(kSectionsField, kTwoValuesMessage);
    return true;
}

// f along x: samples 0 ... last with f, f' and f'' (a corner of |...| as a pair of samples at
// one abscissa).
struct VolumeSamples {
    std::vector<double> x, y, yd, ydd;
    int32_t last = 0;

    double Middle(int32_t j) const { return (x[j] + x[j + 1]) / 2; }
};

// The samples of f over [xmin, xmax] at `precision` even intervals with the corners of |...|
// inserted; false with a message when the corner step stopped.
bool SampleVolume(Sorvane& plugin, const std::string& label, ExprNode* f, ExprNode* fd,
                  ExprNode* fdd, double xmin, double xmax, int32_t precision, double& probe,
                  VolumeSamples& s)
{
    s.x.resize(static_cast<std::size_t>(precision) + 1);
    for (int32_t j = 0; j <= precision; ++j) s.x[j] = xmin + j * (xmax - xmin) / precision;
    s.x.back() = xmax;
    EvaluateSamplesOneSided(f, fd, fdd, s.x, s.y, s.yd, s.ydd, probe);
    s.last = precision;
    if (AbsCount(f) > 0) {
        SetExprErrorTitle(label.c_str());
        ClearExprErrors();
        switch (Sorvane::InsertAbsBreakPoints(kExprOpAbs, 0, f, fd, fdd, s.x, &s.last, s.y, s.yd,
                                              s.ydd)) {
            case CornerStepResult::kDone:
                break;
            case CornerStepResult::kDerivativeTooLarge:
                plugin.commandInputErrors.emplace_back(GetExprErrors());
                return false;
            case CornerStepResult::kTooManySamples:
                plugin.commandInputErrors.push_back(FieldMessage(label, TooManySamplesText()));
                return false;
        }
    }
    return true;
}

// The plane of the figure: graph-unit space points through `map` (the projected axes, each
// divided by the graph unit, after the space transform where it applies), placed at
// origin + unit point.
struct FigurePlane {
    Matrix4 map;
    double originX = 0.0;
    double originY = 0.0;
    double unit = 1.0;
};

PlaneVector Project(const Matrix4& map, const Vec3& v)
{
    const Vec3 q = map.TransformPoint(v);
    return {q.x, q.y};
}

PlaneVector ProjectDirection(const Matrix4& map, const Vec3& v)
{
    const Vec3 q = map.TransformDirection(v);
    return {q.x, q.y};
}

// A contour line drawn, and whether it starts and ends where the contour folds.
struct ContourPath {
    FittedPath path;
    bool foldStart = false;
    bool foldEnd = false;
};

// The refined curve's runs as paths, one segment per interval (a corner pair gives one anchor);
// a run from the curve's first sample starts at a fold when `foldStart`, one to its last ends at
// a fold when `foldEnd`.
void AppendRefinedPaths(const RefinedCurve& curve, const FigurePlane& plane, bool foldStart,
                        bool foldEnd, std::vector<ContourPath>& paths)
{
    PathBuilder path(plane.originX, plane.originY, plane.unit);
    const int last = static_cast<int>(curve.samples.size()) - 1;
    for (const SampleRun& run : curve.runs) {
        path.Begin(curve.samples[run.first].p);
        for (int i = run.first; i < run.last; ++i) {
            if (IsApproxEqual(curve.samples[i].t, curve.samples[i + 1].t)) continue;
            path.Segment(curve.pieces[i], curve.samples[i + 1].p);
        }
        paths.push_back({path.Path(), foldStart && run.first == 0, foldEnd && run.last == last});
    }
}

// The path run the other way: anchors reversed, in- and out-handles exchanged.
void ReversePath(FittedPath& path)
{
    const auto reversePoints = [](std::vector<double>& v) {
        std::reverse(v.begin(), v.end());
        for (std::size_t k = 0; k + 1 < v.size(); k += 2) std::swap(v[k], v[k + 1]);
    };
    reversePoints(path.anchors);
    reversePoints(path.inHandles);
    reversePoints(path.outHandles);
    std::swap(path.inHandles, path.outHandles);
}

// Two ends of contour lines in the document that are one point of the figure. Where two lines
// meet at a fold, each found its end by halving towards a double root, whose place on the shape
// is known to about the square root of the rounding only: the ends lie up to a few thousandths
// of a point apart (0.0014 pt seen at precision 300).
bool SameAnchor(const double* a, const double* b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1]) < 1e-2;
}

// Where two contour lines meet at a fold, they become one path through it, the fold an anchor
// between their handles (both lie along the section's tangent there); a line whose two ends
// then meet at a fold is closed. So a fold is drawn without a line end or a join that turns
// back.
void JoinAtFolds(std::vector<ContourPath>& paths)
{
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < paths.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < paths.size() && !joined; ++j) {
                ContourPath& a = paths[i];
                ContourPath& b = paths[j];
                // a to end at the fold, b to start there.
                const auto firstOf = [](const ContourPath& c) { return c.path.anchors.data(); };
                const auto lastOf = [](const ContourPath& c) {
                    return c.path.anchors.data() + c.path.anchors.size() - 2;
                };
                bool reverseA = false, reverseB = false;
                if (a.foldEnd && b.foldStart && SameAnchor(lastOf(a), firstOf(b))) {
                } else if (a.foldEnd && b.foldEnd && SameAnchor(lastOf(a), lastOf(b))) {
                    reverseB = true;
                } else if (a.foldStart && b.foldStart && SameAnchor(firstOf(a), firstOf(b))) {
                    reverseA = true;
                } else if (a.foldStart && b.foldEnd && SameAnchor(firstOf(a), lastOf(b))) {
                    reverseA = reverseB = true;
                } else {
                    continue;
                }
                if (reverseA) {
                    ReversePath(a.path);
                    std::swap(a.foldStart, a.foldEnd);
                }
                if (reverseB) {
                    ReversePath(b.path);
                    std::swap(b.foldStart, b.foldEnd);
                }
                FittedPath& p = a.path;
                const FittedPath& q = b.path;
                p.outHandles[p.outHandles.size() - 2] = q.outHandles[0];
                p.outHandles[p.outHandles.size() - 1] = q.outHandles[1];
                p.anchors.insert(p.anchors.end(), q.anchors.begin() + 2, q.anchors.end());
                p.inHandles.insert(p.inHandles.end(), q.inHandles.begin() + 2, q.inHandles.end());
                p.outHandles.insert(p.outHandles.end(), q.outHandles.begin() + 2,
                                    q.outHandles.end());
                a.foldEnd = b.foldEnd;
                paths.erase(paths.begin() + static_cast<std::ptrdiff_t>(j));
                joined = true;
            }
        }
    }
}

// Adds the contour lines; one whose ends meet at a fold as a closed path.
void AddContourPaths(FigureList& list, std::vector<ContourPath>& paths, StyleWord word)
{
    for (ContourPath& c : paths) {
        FittedPath& p = c.path;
        const std::size_t n = p.anchors.size();
        if (c.foldStart && c.foldEnd && n >= 6 &&
            SameAnchor(p.anchors.data(), p.anchors.data() + n - 2)) {
            // The last anchor is the first: its in-handle closes the path.
            p.inHandles[0] = p.inHandles[n - 2];
            p.inHandles[1] = p.inHandles[n - 1];
            for (std::vector<double>* v : {&p.anchors, &p.inHandles, &p.outHandles})
                v->resize(n - 2);
            AddFittedPath(list, p, word | kClosedBit, kContourColor);
            continue;
        }
        AddFittedPath(list, p, word, kContourColor);
    }
}

// How a stretch of a contour line ends: where the range or the line's domain ends, where it
// folds (its place on the shape moves as the square root of the distance in x), or at a cusp of
// the outline in the view (its point stops there and turns back: it moves as the square of that
// distance).
enum class ContourEnd { kPlain, kFold, kCusp };

// How a stretch of a contour line is parametrised for its fit: by tau in [0, 1], its abscissa
// x(tau) running from the stretch's first to its last. From an end where the contour folds x
// runs as tau^2 (as 1 - cos(pi tau) with folds at both ends); from a cusp as the square root of
// tau. So the line is smooth in tau at both kinds of end, moving at a speed that is neither 0
// nor infinite, and its pieces next to the end keep their handles pointing along it. No stretch
// ends in a fold and a cusp, or in two cusps: AddContours splits such a stretch.
class ChainParameter {
public:
    ChainParameter(double from, double to, ContourEnd start, ContourEnd end)
        : from_(from), length_(to - from), start_(start), end_(end)
    {}

    double X(double tau) const { return from_ + length_ * Ratio(tau); }
    // dx / dtau (infinite at a cusp end).
    double Rate(double tau) const
    {
        if (start_ == ContourEnd::kFold && end_ == ContourEnd::kFold)
            return length_ * std::numbers::pi * std::sin(std::numbers::pi * tau) / 2;
        if (start_ == ContourEnd::kFold) return 2 * length_ * tau;
        if (end_ == ContourEnd::kFold) return 2 * length_ * (1 - tau);
        if (start_ == ContourEnd::kCusp) return length_ / (2 * std::sqrt(tau));
        if (end_ == ContourEnd::kCusp) return length_ / (2 * std::sqrt(1 - tau));
        return length_;
    }
    double Tau(double x) const
    {
        const double r = std::clamp((x - from_) / length_, 0.0, 1.0);
        if (start_ == ContourEnd::kFold && end_ == ContourEnd::kFold)
            return std::acos(1 - 2 * r) / std::numbers::pi;
        if (start_ == ContourEnd::kFold) return std::sqrt(r);
        if (end_ == ContourEnd::kFold) return 1 - std::sqrt(1 - r);
        if (start_ == ContourEnd::kCusp) return r * r;
        if (end_ == ContourEnd::kCusp) return 1 - (1 - r) * (1 - r);
        return r;
    }
    // Whether tau is an end of the given kind.
    bool At(double tau, ContourEnd kind) const
    {
        return (tau == 0.0 && start_ == kind) || (tau == 1.0 && end_ == kind);
    }

private:
    double Ratio(double tau) const
    {
        if (start_ == ContourEnd::kFold && end_ == ContourEnd::kFold)
            return (1 - std::cos(std::numbers::pi * tau)) / 2;
        if (start_ == ContourEnd::kFold) return tau * tau;
        if (end_ == ContourEnd::kFold) return 1 - (1 - tau) * (1 - tau);
        if (start_ == ContourEnd::kCusp) return std::sqrt(tau);
        if (end_ == ContourEnd::kCusp) return 1 - std::sqrt(1 - tau);
        return tau;
    }

    double from_, length_;
    ContourEnd start_, end_;
};

// The paths of the edge curve x -> (x, c f(x), s f(x)) through the corner (c, s), in document
// points; none where f has no piece of graph. Its projection is the
// graph of f carried by the affine map (x, y) -> T + x X + y (c Y + s Z) (T, X, Y, Z the
// projected origin and axes), so it is the function graph of f (FitFunctionGraph: checked
// against f between the samples and split where it departs, run to the edge of f's domain or
// towards a pole, through vertical tangents where f reaches 0) with every control point carried
// by that map. The graph is fitted at the graph unit times the map's largest stretch, so that
// what stays within the tolerance there stays within it after the map.
std::vector<FittedPath> EdgeCurvePaths(const VolumeSamples& samples, const PlaneVector& corner,
                                       const FigurePlane& plane, ExprNode* f, ExprNode* fd,
                                       ExprNode* fdd, double& probe)
{
    const PlaneVector origin = Project(plane.map, Vec3(0.0, 0.0, 0.0));
    const PlaneVector along = ProjectDirection(plane.map, Vec3(1.0, 0.0, 0.0));
    const PlaneVector across = ProjectDirection(plane.map, Vec3(0.0, corner.x, corner.y));
    // The largest singular value of the map's matrix (columns along, across).
    const double squares =
        along.x * along.x + along.y * along.y + across.x * across.x + across.y * across.y;
    const double det = Cross(along, across);
    const double stretch =
        std::sqrt((squares + std::sqrt(std::max(0.0, squares * squares - 4 * det * det))) / 2);
    const double scale = stretch > 0 && std::isfinite(stretch) ? plane.unit * stretch : plane.unit;
    const SampledFunction function(samples.y, samples.yd, samples.ydd, f, fd, fdd, &probe);
    std::vector<FittedPath> paths =
        FitFunctionGraph(samples.x, samples.y, samples.yd, samples.ydd, samples.last, function,
                         GraphFrame{0.0, 0.0, scale}, f, fd);
    for (FittedPath& path : paths) {
        for (std::vector<double>* points : {&path.anchors, &path.inHandles, &path.outHandles}) {
            for (std::size_t k = 0; k + 1 < points->size(); k += 2) {
                const double gx = (*points)[k] / scale, gy = (*points)[k + 1] / scale;
                (*points)[k] =
                    plane.originX + plane.unit * (origin.x + gx * along.x + gy * across.x);
                (*points)[k + 1] =
                    plane.originY + plane.unit * (origin.y + gx * along.y + gy * across.y);
            }
        }
    }
    return paths;
}

// The cross section at the abscissa `at`, radius factor r: every control point (p, q) of the
// shape is the space point (at, r p, r q), seen through the plane's map like the edges, so the
// section meets them whatever the space transform. Nothing when a point comes out not finite.
void AddSection(FigureList& list, const PathGeometry& shape, const FigurePlane& plane, double at,
                double r, StyleWord word)
{
    const int n = shape.anchorCount;
    PointArray arrays[3] = {FigureList::NewPointArray(n), FigureList::NewPointArray(n),
                            FigureList::NewPointArray(n)};
    const auto put = [&](double* array, int k, double p, double q) {
        const PlaneVector a = Project(plane.map, Vec3(at, r * p, r * q));
        array[2 * k] = plane.originX + plane.unit * a.x;
        array[2 * k + 1] = plane.originY + plane.unit * a.y;
        return std::isfinite(array[2 * k]) && std::isfinite(array[2 * k + 1]);
    };
    bool finite = true;
    for (int i = 0; i < n; ++i) {
        const int before = (i + n - 1) % n;
        finite = put(arrays[0].get(), i, shape.x0[i], shape.y0[i]) &&
                 put(arrays[1].get(), i, shape.x2[before], shape.y2[before]) &&
                 put(arrays[2].get(), i, shape.x1[i], shape.y1[i]) && finite;
    }
    if (!finite) return;
    list.AddOwnedPath(std::move(arrays[0]), std::move(arrays[1]), std::move(arrays[2]), n,
                      word | (shape.closed ? kClosedBit : 0u), 0, &kSectionColor, nullptr);
}

double GlobalParameter(const ShapeParameter& p) { return p.piece + p.t; }

// The least number of abscissae the contour search looks at over the whole range, so that a
// contour that appears and vanishes between two samples of a coarse precision is found.
constexpr int kContourSearchPoints = 512;
// Bisection steps that find where a contour appears or vanishes between two abscissae.
constexpr int kContourEdgeSteps = 64;
// The contour lines' fit starts from a place at least every 1/kContourLeastPieces of the range
// (besides the samples), so that a coarse precision does not leave it long pieces to check.
constexpr int kContourLeastPieces = 8;
// Where the contour's place moves along the shape faster than this per graph unit of x, it is
// taken as a fold (two places meet there and vanish): the contour runs along the section there.
constexpr double kFoldRate = 1e6;
// How near on the shape the ends of two contour lines lie where they meet at a fold: the places
// there are found by halving to where the two roots merge, which a double root gives to about
// the square root of the rounding.
constexpr double kFoldMeeting = 1e-4;

// The solid's contour where it crosses the section at an abscissa: its places on the shape (as
// global parameters u = piece + t), its point and its direction by x. The solid is seen through
// an affine map of space into the plane (the space transform included), so the contour depends
// on the map's linear part and its points move with its translation. The sign probe of f and
// its derivatives is set by the caller or, where a probe is given, here.
class ContourField {
public:
    ContourField(const PathGeometry& shape, const Matrix4& axes, ExprNode* f, ExprNode* fd,
                 ExprNode* fdd, double& probe)
        : shape_(shape),
          origin_{axes.m[0][3], axes.m[1][3]},
          xA_{axes.m[0][0], axes.m[1][0]},
          yA_{axes.m[0][1], axes.m[1][1]},
          zA_{axes.m[0][2], axes.m[1][2]},
          weights_{Cross(xA_, yA_), Cross(xA_, zA_), Cross(yA_, zA_)},
          period_(shape.closed ? shape.anchorCount : 0.0),
          f_(f),
          fd_(fd),
          fdd_(fdd),
          probe_(probe)
    {}

    // The places at x (ContourParameters, a place shared by two pieces once), the sign probe at
    // `probe`; none where f or f' is not finite. The list stays valid until the next call.
    const std::vector<double>& PlacesAt(double x, double probe) const
    {
        static const std::vector<double> kNone;
        probe_ = probe;
        const double value = EvaluateExprDefinedAt(f_, x), slope = EvaluateExprAt(fd_, x);
        if (!std::isfinite(value) || !std::isfinite(slope)) return kNone;
        // The places depend on the slope alone: the slope met last time gives them again.
        if (slope == lastSlope_) return places_;
        places_.clear();
        for (const ShapeParameter& p : ContourParameters(shape_, slope, weights_)) {
            const double u = GlobalParameter(p);
            if (std::none_of(places_.begin(), places_.end(),
                             [&](double v) { return IsApproxEqual(Distance(u, v), 0.0); }))
                places_.push_back(u);
        }
        lastSlope_ = slope;
        return places_;
    }

    // How far apart two places lie along the shape (around the end of a closed one).
    double Distance(double a, double b) const
    {
        const double d = std::fabs(a - b);
        return period_ > 0 ? std::min(d, std::fabs(d - period_)) : d;
    }
    // b moved by whole turns of a closed shape to lie within half a turn of a.
    double Unwrapped(double a, double b) const
    {
        if (period_ > 0) b -= period_ * std::round((b - a) / period_);
        return b;
    }

    // The contour's point at x and place u, with the probe as it stands.
    PlaneVector Point(double x, double u) const
    {
        const ShapeParameter s = Parameter(u);
        return origin_ + x * xA_ + EvaluateExprDefinedAt(f_, x) * Section(s);
    }

    // The contour's derivative by x, xA + f' S + f S' du/dx, S the section's point and S' its
    // tangent, du/dx from the contour condition G(x, u) = 0: -G_x / G_u with G_x = f'' yz W and
    // G_u = xy X'' + xz Y'' + f' yz W', W = X Y' - Y X'. At a fold (du/dx beyond kFoldRate, told
    // through `fold`) the section's tangent f S', turned along rising u when `towards` is
    // positive.
    PlaneVector Direction(double x, double u, double towards, bool* fold = nullptr) const
    {
        const ShapeParameter s = Parameter(u);
        const double value = EvaluateExprDefinedAt(f_, x);
        const double slope = EvaluateExprAt(fd_, x), curvature = EvaluateExprAt(fdd_, x);
        const double X = shape_.PointX(s.piece, s.t), Y = shape_.PointY(s.piece, s.t);
        const double dX = shape_.DerivX(s.piece, s.t), dY = shape_.DerivY(s.piece, s.t);
        const double ddX = shape_.SecondDerivX(s.piece, s.t);
        const double ddY = shape_.SecondDerivY(s.piece, s.t);
        const double gu =
            weights_.xy * ddX + weights_.xz * ddY + slope * weights_.yz * (X * ddY - Y * ddX);
        const double rate = -curvature * weights_.yz * (X * dY - Y * dX) / gu;
        const PlaneVector tangent = dX * yA_ + dY * zA_;
        const bool folds = !std::isfinite(rate) || std::fabs(rate) > kFoldRate;
        if (fold != nullptr) *fold = folds;
        if (folds) return (towards < 0 ? -value : value) * tangent;
        return xA_ + slope * Section(s) + (value * rate) * tangent;
    }
    // The contour's direction where it folds: the section's tangent f S', turned along rising u
    // when `towards` is positive.
    PlaneVector FoldDirection(double x, double u, double towards) const
    {
        const ShapeParameter s = Parameter(u);
        const double value = EvaluateExprDefinedAt(f_, x);
        const PlaneVector tangent =
            shape_.DerivX(s.piece, s.t) * yA_ + shape_.DerivY(s.piece, s.t) * zA_;
        return (towards < 0 ? -value : value) * tangent;
    }

private:
    ShapeParameter Parameter(double u) const
    {
        if (period_ > 0) u -= period_ * std::floor(u / period_);
        const int piece = std::clamp(static_cast<int>(std::floor(u)), 0, shape_.segmentCount - 1);
        return {piece, u - piece};
    }
    PlaneVector Section(const ShapeParameter& s) const
    {
        return shape_.PointX(s.piece, s.t) * yA_ + shape_.PointY(s.piece, s.t) * zA_;
    }

    const PathGeometry& shape_;
    // Where the space origin lands, and the space axes, in the plane.
    PlaneVector origin_, xA_, yA_, zA_;
    ContourWeights weights_;
    double period_;
    ExprNode* f_;
    ExprNode* fd_;
    ExprNode* fdd_;
    double& probe_;
    mutable double lastSlope_ = std::numeric_limits<double>::quiet_NaN();
    mutable std::vector<double> places_;
};

// One place of a contour line: the abscissa, the sign probe it was read with, the place on the
// shape, and whether the line's fit starts from it (a sample of the graph, or where the contour
// appears or vanishes).
struct ContourEntry {
    double x = 0.0;
    double probe = 0.0;
    double u = 0.0;
    bool given = false;
};
using ContourChain = std::vector<ContourEntry>;

// Each chain (at the place from[i]) takes the nearest place that no other chain took, the
// nearest pairs first: match[i] the index of its place, -1 for none.
void MatchPlaces(const ContourField& field, const std::vector<double>& from,
                 const std::vector<double>& places, std::vector<int>& match)
{
    match.assign(from.size(), -1);
    // Whether place k is taken.
    std::vector<bool> taken(places.size(), false);
    for (std::size_t round = 0; round < std::min(from.size(), places.size()); ++round) {
        double best = std::numeric_limits<double>::infinity();
        std::size_t chain = 0, place = 0;
        for (std::size_t i = 0; i < from.size(); ++i) {
            if (match[i] >= 0) continue;
            for (std::size_t k = 0; k < places.size(); ++k) {
                const double d = field.Distance(from[i], places[k]);
                if (!taken[k] && d < best) {
                    best = d;
                    chain = i;
                    place = k;
                }
            }
        }
        match[chain] = static_cast<int>(place);
        taken[place] = true;
    }
}

// Between `present`, where the chains at the places `from` run (chain `which` among them), and
// `absent`, where chain `which` has no place: the abscissa nearest `absent` where it still has
// one, found by halving, with its place there.
ContourEntry ContourEdge(const ContourField& field, double present, double absent,
                         std::vector<double> from, std::size_t which)
{
    std::vector<int> match;
    for (int step = 0; step < kContourEdgeSteps; ++step) {
        const double middle = present + (absent - present) / 2;
        if (middle == present || middle == absent) break;
        const std::vector<double>& places = field.PlacesAt(middle, middle);
        MatchPlaces(field, from, places, match);
        if (match[which] < 0) {
            absent = middle;
            continue;
        }
        for (std::size_t i = 0; i < from.size(); ++i)
            if (match[i] >= 0) from[i] = places[static_cast<std::size_t>(match[i])];
        present = middle;
    }
    return {present, present, from[which], true};
}

// The contour lines as chains of places: the range is looked at in even steps (at least
// kContourSearchPoints in all, every sample among them); a chain starts wherever a place appears
// that no running chain takes, each running chain takes the nearest place at the next
// abscissa, and a chain that finds none ends. Where a chain starts or ends between two
// abscissae, the place where the contour appears or vanishes is found between them.
std::vector<ContourChain> TraceContours(const ContourField& field, const VolumeSamples& samples)
{
    struct Abscissa {
        double x, probe;
        bool sample;
    };
    const std::vector<double>& x = samples.x;
    int intervals = 0;
    for (int32_t j = 0; j < samples.last; ++j) intervals += IsApproxEqual(x[j], x[j + 1]) ? 0 : 1;
    const int steps = std::max(2, (kContourSearchPoints + intervals - 1) / std::max(1, intervals));
    std::vector<Abscissa> at;
    for (int32_t j = 0; j < samples.last; ++j) {
        if (IsApproxEqual(x[j], x[j + 1])) continue;
        // The ends read f on this interval's branch (|...| has a corner at a sample).
        at.push_back({x[j], samples.Middle(j), true});
        for (int k = 1; k < steps; ++k) {
            const double xk = x[j] + k * (x[j + 1] - x[j]) / steps;
            at.push_back({xk, xk, false});
        }
        at.push_back({x[j + 1], samples.Middle(j), true});
    }

    std::vector<ContourChain> done, running, still;
    std::vector<double> places, from;
    std::vector<int> match;
    std::vector<char> taken;
    for (std::size_t k = 0; k < at.size(); ++k) {
        const std::vector<double>& found = field.PlacesAt(at[k].x, at[k].probe);
        places.assign(found.begin(), found.end());
        from.clear();
        for (const ContourChain& chain : running) from.push_back(chain.back().u);
        MatchPlaces(field, from, places, match);
        taken.assign(places.size(), 0);
        still.clear();
        for (std::size_t i = 0; i < running.size(); ++i) {
            ContourChain& chain = running[i];
            if (match[i] >= 0) {
                const auto p = static_cast<std::size_t>(match[i]);
                taken[p] = 1;
                chain.push_back({at[k].x, at[k].probe, places[p], at[k].sample});
                still.push_back(std::move(chain));
                continue;
            }
            const ContourEntry end = ContourEdge(field, at[k - 1].x, at[k].x, from, i);
            if (end.x != chain.back().x) chain.push_back(end);
            done.push_back(std::move(chain));
        }
        for (std::size_t p = 0; p < places.size(); ++p) {
            if (taken[p] != 0) continue;
            ContourChain chain;
            if (k > 0 && at[k - 1].x != at[k].x) {
                const ContourEntry start = ContourEdge(field, at[k].x, at[k - 1].x, places, p);
                if (start.x != at[k].x) chain.push_back(start);
            }
            chain.push_back({at[k].x, at[k].probe, places[p], at[k].sample});
            still.push_back(std::move(chain));
        }
        std::swap(running, still);
    }
    for (ContourChain& chain : running) done.push_back(std::move(chain));
    for (ContourChain& chain : done) chain.front().given = chain.back().given = true;
    std::sort(done.begin(), done.end(), [](const ContourChain& a, const ContourChain& b) {
        return a.front().x < b.front().x ||
               (a.front().x == b.front().x && a.front().u < b.front().u);
    });
    return done;
}

// Whether chain c folds at its end (its last entry when `last`, else its first): another
// chain ends there too, at the same abscissa and the same place on the shape, where the two
// places met and vanished.
bool FoldsAtEnd(const ContourField& field, const std::vector<ContourChain>& chains, std::size_t c,
                bool last)
{
    const ContourEntry& end = last ? chains[c].back() : chains[c].front();
    for (std::size_t k = 0; k < chains.size(); ++k) {
        if (k == c || chains[k].size() < 2) continue;
        for (const ContourEntry* other : {&chains[k].front(), &chains[k].back()}) {
            if (IsApproxEqual(other->x, end.x) && field.Distance(other->u, end.u) < kFoldMeeting)
                return true;
        }
    }
    return false;
}

// The contour lines: each chain a curve in x, its place at an abscissa the contour's place
// nearest to the one its entries give there (linearly), the cubics between the given entries
// checked against it and split where they depart (ParametricRefinement.h). A chain is fitted in
// stretches between its ends and the cusps of the outline on it, and the stretches' paths are
// joined again where they meet.
void AddContours(FigureList& list, const PathGeometry& shape, const VolumeSamples& samples,
                 const FigurePlane& plane, ExprNode* f, ExprNode* fd, ExprNode* fdd, double& probe,
                 StyleWord word)
{
    const ContourField field(shape, plane.map, f, fd, fdd, probe);
    std::vector<ContourPath> paths;
    const std::vector<ContourChain> chains = TraceContours(field, samples);
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t c = 0; c < chains.size(); ++c) {
        const ContourChain& chain = chains[c];
        if (chain.size() < 2 || !(chain.front().x < chain.back().x)) continue;
        // The direction the place moves along the shape about entry i (for a fold).
        const auto towards = [&](std::size_t i) {
            const std::size_t a = i > 0 ? i - 1 : i, b = i + 1 < chain.size() ? i + 1 : i;
            return field.Unwrapped(chain[a].u, chain[b].u) - chain[a].u;
        };
        // The chain's place at x, and which way it moves there; none outside the chain.
        double cachedX = kNaN;
        std::optional<std::pair<double, double>> cached;
        const auto placeAt = [&](double at) -> std::optional<std::pair<double, double>> {
            if (at == cachedX) return cached;
            cachedX = at;
            cached.reset();
            if (!(at >= chain.front().x && at <= chain.back().x)) return cached;
            const auto upper =
                std::upper_bound(chain.begin(), chain.end(), at,
                                 [](double v, const ContourEntry& e) { return v < e.x; });
            const std::size_t b =
                std::min(static_cast<std::size_t>(upper - chain.begin()), chain.size() - 1);
            const std::size_t a = b - 1;
            const double span = chain[b].x - chain[a].x;
            const double ub = field.Unwrapped(chain[a].u, chain[b].u);
            const double guess =
                span > 0 ? chain[a].u + (ub - chain[a].u) * (at - chain[a].x) / span : chain[a].u;
            double best = std::numeric_limits<double>::infinity();
            for (const double u : field.PlacesAt(at, at)) {
                if (field.Distance(u, guess) < best) {
                    best = field.Distance(u, guess);
                    cached = std::pair{u, ub - chain[a].u};
                }
            }
            return cached;
        };
        // The contour's direction by x at an abscissa and place; none where it folds or is not
        // finite.
        const auto directionAt = [&](double x, double u, double moves) {
            bool fold = false;
            const PlaneVector d = field.Direction(x, u, moves, &fold);
            return fold || !std::isfinite(d.x) || !std::isfinite(d.y)
                       ? std::nullopt
                       : std::optional<PlaneVector>(d);
        };
        // The contour's direction by x at an abscissa of the chain; none where it folds.
        const auto directionOnChain = [&](double x) -> std::optional<PlaneVector> {
            const auto place = placeAt(x);
            if (!place) return std::nullopt;
            probe = x;
            return directionAt(x, place->first, place->second);
        };
        // Where the direction reverses about the entries a and a + 1 (from the entry before to
        // the one after: an entry's direction at a cusp depends on its place more than the
        // place is known), the contour stops there and turns back in the view: a cusp of the
        // outline, found by halving. None where the direction only turns.
        const auto cuspAbout = [&](std::size_t a) -> std::optional<double> {
            double lo = chain[a > 0 ? a - 1 : 0].x;
            double hi = chain[std::min(a + 2, chain.size() - 1)].x;
            std::optional<PlaneVector> dLo = directionOnChain(lo), dHi = directionOnChain(hi);
            if (!dLo || !dHi || !(Dot(*dLo, *dHi) < 0)) return std::nullopt;
            const PlaneVector first = *dLo;
            for (int step = 0; step < 80; ++step) {
                const double middle = lo + (hi - lo) / 2;
                if (middle == lo || middle == hi) break;
                const auto d = directionOnChain(middle);
                if (!d) return std::nullopt;
                (Dot(*d, first) > 0 ? lo : hi) = middle;
                (Dot(*d, first) > 0 ? dLo : dHi) = d;
            }
            // Where the direction only turned, it is nearly one on both sides by now; at a cusp
            // it points both ways, or is all but 0 about the tip.
            if (Dot(*dLo, *dHi) > 1e-12 * Dot(first, first)) return std::nullopt;
            return lo + (hi - lo) / 2;
        };

        // The stretches: from the chain's first entry over its cusps to its last; a stretch that
        // would have a cusp at both ends, or a cusp and a fold, is split at the entry nearest to
        // its middle.
        struct Bound {
            double x;
            ContourEnd kind;
        };
        std::vector<Bound> bounds{{chain.front().x, FoldsAtEnd(field, chains, c, false)
                                                        ? ContourEnd::kFold
                                                        : ContourEnd::kPlain}};
        std::optional<PlaneVector> before;
        for (std::size_t i = 0; i < chain.size(); ++i) {
            probe = chain[i].probe;
            const std::optional<PlaneVector> here = directionAt(chain[i].x, chain[i].u, towards(i));
            if (i > 0 && before && here && Dot(*before, *here) < 0) {
                const std::optional<double> cusp = cuspAbout(i - 1);
                if (cusp && *cusp > bounds.back().x && *cusp < chain.back().x)
                    bounds.push_back({*cusp, ContourEnd::kCusp});
            }
            before = here;
        }
        bounds.push_back({chain.back().x, FoldsAtEnd(field, chains, c, true) ? ContourEnd::kFold
                                                                             : ContourEnd::kPlain});
        for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
            const ContourEnd a = bounds[k].kind, b = bounds[k + 1].kind;
            if (a == ContourEnd::kPlain || b == ContourEnd::kPlain ||
                (a == ContourEnd::kFold && b == ContourEnd::kFold))
                continue;
            const double middle = (bounds[k].x + bounds[k + 1].x) / 2;
            const auto nearest = std::min_element(
                chain.begin(), chain.end(), [&](const ContourEntry& p, const ContourEntry& q) {
                    return std::fabs(p.x - middle) < std::fabs(q.x - middle);
                });
            if (nearest->x > bounds[k].x && nearest->x < bounds[k + 1].x)
                bounds.insert(bounds.begin() + static_cast<std::ptrdiff_t>(k + 1),
                              {nearest->x, ContourEnd::kPlain});
        }

        const double span = (samples.x[samples.last] - samples.x[0]) / kContourLeastPieces;
        for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
            const Bound& from = bounds[k];
            const Bound& to = bounds[k + 1];
            if (!(from.x < to.x)) continue;
            const ChainParameter param(from.x, to.x, from.kind, to.kind);
            // The contour's derivative by tau; at a fold, where x stands still, its direction;
            // at a cusp, where x moves infinitely fast and the point not at all, its limit.
            const auto byTau = [&](double x, double u, double moves, double tau) {
                if (param.At(tau, ContourEnd::kFold)) return field.FoldDirection(x, u, moves);
                if (param.At(tau, ContourEnd::kCusp)) {
                    const double near = tau == 0.0 ? 1e-8 : 1 - 1e-8;
                    const double at = param.X(near);
                    const auto place = placeAt(at);
                    probe = at;
                    return place ? param.Rate(near) * field.Direction(at, place->first, moves)
                                 : PlaneVector{kNaN, kNaN};
                }
                bool fold = false;
                const PlaneVector d = field.Direction(x, u, moves, &fold);
                return fold ? d : param.Rate(tau) * d;
            };
            const CurveReader reader{
                [&](double tau) {
                    const double at = param.X(tau);
                    const auto place = placeAt(at);
                    probe = at;
                    return place ? field.Point(at, place->first) : PlaneVector{kNaN, kNaN};
                },
                [&](double tau) {
                    const double at = param.X(tau);
                    const auto place = placeAt(at);
                    probe = at;
                    return place ? byTau(at, place->first, place->second, tau)
                                 : PlaneVector{kNaN, kNaN};
                },
                [](double) {
                    return PlaneVector{kNaN, kNaN};
                },
                {}};
            // The stretch's ends (a chain end at its entry) and the entries between them.
            std::vector<CurveSample> given;
            const auto add = [&](double x, double u, double moves, double tau) {
                CurveSample s;
                s.t = tau;
                s.p = field.Point(x, u);
                s.d = byTau(x, u, moves, tau);
                given.push_back(s);
            };
            const auto addBound = [&](const Bound& bound, double tau) {
                const auto entry = std::find_if(chain.begin(), chain.end(),
                                                [&](const auto& e) { return e.x == bound.x; });
                if (entry != chain.end()) {
                    const std::size_t i = static_cast<std::size_t>(entry - chain.begin());
                    probe = chain[i].probe;
                    add(chain[i].x, chain[i].u, towards(i), tau);
                } else if (const auto place = placeAt(bound.x)) {
                    probe = bound.x;
                    add(bound.x, place->first, place->second, tau);
                }
            };
            addBound(from, 0.0);
            double lastX = from.x;
            for (std::size_t i = 0; i < chain.size(); ++i) {
                if (!(chain[i].x > from.x && chain[i].x < to.x)) continue;
                if (!chain[i].given && chain[i].x - lastX < span) continue;
                // No sample as near to the one before or to the end as two samples of one
                // place (a corner pair) are.
                const double tau = param.Tau(chain[i].x);
                if (IsApproxEqual(tau, given.empty() ? 0.0 : given.back().t) ||
                    IsApproxEqual(tau, 1.0))
                    continue;
                probe = chain[i].probe;
                add(chain[i].x, chain[i].u, towards(i), tau);
                lastX = chain[i].x;
            }
            addBound(to, 1.0);
            AppendRefinedPaths(RefineCurveSamples(given, reader, plane.unit, 0.0, 1.0), plane,
                               from.kind != ContourEnd::kPlain || k > 0,
                               to.kind != ContourEnd::kPlain || k + 2 < bounds.size(), paths);
        }
    }
    JoinAtFolds(paths);
    AddContourPaths(list, paths, word);
}

// The path of the marker group whose stroke is process magenta (the marker's y segment); null
// when there is none.
ArtHandle MarkerMagentaChild(ArtHandle marker)
{
    if (marker == nullptr || sArt == nullptr || sArt->GetArtFirstChild == nullptr ||
        sArt->GetArtSibling == nullptr || sArt->GetArtType == nullptr || sPathStyle == nullptr ||
        sPathStyle->GetPathStyle == nullptr)
        return nullptr;
    ArtHandle child = nullptr;
    sArt->GetArtFirstChild(marker, &child);
    while (child != nullptr) {
        int16_t type = kUnknownArt;
        PathStyle style;
        bool advanced = false;
        if (sArt->GetArtType(child, &type) == kNoErr && type == kPathArt &&
            sPathStyle->GetPathStyle(child, &style, &advanced) == kNoErr &&
            style.stroke.color.kind == kFourColor && IsApproxEqual(style.stroke.color.magenta, 1.0))
            return child;
        ArtHandle next = nullptr;
        if (sArt->GetArtSibling(child, &next) != kNoErr) break;
        child = next;
    }
    return nullptr;
}

// The cross-section shape: the first selected path that is neither the reference segment nor a
// part of the marker; null when there is none.
ArtHandle FindShapeArt(Sorvane& plugin, ArtHandle reference, ArtHandle marker)
{
    if (sArt == nullptr || sArt->GetArtType == nullptr || sArt->GetArtParent == nullptr)
        return nullptr;
    std::vector<ArtHandle> paths;
    plugin.GetSelectedPathArts(&paths, nullptr);
    for (ArtHandle art : paths) {
        int16_t type = kUnknownArt;
        ArtHandle parent = nullptr;
        if (art == reference || sArt->GetArtType(art, &type) != kNoErr || type != kPathArt)
            continue;
        sArt->GetArtParent(art, &parent);
        if (marker != nullptr && parent == marker) continue;
        return art;
    }
    return nullptr;
}

}  // namespace

std::vector<PlaneVector> ShapeCorners(const PathGeometry& shape)
{
    std::vector<PlaneVector> corners{{1.0, 0.0}};
    const int n = shape.anchorCount;
    // The pieces whose end is examined: every piece of a closed shape, every piece but the last
    // of an open one (the last one ends the path).
    const int pieces = shape.closed ? n : n - 2;
    for (int i = 0; i < pieces; ++i) {
        const int next = (i + 1) % n;
        const PlaneVector at = PointOf(shape.x3, shape.y3, i);
        if (SamePoint(at, {0.0, 0.0})) continue;
        PlaneVector in = PointOf(shape.x2, shape.y2, i);
        if (SamePoint(in, at)) in = PointOf(shape.x1, shape.y1, i);
        PlaneVector out = PointOf(shape.x1, shape.y1, next);
        if (SamePoint(out, at)) out = PointOf(shape.x2, shape.y2, next);
        const double turn = (at.x - in.x) * (at.y - out.y) - (at.x - out.x) * (at.y - in.y);
        if (!IsApproxEqual(turn, 0.0) && !SamePoint(at, {1.0, 0.0})) corners.push_back(at);
    }
    return corners;
}

std::vector<ShapeParameter> ContourParameters(const PathGeometry& shape, double slope,
                                              const ContourWeights& weights)
{
    std::vector<ShapeParameter> places;
    RootList roots;
    for (int i = 0; i < shape.segmentCount; ++i) {
        if (shape.IsStraightSegment(i)) continue;
        // Coefficients by rising power.
        const double x[4] = {shape.xCoef0[i], shape.xCoef1[i], shape.xCoef2[i], shape.xCoef3[i]};
        const double y[4] = {shape.yCoef0[i], shape.yCoef1[i], shape.yCoef2[i], shape.yCoef3[i]};
        const double dx[3] = {shape.dxCoef0[i], shape.dxCoef1[i], shape.dxCoef2[i]};
        const double dy[3] = {shape.dyCoef0[i], shape.dyCoef1[i], shape.dyCoef2[i]};
        // X Y' - Y X': its power 5 cancels.
        double c[5] = {};
        for (int p = 0; p < 4; ++p)
            for (int q = 0; q < 3; ++q)
                if (p + q < 5) c[p + q] += slope * weights.yz * (x[p] * dy[q] - y[p] * dx[q]);
        for (int q = 0; q < 3; ++q) c[q] += weights.xy * dx[q] + weights.xz * dy[q];
        roots.clear();
        SolvePolynomial(c[4], c[3], c[2], c[1], c[0], roots);
        std::sort(roots.begin(), roots.end(), ComparePointsXThenY);
        for (std::size_t k = 0; k < roots.size(); ++k) {
            const std::complex<double>& r = roots[k];
            if (k + 1 < roots.size() && IsApproxEqual(r.real(), roots[k + 1].real())) continue;
            if (!IsApproxEqual(r.imag(), 0.0) || !IsGreaterOrApproxEqual(r.real(), 0.0) ||
                !IsLessOrApproxEqual(r.real(), 1.0))
                continue;
            places.push_back({i, std::clamp(r.real(), 0.0, 1.0)});
        }
    }
    return places;
}

void Sorvane::RunVolumeIntegral(int32_t category, int32_t index, int32_t commit)
{
    // Fields: 0 f(x), 1 the x values of the sections, 2 and 3 the directions of the own frame's
    // x and y axes (degrees), 4 and 5 its y and z length ratios, 6 the precision, 7 the scale of
    // the fallback graph unit; style 0 the line slot of every curve.
    if (annotator == nullptr || !IsCommandCell(category, index)) return;
    ExprNode* f = paramExpr[kFormulaField];
    if (f == nullptr || f->valid != 1) return;
    VolumeInputs in;
    if (!ReadVolumeInputs(*this, category, index, in)) return;

    // f with its derivatives, and its samples between the first and the last section.
    const std::string label = CommandFieldLabel(category, index, kFormulaField);
    SetExprErrorTitle(label.c_str());
    ClearExprErrors();
    ExprTree fd(DifferentiateByMainVariable(f));
    ExprTree fdd(fd != nullptr && fd->valid != 0 ? DifferentiateByMainVariable(fd.get()) : nullptr);
    if (fdd == nullptr || fdd->valid == 0) {
        commandInputErrors.emplace_back(GetExprErrors());
        return;
    }
    double probe = -1.0;
    const ProbeScope probeScope({f, fd.get(), fdd.get()}, &probe);
    // The read inputs hold two sections at least, in increasing order.
    VolumeSamples samples;
    if (!SampleVolume(*this, label, f, fd.get(), fdd.get(), in.sections.front(), in.sections.back(),
                      in.precision, probe, samples))
        return;
    // The space frame: a marker's or the remembered one, else the command's own, whose marker is
    // drawn once the figure is known to hold something.
    FoundFrame3D found = FindFrame3D(0);
    Frame3D& frame = found.frame;
    ArtHandle& marker = found.marker;
    if (!found.found) {
        const double length = styleSettings.stdLength;
        const double a = in.angleX * std::numbers::pi / 180;
        const double b = in.angleY * std::numbers::pi / 180;
        frame.xAxisDx = length * std::cos(a);
        frame.xAxisDy = length * std::sin(a);
        frame.yAxisDx = length * in.ratioY * std::cos(b);
        frame.yAxisDy = length * in.ratioY * std::sin(b);
        frame.zAxisDx = 0.0;
        frame.zAxisDy = length * in.ratioZ;
    }
    if (!IsFiniteFrame(frame)) return;

    // The graph frame; the marker's magenta segment is no reference segment.
    ArtHandle reference = nullptr;
    double ox = 0.0, oy = 0.0, unit = 0.0;
    bool referenceFound = false;
    FindReferenceSegment(&reference, &ox, &oy, &unit, &referenceFound, false, false, in.scale,
                         MarkerMagentaChild(marker));
    if (!(unit > 0) || !std::isfinite(unit)) return;

    // The frame's axes in graph units.
    const Matrix4 axes(frame.xAxisDx / unit, frame.yAxisDx / unit, frame.zAxisDx / unit, 0.0,
                       frame.xAxisDy / unit, frame.yAxisDy / unit, frame.zAxisDy / unit, 0.0, 0.0,
                       0.0, 0.0, 0.0);
    // The solid goes through the 3D setting's transform as a whole: edges, sections and contours.
    const FigurePlane plane{axes.Multiply(SettingTransform(setting3D)), frame.originX,
                            frame.originY, unit};

    PathGeometry shape;
    if (ArtHandle art = FindShapeArt(*this, reference, marker); art != nullptr) {
        shape.LoadFromArt(art);
        shape.MapToGraphUnits(ox, oy, unit);
    }
    const StyleWord word = GraphWord(commit, styleSlot[category][index][0]);

    // The edge curves first: a function with no piece of graph between the first and the last
    // section gives no solid, which is said, and neither the list nor the document is touched.
    std::vector<FittedPath> edges;
    for (const PlaneVector& corner : ShapeCorners(shape)) {
        std::vector<FittedPath> paths =
            EdgeCurvePaths(samples, corner, plane, f, fd.get(), fdd.get(), probe);
        edges.insert(edges.end(), std::make_move_iterator(paths.begin()),
                     std::make_move_iterator(paths.end()));
    }
    if (edges.empty()) {
        commandInputErrors.push_back(FieldMessage(label, kNoSolidMessage));
        return;
    }
    if (!found.found) {
        if (commit == 1)
            MakeFrameMarker3D(&marker, frame.originX, frame.originY, frame.xAxisDx, frame.yAxisDx,
                              frame.zAxisDx, frame.xAxisDy, frame.yAxisDy, frame.zAxisDy, 1);
        if (memorizeLastCommandAxis == 1) {
            lastFrame3D = frame;
            lastFrame3DValid = 1;
        }
    }
    FigureList& list = annotator->figureList;
    list.AddAxisTriad(frame.originX, frame.originY, frame.xAxisDx, frame.yAxisDx, frame.zAxisDx,
                      frame.xAxisDy, frame.yAxisDy, frame.zAxisDy, false, 0);
    list.AddSegment(ox, oy, ox + unit, oy + unit, kLineBits, 0, kDiagonalColor, NoArrowheads);
    for (const FittedPath& path : edges) AddFittedPath(list, path, word, kEdgeColor);
    if (shape.segmentCount < 1) return;
    for (double at : in.sections) {
        // f at a section on the branch of the first sample interval that holds it.
        int32_t j = 0;
        while (j + 1 < samples.last && samples.x[j + 1] < at) ++j;
        probe = samples.Middle(j);
        const double r = EvaluateExprDefinedAt(f, at);
        if (!std::isfinite(r) || IsApproxEqual(r, 0.0)) continue;
        AddSection(list, shape, plane, at, r, word);
    }
    AddContours(list, shape, samples, plane, f, fd.get(), fdd.get(), probe, word);
}
