// The tangent tools: the reference point of a tangent's direction, the tangent points parallel
// to a direction and from an outer point with their cut parameters, and the three previews with
// their entries, dots, cut lists and the picks that give no tangent.
//
// The fixture curve is the parabola y = x^2 / 100 from (-100, 100) to (100, 100) as one cubic:
// the quadratic's control point (0, -100) raised to degree three gives the handles
// (-100/3, -100/3) and (100/3, -100/3). Its slope at x is x / 50, the parameter t = (x + 100) /
// 200; so the slope 1 lies at (50, 25), t = 0.75, and the tangents from (0, -25) touch it at
// (-50, 25) and (50, 25), t = 0.25 and 0.75.

#include "annotator/TangentTools.h"

#include <gtest/gtest.h>

#include <limits>

#include "annotator/ConstructionStage.h"
#include "catalog/Catalog.h"
#include "support/TestValues.h"

namespace {

using annotest::ConstructionStage;
using annotest::ExpectPoint;
using annotest::ExpectSegment;

// A cubic path as arrays of anchors and handles.
struct Curve {
    std::vector<double> anchors;
    std::vector<double> in;
    std::vector<double> out;
    bool closed = false;

    CurveOutline Outline() const
    {
        return CurveOutline{anchors.data(), in.data(),
                            out.data(),     static_cast<int32_t>(anchors.size() / 2),
                            closed,         nullptr};
    }
};

// The parabola y = x^2 / 100 between x = a and x = b, one cubic segment per piece between the
// given x values.
Curve Parabola(const std::vector<double>& xs)
{
    Curve c;
    auto y = [](double x) { return x * x / 100; };
    for (std::size_t k = 0; k < xs.size(); ++k) {
        c.anchors.insert(c.anchors.end(), {xs[k], y(xs[k])});
        c.in.insert(c.in.end(), {xs[k], y(xs[k])});
        c.out.insert(c.out.end(), {xs[k], y(xs[k])});
    }
    for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
        const double a = xs[k];
        const double b = xs[k + 1];
        // The quadratic's control point ((a + b) / 2, a b / 100), raised to degree three.
        const double qx = (a + b) / 2;
        const double qy = a * b / 100;
        c.out[2 * k] = a + 2 * (qx - a) / 3;
        c.out[2 * k + 1] = y(a) + 2 * (qy - y(a)) / 3;
        c.in[2 * k + 2] = b + 2 * (qx - b) / 3;
        c.in[2 * k + 3] = y(b) + 2 * (qy - y(b)) / 3;
    }
    return c;
}

// A closed circle of four arcs around the origin, anchors right, top, left, bottom.
Curve Circle(double r)
{
    const double k = BezierCircleKappa * r;
    Curve c;
    c.anchors = {r, 0, 0, r, -r, 0, 0, -r};
    c.in = {r, -k, k, r, -r, k, -k, -r};
    c.out = {r, k, -k, r, -r, -k, k, -r};
    c.closed = true;
    return c;
}

void ExpectParams(const std::vector<double>& got, const std::vector<double>& expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], expected[k], 1e-7) << k;
}

TEST(TangentTools, ReferencePointOfTheDirection)
{
    struct Case {
        const char* name;
        CubicSegment s;
        double t;
        ArtworkPoint q;
    };
    const Case cases[] = {
        {"start: the out-handle", {0, 0, 10, 20, 30, 20, 40, 0}, 0, {10, 20}},
        {"start, out-handle retracted: the in-handle", {0, 0, 0, 0, 30, 20, 40, 0}, 0, {30, 20}},
        {"end: the in-handle", {0, 0, 10, 20, 30, 20, 40, 0}, 1, {30, 20}},
        {"end, in-handle retracted: the out-handle", {0, 0, 10, 20, 40, 0, 40, 0}, 1, {10, 20}},
        {"inside: de Casteljau's second level",
         {-100, 100, -100.0 / 3, -100.0 / 3, 100.0 / 3, -100.0 / 3, 100, 100},
         0.5,
         {-100.0 / 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectPoint(TangentReferencePoint(c.s, c.t), c.q.x, c.q.y, 1e-9);
    }
}

TEST(TangentTools, ParallelTangentPoints)
{
    struct Case {
        const char* name;
        Curve curve;
        ArtworkPoint h;
        std::vector<ArtworkPoint> points;
        std::vector<double> params;
    };
    const Case cases[] = {
        {"parabola, slope 1", Parabola({-100, 100}), {70.7107, 70.7107}, {{50, 25}}, {0, 0.75, 1}},
        {"parabola, steeper than it gets", Parabola({-100, 100}), {1, 5}, {}, {0, 1}},
        {"point at a joint: once, its parameter twice",
         Parabola({-100, 50, 100}),
         {10, 10},
         {{50, 25}},
         {0, 1, 1, 2}},
        {"closed circle: the tangent parameters only",
         Circle(50),
         {1, 0},
         {{0, -50}, {0, 50}},
         {1, 1, 3, 3}},
        {"straight segments are passed over",
         Curve{{0, 0, 10, 10}, {0, 0, 10, 10}, {0, 0, 10, 10}},
         {1, 1},
         {},
         {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TangentPoints found = ParallelTangentPoints(c.curve.Outline(), c.h.x, c.h.y);
        ASSERT_EQ(found.points.size(), c.points.size());
        for (std::size_t k = 0; k < c.points.size(); ++k) {
            ExpectPoint(found.points[k], c.points[k].x, c.points[k].y);
        }
        ExpectParams(found.params, c.params);
    }
}

TEST(TangentTools, OuterPointTangentPoints)
{
    const Curve parabola = Parabola({-100, 100});
    const TangentPoints found = OuterPointTangentPoints(parabola.Outline(), {0, -25});
    ASSERT_EQ(found.points.size(), 2u);
    ExpectPoint(found.points[0], -50, 25);
    ExpectPoint(found.points[1], 50, 25);
    ExpectPoint(found.directions[0], -0.707107, 0.707107);
    ExpectPoint(found.directions[1], 0.707107, 0.707107);
    ExpectParams(found.params, {0, 0.25, 0.75, 1});

    // A tangent point at the joint of two segments: found on both, listed once, cut twice.
    const TangentPoints joint =
        OuterPointTangentPoints(Parabola({-100, 50, 100}).Outline(), {0, -25});
    ASSERT_EQ(joint.points.size(), 2u);
    ExpectPoint(joint.points[0], -50, 25);
    ExpectPoint(joint.points[1], 50, 25);
    ExpectParams(joint.params, {0, 1.0 / 3, 1, 1, 2});

    // The outer point on the curve: the tangent there runs along the curve.
    const TangentPoints on = OuterPointTangentPoints(parabola.Outline(), {0, 0});
    ASSERT_EQ(on.points.size(), 1u);
    ExpectPoint(on.points[0], 0, 0);
    EXPECT_NEAR(std::fabs(on.directions[0].x), 1, 1e-9);
    EXPECT_NEAR(on.directions[0].y, 0, 1e-9);

    // On the curve where it has no direction (a retracted handle at its start): no tangent there.
    const Curve cusp{{0, 0, 100, 0}, {0, 0, 50, 100}, {0, 0, 100, 0}};
    const TangentPoints none = OuterPointTangentPoints(cusp.Outline(), {0, 0});
    for (std::size_t k = 0; k < none.points.size(); ++k) {
        EXPECT_FALSE(std::fabs(none.points[k].x) < 1e-5 && std::fabs(none.points[k].y) < 1e-5);
        EXPECT_TRUE(std::isfinite(none.directions[k].x) && std::isfinite(none.directions[k].y));
    }
}

// Two tangent points 5e-6 apart in both coordinates: the parabola's second piece moved by that
// along its own tangent at the joint, after a short straight segment. From (0, -25) they are one
// tangent; parallel to (1, 1) they are two.
TEST(TangentTools, CloseTangentPointsMergeFromAPointOnly)
{
    const double d = 5e-6;
    const Curve p = Parabola({-100, 50, 100});
    Curve moved;
    moved.anchors = {p.anchors[0],     p.anchors[1],     p.anchors[2],     p.anchors[3],
                     p.anchors[2] + d, p.anchors[3] + d, p.anchors[4] + d, p.anchors[5] + d};
    moved.in = {p.in[0],          p.in[1],          p.in[2],     p.in[3],
                p.anchors[2] + d, p.anchors[3] + d, p.in[4] + d, p.in[5] + d};
    moved.out = {p.out[0],     p.out[1],     p.anchors[2], p.anchors[3],
                 p.out[2] + d, p.out[3] + d, p.out[4] + d, p.out[5] + d};

    const TangentPoints fromPoint = OuterPointTangentPoints(moved.Outline(), {0, -25});
    ASSERT_EQ(fromPoint.points.size(), 2u);  // (-50, 25) and the joint once
    ExpectPoint(fromPoint.points[1], 50, 25);

    const TangentPoints parallel = ParallelTangentPoints(moved.Outline(), 1, 1);
    ASSERT_EQ(parallel.points.size(), 2u);
    ExpectPoint(parallel.points[0], 50, 25);
    ExpectPoint(parallel.points[1], 50 + d, 25 + d);
}

// The stage: the parabola moved by (300, 400) and a direction segment of slope 1 from (50, 100)
// to (150, 200); lengths 100.
struct TangentStage : ConstructionStage {
    TangentStage()
    {
        const double h = 100.0 / 3;
        parabola = host.AddPath({{{200, 500}, {200, 500}, {300 - h, 400 - h}, false},
                                 {{400, 500}, {300 + h, 400 - h}, {400, 500}, false}},
                                false, hostsim::BlackStroke(1), false);
        Line({{50, 100}, {150, 200}});
    }
    void Use(int32_t toolId)
    {
        ConstructionStage::Use(toolId);
        a().toolParams.numeric[0] = 100;
        a().toolParams.numeric[1] = 100;
    }
    ArtHandle parabola = nullptr;
};

TEST(TangentTools, TangentAtACurvePoint)
{
    TangentStage s;
    s.Use(kToolIdTangentLine);
    Annotator& a = s.a();
    a.toolParams.check[0] = 1;  // DrawTangentPoint
    a.toolParams.check[1] = 1;  // CutAtPoint
    EXPECT_TRUE(s.Preview(300, 400.5));
    EXPECT_EQ(a.hintText, "클릭하면 접선을 긋습니다.");
    ASSERT_EQ(s.list().PathCount(), 3);
    // The dot is the snap marker itself, of the dot size.
    EXPECT_EQ(s.Style(0), kCommittedDotStyle);
    ExpectPoint(ArtworkPoint{s.list().anchors[0][0], s.list().anchors[0][1]}, 306, 400);
    EXPECT_EQ(s.list().referenceArts[1], s.parabola);
    EXPECT_EQ(s.Style(1), 0x3fffdu);
    ExpectSegment(s.Entry(2), 400, 400, 200, 400);
    EXPECT_EQ(s.Style(2), 0x10100000u | 0x3ffc0u | annotest::kToolLineSlot);
    ASSERT_EQ(a.cutPoints.count(s.parabola), 1u);
    ExpectParams(a.cutPoints[s.parabola], {0, 0.5, 1});
    EXPECT_EQ(a.previewFlags.stepPreview, 1);
    EXPECT_EQ(a.previewFlags.resultReady, 1);
    EXPECT_EQ(a.previewFlags.collectResult, 1);

    // Without the dot the marker is the preview marker; without the cut no list.
    a.toolParams.check[0] = 0;
    a.toolParams.check[1] = 0;
    EXPECT_TRUE(s.Preview(300, 400.5));
    EXPECT_EQ(s.Style(0), kSnapMarkerStyle);
    EXPECT_TRUE(a.cutPoints.empty());
}

// Where the tangent tool finds nothing to draw: no curve point near, only straight candidates, a
// point whose direction's reference point is the point itself, a length that is not finite.
TEST(TangentTools, TangentWithoutAUsablePoint)
{
    TangentStage s;
    s.Use(kToolIdTangentLine);
    Annotator& a = s.a();
    a.toolParams.check[1] = 1;
    EXPECT_TRUE(s.Preview(550, 50));
    EXPECT_EQ(a.hintText, "접선을 긋고 싶은 곡선 근처에 커서를 가까이 하십시오.");

    EXPECT_FALSE(s.Preview(100, 150.5));  // on the straight segment
    EXPECT_EQ(a.hintText, "곡선 근처에 커서를 가까이 하십시오.");

    // Both handles on the start anchor: at t = 0 the reference point is the point itself.
    HitCandidate c(100, 100, 100, 100, 100, 100, 200, 150);
    c.t = 0;
    c.hitX = 100;
    c.hitY = 100;
    c.art = s.parabola;
    a.pointHits = {c};
    a.cursor = ArtworkPoint{100, 100};
    EXPECT_FALSE(s.RunPreview());
    EXPECT_EQ(a.hintText, "곡선 근처에 커서를 가까이 하십시오.");
    EXPECT_TRUE(a.cutPoints.empty());
    EXPECT_EQ(a.previewFlags.resultReady, 0);
    for (int32_t k = 0; k < s.list().PathCount(); ++k) EXPECT_EQ(StyleCommitKind(s.Style(k)), 0);

    a.toolParams.numeric[0] = kInf;
    EXPECT_FALSE(s.Preview(300, 400.5));
    EXPECT_TRUE(a.cutPoints.empty());
    s.ExpectAllFinite();
}

TEST(TangentTools, ParallelTangentsInBothOrders)
{
    for (int32_t order : {0, 1}) {
        SCOPED_TRACE(order == 0 ? "segment first" : "curve first");
        TangentStage s;
        s.Use(kToolIdParallelTangent);
        Annotator& a = s.a();
        a.toolParams.option[0] = order;
        a.toolParams.check[0] = 1;
        a.toolParams.check[1] = 1;
        const bool segmentFirst = order == 0;
        EXPECT_TRUE(segmentFirst ? s.Preview(100, 150.5) : s.Preview(300, 400.5));
        EXPECT_EQ(a.previewFlags.stepPreview, 1);
        EXPECT_EQ(a.previewFlags.resultReady, 0);
        ASSERT_EQ(s.list().PathCount(), 1);
        if (segmentFirst) {
            EXPECT_EQ(a.hintText, "클릭하면 해당 선분을 접선의 기울기로 지정합니다.");
            EXPECT_EQ(s.Style(0), 0x3ffc0u | annotest::kThinLineSlot);
        } else {
            EXPECT_EQ(s.list().referenceArts[0], s.parabola);
        }
        a.step = 1;
        EXPECT_TRUE(segmentFirst ? s.Preview(300, 400.5) : s.Preview(100, 150.5));
        EXPECT_EQ(a.hintText, "클릭하면 선택한 직선과 평행한 접선을 긋습니다.");
        EXPECT_EQ(a.previewFlags.resultReady, 1);
        ASSERT_EQ(s.list().PathCount(), 4);
        EXPECT_EQ(s.list().referenceArts[segmentFirst ? 1 : 0], s.parabola);
        ExpectSegment(s.Entry(2), 279.2893, 354.2893, 420.7107, 495.7107);
        EXPECT_EQ(s.Style(2), 0x13ffc0u | annotest::kToolLineSlot);
        EXPECT_EQ(s.Style(3), kCommittedDotStyle);
        ExpectPoint(ArtworkPoint{s.list().anchors[3][2], s.list().anchors[3][1]}, 350, 425);
        EXPECT_NEAR(s.list().anchors[3][0] - 350, 6, 1e-9);  // dot size
        ExpectParams(a.cutPoints[s.parabola], {0, 0.75, 1});
    }
}

TEST(TangentTools, ParallelTangentWithoutAFigure)
{
    struct Case {
        const char* name;
        bool zeroLengthDirection;
        double length;
        const char* hint;
    };
    const Case cases[] = {
        {"direction of zero length", true, 100, "평행하고 싶은 직선을 선택하십시오."},
        {"length not finite", false, kInf, "접선의 길이가 0보다 커야 접선을 그립니다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TangentStage s;
        s.Use(kToolIdParallelTangent);
        Annotator& a = s.a();
        a.toolParams.check[1] = 1;
        a.toolParams.numeric[0] = c.length;
        if (c.zeroLengthDirection) {
            a.segmentHits = {SegmentCandidate(60, 60, 60, 60)};
            a.hitFound = 1;
            a.cursor = ArtworkPoint{60, 60};
            EXPECT_TRUE(s.RunPreview());
            EXPECT_EQ(a.previewFlags.stepPreview, 0);
        } else {
            EXPECT_TRUE(s.Preview(100, 150.5));
            a.step = 1;
            EXPECT_TRUE(s.Preview(300, 400.5));
        }
        EXPECT_EQ(a.hintText, c.hint);
        EXPECT_EQ(a.previewFlags.resultReady, 0);
        EXPECT_TRUE(a.cutPoints.empty());
        s.ExpectAllFinite();
    }
}

TEST(TangentTools, TangentsFromAPointInBothOrders)
{
    for (int32_t order : {0, 1}) {
        SCOPED_TRACE(order == 0 ? "point first" : "curve first");
        TangentStage s;
        s.Use(kToolIdOuterPointTangent);
        Annotator& a = s.a();
        a.toolParams.option[0] = order;
        a.toolParams.check[0] = 1;
        a.toolParams.check[1] = 1;
        const bool pointFirst = order == 0;
        EXPECT_TRUE(pointFirst ? s.Preview(300, 375) : s.Preview(300, 400.5));
        EXPECT_EQ(a.hintText, pointFirst ? "접선을 긋고 싶은 위치를 선택하십시오."
                                         : "접선을 긋고 싶은 곡선을 선택하십시오.");
        EXPECT_EQ(a.previewFlags.stepPreview, 1);
        a.step = 1;
        EXPECT_TRUE(pointFirst ? s.Preview(300, 400.5) : s.Preview(300, 375));
        EXPECT_EQ(a.hintText, "클릭하면 해당 점에서 곡선으로 접선을 그립니다.");
        EXPECT_EQ(a.previewFlags.resultReady, 1);
        ASSERT_EQ(s.list().PathCount(), 6);
        ExpectSegment(s.Entry(2), 370.7107, 304.2893, 179.2893, 495.7107);
        ExpectSegment(s.Entry(3), 229.2893, 304.2893, 420.7107, 495.7107);
        for (int32_t k : {4, 5}) {
            EXPECT_EQ(s.Style(k), kCommittedDotStyle);
            EXPECT_TRUE(
                SameColor(s.list().fillColors[static_cast<std::size_t>(k)], PreviewColorCommit));
        }
        ExpectPoint(ArtworkPoint{s.list().anchors[4][0], s.list().anchors[4][1]}, 264, 425);
        ExpectPoint(ArtworkPoint{s.list().anchors[5][0], s.list().anchors[5][1]}, 364, 425);
        ExpectParams(a.cutPoints[s.parabola], {0, 0.25, 0.75, 1});
        EXPECT_TRUE(annotest::SameViewRect(
            a.snapMarkerRect,
            s.View({179.2893 - 25, 495.7107 + 25, 420.7107 + 25, 304.2893 - 25})));
    }
}

// The outer point snapped onto the curve: the tangent runs along the curve there; a length that
// is not finite draws nothing.
TEST(TangentTools, TangentsFromAPointOnTheCurve)
{
    TangentStage s;
    s.Use(kToolIdOuterPointTangent);
    Annotator& a = s.a();
    a.toolParams.option[0] = 1;
    a.toolParams.check[1] = 1;
    EXPECT_TRUE(s.Preview(300, 400.5));
    a.step = 1;
    EXPECT_TRUE(s.Preview(300, 400.2));
    ASSERT_EQ(s.list().PathCount(), 3);
    // The double root is found to about the square root of the machine precision.
    const StraightSegment t = s.Entry(2);
    EXPECT_NEAR(t.from.y, 400, 1e-4);
    EXPECT_NEAR(t.to.y, 400, 1e-4);
    EXPECT_NEAR(std::fabs(t.to.x - t.from.x), 200, 1e-4);
    EXPECT_EQ(a.previewFlags.resultReady, 1);

    a.toolParams.numeric[0] = kInf;
    EXPECT_TRUE(s.Preview(300, 375));
    EXPECT_EQ(a.hintText, "외부점 돌출 길이가 0 이상이어야 접선을 그립니다.");
    EXPECT_EQ(a.previewFlags.resultReady, 0);
    EXPECT_TRUE(a.cutPoints.empty());
    s.ExpectAllFinite();
}

}  // namespace
