#pragma once

// The integral and derivative graphs of curves drawn in the document ("IntegralCurve2D",
// "DifferentialCurve2D"; bodies Sorvane::RunIntegralCurve2D and Sorvane::RunDifferentialCurve2D
// in CurveCalculus.cpp). Every selected path but the straight two-anchor ones is read as the
// graph of a function in the frame of the magenta reference segment (else the first straight
// two-anchor path, else the remembered axis); every other selected path, a straight segment
// too, is an operand. Its samples come from the exact cubic segments (the precision's evenly
// spaced parameters and the roots that matter); every Bezier segment fitted between two of them
// is then checked against the graph of the curve's exact derivative or integral and halved where
// it departs by more than kGraphCheckTolerancePt, so that every precision draws the graph within
// kGraphTolerancePt. A cusp whose tangent is vertical counts as a vertical tangent. Where the
// curve's tangent is vertical the derivative graph is unbounded: the entry ends there, each side
// running towards it up to the edge of the graph's window (read from the derivative at a fixed set
// of parameters, whatever the precision). A precision that is no whole number from 1, or one that
// would give more than kGraphSampleLimit samples, draws nothing and adds "정밀도: <message>" to
// commandInputErrors. So does a selected curve whose graph draws nothing (a curve with no width
// in x, such as a vertical segment: its derivative is defined nowhere and its integral is one
// point): nothing is drawn for any curve, and kNoCurveGraphMessage names it by the abscissa of its
// left end. A closed path is read without the segment that closes it, the one from its leftmost
// anchor to its rightmost (ReadFromLeftEnd), from its left end: whichever anchor it was started
// from, it gives the graph of the same path drawn from its left end.

#include <cstdint>
#include <string_view>
#include <vector>

class PathGeometry;

// The message of a selected curve whose graph draws nothing; %s is the abscissa of its left end
// in the frame's units.
inline constexpr std::string_view kNoCurveGraphMessage =
    "그릴 수 있는 그래프가 없습니다. x = %s에서 시작하는 곡선은 x 방향으로 폭이 없어 x의 함수의 "
    "그래프로 읽을 수 없습니다.";

// Of two neighbours in the thinned parameter list no two lie this close, up to precision
// kCurvePrecisionThinnedAlike; from there on the spacing is half the even values' own, so that a
// higher precision never draws a coarser graph.
inline constexpr double kCurveParameterSpacing = 0.05;
inline constexpr int32_t kCurvePrecisionThinnedAlike = 20;

// The thinning distance of a precision (at least 1).
double CurveParameterSpacing(int32_t precision);

// Which graph a parameter list is made for: the roots it takes differ.
enum class CurveCalculusKind { kIntegral, kDerivative };

// Thins a sorted list in place: walking from the front, of two neighbours within `spacing` the
// earlier one is dropped, except t = 0 (within 1e-7), which drops the later one; a dropped value
// is not compared again. So t = 0 and the last value always stay.
void ThinCurveParameters(std::vector<double>& t, double spacing = kCurveParameterSpacing);

// The sample parameters of segment `segment` of the curve: k / N for k = 0 ... N (N = precision,
// at least 1), the roots that matter to the graph inside (0, 1) (the integral: y = originY,
// y' = 0, x' = 0; the derivative: y' = 0, x' = 0 and the inflections x' y'' = x'' y'), sorted
// and thinned by CurveParameterSpacing(N).
std::vector<double> CurveParameterList(const PathGeometry& curve, int segment, int32_t precision,
                                       CurveCalculusKind kind, double originY);
