/*
 * Implements vectors and affine 4 x 4 matrices: Multiply composes transforms, TransformPoint
 * includes the translation column and TransformDirection leaves it out. Neither transform reads
 * row 3, so no perspective divide takes place.
 */
#include "geometry/SpaceMath.h"

#include <cmath>

Vec3 Vec3::Cross(const Vec3& a, const Vec3& b)
{
    // Each component is the 2 x 2 determinant of the other two axes: (1, 0, 0) x (0, 1, 0) gives
    // (0, 0, 1).
    return Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

double Vec3::Dot(const Vec3& other) const { return x * other.x + y * other.y + z * other.z; }

void Vec3::Normalize()
{
    const double length = std::sqrt(x * x + y * y + z * z);
    x /= length;
    y /= length;
    z /= length;
}

Matrix4::Matrix4() { SetIdentity(); }

Matrix4::Matrix4(double m00, double m01, double m02, double m03, double m10, double m11, double m12,
                 double m13, double m20, double m21, double m22, double m23)
    : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {0, 0, 0, 1}}
{}

void Matrix4::SetIdentity()
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0 : 0.0;
}

Matrix4& Matrix4::Assign(const Matrix4& other)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = other.m[r][c];
    return *this;
}

Matrix4 Matrix4::Multiply(const Matrix4& rhs) const
{
    Matrix4 product;
    // All 16 entries are computed, row 3 included, so a product of two matrices whose row 3 is (0,
    // 0, 0, 1) keeps that row.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += m[i][k] * rhs.m[k][j];
            product.m[i][j] = sum;
        }
    }
    return product;
}

Vec3 Matrix4::TransformPoint(const Vec3& v) const
{
    return Vec3(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3],
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3],
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3]);
}

Vec3 Matrix4::TransformDirection(const Vec3& v) const
{
    return Vec3(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
}
