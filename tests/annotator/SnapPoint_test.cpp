// The snap point choice: its kinds and labels, the marker, its rectangle and the readouts, and
// where two candidates meet.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "annotator/AnnotatorStage.h"

namespace {

using annotest::AnnotatorStage;

class SnapPointTest : public ::testing::Test {
protected:
    // The snap for the cursor (x, y) after a hit test for points and dots there.
    HitCandidate* SnapAt(double x, double y, int wStraight = 0, int wCurved = 0, int wDot = 0,
                         std::vector<HitCandidate*>* extra = nullptr)
    {
        f_.HitAt(x, y, false, true, true, false);
        return f_.a().ChooseSnapPoint(f_.a().cursor, 4.0, kSnapMarkerStyle, wStraight, wCurved, 0,
                                      0, wDot, 0, extra);
    }
    // The last snap point, read back from the marker.
    ArtworkPoint Snap()
    {
        ArtworkPoint p{-1, -1};
        EXPECT_TRUE(f_.a().ReadPick(f_.list().PathCount() - 1, &p));
        return p;
    }
    std::vector<std::string> Labels() const { return f_.annotator->figureList.labelTexts; }

    AnnotatorStage f_;
};

// Nothing near the cursor: the marker goes round the cursor, no label, no candidate; the
// marker's rectangle is the marker's circle in pixels grown by 5.
TEST_F(SnapPointTest, NoCandidatesMarksTheCursor)
{
    EXPECT_EQ(SnapAt(100, 300), nullptr);
    EXPECT_TRUE(Labels().empty());
    ASSERT_EQ(f_.list().PathCount(), 1);
    const ArtworkPoint p = Snap();
    EXPECT_EQ(p.x, 100.0);
    EXPECT_EQ(p.y, 300.0);
    const double* a = f_.list().anchors[0];
    const double* in = f_.list().inHandles[0];
    const double k = BezierCircleKappa * 4.0;
    const double expectedAnchors[8] = {104, 300, 100, 304, 96, 300, 100, 296};
    const double expectedIn[8] = {104, 300 - k, 100 + k, 304, 96, 300 + k, 100 - k, 296};
    for (int i = 0; i < 8; ++i) {
        EXPECT_DOUBLE_EQ(a[i], expectedAnchors[i]) << i;
        EXPECT_DOUBLE_EQ(in[i], expectedIn[i]) << i;
    }
    EXPECT_EQ(f_.list().styleWords[0], kSnapMarkerStyle);
    EXPECT_TRUE(SameColor(f_.list().strokeColors[0], PreviewColorSnap));
    // (100, 300) is pixel (312, 484) in this view; m = 4 zoom + 5.
    const ViewRect r = f_.a().snapMarkerRect;
    EXPECT_EQ(r.left, 303);
    EXPECT_EQ(r.top, 475);
    EXPECT_EQ(r.right, 321);
    EXPECT_EQ(r.bottom, 493);
    ASSERT_EQ(f_.list().dirtyRects.size(), 1u);
    EXPECT_EQ(f_.list().dirtyRects[0].left, 303);

    // A marker style with a commit kind draws in the commit colour.
    f_.a().ChooseSnapPoint(f_.a().cursor, 4.0, kSnapMarkerStyle | (1u << 20), 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(SameColor(f_.list().strokeColors[1], PreviewColorCommit));
    EXPECT_TRUE(SameColor(f_.list().fillColors[1], PreviewColorCommit));
}

// An end point (t exactly 0 or 1) is a fixed point whatever its distance.
TEST_F(SnapPointTest, EndPointIsAFixedPointBeyondTheTolerance)
{
    f_.a().cursor = ArtworkPoint{0, 0};
    HitCandidate far(50, 0, 50, 0, 60, 0, 60, 0);
    far.t = 1.0;
    far.hitX = 60;
    far.hitY = 0;
    far.score = 3600.0;  // 60 points off, beyond a tolerance of 10
    f_.a().pointHits = {far};
    HitCandidate* chosen =
        f_.a().ChooseSnapPoint(f_.a().cursor, 4.0, kSnapMarkerStyle, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(chosen, &f_.a().pointHits[0]);
    EXPECT_EQ(Labels(), std::vector<std::string>{"고정점"});
    EXPECT_EQ(Snap().x, 60.0);
    EXPECT_EQ(f_.list().labelPositions[0].x, 60.0);
}

// Two crossing lines: their crossing, "교점", carried by both candidates.
TEST_F(SnapPointTest, CrossingLinesSnapToTheirIntersection)
{
    f_.Line({{100, 200}, {400, 200}});
    f_.Line({{200, 100}, {200, 400}});
    HitCandidate* chosen = SnapAt(203, 198);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(Labels(), std::vector<std::string>{"교점"});
    EXPECT_NEAR(Snap().x, 200.0, 1e-9);
    EXPECT_NEAR(Snap().y, 200.0, 1e-9);
    ASSERT_EQ(f_.a().pointHits.size(), 2u);
    for (const HitCandidate& c : f_.a().pointHits) {
        EXPECT_NEAR(c.hitX, 200.0, 1e-9);
        EXPECT_NEAR(c.hitY, 200.0, 1e-9);
        EXPECT_NEAR(c.PointX(c.t), 200.0, 1e-7);
        EXPECT_NEAR(c.PointY(c.t), 200.0, 1e-7);
    }
}

// A crossing just before the anchors the hit test reports. The parabola y = x^2 / 100 (two exact
// cubics meeting at x = 102) crosses the line y = 100 (a corner at x = 104) and the parabola
// y = 200 - x^2 / 100 (two exact cubics meeting at x = 103) at (100, 100). The candidates lie
// on the segments after those anchors, which miss the crossing (the line's and the parabolas'
// segments only reach it when extended). The polyline (0, 0), (100, 100), (200, 0) turns at
// its second-to-last anchor, where the candidate always takes the segment after it, and the
// curve from (45, 145) to (145, 45) (handles at its thirds) runs parallel to that segment, so
// that neither it nor the line through it comes near their crossing (95, 95). Each crossing is
// found on the segments before the anchors, and both candidates move there, with parameters
// on those segments.
TEST(SnapPointCrossingTest, OnTheSegmentBeforeTheReportedAnchors)
{
    // y = c + k x^2 / 100 through anchors at 0, the joint and 200, each piece an exact cubic.
    const auto parabola = [](double c, double k, double joint) {
        const auto at = [&](double x, double dx, double dxOut) {
            const double y = c + k * x * x / 100, slope = 2 * k * x / 100;
            return PathSegment{
                {x, y}, {x - dx, y - slope * dx}, {x + dxOut, y + slope * dxOut}, false};
        };
        std::vector<PathSegment> s{at(0, 0, joint / 3), at(joint, joint / 3, (200 - joint) / 3),
                                   at(200, (200 - joint) / 3, 0)};
        return s;
    };
    const auto corner = [](double x, double y) {
        return PathSegment{{x, y}, {x, y}, {x, y}, true};
    };
    const double third = 100.0 / 3;
    const struct {
        const char* name;
        std::vector<PathSegment> first, second;
        double cursorX, cursorY, crossing;  // the crossing lies at (crossing, crossing)
    } cases[] = {
        {"a parabola and a line",
         parabola(0, 1, 102),
         {corner(0, 100), corner(104, 100), corner(210, 100)},
         100.6,
         100.4,
         100},
        {"two parabolas", parabola(0, 1, 102), parabola(200, -1, 103), 100.6, 100.4, 100},
        {"a corner of a polyline and a curve",
         {corner(0, 0), corner(100, 100), corner(200, 0)},
         {{{45, 145}, {45, 145}, {45 + third, 145 - third}, false},
          {{145, 45}, {145 - third, 45 + third}, {145, 45}, false}},
         95.5,
         94.5,
         95},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnnotatorStage f;
        f.host.AddPath(c.first, false, hostsim::BlackStroke(1), false);
        f.host.AddPath(c.second, false, hostsim::BlackStroke(1), false);
        f.HitAt(c.cursorX, c.cursorY, false, true, true, false);
        ASSERT_NE(f.a().ChooseSnapPoint(f.a().cursor, 4.0, kSnapMarkerStyle, 0, 0, 0, 0, 0, 0),
                  nullptr);
        EXPECT_EQ(f.list().labelTexts, std::vector<std::string>{"교점"});
        ArtworkPoint p{};
        ASSERT_TRUE(f.a().ReadPick(f.list().PathCount() - 1, &p));
        EXPECT_NEAR(p.x, c.crossing, 1e-9);
        EXPECT_NEAR(p.y, c.crossing, 1e-9);
        ASSERT_EQ(f.a().pointHits.size(), 2u);
        for (const HitCandidate& hit : f.a().pointHits) {
            EXPECT_EQ(hit.segmentIndex, 0);
            EXPECT_GE(hit.t, 0.0);
            EXPECT_LE(hit.t, 1.0);
            EXPECT_NEAR(hit.PointX(hit.t), c.crossing, 1e-7);
            EXPECT_NEAR(hit.PointY(hit.t), c.crossing, 1e-7);
        }
    }
}

// A hit near the middle of a curve: the exact midpoint, "중점".
TEST_F(SnapPointTest, MidpointOfACurve)
{
    const std::vector<PathSegment> arc = {{{100, 100}, {100, 100}, {130, 160}, true},
                                          {{200, 100}, {170, 160}, {200, 100}, true}};
    f_.host.AddPath(arc, false, hostsim::BlackStroke(1), false);
    HitCandidate* chosen = SnapAt(150, 143);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->t, 0.5);
    EXPECT_EQ(Labels(), std::vector<std::string>{"중점"});
    EXPECT_DOUBLE_EQ(Snap().x, 150.0);
    EXPECT_DOUBLE_EQ(Snap().y, 145.0);  // 0.125 (100 + 100) + 0.375 (160 + 160)
}

// A dot over a curve: with all weights 0 the dot's centre ("중심", no candidate); with wDot 1,
// wCurved 2, wStraight 0 the dot is projected onto the curve ("점 위").
TEST_F(SnapPointTest, DotCentreOrThePointOfACurveNearestToIt)
{
    const std::vector<PathSegment> wave = {{{100, 210}, {100, 210}, {150, 230}, true},
                                           {{300, 210}, {250, 190}, {300, 210}, true}};
    f_.host.AddPath(wave, false, hostsim::BlackStroke(1), false);
    f_.Dot(200, 200, 6);

    EXPECT_EQ(SnapAt(200, 207), nullptr);
    ASSERT_FALSE(f_.a().dotHits.empty());
    ASSERT_EQ(f_.a().pointHits.size(), 1u);
    EXPECT_EQ(Labels(), std::vector<std::string>{"중심"});
    EXPECT_EQ(Snap().x, 200.0);
    EXPECT_EQ(Snap().y, 200.0);

    f_.list().Clear();
    HitCandidate* chosen = SnapAt(200, 207, 0, 2, 1);
    ASSERT_EQ(chosen, &f_.a().pointHits[0]);
    EXPECT_EQ(Labels(), std::vector<std::string>{"점 위"});
    const ArtworkPoint q = Snap();
    EXPECT_EQ(q.x, chosen->hitX);
    EXPECT_NEAR(chosen->PointX(chosen->t), q.x, 1e-9);
    // Q is where the curve is nearest to the dot's centre: the offset is normal to the curve.
    EXPECT_NEAR((q.x - 200) * chosen->DerivX(chosen->t) + (q.y - 200) * chosen->DerivY(chosen->t),
                0.0, 1e-6);
}

// The caller's extra candidates count as selected art: a farther extra candidate beats a
// nearer point of the hit test.
TEST_F(SnapPointTest, ExtraCandidatesComeFirst)
{
    const ArtHandle line = f_.Line({{100, 200}, {400, 200}});
    HitCandidate extra(150, 100, 150, 100, 150, 300, 150, 300);
    extra.art = line;  // candidates of one art are never intersected
    extra.t = 0.3;
    extra.hitX = 158;
    extra.hitY = 201;
    extra.score = 64.0;
    std::vector<HitCandidate*> extras = {&extra};
    HitCandidate* chosen = SnapAt(150, 201, 0, 0, 0, &extras);
    EXPECT_EQ(chosen, &extra);
    EXPECT_TRUE(extra.straight);
    EXPECT_EQ(Snap().x, 158.0);
}

// The readouts: origin (10, 20), unit 5, a snap at (35, 45).
TEST_F(SnapPointTest, CoordinateReadouts)
{
    StyleSettings& s = f_.plugin.styleSettings;
    s.showDotCoordinates = 1;
    s.showAbsoluteCoordinates = 1;
    s.showRelationalCoordinates = 1;
    f_.plugin.lastAxisOriginX = 10;
    f_.plugin.lastAxisOriginY = 20;
    f_.plugin.lastAxisUnit = 5;
    SnapAt(35, 45);
    EXPECT_EQ(f_.list().messageLines1, (std::vector<std::string>{"절대 좌표: x=35.0000, y=45.0000",
                                                                 "상대 좌표: x=5.0000, y=5.0000"}));
    f_.list().Clear();
    s.showDotCoordinates = 2;
    SnapAt(35, 45);
    EXPECT_TRUE(f_.list().messageLines1.empty());
}

// Where two candidates meet: two curves by Newton steps, a line and a curve by the curve's
// roots, with the line's own parameter when the point lies on the line's segment.
TEST_F(SnapPointTest, IntersectionReports)
{
    // y = 200 from x = 100 to 150 or to 300, and an arch y = 180 + 120 t (1 - t) from
    // (180, 180) to (220, 180), which crosses y = 200 at t = (1 - sqrt(1/3)) / 2 on its left.
    HitCandidate line(100, 200, 100, 200, 150, 200, 150, 200);
    line.straight = true;
    HitCandidate curve(180, 180, 180, 220, 220, 220, 220, 180);
    curve.t = 0.2;
    HitCandidate longLine(100, 200, 100, 200, 300, 200, 300, 200);
    longLine.straight = true;
    const double tCross = (1 - std::sqrt(1.0 / 3.0)) / 2;
    // A second curve through (180, 200), falling to the right.
    HitCandidate cross(160, 210, 180, 200, 180, 200, 200, 190);
    cross.t = 0.5;

    struct Case {
        const char* name;
        const HitCandidate* a;
        const HitCandidate* b;
        double cursorX, cursorY;
        int32_t report;
    };
    const Case cases[] = {
        {"line beyond its segment (A)", &line, &curve, 183, 202, kIntersectionLineAUnplaced},
        {"line beyond its segment (B)", &curve, &line, 183, 202, kIntersectionLineBUnplaced},
        {"line and curve", &longLine, &curve, 183, 202, kIntersectionFound},
        {"far from the cursor", &longLine, &curve, 183, 215, kNoIntersection},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurveIntersection x;
        ASSERT_EQ(f_.a().SnapCurveIntersection(*c.a, *c.b, c.cursorX, c.cursorY, &x), c.report);
        if (c.report == kNoIntersection) continue;
        const double tLine = c.a->straight ? x.tA : x.tB;
        const double tCurve = c.a->straight ? x.tB : x.tA;
        EXPECT_NEAR(tCurve, tCross, 1e-9);
        EXPECT_NEAR(x.y, 200.0, 1e-9);
        EXPECT_NEAR(x.x, curve.PointX(tCurve), 1e-12);
        if (c.report == kIntersectionFound) {
            EXPECT_NEAR(longLine.PointX(tLine), x.x, 1e-7);
        } else {
            EXPECT_EQ(tLine, -1.0);
        }
    }

    // Two curves: Newton steps from their parameters to where they meet.
    CurveIntersection x;
    ASSERT_EQ(f_.a().SnapCurveIntersection(curve, cross, 183, 199, &x), kIntersectionFound);
    EXPECT_NEAR(curve.PointX(x.tA), cross.PointX(x.tB), 1e-7);
    EXPECT_NEAR(curve.PointY(x.tA), cross.PointY(x.tB), 1e-7);
    EXPECT_NEAR(x.x, curve.PointX(x.tA), 1e-12);
    // Parallel tangents stop the steps.
    HitCandidate flat(0, 0, 10, 0, 20, 0, 30, 0);
    HitCandidate flat2(0, 1, 10, 1, 20, 1, 30, 1);
    flat.t = flat2.t = 0.5;
    EXPECT_EQ(f_.a().SnapCurveIntersection(flat, flat2, 15, 0, &x), kNoIntersection);
}

}  // namespace
