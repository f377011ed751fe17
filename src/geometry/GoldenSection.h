#pragma once
// The least value of a function over an interval by golden-section search, for a function that
// falls and then rises once there (the distance between two curves near where they touch, how
// far a graph's branch lies outside a window about its turn).

#include <cmath>

// Where the search ended: the abscissa of the smaller of its last two values, and that value.
struct GoldenMinimum {
    double at = 0.0;
    double value = 0.0;
};

// Narrows [lo, hi] `steps` times by the golden ratio about the smaller of its two inner values,
// stopping early once the inner points meet (the bracket is down to rounding).
template <typename F>
GoldenMinimum GoldenSectionMinimum(F&& f, double lo, double hi, int steps)
{
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double p = hi - ratio * (hi - lo), q = lo + ratio * (hi - lo);
    double fp = f(p), fq = f(q);
    for (int step = 0; step < steps && p < q; ++step) {
        if (fp <= fq) {
            hi = q;
            q = p;
            fq = fp;
            p = hi - ratio * (hi - lo);
            fp = f(p);
        } else {
            lo = p;
            p = q;
            fp = fq;
            q = lo + ratio * (hi - lo);
            fq = f(q);
        }
    }
    return fp <= fq ? GoldenMinimum{p, fp} : GoldenMinimum{q, fq};
}
