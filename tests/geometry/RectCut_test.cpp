// Cutting paths at the border of a rectangle: the rectangle of four corners, the cut lists, the
// runs inside and their pieces, on hand-made paths and on a seeded corpus.

#include "geometry/RectCut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "PathFixtures.h"

namespace {

using fixtures::Anchor;
using fixtures::ClosedPath;
using fixtures::Corner;
using fixtures::Corners;
using fixtures::OpenPath;

const AxisRect kSquare{0, 0, 100, 100};

// Whichever corner the four start at and whichever way they turn, the same 0-100 square must come
// back; a slanted side, or corners collapsed to a line or a point, must give no rectangle.
TEST(RectCut, RectangleOfFourCorners)
{
    struct Case {
        const char* name;
        ArtworkPoint corners[4];
        bool isRect;
    };
    const Case cases[] = {
        {"counter-clockwise from the lower left", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true},
        {"clockwise from the upper right", {{100, 100}, {100, 0}, {0, 0}, {0, 100}}, true},
        {"starting at the lower right, up first", {{100, 0}, {100, 100}, {0, 100}, {0, 0}}, true},
        {"a diagonal side", {{0, 0}, {100, 0}, {100, 100}, {10, 100}}, false},
        {"collapsed to a line", {{0, 0}, {100, 0}, {100, 0}, {0, 0}}, false},
        {"collapsed to a point", {{5, 5}, {5, 5}, {5, 5}, {5, 5}}, false},
    };
    for (const Case& c : cases) {
        const std::optional<AxisRect> r = AxisRectOfCorners(c.corners);
        ASSERT_EQ(r.has_value(), c.isRect) << c.name;
        if (!r) continue;
        EXPECT_EQ(r->xmin, 0) << c.name;
        EXPECT_EQ(r->ymin, 0) << c.name;
        EXPECT_EQ(r->xmax, 100) << c.name;
        EXPECT_EQ(r->ymax, 100) << c.name;
    }
}

// Each case is checked in the order the calls depend on: the cut list, the runs built from those
// cuts, then one piece per run; a failed size assertion stops before later stages index past the
// expected data.
TEST(RectCut, CutsRunsAndPiecesOfOpenPaths)
{
    struct Case {
        const char* name;
        // Each point becomes an anchor, and the expected cuts show a parameter running evenly
        // along each straight segment: from (-50, 50) to (150, 50), x = 0 lies a quarter of the
        // way and x = 100 three quarters, hence 0.25 and 0.75.
        std::vector<std::pair<double, double>> points;  // a polyline
        // Global parameters, compared position by position in ascending order; a path starting
        // inside has a cut at 0, and one ending inside a cut at its segment count.
        std::vector<double> cuts;
        std::vector<std::vector<ArtworkPoint>> pieces;  // anchors of each piece
    };
    // Worked case, out through the top and back in: segment 0 from (10, 50) to (30, 150) meets y =
    // 100 halfway, at u = 0.5 and (20, 100); segments 1 and 2 meet it at 1.5 and 2.5, so the
    // second piece runs (40, 100), (50, 50), (60, 100).
    const Case cases[] = {
        {"across from left to right", {{-50, 50}, {150, 50}}, {0.25, 0.75}, {{{0, 50}, {100, 50}}}},
        {"from inside out through the top",
         {{50, 50}, {50, 150}},
         {0, 0.5},
         {{{50, 50}, {50, 100}}}},
        {"an anchor on the border is cut once",
         {{-50, 50}, {0, 50}, {50, 50}},
         {1, 2},
         {{{0, 50}, {50, 50}}}},
        {"a piece ending on an anchor has no second anchor there",
         {{50, 50}, {100, 50}, {150, 50}},
         {0, 1},
         {{{50, 50}, {100, 50}}}},
        {"through a corner, cut once",
         {{-50, -50}, {150, 150}},
         {0.25, 0.75},
         {{{0, 0}, {100, 100}}}},
        {"out through the top and back in",
         {{10, 50}, {30, 150}, {50, 50}, {70, 150}},
         {0, 0.5, 1.5, 2.5},
         {{{10, 50}, {20, 100}}, {{40, 100}, {50, 50}, {60, 100}}}},
        {"wholly inside: a copy",
         {{10, 10}, {50, 90}, {90, 10}},
         {0, 2},
         {{{10, 10}, {50, 90}, {90, 10}}}},
        {"wholly outside", {{-10, -10}, {-50, 90}}, {}, {}},
        {"touching the border at its end only", {{-50, 50}, {0, 50}}, {1}, {}},
    };
    for (const Case& c : cases) {
        const PathGeometry path = OpenPath(fixtures::Thirds(c.points));
        const std::vector<double> cuts = RectCutList(path, kSquare);
        ASSERT_EQ(cuts.size(), c.cuts.size()) << c.name;
        for (std::size_t k = 0; k < cuts.size(); ++k)
            EXPECT_NEAR(cuts[k], c.cuts[k], 1e-12) << c.name;
        // No run is expected for a path wholly outside, nor for one whose only cut is its end
        // point lying on the border.
        const std::vector<CutRun> runs = RectRuns(path, cuts, kSquare);
        ASSERT_EQ(runs.size(), c.pieces.size()) << c.name;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            // A piece holds its coordinates interleaved, x at 2k and y at 2k + 1, while Count
            // gives the number of anchors.
            const PiecePoints piece = RectRunPiece(path, runs[r]);
            const std::vector<ArtworkPoint>& expected = c.pieces[r];
            ASSERT_EQ(piece.Count(), static_cast<int>(expected.size())) << c.name << " piece " << r;
            for (std::size_t k = 0; k < expected.size(); ++k) {
                EXPECT_NEAR(piece.anchors[2 * k], expected[k].x, 1e-9) << c.name << " " << k;
                EXPECT_NEAR(piece.anchors[2 * k + 1], expected[k].y, 1e-9) << c.name << " " << k;
            }
        }
    }
}

// The path enters at (0, 50), keeps anchor (50, 50) and leaves its second segment halfway to (150,
// 20), at (100, 35), so the one piece has three anchors.
TEST(RectCut, StraightPiecesKeepTheirHandlesOnTheirAnchors)
{
    // Corner anchors: straight segments, whose split parts keep handles on their anchors.
    const PathGeometry path = OpenPath(Corners({{-50, 50}, {50, 50}, {150, 20}}));
    const std::vector<CutRun> runs = RectRuns(path, RectCutList(path, kSquare), kSquare);
    ASSERT_EQ(runs.size(), 1u);
    const PiecePoints piece = RectRunPiece(path, runs[0]);
    ASSERT_EQ(piece.Count(), 3);
    // The handle arrays are laid out like the anchors, so this walks every coordinate, and the
    // match must be exact.
    for (std::size_t k = 0; k < piece.anchors.size(); ++k) {
        EXPECT_EQ(piece.inHandles[k], piece.anchors[k]) << k;
        EXPECT_EQ(piece.outHandles[k], piece.anchors[k]) << k;
    }
}

// The band leaves through x = 100 at (100, 50) on segment 0 and comes back at (100, 80) on segment
// 2; the run starts at the re-entry and ends at the exit, so its end is the smaller parameter.
TEST(RectCut, ClosedPathsThatStartInside)
{
    // Leaves once: one piece from the re-entry through the start point to the exit.
    const PathGeometry band = ClosedPath(Corners({{20, 50}, {150, 50}, {150, 80}, {20, 80}}));
    std::vector<CutRun> runs = RectRuns(band, RectCutList(band, kSquare), kSquare);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_LT(runs[0].end, runs[0].start);
    PiecePoints piece = RectRunPiece(band, runs[0]);
    const std::vector<ArtworkPoint> around = {{100, 80}, {20, 80}, {20, 50}, {100, 50}};
    ASSERT_EQ(piece.Count(), 4);
    for (std::size_t k = 0; k < around.size(); ++k) {
        EXPECT_NEAR(piece.anchors[2 * k], around[k].x, 1e-9) << k;
        EXPECT_NEAR(piece.anchors[2 * k + 1], around[k].y, 1e-9) << k;
    }

    // Leaves and comes back within its first segment: the piece runs from the re-entry around
    // the whole path to the exit, N + 2 = 4 anchors, and never leaves the rectangle.
    const PathGeometry loop = ClosedPath({{50, 50, 50, 50, 250, 50}, {50, 60, 250, 60, 50, 60}});
    runs = RectRuns(loop, RectCutList(loop, kSquare), kSquare);
    ASSERT_EQ(runs.size(), 1u);
    // Both ends of the run fall in segment 0, yet the piece expected below goes around the whole
    // path rather than over the short stretch between them.
    ASSERT_EQ(std::floor(runs[0].start), std::floor(runs[0].end));
    piece = RectRunPiece(loop, runs[0]);
    ASSERT_EQ(piece.Count(), 4);
    // Anchors 1 and 2 are the path's own points (50, 60) and (50, 50); the first and last are
    // computed crossings on x = 100, hence the looser tolerance.
    EXPECT_NEAR(piece.anchors[0], 100, 1e-9);
    EXPECT_NEAR(piece.anchors[2], 50, 1e-12);
    EXPECT_NEAR(piece.anchors[3], 60, 1e-12);
    EXPECT_NEAR(piece.anchors[4], 50, 1e-12);
    EXPECT_NEAR(piece.anchors[5], 50, 1e-12);
    EXPECT_NEAR(piece.anchors[6], 100, 1e-9);
    // Rebuilding a path from the piece's four anchors checks its curves, not only its anchors; the
    // step 1/64 is exact in binary, so t reaches 1 and each segment's end is sampled too.
    const PathGeometry made(piece.anchors.data(), piece.inHandles.data(), piece.outHandles.data(),
                            3);
    for (int i = 0; i < 3; ++i)
        for (double t = 0; t <= 1; t += 1.0 / 64)
            EXPECT_LE(made.PointX(i, t), 100 + 1e-9) << i << " " << t;
}

TEST(RectCut, EveryCutLiesOnTheBorderAndEveryCrossingIsCut)
{
    // 1,000 paths of 10 cubics in a 1,000-point box against the rectangle (300, 300)-(700, 700).
    // Reference crossings: sign changes of the distance to a border line between 1,000 samples
    // of a segment, where the other coordinate is inside the border's range by 1e-3 pt at both
    // samples.
    const AxisRect rect{300, 300, 700, 700};
    // A fixed seed draws the same corpus on every run, so the seed printed in a failure message
    // reproduces it.
    std::mt19937_64 random(20261214);
    std::uniform_real_distribution<double> coordinate(0, 1000);
    int crossings = 0;
    for (int p = 0; p < 1000; ++p) {
        std::vector<Anchor> anchors;
        for (int k = 0; k <= 10; ++k)
            anchors.push_back({coordinate(random), coordinate(random), coordinate(random),
                               coordinate(random), coordinate(random), coordinate(random)});
        const PathGeometry path = OpenPath(anchors);
        const std::vector<double> cuts = RectCutList(path, rect);
        for (double u : cuts) {
            // Cuts at 0 and at the segment count mark a path end lying inside the rectangle, not a
            // point on the border, so they skip the distance check.
            if (u == 0 || u == path.segmentCount) continue;
            const double x = path.PointXAt(u), y = path.PointYAt(u);
            // The distance to the nearest of the four border lines, not to the border's edges; a
            // cut only needs to lie on one of those lines.
            const double off = std::min({std::fabs(x - rect.xmin), std::fabs(x - rect.xmax),
                                         std::fabs(y - rect.ymin), std::fabs(y - rect.ymax)});
            ASSERT_LE(off, 1e-6) << "seed 20261214, path " << p << ", cut " << u;
        }
        for (int i = 0; i < path.segmentCount; ++i) {
            constexpr int kSamples = 1000;
            for (int j = 0; j < kSamples; ++j) {
                const double t0 = static_cast<double>(j) / kSamples, t1 = (j + 1.0) / kSamples;
                const double x0 = path.PointX(i, t0), x1 = path.PointX(i, t1);
                const double y0 = path.PointY(i, t0), y1 = path.PointY(i, t1);
                bool crossing = false;
                // Both samples must have the other coordinate inside the edge's range by 1e-3 pt,
                // so crossings near a corner or just past an edge's end are not counted.
                const auto within = [](double a, double b, double lo, double hi) {
                    return std::min(a, b) > lo + 1e-3 && std::max(a, b) < hi - 1e-3;
                };
                // A sign change of the distance to the line; a sample exactly on the line gives a
                // product of zero and is not counted.
                for (double level : {rect.xmin, rect.xmax})
                    crossing |=
                        (x0 - level) * (x1 - level) < 0 && within(y0, y1, rect.ymin, rect.ymax);
                for (double level : {rect.ymin, rect.ymax})
                    crossing |=
                        (y0 - level) * (y1 - level) < 0 && within(x0, x1, rect.xmin, rect.xmax);
                if (!crossing) continue;
                ++crossings;
                const bool cut = std::any_of(cuts.begin(), cuts.end(), [&](double u) {
                    return u >= i + t0 - 1e-6 && u <= i + t1 + 1e-6;
                });
                EXPECT_TRUE(cut) << "seed 20261214, path " << p << ", segment " << i << " at "
                                 << t0;
            }
        }
    }
    // Ensures the corpus crosses the border often enough that the loop above cannot pass
    // vacuously.
    EXPECT_GT(crossings, 1000);
}

}  // namespace
