// What the figures demo draws: the committed document art by art, the preview as the drawer
// recorded it, and the program that writes both pictures.

#include "figuresdemo/FiguresDemo.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/DataFiles.h"

namespace {

using figuresdemo::FigureStage;
using hostsim::Art;
using hostsim::ArtKind;

// The path arts under an art (itself when it is one), in paint order.
void CollectPaths(const hostsim::Document& doc, const Art& art, std::vector<const Art*>& paths)
{
    // The art is recorded before its children are visited, so a compound's or group's own paths
    // follow in the order of its children list; each child id is dereferenced without a check, so
    // every id must resolve in the document.
    if (art.kind == ArtKind::Path) paths.push_back(&art);
    for (hostsim::ObjectId child : art.children) CollectPaths(doc, *doc.FindArt(child), paths);
}

void ExpectAnchors(const Art& art, const std::vector<ArtworkPoint>& anchors)
{
    // ASSERT_EQ here only leaves this helper on a count mismatch, which keeps the indexed reads
    // below inside both vectors while the calling test goes on.
    ASSERT_EQ(art.segments.size(), anchors.size());
    for (std::size_t k = 0; k < anchors.size(); ++k) {
        EXPECT_EQ(art.segments[k].p.x, anchors[k].x) << k;
        EXPECT_EQ(art.segments[k].p.y, anchors[k].y) << k;
    }
}

// A closed circle of four cubic arcs: right, top, left, bottom, each handle along the tangent,
// and each arc through the circle's point at its middle (which fixes the handles' length).
void ExpectCircle(const Art& art, double cx, double cy, double r)
{
    EXPECT_TRUE(art.closed);
    ExpectAnchors(art, {{cx + r, cy}, {cx, cy + r}, {cx - r, cy}, {cx, cy - r}});
    const std::size_t n = art.segments.size();
    for (std::size_t k = 0; k < n; ++k) {
        const PathSegment& s = art.segments[k];
        // The modulo wraps the last arc back to anchor 0, so a closed circle of four anchors is
        // checked as four arcs, the closing one included.
        const PathSegment& e = art.segments[(k + 1) % n];
        // The dot product of the out handle's offset with the radius vector is zero only when the
        // handle is perpendicular to the radius, i.e. tangent; at anchor (cx + r, cy) the radius
        // is (r, 0), so the handle may have no x offset.
        EXPECT_NEAR((s.out.x - s.p.x) * (s.p.x - cx) + (s.out.y - s.p.y) * (s.p.y - cy), 0, 1e-9);
        EXPECT_NEAR((e.in.x - e.p.x) * (e.p.x - cx) + (e.in.y - e.p.y) * (e.p.y - cy), 0, 1e-9);
        // A cubic at t = 0.5 weights its four control points 1, 3, 3, 1 over 8. Requiring that
        // point to lie at distance r fixes the handle length, about 0.5523 r for a quarter arc.
        const double midX = (s.p.x + 3 * s.out.x + 3 * e.in.x + e.p.x) / 8;
        const double midY = (s.p.y + 3 * s.out.y + 3 * e.in.y + e.p.y) / 8;
        // The tolerance scales with r, so the circle (r = 120) and the dot (r = 6) are held to the
        // same relative error.
        EXPECT_NEAR(std::hypot(midX - cx, midY - cy), r, 1e-9 * r) << "arc " << k;
    }
}

class FiguresDemo : public ::testing::Test {
protected:
    // Each test gets a fresh stage drawn by the demo, so the committed document, the recorded
    // drawing and both SVG strings are identical at the start of every TEST_F.
    void SetUp() override { pictures_ = figuresdemo::DrawFiguresDemo(stage_, kArrowheads); }

    FigureStage stage_;
    figuresdemo::FiguresDemoPictures pictures_;
};

TEST_F(FiguresDemo, CommitsEveryFigureAsArt)
{
    struct Expected {
        const char* what;
        ArtKind kind;
        std::size_t children;
        std::size_t segments;
        bool closed;
        bool stroked;
        bool filled;
    };
    const Expected expected[] = {
        {"x axis", ArtKind::Path, 0, 2, false, true, false},
        {"y axis", ArtKind::Path, 0, 2, false, true, false},
        {"x label outline", ArtKind::Path, 0, 29, true, false, true},
        {"y label outline", ArtKind::Path, 0, 30, true, false, true},
        {"origin label rings", ArtKind::Compound, 2, 0, false, true, false},
        {"circle", ArtKind::Path, 0, 4, true, true, false},
        {"dot", ArtKind::Path, 0, 4, true, false, true},
        {"joined arrow", ArtKind::Path, 0, 3, false, true, false},
        {"group of marks", ArtKind::Group, 2, 0, false, true, false},
        {"ring", ArtKind::Compound, 2, 0, false, true, false},
    };
    // The top arts must match the table row by row; the size assert guards the fixed indexes
    // top[0] to top[9] used below.
    const auto top = stage_.TopArts();
    ASSERT_EQ(top.size(), std::size(expected));
    for (std::size_t i = 0; i < top.size(); ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(e.what);
        EXPECT_EQ(top[i]->kind, e.kind);
        EXPECT_EQ(top[i]->children.size(), e.children);
        EXPECT_EQ(top[i]->segments.size(), e.segments);
        EXPECT_EQ(top[i]->closed, e.closed);
        EXPECT_EQ(top[i]->style.strokePaint, e.stroked);
        EXPECT_EQ(top[i]->style.fillPaint, e.filled);
    }

    // The axes through the origin (150, 250), from 60 to 560 and from 60 to 740.
    ExpectAnchors(*top[0], {{60, 250}, {560, 250}});
    ExpectAnchors(*top[1], {{150, 60}, {150, 740}});
    ExpectCircle(*top[5], 350, 450, 120);
    EXPECT_EQ(top[5]->style.stroke.width, 2.0);
    ExpectCircle(*top[6], 350, 450, 6);

    // The curve and the straight run became one path, with the curve's handles and an
    // arrowhead at each end.
    const Art& arrow = *top[7];
    // Anchor (300, 680) is both the curve's end and the straight run's start. Only the curve's
    // handles are checked; the straight run's are not.
    ExpectAnchors(arrow, {{200, 600}, {300, 680}, {420, 640}});
    EXPECT_EQ(arrow.segments[0].out.x, 220);
    EXPECT_EQ(arrow.segments[0].out.y, 660);
    EXPECT_EQ(arrow.segments[1].in.x, 240);
    EXPECT_EQ(arrow.segments[1].in.y, 700);
    // ASSERT_TRUE stops before the dereference when the joined path carries no arrowhead effect; a
    // nonzero symbol at each end means both ends got one.
    const auto arrows = hostsim::FindArrowheads(arrow.effects);
    ASSERT_TRUE(arrows);
    EXPECT_NE(arrows->startSymbol, 0u);
    EXPECT_NE(arrows->endSymbol, 0u);

    const hostsim::Document& doc = stage_.doc();
    const Art& firstMark = *doc.FindArt(top[8]->children[0]);
    const Art& secondMark = *doc.FindArt(top[8]->children[1]);
    ExpectAnchors(firstMark, {{460, 440}, {480, 460}});
    // The second mark is the first one moved by (4, -4).
    ExpectAnchors(secondMark, {{464, 436}, {484, 456}});
    EXPECT_EQ(firstMark.style.stroke.width, 2.0);

    const Art& outer = *doc.FindArt(top[9]->children[0]);
    const Art& inner = *doc.FindArt(top[9]->children[1]);
    ExpectCircle(outer, 500, 330, 50);
    // The inner ring runs right, bottom, left, top, the opposite way round from ExpectCircle's
    // order, so only its anchors are compared.
    ExpectAnchors(inner, {{525, 330}, {500, 305}, {475, 330}, {500, 355}});
    EXPECT_TRUE(inner.closed);

    EXPECT_NE(pictures_.documentSvg.find("arrowhead"), std::string::npos);
}

// Every committed path was previewed first: one Bezier run through the same points in view
// coordinates, filled as the art is; the axes' arrowheads show as two outlines more.
TEST_F(FiguresDemo, PreviewShowsEveryCommittedPath)
{
    const hostsim::Document& doc = stage_.doc();
    std::vector<const Art*> paths;
    for (const Art* art : stage_.TopArts()) CollectPaths(doc, *art, paths);
    // Seven top-level paths plus two children each in the origin rings, the group and the ring
    // give 13.
    ASSERT_EQ(paths.size(), 13u);

    std::vector<const hostsim::DrawCall*> runs;
    // Every recorded call must be a Bezier run; none are filtered out before matching.
    for (const hostsim::DrawCall& call : stage_.host.drawing) {
        EXPECT_EQ(call.op, "bezier");
        runs.push_back(&call);
    }
    EXPECT_EQ(runs.size(), paths.size() + 2);

    const auto view = [&](const ArtworkPoint& p) { return hostsim::ArtworkToView(doc.view, p); };
    for (const Art* path : paths) {
        const ViewPoint start = view(path->segments[0].p);
        SCOPED_TRACE(testing::Message() << "path from " << start.x << "," << start.y);
        const hostsim::DrawCall* run = nullptr;
        // Runs are matched by exact start point in view coordinates, and the last match in the
        // list wins.
        for (const hostsim::DrawCall* r : runs) {
            if (r->start.x == start.x && r->start.y == start.y) run = r;
        }
        ASSERT_NE(run, nullptr);
        const std::size_t n = path->segments.size();
        // An open path of n anchors has n - 1 pieces, a closed one n; each piece adds out handle,
        // next in handle and next anchor. The circle's 4 anchors give 12 points, an axis's 2 give
        // 3.
        const std::size_t pieces = path->closed ? n : n - 1;
        ASSERT_EQ(run->points.size(), 3 * pieces);
        for (std::size_t k = 0; k < pieces; ++k) {
            const PathSegment& from = path->segments[k];
            const PathSegment& to = path->segments[(k + 1) % n];
            const ViewPoint expected[3] = {view(from.out), view(to.in), view(to.p)};
            for (int j = 0; j < 3; ++j) {
                EXPECT_EQ(run->points[3 * k + j].x, expected[j].x) << k << "." << j;
                EXPECT_EQ(run->points[3 * k + j].y, expected[j].y) << k << "." << j;
            }
        }
        EXPECT_EQ(run->fill, path->style.fillPaint);
    }
    EXPECT_NE(pictures_.previewSvg.find("<path"), std::string::npos);
}

// The program writes the two pictures the demo draws, under their names.
TEST_F(FiguresDemo, ProgramWritesBothPictures)
{
    // The process id in the directory name keeps concurrent runs apart; removing it first clears
    // what an earlier run left.
    const std::filesystem::path out = std::filesystem::temp_directory_path() /
                                      ("sorvane-figures-demo-" + std::to_string(::getpid()));
    std::filesystem::remove_all(out);
    // std::system returns a wait status; WIFEXITED and WEXITSTATUS recover the exit code, and a
    // run ended by a signal maps to -1. Arguments are single-quoted for the shell, and stderr is
    // discarded.
    const auto run = [](const std::string& args) {
        const std::string command =
            std::string("'") + SORVANE_FIGURES_DEMO_PATH + "' " + args + " 2>/dev/null";
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    ASSERT_EQ(run("'" + kArrowheads + "' '" + out.string() + "'"), 0);
    // The files the program writes must equal, byte for byte, the pictures SetUp drew in this
    // process.
    EXPECT_EQ(testsupport::ReadFileText(out / "figures-demo.svg"), pictures_.documentSvg);
    EXPECT_EQ(testsupport::ReadFileText(out / "figures-demo-preview.svg"), pictures_.previewSvg);
    std::filesystem::remove_all(out);

    // Without arguments the program exits with 2; an output directory under /dev/null, which is a
    // file, cannot be made, and it exits with 1.
    EXPECT_EQ(run(""), 2);
    EXPECT_EQ(run("'" + kArrowheads + "' /dev/null/figures"), 1);
}

}  // namespace
