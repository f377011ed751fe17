#pragma once
// The polynomial-through-points tool (Annotator::PreviewPolynomialApproximation, body in
// PolynomialTool.cpp) and its algebra. The polynomial P(X) = c1 X + c2 X^2 + ... + cN X^N lives
// in a frame normalised at the base point B = (x0, y0) with the length scale S: the drawn graph
// is y = y0 + S P((x - x0) / S). Condition k (1 ... N) says that the o_k-th derivative of P at
// X_k is V_k. The inverse of the condition matrix (rows: conditions, columns: coefficients) is
// kept by rows of coefficients, element [m - 1][k - 1], and grown one condition at a time.

#include <vector>

#include "annotator/Annotator.h"

// One condition: the order of the derivative (0 a point), its abscissa X and value V.
struct PolynomialCondition {
    int order = 0;
    double x = 0.0;
    double value = 0.0;
};

// The element of the condition matrix for condition (order, x) and coefficient `power` (>= 1):
// the order-th derivative of X^power at x, FallingFactorial(power, order) x^(power - order),
// and 0 when power < order.
double PolynomialConditionEntry(int order, double x, int power);

// Borders the inverse `previous` of the system of conditions[0 ... n - 2] with the condition
// conditions[n - 1] into `next` (n in 1 ... kPolySize; `next` may be `previous`). Only the
// upper-left n x n block is read and written. false, `next` untouched, when the bordered system
// is singular (its Schur complement within 1e-7 of 0) or n is out of range.
bool BorderPolynomialInverse(const double previous[kPolySize][kPolySize],
                             const std::vector<PolynomialCondition>& conditions, int n,
                             double next[kPolySize][kPolySize]);

// The coefficients c1 ... cN (index m - 1) of the polynomial through the N conditions, from
// the inverse of their system.
std::vector<double> PolynomialCoefficients(const double inverse[kPolySize][kPolySize],
                                           const std::vector<PolynomialCondition>& conditions);

// The derivative of this order (0, 1 or 2) of sum c_m X^m (coefficient m at index m - 1) at X,
// powers by the formula language's RaiseToPower.
double EvaluatePolynomial(const std::vector<double>& coefficients, int derivative, double x);

// The readout label of a derivative condition of this order (>= 1) at the reference-frame
// abscissa x with value v: "f'(x) = v", "f''(x) = v" or "o차 미분값 = v", four decimals.
std::string DerivativeReadout(int order, double x, double v);
