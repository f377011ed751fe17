#pragma once

// Points and directions in space and the 4 x 4 matrices that transform them.

// A point or direction in space.
struct Vec3 {
    double x = 0;
    double y = 0;
    double z = 0;

    Vec3() = default;
    Vec3(double ax, double ay, double az) : x(ax), y(ay), z(az) {}

    static Vec3 MakeZero() { return Vec3(0, 0, 0); }
    // a x b.
    static Vec3 Cross(const Vec3& a, const Vec3& b);
    double Dot(const Vec3& other) const;
    // Divides by the length in place; the zero vector becomes NaN.
    void Normalize();
};

// m[r][c], row-major. Rows 0 to 2 hold an affine transform of space: columns 0 to 2 the
// linear part, column 3 the translation. Row 3 is (0, 0, 0, 1) in matrices built by the
// constructors or SetIdentity; products keep whatever their factors hold there.
struct Matrix4 {
    double m[4][4];

    // The identity.
    Matrix4();
    // Rows 0 to 2 as given, row 3 = (0, 0, 0, 1).
    Matrix4(double m00, double m01, double m02, double m03, double m10, double m11, double m12,
            double m13, double m20, double m21, double m22, double m23);

    void SetIdentity();
    Matrix4& Assign(const Matrix4& other);
    // this x rhs: applied to a point, rhs acts first.
    Matrix4 Multiply(const Matrix4& rhs) const;
    // Rows 0 to 2 applied to (v.x, v.y, v.z, 1).
    Vec3 TransformPoint(const Vec3& v) const;
    // The upper 3 x 3 block applied to v, without the translation.
    Vec3 TransformDirection(const Vec3& v) const;
};
