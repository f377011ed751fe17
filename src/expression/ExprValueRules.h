#pragma once

// The value rules of evaluation, shared by the tree walk (ExprEvaluate.cpp) and the flat
// program (ExprProgram.cpp): both compute every value with these functions, so that the same
// operations run in the same order and give the same double (NaN, infinities and signed zeros
// included). Inline so that the program's steps, which know their code, compile to the bare
// arithmetic of that code.

#include <cmath>
#include <cstdint>
#include <limits>

#include "expression/ExprState.h"
#include "expression/ExprTables.h"

struct ExprNode;

inline constexpr double kExprNearZero = 1e-6;

// The slot of a root's main variable: x when its flags have bit 2, else t when they have bit 4,
// else none.
inline double* ExprMainVariableSlot(ExprVarFlags flags)
{
    if ((flags & kExprFlagX) != 0) return &gExprValueSlots.x;
    if ((flags & kExprFlagT) != 0) return &gExprValueSlots.t;
    return nullptr;
}

// How RaiseToPower treats an exponent; fixed by the exponent alone. A base within 1e-6 of 0
// gives 0 when the exponent is positive; otherwise the base is raised to `integer` by halving
// (an exponent within 1e-6 of an integer of 32 bits) or given to pow with `exponent` (the
// exponent itself, or its nearest integer beyond the 32-bit range).
struct ExprPowerPlan {
    bool positive = false;
    bool whole = false;
    int32_t integer = 0;
    double exponent = 0.0;
};

inline ExprPowerPlan PlanExprPower(double exponent)
{
    ExprPowerPlan plan;
    plan.positive = exponent > 0.0;
    plan.exponent = exponent;
    constexpr double kLowest = static_cast<double>(INT32_MIN);
    constexpr double kHighest = static_cast<double>(INT32_MAX);
    // Whole exponents, the usual case, skip the fraction test.
    if (exponent >= kLowest && exponent <= kHighest) {
        const auto whole = static_cast<int32_t>(exponent);
        if (static_cast<double>(whole) == exponent) {
            plan.whole = true;
            plan.integer = whole;
            return plan;
        }
    }
    // |fmod(exponent, 1)|, computed without the call: the difference is exact for every
    // finite exponent, and NaN for an infinite one, as fmod gives.
    const double fraction = std::fabs(exponent - std::trunc(exponent));
    if (!(fraction >= 0.999999 || fraction <= kExprNearZero)) return plan;
    const double nearest = std::floor(exponent + 0.5);
    // Beyond the 32-bit range the nearest integer goes to pow, which keeps the sign of a
    // negative base for odd integers.
    if (nearest < kLowest || nearest > kHighest) {
        plan.exponent = nearest;
        return plan;
    }
    plan.whole = true;
    plan.integer = static_cast<int32_t>(nearest);
    return plan;
}

// base ^ n by halving, for n outside -1 to 4: the half power is computed once per step.
double RaiseToIntegerPowerByHalving(double base, int32_t n);

// base ^ n by halving; the steps for 2, 3 and 4 are spelled out (their half power is the base
// or its square).
inline double RaiseToIntegerPower(double base, int32_t n)
{
    if (n == 2) return base * base;
    if (n == 0) return 1.0;
    if (n == 1) return base;
    if (n == -1) return 1.0 / base;
    if (n == 3) return base * base * base;
    if (n == 4) {
        const double half = base * base;
        return half * half;
    }
    return RaiseToIntegerPowerByHalving(base, n);
}

inline double ApplyExprPower(double base, const ExprPowerPlan& plan)
{
    if (base >= -kExprNearZero && base <= kExprNearZero && plan.positive) return 0.0;
    return plan.whole ? RaiseToIntegerPower(base, plan.integer) : std::pow(base, plan.exponent);
}

// a + b and a * b, with the NaN they give fixed: when both operands are NaN, the left one's
// (quieted), as the processor gives when the left operand is the instruction's first. The
// compiler may swap the operands of + and *, which only shows in the NaN of two NaNs; fixing it
// here makes the walk and the program give the same bits whatever the compiler chose.
inline double OrderedNaN(double result, double a, double b)
{
    if (result == result) return result;
    if (a != a) return a + a;
    if (b != b) return b + b;
    return result;  // the NaN of an invalid operation, such as inf - inf
}

inline double ExprAdd(double a, double b) { return OrderedNaN(a + b, a, b); }
inline double ExprMultiply(double a, double b) { return OrderedNaN(a * b, a, b); }

inline bool AreExprValuesNear(double a, double b)
{
    return a - b < kExprNearZero && b - a < kExprNearZero;
}

// ln v for v > 0; otherwise 0, or NaN while gExprUndefinedLogIsNaN is set.
inline double ExprLogOrZero(double v)
{
    if (v > 0.0) return std::log(v);
    return gExprUndefinedLogIsNaN ? std::numeric_limits<double>::quiet_NaN() : 0.0;
}

// The index-th root of the radicand: pow(radicand, 1 / index), and for a negative radicand and
// an odd whole index the real root, minus the root of its absolute value (the cube root of -8 is
// -2).
inline double ExprNthRoot(double index, double radicand)
{
    if (radicand < 0.0 && std::fabs(std::fmod(index, 2.0)) == 1.0)
        return -std::pow(-radicand, 1.0 / index);
    return std::pow(radicand, 1.0 / index);
}

inline double ExprSignWithZero(double v)
{
    if (AreExprValuesNear(v, 0.0)) return 0.0;
    return v > 0.0 ? 1.0 : -1.0;
}

inline double ExprAbsDiff(double v)
{
    if (AreExprValuesNear(v, 0.0)) return std::numeric_limits<double>::quiet_NaN();
    return v > 0.0 ? 1.0 : -1.0;
}

inline double ExprSignDiff(double v)
{
    return AreExprValuesNear(v, 0.0) ? std::numeric_limits<double>::quiet_NaN() : 0.0;
}

// The plain trigonometric and hyperbolic functions, codes 20-25 and 50-55.
inline double ExprPlainFunction(ExprOpCode code, double v)
{
    switch (code) {
        case kExprOpSin:
            return std::sin(v);
        case kExprOpCos:
            return std::cos(v);
        case kExprOpTan:
            return std::tan(v);
        case kExprOpSec:
            return 1.0 / std::cos(v);
        case kExprOpCsc:
            return 1.0 / std::sin(v);
        case kExprOpCot:
            return 1.0 / std::tan(v);
        case kExprOpSinh:
            return std::sinh(v);
        case kExprOpCosh:
            return std::cosh(v);
        case kExprOpTanh:
            return std::tanh(v);
        case kExprOpSech:
            return 1.0 / std::cosh(v);
        case kExprOpCsch:
            return 1.0 / std::sinh(v);
        default:
            return 1.0 / std::tanh(v);  // kExprOpCoth
    }
}

// True for the codes whose value rule reads one operand (c0): the other codes with a value
// rule read two, except \pi, which reads none.
inline bool IsExprUnaryCode(ExprOpCode code)
{
    if (code == kExprOpAbs || code == kExprOpSqrt) return true;
    if (code >= kExprOpSign && code <= kExprOpSignDiff) return true;
    if (code == kExprOpLn || code == kExprOpLog) return true;
    const bool powered = (code >= kExprOpSinPower && code <= kExprOpCotPower) ||
                         (code >= kExprOpSinhPower && code <= kExprOpCothPower);
    return code >= 20 && code <= 75 && code % 10 <= 5 && !powered;
}

inline bool HasExprValueRule(ExprOpCode code)
{
    if (code >= kExprOpAdd && code <= kExprOpAbs) return true;
    if (code >= kExprOpSqrt && code <= kExprOpSignDiff) return true;
    if (code >= kExprOpLn && code <= kExprOpPow) return true;
    return code >= 20 && code <= 75 && code % 10 <= 5;
}

// True for \abs, sign, absDiff and signDiff: with a sign probe they follow ProbedExprValue.
inline bool IsExprProbeCode(ExprOpCode code)
{
    return code == kExprOpAbs || (code >= kExprOpSign && code <= kExprOpSignDiff);
}

// The value of an operator node of code K from its operand values c0 and c1, without a sign
// probe; NaN for a code without a value rule. The program's steps call it with their code.
template <ExprOpCode K>
inline double ExprRule(double c0, double c1)
{
    constexpr bool kPowered = (K >= kExprOpSinPower && K <= kExprOpCotPower) ||
                              (K >= kExprOpSinhPower && K <= kExprOpCothPower);
    if constexpr (K == kExprOpAdd)
        return ExprAdd(c0, c1);
    else if constexpr (K == kExprOpSubtract)
        return c0 - c1;
    else if constexpr (K == kExprOpMultiply)
        return ExprMultiply(c0, c1);
    else if constexpr (K == kExprOpDivide || K == kExprOpFrac)
        return c0 / c1;
    else if constexpr (K == kExprOpPower || K == kExprOpPow)
        return ApplyExprPower(c0, PlanExprPower(c1));
    else if constexpr (K == kExprOpAbs)
        return std::fabs(c0);
    else if constexpr (K == kExprOpSqrt)
        return std::sqrt(c0);
    else if constexpr (K == kExprOpNthRoot)
        return ExprNthRoot(c0, c1);
    else if constexpr (K == kExprOpPi)
        return gExprValueSlots.pi;
    else if constexpr (K == kExprOpSign)
        return ExprSignWithZero(c0);
    else if constexpr (K == kExprOpAbsDiff)
        return ExprAbsDiff(c0);
    else if constexpr (K == kExprOpSignDiff)
        return ExprSignDiff(c0);
    else if constexpr ((K >= kExprOpSin && K <= kExprOpCot) ||
                       (K >= kExprOpSinh && K <= kExprOpCoth))
        return ExprPlainFunction(K, c0);
    else if constexpr (kPowered)
        return ApplyExprPower(ExprPlainFunction(K - 10, c1), PlanExprPower(c0));
    else if constexpr (K == kExprOpArcsin)
        return std::asin(c0);
    else if constexpr (K == kExprOpArccos)
        return std::acos(c0);
    else if constexpr (K == kExprOpArctan)
        return std::atan(c0);
    else if constexpr (K == kExprOpArcsec)
        return std::acos(1.0 / c0);
    else if constexpr (K == kExprOpArccsc)
        return std::asin(1.0 / c0);
    else if constexpr (K == kExprOpArccot) {
        // Range (0, pi): pi/2 at 0 from both sides.
        if (c0 > 0.0) return std::atan(1.0 / c0);
        if (c0 == 0.0) return gExprValueSlots.pi / 2.0;
        return ExprAdd(std::atan(1.0 / c0), gExprValueSlots.pi);
    } else if constexpr (K == kExprOpArcsinh)
        return std::asinh(c0);
    else if constexpr (K == kExprOpArccosh)
        return std::acosh(c0);
    else if constexpr (K == kExprOpArctanh)
        return std::atanh(c0);
    else if constexpr (K == kExprOpArcsech)
        return std::acosh(1.0 / c0);
    else if constexpr (K == kExprOpArccsch)
        return std::asinh(1.0 / c0);
    else if constexpr (K == kExprOpArccoth)
        return std::atanh(1.0 / c0);
    else if constexpr (K == kExprOpLn)
        return ExprLogOrZero(c0);
    else if constexpr (K == kExprOpLog)
        return ExprLogOrZero(c0) / gExprSharedConstants.ln10;
    else if constexpr (K == kExprOpLogBase)
        return ExprLogOrZero(c1) / ExprLogOrZero(c0);
    else
        return std::numeric_limits<double>::quiet_NaN();
}

// ExprRule of a code known only when the node is evaluated (the walk).
inline double ApplyExprRule(ExprOpCode code, double c0, double c1)
{
#define SORVANE_EXPR_RULE_CASE(K) \
    case K:                       \
        return ExprRule<K>(c0, c1);
    switch (code) {
        SORVANE_EXPR_RULE_CASE(1)
        SORVANE_EXPR_RULE_CASE(2)
        SORVANE_EXPR_RULE_CASE(3)
        SORVANE_EXPR_RULE_CASE(4)
        SORVANE_EXPR_RULE_CASE(5)
        SORVANE_EXPR_RULE_CASE(6)
        SORVANE_EXPR_RULE_CASE(10)
        SORVANE_EXPR_RULE_CASE(11)
        SORVANE_EXPR_RULE_CASE(12)
        SORVANE_EXPR_RULE_CASE(13)
        SORVANE_EXPR_RULE_CASE(14)
        SORVANE_EXPR_RULE_CASE(15)
        SORVANE_EXPR_RULE_CASE(16)
        SORVANE_EXPR_RULE_CASE(20)
        SORVANE_EXPR_RULE_CASE(21)
        SORVANE_EXPR_RULE_CASE(22)
        SORVANE_EXPR_RULE_CASE(23)
        SORVANE_EXPR_RULE_CASE(24)
        SORVANE_EXPR_RULE_CASE(25)
        SORVANE_EXPR_RULE_CASE(30)
        SORVANE_EXPR_RULE_CASE(31)
        SORVANE_EXPR_RULE_CASE(32)
        SORVANE_EXPR_RULE_CASE(33)
        SORVANE_EXPR_RULE_CASE(34)
        SORVANE_EXPR_RULE_CASE(35)
        SORVANE_EXPR_RULE_CASE(40)
        SORVANE_EXPR_RULE_CASE(41)
        SORVANE_EXPR_RULE_CASE(42)
        SORVANE_EXPR_RULE_CASE(43)
        SORVANE_EXPR_RULE_CASE(44)
        SORVANE_EXPR_RULE_CASE(45)
        SORVANE_EXPR_RULE_CASE(50)
        SORVANE_EXPR_RULE_CASE(51)
        SORVANE_EXPR_RULE_CASE(52)
        SORVANE_EXPR_RULE_CASE(53)
        SORVANE_EXPR_RULE_CASE(54)
        SORVANE_EXPR_RULE_CASE(55)
        SORVANE_EXPR_RULE_CASE(60)
        SORVANE_EXPR_RULE_CASE(61)
        SORVANE_EXPR_RULE_CASE(62)
        SORVANE_EXPR_RULE_CASE(63)
        SORVANE_EXPR_RULE_CASE(64)
        SORVANE_EXPR_RULE_CASE(65)
        SORVANE_EXPR_RULE_CASE(70)
        SORVANE_EXPR_RULE_CASE(71)
        SORVANE_EXPR_RULE_CASE(72)
        SORVANE_EXPR_RULE_CASE(73)
        SORVANE_EXPR_RULE_CASE(74)
        SORVANE_EXPR_RULE_CASE(75)
        SORVANE_EXPR_RULE_CASE(100)
        SORVANE_EXPR_RULE_CASE(101)
        SORVANE_EXPR_RULE_CASE(102)
        SORVANE_EXPR_RULE_CASE(103)
        default:
            return std::numeric_limits<double>::quiet_NaN();
    }
#undef SORVANE_EXPR_RULE_CASE
}

// The value of a \abs, sign, absDiff or signDiff node whose signProbeX is set, c0 being its
// argument's value: the sign of the argument at the probe point decides (signDiff gives 0).
// Evaluates the argument at the probe with the tree walk.
double ProbedExprValue(ExprNode* node, double c0);
