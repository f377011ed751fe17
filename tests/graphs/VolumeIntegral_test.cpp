// The volume-integral figure on the figure stage: the corners of the section shape, the contour
// places, the entries of a cone and a square pyramid, the frame the figure is drawn in, and the
// inputs it refuses or reads as formulas.

#include "graphs/VolumeIntegral.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "catalog/Catalog.h"
#include "expression/Expression.h"
#include "figuresdemo/FigureStage.h"
#include "geometry/PathGeometry.h"
#include "hostaccess/HostSuites.h"
#include "shell/SettingsFile.h"
#include "shell/StateInit.h"
#include "support/FigureEntries.h"
#include "support/TestValues.h"

namespace {

constexpr int32_t kVolume = 9;
// Four cubic arcs of a unit circle.
constexpr double kKappa = 0.55228474983079339;
constexpr RgbColor kEdgeColor{65500, 49125, 65500};
constexpr RgbColor kSectionColor{49000, 0, 49000};
constexpr RgbColor kContourColor{65500, 32750, 10000};

// The circle of radius r about (cx, cy), four smooth points from the right.
std::vector<PathSegment> Circle(double cx, double cy, double r)
{
    const double k = kKappa * r;
    return {
        {{cx + r, cy}, {cx + r, cy - k}, {cx + r, cy + k}},
        {{cx, cy + r}, {cx + k, cy + r}, {cx - k, cy + r}},
        {{cx - r, cy}, {cx - r, cy + k}, {cx - r, cy - k}},
        {{cx, cy - r}, {cx - k, cy - r}, {cx + k, cy - r}},
    };
}

class VolumeIntegralTest : public ::testing::Test {
protected:
    VolumeIntegralTest()
    {
        BuildCatalog();
        InitExprTables();
        gExprValueSlots = ExprValueSlots{};
        ClearExprErrors();
        for (int i = 0; i < 8; ++i) p.paramTitle[i] = "parameterValue" + std::to_string(i + 1);
        for (int i = 0; i < kSetting3DEntryCount; ++i)
            p.setting3D.values[i] = ReadSettingReal(kSetting3DStartTexts[i]);
    }

    // The reference segment at (100, 100) with unit 50, selected.
    void Reference()
    {
        f.host.AddStraightPath({{100, 100}, {150, 150}}, false,
                               hostsim::StrokeStyleOf(hostsim::ProcessColor(0, 1, 0, 0), 1.0),
                               true);
    }
    // A shape given in graph units of that reference, selected.
    ArtHandle Shape(std::vector<PathSegment> segments, bool closed)
    {
        for (PathSegment& s : segments)
            for (ArtworkPoint* q : {&s.p, &s.in, &s.out}) *q = {100 + 50 * q->x, 100 + 50 * q->y};
        return f.host.AddPath(segments, closed, hostsim::BlackStroke(1.0), true);
    }
    ArtHandle StraightShape(const std::vector<ArtworkPoint>& points, bool closed)
    {
        std::vector<PathSegment> segments;
        for (const ArtworkPoint& q : points) segments.push_back({q, q, q});
        return Shape(segments, closed);
    }

    // The command's texts: f, the sections, then the defaults unless given.
    void Run(const std::vector<std::string>& texts, int32_t commit)
    {
        std::vector<std::string> all = {"", "1,2,3", "-20", "60", "1.1", "1.1", "10", "15"};
        for (std::size_t i = 0; i < texts.size(); ++i) all[i] = texts[i];
        ASSERT_TRUE(figuresdemo::SetCommandFields(p, kGraphs, kVolume, all)) << GetExprErrors();
        list.Clear();
        p.commandInputErrors.clear();
        p.RunVolumeIntegral(kGraphs, kVolume, commit);
    }
    std::vector<int> OfColor(const RgbColor& color) const
    {
        std::vector<int> found;
        for (int i = 4; i < list.PathCount(); ++i)
            if (SameColor(list.strokeColors[static_cast<std::size_t>(i)], color))
                found.push_back(i);
        return found;
    }
    bool AllFinite() const { return figuretest::ListIsFinite(list); }
    PlaneVector Anchor(int entry, int k) const
    {
        return {list.anchors[entry][2 * k], list.anchors[entry][2 * k + 1]};
    }
    // The own frame's axes at the default texts (L = 75), each per graph unit 50.
    static PlaneVector Axis(int k)
    {
        const double deg = std::numbers::pi / 180;
        const PlaneVector axes[3] = {{75 * std::cos(-20 * deg), 75 * std::sin(-20 * deg)},
                                     {82.5 * std::cos(60 * deg), 82.5 * std::sin(60 * deg)},
                                     {0, 82.5}};
        return axes[k];
    }

    figuresdemo::FigureStage f;
    Sorvane& p = f.plugin;
    FigureList& list = f.list();
    // The view centre, the own frame's origin.
    const double ox = 300, oy = 400;
};

TEST_F(VolumeIntegralTest, CornersOfTheShape)
{
    struct Case {
        const char* name;
        std::vector<ArtworkPoint> points;  // straight pieces
        bool closed;
        std::vector<PlaneVector> corners;  // after (1, 0)
    };
    const Case cases[] = {
        {"square",
         {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}},
         true,
         {{-1, 1}, {-1, -1}, {1, -1}, {1, 1}}},
        {"open V: its middle point", {{-1, 2}, {0.5, -1}, {2, 2}}, false, {{0.5, -1}}},
        {"open polyline: every inner point",
         {{-2, 1}, {-1, 2}, {1, 2}, {2, 1}},
         false,
         {{-1, 2}, {1, 2}}},
        {"(1, 0) is not added twice, (0, 0) never", {{0, 0}, {1, 0}, {0, 1}}, true, {{0, 1}}},
        {"a point on a straight run is no corner", {{-1, 0.5}, {0, 0.5}, {1, 0.5}}, false, {}},
        {"a lone segment", {{-1, 0.5}, {1, 2}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PathSegment> segments;
        for (const ArtworkPoint& q : c.points) segments.push_back({q, q, q});
        const PathGeometry shape(
            f.host.AddPath(segments, c.closed, hostsim::BlackStroke(1.0), false));
        const std::vector<PlaneVector> corners = ShapeCorners(shape);
        ASSERT_EQ(corners.size(), c.corners.size() + 1);
        EXPECT_EQ(corners[0].x, 1.0);
        EXPECT_EQ(corners[0].y, 0.0);
        for (std::size_t k = 0; k < c.corners.size(); ++k) {
            EXPECT_NEAR(corners[k + 1].x, c.corners[k].x, 1e-12);
            EXPECT_NEAR(corners[k + 1].y, c.corners[k].y, 1e-12);
        }
    }
    // Smooth points, and a smooth point whose handle lies on it, are no corners.
    const PathGeometry circle(
        f.host.AddPath(Circle(0, 0, 1), true, hostsim::BlackStroke(1.0), false));
    EXPECT_EQ(ShapeCorners(circle).size(), 1u);
    const PathGeometry flatHandle(f.host.AddPath(
        {{{-1, 0}, {-1, 0}, {-1, 0}}, {{0, 1}, {0, 1}, {1, 1}}, {{2, 0}, {2, 0}, {2, 0}}}, false,
        hostsim::BlackStroke(1.0), false));
    EXPECT_EQ(ShapeCorners(flatHandle).size(), 2u) << "the in-handle on the point: P1 decides";
}

TEST_F(VolumeIntegralTest, ContourPlacesMakeTheTangentsParallel)
{
    // A circle and a lopsided closed curve; seeded weights and slopes. At every place reported
    // the condition vanishes, and a fine scan of each piece finds no more sign changes than the
    // places reported there (and as many as it finds, so the check is not vacuous).
    const PathGeometry circle(
        f.host.AddPath(Circle(0.3, -0.2, 1.5), true, hostsim::BlackStroke(1.0), false));
    const PathGeometry blob(f.host.AddPath({{{1, 0}, {1.5, -1}, {1, 2}},
                                            {{-1, 1}, {0, 2}, {-2, 0}},
                                            {{-0.5, -1}, {-1, -1}, {0.5, -1.5}}},
                                           true, hostsim::BlackStroke(1.0), false));
    std::mt19937 random(20261214);
    std::uniform_real_distribution<double> value(-2, 2);
    int found = 0;
    for (const PathGeometry* shape : {&circle, &blob}) {
        for (int trial = 0; trial < 40; ++trial) {
            const ContourWeights w{value(random), value(random), value(random)};
            const double slope = value(random);
            SCOPED_TRACE(trial);
            const auto condition = [&](int i, double t) {
                const double X = shape->PointX(i, t), Y = shape->PointY(i, t);
                const double dX = shape->DerivX(i, t), dY = shape->DerivY(i, t);
                return w.xy * dX + w.xz * dY + slope * w.yz * (X * dY - Y * dX);
            };
            const std::vector<ShapeParameter> places = ContourParameters(*shape, slope, w);
            for (int i = 0; i < shape->segmentCount; ++i) {
                int reported = 0;
                for (const ShapeParameter& s : places) {
                    if (s.piece != i) continue;
                    ++reported;
                    EXPECT_NEAR(condition(i, s.t), 0.0, 1e-8);
                }
                int changes = 0;
                const int steps = 4000;
                for (int k = 0; k < steps; ++k)
                    if (condition(i, double(k) / steps) * condition(i, double(k + 1) / steps) < 0)
                        ++changes;
                EXPECT_GE(reported, changes) << "piece " << i;
                found += changes;
            }
        }
    }
    EXPECT_GT(found, 40);
    // A straight piece has no contour place.
    const PathGeometry square(f.host.AddStraightPath({{1, 1}, {-1, 1}, {-1, -1}}, true,
                                                     hostsim::BlackStroke(1.0), false));
    EXPECT_TRUE(ContourParameters(square, 0.5, {1, 1, 1}).empty());
}

TEST_F(VolumeIntegralTest, Cone)
{
    Reference();
    Shape(Circle(0, 0, 1), true);
    Run({"x", "0,2"}, 0);
    ASSERT_TRUE(AllFinite());
    EXPECT_EQ(list.PathCount(), 8);
    EXPECT_TRUE(p.commandInputErrors.empty());
    // The preview diagonal of the graph unit.
    EXPECT_EQ(list.styleWords[3], 0x103ffc0u);
    EXPECT_EQ(Anchor(3, 0).x, 100.0);
    EXPECT_EQ(Anchor(3, 1).x, 150.0);
    // One edge curve, the line (x, x, 0) from the apex at the origin, ten segments.
    const std::vector<int> edges = OfColor(kEdgeColor);
    ASSERT_EQ(edges, std::vector<int>{4});
    ASSERT_EQ(list.pointCounts[4], 11);
    const PlaneVector xA = Axis(0), yA = Axis(1), zA = Axis(2);
    for (int k = 0; k <= 10; ++k) {
        const double x = 0.2 * k;
        EXPECT_NEAR(Anchor(4, k).x, ox + x * (xA.x + yA.x), 1e-9);
        EXPECT_NEAR(Anchor(4, k).y, oy + x * (xA.y + yA.y), 1e-9);
    }
    // One section, at x = 2 (x = 0 has f = 0): the circle's four points, radius 2, closed.
    const std::vector<int> sections = OfColor(kSectionColor);
    ASSERT_EQ(sections, std::vector<int>{5});
    ASSERT_EQ(list.pointCounts[5], 4);
    EXPECT_NE(list.styleWords[5] & (1u << 18), 0u);
    EXPECT_NEAR(Anchor(5, 1).x, ox + 2 * xA.x + 2 * zA.x, 1e-9);
    EXPECT_NEAR(Anchor(5, 1).y, oy + 2 * xA.y + 2 * zA.y, 1e-9);
    // Two contour lines from the apex to the section, where the section's tangent points at
    // the apex.
    const std::vector<int> contours = OfColor(kContourColor);
    ASSERT_EQ(contours, (std::vector<int>{6, 7}));
    for (int c : contours) {
        SCOPED_TRACE(c);
        ASSERT_EQ(list.pointCounts[c], 11);
        EXPECT_NEAR(Anchor(c, 0).x, ox, 1e-9);
        EXPECT_NEAR(Anchor(c, 0).y, oy, 1e-9);
        // The end in section coordinates (X, Y): 2 xA + 2 (X yA + Y zA).
        const PlaneVector end = Anchor(c, 10);
        const double qx = (end.x - ox - 2 * xA.x) / 2, qy = (end.y - oy - 2 * xA.y) / 2;
        const double det = yA.x * zA.y - zA.x * yA.y;
        const double X = (qx * zA.y - zA.x * qy) / det, Y = (yA.x * qy - qx * yA.y) / det;
        EXPECT_NEAR(std::hypot(X, Y), 1.0, 3e-4);
        // From the apex the line reaches the section along its tangent: the radius (X, Y) is
        // across the view direction, so the contour runs straight in the view.
        const PlaneVector mid = Anchor(c, 5);
        const double cross = (mid.x - ox) * (end.y - oy) - (mid.y - oy) * (end.x - ox);
        EXPECT_NEAR(cross / std::hypot(end.x - ox, end.y - oy), 0.0, 1e-6);
    }
    EXPECT_GT(std::hypot(Anchor(6, 10).x - Anchor(7, 10).x, Anchor(6, 10).y - Anchor(7, 10).y),
              50.0);
}

TEST_F(VolumeIntegralTest, SquarePyramidAndItsSections)
{
    Reference();
    StraightShape({{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}, true);
    p.styleSlot[kGraphs][kVolume][0] = 3;
    Run({"x", "1,2,2,3"}, 1);
    ASSERT_TRUE(AllFinite());
    // Five edge curves, a section at 1, 2, 2 and 3, no contour line.
    EXPECT_EQ(OfColor(kEdgeColor).size(), 5u);
    const std::vector<int> sections = OfColor(kSectionColor);
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_TRUE(OfColor(kContourColor).empty());
    for (int s : sections) {
        EXPECT_EQ(list.pointCounts[s], 4);
        EXPECT_EQ(list.styleWords[s], (1u << 20) | 0x107ffc3u);
    }
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(list.anchors[sections[1]][k], list.anchors[sections[2]][k]);
    EXPECT_EQ(list.styleWords[OfColor(kEdgeColor)[0]], (1u << 20) | 0x103ffc3u);
}

// A solid as drawn and as it truly is: the frame's axes in points per graph unit, f with its
// slope, and the range.
struct SolidCase {
    const char* formula;
    const char* sections;
    double (*f)(double);
    double (*slope)(double);
};

struct OwnFrame {
    const char* angleX;
    const char* angleY;
    const char* ratioY;
    const char* ratioZ;
    // The 3D setting's transform, rows 0 to 2 of four values; the identity when empty.
    std::vector<double> transform = {};
};

// The rotation by `angle` about the unit axis (a, b, c), then the shift t, as the 3D setting's
// twelve values.
std::vector<double> TurnAndShift(double a, double b, double c, double angle, Vec3 t)
{
    const double co = std::cos(angle), si = std::sin(angle), k = 1 - co;
    return {co + a * a * k,     a * b * k - c * si, a * c * k + b * si, t.x,
            b * a * k + c * si, co + b * b * k,     b * c * k - a * si, t.y,
            c * a * k - b * si, c * b * k + a * si, co + c * c * k,     t.z};
}

// Polylines with the bounds of every run of 32 of their points, for nearest-distance queries.
class Polylines {
public:
    void Add(std::vector<PlaneVector> line)
    {
        const std::size_t index = lines_.size();
        for (std::size_t k = 0; k + 1 < line.size(); k += kChunk) {
            Chunk c{index, k, std::min(line.size() - 1, k + kChunk), line[k], line[k]};
            for (std::size_t i = k; i <= c.last; ++i) {
                c.low = {std::min(c.low.x, line[i].x), std::min(c.low.y, line[i].y)};
                c.high = {std::max(c.high.x, line[i].x), std::max(c.high.y, line[i].y)};
            }
            chunks_.push_back(c);
        }
        lines_.push_back(std::move(line));
    }
    bool Empty() const { return lines_.empty(); }
    const std::vector<std::vector<PlaneVector>>& Lines() const { return lines_; }

    double Distance(const PlaneVector& q) const
    {
        // The chunk whose bounds lie nearest first, then every chunk whose bounds lie nearer
        // than the best point so far.
        std::vector<double> bounds(chunks_.size());
        std::size_t nearest = 0;
        for (std::size_t i = 0; i < chunks_.size(); ++i) {
            const Chunk& c = chunks_[i];
            const double dx = std::max({c.low.x - q.x, 0.0, q.x - c.high.x});
            const double dy = std::max({c.low.y - q.y, 0.0, q.y - c.high.y});
            bounds[i] = dx * dx + dy * dy;
            if (bounds[i] < bounds[nearest]) nearest = i;
        }
        double best = std::numeric_limits<double>::infinity();
        const auto search = [&](const Chunk& c) {
            const std::vector<PlaneVector>& line = lines_[c.line];
            for (std::size_t k = c.first; k < c.last; ++k) {
                const PlaneVector& a = line[k];
                const double ex = line[k + 1].x - a.x, ey = line[k + 1].y - a.y;
                const double l2 = ex * ex + ey * ey;
                const double t =
                    l2 > 0 ? std::clamp(((q.x - a.x) * ex + (q.y - a.y) * ey) / l2, 0.0, 1.0) : 0.0;
                const double rx = q.x - a.x - t * ex, ry = q.y - a.y - t * ey;
                best = std::min(best, rx * rx + ry * ry);
            }
        };
        if (chunks_.empty()) return best;
        search(chunks_[nearest]);
        for (std::size_t i = 0; i < chunks_.size(); ++i)
            if (i != nearest && bounds[i] < best) search(chunks_[i]);
        return std::sqrt(best);
    }

private:
    static constexpr std::size_t kChunk = 32;
    struct Chunk {
        std::size_t line, first, last;
        PlaneVector low, high;
    };
    std::vector<std::vector<PlaneVector>> lines_;
    std::vector<Chunk> chunks_;
};

// Whether the entry is a closed path (its last anchor joined to its first).
bool IsClosedEntry(const FigureList& list, int e)
{
    return (list.styleWords[static_cast<std::size_t>(e)] & (1u << 18)) != 0;
}

// The Bezier segments of the list's entries as polylines (a closed entry with its closing
// segment), each segment read once for every point of its control polygon's length, 16 times at
// least.
Polylines Drawn(const FigureList& list, const std::vector<int>& entries)
{
    Polylines lines;
    for (int e : entries) {
        std::vector<PlaneVector> line;
        const double *a = list.anchors[e], *in = list.inHandles[e], *out = list.outHandles[e];
        const int n = list.pointCounts[e];
        const int segments = IsClosedEntry(list, e) ? n : n - 1;
        for (int k = 0; k < segments; ++k) {
            const int j = (k + 1) % n;
            const PlaneVector c[4] = {{a[2 * k], a[2 * k + 1]},
                                      {out[2 * k], out[2 * k + 1]},
                                      {in[2 * j], in[2 * j + 1]},
                                      {a[2 * j], a[2 * j + 1]}};
            double length = 0;
            for (int i = 0; i < 3; ++i)
                length += std::hypot(c[i + 1].x - c[i].x, c[i + 1].y - c[i].y);
            const int reads = std::max(16, static_cast<int>(length));
            for (int r = 0; r < reads; ++r) {
                const double t = static_cast<double>(r) / reads, u = 1 - t;
                const double w[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
                line.push_back({w[0] * c[0].x + w[1] * c[1].x + w[2] * c[2].x + w[3] * c[3].x,
                                w[0] * c[0].y + w[1] * c[1].y + w[2] * c[2].y + w[3] * c[3].y});
            }
        }
        const int last = segments % n;
        line.push_back({a[2 * last], a[2 * last + 1]});
        lines.Add(std::move(line));
    }
    return lines;
}

// The abscissae of [a, b] bunched at both ends (where a square root turns vertical or a contour
// turns back), n + 1 of them.
std::vector<double> BunchedAbscissae(double a, double b, int n)
{
    std::vector<double> x;
    for (int k = 0; k <= n; ++k)
        x.push_back(a + (b - a) * (1 - std::cos(std::numbers::pi * k / n)) / 2);
    return x;
}

// The unit circle in sixteen cubic arcs (within 1e-9 of it), smooth points from (1, 0) on.
std::vector<PathSegment> FineCircle()
{
    const int n = 16;
    const double k = 4.0 / 3 * std::tan(std::numbers::pi / (2 * n));
    std::vector<PathSegment> s;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n, c = std::cos(a), d = std::sin(a);
        s.push_back({{c, d}, {c + k * d, d - k * c}, {c - k * d, d + k * c}});
    }
    return s;
}

// The silhouette places on a closed convex shape of cubic arcs (P(u), u in [0, n) along its n
// arcs, counter-clockwise about the origin) seen through a frame whose axes have the cross
// products kxy, kxz, kyz: the solid's section through P(u) is on the outline where
// f' = c(u) = -(kxy p' + kxz q') / (kyz (p q' - q p')). c rises from its least value to its
// greatest along one side of the shape and falls along the other; each side holds one place
// for every slope between the two.
class ShapeSilhouette {
public:
    ShapeSilhouette(const std::vector<PathSegment>& arcs, double kxy, double kxz, double kyz)
        : arcs_(arcs), kxy_(kxy), kxz_(kxz), kyz_(kyz)
    {
        const int grid = 400 * static_cast<int>(arcs_.size());
        const double period = static_cast<double>(arcs_.size());
        for (int k = 0; k < grid; ++k) {
            const double u = period * k / grid;
            if (C(u) < C(least_)) least_ = u;
            if (C(u) > C(greatest_)) greatest_ = u;
        }
        // The extremes refined between their grid neighbours (c is smooth there): the greatest
        // of sign * c by thirds.
        const auto refine = [&](double u, double sign) {
            double a = u - period / grid, b = u + period / grid;
            for (int step = 0; step < 100; ++step) {
                const double m1 = a + (b - a) / 3, m2 = b - (b - a) / 3;
                if (sign * C(m1) < sign * C(m2))
                    a = m1;
                else
                    b = m2;
            }
            return (a + b) / 2;
        };
        least_ = refine(least_, -1);
        greatest_ = refine(greatest_, 1);
    }

    bool Exists(double slope) const
    {
        return std::isfinite(slope) && slope >= C(least_) && slope <= C(greatest_);
    }
    // The point of the shape where c = slope on the rising side (side 1) or the falling one.
    PlaneVector Place(double slope, double side) const
    {
        const double period = static_cast<double>(arcs_.size());
        double a = side > 0 ? least_ : greatest_;
        double b = side > 0 ? greatest_ : least_;
        if (b < a) b += period;
        const double rise = side > 0 ? 1.0 : -1.0;
        for (int step = 0; step < 100; ++step) {
            const double m = (a + b) / 2;
            (rise * (C(m) - slope) < 0 ? a : b) = m;
        }
        return Point((a + b) / 2);
    }

private:
    // The arc holding u and the parameter on it.
    std::pair<std::size_t, double> Arc(double u) const
    {
        const double period = static_cast<double>(arcs_.size());
        u = std::fmod(u, period);
        if (u < 0) u += period;
        const std::size_t i = std::min(static_cast<std::size_t>(u), arcs_.size() - 1);
        return {i, u - static_cast<double>(i)};
    }
    std::array<PlaneVector, 4> Controls(std::size_t i) const
    {
        const PathSegment &a = arcs_[i], &b = arcs_[(i + 1) % arcs_.size()];
        return {PlaneVector{a.p.x, a.p.y}, PlaneVector{a.out.x, a.out.y},
                PlaneVector{b.in.x, b.in.y}, PlaneVector{b.p.x, b.p.y}};
    }
    PlaneVector Point(double u) const
    {
        const auto [i, t] = Arc(u);
        const auto c = Controls(i);
        const double s = 1 - t, w[4] = {s * s * s, 3 * s * s * t, 3 * s * t * t, t * t * t};
        return {w[0] * c[0].x + w[1] * c[1].x + w[2] * c[2].x + w[3] * c[3].x,
                w[0] * c[0].y + w[1] * c[1].y + w[2] * c[2].y + w[3] * c[3].y};
    }
    double C(double u) const
    {
        const auto [i, t] = Arc(u);
        const auto c = Controls(i);
        const double s = 1 - t, w[3] = {3 * s * s, 6 * s * t, 3 * t * t};
        const PlaneVector d{
            w[0] * (c[1].x - c[0].x) + w[1] * (c[2].x - c[1].x) + w[2] * (c[3].x - c[2].x),
            w[0] * (c[1].y - c[0].y) + w[1] * (c[2].y - c[1].y) + w[2] * (c[3].y - c[2].y)};
        const PlaneVector q = Point(u);
        return -(kxy_ * d.x + kxz_ * d.y) / (kyz_ * (q.x * d.y - q.y * d.x));
    }

    std::vector<PathSegment> arcs_;
    double kxy_, kxz_, kyz_;
    double least_ = 0.0, greatest_ = 0.0;
};

// Solids of six functions with a circle (fine, and in four arcs) and a square as the shape, at
// precisions 1, 2, 10 and 300, in three frames and four turned and shifted 3D settings (two of
// them turning x^2 + 1 so that its outline has cusps): every edge curve and every contour line
// lies within 0.25 pt of the true edges and silhouette computed from f, the frame and the
// setting, covers them wholly and ends where they end (a contour where the range ends; where it
// folds it runs on through an anchor without turning there; at a cusp it turns back wholly).
TEST_F(VolumeIntegralTest, EdgesAndContoursFollowTheSolid)
{
    const SolidCase solids[] = {
        {"x^2+1", "-1.5,1.5", [](double x) { return x * x + 1; }, [](double x) { return 2 * x; }},
        {"\\sqrt{x}", "0,3", [](double x) { return std::sqrt(x); },
         [](double x) { return 0.5 / std::sqrt(x); }},
        {"\\sqrt{4-x^2}", "-2,2", [](double x) { return std::sqrt(std::max(0.0, 4 - x * x)); },
         [](double x) { return -x / std::sqrt(4 - x * x); }},
        {"2-x", "0,2", [](double x) { return 2 - x; }, [](double) { return -1.0; }},
        {"e^{\\frac{x}{2}}", "0,3", [](double x) { return std::exp(x / 2); },
         [](double x) { return std::exp(x / 2) / 2; }},
        {"\\sin x+1.5", "0,6", [](double x) { return std::sin(x) + 1.5; },
         [](double x) { return std::cos(x); }},
    };
    const double deg = std::numbers::pi / 180;
    const double third = 1 / std::sqrt(3.0);
    const OwnFrame frames[] = {
        {"-20", "60", "1.1", "1.1"},
        {"-35", "30", "0.8", "1.3"},
        {"10", "110", "1.2", "0.9"},
        // The solid turned by 25 degrees about (1, 1, 1) and shifted: the frame sees it along
        // the transform's columns, from the shifted origin.
        {"-20", "60", "1.1", "1.1", TurnAndShift(third, third, third, 0.4363, {0.4, -0.3, 0.6})},
        // Turned further, so that the outline of x^2 + 1 has cusps in the view.
        {"-20", "60", "1.1", "1.1", TurnAndShift(third, third, third, 50 * deg, {0.3, 0.5, -0.4})},
        {"10", "110", "1.2", "0.9", TurnAndShift(0.6, 0, 0.8, 70 * deg, {0, -0.3, 0.2})},
        {"-35", "30", "0.8", "1.3", TurnAndShift(0, 0.6, 0.8, -0.6, {-0.5, 0.2, 0})},
    };
    Reference();
    // The anchors drawn at a cusp of the outline, over the whole table.
    int tips = 0;
    // The circle in sixteen arcs, in the four arcs a user draws (within 3e-4 of it), the square.
    for (const int kind : {0, 1, 2}) {
        const bool circle = kind < 2;
        // The arcs of the circle as drawn: the true outline is the one of these arcs (the four
        // arcs' tangents turn up to 1e-3 off the circle's, which moves a fold along the outline
        // by up to a third of a point).
        const std::vector<PathSegment> arcs = kind == 0 ? FineCircle() : Circle(0, 0, 1);
        const ArtHandle shape =
            circle ? Shape(arcs, true) : StraightShape({{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}, true);
        const std::vector<PlaneVector> corners =
            circle ? std::vector<PlaneVector>{{1, 0}}
                   : std::vector<PlaneVector>{{1, 0}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
        for (const OwnFrame& frame : frames) {
            const double a = std::stod(frame.angleX) * deg, b = std::stod(frame.angleY) * deg;
            const PlaneVector ax{75 * std::cos(a), 75 * std::sin(a)};
            const PlaneVector ay{75 * std::stod(frame.ratioY) * std::cos(b),
                                 75 * std::stod(frame.ratioY) * std::sin(b)};
            const PlaneVector az{0, 75 * std::stod(frame.ratioZ)};
            std::vector<double> m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
            if (!frame.transform.empty()) m = frame.transform;
            for (std::size_t i = 0; i < 12; ++i) p.setting3D.values[6 + i] = m[i];
            const auto column = [&](std::size_t c) {
                return m[c] * ax + m[4 + c] * ay + m[8 + c] * az;
            };
            const PlaneVector xv = column(0), yv = column(1), zv = column(2);
            const double cx = ox + column(3).x, cy = oy + column(3).y;
            const auto cross = [](const PlaneVector& u, const PlaneVector& w) {
                return u.x * w.y - u.y * w.x;
            };
            const double kxy = cross(xv, yv), kxz = cross(xv, zv), kyz = cross(yv, zv);
            for (const SolidCase& solid : solids) {
                const double x0 = std::stod(solid.sections);
                const double x1 = std::stod(std::strchr(solid.sections, ',') + 1);
                // The true edges (x, c f, s f) and, for the circle, the silhouette: where the
                // section's slope c meets f', on each side of the shape.
                Polylines edges, outline;
                std::vector<PlaneVector> outlineEnds, folds, cusps;
                for (const PlaneVector& c : corners) {
                    std::vector<PlaneVector> line;
                    for (double x : BunchedAbscissae(x0, x1, 2000)) {
                        const double v = solid.f(x);
                        line.push_back({cx + x * xv.x + v * (c.x * yv.x + c.y * zv.x),
                                        cy + x * xv.y + v * (c.x * yv.y + c.y * zv.y)});
                    }
                    edges.Add(std::move(line));
                }
                const ShapeSilhouette silhouette(arcs, kxy, kxz, kyz);
                const auto exists = [&](double x) { return silhouette.Exists(solid.slope(x)); };
                if (circle) {
                    // The stretches where the silhouette exists, their ends found by halving.
                    const int grid = 6000;
                    std::vector<std::pair<double, double>> stretches;
                    const auto at = [&](int k) { return x0 + (x1 - x0) * k / grid; };
                    const auto edge = [&](double in, double out) {
                        for (int step = 0; step < 80; ++step) {
                            const double m = (in + out) / 2;
                            (exists(m) ? in : out) = m;
                        }
                        return in;
                    };
                    for (int k = 0; k <= grid; ++k) {
                        if (!exists(at(k))) continue;
                        const double from = k == 0 ? at(0) : edge(at(k), at(k - 1));
                        while (k < grid && exists(at(k + 1))) ++k;
                        stretches.push_back({from, k == grid ? at(grid) : edge(at(k), at(k + 1))});
                    }
                    for (const auto& [from, to] : stretches) {
                        for (const double side : {1.0, -1.0}) {
                            std::vector<PlaneVector> line;
                            for (double x : BunchedAbscissae(from, to, 2000)) {
                                const PlaneVector q = silhouette.Place(solid.slope(x), side);
                                const double v = solid.f(x);
                                line.push_back({cx + x * xv.x + v * (q.x * yv.x + q.y * zv.x),
                                                cy + x * xv.y + v * (q.x * yv.y + q.y * zv.y)});
                            }
                            outlineEnds.push_back(line.front());
                            outlineEnds.push_back(line.back());
                            // Inside the range the silhouette turns back: it folds there.
                            if (from > x0) folds.push_back(line.front());
                            if (to < x1) folds.push_back(line.back());
                            // Where the silhouette stops and turns back in the view: a cusp.
                            for (std::size_t k = 1; k + 1 < line.size(); ++k) {
                                const PlaneVector in = line[k] - line[k - 1];
                                const PlaneVector out = line[k + 1] - line[k];
                                if (in.x * out.x + in.y * out.y < 0) cusps.push_back(line[k]);
                            }
                            outline.Add(std::move(line));
                        }
                    }
                }
                for (const char* precision : {"1", "2", "10", "300"}) {
                    SCOPED_TRACE(testing::Message()
                                 << solid.formula
                                 << (kind == 0   ? ", circle"
                                     : kind == 1 ? ", four arcs"
                                                 : ", square")
                                 << ", frame " << frame.angleX << "/" << frame.angleY
                                 << (frame.transform.empty() ? "" : ", transformed")
                                 << ", precision " << precision);
                    Run({solid.formula, solid.sections, frame.angleX, frame.angleY, frame.ratioY,
                         frame.ratioZ, precision},
                        0);
                    ASSERT_TRUE(AllFinite());
                    ASSERT_TRUE(p.commandInputErrors.empty());
                    const struct {
                        const char* what;
                        std::vector<int> entries;
                        const Polylines& truth;
                    } kinds[] = {{"edge", OfColor(kEdgeColor), edges},
                                 {"contour", OfColor(kContourColor), outline}};
                    for (const auto& kind : kinds) {
                        SCOPED_TRACE(kind.what);
                        EXPECT_EQ(kind.entries.empty(), kind.truth.Empty());
                        const Polylines drawn = Drawn(list, kind.entries);
                        double off = 0, uncovered = 0;
                        PlaneVector worst, worstOff;
                        for (const auto& line : drawn.Lines())
                            for (const PlaneVector& q : line)
                                if (kind.truth.Distance(q) > off) {
                                    off = kind.truth.Distance(q);
                                    worstOff = q;
                                }
                        for (const auto& line : kind.truth.Lines())
                            for (std::size_t k = 0; k < line.size();
                                 k += k + 8 < line.size() ? 8 : 1)
                                if (drawn.Distance(line[k]) > uncovered) {
                                    uncovered = drawn.Distance(line[k]);
                                    worst = line[k];
                                }
                        EXPECT_LE(off, 0.25) << "the farthest drawn point from the solid "
                                             << worstOff.x << ", " << worstOff.y;
                        EXPECT_LE(uncovered, 0.25) << "the farthest true point from the drawing "
                                                   << worst.x << ", " << worst.y;
                    }
                    // Every section meets the edges: its first point, on the corner (1, 0) of
                    // the circle or (1, 1) of the square, lies on an edge.
                    for (int e : OfColor(kSectionColor))
                        EXPECT_LE(edges.Distance(Anchor(e, 0)), 0.25)
                            << "a section off the edges at " << Anchor(e, 0).x << ", "
                            << Anchor(e, 0).y;
                    // The contour lines end where the silhouette does: a line's end where the
                    // range ends, an anchor through which the line turns back where it folds.
                    std::vector<PlaneVector> drawnEnds;
                    for (int e : OfColor(kContourColor))
                        for (int k = 0; k < list.pointCounts[e]; ++k)
                            drawnEnds.push_back(Anchor(e, k));
                    for (const PlaneVector& end : outlineEnds) {
                        double nearest = std::numeric_limits<double>::infinity();
                        for (const PlaneVector& d : drawnEnds)
                            nearest = std::min(nearest, std::hypot(d.x - end.x, d.y - end.y));
                        EXPECT_LE(nearest, 0.25)
                            << "the silhouette's end " << end.x << ", " << end.y;
                    }
                    // Where the silhouette folds the line runs on through it: no line ends
                    // there, and no anchor of a contour line turns (the handles on both sides
                    // of every anchor point the same way), so the printed line has no notch;
                    // only at a cusp of the silhouette it turns back wholly, to a sharp tip.
                    std::vector<PlaneVector> drawnTips;
                    for (int e : OfColor(kContourColor)) {
                        const int n = list.pointCounts[e];
                        if (!IsClosedEntry(list, e)) {
                            for (const PlaneVector& end : {Anchor(e, 0), Anchor(e, n - 1)})
                                for (const PlaneVector& fold : folds)
                                    EXPECT_GT(std::hypot(end.x - fold.x, end.y - fold.y), 0.25)
                                        << "a line ends at the fold " << fold.x << ", " << fold.y;
                        }
                        const double *a = list.anchors[e], *in = list.inHandles[e],
                                     *out = list.outHandles[e];
                        for (int k = IsClosedEntry(list, e) ? 0 : 1;
                             k + 1 < n + (IsClosedEntry(list, e) ? 1 : 0); ++k) {
                            const PlaneVector arrive{a[2 * k] - in[2 * k],
                                                     a[2 * k + 1] - in[2 * k + 1]};
                            const PlaneVector leave{out[2 * k] - a[2 * k],
                                                    out[2 * k + 1] - a[2 * k + 1]};
                            if (std::hypot(arrive.x, arrive.y) < 1e-9 ||
                                std::hypot(leave.x, leave.y) < 1e-9)
                                continue;
                            const double turn =
                                std::fabs(std::atan2(arrive.x * leave.y - arrive.y * leave.x,
                                                     arrive.x * leave.x + arrive.y * leave.y));
                            const bool atCusp =
                                std::any_of(cusps.begin(), cusps.end(), [&](PlaneVector q) {
                                    return std::hypot(q.x - a[2 * k], q.y - a[2 * k + 1]) <= 0.25;
                                });
                            if (turn < deg) continue;
                            tips += atCusp ? 1 : 0;
                            drawnTips.push_back({a[2 * k], a[2 * k + 1]});
                            EXPECT_TRUE(atCusp && turn > std::numbers::pi - deg)
                                << "the line turns by " << turn << " at " << a[2 * k] << ", "
                                << a[2 * k + 1];
                        }
                    }
                    // Every cusp is drawn as a tip, not rounded off.
                    for (const PlaneVector& q : cusps)
                        EXPECT_TRUE(std::any_of(drawnTips.begin(), drawnTips.end(),
                                                [&](PlaneVector t) {
                                                    return std::hypot(t.x - q.x, t.y - q.y) <= 0.25;
                                                }))
                            << "the cusp at " << q.x << ", " << q.y << " is drawn without a tip";
                }
            }
        }
        ASSERT_EQ(sArt->SetArtUserAttr(shape, kArtSelected, 0), kNoErr);
    }
    EXPECT_GT(tips, 0) << "no turn of the table gives the outline a cusp";
}

TEST_F(VolumeIntegralTest, WithoutAShapeOnlyTheCurveOfFIsDrawn)
{
    Reference();
    Shape(Circle(0, 0, 1), true);
    // Two values read and one that does not parse: the solid between the two, and the message.
    Run({"x", "0,\\foo,2"}, 0);
    EXPECT_EQ(OfColor(kSectionColor).size(), 1u) << "x = 0 has no section";
    EXPECT_EQ(p.commandInputErrors.size(), 1u) << "the item that does not parse";
    // Without a shape only the curve of f itself.
    f.host.SelectNone();
    Run({"x^2", "0,1"}, 0);
    EXPECT_EQ(list.PathCount(), 5);
    EXPECT_EQ(OfColor(kEdgeColor).size(), 1u);
}

TEST_F(VolumeIntegralTest, RefusedInputsDrawNothing)
{
    Reference();
    Shape(Circle(0, 0, 1), true);
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        const char* field;
    };
    const Case cases[] = {
        {"precision 0", {"x", "0,2", "-20", "60", "1.1", "1.1", "0"}, "정밀도: "},
        {"negative precision", {"x", "0,2", "-20", "60", "1.1", "1.1", "-3"}, "정밀도: "},
        {"precision below 1 after truncation",
         {"x", "0,2", "-20", "60", "1.1", "1.1", "0.9"},
         "정밀도: "},
        {"precision past the sample limit",
         {"x", "0,2", "-20", "60", "1.1", "1.1", "100000"},
         "정밀도: "},
        {"scale 0", {"x", "0,2", "-20", "60", "1.1", "1.1", "10", "0"}, "확대 비율: "},
        {"negative scale", {"x", "0,2", "-20", "60", "1.1", "1.1", "10", "-15"}, "확대 비율: "},
        {"an angle not finite", {"x", "0,2", "\\frac{1}{0}"}, "x축 방향 각도: "},
        {"one section", {"x", "1"}, "단면을 그릴 x의 값들: "},
        {"two equal sections", {"x", "2,2"}, "단면을 그릴 x의 값들: "},
        {"no section", {"x", ""}, "단면을 그릴 x의 값들: "},
        {"an empty section", {"x", "0,,2"}, "단면을 그릴 x의 값들: "},
        // Fewer than two values read: the item that does not parse is the one message.
        {"one section read", {"x", "1,\\foo"}, "parameterValue2: "},
        // f defined nowhere between the first and the last section: no solid to draw.
        {"ln of negatives", {"\\ln x", "-2,-1"}, "f(x): 그릴 수 있는 그래프가 없습니다."},
        {"root of negatives", {"\\sqrt{x}", "-3,-1"}, "f(x): 그릴 수 있는 그래프가 없습니다."},
        {"1/0", {"\\frac{1}{0}", "0,1,2"}, "f(x): 그릴 수 있는 그래프가 없습니다."},
        {"root below -1", {"\\sqrt{-1-x^2}", "-5,5"}, "f(x): 그릴 수 있는 그래프가 없습니다."},
    };
    for (const Case& c : cases) {
        for (int32_t commit = 0; commit < 2; ++commit) {
            SCOPED_TRACE(std::string(c.name) + (commit ? " committed" : " preview"));
            const std::size_t arts = f.ArtCount();
            Run(c.texts, commit);
            EXPECT_EQ(list.PathCount(), 0);
            EXPECT_EQ(f.ArtCount(), arts);
            ASSERT_EQ(p.commandInputErrors.size(), 1u);
            EXPECT_EQ(p.commandInputErrors[0].rfind(c.field, 0), 0u) << p.commandInputErrors[0];
        }
    }
}

TEST_F(VolumeIntegralTest, TextsAreReadAsConstantFormulas)
{
    Reference();
    Shape(Circle(0, 0, 1), true);
    Run({"x", "0,2", "-20", "60", "1.1", "1.1", "10"}, 0);
    const int count = list.PathCount();
    std::vector<std::vector<double>> plain;
    for (int i = 0; i < count; ++i)
        plain.emplace_back(list.anchors[i], list.anchors[i] + 2 * list.pointCounts[i]);
    // The same figure from formulas of the same values.
    Run({"x", "\\frac{0}{3},\\sqrt{4}", "-\\frac{40}{2}", "\\frac{180 \\pi}{3 \\pi}",
         "\\frac{11}{10}", "1+\\frac{1}{10}", "\\frac{20}{2}"},
        0);
    ASSERT_EQ(list.PathCount(), count);
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(list.pointCounts[i] * 2, static_cast<int>(plain[i].size()));
        for (std::size_t k = 0; k < plain[i].size(); ++k)
            EXPECT_NEAR(list.anchors[i][k], plain[i][k], 1e-9) << i << " " << k;
    }
    // A precision is a whole number: 10.7 draws nothing and is named, never cut to 10.
    Run({"x", "0,2", "-20", "60", "1.1", "1.1", "10.7"}, 0);
    EXPECT_EQ(list.PathCount(), 0);
    EXPECT_EQ(p.commandInputErrors,
              std::vector<std::string>{"정밀도: 1 이상의 정수를 입력하세요.\n"});
}

TEST_F(VolumeIntegralTest, SamplesThatAreNotFiniteEndAPath)
{
    Reference();
    Shape(Circle(0, 0, 1), true);
    // 1/x at precision 2 on [-1, 1]: the sample at 0 is infinite; the edge curve runs from each
    // end towards the pole, in two paths. sqrt(x) is not defined left of 0: the edge curve
    // covers [0, 1] only, from the apex at the origin.
    Run({"\\frac{1}{x}", "-1,1", "-20", "60", "1.1", "1.1", "2"}, 0);
    EXPECT_TRUE(AllFinite());
    std::vector<int> edges = OfColor(kEdgeColor);
    ASSERT_EQ(edges.size(), 2u);
    const PlaneVector xA = Axis(0), yA = Axis(1);
    EXPECT_NEAR(Anchor(edges[0], 0).x, ox - xA.x - yA.x, 1e-9);
    EXPECT_NEAR(Anchor(edges[1], list.pointCounts[edges[1]] - 1).x, ox + xA.x + yA.x, 1e-9);
    Run({"\\sqrt{x}", "-1,1", "-20", "60", "1.1", "1.1", "4"}, 0);
    EXPECT_TRUE(AllFinite());
    edges = OfColor(kEdgeColor);
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_NEAR(Anchor(edges[0], 0).x, ox, 1e-9);
    EXPECT_NEAR(Anchor(edges[0], 0).y, oy, 1e-9);
    EXPECT_NEAR(Anchor(edges[0], list.pointCounts[edges[0]] - 1).x, ox + xA.x + yA.x, 1e-9);
    // |x| has its corner inserted: one anchor at 0 with both neighbours' directions.
    Run({"\\abs{x}", "-1,1", "-20", "60", "1.1", "1.1", "3"}, 0);
    EXPECT_TRUE(AllFinite());
    EXPECT_EQ(list.pointCounts[OfColor(kEdgeColor)[0]], 5);
}

// 1/x at precision 3 on [-1, 1]: 0 lies between the samples -1/3 and 1/3, and the edge curve
// ends there as at an infinite sample, in two paths of two anchors.
TEST_F(VolumeIntegralTest, APoleBetweenSamplesEndsAPath)
{
    Reference();
    Shape(Circle(0, 0, 1), true);
    Run({"\\frac{1}{x}", "-1,1", "-20", "60", "1.1", "1.1", "3"}, 0);
    EXPECT_TRUE(AllFinite());
    const std::vector<int> edges = OfColor(kEdgeColor);
    ASSERT_EQ(edges.size(), 2u);
    for (const int edge : edges) EXPECT_EQ(list.pointCounts[edge], 2);
}

TEST_F(VolumeIntegralTest, OwnFrameMarkerAndMemory)
{
    Reference();
    Shape(Circle(0, 0, 1), true);
    // A committed run without a frame draws a selected marker along the command's own axes.
    const std::size_t arts = f.ArtCount();
    Run({"x", "0,2"}, 1);
    EXPECT_EQ(f.ArtCount(), arts + 4) << "a group of three segments";
    const PlaneVector xA = Axis(0);
    EXPECT_NEAR(list.anchors[0][2] - list.anchors[0][0], xA.x, 1e-9);
    EXPECT_NEAR(list.anchors[0][3] - list.anchors[0][1], xA.y, 1e-9);
    // With the marker selected too, its magenta segment is no reference and no part of it is the
    // shape: the same figure.
    const int count = list.PathCount();
    std::vector<double> contour(list.anchors[count - 1], list.anchors[count - 1] + 22);
    Run({"x", "0,2"}, 0);
    ASSERT_EQ(list.PathCount(), count);
    EXPECT_EQ(list.anchors[3][0], 100.0);
    for (int k = 0; k < 22; ++k) EXPECT_NEAR(list.anchors[count - 1][k], contour[k], 1e-9);

    // Remembered: with nothing selected the first run keeps its own frame, a second run with
    // other angles draws on it.
    f.host.SelectNone();
    p.memorizeLastCommandAxis = 1;
    p.lastFrame3DValid = 0;
    Run({"x", "0,2"}, 0);
    EXPECT_EQ(p.lastFrame3DValid, 1);
    EXPECT_NEAR(p.lastFrame3D.xAxisDx, xA.x, 1e-9);
    Run({"x", "0,2", "10", "80"}, 0);
    EXPECT_NEAR(list.anchors[0][2] - list.anchors[0][0], xA.x, 1e-9);
}

}  // namespace
