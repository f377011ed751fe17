// sorvane-corpus-digest: the exact results of the kernel's root finder, the curve-intersection
// search, the dots of the dots-at-intersections command and two previews on seeded corpora, and
// of the formula import on the MathJax SVG files of tests/data/formula and of the team's set
// beside the repository, for comparing two builds bit for bit.
//
//   sorvane-corpus-digest [OUT_DIR]   (OUT_DIR is made if missing)
//
// Prints one line per corpus: its name, how many values it holds and a 64-bit FNV-1a digest of
// their bytes (the dots corpus also says how many dots and figures it holds). With OUT_DIR, also
// writes each corpus to OUT_DIR/<name>.txt, one record per line and every double as the 16 hex
// digits of its bits (signed zeros kept, every NaN as one), so that two builds' files can be
// compared with diff. Everything is seeded: two runs of one build print the same lines.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "BenchInputs.h"
#include "DotFigures.h"
#include "PathFixtures.h"
#include "annotator/Annotator.h"
#include "figuresdemo/FigureStage.h"
#include "formula/SvgPaint.h"
#include "geometry/PathIntersections.h"
#include "geometry/PathMeetings.h"
#include "geometry/Polynomial.h"
#include "hostsim/TextCharacters.h"

namespace {

using Complex = std::complex<double>;

// One corpus being written: its values and, with an output folder, its text.
class Corpus {
public:
    explicit Corpus(std::string name) : name_(std::move(name)) {}

    // A NaN is written as the one quiet NaN: its sign and payload follow the order in which the
    // compiler puts the operands of an addition or a product, which no source fixes.
    void Double(double v)
    {
        if (std::isnan(v)) v = std::numeric_limits<double>::quiet_NaN();
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        Bytes(&bits, sizeof bits);
        char text[20];
        std::snprintf(text, sizeof text, " %016llx", static_cast<unsigned long long>(bits));
        line_ += text;
    }
    // A name that tells the records apart in the text (a file and how it was imported).
    void Label(const std::string& name)
    {
        Bytes(name.data(), name.size());
        line_ += " " + name;
    }
    void Int(std::int64_t v)
    {
        Bytes(&v, sizeof v);
        line_ += " " + std::to_string(v);
    }
    void EndRecord()
    {
        text_ += line_;
        text_ += '\n';
        line_.clear();
    }
    // Words printed after the digest on the summary line; not digested.
    void SetNote(std::string note) { note_ = std::move(note); }

    // The summary line; the text goes to folder/<name>.txt when a folder is given.
    void Finish(const char* folder) const
    {
        std::printf(
            "%-40s %10llu %016llx%s%s\n", name_.c_str(), static_cast<unsigned long long>(count_),
            static_cast<unsigned long long>(digest_), note_.empty() ? "" : "  ", note_.c_str());
        if (folder == nullptr) return;
        const std::string path = std::string(folder) + "/" + name_ + ".txt";
        std::ofstream out(path, std::ios::binary);
        out << text_;
        out.close();
        if (!out) {
            // A corpus that could not be written would compare as missing, not as different.
            std::fprintf(stderr, "sorvane-corpus-digest: cannot write %s\n", path.c_str());
            std::exit(1);
        }
    }

private:
    void Bytes(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t k = 0; k < size; ++k) {
            digest_ ^= p[k];
            digest_ *= 0x100000001b3ull;
        }
        ++count_;
    }

    std::string name_;
    std::string line_;
    std::string text_;
    std::string note_;
    std::uint64_t digest_ = 0xcbf29ce484222325ull;
    std::uint64_t count_ = 0;
};

// ---- Polynomial roots

using Coefficients = benchinputs::QuarticCoefficients;
using benchinputs::PolynomialFromRoots;

// Families of polynomials of the given degree, each built from its roots or drawn directly:
// separated real roots, complex pairs, double, triple and quadruple roots, roots 1e-3 to 1e-9
// apart, a root 1e3 to 1e8 away, symmetric (biquadratic) quartics, random coefficients over
// twelve decades, small integer coefficients (exact zeros and exact double roots), leading
// coefficients near the 1e-7 cut, and non-finite coefficients.
std::vector<Coefficients> RootFamilies(int degree, std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0), spread(-10.0, 10.0), lead(0.5, 4.0);
    std::uniform_int_distribution<int> small(-5, 5);
    std::vector<Coefficients> out;
    const auto sign = [&] { return unit(random) < 0.5 ? -1.0 : 1.0; };
    const auto real = [&](std::vector<Complex>& r, double x) { r.emplace_back(x, 0); };
    const auto pair = [&](std::vector<Complex>& r, double re, double im) {
        r.emplace_back(re, im);
        r.emplace_back(re, -im);
    };
    for (int k = 0; k < 6000; ++k) {
        std::vector<Complex> r;
        const double a = lead(random) * sign();
        const int shape = k % 12;
        const auto fill = [&] {
            while (static_cast<int>(r.size()) < degree) real(r, spread(random));
            r.resize(static_cast<std::size_t>(degree));
        };
        switch (shape) {
            case 0:
                fill();
                break;
            case 1:
                if (degree >= 2) pair(r, spread(random), 0.1 + 5 * unit(random));
                fill();
                break;
            case 2: {
                const double x = spread(random);
                real(r, x);
                real(r, x);
                fill();
                break;
            }
            case 3: {
                const double x = spread(random);
                for (int m = 0; m < std::min(degree, 3 + k % 2); ++m) real(r, x);
                fill();
                break;
            }
            case 4: {
                const double x = spread(random);
                real(r, x);
                real(r, x + std::pow(10.0, -3 - 6 * unit(random)) * sign());
                fill();
                break;
            }
            case 5:
                real(r, std::pow(10.0, 3 + 5 * unit(random)) * sign());
                real(r, unit(random));
                fill();
                break;
            case 6:
                if (degree == 4) {
                    const double s = spread(random), u = spread(random);
                    for (const double x : {u + s, u - s}) real(r, x);
                    const double w = spread(random);
                    for (const double x : {u + w, u - w}) real(r, x);
                } else {
                    fill();
                }
                break;
            case 7:
                if (degree >= 2) pair(r, spread(random), std::pow(10.0, -9 + 8 * unit(random)));
                fill();
                break;
            case 8: {
                Coefficients c{{0, 0, 0, 0, 0}};
                for (int m = 4 - degree; m < 5; ++m)
                    c.c[m] = std::pow(10.0, -6 + 12 * unit(random)) * sign();
                out.push_back(c);
                continue;
            }
            case 9: {
                Coefficients c{{0, 0, 0, 0, 0}};
                for (int m = 4 - degree; m < 5; ++m) c.c[m] = small(random);
                if (c.c[4 - degree] == 0) c.c[4 - degree] = 1;
                out.push_back(c);
                continue;
            }
            case 10: {
                fill();
                Coefficients c = PolynomialFromRoots(a, r);
                // The leading coefficient just around the cut of 1e-7.
                c.c[4 - degree] = std::pow(10.0, -7.3 + 0.6 * unit(random)) * sign();
                out.push_back(c);
                continue;
            }
            default: {
                fill();
                Coefficients c = PolynomialFromRoots(a, r);
                const double odd[] = {std::numeric_limits<double>::quiet_NaN(),
                                      HUGE_VAL,
                                      -HUGE_VAL,
                                      0.0,
                                      -0.0,
                                      1e300,
                                      1e-300};
                const int at = std::min(degree, static_cast<int>(unit(random) * (degree + 1)));
                if (k % 5 == 0) c.c[4 - degree + at] = odd[k % 7];
                out.push_back(c);
                continue;
            }
        }
        out.push_back(PolynomialFromRoots(a, r));
    }
    return out;
}

void WriteRoots(const char* folder)
{
    for (int degree = 1; degree <= 4; ++degree) {
        Corpus corpus("roots-degree" + std::to_string(degree));
        RootList roots;
        for (const Coefficients& c : RootFamilies(degree, 0xc0ffee00u + degree)) {
            roots.clear();
            SolvePolynomial(c.c[0], c.c[1], c.c[2], c.c[3], c.c[4], roots);
            corpus.Int(static_cast<std::int64_t>(roots.size()));
            for (const Complex& z : roots) {
                corpus.Double(z.real());
                corpus.Double(z.imag());
            }
            if (degree == 3) {
                double p = c.c[1], q = c.c[2], r = c.c[3], s = c.c[4];
                corpus.Double(BalanceCoefficients(p, q, r, s));
                for (const double v : {p, q, r, s}) corpus.Double(v);
            }
            corpus.EndRecord();
        }
        corpus.Finish(folder);
    }
}

// ---- Curve intersections

using fixtures::Anchor;
using fixtures::ClosedPath;
using fixtures::OpenPath;

// Control points anywhere in [0, size]^2; a share of the segments straight; coordinates
// snapped to a grid of `grid` points when grid > 0 (then anchors and lines coincide often).
std::vector<Anchor> RandomAnchors(std::mt19937_64& random, int segments, double size,
                                  double straightShare, double grid)
{
    std::uniform_real_distribution<double> coordinate(0, size), unit(0, 1);
    const auto c = [&] {
        const double v = coordinate(random);
        return grid > 0 ? std::round(v / grid) * grid : v;
    };
    std::vector<Anchor> anchors;
    for (int k = 0; k <= segments; ++k) anchors.push_back({c(), c(), c(), c(), c(), c()});
    for (int k = 0; k < segments; ++k) {
        if (unit(random) >= straightShare) continue;
        Anchor& a = anchors[static_cast<std::size_t>(k)];
        Anchor& b = anchors[static_cast<std::size_t>(k + 1)];
        a.outX = a.x, a.outY = a.y, b.inX = b.x, b.inY = b.y;
    }
    return anchors;
}

// A smooth random walk of `segments` cubics (the bench's thousand-path corpus).
std::vector<Anchor> RandomWalk(std::mt19937_64& random, int segments, double size)
{
    std::uniform_real_distribution<double> place(0, size), turn(-1.2, 1.2), step(10, 30),
        handle(0.2, 0.45);
    std::vector<Anchor> walk;
    double x = place(random), y = place(random), heading = 6.3 * place(random) / size;
    for (int k = 0; k <= segments; ++k) {
        const double length = step(random), h = handle(random) * length;
        walk.push_back({x, y, x - h * std::cos(heading), y - h * std::sin(heading),
                        x + h * std::cos(heading), y + h * std::sin(heading)});
        heading += turn(random);
        x += length * std::cos(heading), y += length * std::sin(heading);
    }
    return walk;
}

// A circle of four arcs.
std::vector<Anchor> Circle(double cx, double cy, double r)
{
    const double k = 0.5522847498307936 * r;
    return {{cx + r, cy, cx + r, cy - k, cx + r, cy + k},
            {cx, cy + r, cx + k, cy + r, cx - k, cy + r},
            {cx - r, cy, cx - r, cy + k, cx - r, cy - k},
            {cx, cy - r, cx - k, cy - r, cx + k, cy - r}};
}

void WriteSearch(Corpus& corpus, const std::vector<PathGeometry>& paths)
{
    std::vector<const PathGeometry*> pointers;
    for (const PathGeometry& g : paths) pointers.push_back(&g);
    const IntersectionMap found = FindPathIntersections(pointers);
    for (const auto& [pair, records] : found) {
        corpus.Int(pair.first);
        corpus.Int(pair.second);
        corpus.Int(static_cast<std::int64_t>(records.size()));
        corpus.EndRecord();
        for (const IntersectionRecord& r : records) {
            for (const double v : {r.x, r.y, r.firstParameter, r.secondParameter}) corpus.Double(v);
            corpus.EndRecord();
        }
    }
    const std::vector<ArtworkPoint> dots = DistinctIntersectionPoints(found);
    corpus.Int(static_cast<std::int64_t>(dots.size()));
    corpus.EndRecord();
    for (const ArtworkPoint& p : dots) {
        corpus.Double(p.x);
        corpus.Double(p.y);
        corpus.EndRecord();
    }
}

void WriteIntersections(const char* folder)
{
    {
        // The bench's corpora: 1,000 random walks of 10 cubics, and two crossing waves.
        Corpus corpus("intersect-thousand-walks");
        std::mt19937_64 random(13);
        std::vector<PathGeometry> paths;
        for (int p = 0; p < 1000; ++p) paths.push_back(OpenPath(RandomWalk(random, 10, 2000)));
        WriteSearch(corpus, paths);
        corpus.Finish(folder);
    }
    {
        // The accuracy test's corpus: 500 selections of two random paths of 10 cubics.
        Corpus corpus("intersect-random-pairs");
        std::mt19937_64 random(20261216);
        for (int selection = 0; selection < 500; ++selection) {
            std::vector<PathGeometry> paths;
            paths.push_back(OpenPath(RandomAnchors(random, 10, 1000, 0, 0)));
            paths.push_back(OpenPath(RandomAnchors(random, 10, 1000, 0, 0)));
            WriteSearch(corpus, paths);
        }
        corpus.Finish(folder);
    }
    // Twelve seeded corpora of different make: how many paths, how long, how dense, how many
    // straight segments, closed paths, coordinates on a grid (coinciding anchors and lines),
    // circles touching and crossing at shallow angles, and paths lying on each other.
    for (int seed = 1; seed <= 12; ++seed) {
        Corpus corpus("intersect-seed" + std::to_string(seed));
        std::mt19937_64 random(0x5eed1000u + static_cast<unsigned>(seed));
        std::uniform_real_distribution<double> unit(0, 1);
        for (int selection = 0; selection < 40; ++selection) {
            std::vector<PathGeometry> paths;
            const int count = 2 + seed % 5 * 3;
            const int segments = 2 + (seed * 7 + selection) % 12;
            const double size = seed % 3 == 0 ? 150 : (seed % 3 == 1 ? 600 : 2000);
            const double straight = seed % 4 == 0 ? 0.0 : 0.25 * (seed % 4);
            const double grid = seed % 6 == 5 ? 25 : 0;
            for (int p = 0; p < count; ++p) {
                const std::vector<Anchor> anchors =
                    p % 4 == 3 ? RandomWalk(random, segments, size)
                               : RandomAnchors(random, segments, size, straight, grid);
                paths.push_back(seed % 2 == 0 && p % 3 == 1 ? ClosedPath(anchors)
                                                            : OpenPath(anchors));
            }
            if (seed % 4 == 1) {
                // Circles: touching from outside, crossing at shallow angles, concentric.
                const double r = 20 + 80 * unit(random), cx = size * unit(random);
                const double cy = size * unit(random), gap = std::pow(10.0, -8 + 8 * unit(random));
                paths.push_back(ClosedPath(Circle(cx, cy, r)));
                paths.push_back(ClosedPath(Circle(cx + 2 * r + gap * (unit(random) - 0.5), cy, r)));
                paths.push_back(ClosedPath(Circle(cx, cy, r * (1 + gap))));
            }
            if (seed % 4 == 3) {
                // A path and a copy of one of its segments: curves lying on each other.
                const PathGeometry& g = paths[0];
                const int i = selection % g.segmentCount;
                paths.push_back(OpenPath({{g.x0[i], g.y0[i], g.x0[i], g.y0[i], g.x1[i], g.y1[i]},
                                          {g.x3[i], g.y3[i], g.x2[i], g.y2[i], g.x3[i], g.y3[i]}}));
            }
            WriteSearch(corpus, paths);
        }
        corpus.Finish(folder);
    }
}

// ---- Dots at intersections

// A key whose unsigned order is the order of the doubles (-0 before +0, every NaN one value
// after +infinity): the dots of a figure are written in the order of their keys, whatever order
// the search found them in.
std::uint64_t OrderKey(double v)
{
    if (std::isnan(v)) v = std::numeric_limits<double>::quiet_NaN();
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return (bits >> 63) != 0 ? ~bits : bits | (1ull << 63);
}

// The dots FindPathMeetings gives each figure (the points the dots command draws), one record
// per figure: its family and number, how many dots, and the dots by x, then y.
void WriteDotsAtIntersections(const char* folder)
{
    Corpus corpus("dots-at-intersections");
    const std::vector<dotfigures::Figure> figures = dotfigures::DotFigures();
    std::uint64_t dotCount = 0;
    for (std::size_t f = 0; f < figures.size(); ++f) {
        std::vector<const PathGeometry*> pointers;
        for (const PathGeometry& g : figures[f].paths) pointers.push_back(&g);
        std::vector<ArtworkPoint> dots = FindPathMeetings(pointers).dots;
        std::sort(dots.begin(), dots.end(), [](const ArtworkPoint& a, const ArtworkPoint& b) {
            return std::pair(OrderKey(a.x), OrderKey(a.y)) <
                   std::pair(OrderKey(b.x), OrderKey(b.y));
        });
        corpus.Label(figures[f].family + "#" + std::to_string(f));
        corpus.Int(static_cast<std::int64_t>(dots.size()));
        for (const ArtworkPoint& p : dots) {
            corpus.Double(p.x);
            corpus.Double(p.y);
        }
        corpus.EndRecord();
        dotCount += dots.size();
    }
    corpus.SetNote(std::to_string(dotCount) + " dots in " + std::to_string(figures.size()) +
                   " figures");
    corpus.Finish(folder);
}

// ---- Previews on the figure stage

using benchinputs::Wave;

std::vector<PathSegment> Segments(const std::vector<Anchor>& anchors)
{
    std::vector<PathSegment> segments;
    for (const Anchor& a : anchors)
        segments.push_back({{a.x, a.y}, {a.inX, a.inY}, {a.outX, a.outY}, false});
    return segments;
}

void WriteFigureList(Corpus& corpus, const FigureList& list)
{
    for (int32_t i = 0; i < list.PathCount(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        corpus.Int(list.pointCounts[k]);
        corpus.Int(list.styleWords[k]);
        corpus.Int(list.containerWords[k]);
        for (const RgbColor& c : {list.strokeColors[k], list.fillColors[k]})
            for (const int v : {c.red, c.green, c.blue}) corpus.Int(v);
        for (const double* array : {list.anchors[k], list.inHandles[k], list.outHandles[k]})
            for (int32_t p = 0; p < 2 * list.pointCounts[k]; ++p) corpus.Double(array[p]);
        corpus.EndRecord();
    }
}

void WriteDotAtMinMax(const char* folder)
{
    Corpus corpus("dots-at-extrema");
    figuresdemo::FigureStage stage;
    std::mt19937_64 random(11);
    for (int p = 0; p < 1000; ++p)
        stage.host.AddPath(Wave(p % 20 * 220.0, p / 20 * 16.0, 10, random), false,
                           hostsim::BlackStroke(1), true);
    std::mt19937_64 walks(17);
    for (int p = 0; p < 200; ++p)
        stage.host.AddPath(Segments(RandomWalk(walks, 12, 600)), p % 5 == 0,
                           hostsim::BlackStroke(1), true);
    for (int p = 0; p < 20; ++p)
        stage.host.AddPath(Segments(Circle(30.0 * p, 500, 10 + p)), true, hostsim::BlackStroke(1),
                           true);
    for (const int commit : {0, 1}) {
        stage.list().Clear();
        stage.plugin.RunDotAtMinMax(2, 5, commit);
        WriteFigureList(corpus, stage.list());
    }
    corpus.Finish(folder);
}

// Paths of five cubics whose y' is a (t - r)^2 +- a s^2: turns that are nearly double, and
// complex pairs whose imaginary part s lies around the tolerance the cuts ask of it.
std::vector<PathSegment> NearDoubleTurns(std::mt19937_64& random, double x0)
{
    std::uniform_real_distribution<double> unit(0, 1), place(-0.2, 1.2);
    std::vector<PathSegment> segments;
    double y = 0;
    for (int k = 0; k <= 4; ++k) {
        const double a = (unit(random) < 0.5 ? -1 : 1) * std::pow(10.0, 4 * unit(random));
        const double r = place(random), s = std::pow(10.0, -9 + 5 * unit(random));
        const double c2 = a, c1 = -2 * a * r, c0 = a * (r * r + (k % 3 == 0 ? -s * s : s * s));
        // The Bernstein coefficients of y' over three are the steps between control points.
        const double y1 = y + c0 / 3, y2 = y1 + (c0 + c1 / 2) / 3, y3 = y2 + (c0 + c1 + c2) / 3;
        const double x = x0 + 30.0 * k;
        if (k == 0) segments.push_back({{x, y}, {x, y}, {x + 10, y1}, false});
        if (k > 0) segments.back().out = {x + 10, y1};
        segments.push_back({{x + 30, y3}, {x + 20, y2}, {x + 30, y3}, false});
        y = y3;
    }
    return segments;
}

void WriteNearDoubleTurns(const char* folder)
{
    Corpus corpus("dots-near-double");
    figuresdemo::FigureStage stage;
    std::mt19937_64 random(29);
    for (int p = 0; p < 2000; ++p)
        stage.host.AddPath(NearDoubleTurns(random, 200.0 * (p % 10)), false,
                           hostsim::BlackStroke(1), true);
    stage.plugin.RunDotAtMinMax(2, 5, 0);
    WriteFigureList(corpus, stage.list());
    corpus.Finish(folder);
}

void WriteTransformedSelection(const char* folder)
{
    Corpus corpus("transformed-selection");
    figuresdemo::FigureStage stage;
    sAnnotator = hostsim::HostApp::Suite<AnnotatorSuite>();
    std::mt19937_64 random(23);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int k = 0; k < 1000; ++k) {
        PathStyle style;
        style.fillPaint = k % 3 != 0;
        style.fill.color.kind = kGrayColor;
        style.fill.color.gray = unit(random);
        style.strokePaint = k % 4 != 1;
        style.stroke.width = 0.5 + k % 3;
        if (k % 5 == 0) {
            style.stroke.dash.length = 2;
            style.stroke.dash.array[0] = 4;
            style.stroke.dash.array[1] = 2;
        }
        std::vector<PathSegment> segments;
        const double x0 = (k % 40) * 15.0, y0 = (k / 40) * 30.0;
        for (int i = 0; i <= 10; ++i) {
            const ArtworkPoint p{x0 + i, y0 + ((i % 2) != 0 ? 10.0 : 0.0)};
            segments.push_back({p, {p.x - 0.3, p.y + 2}, {p.x + 0.3, p.y - 2}, false});
        }
        stage.host.AddPath(segments, k % 2 == 0, style, true);
    }
    // A ring as a compound path (an outer and an inner circle) and a point text.
    std::string error;
    const ArtHandle outer =
        stage.host.AddPath(Segments(Circle(100, 100, 40)), true, hostsim::BlackStroke(1), true);
    const ArtHandle inner =
        stage.host.AddPath(Segments(Circle(100, 100, 20)), true, hostsim::BlackStroke(1), true);
    stage.host.Combine(hostsim::ArtKind::Compound,
                       {stage.host.IdOfArt(inner), stage.host.IdOfArt(outer)}, &error);
    const ArtHandle text = stage.host.AddPointText({10, 20}, u"og");
    stage.host.SelectById(stage.host.IdOfArt(text));
    AnnotatorMessage message;
    message.drawer = stage.host.ToHandle<AnnotatorDrawerHandle>(stage.doc().id);
    const double c = std::cos(0.3), s = std::sin(0.3);
    for (const TransformMatrix& m :
         {TransformMatrix{c, s, -s, c, 40, -20}, TransformMatrix{1.5, 0, 0, 0.5, 3, 4}}) {
        for (const double zoom : {1.0, 2.5}) {
            stage.host.SetView(300, 400, zoom);
            stage.annotator->zoom = zoom;
            stage.host.drawing.clear();
            stage.host.invalidatedRects.clear();
            stage.annotator->DrawTransformedSelection(&message, m);
            for (const hostsim::DrawCall& call : stage.host.drawing) {
                corpus.Int(call.fill);
                for (const int v : {call.color.red, call.color.green, call.color.blue})
                    corpus.Int(v);
                corpus.Double(call.width);
                corpus.Int(call.dashed);
                for (const float d : call.dashes) corpus.Double(d);
                corpus.Int(call.start.x);
                corpus.Int(call.start.y);
                for (const ViewPoint& p : call.points) {
                    corpus.Int(p.x);
                    corpus.Int(p.y);
                }
                corpus.EndRecord();
            }
            for (const ViewRect& r : stage.host.invalidatedRects) {
                for (const int v : {r.left, r.top, r.right, r.bottom}) corpus.Int(v);
                corpus.EndRecord();
            }
        }
    }
    sAnnotator = nullptr;
    corpus.Finish(folder);
}

// ---- Formula import

// The MathJax SVG files of the formula tests and of the team's set (the shared fixtures beside
// the repository, when they are there), with the names their records carry.
std::vector<std::pair<std::string, std::filesystem::path>> FormulaFiles()
{
    namespace fs = std::filesystem;
    const fs::path source(SORVANE_SOURCE_DIR);
    const std::pair<std::string, fs::path> folders[] = {
        {"tests/data/formula/", source / "tests/data/formula"},
        {"tests/data/formula/coloured/", source / "tests/data/formula/coloured"},
        {"tests/data/formula/tags-and-text/", source / "tests/data/formula/tags-and-text"},
        {"shared/fixtures/mathjax/", source / "../shared/fixtures/mathjax"},
    };
    std::vector<std::pair<std::string, fs::path>> files;
    for (const auto& [label, folder] : folders) {
        std::error_code error;
        if (!fs::is_directory(folder, error)) {
            std::fprintf(stderr, "sorvane-corpus-digest: no folder %s\n", folder.c_str());
            continue;
        }
        std::vector<std::pair<std::string, fs::path>> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".svg")
                found.emplace_back(label + entry.path().filename().string(), entry.path());
        }
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

// Whether the SVG gives something a colour of its own: a fill, stroke or color attribute or
// style property that reads as a colour (not none or currentColor).
bool NamesAColour(const std::string& svg)
{
    static const std::regex kPaint(
        R"re((?:^|[\s;"])(fill|stroke|color)\s*(?:=\s*"([^"]*)"|:\s*([^;"]*)))re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), kPaint);
         it != std::sregex_iterator(); ++it) {
        const std::string value = (*it)[2].matched ? (*it)[2].str() : (*it)[3].str();
        if (ParseSvgPaint(value).kind == SvgPaint::Kind::kColor) return true;
    }
    return false;
}

void WriteColor(Corpus& corpus, const Color& c)
{
    corpus.Int(c.kind);
    for (const double v : {c.gray, c.cyan, c.magenta, c.yellow, c.black, c.red, c.green, c.blue})
        corpus.Double(v);
}

// Every art of the formula group, in document order: its shape in the geometry corpus (kind,
// flags, bounds, segments, text, anchor and matrix, stroke width and dashes), its paint in the
// paint corpus (fill and stroke flags and colours, the fill of every character).
void WriteFormulaArt(Corpus& geometry, Corpus& paint, figuresdemo::FigureStage& stage,
                     const hostsim::Art& formula, const std::string& label)
{
    std::vector<const hostsim::Art*> pending{&formula};
    while (!pending.empty()) {
        const hostsim::Art& a = *pending.back();
        pending.pop_back();
        for (auto c = a.children.rbegin(); c != a.children.rend(); ++c)
            pending.push_back(stage.doc().FindArt(*c));
        geometry.Label(label);
        geometry.Int(static_cast<int>(a.kind));
        for (const bool flag : {a.closed, a.isClip, a.clipped}) geometry.Int(flag);
        geometry.Int(static_cast<std::int64_t>(a.children.size()));
        ArtworkRect bounds;
        if (stage.host.ArtBounds(stage.doc(), a, &bounds)) {
            for (const double v : {bounds.left, bounds.top, bounds.right, bounds.bottom})
                geometry.Double(v);
        }
        for (const PathSegment& s : a.segments) {
            for (const double v : {s.p.x, s.p.y, s.in.x, s.in.y, s.out.x, s.out.y})
                geometry.Double(v);
            geometry.Int(s.corner);
        }
        for (const char16_t unit : a.text) geometry.Int(unit);
        for (const char16_t unit : a.charStyle) geometry.Int(unit);
        for (const double v : {a.anchor.x, a.anchor.y, a.matrix.a, a.matrix.b, a.matrix.c,
                               a.matrix.d, a.matrix.tx, a.matrix.ty, a.style.stroke.width})
            geometry.Double(v);
        geometry.Int(a.style.stroke.dash.length);
        for (const float d : a.style.stroke.dash.array) geometry.Double(d);
        geometry.EndRecord();

        paint.Label(label);
        paint.Int(a.style.fillPaint);
        WriteColor(paint, a.style.fill.color);
        paint.Int(a.style.strokePaint);
        WriteColor(paint, a.style.stroke.color);
        for (std::size_t i = 0; i < a.text.size(); ++i)
            WriteColor(paint, hostsim::CharacterFill(stage.doc(), a, i));
        paint.EndRecord();
    }
}

// Each file imported into a fresh document, as live text and with outlined letters.
void WriteFormulaImports(const char* folder)
{
    Corpus geometry("formula-geometry");
    Corpus uncoloured("formula-paint-uncoloured");
    Corpus coloured("formula-paint-coloured");
    for (const auto& [name, path] : FormulaFiles()) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string svg = text.str();
        Corpus& paint = NamesAColour(svg) ? coloured : uncoloured;
        for (const bool outline : {false, true}) {
            figuresdemo::FigureStage stage;
            stage.UseFormulaFonts();
            stage.plugin.BuildArtFromMathJaxSvg(svg, outline);
            const hostsim::Art& root =
                *stage.doc().FindArt(stage.doc().layers[stage.doc().currentLayer].root);
            if (root.children.empty()) continue;
            const hostsim::Art& formula = *stage.doc().FindArt(root.children.back());
            WriteFormulaArt(geometry, paint, stage, formula,
                            name + (outline ? ":outlined" : ":live"));
        }
    }
    geometry.Finish(folder);
    uncoloured.Finish(folder);
    coloured.Finish(folder);
}

}  // namespace

int main(int argc, char** argv)
{
    const char* folder = argc > 1 ? argv[1] : nullptr;
    if (folder != nullptr) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error || !std::filesystem::is_directory(folder)) {
            std::fprintf(stderr, "sorvane-corpus-digest: cannot make the folder %s\n", folder);
            return 1;
        }
    }
    WriteRoots(folder);
    WriteIntersections(folder);
    WriteDotsAtIntersections(folder);
    WriteDotAtMinMax(folder);
    WriteNearDoubleTurns(folder);
    WriteTransformedSelection(folder);
    WriteFormulaImports(folder);
    return 0;
}
