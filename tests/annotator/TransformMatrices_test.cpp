// The transform matrices: reference values, and properties that tie each matrix to its points.

#include "annotator/TransformMatrices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace {

// Compares all six coefficients within one absolute tolerance and tags every failure with the case
// name, so a failing table row can be identified.
void ExpectMatrix(const TransformMatrix& m, const TransformMatrix& want, double tolerance,
                  const std::string& name)
{
    EXPECT_NEAR(m.a, want.a, tolerance) << name;
    EXPECT_NEAR(m.b, want.b, tolerance) << name;
    EXPECT_NEAR(m.c, want.c, tolerance) << name;
    EXPECT_NEAR(m.d, want.d, tolerance) << name;
    EXPECT_NEAR(m.tx, want.tx, tolerance) << name;
    EXPECT_NEAR(m.ty, want.ty, tolerance) << name;
}

// Maps p as the column vector (x, y, 1): (a, b) is the image of the x unit vector, (c, d) that of
// the y unit vector, and (tx, ty) the offset. The expected matrices below rely on this layout.
ArtworkPoint Apply(const TransformMatrix& m, const ArtworkPoint& p)
{
    return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty};
}

TEST(TransformMatrices, ReferenceValues)
{
    struct Case {
        std::string name;
        TransformMatrix m;
        TransformMatrix want;
    };
    // The angle comes from RotationAngle rather than literal values, so the rotation case also
    // checks that the rays (10, 20) -> (20, 20) along +x and (10, 20) -> (10, 30) along +y give
    // cos 0, sin 1.
    double cosTheta = 0, sinTheta = 0;
    ASSERT_TRUE(RotationAngle({10, 20}, {20, 20}, {10, 30}, &cosTheta, &sinTheta));
    // Worked checks: the rotation sends the centre (10, 20) to (-20 + 30, 10 + 10) = (10, 20); the
    // diagonal scaling sends (1, 1) to (2, 2) and fixes (1, -1); the concatenation moves (0, 0) to
    // (10, 0) and then doubles it to (20, 0), hence tx 20.
    const Case cases[] = {
        {"reflection in the x axis", LineReflectionMatrix({0, 0}, {10, 0}), {1, 0, 0, -1, 0, 0}},
        {"reflection in x + y = 1", LineReflectionMatrix({0, 1}, {1, 0}), {0, -1, -1, 0, 1, 1}},
        {"point symmetry about (3, 4)", PointSymmetryMatrix({3, 4}), {-1, 0, 0, -1, 6, 8}},
        {"uniform scaling 2.5 about the origin",
         UniformScaleMatrix({0, 0}, 2.5),
         {2.5, 0, 0, 2.5, 0, 0}},
        {"scaling 2 along the diagonal",
         DirectionalScaleMatrix({0, 0}, {10, 10}, 2),
         {1.5, 0.5, 0.5, 1.5, 0, 0}},
        {"rotation by 90 degrees about (10, 20)",
         RotationMatrix({10, 20}, cosTheta, sinTheta),
         {0, 1, -1, 0, 30, 10}},
        {"similarity halving onto the right half",
         SimilarityMatrix({0, 0}, {100, 0}, {50, 0}, {100, 0}),
         {0.5, 0, 0, 0.5, 50, 0}},
        {"similarity onto the reversed segment",
         SimilarityMatrix({0, 0}, {100, 0}, {100, 0}, {0, 0}),
         {-1, 0, 0, -1, 100, 0}},
        {"concatenation applies the first matrix first",
         ConcatTransformMatrix(TranslationMatrix(10, 0), UniformScaleMatrix({0, 0}, 2)),
         {2, 0, 0, 2, 20, 0}},
    };
    for (const Case& c : cases) ExpectMatrix(c.m, c.want, 1e-12, c.name);
}

TEST(TransformMatrices, ScaleFactorIsSignedAndReadOnTheLargerCoordinate)
{
    struct Case {
        ArtworkPoint u, f;
        double k;
    };
    // The sign follows the side of the centre: f = (-5, 0) against u = (10, 0) gives -0.5. In {0,
    // 4} -> {0, -2} the ratio is read on y, because x is 0 there.
    const Case cases[] = {
        {{10, 0}, {25, 0}, 2.5},   {{10, 0}, {-5, 0}, -0.5}, {{10, 0}, {10, 0}, 1.0},
        {{10, 0}, {0, 0}, 0.0},    {{10, 10}, {20, 20}, 2},  {{0, 4}, {0, -2}, -0.5},
        {{10, 0}, {1e-8, 0}, 0.0},  // within 1e-7 of the centre
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ScaleFactorOnLine({0, 0}, c.u, c.f), c.k) << c.f.x << "," << c.f.y;
}

TEST(TransformMatrices, DegeneratePointsGiveNoAngleOrAMatrixThatIsNotFinite)
{
    // Setting 7 in advance shows that a false return leaves the outputs untouched.
    double cosTheta = 7, sinTheta = 7;
    EXPECT_FALSE(RotationAngle({1, 1}, {1, 1}, {5, 5}, &cosTheta, &sinTheta));
    EXPECT_FALSE(RotationAngle({1, 1}, {5, 5}, {1, 1}, &cosTheta, &sinTheta));
    EXPECT_EQ(cosTheta, 7);
    // Zero-length lines and segments return no flag; they show up only as non-finite coefficients,
    // which IsFiniteTransform reports.
    EXPECT_FALSE(IsFiniteTransform(LineReflectionMatrix({3, 3}, {3, 3})));
    EXPECT_FALSE(IsFiniteTransform(DirectionalScaleMatrix({3, 3}, {3, 3}, 2)));
    EXPECT_FALSE(IsFiniteTransform(SimilarityMatrix({3, 3}, {3, 3}, {0, 0}, {1, 0})));
    EXPECT_TRUE(IsFiniteTransform(TranslationMatrix(0, 0)));
}

// Seeded random points: every matrix does to its points what its name says.
TEST(TransformMatrices, PropertiesOnRandomPoints)
{
    // The fixed seed makes every round reproducible; the trace below prints it together with the
    // round number.
    const unsigned seed = 20261214;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(-500, 500);
    const auto point = [&] { return ArtworkPoint{coordinate(random), coordinate(random)}; };
    const auto near = [](const ArtworkPoint& p, const ArtworkPoint& q) {
        // Relative tolerance: 1e-9 of the expected point's distance from the origin, plus 1e-9
        // absolute so that points near the origin are not held to zero error.
        return std::hypot(p.x - q.x, p.y - q.y) < 1e-9 * (1 + std::hypot(q.x, q.y));
    };
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(i));
        const ArtworkPoint o = point(), a = point(), b = point(), p = point(), q = point();
        // The rotation takes the ray o -> a onto the ray o -> b.
        double cosTheta = 0, sinTheta = 0;
        // Five independent random points almost never coincide, so a false return here means an
        // angle was refused for distinct points.
        ASSERT_TRUE(RotationAngle(o, a, b, &cosTheta, &sinTheta));
        const ArtworkPoint turned = Apply(RotationMatrix(o, cosTheta, sinTheta), a);
        const double la = std::hypot(a.x - o.x, a.y - o.y);
        const double lb = std::hypot(b.x - o.x, b.y - o.y);
        // Rotation keeps the distance from o, so a lands on the ray o -> b at distance la, which
        // is o + (b - o) * la / lb.
        EXPECT_TRUE(near(turned, {o.x + (b.x - o.x) * la / lb, o.y + (b.y - o.y) * la / lb}));
        // A reflection keeps its line's points and is its own inverse.
        const TransformMatrix mirror = LineReflectionMatrix(a, b);
        EXPECT_TRUE(near(Apply(mirror, a), a));
        EXPECT_TRUE(near(Apply(mirror, b), b));
        EXPECT_TRUE(near(Apply(mirror, Apply(mirror, p)), p));
        // The similarity takes p to a and q to b.
        const TransformMatrix similar = SimilarityMatrix(p, q, a, b);
        EXPECT_TRUE(near(Apply(similar, p), a));
        EXPECT_TRUE(near(Apply(similar, q), b));
        // Concatenation is applying one after the other.
        EXPECT_TRUE(near(Apply(ConcatTransformMatrix(similar, mirror), o),
                         Apply(mirror, Apply(similar, o))));
        // Scaling along o -> a keeps o and moves a by the factor along its line.
        const TransformMatrix stretch = DirectionalScaleMatrix(o, a, 3);
        EXPECT_TRUE(near(Apply(stretch, o), o));
        EXPECT_TRUE(near(Apply(stretch, a), {o.x + 3 * (a.x - o.x), o.y + 3 * (a.y - o.y)}));
    }
}

}  // namespace
