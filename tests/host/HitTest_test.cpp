// The stand-in host's hit test: what lies under a point, the topmost art first, with the kinds
// of hit the plug-in reads (anchor, segment, centre point) and the others.

#include <gtest/gtest.h>

#include <string>

#include "hostsim/HostApp.h"

namespace {

using hostsim::HostApp;

class HitTestSuiteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_.NewDocument(600, 400);
        host_.SetView(300, 200, 1.0);
    }

    HitRecord Hit(double x, double y, double tolerance = 4.0, ArtHandle art = nullptr)
    {
        HitRecord hit;
        hit.hit = 99;  // the suite zeroes the record first
        const ArtworkPoint p{x, y};
        EXPECT_EQ(suite_->HitTest(art, &p, tolerance, kHitRequestAny, &hit), kNoErr);
        return hit;
    }

    void SetAttr(ArtHandle art, int32_t mask, int32_t value)
    {
        ASSERT_EQ(HostApp::Suite<ArtSuite>()->SetArtUserAttr(art, mask, value), kNoErr);
    }

    HostApp host_;
    const HitTestSuite* suite_ = HostApp::Suite<HitTestSuite>();
};

// One straight line from (100, 100) to (200, 100), a curve and a filled square; each row a
// probe with the expected hit.
TEST_F(HitTestSuiteTest, KindsOfHit)
{
    const ArtHandle line = host_.AddStraightPath({{100, 100}, {200, 100}, {200, 200}}, false,
                                                 hostsim::BlackStroke(1), false);
    PathStyle filled = hostsim::BlackStroke(1);
    filled.fillPaint = true;
    const ArtHandle square = host_.AddStraightPath({{300, 100}, {400, 100}, {400, 200}, {300, 200}},
                                                   true, filled, false);
    ASSERT_EQ(HostApp::Suite<ArtSuite>()->SetArtCenterPointVisible(square, true), kNoErr);
    struct Case {
        const char* name;
        double x, y;
        int32_t hit;
        int16_t type;
        ArtHandle art;
        int16_t segment;
        double t;
    };
    const Case cases[] = {
        {"first anchor", 101, 102, 1, kHitAnchor, line, 0, 0.0},
        {"middle anchor", 199, 99, 1, kHitAnchor, line, 1, 0.0},
        {"segment names its end anchor", 150, 103, 1, kHitSegment, line, 1, 0.5},
        {"second segment", 201, 150, 1, kHitSegment, line, 2, 0.5},
        {"closing segment of a closed path", 300, 150, 1, kHitSegment, square, 0, 0.5},
        {"centre point", 351, 151, 1, kHitCenter, square, 0, 0.0},
        {"inside the fill", 320, 180, 1, kHitFill, square, 0, 0.0},
        {"nothing", 150, 150, 0, 0, nullptr, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HitRecord hit = Hit(c.x, c.y);
        EXPECT_EQ(hit.hit, c.hit);
        EXPECT_EQ(hit.type, c.type);
        EXPECT_EQ(hit.art, c.art);
        EXPECT_EQ(hit.segment, c.segment);
        EXPECT_NEAR(hit.t, c.t, 1e-6);
        EXPECT_EQ(hit.group, nullptr);
    }
    // A segment hit reports the point of the segment nearest to the probe.
    const HitRecord hit = Hit(150, 103);
    EXPECT_NEAR(hit.point.x, 150.0, 1e-6);
    EXPECT_NEAR(hit.point.y, 100.0, 1e-9);
}

// The topmost art first; hidden and locked arts, and the arts of locked or hidden layers, are
// passed over; the tolerance is in view pixels.
TEST_F(HitTestSuiteTest, TopmostUnlockedVisibleArtWithAToleranceInPixels)
{
    const ArtHandle below =
        host_.AddStraightPath({{100, 100}, {200, 100}}, false, hostsim::BlackStroke(1), false);
    const ArtHandle above =
        host_.AddStraightPath({{150, 50}, {150, 150}}, false, hostsim::BlackStroke(1), false);
    EXPECT_EQ(Hit(150, 100).art, above);
    SetAttr(above, kArtLocked, kArtLocked);
    EXPECT_EQ(Hit(150, 100).art, below);
    SetAttr(below, kArtHidden, kArtHidden);
    EXPECT_EQ(Hit(150, 100).hit, 0);
    SetAttr(above, kArtLocked, 0);
    SetAttr(below, kArtHidden, 0);

    // 3 points off at zoom 1 is inside a 4-pixel tolerance; at zoom 2 it is 6 pixels off.
    EXPECT_EQ(Hit(120, 103).art, below);
    ASSERT_EQ(host_.SetView(300, 200, 2.0), kNoErr);
    EXPECT_EQ(Hit(120, 103).hit, 0);
    EXPECT_EQ(Hit(120, 101.5).art, below);

    // Art of a locked layer is not hit.
    ASSERT_EQ(host_.SetView(300, 200, 1.0), kNoErr);
    host_.AddLayer("locked", false);
    const ArtHandle onLockedLayer =
        host_.AddStraightPath({{110, 90}, {130, 110}}, false, hostsim::BlackStroke(1), false);
    ASSERT_NE(onLockedLayer, nullptr);
    EXPECT_EQ(Hit(120, 100).art, below);
}

// A path inside a compound path reports the compound as its group; hitting one art alone tests
// only that art.
TEST_F(HitTestSuiteTest, CompoundChildrenAndASingleArt)
{
    const ArtSuite* arts = HostApp::Suite<ArtSuite>();
    const ArtHandle path =
        host_.AddStraightPath({{100, 100}, {200, 100}}, false, hostsim::BlackStroke(1), false);
    const ArtHandle other =
        host_.AddStraightPath({{150, 50}, {150, 150}}, false, hostsim::BlackStroke(1), false);
    ArtHandle compound = nullptr;
    ASSERT_EQ(arts->NewArt(kCompoundPathArt, kPlaceBelowAll, nullptr, &compound), kNoErr);
    ASSERT_EQ(arts->ReorderArt(path, kPlaceInsideOnTop, compound), kNoErr);

    HitRecord hit = Hit(120, 100);
    EXPECT_EQ(hit.art, path);
    EXPECT_EQ(hit.group, compound);
    hit = Hit(150, 100, 4.0, path);
    EXPECT_EQ(hit.art, path);
    EXPECT_EQ(Hit(150, 100).art, other);
    EXPECT_EQ(Hit(150, 120, 4.0, path).hit, 0);
}

TEST_F(HitTestSuiteTest, BadInputLeavesAZeroedRecord)
{
    host_.AddStraightPath({{100, 100}, {200, 100}}, false, hostsim::BlackStroke(1), false);
    const ArtworkPoint p{150, 100};
    HitRecord hit;
    hit.hit = 7;
    EXPECT_EQ(suite_->HitTest(nullptr, &p, 4.0, 3, &hit), kBadParameterErr);
    EXPECT_EQ(hit.hit, 0);
    hit.hit = 7;
    EXPECT_EQ(suite_->HitTest(nullptr, &p, -1.0, kHitRequestAny, &hit), kBadParameterErr);
    EXPECT_EQ(hit.hit, 0);
    EXPECT_EQ(suite_->HitTest(nullptr, nullptr, 4.0, kHitRequestAny, &hit), kBadParameterErr);
    EXPECT_EQ(suite_->HitTest(host_.ToHandle<ArtHandle>(999999), &p, 4.0, kHitRequestAny, &hit),
              kBadArtErr);
}

}  // namespace
