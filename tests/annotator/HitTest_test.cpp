// The hit test near the cursor: candidates of overlapping arts with the document left as it was,
// dots, midpoints, the segment an anchor hit belongs to, the order of the lists, and a host that
// will not lock.

#include <gtest/gtest.h>

#include <cmath>

#include "annotator/AnnotatorStage.h"

namespace {

using annotest::AnnotatorStage;

// Two overlapping straight paths and a selected compound path of two children, all crossing
// (200, 200): every art yields its candidates, and afterwards nothing is locked and the
// selection is as before (every child of the compound selected again).
TEST(HitTest, OverlappingArtsLeaveLocksAndSelectionAsTheyWere)
{
    AnnotatorStage f;
    const ArtHandle horizontal = f.Line({{100, 200}, {300, 200}});
    const ArtHandle vertical = f.Line({{200, 100}, {200, 300}}, false, true);
    const ArtHandle childA = f.Line({{100, 100}, {300, 300}});
    const ArtHandle childB = f.Line({{100, 300}, {300, 100}});
    ArtHandle compound = nullptr;
    ASSERT_EQ(sArt->NewArt(kCompoundPathArt, kPlaceAboveAll, nullptr, &compound), kNoErr);
    ASSERT_EQ(sArt->ReorderArt(childA, kPlaceInsideOnTop, compound), kNoErr);
    ASSERT_EQ(sArt->ReorderArt(childB, kPlaceInsideOnTop, compound), kNoErr);
    ASSERT_EQ(sArt->SetArtUserAttr(compound, kArtSelected, kArtSelected), kNoErr);
    const int before[4] = {f.Attributes(horizontal), f.Attributes(vertical), f.Attributes(childA),
                           f.Attributes(childB)};
    EXPECT_EQ(before[1], kArtSelected);
    EXPECT_EQ(before[2], kArtSelected);

    f.HitAt(201, 199, true, true, false, false);
    EXPECT_EQ(f.a().segmentHits.size(), 4u);
    EXPECT_EQ(f.a().pointHits.size(), 4u);
    const int after[4] = {f.Attributes(horizontal), f.Attributes(vertical), f.Attributes(childA),
                          f.Attributes(childB)};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(after[k], before[k]) << k;

    // Selected art first (bias 1,000,000 in the score), the unselected line last.
    EXPECT_EQ(f.a().pointHits.back().art, horizontal);
    for (std::size_t k = 0; k + 1 < f.a().pointHits.size(); ++k) {
        EXPECT_LT(f.a().pointHits[k].score, -999000.0);
    }
}

// A small closed path (a dot marker) gives only a dot centre, whatever is asked, and only within
// the tolerance in view pixels of the centre of its view rectangle.
TEST(HitTest, DotMarkerGivesOnlyADotCandidateWithinThePixelTolerance)
{
    AnnotatorStage f;
    f.Dot(200, 200, 6);  // 12 points wide: within 2.5 dot sizes
    struct Case {
        const char* name;
        double x, y, zoom;
        bool dot;
    };
    const Case cases[] = {
        {"on the outline", 206, 200, 1.0, true},
        {"13 pixels from the centre", 200, 213, 1.0, false},  // 7 from the outline
        {"on the outline at zoom 2", 206, 200, 2.0, false},   // 12 pixels from the centre
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(f.host.SetView(300, 400, c.zoom), kNoErr);
        f.a().zoom = c.zoom;
        f.HitAt(c.x, c.y, true, true, true, true);
        EXPECT_TRUE(f.a().segmentHits.empty());
        EXPECT_TRUE(f.a().pointHits.empty());
        EXPECT_TRUE(f.a().curveHits.empty());
        ASSERT_EQ(f.a().dotHits.size(), c.dot ? 1u : 0u);
        if (c.dot) {
            EXPECT_EQ(f.a().dotHits[0].x, 200.0);
            EXPECT_EQ(f.a().dotHits[0].y, 200.0);
            EXPECT_DOUBLE_EQ(f.a().dotHits[0].score, 36.0);
        }
    }
}

// Where the point of a candidate lies: segment hits near the middle snap to the midpoint,
// others are refined; anchor hits belong to the segment the rules pick.
TEST(HitTest, PointCandidates)
{
    AnnotatorStage f;
    // A curved open path of three anchors and a closed square with sharp corners.
    const std::vector<PathSegment> wave = {{{100, 500}, {100, 500}, {130, 560}, true},
                                           {{200, 500}, {170, 440}, {230, 560}, true},
                                           {{300, 500}, {270, 440}, {300, 500}, true}};
    const ArtHandle curve = f.host.AddPath(wave, false, hostsim::BlackStroke(1), false);
    f.Line({{400, 100}, {500, 100}, {500, 200}, {400, 200}}, true);
    struct Case {
        const char* name;
        double x, y;
        int32_t segment;
        double t;
        double px, py;
    };
    const HitCandidate seg0(100, 500, 130, 560, 170, 440, 200, 500);
    const Case cases[] = {
        // The host finds t = 0.5 on segment 0 (the curve passes (150, 500)): the exact midpoint.
        {"midpoint", 150, 503, 0, 0.5, 150, 500},
        {"last anchor of an open path", 299, 500, 1, 1.0, 300, 500},
        {"first anchor of an open path", 101, 500, 0, 0.0, 100, 500},
        // The second-to-last anchor always belongs to the segment that starts there, even on
        // the incoming side.
        {"second-to-last anchor", 196, 497, 1, 0.0, 200, 500},
        // Corners of the closed square: the side of the bisector decides.
        {"corner, outgoing side", 500, 108, 1, 0.0, 500, 100},
        {"corner, incoming side", 492, 100, 0, 1.0, 500, 100},
        {"first anchor, outgoing side", 408, 100, 0, 0.0, 400, 100},
        {"first anchor, closing segment's side", 400, 108, 3, 1.0, 400, 100},
        {"last anchor, closing segment's side", 400, 192, 3, 0.0, 400, 200},
        {"last anchor, incoming side", 408, 200, 2, 1.0, 400, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.HitAt(c.x, c.y, false, true, false, false);
        ASSERT_EQ(f.a().pointHits.size(), 1u);
        const HitCandidate& h = f.a().pointHits[0];
        EXPECT_EQ(h.segmentIndex, c.segment);
        EXPECT_NEAR(h.t, c.t, 1e-9);
        EXPECT_NEAR(h.hitX, c.px, 1e-9);
        EXPECT_NEAR(h.hitY, c.py, 1e-9);
        EXPECT_EQ(h.t, h.t2);
        EXPECT_EQ(h.score, h.score2);
        EXPECT_DOUBLE_EQ(h.score,
                         (h.hitX - c.x) * (h.hitX - c.x) + (h.hitY - c.y) * (h.hitY - c.y));
    }

    // A segment hit away from the middle: the point nearest to the cursor on the segment.
    f.HitAt(120, 520, false, true, false, false);
    ASSERT_EQ(f.a().pointHits.size(), 1u);
    const HitCandidate& h = f.a().pointHits[0];
    EXPECT_EQ(h.art, curve);
    EXPECT_FALSE(h.straight);
    const double gx = h.hitX - 120;
    const double gy = h.hitY - 520;
    // The distance is stationary: the offset is perpendicular to the curve.
    EXPECT_NEAR(gx * seg0.DerivX(h.t) + gy * seg0.DerivY(h.t), 0.0, 1e-6);
    EXPECT_NEAR(h.hitX, seg0.PointX(h.t), 1e-9);
}

// Straight segments and curves: every straight pair of neighbouring anchors of a hit path, the
// closing pair of a closed path; a zero-length segment gives none; curves keep the host's point.
TEST(HitTest, SegmentAndCurveCandidates)
{
    AnnotatorStage f;
    const ArtHandle triangle = f.Line({{100, 100}, {200, 100}, {150, 180}}, true);
    f.HitAt(150, 103, true, false, false, false);
    ASSERT_EQ(f.a().segmentHits.size(), 3u);
    const SegmentCandidate& nearest = f.a().segmentHits[0];
    EXPECT_EQ(nearest.art, triangle);
    EXPECT_DOUBLE_EQ(nearest.score, 9.0);
    EXPECT_DOUBLE_EQ(nearest.footX, 150.0);
    EXPECT_DOUBLE_EQ(nearest.footY, 100.0);
    EXPECT_EQ(nearest.sortKey, 100);

    AnnotatorStage g;
    g.Line({{100, 100}, {100, 100}, {200, 100}});  // a zero-length first segment
    g.HitAt(150, 103, true, false, false, false);
    ASSERT_EQ(g.a().segmentHits.size(), 1u);
    EXPECT_EQ(g.a().segmentHits[0].x0, 100.0);
    EXPECT_EQ(g.a().segmentHits[0].x1, 200.0);

    g.HitAt(150, 103, true, true, true, true);
    ASSERT_EQ(g.a().curveHits.size(), 1u);
    EXPECT_NEAR(g.a().curveHits.begin()->second, 9.0, 1e-9);
    EXPECT_TRUE(g.a().segmentHits.empty());
}

// Sort keys keep the order of the previous call: an art seen before keeps its place, a new one
// comes after the first hundred places, selected art first of all.
TEST(HitTest, ListsKeepThePreviousOrder)
{
    AnnotatorStage f;
    // Crossing at (200, 200), away from their midpoints.
    const ArtHandle first = f.Line({{100, 200}, {400, 200}});
    const ArtHandle second = f.Line({{200, 100}, {200, 400}});
    f.HitAt(197, 199, false, true, false, false);
    ASSERT_EQ(f.a().pointHits.size(), 2u);
    // Both new: by score, the horizontal line is nearer.
    EXPECT_EQ(f.a().pointHits[0].art, first);
    EXPECT_EQ(f.a().pointHits[0].sortKey, 100);

    // Now the vertical line is nearer, but the previous order holds.
    f.HitAt(198, 150, false, true, false, false);
    ASSERT_EQ(f.a().pointHits.size(), 1u);
    f.HitAt(198, 199, false, true, false, false);
    ASSERT_EQ(f.a().pointHits.size(), 2u);
    EXPECT_EQ(f.a().pointHits[0].art, second);
    EXPECT_EQ(f.a().pointHits[0].sortKey, 0);
    EXPECT_EQ(f.a().pointHits[1].sortKey, 100);

    f.HitAt(201, 200, false, true, false, false);
    EXPECT_EQ(f.a().pointHits[0].art, second);
    EXPECT_EQ(f.a().pointHits[1].art, first);
    EXPECT_EQ(f.a().pointHits[1].sortKey, 1);

    ASSERT_EQ(sArt->SetArtUserAttr(first, kArtSelected, kArtSelected), kNoErr);
    f.HitAt(201, 200, false, true, false, false);
    EXPECT_EQ(f.a().pointHits[0].art, first);
    EXPECT_EQ(f.a().pointHits[0].sortKey, (1 << 16) | 1);
}

// The orderings: a strict weak order on (selected, place, score) for both candidate kinds.
TEST(HitTest, CandidateOrderings)
{
    struct Key {
        int32_t key;
        double score;
    };
    const Key keys[] = {{65636, 5}, {65536, 9}, {65536, 1}, {0, 3}, {1, -2}, {100, 0}, {100, 0}};
    for (const Key& a : keys) {
        HitCandidate ha;
        ha.sortKey = a.key;
        ha.score = a.score;
        SegmentCandidate sa;
        sa.sortKey = a.key;
        sa.score = a.score;
        EXPECT_FALSE(ha.SortsBefore(ha));
        for (const Key& b : keys) {
            HitCandidate hb;
            hb.sortKey = b.key;
            hb.score = b.score;
            SegmentCandidate sb;
            sb.sortKey = b.key;
            sb.score = b.score;
            const bool aSelected = (a.key & 0x10000) != 0;
            const bool bSelected = (b.key & 0x10000) != 0;
            const bool expected = aSelected != bSelected ? aSelected
                                  : (a.key & 0xffff) != (b.key & 0xffff)
                                      ? (a.key & 0xffff) < (b.key & 0xffff)
                                      : a.score < b.score;
            EXPECT_EQ(ha.SortsBefore(hb), expected) << a.key << " " << b.key;
            EXPECT_EQ(sa.SortsBefore(sb), expected);
            EXPECT_FALSE(ha.SortsBefore(hb) && hb.SortsBefore(ha));
        }
    }
    EXPECT_TRUE(DotCandidate(0, 0, 1).IsNearer(DotCandidate(0, 0, 2)));
    EXPECT_FALSE(DotCandidate(0, 0, 2).IsNearer(DotCandidate(0, 0, 2)));
}

// A host hit test that keeps reporting an art it would not lock ends the search at once, and
// what was locked is unlocked and what was selected selected again.
TEST(HitTest, AnArtReportedAgainEndsTheSearch)
{
    AnnotatorStage f;
    const ArtHandle line = f.Line({{100, 200}, {300, 200}}, false, true);
    static ArtHandle reported;
    static int calls;
    reported = line;
    calls = 0;
    static const HitTestSuite stubborn = {
        .HitTest = [](ArtHandle, const ArtworkPoint* p, double, int32_t, HitRecord* hit) {
            ++calls;
            *hit = HitRecord{};
            hit->hit = 1;
            hit->type = kHitSegment;
            hit->segment = 1;
            hit->art = reported;
            hit->point = *p;
            hit->t = 0.25;
            return kNoErr;
        }};
    sHitTest = &stubborn;
    f.HitAt(150, 200, false, true, false, false);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(f.a().pointHits.size(), 1u);
    EXPECT_EQ(f.Attributes(line), kArtSelected);
}

// The outline of the nearest hit curve: a selected curve (negative score) wins over a nearer
// unselected one.
TEST(HitTest, SelectedCurveWinsTheNearestCurveOutline)
{
    AnnotatorStage f;
    const ArtHandle nearer = f.Line({{100, 200}, {300, 200}});
    const ArtHandle selected = f.Line({{100, 206}, {300, 206}}, false, true);
    EXPECT_FALSE(f.list().AddNearestCurveOutline(0x3ffc0, PreviewColorGuide, PreviewColorFill));
    f.HitAt(200, 201, false, false, false, true);
    ASSERT_EQ(f.a().curveHits.size(), 2u);
    EXPECT_LT(f.a().curveHits[nearer], f.a().curveHits[selected] + 1000000.0);
    ASSERT_TRUE(f.list().AddNearestCurveOutline(0x3ffc0, PreviewColorGuide, PreviewColorFill));
    EXPECT_EQ(f.list().referenceArts.back(), selected);
    EXPECT_EQ(f.list().pointCounts.back(), 2);
}

}  // namespace
