#pragma once

// The integral and derivative graphs of curves drawn in the document ("IntegralCurve2D",
// "DifferentialCurve2D"; bodies Sorvane::RunIntegralCurve2D and Sorvane::RunDifferentialCurve2D
// in CurveCalculus.cpp). Every selected path but the straight two-anchor ones is read as the
// graph of a function in the frame of the first straight two-anchor path (or the remembered
// axis); its samples come from the exact cubic segments, one Bezier segment per sample
// interval. A precision below 1 draws nothing and adds "정밀도: <message>" to
// commandInputErrors.

#include <cstdint>
#include <vector>

class PathGeometry;

// Of two neighbours in the thinned parameter list no two lie this close.
inline constexpr double kCurveParameterSpacing = 0.05;

// Every precision from this one on thins to the same list: its even values lie closer than
// kCurveParameterSpacing, so each gives way to the next and only t = 0 and t = 1 stay.
inline constexpr int32_t kCurvePrecisionCeiling = 21;

// Which graph a parameter list is made for: the roots it takes differ.
enum class CurveCalculusKind { kIntegral, kDerivative };

// Thins a sorted list in place: walking from the front, of two neighbours within 0.05 the
// earlier one is dropped, except t = 0 (within 1e-7), which drops the later one; a dropped value
// is not compared again. So t = 0 and the last value always stay.
void ThinCurveParameters(std::vector<double>& t);

// The sample parameters of segment `segment` of the curve: k / N for k = 0 ... N (N = precision,
// at least 1), the roots that matter to the graph inside (0, 1) (the integral: y = originY,
// y' = 0, x' = 0; the derivative: y' = 0, x' = 0 and the inflections x' y'' = x'' y'), sorted
// and thinned.
std::vector<double> CurveParameterList(const PathGeometry& curve, int segment, int32_t precision,
                                       CurveCalculusKind kind, double originY);
