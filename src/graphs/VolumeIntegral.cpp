// The volume-integral figure: body of the command "VolumeIntegral", with the corners and the
// contour places of its cross-section shape.

#include "graphs/VolumeIntegral.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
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
// Step of the central difference that gives an edge curve's direction where its first and
// second derivatives give none.
constexpr double kDifferenceStep = 1e-5;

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

bool IsStopped(const PlaneVector& d) { return IsApproxEqual(d.x, 0.0) && IsApproxEqual(d.y, 0.0); }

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
// naming the field, when a number is not finite, the precision is below 1 or asks for more
// samples than a graph takes, or the scale is not above 0.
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
    const double precision = std::trunc(value[kPrecisionField]);
    if (precision < 1) return fail(kPrecisionField, kPrecisionBelowOneMessage);
    if (precision > kGraphSampleLimit - 1) return fail(kPrecisionField, TooManySamplesText());
    if (!(value[kScaleField] > 0)) return fail(kScaleField, kRatioNotPositiveMessage);
    in.angleX = value[kAngleXField];
    in.angleY = value[kAngleYField];
    in.ratioY = value[kRatioYField];
    in.ratioZ = value[kRatioZField];
    in.precision = static_cast<int32_t>(precision);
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
// one abscissa), and f and f' at the middle of every interval.
struct VolumeSamples {
    std::vector<double> x, y, yd, ydd;
    std::vector<double> midY, midYd;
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
    s.midY.resize(static_cast<std::size_t>(s.last));
    s.midYd.resize(static_cast<std::size_t>(s.last));
    for (int32_t j = 0; j < s.last; ++j) {
        probe = s.Middle(j);
        s.midY[j] = EvaluateExprDefinedAt(f, probe);
        s.midYd[j] = EvaluateExprAt(fd, probe);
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

// The edge curve x -> (x, c f(x), s f(x)) through the corner (c, s) as paths, one per run of
// finite samples (cut where f has a pole between two of them); each interval a cubic through
// the curve's point at its middle abscissa.
void AddEdgeCurve(FigureList& list, const VolumeSamples& samples, const PlaneVector& corner,
                  const FigurePlane& plane, ExprNode* f, ExprNode* fd, ExprNode* fdd, double& probe,
                  StyleWord word)
{
    const std::vector<double>& x = samples.x;
    const int32_t last = samples.last;
    const auto point = [&](double at, double value) {
        return Project(plane.map, Vec3(at, corner.x * value, corner.y * value));
    };
    const auto direction = [&](double slope) {
        return ProjectDirection(plane.map, Vec3(1.0, corner.x * slope, corner.y * slope));
    };
    std::vector<double> u(x.size()), v(x.size());
    std::vector<PlaneVector> d(x.size());
    for (int32_t j = 0; j <= last; ++j) {
        const PlaneVector p = point(x[j], samples.y[j]);
        u[j] = p.x;
        v[j] = p.y;
        d[j] = direction(samples.yd[j]);
        if (!IsStopped(d[j])) continue;
        probe = j < last ? samples.Middle(j) : samples.Middle(j - 1);
        d[j] = direction(EvaluateExprAt(fdd, x[j]));
        if (!IsStopped(d[j])) continue;
        const double ahead = EvaluateExprDefinedAt(f, x[j] + kDifferenceStep);
        const double behind = EvaluateExprDefinedAt(f, x[j] - kDifferenceStep);
        d[j] = direction((ahead - behind) / (2 * kDifferenceStep));
    }
    PathBuilder path(plane.originX, plane.originY, plane.unit);
    const std::vector<SampleRun> runs =
        CutRunsAtPoles(FindFiniteSampleRuns(u, v, last), x,
                       {{samples.y, samples.yd, samples.ydd, f, fd, fdd, &probe}});
    for (const SampleRun& run : runs) {
        path.Begin({u[run.first], v[run.first]});
        for (int32_t j = run.first; j < run.last; ++j) {
            // The two samples of a corner share one anchor.
            if (IsApproxEqual(x[j], x[j + 1])) continue;
            const CubicHandles h = FitMidpointCubic(
                {u[j], v[j]}, d[j], {u[j + 1], v[j + 1]}, d[j + 1],
                point(samples.Middle(j), samples.midY[j]), direction(samples.midYd[j]));
            path.Segment(h, {u[j + 1], v[j + 1]});
        }
        AddFittedPath(list, path.Path(), word, kEdgeColor);
    }
}

// The cross section at the abscissa `at`, radius factor r: every control point (p, q) of the
// shape goes through the space transform as (p, q, 0), and its first two coordinates (p', q')
// place the space point (at, r p', r q'). Nothing when a point comes out not finite.
void AddSection(FigureList& list, const PathGeometry& shape, const Matrix4& transform,
                const Matrix4& axes, const FigurePlane& plane, double at, double r, StyleWord word)
{
    const int n = shape.anchorCount;
    PointArray arrays[3] = {FigureList::NewPointArray(n), FigureList::NewPointArray(n),
                            FigureList::NewPointArray(n)};
    const auto put = [&](double* array, int k, double p, double q) {
        const Vec3 m = transform.TransformPoint(Vec3(p, q, 0.0));
        const PlaneVector a = Project(axes, Vec3(at, r * m.x, r * m.y));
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

// One point of the contour search: an abscissa with f and f' there and the contour's places on
// the shape.
struct ContourPoint {
    double x = 0.0;
    double f = 0.0;
    double fd = 0.0;
    std::vector<ShapeParameter> places;
};

double GlobalParameter(const ShapeParameter& p) { return p.piece + p.t; }

// The contour lines: chains of contour places from the first abscissa on, each following the
// nearest place (around the end of a closed shape too) until an abscissa has none; three
// points (start, middle and end of a sample interval) make one cubic segment.
void AddContours(FigureList& list, const PathGeometry& shape, const VolumeSamples& samples,
                 const FigurePlane& plane, ExprNode* f, ExprNode* fd, double& probe, StyleWord word)
{
    const Matrix4& a = plane.map;
    const PlaneVector xA{a.m[0][0], a.m[1][0]}, yA{a.m[0][1], a.m[1][1]}, zA{a.m[0][2], a.m[1][2]};
    const ContourWeights weights{Cross(xA, yA), Cross(xA, zA), Cross(yA, zA)};

    std::vector<ContourPoint> points;
    for (int32_t j = 0; j < samples.last; ++j) {
        const double x0 = samples.x[j], x1 = samples.x[j + 1];
        if (IsApproxEqual(x0, x1)) continue;
        probe = samples.Middle(j);
        for (double at : {x0, probe, x1}) {
            ContourPoint p{at, EvaluateExprDefinedAt(f, at), EvaluateExprAt(fd, at), {}};
            if (!points.empty() && IsApproxEqual(points.back().x, p.x) &&
                IsApproxEqual(points.back().fd, p.fd))
                p.places = points.back().places;
            else if (std::isfinite(p.f) && std::isfinite(p.fd))
                p.places = ContourParameters(shape, p.fd, weights);
            points.push_back(std::move(p));
        }
    }
    if (points.empty()) return;

    const auto at = [&](const ContourPoint& p, const ShapeParameter& s) {
        const PlaneVector section =
            shape.PointX(s.piece, s.t) * yA + shape.PointY(s.piece, s.t) * zA;
        return p.x * xA + p.f * section;
    };
    const auto tangent = [&](const ContourPoint& p, const ShapeParameter& s) {
        return p.f * (shape.DerivX(s.piece, s.t) * yA + shape.DerivY(s.piece, s.t) * zA);
    };
    const double period = shape.closed ? shape.anchorCount : 0.0;
    PathBuilder path(plane.originX, plane.originY, plane.unit);
    for (const ShapeParameter& start : points.front().places) {
        std::vector<ShapeParameter> chain{start};
        for (std::size_t k = 1; k < points.size() && !points[k].places.empty(); ++k) {
            const double from = GlobalParameter(chain.back());
            const ShapeParameter* best = nullptr;
            double bestDistance = 99999999;
            for (const ShapeParameter& candidate : points[k].places) {
                double distance = std::fabs(GlobalParameter(candidate) - from);
                if (shape.closed) distance = std::min(distance, std::fabs(distance - period));
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = &candidate;
                }
            }
            chain.push_back(*best);
        }
        if (chain.size() < 3) continue;
        path.Begin(at(points[0], chain[0]));
        for (std::size_t k = 0; k + 3 <= chain.size(); k += 3) {
            const ContourPoint *p0 = &points[k], *pm = &points[k + 1], *p1 = &points[k + 2];
            const PlaneVector end = at(*p1, chain[k + 2]);
            path.Segment(FitMidpointCubic(at(*p0, chain[k]), tangent(*p0, chain[k]), end,
                                          tangent(*p1, chain[k + 2]), at(*pm, chain[k + 1]),
                                          tangent(*pm, chain[k + 1])),
                         end);
        }
        AddFittedPath(list, path.Path(), word, kContourColor);
    }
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

    // f with its derivatives, and its samples when there are two abscissae to sample between.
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
    const bool sampled =
        in.sections.size() >= 2 && IsClearlyLess(in.sections.front(), in.sections.back());
    VolumeSamples samples;
    if (sampled && !SampleVolume(*this, label, f, fd.get(), fdd.get(), in.sections.front(),
                                 in.sections.back(), in.precision, probe, samples))
        return;

    // The space frame: a marker's or the remembered one, else the command's own.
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
        if (commit == 1)
            MakeFrameMarker3D(&marker, frame.originX, frame.originY, frame.xAxisDx, frame.yAxisDx,
                              frame.zAxisDx, frame.xAxisDy, frame.yAxisDy, frame.zAxisDy, 1);
        if (memorizeLastCommandAxis == 1) {
            lastFrame3D = frame;
            lastFrame3DValid = 1;
        }
    }
    if (!IsFiniteFrame(frame)) return;
    FigureList& list = annotator->figureList;
    list.AddAxisTriad(frame.originX, frame.originY, frame.xAxisDx, frame.yAxisDx, frame.zAxisDx,
                      frame.xAxisDy, frame.yAxisDy, frame.zAxisDy, false, 0);

    // The graph frame; the marker's magenta segment is no reference segment.
    ArtHandle reference = nullptr;
    double ox = 0.0, oy = 0.0, unit = 0.0;
    bool referenceFound = false;
    FindReferenceSegment(&reference, &ox, &oy, &unit, &referenceFound, false, false, in.scale,
                         MarkerMagentaChild(marker));
    if (!(unit > 0) || !std::isfinite(unit)) return;
    list.AddSegment(ox, oy, ox + unit, oy + unit, kLineBits, 0, kDiagonalColor, NoArrowheads);
    if (!sampled) return;

    // The frame's axes in graph units.
    const Matrix4 axes(frame.xAxisDx / unit, frame.yAxisDx / unit, frame.zAxisDx / unit, 0.0,
                       frame.xAxisDy / unit, frame.yAxisDy / unit, frame.zAxisDy / unit, 0.0, 0.0,
                       0.0, 0.0, 0.0);
    const Matrix4 transform = SettingTransform(setting3D);
    const FigurePlane edgePlane{axes.Multiply(transform), frame.originX, frame.originY, unit};
    const FigurePlane plainPlane{axes, frame.originX, frame.originY, unit};

    PathGeometry shape;
    if (ArtHandle art = FindShapeArt(*this, reference, marker); art != nullptr) {
        shape.LoadFromArt(art);
        shape.MapToGraphUnits(ox, oy, unit);
    }
    const StyleWord word = GraphWord(commit, styleSlot[category][index][0]);

    for (const PlaneVector& corner : ShapeCorners(shape))
        AddEdgeCurve(list, samples, corner, edgePlane, f, fd.get(), fdd.get(), probe, word);
    if (shape.segmentCount < 1) return;
    for (double at : in.sections) {
        // f at a section on the branch of the first sample interval that holds it.
        int32_t j = 0;
        while (j + 1 < samples.last && samples.x[j + 1] < at) ++j;
        probe = samples.Middle(j);
        const double r = EvaluateExprDefinedAt(f, at);
        if (!std::isfinite(r) || IsApproxEqual(r, 0.0)) continue;
        AddSection(list, shape, transform, axes, plainPlane, at, r, word);
    }
    AddContours(list, shape, samples, plainPlane, f, fd.get(), probe, word);
}
