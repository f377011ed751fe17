#include "geometry/OptionalBounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/TestValues.h"

namespace {

struct Joined {
    bool isRect;  // a rectangle, else a point (left, top)
    ArtworkRect rect;
};

void ExpectRect(const ArtworkRect& r, const ArtworkRect& expected)
{
    EXPECT_EQ(r.left, expected.left);
    EXPECT_EQ(r.top, expected.top);
    EXPECT_EQ(r.right, expected.right);
    EXPECT_EQ(r.bottom, expected.bottom);
}

// Rectangles and points joined one after the other, and the rectangle that holds them all. The
// rows include art far outside any sentinel a hand-written union started from, a rectangle of no
// width (a vertical segment's bounds), and a NaN coordinate joined after a held one.
TEST(OptionalBoundsTest, JoinHoldsEveryRectangleAndPoint)
{
    struct Case {
        const char* name;
        std::vector<Joined> joins;
        ArtworkRect expected;
    };
    const Case cases[] = {
        {"one rectangle", {{true, {1, 4, 3, 2}}}, {1, 4, 3, 2}},
        {"two overlapping", {{true, {1, 4, 3, 2}}, {true, {2, 5, 6, -1}}}, {1, 5, 6, -1}},
        {"inside the first", {{true, {0, 10, 10, 0}}, {true, {2, 5, 6, 1}}}, {0, 10, 10, 0}},
        {"points", {{false, {3, -2, 0, 0}}, {false, {-1, 7, 0, 0}}}, {-1, 7, 3, -2}},
        {"point and rectangle", {{false, {8, 8, 0, 0}}, {true, {1, 4, 3, 2}}}, {1, 8, 8, 2}},
        {"far outside",
         {{true, {2e9, 3e9, 4e9, 1e9}}, {true, {3e9, 5e9, 6e9, 2e9}}},
         {2e9, 5e9, 6e9, 1e9}},
        {"all negative", {{true, {-5e8, -1e8, -2e8, -9e8}}}, {-5e8, -1e8, -2e8, -9e8}},
        {"no width", {{true, {5, 9, 5, 1}}, {true, {5, 12, 5, 3}}}, {5, 12, 5, 1}},
        {"NaN after", {{true, {1, 4, 3, 2}}, {true, {kNaN, kNaN, kNaN, kNaN}}}, {1, 4, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OptionalBounds b;
        for (const Joined& j : c.joins) {
            if (j.isRect)
                b.Join(j.rect);
            else
                b.Join(ArtworkPoint{j.rect.left, j.rect.top});
        }
        ASSERT_TRUE(b);
        ExpectRect(*b, c.expected);
    }
}

TEST(OptionalBoundsTest, EmptyBoundsAddNothingAndStayEmpty)
{
    OptionalBounds empty;
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(empty.Grown(5));
    ExpectRect(empty.ValueOr({1, 2, 3, 4}), {1, 2, 3, 4});

    OptionalBounds b(ArtworkRect{1, 4, 3, 2});
    b.Join(empty);
    ExpectRect(*b, {1, 4, 3, 2});
    empty.Join(b);
    ExpectRect(*empty, {1, 4, 3, 2});
    ExpectRect(*b.Grown(0.5), {0.5, 4.5, 3.5, 1.5});
}

}  // namespace
