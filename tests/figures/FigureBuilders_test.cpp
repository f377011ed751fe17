// The figure builders: the entries they append, their defaults and their edge cases.

#include "figures/FigureBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "FigureHost.h"
#include "figures/FigureList.h"
#include "figures/FigureListOwner.h"
#include "support/DataFiles.h"

namespace {

using figtest::FigureHost;

// Control-handle length of a unit quarter circle drawn as one cubic, 4/3(√2 − 1); a circle of
// radius r puts each handle r · kKappa from its anchor, so 5.522847498 for radius 10.
constexpr double kKappa = 0.5522847498307936;

// Point k of an interleaved x, y array sits at [2k] and [2k + 1], so k = 1 reads elements 2 and 3;
// the tight default tolerance suits values that should come out exact.
void ExpectPoint(const double* array, int k, double x, double y, double tolerance = 1e-12)
{
    SCOPED_TRACE(k);
    EXPECT_NEAR(array[2 * k], x, tolerance);
    EXPECT_NEAR(array[2 * k + 1], y, tolerance);
}

// The style words 0x003ffc0 and 0x013ffc0 differ only in bit 20, the bit the trailing comments
// call kind 0 and kind 1; the colours picked for each entry follow that kind.
TEST(FigureBuilders, SegmentColoursFollowTheCommitKind)
{
    FigureList list;
    const RgbColor red{65535, 0, 0};
    // With a black stroke the entry takes the kind's preview colour instead of black, while the
    // red stroke below is kept; fill always follows the kind.
    list.AddSegment(1, 2, 3, 4, 0x003ffc0u, 0, BlackColor, NoArrowheads);  // kind 0
    list.AddSegment(1, 2, 3, 4, 0x013ffc0u, 0, BlackColor,
                    ArrowheadSpec(-1, 1, 2, 1.5, 2));  // kind 1
    list.AddSegment(1, 2, 3, 4, 0x003ffc0u, 0, red, NoArrowheads);
    EXPECT_TRUE(SameColor(list.strokeColors[0], PreviewColorGuide));
    EXPECT_TRUE(SameColor(list.fillColors[0], PreviewColorGuide));
    EXPECT_TRUE(SameColor(list.strokeColors[1], PreviewColorCommit));
    EXPECT_TRUE(SameColor(list.fillColors[1], PreviewColorCommit));
    EXPECT_TRUE(SameColor(list.strokeColors[2], red));
    EXPECT_TRUE(SameColor(list.fillColors[2], PreviewColorGuide));
    EXPECT_EQ(list.arrowheads[1].endArrow, 2);
    EXPECT_EQ(list.arrowheads[1].endScale, 1.5);
    // A segment is a two-point entry, so its second anchor holds the end (3, 4).
    EXPECT_EQ(list.pointCounts[0], 2);
    ExpectPoint(list.anchors[0], 1, 3, 4);

    // A straight path: one array in three roles, owned only when handed over.
    double* points = new double[6]{0, 0, 1, 0, 1, 1};
    list.AddStraightPath(points, 3, 0x013ffc0u, 0, BlackColor, true);
    // Anchors and out-handles are the same pointer, so a straight path's handles lie on its
    // anchors.
    EXPECT_EQ(list.anchors[3], points);
    EXPECT_EQ(list.outHandles[3], points);
    EXPECT_TRUE(SameColor(list.strokeColors[3], PreviewColorCommit));
    EXPECT_EQ(list.ownedArrays.size(), 4u);
    double kept[4] = {0, 0, 2, 2};
    // Passed with false, the stack array is not added to the owned arrays, so the count stays at
    // 4.
    list.AddStraightPath(kept, 2, 0x003ffc0u, 0, red, false);
    EXPECT_EQ(list.ownedArrays.size(), 4u);
    EXPECT_TRUE(SameColor(list.fillColors[4], PreviewColorGuide));
}

TEST(FigureBuilders, RectanglePolylineAndCircle)
{
    FigureList list;
    const RgbColor c{1, 2, 3};
    // Corners run (x0, y0), (x1, y0), (x1, y1), (x0, y1), and the rectangle's style word gets the
    // closed bit; the container word 7 is stored unchanged.
    list.AddRectangle(0, 0, 10, 5, 0x013ffc0u, 7, c, c);
    EXPECT_TRUE(StyleClosed(list.styleWords[0]));
    EXPECT_EQ(list.containerWords[0], 7);
    ExpectPoint(list.anchors[0], 0, 0, 0);
    ExpectPoint(list.anchors[0], 1, 10, 0);
    ExpectPoint(list.anchors[0], 2, 10, 5);
    ExpectPoint(list.anchors[0], 3, 0, 5);

    const std::vector<ArtworkPoint> pts = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
    // The two numbers are a start index and a count: start 1, count 2 takes (1, 1) and (2, 0).
    list.AddPolyline(pts, 1, 2, 0x013ffc0u, 0, c, c);
    EXPECT_EQ(list.pointCounts[1], 2);
    ExpectPoint(list.anchors[1], 0, 1, 1);
    ExpectPoint(list.anchors[1], 1, 2, 0);
    // A range past the points is cut to the points there are.
    list.AddPolyline(pts, 2, 9, 0x013ffc0u, 0, c, c);
    EXPECT_EQ(list.pointCounts[2], 2);
    // A start past the end still appends an entry, with zero points, so the entry indices stay
    // aligned with the calls.
    list.AddPolyline(pts, 9, 2, 0x013ffc0u, 0, c, c);
    EXPECT_EQ(list.pointCounts[3], 0);

    // Anchors run counterclockwise from (r, 0); each in-handle lies behind its anchor along the
    // tangent and each out-handle ahead of it, both k away, so (10, 0) has in (10, −k) and out
    // (10, k).
    list.AddCircle(ArtworkPoint{0, 0}, 10, 0x013ffc0u, 0, c, c);
    // 0x013ffc0 has no closed bit, and the circle does not add one itself.
    EXPECT_FALSE(StyleClosed(list.styleWords[4]));  // closed only when the caller says so
    const double k = 10 * kKappa;
    EXPECT_NEAR(k, 5.522847498, 1e-9);
    ExpectPoint(list.anchors[4], 0, 10, 0);
    ExpectPoint(list.inHandles[4], 0, 10, -k);
    ExpectPoint(list.outHandles[4], 0, 10, k);
    ExpectPoint(list.anchors[4], 1, 0, 10);
    ExpectPoint(list.inHandles[4], 1, k, 10);
    ExpectPoint(list.outHandles[4], 1, -k, 10);
    // The last anchor (0, −10) has its out-handle pointing back toward (10, 0), which closes the
    // loop only if the style says closed.
    ExpectPoint(list.anchors[4], 3, 0, -10);
    ExpectPoint(list.outHandles[4], 3, k, -10);
}

// Reads the reference arrowhead table (row, point, anchor, in, out).
struct ShapePoint {
    // Row and point index, then six numbers: anchor x, y, in-handle x, y, out-handle x, y, in the
    // column order of the reference file.
    int row, point;
    double v[6];
};
// Each line of geometry/arrowhead_shapes.tsv is split on whitespace into one ShapePoint.
std::vector<ShapePoint> ReadShapeTable()
{
    std::vector<ShapePoint> rows;
    for (const std::string& line : testsupport::ReadDataLines("geometry/arrowhead_shapes.tsv")) {
        std::istringstream f(line);
        ShapePoint p{};
        f >> p.row >> p.point;
        for (double& v : p.v) f >> v;
        rows.push_back(p);
    }
    return rows;
}

// Values are compared with EXPECT_EQ, not a tolerance, so the table must match the reference bit
// for bit; counting points per row also catches table points the reference never lists.
TEST(ArrowheadShapes, TableMatchesTheReference)
{
    const std::vector<ShapePoint> reference = ReadShapeTable();
    ASSERT_FALSE(reference.empty());
    int counted[kArrowheadShapeCount] = {};
    for (const ShapePoint& p : reference) {
        SCOPED_TRACE(testing::Message() << "row " << p.row << " point " << p.point);
        ASSERT_LT(p.row, kArrowheadShapeCount);
        const ArrowheadShape& shape = ArrowheadShapeTable[p.row];
        ASSERT_LT(p.point, shape.pointCount);
        ++counted[p.row];
        const double* arrays[3] = {shape.anchors, shape.inHandles, shape.outHandles};
        for (int a = 0; a < 3; ++a) {
            // v[2a] and v[2a + 1] line up with arrays[a]: a = 0 anchors, 1 in-handles, 2
            // out-handles.
            EXPECT_EQ(arrays[a][2 * p.point], p.v[2 * a]);
            EXPECT_EQ(arrays[a][2 * p.point + 1], p.v[2 * a + 1]);
        }
    }
    for (int r = 0; r < kArrowheadShapeCount; ++r)
        EXPECT_EQ(counted[r], ArrowheadShapeTable[r].pointCount);
}

TEST(ArrowheadShapes, PlacedScaledAndTurned)
{
    FigureHost f;
    FigureList& list = f.list();
    f.annotator->mode = 1;
    // Arguments read as position (0, 0), angle 0, line width 1, ratio 1, shape row 1 and commit
    // kind 1; the tip anchor lands at 8.825687 · 0.8 along x.
    list.AddArrowheadShape(0, 0, 0, 1, 1, 1, 1);
    ASSERT_EQ(list.PathCount(), 1);
    ExpectPoint(list.anchors[0], 0, 7.0605496, 0, 1e-9);  // 8.825687 * 0.8
    EXPECT_EQ(list.styleWords[0], (1u << 24) | (1u << 20) | 0x4afffu);
    EXPECT_TRUE(SameColor(list.fillColors[0], PreviewColorCommit));
    EXPECT_TRUE(SameColor(list.strokeColors[0], PreviewColorCommit));
    // ownedArrayEnds is cumulative: row 1 shares one array for anchors and handles, so it ends at
    // 1, and row 0's three arrays bring the next entry to 4.
    EXPECT_EQ(list.ownedArrayEnds[0], 1);  // handles on the anchors: one shared array

    // Turned a quarter at (100, 50), line width 2, ratio 1.5: the tip goes up.
    list.AddArrowheadShape(100, 50, std::numbers::pi / 2, 2, 1.5, 0, 0);
    // Scale is width × 0.8 × ratio = 2.4; a quarter turn sends a local (x, y) to (−y, x), so the
    // tip (7.54395, 0) lands at (100, 50 + 18.10548).
    const double s = 2 * 0.8 * 1.5;
    ExpectPoint(list.anchors[1], 0, 100, 50 + 7.54395 * s, 1e-9);
    ExpectPoint(list.inHandles[1], 0, 100 + 1.315912 * s, 50 + 3.9942 * s, 1e-9);
    EXPECT_EQ(list.ownedArrayEnds[1], 4);  // row 0 has three arrays
    EXPECT_EQ(StyleCommitKind(list.styleWords[1]), 0);

    // Rows 13 and −1 lie outside the table and append no entry, so the count stays at 2.
    list.AddArrowheadShape(0, 0, 0, 1, 1, 13, 1);
    list.AddArrowheadShape(0, 0, 0, 1, 1, -1, 1);
    EXPECT_EQ(list.PathCount(), 2);
}

TEST(AxisTriad, SixSegmentsWithGuidesAndASkippedZeroDirection)
{
    FigureHost f;
    FigureList& list = f.list();
    f.plugin.styleSettings.axisWidth = 3;
    f.plugin.styleSettings.arrowType = 4;
    f.plugin.styleSettings.arrowRatio = 1.25;
    list.AddAxisTriad(10, 20, 3, 0, -1, 4, 2, -1, true, 0);
    ASSERT_EQ(list.PathCount(), 6);
    // Rescaled axis length 250; the first direction (3, 4) has norm 5, so its axis ends at (10 +
    // 150, 20 + 200), and the second points straight up to (10, 270).
    const double length = 10 * 75.0 / 3;
    ExpectPoint(list.anchors[0], 1, 10 + 3 * length / 5, 20 + 4 * length / 5, 1e-9);
    ExpectPoint(list.anchors[1], 1, 10, 20 + length, 1e-9);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.arrowheads[i].endArrow, -1);
        EXPECT_EQ(list.styleWords[i], 0x103ffc3u);
        EXPECT_TRUE(SameColor(list.strokeColors[i], PreviewColorCommit));
    }
    // A guide ends at the origin plus the raw direction, (10 + 3, 20 + 4), not at the rescaled
    // length.
    ExpectPoint(list.anchors[3], 1, 13, 24);
    EXPECT_TRUE(SameColor(list.strokeColors[3], PreviewColorGuide));
    EXPECT_TRUE(SameColor(list.strokeColors[4], PreviewColorCommit));
    EXPECT_TRUE(SameColor(list.strokeColors[5], PreviewColorAxisZ));
    EXPECT_EQ(StyleCommitKind(list.styleWords[5]), 0);

    // Kind 1: arrowheads on the rescaled axes. A zero direction gets no rescaled axis (no NaN).
    list.Clear();
    // A (0, 0) direction would divide by zero when normalised, so that axis is skipped: three
    // guides plus two rescaled axes make 5 entries, and the isfinite loop checks that no NaN
    // slipped in.
    list.AddAxisTriad(0, 0, 1, 0, 0, 0, 1, 0, true, 1);
    ASSERT_EQ(list.PathCount(), 5);
    // Kind 1 puts the style settings' arrow type and ratio on the end, with no start arrow and tip
    // alignment 2.
    EXPECT_EQ(list.arrowheads[0].endArrow, 4);
    EXPECT_EQ(list.arrowheads[0].startArrow, -1);
    EXPECT_EQ(list.arrowheads[0].endScale, 1.25);
    EXPECT_EQ(list.arrowheads[0].tipAlignment, 2);
    EXPECT_EQ(StyleCommitKind(list.styleWords[0]), 1);
    for (int i = 0; i < list.PathCount(); ++i) {
        for (int k = 0; k < 4; ++k) EXPECT_TRUE(std::isfinite(list.anchors[i][k]));
    }
    // Without rescale only the guides.
    list.Clear();
    // With rescale off only the three guides are appended.
    list.AddAxisTriad(0, 0, 1, 0, 0, 0, 1, 0, false, 1);
    EXPECT_EQ(list.PathCount(), 3);
}

TEST(FigureBuilders, PlaceholderAndLabel)
{
    FigureList list;
    // A placeholder has no points, no arrays and no owned storage, yet it still takes a slot in
    // each per-entry list.
    list.AddPlaceholder();
    EXPECT_EQ(list.pointCounts[0], 0);
    EXPECT_EQ(list.anchors[0], nullptr);
    EXPECT_EQ(list.styleWords[0], kPlaceholderStyle);
    EXPECT_EQ(list.containerWords[0], 0);
    EXPECT_EQ(list.ownedArrayEnds[0], 0);
    EXPECT_TRUE(SameColor(list.strokeColors[0], PreviewColorCommit));
    const char16_t style[] = u"S";
    list.AddLabel("x", 1, 2, 36, 1, 3, nullptr, style, "key");
    // The trailing 2 sets the label's origin; without it the origin is 0.
    list.AddLabel("y", 1, 2, 36, 1, 3, nullptr, style, "key", 2);
    EXPECT_EQ(list.labelOrigins, (std::vector<int32_t>{0, 2})) << "a tool's, unless named";
    EXPECT_EQ(list.labelTexts[0], "x");
    EXPECT_EQ(list.labelPositions[0].y, 2);
    EXPECT_EQ(list.labelSizes[0], 36);
    EXPECT_EQ(list.labelCommitKinds[0], 3);
    EXPECT_EQ(list.labelStyleNames[0], style);
    EXPECT_EQ(list.labelFontKeys[0], "key");
}

// Open pieces for the joins.
void Piece(FigureList& list, std::vector<ArtworkPoint> points)
{
    // Each piece becomes an open polyline over all its points, in commit stroke and fill colours.
    list.AddPolyline(points, 0, static_cast<int32_t>(points.size()), 0x013ffc0u, 0,
                     PreviewColorCommit, PreviewColorFill);
}

// Ends closer than the join tolerance merge into one point (the later piece's start survives);
// wider gaps keep both ends and get a straight bridge; closing drops a last point equal to the
// first.
TEST(JoinEntries, TouchingGapsClosingAndEmpty)
{
    struct Case {
        const char* name;
        std::vector<std::vector<ArtworkPoint>> pieces;
        std::vector<int32_t> join;
        bool closed;
        std::vector<ArtworkPoint> expected;
    };
    const Case cases[] = {
        {"touching ends share the point",
         {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}},
         {0, 1},
         false,
         {{0, 0}, {1, 0}, {1, 1}}},
        {"within the tolerance",
         {{{0, 0}, {1, 0}}, {{1 + 5e-8, 0}, {1, 1}}},
         {0, 1},
         false,
         {{0, 0}, {1 + 5e-8, 0}, {1, 1}}},
        {"a gap is bridged",
         {{{0, 0}, {1, 0}}, {{2, 0}, {2, 1}}},
         {0, 1},
         false,
         {{0, 0}, {1, 0}, {2, 0}, {2, 1}}},
        {"closed without a duplicate point",
         {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 1}, {0, 0}}},
         {0, 1, 2},
         true,
         {{0, 0}, {1, 0}, {1, 1}}},
        {"closed with an open end",
         {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}},
         {0, 1},
         true,
         {{0, 0}, {1, 0}, {1, 1}}},
        {"listed order, placeholders and bad numbers passed over",
         {{{0, 0}, {1, 0}}, {{5, 5}, {6, 6}}},
         {1, 2, -4, 9, 0},
         false,
         {{5, 5}, {6, 6}, {0, 0}, {1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FigureList list;
        for (const auto& p : c.pieces) Piece(list, p);
        // The placeholder comes right after the pieces, so the last case's join list can name it
        // as index 2 and see it skipped.
        list.AddPlaceholder();
        const int32_t joined = list.PathCount();
        list.JoinEntries(c.join, 0x013ffc0u | (c.closed ? kStyleClosedBit : 0), 0);
        ASSERT_EQ(list.PathCount(), joined + 1);
        ASSERT_EQ(list.pointCounts[joined], static_cast<int32_t>(c.expected.size()));
        for (std::size_t k = 0; k < c.expected.size(); ++k) {
            ExpectPoint(list.anchors[joined], static_cast<int>(k), c.expected[k].x,
                        c.expected[k].y);
        }
        EXPECT_TRUE(SameColor(list.fillColors[joined], PreviewColorFill));
        // The joined entry owns three fresh arrays (anchors, in-handles, out-handles), whatever
        // the pieces shared.
        EXPECT_EQ(list.ownedArrayEnds[joined] - list.ownedArrayEnds[joined - 1], 3);
    }
    // Entries without points give a placeholder.
    FigureList list;
    list.AddPlaceholder();
    list.JoinEntries({0}, 0x013ffc0u, 0);
    ASSERT_EQ(list.PathCount(), 2);
    EXPECT_EQ(list.styleWords[1], kPlaceholderStyle);
}

TEST(JoinEntries, CurvedPiecesKeepTheirHandles)
{
    FigureList list;
    // The unit circle's anchors are (1, 0), (0, 1), (−1, 0), (0, −1); the segment then runs from
    // (0, −1) back to (1, 0).
    list.AddCircle(ArtworkPoint{0, 0}, 1, 0x013ffc0u, 0, PreviewColorCommit, PreviewColorFill);
    // The circle's four anchors, then its end joins the start: closing drops the duplicate.
    list.AddSegment(0, -1, 1, 0, 0x013ffc0u, 0, BlackColor, NoArrowheads);
    list.JoinEntries({0, 1}, 0x013ffc0u | kStyleClosedBit, 0);
    ASSERT_EQ(list.pointCounts[2], 4);
    // The first point keeps the in-handle of the dropped last point (the segment's own end).
    ExpectPoint(list.inHandles[2], 0, 1, 0);
    ExpectPoint(list.outHandles[2], 0, 1, kKappa);
    // The circle's bottom anchor shares its point with the segment's start.
    ExpectPoint(list.outHandles[2], 3, 0, -1);
    ExpectPoint(list.inHandles[2], 3, -kKappa, -1);
}

class HostBuilders : public ::testing::Test {
protected:
    FigureHost f;
    // An open path of three segments: (0, 0) to (30, 0) in straight steps of 10.
    ArtHandle ThreeSegments()
    {
        // Parameter u maps to segment floor(u) at fraction u − floor(u), so 0.5 is (5, 0) and 3 is
        // the end (30, 0).
        return f.host.AddStraightPath({{0, 0}, {10, 0}, {20, 0}, {30, 0}}, false,
                                      hostsim::BlackStroke(1), false);
    }
};

TEST_F(HostBuilders, ArtOutlineCopiesThePathAndMarksItsBounds)
{
    const ArtHandle square = f.host.AddStraightPath(
        {{100, 100}, {200, 100}, {200, 200}, {100, 200}}, true, hostsim::BlackStroke(1), false);
    FigureList& list = f.list();
    const RgbColor c{1, 1, 1};
    // The outline copies the art's four anchors, takes its closed flag and keeps the art handle as
    // the entry's reference.
    ASSERT_TRUE(list.AddArtOutline(square, 0x013ffc0u, c, c));
    EXPECT_EQ(list.pointCounts[0], 4);
    EXPECT_TRUE(StyleClosed(list.styleWords[0]));
    EXPECT_EQ(list.referenceArts[0], square);
    EXPECT_EQ(list.ownedArrayEnds[0], 3);
    ExpectPoint(list.anchors[0], 2, 200, 200);
    // View 1024 x 768 centred on (300, 400) at zoom 1: artwork (100, 200) is pixel (312, 584),
    // (200, 100) is pixel (412, 684).
    ASSERT_EQ(list.dirtyRects.size(), 1u);
    // Pixel x = 512 + (x − 300) and pixel y = 384 − (y − 400), so y flips; the rectangle spans the
    // art's pixel bounds plus 5 on each side and is also copied to the snap marker.
    const ViewRect r = list.dirtyRects[0];
    EXPECT_EQ(r.left, 312 - 5);
    EXPECT_EQ(r.top, 584 - 5);
    EXPECT_EQ(r.right, 412 + 5);
    EXPECT_EQ(r.bottom, 684 + 5);
    EXPECT_EQ(f.annotator->snapMarkerRect.left, r.left);
    EXPECT_EQ(f.annotator->snapMarkerRect.bottom, r.bottom);
    // A handle that is not art of the document appends nothing.
    EXPECT_FALSE(list.AddArtOutline(reinterpret_cast<ArtHandle>(0x1234), 0, c, c));
    EXPECT_FALSE(list.AddArtOutline(nullptr, 0, c, c));
    EXPECT_EQ(list.PathCount(), 1);
}

// The nearest curve's outline reads the curve hits of the list's owner record, whatever object
// that record belongs to: the lowest score wins, and a nearest hit that is no path art, an owner
// without hits or a list without an owner adds nothing.
TEST_F(HostBuilders, NearestCurveOutlineReadsTheOwnersCurveHits)
{
    // The far path's anchors start at (0, 0); the near one starts at (100, 100).
    const ArtHandle farPath = ThreeSegments();
    const ArtHandle nearPath = f.host.AddStraightPath({{100, 100}, {200, 100}, {200, 200}}, false,
                                                      hostsim::BlackStroke(1), false);
    const ArtHandle text = f.host.AddPointText({50, 50}, u"x");
    const RgbColor c{1, 1, 1};
    struct Case {
        const char* name;
        std::map<ArtHandle, double> hits;
        ArtHandle outlined;  // null: nothing added
    };
    const Case cases[] = {
        {"no hits", {}, nullptr},
        {"the lowest score", {{farPath, 4.0}, {nearPath, -2.0}}, nearPath},
        {"the nearest is no path", {{text, 0.0}, {nearPath, 1.0}}, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        FigureListOwner owner;  // a record of its own, no Annotator around it
        owner.curveHits = k.hits;
        // The list reads the owner's curveHits through the pointer it was built with; a
        // default-built list has no owner and returns false.
        FigureList list(&owner);
        EXPECT_EQ(list.AddNearestCurveOutline(0x013ffc0u, c, c), k.outlined != nullptr);
        ASSERT_EQ(list.PathCount(), k.outlined != nullptr ? 1 : 0);
        if (k.outlined != nullptr) {
            EXPECT_EQ(list.referenceArts[0], k.outlined);
        }
    }
    FigureList alone;
    EXPECT_FALSE(alone.AddNearestCurveOutline(0x013ffc0u, c, c));
    EXPECT_EQ(alone.PathCount(), 0);
}

TEST_F(HostBuilders, SubPathRangesAreClampedAndEmptyOnesLeavePlaceholders)
{
    const ArtHandle path = ThreeSegments();
    FigureList& list = f.list();
    const RgbColor c{2, 2, 2};
    struct Case {
        const char* name;
        double u0, u1;
        bool made;
        std::vector<double> xs;  // anchors' x
    };
    const Case cases[] = {
        {"forward, clamped at the end", 0.5, 7, true, {5, 10, 20, 30}},
        {"backward, clamped at both ends", 5, -1, true, {30, 20, 10, 0}},
        // A straight cubic with handles on its anchors: x(t) = 10 + 10 (3t^2 - 2t^3).
        {"inside one segment", 1.25, 1.75, true, {11.5625, 18.4375}},
        {"equal parameters", 1.2, 1.2, false, {}},
        {"not a number", std::nan(""), 2, false, {}},
    };
    for (const Case& c0 : cases) {
        SCOPED_TRACE(c0.name);
        list.Clear();
        // An empty or NaN range still appends an entry, a placeholder, but returns false; only a
        // handle the document doesn't know appends nothing.
        EXPECT_EQ(list.AddSubPath(path, c0.u0, c0.u1, 0x013ffc0u, c), c0.made);
        ASSERT_EQ(list.PathCount(), 1);
        if (!c0.made) {
            EXPECT_EQ(list.styleWords[0], kPlaceholderStyle);
            continue;
        }
        ASSERT_EQ(list.pointCounts[0], static_cast<int32_t>(c0.xs.size()));
        for (std::size_t k = 0; k < c0.xs.size(); ++k) {
            EXPECT_NEAR(list.anchors[0][2 * k], c0.xs[k], 1e-9);
            EXPECT_NEAR(list.anchors[0][2 * k + 1], 0, 1e-9);
        }
        EXPECT_TRUE(SameColor(list.strokeColors[0], c));
        EXPECT_TRUE(SameColor(list.fillColors[0], c));
        EXPECT_EQ(list.referenceArts[0], path);
        // Each sub-path that is made marks one dirty rectangle.
        EXPECT_EQ(list.dirtyRects.size(), 1u);
    }
    list.Clear();
    EXPECT_FALSE(list.AddSubPath(reinterpret_cast<ArtHandle>(0x99), 0, 1, 0, c));
    EXPECT_EQ(list.PathCount(), 0);
}

TEST_F(HostBuilders, SubPathOfAClosedPathTakesTheOtherWayWithAlt)
{
    const ArtHandle square = f.host.AddStraightPath({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true,
                                                    hostsim::BlackStroke(1), false);
    FigureList& list = f.list();
    ASSERT_TRUE(list.AddSubPath(square, 0.5, 2.5, 0x013ffc0u, PreviewColorCommit));
    const std::vector<ArtworkPoint> direct = {{5, 0}, {10, 0}, {10, 10}, {5, 10}};
    ASSERT_EQ(list.pointCounts[0], 4);
    for (int k = 0; k < 4; ++k) ExpectPoint(list.anchors[0], k, direct[k].x, direct[k].y, 1e-9);
    // altKey stays set on the shared annotator for any later call in this case.
    f.annotator->altKey = 1;
    ASSERT_TRUE(list.AddSubPath(square, 0.5, 2.5, 0x013ffc0u, PreviewColorCommit));
    // Through the start point: (5, 0) back to (0, 0), (0, 10), then (5, 10).
    ASSERT_EQ(list.pointCounts[1], 4);
    const std::vector<ArtworkPoint> other = {{5, 0}, {0, 0}, {0, 10}, {5, 10}};
    for (int k = 0; k < 4; ++k) ExpectPoint(list.anchors[1], k, other[k].x, other[k].y, 1e-9);
}

// On a closed path the end of the last segment is its first anchor: a part ending there has no
// zero-length segment, either way round, and the two ways are the two arcs.
TEST_F(HostBuilders, SubPathOfAClosedPathEndingOnItsFirstAnchor)
{
    // On this closed square u = 4 is the first anchor again, so "back to the first anchor" runs
    // backward from (5, 0) without passing the other corners, and 0 to 4 covers the whole loop,
    // which yields only a placeholder and false.
    const ArtHandle square = f.host.AddStraightPath({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true,
                                                    hostsim::BlackStroke(1), false);
    const struct {
        const char* name;
        double u0, u1;
        uint8_t alt;
        std::vector<ArtworkPoint> anchors;
    } cases[] = {
        {"back to the first anchor", 0.5, 4, 0, {{5, 0}, {0, 0}}},
        {"round the other way", 0.5, 4, 1, {{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
        {"from the end of the path, the other way", 4, 2.5, 1, {{0, 0}, {0, 10}, {5, 10}}},
        {"the whole way round is no part", 0, 4, 0, {}},
    };
    FigureList& list = f.list();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list.Clear();
        // Each case sets alt itself, since the annotator carries the previous case's value.
        f.annotator->altKey = c.alt;
        EXPECT_EQ(list.AddSubPath(square, c.u0, c.u1, 0x013ffc0u, PreviewColorCommit),
                  !c.anchors.empty());
        ASSERT_EQ(list.PathCount(), 1);
        ASSERT_EQ(list.pointCounts[0], static_cast<int32_t>(c.anchors.size()));
        for (std::size_t k = 0; k < c.anchors.size(); ++k) {
            ExpectPoint(list.anchors[0], static_cast<int>(k), c.anchors[k].x, c.anchors[k].y, 1e-9);
        }
    }
}

}  // namespace
