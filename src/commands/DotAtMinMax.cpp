// The dots at extrema: body of the command "DotAtMinMax". A dot wherever the slope dy/dx of a
// selected path changes sign, inside a segment or at an anchor, and guides from the dots to the
// axes of the reference frame.

#include "commands/DotAtMinMax.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <vector>

#include "annotator/Annotator.h"
#include "figures/FigureList.h"
#include "geometry/PathGeometry.h"
#include "geometry/Polynomial.h"
#include "geometry/Tolerance.h"
#include "plugin/Sorvane.h"

namespace {

// The cut parameters of a segment: 0, 1 and the roots of x' and of y' inside (0, 1) by more
// than 1e-7 (two quadratics: four at most), sorted (duplicates kept); and x' y' at the middle
// of each interval between them (sign[k] between t[k] and t[k + 1]), which both neighbouring
// cuts and the junctions read.
struct SlopeCuts {
    double t[6] = {};
    std::size_t count = 0;
    double sign[5] = {};

    std::size_t size() const { return count; }
    double operator[](std::size_t k) const { return t[k]; }
};

double SlopeSign(const PathGeometry& g, int i, double t) { return g.DerivX(i, t) * g.DerivY(i, t); }

// The cuts of segment i and the slope signs between them; roots is a buffer kept between calls.
void FindSlopeCuts(const PathGeometry& g, int i, RootList& roots, SlopeCuts& cuts)
{
    cuts.t[0] = 0.0;
    cuts.t[1] = 1.0;
    cuts.count = 2;
    roots.clear();
    // A derivative whose roots are all clearly complex adds no cut, and one whose roots are a
    // zero and -b / a adds that one at most (a zero is never a cut): neither is searched.
    const auto solve = [&roots](double a, double b, double c) {
        double root = 0.0;
        if (RootBesideZero(a, b, c, &root))
            roots.push_back(root);
        else if (!HasOnlyClearlyComplexRoots(a, b, c))
            SolvePolynomial(0, 0, a, b, c, roots);
    };
    solve(3 * g.xCoef3[i], 2 * g.xCoef2[i], g.xCoef1[i]);
    solve(3 * g.yCoef3[i], 2 * g.yCoef2[i], g.yCoef1[i]);
    for (const std::complex<double>& r : roots)
        if (cuts.count < std::size(cuts.t) && IsApproxEqual(r.imag(), 0.0) &&
            IsClearlyGreater(r.real(), 0.0) && IsClearlyLess(r.real(), 1.0))
            cuts.t[cuts.count++] = r.real();
    // At most six values: sorted by insertion in place.
    for (std::size_t k = 1; k < cuts.count; ++k)
        for (std::size_t j = k; j > 0 && cuts.t[j] < cuts.t[j - 1]; --j)
            std::swap(cuts.t[j], cuts.t[j - 1]);
    for (std::size_t k = 0; k + 1 < cuts.count; ++k)
        cuts.sign[k] = SlopeSign(g, i, (cuts.t[k] + cuts.t[k + 1]) / 2);
}

// The values met at each key, keys in the order first met, each list starting with 0.
struct GuideAxis {
    std::vector<double> keys;
    std::map<double, std::vector<double>> values;

    void Add(double key, double value)
    {
        auto [it, isNew] = values.try_emplace(key, std::vector<double>{0.0});
        if (isNew) keys.push_back(key);
        it->second.push_back(value);
    }
};

}  // namespace

bool HasOnlyClearlyComplexRoots(double a, double b, double c)
{
    if (IsApproxEqual(a, 0.0)) return false;
    const double size = b * b + 4.0 * std::fabs(a * c);
    const double below = -(b * b - 4.0 * a * c) - 1e-15 * size;  // -disc, rounded down
    return below > 2 * kTolerance && below > 16 * kTolerance * kTolerance * (a * a);
}

bool RootBesideZero(double a, double b, double c, double* root)
{
    const double square = b * b;
    if (c != 0 || IsApproxEqual(a, 0.0) || IsNanOrInfinite(4.0 * a) || !(square > kTolerance) ||
        IsNanOrInfinite(square))
        return false;
    *root = -b / a;
    return true;
}

void Sorvane::RunDotAtMinMax(int32_t category, int32_t index, int32_t commit)
{
    if (annotator == nullptr || category < 0 || category >= kCommandCategories || index < 0 ||
        index >= kCommandsPerCategory)
        return;
    FigureList& list = annotator->figureList;
    ArtHandle reference = nullptr;
    double ox = 0.0, oy = 0.0, u = 1.0;
    bool found = false;
    FindReferenceSegment(&reference, &ox, &oy, &u, &found, commit != 0, commit != 0, 15.0, nullptr);
    list.AddSegment(ox, oy, ox + u, oy + u, 0x103ffc0u, 0, BlackColor, NoArrowheads);

    const StyleWord dot = DotStyleWord(commit);
    // The dots' points, kept for the guides: only with a reference frame.
    std::vector<ArtworkPoint> points;
    const auto addDot = [&](double x, double y) {
        if (found) points.push_back({x, y});
        list.AddCircle({x, y}, styleSettings.dotSize, dot, 0, PreviewColorCommit,
                       PreviewColorCommit);
    };
    std::vector<ArtHandle> selected;
    int32_t count = 0;
    GetSelectedPathArts(&selected, &count);
    // One geometry, cut list and root buffer serve every path in turn.
    PathGeometry g;
    std::vector<SlopeCuts> cuts;
    RootList roots;
    for (ArtHandle art : selected) {
        g.LoadFromArt(art);
        const int n = g.segmentCount;
        cuts.resize(static_cast<std::size_t>(std::max(n, 0)));
        for (int i = 0; i < n; ++i) {
            SlopeCuts& c = cuts[static_cast<std::size_t>(i)];
            FindSlopeCuts(g, i, roots, c);
            for (std::size_t k = 1; k + 1 < c.size(); ++k) {
                if (IsClearlyLess(c.sign[k - 1] * c.sign[k], 0.0))
                    addDot(g.PointX(i, c[k]), g.PointY(i, c[k]));
            }
        }
        // The junctions of consecutive segments (the last with the first on a closed path).
        const int junctions = n + (g.closed ? 1 : 0) - 1;
        for (int j = 0; j < junctions; ++j) {
            const int next = j + 1 < n ? j + 1 : 0;
            const SlopeCuts& a = cuts[static_cast<std::size_t>(j)];
            const SlopeCuts& b = cuts[static_cast<std::size_t>(next)];
            if (IsClearlyLess(a.sign[a.size() - 2] * b.sign[0], 0.0))
                addDot(g.PointX(j, 1), g.PointY(j, 1));
        }
    }
    if (!found) return;

    // Guides from the dots to the axes: per graph x the farthest y, per graph y the farthest x.
    GuideAxis byX, byY;
    for (const ArtworkPoint& pt : points) {
        const double x = (pt.x - ox) / u, y = (pt.y - oy) / u;
        byX.Add(x, y);
        byY.Add(y, x);
    }
    const StyleWord guide = (static_cast<StyleWord>(commit & 15) << 20) |
                            MakeStyleWord({.color = kNoSlot, .fill = kNoSlot, .origin = 1}) |
                            (static_cast<StyleWord>(styleSlot[category][index][0]) & 0x3Fu);
    for (int axis = 0; axis < 2; ++axis) {
        GuideAxis& table = axis == 0 ? byX : byY;
        for (double key : table.keys) {
            std::vector<double>& v = table.values[key];
            std::sort(v.begin(), v.end());
            if (IsApproxEqual(v.front(), v.back()) || IsApproxEqual(key, 0.0)) continue;
            if (axis == 0)
                list.AddSegment(ox + u * key, oy + u * v.front(), ox + u * key, oy + u * v.back(),
                                guide, 0, PreviewColorCommit, NoArrowheads);
            else
                list.AddSegment(ox + u * v.front(), oy + u * key, ox + u * v.back(), oy + u * key,
                                guide, 0, PreviewColorCommit, NoArrowheads);
        }
    }
}
