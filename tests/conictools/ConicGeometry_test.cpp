// The conic figures as Bezier paths: circles and ellipses of twelve arcs, the parabola arc, the
// hyperbola's samples and branches, and the half-axes of an ellipse or hyperbola through a point.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "conictools/ConicGeometry.h"

namespace {

ArtworkPoint Anchor(const ConicPath& path, int k)
{
    return {path.anchors[2 * k], path.anchors[2 * k + 1]};
}
ArtworkPoint In(const ConicPath& path, int k)
{
    return {path.inHandles[2 * k], path.inHandles[2 * k + 1]};
}
ArtworkPoint Out(const ConicPath& path, int k)
{
    return {path.outHandles[2 * k], path.outHandles[2 * k + 1]};
}

// The point at Bezier parameter s of the piece from anchor k to anchor k + 1.
ArtworkPoint PieceAt(const ConicPath& path, int k, double s)
{
    const ArtworkPoint p0 = Anchor(path, k), p1 = Out(path, k), p2 = In(path, k + 1),
                       p3 = Anchor(path, k + 1);
    const double r = 1 - s;
    return {r * r * r * p0.x + 3 * r * r * s * p1.x + 3 * r * s * s * p2.x + s * s * s * p3.x,
            r * r * r * p0.y + 3 * r * r * s * p1.y + 3 * r * s * s * p2.y + s * s * s * p3.y};
}

double Distance(const ArtworkPoint& a, const ArtworkPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Three picks to a circumcentre: the right angle's hypotenuse midpoint, a far triangle, and
// collinear or coinciding picks that define no circle.
TEST(ConicGeometry, Circumcentre)
{
    ArtworkPoint c{-1, -1};
    ASSERT_TRUE(Circumcentre({0, 0}, {10, 0}, {0, 10}, &c));
    EXPECT_DOUBLE_EQ(c.x, 5.0);
    EXPECT_DOUBLE_EQ(c.y, 5.0);
    ASSERT_TRUE(Circumcentre({1000, 1000}, {1003, 1004}, {1000, 1010}, &c));
    EXPECT_NEAR(Distance(c, {1000, 1000}), Distance(c, {1003, 1004}), 1e-9);
    EXPECT_NEAR(Distance(c, {1000, 1000}), Distance(c, {1000, 1010}), 1e-9);

    const ArtworkPoint none[][3] = {{{0, 0}, {1, 1}, {2, 2}},
                                    {{0, 0}, {0, 0}, {3, 4}},
                                    {{5, 5}, {5, 5}, {5, 5}},
                                    {{0, 0}, {1e-5, 0}, {0, 1e-5}}};  // cross product 1e-10
    for (const auto& p : none) {
        ArtworkPoint kept{7, 7};
        EXPECT_FALSE(Circumcentre(p[0], p[1], p[2], &kept));
        EXPECT_EQ(kept.x, 7.0);
    }
}

// The circle on the diameter (0, 0), (10, 0): twelve anchors counter-clockwise from (10, 0) in
// 30-degree steps, every handle on the tangent at 4/3 tan(7.5 deg) r from its anchor, and each
// arc within 1e-5 r of the circle.
TEST(ConicGeometry, TwelveArcCircle)
{
    const ConicPath circle = TwelveArcEllipse({5, 0}, {1, 0}, 5, 5);
    ASSERT_EQ(circle.PointCount(), 12);
    EXPECT_DOUBLE_EQ(ConicArcKappa(), 0.1755366634498611);
    EXPECT_EQ(Anchor(circle, 0).x, 10.0);
    EXPECT_EQ(Anchor(circle, 0).y, 0.0);
    EXPECT_EQ(In(circle, 0).x, 10.0);
    EXPECT_DOUBLE_EQ(In(circle, 0).y, -0.8776833172493055);
    for (int k = 0; k < 12; ++k) {
        const double angle = k * M_PI / 6;
        EXPECT_NEAR(Anchor(circle, k).x, 5 + 5 * std::cos(angle), 1e-12) << k;
        EXPECT_NEAR(Anchor(circle, k).y, 5 * std::sin(angle), 1e-12) << k;
        // The out-handle leads counter-clockwise, the in-handle comes from clockwise.
        const ArtworkPoint t{-std::sin(angle), std::cos(angle)};
        const ArtworkPoint out = Out(circle, k), in = In(circle, k), a = Anchor(circle, k);
        EXPECT_NEAR((out.x - a.x) * t.x + (out.y - a.y) * t.y, 5 * ConicArcKappa(), 1e-12);
        EXPECT_NEAR((in.x - a.x) * t.x + (in.y - a.y) * t.y, -5 * ConicArcKappa(), 1e-12);
        for (double s = 0.125; s < 1; s += 0.125) {
            EXPECT_NEAR(Distance(PieceAt(circle, k % 11, s), {5, 0}), 5.0, 5e-5) << k << " " << s;
        }
    }
    // The quarter turns are exact.
    EXPECT_EQ(Anchor(circle, 3).x, 5.0);
    EXPECT_EQ(Anchor(circle, 3).y, 5.0);
    EXPECT_EQ(Anchor(circle, 6).x, 0.0);
}

// An ellipse is the circle under the affine map of its axes: anchor 0 at C + a u, and a tilted
// frame keeps every sample on x^2/a^2 + y^2/b^2 = 1 within the arcs' error.
TEST(ConicGeometry, TwelveArcEllipseOnATiltedFrame)
{
    const ArtworkPoint c{3, -2};
    const ArtworkPoint u{0.6, 0.8};
    const ConicPath e = TwelveArcEllipse(c, u, 5, 4);
    EXPECT_DOUBLE_EQ(Anchor(e, 0).x, 6.0);
    EXPECT_DOUBLE_EQ(Anchor(e, 0).y, 2.0);
    for (int k = 0; k < 11; ++k) {
        for (double s = 0; s <= 1; s += 0.25) {
            const ArtworkPoint p = PieceAt(e, k, s);
            const double X = (p.x - c.x) * u.x + (p.y - c.y) * u.y;
            const double Y = -(p.x - c.x) * u.y + (p.y - c.y) * u.x;
            EXPECT_NEAR(X * X / 25 + Y * Y / 16, 1.0, 1e-5) << k << " " << s;
        }
    }
}

// Focus (0, 1), vertex (0, 0) and parameter 4: the foot (0, -1), d = 2, the anchors (-4, 4),
// (0, 0), (4, 4) with the exact handles, and every point of both pieces as far from the focus
// as from the directrix y = -1 (the pieces are the parabola itself, raised to cubics).
TEST(ConicGeometry, ParabolaArcIsExact)
{
    const ConicPath arc = ParabolaArc({0, 0}, {0, 1}, 2, 4);
    ASSERT_EQ(arc.PointCount(), 3);
    const double anchors[6] = {-4, 4, 0, 0, 4, 4};
    const double in[6] = {-4, 4, -4.0 / 3, 0, 8.0 / 3, 4.0 / 3};
    const double out[6] = {-8.0 / 3, 4.0 / 3, 4.0 / 3, 0, 4, 4};
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(arc.anchors[i], anchors[i]) << i;
        EXPECT_DOUBLE_EQ(arc.inHandles[i], in[i]) << i;
        EXPECT_DOUBLE_EQ(arc.outHandles[i], out[i]) << i;
    }
    for (int k = 0; k < 2; ++k) {
        for (double s = 0; s <= 1; s += 0.0625) {
            const ArtworkPoint p = PieceAt(arc, k, s);
            EXPECT_NEAR(Distance(p, {0, 1}), p.y + 1, 1e-12) << k << " " << s;
        }
    }
}

// The half-axes from the reference points and a point, with the tool's message (OffConic) and
// the cases without a figure (Degenerate).
TEST(ConicGeometry, AxesFromReferencePoints)
{
    const auto D = ConicFit::Defined;
    const auto O = ConicFit::OffConic;
    const auto G = ConicFit::Degenerate;
    const struct {
        const char* name;
        bool hyperbola;
        ArtworkPoint pick0, pick1;
        bool referCenter;
        int32_t method;
        ArtworkPoint p;
        ConicFit fit;
        double a, b;
    } cases[] = {
        {"ellipse foci through (0, 4)", false, {-3, 0}, {3, 0}, false, 0, {0, 4}, D, 5, 4},
        {"ellipse foci, centre first", false, {0, 0}, {3, 0}, true, 0, {0, 4}, D, 5, 4},
        {"ellipse foci, point on the axis beyond",
         false,
         {-3, 0},
         {3, 0},
         false,
         0,
         {4, 0},
         D,
         4,
         std::sqrt(7.0)},
        {"ellipse foci, point between them", false, {-3, 0}, {3, 0}, false, 0, {2, 0}, O, 0, 0},
        {"ellipse foci, point on a focus", false, {-3, 0}, {3, 0}, false, 0, {3, 0}, O, 0, 0},
        {"ellipse axis ends through (3, 3.2)", false, {-5, 0}, {5, 0}, false, 1, {3, 3.2}, D, 5, 4},
        {"ellipse axis ends, point across an end",
         false,
         {-5, 0},
         {5, 0},
         false,
         1,
         {5, 1},
         O,
         0,
         0},
        {"ellipse axis ends, point beyond on the axis",
         false,
         {-5, 0},
         {5, 0},
         false,
         1,
         {-6, 0},
         O,
         0,
         0},
        {"ellipse coinciding foci", false, {2, 2}, {2, 2}, false, 0, {0, 4}, G, 0, 0},
        {"ellipse centre on the focus", false, {2, 2}, {2, 2}, true, 1, {0, 4}, G, 0, 0},
        {"ellipse unknown method", false, {-3, 0}, {3, 0}, false, 2, {0, 4}, G, 0, 0},
        {"hyperbola foci through (4, 0)", true, {-5, 0}, {5, 0}, false, 0, {4, 0}, D, 4, 3},
        {"hyperbola foci on a tilted axis through the vertex",
         true,
         {-3, -4},
         {3, 4},
         false,
         0,
         {2.4, 3.2},
         D,
         4,
         3},
        {"hyperbola foci, point beyond a focus", true, {-5, 0}, {5, 0}, false, 0, {6, 0}, O, 0, 0},
        {"hyperbola foci, point on the bisector", true, {-5, 0}, {5, 0}, false, 0, {0, 2}, O, 0, 0},
        {"hyperbola vertices through (5, 2.25)",
         true,
         {-4, 0},
         {4, 0},
         false,
         1,
         {5, 2.25},
         D,
         4,
         3},
        {"hyperbola vertices, centre first", true, {0, 0}, {4, 0}, true, 1, {5, 2.25}, D, 4, 3},
        {"hyperbola vertices, point inside", true, {-4, 0}, {4, 0}, false, 1, {3, 1}, O, 0, 0},
        {"hyperbola vertices, point on the axis", true, {-4, 0}, {4, 0}, false, 1, {6, 0}, O, 0, 0},
        {"hyperbola coinciding foci", true, {1, 1}, {1, 1}, false, 0, {4, 0}, G, 0, 0},
    };
    for (const auto& c : cases) {
        const ConicReference ref = ConicReferencePoints(c.pick0, c.pick1, c.referCenter);
        double a = -1;
        double b = -1;
        const ConicFit fit = c.hyperbola ? HyperbolaAxes(ref, c.p, c.method, &a, &b)
                                         : EllipseAxes(ref, c.p, c.method, &a, &b);
        ASSERT_EQ(fit, c.fit) << c.name;
        if (fit != ConicFit::Defined) {
            EXPECT_EQ(a, -1.0) << c.name;
            continue;
        }
        EXPECT_NEAR(a, c.a, 1e-12) << c.name;
        EXPECT_NEAR(b, c.b, 1e-12) << c.name;
    }
}

// Seeded families built from their answer: foci and a point on a known ellipse or hyperbola
// give its half-axes back; the tilted frames and far centres test the foot of the perpendicular.
TEST(ConicGeometry, AxesRecoverKnownConics)
{
    const unsigned seed = 20261214;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 500; ++i) {
        const ArtworkPoint c{2000 * unit(random) - 1000, 2000 * unit(random) - 1000};
        const double angle = 2 * M_PI * unit(random);
        const ArtworkPoint u{std::cos(angle), std::sin(angle)};
        const double a = 1 + 300 * unit(random);
        const double b = 1 + 300 * unit(random);
        const double t = 2 * M_PI * unit(random);
        const bool hyperbola = i % 2 == 1;
        const double focal =
            hyperbola ? std::sqrt(a * a + b * b) : std::sqrt(std::fabs(a * a - b * b));
        // The ellipse's major axis lies along u only when a > b; use the larger as a.
        const double major = hyperbola ? a : std::max(a, b);
        const double minor = hyperbola ? b : std::min(a, b);
        const double s = hyperbola ? 1.5 * (unit(random) - 0.5) : 0.0;
        const double X = hyperbola ? major * std::cosh(s) : major * std::cos(t);
        const double Y = hyperbola ? minor * std::sinh(s) : minor * std::sin(t);
        if (std::fabs(Y) < 1e-3) continue;
        const ArtworkPoint p{c.x + X * u.x - Y * u.y, c.y + X * u.y + Y * u.x};
        for (int32_t method = 0; method < 2; ++method) {
            const double reach = method == kReferFoci ? focal : major;
            const ArtworkPoint e1{c.x - reach * u.x, c.y - reach * u.y};
            const ArtworkPoint e2{c.x + reach * u.x, c.y + reach * u.y};
            const ConicReference ref = ConicReferencePoints(e1, e2, false);
            double ga = 0;
            double gb = 0;
            const ConicFit fit = hyperbola ? HyperbolaAxes(ref, p, method, &ga, &gb)
                                           : EllipseAxes(ref, p, method, &ga, &gb);
            ASSERT_EQ(fit, ConicFit::Defined) << "seed " << seed << " case " << i;
            EXPECT_NEAR(ga, major, 1e-6 * major) << "seed " << seed << " case " << i;
            EXPECT_NEAR(gb, minor, 1e-5 * major) << "seed " << seed << " case " << i;
        }
    }
}

// Whole and half steps from the addition theorem, the rest samples computed directly, and
// every T that gives no figure.
TEST(ConicGeometry, HyperbolaSamples)
{
    std::vector<HyperbolaSample> s;
    ASSERT_TRUE(HyperbolaSamples(2.0, &s));
    ASSERT_EQ(s.size(), 5u);
    for (std::size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(s[i].t, 0.5 * static_cast<double>(i));
        EXPECT_NEAR(s[i].cosh, std::cosh(s[i].t), 1e-14 * std::cosh(s[i].t));
        EXPECT_NEAR(s[i].sinh, std::sinh(s[i].t), 1e-14 * std::cosh(s[i].t));
    }
    ASSERT_TRUE(HyperbolaSamples(2.25, &s));
    const double ts[] = {0, 0.5, 1, 1.5, 2, 2.125, 2.25};
    ASSERT_EQ(s.size(), 7u);
    for (std::size_t i = 0; i < s.size(); ++i) EXPECT_EQ(s[i].t, ts[i]);
    EXPECT_EQ(s[6].cosh, std::cosh(2.25));

    // Near-integers count as whole; below 1 only the rest remains.
    ASSERT_TRUE(HyperbolaSamples(2.99999995, &s));
    EXPECT_EQ(s.size(), 7u);
    EXPECT_EQ(s.back().t, 3.0);
    ASSERT_TRUE(HyperbolaSamples(0.5, &s));
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[1].t, 0.25);
    ASSERT_TRUE(HyperbolaSamples(kMaxHyperbolaParameter, &s));
    EXPECT_EQ(s.size(), 129u);

    const double refused[] = {0.0,
                              -1.0,
                              5e-8,
                              64.5,
                              1e9,
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    for (double T : refused) {
        s.assign(3, HyperbolaSample{});
        EXPECT_FALSE(HyperbolaSamples(T, &s)) << T;
        EXPECT_TRUE(s.empty()) << T;
    }
}

// Foci (-5, 0), (5, 0) through (4, 0): a = 4, b = 3. Parameter 2 gives 4 pieces and 5 anchors
// per branch, 2.25 six pieces and 7 anchors, the vertex (4, 0) in the middle; each piece meets
// its middle sample at Bezier parameter 1/2 with its handles on the end tangents, and the second
// branch is the first mirrored in the conjugate axis.
TEST(ConicGeometry, HyperbolaBranches)
{
    for (double T : {2.0, 2.25, 0.4, 5.0}) {
        ConicPath first;
        ConicPath second;
        ASSERT_TRUE(HyperbolaBranches({0, 0}, {1, 0}, 4, 3, T, &first, &second)) << T;
        std::vector<HyperbolaSample> half;
        ASSERT_TRUE(HyperbolaSamples(T, &half));
        const int m = static_cast<int>(half.size() / 2);
        ASSERT_EQ(first.PointCount(), 2 * m + 1) << T;
        ASSERT_EQ(second.PointCount(), 2 * m + 1) << T;
        EXPECT_EQ(Anchor(first, m).x, 4.0);
        EXPECT_EQ(Anchor(first, m).y, 0.0);
        EXPECT_EQ(In(first, 0).x, Anchor(first, 0).x);
        EXPECT_EQ(Out(first, 2 * m).y, Anchor(first, 2 * m).y);
        // Anchors in order of t: from below the axis to above it.
        EXPECT_LT(Anchor(first, 0).y, Anchor(first, 2 * m).y);
        EXPECT_NEAR(Anchor(first, 2 * m).y, 3 * std::sinh(T), 1e-12 * std::cosh(T));
        for (int j = 0; j < 2 * m; ++j) {
            // The middle sample of piece j in order of t.
            const int h = j < m ? m - 1 - j : j - m;
            const double sign = j < m ? -1 : 1;
            const HyperbolaSample& mid = half[static_cast<std::size_t>(2 * h + 1)];
            const ArtworkPoint at = PieceAt(first, j, 0.5);
            EXPECT_NEAR(at.x, 4 * mid.cosh, 1e-9) << T << " piece " << j;
            EXPECT_NEAR(at.y, sign * 3 * mid.sinh, 1e-9) << T << " piece " << j;
            // Handles on the tangents (a sinh t, b cosh t) at the ends.
            for (int end = 0; end < 2; ++end) {
                const ArtworkPoint a = Anchor(first, j + end);
                const ArtworkPoint q = end == 0 ? Out(first, j) : In(first, j + 1);
                const double cosh = a.x / 4;
                const double sinh = a.y / 3;
                const double cross = (q.x - a.x) * 3 * cosh - (q.y - a.y) * 4 * sinh;
                EXPECT_NEAR(cross, 0.0, 1e-9 * (1 + Distance(q, a)) * cosh) << T << " " << j;
            }
        }
        for (std::size_t i = 0; i < first.anchors.size(); i += 2) {
            EXPECT_EQ(second.anchors[i], -first.anchors[i]);
            EXPECT_EQ(second.anchors[i + 1], first.anchors[i + 1]);
            EXPECT_EQ(second.outHandles[i], -first.outHandles[i]);
            EXPECT_EQ(second.inHandles[i + 1], first.inHandles[i + 1]);
        }
    }
    // Parameter 2.25: the outer pieces through (4 cosh 2.125, -+3 sinh 2.125).
    ConicPath first;
    ConicPath second;
    ASSERT_TRUE(HyperbolaBranches({0, 0}, {1, 0}, 4, 3, 2.25, &first, &second));
    EXPECT_NEAR(PieceAt(first, 0, 0.5).y, -3 * std::sinh(2.125), 1e-9);
    EXPECT_NEAR(PieceAt(first, 5, 0.5).y, 3 * std::sinh(2.125), 1e-9);

    // A branch too large for doubles is refused, the paths untouched.
    first.anchors.assign(2, 7.0);
    EXPECT_FALSE(HyperbolaBranches({0, 0}, {1, 0}, 1e308, 3, 2.0, &first, &second));
    EXPECT_EQ(first.anchors.size(), 2u);
    EXPECT_FALSE(HyperbolaBranches({0, 0}, {1, 0}, 4, 3, 1e9, &first, &second));
}

}  // namespace
