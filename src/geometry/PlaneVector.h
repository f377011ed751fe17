#pragma once
// A point or a direction in the plane (artwork points or graph units) and the few operations
// the figures compute with. Each operation is its plain expression in the order written here;
// the project compiles without contraction into fused multiply-adds, so a result has the same
// bits as the same arithmetic written out by hand.

#include <cmath>

#include "geometry/Tolerance.h"

struct PlaneVector {
    double x = 0.0;
    double y = 0.0;
};

inline PlaneVector operator+(const PlaneVector& a, const PlaneVector& b)
{
    return {a.x + b.x, a.y + b.y};
}

inline PlaneVector operator-(const PlaneVector& a, const PlaneVector& b)
{
    return {a.x - b.x, a.y - b.y};
}

inline PlaneVector operator*(double k, const PlaneVector& v) { return {k * v.x, k * v.y}; }

// a.x b.y - a.y b.x: positive when b turns counter-clockwise from a (y up).
inline double Cross(const PlaneVector& a, const PlaneVector& b) { return a.x * b.y - a.y * b.x; }

inline double Dot(const PlaneVector& a, const PlaneVector& b) { return a.x * b.x + a.y * b.y; }

inline double SquaredLength(const PlaneVector& v) { return v.x * v.x + v.y * v.y; }

// The length without overflow or underflow on the way (hypot).
inline double Length(const PlaneVector& v) { return std::hypot(v.x, v.y); }

// v turned by the angle whose cosine and sine are c and s.
inline PlaneVector Rotated(const PlaneVector& v, double c, double s)
{
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The point a fraction t of the way from a to b: (1 - t) a + t b.
inline PlaneVector Lerp(const PlaneVector& a, const PlaneVector& b, double t)
{
    const double r = 1 - t;
    return {r * a.x + t * b.x, r * a.y + t * b.y};
}

inline bool IsFinite(const PlaneVector& v)
{
    return !IsNanOrInfinite(v.x) && !IsNanOrInfinite(v.y);
}
