// Path cuts: the pieces of open and closed paths between cut parameters, the list made fit for
// the path first, and the pieces replacing the path in the document.

#include "annotator/PathCuts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "annotator/AnnotatorStage.h"
#include "support/TestValues.h"

namespace {

using annotest::AnnotatorStage;

// A path of corner points (handles on their anchors) through the points.
std::vector<PathSegment> Corners(const std::vector<ArtworkPoint>& points)
{
    std::vector<PathSegment> segments;
    for (const ArtworkPoint& p : points) segments.push_back({p, p, p, true});
    return segments;
}

// The curved open path of three anchors of the tests: two arches.
std::vector<PathSegment> Arches()
{
    return {{{0, 0}, {0, 0}, {0, 40}, true},
            {{100, 0}, {100, 40}, {100, 40}, true},
            {{200, 0}, {200, 40}, {200, 0}, true}};
}

// The point at global parameter u of the path.
ArtworkPoint PointAt(const std::vector<PathSegment>& s, double u)
{
    const std::size_t k = static_cast<std::size_t>(std::floor(u));
    const double t = u - std::floor(u);
    const HitCandidate c(s[k].p.x, s[k].p.y, s[k].out.x, s[k].out.y, s[(k + 1) % s.size()].in.x,
                         s[(k + 1) % s.size()].in.y, s[(k + 1) % s.size()].p.x,
                         s[(k + 1) % s.size()].p.y);
    return {c.PointX(t), c.PointY(t)};
}

void ExpectPoint(const ArtworkPoint& got, const ArtworkPoint& expected)
{
    EXPECT_NEAR(got.x, expected.x, 1e-9);
    EXPECT_NEAR(got.y, expected.y, 1e-9);
}

TEST(PathCuts, NormalizeCuts)
{
    struct Case {
        const char* name;
        std::vector<double> cuts;
        int n;
        bool closed;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"sorted", {2, 0, 0.5}, 3, false, {0, 0.5, 2}},
        {"repeats of the ends merge", {0, 0.5, 2, 0, 1.5, 2}, 3, false, {0, 0.5, 1.5, 2}},
        {"values within 1e-7 merge", {1.25, 1.25 + 5e-8}, 4, true, {1.25}},
        {"open: clamped", {-1, 7, 1}, 3, false, {0, 1, 2}},
        {"closed: modulo n", {4, -0.5, 9.25}, 4, true, {0, 1.25, 3.5}},
        {"closed: just short of n is 0", {0, 4 - 5e-8}, 4, true, {0}},
        {"not finite: dropped", {kNaN, 1, std::numeric_limits<double>::infinity()}, 3, false, {1}},
        {"no anchors", {1}, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NormalizeCuts(c.cuts, c.n, c.closed), c.expected);
    }
}

// An open path of three anchors cut at 0, 0.5, 2: from anchor 0 to the point at 0.5 (two
// points) and from there through anchor 1 to anchor 2 (three points), each piece following the
// curve exactly.
TEST(PathCuts, OpenPathBecomesTwoPieces)
{
    const std::vector<PathSegment> path = Arches();
    const std::vector<PathPiece> pieces = CutPathPieces(path, false, {0, 0.5, 2});
    ASSERT_EQ(pieces.size(), 2u);
    ASSERT_EQ(pieces[0].size(), 2u);
    ASSERT_EQ(pieces[1].size(), 3u);
    ExpectPoint(pieces[0][0].p, {0, 0});
    ExpectPoint(pieces[0][0].in, {0, 0});
    ExpectPoint(pieces[0][1].p, PointAt(path, 0.5));
    ExpectPoint(pieces[0][1].out, PointAt(path, 0.5));
    ExpectPoint(pieces[1][0].p, PointAt(path, 0.5));
    ExpectPoint(pieces[1][1].p, {100, 0});
    ExpectPoint(pieces[1][1].out, path[1].out);  // anchor 1 keeps its out handle
    ExpectPoint(pieces[1][2].p, {200, 0});
    ExpectPoint(pieces[1][2].in, path[2].in);

    // The first piece is the first half of segment 0: its points at 0.5 are the curve's at 0.25.
    const PathPiece& a = pieces[0];
    const HitCandidate half(a[0].p.x, a[0].p.y, a[0].out.x, a[0].out.y, a[1].in.x, a[1].in.y,
                            a[1].p.x, a[1].p.y);
    ExpectPoint({half.PointX(0.5), half.PointY(0.5)}, PointAt(path, 0.25));
    for (const PathPiece& piece : pieces) {
        for (const PathSegment& s : piece) EXPECT_TRUE(s.corner);
    }
}

// Closed paths: one cut runs once around, two cuts give two pieces, the second passing the end
// of the last segment; a cut on an anchor ends a piece with the segment before it.
TEST(PathCuts, ClosedPaths)
{
    const std::vector<PathSegment> square =
        Corners({{0, 0}, {100, 0}, {100, 100}, {0, 100}});  // segment k from anchor k

    std::vector<PathPiece> pieces = CutPathPieces(square, true, {1.25});
    ASSERT_EQ(pieces.size(), 1u);
    ASSERT_EQ(pieces[0].size(), 6u);  // the cut point, four anchors, the cut point
    ExpectPoint(pieces[0].front().p, PointAt(square, 1.25));
    ExpectPoint(pieces[0].back().p, PointAt(square, 1.25));
    ExpectPoint(pieces[0][1].p, {100, 100});
    ExpectPoint(pieces[0][4].p, {100, 0});

    pieces = CutPathPieces(square, true, {2.5, 0.25});
    ASSERT_EQ(pieces.size(), 2u);
    ASSERT_EQ(pieces[0].size(), 4u);  // 0.25, anchors 1 and 2, 2.5
    ExpectPoint(pieces[0][0].p, PointAt(square, 0.25));
    ExpectPoint(pieces[0][3].p, PointAt(square, 2.5));
    ASSERT_EQ(pieces[1].size(), 4u);  // 2.5, anchors 3 and 0, 0.25
    ExpectPoint(pieces[1][1].p, {0, 100});
    ExpectPoint(pieces[1][2].p, {0, 0});
    ExpectPoint(pieces[1][3].p, PointAt(square, 0.25));

    // Cuts on anchors 1 and 3: the pieces end at the anchors, not with an empty start of the
    // next segment.
    pieces = CutPathPieces(square, true, {1, 3});
    ASSERT_EQ(pieces.size(), 2u);
    ASSERT_EQ(pieces[0].size(), 3u);
    ExpectPoint(pieces[0][0].p, {100, 0});
    ExpectPoint(pieces[0][1].p, {100, 100});
    ExpectPoint(pieces[0][2].p, {0, 100});
    ASSERT_EQ(pieces[1].size(), 3u);
    ExpectPoint(pieces[1][2].p, {100, 0});

    // Anchor 0 as the end of the closing segment (u = n) is anchor 0.
    pieces = CutPathPieces(square, true, {4, 2});
    ASSERT_EQ(pieces.size(), 2u);
    ExpectPoint(pieces[0][0].p, {0, 0});
    ExpectPoint(pieces[1].back().p, {0, 0});

    // A value given twice is one cut.
    pieces = CutPathPieces(square, true, {1.25, 1.25});
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].size(), 6u);
}

// Lists that make no piece, and parameters outside the path.
TEST(PathCuts, DegenerateLists)
{
    const std::vector<PathSegment> path = Arches();
    EXPECT_TRUE(CutPathPieces(path, false, {}).empty());
    EXPECT_TRUE(CutPathPieces(path, false, {1}).empty());
    EXPECT_TRUE(CutPathPieces(path, false, {kNaN, 1}).empty());
    EXPECT_TRUE(CutPathPieces(Corners({{0, 0}}), true, {0.5}).empty());
    // Newton steps past the ends: clamped to the path.
    const std::vector<PathPiece> pieces = CutPathPieces(path, false, {-0.25, 1, 2.5});
    ASSERT_EQ(pieces.size(), 2u);
    ExpectPoint(pieces[0][0].p, {0, 0});
    ExpectPoint(pieces[1].back().p, {200, 0});
}

// In the document: the pieces replace the path, with its style, selection and centre point;
// a path no longer there is passed over; a list without a piece leaves the path.
TEST(PathCuts, PiecesReplaceThePathInTheDocument)
{
    AnnotatorStage f;
    PathStyle style = hostsim::BlackStroke(2.5);
    style.fillPaint = true;
    const ArtHandle square =
        f.host.AddStraightPath({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true, style, true);
    ASSERT_EQ(sArt->SetArtCenterPointVisible(square, true), kNoErr);
    const ArtHandle open = f.Line({{300, 0}, {400, 0}, {500, 0}});
    const ArtHandle gone = f.Line({{0, 300}, {100, 300}});
    ASSERT_EQ(sArt->DisposeArt(gone), kNoErr);

    f.plugin.pathCuts[square] = {0.25, 2.5};
    f.plugin.pathCuts[open] = {1};  // no piece
    f.plugin.pathCuts[gone] = {0, 0.5, 1};
    f.plugin.ApplyPathCuts();

    EXPECT_FALSE(sArt->ValidArt(square, true));
    EXPECT_TRUE(sArt->ValidArt(open, true));
    std::vector<const hostsim::Art*> pieces;
    for (const hostsim::Art* art : f.TopArts()) {
        if (art->segments.size() == 4 && !art->closed) pieces.push_back(art);
    }
    ASSERT_EQ(pieces.size(), 2u);
    for (const hostsim::Art* piece : pieces) {
        EXPECT_EQ(piece->userAttrs & kArtSelected, kArtSelected);
        EXPECT_TRUE(piece->centerPointVisible);
        EXPECT_EQ(piece->style.stroke.width, 2.5);
        EXPECT_TRUE(piece->style.fillPaint);
    }
    EXPECT_EQ(f.ArtCount(), 3u);  // two pieces and the open path
}

// Pieces the host will not make (the current layer is locked): the path stays as it was and no
// piece is left behind.
TEST(PathCuts, PathStaysWhenItsPiecesCannotBeMade)
{
    AnnotatorStage f;
    const ArtHandle open = f.Line({{300, 0}, {400, 0}, {500, 0}});
    const std::size_t arts = f.ArtCount();
    f.host.AddLayer("locked", false);
    f.plugin.pathCuts[open] = {0, 0.5, 2};
    f.plugin.ApplyPathCuts();
    EXPECT_TRUE(sArt->ValidArt(open, true));
    EXPECT_EQ(f.ArtCount(), arts);
}

// A piece longer than the host's paths (more than 32767 anchors) after one that was made: the
// piece made goes again and the path stays.
TEST(PathCuts, PathStaysWhenOnePieceCannotBeMade)
{
    AnnotatorStage f;
    std::vector<ArtworkPoint> ring;
    for (int k = 0; k < 32767; ++k) {
        const double angle = 2 * std::numbers::pi * k / 32767;
        ring.push_back({1000 * std::cos(angle), 1000 * std::sin(angle)});
    }
    const ArtHandle closed = f.Line(ring, true);
    const std::size_t arts = f.ArtCount();
    // 0.5 to 1.5 is a piece of three points; 1.5 on around to 0.5 one of 32768.
    f.plugin.pathCuts[closed] = {0.5, 1.5};
    f.plugin.ApplyPathCuts();
    EXPECT_TRUE(sArt->ValidArt(closed, true));
    EXPECT_EQ(f.ArtCount(), arts);
}

}  // namespace
