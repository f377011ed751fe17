/*
 * Builds the second message box's readouts for the selected path. Sorvane::UpdateSelectionInfo
 * clears the old lines, requires exactly one selected path art and a nonzero axis unit, maps the
 * path into axis units and passes it to SelectionInfoLines. That function adds length and area as
 * PathLength and PathArea compute them, then slope, angle and intercepts when every segment is
 * straight and shares the first one's direction. FormatReadout writes each number, and any early
 * return leaves the box empty.
 */
#include "annotator/SelectionInfo.h"

#include <cmath>
#include <numbers>

#include "annotator/Annotator.h"
#include "geometry/PathGeometry.h"
#include "geometry/Tolerance.h"
#include "hostaccess/HostSuites.h"
#include "hostaccess/SettingsFormat.h"
#include "plugin/Sorvane.h"

namespace {

constexpr int kSimpsonIntervals = 32;

double Speed(const PathGeometry& path, int i, double t)
{
    return std::hypot(path.DerivX(i, t), path.DerivY(i, t));
}

}  // namespace

std::string FormatReadout(double value, int decimals)
{
    std::string text = FormatFixed(value, decimals);
    // After the sign, "-0.000000" holds only zeros and dots, so find_first_not_of from index 1
    // gives npos and the minus is erased; "-0.000100" keeps it.
    if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

double PathLength(const PathGeometry& path)
{
    // Simpson's rule needs an even interval count; with 32, h = 1/32, odd samples weigh 4, inner
    // even ones 2 and the two ends 1, all times h/3.
    constexpr double h = 1.0 / kSimpsonIntervals;
    double length = 0.0;
    for (int i = 0; i < path.segmentCount; ++i) {
        double odd = 0.0;
        double even = 0.0;
        for (int j = 1; j < kSimpsonIntervals; ++j) {
            (j % 2 == 1 ? odd : even) += Speed(path, i, j * h);
        }
        length += h / 3.0 * (Speed(path, i, 0.0) + 4.0 * odd + 2.0 * even + Speed(path, i, 1.0));
    }
    return length;
}

double PathArea(const PathGeometry& path)
{
    double area = 0.0;
    for (int i = 0; i < path.segmentCount; ++i) {
        // y(t) = sum y_k t^k, x'(t) = sum d_m t^m; the integral over [0, 1] of t^(k+m) is
        // 1 / (k + m + 1).
        const double y[4] = {path.yCoef0[i], path.yCoef1[i], path.yCoef2[i], path.yCoef3[i]};
        // These are the power-basis coefficients of x'(t) = xCoef1 + 2 xCoef2 t + 3 xCoef3 t^2,
        // paired with y's four so each product term integrates to 1/(k+m+1).
        const double d[3] = {path.xCoef1[i], 2.0 * path.xCoef2[i], 3.0 * path.xCoef3[i]};
        for (int k = 0; k < 4; ++k) {
            for (int m = 0; m < 3; ++m) area += y[k] * d[m] / (k + m + 1);
        }
    }
    if (!path.closed && path.anchorCount > 0) {
        const int last = path.segmentCount;  // the closing segment starts at the last anchor
        const double xFirst = path.x0[0];
        const double yFirst = path.y0[0];
        const double xLast = path.x0[last];
        const double yLast = path.y0[last];
        // This is the trapezoid integral of y dx along the straight chord: last (2,3) to first
        // (0,1) gives 0.5 * (0 - 2) * (3 + 1) = -4.
        area += 0.5 * (xFirst - xLast) * (yLast + yFirst);
    }
    return area;
}

std::vector<std::string> SelectionInfoLines(const PathGeometry& path, SelectionInfoFlags flags)
{
    std::vector<std::string> lines;
    if (flags.length) lines.push_back("길이: " + FormatReadout(PathLength(path), 6));
    if (flags.area) lines.push_back("넓이: " + FormatReadout(std::fabs(PathArea(path)), 6));
    // Line readouts read segment 0, so a path without segments stops after length and area.
    if (!flags.lineInfo || path.segmentCount < 1) return lines;

    const double first = std::atan2(path.y3[0] - path.y0[0], path.x3[0] - path.x0[0]);
    for (int i = 0; i < path.segmentCount; ++i) {
        if (!path.IsStraightSegment(i)) return lines;
        const double angle = std::atan2(path.y3[i] - path.y0[i], path.x3[i] - path.x0[i]);
        // A segment running opposite to the first differs by π here, so it also ends the line
        // readouts.
        if (!IsApproxEqual(angle, first)) return lines;
    }
    const double x0 = path.x0[0];
    const double y0 = path.y0[0];
    const double x1 = path.x3[0];
    const double y1 = path.y3[0];
    // atan2 lies in (-π, π], so this folds the direction into [0, π]: -π/4 becomes 3π/4, the angle
    // of slope -1.
    const double theta = first < 0 ? first + std::numbers::pi : first;
    const bool vertical = IsApproxEqual(x0, x1);
    const bool horizontal = IsApproxEqual(y0, y1);
    lines.push_back(vertical ? std::string("기울기: ∞")
                             : "기울기: " + FormatReadout((y1 - y0) / (x1 - x0), 4));
    lines.push_back("각도: " + FormatReadout(theta * 180.0 / std::numbers::pi, 4) + "˚ / " +
                    FormatReadout(theta, 4) + "rad (" + FormatReadout(theta / std::numbers::pi, 4) +
                    "π)");
    lines.push_back(horizontal ? std::string("x절편: 없음")
                               : "x절편: " + FormatReadout((x0 * y1 - x1 * y0) / (y1 - y0), 4));
    lines.push_back(vertical ? std::string("y절편: 없음")
                             : "y절편: " + FormatReadout((x1 * y0 - x0 * y1) / (x1 - x0), 4));
    return lines;
}

void Sorvane::UpdateSelectionInfo()
{
    if (annotator == nullptr) return;
    annotator->figureList.messageLines2.clear();
    if (styleSettings.showSelectedInfo == 0) return;
    if (sMatchingArt == nullptr || sMatchingArt->GetMatchingArt == nullptr) return;
    const MatchingArtSpec spec{kPathArt, kArtSelected, kArtSelected};
    std::vector<ArtHandle> arts;
    if (sMatchingArt->GetMatchingArt(&spec, 1, &arts) != kNoErr || arts.size() != 1) return;
    // Frame units need a unit length to divide by.
    if (IsNanOrInfinite(lastAxisUnit) || lastAxisUnit == 0.0) return;
    PathGeometry path(arts.front());
    if (path.anchorCount < 1) return;
    // Mapping precedes every measurement, so length is in axis units and area in squared axis
    // units.
    path.MapToGraphUnits(lastAxisOriginX, lastAxisOriginY, lastAxisUnit);
    const SelectionInfoFlags flags{styleSettings.showSelectedLength != 0,
                                   styleSettings.showSelectedArea != 0,
                                   styleSettings.showSelectedLineInfo != 0};
    annotator->figureList.messageLines2 = SelectionInfoLines(path, flags);
}
