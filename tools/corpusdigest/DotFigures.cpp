#include "DotFigures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <random>
#include <utility>

#include "PathFixtures.h"
#include "commands/PlaneFigureCommands.h"
#include "conictools/ConicGeometry.h"

namespace dotfigures {
namespace {

using fixtures::Anchor;
using fixtures::ClosedPath;
using fixtures::Corner;
using fixtures::OpenPath;
using Point = ArtworkPoint;

constexpr double kPi = std::numbers::pi;

// The handle length of a quarter circle per unit radius, as the plug-in draws its circles.
constexpr double kKappa = 0.5522847498307936;

// The seeded draws of one family.
class Draw {
public:
    explicit Draw(std::uint64_t seed) : random_(seed) {}

    double Uniform(double lo, double hi)
    {
        return std::uniform_real_distribution<double>(lo, hi)(random_);
    }
    // lo to hi inclusive.
    int Whole(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    bool Chance(double p) { return Uniform(0, 1) < p; }
    double Angle() { return Uniform(0, 2 * kPi); }
    // A size between lo and hi, as often below 10 as above 100 when they span both.
    double Size(double lo, double hi) { return std::exp(Uniform(std::log(lo), std::log(hi))); }
    // A place on the page; a third of them on whole points, as drawn with a grid.
    Point Place()
    {
        const Point p{Uniform(0, 1000), Uniform(0, 1000)};
        return Chance(1.0 / 3) ? Point{std::round(p.x), std::round(p.y)} : p;
    }
    std::mt19937_64& Engine() { return random_; }

private:
    std::mt19937_64 random_;
};

Point Add(const Point& p, double dx, double dy) { return {p.x + dx, p.y + dy}; }
// The point t from p in the direction of angle.
Point Along(const Point& p, double angle, double t)
{
    return {p.x + t * std::cos(angle), p.y + t * std::sin(angle)};
}
double Distance(const Point& a, const Point& b) { return std::hypot(b.x - a.x, b.y - a.y); }
double AngleOf(const Point& from, const Point& to)
{
    return std::atan2(to.y - from.y, to.x - from.x);
}
Point At(const Anchor& a) { return {a.x, a.y}; }
// A point lo to hi from p in a random direction (the direction drawn first).
Point Around(Draw& d, const Point& p, double lo, double hi)
{
    const double angle = d.Angle();
    return Along(p, angle, d.Uniform(lo, hi));
}

// A circle as drawn: its true centre and radius, and the anchors of its closed path.
struct DrawnCircle {
    Point centre;
    double radius = 0;
    std::vector<Anchor> anchors;
};

// Four arcs counter-clockwise from the right: anchors right, top, left, bottom, the handles
// kKappa r along the tangents, as the plug-in draws a circle.
DrawnCircle FourArcCircle(const Point& c, double r)
{
    const double k = kKappa * r;
    return {c,
            r,
            {{c.x + r, c.y, c.x + r, c.y - k, c.x + r, c.y + k},
             {c.x, c.y + r, c.x + k, c.y + r, c.x - k, c.y + r},
             {c.x - r, c.y, c.x - r, c.y + k, c.x - r, c.y - k},
             {c.x, c.y - r, c.x - k, c.y - r, c.x + k, c.y - r}}};
}

// The circle tool's twelve 30-degree arcs from c + r u.
DrawnCircle TwelveArcCircle(const Point& c, double r, const Point& u)
{
    const ConicPath path = TwelveArcEllipse(c, u, r, r);
    DrawnCircle circle{c, r, {}};
    for (std::size_t k = 0; k < 12; ++k) {
        circle.anchors.push_back({path.anchors[2 * k], path.anchors[2 * k + 1],
                                  path.inHandles[2 * k], path.inHandles[2 * k + 1],
                                  path.outHandles[2 * k], path.outHandles[2 * k + 1]});
    }
    return circle;
}

// The circle about `centre` through `points` as the triangle command draws it.
DrawnCircle CirclePassingThrough(const Point& centre, double radius,
                                 const std::vector<Point>& points)
{
    std::vector<ArtworkPoint> anchors, in, out;
    CircleThroughPoints(centre, radius, points, &anchors, &in, &out);
    DrawnCircle circle{centre, radius, {}};
    for (std::size_t k = 0; k < anchors.size(); ++k)
        circle.anchors.push_back(
            {anchors[k].x, anchors[k].y, in[k].x, in[k].y, out[k].x, out[k].y});
    return circle;
}

// The three ways the plug-in draws a circle.
enum class CircleKind { kFourArcs, kTwelveArcs, kThroughPoints };

CircleKind AnyKind(Draw& d) { return static_cast<CircleKind>(d.Whole(0, 2)); }

// A circle of the kind about c: twelve arcs from a random direction half the time; through three
// random points of it.
DrawnCircle MakeCircle(Draw& d, CircleKind kind, const Point& c, double r)
{
    switch (kind) {
        case CircleKind::kFourArcs:
            return FourArcCircle(c, r);
        case CircleKind::kTwelveArcs: {
            const double a = d.Chance(0.5) ? 0.0 : d.Angle();
            return TwelveArcCircle(c, r, {std::cos(a), std::sin(a)});
        }
        case CircleKind::kThroughPoints:
            break;
    }
    return CirclePassingThrough(
        c, r, {Along(c, d.Angle(), r), Along(c, d.Angle(), r), Along(c, d.Angle(), r)});
}

// A circle of any kind and size anywhere on the page; on a grid (whole centre and radius) when
// the centre is.
DrawnCircle AnyCircle(Draw& d, CircleKind kind)
{
    const Point c = d.Place();
    double r = d.Size(1, 1500);
    if (c.x == std::round(c.x) && c.y == std::round(c.y)) r = std::round(r);
    return MakeCircle(d, kind, c, r);
}

PathGeometry Closed(const DrawnCircle& c) { return ClosedPath(c.anchors); }

// The anchor i of a circle (taken round).
Point AnchorOf(const DrawnCircle& c, int i)
{
    const int n = static_cast<int>(c.anchors.size());
    return At(c.anchors[static_cast<std::size_t>(((i % n) + n) % n)]);
}
int AnyAnchor(Draw& d, const DrawnCircle& c)
{
    return d.Whole(0, static_cast<int>(c.anchors.size()) - 1);
}
// The direction of the circle's tangent at its anchor i: along its out handle.
double TangentAt(const DrawnCircle& c, int i)
{
    const Anchor& a = c.anchors[static_cast<std::size_t>(i)];
    return std::atan2(a.outY - a.y, a.outX - a.x);
}

// A straight line from a to b as the plug-in draws one (its handles on its anchors), now and
// then with its handles at the thirds, as a line drawn by other means.
PathGeometry Line(Draw& d, const Point& a, const Point& b)
{
    if (d.Chance(0.15)) return OpenPath(fixtures::Thirds({{a.x, a.y}, {b.x, b.y}}));
    return OpenPath({Corner(a.x, a.y), Corner(b.x, b.y)});
}

// A line through p at the angle: p inside it, or one of its ends a third of the time.
PathGeometry LineThrough(Draw& d, const Point& p, double angle, double reach)
{
    const double before = d.Chance(1.0 / 3) ? 0.0 : d.Uniform(0.2, 2) * reach;
    const double after = d.Uniform(0.2, 2) * reach;
    if (before == 0)
        return d.Chance(0.5) ? Line(d, p, Along(p, angle, after))
                             : Line(d, Along(p, angle, after), p);
    return Line(d, Along(p, angle + kPi, before), Along(p, angle, after));
}

// The polygon through the points: one closed path, or its sides as separate lines now and then.
void AddPolygon(Draw& d, const std::vector<Point>& corners, std::vector<PathGeometry>& paths)
{
    if (d.Chance(0.8)) {
        std::vector<Anchor> anchors;
        for (const Point& p : corners) anchors.push_back(Corner(p.x, p.y));
        paths.push_back(ClosedPath(anchors));
        return;
    }
    for (std::size_t k = 0; k < corners.size(); ++k)
        paths.push_back(Line(d, corners[k], corners[(k + 1) % corners.size()]));
}

// Anchors turned by angle about the origin and moved to `to`.
std::vector<Anchor> Placed(std::vector<Anchor> anchors, double angle, const Point& to)
{
    const double c = std::cos(angle), s = std::sin(angle);
    const auto move = [&](double& x, double& y) {
        const double px = x, py = y;
        x = to.x + c * px - s * py;
        y = to.y + s * px + c * py;
    };
    for (Anchor& a : anchors) {
        move(a.x, a.y);
        move(a.inX, a.inY);
        move(a.outX, a.outY);
    }
    return anchors;
}

// The figure, its paths in the order drawn or the other way round: which path comes first
// decides the pairs of the search.
void Keep(Draw& d, std::vector<Figure>& out, const char* family, std::vector<PathGeometry> paths)
{
    if (d.Chance(0.5)) std::reverse(paths.begin(), paths.end());
    out.push_back({family, std::move(paths)});
}

// ---- The families

// A circle with its diameters along the axes, from anchor to anchor or past them; its four radii
// to the axis points; or a diameter between two of its own opposite anchors.
void Diameters(std::vector<Figure>& out)
{
    Draw d(0xd0751001u);
    for (int k = 0; k < 160; ++k) {
        const DrawnCircle c = AnyCircle(d, static_cast<CircleKind>(k % 3));
        const Point o = c.centre;
        const double r = c.radius;
        std::vector<PathGeometry> paths;
        paths.push_back(Closed(c));
        switch (k / 3 % 4) {
            case 0:
                paths.push_back(Line(d, {o.x - r, o.y}, {o.x + r, o.y}));
                paths.push_back(Line(d, {o.x, o.y - r}, {o.x, o.y + r}));
                break;
            case 1: {
                const double e = d.Uniform(0.05, 1) * r;
                paths.push_back(Line(d, {o.x - r - e, o.y}, {o.x + r + e, o.y}));
                paths.push_back(Line(d, {o.x, o.y + r + e}, {o.x, o.y - r - e}));
                break;
            }
            case 2:
                for (const Point p : {Point{o.x + r, o.y}, Point{o.x, o.y + r}, Point{o.x - r, o.y},
                                      Point{o.x, o.y - r}})
                    paths.push_back(Line(d, o, p));
                break;
            default: {
                const int n = static_cast<int>(c.anchors.size());
                const int i = AnyAnchor(d, c);
                const Point a = AnchorOf(c, i), b = d.Chance(0.5)
                                                        ? AnchorOf(c, i + n / 2)
                                                        : Point{2 * o.x - a.x, 2 * o.y - a.y};
                paths.push_back(Line(d, a, b));
                break;
            }
        }
        Keep(d, out, "diameters", std::move(paths));
    }
}

// A circle with one to three lines, each through one of its anchors at a random angle (the
// anchor inside the line or at its end), or a straight path with a corner on the anchor.
void AnchorLines(std::vector<Figure>& out)
{
    Draw d(0xd0751002u);
    for (int k = 0; k < 320; ++k) {
        const DrawnCircle c = AnyCircle(d, AnyKind(d));
        std::vector<PathGeometry> paths;
        paths.push_back(Closed(c));
        for (int lines = d.Whole(1, 3); lines > 0; --lines) {
            const Point p = AnchorOf(c, AnyAnchor(d, c));
            const double angle = d.Angle();
            if (d.Chance(0.1)) {
                const Point a = Along(p, angle + kPi, d.Uniform(0.2, 2) * c.radius);
                const Point b = Along(p, angle, d.Uniform(0.2, 2) * c.radius);
                paths.push_back(OpenPath({Corner(a.x, a.y), Corner(p.x, p.y), Corner(b.x, b.y)}));
            } else {
                paths.push_back(LineThrough(d, p, angle, c.radius));
            }
        }
        Keep(d, out, "anchor-lines", std::move(paths));
    }
}

// A circle with chords between its anchors (ending there or drawn past them), or the polygon
// through all its anchors.
void AnchorChords(std::vector<Figure>& out)
{
    Draw d(0xd0751003u);
    for (int k = 0; k < 200; ++k) {
        const DrawnCircle c = AnyCircle(d, AnyKind(d));
        std::vector<PathGeometry> paths;
        paths.push_back(Closed(c));
        if (k % 5 == 4) {
            std::vector<Point> corners;
            for (const Anchor& a : c.anchors) corners.push_back(At(a));
            AddPolygon(d, corners, paths);
        } else {
            for (int chords = d.Whole(1, 3); chords > 0; --chords) {
                const int i = AnyAnchor(d, c);
                const int j = i + d.Whole(1, static_cast<int>(c.anchors.size()) - 1);
                const Point a = AnchorOf(c, i), b = AnchorOf(c, j);
                if (d.Chance(0.3)) {
                    const double angle = AngleOf(a, b), e = d.Uniform(0.05, 1) * c.radius;
                    paths.push_back(Line(d, Along(a, angle + kPi, e), Along(b, angle, e)));
                } else {
                    paths.push_back(Line(d, a, b));
                }
            }
        }
        Keep(d, out, "anchor-chords", std::move(paths));
    }
}

// A circle with tangents: at an anchor (along its handles), at a point between anchors, the two
// tangents from a point outside, or the tangent at an anchor with another line through it.
void Tangents(std::vector<Figure>& out)
{
    Draw d(0xd0751004u);
    for (int k = 0; k < 260; ++k) {
        const DrawnCircle c = AnyCircle(d, static_cast<CircleKind>(k % 3));
        const Point o = c.centre;
        const double r = c.radius;
        std::vector<PathGeometry> paths;
        paths.push_back(Closed(c));
        switch (k / 3 % 4) {
            case 0: {
                const int i = AnyAnchor(d, c);
                paths.push_back(LineThrough(d, AnchorOf(c, i), TangentAt(c, i), r));
                break;
            }
            case 1: {
                const double a = d.Angle();
                paths.push_back(LineThrough(d, Along(o, a, r), a + kPi / 2, r));
                break;
            }
            case 2: {
                const double a = d.Angle(), far = d.Uniform(1.05, 5) * r;
                const Point p = Along(o, a, far);
                const double spread = std::acos(r / far);
                for (const double side : {-1.0, 1.0}) {
                    const Point touch = Along(o, a + side * spread, r);
                    const double beyond = d.Chance(0.3) ? 0.0 : d.Uniform(0.1, 1) * r;
                    paths.push_back(Line(d, p, Along(touch, AngleOf(p, touch), beyond)));
                }
                break;
            }
            default: {
                const int i = AnyAnchor(d, c);
                const Point p = AnchorOf(c, i);
                paths.push_back(LineThrough(d, p, TangentAt(c, i), r));
                paths.push_back(LineThrough(d, p, d.Angle(), r));
                break;
            }
        }
        Keep(d, out, "tangents", std::move(paths));
    }
}

// Two circles: crossing; touching from outside or inside, at a random angle, or along an axis
// at anchors of both four-arc circles; four-arc circles crossing at anchors of both; one centred
// on the other's anchor; about one centre; one circle drawn two ways.
void TwoCircles(std::vector<Figure>& out)
{
    Draw d(0xd0751005u);
    for (int k = 0; k < 260; ++k) {
        // Where the figure is about the anchors of four-arc circles, the first is one.
        const bool atAnchors = k % 8 == 2 || k % 8 == 4;
        const CircleKind drawn = AnyKind(d), second = AnyKind(d);
        const CircleKind first = atAnchors ? CircleKind::kFourArcs : drawn;
        const DrawnCircle a = AnyCircle(d, first);
        const Point o = a.centre;
        const double r = a.radius;
        const double r2 = d.Size(0.1, 2) * r, angle = d.Angle();
        std::vector<PathGeometry> paths;
        paths.push_back(Closed(a));
        switch (k % 8) {
            case 0:
                paths.push_back(Closed(MakeCircle(
                    d, second, Along(o, angle, d.Uniform(std::abs(r - r2), r + r2)), r2)));
                break;
            case 1:
                paths.push_back(Closed(MakeCircle(d, second, Along(o, angle, r + r2), r2)));
                break;
            case 2: {
                const Point axis[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
                const Point u = axis[d.Whole(0, 3)];
                const double far = d.Chance(0.5) ? r + r2 : r - r2;
                paths.push_back(Closed(FourArcCircle(Add(o, far * u.x, far * u.y), r2)));
                break;
            }
            case 3:
                paths.push_back(
                    Closed(MakeCircle(d, second, Along(o, angle, std::abs(r - r2)), r2)));
                break;
            case 4:
                paths.push_back(Closed(FourArcCircle(Add(o, r, r), r)));
                break;
            case 5:
                paths.push_back(Closed(MakeCircle(d, second, AnchorOf(a, AnyAnchor(d, a)), r2)));
                break;
            case 6:
                paths.push_back(Closed(
                    MakeCircle(d, second, o, d.Chance(0.5) ? r2 : r * (1 + d.Size(1e-9, 0.1)))));
                break;
            default:
                paths.push_back(
                    Closed(MakeCircle(d,
                                      first == CircleKind::kFourArcs ? CircleKind::kTwelveArcs
                                                                     : CircleKind::kFourArcs,
                                      o, r)));
                break;
        }
        Keep(d, out, "two-circles", std::move(paths));
    }
}

// A circle with a polygon whose corners lie on the true circle, some of them on its anchors; a
// regular polygon in it; or a regular polygon about it, its sides tangent to it.
void PolygonsOnCircles(std::vector<Figure>& out)
{
    Draw d(0xd0751006u);
    for (int k = 0; k < 200; ++k) {
        const DrawnCircle c = AnyCircle(d, AnyKind(d));
        const Point o = c.centre;
        const double r = c.radius;
        const int n = d.Whole(3, 8);
        std::vector<PathGeometry> paths;
        paths.push_back(Closed(c));
        std::vector<Point> corners;
        if (k % 3 == 0) {
            std::vector<double> angles;
            for (int j = 0; j < n; ++j) angles.push_back(d.Angle());
            std::sort(angles.begin(), angles.end());
            const auto same = [](const Point& u, const Point& v) {
                return u.x == v.x && u.y == v.y;
            };
            for (const double a : angles) {
                Point p = Along(o, a, r);
                if (d.Chance(0.3)) {
                    // The circle's anchor nearest the corner, unless the corner before or the
                    // first corner is on it already.
                    const Point q = At(*std::min_element(
                        c.anchors.begin(), c.anchors.end(), [&](const Anchor& u, const Anchor& v) {
                            return Distance(At(u), p) < Distance(At(v), p);
                        }));
                    if (corners.empty() || (!same(q, corners.back()) && !same(q, corners[0])))
                        p = q;
                }
                corners.push_back(p);
            }
        } else {
            const double turn = d.Angle();
            const double far = k % 3 == 1 ? r : r / std::cos(kPi / n);
            for (int j = 0; j < n; ++j) corners.push_back(Along(o, turn + 2 * kPi * j / n, far));
        }
        AddPolygon(d, corners, paths);
        Keep(d, out, "polygons-on-circles", std::move(paths));
    }
}

// A triangle (three lines or one closed path) with the circle through its corners and the lines
// from its centre to them, the circle touching its sides, or both, as the triangle command draws
// them.
void TriangleCircles(std::vector<Figure>& out)
{
    Draw d(0xd0751007u);
    for (int k = 0; k < 200; ++k) {
        const Point v0 = d.Place();
        const double size = d.Size(5, 600);
        Point v1 = Along(v0, d.Angle(), size), v2 = Around(d, v0, 0.3 * size, size);
        // A triangle too flat for the command's circles is drawn again.
        while (std::abs((v1.x - v0.x) * (v2.y - v0.y) - (v1.y - v0.y) * (v2.x - v0.x)) <
               0.05 * size * size) {
            v1 = Along(v0, d.Angle(), size);
            v2 = Around(d, v0, 0.3 * size, size);
        }
        std::vector<PathGeometry> paths;
        AddPolygon(d, {v0, v1, v2}, paths);
        if (k % 3 != 1) {
            Point u;
            Circumcentre(v0, v1, v2, &u);
            paths.push_back(Closed(CirclePassingThrough(u, Distance(u, v0), {v0, v1, v2})));
            if (d.Chance(0.5))
                for (const Point& v : {v0, v1, v2}) paths.push_back(Line(d, u, v));
        }
        if (k % 3 != 0) {
            const double a = Distance(v1, v2), b = Distance(v2, v0), c = Distance(v0, v1);
            const double s = a + b + c;
            const Point in{(a * v0.x + b * v1.x + c * v2.x) / s,
                           (a * v0.y + b * v1.y + c * v2.y) / s};
            std::vector<Point> feet;
            for (const auto& [p, q] : {std::pair{v0, v1}, std::pair{v1, v2}, std::pair{v2, v0}}) {
                const double dx = q.x - p.x, dy = q.y - p.y;
                const double t = ((in.x - p.x) * dx + (in.y - p.y) * dy) / (dx * dx + dy * dy);
                feet.push_back({p.x + t * dx, p.y + t * dy});
            }
            paths.push_back(Closed(CirclePassingThrough(in, Distance(in, feet[0]), feet)));
        }
        Keep(d, out, "triangle-circles", std::move(paths));
    }
}

// An open arc of two or more arcs of a circle, crossed at an inner anchor: by a line at a random
// angle, by the tangent there, by the radius to it or the diameter through it, or by the arc of
// another circle through it.
void OpenArcs(std::vector<Figure>& out)
{
    Draw d(0xd0751008u);
    for (int k = 0; k < 200; ++k) {
        const DrawnCircle c =
            AnyCircle(d, d.Chance(0.5) ? CircleKind::kFourArcs : CircleKind::kTwelveArcs);
        const int n = static_cast<int>(c.anchors.size());
        const int first = AnyAnchor(d, c), arcs = d.Whole(2, n == 4 ? 4 : 7);
        std::vector<Anchor> arc;
        for (int j = 0; j <= arcs; ++j)
            arc.push_back(c.anchors[static_cast<std::size_t>((first + j) % n)]);
        const int inner = (first + d.Whole(1, arcs - 1)) % n;
        const Point p = AnchorOf(c, inner);
        std::vector<PathGeometry> paths;
        paths.push_back(OpenPath(arc));
        switch (k % 4) {
            case 0:
                paths.push_back(LineThrough(d, p, d.Angle(), c.radius));
                break;
            case 1:
                paths.push_back(LineThrough(d, p, TangentAt(c, inner), c.radius));
                break;
            case 2:
                paths.push_back(d.Chance(0.5) ? Line(d, c.centre, p)
                                              : LineThrough(d, p, AngleOf(p, c.centre), c.radius));
                break;
            default: {
                const Point o = Around(d, p, 0.3 * c.radius, 3 * c.radius);
                paths.push_back(Closed(MakeCircle(d, AnyKind(d), o, Distance(o, p))));
                break;
            }
        }
        Keep(d, out, "open-arcs", std::move(paths));
    }
}

// A rounded rectangle (straight sides, quarter arcs at the corners) crossed at the anchors where
// a side meets an arc: by lines at random angles, by the line square to the side there (along
// the arc's radius), by the line along the side, by lines between two such anchors that are not
// neighbours, by a circle about one of them.
void RoundedRectangles(std::vector<Figure>& out)
{
    Draw d(0xd0751009u);
    for (int k = 0; k < 200; ++k) {
        const Point p = d.Place();
        const double w = d.Size(4, 800), h = d.Size(0.2, 5) * w;
        const double q = d.Uniform(0.05, 0.45) * std::min(w, h), m = kKappa * q;
        const double x0 = p.x, y0 = p.y, x1 = p.x + w, y1 = p.y + h;
        // Counter-clockwise from the bottom side; each anchor has one handle on itself (the
        // straight side) and one along the arc.
        const std::vector<Anchor> anchors{
            {x0 + q, y0, x0 + q - m, y0, x0 + q, y0}, {x1 - q, y0, x1 - q, y0, x1 - q + m, y0},
            {x1, y0 + q, x1, y0 + q - m, x1, y0 + q}, {x1, y1 - q, x1, y1 - q, x1, y1 - q + m},
            {x1 - q, y1, x1 - q + m, y1, x1 - q, y1}, {x0 + q, y1, x0 + q, y1, x0 + q - m, y1},
            {x0, y1 - q, x0, y1 - q + m, x0, y1 - q}, {x0, y0 + q, x0, y0 + q, x0, y0 + q - m}};
        std::vector<PathGeometry> paths;
        paths.push_back(ClosedPath(anchors));
        const double reach = std::max(w, h);
        for (int crossers = d.Whole(1, 2); crossers > 0; --crossers) {
            const int i = d.Whole(0, 7);
            const Anchor& a = anchors[static_cast<std::size_t>(i)];
            const Point at = At(a);
            // Anchors 2j and 2j + 1 are the ends of one straight side.
            const int side = i % 2 == 0 ? i + 1 : i - 1;
            const double along = AngleOf(at, At(anchors[static_cast<std::size_t>(side)]));
            switch (d.Whole(0, 4)) {
                case 0:
                    paths.push_back(LineThrough(d, at, d.Angle(), reach));
                    break;
                case 1:
                    paths.push_back(LineThrough(d, at, along + kPi / 2, reach));
                    break;
                case 2: {
                    const Point b = At(anchors[static_cast<std::size_t>(side)]);
                    const double e = d.Uniform(0, 0.5) * reach;
                    paths.push_back(Line(d, Along(at, along + kPi, e), Along(b, along, e)));
                    break;
                }
                case 3:
                    paths.push_back(Line(
                        d, at, At(anchors[static_cast<std::size_t>((i + d.Whole(2, 6)) % 8)])));
                    break;
                default:
                    paths.push_back(Closed(FourArcCircle(at, d.Uniform(0.2, 2) * q)));
                    break;
            }
        }
        Keep(d, out, "rounded-rectangles", std::move(paths));
    }
}

// Paths of two to four anchors that cross themselves: a cubic with a loop, a bow tie of lines,
// a figure eight through its middle anchor twice, two cubics between the same two anchors that
// cross, and random paths with long handles (of four anchors, the last beyond the first chord);
// a line across some of them.
void SelfCrossing(std::vector<Figure>& out)
{
    Draw d(0xd075100au);
    for (int k = 0; k < 300; ++k) {
        const double s = d.Size(2, 400), turn = d.Angle();
        const Point to = d.Place();
        bool closed = false;
        std::vector<Anchor> shape;
        switch (k % 5) {
            case 0: {
                // Handles that reach past each other's anchor: the control polygon crosses
                // itself and the curve makes a loop.
                const double a = d.Uniform(1.2, 2) * s, b = d.Uniform(1.2, 2) * s;
                const double h = d.Uniform(0.3, 1.5) * s, h2 = d.Uniform(0.7, 1.3) * h;
                const double end = d.Uniform(-0.2, 0.2) * s;
                shape = {{0, 0, 0, 0, a, h}, {s, end, s - b, h2, s, end}};
                break;
            }
            case 1: {
                const double hx = d.Uniform(0.3, 1) * s;
                shape =
                    fixtures::Corners({{0, 0}, {s, hx}, {s, d.Uniform(-0.2, 0.2) * s}, {0, hx}});
                closed = d.Chance(0.5);
                break;
            }
            case 2: {
                const double hy = d.Uniform(0.3, 0.8) * s, m = d.Uniform(0.1, 0.5) * s;
                shape = {{-s, 0, -s, -hy, -s, hy},
                         {0, 0, -m, m, m, -m},
                         {s, 0, s, -hy, s, hy},
                         {0, 0, m, m, -m, -m}};
                closed = true;
                break;
            }
            case 3: {
                const double h1 = d.Uniform(0.3, 1) * s, h2 = d.Uniform(0.3, 1) * s;
                shape = {{0, 0, s / 3, -h2, s / 3, h1}, {s, 0, 2 * s / 3, -h1, 2 * s / 3, h2}};
                closed = true;
                break;
            }
            default: {
                const int count = d.Whole(2, 4);
                for (int j = 0; j < count; ++j) {
                    const double x = d.Uniform(0, s), y = d.Uniform(0, s);
                    if (d.Chance(0.25)) {
                        shape.push_back(Corner(x, y));
                    } else {
                        const double a = d.Angle(), h = d.Uniform(0.3, 2) * s;
                        shape.push_back({x, y, x - h * std::cos(a), y - h * std::sin(a),
                                         x + h * std::cos(a), y + h * std::sin(a)});
                    }
                }
                if (count == 4) {
                    // The last anchor beyond the first chord, seen from the anchor before it.
                    const Anchor &first = shape[0], &second = shape[1], &third = shape[2];
                    const double u = d.Uniform(0.2, 0.8), f = d.Uniform(1.2, 2);
                    const double dx = first.x + u * (second.x - first.x) - third.x;
                    const double dy = first.y + u * (second.y - first.y) - third.y;
                    Anchor& last = shape[3];
                    const double mx = third.x + f * dx - last.x, my = third.y + f * dy - last.y;
                    for (double* v : {&last.x, &last.inX, &last.outX}) *v += mx;
                    for (double* v : {&last.y, &last.inY, &last.outY}) *v += my;
                }
                closed = d.Chance(0.3);
                break;
            }
        }
        shape = Placed(shape, turn, to);
        std::vector<PathGeometry> paths;
        paths.push_back(closed ? ClosedPath(shape) : OpenPath(shape));
        if (d.Chance(0.3)) paths.push_back(LineThrough(d, At(shape[0]), d.Angle(), s));
        Keep(d, out, "self-crossing", std::move(paths));
    }
}

// A line closed on itself (a closed path of two anchors, out along the line and back) with a
// circle: crossing it, between two of its anchors, from one of its anchors out, along its
// tangent at an anchor; or with another line and a circle crossing it.
void ClosedLines(std::vector<Figure>& out)
{
    Draw d(0xd075100bu);
    for (int k = 0; k < 150; ++k) {
        const DrawnCircle c = AnyCircle(d, AnyKind(d));
        const double r = c.radius;
        Point a, b;
        switch (k % 5) {
            case 0:
            case 4:
                a = Around(d, c.centre, 0, 2 * r);
                b = Around(d, a, 0.5 * r, 3 * r);
                break;
            case 1: {
                const int i = AnyAnchor(d, c);
                a = AnchorOf(c, i);
                b = AnchorOf(c, i + d.Whole(1, static_cast<int>(c.anchors.size()) - 1));
                break;
            }
            case 2:
                a = AnchorOf(c, AnyAnchor(d, c));
                b = Around(d, a, 0.2 * r, 3 * r);
                break;
            default: {
                const int i = AnyAnchor(d, c);
                a = AnchorOf(c, i);
                const double angle = TangentAt(c, i) + (d.Chance(0.5) ? 0 : kPi);
                b = Along(a, angle, d.Uniform(0.2, 2) * r);
                break;
            }
        }
        std::vector<Anchor> line{Corner(a.x, a.y), Corner(b.x, b.y)};
        if (d.Chance(0.2)) {
            // Handles at the thirds, both ways.
            line[0].outX = line[0].inX = a.x + (b.x - a.x) / 3;
            line[0].outY = line[0].inY = a.y + (b.y - a.y) / 3;
            line[1].inX = line[1].outX = b.x + (a.x - b.x) / 3;
            line[1].inY = line[1].outY = b.y + (a.y - b.y) / 3;
        }
        std::vector<PathGeometry> paths;
        paths.push_back(ClosedPath(line));
        paths.push_back(Closed(c));
        if (k % 5 == 4) {
            const Point m{(a.x + b.x) / 2, (a.y + b.y) / 2};
            const Point through = d.Chance(0.5) ? m : a;
            paths.push_back(LineThrough(d, through, d.Angle(), r));
        }
        Keep(d, out, "closed-lines", std::move(paths));
    }
}

// A flag drawn out and back (an open path A, B, A; straight, or one cubic out and the same cubic
// back) crossing a circle: anywhere, turning on one of its anchors, from its centre out through
// an anchor, or across it through two anchors; with a second flag now and then.
void Flags(std::vector<Figure>& out)
{
    Draw d(0xd075100cu);
    const auto flag = [&](const Point& a, const Point& b) {
        if (d.Chance(0.75)) return OpenPath({Corner(a.x, a.y), Corner(b.x, b.y), Corner(a.x, a.y)});
        const double length = Distance(a, b), angle = AngleOf(a, b);
        const double out = angle + d.Uniform(-1, 1), back = angle + kPi + d.Uniform(-1, 1);
        const double outLength = d.Uniform(0.2, 0.6) * length;
        const double backLength = d.Uniform(0.2, 0.6) * length;
        const Point h1 = Along(a, out, outLength), h2 = Along(b, back, backLength);
        return OpenPath({{a.x, a.y, a.x, a.y, h1.x, h1.y},
                         {b.x, b.y, h2.x, h2.y, h2.x, h2.y},
                         {a.x, a.y, h1.x, h1.y, a.x, a.y}});
    };
    for (int k = 0; k < 150; ++k) {
        const DrawnCircle c = AnyCircle(d, AnyKind(d));
        const double r = c.radius;
        Point a, b;
        switch (k % 4) {
            case 0:
                a = Around(d, c.centre, 0, 2 * r);
                b = Around(d, a, 0.5 * r, 3 * r);
                break;
            case 1:
                b = AnchorOf(c, AnyAnchor(d, c));
                a = Around(d, b, 0.2 * r, 2 * r);
                break;
            case 2: {
                const Point p = AnchorOf(c, AnyAnchor(d, c));
                a = c.centre;
                b = Along(a, AngleOf(a, p), d.Uniform(1.05, 2) * r);
                break;
            }
            default: {
                const int i = AnyAnchor(d, c);
                const Point p = AnchorOf(c, i), q = AnchorOf(c, i + d.Whole(1, 3));
                const double angle = AngleOf(p, q), e = d.Uniform(0.05, 1) * r;
                a = Along(p, angle + kPi, e);
                b = Along(q, angle, e);
                break;
            }
        }
        std::vector<PathGeometry> paths;
        paths.push_back(flag(a, b));
        paths.push_back(Closed(c));
        if (d.Chance(0.25)) {
            const Point p = Around(d, c.centre, 0, 2 * r), q = Around(d, c.centre, 0, 2 * r);
            paths.push_back(flag(p, q));
        }
        Keep(d, out, "flags", std::move(paths));
    }
}

// Five random walks of ten cubics in a box of 200 pt, a circle among them now and then.
void Walks(std::vector<Figure>& out)
{
    Draw d(0xd075100du);
    for (int k = 0; k < 60; ++k) {
        std::vector<PathGeometry> paths = fixtures::RandomWalks(0xd0752000u + k, 5, 200);
        if (k % 5 == 0) {
            const CircleKind kind = AnyKind(d);
            const Point c{d.Uniform(0, 200), d.Uniform(0, 200)};
            paths.push_back(Closed(MakeCircle(d, kind, c, d.Uniform(10, 100))));
        }
        Keep(d, out, "random-walks", std::move(paths));
    }
}

}  // namespace

std::vector<Figure> DotFigures()
{
    std::vector<Figure> figures;
    Diameters(figures);
    AnchorLines(figures);
    AnchorChords(figures);
    Tangents(figures);
    TwoCircles(figures);
    PolygonsOnCircles(figures);
    TriangleCircles(figures);
    OpenArcs(figures);
    RoundedRectangles(figures);
    SelfCrossing(figures);
    ClosedLines(figures);
    Flags(figures);
    Walks(figures);
    return figures;
}

}  // namespace dotfigures
