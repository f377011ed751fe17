// The art-reading entry points, against a small path suite that serves paths from a table.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "geometry/NearestPoint.h"
#include "geometry/PathFixtures.h"
#include "geometry/PathGeometry.h"
#include "hostaccess/HostSuites.h"

namespace {

// One served path: the segments GetSegments copies out in order, and the flag GetClosed reports.
struct StoredPath {
    std::vector<PathSegment> segments;
    bool closed = false;
};

// The paths the suite below serves, keyed by handle.
std::map<ArtHandle, StoredPath> gStoredPaths;
std::map<ArtHandle, StoredPath>& StoredPaths() { return gStoredPaths; }

// An unknown handle gives kBadArtErr and leaves *count unwritten.
HostErr GetSegmentCount(ArtHandle art, int16_t* count)
{
    const auto it = StoredPaths().find(art);
    if (it == StoredPaths().end()) return kBadArtErr;
    *count = static_cast<int16_t>(it->second.segments.size());
    return kNoErr;
}

HostErr GetClosed(ArtHandle art, bool* closed)
{
    const auto it = StoredPaths().find(art);
    if (it == StoredPaths().end()) return kBadArtErr;
    *closed = it->second.closed;
    return kNoErr;
}

// An unknown handle or a range past the end gives kBadParameterErr and copies nothing; on a
// 4-segment path, first 2 with count 3 fails since 5 > 4. The caller's buffer must hold count
// segments.
HostErr GetSegments(ArtHandle art, int16_t first, int16_t count, PathSegment* segments)
{
    const auto it = StoredPaths().find(art);
    if (it == StoredPaths().end() || first < 0 ||
        first + count > static_cast<int>(it->second.segments.size()))
        return kBadParameterErr;
    for (int k = 0; k < count; ++k)
        segments[k] = it->second.segments[static_cast<std::size_t>(first + k)];
    return kNoErr;
}

class PathArtTest : public ::testing::Test {
protected:
    // The table-backed suite is installed in the global sPath and the previous pointer saved;
    // TearDown restores it and empties the table, so each test starts with no stored paths and
    // later tests see the old suite.
    void SetUp() override
    {
        suite_.GetPathSegmentCount = GetSegmentCount;
        suite_.GetPathClosed = GetClosed;
        suite_.GetPathSegments = GetSegments;
        saved_ = sPath;
        sPath = &suite_;
    }
    void TearDown() override
    {
        sPath = saved_;
        StoredPaths().clear();
    }

    ArtHandle AddPath(const std::vector<fixtures::Anchor>& anchors, bool closed)
    {
        StoredPath path;
        for (const auto& a : anchors)
            path.segments.push_back({{a.x, a.y}, {a.inX, a.inY}, {a.outX, a.outY}, false});
        path.closed = closed;
        // The handle is the address of one byte of handles_, chosen by the number of paths already
        // stored, so handles within a test are distinct; the 16 bytes allow up to 16 paths per
        // test.
        ArtHandle handle = reinterpret_cast<ArtHandle>(&handles_[StoredPaths().size()]);
        StoredPaths()[handle] = path;
        return handle;
    }

private:
    PathSuite suite_{};
    const PathSuite* saved_ = nullptr;
    char handles_[16] = {};
};

TEST_F(PathArtTest, LoadsOpenAndClosedPaths)
{
    const PathGeometry fromArrays = fixtures::OpenPath(fixtures::Wiggle());
    const PathGeometry open(AddPath(fixtures::Wiggle(), false));
    ASSERT_EQ(open.anchorCount, 4);
    EXPECT_EQ(open.segmentCount, 3);
    EXPECT_FALSE(open.closed);
    for (int i = 0; i < 4; ++i) {  // the closing segment included
        EXPECT_EQ(open.x1[i], fromArrays.x1[i]);
        EXPECT_EQ(open.y2[i], fromArrays.y2[i]);
        EXPECT_EQ(open.xCoef3[i], fromArrays.xCoef3[i]);
    }

    // Both the ArtHandle constructor and ConstructFromArt read through sPath, so the arrays they
    // build must equal the fixture's own build.
    const PathGeometry closed = PathGeometry::ConstructFromArt(AddPath(fixtures::Hump(), true));
    const PathGeometry reference = fixtures::ClosedPath(fixtures::Hump());
    ASSERT_EQ(closed.segmentCount, 4);
    EXPECT_TRUE(closed.closed);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(closed.x0[i], reference.x0[i]);
        EXPECT_EQ(closed.y1[i], reference.y1[i]);
        EXPECT_EQ(closed.x2[i], reference.x2[i]);
        EXPECT_EQ(closed.y3[i], reference.y3[i]);
    }
}

TEST_F(PathArtTest, UnreadableArtGivesAnEmptyPath)
{
    PathGeometry unknown;
    unknown.LoadFromArt(reinterpret_cast<ArtHandle>(this));  // the suite answers with an error
    // A failed load leaves anchorCount 0 and segmentCount -1; both finders then return false and
    // overwrite u with -1.
    EXPECT_EQ(unknown.anchorCount, 0);
    EXPECT_EQ(unknown.segmentCount, -1);
    double u = 5;
    bool atEnd = false;
    EXPECT_FALSE(
        FindNearestPointOnPathArt(reinterpret_cast<ArtHandle>(this), 0, 0, 10, &u, &atEnd));
    EXPECT_EQ(u, -1);
    EXPECT_FALSE(FindParamOfPointOnPathArt(reinterpret_cast<ArtHandle>(this), 0, 0, u));
    EXPECT_EQ(u, -1);

    const ArtHandle art = AddPath(fixtures::Wiggle(), false);
    // Clearing sPath makes loading fail even for a stored handle; TearDown puts the saved suite
    // back.
    sPath = nullptr;  // no path suite held
    const PathGeometry without(art);
    EXPECT_EQ(without.anchorCount, 0);
}

TEST_F(PathArtTest, NearestPointOnAPathArt)
{
    const ArtHandle line = AddPath(fixtures::Thirds({{0, 0}, {300, 0}}), false);
    double u = 5;
    bool atEnd = true;
    // Points past the line's ends clamp: x = -0.5 gives u 0 with atEnd false, x = 300.5 gives u 1
    // with atEnd true, so atEnd marks only the far end. x = 75 on the 300-long line gives 0.25.
    ASSERT_TRUE(FindNearestPointOnPathArt(line, -0.5, 0, 1, &u, &atEnd));
    EXPECT_EQ(u, 0.0);
    EXPECT_FALSE(atEnd);
    ASSERT_TRUE(FindNearestPointOnPathArt(line, 300.5, 0, 1, &u, &atEnd));
    EXPECT_EQ(u, 1.0);
    EXPECT_TRUE(atEnd);
    ASSERT_TRUE(FindNearestPointOnPathArt(line, 75, 0.5, 1, &u, &atEnd));
    EXPECT_NEAR(u, 0.25, 1e-12);
    EXPECT_FALSE(atEnd);

    const ArtHandle hump = AddPath(fixtures::Hump(), true);
    ASSERT_TRUE(FindNearestPointOnPathArt(hump, 100, -0.5, 1, &u, &atEnd));
    EXPECT_NEAR(u, 0.0, 1e-9);  // segment 3 ends at the same anchor; the earlier segment wins
}

TEST_F(PathArtTest, ParamOfPointOnAPathArt)
{
    const ArtHandle wiggle = AddPath(fixtures::Wiggle(), false);
    const PathGeometry g = fixtures::OpenPath(fixtures::Wiggle());
    double u = -5;
    // The point at parameter 1.6 of the array-built path is found again on the stored art; (0, 40)
    // is not on the path, so u becomes -1.
    ASSERT_TRUE(FindParamOfPointOnPathArt(wiggle, g.PointXAt(1.6), g.PointYAt(1.6), u));
    EXPECT_NEAR(u, 1.6, 1e-9);
    EXPECT_FALSE(FindParamOfPointOnPathArt(wiggle, 0, 40, u));
    EXPECT_EQ(u, -1);
}

}  // namespace
