/*
 * Checks the 3D vector and affine matrix helpers and a few numeric constants against values worked
 * by hand or by the standard library. Matrices are built from twelve numbers filling the top three
 * rows, with the bottom row fixed at 0 0 0 1, and products are taken in both orders to pin which
 * factor acts first. The conic tables and hyperbolic constants are compared bit for bit with
 * std::cos, std::sin, std::cosh and std::sinh.
 */
#include "geometry/SpaceMath.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/ConicTables.h"
#include "geometry/CubicSegment.h"

namespace {

void ExpectVec(const Vec3& v, double x, double y, double z)
{
    EXPECT_DOUBLE_EQ(v.x, x);
    EXPECT_DOUBLE_EQ(v.y, y);
    EXPECT_DOUBLE_EQ(v.z, z);
}

TEST(SpaceMathTest, Vectors)
{
    ExpectVec(Vec3::MakeZero(), 0, 0, 0);
    ExpectVec(Vec3::Cross(Vec3(1, 0, 0), Vec3(0, 1, 0)), 0, 0, 1);
    ExpectVec(Vec3::Cross(Vec3(0, 1, 0), Vec3(1, 0, 0)), 0, 0, -1);
    // (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3).
    ExpectVec(Vec3::Cross(Vec3(1, 2, 3), Vec3(4, 5, 6)), -3, 6, -3);
    EXPECT_EQ(Vec3(1, 2, 3).Dot(Vec3(4, -5, 6)), 12.0);

    Vec3 v(3, 0, 4);
    v.Normalize();
    ExpectVec(v, 0.6, 0, 0.8);
    Vec3 zero;
    // A zero vector has length zero; normalizing it must give NaN components, not leave it
    // unchanged.
    zero.Normalize();
    EXPECT_TRUE(std::isnan(zero.x));
}

TEST(SpaceMathTest, Matrices)
{
    const Matrix4 move(1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7);
    ExpectVec(move.TransformPoint(Vec3(1, 2, 3)), 6, 8, 10);
    ExpectVec(move.TransformDirection(Vec3(1, 2, 3)), 1, 2, 3);
    EXPECT_EQ(move.m[3][0], 0.0);
    EXPECT_EQ(move.m[3][3], 1.0);

    // The right-hand factor acts first: scale by 2, then translate.
    const Matrix4 scale(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0);
    // Scale then translate takes (1, 1, 1) to (2, 2, 2) and then (7, 8, 9); the other order gives
    // (6, 7, 8) doubled.
    ExpectVec(move.Multiply(scale).TransformPoint(Vec3(1, 1, 1)), 7, 8, 9);
    ExpectVec(scale.Multiply(move).TransformPoint(Vec3(1, 1, 1)), 12, 14, 16);

    // A general product against the sums by hand.
    const Matrix4 a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
    const Matrix4 b(0, 1, 0, -1, -1, 0, 0, 2, 0, 0, 3, 1);
    const Matrix4 p = a.Multiply(b);
    EXPECT_EQ(p.m[0][0], -2.0);
    EXPECT_EQ(p.m[0][1], 1.0);
    EXPECT_EQ(p.m[0][2], 9.0);
    // The last term, 4 * 1, comes from b's fixed bottom row meeting a's translation column.
    EXPECT_EQ(p.m[0][3], 1 * -1 + 2 * 2 + 3 * 1 + 4 * 1.0);
    EXPECT_EQ(p.m[2][3], 9 * -1 + 10 * 2 + 11 * 1 + 12 * 1.0);
    EXPECT_EQ(p.m[3][3], 1.0);

    Matrix4 copy;
    EXPECT_EQ(&copy.Assign(a), &copy);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(copy.m[r][c], a.m[r][c]);
    copy.SetIdentity();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(copy.m[r][c], r == c ? 1.0 : 0.0);
}

TEST(SpaceMathTest, ConicTables)
{
    // Quarter turns are exact.
    const double cosQuarter[4] = {1, 0, -1, 0};
    const double sinQuarter[4] = {0, 1, 0, -1};
    for (int q = 0; q < 4; ++q) {
        // Index 3q is the angle q pi / 2.
        EXPECT_EQ(ConicCosTable[static_cast<std::size_t>(3 * q)], cosQuarter[q]);
        EXPECT_EQ(ConicSinTable[static_cast<std::size_t>(3 * q)], sinQuarter[q]);
    }
    // The other entries are cos and sin of these doubles (k pi / 6).
    const struct {
        int k;
        double angle;
    } angles[] = {{1, 0.5235987755982988}, {2, 1.0471975511965976}, {4, 2.0943951023931953},
                  {5, 2.6179938779914944}, {7, 3.665191429188092},  {8, 4.1887902047863905},
                  {10, 5.235987755982989}, {11, 5.759586531581287}};
    for (const auto& a : angles) {
        EXPECT_EQ(ConicCosTable[static_cast<std::size_t>(a.k)], std::cos(a.angle)) << a.k;
        EXPECT_EQ(ConicSinTable[static_cast<std::size_t>(a.k)], std::sin(a.angle)) << a.k;
    }
    // The table holds the library's rounded results, so sin(pi / 6) sits just below 0.5 rather
    // than at it.
    EXPECT_EQ(ConicCosTable[1], 0.8660254037844387);
    EXPECT_EQ(ConicSinTable[1], 0.49999999999999994);

    EXPECT_EQ(CoshOne, std::cosh(1.0));
    EXPECT_EQ(CoshHalf, std::cosh(0.5));
    EXPECT_EQ(SinhOne, std::sinh(1.0));
    EXPECT_EQ(SinhHalf, std::sinh(0.5));
}

TEST(SpaceMathTest, ProcessWideKappaIsTheCircleHandleFactor)
{
    EXPECT_EQ(BezierCircleKappa, 0.5522847498307936);
    EXPECT_EQ(BezierCircleKappa, 4.0 * (std::sqrt(2.0) - 1.0) / 3.0);
}

}  // namespace
