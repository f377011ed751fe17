#include "figures/ArtBoundsEntry.h"

#include <gtest/gtest.h>

namespace {

TEST(ArtBoundsEntryTest, AreaOfTheBoundingBox)
{
    EXPECT_EQ(ArtBoundsEntry(10, 50, 30, 20, nullptr).area, 600.0);
    EXPECT_EQ(ArtBoundsEntry(30, 50, 10, 20, nullptr).area, 600.0);
    const ArtBoundsEntry e(1, 2, 3, 4, nullptr);
    EXPECT_EQ(e.left, 1.0);
    EXPECT_EQ(e.bottom, 4.0);
    EXPECT_EQ(e.area, 4.0);
}

}  // namespace
