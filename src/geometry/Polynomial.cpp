#include "geometry/Polynomial.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/ComplexArithmetic.h"
#include "geometry/Tolerance.h"

// Every real operand below is turned into a complex number with an explicit +0 imaginary part
// before it meets a complex one, and the complex operators then work on both parts. The mixed
// real/complex operators of the library scale or shift one part only and leave an imaginary
// part of -0 where the complex product or difference has +0 (-4 * S^2 with a real S, x - z
// computed as -z + x), and the principal square root of a negative real with imaginary part
// -0 is -i rather than +i, which would change the order of the roots that callers rely on.

namespace {

using Complex = std::complex<double>;

constexpr double kOneThird = 0.3333333333333333;
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
// Newton steps per root at most; from a closed-form start two or three reach full precision.
constexpr int kMaxNewtonSteps = 8;
// A Newton step this small, relative to max(1, |t|), is the last one.
constexpr double kFinalStep = 1e-8;
// Two roots of a quartic nearer than this, relative to max(1, |root|), are refined as a pair.
constexpr double kPairRadius = 1e-2;
// A quartic root this many times farther out than the others (and beyond 1) is a far root.
constexpr double kFarRatio = 1e3;
// A pair of roots whose half distance h has h^2 within this many epsilons of
// 2 sum |c_k| |m|^k / |P''(m)| is one double root.
constexpr double kJoinUnits = 64;
// A sum smaller than this part of its terms has lost half its digits or more.
constexpr double kCancelledSum = 1e-8;

Complex Real(double x) { return Complex(x, 0.0); }

// Appends count roots one by one (a range insert of one to four elements goes through a call
// to the library's memory copy, which costs more than the copy).
void Append(RootList& roots, const Complex* values, int count)
{
    for (int k = 0; k < count; ++k) roots.push_back(values[k]);
}

// Real cube root by pow, mirrored for negative arguments.
double RealCubeRoot(double x) { return x >= 0 ? std::pow(x, kOneThird) : -std::pow(-x, kOneThird); }

// Principal cube root: the complex power with the real exponent 1/3.
Complex PrincipalCubeRoot(const Complex& z) { return std::pow(z, kOneThird); }

// A polynomial of degree at most four, coefficients highest power first.
struct Poly {
    double c[5];
    int degree;
};

// P(t) and P'(t) by Horner's scheme.
struct ValueAndSlope {
    double value, slope;
};

ValueAndSlope EvaluateWithSlope(const Poly& p, double t)
{
    double value = p.c[0];
    double slope = 0;
    for (int k = 1; k <= p.degree; ++k) {
        slope = slope * t + value;
        value = value * t + p.c[k];
    }
    return {value, slope};
}

// P(t), P'(t), P''(t), and sum |c_k| |t|^k: the size of the rounding errors of P(t) in units
// of the machine epsilon.
struct PolyValue {
    double value, slope, curvature, scale;
};

PolyValue Evaluate(const Poly& p, double t)
{
    double value = p.c[0];
    double slope = 0;
    double half = 0;
    double scale = std::fabs(p.c[0]);
    const double size = std::fabs(t);
    for (int k = 1; k <= p.degree; ++k) {
        half = half * t + slope;
        slope = slope * t + value;
        value = value * t + p.c[k];
        scale = scale * size + std::fabs(p.c[k]);
    }
    return {value, slope, 2 * half, scale};
}

// Newton steps on P from t while each shrinks |P(t)| and moves no farther than maxStep. A
// step below 1e-8 relative is the last one and is taken without checking it: from there the
// next error is of the order of its square.
double PolishRealRoot(const Poly& p, double t, double maxStep)
{
    ValueAndSlope at = EvaluateWithSlope(p, t);
    for (int step = 0; step < kMaxNewtonSteps && at.value != 0; ++step) {
        const double delta = at.value / at.slope;
        if (!(std::fabs(delta) <= maxStep)) break;
        if (std::fabs(delta) <= kFinalStep * std::max(1.0, std::fabs(t))) return t - delta;
        const ValueAndSlope next = EvaluateWithSlope(p, t - delta);
        if (!(std::fabs(next.value) < std::fabs(at.value))) break;
        t -= delta;
        at = next;
    }
    return t;
}

// a t^2 + b t + c with a not near zero, as the closed form lists its roots: one root for a
// discriminant within 1e-7 of zero, else (-b + sq) / 2a then (-b - sq) / 2a. Real roots are
// computed as q / a and c / q with q = -(b + sign(b) sq) / 2, where no digits cancel.
int QuadraticRoots(double a, double b, double c, Complex out[2])
{
    const double disc = b * b - 4.0 * a * c;
    if (IsApproxEqual(disc, 0.0)) {
        out[0] = Real(-b / (2.0 * a));
        return 1;
    }
    if (disc > 0) {
        const double sq = std::sqrt(disc);
        if (std::signbit(b)) {
            const double q = 0.5 * (sq - b);  // -b + sq
            out[0] = Real(q / a);
            out[1] = Real(c / q);
        } else {
            const double q = -0.5 * (b + sq);  // -b - sq
            out[0] = Real(c / q);
            out[1] = Real(q / a);
        }
        return 2;
    }
    const Complex sq(0.0, std::sqrt(-disc));
    const Complex minusB = Real(-b);
    const Complex denominator = Real(2.0 * a);
    out[0] = DivideComplex(minusB + sq, denominator);
    out[1] = DivideComplex(minusB - sq, denominator);
    return 2;
}

// Both roots of a t^2 + b t + c, a not zero: two real roots larger first, or a complex pair
// with the positive imaginary part first.
void QuadraticPair(double a, double b, double c, Complex out[2])
{
    const double disc = b * b - 4.0 * a * c;
    if (disc >= 0) {
        const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
        const double one = q / a;
        const double other = q != 0 ? c / q : one;
        out[0] = Real(std::max(one, other));
        out[1] = Real(std::min(one, other));
        return;
    }
    const double re = -b / (2.0 * a) + 0.0;
    const double im = std::sqrt(-disc) / (2.0 * std::fabs(a));
    out[0] = Complex(re, im);
    out[1] = Complex(re, -im);
}

// The quotient of P by (t - r), degree - 1 coefficients highest first. The coefficients above
// P's largest term |c_k r^k| are divided out from the top, the others from the constant term
// upward, so that neither a small nor a large root cancels digits.
void DivideOutRoot(const Poly& p, double r, double* quotient)
{
    const int n = p.degree;
    int split = 0;  // power of P's largest term; with r = 0 all from the top
    if (r != 0) {
        double largest = -1;
        double power = 1;
        for (int k = 0; k <= n; ++k) {
            const double term = std::fabs(p.c[n - k]) * power;
            if (term > largest) {
                largest = term;
                split = k;
            }
            power *= std::fabs(r);
        }
    }
    // quotient[n - 1 - k] is the coefficient of t^k.
    double carry = p.c[0];
    for (int k = n - 1; k >= split && k >= 0; --k) {
        quotient[n - 1 - k] = carry;
        carry = p.c[n - k] + r * carry;
    }
    carry = 0;
    const double inverse = split > 0 ? 1 / r : 0.0;
    for (int k = 0; k < split && k < n; ++k) {
        carry = (carry - p.c[n - k]) * inverse;
        quotient[n - 1 - k] = carry;
    }
}

bool AllFinite(const Poly& p)
{
    for (int k = 0; k <= p.degree; ++k)
        if (!std::isfinite(p.c[k])) return false;
    return true;
}

// The closed form of a cubic: Cardano's root of the depressed cubic first, then the one or
// two roots of the quadratic left after dividing it out. Its values lose the digits of the
// smaller roots when one root is far from the others; they serve as starting points.
struct CubicClosedForm {
    Complex first;
    Complex rest[2];
    int restCount;
};

CubicClosedForm SolveCubicClosedForm(double c3, double c2, double c1, double c0)
{
    const double u2 = c2 / c3;
    const double u1 = c1 / c3;
    const double u0 = c0 / c3;

    // Depressed cubic y^3 + p y + q = 0 with t = y - u2/3.
    const double p = u1 - u2 * u2 / 3.0;
    const double q = u0 + 2.0 * u2 * u2 * u2 / 27.0 - u2 * u1 / 3.0;
    const double d = q * q + 4.0 * p * p * p / 27.0;

    Complex y1;
    if (d >= 0) {
        // One real root by Cardano; each branch keeps the operands of pow non-negative.
        const double s = std::sqrt(d);
        const double u = (s - q) / 2.0;
        const double v = (-q - s) / 2.0;
        if (p > 0) {
            y1 = Real(std::pow(u, kOneThird) - std::pow(-v, kOneThird));
        } else if (q > 0) {
            y1 = Real(-std::pow(-u, kOneThird) - std::pow(-v, kOneThird));
        } else {
            y1 = Real(std::pow(u, kOneThird) + std::pow(v, kOneThird));
        }
    } else {
        // Three real roots: the sum of the principal cube roots of two conjugates, the largest.
        // Those roots are conjugates themselves (to the bit), so one power serves both.
        const double root = std::sqrt(-d);
        const Complex c = PrincipalCubeRoot(Complex(-0.5 * q, 0.5 * root));
        y1 = c + std::conj(c);
    }

    // Deflate by the root found: y^2 + l y + (l^2 + p) = 0; then shift back.
    CubicClosedForm form;
    const double l = y1.real();
    form.restCount = QuadraticRoots(1.0, l, l * l + p, form.rest);
    const double back = -u2 / 3.0;
    form.first = Complex(y1.real() + back, y1.imag());
    for (int k = 0; k < form.restCount; ++k)
        form.rest[k] = Complex(form.rest[k].real() + back, form.rest[k].imag());
    return form;
}

// Where to start Newton's method for a real root that keeps its digits: the closed-form
// root of largest magnitude, or, when a complex pair is larger, the real root that the
// product of the three roots, -c0 / c3, leaves.
double LargestRootStart(const CubicClosedForm& form, double c3, double c0)
{
    double start = form.first.real();
    if (form.rest[0].imag() != 0) {
        const double pairSquared = std::norm(form.rest[0]);
        if (pairSquared > start * start) start = -c0 / (c3 * pairSquared);
        return start;
    }
    for (int k = 0; k < form.restCount; ++k)
        if (std::fabs(form.rest[k].real()) > std::fabs(start)) start = form.rest[k].real();
    return start;
}

// The three roots of the cubic without cancellation: a real root refined by Newton's method
// from the start, then the quadratic left after dividing it out, whose roots come larger
// first or +i first.
void AccurateCubicRoots(const Poly& p, double start, double& real, Complex pair[2])
{
    real = PolishRealRoot(p, start, HUGE_VAL);
    double quotient[3];
    DivideOutRoot(p, real, quotient);
    QuadraticPair(quotient[0], quotient[1], quotient[2], pair);
}

void AppendCubicRoots(double c3, double c2, double c1, double c0, RootList& roots)
{
    const CubicClosedForm form = SolveCubicClosedForm(c3, c2, c1, c0);
    const Poly poly{{c3, c2, c1, c0, 0}, 3};
    const double start = LargestRootStart(form, c3, c0);
    if (!AllFinite(poly) || !std::isfinite(start)) {
        roots.push_back(form.first);
        Append(roots, form.rest, form.restCount);
        return;
    }
    double real = 0;
    Complex pair[2];
    AccurateCubicRoots(poly, start, real, pair);

    // In the closed form's order and count, judged on these roots: one real root and a
    // complex pair give the real root, then +i and -i; three real roots give Cardano's root of
    // three real roots, the largest, then the other two larger first. Two roots whose squared
    // difference (the discriminant of the quadratic left) is within 1e-7 of zero are a double
    // root, listed once after the root apart from them.
    const auto doubled = [](double difference) {
        return IsApproxEqual(difference * difference, 0.0);
    };
    if (pair[0].imag() != 0) {
        roots.push_back(Real(real));
        if (doubled(2 * pair[0].imag())) {
            roots.push_back(Real(pair[0].real()));
        } else {
            roots.push_back(pair[0]);
            roots.push_back(pair[1]);
        }
        return;
    }
    double v[3] = {real, pair[0].real(), pair[1].real()};
    std::sort(v, v + 3, [](double a, double b) { return a > b; });
    if (doubled(v[1] - v[2])) {
        roots.push_back(Real(v[0]));
        roots.push_back(Real(0.5 * (v[1] + v[2])));
    } else if (doubled(v[0] - v[1])) {
        roots.push_back(Real(v[2]));
        roots.push_back(Real(0.5 * (v[0] + v[1])));
    } else {
        for (const double root : v) roots.push_back(Real(root));
    }
}

// Refines the two quartic roots i and j that lie close together (a double root, or two roots
// the closed form could not tell apart): the critical point m between them by Newton's method
// on P', then m +- h with P(m) + P''(m) h^2 / 2 = 0. An h that the rounding of P(m) cannot
// tell from zero, or an imaginary h within 1e-7, makes both the double real root m. A complex
// pair beyond that keeps its closed-form values. The larger (or +i) root takes the place
// whose closed-form value was larger (or had the larger imaginary part).
void RefinePair(const Poly& p, Complex v[4], int i, int j)
{
    const double spread = std::sqrt(std::norm(v[i] - v[j]));
    double m = 0.5 * (v[i].real() + v[j].real());
    for (int step = 0; step < kMaxNewtonSteps; ++step) {
        const PolyValue at = Evaluate(p, m);
        const double delta = at.slope / at.curvature;
        if (!(std::fabs(delta) <= spread)) break;
        m -= delta;
        if (std::fabs(delta) <= kFinalStep * std::max(1.0, std::fabs(m))) break;
    }
    const PolyValue at = Evaluate(p, m);
    const double h2 = -2.0 * at.value / at.curvature;
    const double noise = 2.0 * kJoinUnits * kEpsilon * at.scale / std::fabs(at.curvature);
    if (!std::isfinite(h2)) return;
    if (std::fabs(h2) <= noise || (h2 < 0 && std::sqrt(-h2) <= kTolerance)) {
        v[i] = v[j] = Real(m);
        return;
    }
    if (h2 < 0) return;
    const double h = std::sqrt(h2);
    const Complex upper = Real(PolishRealRoot(p, m + h, 0.5 * h));
    const Complex lower = Real(PolishRealRoot(p, m - h, 0.5 * h));
    const bool iUpper = v[i].real() >= v[j].real();
    v[i] = iUpper ? upper : lower;
    v[j] = iUpper ? lower : upper;
}

// The squared moduli of the four closed-form roots, the largest and the smallest of them.
struct RootSizes {
    double norms[4];
    double largest, smallest;
};

// A quartic with a real root far beyond the others (by more than kFarRatio, and beyond 1):
// the closed form loses the digits of the others, so all four are found again, the far root
// by Newton's method and the others from the cubic left after dividing it out, and each
// takes the place of the closed-form value nearest it. False when no real root is that far.
bool RecomputeAroundFarRoot(const Poly& p, const RootSizes& sizes, Complex v[4])
{
    if (!(sizes.largest > kFarRatio * kFarRatio * std::max(1.0, sizes.smallest))) return false;
    int far = 0;
    for (int k = 1; k < 4; ++k)
        if (sizes.norms[k] > sizes.norms[far]) far = k;
    const double size = std::fabs(v[far].real());
    if (std::fabs(v[far].imag()) > kPairRadius * size) return false;
    const double root = PolishRealRoot(p, v[far].real(), HUGE_VAL);
    double quotient[4];
    DivideOutRoot(p, root, quotient);
    const CubicClosedForm form =
        SolveCubicClosedForm(quotient[0], quotient[1], quotient[2], quotient[3]);
    const double start = LargestRootStart(form, quotient[0], quotient[3]);
    if (!std::isfinite(start)) return false;
    double real = 0;
    Complex pair[2];
    AccurateCubicRoots(Poly{{quotient[0], quotient[1], quotient[2], quotient[3], 0}, 3}, start,
                       real, pair);
    if (pair[0].imag() != 0 && pair[0].imag() <= kTolerance)
        pair[0] = pair[1] = Real(pair[0].real());
    const Complex found[4] = {Real(root), Real(real), pair[0], pair[1]};
    int order[4] = {0, 1, 2, 3};
    int best[4] = {0, 1, 2, 3};
    double bestCost = HUGE_VAL;
    do {
        double cost = 0;
        for (int k = 0; k < 4; ++k) cost += std::norm(v[k] - found[order[k]]);
        if (cost < bestCost) {
            bestCost = cost;
            std::copy(order, order + 4, best);
        }
    } while (std::next_permutation(order, order + 4));
    for (int k = 0; k < 4; ++k) v[k] = found[best[k]];
    return true;
}

// Refines the closed-form roots of a quartic in place, each keeping its place. Two roots
// nearest each other, close (within 1e-2 relative) and nearer each other than a quarter of
// their distance to the others are refined as a pair (RefinePair); every other root whose
// imaginary part is too small for a conjugate to hide between it and its nearest neighbour is
// real and is refined by Newton's method. Complex roots keep their closed-form values.
void RefineQuarticRoots(const Poly& p, Complex v[4])
{
    // Every test below waits for the closed form; they are kept few. A finite sum of the
    // squared moduli has finite parts; one that overflowed is looked at part by part.
    // The squared moduli as std::norm computes them, from the parts named one by one: then the
    // compiler keeps the roots in registers where the closed form's two branches (biquadratic
    // and general) join, rather than reloading each root whole from the halves each branch
    // stored (a load that waits for those stores).
    RootSizes sizes;
    const double re0 = v[0].real(), im0 = v[0].imag(), re1 = v[1].real(), im1 = v[1].imag();
    const double re2 = v[2].real(), im2 = v[2].imag(), re3 = v[3].real(), im3 = v[3].imag();
    sizes.norms[0] = re0 * re0 + im0 * im0;
    sizes.norms[1] = re1 * re1 + im1 * im1;
    sizes.norms[2] = re2 * re2 + im2 * im2;
    sizes.norms[3] = re3 * re3 + im3 * im3;
    if (!std::isfinite(sizes.norms[0] + sizes.norms[1] + sizes.norms[2] + sizes.norms[3]))
        for (int k = 0; k < 4; ++k)
            if (!std::isfinite(v[k].real()) || !std::isfinite(v[k].imag())) return;
    // Minima and maxima below are nested in list order: the comparisons of std::min over a list,
    // without the list's trip through memory.
    sizes.largest = std::max(std::max(std::max(sizes.norms[0], sizes.norms[1]), sizes.norms[2]),
                             sizes.norms[3]);
    sizes.smallest = std::min(std::min(std::min(sizes.norms[0], sizes.norms[1]), sizes.norms[2]),
                              sizes.norms[3]);
    if (RecomputeAroundFarRoot(p, sizes, v)) return;
    // The six pairs of places; pair 5 - k holds the two places that pair k leaves out.
    constexpr int kPairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    // In kPairs' order, written out: a loop over kPairs would go through memory.
    const double squared[6] = {std::norm(v[0] - v[1]), std::norm(v[0] - v[2]),
                               std::norm(v[0] - v[3]), std::norm(v[1] - v[2]),
                               std::norm(v[1] - v[3]), std::norm(v[2] - v[3])};
    const auto min3 = [](double a, double b, double c) { return std::min(std::min(a, b), c); };
    const double nearest[4] = {
        min3(squared[0], squared[1], squared[2]), min3(squared[0], squared[3], squared[4]),
        min3(squared[1], squared[3], squared[5]), min3(squared[2], squared[4], squared[5])};
    constexpr double kPairRadiusSquared = kPairRadius * kPairRadius;
    bool done[4] = {};
    // No pair is close when the nearest two are apart at the largest size any pair can have.
    const double closest = std::min(min3(nearest[0], nearest[1], nearest[2]), nearest[3]);
    if (!(closest > kPairRadiusSquared * std::max(1.0, sizes.largest))) {
        for (int k = 0; k < 6; ++k) {
            const int i = kPairs[k][0];
            const int j = kPairs[k][1];
            const double size = std::max({1.0, sizes.norms[i], sizes.norms[j]});
            if (squared[k] > kPairRadiusSquared * size) continue;
            if (squared[k] > nearest[i] || squared[k] > nearest[j] || done[i] || done[j]) continue;
            double others = HUGE_VAL;
            for (int m = 0; m < 6; ++m)
                if (m != k && m != 5 - k) others = std::min(others, squared[m]);
            if (16 * squared[k] > others) continue;
            RefinePair(p, v, i, j);
            done[i] = done[j] = true;
        }
    }
    for (int k = 0; k < 4; ++k) {
        if (done[k] || 16 * v[k].imag() * v[k].imag() > nearest[k]) continue;
        v[k] = Real(PolishRealRoot(p, v[k].real(), 0.5 * std::sqrt(nearest[k])));
    }
}

// Cube root of (delta1 + sign * sqrt(disc)) / 2: the real cube root when disc >= 0, else
// the principal cube root with the principal complex square root of disc.
Complex QuarticCubeRoot(double delta1, double disc, double sign)
{
    if (disc >= 0) return Real(RealCubeRoot((delta1 + sign * std::sqrt(disc)) / 2.0));
    const Complex sq = SqrtComplex(Real(disc));
    const Complex sum = sign > 0 ? Real(delta1) + sq : Real(delta1) - sq;
    return PrincipalCubeRoot(DivideComplex(sum, Real(2.0)));
}

// The closed form (Ferrari's shifts, the biquadratic case on its own), which fixes the order.
void QuarticClosedForm(double c4, double c3, double c2, double c1, double c0, Complex v[4])
{
    const double h = c3 / c4;
    const double b = c2 / c4;
    const double c = c1 / c4;
    const double d = c0 / c4;

    // Depressed quartic in y with t = y - c3 / (4 c4).
    const double p = b - 0.375 * h * h;
    const double q = 0.125 * h * h * h - 0.5 * h * b + c;
    const Complex shift = Real(-c3 / (4.0 * c4));

    if (IsApproxEqual(q, 0.0)) {
        // Biquadratic: y^2 = (-p +- sqrt(p^2 - 4r)) / 2.
        const double r = -3.0 * h * h * h * h / 256.0 + d - 0.25 * h * c + 0.0625 * h * h * b;
        const Complex z = SqrtComplex(Real(p * p - 4.0 * r));
        const Complex z1 = SqrtComplex((Real(-p) + z) * Real(0.5));
        const Complex z2 = SqrtComplex((Real(-p) - z) * Real(0.5));
        v[0] = shift + z1;
        v[1] = shift - z1;
        v[2] = shift + z2;
        v[3] = shift - z2;
        return;
    }

    const double delta0 = c2 * c2 - 3.0 * c3 * c1 + 12.0 * c4 * c0;
    const double delta1 = 2.0 * c2 * c2 * c2 - 9.0 * c3 * c2 * c1 + 27.0 * c3 * c3 * c0 +
                          27.0 * c4 * c1 * c1 - 72.0 * c4 * c2 * c0;
    const double disc = delta1 * delta1 - 4.0 * delta0 * delta0 * delta0;
    const Complex twoPThirds = Real(2.0 * p / 3.0);
    const Complex threeC4 = Real(3.0 * c4);
    const Complex half = Real(0.5);

    // With a real square root of disc the two cube roots are real, their product is delta0,
    // and Q + delta0 / Q is the same for both. Where delta1 < 0 holds its digits and delta0 is
    // small, delta1 + sqrt(disc) cancels and its cube root keeps hardly a digit: there the other
    // sign is taken. (Where delta1 is itself lost in its terms, near a triple root, neither
    // sign does better.)
    const double delta1Terms = 2.0 * std::fabs(c2 * c2 * c2) + 9.0 * std::fabs(c3 * c2 * c1) +
                               27.0 * std::fabs(c3 * c3 * c0) + 27.0 * std::fabs(c4 * c1 * c1) +
                               72.0 * std::fabs(c4 * c2 * c0);
    const double sign = disc >= 0 && -delta1 > kCancelledSum * delta1Terms &&
                                std::fabs(delta1 + std::sqrt(disc)) < -kCancelledSum * delta1
                            ? -1.0
                            : 1.0;
    const Complex bigQ = QuarticCubeRoot(delta1, disc, sign);
    Complex s;
    if (IsApproxEqual(bigQ.real(), 0.0) && IsApproxEqual(bigQ.imag(), 0.0)) {
        const Complex otherQ = QuarticCubeRoot(delta1, disc, -sign);
        s = half * SqrtComplex(DivideComplex(otherQ, threeC4) - twoPThirds);
    } else {
        s = half * SqrtComplex(DivideComplex(bigQ + DivideComplex(Real(delta0), bigQ), threeC4) -
                               twoPThirds);
    }

    const Complex base = Real(-4.0) * (s * s) - Real(2.0 * p);
    const Complex qOverS = DivideComplex(Real(q), s);
    const Complex w1 = half * SqrtComplex(base + qOverS);
    const Complex w2 = half * SqrtComplex(base - qOverS);
    v[0] = (shift - s) + w1;
    v[1] = (shift - s) - w1;
    v[2] = (shift + s) + w2;
    v[3] = (shift + s) - w2;
}

void AppendQuarticRoots(double c4, double c3, double c2, double c1, double c0, RootList& roots)
{
    Complex v[4];
    QuarticClosedForm(c4, c3, c2, c1, c0, v);
    RefineQuarticRoots(Poly{{c4, c3, c2, c1, c0}, 4}, v);
    Append(roots, v, 4);
}

}  // namespace

int SolveQuadratic(double c2, double c1, double c0, std::complex<double> out[2])
{
    if (!IsApproxEqual(c2, 0.0)) return QuadraticRoots(c2, c1, c0, out);
    if (IsApproxEqual(c1, 0.0)) return 0;
    out[0] = Real(-c0 / c1);
    return 1;
}

void SolvePolynomial(double c4, double c3, double c2, double c1, double c0, RootList& roots)
{
    if (!IsApproxEqual(c4, 0.0)) {
        AppendQuarticRoots(c4, c3, c2, c1, c0, roots);
    } else if (!IsApproxEqual(c3, 0.0)) {
        AppendCubicRoots(c3, c2, c1, c0, roots);
    } else {
        Complex out[2];
        const int count = SolveQuadratic(c2, c1, c0, out);
        Append(roots, out, count);
    }
}

double BalanceCoefficients(double& p, double& q, double& r, double& s)
{
    const double magnitudes[4] = {std::fabs(p), std::fabs(q), std::fabs(r), std::fabs(s)};
    double largest = magnitudes[0];
    for (const double m : magnitudes) largest = std::max(largest, m);

    double smallest = -1.0;
    for (const double m : magnitudes) {
        if (IsApproxEqual(m, 0.0)) continue;
        if (smallest < 0 || m < smallest) smallest = m;
    }
    if (smallest < 0) smallest = magnitudes[0];

    const double k = std::sqrt(smallest * largest);
    p /= k;
    q /= k;
    r /= k;
    s /= k;
    return k;
}
