#include "figures/ArtBoundsEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "geometry/Tolerance.h"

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

// The order is strict (no rectangle before itself or an equal one) and puts a rectangle before
// every rectangle it contains, also nested ones sharing the left edge; std::sort over a family
// of such rectangles then finds each container first.
TEST(ArtBoundsEntryTest, StrictOrderWithContainersFirst)
{
    const ArtBoundsEntry outer(0, 100, 100, 0, nullptr);
    const ArtBoundsEntry sameLeft(0, 90, 50, 10, nullptr);
    const ArtBoundsEntry sameLeftTop(0, 100, 60, 20, nullptr);
    const ArtBoundsEntry sameLeftTopRight(0, 100, 100, 50, nullptr);
    const ArtBoundsEntry right(10, 120, 20, 110, nullptr);
    const ArtBoundsEntry entries[] = {outer, sameLeft, sameLeftTop, sameLeftTopRight, right};
    for (const ArtBoundsEntry& a : entries) {
        EXPECT_FALSE(a.SortsBefore(a));
        EXPECT_FALSE(a.SortsBefore(ArtBoundsEntry(a.left, a.top, a.right, a.bottom, nullptr)));
        for (const ArtBoundsEntry& b : entries) {
            EXPECT_FALSE(a.SortsBefore(b) && b.SortsBefore(a));
            if (&a != &b && RectContainsRect({a.left, a.top, a.right, a.bottom},
                                             {b.left, b.top, b.right, b.bottom})) {
                EXPECT_TRUE(a.SortsBefore(b));
            }
        }
    }

    // Nested rectangles sharing corners, shuffled with a fixed seed.
    std::vector<ArtBoundsEntry> family;
    for (int k = 0; k < 40; ++k) {
        family.emplace_back(k % 3, 100 - k % 5, 100 - k % 7, k % 4, nullptr);
    }
    std::mt19937 random(20240611);
    std::shuffle(family.begin(), family.end(), random);
    std::sort(family.begin(), family.end(),
              [](const ArtBoundsEntry& a, const ArtBoundsEntry& b) { return a.SortsBefore(b); });
    for (std::size_t i = 0; i < family.size(); ++i) {
        for (std::size_t j = i + 1; j < family.size(); ++j) {
            const ArtBoundsEntry& a = family[i];
            const ArtBoundsEntry& b = family[j];
            const bool bContainsA = RectContainsRect({b.left, b.top, b.right, b.bottom},
                                                     {a.left, a.top, a.right, a.bottom});
            const bool same =
                a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
            EXPECT_TRUE(same || !bContainsA) << i << " " << j;
        }
    }
}

}  // namespace
